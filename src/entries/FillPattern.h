// The samples beside the fill window's eight pattern buttons, painted in the
// colours the active area, figure or grid square has or will get.
#pragma once

namespace entries {

// While the fill window is open: background nFarbeHG, pattern nFarbeVG and
// the outline colour of the current row's RA on each sample; nHG and nRA take
// the background and outline indexes. The recordset ends on the active entry
// (Map.Lesezeichen), whose RA is decoded again. A failing step is reported
// and the next one runs.
void Set_FillMuster();

}  // namespace entries
