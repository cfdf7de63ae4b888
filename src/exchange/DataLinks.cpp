#include "exchange/DataLinks.h"

#include "document/EntryDatabase.h"
#include "exchange/NotePad.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"

namespace exchange {

void Open_Quelldatei()
{
    QString path;
    try {
        ui::FileDialogRequest request;
        request.mode = ui::FileDialogRequest::Open;
        request.title = vb::LoadResString(187);
        request.defaultExt = QStringLiteral("SRC");
        request.filter = QStringLiteral("Quelldateien (*.src)|*.src|Alle Dateien (*.*)|*.*");
        // The first recent text file: the dialog opens in its folder.
        const ui::MenuItem* first = ::frmMDI->mnuRecentFile(1);
        request.fileName = first->data().toString();
        try {
            path = ui::host().fileDialog(request).fileName;
        } catch (const vb::VbError& error) {
            if (error.number() == vb::err::DialogCancel)
                return;
            throw;
        }
        if (path.isEmpty())
            return;
        Load_TextFile(path);
        if (!path.endsWith(QLatin1String(".src")) && !path.endsWith(QLatin1String(".SRC")))
            return;
        // The link: the header row's ID, "!" and the path as chosen. The
        // table's state stays as it is.
        dao::Recordset& rs = doc::rsMapData;
        if (!::frmMDI->Karte || !rs.isOpen())
            vb::raise(vb::err::ObjectNotSet);
        ::Map->Lesezeichen = rs.Bookmark();
        rs.MoveFirst();
        rs.Edit();
        rs.Fields("id").setValue(QStringLiteral("!") + path);
        rs.Update();
        rs.setBookmark(::Map->Lesezeichen);
    } catch (const vb::VbError& error) {
        vb::MsgBox(path + QLatin1Char('\r') + error.description(), ui::vbExclamation, vb::LoadResString(188));
    }
}

void Export_Pendrix()
{
}

}  // namespace exchange
