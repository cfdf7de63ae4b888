// The window "Karteneinträge suchen (und ersetzen)": finds entries by
// criteria on any field of MapData, shows each hit on the map and in the
// entry table, replaces values in one hit or in all further hits, and
// restores the last undo point. It reads and writes through the entry
// table's recordset, taken afresh from Tbl.Data1 at every step.
#pragma once

#include "document/ToolWindowForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QVector>

namespace table {

// One criterion of a search run.
struct SuchKriterium {
    QString Feld;  // the field's name, cut to 10 characters
    QString Wert;  // the value without its "*" marks, cut to 80 characters
    QString Modus;  // "A" whole, "L" beginning, "R" end, "M" anywhere, "" none
    int Laenge = 0;
};

// The criterion of a search item ("Eintrag = Baum*"); false for an untouched
// item (ending in "= *"). An item without "=" raises.
bool parseCriterion(const QString& item, bool wholeWord, SuchKriterium& out);
// Whether the criterion holds for a field's text; suchWert receives the
// value as compared. Letters are upper-cased one by one unless letter case
// counts (a whole-string upper-casing turns "ß" into "SS" and shifts lengths).
bool criterionHolds(const SuchKriterium& k, const QString& fieldText, bool caseSensitive, QString& suchWert);
// The partial replacement: newValue (without its "*") written over the old
// value from where suchWert stands in it, never past its end.
QString partialReplacement(const QString& oldValue, const QString& newValue, const QString& suchWert,
                           bool caseSensitive);
// Upper-cases character by character.
QString upperChars(const QString& text);

}  // namespace table

namespace forms {

class frmReplace : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmReplace();
    ~frmReplace() override;

    QGroupBox* fraSearch = nullptr;
    QComboBox* cmbSearch = nullptr;
    QLabel* lblSearch = nullptr;
    QGroupBox* fraReplace = nullptr;
    QComboBox* cmbReplace = nullptr;
    QLabel* lblReplace = nullptr;
    QPushButton* btnEintrag = nullptr;
    QPushButton* btnSchrift = nullptr;
    QPushButton* btnFontSize = nullptr;
    QPushButton* btnFarbe = nullptr;
    QPushButton* btnPaste = nullptr;
    QCheckBox* chkWort = nullptr;
    QCheckBox* chkGrossKlein = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnReplace = nullptr;
    QPushButton* btnReplaceAll = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnEnd = nullptr;

    // State of the window.
    int SuchFeld = 0;
    int ErsetzFeld = -1;
    bool ListenBereit = false;
    QVector<table::SuchKriterium> Kriterien;
    int KritZahl = 0;
    bool Treffer = false;
    int Gefunden = 0;
    int Ersetzt = 0;
    bool AlleErsetzen = false;
    QString SuchWert;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    // Fills both lists from the fields of the entry recordset.
    void ComboClear();
    // Search mode ("&Suchen") or replace mode ("&Ersetzen").
    void setMode(bool replace);

    void btnSearch_Click();
    void btnReplace_Click();
    void btnReplaceAll_Click();
    void btnBack_Click();
    void btnPaste_Click();
    void btnEintrag_Click();
    void btnSchrift_Click();
    void btnFontSize_Click();
    void btnFarbe_Click();
    // An item chosen (0-based index) and the edited text of each list.
    void cmbSearch_Click(int index);
    void cmbSearch_Change();
    void cmbReplace_Click(int index);
    void cmbReplace_Change();

private:
    void searchRun();
    void replaceStep();
    void closingStep();
    bool testCriterion(int k, bool& failed);
    void takeOver(int index, const QString& text);
    bool busy_ = false;  // a run is under way: clicks start no second one
    // "Alle ersetzen": its open transaction and the painting it holds back,
    // ended before the result box so the rows are saved when the user reads it.
    // Commits "Alle ersetzen"; the failure's description when nothing reached
    // the file (rolled back), else empty.
    QString endReplaceAll();
    bool replaceAllOpen_ = false;
    bool tableUpdates_ = true;
    // Where the run goes on: the last hit, or the first row of a new run. The
    // table's own current row may have moved meanwhile (the map's redraw
    // walks the rows), and a run must never test a row twice.
    QString runBookmark_;
};

}  // namespace forms

inline ui::FormRef<forms::frmReplace> frmReplace;

namespace table {

// The menu commands "&Suchen" and "&Ersetzen".
void mnuSuchen_Click();
void mnuReplace_Click();

}  // namespace table
