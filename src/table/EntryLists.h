// The main window's menu lists of hidden and of inactive entries.
#pragma once

// Refills the list of hidden entries (Typ below 0).
void List_Unsichtbare();
// Refills the list of inactive entries (ID beginning with "-").
void List_Inaktive();
