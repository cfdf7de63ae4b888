#include "entries/Corners.h"

namespace entries {

void Toggle_Kanten()
{
}

}  // namespace entries
