// The printer set-up dialog (printer and orientation) on the program's own
// printer, so the choice stays with it: a small dialog of the program's own
// (it prints nothing, so it asks for no output file); tests may install a
// scripted answer.
#pragma once

#include <QPageSize>
#include <QString>

#include <functional>

class QPrinter;

namespace ui {

struct PrinterSetupRequest {
    QPrinter* printer = nullptr;  // the printer the dialog acts on
    int orientation = 1;  // preset, and chosen: 1 portrait, 2 landscape
    QString deviceName;  // the printer chosen (empty: the printer's own)
    QPageSize paper;  // preset, and chosen: the paper the pages are cut for
    bool cancelError = true;  // cancelling raises error 32755
};

// Shows the dialog; false when cancelled (and cancelError is not set).
bool printerSetupDialog(PrinterSetupRequest& request);

// The program's printer: the print dialog (UiHost::printDialog) acts on it
// too, so a choice made there stays with it. Null: a printer of the
// dialog's own.
void setProgramPrinter(QPrinter* printer);
QPrinter* programPrinter();

// Replaces the dialog (tests); an empty function brings the Qt dialog back.
// The function returns false for a cancelled dialog.
void setPrinterSetupHandler(std::function<bool(PrinterSetupRequest&)> handler);

}  // namespace ui
