/*
 * Tests the frame code, a signed 16-bit number in which a minus sign means hidden and the decimal
 * digits hold, from the right, two for the colour, then one each for the width, the end mark and
 * transparency. Decoding turns digits that are out of range into usable values, rewriting replaces
 * one part, composing builds a code from parts, and keptFrameCode merges a composed code into the
 * stored one. Tables of cases drive the decoder and the rewriter. Failures come as VbError and are
 * told apart by number.
 */
#include "entries/FrameCode.h"
#include "platform/runtime/VbError.h"

#include <gtest/gtest.h>

using entries::FramePart;
using entries::FrameParts;

namespace {

// One code and the parts expected from it. drawModus is 13 while the ten-thousands digit is 0 and
// 10 otherwise, for 3 (32767) as well as for 1. The last three fields hold the values after
// correction, not the raw digits.
struct DecodeCase {
    short code;
    bool shown;
    short drawModus;
    short rfIcpt;
    short drawBreite;
    short colour;
};

class FrameCodeDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(FrameCodeDecode, GivesEachPart)
{
    const DecodeCase& c = GetParam();
    const FrameParts p = entries::decodeFrameCode(c.code);
    EXPECT_EQ(p.shown, c.shown);
    EXPECT_EQ(p.drawModus, c.drawModus);
    EXPECT_EQ(p.rfIcpt, c.rfIcpt);
    EXPECT_EQ(p.drawBreite, c.drawBreite);
    EXPECT_EQ(p.colour, c.colour);
}

// An end mark or width of 0 reads as 1, a width of 9 as 8, and a colour above 15 as 0. So 2916
// gives end mark 2, width 8 and colour 0.
INSTANTIATE_TEST_SUITE_P(Codes, FrameCodeDecode,
                         ::testing::Values(
                             // code, shown, pen, end mark, width, colour
                             DecodeCase{0, true, 13, 1, 1, 0},
                             DecodeCase{-1, false, 13, 1, 1, 1},
                             DecodeCase{1500, true, 13, 1, 5, 0},
                             DecodeCase{2500, true, 13, 2, 5, 0},
                             DecodeCase{10307, true, 10, 1, 3, 7},
                             DecodeCase{10305, true, 10, 1, 3, 5},
                             DecodeCase{-203, false, 13, 1, 2, 3},
                             DecodeCase{999, true, 13, 1, 8, 0},
                             DecodeCase{2916, true, 13, 2, 8, 0},
                             DecodeCase{32767, true, 10, 2, 7, 0},
                             DecodeCase{-32767, false, 10, 2, 7, 0},
                             DecodeCase{19815, true, 10, 9, 8, 15},
                             DecodeCase{-1207, false, 13, 1, 2, 7},
                             DecodeCase{15, true, 13, 1, 1, 15},
                             DecodeCase{16, true, 13, 1, 1, 0}));

TEST(FrameCode, MinusMaxHasNoMagnitude)
{
    try {
        // The magnitude 32768 does not fit in a short, whose maximum is 32767; -32767 still
        // decodes, as the table above shows.
        entries::decodeFrameCode(-32768);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::Overflow);
    }
}

// The sign of the result comes from hidden alone, not from the sign of code: -1305 with width 4
// and hidden false becomes 1405.
struct RewriteCase {
    short code;
    FramePart part;
    int value;
    bool hidden;
    short expected;
};

class FrameCodeRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(FrameCodeRewrite, ChangesOnlyThatPart)
{
    const RewriteCase& c = GetParam();
    EXPECT_EQ(entries::rewriteFrameCode(c.code, c.part, c.value, c.hidden), c.expected);
}

// A short colour is padded to two digits, so 5 turns 1203 into 1205. Cutting keeps the leading
// digits: 123 is written as 12, and width 10 as 1.
INSTANTIATE_TEST_SUITE_P(Writers, FrameCodeRewrite,
                         ::testing::Values(
                             RewriteCase{1203, FramePart::Colour, 12, false, 1212},
                             RewriteCase{-1203, FramePart::Colour, 12, true, -1212},
                             RewriteCase{1203, FramePart::Colour, 5, false, 1205},
                             RewriteCase{1212, FramePart::Colour, 3, true, -1203},
                             RewriteCase{1305, FramePart::Width, 4, false, 1405},
                             RewriteCase{-1305, FramePart::Width, 4, false, 1405},
                             RewriteCase{1305, FramePart::Width, 4, true, -1405},
                             RewriteCase{1207, FramePart::Transparent, 1, false, 11207},
                             RewriteCase{-11207, FramePart::Transparent, 0, true, -1207},
                             RewriteCase{1207, FramePart::EndMark, 4, false, 4207},
                             RewriteCase{0, FramePart::Width, 3, false, 300},
                             // Hiding a code whose digits are all zero keeps 0: it reads as shown.
                             RewriteCase{0, FramePart::Colour, 0, true, 0},
                             // A longer value is cut to the part's length.
                             RewriteCase{1203, FramePart::Colour, 123, false, 1212},
                             RewriteCase{1203, FramePart::Width, 10, false, 1103}));

TEST(FrameCode, HiddenZeroReadsAsShown)
{
    EXPECT_TRUE(entries::decodeFrameCode(entries::rewriteFrameCode(0, FramePart::Colour, 0, true)).shown);
}

TEST(FrameCode, RewriteBeyondSixteenBitsIsOverflow)
{
    try {
        // End mark 9 would make 39767, which is above 32767; the rewrite must raise an error
        // rather than wrap to a negative, hidden code.
        entries::rewriteFrameCode(32767, FramePart::EndMark, 9, false);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::Overflow);
    }
}

TEST(FrameCode, RewriteRefusesNegativeValues)
{
    try {
        // The value carries no sign of its own, as hiding is asked for by the last argument. The
        // error is InvalidCall here, not Overflow.
        entries::rewriteFrameCode(1203, FramePart::Colour, -1, false);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::InvalidCall);
    }
}

TEST(FrameCode, ComposeRebuildsInRangeCodes)
{
    // Every in-range code (end mark 1..9, width 1..8, colour 0..15) composes
    // back to its digits 2 to 5 from its decoded parts.
    for (int endMark = 1; endMark <= 9; ++endMark)
        for (int width = 1; width <= 8; ++width)
            for (int colour = 0; colour <= 15; ++colour)
                for (bool hidden : {false, true}) {
                    // The transparency digit stays 0 because composeFrameCode has no argument for
                    // it. The largest magnitude is 9815, so the cast to short loses nothing.
                    const int magnitude = endMark * 1000 + width * 100 + colour;
                    const short code = static_cast<short>(hidden ? -magnitude : magnitude);
                    const FrameParts p = entries::decodeFrameCode(code);
                    EXPECT_EQ(entries::composeFrameCode(p.rfIcpt, p.drawBreite, p.colour, !p.shown), code);
                }
    const FrameParts p = entries::decodeFrameCode(1500);
    EXPECT_EQ(entries::composeFrameCode(p.rfIcpt, p.drawBreite, p.colour, !p.shown), 1500);
}

TEST(FrameCode, ComposeOfTheWriters)
{
    // Fill and outline writer: width × 100 + colour; new line: always shown.
    EXPECT_EQ(entries::composeFrameCode(0, 3, 7, false), 307);
    EXPECT_EQ(entries::composeFrameCode(0, 3, 7, true), -307);
    EXPECT_EQ(entries::composeFrameCode(2, 5, 12, true), -2512);
    try {
        // An end mark of 40 is not cut to one digit as a rewrite would do: 40 × 1000 = 40000
        // exceeds 16 bits.
        entries::composeFrameCode(40, 0, 0, false);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::Overflow);
    }
}

TEST(FrameCode, AWholeCodeWrittenBackKeepsWhatItsWriterLeft)
{
    // Each part is compared by what it reads as, and the stored digits stay where the reading is
    // unchanged. For 999 and 815, width 9 already reads as 8 and stays 9, while colour 99 reads as
    // 0 and gives way to 15, hence 915.
    const struct {
        short stored, composed;
        bool referenceLine;
        short kept;
    } cases[] = {
        {0, 1100, true, 0},  // nothing chosen: the digits as stored
        {14, 114, false, 14},  // width 0 reads as 1
        {14, 314, false, 314},  // a new width
        {14, -114, false, -14},  // the frame hidden
        {1214, 1214, false, 214},  // a line owns no reference-line digits
        {12345, 12300, true, 12345},  // colour 45 reads as 0
        {12345, 12307, true, 12307},  // a new colour
        {-10712, -11712, true, -10712},
        {999, 815, false, 915},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entries::keptFrameCode(c.stored, c.composed, c.referenceLine), c.kept) << c.stored << " " << c.composed;
    // Negative types are covered too: -2 owns the digits, while -4 does not, just like 4.
    for (int typ : {0, 3, 7, 17, 101, -2})
        EXPECT_TRUE(entries::ownsReferenceLineDigits(typ)) << typ;
    for (int typ : {4, 40, 5, 16, 20, 23, 104, 240, -4})
        EXPECT_FALSE(entries::ownsReferenceLineDigits(typ)) << typ;
}

}  // namespace
