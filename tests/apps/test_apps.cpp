// The built programs start under the offscreen platform and keep running,
// and end through their menus with exit code 0.
// Each runs from a copy of the program folder, so that what it writes at
// start (the recent-maps log) never lands in the build tree.
#include "platform/dao/Database.h"
#include "platform/runtime/ErrorReport.h"
#include "support/ProgramFolder.h"
#include "support/WrittenCalibration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

namespace {

bool makeProgramFolder(const QString& folder, const QString& program)
{
    return testenv::makeProgramFolder(folder, {program});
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

// A metric calibration of the example map, written by the calibration tool's writer.
bool writeCalibration(const QString& folder)
{
    const QString map = folder + QStringLiteral("/Karte.bmp");
    calfile::MetricCalibration v = testenv::metricCalibration(testenv::CalSystem::Utm, QStringLiteral("Karte.bmp"));
    v.easting = 496000;
    v.northing = 5326000;
    v.cornerCode = 1234;
    v.colour = 0;
    v.xMap = 200;
    v.yMap = 150;
    v.transparent = false;
    v.corners[0] = {QStringLiteral("496500"), QStringLiteral("5326700"), QStringLiteral("200"), QStringLiteral("150")};
    v.corners[1] = {QStringLiteral("508500"), QStringLiteral("5317700"), QStringLiteral("1400"), QStringLiteral("1050")};
    return !testenv::writeCalibrationLines(map, calfile::metricLines(v)).isEmpty();
}

// The example map's entries, made for a map one pixel wider: the opening
// says they do not fit, and the closing offers to store the new size, which
// changes the table, so it asks to save and says where the copy went.
bool writeEntriesOfAnotherSize(const QString& folder)
{
    const QString mdb = folder + QStringLiteral("/Beispiele/Karte.MDB");
    if (!QFile::copy(folder + QStringLiteral("/Beispiele/Demo_1_Test.MDB"), mdb))
        return false;
    QFile::setPermissions(mdb, QFile::ReadOwner | QFile::WriteOwner);
    bool ok = false;
    vb::ignoreErrors([&] {
        dao::Database db = dao::OpenDatabase(mdb);
        db.Execute(QStringLiteral("UPDATE MapData SET Xmap = Xmap + 1, Eintrag = '' "
                                  "WHERE rowid = (SELECT min(rowid) FROM MapData)"));
        ok = db.RecordsAffected() == 1;
        db.Close();
    });
    return ok;
}

struct Ending {
    const char* program;
    bool map;
    bool calibration;
    const char* item;  // the menu item that ends the program
    // The buttons that answer the boxes, in order; before each answer the
    // main window is activated (the user looked at another window).
    const char* answers = "";
    bool otherSize = false;  // the map's entries were made for another size
};

void PrintTo(const Ending& e, std::ostream* os)
{
    *os << e.program << (e.map ? " with the map" : "") << (e.calibration ? " and its calibration" : "")
        << (e.otherSize ? " of another size" : "");
}

class EndThroughTheMenu : public ::testing::TestWithParam<Ending> {};

// The programs end through their own menus with exit code 0: the command
// unloads the main window whose menu it runs in, and nothing may touch that
// menu once it is gone; a window activated while the closing's messages
// wait reopens nothing that outlives the program (under SANITIZE=1 the
// sanitizers watch).
TEST_P(EndThroughTheMenu, ExitsWithCodeZero)
{
    const Ending e = GetParam();
    const QString name = QString::fromUtf8(e.program);
    QTemporaryDir folder;
    QTemporaryDir home;
    ASSERT_TRUE(makeProgramFolder(folder.path(), name));
    QStringList arguments;
    if (e.map) {
        const QString map = folder.path() + QStringLiteral("/Beispiele/Karte.bmp");
        ASSERT_TRUE(QFileInfo::exists(map));
        arguments << map;
        if (e.calibration) {
            ASSERT_TRUE(writeCalibration(folder.path() + QStringLiteral("/Beispiele")));
        }
        if (e.otherSize) {
            ASSERT_TRUE(writeEntriesOfAnotherSize(folder.path()));
        }
    }
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("VK_CHOOSE_MENU_ITEM"), QString::fromUtf8(e.item));
    env.insert(QStringLiteral("VK_ANSWER_MESSAGES"), QString::fromUtf8(e.answers));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder.path());
    program.start(folder.path() + QLatin1Char('/') + name, arguments);
    ASSERT_TRUE(program.waitForStarted(5000)) << program.errorString().toStdString();
    // The sanitized programs start slowly.
    const bool ended = program.waitForFinished(90000);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    const std::string errors = program.readAllStandardError().toStdString();
    ASSERT_TRUE(ended) << "the program did not end: " << errors;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(program.exitCode(), 0) << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Both, EndThroughTheMenu,
                         ::testing::Values(Ending{"tiklon", false, false, "mnuVelkorFini"},
                                           Ending{"tiklon", true, false, "mnuVelkorFini"},
                                           Ending{"tiklon", true, true, "mnuVelkorFini"},
                                           Ending{"velkor", true, false, "mnuVelkorFini"},
                                           // "paßt nicht!", take the new size, save, the copy's notice.
                                           Ending{"velkor", true, false, "mnuVelkorFini", "OK,Ja,Ja,OK", true}));

// An installed program: bin/<program> and share/velkor beside it, as
// `cmake --install` lays them out. The user's program folder is then the
// data folder under HOME, filled from share/velkor at the first start.
bool makeInstallation(const QString& prefix, const QString& program)
{
    return QDir().mkpath(prefix + QStringLiteral("/bin")) && makeProgramFolder(prefix + QStringLiteral("/share/velkor"), program) &&
           QFile::rename(prefix + QStringLiteral("/share/velkor/") + program, prefix + QStringLiteral("/bin/") + program);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

struct ProgramRun {
    bool ended = false;
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    std::string errors;
};

// Starts an installed program for the user whose home is `home` and ends it
// through its menu.
ProgramRun startAndEnd(const QString& prefix, const QString& program, const QString& home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("VK_CHOOSE_MENU_ITEM"), QStringLiteral("mnuVelkorFini"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(prefix + QStringLiteral("/bin/") + program, {});
    ProgramRun run;
    if (!p.waitForStarted(5000))
        return run;
    run.ended = p.waitForFinished(90000);
    if (!run.ended) {
        p.kill();
        p.waitForFinished(5000);
    }
    run.exitCode = p.exitCode();
    run.status = p.exitStatus();
    run.errors = p.readAllStandardError().toStdString();
    return run;
}

class Upgrade : public ::testing::TestWithParam<const char*> {};

// An installation replaced by a newer one whose help and settings manual
// differ: the next start renews the user's copies through the guarded
// writer and comes up, as does the start after it; a help page the user
// edited in the data folder is renewed alike.
TEST_P(Upgrade, TheStartsAfterAnUpgradeRenewTheHelpAndComeUp)
{
    const QString name = QString::fromUtf8(GetParam());
    QTemporaryDir prefix;
    QTemporaryDir home;
    ASSERT_TRUE(makeInstallation(prefix.path(), name));
    const QString data = home.path() + QStringLiteral("/.local/share/Velkor");
    const QString page = QStringLiteral("/help/Velkor.html");
    const QString manual = QStringLiteral("/Velkor-Einstellungen.pdf");
    const QString installed = prefix.path() + QStringLiteral("/share/velkor");

    const auto startsCleanly = [&](const char* when) {
        const ProgramRun run = startAndEnd(prefix.path(), name, home.path());
        EXPECT_TRUE(run.ended) << when << ": the program did not end: " << run.errors;
        EXPECT_EQ(run.status, QProcess::NormalExit) << when << ": " << run.errors;
        EXPECT_EQ(run.exitCode, 0) << when << ": " << run.errors;
    };

    startsCleanly("the first start");
    ASSERT_EQ(readAll(data + page), readAll(installed + page));

    // The newer installation.
    ASSERT_TRUE(writeAll(installed + page, readAll(installed + page) + "<p>Neu in dieser Version.</p>\n"));
    ASSERT_TRUE(writeAll(installed + manual, readAll(installed + manual) + "\n% neu\n"));
    startsCleanly("the start after the upgrade");
    EXPECT_EQ(readAll(data + page), readAll(installed + page));
    EXPECT_EQ(readAll(data + manual), readAll(installed + manual));

    // The user edits a page of the data folder's help.
    ASSERT_TRUE(writeAll(data + page, "<html>eigene Notizen</html>"));
    startsCleanly("the start after the user's edit");
    EXPECT_EQ(readAll(data + page), readAll(installed + page));
    startsCleanly("the next start");
}

INSTANTIATE_TEST_SUITE_P(Both, Upgrade, ::testing::Values("velkor", "tiklon"));

}  // namespace
