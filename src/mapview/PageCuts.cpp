/*
 * Both passes turn a border's map pixel into a window pixel through the view's offset and zoom,
 * draw the line, then print its two labels by moving the surface's current position.
 */
#include "mapview/PageCuts.h"

#include "platform/gdi/Surface.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"

namespace mapview {

namespace {

void printAt(gdi::Surface& s, int x, int y, const QString& text)
{
    s.setCurrentX(x);
    s.setCurrentY(y);
    s.Print(text);
}

}  // namespace

void Draw_PageCuts(gdi::Surface& surface, const PageCutView& view, const std::vector<int>& bordersX,
                   const std::vector<int>& bordersY)
{
    const double width = surface.ScaleWidth();
    const double height = surface.ScaleHeight();
    for (size_t k = 0; k < bordersX.size(); ++k) {
        const int border = bordersX[k];
        if (!(view.sx < border && border < view.viewRight))
            continue;
        // Counted over the whole list, so borders skipped as out of view still advance the page
        // number.
        const int i = static_cast<int>(k) + 1;
        // With sx 100 and zoom 2, border 500 lands at x 200.
        const int x = vb::CInt((double(border) - view.sx) / double(view.zoom));
        surface.Line(x, 1, x, height - view.scrollBarX);
        printAt(surface, x - 35, 1, vb::Str(i));
        printAt(surface, x + 10, 1, vb::Str(i + 1));
    }
    for (size_t k = 0; k < bordersY.size(); ++k) {
        const int border = bordersY[k];
        if (!(view.sy < border && border < view.viewBottom))
            continue;
        const int i = static_cast<int>(k) + 1;
        const int y = vb::CInt((double(border) - view.sy) / double(view.zoom));
        surface.Line(1, y, width - view.scrollBarY, y);
        // Character 65 is A, so the first border (i = 1) gets A above and B below.
        printAt(surface, 1, y - 30, vb::Chr(64 + i));
        printAt(surface, 1, y + 10, vb::Chr(65 + i));
    }
}

}  // namespace mapview
