// The calibration tool's map window: the one child of the main window. It
// shows the map at the current zoom with the calibration drawn over it,
// holds the four zoom-level pictures, the scroll bars and the overlay
// controls (the reference-point cross, the point handle, the coordinate
// text box), and its public variables are the view state the whole tool
// shares. Sizes and positions are 32-bit, so maps over 32767 pixels work.
#pragma once

#include "platform/gdi/MapClip.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Tagged.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWidget>

#include <memory>

namespace mapview {
class LineControl;
}

namespace tiklon {
class PressTrap;
}

namespace tiklon::forms {

class Map : public ui::Form<QWidget> {
    Q_OBJECT
public:
    Map();
    ~Map() override;

    // --- public variables ------------------------------------------------------
    float Bzf = 0;  // map pixels per window pixel: 1 is 100 %, 0.5 is 200 %
    float Bzm = 0;  // level pixels per window pixel, as the view layout sets it
    // Map pixels per level pixel (1 up to 100 %, else Bzf), as the redraw sets it.
    float MapPerLevel = 1;
    int kn = 0;  // the MapClip element shown
    int DrawBreite = 0;
    float MASS = 0;
    QString MASSEINHT;
    bool NeuSize = false;  // while true a resize fits the window and rebuilds the view
    bool Neu = false;
    bool BezugPunkt = false;
    bool BezugPoss = false;  // set when a press closes the coordinate box
    int RcNr = 0;  // hit regions drawn (the last point taken up for a label)
    int r = 0;
    int ScrBrX = 0;  // 20 while the horizontal scroll bar takes room, else 0
    int ScrBrY = 0;
    int ShapeX = 0;
    int ShapeY = 0;
    int SX = 0;  // the map pixel at the view's top-left corner
    int SY = 0;
    int ViewBr = 0;  // the visible part of the view, window pixels
    int ViewHo = 0;
    bool SchriftTransparent = false;
    bool SchriftPerspex = false;
    int XCross = 0;
    int YCross = 0;
    float XDrag = 0;
    float YDrag = 0;
    qint32 XPelsPerMeter = 0;
    qint32 YPelsPerMeter = 0;
    float Xunit = 0;  // level pixels per scroll step
    float Yunit = 0;
    int Grid = 0;  // 0 none, 18 geographic, 20 UTM, 22 Gauss-Krüger

    // The request word: "Map" (the view rebuild redraws), "MDI" or empty.
    QString Tag;

    // --- controls -----------------------------------------------------------------
    QLabel* pic = nullptr;  // shows the path while a map loads
    ui::Tagged<QPlainTextEdit>* Text2 = nullptr;  // coordinate text box
    ui::Tagged<QScrollBar>* HScroller = nullptr;
    ui::Tagged<QScrollBar>* VScroller = nullptr;
    gdi::PictureClipArray MapClip;  // the zoom levels 0 to 3
    // Line1: vertical stroke of the reference-point cross and of the
    // crosshair, and the rubber band of a point being moved; Line2: the
    // horizontal strokes. Painted over the surface, so they never take the
    // mouse from the window.
    mapview::LineControl* Line1 = nullptr;
    mapview::LineControl* Line2 = nullptr;
    ui::Tagged<QLabel>* imgRfLine = nullptr;
    QLabel* imgBild = nullptr;

    // The drawing surface in window pixels: the background picture (the
    // shown part of the map) and the calibration drawn over it. It takes
    // the window's size when it is next used: the view layout resizes the
    // window several times before it draws, and each surface resize costs
    // a full picture.
    gdi::Surface& surface();

    // --- life cycle ---------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate();
    void Form_Click();
    void Form_Resize();
    void Form_Unload(int& Cancel) override;

    // --- public procedures -----------------------------------------------------------
    // The reduced picture for Bzf: levels 1 and 2 once, level 3 per factor.
    void ReduceMap();
    // Brings the map point (x, y) into view by setting the scroll positions.
    void ScrollMap(int x, int y);

    // The clip window of the shown level picture stretched to the view
    // (ViewBr × ViewHo). A picture that cannot be made is failure 32015.
    QImage shownPart() const;

    // --- reference points and the coordinate box --------------------------------------
    // A line from the current drawing position to (x, y), window pixels.
    void sMapLine(float x, float y);
    // The position mark at window (x, y): the cross of Line1/Line2 (ten map
    // pixels each way, one cross at a time), a circle of radius 5 and a dot
    // on the surface.
    void SetRfPt(float x, float y);
    // The current-point mark at map pixel (x, y): a red disc drawn not-xor,
    // so a second call restores the picture; XCross/YCross take its window
    // position.
    void RfPt_Activate(qint32 x, qint32 y);
    // Puts the current geographic point at the clicked window position,
    // after frmInfo's "Ja" when it already had one; on "Nein" x and y come
    // back holding the old position (5 pixels lower) and nothing is stored.
    void Set_Geo_Ref_Pos(float& x, float& y);

    // The box's text with CR LF between its lines, as the procedures count
    // positions in it; the box itself holds plain line breaks. Writing it
    // runs Text2_Change at once.
    QString boxText() const;
    // Whether the window sees keys before its controls; the key handlers
    // switch it on.
    bool keyPreview = false;
    void setBoxText(const QString& text);
    // The caret as the number of characters before it in boxText().
    int boxCaret() const;
    void setBoxCaret(int position);
    void setBoxColours(gdi::VbColor fore, gdi::VbColor back);
    gdi::VbColor boxForeColor() const;
    gdi::VbColor boxBackColor() const;
    // The reference-point cross of Line1/Line2 at window (x, y).
    void showCross(int x, int y, int arm, gdi::VbColor colour);

    void Text2_Change();
    void Text2_Click();
    // The key filter of the box: KeyAscii 0 swallows the key.
    void Text2_KeyPress(int& KeyAscii);
    // Button 2 starts a free text; any other starts a drag of the box.
    void Text2_MouseDown(int Button, float X, float Y);
    void Text2_MouseMove();
    // A drop on the box (X, Y in twips inside it); `source` is the dragged control.
    void Text2_DragDrop(QWidget* source, float X, float Y);
    // The box's background block and its hatched selection frame.
    void AktFrame();
    // The map window's keys before the focused control (key preview).
    void Form_KeyDown(int& KeyCode, int Shift);
    // A control dropped on the map at window (X, Y).
    void Form_DragDrop(QWidget* source, float X, float Y);

    // --- the mouse on the map ------------------------------------------------------------
    // A press: X and Y window pixels, Button 1 left, 2 right, 4 middle,
    // Shift the modifier mask. Places a metric corner or a geographic point,
    // zooms with the magnifier, closes the coordinate box or chooses a
    // point by its label; the pointer number (0, 2, 99) is the mode.
    void Form_MouseDown(int& Button, int& Shift, float X, float Y);
    // A release ends the moving of a geographic point.
    void Form_MouseUp(int Button, int Shift, float X, float Y);
    // A movement (Button the mask of held buttons): the point's hover and
    // rubber band, scrolling at the edges while a button is held, hints,
    // the hand pointer, the crosshair and the position read-out.
    void Form_MouseMove(int Button, int Shift, float X, float Y);

    // --- scroll bars -------------------------------------------------------------------
    // While a thumb is dragged: a quick preview of the picture only.
    void HScroller_Scroll();
    void VScroller_Scroll();
    // After every change of a position: moves the view and redraws.
    void HScroller_Change();
    void VScroller_Change();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The parts of a press: the metric corner (false: the warning was
    // answered No), closing the coordinate box, the magnifier.
    bool placeCorner(float X, float Y, PressTrap& step);
    void closeBox(PressTrap& step);
    void magnifierPress(int& Button, int Shift, float X, float Y);
    // The drag of the box: the press hid it; the release decides the target.
    void endBoxDrag(QPoint globalPos);
    bool boxDragging_ = false;
    bool repairing_ = false;  // the change handler is rebuilding the box
    void buildControls();
    std::unique_ptr<gdi::Surface> surface_;
    bool surfaceSized_ = true;
};

}  // namespace tiklon::forms

namespace tiklon {
inline ui::FormRef<forms::Map> Map;
}
