// The property-transfer window: copies font, size and colours from one entry
// to others. Least form until it lands: its open flag and SetPropObjekt, which
// does nothing yet.
#pragma once

#include "platform/ui/Forms.h"

#include <QWidget>

namespace forms {

class frmPropTransfer : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmPropTransfer();

    // Fills the window from the current row.
    void SetPropObjekt();

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};

}  // namespace forms

inline ui::FormRef<forms::frmPropTransfer> frmPropTransfer;
