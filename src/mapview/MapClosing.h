// Whether the map window's closing has begun: its table is closed while the
// closing's last questions may still be shown.
#pragma once

namespace mapview {

// True from the start of the map window's query-unload until it is
// cancelled (the map stays) or the window is gone.
bool mapClosing();

}  // namespace mapview
