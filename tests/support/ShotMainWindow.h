// The main window of a picture for docs/ as the program shows it with a map
// open: its icon, the captions, the map menus and the normal toolbar. The test fixtures
// that put a map into the window directly skip these steps of the opening.
#pragma once

#include "common/ProgramIcon.h"
#include "document/MapDocument.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mainwindow/frmMapStart.h"
#include "mapview/Map.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

namespace shots {

// The program's icon in the captions (its start sets it).
inline void useProgramIcon()
{
    programicon::install();
}

inline void showAsWithAnOpenMap()
{
    useProgramIcon();
    ::Map->setWindowTitle(QStringLiteral("Map: ") + doc::strMapPath.toUpper());
    ::frmMDI->setWindowTitle(QStringLiteral("VELKOR - 100%"));
    mainwindow::Set_MapMenus(true);
    mainwindow::Set_Toolbar(true, 0);
    QApplication::processEvents();
}

}  // namespace shots
