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

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWidget>

#include <memory>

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
    QFrame* Line1 = nullptr;  // vertical stroke of the reference-point cross
    QFrame* Line2 = nullptr;  // horizontal stroke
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

private:
    void buildControls();
    std::unique_ptr<gdi::Surface> surface_;
    bool surfaceSized_ = true;
};

}  // namespace tiklon::forms

namespace tiklon {
inline ui::FormRef<forms::Map> Map;
}
