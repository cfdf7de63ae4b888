// Text and symbol entries through the map window's in-place text box Text2:
// preparing the box at a point, and storing its text as a new row or into the
// active row, as the edit word in the box's tag says ("Neu", "Change", "Old").
// A symbol is a text in a symbol font ("Wingdings") and is stored the same way.
#pragma once

#include <QString>
#include <cstdint>

namespace entries {

// Prepares Text2 at the window point (x, y): colours from the colour window
// or inherited from the current row, font and size, the box's size for an
// empty text; shown and focused. While Text2 is shown it only pops up the
// text menu. For a text, with a text window open it stores that window's
// selection at once instead (edit word "Neu"); a symbol never takes it (a
// report's words are no symbol).
enum class NewEntryKind { Text, Symbol };
void Text_Eintrag(int x, int y, NewEntryKind kind = NewEntryKind::Text);
// Gives a new text stored without a box prepared for it (a text inserted
// from the clipboard window) the colours Text_Eintrag gives a text placed by
// hand: the colour window's, else the current row's, never the same two.
void prepareNewTextColours();
// True when Text_Eintrag stores the text window's selection: the box is not
// shown and a text window is open. That row is the command's whole entry.
bool takesTextWindowSelection();

// Stores the text at the window point (x, y), converted to map pixels: sText,
// or the clipboard's text when sText is empty. "Neu" adds a row, "Change"
// rewrites the active row (a hidden one is left alone), "Old" stores nothing.
// Afterwards the stored row is the active entry, Text2 shows the stored text
// with the tag "Text2", and undo is disabled. A point outside the map stores
// nothing: the box keeps the typed text and a message says why.
void Save_TextEintrag(int x, int y, QString& sText);

// Finds the palette indexes of three colours among the colour window's
// swatches (the highest matching index wins) and puts them into nFarbeVG,
// nFarbeHG, nFarbeRA; a colour without a swatch leaves its variable.
void Get_PalettenIndex(std::int32_t nColourVG, std::int32_t nColourHG, std::int32_t nColourRA);

// --- the rules, without windows --------------------------------------------

// Colours of a new text that would be unreadable (fore = back) are parted:
// 0 or less gives 15 on 0, 1..14 keeps the fore colour on 15 - it, 15 and
// above gives 0 on 15.
void partColours(short& vg, short& hg);

// The text a store writes, from the given text, the edit word and the main
// window's NoSpace flag: a blank new text becomes the character 160, a
// leading 160 is dropped from a longer text of any other word, and with
// NoSpace the outer blanks go (all blanks, except for "Change").
QString storedText(const QString& text, const QString& word, bool noSpace);

// The font code a store composes: starting from `code` (the box's face), each
// style code is appended when set and absent, or the code is cut where it
// begins (its "-" stays) when not set and present; "-C" and the character
// set are appended when above 0; last "<" and the angle (with a sign place)
// when it is not 0 and within -359..359.
QString composeFontCode(QString code, bool bold, bool italic, bool underline, bool transparent, int charset,
                        int angle);

// The frame code a store writes back: the end-mark step, width and colour as
// the current code decodes them, its reference-line pen digit kept, negated
// when the frame is hidden. A line's or area's label keeps the row's own code
// to the digits that kind owns.
short storedFrameCode(short currentRA, int typ = 0);

// The Typ of a row a "Neu" store adds, its Größe and its RA: the defaults of
// the entry table's template.
inline constexpr short kNewRowTyp = 0;
inline constexpr short kNewRowGroesse = 10;
inline constexpr short kNewRowRA = 0;

}  // namespace entries
