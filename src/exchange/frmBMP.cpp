/*
 * Gives the bitmap window a picture box with a lasting image: drawing goes into its surface,
 * registered as a draw target, and paintEvent copies that image to the screen. The box owns the
 * surface, and frmBMP sizes box and window together.
 */
#include "exchange/frmBMP.h"

#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/Surface.h"

#include <QPainter>

namespace exchange {

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent), surface_(std::make_unique<gdi::Surface>(QSize(1, 1)))
{
    setObjectName(QStringLiteral("pic"));
    surface_->setName(gdi::target::Picture);
    gdi::registerDrawTarget(gdi::target::Picture, surface_.get());
}

// Defined here, where gdi::Surface is a complete type; the header just declares it, and unique_ptr
// could not delete it there.
PictureBox::~PictureBox() = default;

void PictureBox::setPictureSize(QSize size)
{
    surface_->resize(size);
    surface_->setPicture(QImage());
    surface_->Cls();
    setFixedSize(size);
    update();
}

void PictureBox::setBackColor(QColor colour)
{
    surface_->setBackColor(gdi::vbRGB(colour.red(), colour.green(), colour.blue()));
    surface_->Cls();
    update();
}

QImage PictureBox::Image() const
{
    return surface_->Image();
}

void PictureBox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.drawImage(0, 0, surface_->Image());
}

}  // namespace exchange

namespace forms {

frmBMP::frmBMP()
{
    setObjectName(QStringLiteral("frmBMP"));
    setWindowFlag(Qt::Window, true);
    pic = new exchange::PictureBox(this);
    pic->move(0, 0);
}

void frmBMP::setPictureSize(QSize size)
{
    pic->setPictureSize(size);
    resize(size);
}

}  // namespace forms
