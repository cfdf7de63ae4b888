// The status-bar hints that the map window writes while the pointer moves
// over it. The status bar's tag holds the code of the hint written last,
// shared with every other writer of hints (the toolbar, the marking command
// with "MK"): a hint whose code is already there writes nothing, so moving
// the pointer costs nothing once the hint stands. Codes are case-sensitive.
#pragma once

#include <QStringView>

namespace mapview {

// The fixed hints: "L" (magnifier on), "Tx1"/"Tx2" (in-place text box with
// or without text), "Bld" (picture), "Lp" (magnifier button), "Mß" (scale
// window), "Dc" (text window), "Scr1"/"Scr4" (dragging the view with the
// left/middle button). Writes the hint's panels and then its code, unless
// the code stands already. Returns whether it wrote.
bool Show_MapHint(QStringView code);

// The entry hint "Rg": its panels 2 and 3 follow the vertex editing and the
// keys held (Shift: the marking text, with the count of marked entries),
// chosen only when the code changes; panel 4 is hidden on every call.
void Show_EntryHint(int Shift);

// The vertex-editing hint "PA": the point table being edited.
void Show_PolygonHint();

// The status bar without a map: the request to load one, the help key and
// the working copy's name; the datum panel hidden and no hint code standing,
// so no read-out or hint of the map that went stays behind.
void Show_NoMapStatus();

}  // namespace mapview
