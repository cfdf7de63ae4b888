#include "calibration/frmMDI.h"

namespace tiklon::forms {

frmMDI::frmMDI()
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Tiklon"));
    mdiArea = new QMdiArea(this);
    setCentralWidget(mdiArea);
    Toolbar1 = new QToolBar(QStringLiteral("Toolbar1"), this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    StatusBar1 = new ui::PanelStatusBar(3, this);
    setStatusBar(StatusBar1);
    resize(1024, 768);
}

}  // namespace tiklon::forms
