// The grid-square state of the map and the items of the main window's
// "&Planquadrate" menu that follow it.
#pragma once

#include <QChar>
#include <QString>

namespace gridsquares {

// The ID of every row of a grid (its header row and its squares).
inline QString squareId()
{
    return QStringLiteral("Plan") + QChar(31);
}

// Sets the five grid-square items from Map.Planqadr: 0 (no grid) only
// "&erstellen"; 1 to 4 (a shown grid) all but "&erstellen", the show/hide
// item "ausblenden"; -4 to -1 (hidden) neither create nor edit, the
// show/hide item "einblenden". Any other value changes nothing.
void Set_RasterMenus();

// Finds the grid in the entry table: Map.Planqadr becomes sign(Typ) × Ymap
// of the first grid row (|Typ| 17, 117, 16, 116 or 216; 0 becomes 1), or 0
// without one; the tag of mnuRasterAktiv "1" or "0"; then Set_RasterMenus.
// Leaves rsMapData on the grid row found, or at its end: a caller that
// needs its own row keeps its bookmark. Failing steps are skipped without a
// message.
void Check_Raster();

}  // namespace gridsquares
