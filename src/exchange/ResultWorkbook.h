// The spreadsheet link: the result workbook of the spreadsheet reports. No
// spreadsheet program is automated; the workbook is an .xlsx file named like
// the map's entry database, read into a sheet model (platform/sheet) when it
// exists, filled by the reports and written whole at their save point, then
// shown once in the desktop's spreadsheet program.
//
// A workbook holding what the model cannot carry (charts, comments, merged
// cells ...) is never rewritten: the report goes into the first of
// "<map>-2.xlsx", "<map>-3.xlsx" ... that is missing or can be carried whole.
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
// The result workbook's path as the entry database names it (the report
// may land in a "-2" sibling of it).
inline QString strWorkbook;
// Prompt and answer (1 OK, 2 Cancel) of the last message of the link.
inline QString strXlsMsg;
inline int nXlsMode = 0;
// Set by Add_Worksheet for the spreadsheet reports.
inline bool bSortData = false;

// The workbook named like an entry database: its own extension (any letter
// case) replaced by ".xlsx", in its folder; empty for an empty path.
QString resultWorkbookName(const QString& mdbPath);

// Reads (or starts) the open map's result workbook into objWorkbook; without
// an entry database a message says so and objWorkbook stays empty.
void Open_EXCEL();
// Opens the result workbook, sets the reports' scale factor (Set_MassFaktor,
// which moves the entry recordset), sets bSortData and leaves in
// objWorksheet the empty sheet of that name, last and active: one of that
// name is emptied; an empty default sheet (a name with "Tab") is reused or
// removed, one with content stays.
void Add_Worksheet(const QString& name);
// The part of Add_Worksheet that prepares the sheet, for the open workbook.
void Use_Worksheet(const QString& name);
// Drops the references to the workbook and the sheet.
void Close_EXCEL();
void Release_Workbook();

// The save point of a worksheet report: writes the workbook (asking to close
// it first when another program holds it open, a lock file beside it) and
// opens it once in the spreadsheet program. A write failure raises a
// vb::VbError (75) and leaves the file as it was. True when a program shows
// the workbook (otherwise a message has said so).
bool Write_Workbook();
// The same for the reports: a failure is shown, naming the file.
void Save_Workbook();

// The file the result workbook was last read from or written to (empty
// before the first Open_EXCEL).
QString resultWorkbookFile();

}  // namespace exchange
