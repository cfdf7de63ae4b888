// The vertex correction of lines and areas, as far as the map window's press
// starts it. Least forms: the question before correcting, the vertex editor
// frmFlKord on the point table and the search for the vertex under a press
// wait for the vertex-correction work.
#include "entries/LinesAreas.h"
#include "mapview/Map.h"

namespace entries {

void Poly_Korrektur(int nArt)
{
    nKorrArt = nArt;
    ::Map->FlKorr = true;
}

void Poly_Punkt_Suchen(int /*x*/, int /*y*/)
{
}

}  // namespace entries
