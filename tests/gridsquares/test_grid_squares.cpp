// The grid-square state and menu (Check_Raster, Set_RasterMenus) and the
// collection and printing of the labels along the map edge
// (Add_Raster_Beschriftung, Draw_Raster_Beschriftung).
#include "mapview/RedrawFixture.h"
#include "coordinates/GeoGrid.h"
#include "coordinates/GridLines.h"
#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "platform/gdi/DrawTarget.h"
#include "gridsquares/GridLabels.h"
#include "gridsquares/RasterMenus.h"
#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>

using namespace redrawfixture;

namespace {

const QString kPlan = QStringLiteral("Plan") + QChar(31);

Row gridHeader(int ymap, int typ = 17)
{
    return {kPlan, QStringLiteral("   100 * 100 m"), QStringLiteral("Arial"), 8, 0, 15, 0, 104, ymap, 0, 0, typ};
}

Row square(const QString& label, int x, int y, int typ = 16)
{
    return {kPlan, label, QStringLiteral("0 - m"), 100, 0, 15, 0, x, y, 40, 40, typ};
}

// What a menu item shows.
struct Item {
    bool enabled;
    QString text;
    QString tag;
    bool operator==(const Item&) const = default;
};

void PrintTo(const Item& i, std::ostream* os)
{
    *os << (i.enabled ? "on " : "off ") << i.text.toStdString() << " [" << i.tag.toStdString() << "]";
}

Item item(ui::MenuItem* m)
{
    return {m->Enabled(), m->text(), m->Tag};
}

void setItem(ui::MenuItem* m, const Item& i)
{
    m->setEnabled(i.enabled);
    m->setText(i.text);
    m->Tag = i.tag;
}

// The five items: create, edit, show/hide, activate, delete.
std::array<ui::MenuItem*, 5> items()
{
    forms::frmMDI& m = *frmMDI;
    return {m.mnuRasterErstellen, m.mnuRasterBearbeiten, m.mnuRasterEinblenden, m.mnuRasterAktiv,
            m.mnuRasterDelete};
}

// A state no rule sets, to see what a call leaves alone.
const Item kBefore{true, QStringLiteral("vorher"), QStringLiteral("v")};

}  // namespace

TEST(GridSquareState, CheckRasterSetsTheStateAndTheMenu)
{
    const Item off{false, QStringLiteral("vorher"), QStringLiteral("v")};
    const Item ausblenden0{false, QStringLiteral("ausblenden"), QStringLiteral("0")};
    const Item shownToggle{true, QStringLiteral("ausblenden"), QStringLiteral("1")};
    const Item hiddenToggle{true, QStringLiteral("einblenden"), QStringLiteral("0")};
    const Item on{true, QStringLiteral("vorher"), QStringLiteral("v")};
    const Item active{true, QStringLiteral("de-aktivieren"), QStringLiteral("1")};
    const Item activeKeepsCaption{true, QStringLiteral("vorher"), QStringLiteral("1")};
    const Item inactiveNone{false, QStringLiteral("vorher"), QStringLiteral("0")};
    const Item unchangedAktiv{true, QStringLiteral("vorher"), QStringLiteral("1")};  // Check_Raster's tag only
    struct Case {
        const char* name;
        QVector<Row> rows;
        int state;
        int foundRow;  // the row the recordset stands on (1-based), 0 at its end
        std::array<Item, 5> menu;
    };
    const Case cases[] = {
        {"no grid", {header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10)}, 0, 0,
         {on, off, ausblenden0, inactiveNone, off}},
        {"state 3", {header(), gridHeader(3), square(QStringLiteral("A-1"), 0, 0)}, 3, 2,
         {off, on, shownToggle, active, on}},
        {"hidden", {header(), gridHeader(3, -17), square(QStringLiteral("A-1"), 0, 0, -16)}, -3, 2,
         {off, off, hiddenToggle, activeKeepsCaption, on}},
        {"Ymap 0", {header(), gridHeader(0), square(QStringLiteral("A-1"), 0, 0)}, 1, 2,
         {off, on, shownToggle, active, on}},
        {"marked header", {header(), gridHeader(2, 117), square(QStringLiteral("A-1"), 0, 0)}, 2, 2,
         {off, on, shownToggle, active, on}},
        {"square first",
         {header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10), square(QStringLiteral("A-1"), 0, 40),
          gridHeader(4)},
         40, 3, {kBefore, kBefore, kBefore, unchangedAktiv, kBefore}},
        {"only 217", {header(), gridHeader(2, 217)}, 0, 0,
         {on, off, ausblenden0, inactiveNone, off}},
    };
    for (const Case& c : cases) {
        forms::Map& map = openMap(c.rows);
        for (ui::MenuItem* m : items())
            setItem(m, kBefore);
        gridsquares::Check_Raster();
        EXPECT_EQ(map.Planqadr, c.state) << c.name;
        const auto shown = items();
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(item(shown[i]), c.menu[i]) << c.name << " item " << i;
        dao::Recordset& rs = doc::rsMapData;
        if (c.foundRow == 0) {
            EXPECT_TRUE(rs.Eof()) << c.name;
        } else {
            ASSERT_FALSE(rs.Eof()) << c.name;
            EXPECT_EQ(rs.Bookmark(), QString::number(c.foundRow)) << c.name;
        }
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// --- collecting the labels ----------------------------------------------------

namespace {

using gridsquares::arrGridTextX;
using gridsquares::arrGridTextY;

QStringList texts(const std::vector<gridsquares::GridLabelEntry>& list, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << list[size_t(i)].Text + QLatin1Char('@') + QString::number(list[size_t(i)].Pos);
    return out;
}

}  // namespace

TEST(GridLabels, CollectsEachColumnAndRowOnceAtItsFirstSquare)
{
    struct Case {
        const char* name;
        QStringList labels;  // at x = 40 × column index, y = 40 × row index of the input order
        QStringList columns;
        QStringList rows;
        bool whole;  // every label had its "-"
    };
    const Case cases[] = {
        {"two by two", {"A-1", "B-1", "A-2", "B-2"}, {"A  @0", "B  @40"}, {"  1@0", "  2@80"}, true},
        {"case differs", {"A-1", "a-1"}, {"A  @0", "a  @40"}, {"  1@0"}, true},
        {"long parts", {"ABCD-12345"}, {"ABC@0"}, {"345@0"}, true},
        // Without "-": the column part of the label before, the whole label as the row.
        {"no dash", {"B-1", "7", "C-2"}, {"B  @0", "C  @80"}, {"  1@0", "  7@40", "  2@80"}, false},
    };
    for (const Case& c : cases) {
        gridsquares::Begin_Raster_Beschriftung(QStringLiteral("Arial"), 12);
        bool whole = true;
        for (int i = 0; i < c.labels.size(); ++i)
            whole &= gridsquares::Add_Raster_Beschriftung(c.labels[i], 40 * i, 40 * i);
        EXPECT_EQ(whole, c.whole) << c.name;
        EXPECT_EQ(texts(arrGridTextX, gridsquares::nGridColCount), c.columns) << c.name;
        EXPECT_EQ(texts(arrGridTextY, gridsquares::nGridRowCount), c.rows) << c.name;
        EXPECT_TRUE(arrGridTextX[0].Text.isEmpty()) << c.name;
        EXPECT_TRUE(arrGridTextY[0].Text.isEmpty()) << c.name;
    }
}

TEST(GridLabels, TheTenthNewColumnGrowsTheListByTen)
{
    gridsquares::Begin_Raster_Beschriftung(QStringLiteral("Arial"), 12);
    ASSERT_EQ(arrGridTextX.size(), 11u);
    ASSERT_EQ(arrGridTextY.size(), 11u);
    for (int c = 0; c < 9; ++c)
        gridsquares::Add_Raster_Beschriftung(QString(QChar('A' + c)) + QStringLiteral("-1"), c, 0);
    EXPECT_EQ(arrGridTextX.size(), 11u);
    gridsquares::Add_Raster_Beschriftung(QStringLiteral("J-1"), 9, 0);
    EXPECT_EQ(arrGridTextX.size(), 21u);
    EXPECT_EQ(arrGridTextX[10].Text, QStringLiteral("J  "));
    EXPECT_TRUE(arrGridTextX[11].Text.isEmpty());
    EXPECT_EQ(gridsquares::strGridLastCol, QStringLiteral("J"));
    EXPECT_EQ(arrGridTextY.size(), 11u);
}

// --- printing them -------------------------------------------------------------

namespace {

const QRgb kPaper = qRgb(255, 255, 255);

// A white surface and a collection of the squares A-1, B-1, A-2, B-2 of 40
// pixels with their corner at (100, 100), in black.
struct Printing {
    gdi::Surface surface{QSize(400, 300)};
    forms::Map& map;

    explicit Printing(int mode, int pqBr = 40) : map(openMap({header()}))
    {
        surface.setBackColor(gdi::vbRGB(255, 255, 255));
        surface.Cls();
        surface.setFontName(QStringLiteral("Liberation Mono"));
        surface.setFontSize(20);
        map.Planqadr = mode;
        map.PqBr = pqBr;
        gridsquares::Begin_Raster_Beschriftung(QStringLiteral("Arial"), 12);
        gridsquares::nGridTextColor = gdi::vbRGB(0, 0, 0);
        for (const auto& [label, x, y] : {std::tuple{"A-1", 100, 100}, {"B-1", 140, 100}, {"A-2", 100, 140},
                                          {"B-2", 140, 140}})
            gridsquares::Add_Raster_Beschriftung(QString::fromLatin1(label), x, y);
    }

    // Pixels that are not paper inside the rectangle (inclusive).
    int ink(int x0, int y0, int x1, int y1)
    {
        const QImage image = surface.Image();
        int n = 0;
        for (int y = std::max(0, y0); y <= std::min(image.height() - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(image.width() - 1, x1); ++x)
                n += (image.pixel(x, y) | 0xff000000u) != kPaper;
        return n;
    }
    int all() { return ink(0, 0, 399, 299); }
};

}  // namespace

TEST(GridLabels, SidesChooseColumnsRowsOrBoth)
{
    struct Case {
        int sides;
        bool columns;
        bool rows;
    };
    for (const Case& c : {Case{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {7, true, true}}) {
        Printing p(2);
        gridsquares::Draw_Raster_Beschriftung(p.surface, 1.0f, c.sides);
        // Label mode 2: the letters at the top edge, the numbers at the left.
        const int top = p.ink(95, 0, 200, 25);
        const int left = p.ink(0, 95, 40, 185);
        EXPECT_EQ(top > 0, c.columns) << c.sides;
        EXPECT_EQ(left > 0, c.rows) << c.sides;
        EXPECT_EQ(p.all(), top + left) << c.sides;
        if (c.sides == 0) {
            EXPECT_EQ(p.surface.FontName(), QStringLiteral("Liberation Mono"));
            EXPECT_NEAR(p.surface.FontSize(), 20, 0.5);
        } else {
            EXPECT_EQ(p.surface.FontName(), QStringLiteral("Arial"));
            EXPECT_EQ(p.surface.ForeColor(), gdi::vbRGB(0, 0, 0));
        }
    }
}

TEST(GridLabels, ModeThreePutsThemJustOutsideTheGrid)
{
    Printing p(3);
    gridsquares::Draw_Raster_Beschriftung(p.surface, 1.0f, 1);
    const int hA = int(std::nearbyint(p.surface.TextHeight(QStringLiteral("A"))));
    // The letters stand in the line hA + 1 above the first row.
    EXPECT_GT(p.ink(100, 100 - hA - 1, 180, 99), 0);
    EXPECT_EQ(p.all(), p.ink(100, 100 - hA - 1, 180, 99));

    Printing q(3);
    gridsquares::Draw_Raster_Beschriftung(q.surface, 1.0f, 2);
    const int w = int(std::nearbyint(q.surface.TextWidth(QStringLiteral("  1"))));
    // The numbers end one pixel left of the first column.
    EXPECT_GT(q.ink(100 - w - 1, 100, 99, 180), 0);
    EXPECT_EQ(q.all(), q.ink(100 - w - 1, 100, 99, 180));
}

TEST(GridLabels, ModeTwoPutsThemAtTheEdgeOfTheSurface)
{
    Printing p(2);
    gridsquares::Draw_Raster_Beschriftung(p.surface, 1.0f, 3);
    const double hA = p.surface.TextHeight(QStringLiteral("A"));
    // Letters from y = 1, each over its column; numbers from x = 0, by their rows.
    EXPECT_EQ(p.ink(0, 0, 399, 0), 0);
    EXPECT_GT(p.ink(100, 1, 139, int(hA) + 1), 0);
    EXPECT_GT(p.ink(140, 1, 179, int(hA) + 1), 0);
    EXPECT_EQ(p.ink(0, 181, 399, 299), 0);
    EXPECT_GT(p.ink(0, 100, 40, 139), 0);
    EXPECT_GT(p.ink(0, 140, 40, 179), 0);
}

TEST(GridLabels, NothingWithoutASquareWidth)
{
    Printing p(2, 0);
    gridsquares::Draw_Raster_Beschriftung(p.surface, 1.0f, 3);
    EXPECT_EQ(p.all(), 0);
    // The font was set, and fitted to no width at all: down to 5 points.
    EXPECT_EQ(p.surface.FontName(), QStringLiteral("Arial"));
    EXPECT_NEAR(p.surface.FontSize(), 5, 0.5);
}

TEST(GridLabels, EmptyFontNameAndTinySizes)
{
    for (int size : {0, 1}) {
        Printing p(2, 200);
        gridsquares::strGridFontName.clear();
        gridsquares::nGridFontSize = size;
        gridsquares::Draw_Raster_Beschriftung(p.surface, 1.0f, 3);
        EXPECT_EQ(p.surface.FontName(), QStringLiteral("Arial")) << size;
        EXPECT_EQ(gridsquares::nGridFontSize, 6) << size;
        EXPECT_NEAR(p.surface.FontSize(), 6, 0.5) << size;
        EXPECT_GT(p.all(), 0) << size;
    }
}

TEST(GridLabels, AWideLastColumnShrinksTheColumnFontToFiveOnly)
{
    Printing p(2, 20);
    gridsquares::Add_Raster_Beschriftung(QStringLiteral("WWWWWWWWW-1"), 180, 100);
    ASSERT_EQ(gridsquares::strGridLastCol, QStringLiteral("WWWWWWWWW"));
    gridsquares::Draw_Raster_Beschriftung(p.surface, 1.0f, 1);
    EXPECT_NEAR(p.surface.FontSize(), 5, 0.5);
    // The row numbers start from the labels' own size again: a digit of 12
    // points fits the 20 pixels of a square.
    Printing q(2, 20);
    gridsquares::Add_Raster_Beschriftung(QStringLiteral("WWWWWWWWW-1"), 180, 100);
    gridsquares::Draw_Raster_Beschriftung(q.surface, 1.0f, 3);
    EXPECT_NEAR(q.surface.FontSize(), 12, 0.5);
}

TEST(GridLabels, TheRowFontStopsBelowTwoPoints)
{
    // Squares one pixel wide: no font's digits fit. The lowering ends.
    Printing p(2, 1);
    gridsquares::Draw_Raster_Beschriftung(p.surface, 1.0f, 2);
    EXPECT_LT(p.surface.FontSize(), 2);
    EXPECT_GT(p.surface.FontSize(), 0);
}

TEST(GridLabels, TheFaultMessage)
{
    testenv::host().answerMessage(ui::vbCancel);
    gridsquares::Show_RasterLabelFault();
    const auto& shown = testenv::host().shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Planquadrate können nicht beschriftet werden."));
    EXPECT_EQ(shown[0].text, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument\r\nMöchten Sie die "
                                            "Prozedur fortsetzen?"));
    EXPECT_EQ(shown[0].style, ui::vbOKCancel + ui::vbInformation);
}

TEST(GridLabels, AFontSizeTheSurfaceRefusesIsReported)
{
    // OK goes on in the surface's font: the size is refused for the columns
    // and again for the rows.
    Printing p(2);
    gridsquares::nGridFontSize = 3000;
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    gridsquares::Draw_Raster_Beschriftung(p.surface, 1.0f, 3);
    const auto& shown = testenv::host().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, QStringLiteral("Planquadrate können nicht beschriftet werden."));
    EXPECT_EQ(shown[0].text, QStringLiteral("Ungültiger Eigenschaftswert\r\nMöchten Sie die Prozedur fortsetzen?"));
    EXPECT_GT(p.ink(95, 0, 200, 40), 0);
    EXPECT_GT(p.ink(0, 95, 60, 185), 0);
}

TEST(GridLabels, CancelAtARefusedFontSizePrintsNothing)
{
    Printing p(2);
    gridsquares::nGridFontSize = 3000;
    testenv::host().answerMessage(ui::vbCancel);
    gridsquares::Draw_Raster_Beschriftung(p.surface, 1.0f, 3);
    EXPECT_EQ(testenv::host().shown().size(), 1);
    EXPECT_EQ(p.all(), 0);
}

// Along the map edge the squares' letters and numbers stand at the edge, as
// on paper, and step clear of a coordinate grid's label only where one lies
// in their way: never over it, and not a whole strip's width in either (that
// had put every row number over the entries some 70 map pixels in).
TEST(GridLabels, AtTheMapEdgeTheyStepClearOfTheCoordinateGridsLabelsOnly)
{
    using namespace coordinates;
    nGridVG = 12;
    nGridHG = 15;
    nGridLnBreite = 1;
    nLabel = 1;
    bGridTransparent = false;
    // A parallel through the first row and a meridian through the second
    // column: their labels stand at the window's left and top edge, beside
    // row 1 and over column B.
    gridlines::store({{GridPoint{0, 130}, GridPoint{801, 130}}}, {{GridPoint{170, 0}, GridPoint{170, 601}}});
    forms::Map& map = openMap({header(), gridHeader(2), square(QStringLiteral("A-1"), 100, 100),
                               square(QStringLiteral("B-1"), 140, 100), square(QStringLiteral("A-2"), 100, 140),
                               square(QStringLiteral("B-2"), 140, 140)});
    map.Grid = 20;
    doc::bGridShow = true;
    mapview::Redraw_Map();
    ASSERT_EQ(map.Planqadr, 2);
    const QImage image = map.surface().screenImage();
    // The grid's two labels, where it wrote them.
    const std::vector<QRectF> gridLabels = edgeLabelBoxes(map.surface());
    ASSERT_EQ(gridLabels.size(), 2u);
    const QRect top = (gridLabels[0].top() < gridLabels[1].top() ? gridLabels[0] : gridLabels[1]).toAlignedRect();
    const QRect left = (gridLabels[0].top() < gridLabels[1].top() ? gridLabels[1] : gridLabels[0]).toAlignedRect();
    ASSERT_LT(top.top(), 5);
    ASSERT_LT(left.left(), 5);
    // The squares' labels and outlines are black, the grid's labels red on white.
    auto black = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                n += qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90;
            }
        return n;
    };
    // Nothing of the squares' labels on the grid's.
    EXPECT_EQ(black(top), 0);
    EXPECT_EQ(black(left), 0);
    // Column A and row 2 have no grid label in their way: at the edge, as
    // on paper (the letter in the first rows, the number in the first
    // columns).
    EXPECT_GT(black(QRect(QPoint(100, 0), QPoint(139, 14))), 0) << "A";
    EXPECT_GT(black(QRect(QPoint(0, 145), QPoint(14, 175))), 0) << "2";
    // Column B and row 1 stand just below and right of the grid's label.
    EXPECT_GT(black(QRect(QPoint(140, top.bottom() + 1), QPoint(179, top.bottom() + 20))), 0) << "B";
    EXPECT_GT(black(QRect(QPoint(left.right() + 1, 100), QPoint(left.right() + 20, 139))), 0) << "1";
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
}
