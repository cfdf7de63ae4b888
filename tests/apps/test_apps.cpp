// The built programs start under the offscreen platform and keep running.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

class Programs : public ::testing::TestWithParam<const char*> {};

TEST_P(Programs, StartAndKeepRunningUntilClosed)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), QString::fromUtf8(qgetenv("TMPDIR").isEmpty() ? "/tmp" : qgetenv("TMPDIR")));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VK_BIN_DIR "/") + QString::fromUtf8(GetParam()), {});
    ASSERT_TRUE(program.waitForStarted(5000)) << program.errorString().toStdString();
    EXPECT_FALSE(program.waitForFinished(1500)) << "the program ended by itself: "
                                                << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
    program.terminate();
    if (!program.waitForFinished(5000))
        program.kill();
}

INSTANTIATE_TEST_SUITE_P(Both, Programs, ::testing::Values("velkor", "tiklon"));

}  // namespace
