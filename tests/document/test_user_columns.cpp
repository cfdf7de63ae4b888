// User columns of the entry table: adding and removing them.

#include "document/EntryDatabase.h"
#include "document/EntryDbFixture.h"
#include "document/UserColumns.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "table/ColumnDialogs.h"
#include "table/Tbl.h"

#include <gtest/gtest.h>

using namespace fixture;
using ui::vbCancel;
using ui::vbOK;

namespace {

// Drives the add and remove column procedures through their dialogs against a real entry database,
// then compares the fields SQLite reports for the file with the grid, the menu and the open
// recordset. The fixture starts from one header row, one text row and the standard fields alone.
// The forms, Tbl, Map and doc::rsMapData are globals, so what one step leaves loaded or selected
// is seen by the next. An answer to a message box has to be queued before the call that raises it.
// Grid columns count from 0: Typ is 11 and the first user column is 12.
const QString kAddTitle = QStringLiteral("Fehler - Spalte anfügen");
const QString kRemoveTitle = QStringLiteral("Spalte in der Tabelle löschen");
const QString kChooseAnother = QStringLiteral("Bitte wählen Sie eine Spalte rechts von der Spalte 'Typ' aus.");

// "name type" of every field of MapData, straight from SQLite.
QStringList fieldsOf(const QString& path)
{
    QStringList out;
    sqlite3* db = nullptr;
    // A connection of its own, read-only, sees what was committed to the file and not what the
    // program still holds in memory. If preparing fails, st stays null, the loop is skipped and
    // the list comes back empty, so a comparison fails instead of crashing.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA table_info(MapData)", -1, &st, nullptr);
    // table_info gives one row per field in table order, with the name in result column 1 and the
    // declared type in 2. An index into the list is therefore also the field's position.
    while (st && sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + QLatin1Char(' ')
                + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Cuts at the last blank because a field name may hold blanks itself: "Neue Spalte TEXT(10)" gives
// "Neue Spalte". This relies on the type containing none.
QStringList namesOf(const QStringList& fields)
{
    QStringList names;
    for (const QString& f : fields)
        names << f.left(f.lastIndexOf(QLatin1Char(' ')));
    return names;
}

// The order counts, since the tests compare it with the whole field list of the file.
const QStringList kStandard{QStringLiteral("ID"),   QStringLiteral("Eintrag"), QStringLiteral("Schrift"),
                            QStringLiteral("Größe"), QStringLiteral("VG"),     QStringLiteral("HG"),
                            QStringLiteral("RA"),   QStringLiteral("Xmap"),    QStringLiteral("Ymap"),
                            QStringLiteral("Xline"), QStringLiteral("Yline"),  QStringLiteral("Typ")};

// None leaves all three type buttons off; the addition then makes a text field.
enum class Kind { None, Text, Integer, Zahl };

class UserColumns : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        makeEntryDb(mdb, {header(mdb), text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 10, 20)});
        doc::Open_Tabelle(0);
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can rely on
        // an open table without user columns.
        ASSERT_TRUE(Map->DF);
        ASSERT_EQ(namesOf(fieldsOf(mdb)), kStandard);
    }

    // Makes no checks itself, so tests can also use it for additions that are refused. An empty
    // width gives a text field the default of 10.
    void add(const QString& title, Kind kind, const QString& width = QString())
    {
        frmSpalteApp->txtTitel->setText(title);
        frmSpalteApp->txtBreite->setText(width);
        // Qt ignores setChecked(false) on the checked button of an exclusive group. Switching the
        // wanted button on is what clears the previous one.
        frmSpalteApp->optText->setChecked(kind == Kind::Text);
        frmSpalteApp->optInteger->setChecked(kind == Kind::Integer);
        frmSpalteApp->optZahl->setChecked(kind == Kind::Zahl);
        if (kind == Kind::None) {
            // Radio buttons of one group: none set takes turning exclusivity off.
            frmSpalteApp->optText->setAutoExclusive(false);
            frmSpalteApp->optText->setChecked(false);
        }
        doc::Add_Spalte();
    }

    // The header click stores the column in Tbl->ColSelected, and Delete_Spalte works on that
    // selection, so the order matters.
    void remove(int column)
    {
        frmSpalteDel->HeadClick(column);
        doc::Delete_Spalte();
    }

};

}  // namespace

// Blanks are trimmed before the name is judged, so " Comment " also becomes "Komment". That
// replacement is case-sensitive, and "comment" stays as it is.
TEST(UserColumnNames, TitleBecomesTheFieldName)
{
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"  Anzahl  ", "Anzahl"}, {"   ", "Neue Spalte"}, {"", "Neue Spalte"},
        {"Comment", "Komment"},   {"comment", "comment"}, {" Comment ", "Komment"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(doc::UserColumnName(QString::fromUtf8(c.title)), QString::fromUtf8(c.name)) << c.title;
}

// A leading number is enough and is rounded: "7.6" gives 8 and "12 Zeichen" gives 12. Zero,
// negative and unreadable input falls back to 10.
TEST(UserColumnNames, WidthFromTheDialogText)
{
    const struct {
        const char* text;
        int width;
    } cases[] = {{"0", 10}, {"-3", 10}, {"abc", 10}, {"", 10}, {"7.6", 8}, {"20", 20}, {"12 Zeichen", 12}};
    for (const auto& c : cases)
        EXPECT_EQ(doc::UserColumnWidth(QString::fromUtf8(c.text)), c.width) << c.text;
}

TEST(UserColumnNames, TheTwelveStandardFields)
{
    for (const QString& name : kStandard)
        EXPECT_TRUE(doc::Is_StandardField(name)) << name.toStdString();
    // SQLite compares field names without regard to case, so the check has to as well.
    EXPECT_TRUE(doc::Is_StandardField(QStringLiteral("typ")));
    EXPECT_FALSE(doc::Is_StandardField(QStringLiteral("Anzahl")));
}

TEST_F(UserColumns, AWholeNumberColumnIsAddedLastAndRemovedAgain)
{
    const QStringList rowsBefore = mapRows(mdb);
    add(QStringLiteral("  Anzahl  "), Kind::Integer);

    EXPECT_TRUE(testenv::host().messages().isEmpty());
    const QStringList fields = fieldsOf(mdb);
    ASSERT_EQ(fields.size(), 13);
    EXPECT_EQ(fields.last(), QStringLiteral("Anzahl INTEGER"));
    // The working copy must get the same fields as the file, or the two would no longer match.
    EXPECT_EQ(fieldsOf(doc::WorkingCopyPath()), fields);
    EXPECT_EQ(Tbl->DBGrid1->columnCount(), 13);
    EXPECT_EQ(Tbl->DBGrid1->columnCaption(12), QStringLiteral("Anzahl"));
    EXPECT_EQ(Tbl->DBGrid1->columnAlignment(12), 1);
    // Typ, the neighbour on the left, keeps 0: only the new whole number column gets alignment 1.
    EXPECT_EQ(Tbl->DBGrid1->columnAlignment(11), 0);
    EXPECT_TRUE(frmMDI->mnuSpaltDelete->Enabled());
    EXPECT_FALSE(frmSpalteApp.loaded());
    EXPECT_FALSE(Map->Neu);
    EXPECT_TRUE(doc::rsMapData.isOpen());

    remove(12);

    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(namesOf(fieldsOf(mdb)), kStandard);
    EXPECT_EQ(namesOf(fieldsOf(doc::WorkingCopyPath())), kStandard);
    EXPECT_EQ(mapRows(mdb), rowsBefore);
    EXPECT_EQ(Tbl->DBGrid1->columnCount(), 12);
    // With the last user column gone there is nothing left to remove, so the menu entry is
    // disabled and the dialog closes.
    EXPECT_FALSE(frmMDI->mnuSpaltDelete->Enabled());
    EXPECT_FALSE(frmSpalteDel.loaded());
    EXPECT_TRUE(doc::rsMapData.isOpen());
}

TEST_F(UserColumns, EachKindGetsItsFieldTypeAndAlignment)
{
    add(QStringLiteral("Notiz"), Kind::Text, QStringLiteral("20"));
    // The width applies to text fields only; the 5 leaves no trace in the REAL field.
    add(QStringLiteral("Höhe"), Kind::Zahl, QStringLiteral("5"));
    add(QString(), Kind::None);
    add(QStringLiteral("Comment"), Kind::Text);

    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(fieldsOf(mdb).mid(12), (QStringList{QStringLiteral("Notiz TEXT(20)"), QStringLiteral("Höhe REAL"),
                                                  QStringLiteral("Neue Spalte TEXT(10)"),
                                                  QStringLiteral("Komment TEXT(10)")}));
    const int expected[] = {0, 1, 0, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Tbl->DBGrid1->columnAlignment(12 + i), expected[i]) << i;
}

TEST_F(UserColumns, ANameTheTableHasIsRefusedByTheEngine)
{
    add(QStringLiteral("Anzahl"), Kind::Integer);
    testenv::host().answerMessage(vbOK);

    // Differs from the existing field only in case, which SQLite treats as a duplicate name.
    add(QStringLiteral("anzahl"), Kind::Text);

    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, kAddTitle);
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKCancel + ui::vbDefaultButton2 + ui::vbExclamation);
    EXPECT_EQ(fieldsOf(mdb).size(), 13);
    // OK went on: the table is open and the dialog closed.
    EXPECT_TRUE(doc::rsMapData.isOpen());
    EXPECT_FALSE(frmSpalteApp.loaded());
    // Still the alignment of the whole number column; the refused text column has not changed it.
    EXPECT_EQ(Tbl->DBGrid1->columnAlignment(12), 1);
}

TEST_F(UserColumns, CancelEndsTheAdditionWithTheTableOpenAgain)
{
    add(QStringLiteral("Anzahl"), Kind::Integer);
    // Switched off by hand, so the check below shows that the cancelled addition sets the entry
    // again.
    frmMDI->mnuSpaltDelete->setEnabled(false);
    testenv::host().answerMessage(vbCancel);

    add(QStringLiteral("Anzahl"), Kind::Integer);

    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(frmMDI->mnuSpaltDelete->Enabled());
    EXPECT_FALSE(frmSpalteApp.loaded());
    EXPECT_TRUE(doc::rsMapData.isOpen());
}

TEST_F(UserColumns, ACommitThatFailsEndsTheAdditionBeforeTheTableCloses)
{
    doc::rsMapData.MoveLast();
    doc::rsMapData.Edit();
    doc::rsMapData.Fields(QStringLiteral("Eintrag")) = QStringLiteral("Buche");
    doc::rsMapData.Update();
    // Taken after Update, so a later difference could only come from the failed addition.
    const QByteArray fileBefore = bytesOf(mdb);
    ReadLock lock(mdb);
    ASSERT_TRUE(lock.held());
    testenv::host().answerMessage(vbOK);

    add(QStringLiteral("Anzahl"), Kind::Integer);

    // Released before the second addition, which needs to write the file.
    lock.release();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, kAddTitle);
    EXPECT_EQ(bytesOf(mdb), fileBefore);
    // Unlike a refused name, a failed commit leaves the dialog loaded.
    EXPECT_TRUE(frmSpalteApp.loaded());
    // The edit is still held and reaches the file with the next addition.
    EXPECT_TRUE(doc::rsMapData.isOpen());
    add(QStringLiteral("Anzahl"), Kind::Integer);
    EXPECT_EQ(fieldsOf(mdb).size(), 13);
    EXPECT_TRUE(mapRows(mdb).last().startsWith(QStringLiteral("Text1|Buche|")));
}

TEST_F(UserColumns, TitlesAreNamesNeverStatements)
{
    // A quote and blanks are part of the name.
    add(QStringLiteral("Anz' ahl"), Kind::Text);
    EXPECT_EQ(fieldsOf(mdb).last(), QStringLiteral("Anz' ahl TEXT(10)"));

    // Characters a field name may not hold are refused before any statement runs.
    testenv::host().answerMessage(vbOK);
    add(QStringLiteral("x\" INTEGER); DROP TABLE MapData; --"), Kind::Text);
    EXPECT_EQ(testenv::host().lastMessage()->title, kAddTitle);
    // The twelve standard fields and the column from the first half of the test.
    EXPECT_EQ(fieldsOf(mdb).size(), 13);
    EXPECT_EQ(mapRows(mdb).size(), 2);
}

TEST_F(UserColumns, StandardFieldsCannotBeRemoved)
{
    add(QStringLiteral("Anzahl"), Kind::Integer);
    const QStringList before = dump(mdb);
    // Both ends of the standard range, one past the last column (12 here), and no selection.
    for (int column : {0, 11, 13, -1}) {
        testenv::host().reset();
        testenv::host().answerMessage(vbOK);
        // Set directly, without HeadClick, so that Delete_Spalte's own check has to refuse it.
        Tbl->ColSelected = column;
        doc::Delete_Spalte();
        EXPECT_EQ(testenv::host().messages(), QStringList{kChooseAnother}) << column;
        EXPECT_EQ(testenv::host().lastMessage()->title, kRemoveTitle);
        EXPECT_EQ(dump(mdb), before) << column;
        EXPECT_TRUE(doc::rsMapData.isOpen());
    }
}

TEST_F(UserColumns, TheHeaderClickRefusesTypAndNamesAUserColumn)
{
    add(QStringLiteral("Anzahl"), Kind::Integer);
    // Starts disabled, so the click on Typ must leave it so and the click on Anzahl must enable
    // it.
    frmSpalteDel->comRemove->setEnabled(false);

    frmSpalteDel->HeadClick(11);
    EXPECT_EQ(Tbl->ColSelected, -1);
    EXPECT_EQ(frmSpalteDel->Label1->text(),
              QStringLiteral("Typ:  Diese ausgewählte Spalte wird vom Programm benötigt.\n\nBitte wählen sie eine "
                             "andere Spalte rechts von der Spalte 'Typ'."));
    EXPECT_FALSE(frmSpalteDel->comRemove->isEnabled());

    frmSpalteDel->HeadClick(12);
    EXPECT_EQ(Tbl->ColSelected, 12);
    EXPECT_EQ(frmSpalteDel->Label1->text(), QStringLiteral("Wollen Sie die folgende Spalte entfernen?\n\nAnzahl"));
    EXPECT_TRUE(frmSpalteDel->comRemove->isEnabled());
}

TEST_F(UserColumns, RemovingOneOfSeveralKeepsTheDialogOpen)
{
    add(QStringLiteral("Anzahl"), Kind::Integer);
    add(QStringLiteral("Notiz"), Kind::Text);
    add(QStringLiteral("Höhe"), Kind::Zahl);

    remove(12);

    EXPECT_EQ(namesOf(fieldsOf(mdb)).mid(12), (QStringList{QStringLiteral("Notiz"), QStringLiteral("Höhe")}));
    EXPECT_EQ(Tbl->DBGrid1->columnCount(), 14);
    EXPECT_TRUE(frmSpalteDel.loaded());
    // The removed column is no longer a choice; another header has to be clicked first.
    EXPECT_FALSE(frmSpalteDel->comRemove->isEnabled());
    EXPECT_EQ(frmSpalteDel->Label1->text(), QStringLiteral("Folgende Spalte wurde entfernt:\rAnzahl"));
    EXPECT_TRUE(frmMDI->mnuSpaltDelete->Enabled());
    // The alignments follow their fields.
    EXPECT_EQ(Tbl->DBGrid1->columnAlignment(12), 0);
    EXPECT_EQ(Tbl->DBGrid1->columnAlignment(13), 1);
}

TEST_F(UserColumns, TheMenuRefusesAGridWithoutAllStandardColumns)
{
    Tbl->Data1->setRecordSource(QStringLiteral("SELECT ID, Eintrag FROM MapData"));
    Tbl->Data1->Refresh();
    ASSERT_LT(Tbl->DBGrid1->columnCount(), 12);
    // Enabled by hand, so the click procedure itself has to notice the short grid and disable the
    // entry.
    frmMDI->mnuSpaltDelete->setEnabled(true);
    testenv::host().answerMessage(vbOK);

    table::mnuSpaltDelete_Click();

    EXPECT_EQ(testenv::host().messages(),
              QStringList{QStringLiteral("Alle in der Spalte vorhandenen Spalten werden vom Programm benötigt.\n Es "
                                         "kann keine Spalte gelöscht werden.")});
    EXPECT_FALSE(frmMDI->mnuSpaltDelete->Enabled());
    EXPECT_FALSE(frmSpalteDel.loaded());
}

TEST_F(UserColumns, TheColumnMenuOpensTheDialogs)
{
    frmMDI->mnuTable->setEnabled(true);
    frmMDI->mnuSpaltInsert->trigger();
    EXPECT_TRUE(frmSpalteApp.loaded());
    EXPECT_TRUE(frmMDI->SpalteAppfrm());

    // No user column exists here, so the entry is enabled by hand. The grid has all twelve
    // standard columns, which is enough for the dialog to open.
    frmMDI->mnuSpaltDelete->setEnabled(true);
    frmMDI->mnuSpaltDelete->trigger();
    EXPECT_TRUE(frmSpalteDel.loaded());
    EXPECT_TRUE(frmMDI->SpalteDelfrm());
    EXPECT_EQ(Tbl->ColSelected, -1);

    frmSpalteDel->comBreak_Click();
    EXPECT_FALSE(frmSpalteDel.loaded());
    EXPECT_FALSE(frmMDI->SpalteDelfrm());
}
