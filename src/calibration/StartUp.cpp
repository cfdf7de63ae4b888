// The calibration tool's start-up, its map command, the fit of the map
// window on a resize, and closing, which ends the program and writes nothing.
#include "calibration/frmMDI.h"

#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "common/ProgramIcon.h"
#include "platform/help/Help.h"
#include "platform/runtime/App.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"

#include <QFileInfo>

namespace tiklon {

QString GetCommandLine(const QStringList& arguments, int count)
{
    // The shell splits the command line; the first argument is taken whole,
    // blanks in a quoted path included.
    if (count != 1 || arguments.isEmpty())
        return {};
    const QString& first = arguments.first();
    if (!first.contains(QLatin1String(".bmp"), Qt::CaseInsensitive) &&
        !first.contains(QLatin1String(".jpg"), Qt::CaseInsensitive))
        return {};
    return first;
}

QString GetLongFileName(const QString& path)
{
    if (path.indexOf(QLatin1Char('~')) < 1)
        return {};
    const QFileInfo info(path);
    return info.path() + QLatin1Char('/') + info.fileName();
}

}  // namespace tiklon

namespace tiklon::forms {

void frmMDI::MDIForm_Load()
{
    // Its windows carry the program's icon, the MDI children's title bars too.
    programicon::install();
    // A failing step is reported and the next one runs.
    vb::Steps step(132, ui::vbOKOnly + ui::vbExclamation);
    step([this] {
        show();
        setWindowState(windowState() | Qt::WindowMaximized);
    });
    step([this] { karte = false; });
    // The windows' F1 topics are numbers in the tool's own help.
    step([] { vb::App::setHelpFile(help::toolHelpFile()); });
    // The original made the program folder the current directory here; a
    // relative path on the command line is taken from where the user
    // started the tool instead, and a bare name from the program folder.
    step([] {
        arrPalette.fill(0);
        nFarbeVG = 0;
        nFarbeHG = 14;
    });
    step([this] { enableButtons(false); });
    step([] { strMapPath = GetCommandLine(vb::App::arguments(), 1); });
    if (strMapPath.isEmpty())
        return;
    step([] {
        if (!strMapPath.contains(QLatin1Char('/')))
            strMapPath = vb::ProgramFolder() + QLatin1Char('/') + strMapPath;
        else
            strMapPath = QFileInfo(strMapPath).absoluteFilePath();
    });
    step([] {
        if (strMapPath.contains(QLatin1Char('~')))
            strMapPath = GetLongFileName(strMapPath);
    });
    step([this] { setWindowTitle(windowTitle() + QStringLiteral(" - ") + strMapPath); });
    // The loader reports its own failures; the calibration and the redraw
    // follow either way.
    step([] { Load_MapImage(strMapPath); });
    step([] { Load_CalFile(); });
    step([] { Redraw_Map(); });
    step([] {
        if (tiklon::Map.loaded())
            ui::setMousePointer(tiklon::Map.get(), ui::vbDefault);
    });
}

namespace {

// The calibration dialog's closing check, before the map goes: false when
// the dialog stays with changes a "Ja" could not save, so that the program
// (or the map) stays open with them instead of ending as if they were saved.
bool calibrationLetGo()
{
    if (!tiklon::frmGrid.loaded())
        return true;
    bool gone = true;
    vb::ignoreErrors([&] { gone = tiklon::frmGrid.unload(); });
    return gone || !tiklon::frmGrid.loaded() || !tiklon::frmMDI->GridDirty;
}

}  // namespace

void frmMDI::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    if (karte && !calibrationLetGo()) {
        Cancel = 1;
        return;
    }
    vb::ignoreErrors([this] {
        if (karte)
            tiklon::Map.unload();
    });
}

void frmMDI::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Nothing of the main window is kept: no settings, no places.
    ui::endProgram();
}

void frmMDI::mnuVelkorFini_Click()
{
    vb::ignoreErrors([] { tiklon::frmMDI.unload(); });
}

void frmMDI::mnuMapLoad_Click()
{
    // The file is chosen first, so that Cancel keeps the open map and its
    // path; then the old map window goes and the new map is loaded.
    QString chosen;
    vb::ignoreErrors([&] { chosen = chooseMapFile(); });
    if (chosen.isEmpty())
        return;
    // The map window's unloading closes an open calibration dialog first;
    // unsaved changes that a "Ja" could not save keep the map.
    if (!calibrationLetGo())
        return;
    vb::ignoreErrors([] { tiklon::Map.unload(); });
    vb::ignoreErrors([&] { Open_MapFile(chosen); });
    vb::ignoreErrors([] { Redraw_Map(); });
}

void frmMDI::MDIForm_Resize()
{
    if (!karte || !tiklon::Map.loaded())
        return;
    forms::Map& map = *tiklon::Map;
    if (!map.NeuSize) {
        map.NeuSize = true;
        return;
    }
    if (isMinimized())
        return;
    vb::ignoreErrors([&] { map.Tag = QStringLiteral("MDI"); });
    vb::ignoreErrors([&] { map.NeuSize = false; });
    // Twice: the first change can add or remove the area's scroll bars.
    for (int i = 0; i < 2; ++i) {
        vb::ignoreErrors([&] { ui::setFormWidth(&map, ui::innerWidthTwips(mdiArea)); });
        vb::ignoreErrors([&] { ui::setFormHeight(&map, ui::innerHeightTwips(mdiArea)); });
    }
    vb::ignoreErrors([&] { map.NeuSize = true; });
    vb::ignoreErrors([] { Update_MapView(); });
    vb::ignoreErrors([] { Redraw_Map(); });
    vb::ignoreErrors([&] { map.Tag.clear(); });
}

void frmMDI::MDIForm_DragOver(const QString& sourceName)
{
    if (sourceName != QLatin1String("Text2") || !tiklon::Map.loaded())
        return;
    vb::ignoreErrors([] {
        vb::nMsgAnswer = vb::MsgBox(QStringLiteral("Möchten Sie den Karteneintrag entfernen?"),
                                    ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                                    QStringLiteral("Karteneintrag"));
        if (vb::nMsgAnswer == ui::vbYes) {
            tiklon::Map->Text2->hide();
            Update_MapView();
        }
    });
}

}  // namespace tiklon::forms
