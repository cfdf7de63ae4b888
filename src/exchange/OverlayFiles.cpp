#include "exchange/OverlayFiles.h"

#include "platform/ui/UiHost.h"

namespace exchange {

void Import_OVL()
{
    vb::MsgBox(QStringLiteral("Der Import von Top50-ASCII-Overlaydateien ist in dieser Version noch nicht "
                              "enthalten.\nEs wurden keine Einträge verändert."),
               ui::vbInformation, QStringLiteral("Top50-Overlay"));
}

void Export_Kolv()
{
    vb::MsgBox(QStringLiteral("Der Export in eine Kolvani-Datei ist in dieser Version noch nicht enthalten."),
               ui::vbInformation, QStringLiteral("Kolvani-Export"));
}

}  // namespace exchange
