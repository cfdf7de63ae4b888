// Commands that write entries and end with a count or a "gesichert", on a
// disk that fills up while they run: every message counts what reached the
// file, the table and the map show the file's rows, and closing asks about
// nothing that was never written.

#include "GpsFixture.h"

#include "document/EntryDatabase.h"
#include "exchange/frmCSVImport.h"
#include "mainwindow/frmMDI.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MenuItem.h"
#include "support/SmallDisk.h"
#include "table/Tbl.h"
#include "table/frmImport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRadioButton>

namespace {

using gpsfixture::GpsTest;
using ui::vbCancel;
using ui::vbNo;
using ui::vbOK;
using ui::vbRetry;
using ui::vbYes;

constexpr int kRows = 300;

// The commands of the table below.
enum class Road { CsvImport, MdbImport, SaveAs, Background };
// The answer to the failed commit's question: Retry (for the database
// import "Nein", go on) or Cancel (for the database import "Ja", end).
enum class Answer { Retry, Cancel };

struct Case {
    Road road;
    Answer answer;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    static const char* roads[] = {"CsvImport", "MdbImport", "SaveAs", "Background"};
    return std::string(roads[int(info.param.road)]) + (info.param.answer == Answer::Retry ? "Retry" : "Cancel");
}

class FailedCommit : public GpsTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        if (!disk.mounted())
            GTEST_SKIP() << "no small file system can be mounted here (needs root)";
        MapWindowTest::SetUp();
        dir = disk.path();
        map = dir + QStringLiteral("/Wald.bmp");
        mdb = dir + QStringLiteral("/Wald.MDB");
        fixture::writeMapImage(map, 1000, 750);
        fixture::makeEntryDb(mdb, {fixture::header(mdb), fixture::text(QStringLiteral("Text"), QStringLiteral("Brunnen"), 100, 100)});
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        useGaussKrueger();
        QApplication::processEvents();
        testenv::host().reset();
    }
    void TearDown() override
    {
        if (!disk.mounted())
            return;
        ::frmCSVImport.destroy();
        ::frmImport.destroy();
        disk.freeSpace();
        testenv::host().reset();
        testenv::host().answerMessage(vbNo);
        ::Map.unload();
        testenv::host().reset();
    }

    // kRows texts inside the zone-4 map with long words (the file must grow
    // to hold them), then one of another zone, whose question comes last.
    QString writeCsv() const
    {
        const QString path = testenv::tempDir() + QStringLiteral("/Punkte.csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#GAUSS;;;\nNr;#Eintrag;#X;#Y;Bemerkung\n");
        for (int i = 0; i < kRows; ++i)
            f.write(QStringLiteral("%1;Punkt %1 %2;%3;5329000;\n")
                        .arg(i)
                        .arg(QString(150, QLatin1Char('x')))
                        .arg(4501000 + 10 * i)
                        .toUtf8());
        f.write("999;Falsche Zone;3501000;5329000;\n");
        return path;
    }

    // A source database of kRows texts, then a copy of the map's own text,
    // whose duplicate question comes last.
    QString writeSource() const
    {
        const QString path = testenv::tempDir() + QStringLiteral("/Quelle.MDB");
        QVector<fixture::Row> rows{fixture::header(path)};
        for (int i = 0; i < kRows; ++i)
            rows << fixture::text(QStringLiteral("Quelle%1").arg(i), QStringLiteral("Punkt %1 ").arg(i) + QString(150, QLatin1Char('x')),
                                  200 + i, 300);
        rows << fixture::text(QStringLiteral("Text"), QStringLiteral("Brunnen"), 100, 100);
        QFile::remove(path);
        fixture::makeEntryDb(path, rows);
        return path;
    }

    int rowsInFile() const { return int(fixture::mapRows(mdb).size()); }
    static int rowsShown() { return ::Tbl->Data1->recordset().RecordCount(); }
    static int rowsDrawn() { return doc::rsMapData.RecordCount(); }
    QStringList texts() const
    {
        QStringList out;
        for (const auto& s : testenv::host().shown(ui::TestUiHost::Kind::Message))
            out << s.title + QStringLiteral(": ") + s.text;
        return out;
    }

    testenv::SmallDisk disk{4096};
};

// Each command's failed commit, then the answer, then closing: the rows it
// says it wrote are the rows the file gained; the table and the map show
// the file's rows; closing asks nothing about rows that were never written.
TEST_P(FailedCommit, EveryCountAndEveryTableIsTheFiles)
{
    const Case c = GetParam();
    const int before = rowsInFile();
    const QString tagBefore = ::Tbl->Tag;
    auto fill = [this] { disk.fill(); };
    auto freeSpace = [this] { disk.freeSpace(); };
    int claimed = -1;  // the rows the command said it wrote
    QString failureBox;  // the start of the failed commit's message

    switch (c.road) {
    case Road::CsvImport: {
        exchange::strImportFile = writeCsv();
        forms::frmCSVImport& w = *::frmCSVImport;
        w.show();
        ASSERT_TRUE(w.Read_CSV());
        testenv::host().answerMessage(vbYes, fill);
        if (c.answer == Answer::Retry)
            testenv::host().answerMessage(vbRetry, freeSpace).answerMessage(vbYes);
        else
            testenv::host().answerMessage(vbCancel);
        w.mnuImport_Click();
        failureBox = QStringLiteral("Die importierten Karteneinträge konnten nicht in die Datei geschrieben werden:");
        {
            const QStringList shown = texts();
            ASSERT_GE(shown.size(), 2) << shown.join(u'\n').toStdString();
            EXPECT_TRUE(shown[1].startsWith(QStringLiteral("  Karteneinträge sichern: ") + failureBox))
                << shown[1].toStdString();
            EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Message)[1].style,
                      ui::vbRetryCancel + ui::vbExclamation);
        }
        claimed = w.lblMsg->text().section(QLatin1Char(' '), 1, 1).toInt();
        EXPECT_TRUE(w.lblMsg->text().endsWith(QStringLiteral(" Karteneinträge wurden importiert.")))
            << w.lblMsg->text().toStdString();
        break;
    }
    case Road::MdbImport: {
        const QString source = writeSource();
        table::mnuImportMDB_Click();
        QApplication::processEvents();
        forms::frmImport* f = ::frmImport.get();
        testenv::host().answerFile(source);
        f->btnFile_Click();
        QApplication::processEvents();
        f->optAll->setChecked(true);
        f->optAll_Click();
        testenv::host().reset();
        // The duplicate's question: No passes it over; meanwhile the disk fills.
        testenv::host().answerMessage(vbNo, fill);
        // "Importfehler": No goes on, Yes ends the run.
        testenv::host().answerMessage(c.answer == Answer::Retry ? vbNo : vbYes, freeSpace);
        if (c.answer == Answer::Retry)
            testenv::host().answerMessage(vbNo);  // the last question: the import window stays
        f->btnAdd_Click();
        QApplication::processEvents();
        failureBox = vb::LoadResString(742) + QStringLiteral(": ");
        const QStringList shown = texts();
        ASSERT_GE(shown.size(), 2) << shown.join(u'\n').toStdString();
        EXPECT_TRUE(shown[1].startsWith(failureBox)) << shown[1].toStdString();
        if (c.answer == Answer::Retry) {
            ASSERT_EQ(shown.size(), 3) << shown.join(u'\n').toStdString();
            // The last question counts the rows that reached the file, under a title that says so.
            EXPECT_TRUE(shown[2].startsWith(vb::LoadResString(740) + QStringLiteral(": ")))
                << shown[2].toStdString();
            claimed = shown[2].section(QLatin1Char(' '), 2, 2).toInt();
        } else {
            EXPECT_EQ(shown.size(), 2) << shown.join(u'\n').toStdString();
        }
        EXPECT_TRUE(f->lblInfo->text().startsWith(vb::LoadResString(740))) << f->lblInfo->text().toStdString();
        claimed = f->lblInfo->text().section(QLatin1Char('\r'), 1, 1).trimmed().section(QLatin1Char(' '), 0, 0).toInt();
        break;
    }
    case Road::SaveAs: {
        // "Sichern als..." with room for the header row's change but not
        // for the copy, then "Sichern".
        for (int i = 0; i < 2000; ++i) {
            const fixture::Row row = fixture::text(QStringLiteral("Text"), QString(200, QLatin1Char('x')), 10 + i % 900, 10 + i % 700);
            doc::rsMapData.AddNew();
            for (int f = 0; f < int(row.size()); ++f)
                doc::rsMapData.Fields(f).setValue(row[f]);
            doc::rsMapData.Update();
        }
        QApplication::processEvents();
        const int rows = rowsInFile();
        const QString room = dir + QStringLiteral("/Platz");
        {
            QFile f(room);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(96 * 1024, 'x'));
        }
        disk.fill();
        QFile::remove(room);
        const QString copy = dir + QStringLiteral("/Kopie.MDB");
        testenv::host().answerFile(copy).answerMessage(vbOK);
        ::frmMDI->mnuTableSaveAs->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_NE(::Tbl->DBGrid1->Caption(), copy);
        EXPECT_NE(fixture::mapRows(mdb).value(0).section(QLatin1Char('|'), 1, 1), copy);
        disk.freeSpace();
        // "Sichern" names no file that does not exist ("… bereits aktuell").
        testenv::host().reset();
        if (::frmMDI->mnuTableSave->Enabled()) {
            testenv::host().cancelFile();
            ::frmMDI->mnuTableSave->trigger();
            QApplication::processEvents();
        }
        for (const QString& m : texts())
            EXPECT_FALSE(m.contains(copy)) << m.toStdString();
        const QString status = ::frmMDI->InfoBar->panelText(3);
        EXPECT_FALSE(status.contains(copy)) << status.toStdString();
        testenv::host().reset();
        if (c.answer == Answer::Retry) {
            // With room again the copy is written whole and becomes the save target.
            testenv::host().answerFile(copy);
            ::frmMDI->mnuTableSaveAs->trigger();
            QApplication::processEvents();
            EXPECT_TRUE(QFile::exists(copy));
            EXPECT_EQ(fixture::mapRows(copy).size(), rows);
            EXPECT_EQ(fixture::mapRows(mdb).value(0).section(QLatin1Char('|'), 1, 1), copy);
            EXPECT_EQ(::Tbl->DBGrid1->Caption(), copy);
        }
        claimed = rows - before;
        failureBox = QStringLiteral("DBSaveError");
        break;
    }
    case Road::Background: {
        // Edits the program commits when it next waits: the commit fails.
        for (int i = 0; i < 40; ++i) {
            doc::rsMapData.AddNew();
            doc::rsMapData.Fields("ID") = QStringLiteral("Text%1").arg(i);
            doc::rsMapData.Fields("Eintrag") = QString(250, QLatin1Char('x'));
            doc::rsMapData.Update();
        }
        ::Tbl->Tag = QStringLiteral("Dirty");
        disk.fill();
        // The rows are gone with the failed commit: no retry is offered.
        testenv::host().answerMessage(vbOK, freeSpace);
        QApplication::processEvents();
        QApplication::processEvents();
        const auto* told = testenv::host().lastMessage();
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->style, ui::vbOKOnly + ui::vbExclamation);
        EXPECT_TRUE(told->text.endsWith(QStringLiteral("Die Tabelle zeigt wieder, was die Datei enthält.")))
            << told->text.toStdString();
        claimed = 0;
        failureBox = QStringLiteral("  Karteneinträge sichern: ");
        break;
    }
    }
    EXPECT_EQ(testenv::host().pendingAnswers(), 0);
    disk.freeSpace();
    const int after = rowsInFile();
    EXPECT_EQ(after - before, claimed);
    // An import that wrote nothing leaves the table as unchanged as it was.
    if (claimed == 0 && (c.road == Road::CsvImport || c.road == Road::MdbImport)) {
        EXPECT_EQ(::Tbl->Tag, tagBefore);
    }
    EXPECT_EQ(rowsShown(), after);
    EXPECT_EQ(rowsDrawn(), after);

    // Closing, saving what is shown: no question about changes never written.
    testenv::host().reset();
    testenv::host().answerMessage(vbYes).answerMessage(vbOK);
    EXPECT_TRUE(::Map.unload());
    for (const QString& m : texts())
        EXPECT_FALSE(m.contains(QStringLiteral("konnten nicht in die Datei geschrieben werden"))) << m.toStdString();
    EXPECT_EQ(rowsInFile(), after);
}

INSTANTIATE_TEST_SUITE_P(Roads, FailedCommit,
                         ::testing::Values(Case{Road::CsvImport, Answer::Retry}, Case{Road::CsvImport, Answer::Cancel},
                                           Case{Road::MdbImport, Answer::Retry}, Case{Road::MdbImport, Answer::Cancel},
                                           Case{Road::SaveAs, Answer::Retry}, Case{Road::SaveAs, Answer::Cancel},
                                           Case{Road::Background, Answer::Retry}),
                         caseName);


// --- the undo copy and the save target --------------------------------------

const QString kCsv = QStringLiteral(VK_FIXTURES_DIR "/csv/");
int g_hookCalls = 0;

class SavedCopies : public GpsTest {
protected:
    void SetUp() override
    {
        open(QStringLiteral("gps-utm32.cal"));
        useGaussKrueger();
        testenv::host().reset();
        g_hookCalls = 0;
    }
    void TearDown() override
    {
        doc::detail::replaceStepHook = nullptr;
        ::frmCSVImport.destroy();
    }
    // The Gauss-Krüger fixture's three texts (its fourth is of another zone).
    void importGauss()
    {
        exchange::strImportFile = kCsv + QStringLiteral("gauss-utf8.csv");
        forms::frmCSVImport& w = *::frmCSVImport;
        w.show();
        ASSERT_TRUE(w.Read_CSV());
        testenv::host().answerMessage(vbYes);
        w.mnuImport_Click();
    }
    QString headerTarget() const { return fixture::mapRows(mdb).value(0).section(QLatin1Char('|'), 1, 1); }
};

// An import whose undo copy failed: "Wiederherstellen" would take back the
// import before it too. It says so and restores only on Yes.
TEST_F(SavedCopies, RestoringACopyOlderThanTheLastCommandSaysSoFirst)
{
    importGauss();
    ASSERT_EQ(entries().size(), 3);
    // The second import's copy fails as on a full disk.
    doc::detail::replaceStepHook = [](const char*) {
        if (++g_hookCalls == 1)
            throw vb::VbError(61, QStringLiteral("Datenträger voll"));
    };
    testenv::host().reset();
    testenv::host().answerMessage(vbOK);  // "Sicherungskopie nicht gesichert"
    importGauss();
    ASSERT_EQ(entries().size(), 6);
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Message).value(0).title,
              QStringLiteral("Sicherungskopie nicht gesichert"));

    const QString question = QStringLiteral("Die Sicherungskopie der Karteneinträge ist älter als der letzte Befehl");
    testenv::host().reset();
    testenv::host().answerMessage(vbNo);
    ::frmMDI->mnuTableRe->trigger();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(question)) << testenv::host().messages()[0].toStdString();
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(entries().size(), 6);

    // Yes: the copy of before both imports comes back, as the question said.
    testenv::host().reset();
    testenv::host().answerMessage(vbYes).answerMessage(vbOK);
    ::frmMDI->mnuTableRe->trigger();
    ASSERT_EQ(testenv::host().messages().size(), 2);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(question));
    EXPECT_EQ(testenv::host().messages()[1], vb::LoadResString(950));
    EXPECT_EQ(entries().size(), 0);
}

// A working copy taken before "Rückgängig" (here by "Sichern") holds what
// the undo took back: "Wiederherstellen" would bring the import back and drop
// the entry added since. It says so and restores only on Yes.
TEST_F(SavedCopies, RestoringACopyTakenBeforeAnUndoSaysSoFirst)
{
    importGauss();
    ASSERT_EQ(entries().size(), 3);
    testenv::host().reset();
    testenv::host().answerMessage(vbOK);
    int save = 2;
    doc::Save_Tabelle(save);
    testenv::host().reset();
    testenv::host().answerMessage(vbOK);
    ::frmMDI->mnuReset->trigger();
    ASSERT_EQ(entries().size(), 0);
    // An entry added after the undo, as a stored text is.
    dao::Recordset& rs = doc::rsMapData;
    rs.AddNew();
    rs.Fields("ID") = QStringLiteral("Text");
    rs.Fields("Eintrag") = QStringLiteral("Notiz");
    rs.Fields("Typ") = 0;
    rs.Update();
    ::Tbl->Tag = QStringLiteral("Dirty");
    ASSERT_EQ(entries().size(), 1);

    const QString question =
        QStringLiteral("Die Sicherungskopie der Karteneinträge ist älter als der letzte Befehl \"Rückgängig\"");
    testenv::host().reset();
    testenv::host().answerMessage(vbNo);
    ::frmMDI->mnuTableRe->trigger();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(question)) << testenv::host().messages()[0].toStdString();
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    ASSERT_EQ(entries().size(), 1);
    EXPECT_TRUE(entries()[0].contains(QStringLiteral("Notiz")));

    // Yes: the copy comes back, as the question said.
    testenv::host().reset();
    testenv::host().answerMessage(vbYes).answerMessage(vbOK);
    ::frmMDI->mnuTableRe->trigger();
    ASSERT_EQ(testenv::host().messages().size(), 2);
    EXPECT_EQ(testenv::host().messages()[1], vb::LoadResString(950));
    EXPECT_EQ(entries().size(), 3);
}

// "Sichern als..." stopped at its last rename (a kill, a failure): the
// header row names the new file only once it was written, so no later
// save or opening asks about a file that does not exist.
TEST_F(SavedCopies, TheHeaderNamesASaveTargetOnlyOnceItWasWritten)
{
    const QString copy = dir + QStringLiteral("/Kopie1.MDB");
    const QString before = headerTarget();
    // The first rename is the working copy's, the second the target's.
    doc::detail::replaceStepHook = [](const char*) {
        if (++g_hookCalls == 2)
            throw vb::VbError(vb::err::PathFileAccess, QStringLiteral("abgebrochen"));
    };
    testenv::host().answerFile(copy).answerMessage(vbOK);
    ::frmMDI->mnuTableSaveAs->trigger();
    QApplication::processEvents();
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("DBSaveError"));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(headerTarget(), before);
    EXPECT_NE(::Tbl->DBGrid1->Caption(), copy);
    doc::detail::replaceStepHook = nullptr;

    // The next opening asks nothing about the file never written.
    testenv::host().reset();
    ASSERT_TRUE(::Map.unload());
    testenv::host().reset();
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    ::Tbl->Tag = QStringLiteral("Dirty");
    testenv::host().answerMessage(vbYes).answerMessage(vbOK);
    ASSERT_TRUE(::Map.unload());
    for (const QString& m : testenv::host().messages())
        EXPECT_FALSE(m.contains(copy)) << m.toStdString();

    // Written whole, the copy is the save target from then on.
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    testenv::host().reset();
    testenv::host().answerFile(copy);
    ::frmMDI->mnuTableSaveAs->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(headerTarget(), copy);
    EXPECT_EQ(fixture::mapRows(copy).value(0).section(QLatin1Char('|'), 1, 1), copy);
    EXPECT_EQ(::Tbl->DBGrid1->Caption(), copy);
}

}  // namespace
