// The options dialog "Optionen": the toolbar's place, look and visibility,
// the status bar, the unit of the position read-out, the palette, the tips
// and the page-cut lines. Almost every control acts at once; "Übernehmen"
// applies the toolbar page or saves the palette. Modeless; unloaded on every
// close, so the check boxes open with their fixed values each time.
#pragma once

#include "platform/ui/Forms.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace forms {

class frmOptions : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmOptions();

    QTabBar* tbsOptions = nullptr;
    std::array<QWidget*, 4> picOptions{};  // the pages, by tab
    // Page 0: the toolbar.
    QGroupBox* fraSample1 = nullptr;
    QGroupBox* fraPosition = nullptr;
    QRadioButton *optOben = nullptr, *optUnten = nullptr, *optLinks = nullptr, *optRechts = nullptr;
    QGroupBox* fraAspekt = nullptr;
    QRadioButton *optRelief = nullptr, *optFlach = nullptr;
    QCheckBox *ckText = nullptr, *ckBild = nullptr, *ckSichtbar = nullptr;
    // Page 1: the status bar.
    QGroupBox* fraStatus = nullptr;
    QCheckBox* ckShow = nullptr;
    QGroupBox* fraPosMouse = nullptr;
    QRadioButton *optKoord = nullptr, *optMetr = nullptr, *optPixel = nullptr;
    // Page 2: the palette.
    QGroupBox* fraPalette = nullptr;
    QPushButton *cmdPalStandart = nullptr, *cmdPalChange = nullptr;
    QLabel* Image1 = nullptr;
    // Page 3: other settings.
    QGroupBox* fraSample3 = nullptr;
    QCheckBox *ckTipps = nullptr, *ckNoSpace = nullptr, *ckBlattschnitt = nullptr;
    QPushButton *cmdApply = nullptr, *cmdCancel = nullptr, *cmdOK = nullptr;

    // "No" while Form_Load selects the option buttons.
    QString Tag;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    void tbsOptions_Click();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdPalChange_Click();
    void cmdPalStandart_Click();
    void ckTipps_Click();
    void ckBlattschnitt_Click();
    void ckShow_Click();
    void ckSichtbar_Click();
    void ckText_Click();
    void ckNoSpace_Click();
    void optPixel_Click();
    void optMetr_Click();
    void optKoord_Click();
    void optRelief_Click();
    void optFlach_Click();
    void optOben_Click();
    void optUnten_Click();
    void optLinks_Click();
    void optRechts_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toTopOrBottom(int align);
    void toSide(int align);
};

}  // namespace forms

inline ui::FormRef<forms::frmOptions> frmOptions;
