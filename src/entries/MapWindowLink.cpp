/*
 * Holds the single pointer that mapWindowLink() hands out and setMapWindowLink() replaces; a
 * registered shared-state callback sets it back to nullptr.
 */
#include "entries/MapWindowLink.h"

#include "platform/runtime/SharedState.h"

namespace entries {

namespace {
MapWindowLink* g_link = nullptr;
const bool mapWindowLinkRegistered = vb::registerSharedState([] { g_link = nullptr; });
}  // namespace

MapWindowLink* mapWindowLink()
{
    return g_link;
}

void setMapWindowLink(MapWindowLink* link)
{
    g_link = link;
}

}  // namespace entries
