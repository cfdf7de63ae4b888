#include "mainwindow/frmMDI.h"

#include "common/ToolbarPlace.h"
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
    return toolbarplace::align(this, Toolbar1);
}

void frmMDI::setToolbarAlign(int align)
{
    // Moves the toolbar when the window already holds it.
    if (toolbarplace::place(this, Toolbar1, align))
        Toolbar1->show();
}

void frmMDI::mnuInfo_Click()
{
    ::frmAbout->show();
}

}  // namespace forms
