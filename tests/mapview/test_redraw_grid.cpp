// The grid squares in the full redraw: the grid's header row (state, label
// font and colours, menus, lblPLQ) and the labels of the squares, inside
// them (state 4) or collected and printed along the edge (states 2 and 3).
#include "RedrawFixture.h"
#include "PixelColours.h"
#include "gridsquares/GridLabels.h"
#include "mapview/EntryRegions.h"
#include "mapview/KindSteps.h"
#include "platform/gdi/Surface.h"

#include <QLabel>
#include <QRect>

#include <gtest/gtest.h>

using namespace redrawfixture;
using namespace pixelcolours;

namespace {

const QString kPlan = QStringLiteral("Plan") + QChar(31);
const QRgb kSky = qRgb(170, 200, 255);

// The header row: label mode, font, size, colours of text and background.
Row gridHeader(int ymap, const QString& face = QStringLiteral("Arial"), int groesse = 8, int vg = 0, int hg = 15)
{
    return {kPlan, QStringLiteral("   40 * 40 m"), face, groesse, vg, hg, 0, 104, ymap, 0, 0, 17};
}

Row square(const QString& label, int x, int y, int side = 40, int typ = 16)
{
    return {kPlan, label, QStringLiteral("0 - m"), 40, 0, 15, 0, x, y, side, side, typ};
}

// Columns A, B, C … and rows 1, 2, 3 … of squares with their corner at (x0, y0).
QVector<Row> squares(int columns, int rows, int x0 = 100, int y0 = 100, int side = 40)
{
    QVector<Row> out;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            out << square(QString(QChar('A' + c - 1)) + u'-' + QString::number(r), x0 + (c - 1) * side,
                          y0 + (r - 1) * side, side);
    return out;
}

// The pixels of a colour inside a rectangle of the window.
QVector<QPoint> pixelsOf(forms::Map& map, QRect r, QRgb colour)
{
    const QImage image = map.surface().screenImage();
    QVector<QPoint> out;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) | 0xff000000u) == (colour | 0xff000000u))
                out << QPoint(x, y);
    return out;
}

// Pixels of text ink (antialiased black) inside a rectangle.
int darkIn(forms::Map& map, QRect r)
{
    const QImage image = map.surface().screenImage();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 100;
    return n;
}

QRect bounds(const QVector<QPoint>& points)
{
    QRect r;
    for (const QPoint& p : points)
        r |= QRect(p, QSize(1, 1));
    return r;
}

class GridRedraw : public ::testing::Test {
protected:
    void SetUp() override { setPalette(); }
    void TearDown() override { frmMDI->Karte = false; }
};

}  // namespace

// --- the header row ------------------------------------------------------------

TEST_F(GridRedraw, HeaderWithoutLabelModeIsStateOneAndLeavesTheLabelsAlone)
{
    forms::Map& map = openMap({header(), gridHeader(0)});
    gridsquares::strGridFontName = QStringLiteral("vorher");
    gridsquares::nGridFontSize = 99;
    gridsquares::arrGridTextX.clear();
    mapview::Redraw_Map();
    EXPECT_EQ(map.Planqadr, 1);
    EXPECT_EQ(gridsquares::strGridFontName, QStringLiteral("vorher"));
    EXPECT_EQ(gridsquares::nGridFontSize, 99);
    EXPECT_TRUE(gridsquares::arrGridTextX.empty());
    EXPECT_EQ(map.RcNr, 0);  // the header row has no hit region
}

TEST_F(GridRedraw, HeaderStartsTheEdgeLabelsInItsFont)
{
    forms::Map& map = openMap({header(), gridHeader(2, QStringLiteral("DejaVu Serif"), 8)});
    // No square gives a width: the printing after the walk ends before the lists.
    map.PqBr = 0;
    mapview::Redraw_Map();
    EXPECT_EQ(map.Planqadr, 2);
    EXPECT_EQ(gridsquares::strGridFontName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(gridsquares::nGridFontSize, 8);
    EXPECT_EQ(gridsquares::arrGridTextX.size(), 11u);
    EXPECT_EQ(gridsquares::arrGridTextY.size(), 11u);
    // The text step left the row's font on the surface (nothing printed it
    // since: no square gave a width).
    EXPECT_EQ(map.surface().FontName(), QStringLiteral("DejaVu Serif"));
    EXPECT_FALSE(map.surface().FontBold());
    EXPECT_FALSE(map.surface().FontItalic());
    EXPECT_EQ(map.RcNr, 0);
}

TEST_F(GridRedraw, AHiddenHeaderHidesTheSquaresAfterIt)
{
    QVector<Row> rows{header(), square(QStringLiteral("A-1"), 100, 100), gridHeader(-1)};
    rows << squares(2, 2, 300, 100);
    forms::Map& map = openMap(rows);
    EXPECT_EQ(map.Planqadr, -1);
    ASSERT_EQ(mapview::arrRegion2.size(), 1u);  // only the square before it
    EXPECT_EQ(mapview::arrRegion2[0].Label, QStringLiteral("A-1"));
}

TEST_F(GridRedraw, MenusOnlyWhileTheCreateItemIsEnabled)
{
    for (bool createEnabled : {true, false}) {
        forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10)});
        QVector<Row> rows{header(), gridHeader(3)};
        rows << squares(1, 1);
        openEntryTable(rows);
        frmMDI->mnuRasterErstellen->setEnabled(createEnabled);
        frmMDI->mnuRasterBearbeiten->setEnabled(false);
        mapview::Redraw_Map();
        EXPECT_EQ(map.Planqadr, 3);
        EXPECT_EQ(frmMDI->mnuRasterBearbeiten->Enabled(), createEnabled) << createEnabled;
    }
}

TEST_F(GridRedraw, TheSquareLabelTakesTheHeaderColours)
{
    forms::Map& map = openMap({header(), gridHeader(4, QStringLiteral("Arial"), 8, 12, 14)});
    const QPalette p = map.lblPLQ->palette();
    EXPECT_EQ(p.color(QPalette::WindowText).rgb(), kRed);
    EXPECT_EQ(p.color(QPalette::Window).rgb(), kYellow);
    EXPECT_EQ(gridsquares::nGridTextColor, gdi::vbRGB(255, 0, 0));
}

// --- labels inside the squares (state 4) --------------------------------------------

TEST_F(GridRedraw, StateFourCentresEachLabelInItsSquare)
{
    // Black labels on yellow boxes over squares A-1 to C-3 of 40 pixels.
    QVector<Row> rows{header(), gridHeader(4, QStringLiteral("Arial"), 8, 0, 14)};
    rows << squares(3, 3);
    forms::Map& map = openMap(rows, QSize(800, 600), kSky);
    EXPECT_EQ(mapview::gridLabelMeasurements(), 1);  // one length, one measurement
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const QRect cell(102 + 40 * c, 102 + 40 * r, 36, 36);  // inside the outline
            const QRect box = bounds(pixelsOf(map, cell, kYellow));
            ASSERT_FALSE(box.isEmpty()) << r << c;
            EXPECT_NEAR(box.center().x(), cell.center().x(), 2.5) << r << c;
            EXPECT_NEAR(box.center().y(), cell.center().y(), 2.5) << r << c;
            EXPECT_GT(darkIn(map, box), 10) << r << c;
        }
}

TEST_F(GridRedraw, StateFourWithBackgroundFifteenHasNoBox)
{
    QVector<Row> rows{header(), gridHeader(4, QStringLiteral("Arial"), 8, 12, 15)};
    rows << squares(3, 3);
    forms::Map& map = openMap(rows, QSize(800, 600), kSky);
    const QRect grid(102, 102, 116, 116);
    EXPECT_TRUE(pixelsOf(map, grid, kWhite).isEmpty());
    EXPECT_FALSE(pixelsOf(map, grid, kRed).isEmpty());
}

TEST_F(GridRedraw, StateFourShrinksALabelTooWide)
{
    // A label of 12 points far wider than its square of 40 pixels.
    QVector<Row> rows{header(), gridHeader(4, QStringLiteral("Arial"), 12, 0, 14),
                      square(QStringLiteral("ABCDEFGHIJ-1"), 100, 100)};
    forms::Map& map = openMap(rows, QSize(800, 600), kSky);
    const QRect box = bounds(pixelsOf(map, QRect(90, 90, 60, 60), kYellow));
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left(), 100);
    EXPECT_LE(box.right(), 140);
    EXPECT_LT(map.surface().FontSize(), 12);

    // A square of 6 pixels: the font goes below 2 points, and the label is
    // printed at that size.
    QVector<Row> narrow{header(), gridHeader(4, QStringLiteral("Arial"), 12, 0, 14),
                        square(QStringLiteral("ABCDEFGHIJ-1"), 100, 100, 6)};
    forms::Map& again = openMap(narrow, QSize(800, 600), kSky);
    EXPECT_LT(again.surface().FontSize(), 2);
    EXPECT_FALSE(pixelsOf(again, QRect(80, 90, 50, 30), kYellow).isEmpty());
}

TEST_F(GridRedraw, StateFourSquareCutByTheLeftEdge)
{
    // Half of the square lies left of the map: its label is centred in the 20 visible pixels.
    QVector<Row> rows{header(), gridHeader(4, QStringLiteral("Arial"), 6, 0, 14),
                      square(QStringLiteral("A-1"), -20, 100)};
    forms::Map& map = openMap(rows, QSize(800, 600), kSky);
    const QRect box = bounds(pixelsOf(map, QRect(0, 100, 40, 40), kYellow));
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.center().x(), 10, 1.5);

    // Two pixels visible: the label, too wide even at the smallest font,
    // would start left of the window.
    QVector<Row> cut{header(), gridHeader(4, QStringLiteral("Arial"), 6, 0, 14),
                     square(QStringLiteral("ABCDEFGHIJ-1"), -38, 100)};
    forms::Map& again = openMap(cut, QSize(800, 600), kSky);
    EXPECT_EQ(mapview::arrRegion2.size(), 1u);
    EXPECT_TRUE(pixelsOf(again, QRect(0, 90, 40, 60), kYellow).isEmpty());
}

// --- labels along the edge (states 2 and 3) ------------------------------------------

TEST_F(GridRedraw, StatesTwoAndThreeCollectAndPrintAlongTheEdge)
{
    for (int mode : {2, 3}) {
        QVector<Row> rows{header(), gridHeader(mode, QStringLiteral("Arial"), 10, 0, 14)};
        rows << squares(2, 2);
        forms::Map& map = openMap(rows, QSize(800, 600), kSky);
        EXPECT_EQ(map.Planqadr, mode);
        EXPECT_EQ(map.PqBr, 40);
        // No label inside the squares, no background box anywhere.
        for (int cell = 0; cell < 4; ++cell)
            EXPECT_EQ(darkIn(map, QRect(102 + 40 * (cell % 2), 102 + 40 * (cell / 2), 36, 36)), 0)
                << mode << " " << cell;
        EXPECT_TRUE(pixelsOf(map, QRect(0, 0, 800, 600), kYellow).isEmpty()) << mode;
        ASSERT_GE(gridsquares::arrGridTextX.size(), 3u);
        EXPECT_EQ(gridsquares::arrGridTextX[1].Text, QStringLiteral("A  "));
        EXPECT_EQ(gridsquares::arrGridTextX[1].Pos, 100);
        EXPECT_EQ(gridsquares::arrGridTextX[2].Text, QStringLiteral("B  "));
        EXPECT_EQ(gridsquares::arrGridTextX[2].Pos, 140);
        EXPECT_EQ(gridsquares::arrGridTextY[1].Text, QStringLiteral("  1"));
        EXPECT_EQ(gridsquares::arrGridTextY[1].Pos, 100);
        EXPECT_EQ(gridsquares::arrGridTextY[2].Text, QStringLiteral("  2"));
        EXPECT_EQ(gridsquares::arrGridTextY[2].Pos, 140);
        const int hA = int(std::nearbyint(map.surface().TextHeight(QStringLiteral("A"))));
        if (mode == 2) {
            EXPECT_GT(darkIn(map, QRect(100, 1, 80, hA)), 0);
            EXPECT_GT(darkIn(map, QRect(0, 100, 30, 80)), 0);
            EXPECT_EQ(darkIn(map, QRect(100, 60, 80, 39)), 0);
        } else {
            EXPECT_GT(darkIn(map, QRect(100, 100 - hA - 1, 80, hA)), 0);
            EXPECT_EQ(darkIn(map, QRect(100, 0, 80, 100 - hA - 2)), 0);
            EXPECT_GT(darkIn(map, QRect(70, 100, 29, 80)), 0);
            EXPECT_EQ(darkIn(map, QRect(0, 100, 40, 80)), 0);
        }
    }
}

TEST_F(GridRedraw, LabelsWithoutDashBringOneMessageAfterTheWalk)
{
    QVector<Row> rows{header(), gridHeader(2)};
    for (int i = 0; i < 100; ++i)
        rows << square(QStringLiteral("Q") + QString::number(i), 40 * (i % 10), 40 * (i / 10));
    size_t cellsAtMessage = 0;
    testenv::host().answerMessage(ui::vbOK);
    {
        Observe observe([&] { cellsAtMessage = mapview::arrRegion2.size(); });
        openMap(rows);
    }
    const auto& shown = testenv::host().shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Planquadrate können nicht beschriftet werden."));
    EXPECT_EQ(cellsAtMessage, 100u);
    // Every label was taken as a row number.
    EXPECT_EQ(gridsquares::nGridRowCount, 100);
}
