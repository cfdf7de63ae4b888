// Splitting a path into folder and file name, the same rule in both
// programs.
#pragma once

#include <QString>

namespace paths {

// Splits a path at its last "/": folder becomes the part up to and including
// it, path the rest (possibly empty). A path without "/" stays as it is, and
// an empty folder then becomes the program folder (without a trailing "/");
// a folder already given is kept.
void Split_Path(QString& path, QString& folder);

}  // namespace paths
