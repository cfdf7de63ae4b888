// The figure-properties window as far as the map window's press uses it.
// Least form: the window's own work (kind, size, fill, turning the figure)
// waits for the figures' property dialog.
#pragma once

#include "document/ToolWindowForm.h"

namespace forms {

// "Eigenschaften": the properties of the active figure.
class frmEigenschaften : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmEigenschaften();
    // "Dreh" while the rotation angle is picked on the map.
    QString Tag;
    // Takes the map window's current drawing position as the point the
    // figure turns toward. Least form: turns nothing yet.
    void GetWinkel() {}
};

}  // namespace forms

inline ui::FormRef<forms::frmEigenschaften> frmEigenschaften;
