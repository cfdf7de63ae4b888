#include "coordinates/GridPrint.h"

#include "common/StandardColours.h"
#include "coordinates/GeoGrid.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GridMenus.h"
#include "coordinates/GridState.h"
#include "coordinates/GridValues.h"
#include "coordinates/MetricGrid.h"
#include "document/EntryDatabase.h"
#include "exchange/ExportValues.h"
#include "mapview/Map.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "printing/PageValues.h"
#include "printing/PrintPreview.h"

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace coordinates {

namespace {

// Only this file's drawings use these; each run sets them before it reads
// them (Make_GridFont the fonts, Set_Gitter_Schrift the preview page).
// The three label fonts: upright, reading upward (escapement 900) and
// reading downward (2700), Arial at the height of the last Make_GridFont.
gdi::FontSpec hFontGrid0;
gdi::FontSpec hFontGrid90;
gdi::FontSpec hFontGrid270;
// Label widths of the export picture and the preview page.
float sngLabelWidth = 0;
float sngSideLabelWidth = 0;
// The preview page: right and bottom margins, its scale, its width.
float sngGridRightMargin = 0;
float sngGridBottomMargin = 0;
float sngPageFactor = 0;
float sngPageWidth = 0;

// The printed labels' font height in the surface's pixels (its font is the
// grid's label font).
double printedLabelHeight(const gdi::Surface& s)
{
    return s.FontSize() * s.ScaleY(1, gdi::ScaleMode::Points, gdi::ScaleMode::Pixels) * 1.35;
}

struct Stop {};  // the run ends (Cancel, or lines never dimensioned)

// Runs one step of Print_Gitter: "subscript out of range" (the line arrays
// never dimensioned) ends the run quietly; another failure asks whether to
// go on.
void printStep(const std::function<void()>& body)
{
    try {
        body();
    } catch (const vb::VbError& e) {
        if (e.number() == 9)
            throw Stop{};
        vb::nMsgAnswer = vb::MsgBox(
            QStringLiteral("Ein Fehler ist aufgetreten beim Drucken der geografischen Koordianten") +
                QLatin1Char('\r') + e.description(),
            ui::vbOKCancel + ui::vbInformation, QStringLiteral("Fehler: Geogr. Koordinatennetz drucken"));
        if (vb::nMsgAnswer == ui::vbCancel)
            throw Stop{};
    }
}

bool isEnd(const GridPoint& p)
{
    return p.x == kLineEnd && p.y == kLineEnd;
}

// Keeps the part of a-b inside the rectangle (Liang-Barsky). False when
// nothing of it lies inside.
bool clipSegment(QPointF& a, QPointF& b, double left, double top, double right, double bottom)
{
    double t0 = 0;
    double t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - left, right - a.x(), a.y() - top, bottom - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    a = start + QPointF(dx, dy) * t0;
    b = start + QPointF(dx, dy) * t1;
    return true;
}

// Draws the course through all its points, clipped to the rectangle;
// consecutive visible segments go out as one polyline.
void drawCourse(gdi::Surface& s, const std::vector<QPointF>& pts, double left, double top, double right,
                double bottom)
{
    std::vector<QPoint> run;
    auto flush = [&] {
        if (run.size() >= 2)
            s.Polyline(run);
        run.clear();
    };
    for (std::size_t i = 1; i < pts.size(); ++i) {
        QPointF a = pts[i - 1];
        QPointF b = pts[i];
        if (!clipSegment(a, b, left, top, right, bottom)) {
            flush();
            continue;
        }
        const QPoint pa = a.toPoint();
        const QPoint pb = b.toPoint();
        if (run.empty() || run.back() != pa) {
            flush();
            run.push_back(pa);
        }
        run.push_back(pb);
        // Cut at its end: the course leaves the area here.
        if (b != pts[i])
            flush();
    }
    flush();
}

bool crossing(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d, QPointF& at)
{
    float xs = 0;
    float ys = 0;
    if (!Get_Schnittpunkt(float(a.x()), float(a.y()), float(b.x()), float(b.y()), float(c.x()), float(c.y()),
                          float(d.x()), float(d.y()), xs, ys))
        return false;
    at = QPointF(xs, ys);
    return true;
}

// --- the printer and the export picture's lines --------------------------

class GridPrintRun {
public:
    GridPrintRun(gdi::Surface& s, bool printer, float factor) : s_(s), printer_(printer), factor_(factor) {}

    void run()
    {
        prepare();
        caption();
        Make_GridFont(labelHeight_);
        const bool bands = arrBParm.size() > 1 && arrBParm[1].S != 0;
        if (bands)
            printStep([&] { measureBands(); });
        if (bands && element(arrBParm, 1).N > 0) {
            lastLeftEnd_ = w_;
            lastRightEnd_ = 0;
            for (int k = 1; k < int(arrBText.size()); ++k)
                printStep([&] { line(element(arrBPunkte, k), element(arrBText, k).Text.trimmed(), true); });
        }
        lastTopEnd_ = 0;
        lastBottomEnd_ = 0;
        for (int k = 1; k < int(arrLText.size()); ++k)
            printStep([&] { line(element(arrLPunkte, k), element(arrLText, k).Text.trimmed(), false); });
    }

    void cleanUp()
    {
        vb::ignoreErrors([&] {
            s_.setFontTransparent(true);
            s_.setDrawStyle(gdi::DrawStyle::Solid);
        });
    }

private:
    void prepare()
    {
        if (printer_) {
            s_.Print();
            sngGridLeft = float(s_.ScaleX(printing::nRandLinks, gdi::ScaleMode::Millimetres, gdi::ScaleMode::Pixels));
            sngGridTop = float(s_.ScaleY(printing::nRandOben, gdi::ScaleMode::Millimetres, gdi::ScaleMode::Pixels));
            offX_ = printing::dSeiteX * printing::dMmPerPixX;
            offY_ = printing::dSeiteY * printing::dMmPerPixY;
            W_ = printing::dPrinterWidth;
            H_ = printing::dPrinterHeight;
            Set_Geo_Ziel(gdi::target::Printer);
            labelHeight_ = float(printedLabelHeight(s_));
            // The map window's line width, scaled to the page as every other
            // line: no hairline of one printer pixel.
            lineWidth(factor_);
            factor_ = 1 / factor_;
            factorY_ = factor_;
            left_ = sngGridLeft;
            top_ = sngGridTop;
            s_.SetBkMode(1);
        } else {
            if (exchange::nBildModus == 4)
                Set_Gitter_Schrift();
            W_ = s_.pixelSize().width();
            H_ = s_.pixelSize().height();
            s_.setDrawStyle(gdi::DrawStyle::Solid);
            // The picture's own mapping: the part of the map it shows and its
            // stretch along either axis; nothing the map window, a print or
            // the preview left in the shared grid origin.
            factor_ = exchange::XStrtch > 0 ? exchange::XStrtch : 1.0f;
            factorY_ = exchange::YStrtch > 0 ? exchange::YStrtch : factor_;
            left_ = 0;
            top_ = 0;
            offX_ = exchange::nPrtOffsetX / factor_;
            offY_ = exchange::nPrtOffsetY / factorY_;
            s_.setFontSize(10);
            Set_Geo_Ziel(gdi::target::Picture);
            lineWidth(1 / factor_);
        }
    }

    // The grid's lines as wide as the map window draws them, at the
    // surface's pixels per map pixel.
    void lineWidth(double perMapPixel)
    {
        const int n = nGridLnBreite >= 1 ? nGridLnBreite : 1;
        width_ = std::max(1, int(std::lround(n * perMapPixel)));
        s_.setDrawWidth(width_);
    }

    void caption()
    {
        const int grid = ::Map.loaded() ? ::Map->Grid : 0;
        if (grid == 18) {
            strCoordSystem = QStringLiteral(" Geografisch ");
            strGridZone.clear();
        } else if (grid == 20) {
            strCoordSystem = QStringLiteral(" UTM ");
        } else if (grid == 22) {
            strCoordSystem = QStringLiteral(" Gauss-Krüger ");
        }
        caption_ = strCoordSystem + strGridZone + QLatin1Char(' ') + strKartendatum;
    }

    void measureBands()
    {
        Set_Geo_Ziel(printer_ ? gdi::target::Printer : gdi::target::Picture);
        const double th = printer_ ? printedLabelBand(s_) : s_.TextHeight(QStringLiteral("A")) + 10;
        // Set_Geo_Ziel (the label band's too) gives the surface the grid's
        // pen of one surface pixel: the lines keep the map window's width
        // scaled to the surface, not one printer dot.
        s_.setDrawWidth(width_);
        topBand_ = std::max(0.0, std::nearbyint(top_ - th));
        leftBand_ = std::max(0.0, std::nearbyint(left_ - th));
        rightBand_ = std::nearbyint(W_ + th);
        w_ = 0;
        for (int k = 1; k < int(arrBText.size()); ++k) {
            const QString text = arrBText[std::size_t(k)].Text.trimmed();
            if (!text.isEmpty() && (text.contains(QLatin1Char('H')) || text.contains(QLatin1Char('B')))) {
                w_ = s_.TextWidth(text);
                break;
            }
        }
    }

    void line(const std::vector<GridPoint>& course, const QString& text, bool latitude)
    {
        strCalLine = text;
        std::vector<QPointF> pts;
        for (std::size_t j = 1; j < course.size(); ++j) {
            if (isEnd(course[j]))
                break;
            pts.emplace_back(course[j].x / factor_ + left_ - offX_, course[j].y / factorY_ + top_ - offY_);
        }
        if (pts.size() < 2)
            return;
        if (!printer_) {
            drawCourse(s_, pts, 0, 0, W_, H_);
            return;
        }
        if (printing::bGridOnPrint)
            drawCourse(s_, pts, left_, top_, W_, H_);
        const QPointF topLeft(left_, top_), topRight(W_, top_);
        const QPointF bottomLeft(left_, H_), bottomRight(W_, H_);
        // A course ends at its last sample, up to one sample step short of
        // the map's edge, and may begin on a border: for the labels only,
        // each end is continued by its own segment's length (2 to 20 map
        // pixels), so such a line still meets the border it runs to.
        auto extended = [&](const QPointF& end, const QPointF& next) {
            const QPointF d = end - next;
            const double length = std::hypot(d.x(), d.y());
            const double mapPixel = 1 / factor_;
            const double by = std::clamp(length, 2 * mapPixel, 20 * mapPixel);
            return length > 0 ? end + d * (by / length) : end;
        };
        pts.front() = extended(pts[0], pts[1]);
        pts.back() = extended(pts[pts.size() - 1], pts[pts.size() - 2]);
        // The first crossing of each border carries the label of that edge:
        // left and right for a parallel, top and bottom for a meridian.
        using Label = void (GridPrintRun::*)(const QPointF&, const QString&);
        struct Border {
            QPointF from, to;
            Label label;
            bool open = true;
        };
        std::array<Border, 2> borders = latitude
            ? std::array<Border, 2>{Border{topLeft, bottomLeft, &GridPrintRun::leftLabel},
                                    Border{topRight, bottomRight, &GridPrintRun::rightLabel}}
            : std::array<Border, 2>{Border{topLeft, topRight, &GridPrintRun::topLabel},
                                    Border{bottomLeft, bottomRight, &GridPrintRun::bottomLabel}};
        for (std::size_t i = 1; i < pts.size() && (borders[0].open || borders[1].open); ++i) {
            for (Border& b : borders) {
                QPointF c;
                if (b.open && crossing(pts[i - 1], pts[i], b.from, b.to, c)) {
                    b.open = false;
                    (this->*b.label)(c, text);
                }
            }
        }
    }

    void write(const gdi::FontSpec& font, double x, double y, const QString& text)
    {
        s_.SelectFont(font);
        s_.TextOut(int(std::lround(x)), int(std::lround(y)), text);
    }

    void leftLabel(const QPointF& c, const QString& text)
    {
        if (c.y() < lastLeftEnd_ || c.y() - w_ < 0)
            return;
        write(hFontGrid90, leftBand_, c.y(), text);
        // Turned upwards, the label's lines stand right of its start.
        noteEdgeLabel(s_, QRectF(leftBand_, c.y() - w_, labelHeight_, w_));
        lastLeftEnd_ = c.y() + w_;
    }

    void rightLabel(const QPointF& c, const QString& text)
    {
        if (c.y() < lastRightEnd_ || c.y() <= 0 || c.y() + w_ > H_)
            return;
        write(hFontGrid270, rightBand_, c.y(), text);
        lastRightEnd_ = c.y() + w_;
    }

    void topLabel(const QPointF& c, const QString& text)
    {
        if (c.x() < lastTopEnd_ || c.x() + w_ > W_)
            return;
        write(hFontGrid0, c.x(), topBand_, text);
        noteEdgeLabel(s_, QRectF(c.x(), topBand_, w_, labelHeight_));
        lastTopEnd_ = c.x() + w_;
    }

    void bottomLabel(const QPointF& c, const QString& text)
    {
        if (c.x() < lastBottomEnd_ || c.x() + w_ > W_)
            return;
        // The caption follows the first bottom label, once per run; the
        // labels after it start behind it, not over it.
        const QString written = captionDone_ ? text : text + caption_;
        write(hFontGrid0, c.x(), H_ + 1, written);
        lastBottomEnd_ = c.x() + (captionDone_ ? w_ : std::max(w_, s_.TextWidth(written)));
        captionDone_ = true;
    }

    gdi::Surface& s_;
    bool printer_;
    float factor_;  // map pixels per surface pixel, along x
    float factorY_ = 1;  // and along y
    int width_ = 1;  // the lines' pen in surface pixels
    double left_ = 0, top_ = 0;  // where the page's or picture's map area starts
    double offX_ = 0, offY_ = 0, W_ = 0, H_ = 0;
    float labelHeight_ = 0;
    double topBand_ = 0, leftBand_ = 0, rightBand_ = 0, w_ = 0;
    double lastLeftEnd_ = 0, lastRightEnd_ = 0, lastTopEnd_ = 0, lastBottomEnd_ = 0;
    QString caption_;
    bool captionDone_ = false;
};

// --- edge labels of the export picture and the preview page --------------

// The walk along each stored line that finds where it crosses the borders
// of the map area (L, T)-(R, B). A label writer returns true when the
// line's label on that edge is done (written, or it would not fit).
struct EdgeWalk {
    double L = 0, T = 0, R = 0, B = 0;
    double firstShift = 0;
    std::function<QPointF(const GridPoint&)> at;
    std::function<bool(const QPointF&, const QString&)> top, bottom, left, right;

    void longitudeLines() const
    {
        const int n = std::min(int(arrLPunkte.size()), int(arrLText.size())) - 1;
        for (int k = 1; k <= n; ++k)
            walk(element(arrLPunkte, k), element(arrLText, k).Text.trimmed(), false);
    }

    void latitudeLines() const
    {
        const int n = std::min(int(arrBPunkte.size()), int(arrBText.size())) - 1;
        for (int k = 1; k <= n; ++k)
            walk(element(arrBPunkte, k), element(arrBText, k).Text.trimmed(), true);
    }

    // The label without the blanks that pad it to its stored width: they
    // would widen its box over the entries beside it.
    void walk(const std::vector<GridPoint>& course, const QString& text, bool latitude) const
    {
        if (course.size() < 3 || isEnd(course[1]))
            return;
        bool firstDone = false;
        bool secondDone = false;
        QPointF a = at(course[1]) - QPointF(firstShift, firstShift);
        for (std::size_t j = 2; j < course.size(); ++j) {
            // The end of the course: the points behind it belong to no line.
            if (isEnd(course[j]))
                return;
            const QPointF p = at(course[j]);
            QPointF c;
            if (latitude) {
                if (!firstDone && p.x() >= 1)
                    firstDone = crossing(a, p, QPointF(L, T), QPointF(L, B), c) ? left(c, text) : true;
                if (!secondDone && p.x() >= R)
                    secondDone = crossing(a, p, QPointF(R, T), QPointF(R, B), c) ? right(c, text) : true;
            } else {
                if (!firstDone && p.y() >= 1)
                    firstDone = crossing(a, p, QPointF(L, T), QPointF(R, T), c) ? top(c, text) : true;
                if (!secondDone && p.y() >= B)
                    secondDone = crossing(a, p, QPointF(L, B), QPointF(R, B), c) ? bottom(c, text) : true;
            }
            if (secondDone)
                return;
            a = p;
        }
    }
};

// An upright label at (x, y) in the surface's own font, followed by the
// print's zone separator; returns the current x afterwards.
double printUpright(gdi::Surface& s, double x, double y, const QString& text)
{
    s.setCurrentX(x);
    s.setCurrentY(y);
    s.Print(text, false);
    s.setCurrentX(Next_PrintZone(s, s.CurrentX()));
    return s.CurrentX();
}

// A box in the surface's units as its pixels.
QRectF pixelBox(const gdi::Surface& s, const QRectF& box)
{
    const gdi::ScaleMode mode = s.scaleMode();
    const gdi::ScaleMode px = gdi::ScaleMode::Pixels;
    return QRectF(s.ScaleX(box.x(), mode, px), s.ScaleY(box.y(), mode, px), s.ScaleX(box.width(), mode, px),
                  s.ScaleY(box.height(), mode, px));
}

// A turned label with its font at (x, y) in the surface's units.
void printTurned(gdi::Surface& s, const gdi::FontSpec& font, double x, double y, const QString& text)
{
    const gdi::FontSpec previous = s.SelectFont(font);
    s.SetBkMode(1);
    s.TextOut(int(std::lround(s.ScaleX(x, s.scaleMode(), gdi::ScaleMode::Pixels))),
              int(std::lround(s.ScaleY(y, s.scaleMode(), gdi::ScaleMode::Pixels))), text);
    s.SelectFont(previous);
    s.Print(QString(), true);
}

}  // namespace

void Make_GridFont(float height)
{
    gdi::LogFont lf;
    lf.lfEscapement = 0;
    lf.lfHeight = int(std::nearbyint(height));
    lf.lfFaceName = QStringLiteral("Arial");
    lf.lfWeight = 400;
    hFontGrid0 = gdi::CreateFontIndirect(lf);
    lf.lfEscapement = 900;
    hFontGrid90 = gdi::CreateFontIndirect(lf);
    lf.lfEscapement = 2700;
    hFontGrid270 = gdi::CreateFontIndirect(lf);
}

double printedLabelBand(gdi::Surface& s)
{
    Set_Geo_Ziel(gdi::target::Printer);
    // The turned labels are as wide as their font is high, which may be more
    // than the height of an upright line of text.
    return std::max(s.TextHeight(QStringLiteral("A")), printedLabelHeight(s)) + 10;
}

void Print_Gitter(const QString& target, float factor)
{
    const bool printer = target == gdi::target::Printer;
    if (!printer && target != gdi::target::Picture)
        return;
    gdi::Surface* s = gdi::drawTarget(target);
    if (!s)
        return;
    GridPrintRun run(*s, printer, factor);
    try {
        run.run();
    } catch (const Stop&) {
    }
    run.cleanUp();
}

bool Draw_Gitter_Export(int dx, int dy, std::int32_t W, std::int32_t H, float scaleX, float scaleY)
{
    gdi::Surface* target = gdi::drawTarget(gdi::target::Picture);
    if (!target)
        return false;
    gdi::Surface& s = *target;
    try {
        // Labels are measured on the picture itself: a stretch moves where
        // they stand, not how long they are.
        sngLabelWidth = float(s.TextWidth(strCalLine));
        sngGridLabelH = float(s.TextHeight(strCalLine));
        Make_GridFont(float(s.ScaleY(s.FontSize(), gdi::ScaleMode::Points, gdi::ScaleMode::Pixels) + 1));
        const bool ownSize = exchange::nBildModus == 1;
        double lastTopEnd = 0;
        double lastBottomEnd = 0;
        // The map fills the picture from its corner: the borders are the
        // picture's edges, and each line meets them where the picture's own
        // lines run (no frame between, each axis at its own stretch).
        EdgeWalk walk;
        walk.L = 0;
        walk.T = 0;
        walk.R = W;
        walk.B = H;
        walk.at = [&](const GridPoint& p) { return QPointF(p.x * scaleX, p.y * scaleY); };
        walk.top = [&](const QPointF& c, const QString& text) {
            const double xc = c.x();
            if (xc < lastTopEnd || xc < 0)
                return false;
            if (W - sngLabelWidth < xc)
                return true;
            s.setDrawWidth(2);
            s.PSet(xc, 0);
            strCalLine = text;
            const double y = ownSize ? 1 : std::max(0.0, dy - double(sngGridLabelH));
            lastTopEnd = printUpright(s, xc, y, text) + 1;
            noteEdgeLabel(s, pixelBox(s, QRectF(xc, y, s.TextWidth(text), s.TextHeight(text))));
            return true;
        };
        walk.bottom = [&](const QPointF& c, const QString& text) {
            const double xc = c.x();
            if (xc < lastBottomEnd || xc < 0)
                return false;
            if (W - sngLabelWidth < xc)
                return true;
            strCalLine = text;
            lastBottomEnd = printUpright(s, xc, ownSize ? H - dy - 4 : H + dy, text) + 1;
            return true;
        };
        walk.longitudeLines();

        sngSideLabelWidth = float(s.TextWidth(strCalLine));
        double lastLeftEnd = 0;
        double lastRightEnd = 0;
        // A turned label reaches its own width in the labels' font along the
        // edge, from its line up (left) or down (right).
        const auto turnedWidth = [&](const QString& text) {
            const gdi::FontSpec previous = s.SelectFont(hFontGrid0);
            const double w = s.TextWidth(text);
            s.SelectFont(previous);
            return w;
        };
        // A side label of the picture at its own size: upright, centred on
        // its line as the map window writes it, so it needs its height along
        // the edge, not its turned width (the first line below the top lost
        // its label so). `lastEnd` is where the label before it ended.
        const auto uprightSideLabel = [&](double x, double yc, const QString& text, double& lastEnd, bool noted) {
            const double h = s.TextHeight(text);
            const double top = yc - h / 2;
            if (top < 0 || top < lastEnd)
                return false;
            if (top + h > H)
                return true;
            printUpright(s, x, top, text);
            if (noted)
                noteEdgeLabel(s, pixelBox(s, QRectF(x, top, s.TextWidth(text), h)));
            lastEnd = top + h;
            return true;
        };
        walk.left = [&](const QPointF& c, const QString& text) {
            const double yc = c.y();
            s.PSet(0, yc);
            if (ownSize)
                return uprightSideLabel(1, yc, text, lastLeftEnd, true);
            const double w = turnedWidth(text);
            if (yc < w)
                return false;
            if (yc > H)
                return true;
            if (yc - w < lastLeftEnd)
                return false;
            // A turned label's lines stand right of its start, from its
            // line up.
            printTurned(s, hFontGrid90, dx - sngGridLabelH, yc, text);
            noteEdgeLabel(s, pixelBox(s, QRectF(dx - sngGridLabelH, yc - w, sngGridLabelH, w)));
            lastLeftEnd = yc;
            return true;
        };
        walk.right = [&](const QPointF& c, const QString& text) {
            const double yc = c.y();
            if (ownSize)
                return uprightSideLabel(W - sngLabelWidth - 4, yc, text, lastRightEnd, false);
            const double w = turnedWidth(text);
            if (yc < 0)
                return false;
            if (H - w < yc)
                return true;
            if (yc < lastRightEnd)
                return false;
            printTurned(s, hFontGrid270, std::min<double>(c.x() + dx, W) + 2 * dx, yc, text);
            lastRightEnd = yc + w;
            return true;
        };
        walk.latitudeLines();
    } catch (const vb::VbError&) {
        return false;
    }
    return true;
}

void Set_Gitter_Schrift()
{
    if (!doc::bGridShow)
        return;
    gdi::Surface* target = gdi::drawTarget(gdi::target::PageView);
    if (!target)
        return;
    gdi::Surface& s = *target;
    vb::Steps step(1455);
    step.withText([](const vb::VbError& e) { return e.description() + vb::LoadResString(1455); })
        .withTitle(vb::LoadResString(87) + vb::Str(1455));
    double size = 12;
    if (!step([&] {
            sngPageWidth = float(s.ScaleWidth());
            sngPageFactor = printing::SX_Fak;
            sngGridLeft = printing::nRandLinks * sngPageFactor;
            sngGridRightMargin = printing::nRandRechts * sngPageFactor;
            sngGridTop = printing::nRandOben * sngPageFactor;
            sngGridBottomMargin = printing::nRandUnten * sngPageFactor;
        }))
        return;
    if (!step([&] {
            const double m = std::min({sngGridLeft, sngGridRightMargin, sngGridTop, sngGridBottomMargin});
            s.setFontSize(12);
            if (s.TextHeight(QStringLiteral("A")) > m)
                size = m * 72.0 / 25.4;
            if (size < 3)
                size = 3;
            s.setFontSize(std::floor(size));
        }))
        return;
    step([&] {
        sngGridLabelH = float(s.TextHeight(QStringLiteral("A")));
        Make_GridFont(float(s.ScaleY(s.FontSize(), gdi::ScaleMode::Points, gdi::ScaleMode::Pixels) + 1));
    });
}

void Draw_Gitter_Seite(float minX, float minY, float factor)
{
    if (!doc::bGridShow)
        return;
    gdi::Surface* target = gdi::drawTarget(gdi::target::PageView);
    if (!target)
        return;
    gdi::Surface& s = *target;
    Set_Gitter_Schrift();
    struct Leave {};
    auto report = [&](const vb::VbError& e) {
        strCalLine = e.description();
        vb::nMsgAnswer = vb::MsgBox(vb::LoadResString(698) + e.description(), ui::vbOKCancel + ui::vbInformation,
                                    vb::LoadResString(10) + vb::Str(2698));
        if (vb::nMsgAnswer == ui::vbCancel)
            throw Leave{};
    };
    auto guarded = [&](const std::function<bool()>& body) {
        try {
            return body();
        } catch (const vb::VbError& e) {
            report(e);
            return false;
        }
    };
    try {
        const double pageX = double(minX) * factor;
        const double pageY = double(minY) * factor;
        const double u = s.ScaleX(1000, gdi::ScaleMode::Pixels, gdi::ScaleMode::Millimetres) * printing::dPrintZoom *
                         factor / 1000;
        s.setForeColor(common::standardColour(12));
        const double L = sngGridLeft;
        const double T = sngGridTop;
        // The map area's size on this page, as the preview drew its picture.
        const double R = printing::dSeiteKartenBreite + sngGridLeft;
        const double B = printing::dSeiteKartenHoehe + sngGridTop;
        // The sample label: "R" and a number that is never set.
        strCalLine = QStringLiteral("R") + vb::Format(0LL, QStringLiteral("### ##0"));
        sngLabelWidth = float(s.TextWidth(strCalLine));
        sngGridLabelH = float(s.TextHeight(strCalLine));
        EdgeWalk walk;
        walk.L = L;
        walk.T = T;
        walk.R = R;
        walk.B = B;
        walk.firstShift = 0.1;
        walk.at = [&](const GridPoint& p) { return QPointF(p.x * u + L - pageX, p.y * u + T - pageY); };
        double lastTopEnd = 0;
        double lastBottomEnd = 0;
        walk.top = [&](const QPointF& c, const QString& text) {
            return guarded([&] {
                if (c.x() < lastTopEnd || c.x() < L)
                    return false;
                if (R - sngLabelWidth < c.x())
                    return true;
                s.setDrawWidth(2);
                s.PSet(c.x(), T);
                lastTopEnd = printUpright(s, c.x(), T - sngGridLabelH, text) + 1;
                return true;
            });
        };
        walk.bottom = [&](const QPointF& c, const QString& text) {
            return guarded([&] {
                if (c.x() < lastBottomEnd || c.x() < L)
                    return false;
                if (R - sngLabelWidth < c.x())
                    return true;
                s.PSet(c.x(), B);
                lastBottomEnd = printUpright(s, c.x(), B, text) + 1;
                return true;
            });
        };
        walk.longitudeLines();

        sngSideLabelWidth = float(s.TextWidth(strCalLine));
        const double w = sngSideLabelWidth;
        double lastLeftEnd = T;
        double lastRightEnd = T;
        walk.left = [&](const QPointF& c, const QString& text) {
            return guarded([&] {
                s.PSet(L, c.y());
                if (c.y() < w)
                    return false;
                if (c.y() > B)
                    return true;
                if (c.y() < lastLeftEnd)
                    return false;
                printTurned(s, hFontGrid90, L - sngGridLabelH, c.y(), text);
                lastLeftEnd = c.y() + w;
                return true;
            });
        };
        walk.right = [&](const QPointF& c, const QString& text) {
            return guarded([&] {
                if (c.y() < T)
                    return false;
                if (B - w < c.y())
                    return true;
                if (c.y() < lastRightEnd)
                    return false;
                s.PSet(c.x(), c.y());
                printTurned(s, hFontGrid270, std::min<double>(c.x() + sngGridLabelH, sngPageWidth), c.y(), text);
                lastRightEnd = c.y() + w;
                return true;
            });
        };
        walk.latitudeLines();
    } catch (const Leave&) {
    } catch (const vb::VbError& e) {
        try {
            report(e);
        } catch (const Leave&) {
        }
    }
}

}  // namespace coordinates
