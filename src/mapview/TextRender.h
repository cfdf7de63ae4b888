// The full redraw's step for text and symbol rows (reduced Typ 0 to 3 and 7,
// line and area labels of Typ 4 and 40, the grid-square header): decodes the
// font code, sets font, size and colours of the map surface, measures the
// text, leaves out texts outside the window, hands rotated texts to
// Draw_TextEintrag and draws the box, frame and lines of all others. A font
// that is not installed is drawn in Arial, and the user is asked about it
// after the redraw.
#pragma once

#include "platform/gdi/SurfaceTypes.h"

#include <QSizeF>
#include <QString>

namespace gdi {
class Surface;
}

namespace mapview {

// A text's font code (`Schrift`) as the font-code decoder reads it.
struct TextFont {
    QString face;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool transparent = false;  // "-T"
    int charset = 0;  // "-C"
    bool rotated = false;  // the code holds "<", angle 0 included
    int angle = 0;
};

// The values of one text row, as the redraw's row loop decoded them.
struct TextRow {
    QString id;
    QString bookmark;
    TextFont font;  // the decoded `Schrift`
    QString text;  // strEintrag
    int groesse = 0;  // Größe
    int typ = 0;  // the row's Typ, marks included
    int rowTyp = 0;  // nRowTyp: the reduced Typ
    int xline = 0;  // the row's Xline (nRowXline)
    int yline = 0;
    int hg = 0;  // palette index of the background
    int boxX = 0;  // window position of the text's top-left corner
    int boxY = 0;
    gdi::VbColor rgbVG = 0;
    gdi::VbColor rgbHG = 0;
    gdi::VbColor rgbRA = 0;
    bool rahmen = false;
    int drawBreite = 1;  // Map.DrawBreite
};

// The zoom of the map window: map = window × bzf + sx (likewise y).
struct MapZoom {
    float bzf = 1.0f;
    int sx = 0;
    int sy = 0;
};

// Where the redraw goes on after a text row.
enum class TextStep {
    NextRow,  // rejected, or drawn rotated (which made its own region)
    RegionStep,  // drawn with its box: the region and marking steps follow
};

// Draws one text row on the map surface (the redraw's dispatch calls it for
// text rows once the font code is decoded). Sets nBoxX, nBoxY, nBoxBreite,
// nBoxHoehe, nLineCount, bFontMissing, nRegionShape, strEintrag and
// bSchriftTransparent. Failures other than a missing font (a size the
// surface refuses) go to the caller's row recovery.
TextStep Draw_TextRow(gdi::Surface& map, const TextRow& row, const MapZoom& zoom);

// Map.SchriftTransparent as the last drawn text left it.
inline bool bSchriftTransparent = false;

// The font size of a text at the zoom: Größe / bzf points, 12 for a Größe of
// 3 or less.
float textFontSize(int groesse, float bzf);

// The width and height, in map pixels, of a text as the redraw draws it at
// zoom 1: in the face its font code decodes to (Arial when that is not
// installed), with its styles and character set, at size Größe, unturned.
// A code the decoder refuses (error 6) passes to the caller.
QSizeF textExtentAtZoom1(const QString& text, const QString& schrift, int groesse);

// The missing-font question of a row, as asked after the redraw; the answer
// goes to nMsgAnswer. Cancel stops the question for the rest of the redraw
// (strMsg "No").
void queueMissingFontQuestion(const TextRow& row, const QString& face);

}  // namespace mapview
