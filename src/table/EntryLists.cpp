#include "table/EntryLists.h"

// Both menus come with the table window's commands; until then there is no
// list to fill.
void List_Unsichtbare() {}
void List_Inaktive() {}

// The states of entries come with the entry table's hidden and inactive
// entries; until then no row changes.
void Set_ObjUnsichtbar() {}
void Set_ObjInaktiv() {}
void Set_ObjSichtbar(int nIndex)
{
    (void)nIndex;
}
void Set_ObjAktiv(int nIndex)
{
    (void)nIndex;
}
void Set_AllSichtbar() {}
void Set_AllAktiv() {}
