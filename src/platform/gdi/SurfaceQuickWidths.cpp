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
    struct Run {
        int face = 0;  // index into Style::faces
        QList<quint32> glyphs;
    };
    struct Laid {
        bool quick = false;  // the glyphs add up to Qt's width of the text
        std::vector<Run> runs;
    };
    struct Style {
        QFont layoutFont;             // kept: its engines serve every layout
        QRawFont primary;             // its own face (not one standing in)
        bool mapText = false;         // the face draws texts mapped (symbol faces, code pages)
        std::vector<QRawFont> faces;  // the faces the layouts used, at the layout size
        QHash<QString, Laid> lines;
        QHash<quint64, QRawFont> sized;  // (face, pixels) -> the face at that size
    };
    QHash<FontKey, Style> styles;
    // The style asked for last: a size search asks for one style many times.
    FontKey lastKey;
    Style* last = nullptr;
    std::vector<QPointF> advances;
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
            auto same = std::find(style.faces.begin(), style.faces.end(), raw);
            if (same == style.faces.end())
                same = style.faces.insert(style.faces.end(), raw);
            QuickWidths::Run r{int(same - style.faces.begin()), run.glyphIndexes()};
            for (const QPointF& a : raw.advancesForGlyphIndexes(r.glyphs))
                sum += a.x();
            laid.runs.push_back(std::move(r));
        }
        laid.quick = sum == QFontMetricsF(style.layoutFont).horizontalAdvance(drawn);
        return laid;
    };
    const auto sizedFace = [&](int face) -> const QRawFont& {
        const quint64 k = (quint64(quint32(face)) << 32) | quint32(pixels);
        auto it = style.sized.find(k);
        if (it == style.sized.end()) {
            if (style.sized.size() >= kKeptSizes)
                style.sized.clear();
            QRawFont raw = style.faces[size_t(face)];
            raw.setPixelSize(pixels);
            it = style.sized.insert(k, raw);
        }
        return *it;
    };

    double widest = 0;
    bool plain = false;
    const auto measure = [&](const QString& line) {
        if (line.isEmpty() || plain)
            return;
        const QString drawn = style.mapText ? displayText(font_.name, font_.charset, line) : line;
        auto laidIt = style.lines.find(drawn);
        if (laidIt == style.lines.end()) {
            if (style.lines.size() >= kKeptLines)
                style.lines.clear();
            laidIt = style.lines.insert(drawn, layOut(drawn));
        }
        if (!laidIt->quick) {
            plain = true;
            return;
        }
        double w = 0;
        for (const QuickWidths::Run& run : laidIt->runs) {
            const int n = int(run.glyphs.size());
            q.advances.resize(size_t(n));
            if (!sizedFace(run.face).advancesForGlyphIndexes(run.glyphs.constData(), q.advances.data(), n)) {
                plain = true;
                return;
            }
            for (int i = 0; i < n; ++i)
                w += q.advances[size_t(i)].x();
        }
        widest = std::max(widest, w);
    };
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        measure(text);
    else
        for (const QString& line : text.split(u'\n'))
            for (const QString& part : line.split(u'\r'))
                measure(part);
    if (plain)
        return MeasureTextWidth(text);
    return widest * unitsPerPixelX(scaleMode_);
}

}  // namespace gdi
