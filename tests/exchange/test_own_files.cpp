// A save or an export the user points at a file the open map works in (its
// entry database, the working copy) is refused, and the file keeps its rows.
//
// Every export pointed at a symbolic link to one of those files (or the
// picture) is refused with a message naming the link and the file it names,
// writes nothing and says nothing of success; through a link to any other
// file it writes that file and the link stays a link.
#include "common/CalibrationFileWriter.h"
#include "document/EntryDatabase.h"
#include "document/EntryDbFixture.h"
#include "document/FileUtils.h"
#include "document/MapOpening.h"
#include "coordinates/CalFile.h"
#include "coordinates/GridState.h"
#include "document/MapWindowFixture.h"
#include "exchange/BitmapExport.h"
#include "exchange/KolvaniFile.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "exchange/dlgBMP.h"
#include "exchange/frmCSVImport.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/StringTable.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/UiHost.h"
#include "printing/frmBMP_Info.h"
#include "support/ExportWindows.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct Road {
    const char* name;
    // Runs the road with the user naming `target`; returns the message expected first.
    std::function<QString(const QString& target)> run;
};

class OwnFiles : public fixture::MapWindowTest {};

}  // namespace

TEST_F(OwnFiles, NoSaveOrExportReplacesTheFilesTheOpenMapWorksIn)
{
    fixture::makeEntryDb(mdb, {fixture::header(mdb), fixture::text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 100, 100)});
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    const std::vector<Road> roads = {
        {"bitmap export",
         [](const QString& target) {
             // No to "choose another name?" ends the export.
             testenv::host().answerFile(target).answerMessage(ui::vbNo);
             testenv::ExportWindowsAnswered answered;
             int mode = 1;
             exchange::Export_Bitmap(mode);
             return doc::ownFileRefusal(target) + QStringLiteral("\r\rMöchten Sie einen anderen Dateinamen wählen?");
         }},
        {"text window save",
         [](const QString& target) {
             QString file = target;
             testenv::host().answerMessage(ui::vbOK);
             EXPECT_FALSE(exchange::Save_Quelldatei(nullptr, file));
             return doc::ownFileRefusal(target);
         }},
        {"Kolvani export",
         [](const QString& target) {
             // The dialog again, then cancelled.
             testenv::host().answerFile(target).answerMessage(ui::vbOK).cancelFile();
             exchange::Export_Kolv();
             return doc::ownFileRefusal(target);
         }},
    };
    for (const QString& target : {mdb, doc::WorkingCopyPath()}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name + std::string(" into ") + target.toStdString());
            testenv::host().reset();
            const QStringList before = fixture::dump(target);
            ASSERT_GT(before.size(), 2);
            const QString expected = road.run(target);
            const QStringList shown = testenv::host().messages();
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.first(), expected);
            EXPECT_EQ(fixture::dump(target), before);
        }
    }
}

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A writer called straight: a refusal is shown as its command shows it.
QString writerRoad(const QString& target, bool refused, const std::function<void()>& write)
{
    const auto failure = vb::attempt(write);
    EXPECT_EQ(failure.has_value(), refused);
    if (failure) {
        testenv::host().answerMessage(ui::vbOK);
        vb::MsgBox(failure->description());
    }
    return refused ? vb::writeRefusal(target) : QString();
}

struct Export {
    const char* name;
    const char* fileName;  // in the map's folder
    // Runs the export into `target` (which exists when `exists`); `refused`
    // tells what the run must meet. Returns the first message expected, or
    // "" when none is expected.
    std::function<QString(const QString& target, bool exists, bool refused)> run;
    // What the written file must start with.
    QByteArray starts;
};

class ExportLinks : public fixture::MapWindowTest {
protected:
    struct Link {
        const char* name;
        QString linked;  // what the target links to; "" for none
        bool refused;
        bool existing = false;  // the target is a file of its own
    };
    // Runs every export into a link to (or a file at) each case's target.
    void runExports(const std::vector<Link>& links);
};

// Every export and writer for the user, each into a file in the map's folder.
std::vector<Export> exportRoads()
{
    return {
        {"CSV export", "Wald.csv",
         [](const QString& target, bool, bool refused) {
             testenv::host().answerMessage(ui::vbOK);
             exchange::Export_CSV();
             return refused ? vb::writeRefusal(target) + QLatin1Char('\r') + target
                            : QStringLiteral("Die Karteneinträge wurden in folgende Datei geschrieben: \r") + target
                                  + QStringLiteral("\rDiese Datei kann mit Excel, oder einer anderen Tabellenkalkulation, "
                                                   "bzw. mit einem Editor oder Word geöffnet werden.");
         },
         "Export der Datei: "},
        {"Kolvani export", "Wald.kvx",
         [](const QString& target, bool exists, bool refused) {
             testenv::host().answerFile(target);
             if (refused) {
                 // The refusal, then the dialog again, cancelled.
                 testenv::host().answerMessage(ui::vbOK).cancelFile();
                 exchange::Export_Kolv();
                 return vb::writeRefusal(target);
             }
             if (exists)
                 testenv::host().answerMessage(ui::vbYes);
             testenv::host().answerMessage(ui::vbOK);
             exchange::Export_Kolv();
             const QString replace = target + QStringLiteral("\rDiese Datei existiert bereits.\rSoll sie überschrieben werden?");
             return exists ? replace
                           : QStringLiteral("Die Kolvani Exportdatei\r") + target + QStringLiteral("\rwurde geschrieben.");
         },
         "Map = "},
        {"text window save", "Notiz.txt",
         [](const QString& target, bool, bool refused) {
             const QList<forms::frmNotePad*> before = exchange::textWindows();
             exchange::NewTextWindow();
             forms::frmNotePad* w = nullptr;
             for (forms::frmNotePad* n : exchange::textWindows())
                 if (!before.contains(n))
                     w = n;
             if (!w) {
                 ADD_FAILURE() << "no new text window";
                 return QString();
             }
             w->Text1->setPlainText(QStringLiteral("1 Amsel"));
             QString name = target;
             testenv::host().answerMessage(ui::vbOK);
             EXPECT_EQ(exchange::Save_Quelldatei(w, name), !refused);
             w->Text1->document()->setModified(false);
             exchange::setNotePadChanged(w->slot, false);
             return refused ? vb::writeRefusal(target) : target + QStringLiteral("\rgesichert.");
         },
         "1 Amsel\r\n"},
        {"bitmap export", "Wald&Einträge.BMP",
         [](const QString& target, bool exists, bool refused) {
             testenv::host().answerFile(target);
             if (refused)
                 testenv::host().answerMessage(ui::vbNo);  // no other name
             else if (exists)
                 testenv::host().answerMessage(ui::vbYes);  // replace it
             testenv::ExportWindowsAnswered answered;
             int mode = 1;
             exchange::Export_Bitmap(mode);
             return refused ? vb::writeRefusal(target) + QStringLiteral("\r\rMöchten Sie einen anderen Dateinamen wählen?")
                            : QString();
         },
         "BM"},
        {"workbook", "Wald.xlsx",
         [](const QString& target, bool, bool refused) {
             sheet::Workbook book(target);
             book.add(QStringLiteral("Ergebnis")).cell(1, 1).value = QStringLiteral("Eiche");
             return writerRoad(target, refused, [&] { book.Save(); });
         },
         "PK"},
        {"calibration file", "Wald.cal",
         [](const QString& target, bool, bool refused) {
             return writerRoad(target, refused, [&] { calfile::writeFile(target, {QStringLiteral("UTM")}); });
         },
         "UTM\r\n"},
    };
}

}  // namespace

void ExportLinks::runExports(const std::vector<Link>& links)
{
    const QString working = doc::WorkingCopyPath();
    const QString other = dir + QStringLiteral("/Ablage/anderes.dat");
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/Ablage")));
    for (const Export& e : exportRoads()) {
        for (const Link& link : links) {
            SCOPED_TRACE(std::string(e.name) + " into " + link.name);
            const QString target = dir + QLatin1Char('/') + QString::fromUtf8(e.fileName);
            QFile::remove(target);
            QFile::remove(other);
            if (link.linked == QLatin1String("Ablage/anderes.dat")) {
                QFile f(other);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("alt");
            }
            if (link.existing) {
                QFile f(target);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("alt");
            }
            if (!link.linked.isEmpty()) {
                ASSERT_EQ(::symlink(QFile::encodeName(link.linked).constData(), QFile::encodeName(target).constData()), 0);
            }
            const bool refused = link.refused;
            const QString reached = QFileInfo(target).isSymLink() ? QFileInfo(target).symLinkTarget() : QString();
            const QByteArray reachedBefore = reached.isEmpty() ? QByteArray() : bytesOf(reached);
            const bool reachedExisted = !reached.isEmpty() && QFileInfo::exists(reached);
            const QByteArray tableBefore = bytesOf(mdb), workingBefore = bytesOf(working), pictureBefore = bytesOf(map);
            const QStringList rowsBefore = fixture::dump(mdb);
            testenv::host().reset();

            const QString expected = e.run(target, (!link.linked.isEmpty() && !refused) || link.existing, refused);

            const QStringList shown = testenv::host().messages();
            EXPECT_EQ(fixture::dump(mdb), rowsBefore);
            EXPECT_EQ(bytesOf(working), workingBefore);
            EXPECT_EQ(bytesOf(map), pictureBefore);
            if (refused) {
                EXPECT_EQ(bytesOf(mdb), tableBefore);
                EXPECT_EQ(bytesOf(reached), reachedBefore);
                // A link's target not made yet is not made by the refused write either.
                EXPECT_EQ(QFileInfo::exists(reached), reachedExisted);
                ASSERT_FALSE(shown.isEmpty());
                EXPECT_EQ(shown.first(), expected);
                EXPECT_TRUE(expected.contains(target)) << expected.toStdString();
                EXPECT_TRUE(expected.contains(QFileInfo(target).symLinkTarget())) << expected.toStdString();
                for (const QString& text : shown)
                    EXPECT_FALSE(text.contains(QStringLiteral("wurden in folgende Datei geschrieben"))
                                 || text.contains(QStringLiteral("\rgesichert."))
                                 || text.contains(QStringLiteral("\rwurde geschrieben.")))
                        << text.toStdString();
                EXPECT_TRUE(QFileInfo(target).isSymLink());
            } else {
                if (!expected.isEmpty()) {
                    ASSERT_FALSE(shown.isEmpty());
                    EXPECT_EQ(shown.first(), expected);
                }
                const QString written = link.linked.isEmpty() ? target : other;
                EXPECT_TRUE(bytesOf(written).startsWith(e.starts)) << bytesOf(written).left(40).toStdString();
                EXPECT_EQ(QFileInfo(target).isSymLink(), !link.linked.isEmpty());
            }
            QFile::remove(target);
        }
    }
}

TEST_F(ExportLinks, NoExportWritesThroughALinkToAFileTheOpenMapWorksIn)
{
    fixture::makeEntryDb(mdb, {fixture::header(mdb), fixture::text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 100, 100)});
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    ASSERT_TRUE(QFileInfo::exists(doc::WorkingCopyPath()));
    runExports({
        {"a link to the open table", QStringLiteral("Wald.MDB"), true},
        {"a link to TEMP.MDB", doc::WorkingCopyPath(), true},
        {"a link to the picture", QStringLiteral("Wald.bmp"), true},
        {"a link to another file", QStringLiteral("Ablage/anderes.dat"), false},
        {"a new file", QString(), false},
        {"an existing file", QString(), false, true},
    });
}

TEST_F(ExportLinks, NoExportWritesThroughALinkToTheProgramsOwnFilesOrTheMapsCalibration)
{
    // The map's calibration as the calibration tool writes it.
    const QString cal = dir + QStringLiteral("/Wald_UTM.cal");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VK_FIXTURES_DIR "/calibration/utm32.cal"), cal));
    fixture::makeEntryDb(mdb, {fixture::header(mdb), fixture::text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 100, 100)});
    testenv::host().reset();
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    coordinates::strCalFile = cal;
    ASSERT_TRUE(Read_CalFile());
    ASSERT_NE(::Map->Grid, 0);
    const QString program = testenv::programFolder() + QLatin1Char('/');
    // Each of the program folder's own files exists, as in a program that ran.
    for (const char* name : {"Velkor.ini", "Map.log", "TEMP.MDB.undo0"}) {
        const QString path = program + QString::fromLatin1(name);
        if (!QFileInfo::exists(path)) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("eigen");
        }
    }
    QFile::remove(program + QStringLiteral("TEMP.MDB.undo1"));
    runExports({
        {"a link to the template MUSTER.MDB", program + QStringLiteral("MUSTER.MDB"), true},
        {"a link to the settings Velkor.ini", program + QStringLiteral("Velkor.ini"), true},
        {"a link to the recent-maps log Map.log", program + QStringLiteral("Map.log"), true},
        {"a link to an undo copy", program + QStringLiteral("TEMP.MDB.undo0"), true},
        // The other undo copy is made only with a later command: the link dangles.
        {"a link to an undo copy not made yet", program + QStringLiteral("TEMP.MDB.undo1"), true},
        {"a link to the open map's calibration", QStringLiteral("Wald_UTM.cal"), true},
    });
}
