// The map's scale stretch as the print preview shows it (through
// analysis::Get_Massstab_Text): written by the scale window when it opens
// and by analysis::Set_Massstab, reset with the shared state.
#pragma once

#include <QString>

#include <cstdint>

namespace printing {

// The stretch's length on the map in map pixels; 0 while the map has no scale.
inline std::int16_t nMassKarte = 0;
// The same stretch in nature, in strMassEinheit; 0 while the map has no scale.
inline float dMassNatur = 0;
// "Millimeter", "Zentimeter", "Meter" or "Kilometer".
inline QString strMassEinheit;

}  // namespace printing
