// Get_FensterPos: a place for a small tool window beside the vertices of
// the active line or area. It only computes; the caller moves the window.
#pragma once

#include <QPoint>

#include <span>

namespace entries {

// What the place depends on, in twips: the main window's outer width and
// height, its inner height and its toolbar's height; and the twips of one
// map-window pixel.
struct MainWindowTwips {
    int outerWidth = 0;
    int outerHeight = 0;
    int innerHeight = 0;
    int toolbarHeight = 0;
    double twipsPerPixel = 15;
};

// The left and top edge, in twips, for a tool window of 1200 × 2000 twips
// that keeps 200 twips away from the box around the vertices (map-window
// pixels): right of them when the main window is wide enough, else left (not
// below 0); below them when it is high enough, else above (not below 0);
// then lowered by the toolbar's height.
QPoint toolWindowPlace(std::span<const QPoint> vertices, const MainWindowTwips& main);

// The place beside the active line's or area's window vertices in the
// running main window; x and y get the left and top edge in twips.
void Get_FensterPos(short& x, short& y);

}  // namespace entries
