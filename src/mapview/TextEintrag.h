// Rotated text and symbol entries (`Draw_TextEintrag`): a rotated font, a
// rotated box around the text with its background and frame, the box as a
// hit region of the map window, the text line by line along the rotated
// baseline, and a dotted diagonal outline for marked entries. The full
// redraw calls it for texts whose font code holds an angle; the bitmap
// export calls it on its export picture ("Pic"), which gets no regions.
#pragma once

#include "platform/gdi/SurfaceTypes.h"
#include "platform/runtime/VbError.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>

namespace gdi {
class Surface;
}

namespace mapview {

// The last outline drawn by Draw_TextEintrag: points 1 to nPunkte (index 0
// unused); the box, the mark outline of a marked entry (closed, 5 points),
// or a reference line's bubble or callout (up to 7 points).
inline std::array<QPoint, 8> arrPunkte{};
inline int nPunkte = 0;

// What Draw_TextEintrag reads of the row and the map window.
struct TextEintragRow {
    int typ = 0;  // the row's Typ, marks (+100, +200) included
    QString id;
    QString bookmark;
    int xline = 0;
    int hg = 0;  // palette index of the background (HG); 15 is white
    gdi::VbColor rgbVG = 0;  // text
    gdi::VbColor rgbHG = 0;  // background
    gdi::VbColor rgbRA = 0;  // frame
    bool rahmen = false;  // frame shown
    int drawBreite = 1;  // Map.DrawBreite, frame width 1..8
    bool schriftTransparent = false;  // Map.SchriftTransparent
};

// Draws a text rotated by `angle` degrees (counter-clockwise) about the
// target's current position, which becomes nBoxX, nBoxY. The caller has set
// the target's FontSize to the entry's size and nBoxHoehe to the text's
// height; face, bold, italic and underline come from `fontSource` (the map
// window's font; the target itself when null). footX 0 means no foot point.
// Sets nBoxX, nBoxY, nBoxBreite, arrPunkte, nPunkte; a marked entry (Typ 100
// and above) raises nMarkedCount and `angle` by 45. A failing step is
// reported after the redraw (one question per row) and the next step runs.
void Draw_TextEintrag(gdi::Surface& target, const QString& text, int& angle, int footX, int footY,
                      const TextEintragRow& row, const gdi::Surface* fontSource = nullptr);

// The lines of an entry's text: cut at each carriage return, the character
// after it (the line feed of the pair) skipped.
QStringList textLines(const QString& text);

// The corners 1 to 4 of the box of a text of width w and height h at
// (x, y), turned by the angle, as single-precision arithmetic and rounding
// halves to even place them.
std::array<QPoint, 4> rotatedTextBox(int x, int y, int w, int h, int angle);

// The corner of a rotated text's box nearest its foot, as the full redraw
// at the current view would choose it while no corner is stored: the box
// measured in the text's font as the redraw sets it (face from `schrift`,
// Arial when not installed; size Größe / Bzf), at the entry's window
// position; xline/yline the foot in map pixels.
int nearestCornerOfText(const QString& text, const QString& schrift, int groesse, int xmap, int ymap, int xline,
                        int yline);
// The same at a given zoom and scroll offset: printing takes the map's
// corner at 100 % (zoom 1, no offset), whatever the window shows.
int nearestCornerOfTextAt(const QString& text, const QString& schrift, int groesse, int xmap, int ymap, int xline,
                          int yline, float bzf, int sx, int sy);

// The message of a failed step of Draw_TextEintrag, and its title.
QString textEintragErrorText(const vb::VbError& error);
QString textEintragErrorTitle();

// The error a drawing call raises when GDI refused a polygon or outline.
inline constexpr int kOutlineFailed = 5000;

}  // namespace mapview
