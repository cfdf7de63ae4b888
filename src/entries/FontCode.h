// The font code of text and symbol entries, kept in `Schrift`: the face name
// followed by style codes and the rotation angle, for example
// "Arial-B-U", "Times New Roman-I-T< 90", "Wingdings-C2<-45".
//   "-B" bold, "-I" italic, "-U" underlined, "-T" transparent (no background
//   box), "-C" and the character set (when above 0), "<" and the angle in
//   whole degrees with a sign position (when not 0 and within -359..359).
// A picture stores "-", which decodes to an empty face and no styles.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace entries {

// The font variables of the text being edited, shared by the whole program.
inline QString strSchrift;  // face name, without codes
inline short nSchriftGroesse = 0;  // size in points
inline short nCharset = 0;  // character set ("-C")
inline short nWinkel = 0;  // angle decoded from "<"
inline short nWinkelNeu = 0;  // angle chosen for the entry being stored
inline bool bSchriftFett = false;  // bold, italic and underline chosen in
inline bool bSchriftKursiv = false;  // the font dialog
inline bool bSchriftUnterstr = false;

// The codes of the text in the in-place box that the box's font does not
// carry: taken from the row the box is filled from, changed only by the
// font window. Every walk that draws rows (the redraw, printing, the
// exports) leaves Map.SchriftTransparent and nCharset as its last row had
// them, so a store of the box composes its code from these instead.
struct BoxCodes {
    bool transparent = false;
    short charset = 0;
};
inline BoxCodes boxCodes;

struct FontCode {
    QString face;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool transparent = false;
    short charset = 0;
    short angle = 0;
};

// Runs one step of a decode; returns false when the decode is to stop.
using FontCodeStep = std::function<bool(const std::function<void()>&)>;

// Decodes a code into `into`, one step after the other (trailing blanks
// removed; the angle after "<" and the text cut there; the styles; the
// character set from at most three characters after "-C"; the face up to
// the first "-"). Searches are case-sensitive. A part whose step fails keeps
// the value `into` had, as the callers' error handling requires.
void decodeFontCode(const QString& code, FontCode& into, const FontCodeStep& step);

// The same, with failures (an angle or character set beyond 16 bits: error 6)
// passed to the caller.
FontCode decodeFontCode(const QString& code);

// The code of a font, in the order face, -B, -I, -U, -T, -C, <.
QString encodeFontCode(const FontCode& font);

// An entry's text as the map shows it in the entry's font code: a symbol
// face's characters as their look-alikes, another character set's bytes
// read in its code page. Messages and the status bar name a symbol so.
QString shownEntryText(const QString& eintrag, const QString& schrift);

// Decodes `Schrift` of the current row of rsMapData into strSchrift,
// nCharset, nWinkel, the bold, italic and underline of the in-place text box
// and Map.SchriftTransparent. A failure asks "number, description" (title
// "Fehler", OK and Cancel): OK goes on with the next step, Cancel leaves
// with what was set so far. A Schrift without a value decodes as "".
// Returns the decoded code when every part of it was read.
std::optional<FontCode> Decode_Schrift();
// The same for a walk that draws rows: bold, italic and underline go to
// `styles`, and the in-place box keeps those of the text being edited.
void Decode_Schrift(FontCode& styles);

// Fills boxCodes from the row the box is being filled from, as
// Decode_Schrift() read it: a code that could not be read gives plain codes.
void takeBoxCodes(const std::optional<FontCode>& row);

// Applies strSchrift, nSchriftGroesse and the chosen styles to the in-place
// text box and the map window's drawing font; a step that fails (a face that
// is not installed) is skipped silently. While the text box is shown, a
// print factor of 0 becomes 1 and the edit word "Old" becomes "Change", so
// that storing the text changes the active row.
void Set_Schrift();

}  // namespace entries
