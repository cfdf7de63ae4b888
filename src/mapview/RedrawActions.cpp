#include "mapview/RedrawQuestions.h"

namespace mapview {

bool deleteEntryRow(const QString& bookmark)
{
    (void)bookmark;
    return false;  // MAPWINDOW: Map.Lesezeichen = bookmark; Delete_Eintrag
}

void enableTableRepair()
{
    // MAINWINDOW: frmMDI.mnuTabRep enabled
}

}  // namespace mapview
