/*
 * Draws one map text onto the print page, turned by an angle, with its box, its frame and a line
 * or bubble to a second point. RotText_Print turns millimetres into printer pixels, builds the
 * turned box in P and leaves early when nothing touches the page. The connection comes next, then
 * fill and frame, and the text last, so that it lies on top. Drawing steps go through one
 * vb::Steps object, which carries the error report and whether the user left the entry.
 */
#include "printing/RotTextPrint.h"

#include "mapview/ReferenceLines.h"
#include "mapview/TextEintrag.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "printing/PageValues.h"
#include "printing/PrintPreview.h"
#include "printing/PrintWindows.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace printing {

namespace {

int R(double v)
{
    // nearbyint takes halves to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5
    // gives 4. std::round would shift such points by a pixel.
    return static_cast<int>(std::nearbyint(v));
}

QString failureText(const vb::VbError& error)
{
    return QStringLiteral(" Texteintrag kann nicht rotiert werden.\n") + vb::Str(static_cast<long long>(error.number())) +
           QChar(13) + error.description();
}

}  // namespace

int rotTextCorner(const RotTextEntry& e)
{
    // A stored corner wins; 0 means none is stored, and the corner is then worked out from the
    // map's own coordinates, not from the page's.
    if (const int stored = mapview::storedCorner(e.id))
        return stored;
    // The map window's corner: the text's box at 100 % in map pixels. The
    // printer's own box could pick another corner near a tie.
    return mapview::nearestCornerOfTextAt(e.text, e.schrift, e.groesse, e.xmap, e.ymap, e.xline, e.yline, 1.0f, 0,
                                          0);
}

void RotText_Print(gdi::Surface& s, int angle, RotTextEntry& e)
{
    vb::Steps step(425);
    // The box stands clear of the progress window, as every box of a run.
    step.withText(failureText)
        .withTitle(vb::errorReportTitle(425) + QStringLiteral(" Text drehen"))
        .withBox(printRunBox);
    // Cancel in the report ends the entry; the run goes on either way.
    auto run = [&](const std::function<void()>& fn) { return step(fn); };
    // The caller may pass no pen width; 1 then stands in, and nothing is written back further
    // down.
    int penWidth = e.penWidth ? *e.penWidth : 1;
    // Only xline decides whether there is a second point, after a cut to a 16-bit whole number.
    // Without one, W and H stay 0 and must not enter the bounds.
    const bool hasSecond = static_cast<short>(e.xline) != 0;
    // Pixels per millimetre: on a 600 dpi device 600 / 25.4, about 23.6. Positions and text sizes
    // are multiplied by it up to the switch to pixel scale.
    const double pxX = s.ScaleX(100, gdi::ScaleMode::Millimetres, gdi::ScaleMode::Pixels) / 100.0;
    const double pxY = s.ScaleY(100, gdi::ScaleMode::Millimetres, gdi::ScaleMode::Pixels) / 100.0;
    const float X = float(e.x * pxX), Y = float(e.y * pxY);
    const float W = hasSecond ? float(e.footX * pxX) : 0.0f;
    const float H = hasSecond ? float(e.footY * pxY) : 0.0f;
    // Printer pixels pass 16 bits on large sheets: 32-bit limits.
    int pgR = 0, pgB = 0;
    int wB = 0, hB = 0, hA = 0;
    float sn = 0, cs = 1;
    std::array<QPoint, 6> P{};
    if (!run([&] {
            pgR = R(double(dPageEndX) * pxX);
            pgB = R(double(dPageEndY) * pxY);
            wB = R(s.TextWidth(e.text) * pxX + 2 * penWidth);
            hB = R(s.TextHeight(e.text) * pxY);
            hA = R(s.TextHeight(QStringLiteral("A")) * pxY);
            // The width of an "I" is added as slack at the end of the text; this line needs the wB
            // of the step above.
            wB = R(s.TextWidth(QStringLiteral("I")) * pxX + wB);
        }))
        return;
    const double a = angle * 3.14159265358979 / 180.0;
    sn = float(std::sin(a));
    cs = float(std::cos(a));
    // Page y grows downwards and the angle turns anticlockwise. With X 1000, Y 2000, wB 300, hB
    // 100 and 90 degrees, P[0] is (1000, 2005), P[1] (1000, 1700), and dx 120, dy 0 put P[2] at
    // (1120, 1700): the text reads upwards.
    const int dx = R(hB * 1.2 * sn), dy = R(hB * 1.2 * cs);
    P[0] = QPoint(R(X - 5 * cs), R(Y + 5 * sn));
    P[1] = QPoint(R(X + wB * cs), R(Y - wB * sn));
    P[2] = P[1] + QPoint(dx, dy);
    P[3] = P[0] + QPoint(dx, dy);
    P[4] = P[0];
    // The minima start beyond the page and the maxima at 0, so a box wholly off one side fails the
    // test below.
    int maxX = 0, maxY = 0, minX = pgR + 100, minY = pgB + 100;
    auto extend = [&](int x, int y) {
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
    };
    for (int i = 0; i < 4; ++i)
        extend(P[size_t(i)].x(), P[size_t(i)].y());
    // The second point counts too: a text off the page is still drawn when its line may reach onto
    // it.
    if (hasSecond)
        extend(R(W), R(H));
    if (maxX <= 0 || maxY <= 0 || minX > pgR || minY > pgB)
        return;

    // A view into P, not a copy. The bubble overwrites P, so this box may be used only when
    // callout is false.
    const std::span<const QPoint> box(P.data(), 4);
    bool drawBox = true;
    bool callout = false;
    if (hasSecond) {
        const std::array<QPoint, 4> corners{P[0], P[1], P[2], P[3]};
        int corner = 0;
        if (!run([&] { corner = rotTextCorner(e); }))
            return;
        // Corners count from 1 in the order of P. Any other number falls back to the printed
        // corner nearest the second point.
        if (corner < 1 || corner > 4)
            corner = mapview::nearestCorner(corners, R(W), R(H));
        const QPoint A = corners[size_t(corner - 1)];
        const double ax = A.x(), ay = A.y();
        int r = 0;
        // The line's coordinates are pixels, and TextHeight now answers in pixels, so r takes no
        // pxY factor. The mode is not set back here.
        s.setScaleMode(gdi::ScaleMode::Pixels);
        run([&] { r = R(s.TextHeight(QStringLiteral("A")) / 3.0); });
        const short typ = static_cast<short>(e.typ);
        const mapview::RotatedLineForm form = mapview::rotatedLineForm(typ);
        if (typ == 11) {
            drawBox = false;
        } else if (form == mapview::RotatedLineForm::Straight || form == mapview::RotatedLineForm::Angled) {
            // Wide halo, thin halo, then the line: under the not-xor pen of a
            // transparent text the second halo pass restores the core.
            auto course = [&](gdi::VbColor colour) {
                if (form == mapview::RotatedLineForm::Straight) {
                    s.Line(ax, ay, W, H, colour);
                } else {
                    // The angled line runs vertically from the second point to the corner's
                    // height, then across; LineFromCurrent relies on the end point this call
                    // leaves.
                    s.Line(W, H, W, ay, colour);
                    s.LineFromCurrent(ax, ay, colour);
                }
            };
            run([&] { s.setDrawWidth(e.drawBreite + 2); });
            run([&] { s.setForeColor(e.hg); });
            run([&] { course(e.hg); });
            run([&] { s.setDrawWidth(1); });
            run([&] { course(e.hg); });
            run([&] { course(e.vg); });
            run([&] { s.Circle(W, H, r); });
            run([&] { s.PSet(W, H, e.vg); });
            run([&] { s.setDrawWidth(e.drawBreite); });
        } else if (form == mapview::RotatedLineForm::Bubble) {
            callout = true;
            P = mapview::bubblePoints(corners, corner, angle, float(hB) / 2.0f, QPoint(R(W), R(H)));
            run([&] {
                // Without a frame the outline takes the fill colour and so does not show.
                s.setForeColor(e.rahmen ? e.ra : e.hg);
                s.setFillColor(e.hg);
                s.setFillStyle(0);
                s.Polygon(std::span<const QPoint>(P.data(), 6));
                s.setForeColor(e.vg);
            });
        }
        if (step.left())
            return;
    }

    if (drawBox && !callout && !(!e.rahmen && e.transparent && e.hgIndex == 15)) {
        // A not-xor pen in white changes no pixel: nothing is drawn for it,
        // so the page is not composed as an image.
        const bool whiteNoOp = e.transparent && (e.hg & 0xFFFFFF) == 0xFFFFFF &&
                               (s.ForeColor() & 0xFFFFFF) == 0xFFFFFF;
        if (!run([&] {
                s.setFillColor(e.hg);
                s.setFillStyle(0);
                if (!whiteNoOp)
                    s.Polygon(box);
            }))
            return;
        if (e.rahmen) {
            // A frame is at least 2 pixels wide. The wider value goes back to the caller and also
            // moves the text start below.
            penWidth = std::max(penWidth, 2);
            if (e.penWidth)
                *e.penWidth = penWidth;
            if (!run([&] {
                    s.setDrawWidth(penWidth);
                    s.setForeColor(e.ra);
                    if (e.hgIndex != 15) {
                        // Polyline does not close a figure itself, so the first point is repeated.
                        std::array<QPoint, 5> closed{P[0], P[1], P[2], P[3], P[0]};
                        s.Polyline(closed);
                    }
                }))
                return;
        }
    }

    // The text in a turned font, line by line across the baseline.
    run([&] { s.setForeColor(e.vg); });
    gdi::LogFont lf;
    // Points times 20 are twips: 12 points at 2.4 twips per pixel (600 dpi) give -100. A negative
    // height asks for the character height, not the cell height.
    lf.lfHeight = R(s.FontSize() * -20.0 / s.TwipsPerPixelY());
    // Escapement counts tenths of a degree, so 90 degrees become 900.
    lf.lfEscapement = angle * 10;
    lf.lfWeight = s.FontBold() ? 700 : 400;
    lf.lfItalic = s.FontItalic() ? 255 : 0;
    lf.lfUnderline = s.FontUnderline() ? 255 : 0;
    // A GDI face name holds 32 characters including the closing null.
    lf.lfFaceName = s.FontName().left(31);
    const gdi::FontSpec previous = s.SelectFont(gdi::CreateFontIndirect(lf));
    const int x0 = R(X + penWidth), y0 = R(Y - penWidth);
    // Mode 1 is GDI's transparent background, which keeps the box visible between the letters. No
    // return may come between here and the restoring lines at the end.
    const int oldBk = s.SetBkMode(1);
    // Text output takes no raster mode; the caller's pen mode stays.
    if (!e.text.contains(QChar(13))) {
        run([&] { s.TextOut(x0, y0, e.text); });
    } else {
        const QStringList lines = mapview::textLines(e.text);
        for (int k = 0; k < lines.size() && !step.left(); ++k) {
            // Each line moves one "A" height at right angles to the baseline: with hA 80 and 90
            // degrees, the third line starts 160 pixels to the right.
            const double hk = double(hA) * k;
            run([&] { s.TextOut(R(x0 + hk * sn), R(y0 + hk * cs), lines[k]); });
        }
    }
    if (oldBk != 0)
        s.SetBkMode(oldBk);
    s.SelectFont(previous);
}

}  // namespace printing
