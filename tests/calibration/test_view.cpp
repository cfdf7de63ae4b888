// The calibration tool's zoom, view layout, scrolling and redraw.
#include "ToolFixture.h"

#include "calibration/CalibrationModel.h"
#include "common/ViewMapping.h"

#include <QAbstractSlider>
#include <QCoreApplication>
#include <QMdiArea>

#include <cmath>

using namespace tooltest;

namespace {

TEST_F(Tool, SeventyFivePercent)
{
    tiklon::forms::Map& map = openPattern(400, 300);
    tiklon::forms::frmMDI& main = *tiklon::frmMDI;
    main.mnuZoom75_Click();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("TIKLON:  75%"));
    EXPECT_EQ(map.kn, 3);
    EXPECT_EQ(map.MapClip[3].Tag, QStringLiteral("133"));
    EXPECT_EQ(map.MapClip[3].Width(), 300);
    for (ui::MenuItem* item : main.mnuZoom->items())
        EXPECT_EQ(item->Checked(), item == main.mnuZoom75) << item->Name().toStdString();
    // The same factor again changes nothing but the ticks.
    tiklon::Set_Zoom(100.0f / 75.0f);
    for (ui::MenuItem* item : main.mnuZoom->items())
        EXPECT_FALSE(item->Checked());
}

TEST_F(Tool, TenPercentIsMadeFromTheQuarter)
{
    tiklon::forms::Map& map = openPattern(4000, 40);
    ui::PanelStatusBar& bar = *tiklon::frmMDI->InfoBar;
    bar.setPanelText(1, QStringLiteral("vorher"));
    bar.Tag = QStringLiteral("Pos");
    tiklon::frmMDI->mnuZoom10_Click();
    EXPECT_EQ(map.kn, 3);
    EXPECT_EQ(map.MapClip[1].Width(), 2000);
    EXPECT_EQ(map.MapClip[2].Width(), 1000);
    EXPECT_EQ(map.MapClip[3].Width(), 400);
    EXPECT_EQ(map.MapClip[3].Tag, QStringLiteral("1000"));
    EXPECT_EQ(tiklon::frmMDI->windowTitle(), QStringLiteral("TIKLON:  10%"));
    // The zoom hint went with the zoom: the status bar shows what it showed.
    EXPECT_EQ(bar.Tag, QStringLiteral("Pos"));
    EXPECT_EQ(bar.panelText(1), QStringLiteral("vorher"));
    EXPECT_NE(bar.panelText(2), QStringLiteral("Bitte warten."));
}

TEST_F(Tool, FiftyAndTwentyFivePercentShowTheHalfAndQuarter)
{
    tiklon::forms::Map& map = openPattern(800, 600);
    tiklon::frmMDI->mnuZoom50_Click();
    EXPECT_EQ(map.kn, 1);
    EXPECT_EQ(map.MapClip[1].Width(), 400);
    tiklon::frmMDI->mnuZoom25_Click();
    EXPECT_EQ(map.kn, 2);
    EXPECT_EQ(map.MapClip[2].Width(), 200);
    tiklon::frmMDI->mnuZoom100_Click();
    EXPECT_EQ(map.kn, 0);
    EXPECT_TRUE(tiklon::frmMDI->mnuZoom100->Checked());
}

// At 200 %, scrolled, a map pixel shows as a 2 × 2 block, and the window
// position of that map pixel lies on the block.
TEST_F(Tool, TwoHundredPercentMagnifiesThePicture)
{
    tiklon::forms::Map& map = openPattern(1500, 1200);
    tiklon::frmMDI->mnuZoom200_Click();
    ASSERT_EQ(map.Bzf, 0.5f);
    ASSERT_TRUE(map.HScroller->isVisible());
    ASSERT_TRUE(map.VScroller->isVisible());
    map.HScroller->setValue(40);
    map.VScroller->setValue(30);
    ASSERT_GT(map.SX, 0);
    ASSERT_GT(map.SY, 0);
    const QImage picture = patternPicture(1500, 1200).convertToFormat(QImage::Format_RGB32);
    for (const QPoint mapPixel : {QPoint(map.SX + 10, map.SY + 7), QPoint(map.SX + 101, map.SY + 55)}) {
        tiklon::Get_WinKoord(mapPixel.x(), mapPixel.y());
        EXPECT_EQ(tiklon::nMapX, 2 * (mapPixel.x() - map.SX));
        EXPECT_EQ(tiklon::nMapY, 2 * (mapPixel.y() - map.SY));
        EXPECT_EQ(map.ShapeX, tiklon::nMapX);
        const QRgb colour = picture.pixel(mapPixel);
        for (int dx = 0; dx < 2; ++dx) {
            for (int dy = 0; dy < 2; ++dy)
                EXPECT_EQ(shown(tiklon::nMapX + dx, tiklon::nMapY + dy), colour) << dx << "," << dy;
        }
        // The window pixels around the block show the neighbours.
        EXPECT_EQ(shown(tiklon::nMapX + 2, tiklon::nMapY), picture.pixel(mapPixel + QPoint(1, 0)));
        EXPECT_EQ(shown(tiklon::nMapX, tiklon::nMapY - 1), picture.pixel(mapPixel - QPoint(0, 1)));
    }
}

TEST_F(Tool, WindowPositionOfAMapPixel)
{
    // The redraw's mapping: window = (map − SX) / Bzf, SX from the clip origin.
    tiklon::forms::Map& map = openPattern(3000, 2000);
    struct Case {
        float zoom;
        int kn;
        int clipX;
        int sx;
        int window;
    };
    const Case cases[] = {{0.5f, 0, 100, 100, 800}, {4.0f, 2, 100, 400, 25}, {2.0f, 1, 100, 200, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        map.Bzf = c.zoom;
        map.kn = c.kn;
        map.MapClip[c.kn].ClipX = c.clipX;
        map.MapClip[c.kn].ClipY = 0;
        tiklon::Get_WinKoord(500, 0);
        EXPECT_EQ(tiklon::nMapX, c.window);
        tiklon::Redraw_Map();
        EXPECT_EQ(map.SX, c.sx);
        EXPECT_EQ(map.MapPerLevel, c.zoom > 1 ? c.zoom : 1.0f);
    }
}

// The layout's cases, each on a fresh map.
TEST_F(Tool, ViewLayoutCases)
{
    struct Case {
        int width, height;
        bool across, down;  // the scroll bars shown
    };
    const Case cases[] = {
        {200, 150, false, false},
        {3000, 100, true, false},
        {100, 3000, false, true},
        {3000, 3000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 10000 + c.height);
        tiklon::forms::Map& map = openPattern(c.width, c.height);
        EXPECT_EQ(map.HScroller->isVisible(), c.across);
        EXPECT_EQ(map.VScroller->isVisible(), c.down);
        EXPECT_EQ(map.ScrBrX, c.across ? 20 : 0);
        EXPECT_EQ(map.ScrBrY, c.down ? 20 : 0);
        const gdi::PictureClip& clip = map.MapClip[0];
        EXPECT_EQ(map.Bzm, 1.0f);
        if (!c.across) {
            EXPECT_EQ(clip.ClipX, 0);
            EXPECT_EQ(clip.ClipWidth, c.width);
            EXPECT_EQ(map.ViewBr, map.width() - map.ScrBrY);
        } else {
            EXPECT_EQ(clip.ClipWidth, map.width() - map.ScrBrY);
            EXPECT_EQ(map.ViewBr, map.width() - map.ScrBrY);
            EXPECT_EQ(map.HScroller->geometry(), QRect(0, map.height() - 20, map.width() - map.ScrBrY, 20));
        }
        if (!c.down) {
            EXPECT_EQ(clip.ClipY, 0);
            EXPECT_EQ(clip.ClipHeight, c.height);
            EXPECT_EQ(map.ViewHo, c.height);
        } else {
            EXPECT_EQ(clip.ClipHeight, map.height() - map.ScrBrX);
            EXPECT_EQ(map.ViewHo, map.height() - map.ScrBrX);
        }
        if (!c.across && !c.down) {
            // The window shrinks to the picture.
            EXPECT_EQ(map.width(), c.width);
            EXPECT_EQ(map.height(), c.height);
        }
        EXPECT_TRUE(map.NeuSize);
        tiklon::frmMDI->mnuVelkorFini_Click();
    }
}

TEST_F(Tool, ViewLayoutZoomAndRedrawRules)
{
    tiklon::forms::Map& map = openPattern(3000, 2000);
    // Bzf 0 counts as 100 %.
    map.Bzf = 0;
    tiklon::Update_MapView();
    EXPECT_EQ(map.Bzf, 1.0f);
    // Above 100 %: the display scale is the factor and level 0 is shown.
    map.Bzf = 0.5f;
    map.kn = 2;
    tiklon::Update_MapView();
    EXPECT_EQ(map.Bzm, 0.5f);
    EXPECT_EQ(map.kn, 0);
    EXPECT_EQ(map.MapClip[0].ClipWidth, std::lrint((map.width() - 20) * 0.5));
    // Only the tag "Map" lets the layout redraw.
    for (const char* tag : {"", "MDI", "Map"}) {
        map.Tag = QString::fromLatin1(tag);
        tiklon::strMsg = QStringLiteral("vorher");
        tiklon::Update_MapView();
        EXPECT_EQ(tiklon::strMsg.isEmpty(), map.Tag == QLatin1String("Map")) << tag;
    }
    // A hidden window is left alone.
    map.hide();
    map.NeuSize = false;
    tiklon::Update_MapView();
    EXPECT_FALSE(map.NeuSize);
}

TEST_F(Tool, ScrollingReachesTheFarEdgeAndSpeedsUp)
{
    tiklon::forms::Map& map = openPattern(3000, 2400);
    ASSERT_TRUE(map.HScroller->isVisible());
    const gdi::PictureClip& clip = map.MapClip[0];

    // The tag "-1" moves nothing.
    map.HScroller->Tag = QStringLiteral("-1");
    map.HScroller->setValue(60);
    EXPECT_EQ(clip.ClipX, 0);
    EXPECT_EQ(map.SX, 0);
    map.HScroller->Tag.clear();
    map.HScroller->setValue(0);

    // Three arrow clicks, each a small move: the step doubles.
    map.HScroller->setSingleStep(2);
    for (const int expected : {4, 8, 16}) {
        map.HScroller->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(map.HScroller->singleStep(), expected);
    }
    EXPECT_EQ(map.SX, clip.ClipX);

    map.HScroller->setValue(100);
    EXPECT_EQ(clip.ClipX, 3000 - clip.ClipWidth);
    EXPECT_EQ(map.SX, clip.ClipX);
    map.VScroller->setValue(100);
    EXPECT_EQ(clip.ClipY, 2400 - clip.ClipHeight);
    EXPECT_EQ(map.SY, clip.ClipY);
    // The far edge shows the picture's last pixels.
    const QImage picture = patternPicture(3000, 2400).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown(map.ViewBr - 1, map.ViewHo - 1), picture.pixel(2999, 2399));

    // ScrollMap to the corner sets both bars to 0.
    map.ScrollMap(0, 0);
    EXPECT_EQ(map.HScroller->value(), 0);
    EXPECT_EQ(map.VScroller->value(), 0);
    EXPECT_EQ(clip.ClipX, 0);
}

TEST_F(Tool, ScrollingAtQuarterZoomKeepsTheMapping)
{
    tiklon::forms::Map& map = openPattern(6000, 800);
    tiklon::frmMDI->mnuZoom25_Click();
    ASSERT_EQ(map.kn, 2);
    ASSERT_TRUE(map.HScroller->isVisible());
    map.HScroller->setValue(100);
    EXPECT_EQ(map.MapClip[2].ClipX, 1500 - map.MapClip[2].ClipWidth);
    EXPECT_EQ(map.SX, 4 * map.MapClip[2].ClipX);
    // The window position of a map pixel at 25 %.
    tiklon::Get_WinKoord(map.SX + 400, 0);
    EXPECT_EQ(tiklon::nMapX, 100);
}

// A reference point with its label: only while the calibration dialog is
// open does the label leave a hit region.
TEST_F(Tool, LabelHitRegionOnlyWithTheDialogOpen)
{
    tiklon::forms::Map& map = openPattern(400, 300);
    tiklon::Dim_Geo_Linien();
    tiklon::GeoRfptRecord& point = tiklon::arrGeoRfPkt[1];
    point.xPix = 50;
    point.yPix = 60;
    point.xTxt = 70;
    point.yTxt = 40;
    point.InfoText = QStringLiteral("P1\r\nLänge : 10,500000\r\nBreite: 48,250000");
    map.Grid = 18;
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        tiklon::frmMDI->Gridfrm = open;
        tiklon::Redraw_Map();
        EXPECT_EQ(map.RcNr, 1);
        ASSERT_GE(tiklon::arrRegion.size(), 11u);
        EXPECT_EQ(tiklon::arrRegion[1].has_value(), open);
        ASSERT_TRUE(tiklon::rgnEintraege.has_value());
        EXPECT_EQ(gdi::PtInRegion(*tiklon::rgnEintraege, 72, 42), open);
        // Three lines high, one text height of "A" apart.
        EXPECT_GT(tiklon::nBoxHoehe, 30);
    }
    // The mark: a circle about the point, drawn in black.
    bool black = false;
    for (int x = 53; x <= 57; ++x)
        black = black || (shown(x, 60) & 0xffffff) == 0;
    EXPECT_TRUE(black);
    tiklon::frmMDI->Gridfrm = false;
}

TEST_F(Tool, UnrotatedMetricGridIsDrawn)
{
    tiklon::forms::Map& map = openPattern(400, 300);
    map.Grid = 20;
    tiklon::nGridX0 = 500000;
    tiklon::nGridY0 = 5400000;
    tiklon::nGridXmap = 100;
    tiklon::nGridYmap = 80;
    tiklon::nGwidth = 1000;
    tiklon::dGridXline = 100;
    tiklon::dGridYline = 100;
    tiklon::dInclin = 0;  // unrotated, equal scales
    tiklon::nGridRA = 15;
    tiklon::Redraw_Map();
    EXPECT_DOUBLE_EQ(tiklon::dGridDist, 10.0);
    EXPECT_EQ(map.DrawBreite, 10);
    EXPECT_EQ(tiklon::nGridX1, 100);
    EXPECT_EQ(tiklon::nGridY1, 80);

    // Without a loaded grid nothing is drawn.
    tiklon::nGwidth = 0;
    tiklon::dGridDist = 0;
    tiklon::Redraw_Map();
    EXPECT_EQ(tiklon::dGridDist, 0.0);
}

TEST_F(Tool, RedrawWithoutMapDoesNothing)
{
    tiklon::strMsg = QStringLiteral("bleibt");
    tiklon::Redraw_Map();
    EXPECT_EQ(tiklon::strMsg, QStringLiteral("bleibt"));
    EXPECT_FALSE(tiklon::Map.loaded());
}

}  // namespace

// Every toolbar place changes the area for the child windows; the map
// window with its scroll bars must stay inside it each time.
TEST_F(Tool, MapWindowStaysInsideTheAreaForEveryToolbarPlace)
{
    tiklon::forms::Map& map = openPattern(3000, 2000);
    tiklon::forms::frmMDI& main = *tiklon::frmMDI;
    main.showNormal();
    main.resize(1024, 768);
    QCoreApplication::processEvents();
    using Place = void (tiklon::forms::frmMDI::*)();
    const Place places[] = {&tiklon::forms::frmMDI::mnuToolbar_left_Click,
                            &tiklon::forms::frmMDI::mnuToolbar_top_Click,
                            &tiklon::forms::frmMDI::mnuToolbar_right_Click,
                            &tiklon::forms::frmMDI::mnuToolbar_bottom_Click,
                            &tiklon::forms::frmMDI::mnuToolbar_left_Click};
    int align = 0;
    for (Place place : places) {
        (main.*place)();
        // The main window lays out its toolbar and area on the event queue.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        SCOPED_TRACE(++align);
        const QRect area = main.mdiArea->viewport()->rect();
        const QWidget* frame = map.parentWidget();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(area.contains(frame->geometry())) << frame->geometry().width() << " in " << area.width();
        // The scroll bars' far ends are inside the area too.
        const QPoint barEnd = map.HScroller->mapTo(main.mdiArea->viewport(), map.HScroller->rect().bottomRight());
        const QPoint downEnd = map.VScroller->mapTo(main.mdiArea->viewport(), map.VScroller->rect().bottomRight());
        EXPECT_TRUE(map.HScroller->isVisible());
        EXPECT_TRUE(map.VScroller->isVisible());
        EXPECT_TRUE(area.contains(barEnd));
        EXPECT_TRUE(area.contains(downEnd));
    }
    EXPECT_EQ(main.toolbarAlign(), 3);
}
