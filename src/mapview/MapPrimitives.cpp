// The map window's small drawing procedures and the programmatic scrolling.
#include "mapview/Map.h"

#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace forms {

void Map::MapKreis(int x, int y)
{
    surface().Circle(x, y, 5, surface().ForeColor());
}

void Map::MapLine(int x1, int y1, int x2, int y2)
{
    surface().Line(x1, y1, x2, y2, surface().ForeColor());
}

void Map::sMapLine(float x, float y)
{
    gdi::Surface& s = surface();
    try {
        s.LineFromCurrent(x, y, s.ForeColor());
    } catch (const vb::VbError& e) {
        const QString text = e.description() + QStringLiteral("\nPixel: ") + vb::Str(x) + vb::Str(y) +
                             QStringLiteral("Farbe: ") + vb::Str(static_cast<long long>(s.ForeColor()));
        vb::MsgBox(text, ui::vbExclamation, QStringLiteral("Fehler: Linie zeichnen"));
    }
}

namespace {

// The scroll value that puts `point` (pixels of the zoomed map) at
// `extent` / `divisor` into the shown part; nothing without a scroll unit.
std::optional<int> scrollValueFor(int point, int extent, int divisor, float unit, float Bzf)
{
    // Halves round to the even neighbour (the default rounding mode).
    double v = std::nearbyint((point - double(extent) / divisor) / unit);
    if (Bzf < 1)
        v = std::nearbyint(v * Bzf);
    if (!std::isfinite(v))
        return std::nullopt;
    return int(std::clamp(v, 0.0, 100.0));
}

}  // namespace

void Map::ScrollMap(int nX, int nY)
{
    // Setting a value runs the bar's change handler, which scrolls.
    vb::ignoreErrors([&] {
        if (HScroller->isHidden())
            return;
        if (const std::optional<int> v = scrollValueFor(nX, MapClip[kn].ClipWidth, 5, Xunit, Bzf))
            HScroller->setValue(*v);
    });
    vb::ignoreErrors([&] {
        if (VScroller->isHidden())
            return;
        if (const std::optional<int> v = scrollValueFor(nY, MapClip[kn].ClipHeight, 2, Yunit, Bzf))
            VScroller->setValue(*v);
    });
}

}  // namespace forms
