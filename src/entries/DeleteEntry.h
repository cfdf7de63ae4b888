// Deleting the active entry of the map after the user's confirmation, and
// deleting all marked entries after one question.
#pragma once

#include <QString>
#include <QStringList>

namespace entries {

// The question that names the entry: its kind ("Text", "Symbol", "Bild",
// the ID of a line, area or figure ...), its text and "Soll dieser Eintrag
// gelöscht werden?". n is the entry's Typ without the mark. `assigned`
// entries assigned to it (a line, area or figure) are named: they stay.
QString deleteQuestionText(int n, const QString& id, const QString& eintrag, const QString& schrift,
                           int groesse, int assigned = 0);

// The entries assigned to any of these lines, areas or figures (by their
// IDs), those whose own Typ is marked left out when `unmarkedOnly`.
int assignedEntryCount(const QStringList& targetIds, bool unmarkedOnly = false);

// The sentence a deletion question adds about them ("" for none).
QString assignedEntriesNote(int assigned, bool marked);

// What a deletion acts on.
enum class DeleteTarget {
    // What the map window shows as active: a new, unstored text or figure is
    // only given up, a marked entry brings the deletion of all marked
    // entries, and with Map.BezugPunkt set only the reference line goes.
    Active,
    // Exactly the row of Map.Lesezeichen, after the same question, whatever
    // the in-place controls show and whether it is marked or not.
    Row,
};

// Deletes the active entry (the row of Map.Lesezeichen) after asking
// (Yes/No, No the default; an entry still being drawn, "Entwurf", is not
// asked about). The header row is never deleted; with the header row alone
// the map has no entries, which a hint says. A line's or area's point table
// goes with it, the scale with a scale bar, the grid-square state follows a
// grid square, and a text window's "*" mark of the entry is taken back.
// Afterwards the last row is the active entry, the in-place controls are
// hidden, the table is "Dirty", the map is redrawn and the toolbar normal.
void Delete_Eintrag();
void deleteEntry(DeleteTarget target);

// Drops a point table of the map's entry database (a table that does not
// exist is no error; a name that is no point table's, or a table a row still
// names, drops nothing) and ends the drawing of lines and areas.
void Delete_Table(const QString& sTable);

// Deletes every marked entry (Typ 100 or more, every kind) after one
// question; the header row stays, the point tables stay. Afterwards the
// last row is the active entry, the marks are withdrawn and the map is
// redrawn. No changes nothing and does not redraw.
void Delete_Markierte();

// Its deletion: every row whose Typ is 100 or more goes, in one statement,
// and the table is "Dirty"; true when a grid square was among them.
bool deleteMarkedRows();

}  // namespace entries
