// Windows-1252: every byte round-trips; a character without a byte is an error.
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/VbError.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, AllBytesRoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = vb::cp1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(vb::cp1252::encode(text), all);
    // No two bytes share a character.
    for (int i = 0; i < 256; ++i)
        for (int j = i + 1; j < 256; ++j)
            ASSERT_NE(text[i], text[j]) << i << " " << j;
}

TEST(Cp1252, KnownCharacters)
{
    EXPECT_EQ(vb::cp1252::encode(QStringLiteral("Ü")), QByteArray("\xDC"));
    EXPECT_EQ(vb::cp1252::encode(QStringLiteral("\u20AC")), QByteArray("\x80"));
    EXPECT_EQ(vb::cp1252::encode(QStringLiteral("Größe äöü ß")), QByteArray("Gr\xF6\xDF" "e \xE4\xF6\xFC \xDF"));
    EXPECT_EQ(vb::cp1252::decode(QByteArray("\x84\x93\x96\x99")), QStringLiteral("\u201E\u201C\u2013\u2122"));
    // The undefined bytes keep their C1 control character.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(vb::cp1252::toUnicode(static_cast<unsigned char>(b)).unicode(), b);
}

TEST(Cp1252, CharacterWithoutAByteIsAnError)
{
    qsizetype bad = 0;
    EXPECT_FALSE(vb::cp1252::canEncode(QStringLiteral("Łódź"), &bad));
    EXPECT_EQ(bad, 0);
    EXPECT_TRUE(vb::cp1252::canEncode(QStringLiteral("Köln"), &bad));
    EXPECT_EQ(bad, -1);
    try {
        vb::cp1252::encode(QStringLiteral("Wa\u0142brzych"));
        FAIL() << "no error for \u0142";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_TRUE(e.description().contains(QStringLiteral("\u0142"))) << e.what();
        EXPECT_TRUE(e.description().contains(QStringLiteral("U+0142"))) << e.what();
    }
    // C1 controls other than the five undefined bytes have no byte: 0x80 is "€".
    EXPECT_FALSE(vb::cp1252::canEncode(QStringLiteral("\u0080")));
    // A character outside the basic plane is one character in the message.
    try {
        vb::cp1252::encode(QStringLiteral("a\U0001F600"));
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("U+1F600"))) << e.what();
    }
}

}  // namespace
