// The small windows around the entry table's columns: adding a user column,
// removing one, hiding columns of the grid, the stand-by window of the
// switched-off table and the list window "Karteneinträge". The work of adding
// and removing is done by Add_Spalte and Delete_Spalte of the entry database
// module; columns are chosen by clicks on the grid's headers.
#pragma once

#include "platform/ui/Forms.h"

#include <QComboBox>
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

// "Tabellenspalte verbergen": while it is open every header click hides its column.
class frmSpltHide : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmSpltHide();

    QLabel* Label1 = nullptr;
    QPushButton* cmdFertig = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void cmdFertig_Click();
};

// The stand-by window of the switched-off table: a small child window at
// the bottom of the main window; taking the focus shows the table again.
class frmTblSymb : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmTblSymb();
    ~frmTblSymb() override;

    void Form_Load() override;
    void Form_GotFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void placeAtBottom();
};

// "Karteneinträge": lists of the entries by kind; only the texts are filled.
class frmEintraege : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmEintraege();

    QComboBox* cmbFigur = nullptr;
    QComboBox* cmbFlaechen = nullptr;
    QComboBox* cmbLinien = nullptr;
    QComboBox* cmbText = nullptr;

    void Form_Load() override;
};

}  // namespace forms

inline ui::FormRef<forms::frmSpalteApp> frmSpalteApp;
inline ui::FormRef<forms::frmSpalteDel> frmSpalteDel;
inline ui::FormRef<forms::frmSpltHide> frmSpltHide;
inline ui::FormRef<forms::frmTblSymb> frmTblSymb;
inline ui::FormRef<forms::frmEintraege> frmEintraege;

namespace table {

// The column menu's "Einfügen": shows the add-column dialog.
void mnuSpaltInsert_Click();
// The column menu's "Entfernen": shows the remove-column dialog, or says that
// the grid has no column to remove.
void mnuSpaltDelete_Click();
// "&Verbergen": the hide-column dialog over the maximised table.
void mnuSpaltHide_Click();
// "&Anzeigen": every column of the grid shown again.
void mnuSpaltShow_Click();

}  // namespace table
