// Inactive and hidden entries: an inactive entry's ID begins with "-", a
// hidden entry's Typ is negative. The operations of the object menu change
// these states in the entry's own row of rsMapData, and the two lists of the
// main window's object menu (mnuObjActX, mnuObjVisX, each item's Tag the
// bookmark of its row) offer the entries to bring back one by one. The
// header row and the marker rows of imports ("Import:") are never listed or
// changed.
#pragma once

// Refills the list of hidden entries (Typ below 0; Eintrag cut to 15).
void List_Unsichtbare();
// Refills the list of inactive entries (ID beginning with "-"; Eintrag cut to 25).
void List_Inaktive();

// The active entry hidden (a hidden one shown again), or all marked entries
// after a question: Typ t becomes -t, a marked one -(t mod 100); a base Typ
// of 0 becomes -100. Showing gives back the base Typ (0 for -100), so hiding
// and showing leave the row as it was (a marked one loses its mark). Every
// operation that changes a row marks the table changed, so "Sichern" writes
// a row shown or activated again.
void Set_ObjUnsichtbar();
// The active entry inactivated, or all marked entries after a question.
void Set_ObjInaktiv();
// The entry of item nIndex of the list of hidden (inactive) entries.
void Set_ObjSichtbar(int nIndex);
void Set_ObjAktiv(int nIndex);
// Every entry shown (activated); the list emptied. Set_AllSichtbar leaves the
// redraw to its caller.
void Set_AllSichtbar();
void Set_AllAktiv();
