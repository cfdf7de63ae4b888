// The bitmap export of a 6000 × 4000 map with about 10,000 entries: 7,300
// mixed texts, 500 lines and 500 areas of 20 vertices, 1,000 figures, a grid
// of 30 × 20 squares labelled along the edge (state 2) and 100 pictures.
// Mode 1 at the map's own size, composing only (the file dialog cancelled)
// and composing and saving; mode 2 on a 1920-pixel screen. The peak memory
// of the process is reported as a counter (kilobytes).
#include "BenchApp.h"
#include "BenchMap.h"
#include "exchange/BitmapExport.h"
#include "exchange/dlgBMP.h"
#include "platform/ui/TestUiHost.h"
#include "printing/frmBMP_Info.h"

#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// Builds a map database of mixed entries once and times Export_Bitmap on it with no user at the
// screen. userExport runs mode 1: a timer clicks the dialogs that open during the call, while the
// test host holds the prepared answers for message boxes and the file dialog. The mode 2 benchmark
// sets a screen width instead and runs without the timer. Both begin with setUp, which opens the
// map and installs the host, and both detach the host at the end.
QString exportDatabase()
{
    const QString path = bench::folder().path() + QStringLiteral("/Export.MDB");
    if (QFile::exists(path))
        return path;
    // The 7,300 copied texts and the 1 + 600 + 1,000 + 1,000 + 100 rows added below make 10,001
    // entries. Without the copy there is nothing to measure, so a failure ends the process.
    if (!QFile::copy(bench::entryDatabase(7300, true), path))
        std::abort();
    // QFile::copy carries the permissions over, so a read-only source would give a copy that
    // rejects the inserts.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QString picturePath = bench::folder().path() + QStringLiteral("/Bild.bmp");
    QImage picture(64, 48, QImage::Format_RGB888);
    picture.fill(qRgb(200, 30, 30));
    picture.save(picturePath, "BMP");
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // One transaction around all inserts spares SQLite a commit to disk for each of them.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> px(0, 5800), py(0, 3800), step(-60, 60), colour(0, 15), kind(0, 3);
    auto exec = [&](const QString& sql) { sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); };
    // The grid first: it lies under everything.
    exec(QStringLiteral("INSERT INTO MapData VALUES ('Plan\x1f', '200 m', 'Arial', 12, 0, 15, -1, 0, 2, 6000, 4000, 17)"));
    // The letter starts again after Z: r = 4 and c = 27 give the label "B-5" at (5400, 800), the
    // same label as c = 1 in that row.
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 30; ++c)
            exec(QStringLiteral("INSERT INTO MapData VALUES ('Plan\x1f', '%1-%2', '', 200, 0, 15, 0, %3, %4, 200, "
                                "200, 16)")
                     .arg(QChar(u'A' + c % 26))
                     .arg(r + 1)
                     .arg(c * 200)
                     .arg(r * 200));
    for (int i = 0; i < 1000; ++i) {
        const bool area = i % 2 == 1;
        const QByteArray name = QByteArray(area ? "Flaeche" : "Linie") + QByteArray::number(i + 1);
        QPoint p(px(rng), py(rng));
        // p lives outside the lambda, so the vertices form a random walk with steps of at most 60
        // pixels in x and in y. Only the stored vertex is clamped to the map; p itself runs on and
        // may leave it.
        bench::addPointTable(db, name, 20, [&](int) {
            p += QPoint(step(rng), step(rng));
            return QPoint(std::clamp(p.x(), 0, 5999), std::clamp(p.y(), 0, 3999));
        });
        exec(QStringLiteral("INSERT INTO MapData VALUES ('%1', 'Weg', 'Arial', 10, %2, %3, -1, %4, %5, 3, %6, %7)")
                 .arg(QString::fromLatin1(name))
                 .arg(colour(rng))
                 .arg(colour(rng))
                 .arg(p.x())
                 .arg(p.y())
                 .arg(area ? 1 : 1)
                 .arg(i % 4 == 0 ? 40 : 4));
    }
    for (int i = 0; i < 1000; ++i) {
        const QByteArray name = QByteArray("Figur") + QByteArray::number(i + 1);
        bench::addPointTable(db, name, 1, [](int) { return QPoint(-16000, -1); });
        exec(QStringLiteral("INSERT INTO MapData VALUES ('%1', 'Figur', '%2', 0, %3, %4, %5, %6, %7, %8, %9, %10)")
                 .arg(QString::fromLatin1(name), i % 3 == 0 ? QStringLiteral("") : QStringLiteral("F 1"))
                 .arg(colour(rng))
                 .arg(colour(rng))
                 .arg(i % 2 ? 9 : -1)
                 .arg(px(rng))
                 .arg(py(rng))
                 .arg(40 + i % 80)
                 .arg(30 + i % 60)
                 .arg(20 + kind(rng)));
    }
    for (int i = 0; i < 100; ++i)
        exec(QStringLiteral("INSERT INTO MapData VALUES ('Bild%1', '%2', 'Arial', 0, 0, 15, -1, %3, %4, 0, 0, 5)")
                 .arg(i + 1)
                 .arg(picturePath)
                 .arg(px(rng))
                 .arg(py(rng)));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

ui::TestUiHost& host()
{
    static ui::TestUiHost h;
    return h;
}

// Presses "Speichern" and the notice's button as soon as they show.
QTimer& driver()
{
    // With interval 0 the timer fires whenever an event loop has worked off its events, thus also
    // in the nested loop of a modal dialog, where the calling code is waiting.
    static QTimer* t = [] {
        auto* timer = new QTimer;
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, [] {
            // At most one click per tick. The notice is pressed only while its Ok is false, so
            // once that is set, later ticks leave a still visible notice alone.
            if (::dlgBMP.loaded() && ::dlgBMP->isVisible())
                ::dlgBMP->btnOK->click();
            else if (::frmBMP_Info.loaded() && ::frmBMP_Info->isVisible() && !::frmBMP_Info->Ok)
                ::frmBMP_Info->btnOK->click();
        });
        return timer;
    }();
    return *t;
}

void setUp()
{
    bench::openDatabaseAt(exportDatabase(), 0.25f);
    doc::nMapWidth = 6000;
    doc::nMapHeight = 4000;
    ui::setHost(&host());
    host().onFailure = [](const QString&) {};
}

// On Linux ru_maxrss is the highest resident size since the process began, in kilobytes. It never
// falls, so a benchmark that runs later reports at least the peak of those before it.
double peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss);
}

void userExport(benchmark::State& state, bool save)
{
    setUp();
    driver().start();
    const QString out = bench::folder().path() + QStringLiteral("/Ausgabe.bmp");
    for (auto _ : state) {
        host().reset();
        // The answers have to be ready before Export_Bitmap starts, since nothing can supply them
        // during the call.
        for (int i = 0; i < 8; ++i)
            host().answerMessage(ui::vbOK);
        if (save)
            host().answerFile(out);
        else
            host().cancelFile();
        int mode = 1;
        exchange::Export_Bitmap(mode);
        benchmark::DoNotOptimize(mode);
    }
    driver().stop();
    state.counters["peak_kB"] = peakKilobytes();
    ui::setHost(nullptr);
}

void BM_ExportMapSizeComposing(benchmark::State& state)
{
    userExport(state, false);
}
BENCHMARK(BM_ExportMapSizeComposing)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportMapSizeComposingAndSaving(benchmark::State& state)
{
    userExport(state, true);
}
BENCHMARK(BM_ExportMapSizeComposingAndSaving)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportPreviewPage1920(benchmark::State& state)
{
    setUp();
    exchange::nExportScreenWidth = 1920;
    for (auto _ : state) {
        host().reset();
        for (int i = 0; i < 8; ++i)
            host().answerMessage(ui::vbOK);
        int mode = 2;
        exchange::Export_Bitmap(mode);
        benchmark::DoNotOptimize(mode);
    }
    // The width is a global, so it goes back to 0 to keep this benchmark's screen out of later
    // exports.
    exchange::nExportScreenWidth = 0;
    state.counters["peak_kB"] = peakKilobytes();
    ui::setHost(nullptr);
}
BENCHMARK(BM_ExportPreviewPage1920)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
