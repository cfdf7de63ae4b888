// The map menu's commands that open and close maps and end the program, the
// safe-mode switch, and the object menu's commands that start a new entry or
// a reference point.
#include "mainwindow/frmMDI.h"

#include "coordinates/CalFile.h"
#include "document/MapOpening.h"
#include "document/RecentMaps.h"
#include "analysis/MeasureWindows.h"
#include "entries/FontCode.h"
#include "exchange/BitmapExport.h"
#include "entries/LineAreaWindows.h"
#include "entries/FontWindow.h"
#include "entries/PropertyWindows.h"
#include "entries/SymbolWindow.h"
#include "entries/ReferencePoint.h"
#include "entries/TextEntry.h"
#include "mainwindow/AreaTemplate.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/ObjectMenu.h"
#include "mainwindow/PrintMenu.h"
#include "mainwindow/WindowArrangement.h"
#include "mapview/Map.h"
#include "mapview/TextStore.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FormGeometry.h"

#include <cmath>

namespace forms {

void frmMDI::connectMapMenu()
{
    auto connectItem = [this](ui::MenuItem* item, void (frmMDI::*click)()) {
        item->setCommand([this, click] { (this->*click)(); });
    };
    connectItem(mnuMapLoad, &frmMDI::mnuMapLoad_Click);
    connectItem(mnuMapClose, &frmMDI::mnuMapClose_Click);
    connectItem(mnuNoTable, &frmMDI::mnuNoTable_Click);
    connectItem(mnuVelkorFini, &frmMDI::mnuVelkorFini_Click);

    // The line and area menus' "&Zeichnen" do what the pop-up items do.
    connectItem(mnuPopLine, &frmMDI::mnuPopLine_Click);
    connectItem(mnuLnDraw, &frmMDI::mnuPopLine_Click);
    connectItem(mnuPopFlaeche, &frmMDI::mnuPopFlaeche_Click);
    connectItem(mnuFlDraw, &frmMDI::mnuPopFlaeche_Click);
    connect(mnuFlTemplateSave, &QAction::triggered, this, [] { mainwindow::mnuFlTemplateSave_Click(); });
    connect(mnuFlTemplateGet, &QAction::triggered, this, [] { mainwindow::mnuFlTemplateGet_Click(); });
    connectItem(mnuPopFigur, &frmMDI::mnuPopFigur_Click);
    connectItem(mnuTextEintrag, &frmMDI::mnuTextEintrag_Click);
    connectItem(mnuSymbol, &frmMDI::mnuSymbol_Click);
    mnuSchrift->setCommand([] { mainwindow::mnuSchrift_Click(); });
    connectItem(mnuScale, &frmMDI::mnuScale_Click);
    connectItem(mnuNord, &frmMDI::mnuNord_Click);
    connectItem(mnuPutRfLine, &frmMDI::mnuPutRfLine_Click);

    mnuDruckpfad->setCommand([] { mainwindow::mnuDruckpfad_Click(); });
    mnuMapReduz->setCommand([] { mainwindow::mnuMapReduz_Click(); });
    mnuBlattschnitt->setCommand([] { mainwindow::mnuBlattschnitt_Click(); });
    mnuMalprgOpen->setCommand([] { mainwindow::mnuMalprgOpen_Click(); });
    mnuMalprgSearch->setCommand([] { mainwindow::mnuMalprgSearch_Click(); });
    mnuPrintMap->setCommand([] { mainwindow::mnuPrintMap_Click(); });
    mnuPrintScreen->setCommand([] { mainwindow::mnuPrintScreen_Click(); });
    mnuSavePic->setCommand([] { exchange::mnuSavePic_Click(); });
}

void frmMDI::mnuMapLoad_Click()
{
    // Each step runs even when the one before failed; the grid belongs to
    // a map that opened.
    doc::OpenResult result = doc::OpenResult::Cancelled;
    vb::ignoreErrors([&] { result = doc::Choose_Karte(); });
    if (result == doc::OpenResult::Opened)
        vb::ignoreErrors([] { Load_CalFile(); });
}

void frmMDI::mnuMapFile_Click(int Index)
{
    // The map's number in the recent-maps log, then its path: from the
    // item's data, since the caption shows it with every "&" doubled.
    vb::ignoreErrors([&] { doc::setOpenMapId(vb::CInt(vb::Val(mnuMapFile(Index)->Tag))); });
    QString path;
    vb::ignoreErrors([&] { path = mnuMapFile(Index)->data().toString().trimmed(); });
    doc::OpenResult result = doc::OpenResult::Failed;
    vb::ignoreErrors([&] { result = doc::Open_Karte(path); });
    // Only a map that opened moves up in the log.
    if (result != doc::OpenResult::Opened || !Karte)
        return;
    vb::ignoreErrors([&] { doc::Write_MapLog(path, doc::RecentMap); });
    vb::ignoreErrors([] { doc::Read_MapLog(doc::RecentMap); });
    vb::ignoreErrors([] { doc::Read_MapLog(doc::RecentTable); });
    vb::ignoreErrors([] { Load_CalFile(); });
}

void frmMDI::mnuMapClose_Click()
{
    vb::ignoreErrors([] { ::Map.unload(); });
}

void frmMDI::mnuVelkorFini_Click()
{
    vb::ignoreErrors([this] { close(); });
}

void frmMDI::mnuNoTable_Click()
{
    const bool on = !mnuNoTable->Checked();
    mnuNoTable->setChecked(on);
    if (on) {
        mnuNoTable->setCaption(QStringLiteral("im abgesicherten Modus öffnen - ja"));
        vb::MsgBox(vb::LoadResString(16), ui::vbInformation, vb::LoadResString(19));
    } else {
        mnuNoTable->setCaption(QStringLiteral("im abgesicherten Modus öffnen - nein"));
        vb::MsgBox(vb::LoadResString(18), ui::vbInformation, vb::LoadResString(20));
    }
}

namespace {

// Lines, areas and the north arrow are drawn point by point in the keyboard
// drawing window.
void startDrawing(qint16 polyDraw, int caption)
{
    // The drawn line or area becomes the active entry: typing waiting in the
    // box is stored into its own entry first.
    mapview::Store_WaitingText();
    vb::ignoreErrors([&] { ::frmMDI->PolyDraw = polyDraw; });
    vb::ignoreErrors([] {
        // A window still open from the last drawing starts afresh.
        if (::frmFigurDraw.loaded())
            ::frmFigurDraw->Opening();
        ::frmFigurDraw->show();
    });
    vb::ignoreErrors([&] { ::frmFigurDraw->setWindowTitle(vb::LoadResString(caption)); });
}

// A failure of the text and symbol commands ends the command and is shown.
void entryCommand(const std::function<void()>& body)
{
    if (const std::optional<vb::VbError> e = vb::attempt(body))
        vb::MsgBox(e->description(), ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Fehler:    "));
}

// Before a new text or symbol: the typing waiting in the box is stored as
// "Ok" stores it. With the box still shown, Text_Eintrag offers the entry's
// pop-up menu instead of a new entry; the command ends there, whatever the
// menu did (Esc included), so no empty entry is added. True when the new
// entry may be prepared.
// A new text or symbol goes where the map was last pressed. Made by keys
// alone, with no press since the map opened or scrolled (the cross at 0|0),
// it goes to the middle of what the map window shows, not its corner.
void aimWithoutPress(forms::Map& m)
{
    if (m.XCross != 0 || m.YCross != 0)
        return;
    QSize shown = ui::innerPixels(&m);
    vb::ignoreErrors([&] {
        const gdi::PictureClip& picture = m.MapClip[m.kn];
        if (picture.Width() > 0 && picture.Height() > 0)
            shown = shown.boundedTo(QSize(picture.Width(), picture.Height()));
    });
    m.XCross = shown.width() / 2;
    m.YCross = shown.height() / 2;
}

bool readyForNewEntry(forms::Map& m)
{
    mapview::Store_WaitingText();
    if (m.Text2->isHidden())
        return true;
    entries::Text_Eintrag(m.XCross, m.YCross);
    return false;
}

// A face whose characters are pictures, not letters.
bool isSymbolFont(const QString& face)
{
    const QString f = face.trimmed();
    return f.contains(QLatin1String("Wingdings"), Qt::CaseInsensitive) ||
           f.contains(QLatin1String("Webdings"), Qt::CaseInsensitive) ||
           f.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 ||
           f.compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0;
}

// A text never starts in a symbol face (the last symbol's, or the one the
// entry before it has): Arial, in the plain character set.
void startInTextFace(forms::Map& m)
{
    QFont f = m.Text2->font();
    if (!isSymbolFont(entries::strSchrift) && !isSymbolFont(f.family()))
        return;
    entries::strSchrift = QStringLiteral("Arial");
    entries::boxCodes.charset = 0;
    entries::nCharset = 0;
    f.setFamily(entries::strSchrift);
    m.Text2->setFont(f);
}

// Stores the new entry at once with a placeholder, at the box's place.
void storeNewEntry(forms::Map& m)
{
    ui::setClipboardText(QStringLiteral(" "));
    m.Text2->Tag = QStringLiteral("Neu");
    QString blank = QStringLiteral(" ");
    const QPoint at = mapview::Text_StorePoint();
    entries::Save_TextEintrag(at.x(), at.y(), blank);
}

}  // namespace

void frmMDI::mnuPopLine_Click()
{
    startDrawing(1, 291);
}

void frmMDI::mnuPopFlaeche_Click()
{
    startDrawing(2, 290);
}

void frmMDI::mnuNord_Click()
{
    startDrawing(12, 464);
}

void frmMDI::mnuPopFigur_Click()
{
    vb::ignoreErrors([] { ::Map->lblShape->Tag = QStringLiteral("Neu"); });
    vb::ignoreErrors([] { ::frmFigur->show(); });
}

void frmMDI::mnuScale_Click()
{
    vb::ignoreErrors([] { ::frmMass->show(); });
    vb::ignoreErrors([] { ::frmMass->MassLinie(0); });
}

void frmMDI::mnuTextEintrag_Click()
{
    entryCommand([] {
        forms::Map& m = *::Map;
        if (!readyForNewEntry(m))
            return;
        m.Text2->Tag = QStringLiteral("Neu");
        aimWithoutPress(m);
        m.surface().setCurrentX(m.XCross);
        m.surface().setCurrentY(m.YCross);
        // The text window's selection becomes the new entry by itself.
        const bool selection = entries::takesTextWindowSelection();
        if (selection)
            startInTextFace(m);
        entries::Text_Eintrag(m.XCross, m.YCross);
        if (selection)
            return;
        // The face Text_Eintrag took from the entry before may be a symbol's.
        startInTextFace(m);
        mainwindow::Set_Toolbar(true, 1);
        storeNewEntry(m);
    });
}

void frmMDI::mnuSymbol_Click()
{
    entryCommand([] {
        forms::Map& m = *::Map;
        if (!readyForNewEntry(m))
            return;
        // A new entry from here on: the windows opened before its row is
        // stored read the box, not the row of the entry before it.
        m.Text2->Tag = QStringLiteral("Neu");
        aimWithoutPress(m);
        m.surface().setCurrentX(m.XCross);
        m.surface().setCurrentY(m.YCross);
        entries::Text_Eintrag(m.XCross, m.YCross, entries::NewEntryKind::Symbol);
        entries::strSchrift = QStringLiteral("Wingdings");
        ::frmSchrift->show();
        // Choosing the tab "Symbole" draws the grid of "Wingdings".
        if (::frmSymbol->rgcard->currentIndex() == 1)
            ::frmSymbol->rgcard_Click();
        else
            ::frmSymbol->rgcard->setCurrentIndex(1);
        ::frmSymbol->show();
        Set_ToolWindowPos();
        mainwindow::Set_Toolbar(true, 6);
        storeNewEntry(m);
    });
}

void frmMDI::mnuPutRfLine_Click()
{
    vb::ignoreErrors([] { ::frmRfline->show(); });
    vb::ignoreErrors([] {
        // Without a map window there is no text to give a reference point.
        if (::Map.loaded() && ::Map->imgRfLine->isHidden())
            entries::Start_Bezugspunkt();
    });
}

}  // namespace forms
