// The least of the entry database that the entry attributes need now: the
// shared recordset over MapData and the print factor. The entry database
// module owns both and replaces this file.
#pragma once

#include "platform/dao/Recordset.h"

namespace doc {

extern dao::Recordset rsMapData;  // the table window's recordset over MapData
extern double dDruckfaktor;  // print factor from the header row

}  // namespace doc
