// The status-bar texts of a grid position, shared by the map window's
// position read-out and the coordinate entry dialog, so both name a
// position and its grid alike.
#pragma once

#include "common/MetricPosition.h"

#include <QString>

namespace coordinates {

// Panel 1 of a metric position: "Ost:" Rechtswert "   Nord:" Hochwert " m".
using common::Metric_PositionText;

// Panel 2: " Zone: " zone " Datum: " datum.
QString Zone_DatumText();

// Panel 3, the grid's kind: " UTM-Koordinaten " (20), " Gauß-Krüger-Koordinaten "
// (22), "Geografische Koordinaten" (18); empty for any other kind.
QString Grid_KindText(int grid);

}  // namespace coordinates
