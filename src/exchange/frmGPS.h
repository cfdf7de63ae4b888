// The GPS window (waypoints, tracks, CSV import and export). Least form until
// the GPS import lands: a modeless window on top at the main window's left
// edge, titled as the import titles it, keeping frmMDI.GPSfrm; it reads and
// writes nothing yet.
#pragma once

#include "platform/ui/Forms.h"

#include <QDialog>
#include <QLabel>

namespace forms {

class frmGPS : public ui::Form<QDialog>
{
    Q_OBJECT
public:
    frmGPS();

    QLabel* lblInfo = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};

}  // namespace forms

inline ui::FormRef<forms::frmGPS> frmGPS;
