// A window the program places near the screen's edge lies whole on the
// screen once it is shown, wherever the window system put its inside: a
// window moved before it was first shown is placed by its frame, so its
// inside lies a frame's width lower and further right than the widget says
// until the window system reports back.
#include "platform/ui/FormGeometry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The frame the platform gives a top-level window, from a window shown once.
QMargins frameMargins()
{
    QWidget probe;
    probe.resize(100, 80);
    probe.show();
    settle();
    const QRect outer = probe.frameGeometry();
    const QRect inner = probe.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

struct Case {
    const char* name;
    // Places the window before it is shown: the area and the frame's margins
    // given, for a window whose frame is `outer` in size.
    std::function<void(QWidget&, const QRect& area, const QMargins&, const QSize& outer)> place;
    bool shownBefore;  // shown and hidden once before it is placed
};

const Case kCases[] = {
    // Its frame would end at the edge, were the inside where the widget says.
    {"a frame's width past the bottom", [](QWidget& w, const QRect& a, const QMargins& m, const QSize& o) {
         w.move(a.left() + 20, a.bottom() + 1 - o.height() + m.top());
     }, false},
    {"a frame's width past the right edge", [](QWidget& w, const QRect& a, const QMargins& m, const QSize& o) {
         w.move(a.right() + 1 - o.width() + m.left(), a.top() + 200);
     }, false},
    {"a frame's width past the corner", [](QWidget& w, const QRect& a, const QMargins& m, const QSize& o) {
         w.move(a.right() + 1 - o.width() + m.left(), a.bottom() + 1 - o.height() + m.top());
     }, false},
    {"far below the bottom", [](QWidget& w, const QRect& a, const QMargins&, const QSize&) {
         w.move(a.left() + 20, a.bottom() + 400);
     }, false},
    // In twips, as the forms place themselves.
    {"left and top in twips at the bottom", [](QWidget& w, const QRect& a, const QMargins& m, const QSize& o) {
         ui::setFormLeft(&w, (a.left() + 19) * ui::twipsPerPixelX(&w));
         ui::setFormTop(&w, (a.bottom() + 1 - o.height() + m.top()) * ui::twipsPerPixelY(&w));
     }, false},
    {"shown again a frame's width past the bottom", [](QWidget& w, const QRect& a, const QMargins& m, const QSize& o) {
         w.move(a.left() + 20, a.bottom() + 1 - o.height() + m.top());
     }, true},
};

TEST(WindowPlace, AWindowPlacedNearTheEdgeLiesWholeOnTheScreenWhenShown)
{
    const QMargins margins = frameMargins();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto w = std::make_unique<QWidget>();
        w->resize(260, 220);
        ui::keepWithinScreen(w.get());
        if (c.shownBefore) {
            w->show();
            settle();
            w->hide();
            settle();
        }
        const QRect area = ui::workArea(w.get());
        const QSize outer = w->size().grownBy(margins);
        c.place(*w, area, margins, outer);
        w->show();
        // What the window system has at once: the place and the form's own
        // reading of it agree with what the widget says after its report.
        const int topNow = ui::formTop(w.get());
        const int leftNow = ui::formLeft(w.get());
        settle();
        const QRect frame = w->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
        EXPECT_EQ(w->windowHandle()->frameGeometry(), frame);
        EXPECT_EQ(topNow, ui::formTop(w.get()));
        EXPECT_EQ(leftNow, ui::formLeft(w.get()));
        // And it stays whole once a window manager has framed it; without
        // one (offscreen) it stays where it is.
        QTest::qWait(400);
        EXPECT_TRUE(area.contains(w->frameGeometry()));
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            EXPECT_EQ(w->frameGeometry(), frame);
        }
    }
}

// The form's own reading of its place, right after it was shown, is where
// the window system put it.
TEST(WindowPlace, AFormReadsItsPlaceAsTheWindowSystemHasIt)
{
    const QMargins margins = frameMargins();
    QWidget w;
    w.resize(200, 100);
    w.move(40, 60);
    w.show();
    const int left = ui::formLeft(&w);
    const int top = ui::formTop(&w);
    settle();
    EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(40, 60));
    EXPECT_EQ(left, int(40 * ui::twipsPerPixelX(&w)));
    EXPECT_EQ(top, int(60 * ui::twipsPerPixelY(&w)));
    EXPECT_EQ(w.geometry().topLeft(), QPoint(40 + margins.left(), 60 + margins.top()));
}

}  // namespace

namespace {

// A caption as long as a path in a deep folder asks for more than the screen
// is wide: the window is then as wide as the screen allows, frame included,
// and lies whole on it, whether the caption comes before or after the show
// (before it, the frame is the one the program's main window has).
TEST(WindowPlace, ACaptionWiderThanTheScreenKeepsTheFrameOnIt)
{
    QWidget main;
    main.resize(400, 300);
    main.show();
    settle();
    const QString path = QStringLiteral("Import: /home/anna/projekte/kartierung-und-verbreitungskarten-2026/"
                                         "feldarbeit-muehlbachtal/velkor-and-tiklon/tests/fixtures/ovl/waypoints.ovl");
    for (const bool titledBeforeShow : {true, false}) {
        SCOPED_TRACE(titledBeforeShow);
        auto w = std::make_unique<QWidget>();
        w->resize(300, 200);
        ui::keepWithinScreen(w.get());
        ui::keepTitleWhole(w.get());
        const QRect area = ui::workArea(w.get());
        w->move(area.left() + 76, area.top() + 60);
        if (titledBeforeShow)
            w->setWindowTitle(path);
        w->show();
        settle();
        if (!titledBeforeShow)
            w->setWindowTitle(path);
        settle();
        ASSERT_GT(ui::titleWidth(w.get()), area.width());
        const QRect frame = w->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
    }
}

}  // namespace
