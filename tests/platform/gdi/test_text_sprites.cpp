// A surface that keeps text sprites blits its texts from sprites kept between
// redraws: a text drawn again in another colour, angle, size, face, text or
// sub-pixel origin must show its new look, and a kept sprite must give the
// pixels of the text drawn directly.
#include "platform/gdi/Fonts.h"
#include "platform/gdi/Surface.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace gdi;

namespace {

constexpr VbColor kWhite = vbRGB(255, 255, 255);

struct Look {
    QString text = QStringLiteral("Eintrag 12");
    VbColor color = vbRGB(0, 0, 0);
    int angle = 45;
    double size = 12;
    QString face = QStringLiteral("Arial");
    bool italic = false;
    double x = 60, y = 120;
};

void draw(Surface& s, const Look& look)
{
    s.setForeColor(look.color);
    s.setFontName(look.face);
    s.setFontSize(look.size);
    s.setFontItalic(look.italic);
    FontSpec f = s.Font();
    f.escapement = look.angle * 10;
    s.SelectFont(f);
    s.setCurrentX(look.x);
    s.setCurrentY(look.y);
    s.Print(look.text);
}

std::unique_ptr<Surface> whiteSurface()
{
    auto s = std::make_unique<Surface>(QSize(200, 200));
    s->setBackColor(kWhite);
    s->setKeepTextSprites(true);
    return s;
}

// The image of a fresh surface that drew only `look`.
QImage drawnAlone(const Look& look)
{
    auto s = whiteSurface();
    draw(*s, look);
    return s->Image();
}

int inkCount(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += fromQRgb(img.pixel(x, y)) != kWhite;
    return n;
}

int largestStep(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

}  // namespace

TEST(TextSprites, ATextDrawnAgainWithAnotherLookShowsTheNewLook)
{
    const Look base;
    struct Case {
        const char* what;
        Look next;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, auto change) {
        Look l = base;
        change(l);
        cases.push_back({what, l});
    };
    add("colour", [](Look& l) { l.color = vbRGB(255, 0, 0); });
    add("unturned", [](Look& l) { l.angle = 0; });
    add("angle", [](Look& l) { l.angle = 90; });
    add("opposite angle", [](Look& l) { l.angle = -45; });
    add("size", [](Look& l) { l.size = 14; });
    add("face", [](Look& l) { l.face = QStringLiteral("Times New Roman"); });
    add("style", [](Look& l) { l.italic = true; });
    add("text", [](Look& l) { l.text = QStringLiteral("Eintrag 13"); });
    add("half a pixel right", [](Look& l) { l.x += 0.5; });
    add("a quarter pixel down", [](Look& l) { l.y += 0.25; });
    add("whole pixels further", [](Look& l) { l.x += 7; l.y -= 3; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = whiteSurface();
        draw(*s, base);
        const QImage first = s->Image();
        s->Cls();
        draw(*s, c.next);
        const QImage expected = drawnAlone(c.next);
        EXPECT_NE(first, expected);
        EXPECT_EQ(s->Image(), expected);
    }
}

TEST(TextSprites, AKeptTextGivesThePixelsOfTheTextDrawnDirectly)
{
    // Italic overhangs, accents and descenders must not be cut off.
    struct Style {
        bool italic;
        double size;
        const char* text;
    };
    for (const Style& style : {Style{false, 12, "Eintrag 12"}, Style{true, 24, "fÄjgW/"}}) {
        for (int angle : {0, 15, 45, 90, 180, 270}) {
            for (double x : {100.0, 100.5}) {
                SCOPED_TRACE(testing::Message() << angle << " at " << x << " " << style.text);
                Look look;
                look.angle = angle;
                look.x = x;
                look.y = 100;
                look.color = vbRGB(0, 0, 160);
                look.italic = style.italic;
                look.size = style.size;
                look.text = QString::fromUtf8(style.text);

                auto s = whiteSurface();
                draw(*s, look);
                draw(*s, look);  // the second time from the kept sprite, over the first
                s->Cls();
                draw(*s, look);
                const QImage kept = s->Image();

                // The same text drawn by a painter: turned about the cell's top-left
                // corner, the baseline a whole-pixel ascent below it.
                QImage direct(kept.size(), QImage::Format_RGB32);
                direct.fill(Qt::white);
                const QFont font = makeQFont(s->Font(), 96);
                const QFontMetricsF fm(font);
                QStaticText laid(look.text);
                laid.setTextFormat(Qt::PlainText);
                laid.prepare(QTransform(), font);
                QPainter p(&direct);
                p.setRenderHint(QPainter::TextAntialiasing, true);
                p.setFont(font);
                p.setPen(toQColor(look.color));
                p.translate(look.x, look.y);
                p.rotate(-angle);
                p.drawStaticText(QPointF(0, std::ceil(fm.ascent()) - fm.ascent()), laid);
                p.end();

                EXPECT_GT(inkCount(kept), 20);
                EXPECT_LE(largestStep(kept, direct), 1);
            }
        }
    }
}

// Underline and strike-out lie where Qt draws them for a text drawn in place,
// from a kept sprite too (Qt moved them a second time by the painter's
// translation), and every other pixel stays the same.
TEST(TextSprites, UnderlineAndStrikeOutSpanTheText)
{
    for (bool sprites : {true, false}) {
        for (bool underline : {true, false}) {
            for (double x : {60.0, 60.4}) {
                auto s = whiteSurface();
                s->setKeepTextSprites(sprites);
                Look look;
                look.text = QStringLiteral("Arial unterstrichen");
                look.angle = 0;
                look.x = x;
                look.y = 80;
                s->setFontUnderline(underline);
                s->setFontStrikethru(!underline);
                draw(*s, look);
                s->Cls();
                draw(*s, look);  // from the kept sprite, when sprites are kept
                const QImage drawn = s->Image();

                QImage direct(drawn.size(), QImage::Format_RGB32);
                direct.fill(Qt::white);
                const QFont font = makeQFont(s->Font(), 96);
                const QFontMetricsF fm(font);
                QStaticText laid(look.text);
                laid.setTextFormat(Qt::PlainText);
                laid.prepare(QTransform(), font);
                QPainter p(&direct);
                p.setRenderHint(QPainter::TextAntialiasing, true);
                p.setFont(font);
                p.setPen(Qt::black);
                p.drawStaticText(QPointF(look.x, look.y + std::ceil(fm.ascent()) - fm.ascent()), laid);
                p.end();
                EXPECT_LE(largestStep(drawn, direct), 1) << "sprites " << sprites << " underline " << underline
                                                         << " x " << x;
            }
        }
    }
}

// A turned text's underline runs along the whole text, on its baseline side.
TEST(TextSprites, ATurnedTextsUnderlineRunsAlongTheText)
{
    auto s = whiteSurface();
    s->setFontUnderline(true);
    Look look;
    look.text = QStringLiteral("Arial unterstrichen");
    look.angle = 90;
    look.x = 40;
    look.y = 190;
    look.size = 10;
    draw(*s, look);
    const QImage img = s->Image();
    const double advance = QFontMetricsF(makeQFont(s->Font(), 96)).horizontalAdvance(look.text);
    // The longest dark column run is the underline; turned by 90 degrees the
    // text runs upwards from its origin and the underline lies right of it.
    int best = 0, bestX = -1, bestBottom = -1;
    for (int x = 0; x < img.width(); ++x) {
        int run = 0;
        for (int y = 0; y < img.height(); ++y) {
            run = qGray(img.pixel(x, y)) < 128 ? run + 1 : 0;
            if (run > best) {
                best = run;
                bestX = x;
                bestBottom = y;
            }
        }
    }
    EXPECT_NEAR(best, advance, 2);
    EXPECT_NEAR(bestBottom, look.y, 2);
    EXPECT_GT(bestX, int(look.x));
    EXPECT_LT(bestX, int(look.x) + 20);
}

// A text keeps a hint to its sprite so that a redraw finds it without a
// look-up. The hint names the sprite only while no sprite can have left the
// cache: a sprite made since, a cleared cache or another cache drop it.
TEST(TextSprites, AHintNamesItsSpriteOnlyWhileNoSpriteHasLeft)
{
    const auto draw = [](QPainter& q) { q.fillRect(QRect(0, 0, 4, 4), Qt::black); };
    const QRectF bounds(0, 0, 4, 4);
    TextSprites sprites(8 * 1024);  // room for 8 sprites of 1 KiB
    const TextSprites::Key key{nullptr, QStringLiteral("Eintrag 1"), 450, 7, 0.5, 0};
    const TextSprites::Sprite* made = sprites.make(key, bounds, draw);
    ASSERT_NE(made, nullptr);
    TextSprites::Hint hint;
    EXPECT_EQ(sprites.hinted(hint, 450, 7, 0.5, 0), nullptr) << "no hint yet";
    sprites.remember(hint, key, made);
    EXPECT_EQ(sprites.hinted(hint, 450, 7, 0.5, 0), made);
    struct Case {
        const char* what;
        int escapement;
        unsigned color;
        double fracX, fracY;
    };
    for (const Case& c : {Case{"angle", 0, 7, 0.5, 0}, Case{"colour", 450, 8, 0.5, 0},
                          Case{"origin across", 450, 7, 0, 0}, Case{"origin down", 450, 7, 0.5, 0.25}})
        EXPECT_EQ(sprites.hinted(hint, c.escapement, c.color, c.fracX, c.fracY), nullptr) << c.what;

    // Making sprites pushes the oldest out: the hint is dropped with the first.
    for (int i = 2; i < 20; ++i) {
        TextSprites::Key other = key;
        other.text = QStringLiteral("Eintrag %1").arg(i);
        ASSERT_NE(sprites.make(other, bounds, draw), nullptr);
        EXPECT_EQ(sprites.hinted(hint, 450, 7, 0.5, 0), nullptr) << i;
    }
    EXPECT_EQ(sprites.find(key), nullptr) << "pushed out";

    const TextSprites::Sprite* again = sprites.make(key, bounds, draw);
    sprites.remember(hint, key, again);
    sprites.clear();
    EXPECT_EQ(sprites.hinted(hint, 450, 7, 0.5, 0), nullptr) << "cleared";

    // A cache made later never takes a hint of another for its own.
    sprites.remember(hint, key, sprites.make(key, bounds, draw));
    const TextSprites later(8 * 1024);
    EXPECT_EQ(later.hinted(hint, 450, 7, 0.5, 0), nullptr);
}

// A font keeps its texts (width, laid-out form, sprite) in two generations:
// after more texts than one generation holds, the first texts still measure
// and draw as before, and a text printed right after another is drawn as
// itself.
TEST(TextSprites, TextsBeyondAGenerationMeasureAndDrawAsBefore)
{
    auto s = whiteSurface();
    Look first;
    first.angle = 30;
    s->setFontName(first.face);
    s->setFontSize(first.size);
    const double width = s->TextWidth(first.text);
    draw(*s, first);
    const QImage drawn = s->Image();
    for (int i = 0; i < 40000; ++i)
        s->TextWidth(QStringLiteral("Text %1").arg(i));
    s->setFontName(first.face);
    s->setFontSize(first.size);
    s->setFontItalic(false);
    EXPECT_EQ(s->TextWidth(first.text), width);
    s->Cls();
    draw(*s, first);
    EXPECT_EQ(s->Image(), drawn);

    // Two texts in turn, each measured before it is printed.
    Look second = first;
    second.text = QStringLiteral("Eintrag 13");
    s->Cls();
    s->TextWidth(first.text);
    draw(*s, second);
    EXPECT_EQ(s->Image(), drawnAlone(second));
}
