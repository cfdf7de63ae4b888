#include "gridsquares/GridLabels.h"

#include "coordinates/GeoGrid.h"
#include "mapview/Map.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

#include <algorithm>
#include <cmath>

namespace gridsquares {

namespace {

// The column and row part of the label being added. A label without "-"
// keeps the column part of the one before.
QString strGridCol;
QString strGridRow;

const bool gridLabelsRegistered = vb::registerSharedState([] {
    arrGridTextX.clear();
    arrGridTextY.clear();
    nGridColCount = 0;
    nGridRowCount = 0;
    strGridLastCol.clear();
    strGridFontName.clear();
    nGridFontSize = 0;
    nGridTextColor = 0;
    nGridSquareSide = 0;
    strGridCol.clear();
    strGridRow.clear();
});

constexpr int kFirstHighestIndex = 10;
constexpr int kGrowth = 10;

int R(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// Grows the list, keeping its entries, when the new count reaches its
// highest index.
void makeRoom(std::vector<GridLabelEntry>& list, int count)
{
    if (int(list.size()) - 1 <= count)
        list.resize(size_t(count + kGrowth + 1));
}

// The report of a failure: its description, then whether to go on.
QString faultText(const vb::VbError& error)
{
    return error.description() + u'\r' + vb::LoadResString(1070);
}

double posOf(const std::vector<GridLabelEntry>& list, size_t i)
{
    return i < list.size() ? list[i].Pos : 0;
}

}  // namespace

void Begin_Raster_Beschriftung(const QString& fontName, int fontSize)
{
    arrGridTextX.assign(kFirstHighestIndex + 1, GridLabelEntry{});
    arrGridTextY.assign(kFirstHighestIndex + 1, GridLabelEntry{});
    nGridColCount = 0;
    nGridRowCount = 0;
    nGridSquareSide = 0;
    strGridFontName = fontName;
    nGridFontSize = fontSize;
}

bool Add_Raster_Beschriftung(const QString& label, double x, double y, int side)
{
    if (nGridSquareSide <= 0 && side > 0)
        nGridSquareSide = side;
    const int dash = label.indexOf(u'-');
    const bool whole = dash >= 0;
    if (whole) {
        strGridCol = label.left(dash);
        strGridRow = label.mid(dash + 1);
    } else {
        strGridRow = label;
    }

    bool known = false;
    for (int i = 1; i <= nGridColCount && i < int(arrGridTextX.size()); ++i) {
        if (vb::Trim(arrGridTextX[size_t(i)].Text) == strGridCol) {
            known = true;
            break;
        }
    }
    if (!known) {
        ++nGridColCount;
        makeRoom(arrGridTextX, nGridColCount);
        arrGridTextX[size_t(nGridColCount)] = {(strGridCol + QStringLiteral("   ")).left(3), x};
        strGridLastCol = strGridCol;
    }

    const QString row = vb::Trim(strGridRow);
    for (int i = 0; i <= nGridRowCount && i < int(arrGridTextY.size()); ++i) {
        if (vb::Trim(arrGridTextY[size_t(i)].Text) == row)
            return whole;
    }
    ++nGridRowCount;
    makeRoom(arrGridTextY, nGridRowCount);
    strGridRow = (QStringLiteral("   ") + strGridRow).right(3);
    arrGridTextY[size_t(nGridRowCount)] = {strGridRow, y};
    return whole;
}

void Draw_Raster_Beschriftung(gdi::Surface& target, float factor, int sides, QPointF areaOrigin)
{
    if (sides == 0)
        return;
    if (strGridFontName.isEmpty())
        strGridFontName = QStringLiteral("Arial");
    if (nGridFontSize < 2)
        nGridFontSize = 6;
    // A font the surface refuses (a size above its limit) is reported; OK
    // goes on in the font it has, Cancel ends the printing.
    vb::Steps step(0);
    step.withTitle(vb::LoadResString(1298)).withText(faultText);
    if (!step([&] { target.setFontName(strGridFontName); }))
        return;
    if (!step([&] { target.setFontSize(nGridFontSize); }))
        return;

    const int mode = ::Map.loaded() ? ::Map->Planqadr : 0;
    // The squares' side and one map pixel in the surface's units: the map
    // window at 100 % has both in its pixels, a page in millimetres and a
    // page's picture in printer pixels.
    const int sideMapPx = nGridSquareSide > 0 ? nGridSquareSide : ::Map.loaded() ? ::Map->PqBr : 0;
    const bool scaled = factor > 0;
    const double side = scaled ? sideMapPx / double(factor) : 0;
    const double mapPixel = scaled ? 1 / double(factor) : 1;
    // Pixel surfaces place the labels on whole pixels, as they always did.
    const bool pixels = target.scaleMode() == gdi::ScaleMode::Pixels;
    const auto snap = [pixels](double v) { return pixels ? double(R(v)) : v; };
    // The widest column part, the last one added, fits a square; the font
    // stops at 5 points even if it is still too wide.
    int size = nGridFontSize;
    while (target.TextWidth(strGridLastCol) > side && size > 5) {
        if (!step([&] { target.setFontSize(--size); }))
            return;
        if (step.failures() > 0)
            break;
    }
    const double hA = snap(target.TextHeight(QStringLiteral("A")));
    target.setForeColor(nGridTextColor);
    // Without a square's width there is nothing to place the labels by.
    if (sideMapPx < 1 || !scaled)
        return;
    // Along the map edge the squares' labels stand at the map area's edge on
    // every surface, as on paper; where the coordinate grid wrote a label of
    // its own there (inside the map on the map window and the export), the
    // square's label steps clear of it, below it or right of it, and only
    // that one (a whole strip's width had put every row number some 70 map
    // pixels in, over the entries there).
    const std::vector<QRectF>& gridLabels = coordinates::edgeLabelBoxes(target);
    const gdi::ScaleMode unit = target.scaleMode();
    const gdi::ScaleMode px = gdi::ScaleMode::Pixels;
    // The label's box (surface units) moved down or right until no grid
    // label lies under it; returns its new corner.
    const auto clearOfGridLabels = [&](QPointF at, double w, double h, bool down) {
        for (std::size_t pass = 0; pass <= gridLabels.size(); ++pass) {
            const QRectF box(target.ScaleX(at.x(), unit, px), target.ScaleY(at.y(), unit, px),
                             target.ScaleX(w, unit, px), target.ScaleY(h, unit, px));
            const auto hit = std::find_if(gridLabels.begin(), gridLabels.end(),
                                          [&](const QRectF& g) { return g.intersects(box); });
            if (hit == gridLabels.end())
                break;
            if (down)
                at.setY(snap(target.ScaleY(hit->bottom(), px, unit) + mapPixel));
            else
                at.setX(snap(target.ScaleX(hit->right(), px, unit) + mapPixel));
        }
        return at;
    };

    if (sides != 2) {
        double widest = 0;
        double dx = 0;
        for (size_t i = 1; i < arrGridTextX.size(); ++i) {
            const GridLabelEntry& entry = arrGridTextX[i];
            if (entry.Text.isEmpty()) {
                arrGridTextX.resize(i + 1);
                break;
            }
            const QString col = vb::Trim(entry.Text);
            // Each column takes the offset of the widest part met up to it.
            const double w = snap(target.TextWidth(col));
            if (w > widest) {
                dx = snap((side - w) / 2);
                widest = w;
            }
            target.setCurrentX(entry.Pos + dx);
            if (mode == 2) {
                const QPointF at = clearOfGridLabels(QPointF(entry.Pos + dx, areaOrigin.y() + mapPixel), w, hA, true);
                target.setCurrentY(at.y());
            } else if (mode == 3) {
                target.setCurrentY(posOf(arrGridTextY, 1) - (hA + mapPixel));
            }
            target.Print(col);
        }
    }
    if (sides == 1)
        return;

    // The row numbers end about two digit widths from the left edge, in a
    // font whose digits fit a square's height.
    const double w0 = snap(2 * target.TextWidth(QStringLiteral("0")));
    size = nGridFontSize;
    if (!step([&] { target.setFontSize(size); }))
        return;
    // The font stops below 2 points: lower sizes cannot be set, and the
    // loop would not end.
    while (target.TextHeight(QStringLiteral("0")) > side && size >= 2) {
        if (!step([&] { target.setFontSize(--size); }))
            return;
        if (step.failures() > 0)
            break;
    }
    const double h0 = snap(target.TextHeight(QStringLiteral("0")));
    const double dy = snap((side - h0) / 2);

    for (size_t i = 1; i < arrGridTextY.size(); ++i) {
        const GridLabelEntry& entry = arrGridTextY[i];
        if (entry.Text.isEmpty()) {
            arrGridTextY.resize(i + 1);
            return;
        }
        const double w = snap(target.TextWidth(entry.Text));
        if (mode == 2) {
            // The box of the number's digits, not of its leading blanks.
            const double digits = snap(target.TextWidth(vb::Trim(entry.Text)));
            const double x = areaOrigin.x() + std::max(0.0, w0 - w);
            const QPointF at = clearOfGridLabels(QPointF(x + (w - digits), entry.Pos + dy), digits, h0, false);
            target.setCurrentX(at.x() - (w - digits));
        } else if (mode == 3) {
            target.setCurrentX(posOf(arrGridTextX, 1) - (w + mapPixel));
        }
        target.setCurrentY(entry.Pos + dy);
        target.Print(entry.Text);
    }
}

void Show_RasterLabelFault()
{
    // The runtime's failure for a label without "-" (a part of negative
    // length), as the user met it before.
    vb::MsgBox(faultText(vb::makeError(vb::err::InvalidCall)), ui::vbOKCancel + ui::vbInformation,
               vb::LoadResString(1298));
}

}  // namespace gridsquares
