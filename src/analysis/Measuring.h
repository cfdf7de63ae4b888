// The measuring kit every length, area and report procedure shares: a
// point table read into the shared vertex list, the area and closed outline
// of a point table (shoelace formula) or of a figure, the length of a map
// pixel in the scale's unit, the direction of a segment and the number
// texts of the report files. Lengths in map pixels are rounded halves to
// even; the values in units come from the rounded pixel values.
#pragma once

#include <QString>

#include <cstdint>

namespace analysis {

// The number of points the last Load_Punkttabelle read (the drawing code's
// own count, entries::nPunkte, is not touched).
inline std::int16_t nXlsRow = 0;
// Length of one map pixel in the scale's unit (Map.MASS), or in printed
// millimetres while the map has no scale; set by Set_MassFaktor.
inline float sMassFaktor = 0;

// pi as the measurements use it.
inline constexpr double kPi = 3.14159265358979;

// Reads the point table of that name from the map's database into
// entries::arrPunkte, points 1 to nXlsRow in table order (index 0 and the
// index after the last stay (0, 0)), and leaves entries::rsPunkte open on
// it. Reading ends at the first row whose xf is below -15000 (the texture
// marker). A name that is no table of the database, or any failure, gives
// an empty list (nXlsRow 0); nothing is reported.
void Load_Punkttabelle(const QString& table);

// The area (square map pixels) and the closed outline (map pixels, the last
// point joined to the first, also for a line) of the entry's point table
// (entries::polyTableName of the ID), and both in the scale's unit. A
// leading "-" (an inactive entry) is taken off the caller's name. Afterwards
// no line or area is active for vertex editing, and the entry recordset
// stands after its last row. A failure asks "Fehler - Polygon berechnen"
// with OK (go on) and Cancel (end with the results so far). A missing point
// table is said in a box and gives false with all four results 0.
bool Calc_Punkttabelle(QString& table, std::int32_t& area, double& areaInUnits, std::int32_t& outline,
                       double& outlineInUnits);

// The same four results for the figure in the current row of the entry
// recordset, from |Typ| (20 rectangle, 21 square, 22 ellipse, 23 circle)
// and its width and height (Xline, Yline): an ellipse by Ramanujan's second
// formula with its half axes rounded; another Typ leaves area and outline as
// passed. The ID is not read. A failure asks "Fehler - Flächenstatistik"
// with OK (go on) and Cancel.
void Calc_Figur(const QString& id, std::int32_t& area, double& areaInUnits, std::int32_t& outline,
                double& outlineInUnits);

// The start of every report that counts or lists entries: typing waiting in
// the map's box is stored and a new text left blank goes
// (mapview::Store_TypingAndEnd), so the report counts the rows the table
// keeps. Counted before, a blank new text was reported and then dropped by
// the report's own window, which ends the typing.
void Store_TypingBeforeReport();

// Check_Massstab, then sMassFaktor = Map.MASS with a scale, else the
// printed millimetres per map pixel.
void Set_MassFaktor();

// The direction from a point to another that lies dx, dy map pixels away
// (y down): degrees clockwise from the map's up, above -180 up to 180; 0
// for (0, 0). 32-bit offsets: maps are wider than 16 bits.
double Get_Winkel(int dx, int dy);

// The value with the mask "### ### ##0.00", right-aligned to 10 characters
// (a longer text whole).
QString Format_Zahl(double value);

// Called while the north arrow is placed with the current row's position and
// the pointer's; it does nothing, by design of the measuring tools.
void Mass_Platzhalter(int a, int b, int c, int d);

}  // namespace analysis
