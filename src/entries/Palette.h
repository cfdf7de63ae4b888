// The entry palette: entries keep palette indexes in VG, HG and the last two
// digits of RA; every drawing turns an index into a colour through
// `arrPalette`. The palette file "MAP-Farb" in the program folder keeps the
// user's colours from one run to the next.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace entries {

// The palette array: indexes 0 to 16, 0..15 the palette, 16 always black and
// never written by the palette code. Any other index is error 9, which the
// redraw turns into its deletion question for the row.
class PaletteArray {
public:
    static constexpr int Size = 17;

    std::int32_t& operator()(int index);
    std::int32_t operator()(int index) const;

    // All entries black, as the main window allocates it at start-up.
    void clear() { values_.fill(0); }

private:
    std::array<std::int32_t, Size> values_{};
};

// The palette in memory; black until the first map is opened.
inline PaletteArray arrPalette;

// True while a palette colour was changed and not saved since; the main
// window's shutdown question reads it.
inline bool bPaletteEdit = false;

// The palette file's name in the program folder.
inline constexpr const char* kPaletteFileName = "MAP-Farb";

// The 16 palette colours of a palette file's text, or nothing when it holds
// fewer than 16 whole numbers, a number outside 0 ... &HFFFFFF (no colour)
// or a word that is not a whole number. Blanks, commas and line ends end a
// number; values after the sixteenth are ignored.
std::optional<std::array<std::int32_t, 16>> parsePaletteFile(const QString& text);

// The 16 lines of a palette file: each value with a blank in front of a
// non-negative number and a blank after it (the line ends are the writer's).
std::array<QString, 16> paletteFileLines(const PaletteArray& palette);

// Puts the 16 standard colours into the palette (index by index).
void setStandardPalette();

// Reads the palette file of the program folder into entries 0..15; the
// standard colours when it is missing or unreadable, and a file that is
// there but unusable is named in a message. Clears bPaletteEdit.
// Map opening calls it.
void Read_MapFarb();

// Writes entries 0..15 to the palette file, clears bPaletteEdit and sets
// the colour window (loading it) to its width without palette editing. The file
// is written under a temporary name and renamed over the old one, so a
// failed save keeps the old file whole; the failure is shown to the user and
// bPaletteEdit stays set. Returns whether the palette was saved.
bool Save_MapFarb();

}  // namespace entries
