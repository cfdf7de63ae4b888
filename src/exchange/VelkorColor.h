// Colour numbers of the sibling program "Kolvani" in this program's palette.
#pragma once

#include <cstdint>

namespace exchange {

// The palette index of the sibling program's colour number 1..16; any other
// number comes back unchanged.
std::int16_t velkorColor(std::int16_t colour);

}  // namespace exchange
