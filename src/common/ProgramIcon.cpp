/*
 * Paints a butterfly in code and sets it as the application's window icon. The parts are drawn
 * back to front on an RGB image, which is then reduced to a fixed palette of sixteen colours.
 * install needs a running QApplication, because it makes a QPixmap.
 */
#include "common/ProgramIcon.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPainter>
#include <QPixmap>

namespace programicon {

// Frame 1 has the wings spread; any other number gives the folded ones.
QImage butterfly(int frame)
{
    // The sixteen colours of the original's pictures.
    const QList<QRgb> palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    // QPainter cannot draw on an indexed image, so the palette format comes only at the end.
    QImage image(77, 77, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    // Smoothed edges would bring in mixed colours that the palette lacks.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPen outline(Qt::black, 2);
    auto wing = [&](const QRectF& box, const QColor& fill) {
        p.setPen(outline);
        p.setBrush(fill);
        p.drawEllipse(box);
    };
    const QColor yellow(255, 255, 0), orange(128, 128, 0), red(255, 0, 0);
    if (frame == 1) {
        // Wings spread.
        wing(QRectF(5, 12, 32, 27), yellow);
        wing(QRectF(40, 12, 32, 27), yellow);
        wing(QRectF(12, 37, 25, 24), orange);
        wing(QRectF(40, 37, 25, 24), orange);
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawEllipse(QRectF(14, 20, 8, 8));
        p.drawEllipse(QRectF(55, 20, 8, 8));
    } else {
        // Wings folded up over the body.
        wing(QRectF(29, 6, 12, 36), yellow);
        wing(QRectF(36, 8, 12, 34), yellow);
        wing(QRectF(31, 36, 9, 22), orange);
        wing(QRectF(37, 36, 9, 22), orange);
    }
    // Body, head and antennae.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(35, 20, 7, 42));
    p.drawEllipse(QRectF(34, 13, 9, 9));
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(36, 14), QPointF(28, 3));
    p.drawLine(QPointF(41, 14), QPointF(49, 3));
    // The brush is still black from the body, so the antenna tips come out filled.
    p.drawRect(QRectF(27, 2, 2, 2));
    p.drawRect(QRectF(48, 2, 2, 2));
    p.end();
    // Each colour drawn is itself a palette entry, so the reduction changes none of them.
    return image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither | Qt::AvoidDither);
}

void install()
{
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(butterfly(1))));
}

}  // namespace programicon
