#include "exchange/DataLinks.h"

namespace exchange {

void Open_Quelldatei()
{
}

void Export_Pendrix()
{
}

}  // namespace exchange
