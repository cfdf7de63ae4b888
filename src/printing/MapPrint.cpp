#include "printing/MapPrint.h"

#include "coordinates/GeoGrid.h"
#include "coordinates/GridPrint.h"
#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "entries/FontCode.h"
#include "exchange/BitmapExport.h"
#include "mainwindow/frmMDI.h"
#include "mapview/EntryRegions.h"
#include "mapview/Map.h"
#include "mapview/ViewRebuild.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"
#include "printing/EntryPrint.h"
#include "printing/PageSetup.h"
#include "printing/PageValues.h"
#include "printing/PrintPreview.h"
#include "printing/PrintWindows.h"
#include "printing/Printer.h"
#include "printing/frmSeiten.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace printing {

namespace {

using vb::CR;

// While a run prints, the main window takes no commands (it still
// repaints): nothing may close the map or change the table under the pass.
// The progress window and message boxes stay usable.
class CommandBlock : public QObject {
public:
    CommandBlock() { qApp->installEventFilter(this); }
    ~CommandBlock() override { qApp->removeEventFilter(this); }
    CommandBlock(const CommandBlock&) = delete;
    CommandBlock& operator=(const CommandBlock&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return event->type() == QEvent::Shortcut;  // menu shortcuts reach actions
        if (::frmPRN.loaded() && (w == &*::frmPRN || ::frmPRN->isAncestorOf(w)))
            return false;
        if (qobject_cast<QDialog*>(w->window()))
            return false;
        return ::frmMDI.loaded() && w->window() == ::frmMDI->window();
    }
};

void progress(const QString& mark)
{
    vb::ignoreErrors([&] { ::frmPRN->Print(mark, false); });
}

bool cancelAsked()
{
    vb::DoEvents();
    return ::frmPRN.loaded() && ::frmPRN->Abbruch;
}

void pointers(int pointer)
{
    vb::ignoreErrors([&] {
        if (::Map.loaded())
            ui::setMousePointer(&*::Map, pointer);
        ui::setScreenMousePointer(pointer);
    });
}

enum class RunEnd { Done, Cancelled, Stopped };

class PrintRun {
public:
    void run();

private:
    bool prepare();
    RunEnd pages();
    void directPage();
    bool picturePage();
    void endSteps();
    void cancelPath();
    // What a failure of a page step means for the run.
    RunEnd failure(const vb::VbError& e);

    bool gridWasVisible_ = false;
};

void PrintRun::run()
{
    vb::ignoreErrors([] { mapview::Delete_Regions(); });
    dPrtRunFactor = float(doc::dDruckfaktor);
    dPrintZoom = 1.0;
    resetFittedSizes();
    vb::ignoreErrors([&] { gridWasVisible_ = ::Tbl.loaded() && ::Tbl->DBGrid1->isVisible(); });
    if (!prepare())
        return;  // the dialog was cancelled: nothing printed, nothing shown
    CommandBlock block;
    Show_DruckInfo(short(nPrintFirstPage));
    pointers(ui::vbHourglass);
    Set_Druckseite();
    switch (pages()) {
    case RunEnd::Done:
        break;
    case RunEnd::Cancelled:
        cancelPath();
        break;
    case RunEnd::Stopped:
        Printer.KillDoc();
        break;
    }
    endSteps();
}

bool PrintRun::prepare()
{
    Set_Druckseite();
    const bool preview = ::frmMDI.loaded() && ::frmMDI->Seitenfrm() && ::frmSeiten.loaded();
    if (preview) {
        if (::frmSeiten->Dirty) {
            const int answer = vb::MsgBox(vb::LoadResString(418), ui::vbYesNo + ui::vbQuestion,
                                          QStringLiteral("Druckereinstellungen sichern?"));
            if (answer == ui::vbYes)
                vb::ignoreErrors([] { ::frmSeiten->Ok_Butt_Click(); });
        }
        vb::ignoreErrors([] { ::frmMDI->setWindowState(::frmMDI->windowState() | Qt::WindowMinimized); });
        ::frmSeiten->Dirty = false;
    }
    const int pageCount = std::max(1, ::Map->Seitenzahl);
    ui::PrintRequest request;
    request.minPage = 1;
    request.maxPage = pageCount;
    request.fromPage = 1;
    request.toPage = pageCount;
    request.cancelError = true;
    request.flags = 0x140002;
    // A PDF is offered in the map's folder, not among the program's files.
    vb::ignoreErrors([&request] { offerPdfFile(QStringLiteral("Karte"), request, vb::LoadResString(12)); });
    try {
        ui::host().printDialog(request);
    } catch (const vb::VbError& e) {
        if (e.number() != vb::err::DialogCancel)
            vb::MsgBox(e.description(), ui::vbExclamation, vb::LoadResString(10));
        return false;
    }
    nPrintFirstPage = 1;
    nPrintLastPage = pageCount;
    if (!request.allPages && request.fromPage > 0) {
        nPrintFirstPage = std::clamp(request.fromPage, 1, pageCount);
        nPrintLastPage = std::clamp(std::max(request.toPage, nPrintFirstPage), nPrintFirstPage, pageCount);
    }
    if (preview)
        vb::ignoreErrors([] { ::frmSeiten.unload(); });
    return true;
}

RunEnd PrintRun::pages()
{
    try {
        Printer.KillDoc();
        Printer.setScale(PrinterScale::Millimetres);
        Printer.surface().setScaleMode(gdi::ScaleMode::Millimetres);
    } catch (const vb::VbError& e) {
        return failure(e);
    }
    Start_PageWalk();
    nSeitenNr = 0;
    Next_Seite(QStringLiteral("Y"));
    dPrtMinX = 0;
    int column = 1;
    const int across = std::max(1, ::Map->X_Seiten);
    for (;;) {
        if (column > across) {
            column = 1;
            dPrtMinX = 0;
            dPrtStepX = 0;
            dRestBreite = doc::dMapWidthMM;
            Next_Seite(QStringLiteral("Y"));
            progress(QStringLiteral("*"));
        }
        ++column;
        if (cancelAsked())
            return RunEnd::Cancelled;
        Next_Seite(QStringLiteral("X"));
        ++nSeitenNr;
        if (nSeitenNr < nPrintFirstPage)
            continue;
        progress(QStringLiteral("*"));
        if (cancelAsked())
            return RunEnd::Cancelled;
        vb::ignoreErrors([] { mapview::Delete_Regions(); });
        try {
            if (::frmMDI->DruckVelkor) {
                if (!picturePage())
                    return RunEnd::Cancelled;
            } else {
                directPage();
                if (cancelAsked())
                    return RunEnd::Cancelled;
                dPrinterWidth = Printer.surface().ScaleX(dSeiteDruckBreite + nRandLinks, gdi::ScaleMode::Millimetres,
                                                         gdi::ScaleMode::Pixels);
                dPrinterHeight = Printer.surface().ScaleY(dSeiteDruckHoehe + nRandOben, gdi::ScaleMode::Millimetres,
                                                          gdi::ScaleMode::Pixels);
                if (!Eintraege_Drucken())
                    return RunEnd::Stopped;  // the pass said so already
            }
        } catch (const vb::VbError& e) {
            const RunEnd end = failure(e);
            if (end != RunEnd::Done)
                return end;
        }
        if (nSeitenNr >= nPrintLastPage) {
            // A PDF not written whole is said with its path.
            return Printer.finishDocument(vb::LoadResString(12)) ? RunEnd::Done : RunEnd::Stopped;
        }
        Show_DruckInfo(short(nSeitenNr + 1));
        Printer.NewPage();
    }
}

RunEnd PrintRun::failure(const vb::VbError& e)
{
    if (e.number() == vb::err::DialogCancel)
        return RunEnd::Stopped;
    const int answer = printRunBox(e.description(), ui::vbOKCancel + ui::vbExclamation, QStringLiteral("Fehler"));
    // Cancel discards the document and still runs the end steps.
    return answer == ui::vbCancel ? RunEnd::Stopped : RunEnd::Done;
}

void PrintRun::directPage()
{
    forms::Map& map = *::Map;
    vb::ignoreErrors([&] {
        map.surface().setPicture(QImage());
        map.surface().setAutoRedraw(false);
    });
    const int keptKn = map.kn;
    const float keptBzm = map.Bzm;
    const float keptBzf = map.Bzf;
    const float factor = float(doc::dDruckfaktor);
    const int level = imageLevel(factor);
    if (level > 0) {
        map.Bzf = level == 2 ? 4.0f : 2.0f;
        map.ReduceMap();
    }
    const QSizeF level0 = map.MapClip[0].size();
    const QSizeF levelSize = map.MapClip[level].size();
    map.kn = keptKn;
    map.Bzf = keptBzf;
    map.Bzm = keptBzm;
    // The scan's own pixels per map millimetre: the image is cut in its own
    // pixels, whatever the screen's resolution.
    const double ppmX = doc::dMapWidthMM > 0 ? double(doc::nMapWidth) / doc::dMapWidthMM : 0;
    const double ppmY = doc::dMapHeightMM > 0 ? double(doc::nMapHeight) / doc::dMapHeightMM : 0;
    const ImageSection section =
        imageSection(factor, ppmX, ppmY, level0, levelSize, QRectF(dPrtMinX, dPrtMinY, dPrtStepX, dPrtStepY));
    gdi::Surface& s = Printer.surface();
    const QImage& picture = map.MapClip[level].Picture();
    if (!picture.isNull() && section.source.width() > 0 && section.source.height() > 0) {
        s.setScaleMode(gdi::ScaleMode::Pixels);
        const auto mm = gdi::ScaleMode::Millimetres;
        const auto px = gdi::ScaleMode::Pixels;
        s.PaintPicture(picture, s.ScaleX(nRandLinks, mm, px), s.ScaleY(nRandOben, mm, px),
                       s.ScaleX(dSeiteDruckBreite, mm, px), s.ScaleY(dSeiteDruckHoehe, mm, px), section.source.x(),
                       section.source.y(), section.source.width(), section.source.height());
        s.setScaleMode(gdi::ScaleMode::Millimetres);
    }
    dSeiteX = dPrtMinX * factor;
    dSeiteY = dPrtMinY * factor;
    s.setFontTransparent(true);
    if (entries::strSchrift.isEmpty())
        entries::strSchrift = QStringLiteral("Arial");
    vb::ignoreErrors([&] { s.setFontName(entries::strSchrift); });
    s.setDrawStyle(0);
    vb::ignoreErrors([&] { s.setFontSize(std::abs(entries::nSchriftGroesse)); });
    progress(QStringLiteral("*"));
}

// The page as a picture for printers that cannot draw the entries
// themselves: the bitmap export composes the page's map area at the
// printer's resolution (also saved as Druck.bmp) in two pictures, its left
// and right half, painted onto the sheet from memory. Both halves are cut
// from one mapping of the page, the direct print's, to a fraction of a map
// pixel: whatever crosses the middle (a square's edge, a label, a text)
// goes on where the left half leaves it. The coordinate grid's lines lie in
// the pictures under the entries; its labels follow at printer resolution.
bool PrintRun::picturePage()
{
    progress(QStringLiteral("*"));
    gdi::Surface& s = Printer.surface();
    const auto mm = gdi::ScaleMode::Millimetres;
    const auto px = gdi::ScaleMode::Pixels;
    const float factor = float(doc::dDruckfaktor);
    // Map pixels per map millimetre, as the direct path cuts the image.
    const double ppmX = doc::dMapWidthMM > 0 ? double(doc::nMapWidth) / doc::dMapWidthMM : 0;
    const double ppmY = doc::dMapHeightMM > 0 ? double(doc::nMapHeight) / doc::dMapHeightMM : 0;
    // The map area in printer pixels: the pictures start on whole pixels,
    // the page's mapping keeps the fraction.
    const double areaLeft = s.ScaleX(nRandLinks, mm, px), areaTop = s.ScaleY(nRandOben, mm, px);
    const int left = int(std::floor(areaLeft)), top = int(std::floor(areaTop));
    const int width = int(std::lround(areaLeft + s.ScaleX(dSeiteDruckBreite, mm, px))) - left;
    const int height = int(std::lround(areaTop + s.ScaleY(dSeiteDruckHoehe, mm, px))) - top;
    const double dotsPerMmX = s.ScaleX(1, mm, px), dotsPerMmY = s.ScaleY(1, mm, px);
    if (width < 2 || height <= 0 || !(ppmX > 0) || !(ppmY > 0) || !(factor > 0))
        return true;  // no printable area: nothing to compose
    exchange::PagePicture page;
    // Map pixels per printer pixel: a map millimetre is `factor` paper ones.
    page.zoom = ppmX / (factor * dotsPerMmX);
    page.zoomY = ppmY / (factor * dotsPerMmY);
    const double pageMapX = dPrtMinX * ppmX - (areaLeft - left) * page.zoom;
    page.mapY = dPrtMinY * ppmY - (areaTop - top) * page.zoomY;
    page.height = height;
    page.mapHeight = height * page.zoomY;
    page.dotsPerMetre = int(std::lround(s.ScaleX(1000, mm, px)));
    page.labelSides = gridLabelSides(::Map->Seitenzahl, dPrtMinX, dPrtMinY, nSeitenNr);
    page.areaTop = areaTop - top;
    const int halves[2] = {width / 2, width - width / 2};
    int x = 0;
    for (const int halfWidth : halves) {
        progress(QStringLiteral("*"));
        page.width = halfWidth;
        page.mapX = pageMapX + x * page.zoom;
        page.mapWidth = halfWidth * page.zoom;
        page.areaLeft = areaLeft - left - x;
        QImage picture;
        if (exchange::Export_PageBitmap(page, picture) < 0)
            return false;
        s.setScaleMode(px);
        s.PaintPicture(picture, left + x, top, picture.width(), picture.height(), 0, 0, picture.width(),
                       picture.height());
        x += halfWidth;
        progress(QStringLiteral("*"));
    }
    dSeiteX = dPrtMinX * factor;
    dSeiteY = dPrtMinY * factor;
    dPageEndX = dSeiteDruckBreite + float(nRandLinks);
    dPageEndY = dSeiteDruckHoehe + float(nRandOben);
    // The grid's labels over the page's pictures, outside this page's map
    // area, as the direct print writes them after its entries.
    dPrinterWidth = s.ScaleX(dSeiteDruckBreite + nRandLinks, mm, px);
    dPrinterHeight = s.ScaleY(dSeiteDruckHoehe + nRandOben, mm, px);
    coordinates::clearEdgeLabelBoxes(s);
    bGridOnPrint = false;
    if (doc::bGridShow)
        Print_Gitter_Drucker();
    bGridOnPrint = true;
    s.setScaleMode(mm);
    return true;
}

void PrintRun::cancelPath()
{
    printCancelled();
}

void PrintRun::endSteps()
{
    vb::ignoreErrors([] { ::frmPRN.unload(); });
    vb::ignoreErrors([&] {
        if (gridWasVisible_ && ::Tbl.loaded())
            ::Tbl->DBGrid1->setVisible(true);
    });
    vb::ignoreErrors([] {
        if (::Map.loaded()) {
            ::Map->surface().setScaleMode(gdi::ScaleMode::Pixels);
            ::Map->surface().setAutoRedraw(true);
        }
    });
    vb::ignoreErrors([] { mapview::Update_MapView(); });
    pointers(ui::vbDefault);
    vb::DoEvents();
}

}  // namespace

int imageLevel(float printFactor)
{
    if (printFactor < 0.25f)
        return 2;
    if (printFactor < 0.5f)
        return 1;
    return 0;
}

ImageSection imageSection(float printFactor, double pxPerMmX, double pxPerMmY, QSizeF level0, QSizeF levelSize,
                          QRectF pageMm)
{
    ImageSection out;
    out.level = imageLevel(printFactor);
    if (out.level == 0) {
        out.source = QRectF(pageMm.x() * pxPerMmX, pageMm.y() * pxPerMmY, pageMm.width() * pxPerMmX,
                            pageMm.height() * pxPerMmY);
        return out;
    }
    const double reduce = out.level == 2 ? 4.0 : 2.0;
    const double x = pageMm.x() > 0 && level0.width() > 0
                         ? pageMm.x() * pxPerMmX / level0.width() * levelSize.width()
                         : 0.0;
    const double y = pageMm.y() > 0 && level0.height() > 0
                         ? pageMm.y() * pxPerMmY / level0.height() * levelSize.height()
                         : 0.0;
    out.source = QRectF(x, y, pageMm.width() * pxPerMmX / reduce, pageMm.height() * pxPerMmY / reduce);
    return out;
}

void Karte_Drucken()
{
    if (!::Map.loaded())
        return;
    // A failure outside the page steps (the page setup, the printer) ends
    // the run with its message; the document is discarded, the program
    // stays usable (the preview's button calls this directly).
    const std::optional<vb::VbError> failure = vb::attempt([] { PrintRun().run(); });
    if (!failure)
        return;
    Printer.KillDoc();
    vb::ignoreErrors([] { ::frmPRN.unload(); });
    pointers(ui::vbDefault);
    vb::MsgBox(failure->description(), ui::vbExclamation, vb::LoadResString(10));
}

void Bildausschnitt_Drucken()
{
    if (!::Map.loaded())
        return;
    forms::Map& map = *::Map;
    vb::ignoreErrors([] { mapview::Delete_Regions(); });
    Printer.setScale(PrinterScale::Millimetres);
    // The section in map pixels, from the shown level's clip scaled by the
    // level's own ratio to the full image: the map's size stays as it is.
    const gdi::PictureClip& clip = map.MapClip[std::clamp(map.kn, 0, 3)];
    const QSize full = map.MapClip[0].size();
    if (clip.isEmpty() || full.isEmpty() || !(doc::dMapWidthMM > 0) || !(doc::dMapHeightMM > 0))
        return;
    const double rx = double(full.width()) / clip.Width();
    const double ry = double(full.height()) / clip.Height();
    const QRectF sectionPx(clip.ClipX * rx, clip.ClipY * ry, clip.ClipWidth * rx, clip.ClipHeight * ry);
    dPrtFactorX = doc::dMapWidthMM / float(full.width());
    dPrtFactorY = doc::dMapHeightMM / float(full.height());
    dPrtMinX = sectionPx.x() * dPrtFactorX;
    dPrtMinY = sectionPx.y() * dPrtFactorY;
    const double sectionW = sectionPx.width() * dPrtFactorX;
    const double sectionH = sectionPx.height() * dPrtFactorY;
    if (!(sectionW > 0) || !(sectionH > 0))
        return;
    Printer.KillDoc();
    Printer.setOrientation(sectionW > sectionH ? vbPRORLandscape : vbPRORPortrait);
    // Without an installed printer the sheet goes into a PDF the user names
    // (there is no print dialog here to name it).
    if (!choosePdfFile(vb::LoadResString(12), QStringLiteral("Ausschnitt")))
        return;
    // The document opens here: a file the writer refuses is said before
    // anything is drawn.
    if (const auto refused = vb::attempt([] { Printer.surface(); })) {
        vb::MsgBox(refused->description(), ui::vbExclamation, vb::LoadResString(12));
        return;
    }
    const double sheetW = Printer.ScaleWidth();
    const double sheetH = Printer.ScaleHeight();
    // Each side keeps 1 mm free, and room for the coordinate grid's edge
    // labels when they are printed: fitted to the sheet, the labels of the
    // fitted sides were cut off or pushed onto the map.
    double kept = 1;
    if (coordinates::coordinateGridShown()) {
        gdi::Surface& s = Printer.surface();
        kept = std::max(kept, s.ScaleX(coordinates::printedLabelBand(s), gdi::ScaleMode::Pixels,
                                       gdi::ScaleMode::Millimetres));
        Printer.setScale(PrinterScale::Millimetres);
    }
    const double pw = sheetW - 2 * kept;
    const double ph = sheetH - 2 * kept;
    double factor = pw / sectionW;
    dSeiteDruckBreite = float(pw);
    dSeiteDruckHoehe = float(factor * sectionH);
    if (ph < dSeiteDruckHoehe) {
        dSeiteDruckHoehe = float(ph);
        factor = ph / sectionH;
        dSeiteDruckBreite = float(factor * sectionW);
    }
    doc::dDruckfaktor = factor;
    dPrtRunFactor = float(factor);
    dSeiteX = factor * dPrtMinX;
    dSeiteY = factor * dPrtMinY;
    dPrintMmPerPixX = factor * dPrtFactorX;
    dPrintMmPerPixY = factor * dPrtFactorY;
    // Centred to a fraction of a millimetre: the free space, the part kept
    // free included, is shared equally by either side. Whole millimetres
    // left one side up to 2.5 mm wider than the other.
    nRandLinks = std::max(0.0, (sheetW - dSeiteDruckBreite) / 2);
    nRandOben = std::max(0.0, (sheetH - dSeiteDruckHoehe) / 2);
    nRandRechts = nRandLinks;
    nRandUnten = nRandOben;
    // Every value of the run is its own: nothing a set-up or run before it
    // computed for another factor or orientation is left standing.
    nSeitenNr = 1;
    dPrintZoom = 1.0;
    dPrtStepX = sectionW;
    dPrtStepY = sectionH;
    bGridOnPrint = true;
    resetFittedSizes();
    // The printable area in dots, which the renderers test every entry
    // against, and the pen widths, from this sheet's orientation and factor.
    Set_Druckbereich(Read_PrinterPage());
    Printer.setScale(PrinterScale::Millimetres);
    CommandBlock block;
    Show_DruckInfo(1);
    pointers(ui::vbHourglass);
    auto endSteps = [] {
        vb::ignoreErrors([] { ::frmPRN.unload(); });
        pointers(ui::vbDefault);
    };
    auto cancel = [&] {
        printCancelled();
        endSteps();
    };
    progress(QStringLiteral("*"));
    if (cancelAsked())
        return cancel();
    gdi::Surface& s = Printer.surface();
    s.setScaleMode(gdi::ScaleMode::Pixels);
    const auto mm = gdi::ScaleMode::Millimetres;
    const auto px = gdi::ScaleMode::Pixels;
    // The source in the full image's own pixels (the scan's resolution).
    s.PaintPicture(map.MapClip[0].Picture(), s.ScaleX(nRandLinks, mm, px), s.ScaleY(nRandOben, mm, px),
                   s.ScaleX(dSeiteDruckBreite, mm, px), s.ScaleY(dSeiteDruckHoehe, mm, px), sectionPx.x(),
                   sectionPx.y(), sectionPx.width(), sectionPx.height());
    s.setScaleMode(mm);
    progress(QStringLiteral("*"));
    if (cancelAsked())
        return cancel();
    dPrinterWidth = s.ScaleX(dSeiteDruckBreite + nRandLinks, mm, px);
    dPrinterHeight = s.ScaleY(dSeiteDruckHoehe + nRandOben, mm, px);
    if (!Eintraege_Drucken()) {
        endSteps();
        return;  // the pass discarded the document and said so
    }
    if (cancelAsked())
        return cancel();
    Printer.finishDocument(vb::LoadResString(12));
    endSteps();
}

void Show_DruckInfo(short page)
{
    vb::ignoreErrors([&] {
        forms::frmPRN& f = *::frmPRN;
        f.Abbruch = false;
        f.lblBildFak->setVisible(false);
        f.show();
        f.Cls();
        f.Print(QStringLiteral("  Die Druckseite   ") + vb::Str(static_cast<long long>(page)) + CR + QStringLiteral("  wird vorbereitet."));
        f.Print(QString(CR) + QStringLiteral("  Bitte warten !"));
        f.Print(QStringLiteral(". . . . . . . . . . . . . . . . . . ."));
        ui::setMousePointer(&f, ui::vbHourglass);
    });
}

void Print_Gitter_Drucker()
{
    if (!::Map.loaded())
        return;
    const int grid = ::Map->Grid;
    if (grid != 18 && grid != 20 && grid != 22)
        return;
    gdi::Surface& s = Printer.surface();
    vb::ignoreErrors([&] {
        s.setScaleMode(gdi::ScaleMode::Pixels);
        dPrintMmPerPixX = double(dPrtRunFactor) * double(dPrtFactorX);
        const double scale = s.ScaleX(100, gdi::ScaleMode::Millimetres, gdi::ScaleMode::Pixels) / 100.0 *
                             dPrintMmPerPixX;
        // The page origin (paper millimetres) becomes the grid's shift in
        // printer pixels: every page shows its own part of the grid.
        dMmPerPixX = s.ScaleX(100, gdi::ScaleMode::Millimetres, gdi::ScaleMode::Pixels) / 100.0;
        dMmPerPixY = s.ScaleY(100, gdi::ScaleMode::Millimetres, gdi::ScaleMode::Pixels) / 100.0;
        coordinates::Print_Gitter(QStringLiteral("Printer"), float(scale));
    });
    s.setScaleMode(gdi::ScaleMode::Millimetres);
}

}  // namespace printing
