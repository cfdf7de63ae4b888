// The palette indexes of foreground and background chosen for the active
// entry; new entries and a new header row take them.
#pragma once

namespace entries {

extern int nFarbeVG;
extern int nFarbeHG;

}  // namespace entries
