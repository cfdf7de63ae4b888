/*
 * Carries the current row's line style into the shared colour state and from there into the
 * options of the line-style window. The colours are read before an option is selected, because
 * selecting one can run the click handler, which writes the line from that shared state. The steps
 * run in sequence through a wrapper that isolates their failures, so a field that cannot be read
 * leaves the earlier shared value in use.
 */
#include "entries/LineStyle.h"

#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/LineStyleWindow.h"
#include "entries/LinesAreas.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"

#include <QRadioButton>

#include <algorithm>
#include <cstdlib>

namespace entries {

namespace {

// Selects an option from code; one that was not selected runs the window's
// click handler, as the original's option buttons did.
void selectOption(forms::frmLnStil& w, QRadioButton* option)
{
    if (option->isChecked())
        return;
    // setChecked does not emit clicked, so the handler has to be called by hand.
    option->setChecked(true);
    w.optionClicked();
}

}  // namespace

void LineStil(short& nMode)
{
    dao::Recordset& rs = doc::rsMapData;
    bool ended = false;
    // A failure is reported and the next step runs; the common dialog's
    // cancel ends the procedure without a word.
    const auto step = [&](const std::function<void()>& body) {
        if (ended)
            return;
        const std::optional<vb::VbError> e = vb::attempt(body);
        if (!e)
            return;
        if (e->number() == vb::err::DialogCancel) {
            ended = true;
            return;
        }
        vb::MsgBox(vb::LoadResString(300) + QStringLiteral("\nUnzulässiger Wert Xline oder Yline\n"
                                                           "in der Tabelle der Einträge\n\n") +
                       vb::Str(e->number()) + QChar(13) + e->description(),
                   ui::vbOKOnly + ui::vbInformation, vb::LoadResString(291));
    };
    QString id;
    // A failed read leaves the ID empty, which the test for "Li" then turns away.
    step([&] { id = textOf(rs.Fields("ID").Value()); });
    if (ended)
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
    step([&] { nFarbeVG = int16Of(rs.Fields("VG").Value()); });
    step([&] { nFarbeRA = int16Of(rs.Fields("RA").Value()); });
    step([&] { nFarbeHG = int16Of(rs.Fields("HG").Value()); });
    step([&] { nLinienStil = int16Of(rs.Fields("Yline").Value()); });
    forms::frmLnStil& w = *::frmLnStil;
    step([&] {
        // Yline -3 selects transparent and becomes 3, then index 2, the dotted style; 9 becomes 8
        // and is held at 4.
        if (nLinienStil < 0) {
            selectOption(w, w.optTransparent);
            nLinienStil = -nLinienStil;
        } else {
            selectOption(w, w.optOpaque);
        }
    });
    // Yline 0 gives -1 and shows the second style.
    step([] { nLinienStil = std::min(nLinienStil - 1, 4); });
    step([&] {
        const int index = std::abs(nLinienStil);
        // The index normally lies in 0 to 4. It runs past the array if, for example, the covering
        // step failed before dropping the minus sign: -9 would then give 10.
        if (index >= int(w.optLnStil.size()))
            vb::raise(340, QStringLiteral("Steuerelementfeld-Element '%1' existiert nicht").arg(index));
        selectOption(w, w.optLnStil[size_t(index)]);
    });
    step([&] { w.raise(); });
}

}  // namespace entries
