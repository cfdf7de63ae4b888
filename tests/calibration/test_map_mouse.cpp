// The mouse on the calibration tool's map window: placing the metric
// corners (quarter check, move question), the press's dispatch and error
// table, the geographic points (placing, closing, choosing by label,
// moving), the magnifier, and the movement's hints, scrolling and position
// read-out.
#include "GridDialogFixture.h"

#include "calibration/MapMouse.h"
#include "common/ViewMapping.h"
#include "platform/gdi/Region.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/TestUiHost.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <cmath>

using namespace tooltest;

namespace {

using tiklon::forms::Map;

// The tests call the map window's mouse handlers directly and read the effect from the dialog's
// boxes, the shared point arrays and the info bar. What a press does depends on state set
// beforehand: the pointer shape (the cross places a point, the default pointer chooses one), the
// page enabled in the dialog, the magnifier button's tag and words kept in the controls' Tag
// fields. The Mouse fixture brings the dialog into one of its two modes, and answers to questions
// are queued before the event that asks. This helper takes button and shift by value, so a test
// that needs the handler's changes to them calls Form_MouseDown itself.
void press(Map& m, int button, float x, float y, int shift = 0)
{
    m.Form_MouseDown(button, shift, x, y);
}

QString panel(int i)
{
    return tiklon::frmMDI->InfoBar->panelText(i);
}

// Switches the magnifier through the tag of its toolbar button instead of a click. The word in the
// tag is the mode the mouse handlers go by, so it takes effect with the next event.
void lupe(bool on)
{
    tiklon::forms::frmMDI::setButtonTag(tiklon::frmMDI->button(QStringLiteral("Lupe")),
                                        on ? QStringLiteral("ein") : QStringLiteral("aus"));
}

class Mouse : public GridDialog {
protected:
    // The dialog on the metric corners, every row empty, corner i chosen.
    frmGrid& metric(int corner = 0, int width = 200, int height = 150)
    {
        frmGrid& d = open(0, width, height);
        d.optUTM->click();
        // A press places a corner only while this page is enabled;
        // DisabledMetricPageOnlyRecordsThePress turns it off again to reach the other branch.
        d.picOptions[3]->setEnabled(true);
        // These zero texts are a row's empty state. A press fills such a row without asking,
        // whereas a row that already holds a position brings up the move question.
        for (int i = 0; i < 4; ++i)
            fillRow(d, i, "000000", "0000000", "00000", "00000");
        choose(d, corner);
        // Drops whatever the set-up itself showed, so that the tests can expect an empty message
        // list.
        testenv::host().reset();
        return d;
    }

    static void choose(frmGrid& d, int corner)
    {
        // setChecked() emits toggled at once, so the word has to stand in Tag before the call for
        // a handler to see it. It is cleared afterwards because the tests read Tag again after a
        // press.
        d.Tag = QStringLiteral("No");
        d.optRefpt[size_t(corner)]->setChecked(true);
        d.Tag.clear();
    }

    // The geographic points on a map the coordinate box fits in beside a point.
    frmGrid& geographic() { return openGeo(800, 600); }

    // Closes the zoom pop-up as soon as it shows; counts how often it did.
    void closeZoomMenu()
    {
        // Installed on the application, the filter sees the events of every widget, so the pop-up
        // can be recognised by its object name without a pointer to it.
        struct Closer : QObject {
            // Points at the fixture's zoomMenus, since a local class has no access to the fixture
            // object by itself.
            int* shown;
            explicit Closer(int* n) : shown(n) {}
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                auto* popup = qobject_cast<QMenu*>(watched);
                if (popup && event->type() == QEvent::Show && popup->objectName() == QLatin1String("mnuZoomPopup")) {
                    ++*shown;
                    // The close is put off to the next turn of the event loop, because the menu is
                    // still in the middle of being shown here. With popup as the timer's context,
                    // the call is dropped if the menu is destroyed first.
                    QTimer::singleShot(0, popup, &QMenu::close);
                }
                // Returning false passes every event on, the Show event included, so the filter
                // only watches.
                return false;
            }
        };
        closer = std::make_unique<Closer>(&zoomMenus);
        qApp->installEventFilter(closer.get());
    }

    void TearDown() override
    {
        // The filter goes before the base class tears down, so it does not see the events of that
        // clean-up. closer is null in the tests that never called closeZoomMenu().
        if (closer)
            qApp->removeEventFilter(closer.get());
        GridDialog::TearDown();
    }

    // Held as a plain QObject because Closer is known only inside closeZoomMenu(); QObject's
    // virtual destructor makes deleting it this way correct.
    std::unique_ptr<QObject> closer;
    int zoomMenus = 0;
};

// --- metric corners ----------------------------------------------------------------------------

TEST_F(Mouse, QuarterCheckOfEachCorner)
{
    // The corners are numbered upper left, lower right, lower left, upper right, not round the
    // map. Each outside point lies in the opposite quarter, wrong on both axes: for corner 0 the
    // middle lines are x = 100 and y = 75, and (150, 110) is beyond both.
    const struct {
        int corner;
        QPoint outside;
        const char* words;
    } cases[] = {
        {0, {150, 110}, " linken oberen"},
        {1, {50, 30}, " rechten unteren"},
        {2, {150, 30}, " linken unteren"},
        {3, {50, 110}, " rechten oberen"},
    };
    frmGrid& d = metric();
    Map& m = *tiklon::Map;
    // At factor 1 a window pixel is a map pixel, so the numbers pressed are the numbers expected
    // in the boxes.
    m.Bzf = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corner);
        const size_t i = size_t(c.corner);
        // All four rows are emptied in every pass, so the corner placed in the pass before has no
        // part in this one.
        for (int r = 0; r < 4; ++r)
            fillRow(d, r, "000000", "0000000", "00000", "00000");
        choose(d, c.corner);
        testenv::host().reset();
        // On the middle lines of the 200 × 150 map: taken without a word.
        press(m, 1, 100, 75);
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        EXPECT_EQ(d.txtPix_X[i]->text(), QStringLiteral(" 100"));
        EXPECT_EQ(d.txtPix_Y[i]->text(), QStringLiteral(" 75"));
        EXPECT_EQ(d.Tag, QStringLiteral("On"));
        // An accepted press moves the focus to the corner's Rechtswert box, where the user types
        // next.
        EXPECT_EQ(d.focusWidget(), d.txtX[i]);

        // In another quarter: warned; No changes nothing.
        fillRow(d, c.corner, "000000", "0000000", "00000", "00000");
        // Focus and pointer are given values that an accepted press would change. txtY[0] is not
        // the target box of any corner, so finding the focus there shows that "No" left it alone.
        d.txtY[0]->setFocus();
        ui::setMousePointer(&m, ui::vbCrosshair);
        testenv::host().answerMessage(ui::vbNo);
        press(m, 1, float(c.outside.x()), float(c.outside.y()));
        ASSERT_EQ(testenv::host().messages().size(), 1);
        const auto* warning = testenv::host().lastMessage();
        EXPECT_EQ(warning->title, QStringLiteral("Referenzpunkte der Koordinaten festlegen"));
        EXPECT_EQ(warning->style, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2);
        // The quarter's words begin with a blank of their own, so the full text has two blanks
        // after "im". The comparison is exact and depends on that.
        EXPECT_EQ(warning->text, QStringLiteral("Warnung:\nDer angeklickte Referenzpunkt liegt nicht im ") +
                                     QString::fromLatin1(c.words) +
                                     QStringLiteral(" Viertel der Karte. \nIn diesem Fall wird das Koordinatennetz "
                                                    "ungenau! \n\nWollen Sie diesen Referenzpunkt trotzdem übernehmen?"));
        EXPECT_EQ(d.txtPix_X[i]->text(), QStringLiteral("00000"));
        EXPECT_EQ(d.focusWidget(), d.txtY[0]);
        EXPECT_EQ(ui::mousePointer(&m), ui::vbCrosshair);
        // The cross position is stored before the question is asked, so it holds the refused place
        // even though the corner's boxes do not.
        EXPECT_EQ(m.XCross, c.outside.x());
    }
}

TEST_F(Mouse, FirstPressTakesTheCornerASecondOneAsks)
{
    frmGrid& d = metric(0);
    Map& m = *tiklon::Map;
    m.Bzf = 1;
    press(m, 1, 20, 30);
    EXPECT_FALSE(tiklon::frmInfo.loaded());
    EXPECT_EQ(d.txtPix_X[0]->text(), QStringLiteral(" 20"));
    EXPECT_EQ(d.txtPix_Y[0]->text(), QStringLiteral(" 30"));

    // "Nein" has to come first: it leaves 20 and 30 in the row, so the "Ja" pass still names them
    // as the old position. In the other order the second text would start from 40 and 50.
    for (const char* answer : {"Nein", "Ja"}) {
        SCOPED_TRACE(answer);
        answerInfo(QString::fromLatin1(answer));
        press(m, 1, 40, 50);
        EXPECT_TRUE(infoText.endsWith(QStringLiteral("alte X-Position: 20 --> neue X-Position:  40\r"
                                                     "alte Y-Position: 30 --> neue Y-Position:  50")))
            << infoText.toStdString();
        const bool yes = QLatin1String(answer) == QLatin1String("Ja");
        EXPECT_EQ(d.txtPix_X[0]->text(), yes ? QStringLiteral(" 40") : QStringLiteral(" 20"));
        EXPECT_EQ(d.txtPix_Y[0]->text(), yes ? QStringLiteral(" 50") : QStringLiteral(" 30"));
        // The new place was marked either way.
        EXPECT_EQ(lineOf(*m.Line2), QLineF(30, 50, 50, 50));
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(Mouse, CornerAtTwoHundredPercentScrolledTakesTheMapPixel)
{
    frmGrid& d = metric(0, 1500, 1200);
    Map& m = *tiklon::Map;
    ASSERT_TRUE(zoomedAndScrolled(m, 20));
    // The focus starts in another row, so that its move to the chosen corner's first box can be
    // seen.
    d.txtY[1]->setFocus();
    press(m, 1, 101, 51);
    // At 200 % the odd positions fall between map pixels: 101 × 0.5 = 50.5 and 51 × 0.5 = 25.5,
    // before the scroll offset. Taking the expected value from windowToMap ties the press to the
    // same rounding as the rest of the tool.
    const int x = *mapview::windowToMap(101, 0.5f, m.SX, mapview::Range::Long);
    const int y = *mapview::windowToMap(51, 0.5f, m.SY, mapview::Range::Long);
    EXPECT_EQ(d.txtPix_X[0]->text(), vb::Str((long long)x));
    EXPECT_EQ(d.txtPix_Y[0]->text(), vb::Str((long long)y));
    EXPECT_EQ(d.focusWidget(), d.txtX[0]);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// --- dispatch --------------------------------------------------------------------------------------

TEST_F(Mouse, DisabledMetricPageOnlyRecordsThePress)
{
    frmGrid& d = metric(0);
    Map& m = *tiklon::Map;
    d.picOptions[3]->setEnabled(false);
    // XCross, keyPreview and the pointer get values that a full press would overwrite. Only XDrag
    // and YDrag may change, because they are recorded before the page is looked at.
    m.XCross = 7;
    m.keyPreview = false;
    ui::setMousePointer(&m, ui::vbCrosshair);
    press(m, 1, 20, 30);
    EXPECT_EQ(m.XDrag, 20);
    EXPECT_EQ(m.YDrag, 30);
    EXPECT_EQ(m.XCross, 7);
    EXPECT_FALSE(m.keyPreview);
    EXPECT_EQ(ui::mousePointer(&m), ui::vbCrosshair);
    EXPECT_EQ(d.txtPix_X[0]->text(), QStringLiteral("00000"));
}

TEST_F(Mouse, PlacingACornerWithTheMagnifierOnAlsoZooms)
{
    frmGrid& d = metric(0);
    Map& m = *tiklon::Map;
    m.Bzf = 1;
    lupe(true);
    press(m, 1, 20, 30);
    EXPECT_EQ(d.txtPix_X[0]->text(), QStringLiteral(" 20"));
    // Bzf counts map pixels per window pixel, so a smaller number is a larger picture: halving 1
    // gives 0.5, which the title shows as 200%. The corner was taken with the factor from before
    // the zoom.
    EXPECT_EQ(m.Bzf, 0.5f);
    EXPECT_EQ(tiklon::frmMDI->windowTitle(), QStringLiteral("TIKLON:  200%"));
}

TEST_F(Mouse, PressClosesTheShownBox)
{
    Map& m = openPattern(400, 300);
    // "Neu" and "Change" stand for a box with something to hand over, and closing it copies its
    // text to the clipboard. "Text2" is the resting word, to which the tag returns after every
    // close.
    for (const char* state : {"Neu", "Change", "Text2"}) {
        SCOPED_TRACE(state);
        ui::setClipboardText(QStringLiteral("vorher"));
        // The two colours differ so that the handover can be seen: after "Change" nFarbeRA has
        // become 4, and in the other states it is still 7.
        tiklon::nRA = 4;
        tiklon::nFarbeRA = 7;
        m.BezugPoss = false;
        m.keyPreview = false;
        ui::setMousePointer(&m, ui::vbCrosshair);
        m.setBoxText(QStringLiteral("Kiefer"));
        m.Text2->Tag = QString::fromLatin1(state);
        m.Text2->show();
        press(m, 1, 300, 250);
        EXPECT_TRUE(m.Text2->isHidden());
        EXPECT_EQ(m.Text2->Tag, QStringLiteral("Text2"));
        EXPECT_TRUE(m.BezugPoss);
        EXPECT_TRUE(m.keyPreview);
        EXPECT_EQ(ui::mousePointer(&m), ui::vbDefault);
        const bool stored = QLatin1String(state) != QLatin1String("Text2");
        EXPECT_EQ(ui::clipboardText(), stored ? QStringLiteral("Kiefer") : QStringLiteral("vorher"));
        // A changed box hands its frame colour on; the redraw keeps it.
        EXPECT_EQ(tiklon::nFarbeRA, QLatin1String(state) == QLatin1String("Change") ? 4 : 7);
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(Mouse, LabelHitTakesTheHighestNumber)
{
    frmGrid& d = geographic();
    Map& m = *tiklon::Map;
    // No point is being placed.
    ui::setMousePointer(&m, ui::vbDefault);
    // The regions are built anew before each press, since a hit frees them. The index is the
    // point's number, unused numbers stay empty, and RcNr is the highest number in use.
    const auto regions = [&] {
        tiklon::arrRegion.assign(11, std::nullopt);
        tiklon::arrRegion[2] = gdi::CreateRectRgn(10, 10, 50, 50);
        tiklon::arrRegion[5] = gdi::CreateRectRgn(20, 20, 60, 60);
        m.RcNr = 5;
    };
    regions();
    // (30, 30) lies in both region 2 and region 5, which overlap between 20 and 50. The higher
    // number wins.
    press(m, 1, 30, 30);
    EXPECT_EQ(d.fraGeoPoints->Tag, QStringLiteral("5"));
    // A hit sets RcNr to 0 and drops the regions together, so no later press can meet the place of
    // an old label.
    EXPECT_EQ(m.RcNr, 0);
    EXPECT_FALSE(tiklon::arrRegion[5].has_value());

    // Outside every label nothing is chosen and the regions stay (the
    // chosen point waits for its place under the cross; here it is not placed).
    regions();
    ui::setMousePointer(&m, ui::vbDefault);
    press(m, 1, 200, 200);
    EXPECT_EQ(d.fraGeoPoints->Tag, QStringLiteral("5"));
    EXPECT_EQ(m.RcNr, 5);

    // Without the dialog a hit only frees the regions.
    tiklon::frmMDI->GridDirty = false;
    tiklon::frmGrid.unload();
    ASSERT_FALSE(tiklon::frmMDI->Gridfrm);
    regions();
    ui::setMousePointer(&m, ui::vbCrosshair);
    // (15, 15) lies in region 2 alone, so the search has to get past region 5 and the empty
    // numbers between. The cross pointer set before shows that the press still runs to its end
    // without the dialog.
    press(m, 1, 15, 15);
    EXPECT_EQ(m.RcNr, 0);
    EXPECT_EQ(ui::mousePointer(&m), ui::vbDefault);
}

TEST_F(Mouse, PressFailuresFollowTheErrorTable)
{
    openPattern(200, 150);
    struct Case {
        int number;
        bool asked;
    };
    // Zero, negative numbers, 9 and 13 are passed over in silence; the other numbers here bring up
    // the question. Where none is expected no answer is queued, and the message count confirms it.
    for (const Case c : {Case{0, false}, Case{-5, false}, Case{9, false}, Case{13, false}, Case{91, true},
                         Case{2001, true}, Case{3167, true}, Case{5, true}}) {
        SCOPED_TRACE(c.number);
        testenv::host().reset();
        if (c.asked)
            testenv::host().answerMessage(ui::vbNo);
        tiklon::PressTrap step;
        int runs = 0;
        // An error inside a step does not end the press. The step returns true and the next one
        // runs, in the way of Visual Basic's Resume Next.
        EXPECT_TRUE(step([&] {
            ++runs;
            vb::raise(c.number, QStringLiteral("kaputt"));
        }));
        EXPECT_EQ(runs, 1);  // never repeated
        bool next = false;
        EXPECT_TRUE(step([&] { next = true; }));
        EXPECT_TRUE(next);
        EXPECT_EQ(testenv::host().messages().size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("kaputt\r") + res(89));
            EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Programmfehler  2090"));
            EXPECT_EQ(testenv::host().lastMessage()->style,
                      ui::vbYesNoCancel + ui::vbExclamation + ui::vbDefaultButton2);
        }
    }
    // Yes leaves and unloads the map window once the press is done.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbYes);
    tiklon::PressTrap step;
    // After "Yes" the trap remembers that the press was left: this step and every later one return
    // false, and later ones are not even started. That is why one trap has to serve a whole press.
    EXPECT_FALSE(step([] { vb::raise(5); }));
    bool next = false;
    EXPECT_FALSE(step([&] { next = true; }));
    EXPECT_FALSE(next);
    // The window is still there at this point and goes only when the event loop runs. Unloading it
    // at once would destroy the object whose handler is still at work.
    EXPECT_TRUE(tiklon::Map.loaded());
    tiklon::frmMDI->GridDirty = false;
    QApplication::processEvents();
    EXPECT_FALSE(tiklon::Map.loaded());
}

// --- geographic points ---------------------------------------------------------------------------

TEST_F(Mouse, CrossPointerPlacesThePoint)
{
    frmGrid& d = geographic();
    Map& m = *tiklon::Map;
    m.Bzf = 1;
    ui::setMousePointer(&m, ui::vbCrosshair);
    press(m, 1, 20, 30);
    // The box stands 4 pixels right of and below the press: (20 + 4, 30 + 4).
    EXPECT_EQ(m.Text2->pos(), QPoint(24, 34));
    EXPECT_TRUE(m.Text2->isVisible());
    // The record keeps map pixels, so the scroll offset is added to the window position and the
    // point stays put when the map is scrolled.
    EXPECT_EQ(tiklon::arrGeoRfPkt[1].xPix, m.SX + 20);
    EXPECT_EQ(tiklon::arrGeoRfPkt[1].yPix, m.SY + 30);
    EXPECT_EQ(d.txt_Geo_X_Pix->text(), vb::Str((long long)(m.SX + 20)));
    // With the pointer back to default, the next press chooses or closes and does not place the
    // point again.
    EXPECT_EQ(ui::mousePointer(&m), ui::vbDefault);
    EXPECT_TRUE(m.keyPreview);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(Mouse, PressBesideTheOpenPointClosesIt)
{
    // Closing wipes the pixel position only when the tag names a point that was never taken. A
    // taken point keeps its place, and "All" names no point whose record could be wiped.
    const struct {
        const char* name;
        const char* pointTag;
        bool defined;
        qint32 xPix;
    } cases[] = {
        {"never taken", "1", false, 0},
        {"taken", "1", true, 30},
        {"no number", "All", false, 30},
    };
    frmGrid& d = geographic();
    Map& m = *tiklon::Map;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.fraGeoPoints->Tag = QString::fromLatin1(c.pointTag);
        tiklon::arrRefPkt[1].Status = c.defined;
        // Set again in every pass, because the first case ends with both values at 0.
        tiklon::arrGeoRfPkt[1].xPix = 30;
        tiklon::arrGeoRfPkt[1].yPix = 40;
        d.lblTikLonPkt->setFrameShape(QFrame::Box);
        d.lblInfo->setText(QString());
        m.Text2->Tag = QStringLiteral("Text2");
        m.Text2->show();
        // The cross pointer would turn the press into a placement, so the closing branch needs the
        // default one.
        ui::setMousePointer(&m, ui::vbDefault);
        press(m, 1, 300, 300);
        EXPECT_TRUE(m.Text2->isHidden());
        EXPECT_EQ(tiklon::arrGeoRfPkt[1].xPix, c.xPix);
        EXPECT_EQ(tiklon::arrGeoRfPkt[1].yPix, c.xPix == 0 ? 0 : 40);
        EXPECT_EQ(d.lblTikLonPkt->frameShape(), QFrame::NoFrame);
        // Not all nine points are defined.
        EXPECT_EQ(d.lblInfo->text(), res(1580));
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(Mouse, PressOnALabelChoosesItsPoint)
{
    frmGrid& d = geographic();
    Map& m = *tiklon::Map;
    tiklon::GeoRfptRecord& p3 = tiklon::arrGeoRfPkt[3];
    p3.xPix = 412;
    p3.yPix = 37;
    p3.LonText = QStringLiteral("+012,500000");
    p3.LatText = QStringLiteral("+51,123456");
    tiklon::arrRegion.assign(11, std::nullopt);
    tiklon::arrRegion[3] = gdi::CreateRectRgn(100, 100, 180, 140);
    m.RcNr = 3;
    // Disabled beforehand, so that finding it enabled below shows the choice of a point did it.
    d.txtGeoBr->setEnabled(false);
    ui::setMousePointer(&m, ui::vbDefault);
    press(m, 1, 120, 110);
    EXPECT_EQ(d.fraGeoPoints->Tag, QStringLiteral("3"));
    // The selection does not scroll, and clears the map's word.
    EXPECT_TRUE(d.fraGeoEingabe->Tag.isEmpty());
    // The point's name from the schematic.
    EXPECT_EQ(d.lblTikLonPkt->text(), QStringLiteral("P3 "));
    EXPECT_FALSE(d.lblTikLonPkt->isHidden());
    // The stored texts exactly, 15 characters each.
    EXPECT_EQ(d.txtGeoLg->text(), QStringLiteral("+012,500000    "));
    // Shorter texts are filled with blanks up to 15: the longitude above has 11 characters and
    // gets 4, this latitude has 10 and gets 5.
    EXPECT_EQ(d.txtGeoBr->text(), QStringLiteral("+51,123456     "));
    EXPECT_TRUE(d.txtGeoBr->isEnabled());
    EXPECT_EQ(d.txt_Geo_X_Pix->text(), QStringLiteral(" 412"));
    EXPECT_EQ(d.txt_Geo_Y_Pix->text(), QStringLiteral(" 37"));
    EXPECT_TRUE(m.Text2->isHidden());
}

TEST_F(Mouse, MovingAPointWithTheMouse)
{
    frmGrid& d = geographic();
    Map& m = *tiklon::Map;
    m.Bzf = 1;
    ui::setMousePointer(&m, ui::vbCrosshair);
    press(m, 1, 100, 50);
    ASSERT_TRUE(m.Text2->isVisible());
    ASSERT_EQ(m.XCross, 100);
    const QPoint box = m.Text2->pos();
    tiklon::Set_ToolbarState(false);

    // The correction as a table of events: (kind, button, x, y) and the
    // pointer and hover word after it.
    enum Kind { Move, Down, Up };
    const struct {
        Kind kind;
        int button;
        float x, y;
        int pointer;
        const char* word;
    } steps[] = {
        {Move, 0, 102, 51, ui::vbCustom, "RfPos"},
        {Move, 0, 103, 52, ui::vbCustom, "RfPos"},
        {Move, 0, 110, 50, ui::vbDefault, ""},
        {Move, 0, 104, 49, ui::vbCustom, "RfPos"},
        {Down, 1, 104, 49, ui::vbCrosshair, "Korr"},
        {Move, 1, 150, 80, ui::vbCrosshair, "Korr"},
        {Up, 1, 150, 80, ui::vbDefault, ""},
    };
    // The word in optGeogr's tag drives the steps. Within 5 pixels of (100, 50) it becomes
    // "RfPos"; at x = 110 the pointer is 10 away and the word is cleared; a press while it reads
    // "RfPos" turns it into "Korr"; the release ends the move and clears it. The order of the rows
    // therefore matters.
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.kind << " " << s.x);
        if (s.kind == Move) {
            m.Form_MouseMove(s.button, 0, s.x, s.y);
        } else if (s.kind == Down) {
            press(m, s.button, s.x, s.y);
        } else {
            // Only the release asks, so its answer is queued here and not before the loop.
            answerInfo(QStringLiteral("Ja"));
            m.Form_MouseUp(s.button, 0, s.x, s.y);
        }
        EXPECT_EQ(ui::mousePointer(&m), s.pointer);
        EXPECT_EQ(d.optGeogr->Tag, QString::fromLatin1(s.word));
        if (QLatin1String(s.word) == QLatin1String("RfPos")) {
            EXPECT_EQ(d.lblInfo->text(), res(1632));
        }
        if (s.kind == Move && s.x == 110) {
            EXPECT_EQ(d.lblInfo->text(), res(1630) + QLatin1Char('\r') + res(1635));
        }
        if (s.kind == Move && s.button == 1) {
            // The rubber band from the pointer to the box.
            EXPECT_TRUE(m.Line1->isVisible());
            // The line ends at the place the box had before the drag: the box itself stays where
            // it was while the pointer moves.
            EXPECT_EQ(lineOf(*m.Line1), QLineF(150, 80, box.x(), box.y()));
            EXPECT_EQ(d.lblInfo->text(), res(1632));
        }
    }
    // The release put the point where the button was let go.
    EXPECT_EQ(tiklon::arrGeoRfPkt[1].xPix, m.SX + 150);
    EXPECT_EQ(tiklon::arrGeoRfPkt[1].yPix, m.SY + 80);
    EXPECT_TRUE(tiklon::frmMDI->mnuRfpTake->Enabled());

    // A press while moving, with no release between: the question, and
    // "Nein" discards the placement.
    d.optGeogr->Tag = QStringLiteral("Korr");
    // Together with the word "Korr" set just before, the cross pointer recreates a move in
    // progress, as if the release had never arrived.
    ui::setMousePointer(&m, ui::vbCrosshair);
    d.lblTikLonPkt->setFrameShape(QFrame::Box);
    answerInfo(QStringLiteral("Nein"));
    press(m, 1, 160, 90);
    EXPECT_EQ(infoTitle, QStringLiteral("Koordinaten übernehmen?"));
    EXPECT_EQ(infoText, QStringLiteral("P1") + res(1624));
    EXPECT_TRUE(d.optGeogr->Tag.isEmpty());
    EXPECT_EQ(d.lblTikLonPkt->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(m.Text2->isHidden());
    EXPECT_TRUE(d.txt_Geo_X_Pix->text().isEmpty());
    EXPECT_FALSE(tiklon::frmMDI->mnuRfpTake->Enabled());
    // "Nein" closes the box and empties the dialog's texts, but the stored record keeps the place
    // of the last release, 150, and does not take the 160 just pressed.
    EXPECT_EQ(tiklon::arrGeoRfPkt[1].xPix, m.SX + 150);

    // A release with the cross pointer and nothing being moved only resets the pointer.
    m.Text2->show();
    ui::setMousePointer(&m, ui::vbCrosshair);
    // The tag no longer reads "Korr", so the visible box and the cross pointer are not enough to
    // make this release a placement at (10, 10).
    m.Form_MouseUp(1, 0, 10, 10);
    EXPECT_EQ(ui::mousePointer(&m), ui::vbDefault);
    EXPECT_EQ(tiklon::arrGeoRfPkt[1].xPix, m.SX + 150);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// --- the magnifier ---------------------------------------------------------------------------------

TEST(Magnifier, SnapsToItsStepsAndZooms)
{
    // The factor is first brought to a step; a left press then halves it and a right press doubles
    // it. So 3 counts as 2 and gives 1 or 4, and 10 counts as 8 and gives 4 or 16. The ends hold:
    // 32 does not grow and 0.0625 does not shrink. The step is not always the nearest one, as 5
    // gives the same pair as 3.
    const struct {
        float factor;
        float left;
        float right;
    } cases[] = {
        {1, 0.5f, 2},           {4.0f / 3.0f, 0.5f, 2}, {10, 4, 16},      {3, 1, 4},
        {0.3f, 0.15f, 0.6f},    {0.13f, 0.065f, 0.25f}, {0.1f, 0.125f, 0.5f}, {0.0625f, 0.0625f, 0.125f},
        {32, 16, 32},           {5, 1, 4},              {0.5f, 0.25f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        const float b = tiklon::snapMagnifierFactor(c.factor);
        EXPECT_EQ(tiklon::magnifierZoom(b, 1), c.left);
        EXPECT_EQ(tiklon::magnifierZoom(b, 2), c.right);
        // Buttons 3 and 4 belong to the zoom menu and yield no factor, so a caller has to test the
        // result before using it.
        EXPECT_FALSE(tiklon::magnifierZoom(b, 3).has_value());
        EXPECT_FALSE(tiklon::magnifierZoom(b, 4).has_value());
    }
}

TEST(Magnifier, ScrollTargets)
{
    // client 820: the middle is at 400.
    EXPECT_EQ(tiklon::magnifierScrollValue(1, 400, 100, 820, 1000), 50);
    // The pressed position on the picture is 450 + 100 = 550. It lies right of the middle, so 10
    // is added, and 560 of 1000 makes 56 percent. Left of the middle 10 is taken off; exactly on
    // it nothing changes, hence the 50 above.
    EXPECT_EQ(tiklon::magnifierScrollValue(1, 450, 100, 820, 1000), 56);  // 550 + 10
    EXPECT_EQ(tiklon::magnifierScrollValue(1, 350, 100, 820, 1000), 44);  // 450 - 10
    EXPECT_EQ(tiklon::magnifierScrollValue(2, 800, 900, 820, 1000), 100);
    EXPECT_EQ(tiklon::magnifierScrollValue(1, -100, 0, 820, 1000), 0);
}

TEST_F(Mouse, MagnifierPressesZoomInAndOut)
{
    Map& m = openPattern(1600, 1200);
    lupe(true);
    ASSERT_EQ(m.Bzf, 1);
    press(m, 1, 100, 100);
    EXPECT_EQ(m.Bzf, 0.5f);
    EXPECT_EQ(tiklon::frmMDI->windowTitle(), QStringLiteral("TIKLON:  200%"));
    EXPECT_EQ(m.RcNr, 0);
    // Each right press doubles the factor: 0.5 to 1, then to 2, and to 4 with the last one below.
    press(m, 2, 100, 100);
    press(m, 2, 100, 100);
    EXPECT_EQ(m.Bzf, 2);
    // Nothing of the common ending runs.
    m.keyPreview = false;
    press(m, 2, 100, 100);
    EXPECT_FALSE(m.keyPreview);
    EXPECT_EQ(m.Bzf, 4);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(Mouse, ModifierOrMiddleButtonOpensTheZoomMenu)
{
    Map& m = openPattern(1600, 1200);
    lupe(true);
    closeZoomMenu();
    const QString title = tiklon::frmMDI->windowTitle();
    const struct {
        int button;
        int shift;
    } cases[] = {{1, 1}, {2, 2}, {1, 4}, {4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << "/" << c.shift);
        // 4/3 lies between two steps, so the snap to 1 is visible, while a zoom would have given
        // 0.5 or 2.
        m.Bzf = 4.0f / 3.0f;
        const int before = zoomMenus;
        int button = c.button;
        int shift = c.shift;
        // Called directly with variables, because the handler writes to its button argument and
        // the new value is checked below.
        m.Form_MouseDown(button, shift, 50, 50);
        EXPECT_EQ(zoomMenus, before + 1);
        EXPECT_EQ(m.Bzf, 1.0f);  // snapped, not zoomed
        EXPECT_EQ(tiklon::frmMDI->windowTitle(), title);
        // A held modifier turns the button into 3, for which there is no zoom factor. The middle
        // button arrives as 4 and needs no change.
        EXPECT_EQ(button, c.shift > 0 ? 3 : c.button);
    }
}

TEST_F(Mouse, MagnifierScrollsTowardsThePressAndLeavesHiddenBars)
{
    // Wide and low: only the horizontal bar shows.
    Map& m = openPattern(6000, 100);
    lupe(true);
    ASSERT_FALSE(m.HScroller->isHidden());
    ASSERT_TRUE(m.VScroller->isHidden());
    // setValue() reports the change at once, so the tag has to be set before it and cleared after
    // it. 37 is a mark: a press that touched the hidden bar would replace it.
    m.VScroller->Tag = QStringLiteral("-1");
    m.VScroller->setValue(37);
    m.VScroller->Tag.clear();
    // Far right at the right edge: the target lies past the picture.
    m.HScroller->setValue(100);
    // Without a real scroll offset the press at the right edge would not be far right on the
    // picture.
    ASSERT_GT(m.SX, 0);
    press(m, 2, float(m.width() - 5), 20);
    EXPECT_EQ(m.HScroller->value(), 100);
    EXPECT_EQ(m.VScroller->value(), 37);
    EXPECT_TRUE(m.HScroller->Tag.isEmpty());
    EXPECT_EQ(m.Bzf, 2);
    // Far left at the left edge: before it.
    m.HScroller->setValue(0);
    // A left press at x = 0 aims before the start of the picture, so the bar stays at 0.
    press(m, 1, 0, 20);
    EXPECT_EQ(m.HScroller->value(), 0);
    EXPECT_EQ(m.VScroller->value(), 37);
}

// --- movement: hints, scrolling, read-out ------------------------------------------------------------

TEST_F(Mouse, MetricReadOut)
{
    Map& m = openPattern(400, 300);
    tiklon::frmMDI->mnuPosKoordinaten_Click();
    m.Bzf = 1;
    // Pixel (100, 200) is tied to 612000 east and 5345000 north, at 2 m per pixel and without
    // inclination. The pointer at (150, 260) is 50 right and 60 down: 612000 + 100 = 612100 and
    // 5345000 - 120 = 5344880. North falls because y grows downwards.
    tiklon::nGridX1 = 100;
    tiklon::nGridY1 = 200;
    tiklon::nGridX0 = 612000;
    tiklon::nGridY0 = 5345000;
    tiklon::dGridDist = 2;
    tiklon::dInclin = 0;
    tiklon::strZone = QStringLiteral("4");
    tiklon::strMeridian = QStringLiteral("12");
    const struct {
        int grid;
        const char* panel2;
        const char* panel3;
    } cases[] = {
        {20, " Zone: 4", " UTM-Koordinaten "},
        {22, "Zone: 4  Mittelmeridian:12°", " GK-Koordinaten "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        m.Grid = c.grid;
        // Both grids use the code "G". Without clearing it the second pass would take panels 2 and
        // 3 as already written and keep the texts of the first.
        tiklon::frmMDI->InfoBar->Tag.clear();
        m.Form_MouseMove(0, 0, 150, 260);
        EXPECT_EQ(panel(1), QStringLiteral("Ost:612 100   Nord:5344 880 m"));
        // Read as UTF-8 because of the degree sign; the text for panel 3 is plain ASCII.
        EXPECT_EQ(panel(2), QString::fromUtf8(c.panel2));
        EXPECT_EQ(panel(3), QString::fromLatin1(c.panel3));
        EXPECT_EQ(tiklon::frmMDI->InfoBar->Tag, QStringLiteral("G"));
        // Panel 1 follows every move; the others are written once.
        tiklon::frmMDI->InfoBar->setPanelText(2, QStringLiteral("x"));
        m.Form_MouseMove(0, 0, 151, 260);
        EXPECT_EQ(panel(1), QStringLiteral("Ost:612 102   Nord:5344 880 m"));
        EXPECT_EQ(panel(2), QStringLiteral("x"));
    }
}

TEST_F(Mouse, PixelAndMillimetreReadOutAtTwoHundredPercentScrolled)
{
    Map& m = openPattern(1500, 1200);
    tiklon::frmMDI->mnuZoom200_Click();
    m.HScroller->setValue(40);
    m.VScroller->setValue(30);
    ASSERT_GT(m.SX, 0);
    m.Form_MouseMove(0, 0, 101, 50);
    // 101 at 200 % is 50.5 before the offset, so the read-out has to round as windowToMap does.
    const int x = *mapview::windowToMap(101, 0.5f, m.SX, mapview::Range::Long);
    const int y = *mapview::windowToMap(50, 0.5f, m.SY, mapview::Range::Long);
    EXPECT_EQ(panel(1), QStringLiteral("|_ %1 : %2 Pixel").arg(x).arg(y));
    EXPECT_EQ(panel(2), QStringLiteral(" Abstand vom linken oberen Karteneck "));
    EXPECT_EQ(panel(3), QString());

    // Millimetres: the map position times the scale, or one screen pixel
    // in millimetres while no scale is set.
    tiklon::frmMDI->mnuPosMeter_Click();
    m.MASS = 0.5f;
    m.Form_MouseMove(0, 0, 100, 50);
    const auto mm = [](float v) { return vb::Format(v, QStringLiteral("#####0.0")); };
    // Window pixels become map pixels before the scale applies: 100 and 50 are halved to 50 and
    // 25, the offset is added, and the sum is multiplied by MASS. Unlike the pixel read-out,
    // nothing is rounded before the formatting.
    EXPECT_EQ(panel(1), QStringLiteral("|_ ") + mm((50.0f + float(m.SX)) * 0.5f) + QStringLiteral(" : ") +
                            mm((25.0f + float(m.SY)) * 0.5f) + QStringLiteral(" mm"));
    m.MASS = 0;
    m.Form_MouseMove(0, 0, 100, 50);
    const float pixel = float(m.surface().ScaleX(1, gdi::ScaleMode::Pixels, gdi::ScaleMode::Millimetres));
    // An inch of 25.4 mm over 96 pixels is about 0.265 mm, so the test requires a surface of 96
    // dpi.
    ASSERT_NEAR(pixel, 25.4 / 96, 1e-6);
    EXPECT_EQ(panel(1), QStringLiteral("|_ ") + mm((50.0f + float(m.SX)) * pixel) + QStringLiteral(" : ") +
                            mm((25.0f + float(m.SY)) * pixel) + QStringLiteral(" mm"));
    EXPECT_EQ(panel(2), QStringLiteral(" Abstand vom linken oberen Karteneck "));
}

TEST_F(Mouse, IncompleteGraticuleFallsBackToPixels)
{
    Map& m = openPattern(400, 300);
    tiklon::forms::frmMDI& main = *tiklon::frmMDI;
    main.mnuPosKoordinaten_Click();
    m.Grid = 18;
    m.Bzf = 1;
    tiklon::bGeoLinesComplete = false;
    main.InfoBar->setPanelText(1, QStringLiteral("vorher"));
    // The first move finds the graticule incomplete and only switches to pixels: the coordinates
    // item is unchecked and disabled, and panel 1 keeps its text. The read-out starts with the
    // move after it.
    m.Form_MouseMove(0, 0, 40, 30);
    EXPECT_FALSE(main.mnuPosKoordinaten->Checked());
    EXPECT_FALSE(main.mnuPosKoordinaten->Enabled());
    EXPECT_TRUE(main.mnuPosPix->Checked());
    EXPECT_EQ(panel(1), QStringLiteral("vorher"));
    m.Form_MouseMove(0, 0, 40, 30);
    EXPECT_EQ(panel(1), QStringLiteral("|_ %1 : %2 Pixel").arg(m.SX + 40).arg(m.SY + 30));
}

TEST_F(Mouse, HoverSquareOfTheEditedPoint)
{
    // The limit of 5 pixels is itself outside, on both sides. Each axis is tried with the other on
    // the centre, so either one alone can rule the point out.
    const struct {
        float dx;
        bool inside;
    } cases[] = {{-5, false}, {-4.9f, true}, {0, true}, {4.9f, true}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        EXPECT_EQ(tiklon::onEditedPoint(100 + c.dx, 50, 100, 50), c.inside);
        EXPECT_EQ(tiklon::onEditedPoint(100, 50 + c.dx, 100, 50), c.inside);
    }
    frmGrid& d = geographic();
    Map& m = *tiklon::Map;
    m.XCross = 100;
    m.YCross = 50;
    m.Text2->show();
    m.Form_MouseMove(0, 0, 95, 50);
    EXPECT_TRUE(d.optGeogr->Tag.isEmpty());
    // 95.1 is 4.9 from the cross at 100 and counts as on the point; 95 in the move before is
    // exactly 5 away and does not.
    m.Form_MouseMove(0, 0, 95.1f, 50);
    EXPECT_EQ(d.optGeogr->Tag, QStringLiteral("RfPos"));
}

TEST_F(Mouse, HeldButtonScrollsAtTheEdgesOnly)
{
    Map& m = openPattern(3000, 3000);
    ASSERT_FALSE(m.HScroller->isHidden());
    ASSERT_FALSE(m.VScroller->isHidden());
    m.HScroller->setValue(10);
    m.VScroller->setValue(10);
    tiklon::forms::frmMDI& main = *tiklon::frmMDI;
    // "Zz" and "vorher" are marks: while a button is held, the move scrolls and writes neither a
    // hint nor a read-out.
    main.InfoBar->Tag = QStringLiteral("Zz");
    main.InfoBar->setPanelText(1, QStringLiteral("vorher"));
    const float w = float(m.width());
    const float h = float(m.height());
    // The rows build on one another, as the bars are not reset between them: across goes 10, 9,
    // 10, 10, 9 and down 10, 10, 10, 11, 10. The edge strip is less than 50 pixels wide, so 49.9
    // scrolls and exactly 50 does not.
    const struct {
        float x, y;
        int across, down;
    } cases[] = {
        {w - 50, 200, 10, 10},   // on the edge's border: no scroll
        {49.9f, 200, 9, 10},     // left
        {w - 49.9f, 200, 10, 10},  // and back right
        {200, h - 10, 10, 11},   // down
        {10, 10, 9, 10},         // the corner: both
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        m.Form_MouseMove(1, 0, c.x, c.y);
        EXPECT_EQ(m.HScroller->value(), c.across);
        EXPECT_EQ(m.VScroller->value(), c.down);
        EXPECT_EQ(panel(1), QStringLiteral("vorher"));
        EXPECT_EQ(main.InfoBar->Tag, QStringLiteral("Zz"));
    }
    // At the far end it scrolls no further.
    m.HScroller->setValue(100);
    m.Form_MouseMove(1, 0, w - 10, 200);
    EXPECT_EQ(m.HScroller->value(), 100);
}

TEST_F(Mouse, HintsAreWrittenOncePerCode)
{
    Map& m = openPattern(400, 300);
    tiklon::forms::frmMDI& main = *tiklon::frmMDI;
    main.InfoBar->setPanelVisible(4, true);

    // The magnifier's hints.
    lupe(true);
    m.Form_MouseMove(0, 0, 40, 30);
    EXPECT_EQ(main.InfoBar->Tag, QStringLiteral("lp"));
    EXPECT_EQ(panel(1), res(52) + res(441));
    EXPECT_EQ(panel(2), res(75) + res(442));
    EXPECT_EQ(panel(3), res(444));
    EXPECT_FALSE(main.InfoBar->panelVisible(4));
    // The info bar's tag holds the code of the hint last written, and a move that finds its own
    // code there writes nothing. The "x" would vanish if the hint were written again.
    main.InfoBar->setPanelText(1, QStringLiteral("x"));
    m.Form_MouseMove(0, 0, 41, 30);
    EXPECT_EQ(panel(1), QStringLiteral("x"));
    lupe(false);

    // A label under the pointer: its hint and the hand.
    tiklon::rgnEintraege = gdi::CreateRectRgn(100, 100, 150, 130);
    m.Form_MouseMove(0, 0, 120, 110);
    EXPECT_EQ(main.InfoBar->Tag, QStringLiteral("Rg"));
    EXPECT_EQ(panel(1), res(52));
    EXPECT_EQ(panel(2), res(140) + res(440));
    EXPECT_EQ(ui::mousePointer(&m), ui::vbCustom);
    main.InfoBar->setPanelText(1, QStringLiteral("x"));
    m.Form_MouseMove(0, 0, 121, 110);
    EXPECT_EQ(panel(1), QStringLiteral("x"));
    // Off the label: the pointer back and the read-out.
    m.Form_MouseMove(0, 0, 20, 10);
    EXPECT_EQ(ui::mousePointer(&m), ui::vbDefault);
    EXPECT_EQ(main.InfoBar->Tag, QStringLiteral("0"));
    EXPECT_TRUE(m.Line1->isHidden());

    // The coordinate box shown: its hint only once it holds a text.
    m.Text2->show();
    m.setBoxText(QString());
    main.InfoBar->setPanelText(1, QStringLiteral("vorher"));
    // With the box shown but empty, neither the hint nor the read-out is written. Panel 1
    // otherwise follows every move, so the old text shows that both were left out.
    m.Form_MouseMove(0, 0, 20, 10);
    EXPECT_EQ(panel(1), QStringLiteral("vorher"));
    m.setBoxText(QStringLiteral("P1"));
    m.Form_MouseMove(0, 0, 20, 10);
    EXPECT_EQ(main.InfoBar->Tag, QStringLiteral("Tx1"));
    EXPECT_EQ(panel(1), res(1635));
    // The region is shared state that outlives the map window, so it is cleared here for the tests
    // that follow.
    tiklon::rgnEintraege.reset();
}

TEST_F(Mouse, CrossPointerDrawsTheCrosshair)
{
    Map& m = openPattern(400, 300);
    ui::setMousePointer(&m, ui::vbCrosshair);
    m.Form_MouseMove(0, 0, 40, 30);
    EXPECT_TRUE(m.Line1->isVisible() && m.Line2->isVisible());
    // The lines span the whole window and cross at the pointer: Line1 upright at x = 40, Line2
    // level at y = 30.
    EXPECT_EQ(lineOf(*m.Line1), QLineF(40, 0, 40, m.height()));
    EXPECT_EQ(lineOf(*m.Line2), QLineF(0, 30, m.width(), 30));
    EXPECT_EQ(m.XDrag, 40);
    // The read-out goes on under the cross, so the user can see the pixel before placing a point
    // on it.
    EXPECT_EQ(panel(1), QStringLiteral("|_ %1 : %2 Pixel").arg(m.SX + 40).arg(m.SY + 30));
}

// The window's own events reach the handlers.
TEST_F(Mouse, QtEventsReachTheHandlers)
{
    Map& m = openPattern(1600, 1200);
    QTest::mouseMove(&m, QPoint(30, 20));
    EXPECT_EQ(panel(1), QStringLiteral("|_ %1 : %2 Pixel").arg(m.SX + 30).arg(m.SY + 20));
    lupe(true);
    // A click delivers a press and a release. The factor of 0.5 shows that the pair zooms once,
    // not twice.
    QTest::mouseClick(&m, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(m.Bzf, 0.5f);
}

}  // namespace
