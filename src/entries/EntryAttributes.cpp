/*
 * Reads the colours, the frame code and the standard fields of the row on which rsMapData stands.
 * No function here moves that row, so the caller has to place it first; Get_Farben may however
 * swap in the table window's recordset and then reads whatever row that one stands on. Decode_RA
 * and Get_Farben leave their results in the shared colour variables, while Get_AktivEintrag
 * returns a separate copy and leaves those variables alone.
 */
#include "entries/EntryAttributes.h"

#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "entries/MapWindowLink.h"
#include "entries/Palette.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

namespace entries {

namespace {
// The constant exists so that the registration runs during static initialisation. The values match
// the header's initialisers, so a changed default belongs in both places.
const bool entryAttributesRegistered = vb::registerSharedState([] {
    nVG = nHG = nRA = 0;
    bRahmen = false;
    nDrawModus = nDrawBreite = 0;
    nRgbRA = nRgbVG = nRgbHG = 0;
    nFarbeVG = 0;
    nFarbeHG = 14;
    nFarbeRA = 0;
});

short fieldInt16(const QString& name)
{
    return int16Of(doc::rsMapData.Fields(name).Value());
}

QString fieldText(const QString& name)
{
    return textOf(doc::rsMapData.Fields(name).Value());
}
}  // namespace

void Decode_RA(short ra)
{
    nRA = ra;
    if (ra < 0) {
        bRahmen = false;
        // By now nRA and bRahmen are already new, while the pen mode, widths and colours still
        // belong to the previous decode.
        if (ra == -32768)
            vb::raise(vb::err::Overflow);  // its magnitude has no 16-bit value
    } else {
        bRahmen = true;
    }
    const FrameParts p = decodeFrameCode(ra);
    nDrawModus = p.drawModus;
    if (MapWindowLink* map = mapWindowLink()) {
        map->setRfIcpt(p.rfIcpt);
        map->setDrawBreite(p.drawBreite);
        map->setDrawWidth(p.drawBreite);
    }
    nDrawBreite = p.drawBreite;
    // Until here nRA held the whole code; the palette lookup below needs the index, so this
    // assignment must come first.
    nRA = p.colour;
    nFarbeRA = nRA;
    nRgbRA = arrPalette(nRA);
}

void Decode_RA()
{
    Decode_RA(fieldInt16(QStringLiteral("RA")));
}

void Get_Farben()
{
    // The table window's recordset is the shared one; a window not yet
    // loaded is not created for it.
    vb::ignoreErrors([] {
        if (Tbl.loaded())
            doc::rsMapData = Tbl->Data1->recordset();
    });
    vb::ignoreErrors([] { nVG = fieldInt16(QStringLiteral("VG")); });
    vb::ignoreErrors([] { nHG = fieldInt16(QStringLiteral("HG")); });
    vb::ignoreErrors([] { Decode_RA(); });
    // Also reached after a failed decode, when the pen takes the width the map window still holds.
    if (MapWindowLink* map = mapWindowLink())
        map->setDrawWidth(map->DrawBreite());
    nFarbeVG = nVG;
    nFarbeHG = nHG;
    nFarbeRA = nRA;
}

EntryRecord Get_AktivEintrag()
{
    // Declared outside the try block so that the message can quote Eintrag; it is empty there if
    // ID or Eintrag itself failed.
    EntryRecord r;
    try {
        // Field names match without regard to case.
        r.ID = fieldText(QStringLiteral("id"));
        r.Eintrag = fieldText(QStringLiteral("eintrag"));
        r.Schrift = fieldText(QStringLiteral("Schrift"));
        r.Groesse = fieldInt16(QStringLiteral("Größe"));
        r.VG = fieldInt16(QStringLiteral("VG"));
        r.HG = fieldInt16(QStringLiteral("HG"));
        r.RA = fieldInt16(QStringLiteral("RA"));
        r.Xmap = fieldInt16(QStringLiteral("xmap"));
        r.Ymap = fieldInt16(QStringLiteral("ymap"));
        r.Xline = fieldInt16(QStringLiteral("xline"));
        r.Yline = fieldInt16(QStringLiteral("yline"));
        r.Typ = fieldInt16(QStringLiteral("typ"));
        return r;
    } catch (const vb::VbError& e) {
        const QString text = QStringLiteral("Fehler: ") + vb::Str(e.number()) + QLatin1Char('\n') +
                             e.description() + QLatin1Char('\n') + r.Eintrag;
        vb::nMsgAnswer = vb::MsgBox(text, ui::vbOKCancel, QStringLiteral("Fehler"));
        // The partly filled record is dropped: if Xmap fails, the fields from ID to RA are
        // discarded too. After OK, Typ is 0.
        EntryRecord empty;
        if (vb::nMsgAnswer == ui::vbCancel)
            empty.Typ = kEntryReadCancelled;
        return empty;
    }
}

}  // namespace entries
