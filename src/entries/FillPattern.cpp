#include "entries/FillPattern.h"

#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/LineAreaWindows.h"
#include "entries/Palette.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"

namespace entries {

void Set_FillMuster()
{
    // The colour window raises the flag while it writes a line or area; the
    // samples then exist only when the fill window is loaded.
    if (!::frmMDI->Fillfrm() || !::frmFill.loaded())
        return;
    vb::Steps step(292, ui::vbOKOnly + ui::vbExclamation);
    step.withText([](const vb::VbError& e) {
        return QStringLiteral("Fehlerhafte Farbzuordnung im Fenster \nFläche füllen.\n\n") + vb::Str(e.number()) +
               QChar(13) + e.description();
    });
    step([] { nHG = nFarbeHG; });
    step([] { Decode_RA(); });
    step([] { nRA = nFarbeRA; });
    forms::frmFill& fill = *::frmFill;
    for (ui::ColourSwatch* sample : fill.Shape) {
        step([&] { sample->setBackColor(arrPalette(nHG)); });
        step([&] { sample->setBorderColor(arrPalette(nRA)); });
        step([&] { sample->setFillColor(arrPalette(nFarbeVG)); });
    }
    step([] { doc::rsMapData.setBookmark(::Map->Lesezeichen); });
    step([] { Decode_RA(); });
}

}  // namespace entries
