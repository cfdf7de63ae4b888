// The map window's in-place text box Text2: its text as the stored entries
// and the redraw keep it (lines ended by CR LF, the placeholder character
// 160 kept), and the wiring of Qt's events to the box's handlers and to the
// window's key preview.
#pragma once

class QPlainTextEdit;
class QString;

namespace forms {
class Map;
}

namespace mapview {

// The box's text with CR LF between its lines.
QString boxText(const QPlainTextEdit* box);
// Puts a text with CR LF (or lone CR or LF) line ends into the box.
void setBoxText(QPlainTextEdit* box, const QString& text);

// Connects Text2's events to its handlers: its change (only when the text
// really changes), keys (KeyPress after the window's key preview), mouse,
// focus; its own context menu is off. The scroll bars' keys go through the
// key preview too.
void wireTextBox(forms::Map& map);
// Takes the box's event handling off again: the map window does this first
// when it is destroyed, so that its children's last events (focus, hiding)
// never reach a handler that reads the half-destroyed window.
void unwireTextBox(forms::Map& map);
// Gives the handles, the frame label, the grid-square label, the picture
// and the reference point their mouse handlers (ControlEvents.cpp).
void wireEntryControls(forms::Map& map);

// True while a key of one of those controls is being handled: one the
// control leaves goes up to the window, which must not take it again.
bool controlKeyGoingUp();

}  // namespace mapview
