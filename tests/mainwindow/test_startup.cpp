// The start-up sequence, the command line and the closing of the main window.
#include "common/ProtectedFiles.h"
#include "document/EntryDbFixture.h"
#include "document/MapDocument.h"
#include "document/MapOpening.h"
#include "mapview/Map.h"
#include "platform/gdi/BmpFile.h"
#include "platform/ui/FormGeometry.h"
#include "table/Tbl.h"
#include "mainwindow/Settings.h"
#include "mainwindow/StartUp.h"
#include "mainwindow/frmMDI.h"
#include "mainwindow/frmMapStart.h"
#include "mapview/Map.h"
#include "platform/gdi/BmpFile.h"
#include "platform/help/Help.h"
#include "platform/runtime/App.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/SharedState.h"
#include "platform/ui/Application.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// --- the command line ---

struct CommandCase {
    const char* name;
    QStringList arguments;
    const char* expected;  // "PF/" stands for the program folder, "SF/" for the start folder
};

class CommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, TakesTheFirstArgumentWhenItNamesABitmap)
{
    const QString startFolder = QStringLiteral("/home/user/karten");
    QString expected = QString::fromUtf8(GetParam().expected);
    expected.replace(QStringLiteral("PF/"), vb::ProgramFolder() + QLatin1Char('/'));
    expected.replace(QStringLiteral("SF/"), startFolder + QLatin1Char('/'));
    EXPECT_EQ(mainwindow::GetCommandLine(GetParam().arguments, startFolder), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(CommandCase{"BareName", {"Wald.bmp"}, "PF/Wald.bmp"},
                      CommandCase{"AbsoluteAnyCase", {"/karten/wald.BMP"}, "/karten/wald.BMP"},
                      CommandCase{"NotABitmap", {"/karten/Wald.jpg"}, ""},
                      CommandCase{"NoEnding", {"Karte"}, ""},
                      CommandCase{"OnlyTheFirst", {"a.bmp", "b.bmp"}, "PF/a.bmp"},
                      CommandCase{"SecondIsIgnored", {"Karte", "b.bmp"}, ""},
                      CommandCase{"QuotesStay", {"\"x.bmp\""}, "PF/\"x.bmp\""},
                      CommandCase{"BlanksKept", {"/meine karten/Wald 2.bmp"}, "/meine karten/Wald 2.bmp"},
                      CommandCase{"RelativeFromTheStartFolder", {"sub/Wald.bmp"}, "SF/sub/Wald.bmp"},
                      CommandCase{"BlanksOnly", {" \t "}, ""},
                      CommandCase{"Nothing", {}, ""},
                      CommandCase{"BmpInsideTheName", {"Karte.bmp.jpg"}, "PF/Karte.bmp.jpg"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- start-up ---

class StartUp : public ::testing::Test {
protected:
    void SetUp() override { oldCurrent_ = QDir::currentPath(); }
    void TearDown() override { QDir::setCurrent(oldCurrent_); }

    // As the settings' own writer writes them.
    void writeSettings(const QStringList& lines)
    {
        const vb::OwnWriter keeper(ownfiles::kSettingsWriter);
        vb::writeTextLines(mainwindow::iniPath(), lines);
    }

    // A 1000 × 750 map "Wald.bmp" in the folder, with its table of one text
    // when `withTable`; the program's template installed. Returns the map's path.
    static QString writeMap(const QString& folder, bool withTable)
    {
        QApplication::setQuitOnLastWindowClosed(false);
        fixture::installTemplate();
        const QString map = folder + QStringLiteral("/Wald.bmp");
        const QString mdb = folder + QStringLiteral("/Wald.MDB");
        QImage image(1000, 750, QImage::Format_RGB888);
        image.fill(qRgb(60, 140, 60));
        gdi::saveBmp(image, map, 11811, 11811);
        if (withTable)
            fixture::makeEntryDb(mdb, {fixture::header(mdb), fixture::text(QStringLiteral("1Text1"),
                                                                           QStringLiteral("Eiche"), 100, 100)});
        return map;
    }

    QString oldCurrent_;
};

TEST_F(StartUp, WithoutAMapShowsTheStartWindowAndTheDesignState)
{
    writeSettings({"TLB: vbAlignTop", "Tipps: TippsNo"});
    frmMDI->MDIForm_Load();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_TRUE(frmMDI->isVisible());
    EXPECT_TRUE(frmMDI->isMaximized());
    EXPECT_FALSE(frmMDI->Karte);
    EXPECT_FALSE(frmMDI->ShowTipps);
    ASSERT_TRUE(frmMapStart.loaded());
    EXPECT_TRUE(frmMapStart->isVisible());
    EXPECT_FALSE(frmMDI->mnuNoTable->Visible());
    EXPECT_FALSE(frmMDI->mnuObjVisJa->Enabled());
    EXPECT_FALSE(frmMDI->mnuFlTemplateGet->Enabled());
    EXPECT_TRUE(frmMDI->mnuMapLoad->isEnabled());
    EXPECT_FALSE(frmMDI->mnuMapClose->isEnabled());
    EXPECT_EQ(QDir::currentPath(), QDir(vb::ProgramFolder()).canonicalPath());
    EXPECT_EQ(vb::App::HelpFile(), help::mainHelpFile());
    ASSERT_TRUE(hHatchBrush.has_value());
    EXPECT_TRUE(hHatchBrush->hatched);
    EXPECT_EQ(hHatchBrush->color, 0u);
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    EXPECT_EQ(frmMDI->maxHeight, screenHeight * 15 - 50);
}

TEST_F(StartUp, RemovesWhatAKilledRunLeftOfTheWorkingDatabases)
{
    writeSettings({"Tipps: TippsNo"});
    const QString folder = vb::ProgramFolder() + QLatin1Char('/');
    const QString pid = QString::number(::getpid());
    // A working copy and a compaction interrupted by a kill; and files that are not the program's.
    const QStringList leftovers{".TEMP.MDB.replace" + pid + "-0.tmp", ".SRTDATA.MDB.compact" + pid + "-0.tmp",
                                ".TEMP.MDB.origin.write" + pid + "-0.tmp"};
    const QStringList kept{".TEMP.MDB.meins", "TEMP.tmp"};
    for (const QString& name : leftovers + kept)
        vb::writeFileBytes(folder + name, QByteArray(1000, 'x'));
    frmMDI->MDIForm_Load();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFile::exists(folder + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(folder + name)) << name.toStdString();
}

// Another program that holds the program folder, as a running Velkor does:
// a child process that locks the folder's record and writes its id there,
// until it is killed.
class OtherProgram {
public:
    explicit OtherProgram(const QString& record)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        const QByteArray path = QFile::encodeName(record);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0644);
            // Only calls safe after a fork in a threaded process: the id by hand.
            char digits[16];
            int count = 0;
            for (int v = int(::getpid()); v > 0; v /= 10)
                digits[count++] = char('0' + v % 10);
            char id[17];
            int n = 0;
            while (count > 0)
                id[n++] = digits[--count];
            id[n++] = '\n';
            const bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::ftruncate(fd, 0) == 0 &&
                                ::pwrite(fd, id, size_t(n), 0) == n;
            const char answer = locked ? 'y' : 'n';
            if (::write(ready[1], &answer, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char answer = 'n';
        locked_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~OtherProgram() { kill(); }
    bool locked() const { return locked_; }
    pid_t pid() const { return pid_; }
    // As a kill -9 or a crash ends it: the record stays behind, its id in it.
    void kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

// A second program on the same program folder says so and ends, with an
// exit code that says it did not run, before it touches the first one's
// working copy.
TEST_F(StartUp, ASecondProgramOnTheSameFolderSaysItIsInUseAndEnds)
{
    writeSettings({"Tipps: TippsNo"});
    ui::releaseProgramFolder();
    const QString folder = vb::ProgramFolder();
    const QString record = folder + QStringLiteral("/.Velkor.pid");
    const QString working = folder + QStringLiteral("/TEMP.MDB");
    vb::writeFileBytes(working, "die Arbeitskopie des ersten");
    OtherProgram first(record);
    ASSERT_TRUE(first.locked());
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->MDIForm_Load();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    const auto* shown = testenv::host().lastMessage();
    EXPECT_EQ(shown->title, QStringLiteral("Velkor läuft bereits"));
    EXPECT_EQ(shown->text, QStringLiteral("Der Programmordner\n") + folder
                               + QStringLiteral("\nwird von einem anderen laufenden Velkor benutzt (Prozess ")
                               + QString::number(first.pid())
                               + QStringLiteral(").\n\nZwei Programme auf einem Programmordner teilen sich die "
                                                "Arbeitskopie TEMP.MDB: dieses Velkor wird beendet."));
    EXPECT_EQ(shown->style, ui::vbOKOnly + ui::vbExclamation);
    EXPECT_TRUE(ui::programEnded());
    EXPECT_NE(ui::programExitCode(), 0);
    EXPECT_FALSE(frmMDI->isVisible());
    EXPECT_EQ(vb::readFileBytes(working), QByteArray("die Arbeitskopie des ersten"));
    EXPECT_EQ(vb::readFileBytes(record), QByteArray::number(qint64(first.pid())) + '\n');
}

// What a program that ended without its own close (a kill, a crash, a power
// cut) left in the record never keeps a start out, whatever id it names: that
// of a process still running (ids are reused), of an ended one, or none.
TEST_F(StartUp, ARecordLeftByAnEndedProgramNeverKeepsAStartOut)
{
    const QString record = vb::ProgramFolder() + QStringLiteral("/.Velkor.pid");
    const auto endedId = [] {
        const pid_t ended = ::fork();
        if (ended == 0)
            ::_exit(0);
        ::waitpid(ended, nullptr, 0);
        return QByteArray::number(qint64(ended)) + '\n';
    };
    struct Left {
        const char* name;
        std::function<QByteArray()> content;  // empty: the killed program's own
    };
    const Left cases[] = {
        {"the id of a running process", [] { return QByteArray::number(qint64(::getppid())) + '\n'; }},
        {"the id of an ended process", endedId},
        {"an empty record", [] { return QByteArray(); }},
        {"a killed program's record", {}},
    };
    for (const Left& left : cases) {
        SCOPED_TRACE(left.name);
        vb::resetSharedState();
        testenv::host().reset();
        ui::releaseProgramFolder();
        writeSettings({"Tipps: TippsNo"});
        if (left.content) {
            vb::writeFileBytes(record, left.content());
        } else {
            OtherProgram killed(record);
            ASSERT_TRUE(killed.locked());
            killed.kill();
            ASSERT_TRUE(QFile::exists(record));
        }
        frmMDI->MDIForm_Load();
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
        EXPECT_FALSE(ui::programEnded());
        EXPECT_EQ(vb::readFileBytes(record), QByteArray::number(qint64(::getpid())) + '\n');
        // And this one now keeps out another.
        OtherProgram second(record);
        EXPECT_FALSE(second.locked());
    }
    // A clean end lets go of the folder.
    ui::releaseProgramFolder();
    OtherProgram next(record);
    EXPECT_TRUE(next.locked());
}

TEST_F(StartUp, AMissingSettingsFileIsReportedOnceAndTheRestRuns)
{
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->MDIForm_Load();
    const QStringList messages = testenv::host().messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Fehler:     53\r"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("\rMDIForm  ") + mainwindow::iniPath()))
        << messages[0].toStdString();
    const auto* box = testenv::host().lastMessage();
    EXPECT_EQ(box->title, QStringLiteral("Programmfehler  132"));
    EXPECT_EQ(box->style, ui::vbOKCancel + ui::vbInformation);
    EXPECT_TRUE(frmMDI->ShowTipps);
    EXPECT_EQ(frmMDI->DigiSlider, 0);
    EXPECT_EQ(frmMDI->toolbarAlign(), 1);
    EXPECT_TRUE(frmMapStart.loaded());
}

TEST_F(StartUp, CancelEndsTheSequenceAtTheFailingStep)
{
    testenv::host().answerMessage(ui::vbCancel);
    frmMDI->MDIForm_Load();
    EXPECT_TRUE(frmMDI->isVisible());
    EXPECT_FALSE(frmMDI->isMaximized());
    EXPECT_FALSE(frmMapStart.loaded());
    EXPECT_FALSE(hHatchBrush.has_value());
    EXPECT_NE(QDir::currentPath(), QDir(vb::ProgramFolder()).canonicalPath());
}

TEST_F(StartUp, AMapOnTheCommandLineIsOpened)
{
    writeSettings({"Tipps: TippsYes"});
    vb::App::setArguments({QStringLiteral("Wald.bmp")});
    // The map is missing: map opening reports it, and no start window follows.
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->MDIForm_Load();
    const auto shown = testenv::host().shown(ui::TestUiHost::Kind::Message);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().text, QStringLiteral("Fehler:     53\rDatei nicht gefunden") + vb::LoadResString(437));
    EXPECT_EQ(vb::ProgramFolder() + QStringLiteral("/Wald.bmp"), doc::strMapPath);
    EXPECT_FALSE(frmMDI->Karte);
    EXPECT_FALSE(frmMapStart.loaded());
}

// Opened from the command line, the map window takes the maximised main
// window's client area across, as when it is opened from the menu, with the
// toolbar above or at the left (the toolbar built for the open map takes
// its room after the opening fitted the windows).
TEST_F(StartUp, AMapFromTheCommandLineFillsTheMaximisedMainWindow)
{
    QApplication::setQuitOnLastWindowClosed(false);
    fixture::installTemplate();
    const QString folder = testenv::tempDir();
    QImage picture(3000, 2000, QImage::Format_RGB888);
    picture.fill(qRgb(60, 140, 60));
    gdi::saveBmp(picture, folder + QStringLiteral("/Wald.bmp"), 11811, 11811);
    for (const char* toolbar : {"TLB: vbAlignTop", "TLB: vbAlignLeft"}) {
        SCOPED_TRACE(toolbar);
        writeSettings({toolbar, "Tipps: TippsNo"});
        frmMDI->hide();
        frmMDI->resize(640, 480);
        vb::App::setArguments({folder + QStringLiteral("/Wald.bmp")});
        frmMDI->MDIForm_Load();
        QApplication::processEvents();
        ASSERT_TRUE(frmMDI->Karte);
        EXPECT_EQ(ui::WindowState(frmMDI.get()), ui::vbMaximized);
        const QSize area = frmMDI->mdiArea->viewport()->size();
        const QRect map = ui::formFrame(Map.get())->geometry();
        EXPECT_EQ(map.topLeft(), QPoint(0, 0));
        EXPECT_EQ(map.width(), area.width());
        EXPECT_LE(map.bottom(), area.height() - 1);
        if (ui::WindowState(Tbl.get()) == ui::vbNormal)
            EXPECT_EQ(ui::formFrame(Tbl.get())->geometry().bottom(), area.height() - 1);
        else
            EXPECT_EQ(map.height(), ui::heightAboveIcons(frmMDI->mdiArea, Map.get()));
        ASSERT_TRUE(Map.unload());
        frmMDI->Karte = false;
    }
}

// A calibrated map from the command line whose table cannot be read: the
// user's "Nein" to going on without it ends the opening, and nothing about
// the calibration follows.
TEST_F(StartUp, DecliningANewTableEndsTheOpeningWithoutACalibrationMessage)
{
    struct Case {
        const char* name;
        bool missing;  // the table is missing with a copy beside it, or it fails to read
    };
    for (const Case c : {Case{"missing table", true}, Case{"table that fails to read", false}}) {
        SCOPED_TRACE(c.name);
        testenv::host().reset();
        const QString folder = testenv::tempDir() + QStringLiteral("/start") + QString::number(int(c.missing));
        QDir().mkpath(folder);
        writeMap(folder, false);
        QFile::copy(QStringLiteral(VK_FIXTURES_DIR "/gps/gps-geo.cal"), folder + QStringLiteral("/Wald.cal"));
        const QString mdb = folder + QStringLiteral("/Wald.MDB");
        if (c.missing) {
            fixture::makeEntryDb(folder + QStringLiteral("/Wald_bak.MDB"), {fixture::header(mdb)});
        } else {
            fixture::makeEntryDb(mdb, {fixture::header(mdb)});
            doc::detail::beforeEntriesCheck = [] { doc::bEintraegeOk = false; };
        }
        writeSettings({"Tipps: TippsNo"});
        vb::App::setArguments({folder + QStringLiteral("/Wald.bmp")});
        testenv::host().answerMessage(ui::vbNo);
        frmMDI->MDIForm_Load();
        doc::detail::beforeEntriesCheck = nullptr;
        const QStringList shown = testenv::host().messages();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
        EXPECT_FALSE(shown[0].contains(QStringLiteral("Objektvariable")));
        EXPECT_FALSE(frmMDI->Karte);
        EXPECT_FALSE(Map.loaded());
    }
}

TEST_F(StartUp, ARelativePathIsTakenFromTheFolderTheProgramStartedIn)
{
    writeSettings({"Tipps: TippsYes"});
    const QString start = QDir(testenv::tempDir()).canonicalPath();
    QDir::setCurrent(start);
    vb::App::setArguments({QStringLiteral("karten/Wald.bmp")});
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->MDIForm_Load();
    EXPECT_EQ(doc::strMapPath, start + QStringLiteral("/karten/Wald.bmp"));
    EXPECT_NE(QDir::currentPath(), start);
}

TEST_F(StartUp, MouseOverTheBackgroundSetsHelpTopic1)
{
    frmMDI->HelpContextID = 0;
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(frmMDI->mdiArea->viewport(), &move);
    EXPECT_EQ(frmMDI->HelpContextID, 1);
}

// --- closing ---

// A child window that may refuse to close.
class Child : public ui::Form<QWidget> {
public:
    bool refuse = false;
    int queried = 0;
    int unloaded = 0;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override
    {
        ++queried;
        EXPECT_EQ(UnloadMode, ui::vbFormMDIForm);
        if (refuse)
            Cancel = 1;
    }
    void Form_Unload(int&) override { ++unloaded; }
};

TEST_F(StartUp, ClosingWithoutAMapEndsTheProgram)
{
    writeSettings({"Tipps: TippsYes"});
    frmMDI->MDIForm_Load();
    ASSERT_TRUE(frmMapStart.loaded());
    // Files beside the working databases that are not ours stay.
    QFile(QStringLiteral("x.ldb")).open(QIODevice::WriteOnly);
    QFile(QStringLiteral("TEMP.MDB-journal")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(frmMDI.unload(ui::vbFormControlMenu));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmMDI.loaded());
    EXPECT_FALSE(frmMapStart.loaded());
    EXPECT_TRUE(ui::programEnded());
    EXPECT_FALSE(hHatchBrush.has_value());
    EXPECT_TRUE(QFile::exists(QStringLiteral("x.ldb")));
    EXPECT_TRUE(QFile::exists(QStringLiteral("TEMP.MDB-journal")));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // No tolerance set: no "DGS:" line.
    EXPECT_FALSE(vb::readTextLines(mainwindow::iniPath()).join(QLatin1Char('|')).contains(QStringLiteral("DGS:")));
}

TEST_F(StartUp, AChildThatRefusesKeepsTheProgramRunning)
{
    auto* keeps = new Child;
    auto* goes = new Child;
    frmMDI->mdiArea->addSubWindow(goes)->show();
    frmMDI->mdiArea->addSubWindow(keeps)->show();
    keeps->refuse = true;
    EXPECT_FALSE(frmMDI.unload(ui::vbFormControlMenu));
    EXPECT_TRUE(frmMDI.loaded());
    EXPECT_FALSE(ui::programEnded());
    EXPECT_EQ(frmMDI->mdiArea->subWindowList().size(), 2);
    EXPECT_EQ(goes->unloaded, 0);
    EXPECT_EQ(keeps->unloaded, 0);
    // Asked again, it agrees: both children go, then the program ends.
    keeps->refuse = false;
    EXPECT_TRUE(frmMDI.unload(ui::vbFormControlMenu));
    EXPECT_TRUE(ui::programEnded());
}

TEST_F(StartUp, ClosingStoresTheDigitisingTolerance)
{
    writeSettings({"TLB: vbAlignTop", "DGS:  10", "Tipps: TippsYes"});
    frmMDI->DigiSlider = 25;
    EXPECT_TRUE(frmMDI.unload(ui::vbFormControlMenu));
    EXPECT_EQ(vb::readTextLines(mainwindow::iniPath()),
              (QStringList{"TLB: vbAlignTop", "DGS:  25", "Tipps: TippsYes"}));
}

// Closing with a map open, through the close box and then the menu, in one
// process: the map's own question is asked once, the settings are written,
// and the program ends.
TEST_F(StartUp, ClosingWithAMapOpenRunsToTheEndByTheCloseBoxAndByTheMenu)
{
    fixture::MapFolder folder;
    const QString map = writeMap(folder.path(), true);

    for (const bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "menu" : "close box");
        vb::resetSharedState();
        testenv::host().reset();
        writeSettings({"Tipps: TippsNo"});
        vb::App::setArguments({map});
        frmMDI->MDIForm_Load();
        ASSERT_TRUE(frmMDI->Karte);
        ASSERT_TRUE(Tbl.loaded());
        Tbl->Tag = QStringLiteral("Dirty");
        frmMDI->DigiSlider = 25;
        testenv::host().answerMessage(ui::vbNo);

        if (byMenu)
            frmMDI->mnuVelkorFini->trigger();
        else
            frmMDI->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_TRUE(ui::programEnded());
        EXPECT_FALSE(frmMDI.loaded());
        EXPECT_FALSE(Map.loaded());
        EXPECT_FALSE(Tbl.loaded());
        const auto shown = testenv::host().shown(ui::TestUiHost::Kind::Message);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first().title, QStringLiteral("Sicherungskopie der Karteneinträge"));
        EXPECT_EQ(vb::readTextLines(mainwindow::iniPath()), (QStringList{"Tipps: TippsNo", "DGS:  25"}));
        EXPECT_EQ(vb::App::HelpFile(), help::mainHelpFile());
        EXPECT_FALSE(hHatchBrush.has_value());
    }
}

// The map's save question ended by anything but "Ja" or "Nein" (Cancel,
// Esc, the close box, the box gone) is "Abbrechen": asked once, the program
// stays with its map, by the close box and by the menu.
TEST_F(StartUp, TheSaveQuestionCancelledKeepsTheProgramAndIsAskedOnce)
{
    fixture::MapFolder folder;
    const QString map = writeMap(folder.path(), true);
    writeSettings({"Tipps: TippsNo"});
    vb::App::setArguments({map});
    frmMDI->MDIForm_Load();
    ASSERT_TRUE(frmMDI->Karte);
    for (const bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "menu" : "close box");
        testenv::host().reset();
        Tbl->Tag = QStringLiteral("Dirty");
        testenv::host().answerMessage(ui::vbCancel);
        if (byMenu)
            frmMDI->mnuVelkorFini->trigger();
        else
            frmMDI->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto shown = testenv::host().shown(ui::TestUiHost::Kind::Message);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first().title, QStringLiteral("Sicherungskopie der Karteneinträge"));
        EXPECT_FALSE(ui::programEnded());
        EXPECT_TRUE(frmMDI.loaded());
        EXPECT_TRUE(Map.loaded());
        EXPECT_TRUE(frmMDI->Karte);
    }
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbNo);
    EXPECT_TRUE(frmMDI.unload(ui::vbFormControlMenu));
}

}  // namespace
