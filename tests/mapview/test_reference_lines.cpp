// Reference lines of texts and pictures: the corner of a rotated text (read,
// never written by drawing; stored by an edit), the straight, angled,
// bubble and callout forms with their foot marks, the connecting line of
// Typ 7, the foot's hit region under the box's, and an entry table that no
// redraw changes.
#include "RedrawFixture.h"
#include "entries/EntryAttributes.h"
#include "mapview/EntryRegions.h"
#include "mapview/RedrawQuestions.h"
#include "mapview/RedrawState.h"
#include "mapview/ReferenceLines.h"
#include "mapview/TextEintrag.h"
#include "mapview/TextRender.h"
#include "platform/dao/Recordset.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/Surface.h"
#include "table/Tbl.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mapview;
using namespace redrawfixture;

namespace {

constexpr gdi::VbColor kWhite = gdi::vbRGB(255, 255, 255);
constexpr gdi::VbColor kBlack = gdi::vbRGB(0, 0, 0);
constexpr gdi::VbColor kRed = gdi::vbRGB(255, 0, 0);
constexpr gdi::VbColor kYellow = gdi::vbRGB(255, 255, 0);
constexpr gdi::VbColor kBlue = gdi::vbRGB(0, 0, 255);

// A text row at (x, y) with a foot at (fx, fy), font code and Typ given.
Row footText(const QString& id, const QString& schrift, int x, int y, int fx, int fy, int typ = 0)
{
    return {id, QStringLiteral("Hallo"), schrift, 10, 0, 14, 0, x, y, fx, fy, typ};
}

// An open map at 100 %, with the colours of a row decoded: black text on
// yellow, red frame colour, no frame shown; reference size 2.
class ReferenceLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::host().reset();
        map_ = &openMap({header()});
        map_->Bzf = 1;
        map_->RfIcpt = 2;
        map_->DrawBreite = 1;
        surface().setBackColor(kWhite);
        surface().setDrawMode(gdi::DrawMode::CopyPen);
        surface().setDrawWidth(1);
        Delete_Regions();
        redrawQuestions().clear();
        entries::nRgbVG = kBlack;
        entries::nRgbHG = kYellow;
        entries::nRgbRA = kRed;
        entries::bRahmen = false;
        entries::nDrawModus = entries::PenCopy;
        nLineCount = 1;
    }

    gdi::Surface& surface() { return map_->surface(); }
    gdi::VbColor at(int x, int y) { return surface().Point(x, y); }
    int count(int x1, int y1, int x2, int y2, gdi::VbColor colour)
    {
        const QImage img = surface().Image();
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += gdi::fromQRgb(img.pixel(x, y)) == colour;
        return n;
    }

    // Draw_Bezugslinie on the map window for a box at (100, 100) of 60 × 20
    // (enlarged by the margin to (100, 100)-(162, 122)).
    void draw(int typ, int& fx, int& fy, int groesse = 0)
    {
        ReferenceRow row;
        row.typ = typ;
        row.groesse = groesse;
        row.id = QStringLiteral("Text1");
        row.bookmark = QStringLiteral("2");
        box = {100, 100, 60, 20};
        Draw_Bezugslinie(QStringLiteral("Map"), fx, fy, box[0], box[1], box[2], box[3], row);
    }

    forms::Map* map_ = nullptr;
    std::array<int, 4> box{};
};

}  // namespace

// --- the corner of a rotated text -------------------------------------------------

TEST(ReferenceCorner, StoredDigitIsReadAfterALeadingMinus)
{
    const std::pair<const char*, int> cases[] = {
        {"Text7", 0}, {"-Text7", 0}, {"2Text7", 2}, {"-3Text7", 3}, {"4Bild1", 4},
        {"5Text7", 0}, {"0Text7", 0}, {"", 0},      {"-", 0},       {"xText", 0},
        // A digit before another digit is no corner: an exchanged ID "12".
        {"12", 0},     {"-12", 0},    {"1", 0},
    };
    for (const auto& [id, corner] : cases)
        EXPECT_EQ(storedCorner(QString::fromUtf8(id)), corner) << id;
}

TEST(ReferenceCorner, NearestCornerKeepsTheLowerNumberOnATie)
{
    const std::array<QPoint, 4> box{QPoint(0, 0), QPoint(100, 0), QPoint(100, 20), QPoint(0, 20)};
    EXPECT_EQ(nearestCorner(box, 50, -30), 1);  // as far from 1 as from 2
    EXPECT_EQ(nearestCorner(box, 51, -30), 2);
    EXPECT_EQ(nearestCorner(box, 150, 60), 3);
    EXPECT_EQ(nearestCorner(box, -5, 60), 4);
    // Without a stored digit the corner follows the foot; with one it stays.
    EXPECT_EQ(referenceCorner(QStringLiteral("Text7"), box, 150, 60), 3);
    EXPECT_EQ(referenceCorner(QStringLiteral("-Text7"), box, 150, 60), 3);
    EXPECT_EQ(referenceCorner(QStringLiteral("xyz"), box, -5, 60), 4);
    EXPECT_EQ(referenceCorner(QStringLiteral("2Text7"), box, 150, 60), 2);
    EXPECT_EQ(referenceCorner(QStringLiteral("-1Text7"), box, 150, 60), 1);
}

TEST(ReferenceCorner, AnEditStoresTheDigitAfterTheMinus)
{
    const std::tuple<const char*, int, const char*> cases[] = {
        {"Text7", 3, "3Text7"},     {"Text7  ", 3, "3Text7"}, {"-Text7", 3, "-3Text7"},
        {"2Text7", 4, "4Text7"},    {"-2Text7", 1, "-1Text7"}, {"2Text7", 0, "Text7"},
        // No digit in front of an ID that does not begin with a letter.
        {"12", 3, "12"},            {"-12", 2, "-12"},
    };
    for (const auto& [id, corner, stored] : cases)
        EXPECT_EQ(idWithCorner(QString::fromUtf8(id), corner), QString::fromUtf8(stored)) << id;
}

TEST(ReferenceCorner, StoringWritesTheRowAndMarksTheTableChanged)
{
    testenv::host().reset();
    openEntryTable({header(), footText(QStringLiteral("-Text7"), QStringLiteral("Arial<30"), 100, 100, 300, 300)});
    dao::Recordset rs = doc::rsMapData;
    rs.MoveLast();
    ::Tbl->Tag = QStringLiteral("Clean");
    Store_ReferenceCorner(rs, 3);
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_EQ(idsInFile(entryDbPath()), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("-3Text7")}));
}

TEST(FootZone, EdgesBelongToTheSideColumnsAndTheMiddleRow)
{
    struct Case {
        int fx, fy, zone;
    };
    const Case cases[] = {
        {50, 50, 1},   {100, 99, 1},  {101, 99, 2},  {161, 50, 2},  {162, 99, 3},  {200, 100, 4},
        {162, 122, 4}, {162, 123, 5}, {130, 123, 6}, {100, 123, 7}, {100, 100, 8}, {50, 122, 8},
        {101, 100, 0}, {161, 122, 0}, {130, 110, 0},
    };
    for (const Case c : cases)
        EXPECT_EQ(footZone(c.fx, c.fy, 100, 100, 162, 122), c.zone) << c.fx << "," << c.fy;
}

// --- Draw_Bezugslinie ----------------------------------------------------------------

TEST_F(ReferenceLines, StraightLineFromTheFacingSideWithFootMark)
{
    int fx = 300, fy = 111;  // right of the box: the line leaves its right side
    draw(0, fx, fy);
    EXPECT_EQ(at(130, 110), kYellow);  // the box, filled in the background colour
    EXPECT_EQ(at(230, 111), kBlack);  // the line
    EXPECT_EQ(at(230, 110), kYellow);  // its halo
    EXPECT_EQ(at(230, 112), kYellow);
    EXPECT_EQ(at(230, 114), kWhite);
    EXPECT_EQ(at(300, 111), kBlack);  // the foot: a dot in the line colour
    EXPECT_EQ(at(302, 113), kYellow);  // in a circle of radius 2 · RfIcpt
    EXPECT_EQ(at(300, 117), kWhite);
    EXPECT_EQ(surface().DrawWidth(), 1);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(ReferenceLines, FramedStraightLineGetsAFrameColouredEdge)
{
    entries::bRahmen = true;
    map_->DrawBreite = 5;  // frame stroke 5 wide under the halo of 3
    int fx = 131, fy = 300;  // below: the line leaves the bottom side at the foot's x
    draw(100, fx, fy);  // marked: the same line
    EXPECT_EQ(at(131, 200), kBlack);
    EXPECT_EQ(at(132, 200), kYellow);
    EXPECT_EQ(at(133, 200), kRed);
    EXPECT_EQ(at(100, 110), kRed);  // the box's frame
    EXPECT_EQ(surface().DrawWidth(), 1);  // the pen as the line found it
}

TEST_F(ReferenceLines, AngledLineRunsToTheCornerWithFootMark)
{
    map_->DrawBreite = 3;
    int fx = 300, fy = 200;  // bottom right; the knee lies at (162, 200)
    draw(3, fx, fy);
    EXPECT_EQ(at(230, 200), kBlack);  // first leg, horizontal
    EXPECT_EQ(at(230, 201), kYellow);
    EXPECT_EQ(at(230, 202), kRed);  // the frame colour under every leg
    EXPECT_EQ(at(162, 160), kBlack);  // second leg, up to the corner (162, 122)
    EXPECT_EQ(at(164, 160), kRed);
    EXPECT_EQ(at(300, 200), kBlack);  // the foot mark
    EXPECT_EQ(at(301, 203), kYellow);
    EXPECT_EQ(at(130, 110), kYellow);  // the box
    EXPECT_FALSE(entries::bRahmen);
}

TEST_F(ReferenceLines, AngledLineWithItsFootLeftOfTheWindowLosesTheMark)
{
    int fx = -50, fy = 111;  // left: the knee is (100, 111), inside the window
    draw(103, fx, fy);
    EXPECT_EQ(fx, 0);  // written back
    EXPECT_EQ(at(50, 111), kBlack);
    EXPECT_EQ(at(1, 111), kBlack);
    EXPECT_EQ(count(0, 105, 5, 117, kYellow), 2 * 6);  // halo only, no circle at the edge
}

TEST_F(ReferenceLines, CalloutPointsAtTheFootWithoutAFootMark)
{
    int fx = 131, fy = 40;  // above the middle of the box: zone 2
    draw(2, fx, fy);
    EXPECT_EQ(box[2], 62);  // the enlarged size is written back
    EXPECT_EQ(box[3], 22);
    // k = 2·2 + 1 = 5, dW = whole(0.62 · 5) = 3: the wedge's base is 128..134.
    EXPECT_EQ(nPunkte, 7);
    EXPECT_EQ(arrPunkte[2], QPoint(134, 100));
    EXPECT_EQ(arrPunkte[7], QPoint(128, 100));
    EXPECT_EQ(at(131, 80), kYellow);  // inside the wedge
    EXPECT_EQ(at(131, 110), kYellow);  // inside the box
    EXPECT_EQ(at(120, 80), kWhite);
    EXPECT_EQ(count(121, 30, 141, 50, kBlack), 0);  // no foot mark
    EXPECT_EQ(surface().DrawWidth(), 1);  // the wedge's pen stays with it
    EXPECT_TRUE(map_->imgRfLine->isHidden());
}

TEST_F(ReferenceLines, PictureDrawsItsKindFromGroesseOnAWhiteBox)
{
    int fx = 300, fy = 200;
    draw(5, fx, fy, 3);  // angled, white box
    EXPECT_EQ(at(130, 110), kWhite);
    EXPECT_EQ(at(230, 200), kBlack);
    surface().setBackColor(kWhite);
    fx = 300, fy = 111;
    draw(5, fx, fy, 0);  // straight: the box is filled in the background colour again
    EXPECT_EQ(at(130, 110), kYellow);
    EXPECT_EQ(at(230, 111), kBlack);
    surface().setBackColor(kWhite);
    draw(5, fx, fy, 7);  // no such kind: nothing drawn
    EXPECT_EQ(count(95, 95, 310, 130, kWhite), 216 * 36);
}

TEST_F(ReferenceLines, FootInsideTheBoxDrawsOnlyTheBox)
{
    for (int typ : {0, 2, 3, 7}) {
        surface().setBackColor(kWhite);
        int fx = 130, fy = 100;  // on the top edge, between the corners: inside
        draw(typ, fx, fy);
        EXPECT_EQ(at(130, 110), kYellow) << typ;
        EXPECT_EQ(count(0, 0, 99, 99, kWhite), 100 * 100) << typ;
        EXPECT_EQ(box[2], 60) << typ;
    }
}

TEST_F(ReferenceLines, UnknownTargetReportsEachFailingStep)
{
    ReferenceRow row;
    row.typ = 0;
    int fx = 300, fy = 111, l = 100, t = 100, w = 60, h = 20;
    testenv::host().answerMessage(ui::vbOK);
    testenv::host().answerMessage(ui::vbCancel);
    Draw_Bezugslinie(QStringLiteral("map"), fx, fy, l, t, w, h, row);
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral(" 91\r") + vb::errorText(91));
    EXPECT_EQ(testenv::host().shown()[0].title, QStringLiteral("Fehler:    "));
    EXPECT_EQ(testenv::host().shown()[0].style, ui::vbOKCancel + ui::vbInformation);
    EXPECT_EQ(shown[1], shown[0]);
}

// --- the redraw's step ---------------------------------------------------------------

TEST_F(ReferenceLines, TypSevenDrawsAStraightLineWithoutBoxOrMark)
{
    surface().setForeColor(kBlue);
    surface().setDrawWidth(1);
    nBoxX = 100;
    nBoxY = 100;
    ReferenceRow row;
    row.typ = 7;
    row.id = QStringLiteral("Text1");
    Draw_ReferenceLineStep(surface(), 7, 300, 150, row, MapZoom{});
    EXPECT_EQ(at(200, 125), kBlue);
    EXPECT_EQ(at(200, 127), kWhite);
    EXPECT_EQ(count(90, 90, 110, 110, kYellow), 0);  // no box
    EXPECT_EQ(count(290, 140, 310, 160, kYellow), 0);  // no foot mark
    EXPECT_EQ(nFootX, 300);
    EXPECT_EQ(nFootY, 150);
    EXPECT_EQ(regionCount(), 0);  // the band along the line is the region step's
}

TEST_F(ReferenceLines, FootIsHitAsKind500AndTheBoxAsTheEntry)
{
    map_->Bzf = 2;  // the foot of map pixel (600, 300) lies at (300, 150)
    map_->RfIcpt = 4;  // r = 2·4 / 2 = 4
    sngPointRadius = 5.0f / map_->Bzf;
    nBoxX = 100;
    nBoxY = 100;
    nBoxBreite = 60;
    nBoxHoehe = 20;
    ReferenceRow row;
    row.typ = 0;
    row.id = QStringLiteral("Text1");
    row.bookmark = QStringLiteral("9");
    MapZoom zoom;
    zoom.bzf = 2;
    Draw_ReferenceLineStep(surface(), 0, 600, 300, row, zoom);
    Make_EntryRegion(row.id, row.bookmark);  // the region step follows
    EXPECT_EQ(at(300, 150), kBlack);
    // What the line painted, the foot above it, the box on top.
    ASSERT_EQ(regionCount(), 3);
    EXPECT_EQ(arrRegion.at(arrRegion.hit(300, 150)).Kind, RegionKindFoot);
    EXPECT_EQ(arrRegion.at(arrRegion.hit(300, 150)).Bookmark, QStringLiteral("9"));
    EXPECT_EQ(arrRegion.at(arrRegion.hit(130, 110)).Kind, RegionKindEntry);

    // A foot inside the box: the box still wins.
    Delete_Regions();
    Draw_ReferenceLineStep(surface(), 0, 2 * 130, 2 * 110, row, zoom);
    Make_EntryRegion(row.id, row.bookmark);
    EXPECT_EQ(arrRegion.at(arrRegion.hit(130, 110)).Kind, RegionKindEntry);

    // An inactive entry gets neither.
    Delete_Regions();
    row.id = QStringLiteral("-Text1");
    Draw_ReferenceLineStep(surface(), 0, 600, 300, row, zoom);
    EXPECT_EQ(regionCount(), 0);
}

TEST_F(ReferenceLines, UnrotatedTextWithFootGetsItsBoxFromTheLine)
{
    TextRow r;
    r.id = QStringLiteral("Text1");
    r.bookmark = QStringLiteral("3");
    r.font.face = QStringLiteral("Arial");
    r.text = QStringLiteral("Hallo");
    r.groesse = 12;
    r.typ = 3;
    r.rowTyp = 3;
    r.xline = 300;
    r.yline = 200;
    r.boxX = 100;
    r.boxY = 100;
    r.rgbVG = kBlack;
    r.rgbHG = kYellow;
    r.rgbRA = kRed;
    ASSERT_EQ(Draw_TextRow(surface(), r, MapZoom{}), TextStep::RegionStep);
    const int right = 100 + nBoxBreite + 2, bottom = 100 + nBoxHoehe + 2;
    EXPECT_EQ(at(102, 102), kYellow);  // the box
    EXPECT_EQ(at(250, 200), kBlack);  // the angled line's first leg
    EXPECT_EQ(at(right, 160), kBlack);  // its second leg
    EXPECT_EQ(at(300, 200), kBlack);  // the foot
    EXPECT_GT(count(101, 101, right - 2, bottom - 2, kBlack), 10);  // the text on top
    EXPECT_EQ(nFootX, 300);
    // What it painted, then the foot: both legs hit the entry.
    EXPECT_EQ(regionCount(), 2);
    EXPECT_EQ(arrRegion.at(1).Kind, RegionKindEntry);
    EXPECT_EQ(arrRegion.at(2).Kind, RegionKindFoot);
    EXPECT_EQ(arrRegion.at(arrRegion.hit(250, 200)).Bookmark, QStringLiteral("3"));
    EXPECT_EQ(arrRegion.at(arrRegion.hit(right, 160)).Bookmark, QStringLiteral("3"));
}

// --- rotated texts -------------------------------------------------------------------

class RotatedReferenceLines : public ReferenceLines {
protected:
    // Draw_TextEintrag at (100, 100), angle 0, size 12, with the foot given.
    void drawRotated(int typ, const QString& id, int fx, int fy)
    {
        surface().setFontName(QStringLiteral("Arial"));
        surface().setFontSize(12);
        surface().setForeColor(kBlack);
        surface().setCurrentX(100);
        surface().setCurrentY(100);
        nBoxHoehe = static_cast<int>(surface().TextHeight(QStringLiteral("Hallo")));
        row.typ = typ;
        row.id = id;
        row.bookmark = QStringLiteral("5");
        row.rgbVG = kBlack;
        row.rgbHG = kYellow;
        row.rgbRA = kRed;
        row.drawBreite = 1;
        int angle = 0;
        Draw_TextEintrag(surface(), QStringLiteral("Hallo"), angle, fx, fy, row);
    }
    TextEintragRow row;
};

TEST_F(RotatedReferenceLines, StraightLineFromTheNearestCornerWithFootMark)
{
    drawRotated(0, QStringLiteral("Text7"), 400, 300);
    // Corner 3, the bottom right of the box, is nearest the foot.
    const QPoint c3 = arrPunkte[3];
    const QPoint mid((c3.x() + 400) / 2, (c3.y() + 300) / 2);
    EXPECT_GT(count(mid.x() - 1, mid.y() - 1, mid.x() + 1, mid.y() + 1, kBlack), 0);
    EXPECT_EQ(at(400, 300), kBlack);  // the foot's dot
    EXPECT_EQ(at(404, 300), kYellow);  // its circle
    EXPECT_EQ(at(420, 300), kWhite);
    ASSERT_EQ(regionCount(), 3);  // the painted line, the foot, then the box
    EXPECT_EQ(arrRegion.at(arrRegion.hit(400, 300)).Kind, RegionKindFoot);
    EXPECT_EQ(arrRegion.at(arrRegion.hit(mid.x(), mid.y())).Kind, RegionKindEntry);  // the line
    EXPECT_EQ(arrRegion.at(arrRegion.hit(110, 105)).Kind, RegionKindEntry);
}

TEST_F(RotatedReferenceLines, StoredCornerIsKeptAndInactiveEntriesGetNoRegion)
{
    drawRotated(0, QStringLiteral("-1Text7"), 400, 300);
    // From corner 1 (95, 100), the top left, although corner 3 is nearer.
    EXPECT_GT(count(246, 199, 248, 201, kBlack), 0);
    EXPECT_EQ(regionCount(), 0);
    EXPECT_TRUE(redrawQuestions().empty());  // no error for any ID form
}

TEST_F(RotatedReferenceLines, AngledLineRunsUpThenAcross)
{
    drawRotated(3, QStringLiteral("Text7"), 400, 300);
    const QPoint c3 = arrPunkte[3];
    // A marked entry draws the same line (its mark outline comes after it).
    for (int typ : {3, 103}) {
        surface().setBackColor(kWhite);
        drawRotated(typ, QStringLiteral("Text7"), 400, 300);
        EXPECT_EQ(at(400, (c3.y() + 300) / 2), kBlack) << typ;  // vertical leg from the foot
        EXPECT_EQ(at((c3.x() + 400) / 2, c3.y()), kBlack) << typ;  // horizontal leg to the corner
        EXPECT_EQ(at(400, 300), kBlack) << typ;
        EXPECT_EQ(at(403, 302), kYellow) << typ;
    }
}

TEST_F(RotatedReferenceLines, BubbleGrowsATongueWithoutAFootMark)
{
    drawRotated(2, QStringLiteral("Text7"), 60, 40);  // nearest corner 1
    EXPECT_EQ(nPunkte, 6);
    EXPECT_EQ(arrPunkte[1], QPoint(60, 40));
    const int h = static_cast<int>(std::nearbyint(95.0f + static_cast<float>(nBoxHoehe) / 2.0f)) - 95;
    EXPECT_EQ(arrPunkte[2], QPoint(95 + h, 100));
    EXPECT_EQ(arrPunkte[6], QPoint(95, 100 + h));
    EXPECT_EQ(at(80, 73), kYellow);  // inside the tongue
    EXPECT_EQ(count(50, 30, 70, 50, kBlack), 0);  // no foot mark
    ASSERT_EQ(regionCount(), 3);  // the painted bubble, the foot, the box
    EXPECT_EQ(arrRegion.at(arrRegion.hit(55, 40)).Kind, RegionKindFoot);
    EXPECT_EQ(arrRegion.at(arrRegion.hit(80, 73)).Kind, RegionKindEntry);  // the tongue is the box's
}

TEST_F(RotatedReferenceLines, NoFootNoLine)
{
    drawRotated(0, QStringLiteral("Text7"), 0, 0);
    EXPECT_EQ(regionCount(), 1);
    EXPECT_EQ(count(200, 150, 500, 400, kBlack), 0);
}

// --- the entry table ----------------------------------------------------------------

TEST(ReferenceLineRedraw, RedrawNeverWritesTheCorner)
{
    testenv::host().reset();
    const QVector<Row> rows = {
        header(),
        footText(QStringLiteral("Text7"), QStringLiteral("Arial<30"), 100, 100, 400, 300),
        footText(QStringLiteral("-Text7"), QStringLiteral("Arial<30"), 100, 200, 400, 400),
        footText(QStringLiteral("2Text7"), QStringLiteral("Arial<30"), 100, 300, 400, 500),
        footText(QStringLiteral("Text8"), QStringLiteral("Arial"), 300, 100, 500, 50, 3),
        footText(QStringLiteral("Text9"), QStringLiteral("Arial"), 300, 200, 500, 250, 7),
    };
    QStringList before;
    {
        const QString dir = testenv::tempDir();
        makeEntryDb(dir + QStringLiteral("/probe.MDB"), rows);
        before = rowsInFile(dir + QStringLiteral("/probe.MDB"));
    }
    forms::Map& map = openMap(rows);
    mapview::Redraw_Map();
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    // The angled line of Text8 ends at its foot, which is hit as the foot;
    // its box is hit as the entry.
    EXPECT_EQ(map.surface().Point(500, 50), kBlack);
    const int foot = arrRegion.hit(500, 50);
    ASSERT_GT(foot, 0);
    EXPECT_EQ(arrRegion.at(foot).Kind, RegionKindFoot);
    EXPECT_EQ(arrRegion.at(foot).Bookmark, QStringLiteral("5"));
    const int box = arrRegion.hit(305, 105);
    ASSERT_GT(box, 0);
    EXPECT_EQ(arrRegion.at(box).Kind, RegionKindEntry);
    EXPECT_EQ(arrRegion.at(box).Bookmark, QStringLiteral("5"));
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Clean"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// --- the pen after a line ------------------------------------------------------------

namespace {

struct PenOfSurface {
    gdi::VbColor fore, fill;
    int fillStyle, width, style, mode;
    bool operator==(const PenOfSurface&) const = default;
};

PenOfSurface penOf(const gdi::Surface& s)
{
    return {s.ForeColor(), s.FillColor(), s.FillStyle(), s.DrawWidth(), s.DrawStyle(), s.DrawMode()};
}

void setPen(gdi::Surface& s)
{
    s.setForeColor(kBlue);
    s.setFillColor(kWhite);
    s.setFillStyle(gdi::FillStyle::Transparent);
    s.setDrawWidth(1);
    s.setDrawStyle(gdi::DrawStyle::Solid);
    s.setDrawMode(gdi::DrawMode::CopyPen);
}

// A framed box drawn with the pen the surface holds, at (300, 300): its
// pixels after a line must equal its pixels on a fresh surface.
QImage framedBoxWithPen(gdi::Surface& s)
{
    s.setBackColor(kWhite);
    s.Line(300, 300, 360, 340, std::nullopt, gdi::LineBox::B);
    return s.Image().copy(290, 290, 80, 60);
}

}  // namespace

// Every form of line, on every surface, with and without a frame: the pen,
// brush and mode of its surface and of the map window are as they were, the
// map's line width is untouched, and the next entry's frame looks as alone.
TEST_F(ReferenceLines, EveryLineLeavesThePenOfEverySurfaceAsItFoundIt)
{
    gdi::Surface printer(QSize(800, 600)), picture(QSize(800, 600));
    gdi::registerDrawTarget(gdi::target::Printer, &printer);
    gdi::registerDrawTarget(gdi::target::Picture, &picture);
    map_->DrawBreite = 2;
    setPen(surface());
    const QImage alone = framedBoxWithPen(surface());

    struct Case {
        const char* name;
        int typ, groesse;
    };
    const Case kinds[] = {
        {"straight", 0, 0}, {"straight 1", 1, 0}, {"callout", 2, 0},        {"angled", 3, 0},
        {"connector", 7, 0}, {"picture straight", 5, 1}, {"picture callout", 5, 2}, {"picture angled", 5, 3},
        {"marked callout", 102, 0}, {"marked angled", 203, 0},
    };
    const QString targets[] = {gdi::target::Map, gdi::target::Printer, gdi::target::Picture};
    for (const QString& target : targets) {
        gdi::Surface& t = *gdi::drawTarget(target);
        for (const bool framed : {false, true}) {
            for (const Case& c : kinds) {
                const QString what = target + QLatin1Char(' ') + QLatin1String(c.name) + (framed ? " framed" : "");
                setPen(surface());
                setPen(t);
                entries::bRahmen = framed;
                entries::nDrawModus = entries::PenCopy;
                const PenOfSurface mapBefore = penOf(surface()), targetBefore = penOf(t);
                int fx = 131, fy = 40;
                ReferenceRow row;
                row.typ = c.typ;
                row.groesse = c.groesse;
                row.id = QStringLiteral("Text1");
                row.bookmark = QStringLiteral("2");
                box = {100, 100, 60, 20};
                Draw_Bezugslinie(target, fx, fy, box[0], box[1], box[2], box[3], row);
                EXPECT_TRUE(penOf(surface()) == mapBefore) << qPrintable(what) << " width "
                                                           << surface().DrawWidth();
                EXPECT_TRUE(penOf(t) == targetBefore) << qPrintable(what) << " width " << t.DrawWidth();
                EXPECT_EQ(map_->DrawBreite, 2) << qPrintable(what);
                if (target == gdi::target::Map) {
                    EXPECT_TRUE(framedBoxWithPen(surface()) == alone) << qPrintable(what);
                }
            }
        }
    }
    // The rotated text's forms.
    for (const int typ : {0, 2, 3}) {
        setPen(surface());
        const PenOfSurface before = penOf(surface());
        TextEintragRow r;
        r.typ = typ;
        r.id = QStringLiteral("Text7");
        r.bookmark = QStringLiteral("5");
        r.rgbVG = kBlack;
        r.rgbHG = kYellow;
        r.rgbRA = kRed;
        r.drawBreite = 4;
        arrPunkte = {};
        arrPunkte[1] = QPoint(100, 100);
        arrPunkte[2] = QPoint(160, 100);
        arrPunkte[3] = QPoint(160, 120);
        arrPunkte[4] = QPoint(100, 120);
        nBoxHoehe = 20;
        Draw_RotatedReferenceLine(surface(), r, 0, 400, 300);
        EXPECT_TRUE(penOf(surface()) == before) << "rotated " << typ << " width " << surface().DrawWidth();
    }
    gdi::unregisterDrawTarget(&printer);
    gdi::unregisterDrawTarget(&picture);
}
