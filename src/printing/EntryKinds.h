// The entry kinds the entry pass hands to renderers of their own: lines and
// areas (Poly_Print), figures and grid squares (Fig_Print), pictures and the
// scale bar. All draw on the printer page that is being printed.
#pragma once

#include <QString>

#include <functional>

namespace vb {
class VbError;
}

namespace printing {

// What the entry pass has worked out for the current row of rsMapData.
// Positions are millimetres from the printer's origin.
struct PrintedEntry {
    QString text;  // Eintrag
    float x = 0, y = 0;  // the row's corner on the page
    float w = 0, h = 0;  // its second point on the page
    int basisTyp = 0;  // Typ reduced modulo 100
    double kx = 1, ky = 1;  // printer pixels per screen pixel
    int* penWidth = nullptr;  // the entry's printer pen width, pixels
};

// Prints the line or area of the current row from its point table
// (sEintrag: the ID without trailing blanks and a leading "-"): fill,
// texture and outline of an area, the stroke and line ends of a line. Leaves
// the printer in millimetres and copy pen. Failures are its own (message
// "Programmfehler 4302"; Cancel ends this entry only).
void Poly_Print(QString& sEintrag);

// Prints the figure or grid square of the current row; the text argument is
// not read. Failures are its own ("Module4 - Fig_Print").
void Fig_Print(PrintedEntry& e, const QString& unused = QStringLiteral("Figur"));

// What the picture branch asks of the entry pass: the report of a failure
// (true: the user cancelled the print) and the reference line from a box
// (corner and size in page millimetres) to the row's second point.
struct PassHooks {
    std::function<bool(const vb::VbError&)> stopsAfter;
    std::function<void(float x, float y, double w, double h)> referenceLine;
};

// The picture entry of the current row with its frame; a picture that cannot
// be loaded is reported and printed as the map window's placeholder.
// Returns false when the user cancelled the print in the report.
bool Picture_Print(PrintedEntry& e, const PassHooks& hooks);

// The scale bar of the current row with its label.
void ScaleBar_Print(PrintedEntry& e);

}  // namespace printing
