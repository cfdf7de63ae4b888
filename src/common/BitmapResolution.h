// What both programs read from a bitmap map's header when they open it: the
// pixel size and the scan resolution, the "Keine Bitmap!" hint for a ".bmp"
// that is none, and the warning for a map scanned at different resolutions
// across and down (distances measured on it would be distorted).
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace bitmapres {

struct MapHeader {
    bool isBitmap = false;  // the file opened and starts with "BM"
    std::optional<qint32> width;  // each only when the file reaches it
    std::optional<qint32> height;  // a top-down bitmap's height as its magnitude
    std::optional<qint32> xPelsPerMeter;
    std::optional<qint32> yPelsPerMeter;
};

// Reads the header; a file that opens but does not start with "BM" gets the
// "Keine Bitmap!" hint. Never throws; the file is only read.
MapHeader readMapHeader(const QString& path);

// Copies what the header gave into the program's variables; a field the
// file is too short for leaves its variable as it was. Returns whether the
// header gave the pixel size.
bool takeMapHeader(const MapHeader& header, qint32& width, qint32& height, qint32& xPelsPerMeter,
                   qint32& yPelsPerMeter);

// Dots per inch as the warning shows them: pixels per metre × 2.54065 / 100
// (the programs' own factor), rounded half to even; overflow is error 6.
std::int16_t dpiOf(qint32 pelsPerMeter);

// Shows the distortion warning when the two resolutions differ after
// rounding to dots per inch (a value that cannot be converted counts as 0).
// The test runs only for a horizontal resolution of 10 or more. Returns
// whether the warning was shown.
bool warnIfDistorted(const QString& path, qint32 xPelsPerMeter, qint32 yPelsPerMeter);

}  // namespace bitmapres
