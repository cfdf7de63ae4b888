// Commands of the "&Einträge" menu that hand entries to other formats and
// tools: the overlay import, the two exports, search, replace and SQL.
#pragma once

namespace forms {
class frmMDI;
}

namespace mainwindow {

void mnuOVL_Import_Click();
void mnuOvlExportxls_Click();
// "ex&portieren nach EXCEL" of the menu "&Tabelle".
void mnuExportxls_Click();
// "&Austauschen" > "mit &EXCEL": takes the undo point, labels the undo item
// and shows the column exchange window.
void mnuExChangeXL_Click();

// "aus einer Excel-Tabelle *.xls": the notice that a workbook is imported
// as a CSV file.
void mnuImportXL_Click();

// Connects the items above (and "->&EXCEL" of "&Flächen") and "&Suchen",
// "&Ersetzen" and "SQL".
void connectEntryToolCommands(forms::frmMDI& mdi);

}  // namespace mainwindow
