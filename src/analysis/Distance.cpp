#include "analysis/Distance.h"

#include "platform/runtime/SharedState.h"

namespace analysis {

namespace {
const bool registered = vb::registerSharedState([] { arrDistanzPunkte.clear(); });
}

void Distanz_Berechnen()
{
}

void Distanz_Punkt(int& x, int& y)
{
    const QPoint point(x, y);
    if (!arrDistanzPunkte.empty() && arrDistanzPunkte.back() == point)
        return;
    arrDistanzPunkte.push_back(point);
}

}  // namespace analysis
