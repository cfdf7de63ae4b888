// The 16 standard colours of the original's runtime (QBColor): the default
// entry palette and the fixed colours of windows and drawing in both programs.
#pragma once

#include <array>
#include <cstdint>

namespace common {

// Colour values in the window system's form: red + 256 × green + 65536 × blue.
inline constexpr std::array<std::int32_t, 16> kStandardColours = {
    0x000000,  // 0 black
    0x800000,  // 1 blue
    0x008000,  // 2 green
    0x808000,  // 3 cyan
    0x000080,  // 4 red
    0x800080,  // 5 magenta
    0x008080,  // 6 brown (dark yellow)
    0xC0C0C0,  // 7 light grey
    0x808080,  // 8 grey
    0xFF0000,  // 9 light blue
    0x00FF00,  // 10 light green
    0xFFFF00,  // 11 light cyan
    0x0000FF,  // 12 light red
    0xFF00FF,  // 13 light magenta
    0x00FFFF,  // 14 yellow
    0xFFFFFF,  // 15 white
};

// Standard colour n (0..15); any other n is error 5, as QBColor had it.
std::int32_t standardColour(int n);

}  // namespace common
