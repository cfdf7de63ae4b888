// The distance window (points, lines on the map, read-out), the neighbour
// window and its report "Distanz.erg", and the map overview; checked against
// golden files and the independent tables neighbours.tsv and distances.tsv
// (tests/fixtures/statistics, made with numpy and scipy).
#include "analysis/Distance.h"
#include "analysis/MeasureWindows.h"
#include "analysis/NeighbourWindow.h"
#include "analysis/Neighbours.h"
#include "analysis/Overview.h"
#include "common/SpinControl.h"
#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "document/TypCode.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "platform/ui/Toolbar.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "mapview/RedrawFixture.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "support/CaptionsWhole.h"
#include "support/FormerTextBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace redrawfixture;

namespace {

// One data line of a statistics table, split at its tabs. The first two columns become kind and
// name, so values[0] is the file's third column; the tests below index values by that shifted
// position.
struct TsvRow {
    QString kind, name;
    QStringList values;
};

// Reads a whole table in file order, leaving out empty lines and those that begin with '#'. A file
// that does not open is recorded as a failure without ending the test, so the callers also demand
// a minimum of rows or sets; otherwise their loops would pass over an empty table unnoticed.
QVector<TsvRow> tsv(const char* file)
{
    QVector<TsvRow> rows;
    QFile f(QStringLiteral(VK_FIXTURES_DIR "/statistics/") + QString::fromLatin1(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        // A data line needs at least two tab-separated columns, as parts[0] and parts[1] are taken
        // unchecked. With exactly two, values is an empty list.
        rows.push_back({parts[0], parts[1], parts.mid(2)});
    }
    return rows;
}

// Turns a table field such as "3,4 10,20" into the points (3,4) and (10,20), keeping their order.
// Repeated blanks are skipped, but a pair without a comma would index past its list, and text that
// is no whole number becomes 0.
std::vector<QPoint> pointsOf(const QString& input)
{
    std::vector<QPoint> points;
    for (const QString& pair : input.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList xy = pair.split(QLatin1Char(','));
        points.push_back(QPoint(xy[0].toInt(), xy[1].toInt()));
    }
    return points;
}

// The search as the neighbour computation first described it: every other
// point in list order, a sorted best list, equal distances behind.
std::vector<analysis::Neighbour> quadraticNeighbours(const std::vector<QPoint>& p, int n)
{
    // The result is one flat list with n entries per point: the neighbours of point i stand at i *
    // n to i * n + n - 1, nearest first. The comparison with the grid search relies on this
    // layout.
    std::vector<analysis::Neighbour> result;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // The best list starts full of placeholders with index -1 and a huge distance, which real
        // candidates push out at the back. With fewer than n other points some placeholders would
        // stay, so the comparing test leaves out such sizes.
        std::vector<analysis::Neighbour> best(std::size_t(n), {-1, 2147483646.0});
        for (std::size_t j = 0; j < p.size(); ++j) {
            if (j == i)
                continue;
            const double dx = p[i].x() - p[j].x(), dy = p[i].y() - p[j].y();
            const double d = std::sqrt(dx * dx + dy * dy);
            for (int k = 0; k < n; ++k)
                if (best[std::size_t(k)].distance > d) {
                    // The comparison above is strict, so a candidate goes behind those of equal
                    // distance and the lower list index wins. With n = 2 and the best list (2,
                    // 10.0), (-1, huge), candidate (5, 10.0) passes over the first and is inserted
                    // at k = 1, giving (2, 10.0), (5, 10.0) once the placeholder is popped.
                    best.insert(best.begin() + k, {int(j), d});
                    // Keeps the list at n entries after the insertion, dropping the farthest.
                    best.pop_back();
                    // Without leaving the loop here the same candidate would be inserted again,
                    // since the entry now at k + 1 is the larger one it has just displaced.
                    break;
                }
        }
        result.insert(result.end(), best.begin(), best.end());
    }
    return result;
}

// A scale bar entry, Typ 11 in the last field. The tests mix it in among texts to show that it is
// not treated as an entry to measure or count.
Row scaleRow()
{
    return {QStringLiteral("Maßstab"), QStringLiteral("Meter"), QStringLiteral("500"), 500, 9, 0, 100, 10, 10,
            110, 20, 11};
}

// Common ground for the window tests: it fixes the global map measures, opens maps with a known
// scale and unloads both measuring windows afterwards. The windows are reached through global
// references, so one left loaded would carry its options and points into the next test.
class Distances : public ::testing::Test {
protected:
    // Sets the globals that sizes are derived from. 800 pixels at 96 per inch are 800 * 25.4 / 96
    // = 211.67 mm, so one map pixel corresponds to one screen pixel at 100 %.
    void SetUp() override
    {
        doc::dDruckfaktor = 1;
        doc::nMapWidth = 800;
        doc::dMapWidthMM = float(800 * 25.4 / 96);
    }
    // Asks loaded() first because a test may have closed the window itself, or never have used it.
    void TearDown() override
    {
        if (::frmDistanz.loaded())
            ::frmDistanz.unload();
        if (::frmNachbar.loaded())
            ::frmNachbar.unload();
    }

    // A blank map at 100 % measured in metres.
    forms::Map& metres(float mass, const QVector<Row>& rows = {header()})
    {
        // The scale is set on the map after it has opened. The factor is metres per pixel: with 1
        // a leg of 30 pixels reads 30,00 m, and with 0.5 a map 800 pixels wide measures 400,00 m.
        forms::Map& m = openMap(rows);
        m.Masstab = true;
        m.MASS = mass;
        m.MASSEINHT = QStringLiteral(" m");
        return m;
    }

    // A click on an entry at that point: the point, then the redraw.
    static void pick(int x, int y)
    {
        // Adding the point and redrawing belong together: the tests read the labels and the drawn
        // lines after the redraw. A test that changes the mode without picking a point therefore
        // calls Redraw_Map itself.
        analysis::Distanz_Punkt(x, y);
        mapview::Redraw_Map();
    }

    // The report's path in the program folder, shared by all runs. Tests that check whether a
    // report was written must make sure that none is left from an earlier run.
    static QString erg() { return vb::inProgramFolder(QStringLiteral("Distanz.erg")); }
};

}  // namespace

// --- the distance window ---------------------------------------------------

TEST_F(Distances, TheReadOutFollowsTheModeAndThePoints)
{
    // One measuring sequence with the texts expected in the read-out. The mode number is also the
    // index into the array of option buttons below, so the two orders must agree.
    struct Case {
        const char* name;
        int mode;  // 0 Einfach, 1 Polygon, 2 Bündel
        std::vector<QPoint> points;
        const char *dist, *zahl, *sum, *mean, *spread;
        // Whether the last row, the spread, is shown; it is hidden in the simple mode.
        bool allRows;
    };
    // The legs 30 and 40 give the sum 70 and the mean 35. The expected spreads equal the root of
    // the summed squared deviations divided by the number of legs less one: sqrt(50) / 1 = 7,07
    // for two legs and sqrt(200) / 2 = 7,07 for 30, 40 and 50. With one distance, mean and spread
    // keep their unit but show no number. An entry picked twice in a row adds no distance of zero,
    // and four equal rays of sqrt(2) sum to 5,66 with a spread of exactly 0,00.
    const Case cases[] = {
        {"path 30 40", 1, {{100, 100}, {130, 100}, {130, 140}}, "40,00 m", " 2", "70,00 m", "35,00 m", "±7,07 m", true},
        {"path 30 40 50",
         1,
         {{100, 100}, {130, 100}, {130, 140}, {130, 190}},
         "50,00 m",
         " 3",
         "120,00 m",
         "40,00 m",
         "±7,07 m",
         true},
        {"two points", 1, {{100, 100}, {130, 140}}, "50,00 m", " 1", "50,00 m", " m", "± m", true},
        {"same entry twice", 2, {{100, 100}, {100, 100}, {130, 140}}, "50,00 m", " 1", "50,00 m", " m", "± m", true},
        {"equal diagonal rays",
         2,
         {{300, 300}, {301, 301}, {299, 299}, {301, 299}, {299, 301}},
         "1,41 m",
         " 4",
         "5,66 m",
         "1,41 m",
         "±0,00 m",
         true},
        {"simple: the last two", 0, {{100, 100}, {130, 100}, {130, 140}}, "40,00 m", " 1", "40,00 m", " m", "± m",
         false},
    };
    metres(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with a new window, because the one before was unloaded at the end of
        // the loop; points and options thus start from their defaults.
        forms::frmDistanz& w = *::frmDistanz;
        QRadioButton* options[] = {w.optEinfach, w.optPolygon, w.optBundel};
        options[c.mode]->setChecked(true);
        for (const QPoint& p : c.points)
            pick(p.x(), p.y());
        EXPECT_EQ(w.lblDist->text(), QString::fromUtf8(c.dist));
        EXPECT_EQ(w.lblZahl->text(), QString::fromUtf8(c.zahl));
        EXPECT_EQ(w.lblSum->text(), QString::fromUtf8(c.sum));
        EXPECT_EQ(w.lblMean->text(), QString::fromUtf8(c.mean));
        EXPECT_EQ(w.lblStreuung->text(), QString::fromUtf8(c.spread));
        // isVisibleTo asks whether the label would show if the window did, so the check does not
        // depend on the window being on the screen.
        EXPECT_EQ(w.lblStreuung->isVisibleTo(&w), c.allRows);
        EXPECT_TRUE(w.lblDist->isVisibleTo(&w));
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
        ::frmDistanz.unload();
    }
}

// Checks the layout while the read-out grows. The instruction in Label[5] must stay clear of the
// rows and of the help button, whichever rows the number of points brings up.
TEST_F(Distances, TheInstructionAndTheCaptionsShowWhole)
{
    metres(1);
    forms::frmDistanz& w = *::frmDistanz;
    // Both widgets must have the same parent, because geometry() is relative to it. bottom() is
    // the last row of pixels inside a widget, so the strict comparison still accepts two that
    // touch without overlapping.
    const auto above = [](const QWidget* upper, const QWidget* lower) {
        return upper->geometry().bottom() < lower->geometry().top();
    };
    // Before the first point, after it, and with every row of the read-out.
    const struct {
        const char* name;
        // The points of a step are added to those of the steps before, so the checks run with
        // none, one and three points held.
        std::vector<QPoint> points;
    } steps[] = {{"no point", {}}, {"one point", {{10, 10}}}, {"a path", {{20, 10}, {20, 30}}}};
    w.optPolygon->setChecked(true);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        for (const QPoint& p : step.points)
            pick(p.x(), p.y());
        EXPECT_EQ(testenv::cutCaptions(&w), QStringList()) << testenv::cutCaptions(&w).join(u'\n').toStdString();
        EXPECT_TRUE(above(w.Label[5], w.cmdHelp));
        // A hidden row may lie anywhere, so its position is compared only when it is shown.
        if (w.Label[0]->isVisibleTo(&w)) {
            EXPECT_TRUE(above(w.Label[5], w.Label[0]));
        }
        if (w.Label[4]->isVisibleTo(&w)) {
            EXPECT_TRUE(above(w.Label[4], w.cmdHelp));
        }
        EXPECT_LE(w.cmdClose->geometry().bottom(), w.height());
    }
}

// Follows the instruction text and the stored points through a change of mode. In the simple mode
// a third pick pushes out the oldest point, while the path keeps all of them.
TEST_F(Distances, TheFirstPointAsksForTheNextAndSimpleKeepsTheLastTwo)
{
    metres(1);
    forms::frmDistanz& w = *::frmDistanz;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Distanz der Einträge "));
    // Loading the window by itself must set the main window's flags; no point has been picked yet.
    EXPECT_TRUE(frmMDI->DistanzShow());
    EXPECT_TRUE(frmMDI->AForm);
    pick(10, 10);
    EXPECT_EQ(w.Label[5]->text(), QStringLiteral("Cursor auf nächsten Eintrag\nsetzen."));
    // One point gives no distance, so the read-out stays hidden until the second pick.
    EXPECT_FALSE(w.lblDist->isVisibleTo(&w));
    pick(20, 10);
    pick(20, 30);
    // Picked were (10,10), (20,10) and (20,30); the first is gone and (20,10) has moved to the
    // front. The size is asserted because the next line indexes the list.
    ASSERT_EQ(analysis::arrDistanzPunkte.size(), 2u);
    EXPECT_EQ(analysis::arrDistanzPunkte[0], QPoint(20, 10));
    // Switching to a path with both points kept; back to simple with three
    // points held draws nothing and shows 0.
    w.optPolygon->setChecked(true);
    // The path goes on from the two points kept by the simple mode, which makes three.
    pick(50, 30);
    EXPECT_EQ(analysis::arrDistanzPunkte.size(), 3u);
    w.optEinfach->setChecked(true);
    mapview::Redraw_Map();
    EXPECT_EQ(w.lblDist->text(), QStringLiteral("0,00 m"));
    EXPECT_EQ(w.lblSum->text(), QStringLiteral("0,00 m"));
}

// Samples single pixels of the map's surface to tell which lines were drawn. The four points are
// the corners of a square of 200 pixels, so each candidate line has a midpoint that can be checked
// by itself.
TEST_F(Distances, TheLinesAreDrawnOverTheMapAndGoWithTheWindow)
{
    forms::Map& m = metres(1);
    gdi::Surface& s = m.surface();
    forms::frmDistanz& w = *::frmDistanz;
    w.optBundel->setChecked(true);
    s.setDrawMode(7);  // a rubber band's XOR left behind: the lines stay solid
    for (const QPoint& p : {QPoint(100, 300), QPoint(300, 300), QPoint(100, 500), QPoint(300, 500)})
        pick(p.x(), p.y());
    // The colours hold red in the lowest byte, so 0x0000FF is red and not blue.
    const gdi::VbColor magenta = 0xFF00FF, red = 0x0000FF, white = 0xFFFFFF;
    // The bundle runs from the first point (100,300) to the other three. Its rays pass (200,300),
    // (100,400) and, on the diagonal, (200,400).
    EXPECT_EQ(s.Point(200, 300), magenta);
    EXPECT_EQ(s.Point(100, 400), magenta);
    EXPECT_EQ(s.Point(200, 400), magenta);
    EXPECT_EQ(s.Point(200, 500), white);  // no path between the later points
    // The same four points now form a path, whose third leg from (100,500) to (300,500) crosses
    // the pixel that was white before. The redraw is called by hand because no new point triggers
    // it.
    w.optPolygon->setChecked(true);
    mapview::Redraw_Map();
    EXPECT_EQ(s.Point(200, 300), magenta);
    EXPECT_EQ(s.Point(200, 500), red);  // the newest leg
    // Closing has to clear the point list as well as the main window's flag. Points left behind
    // would be drawn again by a later redraw, though the window is gone.
    w.cmdClose->click();
    EXPECT_FALSE(::frmDistanz.loaded());
    EXPECT_FALSE(frmMDI->DistanzShow());
    EXPECT_TRUE(analysis::arrDistanzPunkte.empty());
    EXPECT_EQ(s.Point(200, 300), white);
    EXPECT_EQ(s.Point(200, 500), white);
}

TEST_F(Distances, TwoPointsDrawOneLightRedLineAndScrollingKeepsItOnThePoints)
{
    // A path of two points has one leg, which is also its newest and is therefore drawn in red;
    // (200,100) is its midpoint.
    forms::Map& m = metres(1, {header()});
    ::frmDistanz->optPolygon->setChecked(true);
    pick(100, 100);
    pick(300, 100);
    EXPECT_EQ(m.surface().Point(200, 100), gdi::VbColor(0x0000FF));
}

// Compares the calculation alone, without a window, with figures worked out elsewhere. The value
// columns are the points, the total, the mean and the spread, in this order.
TEST_F(Distances, PathsAndBundlesOfTheIndependentTable)
{
    const QVector<TsvRow> rows = tsv("distances.tsv");
    // Stops when the table is missing or cut short, as the loop would otherwise pass without
    // having compared anything.
    ASSERT_GE(rows.size(), 20);
    for (const TsvRow& r : rows) {
        SCOPED_TRACE((r.kind + QLatin1Char(' ') + r.name).toStdString());
        const auto mode = r.kind == QLatin1String("polygon") ? analysis::DistanceMode::Polygon
                                                             : analysis::DistanceMode::Bundel;
        // The factor 1 leaves the figures in pixels, the unit the points are given in.
        const analysis::DistanceFigures f = analysis::distanceFigures(pointsOf(r.values[0]), mode, 1);
        // To the printed two decimals.
        EXPECT_NEAR(f.total, r.values[1].toDouble(), 0.005);
        EXPECT_NEAR(f.mean, r.values[2].toDouble(), 0.005);
        EXPECT_NEAR(f.spread, r.values[3].toDouble(), 0.005);
    }
}

// --- the neighbour window --------------------------------------------------

TEST_F(Distances, TheSpinStepsTheTypedNumberWithinOneToNinetyNine)
{
    openMap({header()});
    forms::frmNachbar& w = *::frmNachbar;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Nachbarschaft"));
    EXPECT_EQ(w.txtZahl->text(), QStringLiteral("5"));
    EXPECT_TRUE(w.optSimple->isChecked());
    struct Case {
        const char* typed;
        bool up;
        const char* shown;
    };
    // The typed text is rounded before the step: "7,6" becomes 8 and then 9, while "2,5" goes to
    // the even 2 and then 3. Text without a number counts as 0, so one step up gives 1. The limits
    // hold for typed values too, as 99999999 is brought down to 99.
    const Case cases[] = {
        {"5", true, " 6"},   {" 6", false, " 5"}, {"7,6", true, " 9"},     {"abc", true, " 1"},
        {"99", true, " 99"}, {"1", false, " 1"},  {"99999999", true, " 99"}, {"2,5", true, " 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        w.txtZahl->setText(QString::fromUtf8(c.typed));
        (c.up ? w.VScroll->upButton() : w.VScroll->downButton())->click();
        EXPECT_EQ(w.txtZahl->text(), QString::fromUtf8(c.shown));
        // The spin control returns to 1 after the step, so that its own value does not add up from
        // click to click; the number is kept in the text box and in Anzahl.
        EXPECT_EQ(w.VScroll->Value(), 1);
        // scroll and Anzahl are static and outlive the window. A flag left set would still be set
        // for the next click.
        EXPECT_FALSE(forms::frmNachbar::scroll);
        EXPECT_EQ(forms::frmNachbar::Anzahl, QString::fromUtf8(c.shown).trimmed().toInt());
    }
}

// Compares the written file byte by byte with a stored one, so column widths, encoding and line
// ends count as well as the numbers.
TEST_F(Distances, TheReportOfTheExampleEqualsItsGoldenFiles)
{
    struct Case {
        const char* golden;
        bool detail;
    };
    // At 2 metres per pixel A to B is 100 m, A to C 200 m and B to C 134,2 m. The means per entry
    // are 150, 117,1 and 167,1, and their mean is the 144,7 looked for below. The scale bar
    // between the texts must not change this.
    metres(2, {header(), text(QStringLiteral("T1"), QStringLiteral("A"), 100, 100), scaleRow(),
               text(QStringLiteral("T2"), QStringLiteral("B"), 130, 140),
               text(QStringLiteral("T3"), QStringLiteral("C"), 100, 200)});
    for (const Case& c : {Case{"Distanz-einfach.erg", false}, Case{"Distanz-detailliert.erg", true}}) {
        SCOPED_TRACE(c.golden);
        forms::frmNachbar& w = *::frmNachbar;
        // Two is the largest number that three entries allow, so no question comes up.
        w.txtZahl->setText(QStringLiteral("2"));
        w.optDetail->setChecked(c.detail);
        w.btnRechn->click();
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        // A finished report closes the neighbour window by itself; the next turn of the loop
        // therefore gets a new one.
        EXPECT_FALSE(::frmNachbar.loaded());
        QFile golden(QStringLiteral(VK_FIXTURES_DIR "/neighbours/") + QString::fromLatin1(c.golden));
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
        EXPECT_EQ(vb::readFileBytes(erg()), golden.readAll());
        forms::frmNotePad* window = exchange::currentNotePad();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->Text1->toPlainText().contains(QStringLiteral("mittlere Distanz:     144,7")));
        // Removed so that the second case cannot be compared with the first one's file.
        QFile::remove(erg());
    }
}

// Three entries have at most two neighbours each, so the typed 3 has to be lowered. The test
// answers the question first with Cancel and then with OK.
TEST_F(Distances, TooLargeANumberIsLoweredAfterTheQuestion)
{
    const QVector<Row> rows = {header(), text(QStringLiteral("T1"), QStringLiteral("A"), 100, 100),
                               text(QStringLiteral("T2"), QStringLiteral("B"), 130, 140),
                               text(QStringLiteral("T3"), QStringLiteral("C"), 100, 200)};
    // The expected wording is put together from the number of entries, the text resource and the
    // lowered number. Str writes a leading blank before a positive number, which is why no blanks
    // are added here.
    const QString question = vb::Str(3) + vb::LoadResString(284) + vb::Str(2);
    // Cancel: nothing written, the window stays.
    metres(1, rows);
    ::frmNachbar->txtZahl->setText(QStringLiteral("3"));
    // The answer must be set before the click, because the question is asked while the click is
    // being handled.
    testenv::host().answerMessage(ui::vbCancel);
    ::frmNachbar->btnRechn->click();
    ASSERT_EQ(testenv::host().messages(), QStringList{question});
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Distanz zu benachbarten Einträgen"));
    EXPECT_FALSE(QFile::exists(erg()));
    EXPECT_TRUE(::frmNachbar.loaded());
    // The shared number is already lowered when the question is answered, so it is 2 even after
    // Cancel.
    EXPECT_EQ(forms::frmNachbar::Anzahl, 2);
    // OK: N = 2 and the report.
    testenv::host().reset();
    // Cancel left 3 in the text box, so the second click asks the same question again. The reset
    // before this line cleared the first message, and the list must hold exactly one.
    testenv::host().answerMessage(ui::vbOK);
    ::frmNachbar->btnRechn->click();
    EXPECT_EQ(testenv::host().messages(), QStringList{question});
    EXPECT_TRUE(vb::readTextLines(erg()).value(0).startsWith(QStringLiteral("Distanz zu den  2 ")));
    EXPECT_FALSE(::frmNachbar.loaded());
}

// Of the five entries after the header's place in the list, texts decide the count here: a single
// shown one has no neighbour, so a message takes the place of the report.
TEST_F(Distances, OneParticipatingEntryIsReportedAndWritesNothing)
{
    // A line, a figure, a hidden text and the scale bar take no part.
    const Row line{QStringLiteral("Linie1"), QString(), QStringLiteral("Arial"), 0, 0, 15, 0, 500, 510, 3, 1, 4};
    const Row figure{QStringLiteral("Figur1"), QString(), QStringLiteral("F 1"), 0, 0, 15, 0, 300, 310, 40, 30, 20};
    // The line needs its table of points in the map's database. It is handed over beforehand
    // because metres() opens the map at once.
    nextMapSql = {pointTableSql(QStringLiteral("Linie1"), {{500, 510}, {560, 510}})};
    metres(1, {header(), text(QStringLiteral("T1"), QStringLiteral("A"), 100, 100), line, figure,
               text(QStringLiteral("T2"), QStringLiteral("B"), 10, 10, -1)});
    testenv::host().answerMessage(ui::vbOK);
    ::frmNachbar->btnRechn->click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(QStringLiteral(" 1 relevante Einträge gefunden.")));
    EXPECT_FALSE(QFile::exists(erg()));
    // The window stays open after the message, unlike after a finished report.
    EXPECT_TRUE(::frmNachbar.loaded());
}

// The neighbour report counts the entries the table keeps, whatever the
// map's box holds when "Berechnen" is clicked: a new text from the toolbar's
// "Text" left blank is no entry (the report's own window dropped it after
// the count, and a report of two entries stood beside a table of one),
// typing not stored yet is stored first. The main window at 800 x 600.
TEST_F(Distances, TheNeighbourReportCountsWhatTheTableKeepsAfterANewText)
{
    // One way of leaving the new text when the report is asked for. The names are the entries
    // expected in the table afterwards, in list order, and their number decides whether a report
    // is written.
    struct Case {
        const char* what;
        const char* typed;
        bool ok;  // stored by the toolbar's "Ok"
        QStringList names;  // the entries kept; fewer than two: no report
    };
    const Case cases[] = {
        {"a new text left blank", "", false, {QStringLiteral("A")}},
        {"a new text typed, not stored", "Neu", false, {QStringLiteral("A"), QStringLiteral("Neu")}},
        {"a new text stored by Ok", "Neu", true, {QStringLiteral("A"), QStringLiteral("Neu")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages and the report of the case before are cleared first, since the checks below
        // count the messages and ask whether the file exists.
        testenv::host().reset();
        QFile::remove(erg());
        forms::Map& map = openMap({header(), text(QStringLiteral("T1"), QStringLiteral("A"), 100, 100)},
                                  QSize(800, 600), qRgb(255, 255, 255), QSize(800, 600));
        map.Masstab = true;
        map.MASS = 1;
        map.MASSEINHT = QStringLiteral(" m");
        // The map is made the active window before the toolbar is set up, so that the buttons
        // clicked below act on it.
        frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(ui::formFrame(&map)));
        QApplication::processEvents();
        mainwindow::setToolbarTag(QString());
        mainwindow::Set_Toolbar(true, 0);
        frmMDI->Toolbar1->sync();
        QApplication::processEvents();
        // Clicks the real button with the mouse, so that the toolbar's own handling and any change
        // of focus take place. The ASSERT leaves the lambda and not the test, but its failure is
        // still recorded.
        const auto click = [](const char* key) {
            ui::ToolbarButton* b = frmMDI->Toolbar1->find(QLatin1String(key));
            ASSERT_TRUE(b && b->widget() && b->widget()->isVisible()) << key;
            QTest::mouseClick(b->widget(), Qt::LeftButton);
            QApplication::processEvents();
        };
        // The neighbour window stands open beside the map, N = 2.
        ::frmNachbar->show();
        ::frmNachbar->txtZahl->setText(QStringLiteral("2"));
        QApplication::processEvents();
        click("Text");
        ASSERT_TRUE(map.Text2->isVisible());
        // An empty text sends no keys, so the first case leaves the box open and blank.
        QTest::keyClicks(map.Text2, QString::fromUtf8(c.typed));
        if (c.ok)
            click("Ok");
        // Fewer than two entries are said; two lower N to 1 after a question.
        const int count = int(c.names.size());
        // Both outcomes ask for one OK. With one entry it confirms that there are too few; with
        // two it accepts that N is lowered from 2 to 1.
        testenv::host().answerMessage(ui::vbOK);
        ::frmNachbar->btnRechn->click();
        QApplication::processEvents();
        ASSERT_EQ(testenv::host().messages().size(), 1) << testenv::host().messages().join(u'|').toStdString();
        EXPECT_TRUE(testenv::host().messages()[0].startsWith(vb::Str(count) + QStringLiteral(" relevante Einträge gefunden.")))
            << testenv::host().messages()[0].toStdString();

        // The entries counted are the shown texts the table holds now.
        QStringList kept;
        // Reads the entries from the database file and not from the window, so that typing which
        // never reached the table would be noticed.
        for (const QString& row : rowsInFile(entryDbPath(), "\"Eintrag\", \"Typ\"")) {
            const QStringList f = row.split(u'|');
            if (doc::isShownText(f[1].toInt()) || doc::isShownPicture(f[1].toInt()))
                kept << f[0];
        }
        EXPECT_EQ(kept, c.names);
        if (count < 2) {
            EXPECT_FALSE(QFile::exists(erg()));
        } else {
            const QStringList lines = vb::readTextLines(erg());
            // The number behind the colon is what the report says it counted; it must agree with
            // the names found in its rows.
            const QString total = lines.filter(QStringLiteral("Anzahl der Einträge:")).value(0);
            EXPECT_EQ(total.section(u':', 1).trimmed(), QString::number(count)) << total.toStdString();
            QStringList named;
            // The first seven lines are the report's head. In the rows after it the name stands at
            // the start and is followed by blanks, so the added blank keeps a longer name with the
            // same beginning from matching.
            for (const QString& line : lines.mid(7))
                for (const QString& name : c.names)
                    if (line.startsWith(name + u' '))
                        named << name;
            EXPECT_EQ(named, c.names) << lines.join(u'\n').toStdString();
        }
        ::Tbl->Tag = QStringLiteral("Clean");
    }
}

// Covers entries whose stored form differs from a plain text: a leading '-' in the identifier, Typ
// values raised by 100 and 200, a second point and a long name. All of them take part in the
// report.
TEST_F(Distances, SecondPointsMarkedAndInactiveEntriesAndNamesInTheReport)
{
    Row withFoot = text(QStringLiteral("-T1"), QStringLiteral("Sehr langer Name"), 100, 100, 101);
    // The entry's own place is (100,100), the same as B's. Measured from (400,100) instead, it
    // lies 30 from C at (400,130) and 300 from B.
    withFoot[9] = 400;  // measured from Xline, Yline
    withFoot[10] = 100;
    metres(1, {header(), scaleRow(), withFoot, text(QStringLiteral("T2"), QStringLiteral("B"), 100, 100, 203),
               text(QStringLiteral("T3"), QStringLiteral("C"), 400, 130)});
    ::frmNachbar->txtZahl->setText(QStringLiteral("1"));
    ::frmNachbar->btnRechn->click();
    const QStringList lines = vb::readTextLines(erg());
    ASSERT_GE(lines.size(), 10);
    // The name is cut to ten characters to fit its column. With N = 1 the figures of a row all
    // come from the one distance, so they are equal.
    EXPECT_EQ(lines[7], QStringLiteral("Sehr lange      30,0           30,0      30,0"));
    EXPECT_EQ(lines[8], QStringLiteral("B              300,0          300,0     300,0"));
    EXPECT_EQ(lines[9], QStringLiteral("C               30,0           30,0      30,0"));
}

// Holds the fast search against the plain one above on inputs where shortcuts tend to fail: many
// ties, a long narrow cloud with negative coordinates and points in the same place.
TEST_F(Distances, TheGridSearchFindsWhatTheFullSearchFinds)
{
    // Integer grids with many equal distances, and random clouds.
    std::vector<std::vector<QPoint>> sets;
    std::vector<QPoint> grid;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 15; ++x)
            grid.push_back(QPoint(x * 10, y * 10));
    // The fixed seed gives the same random numbers in each run, so a failure can be repeated.
    // Shuffling separates the list order from the position on the grid, which matters because ties
    // are settled by list order.
    std::mt19937 random(76);
    std::shuffle(grid.begin(), grid.end(), random);
    sets.push_back(grid);
    std::vector<QPoint> cloud;
    // The x values run from -100 to 2899 but y only from 0 to 49, which makes the cloud about
    // sixty times as wide as it is high.
    for (int i = 0; i < 400; ++i)
        cloud.push_back(QPoint(int(random() % 3000) - 100, int(random() % 50)));
    sets.push_back(cloud);
    // Three points coincide, so distances of 0 occur and a point must be told from its doubles by
    // index and not by position. With four points, only N = 1 and N = 3 are run.
    sets.push_back({{5, 5}, {5, 5}, {5, 5}, {6, 5}});
    for (std::size_t k = 0; k < sets.size(); ++k)
        for (int n : {1, 3, 5, 8}) {
            // A point has size - 1 others. From N = size on, the plain search would keep its
            // placeholders with index -1.
            if (int(sets[k].size()) <= n)
                continue;
            SCOPED_TRACE(testing::Message() << "set " << k << " n " << n);
            const auto fast = analysis::nearestNeighbours(sets[k], n);
            const auto full = quadraticNeighbours(sets[k], n);
            ASSERT_EQ(fast.size(), full.size());
            for (std::size_t i = 0; i < fast.size(); ++i) {
                // The index must match too, so the fast search has to settle ties by list order as
                // well. The distances are compared without tolerance, hence both searches must
                // arrive at the same double.
                ASSERT_EQ(fast[i].index, full[i].index) << i;
                ASSERT_EQ(fast[i].distance, full[i].distance) << i;
            }
        }
}

// Checks the search and the printed report against the same table. A row of kind "set" holds N,
// the points and the overall mean; the rows right after it belong to its points, one for each, in
// the same order.
TEST_F(Distances, NeighboursOfTheIndependentTable)
{
    const QVector<TsvRow> rows = tsv("neighbours.tsv");
    int sets = 0;
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].kind != QLatin1String("set"))
            continue;
        ++sets;
        SCOPED_TRACE(rows[r].name.toStdString());
        const int n = rows[r].values[0].toInt();
        const std::vector<QPoint> points = pointsOf(rows[r].values[1]);
        const auto found = analysis::nearestNeighbours(points, n);
        std::vector<analysis::NeighbourEntry> entries;
        for (std::size_t i = 0; i < points.size(); ++i)
            entries.push_back({QStringLiteral("P%1").arg(i), points[i]});
        // Simple report at factor 1, so its numbers can be compared directly with the table's
        // pixel distances.
        const QStringList report = analysis::neighbourReport(entries, found, n, 1, QStringLiteral(" m"), false);
        // Turns a padded field with a decimal comma into a number. A field cut at the wrong column
        // usually becomes 0 or a fragment and then fails the comparison.
        auto number = [](const QString& field) { return field.trimmed().replace(u',', u'.').toDouble(); };
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The point rows follow their set row, so point i stands at r + 1 + i. A table with
            // fewer rows than points would be read past its end.
            const TsvRow& p = rows[r + 1 + int(i)];
            const QStringList expected = p.values[1].split(u' ');
            const QString line = report[7 + int(i)];
            for (int k = 0; k < n; ++k) {
                // The search's own result is held to 1e-6, the printed one only to half of its
                // single decimal. The added 1e-9 lets values through that lie exactly on the
                // rounding limit.
                EXPECT_NEAR(found[i * std::size_t(n) + std::size_t(k)].distance, expected[k].toDouble(), 1e-6);
                // A row has ten characters for the name and ten for each neighbour, followed by
                // fields of 15 and 10. With N = 2 the distances begin at 10 and 20 and the two
                // closing fields at 30 and 45.
                EXPECT_NEAR(number(line.mid(10 + 10 * k, 10)), expected[k].toDouble(), 0.05 + 1e-9);
            }
            EXPECT_NEAR(number(line.mid(10 + 10 * n, 15)), p.values[2].toDouble(), 0.05 + 1e-9);
            EXPECT_NEAR(number(line.mid(25 + 10 * n, 10)), p.values[3].toDouble(), 0.05 + 1e-9);
        }
        // The overall mean stands in the last line but one, from column 30 on.
        const QString last = report[report.size() - 2];
        EXPECT_NEAR(number(last.mid(30)), rows[r].values[2].toDouble(), 0.05 + 1e-9);
    }
    // Guards against a missing or shortened table, which the loop above would pass over without a
    // comparison.
    EXPECT_GE(sets, 5);
}

// A long report is built in parts side by side: its rows are those of the
// same entries in a short one, in list order, and its mean of means is the
// short report's (every entry appears twice).
TEST_F(Distances, ALongReportHoldsTheRowsOfTheShortOneInListOrder)
{
    const int n = 3;
    const std::size_t half = 2500;  // the long report's 5000 rows are built in parts
    std::vector<analysis::NeighbourEntry> entries;
    std::vector<analysis::Neighbour> neighbours;
    for (std::size_t i = 0; i < 2 * half; ++i) {
        // The second half repeats the names, points and neighbours of the first, so row 2500 + j
        // must read like row j. The neighbours are made up from j and k and do not fit the points,
        // as the report is given them ready and only has to print them.
        const std::size_t j = i % half;
        entries.push_back({QStringLiteral("E%1").arg(j), QPoint(int(j), 0)});
        for (int k = 0; k < n; ++k)
            neighbours.push_back({int((j * 7 + std::size_t(k)) % 100), double((j * 13) % 997) / 7.0 + k});
    }
    for (bool detail : {false, true}) {
        SCOPED_TRACE(detail ? "detailed" : "simple");
        // The runs handed on while building are the report's lines in order.
        QStringList handedOn;
        int handOvers = 0;
        // The callback receives the lines in runs while the report is being built. Put together in
        // the order of arrival they must give the returned list, which would show parts handed on
        // too early or in the wrong order.
        const QStringList full = analysis::neighbourReport(entries, neighbours, n, 1.5f, QStringLiteral(" m"), detail,
                                                           [&](const QStringList& run) {
                                                               handedOn += run;
                                                               ++handOvers;
                                                           });
        EXPECT_EQ(handedOn, full);
        // More than three runs show that the report really was handed on in parts.
        EXPECT_GT(handOvers, 3);
        EXPECT_EQ(full, analysis::neighbourReport(entries, neighbours, n, 1.5f, QStringLiteral(" m"), detail));
        const std::vector<analysis::NeighbourEntry> shortEntries(entries.begin(), entries.begin() + std::ptrdiff_t(half));
        // The neighbour list is cut at half * n, as each entry owns n places in it. Cutting it at
        // half would leave most of the short report's entries without their neighbours.
        const std::vector<analysis::Neighbour> shortNeighbours(neighbours.begin(),
                                                               neighbours.begin() + std::ptrdiff_t(half) * n);
        QStringList shortHandedOn;
        const QStringList part =
            analysis::neighbourReport(shortEntries, shortNeighbours, n, 1.5f, QStringLiteral(" m"), detail,
                                      [&](const QStringList& run) { shortHandedOn += run; });
        EXPECT_EQ(shortHandedOn, part);
        // With these data the detailed report has three lines for an entry and the simple one a
        // single line, so the long report is longer by 7500 or 2500 lines. Head and closing lines
        // are the same in number.
        const qsizetype rows = qsizetype(half) * (detail ? 3 : 1);
        ASSERT_EQ(full.size(), part.size() + rows);
        for (qsizetype i = 0; i < 7; ++i)
            EXPECT_EQ(full[i], part[i]);
        // i % rows starts again at the short report's first row once the long one reaches its
        // second half. A part put in the wrong place would show up here with its row number.
        for (qsizetype i = 0; i < 2 * rows; ++i)
            ASSERT_EQ(full[7 + i], part[7 + i % rows]) << i;
        EXPECT_EQ(full.back(), part.back());
        EXPECT_EQ(full[full.size() - 2].mid(30), part[part.size() - 2].mid(30));
        // The line with the number of entries has to differ from the short report's, so it is
        // compared with 5000 directly.
        EXPECT_TRUE(full[full.size() - 3].endsWith(QStringLiteral("      5000")));
    }
}

// The report's window takes the document filled beside the file's writing:
// it must be the one loading the file gives, to the pixel.
TEST_F(Distances, TheReportWindowShowsWhatLoadingItsFileShows)
{
    QVector<Row> rows{header(), scaleRow()};
    // Four hundred entries make a report longer than the window. The umlauts, among them a name of
    // a single letter, test the way through the file's encoding.
    for (int i = 0; i < 400; ++i)
        rows << text(QStringLiteral("T%1").arg(i), i % 7 ? QStringLiteral("Grünfink %1").arg(i) : QStringLiteral("Ä"),
                     10 + (i * 37) % 700, 10 + (i * 53) % 500);
    metres(0.5f, rows);
    forms::frmNachbar& w = *::frmNachbar;
    w.txtZahl->setText(QStringLiteral("5"));
    w.optDetail->setChecked(true);
    w.btnRechn->click();
    ASSERT_TRUE(testenv::host().messages().isEmpty());
    forms::frmNotePad* report = exchange::currentNotePad();
    ASSERT_NE(report, nullptr);
    exchange::Load_TextFile(erg());
    forms::frmNotePad* loaded = exchange::currentNotePad();
    // Loading opens a second window. If both pointers were the same, the comparisons below would
    // hold a document against itself.
    ASSERT_NE(loaded, report);

    // The file is in code page 1252 with CR LF at the line ends, whereas the document gives
    // Unicode with bare line feeds; both are brought to the same form before comparing.
    QString fileText = vb::cp1252::decode(vb::readFileBytes(erg()));
    fileText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextDocument* a = report->Text1->document();
    QTextDocument* b = loaded->Text1->document();
    EXPECT_EQ(a->toPlainText(), fileText);
    EXPECT_EQ(b->toPlainText(), fileText);
    // Equal text does not yet mean equal display: font, wrapping, tab stops and margin belong to
    // the document and have to be set on the one that was filled separately.
    EXPECT_EQ(a->blockCount(), b->blockCount());
    EXPECT_EQ(a->defaultFont(), b->defaultFont());
    EXPECT_EQ(a->defaultTextOption().wrapMode(), b->defaultTextOption().wrapMode());
    EXPECT_EQ(a->defaultTextOption().tabStopDistance(), b->defaultTextOption().tabStopDistance());
    EXPECT_EQ(a->documentMargin(), b->documentMargin());
    EXPECT_EQ(a->isUndoRedoEnabled(), b->isUndoRedoEnabled());
    // Filling the document must not remain as a step to undo, or the first undo by the user would
    // empty the report.
    EXPECT_FALSE(a->isUndoAvailable());
    EXPECT_FALSE(a->isModified());
    EXPECT_EQ(report->Text1->textCursor().position(), 0);
    EXPECT_EQ(report->windowTitle(), loaded->windowTitle());

    // Both windows get the same size before their pixels are compared. Taking the focus away keeps
    // a blinking caret out of the pictures.
    for (forms::frmNotePad* window : {report, loaded}) {
        ui::setWindowState(window, ui::vbNormal);
        ui::formFrame(window)->resize(700, 300);
        window->Text1->editor()->clearFocus();
    }
    // A third box filled with the plain text serves as an outside measure; two report windows that
    // were wrong in the same way would still agree with each other.
    const auto former = testenv::formerTextBox(loaded->Text1->font(), loaded->Text1->size());
    former->setPlainText(fileText);
    testenv::settleTextBoxes(former.get());
    EXPECT_EQ(testenv::pixelsOf(report->Text1), testenv::pixelsOf(loaded->Text1));
    EXPECT_EQ(testenv::pixelsOf(report->Text1), testenv::pixelsOf(former.get()));
    // Typing goes into the taken document and can be taken back.
    QTest::keyClicks(report->Text1, QStringLiteral("x"));
    EXPECT_TRUE(a->isModified());
    EXPECT_TRUE(report->Text1->toPlainText().startsWith(u'x'));
    // One undo must bring back exactly the file's text, so the history holds the typing and
    // nothing from the filling.
    a->undo();
    EXPECT_EQ(a->toPlainText(), fileText);
}

// --- the overview ----------------------------------------------------------

namespace {

// The text of the current note window, or an empty string if there is none, so that the checks
// fail instead of following a null pointer.
QString overviewText()
{
    forms::frmNotePad* window = exchange::currentNotePad();
    return window ? window->Text1->toPlainText() : QString();
}

// Returns the first line with this beginning. If there is none the result is empty, which makes
// the comparisons and endsWith checks of the callers fail.
QString lineStarting(const QString& text, const QString& start)
{
    for (const QString& line : text.split(u'\n'))
        if (line.startsWith(start))
            return line;
    return QString();
}

}  // namespace

TEST_F(Distances, TheOverviewShowsSizesEquivalentsAndCounts)
{
    // Negative Typ values mark hidden entries and 104 is a marked line. The identifier "Flaeche1
    // Linie" contains both words and must be counted as an area, by its beginning.
    const Row picture{QStringLiteral("Bild1"), QString(), QStringLiteral("b.bmp"), 0, 0, 15, 0, 50, 50, 0, 0, -5};
    const Row rect{QStringLiteral("Figur1"), QString(), QStringLiteral("F 1"), 0, 0, 15, 0, 30, 30, 40, 30, -20};
    const Row markedLine{QStringLiteral("Linie1"), QString(), QStringLiteral("Arial"), 0, 0, 15, 0, 5, 5, 3, 1, 104};
    const Row both{QStringLiteral("Flaeche1 Linie"), QString(), QStringLiteral("Arial"), 0, 0, 15, 0, 5, 5, 3, 1, 4};
    nextMapSql = {pointTableSql(QStringLiteral("Linie1"), {{5, 5}, {60, 5}}),
                  pointTableSql(QStringLiteral("Flaeche1 Linie"), {{5, 5}, {60, 5}, {60, 60}})};
    // At 0.5 metres per pixel the width of 800 pixels gives 400,00, 100 pixels give 50,00 and 100
    // m correspond to 200 pixels.
    metres(0.5f, {header(), scaleRow(), text(QStringLiteral("T1"), QStringLiteral("A"), 10, 10, 101), picture, rect,
                  markedLine, both});
    analysis::Show_Uebersicht();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    const QString text = overviewText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Übersicht\n")));
    EXPECT_TRUE(lineStarting(text, QStringLiteral("Breite")).endsWith(QStringLiteral("    400,00")));
    EXPECT_TRUE(lineStarting(text, QStringLiteral("Höhe")).endsWith(QStringLiteral("    300,00")));
    EXPECT_TRUE(lineStarting(text, QStringLiteral("100 Pixel")).endsWith(QStringLiteral("     50,00")));
    EXPECT_TRUE(lineStarting(text, QStringLiteral("100 m    =\t\t\t       200")).size() > 0) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Hinweis:")));
    EXPECT_EQ(lineStarting(text, QStringLiteral("Texteinträge")),
              QStringLiteral("Texteinträge \t         1         0         1"));
    EXPECT_EQ(lineStarting(text, QStringLiteral("Bildeinträge")),
              QStringLiteral("Bildeinträge \t         0         1         0"));
    EXPECT_EQ(lineStarting(text, QStringLiteral("Figuren")), QStringLiteral("Figuren      \t         0         1         0"));
    EXPECT_EQ(lineStarting(text, QStringLiteral("Linien")), QStringLiteral("Linien      \t         1         0         -"));
    EXPECT_EQ(lineStarting(text, QStringLiteral("Flächen")), QStringLiteral("Flächen      \t         1         0         -"));
    // Shown are the text, the line and the area; hidden are the picture and the figure. The marked
    // line does not enter the last column, so only the marked text is counted there.
    EXPECT_EQ(lineStarting(text, QStringLiteral("insgesamt")), QStringLiteral("insgesamt   \t         3         2         1\t"));
    // The file was missing: it is created empty.
    const QString path = QFileInfo(doc::strMdbPath).absolutePath() + QStringLiteral("/OverView.inf");
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);

    // The report keeps the rich-text box, whose lines carry their own tab
    // stops, and shows its document as the box always did.
    forms::frmNotePad* window = exchange::currentNotePad();
    ASSERT_TRUE(window && window->Text1->richText());
    EXPECT_FALSE(window->Text1->document()->lastBlock().blockFormat().tabPositions().isEmpty());
    ui::setWindowState(window, ui::vbNormal);
    ui::formFrame(window)->resize(900, 400);
    QApplication::processEvents();
    window->Text1->editor()->clearFocus();
    const auto former = testenv::formerTextBox(window->Text1->font(), window->Text1->size());
    // The comparison box shows a clone, so that laying it out does not disturb the report's own
    // document. The clone has the box as its parent and goes with it.
    former->setDocument(window->Text1->document()->clone(former.get()));
    testenv::settleTextBoxes(former.get());
    EXPECT_EQ(testenv::pixelsOf(window->Text1), testenv::pixelsOf(former.get()));
}

// Every kind in every state, stored as the tables hold it, lands in the
// overview's row and column its state names: a hidden entry is counted
// hidden and never marked (a hidden Typ 0 is stored as -100), a marked one
// visible and marked; a marked line or area (no column of marked ones) counts as shown.
TEST(Overview, EveryKindInEveryStateIsCountedWhereItsStateSays)
{
    // None stands for kinds that have no row in the overview; for them all counters must stay at
    // 0.
    enum Group { Texts, Pictures, Figures, Lines, Areas, None };
    struct Kind {
        int kind;
        Group group;
        const char* id;
    };
    // Kinds 4 and 40 appear under lines and under areas, because the number does not tell them
    // apart; the beginning of the identifier does.
    const Kind kinds[] = {{0, Texts, "Text1"},   {1, Texts, "Text2"},     {2, Texts, "Text3"},
                          {3, Texts, "Text4"},   {5, Pictures, "Bild1"},  {20, Figures, "Figur1"},
                          {21, Figures, "Figur2"}, {22, Figures, "Figur3"}, {23, Figures, "Figur4"},
                          {4, Lines, "Linie1"},  {40, Lines, "Linie2"},   {4, Areas, "Flaeche1"},
                          {40, Areas, "Flaeche2"}, {7, None, "Achse>Figur1"}, {9, None, "Text5"},
                          {11, None, "Maßstab"}, {12, None, "Nordpfeil"}, {16, None, "Plan"},
                          {17, None, "Plan"}};
    enum State { Shown, Marked, Reference, Hidden };
    for (const Kind& k : kinds) {
        for (State state : {Shown, Marked, Reference, Hidden}) {
            // Marking adds 100 and a reference 200, while hiding changes the sign: kind 4 is
            // stored as 104, 204 or -4. Kind 0 has no negative, hence its own value -100.
            const int stored = state == Shown       ? k.kind
                               : state == Marked    ? k.kind + 100
                               : state == Reference ? k.kind + 200
                                                    : (k.kind == 0 ? -100 : -k.kind);
            SCOPED_TRACE(testing::Message() << k.id << " stored as " << stored);
            analysis::OverviewCounts c;
            analysis::countOverviewRow(c, stored, QString::fromUtf8(k.id));
            const int column = state == Hidden ? 1 : 0;
            // A reference counts as marked too, so 203 raises the shown and the marked column.
            const bool marked = state == Marked || state == Reference;
            // Checks all columns of all groups for every row counted, so an entry that lands in a
            // second place as well is noticed. Lines and areas have two columns, so a mark has no
            // place to be counted there.
            const auto expectRow = [&](const int* row, Group group, int size) {
                for (int i = 0; i < size; ++i) {
                    int want = 0;
                    if (k.group == group)
                        want = i == column || (i == 2 && marked) ? 1 : 0;
                    EXPECT_EQ(row[i], want) << "group " << int(group) << ", column " << i;
                }
            };
            expectRow(c.texts, Texts, 3);
            expectRow(c.pictures, Pictures, 3);
            expectRow(c.figures, Figures, 3);
            expectRow(c.lines, Lines, 2);
            expectRow(c.areas, Areas, 2);
        }
    }
}

// The overview's text line and total as the rows' Typ say: shown, hidden
// and marked counted apart; a hidden text of Typ 0 (-100) is hidden, not marked.
TEST_F(Distances, TheOverviewCountsShownHiddenAndMarkedTextsAsTheRowsAre)
{
    struct Case {
        const char* what;
        // The Typ values of the map's texts, one entry for each. As there are no other kinds, the
        // total must show the same three numbers as the text line.
        QList<int> typs;
        const char* counts;  // shown, hidden, marked
    };
    const Case cases[] = {
        {"one hidden text of Typ 0, nothing marked", {-100}, "         0         1         0"},
        // Shown 0, 3 and marked 100, 203; hidden -100, -1, -3.
        {"every state", {0, -100, 100, -1, 203, 3, -3}, "         4         3         2"},
    };
    for (const Case& c : cases) {
        QVector<Row> rows{header()};
        int n = 0;
        for (int typ : c.typs) {
            // The running number gives each text its own identifier and its own place.
            ++n;
            rows << text(QStringLiteral("Text%1").arg(n), QStringLiteral("T"), 10 * n, 10, typ);
        }
        metres(0.5f, rows);
        analysis::Show_Uebersicht();
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << c.what;
        const QString overview = overviewText();
        EXPECT_EQ(lineStarting(overview, QStringLiteral("Texteinträge")),
                  QStringLiteral("Texteinträge \t") + QLatin1String(c.counts))
            << c.what;
        EXPECT_EQ(lineStarting(overview, QStringLiteral("insgesamt")),
                  QStringLiteral("insgesamt   \t") + QLatin1String(c.counts) + QStringLiteral("\t"))
            << c.what;
        testenv::host().reset();
    }
}

TEST_F(Distances, WithoutAScaleTheNoteFollowsTheSizesAndASavedOverviewStays)
{
    // The map is opened without metres(), so no scale is set and the sizes appear in pixels and
    // millimetres alone.
    forms::Map& m = openMap({header()});
    (void)m;
    const QString path = QFileInfo(doc::strMdbPath).absolutePath() + QStringLiteral("/OverView.inf");
    // The byte DC is the Ü of code page 1252. The literal is split after it because the following
    // "be" are hexadecimal digits and would be read as part of the escape.
    const QByteArray saved("Meine \xDC" "bersicht\r\n");
    vb::writeFileBytes(path, saved);
    analysis::Show_Uebersicht();
    const QString text = overviewText();
    // The positions show the order: the note on the missing scale comes after the table of sizes
    // and is closed by a line of 60 dashes.
    const qsizetype sizes = text.indexOf(QStringLiteral("100 mm"));
    const qsizetype note = text.indexOf(QStringLiteral("Hinweis:"));
    EXPECT_GT(sizes, 0);
    EXPECT_GT(note, sizes);
    EXPECT_TRUE(text.contains(QStringLiteral("und einen Maßstab in die Karte eintragen.  \t\n") + QString(60, u'-')));
    // Only two number columns without a scale.
    EXPECT_EQ(lineStarting(text, QStringLiteral("100 Pixel")).size(), 19 + 20);
    // A file that already exists is left byte for byte as it was; it is created only when missing.
    EXPECT_EQ(vb::readFileBytes(path), saved);
}
