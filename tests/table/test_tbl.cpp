// The entries table window as the entry database binds it.

#include "document/EntryDatabase.h"
#include "document/EntryDbFixture.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "table/Tbl.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace fixture;
using ui::vbOK;

TEST(TableWindow, StartsCleanWithItsDesignCaptions)
{
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
    EXPECT_EQ(Tbl->windowTitle(), QStringLiteral("Tabelle der Einträge"));
    EXPECT_EQ(Tbl->DBGrid1->Caption(), QStringLiteral("Karteneinträge"));
    EXPECT_EQ(Tbl->Data1->RecordSource(), QStringLiteral("MapData"));
}

TEST(TableWindow, OpeningTheTableBindsGridAndSharedRecordset)
{
    installTemplate();
    const QString dir = testenv::tempDir();
    const QString mdb = useMap(dir);
    makeEntryDb(mdb, {header(mdb), text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 10, 20)});
    exec(mdb, QStringLiteral("ALTER TABLE MapData ADD COLUMN Anzahl SMALLINT"));

    doc::Open_Tabelle(1);

    ASSERT_TRUE(Map->DF);
    EXPECT_TRUE(doc::rsMapData == Tbl->Data1->recordset());
    EXPECT_EQ(Tbl->Data1->DatabaseName(), mdb);
    EXPECT_EQ(Tbl->DBGrid1->Caption(), mdb);
    QStringList columns;
    for (int i = 0; i < Tbl->DBGrid1->columnCount(); ++i)
        columns << Tbl->DBGrid1->columnCaption(i);
    EXPECT_EQ(columns, (QStringList{"ID", "Eintrag", "Schrift", "Größe", "VG", "HG", "RA", "Xmap", "Ymap", "Xline",
                                    "Yline", "Typ", "Anzahl"}));
    EXPECT_EQ(Tbl->DBGrid1->model()->rowCount(), 2);
    EXPECT_TRUE(Tbl->DBGrid1->AllowUpdate);
    EXPECT_TRUE(Tbl->DBGrid1->AllowAddNew);
    EXPECT_TRUE(Tbl->DBGrid1->AllowDelete);
    EXPECT_TRUE(Tbl->Data1Visible());
    // The window is a child of the main window, and shown.
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(Tbl->parentWidget()), nullptr);
    EXPECT_FALSE(Tbl->isHidden());

    // Closing releases the shared objects; the grid shows nothing then.
    doc::Close_Tabelle(1);
    EXPECT_FALSE(doc::rsMapData.isOpen());
    EXPECT_FALSE(doc::dbMap.isOpen());
}

// A cell the table refuses (too long for its field, the file held by another
// program): the error is shown with its number, text and the database's
// path, and the cell opens again with what the user typed.
struct RefusedEdit {
    const char* name;
    int column;
    QString value;
    int number;
    bool otherProgramWrites;
};

class TableWindowRefusedEdit : public ::testing::TestWithParam<RefusedEdit> {};

TEST_P(TableWindowRefusedEdit, IsShownAndKeptInItsCell)
{
    const RefusedEdit& c = GetParam();
    installTemplate();
    const QString mdb = useMap(testenv::tempDir());
    makeEntryDb(mdb, {header(mdb), text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 10, 20)});
    doc::Open_Tabelle(1);
    ASSERT_TRUE(Map->DF);
    const QStringList before = mapRows(mdb);
    sqlite3* other = nullptr;
    if (c.otherProgramWrites) {
        ASSERT_EQ(sqlite3_open(QFile::encodeName(mdb).constData(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    QTableView* view = Tbl->DBGrid1->view();
    const QModelIndex cell = view->model()->index(1, c.column);
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->setText(c.value);
    testenv::host().answerMessage(vbOK);

    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([] { return !testenv::host().messages().isEmpty(); }, 10000));
    QCoreApplication::processEvents();

    if (other) {
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(
        QStringLiteral("Die Änderung konnte nicht in die Tabelle der Karteneinträge geschrieben werden:\r") + mdb
        + QStringLiteral("\rFehler %1: ").arg(c.number)))
        << shown[0].toStdString();
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Tabelle der Einträge"));
    auto* again = qobject_cast<QLineEdit*>(view->indexWidget(cell));
    ASSERT_NE(again, nullptr) << "the refused edit stays in its cell";
    EXPECT_EQ(again->text(), c.value);
    EXPECT_EQ(mapRows(mdb), before);
    doc::Close_Tabelle(1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableWindowRefusedEdit,
    ::testing::Values(RefusedEdit{"TooLongForTheField", 1, QString(300, QLatin1Char('x')), 3163, false},
                      RefusedEdit{"FileHeldByAnotherProgram", 1, QStringLiteral("Buche"), 3196, true}),
    [](const ::testing::TestParamInfo<RefusedEdit>& info) { return std::string(info.param.name); });
