/*
 * Draws the colour fields, width bars and line samples, and turns mouse positions into field and
 * bar numbers. Geometry is held in twips and divided down to pixels only for painting; presses are
 * multiplied back up, so the hit tests work in the same unit as the layout tables. The widgets do
 * not select anything on a press: they emit the position, and the receiver runs the hit test and
 * calls select or outline, which repaint.
 */
#include "common/StyleFields.h"

#include "common/StandardColours.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace common {

namespace {

QColor colourOf(std::int32_t vb)
{
    // Red is the lowest byte, the reverse of Qt's usual order: 0x800000 becomes red 0, green 0,
    // blue 128.
    return QColor(vb & 0xFF, (vb >> 8) & 0xFF, (vb >> 16) & 0xFF);
}

int mouseButton(Qt::MouseButton b)
{
    // Right gives 2 and middle 4; every other button counts as 1.
    return b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 1;
}

QRect toPixels(const QRect& twips)
{
    // Each value is cut to whole pixels on its own: left 530 becomes 35, width 340 becomes 22.
    return { twips.left() / kStyleTwips, twips.top() / kStyleTwips, twips.width() / kStyleTwips,
             twips.height() / kStyleTwips };
}

constexpr std::array<int, 4> kColumnLeft = { 120, 530, 940, 1350 };
constexpr std::array<int, 4> kRowTop = { 300, 600, 880, 1180 };
// Each bound lies in the gap between two bars: bar 0 ends at 285, bar 1 starts at 375, and the
// bound is 365. Moving a bar means moving its bounds too.
constexpr std::array<int, 7> kBarBounds = { 365, 480, 620, 785, 960, 1180, 1420 };
constexpr std::array<int, kWidthBars> kBarLeft = { 260, 375, 490, 630, 795, 985, 1200, 1440 };

}  // namespace

int paletteColumn(double xTwips)
{
    return xTwips < 520 ? 0 : xTwips < 920 ? 1 : xTwips < 1320 ? 2 : 3;
}

int paletteField(double xTwips, double yTwips)
{
    const int column = paletteColumn(xTwips);
    const int row = yTwips < 580 ? 0 : yTwips < 860 ? 1 : yTwips < 1160 ? 2 : 3;
    // Fields count row by row: a press at (600, 900) is column 1, row 2, so field 9.
    return 4 * row + column;
}

QRect paletteFieldTwips(int field)
{
    const int row = field / 4;
    const int column = field % 4;
    // Fields 1 to 3 are 20 twips taller than the others, field 0 included.
    const int height = field >= 1 && field <= 3 ? 240 : 220;
    return { kColumnLeft[std::size_t(column)], kRowTop[std::size_t(row)], 340, height };
}

QStringList paletteHints()
{
    return { vb::LoadResString(52) + vb::LoadResString(34), vb::LoadResString(75) + vb::LoadResString(35),
             vb::LoadResString(36) };
}

PaletteFields::PaletteFields(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and hovered would not
    // fire for a plain pointer pass.
    setMouseTracking(true);
    setToolTip(QStringLiteral("Bitte wählen Sie hier eine Farbe aus"));
    for (int i = 0; i < 16; ++i)
        colours_[std::size_t(i)] = standardColour(i);
}

void PaletteFields::setColour(int field, std::int32_t vb)
{
    colours_[std::size_t(field)] = vb;
    update();
}

void PaletteFields::clearSelection()
{
    select(-1);
}

void PaletteFields::select(int field)
{
    selected_ = field;
    update();
}

void PaletteFields::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int i = 0; i < 16; ++i) {
        const QRect r = toPixels(paletteFieldTwips(i));
        p.fillRect(r, colourOf(colours_[std::size_t(i)]));
        const int w = borderWidth(i);
        p.setPen(QPen(i == selected_ ? Qt::white : Qt::black, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        // The pen lies inside the field, as a shape's border does.
        p.drawRect(QRectF(r).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0));
    }
}

void PaletteFields::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    emit pressed(mouseButton(event->button()), at.x() * kStyleTwips, at.y() * kStyleTwips);
}

void PaletteFields::mouseMoveEvent(QMouseEvent*)
{
    emit hovered();
}

int widthBar(double xTwips)
{
    int k = 0;
    // Counts the bounds at or left of the press: 500 passes 365 and 480, so bar 2; from 1420 on it
    // is bar 7, the last.
    while (k < int(kBarBounds.size()) && xTwips >= kBarBounds[std::size_t(k)])
        ++k;
    return k;
}

QRect widthBarTwips(int bar)
{
    return { kBarLeft[std::size_t(bar)], 240, 25 * (bar + 1), 405 };
}

float twipsToMm(int twips)
{
    // 50 twips, the width of bar 1, give about 0.88 mm, which widthText shows with one decimal as
    // 0.9.
    return float(twips) * 25.4f / 1440.0f;
}

QString widthText(float mm)
{
    return vb::Format(mm, QStringLiteral("#0.0"));
}

WidthBars::WidthBars(QWidget* parent) : QWidget(parent) {}

void WidthBars::outline(int bar)
{
    outlined_ = bar >= 0 && bar < kWidthBars ? bar : -1;
    update();
}

void WidthBars::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int k = 0; k < kWidthBars; ++k) {
        const QRect r = toPixels(widthBarTwips(k));
        p.fillRect(r, Qt::black);
        if (k == outlined_) {
            p.setPen(QPen(Qt::red, 1));
            p.setBrush(Qt::NoBrush);
            // A one-pixel pen paints one column and row beyond the rectangle's size, so these
            // uneven offsets leave an even one-pixel gap around the bar.
            p.drawRect(r.adjusted(-2, -2, 1, 1));
        }
    }
}

void WidthBars::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    emit pressed(mouseButton(event->button()), at.x() * kStyleTwips, at.y() * kStyleTwips);
}

QLabel* lineStyleSample(int style, QWidget* parent)
{
    static constexpr std::array<Qt::PenStyle, 5> kStyles = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                            Qt::DashDotLine, Qt::DashDotDotLine};
    QPixmap picture(1080 / kStyleTwips, 5);
    // A new pixmap's contents are undefined until it is filled.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 1, kStyles[std::size_t(style)]));
    p.drawLine(0, 2, picture.width(), 2);
    // Painting must end before the label takes the pixmap.
    p.end();
    auto* line = new QLabel(parent);
    line->setObjectName(QStringLiteral("Linie%1").arg(style));
    line->setPixmap(picture);
    return line;
}

}  // namespace common
