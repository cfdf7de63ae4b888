/*
 * Writes degree texts in the short form of a label and checks the texts of a calibration file
 * against a template. bCoordDEC, shared grid state, chooses between decimal degrees and degrees,
 * minutes and seconds, so it has to be set before a label is made. The conversions come from the
 * graticule and degrees namespaces.
 */
#include "coordinates/DegreeTexts.h"

#include "coordinates/GeoModel.h"
#include "common/GraticuleMath.h"
#include "coordinates/GridState.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"

#include <cmath>

namespace coordinates {

QString Format_Dezimal()
{
    return graticule::Format_Dezimal(strDiv);
}

QString Format_GeoLabel(QString& text, const QString& kind)
{
    text = vb::Trim(text);
    if (bCoordDEC) {
        // stop is the last character kept: + 52,500000 becomes + 52,5, while + 52,000000 loses its
        // comma too and becomes + 52.
        qsizetype stop = 0;
        for (qsizetype i = text.size() - 1; i >= 1; --i) {
            if (text[i] == QLatin1Char('0') || text[i] == QLatin1Char(' '))
                continue;
            stop = text[i] == QLatin1Char(',') ? i - 1 : i;
            break;
        }
        if (stop < text.size() - 1)
            text = text.left(stop + 1);
        return kind + text + QStringLiteral("°");
    }
    const bool decimal = !text.contains(QStringLiteral("°")) && !text.contains(QLatin1Char('\'')) &&
                         !text.contains(degrees::kSecondsMark);
    if (decimal) {
        // A text that cannot be converted stays as it is and still gets its kind letter.
        vb::ignoreErrors([&] {
            if (kind == QLatin1String("B"))
                text = Grad_DecToGMS(QStringLiteral("y") + text.trimmed());
            else if (kind == QLatin1String("L"))
                text = Grad_DecToGMS(QStringLiteral("x") + text.trimmed());
        });
    }
    vb::ignoreErrors([&] { text = Complete_GMSText(text); });
    return kind + text;
}

QString Format_Breite(double value)
{
    return degrees::latitudeText(value, bCoordDEC);
}

QString Format_Laenge(double value)
{
    return degrees::longitudeText(value, bCoordDEC);
}

int Check_Referenzpunkte(const QString& text, const QString& key)
{
    const QString tmpl = degrees::referenceTemplate(key);
    const QString examined = vb::Trim(text);
    for (qsizetype i = 0; i < tmpl.size(); ++i) {
        // In the template + asks for a sign, 0 accepts whatever character stands there, and others
        // must match exactly. A short text counts as filled up with blanks, and characters beyond
        // the template are not looked at.
        const QChar t = tmpl[i];
        const QChar c = i < examined.size() ? examined[i] : QLatin1Char(' ');
        if (t == QLatin1Char('+')) {
            if (c != QLatin1Char('+') && c != QLatin1Char('-'))
                return -1;
        } else if (t != QLatin1Char('0') && c != t) {
            return -2;
        }
    }
    return 1;
}

}  // namespace coordinates
