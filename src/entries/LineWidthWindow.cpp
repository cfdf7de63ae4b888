#include "entries/LineWidthWindow.h"

#include "document/EntryDatabase.h"
#include "entries/WidthWindow.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"

#include <cstdlib>

namespace entries {

void Show_Linienbreite(int nMode)
{
    if (nMode != 1) {
        if (::frmDrawBreite.loaded())
            ::frmDrawBreite.unload();
        return;
    }
    forms::frmDrawBreite& w = *::frmDrawBreite;
    vb::ignoreErrors([&] { w.show(); });
    vb::ignoreErrors([] {
        const int typ = doc::rsMapData.Fields("Typ").Value().toInt();
        if ((typ == 4 || typ == 40) && ::Map.loaded())
            ::Map->DrawBreite = std::abs(doc::rsMapData.Fields("Xline").Value().toInt());
    });
    vb::ignoreErrors([&] { w.Set_DrawBreite(); });
}

}  // namespace entries
