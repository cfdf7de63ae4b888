/*
 * Finds room for a small tool window beside a set of vertices. Get_FensterPos gathers the measures
 * of the running windows and the active vertices; toolWindowPlace does the arithmetic on those
 * values alone and touches no window.
 */
#include "entries/WindowPlace.h"

#include "entries/LinesAreas.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/Toolbar.h"

#include <algorithm>
#include <cmath>

namespace entries {

namespace {

constexpr int kToolWidth = 1200;
constexpr int kToolHeight = 2000;
constexpr int kMargin = 200;

}  // namespace

QPoint toolWindowPlace(std::span<const QPoint> vertices, const MainWindowTwips& main)
{
    // The box starts inverted at the main window's size, so that no vertex
    // leaves it at (width, height) − (0, 0).
    int xMin = main.outerWidth, yMin = main.outerHeight, xMax = 0, yMax = 0;
    for (const QPoint& p : vertices) {
        xMax = std::max(xMax, p.x());
        xMin = std::min(xMin, p.x());
        yMax = std::max(yMax, p.y());
        yMin = std::min(yMin, p.y());
    }
    const auto twips = [&](int pixels) { return int(std::lround(pixels * main.twipsPerPixel)); };
    xMax = twips(xMax) + kMargin;
    xMin = twips(xMin) - kMargin;
    yMax = twips(yMax) + kMargin;
    yMin = twips(yMin) - kMargin;
    // With an outer width of 12000 and 15 twips a pixel, a rightmost vertex at 400 gives xMax
    // 6200; 7400 fits, so x is 6200. At 750, xMax is 11450 and 12650 does not fit; a leftmost
    // vertex at 300 then gives 4300 - 1200 = 3100.
    const int x = main.outerWidth > xMax + kToolWidth ? xMax : std::max(0, xMin - kToolWidth);
    const int y = main.innerHeight > yMax + kToolHeight ? yMax : std::max(0, yMin - kToolHeight);
    return {x, y + main.toolbarHeight};
}

void Get_FensterPos(short& x, short& y)
{
    forms::frmMDI& mdi = *::frmMDI;
    MainWindowTwips main;
    main.outerWidth = ui::formWidth(&mdi);
    main.outerHeight = ui::formHeight(&mdi);
    main.innerHeight = ui::innerHeightTwips(&mdi);
    main.toolbarHeight = int(std::lround(mdi.Toolbar1->height() * ui::twipsPerPixelY(&mdi)));
    // The vertices are map-window pixels, so the map's scale is preferred; it serves both axes.
    main.twipsPerPixel = ::Map.loaded() ? ui::twipsPerPixelX(::Map.get()) : ui::twipsPerPixelX(&mdi);
    std::span<const QPoint> vertices;
    // Element 0 is no vertex. The size test also keeps subspan(1) off an empty array.
    if (arrAktivPunkte.size() > 1)
        vertices = std::span<const QPoint>(arrAktivPunkte).subspan(1);
    const QPoint place = toolWindowPlace(vertices, main);
    // A place beyond 16 bits leaves that argument as it came.
    vb::ignoreErrors([&] { x = vb::CInt(place.x()); });
    vb::ignoreErrors([&] { y = vb::CInt(place.y()); });
}

}  // namespace entries
