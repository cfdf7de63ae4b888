// The text windows: the number of the current one in the list of text
// windows, 0 when none is open.
#pragma once

inline int bTextWindow = 0;
