// The scale window and the distance window as far as other procedures use
// them so far; their own work comes with measuring.
#pragma once

#include "document/ToolWindowForm.h"

class QPushButton;

namespace forms {

// "Maßstab": defining the map's scale.
class frmMass : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmMass();
    // "Löschen": deletes the map's scale bar; disabled when the scale bar
    // is deleted from elsewhere.
    QPushButton* btnDel = nullptr;
    // Starts drawing the scale line; waits for the scale window's own part.
    void MassLinie(int nMode) { (void)nMode; }
};

// "Distanz": distances between entries.
class frmDistanz : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmDistanz();
};

}  // namespace forms

inline ui::FormRef<forms::frmMass> frmMass;
inline ui::FormRef<forms::frmDistanz> frmDistanz;
