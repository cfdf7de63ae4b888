// The original's App object, as far as the programs use it: the help file
// that F1 opens.
#pragma once

#include <QString>

namespace vb {

struct AppObject {
    QString HelpFile;
};

inline AppObject App;

}  // namespace vb
