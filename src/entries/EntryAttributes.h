// The attributes of the current row of the shared entry recordset, as every
// renderer, property dialog and entry command reads them: its colours, its
// decoded frame code, and a copy of its twelve standard fields.
#pragma once

#include "entries/FrameCode.h"

#include <QString>
#include <cstdint>

namespace entries {

// --- colour state (module variables of the main program) ---
inline short nVG = 0;  // VG and HG of the row just read
inline short nHG = 0;
inline short nRA = 0;  // after a decode: the frame colour index, no longer the code
inline bool bRahmen = false;  // frame shown
inline short nDrawModus = 0;  // pen of the reference line: PenCopy or PenNotXor
inline short nDrawBreite = 0;  // frame or outline width 1..8
inline std::int32_t nRgbRA = 0;  // frame colour arrPalette(nRA)
// The colours of the row being drawn; the full redraw sets them from the palette.
inline std::int32_t nRgbVG = 0;
inline std::int32_t nRgbHG = 0;
// The chosen colours of the active entry, which the colour window changes and
// every writer of VG, HG and RA reads. New entries start black on yellow.
inline short nFarbeVG = 0;
inline short nFarbeHG = 14;
inline short nFarbeRA = 0;

// The twelve standard fields of one MapData row, in table order.
struct EntryRecord {
    QString ID;
    QString Eintrag;
    QString Schrift;
    short Groesse = 0;  // Größe
    short VG = 0;
    short HG = 0;
    short RA = 0;
    short Xmap = 0;
    short Ymap = 0;
    short Xline = 0;
    short Yline = 0;
    short Typ = 0;

    bool operator==(const EntryRecord&) const = default;
};

// Typ of the empty record that Get_AktivEintrag returns when the user
// cancelled after a failed read.
inline constexpr short kEntryReadCancelled = -1000;

// Decodes RA of the current row of rsMapData into nRA, bRahmen, nDrawModus,
// nDrawBreite, nFarbeRA, nRgbRA and the map window's DrawBreite, RfIcpt and
// pen width. A failure (RA without a value, out of range, or -32768) ends the
// decode at the failing step: what was set keeps its new value, the rest its
// old one, and the error goes to the caller, whose row recovery must see it.
void Decode_RA();

// Decodes an RA value already read, with the same effects as Decode_RA.
void Decode_RA(short ra);

// Reads VG and HG of the current row into nVG and nHG, decodes its RA and
// copies the three colour indexes into nFarbeVG, nFarbeHG and nFarbeRA.
// rsMapData is taken from the table window's data control first. A failing
// step is skipped and the next one runs.
void Get_Farben();

// A copy of the twelve standard fields of the current row. A failure shows
// "Fehler: " + number, the description and the Eintrag read so far (title
// "Fehler", OK and Cancel; the answer in vb::nMsgAnswer) and
// returns an empty record, whose Typ is kEntryReadCancelled after Cancel.
EntryRecord Get_AktivEintrag();

}  // namespace entries
