// Opening a map.
#include "document/MapOpening.h"

#include "platform/runtime/SharedState.h"

namespace doc {

bool bEintraegeOk = false;
float dMapWidthMM = 0;
float dMapHeightMM = 0;
qint16 SafeModeChoice = 0;

OpenResult Open_Karte(const QString& strPath)
{
    (void)strPath;
    return OpenResult::Failed;
}

OpenResult Choose_Karte()
{
    return OpenResult::Cancelled;
}

void Show_Ladehinweis(const QString& strMdbPath)
{
    (void)strMdbPath;
}

}  // namespace doc
