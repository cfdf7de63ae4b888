// A print into a PDF file is written as every file for the user: whole or not
// at all, a failure said with the file's path; and the print dialog offers
// its PDF in the map's folder, not among the program's own files.
#include "MapPrintTest.h"

#include "document/EntryDatabase.h"
#include "mainwindow/PrintMenu.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "printing/MapPrint.h"
#include "printing/PrintWindows.h"
#include "printing/TablePrint.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/statvfs.h>

using namespace printing;
using printfixture::MapPrintTest;
using namespace pdfprobe;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// The failure box is answered; the progress window was not standing above it.
void answerFailureBox()
{
    testenv::host().answerMessage(ui::vbOK, [] {
        EXPECT_FALSE(::frmPRN.loaded() && ::frmPRN->isVisible()) << "the progress window hides the box";
    });
}

struct Road {
    const char* name;
    const char* title;
    // Prints into target; `failing`: the failure's box is answered too.
    std::function<void(const QString& target, bool failing)> run;
};

class PdfFiles : public MapPrintTest {
protected:
    void SetUp() override
    {
        MapPrintTest::SetUp();
        addRows({fixture::text(QStringLiteral("T1"), QStringLiteral("Tabellenzeile"), 100, 100)});
    }

    // Every print that writes a PDF file, into `target`.
    std::vector<Road> roads()
    {
        return {
            {"Karte > Drucken", "Karte drucken",
             [](const QString& target, bool failing) {
                 Printer.device().setOutputFileName(target);
                 testenv::host().answerPrint(ui::PrintRequest{});
                 if (failing)
                     answerFailureBox();
                 Karte_Drucken();
             }},
            {"Karte > Drucken > Bildschirmausschnitt", "Karte drucken",
             [](const QString& target, bool failing) {
                 testenv::host().answerFile(target);
                 if (failing)
                     answerFailureBox();
                 mainwindow::mnuPrintScreen_Click();
             }},
            {"Tabelle > Drucken", "Tabelle der Karteneinträge drucken",
             [](const QString& target, bool failing) {
                 testenv::host().answerMessage(ui::vbYes).answerFile(target);
                 if (failing)
                     answerFailureBox();
                 Tabelle_Drucken();
             }},
        };
    }
};

// Writes a file taking all but `leftKb` of the disk's free space.
void leaveFree(const QString& folder, int leftKb)
{
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(QFile::encodeName(folder).constData(), &disk), 0);
    const qint64 free = qint64(disk.f_bavail) * qint64(disk.f_frsize);
    QFile filler(folder + QStringLiteral("/.filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    for (qint64 left = free - leftKb * 1024; left >= block.size(); left -= block.size())
        if (filler.write(block) != block.size())
            break;
    filler.close();
}

// A print by `road` into a fresh file in a healthy folder: whole, with the
// table's row on it, and nothing said.
void expectWholePrint(const Road& road, const QString& folder)
{
    const QString target = folder + QStringLiteral("/Danach.pdf");
    QFile::remove(target);
    testenv::host().reset();
    road.run(target, false);
    // Nothing said but the table print's own question.
    QStringList said = testenv::host().messages();
    said.removeAll(vb::LoadResString(456));
    EXPECT_TRUE(said.isEmpty()) << said.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(pdfComplete(target)) << "cut: " << QFile(target).size() << " bytes";
    EXPECT_GE(pdfPages(target), 1);
    EXPECT_TRUE(pdfText(target, 1).contains(QStringLiteral("Tabellenzeile"))) << pdfText(target, 1).toStdString();
}

QString fullDiskSaid(const QString& target)
{
    return vb::writeFailureText(61, target, vb::writeFailureReason(ENOSPC))
        + QStringLiteral("\nDer Druck wurde nicht gesichert.");
}

}  // namespace

// After a print failed on a full disk, the next one by any road goes into a
// healthy folder whole: the failed engine is not used again.
TEST_F(PdfFiles, AfterAPrintFailedOnAFullDiskEveryRoadPrintsWholeAgain)
{
    for (const Road& failing : roads()) {
        for (const Road& next : roads()) {
            SCOPED_TRACE(std::string(failing.name) + " failed, then " + next.name);
            testenv::SmallDisk disk(512);
            if (!disk.mounted())
                GTEST_SKIP() << "needs root to mount a small file system";
            const QString target = disk.path() + QStringLiteral("/Druck.pdf");
            leaveFree(disk.path(), 0);
            testenv::host().reset();
            failing.run(target, true);
            ASSERT_TRUE(testenv::host().messages().contains(fullDiskSaid(target)))
                << testenv::host().messages().join(QStringLiteral(" | ")).toStdString();
            // The printer kept its settings: resolution, paper, strips and the name of its file.
            EXPECT_EQ(Printer.resolution(), 600);
            EXPECT_EQ(Printer.DeviceName(), QStringLiteral("Testdrucker A4"));
            EXPECT_EQ(Printer.device().pageLayout().margins(QPageLayout::Millimeter), QMarginsF(4.3, 4.2, 4.3, 4.2));
            EXPECT_EQ(Printer.device().pageLayout().fullRect(QPageLayout::Millimeter).size().toSize(),
                      Printer.Orientation() == vbPRORLandscape ? QSize(297, 210) : QSize(210, 297));
            EXPECT_EQ(Printer.device().outputFileName(), target);
            expectWholePrint(next, dir);
        }
    }
}

// A print the disk cuts after some pages' bytes is said as a full disk,
// also after an earlier failure; an engine writing nothing at all on a disk
// with room is not.
TEST_F(PdfFiles, OnlyADiskWithoutRoomIsCalledFull)
{
    testenv::SmallDisk disk(512);
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    const QString empty = disk.path() + QStringLiteral("/leer.pdf");
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_FALSE(diskFull(empty)) << "an empty file on an empty disk";
    leaveFree(disk.path(), 16);
    EXPECT_FALSE(diskFull(empty)) << "an empty file with 16 KiB left";
    EXPECT_EQ(QFile(empty).size(), 0) << "the check leaves the file as it was";
    disk.freeSpace();
    leaveFree(disk.path(), 0);
    EXPECT_TRUE(diskFull(empty)) << "an empty file on a full disk";
    disk.freeSpace();

    // By the user's road: twice cut with a few kilobytes left (less than the
    // PDF), each said as a full disk; the free-space count alone could not
    // tell the second one's empty file from a cut one.
    const Road road = roads().front();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const QString target = disk.path() + QStringLiteral("/Druck.pdf");
        leaveFree(disk.path(), 4);
        testenv::host().reset();
        road.run(target, true);
        EXPECT_TRUE(testenv::host().messages().contains(fullDiskSaid(target)))
            << testenv::host().messages().join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(QFile::exists(target));
        disk.freeSpace();
    }
    expectWholePrint(road, disk.path());
}

TEST_F(PdfFiles, APrintOntoAFullDiskLeavesNoCutFileAndSaysSoWithThePath)
{
    // A whole print first, to know each is larger than the room left.
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.name);
        const QString whole = dir + QStringLiteral("/ganz.pdf");
        QFile::remove(whole);
        testenv::host().reset();
        road.run(whole, false);
        ASSERT_GT(pdfPages(whole), 0);
        ASSERT_GT(QFile(whole).size(), 8 * 1024);
    }
    for (const Road& road : roads()) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(road.name) + (existing ? " over an older PDF" : " into a new file"));
            testenv::SmallDisk disk(512);
            if (!disk.mounted())
                GTEST_SKIP() << "needs root to mount a small file system";
            const QString target = disk.path() + QStringLiteral("/Druck.pdf");
            if (existing) {
                QFile f(target);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("%PDF-1.4 die alte Datei");
            }
            const QByteArray before = bytesOf(target);
            leaveFree(disk.path(), 0);
            testenv::host().reset();
            road.run(target, true);
            // The old file as it was, or none; no part of the new one anywhere.
            EXPECT_EQ(bytesOf(target), before);
            QStringList expectedFiles{QStringLiteral(".filler")};
            if (existing)
                expectedFiles << QStringLiteral("Druck.pdf");
            EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), expectedFiles);
            const QStringList shown = testenv::host().messages();
            const QString said = vb::writeFailureText(61, target, vb::writeFailureReason(ENOSPC))
                + QStringLiteral("\nDer Druck wurde nicht gesichert.");
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_TRUE(shown.contains(said)) << shown.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(testenv::host().lastMessage()->title, QString::fromUtf8(road.title));
        }
    }
}

TEST_F(PdfFiles, EveryFailedStepOfTheWriteKeepsTheOldFile)
{
    const struct {
        vb::WriteStep step;
        int error;
        int number;
    } cases[] = {
        {vb::WriteStep::Sync, ENOSPC, 61},
        {vb::WriteStep::Close, EIO, 75},
        {vb::WriteStep::Rename, EACCES, 75},
    };
    for (const Road& road : roads()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(road.name) + " failing at step " + std::to_string(int(c.step)));
            const QString target = dir + QStringLiteral("/Alt.pdf");
            {
                QFile f(target);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write("%PDF-1.4 die alte Datei");
            }
            // The map's own files (and the engine's journal) aside.
            const auto printFiles = [&] {
                QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden);
                files.removeIf([](const QString& name) { return name.startsWith(QLatin1String("Wald.")); });
                return files;
            };
            const QStringList filesBefore = printFiles();
            testenv::host().reset();
            vb::failNextWrites(c.step, c.error);
            road.run(target, true);
            vb::failNextWrites(c.step, 0, 0);
            EXPECT_EQ(bytesOf(target), QByteArray("%PDF-1.4 die alte Datei"));
            EXPECT_EQ(printFiles(), filesBefore);
            const QString said = vb::writeFailureText(c.number, target, vb::writeFailureReason(c.error))
                + QStringLiteral("\nDer Druck wurde nicht gesichert.");
            EXPECT_TRUE(testenv::host().messages().contains(said))
                << testenv::host().messages().join(QStringLiteral(" | ")).toStdString();
            expectWholePrint(road, dir);
        }
    }
}

TEST_F(PdfFiles, ThePrintDialogOffersItsPdfInTheMapsFolder)
{
    const struct {
        const char* name;
        QString before;  // the device's file before the dialog
        QString offered;
    } cases[] = {
        {"no file named yet", QString(), dir + QStringLiteral("/Karte.pdf")},
        {"the program folder's", vb::inProgramFolder(QStringLiteral("Druck.pdf")), dir + QStringLiteral("/Karte.pdf")},
        {"one the user chose", dir + QStringLiteral("/Ablage/Mein.pdf"), dir + QStringLiteral("/Ablage/Mein.pdf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir + QStringLiteral("/Karte.pdf"));
        Printer.device().setOutputFileName(c.before);
        testenv::host().reset();
        testenv::host().cancelPrint();
        Karte_Drucken();
        EXPECT_EQ(Printer.device().outputFileName(), c.offered);
    }
}

// A PDF chosen as a link to a file the program works in (the open table,
// TEMP.MDB, the map picture) is refused at once in the dialog that chose it,
// in the writer's words and before any question to replace it; the user's
// next choice prints, and the linked file and the link stay as they were.
TEST_F(PdfFiles, ALinkToAFileInUseIsRefusedInTheDialogAndTheNextChoicePrints)
{
    const QString workingCopy = doc::WorkingCopyPath();
    ASSERT_TRUE(QFileInfo::exists(workingCopy));
    const struct {
        const char* name;
        QString target;
    } targets[] = {{"the open table", mdb}, {"TEMP.MDB", workingCopy}, {"the map picture", map}};
    const struct {
        const char* name;
        std::function<void(const QString& first, const QString& then)> run;
    } roads[] = {
        {"Karte > Drucken",
         [](const QString& first, const QString& then) {
             ui::PrintRequest refused, taken;
             refused.outputFile = first;
             taken.outputFile = then;
             testenv::host().answerPrint(refused).answerMessage(ui::vbOK).answerPrint(taken);
             mainwindow::mnuPrintMap_Click();
         }},
        {"Karte > Drucken > Bildschirmausschnitt",
         [](const QString& first, const QString& then) {
             testenv::host().answerFile(first).answerMessage(ui::vbOK).answerFile(then);
             mainwindow::mnuPrintScreen_Click();
         }},
        {"Tabelle > Drucken",
         [](const QString& first, const QString& then) {
             testenv::host().answerMessage(ui::vbYes).answerFile(first).answerMessage(ui::vbOK).answerFile(then);
             Tabelle_Drucken();
         }},
    };
    const QString link = dir + QStringLiteral("/Verweis.pdf");
    const QString then = dir + QStringLiteral("/Danach.pdf");
    for (const auto& t : targets) {
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(road.name) + " into a link to " + t.name);
            QFile::remove(link);
            QFile::remove(then);
            ASSERT_TRUE(QFile::link(t.target, link));
            const QByteArray before = bytesOf(t.target);
            testenv::host().reset();
            road.run(link, then);
            const auto shown = testenv::host().shown(ui::TestUiHost::Kind::Message);
            const auto refusal = std::find_if(shown.begin(), shown.end(), [&](const auto& s) {
                return s.text == vb::writeRefusal(link);
            });
            ASSERT_NE(refusal, shown.end()) << testenv::host().messages().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(refusal->style & 0x70, ui::vbExclamation);
            EXPECT_EQ(testenv::host().pendingAnswers(), 0);
            // One step further: the next choice was printed whole.
            EXPECT_TRUE(pdfComplete(then));
            EXPECT_TRUE(pdfText(then, 1).contains(QStringLiteral("Tabellenzeile")));
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            // The picture byte for byte; the tables still databases (the
            // map print stores its set-up in the open one).
            if (t.target == map)
                EXPECT_EQ(bytesOf(t.target), before);
            else
                EXPECT_TRUE(bytesOf(t.target).startsWith("SQLite format 3"));
        }
    }
}

// The last PDF belongs to the map that printed it: after map A printed into
// its folder, map B's print offers its PDF in B's folder, and so does B's
// section print; A's own PDF is left as it was.
TEST_F(PdfFiles, AnotherMapsPrintOffersItsPdfInItsOwnFolder)
{
    ui::PrintRequest intoA;
    intoA.outputFile = dir + QStringLiteral("/Plan.pdf");
    testenv::host().answerPrint(intoA);
    mainwindow::mnuPrintMap_Click();
    ASSERT_TRUE(pdfComplete(dir + QStringLiteral("/Plan.pdf")));
    const QByteArray printedA = bytesOf(dir + QStringLiteral("/Plan.pdf"));

    const QString folderB = dir + QStringLiteral("/Feld");
    ASSERT_TRUE(QDir().mkpath(folderB));
    const QString mapB = folderB + QStringLiteral("/Acker.bmp");
    fixture::writeMapImage(mapB, 1000, 750);
    fixture::makeEntryDb(folderB + QStringLiteral("/Acker.MDB"), {fixture::header(folderB + QStringLiteral("/Acker.MDB"))});
    testenv::host().reset();
    ASSERT_EQ(doc::Open_Karte(mapB), doc::OpenResult::Opened) << testenv::host().messages().join(QStringLiteral(" | ")).toStdString();

    testenv::host().reset();
    testenv::host().cancelPrint();
    mainwindow::mnuPrintMap_Click();
    EXPECT_EQ(Printer.device().outputFileName(), folderB + QStringLiteral("/Karte.pdf"));

    testenv::host().reset();
    testenv::host().cancelFile();
    mainwindow::mnuPrintScreen_Click();
    const auto files = testenv::host().shown(ui::TestUiHost::Kind::File);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].detail.endsWith(QStringLiteral("|") + folderB + QStringLiteral("/Ausschnitt.pdf")))
        << files[0].detail.toStdString();
    EXPECT_EQ(bytesOf(dir + QStringLiteral("/Plan.pdf")), printedA);
}
