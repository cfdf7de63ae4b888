// The original runtime's number rules: Str, CStr, Val, CDbl, CInt, CLng, Format.
#include "platform/runtime/Numbers.h"
#include "platform/runtime/VbError.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Pins the conversions between numbers and text, and the rounding to whole numbers, to tables of
// inputs and results. Str and Val use the point regardless of locale, while CStr, CDbl, Format and
// the whole-number conversions from text follow a locale. German and English serve as a pair
// because they swap the roles of point and comma. Failing calls run through errorOf, which yields
// the number: 6 for overflow, 13 for text that is no number. The last test compares Format with
// itself along two routes instead of with fixed texts.
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

using testenv::errorOf;

struct StrCase {
    // A callable instead of a value, because Str gives different results by argument type; one
    // common field type would turn float, short, long long and bool into the same call.
    std::function<QString()> call;
    const char* expected;
};

TEST(Str, LeadingBlankNoZeroBeforeThePointAndExponentForm)
{
    // A float shows up to 7 significant digits, a double up to 15. So 1234567.8f becomes 1234568,
    // while 12345678.0f has 8 digits before the point and takes the exponent form; for doubles
    // that starts at 1E+15. On the small side .0001 is still written out and 0.00001 becomes
    // 1E-05. 9007199254740993 is 2^53 + 1, which no double can hold, so whole numbers must not
    // pass through one. Negative zero loses its sign, and truth values get no leading blank.
    const StrCase cases[] = {
        {[] { return vb::Str(0.0); }, " 0"},
        {[] { return vb::Str(-0.0); }, " 0"},
        {[] { return vb::Str(-1.0); }, "-1"},
        {[] { return vb::Str(0.5); }, " .5"},
        {[] { return vb::Str(-0.5); }, "-.5"},
        {[] { return vb::Str(1234567.8f); }, " 1234568"},
        {[] { return vb::Str(1234567.8); }, " 1234567.8"},
        {[] { return vb::Str(12345678.0f); }, " 1.234568E+07"},
        {[] { return vb::Str(0.1f); }, " .1"},
        {[] { return vb::Str(3.14159274f); }, " 3.141593"},
        {[] { return vb::Str(1E+20); }, " 1E+20"},
        {[] { return vb::Str(-1.5E+20); }, "-1.5E+20"},
        {[] { return vb::Str(1E+100); }, " 1E+100"},
        {[] { return vb::Str(1.5E-07); }, " 1.5E-07"},
        {[] { return vb::Str(0.0001); }, " .0001"},
        {[] { return vb::Str(0.00001); }, " 1E-05"},
        {[] { return vb::Str(123456789012345.0); }, " 123456789012345"},
        {[] { return vb::Str(1E+15); }, " 1E+15"},
        {[] { return vb::Str(1.0 / 3.0); }, " .333333333333333"},
        {[] { return vb::Str(2.0 / 3.0); }, " .666666666666667"},
        {[] { return vb::Str(-1234.5); }, "-1234.5"},
        {[] { return vb::Str(817.0); }, " 817"},
        {[] { return vb::Str(5); }, " 5"},
        {[] { return vb::Str(-5); }, "-5"},
        {[] { return vb::Str(132); }, " 132"},
        {[] { return vb::Str(static_cast<short>(-32768)); }, "-32768"},
        {[] { return vb::Str(9007199254740993LL); }, " 9007199254740993"},
        {[] { return vb::Str(true); }, "Wahr"},
        {[] { return vb::Str(false); }, "Falsch"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), QString::fromUtf8(c.expected));
}

TEST(Str, NonFiniteIsOverflow)
{
    // Infinity and NaN have no text form here; both raise 6.
    EXPECT_EQ(errorOf([] { vb::Str(std::numeric_limits<double>::infinity()); }), 6);
    EXPECT_EQ(errorOf([] { vb::Str(std::nan("")); }), 6);
}

TEST(CStr, LocaleSeparatorAndZeroBeforeThePoint)
{
    EXPECT_EQ(vb::CStr(0.5, kGerman), QStringLiteral("0,5"));
    EXPECT_EQ(vb::CStr(0.5, kEnglish), QStringLiteral("0.5"));
    EXPECT_EQ(vb::CStr(-1.5, kGerman), QStringLiteral("-1,5"));
    EXPECT_EQ(vb::CStr(12.0, kGerman), QStringLiteral("12"));
    EXPECT_EQ(vb::CStr(1.5E+20, kGerman), QStringLiteral("1,5E+20"));
    // The float is not widened first: as a double with 15 digits it would read 0,100000001490116.
    EXPECT_EQ(vb::CStr(0.1f, kGerman), QStringLiteral("0,1"));
    // The test environment's default locale is German.
    EXPECT_EQ(vb::CStr(2.25), QStringLiteral("2,25"));
}

TEST(Val, LeadingNumberWithAPoint)
{
    // Blanks, tabs and line ends are skipped even between digits, so " 1615 198th" gives 1615198.
    // Reading stops at the first character that does not fit: the comma in "1,5", the second point
    // in "2.5.3". An exponent without digits is dropped, and D works like E. Four hex digits are a
    // signed 16-bit value, so &HFFFF is 65535 - 65536 = -1, while &H10000 stays 65536.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.5abc", 12.5},
        {" 1 2 3", 123},
        {" 1615 198th Street N.E.", 1615198},
        {"\t-3.25\n", -3.25},
        {"1,5", 1},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"-.5", -0.5},
        {"+7", 7},
        {"2.5.3", 2.5},
        {"1e3", 1000},
        {"1E-2", 0.01},
        {"1D2", 100},
        {"1e", 1},
        {"1e+", 1},
        {"--5", 0},
        {"&H10", 16},
        {"&hff", 255},
        {"&HFFFF", -1},
        {"&H10000", 65536},
        {"&O17", 15},
        {"&Hxyz", 0},
        {"1e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.text)), c.value) << c.text;
    // Too large raises an error, whereas too small (1e-400 above) quietly becomes 0.
    EXPECT_EQ(errorOf([] { vb::Val(QStringLiteral("1e400")); }), 6);
}

TEST(Val, SettingsValueFromItsFifthCharacter)
{
    // "DGS:  25" read from the fifth character on.
    EXPECT_DOUBLE_EQ(vb::Val(QStringLiteral("DGS:  25").mid(4)), 25);
    // Two characters further right, the cut leaves "S: 25", which starts with no number and so
    // gives 0.
    EXPECT_DOUBLE_EQ(vb::Val(QStringLiteral("x DGS: 25").mid(4)), 0);
}

TEST(CDbl, ReadsTheUsersLocaleAndRefusesAnythingElse)
{
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("1,5"), kGerman), 1.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral(" -2,5 "), kGerman), -2.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("1.234,5"), kGerman), 1234.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("1.5"), kEnglish), 1.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("1,234.5"), kEnglish), 1234.5);
    // In German the point separates groups of three digits, so "1.5" is refused although "1.234,5"
    // is accepted. Unlike with Val, trailing text and empty text are errors.
    for (const char* bad : {"1.5", "abc", "", "1,5x", "1.2.3"})
        EXPECT_EQ(errorOf([&] { vb::CDbl(QString::fromUtf8(bad), kGerman); }), 13) << bad;
    EXPECT_EQ(errorOf([] { vb::CDbl(QStringLiteral("1,5"), kEnglish); }), 13);
}

TEST(CInt, HalvesToEvenAndOverflow)
{
    // Rounding comes before the range check: 32767.4 becomes 32767 and fits, 32767.5 goes to the
    // even 32768 and overflows, and -32768.5 goes to the even -32768, which is still in range.
    const struct {
        double value;
        // The marker lies outside the 16-bit range, so it can't clash with a real result.
        int expected;  // 0x10000: error 6
    } cases[] = {
        {2.5, 2},       {3.5, 4},         {-2.5, -2},      {0.5, 0},          {1.5, 2},
        {-0.5, 0},      {2.4999, 2},      {32767.4, 32767}, {-32768.5, -32768}, {32767.5, 0x10000},
        {-32769.0, 0x10000}, {1e10, 0x10000},
    };
    for (const auto& c : cases) {
        if (c.expected == 0x10000)
            EXPECT_EQ(errorOf([&] { vb::CInt(c.value); }), 6) << c.value;
        else
            EXPECT_EQ(vb::CInt(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(errorOf([] { vb::CInt(std::nan("")); }), 6);
}

TEST(CLng, HalvesToEvenAndOverflow)
{
    EXPECT_EQ(vb::CLng(2.5), 2);
    EXPECT_EQ(vb::CLng(3.5), 4);
    EXPECT_EQ(vb::CLng(40000.5), 40000);
    // The lowest value is written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(vb::CLng(-2147483648.5), -2147483647 - 1);
    EXPECT_EQ(errorOf([] { vb::CLng(2147483647.5); }), 6);
}

TEST(CInt, FromTextInTheUsersLocale)
{
    EXPECT_EQ(vb::CInt(QStringLiteral("2,5"), kGerman), 2);
    EXPECT_EQ(vb::CLng(QStringLiteral("70000,5"), kGerman), 70000);
    EXPECT_EQ(errorOf([] { vb::CInt(QStringLiteral("abc"), kGerman); }), 13);
    // Readable as a number but beyond 16 bits, hence 6 and not 13.
    EXPECT_EQ(errorOf([] { vb::CInt(QStringLiteral("40000"), kGerman); }), 6);
}

struct FormatCase {
    double value;
    // The mask is written with point and comma in their English roles for both locales; only the
    // output changes.
    const char* mask;
    const char* german;
    const char* english;
};

// Empty, as it only carries the parameter type; each row below becomes a test of its own.
class FormatMasks : public ::testing::TestWithParam<FormatCase> {};

// Halves round away from zero here, not to even as in CInt: 0.05 gives 0,1 and -7.25 gives -7,3.
// The decimal digits count, not the binary value: 2.675 is stored slightly below the half and
// still gives 2,68. A result that rounds to zero loses its minus sign.
TEST_P(FormatMasks, GermanAndEnglishLocale)
{
    const FormatCase c = GetParam();
    const QString mask = QString::fromUtf8(c.mask);
    EXPECT_EQ(vb::Format(c.value, mask, kGerman), QString::fromUtf8(c.german));
    EXPECT_EQ(vb::Format(c.value, mask, kEnglish), QString::fromUtf8(c.english));
}

// Blanks in a mask are literal text and stay even where a # before them yields no digit: 1234 in
// "# ### ##0" keeps the first blank, and 0 in "# ### ###" leaves just the two blanks. Digits
// beyond the mask's integer places are still printed, as 123.4 in "00.000000" shows. "#.##" keeps
// the separator for 5 although no decimals follow. A backslash or quotes make characters literal.
INSTANTIATE_TEST_SUITE_P(
    Masks, FormatMasks,
    ::testing::Values(
        FormatCase{12.345, "##0.0", "12,3", "12.3"},
        FormatCase{0.05, "##0.0", "0,1", "0.1"},
        FormatCase{-7.25, "##0.0", "-7,3", "-7.3"},
        FormatCase{1234.56, "##0.0", "1234,6", "1234.6"},
        FormatCase{3.14159, "0.00", "3,14", "3.14"},
        FormatCase{0.005, "0.00", "0,01", "0.01"},
        FormatCase{2.675, "0.00", "2,68", "2.68"},
        FormatCase{-0.001, "0.00", "0,00", "0.00"},
        FormatCase{7.5, "#0.000000", "7,500000", "7.500000"},
        FormatCase{13.123456789, "#0.000000", "13,123457", "13.123457"},
        FormatCase{0.0000005, "#0.000000", "0,000001", "0.000001"},
        FormatCase{7.5, "00.000000", "07,500000", "07.500000"},
        FormatCase{-7.5, "00.000000", "-07,500000", "-07.500000"},
        FormatCase{123.4, "00.000000", "123,400000", "123.400000"},
        FormatCase{1.5, "#0.0######", "1,5", "1.5"},
        FormatCase{2, "#0.0######", "2,0", "2.0"},
        FormatCase{1.123456789, "#0.0######", "1,1234568", "1.1234568"},
        FormatCase{0.1 + 0.2, "#0.0######", "0,3", "0.3"},
        FormatCase{1234567, "# ### ##0", "1 234 567", "1 234 567"},
        FormatCase{12345678, "# ### ##0", "12 345 678", "12 345 678"},
        FormatCase{1234, "# ### ##0", " 1 234", " 1 234"},
        FormatCase{0, "# ### ##0", "  0", "  0"},
        FormatCase{2545750.4, "# ### ##0", "2 545 750", "2 545 750"},
        FormatCase{25000, "# ### ###", " 25 000", " 25 000"},
        FormatCase{1234567.5, "# ### ###", "1 234 568", "1 234 568"},
        FormatCase{0, "# ### ###", "  ", "  "},
        FormatCase{1234.567, "Fixed", "1234,57", "1234.57"},
        FormatCase{0.5, "fixed", "0,50", "0.50"},
        FormatCase{-0.004, "Fixed", "0,00", "0.00"},
        FormatCase{1234.5, "General Number", "1234,5", "1234.5"},
        FormatCase{0.5, "General Number", "0,5", "0.5"},
        FormatCase{1E+20, "General Number", "1E+20", "1E+20"},
        FormatCase{7.5, "  0.000000", "  7,500000", "  7.500000"},
        FormatCase{42, "    0", "    42", "    42"},
        FormatCase{1234567.891, "#,##0.00", "1.234.567,89", "1,234,567.89"},
        FormatCase{5, "#.##", "5,", "5."},
        FormatCase{12.5, "0.0\\%", "12,5%", "12.5%"},
        FormatCase{3, "\"Nr. \"0", "Nr. 3", "Nr. 3"}));

TEST(Format, FileFormatsUseThePoint)
{
    // Text meant for files passes the C locale explicitly, since leaving it out would give a comma
    // on a German system.
    EXPECT_EQ(vb::Format(7.5, QStringLiteral("00.000000"), QLocale::c()), QStringLiteral("07.500000"));
    // The default is the user's locale (German in the tests).
    EXPECT_EQ(vb::Format(7.5, QStringLiteral("0.0")), QStringLiteral("7,5"));
}

TEST(Format, SingleAndWholeNumbers)
{
    // As a double, 1.15f is about 1.14999998 and would round to 1,1. The expected 1,2 needs the
    // float reduced to its 7 digits first.
    EXPECT_EQ(vb::Format(1.15f, QStringLiteral("0.0"), kGerman), QStringLiteral("1,2"));
    EXPECT_EQ(vb::Format(0.1f, QStringLiteral("0.000000000"), kGerman), QStringLiteral("0,100000000"));
    EXPECT_EQ(vb::Format(1234567, QStringLiteral("# ### ##0"), kGerman), QStringLiteral("1 234 567"));
    // The sign is not counted as a digit place: three places give 042, with the minus in front.
    EXPECT_EQ(vb::Format(-42LL, QStringLiteral("000"), kGerman), QStringLiteral("-042"));
    EXPECT_EQ(vb::Format(7, QStringLiteral("General Number"), kGerman), QStringLiteral("7"));
}

// Masks are taken apart once and kept: numbers formatted in turn with more
// masks than are kept, and digit-only masks (which take the short way) against
// the same mask with an empty literal (which takes the full one), agree.
TEST(Format, KeptMasksAndDigitOnlyMasksAgreeWithTheFullLayout)
{
    const char* masks[] = {"##0.0", "0.00", "########0.0", "#############0.0", "##########0.0",
                           "#0.000000", "00.000000", "#0.0######", "########0", "000", "#.##",
                           ".0", "0", "#", "Fixed"};
    // Picked for the edges: carries into a new digit (9.99, 99.95, -99.96), a negative that can
    // round to zero (-0.04), and 4.5e15, whose 16 integer digits exceed the 15 of a double.
    const double values[] = {0, 0.04, 0.05, 0.95, 1.25, 2.675, 9.99, 12.345, 99.95, 1234.5678,
                             -0.04, -7.25, -99.96, 123456789.125, 1e-7, 4.5e15};
    for (const QLocale& locale : {kGerman, kEnglish}) {
        // The second round meets each mask again after all the others have come between.
        for (int round = 0; round < 2; ++round) {
            for (const char* m : masks) {
                const QString mask = QString::fromLatin1(m);
                // "Fixed" is a name, so a literal can't be appended to it; its layout 0.00 is
                // spelled out instead.
                const QString full = mask == QLatin1String("Fixed") ? QStringLiteral("0.00\"\"") : mask + QStringLiteral("\"\"");
                for (double v : values) {
                    SCOPED_TRACE(testing::Message() << m << " " << v);
                    EXPECT_EQ(vb::Format(v, mask, locale), vb::Format(v, full, locale));
                    EXPECT_EQ(vb::Format(float(v), mask, locale), vb::Format(float(v), full, locale));
                    // The cast cuts off the decimals, so -7.25 is formatted as -7.
                    EXPECT_EQ(vb::Format(static_cast<long long>(v), mask, locale),
                              vb::Format(static_cast<long long>(v), full, locale));
                }
            }
        }
    }
    // A kept mask is not mistaken for its neighbours.
    EXPECT_EQ(vb::Format(12.345, QStringLiteral("0.00"), kGerman), QStringLiteral("12,35"));
    EXPECT_EQ(vb::Format(12.345, QStringLiteral("0.0"), kGerman), QStringLiteral("12,3"));
    // This mask ends in the earlier "0.00", so a lookup that compared only part of the text would
    // lose the leading zero.
    EXPECT_EQ(vb::Format(12.345, QStringLiteral("000.00"), kGerman), QStringLiteral("012,35"));
    // Repeats the first mask after its neighbours, to show that they did not displace or alter its
    // result.
    EXPECT_EQ(vb::Format(12.345, QStringLiteral("0.00"), kGerman), QStringLiteral("12,35"));
}

}  // namespace
