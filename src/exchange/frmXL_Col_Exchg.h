// The column exchange window ("Texteinträge oder Symbole austauschen"):
// replaces entry texts (Eintrag) named in one column of a workbook's active
// sheet by the values of the same rows in another column, entry by entry or
// all at once, and undoes a run from the restore point. The workbook is an
// .xlsx file ("EXCEL - Connect" chooses it, the map's result workbook is
// proposed), read afresh by every run.
#pragma once

#include "exchange/DataLinks.h"
#include "platform/ui/Forms.h"

#include <QWidget>
#include <functional>

class QEventLoop;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace ui {
class ColourButton;
}
namespace sheet {
class Workbook;
}

namespace forms {

class frmXL_Col_Exchg : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmXL_Col_Exchg();
    ~frmXL_Col_Exchg() override;
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    void cmdExcel_Click();
    void txtEndRow_Change();
    void cmdChangeStarten_Click();
    void cmdChange_Click();
    void cmdChangeAll_Click();
    void cmdNoChange_Click();
    void cmdBack_Click();
    void cmdClose_Click();

    QLabel *lbl1, *lbl2, *lbl3, *lbl4, *lbl5, *lbl6, *lbl7, *lblOld, *lblNew;
    QLineEdit *txtSpalte1, *txtSpalte2, *txtStartRow, *txtEndRow;
    QPushButton *cmdExcel, *cmdHelp, *cmdClose, *cmdBack, *cmdChangeStarten;
    ui::ColourButton *cmdNoChange, *cmdChange, *cmdChangeAll;
    QProgressBar* ProgressBar;
    QString endRowTag = QStringLiteral("Yes");

    // The workbook file the runs read.
    QString workbookFile;
    // Called when a run begins to wait for a decision (tests decide there).
    std::function<void()> onWaiting;
    // Whether a run is under way.
    bool running() const { return running_; }

private:
    enum class Decision { Replace, Keep, Abort };
    Decision waitForDecision();
    // The text of a cell of the run's workbook, as the runtime turned a
    // cell's value into text; raises when it cannot be read.
    QString cellText(int row, int column) const;
    // A failure during a run: true when the user chose OK (go on).
    bool runFailure(const class QString& text);

    bool bChange = false, bChangeAll = false, bNoChange = false;
    bool running_ = false, abort_ = false, closeAfterRun_ = false;
    QEventLoop* wait_ = nullptr;
    QTimer* blink_ = nullptr;
    sheet::Workbook* book_ = nullptr;
    QString readFailure_;
    // The main window's place before this window made room beside it.
    exchange::MainWindowPlace mainPlace_;
    bool mainPlaced_ = false;
};

}  // namespace forms

inline ui::FormRef<forms::frmXL_Col_Exchg> frmXL_Col_Exchg;
