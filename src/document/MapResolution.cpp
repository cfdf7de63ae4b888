#include "document/MapResolution.h"

namespace doc {

bool Check_BitmapAufloesung(const QString& strPath)
{
    (void)strPath;
    return false;
}

}  // namespace doc
