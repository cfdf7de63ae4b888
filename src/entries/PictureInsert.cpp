#include "entries/PictureInsert.h"

#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "exchange/frmClipboard.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/MapCoords.h"
#include "mapview/Redraw.h"
#include "platform/gdi/PictureCache.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Clipboard.h"
#include "table/Tbl.h"

#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace entries {

namespace {

constexpr int kProcedure = 185;
using vb::CR;

QString title()
{
    return vb::LoadResString(kInsertPictureTitle);
}

// The most characters the entry table's text field keeps.
int longestPath()
{
    return ::Tbl.loaded() ? ::Tbl->Eintragweite + 1 : 80;
}

// The picture shown by the picture control at the size the redraw draws it.
void showInControl(forms::Map& m, const QString& file)
{
    m.imgBild->clear();
    const QImage picture = gdi::cachedPicture(file);
    const double zoom = m.Bzf > 0 ? m.Bzf : 1.0;
    m.imgBild->resize(std::max(1, int(std::nearbyint(picture.width() / zoom))),
                      std::max(1, int(std::nearbyint(picture.height() / zoom))));
    m.imgBild->setScaledContents(true);
    m.imgBild->setPixmap(QPixmap::fromImage(picture));
}

}  // namespace

void Insert_Bild(int& x, int& y, QString& sFile)
{
    doc::WriteWithoutUndo noUndo;
    forms::frmMDI& mdi = *::frmMDI;
    if (!mdi.Karte) {
        vb::MsgBox(vb::LoadResString(118), ui::vbOKOnly + ui::vbExclamation,
                   vb::LoadResString(87) + vb::Str(183) + title());
        return;
    }
    forms::Map& m = *::Map;
    dao::Recordset& rs = doc::rsMapData;
    // A failing statement is reported and the next one runs, so a picture
    // that cannot be loaded still gets its row.
    vb::Steps step(kProcedure, ui::vbOKOnly + ui::vbExclamation);
    step.withText([](const vb::VbError& e) { return e.description(); });

    step([&] { m.imgBild->move(x, y); });
    const bool chosen = sFile.isEmpty();
    if (chosen) {
        bool picture = false;
        step([&] { picture = ui::clipboardHasImage(); });
        if (picture) {
            // The clipboard window saves the picture and calls again with its file.
            step([] { ::frmClipboard->showPicture(ui::clipboardImage()); });
            step([&] { mdi.mnuEintrPaste->setEnabled(true); });
            return;
        }
        ui::FileDialogRequest request;
        request.title = title();
        request.defaultExt = QStringLiteral("BMP");
        request.filter = QString::fromLatin1(kPictureFilter);
        request.fileName = QString();
        request.cancelError = true;
        const std::optional<vb::VbError> failure =
            vb::attempt([&] { sFile = ui::host().fileDialog(request).fileName; });
        if (failure) {
            if (failure->number() == vb::err::DialogCancel)
                return;
            step([&] { throw *failure; });
        }
    }
    // A path the text field cannot keep would give a row without its picture.
    if (sFile.size() > longestPath()) {
        vb::MsgBox(QStringLiteral("Das Bild wurde nicht eingefügt:") + CR +
                       QStringLiteral("Der Pfad der Bilddatei ist zu lang (%1 Zeichen, höchstens %2).")
                           .arg(sFile.size())
                           .arg(longestPath()),
                   ui::vbOKOnly + ui::vbExclamation, title());
        return;
    }
    if (chosen)
        step([&] { showInControl(m, sFile); });
    step([&] { m.imgBild->show(); });

    // The point as the redraw places it at every zoom and scroll position.
    if (!mapview::Get_MapKoord(x, y)) {
        step([&] { m.imgBild->hide(); });
        vb::MsgBox(QStringLiteral("Das Bild wurde nicht eingefügt:") + CR +
                       QStringLiteral("Die Stelle liegt außerhalb der Karte."),
                   ui::vbOKOnly + ui::vbExclamation, title());
        return;
    }
    const int mapX = std::max(1, mapview::nMapX);
    const int mapY = std::max(1, mapview::nMapY);
    m.imgBild->Tag = QStringLiteral("Neu");

    step([&] { rs.MoveLast(); });
    step([&] { rs.AddNew(); });
    step([&] { rs.Fields("ID").setValue(QStringLiteral("Bild")); });
    step([&] { rs.Fields("Eintrag").setValue(sFile); });
    step([&] { rs.Fields("Schrift").setValue(QStringLiteral("-")); });
    step([&] { rs.Fields("Größe").setValue(0); });
    nFarbeVG = std::max<short>(0, std::min<short>(15, nFarbeVG));
    nFarbeHG = std::max<short>(0, std::min<short>(15, nFarbeHG));
    step([&] { rs.Fields("VG").setValue(nFarbeVG); });
    step([&] { rs.Fields("HG").setValue(nFarbeHG); });
    // A frame code whose only digits are the frame colour.
    step([&] { rs.Fields("RA").setValue(nFarbeVG); });
    step([&] { rs.Fields("Xmap").setValue(mapX); });
    step([&] { rs.Fields("Ymap").setValue(mapY); });
    step([&] { rs.Fields("Typ").setValue(5); });
    step([&] { rs.Update(); });
    // A row that could not be stored is given up, not left half-written.
    vb::ignoreErrors([&] {
        if (rs.EditMode() != dao::dbEditNone)
            rs.CancelUpdate();
    });

    step([&] { rs.MoveLast(); });
    step([] {
        if (::Tbl.loaded())
            ::Tbl->Tag = QStringLiteral("Dirty");
    });
    step([&] { m.Lesezeichen = rs.Bookmark(); });
    step([&] { m.imgRfLine->hide(); });
    m.imgBild->Tag = QStringLiteral("Old");
    // A figure being edited ends here, as a press beside it ends it: its
    // handles would stay over the new picture, and its toolbar would act on
    // the picture's row.
    if (!m.lblShape->isHidden() || !m.lblHandle[0]->isHidden()) {
        step([] { mapview::Show_Handles(0); });
        step([] { mainwindow::Set_Toolbar(true, 0); });
    }
    step([] { mapview::Redraw_Map(); });
}

}  // namespace entries
