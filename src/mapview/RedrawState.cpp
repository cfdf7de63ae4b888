/*
 * Defines the global variables through which the redraw and the drawing of the entry kinds pass
 * values, with two levels of reset: per row and complete.
 */
#include "mapview/RedrawState.h"

#include "platform/runtime/SharedState.h"

namespace mapview {

int nBoxX = 0;
int nBoxY = 0;
int nBoxBreite = 0;
int nBoxHoehe = 0;
QString strEintrag;
int nRowXline = 0;
int nRowTyp = 0;
int nMarkLevel = 0;
bool bFontMissing = false;
int nLineCount = 1;
int nRegionShape = RegionRect;
QRect rcDrawnBox;
int nFootX = 0;
int nFootY = 0;
bool bFootSet = false;
int nCellX = 0;
int nCellY = 0;
int nViewRight = 0;
int nViewBottom = 0;
int nHiddenCount = 0;
int nInactiveCount = 0;
float sngPointRadius = 5;
QString strMsg;
int nMarkedCount = 0;

// Box, text, kind and foot coordinates keep the previous row's values; nFootX and nFootY count
// only while bFootSet is true.
void resetRowState()
{
    bFontMissing = false;
    nMarkLevel = 0;
    nRegionShape = RegionRect;
    rcDrawnBox = QRect();
    bFootSet = false;
}

namespace {

// Repeats the initial values above, such as 1 for nLineCount, so the two must be changed together.
const bool redrawStateRegistered = vb::registerSharedState([] {
    nBoxX = nBoxY = nBoxBreite = nBoxHoehe = 0;
    strEintrag.clear();
    nRowXline = nRowTyp = 0;
    nLineCount = 1;
    nFootX = nFootY = 0;
    nCellX = nCellY = 0;
    resetRowState();
    nViewRight = nViewBottom = 0;
    nHiddenCount = nInactiveCount = 0;
    sngPointRadius = 5;
    strMsg.clear();
    nMarkedCount = 0;
});

}  // namespace

}  // namespace mapview
