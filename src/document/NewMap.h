// New blank maps: the paper sizes offered, the picture size in pixels at
// the screen's resolution, and the white bitmap written for it.
#pragma once

#include <QSize>
#include <QString>

namespace doc {

// A DIN paper size in whole millimetres.
struct PaperSize {
    int shortSide = 0;
    int longSide = 0;
};

// DIN A3 to A6 (n = 3 to 6); other n give 0 x 0.
PaperSize dinPaper(int n);

// The whole millimetres of a typed size: the number at the start of the
// text (a decimal comma ends it), the nearest whole number, halves to even;
// 0 for a text without a number.
int typedMillimetres(const QString& text);

// The picture size of a paper size at a resolution: millimetres / 25.4 x dots
// per inch, halves to even (DIN A4 upright at 96 dpi is 794 x 1123).
QSize newMapPixels(int widthMM, int heightMM, double dpiX, double dpiY);
// The same at the screen's resolution.
QSize newMapPixels(int widthMM, int heightMM);

// Largest side of a new map in pixels: entry positions are 16-bit numbers.
inline constexpr int kMaxNewMapPixels = 32767;

// The entry database beside a map image (base name + ".MDB" in any letter
// case) when it exists, else "".
QString existingEntryDatabase(const QString& mapPath);

// Asks before a new blank map replaces an existing file; says so when an
// entry database of that base name exists. True when the file is free or
// the user agrees.
bool Ask_ReplaceMap(const QString& mapPath);

// Why a new blank map may not be saved as path (the file dialog then asks
// again): a file the open map works in, or an entry database, whose entries
// a picture written over it would destroy. Empty when it may.
QString newMapRefusal(const QString& path);

// Writes a white 24-bit bitmap of the size with the screen's resolution in
// its header (3780 pixels per metre at 96 dpi). The file is replaced only
// once the new one is complete. Raises VbError when it cannot be written.
void Save_BlankMap(const QString& path, QSize pixels);

}  // namespace doc
