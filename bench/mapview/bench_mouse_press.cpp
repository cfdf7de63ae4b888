// A press on the map and marking, over a 6000 × 4000 map with 10,000 drawn
// texts at 25 %, without the redraw. BM_PressOnEntry: a press with the hand
// pointer on one of the entries (hit test, the row made current, activation
// with its freeing of the regions, the common end, which reads the table's
// rows again); the regions are put back between presses. BM_PressOnEmptyMap:
// the click mark. BM_MarkObj: Toggle_Mark (Mark_Obj without its redraw) on
// a row near the end, so that each call walks all rows for the last mark.
#include "BenchMap.h"
#include "mapview/EntryRegions.h"
#include "mapview/MarkEntry.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/MousePointer.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Window points over an entry, 200 of them.
std::vector<QPointF> entryPoints(forms::Map& map)
{
    std::vector<QPointF> found;
    for (double y = 3.25; y < map.ViewHo && found.size() < 200; y += 7)
        for (double x = 2.5; x < map.ViewBr && found.size() < 200; x += 11)
            if (mapview::arrRegion.hit(vb::CLng(x), vb::CLng(y)) > 0)
                found.push_back(QPointF(x, y));
    return found;
}

void BM_PressOnEntry(benchmark::State& state)
{
    forms::Map& map = bench::openAt(10000, 4.0f);
    const gdi::RegionStore regions = mapview::arrRegion;
    const std::vector<QPointF> points = entryPoints(map);
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mapview::arrRegion = regions;
        map.RcNr = regions.count();
        ui::setMousePointer(&map, ui::vbCustom);
        map.Text2->hide();
        state.ResumeTiming();
        const QPointF at = points[i++ % points.size()];
        map.Form_MouseDown(1, 0, float(at.x()), float(at.y()));
    }
    state.counters["regions"] = regions.count();
    state.counters["points"] = double(points.size());
}
BENCHMARK(BM_PressOnEntry)->Unit(benchmark::kMillisecond);

void BM_PressOnEmptyMap(benchmark::State& state)
{
    forms::Map& map = bench::openAt(10000, 4.0f);
    for (auto _ : state) {
        ui::setMousePointer(&map, ui::vbDefault);
        map.Form_MouseDown(1, 0, 100.5f, 200.5f);
    }
}
BENCHMARK(BM_PressOnEmptyMap)->Unit(benchmark::kMillisecond);

void BM_MarkObj(benchmark::State& state)
{
    bench::openAt(10000, 4.0f);
    dao::Recordset rs = doc::rsMapData;
    rs.MoveLast();
    rs.MovePrevious();
    const QString row = rs.Bookmark();
    for (auto _ : state) {
        rs.setBookmark(row);
        mapview::Toggle_Mark();
        state.PauseTiming();
        QCoreApplication::processEvents();  // the lazy commit
        state.ResumeTiming();
    }
    state.counters["rows"] = rs.RecordCount();
}
BENCHMARK(BM_MarkObj)->Unit(benchmark::kMillisecond);

}  // namespace
