/*
 * Builds the read-out from two number masks, whose closing 0 keeps a digit even for zero.
 */
#include "common/MetricPosition.h"

#include "platform/runtime/Numbers.h"

namespace common {

QString Metric_PositionText(double rechts, double hoch)
{
    return QStringLiteral("Ost:") + vb::Format(rechts, QStringLiteral("### ##0")) + QStringLiteral("   Nord:") +
           vb::Format(hoch, QStringLiteral("#### ##0")) + QStringLiteral(" m");
}

}  // namespace common
