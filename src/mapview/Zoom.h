// Changing the zoom of the map window, and the zoom marks of the main
// window's menu.
#pragma once

class QString;

namespace forms {
class Map;
}

namespace mapview {

// Hides the map window's in-place controls: the text box Text2, the
// reference-point image and the picture image. Whatever they were editing
// belongs to a view or a table that is about to change.
void hideInPlaceControls(forms::Map& m);

// Before another row becomes the active entry without being activated: the
// box (its typing stored first), the picture and the reference marker of the
// entry before go, since a drag of them would drop on the new row and leave
// their own entry where it was.
void leaveActiveEntry(forms::Map& m);

// Makes a row the active entry without activating it (the scale window and
// the scale's store take the scale row, a run ends on its last row): the
// controls of another entry go first, and the recordset stands on the row.
void makeRowActive(forms::Map& m, const QString& row);

// Sets the zoom factor (map pixels per window pixel: 0.5 is 200 %, 4 is
// 25 %): fits the map window into the main window, writes the percentage
// into the main window's caption, prepares the level picture and rebuilds
// the view. The same factor again only tidies the controls and the marks.
void Set_Zoom(float fFaktor);

// Marks the zoom item of a percentage and enables the display-quality
// items (disabled at 100 %).
void Set_ZoomMenus(int nProzent);

// The magnifier's next factor from `factor`: snapped to the ladder 1/16 to
// 32 (powers of two; 0.125 to 0.5 off the ladder kept), then halved to zoom
// in or doubled to zoom out, within the ladder's ends.
float magnifierZoom(float factor, bool zoomIn);

// Clears the marks of the nine zoom items.
void Uncheck_ZoomMenus();

}  // namespace mapview
