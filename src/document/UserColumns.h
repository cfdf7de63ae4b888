// User columns of the entry table: fields of MapData after the twelve
// standard fields, added and removed through the two column dialogs.
#pragma once

#include <QString>

namespace doc {

// The number of standard fields of MapData (ID to Typ); user columns follow.
inline constexpr int StandardFieldCount = 12;

// Whether the name is one of the twelve standard fields (any letter case).
bool Is_StandardField(const QString& name);

// The name a title becomes: trimmed, "Neue Spalte" when empty, "Komment"
// for exactly "Comment".
QString UserColumnName(const QString& title);

// The width of a text column from the dialog's text: its number rounded,
// 10 when below 1.
int UserColumnWidth(const QString& text);

// Appends the user column set in frmSpalteApp to MapData, takes the working
// copy before and after, and reopens the table. Every failure is shown
// (title "Fehler - Spalte anfügen"); OK goes on, Cancel ends the command.
void Add_Spalte();

// Removes the user column whose grid caption is at Tbl.ColSelected. A
// standard field, or a caption that names no user column, is refused and
// nothing changes.
void Delete_Spalte();

}  // namespace doc
