#include "entries/LinesAreas.h"

#include "platform/runtime/SharedState.h"

namespace entries {

bool bAreaRedraw = false;

namespace {
const bool registered = vb::registerSharedState([] {
    bAreaRedraw = false;
    strPunkttabelle.clear();
});
}  // namespace

void Draw_Poly(bool bAktiv, int nModus)
{
    (void)bAktiv;
    (void)nModus;
}

void Draw_HandleRahmen()
{
}

void Poly_Punkt_Loeschen()
{
}

}  // namespace entries
