/*
 * Looks a colour number 1..16 up in a fixed table, less one for the zero-based index; others pass.
 */
#include "exchange/VelkorColor.h"

#include <array>

namespace exchange {

std::int16_t velkorColor(std::int16_t colour)
{
    static constexpr std::array<std::int16_t, 16> kIndex = {0, 1, 9, 3, 4, 5, 2, 10, 8, 12, 6, 13, 7, 11, 14, 15};
    if (colour >= 1 && colour <= 16)
        return kIndex[std::size_t(colour - 1)];
    return colour;
}

}  // namespace exchange
