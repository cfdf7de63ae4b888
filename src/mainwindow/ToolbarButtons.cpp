/*
 * Finds the main toolbar's buttons by key or position and reads or writes the text in the action's
 * "Tag" property; a failed lookup yields nullptr, which both tag functions accept, so calls can be
 * nested unchecked.
 */
#include "mainwindow/ToolbarButtons.h"

#include "mainwindow/frmMDI.h"

#include <QAction>

namespace mainwindow {

// The toolbar control keeps each button's key and tag on its action.
QAction* toolbarButton(const QString& key)
{
    ui::ToolbarButton* button = ::frmMDI->Toolbar1->find(key);
    return button ? button->action() : nullptr;
}

QAction* toolbarButtonAt(int position)
{
    ui::Toolbar& bar = *::frmMDI->Toolbar1;
    return position >= 1 && position <= bar.count() ? bar.Buttons(position).action() : nullptr;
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
    // A toolbar with fewer than 18 buttons counts as magnifier off.
    if (!at18 || !at18->isVisible())
        return false;
    return buttonTag(toolbarButton(QStringLiteral("Lupe"))) == QLatin1String("ein");
}

}  // namespace mainwindow
