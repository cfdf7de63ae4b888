// The metric grid checked by geometry: its stored lines against the position
// read-out, the coordinate-to-pixel conversion against the stored crossings,
// the segment crossing, and an unrotated grid.
#include "coordinates/GeoModel.h"
#include "coordinates/GridState.h"
#include "coordinates/MetricGrid.h"
#include "document/EntryDatabase.h"
#include "mapview/RedrawFixture.h"
#include "platform/runtime/StringTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace coordinates;

// The read-out of the position of a map pixel (the coordinate entry's rule).
struct Metres {
    double east, north;
};
Metres readOut(double x, double y)
{
    const double dx = x - nGridXmap, dy = y - nGridYmap;
    return {(dy * dInclin + dx) * dMeterPerPix + nGridRechts, (dx * dInclin - dy) * dMeterPerPix + nGridHoch};
}

long labelValue(const GridLabelRecord& rec)
{
    QString digits = rec.Text.mid(1);
    digits.remove(QLatin1Char(' '));
    digits.remove(QChar(0xA0));
    return digits.toLong();
}

// A grid of the given rotation through the reference pixel (120, 95) with
// 1000 m between lines 250.5 pixels apart, on a 2000 × 1500 map, built on an
// open map window at 100 %.
class MetricGrid : public ::testing::Test {
protected:
    // A green map, so that the white boxes of the labels show.
    void SetUp() override { redrawfixture::openMap({redrawfixture::header()}, QSize(800, 600), qRgb(60, 140, 60)); }

    void build(double inclin, float line = 250.5f, int width = 2000, int height = 1500)
    {
        doc::nMapWidth = width;
        doc::nMapHeight = height;
        nGridXmap = nGridXmap0 = 120;
        nGridYmap = nGridYmap0 = 95;
        nGridRechts = 3512000;
        nGridHoch = 5596000;
        nGwidth = 1000;
        dGridXline = dGridYline = line;
        dInclin = inclin;
        dMeterPerPix = nGwidth / double(line);
        Draw_GridLabels(QStringLiteral("Map"), nGridXmap, nGridYmap, line, line, nGridRechts, nGridHoch);
    }

    int rCount() const { return int(arrLText.size()) - 1; }
    int lineCount() const { return int(arrBText.size()) - 1; }
};

TEST_F(MetricGrid, StoredLinesLieOnTheirValuesByTheReadOut)
{
    build(-0.0125);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    const double onePixel = dMeterPerPix * (1 + 1e-9);
    const int nR = rCount();
    ASSERT_GT(nR, 5);
    ASSERT_EQ(arrLPunkte.size(), arrLText.size());
    ASSERT_EQ(arrBPunkte.size(), arrBText.size());
    bool referenceR = false, referenceH = false;
    auto passesReference = [](GridPoint a, GridPoint b) {
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        return std::abs((b.x - a.x) * (95.0 - a.y) - (b.y - a.y) * (120.0 - a.x)) / len < 1;
    };
    auto inMap = [](GridPoint p) { return p.x >= 0 && p.x <= 2001 && p.y >= 0 && p.y <= 1501; };
    for (int k = 1; k <= nR; ++k) {
        const GridPoint a = arrLPunkte[k][1], b = arrLPunkte[k][2];
        const long value = labelValue(arrLText[k]);
        EXPECT_EQ((value - nGridRechts) % 1000, 0) << k;
        EXPECT_NEAR(readOut(a.x, a.y).east, value, onePixel) << k;
        EXPECT_NEAR(readOut(b.x, b.y).east, value, onePixel) << k;
        EXPECT_TRUE(inMap(a) && inMap(b)) << k;
        if (value == nGridRechts)
            referenceR = passesReference(a, b);
    }
    // The H lines count on from the R lines; their first entries stay empty.
    for (int k = 1; k <= nR; ++k) {
        EXPECT_EQ(arrBPunkte[k][1].x, 0);
        EXPECT_EQ(arrBPunkte[k][2].y, 0);
        EXPECT_EQ(arrBText[k].Text.trimmed(), QString());
    }
    int outside = 0;
    for (int k = nR + 1; k <= lineCount(); ++k) {
        const GridPoint a = arrBPunkte[k][1], b = arrBPunkte[k][2];
        if (!inMap(a) && !inMap(b)) {
            // Only the line the search starts from, above the map, lies outside.
            EXPECT_EQ(k, nR + 1);
            ++outside;
            continue;
        }
        const long value = labelValue(arrBText[k]);
        EXPECT_EQ((nGridHoch - value) % 1000, 0) << k;
        EXPECT_NEAR(readOut(a.x, a.y).north, value, onePixel) << k;
        EXPECT_NEAR(readOut(b.x, b.y).north, value, onePixel) << k;
        if (value == nGridHoch)
            referenceH = passesReference(a, b);
    }
    EXPECT_LE(outside, 1);
    EXPECT_TRUE(referenceR);
    EXPECT_TRUE(referenceH);
    // The whole map is covered: 2000 / 250.5 gives eight or nine R lines.
    EXPECT_GE(nR, 8);
    EXPECT_EQ(arrLParm[1].N, 1);
    EXPECT_EQ(arrBParm[1].N, 1);
    EXPECT_EQ(nPosEinheit, 3);
}

TEST_F(MetricGrid, AnUnrotatedGridHasStraightLinesAndNoMessage)
{
    build(0.0);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    ASSERT_GT(rCount(), 5);
    for (int k = 1; k <= rCount(); ++k) {
        EXPECT_EQ(arrLPunkte[k][1].x, arrLPunkte[k][2].x) << k;
        EXPECT_EQ(arrLPunkte[k][1].y, 0);
        EXPECT_EQ(arrLPunkte[k][2].y, 1501);
        EXPECT_FALSE(arrLText[k].Text.trimmed().isEmpty());
    }
    int drawn = 0;
    for (int k = rCount() + 1; k <= lineCount(); ++k) {
        const GridPoint a = arrBPunkte[k][1], b = arrBPunkte[k][2];
        EXPECT_EQ(a.y, b.y) << k;
        drawn += a.y >= 0 && a.y <= 1501;
    }
    EXPECT_GE(drawn, 6);
}

TEST_F(MetricGrid, KoordToPixelMeetsTheStoredCrossingsOnATurnedMap)
{
    build(0.05);
    const int nR = rCount();
    int checked = 0;
    for (int i = 1; i <= nR; ++i) {
        for (int j = nR + 1; j <= lineCount(); ++j) {
            const GridPoint a = arrLPunkte[i][1], b = arrLPunkte[i][2];
            const GridPoint c = arrBPunkte[j][1], d = arrBPunkte[j][2];
            float xs = 0, ys = 0;
            if (!Get_Schnittpunkt(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, xs, ys))
                continue;
            const long rechts = labelValue(arrLText[i]);
            const long hoch = labelValue(arrBText[j]);
            std::int16_t x = -1, y = -1;
            const int code = Koord_To_Pixel(std::int32_t(rechts), std::int32_t(hoch), x, y);
            if (xs < 0 || ys < 0 || xs > 2000 || ys > 1500)
                continue;
            ++checked;
            EXPECT_EQ(code, 1);
            // The stored ends are whole pixels: their crossing is itself off by up to half a pixel.
            EXPECT_LE(std::hypot(x - xs, y - ys), 1.5) << rechts << " " << hoch;
            const Metres back = readOut(x, y);
            EXPECT_NEAR(back.east, rechts, dMeterPerPix);
            EXPECT_NEAR(back.north, hoch, dMeterPerPix);
        }
    }
    EXPECT_GT(checked, 40);
}

TEST_F(MetricGrid, KoordToPixelCodesAndEdges)
{
    build(0.0, 250.0f, 1000, 750);  // 4 metres per pixel, reference (120, 95)
    struct Case {
        int dx, dy;  // pixels from the reference
        int code;
        bool xSet, ySet;
    };
    const Case cases[] = {
        {0, 0, 1, true, true},
        {1000 - 120, 750 - 95, 1, true, true},  // on the right and bottom edges
        {-121, 0, 800, false, true},
        {1000 - 120 + 1, 0, 802, false, true},
        {0, -96, 804, true, false},
        {0, 750 - 95 + 1, 806, true, false},
        {-121, 750 - 95 + 1, 806, false, false},  // left of and below: the y code
    };
    for (const Case& c : cases) {
        std::int16_t x = -7, y = -7;
        const int code = Koord_To_Pixel(nGridRechts + c.dx * 4, nGridHoch - c.dy * 4, x, y);
        EXPECT_EQ(code, c.code) << c.dx << "," << c.dy;
        EXPECT_EQ(x, c.xSet ? 120 + c.dx : -7) << c.dx;
        EXPECT_EQ(y, c.ySet ? 95 + c.dy : -7) << c.dy;
    }
    // No metres per pixel: the failure box, answered No, gives -1.
    dMeterPerPix = 0;
    testenv::host().answerMessage(ui::vbNo);
    std::int16_t x = 0, y = 0;
    EXPECT_EQ(Koord_To_Pixel(1, 2, x, y), -1);
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler:    Koordinaten->Pixel"));
    EXPECT_TRUE(testenv::host().lastMessage()->text.startsWith(QStringLiteral("Rechtswert =  1\rHochwert =  2\r\nBeim Berechnen der Koordinaten\r")));
}

// The values of the imports reach the pixels as the map's reference gives
// its Rechtswert: a six-digit map takes its own zone's digits off, a map
// whose reference carries them takes a value as given (six digits from
// another map name no zone and stay off the map).
TEST_F(MetricGrid, KoordToPixelTakesZoneDigitsAsTheReferenceGivesThem)
{
    build(0.0, 250.0f, 1000, 750);  // 4 metres per pixel, reference (120, 95)
    struct Case {
        std::int32_t reference;
        std::int32_t rechts;
        int code;
    };
    const Case cases[] = {
        {512000, 3512400, 1},   {512000, 512400, 1},   {512000, 4512400, 802}, {512000, 33512400, 802},
        {3512000, 3512400, 1},  {3512000, 512400, 800}, {3512000, 4512400, 802},
    };
    nGridZone = 3;
    for (const Case& c : cases) {
        nGridRechts = c.reference;
        std::int16_t x = -7, y = -7;
        EXPECT_EQ(Koord_To_Pixel(c.rechts, nGridHoch - 400, x, y), c.code) << c.reference << " " << c.rechts;
        EXPECT_EQ(x, c.code == 1 ? 220 : -7) << c.reference << " " << c.rechts;
        EXPECT_EQ(y, 195) << c.reference << " " << c.rechts;
    }
    nGridZone = 0;
}

TEST(GetSchnittpunkt, CrossingsEndsParallelsAndExtensions)
{
    struct Case {
        float x1, y1, x2, y2, x3, y3, x4, y4;
        bool cross;
        float xs, ys;
    };
    const Case cases[] = {
        {0, 0, 10, 10, 0, 10, 10, 0, true, 5, 5},
        {0, 0, 10, 0, 10, 0, 10, 10, true, 10, 0},  // a common end point
        {0, 0, 10, 0, 5, 0, 15, 0, false, 0, 0},    // collinear, overlapping
        {0, 0, 10, 0, 0, 5, 10, 5, false, 0, 0},    // parallel
        {0, 0, 4, 4, 0, 10, 10, 0, false, 0, 0},    // would cross only when extended
        {0, 0, 0, 0, 0, 0, 1, 1, false, 0, 0},      // degenerate
    };
    for (const Case& c : cases) {
        float xs = -1, ys = -1;
        EXPECT_EQ(Get_Schnittpunkt(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, xs, ys), c.cross);
        EXPECT_FLOAT_EQ(xs, c.cross ? c.xs : -1);
        EXPECT_FLOAT_EQ(ys, c.cross ? c.ys : -1);
    }
}

}  // namespace
