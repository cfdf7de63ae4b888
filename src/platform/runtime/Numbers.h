// The original runtime's number rules: number-to-text conversions, reading
// numbers from texts, rounding conversions and format masks.
#pragma once

#include <QLocale>
#include <QString>
#include <cmath>
#include <concepts>
#include <cstdint>

namespace vb {

// --- Number to text, locale-independent ("." as decimal point) ---
// A leading blank for a number that is not negative, "-" otherwise; no zero
// before the point (" .5"); at most 15 significant digits for a double and 7
// for a single (float), beyond them the exponent form " 1E+20", " 1.5E-07".
// Used wherever a file format or a message needs the original's text.
QString Str(double value);
QString Str(float value);
QString Str(long long value);
template <std::integral T>
    requires(!std::same_as<T, bool>)
QString Str(T value)
{
    return Str(static_cast<long long>(value));
}
// "Wahr" or "Falsch", without a blank.
QString Str(bool value);

// --- Number to text in the user's locale (the runtime's default conversion) ---
// No leading blank, the locale's decimal separator, a zero before it ("0,5"),
// the same digits and exponent form as Str.
QString CStr(double value, const QLocale& locale = QLocale());
QString CStr(float value, const QLocale& locale = QLocale());

// --- Text to number ---
// The leading number of a text, locale-independent: blanks, tabs and line
// feeds are skipped wherever they stand; an optional sign, digits with one "."
// as decimal point, an optional exponent (E or D); "&H" and "&O" prefixes
// read hexadecimal and octal whole numbers. Reading stops at the first other
// character; a text without a leading number gives 0. A number too large for
// a double is error 6.
double Val(const QString& text);

// A text read as a number in the user's locale, as the runtime's conversion
// did: blanks around it, a sign, the locale's decimal separator and group
// separators in their places. Anything else is error 13 (type mismatch).
double CDbl(const QString& text, const QLocale& locale = QLocale());

// --- Rounding conversions: halves to the even number ---
// Out of the range of a 16-bit (CInt) or 32-bit (CLng) integer is error 6.
std::int16_t CInt(double value);
std::int32_t CLng(double value);
// A text is read in the user's locale first (error 13 when it is no number).
std::int16_t CInt(const QString& text, const QLocale& locale = QLocale());
std::int32_t CLng(const QString& text, const QLocale& locale = QLocale());
// Halves to the even number without a range check: pixel arithmetic on
// values known to fit, where an error would only cost time.
inline int nearestInt(double value)
{
    return static_cast<int>(std::nearbyint(value));
}
// A double stored into a single, as the runtime's assignment did: a value
// beyond the single's range (or not finite) is error 6, never infinity.
float CSng(double value);

// --- Format masks ---
// "0" a digit always shown, "#" a digit shown only where significant, "." the
// decimal separator (the locale's), "," between digit places groups the whole
// digits in threes with the locale's group separator, "\x" and "..." literal
// text, any other character (a blank included) a literal shown in its place.
// The number is rounded to the mask's decimals, halves away from zero, from
// its 15 (double) or 7 (float) significant digits; whole digits beyond the
// mask's places all show; a minus sign leads unless the result is zero.
// Named formats: "Fixed" (at least one whole digit, two decimals) and
// "General Number" (the number as CStr writes it).
// Pass QLocale::c() where a file format needs "." as decimal separator.
QString Format(double value, const QString& mask, const QLocale& locale = QLocale());
QString Format(float value, const QString& mask, const QLocale& locale = QLocale());
QString Format(long long value, const QString& mask, const QLocale& locale = QLocale());
template <std::integral T>
    requires(!std::same_as<T, bool>)
QString Format(T value, const QString& mask, const QLocale& locale = QLocale())
{
    return Format(static_cast<long long>(value), mask, locale);
}

}  // namespace vb
