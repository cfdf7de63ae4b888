// What the map window shows after a scroll-thumb drag that ends where it
// began, and where the underline of an underlined text lies.
#include "RedrawFixture.h"
#include "mapview/Redraw.h"
#include "mapview/ViewRebuild.h"
#include "mapview/Zoom.h"
#include "platform/gdi/Surface.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

bool dark(QRgb c)
{
    return qGray(c) < 110;
}

int darkPixels(const QImage& image, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += dark(image.pixel(x, y));
    return n;
}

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
    for (QScrollBar* bar : {map.HScroller, map.VScroller}) {
        ASSERT_FALSE(bar->isHidden());
        const QRect entry(40, 40, 150, 60);
        const QImage before = map.surface().screenImage();
        ASSERT_GT(darkPixels(before, entry), 30);
        const int clipX = map.MapClip[map.kn].ClipX, clipY = map.MapClip[map.kn].ClipY;

        const QPoint start = thumbCentre(bar);
        const QPoint away = bar == map.HScroller ? start + QPoint(200, 0) : start + QPoint(0, 200);
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        QTest::mouseMove(bar, away);
        QApplication::processEvents();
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
        EXPECT_GT(darkPixels(painted, entry), 30);
    }
}

// The underline of "Arial unterstrichen" spans exactly the text, at 100 %
// and at 200 %: from its first letter's ink to its last.
TEST(UnderlinedText, TheUnderlineSpansTheTextAtEveryZoom)
{
    Row row = text(QStringLiteral("Text1"), QStringLiteral("Arial unterstrichen"), 100, 100);
    row[2] = QStringLiteral("Arial-U");
    row[3] = 12;
    forms::Map& map = openMap({header(), row}, QSize(800, 600), qRgb(255, 255, 255), QSize(1400, 1150));
    for (float zoom : {1.0f, 0.5f}) {
        mapview::Set_Zoom(zoom);
        QApplication::processEvents();
        mapview::Redraw_Map();
        const QImage shot = map.surface().screenImage();
        const QRect around(int(60 / zoom), int(80 / zoom), int(300 / zoom), int(60 / zoom));
        // The underline is the longest dark run of a row; the letters' ink
        // lies in the other rows.
        int lineRow = -1, lineStart = 0, lineEnd = -1;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            int x = around.left();
            while (x <= around.right()) {
                if (!dark(shot.pixel(x, y))) {
                    ++x;
                    continue;
                }
                const int from = x;
                while (x <= around.right() && dark(shot.pixel(x, y)))
                    ++x;
                if (x - from > lineEnd - lineStart + 1) {
                    lineRow = y;
                    lineStart = from;
                    lineEnd = x - 1;
                }
            }
        }
        ASSERT_GE(lineRow, 0);
        // The letters' ink: rows without a run of half the underline's length.
        int inkLeft = around.right(), inkRight = around.left(), inkBottom = -1;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            int run = 0, longest = 0;
            for (int x = around.left(); x <= around.right(); ++x) {
                run = dark(shot.pixel(x, y)) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            if (longest * 2 > lineEnd - lineStart)
                continue;
            for (int x = around.left(); x <= around.right(); ++x)
                if (dark(shot.pixel(x, y))) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                    inkBottom = std::max(inkBottom, y);
                }
        }
        EXPECT_GT(lineRow, inkBottom - 3) << "zoom " << zoom;
        EXPECT_NEAR(lineStart, inkLeft, 1) << "zoom " << zoom;
        EXPECT_NEAR(lineEnd, inkRight, 2) << "zoom " << zoom;
    }
}
