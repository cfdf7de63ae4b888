// A picture box: a drawing surface of its own shown as the control, with
// its mouse movement and clicks handed to the window that owns it.
#pragma once

#include "platform/gdi/Surface.h"

#include <QWidget>

#include <functional>

namespace common {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(QSize pixels, gdi::VbColor back, QWidget* parent);
    gdi::Surface& surface() { return surface_; }
    std::function<void(int x, int y)> mouseMoved;
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    gdi::Surface surface_;
};

}  // namespace common
