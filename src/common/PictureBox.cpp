/*
 * Backs a fixed-size widget with its own drawing surface: the owner draws through surface(),
 * painting copies the stored image, and the mouse reaches the owner through two optional
 * callbacks.
 */
#include "common/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace common {

PictureBox::PictureBox(QSize pixels, gdi::VbColor back, QWidget* parent) : QWidget(parent), surface_(pixels)
{
    setFixedSize(pixels);
    // Without tracking, Qt reports movement only while a button is held.
    setMouseTracking(true);
    surface_.setScaleMode(gdi::ScaleMode::Twips);
    surface_.setBackColor(back);
    surface_.setAutoRedraw(true);
    surface_.Cls();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.drawImage(0, 0, surface_.screenImage());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    if (mouseMoved)
        mouseMoved(int(event->position().x()), int(event->position().y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the box does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked)
        clicked();
}

}  // namespace common
