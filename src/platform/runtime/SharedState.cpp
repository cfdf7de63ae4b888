/*
 * Collects reset functions in a function-local static, so static initialisers in other files can
 * register at any time; resets run in registration order.
 */
#include "platform/runtime/SharedState.h"

#include <vector>

namespace vb {

namespace {
std::vector<std::function<void()>>& resets()
{
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

bool registerSharedState(std::function<void()> reset)
{
    resets().push_back(std::move(reset));
    return true;
}

void resetSharedState()
{
    for (auto& reset : resets())
        reset();
}

}  // namespace vb
