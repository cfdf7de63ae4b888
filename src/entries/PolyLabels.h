// The labels of lines and areas, drawn from their Eintrag.
// Least form: showing and hiding waits for the labels of lines and areas.
#pragma once

#include <QString>

namespace entries {

// Shows or hides the label of the active line ("Ln") or area ("Fl").
// Least form: changes nothing yet.
void Poly_Bezeichner(QString& sArt);

}  // namespace entries
