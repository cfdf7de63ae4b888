// The result workbook of the spreadsheet reports, in its least form: the
// sheets live in a sheet model (platform/sheet) and are written as an .xlsx
// file beside the map's entry database ("<map>.xlsx"; without a map
// "RESULT.xlsx" in the program folder). Waits for the spreadsheet link, which
// brings the spreadsheet program itself.
//
// The model cannot read a workbook back, so the first report of a program
// run that finds the file already there writes "<map> (2).xlsx" (the next
// free number) instead: sheets written before stay in their file. Within a
// run, each report replaces only its own sheet.
#pragma once

#include <QString>

namespace sheet {
class Workbook;
class Worksheet;
}  // namespace sheet

namespace exchange {

// The open result workbook and the report's sheet; nullptr when none.
inline sheet::Workbook* objWorkbook = nullptr;
inline sheet::Worksheet* objWorksheet = nullptr;
// Set by Add_Worksheet for the spreadsheet reports.
inline bool bSortData = false;

// Opens (or makes) this run's result workbook into objWorkbook.
void Open_EXCEL();
// Opens the result workbook, sets the reports' scale factor (Set_MassFaktor,
// which moves the entry recordset), sets bSortData and leaves in
// objWorksheet an empty sheet of that name behind all others (one of that
// name is emptied and moved there).
void Add_Worksheet(const QString& name);
// Drops the references to the workbook and the sheet; the workbook stays
// open for the next report.
void Release_Workbook();
// The file the result workbook of the open map is written to in this run
// (empty before its first Open_EXCEL).
QString resultWorkbookFile();

}  // namespace exchange
