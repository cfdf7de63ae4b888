#include "entries/EntryCommands.h"

#include "document/EntryDatabase.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"

namespace entries {

void Set_Breite(int nMode)
{
    (void)nMode;
    if (::Map.loaded())
        vb::ignoreErrors([] { doc::rsMapData.setBookmark(::Map->Lesezeichen); });
}

void Zuordnen_Eintraege() {}

void Move_Eintrag(int& nMode)
{
    if (nMode != 0)
        return;
    QString bookmark;
    vb::ignoreErrors([&] { bookmark = doc::rsMapData.Bookmark(); });
    doc::Close_Tabelle(0);
    doc::Open_Tabelle(1);
    ::frmMDI->mnuReset->setCaption(QStringLiteral("Rückgängig: Verschieben"));
    ::frmMDI->mnuReset->setEnabled(true);
    // The redraw walks the table: the moved entry's row is made current after it.
    mapview::Redraw_Map();
    vb::ignoreErrors([&] { doc::rsMapData.setBookmark(bookmark); });
}

}  // namespace entries
