// Loading the map image into the map window, the bitmap header check, and
// the map command "&Öffnen".
#include "calibration/CalFiles.h"
#include "calibration/CalibrationModel.h"
#include "calibration/GeoReference.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "common/BitmapResolution.h"
#include "common/ProtectedFiles.h"
#include "platform/gdi/Image.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"

#include <QFont>
#include <QPixmap>

namespace tiklon {

namespace {

using vb::CR;

// The calibration files and the check log are written beside the picture:
// none of those writes may reach the picture, the calibration file read
// (but for the calibration writer), nor a file a running Velkor may hold on
// this map, whose state this process cannot see: the table beside the map,
// the working copy and its undo copies, and the program folder's own files.
[[maybe_unused]] const bool g_pictureProtected = [] {
    vb::protectFiles(QStringLiteral("tiklon"), [] {
        QList<vb::ProtectedFile> own;
        if (!strMapPath.isEmpty()) {
            own.append({strMapPath, QStringLiteral("das Bild, das kalibriert wird")});
            own.append({ownfiles::mapTableOf(strMapPath), QStringLiteral("die Eintragstabelle der Karte")});
        }
        own.append(ownfiles::calibrationFile(strCalFile));
        own.append(ownfiles::programFolderFiles());
        return own;
    });
    return true;
}();

void pointers(int pointer)
{
    if (Map.loaded())
        ui::setMousePointer(Map.get(), pointer);
    ui::setScreenMousePointer(pointer);
}

// The loader's failure handling: a missing file or lack of memory is
// reported and ends the load with the map window unloaded; any other
// failure asks whether to leave the load, and "No" goes on with the next
// step.
class LoadSteps {
public:
    bool operator()(const std::function<void()>& body)
    {
        if (left_)
            return false;
        const std::optional<vb::VbError> error = vb::attempt(body);
        if (!error)
            return true;
        vb::ignoreErrors([] { pointers(ui::vbDefault); });
        dMapHeightMm = -1;
        const QString text = vb::LoadResString(10) + vb::Str(error->number()) + CR + error->description();
        if (error->number() == 53 || error->number() == 7) {
            vb::MsgBox(text + vb::LoadResString(437), ui::vbInformation, vb::LoadResString(192));
            left_ = true;
        } else {
            // "... abbrechen?": Esc breaks off as "Ja" does.
            const int answer = vb::MsgBoxEscaping(text + vb::LoadResString(419),
                                                  ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                                                  vb::LoadResString(192), ui::vbYes);
            left_ = answer == ui::vbYes;
        }
        if (left_)
            vb::ignoreErrors([] { Map.unload(); });
        return !left_;
    }
    bool left() const { return left_; }

private:
    bool left_ = false;
};

bool isBitmapName(const QString& path)
{
    return path.toUpper().contains(QLatin1String(".BMP"));
}

}  // namespace

void Load_MapImage(const QString& path)
{
    LoadSteps step;
    step([] {
        Map->NeuSize = false;
        pointers(ui::vbHourglass);
    });
    forms::frmMDI& main = *frmMDI;
    const auto placeInArea = [&main] {
        forms::Map& map = *Map;
        ui::setFormLeft(&map, 0);
        ui::setFormTop(&map, 0);
        ui::setFormWidth(&map, ui::innerWidthTwips(main.mdiArea) - 5);
        ui::setFormHeight(&map, ui::innerHeightTwips(main.mdiArea) - 20);
    };
    step(placeInArea);
    step([] {
        forms::Map& map = *Map;
        gdi::Surface& surface = map.surface();
        surface.setFontName(QStringLiteral("Arial"));
        surface.setFontBold(true);
        nSchriftGroesse = 14;
        surface.setFontSize(nSchriftGroesse);
        QFont font = map.Text2->font();
        font.setBold(false);
        map.Text2->setFont(font);
        surface.setForeColor(3);
    });
    step([] {
        Map->surface().Cls();
        Map->show();
    });
    step(placeInArea);
    step([&path] {
        // The path and text 193 show while the picture is decoded; painted at
        // once, without a turn of the event loop.
        forms::Map& map = *Map;
        map.pic->setGeometry(0, 0, map.width(), map.height());
        map.pic->setPixmap(QPixmap());
        map.pic->setText(path + vb::LoadResString(193));
        map.pic->show();
        map.pic->raise();
        ui::setMousePointer(map.pic, ui::vbHourglass);
        map.pic->repaint();
    });
    step([&path] { Map->setWindowTitle(QStringLiteral("Map: ") + path.toUpper()); });
    bool sized = false;
    step([&] {
        if (isBitmapName(path))
            sized = Check_BitmapAufloesung(path);
    });
    step([] {
        Map->kn = 0;
        Map->Bzm = 1;
    });
    step([&path] {
        forms::Map& map = *Map;
        map.MapClip.clearAll();
        map.MapClip[0].setPicture(gdi::loadMapPicture(path));
    });
    step([&path] { strMapPath = path; });
    step([&sized] {
        // A ".bmp" whose header gave no size takes the picture's, as any
        // other image does.
        if (!sized) {
            nMapWidth = Map->MapClip[0].Width();
            nMapHeight = Map->MapClip[0].Height();
        }
    });
    step([] { dMapHeightMm = float(double(nMapHeight) * 25.4 / Map->logicalDpiY()); });
    step([] { Map->show(); });
    step([] {
        forms::Map& map = *Map;
        gdi::PictureClip& clip = map.MapClip[0];
        clip.ClipX = 0;
        clip.ClipY = 0;
        clip.ClipWidth = std::min<qint32>(map.width(), nMapWidth);
        clip.ClipHeight = std::min<qint32>(map.height(), nMapHeight);
    });
    vb::ignoreErrors([&step] {
        if (step.left())
            return;
        forms::Map& map = *Map;
        const gdi::PictureClip& clip = map.MapClip[0];
        if (!clip.isEmpty())
            map.pic->setPixmap(QPixmap::fromImage(clip.Picture().copy(clip.ClipX, clip.ClipY, clip.ClipWidth,
                                                                      clip.ClipHeight)));
    });
    step([] {
        forms::Map& map = *Map;
        map.kn = 0;
        map.HScroller->setEnabled(true);
        map.VScroller->setEnabled(true);
    });
    step([] { Update_MapView(); });
    step([] { Map->DrawBreite = 2; });
    step([] {
        forms::Map& map = *Map;
        pointers(ui::vbDefault);
        map.DrawBreite = 2;
        map.surface().setDrawWidth(2);
        map.setFocus();
        ui::setMousePointer(map.pic, ui::vbDefault);
    });
    // A map is shown: the request to load one goes; any other hint stays.
    step([] {
        ui::PanelStatusBar& bar = *frmMDI->InfoBar;
        if (bar.panelText(1) != QLatin1String("Laden Sie bitte eine Karte"))
            return;
        bar.setPanelText(1, QString());
        bar.panel(1)->setToolTip(QString());
    });
}

bool Check_BitmapAufloesung(const QString& path)
{
    forms::Map& map = *Map;
    map.XPelsPerMeter = 0;
    map.YPelsPerMeter = 0;
    const bitmapres::MapHeader header = bitmapres::readMapHeader(path);
    if (!header.isBitmap)
        return false;
    const bool sized = bitmapres::takeMapHeader(header, nMapWidth, nMapHeight, map.XPelsPerMeter, map.YPelsPerMeter);
    bitmapres::warnIfDistorted(path, map.XPelsPerMeter, map.YPelsPerMeter);
    return sized;
}

namespace {

// The map opened before, as "&Öffnen" offers it again: a bare name lies in
// the program folder.
QString previousMap()
{
    if (strMapPath.isEmpty() || strMapPath.contains(QLatin1Char('/')))
        return strMapPath;
    return vb::inProgramFolder(strMapPath);
}

}  // namespace

QString chooseMapFile()
{
    ui::FileDialogRequest request;
    request.title = vb::LoadResString(60);
    request.defaultExt = QStringLiteral("BMP");
    request.filter = QStringLiteral("Bitmap (*.bmp;  *.gif;   *.jpg;   *.wmf)|*.bmp;*.gif;*.jpg;*.wmf");
    request.fileName = previousMap();
    if (strMapPath.contains(QLatin1String("MapFile")))
        request.fileName = vb::inProgramFolder(QStringLiteral("Karte.bmp"));
    try {
        return ui::host().fileDialog(request).fileName;
    } catch (const vb::VbError& e) {
        if (e.number() == 32755)
            return {};
        throw;
    }
}

void Open_MapFile(const QString& chosen)
{
    QString previous = previousMap();
    strMapPath = chosen;
    const auto load = [] {
        checkLog.startOpening();
        Load_MapImage(strMapPath);
        if (dMapHeightMm == -1)
            throw vb::VbError(5000, vb::errorText(5000));
        Dim_Geo_Linien();
        const bool found = Load_CalFile();
        // Without a calibration file the map has no grid; the calibration
        // dialog resets its pages here once it exists.
        if (!found)
            Map->Grid = 0;
        Set_GridMenus(found);
    };
    std::optional<vb::VbError> failure = vb::attempt(load);
    while (failure) {
        const QString text = vb::LoadResString(10) + CR + failure->description() + CR + strMapPath +
                             vb::LoadResString(191);
        const int answer = vb::MsgBox(text, ui::vbOKCancel + ui::vbExclamation,
                                      vb::LoadResString(87) + vb::Str(192) + vb::LoadResString(192));
        if (answer != ui::vbOK || previous.isEmpty())
            return;
        strMapPath = previous;
        failure = vb::attempt(load);
    }
}

}  // namespace tiklon
