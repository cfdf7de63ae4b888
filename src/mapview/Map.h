// The map window: the MDI child that shows the open map at the current zoom,
// owns the shared map view state (its public variables, read and written by
// nearly every subsystem), the four zoom-level pictures and the in-place
// entry controls.
#pragma once

#include "mapview/ScaleBox.h"
#include "platform/gdi/MapClip.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Tagged.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWidget>

#include <array>

namespace entries {
class MapWindowLink;
}
namespace mapview {
class ControlDrag;
class LineControl;
}


namespace forms {

class Map : public ui::Form<QWidget> {
    Q_OBJECT
public:
    Map();
    ~Map() override;

    // Keeps the picture control inside the drawing area (the window less its
    // scroll bars): a large picture covers neither bar.
    void clipPictureControl();

    // --- public variables, in the original's order --------------------------
    // Pixel positions and sizes are 32-bit, so maps over 32767 pixels work.
    bool BezugPunkt = false;
    float Bzf = 0;  // map pixels per window pixel (the zoom)
    float Bzm = 0;  // level pixels per window pixel, as the view rebuild sets it
    int kn = 0;  // the zoom level shown, element of MapClip
    int id = 0;
    bool DF = false;
    int DrawBreite = 0;
    bool Eckneu = false;
    bool FlKorr = false;
    QString Lesezeichen;
    // The row the last "Neu" text store added: closing the in-place box on
    // its placeholder deletes that row and no other.
    QString NeuLesezeichen;
    bool Lupe = false;
    int RfIcpt = 0;
    int RfRadius = 0;
    float MASS = 0;
    QString MASSEINHT;
    bool Masstab = false;
    bool Neu = false;  // the grid stored a change made in its cells
    bool NeuSize = false;
    int Planqadr = 0;
    int PqBr = 0;
    bool PolyAkt = false;
    int RcNr = 0;
    bool Resolve = false;
    int ScrBrX = 0;
    int ScrBrY = 0;
    int ShapeX = 0;  // scratch: clip origin, converted point, pointer position
    int ShapeY = 0;
    QString sText;
    int SX = 0;  // map pixel at the shown part's top-left corner
    int SY = 0;
    int twipMapBr = 0;
    int twipMapHo = 0;
    int ViewBr = 0;
    int ViewHo = 0;
    bool SchriftTransparent = false;
    bool SchriftPerspex = false;
    int XCross = 0;  // last click, window pixels
    int YCross = 0;
    float XDrag = 0;
    float YDrag = 0;
    // Where the foot-point marker is held, in its own pixels: the map's moves
    // rewrite XDrag/YDrag during the drag, the drop needs the press's grab.
    QPointF footGrab;
    int X_Seiten = 0;
    int Y_Seiten = 0;
    int Seitenzahl = 0;
    int XPelsPerMeter = 0;
    int YPelsPerMeter = 0;
    float Xunit = 0;  // level pixels per scroll step
    float Yunit = 0;
    int Grid = 0;
    // Map pixels per pixel of the shown level picture (1 up to 100 %, else
    // Bzf), as the full redraw sets it; the map-unit read-out uses it.
    float MapPerLevel = 1;

    // The request word: "Map", "MDI" or "Grid".
    QString Tag;

    // --- controls --------------------------------------------------------
    mapview::ScaleBox* pic = nullptr;  // scale-bar box
    ui::Tagged<QPlainTextEdit>* Text2 = nullptr;  // in-place text editor
    QScrollBar* HScroller = nullptr;
    QScrollBar* VScroller = nullptr;
    gdi::PictureClipArray MapClip;  // the zoom levels 0 to 3
    QLabel* lblPLQ = nullptr;
    std::array<QLabel*, 8> lblHandle{};
    ui::Tagged<QLabel>* lblShape = nullptr;  // its tag holds the edit state word
    QFrame* Shape = nullptr;
    // Line controls painted over the screen image: the click mark's arms and
    // the rubber band of line drawing.
    mapview::LineControl* Line1 = nullptr;
    mapview::LineControl* Line2 = nullptr;
    ui::Tagged<QLabel>* imgBild = nullptr;  // its tag: "Neu" while a new picture is placed
    QLabel* imgRfLine = nullptr;

    // The window's drawing surface in window pixels: the background picture,
    // the persistent drawing over it, and what the screen shows.
    gdi::Surface& surface() { return *surface_; }

    // --- life-cycle --------------------------------------------------------
    void Form_Load() override;
    void Form_Activate();
    void Form_Resize();
    // Closing the map: QueryUnload closes the map's tool windows, checks the
    // entries against the map size, removes orphaned point tables and asks
    // to save (Cancel keeps the map open); Unload resets the main window to
    // the state without a map.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    // --- public procedures -------------------------------------------------
    void ReduceMap();
    void FensterSize();

    // Drawing on the window in window pixels with its fore colour; the end
    // of each line becomes the current drawing position.
    void MapKreis(int x, int y);  // circle of radius 5
    void MapLine(int x1, int y1, int x2, int y2);
    void sMapLine(float x, float y);  // from the current drawing position
    // Scrolls so that a point of the zoomed map (map pixels / Bzf) shows a
    // fifth of the shown width from the left and halfway down. A hidden
    // scroll bar stays as it is.
    void ScrollMap(int nX, int nY);

    // --- scroll-bar handlers -----------------------------------------------
    // Thumb tracking: a quick preview of the picture, no entries.
    void HScroller_Scroll();
    void VScroller_Scroll();
    // After every change of the value (arrow, track, thumb let go, code):
    // moves the shown part, adapts the arrow step, repaints and redraws.
    void HScroller_Change();
    void VScroller_Change();

    // --- the mouse over the drawing area -------------------------------------
    // Button and Shift are the masks of the buttons (1 left, 2 right, 4 middle)
    // and modifier keys (1 Shift, 2 Ctrl, 4 Alt) held, X and Y window pixels.
    // A movement runs one fixed order of tests: hints, the pointer shape, the
    // position read-out, dragging the view, the grid-square label. The
    // window's pointer number, ui::mousePointer(this), is the state later
    // handlers test: 99 (the hand) while the pointer is over an entry, else 0.
    void Form_MouseMove(int Button, int Shift, float X, float Y);
    // A press runs one fixed order of tests (the open tool windows first, so
    // their order is their precedence), then the entry under the pointer or
    // the click mark, then the common end; see MouseDown.cpp.
    void Form_MouseDown(int Button, int Shift, float X, float Y);
    // The release ends an area pick or a scale resize, sets the insertion
    // point with Shift, and with the right button finishes drawing, confirms
    // a text or opens the insert pop-up.
    void Form_MouseUp(int Button, int Shift, float X, float Y);
    // After the release of a press (not of a double click): stores a text
    // waiting in the text box, help context 20.
    void Form_Click();
    // A double click opens the pop-up of the line or area in vertex mode.
    void Form_DblClick();
    // Toggles the mark of the entry at the current row of rsMapData (+200 for
    // the last marked, +100 for the others) and redraws.
    void Mark_Obj();
    // The window previews the keys typed into its controls.
    bool KeyPreview = false;
    // A key pressed in the window or, with KeyPreview on, in one of its
    // controls, before the control gets it. KeyCode is the original's key
    // code (ui/KeyArguments.h), Shift the modifier mask. Finishes, cancels,
    // deletes and nudges the entry edited in place (MapKeys.cpp); sets
    // KeyCode to 0 to swallow the key.
    void Form_KeyDown(int& KeyCode, int Shift);

    // --- the in-place text box Text2 (TextBox.cpp) ---------------------------
    // Its mouse positions are pixels from the box's top-left corner.
    void Text2_Change();
    void Text2_KeyPress(int& KeyAscii);
    void Text2_MouseDown(int Button, int Shift, float X, float Y);
    void Text2_MouseMove(int Button, int Shift, float X, float Y);
    void Text2_MouseUp(int Button, int Shift, float X, float Y);
    void Text2_Click();
    void Text2_DblClick();
    void Text2_GotFocus();

    // --- the handles, the frame label and the grid-square label --------------
    // (SelectionControls.cpp). Mouse positions are pixels from the control's
    // top-left corner. A handle starts resizing the frame, or, with pointer
    // 5 on handle 2 (the handles frame a line or area), moving the whole of it.
    void lblHandle_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void lblHandle_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void lblShape_MouseDown(int Button, int Shift, float X, float Y);
    void lblShape_MouseMove(int Button, int Shift, float X, float Y);
    void lblShape_MouseUp(int Button, int Shift, float X, float Y);
    void lblShape_DblClick();
    void lblPLQ_MouseDown(int Button, int Shift, float X, float Y);

    // --- the picture and the reference point (PictureControls.cpp) -----------
    void imgBild_DblClick();
    void imgBild_MouseDown(int Button, int Shift, float X, float Y);
    void imgBild_MouseMove(int Button, int Shift, float X, float Y);
    void imgBild_DragDrop(QWidget* Source, float X, float Y);
    void imgRfLine_MouseDown(int Button, int Shift, float X, float Y);
    void imgRfLine_MouseMove(int Button, int Shift, float X, float Y);
    void imgRfLine_MouseUp(int Button, int Shift, float X, float Y);
    void imgRfLine_DragDrop(QWidget* Source, float X, float Y);

    // --- the scale-bar box (ScaleBox.cpp), while the scale window is open -----
    // Pixels from the box's corner. The middle starts a drag, an end a resize.
    void pic_MouseDown(int Button, int Shift, float X, float Y);
    void pic_MouseMove(int Button, int Shift, float X, float Y);
    void pic_MouseUp(int Button, int Shift, float X, float Y);
    // The box let go over itself: it moves by the pointer's travel.
    void pic_DragDrop(QWidget* Source, float X, float Y);

    // Movements since the last press or release on which a button other than
    // the right one alone was held, counted up to 3 (dragging the view).
    int nDragMoves = 0;
    int R = 0;  // the result of the geographic read-out; nothing reads it

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    // Form_Resize's view rebuild, after the box's typing is stored.
    void resizeView();
    // Connects the entry attribute and font procedures to this window.
    void linkEntryProcedures(bool on);
    std::unique_ptr<entries::MapWindowLink> link_;
    void connectScrollers();
    std::unique_ptr<gdi::Surface> surface_;
    // The release after a double click gives no click.
    bool releaseOfDoubleClick_ = false;

    // --- dragging its controls (ControlDrag, DragDrop.cpp) -------------------
public:
    // The one drag of the window's controls: its source, grab offset and
    // outline, the drop targets, the cancel.
    mapview::ControlDrag& drag() { return *drag_; }
    // The handle (0 to 7) whose press started the drag; the drag-over and
    // drop handlers read it.
    int HandleNr = 0;
    // A move of a drag over the drawing area: X, Y window pixels, State 0
    // entering, 1 leaving, 2 over.
    void Form_DragOver(QWidget* Source, float X, float Y, int State);
    // A control let go over the drawing area where no control takes it:
    // dispatched by the source's name, then (mostly) the common end.
    void Form_DragDrop(QWidget* Source, float X, float Y);
    // A control let go over the text box; X, Y pixels from its corner.
    void Text2_DragDrop(QWidget* Source, float X, float Y);

private:
    std::unique_ptr<mapview::ControlDrag> drag_;
};

}  // namespace forms

inline ui::FormRef<forms::Map> Map;
