// A turned text on the printer page: its box (or callout), its reference
// line to the foot point and the text in a turned font, all laid out in
// printer pixels. The entry pass hands over every text or symbol whose
// angle is not 0; the scale bar's label comes with the angle 90.
#pragma once

#include "platform/gdi/SurfaceTypes.h"

#include <QString>

namespace gdi {
class Surface;
}

namespace printing {

// What the caller knows of the entry. Positions in page millimetres.
struct RotTextEntry {
    QString text;  // lines separated by CR LF
    double x = 0, y = 0;  // the text's origin; the text turns about it
    double footX = 0, footY = 0;  // the second point (Xline, Yline on paper)
    int* penWidth = nullptr;  // the entry's pen in printer pixels; a frame raises it to 2
    gdi::VbColor vg = 0, hg = 0xFFFFFF, ra = 0;
    bool rahmen = false;
    int drawBreite = 1;  // the frame and line width 1..8
    bool transparent = false;
    // The row: Xline (0: no foot point), ID (a stored corner digit), Typ
    // (the line's form), HG (palette index), and what the map window's
    // corner needs when no digit is stored (Schrift, Größe, Xmap, Ymap,
    // Yline).
    int xline = 0, yline = 0, xmap = 0, ymap = 0;
    QString id;
    int typ = 0;
    int hgIndex = 15;
    QString schrift;
    int groesse = 0;
};

// The corner (1 to 4) the reference line leaves the box from: a digit
// stored in the ID, else the corner the map window takes at 100 %.
int rotTextCorner(const RotTextEntry& e);

// Draws the entry turned by `angle` degrees (counter-clockwise) on s, whose
// font (face, fitted size, styles) and pen the caller has set; the scale
// mode is millimetres on entry and pixels on return when the entry has a
// foot point. A box wholly off the page (foot point included) draws
// nothing. A failing step is reported (OK goes on, Cancel ends the entry).
void RotText_Print(gdi::Surface& s, int angle, RotTextEntry& e);

}  // namespace printing
