#include "support/TestEnv.h"

#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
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
class PerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        g_host.reset();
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
    testenv::g_host.onFailure = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
    ui::setHost(&testenv::g_host);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testenv::PerTest);
    const int rc = RUN_ALL_TESTS();
    ui::unloadAllForms(ui::vbFormCode, true);
    ui::setHost(nullptr);
    return rc;
}
