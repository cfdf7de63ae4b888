// The main toolbar's buttons as other windows read them: by key (the
// button's object name) or by position, with the original's free text tag
// on each. A button that the current toolbar layout does not hold is
// nullptr, and callers skip it.
#pragma once

#include <QString>

class QAction;

namespace mainwindow {

// The button with this key, or nullptr.
QAction* toolbarButton(const QString& key);
// The button at this position, counted from 1 as the original's Buttons
// collection, or nullptr.
QAction* toolbarButtonAt(int position);

QString buttonTag(const QAction* button);
void setButtonTag(QAction* button, const QString& tag);

// The magnifier is on: the button at position 18 is shown and the button
// "Lupe" carries the tag "ein".
bool magnifierOn();

}  // namespace mainwindow
