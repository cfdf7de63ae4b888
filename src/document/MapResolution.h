// The map image's size and scan resolution from a Windows bitmap header.
#pragma once

#include <QString>

namespace doc {

// Reads a bitmap's header: sets nMapWidth and nMapHeight, Map.XPelsPerMeter,
// Map.YPelsPerMeter and Map.Resolve, and warns when the two directions were
// scanned at different resolutions. A file that does not start with "BM"
// gets the "Keine Bitmap!" hint. Returns whether the header gave the pixel
// size; when it did not, the caller takes the size from the loaded picture.
// Never throws; the file is not changed.
bool Check_BitmapAufloesung(const QString& strPath);

}  // namespace doc
