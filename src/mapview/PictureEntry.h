// Picture entries (Typ 5) in the full redraw: the picture file of Eintrag,
// painted at the entry's place and stretched to the zoom, with its frame. A
// picture that cannot be loaded shows a placeholder box of 32 × 32 map
// pixels instead, which is also its hit region and marked box; the user is
// asked about it once per entry while the map is open, after the redraw.
#pragma once

#include <QString>

namespace gdi {
class Surface;
}

namespace mapview {

// The size of a missing picture's placeholder, in map pixels.
inline constexpr int kPicturePlaceholder = 32;

// The file a picture entry's path names. A relative path ("Beispiele/
// Teich.bmp") is taken from the map's folder, else from the program folder,
// so that it still resolves when either moves. Paths of maps made on Windows
// ("C:\Karten\bild.bmp") and paths whose folder has moved are looked for by
// their file name in the map's folder, in any letter case. Returns the path
// unchanged when nothing is found.
QString resolvePicturePath(const QString& path, const QString& mapPath);

// The placeholder of a missing picture: a white box with a red outline and
// diagonals, visibly a picture that is not there. `pixel` is one device
// pixel in the surface's scale (the box's right and bottom edges lie inside).
void drawPicturePlaceholder(gdi::Surface& s, double x, double y, double w, double h, double pixel);

// Forgets which missing pictures were asked about (a map was opened or
// closed).
void forgetPictureQuestions();

}  // namespace mapview
