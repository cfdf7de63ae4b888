// The zoom-factor window: a typed factor applied when it closes, the spin
// steps applied at once, and the menu command that opens it.
#include "MapFixture.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ViewRebuild.h"
#include "mapview/frmBildZoom.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <cmath>

using namespace mapfixture;

namespace {

forms::Map& shownMap()
{
    forms::Map& map = openMap(blockMap(1200, 900, 40), QSize(900, 700));
    map.Bzf = 1;
    map.kn = 0;
    map.Tag = QStringLiteral("Map");
    mapview::Update_MapView();
    return map;
}

void closeZoomWindow()
{
    ::frmBildZoom->Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(BildZoom, OpensWithTheCurrentFactor)
{
    forms::Map& map = shownMap();
    forms::frmBildZoom& window = *::frmBildZoom;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Bildschirm  Zoomfaktor  "));
    EXPECT_EQ(window.Fak->text(), QStringLiteral("1,00"));
    EXPECT_FALSE(window.FakChange);
    EXPECT_TRUE(frmMDI->BildZoomShow());
    EXPECT_TRUE(frmMDI->AForm);
    for (auto* spin : window.Zspin)
        EXPECT_EQ(spin->Value(), 0);
    closeZoomWindow();
    EXPECT_FLOAT_EQ(map.Bzf, 1);
    EXPECT_FALSE(frmMDI->BildZoomShow());
    EXPECT_FALSE(frmMDI->AForm);
}

struct TypedCase {
    const char* text;
    float bzf;
    int level;
};

class BildZoomTyped : public ::testing::TestWithParam<TypedCase> {};

TEST_P(BildZoomTyped, TakesEffectWhenTheWindowCloses)
{
    const TypedCase c = GetParam();
    forms::Map& map = shownMap();
    ::frmBildZoom->Fak->setText(QString::fromUtf8(c.text));
    EXPECT_FLOAT_EQ(map.Bzf, 1);  // not before closing
    closeZoomWindow();
    EXPECT_FLOAT_EQ(map.Bzf, c.bzf);
    EXPECT_EQ(map.kn, c.level);
}

INSTANTIATE_TEST_SUITE_P(Texts, BildZoomTyped,
                         ::testing::Values(TypedCase{"0,5", 2.0f, 1}, TypedCase{"0.5", 2.0f, 1},
                                           TypedCase{"0,25", 4.0f, 2}, TypedCase{"2", 0.5f, 0},
                                           TypedCase{"Hallo", 10.0f, 3}, TypedCase{"12", 0.1f, 0}));

TEST(BildZoom, TypedHalfShowsTheHalvedPicture)
{
    forms::Map& map = shownMap();
    ::frmBildZoom->Fak->setText(QStringLiteral("0,5"));
    closeZoomWindow();
    ASSERT_EQ(map.kn, 1);
    EXPECT_EQ(map.MapClip[1].Width(), 600);
    // Window pixel (x, y) shows map pixel 2x, 2y: the block colours line up.
    for (const QPoint p : {QPoint(30, 30), QPoint(250, 170), QPoint(410, 330)}) {
        const QPoint w = windowPointOf(map, p.x(), p.y());
        EXPECT_EQ(shownAt(map, w.x(), w.y()), blockColour(p.x(), p.y(), 40) | 0xff000000u) << p.x() << "," << p.y();
    }
}

// One click: the spin, its arrow (true = up, raises the factor) and the
// factor shown afterwards.
struct Click {
    int spin;
    bool up;
    float zf;
};

TEST(BildZoom, EverySpinClickInsideTheBoundsChangesTheFactor)
{
    forms::Map& map = shownMap();
    forms::frmBildZoom& window = *::frmBildZoom;
    // The spins rest at 0 when the window opens; a lower arrow then reaches
    // exactly 1, and the next click must still change the factor.
    const Click clicks[] = {{0, false, 0.99f}, {0, false, 0.98f}, {0, true, 0.99f}, {1, false, 0.89f},
                            {1, true, 0.99f},  {2, true, 1.99f},  {2, false, 0.99f}, {1, false, 0.89f},
                            {2, false, 0.1f},  {0, true, 0.11f},  {2, true, 1.11f}};
    for (const Click& c : clicks) {
        common::SpinControl& spin = *window.Zspin[size_t(c.spin)];
        if (c.up)
            spin.upButton()->click();
        else
            spin.downButton()->click();
        EXPECT_NEAR(window.Zf, c.zf, 1e-4) << c.spin << (c.up ? " up" : " down");
        EXPECT_FALSE(window.Spb);
        EXPECT_EQ(spin.Value(), 1);
        EXPECT_TRUE(spin.isEnabled());
        EXPECT_FLOAT_EQ(map.Bzf, 100.0f / (window.Zf * 100.0f));
        EXPECT_EQ(window.Fak->text(), mapview::zoomFactorText(window.Zf));
    }
    EXPECT_TRUE(window.FakChange);
}

TEST(BildZoom, SpinsStopAtNineAndAtATenth)
{
    shownMap();
    forms::frmBildZoom& window = *::frmBildZoom;
    for (int i = 0; i < 10; ++i)
        window.Zspin[2]->upButton()->click();
    EXPECT_FLOAT_EQ(window.Zf, 9);
    for (int i = 0; i < 10; ++i)
        window.Zspin[2]->downButton()->click();
    EXPECT_FLOAT_EQ(window.Zf, 0.1f);
}

TEST(BildZoom, MenuCommandOpensTheWindowAtTheTopRight)
{
    shownMap();
    frmMDI->mnuZoom100->setChecked(true);
    frmMDI->mnuZoomFak_Click();
    ASSERT_TRUE(::frmBildZoom.loaded());
    forms::frmBildZoom& window = *::frmBildZoom;
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(frmMDI->mnuZoomFak->Checked());
    EXPECT_FALSE(frmMDI->mnuZoom100->Checked());
    EXPECT_NEAR(ui::formTop(&window), 1000, 15);
    // The window's frame is known only once it is shown: a few pixels either way.
    EXPECT_NEAR(ui::formLeft(&window), ui::screenWidthTwips(&window) - ui::formWidth(&window) - 100, 90);
}

TEST(BildZoom, ClosingWithoutAMapOpensNone)
{
    ::frmBildZoom->Fak->setText(QStringLiteral("0,5"));
    // Loading read the factor of a map window; it goes first.
    ::Map.destroy();
    closeZoomWindow();
    EXPECT_FALSE(::Map.loaded());
}

}  // namespace

// The window is wide enough for its caption in a bold title font.
TEST(BildZoom, IsWideEnoughForItsCaption)
{
    shownMap();
    forms::frmBildZoom& window = *::frmBildZoom;
    window.show();
    QCoreApplication::processEvents();
    QFont title = window.font();
    title.setBold(true);
    EXPECT_GT(window.width(), QFontMetrics(title).horizontalAdvance(window.windowTitle()) + 40);
    closeZoomWindow();
}
