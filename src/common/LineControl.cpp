/*
 * Holds a line's state and draws it on request: the setters only store values and ask the window
 * for an update, and the line appears when the window's paint event calls paint.
 */
#include "common/LineControl.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace mapview {

void LineControl::setPoints(float x1, float y1, float x2, float y2)
{
    X1 = x1;
    Y1 = y1;
    X2 = x2;
    Y2 = y2;
    repaint();
}

void LineControl::setBorderColor(const QColor& colour)
{
    BorderColor = colour;
    repaint();
}

void LineControl::setVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    repaint();
}

void LineControl::repaint()
{
    // A control without a window just keeps its new state.
    if (window_)
        window_->update();
}

void LineControl::paint(QPainter& painter) const
{
    if (!visible_)
        return;
    painter.save();
    switch (DrawMode) {
    case 10:
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        break;
    case 6:
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    default:
        break;
    }
    // Mode 6 xors with white, which inverts each colour channel beneath, so BorderColor plays no
    // part there.
    painter.setPen(QPen(DrawMode == 6 ? QColor(Qt::white) : BorderColor, 1));
    const auto px = [](float v) { return double(std::lround(v)); };
    painter.drawLine(QLineF(px(X1), px(Y1), px(X2), px(Y2)));
    painter.restore();
}

}  // namespace mapview
