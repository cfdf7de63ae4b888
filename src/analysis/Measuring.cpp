#include "analysis/Measuring.h"

namespace analysis {

void Mass_Platzhalter(int a, int b, int c, int d)
{
    (void)a;
    (void)b;
    (void)c;
    (void)d;
}

}  // namespace analysis
