// The colour window: foreground, background and frame colour of the active
// entry. Least form until the colour dialog lands: its open flag and
// frmFarb_Caption, which does nothing yet.
#pragma once

#include "platform/ui/Forms.h"

#include <QWidget>

namespace forms {

class frmFarb : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmFarb();

    // Sets the caption from the current row's Typ and Eintrag and the frame
    // button from the sign of RA.
    void frmFarb_Caption();

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};

}  // namespace forms

inline ui::FormRef<forms::frmFarb> frmFarb;
