// The labels of lines and areas: the Eintrag of their row, shown at Xmap,
// Ymap while Größe is 0 or more and hidden while it is negative.
#pragma once

#include <QString>

namespace entries {

// Shows or hides the label of the current row's line or area by turning the
// sign of its Größe, sets the check mark of that kind's "&Bezeichner" (line
// or area by the ID, whatever sArt says), marks the table "Dirty" and
// redraws. For any other entry it starts the vertex correction of lines
// ("Ln") or areas ("Fl") instead. A failing step ends it without a message.
void Poly_Bezeichner(QString& sArt);

}  // namespace entries
