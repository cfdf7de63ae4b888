// The printed scale as a text, from the scale bar's unit, its length on the
// map and its length in nature. Least form: the scale window, ruler and scale
// entry will keep these values; until then the print preview reads them
// from the scale-bar entry itself.
#pragma once

#include <QString>

#include <cstdint>

namespace doc {

// The scale bar: its length in map pixels, in nature, and the unit.
inline std::int16_t nMassKarte = 0;
inline float dMassNatur = 0;
inline QString strMassEinheit;

// "Maßstab = 1 : " and the ratio of the nature length to the printed bar
// (map pixels at the screen's resolution, times the print factor), "# ### ###";
// "Maßstab = 1 : ?" below 1 and for an unknown unit.
QString Get_Massstab_Text(const QString& unit, std::int16_t barPixels, float nature);

}  // namespace doc
