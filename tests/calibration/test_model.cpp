// The calibration model: the point records and their layout, the resets
// and the save state once every point is defined.
#include "ToolFixture.h"

#include "calibration/CalibrationModel.h"

using namespace tooltest;

namespace {

// Get_RfptName takes its kind as a 16-bit character code. B picks a row of the three-by-three
// point layout and stores the numbers in arrGeoA, L picks a column and stores them in arrGeoB.
constexpr std::int16_t B = 'B';
constexpr std::int16_t L = 'L';

// Points 1 to 9 placed, defined and with texts; a label for point 1.
void fillPoints()
{
    // This has to come first: it gives both point arrays their ten slots, so index 9 exists below.
    // It also empties the courses and zeroes dDiv, so a test that wants values there sets them
    // after calling fillPoints.
    tiklon::Dim_Geo_Linien();
    for (int n = 1; n <= 9; ++n) {
        tiklon::GeoRfptRecord& p = tiklon::arrGeoRfPkt[size_t(n)];
        // The column differs per point, so a later check can tell whose record it reads: point 5
        // sits at 55, point 9 at 59.
        p.xPix = 50 + n;
        p.yPix = 60;
        p.Lon = 12.5;
        p.Lat = 47.5;
        p.LonText = QStringLiteral("+012,500000");
        p.LatText = QStringLiteral("+ 47,500000");
        // Whether a point counts as defined is kept in arrRefPkt, apart from its position and
        // texts in arrGeoRfPkt, so both arrays need filling.
        tiklon::arrRefPkt[size_t(n)].Status = true;
    }
    tiklon::GeoRfptRecord& first = tiklon::arrGeoRfPkt[1];
    first.xPix = 50;
    first.xTxt = 70;
    first.yTxt = 40;
    // The label text has the point's name on its first line and one coordinate on each further
    // line. Its 40 characters, CR and LF included, are padded to the field's 50.
    first.InfoText = QStringLiteral("P1\r\nLänge : 10,500000\r\nBreite: 48,250000");
}

// Looks for any black pixel in a short row just right of point 1, so the exact shape of the mark
// does not matter. The row also crosses the columns of points 3 to 7, so a false result needs
// their marks gone as well.
bool blackNearPointOne()
{
    bool black = false;
    // The mask drops the alpha byte: opaque black, 0xff000000, becomes 0.
    for (int x = 53; x <= 57; ++x)
        black = black || (tiklon::Map->surface().screenImage().pixel(x, 60) & 0xffffff) == 0;
    return black;
}

void expectCleared(const tiklon::GeoRfptRecord& p, int n)
{
    SCOPED_TRACE(n);
    EXPECT_EQ(p.xPix, 0);
    EXPECT_EQ(p.yPix, 0);
    EXPECT_EQ(p.xTxt, 0);
    EXPECT_EQ(p.yTxt, 0);
    EXPECT_EQ(p.Lon, 0);
    EXPECT_EQ(p.Lat, 0);
    // A cleared fixed text is a full width of blanks, not an empty string, hence the comparison
    // with 50 and 15 spaces.
    EXPECT_EQ(p.InfoText.text(), QString(50, QLatin1Char(' ')));
    EXPECT_EQ(p.LonText.text(), QString(15, QLatin1Char(' ')));
    EXPECT_EQ(p.LatText.text(), QString(15, QLatin1Char(' ')));
}

// Each row: how the reset is called, the answer to its question, and
// whether the points and grid are cleared.
TEST_F(Tool, ResetRefPointsAsksFirstAndClearsEverything)
{
    struct Case {
        bool ask;
        int answer;  // 0: no question expected
        bool cleared;
    };
    tiklon::forms::Map& map = openPattern(400, 300);
    for (const Case& c : {Case{true, ui::vbNo, false}, {true, ui::vbYes, true}, {false, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.ask << " " << c.answer);
        // Refilled for each case, since an earlier one may have cleared the points. The values
        // below must follow it, because it resets the arrays and dDiv.
        fillPoints();
        tiklon::arrBParm[2].T = 1;
        tiklon::arrBCourse.lines[1][5] = 77;
        tiklon::dDiv = 0.5f;
        map.Grid = 18;
        tiklon::Set_GridMenus(true);
        tiklon::Redraw_Map();
        // Proves the mark was drawn; without this, its absence after the reset would show nothing.
        ASSERT_TRUE(blackNearPointOne());
        map.Text2->show();
        // Drops whatever the setup left in the host, so the message checks below see just what
        // Reset_RefPoints shows.
        testenv::host().reset();
        if (c.answer != 0)
            testenv::host().answerMessage(c.answer);

        tiklon::Reset_RefPoints(c.ask);

        if (c.answer != 0) {
            ASSERT_NE(testenv::host().lastMessage(), nullptr);
            EXPECT_EQ(testenv::host().lastMessage()->text,
                      QStringLiteral("Wollen Sie wirklich die eingegebenen Werte für alle Referenzpunkte löschen?"));
            EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Referenzpunkte Reset"));
            EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbQuestion);
        } else {
            EXPECT_TRUE(testenv::host().messages().isEmpty());
        }
        if (!c.cleared) {
            EXPECT_EQ(map.Grid, 18);
            EXPECT_EQ(tiklon::arrGeoRfPkt[5].xPix, 55);
            EXPECT_TRUE(tiklon::arrRefPkt[9].Status);
            EXPECT_EQ(tiklon::arrBCourse.lines[1][5], 77);
            // Visibility is asked relative to the map form, so the result does not depend on the
            // form itself being on screen.
            EXPECT_TRUE(map.Text2->isVisibleTo(&map));
            EXPECT_TRUE(blackNearPointOne());
            continue;
        }
        EXPECT_EQ(map.Grid, 0);
        // The reset blanks the records but keeps all ten slots; the loop below relies on index 9.
        ASSERT_EQ(tiklon::arrGeoRfPkt.size(), 10u);
        for (int n = 1; n <= 9; ++n) {
            EXPECT_FALSE(tiklon::arrRefPkt[size_t(n)].Status) << n;
            expectCleared(tiklon::arrGeoRfPkt[size_t(n)], n);
        }
        EXPECT_EQ(tiklon::arrBParm[2].T, 0);
        EXPECT_EQ(tiklon::arrBCourse.lines[1][5], 0);
        EXPECT_EQ(tiklon::dDiv, 0.0f);
        EXPECT_FALSE(map.Text2->isVisibleTo(&map));
        EXPECT_EQ(tiklon::frmMDI->mnuGridmake->Caption(), QStringLiteral("erstellen"));
        // Redrawn: the point's mark is gone.
        EXPECT_FALSE(blackNearPointOne());
    }
}

TEST_F(Tool, DimGeoLinienMakesEmptyArraysAsLargeAsTheMap)
{
    tiklon::nMapWidth = 40000;  // wider than 16 bits
    tiklon::nMapHeight = 30;
    // Nonzero leftovers, so that the zeros checked below must come from Dim_Geo_Linien.
    tiklon::nBCourseMax = 12;
    tiklon::nLCourseMax = 13;
    tiklon::dDiv = 2;
    tiklon::Dim_Geo_Linien();
    EXPECT_EQ(tiklon::arrGeoRfPkt.size(), 10u);
    EXPECT_EQ(tiklon::arrRefPkt.size(), 10u);
    EXPECT_EQ(tiklon::arrBParm.size(), 4u);
    EXPECT_EQ(tiklon::arrLParm.size(), 4u);
    // The upper bound is the map's size plus 2: 40000 gives 40002 for the B courses, height 30
    // gives 32 for the L courses. Counting from 0, a line then holds 40003 samples.
    EXPECT_EQ(tiklon::arrBCourse.upperBound(), 40002);
    EXPECT_EQ(tiklon::arrLCourse.upperBound(), 32);
    EXPECT_EQ(tiklon::arrBCourse.lines[3].size(), 40003u);
    EXPECT_EQ(tiklon::arrBGridLines.size(), 1u);
    EXPECT_EQ(tiklon::arrLGridPts.size(), 1u);
    EXPECT_EQ(tiklon::nBCourseMax, 0);
    EXPECT_EQ(tiklon::nLCourseMax, 0);
    EXPECT_EQ(tiklon::dDiv, 0.0f);
    // A course sample holds a pixel beyond 32767.
    tiklon::arrBCourse.lines[1][40002] = 39999;
    EXPECT_EQ(tiklon::arrBCourse.at(1, 40002), 39999);
    // One past the last sample, and below one past the last line, 3: at() checks both indexes and
    // raises error 9.
    EXPECT_EQ(testenv::errorOf([] { (void)tiklon::arrBCourse.at(1, 40003); }), 9);
    EXPECT_EQ(testenv::errorOf([] { (void)tiklon::arrBCourse.at(4, 1); }), 9);
}

TEST_F(Tool, GetRfptNameGivesTheLineOfTheLayout)
{
    struct Case {
        std::int16_t line;
        std::int16_t kind;
        const char* names[3];
        std::int16_t numbers[3];
    };
    const Case cases[] = {
        {1, B, {"P1", "P2", "P3"}, {1, 2, 3}}, {2, B, {"P4", "P5", "P6"}, {4, 5, 6}},
        {3, B, {"P7", "P8", "P9"}, {7, 8, 9}}, {1, L, {"P1", "P4", "P7"}, {1, 4, 7}},
        {2, L, {"P2", "P5", "P8"}, {2, 5, 8}}, {3, L, {"P3", "P6", "P9"}, {3, 6, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << char(c.kind) << c.line);
        // Emptied so that numbers stored by the previous case cannot pass for this one's.
        tiklon::arrGeoA = {};
        tiklon::arrGeoB = {};
        QString s1, s2, s3;
        std::int16_t n1 = 0, n2 = 0, n3 = 0;
        tiklon::Get_RfptName(c.line, c.kind, s1, s2, s3, n1, n2, n3);
        EXPECT_EQ(QStringList({s1, s2, s3}),
                  QStringList({QLatin1String(c.names[0]), QLatin1String(c.names[1]), QLatin1String(c.names[2])}));
        EXPECT_EQ(n1, c.numbers[0]);
        EXPECT_EQ(n2, c.numbers[1]);
        EXPECT_EQ(n3, c.numbers[2]);
        const auto& stored = c.kind == B ? tiklon::arrGeoA : tiklon::arrGeoB;
        const auto& other = c.kind == B ? tiklon::arrGeoB : tiklon::arrGeoA;
        EXPECT_EQ(stored[1], c.numbers[0]);
        EXPECT_EQ(stored[2], c.numbers[1]);
        EXPECT_EQ(stored[3], c.numbers[2]);
        EXPECT_EQ(other[1], 0);
    }
    // Another line or kind leaves the out arguments and arrays alone.
    for (const auto& [line, kind] : {std::pair<std::int16_t, std::int16_t>{4, B}, {4, L}, {0, L}, {2, 'X'}}) {
        tiklon::arrGeoA = {};
        tiklon::arrGeoB = {};
        QString s1 = QStringLiteral("a"), s2 = QStringLiteral("b"), s3 = QStringLiteral("c");
        std::int16_t n1 = -5, n2 = -6, n3 = -7;
        tiklon::Get_RfptName(line, kind, s1, s2, s3, n1, n2, n3);
        EXPECT_EQ(s1 + s2 + s3, QStringLiteral("abc"));
        EXPECT_EQ(n1 + n2 + n3, -18);
        EXPECT_EQ(tiklon::arrGeoA[1] + tiklon::arrGeoB[1], 0);
    }
}

TEST_F(Tool, GetRfptNumberReadsTheCoordinateBoxText)
{
    struct Case {
        const char* text;
        int number;  // -1: the message
    };
    // The number is the digit 1 to 9 right after a leading P, and text behind it is ignored. P0, a
    // missing digit or another first character brings the message and -1.
    for (const Case& c : {Case{"P7\r\nLänge : 12,5", 7}, {"P1", 1}, {"P9 ", 9}, {"X1", -1}, {"P0", -1},
                         {"P", -1}, {"", -1}, {"pP3", -1}, {"PX", -1}}) {
        SCOPED_TRACE(c.text);
        testenv::host().reset();
        if (c.number < 0)
            testenv::host().answerMessage(ui::vbOK);
        EXPECT_EQ(tiklon::Get_RfptNumber(QString::fromUtf8(c.text)), c.number);
        if (c.number > 0) {
            EXPECT_TRUE(testenv::host().messages().isEmpty());
            continue;
        }
        ASSERT_NE(testenv::host().lastMessage(), nullptr);
        EXPECT_EQ(testenv::host().lastMessage()->text,
                  QStringLiteral("Anwendungs- oder objektdefinierter Fehler\rNummer des Referenzpunktes kann nicht "
                                 "ermittelt werden."));
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler:    "));
        EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKCancel + ui::vbInformation);
    }
}

TEST_F(Tool, ClearRefPointClearsOneRecordAndPassesOverOthers)
{
    fillPoints();
    tiklon::arrGeoRfPkt[0].xPix = 3;  // a metric corner
    tiklon::arrGeoRfPkt[0].LonText = QStringLiteral("496500");
    tiklon::arrRefPkt[4].Name = QStringLiteral("P4 ");
    tiklon::arrRefPkt[4].xPic = 10;
    tiklon::Clear_RefPoint(0);
    expectCleared(tiklon::arrGeoRfPkt[0], 0);
    tiklon::Clear_RefPoint(4);
    expectCleared(tiklon::arrGeoRfPkt[4], 4);
    EXPECT_FALSE(tiklon::arrRefPkt[4].Status);
    // The schematic's name and hit box stay.
    EXPECT_EQ(tiklon::arrRefPkt[4].Name.text(), QStringLiteral("P4 "));
    EXPECT_EQ(tiklon::arrRefPkt[4].xPic, 10);
    // Just outside the slots 0 to 9 on either side; the neighbouring point 9 must keep its column,
    // 50 + 9.
    tiklon::Clear_RefPoint(10);
    tiklon::Clear_RefPoint(-1);
    EXPECT_EQ(tiklon::arrGeoRfPkt[9].xPix, 59);
    EXPECT_TRUE(tiklon::arrRefPkt[9].Status);
    tiklon::arrGeoRfPkt.clear();
    tiklon::arrRefPkt.clear();
    tiklon::Clear_RefPoint(3);  // no records: nothing to clear, no failure
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(Tool, FixedTextsArePaddedAndCut)
{
    tiklon::GeoRfptRecord p;
    p.LonText = QStringLiteral("+012°30'15,25\u00a8XYZ");  // 17 characters
    EXPECT_EQ(p.LonText.text(), QStringLiteral("+012°30'15,25\u00a8X"));
    p.LatText = QStringLiteral("+ 47");
    EXPECT_EQ(p.LatText.text(), QStringLiteral("+ 47           "));
    p.InfoText = QStringLiteral("P1\r\nLänge :+012°30'15,25\u00a8\r\nBreite:+ 47°30'00,00\u00a8 and more");
    EXPECT_EQ(p.InfoText.text().size(), 50);
    EXPECT_EQ(p.InfoText.text(), QStringLiteral("P1\r\nLänge :+012°30'15,25\u00a8\r\nBreite:+ 47°30'00,00\u00a8 a"));
    tiklon::RefPointRecord r;
    r.Name = QStringLiteral("P10");
    EXPECT_EQ(r.Name.text(), QStringLiteral("P10"));
    r.Name = QStringLiteral("P1");
    EXPECT_EQ(r.Name.text(), QStringLiteral("P1 "));
    // A new record's text is already blanks at full width, before anything is assigned.
    tiklon::GeoLineParam line;
    EXPECT_EQ(line.Label.text(), QString(15, QLatin1Char(' ')));
}

TEST_F(Tool, SetRfptButtonsIsTrueOnlyWithAllNinePointsDefined)
{
    struct Case {
        int undefined;  // 0: none
        bool result;
    };
    // The first, middle and last point each spoil the result alone. With none undefined it is
    // true, although fillPoints never sets the Status of slot 0.
    for (const Case& c : {Case{9, false}, {1, false}, {5, false}, {0, true}}) {
        SCOPED_TRACE(c.undefined);
        fillPoints();
        if (c.undefined > 0)
            tiklon::arrRefPkt[size_t(c.undefined)].Status = false;
        EXPECT_EQ(tiklon::Set_RfptButtons(), c.result);
    }
    // Without any records the answer is false, not a failure.
    tiklon::arrRefPkt.clear();
    EXPECT_FALSE(tiklon::Set_RfptButtons());
    // The closed dialog is neither opened nor touched, and no message shows.
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

}  // namespace
