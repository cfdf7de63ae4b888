// Page setup: the page-count search of the print preview (up to 300 page
// counts per search, the printer's page read once), and the preview's
// drawing of its pages from the work bitmap.
#include "BenchApp.h"
#include "BenchMap.h"
#include "PrintBench.h"
#include "exchange/ExportValues.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/TestUiHost.h"
#include "printing/MapPrint.h"
#include "printing/PrintPreview.h"
#include "printing/frmSeiten.h"
#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "mapview/Map.h"
#include "printing/PageFit.h"
#include "printing/PageSetup.h"
#include "printing/PageValues.h"
#include "printing/Printer.h"

#include <QMarginsF>
#include <QPrinter>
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

// Drawing 20 preview pages (5 across, 4 down) cut from a 1920-pixel
// Temp.bmp: mode 9, as "Vorschau" does it.
void BM_PreviewTwentyPages(benchmark::State& state)
{
    bench::mapWindow();
    setUpMap();
    printing::nRandLinks = printing::nRandRechts = printing::nRandOben = printing::nRandUnten = 0;
    doc::dMapWidthMM = 201.4f * 4.5f;
    doc::dMapHeightMM = 288.6f * 3.5f;
    QImage bitmap(1920, int(1920 * doc::dMapHeightMM / doc::dMapWidthMM), QImage::Format_RGB888);
    for (int y = 0; y < bitmap.height(); ++y) {
        uchar* line = bitmap.scanLine(y);
        for (int x = 0; x < 3 * bitmap.width(); ++x)
            line[x] = uchar((x * 7 + y * 13) & 0xff);
    }
    bitmap.save(printing::tempBitmapPath(), "BMP");
    exchange::nBildBreite = 1920;
    // The window at a 1920 × 1050 screen's size, without the stored settings
    // (the bench map has no entry table).
    ::frmSeiten->sheet().resize(QSize(1920, 1050));
    ::frmSeiten->show();
    printing::Druck_Vorschau(9);
    for (auto _ : state)
        printing::Druck_Vorschau(9);
    state.counters["pages"] = double(::Map->Seitenzahl);
    ::frmSeiten->Dirty = false;
    ::frmSeiten.unload();
}
BENCHMARK(BM_PreviewTwentyPages)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The mixed set with a tenth of its texts transparent and unframed (every
// tenth row, the others opaque), their background 15 (white) or, with
// `coloured`, 14 (yellow), so that their not-xor boxes change pixels.
QString printRunDatabase(bool coloured)
{
    const QString path = bench::folder().path() + (coloured ? QStringLiteral("/DruckGelb.MDB")
                                                             : QStringLiteral("/DruckWeiss.MDB"));
    const QByteArray sql =
        "UPDATE MapData SET Schrift = REPLACE(Schrift, '-T', '') WHERE Typ >= 0;"
        "UPDATE MapData SET RA = -1, HG = " +
        QByteArray(coloured ? "14" : "15") +
        ", Schrift = CASE WHEN instr(Schrift, '<') > 0 THEN substr(Schrift, 1, instr(Schrift, '<') - 1) || '-T' || "
        "substr(Schrift, instr(Schrift, '<')) ELSE Schrift || '-T' END WHERE Typ >= 0 AND rowid % 10 = 0;";
    return bench::derivedDatabase(path, 10000, sql.constData());
}

}  // namespace

// The print run: 10,000 texts and symbols of the mixed set (a quarter
// rotated, sizes 6-30) on the 6000 x 4000 map, 2 x 2 landscape A4 pages at
// 600 dpi, to PDF. Time per run of 4 pages. Argument 0: the transparent
// tenth on background 15, no page composed as an image; 1: on a coloured
// background, every page composed.
void BM_PrintRun(benchmark::State& state)
{
    static ui::TestUiHost host;
    ui::setHost(&host);
    const bool coloured = state.range(0) == 1;
    bench::openDatabaseAt(printRunDatabase(coloured), 1.0f);
    const QString pdf = bench::usePrintRun(QStringLiteral("Lauf.pdf"));
    for (auto _ : state) {
        host.reset();
        host.answerPrint(ui::PrintRequest{});
        // Texts on a page's lower edge: "Nein", the entry is left out.
        for (int i = 0; i < 400; ++i)
            host.answerMessage(ui::vbNo);
        printing::Karte_Drucken();
    }
    state.counters["pages"] = double(::Map->Seitenzahl);
    state.counters["questions"] = double(host.shown(ui::TestUiHost::Kind::Message).size());
    for (const auto& shown : host.shown(ui::TestUiHost::Kind::Message))
        if (shown.title != vb::LoadResString(9))
            qWarning("%s: %s", qPrintable(shown.title), qPrintable(shown.text));
    ui::setHost(nullptr);
}
BENCHMARK(BM_PrintRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
