// Completing the axis scheme's points on a straight graticule.
#include "ToolFixture.h"

#include <cmath>

#include "calibration/CalibrationModel.h"
#include "calibration/frmGrid.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"

using namespace tooltest;

namespace {

// Base of the axis-scheme tests. Point numbers 1 to 9 run row by row from the north-west corner,
// so 2, 5 and 8 form the vertical axis and 4, 5 and 6 the horizontal one.
class Completion : public Tool {
protected:
    void SetUp() override
    {
        Tool::SetUp();
        openPattern(400, 300);
        // The completion depends on this box being fully checked, and Dim_Geo_Linien then empties
        // the point records. The host is reset last, so that what the preparation showed is not
        // counted by a test.
        tiklon::frmGrid->chkGerade->setChecked(true);
        tiklon::Dim_Geo_Linien();
        testenv::host().reset();
    }
    // Writes a point straight into the shared arrays, bypassing the dialog. Both arrays are
    // indexed by the point number itself, and setting Status is what makes the point count as
    // defined.
    static void give(int n, int x, int y, double lat, double lon)
    {
        tiklon::GeoRfptRecord& p = tiklon::arrGeoRfPkt[size_t(n)];
        p.xPix = x;
        p.yPix = y;
        p.Lat = lat;
        p.Lon = lon;
        tiklon::arrRefPkt[size_t(n)].Status = true;
    }
    static const tiklon::GeoRfptRecord& pt(int n) { return tiklon::arrGeoRfPkt[size_t(n)]; }
    static int definedCount()
    {
        // Counts from index 1, because the point numbers start there. A test compares the total
        // with the number of points it gave itself to see how many were completed.
        int count = 0;
        for (int n = 1; n <= 9; ++n)
            count += tiklon::arrRefPkt[size_t(n)].Status ? 1 : 0;
        return count;
    }
};

// P2 and P8 lie 600 pixels and 0.2° apart, which is 3000 pixels per degree of latitude. A degree
// of longitude at 50.1° is shorter by the cosine: 3000 * 0.6414 = 1924 pixels, so 0.2° puts P1 385
// pixels west of x 400, at 15.
TEST_F(Completion, TheVerticalAxisGivesTheOtherSevenPoints)
{
    struct Case {
        int width;
        int x1, x3, x7, x9;
        double lonWest, lonEast;
        bool shifted;
    };
    // On the map 700 wide P3 would fall at 785, outside it, so the longitude step shrinks from
    // 0.2° to 0.154° and P3 comes to 400 + 296 = 696. An x7 of -1 means that the bottom corners
    // are not compared.
    const Case cases[] = {{2000, 15, 785, -1, -1, 7.8, 8.2, false}, {700, 104, 696, 102, 698, 7.846, 8.154, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        tiklon::Dim_Geo_Linien();
        // A completed round leaves the box partially checked, as asserted below, so the next case
        // has to put it back to a plain checked state.
        tiklon::frmGrid->chkGerade->setTristate(false);
        tiklon::frmGrid->chkGerade->setChecked(true);
        tiklon::nMapWidth = c.width;
        tiklon::nMapHeight = 2000;
        give(2, 400, 100, 50.1, 8.0);
        give(8, 400, 700, 49.9, 8.0);
        testenv::host().reset();
        // The answer must be queued before the call, because the closing message appears inside
        // Ergaenz_Eck_Points.
        testenv::host().answerMessage(ui::vbOK);
        tiklon::frmGrid->Ergaenz_Eck_Points();
        EXPECT_EQ(definedCount(), 9);
        EXPECT_EQ(pt(5).xPix, 400);
        EXPECT_EQ(pt(5).yPix, 400);
        EXPECT_NEAR(pt(5).Lat, 50.0, 1e-9);
        EXPECT_NEAR(pt(5).Lon, 8.0, 1e-9);
        EXPECT_NEAR(pt(1).xPix, c.x1, 1);
        EXPECT_EQ(pt(1).yPix, 100);
        EXPECT_NEAR(pt(3).xPix, c.x3, 1);
        if (c.x7 >= 0) {
            // The bottom row lies further south, where the meridians are wider apart: 3000 * cos
            // 49.9° * 0.154 = 298 pixels against 296 in the top row. Hence 102 and 698 instead of
            // 104 and 696.
            EXPECT_NEAR(pt(7).xPix, c.x7, 1);
            EXPECT_NEAR(pt(9).xPix, c.x9, 1);
            EXPECT_EQ(pt(9).yPix, 700);
        }
        EXPECT_NEAR(pt(1).Lon, c.lonWest, 1e-5);
        EXPECT_NEAR(pt(3).Lon, c.lonEast, 1e-5);
        EXPECT_NEAR(pt(1).Lat, 50.1, 1e-9);
        EXPECT_NEAR(pt(4).Lat, 50.0, 1e-9);
        // P4 and P6 lie midway between the corners of their side, for example (104 + 102) / 2 =
        // 103. Half a pixel of tolerance covers the rounding to whole pixels.
        EXPECT_NEAR(pt(4).xPix, (pt(1).xPix + pt(7).xPix) / 2.0, 0.5);
        EXPECT_NEAR(pt(6).xPix, (pt(3).xPix + pt(9).xPix) / 2.0, 0.5);
        EXPECT_EQ(tiklon::frmGrid->chkGerade->checkState(), Qt::PartiallyChecked);
        ASSERT_EQ(testenv::host().messages().size(), 1);
        // A shrunken step is reported by a second text appended to the closing message. The full
        // step of 0.2° leaves it out.
        const QString closing = vb::LoadResString(1670) + (c.shifted ? vb::LoadResString(1706) : QString());
        EXPECT_EQ(testenv::host().lastMessage()->text, closing);
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("geografisches Kordinatensystem"));
    }
}

// Completion needs both ends of an axis. The points are added one at a time, without clearing in
// between, so the expected counts build on each other.
TEST_F(Completion, IncompleteOrFlatAxesCompleteNothing)
{
    tiklon::nMapWidth = 2000;
    tiklon::nMapHeight = 2000;
    give(2, 400, 100, 50.1, 8.0);
    tiklon::frmGrid->Ergaenz_Eck_Points();
    // P2 and P6 belong to different axes, so neither axis has its pair and the count stays at the
    // two given points.
    give(6, 700, 400, 50.0, 8.2);
    tiklon::frmGrid->Ergaenz_Eck_Points();
    EXPECT_EQ(definedCount(), 2);
    // Equal latitudes: only P5, no message.
    give(8, 400, 700, 50.1, 8.0);
    tiklon::frmGrid->Ergaenz_Eck_Points();
    // The three given points and P5. Without a difference in latitude there is no scale from which
    // a longitude step could be derived.
    EXPECT_EQ(definedCount(), 4);
    EXPECT_TRUE(tiklon::arrRefPkt[5].Status);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(Completion, NarrowStepsAndEdgePointsAsk)
{
    const QString failure = vb::errorText(5010) + vb::LoadResString(1672);
    const QString title = vb::LoadResString(10) + vb::LoadResString(1676);
    tiklon::nMapWidth = 2000;
    tiklon::nMapHeight = 2000;
    for (const int answer : {ui::vbOK, ui::vbCancel}) {
        SCOPED_TRACE(answer);
        tiklon::Dim_Geo_Linien();
        give(2, 400, 100, 50.1, 8.0);
        // 25 pixels for 0.2° are 125 per degree, and 125 * 0.6414 * 0.2 gives the 16 pixels.
        give(8, 400, 125, 49.9, 8.0);  // about 16 pixels between meridians
        testenv::host().reset();
        testenv::host().answerMessage(answer);
        // After OK the completion goes on and shows a further message, which needs its own answer.
        // Cancel ends it at the first one.
        if (answer == ui::vbOK)
            testenv::host().answerMessage(ui::vbOK);
        tiklon::frmGrid->Ergaenz_Eck_Points();
        ASSERT_GE(testenv::host().messages().size(), 1);
        EXPECT_EQ(testenv::host().messages().first(), failure);
        EXPECT_EQ(testenv::host().shown().first().title, title);
        // Cancel leaves P2, P8 and the P5 between them, which has already been set when the
        // question appears.
        EXPECT_EQ(definedCount(), answer == ui::vbOK ? 9 : 3);
    }
    // A given point on the map's edge: the shrinking ends with the failure
    // message (after the narrow step's own), not endlessly.
    tiklon::Dim_Geo_Linien();
    tiklon::frmGrid->chkGerade->setTristate(false);
    tiklon::frmGrid->chkGerade->setChecked(true);
    // At x 1 there is no room for a point further west, whatever the step, so no amount of
    // shrinking can succeed.
    give(2, 1, 100, 50.1, 8.0);
    give(8, 1, 700, 49.9, 8.0);
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    tiklon::frmGrid->Ergaenz_Eck_Points();
    EXPECT_EQ(testenv::host().messages(), QStringList({failure, failure}));
    // The box stays fully checked, in contrast to the partial state that a successful completion
    // leaves behind.
    EXPECT_EQ(tiklon::frmGrid->chkGerade->checkState(), Qt::Checked);
}

// The five axis points of a map whose middle parallel is fitted as given:
// P2, P5, P8 on the meridian at x 500, P4 and P6 on the middle row.
class CurvedCompletion : public Completion {
protected:
    void SetUp() override
    {
        Completion::SetUp();
        tiklon::nMapWidth = 2000;
        tiklon::nMapHeight = 2000;
    }
    // By default P2 and P8 are 600 pixels and 0.4° apart, so the scale is 1500 pixels per degree.
    // P4 and P6 lie 0.2° to either side of the axis; the x values decide whether their distance
    // fits that scale.
    static void axes(int x4, int y4, int x6, int y6, double lat2 = 50.2, double lat8 = 49.8)
    {
        give(2, 500, 100, lat2, 8.0);
        give(5, 500, 400, 50.0, 8.0);
        give(8, 500, 700, lat8, 8.0);
        give(4, x4, y4, 50.0, 7.8);
        give(6, x6, y6, 50.0, 8.2);
    }
    // Sets the middle parallel directly, without running a fit. Kind 1 is a straight line, 2 an
    // arc on the lower half of its circle and -2 one on the upper half. The default radius 1 is
    // the value a fitted straight line carries.
    static void middleLine(std::int16_t kind, float cx = 0, float cy = 0, float r = 1)
    {
        tiklon::GeoLineParam& line = tiklon::arrBParm[2];
        line.T = kind;
        line.x = cx;
        line.y = cy;
        line.R = r;
    }
    static double distance(double xa, double ya, double xb, double yb) { return std::hypot(xa - xb, ya - yb); }
    // Pixel length of 0.2° of longitude at this latitude, on the scale of 1500 pixels per degree.
    // For 50.2° that is 0.6401 * 300 = 192.
    static double chord(double lat) { return std::cos(lat * 3.14159265358979 / 180) * 1500 * 0.2; }
};

TEST_F(CurvedCompletion, StraightParallelsGiveTheCornersBesideTheAxis)
{
    // P4 and P6 lie 193 pixels from P5, which is chord(50.0) rounded, so the distance check passes
    // without a question.
    axes(307, 400, 693, 400);
    middleLine(1);
    tiklon::frmGrid->Ergaenz_Curved_Eck_Points();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    ASSERT_EQ(definedCount(), 9);
    struct Corner {
        int n;
        double x, y, lat, lon;
    };
    const Corner corners[] = {{1, 500 - chord(50.2), 100, 50.2, 7.8},
                              {3, 500 + chord(50.2), 100, 50.2, 8.2},
                              {7, 500 - chord(49.8), 700, 49.8, 7.8},
                              {9, 500 + chord(49.8), 700, 49.8, 8.2}};
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.n);
        EXPECT_NEAR(pt(c.n).xPix, c.x, 0.5);
        // With straight parallels a corner keeps exactly the row of its axis point, so no
        // tolerance is given.
        EXPECT_EQ(pt(c.n).yPix, c.y);
        EXPECT_DOUBLE_EQ(pt(c.n).Lat, c.lat);
        EXPECT_DOUBLE_EQ(pt(c.n).Lon, c.lon);
    }
    EXPECT_EQ(pt(1).xPix, 308);
    EXPECT_EQ(pt(3).xPix, 692);
}

// The middle circle passes through P5, since -1600 + 2000 = 400. P4 is 251 pixels from P5 where
// the degrees call for 193, so the check asks whether to correct it. Both answers must still lead
// to all nine points.
TEST_F(CurvedCompletion, ArcsCheckP4AndCompleteTheCornersOnTheirCircles)
{
    // Concentric parallels around (500, -1600); P4 (and P6, so that the
    // longitude check passes) lie far too far out.
    const float radius = 2000;
    for (const int answer : {ui::vbYes, ui::vbNo}) {
        SCOPED_TRACE(answer);
        tiklon::Dim_Geo_Linien();
        axes(250, 380, 750, 380);
        middleLine(2, 500, -1600, radius);
        testenv::host().reset();
        testenv::host().answerMessage(answer);
        tiklon::frmGrid->Ergaenz_Curved_Eck_Points();
        ASSERT_EQ(testenv::host().messages().size(), 1);
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehlerhafte Referenzpunkte"));
        EXPECT_EQ(testenv::host().lastMessage()->text,
                  QStringLiteral("Längengrad P4 - P5\rDie Distanz dieser beiden Referenzpunkte passt nicht zur "
                                 "Distanz der Breitengrade.\rP4: Möchten Sie die korrigierte Position übernehmen?\r"));
        ASSERT_EQ(definedCount(), 9);
        // P4 moved onto the middle circle at the chord its degrees demand, or kept.
        const double d4 = distance(pt(4).xPix, pt(4).yPix, 500, 400);
        if (answer == ui::vbYes) {
            EXPECT_NEAR(distance(pt(4).xPix, pt(4).yPix, 500, -1600), radius, 1.0);
            EXPECT_NEAR(d4, chord(50.0), 1.5);
            // Two points of the circle lie at this chord from P5, one on each side. P4 has to be
            // the western one.
            EXPECT_LT(pt(4).xPix, 500);
        } else {
            EXPECT_EQ(pt(4).xPix, 250);
            EXPECT_EQ(pt(4).yPix, 380);
        }
        // The outer parallels share the middle one's centre. P2 and P8 are 300 pixels above and
        // below P5, so their radii are 1700 and 2300.
        EXPECT_FLOAT_EQ(tiklon::arrBParm[1].R, radius - 300);
        EXPECT_FLOAT_EQ(tiklon::arrBParm[3].R, radius + 300);
        struct Corner {
            int n, base;
            double lat, lon, r;
            int side;
        };
        const Corner corners[] = {{1, 2, 50.2, 7.8, radius - 300, -1},
                                  {3, 2, 50.2, 8.2, radius - 300, 1},
                                  {7, 8, 49.8, 7.8, radius + 300, -1},
                                  {9, 8, 49.8, 8.2, radius + 300, 1}};
        for (const Corner& c : corners) {
            SCOPED_TRACE(c.n);
            const auto& p = pt(c.n);
            EXPECT_NEAR(distance(p.xPix, p.yPix, 500, -1600), c.r, 1.0);
            EXPECT_NEAR(distance(p.xPix, p.yPix, pt(c.base).xPix, pt(c.base).yPix), chord(c.lat), 1.5);
            EXPECT_EQ(p.xPix < 500 ? -1 : 1, c.side);
            // The rise is the chord squared over twice the radius. For P1 it is 192² / 3400 = 11
            // pixels, which puts it near y 89 instead of 100.
            EXPECT_LT(p.yPix, pt(c.base).yPix);  // the arcs rise towards the sides
            EXPECT_DOUBLE_EQ(p.Lat, c.lat);
            EXPECT_DOUBLE_EQ(p.Lon, c.lon);
        }
    }
}

TEST_F(CurvedCompletion, MissingPointsRefusedChecksAndBadLinesCompleteNothing)
{
    // Four of five: no check, no message.
    axes(307, 400, 693, 400);
    middleLine(1);
    // Only the status is withdrawn and the coordinates of P6 stay in the record, so it is the
    // status that decides whether the five points are complete.
    tiklon::arrRefPkt[6].Status = false;
    tiklon::frmGrid->Ergaenz_Curved_Eck_Points();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(definedCount(), 4);

    // P2 south of P8: the latitude check's direction message, nothing more.
    tiklon::Dim_Geo_Linien();
    axes(307, 400, 693, 400, 49.8, 50.2);
    middleLine(2, 500, -1600, 2000);
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    tiklon::frmGrid->Ergaenz_Curved_Eck_Points();
    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(definedCount(), 5);

    // A middle parallel of no known kind, or an arc without its centre.
    const QString failure = QStringLiteral("Ist die Karte maßstabsgerecht?") + vb::LoadResString(1672);
    for (const std::int16_t kind : {std::int16_t(0), std::int16_t(-2)}) {
        SCOPED_TRACE(kind);
        tiklon::Dim_Geo_Linien();
        axes(307, 400, 693, 400);
        // The centre stays at 0, 0 with a radius of 1, so a line of kind -2 comes nowhere near P5
        // at (500, 400).
        middleLine(kind);
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK);
        tiklon::frmGrid->Ergaenz_Curved_Eck_Points();
        EXPECT_EQ(testenv::host().messages(), QStringList{failure});
        EXPECT_EQ(testenv::host().lastMessage()->title, vb::LoadResString(10) + vb::LoadResString(1676));
        EXPECT_EQ(definedCount(), 5);
    }
}

TEST_F(CurvedCompletion, AWalkPastTheCircleReportsEachStepUntilCancel)
{
    // A middle circle of 100 pixels cannot carry a chord of about 193.
    axes(307, 400, 693, 400);
    // P5 is the lowest point of this circle. On the lower half the furthest reach from it is the
    // point level with the centre, sqrt(100² + 100²) = 141 pixels away, so a walk outwards leaves
    // the circle before it reaches 193.
    middleLine(2, 500, 300, 100);
    testenv::host().reset();
    // OK lets the walk go on to its next step, which fails in the same way. Cancel then ends it,
    // so exactly two messages are expected.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbCancel);
    tiklon::frmGrid->Ergaenz_Curved_Eck_Points();
    ASSERT_EQ(testenv::host().messages().size(), 2);
    EXPECT_EQ(testenv::host().messages().first(), vb::errorText(5));
    EXPECT_EQ(definedCount(), 5);
}

}  // namespace
