// The main window's start-up sequence and its closing, which end the
// program.
#include "mainwindow/StartUp.h"

#include "common/ProgramIcon.h"

#include "mainwindow/frmMDI.h"
#include "coordinates/CalFile.h"
#include "exchange/DistributionMap.h"
#include "document/BackupFiles.h"
#include "document/MapOpening.h"
#include "document/RecentMaps.h"
#include "entries/ColourWindow.h"
#include "entries/InfoWindow.h"
#include "entries/Palette.h"
#include "entries/WidthWindow.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/Settings.h"
#include "mainwindow/frmMapStart.h"
#include "mapview/Map.h"
#include "mapview/frmBildZoom.h"
#include "platform/help/Help.h"
#include "platform/help/HelpWindow.h"
#include "platform/runtime/App.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowSystem.h"
#include "printing/PrintWindows.h"

#include <QDir>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

namespace mainwindow {

QString GetCommandLine(const QStringList& arguments, const QString& startFolder)
{
    if (arguments.isEmpty())
        return {};
    const QString& first = arguments.first();
    if (!first.contains(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return {};
    if (!first.contains(QLatin1Char('/')))
        return vb::ProgramFolder() + QLatin1Char('/') + first;
    return QDir(startFolder).filePath(first);
}

}  // namespace mainwindow

namespace forms {

void frmMDI::MDIForm_Load()
{
    programicon::install();
    // A relative path on the command line is taken from here, before the
    // program folder becomes the current folder.
    const QString startFolder = QDir::currentPath();
    QString pathAtHand;  // the path the report names
    vb::Steps step(132);
    step.withText([&](const vb::VbError& error) {
        return vb::errorReportText(error) + QLatin1Char('\r') + QStringLiteral("MDIForm  ") + pathAtHand;
    });

    // A second program on the same program folder would take over the first
    // one's working copy: it says so and ends before it touches anything.
    qint64 otherUser = 0;
    vb::ignoreErrors([&] { otherUser = ui::claimProgramFolder(); });
    if (otherUser != 0) {
        vb::MsgBox(QStringLiteral("Der Programmordner\n") + vb::ProgramFolder()
                       + QStringLiteral("\nwird von einem anderen laufenden Velkor benutzt (Prozess ")
                       + QString::number(otherUser)
                       + QStringLiteral(").\n\nZwei Programme auf einem Programmordner teilen sich die "
                                        "Arbeitskopie TEMP.MDB: dieses Velkor wird beendet."),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Velkor läuft bereits"));
        ui::endProgram(1);
        return;
    }
    step([this] { show(); });
    step([this] { Karte = false; });
    // The safe-mode switch; map opening shows it when it needs it.
    step([this] { mnuNoTable->setVisible(false); });
    step([this] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double height = screen ? screen->geometry().height() : 0;
        maxHeight = int(vb::pixelsToTwipsY(height)) - 50;
    });
    step([&] {
        pathAtHand = mainwindow::iniPath();
        mainwindow::Read_Ini();
    });
    // The window manager maximises later: a map opened from the command
    // line takes its sizes from the maximised window.
    step([this] {
        const QRect before = frameGeometry();
        const bool changes = !isMaximized();
        showMaximized();
        ui::awaitWindowSystem(this, changes ? before : QRect());
    });
    step([] { QDir::setCurrent(vb::ProgramFolder()); });
    // What a killed run left of the working databases' temporary files.
    step([] { doc::Tidy_Leftovers(vb::ProgramFolder()); });
    // The start page of the help, where the original named its Windows help file.
    step([] { vb::App::setHelpFile(help::mainHelpFile()); });
    step([&] { doc::Read_MapLog(doc::RecentMap); });
    step([] { hHatchBrush = gdi::CreateHatchBrush(gdi::HS_FDIAGONAL, 0); });
    QString mapPath;
    step([&] {
        mapPath = mainwindow::GetCommandLine(vb::App::arguments(), startFolder);
        pathAtHand = mapPath;
    });
    if (!mapPath.isEmpty()) {
        // A map the log knows keeps its number, and with it its databases.
        // The opening reports its own failures; the grid belongs to a map
        // that opened (a refusal on the way ends there).
        doc::OpenResult result = doc::OpenResult::Failed;
        step([&] { result = doc::Reopen_Karte(mapPath); });
        if (result == doc::OpenResult::Opened && Karte)
            step([] { Load_CalFile(); });
    } else {
        step([this] { mnuObjVisJa->setEnabled(false); });
        step([] { mainwindow::Set_Toolbar(false, 0); });
        step([] { ::frmMapStart.get(); });
    }
}

void frmMDI::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    MDIForm_QueryUnload(Cancel, UnloadMode);
    if (Cancel == 0 && !queryUnloadChildren(ui::vbFormMDIForm))
        Cancel = 1;
}

void frmMDI::Form_Unload(int& Cancel)
{
    MDIForm_Unload(Cancel);
}

void frmMDI::MDIForm_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    // Every failure is ignored here: each step runs on its own. The map
    // window goes first, with its questions; when they are cancelled the
    // closing ends there, and nothing asks them again.
    bool mapStays = false;
    vb::ignoreErrors([&] {
        if (Karte && ::Map.loaded())
            mapStays = !::Map.unload(ui::vbFormMDIForm);
    });
    if (mapStays) {
        Cancel = 1;
        return;
    }
    vb::ignoreErrors([] {
        if (entries::bPaletteEdit) {
            if (vb::MsgBox(vb::LoadResString(435), ui::vbYesNo + ui::vbDefaultButton2 + ui::vbQuestion,
                           QStringLiteral("Farbpalette"))
                == ui::vbYes)
                entries::Save_MapFarb();
            ::frmFarb.unload();
        }
    });
    vb::ignoreErrors([this] {
        if (DigiSlider > 0)
            mainwindow::Set_Ini(QStringLiteral("DGS: ") + vb::Str(DigiSlider));
    });
}

bool frmMDI::queryUnloadChildren(int unloadMode)
{
    // Every child window may refuse before any of them is unloaded. A
    // child's unloading may take others with it (the map window takes the
    // table window), so each one is looked at again before it is touched.
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* window : mdiArea->subWindowList())
        windows.append(window);
    for (const QPointer<QMdiSubWindow>& window : std::as_const(windows)) {
        if (!window)
            continue;
        if (auto* events = dynamic_cast<ui::FormEvents*>(window->widget())) {
            int cancel = 0;
            events->Form_QueryUnload(cancel, unloadMode);
            if (cancel != 0)
                return false;
        }
    }
    for (const QPointer<QMdiSubWindow>& window : std::as_const(windows)) {
        if (!window)
            continue;
        if (auto* events = dynamic_cast<ui::FormEvents*>(window->widget())) {
            int cancel = 0;
            events->Form_Unload(cancel);
            if (cancel != 0)
                return false;
        }
        delete window.data();
    }
    return true;
}

void frmMDI::MDIForm_Unload(int& Cancel)
{
    (void)Cancel;
    vb::Steps step(133);
    // The tool windows, in the original's order, as far as they exist.
    if (!step([] { ::frmBildZoom.unload(); }))
        return;
    if (!step([] { ::frmInfo.unload(); }))
        return;
    if (!step([] { ::frmMapStart.unload(); }))
        return;
    if (!step([] { ::frmFarb.unload(); }))
        return;
    if (!step([] { ::frmDrawBreite.unload(); }))
        return;
    if (!step([] { ::frmPRN.unload(); }))
        return;
    if (!step([] { ::frmVerbr.unload(); }))
        return;
    if (!step([] { vb::App::setHelpFile(help::mainHelpFile()); }))
        return;
    // The help window goes with the program, as the original closed its viewer.
    vb::ignoreErrors([] { help::closeHelpWindow(); });
    // From here on every failure is ignored. The engine's lock files
    // ("*.ldb") do not exist with SQLite, and nothing else is deleted.
    vb::ignoreErrors([] { hHatchBrush.reset(); });
    ui::endProgram();
}

}  // namespace forms
