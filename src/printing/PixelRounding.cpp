/*
 * Rounds a box's corner down to whole output units and snaps its left and top edges to edges
 * remembered from earlier calls. Those edges sit in one record that carries over between calls, so
 * the result depends on the order in which boxes arrive. A grid has to start with a cleared
 * record, or its first box may snap to the one before.
 */
#include "printing/PixelRounding.h"

#include "platform/runtime/SharedState.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace printing {

namespace {

PixelRecord record;

const bool pixelRoundingRegistered = vb::registerSharedState([] { record = PixelRecord{}; });

std::optional<std::int16_t> fits16(double v)
{
    if (!(v >= -32768 && v <= 32767))
        return std::nullopt;
    return std::int16_t(v);
}

}  // namespace

void clearPixelRecord()
{
    std::int16_t zero = 0;
    Pixel_Runden(0, 0, 0, 0, zero, zero, zero, zero);
}

PixelRecord pixelRecord()
{
    return record;
}

bool Pixel_Runden(float x, float y, std::int16_t w, std::int16_t h, std::int16_t& x1, std::int16_t& x2,
                  std::int16_t& y1, std::int16_t& y2)
{
    if (w == 0)
        record = PixelRecord{};
    const auto left = fits16(std::floor(double(x)));
    if (!left)
        return false;
    x1 = *left;
    const auto top = fits16(std::floor(double(y)));
    if (!top)
        return false;
    y1 = *top;
    const auto right = fits16(double(x1) + w);
    if (!right)
        return false;
    x2 = *right;
    const auto bottom = fits16(double(y1) + h);
    if (!bottom)
        return false;
    y2 = *bottom;
    // The right edge is already fixed here, so snapping widens or narrows the box: with prevX 20,
    // x 21.6 and w 10 give 20 to 31.
    if (record.prevX > 0) {
        const auto dx = fits16(double(x1) - record.prevX);
        if (!dx)
            return false;
        if (const int d = std::abs(*dx); d >= 1 && d <= 3)
            x1 = record.prevX;
        const auto dy = fits16(double(y1) - record.prevY);
        if (!dy)
            return false;
        if (const int d = std::abs(*dy); d >= 1 && d <= 3)
            y1 = record.prevY;
        else
            record.prevY = y2;
    }
    record.prevX = x2;
    return true;
}

}  // namespace printing
