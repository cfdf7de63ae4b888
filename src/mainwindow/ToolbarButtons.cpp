#include "mainwindow/ToolbarButtons.h"

#include "mainwindow/frmMDI.h"

#include <QAction>
#include <QToolBar>

namespace mainwindow {

QAction* toolbarButton(const QString& key)
{
    for (QAction* button : ::frmMDI->Toolbar1->actions()) {
        if (button->objectName() == key)
            return button;
    }
    return nullptr;
}

QAction* toolbarButtonAt(int position)
{
    const QList<QAction*> buttons = ::frmMDI->Toolbar1->actions();
    return position >= 1 && position <= buttons.size() ? buttons[position - 1] : nullptr;
}

QString buttonTag(const QAction* button)
{
    return button ? button->property("Tag").toString() : QString();
}

void setButtonTag(QAction* button, const QString& tag)
{
    if (button)
        button->setProperty("Tag", tag);
}

bool magnifierOn()
{
    const QAction* at18 = toolbarButtonAt(18);
    if (!at18 || !at18->isVisible())
        return false;
    return buttonTag(toolbarButton(QStringLiteral("Lupe"))) == QLatin1String("ein");
}

}  // namespace mainwindow
