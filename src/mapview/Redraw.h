// The full redraw of the entries and the hit regions it leaves. So far the
// least form: the redraw sets up the view state it owes its callers
// (persistent drawing, the scroll offset) and draws no entries yet.
#pragma once

namespace mapview {

// Frees the hit regions of the drawn entries; Map.RcNr becomes 0.
void Delete_Regions();

// Redraws the whole map window from the entry table over its background
// picture. Sets Map.MapPerLevel and Map.SX, Map.SY by the one rule of
// Set_ScrollOffsets.
void Redraw_Map();

// Stores the figure the shape frame shows being placed or resized.
void Make_Figur();

}  // namespace mapview
