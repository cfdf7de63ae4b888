// What the tool's map window and redraw ask of the calibration dialog
// (frmGrid). The dialog comes with a later issue; until then these are the
// least forms its callers need, and frmMDI->Gridfrm stays False.
#pragma once

namespace tiklon::dialog {

// frmGrid.Draw_Lines: marks the dialog's metric reference points and draws
// the grid they give. Draws nothing until the dialog exists.
void Draw_Lines(bool onMap);

// Whether the dialog shows its page of geographic reference points. Until
// the dialog exists it has no other page, so the page counts as shown.
bool geoPointsPageShown();

}  // namespace tiklon::dialog
