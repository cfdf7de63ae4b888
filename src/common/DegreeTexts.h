// Degree texts both programs use: decimal degrees written as degrees,
// minutes and seconds ("GMS") and back, and the short form of a GMS text for
// line labels. Plain functions over their arguments; the two programs'
// labels, templates and read-outs that read their own grid state stay with
// each program.
//
// A GMS text ends its seconds with the seconds mark (Windows-1252 code 168,
// "¨") where a double quote would stand. There is no carry: seconds that
// round to 60,00 stay so, as both programs always wrote them.
#pragma once

#include <QString>

#include <cstdint>

namespace degrees {

// The seconds mark.
inline constexpr QChar kSecondsMark = QChar(0x00A8);

// Whole degrees and minutes only (minutes rounded half to even, no seconds):
// the calibration tool's graticule labels for a spacing in minutes.
inline constexpr int kMinutesOnly = 2;

// `text` is the kind letter ("x" longitude, "y" latitude) followed by a
// number with optional sign and the decimal comma ("y+52,5"). Returns the
// GMS text: longitude "000°00'00,00¨", latitude " 00°00'00,00¨", preceded by
// the sign of the input (a blank without one) and trimmed. A number written
// with a point and no comma is read with the point as its decimal separator.
// Failures are asked with OK and Cancel (OK goes on with the next step,
// Cancel gives ""): 5000 more than 180 whole degrees of longitude, 5010
// more than 90 of latitude (OK goes on with the limit), 5020 neither "x"
// nor "y" (OK goes on without a template). The answer lands in nMsgAnswer.
QString Grad_DecToGMS(const QString& text, int mode = 0);

// Reads a GMS text (the seconds mark or a double quote after the seconds),
// or a decimal text with a degree sign at position 5 or later, into decimal
// degrees; negative when it starts with "-". GMS results are rounded to 7
// decimals, halves to even. A text without "°" gives 0. Seconds without a
// minutes mark are the number after "°".
double Grad_GMSToDec(const QString& text);

// The label form of a full GMS text: zero hundredths, then zero seconds and
// zero minutes dropped, leading zero fields and one leading "0" removed. A
// text whose seconds have hundredths is returned unchanged. (The calibration
// tool calls it Shorten_GMSText.)
QString Complete_GMSText(const QString& text);

// A copy of the text with its first "." (Punkt_Komma) or "," (Komma_Punkt)
// swapped for the other; later ones stay.
QString Punkt_Komma(const QString& text);
QString Komma_Punkt(const QString& text);

// The number of characters after the first "." of a text; 0 without one.
std::int16_t Count_Decimals(const QString& text);

// A latitude or longitude value as the text of a reference point, in
// decimal degrees (`decimal`) or degrees, minutes and seconds: "- 47,500000",
// "+012,500000", "- 47°30'00,00¨", "-012°30'00,00¨". The sign always stands
// in front; a conversion that fails leaves the sign alone.
QString latitudeText(double value, bool decimal);
QString longitudeText(double value, bool decimal);

// The template a stored degree text of a calibration file must fit, by its
// kind: "B_DEC", "B_GMS", "L_DEC" or "L_GMS". "+" stands for the sign, "0"
// for a digit, every other character for itself. Empty for any other kind.
QString referenceTemplate(const QString& kind);

// A degree value as the user typed it, read whole: an optional sign, then
// decimal degrees with a point or a comma ("12,925", "-013.5") or degrees,
// minutes and seconds ("12°55'30", "12°55'30,5¨", "+ 47°30'"); blanks
// around the parts are skipped. Nothing is padded or cut. A text of another
// form, minutes or seconds of 60 or more, or a value beyond 90 (latitude) or
// 180 (longitude) is refused: `refusal` then says why in German, naming the
// text as typed ("Die Länge 12a ist keine Gradangabe: …").
struct DegreeReading {
    bool ok = false;
    double value = 0;
    QString refusal;
};
DegreeReading readDegrees(const QString& text, bool latitude);

}  // namespace degrees
