// The text windows: the number of the current one in the list of text
// windows, 0 when none is open.
#pragma once

#include "platform/ui/Forms.h"

#include <QList>

class QTextEdit;

inline int bTextWindow = 0;

namespace forms {

// A text window: an MDI child of the main window with its text box. This is
// the least form the update information needs; opening, saving and the Edit
// commands come with the text windows' own module.
class frmNotePad : public ui::Form<QWidget> {
public:
    frmNotePad();
    ~frmNotePad() override;

    QTextEdit* Text1{};
};

}  // namespace forms

namespace exchange {

// arrNotePad(index): the text window of that number; a new, empty one is
// made (as an MDI child of the main window) when the element holds none.
forms::frmNotePad& arrNotePad(int index);
// The text windows open, in the order of their numbers.
QList<forms::frmNotePad*> textWindows();
// The number of text windows open.
int textWindowCount();

// Puts the menus in the state for the open text windows and map: with no
// text window the text commands are disabled, with no map the map menus
// too. True while a map or a text window is open.
bool Set_TextMenus();

// Copies the active text window's selection, trimmed, to the clipboard and
// marks it as used with "*". Comes with the text windows; with none open
// there is nothing to copy and it leaves the clipboard as it is.
void Edit_Copy();

// Takes back the "*" mark of a text taken over into the map: in the current
// text window the last character of the first occurrence of sText (the
// entry's ID followed by "*") becomes a blank. Nothing changes when no text
// window is open or the text does not occur; an error ends it silently.
void FindInTextWindow(const QString& sText);

}  // namespace exchange
