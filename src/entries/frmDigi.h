// The area digitiser "Fläche digitalisieren" as far as the map window's
// press uses it: the seed point and the trace. Least form: the colour trace,
// its tolerance and taking the result as an area wait for the digitiser's
// own work.
#pragma once

#include "document/ToolWindowForm.h"

#include <cstdint>

namespace forms {

class frmDigi : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmDigi();
    // The seed point of the trace, window pixels of the map window.
    std::int16_t Xp = 0;
    std::int16_t Yp = 0;
    // Traces the boundary of the region of similar colour around the seed
    // point. Least form: traces nothing yet.
    void Digi_Trace_RGB() {}
};

}  // namespace forms

inline ui::FormRef<forms::frmDigi> frmDigi;
