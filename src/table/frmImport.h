// The window "Karteneinträge importieren": chooses another map's entry
// database (the source), shows its rows, narrows them by a filter or lets
// the user pick rows, takes change rules, imports the chosen rows into the
// open map (marker row, duplicate questions, new names and point tables for
// lines, areas and figures, positions converted through the two maps'
// metric grids) and undoes the imports since the source was chosen.
//
// The source file itself is only read: it is compacted into Import.MDB in
// the program folder, and the grid, the filter's trimming and cell edits
// work on that copy.
#pragma once

#include "document/ToolWindowForm.h"
#include "platform/dao/DataControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

namespace table {
class DBGrid;
}

namespace table::import {

// State of the import that outlives the window (kept for the program run).
struct ImportState {
    QString strSourcePath;  // the source database as chosen
    int nFilterItem = -1;
    int nChangeItem = -1;
    int nImportCount = 0;  // rows written by the current or last run
    QString varMarkBookmark;  // the last run's marker row
    int nImportNr = 0;  // running number of imported lines, areas and figures
};
ImportState& state();

// The working copy of the source in the program folder.
QString importCopyPath();

}  // namespace table::import

namespace forms {

class frmImport : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmImport();
    ~frmImport() override;

    QLabel* lblInfo = nullptr;
    QPushButton* btnFile = nullptr;
    QLabel* lblPfeil = nullptr;
    QLabel* lblMarkDs = nullptr;
    dao::DataControl* Dt = nullptr;
    table::DBGrid* DBSource = nullptr;
    QPushButton* btnSize = nullptr;
    QGroupBox* frAction = nullptr;
    QRadioButton* optAll = nullptr;
    QRadioButton* optFilter = nullptr;
    QRadioButton* optSelect = nullptr;
    QGroupBox* frFilter = nullptr;
    QComboBox* cmbFilter = nullptr;
    QPushButton* btnTakeFilter = nullptr;
    QLabel* lblFilter = nullptr;
    QRadioButton* optFilterYes = nullptr;
    QRadioButton* optFilterExcl = nullptr;
    QGroupBox* frChange = nullptr;
    QCheckBox* chkChange = nullptr;
    QComboBox* cmbChange = nullptr;
    QLabel* lblChange = nullptr;
    QPushButton* btnEnd = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnReset = nullptr;

    // The database Dt shows (Import.MDB), open while a source is loaded.
    dao::Database dbSource;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    // Refills the filter and change tables from Dt's fields.
    void FilterClear();

    void btnFile_Click();
    void btnTakeFilter_Click();
    void btnSize_Click();
    void btnReset_Click();
    void btnHelp_Click();
    // One import run.
    void btnAdd_Click();
    void optAll_Click();
    void optFilter_Click();
    void optSelect_Click();
    void chkChange_Click();
    void cmbFilter_Click(int index);
    void cmbFilter_Change();
    void cmbChange_Click(int index);
    void cmbChange_Change();
    void DBSource_SelChange();

private:
    void placeOnTop(bool onTop);
    void bindWholeSource();
    void buildColumns();
    // The grid shows Dt's rows again, its columns as the layout gives them.
    void showRows();
    bool loadSource();
    void showNothingFound(int count);
    void filterOptionChosen(bool selection);
    bool busy_ = false;  // a run or a choice is under way
};

}  // namespace forms

inline ui::FormRef<forms::frmImport> frmImport;

namespace table {

// "aus anderer Velkor-Datenbank *.mdb": shows the import window.
void mnuImportMDB_Click();

}  // namespace table
