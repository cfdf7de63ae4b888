// Printing the map: the print run over a range of pages (Karte_Drucken), its
// progress notice and printed coordinate grid, and the entry pass that draws
// every entry of a page onto the printer (EntryPrint.h).
#pragma once

#include <QRectF>
#include <QSizeF>

namespace printing {

// Prints the open map page by page for a range the user picks in the print
// dialog. Direct path: the page's part of the map image, then the entries.
// The picture path (frmMDI.DruckVelkor) waits for the bitmap export's
// mode 3 (map part and stretch): until then its page is refused with error
// 482 and the run takes its error path.
void Karte_Drucken();
// Prints the map window's visible section on one sheet, fitted and centred
// (orientation by the section's shape). The print factor and margins stay
// fitted until the stored settings are read again; the map's size does not
// change. Printing into a PDF (no printer installed) asks for the file;
// cancelling there prints nothing. Failures go to the caller.
void Bildausschnitt_Drucken();
// The progress window's notice that page `page` is being prepared.
void Show_DruckInfo(short page);
// The coordinate grid on the current printer page (none while Map.Grid is
// not 18, 20 or 22).
void Print_Gitter_Drucker();

// The zoom level whose image a page's part is cut from, and the source
// rectangle in that image's pixels. `pxPerMm` is level-0 image pixels per map
// millimetre (the scan's own resolution, not the screen's); `level0` and
// `levelSize` the sizes of the level-0 image and of the chosen level's.
struct ImageSection {
    int level = 0;
    QRectF source;
};
int imageLevel(float printFactor);
ImageSection imageSection(float printFactor, double pxPerMmX, double pxPerMmY, QSizeF level0, QSizeF levelSize,
                          QRectF pageMm);

}  // namespace printing
