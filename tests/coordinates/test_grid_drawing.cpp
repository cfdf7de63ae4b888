// The grid on the map window, by pixel probes: lines under the entries,
// labels at the window's edges, lines cut to the window.
#include "coordinates/CalFile.h"
#include "coordinates/GeoGrid.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GridState.h"
#include "common/StandardColours.h"
#include "coordinates/MetricGrid.h"
#include "document/MapOpening.h"
#include "mapview/RedrawFixture.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace coordinates;
using namespace redrawfixture;

constexpr QRgb kRed = 0xFFFF0000;  // standard colour 12
constexpr QRgb kWhite = 0xFFFFFFFF;

QRgb at(forms::Map& map, int x, int y)
{
    return mapfixture::shownAt(map, x, y);
}

int countOf(forms::Map& map, QRgb colour, int x0, int y0, int x1, int y1)
{
    const QImage image = map.surface().screenImage();
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += (image.pixel(x, y) | 0xFF000000u) == colour;
    return n;
}

// Lines of either family, each a list of points; the labels "B1", "B2" …
// and "L1", "L2" …
void store(const std::vector<std::vector<GridPoint>>& latitude, const std::vector<std::vector<GridPoint>>& longitude)
{
    auto fill = [](const std::vector<std::vector<GridPoint>>& lines, std::vector<std::vector<GridPoint>>& points,
                   std::vector<GridLabelRecord>& labels, const char* letter) {
        points.assign(1, {});
        labels.assign(1, GridLabelRecord{});
        int k = 0;
        for (const std::vector<GridPoint>& line : lines) {
            std::vector<GridPoint> p{GridPoint{}};
            p.insert(p.end(), line.begin(), line.end());
            points.push_back(p);
            GridLabelRecord rec;
            rec.Text = line.empty() || (line[0].x == 0 && line[0].y == 0 && line.back().x == 0)
                           ? QString(15, QLatin1Char(' '))
                           : fixedText(QLatin1String(letter) + QString::number(++k), 15);
            labels.push_back(rec);
        }
    };
    fill(latitude, arrBPunkte, arrBText, "B");
    fill(longitude, arrLPunkte, arrLText, "L");
    arrBParm.assign(2, GeoLineParam{});
    arrLParm.assign(2, GeoLineParam{});
    arrBParm[1].S = 100;
    arrBParm[1].N = 1;
    arrBParm[1].T = 1;
}

class GridDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        nGridVG = 12;
        nGridHG = 15;
        nGridLnBreite = 1;
        nLabel = 1;
        bGridTransparent = false;
    }
    forms::Map& open(const QVector<Row>& rows = {header()})
    {
        forms::Map& map = openMap(rows);
        map.Grid = 20;
        doc::bGridShow = true;
        mapview::Redraw_Map();
        return map;
    }
};

TEST_F(GridDrawing, LinesLieUnderTheEntries)
{
    // A vertical line at x 300 and a horizontal one at y 200, a text entry
    // on a white box across the vertical one.
    store({{GridPoint{0, 200}, GridPoint{801, 200}}}, {{GridPoint{300, 0}, GridPoint{300, 601}}});
    Row entry = text(QStringLiteral("t"), QStringLiteral("WWWWWWWW"), 280, 400, 0, 20);
    forms::Map& map = open({header(), entry});
    EXPECT_EQ(at(map, 300, 100), kRed);
    EXPECT_EQ(at(map, 500, 200), kRed);
    // Where the entry's letters cross it, the line is drawn over.
    int covered = 0;
    for (int y = 400; y < 430; ++y)
        covered += at(map, 300, y) != kRed;
    EXPECT_GT(covered, 0);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
}

TEST_F(GridDrawing, NoLabelsWithLabelZero)
{
    nLabel = 0;
    store({{GridPoint{0, 200}, GridPoint{801, 200}}}, {{GridPoint{300, 0}, GridPoint{300, 601}}});
    forms::Map& map = open();
    EXPECT_EQ(at(map, 300, 100), kRed);
    EXPECT_EQ(countOf(map, kRed, 2, 185, 40, 198), 0);
    EXPECT_EQ(countOf(map, kRed, 270, 2, 298, 15), 0);
}

TEST_F(GridDrawing, TheEmptyEntriesOfAMetricGridDrawNothing)
{
    forms::Map& map = open();
    doc::nMapWidth = 800;
    doc::nMapHeight = 600;
    map.surface().setForeColor(common::standardColour(12));
    nGridXmap = nGridXmap0 = 150;
    nGridYmap = nGridYmap0 = 150;
    nGridRechts = 500000;
    nGridHoch = 5000000;
    nGwidth = 1000;
    dInclin = 0.01;
    dMeterPerPix = 10;
    Draw_GridLabels(QStringLiteral("Map"), 150, 150, 100, 100, 500000, 5000000);
    ASSERT_GT(arrLText.size(), 2u);
    map.surface().Cls();
    Draw_GeoGrid();
    EXPECT_NE(at(map, 0, 0), kRed);
    EXPECT_NE(at(map, 1, 1), kRed);
    // The lines through the reference pixel are drawn.
    EXPECT_GT(countOf(map, kRed, 147, 200, 153, 200), 0);
    EXPECT_GT(countOf(map, kRed, 200, 147, 200, 153), 0);
}

TEST_F(GridDrawing, ACalibratedMapShowsItsGrid)
{
    doc::nMapWidth = 800;
    doc::nMapHeight = 600;
    forms::Map& map = open();
    const QString cal = QFileInfo(doc::strMapPath).path() + QStringLiteral("/Karte.cal");
    QFile::remove(cal);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VK_FIXTURES_DIR "/calibration/utm32.cal"), cal));
    doc::dMapHeightMM = 100;
    ASSERT_TRUE(Load_CalFile());
    EXPECT_EQ(map.Grid, 20);
    // The R line through the reference pixel (61, 175) leans by 0.0125.
    const int x = int(std::lround(61 + (175 - 400) * 0.0125));
    EXPECT_GT(countOf(map, kRed, x - 2, 400, x + 2, 400), 0);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
}

}  // namespace
