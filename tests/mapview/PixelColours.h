// The screen colours of the palette entries the redraw tests probe for.
#pragma once

#include "entries/Palette.h"
#include "platform/gdi/SurfaceTypes.h"

#include <QColor>

namespace pixelcolours {

inline const QRgb kWhite = qRgb(255, 255, 255);
inline const QRgb kBlack = qRgb(0, 0, 0);
inline const QRgb kRed = qRgb(255, 0, 0);
inline const QRgb kYellow = qRgb(255, 255, 0);
inline const QRgb kBlue = qRgb(0, 0, 255);
inline const QRgb kGreen = qRgb(0, 128, 0);

// Palette entries 0, 12, 14 and 15 set to black, red, yellow and white.
inline void setPalette()
{
    entries::arrPalette(0) = gdi::vbRGB(0, 0, 0);
    entries::arrPalette(12) = gdi::vbRGB(255, 0, 0);
    entries::arrPalette(14) = gdi::vbRGB(255, 255, 0);
    entries::arrPalette(15) = gdi::vbRGB(255, 255, 255);
}

}  // namespace pixelcolours
