// Fonts of the original on this system: which faces count as installed,
// which family draws them, and the symbol fonts whose characters are drawn
// through tables of Unicode look-alikes.
//
// Faces and what draws them:
//   Arial, MS Sans Serif         -> Liberation Sans (metric twin of Arial)
//   Arial Black                  -> Liberation Sans, black weight
//   Times New Roman              -> Liberation Serif
//   Courier New, Courier         -> Liberation Mono
//   Wingdings, Symbol, Marlett   -> DejaVu Sans through a table keyed by the
//                                   Windows-1252 byte of each stored character
//   Lucida Sans Unicode          -> DejaVu Sans (not counted as installed)
//   Wingdings 2, Wingdings 3     -> no table: they count as missing, so the
//                                   redraw draws them in Arial and asks
//   any other face               -> itself when installed, else fontconfig's
//                                   substitute (and it counts as missing)
#pragma once

#include "platform/gdi/SurfaceTypes.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace gdi {

// True when texts in this face draw as the original drew them: the family is
// installed, has a metric twin, or is a symbol font we map.
bool fontInstalled(const QString& face);

// The faces of the original that count as installed without a family of
// their own: those with a metric twin and the mapped symbol faces.
QStringList mappedFaces();

// The family that draws the face.
QString drawingFamily(const QString& face);

// The text as it is drawn and measured in the face and character set: symbol
// fonts go through their tables, other character sets reread the stored
// Windows-1252 bytes in their own code page. Stored texts never change.
QString displayText(const QString& face, int charset, const QString& text);

// True for a symbol face that is drawn through its table of look-alikes
// (one not installed on this system).
bool drawsLookAlikes(const QString& face);

// Back from what displayText shows to the stored characters: a shown
// character that a byte maps to in the face and set stands for that byte
// (the highest such byte when several map to it); others stay.
QString storedText(const QString& face, int charset, const QString& shown);

// The look-alike of one character of a symbol face ("Wingdings", "Symbol",
// "Marlett"), by its Windows-1252 byte; 0 when the face has no table or the
// byte no symbol.
char16_t symbolChar(const QString& face, unsigned char byte);

// The Windows-1252 byte of a character, or -1 when it has none.
int cp1252Byte(QChar c);

// Character height in device pixels of a font at the given resolution: the
// LOGFONT height when the font has one, else the point size rounded to pixels.
int fontPixelHeight(const FontSpec& font, double dpiY);

// The Qt font that draws this font description at the given resolution.
QFont makeQFont(const FontSpec& font, double dpiY);

}  // namespace gdi
