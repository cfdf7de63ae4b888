// The colour window "Farbe" (frmFarb): the fore, back and frame colours of
// the active entry chosen from the 16 palette fields, the frame switched on
// and off, and the palette itself edited. It also colours the labels of the
// waypoint-import window while that window is open.
#pragma once

#include "document/ToolWindowForm.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/ui/Tagged.h"

class QLabel;
class QPushButton;

namespace common {
class PaletteFields;
}
namespace ui {
class ColourButton;
}

namespace forms {

class frmFarb : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmFarb();

    // The colour buttons; the tag is "1" for the colour kind being chosen,
    // "0" for the others, empty before the first choice.
    ui::Tagged<ui::ColourButton>* btnVG = nullptr;
    ui::Tagged<ui::ColourButton>* btnHG = nullptr;
    ui::Tagged<ui::ColourButton>* btnRA = nullptr;
    QLabel* lblVG = nullptr;
    QLabel* lblHG = nullptr;
    QLabel* lblRA = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnPalette = nullptr;
    // The 16 palette fields; the selected one has the white border.
    common::PaletteFields* Frame2 = nullptr;
    QLabel* Label1 = nullptr;  // hint of palette editing
    QPushButton* cmdStandart = nullptr;
    ui::ColourButton* cmdTake = nullptr;
    ui::ColourButton* cmdPaletteClose = nullptr;

    // The palette indexes chosen in the window.
    short VG = 0;
    short HG = 15;
    short RA = 0;

    // The fill colour of palette field i.
    gdi::VbColor fieldColour(int i) const;
    // The window's width in twips. Palette editing is the state of a window
    // wider than 6000 twips; the setter resizes the window.
    // The width the window has when it opens (palette editing widens it).
    static constexpr int kDesignWidthTwips = 3720;
    int widthTwips() const { return widthTwips_; }
    void setWidthTwips(int twips);
    bool paletteEditing() const { return widthTwips_ > 6000; }

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    void btnVG_Click();
    void btnHG_Click();
    void btnRA_Click();
    void btnPalette_Click();
    void btnPalette_MouseMove();
    void btnHelp_Click();
    void cmdStandart_Click();
    void cmdTake_Click();
    void cmdPaletteClose_Click();
    // A press on the palette at (X, Y) twips; Shift is the shift state
    // (Shift 1, Ctrl 2, Alt 4).
    void Frame2_MouseDown(int Button, int Shift, double X, double Y);
    void Frame2_MouseMove();

    // Writes the chosen fore and back colours into the active entry by its kind.
    void Apply_Farben();
    // Writes the frame colour RA and shows (n > 0) or hides the frame.
    void Change_Rahmen(short& n);
    // Names the active entry in the caption; prepares the frame controls
    // for pictures.
    void frmFarb_Caption();
    // Shows the active entry's colours (nVG, nHG, nRA) on the buttons.
    void Set_Farben();
    // Shows or hides the colour-kind buttons and labels.
    void Show_FarbAuswahl(bool& show);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectKind(int kind);
    int widthTwips_ = kDesignWidthTwips;
};

}  // namespace forms

inline ui::FormRef<forms::frmFarb> frmFarb;

namespace entries {

// Replaces the colour of the palette field selected in the colour window
// with one chosen in the colour dialog; the dialog opens on the colour last
// chosen in it. Sets bPaletteEdit.
void Palette_Farbe_Aendern();

}  // namespace entries
