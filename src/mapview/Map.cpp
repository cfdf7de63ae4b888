#include "mapview/Map.h"

namespace forms {

Map::Map()
{
    setObjectName(QStringLiteral("Map"));
}

}  // namespace forms
