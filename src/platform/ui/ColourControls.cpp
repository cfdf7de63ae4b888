/*
 * Paints a swatch from three stored colours, each setter scheduling a repaint, and colours a
 * button through its style sheet.
 */
#include "platform/ui/ColourControls.h"

#include <QPainter>

namespace ui {

void ColourSwatch::setBackColor(gdi::VbColor c)
{
    back_ = c;
    update();
}

void ColourSwatch::setFillColor(gdi::VbColor c)
{
    fill_ = c;
    update();
}

void ColourSwatch::setBorderColor(gdi::VbColor c)
{
    border_ = c;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter p(this);
    // drawRect with a thin pen reaches one pixel past the size: a 20 by 10 widget needs 19 by 9.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, gdi::toQColor(back_));
    // The fill colour as a hatch over the back colour, the border around.
    p.fillRect(r, QBrush(gdi::toQColor(fill_), Qt::DiagCrossPattern));
    p.setPen(gdi::toQColor(border_));
    p.drawRect(r);
}

void ColourButton::setBackColor(gdi::VbColor c)
{
    back_ = c;
    setStyleSheet(QStringLiteral("background-color: %1").arg(gdi::toQColor(c).name()));
}

}  // namespace ui
