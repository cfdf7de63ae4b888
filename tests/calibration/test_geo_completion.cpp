// Completing the axis scheme's points on a straight graticule.
#include "ToolFixture.h"

#include "calibration/CalibrationModel.h"
#include "calibration/frmGrid.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"

using namespace tooltest;

namespace {

class Completion : public Tool {
protected:
    void SetUp() override
    {
        Tool::SetUp();
        openPattern(400, 300);
        tiklon::frmGrid->chkGerade->setChecked(true);
        tiklon::Dim_Geo_Linien();
        testenv::host().reset();
    }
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
        int count = 0;
        for (int n = 1; n <= 9; ++n)
            count += tiklon::arrRefPkt[size_t(n)].Status ? 1 : 0;
        return count;
    }
};

TEST_F(Completion, TheVerticalAxisGivesTheOtherSevenPoints)
{
    struct Case {
        int width;
        int x1, x3, x7, x9;
        double lonWest, lonEast;
        bool shifted;
    };
    const Case cases[] = {{2000, 15, 785, -1, -1, 7.8, 8.2, false}, {700, 104, 696, 102, 698, 7.846, 8.154, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        tiklon::Dim_Geo_Linien();
        tiklon::frmGrid->chkGerade->setTristate(false);
        tiklon::frmGrid->chkGerade->setChecked(true);
        tiklon::nMapWidth = c.width;
        tiklon::nMapHeight = 2000;
        give(2, 400, 100, 50.1, 8.0);
        give(8, 400, 700, 49.9, 8.0);
        testenv::host().reset();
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
            EXPECT_NEAR(pt(7).xPix, c.x7, 1);
            EXPECT_NEAR(pt(9).xPix, c.x9, 1);
            EXPECT_EQ(pt(9).yPix, 700);
        }
        EXPECT_NEAR(pt(1).Lon, c.lonWest, 1e-5);
        EXPECT_NEAR(pt(3).Lon, c.lonEast, 1e-5);
        EXPECT_NEAR(pt(1).Lat, 50.1, 1e-9);
        EXPECT_NEAR(pt(4).Lat, 50.0, 1e-9);
        EXPECT_NEAR(pt(4).xPix, (pt(1).xPix + pt(7).xPix) / 2.0, 0.5);
        EXPECT_NEAR(pt(6).xPix, (pt(3).xPix + pt(9).xPix) / 2.0, 0.5);
        EXPECT_EQ(tiklon::frmGrid->chkGerade->checkState(), Qt::PartiallyChecked);
        ASSERT_EQ(testenv::host().messages().size(), 1);
        const QString closing = vb::LoadResString(1670) + (c.shifted ? vb::LoadResString(1706) : QString());
        EXPECT_EQ(testenv::host().lastMessage()->text, closing);
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("geografisches Kordinatensystem"));
    }
}

TEST_F(Completion, IncompleteOrFlatAxesCompleteNothing)
{
    tiklon::nMapWidth = 2000;
    tiklon::nMapHeight = 2000;
    give(2, 400, 100, 50.1, 8.0);
    tiklon::frmGrid->Ergaenz_Eck_Points();
    give(6, 700, 400, 50.0, 8.2);
    tiklon::frmGrid->Ergaenz_Eck_Points();
    EXPECT_EQ(definedCount(), 2);
    // Equal latitudes: only P5, no message.
    give(8, 400, 700, 50.1, 8.0);
    tiklon::frmGrid->Ergaenz_Eck_Points();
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
        give(8, 400, 125, 49.9, 8.0);  // about 16 pixels between meridians
        testenv::host().reset();
        testenv::host().answerMessage(answer);
        if (answer == ui::vbOK)
            testenv::host().answerMessage(ui::vbOK);
        tiklon::frmGrid->Ergaenz_Eck_Points();
        ASSERT_GE(testenv::host().messages().size(), 1);
        EXPECT_EQ(testenv::host().messages().first(), failure);
        EXPECT_EQ(testenv::host().shown().first().title, title);
        EXPECT_EQ(definedCount(), answer == ui::vbOK ? 9 : 3);
    }
    // A given point on the map's edge: the shrinking ends with the failure
    // message (after the narrow step's own), not endlessly.
    tiklon::Dim_Geo_Linien();
    tiklon::frmGrid->chkGerade->setTristate(false);
    tiklon::frmGrid->chkGerade->setChecked(true);
    give(2, 1, 100, 50.1, 8.0);
    give(8, 1, 700, 49.9, 8.0);
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    tiklon::frmGrid->Ergaenz_Eck_Points();
    EXPECT_EQ(testenv::host().messages(), QStringList({failure, failure}));
    EXPECT_EQ(tiklon::frmGrid->chkGerade->checkState(), Qt::Checked);
}

}  // namespace
