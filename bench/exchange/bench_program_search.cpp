// The program search over a generated tree of 10,000 folders (10 × 10 × 100
// below the root, plus their 110 parents) holding 50,000 executable files,
// one in fifty a paint program by its name. Goal: under 2 s for the whole
// walk in the all-paint-programs mode, and for the one-program mode whose
// program stands in the last folder.
#include "BenchApp.h"
#include "exchange/PaintPrograms.h"
#include "exchange/ProgramSearch.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& tree()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        int n = 0;
        for (int a = 0; a < 10; ++a)
            for (int b = 0; b < 10; ++b)
                for (int c = 0; c < 100; ++c) {
                    const QString folder = dir.path() + QStringLiteral("/a%1/b%2/c%3/").arg(a).arg(b).arg(c);
                    QDir().mkpath(folder);
                    for (int f = 0; f < 5; ++f, ++n) {
                        const QString name = n % 50 == 0 ? QStringLiteral("paint%1").arg(n)
                                                         : QStringLiteral("tool%1").arg(n);
                        QFile file(folder + name);
                        if (!file.open(QIODevice::WriteOnly))
                            std::abort();
                        file.close();
                        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                    }
                }
        QFile last(dir.path() + QStringLiteral("/a9/b9/c99/g7towin"));
        if (!last.open(QIODevice::WriteOnly))
            std::abort();
        last.close();
        last.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    return dir;
}

forms::frmMalprg& searchWindow()
{
    bench::ensureApp();
    static QTemporaryDir program;
    static const bool ready = [] {
        vb::setProgramFolder(program.path());
        ::frmMDI.get();
        return true;
    }();
    (void)ready;
    return *::frmMalprg;
}

// One whole search for `name` over the tree, the list emptied first.
void searchTree(benchmark::State& state, const QString& name)
{
    const QString root = tree().path();
    forms::frmMalprg& w = searchWindow();
    for (auto _ : state) {
        w.lstMalprg->clear();
        ::frmMDI->Malprog = true;
        QString folders = root;
        QString program = name;
        exchange::Suche_Programm(folders, program);
    }
    state.counters["found"] = double(w.lstMalprg->count());
}

void BM_SearchAllPaintPrograms(benchmark::State& state)
{
    searchTree(state, QStringLiteral("Alle Malprogramme"));
}
BENCHMARK(BM_SearchAllPaintPrograms)->Unit(benchmark::kMillisecond);

void BM_SearchOneProgramInTheLastFolder(benchmark::State& state)
{
    searchTree(state, QStringLiteral("g7towin"));
}
BENCHMARK(BM_SearchOneProgramInTheLastFolder)->Unit(benchmark::kMillisecond);

}  // namespace
