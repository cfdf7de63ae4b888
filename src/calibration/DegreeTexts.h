// The calibration tool's degree texts: reference-point texts in the current
// degree form, the labels of the graticule's lines and the read-out of the
// mouse position in degrees. The conversions themselves are shared with the
// main program (common/DegreeTexts.h); what reads the tool's own model and
// format switch is here.
#pragma once

#include "common/DegreeTexts.h"

#include <QString>

#include <cstdint>

namespace tiklon {

using degrees::Count_Decimals;
using degrees::Grad_DecToGMS;
using degrees::Grad_GMSToDec;
using degrees::Komma_Punkt;
using degrees::Punkt_Komma;
// The label form of a GMS text; the tool's name for it is Shorten_GMSText.
using degrees::Complete_GMSText;

// A latitude or longitude in the current form (nGeoFormat): "- 47,500000",
// "+012,500000", "- 47°30'00,00¨", "-012°30'00,00¨".
QString Format_BreiteDec(double value);
QString Format_LaengeDec(double value);

// The number text of a line label for a value that is not negative: DEC
// "47°", "47,5°", ",5°"; GMS a full GMS text with three-digit degrees. 0
// gives "0°" in both forms.
QString Format_GradText(double value);

// The kind letter ("B" or "L") followed by the label text: in the GMS form
// a decimal text is converted first and every text shortened. The form is
// the dialog's DEC option, or nGeoFormat while the dialog is not loaded.
QString Format_LineLabel(const QString& text, const QString& kind);

// Sets Grad and Label of line k (1 to 3) of kind nKind ("B" or "L" as a
// character code) from the reference point of that line: latitude line k
// from P(3k), longitude line k from P(k).
void Set_GeoLineLabel(int k, std::int16_t nKind);

// The map pixel (x, y) in degrees, interpolated between the graticule's
// fitted lines, into lon and lat and into panels 2 and 3 of the status
// bar. 1: both texts shown; 0: the position lies beyond the courses (a
// text already written stays); -1: abandoned after a failure (Cancel).
std::int16_t Format_GeoPosition(int x, int y, double& lon, double& lat);

}  // namespace tiklon
