#include "mainwindow/frmMDI.h"

#include "common/frmAbout.h"
#include "document/RecentMaps.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"

#include <QEvent>

namespace forms {

frmMDI::frmMDI()
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Velkor"));
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea);
    // The background reports the mouse for its help topic.
    mdiArea->viewport()->setMouseTracking(true);
    mdiArea->viewport()->installEventFilter(this);

    Toolbar1 = new QToolBar(QStringLiteral("Toolbar1"), this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    addToolBar(Qt::TopToolBarArea, Toolbar1);

    InfoBar = new ui::PanelStatusBar(4, this);
    InfoBar->setObjectName(QStringLiteral("InfoBar"));
    setStatusBar(InfoBar);
    InfoBar->setPanelText(1, QStringLiteral("Laden Sie bitte eine Karte"));
    InfoBar->setPanelText(2, QStringLiteral("F1 - Hilfe"));
    // The fourth panel shows the map datum; hidden until a map shows it.
    InfoBar->setPanelText(4, QStringLiteral("Kartendatum"));
    InfoBar->setPanelVisible(4, false);
    for (int i = 1; i <= 4; ++i)
        InfoBar->panel(i)->setToolTip(InfoBar->panelText(i));

    buildMenuBar();
    connectZoomMenu();
    connectMapMenu();
    connectLoadCommands();
    resize(1024, 768);
}

bool frmMDI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mdiArea->viewport() && event->type() == QEvent::MouseMove)
        MDIForm_MouseMove();
    else if (menuHelpKey(watched, event))
        return true;
    return ui::Form<QMainWindow>::eventFilter(watched, event);
}

void frmMDI::MDIForm_MouseMove()
{
    HelpContextID = 1;
}

int frmMDI::toolbarAlign() const
{
    switch (toolBarArea(Toolbar1)) {
    case Qt::BottomToolBarArea:
        return 2;
    case Qt::LeftToolBarArea:
        return 3;
    case Qt::RightToolBarArea:
        return 4;
    default:
        return 1;
    }
}

void frmMDI::setToolbarAlign(int align)
{
    static constexpr Qt::ToolBarArea areas[] = {Qt::TopToolBarArea, Qt::BottomToolBarArea,
                                                Qt::LeftToolBarArea, Qt::RightToolBarArea};
    if (align < 1 || align > 4)
        return;
    // Moves the toolbar when the window already holds it.
    addToolBar(areas[align - 1], Toolbar1);
    Toolbar1->show();
}

void frmMDI::mnuInfo_Click()
{
    ::frmAbout->show();
}

}  // namespace forms
