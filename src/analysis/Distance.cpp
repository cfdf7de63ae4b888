#include "analysis/Distance.h"

namespace analysis {

void Distanz_Berechnen()
{
}

}  // namespace analysis
