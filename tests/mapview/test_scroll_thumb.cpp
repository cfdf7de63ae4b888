// What the map window shows after a scroll-thumb drag that ends where it
// began.
#include "RedrawFixture.h"
#include "mapview/Redraw.h"
#include "mapview/ViewRebuild.h"
#include "platform/gdi/Surface.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// The white ground has grey 255, so only clearly darker pixels, such as those of the text, count.
bool dark(QRgb c)
{
    return qGray(c) < 110;
}

// QRect's bottom() and right() are the last row and column inside it, hence the <= in both loops.
int darkPixels(const QImage& image, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += dark(image.pixel(x, y));
    return n;
}

// initFrom() copies only general widget state, so the slider's range, position and steps are
// filled in by hand; the style needs them to place the thumb. The point is in the bar's own
// coordinates, as QTest's mouse calls expect.
QPoint thumbCentre(QScrollBar* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).center();
}

}  // namespace

// The thumb is dragged away and back to where it was pressed: no change
// follows the release, and the map still shows its entries.
TEST(ScrollThumb, ADragReleasedWhereItStartedKeepsTheEntries)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Brunnen"), 60, 60)},
                              QSize(4000, 3000), qRgb(255, 255, 255), QSize(900, 700));
    // Both bars use the same open map, so the second round starts from what the first drag left.
    for (QScrollBar* bar : {map.HScroller, map.VScroller}) {
        ASSERT_FALSE(bar->isHidden());
        const QRect entry(40, 40, 150, 60);
        const QImage before = map.surface().screenImage();
        // Without enough dark pixels at the start, comparing the pictures later would prove
        // nothing about the entry.
        ASSERT_GT(darkPixels(before, entry), 30);
        const int clipX = map.MapClip[map.kn].ClipX, clipY = map.MapClip[map.kn].ClipY;

        const QPoint start = thumbCentre(bar);
        const QPoint away = bar == map.HScroller ? start + QPoint(200, 0) : start + QPoint(0, 200);
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        QTest::mouseMove(bar, away);
        QApplication::processEvents();
        // In mid-drag the thumb's position has moved while the value has not, which shows that the
        // press really caught the thumb.
        EXPECT_NE(bar->sliderPosition(), bar->value());
        QTest::mouseMove(bar, start);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, start);
        QApplication::processEvents();

        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(map.MapClip[map.kn].ClipX, clipX);
        EXPECT_EQ(map.MapClip[map.kn].ClipY, clipY);
        EXPECT_EQ(map.surface().screenImage(), before) << "the entries are gone after the drag";
        // The window paints what the surface shows.
        const QImage painted = map.grab().toImage().convertToFormat(before.format());
        // The surface can be right while the widget paints something else, so the grabbed window
        // is checked for the text as well.
        EXPECT_GT(darkPixels(painted, entry), 30);
    }
}
