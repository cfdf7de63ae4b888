// The main window's menu lists of hidden and of inactive entries.
#pragma once

// Refills the list of hidden entries (Typ below 0).
void List_Unsichtbare();
// Refills the list of inactive entries (ID beginning with "-").
void List_Inaktive();

// Hiding, showing, inactivating and activating entries, from the object
// menu. Least forms until the entry table's hidden and inactive entries
// land: they change no row yet.
// The active entry, or all marked entries after a question.
void Set_ObjUnsichtbar();
void Set_ObjInaktiv();
// The entry of item nIndex of the list of hidden (inactive) entries.
void Set_ObjSichtbar(int nIndex);
void Set_ObjAktiv(int nIndex);
// Every entry.
void Set_AllSichtbar();
void Set_AllAktiv();
