// The system clipboard's text, as the program's commands read and replace it.
#pragma once

#include <QString>

class QImage;

namespace ui {

// The clipboard's text; empty when it holds none.
QString clipboardText();
// True when the clipboard holds a picture.
bool clipboardHasImage();
// The clipboard's picture; a null image when it holds none.
QImage clipboardImage();
// Replaces the clipboard's content with the text.
void setClipboardText(const QString& text);

}  // namespace ui
