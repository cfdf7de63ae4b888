// Measuring one text at many sizes (the printed size search) without making
// a font for each size. Qt keeps every font a surface made in its font cache,
// and once that cache holds a few hundred engines it walks all of them each
// time it makes a new one: a search over some hundred sizes per text made
// the print run quadratic in its fonts.
//
// A text's glyphs do not depend on the size (substitutions are chosen by
// character), and at full hinting each glyph advances by its hinted width at
// the size. So the text is laid out once per face and style,
// and each size's width is the sum of the glyphs' advances from a copy of
// the same face at that size, which Qt makes without its font cache. A text
// whose glyph advances do not add up to Qt's own width of it at the layout
// size (positioning between glyphs, tabs, controls), or that needs a face
// standing in for missing characters, is measured the plain way.
#include "platform/gdi/Fonts.h"
#include "platform/gdi/Surface.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace gdi {

namespace {

// The size a face and style is laid out at.
constexpr int kLayoutPixels = 64;
// Bounds of what one style keeps (texts laid out, faces at sizes).
constexpr qsizetype kKeptLines = 16384;
constexpr qsizetype kKeptSizes = 4096;

// Characters whose width Qt measures by position or cuts off (tabs,
// controls, the string terminator U+009C): these texts take the plain path.
bool quickMeasurable(const QString& line)
{
    return std::none_of(line.cbegin(), line.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7f && u <= 0x9f);
    });
}

}  // namespace

struct Surface::QuickWidths {
    struct Laid {
        bool quick = false;  // the glyphs add up to Qt's width of the text
        std::vector<int> order;  // the text's glyphs, as slots of the style's glyphs
    };
    struct Sized {
        QRawFont face;                 // the style's face at one size
        std::vector<double> advances;  // by slot; NaN until asked for
    };
    struct Style {
        QFont layoutFont;      // kept: its engines serve every layout
        QRawFont primary;      // its own face (not one standing in)
        bool mapText = false;  // the face draws texts mapped (symbol faces, code pages)
        std::vector<quint32> glyphs;  // the glyphs the style's texts use, by slot
        QHash<quint32, int> slotOf;
        QHash<QString, Laid> lines;
        QHash<int, Sized> sized;  // by pixel size
    };
    QHash<FontKey, Style> styles;
    // The style and the text asked for last: a size search asks for one text
    // in one style at many sizes.
    FontKey lastKey;
    Style* last = nullptr;
    QString lastText;
    const Laid* lastLaid = nullptr;
    std::vector<quint32> missing;
    std::vector<QPointF> fetched;
};

void Surface::DropQuickWidths::operator()(QuickWidths* q) const
{
    delete q;
}

double Surface::MeasureTextWidthQuick(const QString& text)
{
    FontKey key = fontKey();
    const int pixels = key.pixels;
    // Texts are laid out without underline and strike-out (the surface draws
    // those lines itself): one style serves with and without them.
    key.pixels = 0;
    key.underline = key.strikethrough = false;
    if (!quick_)
        quick_.reset(new QuickWidths);
    QuickWidths& q = *quick_;
    if (!q.last || !(q.lastKey == key)) {
        auto styleIt = q.styles.find(key);
        if (styleIt == q.styles.end()) {
            FontSpec layoutSpec = font_;
            layoutSpec.height = -kLayoutPixels;
            QuickWidths::Style style;
            style.layoutFont = makeQFont(layoutSpec, dpiY_);
            style.layoutFont.setUnderline(false);
            style.layoutFont.setStrikeOut(false);
            style.primary = QRawFont::fromFont(style.layoutFont);
            style.mapText = displayText(font_.name, font_.charset, QStringLiteral("\u00e9\u00fc")) !=
                            QStringLiteral("\u00e9\u00fc");
            styleIt = q.styles.insert(key, std::move(style));
        }
        q.lastKey = key;
        q.last = &*styleIt;
        q.lastLaid = nullptr;
    }
    QuickWidths::Style& style = *q.last;

    const auto layOut = [&](const QString& drawn) {
        QuickWidths::Laid laid;
        if (!quickMeasurable(drawn))
            return laid;
        QTextLayout layout(drawn, style.layoutFont);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        double sum = 0;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            // A face that stands in for missing characters may draw them from
            // strikes of its own sizes: such texts take the plain path.
            if (!(raw == style.primary))
                return QuickWidths::Laid{};
            const QList<quint32> glyphs = run.glyphIndexes();
            for (const QPointF& a : raw.advancesForGlyphIndexes(glyphs))
                sum += a.x();
            for (const quint32 g : glyphs) {
                auto slot = style.slotOf.find(g);
                if (slot == style.slotOf.end()) {
                    slot = style.slotOf.insert(g, int(style.glyphs.size()));
                    style.glyphs.push_back(g);
                }
                laid.order.push_back(*slot);
            }
        }
        laid.quick = sum == QFontMetricsF(style.layoutFont).horizontalAdvance(drawn);
        return laid;
    };
    const auto laidOut = [&](const QString& line) -> const QuickWidths::Laid& {
        const QString drawn = style.mapText ? displayText(font_.name, font_.charset, line) : line;
        auto it = style.lines.find(drawn);
        if (it == style.lines.end()) {
            if (style.lines.size() >= kKeptLines)
                style.lines.clear();
            q.lastLaid = nullptr;  // the table may have moved its entries
            it = style.lines.insert(drawn, layOut(drawn));
        }
        return *it;
    };

    QuickWidths::Sized* sized = nullptr;
    double widest = 0;
    bool plain = false;
    const auto measure = [&](const QuickWidths::Laid& laid) {
        if (!laid.quick) {
            plain = true;
            return;
        }
        if (!sized) {
            auto it = style.sized.find(pixels);
            if (it == style.sized.end()) {
                if (style.sized.size() >= kKeptSizes)
                    style.sized.clear();
                QuickWidths::Sized fresh{style.primary, {}};
                fresh.face.setPixelSize(pixels);
                it = style.sized.insert(pixels, std::move(fresh));
            }
            sized = &*it;
        }
        std::vector<double>& advances = sized->advances;
        if (advances.size() < style.glyphs.size())
            advances.resize(style.glyphs.size(), std::nan(""));
        q.missing.clear();
        for (const int slot : laid.order)
            if (std::isnan(advances[size_t(slot)]))
                q.missing.push_back(style.glyphs[size_t(slot)]);
        if (!q.missing.empty()) {
            const int n = int(q.missing.size());
            q.fetched.resize(size_t(n));
            if (!sized->face.advancesForGlyphIndexes(q.missing.data(), q.fetched.data(), n)) {
                plain = true;
                return;
            }
            for (int i = 0; i < n; ++i)
                advances[size_t(style.slotOf.value(q.missing[size_t(i)]))] = q.fetched[size_t(i)].x();
        }
        double w = 0;
        for (const int slot : laid.order)
            w += advances[size_t(slot)];
        widest = std::max(widest, w);
    };
    if (!text.contains(u'\r') && !text.contains(u'\n')) {
        if (!text.isEmpty()) {
            if (!q.lastLaid || q.lastText != text) {
                const QuickWidths::Laid& laid = laidOut(text);
                q.lastText = text;
                q.lastLaid = &laid;
            }
            measure(*q.lastLaid);
        }
    } else {
        for (const QString& line : text.split(u'\n'))
            for (const QString& part : line.split(u'\r'))
                if (!part.isEmpty() && !plain)
                    measure(laidOut(part));
    }
    if (plain)
        return MeasureTextWidth(text);
    return widest * unitsPerPixelX(scaleMode_);
}

}  // namespace gdi
