// The page counts a map can be fitted to (the preview's list "Anzahl der
// Druckseiten"): for each count the largest print factor, to three
// decimals, that still gives at most that many pages.
#pragma once

#include <functional>
#include <vector>

namespace printing {

struct PageFit {
    int pages = 0;
    float factor = 0;
};

// Entry n of the page-count table is element n - 1; at most 10 entries.
extern std::vector<PageFit> arrPageFit;

// The search: countAt gives the page count at a factor. Counts go into the
// list until 10 entries, or until the next count exceeds 50 (that count is
// not listed), or until no factor up to 10 more gives more pages. A failure
// of countAt leaves what was found so far in fits and goes to the caller.
void Find_PageFits(const std::function<int(float)>& countAt, std::vector<PageFit>& fits);

// Calc_Pages's search for the open map on the current printer (its page
// read once), into arrPageFit. The print factor is restored afterwards, and
// with it the page set-up it gives: the map window's page counts are those
// of the factor in force (the last factor tried had left its count, which
// the page list showed after new margins until the pages were drawn again).
// A failure is shown ("Programmfehler  156"); OK goes on, Cancel ends the
// search.
void Calc_PageFits();

}  // namespace printing
