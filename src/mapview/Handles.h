// The selection handles of the active entry.
#pragma once

namespace mapview {

// The side of a selection handle in pixels.
inline constexpr int kHandleSize = 6;

// Mode 0 hides the eight handles, the shape frame and its outline; any other
// mode shows the frame with the label over it and the eight handles on its
// corners and edge midpoints.
void Show_Handles(int mode);

// Brings the on-screen state of the figure in the current row of rsMapData
// up to date after it was written or moved. Least form until figures land:
// it shows the handles; the figure's hit region and texture come with the
// figures.
void Set_FigurRegion();

}  // namespace mapview
