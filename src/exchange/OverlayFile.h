// The lines of a Top50 overlay file as the overlay import takes them: the
// key of each line and its value. The import that writes the entries is
// still to come; this is its reader.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace exchange {

enum class OverlayKey {
    None,  // any other line
    Overlay,  // a line starting "[Overlay": the objects end
    Symbol,  // a line starting "[Symbol": the next object
    Typ,
    Col,
    Area,
    Size,
    Font,
    Text,
    XKoord,  // "XKoord" or "XKoord" with digits ("XKoord0")
    YKoord,
    Width,
    Height,
};

struct OverlayLine {
    OverlayKey key = OverlayKey::None;
    QString text;  // the whole line
    QString value;  // the text after the first "="
    bool hasValue = false;  // the line holds a "="
    int fileLine = 0;  // from 1
};

// The key of a line: the text before its first "=", exactly (trailing digits
// allowed for XKoord and YKoord), or a section line by its start. A key found
// elsewhere in a line ("Text=Colmar" holds "Col") does not count.
OverlayKey overlayKey(const QString& line);

// The file's lines (Windows-1252; CR LF, CR or LF) with their keys.
std::vector<OverlayLine> overlayLines(const QByteArray& bytes);

// A value as the overlay's numbers are read, whatever the locale: blanks,
// tabs and line feeds skipped wherever they stand, then an optional sign,
// digits, a point and an exponent as far as they form a number; 0 without one.
double overlayNumber(const QString& value);

// The same reading for a position, which has no stand-in: false (and 0) for
// a value without a number at its start or one beyond a double's range.
bool overlayCoordinate(const QString& value, double& number);

}  // namespace exchange
