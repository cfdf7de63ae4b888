// The zoom-factor window: a small tool window beside the map that sets any
// zoom as a factor with two decimals (1.00 = 100 %). The factor is typed
// (applied when the window closes) or stepped by 0.01, 0.1 or 1 with three
// spin controls (applied at once).
#pragma once

#include "common/SpinControl.h"
#include "platform/ui/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <array>

namespace forms {

class frmBildZoom : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmBildZoom();

    QLabel* Label1 = nullptr;
    QLineEdit* Fak = nullptr;  // the factor as text
    // Index 0 steps the hundredths, 1 the tenths, 2 the units.
    std::array<common::SpinControl*, 3> Zspin{};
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
