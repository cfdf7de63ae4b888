/*
 * Builds the zone-and-datum text from the current strGridZone and strKartendatum and names a grid
 * by its number, with an empty text for a number it does not list.
 */
#include "coordinates/PositionTexts.h"

#include "coordinates/GridValues.h"

namespace coordinates {

QString Zone_DatumText()
{
    return QStringLiteral(" Zone: ") + strGridZone + QStringLiteral(" Datum: ") + strKartendatum;
}

QString Grid_KindText(int grid)
{
    switch (grid) {
    case 18:
        return QStringLiteral("Geografische Koordinaten");
    case 20:
        return QStringLiteral(" UTM-Koordinaten ");
    case 22:
        return QStringLiteral(" Gauß-Krüger-Koordinaten ");
    default:
        return QString();
    }
}

}  // namespace coordinates
