// The selection handles of the active entry.
#pragma once

namespace mapview {

// Mode 0 hides the eight handles, the shape frame and its outline.
void Show_Handles(int mode);

}  // namespace mapview
