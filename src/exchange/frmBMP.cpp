#include "exchange/frmBMP.h"

#include <QPainter>

namespace exchange {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pic"));
}

void PictureBox::setPictureSize(QSize size)
{
    image_ = QImage(size, QImage::Format_RGB888);
    image_.fill(back_);
    setFixedSize(size);
    update();
}

void PictureBox::setBackColor(QColor colour)
{
    back_ = colour;
    if (!image_.isNull())
        image_.fill(back_);
    update();
}

void PictureBox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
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
