/*
 * Supplies two closing pieces of the redraw: the dotted frame around a marked row, drawn from the
 * shared box that the row's drawing left, and the status text for the hidden and inactive counts.
 */
#include "mapview/RedrawEnd.h"

#include "mapview/RedrawState.h"
#include "platform/gdi/Surface.h"

namespace mapview {

void Draw_MarkFrame(gdi::Surface& surface, int markLevel)
{
    if (markLevel != 1 && markLevel != 2)
        return;
    ++nMarkedCount;
    const int w = surface.DrawWidth();
    int m = w + 5;
    surface.setDrawWidth(1);
    surface.setDrawStyle(gdi::DrawStyle::Dot);
    surface.setFillStyle(gdi::FillStyle::Transparent);
    surface.setDrawMode(gdi::DrawMode::Invert);
    // The shared box size stays enlarged afterwards, while nBoxX and nBoxY keep the unmarked
    // corner. With draw width 2, m is 7: a box at 100, 40 wide, is framed from 93 to 147.
    nBoxBreite += 2 * m;
    nBoxHoehe += 2 * m;
    surface.Line(nBoxX - m, nBoxY - m, nBoxX - m + nBoxBreite, nBoxY - m + nBoxHoehe, {}, gdi::LineBox::B);
    // The second frame lies 3 further out on each side, here from 90 to 150.
    if (markLevel == 2) {
        m += 3;
        nBoxBreite += 6;
        nBoxHoehe += 6;
        surface.Line(nBoxX - m, nBoxY - m, nBoxX - m + nBoxBreite, nBoxY - m + nBoxHoehe, {}, gdi::LineBox::B);
    }
    surface.setDrawMode(gdi::DrawMode::CopyPen);
    surface.setDrawWidth(w);
    surface.setDrawStyle(gdi::DrawStyle::Solid);
}

QString hiddenInactiveText(int hidden, int inactive)
{
    auto objects = [](int n) {
        return QString::number(n) + (n == 1 ? QStringLiteral(" Objekt") : QStringLiteral(" Objekte"));
    };
    QString text;
    if (hidden > 0)
        text = objects(hidden) + QStringLiteral(" unsichtbar");
    // Counts 1 and 3 give "1 Objekt unsichtbar  3 Objekte inaktiv"; two zeros give an empty text,
    // on which the redraw's end removes its last report.
    if (inactive > 0)
        text += QStringLiteral("  ") + objects(inactive) + QStringLiteral(" inaktiv");
    return text;
}

}  // namespace mapview
