// The margins dialog "Seitenränder": the four print margins of the open map,
// shown as the whole distance from the paper edge (stored margin plus the
// printer's unprintable strip); "übernehmen" stores them in the header row.
#pragma once

#include "platform/ui/Forms.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace forms {

class frmRand : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmRand();

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    // Shows the margin of one side ("L", "R", "O", "U") after its scroll
    // bar changed or got the focus.
    void Show_Raender(const QString& side);
    // "übernehmen"; false when nothing was stored.
    bool btnTake_Click();
    void btnClose_Click();

    // "No" while loading, "Ok" after loading and a take-over, "D" after a
    // scroll bar changed or got the focus.
    QString Tag;

    QLabel* lblLR = nullptr;
    QLabel* lblRR = nullptr;
    QLabel* lblOR = nullptr;
    QLabel* lblUR = nullptr;
    QLineEdit* txtLR = nullptr;
    QLineEdit* txtRR = nullptr;
    QLineEdit* txtOR = nullptr;
    QLineEdit* txtUR = nullptr;
    QScrollBar* scrLR = nullptr;
    QScrollBar* scrRR = nullptr;
    QScrollBar* scrOR = nullptr;
    QScrollBar* scrUR = nullptr;
    QLabel* Label1 = nullptr;  // the notice of the unprintable strips
    QPushButton* btnTake = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Side {
        QString key;
        QLineEdit* text;
        QScrollBar* bar;
        double* margin;
        const float* strip;
    };
    std::array<Side, 4> sides() const;
    void setNoticeColour(bool red);
    // The side's bar to the margin typed into its box, the box left as typed.
    void followTyped(const QString& side);
    bool takenOver_ = false;
};

}  // namespace forms

inline ui::FormRef<forms::frmRand> frmRand;
