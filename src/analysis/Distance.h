// The distance measurement between chosen entries.
#pragma once

namespace analysis {

// Recomputes and draws the distances between the chosen entries and fills
// the distance window. Nothing yet: the distance window comes with the
// measuring tools.
void Distanz_Berechnen();

}  // namespace analysis
