// The overlay file's lines: keys taken exactly before "=", section lines by
// their start, the line ends of gpsbabel and Top50, and the numbers.
#include "exchange/OverlayFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using exchange::OverlayKey;

TEST(OverlayFile, KeysAreTheTextBeforeTheEqualsSign)
{
    // A name counts only as a whole: "Colour" is not taken for Col, and a line without "=" such as
    // "Typ" has no key. Only digits may follow XKoord or YKoord, so "XKoord0" passes and "XKoordA"
    // does not.
    const struct {
        const char* line;
        OverlayKey key;
    } cases[] = {
        {"Text=Colmar", OverlayKey::Text},  // holds "Col": still a text
        {"Text=Size 4, Font Arial, Typ 2", OverlayKey::Text},
        {"Col=1", OverlayKey::Col},
        {"Typ=2", OverlayKey::Typ},
        {"Area=2", OverlayKey::Area},
        {"Size=3", OverlayKey::Size},
        {"Font=1", OverlayKey::Font},
        {"XKoord=9.05", OverlayKey::XKoord},
        {"XKoord0=9.05", OverlayKey::XKoord},
        {"YKoord12=48.2", OverlayKey::YKoord},
        {"XKoordA=1", OverlayKey::None},
        {"Width=20", OverlayKey::Width},
        {"Height=20", OverlayKey::Height},
        {"Group=3", OverlayKey::None},
        {"Colour=1", OverlayKey::None},
        {"[Symbol 12]", OverlayKey::Symbol},
        {"[Overlay]", OverlayKey::Overlay},
        {"Text [Overlay]", OverlayKey::None},
        {"Typ", OverlayKey::None},
        {"", OverlayKey::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exchange::overlayKey(QString::fromUtf8(c.line)), c.key) << c.line;
}

TEST(OverlayFile, LinesEndInCrLfCrOrLf)
{
    // The last text uses bare CR and has no final line end, so its "[Overlay]" must still count as
    // a line. Were CR LF taken as two line ends, that line would be number 7 in the first text,
    // not 4.
    for (const char* bytes : {"[Symbol 1]\r\nTyp=2\r\nText=A=B\r\n[Overlay]\r\n", "[Symbol 1]\nTyp=2\nText=A=B\n[Overlay]\n",
                              "[Symbol 1]\rTyp=2\rText=A=B\r[Overlay]"}) {
        const std::vector<exchange::OverlayLine> lines = exchange::overlayLines(QByteArray(bytes));
        // Stops here on a wrong count, because the checks below index up to lines[3]. A final line
        // end must not add a fifth, empty line.
        ASSERT_EQ(lines.size(), 4u) << bytes;
        EXPECT_EQ(lines[0].key, OverlayKey::Symbol);
        EXPECT_EQ(lines[1].key, OverlayKey::Typ);
        EXPECT_EQ(lines[2].value, QStringLiteral("A=B"));  // the rest after the first "="
        EXPECT_EQ(lines[3].key, OverlayKey::Overlay);
        EXPECT_EQ(lines[3].fileLine, 4);
    }
}

TEST(OverlayFile, GpsbabelWaypointsGiveWidthAfterTheirPosition)
{
    QFile f(QStringLiteral(VK_FIXTURES_DIR "/ovl/waypoints.ovl"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::vector<exchange::OverlayLine> lines = exchange::overlayLines(f.readAll());
    std::vector<OverlayKey> keys;
    // Lines without a known key are dropped, so only the order of the known ones is compared.
    for (const auto& l : lines)
        if (l.key != OverlayKey::None)
            keys.push_back(l.key);
    // Must stop the test when fewer are found: begin() + 8 below would run past the end.
    ASSERT_GE(keys.size(), 8u);
    // Width and Height follow YKoord, so an object's box is not yet known when its position is
    // read.
    const std::vector<OverlayKey> first{OverlayKey::Symbol, OverlayKey::Typ, OverlayKey::Col, OverlayKey::XKoord,
                                        OverlayKey::YKoord, OverlayKey::Width, OverlayKey::Height, OverlayKey::Size};
    EXPECT_EQ(std::vector<OverlayKey>(keys.begin(), keys.begin() + 8), first);
}

TEST(OverlayFile, NumbersIgnoreTheLocaleAndBlanks)
{
    // Blanks are dropped first, then the leading number counts: "1 2.5" gives 12.5, "2e3x" stops
    // at the x, "9,05" at the comma. Text without a number and values beyond a double's range give
    // 0, so a 0 alone does not show that the text was valid.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"9.05", 9.05}, {" - 8.25", -8.25}, {"1 2.5", 12.5}, {"+3", 3}, {"2e3x", 2000}, {"9,05", 9},
        {"abc", 0},     {"", 0},            {"inf", 0},      {"nan", 0}, {"0x10", 0}, {"1e999", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(exchange::overlayNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

}  // namespace
