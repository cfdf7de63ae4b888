// The faces a font list offers with no printer to ask: the installed
// families, the original's faces that have a metric twin ("Arial",
// "Times New Roman", "Courier New" ...) and the mapped symbol faces
// ("Wingdings" ...), each as the drawing layer counts it installed, sorted
// by name. Stored font codes keep the original's names, so an entry in
// "Arial" finds its face in the list.
#pragma once

#include <QStringList>

namespace common {

// Read once and kept: the installed fonts do not change while the program runs.
const QStringList& fontFaces();

}  // namespace common
