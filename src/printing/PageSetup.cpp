#include "printing/PageSetup.h"

namespace printing {

void Set_Druckseite() {}

void Set_Seitenraster() {}

}  // namespace printing
