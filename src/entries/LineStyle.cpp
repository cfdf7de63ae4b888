#include "entries/LineStyle.h"

#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/LineStyleWindow.h"
#include "entries/LinesAreas.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/StringTable.h"

#include <QRadioButton>

#include <algorithm>
#include <cstdlib>

namespace entries {

void LineStil(short& nMode)
{
    dao::Recordset& rs = doc::rsMapData;
    vb::Steps step(0, ui::vbOKOnly + ui::vbInformation);
    step.withText([](const vb::VbError& e) { return vb::LoadResString(300) + QChar(13) + e.description(); })
        .withTitle(vb::LoadResString(291));
    QString id;
    if (!step([&] { id = textOf(rs.Fields("ID").Value()); }))
        return;
    if (!id.contains(QLatin1String("Li"))) {
        vb::MsgBox(id + vb::LoadResString(286), ui::vbOKOnly + ui::vbExclamation, vb::LoadResString(287));
        return;
    }
    if (nMode == 2)
        return;
    step([] {
        if (::Map.loaded())
            ::Map->Text2->hide();
    });
    step([&] {
        nFarbeVG = int16Of(rs.Fields("VG").Value());
        nFarbeRA = int16Of(rs.Fields("RA").Value());
        nFarbeHG = int16Of(rs.Fields("HG").Value());
        nLinienStil = int16Of(rs.Fields("Yline").Value());
    });
    forms::frmLnStil& w = *::frmLnStil;
    step([&] {
        if (nLinienStil < 0) {
            w.optTransparent->setChecked(true);
            nLinienStil = -nLinienStil;
        } else {
            w.optOpaque->setChecked(true);
        }
    });
    // Yline 0 gives -1 and shows the second style.
    step([] { nLinienStil = std::min(nLinienStil - 1, 4); });
    step([&] { w.optLnStil[size_t(std::abs(nLinienStil))]->setChecked(true); });
    step([&] { w.raise(); });
}

}  // namespace entries
