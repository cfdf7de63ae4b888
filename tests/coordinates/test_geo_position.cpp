// Map pixels and geographic positions through the calibrated graticule: a
// small hand-made graticule for the rules and the panel texts, and the PROJ
// sheets for agreement with a real projection.
#include "CalFixture.h"
#include "SheetPoints.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GeoPosition.h"
#include "coordinates/GridState.h"
#include "coordinates/GridValues.h"
#include "document/EntryDatabase.h"
#include "mainwindow/frmMDI.h"
#include "platform/ui/PanelStatusBar.h"
#include "support/TestEnv.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using namespace coordinates;
using calfixture::CalTest;

// Longitude lines at x 100, 200, 300 leaning east by 2 pixels every 10 rows
// (11 samples from row 1), latitude lines at y 25, 50, 75 (31 samples from
// column 1, flat); a map of 300 × 110.
class GeoPosition : public CalTest {
protected:
    void SetUp() override
    {
        CalTest::SetUp();
        doc::nMapWidth = 300;
        doc::nMapHeight = 110;
        bMetricGrid = 0;
        bCoordDEC = true;
        setLines({9.5, 9.55, 9.6}, {50.6, 50.58, 50.56});
    }
    void TearDown() override
    {
        bCoordDEC = false;
        bMetricGrid = 0;
        CalTest::TearDown();
    }
    static void setLines(const std::array<double, 3>& lon, const std::array<double, 3>& lat)
    {
        arrLParm.assign(4, GeoLineParam{});
        arrBParm.assign(4, GeoLineParam{});
        arrLVerlauf.assign(4, std::vector<std::int16_t>(12, 0));
        arrBVerlauf.assign(4, std::vector<std::int16_t>(32, 0));
        for (int j = 1; j <= 3; ++j) {
            GeoLineParam& l = arrLParm[std::size_t(j)];
            l.dGrad = lon[std::size_t(j - 1)];
            l.S = 10;
            l.N = 11;
            l.nStart = 1;
            for (int k = 1; k <= 11; ++k)
                arrLVerlauf[std::size_t(j)][std::size_t(k)] = std::int16_t(100 * j + 2 * (k - 1));
            GeoLineParam& b = arrBParm[std::size_t(j)];
            b.dGrad = lat[std::size_t(j - 1)];
            b.S = 10;
            b.N = 31;
            b.nStart = 1;
            for (int k = 1; k <= 31; ++k)
                arrBVerlauf[std::size_t(j)][std::size_t(k)] = std::int16_t(25 * j);
        }
    }
    static QString panel(int i) { return frmMDI->InfoBar->panelText(i); }
};

TEST_F(GeoPosition, Area2SignTellsTheSide)
{
    EXPECT_EQ(Area2_Sign(GridPoint{0, 0}, GridPoint{10, 0}, GridPoint{0, 10}), 1);
    EXPECT_EQ(Area2_Sign(GridPoint{0, 0}, GridPoint{0, 10}, GridPoint{10, 0}), -1);
    EXPECT_EQ(Area2_Sign(GridPoint{0, 0}, GridPoint{5, 5}, GridPoint{10, 10}), 0);
    // Differences beyond 16 bits: taken at scale 10, the sign kept.
    EXPECT_EQ(Area2_Sign(GridPoint{-30000, -30000}, GridPoint{30000, -30000}, GridPoint{0, 30000}), 1);
    EXPECT_EQ(Area2_Sign(GridPoint{-30000, -30000}, GridPoint{0, 30000}, GridPoint{30000, -30000}), -1);
    EXPECT_EQ(Area2_Sign(GridPoint{-30000, -30000}, GridPoint{0, 0}, GridPoint{30000, 30000}), 0);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(GeoPosition, PixelToDegrees)
{
    struct Case {
        int x, y;
        int result;
        double lon, lat;
    };
    // Line 2 runs through (200, 1), (202, 11), (204, 21) …; line 1 through
    // (100, 1) …; line 3 through (300, 1) ….
    const Case cases[] = {
        {201, 6, 1, 9.55, 50.6152},  // on line 2 between its samples; above latitude line 1
        {150, 25, 1, 9.5226, 50.6},  // between lines 1 and 2 (x 104.8, 204.8), on latitude line 1
        {50, 50, 1, 9.4701, 50.58},  // left of line 1: extrapolated from lines 1 and 2
        {250, 100, 1, 9.5651, 50.54},  // right of line 2, below latitude line 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        double lon = 0, lat = 0;
        EXPECT_EQ(Format_GeoPosition(c.x, c.y, lon, lat), c.result);
        EXPECT_NEAR(lon, c.lon, 1e-9);
        EXPECT_NEAR(lat, c.lat, 1e-9);
    }
    double lon = 0;
    double lat = 0;
    EXPECT_EQ(Format_GeoPosition(201, 6, lon, lat), 1);
    EXPECT_EQ(lon, 9.55);
    // Without the texts: the same values, the panels untouched.
    frmMDI->InfoBar->setPanelText(2, QStringLiteral("alt"));
    double lon2 = 0, lat2 = 0;
    EXPECT_EQ(Pixel_To_Grad(201, 6, lon2, lat2), 1);
    EXPECT_EQ(lon2, lon);
    EXPECT_EQ(lat2, lat);
    EXPECT_EQ(frmMDI->InfoBar->panelText(2), QStringLiteral("alt"));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
}

// Beyond the samples the read-out shows no coordinates: the last pixel's
// values never stand for this one.
TEST_F(GeoPosition, BeyondTheSamplesNoCoordinatesAreShown)
{
    frmMDI->InfoBar->setPanelText(2, QStringLiteral("alt"));
    frmMDI->InfoBar->setPanelText(3, QStringLiteral("alt"));
    double lon = 7, lat = 8;
    // Below the last sample row (whole(11 · 10 + 1) = 111).
    EXPECT_EQ(Format_GeoPosition(150, 112, lon, lat), 0);
    EXPECT_EQ(lon, 7);
    EXPECT_EQ(lat, 8);
    EXPECT_EQ(panel(2), QString());
    EXPECT_EQ(panel(3), QString());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // No calibrated lines read: nothing to read out either.
    arrLParm.clear();
    arrLVerlauf.clear();
    EXPECT_EQ(Format_GeoPosition(150, 50, lon, lat), 0);
    EXPECT_EQ(panel(2), QString());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    setLines({9.5, 9.55, 9.6}, {50.6, 50.58, 50.56});
    // The step after the last sample has no next sample to read: it lies
    // beyond the samples too, without a failure box.
    EXPECT_EQ(Format_GeoPosition(150, 105, lon, lat), 0);
    EXPECT_EQ(panel(2), QString());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(GeoPosition, PanelTexts)
{
    double lon = 0, lat = 0;
    // DEC, a western longitude on line 2.
    setLines({-13.55, -13.5, -13.45}, {50.6, 50.58, 50.56});
    EXPECT_EQ(Format_GeoPosition(201, 6, lon, lat), 1);
    EXPECT_EQ(panel(2), QStringLiteral("Länge West:  -13,500000° "));
    EXPECT_EQ(panel(3), QStringLiteral("Breite Nord: 50,615200° "));
    // GMS, a latitude on line 2.
    bCoordDEC = false;
    setLines({9.5, 9.55, 9.6}, {52.52, 52.5, 52.48});
    EXPECT_EQ(Format_GeoPosition(150, 50, lon, lat), 1);
    EXPECT_EQ(panel(3), QStringLiteral("Breite Nord: 52°30'00,00¨ "));
    // "PKG": kilometres plus the offset, in metres.
    bMetricGrid = -1;
    dRefRechts = 2000;
    dRefHoch = 5000;
    setLines({1.0, 1.5, 2.0}, {3.0, 2.5, 2.0});
    EXPECT_EQ(Format_GeoPosition(201, 6, lon, lat), 1);
    EXPECT_EQ(panel(2), QStringLiteral("Rechtswert:  3 500m "));
    EXPECT_EQ(panel(3), QStringLiteral("Hochwert:  8 380m "));
    dRefRechts = dRefHoch = 0;
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
}

TEST_F(GeoPosition, AGmsLongitudeBeyond180IsNotShown)
{
    bCoordDEC = false;
    setLines({179.8, 179.9, 180.0}, {50.6, 50.58, 50.56});
    frmMDI->InfoBar->setPanelText(2, QStringLiteral("alt"));
    double lon = 0, lat = 0;
    EXPECT_EQ(Format_GeoPosition(250, 50, lon, lat), 1);
    EXPECT_EQ(panel(2).left(10), QStringLiteral("Länge Ost:"));
    frmMDI->InfoBar->setPanelText(2, QStringLiteral("alt"));
    EXPECT_EQ(Format_GeoPosition(350, 50, lon, lat), 0);
    EXPECT_GT(lon, 180);
    EXPECT_EQ(panel(2), QString());
}

TEST_F(GeoPosition, DegreesToPixel)
{
    float x = -1, y = -1;
    // The longitude of line 2: its own course, crossing latitude line 2.
    float lon = 9.55f, lat = 50.58f;
    EXPECT_EQ(Grad_To_Pixel(lon, lat, x, y), 1);
    EXPECT_NEAR(x, 200 + 0.2f * 49, 0.01);
    EXPECT_NEAR(y, 50, 0.01);
    // West of line 1: extrapolated from lines 1 and 2.
    lon = 9.45f;
    EXPECT_EQ(Grad_To_Pixel(lon, lat, x, y), 1);
    EXPECT_NEAR(x, 0.2f * 49, 0.05);
    // A meridian wholly left of the map: no segment examined, 800.
    lon = 9.3f;
    EXPECT_EQ(Grad_To_Pixel(lon, lat, x, y), 800);
    EXPECT_LT(x, 0);
    EXPECT_EQ(y, 0);
    // A parallel below the map: 806, with the last points reached.
    lon = 9.55f;
    lat = 50.4f;
    EXPECT_EQ(Grad_To_Pixel(lon, lat, x, y), 806);
    EXPECT_GT(y, 110);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
}

TEST_F(GeoPosition, TheFastSearchFindsTheLiteralCrossing)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> lon(9.35f, 9.7f), lat(50.5f, 50.65f);
    for (int i = 0; i < 400; ++i) {
        float a = lon(rng), b = lat(rng), x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        const int r1 = Grad_To_Pixel(a, b, x1, y1);
        const int r2 = Grad_To_Pixel_Search(a, b, x2, y2);
        ASSERT_EQ(r1, r2) << a << " " << b;
        ASSERT_EQ(x1, x2) << a << " " << b;
        ASSERT_EQ(y1, y2) << a << " " << b;
    }
}

using calfixture::SheetPoint;
using calfixture::sheetPoints;

class SheetGraticule : public CalTest, public testing::WithParamInterface<const char*> {};

TEST_P(SheetGraticule, AgreesWithProj)
{
    const QString sheet = QString::fromLatin1(GetParam());
    doc::nMapWidth = sheet == QLatin1String("gk3") ? 1558 : 1505;
    doc::nMapHeight = sheet == QLatin1String("gk3") ? 1475 : 1420;
    ASSERT_TRUE(read(copy(QStringLiteral("sheets/") + sheet + QStringLiteral("-geo.cal"))));
    const std::vector<SheetPoint> points = sheetPoints(sheet);
    ASSERT_EQ(points.size(), 25u);
    // About one pixel (8 m) in degrees, with half a pixel more for the whole
    // pixels of the courses.
    const double lonPixel = 8 / (111320 * std::cos(50.55 * M_PI / 180)), latPixel = 8 / 111250.0;
    int compared = 0;
    for (const SheetPoint& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        // Both directions interpolate between the written samples of the
        // calibrated lines: points beyond the latest start or the earliest
        // end of a course are extrapolated (and have no crossing).
        const auto within = [](const std::vector<GeoLineParam>& lines, const std::vector<std::vector<std::int16_t>>& c,
                               double v) {
            for (int j = 1; j <= 3; ++j) {
                int written = lines[std::size_t(j)].N;
                while (written > 0 && c[std::size_t(j)][std::size_t(written)] == 0)
                    --written;
                const double s = lines[std::size_t(j)].S, start = lines[std::size_t(j)].nStart;
                if (v < start || v > start + (written - 2) * s)
                    return false;
            }
            return true;
        };
        if (!within(arrBParm, arrBVerlauf, p.x) || !within(arrLParm, arrLVerlauf, p.y))
            continue;
        double lon = 0, lat = 0;
        ASSERT_EQ(Format_GeoPosition(int(std::lround(p.x)), int(std::lround(p.y)), lon, lat), 1);
        EXPECT_NEAR(lon, p.lon, 1.5 * lonPixel);
        EXPECT_NEAR(lat, p.lat, 1.5 * latPixel);
        ++compared;
        float flon = float(p.lon), flat = float(p.lat), x = 0, y = 0, x2 = 0, y2 = 0;
        ASSERT_EQ(Grad_To_Pixel(flon, flat, x, y), 1);
        EXPECT_NEAR(x, p.x, 1.5);
        EXPECT_NEAR(y, p.y, 1.5);
        ASSERT_EQ(Grad_To_Pixel_Search(flon, flat, x2, y2), 1);
        EXPECT_EQ(x, x2);
        EXPECT_EQ(y, y2);
    }
    EXPECT_GE(compared, 9);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetGraticule, testing::Values("gk3", "utm32"));

}  // namespace
