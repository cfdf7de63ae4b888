#include "support/TestEnv.h"

#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QLocale>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace testenv {

namespace {
ui::TestUiHost g_host;
std::unique_ptr<QTemporaryDir> g_programFolder;
std::vector<std::unique_ptr<QTemporaryDir>> g_tempDirs;
}  // namespace

ui::TestUiHost& host()
{
    return g_host;
}

QString programFolder()
{
    return g_programFolder ? g_programFolder->path() : QString();
}

QString tempDir()
{
    g_tempDirs.push_back(std::make_unique<QTemporaryDir>());
    return g_tempDirs.back()->path();
}

namespace {
// A drawing call on a painter that is not painting draws nothing: Qt only
// says so on stderr. Such a warning fails the test that caused it; one
// outside any test fails the run.
QtMessageHandler g_previousHandler = nullptr;
QMutex g_inactiveMutex;
QStringList g_inactiveElsewhere;

bool isInactivePainterWarning(const QString& text)
{
    return text.contains(QLatin1String("Painter not active"))
        || text.contains(QLatin1String("Unbalanced save/restore"))
        || (text.startsWith(QLatin1String("QPainter::begin")) && text.contains(QLatin1String("engine == 0")))
        || text.contains(QLatin1String("A paint device can only be painted by one painter at a time"));
}

void failOnInactivePainter(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_previousHandler)
        g_previousHandler(type, context, text);
    if (!isInactivePainterWarning(text))
        return;
    // Painters of the strip threads report from there: gtest's assertions
    // are not safe off the main thread, so those fail the test at its end.
    if (QThread::currentThread() == qApp->thread() && ::testing::UnitTest::GetInstance()->current_test_info()) {
        ADD_FAILURE() << "Qt warning: " << text.toStdString();
        return;
    }
    QMutexLocker lock(&g_inactiveMutex);
    g_inactiveElsewhere << text;
}

// The warnings kept since the last call.
QStringList takeInactiveElsewhere()
{
    QMutexLocker lock(&g_inactiveMutex);
    return std::exchange(g_inactiveElsewhere, {});
}

class PerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        g_host.reset();
        g_host.dropProcesses();
        g_programFolder = std::make_unique<QTemporaryDir>();
        vb::setProgramFolder(g_programFolder->path());
        vb::resetSharedState();
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // What a test leaves open (a changed entry table, a map of another
        // size) may ask its closing questions here; they get the escape
        // answer and fail no test.
        auto report = std::move(g_host.onFailure);
        g_host.onFailure = nullptr;
        ui::unloadAllForms(ui::vbFormCode, true);
        // Windows a test unloaded from inside their own events go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_host.onFailure = std::move(report);
        for (const QString& text : takeInactiveElsewhere())
            ADD_FAILURE() << "Qt warning: " << text.toStdString();
        if (g_host.pendingAnswers() > 0)
            ADD_FAILURE() << g_host.pendingAnswers() << " scripted answer(s) were never asked for";
        g_host.reset();
        vb::resetSharedState();
        g_tempDirs.clear();
        g_programFolder.reset();
    }
};
}  // namespace

}  // namespace testenv

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 1);
    setenv("LC_ALL", "de_DE.UTF-8", 0);
    ui::useGermanNumbers();
    ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkor"));

    ::testing::InitGoogleTest(&argc, argv);
    testenv::g_previousHandler = qInstallMessageHandler(testenv::failOnInactivePainter);
    testenv::g_host.onFailure = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
    ui::setHost(&testenv::g_host);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testenv::PerTest);
    const int rc = RUN_ALL_TESTS();
    ui::unloadAllForms(ui::vbFormCode, true);
    ui::setHost(nullptr);
    // Warnings after the last test (the windows' unloading above) fail the run.
    if (const QStringList late = testenv::takeInactiveElsewhere(); !late.isEmpty()) {
        std::fprintf(stderr, "%d warning(s) of drawing on an inactive painter after the tests\n", int(late.size()));
        return 1;
    }
    return rc;
}
