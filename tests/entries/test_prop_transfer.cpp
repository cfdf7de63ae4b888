// Property transfer: the pattern and which rows match, what each kind of
// row takes, and the window with its undo snapshot and its result.
#include "document/EntryDatabase.h"
#include "entries/PropTransfer.h"
#include "mapview/RedrawFixture.h"
#include "mapview/TextBox.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace redrawfixture;
using entries::TransferMode;

namespace {

// The source's style and the others'.
const QString kSourceFont = QStringLiteral("Arial-B-I");
Row styled(const QString& id, const QString& eintrag, bool source, int typ = 0)
{
    if (source)
        return {id, eintrag, kSourceFont, 14, 4, 11, 1204, 10, 10, 0, 0, typ};
    return {id, eintrag, QStringLiteral("Arial"), 10, 0, 15, 0, 10, 10, 0, 0, typ};
}

// The rows (after the header) whose font is the source's, by text.
QStringList takenBy(const QString& sourceText)
{
    QStringList out;
    const QStringList rows = rowsInFile(entryDbPath(), "\"Eintrag\", \"Schrift\", \"Größe\", \"VG\", \"HG\", \"RA\"");
    for (const QString& row : rows.mid(1)) {
        const QStringList f = row.split(u'|');
        if (f[0] != sourceText && f.mid(1) == QStringList{kSourceFont, "14", "4", "11", "1204"})
            out << f[0];
    }
    return out;
}

// Makes the row with this text the active text: current row, in-place box.
void activate(forms::Map& map, const QString& eintrag)
{
    dao::Recordset& rs = doc::rsMapData;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (rs.Fields("Eintrag").Value().toString() == eintrag)
            break;
    ASSERT_FALSE(rs.Eof());
    map.Lesezeichen = rs.Bookmark();
    mapview::setBoxText(map.Text2, eintrag);
    map.Text2->Tag = QStringLiteral("Old");  // activated, nothing typed
    map.Text2->show();
}

}  // namespace

TEST(PropTransferRules, ThePatternLosesBlanksAndLeadingDigits)
{
    const struct {
        const char* shown;
        const char* pattern;
    } cases[] = {{"3 Amsel", " Amsel"}, {"Amsel", "Amsel"}, {"007", ""}, {"  12 Amsel 2 ", " Amsel 2"}, {"", ""},
                 {"?", "?"}};
    for (const auto& c : cases)
        EXPECT_EQ(entries::transferPattern(QString::fromUtf8(c.shown)), QString::fromUtf8(c.pattern)) << c.shown;
}

TEST(PropTransferRules, WhichRowsMatch)
{
    const struct {
        TransferMode mode;
        const char* pattern;
        const char* eintrag;
        int typ;
        bool match;
    } cases[] = {
        {TransferMode::Equals, " Amsel", " Amsel", 0, false},  // the text is trimmed
        {TransferMode::Similar, " Amsel", "5 Amsel", 0, true},
        {TransferMode::Similar, " Amsel", "12 Amsel", 0, true},
        {TransferMode::Similar, " Amsel", "Amsel", 0, false},
        {TransferMode::Equals, "Amsel", " Amsel ", 0, true},
        {TransferMode::Similar, "Amsel", "Die Amsel", 0, true},
        {TransferMode::Similar, "Amsel", "Amsel 2", 0, false},  // at the first character
        {TransferMode::Similar, "Amsel", "Schwarzamsel", 0, false},  // case
        {TransferMode::Equals, "", "", 0, true},
        {TransferMode::Equals, "", "7", 0, false},
        {TransferMode::Similar, "", "7", 0, false},
        {TransferMode::Marked, "x", "y", 99, false},
        {TransferMode::Marked, "x", "y", 100, true},
        {TransferMode::Marked, "x", "y", 221, true},
        {TransferMode::Marked, "x", "y", -121, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entries::transferMatches(c.mode, QString::fromUtf8(c.pattern), QString::fromUtf8(c.eintrag), c.typ),
                  c.match)
            << int(c.mode) << " '" << c.pattern << "' '" << c.eintrag << "' " << c.typ;
}

TEST(PropTransferRules, WhatEachKindHolds)
{
    using entries::PropertyFields;
    const struct {
        int typ;
        PropertyFields fields;
    } cases[] = {
        {0, PropertyFields::FontAndColours},   {3, PropertyFields::FontAndColours},
        {101, PropertyFields::FontAndColours}, {-2, PropertyFields::FontAndColours},
        {7, PropertyFields::FontAndColours},   {104, PropertyFields::FontAndColours},
        {140, PropertyFields::FontAndColours}, {-40, PropertyFields::FontAndColours},
        {5, PropertyFields::Colours},          {205, PropertyFields::Colours},
        {9, PropertyFields::Colours},          {12, PropertyFields::Colours},
        {16, PropertyFields::Colours},         {121, PropertyFields::Colours},
        {23, PropertyFields::Colours},         {11, PropertyFields::None},
        {111, PropertyFields::None},           {15, PropertyFields::None},
        {17, PropertyFields::None},            {-11, PropertyFields::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entries::propertyFieldsOf(c.typ), c.fields) << c.typ;
}

// Only rows of the source's kind take its properties, whichever rows the
// choice names: from a text, texts and symbols (marked or hidden too); an
// area, line, figure, picture, scale bar or grid row of the same name or
// marked keeps its fill, colours and outline.
TEST(PropTransfer, OnlyEntriesOfTheSourcesKindTakeTheProperties)
{
    const QVector<Row> rows{
        header(),
        styled(QStringLiteral("Text1"), QStringLiteral("Acker"), true),
        styled(QStringLiteral("Text2"), QStringLiteral("Acker"), false, 100),
        styled(QStringLiteral("Text3"), QStringLiteral("Acker"), false, 3),
        styled(QStringLiteral("Text4"), QStringLiteral("Acker"), false, -2),
        {QStringLiteral("Symbol1"), QStringLiteral("Acker"), QStringLiteral("Wingdings"), 12, 0, 15, 0, 5, 5, 0, 0, 201},
        {QStringLiteral("Flaeche2"), QStringLiteral("Acker"), QStringLiteral("Arial"), -1, 6, 14, 1106, 0, 0, 0, 3, 104},
        {QStringLiteral("Linie1"), QStringLiteral("Acker"), QStringLiteral("Arial"), 0, 0, 15, 0, 20, 20, 2, 1, 104},
        {QStringLiteral("Figur1"), QStringLiteral("Acker"), QStringLiteral("F 3"), 0, 0, 15, 0, 30, 30, 40, 40, 121},
        {QStringLiteral("Maßstab"), QStringLiteral("Acker"), QStringLiteral("100"), 100, 0, 1, 250, 40, 500, 0, 0, 111},
        {QStringLiteral("Bild"), QStringLiteral("Acker"), QStringLiteral("-"), 0, 0, 15, 0, 60, 60, 0, 0, 105},
        {QStringLiteral("Nordpfeil"), QStringLiteral("Acker"), QStringLiteral("Arial"), 20, 0, 15, 0, 70, 70, 0, 0, 112},
        {QStringLiteral("Plan\x1f"), QStringLiteral("Acker"), QStringLiteral("F 1"), 50, 0, 15, 0, 0, 0, 0, 0, 117}};
    // Rows 2 to 5 are texts and the symbol: they take the properties.
    const QStringList taking{QStringLiteral("Text2"), QStringLiteral("Text3"), QStringLiteral("Text4"),
                             QStringLiteral("Symbol1")};
    for (const TransferMode mode : {TransferMode::Equals, TransferMode::Marked}) {
        SCOPED_TRACE(int(mode));
        nextMapSql << pointTableSql(QStringLiteral("Linie1"), {QPoint(20, 20), QPoint(80, 40)})
                   << pointTableSql(QStringLiteral("Flaeche2"), {QPoint(0, 0), QPoint(90, 0), QPoint(90, 90)});
        // The picture entry's file is named like the others' text.
        nextMapFolder = testenv::tempDir();
        QImage picture(8, 8, QImage::Format_RGB888);
        picture.fill(Qt::green);
        ASSERT_TRUE(picture.save(nextMapFolder + QStringLiteral("/Acker"), "BMP"));
        openMap(rows);
        const QStringList before = rowsInFile(entryDbPath());
        entries::TransferSource source{kSourceFont, 14, 4, 11, 1204, 0, {}};
        const int changed = entries::transferProperties(mode, QStringLiteral("Acker"), source, {});
        const QStringList after = rowsInFile(entryDbPath());
        int expected = 0;
        for (int i = 2; i < after.size(); ++i) {
            const QString id = after[i].section(u'|', 0, 0);
            const bool marked = after[i].section(u'|', -1).toInt() >= 100;
            if (taking.contains(id) && (mode == TransferMode::Equals || marked)) {
                ++expected;
                EXPECT_EQ(after[i].section(u'|', 2, 6), QStringLiteral("Arial-B-I|14|4|11|1204")) << id.toStdString();
            } else {
                EXPECT_EQ(after[i], before[i]) << id.toStdString();
            }
        }
        EXPECT_EQ(changed, expected);
    }
}

TEST(PropTransfer, TheWindowTransfersByTextWithUndo)
{
    const struct {
        const char* source;
        std::vector<const char*> others;
        bool similar;
        QStringList taken;
    } cases[] = {
        {"3 Amsel", {"5 Amsel", "12 Amsel", "Amsel"}, false, {}},
        {"3 Amsel", {"5 Amsel", "12 Amsel", "Amsel"}, true, {"5 Amsel", "12 Amsel"}},
        {"Amsel", {"Die Amsel", "Amsel 2", "Schwarzamsel", " Amsel "}, true, {"Die Amsel"}},
        {"Amsel", {"Die Amsel", "Amsel 2", "Schwarzamsel", " Amsel "}, false, {" Amsel "}},
        {"007", {"", "7", "x"}, false, {""}},
    };
    for (const auto& c : cases) {
        QVector<Row> rows{header(), styled(QStringLiteral("Text1"), QString::fromUtf8(c.source), true)};
        int n = 2;
        for (const char* other : c.others)
            rows << styled(QStringLiteral("Text%1").arg(n++), QString::fromUtf8(other), false);
        forms::Map& map = openMap(rows);
        const QStringList before = rowsInFile(entryDbPath());
        activate(map, QString::fromUtf8(c.source));

        forms::frmPropTransfer& w = *::frmPropTransfer;
        w.show();
        EXPECT_TRUE(frmMDI->PropTransferfrm());
        EXPECT_EQ(w.lblMuster->text(), QString::fromUtf8(c.source));
        EXPECT_TRUE(w.OKButton->isEnabled());
        (c.similar ? w.optSimilar : w.optEquals)->setChecked(true);
        w.OKButton->click();

        EXPECT_EQ(takenBy(QString::fromUtf8(c.source)), c.taken) << c.source << " " << c.similar;
        EXPECT_EQ(w.lblInfo->text(), vb::Str(int(c.taken.size())) + QStringLiteral(" Karteneinträge wurden verändert."));
        // Undo is offered when the transfer changed rows; with nothing
        // changed the item stays as the opened map left it.
        const bool changed = !c.taken.isEmpty();
        EXPECT_EQ(frmMDI->mnuReset->Caption(),
                  changed ? QStringLiteral("Rückgängig: Eigenschaften übertragen") : QStringLiteral("Rückgängig"));
        EXPECT_EQ(frmMDI->mnuReset->Enabled(), changed);
        // The working copy holds the table as it was.
        EXPECT_EQ(rowsInFile(vb::inProgramFolder(QStringLiteral("TEMP.MDB"))), before);
        EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), QString::fromUtf8(c.source));
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        ::frmPropTransfer.unload();
        EXPECT_FALSE(frmMDI->PropTransferfrm());
    }
}

TEST(PropTransfer, WithoutAnActiveTextNothingCanBeTransferred)
{
    forms::Map& map = openMap({header(), styled(QStringLiteral("Text1"), QStringLiteral("Amsel"), false, 100)});
    map.Text2->hide();
    forms::frmPropTransfer& w = *::frmPropTransfer;
    w.show();
    EXPECT_EQ(w.lblInfo->text(),
              QStringLiteral("Kein aktueller Karteneintrag - Bitte wählen Sie einen Karteneintrag aus."));
    EXPECT_EQ(w.lblMuster->text(), QStringLiteral("?"));
    EXPECT_FALSE(w.OKButton->isEnabled());
    for (QWidget* c : std::initializer_list<QWidget*>{w.Frame1, w.optEquals, w.optSimilar, w.Check1})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();

    // An activation while the window is open fills it.
    activate(map, QStringLiteral("Amsel"));
    w.SetPropObjekt();
    EXPECT_EQ(w.lblMuster->text(), QStringLiteral("Amsel"));
    EXPECT_TRUE(w.OKButton->isEnabled());
    EXPECT_TRUE(w.Frame1->isEnabled());

    // Marked, with no other entry marked than the source itself: nothing changes.
    w.optMarked->setChecked(true);
    w.OKButton->click();
    EXPECT_EQ(w.lblInfo->text(), QStringLiteral(" 0 Karteneinträge wurden verändert."));
    w.CancelButton->click();
    EXPECT_FALSE(::frmPropTransfer.loaded() && ::frmPropTransfer->isVisible());
}

namespace {

// Writes a value into the active entry's row through the table window's
// grid, as the user edits a cell after the window opened.
void editActiveRowInTable(const QString& field, const QVariant& value)
{
    QAbstractItemModel* model = Tbl->DBGrid1->model();
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == field)
            column = c;
    ASSERT_GE(column, 0) << field.toStdString();
    for (int row = 0; row < model->rowCount(); ++row)
        if (Tbl->Data1->bookmarkAt(row) == Map->Lesezeichen) {
            ASSERT_TRUE(model->setData(model->index(row, column), value));
            QCoreApplication::processEvents();
            return;
        }
    FAIL() << "the active row is not in the grid";
}

}  // namespace

// The window reads the source row when "Übertragen" is pressed: a change
// made in the table after the window opened is what the others take, and
// the source row itself is neither written back nor counted.
TEST(PropTransfer, TheSourceIsTheRowAsTheTableHoldsItAtThePress)
{
    const struct {
        const char* field;
        QVariant value;
        const char* columns;  // what the others must hold afterwards
        const char* expected;
    } cases[] = {
        {"VG", 12, "\"VG\"", "12"},
        {"HG", 3, "\"HG\"", "3"},
        {"Größe", 20, "\"Größe\"", "20"},
        {"Schrift", QStringLiteral("Courier New-B"), "\"Schrift\"", "Courier New-B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        forms::Map& map = openMap({header(), styled(QStringLiteral("Text1"), QStringLiteral("Acker"), false),
                                   styled(QStringLiteral("Text2"), QStringLiteral("Acker"), true),
                                   styled(QStringLiteral("Text3"), QStringLiteral("Acker"), false),
                                   styled(QStringLiteral("Text4"), QStringLiteral("Wiese"), false)});
        activate(map, QStringLiteral("Acker"));
        // The second "Acker" is the source.
        selectEntry(map, QStringLiteral("Text2"));
        forms::frmPropTransfer& w = *::frmPropTransfer;
        w.show();
        w.SetPropObjekt();
        ASSERT_TRUE(w.OKButton->isEnabled());
        editActiveRowInTable(QString::fromUtf8(c.field), c.value);
        const QStringList before = rowsInFile(entryDbPath());
        w.OKButton->click();
        const QStringList after = rowsInFile(entryDbPath());
        // The source row as the table holds it.
        EXPECT_EQ(after[2], before[2]);
        EXPECT_EQ(after[4], before[4]);  // "Wiese"
        const QStringList values = rowsInFile(entryDbPath(), c.columns);
        EXPECT_EQ(values[1], QString::fromUtf8(c.expected));
        EXPECT_EQ(values[2], QString::fromUtf8(c.expected));
        EXPECT_EQ(values[3], QString::fromUtf8(c.expected));
        EXPECT_EQ(w.lblInfo->text(), QStringLiteral(" 2 Karteneinträge wurden verändert."));
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
        ::frmPropTransfer.unload();
    }
}

// The source row is never counted nor written, even where its own values
// differ from nothing else: alone with its text, it changes nothing.
TEST(PropTransfer, TheSourceRowIsNeverCounted)
{
    forms::Map& map = openMap({header(), styled(QStringLiteral("Text1"), QStringLiteral("Acker"), true, 100)});
    activate(map, QStringLiteral("Acker"));
    const QStringList before = rowsInFile(entryDbPath());
    for (const TransferMode mode : {TransferMode::Equals, TransferMode::Marked, TransferMode::Similar}) {
        entries::TransferSource other{QStringLiteral("Arial"), 8, 1, 2, 3, 0, Map->Lesezeichen};
        EXPECT_EQ(entries::transferProperties(mode, QStringLiteral("Acker"), other, {}), 0);
        EXPECT_EQ(rowsInFile(entryDbPath()), before);
    }
}
