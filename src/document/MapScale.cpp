#include "document/MapScale.h"

namespace doc {

bool bEintraegeOk = false;

void Read_Massstab() {}

}  // namespace doc
