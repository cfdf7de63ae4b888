// Changing the zoom of the map window, and the zoom marks of the main
// window's menu.
#pragma once

namespace mapview {

// Sets the zoom factor (map pixels per window pixel: 0.5 is 200 %, 4 is
// 25 %): fits the map window into the main window, writes the percentage
// into the main window's caption, prepares the level picture and rebuilds
// the view. The same factor again only tidies the controls and the marks.
void Set_Zoom(float fFaktor);

// Marks the zoom item of a percentage and enables the display-quality
// items (disabled at 100 %).
void Set_ZoomMenus(int nProzent);

// Clears the marks of the nine zoom items.
void Uncheck_ZoomMenus();

}  // namespace mapview
