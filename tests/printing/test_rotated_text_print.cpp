// Turned texts on paper, drawn on a 600-dpi page image: direction, page
// test, the corner of the reference line, callouts, boxes of transparent
// texts, lines of several rows; and which pages get grid-square labels.
#include "PrintFixture.h"

#include "mapview/TextEintrag.h"
#include "platform/gdi/Surface.h"
#include "printing/EntryPrint.h"
#include "printing/PageValues.h"
#include "printing/PrintWindows.h"
#include "printing/RotTextPrint.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace printing;
using printfixture::PrintTest;

namespace {

constexpr auto MM = gdi::ScaleMode::Millimetres;
constexpr gdi::VbColor kBlack = 0x000000;
constexpr gdi::VbColor kWhite = 0xFFFFFF;
constexpr gdi::VbColor kRed = 0x0000FF;  // BGR as the palette stores it
constexpr double kPxPerMm = 600 / 25.4;

// A white 100 × 100 mm page at 600 dpi in the state the entry pass leaves
// for a text: millimetres, Arial 12, pen and fill in the background colour.
struct Page {
    gdi::Surface s{QSize(2362, 2362), 600, 600};
    int pen = 1;

    explicit Page(gdi::VbColor hg = kWhite, bool transparent = false)
    {
        dPageEndX = 100;
        dPageEndY = 100;
        s.setScaleMode(MM);
        s.setFontName(QStringLiteral("Arial"));
        s.setFontSize(12);
        s.setDrawWidth(1);
        s.setForeColor(hg);
        s.setFillColor(hg);
        s.setFillStyle(0);
        s.setDrawMode(transparent ? 10 : 13);
    }

    RotTextEntry entry(const QString& text, double xMm, double yMm)
    {
        RotTextEntry e;
        e.text = text;
        e.x = xMm;
        e.y = yMm;
        e.penWidth = &pen;
        e.vg = kBlack;
        e.hg = s.FillColor();
        e.ra = kBlack;
        e.id = QStringLiteral("Text1");
        e.typ = 1;
        e.hgIndex = 7;
        e.schrift = QStringLiteral("Arial");
        e.groesse = 12;
        return e;
    }

    // Dark pixels in a rectangle of page pixels.
    int dark(int x0, int y0, int x1, int y1)
    {
        const QImage img = s.Image();
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(img.width(), x1); ++x)
                if (qGray(img.pixel(x, y)) < 100)
                    ++n;
        return n;
    }
    int changed()
    {
        const QImage img = s.Image();
        int n = 0;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    ++n;
        return n;
    }
    QRgb at(double x, double y) { return s.Image().pixel(int(x), int(y)); }
};

int px(double mm)
{
    return int(mm * kPxPerMm);
}

}  // namespace

TEST(RotTextPrint, NinetyDegreesRunUpwardsAndLinesStackToTheRight)
{
    Page p;
    RotTextEntry e = p.entry(QStringLiteral("Hochkant"), 50, 60);
    RotText_Print(p.s, 90, e);
    const int x = px(50), y = px(60);
    const int hB = int(p.s.TextHeight(QStringLiteral("A")) * kPxPerMm);
    EXPECT_GT(p.dark(x, y - 6 * hB, x + 2 * hB, y), 50);
    EXPECT_EQ(p.dark(x - 400, y - 1000, x - 20, y + 400), 0);  // nothing left of the baseline
    EXPECT_EQ(p.dark(x - 400, y + 20, x + 400, y + 600), 0);  // nothing below the origin

    Page q;
    RotTextEntry three = q.entry(QStringLiteral("Eins\r\nZwei\r\nDrei"), 50, 60);
    RotText_Print(q.s, 90, three);
    // The third line lies two "A" heights to the right of the first.
    EXPECT_GT(q.dark(x + 2 * hB + 5, y - 6 * hB, x + 3 * hB + 20, y), 20);
    EXPECT_EQ(q.dark(x + 4 * hB, y - 6 * hB, x + 6 * hB, y), 0);
}

TEST(RotTextPrint, BoxOffThePageDrawsNothingUnlessItsFootIsOnIt)
{
    struct Case {
        double x, y;
        int xline;
        double footX, footY;
        bool drawn;
    };
    const Case cases[] = {
        {150, 50, 0, 0, 0, false},  // right of the page limit
        {50, 150, 0, 0, 0, false},  // below it
        {-40, 50, 0, 0, 0, false},  // wholly left of the origin
        {50, -30, 0, 0, 0, false},  // wholly above
        {150, 50, 1, 60, 50, true},  // off the page, its foot on it
        {50, 50, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " foot " << c.xline);
        Page p;
        RotTextEntry e = p.entry(QStringLiteral("Weg"), c.x, c.y);
        e.xline = c.xline;
        e.footX = c.footX;
        e.footY = c.footY;
        e.id = QStringLiteral("4Text");
        RotText_Print(p.s, 30, e);
        EXPECT_EQ(p.changed() > 0, c.drawn);
    }
}

TEST(RotTextPrint, StoredCornerDigitWinsAfterALeadingMinus)
{
    // At 90 degrees: corner 1 is the bottom-left of the box (5 px below the
    // origin), 3 the top-right. The foot lies below-left, nearest corner 1.
    for (const QString& id : {QStringLiteral("3Text9"), QStringLiteral("-3Text9")}) {
        SCOPED_TRACE(id.toStdString());
        Page p;
        RotTextEntry e = p.entry(QStringLiteral("Ecke"), 50, 60);
        e.id = id;
        e.xline = 100;
        e.footX = 30;
        e.footY = 90;
        EXPECT_EQ(rotTextCorner(e), 3);
        const double fx = px(30), fy = px(90);
        const double hB = p.s.TextHeight(QStringLiteral("A")) * kPxPerMm;
        const double wB = (p.s.TextWidth(QStringLiteral("Ecke")) + p.s.TextWidth(QStringLiteral("I"))) * kPxPerMm + 2;
        RotText_Print(p.s, 90, e);
        // With a foot point the page is left in pixels.
        EXPECT_EQ(p.s.scaleMode(), gdi::ScaleMode::Pixels);
        // Corner 3 lies about 1.2 text heights right of the origin and a
        // text width above it; the line's midpoint towards the foot is black.
        const double c3x = px(50) + 1.2 * hB, c3y = px(60) - wB;
        const int mx = int((c3x + fx) / 2), my = int((c3y + fy) / 2);
        EXPECT_GT(p.dark(mx - 4, my - 4, mx + 5, my + 5), 0);
        // None leaves corner 1.
        const double c1x = px(50), c1y = px(60) + 5;
        const int nx = int((c1x + fx) / 2), ny = int((c1y + fy) / 2);
        EXPECT_EQ(p.dark(nx - 4, ny - 4, nx + 5, ny + 5), 0);
    }
    Page p;
    RotTextEntry e = p.entry(QStringLiteral("Ecke"), 50, 60);
    e.id = QStringLiteral("T3ext");
    e.xline = 300;
    e.yline = 700;
    e.xmap = 200;
    e.ymap = 300;
    e.schrift = QStringLiteral("Arial< 90");
    EXPECT_EQ(rotTextCorner(e), 4);  // no digit in front: the nearest corner, bottom right at 90 degrees
}

TEST(RotTextPrint, CalloutHasNoLineAndTransparentTextOnBackground15NoBox)
{
    // The same text with its foot, once with a straight line (Typ 1), once
    // as a callout (Typ 2, white tongue on white paper): no black line.
    for (int typ : {1, 2, 102}) {
        SCOPED_TRACE(typ);
        Page p;
        RotTextEntry e = p.entry(QStringLiteral("Sprechblase"), 50, 50);
        e.typ = typ;
        e.xline = 100;
        e.footX = 50;
        e.footY = 90;
        e.id = QStringLiteral("4Text");
        const double hB = p.s.TextHeight(QStringLiteral("A")) * kPxPerMm;
        RotText_Print(p.s, 30, e);
        const double s = 0.5, c = std::sqrt(3.0) / 2;
        const double c4x = px(50) - 5 * c + 1.2 * hB * s, c4y = px(50) + 5 * s + 1.2 * hB * c;
        const double mx = (c4x + px(50)) / 2, my = (c4y + px(90)) / 2;
        EXPECT_EQ(p.dark(int(mx) - 3, int(my) - 3, int(mx) + 4, int(my) + 4) > 0, typ == 1);
        // No foot circle or point for the callout.
        EXPECT_EQ(p.dark(px(50) - 3, px(90) - 3, px(50) + 4, px(90) + 4) > 0, typ == 1);
    }
    struct Case {
        bool transparent, rahmen;
        int hgIndex;
        bool box;
    };
    const Case cases[] = {
        {true, false, 15, false},
        {true, true, 15, true},
        {false, false, 15, true},
        {true, false, 14, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.transparent << c.rahmen << c.hgIndex);
        Page p(kRed, c.transparent);
        RotTextEntry e = p.entry(QStringLiteral("Kasten"), 50, 50);
        e.transparent = c.transparent;
        e.rahmen = c.rahmen;
        e.hgIndex = c.hgIndex;
        e.hg = kRed;
        RotText_Print(p.s, 45, e);
        int red = 0;
        const QImage img = p.s.Image();
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3)
                if (qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) < 60)
                    ++red;
        EXPECT_EQ(red > 100, c.box);
        if (c.rahmen) {
            EXPECT_EQ(p.pen, 2);  // a frame raises the entry's pen to 2
        }
    }
}

TEST_F(PrintTest, RotatedCornerIsTheMapWindowsOverFootPositions)
{
    // The map window at 100 %, scrolled to its origin: what it draws is the
    // corner the print takes, wherever the foot lies around the text.
    ::Map->Bzf = 1;
    ::Map->SX = 0;
    ::Map->SY = 0;
    const int xmap = 400, ymap = 300;
    int checked = 0;
    for (int angle : {30, 90, -45, 180}) {
        for (int dx = -150; dx <= 150; dx += 50) {
            for (int dy = -150; dy <= 150; dy += 50) {
                RotTextEntry e;
                e.text = QStringLiteral("Fundort");
                e.schrift = QStringLiteral("Arial< ") + QString::number(angle);
                e.groesse = 14;
                e.xmap = xmap;
                e.ymap = ymap;
                e.xline = xmap + dx;
                e.yline = ymap + dy;
                e.id = QStringLiteral("Text5");
                SCOPED_TRACE(testing::Message() << angle << " " << dx << "," << dy);
                EXPECT_EQ(rotTextCorner(e), mapview::nearestCornerOfText(e.text, e.schrift, e.groesse, xmap, ymap,
                                                                         e.xline, e.yline));
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 4 * 49);
}

TEST(GridLabelPages, SidesByPagePosition)
{
    struct Case {
        int pages;
        double minX, minY;
        int page;
        int sides;
    };
    const Case cases[] = {
        {1, 0, 0, 1, 0},  // one page: none
        {4, 0, 0, 1, 3},  // top-left, page 1
        {4, 120, 0, 2, 1},  // top row only: columns
        {4, 0, 80, 3, 2},  // left column only: rows
        {4, 120, 80, 4, 0},
        {6, 120, 80, 1, 3},  // page 1 of a range, wherever it lies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " " << c.minX << "," << c.minY << " p" << c.page);
        EXPECT_EQ(gridLabelSides(c.pages, c.minX, c.minY, c.page), c.sides);
    }
}

// The turned text's failure box stands clear of the progress window, as every
// box of a run does, and the window is back when the run goes on. A frame pen
// wider than the printer takes fails the frame's step.
TEST_F(PrintTest, TheTurnedTextsFailureBoxStandsClearOfTheProgressWindow)
{
    Page p;
    RotTextEntry e = p.entry(QStringLiteral("Gedreht"), 30, 30);
    e.rahmen = true;
    p.pen = 40000;
    ::frmPRN->show();
    ASSERT_TRUE(::frmPRN->isVisible());
    testenv::host().answerMessage(ui::vbOK, [] {
        EXPECT_FALSE(::frmPRN.loaded() && ::frmPRN->isVisible()) << "the progress window hides the box";
    });
    RotText_Print(p.s, 30, e);
    const auto shown = testenv::host().shown(ui::TestUiHost::Kind::Message);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].title.endsWith(QStringLiteral(" Text drehen"))) << shown[0].title.toStdString();
    // One step further: the progress window shows again for the rest of the run.
    EXPECT_TRUE(::frmPRN.loaded() && ::frmPRN->isVisible());
    ::frmPRN.unload();
}
