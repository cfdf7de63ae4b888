// The full redraw of the entries.
#pragma once

namespace mapview {

// Redraws the whole map window from the entry table.
void Redraw_Map();

}  // namespace mapview
