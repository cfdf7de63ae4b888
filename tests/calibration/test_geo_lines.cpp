// The geographic reference lines of the calibration tool: their pixel
// courses, the fit through the reference points, the check log with the
// distance checks, and locating a position by them.
#include "GridDialogFixture.h"

#include "calibration/CalibrationModel.h"
#include "calibration/DegreeTexts.h"
#include "calibration/GeoReference.h"
#include "common/GraticuleMath.h"
#include "common/StandardColours.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

using namespace tooltest;

namespace {

using tiklon::arrBCourse;
using tiklon::arrBParm;
using tiklon::arrGeoRfPkt;
using tiklon::arrLCourse;
using tiklon::arrLParm;
using tiklon::arrRefPkt;

const ui::TestUiHost::Kind kMessage = ui::TestUiHost::Kind::Message;

// A map of this size with empty records, its picture path in a temporary folder.
void newMap(int width, int height, const QString& name = QStringLiteral("Karte.bmp"))
{
    tiklon::nMapWidth = width;
    tiklon::nMapHeight = height;
    tiklon::strMapPath = testenv::tempDir() + QLatin1Char('/') + name;
    // Empties the points and lines of the previous map. Several tests call newMap more than once
    // and rely on no fitted line surviving.
    tiklon::Dim_Geo_Linien();
    // The degree texts expected by the tests below, such as +009,500000, are decimal degrees
    // written with this setting.
    tiklon::nGeoFormat = true;
}

// Nine points on straight rows at y and columns at x, degrees lons by lats.
void placeGrid(const std::array<int, 3>& x, const std::array<int, 3>& y, const std::array<double, 3>& lons,
               const std::array<double, 3>& lats)
{
    // Points are numbered row by row, so row 1 and column 2, counted from 0, give P6. A row shares
    // its latitude and a column its longitude.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            place(3 * r + c + 1, x[size_t(c)], y[size_t(r)], lons[size_t(c)], lats[size_t(r)]);
}

// Reads the first n samples of a line. Samples are counted from 1, as lines are.
std::vector<qint32> course(const tiklon::CourseArray& a, int line, int n)
{
    std::vector<qint32> v;
    for (int j = 1; j <= n; ++j)
        v.push_back(a.at(line, j));
    return v;
}

QString logText()
{
    // Reads the log from disk, so a test sees what has really been written, in the Windows-1252
    // bytes of the file.
    return vb::cp1252::decode(vb::readFileBytes(tiklon::strCheckLogFile));
}

int logEntries()
{
    // An entry closes with this rule of 25 dashes, so counting the rules counts the entries. The
    // tests use the count to tell how many lines were built.
    return int(logText().count(QStringLiteral("-------------------------\r\n")));
}

// Adds nothing to the dialog fixture and only gives these tests a suite name of their own.
class GeoLines : public GridDialog {};

// --- courses -----------------------------------------------------------------------------------

TEST_F(GeoLines, CoursesTakeOneStepPerFamilyAndAlignTheirLeads)
{
    // Three straight latitude lines on a map 2000 wide: step W / 2, n = 4.
    newMap(2000, 1000);
    // Sample positions run from x = middle point - Lead * S in steps of S. Here that is 1000 - 1 *
    // 1000 = 0, and 2000 / 1000 + 2 = 4 samples reach across the map.
    placeGrid({1, 1000, 1999}, {100, 500, 900}, {8.5, 10, 11.5}, {49, 48.5, 48});
    for (int i = 1; i <= 3; ++i)
        arrBParm[size_t(i)].T = 1;
    // 'B' selects the latitude lines with arrBParm and arrBCourse, 'L' the longitude lines with
    // arrLParm and arrLCourse.
    tiklon::Check_Sehne('B');
    EXPECT_EQ(arrBCourse.upperBound(), 4);
    const tiklon::GeoLineParam& l1 = arrBParm[1];
    EXPECT_EQ(l1.S, 1000);
    EXPECT_EQ(l1.Lead, 1);
    EXPECT_EQ(l1.x, 0);
    EXPECT_EQ(l1.N, 4);
    EXPECT_EQ(course(arrBCourse, 1, 4), (std::vector<qint32>{100, 100, 100, 100}));
    EXPECT_EQ(tiklon::nBCourseMax, 4);
    // Each built line wrote its check-log entry.
    EXPECT_EQ(logEntries(), 3);

    // Middle points at 950, 1900 and 500: the leads align to the largest.
    newMap(2000, 1000);
    placeGrid({1, 950, 1999}, {100, 500, 900}, {8.5, 10, 11.5}, {49, 48.5, 48});
    arrGeoRfPkt[5].xPix = 1900;
    arrGeoRfPkt[8].xPix = 500;
    for (int i = 1; i <= 3; ++i)
        arrBParm[size_t(i)].T = 1;
    tiklon::Check_Sehne('B');
    struct Lead {
        int line;
        int lead;
        float x0;
    };
    for (const Lead& c : {Lead{1, 1, -50}, {2, 2, -100}, {3, 2, -1500}}) {
        EXPECT_EQ(arrBParm[size_t(c.line)].Lead, c.lead) << c.line;
        EXPECT_EQ(arrBParm[size_t(c.line)].x, c.x0) << c.line;
    }
    EXPECT_EQ(tiklon::nBCourseLead, 2);
    // Line 3 reaches 2500 from -1500: five samples, the array grew to them.
    EXPECT_EQ(arrBParm[3].N, 5);
    EXPECT_EQ(arrBCourse.upperBound(), 5);
    EXPECT_EQ(tiklon::nBCourseMax, 5);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// The step of an arc is a hundredth of its radius, 500 pixels for 50000. The array gets width /
// step + 2 samples, rounded half to even, while N counts only those up to the first one past the
// right edge.
TEST_F(GeoLines, ArcCoursesSampleFromColumnOneAndRoundTheirCountHalfToEven)
{
    struct Case {
        int width;
        float radius;
        float S;  // the line's step before; 0 lets the family decide
        int n;  // the array's samples
        int N;  // the samples stored
        float firstX, secondX;
    };
    for (const Case& c : {
             Case{2000, 50000, 0, 6, 5, 1, 501},  // step 500: x = 1 … 2001
             {900, 20000, 0, 6, 6, 1, 201},  // 900 / 200 + 2 = 6.5 -> 6
             {1100, 20000, 0, 8, 7, 1, 201},  // 7.5 -> 8
         }) {
        SCOPED_TRACE(c.width);
        newMap(c.width, 1000);
        tiklon::GeoLineParam& line = arrBParm[1];
        line.T = 2;
        line.R = c.radius;
        line.x = float(c.width) / 2;
        // Puts the lowest point of the circle at y 500 in the middle of the map.
        line.y = 500 - c.radius;  // centre above the map: the lower branch
        tiklon::Check_Sehne('B');
        EXPECT_EQ(arrBCourse.upperBound(), c.n);
        EXPECT_EQ(line.N, c.N);
        // Repeats the calculation in single precision like the line's fields. For the width of
        // 2000, x = 1 is 999 pixels from the centre, where the arc has risen 999² / 100000 = 10
        // pixels, giving y 490.
        const auto y = [&](float x) {
            return vb::CLng(line.y + std::sqrt(line.R * line.R - (line.x - x) * (line.x - x)));
        };
        EXPECT_EQ(arrBCourse.at(1, 1), y(c.firstX));
        EXPECT_EQ(arrBCourse.at(1, 2), y(c.secondX));
    }

    // A step below one pixel: the arc's own R / 100.
    newMap(20, 100);
    // Set_BrKreisPoints is called here without Check_Sehne, so the test has to size the sample
    // array itself.
    arrBCourse.resize(40);
    tiklon::GeoLineParam& line = arrBParm[1];
    line = {};
    line.T = -2;
    line.R = 200;
    line.x = 10;
    line.y = 250;  // centre below the map: the upper branch
    line.S = 0.5f;
    tiklon::Set_BrKreisPoints(1);
    // The replacement step of 200 / 100 = 2 pixels is used for sampling only and is not stored in
    // the line.
    EXPECT_EQ(line.S, 0.5f);
    EXPECT_EQ(line.N, 11);  // x = 1, 3, … 21
    // The second sample lies at x = 3, 7 pixels from the centre, and 250 - 199.88 rounds to 50.
    EXPECT_EQ(arrBCourse.at(1, 2), vb::CLng(250 - std::sqrt(200.0f * 200 - 7.0f * 7)));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Covers samples that have no point on the arc, where the two families behave differently, and a
// straight line whose halves do not agree.
TEST_F(GeoLines, CoursesBeyondAnArcOrBetweenUnequalHalvesKeepThePartsRule)
{
    // An arc of radius 150 sampled every 100 pixels.
    const auto arcOf = [](tiklon::GeoLineParam& line, float cx, float cy) -> tiklon::GeoLineParam& {
        line.T = 2;
        line.R = 150;
        line.x = cx;
        line.y = cy;
        line.S = 100;
        return line;
    };
    // A latitude arc narrower than the map: each sample beyond it asks; OK goes on.
    newMap(400, 400);
    const tiklon::GeoLineParam& arc = arcOf(arrBParm[1], 200, 100);
    arrBCourse.resize(6);
    // One OK for each of the two samples off the arc. The samples between them are computed
    // without a question.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    tiklon::Set_BrKreisPoints(1);
    // x = 1, 101, 201, 301, 401: 1 and 401 lie beyond 50 … 350.
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument\r"
                                       "Kreisbogen des Breitengrads kann nicht berechnet werden."));
    EXPECT_EQ(testenv::host().lastMessage()->title, vb::LoadResString(10));
    EXPECT_EQ(arc.N, 5);
    EXPECT_EQ(arrBCourse.at(1, 1), 0);  // left as it was
    // x = 201 is one pixel from the centre, so the arc is practically at its lowest point, 100 +
    // 150.
    EXPECT_EQ(arrBCourse.at(1, 3), 250);
    testenv::host().reset();

    // A longitude arc in the same place stores its values without a message.
    const tiklon::GeoLineParam& lon = arcOf(arrLParm[1], 100, 200);
    arrLCourse.resize(6);
    tiklon::Set_LgKreisPoints(1);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // The sample at y = 1 is 199 pixels from the centre, beyond the radius of 150. The root is
    // taken of the absolute value, sqrt(39601 - 22500) = 131, so the stored x is 231 although the
    // arc has no point there.
    EXPECT_EQ(arrLCourse.at(1, 1), vb::CLng(100 + std::sqrt(std::fabs(150.0f * 150 - 199.0f * 199))));
    EXPECT_EQ(lon.N, 5);

    // Straight halves that differ by more than 0.1 stop the family's rebuild.
    newMap(2000, 1000);
    placeGrid({1, 1000, 1999}, {100, 500, 900}, {8.5, 10, 11.5}, {49, 48.5, 48});
    for (int i = 1; i <= 3; ++i) {
        arrBParm[size_t(i)].T = 1;
        // A step that no calculation here would give. A line that still holds 7 afterwards has not
        // been rebuilt.
        arrBParm[size_t(i)].S = 7;
    }
    arrGeoRfPkt[6].yPix = 700;  // line 2: slopes 0 and -0.2
    arrBCourse.lines[2][1] = 42;
    tiklon::Check_Sehne('B');
    EXPECT_EQ(arrBParm[1].N, 4);
    EXPECT_EQ(arrBParm[2].S, 1000);
    EXPECT_EQ(arrBParm[2].N, 4);
    EXPECT_EQ(arrBCourse.at(2, 1), 42);  // its old course
    EXPECT_EQ(arrBParm[3].S, 7);  // not rebuilt
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// --- the fit ---------------------------------------------------------------------------------

TEST_F(GeoLines, StraightRowsAndColumnsFitStraightAndCompleteTheCalibration)
{
    start();
    newMap(2000, 1000);
    placeGrid({100, 1000, 1900}, {100, 500, 900}, {8.5, 10, 11.5}, {49, 48.5, 48});
    // Disabled first, so that the enabled menu item below can only come from Complete_GeoLines.
    tiklon::frmMDI->mnuPosKoordinaten->setEnabled(false);
    for (std::int16_t k = 1; k <= 3; ++k)
        tiklon::Make_Ref_Geolines(k, k);
    for (int k = 1; k <= 3; ++k) {
        for (const tiklon::GeoLineParam* line : {&arrBParm[size_t(k)], &arrLParm[size_t(k)]}) {
            EXPECT_EQ(line->T, 1) << k;
            // A straight line has no radius and carries 1 in its place. Other tests use this to
            // tell straight lines from arcs.
            EXPECT_EQ(line->R, 1) << k;
        }
    }
    EXPECT_DOUBLE_EQ(arrBParm[1].Grad, 49);
    EXPECT_DOUBLE_EQ(arrLParm[3].Grad, 11.5);
    tiklon::Complete_GeoLines();
    EXPECT_TRUE(tiklon::bGeoLinesComplete);
    EXPECT_TRUE(tiklon::frmMDI->mnuPosKoordinaten->isEnabled());
    EXPECT_TRUE(tiklon::frmMDI->mnuPosKoordinaten->isChecked());
    EXPECT_TRUE(tiklon::bGeoTestEnabled);
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // A dialog opened afterwards offers the test.
    tiklon::frmMDI->mnuGridmake_Click();
    // Tests the button's own disabled flag. isEnabled() would also be false if only a parent
    // widget were disabled.
    EXPECT_FALSE(tiklon::frmGrid->cmdGeoTest->testAttribute(Qt::WA_ForceDisabled));
}

// The limits compare the slopes of the two halves, from the first to the middle and from the
// middle to the last point. In the first case they are 0 and -10 / 1000 = -0.01, just enough to
// count as curved.
TEST_F(GeoLines, StraightnessLimitsAndArcSides)
{
    newMap(2000, 1000);
    const QString swapped = QStringLiteral("\rLängen- und Breitengrade vertauscht?");
    struct Case {
        const char* what;
        std::int16_t kind;
        std::array<float, 6> p;
        // The kind is passed in as 'B' or 'L' and comes back as 1 for straight or -1 for curved. A
        // line refused by the slope limit leaves it unchanged, and its T stays 0.
        std::int16_t result;  // nKind after the check
        bool message;
    };
    for (const Case& c : {
             // The slope limit for latitude lines has a sign: with y growing downwards, -3.5 is
             // refused while +3.5 passes. Longitude lines have a lower limit instead: 100 / 250 =
             // 0.4 is too flat and 100 / 200 = 0.5 is accepted.
             Case{"curvature 0.01 is curved", 'B', {0, 100, 1000, 100, 2000, 90}, -1, false},
             {"curvature 0.0095 is straight", 'B', {0, 100, 1000, 100, 2000, 90.5f}, 1, false},
             {"latitude slope 3.0 passes", 'B', {100, 4000, 200, 3700, 300, 3400}, 1, false},
             {"latitude slope 3.5 fails", 'B', {100, 4000, 200, 3650, 300, 3300}, 'B', true},
             {"a steeply falling latitude line passes", 'B', {100, 100, 200, 450, 300, 800}, 1, false},
             {"longitude slope 0.5 passes", 'L', {100, 100, 300, 200, 500, 300}, 1, false},
             {"longitude slope 0.4 fails", 'L', {100, 100, 350, 200, 600, 300}, 'L', true},
         }) {
        SCOPED_TRACE(c.what);
        testenv::host().reset();
        if (c.message)
            testenv::host().answerMessage(ui::vbOK);
        tiklon::GeoLineParam& line = (c.kind == 'B' ? arrBParm : arrLParm)[1];
        // Clearing the record also sets Grad to 0, which is why the expected message names a line
        // of 0 degrees.
        line = {};
        std::int16_t kind = c.kind;
        tiklon::Check_Gerade(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], 1, kind);
        EXPECT_EQ(kind, c.result);
        EXPECT_EQ(line.T, c.result == 1 ? 1 : c.result == -1 ? 2 : 0);
        EXPECT_EQ(testenv::host().messages().size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_TRUE(testenv::host().lastMessage()->text.endsWith(swapped));
            EXPECT_TRUE(testenv::host().lastMessage()->text.contains(
                c.kind == 'B' ? QStringLiteral("\rFehler im Module11:\r 1.Breitengrad  0 kann nicht")
                              : QStringLiteral("\rFehler im Module11:\r 1.Längengrad  0 kann nicht")));
            EXPECT_EQ(testenv::host().lastMessage()->title, vb::LoadResString(10));
        }
    }

    // A latitude line of slope 3.5 is fitted as an arc after the message.
    testenv::host().reset();
    placeGrid({100, 1000, 1900}, {100, 500, 900}, {8.5, 10, 11.5}, {49, 48.5, 48});
    // Only the first row is moved. P1 also belongs to the first column, but keeps its x of 100, so
    // that column remains straight.
    arrGeoRfPkt[1].xPix = 100, arrGeoRfPkt[1].yPix = 4000;
    arrGeoRfPkt[2].xPix = 200, arrGeoRfPkt[2].yPix = 3650;
    arrGeoRfPkt[3].xPix = 300, arrGeoRfPkt[3].yPix = 3300;
    testenv::host().answerMessage(ui::vbOK);
    arrBParm[1] = {};
    tiklon::Make_Ref_Geolines(1, 1);
    EXPECT_EQ(testenv::host().shown(kMessage).size(), 1);
    EXPECT_NE(arrBParm[1].R, 1);  // the circle's radius
    EXPECT_EQ(arrLParm[1].T, 1);  // the column of the same call is fitted too
    testenv::host().reset();

    // The half of the circle each arc runs on.
    struct Side {
        const char* what;
        bool latitude;
        std::array<int, 6> p;
        int T;
    };
    for (const Side& c : {
             // Where the outer points lie higher on the screen than the middle one, the arc hangs
             // down from a centre above it and T is 2. With the ends lower, the centre is below
             // and T is -2.
             Side{"latitude, centre above", true, {1, 452, 1000, 500, 1999, 452}, 2},
             {"latitude, centre below", true, {1, 548, 1000, 500, 1999, 548}, -2},
             {"longitude, centre left", false, {488, 1, 500, 500, 488, 999}, 2},
         }) {
        SCOPED_TRACE(c.what);
        newMap(2000, 1000);
        // A latitude line runs through the row P1, P2, P3 and a longitude line through the column
        // P1, P4, P7. The other points stay empty, so the other line of the call is not fitted.
        const std::array<int, 3> pts = c.latitude ? std::array<int, 3>{1, 2, 3} : std::array<int, 3>{1, 4, 7};
        for (int k = 0; k < 3; ++k)
            place(pts[size_t(k)], c.p[size_t(2 * k)], c.p[size_t(2 * k + 1)], 10, 48);
        tiklon::Make_Ref_Geolines(1, 1);
        EXPECT_EQ((c.latitude ? arrBParm : arrLParm)[1].T, c.T);
    }
    // A line with a point at x = 0 is not fitted.
    newMap(2000, 1000);
    placeGrid({100, 1000, 1900}, {100, 500, 900}, {8.5, 10, 11.5}, {49, 48.5, 48});
    arrGeoRfPkt[2].xPix = 0;
    // For the column it is a y of 0 that leaves the line out.
    arrGeoRfPkt[4].yPix = 0;
    tiklon::Make_Ref_Geolines(1, 1);
    EXPECT_EQ(arrBParm[1].T, 0);
    EXPECT_EQ(arrLParm[1].T, 0);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// In the four-corner scheme the fit fills in the missing middle points itself, in pixels as well
// as in degrees. This needs the open dialog, since the scheme is chosen there.
TEST_F(GeoLines, FourCornersCompleteTheirMiddlePointsOnlyWhileTheDialogIsOpen)
{
    frmGrid& d = openGeo(400, 300);
    d.nRfpt = 4;
    d.optGeo4Pt->setChecked(true);
    // The map is set up after the dialog, because newMap empties the records.
    newMap(400, 300, QStringLiteral("Muster.bmp"));
    place(1, 11, 21, 8, 50);
    place(3, 390, 21, 10, 50);
    place(7, 11, 281, 8, 48);
    place(9, 390, 281, 10, 48);
    // The call for row 1 and column 1 can complete only the points on those two edges, P2 and P4.
    // For P4, y is (281 - 21) / 2 + 21 = 151.
    tiklon::Make_Ref_Geolines(1, 1);
    struct Point {
        int n;
        int x, y;
        double lon, lat;
    };
    // (390 - 11) / 2 + 11 = 200.5: halves to even.
    for (const Point& c : {Point{2, 200, 21, 9, 50}, {4, 11, 151, 8, 49}}) {
        const tiklon::GeoRfptRecord& p = arrGeoRfPkt[size_t(c.n)];
        EXPECT_EQ(p.xPix, c.x) << c.n;
        EXPECT_EQ(p.yPix, c.y) << c.n;
        EXPECT_DOUBLE_EQ(p.Lon, c.lon) << c.n;
        EXPECT_DOUBLE_EQ(p.Lat, c.lat) << c.n;
        EXPECT_TRUE(arrRefPkt[size_t(c.n)].Status) << c.n;
    }
    EXPECT_EQ(arrGeoRfPkt[2].LonText.text(), QStringLiteral("+009,000000    "));
    EXPECT_EQ(arrGeoRfPkt[4].InfoText.text().trimmed(),
              QStringLiteral("P4\r\nLänge :+008,000000\r\nBreite:+ 49,000000"));
    // The centre point has to wait until the middle points of the remaining edges exist, which the
    // next call supplies.
    EXPECT_FALSE(arrRefPkt[5].Status);
    tiklon::Make_Ref_Geolines(3, 3);
    EXPECT_TRUE(arrRefPkt[6].Status);
    EXPECT_TRUE(arrRefPkt[8].Status);
    ASSERT_TRUE(arrRefPkt[5].Status);
    EXPECT_EQ(arrGeoRfPkt[5].xPix, 200);
    EXPECT_EQ(arrGeoRfPkt[5].yPix, 151);
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // The axis scheme completes nothing, nor does a closed dialog.
    for (const bool closed : {false, true}) {
        newMap(400, 300, QStringLiteral("Muster.bmp"));
        // P9 is left out here, as the first row and first column need only the other three
        // corners.
        place(1, 11, 21, 8, 50);
        place(3, 390, 21, 10, 50);
        place(7, 11, 281, 8, 48);
        if (closed)
            tiklon::frmMDI->Gridfrm = false;  // as the dialog's unloading leaves it
        else
            d.optGeoAxe->setChecked(true);
        tiklon::Make_Ref_Geolines(1, 1);
        EXPECT_FALSE(arrRefPkt[2].Status) << closed;
        EXPECT_FALSE(arrRefPkt[4].Status) << closed;
    }
}

// Complete_GeoLines compares the sample counts of the lines with the family's maximum and fits
// again while they differ. The limit on rounds is what ends this when the counts cannot agree.
TEST_F(GeoLines, CompletionRefitsAtMostFourRounds)
{
    // Any unfitted line: not complete.
    newMap(2000, 1000);
    placeGrid({100, 1000, 1900}, {100, 500, 900}, {8.5, 10, 11.5}, {49, 48.5, 48});
    tiklon::Make_Ref_Geolines(1, 1);
    tiklon::Make_Ref_Geolines(2, 2);
    // The third row and the third column have not been fitted yet.
    tiklon::Complete_GeoLines();
    EXPECT_FALSE(tiklon::bGeoLinesComplete);

    // Equal counts: one pass, no refit.
    tiklon::Make_Ref_Geolines(3, 3);
    tiklon::checkLog.close();
    // Any fit writes to the log. With the file removed, its absence afterwards proves that no line
    // was fitted again.
    QFile::remove(tiklon::strCheckLogFile);
    tiklon::Complete_GeoLines();
    EXPECT_TRUE(tiklon::bGeoLinesComplete);
    EXPECT_FALSE(QFileInfo::exists(tiklon::strCheckLogFile));

    // Counts that never agree: arcs stop at the map's edge, below a
    // family maximum set beyond any course. Four rounds of three latitude
    // and three longitude fits.
    newMap(2000, 1000);
    placeGrid({100, 1000, 1900}, {100, 500, 900}, {8.5, 10, 11.5}, {49, 48.5, 48});
    // Lowers the outer columns by 40 pixels, so the rows become arcs with their centre below. The
    // columns move as a whole and stay straight.
    for (const int n : {1, 3, 4, 6, 7, 9})
        arrGeoRfPkt[size_t(n)].yPix += 40;
    for (std::int16_t k = 1; k <= 3; ++k)
        tiklon::Make_Ref_Geolines(k, k);
    ASSERT_EQ(arrBParm[2].T, -2);  // its middle point lies highest
    // Far more samples than an arc on this map can store, so the latitude lines keep missing the
    // maximum.
    tiklon::nBCourseMax = 50;
    tiklon::checkLog.close();
    QFile::remove(tiklon::strCheckLogFile);
    tiklon::Complete_GeoLines();
    EXPECT_TRUE(tiklon::bGeoLinesComplete);
    EXPECT_EQ(logEntries(), 4 * 6);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// --- the check log and the distance checks ----------------------------------------------------

// Latitude line 1: P1 at 9.5° and x 300, P2 at 10° and x 400, P3 at 10.5°.
void firstRow(int x3)
{
    // The pairs P1-P2 and P2-P3 cover 0.5° each. P1-P2 is 100 pixels long, and x3 sets the length
    // of the second pair and so the error to be judged.
    place(1, 300, 100, 9.5, 49);
    place(2, 400, 100, 10.0, 49);
    place(3, x3, 100, 10.5, 49);
}

// The log's name is the map's file name up to its first dot, so Karte.neu.bmp gives Karte.log. The
// bytes are compared because the encoding, the line ends and the trailing blanks belong to the
// format.
TEST_F(GeoLines, TheLogIsNamedByTheMapsFileNameAndWrittenByteForByte)
{
    newMap(1000, 1000, QStringLiteral("Karte.neu.bmp"));
    firstRow(500);
    tiklon::Schreib_Distanz(1, 'B');
    EXPECT_EQ(tiklon::strCheckLogFile, QFileInfo(tiklon::strMapPath).absolutePath() + QStringLiteral("/Karte.log"));
    // 100 pixels are logged as 33,33 mm, which is 3 pixels to the millimetre, and 33,333 mm over
    // 0,5° give the 66,667 mm per degree. No verdict follows, as the dialog is not open.
    const QString expected = QStringLiteral("Karte: ") + tiklon::strMapPath + QStringLiteral(
        "\r\nPrüfung der Geo-Referenz\r\n\r\n"
        "P1             Länge: +009,500000    P2 Länge: +010,000000    \r\n"
        "Distanz P1 - P2             : 66,667 mm/Grad\r\n"
        ",5 Längengrade:             33,33 Millimeter\r\n"
        "P2             Länge: +010,000000    P3 Länge: +010,500000    \r\n"
        "Distanz P2 - P3             : 66,667 mm/Grad\r\n"
        ",5 Längengrade:             33,33 Millimeter\r\n"
        "-------------------------\r\n\r\n");
    EXPECT_EQ(vb::readFileBytes(tiklon::strCheckLogFile), vb::cp1252::encode(expected));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(GeoLines, LogNamesAndRefusals)
{
    struct Case {
        const char* folder;  // below the test's folder; "" for none
        const char* map;
        const char* log;  // empty: refused
    };
    // A dot in the folder name does not shorten the path. A file name without a dot is refused.
    for (const Case& c : {Case{"", "Karte.neu.bmp", "Karte.log"}, {"karten.alt", "Map.bmp", "karten.alt/Map.log"},
                          {"", "Karte", ""}}) {
        SCOPED_TRACE(c.map);
        testenv::host().reset();
        // An open log would go on being used. Closing it makes the next entry open a file for the
        // current map.
        tiklon::checkLog.close();
        const QString dir = testenv::tempDir();
        if (*c.folder)
            QDir(dir).mkpath(QString::fromLatin1(c.folder));
        newMap(1000, 1000);
        // Replaces the path set by newMap, because the case may lie in a subfolder.
        tiklon::strMapPath =
            dir + QLatin1Char('/') + QString::fromLatin1(c.folder) + (*c.folder ? "/" : "") + QString::fromLatin1(c.map);
        firstRow(500);
        if (!*c.log)
            testenv::host().answerMessage(ui::vbOK);
        tiklon::Schreib_Distanz(1, 'B');
        if (*c.log) {
            EXPECT_EQ(tiklon::strCheckLogFile, dir + QLatin1Char('/') + QString::fromLatin1(c.log));
            EXPECT_TRUE(QFileInfo::exists(tiklon::strCheckLogFile));
            EXPECT_TRUE(testenv::host().messages().isEmpty());
        } else {
            ASSERT_EQ(testenv::host().messages().size(), 1);
            EXPECT_EQ(testenv::host().lastMessage()->text,
                      QStringLiteral("Dateiname oder -nummer falsch\r"
                                     "Log-Datei für Koordinatenprüfung kann nicht geöffnet werden."));
            EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler: Schreib_Distanz"));
            // The refusal comes before a file is created, so the folder stays empty.
            EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList());
        }
    }

    // A map named Map.bmp in the program folder would overwrite the main
    // program's recent-maps log.
    testenv::host().reset();
    tiklon::checkLog.close();
    const QString recent = vb::inProgramFolder(QStringLiteral("Map.log"));
    vb::writeTextLines(recent, {QStringLiteral("C:\\Karten\\Alt.bmp")});
    const QByteArray before = vb::readFileBytes(recent);
    newMap(1000, 1000);
    // The log's name would be Map.log in the program folder, the same path as the list written
    // above.
    tiklon::strMapPath = vb::inProgramFolder(QStringLiteral("Map.bmp"));
    firstRow(500);
    testenv::host().answerMessage(ui::vbOK);
    tiklon::Schreib_Distanz(1, 'B');
    ASSERT_EQ(testenv::host().messages().size(), 1);
    // Only the end of the text is compared; the error text before it is left open.
    EXPECT_TRUE(testenv::host().lastMessage()->text.endsWith(
        QStringLiteral("\rLog-Datei für Koordinatenprüfung kann nicht geöffnet werden.")));
    EXPECT_EQ(vb::readFileBytes(recent), before);
}

// The error is the difference of the two pairs relative to the second one: 1 / 101 = 0.99 % for x3
// = 501 and 1 / 99 = 1.01 % for 499. Both print as 1,0, so only the verdict shows on which side of
// the limit they fall.
TEST_F(GeoLines, VerdictsGoToTheLogAndTheLabelWhileTheDialogIsOpen)
{
    frmGrid& d = open(0, 400, 300);
    const QString asym = res(1702) + res(1704);
    struct Case {
        int x3;
        const char* verdict;
        bool asymmetric;
    };
    for (const Case& c : {
             Case{500, "Distanzfehler < 1%: P1-P2-P3 Ok      0,0 Prozent", false},
             {501, "Distanzfehler < 1%: P1-P2-P3 Ok      1,0 Prozent", false},  // 0.99 %
             {499, "Distanzfehler > 1%: P1-P2-P3 ?      1,0 Prozent", true},  // 1.01 %
         }) {
        SCOPED_TRACE(c.x3);
        tiklon::checkLog.close();
        newMap(1000, 1000);
        firstRow(c.x3);
        // Text already in the label shows how a verdict is entered: a good one is appended to it,
        // while one above the limit replaces it with the asymmetry texts.
        d.lblInfo->setText(QStringLiteral("vorher "));
        tiklon::Schreib_Distanz(1, 'B');
        const QStringList lines = logText().split(QStringLiteral("\r\n"));
        const int at = int(lines.indexOf(QString::fromUtf8(c.verdict)));
        // indexOf gives -1 for a missing line, so this also stops the test before the lines after
        // it are read.
        ASSERT_GT(at, 0) << logText().toStdString();
        if (c.asymmetric) {
            EXPECT_EQ(lines[at + 1], res(1702));
            EXPECT_EQ(lines[at + 2], res(1704));
            EXPECT_EQ(lines[at + 3], QString(25, QLatin1Char('-')));
            EXPECT_TRUE(d.lblInfo->text().startsWith(asym + QStringLiteral("P1-P2-P3 ?      ")));
        } else {
            EXPECT_EQ(lines[at + 1], QString(25, QLatin1Char('-')));
            EXPECT_TRUE(d.lblInfo->text().startsWith(QStringLiteral("vorher P1-P2-P3 Ok      ")));
        }
        EXPECT_EQ(d.cmdGeoTest->BackColor(), common::standardColour(12));
    }

    // A pixel difference of 0, and the fourth entry of a row ends it.
    tiklon::checkLog.close();
    newMap(1000, 1000);
    firstRow(500);
    // P2 now has the x of P1, so the first pair is 0 pixels long.
    arrGeoRfPkt[2].xPix = 300;
    tiklon::Schreib_Distanz(1, 'B');
    EXPECT_TRUE(logText().contains(QStringLiteral("\r\n,5 Längengrade:             0,00 Millimeter\r\n")));
    EXPECT_TRUE(d.lblInfo->text().endsWith(QStringLiteral("\r")));  // the fourth in this test

    // A degree step of 0: each pair's first line holds only its name.
    tiklon::checkLog.close();
    // P1 and P2 now share one longitude. The rate per degree has no divisor, and the entry leaves
    // out the numbers without showing a message.
    arrGeoRfPkt[2].Lon = 9.5;
    tiklon::Schreib_Distanz(1, 'B');
    EXPECT_TRUE(logText().contains(QStringLiteral("\r\n\r\nP1            \r\nP2            \r\n"
                                                  "Distanzfehler < 1%: P1-P2-P3 Ok       Prozent\r\n")));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// An entry for a longitude line compares the latitudes along the column. They fall from north to
// south, so the degree step is logged as -,5, and the 300 pixels between two points are 100 mm.
TEST_F(GeoLines, WithTheDialogClosedEntriesHaveNoVerdictAndStartAFreshLog)
{
    newMap(1000, 1000);
    place(1, 100, 100, 9, 49);
    place(4, 100, 400, 9, 48.5);
    place(7, 100, 700, 9, 48);
    tiklon::Schreib_Distanz(1, 'L');
    const QString text = logText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Karte: ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Distanzfehler")));
    EXPECT_TRUE(text.contains(QStringLiteral("P1             Breite: + 49,000000    P4  "
                                             " Breite: + 48,500000    \r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("-,5 Breitengrade:           100,00 Millimeter\r\n")));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// The two pairs cover equal steps of 0.5°, 300 pixels and a varying length. 315 is exactly 5 %
// more and passes, 316 is 5.33 % more and asks.
TEST_F(GeoLines, DistanceChecksWarnAboveFivePercentAndRefuseWrongDirections)
{
    const QString title = QStringLiteral("Fehlerhafte Referenzpunkte");
    struct Case {
        const char* what;
        double lat4, lat7;
        int y7;
        int answer;  // 0: no message
        // 1 means that the points are accepted, without a question or by Yes. OK on an error gives
        // -1, and No or Cancel gives -2.
        std::int16_t result;
        const char* text;  // the message's beginning
    };
    for (const Case& c : {
             Case{"5 % passes", 48.5, 48.0, 715, 0, 1, ""},
             {"5.33 % asks, Yes", 48.5, 48.0, 716, ui::vbYes, 1,
              "Unterschiedliche Distanzen der Breitengrade folgender Referenzpunkte:  1-4-7\r\r\t\tDistanz\tDistanz\r"
              "Referenzpunkte:  \t1 - 4\t4 - 7\rn Breitengrade:  \t0,5000\t0,5000\rn Pixel:         \t300\t316\r"
              "Pixel pro Breite:\t600\t632\tungleich!\r\r"},
             {"5.33 % asks, No", 48.5, 48.0, 716, ui::vbNo, -2, "Unterschiedliche"},
             {"P1 and P4 on one latitude", 49.0, 48.0, 700, ui::vbOK, -1, "1-4"},
             {"P4 and P7 on one latitude", 48.5, 48.5, 700, ui::vbCancel, -2, "Division durch Null"},
             {"P7 north of P4", 48.5, 48.7, 700, ui::vbOK, -1, "4 - 7"},
         }) {
        SCOPED_TRACE(c.what);
        testenv::host().reset();
        newMap(1000, 1000);
        place(1, 100, 100, 9, 49);
        place(4, 100, 400, 9, c.lat4);
        place(7, 100, c.y7, 9, c.lat7);
        if (c.answer)
            testenv::host().answerMessage(c.answer);
        EXPECT_EQ(tiklon::Check_BreitenDistanz(1), c.result);
        ASSERT_EQ(testenv::host().messages().size(), c.answer ? 1 : 0);
        if (!c.answer)
            continue;
        const ui::TestUiHost::Shown& m = *testenv::host().lastMessage();
        EXPECT_EQ(m.title, title);
        EXPECT_TRUE(m.style & ui::vbMsgBoxHelpButton);
        const QString start = QString::fromUtf8(c.text);
        // The two short texts stand only for the pair of points at the end of the direction
        // message, so the common beginning is put before them here.
        if (start == QLatin1String("1-4") || start == QLatin1String("4 - 7"))
            EXPECT_EQ(m.text, res(1674) + QStringLiteral("Breitengrad der Referenzpunkte: ") + start);
        else
            EXPECT_TRUE(m.text.startsWith(start)) << m.text.toStdString();
    }

    // The longitude check: its own texts, and rows out of range.
    testenv::host().reset();
    newMap(1000, 1000);
    place(1, 100, 100, 9, 49);
    // P2 lies west of P1 in degrees but east of it in pixels, which is the wrong direction.
    place(2, 400, 100, 8.9, 49);
    place(3, 700, 100, 9.5, 49);
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbCancel);
    EXPECT_EQ(tiklon::Check_LaengenDistanz(1), -1);
    // There are only three rows. Row 4 brings up the general text without naming any points and
    // uses the second answer.
    EXPECT_EQ(tiklon::Check_LaengenDistanz(4), -2);
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], res(1694) + res(1672) + QStringLiteral("Länge: 1-2"));
    EXPECT_EQ(shown[1], res(1672));
}

TEST_F(GeoLines, TestenWritesEveryLineIntoAFreshLogAndOffersIt)
{
    frmGrid& d = open(0, 400, 300);
    newMap(2000, 1000, QStringLiteral("Muster.bmp"));
    placeGrid({100, 1000, 1900}, {100, 500, 900}, {8.5, 10, 11.5}, {49, 48.5, 48});
    tiklon::Open_CheckLog();
    // An old line in an open log, to show that the test run starts the file anew instead of
    // appending to it.
    tiklon::checkLog.writeLine(QStringLiteral("alt"));
    testenv::host().answerMessage(ui::vbYes);
    // The colour an entry gives the button. Setting it beforehand makes the return to the normal
    // colour visible.
    d.cmdGeoTest->setBackColor(common::standardColour(12));
    d.cmdGeoTest_Click();
    EXPECT_FALSE(tiklon::checkLog.isOpen());
    // Three latitude and three longitude lines.
    EXPECT_EQ(logEntries(), 6);
    EXPECT_FALSE(logText().contains(QStringLiteral("alt")));
    EXPECT_TRUE(d.lblInfo->text().endsWith(QStringLiteral("\rLog-Datei: ") + tiklon::strCheckLogFile));
    EXPECT_EQ(d.cmdGeoTest->BackColor(), d.normalButtonColour());
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Möchten Sie die Prüfergebnisse ansehen?"));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("geografische Koordinaten prüfen"));
    const QList<ui::TestUiHost::Shown> opened = testenv::host().shown(ui::TestUiHost::Kind::Document);
    ASSERT_EQ(opened.size(), 1);
    // The document's name is accepted in either field of the recorded entry.
    EXPECT_TRUE(opened[0].text.endsWith(QStringLiteral("Muster.log")) ||
                opened[0].detail.endsWith(QStringLiteral("Muster.log")));
}

// The previous log must survive a run that ends early, so it may be replaced only once the new one
// has been written successfully.
TEST_F(GeoLines, TestenCancelledOrFailedKeepsThePreviousLog)
{
    frmGrid& d = open(0, 400, 300);
    // Uneven latitude steps: the first check asks, No cancels.
    newMap(2000, 1000, QStringLiteral("Muster.bmp"));
    // The rows are 400 and 100 pixels apart for equal steps of 0.5°.
    placeGrid({100, 1000, 1900}, {100, 500, 600}, {8.5, 10, 11.5}, {49, 48.5, 48});
    tiklon::Open_CheckLog();
    tiklon::checkLog.writeLine(QStringLiteral("alt"));
    // Closed before it is read, so the text kept for comparison is complete on disk.
    tiklon::checkLog.close();
    const QString old = logText();
    testenv::host().answerMessage(ui::vbNo);
    d.cmdGeoTest_Click();
    EXPECT_FALSE(tiklon::checkLog.isOpen());
    EXPECT_EQ(logText(), old);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(QStringLiteral("Unterschiedliche Distanzen der Breitengrade")));

    // A log that cannot be written (a map name Windows-1252 cannot hold):
    // the message, and the old file stays.
    testenv::host().reset();
    // The log's first line contains the map's path, so this character makes the encoding of the
    // text fail, not the file name.
    newMap(2000, 1000, QStringLiteral("Karte\u2713.bmp"));
    placeGrid({100, 1000, 1900}, {100, 500, 900}, {8.5, 10, 11.5}, {49, 48.5, 48});
    const QString path = testenv::tempDir() + QStringLiteral("/Karte\u2713.log");
    vb::writeFileBytes(path, QByteArrayLiteral("alt\r\n"));
    testenv::host().answerMessage(ui::vbOK);
    d.cmdGeoTest_Click();
    EXPECT_EQ(vb::readFileBytes(path), QByteArrayLiteral("alt\r\n"));
    EXPECT_FALSE(tiklon::checkLog.isOpen());
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler: geografische Koordinaten prüfen"));
}

// --- locating a position -----------------------------------------------------------------------

TEST_F(GeoLines, LinesCrossWhereTheirPiecesWouldMeet)
{
    // The pieces are given by their end points, x before y. The first runs along y = 0 and the
    // second along x = 1, so they cross at (1, 0).
    float px = -1, py = -1;
    EXPECT_TRUE(tiklon::Get_GeradenSchnitt(0, 0, 2, 0, 1, -1, 1, 1, px, py));
    EXPECT_EQ(QPointF(px, py), QPointF(1, 0));
    // Beyond the ends of both pieces.
    EXPECT_TRUE(tiklon::Get_GeradenSchnitt(0, 0, 1, 1, 5, 0, 5, 1, px, py));
    EXPECT_EQ(QPointF(px, py), QPointF(5, 5));
    // Parallel lines have no crossing. The outputs are set to -1 first to show that the call
    // leaves them alone.
    px = py = -1;
    EXPECT_FALSE(tiklon::Get_GeradenSchnitt(0, 0, 1, 1, 0, 1, 1, 2, px, py));
    EXPECT_EQ(QPointF(px, py), QPointF(-1, -1));
}

// Straight lines of 8.5°, 10°, 11.5° E at x 100, 1000, 1900 and 49°, 48.5°,
// 48° N at y 100, 500, 900 on a map of 2000 × 1000, fitted and completed.
void straightCalibration()
{
    newMap(2000, 1000);
    placeGrid({100, 1000, 1900}, {100, 500, 900}, {8.5, 10, 11.5}, {49, 48.5, 48});
    for (std::int16_t k = 1; k <= 3; ++k)
        tiklon::Make_Ref_Geolines(k, k);
    // Positions can be located only after the completion, which sets bGeoLinesComplete.
    tiklon::Complete_GeoLines();
}

// A position is interpolated between two neighbouring lines, and the fraction may leave the range
// 0 to 1. For 8.4° it is -0.1 / 1.5, which times 900 pixels gives -60, so x is 40.
TEST_F(GeoLines, PositionsAreFoundBetweenAndBeyondTheFittedLines)
{
    straightCalibration();
    ASSERT_TRUE(tiklon::bGeoLinesComplete);
    struct Case {
        const char* what;
        float lon, lat;
        bool found;
        float x, y;
    };
    for (const Case& c : {
             Case{"on a crossing of rows and columns", 10, 48.5f, true, 1000, 500},
             {"west and north of the lines (fractions below 0)", 8.4f, 49.1f, true, 40, 20},
             {"east and south of them (fractions above 1)", 11.65f, 47.95f, true, 1990, 940},
             {"between them", 9.25f, 48.75f, true, 550, 300},
             {"the menu's 25.3 south of the map", 10.5f, 25.3f, false, 0, 0},
         }) {
        SCOPED_TRACE(c.what);
        float px = -7, py = -7;
        EXPECT_EQ(tiklon::Find_GeoPosition(c.lon, c.lat, px, py), c.found);
        if (c.found) {
            EXPECT_NEAR(px, c.x, 0.01);
            EXPECT_NEAR(py, c.y, 0.01);
        }
    }
    // Lines of one degree value cannot be told apart.
    arrLParm[2].Grad = arrLParm[1].Grad;
    testenv::host().answerMessage(ui::vbCancel);
    float px = 0, py = 0;
    EXPECT_FALSE(tiklon::Find_GeoPosition(8.4f, 48.5f, px, py));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler: Grad->Pixel"));
}

TEST_F(GeoLines, TheMarkLiesOnTheFoundMapPixelZoomedAndScrolled)
{
    tiklon::forms::Map& m = openPattern(2000, 1000);
    straightCalibration();
    ASSERT_TRUE(zoomedAndScrolled(m, 30));
    // A position in view: the map pixel at window (200, 150).
    const float x = float(m.SX) + 200 * m.Bzf;
    const float y = float(m.SY) + 150 * m.Bzf;
    // Inverts the calibration of straightCalibration: 900 pixels are 1.5° of longitude and 400
    // pixels are 0.5° of latitude.
    const float lon = 8.5f + (x - 100) / 900 * 1.5f;
    const float lat = y <= 500 ? 49 - (y - 100) / 400 * 0.5f : 48.5f - (y - 500) / 400 * 0.5f;
    float px = 0, py = 0;
    ASSERT_TRUE(tiklon::Find_GeoPosition(lon, lat, px, py));
    tiklon::Mark_GeoPosition(lon, lat);
    const int wx = vb::CLng((px - float(m.SX)) / m.Bzf);
    const int wy = vb::CLng((py - float(m.SY)) / m.Bzf);
    EXPECT_NEAR(wx, 200, 1);
    EXPECT_NEAR(wy, 150, 1);
    // The dot covers the window pixel of the found map pixel (within the
    // rounding of half a window pixel).
    const QRgb red = gdi::toQRgb(common::standardColour(12)) | 0xff000000u;
    bool marked = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            marked = marked || shown(wx + dx, wy + dy) == red;
    EXPECT_TRUE(marked);
    // The menu's fixed position south of the map marks nothing.
    const QImage before = m.surface().screenImage();
    // This position is found nowhere on the map, so the picture must stay the same and no message
    // may appear.
    tiklon::frmMDI->mnuGridXYInput_Click();
    EXPECT_EQ(m.surface().screenImage(), before);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// --- an independent check: a Lambert conformal conic map ----------------------------------------

struct LambertSheet {
    int width = 0, height = 0;
    struct Point {
        int n;
        double lon, lat;
        int x, y;
    };
    struct Circle {
        double cx, cy, r;
    };
    // A position known in degrees and in pixels, with fractions of a pixel kept, so that it can be
    // compared in both directions.
    struct Position {
        double lon, lat, x, y;
    };
    std::vector<Point> points;
    std::vector<Circle> circles;
    std::vector<Position> inside;
};

LambertSheet readLambert()
{
    LambertSheet s;
    QFile f(QStringLiteral(VK_FIXTURES_DIR "/calibration/sheets/lcc-points.tsv"));
    // An ASSERT cannot be used in a function that returns a value. If the file does not open, the
    // lists stay empty and the size checks in the test stop it.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QList<QByteArray> v = raw.split('\t');
        if (raw.isEmpty() || raw.startsWith('#'))
            continue;
        // The first column names the kind of row: M is the map size, P a reference point, C a
        // circle and Q a position to be checked.
        if (v[0] == "M") {
            s.width = v[1].toInt();
            s.height = v[2].toInt();
        } else if (v[0] == "P") {
            s.points.push_back({v[1].toInt(), v[2].toDouble(), v[3].toDouble(), v[4].toInt(), v[5].toInt()});
        } else if (v[0] == "C") {
            s.circles.push_back({v[2].toDouble(), v[3].toDouble(), v[4].toDouble()});
        } else if (v[0] == "Q") {
            s.inside.push_back({v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble()});
        }
    }
    return s;
}

TEST_F(GeoLines, ALambertMapFitsAndLocatesAsProjSays)
{
    const LambertSheet s = readLambert();
    // These sizes must hold before the loops below, which index the points and the circles
    // directly.
    ASSERT_EQ(s.points.size(), 9u);
    ASSERT_EQ(s.circles.size(), 3u);
    ASSERT_EQ(s.inside.size(), 20u);
    newMap(s.width, s.height);
    for (const LambertSheet::Point& p : s.points)
        place(p.n, p.x, p.y, p.lon, p.lat);

    // The shared circle agrees with the one solved in double precision.
    for (int k = 0; k < 3; ++k) {
        const auto& a = s.points[size_t(3 * k)];
        const auto& b = s.points[size_t(3 * k + 1)];
        const auto& c = s.points[size_t(3 * k + 2)];
        float cx = 0, cy = 0, r = 0;
        // The three points of a row, passed in single precision as the tool's own fields hold
        // them.
        graticule::Kreis_3Punkte(float(a.x), float(a.y), float(b.x), float(b.y), float(c.x), float(c.y), cx, cy, r);
        const LambertSheet::Circle& want = s.circles[size_t(k)];
        // Single precision over a radius of 60000 pixels.
        EXPECT_NEAR(cx, want.cx, 0.5) << k;
        EXPECT_NEAR(cy, want.cy, want.r * 1e-5) << k;
        EXPECT_NEAR(r, want.r, want.r * 1e-5) << k;
    }

    frmGrid& d = open(0, 400, 300);
    d.lblInfo->setText(QString());
    // Size and points are set again after the dialog has been opened with its own pattern.
    newMap(s.width, s.height);
    for (const LambertSheet::Point& p : s.points)
        place(p.n, p.x, p.y, p.lon, p.lat);
    for (std::int16_t k = 1; k <= 3; ++k)
        tiklon::Make_Ref_Geolines(k, k);
    tiklon::Complete_GeoLines();
    ASSERT_TRUE(tiklon::bGeoLinesComplete);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(arrBParm[size_t(k)].T, 2) << k;  // parallels: arcs, centre north of the map
        EXPECT_EQ(arrLParm[size_t(k)].T, 1) << k;  // meridians: straight
    }
    // Every verdict is under 1 %.
    EXPECT_FALSE(d.lblInfo->text().contains(QStringLiteral("?")));
    EXPECT_TRUE(d.lblInfo->text().contains(QStringLiteral("P1-P2-P3 Ok")));
    EXPECT_TRUE(d.lblInfo->text().contains(QStringLiteral("P1-P4-P7 Ok")));

    // The twenty positions inside, both ways. The tool interpolates linearly
    // between two fitted lines and between course samples of whole pixels
    // about 570 pixels apart, whose chords lie up to 0.7 pixels inside the
    // arcs: within 1.5 pixels (150 m) and 0.002° of PROJ (measured: 1.31
    // pixels, 0.0014°).
    for (const LambertSheet::Position& q : s.inside) {
        SCOPED_TRACE(testing::Message() << q.lon << " " << q.lat);
        double lon = 0, lat = 0;
        // The direction from pixel to degrees takes whole pixels, so up to half a pixel of the
        // deviation comes from rounding the input.
        EXPECT_EQ(tiklon::Format_GeoPosition(vb::CLng(q.x), vb::CLng(q.y), lon, lat), 1);
        EXPECT_NEAR(lon, q.lon, 0.002);
        EXPECT_NEAR(lat, q.lat, 0.002);
        float px = 0, py = 0;
        ASSERT_TRUE(tiklon::Find_GeoPosition(float(q.lon), float(q.lat), px, py));
        // The sag of a chord is its length squared over eight times the radius. Samples 570 pixels
        // apart belong to a radius of 57000, and 570² / 456000 gives the 0.7 pixels.
        EXPECT_NEAR(px, q.x, 1.5);
        EXPECT_NEAR(py, q.y, 1.5);
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

}  // namespace
