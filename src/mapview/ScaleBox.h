// The scale-bar box Map.pic: a picture box on the map surface with its own
// drawing surface (the scale window paints the bar into it), a tag (the
// resize state: "ML", "MR", "MO", "MU"; the scale window's "H", "V") and a
// pointer number. Its surface follows its size. The map opening also shows
// its notice panel in it, with a palette background that then takes the place
// of the drawing.
#pragma once

#include "platform/gdi/Surface.h"
#include "platform/ui/Tagged.h"

#include <QWidget>

namespace mapview {

class ScaleBox : public ui::Tagged<QWidget> {
    Q_OBJECT
public:
    explicit ScaleBox(QWidget* parent);
    gdi::Surface& surface() { return surface_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    gdi::Surface surface_;
};

}  // namespace mapview
