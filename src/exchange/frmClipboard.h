// The clipboard picture window: shows a picture from the clipboard for placing
// it as a picture entry. Least form until the clipboard issue lands: its open
// flag and ReplaceImage, which does nothing yet.
#pragma once

#include "document/ToolWindowForm.h"

#include <QWidget>

namespace forms {

class frmClipboard : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmClipboard();

    // Replaces the picture of the picture entry at the current row of
    // rsMapData by the window's picture.
    void ReplaceImage();

};

}  // namespace forms

inline ui::FormRef<forms::frmClipboard> frmClipboard;
