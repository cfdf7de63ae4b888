#include "entries/PictureInsert.h"

namespace entries {

void Insert_Bild(int& x, int& y, QString& sFile)
{
    (void)x;
    (void)y;
    (void)sFile;
}

}  // namespace entries
