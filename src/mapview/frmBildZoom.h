// The zoom-factor window: a small tool window beside the map that sets any
// zoom as a factor with two decimals (1.00 = 100 %). The factor is typed
// (applied when the window closes) or stepped by 0.01, 0.1 or 1 with three
// spin controls (applied at once).
#pragma once

#include "platform/ui/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <array>

namespace mapview {

// An up/down control that rests between clicks: its upper arrow lowers the
// value by 1, its lower arrow raises it by 1, within Min to Max. Every
// change of the value, also one made by code, reports Change.
class SpinControl : public QWidget {
    Q_OBJECT
public:
    explicit SpinControl(QWidget* parent = nullptr);

    int Value() const { return value_; }
    // Sets the value (bounded to Min to Max); reports Change when it differs.
    void setValue(int value);
    int Min = -1;
    int Max = 10;

    void clickUp();
    void clickDown();

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

Q_SIGNALS:
    void Change();

private:
    int value_ = 0;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};

}  // namespace mapview

namespace forms {

class frmBildZoom : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmBildZoom();

    QLabel* Label1 = nullptr;
    QLineEdit* Fak = nullptr;  // the factor as text
    // Index 0 steps the hundredths, 1 the tenths, 2 the units.
    std::array<mapview::SpinControl*, 3> Zspin{};
    QPushButton* Command1 = nullptr;  // "Ok"

    // --- public state ----------------------------------------------------------
    float Zf = 1;  // the factor, 1 / Map.Bzf
    bool FakChange = false;  // the text of Fak changed since loading
    bool Spb = false;  // the window's own spin reset is being processed

    void Form_Load() override;
    void Fak_Change();
    void Zspin_Change(int Index);
    void Command1_Click();
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    // The spin's own reset has been handled: the view is rebuilt, the text
    // refreshed and the guard released.
    void finishSpin(int Index);
};

}  // namespace forms

inline ui::FormRef<forms::frmBildZoom> frmBildZoom;

namespace mapview {

// The factor as the window shows it: "0.00" with the user's decimal separator.
QString zoomFactorText(float zf);
// A factor read from the window's text: a decimal comma or point, bounded
// to 0.1 to 10 (a text without a number gives 0.1).
float typedZoomFactor(const QString& text);
// A factor bounded as a typed one is.
float boundedTypedFactor(float zf);

}  // namespace mapview
