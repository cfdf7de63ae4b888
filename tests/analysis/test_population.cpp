// The population statistics: the population parameters of the areas in the
// sheet "Flächen", the diversity indices (checked against the independent
// table tests/fixtures/statistics/diversity.tsv), the options window, the
// assignment of text entries to the map's colours in the sheet "Zuordnung"
// with its window, and the commands of "&Berechnen".
#include "analysis/ColourAssignment.h"
#include "analysis/NeighbourWindow.h"
#include "analysis/PopParameters.h"
#include "analysis/PopulationWindows.h"
#include "document/CurrentRow.h"
#include "document/MapOpening.h"
#include "exchange/ResultWorkbook.h"
#include "entries/Palette.h"
#include "mainwindow/EntryExchangeMenu.h"
#include "mainwindow/MeasureCommands.h"
#include "mainwindow/frmMDI.h"
#include "mapview/RedrawFixture.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MousePointer.h"
#include "support/Shots.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

using namespace redrawfixture;

namespace {

// An area row. Its coordinates are all 0 because the outline comes from the point table named by
// the ID. 4 is a visible area, 104 a marked one and -4 a hidden one.
Row poly(const QString& id, const QString& eintrag, int typ = 4)
{
    return {id, eintrag, QStringLiteral("Arial-B"), 1, 0, 15, 0, 0, 0, 0, 0, typ};
}

// 0.5 m per map pixel.
Row scaleRow()
{
    // The bar runs from x 10 to x 110, so 100 pixels stand for 50 metres.
    return {QStringLiteral("Maßstab"), QStringLiteral("Meter"), QStringLiteral("50"), 50, 0, 0, 0, 10, 10, 110, 10, 11};
}

// A text entry with colours and a frame code.
Row coloured(const QString& id, const QString& eintrag, int x, int y, int typ, int vg, int hg, int ra)
{
    return {id, eintrag, QStringLiteral("Arial"), 10, vg, hg, ra, x, y, 0, 0, typ};
}

// Opens the result workbook, looks the sheet up and lets the workbook go again. Null means that no
// sheet has the name; several tests use that to show that a run left nothing behind.
sheet::Worksheet* sheetNamed(const QString& name)
{
    exchange::Open_EXCEL();
    sheet::Worksheet* ws = exchange::objWorkbook->find(name);
    exchange::Release_Workbook();
    return ws;
}

// A cell that was never written gives an invalid QVariant, whose toInt() is 0. A check against 0
// therefore also holds for an empty cell; isValid() tells the two apart.
QVariant value(sheet::Worksheet* ws, int row, int column)
{
    const sheet::Cell* c = ws->find(row, column);
    return c ? c->value : QVariant();
}

// The first row whose column A holds this text; 0 when none.
int rowOf(sheet::Worksheet* ws, const QString& text)
{
    // Rows count from 1, which leaves 0 free for "not found". The text must match in full, so
    // "Flaeche1" does not find "Flaeche10".
    for (int r = 1; r <= ws->lastRow(); ++r)
        if (ws->text(r, 1) == text)
            return r;
    return 0;
}

class Population : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc::dDruckfaktor = 1;
        doc::nMapWidth = 800;
        doc::dMapWidthMM = float(800 * 25.4 / 96);
    }
    // The map with its scale row read: 0.5 m per map pixel.
    static forms::Map& openScaled(const QVector<Row>& rows)
    {
        // MASS and MASSEINHT are set by hand once the map is open, so the sizes in the tests rest
        // on exactly 0.5. The unit keeps its leading blank, which shows up again in labels such as
        // " m^2".
        forms::Map& map = openMap(rows);
        map.MASS = 0.5;
        map.MASSEINHT = QStringLiteral(" m");
        return map;
    }
};

}  // namespace

// --- Population parameters ------------------------------------------------------

// The dominances and their total are stored as computed, not through single
// precision: the total of all listed species is 100 exactly.
TEST_F(Population, DominancesAndTheirTotalAreStoredExactly)
{
    // texts are the entries as they stand in the table, sums the individuals per species from the
    // largest down. A leading number counts that many, so "12 Erlen" and "3 Erlen" make 15 of one
    // species.
    struct Case {
        const char* name;
        std::vector<const char*> texts;
        std::vector<int> sums;  // as listed
    };
    const std::vector<Case> cases = {
        {"three of one", {"Buche", "Eiche", "Erle"}, {1, 1, 1}},
        {"15, 5, 1", {"12 Erlen", "3 Erlen", "Buche", "5 Eiche"}, {15, 5, 1}},
        {"seven species", {"Ahorn", "2 Birke", "3 Buche", "4 Eiche", "5 Erle", "6 Esche", "7 Linde"},
         {7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The message host outlives a pass of the loop; without the reset an earlier case's
        // messages would fail the check for none.
        testenv::host().reset();
        nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {20, 0}, {20, 10}, {0, 10}});
        QVector<Row> rows{header(), scaleRow(), poly(QStringLiteral("Flaeche1"), QStringLiteral("Wiese"))};
        int n = 0;
        for (const char* t : c.texts)
            rows << text(QStringLiteral("Text%1>Flaeche1").arg(++n), QString::fromUtf8(t), 5, 5);
        forms::Map& map = openScaled(rows);
        selectEntry(map, QStringLiteral("Flaeche1"));
        analysis::Calc_PopParameter();
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();
        sheet::Worksheet* ws = sheetNamed(QStringLiteral("Flächen"));
        ASSERT_TRUE(ws);
        // Column A marks the first species row with "Art:". The further species follow directly
        // below, which is why the totals row is expected at first + number of species.
        const int first = rowOf(ws, QStringLiteral("Art:"));
        ASSERT_GT(first, 0);
        int total = 0;
        for (int s : c.sums)
            total += s;
        // For 15, 5 and 1 the total is 21, so the shares are 71.43, 23.81 and 4.76 percent.
        for (std::size_t k = 0; k < c.sums.size(); ++k)
            EXPECT_NEAR(value(ws, first + int(k), 4).toDouble(), 100.0 * c.sums[k] / total, 1e-9) << k;
        const int totals = rowOf(ws, QStringLiteral("Insgesamt:"));
        ASSERT_EQ(totals, first + int(c.sums.size()));
        EXPECT_EQ(value(ws, totals, 3).toInt(), total);
        // The single shares may differ in the last digits, their total may not: this comparison
        // has no tolerance.
        EXPECT_EQ(value(ws, totals, 4).toDouble(), 100.0);
    }
}

TEST_F(Population, BlocksOfTwoAreasWithSpeciesAndTheExactAssignment)
{
    // Flaeche1 is a prefix of Flaeche10, so a search for assigned entries by the start of the name
    // would mix the two. The hidden Flaeche4 gets no point table; if it were measured, a message
    // would appear.
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {20, 0}, {20, 10}, {0, 10}})
               << pointTableSql(QStringLiteral("Flaeche10"), {{0, 0}, {40, 0}, {40, 10}, {0, 10}})
               << pointTableSql(QStringLiteral("Flaeche3"), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    forms::Map& map = openScaled({header(), scaleRow(), poly(QStringLiteral("Flaeche1"), QStringLiteral("Wiese")),
                               text(QStringLiteral("Text1>Flaeche1"), QStringLiteral("Buche"), 5, 5),
                               text(QStringLiteral("Text2>Flaeche1"), QStringLiteral("3 Buche"), 5, 5),
                               text(QStringLiteral("Text3>Flaeche1"), QStringLiteral("Eiche"), 5, 5),
                               poly(QStringLiteral("Flaeche10"), QStringLiteral("Moor")),
                               text(QStringLiteral("Text4>Flaeche10"), QStringLiteral("Erle"), 5, 5),
                               poly(QStringLiteral("Flaeche3"), QStringLiteral("markiert"), 104),
                               poly(QStringLiteral("Flaeche4"), QStringLiteral("ausgeblendet"), -4)});
    selectEntry(map, QStringLiteral("Flaeche1"));
    const QString chosen = map.Lesezeichen;
    analysis::Calc_PopParameter();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Flächen"));
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->text(1, 1), QStringLiteral("Flächenstatistik"));
    EXPECT_TRUE(ws->find(1, 1)->bold);
    // The file keeps widths in steps of a seventh of a character.
    EXPECT_NEAR(ws->columnWidth(1), 2 * sheet::Worksheet::kDefaultColumnWidth, 1.0 / 7);
    // Heading rows of the first block: H = 3.
    EXPECT_EQ(ws->text(2, 3), QStringLiteral("Karte:"));
    EXPECT_EQ(ws->text(2, 6), QStringLiteral("Natur:"));
    EXPECT_EQ(ws->text(3, 1), QStringLiteral("Flaeche1"));
    EXPECT_EQ(ws->text(3, 5), QStringLiteral("Umfang"));
    EXPECT_EQ(ws->text(4, 4), QStringLiteral(" m^2"));
    EXPECT_EQ(ws->text(4, 6), QStringLiteral(" m"));
    // 200 square pixels at 0.5 m: 50 m^2, perimeter 30 m.
    EXPECT_EQ(ws->text(5, 2), QStringLiteral("Wiese"));
    EXPECT_DOUBLE_EQ(value(ws, 5, 4).toDouble(), 50);
    EXPECT_DOUBLE_EQ(value(ws, 5, 6).toDouble(), 30);
    EXPECT_EQ(ws->find(5, 4)->numberFormat, QStringLiteral("### ### ### ##0.0"));
    EXPECT_EQ(ws->text(6, 1), QStringLiteral("zugeordnete Einträge:"));
    // This is the number of entries, not of individuals: "3 Buche" is one entry here, while the
    // species rows below count it as three.
    EXPECT_EQ(value(ws, 6, 2).toInt(), 3);
    // 3 entries on 50 m^2: 6 per 100 m^2; 16.7 m^2 per entry.
    EXPECT_EQ(ws->text(8, 1), QStringLiteral("Populationsdichte:"));
    EXPECT_EQ(ws->text(9, 1), QStringLiteral("Einträge pro 100 m^2  "));
    EXPECT_NEAR(value(ws, 9, 2).toDouble(), 6, 1e-5);
    EXPECT_EQ(ws->text(10, 1), QStringLiteral(" m^2   pro Eintrag"));
    EXPECT_NEAR(value(ws, 10, 2).toDouble(), 50.0 / 3, 1e-5);
    EXPECT_EQ(ws->text(12, 1), QStringLiteral("Populationsparameter:"));
    EXPECT_EQ(ws->text(13, 4), QStringLiteral("Prozent %"));
    // Buche 4 (80 %), Eiche 1 (20 %), totals 2, 5, 100.
    EXPECT_EQ(ws->text(14, 1), QStringLiteral("Art:"));
    EXPECT_EQ(ws->text(14, 2), QStringLiteral("Buche"));
    EXPECT_EQ(value(ws, 14, 3).toInt(), 4);
    EXPECT_NEAR(value(ws, 14, 4).toDouble(), 80, 1e-5);
    EXPECT_EQ(ws->text(15, 2), QStringLiteral("Eiche"));
    EXPECT_EQ(value(ws, 15, 3).toInt(), 1);
    EXPECT_NEAR(value(ws, 15, 4).toDouble(), 20, 1e-5);
    EXPECT_EQ(ws->text(16, 1), QStringLiteral("Insgesamt:"));
    // In the totals row column 2 is the number of species, column 3 the individuals and column 4
    // the percentage.
    EXPECT_EQ(value(ws, 16, 2).toInt(), 2);
    EXPECT_EQ(value(ws, 16, 3).toInt(), 5);
    EXPECT_NEAR(value(ws, 16, 4).toDouble(), 100, 1e-4);
    EXPECT_TRUE(ws->find(16, 1)->italic);
    // The fixed colour ranges.
    EXPECT_EQ(*ws->find(3, 1)->fontColour, 0x0000FFu);
    EXPECT_EQ(*ws->find(9, 1)->fontColour, 0x9B0000u);
    EXPECT_EQ(*ws->find(14, 2)->fontColour, 0x009600u);
    // The second area four rows below: "Erle" of Flaeche10 is its own, and
    // not one of Flaeche1's.
    EXPECT_EQ(ws->text(20, 1), QStringLiteral("Flaeche10"));
    EXPECT_EQ(ws->text(19, 3), QStringLiteral("Karte:"));
    // The second block starts 17 rows below the first, in 19 instead of 2, so its entry count
    // stands in 6 + 17 = 23 and its first species in 14 + 17 = 31.
    EXPECT_EQ(value(ws, 23, 2).toInt(), 1);
    EXPECT_EQ(ws->text(31, 2), QStringLiteral("Erle"));
    // A marked area is drawn as any other and has its block, four rows
    // below; a hidden one is passed over.
    EXPECT_EQ(rowOf(ws, QStringLiteral("Flaeche3")), 36);
    // No entry is assigned to this area. Its block ends with the count of 0, and the note follows
    // two rows below.
    EXPECT_EQ(value(ws, 39, 2).toInt(), 0);
    EXPECT_EQ(rowOf(ws, QStringLiteral("Flaeche4")), 0);
    // The digit note and the end.
    EXPECT_TRUE(ws->text(41, 1).startsWith(QStringLiteral("Ziffern am Anfang eines Eintrags")));
    EXPECT_EQ(rowOf(ws, QStringLiteral("Ende der Auswertung")), 43);
    // The recordset comes back to the chosen area; the workbook was written.
    EXPECT_EQ(map.Lesezeichen, chosen);
    // The form's own bookmark could agree while the recordset stands on another row, so both are
    // checked.
    EXPECT_EQ(doc::currentBookmark(doc::rsMapData), chosen);
    EXPECT_TRUE(QFile::exists(exchange::resultWorkbookFile()));
}

TEST_F(Population, OrderByTotalsAndADensityBelowOne)
{
    // 200 x 100 pixels at 0.5 m: 5000 m^2; 17 entries give 0.0034 per m^2.
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {200, 0}, {200, 100}, {0, 100}});
    // The species enter as Ahorn, Linde, Eiche with 3, 5 and 13 individuals and must come out in
    // the reverse order. Several rows share an ID, and the blanks around "Eiche" do not make it
    // another species.
    QVector<Row> rows{header(), scaleRow(), poly(QStringLiteral("Flaeche1"), QStringLiteral("Acker"))};
    for (int i = 0; i < 3; ++i)
        rows << text(QStringLiteral("A>Flaeche1"), QStringLiteral("Ahorn"), 5, 5);
    rows << text(QStringLiteral("L>Flaeche1"), QStringLiteral("5 Linde"), 5, 5);
    for (int i = 0; i < 13; ++i)
        rows << text(QStringLiteral("E>Flaeche1"), QStringLiteral(" Eiche "), 5, 5);
    forms::Map& map = openScaled(rows);
    selectEntry(map, QStringLiteral("Flaeche1"));
    analysis::Calc_PopParameter();
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Flächen"));
    ASSERT_TRUE(ws);
    // 3 + 1 + 13 entries; "5 Linde" is one entry with five individuals.
    EXPECT_EQ(value(ws, 6, 2).toInt(), 17);
    EXPECT_EQ(ws->text(9, 1), QStringLiteral("Einträge pro 1 000 m^2  "));
    // Per 100 m^2 the density would be 0.34, below one, so the reference area is ten times larger
    // than in the test before: 17 / 5000 * 1000 = 3.4.
    EXPECT_NEAR(value(ws, 9, 2).toDouble(), 3.4, 1e-6);
    EXPECT_EQ(ws->text(14, 2), QStringLiteral("Eiche"));
    EXPECT_EQ(ws->text(15, 2), QStringLiteral("Linde"));
    EXPECT_EQ(value(ws, 15, 3).toInt(), 5);
    EXPECT_EQ(ws->text(16, 2), QStringLiteral("Ahorn"));
    EXPECT_EQ(value(ws, 16, 3).toInt(), 3);
}

TEST_F(Population, TheSelectedInactiveAreaIsEvaluatedUnderItsName)
{
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    forms::Map& map = openScaled({header(), scaleRow(), poly(QStringLiteral("-Flaeche1"), QStringLiteral("Wiese"), -4),
                                  text(QStringLiteral("T>Flaeche1"), QStringLiteral("Buche"), 5, 5)});
    // A hidden area is passed over in the walk, as Flaeche4 was above, but the selected one is
    // evaluated even when inactive.
    selectEntry(map, QStringLiteral("-Flaeche1"));
    analysis::Calc_PopParameter();
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Flächen"));
    ASSERT_TRUE(ws);
    // The heading row shows the ID as stored. The size row shows it without the "-", which
    // Calc_Punkttabelle also takes off the name handed to it.
    EXPECT_EQ(ws->text(3, 1), QStringLiteral("-Flaeche1"));
    EXPECT_EQ(ws->text(5, 1), QStringLiteral("Flaeche1"));
    EXPECT_DOUBLE_EQ(value(ws, 5, 4).toDouble(), 50);
    EXPECT_EQ(value(ws, 6, 2).toInt(), 1);
    // One species in row 14, the totals in row 15 and the end in row 17: there is no row for the
    // note on leading digits, and no entry here starts with a digit.
    EXPECT_EQ(rowOf(ws, QStringLiteral("Ende der Auswertung")), 17);
}

TEST_F(Population, AnAreaMadeFromAFigureIsMeasuredAndOneWithoutPointsIsSaid)
{
    // The ID "Flaeche4-Figur1" belongs to the point table "Flaeche4", and the entry is assigned to
    // it by that short name. Flaeche5 has its table too while the map opens.
    nextMapSql << pointTableSql(QStringLiteral("Flaeche4"), {{0, 0}, {20, 0}, {20, 10}, {0, 10}})
               << pointTableSql(QStringLiteral("Flaeche5"), {{0, 0}, {20, 0}, {20, 10}});
    forms::Map& map = openScaled({header(), scaleRow(), poly(QStringLiteral("Flaeche4-Figur1"), QStringLiteral("Wiese")),
                                  text(QStringLiteral("T>Flaeche4"), QStringLiteral("Buche"), 5, 5),
                                  poly(QStringLiteral("Flaeche5"), QStringLiteral("Weg"))});
    // Flaeche5's point table is lost after the map was drawn.
    doc::dbMap.DeleteTableDef(QStringLiteral("Flaeche5"));
    selectEntry(map, QStringLiteral("Flaeche4-Figur1"));
    testenv::host().answerMessage(ui::vbOK);
    analysis::Calc_PopParameter();
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Flächen"));
    ASSERT_TRUE(ws);
    // 200 square pixels at 0.5 m: 50 m^2, perimeter 30 m.
    EXPECT_EQ(ws->text(5, 1), QStringLiteral("Flaeche4-Figur1"));
    EXPECT_DOUBLE_EQ(value(ws, 5, 4).toDouble(), 50);
    EXPECT_DOUBLE_EQ(value(ws, 5, 6).toDouble(), 30);
    EXPECT_EQ(value(ws, 6, 2).toInt(), 1);
    // The next area has no point table: said, and no size in its row.
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages().first().startsWith(QStringLiteral("Die Punkttabelle \"Flaeche5\"")));
    // The block of the second area is found by its heading, the first exact match; the size row
    // with the same ID comes two rows later.
    const int head = rowOf(ws, QStringLiteral("Flaeche5"));
    ASSERT_GT(head, 5);
    const int row = head + 2;  // below the units row
    EXPECT_EQ(ws->text(row, 1), QStringLiteral("Flaeche5"));
    EXPECT_EQ(ws->text(row, 3), QStringLiteral("Punkttabelle fehlt"));
    // isValid() rather than a comparison with 0, since a 0 in the sheet would read as a measured
    // size.
    EXPECT_FALSE(value(ws, row, 4).isValid());
}

TEST_F(Population, ATextAsTheSelectedRowOnlyBringsTheMessage)
{
    forms::Map& map = openScaled({header(), scaleRow(), text(QStringLiteral("Text1"), QStringLiteral("Buche"), 5, 5)});
    // A text row is no area: the report ends with its message and leaves no sheet, which the last
    // check confirms.
    selectEntry(map, QStringLiteral("Text1"));
    testenv::host().answerMessage(ui::vbOK);
    analysis::Calc_PopParameter();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fläche berechnen"));
    EXPECT_EQ(testenv::host().messages().first(),
              QStringLiteral("\nEs ist keine Fläche ausgewählt.\nMauszeiger auf eine Fläche \noder auf den linken Rand "
                             "der Tabelle\nin die Zeile der betreffenden Fläche setzen\nDatei kann nicht geöffnet "
                             "werden - kein Schreibzugriff\nAnschließend Menübefehl 'Berechnen Fläche' erneut "
                             "anwählen."));
    EXPECT_EQ(sheetNamed(QStringLiteral("Flächen")), nullptr);
}

TEST_F(Population, AnAreaOfSizeZeroAsksAndAMapWithoutScaleGetsTheHint)
{
    // Two points enclose nothing: the area is 0 and the entries per area cannot be computed. Error
    // 11 is the division by zero. OK passes over the failed step, and the report still runs to its
    // end.
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {10, 0}});
    forms::Map& map = openMap({header(), poly(QStringLiteral("Flaeche1"), QStringLiteral("Strich")),
                               text(QStringLiteral("T>Flaeche1"), QStringLiteral("Erle"), 5, 5)});
    selectEntry(map, QStringLiteral("Flaeche1"));
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    analysis::Calc_PopParameter();
    const auto boxes = testenv::host().shown(ui::TestUiHost::Kind::Message);
    ASSERT_GE(boxes.size(), 1);
    EXPECT_EQ(boxes.first().title, QStringLiteral("Fehler - Flächenstatistik"));
    EXPECT_TRUE(testenv::host().messages().first().startsWith(QStringLiteral(" 11\r")));
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Flächen"));
    ASSERT_TRUE(ws);
    const int end = rowOf(ws, QStringLiteral("Ende der Auswertung"));
    ASSERT_GT(end, 0);
    // The hint about the missing scale stands two rows above the end, so it is found from there
    // and not by its long text.
    const int hint = end - 2;
    EXPECT_TRUE(ws->text(hint, 1).startsWith(QStringLiteral(" \nHinweis: \nFür die Karte ist kein Maßstab")))
        << ws->text(hint, 1).toStdString();
    ASSERT_TRUE(ws->find(hint, 1)->fontColour.has_value());
    EXPECT_EQ(*ws->find(hint, 1)->fontColour, 0u);
}

TEST_F(Population, TheDiversityBlockFollowsWhenTheBoxIsTicked)
{
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    forms::Map& map = openScaled({header(), scaleRow(), poly(QStringLiteral("Flaeche1"), QStringLiteral("Wiese")),
                               text(QStringLiteral("T>Flaeche1"), QStringLiteral("10 Buche"), 5, 5),
                               text(QStringLiteral("T>Flaeche1"), QStringLiteral("5 Eiche"), 5, 5),
                               text(QStringLiteral("T>Flaeche1"), QStringLiteral("5 Erle"), 5, 5)});
    ::frmPopOptions->chkDiversitaet->setChecked(true);
    selectEntry(map, QStringLiteral("Flaeche1"));
    analysis::Calc_PopParameter();
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Flächen"));
    ASSERT_TRUE(ws);
    // Species rows 14 to 16, totals 17, the block from 19 on.
    EXPECT_EQ(ws->text(19, 1), QStringLiteral("Summe Individuen:"));
    EXPECT_EQ(value(ws, 19, 3).toInt(), 20);
    // The evenness stands nine rows below the sum, just as in the test of Calc_Diversitaet alone,
    // where the rows are 7 and 16.
    EXPECT_EQ(ws->text(28, 2), QStringLiteral("Eveness:"));
    EXPECT_NEAR(value(ws, 28, 3).toDouble(), 0.946395, 1e-6);
}

// --- Diversity indices ------------------------------------------------------------

namespace {

// A sheet with the counts in column 3 (names in column 2) from row 2 on.
sheet::Worksheet& speciesSheet(const QVector<QVariant>& counts)
{
    // Add_Worksheet leaves the new sheet in objWorksheet. Calc_Diversitaet is given only row
    // numbers, so this sheet has to be in place before each calculation.
    exchange::Add_Worksheet(QStringLiteral("Flächen"));
    sheet::Worksheet& ws = *exchange::objWorksheet;
    int r = 2;
    for (const QVariant& c : counts) {
        // The names carry the row number, so the first species is "Art2".
        ws.cell(r, 2).value = QStringLiteral("Art%1").arg(r);
        ws.cell(r, 3).value = c;
        ++r;
    }
    return ws;
}

}  // namespace

TEST_F(Population, DiversityOfTenFiveFive)
{
    openMap({header()});
    sheet::Worksheet& ws = speciesSheet({10, 5, 5});
    ws.cell(3, 2).value = 42;  // a number as the name is copied as a number
    // The 99 must not influence where the block starts. With n species the sum stands in last + 3,
    // the species lines start at last + 7 and the evenness is in last + 9 + n, here 4 + 9 + 3 =
    // 16; row comes back as that last row.
    std::int16_t row = 99;
    analysis::Calc_Diversitaet(row, 2, 4);
    EXPECT_EQ(row, 16);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(ws.text(7, 1), QStringLiteral("Summe Individuen:"));
    EXPECT_EQ(value(&ws, 7, 3).toInt(), 20);
    EXPECT_EQ(ws.text(9, 1), QStringLiteral("Diversität:"));
    EXPECT_EQ(ws.text(9, 3), QStringLiteral("Shannon-Wiener-Index"));
    EXPECT_EQ(ws.text(10, 3), QStringLiteral("pi*log pi"));
    EXPECT_EQ(ws.text(11, 1), QStringLiteral("Art2"));
    EXPECT_EQ(value(&ws, 12, 1).typeId(), QMetaType::Int);
    EXPECT_DOUBLE_EQ(value(&ws, 11, 2).toDouble(), 0.5);
    // The share of 5 in 20 is 0.25, and 0.25 * ln 0.25 = -0.346574: the logarithm is the natural
    // one.
    EXPECT_NEAR(value(&ws, 12, 3).toDouble(), -0.346574, 1e-6);
    EXPECT_EQ(ws.find(12, 3)->numberFormat, QStringLiteral("#0.000 000"));
    EXPECT_EQ(ws.text(14, 2), QStringLiteral("HS ="));
    // HS is the negative sum of the three lines. 0.5 * ln 0.5 is also -0.346574, so HS is 3 *
    // 0.346574 = 1.039721. Hmax is ln 3, and the evenness is their quotient, 0.946395.
    EXPECT_NEAR(value(&ws, 14, 3).toDouble(), 1.039721, 1e-6);
    EXPECT_EQ(ws.text(15, 2), QStringLiteral("Hmax ="));
    EXPECT_NEAR(value(&ws, 15, 3).toDouble(), 1.098612, 1e-6);
    EXPECT_EQ(ws.text(16, 1), QStringLiteral("Artenverteilung:"));
    EXPECT_EQ(ws.text(16, 2), QStringLiteral("Eveness:"));
    EXPECT_NEAR(value(&ws, 16, 3).toDouble(), 0.946395, 1e-6);
    EXPECT_EQ(ws.text(16, 4), QStringLiteral("HS/Hmax"));
    EXPECT_EQ(ws.find(8, 1), nullptr);
}

TEST_F(Population, DiversityEdges)
{
    openMap({header()});
    struct Case {
        std::int16_t first, last;
        bool writes;
    };
    // A first row of 0 and a last row before the first write no block, and row keeps its 5; that
    // is how the loop tells such a call from one that ran.
    for (const Case c : {Case{0, 4, false}, Case{2, 1, false}, Case{2, 3, true}}) {
        sheet::Worksheet& ws = speciesSheet({3, 3});
        std::int16_t row = 5;
        analysis::Calc_Diversitaet(row, c.first, c.last);
        EXPECT_EQ(row != 5, c.writes) << c.first << "," << c.last;
        if (c.writes) {
            // Two equal counts give HS = Hmax = ln 2, so the evenness is 1.
            EXPECT_NEAR(value(&ws, row, 3).toDouble(), 1.0, 1e-7);  // equal counts
        }
    }
    // One species: the evenness divides by 0; OK finishes the block.
    sheet::Worksheet& ws = speciesSheet({7, 0});
    // The range 2 to 2 takes in only the 7. Hmax is then ln 1 = 0, and HS / Hmax fails with error
    // 11. The label in column 4 shows that the rest of the row was still written after OK.
    testenv::host().answerMessage(ui::vbOK);
    std::int16_t row = 0;
    analysis::Calc_Diversitaet(row, 2, 2);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler"));
    EXPECT_TRUE(testenv::host().messages().first().startsWith(QStringLiteral(" 11\r")));
    EXPECT_EQ(row, 12);
    EXPECT_EQ(ws.text(12, 4), QStringLiteral("HS/Hmax"));
    // A count of 0: the logarithm fails (5); Cancel ends at once.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbCancel);
    speciesSheet({7, 0});
    row = 0;
    // Now the range reaches the 0. The species lines begin in row 3 + 7 = 10, so the count of 0
    // fails in row 11; row stays there, and row 12, where HS would go, is empty.
    analysis::Calc_Diversitaet(row, 2, 3);
    EXPECT_TRUE(testenv::host().messages().first().startsWith(QStringLiteral(" 5\r")));
    EXPECT_EQ(row, 11);
    EXPECT_EQ(exchange::objWorksheet->find(12, 2), nullptr);
}

TEST_F(Population, DiversityOfTheIndependentTable)
{
    openMap({header()});
    QFile f(QStringLiteral(VK_FIXTURES_DIR "/statistics/diversity.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    int checked = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The columns are name, counts separated by commas, HS, Hmax and evenness. The counts go
        // to rows 2 to 1 + n, and the results are read from the block's last three rows, the last
        // of which row names on return.
        const QStringList p = line.split(QLatin1Char('\t'));
        ASSERT_EQ(p.size(), 5) << line.toStdString();
        QVector<QVariant> counts;
        for (const QString& c : p[1].split(QLatin1Char(',')))
            counts << c.toInt();
        sheet::Worksheet& ws = speciesSheet(counts);
        std::int16_t row = 0;
        analysis::Calc_Diversitaet(row, 2, std::int16_t(1 + counts.size()));
        EXPECT_NEAR(value(&ws, row - 2, 3).toDouble(), p[2].toDouble(), 1e-6) << p[0].toStdString();
        EXPECT_NEAR(value(&ws, row - 1, 3).toDouble(), p[3].toDouble(), 1e-6) << p[0].toStdString();
        EXPECT_NEAR(value(&ws, row, 3).toDouble(), p[4].toDouble(), 1e-6) << p[0].toStdString();
        ++checked;
    }
    // A table that was cut short must not pass for lack of rows.
    EXPECT_GE(checked, 20);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// --- Options window ----------------------------------------------------------------

TEST_F(Population, OptionsAskAboutFiguresAndAlwaysClose)
{
    // Three entries belong to figures. ">Flaeche1" has nothing before the ">" and does not count
    // as assigned, so the message speaks of none for an area and of three for figures.
    openMap({header(), text(QStringLiteral("T1>Figur1"), QStringLiteral("Buche"), 5, 5),
             text(QStringLiteral("T2>Figur1"), QStringLiteral("Buche"), 5, 5),
             text(QStringLiteral("T3>Figur2"), QStringLiteral("Eiche"), 5, 5),
             text(QStringLiteral(">Flaeche1"), QStringLiteral("kein"), 5, 5)});
    mainwindow::mnuPopParm_Click();
    ASSERT_TRUE(::frmPopOptions.loaded());
    EXPECT_TRUE(::frmPopOptions->optFlch->isChecked());
    EXPECT_FALSE(::frmPopOptions->chkDiversitaet->isChecked());
    // The answer is queued before the click, since the question comes up inside it.
    testenv::host().answerMessage(ui::vbNo);
    ::frmPopOptions->cmdOK_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler -  Populationsparameter berechnen"));
    EXPECT_EQ(testenv::host().messages().first(),
              QStringLiteral("Es wurden keine Karteneinträge gefunden, \ndie einer Fläche zugeordnet sind.\n\n 3  "
                             "Karteneinträge sind jedoch einer oder mehreren Figuren (Kreis, Quadrat, Ellipse oder "
                             "Rechteck) zugeordnet.\n\n Soll für diese Einträge eine Berechnung der "
                             "Populationsparameter durchgeführt werden?"));
    // The window is unloaded once events have run, so loaded() is read after processEvents. The
    // second part below reads the option button before that, while the window still exists.
    QApplication::processEvents();
    EXPECT_FALSE(::frmPopOptions.loaded());
    // Yes selects the figure option; without an area the third question follows.
    testenv::host().reset();
    mainwindow::mnuPopParm_Click();
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbNo);
    ::frmPopOptions->cmdOK_Click();
    ASSERT_EQ(testenv::host().messages().size(), 2);
    EXPECT_TRUE(::frmPopOptions->optFig->isChecked());
    EXPECT_TRUE(testenv::host().messages().at(1).startsWith(QStringLiteral("VELKOR hat keine Fläche (Polygon)")));
    QApplication::processEvents();
    EXPECT_FALSE(::frmPopOptions.loaded());
}

TEST_F(Population, OptionsWithoutAssignmentsOrAreasAskTwice)
{
    openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Buche"), 5, 5)});
    mainwindow::mnuPopParm_Click();
    // "Text1" has no ">" and so belongs to neither an area nor a figure. Yes goes on, the search
    // then finds no area, and No ends it without a sheet.
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbNo);
    ::frmPopOptions->cmdOK_Click();
    ASSERT_EQ(testenv::host().messages().size(), 2);
    EXPECT_TRUE(testenv::host().messages().at(0).endsWith(
        QStringLiteral("Soll trotzdem eine Berechnung der Populationsparameter durchgeführt werden?")));
    EXPECT_TRUE(testenv::host().messages().at(1).startsWith(QStringLiteral("VELKOR hat keine Fläche")));
    EXPECT_EQ(sheetNamed(QStringLiteral("Flächen")), nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(::frmPopOptions.loaded());
}

TEST_F(Population, OptionsRunTheReportFromTheFirstAreaAndCycleTabs)
{
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    forms::Map& map = openScaled({header(), scaleRow(), text(QStringLiteral("Text1"), QStringLiteral("frei"), 5, 5),
                               poly(QStringLiteral("Flaeche1"), QStringLiteral("Wiese")),
                               text(QStringLiteral("T>Flaeche1"), QStringLiteral("Buche"), 5, 5)});
    // A text is selected, yet the report must start at the first area. Calc_PopParameter called
    // directly on a text only shows its message, so the window has to move to an area first.
    selectEntry(map, QStringLiteral("Text1"));
    mainwindow::mnuPopParm_Click();
    forms::frmPopOptions& w = *::frmPopOptions;
    EXPECT_EQ(w.tbsOptions->currentIndex(), 0);
    // 9 is the Tab key and 2 the Ctrl mask. The second press comes back round to the first tab;
    // Tab without Ctrl leaves the tab as it is.
    w.Form_KeyDown(9, 2);
    EXPECT_EQ(w.tbsOptions->currentIndex(), 1);
    w.Form_KeyDown(9, 2);
    EXPECT_EQ(w.tbsOptions->currentIndex(), 0);
    w.Form_KeyDown(9, 0);
    EXPECT_EQ(w.tbsOptions->currentIndex(), 0);
    w.cmdOK_Click();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Flächen"));
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->text(3, 1), QStringLiteral("Flaeche1"));
    EXPECT_FALSE(map.Text2->isEnabled());
    QApplication::processEvents();
    EXPECT_FALSE(::frmPopOptions.loaded());
}

// The report's save point is the other reports': a workbook held open by
// another program is asked about (Retry writes it in place, Cancel leaves
// its bytes and names the workbook that got the report); the next run,
// with the workbook closed elsewhere, writes it in place.
TEST_F(Population, AWorkbookHeldOpenElsewhereIsAskedAboutThroughTheMenu)
{
    struct Case {
        int answer;
        bool inPlace;
    };
    for (const Case& c : {Case{ui::vbRetry, true}, Case{ui::vbCancel, false}}) {
        SCOPED_TRACE(c.answer);
        testenv::host().reset();
        nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {20, 0}, {20, 10}, {0, 10}});
        forms::Map& map = openScaled({header(), scaleRow(), poly(QStringLiteral("Flaeche1"), QStringLiteral("Wiese")),
                                      text(QStringLiteral("T>Flaeche1"), QStringLiteral("Buche"), 5, 5)});
        selectEntry(map, QStringLiteral("Flaeche1"));
        const QString folder = QFileInfo(entryDbPath()).path();
        const QString book = folder + QStringLiteral("/Karte.xlsx");
        const QString second = folder + QStringLiteral("/Karte-2.xlsx");
        // Karte-2.xlsx is removed first, so that what is loaded from it later was written by this
        // pass.
        QFile::remove(second);
        sheet::Workbook user(book);
        user.add(QStringLiteral("Daten")).cell(1, 1).value = QStringLiteral("meins");
        user.Save();
        QFile file(book);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        // A file of this name beside the workbook stands for another program holding it open.
        // open() creates it empty; the temporary QFile closes it at once, but the file stays on
        // disk.
        const QString lock = folder + QStringLiteral("/.~lock.Karte.xlsx#");
        QFile(lock).open(QIODevice::WriteOnly);
        // The callback runs with the answer: for Retry the lock is gone by the time the write is
        // tried again. For Cancel the lock stays, and a second answer is queued for the box that
        // names the other workbook.
        testenv::host().answerMessage(c.answer, [&] {
            if (c.inPlace)
                QFile::remove(lock);
        });
        if (!c.inPlace)
            testenv::host().answerMessage(ui::vbOK);

        ::frmMDI->mnuPopParm->trigger();
        ::frmPopOptions->cmdOK->click();
        QApplication::processEvents();
        const QStringList messages = testenv::host().messages();
        ASSERT_EQ(messages.size(), c.inPlace ? 1 : 2) << messages.join('|').toStdString();
        EXPECT_TRUE(messages[0].contains(book));
        // After Retry the last message is the question itself, after Cancel it is the information
        // box, hence the two styles.
        EXPECT_EQ(testenv::host().lastMessage()->style, c.inPlace ? ui::vbRetryCancel | ui::vbExclamation
                                                                  : ui::vbInformation);
        const QString written = c.inPlace ? book : second;
        if (!c.inPlace) {
            EXPECT_TRUE(messages[1].contains(second)) << messages[1].toStdString();
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before);
            file.close();
        }
        sheet::Workbook back(written);
        ASSERT_EQ(back.load(written).state, sheet::Workbook::Loaded::Whole);
        ASSERT_TRUE(back.find(QStringLiteral("Flächen")));
        EXPECT_EQ(back.find(QStringLiteral("Flächen"))->text(3, 1), QStringLiteral("Flaeche1"));
        // Written in place, the user's sheet "Daten" stays beside the report; the second workbook
        // holds the report without it.
        EXPECT_EQ(back.find(QStringLiteral("Daten")) != nullptr, c.inPlace);
        const auto documents = testenv::host().shown(ui::TestUiHost::Kind::Document);
        ASSERT_EQ(documents.size(), 1);
        EXPECT_EQ(documents[0].text, written);

        // The next run, the workbook closed elsewhere: written in place, no question.
        QApplication::processEvents();
        // The first window must be gone here, so that the next trigger starts with a new one.
        ASSERT_FALSE(::frmPopOptions.loaded());
        QFile::remove(lock);
        testenv::host().reset();
        selectEntry(map, QStringLiteral("Flaeche1"));
        ::frmMDI->mnuPopParm->trigger();
        ::frmPopOptions->cmdOK->click();
        QApplication::processEvents();
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();
        const auto shownAgain = testenv::host().shown(ui::TestUiHost::Kind::Document);
        ASSERT_EQ(shownAgain.size(), 1);
        // The report goes back to the first workbook, also when Cancel had sent it to the second
        // before.
        EXPECT_EQ(shownAgain[0].text, book);
        sheet::Workbook again(book);
        ASSERT_EQ(again.load(book).state, sheet::Workbook::Loaded::Whole);
        EXPECT_TRUE(again.find(QStringLiteral("Flächen")));
        EXPECT_TRUE(again.find(QStringLiteral("Daten")));
    }
}

// --- Assignment to the map's colours ------------------------------------------------

namespace {

// White on the left half, green (0, 128, 0) on the right.
QImage twoColourMap()
{
    // The border at x 400 lets an entry's x choose its background: 399 is white, 400 is green, and
    // 800 is already outside.
    QImage picture(800, 600, QImage::Format_RGB888);
    picture.fill(qRgb(255, 255, 255));
    for (int y = 0; y < 600; ++y)
        for (int x = 400; x < 800; ++x)
            picture.setPixel(x, y, qRgb(0, 128, 0));
    return picture;
}

// Presses the dialog's button, which loads the dialog if it is not there yet. What the click does
// follows the caption: "Berechnen" starts a run, "Schließen" closes. The call returns when the run
// has ended.
void runAssignment()
{
    ::frmZuord->cmdOK_Click();
}

}  // namespace

TEST_F(Population, IsZahlSplitsALeadingNumber)
{
    struct Case {
        const char* text;
        int count;
        const char* rest;
    };
    // A number counts only at the very start: a leading blank or letter gives 1 and leaves the
    // text whole. The blank behind a number is dropped with it, and a written 0 stays 0.
    const Case cases[] = {{"13P.mont.", 13, "P.mont."}, {"42", 42, ""},         {"0 Buche", 0, "Buche"},
                          {"12/3 x", 12, "/3 x"},       {"Buche 3", 1, "Buche 3"}, {" 3 Buche", 1, " 3 Buche"}};
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(analysis::Is_Zahl(text), c.count) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.rest)) << c.text;
    }
    // An empty text raises error 5, and 32768, one past the largest 16-bit number, raises the
    // overflow 6; neither comes back as a count.
    QString empty;
    EXPECT_EQ(testenv::errorOf([&] { analysis::Is_Zahl(empty); }), 5);
    QString big = QStringLiteral("32768 Ameisen");
    EXPECT_EQ(testenv::errorOf([&] { analysis::Is_Zahl(big); }), 6);
}

TEST_F(Population, AssignmentListsSumsAndOrdersColoursLightToDark)
{
    // Text1 and Text4 stand on green, Text2 and Text3 on white, and Text5 at x 900 is outside the
    // 800 pixels. Text6 has the marked type 100, and the "-" makes Text7 inactive.
    forms::Map& map = openMap({header(), coloured(QStringLiteral("Text1"), QStringLiteral("13P.mont."), 500, 10, 0, 1, 14, 11203),
                               coloured(QStringLiteral("Text2"), QStringLiteral("P.mont."), 10, 10, 1, 0, 15, -11203),
                               coloured(QStringLiteral("Text3"), QStringLiteral("zwei"), 20, 10, 0, 0, 15, 0),
                               coloured(QStringLiteral("Text4"), QStringLiteral("Äsche"), 600, 10, 0, 0, 15, 0),
                               coloured(QStringLiteral("Text5"), QStringLiteral("Buche"), 900, 10, 0, 0, 15, 0),
                               coloured(QStringLiteral("Text6"), QStringLiteral("Eiche"), 30, 10, 100, 0, 15, 0),
                               coloured(QStringLiteral("-Text7"), QStringLiteral("Erle"), 30, 10, 0, 0, 15, 0)},
                              twoColourMap());
    // The colours expected below are entries of the standard palette, so it is set before the run.
    entries::setStandardPalette();
    selectEntry(map, QStringLiteral("Text1"));
    ::frmZuord.get();
    runAssignment();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Zuordnung"));
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->text(1, 1), QStringLiteral("Zuordnung der Texteinträge zur Hintergrundfarbe der Karte."));
    EXPECT_EQ(ws->text(7, 3), QStringLiteral("  Anzahl"));
    // Section 1: rows 8 to 12 in table order.
    EXPECT_EQ(ws->text(8, 1), QStringLiteral("13P.mont."));
    EXPECT_EQ(*ws->find(8, 1)->fontColour, 0x000080u);  // palette 1
    EXPECT_EQ(*ws->find(8, 1)->fill, 0xFFFF00u);        // palette 14
    EXPECT_EQ(*ws->find(8, 1)->border, 0x008080u);      // RA 11203: index 3
    EXPECT_EQ(*ws->find(8, 2)->fill, 0x008000u);
    // The leading number goes into column 3 and the rest of the text into column 4; column 1 keeps
    // the entry as it was written.
    EXPECT_EQ(value(ws, 8, 3).toInt(), 13);
    EXPECT_EQ(ws->text(8, 4), QStringLiteral("P.mont."));
    EXPECT_EQ(*ws->find(9, 1)->border, 0x000000u);  // RA -11203: index 0
    EXPECT_EQ(ws->text(9, 2), QStringLiteral("weiss"));
    EXPECT_EQ(ws->text(12, 2), QStringLiteral("außerhalb"));
    // Section 2: the marked entry, not counted.
    EXPECT_EQ(ws->text(14, 1), QStringLiteral(" markierte Texteinträge:"));
    EXPECT_EQ(ws->text(15, 1), QStringLiteral("Eiche"));
    // "no" marks an entry that is listed but left out of the summary: neither "Eiche" nor "Erle"
    // appears among the texts there.
    EXPECT_EQ(ws->text(15, 3), QStringLiteral("no"));
    EXPECT_EQ(ws->text(17, 1), QStringLiteral(" nicht aktivierbare Texteinträge:"));
    EXPECT_EQ(ws->text(18, 4), QStringLiteral("no"));
    EXPECT_EQ(ws->text(20, 1), QStringLiteral(" ausgeblendete (=unsichtbare) Texteinträge:"));
    EXPECT_EQ(ws->text(21, 1), QStringLiteral("nicht vorhanden."));
    // Summary: white first, then green; the texts in character-code order,
    // "Äsche" and "zwei" included.
    const int s = rowOf(ws, QStringLiteral("Zusammenstellung:"));
    EXPECT_EQ(s, 25);
    EXPECT_EQ(ws->text(s + 2, 3), QStringLiteral("weiss"));
    EXPECT_EQ(*ws->find(s + 2, 4)->fill, 0x008000u);
    EXPECT_EQ(ws->find(s + 2, 5), nullptr);  // no third class (no -1)
    // By character code capitals come before small letters, and "Ä" (0xC4) after "z" (0x7A); an
    // alphabetical order would begin with "Äsche".
    const QStringList texts{QStringLiteral("Buche"), QStringLiteral("P.mont."), QStringLiteral("zwei"),
                            QStringLiteral("Äsche")};
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(ws->text(s + 3 + i, 1), texts[i]) << i;
    // Buche stands outside: its text total only.
    EXPECT_EQ(value(ws, s + 3, 2).toInt(), 1);
    EXPECT_EQ(value(ws, s + 3, 3).toInt(), 0);
    EXPECT_EQ(value(ws, s + 3, 4).toInt(), 0);
    // P.mont.: 13 on green, 1 on white.
    EXPECT_EQ(value(ws, s + 4, 2).toInt(), 14);
    EXPECT_EQ(value(ws, s + 4, 3).toInt(), 1);
    EXPECT_EQ(value(ws, s + 4, 4).toInt(), 13);
    EXPECT_EQ(value(ws, s + 6, 4).toInt(), 1);
    EXPECT_EQ(ws->text(s + 8, 1), QStringLiteral("Summe:"));
    // 1 + 14 + 1 + 1 = 17 individuals in all, 2 of them on white and 14 on green. The one missing
    // from the colours is Buche, which lies outside the map.
    EXPECT_EQ(value(ws, s + 8, 2).toInt(), 17);
    EXPECT_EQ(value(ws, s + 8, 3).toInt(), 2);
    EXPECT_EQ(value(ws, s + 8, 4).toInt(), 14);
    EXPECT_EQ(ws->text(s + 10, 1), QStringLiteral("Optionen:"));
    EXPECT_EQ(ws->text(s + 12, 2), QStringLiteral("ja"));
    EXPECT_EQ(ws->text(s + 13, 2), QStringLiteral("nein"));
    EXPECT_EQ(ws->text(s + 17, 2), QStringLiteral("13P.mont."));
    EXPECT_TRUE(ws->text(s + 19, 1).startsWith(QStringLiteral("Hinweis: Die mit 'no'")));
    EXPECT_EQ(ws->text(s + 21, 1), QStringLiteral("Ende der Auswertung"));
    // The dialog after the run.
    forms::frmZuord& w = *::frmZuord;
    EXPECT_EQ(w.cmdOK->text(), QStringLiteral("Schließen"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Einträge -> Excel"));
    EXPECT_TRUE(w.Label1->text().endsWith(QStringLiteral("Fertig !")));
    // The dialog is shown and saved only when pictures are asked for; the other checks do not
    // depend on it.
    if (shots::wanted()) {
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(shots::save(w, "colour-assignment"));
    }
    EXPECT_EQ(ui::mousePointer(&map), ui::vbDefault);
    EXPECT_EQ(ui::screenMousePointer(), ui::vbDefault);
    // The sheet is in the workbook file.
    EXPECT_TRUE(QFile::exists(exchange::resultWorkbookFile()));
    // Without chkZahl, "13P.mont." is a text of its own.
    w.chkZahl->setChecked(false);
    // After the run the caption is "Schließen", and a click would close the dialog. Putting
    // "Berechnen" back makes the click start a second run in the same window, with the box now
    // clear.
    w.cmdOK->setText(QStringLiteral("Berechnen"));
    runAssignment();
    ws = sheetNamed(QStringLiteral("Zuordnung"));
    EXPECT_EQ(ws->text(8, 4), QStringLiteral("13P.mont."));
    EXPECT_EQ(value(ws, 8, 3).toInt(), 1);
}

TEST_F(Population, AssignmentOfOneEntry)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Buche"), 10, 10)}, twoColourMap());
    selectEntry(map, QStringLiteral("Text1"));
    runAssignment();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Zuordnung"));
    EXPECT_EQ(ws->text(8, 1), QStringLiteral("Buche"));
    EXPECT_TRUE(rowOf(ws, QStringLiteral("Summe:")) > 0);
}

TEST_F(Population, AssignmentOfAnEmptyTable)
{
    openMap({header()}, twoColourMap());
    runAssignment();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Zuordnung"));
    // Each of the four sections says that it has nothing, three rows apart. With no texts in the
    // summary the sum row stands four rows below its heading, in 25.
    for (int r : {8, 11, 14, 17})
        EXPECT_EQ(ws->text(r, 1), QStringLiteral("nicht vorhanden.")) << r;
    EXPECT_EQ(ws->text(21, 1), QStringLiteral("Zusammenstellung:"));
    EXPECT_EQ(ws->text(25, 1), QStringLiteral("Summe:"));
    EXPECT_EQ(value(ws, 25, 2).toInt(), 0);
    // rowOf gives 0 when the text is absent: without an entry marked "no" the hint about them is
    // not written.
    EXPECT_EQ(rowOf(ws, QStringLiteral("Hinweis: Die mit 'no' gekennzeichneten Einträge sind in der Zusammenfassung "
                                       "nicht enthalten.")),
              0);
    EXPECT_EQ(ws->text(ws->lastRow(), 1), QStringLiteral("Ende der Auswertung"));
}

TEST_F(Population, ClosingTheDialogStopsTheRun)
{
    QVector<Row> rows{header()};
    for (int i = 0; i < 20; ++i)
        rows << text(QStringLiteral("Text%1").arg(i), QStringLiteral("Buche"), 10 + i, 10);
    forms::Map& map = openMap(rows, twoColourMap());
    selectEntry(map, QStringLiteral("Text1"));
    forms::frmZuord& w = *::frmZuord;
    w.show();
    QString during;
    int pointer = -1;
    // The click below blocks until the run is over, so the cancel has to come from inside: a timer
    // of 0 ms fires as soon as the run lets events through. Caption and pointer are noted first,
    // because cancelling changes both.
    QTimer::singleShot(0, [&] {
        during = w.cmdOK->text();
        pointer = ui::screenMousePointer();
        w.cmdCancel_Click();
    });
    runAssignment();
    EXPECT_EQ(during, QStringLiteral("Stop"));
    EXPECT_EQ(pointer, ui::vbHourglass);
    // Cancelling during a run hides the dialog but leaves it loaded, so w is still valid here; it
    // is unloaded once events have run.
    ASSERT_TRUE(::frmZuord.loaded());
    EXPECT_EQ(w.cmdOK->text(), QStringLiteral("Ok"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ui::mousePointer(&map), ui::vbDefault);
    EXPECT_EQ(ui::screenMousePointer(), ui::vbDefault);
    // A stopped run is no result: the workbook file does not get its rows.
    EXPECT_EQ(sheetNamed(QStringLiteral("Zuordnung")), nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(::frmZuord.loaded());
    EXPECT_FALSE(analysis::zuordnungRunning());
}

TEST_F(Population, DialogButtonsAndBoxes)
{
    openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Buche"), 10, 10),
             text(QStringLiteral("Text2"), QStringLiteral("Eiche"), 20, 10)});
    forms::frmZuord& w = *::frmZuord;
    EXPECT_TRUE(w.chkSichtbar->isChecked());
    EXPECT_TRUE(w.chkZahl->isChecked());
    EXPECT_FALSE(w.chkMarkiert->isChecked());
    EXPECT_FALSE(w.optAll->isChecked());
    EXPECT_EQ(w.cmdOK->text(), QStringLiteral("Berechnen"));
    EXPECT_EQ(w.Fortschr, QString(106, QLatin1Char('I')));
    // optAll ticks the four boxes in one click. The link works one way: unticking one box clears
    // optAll, but ticking that box again does not set it, even though all four are ticked then.
    w.optAll->click();
    for (QCheckBox* c : {w.chkSichtbar, w.chkMarkiert, w.chkAktivierbar, w.chkUnsichtbar})
        EXPECT_TRUE(c->isChecked());
    w.chkMarkiert->click();
    EXPECT_FALSE(w.optAll->isChecked());
    w.chkMarkiert->click();
    EXPECT_FALSE(w.optAll->isChecked());
    // "Stop" during a run turns into "Schließen"; the run goes on.
    w.show();
    QString after;
    // Again a click from inside the run, as the outer click does not return before the end. It
    // meets the caption "Stop" and only changes it; the row "Summe:" proves that the run went on
    // to its summary.
    QTimer::singleShot(0, [&] {
        w.cmdOK_Click();
        after = w.cmdOK->text();
    });
    w.cmdOK_Click();
    EXPECT_EQ(after, QStringLiteral("Schließen"));
    EXPECT_TRUE(rowOf(sheetNamed(QStringLiteral("Zuordnung")), QStringLiteral("Summe:")) > 0);
    EXPECT_EQ(w.cmdOK->text(), QStringLiteral("Schließen"));
    EXPECT_FALSE(analysis::zuordnungRunning());
    w.cmdOK_Click();
    QApplication::processEvents();
    EXPECT_FALSE(::frmZuord.loaded());
}

namespace {

// count counted entries, sorted backwards, on the two-colour map.
sheet::Worksheet* assignmentOf(int count)
{
    // Text0 gets the highest number and the last row the lowest, so the table is exactly opposite
    // to the sorted summary. Four digits with leading zeros make the order of the texts that of
    // the numbers. Each entry has a pixel of its own.
    QVector<Row> rows{header()};
    for (int i = 0; i < count; ++i)
        rows << text(QStringLiteral("Text%1").arg(i), QStringLiteral("Art%1").arg(count - i, 4, 10, QLatin1Char('0')),
                     i % 800, i / 800);
    openMap(rows, twoColourMap());
    runAssignment();
    return sheetNamed(QStringLiteral("Zuordnung"));
}

}  // namespace

TEST_F(Population, FourHundredNinetyNineCountedEntriesFinish)
{
    // With 499 different texts the run must reach its last line without a box, and Art0001, last
    // in the table, must be first in the summary.
    sheet::Worksheet* ws = assignmentOf(499);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(ws->text(ws->lastRow(), 1), QStringLiteral("Ende der Auswertung"));
    const int s = rowOf(ws, QStringLiteral("Zusammenstellung:"));
    EXPECT_EQ(ws->text(s + 3, 1), QStringLiteral("Art0001"));
}

// 1,500 counted entries, far past what the old pass-wise sort managed (one
// pass per entry, stopped after 500 with a box that came back on "OK"): 300
// texts, five each, backwards in the table, on white and green.
TEST_F(Population, FifteenHundredEntriesAreSortedAndSummedWithoutABox)
{
    QVector<Row> rows{header()};
    constexpr int kTexts = 300;
    for (int i = 0; i < 5 * kTexts; ++i) {
        // The 1500 rows are five rounds of the 300 texts, each from 300 down to 1: i = 0 is text
        // 300, i = 299 is text 1, and i = 300 is text 300 again.
        const int art = kTexts - i % kTexts;
        // Text k stands (k mod 3) times of five on green (x 400 on).
        const int x = (i / kTexts) < art % 3 ? 400 + i % 400 : i % 400;
        rows << text(QStringLiteral("Text%1").arg(i), QStringLiteral("%1Art%2").arg(i % 2 + 1).arg(art, 4, 10, QLatin1Char('0')),
                     x, 1 + i / 400);
    }
    openMap(rows, twoColourMap());
    // A box would be answered "Abbrechen": the old sort then ended at once.
    testenv::host().answerMessage(ui::vbCancel);
    runAssignment();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Zuordnung"));
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->text(ws->lastRow(), 1), QStringLiteral("Ende der Auswertung"));
    EXPECT_EQ(::frmZuord->windowTitle(), QStringLiteral("Einträge -> Excel"));
    const int s = rowOf(ws, QStringLiteral("Zusammenstellung:"));
    ASSERT_GT(s, 0);
    // White before green.
    EXPECT_EQ(ws->text(s + 2, 3), QStringLiteral("weiss"));
    EXPECT_EQ(*ws->find(s + 2, 4)->fill, 0x008000u);
    // Every text once, in order, with its leading counts summed (1 and 2
    // alternate: 7 or 8 of each text's five) and its entries on green.
    long long total = 0, white = 0, green = 0;
    for (int k = 1; k <= kTexts; ++k) {
        const int r = s + 2 + k;
        ASSERT_EQ(ws->text(r, 1), QStringLiteral("Art%1").arg(k, 4, 10, QLatin1Char('0'))) << k;
        // The expected sums are worked out from the same formulas as the rows. Text 1 stands at i
        // = 299, 599, 899, 1199 and 1499, all odd, so each counts 2 and the sum is 10. 1 % 3 = 1
        // puts only the first round on green, giving 2 there and 8 on white.
        long long sum = 0, onGreen = 0;
        for (int i = 0; i < 5 * kTexts; ++i)
            if (kTexts - i % kTexts == k) {
                sum += i % 2 + 1;
                onGreen += (i / kTexts) < k % 3 ? i % 2 + 1 : 0;
            }
        EXPECT_EQ(value(ws, r, 2).toLongLong(), sum) << k;
        EXPECT_EQ(value(ws, r, 4).toLongLong(), onGreen) << k;
        EXPECT_EQ(value(ws, r, 3).toLongLong(), sum - onGreen) << k;
        total += sum;
        white += sum - onGreen;
        green += onGreen;
    }
    // The texts fill rows s + 3 to s + 302, and after a gap of one row the sum stands in s + 304;
    // the same rule gave s + 8 for four texts.
    const int sum = s + 4 + kTexts;
    EXPECT_EQ(ws->text(sum, 1), QStringLiteral("Summe:"));
    EXPECT_EQ(value(ws, sum, 2).toLongLong(), total);
    EXPECT_EQ(value(ws, sum, 3).toLongLong(), white);
    EXPECT_EQ(value(ws, sum, 4).toLongLong(), green);
}

// A run cancelled in its error box or stopped leaves no sheet in the result
// workbook: neither the next look nor the next "exportieren nach EXCEL"
// finds a "Zuordnung" ending "Fehler: Auswertung abgebrochen!". "OK" in the
// box goes on: the run finishes with one box.
TEST_F(Population, ACancelledRunLeavesNothingInTheWorkbook)
{
    // An empty text fails the split of its leading number.
    const QVector<Row> rows{header(), text(QStringLiteral("Text1"), QStringLiteral("Buche"), 10, 10),
                            text(QStringLiteral("Text2"), QString(), 20, 10),
                            text(QStringLiteral("Text3"), QStringLiteral("Eiche"), 30, 10)};
    // Text2 is the second of three, so the error comes while the run is under way and not at its
    // start or end.
    openMap(rows, twoColourMap());
    testenv::host().answerMessage(ui::vbCancel);
    runAssignment();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler - Abundanz berechnen"));
    EXPECT_EQ(::frmZuord->Label1->text(), QStringLiteral("Fehler"));
    EXPECT_EQ(sheetNamed(QStringLiteral("Zuordnung")), nullptr);
    // The export writes into the same result workbook, so a sheet left over from the cancelled run
    // would show up in it beside or in front of MapData.
    mainwindow::mnuExportxls_Click();
    exchange::Open_EXCEL();
    ASSERT_TRUE(exchange::objWorkbook);
    EXPECT_TRUE(exchange::objWorkbook->find(QStringLiteral("MapData")));
    EXPECT_EQ(exchange::objWorkbook->find(QStringLiteral("Zuordnung")), nullptr);
    EXPECT_EQ(exchange::objWorkbook->at(0).name(), QStringLiteral("MapData"));
    exchange::Release_Workbook();

    // "OK": the failed step is passed over once and the run ends.
    testenv::host().answerMessage(ui::vbOK);
    ::frmZuord->cmdOK->setText(QStringLiteral("Berechnen"));
    runAssignment();
    // The host was not reset between the runs: one box from each makes two.
    EXPECT_EQ(testenv::host().messages().size(), 2);
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Zuordnung"));
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->text(ws->lastRow(), 1), QStringLiteral("Ende der Auswertung"));
}

TEST_F(Population, OptionsAllEntriesRunTheAssignment)
{
    openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Buche"), 10, 10)}, twoColourMap());
    mainwindow::mnuPopParm_Click();
    ::frmPopOptions->optAll->setChecked(true);
    ::frmPopOptions->cmdOK_Click();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_TRUE(sheetNamed(QStringLiteral("Zuordnung")));
    ASSERT_TRUE(::frmZuord.loaded());
    // Started from the options window, the dialog ends with "Ok" and not with "Schließen" as after
    // its own button; a click on it then closes the dialog.
    EXPECT_EQ(::frmZuord->cmdOK->text(), QStringLiteral("Ok"));
    QApplication::processEvents();
    EXPECT_FALSE(::frmPopOptions.loaded());
    ::frmZuord->cmdOK_Click();
    EXPECT_FALSE(::frmZuord.loaded());
}

// --- Menu ---------------------------------------------------------------------------

TEST_F(Population, MenuInfoAndWindowsOpenOnce)
{
    openMap({header()});
    ::frmMDI->mnuStat->setEnabled(true);
    testenv::host().answerMessage(ui::vbOK);
    mainwindow::mnuStatInfo_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Ökologisch statistische Parameter"));
    EXPECT_EQ(testenv::host().messages().first(),
              QStringLiteral("Die Berechnungen ökologischer Kenngrößen für Tier- und Planzenpopulationen werden in der "
                             "folgenden Version 2.7 von VELKOR programmiert."));
    // allWidgets also finds hidden windows, so a second copy that was never shown would be
    // counted.
    auto count = [](const char* name) {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += w->objectName() == QLatin1String(name);
        return n;
    };
    // Each command runs twice; the second time must bring back the window that is open and not
    // make another.
    for (int i = 0; i < 2; ++i) {
        ::frmMDI->mnuNachbar->trigger();
        ::frmMDI->mnuZuordBackgdColor->trigger();
        ::frmMDI->mnuPopParm->trigger();
    }
    EXPECT_EQ(count("frmNachbar"), 1);
    EXPECT_EQ(count("frmZuord"), 1);
    EXPECT_EQ(count("frmPopOptions"), 1);
    EXPECT_TRUE(::frmZuord->isVisible());
}

// The assignment run leaves the main window as it found it, maximised or
// normal, finished or stopped by its dialog.
TEST_F(Population, TheAssignmentLeavesTheMainWindowsPlace)
{
    forms::frmMDI* mdi = ::frmMDI.get();
    const QRect normal(40, 60, 1100, 700);
    for (int state : {int(ui::vbMaximized), int(ui::vbNormal)}) {
        SCOPED_TRACE(state);
        openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Buche"), 10, 10)}, twoColourMap());
        // The window is put back to normal before its geometry is set, so that the rectangle
        // counts as the normal one and is kept when the window is maximised afterwards. Events
        // have to run before geometry() is read, as the window system may apply the state later.
        ui::setWindowState(mdi, ui::vbNormal);
        mdi->setGeometry(normal);
        ui::setWindowState(mdi, state);
        QApplication::processEvents();
        const QRect before = mdi->geometry();
        mainwindow::mnuPopParm_Click();
        ::frmPopOptions->optAll->setChecked(true);
        ::frmPopOptions->cmdOK_Click();
        QApplication::processEvents();
        ASSERT_TRUE(::frmZuord.loaded());
        ::frmZuord->cmdOK_Click();
        QApplication::processEvents();
        EXPECT_FALSE(::frmZuord.loaded());
        EXPECT_EQ(ui::WindowState(mdi), state);
        EXPECT_EQ(mdi->geometry(), before);
        // Checked in both states: a maximised window must also keep the rectangle it would go back
        // to.
        EXPECT_EQ(mdi->normalGeometry(), normal);
    }
}
