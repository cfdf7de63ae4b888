// Sharp and smoothed corners of lines and areas (Typ 4 and 40).
// Least form: switching waits for the corner style of lines and areas.
#pragma once

namespace entries {

// Switches the active line or area between angular corners (Typ 4) and
// smoothed ones (Typ 40) and redraws. Least form: changes nothing yet.
void Toggle_Kanten();

}  // namespace entries
