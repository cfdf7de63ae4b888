// The grid on a printed page, the export picture and a preview page, by
// pixel probes: lines clipped to the map area, curved lines drawn along
// their whole course, labels outside the borders, the caption once.
#include "GridLines.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GridMenus.h"
#include "coordinates/GridPrint.h"
#include "coordinates/GridState.h"
#include "coordinates/GridValues.h"
#include "coordinates/MetricGrid.h"
#include "document/EntryDatabase.h"
#include "exchange/ExportValues.h"
#include "mapview/Map.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/Surface.h"
#include "printing/PageValues.h"
#include "printing/PrintPreview.h"
#include "support/TestEnv.h"

#include <QImage>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace coordinates;

// Lines of either family, each course closed by the end marker.
void store(const std::vector<std::vector<GridPoint>>& latitude, const std::vector<std::vector<GridPoint>>& longitude)
{
    gridlines::store(latitude, longitude, true);
}

// A meridian bowing east: x = 300 + (y - 350)² / 600, a point every 10 rows
// from row -40 to row 740.
double meridianX(double y)
{
    return 300 + (y - 350) * (y - 350) / 600;
}

std::vector<GridPoint> curvedMeridian()
{
    std::vector<GridPoint> line;
    for (int y = -40; y <= 740; y += 10)
        line.push_back(GridPoint{std::int16_t(std::lround(meridianX(y))), std::int16_t(y)});
    return line;
}

// Any pixel within two of (x, y) drawn (not white).
bool inked(const QImage& image, double x, double y)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = int(std::lround(x)) + dx, py = int(std::lround(y)) + dy;
            if (image.valid(px, py) && (image.pixel(px, py) & 0xFFFFFF) != 0xFFFFFF)
                return true;
        }
    return false;
}

// Drawn pixels in a box.
int inkedIn(const QImage& image, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(image.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(image.width() - 1, x1); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

class GridPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        nGridVG = 12;
        nGridHG = 15;
        nGridLnBreite = 1;
        bGridTransparent = true;
        Map->Grid = 20;
        strGridZone = QStringLiteral("32");
        strKartendatum = QStringLiteral("WGS 84");
        printing::nRandLinks = 10;  // 37.8 pixels at 96 dpi
        printing::nRandOben = 10;
        printing::dPrinterWidth = 900;
        printing::dPrinterHeight = 700;
        printing::bGridOnPrint = true;
        exchange::XStrtch = 1;
        exchange::nBildModus = 0;
    }

    void TearDown() override
    {
        printing::nRandLinks = printing::nRandOben = 0;
        printing::dPrinterWidth = printing::dPrinterHeight = 0;
        printing::bGridOnPrint = true;
        sngGridLeft = sngGridTop = 0;
        doc::bGridShow = false;
    }

    // Prints the stored grid at one printer pixel per map pixel on a
    // 1000 × 800 page at 96 dpi; the page as drawn.
    static QImage printed()
    {
        QImage page(1000, 800, QImage::Format_RGB32);
        page.fill(Qt::white);
        page.setDotsPerMeterX(3780);
        page.setDotsPerMeterY(3780);
        {
            gdi::Surface printer(&page);
            gdi::registerDrawTarget(gdi::target::Printer, &printer);
            Print_Gitter(gdi::target::Printer, 1);
            printer.EndDoc();
        }
        return page;
    }
};

// The map area of the printed page: (37.8, 37.8) to (900, 700).
TEST_F(GridPrint, PrintedMetricLinesAreClippedToTheMapAreaAndLabelledOutside)
{
    store({{GridPoint{-50, 300}, GridPoint{1000, 300}}}, {{GridPoint{100, -50}, GridPoint{100, 800}}});
    const QImage page = printed();
    // The R line at printer x 137.8: inside the area only.
    EXPECT_TRUE(inked(page, 138, 300));
    EXPECT_TRUE(inked(page, 138, 690));
    EXPECT_EQ(inkedIn(page, 137, 720, 139, 799), 0) << "below the map area, past the bottom label";
    // The H line at printer y 337.8, between the borders only.
    EXPECT_TRUE(inked(page, 500, 338));
    EXPECT_EQ(inkedIn(page, 965, 336, 999, 340), 0) << "right of the map area, beyond the right label";
    // Labels: the top one above the border, the bottom one below it, the
    // turned side labels outside the left and right borders.
    EXPECT_GT(inkedIn(page, 138, 0, 180, 36), 0) << "top label";
    EXPECT_GT(inkedIn(page, 138, 701, 180, 730), 0) << "bottom label";
    EXPECT_GT(inkedIn(page, 0, 290, 36, 338), 0) << "left label, reading upward from the crossing";
    EXPECT_EQ(inkedIn(page, 0, 339, 30, 400), 0) << "nothing below the left label's start";
    EXPECT_GT(inkedIn(page, 901, 338, 960, 390), 0) << "right label, reading downward";
    EXPECT_EQ(strCoordSystem, QStringLiteral(" UTM "));
}

TEST_F(GridPrint, WithoutGridOnPrintOnlyTheLabelsArePrinted)
{
    printing::bGridOnPrint = false;
    store({{GridPoint{-50, 300}, GridPoint{1000, 300}}}, {{GridPoint{100, -50}, GridPoint{100, 800}}});
    const QImage page = printed();
    EXPECT_EQ(inkedIn(page, 40, 40, 899, 699), 0);
    EXPECT_GT(inkedIn(page, 138, 0, 180, 36), 0);
    EXPECT_GT(inkedIn(page, 138, 701, 180, 730), 0);
}

// The caption follows the first bottom label only; top and bottom labels
// closer than a label's width are thinned.
TEST_F(GridPrint, TheCaptionFollowsTheFirstBottomLabelAndCloseLabelsAreThinned)
{
    store({{GridPoint{-50, 300}, GridPoint{1000, 300}}},
          {{GridPoint{100, -50}, GridPoint{100, 800}}, {GridPoint{400, -50}, GridPoint{400, 800}},
           {GridPoint{405, -50}, GridPoint{405, 800}}});
    const QImage page = printed();
    auto rightmost = [&](int x0, int x1, int y0, int y1) {
        int last = -1;
        for (int x = x0; x <= x1; ++x)
            if (inkedIn(page, x, y0, x, y1) > 0)
                last = x;
        return last;
    };
    // The first bottom label runs on with " UTM 32 WGS 84"; the second not.
    const int first = rightmost(138, 430, 702, 730) - 138;
    const int second = rightmost(438, 700, 702, 730) - 438;
    EXPECT_GT(first, 3 * second);
    // Line 3 lies 5 pixels right of line 2: its labels are left out.
    EXPECT_EQ(strCoordSystem, QStringLiteral(" UTM "));
    const int topSecond = rightmost(438, 700, 0, 36) - 438;
    EXPECT_LE(topSecond, second + 1);
}

// A graticule's curved meridian keeps its course on the printed page and
// on the export picture, not a chord between its ends or a stub.
TEST_F(GridPrint, ACurvedMeridianIsDrawnAlongItsWholeCourse)
{
    Map->Grid = 18;
    store({}, {curvedMeridian()});
    const QImage page = printed();
    for (double y : {150.0, 350.0, 600.0}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(inked(page, meridianX(y) + sngGridLeft, y + sngGridTop));
    }
    // Where the chord from its first to its last point would run, nothing.
    EXPECT_FALSE(inked(page, meridianX(-40) + sngGridLeft, 350 + sngGridTop));
    EXPECT_EQ(strCoordSystem, QStringLiteral(" Geografisch "));
    EXPECT_TRUE(strGridZone.isEmpty());

    gdi::Surface picture(QSize(700, 760));
    gdi::registerDrawTarget(gdi::target::Picture, &picture);
    sngGridLeft = sngGridTop = 0;
    Print_Gitter(gdi::target::Picture, 1);
    const QImage exported = picture.Image();
    for (double y : {20.0, 350.0, 700.0}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(inked(exported, meridianX(y), y));
    }
}

TEST_F(GridPrint, OtherTargetsGetNothing)
{
    store({}, {{GridPoint{100, -50}, GridPoint{100, 800}}});
    gdi::Surface map(QSize(300, 300));
    gdi::registerDrawTarget(gdi::target::Map, &map);
    Print_Gitter(gdi::target::Map, 1);
    EXPECT_EQ(inkedIn(map.Image(), 0, 0, 299, 299), 0);
}

TEST_F(GridPrint, ExportLabelsStandAtTheirLines)
{
    store({{GridPoint{-50, 200}, GridPoint{600, 200}}}, {{GridPoint{100, -50}, GridPoint{100, 500}}});
    gdi::Surface picture(QSize(600, 400));
    gdi::registerDrawTarget(gdi::target::Picture, &picture);
    strCalLine = QStringLiteral("R 500 000");
    ASSERT_TRUE(Draw_Gitter_Export(20, 20, 580, 380, 1, 0.5f));
    const QImage image = picture.Image();
    EXPECT_GT(inkedIn(image, 99, 0, 150, 21), 0) << "top label and its dot";
    EXPECT_EQ(inkedIn(image, 60, 0, 97, 21), 0) << "nothing before the line";
    // The latitude line at map y 200 runs at picture y 100.
    EXPECT_GT(inkedIn(image, 0, 40, 19, 101), 0) << "left label, turned";
    EXPECT_EQ(inkedIn(image, 0, 104, 19, 260), 0) << "nothing below the line";
}

TEST_F(GridPrint, PreviewMarginsOfNothingGiveTheSmallestFont)
{
    doc::bGridShow = true;
    gdi::Surface page(QSize(800, 1100));
    page.setScaleMode(gdi::ScaleMode::Millimetres);
    gdi::registerDrawTarget(gdi::target::PageView, &page);
    printing::nRandLinks = printing::nRandOben = printing::nRandRechts = printing::nRandUnten = 0;
    Set_Gitter_Schrift();
    EXPECT_EQ(page.FontSize(), 3);
    printing::nRandLinks = printing::nRandOben = printing::nRandRechts = printing::nRandUnten = 20;
    Set_Gitter_Schrift();
    EXPECT_EQ(page.FontSize(), 12);
    EXPECT_FLOAT_EQ(sngGridLeft, 20);
    doc::bGridShow = false;
    page.setFontSize(8);
    const double hidden = page.FontSize();
    Set_Gitter_Schrift();
    EXPECT_EQ(page.FontSize(), hidden) << "nothing changes while the grid is hidden";
}

TEST_F(GridPrint, APreviewPageLabelsTheLinesCrossingItsBorders)
{
    doc::bGridShow = true;
    gdi::Surface page(QSize(800, 1100));
    page.setScaleMode(gdi::ScaleMode::Millimetres);
    gdi::registerDrawTarget(gdi::target::PageView, &page);
    printing::nRandLinks = printing::nRandOben = printing::nRandRechts = printing::nRandUnten = 20;
    printing::SX_Fak = 1;
    printing::dPrintZoom = 1;
    // The preview's map area on this page, window millimetres.
    printing::dSeiteKartenBreite = 150;
    printing::dSeiteKartenHoehe = 200;
    // A line entering through the top and leaving through the bottom; one
    // starting inside the area.
    store({{GridPoint{-50, 200}, GridPoint{800, 200}}},
          {{GridPoint{100, -50}, GridPoint{100, 900}}, {GridPoint{300, 100}, GridPoint{300, 900}}});
    Draw_Gitter_Seite(0, 0, 1);
    const QImage image = page.Image();
    const double mm = 96 / 25.4;
    // Line 1 at 20 mm + 100 pixels (26.5 mm) from the left.
    const int x1 = int((20 + 100 * 25.4 / 96) * mm);
    EXPECT_GT(inkedIn(image, x1, int(10 * mm), x1 + 40, int(20 * mm)), 0) << "top label";
    EXPECT_GT(inkedIn(image, x1, int(220 * mm), x1 + 40, int(230 * mm)), 0) << "bottom label";
    const int x2 = int((20 + 300 * 25.4 / 96) * mm);
    EXPECT_EQ(inkedIn(image, x2, int(10 * mm), x2 + 40, int(19 * mm)), 0) << "no top label inside the area";
    printing::nRandLinks = printing::nRandOben = printing::nRandRechts = printing::nRandUnten = 0;
    printing::dSeiteKartenBreite = printing::dSeiteKartenHoehe = 0;
}

}  // namespace
