// The entry property windows as far as the entry procedures use them so far.
// Each window's own work (choosing colours, widths, fonts, symbols, the
// reference line's form ...) comes with its own part of the program; until
// then a window holds its caption, its open flag and the members that
// activation, text storing and the fill samples read or set.
#pragma once

#include "document/ToolWindowForm.h"
#include "entries/ColourWindow.h"
#include "entries/InfoWindow.h"
#include "entries/LineEndsWindow.h"
#include "entries/ReferenceLineWindow.h"
#include "entries/WidthWindow.h"
#include "platform/ui/ColourControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>

#include <array>
#include <functional>

namespace forms {

// "Figur zeichnen" / "Figur korrigieren": the kind of a new or the active
// figure, its size in millimetres and its colour, fill and width buttons.
class frmFigur : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmFigur();

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    // Chooses kind Index (0 to 3).
    void Checkbox_MouseUp(int Index, int Button, int Shift, float X, float Y);
    // A release in the kind frame at y twips chooses the kind of that row.
    void frameForm_MouseUp(int Button, int Shift, float X, float Y);
    void txtLaenge_Change();
    void txtBreite_Change();

    // "1" from loading until the window unloads, then "0".
    QString Tag;
    int chosenKind = -1;
    QWidget* frameForm = nullptr;
    std::array<QCheckBox*, 4> Checkbox{};
    std::array<QLabel*, 4> Shape{};
    QLineEdit* txtLaenge = nullptr;
    QLineEdit* txtBreite = nullptr;
    QLabel* lblLaenge = nullptr;
    QLabel* lblBreite = nullptr;
    QLabel* lblInfo = nullptr;
    QPushButton* btnFarb = nullptr;
    QPushButton* btnFuell = nullptr;
    QPushButton* btnBreite = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace forms

inline ui::FormRef<forms::frmFigur> frmFigur;
