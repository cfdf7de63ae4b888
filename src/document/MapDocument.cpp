#include "document/MapDocument.h"

#include "platform/runtime/SharedState.h"

namespace doc {

QString strMapPath;

namespace {
const bool registered = vb::registerSharedState([] { strMapPath.clear(); });
}  // namespace

}  // namespace doc
