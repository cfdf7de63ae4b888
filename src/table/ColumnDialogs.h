// The two small dialogs that add a user column to the entry table and
// remove one again. The work itself is done by Add_Spalte and Delete_Spalte
// of the entry database module.
#pragma once

#include "platform/ui/Forms.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace forms {

// "Neue Spalte in der Tabelle anfügen"
class frmSpalteApp : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmSpalteApp();

    QLineEdit* txtTitel = nullptr;
    QLineEdit* txtBreite = nullptr;
    QRadioButton* optText = nullptr;
    QRadioButton* optInteger = nullptr;
    QRadioButton* optZahl = nullptr;
    QPushButton* comOK = nullptr;
    QPushButton* comBreak = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void comOK_Click();
    void comBreak_Click();
};

// "Tabellenspalte entfernen"
class frmSpalteDel : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmSpalteDel();

    QLabel* Label1 = nullptr;
    QPushButton* comRemove = nullptr;
    QPushButton* comBreak = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void comRemove_Click();
    void comBreak_Click();
    // A click on a column header of the entry table while the dialog is open.
    void HeadClick(int ColIndex);
};

}  // namespace forms

inline ui::FormRef<forms::frmSpalteApp> frmSpalteApp;
inline ui::FormRef<forms::frmSpalteDel> frmSpalteDel;

namespace table {

// The column menu's "Einfügen": shows the add-column dialog.
void mnuSpaltInsert_Click();
// The column menu's "Entfernen": shows the remove-column dialog, or says that
// the grid has no column to remove.
void mnuSpaltDelete_Click();

}  // namespace table
