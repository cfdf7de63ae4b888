// The links to outside data that the toolbar starts: the source-data file of
// the field-data program and the entry table handed to a spreadsheet (the
// sheet "MapData" of the result workbook, shown in the spreadsheet program).
#pragma once

#include "platform/ui/FormGeometry.h"

#include <QRect>

class QString;

namespace dao {
class Recordset;
}
namespace sheet {
class Worksheet;
}

namespace exchange {

// Opens a source-data file to copy its texts into the map. Least form.
void Open_Quelldatei();
// Hands the entry table to the spreadsheet: the table is closed into the
// working copy and marked saved, the main window takes the left half of the
// screen, the working copy's MapData becomes the sheet "MapData" of the
// result workbook (written and shown), and the table is opened again. When
// no program shows the workbook the main window gets back its size and state.
void Export_Pendrix();
// The field names in row 1, then every row of the recordset from its current
// one on: numbers as numbers, texts as texts, nulls empty.
void Fill_EntrySheet(sheet::Worksheet& ws, dao::Recordset& rs);
// The main window in the normal state at the top left, the usable height
// high and half the screen wide.
void Place_MainWindowLeft();

// The main window's state and normal geometry, taken before a command makes
// room beside it and given back when that room is no longer needed.
struct MainWindowPlace {
    int state = ui::vbNormal;
    QRect normal;
    static MainWindowPlace now();
    void restore() const;
};

}  // namespace exchange
