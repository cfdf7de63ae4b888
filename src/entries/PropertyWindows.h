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
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <array>
#include <functional>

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

// One sample bar of the width window: a black bar as thick as its width,
// with a border while it is the chosen one.
class WidthBar : public QFrame {
public:
    WidthBar(int twips, QWidget* parent);
    // The bar's width in twips (25 to 200).
    int Width() const { return twips_; }
    // 0 no border, 1 a solid one.
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    gdi::VbColor FillColor() const { return fill_; }
    void setFillColor(gdi::VbColor c);
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int twips_;
    int borderStyle_ = 0;
    gdi::VbColor fill_ = 0;
};

// The width window: eight bars for the widths 1 to 8 and the chosen width in
// millimetres. Set_Breite fills it; a click on a bar applies its width. The
// rest of the window (its placing, Set_DrawBreite) waits for its own part.
class frmDrawBreite : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmDrawBreite();
    void Set_DrawBreite() {}

    // Bar i (0 to 7) stands for width i + 1; another index is error 340.
    WidthBar& shp(int i);
    short StrichBrPix = 0;  // the chosen bar's width in twips
    float StrichBr = 0;  // the same in millimetres
    QString StrichBrTx;  // StrichBr as shown
    QLineEdit* txtBreite = nullptr;

private:
    std::array<WidthBar*, 8> bars_{};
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
    // A press on the map while the window is open makes it the default
    // button, in light magenta, to draw the eye to the window.
    QPushButton* cmdClose = nullptr;
};

// The line-ends window.
class frmLineEndpunkte : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmLineEndpunkte();
    QLabel* lblLine = nullptr;
};

// The assignment info window of entries to areas and lines: what is to be
// assigned waits here until the user activates the target. The property
// dialogs built on it later add their own controls.
class frmInfo : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmInfo();
    // Unloading ends a pending assignment: the label is hidden, the toolbar
    // button "Gruppe" released and the other tool windows brought back.
    void Form_Unload(int& Cancel) override;

    QString Tag;  // the assignment word ("AdObj", "AdMark", "AdObjLin", "AdMarkLin")
    QString Bkm;  // bookmark of the entry that was active when the command started
    QLabel* Label1 = nullptr;
};

}  // namespace forms

inline ui::FormRef<forms::frmFarb> frmFarb;
inline ui::FormRef<forms::frmDrawBreite> frmDrawBreite;
inline ui::FormRef<forms::frmFigur> frmFigur;
inline ui::FormRef<forms::frmRfline> frmRfline;
inline ui::FormRef<forms::frmLineEndpunkte> frmLineEndpunkte;
inline ui::FormRef<forms::frmInfo> frmInfo;
