#include "entries/ChosenColours.h"

#include "platform/runtime/SharedState.h"

namespace entries {

// Start-up values: black on white.
int nFarbeVG = 0;
int nFarbeHG = 14;

namespace {
const bool registered = vb::registerSharedState([] {
    nFarbeVG = 0;
    nFarbeHG = 14;
});
}  // namespace

}  // namespace entries
