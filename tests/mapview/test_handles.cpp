// The selection handles around the frame, their drags (the frame label
// resized live, a line or area moved whole with its not-xor outline), the
// picture's and the reference point's presses and drops, and the
// grid-square label.
#include "InPlaceFixture.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/LineAreaWindows.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "entries/VertexCorrection.h"
#include "exchange/PaintPrograms.h"
#include "exchange/frmClipboard.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlDrag.h"
#include "mapview/ControlPlace.h"
#include "mapview/EntryRegions.h"
#include "mapview/Handles.h"
#include "mapview/Redraw.h"
#include "mapview/ShapeCode.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/PanelStatusBar.h"
#include "support/TestEnv.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>

using namespace inplace;

namespace {

// Sets the place through mapview's own setters, which take fractions of a pixel, so a test can
// compare exact values such as 117.5. The frame is left hidden or shown as it was; a test that
// needs it visible calls show itself.
void placeFrame(forms::Map& map, float l, float t, float w, float h, int code = 0)
{
    mapview::setLeft(map.Shape, l);
    mapview::setTop(map.Shape, t);
    mapview::setWidth(map.Shape, w);
    mapview::setHeight(map.Shape, h);
    mapview::setShapeCode(*map.Shape, code);
}

// Reads the place back through mapview and not through QWidget::pos, because pos holds whole
// pixels and would lose the half in a handle's 117.5.
QPointF placeOf(const QWidget* w)
{
    return QPointF(mapview::leftOf(w), mapview::topOf(w));
}

// The label's place as a rectangle in the same unrounded units, so that one comparison covers all
// four values.
QRectF frameOf(const QWidget* w)
{
    const mapview::ControlPlace p = mapview::placeOf(w);
    return QRectF(p.Left, p.Top, p.Width, p.Height);
}

// The frame L 100, T 50, W 41, H 20: its handles, clockwise from the top left.
const QPointF kAround[8] = {{93, 43}, {117.5, 43}, {141, 43}, {141, 57}, {141, 70}, {117.5, 70}, {93, 70}, {93, 57}};

// The shown square of a handle: its place at the nearest pixel, halves to even.
QRect shownSquare(QPointF p)
{
    // The top middle handle at 117.5 is looked for at 118. The square is 7 by 7, so a fully black
    // handle counts 49 pixels in blackIn.
    return QRect(int(std::nearbyint(p.x())), int(std::nearbyint(p.y())), 7, 7);
}

int blackIn(const QImage& image, QRect r)
{
    // Counts the pure black pixels, with both edges of the rectangle included. The rectangle must
    // lie inside the image, as pixel has no valid answer outside it.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) | 0xff000000u) == qRgb(0, 0, 0);
    return n;
}

// A figure row whose x, y, w and h land in Xmap, Ymap, Xline and Yline; the handle drop test reads
// them back from there. The closing 20 is the row's Typ.
Row figure(int x, int y, int w, int h)
{
    return {QStringLiteral("Figur1"), QString(), QStringLiteral("F 1"), 1, 0, 15, 0, x, y, w, h, 20};
}

// A line or area row with no label.
Row poly(const QString& id)
{
    // Position 0, 0 matters to the move tests: after a drop, the entry's Xmap and Ymap are then
    // simply the distance moved. The closing 4 is the Typ.
    return {id, QStringLiteral("Weg"), QStringLiteral("Arial"), -1, 0, 15, -1, 0, 0, 1, 1, 4};
}

// Cancels a running drag from the keyboard. The key goes to whatever widget has the focus, or to
// the map if none has.
void escape(forms::Map& map, QPoint pointer)
{
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &map, Qt::Key_Escape);
    // The button is still down after the key, so it is let go here; otherwise the next press would
    // begin with the mouse button already held.
    releaseAt(map, pointer);
}

// Takes an SQL expression, so several columns can be joined with bars and compared as one string,
// such as 100|50|41|20.
QString fieldsOf(int row, const char* columns)
{
    return field(row, columns);
}

// The current row's Typ.
void setTyp(int typ)
{
    // Works on whichever record is current, so the caller must have set the bookmark first. The
    // value may only be assigned between Edit and Update, and Update is what stores it.
    doc::rsMapData.Edit();
    doc::rsMapData.Fields("Typ").setValue(typ);
    doc::rsMapData.Update();
}

using Handles = InPlace;

}  // namespace

// --- showing -----------------------------------------------------------------

TEST_F(Handles, EightHandlesSitJustOutsideTheFrameAsBlackSquares)
{
    forms::Map& map = mapWith({});
    placeFrame(map, 100, 50, 41, 20);
    mapview::Show_Handles(1);
    // Visual Basic pointer numbers for the sizing arrows: 8 and 6 are the diagonals, 7 is vertical
    // and 9 horizontal. Opposite handles share an arrow, which is why the four values repeat after
    // handle 3.
    const int pointers[8] = {8, 7, 6, 9, 8, 7, 6, 9};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const QLabel* h = map.lblHandle[size_t(i)];
        // For this frame the left handles stand at 100 - 7 = 93 and the right ones at 100 + 41 =
        // 141. The middle ones stand at the centre less 3, so 100 + 20.5 - 3 = 117.5 across and 50
        // + 10 - 3 = 57 down.
        EXPECT_EQ(placeOf(h), kAround[i]);
        EXPECT_FALSE(h->isHidden());
        EXPECT_TRUE(h->isEnabled());
        EXPECT_EQ(h->size(), QSize(7, 7));
        EXPECT_EQ(ui::mousePointer(h), pointers[i]);
    }
    EXPECT_EQ(frameOf(map.lblShape), QRectF(100, 50, 41, 20));
    EXPECT_FALSE(map.lblShape->isHidden());
    EXPECT_EQ(mapview::dragMode(map.lblShape), 0);
    EXPECT_TRUE(map.Shape->isHidden());  // showing never shows the frame
    // What the window shows: black squares there, the white map between.
    const QImage shown = map.grab().toImage();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(blackIn(shown, shownSquare(kAround[i])), 49) << i;
    EXPECT_EQ(blackIn(shown, QRect(105, 55, 30, 10)), 0);
}

// Odd indexes are the edge middles. They must get their places even while hidden, so a later
// change of shape finds no handle standing at an old frame.
TEST_F(Handles, ASquareOrCircleShowsItsCornersOnlyAndPlacesTheEdgesAllTheSame)
{
    forms::Map& map = mapWith({});
    for (const int code : {1, 3}) {
        SCOPED_TRACE(code);
        // Hides everything left from the previous shape code, so each pass starts without a
        // visible edge handle.
        mapview::Show_Handles(0);
        placeFrame(map, 100, 50, 41, 20, code);
        mapview::Show_Handles(1);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(map.lblHandle[size_t(i)]->isHidden(), i % 2 == 1) << i;
            EXPECT_EQ(placeOf(map.lblHandle[size_t(i)]), kAround[i]) << i;
        }
    }
}

// Hiding and showing are not mirror images: Show_Handles(0) hides the frame too, but
// Show_Handles(1) leaves the frame's visibility alone. Code that wants the frame back after hiding
// must show it itself.
TEST_F(Handles, HidingTakesTheFrameAlongAndASecondShowingPlacesEveryHandleAgain)
{
    forms::Map& map = mapWith({});
    placeFrame(map, 100, 50, 41, 20);
    map.Shape->show();
    mapview::Show_Handles(1);
    EXPECT_FALSE(map.Shape->isHidden());
    mapview::Show_Handles(0);
    EXPECT_TRUE(map.Shape->isHidden());
    EXPECT_TRUE(map.lblShape->isHidden());
    for (const QLabel* h : map.lblHandle)
        EXPECT_TRUE(h->isHidden());
    // Around the hidden frame the label and the handles appear alone.
    mapview::Show_Handles(1);
    EXPECT_TRUE(map.Shape->isHidden());
    EXPECT_FALSE(map.lblShape->isHidden());
    // The frame moved: a second showing follows it.
    placeFrame(map, 200, 100, 40, 40);
    mapview::Show_Handles(1);
    // Traced for 200, 100, 40, 40: the corner is 7 outside on both axes, the top middle is 200 +
    // 20 - 3 = 217, the bottom right is 240, 140, and the left middle is 100 + 20 - 3 = 117 down.
    EXPECT_EQ(placeOf(map.lblHandle[0]), QPointF(193, 93));
    EXPECT_EQ(placeOf(map.lblHandle[1]), QPointF(217, 93));
    EXPECT_EQ(placeOf(map.lblHandle[4]), QPointF(240, 140));
    EXPECT_EQ(placeOf(map.lblHandle[7]), QPointF(193, 117));
    EXPECT_EQ(frameOf(map.lblShape), QRectF(200, 100, 40, 40));
}

// The frame and its handles over the example map, as docs/selection-handles.png
// shows them (VK_SCREENSHOT_HANDLES names the file to write; the status bar
// then names the neutral program folder of scripts/screenshots, VK_SHOT_HOME).
TEST_F(Handles, ScreenshotOfAFrameWithItsHandlesOverTheExampleMap)
{
    // Without this variable the test still runs and checks the handles over a real picture; it
    // merely writes no file.
    const QByteArray screenshot = qgetenv("VK_SCREENSHOT_HANDLES");
    const QString home = qEnvironmentVariable("VK_SHOT_HOME");
    if (!screenshot.isEmpty() && !home.isEmpty()) {
        const QString program = home + QStringLiteral("/.local/share/Velkor");
        nextMapFolder = home + QStringLiteral("/Karten");
        // The folders and the program folder have to be in place before openMap runs below, since
        // the window takes its paths from them.
        ASSERT_TRUE(QDir().mkpath(program));
        ASSERT_TRUE(QDir().mkpath(nextMapFolder));
        vb::setProgramFolder(program);
    }
    QImage picture(QStringLiteral(VK_BIN_DIR "/Beispiele/Karte.bmp"));
    ASSERT_FALSE(picture.isNull());
    forms::Map& map = mapfixture::openMap(picture.convertToFormat(QImage::Format_RGB888), QSize(900, 700));
    map.Bzf = 1;
    map.kn = 0;
    openEntryTable({header()});
    map.Tag = QStringLiteral("Map");
    mapview::Update_MapView();
    QCoreApplication::processEvents();
    placeFrame(map, 240, 150, 161, 90);
    map.Shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    map.Shape->show();
    mapview::Show_Handles(1);
    const QImage shown = map.grab().toImage();
    // The expected squares come from the handles' current places and not from kAround, because
    // this frame is a different one.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(blackIn(shown, shownSquare(placeOf(map.lblHandle[size_t(i)]))), 49) << i;
    if (!screenshot.isEmpty()) {
        // Grabs the whole main window with its status bar, whereas the check above looks at the
        // map alone.
        EXPECT_TRUE(frmMDI->grab().toImage().save(QString::fromLocal8Bit(screenshot)));
    }
}

// --- resize feedback -----------------------------------------------------------

TEST_F(Handles, ADraggedHandleResizesTheFrameLabelAtOnce)
{
    const QRectF before(100, 50, 41, 20);
    // The dragged edge is measured against the opposite one. Left and top edges accept a distance
    // of exactly 5, while right and bottom edges need more than 5. A corner that fails on its
    // second axis keeps what the first already changed: handle 2 at 160, 66 gets width 160 - 100 =
    // 60, but 70 - 66 = 4 is too close, so top and height stay and the tag is not set.
    const struct {
        int handle;
        float x, y;
        QRectF frame;
        bool change;
    } cases[] = {
        {0, 137, 66, before, false},  // 4 pixels from handle 4 both ways
        {0, 120, 66, before, false},  // too close vertically only
        {0, 136, 65, {136, 65, 5, 5}, true},  // exactly 5: taken
        {0, 90, 40, {90, 40, 51, 30}, true},
        {1, 0, 60, {100, 60, 41, 10}, true},
        {1, 0, 66, before, false},
        {2, 160, 40, {100, 40, 60, 30}, true},
        {2, 160, 66, {100, 50, 60, 20}, false},  // the width stays, then it stops
        {3, 150, 0, {100, 50, 50, 20}, true},
        {3, 105, 0, before, true},  // dx exactly 5: not taken
        {3, 90, 57, before, true},  // past the left edge
        {4, 150, 80, {100, 50, 50, 30}, true},
        {5, 0, 55, before, true},  // dy exactly 5
        {5, 0, 90, {100, 50, 41, 40}, true},
        {6, 95, 90, {95, 50, 46, 40}, true},
        {6, 137, 90, {100, 50, 41, 40}, false},  // the height stays, then it stops
        {7, 130, 0, {130, 50, 11, 20}, true},
        {7, 137, 0, before, false},
    };
    forms::Map& map = mapWith({});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.handle << " to " << c.x << ", " << c.y);
        placeFrame(map, 100, 50, 41, 20);
        mapview::Show_Handles(1);
        // A known earlier value shows whether this step wrote the tag. The tag alone does not
        // prove a new size: handle 3 at 105 writes Change although the frame stays as it was.
        map.lblShape->Tag = QStringLiteral("Old");
        map.HandleNr = c.handle;
        // Calls the drag handler directly with state 2, which in Visual Basic means the pointer
        // moves within the target. No mouse press is needed, but HandleNr must name the dragged
        // handle beforehand, as a press would have done.
        map.Form_DragOver(map.lblHandle[size_t(c.handle)], c.x, c.y, 2);
        EXPECT_EQ(frameOf(map.lblShape), c.frame);
        EXPECT_EQ(map.lblShape->Tag, c.change ? QStringLiteral("Change") : QStringLiteral("Old"));
        // The handle follows the pointer; the others stay.
        EXPECT_EQ(placeOf(map.lblHandle[size_t(c.handle)]), QPointF(c.x, c.y));
        // Handle 4 serves as the untouched one, unless it is the one being dragged; then handle 0
        // takes its place.
        const int other = c.handle == 4 ? 0 : 4;
        EXPECT_EQ(placeOf(map.lblHandle[size_t(other)]), kAround[other]);
    }
}

TEST_F(Handles, AroundALineOrAreaAHandleDragShowsNothing)
{
    forms::Map& map = mapWith({});
    placeFrame(map, 100, 50, 41, 20);
    mapview::Show_Handles(1);
    map.lblShape->Tag = QStringLiteral("Old");
    // The size pointer on handle 2 is what tells the drag step that the handles belong to a line
    // or area. Openings by Draw_Poly set the same mark, as the area tests confirm.
    ui::setMousePointer(map.lblHandle[2], ui::vbSizePointer);
    map.HandleNr = 0;
    map.Form_DragOver(map.lblHandle[0], 120, 60, 2);
    EXPECT_EQ(placeOf(map.lblHandle[0]), kAround[0]);
    EXPECT_EQ(frameOf(map.lblShape), QRectF(100, 50, 41, 20));
    EXPECT_EQ(map.lblShape->Tag, QStringLiteral("Old"));
}

// Runs the same press and move twice, first cancelled and then dropped. The order matters: the
// second pass starts from the frame that the cancel restored, so an incomplete restore would show
// up there too.
TEST_F(Handles, AHandlePressResizesLiveACancelPutsAllBackAndTheDropStoresTheFigure)
{
    forms::Map& map = mapWith({figure(100, 50, 41, 20)});
    // Bookmark 2 and row index 1 mean the same entry: bookmarks count from 1 and the index from 0,
    // with the header row ahead of the entry.
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    map.Lesezeichen = QStringLiteral("2");
    placeFrame(map, 100, 50, 41, 20);
    mapview::Show_Handles(1);
    map.lblShape->Tag = QStringLiteral("Old");
    const QString stored = fieldsOf(1, "\"Xmap\"||'|'||\"Ymap\"||'|'||\"Xline\"||'|'||\"Yline\"");
    ASSERT_EQ(stored, QStringLiteral("100|50|41|20"));
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop);
        // Handle 4 covers 141 to 147 across and 70 to 76 down. XDrag and YDrag then hold the
        // handle's corner, 141 and 70, and not the pressed point.
        pressAt(map, QPoint(144, 73));  // inside handle 4
        ASSERT_TRUE(map.drag().active());
        EXPECT_EQ(map.drag().source(), map.lblHandle[4]);
        EXPECT_EQ(map.HandleNr, 4);
        EXPECT_EQ(map.XDrag, 141);
        EXPECT_EQ(map.YDrag, 70);
        EXPECT_FALSE(map.lblHandle[4]->isEnabled());
        EXPECT_FALSE(map.lblShape->isEnabled());
        EXPECT_EQ(map.lblShape->frameShape(), QFrame::Box);
        moveTo(map, QPoint(160, 90));
        // The frame's new corner is the pointer itself: 160 - 100 = 60 wide and 90 - 50 = 40 high.
        // The offset of 3 within the handle at the press is not subtracted.
        EXPECT_EQ(frameOf(map.lblShape), QRectF(100, 50, 60, 40));
        EXPECT_EQ(map.lblShape->Tag, QStringLiteral("Change"));
        if (!drop) {
            escape(map, QPoint(160, 90));
            EXPECT_FALSE(map.drag().active());
            EXPECT_EQ(frameOf(map.lblShape), QRectF(100, 50, 41, 20));
            EXPECT_EQ(map.lblShape->Tag, QStringLiteral("Old"));
            EXPECT_EQ(map.lblShape->frameShape(), QFrame::NoFrame);
            EXPECT_TRUE(map.lblShape->isEnabled());
            EXPECT_TRUE(map.lblHandle[4]->isEnabled());
            EXPECT_EQ(placeOf(map.lblHandle[4]), kAround[4]);
            EXPECT_EQ(placeOf(map.lblHandle[1]), kAround[1]);
            // The table must be untouched by a cancelled drag, since the live resize works on the
            // label only and the row is written by the drop.
            EXPECT_EQ(fieldsOf(1, "\"Xmap\"||'|'||\"Ymap\"||'|'||\"Xline\"||'|'||\"Yline\""), stored);
        } else {
            releaseAt(map, QPoint(160, 90));
            EXPECT_FALSE(map.drag().active());
            EXPECT_EQ(fieldsOf(1, "\"Xmap\"||'|'||\"Ymap\"||'|'||\"Xline\"||'|'||\"Yline\""),
                      QStringLiteral("100|50|60|40"));
            // The handles around the new frame.
            EXPECT_EQ(placeOf(map.lblHandle[4]), QPointF(160, 90));
            EXPECT_TRUE(map.lblHandle[4]->isEnabled());
        }
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// --- a line or area moved whole ---------------------------------------------------

class LineMove : public Handles {
protected:
    // Opens a map with one area of four vertices, selected and with its handles around it. Each
    // call builds the map anew, so loops can use it without carrying over an earlier move.
    forms::Map& openArea()
    {
        entries::setStandardPalette();
        // The vertices live in a table of their own, named after the entry. The statement must be
        // set before mapWith, which uses it while the map is created.
        nextMapSql = {pointTableSql(QStringLiteral("Flaeche1"), {{100, 100}, {200, 100}, {200, 180}, {100, 180}})};
        forms::Map& map = mapWith({poly(QStringLiteral("Flaeche1"))});
        doc::rsMapData.setBookmark(QStringLiteral("2"));
        map.Lesezeichen = QStringLiteral("2");
        entries::Get_Farben();
        // Runs after the entry has been made current, and lays the handles around the outline with
        // the size pointer that marks a line or area.
        entries::Draw_Poly(true, 4);
        return map;
    }
};

TEST_F(LineMove, AnyHandleDragsTheFrameLabelAndTheOutlineFollowsInNotXor)
{
    // The four corners, each on a freshly opened area. Whichever is pressed, the drag's source is
    // the frame label and not the handle; HandleNr alone remembers which corner it was.
    for (const int index : {0, 2, 4, 6}) {
        SCOPED_TRACE(index);
        forms::Map& map = openArea();
        ASSERT_EQ(ui::mousePointer(map.lblHandle[2]), ui::vbSizePointer);
        const QPointF h0 = placeOf(map.lblHandle[0]);
        const QPointF h4 = placeOf(map.lblHandle[4]);
        const QPoint at = map.lblHandle[size_t(index)]->geometry().center();
        pressAt(map, at);
        ASSERT_TRUE(map.drag().active());
        EXPECT_EQ(map.drag().source(), map.lblShape);
        EXPECT_EQ(map.HandleNr, index);
        EXPECT_TRUE(map.PolyAkt);
        EXPECT_TRUE(map.Text2->isHidden());
        EXPECT_FALSE(map.lblShape->isHidden());
        EXPECT_FALSE(map.lblShape->isEnabled());
        // The label spans the handles themselves, from the outer corner of handle 0 to the outer
        // corner of handle 4; the 7 is the size of that last handle.
        EXPECT_EQ(frameOf(map.lblShape), QRectF(h0.x(), h0.y(), h4.x() + 7 - h0.x(), h4.y() + 7 - h0.y()));
        // Image and points are saved after the press, because this is the state that a cancel has
        // to bring back.
        const QImage pressed = map.surface().screenImage();
        const std::vector<QPoint> points = entries::arrPunkte;

        moveTo(map, at + QPoint(20, 10));
        const QImage moved = map.surface().screenImage();
        EXPECT_NE(moved, pressed);
        // Two steps at the same point: removed and drawn again in place.
        map.Form_DragOver(map.lblShape, float(at.x() + 20), float(at.y() + 10), 2);
        // Inverting the same pixels twice restores them, so each step first removes the old
        // outline by drawing it again. A step that forgot the removal would wipe the outline here
        // instead of leaving it.
        EXPECT_EQ(map.surface().screenImage(), moved);
        EXPECT_EQ(map.XDrag, float(at.x() + 20));

        escape(map, at + QPoint(20, 10));
        EXPECT_FALSE(map.drag().active());
        EXPECT_EQ(map.surface().screenImage(), pressed);
        // The steps shift arrPunkte along with the outline, so the cancel must undo the shift in
        // memory as well as on the screen.
        EXPECT_EQ(entries::arrPunkte, points);
        EXPECT_TRUE(testenv::host().messages().isEmpty());
    }
}

// The selection frame the redraw painted around the outline goes from the
// map as the vertex editor opens: it framed the outline before the
// correction and would stand there until the correction ended.
TEST_F(LineMove, OpeningTheVertexEditorTakesThePaintedFrameOffTheMap)
{
    forms::Map& map = openArea();
    const QPointF h0 = placeOf(map.lblHandle[0]);
    const QPointF h4 = placeOf(map.lblHandle[4]);
    // The frame's top edge (three pixels wide), clear of the corners'
    // vertex marks.
    const int y = int(h0.y()) + 7;
    const int x1 = int(h0.x()) + 30, x2 = int(h4.x()) - 30;
    ASSERT_LT(x1, x2);
    mapview::Show_Handles(0);
    mapview::Redraw_Map();
    // The comparison picture must have no frame on it, so the handles are hidden and the map
    // redrawn before the grab. Draw_Poly then brings them back for the real check.
    const QImage bare = map.surface().screenImage();
    entries::Draw_Poly(true, 4);
    ASSERT_TRUE(mapview::handleFrameShown());
    mapview::Redraw_Map();
    // Counts the pixels that differ from the bare map in three rows around the edge. A painted
    // frame must change more than half a row's worth, which proves that the strip really hits the
    // frame before its absence is tested.
    const auto differing = [&](const QImage& image) {
        int n = 0;
        for (int x = x1; x <= x2; ++x)
            for (int dy = -1; dy <= 1; ++dy)
                n += image.pixel(x, y + dy) != bare.pixel(x, y + dy);
        return n;
    };
    ASSERT_GT(differing(map.surface().screenImage()), (x2 - x1) / 2) << "no frame painted";
    entries::Poly_Korrektur(2);
    ASSERT_TRUE(::frmFlKord.loaded());
    EXPECT_FALSE(mapview::handleFrameShown());
    EXPECT_EQ(differing(map.surface().screenImage()), 0) << "the old frame stands on the map";
    // A vertex chosen and moved draws no frame either, neither the old
    // outline's nor the new one's.
    forms::frmFlKord& editor = *::frmFlKord;
    editor.Repos = true;
    // Changes a vertex through the editor's own recordset and then calls its reposition handler
    // directly, as a choice in the list would. The first row's yf becomes 110, so the redrawn
    // outline differs from the one framed before.
    dao::Recordset rs = editor.Dt->recordset();
    rs.MoveFirst();
    rs.Edit();
    rs.Fields("yf").setValue(110);
    rs.Update();
    editor.Dt_Reposition();
    EXPECT_FALSE(mapview::handleFrameShown());
    EXPECT_EQ(differing(map.surface().screenImage()), 0) << "a frame stands on the map";
    ::frmFlKord.unload();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(LineMove, AnAreaDroppedByItsBottomRightHandleMovesEveryVertexAndItsPoint)
{
    forms::Map& map = openArea();
    const QPoint at = map.lblHandle[4]->geometry().center();
    pressAt(map, at);
    ASSERT_TRUE(map.drag().active());
    ASSERT_EQ(map.HandleNr, 4);
    moveTo(map, at + QPoint(20, 10));
    const QPoint release = at + QPoint(30, 15);
    moveTo(map, release);
    releaseAt(map, release);
    EXPECT_FALSE(map.drag().active());
    // The frame's bottom-right corner at the release point, the corner
    // handles just outside its corners.
    const QRect frame = map.lblShape->geometry();
    // Adds the size by hand because QRect::bottomRight lies one pixel short of left plus width for
    // whole-number rectangles.
    EXPECT_EQ(frame.topLeft() + QPoint(frame.width(), frame.height()), release);
    // Every vertex and the entry's own point by the pointer's travel; the
    // redraw's common end lays the handles around the moved vertices.
    const QPoint d = release - at;
    // The vertices; the moved area's texture follows them after its end mark.
    EXPECT_EQ(pointsInFile(QStringLiteral("Flaeche1")).first(4),
              (QVector<QPoint>{QPoint(100, 100) + d, QPoint(200, 100) + d, QPoint(200, 180) + d,
                               QPoint(100, 180) + d}));
    EXPECT_EQ(fieldsOf(1, "\"Xmap\"||'|'||\"Ymap\""), QString::number(d.x()) + u'|' + QString::number(d.y()));
    // Handle 0 stands 20 pixels left of and above the outline's smallest corner, here at 110, 95.
    EXPECT_EQ(map.lblHandle[0]->pos(), QPoint(100, 100) + d - QPoint(20, 20));
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Wherever inside a handle the press lands, the entry moves by the pointer's
// travel alone: vertices, texture and its own point.
TEST_F(LineMove, TheAreaMovesByThePointersTravelWhereverTheHandleIsPressed)
{
    // Each case gives the handle, the pressed spot within its 7 by 7 square and the distance
    // moved. Handle 0 with travel 40, 0 comes twice with different spots, and the results must be
    // equal; a spot that leaked into the move would shift them by 2.
    const struct {
        int handle;
        QPoint inside;
        QPoint travel;
    } cases[] = {
        {0, {4, 4}, {40, 0}}, {0, {2, 2}, {40, 0}}, {0, {0, 0}, {-25, 30}}, {2, {5, 1}, {12, -7}}, {6, {3, 6}, {0, 33}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("handle %1 at +%2+%3").arg(c.handle).arg(c.inside.x()).arg(c.inside.y()).toStdString());
        forms::Map& map = openArea();
        const QPoint at = map.lblHandle[size_t(c.handle)]->pos() + c.inside;
        pressAt(map, at);
        ASSERT_TRUE(map.drag().active());
        // The halfway stop makes the drag take more than one step. An odd travel such as -25 is
        // rounded when halved, which does no harm, as the next step goes to the full distance.
        moveTo(map, at + c.travel / 2);
        moveTo(map, at + c.travel);
        releaseAt(map, at + c.travel);
        EXPECT_FALSE(map.drag().active());
        const QPoint d = c.travel;
        EXPECT_EQ(pointsInFile(QStringLiteral("Flaeche1")).first(4),
                  (QVector<QPoint>{QPoint(100, 100) + d, QPoint(200, 100) + d, QPoint(200, 180) + d,
                                   QPoint(100, 180) + d}));
        EXPECT_EQ(fieldsOf(1, "\"Xmap\"||'|'||\"Ymap\""), QString::number(d.x()) + u'|' + QString::number(d.y()));
        EXPECT_EQ(map.lblHandle[0]->pos(), QPoint(100, 100) + d - QPoint(20, 20));
        EXPECT_TRUE(testenv::host().messages().isEmpty());
    }
}

// The step has two separate jobs, shifting the points and drawing the outline. With both flags off
// only the drawing falls away; the points and the drag position still advance.
TEST_F(LineMove, WithoutLineOrAreaFlagsThePointsShiftAndNothingIsDrawn)
{
    forms::Map& map = openArea();
    const QPoint at = map.lblHandle[0]->geometry().center();
    pressAt(map, at);
    ASSERT_TRUE(map.drag().active());
    // Cleared only after the press, since the press has to start the drag as for a real area.
    entries::bPLine = false;
    entries::bPArea = false;
    const QImage pressed = map.surface().screenImage();
    const QPoint first = entries::arrPunkte[1];
    const float x = map.XDrag + 12, y = map.YDrag + 5;
    map.Form_DragOver(map.lblShape, x, y, 2);
    EXPECT_EQ(map.surface().screenImage(), pressed);
    EXPECT_EQ(entries::arrPunkte[1], first + QPoint(12, 5));
    EXPECT_EQ(map.XDrag, x);
    EXPECT_EQ(map.YDrag, y);
    // Ends the drag that the press began, so that it does not stay active when the map is torn
    // down.
    escape(map, at);
}

TEST_F(LineMove, AFigureFrameDraggedAloneDrawsNothing)
{
    forms::Map& map = mapWith({});
    // PolyAkt is what a press on a line or area sets. Without it, the dragged label has no outline
    // to draw and the map image must stay the same.
    map.PolyAkt = false;
    const QImage before = map.surface().screenImage();
    map.Form_DragOver(map.lblShape, 50, 60, 2);
    EXPECT_EQ(map.surface().screenImage(), before);
}

// --- the picture -----------------------------------------------------------------

class Picture : public Handles {
protected:
    // Prepares a picture entry at 300, 200 with the given Typ and puts its image control on the
    // same spot, ready for calls to the handlers or for real mouse presses.
    forms::Map& openPicture(int typ)
    {
        // A picture file of its own, which the redraw reads after a drop.
        const QString file = testenv::tempDir() + QStringLiteral("/Teich.bmp");
        QImage pond(40, 30, QImage::Format_RGB888);
        pond.fill(Qt::cyan);
        pond.save(file);
        forms::Map& map = mapWith(
            {{QStringLiteral("Bild1"), file, QStringLiteral("-"), 1, 0, 15, 0, 300, 200, 0, 0, typ}});
        doc::rsMapData.setBookmark(QStringLiteral("2"));
        map.Lesezeichen = QStringLiteral("2");
        map.imgBild->setGeometry(300, 200, 40, 30);
        map.imgBild->show();
        // Brings the image to the front so that a press at a map position inside it reaches the
        // image and not a control lying over it.
        map.imgBild->raise();
        // Switched off first, so that an enabled menu item afterwards can only come from the press
        // under test.
        frmMDI->mnuEintrPaste->setEnabled(false);
        return map;
    }
    // The windows and the clipboard outlive a single map. Left in place, a picture on the
    // clipboard would change what the next test's press does. The base class cleans up last.
    void TearDown() override
    {
        ::frmMalprgOpen.destroy();
        ::frmClipboard.destroy();
        QGuiApplication::clipboard()->clear();
        Handles::TearDown();
    }
};

TEST_F(Picture, ADoubleClickOpensThePaintProgramWindowForAnUnmarkedPictureOnly)
{
    forms::Map& map = openPicture(105);
    map.imgBild_DblClick();
    EXPECT_FALSE(::frmMalprgOpen.loaded());
    // Changes the stored row under the open map. That the second double click behaves differently
    // shows that the handler reads the current Typ at each call.
    setTyp(5);
    // No paint program is listed yet: the window asks whether to search.
    testenv::host().answerMessage(ui::vbNo);
    map.imgBild_DblClick();
    ASSERT_TRUE(::frmMalprgOpen.loaded());
    EXPECT_EQ(::frmMalprgOpen->windowTitle(),
              QStringLiteral("Bildeintrag bearbeiten: ") + field(1, "\"Eintrag\""));
    EXPECT_TRUE(::frmMalprgOpen->optKarte->isHidden());
    EXPECT_FALSE(::frmMalprgOpen->optKarte->isChecked());
    EXPECT_TRUE(::frmMalprgOpen->optBild->isChecked());
    EXPECT_TRUE(::frmMalprgOpen->isVisible());
}

// Button 2 is the right button in Visual Basic's numbering. A picture on the clipboard leads to
// the clipboard window and no popup; any other content, here a text, leads to the popup and no
// window.
TEST_F(Picture, ARightPressOffersTheClipboardPictureElseThePopup)
{
    forms::Map& map = openPicture(5);
    QImage clip(20, 10, QImage::Format_RGB32);
    clip.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(clip);
    map.imgBild_MouseDown(2, 0, 5, 5);
    ASSERT_TRUE(::frmClipboard.loaded());
    EXPECT_TRUE(::frmClipboard->isVisible());
    // On an existing picture entry the clipboard picture can replace it, but not be inserted as a
    // new one.
    EXPECT_TRUE(::frmClipboard->btnReplace->isEnabled());
    EXPECT_FALSE(::frmClipboard->btnInsert->isEnabled());
    EXPECT_FALSE(::frmClipboard->imgBild->pixmap().isNull());
    EXPECT_TRUE(frmMDI->mnuEintrPaste->isEnabled());
    EXPECT_TRUE(testenv::host().popups().isEmpty());
    ::frmClipboard.destroy();

    QGuiApplication::clipboard()->setText(QStringLiteral("Amsel"));
    // The answer is queued before the press, because the popup is handled inside the call to the
    // handler.
    testenv::host().dismissPopup();
    map.imgBild_MouseDown(2, 0, 5, 5);
    EXPECT_FALSE(::frmClipboard.loaded());
    EXPECT_EQ(testenv::host().popups().size(), 1);
}

TEST_F(Picture, ALeftPressWithAClipboardPictureEnablesPasteAndStillDrags)
{
    forms::Map& map = openPicture(5);
    QImage clip(20, 10, QImage::Format_RGB32);
    clip.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(clip);
    pressAt(map, QPoint(310, 210));
    EXPECT_TRUE(frmMDI->mnuEintrPaste->isEnabled());
    ASSERT_TRUE(map.drag().active());
    EXPECT_EQ(map.drag().source(), map.imgBild);
    // Let go over the picture itself: it moves by the pointer's travel.
    releaseAt(map, QPoint(325, 218));
    EXPECT_FALSE(map.drag().active());
    // The pointer goes from 310, 210 to 325, 218, so the picture moves by 15, 8 from 300, 200. Its
    // drop target is itself, which must count as a move and not as a drop on another entry.
    EXPECT_EQ(map.imgBild->pos(), QPoint(315, 208));
    EXPECT_EQ(field(1, "\"Xmap\"||'|'||\"Ymap\""), QStringLiteral("315|208"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// --- the reference point ---------------------------------------------------------

TEST_F(Handles, AnotherControlLetGoOnTheReferencePointChangesNothing)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
    // Selects the text entry, which puts the box Text2 over it; this box is the control that is
    // dragged below.
    press(map, 202, 102, 0, true);
    ASSERT_FALSE(map.Text2->isHidden());
    const QPoint box = map.Text2->pos();
    map.imgRfLine->move(400, 300);
    map.imgRfLine->show();
    map.imgRfLine->raise();
    // Every column is compared, so a drop that moved the entry or set a reference point for it
    // would be noticed.
    const QStringList before = rows("*");
    pressAt(map, box + QPoint(3, 3));
    ASSERT_TRUE(map.drag().active());
    // The point lies inside the reference point's image at 400, 300, so that image receives the
    // drop and not the map.
    releaseAt(map, QPoint(405, 305));
    EXPECT_FALSE(map.drag().active());
    EXPECT_EQ(map.Text2->pos(), box);
    EXPECT_FALSE(map.Text2->isHidden());
    EXPECT_EQ(rows("*"), before);
}

TEST_F(Handles, TheReferencePointDroppedOnItselfMovesByThePointersTravel)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    map.Lesezeichen = QStringLiteral("2");
    map.imgRfLine->move(400, 300);
    map.imgRfLine->show();
    // Held at (1, 1), let go 1.5 right and 3 down: the foot, 8 right of and below the corner, goes along;
    // 409.5 rounds to 410.
    map.footGrab = QPointF(1, 1);
    // The drop position counts from the image's own corner. Downwards this gives 300 + 4 - 1 + 8 =
    // 311, across 400 + 2.5 - 1 + 8 = 409.5.
    map.imgRfLine_DragDrop(map.imgRfLine, 2.5f, 4);
    EXPECT_EQ(field(1, "\"Xline\"||'|'||\"Yline\""), QStringLiteral("410|311"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(Handles, ARightPressOnTheReferencePointAsksBeforeRemovingIt)
{
    forms::Map& map = mapWith({{QStringLiteral("Text1"), QStringLiteral("Eins"), QStringLiteral("Arial"), 10, 0, 15, 0,
                                200, 100, 250, 150, 0}});
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    map.Lesezeichen = QStringLiteral("2");
    // Answers No first and Yes after, on the same entry: No must leave 250|150 for the second
    // press to remove. A removed reference point is stored as 0|0, and each press asks once.
    testenv::host().answerMessage(ui::vbNo);
    map.imgRfLine_MouseDown(2, 0, 3, 3);
    EXPECT_EQ(field(1, "\"Xline\"||'|'||\"Yline\""), QStringLiteral("250|150"));
    testenv::host().answerMessage(ui::vbYes);
    map.imgRfLine_MouseDown(2, 0, 3, 3);
    EXPECT_EQ(field(1, "\"Xline\"||'|'||\"Yline\""), QStringLiteral("0|0"));
    EXPECT_EQ(testenv::host().messages().size(), 2);
}

TEST_F(Handles, TheReferencePointsHintSpeaksOfAVertexWhileTheVertexEditorIsOpen)
{
    forms::Map& map = mapWith({});
    ui::PanelStatusBar* bar = frmMDI->InfoBar;
    ::frmFlKord->show();
    ASSERT_TRUE(frmMDI->FlchKord());
    // A value other than the 10 expected at the end, to show that the hint leaves the help context
    // alone while the editor is open and sets it only for a real reference point.
    frmMDI->HelpContextID = 20;
    bar->Tag.clear();
    map.imgRfLine_MouseMove(0, 0, 2, 2);
    EXPECT_TRUE(map.BezugPunkt);
    EXPECT_EQ(bar->Tag, QStringLiteral("PP"));
    EXPECT_EQ(bar->panelText(2), QStringLiteral("Eckpunkt verschieben"));
    EXPECT_EQ(frmMDI->HelpContextID, 20);
    ::frmFlKord.unload();
    // The tag still says PP from the first move, so this also checks that a different hint
    // replaces the one already shown.
    map.imgRfLine_MouseMove(0, 0, 2, 2);
    EXPECT_EQ(bar->Tag, QStringLiteral("Bz"));
    EXPECT_EQ(bar->panelText(1), QStringLiteral("ENTF: Bezugspunkt löschen"));
    EXPECT_EQ(frmMDI->HelpContextID, 10);
}

// --- the grid-square label ---------------------------------------------------------

class GridLabel : public Handles {
protected:
    // Prepares one square both as a table row and as a drawn cell. The two are tied together by
    // bookmark 2; the press finds the cell by place and then the row by its bookmark.
    forms::Map& openSquare(int typ)
    {
        forms::Map& map = mapWith({{QStringLiteral("Plan") + QChar(31), QStringLiteral("B2"), QStringLiteral("Arial"), 10, 0,
                                    15, 0, 100, 100, 200, 200, typ}});
        mapview::arrRegion2 = {mapview::GridSquareCell{QStringLiteral("2"), typ, QStringLiteral("B2"), 100, 100}};
        // The label centred over the square, as the pointer's move placed it.
        map.Bzf = 1;
        map.PqBr = 200;
        map.lblPLQ->setText(QStringLiteral("B2"));
        map.lblPLQ->adjustSize();
        // The square starts at 100, 100 and is 200 wide, so its centre is 200, 200. Subtracting
        // half the label's size puts the label's middle there, whatever the font makes of its
        // width.
        map.lblPLQ->move(200 - map.lblPLQ->width() / 2, 200 - map.lblPLQ->height() / 2);
        map.lblPLQ->show();
        return map;
    }
    void TearDown() override
    {
        // The cells are kept outside the map, so without this they would still be found by a later
        // test whose table has no such row.
        mapview::arrRegion2.clear();
        Handles::TearDown();
    }
};

// A label without a caption stops the press early: it neither selects the square beneath nor opens
// the popup, although a cell does lie there.
TEST_F(GridLabel, AnEmptyCaptionOnlyBecomesTheHiddenSquaresText)
{
    forms::Map& map = openSquare(16);
    map.lblPLQ->setText(QString());
    map.Lesezeichen.clear();
    map.lblPLQ_MouseDown(1, 0, 2, 2);
    EXPECT_EQ(map.lblPLQ->text(), QStringLiteral("unsichtbares Planquadrat!"));
    EXPECT_TRUE(map.Lesezeichen.isEmpty());
    EXPECT_TRUE(testenv::host().popups().isEmpty());
}

// A redraw since the pointer's move renamed the label after its first
// square: the press still activates the square the label stands over, and
// nothing when no drawn square lies under it.
TEST_F(GridLabel, ThePressActivatesTheSquareUnderTheLabelNotItsCaption)
{
    forms::Map& map = openSquare(16);
    // Cell A1 reaches from -100 to 100 across and the label's middle is at 200, so only B2 lies
    // under it. A1 stands first in the list and matches the caption, which would mislead a search
    // by either.
    mapview::arrRegion2.insert(mapview::arrRegion2.begin(),
                               mapview::GridSquareCell{QStringLiteral("9"), 16, QStringLiteral("A1"), -100, 100});
    map.lblPLQ->setText(QStringLiteral("A1"));
    map.Lesezeichen.clear();
    testenv::host().dismissPopup();
    map.lblPLQ_MouseDown(1, 0, 2, 2);
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
    EXPECT_EQ(map.lblPLQ->text(), QStringLiteral("B2"));
    ASSERT_EQ(testenv::host().popups().size(), 1);

    // Empties the recorded popups, so the check below counts only the second press.
    testenv::host().reset();
    map.Lesezeichen.clear();
    map.lblPLQ->move(700, 700);
    map.lblPLQ_MouseDown(1, 0, 2, 2);
    EXPECT_TRUE(map.Lesezeichen.isEmpty());
    EXPECT_TRUE(testenv::host().popups().isEmpty());
}

// The square's row went since the redraw (deleted, or a table read with
// fewer rows): the press is on no square, with no error box, plain or with Shift.
TEST_F(GridLabel, ASquareWhoseRowWentIsNoSquare)
{
    // Bookmark 2 stands for a row that was deleted, bookmark 7 for one beyond the end of the
    // table. In both cases the drawn cell is still in the list and only its row is missing.
    for (const QString& gone : {QStringLiteral("2"), QStringLiteral("7")}) {
        for (const int shift : {0, 1}) {
            SCOPED_TRACE(gone.toStdString() + " " + std::to_string(shift));
            forms::Map& map = openSquare(16);
            if (gone == QLatin1String("2")) {
                doc::rsMapData.setBookmark(gone);
                doc::rsMapData.Delete();
                // After Delete the recordset has no valid current record, so it is moved to one
                // that exists before the press.
                doc::rsMapData.MoveFirst();
            } else {
                mapview::arrRegion2.front().Bookmark = gone;
            }
            // Selects a different row beforehand. The press must keep this selection and hide the
            // stale label.
            map.Lesezeichen = QStringLiteral("1");
            map.lblPLQ_MouseDown(1, shift, 2, 2);
            EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("/").toStdString();
            EXPECT_TRUE(testenv::host().popups().isEmpty());
            EXPECT_EQ(map.Lesezeichen, QStringLiteral("1"));
            EXPECT_TRUE(map.lblPLQ->isHidden());
            testenv::host().reset();
        }
    }
}

// The negative Typ marks the square as hidden. The menu caption is turned round just for the
// popup, so the recorded item offers to show the square while the menu itself reads as usual again
// afterwards.
TEST_F(GridLabel, AHiddenSquaresPopupOffersToShowIt)
{
    forms::Map& map = openSquare(-16);
    testenv::host().dismissPopup();
    map.lblPLQ_MouseDown(1, 0, 2, 2);
    ASSERT_EQ(testenv::host().popups().size(), 1);
    QString caption;
    for (const auto& item : testenv::host().popups().front().items)
        if (item.name == QLatin1String("mnuObjVisNo"))
            caption = item.caption;
    EXPECT_EQ(caption, QStringLiteral("aktuelles Objekt sichtbar machen"));
    EXPECT_EQ(frmMDI->mnuObjVisNo->Caption(), QStringLiteral("aktuelles Objekt unsichtbar machen"));
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
}

TEST_F(GridLabel, ShiftAloneMarksAVisibleSquareAnyOtherShiftPopsUp)
{
    // In Visual Basic's shift mask 1 is Shift and 2 is Ctrl, so 3 is both together. Only the exact
    // value 1 marks the square, which raises its Typ from 16 to 216; testing just the Shift bit
    // would wrongly mark it for 3 as well.
    for (const int shift : {1, 3, 0}) {
        SCOPED_TRACE(shift);
        forms::Map& map = openSquare(16);
        if (shift != 1)
            testenv::host().dismissPopup();
        map.lblPLQ_MouseDown(1, shift, 2, 2);
        EXPECT_EQ(testenv::host().popups().size(), shift == 1 ? 0 : 1);
        EXPECT_EQ(field(1, "\"Typ\""), shift == 1 ? QStringLiteral("216") : QStringLiteral("16"));
        EXPECT_EQ(map.lblPLQ->text(), QStringLiteral("B2"));
        // The square becomes the current entry in all three cases, whether it is marked or gets
        // the popup.
        EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
        testenv::host().reset();
    }
}
