// Character codes and 1-based text functions.
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testenv::errorOf;

// The codes are those of Windows-1252, which differs from Unicode between 128 and 159: 128 is the
// euro sign and 150 the en dash. 0x81 has no character there and maps to U+0081. Asc must undo Chr
// for each case.
TEST(Chr, WindowsCodes)
{
    const struct {
        int code;
        char16_t ch;
    } cases[] = {
        {65, u'A'},      {31, u'\x1f'},   {128, u'\u20AC'}, {168, u'\u00A8'}, {177, u'\u00B1'},
        {217, u'\u00D9'}, {223, u'\u00DF'}, {220, u'\u00DC'}, {150, u'\u2013'}, {160, u'\u00A0'},
        {0x81, u'\u0081'}, {255, u'\u00FF'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::Chr(c.code), QString(QChar(c.ch))) << c.code;
        EXPECT_EQ(vb::Asc(vb::Chr(c.code)), c.code) << c.code;
    }
    // Codes run from 0 to 255, and a value just outside either end raises error 5.
    EXPECT_EQ(errorOf([] { vb::Chr(256); }), 5);
    EXPECT_EQ(errorOf([] { vb::Chr(-1); }), 5);
}

TEST(Asc, FirstCharacterOnly)
{
    // Code 0 matters here: if Chr(0) gave an empty text, Asc would see the "x" and return 120.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(vb::Asc(vb::Chr(code) + QStringLiteral("x")), code);
    EXPECT_EQ(vb::Asc(QStringLiteral("\u20AC")), 128);
    EXPECT_EQ(vb::Asc(QStringLiteral("Ärger")), 196);
    EXPECT_EQ(errorOf([] { vb::Asc(QString()); }), 5);
    // This letter has no Windows-1252 code, so it raises error 5, as the empty text does.
    EXPECT_EQ(errorOf([] { vb::Asc(QStringLiteral("\u0142")); }), 5);
}

TEST(TextFunctions, CountFromOne)
{
    const QString s = QStringLiteral("Größe");
    EXPECT_EQ(vb::Left(s, 2), QStringLiteral("Gr"));
    EXPECT_EQ(vb::Left(s, 0), QString());
    EXPECT_EQ(vb::Left(s, 99), s);
    EXPECT_EQ(vb::Right(s, 3), QStringLiteral("öße"));
    EXPECT_EQ(vb::Right(s, 99), s);
    EXPECT_EQ(vb::Mid(s, 3), QStringLiteral("öße"));
    EXPECT_EQ(vb::Mid(s, 3, 2), QStringLiteral("öß"));
    // Only one character is left from position 5, so the count of 9 is cut to what is there.
    EXPECT_EQ(vb::Mid(s, 5, 9), QStringLiteral("e"));
    // A start just past the last character gives an empty text, not an error.
    EXPECT_EQ(vb::Mid(s, 6), QString());
    EXPECT_EQ(vb::Mid(s, 1, 0), QString());
    // A start below 1 or a negative count raises error 5, unlike values that are too large.
    for (const auto& bad : std::initializer_list<std::function<void()>>{
             [&] { vb::Left(s, -1); }, [&] { vb::Right(s, -1); }, [&] { vb::Mid(s, 0); },
             [&] { vb::Mid(s, 1, -1); }, [&] { vb::InStr(0, s, QStringLiteral("e")); }})
        EXPECT_EQ(errorOf(bad), 5);
}

TEST(InStr, PositionsFromOne)
{
    const QString id = QStringLiteral("Linie3 - P0110L005B003");
    EXPECT_EQ(vb::InStr(id, QStringLiteral(" - ")), 7);
    EXPECT_EQ(vb::InStr(id, QStringLiteral("L")), 1);
    // Starting at 2 skips the L at position 1. The result still counts from the beginning of the
    // text, not from the start position.
    EXPECT_EQ(vb::InStr(2, id, QStringLiteral("L")), 15);
    EXPECT_EQ(vb::InStr(id, QStringLiteral("x")), 0);
    EXPECT_EQ(vb::InStr(id, QStringLiteral("linie")), 0);
    EXPECT_EQ(vb::InStr(id, QStringLiteral("linie"), vb::Compare::Text), 1);
    EXPECT_EQ(vb::InStr(QString(), QStringLiteral("a")), 0);
    // An empty search text is found at the start position itself, up to one past the end: 3 and 4
    // for "abc", but 0 for 5.
    EXPECT_EQ(vb::InStr(3, QStringLiteral("abc"), QString()), 3);
    EXPECT_EQ(vb::InStr(4, QStringLiteral("abc"), QString()), 4);
    EXPECT_EQ(vb::InStr(5, QStringLiteral("abc"), QString()), 0);
    EXPECT_EQ(vb::InStr(9, QStringLiteral("abc"), QStringLiteral("c")), 0);
}

TEST(Trim, RemovesBlanksOnly)
{
    EXPECT_EQ(vb::Trim(QStringLiteral("  Weg 1  ")), QStringLiteral("Weg 1"));
    // Only the final space goes. The tab in front and the line break stay, because only blanks
    // count.
    EXPECT_EQ(vb::Trim(QStringLiteral("\tWeg\r\n ")), QStringLiteral("\tWeg\r\n"));
    EXPECT_EQ(vb::Trim(QStringLiteral("   ")), QString());
    EXPECT_EQ(vb::Trim(QString()), QString());
}

}  // namespace
