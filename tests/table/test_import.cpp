// Importing entries from another map's entry database: the filter, the change
// rules, the new names, the conversion through the two maps' grids, the import
// run with its questions, the window, and the menu commands around it.

#include "TableFixture.h"

#include "coordinates/GridState.h"
#include "coordinates/GridValues.h"
#include "mainwindow/EntryExchangeMenu.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "support/CaptionsWhole.h"
#include "support/Shots.h"
#include "table/ImportRules.h"
#include "table/frmImport.h"
#include "table/SearchReplace.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace fixture;
using ui::vbCancel;
using ui::vbNo;
using ui::vbOK;
using ui::vbYes;

namespace {

QString res(int n)
{
    return vb::LoadResString(n);
}

const QChar kCR(13);

QVector<dao::FieldDef> standardFields()
{
    QVector<dao::FieldDef> out;
    const char* texts[] = {"ID", "Eintrag", "Schrift"};
    for (const char* t : texts)
        out << dao::FieldDef::make(QString::fromUtf8(t), dao::dbText, 255);
    const char* numbers[] = {"Größe", "VG", "HG", "RA", "Xmap", "Ymap", "Xline", "Yline", "Typ"};
    for (const char* n : numbers)
        out << dao::FieldDef::make(QString::fromUtf8(n), dao::dbInteger);
    return out;
}

QStringList untouchedItems()
{
    QStringList items;
    for (const dao::FieldDef& f : standardFields())
        items << f.name + QStringLiteral(" = *");
    return items;
}

}  // namespace

TEST(ImportRules, FilterStatementsBindTheirValues)
{
    struct Case {
        QVector<QPair<int, QString>> items;
        QString stepText;
        QString sql;
        QVariantList parameters;
    };
    const QVector<Case> cases = {
        {{{0, "ID = Text*"}}, "SELECT * FROM MapData WHERE ID LIKE 'Text*'", "SELECT * FROM [MapData] WHERE [ID] LIKE ?",
         {QStringLiteral("Text*")}},
        {{{0, "ID = Text*"}, {3, "Größe = 12"}},
         "SELECT * FROM MapData WHERE ID LIKE 'Text*' AND Größe = 12",
         "SELECT * FROM [MapData] WHERE [ID] LIKE ? AND [Größe] = ?",
         {QStringLiteral("Text*"), 12.0}},
        {{{1, "eintrag = O'Brien*"}, {3, "Größe = 12"}, {11, "Typ = 1"}},
         "SELECT * FROM MapData WHERE eintrag LIKE 'O'Brien*' AND Größe = 12 AND Typ = 1",
         "SELECT * FROM [MapData] WHERE [Eintrag] LIKE ? AND [Größe] = ? AND [Typ] = ?",
         {QStringLiteral("O'Brien*"), 12.0, 1.0}},
    };
    for (const Case& c : cases) {
        QStringList items = untouchedItems();
        for (const auto& item : c.items)
            items[item.first] = item.second;
        table::FilterQuery q;
        table::buildFilter(items, standardFields(), q);
        EXPECT_EQ(q.stepText, c.stepText);
        EXPECT_EQ(q.sql, c.sql);
        EXPECT_EQ(q.parameters, c.parameters);
        EXPECT_EQ(q.count, c.items.size());
    }
    // The empty filter has no condition.
    table::FilterQuery q;
    table::buildFilter(untouchedItems(), standardFields(), q);
    EXPECT_EQ(q.count, 0);

    // A name that is no field, and a number field's value that is no number.
    struct Bad {
        int index;
        QString item;
        int number;
        QString stepText;
    };
    const QVector<Bad> bad = {
        {0, "Name'; DROP TABLE MapData = x", 3265, "SELECT * FROM MapData WHERE Name'; DROP TABLE MapData LIKE 'x'"},
        {3, "Größe = zwölf", 13, "SELECT * FROM MapData WHERE Größe = zwölf"},
        {1, "Eintrag kein Gleich", 5, "SELECT * FROM MapData WHERE "},
    };
    for (const Bad& b : bad) {
        QStringList items = untouchedItems();
        items[b.index] = b.item;
        table::FilterQuery out;
        try {
            table::buildFilter(items, standardFields(), out);
            ADD_FAILURE() << b.item.toStdString();
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), b.number) << b.item.toStdString();
            EXPECT_EQ(out.stepText, b.stepText);
        }
    }
}

TEST(ImportRules, ChangeRules)
{
    struct Case {
        QString rule;
        QVariant value;
        bool number;
        QVariant result;
    };
    const QVector<Case> cases = {
        {"Eintrag = *", QStringLiteral("Baum"), false, QStringLiteral("Baum")},
        {"Eintrag = text*", QStringLiteral("Baum"), false, QStringLiteral("textBaum")},
        {"Eintrag = Neu", QStringLiteral("Baum"), false, QStringLiteral("Neu")},
        {"Größe = 5*", 12, true, 17.0},
        {"Größe = *2", 12, true, 24.0},
        {"Größe = 14", 12, true, QStringLiteral("14")},
        {"Größe = *2", QVariant(), true, QVariant()},
        {"Eintrag = text*", QVariant(), false, QVariant()},
        {"Eintrag = *2", QStringLiteral("3"), false, 6.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table::applyChangeRule(c.rule, c.value, c.number), c.result) << c.rule.toStdString();
    for (const auto& [rule, value, number] :
         QVector<std::tuple<QString, QVariant, bool>>{{"Größe = abc*", 12, true}, {"Eintrag = *2", "Baum", false}}) {
        try {
            table::applyChangeRule(rule, value, number);
            ADD_FAILURE() << rule.toStdString();
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), 13);
        }
    }
}

TEST(ImportRules, NewNamesAndGridReference)
{
    EXPECT_EQ(table::importBase(QStringLiteral("-Linie7 - 3")), QStringLiteral("Linie7"));
    EXPECT_EQ(table::importSuffix(QStringLiteral("-Linie7 - 3")), QStringLiteral("3"));
    EXPECT_EQ(table::importId(QStringLiteral("Linie7"), 2, QStringLiteral("3")), QStringLiteral("Linie7i2 - 3"));
    EXPECT_EQ(table::importId(QStringLiteral("Figur4"), 12, QString()), QStringLiteral("Figur4i12"));
    for (int typ : {4, 40, 104, 140, 204, 240, 20, 123, 223, -4, -21})
        EXPECT_TRUE(table::hasPointTable(typ)) << typ;
    for (int typ : {0, 1, 5, 11, 15, 16, 17, 101, -1})
        EXPECT_FALSE(table::hasPointTable(typ)) << typ;

    std::int32_t R = 0, H = 0;
    table::readGridReference(QStringLiteral("GK R3500000 H5540000"), R, H);
    EXPECT_EQ(R, 3500000);
    EXPECT_EQ(H, 5540000);
    EXPECT_EQ(table::gridKind(QStringLiteral("GK R3500000 H5540000")), 22);
    EXPECT_EQ(table::gridKind(QStringLiteral("UTM 32U")), 20);
    EXPECT_EQ(table::gridKind(QStringLiteral("UTM GK")), 22);
    EXPECT_EQ(table::gridKind(QStringLiteral("GEO")), 0);
    for (const QString& e : {QStringLiteral("R3500000 H5540000"), QStringLiteral("GK 3500000 5540000")}) {
        try {
            table::readGridReference(e, R, H);
            ADD_FAILURE() << e.toStdString();
        } catch (const vb::VbError& err) {
            EXPECT_EQ(err.number(), table::kFaultyGrid);
        }
    }
}

TEST(ImportRules, FrameCodeDigits)
{
    struct Case {
        int ra;
        float f;
        int result;
    };
    const QVector<Case> cases = {
        {1234, 2.f, 1134},  {-1234, 2.f, -1134}, {99, 0.1f, 199},   {2500, 0.25f, 8900},
        {3300, 2.f, 2200},  {1, 1.f, 101},       {-5, 1.f, -105},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table::convertRA(std::int16_t(c.ra), c.f), c.result) << c.ra << " f=" << c.f;
}

namespace {

// A source grid of 1 metre a pixel at (0, 0) = R 3500000, H 5540000, and the
// open map's unrotated grid of 2 metres a pixel through the same point: f = 2.
table::ImportConversion halfScale()
{
    coordinates::nGridXmap0 = 0;
    coordinates::nGridYmap0 = 0;
    coordinates::nGridRechts = 3500000;
    coordinates::nGridHoch = 5540000;
    coordinates::dInclin = 0;
    coordinates::dMeterPerPix = 2;
    doc::nMapWidth = 1000;
    doc::nMapHeight = 750;
    table::ImportConversion c;
    c.kind = 22;
    c.R = 3500000;
    c.H = 5540000;
    c.t = 0;
    c.s = 1;
    c.f = 2;
    return c;
}

QVector<QVariant> sourceRow(const QString& id, int groesse, int ra, int x, int y, int xline, int yline, int typ)
{
    return {id, QStringLiteral("e"), QStringLiteral("Arial"), groesse, 0, 15, ra, x, y, xline, yline, typ};
}

}  // namespace

TEST(ImportRules, RowsConvertThroughBothGrids)
{
    const table::ImportConversion conv = halfScale();
    struct Case {
        QVector<QVariant> source;
        QVector<QVariant> expected;
        bool renumber;
    };
    const QVector<Case> cases = {
        // A text: position halved, size 20 to 10, frame width digit 2 to 1.
        {sourceRow("Text1", 20, 1234, 100, 60, 0, 0, 1), sourceRow("Text1", 10, 1134, 50, 30, 0, 0, 1), false},
        // Size 4 becomes 3 at least; the reference end converts too.
        {sourceRow("Text2", 4, -1234, 100, 60, 400, 200, 0), sourceRow("Text2", 3, -1134, 50, 30, 200, 100, 0),
         false},
        // A marked text keeps its size and its reference end.
        {sourceRow("Text3", 20, 0, 100, 60, 400, 200, 101), sourceRow("Text3", 20, 100, 50, 30, 400, 200, 101), false},
        // A point outside the open map keeps its source values.
        {sourceRow("Text4", 20, 0, 5000, 60, 0, 0, 1), sourceRow("Text4", 10, 100, 5000, 60, 0, 0, 1), false},
        // A line of width 1 keeps 1; a marked line is renumbered all the same.
        {sourceRow("Linie1", 0, 0, 100, 60, 1, 0, 4), sourceRow("Linie1", 0, 100, 50, 30, 1, 0, 4), true},
        {sourceRow("Linie2", 0, 0, 100, 60, 6, 0, 104), sourceRow("Linie2", 0, 100, 50, 30, 3, 0, 104), true},
        // A figure of 100 × 60 becomes 50 × 30.
        {sourceRow("Figur1", 0, 0, 100, 60, 100, 60, 20), sourceRow("Figur1", 0, 100, 50, 30, 50.0, 30.0, 20), true},
        {sourceRow("Figur2", 0, 0, 100, 60, 0, 0, 221), sourceRow("Figur2", 0, 100, 50, 30, 0, 0, 221), true},
    };
    for (const Case& c : cases) {
        QVector<QVariant> row = c.source;
        EXPECT_EQ(table::Convert_ImportRow(conv, c.source, row), c.renumber) << c.source[0].toString().toStdString();
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(row[i].toDouble(), c.expected[i].toDouble())
                << c.source[0].toString().toStdString() << " field " << i;
    }
}

namespace {

// The open map "Wald" and a source map "Quelle" in the same folder: 3 texts,
// a line with 4 vertices, a marked line (104), a marked area (140) and an
// inactive line with a line-end suffix.
class ImportWindow : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        source = dir + QStringLiteral("/Quelle.MDB");
        makeSource(sourceRows());
    }
    void TearDown() override
    {
        frmImport.destroy();
        TableTest::TearDown();
    }

    virtual QVector<Row> sourceRows() const
    {
        return {headerOf(dir + QStringLiteral("/Quelle.MDB"), dir + QStringLiteral("/Quelle.bmp")),
                text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 10, 10),
                text(QStringLiteral("Text2"), QStringLiteral("O'Brien"), 20, 20),
                text(QStringLiteral("Text3"), QStringLiteral("Buche"), 30, 30),
                entry(QStringLiteral("Linie7"), QStringLiteral("Weg"), 4),
                entry(QStringLiteral("Linie8"), QStringLiteral("Bach"), 104),
                entry(QStringLiteral("Flaeche2"), QStringLiteral("Wiese"), 140),
                entry(QStringLiteral("-Linie9 - 3"), QStringLiteral("Zaun"), 4)};
    }
    void makeSource(const QVector<Row>& rows)
    {
        makeEntryDb(source, rows);
        addPointTable(source, QStringLiteral("Linie7"), 4);
        addPointTable(source, QStringLiteral("Linie8"), 3);
        addPointTable(source, QStringLiteral("Flaeche2"), 5);
        addPointTable(source, QStringLiteral("Linie9"), 2);
    }

    forms::frmImport* open()
    {
        table::mnuImportMDB_Click();
        QApplication::processEvents();
        return frmImport.get();
    }
    // Chooses the source in the file dialog.
    forms::frmImport* choose(const QString& path)
    {
        forms::frmImport* f = open();
        testenv::host().answerFile(path);
        f->btnFile_Click();
        QApplication::processEvents();
        return f;
    }
    static void filterItem(forms::frmImport* f, int index, const QString& text)
    {
        f->cmbFilter_Click(index);
        f->cmbFilter->setEditText(text);
        f->cmbFilter_Change();
    }
    static void changeItem(forms::frmImport* f, int index, const QString& text)
    {
        f->cmbChange_Click(index);
        f->cmbChange->setEditText(text);
        f->cmbChange_Change();
    }
    // An import of every row, the closing question answered No.
    static void importAll(forms::frmImport* f)
    {
        f->optAll->setChecked(true);
        f->optAll_Click();
        testenv::host().answerMessage(vbNo);
        f->btnAdd_Click();
        QApplication::processEvents();
    }
    QStringList idsOf(const QString& path) const
    {
        QStringList ids;
        for (const QString& row : mapRows(path))
            ids << row.section(QLatin1Char('|'), 0, 0);
        return ids;
    }
    int vertices(const QString& table) const
    {
        int n = 0;
        for (const QString& line : dump(mdb))
            n += line.startsWith(table + QStringLiteral(": ")) ? 1 : 0;
        return n;
    }
    bool hasTable(const QString& table) const
    {
        return dump(mdb).contains(QStringLiteral("TABLE CREATE TABLE \"%1\" (\"xf\" SMALLINT, \"yf\" SMALLINT)").arg(table))
            || std::any_of(dump(mdb).begin(), dump(mdb).end(), [&table](const QString& l) {
                   return l.startsWith(QStringLiteral("TABLE ")) && l.contains(QLatin1Char('"') + table + QLatin1Char('"'));
               });
    }

    QString source;
};

}  // namespace

TEST_F(ImportWindow, TheCaptionsShowWholeBeforeAndAfterASourceIsChosen)
{
    forms::frmImport* f = open();
    EXPECT_EQ(testenv::cutCaptions(f), QStringList()) << testenv::cutCaptions(f).join(u'\n').toStdString();
    f = choose(source);
    ASSERT_TRUE(f->DBSource->isVisible());
    EXPECT_EQ(testenv::cutCaptions(f), QStringList()) << testenv::cutCaptions(f).join(u'\n').toStdString();
    // Nothing lies over the notice, and the buttons stand below the frames.
    EXPECT_LT(f->lblInfo->geometry().bottom(), f->DBSource->geometry().top());
    EXPECT_LT(f->frFilter->geometry().bottom(), f->btnAdd->geometry().top());
    EXPECT_EQ(f->frFilter->height(), f->frChange->height());
    EXPECT_LE(f->btnAdd->geometry().bottom(), f->height());
}

TEST_F(ImportWindow, ChoosingShowsTheSourceWithItsColumns)
{
    forms::frmImport* f = choose(source);
    EXPECT_TRUE(f->DBSource->isVisibleTo(f));
    EXPECT_EQ(f->DBSource->Caption(), QStringLiteral("Quelle: ") + source);
    EXPECT_EQ(f->cmbFilter->count(), 12);
    EXPECT_EQ(f->cmbFilter->itemText(3), QStringLiteral("Größe = *"));
    EXPECT_EQ(f->cmbChange->itemText(0), QStringLiteral("ID = *"));
    // Twelve fields in a grid of 11055 twips: (11055 − 700) / 14 = 740.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(f->DBSource->columnWidth(i), 740) << i;
    EXPECT_EQ(f->lblInfo->text(), res(733));
    EXPECT_TRUE(f->optAll->isEnabled());
    EXPECT_FALSE(f->btnAdd->isEnabled());
    // The choice took the undo point; Import.MDB is the copy the grid shows.
    EXPECT_EQ(f->Dt->DatabaseName(), table::import::importCopyPath());

    // Enlarged and back: 975 twips; the button shows a down or up arrow its own font holds, never a
    // plain letter from a missing symbol font.
    const double ty = ui::twipsPerPixelY(f);
    const auto drawnArrow = [&](char16_t expected) {
        EXPECT_EQ(f->btnSize->text(), QString(QChar(expected)));
        EXPECT_TRUE(QFontMetrics(f->btnSize->font()).inFont(QChar(expected)));
    };
    drawnArrow(u'\u25BE');
    f->btnSize_Click();
    drawnArrow(u'\u25B4');
    EXPECT_EQ(f->btnSize->toolTip(), QStringLiteral("Tabelle verkleinern"));
    f->btnSize_Click();
    drawnArrow(u'\u25BE');
    EXPECT_EQ(int(std::lround(f->DBSource->height() * ty / 15.0) * 15), 975);

    // One row picked by its header.
    f->optSelect->setChecked(true);
    f->optSelect_Click();
    f->DBSource->view()->selectRow(2);
    QApplication::processEvents();
    EXPECT_EQ(f->lblMarkDs->text(), QStringLiteral("1 Datensatz ausgewählt"));
    EXPECT_TRUE(f->btnAdd->isEnabled());
}

// "Quelle:" names the file chosen, also when the source's header row still
// names the place it was saved at (a copied or moved database).
TEST_F(ImportWindow, TheCaptionNamesTheFileChosen)
{
    const QString copy = dir + QStringLiteral("/Kopie von Quelle.MDB");
    const QString moved = dir + QStringLiteral("/Archiv/Quelle.MDB");
    QDir().mkpath(dir + QStringLiteral("/Archiv"));
    ASSERT_TRUE(QFile::copy(source, copy));
    ASSERT_TRUE(QFile::copy(source, moved));
    for (const QString& chosen : {source, copy, moved}) {
        SCOPED_TRACE(chosen.toStdString());
        forms::frmImport* f = choose(chosen);
        ASSERT_TRUE(f->DBSource->isVisibleTo(f));
        EXPECT_EQ(f->DBSource->Caption(), QStringLiteral("Quelle: ") + chosen);
        frmImport.destroy();
    }
}

// After an import of every row the window says how many came and still
// shows the source (docs/import-window.png).
TEST_F(ImportWindow, AfterAnImportOfEveryRowTheWindowSaysHowManyCame)
{
    forms::frmImport* f = choose(source);
    importAll(f);
    EXPECT_EQ(f->lblInfo->text(), res(738) + kCR + QStringLiteral(" 7") + res(736));
    EXPECT_EQ(f->DBSource->Caption(), QStringLiteral("Quelle: ") + source);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->btnReset->isEnabled());
    EXPECT_EQ(idsOf(mdb).size(), 4 + 8);
    EXPECT_TRUE(shots::save(*f, "import-window"));
}

TEST_F(ImportWindow, TheOwnDatabaseAndAFileOfNoEntriesAreRefused)
{
    forms::frmImport* f = open();
    testenv::host().answerFile(mdb).answerMessage(vbOK);
    f->btnFile_Click();
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->text, res(724));
    EXPECT_FALSE(f->DBSource->isVisibleTo(f));
    EXPECT_TRUE(frmMDI->isVisible());

    // A text file under a database's name: message 720 with the layer's reason.
    const QString other = dir + QStringLiteral("/Notiz.MDB");
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keine Datenbank\n");
    file.close();
    testenv::host().reset();
    testenv::host().answerFile(other).answerMessage(vbOK);
    f->btnFile_Click();
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_TRUE(testenv::host().lastMessage()->text.startsWith(res(720) + kCR));
    EXPECT_EQ(testenv::host().lastMessage()->title, res(722));
    EXPECT_FALSE(f->DBSource->isVisibleTo(f));
    EXPECT_TRUE(frmMDI->isVisible());
}

TEST_F(ImportWindow, FiltersFindTheirRowsWithValuesBound)
{
    forms::frmImport* f = choose(source);
    f->optFilter->setChecked(true);
    f->optFilter_Click();

    filterItem(f, 0, QStringLiteral("ID = Text*"));
    f->btnTakeFilter_Click();
    EXPECT_EQ(f->Dt->rowCount(), 3);
    EXPECT_EQ(f->lblInfo->text(), QStringLiteral("3") + res(729) + res(731));
    EXPECT_TRUE(f->btnAdd->isEnabled());

    f->FilterClear();
    filterItem(f, 1, QStringLiteral("Eintrag = O'Brien*"));
    f->btnTakeFilter_Click();
    EXPECT_EQ(f->Dt->rowCount(), 1);
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // A name that is no field: message 734 with the statement so far; OK goes
    // on to "nothing found".
    f->FilterClear();
    filterItem(f, 1, QStringLiteral("Nichts = x"));
    testenv::host().answerMessage(vbOK).answerMessage(vbOK);
    f->btnTakeFilter_Click();
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(res(734) + res(1475) + kCR
                                    + QStringLiteral("SELECT * FROM MapData WHERE Nichts LIKE 'x'") + kCR));
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Message).first().title, res(732));
    EXPECT_EQ(shown[1], res(728));

    // The empty filter: "0", 729, CR, 730, message 728, no import.
    testenv::host().reset();
    f->FilterClear();
    testenv::host().answerMessage(vbOK);
    f->btnTakeFilter_Click();
    EXPECT_EQ(f->lblInfo->text(), QStringLiteral("0") + res(729) + kCR + res(730));
    EXPECT_EQ(testenv::host().messages(), QStringList{res(728)});
    EXPECT_FALSE(f->btnAdd->isEnabled());
    EXPECT_EQ(f->Dt->rowCount(), 8);
}

TEST_F(ImportWindow, TheSourceFileStaysUntouched)
{
    // Blanks the filter trims, in the source's copy only.
    exec(source, QStringLiteral("UPDATE MapData SET Eintrag = ' Eiche ' WHERE ID = 'Text1'"));
    const QByteArray before = bytesOf(source);
    forms::frmImport* f = choose(source);
    f->optFilter->setChecked(true);
    f->optFilter_Click();
    filterItem(f, 0, QStringLiteral("ID = Text*"));
    f->btnTakeFilter_Click();
    // A cell changed in the grid.
    dao::Recordset rs = f->Dt->recordset();
    rs.MoveFirst();
    rs.Edit();
    rs.Fields("Eintrag").setValue(QStringLiteral("geändert"));
    rs.Update();
    importAll(f);
    EXPECT_EQ(bytesOf(source), before);
    // The trimmed and changed texts reached the import.
    const QStringList rows = mapRows(mdb);
    EXPECT_TRUE(rows.contains(QStringLiteral("Text1|geändert|Arial|12|0|15|0|10|10|0|0|1")));
}

TEST_F(ImportWindow, ARunWritesMarkerRowsNewNamesAndPointTables)
{
    exec(mdb, QStringLiteral("CREATE TABLE Linie7i1 (xf SMALLINT, yf SMALLINT)"));
    exec(mdb, QStringLiteral("INSERT INTO Linie7i1 VALUES (1, 2)"));
    doc::Close_Tabelle(1);
    doc::Open_Tabelle(1);
    forms::frmImport* f = choose(source);
    importAll(f);

    const QStringList ids = idsOf(mdb);
    EXPECT_EQ(ids.count(QStringLiteral("Import:")), 1);
    EXPECT_EQ(ids.mid(4), (QStringList{"Import:", "Text1", "Text2", "Text3", "Linie7i2", "Linie8i3", "Flaeche2i4",
                                       "Linie9i5 - 3"}));
    EXPECT_TRUE(mapRows(mdb).at(4).startsWith(QStringLiteral("Import:|") + source + QLatin1Char('|')));
    // The old table keeps its vertex; each new name has its own copy.
    EXPECT_EQ(vertices(QStringLiteral("Linie7i1")), 1);
    EXPECT_EQ(vertices(QStringLiteral("Linie7i2")), 4);
    EXPECT_EQ(vertices(QStringLiteral("Linie8i3")), 3);
    EXPECT_EQ(vertices(QStringLiteral("Flaeche2i4")), 5);
    EXPECT_EQ(vertices(QStringLiteral("Linie9i5")), 2);
    EXPECT_EQ(vertices(QStringLiteral("Linie9i5 - 3")), 0);
    EXPECT_EQ(f->lblInfo->text(), res(738) + kCR + QStringLiteral(" 7") + res(736));
    EXPECT_EQ(frmMDI->mnuReset->text(), QStringLiteral("Rückgängig: Hinzuladen"));
    EXPECT_TRUE(f->btnReset->isEnabled());
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));

    // Again: the texts meet the duplicate questions (No each), the lines do not.
    testenv::host().reset();
    testenv::host().answerMessage(vbNo).answerMessage(vbNo).answerMessage(vbYes).answerMessage(vbYes)
        .answerMessage(vbNo);
    f->btnAdd_Click();
    QApplication::processEvents();
    const QStringList asked = testenv::host().messages();
    ASSERT_EQ(asked.size(), 5);
    EXPECT_EQ(asked[0], QStringLiteral("Eiche") + kCR + res(746) + res(745));
    EXPECT_EQ(asked[2], QStringLiteral("Buche") + kCR + res(746) + res(745));
    EXPECT_EQ(asked[3], QStringLiteral("Buche") + kCR + res(747) + res(745));
    const QStringList again = idsOf(mdb).mid(12);
    EXPECT_EQ(again, (QStringList{"Import:", "Text3", "Linie7i6", "Linie8i7", "Flaeche2i8", "Linie9i9 - 3"}));

    // "Rückgängig: Import" goes back to the source choice.
    testenv::host().reset();
    testenv::host().answerMessage(vbOK);
    f->btnReset_Click();
    QApplication::processEvents();
    EXPECT_EQ(idsOf(mdb).size(), 4);
}

// A run that fails midway and is ended leaves the table as it was: no
// marker row, none of the rows written before the failure.
TEST_F(ImportWindow, ARunEndedAfterAFailureLeavesTheTableAsItWas)
{
    exec(mdb, QStringLiteral("CREATE TRIGGER Voll BEFORE INSERT ON MapData WHEN NEW.ID = 'Text3' "
                             "BEGIN SELECT RAISE(ABORT, 'kein Platz'); END"));
    doc::Close_Tabelle(1);
    doc::Open_Tabelle(1);
    const QStringList before = mapRows(mdb);
    forms::frmImport* f = choose(source);
    f->optAll->setChecked(true);
    f->optAll_Click();
    testenv::host().reset();
    // The failure's question: Yes ends the import.
    testenv::host().answerMessage(vbYes);
    f->btnAdd_Click();
    QApplication::processEvents();
    const QStringList asked = testenv::host().messages();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral(" 2") + res(736) + res(737))) << asked[0].toStdString();
    EXPECT_EQ(mapRows(mdb), before);
    EXPECT_EQ(Tbl->Data1->recordset().RecordCount(), before.size());
    EXPECT_EQ(f->lblInfo->text(), res(740) + kCR + QStringLiteral(" 0") + res(736));
}

// A commit another program's lock holds back keeps the rows: when the lock
// goes while the failure's question is open, the program writes them, and
// the count still says they came.
TEST_F(ImportWindow, RowsALockHeldBackAndThenWroteAreCounted)
{
    const int before = int(mapRows(mdb).size());
    forms::frmImport* f = choose(source);
    f->optAll->setChecked(true);
    f->optAll_Click();
    testenv::host().reset();
    auto lock = std::make_unique<ReadLock>(mdb);
    ASSERT_TRUE(lock->held());
    bool written = false;
    // The failure's question: No goes on; meanwhile the other program lets go.
    testenv::host().answerMessage(vbNo, [&] {
        lock.reset();
        written = QTest::qWaitFor([&] { return !dao::HasUncommittedChanges(mdb); }, 20000);
    });
    testenv::host().answerMessage(vbNo);  // the closing question: the window stays
    f->btnAdd_Click();
    QApplication::processEvents();
    ASSERT_TRUE(written);
    const QStringList asked = testenv::host().messages();
    ASSERT_EQ(asked.size(), 2);
    const int gained = int(mapRows(mdb).size()) - before;
    EXPECT_GT(gained, 0);
    EXPECT_EQ(f->lblInfo->text(), res(738) + kCR + QStringLiteral(" 7") + res(736));
    EXPECT_TRUE(asked[1].startsWith(QStringLiteral(" 7") + res(736))) << asked[1].toStdString();
    EXPECT_EQ(Tbl->Data1->recordset().RecordCount(), before + gained);
    EXPECT_EQ(testenv::host().pendingAnswers(), 0);
}

TEST_F(ImportWindow, RunMessagesForEmptyAndHeaderOnlySourcesAndNoSelection)
{
    // A header row only: the marker row is written and removed again.
    makeSource({headerOf(source, dir + QStringLiteral("/Quelle.bmp"))});
    forms::frmImport* f = choose(source);
    importAll(f);
    EXPECT_EQ(idsOf(mdb).size(), 4);
    EXPECT_EQ(f->lblInfo->text(), res(740) + kCR + QStringLiteral(" 0") + res(736));

    // Selection mode without a selection: message 748.
    f->optSelect->setChecked(true);
    f->optSelect_Click();
    testenv::host().reset();
    testenv::host().answerMessage(vbOK).answerMessage(vbNo);
    f->btnAdd_Click();
    EXPECT_EQ(testenv::host().messages().value(0), res(748));
    EXPECT_EQ(idsOf(mdb).size(), 4);

    // No rows at all: message 744, and not even the undo caption changes.
    exec(table::import::importCopyPath(), QStringLiteral("DELETE FROM MapData"));
    f->optAll->setChecked(true);
    f->optAll_Click();
    frmMDI->mnuReset->setCaption(QStringLiteral("Rückgängig"));
    testenv::host().reset();
    testenv::host().answerMessage(vbOK);
    f->btnAdd_Click();
    EXPECT_EQ(testenv::host().messages(), QStringList{res(744)});
    EXPECT_EQ(frmMDI->mnuReset->text(), QStringLiteral("Rückgängig"));
}

TEST_F(ImportWindow, ChangeRulesApplyOnlyWhileTicked)
{
    forms::frmImport* f = choose(source);
    f->optFilter->setChecked(true);
    f->optFilter_Click();
    filterItem(f, 0, QStringLiteral("ID = Text1"));
    f->btnTakeFilter_Click();
    f->chkChange->setChecked(true);
    f->chkChange_Click();
    changeItem(f, 1, QStringLiteral("Eintrag = Alte *"));
    changeItem(f, 3, QStringLiteral("Größe = 5*"));
    changeItem(f, 7, QStringLiteral("Xmap = *2"));
    testenv::host().answerMessage(vbNo);
    f->btnAdd_Click();
    EXPECT_EQ(mapRows(mdb).last(), QStringLiteral("Text1|Alte Eiche|Arial|17|0|15|0|20|10|0|0|1"));

    // Cleared: the rules stay in the table but change nothing.
    f->chkChange->setChecked(false);
    f->chkChange_Click();
    filterItem(f, 0, QStringLiteral("ID = Text2"));
    f->btnTakeFilter_Click();
    testenv::host().answerMessage(vbNo);
    f->btnAdd_Click();
    EXPECT_EQ(mapRows(mdb).last(), QStringLiteral("Text2|O'Brien|Arial|12|0|15|0|20|20|0|0|1"));
    EXPECT_EQ(f->cmbChange->itemText(3), QStringLiteral("Größe = 5*"));
}

namespace {

// A source made for another image, with a grid row of the given kind.
class ConvertingImport : public ImportWindow {
protected:
    QVector<Row> sourceRows() const override
    {
        Row header = headerOf(dir + QStringLiteral("/Quelle.MDB"), dir + QStringLiteral("/Quelle.bmp"));
        header[7] = 2000;
        header[8] = 1500;
        return {header,
                {QStringLiteral("Gitter"), grid, QStringLiteral("0"), 100, 0, 0, 0, 0, 0, 100, 100, 15},
                {QStringLiteral("Text1"), QStringLiteral("Eiche"), QStringLiteral("Arial"), 20, 0, 15, 1234, 100, 60, 0,
                 0, 1},
                {QStringLiteral("Linie7"), QStringLiteral("Weg"), QStringLiteral("Arial"), 0, 0, 15, 0, 0, 0, 1, 0,
                 4}};
    }
    void SetUp() override
    {
        ImportWindow::SetUp();
        halfScale();
        Map->Grid = 22;
    }
    QString grid = QStringLiteral("GK R3500000 H5540000");
};

class MismatchedImport : public ConvertingImport {
protected:
    void SetUp() override
    {
        grid = QStringLiteral("UTM R500000 H5540000");
        ConvertingImport::SetUp();
    }
};

}  // namespace

TEST_F(ConvertingImport, PositionsAndSizesFollowTheGrids)
{
    forms::frmImport* f = choose(source);
    importAll(f);
    const QStringList rows = mapRows(mdb);
    // The grid row stays behind; the text is halved, its frame width too.
    ASSERT_EQ(rows.size(), 7);
    EXPECT_TRUE(rows[4].startsWith("Import:|" + source + "|"));
    EXPECT_TRUE(rows[4].endsWith("|-1"));
    EXPECT_EQ(rows.mid(5), (QStringList{"Text1|Eiche|Arial|10|0|15|1134|50|30|0|0|1",
                                        "Linie7i1|Weg|Arial|0|0|15|100|0|0|1|0|4"}));
    // Vertices (0,0) (10,20) (20,40) (30,60) at half scale.
    QStringList points;
    for (const QString& line : dump(mdb))
        if (line.startsWith(QLatin1String("Linie7i1: ")))
            points << line.mid(10);
    EXPECT_EQ(points, (QStringList{"0|0", "5|10", "10|20", "15|30"}));
}

TEST_F(MismatchedImport, AnotherGridKindAsksAndNoWritesNothing)
{
    forms::frmImport* f = choose(source);
    f->optAll->setChecked(true);
    f->optAll_Click();
    testenv::host().answerMessage(vbNo).answerMessage(vbNo);
    f->btnAdd_Click();
    const QStringList asked = testenv::host().messages();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], grid + kCR + kCR + res(1052) + kCR + res(741));
    EXPECT_EQ(idsOf(mdb).size(), 4);
}

// The commands of the entries menu around the import.
TEST_F(ImportWindow, MenuCommandsOfTheEntriesMenu)
{
    // The notice for workbooks: six lines and a help button.
    testenv::host().answerMessage(vbOK);
    mainwindow::mnuImportXL_Click();
    const ui::TestUiHost::Shown* notice = testenv::host().lastMessage();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text.split(kCR).size(), 6);
    EXPECT_TRUE(notice->text.endsWith(QStringLiteral("'Einträge - importieren - komma separierte Datei *.csv' ")));
    EXPECT_TRUE(notice->style & ui::vbMsgBoxHelpButton);

    // Opening the exchange window changes nothing: the undo item stays as it was
    // (the exchange run offers its own undo).
    testenv::host().reset();
    const QString undoBefore = frmMDI->mnuReset->text();
    mainwindow::mnuExChangeXL_Click();
    EXPECT_EQ(frmMDI->mnuReset->text(), undoBefore);
    QApplication::processEvents();

    // The import window opens from its item.
    table::mnuImportMDB_Click();
    QApplication::processEvents();
    ASSERT_TRUE(frmImport.loaded());
    EXPECT_EQ(frmImport->windowTitle(), QStringLiteral("Karteneinträge importieren"));
    EXPECT_EQ(frmImport->lblInfo->text(), res(810));
}

// The import and the search window act on the open map's table: they close
// with the map, so that no button of theirs works on a table no map holds.
TEST_F(ImportWindow, TheImportAndSearchWindowsCloseWithTheirMap)
{
    frmMDI->mnuImportMDB->trigger();
    frmMDI->mnuSuchen->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(frmImport.loaded());
    ASSERT_TRUE(frmReplace.loaded());
    Tbl->Tag = QStringLiteral("Clean");
    frmMDI->mnuMapClose->trigger();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmMDI->Karte);
    EXPECT_FALSE(frmImport.loaded());
    EXPECT_FALSE(frmReplace.loaded());
    EXPECT_FALSE(Map.loaded());
    EXPECT_FALSE(Tbl.loaded());
}

// A cell of the import window's grid (its copy of the source) typed into and
// left: the map's table is untouched, so its "Rückgängig" stays.
TEST_F(ImportWindow, AnEditInTheSourceGridKeepsTheMapsUndo)
{
    forms::frmImport* f = choose(source);
    // "Nein" to saving: the entries, in no other file, are kept beside the map and named.
    testenv::host().answerMessage(vbNo).answerMessage(vbOK);
    frmMDI->mnuTableNeu->trigger();
    ASSERT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Einträge neu"));
    ASSERT_TRUE(frmMDI->mnuReset->Enabled());
    f->show();
    QTableView* view = f->DBSource->view();
    ASSERT_GE(view->model()->rowCount(), 2);
    const QModelIndex cell = view->model()->index(1, 1);
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the source grid takes no typing";
    QTest::keyClicks(editor, QStringLiteral("neu"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Einträge neu"));
    EXPECT_TRUE(frmMDI->mnuReset->Enabled());
}

// A value the source table refuses is typed into a cell, and the user
// presses "Quelldatei auswählen" (the editor stores as it loses the
// keyboard) and picks a file that is not there: the refusal is told, and
// the cell, whose grid no longer shows, is not edited again behind it
// (Qt said so on stderr).
TEST_F(ImportWindow, ARefusedCellLeftForAnotherSourceIsToldOnce)
{
    forms::frmImport* f = choose(source);
    f->show();
    QTableView* view = f->DBSource->view();
    ASSERT_GE(view->model()->rowCount(), 2);
    const QModelIndex cell = view->model()->index(1, 7);
    view->setFocus();
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("abc"));

    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            warnings << text;
    });
    testenv::host().reset();
    testenv::host().answerFile(dir + QStringLiteral("/Fehlt.MDB")).answerMessage(vbCancel).answerMessage(vbOK);
    QTest::mouseClick(f->btnFile, Qt::LeftButton);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    qInstallMessageHandler(previous);

    EXPECT_TRUE(warnings.filter(QStringLiteral("edit")).isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(testenv::host().messages().filter(QStringLiteral("Die Änderung konnte nicht")).size(), 1)
        << testenv::host().messages().join(u'|').toStdString();
}
