// The graticule model: creating its arrays, the interpolation mode from the
// reference points, the construction with no division, the circle's mark.
#include "coordinates/GeoModel.h"
#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "mapview/Map.h"
#include "mapview/MapFixture.h"
#include "mapview/ViewRebuild.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace coordinates;

// Every array and dDiv start with wrong sizes or leftover values, so a check below can pass only
// if Dim_Geo_Linien replaced them rather than kept or resized them.
TEST(GeoModel, DimensioningMakesEveryArrayAfresh)
{
    doc::nMapWidth = 40;
    doc::nMapHeight = 30;
    arrBParm.assign(2, GeoLineParam{});
    arrBParm[1].N = 7;
    arrBText.assign(5, GridLabelRecord{});
    dDiv = 0.5f;
    Dim_Geo_Linien();
    EXPECT_EQ(arrRefPkt.size(), 10u);
    EXPECT_EQ(arrGeoRfPkt.size(), 10u);
    EXPECT_EQ(arrGeoRfPkt[3].PunktText, QString(50, QLatin1Char(' ')));
    ASSERT_EQ(arrBVerlauf.size(), 4u);
    EXPECT_EQ(arrBVerlauf[0].size(), 43u);  // 0 .. width + 2
    // Longitude courses run down the map, so their length follows the height: 30 + 3 = 33, against
    // 40 + 3 = 43 for the latitudes.
    EXPECT_EQ(arrLVerlauf[3].size(), 33u);
    ASSERT_EQ(arrBParm.size(), 4u);
    ASSERT_EQ(arrLParm.size(), 4u);
    EXPECT_EQ(arrBParm[1].N, 0);
    EXPECT_FLOAT_EQ(arrLParm[1].S, 0);
    // The label arrays' upper bound is the number of lines: none.
    EXPECT_EQ(arrBText.size() - 1, 0u);
    EXPECT_EQ(arrLText.size() - 1, 0u);
    EXPECT_EQ(arrBPunkte.size(), 1u);
    EXPECT_FLOAT_EQ(dDiv, 0);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Latitudes 50, 49, 48 on lines 1 to 3 and points 1, 4, 7 at the given y.
void latitudeFamily(int y1, int y4, int y7)
{
    // Must come first: it makes the arrays afresh and would wipe degrees and pixels set before it.
    Dim_Geo_Linien();
    arrBParm[1].dGrad = 50;
    arrBParm[2].dGrad = 49;
    arrBParm[3].dGrad = 48;
    arrGeoRfPkt[1].yPix = y1;
    arrGeoRfPkt[4].yPix = y4;
    arrGeoRfPkt[7].yPix = y7;
}

TEST(GeoModel, ModeOfAFamilyFromItsReferencePoints)
{
    struct Case {
        int y7;
        int mode;
        float slope;
    };
    // With points at 100 and 300, a third at 500 gives equal gaps and slope (500 - 100) / 2 = 200.
    // At 504 the gaps of 200 and 204 still count as even, slope 202. At 510 the gaps of 200 and
    // 210 give mode 2, and slope keeps its -1.
    for (const Case& c : {Case{500, 1, 200}, {510, 2, -1}, {504, 1, 202}}) {
        latitudeFamily(100, 300, c.y7);
        // The division reaches Teilmodus through this global text, written with a decimal comma,
        // not as an argument.
        strDiv = QStringLiteral("0,25");
        float slope = -1;
        EXPECT_EQ(Teilmodus('B', slope), c.mode) << c.y7;
        EXPECT_FLOAT_EQ(slope, c.slope) << c.y7;
    }
    // Longitude: points 4, 5, 6 along latitude line 2.
    Dim_Geo_Linien();
    arrLParm[1].dGrad = 9;
    arrLParm[2].dGrad = 10;
    arrLParm[3].dGrad = 11;
    arrGeoRfPkt[4].xPix = 10;
    arrGeoRfPkt[5].xPix = 410;
    arrGeoRfPkt[6].xPix = 810;
    strDiv = QStringLiteral("0,5");
    float slope = 0;
    EXPECT_EQ(Teilmodus('L', slope), 1);
    EXPECT_FLOAT_EQ(slope, 400);
    // No division: mode 0, slope untouched.
    strDiv = QStringLiteral("0");
    slope = -1;
    EXPECT_EQ(Teilmodus('L', slope), 0);
    EXPECT_FLOAT_EQ(slope, -1);
}

TEST(GeoModel, AFailedModeAsksAndCancelLeavesNoGrid)
{
    mapfixture::openMap(mapfixture::blockMap(100, 80, 10));
    Dim_Geo_Linien();  // all latitudes 0: no gradient
    strDiv = QStringLiteral("1");
    Map->Grid = 18;
    // The answer has to be set before the call that raises the box.
    testenv::host().answerMessage(ui::vbOK);
    float slope = -1;
    EXPECT_EQ(Teilmodus('B', slope), 0);
    EXPECT_EQ(Map->Grid, 18);
    testenv::host().answerMessage(ui::vbCancel);
    // The result is 0 for either answer; only Map->Grid, kept at 18 after OK and set to 0 after
    // Cancel, tells them apart.
    EXPECT_EQ(Teilmodus('B', slope), 0);
    EXPECT_EQ(Map->Grid, 0);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Teilmodus_Fehler"));
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Division durch Null"));
}

TEST(GeoModel, ConstructionWithoutDivision)
{
    latitudeFamily(100, 300, 500);
    arrLParm[1].dGrad = 9;
    arrLParm[2].dGrad = 10;
    arrLParm[3].dGrad = 11;
    arrGeoRfPkt[5].xPix = 100;
    arrGeoRfPkt[6].xPix = 200;
    float div = 0;
    Calc_GeoGrid(div);
    // Calc_GeoGrid writes strDiv itself from its argument, so text left by an earlier test does
    // not matter.
    EXPECT_EQ(strDiv, QStringLiteral("0"));
    EXPECT_EQ(nTeilmodus, 0);
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // With a division the families need courses to divide: lines 1 and 3
    // run straight across a 300 × 600 map.
    doc::nMapWidth = 300;
    doc::nMapHeight = 600;
    latitudeFamily(100, 300, 500);
    arrLParm[1].dGrad = 9;
    arrLParm[2].dGrad = 10;
    arrLParm[3].dGrad = 11;
    arrGeoRfPkt[4].xPix = 1;
    arrGeoRfPkt[5].xPix = 101;
    arrGeoRfPkt[6].xPix = 201;
    for (int i : {1, 3}) {
        arrBParm[i].T = arrLParm[i].T = 2;
        arrBParm[i].S = arrLParm[i].S = 10;
        // Samples count from 1, so slot 0 is skipped. The constants repeat the reference points: y
        // 100 and 500 as points 1 and 7, x 1 and 201 as points 4 and 6.
        std::fill(arrBVerlauf[i].begin() + 1, arrBVerlauf[i].end(), std::int16_t(i == 1 ? 100 : 500));
        std::fill(arrLVerlauf[i].begin() + 1, arrLVerlauf[i].end(), std::int16_t(i == 1 ? 1 : 201));
    }
    div = 0.25f;
    Calc_GeoGrid(div);
    EXPECT_EQ(strDiv, QStringLiteral("0,25"));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();

}

TEST(GeoModel, LabelsAreThinnedByTheirFamily)
{
    nLabel = 3;
    arrBText.assign(8, GridLabelRecord{});
    arrLText.assign(8, GridLabelRecord{});
    for (int m = 0; m < 8; ++m)
        arrBText[m].Text = arrLText[m].Text = QStringLiteral("x").leftJustified(15);
    Thin_GeoLabels(2, 7);
    // Labels are padded to 15 characters, so they are compared trimmed; a thinned label passes
    // whether it is empty or all blanks.
    EXPECT_EQ(arrBText[3].Text.trimmed(), QStringLiteral("x"));
    EXPECT_EQ(arrBText[4].Text.trimmed(), QString());
    EXPECT_EQ(arrLText[4].Text.trimmed(), QStringLiteral("x"));  // the other family is untouched
}

TEST(GeoModel, TheCircleIsMarkedOnTheMapWindow)
{
    forms::Map& map = mapfixture::openMap(mapfixture::blockMap(400, 300, 10));
    map.Tag = QStringLiteral("Map");
    mapview::Update_MapView();
    float xc = 0, yc = 0, r = 0;
    // All three points lie 50 pixels from (100, 100): left, above and right of it.
    Kreis_3Punkte(50, 100, 100, 50, 150, 100, xc, yc, r);
    EXPECT_FLOAT_EQ(xc, 100);
    EXPECT_FLOAT_EQ(yc, 100);
    EXPECT_FLOAT_EQ(r, 50);
    // A red dashed circle: red pixels at distance r from the centre, none far from it.
    const QImage image = map.surface().screenImage();
    // A red pixel 48 to 52 from the centre counts as on the circle. The circle spans 50 to 150
    // both ways, so the 200 by 200 probe holds it whole.
    int onCircle = 0, elsewhere = 0;
    for (int y = 0; y < std::min(image.height(), 200); ++y)
        for (int x = 0; x < std::min(image.width(), 200); ++x)
            if ((image.pixel(x, y) & 0xffffff) == 0xff0000u)
                ++(std::abs(std::hypot(x - 100.0, y - 100.0) - 50) <= 2 ? onCircle : elsewhere);
    const int red = onCircle;
    EXPECT_EQ(elsewhere, 0);
    // The full circumference is about 314 pixels; the lower bound leaves room for the gaps between
    // dashes.
    EXPECT_GT(red, 100);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

}  // namespace
