// The bitmap window: a window with one picture box. The new-map dialog shows
// a picture being made in it; the bitmap export draws on its picture box
// without showing it. The box's drawing surface is the draw target
// "frmBMP.pic" (also "Bild" and figure target 2).
#pragma once

#include "exchange/ExportValues.h"
#include "platform/ui/Forms.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace gdi {
class Surface;
}

namespace exchange {

// The picture box: it shows its persistent image, white where nothing is drawn.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // Sizes the box and its image; the image is cleared to the back colour.
    void setPictureSize(QSize size);
    void setBackColor(QColor colour);
    // The image the box holds (what saving the picture writes).
    QImage Image() const;
    // The drawing surface (registered as "frmBMP.pic").
    gdi::Surface& surface() { return *surface_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<gdi::Surface> surface_;
};

}  // namespace exchange

namespace forms {

class frmBMP : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmBMP();

    exchange::PictureBox* pic = nullptr;
    // Map pixels per picture pixel and the picture's origin in map pixels,
    // as the renderers of the export picture read them.
    float& XStrtch = exchange::XStrtch;
    float& YStrtch = exchange::YStrtch;
    float& StartX = exchange::StartX;
    float& StartY = exchange::StartY;

    // Makes the picture box this size and fits the window's inner area to it.
    void setPictureSize(QSize size);
};

}  // namespace forms

inline ui::FormRef<forms::frmBMP> frmBMP;
