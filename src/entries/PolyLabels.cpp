#include "entries/PolyLabels.h"

namespace entries {

void Poly_Bezeichner(QString& sArt)
{
    (void)sArt;
}

}  // namespace entries
