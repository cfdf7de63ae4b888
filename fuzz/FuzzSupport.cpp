#include "FuzzSupport.h"

#include "platform/gdi/Image.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"
#include "platform/ui/TestUiHost.h"
#include "platform/ui/UiHost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

namespace {
// Never destroyed: at exit, Qt's own globals may go first.
QApplication* g_app = nullptr;
std::unique_ptr<QTemporaryDir> g_dir;
ui::TestUiHost g_host;
int g_argc = 1;
char g_arg0[] = "fuzz";
char* g_argv[] = {g_arg0, nullptr};
}  // namespace

void init()
{
    if (g_app)
        return;
    // Qt's readers warn about every damaged picture; millions of lines would
    // slow the fuzzer and bury its own report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 1);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    g_app = new QApplication(g_argc, g_argv);
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    g_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/vkfuzzXXXXXX"));
    QDir(g_dir->path()).mkpath(QStringLiteral("program"));
    vb::setProgramFolder(g_dir->path() + QStringLiteral("/program"));
    // The template for a new entry database, when the build made one.
    const char* muster = std::getenv("VK_FUZZ_MUSTER");
    if (muster)
        QFile::copy(QString::fromLocal8Bit(muster), g_dir->path() + QStringLiteral("/program/MUSTER.MDB"));
    ui::setHost(&g_host);
    vb::resetSharedState();
    // A header may claim any size. Pictures over 8 MB are refused (7) as if
    // memory had run out: filling and freeing larger ones under the
    // sanitizers takes seconds and would hide real hangs among slow inputs.
    gdi::setImageMemoryCeiling(qint64(8) << 20);
}

void startInput()
{
    g_host.reset();
}

QString workDir()
{
    return g_dir->path();
}

QString writeInput(const uint8_t* data, size_t size, const QString& name)
{
    const QString path = g_dir->path() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

void expectError(const vb::VbError& e, std::initializer_list<int> allowed, const char* reader)
{
    for (int n : allowed)
        if (e.number() == n)
            return;
    std::fprintf(stderr, "fuzz: %s refused with error %d (%s), not one of its own numbers\n", reader, e.number(),
                 qPrintable(e.description()));
    std::abort();
}

}  // namespace fuzz

// fontconfig keeps its caches unreachable once it has read the fonts; that
// is the library's, not a reader's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
