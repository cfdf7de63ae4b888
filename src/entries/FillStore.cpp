/*
 * Moves colours, outline and style between the current row of doc::rsMapData and the shared colour
 * variables: mode 0 reads, mode 2 writes. Both directions first classify the row with fillKindOf,
 * and that kind decides where the style code lives, in Schrift behind an "F" for figures and grid
 * squares and in Yline otherwise. The code's sign carries transparency and its size the pattern.
 * Writing ends with a redraw and a read back, so the shared values follow what was stored. Without
 * a loaded fill window, writing relies on the nLinienStil left by an earlier read.
 */
#include "entries/FillStore.h"

#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/FigureEntry.h"
#include "entries/FillPattern.h"
#include "entries/FillWindow.h"
#include "entries/FrameCode.h"
#include "entries/LineStyleWindow.h"
#include "entries/LinesAreas.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "table/Tbl.h"

#include <QRadioButton>

#include <cstdlib>

namespace entries {

namespace {

// The code of a pattern choice: the first selected option's index + 1 (1
// when none is), negative for "Transparent".
int codeOf(int firstSelected, bool transparent)
{
    // Opaque option 0 gives 1 and transparent option 3 gives -4. Counting from 1 is what lets the
    // sign work, since a transparent 0 could not be told from an opaque one.
    const int code = firstSelected < 0 ? 1 : firstSelected + 1;
    return transparent ? -code : code;
}

// The number after the first character of a figure's Schrift.
short figureCode(const QString& schrift)
{
    // "F-4" gives -4; a text with nothing after its first character gives 0.
    return vb::CInt(vb::Val(schrift.mid(1)));
}

QString notStylable(const QString& id)
{
    return id + QStringLiteral("\nEs ist keine Fläche, Figur oder Linie ausgewählt."
                               "\nMit der Maus auf das betreffende Objekt klicken "
                               "\noder auf den linken Rand der Tabelle"
                               "\nin die Zeile des betreffenden Objekts setzen."
                               "\n und linke Maustaste drücken."
                               "\nAnschließend Menübefehl erneut anwählen.");
}

}  // namespace

FillKind fillKindOf(const QString& id, int typ)
{
    // With the marks taken off, a marked entry is classified like the same entry unmarked.
    const int base = doc::unmarkTyp(typ);
    if (doc::isPolyKind(base)) {
        QString name = id.trimmed();
        // One leading "-" is dropped, so "-Flaeche7" still counts as an area; a second one would
        // make the name fail both tests.
        if (name.startsWith(u'-'))
            name.remove(0, 1);
        if (name.startsWith(QLatin1String("Flaeche")))
            return FillKind::Area;
        if (name.startsWith(QLatin1String("Linie")))
            return FillKind::Line;
    }
    if (base == doc::TypPlanquadrat || doc::isFigureKind(base))
        return FillKind::Figure;
    return FillKind::None;
}

void Set_Fuellung(short& nMode, bool asFill)
{
    doc::WriteWithoutUndo noUndo;
    const forms::frmMDI& mdi = *::frmMDI;
    // asFill does two things: it lets the call through while both windows are closed, and it opens
    // the fill branch of the style choice in mode 2.
    const bool fill = asFill || mdi.Fillfrm();
    if (!fill && !mdi.LnStilfrm())
        return;
    if (nMode != 0 && nMode != 2)
        return;
    dao::Recordset& rs = doc::rsMapData;
    vb::Steps step(302, ui::vbOKOnly + ui::vbExclamation);
    step.withText([](const vb::VbError& e) {
        return QStringLiteral("Wahrscheinlich unzulässiger Wert Xline oder Yline\n\n") + vb::Str(e.number()) +
               QChar(13) + e.description();
    });
    QString id;
    // Starting from None means that a failed read of ID or Typ ends in the message below and
    // nothing is written.
    FillKind kind = FillKind::None;
    step([&] {
        id = textOf(rs.Fields("ID").Value());
        kind = fillKindOf(id, int16Of(rs.Fields("Typ").Value()));
    });
    if (kind == FillKind::None) {
        vb::MsgBox(notStylable(id), ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Polygon gestalten"));
        nMode = -1;
        return;
    }

    if (nMode == 0) {
        step([] {
            if (::Map.loaded())
                ::Map->Text2->hide();
        });
        step([&] { nVG = int16Of(rs.Fields("VG").Value()); });
        step([&] {
            const short ra = int16Of(rs.Fields("RA").Value());
            // A negative RA borrows the pattern colour: RA -305 with VG 4 gives nRA 4. A positive
            // RA is taken over whole here, and Set_FillMuster replaces it with the decoded colour
            // index when the fill window is open.
            nRA = ra < 0 ? nVG : ra;
        });
        step([&] { nHG = int16Of(rs.Fields("HG").Value()); });
        // A return inside a step leaves just that lambda, so this flag carries the wish to stop
        // out to the function.
        bool stop = false;
        step([&] {
            if (kind == FillKind::Figure) {
                const QString schrift = textOf(rs.Fields("Schrift").Value());
                if (!schrift.startsWith(u'F')) {
                    stop = true;
                    return;
                }
                nLinienStil = figureCode(schrift);
            } else {
                nLinienStil = int16Of(rs.Fields("Yline").Value());
            }
        });
        if (stop)
            return;
        // The fill window is read back by mode 2 only while it is loaded; it
        // is not loaded here for the colour window's apply, since a window
        // loaded hidden would stay loaded with its open flag off and ignore
        // every later choice. Setting the options runs none of its handlers:
        // they would reload the row's colours over the ones being applied.
        if (::frmFill.loaded()) {
            forms::frmFill& fill = *::frmFill;
            step([&] { (nLinienStil >= 0 ? fill.optOpaque : fill.optTransparent)->setChecked(true); });
            step([&] {
                // Code -4 selects option 3. Code 0 gives index -1, which is raised as an error
                // that the step reports, and the pattern options stay as they were.
                const int index = std::abs(int(nLinienStil)) - 1;
                if (index < 0 || index >= int(fill.OptBut.size()))
                    vb::raise(340, QStringLiteral("Steuerelementfeld-Element '%1' existiert nicht").arg(index));
                fill.OptBut[size_t(index)]->setChecked(true);
            });
        }
        step([] { Set_FillMuster(); });
        return;
    }

    step([] { Decode_RA(); });
    // Set once Edit has succeeded; after a failed Edit neither Update nor CancelUpdate is tried.
    bool editing = false;
    step([&] {
        rs.Edit();
        editing = true;
    });
    step([&] { rs.Fields("VG") = nFarbeVG; });
    step([&] { rs.Fields("HG") = nFarbeHG; });
    step([&] {
        const int width = ::Map.loaded() ? ::Map->DrawBreite : nDrawBreite;
        const short ra = composeFrameCode(0, width, nFarbeRA, !bRahmen);
        // What the user left as it was keeps its stored digits.
        rs.Fields("RA") = keptFrameCode(int16Of(rs.Fields("RA").Value()), ra,
                                        ownsReferenceLineDigits(int16Of(rs.Fields("Typ").Value())));
    });
    step([&] {
        // Stays empty when no open window is responsible for this kind, for example a line while
        // just the fill window is open. The stored style is then left untouched.
        std::optional<int> code;
        if (mdi.LnStilfrm() && kind == FillKind::Line && ::frmLnStil.loaded()) {
            const forms::frmLnStil& w = *::frmLnStil;
            code = codeOf(w.selectedStyle(), w.optTransparent->isChecked());
        } else if (fill && kind != FillKind::Line) {
            if (::frmFill.loaded())
                code = codeOf(::frmFill->selectedPattern(), ::frmFill->optTransparent->isChecked());
            else
                code = nLinienStil;  // what mode 0 read
        }
        if (!code)
            return;
        if (kind == FillKind::Figure)
            rs.Fields("Schrift") = QStringLiteral("F") + vb::Str(*code);
        else
            rs.Fields("Yline") = *code;
    });
    if (editing)
        step([&] { rs.Update(); });
    if (editing && rs.EditMode() != dao::dbEditNone) {
        // A failed update leaves nothing half-written behind.
        vb::ignoreErrors([&] { rs.CancelUpdate(); });
    }
    step([] {
        if (::Tbl.loaded())
            ::Tbl->Tag = QStringLiteral("Dirty");
    });
    // Without the map window there is nothing to redraw, and the read back at the end is skipped
    // too.
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    // Kept before the redraws, so that the steps after them can return to this row wherever the
    // recordset was left.
    step([&] { m.Lesezeichen = rs.Bookmark(); });
    switch (kind) {
    case FillKind::Area:
        step([] { Draw_Poly(false, 3); });
        step([] { mapview::Redraw_Map(); });
        // The second Draw_Poly must start from the styled area again, not from the row at which
        // the map redraw stopped.
        step([&] { rs.setBookmark(m.Lesezeichen); });
        step([] { Draw_Poly(true, 4); });
        break;
    case FillKind::Line:
        step([] { mapview::Redraw_Map(); });
        break;
    default: {
        // Refreshed from the stored Schrift before Set_Figur and the redraw run, so both find the
        // style just written.
        step([&] { nLinienStil = figureCode(textOf(rs.Fields("Schrift").Value())); });
        // Only a frame that shows this figure is stored back: a hidden one
        // may hold another entry's place.
        bool framed = false;
        // The visibility has to be noted before the frame is hidden, because Set_Figur runs only
        // for a frame that was showing.
        step([&] {
            framed = !m.lblShape->isHidden();
            m.lblShape->hide();
        });
        step([&] {
            if (framed)
                Set_Figur();
        });
        step([] { mapview::Redraw_Map(); });
        step([] {
            if (::frmFill.loaded())
                ::frmFill->Tag.clear();
        });
        break;
    }
    }
    step([&] { rs.setBookmark(m.Lesezeichen); });
    step([&] { nFarbeVG = int16Of(rs.Fields("VG").Value()); });
    step([&] { nFarbeHG = int16Of(rs.Fields("HG").Value()); });
    step([] { Decode_RA(); });
    // For a line nLinienStil is not read back and keeps its former value.
    step([&] {
        if (kind == FillKind::Area)
            nLinienStil = int16Of(rs.Fields("Yline").Value());
        else if (kind == FillKind::Figure)
            nLinienStil = figureCode(textOf(rs.Fields("Schrift").Value()));
    });
}

}  // namespace entries
