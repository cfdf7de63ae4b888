// Scrolling the map view: the scroll bars' thumb tracking (a quick preview
// of the picture) and their change handling (the full update), shared by
// both directions.
#pragma once

#include "common/MapViewRules.h"
#include "common/ViewMapping.h"

#include <QString>

namespace mapview {

// The text of the change handlers' error box: the failure's description
// followed by the advice on a possibly damaged entry database.
QString scrollErrorText(const QString& description);

// Shows the clip of the shown level picture as the map window's picture
// (fine when the display quality asks for it away from 100 %) and takes
// Map.SX, Map.SY from its origin. The entries are not drawn again.
void Show_ClipPicture();

}  // namespace mapview
