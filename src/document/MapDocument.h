// Module variables of the open map document that many subsystems read.
#pragma once

#include <QString>

namespace doc {

// Full path of the open map image, as the user chose it (never derived from
// the upper-cased window caption). Set by map opening.
extern QString strMapPath;

}  // namespace doc
