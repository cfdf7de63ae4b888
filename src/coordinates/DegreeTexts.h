// The main program's degree texts: the labels of calibrated graticule
// lines, the number mask of decimal labels, the reference-point texts of a
// calibration file and their check. The conversions themselves are shared
// with the calibration tool (common/DegreeTexts.h).
#pragma once

#include "common/DegreeTexts.h"

#include <QString>

namespace coordinates {

using degrees::Complete_GMSText;
using degrees::Grad_DecToGMS;
using degrees::Grad_GMSToDec;

using degrees::Komma_Punkt;
using degrees::Punkt_Komma;

// The number mask of decimal line labels from the division text strDiv:
// "###." and as many of "0#######" as the division has decimals, else "###".
QString Format_Dezimal();

// The label of a calibrated line from its reference-point text: the kind
// ("B" latitude, "L" longitude) and the short degree text (DEC: trailing
// zeros dropped and "°" appended; GMS: shortened). `text` keeps the short
// degree text, without kind and "°".
QString Format_GeoLabel(QString& text, const QString& kind);

// A latitude or longitude value as a reference-point text in the current
// form (bCoordDEC): "+ 52,500000", "-013°15'00,00¨".
QString Format_Breite(double value);
QString Format_Laenge(double value);

// Checks a reference-point text against the template of its key ("B_DEC",
// "B_GMS", "L_DEC", "L_GMS"): 1 fits, -1 a sign position holds neither "+"
// nor "-", -2 a fixed character differs. Any other key accepts every text.
int Check_Referenzpunkte(const QString& text, const QString& key);

}  // namespace coordinates
