// Module-level variables of the original live with the subsystem that owns
// them. Each owner registers a function that puts them back to their start
// values, so tests (and a fresh start) begin from the same state.
#pragma once

#include <functional>

namespace vb {

// Registers a reset function; returns true so it can initialise a static.
bool registerSharedState(std::function<void()> reset);

// Puts every registered module variable back to its start value.
void resetSharedState();

}  // namespace vb
