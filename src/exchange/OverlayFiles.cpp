#include "exchange/OverlayFiles.h"

#include "platform/ui/UiHost.h"

namespace exchange {

void Import_OVL()
{
    vb::MsgBox(QStringLiteral("Der Import von Top50-ASCII-Overlaydateien ist in dieser Version noch nicht "
                              "enthalten.\nEs wurden keine Einträge verändert."),
               ui::vbInformation, QStringLiteral("Top50-Overlay"));
}

}  // namespace exchange
