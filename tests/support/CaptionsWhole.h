// Whether a window's captions show whole in this system's font: every label
// and button it shows is as wide as its text (a label that wraps its lines
// as high as they need) and lies inside the control that holds it.
#pragma once

#include "platform/ui/FormGeometry.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace testenv {

// The controls whose caption is cut, each with what is wrong.
inline QStringList cutCaptions(QWidget* window)
{
    QStringList cut;
    const auto name = [](const QWidget* w) {
        const auto* label = qobject_cast<const QLabel*>(w);
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        return w->objectName() + QStringLiteral(" \"") + (label ? label->text() : button ? button->text() : QString())
            + QStringLiteral("\"");
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        auto* label = qobject_cast<QLabel*>(w);
        auto* button = qobject_cast<QAbstractButton*>(w);
        if ((!label && !button) || (label && label->text().isEmpty()) || (button && button->text().isEmpty()))
            continue;
        if (label && label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                cut << name(w) + QStringLiteral(": lines need %1 px of %2").arg(label->heightForWidth(label->width()))
                                     .arg(label->height());
        } else if (ui::captionWidth(w) > w->width()) {
            cut << name(w) + QStringLiteral(": text needs %1 px of %2").arg(ui::captionWidth(w)).arg(w->width());
        }
        if (w->parentWidget() && !w->parentWidget()->rect().contains(w->geometry()))
            cut << name(w) + QStringLiteral(": outside its parent");
    }
    return cut;
}

}  // namespace testenv
