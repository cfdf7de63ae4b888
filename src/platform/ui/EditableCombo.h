// Editable drop-down lists whose edit field holds what the user typed or
// chose. Qt completes a typed text inline from the list's lines, and Enter
// or leaving the field keeps the completion: "500" became "500000 * 500000",
// "Upd" a stored Update statement.
#pragma once

class QComboBox;

namespace ui {

// Editable, without completion: a typed text stays as typed.
void editableAsTyped(QComboBox* box);

// Besides, a line of the list comes into the edit field only as chosen in
// the open list (a click, or the arrow keys there and Enter): the arrow and
// page keys and the wheel on the closed list, and letters typed into the
// open list, choose none; and the list opens with no line marked while the
// field holds a typed text, and Enter takes only a marked line, so Enter
// alone picks nothing.
void choosesOnlyInOpenList(QComboBox* box);

}  // namespace ui
