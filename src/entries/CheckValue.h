// A check box's value as the original's windows read it.
#pragma once

class QCheckBox;

namespace entries {

// 0 unticked, 1 ticked, 2 grayed.
int checkValue(const QCheckBox* box);

}  // namespace entries
