// The reports on lines and areas: the line lengths in a text window and in
// the sheet "Linien", the area statistics and the entry register; the one
// rule of assigned entries and the species table (checked against the
// independent table tests/fixtures/statistics/species.tsv).
#include "analysis/AssignedEntries.h"
#include "analysis/LineAreaReports.h"
#include "analysis/Measuring.h"
#include "analysis/Overview.h"
#include "analysis/PopParameters.h"
#include "entries/LineAreaWindows.h"
#include "entries/PropertyWindows.h"
#include "mainwindow/ToolbarActions.h"
#include "platform/ui/Toolbar.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "exchange/ResultWorkbook.h"
#include "mainwindow/frmMDI.h"
#include "document/MapOpening.h"
#include "mapview/RedrawFixture.h"
#include "platform/runtime/StringTable.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/FormGeometry.h"
#include "support/ShotMainWindow.h"
#include "support/Shots.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QMdiArea>
#include <QTextStream>
#include <QRegularExpression>
#include <QHash>
#include <gtest/gtest.h>

#include <functional>

using namespace redrawfixture;

namespace {

// A line or area row: ID, text, colours, Typ.
Row poly(const QString& id, const QString& eintrag, int typ = 4, int vg = 0, int hg = 15, int ra = 0)
{
    // The four coordinates stay 0 because the geometry of a line or area comes from its point
    // table, which a test queues in nextMapSql under the ID's name. The defaults vg 0, hg 15 and
    // ra 0 matter only to the tests that compare sheet colours; there vg shows up as the font
    // colour and hg as the fill.
    return {id, eintrag, QStringLiteral("Arial-B"), 1, vg, hg, ra, 0, 0, 0, 0, typ};
}

// The scale row: Typ 11.
Row scaleRow()
{
    // The bar runs from (10,10) to (110,10), so 100 pixels stand for 50 m, which is 0.5 m per
    // pixel. That has to agree with the MASS that open() sets, or the map's scale entry and the
    // reports would contradict each other.
    return {QStringLiteral("Maßstab"), QStringLiteral("Meter"), QStringLiteral("50"), 50, 0, 0, 0, 10, 10, 110, 10, 11};
}

// Each test queues the SQL of its point tables in nextMapSql, opens a map through open() or
// openMap(), selects an entry and runs a report. The result is then read from the current text
// window or from a sheet of the result workbook. Messages are answered by the test host, so an
// answer has to be queued before the report that asks for it.
class Reports : public ::testing::Test {
protected:
    // These document values are global and would otherwise carry over from a test that ran
    // earlier. 800 pixels at 96 dpi are 800 * 25.4 / 96 = 211.67 mm, so the map is printed at its
    // natural size with a print factor of 1.
    void SetUp() override
    {
        doc::dDruckfaktor = 1;
        doc::nMapWidth = 800;
        doc::dMapWidthMM = float(800 * 25.4 / 96);
    }
    // The map with a scale of 0.5 m per map pixel.
    forms::Map& open(const QVector<Row>& rows)
    {
        // The scale is written after the opening, so the reports reckon with exactly 0.5 whatever
        // the opening set. An area takes the factor twice: 200 square pixels * 0.25 = 50 m². The
        // unit carries its leading blank because the reports print it as it stands, for example "
        // m" in the heading of the line sheet.
        forms::Map& map = openMap(rows);
        map.MASS = 0.5;
        map.MASSEINHT = QStringLiteral(" m");
        return map;
    }
    // Gives null while no text window is open. It looks up the current window afresh at every
    // call, so after a second report it returns the box of the newer one.
    static QTextEdit* reportBox()
    {
        forms::frmNotePad* w = exchange::currentNotePad();
        return w ? w->Text1->richText() : nullptr;
    }
    // Without a window the placeholder makes a text comparison fail with a readable value instead
    // of a crash.
    static QString reportText()
    {
        QTextEdit* box = reportBox();
        return box ? box->toPlainText() : QStringLiteral("<no window>");
    }
    // The colour of the first character of the first occurrence of a text.
    static QColor colourAt(const QString& text)
    {
        // Call this only after a report has opened its window. The search takes the first hit, so
        // the text passed has to be one that does not occur earlier in the report with another
        // colour.
        QTextEdit* box = reportBox();
        QTextCursor found = box->document()->find(text);
        // An invalid colour equals none of the expected ones, so a text that is not in the report
        // fails the comparison.
        if (found.isNull())
            return QColor();
        QTextCursor c(box->document());
        // charFormat() of a cursor without a selection describes the character before the
        // position. One step past the start of the hit therefore yields the format of its first
        // character; the start itself would yield that of the character in front.
        c.setPosition(found.selectionStart() + 1);
        return c.charFormat().foreground().color();
    }
    // Opens the result workbook, looks the sheet up and releases the workbook again, as a report
    // does around its own work. The result is null if there is no sheet of that name, so callers
    // assert on it before reading cells.
    static sheet::Worksheet* sheetNamed(const QString& name)
    {
        exchange::Open_EXCEL();
        sheet::Worksheet* ws = exchange::objWorkbook->find(name);
        exchange::Release_Workbook();
        return ws;
    }
};

}  // namespace

// --- The assignment rule and the species table ---------------------------------

TEST(AssignedEntries, NamesAndAssignments)
{
    // An entry belongs to a target if the part after its first '>' equals the target's name as a
    // whole, so Flaeche1 and Flaeche10 do not match in either direction. Only the target is
    // normalised: a leading '-', outer blanks and a suffix from '-' on are dropped. The entry is
    // taken literally, so "Text>Flaeche1 " with its trailing blank fails, "Text>>Flaeche1" names
    // ">Flaeche1", and ">Flaeche1" fails because nothing stands before the '>'.
    struct Case {
        const char* entry;
        const char* target;
        bool assigned;
    };
    const Case cases[] = {
        {"Text>Flaeche1", "Flaeche1", true},        {"Text>Flaeche10", "Flaeche1", false},
        {"Text>Flaeche1", "Flaeche10", false},      {"Text>Flaeche1", "-Flaeche1", true},
        {"Text>Flaeche1", " Flaeche1 ", true},      {"Text>Linie2", "Linie2 - P011L20B8", true},
        {"Bild>Figur3", "Figur3", true},            {">Flaeche1", "Flaeche1", false},
        {"Text>>Flaeche1", "Flaeche1", false},      {"Text", "Flaeche1", false},
        {"Text>Flaeche1 ", "Flaeche1", false},      {"Flaeche1", "Flaeche1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(analysis::isAssignedTo(QString::fromUtf8(c.entry), QString::fromUtf8(c.target)), c.assigned)
            << c.entry << " / " << c.target;
    // The bare name is what remains after the leading '-' and everything from the next '-' on are
    // cut: "-Linie7-P1" becomes "Linie7". A plain name passes through unchanged.
    EXPECT_EQ(analysis::assignmentName(QStringLiteral("-Linie7-P1")), QStringLiteral("Linie7"));
    EXPECT_EQ(analysis::assignmentName(QStringLiteral("Flaeche1")), QStringLiteral("Flaeche1"));
}

// Every data row of the fixture is one case with seven tab-separated columns. Column 1 is used as
// the label of a failure, column 2 holds the entry texts separated by '|', column 3 the expected
// total, column 4 the expected groups, column 5 the divisor for the density and column 6 the
// expected power of ten. Empty lines and lines starting with '#' are skipped.
TEST(AssignedEntries, SpeciesOfTheIndependentTable)
{
    QFile f(QStringLiteral(VK_FIXTURES_DIR "/statistics/species.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    int checked = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList p = line.split(QLatin1Char('\t'));
        // split() keeps empty fields, so a row with an empty column still has seven parts. A row
        // with a tab too few or too many stops the test here, before an index below could go past
        // the end.
        ASSERT_EQ(p.size(), 7) << line.toStdString();
        QVector<analysis::SpeciesCount> counts;
        for (const QString& text : p[2].split(QLatin1Char('|')))
            counts.push_back(analysis::speciesCount(text.trimmed()));
        // The start value is one no count can produce, so a total that speciesTable does not set
        // is noticed.
        int total = -1;
        const QVector<analysis::SpeciesGroup> groups = analysis::speciesTable(counts, total);
        EXPECT_EQ(total, p[3].toInt()) << p[1].toStdString();
        // The groups are written as name=sum=percent and joined with ';', so the comparison covers
        // their order as well as their numbers. The percentage refers to the counted individuals,
        // not to the number of entries: 15 of 21 gives 71.43.
        QStringList got;
        for (const analysis::SpeciesGroup& g : groups)
            got << QStringLiteral("%1=%2=%3").arg(g.name).arg(g.sum).arg(100.0 * g.sum / total, 0, 'f', 2);
        EXPECT_EQ(got.join(QLatin1Char(';')), p[4]) << p[1].toStdString();
        EXPECT_EQ(analysis::powerOfTenFactor(counts.size() / p[5].toDouble()), p[6].toInt()) << p[1].toStdString();
        ++checked;
    }
    // Without a lower limit, a fixture file that is empty or holds nothing but comments would pass
    // without a single comparison.
    EXPECT_GE(checked, 20);
}

// Counts keep to the range of a signed 16-bit integer, whose maximum is 32767. 40000 already fails
// when a single text is read. 30000 and 3000 fit on their own, but their sum 33000 does not, so
// there the error comes from adding up the group.
TEST(AssignedEntries, CountsBeyondSixteenBitsAreOverflows)
{
    EXPECT_THROW(analysis::speciesCount(QStringLiteral("40000 Erlen")), vb::VbError);
    int total = 0;
    QVector<analysis::SpeciesCount> counts{{30000, QStringLiteral("A"), true}, {3000, QStringLiteral("A"), true}};
    EXPECT_THROW(analysis::speciesTable(counts, total), vb::VbError);
    // A text without a leading number counts as one individual, and the empty text follows the
    // same rule: count 1 with an empty name rather than an error.
    const analysis::SpeciesCount empty = analysis::speciesCount(QString());
    EXPECT_EQ(empty.count, 1);
    EXPECT_TRUE(empty.name.isEmpty());
}

// --- Line lengths in a text window -------------------------------------------------

TEST_F(Reports, LineReportTextIsTheGoldenText)
{
    // Linie1 runs 30 right and 40 down: 50 pixels, 25 m, and measured clockwise from straight up
    // 180 - 36.87 = 143.13 degrees. Linie2 goes up 10 (0 degrees) and then right 10 (90 degrees).
    // Its total of 20 pixels adds the segments, while its angle of 45 degrees is that of the chord
    // from the first to the last point.
    nextMapSql << pointTableSql(QStringLiteral("Linie1"), {{0, 0}, {30, 40}})
               << pointTableSql(QStringLiteral("Linie2"), {{10, 10}, {10, 0}, {20, 0}});
    forms::Map& map = open({header(), scaleRow(), poly(QStringLiteral("Linie1"), QStringLiteral("Linie1")),
                            poly(QStringLiteral("Linie2 - P011L20B8"), QStringLiteral("Bach")),
                            text(QStringLiteral("Text>Linie2"), QStringLiteral("Erle"), 5, 5)});
    // The selected entry is the one the report puts under "Aktuell:" and colours red. It is
    // selected by its full ID, although its points are in the table Linie2 and the report prints
    // only the first 15 characters, "Linie2 - P011L2".
    selectEntry(map, QStringLiteral("Linie2 - P011L20B8"));
    // The report walks through the shared recordset doc::rsMapData, so the position is noted here
    // and compared with both the recordset and the map afterwards.
    const QString before = map.Lesezeichen;
    analysis::Calc_Linien_Txt();
    // Linie1 has an entry text equal to its ID and is therefore named once, while the text "Bach"
    // follows its ID right-aligned in ten characters. The grand total is 50 + 20 = 70 pixels or 35
    // m and has no angle. The text entry "Erle" is assigned to Linie2 but plays no part in the
    // lengths.
    const QString golden = QStringLiteral(
        "Berechnete Längen aller Linien\n"
        " \n"
        " Linie:   Linie1\t\n"
        "------------------------------------------------------------\n"
        "Maßeinheit:            Pixel       m      Winkel\t\n"
        "------------------------------------------------------------\n"
        "Teilstrecke: 1           50     25,00    143,13\t\n"
        "------------------------------------------------------------\n"
        "Gesamtlänge:             50     25,00    143,13\t\n"
        "============================================================\n"
        " \n"
        "Aktuell:\n"
        "\n"
        " Linie2 - P011L2      Bach\t\n"
        "------------------------------------------------------------\n"
        "Maßeinheit:            Pixel       m      Winkel\t\n"
        "------------------------------------------------------------\n"
        "Teilstrecke: 1           10      5,00      0,00\n"
        "Teilstrecke: 2           10      5,00     90,00\t\n"
        "------------------------------------------------------------\n"
        "Gesamtlänge:             20     10,00     45,00\t\n"
        "============================================================\n"
        " \n"
        "Insgesamt  :             70     35,00\t\n"
        "\n"
        "\n"
        "Legende:\n"
        "Pixel = Anzahl der Bildpunkte (Raster der Kartengrundlage)\n"
        " m = Meter\n"
        "Winkel =  Winkelgrad °  zur vertikalen Blattkante\n"
        "\t\n"
        "\n"
        "\n"
        "Diese Ergebnisse können Sie wie einen Text \n"
        "bearbeiten, abspeichern,\n"
        "und insgesamt oder teilweise ausdrucken. \n"
        "Alle im Menü 'Daten' aufgeführten Befehle sind verfügbar. ");
    EXPECT_EQ(reportText(), golden);
    // The colours separate the parts: red for the current line and the legend's heading, black for
    // the other lines, and blue for the title and the closing note.
    EXPECT_EQ(colourAt(QStringLiteral("Aktuell:")), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(QStringLiteral("Linie2 - P011L2")), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(QStringLiteral("Linie:   Linie1")), QColor(0, 0, 0));
    EXPECT_EQ(colourAt(QStringLiteral("Berechnete")), QColor(0, 0, 255));
    EXPECT_EQ(colourAt(QStringLiteral("Legende:")), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(QStringLiteral("Diese Ergebnisse")), QColor(0, 0, 255));
    forms::frmNotePad* window = exchange::currentNotePad();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(QFileInfo(window->FileName).fileName(), QStringLiteral("Linien.stk"));
    // Positions come back.
    EXPECT_EQ(doc::rsMapData.Bookmark(), before);
    EXPECT_EQ(map.Lesezeichen, before);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// The missing line is reported by a message, yet the window still opens with title, legend and
// hint. Only the file keeps its old content, so a run without a result does not destroy an earlier
// report.
TEST_F(Reports, NoLineGivesTheMessageAndKeepsAnExistingFile)
{
    // openMap() is used directly, because open() would set the scale of 0.5 m. With no scale row
    // the unit is " mm", and the legend has to name millimetres.
    forms::Map& map = openMap({header(), text(QStringLiteral("Text"), QStringLiteral("Erle"), 5, 5)});
    map.MASSEINHT = QStringLiteral(" mm");
    const QString path = QFileInfo(entryDbPath()).path() + QStringLiteral("/Linien.stk");
    {
        // The inner block closes the file before the report runs, so its bytes are on disk and no
        // handle is left open. Opening without the Text flag keeps the "\r\n" as written, which
        // the byte comparison at the end relies on.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alter Bericht\r\n");
    }
    // The answer has to wait in the host before the call, since the report shows its message while
    // it runs.
    testenv::host().answerMessage(ui::vbOK);
    analysis::Calc_Linien_Txt();
    const ui::TestUiHost::Shown* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title, QStringLiteral("Linien berechnen"));
    EXPECT_EQ(shown->text, QStringLiteral("Es wurde keine Linie in der Tabelle der Karteneinträge gefunden.\nDie "
                                          "Linienlänge kann deshalb nicht berechnet werden."));
    const QString shownText = reportText();
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("Berechnete Längen aller Linien\n \n\nLegende:\n")))
        << shownText.toStdString();
    // No scale: printed millimetres and the hint.
    EXPECT_TRUE(shownText.contains(QStringLiteral(" mm = Millimeter\n")));
    EXPECT_TRUE(shownText.contains(QStringLiteral("Hinweis:\nFür die Karte ist kein Maßstab angegeben. \n")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("alter Bericht\r\n"));
}

// --- Line lengths in the sheet "Linien" ------------------------------------------

TEST_F(Reports, LineSheetRowsAndColours)
{
    // The lengths are 50, 10 + 10 and 5 pixels, which makes the grand total of 75 in row 12.
    // Linie2 goes up to negative coordinates and then right, so its chord again stands at 45
    // degrees to the vertical.
    nextMapSql << pointTableSql(QStringLiteral("Linie1"), {{0, 0}, {30, 40}})
               << pointTableSql(QStringLiteral("Linie2"), {{0, 0}, {0, -10}, {10, -10}})
               << pointTableSql(QStringLiteral("Linie3"), {{0, 0}, {5, 0}});
    // The three rows differ in their last argument to cover three ways of choosing the border: -5
    // and 10203 both lead to the fill colour, 3 leads to the standard colour with that index. The
    // first row also has a font colour other than 0.
    forms::Map& map = open({header(), scaleRow(), poly(QStringLiteral("Linie1"), QStringLiteral("Weg"), 4, 1, 14, -5),
                            poly(QStringLiteral("Linie2"), QStringLiteral("Bach"), 4, 0, 12, 10203),
                            poly(QStringLiteral("Linie3"), QStringLiteral("Zaun"), 4, 0, 15, 3)});
    selectEntry(map, QStringLiteral("Linie3"));
    const QString before = map.Lesezeichen;
    analysis::Calc_Linien_XL();
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Linien"));
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->text(1, 1), QStringLiteral("Berechnete Längen aller Linien"));
    EXPECT_EQ(ws->text(3, 2), QStringLiteral("Teilstrecken"));
    EXPECT_EQ(ws->text(3, 4), QStringLiteral(" m"));
    EXPECT_EQ(ws->text(3, 5), QStringLiteral("Winkel° zur Vertikalen"));
    // Line 1: title and segment 1 in row 4.
    EXPECT_EQ(ws->text(4, 1), QStringLiteral("Weg"));
    EXPECT_EQ(ws->text(4, 2), QStringLiteral("1"));
    EXPECT_EQ(ws->text(4, 3), QStringLiteral("50"));
    EXPECT_EQ(ws->text(4, 4), QStringLiteral("25"));
    // The angle is stored unrounded, so it is compared within a tolerance instead of as text. The
    // exact value is 180 - atan(30/40) = 143.1301 degrees.
    EXPECT_NEAR(ws->find(4, 5)->value.toDouble(), 143.1301, 1e-4);
    // The number format is a property of the cell, so text() still gives the plain "50" that is
    // compared above.
    EXPECT_EQ(ws->find(4, 3)->numberFormat, QStringLiteral("### ### ##0"));
    const sheet::Cell* title = ws->find(4, 1);
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(title->alignment, sheet::Left);
    EXPECT_EQ(title->fontName, QStringLiteral("Arial-B"));
    EXPECT_EQ(*title->fontColour, 0x000080u);  // standard colour 1
    EXPECT_EQ(*title->fill, 0xFFFF00u);  // 14
    EXPECT_EQ(*title->border, 0xFFFF00u);  // RA -5: the HG colour
    // Line 2 after one empty row: two segments and "Summe:" with the chord.
    EXPECT_TRUE(ws->text(5, 1).isEmpty());
    EXPECT_EQ(ws->text(6, 1), QStringLiteral("Bach"));
    EXPECT_EQ(*ws->find(6, 1)->border, 0xFF0000u);  // RA 10203: the HG colour 12
    EXPECT_EQ(ws->text(7, 2), QStringLiteral("2"));
    EXPECT_EQ(ws->text(8, 1), QStringLiteral("Summe:"));
    EXPECT_TRUE(ws->find(8, 1)->italic);
    // The sum row leaves the segment column empty, because 20 is the sum over both segments and
    // not the length of one.
    EXPECT_EQ(ws->text(8, 2), QString());
    EXPECT_EQ(ws->text(8, 3), QStringLiteral("20"));
    EXPECT_NEAR(ws->find(8, 5)->value.toDouble(), 45.0, 1e-9);
    // Line 3: RA 3 gives standard colour 3.
    EXPECT_EQ(ws->text(10, 1), QStringLiteral("Zaun"));
    EXPECT_EQ(*ws->find(10, 1)->border, 0x008080u);
    EXPECT_EQ(ws->text(12, 1), QStringLiteral("Gesamtsumme aller Längen:"));
    EXPECT_EQ(ws->text(12, 3), QStringLiteral("75"));
    // find() gives null for a cell that was never written. The grand total has no angle, since
    // separate lines have no common direction.
    EXPECT_EQ(ws->find(12, 5), nullptr);
    EXPECT_EQ(ws->text(14, 1), QStringLiteral("Ende"));
    EXPECT_EQ(doc::rsMapData.Bookmark(), before);
    EXPECT_TRUE(QFileInfo::exists(exchange::resultWorkbookFile()));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// With one line of one segment the sheet is as short as it can be: line in row 4, grand total in
// row 6, "Ende" in row 8. The last row is checked because a second run that appended its rows, or
// left old ones below, would end further down.
TEST_F(Reports, LineSheetOfOneLineAndTheSecondRunReplacesIt)
{
    nextMapSql << pointTableSql(QStringLiteral("Linie1"), {{0, 0}, {30, 40}});
    open({header(), scaleRow(), poly(QStringLiteral("Linie1"), QStringLiteral("Weg"))});
    analysis::Calc_Linien_XL();
    analysis::Calc_Linien_XL();
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Linien"));
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->text(4, 1), QStringLiteral("Weg"));
    EXPECT_TRUE(ws->text(5, 1).isEmpty());
    EXPECT_EQ(ws->text(6, 1), QStringLiteral("Gesamtsumme aller Längen:"));
    EXPECT_EQ(ws->text(6, 3), QStringLiteral("50"));
    EXPECT_EQ(ws->text(8, 1), QStringLiteral("Ende"));
    EXPECT_EQ(ws->lastRow(), 8);
}

// A Karte.xlsx that is already there when the report starts belongs to somebody else, even if it
// is no readable workbook. The report moves on to Karte-2.xlsx and says so. This differs from two
// runs in a row, where the sheet is written anew in the same workbook.
TEST_F(Reports, WorkbookOfAnEarlierRunIsNotReplaced)
{
    nextMapSql << pointTableSql(QStringLiteral("Linie1"), {{0, 0}, {30, 40}});
    open({header(), scaleRow(), poly(QStringLiteral("Linie1"), QStringLiteral("Weg"))});
    const QString earlier = QFileInfo(entryDbPath()).path() + QStringLiteral("/Karte.xlsx");
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier workbook");
    }
    testenv::host().answerMessage(ui::vbOK);
    analysis::Calc_Linien_XL();
    QFile f(earlier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier workbook"));
    EXPECT_EQ(QFileInfo(exchange::resultWorkbookFile()).fileName(), QStringLiteral("Karte-2.xlsx"));
    EXPECT_TRUE(QFileInfo::exists(exchange::resultWorkbookFile()));
    // The message names both files.
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].contains(exchange::resultWorkbookFile()));
    EXPECT_TRUE(testenv::host().messages()[0].contains(earlier));
}

// --- Area statistics -------------------------------------------------------------

// A species name as wide as its field (a long one shortened to 18
// characters): each species keeps a line of its own.
TEST_F(Reports, ALongSpeciesNameKeepsItsOwnLine)
{
    // The name has 22 characters and is cut to 18 by keeping the first 5 and the last 10 around
    // three dots: "Teste...mit Rahmen". It then fills the room of the label "Art:" too, so the
    // line starts with the name itself. Both entries count 1, which gives 50 percent each.
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    forms::Map& map = open({header(), scaleRow(), poly(QStringLiteral("Flaeche1"), QStringLiteral("Wiese")),
                            text(QStringLiteral("Text>Flaeche1"), QStringLiteral("Testeintrag mit Rahmen"), 5, 5),
                            text(QStringLiteral("Text>Flaeche1"), QStringLiteral("Wiese"), 5, 5)});
    selectEntry(map, QStringLiteral("Flaeche1"));
    analysis::Calc_Flaechen_Txt();
    const QString shown = reportText();
    EXPECT_TRUE(shown.contains(QStringLiteral("\nTeste...mit Rahmen       1      50,00"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\nArt:        Wiese       1      50,00"))) << shown.toStdString();
}

TEST_F(Reports, AreaStatisticsSpeciesTableAndAssignment)
{
    // docs/area-statistics.png: the map in the neutral map folder.
    if (shots::wanted())
        nextMapFolder = shots::useFolders();
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {20, 0}, {20, 10}, {0, 10}})
               << pointTableSql(QStringLiteral("Flaeche10"), {{0, 0}, {20, 0}, {20, 10}});
    // Flaeche10 is there to show that an ID which merely begins with "Flaeche1" brings in neither
    // its area nor its entry "99 Birke". The texts of Flaeche1 cover a repeated species, one
    // without a number and one with blanks around it.
    forms::Map& map = open({header(), scaleRow(), poly(QStringLiteral("Flaeche1"), QStringLiteral("Wiese")),
                            poly(QStringLiteral("Flaeche10"), QStringLiteral("Moor")),
                            text(QStringLiteral("Text>Flaeche1"), QStringLiteral("12 Erlen"), 5, 5),
                            text(QStringLiteral("Text>Flaeche1"), QStringLiteral("3 Erlen"), 5, 5),
                            text(QStringLiteral("Text>Flaeche1"), QStringLiteral("Buche"), 5, 5),
                            text(QStringLiteral("Text>Flaeche1"), QStringLiteral(" 5 Eiche "), 5, 5),
                            text(QStringLiteral("Text>Flaeche10"), QStringLiteral("99 Birke"), 5, 5)});
    if (shots::wanted())
        shots::showAsWithAnOpenMap();
    // The report works on the selected entry, so the area has to be the current one before the
    // call.
    selectEntry(map, QStringLiteral("Flaeche1"));
    const QString before = map.Lesezeichen;
    analysis::Calc_Flaechen_Txt();
    const QString shown = reportText();
    // 200 square pixels at 0.5 m: 50 m^2, perimeter 60 px = 30 m.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Flächenstatistik:\n") + map.windowTitle() +
                                 QStringLiteral("\t\nBezeichner:         Flaeche1               Wiese\t\n")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\nFlächengröße:            200               50,00 m^2\n")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\nFlächenumfang:            60               30,00 m\t\n")));
    EXPECT_TRUE(shown.contains(QStringLiteral("\n\nzugeordnete Einträge:      4\n")));
    // Density goes by entries, not by individuals: 4 entries on 50 m² are 8 per 100 m², and 50 / 4
    // = 12.50 m² fall to one entry.
    EXPECT_TRUE(shown.contains(QStringLiteral("Populationsdichte:\t   8,00 Einträge pro 100,00 m^2\n")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Fläche pro Eintrag:       12,50 m^2  pro Eintrag")));
    // Here the leading numbers count: 12 + 3 = 15 Erlen, 5 Eiche and 1 Buche make 21, hence 71.43,
    // 23.81 and 4.76 percent. The species stand in descending order of their sums, not in the
    // order of the entries.
    EXPECT_TRUE(shown.contains(QStringLiteral("\nArt:        Erlen      15      71,43"
                                              "\nArt:        Eiche       5      23,81"
                                              "\nArt:        Buche       1       4,76\t\n")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Birke")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Ziffern am Anfang eines Eintrags interpretiert VELKOR")));
    // The hint belongs to maps without a scale. With the scale set by open() it would be wrong
    // here.
    EXPECT_FALSE(shown.contains(QStringLiteral("Hinweis:")));
    EXPECT_EQ(colourAt(QStringLiteral("Flächenstatistik:")), QColor(0, 0, 255));
    EXPECT_EQ(colourAt(QStringLiteral("Flächengröße")), QColor(0, 0, 0));
    EXPECT_EQ(doc::rsMapData.Bookmark(), before);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    if (shots::wanted()) {
        // The window is maximised and the events are processed first, so the picture shows the
        // finished layout and not a state in between.
        ui::setWindowState(exchange::currentNotePad(), ui::vbMaximized);
        QApplication::processEvents();
        EXPECT_TRUE(shots::save(*frmMDI, "area-statistics"));
    }
}

// A heading's entry text as wide as its field or wider keeps a blank after
// the ID, in the area statistics ("Bezeichner:") and in the line lengths
// ("Linie:"); a shorter one stands right-aligned as before.
TEST_F(Reports, AHeadingKeepsABlankBetweenTheIdAndTheText)
{
    // The flag line selects the report, and heading is the full expected line including the line
    // feed in front and the tab at the end. An extra or a missing blank anywhere in it therefore
    // fails the case.
    struct Case {
        const char* id;
        const char* eintrag;
        bool line;
        const char* heading;
    };
    // The text field has 20 characters in the area heading and 10 in the line heading. "Acker" is
    // padded to 20. "Figur1-Probefläche 1" has exactly 20 and "Wiese am Bach, gemäht" 21, so
    // padding would leave no gap and a single blank is set instead. The lines repeat this with 4,
    // 10 and 12 characters.
    const Case cases[] = {
        {"Flaeche2", "Acker", false, "\nBezeichner:         Flaeche2               Acker\t\n"},
        {"Flaeche5-Figur1", "Figur1-Probefläche 1", false, "\nBezeichner:  Flaeche5-Figur1 Figur1-Probefläche 1\t\n"},
        {"Flaeche6", "Wiese am Bach, gemäht", false, "\nBezeichner:         Flaeche6 Wiese am Bach, gemäht\t\n"},
        {"Linie3", "Bach", true, "\n Linie:   Linie3      Bach\t\n"},
        {"Linie3", "Hecke am W", true, "\n Linie:   Linie3 Hecke am W\t\n"},
        {"Linie3", "Hecke am Weg", true, "\n Linie:   Linie3 Hecke am Weg\t\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eintrag);
        const QString id = QString::fromUtf8(c.id);
        // The points of "Flaeche5-Figur1" are in the table Flaeche5, so the table is created under
        // the part before the first '-'. An ID without '-' is its own table name.
        const QString table = id.section(QLatin1Char('-'), 0, 0);
        // Clears the messages of the previous case, so the check at the end of the loop speaks for
        // this case alone.
        testenv::host().reset();
        nextMapSql << pointTableSql(table, {{0, 0}, {20, 0}, {20, 10}, {0, 10}});
        forms::Map& map = open({header(), scaleRow(), poly(id, QString::fromUtf8(c.eintrag))});
        selectEntry(map, id);
        if (c.line)
            analysis::Calc_Linien_Txt();
        else
            analysis::Calc_Flaechen_Txt();
        const QString shown = reportText();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.heading))) << shown.toStdString();
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();
    }
}

// The statistics open beside the map as wide as their columns (pixels, m²,
// m), whole within the main window's area.
TEST_F(Reports, TheAreaStatisticsWindowShowsAllItsColumns)
{
    // 200 x 100 pixels give 20 000 square pixels and 5 000 m², so the size row carries longer
    // numbers than in the small areas of the other tests.
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {200, 0}, {200, 100}, {0, 100}});
    forms::Map& map = open({header(), scaleRow(), poly(QStringLiteral("Flaeche1"), QStringLiteral("Wiese"))});
    selectEntry(map, QStringLiteral("Flaeche1"));
    analysis::Calc_Flaechen_Txt();
    // Window size and text layout have to be settled before they are measured.
    QApplication::processEvents();
    forms::frmNotePad* window = exchange::currentNotePad();
    ASSERT_TRUE(window);
    QTextEdit* box = reportBox();
    for (const char* row : {"Flächengröße", "Flächenumfang"}) {
        SCOPED_TRACE(row);
        const QTextBlock block = box->document()->find(QString::fromUtf8(row)).block();
        // lineAt(0) needs a line to exist. A row that is not found gives an invalid block, and the
        // test stops here instead of reading from it.
        ASSERT_TRUE(block.isValid() && block.layout()->lineCount() > 0);
        // The right edge of the row is its own text width plus the document margin on the left. If
        // that is at most the viewport's width, the last column can be read without scrolling
        // sideways.
        const double right = block.layout()->lineAt(0).naturalTextWidth() + box->document()->documentMargin();
        EXPECT_LE(right, box->viewport()->width()) << block.text().toStdString();
    }
    // The frame around the window is compared, not the form inside it, so title bar and borders
    // have to lie within the area as well.
    EXPECT_TRUE(frmMDI->mdiArea->viewport()->rect().contains(ui::formFrame(window)->geometry()));
}

// The line report and the overview open maximised; restored, each is the
// strip beside the map with its widest row whole (pixels, m and the angle).
TEST_F(Reports, AMaximisedReportRestoresToAllItsColumns)
{
    // Each report comes with a function that runs it and the beginning of the row to be measured.
    // The line has 300 right and 400 down, which makes 500 pixels.
    const struct {
        const char* what;
        std::function<void()> run;
        const char* row;
    } reports[] = {
        {"Linien", [] { analysis::Calc_Linien_Txt(); }, "Gesamtlänge"},
        {"Übersicht", [] { analysis::Show_Uebersicht(); }, "Breite scanned"},
    };
    nextMapSql << pointTableSql(QStringLiteral("Linie1"), {{0, 0}, {300, 400}});
    forms::Map& map = open({header(), scaleRow(), poly(QStringLiteral("Linie1"), QStringLiteral("Waldweg"))});
    selectEntry(map, QStringLiteral("Linie1"));
    for (const auto& report : reports) {
        SCOPED_TRACE(report.what);
        report.run();
        QApplication::processEvents();
        forms::frmNotePad* window = exchange::currentNotePad();
        ASSERT_TRUE(window);
        // The maximised state is checked first, because the measurement after vbNormal says
        // something about restoring only if the window was maximised before.
        EXPECT_EQ(ui::WindowState(window), ui::vbMaximized);
        ui::setWindowState(window, ui::vbNormal);
        QApplication::processEvents();
        QTextEdit* box = reportBox();
        const QTextBlock block = box->document()->find(QString::fromUtf8(report.row)).block();
        ASSERT_TRUE(block.isValid() && block.layout()->lineCount() > 0);
        const double right = block.layout()->lineAt(0).naturalTextWidth() + box->document()->documentMargin();
        EXPECT_LE(right, box->viewport()->width()) << block.text().toStdString();
        EXPECT_TRUE(frmMDI->mdiArea->viewport()->rect().contains(ui::formFrame(window)->geometry()));
    }
}

TEST_F(Reports, AreaStatisticsHectaresDensityAndInactiveArea)
{
    // 400 x 250 pixels are 100 000 square pixels, at 0.25 m² each 25 000 m² or 2.50 hectares. The
    // second area has 200 square pixels, that is 50 m², and its ID in the map carries a leading
    // '-' while the table and the assigned text use the bare name.
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {400, 0}, {400, 250}, {0, 250}})
               << pointTableSql(QStringLiteral("Flaeche2"), {{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    forms::Map& map = open({header(), scaleRow(), poly(QStringLiteral("Flaeche1"), QStringLiteral("Acker")),
                            poly(QStringLiteral("-Flaeche2"), QStringLiteral("Teich")),
                            text(QStringLiteral("Text>Flaeche2"), QStringLiteral("Erle"), 5, 5)});
    selectEntry(map, QStringLiteral("Flaeche1"));
    analysis::Calc_Flaechen_Txt();
    QString shown = reportText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Flächengröße:        100 000           25 000,00 m^2  =          2,50 Hektar\n"))) << shown.toStdString();
    // Both line endings are accepted, with and without the tab, since the number is what matters
    // here.
    EXPECT_TRUE(shown.contains(QStringLiteral("zugeordnete Einträge:      0\t\n")) ||
                shown.contains(QStringLiteral("zugeordnete Einträge:      0\n")))
        << shown.toStdString();
    // With no entry there is neither a density nor an area per entry to work out, so the whole
    // block is left out.
    EXPECT_FALSE(shown.contains(QStringLiteral("Populationsdichte")));
    // The inactive area counts the entries assigned to its name: one entry
    // on 50 m^2 is 2 per 100 m^2, 50 m^2 per entry.
    selectEntry(map, QStringLiteral("-Flaeche2"));
    analysis::Calc_Flaechen_Txt();
    shown = reportText();
    EXPECT_TRUE(shown.contains(QStringLiteral("zugeordnete Einträge:      1")));
    EXPECT_TRUE(shown.contains(QStringLiteral("\t   2,00 Einträge pro 100,00 m^2"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("       50,00 m^2  pro Eintrag")));
    // The note on leading digits is not expected here, as the only assigned text "Erle" has none.
    // With texts such as "12 Erlen" the report prints it.
    EXPECT_FALSE(shown.contains(QStringLiteral("Ziffern am Anfang")));
}

// Two marked texts assigned to an area, the area deleted by the toolbar's
// "Löschen": an area drawn afterwards is no heir of the deleted one. Its
// statistics, the population parameters and the register count no entry
// for it, and the texts keep their assignment (the user's work).
TEST_F(Reports, AnAreaDrawnAfterADeletedOneCountsNoneOfItsEntries)
{
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{100, 100}, {300, 100}, {300, 300}, {100, 300}});
    // The area is drawn (line style 1), so a click inside it finds it.
    const Row area1 = {QStringLiteral("Flaeche1"), QStringLiteral("Acker"), QStringLiteral("Arial"), -12, 0, 15, 0,
                       100, 100, 1, 1, 4};
    forms::Map& map = open({header(), scaleRow(), area1,
                            text(QStringLiteral("Text"), QStringLiteral("Amsel"), 500, 500, 100),
                            text(QStringLiteral("Text"), QStringLiteral("2 Drossel"), 520, 520, 100)});
    auto& host = testenv::host();
    // One full click in the order the map gets it from a mouse: move, press, release. The events
    // are processed afterwards, so what the click sets off is done before the next check.
    const auto press = [&map](float x, float y, int button = 1) {
        map.Form_MouseMove(0, 0, x, y);
        map.Form_MouseDown(button, 0, x, y);
        map.Form_MouseUp(button, 0, x, y);
        QApplication::processEvents();
    };
    // "Objekt > zuordnen > zu einer Fläche", then a click into the area.
    map.Text2->hide();
    // Starts the assignment and leaves the info form open until an area is clicked. Both answers
    // are queued before the click, because the messages come up while it is handled. (200,200)
    // lies inside the square from 100 to 300.
    frmMDI->mnuAdFlche_Click();
    ASSERT_TRUE(::frmInfo.loaded());
    host.answerMessage(ui::vbYes);
    host.answerMessage(ui::vbOK);
    press(200, 200);
    const QStringList assigned = {QStringLiteral("Text>Flaeche1|Amsel"), QStringLiteral("Text>Flaeche1|2 Drossel")};
    // The rows are read from the database file, which proves that the assignment was stored.
    // mid(3) skips the header, the scale and the area, so only the two texts are left.
    ASSERT_EQ(rowsInFile(entryDbPath(), "\"ID\", \"Eintrag\"").mid(3), assigned);

    // The toolbar's "Löschen" on the area the click left active, "Ja".
    ui::Toolbar& bar = *frmMDI->Toolbar1;
    ui::ToolbarButton& del = bar.Buttons(QStringLiteral("Del"));
    bar.sync();
    QApplication::processEvents();
    host.answerMessage(ui::vbYes);
    // The mouse position is the middle of the button, worked out after sync() has laid out the
    // bar.
    mainwindow::Toolbar1_MouseUp(1, 0, float(del.Left() + del.Width() / 2.0), float(del.Top() + del.Height() / 2.0));
    QApplication::processEvents();
    // Header, scale, area and two texts were five rows. Four are left, so the area is gone and
    // both texts have stayed.
    ASSERT_EQ(rowsInFile(entryDbPath(), "\"ID\"").size(), 4);

    // A new area drawn with the mouse, 200 px away from the texts.
    for (ui::MenuItem* item = frmMDI->mnuFlDraw; item; item = item->parentItem()) {
        item->setEnabled(true);
        item->setVisible(true);
    }
    frmMDI->mnuFlDraw->trigger();
    // Each press sets one corner of a square of 100 x 100 pixels, and Enter then ends the drawing.
    // The form has to be unloaded after that, otherwise the new row is not yet written.
    for (const QPoint p : {QPoint(600, 100), QPoint(700, 100), QPoint(700, 200), QPoint(600, 200)})
        map.Form_MouseDown(1, 0, float(p.x()), float(p.y()));
    int enter = 13;
    frmFigurDraw->Form_KeyDown(enter, 0);
    ASSERT_FALSE(frmFigurDraw.loaded());
    const QStringList rows = rowsInFile(entryDbPath(), "\"ID\", \"Eintrag\"");
    ASSERT_EQ(rows.size(), 5);
    // The new area is the last row, and its ID is the first field. The two texts still read
    // "Text>Flaeche1", so if the new area were given that name again, both would count as its own.
    const QString area = rows.last().section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(rows.mid(2, 2), assigned);
    EXPECT_NE(area, QStringLiteral("Flaeche1"));

    // Its statistics: 100 x 100 pixels, 2 500 m^2, no entry.
    host.reset();
    selectEntry(map, area);
    analysis::Calc_Flaechen_Txt();
    const QString shown = reportText();
    EXPECT_TRUE(shown.contains(QStringLiteral("zugeordnete Einträge:      0\n")) ||
                shown.contains(QStringLiteral("zugeordnete Einträge:      0\t\n")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Populationsdichte"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Drossel"))) << shown.toStdString();

    // The population parameters agree.
    selectEntry(map, area);
    analysis::Calc_PopParameter();
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join(QLatin1Char('|')).toStdString();
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Flächen"));
    ASSERT_NE(ws, nullptr);
    // The selected area is the first one on the sheet, with its ID in row 3 and the number of its
    // entries in row 6. The label is checked as well, because toInt() also gives 0 for an empty
    // cell and would pass on a wrong row.
    EXPECT_EQ(ws->text(3, 1), area);
    EXPECT_EQ(ws->text(6, 1), QStringLiteral("zugeordnete Einträge:"));
    EXPECT_EQ(ws->text(6, 2).toInt(), 0);
    for (int r = 1; r <= ws->lastRow(); ++r)
        EXPECT_NE(ws->text(r, 2), QStringLiteral("Drossel")) << r;

    // So does the register: no text listed under the new area.
    analysis::Kataster_XL();
    ws = sheetNamed(QStringLiteral("Kataster"));
    ASSERT_NE(ws, nullptr);
    // Rows count from 1, so 0 means that the area was not found, and the assertion after the loop
    // catches it.
    int areaRow = 0;
    for (int r = 1; r <= ws->lastRow(); ++r)
        if (ws->text(r, 1) == area)
            areaRow = r;
    ASSERT_GT(areaRow, 0);
    // The register lists assigned entries directly below their area. An empty first cell in the
    // next row therefore means that the area has none.
    EXPECT_TRUE(ws->text(areaRow + 1, 1).isEmpty()) << ws->text(areaRow + 1, 1).toStdString();
}

TEST_F(Reports, AnAreaMadeFromAFigureMeasuresItsPointTableAndAMissingOneIsSaid)
{
    // A figure turned into an area is "Flaeche4-Figur1" with its points in Flaeche4.
    nextMapSql << pointTableSql(QStringLiteral("Flaeche4"), {{0, 0}, {400, 0}, {400, 250}, {0, 250}})
               << pointTableSql(QStringLiteral("Flaeche5"), {{0, 0}, {20, 0}, {20, 10}});
    // The point table and the assignment both go by the name before the '-', so "Flaeche4-Figur1"
    // is measured from Flaeche4 and counts the text assigned to "Flaeche4".
    forms::Map& map = open({header(), scaleRow(), poly(QStringLiteral("Flaeche4-Figur1"), QStringLiteral("Figur1-Acker")),
                            poly(QStringLiteral("Flaeche5"), QStringLiteral("ohne Punkte")),
                            text(QStringLiteral("Text>Flaeche4"), QStringLiteral("Erle"), 5, 5)});
    // Flaeche5's point table is lost after the map was drawn.
    doc::dbMap.DeleteTableDef(QStringLiteral("Flaeche5"));
    selectEntry(map, QStringLiteral("Flaeche4-Figur1"));
    analysis::Calc_Flaechen_Txt();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();
    const QString shown = reportText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Flächengröße:        100 000           25 000,00 m^2  =          2,50 Hektar\n"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("zugeordnete Einträge:      1"))) << shown.toStdString();

    // An area whose point table is gone is not measured as 0: it is said.
    selectEntry(map, QStringLiteral("Flaeche5"));
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    analysis::Calc_Flaechen_Txt();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler - Polygon berechnen"));
    EXPECT_EQ(testenv::host().messages().first(),
              QStringLiteral("Die Punkttabelle \"Flaeche5\" des Eintrags \"Flaeche5\" fehlt in der Datenbank der "
                             "Karteneinträge.\nFläche und Umfang können nicht berechnet werden."));
    // The text shown is still the report on Flaeche4: no new window has come up with a size of 0
    // for an area that could not be measured.
    EXPECT_EQ(reportText(), shown);
}

TEST_F(Reports, AreaOfSizeZeroWithAnEntryAsksAndNoAreaIsRefused)
{
    // Two points enclose no area, so the size is 0 while one entry is assigned. The density then
    // divides by zero, and the message begins with that error's number, 11.
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {10, 0}});
    forms::Map& map = open({header(), scaleRow(), poly(QStringLiteral("Flaeche1"), QStringLiteral("Strich")),
                            text(QStringLiteral("Text>Flaeche1"), QStringLiteral("Erle"), 5, 5),
                            text(QStringLiteral("Text"), QStringLiteral("frei"), 5, 5)});
    selectEntry(map, QStringLiteral("Flaeche1"));
    // Two answers are queued, though only one message is required: after OK the report goes on,
    // and a later step may fail on the same zero.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    analysis::Calc_Flaechen_Txt();
    ASSERT_GE(testenv::host().shown(ui::TestUiHost::Kind::Message).size(), 1);
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Message).first().title,
              QStringLiteral("Fehler - Flächenstatistik"));
    EXPECT_TRUE(testenv::host().messages().first().startsWith(QStringLiteral(" 11\r")));
    testenv::host().reset();
    // An entry that is no area is refused with a message of its own before a window opens. The
    // count of text windows has to stay the same, since the text of the old report would not show
    // the difference.
    const int windows = exchange::textWindowCount();
    selectEntry(map, QStringLiteral("Text"));
    testenv::host().answerMessage(ui::vbOK);
    analysis::Calc_Flaechen_Txt();
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Flächenstatistik"));
    EXPECT_EQ(exchange::textWindowCount(), windows);
}

// --- The register ----------------------------------------------------------------

TEST_F(Reports, RegisterGroupsAssignmentsOrderAndNoStoredQuery)
{
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {20, 0}, {20, 10}, {0, 10}})
               << pointTableSql(QStringLiteral("Linie2"), {{0, 0}, {30, 0}});
    // The figure is in the map but gets no row of its own in the register. It is here so that a
    // text can be assigned to something other than an area or a line.
    Row figure{QStringLiteral("Figur1"), QStringLiteral("Kreis"), QStringLiteral("Arial"), 1, 0, 15, 0, 50, 50, 20, 20, 23};
    forms::Map& map = open({header(), scaleRow(), poly(QStringLiteral("Flaeche1"), QStringLiteral("Wiese"), 4, 1, 14, 304),
                            poly(QStringLiteral("Linie2 - P011L20B8"), QStringLiteral("Bach"), 4, 0, 15, 12), figure,
                            text(QStringLiteral("Text"), QStringLiteral("Birke"), 5, 5),
                            text(QStringLiteral("Text"), QStringLiteral("Äsche"), 5, 5),
                            text(QStringLiteral("Text"), QStringLiteral("Ahorn"), 5, 5),
                            text(QStringLiteral("Text>Flaeche1"), QStringLiteral("Erle"), 5, 5),
                            text(QStringLiteral("Text>Flaeche10"), QStringLiteral("Moos"), 5, 5),
                            text(QStringLiteral("Text>Figur1"), QStringLiteral("Eibe"), 5, 5),
                            text(QStringLiteral("Text>Linie2"), QStringLiteral("Weide"), 5, 5),
                            {QStringLiteral("Bild"), QStringLiteral("foto.bmp"), QStringLiteral("Arial"), 1, 0, 15, 0, 1, 1,
                             5, 5, 9}});
    selectEntry(map, QStringLiteral("Text"));
    const QString before = map.Lesezeichen;
    // The register is written twice, and the comparison below sees the second result. Rows kept
    // from the first run would show up as extra lines.
    analysis::Kataster_XL();
    analysis::Kataster_XL();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(QLatin1Char('|')).toStdString();
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Kataster"));
    ASSERT_NE(ws, nullptr);
    // The first four columns of each row are joined with '|', so one comparison covers content,
    // order and empty rows of the whole sheet.
    QStringList rows;
    for (int r = 1; r <= ws->lastRow(); ++r) {
        QStringList cells;
        for (int c = 1; c <= 4; ++c)
            cells << ws->text(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    const QStringList expected = {
        QStringLiteral("Einträge in der Karte:|||"),
        doc::strMapPath + QStringLiteral("|||"),
        QStringLiteral("|||"),
        QStringLiteral("|||"),
        QStringLiteral("Flächen:|||"),
        QStringLiteral("ID|Eintrag|Flächengröße|Umfang"),
        QStringLiteral("|| m^2| m"),
        QStringLiteral("Flaeche1|Wiese|50|30"),
        QStringLiteral("Text>Flaeche1|Erle||"),
        QStringLiteral("|||"),
        QStringLiteral("Linien:|||"),
        QStringLiteral("ID|Eintrag|Länge|"),
        QStringLiteral("|| m|"),
        QStringLiteral("Linie2|Bach|15|"),
        QStringLiteral("Text>Linie2|Weide||"),
        QStringLiteral("|||"),
        QStringLiteral("Texteinträge:|||"),
        QStringLiteral("Text|Ahorn||"),
        QStringLiteral("Text|Äsche||"),
        QStringLiteral("Text|Birke||"),
        // Assigned to a figure and to an area that is not there: listed once among the texts.
        QStringLiteral("Text>Figur1|Eibe||"),
        QStringLiteral("Text>Flaeche10|Moos||"),
        QStringLiteral("|||"),
        QStringLiteral("Bildeinträge:|||"),
        QStringLiteral("Bild|foto.bmp||"),
    };
    EXPECT_EQ(rows, expected);
    const sheet::Cell* wiese = ws->find(8, 2);
    ASSERT_NE(wiese, nullptr);
    EXPECT_EQ(wiese->fontName, QStringLiteral("Arial-B"));
    EXPECT_EQ(*wiese->fontColour, 0x000080u);
    EXPECT_EQ(*wiese->fill, 0xFFFF00u);
    EXPECT_EQ(*wiese->border, 0xFFFF00u);  // RA 304: the HG colour
    EXPECT_EQ(*ws->find(14, 2)->border, 0xFF0000u);  // RA 12
    EXPECT_TRUE(ws->find(5, 1)->bold);
    EXPECT_EQ(ws->find(8, 1)->alignment, sheet::Centred);
    EXPECT_EQ(doc::rsMapData.Bookmark(), before);
    // The sorting must leave nothing behind in the user's database: no query named SortData may
    // remain after the report.
    for (const dao::QueryDef& q : doc::dbMap.QueryDefs())
        EXPECT_NE(q.name, QStringLiteral("SortData"));
}

// Every entry the map shows is listed once by the reports that group entries
// by area: after a plain opening, after the deletion of an area that has
// assigned entries (its question names them) and after a Kolvani import
// (IDs "T-1", "W-3"). The register lists each text, picture, line and area
// once; the population sheet counts every assigned entry once, those of a
// deleted area under its name; the overview counts the texts the table holds.
TEST_F(Reports, EveryEntryTheMapShowsIsListedOnceInEveryReport)
{
    // The four ways a map can reach its state before the reports run. Everything after the
    // preparation is the same for all of them and takes its expected values from the database
    // file, not from fixed numbers.
    enum class Road { Plain, AreaMarked, AreaDeleted, Kolvani };
    const struct {
        const char* what;
        Road road;
    } cases[] = {{"plain", Road::Plain},
                 {"an area saved marked", Road::AreaMarked},
                 {"area deleted", Road::AreaDeleted},
                 {"Kolvani import", Road::Kolvani}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::host().reset();
        nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{100, 100}, {300, 100}, {300, 300}, {100, 300}})
                   << pointTableSql(QStringLiteral("Flaeche2"), {{400, 100}, {500, 100}, {500, 200}, {400, 200}});
        const Row area1 = {QStringLiteral("Flaeche1"), QStringLiteral("Acker"), QStringLiteral("Arial"), -12, 0, 15, 0,
                           100, 100, 1, 1, 4};
        // 104 is the marked form of type 4. The checks below reduce the type modulo 100, so a
        // marked area has to be counted like any other.
        const Row area2 = {QStringLiteral("Flaeche2"), QStringLiteral("Wiese"), QStringLiteral("Arial"), -12, 0, 15, 0,
                           400, 100, 1, 1, c.road == Road::AreaMarked ? 104 : 4};
        forms::Map& map = open({header(), scaleRow(), area1, area2,
                                text(QStringLiteral("Text>Flaeche1"), QStringLiteral("Amsel"), 150, 150),
                                text(QStringLiteral("Text>Flaeche1"), QStringLiteral("2 Drossel"), 160, 160),
                                text(QStringLiteral("Text>Flaeche2"), QStringLiteral("Moos"), 450, 150),
                                text(QStringLiteral("Text"), QStringLiteral("Birke"), 600, 500)});
        auto& host = testenv::host();
        if (c.road == Road::AreaDeleted) {
            // The area's row chosen in the table; "Objekt > Löschen", "Ja".
            map.Text2->hide();
            selectEntry(map, QStringLiteral("Flaeche1"));
            host.answerMessage(ui::vbYes);
            frmMDI->mnuDelEintrg_Click();
            QApplication::processEvents();
            // The one message is the question itself, and it has to name both assigned entries.
            // The deletion then removes only the area's row.
            ASSERT_EQ(host.messages().size(), 1) << host.messages().join('|').toStdString();
            EXPECT_EQ(host.messages().first(),
                      QStringLiteral("Flaeche1\rAcker\r\rDiesem Eintrag sind 2 Einträge zugeordnet. Sie bleiben ohne "
                                     "Zuordnung in der Karte.\n\nSoll dieser Eintrag gelöscht werden?"));
            ASSERT_FALSE(rowsInFile(entryDbPath(), "\"ID\"").contains(QStringLiteral("Flaeche1")));
        } else if (c.road == Road::Kolvani) {
            const QString kvx = QFileInfo(entryDbPath()).path() + QStringLiteral("/Feld.kvx");
            QFile f(kvx);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("Map = Karte.bmp,  Overlay = Feld.kvx,  Import = Karte.MDB\r\n\r\n"
                    "T-1;Kiebitz;Arial;20;7;16;1;1.0;610;20;0;0;10;\r\n"
                    "T-2;Feldlerche;Arial;20;7;16;1;1.0;620;40;0;0;13;\r\n"
                    "W-3;Weide;Arial;12;1;16;1;1.0;650;60;0;0;11;\r\n");
            f.close();
            // The file choice and the confirmation are both queued before the command, in the
            // order in which the import asks for them.
            host.answerFile(kvx).answerMessage(ui::vbOK);
            frmMDI->mnuImportkvx->runCommand();
            ASSERT_EQ(host.messages().size(), 1) << host.messages().join('|').toStdString();
            EXPECT_TRUE(host.messages().first().startsWith(QStringLiteral(" 3 Einträge wurden importiert.")))
                << host.messages().first().toStdString();
        }
        // Clears the messages of the deletion or the import, so the checks below see only what the
        // reports say.
        host.reset();

        // What the map holds: every entry the register names, by its text.
        QStringList shownTexts, listedEntries;
        int assigned = 0;
        // mid(1) leaves out the header row. The rows are read from the file, independent of the
        // recordset the reports use.
        for (const QString& r : rowsInFile(entryDbPath(), "\"ID\", \"Eintrag\", \"Typ\"").mid(1)) {
            const QStringList cells = r.split(QLatin1Char('|'));
            // The sign and the hundreds are removed first, so 104 and 4 are the same kind. Kinds
            // up to 3 count as texts, and up to 5 as entries the register lists; the scale row
            // with 11 falls outside both.
            const int kind = std::abs(cells.value(2).toInt()) % 100;
            if (kind <= 3)
                shownTexts << cells.value(1);
            if (kind <= 5)
                listedEntries << cells.value(1);
            // The search starts at the second character, so a '>' at the very beginning is no
            // assignment. This is the same rule that isAssignedTo follows for ">Flaeche1".
            if (cells.value(0).indexOf(QLatin1Char('>'), 1) > 0)
                ++assigned;
        }
        listedEntries.sort();
        QStringList areas;
        QHash<QString, int> assignedTo;
        // Collects the areas present and, for every name behind a '>', how many entries point to
        // it. The name of a deleted area stays a key here although it is no longer in areas. On
        // the plain map the counts are 2 for Flaeche1 and 1 for Flaeche2.
        for (const QString& r : rowsInFile(entryDbPath(), "\"ID\", \"Typ\"").mid(1)) {
            const QString id = r.section(QLatin1Char('|'), 0, 0);
            if (id.startsWith(QStringLiteral("Flaeche")))
                areas << id;
            if (const qsizetype gt = id.indexOf(QLatin1Char('>'), 1); gt > 0)
                ++assignedTo[id.mid(gt + 1)];
        }

        // The area report of each area counts its own entries.
        const QRegularExpression countLine(QStringLiteral("zugeordnete Einträge:\\s+(\\d+)"));
        for (const QString& area : areas) {
            selectEntry(map, area);
            analysis::Calc_Flaechen_Txt();
            EXPECT_TRUE(host.messages().isEmpty()) << area.toStdString() << host.messages().join('|').toStdString();
            host.reset();
            const QRegularExpressionMatch m = countLine.match(reportText());
            ASSERT_TRUE(m.hasMatch()) << area.toStdString() << reportText().toStdString();
            // value() gives 0 for an area no entry points to, which is also what its report has to
            // say.
            EXPECT_EQ(m.captured(1).toInt(), assignedTo.value(area)) << area.toStdString();
        }

        // The register through its menu item.
        frmMDI->mnuKataster->runCommand();
        EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join('|').toStdString();
        sheet::Worksheet* ws = sheetNamed(QStringLiteral("Kataster"));
        ASSERT_NE(ws, nullptr);
        QStringList registered;
        // The sheet's title and the map path end before row 4. The column headings "Eintrag" and
        // empty cells are skipped, so the entry texts remain.
        for (int r = 4; r <= ws->lastRow(); ++r) {
            const QString cellText = ws->text(r, 2);
            if (!cellText.isEmpty() && cellText != QStringLiteral("Eintrag"))
                registered << cellText;
        }
        // Both lists are sorted because only the content counts here. They keep duplicates, so an
        // entry that is listed twice or left out makes them differ.
        registered.sort();
        EXPECT_EQ(registered, listedEntries);

        // The population sheet from the first area on.
        selectEntry(map, c.road == Road::AreaDeleted ? QStringLiteral("Flaeche2") : QStringLiteral("Flaeche1"));
        analysis::Calc_PopParameter();
        EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join('|').toStdString();
        ws = sheetNamed(QStringLiteral("Flächen"));
        ASSERT_NE(ws, nullptr);
        // The counts per area are added up, and from the heading for entries without an area
        // onwards also the numbers in column 2 below it. After the deletion this makes 1 for
        // Flaeche2 plus 2 for the lost Flaeche1, which equals the 3 assigned entries in the table.
        int counted = 0;
        bool orphans = false;
        for (int r = 1; r <= ws->lastRow(); ++r) {
            const QString label = ws->text(r, 1);
            if (label == QStringLiteral("Zugeordnete Einträge ohne Fläche in der Karte:"))
                orphans = true;
            else if (label == QStringLiteral("zugeordnete Einträge:") || (orphans && !ws->text(r, 2).isEmpty()))
                counted += ws->text(r, 2).toInt();
        }
        EXPECT_EQ(counted, assigned);
        // The heading for entries without an area may appear only when an area was deleted. In the
        // other cases all assigned entries have their area.
        EXPECT_EQ(orphans, c.road == Road::AreaDeleted);

        // The overview counts every text and area of the table.
        frmMDI->mnuOverView->runCommand();
        const QString overview = reportText();
        const QRegularExpressionMatch areaLine =
            QRegularExpression(QStringLiteral("\\nFlächen\\s+(\\d+)")).match(overview);
        ASSERT_TRUE(areaLine.hasMatch()) << overview.toStdString();
        EXPECT_EQ(areaLine.captured(1).toInt(), areas.size()) << overview.toStdString();
        const qsizetype at = overview.indexOf(QStringLiteral("Texteinträge"));
        ASSERT_GE(at, 0) << overview.toStdString();
        // Takes the line from "Texteinträge" to its end and reduces the blanks to single ones. The
        // second word is then the number, however the columns are padded.
        EXPECT_EQ(overview.mid(at).section(QLatin1Char('\n'), 0, 0).simplified().section(QLatin1Char(' '), 1, 1).toInt(),
                  shownTexts.size())
            << overview.toStdString();
    }
}

TEST_F(Reports, MenuItemsStartTheReports)
{
    nextMapSql << pointTableSql(QStringLiteral("Linie1"), {{0, 0}, {30, 40}});
    open({header(), scaleRow(), poly(QStringLiteral("Linie1"), QStringLiteral("Weg"))});
    // The number of open text windows is compared with its value before the command, since windows
    // of earlier tests may still be open.
    const int windows = exchange::textWindowCount();
    ::frmMDI->mnuLaengeTxt->runCommand();
    EXPECT_EQ(exchange::textWindowCount(), windows + 1);
    ::frmMDI->mnuKataster->runCommand();
    ::frmMDI->mnuLaengeXL->runCommand();
    // Both sheets have to be there at the end, so the second report added its sheet to the
    // workbook without removing the first.
    EXPECT_NE(sheetNamed(QStringLiteral("Kataster")), nullptr);
    EXPECT_NE(sheetNamed(QStringLiteral("Linien")), nullptr);
}

// Every report is run once untouched and once with a typed letter. Filling the window must not
// count as a change by the user, or each report would ask about saving as soon as it is closed.
TEST_F(Reports, AReportWindowAsksOnClosingOnlyAfterTheUserTyped)
{
    nextMapSql << pointTableSql(QStringLiteral("Linie1"), {{0, 0}, {30, 40}})
               << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    forms::Map& map = open({header(), scaleRow(), poly(QStringLiteral("Linie1"), QStringLiteral("Weg")),
                            poly(QStringLiteral("Flaeche1"), QStringLiteral("Wiese")),
                            text(QStringLiteral("Text>Flaeche1"), QStringLiteral("3 Erlen"), 5, 5)});
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"overview", [] { analysis::Show_Uebersicht(); }},
        {"line lengths", [] { ::frmMDI->mnuLaengeTxt->runCommand(); }},
        {"area statistics",
         [&map] {
             selectEntry(map, QStringLiteral("Flaeche1"));
             analysis::Calc_Flaechen_Txt();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool typed : {false, true}) {
            testenv::host().reset();
            c.run();
            forms::frmNotePad* window = exchange::currentNotePad();
            ASSERT_NE(window, nullptr);
            ASSERT_FALSE(window->Text1->toPlainText().isEmpty());
            // The title is noted before closing, since the question quotes it and the window may
            // be gone when the messages are compared.
            const QString caption = window->windowTitle();
            if (typed) {
                QTest::keyClicks(window->Text1, QStringLiteral("x"));
                // "No" discards the change and lets the window close, so close() gives true in
                // both variants and nothing is saved.
                testenv::host().answerMessage(ui::vbNo);
            }
            EXPECT_TRUE(window->close());
            QApplication::processEvents();
            if (typed)
                EXPECT_EQ(testenv::host().messages(),
                          QStringList{QStringLiteral("Der Text in [") + caption +
                                      QStringLiteral("] wurde geändert.\nMöchten Sie die Änderungen speichern?")});
            else
                EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
        }
    }
}

TEST_F(Reports, ColourIndexOutsideTheTableIsAFailingStepAndCancelRestoresPositions)
{
    nextMapSql << pointTableSql(QStringLiteral("Linie1"), {{0, 0}, {30, 40}});
    forms::Map& map = open({header(), scaleRow(), poly(QStringLiteral("Linie1"), QStringLiteral("Weg")),
                            text(QStringLiteral("Text"), QStringLiteral("Erle"), 5, 5)});
    // A colour index no table has, written after the map was drawn.
    selectEntry(map, QStringLiteral("Linie1"));
    doc::rsMapData.Edit();
    doc::rsMapData.Fields("VG").setValue(20);
    doc::rsMapData.Update();
    selectEntry(map, QStringLiteral("Text"));
    const QString before = map.Lesezeichen;
    // The sheet report: the title's colour fails before the first vertices.
    testenv::host().answerMessage(ui::vbCancel);
    analysis::Calc_Linien_XL();
    ASSERT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Message).size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler - Flächenstatistik"));
    EXPECT_TRUE(testenv::host().lastMessage()->text.startsWith(QStringLiteral(" 5\r")));
    EXPECT_EQ(doc::rsMapData.Bookmark(), before);
    EXPECT_TRUE(QFileInfo::exists(exchange::resultWorkbookFile()));
    // The register: OK goes on, so the rest is still written.
    testenv::host().reset();
    // Sets the map back to the noted entry, so that the second report starts from the same
    // position as the first.
    map.Lesezeichen = before;
    testenv::host().answerMessage(ui::vbOK);
    analysis::Kataster_XL();
    ASSERT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Message).size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler - Export der Einträge nach EXCEL"));
    sheet::Worksheet* ws = sheetNamed(QStringLiteral("Kataster"));
    ASSERT_NE(ws, nullptr);
    // The text stands behind the line in the register. Finding "Erle" in the last row shows that
    // after OK the report went past the failing colour to its end.
    EXPECT_EQ(ws->text(ws->lastRow(), 2), QStringLiteral("Erle"));
    EXPECT_EQ(doc::rsMapData.Bookmark(), before);
}

// The blanks and line ends in these strings are part of the report layout. The 12 blanks after
// "Maßeinheit:", for instance, put "Pixel" above its column, so trimming a string on loading would
// shift the columns.
TEST(ReportStrings, CarriageReturnsAndTrailingBlanksAreKept)
{
    EXPECT_EQ(vb::LoadResString(312), QStringLiteral("\r\nMaßeinheit:") + QString(12, QLatin1Char(' ')));
    EXPECT_TRUE(vb::LoadResString(310).startsWith(QStringLiteral("\r\nHinweis:\r\n")));
    EXPECT_TRUE(vb::LoadResString(310).endsWith(QStringLiteral("eintragen.  ")));
    EXPECT_TRUE(vb::LoadResString(326).endsWith(QStringLiteral("verfügbar. ")));
    // This string uses plain line feeds while others carry "\r\n". Both kinds have to come through
    // as they are and must not be converted to a single form.
    EXPECT_EQ(vb::LoadResString(503), QStringLiteral("\n\nLegende:\n"));
    EXPECT_EQ(vb::LoadResString(426), QStringLiteral("Fehler - Export der Einträge nach EXCEL"));
    EXPECT_EQ(vb::LoadResString(427), QStringLiteral("Einträge in der Karte:"));
}
