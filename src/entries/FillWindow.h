// The fill window "… füllen" (frmFill): one of eight fill patterns and
// "Deckend" or "Transparent" for the active area, figure or grid square.
// Every choice is written at once through Set_Fuellung (mode 2) and the map
// is redrawn; there is nothing to apply or cancel.
#pragma once

#include "document/ToolWindowForm.h"
#include "platform/ui/ColourControls.h"

#include <array>
#include <optional>
#include <utility>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace forms {

class frmFill : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmFill();

    QGroupBox* Frame1 = nullptr;  // "Füllmuster"
    // The patterns, index = fill code − 1; beside each its sample.
    std::array<QRadioButton*, 8> OptBut{};
    std::array<ui::ColourSwatch*, 8> Shape{};
    QGroupBox* Frame2 = nullptr;  // "Stil"
    QRadioButton* optTransparent = nullptr;
    QRadioButton* optOpaque = nullptr;
    QPushButton* btnFarbe = nullptr;
    QPushButton* btnStrichbr = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnTake = nullptr;
    // Cleared by the fill procedure after a figure was written.
    QString Tag;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    void OptBut_Click(int Index);
    void optOpaque_Click();
    void optTransparent_Click();
    void btnFarbe_Click();
    void btnStrichbr_Click();
    void btnHelp_Click();
    // A press in the pattern frame at y twips from its top selects the row
    // under it, as a click on that row's option would.
    void Frame1_MouseDown(int Button, int Shift, double x, double y);

    // The index of the first selected pattern, -1 when none is.
    int selectedPattern() const;
    // Selects the pattern of a fill code (|code| − 1); a code without one
    // (0, beyond 8) leaves every pattern unselected. The covering follows
    // the sign. No handler runs.
    void showCode(int code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Enter presses the default button "Schließen".
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refreshColourWindows();
    void placeBesideColourWindow();
    // The colour window's left edge and width as loading found them, until
    // the window is first shown.
    std::optional<std::pair<int, int>> colourPlace_;
};

}  // namespace forms

inline ui::FormRef<forms::frmFill> frmFill;

namespace entries {

// The pattern row a press at y selects, given the top of each row's sample
// in the same unit: the last row from the second on whose top lies above
// y, else the first.
int fillRowAt(double y, const std::array<double, 8>& rowTops);

// The fill code of an entry as the fill window reads it: Yline for a line or
// area (Typ 4, 40); for a grid square (16) or figure (20 to 24), also marked,
// the number after the first character of Schrift. Nothing for other kinds.
std::optional<int> fillCodeOfRow(int typ, int yline, const QString& schrift);

}  // namespace entries
