// The undo record: every command that writes an undo copy, finished or
// refused, and the commands that take a working copy without offering undo.
// After "Rückgängig" the table is the table before the command the caption
// named; a refused command leaves the record before it, copy and caption.

#include "GpsFixture.h"

#include "document/EntryDatabase.h"
#include "document/UserColumns.h"
#include "entries/EntryCommands.h"
#include "entries/MarkedEntries.h"
#include "exchange/frmCSVImport.h"
#include "mainwindow/frmMDI.h"
#include "platform/ui/MenuItem.h"
#include "support/SmallDisk.h"
#include "table/ColumnDialogs.h"
#include "table/SearchReplace.h"
#include "table/SqlWindow.h"
#include "table/Tbl.h"
#include "table/frmImport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using gpsfixture::GpsTest;
using ui::vbCancel;
using ui::vbNo;
using ui::vbOK;
using ui::vbYes;


fixture::Row row(const QString& id, const QString& eintrag, int x, int typ)
{
    return {id, eintrag, QStringLiteral("Arial"), 12, 0, 15, 0, x, 100, 0, 0, typ};
}

class UndoRecordTest : public GpsTest {
public:
    // The map with three texts, the second marked, the third the reference
    // of an alignment; on a small disk of its own when asked.
    void openMap(bool smallDisk)
    {
        MapWindowTest::SetUp();
        if (smallDisk) {
            disk = std::make_unique<testenv::SmallDisk>(4096);
            if (!disk->mounted())
                return;
            dir = disk->path();
            map = dir + QStringLiteral("/Wald.bmp");
            mdb = dir + QStringLiteral("/Wald.MDB");
            fixture::writeMapImage(map, 1000, 750);
        }
        fixture::makeEntryDb(mdb, {fixture::header(mdb), row(QStringLiteral("Text1"), QStringLiteral("Eiche"), 100, 1),
                                   row(QStringLiteral("Text2"), QStringLiteral("Buche"), 200, 101),
                                   row(QStringLiteral("Text3"), QStringLiteral("Linde"), 300, 201)});
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        useGaussKrueger();
        QApplication::processEvents();
        testenv::host().reset();
    }

    void TearDown() override
    {
        ::frmCSVImport.destroy();
        ::frmImport.destroy();
        ::frmSql.destroy();
        ::frmReplace.destroy();
        if (disk)
            disk->freeSpace();
        testenv::host().reset();
        testenv::host().answerMessage(vbNo);
        ::Map.unload();
        testenv::host().reset();
    }

    // The entry database as the file holds it, without the stored queries.
    QStringList table() const
    {
        QStringList out;
        for (const QString& line : fixture::dump(mdb))
            if (!line.contains(QLatin1String("MSys")))
                out << line;
        return out;
    }

    static QString caption() { return ::frmMDI->mnuReset->Caption(); }
    static bool offered() { return ::frmMDI->mnuReset->Enabled(); }

    // "Verschieben": the first text one layer forward.
    static void moveForward()
    {
        doc::rsMapData.MoveFirst();
        doc::rsMapData.MoveNext();
        int mode = 1;
        entries::Move_Eintrag(mode);
    }

    // A CSV file in the map's grid: `rows` texts with long words (the file
    // must grow to hold them), then, when asked, one of another zone, whose
    // question comes last.
    static QString writeCsv(int rows, bool otherZone)
    {
        const QString path = testenv::tempDir() + QStringLiteral("/Punkte.csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#GAUSS;;;\nNr;#Eintrag;#X;#Y;Bemerkung\n");
        for (int i = 0; i < rows; ++i)
            f.write(QStringLiteral("%1;Punkt %1 %2;%3;5329000;\n")
                        .arg(i)
                        .arg(QString(150, QLatin1Char('x')))
                        .arg(4501000 + 10 * i)
                        .toUtf8());
        if (otherZone)
            f.write("999;Falsche Zone;3501000;5329000;\n");
        return path;
    }

    // A CSV import; on the small disk the disk fills while the last question
    // is open and the failed commit is answered Cancel.
    void csvImport(bool fullDisk)
    {
        exchange::strImportFile = writeCsv(fullDisk ? 300 : 3, true);
        forms::frmCSVImport& w = *::frmCSVImport;
        w.show();
        ASSERT_TRUE(w.Read_CSV());
        testenv::host().reset();
        if (fullDisk)
            testenv::host().answerMessage(vbYes, [this] { disk->fill(); }).answerMessage(vbCancel);
        else
            testenv::host().answerMessage(vbYes);
        w.mnuImport_Click();
        QApplication::processEvents();
        if (fullDisk)
            disk->freeSpace();
    }

    // The import window with a source of two texts; `pickNone` runs it in
    // selection mode with no row picked, which imports nothing.
    void mdbImport(bool pickNone)
    {
        const QString source = dir + QStringLiteral("/Quelle.MDB");
        QFile::remove(source);
        fixture::makeEntryDb(source, {fixture::header(source), row(QStringLiteral("Text1"), QStringLiteral("Ahorn"), 400, 1),
                                      row(QStringLiteral("Text2"), QStringLiteral("Esche"), 500, 1)});
        table::mnuImportMDB_Click();
        QApplication::processEvents();
        forms::frmImport* f = ::frmImport.get();
        testenv::host().answerFile(source);
        f->btnFile_Click();
        QApplication::processEvents();
        testenv::host().reset();
        if (pickNone) {
            f->optSelect->setChecked(true);
            f->optSelect_Click();
            testenv::host().answerMessage(vbOK);
        } else {
            f->optAll->setChecked(true);
            f->optAll_Click();
        }
        testenv::host().answerMessage(vbNo);  // the closing question: the window stays
        f->btnAdd_Click();
        QApplication::processEvents();
    }

    static void sql(const QString& statement)
    {
        forms::frmSql* f = ::frmSql.get();
        f->cmbSqlText->setEditText(statement);
        testenv::host().reset();
        f->btnApply_Click();
        QApplication::processEvents();
    }

    static void align()
    {
        testenv::host().reset();
        testenv::host().answerMessage(vbOK);  // the message without a reference entry
        entries::Eintraege_Justieren(1);
    }

    static void addColumn()
    {
        frmSpalteApp->txtTitel->setText(QStringLiteral("Bemerkung"));
        frmSpalteApp->txtBreite->setText(QStringLiteral("20"));
        frmSpalteApp->optText->setChecked(true);
        doc::Add_Spalte();
        QApplication::processEvents();
    }

    std::unique_ptr<testenv::SmallDisk> disk;
};

// --- every command that writes an undo copy × finished / refused ---------------

struct Road {
    const char* name;
    QString command;  // its caption's action
    bool fullDisk;  // refused by a disk that fills while it runs
    std::function<void(UndoRecordTest&)> finish;
    std::function<void(UndoRecordTest&)> refuse;
};

struct Case {
    int road;
    bool finished;
};

class UndoRecordRoads : public UndoRecordTest, public ::testing::WithParamInterface<Case> {
public:
    static const std::vector<Road>& roads()
    {
        static const std::vector<Road> all{
            {"LayerMove", QStringLiteral("Verschieben"), false, [](UndoRecordTest&) { moveForward(); },
             [](UndoRecordTest&) {
                 // The header row moves nowhere.
                 doc::rsMapData.MoveFirst();
                 int mode = 1;
                 entries::Move_Eintrag(mode);
             }},
            {"Align", QStringLiteral("Justieren"), false, [](UndoRecordTest&) { align(); },
             [](UndoRecordTest&) {
                 // Without a reference entry nothing is aligned.
                 doc::dbMap.Execute(QStringLiteral("UPDATE MapData SET Typ = 101 WHERE Typ = 201"));
                 align();
             }},
            {"SqlQuery", QStringLiteral("SQL-Abfrage"), false,
             [](UndoRecordTest&) { sql(QStringLiteral("Update [MapData] Set VG = 3 where Eintrag = 'Eiche'")); },
             [](UndoRecordTest&) { sql(QStringLiteral("Select * from [MapData] where Eintrag = 'Eiche'")); }},
            {"DatabaseImport", QStringLiteral("Hinzuladen"), false, [](UndoRecordTest& t) { t.mdbImport(false); },
             [](UndoRecordTest& t) { t.mdbImport(true); }},
            {"CsvImport", QStringLiteral("CSV - Import"), true, [](UndoRecordTest& t) { t.csvImport(false); },
             [](UndoRecordTest& t) { t.csvImport(true); }},
        };
        return all;
    }
};

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(UndoRecordRoads::roads()[size_t(info.param.road)].name)
        + (info.param.finished ? "Finished" : "Refused");
}

std::vector<Case> allCases()
{
    std::vector<Case> out;
    for (int i = 0; i < int(UndoRecordRoads::roads().size()); ++i)
        for (bool finished : {true, false})
            out.push_back({i, finished});
    return out;
}

}  // namespace

// An earlier command's record ("Verschieben"), then the command: finished, it
// names itself and undo gives back the table before it; refused, the record
// before it stays and undo gives back the table before the earlier command.
TEST_P(UndoRecordRoads, UndoGivesBackTheTableBeforeTheCommandItNames)
{
    const Case c = GetParam();
    const Road& road = roads()[size_t(c.road)];
    const bool onDisk = road.fullDisk && !c.finished;
    openMap(onDisk);
    if (onDisk && !disk->mounted())
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    const QStringList beforeEarlier = table();
    moveForward();
    ASSERT_EQ(caption(), QStringLiteral("Rückgängig: Verschieben"));
    ASSERT_TRUE(offered());
    const QStringList beforeCommand = table();

    if (c.finished) {
        road.finish(*this);
        EXPECT_NE(table(), beforeCommand) << "the command changed nothing";
        EXPECT_EQ(caption(), QStringLiteral("Rückgängig: ") + road.command);
    } else {
        road.refuse(*this);
        EXPECT_EQ(caption(), QStringLiteral("Rückgängig: Verschieben"))
            << "a refused command leaves the record before it";
    }
    EXPECT_TRUE(offered());
    const QStringList expected = c.finished ? beforeCommand : beforeEarlier;

    testenv::host().reset();
    testenv::host().answerMessage(vbOK);
    ::frmMDI->mnuReset_Click();
    QApplication::processEvents();
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Karteneinträge wieder hergestellt.")});
    EXPECT_EQ(table(), expected);
    EXPECT_FALSE(offered()) << "one level of undo";
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, UndoRecordRoads, ::testing::ValuesIn(allCases()), caseName);

// --- copies taken without an offer --------------------------------------------

struct Between {
    const char* name;
    bool fullDisk;
    std::function<void(UndoRecordTest&)> act;
};

class UndoRecordBetween : public UndoRecordTest, public ::testing::WithParamInterface<Between> {};

// An import from another database, then a command that takes a working copy
// of its own without offering undo: "Rückgängig: Hinzuladen" still takes the
// import back.
TEST_P(UndoRecordBetween, TheImportIsStillUndone)
{
    const Between b = GetParam();
    openMap(b.fullDisk);
    if (b.fullDisk && !disk->mounted())
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    const QStringList beforeImport = table();
    mdbImport(false);
    ::frmImport.destroy();
    ASSERT_EQ(caption(), QStringLiteral("Rückgängig: Hinzuladen"));
    ASSERT_NE(table(), beforeImport);

    b.act(*this);
    EXPECT_EQ(caption(), QStringLiteral("Rückgängig: Hinzuladen"));
    EXPECT_TRUE(offered());

    testenv::host().reset();
    testenv::host().answerMessage(vbOK);
    ::frmMDI->mnuReset_Click();
    QApplication::processEvents();
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Karteneinträge wieder hergestellt.")});
    EXPECT_EQ(table(), beforeImport) << "every imported row goes";
}

INSTANTIATE_TEST_SUITE_P(
    EveryCopyWithoutOffer, UndoRecordBetween,
    ::testing::Values(Between{"SearchWindow", false,
                              [](UndoRecordTest&) {
                                  table::mnuSuchen_Click();
                                  QApplication::processEvents();
                                  ::frmReplace.unload();
                                  QApplication::processEvents();
                              }},
                      Between{"Saved", false,
                              [](UndoRecordTest&) {
                                  testenv::host().reset();
                                  testenv::host().answerMessage(vbOK);
                                  ::Tbl->Tag = QStringLiteral("Dirty");
                                  int mode = 2;
                                  doc::Save_Tabelle(mode);
                              }},
                      Between{"CsvImportOnAFullDisk", true, [](UndoRecordTest& t) { t.csvImport(true); }}),
    [](const ::testing::TestParamInfo<Between>& info) { return std::string(info.param.name); });

// --- writes that take no undo copy of their own --------------------------------

struct LaterEdit {
    const char* name;
    std::function<void(UndoRecordTest&)> act;
    std::function<void(UndoRecordTest&)> before = {};  // the table made ready, before the move
};

class UndoRecordWithdrawn : public UndoRecordTest, public ::testing::WithParamInterface<LaterEdit> {};

// "Verschieben", then an edit that writes without an undo copy of its own:
// "Rückgängig" would take that edit back with the move, unasked. The record
// is withdrawn: the item is disabled, and the edit stays.
TEST_P(UndoRecordWithdrawn, AnEditWithoutItsOwnCopyEndsTheUndo)
{
    openMap(false);
    if (GetParam().before)
        GetParam().before(*this);
    moveForward();
    ASSERT_EQ(caption(), QStringLiteral("Rückgängig: Verschieben"));
    ASSERT_TRUE(offered());
    const QStringList beforeEdit = table();
    GetParam().act(*this);
    QApplication::processEvents();
    const QStringList edited = table();
    ASSERT_NE(edited, beforeEdit) << "the edit changed nothing";
    EXPECT_FALSE(offered());
    EXPECT_EQ(caption(), QStringLiteral("Rückgängig"));
    testenv::host().reset();
    ::frmMDI->mnuReset_Click();
    QApplication::processEvents();
    EXPECT_EQ(table(), edited);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEditWithoutCopy, UndoRecordWithdrawn,
    ::testing::Values(LaterEdit{"CellOfTheGrid",
                                [](UndoRecordTest&) {
                                    ::Tbl->show();
                                    QApplication::processEvents();
                                    QTableView* view = ::Tbl->DBGrid1->view();
                                    const QModelIndex cell = view->model()->index(1, 1);
                                    view->setCurrentIndex(cell);
                                    view->edit(cell);
                                    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
                                    ASSERT_NE(editor, nullptr);
                                    editor->setText(QStringLiteral("Stieleiche"));
                                    QTest::keyClick(editor, Qt::Key_Return);
                                }},
                      LaterEdit{"UserColumnAdded", [](UndoRecordTest&) { UndoRecordTest::addColumn(); }},
                      LaterEdit{"UserColumnRemoved",
                                [](UndoRecordTest&) {
                                    ::Tbl->ColSelected = ::Tbl->DBGrid1->columnCount() - 1;
                                    doc::Delete_Spalte();
                                },
                                // A column the move's record holds.
                                [](UndoRecordTest&) { UndoRecordTest::addColumn(); }}),
    [](const ::testing::TestParamInfo<LaterEdit>& info) { return std::string(info.param.name); });

// The SQL window's count of deleted rows is the table's again once the
// delete is undone.
TEST_F(UndoRecordTest, TheSqlWindowCountsTheRowsAgainAfterUndo)
{
    openMap(false);
    sql(QStringLiteral("Delete * from [MapData] where Xmap >= 200"));
    forms::frmSql* f = ::frmSql.get();
    ASSERT_EQ(f->lblInfo->text(), QStringLiteral("Anzahl der gelöschten Datensätze =  2"));
    testenv::host().reset();
    testenv::host().answerMessage(vbOK);
    ::frmMDI->mnuReset_Click();
    QApplication::processEvents();
    EXPECT_EQ(f->lblInfo->text(), QStringLiteral("Anzahl der Datensätze in der untenstehenden Tabelle der Einträge =  4\n"
                                                 "Bitte wählen Sie ganz oben eine passende SQL-Anweisung aus und "
                                                 "formen Sie diese ggf. um."));
    EXPECT_FALSE(f->btnSave->isEnabled());
}
