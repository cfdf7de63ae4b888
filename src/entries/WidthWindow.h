// The width window "Linienbreite" (frmDrawBreite): eight preset bars for the
// widths 1 to 8 of the active entry's line or frame and the chosen width in
// millimetres. Choosing a bar sets Map.DrawBreite and applies it through
// Set_Breite(1); Set_DrawBreite shows Map.DrawBreite.
#pragma once

#include "document/ToolWindowForm.h"
#include "platform/gdi/SurfaceTypes.h"

class QLabel;
class QLineEdit;

namespace common {
class WidthBars;
}

namespace forms {

class frmDrawBreite;

// Bar i of the window as the width writers see it: outlined or not, and its
// width in twips.
class WidthBarRef {
public:
    WidthBarRef(frmDrawBreite& window, int index) : window_(window), index_(index) {}
    int Width() const { return 25 * (index_ + 1); }
    int BorderStyle() const;
    void setBorderStyle(int style);
    // The bars are always black.
    void setFillColor(gdi::VbColor) {}

private:
    frmDrawBreite& window_;
    int index_;
};

class frmDrawBreite : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmDrawBreite();

    void Form_Load() override;
    // A press in Frame1 at X twips chooses a preset.
    void Frame1_MouseDown(int Button, int Shift, double X, double Y);
    // Shows Map.DrawBreite; nothing while the window is closed.
    void Set_DrawBreite();

    // Bar i (0 to 7) stands for width i + 1; another index is error 340.
    WidthBarRef shp(int i);
    short StrichBrPix = 0;  // the chosen bar's width in twips
    float StrichBr = 0;  // the same in millimetres
    QString StrichBrTx;  // StrichBr as shown
    common::WidthBars* Frame1 = nullptr;
    QLineEdit* txtBreite = nullptr;
    QLabel* lblmm = nullptr;
};

}  // namespace forms

inline ui::FormRef<forms::frmDrawBreite> frmDrawBreite;
