// "Datenimport aus einer CSV-Datei": reads a ";"-separated file of named
// positions into its list ("Datei öffnen") and writes the rows as text
// entries with undo ("Importieren"). A file whose path holds
// "Postleitzahlen" is turned into a pixel outline file instead. Modeless;
// closes with the map.
#pragma once

#include "exchange/CsvFiles.h"
#include "platform/ui/Forms.h"

#include <QDialog>

#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QStringListModel;

namespace forms {
class frmMDI;

class frmCSVImport : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmCSVImport();

    QAction* mnuOpenFile = nullptr;
    QAction* mnuImport = nullptr;
    QAction* mnuHelp = nullptr;
    QLabel* lblFileName = nullptr;
    QGroupBox* frEintrag = nullptr;
    QListView* cmbEintrag = nullptr;  // every listed line of the file
    QStringListModel* listModel = nullptr;
    QLabel* lblMsg = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* lblVersatz = nullptr;
    QLineEdit* txtXPix = nullptr;
    QLineEdit* txtYPix = nullptr;

    void mnuOpenFile_Click();
    // Reads exchange::strImportFile into the list; false when it was refused.
    bool Read_CSV();
    void mnuImport_Click();
    // The rows of the last reading written as entries (no snapshot, no
    // redraw); false when the user ended the import in a failure box.
    bool importRows();
    void Convert_PLZ_Liste();

    // What the last reading left for the import.
    const std::vector<exchange::ListedLine>& lines() const { return lines_; }
    const exchange::CsvLayout& layout() const { return layout_; }
    // Entries the last import wrote.
    int written() const { return written_; }

private:
    void setList(const QStringList& shown);
    // The list index after the last data row.
    size_t dataEnd() const;
    std::vector<exchange::ListedLine> lines_;
    exchange::CsvLayout layout_;
    int written_ = 0;
};

}  // namespace forms

inline ui::FormRef<forms::frmCSVImport> frmCSVImport;

namespace exchange {
// The main window's CSV commands: the import window, the export.
void connectCsvCommands(forms::frmMDI& main);
// Writes every entry with its pixel position and coordinates into the
// file beside the map ("<database>.csv").
void Export_CSV();
}  // namespace exchange
