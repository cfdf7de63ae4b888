// Storing the text of the map window's in-place text box. Every path that
// stores it (the map's click, press and right release, Enter with a
// modifier, the toolbar's Ok, the font window's take-over) goes through
// Store_TextBox, so one rule says where the text lands: a new text ("Neu")
// at the box's corner; a changed one ("Change") at its own row's position,
// to the map pixel. The box does not stand on its entry (activation puts
// it a few pixels up and left, a drop elsewhere), so storing at the box would
// move the entry a little with every store. Moving an entry is left to the
// drops and the nudges, which write the position themselves.
#pragma once

#include <QPoint>
#include <QString>

namespace forms {
class Map;
}

namespace mapview {

// The row the shown box was opened for (an activated entry, or the row a
// store just wrote): a changed text is stored into it, whichever row became
// the active entry since, never into another one. Forgotten when the box is
// hidden; without it the active row (Map.Lesezeichen) is the box's row.
void setBoxRow(forms::Map& m, const QString& row);
QString boxRow(const forms::Map& m);

// The window point at which the box's text is stored, by its state word.
// A changed text whose row cannot be read falls back to the box's corner.
QPoint Text_StorePoint();

// The window point of the box's row's own position (Xmap, Ymap);
// `fallback` when the row cannot be read.
QPoint Entry_WindowPoint(QPoint fallback);

// The map point (nMapX, nMapY) of a text stored at the window point x, y,
// as Get_MapKoord gives it; false outside the map. A changed text stored at
// its own row's window point keeps its row's position exactly: below 100 %
// one window pixel spans several map pixels, and converting there and back
// would move it.
bool Text_StoreMapPoint(int x, int y);

// What goes on the clipboard before the text is stored: the text as typed
// (the map's click) or trimmed of leading and trailing blanks (Enter with a
// modifier, and the right release that confirms like it).
enum class ClipboardText { AsTyped, Trimmed };

// Puts the box's text on the clipboard (trimmed or as typed) and stores it
// through Save_TextEintrag at Text_StorePoint. The caller checks the state
// word.
void Store_TextBox(ClipboardText clipboard);

// Whether the box's state word is one of a text not stored yet: "Neu" (a
// new text) or "Change" (an entry's text changed).
bool isWaitingWord(const QString& word);

// Whether the map window's box shows a text not stored yet.
bool textWaiting();

// Text typed into the box and not stored yet (the box shown with the state
// word "Neu" or "Change") is stored as the toolbar's "Ok" stores it. Every
// command that would take the box away or replace the table under it (a
// table load, saving, closing or opening a map, a zoom, a new text) calls
// this first, so the typing is neither dropped nor left out of a save. The
// box stays shown with the stored text. True when something was stored.
bool Store_WaitingText();

// The row the box added for a new text or symbol (Map.NeuLesezeichen) goes
// again while it is the current row and holds the placeholder alone or
// nothing; an existing entry with a blank text stays. Map.NeuLesezeichen is
// cleared either way. True when the row went (the last row is then the
// active entry); the box is the caller's.
bool dropBlankNewEntry();

// After a store that ends the typing (toolbar "Ok", a command that takes the
// box away): a new text left blank is dropped as a press beside it drops it,
// its box hidden and the toolbar normal; a new symbol's row waits while the
// symbol window is open. True when the row went. (A command that acts on the
// active entry while the box stays keeps the row it acts on.)
bool dropBlankNewText();
// Whether a text shows nothing: blanks only (the placeholder of a new text among them).
bool isBlankText(const QString& text);
// Store_WaitingText for a command that ends the typing (the box goes: the
// table shown or hidden, a zoom, the overview), then dropBlankNewText. True
// when a new text left blank went with it.
bool Store_TypingAndEnd();
// For a command that hides the box and then acts on the active entry
// (marking, inactivating or hiding it): Store_TypingAndEnd, the box hidden.
// False when a new text left blank went with it: the command has nothing to
// act on (the last row is current now). A blank row kept here would linger
// as the pending new text and go with whatever command next ends typing.
bool Store_TypingBeforeCommand();

}  // namespace mapview
