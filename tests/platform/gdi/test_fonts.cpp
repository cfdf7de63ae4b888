// Which faces count as installed, what draws them, and the symbol tables.
#include "platform/gdi/Fonts.h"
#include "platform/gdi/Surface.h"

#include <QFontInfo>
#include <QRawFont>
#include <gtest/gtest.h>

using namespace gdi;

TEST(Fonts, OriginalFacesCountAsInstalled)
{
    struct Case {
        const char* face;
        bool installed;
        const char* family;
    };
    const Case cases[] = {
        {"Arial", true, "Liberation Sans"},
        {"arial", true, "Liberation Sans"},
        {"Arial Black", true, "Liberation Sans"},
        {"Times New Roman", true, "Liberation Serif"},
        {"Courier New", true, "Liberation Mono"},
        {"Courier", true, "Liberation Mono"},
        {"MS Sans Serif", true, "Liberation Sans"},
        {"Wingdings", true, "DejaVu Sans"},
        {"Symbol", true, "DejaVu Sans"},
        {"Marlett", true, "DejaVu Sans"},
        {"DejaVu Sans", true, "DejaVu Sans"},
        {"Liberation Serif", true, "Liberation Serif"},
        {"Lucida Sans Unicode", false, "DejaVu Sans"},
        {"Wingdings 2", false, "Wingdings 2"},
        {"Wingdings 3", false, "Wingdings 3"},
        {"Keine Schrift", false, "Keine Schrift"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(fontInstalled(QString::fromUtf8(c.face)), c.installed);
        EXPECT_EQ(drawingFamily(QString::fromUtf8(c.face)), QString::fromUtf8(c.family));
    }
}

TEST(Fonts, MetricTwinsAreWhatQtDraws)
{
    FontSpec f;
    f.name = QStringLiteral("Arial");
    f.size = 12;
    EXPECT_EQ(QFontInfo(makeQFont(f, 96)).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(makeQFont(f, 96).pixelSize(), 16);
    f.name = QStringLiteral("Arial Black");
    EXPECT_EQ(makeQFont(f, 96).weight(), QFont::Black);
    f.name = QStringLiteral("Times New Roman");
    f.height = -30;
    f.weight = 700;
    const QFont q = makeQFont(f, 600);
    EXPECT_EQ(q.pixelSize(), 30);
    EXPECT_TRUE(q.bold());
    EXPECT_EQ(QFontInfo(q).family(), QStringLiteral("Liberation Serif"));
}

TEST(Fonts, SymbolTablesKeyedByTheWindows1252Byte)
{
    const QString w = QStringLiteral("Wingdings");
    // ü is 0xFC (a check mark), J 0x4A (a smiling face), € 0x80 (circled 0, here a circled dot),
    // ß 0xDF (a left arrow), ê 0xEA (an arrow down).
    EXPECT_EQ(displayText(w, 2, QStringLiteral("\u00fcJ\u20ac\u00df\u00ea")),
              QStringLiteral("\u2713\u263a\u2299\u2190\u2b07"));
    EXPECT_EQ(displayText(QStringLiteral("wingdings"), 0, QStringLiteral("\u00fc")),
              QStringLiteral("\u2713"));
    EXPECT_EQ(displayText(QStringLiteral("Symbol"), 0, QStringLiteral("abpW")),
              QStringLiteral("\u03b1\u03b2\u03c0\u03a9"));
    EXPECT_EQ(displayText(QStringLiteral("Marlett"), 0, QStringLiteral("u")), QStringLiteral("\u25be"));
    // A character outside Windows-1252 stays as it is.
    EXPECT_EQ(displayText(w, 0, QStringLiteral("\u4e2d")), QStringLiteral("\u4e2d"));
    // Other faces keep their texts.
    EXPECT_EQ(displayText(QStringLiteral("Arial"), 0, QStringLiteral("\u00fcJ")), QStringLiteral("\u00fcJ"));
    EXPECT_EQ(displayText(QStringLiteral("Wingdings 2"), 2, QStringLiteral("\u00fc")),
              QStringLiteral("\u00fc"));
}

TEST(Fonts, CharacterSetsRereadTheStoredBytes)
{
    // The bytes C1 EB F6 E1 are "Áëöá" in Windows-1252 and "Αλφα" in Greek.
    EXPECT_EQ(displayText(QStringLiteral("Arial"), 161, QStringLiteral("\u00c1\u00eb\u00f6\u00e1")),
              QStringLiteral("\u0391\u03bb\u03c6\u03b1"));
    EXPECT_EQ(displayText(QStringLiteral("Arial"), 204, QStringLiteral("\u00cc\u00e8\u00f0")),
              QStringLiteral("\u041c\u0438\u0440"));
    EXPECT_EQ(displayText(QStringLiteral("Arial"), 161, QStringLiteral("abc")), QStringLiteral("abc"));
}

TEST(Fonts, Cp1252Bytes)
{
    EXPECT_EQ(cp1252Byte(QChar(u'A')), 0x41);
    EXPECT_EQ(cp1252Byte(QChar(u'\u00fc')), 0xfc);
    EXPECT_EQ(cp1252Byte(QChar(u'\u20ac')), 0x80);
    EXPECT_EQ(cp1252Byte(QChar(u'\u2022')), 0x95);
    EXPECT_EQ(cp1252Byte(QChar(u'\u0391')), -1);
}

TEST(Fonts, EveryLookAlikeIsInDejaVuSans)
{
    const QRawFont raw = QRawFont::fromFont(makeQFont(FontSpec{QStringLiteral("Wingdings")}, 96));
    ASSERT_TRUE(raw.isValid());
    for (const char* face : {"Wingdings", "Symbol", "Marlett"}) {
        for (int b = 0x20; b <= 0xff; ++b) {
            const char16_t c = symbolChar(QString::fromLatin1(face), static_cast<unsigned char>(b));
            if (c) {
                EXPECT_TRUE(raw.supportsCharacter(QChar(c)))
                    << face << " 0x" << std::hex << b << " U+" << int(c);
            }
        }
    }
}

TEST(Fonts, AWingdingsCharacterDrawsItsSymbol)
{
    auto draw = [](const QString& face, const QString& text) {
        Surface s(QSize(60, 40));
        s.setBackColor(vbRGB(255, 255, 255));
        s.setFontName(face);
        s.setFontSize(20);
        s.setCurrentX(5);
        s.setCurrentY(5);
        s.Print(text);
        return s.Image();
    };
    const QImage symbol = draw(QStringLiteral("Wingdings"), QStringLiteral("\u00fc"));
    EXPECT_EQ(symbol, draw(QStringLiteral("DejaVu Sans"), QStringLiteral("\u2713")));
    EXPECT_NE(symbol, draw(QStringLiteral("DejaVu Sans"), QStringLiteral("\u00fc")));

    Surface s(QSize(10, 10));
    s.setFontName(QStringLiteral("Wingdings"));
    s.setFontSize(20);
    const double w = s.TextWidth(QStringLiteral("\u00fc"));
    s.setFontName(QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(w, s.TextWidth(QStringLiteral("\u2713")));
}

// The size search's quick width equals the plain one: every face of the
// original (metric twins, symbol faces, a face that is not installed),
// bold and italic, a code page, underline with strike-out, texts with
// ligatures, umlauts, symbols, several lines, trailing spaces, at every pixel
// size from 4 to 320 at 600 dpi; a tab and characters the face lacks
// (measured the plain way) at a few.
TEST(Fonts, QuickWidthsOfASizeSearchEqualThePlainOnes)
{
    const char* const faces[] = {"Arial", "Times New Roman", "Courier New", "Arial Black", "Wingdings", "Symbol",
                                 "Keine Schrift"};
    const QString texts[] = {
        QStringLiteral("Eintrag 1234"),
        QStringLiteral("Pfifferling, ffl fi Tj AV"),
        QStringLiteral("Größe äöü ß €"),
        QStringLiteral("zwei\r\nZeilen, die zweite länger"),
        QStringLiteral("Rand  "),
        QStringLiteral("\u00e9\u00fc\u00a7"),
        QString(),
    };
    struct Style {
        bool bold, italic;
        int charset;
        bool lines = false;  // underline and strike-out
    };
    const Style styles[] = {{false, false, 0},   {true, false, 0},  {false, true, 0},
                            {true, true, 0},     {false, false, 161}, {false, false, 0, true}};
    const auto setFont = [](Surface& s, const char* face, const Style& st) {
        s.setScaleMode(ScaleMode::Millimetres);
        s.setFontName(QString::fromUtf8(face));
        s.setFontBold(st.bold);
        s.setFontItalic(st.italic);
        s.setFontCharset(st.charset);
        s.setFontUnderline(st.lines);
        s.setFontStrikethru(st.lines);
    };
    Surface quick(QSize(1, 1), 600.0, 600.0);
    int compared = 0;
    for (const char* face : faces)
        for (const Style& st : styles) {
            setFont(quick, face, st);
            for (int px = 4; px <= 320; ++px) {
                // A surface per size: one keeping hundreds of fonts would
                // make Qt's font cache slow.
                Surface plain(QSize(1, 1), 600.0, 600.0);
                setFont(plain, face, st);
                const double points = px * 72.0 / 600.0;
                plain.setFontSize(points);
                quick.setFontSize(points);
                for (const QString& text : texts) {
                    SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 px %5 '%6'")
                                     .arg(QString::fromUtf8(face))
                                     .arg(st.bold)
                                     .arg(st.italic)
                                     .arg(st.charset)
                                     .arg(px)
                                     .arg(text)
                                     .toStdString());
                    ASSERT_EQ(quick.MeasureTextWidthQuick(text), plain.MeasureTextWidth(text));
                    ++compared;
                }
                // Texts measured the plain way (the font is made, so only a
                // few sizes): characters the face lacks, from faces standing
                // in for it, and a tab.
                if (px % 40 == 12)
                    for (const QString& other : {QStringLiteral("\u2605\u263a \u4e2d x"), QStringLiteral("a\tb")}) {
                        SCOPED_TRACE(QStringLiteral("px %1 '%2'").arg(px).arg(other).toStdString());
                        ASSERT_EQ(quick.MeasureTextWidthQuick(other), plain.MeasureTextWidth(other));
                    }
            }
        }
    EXPECT_EQ(compared, 7 * 6 * 317 * 7);
}
