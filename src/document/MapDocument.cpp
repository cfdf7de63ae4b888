/*
 * Defines two shared path strings and registers a callback that empties both.
 */
#include "document/MapDocument.h"

#include "platform/runtime/SharedState.h"

namespace doc {

QString strMapPath;
QString strMdbPath;

namespace {
// Its initialiser performs the registration during static initialisation.
const bool mapDocumentRegistered = vb::registerSharedState([] {
    strMapPath.clear();
    strMdbPath.clear();
});
}  // namespace

}  // namespace doc
