// Reports on lines and areas in a text window: the line lengths
// ("Linien.stk") and the area statistics ("Flaechen.stk").
// Least form: both reports wait for the measuring of lines and areas.
#pragma once

namespace analysis {

// The lengths of the active or selected line or lines. Least form: no report yet.
void Calc_Linien_Txt();
// The area statistics of the active or selected area or figure. Least form:
// no report yet.
void Calc_Flaechen_Txt();
// The lengths of the active line into the result workbook. Least form: no
// workbook yet; waits for the line-length worksheet.
void Calc_Linien_XL();

}  // namespace analysis
