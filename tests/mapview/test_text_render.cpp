// Text and symbol entries on the map: the unrotated path with its box,
// frame and lines, the rotated path with its turned box and region, marks by
// each path, transparent texts over a coloured map, symbols, texts outside
// the window, and the missing-font question after the redraw.
#include "mapview/EntryRegions.h"
#include "mapview/RedrawEnd.h"
#include "mapview/RedrawQuestions.h"
#include "mapview/RedrawState.h"
#include "mapview/TextEintrag.h"
#include "mapview/TextRender.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/StringTable.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace mapview;

namespace {

// Draws single text rows on an in-memory map surface and checks the returned step, the pixels and
// the module's shared state. In these tests an unrotated text ends with RegionStep and leaves its
// region and marks to later calls, while a rotated one ends with NextRow and has by then
// registered its region and drawn its mark outlines. Box size and corner points describe the last
// text drawn. A missing font can queue a question, put to the user when askAll runs.
constexpr gdi::VbColor kWhite = gdi::vbRGB(255, 255, 255);
constexpr gdi::VbColor kBlack = gdi::vbRGB(0, 0, 0);
constexpr gdi::VbColor kRed = gdi::vbRGB(255, 0, 0);
constexpr gdi::VbColor kYellow = gdi::vbRGB(255, 255, 0);
constexpr gdi::VbColor kGreen = gdi::vbRGB(0, 128, 0);

class TextRender : public ::testing::Test {
protected:
    // Regions, queued questions, the mark count and strMsg live outside the fixture and outlast a
    // test. Left uncleared, a check such as regionCount() == 1 would also count what the test
    // before left.
    void SetUp() override
    {
        Delete_Regions();
        redrawQuestions().clear();
        nMarkedCount = 0;
        strMsg.clear();
        map.setBackColor(kWhite);
        // The map window's own surface: only it keeps hit regions.
        map.setName(gdi::target::Map);
    }

    // A row with a font code of the forms "Face", "Face-B", "Face-T<45".
    static TextRow row(const QString& schrift, const QString& text = QStringLiteral("Hallo"))
    {
        TextRow r;
        r.id = QStringLiteral("Text1");
        r.bookmark = QStringLiteral("7");
        QString code = schrift;
        const qsizetype lt = code.indexOf(u'<');
        // The '<' itself selects the rotated path, so "Arial<0" takes it too. The tail is cut off
        // before the flags and the face are read: "Arial-B<90" gives angle 90, bold and the face
        // Arial.
        if (lt >= 0) {
            r.font.rotated = true;
            r.font.angle = code.mid(lt + 1).toInt();
            code = code.left(lt);
        }
        r.font.bold = code.contains(QLatin1String("-B"));
        r.font.transparent = code.contains(QLatin1String("-T"));
        r.font.face = code.section(u'-', 0, 0);
        r.text = text;
        r.groesse = 12;
        r.boxX = 100;
        r.boxY = 100;
        r.hg = 15;
        r.rgbVG = kBlack;
        r.rgbHG = kWhite;
        r.rgbRA = kRed;
        return r;
    }

    // The pixels of one colour in a rectangle (right and bottom included).
    int count(int x1, int y1, int x2, int y2, gdi::VbColor colour)
    {
        // The rectangle is clipped to the image, so callers may pass edges beyond the map. An
        // inverted rectangle gives 0, which also satisfies a check for no pixels.
        const QImage img = map.Image();
        int n = 0;
        for (int y = std::max(0, y1); y <= std::min(y2, img.height() - 1); ++y)
            for (int x = std::max(0, x1); x <= std::min(x2, img.width() - 1); ++x)
                n += gdi::fromQRgb(img.pixel(x, y)) == colour;
        return n;
    }

    gdi::VbColor at(int x, int y) { return map.Point(x, y); }

    // The redraw's steps after an unrotated text: region and marking frame.
    void regionAndMarks(const TextRow& r, int markLevel)
    {
        // Neither call is given the box: both work from what the last Draw_TextRow left behind, so
        // they must follow that draw before another text is drawn.
        Make_EntryRegion(r.id, r.bookmark);
        Draw_MarkFrame(map, markLevel);
    }

    gdi::Surface map{QSize(400, 300)};
};

}  // namespace

TEST(TextLines, CutAtCarriageReturnsSkippingTheNextCharacter)
{
    EXPECT_EQ(textLines(QStringLiteral("ab\r\ncd")), (QStringList{QStringLiteral("ab"), QStringLiteral("cd")}));
    // The character after the carriage return is dropped whatever it is, here the x; a break of
    // one character would lose a letter.
    EXPECT_EQ(textLines(QStringLiteral("a\rxb")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(textLines(QStringLiteral("ab\ncd")), (QStringList{QStringLiteral("ab\ncd")}));
    EXPECT_EQ(textLines(QStringLiteral("a\r\nb\r\nc")).size(), 3);
    EXPECT_EQ(textLines(QStringLiteral("a\r\n")), (QStringList{QStringLiteral("a"), QString()}));
}

TEST(TextFontSize, FollowsTheZoomAboveThree)
{
    // 3 / 0.25 is 12 as well, so this row fits both the fixed size and the division; the row with
    // 0 shows the fixed 12. Above 3 the size is divided: 10 / 0.25 = 40 and 10 / 2 = 5.
    EXPECT_FLOAT_EQ(textFontSize(3, 0.25f), 12.0f);
    EXPECT_FLOAT_EQ(textFontSize(10, 0.25f), 40.0f);
    EXPECT_FLOAT_EQ(textFontSize(10, 2.0f), 5.0f);
    EXPECT_FLOAT_EQ(textFontSize(0, 1.0f), 12.0f);
}

TEST(RotatedTextBox, CornersBySinglePrecisionAndEvenRounding)
{
    // The corners run along the text's upper edge from start to end, then back along the lower
    // one. arrPunkte keeps the same order from index 1.
    struct Case {
        int angle;
        std::array<QPoint, 4> box;
    };
    // A text of 40 by 16 gets a box from -5 to 45 along and 0 to 21 across. Each product is
    // rounded before the sum: at 45 degrees the last corner's y is 200 + 4 + 15 = 219, where
    // rounding the whole sum of 218.39 would give 218.
    const Case cases[] = {
        {0, {QPoint(95, 200), QPoint(145, 200), QPoint(145, 221), QPoint(95, 221)}},
        {90, {QPoint(100, 205), QPoint(100, 155), QPoint(121, 155), QPoint(121, 205)}},
        {180, {QPoint(105, 200), QPoint(55, 200), QPoint(55, 179), QPoint(105, 179)}},
        {-90, {QPoint(100, 195), QPoint(100, 245), QPoint(79, 245), QPoint(79, 195)}},
        // 45°: 5·0.7071 = 3.54, 45·0.7071 = 31.82, 21·0.7071 = 14.85.
        {45, {QPoint(96, 204), QPoint(132, 168), QPoint(147, 183), QPoint(111, 219)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rotatedTextBox(100, 200, 40, 16, c.angle), c.box) << c.angle;
}

TEST_F(TextRender, FramedTextUnrotatedPath)
{
    TextRow r = row(QStringLiteral("Arial"));
    r.rahmen = true;
    r.drawBreite = 2;
    r.rgbHG = kYellow;
    r.hg = 14;
    ASSERT_EQ(Draw_TextRow(map, r, {}), TextStep::RegionStep);
    // Not the number of text lines, for "Hallo" has one. It is 3 here with a frame of width 2, and
    // the text is looked for that far inside the box corner, from 100 + 3 = 103.
    EXPECT_EQ(nLineCount, 3);
    const int w = nBoxBreite, h = nBoxHoehe;
    EXPECT_EQ(w, qRound(map.TextWidth(QStringLiteral("Hallo"))));
    EXPECT_GT(w, 20);
    EXPECT_GT(h, 10);
    // Frame on the left edge, background to the right of the text, text black.
    EXPECT_EQ(at(100, 100 + h / 2), kRed);
    EXPECT_EQ(at(103 + w + 1, 103 + h / 2), kYellow);
    EXPECT_GT(count(103, 103, 103 + w, 103 + h, kBlack), 10);
    // No red left of x = 100: the frame's width of 2 must not spill outwards on this side.
    EXPECT_EQ(count(0, 0, 99, 299, kRed), 0);

    regionAndMarks(r, 0);
    ASSERT_EQ(regionCount(), 1);
    // hit gives the region's index counted from 1, and 0 for a miss.
    EXPECT_EQ(arrRegion.hit(103, 103), 1);
    EXPECT_EQ(arrRegion.hit(99, 103), 0);
}

TEST_F(TextRender, FramedTextRotatedPathAtAngleZero)
{
    TextRow r = row(QStringLiteral("Arial<0"));
    r.rahmen = true;
    r.drawBreite = 1;
    r.rgbHG = kYellow;
    r.hg = 14;
    ASSERT_EQ(Draw_TextRow(map, r, {}), TextStep::NextRow);
    const int w = nBoxBreite, h = nBoxHoehe;
    // At angle 0 the turned box stands upright, so its corners follow from plain sums with the
    // margin of 5.
    EXPECT_EQ(arrPunkte[1], QPoint(95, 100));
    EXPECT_EQ(arrPunkte[3], QPoint(100 + w + 5, 100 + h + 5));
    // The box has margins of 5 before, after and below the text, none above.
    EXPECT_EQ(at(95, 100 + h / 2), kRed);
    EXPECT_EQ(at(97, 100 + h / 2), kYellow);
    EXPECT_EQ(at(100 + w + 2, 100 + h + 2), kYellow);
    EXPECT_GT(count(100, 100, 100 + w, 100 + h, kBlack), 10);
    // The rotated path registers its own region on the box.
    ASSERT_EQ(regionCount(), 1);
    EXPECT_EQ(arrRegion.hit(96, 101), 1);
    EXPECT_EQ(arrRegion.hit(95, 101), 1);  // the frame
    EXPECT_EQ(arrRegion.hit(93, 101), 0);
    EXPECT_EQ(arrRegion.at(1).Bookmark, QStringLiteral("7"));
}

TEST_F(TextRender, RotatedNinetyRunsUpwardsAndIsHitInsideItsBox)
{
    TextRow r = row(QStringLiteral("Arial-B<90"), QStringLiteral("Senkrecht"));
    r.boxX = 150;
    r.boxY = 250;
    ASSERT_EQ(Draw_TextRow(map, r, {}), TextStep::NextRow);
    const int w = nBoxBreite, h = nBoxHoehe;
    // At 90 degrees the text runs up and its height extends to the right. The margin before the
    // start therefore lies below it, at 250 + 5, and the far end at 250 - w - 5.
    EXPECT_EQ(arrPunkte[1], QPoint(150, 255));
    EXPECT_EQ(arrPunkte[2], QPoint(150, 250 - w - 5));
    EXPECT_EQ(arrPunkte[3], QPoint(150 + h + 5, 250 - w - 5));
    // The text lies above the origin, right of it; nothing to its right along x.
    EXPECT_GT(count(150, 250 - w, 150 + h, 250, kBlack), 10);
    EXPECT_EQ(count(152, 100, 399, 249 - w - 6, kBlack), 0);
    EXPECT_EQ(count(152 + h + 6, 100, 399, 299, kBlack), 0);
    EXPECT_EQ(arrRegion.hit(150 + h / 2, 250 - w / 2), 1);
    EXPECT_EQ(arrRegion.hit(150 + h + 7, 250 - w / 2), 0);
    EXPECT_EQ(arrRegion.hit(150 + h / 2, 250 - w - 7), 0);
}

TEST_F(TextRender, RotatedFortyFiveIsHitInsideAndMissedJustOutside)
{
    TextRow r = row(QStringLiteral("Arial<45"), QStringLiteral("Schräg"));
    r.boxX = 150;
    r.boxY = 200;
    ASSERT_EQ(Draw_TextRow(map, r, {}), TextStep::NextRow);
    // Sine and cosine are equal at 45 degrees, so one value serves as both. A point a along the
    // text and d down from its upper edge lies at (150 + a*c + d*s, 200 - a*s + d*c); the centre
    // takes half the box for each.
    const float s = std::sin(45 * 3.14159265f / 180), c = s;
    const float w = static_cast<float>(nBoxBreite), h = static_cast<float>(nBoxHoehe);
    // Centre of the box, and a point 3 pixels beyond its far end along the text.
    const float cx = 150 + (w / 2) * c + (h / 2) * s, cy = 200 - (w / 2) * s + (h / 2) * c;
    EXPECT_EQ(arrRegion.hit(qRound(cx), qRound(cy)), 1);
    const float ox = 150 + (w + 8) * c + (h / 2) * s, oy = 200 - (w + 8) * s + (h / 2) * c;
    EXPECT_EQ(arrRegion.hit(qRound(ox), qRound(oy)), 0);
    // Just above the baseline's start, outside the box (no margin above).
    EXPECT_EQ(arrRegion.hit(148, 197), 0);
    EXPECT_GT(count(150, 200 - nBoxBreite, 150 + nBoxBreite, 200 + nBoxHoehe, kBlack), 10);
}

TEST_F(TextRender, TransparentTextsLeaveTheMapVisibleInTheirBox)
{
    map.setBackColor(kGreen);
    TextRow r = row(QStringLiteral("Arial-T"));
    ASSERT_EQ(Draw_TextRow(map, r, {}), TextStep::RegionStep);
    EXPECT_TRUE(bSchriftTransparent);
    // The mode stays on the surface after the call. Not-xor with white returns the pixel beneath:
    // for green's 128, not (128 xor 255) = not 127 = 128.
    EXPECT_EQ(map.DrawMode(), gdi::DrawMode::NotXorPen);
    const int w = nBoxBreite, h = nBoxHoehe;
    EXPECT_EQ(at(101 + w, 101 + h / 2), kGreen);  // box margin: not-xor with white keeps the map
    EXPECT_GT(count(101, 101, 101 + w, 101 + h, kBlack), 10);  // the text itself is drawn copying

    // Drawn on the same surface without a reset: the mode and flag left by the transparent text
    // would show here if the opaque one did not replace them.
    TextRow opaque = row(QStringLiteral("Arial"));
    opaque.boxY = 200;
    ASSERT_EQ(Draw_TextRow(map, opaque, {}), TextStep::RegionStep);
    EXPECT_FALSE(bSchriftTransparent);
    EXPECT_EQ(at(101 + w, 201 + h / 2), kWhite);
}

TEST_F(TextRender, RotatedTransparentFramedBoxOnWhiteShowsOnlyItsFrame)
{
    map.setBackColor(kGreen);
    TextRow r = row(QStringLiteral("Arial-T<0"));
    r.rahmen = true;
    ASSERT_EQ(Draw_TextRow(map, r, {}), TextStep::NextRow);
    // Plain red shows that the frame is drawn copying: not-xor of red over the green map would
    // give (0, 127, 255). The not-xor mode is nevertheless the one in force after the call.
    EXPECT_EQ(at(95, 100 + nBoxHoehe / 2), kRed);
    EXPECT_EQ(at(97, 100 + nBoxHoehe / 2), kGreen);
    EXPECT_EQ(map.DrawMode(), gdi::DrawMode::NotXorPen);
}

TEST_F(TextRender, MarkedUnrotatedTextsGetDottedFramesOutsideTheBox)
{
    // Typ 203 with a frame of width 3: frames 8 and 11 pixels outside the box.
    TextRow r = row(QStringLiteral("Arial"));
    r.typ = 203;
    r.rowTyp = 3;
    r.rahmen = true;
    r.drawBreite = 3;
    r.boxX = 150;
    r.boxY = 150;
    ASSERT_EQ(Draw_TextRow(map, r, {}), TextStep::RegionStep);
    // The distances of the mark frames fit this width: 5 + 3 = 8 here and 5 + 1 = 6 for the
    // unframed text below. The second frame lies 3 further out.
    EXPECT_EQ(map.DrawWidth(), 3);
    const int h = nBoxHoehe;
    regionAndMarks(r, 2);
    EXPECT_EQ(nMarkedCount, 1);
    // The frames are dotted, so a single pixel may fall into a gap; nine rows around the middle of
    // the box are searched instead.
    const int mid1 = 150 + h / 2 - 4, mid2 = 150 + h / 2 + 4;
    EXPECT_GT(count(150 - 8, mid1, 150 - 8, mid2, kBlack), 0);
    EXPECT_GT(count(150 - 11, mid1, 150 - 11, mid2, kBlack), 0);
    // The columns between and beside the two frames stay free, so neither frame is wider than one
    // pixel.
    EXPECT_EQ(count(150 - 10, mid1, 150 - 9, mid2, kBlack), 0);
    EXPECT_EQ(count(150 - 7, mid1, 150 - 7, mid2, kBlack), 0);
    EXPECT_EQ(count(150 - 13, mid1, 150 - 12, mid2, kBlack), 0);

    // Typ 101: one frame, at 6 with the width 1 of an unframed text.
    map.Cls();
    TextRow one = row(QStringLiteral("Arial"));
    one.typ = 101;
    one.rowTyp = 1;
    one.boxX = 150;
    one.boxY = 150;
    ASSERT_EQ(Draw_TextRow(map, one, {}), TextStep::RegionStep);
    regionAndMarks(one, 1);
    EXPECT_GT(count(150 - 6, mid1, 150 - 6, mid2, kBlack), 0);
    // A second frame, 3 beyond the first, would fall into these columns at 9.
    EXPECT_EQ(count(150 - 12, 0, 150 - 7, 299, kBlack), 0);
}

TEST_F(TextRender, MarkedRotatedTextsGetDiagonalOutlines)
{
    struct Case {
        int typ;
        int offset;  // of the last outline's corners from the box corners
        int marked;
    };
    for (const Case c : {Case{101, 4, 1}, Case{201, 11, 1}}) {
        SCOPED_TRACE(c.typ);
        map.Cls();
        nMarkedCount = 0;
        TextRow r = row(QStringLiteral("Arial<0"));
        r.typ = c.typ;
        r.rowTyp = 1;
        r.boxX = 150;
        r.boxY = 150;
        ASSERT_EQ(Draw_TextRow(map, r, {}), TextStep::NextRow);
        const int w = nBoxBreite, h = nBoxHoehe;
        // Marking overwrites the box corners, so arrPunkte now holds the last outline. For typ 101
        // its first corner is (145 - 4, 150 - 4) = (141, 146).
        EXPECT_EQ(nPunkte, 5);
        EXPECT_EQ(arrPunkte[1], QPoint(145 - c.offset, 150 - c.offset));
        EXPECT_EQ(arrPunkte[2], QPoint(155 + w + c.offset, 150 - c.offset));
        EXPECT_EQ(arrPunkte[3], QPoint(155 + w + c.offset, 155 + h + c.offset));
        EXPECT_EQ(arrPunkte[4], QPoint(145 - c.offset, 155 + h + c.offset));
        EXPECT_EQ(nMarkedCount, c.marked);
        // The dotted outline inverts white to black along its top edge.
        EXPECT_GT(count(150, 150 - c.offset, 150 + w, 150 - c.offset, kBlack), 0);
        // Inverting and dotting are undone after the outline; otherwise whatever is drawn next on
        // this surface could inherit them.
        EXPECT_EQ(map.DrawMode(), gdi::DrawMode::CopyPen);
        EXPECT_EQ(map.DrawStyle(), gdi::DrawStyle::Solid);
    }
}

TEST_F(TextRender, MarkOutlineRaisesTheAngleByFortyFive)
{
    TextEintragRow r;
    r.typ = 100;
    // Draw_TextEintrag is passed neither place nor font size, so the surface's current position
    // and font have to be set before the call.
    map.setCurrentX(50);
    map.setCurrentY(50);
    map.setFontSize(12);
    int angle = 30;
    // The angle is passed by reference and comes back raised for typ 100, 30 + 45 = 75. A caller
    // that still needs the old angle must keep a copy.
    Draw_TextEintrag(map, QStringLiteral("x"), angle, 0, 0, r);
    EXPECT_EQ(angle, 75);
    r.typ = 3;
    angle = 30;
    nMarkedCount = 0;
    Draw_TextEintrag(map, QStringLiteral("x"), angle, 0, 0, r);
    EXPECT_EQ(angle, 30);
    EXPECT_EQ(nMarkedCount, 0);
}

TEST_F(TextRender, SymbolsDrawInTheirFace)
{
    TextRow r = row(QStringLiteral("Wingdings"), QStringLiteral("J"));
    r.groesse = 24;
    ASSERT_EQ(Draw_TextRow(map, r, {}), TextStep::RegionStep);
    EXPECT_EQ(map.FontName(), QStringLiteral("Wingdings"));
    EXPECT_GT(count(101, 101, 101 + nBoxBreite, 101 + nBoxHoehe, kBlack), 20);
    EXPECT_TRUE(redrawQuestions().empty());
}

TEST_F(TextRender, MultiLineTextsPrintEachLineOneLineHeightLower)
{
    TextRow r = row(QStringLiteral("Arial"), QStringLiteral("ab\r\ncd\r\nef"));
    ASSERT_EQ(Draw_TextRow(map, r, {}), TextStep::RegionStep);
    const int h = qRound(map.TextHeight(QStringLiteral("A")));
    EXPECT_EQ(nBoxHoehe, 3 * h);
    // The bands do not overlap: with a line height of 15 they would be rows 101 to 115, 116 to 130
    // and 131 to 145, so ink in one cannot stand in for a missing line.
    for (int k = 0; k < 3; ++k)
        EXPECT_GT(count(101, 101 + k * h, 101 + nBoxBreite, 100 + (k + 1) * h, kBlack), 5) << k;
}

TEST_F(TextRender, TextsOutsideTheWindowAreLeftOut)
{
    struct Case {
        int x, y;
        bool drawn;
    };
    map.setFontName(QStringLiteral("Arial"));
    map.setFontSize(12);
    const int w = qRound(map.TextWidth(QStringLiteral("Hallo")));
    // One visible corner, upper left or lower right, is enough for a text to be drawn. Column 399
    // is the surface's last, so a text starting at 400 is out.
    const Case cases[] = {
        {10, -40, false}, {-w, 10, true},  // box ends at x = 0: its bottom-right corner is visible
        {-w - 1, 10, false},  // neither corner visible
        {-5, 10, true},  // bottom-right corner visible
        {395, 290, true},  // top-left corner visible
        {400, 10, false},
    };
    for (const Case& c : cases) {
        map.Cls();
        TextRow r = row(QStringLiteral("Arial"));
        r.boxX = c.x;
        r.boxY = c.y;
        const TextStep step = Draw_TextRow(map, r, {});
        EXPECT_EQ(step == TextStep::RegionStep, c.drawn) << c.x << "," << c.y;
    }
}

TEST_F(TextRender, LineLabelWithWidthGetsNoBox)
{
    map.setBackColor(kGreen);
    TextRow r = row(QStringLiteral("Arial"));
    r.rowTyp = 4;
    r.typ = 4;
    r.xline = 3;
    ASSERT_EQ(Draw_TextRow(map, r, {}), TextStep::RegionStep);
    // An ordinary opaque text has its white background at this pixel; green shows that the fill
    // was skipped.
    EXPECT_EQ(at(101 + nBoxBreite, 101 + nBoxHoehe / 2), kGreen);
    EXPECT_GT(count(101, 101, 101 + nBoxBreite, 101 + nBoxHoehe, kBlack), 10);
}

TEST_F(TextRender, MissingFontIsDrawnInArialAndAskedAfterTheRedraw)
{
    TextRow first = row(QStringLiteral("Wingdings 3"));
    TextRow second = row(QStringLiteral("Wingdings 3"));
    second.bookmark = QStringLiteral("8");
    second.id = QStringLiteral("Text2");
    second.boxY = 200;

    struct Case {
        int firstAnswer;
        int questions;
    };
    // Cancel drops the remaining questions, No goes on to the next one, and Yes also ends the
    // asking after the first.
    for (const Case c : {Case{ui::vbCancel, 1}, Case{ui::vbNo, 2}, Case{ui::vbYes, 1}}) {
        SCOPED_TRACE(c.firstAnswer);
        testenv::host().reset();
        // The Cancel round leaves "No" in strMsg, which would falsify the last check of the next
        // round.
        strMsg.clear();
        redrawQuestions().clear();
        ASSERT_EQ(Draw_TextRow(map, first, {}), TextStep::RegionStep);
        EXPECT_EQ(map.FontName(), QStringLiteral("Arial"));
        // The flag is down again after the draw, so it cannot count against the next row.
        EXPECT_FALSE(bFontMissing);
        ASSERT_EQ(Draw_TextRow(map, second, {}), TextStep::RegionStep);
        // Two texts lacking the same font queue two questions; nothing is shown until askAll.
        EXPECT_EQ(redrawQuestions().size(), 2);
        testenv::host().answerMessage(c.firstAnswer);
        if (c.questions == 2)
            testenv::host().answerMessage(ui::vbNo);
        redrawQuestions().askAll();
        const QStringList shown = testenv::host().messages();
        ASSERT_GE(shown.size(), 1);
        EXPECT_EQ(shown[0], QStringLiteral("\rText1\rHallo\rWingdings 3\r") + vb::LoadResString(459) +
                                vb::LoadResString(458));
        EXPECT_EQ(testenv::host().shown()[0].title, QStringLiteral("Fehler beim Lesen der Karteneinträge."));
        EXPECT_EQ(testenv::host().shown()[0].style, ui::vbYesNoCancel);
        // Yes activates the text (no entry table here: nothing more is shown).
        EXPECT_EQ(shown.size(), c.questions);
        // The string "No" records the answer Cancel, not the answer No.
        EXPECT_EQ(strMsg == QLatin1String("No"), c.firstAnswer == ui::vbCancel);
    }
}

TEST_F(TextRender, MissingFontOfATypSevenTextLeavesTheTextOut)
{
    TextRow r = row(QStringLiteral("Wingdings 3"));
    r.rowTyp = 7;
    r.typ = 7;
    ASSERT_EQ(Draw_TextRow(map, r, {}), TextStep::RegionStep);
    // The step is still RegionStep, now with the band shape, so a caller goes on to the region
    // although no text was drawn. Unlike the rows above, this one gets neither Arial nor a
    // question.
    EXPECT_EQ(nRegionShape, RegionBand);
    EXPECT_EQ(count(0, 0, 399, 299, kBlack), 0);
    EXPECT_TRUE(redrawQuestions().empty());
}

TEST_F(TextRender, InactiveAndExportedTextsGetNoRegion)
{
    TextEintragRow r;
    // The leading minus keeps this entry without a region even on the map's own surface.
    r.id = QStringLiteral("-Text1");
    map.setCurrentX(50);
    map.setCurrentY(50);
    map.setFontSize(12);
    int angle = 10;
    Draw_TextEintrag(map, QStringLiteral("x"), angle, 0, 0, r);
    EXPECT_EQ(regionCount(), 0);
    r.id = QStringLiteral("Text1");
    r.bookmark = QStringLiteral("2");
    // The bitmap export, a printed page, the preview's page, a surface of no
    // name: the same row drawn there leaves no region over the map window.
    for (const QString& name : {gdi::target::Picture, gdi::target::Printer, gdi::target::PageView, QString()}) {
        gdi::Surface elsewhere(QSize(200, 200));
        elsewhere.setName(name);
        elsewhere.setCurrentX(50);
        elsewhere.setCurrentY(50);
        Draw_TextEintrag(elsewhere, QStringLiteral("x"), angle, 0, 0, r, &map);
        EXPECT_EQ(regionCount(), 0) << name.toStdString();
    }
    // On the map surface the same row does get its region, so the zeros above come from the
    // surface and not from the row.
    Draw_TextEintrag(map, QStringLiteral("x"), angle, 0, 0, r);
    ASSERT_EQ(regionCount(), 1);
    EXPECT_EQ(arrRegion.at(1).Bookmark, QStringLiteral("2"));
}

TEST(TextEintragErrors, MessagesAsTheUserSeesThem)
{
    // The outline failure has a fixed text; error 380 shows the other form, with number and
    // description joined by a carriage return.
    EXPECT_EQ(textEintragErrorText(vb::VbError(kOutlineFailed, {})),
              QStringLiteral("Speicher wird knapp\nKarte zu groß\noder Farbauflösung des Monitors zu hoch\n"
                             "oder zu viele Einträge auf der Karte."));
    EXPECT_EQ(textEintragErrorText(vb::VbError(380, QStringLiteral("Ungültiger Eigenschaftswert"))),
              QStringLiteral(" Texteintrag kann nicht rotiert werden.\n 380\rUngültiger Eigenschaftswert"));
    EXPECT_EQ(textEintragErrorTitle(), QStringLiteral("Programmfehler  425"));
}
