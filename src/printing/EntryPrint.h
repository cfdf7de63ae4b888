// The entry pass of the direct print path: every row of MapData onto the
// current printer page in record order, by its kind, then the margins blanked
// and the coordinate grid. Texts and symbols print upright here, turned ones
// through RotText_Print; lines and areas, figures, grid squares, pictures and
// the scale bar wait for their printing work and print nothing until then.
#pragma once

#include <functional>

class QString;

namespace printing {

// Draws the entries of the page. False when the user stopped the print in
// one of its questions: the document is discarded and message 11 shown.
bool Eintraege_Drucken();

// Which grid-square labels a page gets along its edges (0 none, 1 the
// columns, 2 the rows, 3 both): the top row of pages the columns, the left
// column the rows, the first page both; a map on one page none.
int gridLabelSides(int pages, double minX, double minY, int page);

// Forgets the fitted text sizes of the last run (each row is fitted once).
void resetFittedSizes();

// The page set-up's font factor as the texts print it (0.2 to 3, as the
// bitmap export keeps it; 1 below that).
double printedFontFactor();

// The printed text size: the printer's font size is changed until the text's
// share of the printed map width is closest to its share of the map's pixel
// width on a 96-dpi screen (Schrift_Anpassen).
void Schrift_Anpassen(const QString& text, int groesse, int rowKey = -1);
// The search measures through gdi::Surface::MeasureTextWidthQuick; off, it
// measures the plain way (tests compare the two runs' pages).
void setQuickSizeSearch(bool on);

// The size search over a device: its font size as it reads back, a size
// request, and the printed share at the current size. Starts at `start`;
// passes are bounded (a device that caps sizes would never meet the share).
struct FontFitDevice {
    std::function<float()> size;
    std::function<void(float)> setSize;
    std::function<float()> share;
};
void fitFontSize(const FontFitDevice& device, float start, float screenShare);

}  // namespace printing
