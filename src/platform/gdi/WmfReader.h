// A small Windows metafile (WMF) player: the records that painted base maps
// and picture entries use (pens, brushes, fonts, lines, polylines, polygons,
// rectangles, ellipses, text, stretched bitmaps), drawn onto an image.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

namespace gdi {

struct WmfInfo {
    bool placeable = false;  // has the 22-byte placeable header
    QRect bounds;            // placeable: the header's bounds; else the frame
    int unitsPerInch = 0;    // placeable only
    QSize pixelSize;         // the size of the played picture
};

// The size rule, fixed so that entries stored in map pixels stay in place:
// a placeable metafile is its bounds at 96 dpi; a plain one is its frame,
// the window extent it sets (or, without one, the box of what it draws), one
// logical unit to a pixel. Throws VbError 481 for a damaged or truncated file.
WmfInfo readWmfInfo(const QByteArray& file);

// Plays the metafile onto a new ARGB32 premultiplied image of
// readWmfInfo().pixelSize filled with `background` (transparent for picture
// entries, white for maps). Throws VbError 481 for a damaged or truncated
// file, 7 when the picture does not fit into memory.
QImage renderWmf(const QByteArray& file, QColor background = Qt::transparent);

}  // namespace gdi
