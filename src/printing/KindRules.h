// What the renderers of the entry kinds on paper share: the two scale modes
// they switch between, rounding halves to even, and the palette.
#pragma once

#include "entries/Palette.h"
#include "platform/gdi/SurfaceTypes.h"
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

}  // namespace printing::kinds
