#include "analysis/LineAreaReports.h"

namespace analysis {

void Calc_Linien_Txt()
{
}

void Calc_Flaechen_Txt()
{
}

void Calc_Linien_XL()
{
}

}  // namespace analysis
