// The population statistics on the 6000 × 4000 map with 10,000 texts: the
// colour assignment over all 10,000 entries, every one counted and sorted,
// and the population parameters of 200 areas
// with 49 assigned entries each. The workbook is not saved: the reports' save
// goes to a folder that does not exist (Arg 1 saves it).
#include "BenchMap.h"
#include "analysis/ColourAssignment.h"
#include "analysis/PopParameters.h"
#include "analysis/PopulationWindows.h"
#include "document/EntryDatabase.h"

#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

QString assignmentDatabase()
{
    return bench::entryDatabase(10000);
}

QString areaDatabase()
{
    // Every 50th row an area (Flaeche1 to Flaeche200, a 100 × 100 square of
    // its own), the 49 rows before it assigned to it, with counts and seven
    // species names.
    QByteArray sql =
        "UPDATE MapData SET ID = 'Text' || rowid || '>Flaeche' || (rowid / 50 + 1), "
        "Eintrag = (rowid % 5) || ' Art' || (rowid % 7) WHERE rowid > 1 AND rowid % 50 <> 0;"
        "UPDATE MapData SET ID = 'Flaeche' || (rowid / 50), Eintrag = 'Probe', Typ = 4 WHERE rowid % 50 = 0;";
    for (int a = 1; a <= 200; ++a) {
        const int x = (a % 50) * 110, y = (a / 50) * 110;
        const QByteArray name = "Flaeche" + QByteArray::number(a);
        sql += "CREATE TABLE \"" + name + "\" (\"xf\" SMALLINT, \"yf\" SMALLINT);";
        for (const QPoint& p : {QPoint(x, y), QPoint(x + 100, y), QPoint(x + 100, y + 100), QPoint(x, y + 100)})
            sql += "INSERT INTO \"" + name + "\" VALUES (" + QByteArray::number(p.x()) + ", " +
                   QByteArray::number(p.y()) + ");";
    }
    static QByteArray kept;
    kept = sql;
    return bench::derivedDatabase(bench::folder().path() + QStringLiteral("/Flaechen.MDB"), 10000, kept.constData());
}

void BM_ColourAssignment(benchmark::State& state)
{
    bench::openDatabaseAt(assignmentDatabase(), 0.25f);
    const QString kept = doc::strMdbPath;
    if (state.range(0) == 0)
        doc::strMdbPath = bench::folder().path() + QStringLiteral("/missing/Zuord.MDB");
    forms::frmZuord& w = *::frmZuord;
    w.show();
    for (auto _ : state) {
        state.PauseTiming();
        w.cmdOK->setText(QStringLiteral("Berechnen"));
        state.ResumeTiming();
        w.cmdOK_Click();
    }
    doc::strMdbPath = kept;
    state.SetLabel(state.range(0) == 0 ? "10,000 counted, not saved" : "10,000 counted, saved");
}
BENCHMARK(BM_ColourAssignment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PopParameters(benchmark::State& state)
{
    forms::Map& map = bench::openDatabaseAt(areaDatabase(), 0.25f);
    const QString kept = doc::strMdbPath;
    if (state.range(0) == 0)
        doc::strMdbPath = bench::folder().path() + QStringLiteral("/missing/Flaechen.MDB");
    dao::Recordset& rs = doc::rsMapData;
    for (auto _ : state) {
        state.PauseTiming();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs.Fields("ID").Value().toString() == QLatin1String("Flaeche1"))
                break;
        map.Lesezeichen = rs.Bookmark();
        state.ResumeTiming();
        analysis::Calc_PopParameter();
    }
    doc::strMdbPath = kept;
    state.SetLabel(state.range(0) == 0 ? "200 areas, not saved" : "200 areas, saved");
}
BENCHMARK(BM_PopParameters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
