#include "entries/EntryCommands.h"

#include "document/EntryDatabase.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"

namespace entries {

void Set_Breite(int nMode)
{
    (void)nMode;
    if (::Map.loaded())
        vb::ignoreErrors([] { doc::rsMapData.setBookmark(::Map->Lesezeichen); });
}

void Zuordnen_Eintraege() {}

}  // namespace entries
