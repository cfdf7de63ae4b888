/*
 * Holds the shared page border lists and registers the function that empties them both.
 */
#include "printing/PageBorders.h"

#include "platform/runtime/SharedState.h"

namespace printing {

std::vector<int> arrPageX;
std::vector<int> arrPageY;

namespace {
const bool pageBordersRegistered = vb::registerSharedState([] {
    arrPageX.clear();
    arrPageY.clear();
});
}  // namespace

}  // namespace printing
