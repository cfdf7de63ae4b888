/*
 * Brings the width window into line with the active entry by outlining one of its eight bars and
 * deriving the displayed millimetres from that bar's own size.
 */
#include "entries/LineWidthWindow.h"

#include "common/StyleFields.h"
#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "entries/WidthWindow.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"

#include <QLineEdit>

namespace entries {

void Show_Linienbreite(int nMode)
{
    if (nMode != 1) {
        vb::ignoreErrors([] { ::frmDrawBreite.unload(); });
        return;
    }
    forms::frmDrawBreite& w = *::frmDrawBreite;
    vb::ignoreErrors([&] { w.show(); });
    // Bars count from 0 and widths from 1, so width 3 outlines bar 2.
    for (int i = 0; i < 8; ++i)
        vb::ignoreErrors([&] { w.shp(i).setBorderStyle(0); });
    vb::ignoreErrors([] {
        const short typ = int16Of(doc::rsMapData.Fields("Typ").Value());
        if (typ == 4 || typ == 40)
            ::Map->DrawBreite = int16Of(doc::rsMapData.Fields("Xline").Value());
    });
    // A width without a bar fails here and in the next step: the window
    // keeps the width it showed.
    vb::ignoreErrors([&] { w.shp(::Map->DrawBreite - 1).setBorderStyle(1); });
    // Each step from here on builds on the value stored by the one before. If the bar is missing,
    // the old StrichBrPix is simply converted and shown again.
    vb::ignoreErrors([&] { w.StrichBrPix = vb::CInt(w.shp(::Map->DrawBreite - 1).Width()); });
    vb::ignoreErrors([&] { w.StrichBr = common::twipsToMm(w.StrichBrPix); });
    vb::ignoreErrors([&] { w.StrichBrTx = common::widthText(w.StrichBr); });
    vb::ignoreErrors([&] { w.txtBreite->setText(w.StrichBrTx); });
}

}  // namespace entries
