// The keyboard drawing window: enters the points of the line, area or north
// arrow being drawn from the keyboard, and finishes the drawing with Enter.
// Least form until the drawing of lines and areas lands: its Enter does
// nothing yet; unloading it ends the drawing state (frmMDI.PolyDraw -1).
#pragma once

#include "platform/ui/Forms.h"

#include <QWidget>

namespace forms {

class frmFigurDraw : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmFigurDraw();

    // What its Enter key does: finishes the line, area or north arrow.
    void Finish_Drawing();

    void Form_Unload(int& Cancel) override;
};

}  // namespace forms

inline ui::FormRef<forms::frmFigurDraw> frmFigurDraw;
