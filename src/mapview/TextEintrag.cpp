/*
 * Draws a text turned by an angle, with its box, frame, hit region, reference line and mark
 * outline, and works out which box corner lies nearest a foot point without painting.
 * Draw_TextEintrag runs the painting in a fixed order: it selects the turned font, measures the
 * width, stores the box corners, paints the background, registers the region, prints the lines,
 * then marks. The helpers share arrPunkte, nPunkte, nBoxX and nBoxY rather than passing geometry
 * along, so each depends on what the steps before it left there. The caller must have set the font
 * size, the current position and nBoxHoehe beforehand. Errors raised inside a step are queued as
 * questions, and the remaining steps still run.
 */
#include "mapview/TextEintrag.h"

#include "document/TypCode.h"
#include "entries/FontCode.h"
#include "mapview/EntryRegions.h"
#include "mapview/MapCoords.h"
#include "mapview/Map.h"
#include "mapview/TextRender.h"
#include "mapview/RedrawQuestions.h"
#include "mapview/RedrawState.h"
#include "mapview/ReferenceLines.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/UiHost.h"

#include <cmath>
#include <span>

namespace mapview {

namespace {

// Rounds to the nearest whole number, halves to even (the default rounding
// mode), as the original's conversions did.
int R(float v)
{
    // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

// Degrees to radians in single precision, as the original held the factor.
constexpr float kDegree = static_cast<float>(3.14159265358979 / 180.0);

// The defaults stand for angle 0. With y growing downward on the surface, (c, -s) points along the
// text and (s, c) points from one line to the next; all the box and line arithmetic here rests on
// these two vectors.
struct Direction {
    float s = 0, c = 1;
};

Direction direction(int angle)
{
    const float a = static_cast<float>(angle) * kDegree;
    return {std::sin(a), std::cos(a)};
}

// A failed step is remembered for the row and asked after the redraw; the
// drawing goes on with the next step (the original's answer OK).
void reportStep(const TextEintragRow& row, const vb::VbError& error)
{
    // The message is built now and captured by value, because the question runs later, when
    // neither the error nor the row need still exist.
    const QString text = textEintragErrorText(error);
    redrawQuestions().add(RedrawQuestion{row.bookmark, 0, [text] {
                                             vb::nMsgAnswer = vb::MsgBox(text, ui::vbOKCancel + ui::vbInformation,
                                                                         textEintragErrorTitle());
                                             return QuestionOutcome{vb::nMsgAnswer == ui::vbCancel, false};
                                         }});
}

void step(const TextEintragRow& row, const std::function<void()>& fn)
{
    if (auto error = vb::attempt(fn))
        reportStep(row, *error);
}

std::span<const QPoint> boxPoints()
{
    // A live view that skips the unused index 0, so it shows whatever outline arrPunkte and
    // nPunkte hold at the time of the call.
    return std::span<const QPoint>(arrPunkte.data() + 1, static_cast<size_t>(nPunkte));
}

// Background and frame of the box.
void drawBoxBackground(gdi::Surface& target, const TextEintragRow& row)
{
    gdi::VbColor background = row.rgbHG;
    if (row.typ == 4 && row.xline > 0)
        background = gdi::vbRGB(255, 255, 255);
    target.setFillColor(background);
    target.setDrawWidth(row.drawBreite);
    target.setForeColor(row.rgbRA);
    if (row.rahmen) {
        // The filled polygon is left out only for a transparent entry on palette index 15; the
        // frame is then drawn by the polyline below alone.
        if (!row.schriftTransparent || row.hg != 15) {
            if (!target.Polygon(boxPoints()))
                throw vb::VbError(kOutlineFailed, {});
        }
        if (row.schriftTransparent) {
            // The frame is drawn again in CopyPen so that it gets its true colour instead of being
            // blended with the map beneath. A polyline does not close itself, hence the repeated
            // first corner; the array has room for four corners plus that one, so nPunkte may be
            // at most 4 here.
            target.setDrawMode(gdi::DrawMode::CopyPen);
            std::array<QPoint, 5> closed{};
            for (int i = 0; i < nPunkte; ++i)
                closed[static_cast<size_t>(i)] = arrPunkte[static_cast<size_t>(i + 1)];
            closed[static_cast<size_t>(nPunkte)] = arrPunkte[1];
            target.Polyline(std::span<const QPoint>(closed.data(), static_cast<size_t>(nPunkte + 1)));
            target.setDrawMode(gdi::DrawMode::NotXorPen);
        }
    } else {
        // Without a frame the pen takes the background colour at width 1, replacing the frame pen
        // set above, so no border shows.
        target.setDrawWidth(1);
        target.setForeColor(background);
        if (!target.Polygon(boxPoints()))
            throw vb::VbError(kOutlineFailed, {});
    }
    // The white of a line label's box stays local: the caller's background
    // colour is the palette's.
}

void registerBoxRegion(const gdi::Surface& target, const TextEintragRow& row)
{
    // No region is kept for a target without hit regions, nor for a row whose id starts with a
    // minus sign.
    if (!keepsHitRegions(target) || row.id.startsWith(u'-'))
        return;
    // The box as painted, its frame's pen included.
    PaintedArea painted;
    painted.polygon(boxPoints(), row.rahmen ? row.drawBreite : 1);
    Add_EntryRegion(painted.region(), row.bookmark, RegionKindEntry);
}

void printLines(gdi::Surface& target, const QString& text, Direction d)
{
    // The position is set anew from the stored box origin, so the text does not depend on where
    // earlier drawing left the current point.
    target.setCurrentX(nBoxX);
    target.setCurrentY(nBoxY);
    target.setFontTransparent(true);
    if (!text.contains(u'\r')) {
        target.Print(text);
        return;
    }
    const int h = R(static_cast<float>(target.TextHeight(QStringLiteral("A"))));
    const QStringList lines = textLines(text);
    for (int k = 0; k < lines.size(); ++k) {
        const int hk = h * k;  // wider than the original's 16 bits
        // Each line starts h * k pixels from the origin, at right angles to the baseline. With h =
        // 16, the third line (k = 2) lies 32 pixels lower at angle 0 and 32 pixels to the right at
        // angle 90.
        target.setCurrentX(static_cast<float>(nBoxX) + static_cast<float>(hk) * d.s);
        target.setCurrentY(static_cast<float>(nBoxY) + static_cast<float>(hk) * d.c);
        target.Print(lines[k]);
    }
}

// The dotted outline of a marked entry, moved outward along the box's
// diagonals; a second one further out for the second mark level.
void drawMarkOutline(gdi::Surface& target, const TextEintragRow& row, int& angle)
{
    // Adding 45 turns the text direction into the box's diagonal, and the caller's angle keeps the
    // raised value. At angle 0 both offsets are about 3.54, so a corner at (95, 100) moves to (91,
    // 96).
    angle += 45;
    const Direction d = direction(angle);
    float d1 = 5.0f * d.s;
    float d2 = 5.0f * d.c;
    target.setDrawWidth(1);
    target.setDrawStyle(gdi::DrawStyle::Dot);
    target.setFillStyle(gdi::FillStyle::Transparent);
    target.setDrawMode(gdi::DrawMode::Invert);
    ++nMarkedCount;
    auto outline = [&] {
        // The corners are copied first because the new points overwrite the array they are
        // computed from.
        const std::array<QPoint, 4> p{arrPunkte[1], arrPunkte[2], arrPunkte[3], arrPunkte[4]};
        arrPunkte[1] = QPoint(R(p[0].x() - d1), R(p[0].y() - d2));
        arrPunkte[2] = QPoint(R(p[1].x() + d2), R(p[1].y() - d1));
        arrPunkte[3] = QPoint(R(p[2].x() + d1), R(p[2].y() + d2));
        arrPunkte[4] = QPoint(R(p[3].x() - d2), R(p[3].y() + d1));
        arrPunkte[5] = arrPunkte[1];
        nPunkte = 5;
        if (!target.Polyline(std::span<const QPoint>(arrPunkte.data() + 1, 5)))
            throw vb::VbError(kOutlineFailed, {});
    };
    step(row, outline);
    if (doc::typReference(row.typ)) {
        // The second outline starts from the already moved corners, so doubling the offsets puts
        // it about 15 pixels from the box along the diagonal, not 10.
        d1 *= 2;
        d2 *= 2;
        step(row, outline);
    }
    target.setDrawStyle(gdi::DrawStyle::Solid);
    target.setDrawMode(gdi::DrawMode::CopyPen);
}

}  // namespace

QStringList textLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (;;) {
        const qsizetype cr = text.indexOf(u'\r', start);
        if (cr < 0)
            break;
        lines << text.mid(start, cr - start);
        // Skips the carriage return and the character after it without checking that it is a line
        // feed. If the text ends in a lone carriage return, start passes the end, which the test
        // after the loop turns into an empty last line.
        start = cr + 2;
    }
    lines << (start < text.size() ? text.mid(start) : QString());
    return lines;
}

std::array<QPoint, 4> rotatedTextBox(int x, int y, int w, int h, int angle)
{
    // The box gets 5 pixels of margin before and after the text and 5 below it, none above. For x
    // = y = 100, w = 50, h = 20 at angle 0 the corners are (95, 100), (155, 100), (155, 125) and
    // (95, 125); at angle 90 the first two become (100, 105) and (100, 45).
    const Direction d = direction(angle);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const QPoint p1(R(fx - 5.0f * d.c), R(fy + 5.0f * d.s));
    const float along = static_cast<float>(w) + 5.0f;
    const QPoint p2(R(fx + along * d.c), R(fy - along * d.s));
    const float down = static_cast<float>(h) + 5.0f;
    const QPoint p3(R(static_cast<float>(p2.x()) + down * d.s), R(static_cast<float>(p2.y()) + down * d.c));
    const QPoint p4(R(static_cast<float>(p1.x()) + down * d.s), R(static_cast<float>(p1.y()) + down * d.c));
    return {p1, p2, p3, p4};
}

int nearestCornerOfText(const QString& text, const QString& schrift, int groesse, int xmap, int ymap, int xline,
                        int yline)
{
    const forms::Map& m = *::Map;
    return nearestCornerOfTextAt(text, schrift, groesse, xmap, ymap, xline, yline, m.Bzf, m.SX, m.SY);
}

int nearestCornerOfTextAt(const QString& text, const QString& schrift, int groesse, int xmap, int ymap, int xline,
                          int yline, float bzf, int sx, int sy)
{
    const entries::FontCode code = entries::decodeFontCode(schrift);
    // A scratch surface of the map window's resolution, set as the text row
    // step sets the map window before it hands a rotated text over.
    gdi::Surface s(QSize(1, 1));
    s.setFontName(gdi::fontInstalled(code.face) ? code.face : QStringLiteral("Arial"));
    s.setFontBold(code.bold);
    s.setFontItalic(code.italic);
    s.setFontUnderline(code.underline);
    s.setFontSize(textFontSize(static_cast<short>(groesse), bzf));
    // The height is taken before the turned font is selected and the width after it, so this order
    // must stay as it is.
    const int h = R(static_cast<float>(s.TextHeight(text)));
    gdi::LogFont lf;
    lf.lfHeight = -R(static_cast<float>(20.0 * s.FontSize() / s.TwipsPerPixelY()));
    lf.lfEscapement = code.angle * 10;
    lf.lfWeight = code.bold ? 700 : 400;
    lf.lfItalic = code.italic ? 255 : 0;
    lf.lfUnderline = code.underline ? 255 : 0;
    lf.lfFaceName = s.FontName().left(31);
    s.SelectFont(gdi::CreateFontIndirect(lf));
    const int w = R(static_cast<float>(s.TextWidth(text)));
    const int x = mapToWindow(xmap, sx, bzf), y = mapToWindow(ymap, sy, bzf);
    // Brings the foot from map to window pixels: xline 500 with sx 100 and bzf 2 gives 200.
    const int fx = R((static_cast<float>(xline) - static_cast<float>(sx)) / bzf);
    const int fy = R((static_cast<float>(yline) - static_cast<float>(sy)) / bzf);
    return nearestCorner(rotatedTextBox(x, y, w, h, code.angle), fx, fy);
}

QString textEintragErrorText(const vb::VbError& error)
{
    if (error.number() == kOutlineFailed)
        return QStringLiteral("Speicher wird knapp\nKarte zu groß\noder Farbauflösung des Monitors zu hoch\n"
                              "oder zu viele Einträge auf der Karte.");
    return QStringLiteral(" Texteintrag kann nicht rotiert werden.\n") + vb::Str(error.number()) + u'\r' +
           error.description();
}

QString textEintragErrorTitle()
{
    return vb::errorReportTitle(425);
}

void Draw_TextEintrag(gdi::Surface& target, const QString& text, int& angle, int footX, int footY,
                      const TextEintragRow& row, const gdi::Surface* fontSource)
{
    arrPunkte = {};
    nBoxX = R(static_cast<float>(target.CurrentX()));
    nBoxY = R(static_cast<float>(target.CurrentY()));

    const gdi::Surface& font = fontSource ? *fontSource : target;
    gdi::LogFont lf;
    // A point is 20 twips, so size 12 at 15 twips per pixel gives -16; the negative sign asks GDI
    // for character height rather than cell height. The size comes from the target even when
    // fontSource supplies the face and style.
    lf.lfHeight = -R(static_cast<float>(20.0 * target.FontSize() / target.TwipsPerPixelY()));
    // GDI counts escapement in tenths of a degree, so 30 degrees becomes 300.
    lf.lfEscapement = angle * 10;  // an int: no angle overflows it
    lf.lfWeight = font.FontBold() ? 700 : 400;
    lf.lfItalic = font.FontItalic() ? 255 : 0;
    lf.lfUnderline = font.FontUnderline() ? 255 : 0;
    // A GDI face name holds 32 characters including the terminating null.
    lf.lfFaceName = font.FontName().left(31);
    const gdi::FontSpec kept = target.SelectFont(gdi::CreateFontIndirect(lf));

    nBoxBreite = R(static_cast<float>(target.TextWidth(text)));
    const Direction d = direction(angle);
    const std::array<QPoint, 4> box = rotatedTextBox(nBoxX, nBoxY, nBoxBreite, nBoxHoehe, angle);
    for (int i = 0; i < 4; ++i)
        arrPunkte[static_cast<size_t>(i + 1)] = box[static_cast<size_t>(i)];
    arrPunkte[5] = arrPunkte[1];
    // Four points are enough for a polygon, which closes itself; index 5 repeats the first corner
    // for outlines that must be closed explicitly.
    nPunkte = 4;

    target.setFillColor(row.rgbVG);
    // drawBoxBackground sets only the fill colour and relies on this style; a marked entry drawn
    // earlier leaves the style transparent.
    target.setFillStyle(gdi::FillStyle::Solid);

    // The scale bar's label (Typ 11) is text only.
    if (row.typ != 11) {
        // The bubble form of the reference line is the box itself.
        const bool bubble = Draw_RotatedReferenceLine(target, row, angle, footX, footY);
        if (!bubble)
            step(row, [&] { drawBoxBackground(target, row); });
        step(row, [&] { registerBoxRegion(target, row); });
    }
    step(row, [&] {
        target.setForeColor(row.rgbVG);
        printLines(target, text, d);
    });
    // The previous font goes back before the marking, which prints nothing; a failed step above
    // does not skip this, since step catches its error.
    target.SelectFont(kept);

    if (doc::typMarked(row.typ))
        drawMarkOutline(target, row, angle);
}

}  // namespace mapview
