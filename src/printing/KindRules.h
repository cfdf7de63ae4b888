// What the renderers of the entry kinds on paper share: the two scale modes
// they switch between, rounding halves to even, and the palette.
#pragma once

#include "entries/Palette.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfaceTypes.h"
#include "printing/PageValues.h"
#include "platform/runtime/Numbers.h"

#include <cstdint>

namespace printing::kinds {

inline constexpr auto MM = gdi::ScaleMode::Millimetres;
inline constexpr auto PX = gdi::ScaleMode::Pixels;

inline int nearest(double v)
{
    return vb::nearestInt(v);
}

inline std::int32_t pal(int i)
{
    return entries::arrPalette(i);
}

// A pen n map pixels wide on the page, at least one printer pixel.
inline int mapPixelsWide(const gdi::Surface& s, double n)
{
    const double dots = n * dPrintMmPerPixX * s.ScaleX(1, MM, PX);
    return dots < 1 ? 1 : nearest(dots);
}

}  // namespace printing::kinds
