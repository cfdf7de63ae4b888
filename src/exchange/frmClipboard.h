// The clipboard picture window: shows a picture from the clipboard for placing
// it as a picture entry. Least form until the clipboard issue lands: its open
// flag, its picture and its two buttons, and ReplaceImage, which does
// nothing yet.
#pragma once

#include "document/ToolWindowForm.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace forms {

class frmClipboard : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmClipboard();

    QLabel* imgBild = nullptr;  // the clipboard picture
    QPushButton* btnReplace = nullptr;  // replace the active picture by it
    QPushButton* btnInsert = nullptr;  // insert it as a new picture entry

    // Replaces the picture of the picture entry at the current row of
    // rsMapData by the window's picture.
    void ReplaceImage();

};

}  // namespace forms

inline ui::FormRef<forms::frmClipboard> frmClipboard;
