// The tool windows of lines, areas and figures as far as other procedures use
// them so far; each window's own work comes with the editing of lines, areas
// and figures.
#pragma once

#include "document/ToolWindowForm.h"
#include "platform/ui/ColourControls.h"

namespace dao {
class DataControl;
}

#include <array>

namespace forms {

// "Fläche füllen": eight fill patterns, each with a sample beside its button.
class frmFill : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmFill();
    std::array<ui::ColourSwatch*, 8> Shape{};
};

// "Linienstil".
class frmLnStil : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmLnStil();
};

// The vertex editor of lines and areas.
class frmFlKord : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmFlKord();
    bool Repos = false;  // the edited vertex is being placed again
    // The data control over the point table being corrected (fields xf,
    // yf), and the bookmark of the vertex row selected in it. The editor's
    // own work comes with the editing of lines and areas.
    dao::DataControl* Dt = nullptr;
    QString Lz;
};

// The keyboard drawing window of lines, areas and the north arrow; it is open
// while frmMDI.PolyDraw is above 0.
class frmFigurDraw : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmFigurDraw();
    // "No" after the deletion of the line or area being drawn, "-1" after
    // its point table was dropped.
    QString Tag;

    // What its Enter key does: finishes the line, area or north arrow. Waits
    // for the drawing of lines and areas; does nothing yet.
    void Finish_Drawing() {}

    // Unloading the window ends the drawing state (frmMDI.PolyDraw -1).
    void Form_Unload(int& Cancel) override;
};

}  // namespace forms

inline ui::FormRef<forms::frmFill> frmFill;
inline ui::FormRef<forms::frmLnStil> frmLnStil;
inline ui::FormRef<forms::frmFlKord> frmFlKord;
inline ui::FormRef<forms::frmFigurDraw> frmFigurDraw;
