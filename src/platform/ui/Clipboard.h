// The system clipboard's text, as the program's commands read and replace it.
#pragma once

#include <QString>

class QAbstractScrollArea;
class QEvent;
class QImage;
class QMimeData;
class QObject;

namespace ui {

// The clipboard's text; empty when it holds none.
QString clipboardText();
// True when the clipboard holds a picture.
bool clipboardHasImage();
// The clipboard's picture; a null image when it holds none.
QImage clipboardImage();
// Replaces the clipboard's content with the text.
void setClipboardText(const QString& text);
// Replaces the clipboard's content with an entry copied by the program
// ("#" and the entry's text), marked as such: it is no text for a text box.
void setEntryCopyText(const QString& text);
// True while the clipboard holds the entry copy set above.
bool clipboardHoldsEntryCopy();
// True when the data (of the clipboard or a drop) is such an entry copy.
bool isEntryCopy(const QMimeData* data);

// True when the event is a paste into an editable text box (Ctrl+V,
// Shift+Ins and the other paste keys, or X11's middle-click paste of the
// selection) while that clipboard offers no data at all: empty, cleared
// by "Zwischenablage löschen", or owned by a program that names no format.
// The toolkit's text boxes end the program on such a paste, so the
// application object drops it: nothing is pasted, as with any clipboard
// that holds no text.
bool isPasteOfNothing(QObject* receiver, QEvent* event);

// Makes every paste key of the platform paste into this multi-line text box
// (a QPlainTextEdit or QTextEdit) while it is editable. The toolkit's
// multi-line boxes claim Ctrl+V but leave Shift+Ins to the window's
// shortcuts, where the main window's "Einfügen" (entries) took it and its
// clipboard window took the keyboard. Single-line boxes claim every paste
// key themselves.
void keepPasteKeys(QAbstractScrollArea* box);

}  // namespace ui
