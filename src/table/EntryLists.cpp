#include "table/EntryLists.h"

// Both menus come with the table window's commands; until then there is no
// list to fill.
void List_Unsichtbare() {}
void List_Inaktive() {}
