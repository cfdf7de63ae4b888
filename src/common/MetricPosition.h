// Panel 1 of the status bar for a metric grid position, the one text both
// programs' position read-outs show.
#pragma once

#include <QString>

namespace common {

// "Ost:" Rechtswert "   Nord:" Hochwert " m", whole metres with a blank
// before the last three digits ("Ost:612 100   Nord:5344 880 m").
QString Metric_PositionText(double rechts, double hoch);

}  // namespace common
