// The coordinate entry dialog. Least form until the coordinate entry lands:
// a modeless window on top at (1, 1) with its information text, which
// keeps the shared open flag frmMDI.GPSfrm; it takes no positions yet.
#pragma once

#include "platform/ui/Forms.h"

#include <QDialog>
#include <QLabel>

namespace forms {

class frmGPSData : public ui::Form<QDialog>
{
    Q_OBJECT
public:
    frmGPSData();

    QLabel* lblInfo = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};

}  // namespace forms

inline ui::FormRef<forms::frmGPSData> frmGPSData;
