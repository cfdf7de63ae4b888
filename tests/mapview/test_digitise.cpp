// The area digitiser on the map window: a right press traces the region of
// similar colour, the window shows what it found, the slider re-traces, and
// "Übernehmen" makes an area entry of the outline.
#include "RedrawFixture.h"
#include "coordinates/GeoGrid.h"
#include "coordinates/GridLines.h"
#include "coordinates/GridState.h"
#include "common/PictureBox.h"
#include "entries/ColourTrace.h"
#include "entries/EntryAttributes.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "entries/frmDigi.h"
#include "mainwindow/AreaTemplate.h"
#include "mainwindow/Settings.h"
#include "mapview/Zoom.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// Columns 200..499, rows 100..299 of the picture.
const QRect kRectangle(200, 100, 300, 200);
// A black square for a trace before the one a case is about.
const QRect kSpare(900, 600, 100, 100);

// Builds the test picture in two pure colours with hard edges, so whether a pixel belongs to the
// region depends little on the tolerance. The default 800 x 600 holds kRectangle but not kSpare,
// whose columns begin at 900. Cases that use kSpare pass a larger size.
QImage pictureWith(std::initializer_list<QRect> black, QSize size = QSize(800, 600))
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter p(&image);
    for (const QRect& r : black)
        p.fillRect(r, Qt::black);
    return image;
}

// Keeps x and y of the points and their order, so two outlines are equal when they have the same
// vertices in the same sequence, starting at the same one.
QVector<QPoint> pointsOf(const std::vector<entries::BoundaryPoint>& points)
{
    QVector<QPoint> out;
    for (const entries::BoundaryPoint& p : points)
        out << QPoint(p.x, p.y);
    return out;
}

// The outline the trace finds on a picture of its own, for comparison.
QVector<QPoint> outlineOn(QImage image, QPoint click, int slider)
{
    using namespace entries;
    // Runs the trace's steps directly on an image, without window or map: sample round the click,
    // derive limits, find the start, walk the boundary, thin it. The image comes by value, so the
    // caller's picture stays as it was.
    ImageCanvas canvas(image);
    const RingTables rings = buildRingTables();
    const ColourSample sample = sampleColours(canvas, click.x(), click.y(), slider, rings);
    const ColourLimits limits = colourLimits(sample, slider);
    // The same y goes into the search and then into the walk, so the walk begins at the row it
    // holds after findStart, while x stays at the click.
    int y = click.y();
    if (findStart(canvas, click.x(), y, limits) != TraceEnd::Done)
        return {};
    // A search or walk that does not end with Done gives an empty list. Two failed traces would
    // therefore compare as equal, so a test needs a second check that the outline has points.
    std::vector<BoundaryPoint> points;
    if (walkBoundary(canvas, click.x(), y, firstRadius(slider, sample.uniform), limits, rings, points, {}) !=
        TraceEnd::Done)
        return {};
    thinBoundary(canvas, points);
    return pointsOf(points);
}

// Drives the digitiser as a user would: open a map, open the window from the menu, press on the
// map. The tolerance, the drawing state and the static bRetrace live outside the window and
// outlast it, so they are set before each test and partly put back after it.
class Digitise : public ::testing::Test {
protected:
    void SetUp() override
    {
        entries::setStandardPalette();
        // With a saved tolerance of 0 the window opens with its slider at 50, the value the
        // outline comparisons in these tests use.
        frmMDI->DigiSlider = 0;
        frmMDI->PolyDraw = 0;
        frmMDI->PolyNew = false;
        forms::frmDigi::bRetrace = false;
    }
    void TearDown() override
    {
        // Some tests close the window themselves, by a take-over or "Beenden", so it is unloaded
        // here only if it is still there.
        if (::frmDigi.loaded())
            ::frmDigi.unload();
        frmMDI->Karte = false;
        frmMDI->PolyDraw = -1;
        frmMDI->PolyNew = false;
    }

    forms::Map& open(const QImage& picture, const QStringList& tables = {})
    {
        // The extra table statements have to be in place before openMap runs, because the map is
        // opened with them.
        nextMapSql = tables;
        return openMap({header()}, picture);
    }

    static forms::frmDigi& window()
    {
        frmMDI->mnuFl_Digi_Click();
        return *::frmDigi;
    }

    static void press(forms::Map& m, int button, QPoint p)
    {
        // Button 1 is left and 2 is right. Down and up come at the same window point with no shift
        // key, so this is a click and not a drag. The point is in window pixels, not map units.
        m.Form_MouseDown(button, 0, float(p.x()), float(p.y()));
        m.Form_MouseUp(button, 0, float(p.x()), float(p.y()));
    }

    static bool scrollBarsEnabled(forms::Map& m)
    {
        // Both bars have to be locked or free together. After this check the state of one stands
        // for both.
        EXPECT_EQ(m.HScroller->isEnabled(), m.VScroller->isEnabled());
        return m.HScroller->isEnabled();
    }
};

}  // namespace

// Follows one outline from the click to the stored entry, once unscaled and once zoomed and
// scrolled. In the second round window pixels and map units differ, so a missing factor or offset
// in the conversion would show.
TEST_F(Digitise, TracedRectangleBecomesAnAreaEntryWithTheTemplateAndTheTracedPoints)
{
    struct Case {
        const char* name;
        float zoom;
        bool scrolled;
    };
    for (const Case c : {Case{"100 %", 1, false}, Case{"50 %, scrolled", 0.5f, true}}) {
        SCOPED_TRACE(c.name);
        // Columns 1000..1299, rows 500..699: in view at both zooms, the
        // click's sampling rings included, above the minimised table's icon.
        const QImage picture = pictureWith({QRect(1000, 500, 300, 200)}, QSize(4000, 3000));
        forms::Map& m = open(picture);
        if (c.zoom != 1)
            mapview::Set_Zoom(c.zoom);
        if (c.scrolled) {
            m.HScroller->setValue(20);
            m.VScroller->setValue(10);
        }
        mainwindow::AreaTemplate t;
        // 3, 14, 113 and -5 differ from one another, so a template value written to the wrong
        // column changes the expected row below.
        t.vg = 3;
        t.hg = 14;
        t.ra = 113;
        t.tx = -5;
        t.sb = 4;
        ASSERT_TRUE(mainwindow::Set_Ini(mainwindow::areaTemplateLine(t)));
        // The window point of the rectangle's middle.
        const QPoint click(int((1150 - m.SX) / m.Bzf), int((600 - m.SY) / m.Bzf));
        ASSERT_GT(click.x(), 0);
        if (c.scrolled) {
            // Makes sure the scroll bar really moved the view. With an offset of 0 this round
            // would not test the offset at all.
            ASSERT_GT(m.SX, 0);
        }

        forms::frmDigi& d = window();
        EXPECT_TRUE(frmMDI->Digifrm());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Fläche digitalisieren"));
        EXPECT_EQ(d.Label1->text(), vb::LoadResString(1180));
        EXPECT_EQ(d.Slider1->value(), 50);
        EXPECT_FALSE(d.cmdTake->isEnabled());
        EXPECT_FALSE(d.btnNeu->isEnabled());

        press(m, 2, click);
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
        // The same outline as on the shown picture itself.
        const QVector<QPoint> traced = pointsOf(d.arrRandpunkte);
        EXPECT_EQ(traced, outlineOn(m.surface().Picture(), click, 50));
        // Guards the comparison above, which two empty outlines would also pass.
        ASSERT_GE(traced.size(), 4);
        EXPECT_EQ(d.nRandpunkte, traced.size());
        EXPECT_EQ(QPoint(d.nKlickX, d.nKlickY), click);
        EXPECT_EQ(d.Label1->text(), vb::LoadResString(1184));
        EXPECT_EQ(d.lblPoints->text(), vb::Str(traced.size()) + QStringLiteral(" Randpunkte"));
        EXPECT_TRUE(d.lblPoints->isVisible());
        EXPECT_TRUE(d.lblFarben->isVisible());
        EXPECT_TRUE(d.cmdTake->isEnabled());
        EXPECT_TRUE(d.btnNeu->isEnabled());
        EXPECT_TRUE(forms::frmDigi::bRetrace);
        // The outline is held in window pixels and gets its map coordinates from the scroll offset
        // at the take-over. If the view scrolled in between, the same pixels would mean other
        // places on the map.
        EXPECT_FALSE(scrollBarsEnabled(m));
        // The outline's points are black on the map; the sampled black fills
        // the colour strip.
        for (const QPoint& p : traced)
            EXPECT_EQ(m.surface().Point(p.x(), p.y()), 0);
        EXPECT_EQ(d.pic->surface().Point(7, 10), 0);

        // Set to a known value first, so that "Dirty" further down can only come from the
        // take-over.
        Tbl->Tag = QStringLiteral("Clean");
        const QStringList before = rowsInFile(entryDbPath());
        d.cmdTake->click();
        QStringList rows = rowsInFile(entryDbPath());
        ASSERT_EQ(rows.size(), before.size() + 1);
        EXPECT_EQ(rows.mid(0, before.size()), before);
        // The entry's own place is the click, not a vertex. It is worked out in float and then
        // widened for CInt, while the vertices below are worked out in double.
        const int x = vb::CInt(double(float(click.x()) * m.Bzf + float(m.SX)));
        const int y = vb::CInt(double(float(click.y()) * m.Bzf + float(m.SY)));
        EXPECT_EQ(rows.last(), QStringLiteral("Flaeche1|Flaeche1|Arial|-8|3|14|113|%1|%2|4|-5|4").arg(x).arg(y));
        QVector<QPoint> expected;
        for (const QPoint& p : traced)
            expected << QPoint(vb::CInt(p.x() * double(m.Bzf) + m.SX), vb::CInt(p.y() * double(m.Bzf) + m.SY));
        // The traced vertices; the template's texture follows after the end mark.
        EXPECT_EQ(pointsInFile(QStringLiteral("Flaeche1")).first(expected.size()), expected);
        EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
        EXPECT_FALSE(::frmDigi.loaded());
        EXPECT_FALSE(frmMDI->Digifrm());
        EXPECT_TRUE(scrollBarsEnabled(m));
        EXPECT_TRUE(m.NeuSize);
        EXPECT_EQ(frmMDI->PolyDraw, -1);
        EXPECT_FALSE(frmMDI->PolyNew);
        EXPECT_EQ(entries::nPunkte, 0);
        EXPECT_FALSE(frmMDI->mnuFl_Digi->Enabled());
        EXPECT_TRUE(frmMDI->mnuFill->Enabled());
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
        // Removes the settings file, so the area template stored for this round does not reach
        // later tests.
        QFile::remove(vb::ProgramFolder() + QStringLiteral("/Velkor.ini"));
        frmMDI->Karte = false;
    }
}

TEST_F(Digitise, LeftPressAndSliderBeforeTheFirstTraceChangeNothing)
{
    forms::Map& m = open(pictureWith({kRectangle}));
    struct Saved {
        qint16 value;
        int slider;
    };
    // A saved 0 counts as nothing saved: the slider shows 50 and bRetrace stays true. A saved 35
    // is shown as 35 and clears the flag.
    for (const Saved s : {Saved{0, 50}, Saved{35, 35}}) {
        SCOPED_TRACE(s.value);
        frmMDI->DigiSlider = s.value;
        forms::frmDigi::bRetrace = true;
        forms::frmDigi& d = window();
        EXPECT_EQ(d.Slider1->value(), s.slider);
        // A saved tolerance stops re-tracing until the next trace.
        EXPECT_EQ(forms::frmDigi::bRetrace, s.value == 0);

        press(m, 1, QPoint(350, 200));
        EXPECT_TRUE(d.arrRandpunkte.empty());
        EXPECT_EQ(d.Label1->text(), vb::LoadResString(1180));
        // 60 differs from both starting values, so the slider does report a change. In the round
        // with 0 bRetrace is still true, which shows that the flag alone starts no trace while
        // there is no outline.
        d.Slider1->setValue(60);
        EXPECT_EQ(frmMDI->DigiSlider, s.value);
        EXPECT_EQ(d.Label1->text(), vb::LoadResString(1180));
        EXPECT_TRUE(d.Slider1->isEnabled());
        EXPECT_TRUE(d.arrRandpunkte.empty());
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        ::frmDigi.unload();
        EXPECT_FALSE(frmMDI->Digifrm());
    }
}

// After one finished trace, moving the slider traces again from the remembered click, with no new
// press on the map. The second case fails on purpose, to show that a failed re-trace still leaves
// the take-over and further re-tracing open.
TEST_F(Digitise, SliderRetracesFromTheSameClickAfterATrace)
{
    forms::Map& m = open(pictureWith({kRectangle}));
    forms::frmDigi& d = window();
    press(m, 2, QPoint(350, 200));
    ASSERT_TRUE(d.cmdTake->isEnabled());
    const QVector<QPoint> first = pointsOf(d.arrRandpunkte);
    // "Neu" removes the marks and asks for a click again; the outline stays
    // for the take-over.
    d.btnNeu->click();
    EXPECT_EQ(d.Label1->text(), vb::LoadResString(1180));
    EXPECT_FALSE(d.lblPoints->isVisible());
    EXPECT_TRUE(d.cmdTake->isEnabled());
    EXPECT_EQ(pointsOf(d.arrRandpunkte), first);
    EXPECT_EQ(m.surface().Point(first[0].x(), first[0].y()), 0);

    struct Case {
        int value;
        QStringList messages;
        QString label;
        QString points;
    };
    const Case cases[] = {
        {30, {}, vb::LoadResString(1184), vb::Str(first.size()) + QStringLiteral(" Randpunkte")},
        // Everything is inside at 100 %: the search reaches the top.
        {100, {vb::LoadResString(1186)}, QStringLiteral("Fläche wird digitalisiert."),
         QStringLiteral("0 Randpunkte")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        testenv::host().reset();
        // Queues one OK for each message the case expects, so the case with 100 can get past its
        // box.
        for (int i = 0; i < c.messages.size(); ++i)
            testenv::host().answerMessage(ui::vbOK);
        d.Yp = 0;
        // Both are filled by a timer that fires while setValue is still running, as the re-trace
        // lets events through during its pause. If the timer did not fire in that time, shown
        // would stay empty and enabled true, and the two checks after setValue would fail.
        QString shown;
        bool enabled = true;
        // What the window shows before the pause.
        QTimer::singleShot(0, &d, [&] {
            shown = d.Label1->text() + u'|' + d.lblPoints->text();
            enabled = d.Slider1->isEnabled();
        });
        d.Slider1->setValue(c.value);
        EXPECT_EQ(shown, QStringLiteral("Neuer Versuch mit  %1% Farbtoleranz.|0 Randpunkte").arg(c.value));
        EXPECT_FALSE(enabled);
        EXPECT_EQ(frmMDI->DigiSlider, c.value);
        // The re-trace starts from the first press, so the click has to survive both "Neu" and the
        // earlier re-trace.
        EXPECT_EQ(QPoint(d.nKlickX, d.nKlickY), QPoint(350, 200));
        EXPECT_EQ(testenv::host().messages(), c.messages);
        EXPECT_EQ(d.Label1->text(), c.label);
        EXPECT_EQ(d.lblPoints->text(), c.points);
        EXPECT_TRUE(d.Slider1->isEnabled());
        EXPECT_TRUE(forms::frmDigi::bRetrace);
        EXPECT_TRUE(d.cmdTake->isEnabled());
    }
    // "Beenden" closes and the view scrolls again.
    d.btnEnd->click();
    EXPECT_FALSE(::frmDigi.loaded());
    EXPECT_TRUE(scrollBarsEnabled(m));
}

TEST_F(Digitise, TracesThatEndWithAMessage)
{
    // A bar over columns 10..789 and rows 560..589 carries the teeth and joins them into one
    // region. The click at 22, 575 lies in this bar.
    QImage comb = pictureWith({QRect(10, 560, 780, 30), kSpare}, QSize(1200, 900));
    {
        // The painter has its own block, so it has finished with the image before the image is
        // copied into the cases.
        QPainter p(&comb);
        // Teeth start at columns 10, 26, ... 778, which makes 49. Each has two sides of 550 rows
        // above the bar, together 53900 pixels of edge, far beyond the limit of 10000 points.
        for (int x = 10; x < 780; x += 16)
            p.fillRect(QRect(x, 10, 8, 560), Qt::black);
    }
    const QString again = vb::LoadResString(1190);
    struct Case {
        const char* name;
        QImage picture;
        QPoint click;
        int slider;
        QString message;
        bool finished;  // the finishing step ran
    };
    const Case cases[] = {
        {"touching the top", pictureWith({QRect(200, 0, 300, 300), kSpare}, QSize(1200, 900)), {350, 200}, 50,
         vb::LoadResString(1186), false},
        {"thins to two points", pictureWith({QRect(25, 30, 5, 5), QRect(28, 27, 2, 3), kSpare}, QSize(1200, 900)),
         {27, 32}, 10, vb::LoadResString(1202) + again, true},
        {"more than 10000 points", comb, {22, 575}, 50,
         QStringLiteral("Die Randlinie hat mehr als 10000 Punkte und wurde abgebrochen.") + again, false},
    };
    // Runs the failures first in a fresh window and then after a good trace of kSpare. The second
    // round shows that a failed trace does not take back what the good one had unlocked.
    for (const bool tracedBefore : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (tracedBefore ? ", after a trace" : ""));
            forms::Map& m = open(c.picture);
            forms::frmDigi& d = window();
            d.Slider1->setValue(c.slider);
            if (tracedBefore) {
                // A finished trace of this opening.
                press(m, 2, kSpare.center());
                ASSERT_TRUE(d.cmdTake->isEnabled()) << testenv::host().messages().join(u'|').toStdString();
            }
            // Drops what the earlier trace may have left, so the message list below holds the
            // failing press alone.
            testenv::host().reset();
            testenv::host().answerMessage(ui::vbOK);
            press(m, 2, c.click);
            ASSERT_EQ(testenv::host().messages(), QStringList{c.message});
            EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler:    "));
            EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly + ui::vbInformation);
            EXPECT_EQ(d.Label1->text(),
                      c.finished ? vb::LoadResString(1184) : QStringLiteral("Fläche wird digitalisiert."));
            // "Neu" becomes available as soon as the finishing step has run, even when too few
            // points are left. The take-over needs a usable outline, so the two buttons differ in
            // the case that thins to two points.
            EXPECT_EQ(d.btnNeu->isEnabled(), c.finished || tracedBefore);
            // Take-over, scroll bars and re-trace stay as they were.
            EXPECT_EQ(d.cmdTake->isEnabled(), tracedBefore);
            EXPECT_EQ(scrollBarsEnabled(m), !tracedBefore);
            EXPECT_EQ(forms::frmDigi::bRetrace, tracedBefore);
            ::frmDigi.unload();
            // The flag is static and survives the unloading, and opening a window with a saved
            // tolerance of 0 does not clear it. The next round would start with the old value.
            forms::frmDigi::bRetrace = false;
            frmMDI->Karte = false;
        }
    }
}

// Tables Flaeche1 to Flaeche999 take up the whole range of numbers. The take-over then has to stop
// before it writes, and keep the outline so that the work is not lost.
TEST_F(Digitise, TakeOverWithEveryAreaNumberInUseWritesNothing)
{
    QStringList tables;
    for (int i = 1; i <= 999; ++i)
        tables << pointTableSql(QStringLiteral("Flaeche%1").arg(i), {{1, 1}, {5, 5}});
    forms::Map& m = open(pictureWith({kRectangle}), tables);
    forms::frmDigi& d = window();
    press(m, 2, QPoint(350, 200));
    ASSERT_TRUE(d.cmdTake->isEnabled());
    const QVector<QPoint> traced = pointsOf(d.arrRandpunkte);
    const QStringList before = rowsInFile(entryDbPath(), "*");
    // A successful take-over leaves -1 here. Starting from 0 lets the check at the end show that
    // the refused one did not touch it.
    frmMDI->PolyDraw = 0;
    testenv::host().answerMessage(ui::vbOK);
    d.cmdTake->click();
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("maximale Zahl der Polygone = 1000!")});
    EXPECT_EQ(rowsInFile(entryDbPath(), "*"), before);
    EXPECT_EQ(pointsInFile(QStringLiteral("Flaeche999")), (QVector<QPoint>{{1, 1}, {5, 5}}));
    // The window stays open with its outline.
    ASSERT_TRUE(::frmDigi.loaded());
    EXPECT_TRUE(d.cmdTake->isEnabled());
    EXPECT_EQ(pointsOf(d.arrRandpunkte), traced);
    EXPECT_EQ(frmMDI->PolyDraw, 0);
    EXPECT_FALSE(frmMDI->PolyNew);
    // The outline still waits in window pixels, so the view has to stay locked.
    EXPECT_FALSE(scrollBarsEnabled(m));
}

TEST_F(Digitise, AFailureInsideTheTraceAsksAndCancelEndsIt)
{
    // The colour of the row drawn last is no standard colour: setting the
    // map's pen at the finishing step fails.
    struct Case {
        int answer;
        bool finished;
    };
    for (const Case c : {Case{ui::vbOK, true}, Case{ui::vbCancel, false}}) {
        SCOPED_TRACE(c.answer);
        forms::Map& m = open(pictureWith({kRectangle}));
        forms::frmDigi& d = window();
        testenv::host().reset();
        // The colour is put right while the box is being answered. After OK the remaining steps
        // then run without a second error, and after Cancel the bad value does not stay behind for
        // later tests.
        testenv::host().answerMessage(c.answer, [] { entries::nVG = 0; });
        // Set after the window is open and just before the press, so the failure falls into the
        // trace and not into the opening.
        entries::nVG = 20;
        press(m, 2, QPoint(350, 200));
        ASSERT_EQ(testenv::host().messages(), QStringList{vb::errorText(5)});
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler:    "));
        EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKCancel + ui::vbExclamation);
        // OK goes on with the next step: the outline is painted and can be
        // taken over.
        const QString label = c.finished ? vb::LoadResString(1184) : QStringLiteral("Fläche wird digitalisiert.");
        EXPECT_EQ(d.cmdTake->isEnabled(), c.finished);
        EXPECT_EQ(d.Label1->text(), label);
        EXPECT_EQ(forms::frmDigi::bRetrace, c.finished);
        // The outline exists in both rounds, as the failure comes after the walk. What Cancel
        // prevents is the release of the take-over and of re-tracing.
        EXPECT_FALSE(d.arrRandpunkte.empty());
        ::frmDigi.unload();
        forms::frmDigi::bRetrace = false;
        frmMDI->Karte = false;
    }
}

// With the coordinate grid shown, a trace follows the map picture: the grid
// line across the region does not cut it. The grid comes back with the next
// full redraw.
TEST_F(Digitise, TheTraceFollowsThePictureUnderTheCoordinateGrid)
{
    const QImage picture = pictureWith({kRectangle});
    forms::Map& m = open(picture);
    // A metric grid with a red line down through the rectangle's middle and
    // one across it.
    coordinates::nGridVG = 12;
    coordinates::nGridHG = 15;
    coordinates::nGridLnBreite = 1;
    coordinates::nLabel = 0;
    // The lines cross at 350, 200, the middle of the rectangle, and end one pixel beyond the 800 x
    // 600 picture. They appear on the map with the redraw below.
    gridlines::store({{coordinates::GridPoint{0, 200}, coordinates::GridPoint{801, 200}}},
                     {{coordinates::GridPoint{350, 0}, coordinates::GridPoint{350, 601}}});
    m.Grid = 20;
    doc::bGridShow = true;
    mapview::Redraw_Map();
    // Checks on the white above the rectangle that the red line is really drawn. Without it the
    // test would pass with no grid to ignore.
    ASSERT_EQ(mapfixture::shownAt(m, 350, 50), 0xFFFF0000u);

    forms::frmDigi& d = window();
    // The click lies in the upper left quarter. If the lines stopped the trace, the outline would
    // end near column 349 and row 199. The checks below ask for at least 498 and 298, which an
    // empty outline fails too, as both maxima then stay 0.
    const QPoint click(250, 150);
    press(m, 2, click);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    const QVector<QPoint> traced = pointsOf(d.arrRandpunkte);
    // The expected outline comes from the picture as it was before the grid was drawn, not from
    // what the window shows.
    EXPECT_EQ(traced, outlineOn(picture, click, 50));
    // The whole rectangle, beyond the grid's lines.
    int right = 0, bottom = 0;
    for (const QPoint& p : traced) {
        right = std::max(right, p.x());
        bottom = std::max(bottom, p.y());
    }
    EXPECT_GE(right, kRectangle.right() - 1);
    EXPECT_GE(bottom, kRectangle.bottom() - 1);
    EXPECT_TRUE(doc::bGridShow);
    d.btnNeu->click();
    EXPECT_EQ(mapfixture::shownAt(m, 350, 50), 0xFFFF0000u);
    doc::bGridShow = false;
}
