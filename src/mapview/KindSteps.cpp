// The grid-square steps of the full redraw: the grid's header row and the
// label of each square. The squares themselves are outlined by the figure
// step (FigureStep.cpp).
#include "mapview/KindSteps.h"

#include "entries/Palette.h"
#include "gridsquares/GridLabels.h"
#include "gridsquares/RasterMenus.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/RedrawQuestions.h"
#include "mapview/RedrawRow.h"
#include "mapview/RedrawState.h"
#include "platform/gdi/Surface.h"

#include <QLabel>
#include <QPalette>

#include <cmath>

namespace mapview {

namespace {

int R(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// How the squares' labels are laid out in one redraw. All squares of a grid
// have one size, so labels of one length share one measurement.
struct GridLabelLayout {
    int lastLength = 0;  // length of the label measured last
    int width = 0;  // its size in window pixels
    int height = 0;
    int xOffset = 0;  // its corner inside the square
    int yOffset = 0;
    int vg = 0;  // palette indexes of the label and its background
    int hg = 0;
    int measured = 0;  // measurements in this redraw
    bool faultAsked = false;  // a label without "-" has its question
};
GridLabelLayout layout;

// Fits the label into the square on the window's current font, which it
// lowers a point at a time until the label is narrower than the square or
// the size drops below 2 points, and centres it.
void measureLabel(gdi::Surface& s, const QString& label)
{
    ++layout.measured;
    int w = R(s.TextWidth(label));
    double size = s.FontSize();
    while (w >= nBoxBreite) {
        size -= 1;
        if (size <= 0)
            break;  // no font is smaller
        s.setFontSize(size);
        if (nBoxBreite <= 1 || size < 2)
            break;  // the width stays the one measured before
        w = R(s.TextWidth(label));
    }
    layout.width = w;
    layout.height = R(s.TextHeight(label));
    layout.lastLength = int(label.size());
    layout.xOffset = R(nBoxBreite / 2.0 - w / 2.0);
    layout.yOffset = R(nBoxHoehe / 2.0 - layout.height / 2.0);
}

void setLabelColours(QLabel* label, gdi::VbColor fore, gdi::VbColor back)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, gdi::toQColor(fore));
    p.setColor(QPalette::Window, gdi::toQColor(back));
    label->setPalette(p);
    label->setAutoFillBackground(true);
}

}  // namespace

void Begin_GridLabels()
{
    layout = GridLabelLayout{};
}

int gridLabelMeasurements()
{
    return layout.measured;
}

KindFlow drawGridHeader(RedrawRow& row)
{
    forms::Map& m = *::Map;
    gdi::Surface& s = m.surface();
    m.Planqadr = static_cast<short>(row.Ymap());
    if (m.Planqadr < 0)
        return KindFlow::NextRow;  // the squares after it are hidden
    layout.vg = row.VG();
    layout.hg = row.HG();
    gridsquares::nGridTextColor = entries::arrPalette(layout.vg);
    for (;;) {
        s.setDrawMode(gdi::DrawMode::CopyPen);
        if (m.Planqadr != 0 && ::frmMDI->mnuRasterErstellen->Enabled())
            gridsquares::Set_RasterMenus();
        if (m.Planqadr != 0)
            break;
        m.Planqadr = 1;  // squares without labels
    }
    if (m.Planqadr == 1)
        return KindFlow::NextRow;
    if (m.Planqadr == 2 || m.Planqadr == 3)
        gridsquares::Begin_Raster_Beschriftung(row.Schrift(), row.Groesse());
    s.setDrawMode(gdi::DrawMode::CopyPen);
    setLabelColours(m.lblPLQ, entries::arrPalette(layout.vg), entries::arrPalette(layout.hg));
    // The first square measures its label anew.
    layout.lastLength = 1;
    layout.xOffset = 0;
    // Left of the window, the text step only sets the surface's font to the
    // row's, which the squares' labels are printed in; the row itself shows
    // nothing and gets no hit region.
    nBoxX = -1000;
    drawTextEntry(row);
    return KindFlow::NextRow;
}

void labelGridCell(RedrawRow& row)
{
    forms::Map& m = *::Map;
    const int state = m.Planqadr;
    if (state < 2)
        return;
    gdi::Surface& s = m.surface();
    const QString& label = strEintrag;
    if (int(label.size()) != layout.lastLength || layout.xOffset < 1)
        measureLabel(s, label);
    if (state == 2 || state == 3) {
        // Collected with the square's corner before clipping.
        if (!gridsquares::Add_Raster_Beschriftung(label, nCellX, nCellY, row.Xline()) && !layout.faultAsked) {
            layout.faultAsked = true;
            redrawQuestions().add(RedrawQuestion{row.bookmark(), 0, [] {
                                                     gridsquares::Show_RasterLabelFault();
                                                     return QuestionOutcome{};
                                                 }});
        }
        return;
    }
    if (state != 4)
        return;
    if (layout.width > nBoxBreite)
        measureLabel(s, label);
    if (layout.height > nBoxHoehe)
        return;  // the label does not fit: the square stays unlabelled
    // The box is the square clipped to the window: a square cut by the edge
    // has its label centred in its visible part.
    const int x = nBoxX + layout.xOffset;
    if (x < 0 || x > R(s.ScaleWidth()))
        return;
    const int y = nBoxY + layout.yOffset;
    if (y < 0 || y > R(s.ScaleHeight()))
        return;
    if (layout.hg != 15)
        s.Line(x, y, x + layout.width, y + layout.height, entries::arrPalette(layout.hg), gdi::LineBox::BF);
    s.setForeColor(entries::arrPalette(layout.vg));
    s.setFontTransparent(true);
    s.setCurrentX(x);
    s.setCurrentY(y);
    s.Print(label);
}

}  // namespace mapview
