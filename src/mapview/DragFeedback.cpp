// The live feedback while a control of the map window is dragged
// (Map.Form_DragOver): a handle resizes the frame label at once; the frame
// label of a line or area moves its outline, drawn in not-xor on the
// screen image, so drawing it again removes it. Nothing is stored: the drop
// turns what the drag showed into entry data, a cancel removes the outline.
#include "mapview/DragFeedback.h"

#include "entries/LinesAreas.h"
#include "mapview/ControlDrag.h"
#include "mapview/ControlPlace.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/MousePointer.h"

#include <span>

namespace mapview {

bool handlesFrameLineOrArea(const forms::Map& m)
{
    return ui::mousePointer(m.lblHandle[2]) == ui::vbSizePointer;
}

namespace {

// The vertices at the press, for a cancel.
std::vector<QPoint> pressPoints;
int pressCount = 0;

// The smallest side a handle leaves the frame.
constexpr float kMinSide = 5;

// A handle at (X, Y): the frame label follows. Handle 4 (bottom right) is
// the fixed point for every top and left edge; right and bottom edges take
// the handle's distance from the frame's corner. False: the step stopped
// (the frame would become too small) and the tag stays.
bool resizeFrame(forms::Map& m, float X, float Y)
{
    const int index = m.HandleNr;
    QLabel* dragged = m.lblHandle.at(size_t(index));
    setLeft(dragged, X);
    setTop(dragged, Y);
    QLabel* frame = m.lblShape;
    const float dx = float(vb::CInt(double(leftOf(dragged) - leftOf(frame))));
    const float dy = float(vb::CInt(double(topOf(dragged) - topOf(frame))));
    const ControlPlace h4 = placeOf(m.lblHandle[4]);
    const ControlPlace h = placeOf(dragged);
    auto topTo = [&] {
        if (h4.Top - h.Top < kMinSide)
            return false;
        setTop(frame, h.Top);
        setHeight(frame, h4.Top - h.Top);
        return true;
    };
    auto leftTo = [&] {
        if (h4.Left - h.Left < kMinSide)
            return false;
        setLeft(frame, h.Left);
        setWidth(frame, h4.Left - h.Left);
        return true;
    };
    auto widthTo = [&] {
        if (dx > kMinSide)
            setWidth(frame, dx);
    };
    auto heightTo = [&] {
        if (dy > kMinSide)
            setHeight(frame, dy);
    };
    switch (index) {
    case 0:
        // Both distances are tested before the frame changes.
        if (h4.Top - h.Top < kMinSide || h4.Left - h.Left < kMinSide)
            return false;
        return topTo() && leftTo();
    case 1: return topTo();
    case 2: widthTo(); return topTo();
    case 3: widthTo(); return true;
    case 4: heightTo(); widthTo(); return true;
    case 5: heightTo(); return true;
    case 6: heightTo(); return leftTo();
    case 7: return leftTo();
    default: return false;
    }
}

// The outline of the line or area, as Draw_Poly left its vertices at the
// press: a polyline for a line, a polygon for an area.
void drawOutline(gdi::Surface& s)
{
    if (entries::nPunkte < 1 || int(entries::arrPunkte.size()) <= entries::nPunkte)
        return;
    const std::span<const QPoint> points(entries::arrPunkte.data() + 1, size_t(entries::nPunkte));
    if (entries::bPLine)
        s.Polyline(points);
    if (entries::bPArea)
        s.Polygon(points);
}

// The outline drawn once more in not-xor, with persistent drawing off: the
// stored picture never sees it.
void xorOutline(forms::Map& m, const std::function<void(gdi::Surface&)>& between = {})
{
    gdi::Surface& s = m.surface();
    const bool persistent = s.AutoRedraw();
    const int mode = s.DrawMode();
    s.setAutoRedraw(false);
    s.setDrawMode(gdi::DrawMode::NotXorPen);
    vb::ignoreErrors([&] { drawOutline(s); });
    if (between) {
        between(s);
        vb::ignoreErrors([&] { drawOutline(s); });
    }
    s.setDrawMode(mode);
    s.setAutoRedraw(persistent);
    m.update();
}

// The whole line or area follows the pointer by its travel since the last
// step; the outline goes from the old place to the new.
void moveOutline(forms::Map& m, float X, float Y)
{
    const float dx = X - m.XDrag;
    const float dy = Y - m.YDrag;
    xorOutline(m, [&](gdi::Surface& s) {
        // An empty line moves only the text position, as the original's.
        s.Print();
        const int n = std::min(entries::nPunkte, int(entries::arrPunkte.size()) - 1);
        for (int i = 1; i <= n; ++i) {
            QPoint& p = entries::arrPunkte[size_t(i)];
            p.setX(vb::CLng(double(dx) + p.x()));
            p.setY(vb::CLng(double(dy) + p.y()));
        }
    });
    vb::ignoreErrors([&] { m.surface().Print(); });
    m.XDrag += dx;
    m.YDrag += dy;
    // A cancel removes the outline drawn last and draws the first step's
    // removal again; the vertices go back to the press's.
    m.drag().setFeedbackUndo([&m] {
        xorOutline(m);
        entries::arrPunkte = pressPoints;
        entries::nPunkte = pressCount;
        xorOutline(m);
    });
}

}  // namespace

void keepPressOutline()
{
    pressPoints = entries::arrPunkte;
    pressCount = entries::nPunkte;
}

}  // namespace mapview

namespace forms {

void Map::Form_DragOver(QWidget* Source, float X, float Y, int)
{
    const QString name = mapview::dragName(Source);
    if (name == QLatin1String("lblHandle")) {
        if (mapview::handlesFrameLineOrArea(*this))
            return;
        bool changed = false;
        vb::ignoreErrors([&] { changed = mapview::resizeFrame(*this, X, Y); });
        if (changed)
            lblShape->Tag = QStringLiteral("Change");
    } else if (name == QLatin1String("lblShape")) {
        if (PolyAkt)
            mapview::moveOutline(*this, X, Y);
    }
}

}  // namespace forms
