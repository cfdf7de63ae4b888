// A control of the map window dragged over the main window's free
// background, outside every child window. Only the text box under the rest
// tag "Text2" means something there: its entry was dragged off the map, and
// the user is asked whether to delete it. Every failure is passed over.
#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlDrag.h"
#include "mapview/Map.h"
#include "mapview/ViewRebuild.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/StringTable.h"
#include "table/Tbl.h"

namespace forms {

void frmMDI::MDIForm_DragOver(QWidget* Source, float, float, int)
{
    doc::WriteWithoutUndo noUndo;
    if (!::Map.loaded())
        return;
    forms::Map& map = *::Map;
    if (Source != map.Text2 || map.Text2->Tag != QLatin1String("Text2"))
        return;
    mapview::ControlDrag& drag = map.drag();
    // The question needs the mouse.
    drag.releaseGrab();
    dao::Recordset rs = doc::rsMapData;
    QString id;
    QString text;
    vb::ignoreErrors([&] { rs.setBookmark(map.Lesezeichen); });
    vb::ignoreErrors([&] {
        id = entries::textOf(rs.Fields("ID").Value());
        text = entries::textOf(rs.Fields("Eintrag").Value());
    });
    int answer = ui::vbNo;
    vb::ignoreErrors([&] {
        answer = vb::MsgBox(text + vb::LoadResString(28), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                            QStringLiteral("Karteneintrag"));
    });
    vb::nMsgAnswer = answer;
    if (answer != ui::vbYes) {
        drag.cancel();
        return;
    }
    drag.finish();
    // The header row holds the map's own settings and is never deleted. The
    // last row becomes the active entry, so no bookmark names a deleted row.
    vb::ignoreErrors([&] {
        if (id.startsWith(u'!'))
            return;
        if (map.NeuLesezeichen == map.Lesezeichen)
            map.NeuLesezeichen.clear();
        rs.Delete();
        if (::Tbl.loaded())
            ::Tbl->Tag = QStringLiteral("Dirty");
        rs.MoveLast();
        map.Lesezeichen = rs.Bookmark();
    });
    vb::ignoreErrors([&] { map.Text2->hide(); });
    vb::ignoreErrors([] { mapview::Update_MapView(); });
}

}  // namespace forms
