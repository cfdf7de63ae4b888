// The grid on the map window, by pixel probes: lines under the entries,
// labels at the window's edges, lines cut to the window. Labels are smoothed
// text, so their pixels are probed as tinted by the pen colour, not as the
// pen colour itself.
#include "GridLines.h"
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

// Pixels of the box tinted by red (the text's smoothed edges included).
int tintedRed(forms::Map& map, int x0, int y0, int x1, int y1)
{
    const QImage image = map.surface().screenImage();
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) > 200 && qGreen(p) < qRed(p) - 40 && qBlue(p) < qRed(p) - 40;
        }
    return n;
}

using gridlines::store;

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

// The labels stand over the entries, the lines under them: a filled grid
// square across the top edge leaves the label of a line it covers whole, its
// hatch under the label's box.
TEST_F(GridDrawing, LabelsStandOverAFilledGridSquare)
{
    store({}, {{GridPoint{300, 0}, GridPoint{300, 601}}});
    const Row plan = {QStringLiteral("Plan\x1f"), QStringLiteral("100 m"), QStringLiteral("Arial"), 12, 0, 15, 0, 0,
                      1, 800, 600, 17};
    const Row filled = {QStringLiteral("Plan\x1f"), QStringLiteral("A-1"), QStringLiteral("F-4"), 100, 0, 15, 0,
                        200, 0, 200, 200, 16};
    // A sky-blue map, so that the label's white box shows.
    forms::Map& map = openMap({header(), plan, filled}, QSize(800, 600), qRgb(170, 200, 255));
    map.Grid = 20;
    doc::bGridShow = true;
    mapview::Redraw_Map();
    const QImage image = map.surface().screenImage();
    // The same map without the square.
    dao::Recordset& rs = doc::rsMapData;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (rs.Fields("Eintrag").Value().toString() == QStringLiteral("A-1")) {
            rs.Delete();
            break;
        }
    mapview::Redraw_Map();
    const QImage bare = map.surface().screenImage();
    const int h = int(map.surface().TextHeight(QStringLiteral("A")));
    // The label's white box at the top edge, left of its line.
    QVector<QPoint> box;
    for (int y = 2; y < 2 + h; ++y)
        for (int x = 250; x < 300; ++x)
            if ((bare.pixel(x, y) | 0xFF000000u) == kWhite)
                box << QPoint(x, y);
    ASSERT_GT(box.size(), 20);
    int changed = 0;
    for (const QPoint& p : box)
        changed += image.pixel(p) != bare.pixel(p);
    EXPECT_EQ(changed, 0) << "the square covers the label";
    // The square is drawn: its hatch beside the label.
    int hatch = 0;
    for (int y = 40; y < 100; ++y)
        hatch += (image.pixel(250, y) | 0xFF000000u) != (bare.pixel(250, y) | 0xFF000000u);
    EXPECT_GT(hatch, 0);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
}

TEST_F(GridDrawing, NoLabelsWithLabelZero)
{
    nLabel = 0;
    store({{GridPoint{0, 200}, GridPoint{801, 200}}}, {{GridPoint{300, 0}, GridPoint{300, 601}}});
    forms::Map& map = open();
    EXPECT_EQ(at(map, 300, 100), kRed);
    // Nothing beside the lines: no label at the left or the top edge.
    EXPECT_EQ(tintedRed(map, 2, 180, 60, 199), 0);
    EXPECT_EQ(tintedRed(map, 2, 201, 60, 220), 0);
    EXPECT_EQ(tintedRed(map, 250, 2, 299, 20), 0);
}

TEST_F(GridDrawing, LabelsStandAtTheLeftAndTopEdges)
{
    // Latitude lines at y 200, 208 (too close: no label) and 260; longitude
    // lines at x 300, 310 (within the print zone after the first label: no
    // label) and 500.
    store({{GridPoint{0, 200}, GridPoint{801, 200}},
           {GridPoint{0, 208}, GridPoint{801, 208}},
           {GridPoint{0, 260}, GridPoint{801, 260}}},
          {{GridPoint{300, 0}, GridPoint{300, 601}},
           {GridPoint{310, 0}, GridPoint{310, 601}},
           {GridPoint{500, 0}, GridPoint{500, 601}}});
    forms::Map& map = open();
    const int h = int(map.surface().TextHeight(QStringLiteral("A")));
    ASSERT_GT(h, 6);
    // "B1" centred on its line at the left edge, on its opaque box.
    EXPECT_GT(tintedRed(map, 2, 200 - h / 2, 30, 199), 4);
    EXPECT_NE(at(map, 4, 200), kRed);
    EXPECT_EQ(at(map, 60, 200), kRed);
    // The label of line 2 would overlap it.
    EXPECT_EQ(tintedRed(map, 2, 209, 60, 207 + h / 2 + 2), 0);
    EXPECT_GT(tintedRed(map, 2, 260 - h / 2, 30, 259), 4);
    // "L1" at the top edge, ending about one text height left of its line.
    EXPECT_GT(tintedRed(map, 300 - h - 2, 2, 299, 2 + h), 4);
    EXPECT_EQ(tintedRed(map, 301, 2, 309, 2 + h), 0);
    EXPECT_GT(tintedRed(map, 500 - h - 2, 2, 499, 2 + h), 4);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
}

// A label stands on its white ground whatever raster mode the drawing
// before it left: a figure drawn by inverting leaves Not Xor Pen, under
// which a white fill leaves the map as it was. The mode is back afterwards.
TEST_F(GridDrawing, ALabelsGroundIsWhiteAfterAnInvertingDrawing)
{
    store({{GridPoint{0, 200}, GridPoint{801, 200}}}, {});
    forms::Map& map = open();
    gdi::Surface& s = map.surface();
    s.Cls();
    s.Line(0, 150, 200, 250, 0x00A000, gdi::LineBox::BF);  // a green meadow under the label
    s.setDrawMode(gdi::DrawMode::NotXorPen);
    Draw_GeoGrid();
    const int h = int(s.TextHeight(QStringLiteral("A")));
    EXPECT_GT(countOf(map, kWhite, 2, 200 - h / 2, 30, 200 + h / 2 - 1), 20);
    EXPECT_EQ(s.DrawMode(), gdi::DrawMode::NotXorPen);
}

// The labels on the window are written in the font the calibration file
// names, as the bitmap export and the print write them (they were in
// "Courier New" after every redraw); a file without one gets "Courier New".
TEST_F(GridDrawing, LabelsTakeTheCalibrationsFontAsEverySurfaceDoes)
{
    struct Case {
        const char* font;
        float size;
        const char* shown;
        int points;
    };
    for (const Case c : {Case{"Arial", 10, "Arial", 10}, Case{"", 0, "Courier New", 8}}) {
        SCOPED_TRACE(c.shown);
        strGridFont = QString::fromLatin1(c.font);
        dGridFontSize = c.size;
        store({{GridPoint{0, 200}, GridPoint{801, 200}}}, {});
        forms::Map& map = open();
        gdi::Surface& s = map.surface();
        s.Cls();
        s.Line(0, 150, 300, 250, 0x00A000, gdi::LineBox::BF);  // a green meadow under the label
        Draw_GeoGrid();
        EXPECT_EQ(s.FontName(), QString::fromLatin1(c.shown));
        EXPECT_EQ(std::lround(s.FontSize()), c.points);
        // The label's white ground is as wide as its text in that font.
        const int width = int(std::lround(s.TextWidth(QStringLiteral("B1"))));
        const int top = 200 - int(s.TextHeight(QStringLiteral("B1"))) / 2;
        int ground = 0;
        for (int x = 2; x < 300 && at(map, x, top) == kWhite; ++x)
            ++ground;
        EXPECT_NEAR(ground, width, 2);
    }
    strGridFont.clear();
    dGridFontSize = 0;
}

TEST_F(GridDrawing, AScrolledLineIsLabelledWhereItEntersTheWindow)
{
    store({{GridPoint{0, 300}, GridPoint{100, 310}, GridPoint{300, 330}, GridPoint{801, 380}}}, {});
    forms::Map& map = open();
    map.SX = 200;
    map.surface().Cls();
    Draw_GeoGrid();
    const int h = int(map.surface().TextHeight(QStringLiteral("A")));
    // Window points (-200, 300), (-100, 310), (100, 330): the line meets the
    // left edge at y 320, where its label stands.
    EXPECT_GT(tintedRed(map, 2, 320 - h / 2, 30, 320 + h / 2), 4);
    EXPECT_EQ(tintedRed(map, 2, 280, 60, 320 - h / 2 - 3), 0);
    EXPECT_EQ(at(map, 50, 325), kRed);
    EXPECT_EQ(at(map, 400, 360), kRed);
}

TEST_F(GridDrawing, AZeroLengthFirstSegmentIsNotTheLinesFirst)
{
    // The first two points coincide; the first drawn segment runs from
    // (100, 100) to (500, 140) and meets the left edge at y 90.
    store({{GridPoint{100, 100}, GridPoint{100, 100}, GridPoint{500, 140}}}, {});
    forms::Map& map = open();
    const int h = int(map.surface().TextHeight(QStringLiteral("A")));
    EXPECT_GT(tintedRed(map, 2, 90 - h / 2, 30, 90 + h / 2), 4);
    EXPECT_EQ(at(map, 300, 120), kRed);
    EXPECT_NE(at(map, 60, 96), kRed);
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

// Pixels dark in red and green: black text, or navy.
int darkOf(forms::Map& map, int x0, int y0, int x1, int y1)
{
    const QImage image = map.surface().screenImage();
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) < 90 && qGreen(p) < 90;
        }
    return n;
}

// The calibration tool writes its black grid colour as the label ground
// ("HG = 0") and its corner code as the label colour ("VG = 1234", which
// reads as black); a graticule's labels are navy by default. Either way the
// labels on the map window are dark text on a white box, as the print
// preview and the bitmap export show them.
TEST_F(GridDrawing, LabelsAreDarkOnWhiteWhateverGroundTheFileNames)
{
    struct Case {
        int grid;
        std::int16_t vg;
    };
    store({{GridPoint{0, 200}, GridPoint{801, 200}}}, {{GridPoint{300, 0}, GridPoint{300, 601}}});
    forms::Map& map = openMap({header()});
    for (const Case c : {Case{20, 0}, Case{18, 1}}) {
        SCOPED_TRACE(c.grid);
        nGridVG = c.vg;
        nGridHG = 0;
        map.Grid = c.grid;
        doc::bGridShow = true;
        mapview::Redraw_Map();
        const int h = int(map.surface().TextHeight(QStringLiteral("A")));
        ASSERT_GT(h, 6);
        // The box of "B1" at the left edge, centred on its line.
        EXPECT_GT(countOf(map, kWhite, 2, 200 - h / 2 + 1, 14, 199), 10);
        EXPECT_GT(darkOf(map, 2, 200 - h / 2 + 1, 14, 199), 4);
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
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
    // Its label "R 496 000" at the top edge, left of where the line leaves
    // it (x 63); the H line through the reference pixel is labelled at the
    // left edge (y 174).
    const int h = int(map.surface().TextHeight(QStringLiteral("A")));
    EXPECT_GT(tintedRed(map, 63 - h, 2, 63 - h + 60, 2 + h), 10);
    EXPECT_GT(tintedRed(map, 2, 174 - h / 2, 60, 174 + h / 2), 10);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
}

}  // namespace
