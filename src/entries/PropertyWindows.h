// The entry property windows as far as the entry procedures use them so far.
// Each window's own work (choosing colours, widths, fonts, symbols, the
// reference line's form ...) comes with its own part of the program; until
// then a window holds its caption, its open flag and the members that
// activation, text storing and the fill samples read or set.
#pragma once

#include "document/ToolWindowForm.h"
#include "platform/ui/ColourControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

#include <array>

namespace forms {

// "Farbe": the colour window. Its buttons show the chosen fore, back and
// frame colours; its swatches the 16 palette colours.
class frmFarb : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmFarb();

    ui::ColourButton* btnVG = nullptr;
    ui::ColourButton* btnHG = nullptr;
    ui::ColourButton* btnRA = nullptr;
    std::array<ui::ColourSwatch*, 16> shpFarb{};
    // The palette indexes chosen in the window.
    short VG = 0;
    short HG = 15;
    short RA = 0;

    void Form_Load() override;
    // Shows the active entry's colours (nFarbeVG, nFarbeHG, nFarbeRA) on the buttons.
    void Set_Farben();
    // The caption for the active entry; waits for the colour window's own part.
    void frmFarb_Caption();
};

// The width window. Set_DrawBreite waits for the window's own part.
class frmDrawBreite : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmDrawBreite();
    void Set_DrawBreite() {}
};

// The figure window.
class frmFigur : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmFigur();
};

// The reference-line window: the three forms of a text's reference line.
class frmRfline : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmRfline();
    QRadioButton* optLine = nullptr;
    QRadioButton* optPfeil = nullptr;
    QRadioButton* optRect = nullptr;
};

// The font window: its sample text and the "perspex" option.
class frmSchrift : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmSchrift();
    // Opening the window shows the current font (strSchrift) in the in-place box.
    void Form_Load() override;
    QLineEdit* txtMuster = nullptr;
    QCheckBox* chkPerspex = nullptr;
    bool Ini = false;  // the window is being filled by code
};

// The symbol window, with its pages "Schrift" and "Symbole".
class frmSymbol : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmSymbol();
    QTabBar* rgcard = nullptr;
};

// The line-ends window.
class frmLineEndpunkte : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmLineEndpunkte();
    QLabel* lblLine = nullptr;
};

// The property-transfer window. SetPropObjekt waits for its own part.
class frmPropTransfer : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmPropTransfer();
    void SetPropObjekt() {}
};

// The assignment info window of entries to areas and lines.
class frmInfo : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmInfo();
};

}  // namespace forms

inline ui::FormRef<forms::frmFarb> frmFarb;
inline ui::FormRef<forms::frmDrawBreite> frmDrawBreite;
inline ui::FormRef<forms::frmFigur> frmFigur;
inline ui::FormRef<forms::frmRfline> frmRfline;
inline ui::FormRef<forms::frmSchrift> frmSchrift;
inline ui::FormRef<forms::frmSymbol> frmSymbol;
inline ui::FormRef<forms::frmLineEndpunkte> frmLineEndpunkte;
inline ui::FormRef<forms::frmPropTransfer> frmPropTransfer;
inline ui::FormRef<forms::frmInfo> frmInfo;

namespace entries {

// Fills the font window from the active row; waits for the font window's own part.
inline void Get_Schrift_Eintrag() {}

}  // namespace entries
