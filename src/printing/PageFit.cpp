/*
 * Searches by trial: Find_PageFits knows only a function that gives a page count for a factor.
 * Calc_PageFits supplies one that puts the factor into doc::dDruckfaktor, runs Set_Druckseite and
 * multiplies the map window's page counts. Trials therefore change the shared print state, which
 * is set up again for the kept factor at the end.
 */
#include "printing/PageFit.h"

#include "document/EntryDatabase.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"
#include "printing/PageSetup.h"

#include <cmath>

namespace printing {

std::vector<PageFit> arrPageFit;

namespace {
const bool pageFitRegistered = vb::registerSharedState([] { arrPageFit.clear(); });

// Thrown on Cancel to leave Find_PageFits from inside countAt.
struct EndSearch {};
}  // namespace

void Find_PageFits(const std::function<int(float)>& countAt, std::vector<PageFit>& fits)
{
    fits.clear();
    int count = 1;
    int last = 1;
    int n = 0;
    float base = 0;
    for (;;) {
        for (int i = 1; i <= 3; ++i) {
            const float step = float(std::pow(10.0, i));
            for (int j = 1; j <= 100; ++j) {
                const float factor = float(j) / step + base;
                count = countAt(factor);
                // Going back one step and on in steps ten times finer closes in on the limit: with
                // one page up to 0.734, the tries 0.8, 0.74 and 0.735 give the bases 0.7, 0.73 and
                // 0.734.
                if (count > last) {
                    base = factor - 1.0f / step;
                    break;
                }
            }
        }
        if (count <= last)
            break;
        ++n;
        if (n > 10 || count > 50)
            break;
        // A count that is jumped over, such as 3 between 2 and 4, gets no entry.
        fits.push_back(PageFit{last, base});
        last = count;
    }
}

void Calc_PageFits()
{
    const double kept = doc::dDruckfaktor;
    arrPageFit.clear();
    // The printer's page is read once for the whole search.
    PrinterPage page;
    bool havePage = false;
    auto countAt = [&](float factor) {
        doc::dDruckfaktor = factor;
        if (!havePage) {
            page = Read_PrinterPage();
            havePage = true;
        }
        try {
            Set_Druckseite(page);
        } catch (const vb::VbError& e) {
            const int answer =
                vb::MsgBox(e.description() + QChar(13) + vb::LoadResString(10) + vb::LoadResString(156),
                           ui::vbOKCancel + ui::vbExclamation, QStringLiteral("Programmfehler ") + vb::Str(156));
            if (answer == ui::vbCancel)
                throw EndSearch{};
        }
        return ::Map->X_Seiten * ::Map->Y_Seiten;
    };
    try {
        Find_PageFits(countAt, arrPageFit);
    } catch (const EndSearch&) {
    }
    doc::dDruckfaktor = kept;
    // The counts and page values of the factor in force, not of the last one
    // tried: margins or a printer taken over change them at once.
    if (havePage)
        vb::ignoreErrors([&] { Set_Druckseite(page); });
}

}  // namespace printing
