#include "document/EntryFit.h"

namespace doc {

int Check_Karte_Eintraege()
{
    return 1;
}

}  // namespace doc
