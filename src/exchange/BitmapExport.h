// The bitmap export: the map image with its visible entries composed into
// the export picture (frmBMP.pic) and saved as a 24-bit BMP.
//  - mode 1, the user's export: size dialog, notice window, file dialog;
//  - mode 2, the print preview's page: the whole map at the screen's width,
//    Temp.bmp in the program folder;
//  - mode 3, one printed page: the page's part of the map at the printable
//    page's size, Druck.bmp in the program folder (Export_PageBitmap).
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

namespace exchange {

// Composes and saves by mode. On failure mode becomes -1 (out of memory, a
// picture the surface cannot have, the third unexpected error of a run);
// otherwise it keeps its value, also when the user cancelled.
void Export_Bitmap(int& mode);

// One printed page for the picture print path: the map part from map pixel
// (mapX, mapY) of mapWidth × mapHeight map pixels, at zoom map pixels per
// page pixel (zoomY down; 0 takes zoom), into a page picture of width ×
// height pixels, recorded at dotsPerMetre. The grid squares' edge labels
// go on the sides labelSides names (as Draw_Raster_Beschriftung takes
// them), from the page's map area starting at picture pixel (areaLeft,
// areaTop): a part of a page places them as the whole page does.
// Returns 3, or -1 when the page could not be made. The
// picture comes back in memory (a page at a printer's resolution is far
// too large to be read back through an image reader's limits); the work
// file Druck.bmp in the program folder holds it too.
struct PagePicture {
    int width = 0, height = 0;
    double mapX = 0, mapY = 0, mapWidth = 0, mapHeight = 0;
    double zoom = 1, zoomY = 0;
    int dotsPerMetre = 0;
    int labelSides = 3;
    double areaLeft = 0, areaTop = 0;
};
int Export_PageBitmap(const PagePicture& page, QImage& picture);

// The font factor the last preview page was composed with: a preview drawn
// after the factor changed composes its page again.
inline double previewFontFactor = 0;

// The screen width in pixels the preview page is composed at; 0 takes the
// screen's (tests set it).
inline int nExportScreenWidth = 0;
int exportScreenWidth();

// The file name the user's export proposes for a map image path.
QString proposedPictureName(const QString& mapPath);

// "Karte+Einträge als &Bild exportieren".
void mnuSavePic_Click();

}  // namespace exchange
