// The dialog "Neue Karte erstellen": the paper size of a new, empty map
// (DIN A3 to A6 upright or across, or typed in millimetres). The picture
// being made is shown at its true size in the bitmap window while the dialog
// is open; "Karte erstellen" saves it as a BMP file and opens it as the map.
#pragma once

#include "platform/ui/Forms.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace forms {

class frmMapNeu : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmMapNeu();

    QLabel* Label1 = nullptr;
    QGroupBox* fraFormat = nullptr;
    std::array<QRadioButton*, 7> optDIN{};  // elements 3 to 6: the DIN number
    QRadioButton* optUser = nullptr;
    QGroupBox* fraOrientation = nullptr;
    QRadioButton* optHoch = nullptr;
    QRadioButton* optQuer = nullptr;
    QLineEdit* txtBreite = nullptr;
    QLabel* lblBreit = nullptr;
    QLineEdit* txtHoehe = nullptr;
    QLabel* lblHoch = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdBreak = nullptr;
    QPushButton* cmdHelp = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    void optDIN_Click(int Index);
    void optHoch_Click();
    void optQuer_Click();
    void optUser_Click();
    void txtBreite_Change();
    void txtHoehe_Change();
    void cmdOK_Click();
    void cmdBreak_Click();

    // The picture size the boxes give, in pixels at the screen's resolution.
    QSize pictureSize() const;

private:
    // Sizes the picture in the bitmap window to the typed paper size.
    void Size_Preview();
    // Puts the selected paper size into the boxes, the short side first when upright.
    void showSizes(bool upright);

    // While set, a change of a size box does not resize the picture (the
    // code is filling the boxes).
    bool bSizeLock = false;
};

}  // namespace forms

inline ui::FormRef<forms::frmMapNeu> frmMapNeu;
