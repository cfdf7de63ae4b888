// The map's scale: whether the map has one, the printed scale text, storing
// the scale row (ID "Maßstab", Typ 11) from the scale window and its ruler,
// and the ruler's length in the scale window. Only a row whose Typ is
// exactly 11 is the scale row: a marked (111, 211) or hidden (-11) bar is
// passed over, so a save then adds a second row.
#pragma once

#include <QString>

#include <cstdint>

namespace dao {
class Recordset;
}

namespace analysis {

// Moves the recordset to the first row whose Typ is exactly 11 and returns
// true; without one it stands after the last row.
bool findScaleRow(dao::Recordset& rs);

// Millimetres of a nature unit ("Millimeter" 1 … "Kilometer" 1 000 000);
// 0 for any other text.
double natureUnitFactor(const QString& unit);

// Map.Masstab = whether MapData has a row with Typ 11. Leaves the entry
// recordset after its last row (callers that need their row back restore
// it by bookmark). Failures are ignored.
void Check_Massstab();

// Printed millimetres per map pixel at the print factor: dDruckfaktor ×
// dMapWidthMM / nMapWidth, the length printing gives a map pixel (so the
// map-size window's size counts); the screen's resolution while the map's
// size is not known.
double printedMmPerMapPixel();

// "Maßstab = 1 : " and the scale number (mask "# ### ###") of a stretch of
// mapLength map pixels that measures natureLength in nature, in the unit
// ("Millimeter", "Zentimeter", "Meter", "Kilometer"), as printed;
// "Maßstab = 1 : ?" for another unit, a length of 0 or a number below 1.
QString Get_Massstab_Text(const QString& unit, std::int16_t mapLength, float natureLength);

// The ruler's length in map pixels as the box shows it now: its width
// (horizontal) or height (vertical) times Map.Bzf, unrounded.
double rulerMapLength(bool horizontal);

// The scale window's caption for the ruler as it stands now: its length,
// the unit and the length in nature, through Get_Massstab_Text, as saving
// stores it and the print preview shows it. Left as it is while the length
// in nature is "?". Failures are ignored.
void Show_Massstab();

// Stores the scale from the scale window and its ruler Map.pic (whose tag
// the caller set to "H" or "V"): edits the first Typ 11 row or adds one,
// sets Map.Masstab, Map.MASS, Map.MASSEINHT, the printing module's scale
// values and the window's scale text, paints the ruler (MassLinie 6),
// empties the window's tag and enables "Löschen". A refused or failed save
// shows why, writes nothing, changes no scale state and leaves the tag "No".
void Set_Massstab();

// The ruler's length as the scale window's length box gives it: map pixels,
// or with "Millimeter" chosen the printed millimetres of those pixels
// (printedMmPerMapPixel), the caption's own conversion, so the box and
// "Maßstab = 1 : n" always agree, at rest, while dragged and when typed.
double rulerBoxLength(double mapPixels, bool millimetres);
// The map pixels of a length typed into the box in its unit.
double typedMapPixels(double typed, bool millimetres);

// Writes the ruler's length into the scale window's txtMass1: in map pixels
// (" 500"), or with "Millimeter" chosen in printed millimetres ("66,1").
// Failures are ignored.
void Show_Laenge();

}  // namespace analysis
