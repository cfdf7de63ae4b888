// The commands on marked entries over 10,000 texts on a 6000 × 4000 map,
// without the redraw that follows them. BM_DeleteMarkedRows: the walk that
// deletes 5,000 marked entries (every second row), each round on a fresh
// copy of the table. BM_DropMarkedGroup: dropping the group of 1,000 marked
// entries (every tenth row), back and forth. BM_MarkButtonsOff: taking the
// marks off 1,000 of the 10,000 entries with Set_MarkButtons(false), the
// redraw that follows included; BM_RedrawAfterUnmark: that redraw alone, so
// the walk is the difference of the two.
#include "BenchMap.h"
#include "document/EntryDatabase.h"
#include "entries/DeleteEntry.h"
#include "entries/DropEntry.h"
#include "mainwindow/MenuStates.h"
#include "mapview/Redraw.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The bench map's entry database with every `step`-th row marked, as a
// template beside it.
QString markedTemplate(int step)
{
    const QByteArray sql = "UPDATE MapData SET Typ = (Typ % 100) + 100 WHERE Typ >= 0 AND rowid > 1 AND rowid % " +
                           QByteArray::number(step) + " = 0; UPDATE MapData SET Typ = Typ % 100 WHERE Typ >= 0 "
                           "AND rowid % " + QByteArray::number(step) + " <> 0";
    return bench::derivedDatabase(bench::folder().path() + QStringLiteral("/Markiert%1.vorlage").arg(step), 10000,
                                  sql.constData());
}

void openCopy(const QString& templatePath)
{
    bench::openFreshCopy(templatePath, QStringLiteral("Markiert"));
}

void BM_DeleteMarkedRows(benchmark::State& state)
{
    bench::openAt(10000, 1.0f);
    const QString source = markedTemplate(2);
    int left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openCopy(source);
        state.ResumeTiming();
        entries::deleteMarkedRows();
        state.PauseTiming();
        left = doc::rsMapData.RecordCount();
        state.ResumeTiming();
    }
    state.counters["rows_left"] = left;
}
BENCHMARK(BM_DeleteMarkedRows)->Unit(benchmark::kMillisecond);

void BM_DropMarkedGroup(benchmark::State& state)
{
    forms::Map& map = bench::openAt(10000, 1.0f);
    openCopy(markedTemplate(10));
    doc::nMapWidth = 6000;
    doc::nMapHeight = 4000;
    map.Lesezeichen = QStringLiteral("10");
    doc::rsMapData.setBookmark(map.Lesezeichen);
    const int x = doc::rsMapData.Fields("Xmap").Value().toInt() - map.SX;
    const int y = doc::rsMapData.Fields("Ymap").Value().toInt() - map.SY;
    int round = 0;
    for (auto _ : state) {
        const int shift = round++ % 2 ? 0 : 5;
        entries::Drop_Eintrag(QStringLiteral("Text2"), float(x + shift), float(y + shift));
    }
}
BENCHMARK(BM_DropMarkedGroup)->Unit(benchmark::kMillisecond);

void BM_MarkButtonsOff(benchmark::State& state)
{
    bench::openAt(10000, 1.0f);
    const QString source = markedTemplate(10);
    for (auto _ : state) {
        state.PauseTiming();
        openCopy(source);
        state.ResumeTiming();
        mainwindow::Set_MarkButtons(false);
    }
}
BENCHMARK(BM_MarkButtonsOff)->Unit(benchmark::kMillisecond);

void BM_RedrawAfterUnmark(benchmark::State& state)
{
    bench::openAt(10000, 1.0f);
    openCopy(markedTemplate(10));
    mainwindow::Set_MarkButtons(false);
    for (auto _ : state)
        mapview::Redraw_Map();
}
BENCHMARK(BM_RedrawAfterUnmark)->Unit(benchmark::kMillisecond);

}  // namespace
