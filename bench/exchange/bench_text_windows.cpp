// A 10 MB report in a text window: loading it (reading, decoding, filling
// the text box) and one search through it for a text near its end. The box
// lays out only the lines it shows; in idle time after loading it finds the
// text's widest line for the horizontal scroll bar. The search is measured
// straight after loading (the first of five searches), on a window that
// stood idle until that was done, as on screen, and the idle-time work
// itself.
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/TestUiHost.h"

#include "BenchApp.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

struct Report {
    QTemporaryDir dir;
    QString path;
    ui::TestUiHost host;

    Report()
    {
        bench::ensureApp();
        vb::setProgramFolder(dir.path());
        ui::setHost(&host);
        path = dir.path() + QStringLiteral("/Flaechen.stk");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QByteArray line;
        for (int i = 0; file.size() < 10 * 1024 * 1024; ++i) {
            line = QByteArray::number(i).rightJustified(8) + "  Fl\xe4" "che " + QByteArray::number(i * 37) +
                   "   12.345 ha   Waldrand und Gr\xfcnland\r\n";
            file.write(line);
        }
        file.write("Zielwort\r\n");
        ::frmMDI.get();
    }
};

Report& report()
{
    static Report r;
    return r;
}

void BM_LoadTenMegabyteReport(benchmark::State& state)
{
    Report& r = report();
    for (auto _ : state) {
        exchange::Load_TextFile(r.path);
        state.PauseTiming();
        delete exchange::currentNotePad();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadTenMegabyteReport)->Unit(benchmark::kMillisecond)->Iterations(3);

// A plain box lays out only the lines it shows; what it does in idle time
// is finding the widest line.
bool laidOut(forms::frmNotePad* window)
{
    return !window->Text1->richText() || window->Text1->document()->lastBlock().layout()->lineCount() > 0;
}

// The event loop runs as it does on screen until the box has laid out its
// whole text.
void settle(forms::frmNotePad* window)
{
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    while (!laidOut(window));
}

void BM_LayoutInIdleTimeAfterLoading(benchmark::State& state)
{
    Report& r = report();
    for (auto _ : state) {
        state.PauseTiming();
        exchange::Load_TextFile(r.path);
        forms::frmNotePad* window = exchange::currentNotePad();
        state.ResumeTiming();
        settle(window);
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayoutInIdleTimeAfterLoading)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstFindTextStraightAfterLoading(benchmark::State& state)
{
    Report& r = report();
    for (auto _ : state) {
        state.PauseTiming();
        exchange::Load_TextFile(r.path);
        forms::frmNotePad* window = exchange::currentNotePad();
        window->Suchstart = 1;
        r.host.answerInput(QStringLiteral("Zielwort"));
        state.ResumeTiming();
        exchange::Find_Text();
        state.PauseTiming();
        if (window->Suchstart <= 2)
            state.SkipWithError("not found");
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFindTextStraightAfterLoading)->Unit(benchmark::kMillisecond)->Iterations(3);

// Searches from the start for the text in the last line, once per
// iteration, in a freshly loaded window, either straight away or once it
// has settled.
void searchRepeatedly(benchmark::State& state, bool settled)
{
    Report& r = report();
    exchange::Load_TextFile(r.path);
    forms::frmNotePad* window = exchange::currentNotePad();
    if (settled)
        settle(window);
    for (auto _ : state) {
        state.PauseTiming();
        window->Suchstart = 1;
        r.host.answerInput(QStringLiteral("Zielwort"));
        state.ResumeTiming();
        exchange::Find_Text();
    }
    if (window->Suchstart <= 2)
        state.SkipWithError("not found");
    delete window;
}

void BM_FindTextThroughTenMegabytes(benchmark::State& state)
{
    searchRepeatedly(state, false);
}
BENCHMARK(BM_FindTextThroughTenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FindTextInSettledWindow(benchmark::State& state)
{
    searchRepeatedly(state, true);
}
BENCHMARK(BM_FindTextInSettledWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
