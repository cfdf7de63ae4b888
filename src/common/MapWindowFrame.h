// What both programs' map windows do alike as widgets: their place in the
// main window's area and their drawing surface, which is painted to the
// screen as it stands and follows the window's size.
#pragma once

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QRect;
class QWidget;

namespace gdi {
class Surface;
}

namespace mapview {

// Adds `map` to `area` as a child window. The user's resize arrives once,
// when the border is let go: a rebuild during a live drag would clear the
// fit switch and miss the final size. `activated` runs whenever the window
// becomes the area's active child.
QMdiSubWindow* addMapWindow(QMdiArea* area, QWidget* map, const std::function<void()>& activated);

// Paints `rect` of the surface onto the window. A paint switches persistent
// drawing on again; the picture and the drawing over it come from the
// surface's stored image, not from a redraw.
void paintMapSurface(QWidget* window, gdi::Surface& surface, const QRect& rect);

// The surface takes the window's size (at least one pixel each way).
void fitMapSurface(QWidget* window, gdi::Surface& surface);

} // namespace mapview
