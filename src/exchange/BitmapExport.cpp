#include "exchange/BitmapExport.h"

#include "coordinates/GeoGrid.h"
#include "coordinates/GridPrint.h"
#include "coordinates/GridState.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "document/MapOpening.h"
#include "document/FileUtils.h"
#include "document/TypCode.h"
#include "entries/FontCode.h"
#include "entries/Palette.h"
#include "exchange/ExportEntries.h"
#include "exchange/ExportValues.h"
#include "exchange/NotePad.h"
#include "exchange/dlgBMP.h"
#include "exchange/frmBMP.h"
#include "gridsquares/GridLabels.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/ViewRebuild.h"
#include "platform/dao/Recordset.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"
#include "printing/PageValues.h"
#include "printing/frmBMP_Info.h"
#include "table/Tbl.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointF>
#include <QRectF>
#include <QScreen>

#include <cmath>
#include <utility>

namespace exchange {

namespace {

using vb::CR;

// Thrown by the handler when the export is to end (the end step follows).
struct ExportEnd {};

// The page picture's size for mode 3, set by Export_PageBitmap, and the
// picture composed, which the print takes from memory.
QSize pagePictureSize;
int pageDotsPerMetre = 0;
QImage pagePicture;
// The page's map part in map pixels (fractional: a page's second picture
// goes on where the first ends), the sides its grid-square labels go on
// and where the page's map area starts in the picture.
QRectF pageMapPart;
int pageLabelSides = 3;
QPointF pageAreaOrigin;

int screenDotsPerMetre()
{
    return int(std::lround(1440.0 / vb::TwipsPerPixelX() / 0.0254));
}

void pointerStep(int pointer)
{
    vb::ignoreErrors([&] {
        if (::frmBMP_Info.loaded())
            ui::setMousePointer(::frmBMP_Info.get(), pointer);
    });
    vb::ignoreErrors([&] {
        if (::Map.loaded())
            ui::setMousePointer(::Map.get(), pointer);
    });
    vb::ignoreErrors([&] {
        if (::frmMDI.loaded())
            ui::setMousePointer(::frmMDI.get(), pointer);
    });
    vb::ignoreErrors([&] { ui::setScreenMousePointer(pointer); });
    vb::DoEvents();
}

// The export's one error handler, by error number.
class Run {
public:
    explicit Run(int& mode) : mode_(mode) {}

    void operator()(const std::function<void()>& fn)
    {
        try {
            fn();
        } catch (const vb::VbError& e) {
            handle(e.number(), e.description());
        } catch (const std::bad_alloc&) {
            handle(vb::err::OutOfMemory, vb::errorText(vb::err::OutOfMemory));
        }
    }

    void handle(int number, const QString& description)
    {
        switch (number) {
        case vb::err::OutOfMemory:
            // The user of mode 1 waits for a file: say why none comes.
            if (nBildModus == 1 || nBildModus == 2)
                tooLarge(number, description);
            mode_ = -1;
            throw ExportEnd{};
        case vb::err::CantCreateAutoRedraw:
            tooLarge(number, description);
            pointerStep(0);
            mode_ = -1;
            throw ExportEnd{};
        case 396:
            return;
        case vb::err::DialogCancel:
            throw ExportEnd{};
        default:
            ++unexpected_;
            vb::MsgBox(vb::LoadResString(10) + vb::Str(static_cast<long long>(number)) + CR + description,
                       ui::vbExclamation, vb::LoadResString(366));
            if (unexpected_ > 2) {
                mode_ = -1;
                throw ExportEnd{};
            }
        }
    }

private:
    static void tooLarge(int number, const QString& description)
    {
        if (::frmBMP_Info.loaded())
            ::frmBMP_Info.unload();
        vb::MsgBox(vb::LoadResString(380) + vb::Str(static_cast<long long>(number)) + CR + description,
                   ui::vbExclamation, vb::LoadResString(366));
    }

    int& mode_;
    int unexpected_ = 0;
};

gdi::Surface& surface()
{
    return ::frmBMP->pic->surface();
}

// Sizes the surface; a size it cannot have is error 480 before anything is
// drawn, too little memory error 7.
void sizeSurface(QSize size)
{
    if (size.width() < 1 || size.height() < 1)
        vb::raise(vb::err::CantCreateAutoRedraw);
    gdi::requireImageMemory(size.width(), size.height(), 4);
    // A probe: the surface's own resize cannot report a failed image.
    (void)gdi::makePersistentImage(size, QImage::Format_RGB32);
    gdi::Surface& s = surface();
    s.setPicture(QImage());
    s.resize(size);
    s.setBackColor(gdi::vbRGB(255, 255, 255));
    s.Cls();
    if (s.pixelSize() != size)
        vb::raise(vb::err::CantCreateAutoRedraw);
}

void placeMap(const QImage& map)
{
    gdi::Surface& s = surface();
    s.setAutoRedraw(true);
    switch (nBildModus) {
    case 1:
        sizeSurface(map.size());
        s.PaintPicture(map, 0, 0);
        break;
    case 2:
    case 4:
        sizeSurface(QSize(nBildBreite + 5, nBildHoehe + 5));
        s.PaintPicture(map, 0, 0, nBildBreite, nBildHoehe);
        break;
    case 3:
        sizeSurface(pagePictureSize);
        s.PaintPicture(map, 0, 0, s.ScaleWidth(), s.ScaleHeight(), pageMapPart.x(), pageMapPart.y(),
                       pageMapPart.width(), pageMapPart.height());
        break;
    default:
        break;
    }
}

bool gridShown()
{
    const int grid = ::Map->Grid;
    return (grid == 18 || grid == 20 || grid == 22) && doc::bGridShow;
}

void gridStep()
{
    if (!gridShown())
        return;
    gdi::Surface& s = surface();
    forms::Map& m = *::Map;
    m.DrawBreite = std::clamp<int>(coordinates::nGridLnBreite, 1, 10);
    s.setDrawWidth(m.DrawBreite);
    s.setForeColor(gdi::vbRGB(0, 0, 0));
    s.setDrawStyle(coordinates::nGridLnStil);
    s.setDrawMode(gdi::DrawMode::CopyPen);
    const int n = int(std::nearbyint(10.0 / XStrtch));
    s.setFontSize(n < 8 ? 8 : n);
    printing::bGridOnPrint = true;
    coordinates::Print_Gitter(gdi::target::Picture, XStrtch);
}

void gridLabelStep()
{
    // A printed page's pictures carry the grid's lines under the entries;
    // the page writes the labels round its map area over them, as the
    // direct print does.
    if (!gridShown() || nBildModus == 3)
        return;
    gdi::Surface& s = surface();
    s.setFontName(coordinates::strGridFont.trimmed());
    s.setFontSize(coordinates::dGridFontSize);
    // Transparent or on their ground as the calibration says, as the map
    // window writes them: opaque labels had covered the entries under them.
    s.setFontTransparent(coordinates::bGridTransparent);
    s.setForeColor(entries::arrPalette(coordinates::nGeoVG));
    Draw_Gitter_Bitmap();
}

// The walk over the entry table; the progress bar moves in mode 1.
void walkEntries(Run& run)
{
    doc::CurrentRowGuard keepCurrentRow;
    if (::Tbl.loaded())
        doc::rsMapData = ::Tbl->Data1->recordset();
    dao::Recordset& rs = doc::rsMapData;
    int total = 0;
    rs.MoveFirst();
    while (!rs.Eof()) {
        ++total;
        rs.MoveNext();
    }
    if (doc::dSchriftFaktor < 0.2f)
        doc::dSchriftFaktor = 1;
    if (doc::dSchriftFaktor > 3)
        doc::dSchriftFaktor = 3;
    rs.MoveFirst();
    if (!rs.Eof() && rs.Fields("ID").Value().toString().startsWith(QLatin1Char('!')))
        rs.MoveNext();
    const dao::Field typField = rs.Fields("Typ");
    const dao::Field idField = rs.Fields("ID");
    const bool progress = ::frmBMP_Info.loaded() && nBildModus != 3 && nBildModus != 4;
    gdi::Surface& s = surface();
    int done = 0;
    const ExportStep step = [&run](const std::function<void()>& fn) { run(fn); };
    while (!rs.Eof()) {
        const int typ = typField.Value().toInt();
        if (!doc::typHidden(typ)) {
            if (typ == 4 || typ == 40) {
                QString id = idField.Value().toString();
                while (id.endsWith(u' '))
                    id.chop(1);
                if (id.startsWith(u'-'))
                    id.remove(0, 1);
                run([&] { Draw_Linien_Bitmap(id); });
                s.setDrawStyle(gdi::DrawStyle::Solid);
                s.setDrawWidth(::Map->DrawBreite > 1 ? ::Map->DrawBreite : 1);
            }
            Draw_Eintrag_Bitmap(step);
        }
        rs.MoveNext();
        ++done;
        if (progress && ::frmBMP_Info.loaded())
            ::frmBMP_Info->setProgress(done, total);
    }
}

QString programFile(const char* name)
{
    return vb::ProgramFolder() + QLatin1Char('/') + QLatin1String(name);
}

int pictureDotsPerMetre(bool vertical)
{
    if (nBildModus == 1) {
        const double mm = forms::scannedMillimetres(vertical);
        const int px = vertical ? doc::nMapHeight : doc::nMapWidth;
        if (mm > 0 && px > 0)
            return int(std::lround(px / (mm / 1000.0)));
    }
    if (nBildModus == 3 && pageDotsPerMetre > 0)
        return pageDotsPerMetre;
    return screenDotsPerMetre();
}

// Mode 1: the file name, with the question when the map image itself was
// chosen. False when nothing is to be saved.
bool chooseFile()
{
    const QString mapPath = doc::strMapPath;
    for (;;) {
        if (::frmBMP_Info.loaded())
            ::frmBMP_Info->setProgress(1, 1);
        const QString proposal = proposedPictureName(mapPath);
        // The user closes the notice first: its only answer is OK, however
        // it goes (its button, Esc, its frame, its window destroyed).
        if (::frmBMP_Info.loaded())
            ui::waitUntilGone(::frmBMP_Info.get());
        pointerStep(0);
        strBildDatei = Set_FileDialog(proposal);
        if (strBildDatei.isEmpty())
            return false;
        // By file identity: a link to the map picture or another spelling of
        // it is the map picture too. The entry database in use is refused
        // the same way: the picture would replace the entries. The dialog
        // offers no replacing of its own, so such a file is refused before
        // anything offers to replace it.
        if (doc::isOwnFileOfOpenMap(strBildDatei)) {
            const int answer = vb::MsgBox(doc::ownFileRefusal(strBildDatei)
                                              + QStringLiteral("\r\rMöchten Sie einen anderen Dateinamen wählen?"),
                                          ui::vbYesNo + ui::vbQuestion, QStringLiteral("ungültiger Dateiname"));
            if (answer != ui::vbYes)
                return false;
            continue;
        }
        // Another existing file: Yes replaces it, No shows the dialog again.
        if (!QFileInfo::exists(strBildDatei)
            || vb::MsgBox(strBildDatei + QStringLiteral("\rDiese Datei existiert bereits.\rSoll sie überschrieben werden?"),
                          ui::vbYesNo + ui::vbQuestion, vb::LoadResString(366))
                   == ui::vbYes)
            return true;
    }
}

}  // namespace

int exportScreenWidth()
{
    if (nExportScreenWidth > 0)
        return nExportScreenWidth;
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry().width();
    return 1024;
}

QString proposedPictureName(const QString& mapPath)
{
    qsizetype cut = mapPath.indexOf(QLatin1String(".bmp"));
    if (cut < 0)
        cut = mapPath.indexOf(QLatin1String(".BMP"));
    const QString base = cut > 0 ? mapPath.left(cut) : mapPath;
    return base + QStringLiteral("&Einträge");
}

void Export_Bitmap(int& mode)
{
    if (!::Map.loaded() || ::Map->MapClip[0].isEmpty()) {
        mode = -1;
        return;
    }
    forms::Map& m = *::Map;
    const float keptBzf = m.Bzf, keptBzm = m.Bzm;
    const int keptKn = m.kn;
    Run run(mode);
    const QImage& map = m.MapClip[0].Picture();

    if (mode == 2) {
        nPrtOffsetX = 0;
        nPrtOffsetY = 0;
        nBildModus = 4;
        doc::nMapWidth = map.width();
        doc::nMapHeight = map.height();
        doc::dMapWidthMM = float(doc::nMapWidth * vb::TwipsPerPixelX() / 1440.0 * 25.4);
        doc::dMapHeightMM = float(doc::nMapHeight * vb::TwipsPerPixelY() / 1440.0 * 25.4);
        const int w = exportScreenWidth();
        nBildBreite = w;
        nBildHoehe = int(std::nearbyint(double(w) * (double(doc::nMapHeight) / double(doc::nMapWidth))));
        printing::dPrintZoom = double(doc::nMapWidth) / w;
        XStrtch = YStrtch = float(printing::dPrintZoom);
    } else if (mode == 3) {
        nBildModus = 3;
    } else {
        if (mode == 1)
            nBildModus = 1;
        ::dlgBMP->showModal();
        ::dlgBMP.unload();
        if (nBildModus == 0)
            return;
        forms::frmBMP_Info& info = *::frmBMP_Info;
        info.cancelsGridTakeOver = false;
        info.lblHinweis->setText(vb::LoadResString(379));
        info.setProgress(0, 1);
        // The export waits for its OK and then draws on the map's picture:
        // the program must not be closed under it meanwhile.
        info.setWindowModality(Qt::ApplicationModal);
        info.showAtTop();
        pointerStep(11);
        nPrtOffsetX = 0;
        nPrtOffsetY = 0;
    }
    if (nBildModus != 3) {
        StartX = 0;
        StartY = 0;
    }

    const bool ownWalk = nBildModus != 3;
    try {
        run([&] { placeMap(map); });
        coordinates::clearEdgeLabelBoxes(surface());
        if (nBildModus >= 1 && nBildModus <= 4)
            run([&] { gridStep(); });
        gdi::Surface& s = surface();
        run([&] {
            s.setFontTransparent(true);
            entries::strSchrift = QStringLiteral("Arial");
            s.setFontName(entries::strSchrift);
            s.setDrawStyle(gdi::DrawStyle::Solid);
            s.setFontSize(entries::nSchriftGroesse > 0 ? entries::nSchriftGroesse : 8);
        });
        if (ownWalk)
            beginExportWalk();
        run([&] { walkEntries(run); });
        // The grid's labels first: the squares' labels stand inside them.
        run([&] { gridLabelStep(); });
        if (m.Planqadr == 2 || m.Planqadr == 3)
            run([&] {
                // Written onto the map as the map window writes them, not in
                // boxes of the ground that hide the entries below.
                s.setFontTransparent(true);
                // A page's picture labels the sides the page has them on,
                // from the page's map area, as the direct print does.
                if (nBildModus == 3)
                    gridsquares::Draw_Raster_Beschriftung(s, XStrtch, pageLabelSides, pageAreaOrigin);
                else
                    gridsquares::Draw_Raster_Beschriftung(s, XStrtch, 3);
            });
        if (ownWalk)
            endExportWalk();
        bool save = true;
        if (mode == 1 || (mode != 2 && mode != 3)) {
            if (mode == 1)
                save = chooseFile();
        } else {
            strBildDatei = programFile(mode == 2 ? "Temp.bmp" : "Druck.bmp");
        }
        if (mode == 3)
            pagePicture = s.Image();
        if (mode == 2)
            previewFontFactor = doc::dSchriftFaktor;
        if (save)
            run([&] {
                gdi::saveBmp(s.Image(), strBildDatei, pictureDotsPerMetre(false), pictureDotsPerMetre(true));
            });
    } catch (const ExportEnd&) {
        if (ownWalk)
            endExportWalk();
    }

    // The end step.
    m.Bzf = keptBzf;
    m.kn = keptKn;
    if (m.Bzm != keptBzm) {
        vb::ignoreErrors([&] { m.ReduceMap(); });
        vb::ignoreErrors([] { mapview::Update_MapView(); });
    }
    // The hidden window stays, its picture given back: its fonts and laid-out
    // texts serve the next export (a printed page after the other).
    if (::frmBMP.loaded())
        vb::ignoreErrors([] {
            gdi::Surface& s = surface();
            s.setPicture(QImage());
            s.resize(QSize(1, 1));
        });
    if (::frmBMP_Info.loaded())
        ::frmBMP_Info.unload();
    if (nBildModus != 3)
        pointerStep(0);
}

int Export_PageBitmap(const PagePicture& page, QImage& picture)
{
    pagePicture = QImage();
    pagePictureSize = QSize(page.width, page.height);
    pageDotsPerMetre = page.dotsPerMetre;
    nPrtOffsetX = page.mapX;
    nPrtOffsetY = page.mapY;
    pageMapPart = QRectF(page.mapX, page.mapY, page.mapWidth, page.mapHeight);
    pageLabelSides = page.labelSides;
    pageAreaOrigin = QPointF(page.areaLeft, page.areaTop);
    nBildBreite = int(std::ceil(page.mapWidth));
    nBildHoehe = int(std::ceil(page.mapHeight));
    printing::dPrintZoom = page.zoom;
    XStrtch = float(page.zoom);
    YStrtch = float(page.zoomY > 0 ? page.zoomY : page.zoom);
    StartX = 0;
    StartY = 0;
    int mode = 3;
    Export_Bitmap(mode);
    picture = std::exchange(pagePicture, QImage());
    if (mode >= 0 && picture.isNull())
        mode = -1;
    return mode;
}

void mnuSavePic_Click()
{
    int mode = 1;
    Export_Bitmap(mode);
}

}  // namespace exchange
