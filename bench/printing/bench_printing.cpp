// Page setup: the page-count search of the print preview (up to 300 page
// counts per search, the printer's page read once).
#include "BenchApp.h"
#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "mapview/Map.h"
#include "printing/PageFit.h"
#include "printing/PageSetup.h"
#include "printing/PageValues.h"
#include "printing/Printer.h"

#include <QMarginsF>
#include <QSizeF>
#include <benchmark/benchmark.h>

namespace {

void setUpMap()
{
    bench::ensureApp();
    Printer.useFixedPrinter(QSizeF(210, 297), QMarginsF(4.3, 4.2, 4.3, 4.2), 600, QStringLiteral("Bench"));
    ::Map.get();
    doc::nMapWidth = 2000;
    doc::nMapHeight = 1500;
    doc::dMapWidthMM = 529.2f;
    doc::dMapHeightMM = 396.9f;
    printing::nRandLinks = printing::nRandRechts = printing::nRandOben = printing::nRandUnten = 10;
    doc::dDruckfaktor = 1;
}

// A map that fits on 1 up to 50 pages: the whole list of page counts.
void BM_CalcPages(benchmark::State& state)
{
    setUpMap();
    for (auto _ : state) {
        printing::Calc_PageFits();
        benchmark::DoNotOptimize(printing::arrPageFit.size());
    }
    state.counters["entries"] = double(printing::arrPageFit.size());
}
BENCHMARK(BM_CalcPages)->Unit(benchmark::kMillisecond);

// The same search reading the printer's page for every count (the before).
void BM_CalcPagesReadingThePrinterEachTime(benchmark::State& state)
{
    setUpMap();
    std::vector<printing::PageFit> fits;
    for (auto _ : state) {
        const double kept = doc::dDruckfaktor;
        printing::Find_PageFits(
            [](float factor) {
                doc::dDruckfaktor = factor;
                printing::Set_Druckseite();
                return ::Map->X_Seiten * ::Map->Y_Seiten;
            },
            fits);
        doc::dDruckfaktor = kept;
        benchmark::DoNotOptimize(fits.size());
    }
    state.counters["entries"] = double(fits.size());
}
BENCHMARK(BM_CalcPagesReadingThePrinterEachTime)->Unit(benchmark::kMillisecond);

}  // namespace
