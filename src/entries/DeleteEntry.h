// Deleting the active entry of the map after the user's confirmation.
#pragma once

#include <QString>

namespace entries {

// The question that names the entry: its kind ("Text", "Symbol", "Bild",
// the ID of a line, area or figure ...), its text and "Soll dieser Eintrag
// gelöscht werden?". n is the entry's Typ without the mark.
QString deleteQuestionText(int n, const QString& id, const QString& eintrag, const QString& schrift,
                           int groesse);

// Deletes the active entry (the row of Map.Lesezeichen) after asking
// (Yes/No, No the default; an entry still being drawn, "Entwurf", is not
// asked about). The header row is never deleted. A line's or area's point
// table goes with it. Afterwards the last row is the active entry, the
// in-place controls are hidden, the table is "Dirty" and the map is redrawn.
void Delete_Eintrag();

// Deletes a table of the map's entry database; a table that does not exist
// is no error.
void Delete_Table(const QString& sTable);

}  // namespace entries
