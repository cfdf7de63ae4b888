// A map window with a picture in its level 0, as the map loader will leave
// it, and probes of what the window shows.
#pragma once

#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/ui/FormGeometry.h"

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>

namespace mapfixture {

// The colour of map pixel (x, y) in a picture of `block`-pixel squares.
inline QRgb blockColour(int x, int y, int block)
{
    const int bx = x / block;
    const int by = y / block;
    return qRgb((bx * 37 + 11) % 256, (by * 59 + 23) % 256, ((bx + by) * 83 + 5) % 256);
}

// A map of coloured squares; no square is the light grey of the background.
inline QImage blockMap(int width, int height, int block)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb c = blockColour(x, y, block);
            line[3 * x] = uchar(qRed(c));
            line[3 * x + 1] = uchar(qGreen(c));
            line[3 * x + 2] = uchar(qBlue(c));
        }
    }
    return image;
}

// Shows the main window at `mainSize` and puts `picture` into the map
// window's level 0; the view is not rebuilt yet.
inline forms::Map& openMap(const QImage& picture, QSize mainSize = QSize(1400, 1150))
{
    frmMDI->resize(mainSize);
    frmMDI->show();
    QApplication::processEvents();
    forms::Map& map = *Map;
    map.MapClip[0].setPicture(picture);
    frmMDI->mnuZoom->setEnabled(true);
    return map;
}

// What the window shows at window pixel (x, y).
inline QRgb shownAt(forms::Map& map, int x, int y)
{
    return map.surface().screenImage().pixel(x, y) | 0xff000000u;
}

// The window pixel that shows the centre of the square holding map pixel (x, y).
inline QPoint windowPointOf(forms::Map& map, double mapX, double mapY)
{
    return QPoint(int((mapX - map.SX) / map.Bzf), int((mapY - map.SY) / map.Bzf));
}

inline QMdiSubWindow* frameOf(forms::Map& map)
{
    return qobject_cast<QMdiSubWindow*>(map.parentWidget());
}

}  // namespace mapfixture
