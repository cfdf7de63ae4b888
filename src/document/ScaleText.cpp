/*
 * Works out the printed map scale by bringing the bar's printed length and its length in nature to
 * millimetres and dividing them.
 */
#include "document/ScaleText.h"

#include "document/EntryDatabase.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"

namespace doc {

QString Get_Massstab_Text(const QString& unit, std::int16_t barPixels, float nature)
{
    // 1440 twips make an inch of 25.4 mm: at 15 twips per pixel, 96 pixels give 25.4 mm.
    const double barMm = barPixels * vb::TwipsPerPixelX() / 1440.0 * 25.4;
    double perUnit = 0;
    if (unit == QLatin1String("Millimeter"))
        perUnit = 1;
    else if (unit == QLatin1String("Zentimeter"))
        perUnit = 10;
    else if (unit == QLatin1String("Meter"))
        perUnit = 1000;
    else if (unit == QLatin1String("Kilometer"))
        perUnit = 1000000;
    // Stays 0 for an unknown unit or a zero length or factor, which also avoids dividing by zero.
    double ratio = 0;
    if (perUnit > 0 && barMm > 0 && dDruckfaktor > 0)
        ratio = nature * perUnit / barMm / dDruckfaktor;
    if (ratio < 1)
        return QStringLiteral("Maßstab = 1 : ?");
    return QStringLiteral("Maßstab = 1 : ") + vb::Format(ratio, QStringLiteral("# ### ###"));
}

}  // namespace doc
