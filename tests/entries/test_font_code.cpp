/*
 * Checks the conversion between a font and its one-line text code in both directions. One table
 * feeds codes to decodeFontCode and compares field by field, another feeds fonts to encodeFontCode
 * and compares the text. Further tests hand the decoder a step runner, whose return value decides
 * whether decoding goes on after a failed step, and look at which fields kept their old values.
 * The last test sends fonts through both directions.
 */
#include "entries/FontCode.h"
#include "platform/runtime/VbError.h"

#include <gtest/gtest.h>

using entries::FontCode;

namespace {

// Rows are filled by position, and the four bools and two shorts convert silently, so a new field
// needs its value at the same place in each row below.
struct DecodeCase {
    const char* code;
    const char* face;
    bool bold;
    bool italic;
    bool underline;
    bool transparent;
    short charset;
    short angle;
};

class FontCodeDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(FontCodeDecode, GivesFaceStylesCharsetAndAngle)
{
    const DecodeCase& c = GetParam();
    const FontCode f = entries::decodeFontCode(QString::fromUtf8(c.code));
    EXPECT_EQ(f.face, QString::fromUtf8(c.face));
    EXPECT_EQ(f.bold, c.bold);
    EXPECT_EQ(f.italic, c.italic);
    EXPECT_EQ(f.underline, c.underline);
    EXPECT_EQ(f.transparent, c.transparent);
    EXPECT_EQ(f.charset, c.charset);
    EXPECT_EQ(f.angle, c.angle);
}

// A half goes to the even neighbour: 45.5 gives 46, but 44.5 gives 44. "-C1612" keeps 161, and a
// bare "-C" gives 0. "Foo-Bar" is bold because it contains "-B"; "Arial-b" matches no style, yet
// its face still ends at the "-".
INSTANTIATE_TEST_SUITE_P(
    Codes, FontCodeDecode,
    ::testing::Values(
        // code, face, bold, italic, underline, transparent, charset, angle
        DecodeCase{"Arial", "Arial", false, false, false, false, 0, 0},
        DecodeCase{"", "", false, false, false, false, 0, 0},
        DecodeCase{"Arial-B-I< 45", "Arial", true, true, false, false, 0, 45},
        DecodeCase{"Arial<-90", "Arial", false, false, false, false, 0, -90},
        DecodeCase{"Arial< 45.5", "Arial", false, false, false, false, 0, 46},
        DecodeCase{"Arial< 44.5", "Arial", false, false, false, false, 0, 44},
        // Codes after "<" are ignored.
        DecodeCase{"Arial<30-B", "Arial", false, false, false, false, 0, 30},
        // "-C" reads at most three characters.
        DecodeCase{"Arial-C1612", "Arial", false, false, false, false, 161, 0},
        DecodeCase{"Arial-C", "Arial", false, false, false, false, 0, 0},
        // A face with "-" is cut there, and a code in it turns that style on.
        DecodeCase{"Foo-Bar", "Foo", true, false, false, false, 0, 0},
        DecodeCase{"Arial-T-B", "Arial", true, false, false, true, 0, 0},
        DecodeCase{"Arial-U   ", "Arial", false, false, true, false, 0, 0},
        // A picture.
        DecodeCase{"-", "", false, false, false, false, 0, 0},
        DecodeCase{"Times New Roman-I-T< 90", "Times New Roman", false, true, false, true, 0, 90},
        DecodeCase{"Wingdings-C2<-45", "Wingdings", false, false, false, false, 2, -45},
        // Searches are case-sensitive.
        DecodeCase{"Arial-b", "Arial", false, false, false, false, 0, 0}));

// 99999 does not fit the 16-bit angle, whose top is 32767. Without a step runner the error reaches
// the caller.
TEST(FontCode, AngleBeyondSixteenBitsIsOverflow)
{
    try {
        entries::decodeFontCode(QStringLiteral("Arial<99999"));
        // Needed because a decode that returned quietly would skip the catch block and pass
        // unchecked.
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::Overflow);
    }
}

TEST(FontCode, AFailedStepKeepsThatPartAndGoesOn)
{
    FontCode f;
    // Values other than 0 show that a failed step leaves the field alone instead of resetting it.
    f.angle = 12;
    f.charset = 7;
    // Two steps fail here: the angle, and the charset, whose three characters "1E9" read as
    // 1,000,000,000. The runner swallows both errors and returns true, so face and bold are still
    // set.
    entries::decodeFontCode(QStringLiteral("Arial-B-C1E9<99999"), f, [](const std::function<void()>& fn) {
        try {
            fn();
        } catch (const vb::VbError&) {
        }
        return true;  // OK: on with the next step
    });
    EXPECT_EQ(f.angle, 12);
    EXPECT_EQ(f.charset, 7);
    EXPECT_TRUE(f.bold);
    EXPECT_EQ(f.face, QStringLiteral("Arial"));
}

// The angle is decoded before the face and the styles: once its step fails and the runner returns
// false, "Old" stays and bold stays off.
TEST(FontCode, AStoppedDecodeSetsNothingAfterTheFailure)
{
    FontCode f;
    f.face = QStringLiteral("Old");
    entries::decodeFontCode(QStringLiteral("Arial-B<99999"), f, [](const std::function<void()>& fn) {
        try {
            fn();
            return true;
        } catch (const vb::VbError&) {
            return false;  // Cancel
        }
    });
    EXPECT_EQ(f.face, QStringLiteral("Old"));
    EXPECT_FALSE(f.bold);
}

struct EncodeCase {
    FontCode font;
    const char* code;
};

class FontCodeEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(FontCodeEncode, WritesTheCode)
{
    EXPECT_EQ(entries::encodeFontCode(GetParam().font), QString::fromUtf8(GetParam().code));
}

// The bools stand for bold, italic, underline and transparent in that order; a swapped pair would
// compile unnoticed.
FontCode font(const char* face, bool b, bool i, bool u, bool t, short charset, short angle)
{
    return FontCode{QString::fromUtf8(face), b, i, u, t, charset, angle};
}

// Charset 0 writes no "-C" and angle 0 no "<". A positive angle gets a space in the place of the
// sign, so 45 becomes "< 45" and -45 becomes "<-45".
INSTANTIATE_TEST_SUITE_P(Fonts, FontCodeEncode,
                         ::testing::Values(EncodeCase{font("Arial", true, false, true, false, 0, 45), "Arial-B-U< 45"},
                                           EncodeCase{font("Arial", false, false, false, false, 0, 0), "Arial"},
                                           EncodeCase{font("Times New Roman", false, true, false, true, 0, 90),
                                                      "Times New Roman-I-T< 90"},
                                           EncodeCase{font("Wingdings", false, false, false, false, 2, -45),
                                                      "Wingdings-C2<-45"},
                                           EncodeCase{font("Arial", true, true, true, true, 161, -359),
                                                      "Arial-B-I-U-T-C161<-359"},
                                           // Angles outside -359..359 write no "<".
                                           EncodeCase{font("Arial", false, false, false, false, 0, 360), "Arial"},
                                           EncodeCase{font("Arial", false, false, false, false, 0, -360), "Arial"}));

// The round trip holds for faces without "-", since decoding cuts the face there, and for angles
// within -359..359, since others are not written.
TEST(FontCode, WrittenCodesDecodeToTheSameFont)
{
    for (const FontCode& f : {font("Arial", true, false, true, false, 0, 45), font("Wingdings", false, true, false, true, 2, -45),
                              font("Courier New", true, true, true, true, 238, 359)}) {
        const FontCode back = entries::decodeFontCode(entries::encodeFontCode(f));
        EXPECT_EQ(back.face, f.face);
        EXPECT_EQ(back.bold, f.bold);
        EXPECT_EQ(back.italic, f.italic);
        EXPECT_EQ(back.underline, f.underline);
        EXPECT_EQ(back.transparent, f.transparent);
        EXPECT_EQ(back.charset, f.charset);
        EXPECT_EQ(back.angle, f.angle);
    }
}

}  // namespace
