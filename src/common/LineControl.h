// A line control of a map window (Line1, Line2): a straight line between
// two end points in window pixels with a colour, a drawing mode and a
// visibility, painted over the window's screen image. The click mark and the
// rubber band of line drawing are made of two of them; moving one repaints
// only the window, never the persistent drawing under it.
#pragma once

#include <QColor>
#include <QLineF>
#include <QString>

class QPainter;
class QWidget;

namespace mapview {

class LineControl {
public:
    LineControl(QWidget* window, QString name) : window_(window), name_(std::move(name)) {}

    const QString& objectName() const { return name_; }

    // End points in window pixels, single precision; shown at the nearest pixel.
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    void setPoints(float x1, float y1, float x2, float y2);

    QColor BorderColor = Qt::black;
    void setBorderColor(const QColor& colour);
    // 13 copy pen, 10 not-xor pen, 6 invert.
    int DrawMode = 13;

    bool isVisible() const { return visible_; }
    bool isHidden() const { return !visible_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // Paints the line when it is shown (called by the window's paint event).
    void paint(QPainter& painter) const;

private:
    void repaint();
    QWidget* window_;
    QString name_;
    bool visible_ = false;
};

}  // namespace mapview
