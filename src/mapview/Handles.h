// The selection handles of the active entry.
#pragma once

namespace mapview {

// Mode 0 hides the eight handles, the shape frame and its outline; any other
// mode shows the frame with the label over it and the eight handles on its
// corners and edge midpoints.
void Show_Handles(int mode);

}  // namespace mapview
