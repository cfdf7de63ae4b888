/*
 * Defines the shared recordset and the print factor, and registers a reset that empties both.
 */
#include "document/EntryRecordset.h"

#include "platform/runtime/SharedState.h"

namespace doc {

dao::Recordset rsMapData;
double dDruckfaktor = 0;

namespace {
const bool registered = vb::registerSharedState([] {
    rsMapData = dao::Recordset();
    dDruckfaktor = 0;
});
}  // namespace

}  // namespace doc
