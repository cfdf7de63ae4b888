#include "entries/FillStore.h"

#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/FillPattern.h"
#include "entries/FillWindow.h"
#include "entries/LineStyleWindow.h"
#include "entries/LinesAreas.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "table/Tbl.h"

#include <QRadioButton>

namespace entries {

namespace {

enum class FillKind { Area, Line, Figure };

FillKind kindOf(const QString& id)
{
    if (id.contains(QLatin1String("Flaeche")))
        return FillKind::Area;
    if (id.contains(QLatin1String("Linie")))
        return FillKind::Line;
    return FillKind::Figure;
}

// The code of a pattern choice: the first selected option's index + 1 (1
// when none is), negative for "Transparent".
int codeOf(int firstSelected, bool transparent)
{
    const int code = firstSelected < 0 ? 1 : firstSelected + 1;
    return transparent ? -code : code;
}

// The number after the first character of a figure's Schrift.
int figureCode(const QString& schrift)
{
    return vb::CInt(vb::Val(schrift.mid(1)));
}

}  // namespace

void Set_Fuellung(short& nMode)
{
    const forms::frmMDI& mdi = *::frmMDI;
    if (!mdi.Fillfrm && !mdi.LnStilfrm)
        return;
    if (nMode != 0 && nMode != 2)
        return;
    dao::Recordset& rs = doc::rsMapData;
    vb::Steps step(302, ui::vbOKOnly + ui::vbExclamation);
    step.withText([](const vb::VbError& e) {
        return QStringLiteral("Wahrscheinlich unzulässiger Wert Xline oder Yline\n\n") + vb::Str(e.number()) +
               QChar(13) + e.description();
    });
    FillKind kind = FillKind::Figure;
    step([&] { kind = kindOf(textOf(rs.Fields("ID").Value())); });

    if (nMode == 0) {
        step([] {
            if (::Map.loaded())
                ::Map->Text2->hide();
        });
        step([&] {
            nVG = int16Of(rs.Fields("VG").Value());
            nHG = int16Of(rs.Fields("HG").Value());
            const short ra = int16Of(rs.Fields("RA").Value());
            nRA = ra < 0 ? nVG : ra;
        });
        step([&] {
            nLinienStil = kind == FillKind::Figure ? figureCode(textOf(rs.Fields("Schrift").Value()))
                                                   : int16Of(rs.Fields("Yline").Value());
        });
        step([] {
            if (::frmFill.loaded())
                ::frmFill->showCode(nLinienStil);
        });
        step([] { Set_FillMuster(); });
        return;
    }

    step([] { Decode_RA(); });
    step([&] {
        rs.Edit();
        rs.Fields("VG") = nFarbeVG;
        rs.Fields("HG") = nFarbeHG;
        const int width = ::Map.loaded() ? ::Map->DrawBreite : 1;
        rs.Fields("RA") = (nFarbeRA + 100 * width) * (bRahmen ? 1 : -1);
    });
    step([&] {
        std::optional<int> code;
        if (kind == FillKind::Line && mdi.LnStilfrm && ::frmLnStil.loaded()) {
            const forms::frmLnStil& w = *::frmLnStil;
            code = codeOf(w.selectedStyle(), w.optTransparent->isChecked());
        } else if (kind != FillKind::Line && mdi.Fillfrm) {
            // The colour window's apply, without the fill window: the code
            // mode 0 read stays.
            if (::frmFill.loaded())
                code = codeOf(::frmFill->selectedPattern(), ::frmFill->optTransparent->isChecked());
            else
                code = nLinienStil;
        }
        if (!code)
            return;
        if (kind == FillKind::Figure)
            rs.Fields("Schrift") = QStringLiteral("F") + vb::Str(*code);
        else
            rs.Fields("Yline") = *code;
    });
    step([&] { rs.Update(); });
    step([] {
        if (::Tbl.loaded())
            ::Tbl->Tag = QStringLiteral("Dirty");
    });
    step([&] {
        if (::Map.loaded())
            ::Map->Lesezeichen = rs.Bookmark();
    });
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    switch (kind) {
    case FillKind::Area:
        step([] { Draw_Poly(false, 3); });
        step([] { mapview::Redraw_Map(); });
        step([&] { rs.setBookmark(m.Lesezeichen); });
        step([] { Draw_Poly(true, 4); });
        break;
    case FillKind::Line:
        step([] { mapview::Redraw_Map(); });
        break;
    case FillKind::Figure:
        step([&] { m.lblShape->hide(); });
        step([] { mapview::Redraw_Map(); });
        step([] {
            if (::frmFill.loaded())
                ::frmFill->Tag.clear();
        });
        step([&] { rs.setBookmark(m.Lesezeichen); });
        step([&] {
            nFarbeVG = int16Of(rs.Fields("VG").Value());
            nFarbeHG = int16Of(rs.Fields("HG").Value());
        });
        step([] { Decode_RA(); });
        step([&] { nLinienStil = figureCode(textOf(rs.Fields("Schrift").Value())); });
        break;
    }
}

}  // namespace entries
