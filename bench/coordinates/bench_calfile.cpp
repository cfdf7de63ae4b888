// Reading the calibration file of a large geographic map: a 10,000 × 8,000
// map whose six lines have courses of step 1, so the latitude lines are
// about 50,000 characters long.
#include "coordinates/CalFile.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/FileOps.h"

#include "BenchApp.h"
#include "BenchMapData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 10000;
constexpr int kHeight = 8000;

QString courseLine(char kind, int i, int start, int count, int base)
{
    QString line = QStringLiteral("%1%2x1y%3S0R1").arg(QLatin1Char(kind)).arg(i).arg(start);
    line.reserve(count * 6);
    for (int k = 0; k < count; ++k)
        line += QLatin1Char('/') + QString::number(base + (k * 7) / 1000);
    return line + QLatin1Char('/');
}

struct BenchMap {
    QTemporaryDir dir;
    dao::Database db;
    QString cal;

    BenchMap()
    {
        bench::ensureApp();
        doc::nMapWidth = kWidth;
        doc::nMapHeight = kHeight;
        dao::Recordset rs = bench::makeMapDataTable(dir.path() + QStringLiteral("/Karte.MDB"), db);
        rs.AddNew();
        rs.Fields(QStringLiteral("ID")) = QStringLiteral("!Unbekannt");
        rs.Fields(QStringLiteral("Typ")) = -1;
        rs.Update();
        doc::rsMapData = rs;
        frmMDI.get();
        Map.get();

        const QString mark = QStringLiteral("\u00a8");
        QStringList lines{QStringLiteral("ID = geografische Koordinaten für Karte: Karte.bmp"),
                          QStringLiteral("Grid = GEO D:Potsdam F: GMS"), QString(), QStringLiteral("Div = .05"),
                          QString(), QStringLiteral("nLabel =  1"), QStringLiteral("Font = Arial Sz = 8"), QString(),
                          QStringLiteral("VG = 1"), QStringLiteral("HG = 15"), QStringLiteral("RA = 1"),
                          QStringLiteral("Typ = 18"), QStringLiteral("LnStil = 0"), QStringLiteral("Transp =Wahr"),
                          QStringLiteral("Points of Reference:"),
                          QStringLiteral("i   Long           Lat            xPix    yPix     xTxt    yTxt")};
        const char* lons[] = {"+009°20'00,00", "+009°25'00,00", "+009°30'00,00"};
        const char* lats[] = {"+ 50°36'00,00", "+ 50°33'00,00", "+ 50°30'00,00"};
        for (int k = 0; k < 9; ++k) {
            const int i = k / 3, j = k % 3;
            lines << QStringLiteral("R%1  %2%3 %4%5 %6  %7   000000  000000")
                         .arg(k + 1)
                         .arg(QString::fromUtf8(lons[j]), mark, QString::fromUtf8(lats[i]), mark)
                         .arg(100 + j * 4900, 6, 10, QLatin1Char('0'))
                         .arg(100 + i * 3900, 6, 10, QLatin1Char('0'))
              << QString();
        }
        lines << QString() << QStringLiteral("BParm = T2S1N%1").arg(kWidth)
              << QStringLiteral("LParm = T2S1N%1").arg(kHeight);
        for (int i = 1; i <= 3; ++i) {
            lines << courseLine('b', i, 100 + (i - 1) * 3900, kWidth, 100 + (i - 1) * 3900);
            lines << courseLine('l', i, 1, kHeight, 100 + (i - 1) * 4900);
        }
        lines << QStringLiteral("END");
        cal = dir.path() + QStringLiteral("/Karte.cal");
        vb::writeTextLines(cal, lines);
        coordinates::strCalFile = cal;
    }
};

BenchMap& benchMap()
{
    static BenchMap map;
    return map;
}

void BM_ReadGeographicCalFile_10000x8000(benchmark::State& state)
{
    benchMap();
    for (auto _ : state) {
        const bool ok = Read_CalFile();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["samples"] = double(coordinates::arrBVerlauf[1].size() - 1);
}
BENCHMARK(BM_ReadGeographicCalFile_10000x8000)->Unit(benchmark::kMillisecond);

}  // namespace
