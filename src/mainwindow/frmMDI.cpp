#include "mainwindow/frmMDI.h"

namespace forms {

frmMDI::frmMDI()
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Velkor"));
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea);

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
    resize(1024, 768);

    mnuTableSave = makeAction("mnuTableSave", QStringLiteral("&Sichern"), true);
    mnuSpaltDelete = makeAction("mnuSpaltDelete", QStringLiteral("Ent&fernen"), false);
}

QAction* frmMDI::makeAction(const char* name, const QString& caption, bool enabled)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    return action;
}

}  // namespace forms
