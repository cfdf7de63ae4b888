#include "printing/MapPrint.h"

namespace printing {

void Karte_Drucken() {}

}  // namespace printing
