// The two windows of the population statistics: the options of the
// population parameters ("Optionen - Populationsparameter berechnen") and
// the assignment of text entries to the map's colours ("Texteinträge den
// Faben der Karte zuordnen:"). Both run their report inside the click of
// "Berechnen"; a window whose report is running refuses to unload and only
// hides, and unloads once the report has returned.
#pragma once

#include "platform/ui/Forms.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace forms {

class frmPopOptions : public ui::Form<QWidget> {
public:
    frmPopOptions();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    QTabWidget* tbsOptions = nullptr;
    QGroupBox* fraArten = nullptr;
    QRadioButton* optFlch = nullptr;
    QRadioButton* optFig = nullptr;
    QRadioButton* optLin = nullptr;
    QRadioButton* optGroup = nullptr;
    QRadioButton* optAllMark = nullptr;
    QRadioButton* optAll = nullptr;
    QWidget* picOpt = nullptr;
    QGroupBox* fraCalc = nullptr;
    QCheckBox* chkAbundanz = nullptr;
    QCheckBox* chkDominanz = nullptr;
    QCheckBox* chkDiversitaet = nullptr;
    QCheckBox* chkDispersion = nullptr;
    QGroupBox* fraAusgabe = nullptr;
    QRadioButton* optExcel = nullptr;
    QRadioButton* optTextdatei = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdHelp = nullptr;

    // "Berechnen": the colour assignment, or the checks, questions and the
    // population parameters; the window closes in every case.
    void cmdOK_Click();
    void cmdCancel_Click();
    // Ctrl+Tab (key code 9 with exactly Ctrl) selects the next tab.
    void Form_KeyDown(int KeyCode, int Shift);

    // Entries found assigned to figures by the last check.
    int figureCount = 0;

private:
    bool running_ = false;
    bool unloadAfterRun_ = false;
};

class frmZuord : public ui::Form<QWidget> {
public:
    frmZuord();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    // 106 letters "I": the progress bar the run shows a leading part of.
    QString Fortschr;

    QGroupBox* fraArten = nullptr;
    QCheckBox* chkSichtbar = nullptr;
    QCheckBox* chkMarkiert = nullptr;
    QCheckBox* chkAktivierbar = nullptr;
    QCheckBox* chkUnsichtbar = nullptr;
    QRadioButton* optAll = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* chkZahl = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    // "Berechnen" runs the assignment (the caption reads "Stop" meanwhile),
    // "Stop" turns into "Schließen", "Schließen" and "Ok" close the window.
    void cmdOK_Click();
    void cmdCancel_Click();
    void optAll_Click();
    // A box that ends unticked clears optAll.
    void check_Click(QCheckBox* box);

    // Whether the run should go on: the window is loaded and shown.
    bool shown() const;

    // Set while a run works inside this window's click.
    bool running = false;
    // After a run: the unload the window refused while it ran.
    void finishPendingUnload();

private:
    bool unloadAfterRun_ = false;
};

}  // namespace forms

inline ui::FormRef<forms::frmPopOptions> frmPopOptions;
inline ui::FormRef<forms::frmZuord> frmZuord;
