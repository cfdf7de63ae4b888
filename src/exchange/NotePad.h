// The text windows: the number of the current one in the list of text
// windows, 0 when none is open.
#pragma once

inline int bTextWindow = 0;

namespace exchange {

// Puts the menus in the state for the open text windows and map: with no
// text window the text commands are disabled, with no map the map menus
// too. True while a map or a text window is open.
//
// Text windows themselves come with their own module; until then the list
// of text windows is always empty and only the "none open" branches run.
bool Set_TextMenus();

// Copies the active text window's selection, trimmed, to the clipboard and
// marks it as used with "*". Comes with the text windows; with none open
// there is nothing to copy and it leaves the clipboard as it is.
void Edit_Copy();

}  // namespace exchange
