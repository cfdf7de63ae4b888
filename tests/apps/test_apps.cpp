// The built programs start under the offscreen platform and keep running.
// Each runs from a copy of the program folder, so that what it writes at
// start (the recent-maps log) never lands in the build tree.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder of its own: the program and the staged program files.
bool makeProgramFolder(const QString& folder, const QString& program)
{
    const QString staged = QStringLiteral(VK_BIN_DIR "/../share/velkor");
    QDirIterator it(staged, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = folder + QLatin1Char('/') + QDir(staged).relativeFilePath(path);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(path, target))
            return false;
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return QFile::copy(QStringLiteral(VK_BIN_DIR "/") + program, folder + QLatin1Char('/') + program);
}

class Programs : public ::testing::TestWithParam<const char*> {};

TEST_P(Programs, StartAndKeepRunningUntilClosed)
{
    const QString name = QString::fromUtf8(GetParam());
    QTemporaryDir folder;
    QTemporaryDir home;
    ASSERT_TRUE(makeProgramFolder(folder.path(), name));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder.path());
    program.start(folder.path() + QLatin1Char('/') + name, {});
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
