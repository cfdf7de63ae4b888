// The scale bar (Typ 11) in the full redraw: a box of five segments,
// alternately black and yellow, with end ticks and the real length as its
// label, lying horizontally or, with HG 1, turned a quarter about its first
// corner. Its colours are fixed; VG, HG and RA do not colour it.
#include "mapview/ScaleBar.h"

#include "document/EntryDatabase.h"
#include "mapview/KindSteps.h"
#include "mapview/Map.h"
#include "mapview/RedrawRow.h"
#include "mapview/RedrawState.h"
#include "mapview/TextEintrag.h"
#include "platform/gdi/Surface.h"

#include <cmath>

namespace mapview {

namespace {

constexpr gdi::VbColor kBlue = gdi::vbRGB(0, 0, 255);
constexpr gdi::VbColor kYellow = gdi::vbRGB(255, 255, 0);
constexpr gdi::VbColor kBlack = gdi::vbRGB(0, 0, 0);

int R(float v)
{
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

bool scaleLabelLeftOfBar(int labelX, int labelHeight, int mapWidth, int sx, float bzf)
{
    const float mapRight = (static_cast<float>(mapWidth) - static_cast<float>(sx)) / bzf;
    return static_cast<float>(labelX + labelHeight) > mapRight;
}

double scaleLabelPoints(const gdi::Surface& s, double pixelsPerMapPixel, double fontFactor)
{
    // Points in pixels on the map window (a 96-dpi screen without one) and
    // on the surface.
    const double windowPerPoint = ::Map.loaded() ? ::Map->surface().ScaleY(1, gdi::ScaleMode::Points,
                                                                            gdi::ScaleMode::Pixels)
                                                 : 96.0 / 72.0;
    const double surfacePerPoint = s.ScaleY(1, gdi::ScaleMode::Points, gdi::ScaleMode::Pixels);
    if (!(surfacePerPoint > 0) || !(pixelsPerMapPixel > 0))
        return 10;
    return 10 * windowPerPoint * pixelsPerMapPixel / surfacePerPoint * fontFactor;
}

void drawScaleBarBody(gdi::Surface& s, float x0, float y0, float x2, float y2, float length, bool vertical,
                      int width)
{
    s.setDrawWidth(width);
    s.setFillStyle(gdi::FillStyle::Solid);
    s.setDrawStyle(gdi::DrawStyle::Solid);
    s.setForeColor(kBlue);
    s.setFillColor(kYellow);
    s.Line(x0, y0, x2, y2, {}, gdi::LineBox::B);
    s.setFillColor(kBlack);
    const float segment = length / 5.0f;
    for (int i = 0; i <= 4; i += 2) {
        const float a = static_cast<float>(i) * segment, b = static_cast<float>(i + 1) * segment;
        if (vertical)
            s.Line(x0, y0 + a, x2, y0 + b, {}, gdi::LineBox::B);
        else
            s.Line(x0 + a, y0, x0 + b, y2, {}, gdi::LineBox::B);
    }
}

void drawScaleBarEndMarks(gdi::Surface& s, float x0, float y0, float x2, float y2, bool vertical, float unit)
{
    if (vertical) {
        s.Line(x0 - 10 * unit, y0, x0 + 20 * unit, y0);
        s.Line(x0 - 10 * unit, y2, x0 + 20 * unit, y2);
    } else {
        s.Line(x0, y0 - 10 * unit, x0, y0 + 20 * unit);
        s.Line(x2, y0 - 10 * unit, x2, y0 + 20 * unit);
    }
}

void drawTurnedScaleLabel(gdi::Surface& s, const QString& label, const QString& id, const QString& bookmark,
                          gdi::VbColor colour)
{
    TextEintragRow row;
    row.typ = 11;
    row.id = id;
    row.bookmark = bookmark;
    row.rgbVG = colour;
    row.drawBreite = 1;
    int angle = 90;
    Draw_TextEintrag(s, label, angle, 1, 1, row);
}

KindFlow drawScaleBar(RedrawRow& row)
{
    forms::Map& m = *::Map;
    gdi::Surface& s = m.surface();
    const float x0 = static_cast<float>(nBoxX), y0 = static_cast<float>(nBoxY);
    const float dx = std::fabs((static_cast<float>(nRowXline) - static_cast<float>(m.SX)) / m.Bzf - x0);
    const float dy = std::fabs((static_cast<float>(row.Yline()) - static_cast<float>(m.SY)) / m.Bzf - y0);
    const bool vertical = row.HG() == 1;
    const float x2 = vertical ? x0 + dy : x0 + dx;
    const float y2 = vertical ? y0 + dx : y0 + dy;

    s.setDrawMode(gdi::DrawMode::CopyPen);
    drawScaleBarBody(s, x0, y0, x2, y2, dx, vertical);

    s.setDrawMode(gdi::DrawMode::NotXorPen);
    drawScaleBarEndMarks(s, x0, y0, x2, y2, vertical, 1);

    s.setFontName(QStringLiteral("Arial"));
    s.setFontSize(scaleLabelPoints(s, 1.0 / double(m.Bzf)));
    if (s.FontSize() < 5)
        s.setFontSize(5);
    strEintrag = row.Schrift() + u' ' + row.Eintrag().trimmed();
    const float labelWidth = static_cast<float>(s.TextWidth(strEintrag));
    s.setFontTransparent(true);

    if (!vertical) {
        // A fixed distance below the bar's lower edge at every zoom, as
        // printing and the bitmap export place it.
        s.setCurrentX(x0 + dx / 2.0f - labelWidth / 2.0f);
        s.setCurrentY(y2 + 10.0f);
        s.Print(strEintrag);
        nBoxBreite = R(dx);
        nBoxHoehe = R(dy + 25.0f);
    } else {
        const int labelHeight = R(static_cast<float>(s.TextHeight(strEintrag)));
        int labelX = R(x2 + 10.0f);
        const int mapWidth = doc::nMapWidth > 0 ? doc::nMapWidth : m.MapClip[0].Width();
        if (scaleLabelLeftOfBar(labelX, labelHeight, mapWidth, m.SX, m.Bzf))
            labelX = nBoxX - 15;
        s.setCurrentX(labelX);
        s.setCurrentY(y0 + dx / 2.0f + labelWidth / 2.0f);
        // The label turned by 90 degrees moves the entry box; the hit box
        // starts at the bar's first corner all the same.
        const int barX = nBoxX, barY = nBoxY;
        nBoxHoehe = labelHeight;
        drawTurnedScaleLabel(s, strEintrag, row.ID(), row.bookmark(), kBlue);
        nBoxX = barX;
        nBoxY = barY;
        nBoxBreite = R(dy + 25.0f);
        nBoxHoehe = R(dx);
    }
    nBoxY -= 10;  // the ticks above the bar belong to its box
    s.setFillStyle(gdi::FillStyle::Transparent);
    nRowTyp = 11;
    return KindFlow::Region;
}

}  // namespace mapview
