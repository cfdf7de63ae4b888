// The figure step of the full redraw (figures and grid-square cells), the
// refresh of a figure's region and texture after it was written or moved,
// and the least painting of the figure frame Map.Shape.
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/EntryAttributes.h"
#include "entries/LinesAreas.h"
#include "mapview/EntryRegions.h"
#include "mapview/Figures.h"
#include "gridsquares/GridLabels.h"
#include "mapview/Handles.h"
#include "mapview/KindSteps.h"
#include "mapview/Map.h"
#include "mapview/RedrawRow.h"
#include "mapview/RedrawState.h"
#include "mapview/ShapeCode.h"
#include "platform/dao/Database.h"
#include "platform/gdi/KeptPen.h"
#include "platform/gdi/PixelSpans.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mapview {

namespace {

// The box clipped to the window (W, H); false when it lies outside.
bool clipBox(int W, int H)
{
    if (nBoxX < 0) {
        nBoxBreite += nBoxX;
        nBoxX = 0;
    } else if (nBoxX > W) {
        nBoxX = 10000;
    }
    if (nBoxX + nBoxBreite < 0) {
        nBoxX = 10000;
        return false;
    }
    if (nBoxX + nBoxBreite > W)
        nBoxBreite = W - nBoxX;
    if (nBoxY < 0) {
        nBoxHoehe += nBoxY;
        nBoxY = 0;
    } else if (nBoxY > H) {
        nBoxX = 10000;
        return false;
    }
    if (nBoxY + nBoxHoehe < 0) {
        nBoxX = 10000;
        return false;
    }
    if (nBoxY + nBoxHoehe > H)
        nBoxHoehe = H - nBoxY;
    return nBoxX != 10000;
}

// The outline of the row's kind with the surface's current settings; false
// when the row ends here (outside the window, or a kind above 25).
bool outline(gdi::Surface& s)
{
    const int t = nRowTyp;
    if (t > 25)
        return false;
    const int W = vb::nearestInt(s.ScaleWidth()), H = vb::nearestInt(s.ScaleHeight());
    switch (t) {
    case 20:
    case 21:
    case 16: {
        if (!clipBox(W, H))
            return false;
        const int grow = t == 16 ? 0 : 1;  // a cell's box is exactly its size
        s.Line(nBoxX, nBoxY, nBoxX + nBoxBreite + grow, nBoxY + nBoxHoehe + grow, {}, gdi::LineBox::B);
        return true;
    }
    case 22: {
        if (nBoxBreite == 0)
            vb::raise(11);  // division by zero
        const float w = float(nBoxBreite), h = float(nBoxHoehe);
        const float a = h / w;
        float r, cx, cy;
        if (nBoxHoehe > nBoxBreite) {
            r = h / 2 + 1;
            cx = float(nBoxX) + r * w / h - 2;
            cy = float(nBoxY) + r - 2;
        } else {
            r = w / 2 + 1;
            cx = float(nBoxX) + r - 2;
            cy = float(nBoxY) + r * a - 2;
        }
        s.Circle(cx, cy, r, {}, {}, {}, a);
        nRegionShape = RegionEllipse;
        return true;
    }
    case 23: {
        const float r = float(nBoxHoehe) / 2 + 1;
        s.Circle(float(nBoxX) + r - 2, float(nBoxY) + r - 2, r);
        nRegionShape = RegionEllipse;
        return true;
    }
    default:
        return true;  // 17, 18, 19, 24, 25: nothing drawn
    }
}

// The least painting of Map.Shape, from the properties setShapeLook keeps.
class ShapePainter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* shape = static_cast<QFrame*>(watched);
        QPainter p(shape);
        const int width = std::max(1, shape->property("borderWidth").toInt());
        p.setPen(QPen(gdi::toQColor(gdi::VbColor(shape->property("borderColour").toInt())), width));
        const int style = shape->property("fillStyle").toInt();
        const QColor fill = gdi::toQColor(gdi::VbColor(shape->property("fillColour").toInt()));
        static const Qt::BrushStyle patterns[] = {Qt::SolidPattern,  Qt::NoBrush,       Qt::HorPattern,
                                                  Qt::VerPattern,    Qt::BDiagPattern,  Qt::FDiagPattern,
                                                  Qt::CrossPattern,  Qt::DiagCrossPattern};
        p.setBrush(style >= 0 && style <= 7 ? QBrush(fill, patterns[style]) : QBrush());
        QRect r = shape->rect().adjusted(width / 2, width / 2, -(width + 1) / 2, -(width + 1) / 2);
        const int code = shapeCode(*shape);
        if (code == 1 || code == 3) {
            const int side = std::min(r.width(), r.height());
            r = QRect(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        if (code == 2 || code == 3)
            p.drawEllipse(r);
        else
            p.drawRect(r);
        return true;
    }
};

void setShapeProperty(const char* name, int value)
{
    QFrame& shape = *::Map->Shape;
    static ShapePainter painter;
    if (!shape.property("shapePainted").toBool()) {
        shape.installEventFilter(&painter);
        shape.setProperty("shapePainted", true);
    }
    shape.setProperty(name, value);
    shape.update();
}

}  // namespace

void setShapeLook(QFrame& shape, int fillStyle, gdi::VbColor fill, gdi::VbColor border, int borderWidth)
{
    Q_UNUSED(shape);
    setShapeProperty("fillStyle", fillStyle);
    setShapeProperty("fillColour", int(fill));
    setShapeProperty("borderColour", int(border));
    setShapeProperty("borderWidth", borderWidth);
}

KindFlow drawFigureEntry(RedrawRow& row)
{
    forms::Map& m = *::Map;
    gdi::Surface& s = m.surface();
    const bool cell = nRowTyp == 16;
    nBoxBreite = vb::nearestInt(float(nRowXline) / m.Bzf);
    nBoxHoehe = vb::nearestInt(double(row.Yline()) / m.Bzf);
    if (nBoxX + nBoxBreite < 0 || nBoxY + nBoxHoehe < 0)
        return KindFlow::NextRow;
    // A cell is outlined in the grid's text colour.
    const gdi::VbColor fore = cell ? gridsquares::nGridTextColor : gdi::VbColor(entries::nRgbVG);
    const gdi::VbColor back = entries::nRgbHG;
    s.setForeColor(fore);
    s.setCurrentX(nBoxX);
    s.setCurrentY(nBoxY);
    // A cell is an outline, whatever fill or pen the row before it (a framed
    // text, a filled figure) left in the drawing state.
    if (cell) {
        s.setFillStyle(gdi::FillStyle::Transparent);
        s.setDrawMode(gdi::DrawMode::CopyPen);
        s.setDrawStyle(gdi::DrawStyle::Solid);
    }
    const QString schrift = row.Schrift();
    if (!schrift.startsWith(QLatin1Char('F')))
        return outline(s) ? KindFlow::Region : KindFlow::NextRow;

    const int c = vb::CInt(vb::Val(schrift.mid(1)));
    s.setDrawMode(gdi::DrawMode::CopyPen);
    const float width = float(m.DrawBreite) / m.Bzf;
    s.setDrawWidth(width < 1 ? 1 : vb::nearestInt(width));
    s.setForeColor(fore);
    if (c == 0)
        return KindFlow::Region;

    const bool pattern = c != 1 && c != 8 && c != -1 && c != -8;
    const gdi::VbColor lineColour = (c == -8 || c == 1 || c == 8) ? fore : back;
    const gdi::VbColor fillColour = (c == -8 || c == 8) ? fore : back;
    s.setForeColor(lineColour);
    s.setFillColor(fillColour);
    s.setFillStyle(gdi::FillStyle::Solid);
    s.setDrawMode(c < 0 ? gdi::DrawMode::NotXorPen : gdi::DrawMode::CopyPen);
    // A framed ellipse drawn by copying: the frame below sets every pixel of
    // the outline's stroke again (same curve, same pen), so its fills go
    // without the stroke; an ellipse's fill does not depend on its pen. (With
    // direct pixel writes off, tests draw both strokes to compare.)
    const bool strokeLater =
        c > 0 && (nRowTyp == 22 || nRowTyp == 23) && row.RA() >= 0 && gdi::directPixelWrites();
    auto fillOnly = [&] {
        if (!strokeLater)
            return outline(s);
        const int drawStyle = s.DrawStyle();
        s.setDrawStyle(gdi::DrawStyle::Invisible);
        struct Restore {
            gdi::Surface& s;
            int style;
            ~Restore() { s.setDrawStyle(style); }
        } restore{s, drawStyle};
        return outline(s);
    };
    if (!pattern) {
        if (!fillOnly())
            return KindFlow::NextRow;
    } else if (s.DrawWidth() == 1 || cell) {
        // A cell keeps no hatch of its own: at any width it takes the fill's.
        if (!fillOnly())
            return KindFlow::NextRow;
        s.setFillStyle(std::abs(c));
        s.setFillColor(back);
        fillOnly();
        s.setFillColor(entries::nRgbVG);
        fillOnly();
    } else {
        if (!fillOnly())
            return KindFlow::NextRow;
        // Named only here: most figures on a redraw take a fill, not their table.
        drawFigureTexture(figureTableName(row.ID(), true), c, 1, FigureRepair::AfterWalk, row.bookmark());
    }
    if (row.RA() >= 0) {
        s.setFillStyle(gdi::FillStyle::Transparent);
        s.setDrawMode(gdi::DrawMode::CopyPen);
        s.setForeColor(entries::nRgbRA);
        outline(s);
    }
    return KindFlow::Region;
}

void refreshFigure(bool showHandles)
{
    forms::Map& m = *::Map;
    dao::Recordset& rs = doc::rsMapData;
    vb::Steps step(0, ui::vbOKCancel + ui::vbExclamation);
    step.withTitle(QStringLiteral("Fehler")).withText([](const vb::VbError& e) {
        return QStringLiteral("Error: ") + vb::Str(e.number()) + QChar(13) + e.description();
    });
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    gdi::Region region;
    // Only the last character counts: "F-3" and "F 3" both give 3.
    if (!step([&] {
            entries::nLinienStil = int(vb::Val(rs.Fields("Schrift").Value().toString().right(1)));
            setShapeProperty("fillStyle", entries::nLinienStil);
        }))
        return;
    int xmap = 0, ymap = 0, width = 0, height = 0;
    if (!step([&] {
            xmap = rs.Fields("Xmap").Value().toInt();
            ymap = rs.Fields("Ymap").Value().toInt();
            width = rs.Fields("Xline").Value().toInt();
            height = rs.Fields("Yline").Value().toInt();
        }))
        return;
    if (!step([&] {
            entries::Decode_RA(static_cast<short>(rs.Fields("RA").Value().toInt()));
            setShapeProperty("borderColour", entries::nRgbRA);
            setShapeProperty("borderWidth", std::max(1, int(entries::nDrawBreite)));
            setShapeProperty("fillColour", entries::nRgbVG);
        }))
        return;
    if (!step([&] { m.surface().setDrawWidth(figurePenWidth(m.DrawBreite)); }))
        return;
    if (!step([&] {
            region = figureRegion(xmap, ymap, width, height, rs.Fields("Typ").Value().toInt(), x1, y1, x2, y2);
            rgnEintrag = region;
        }))
        return;
    // From here on a failing step ends the refresh without a message. The
    // figure's own table, its inactive mark kept: an inactive figure has no
    // table of that name and ends here.
    const bool found = vb::ignoreErrors([&] {
        entries::strPunkttabelle = figureTableName(rs.Fields("ID").Value().toString(), false);
        if (!doc::dbMap.TableExists(entries::strPunkttabelle))
            vb::raise(3078);
    });
    if (!found)
        return;
    {
        // The texture is only stored here: the map window keeps its pen.
        const gdi::KeptPen keptPen(::Map.loaded() ? &::Map->surface() : nullptr);
        if (!vb::ignoreErrors(
                [&] { Textur_Berechnen(region, x1, y1, x2, y2, entries::nLinienStil, QStringLiteral("Map")); }))
            return;
    }
    rgnEintrag = gdi::Region();
    vb::ignoreErrors([] { entries::rsPunkte.Close(); });
    if (showHandles)
        Show_Handles(1);
}

int figurePenWidth(int drawBreite)
{
    const float width = float(drawBreite) / ::Map->Bzf;
    return width < 1 ? 1 : vb::nearestInt(width);
}

gdi::Region figureRegion(int xmap, int ymap, int width, int height, int typ, int& x1, int& y1, int& x2, int& y2)
{
    const forms::Map& m = *::Map;
    x1 = vb::CLng((float(xmap) - float(m.SX)) / m.Bzf);
    y1 = vb::CLng((float(ymap) - float(m.SY)) / m.Bzf);
    x2 = vb::CLng(float(x1) + float(width) / m.Bzf);
    y2 = vb::CLng(float(y1) + float(height) / m.Bzf);
    const int t = doc::typKind(typ);
    return t == doc::TypEllipse || t == doc::TypKreis ? gdi::CreateEllipticRgn(x1, y1, x2, y2)
                                                      : gdi::CreateRectRgn(x1, y1, x2, y2);
}

void Set_FigurRegion()
{
    refreshFigure(true);
}

std::vector<QLineF> hatchLines(int style, const QRectF& box, double spacing)
{
    std::vector<QLineF> lines;
    if (style < 2 || style > 7 || spacing <= 0 || box.isEmpty())
        return lines;
    const double l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
    // The multiples of the spacing from `from` to `to`.
    auto each = [&](double from, double to, auto&& line) {
        for (double c = std::ceil(from / spacing) * spacing; c <= to; c += spacing)
            line(c);
    };
    if (style == 2 || style == 6)
        each(t, b, [&](double y) { lines.emplace_back(l, y, r, y); });
    if (style == 3 || style == 6)
        each(l, r, [&](double x) { lines.emplace_back(x, t, x, b); });
    if (style == 4 || style == 7)
        each(l + t, r + b, [&](double c) {
            const double x1 = std::max(l, c - b), x2 = std::min(r, c - t);
            if (x1 <= x2)
                lines.emplace_back(x1, c - x1, x2, c - x2);
        });
    if (style == 5 || style == 7)
        each(l - b, r - t, [&](double c) {
            const double x1 = std::max(l, t + c), x2 = std::min(r, b + c);
            if (x1 <= x2)
                lines.emplace_back(x1, x1 - c, x2, x2 - c);
        });
    return lines;
}

void drawCellHatch(gdi::Surface& s, int style, const QRectF& box, double spacing, gdi::VbColor back,
                   gdi::VbColor fore)
{
    const std::vector<QLineF> lines = hatchLines(std::abs(style), box, spacing);
    if (style < 0)
        s.Lines(lines, back);
    s.Lines(lines, fore);
}

}  // namespace mapview
