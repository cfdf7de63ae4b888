// Taking a grid of 52 × 36 squares of 111 map pixels into the entry table of
// the 6000 × 4000 map that holds 10,000 texts, all of which move behind the
// grid: the whole take-over (undo snapshot, rows, reordering, redraw).
#include "BenchMap.h"
#include "gridsquares/frmRaster.h"
#include "mapview/Map.h"

#include <QComboBox>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kColumns = 52;
constexpr int kRows = 36;
constexpr int kSide = 111;

void BM_TakeGridSquares(benchmark::State& state)
{
    const QString texts = bench::entryDatabase(10000);
    forms::Map& map = bench::openAt(10000, 1.0f);
    for (auto _ : state) {
        state.PauseTiming();
        bench::openFreshCopy(texts, QStringLiteral("Take"));
        map.Planqadr = 0;
        map.MASS = 1;
        map.MASSEINHT = QStringLiteral(" m");
        forms::frmRaster& w = *::frmRaster;
        w.Prop = QStringLiteral("1000000000");
        w.optTeil->setChecked(true);
        w.optMap->setChecked(true);
        w.cmbSize->setEditText(QStringLiteral("   111 * 111 m"));
        w.Rastersize = kSide;
        w.RastersizePix = kSide / map.Bzf;
        w.X_Begin = int(std::lrint(-map.SX / map.Bzf));
        w.Y_Begin = int(std::lrint(-map.SY / map.Bzf));
        w.X_End = w.X_Begin + int(std::lrint(kColumns * w.RastersizePix));
        w.Y_End = w.Y_Begin + int(std::lrint(kRows * w.RastersizePix));
        w.nSpalten = kColumns;
        w.nZeilen = kRows;
        state.ResumeTiming();
        w.btnTake_Click();
    }
    state.counters["rows"] = doc::rsMapData.RecordCount();
    state.counters["squares"] = kColumns * kRows;
    ::frmRaster.unload();
}
BENCHMARK(BM_TakeGridSquares)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
