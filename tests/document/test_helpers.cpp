// Text and number helpers: tables of the cases reports and dialogs rely on.
#include "document/TextHelpers.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// Runs the text helpers over tables of rows: a row holds the input and the expected output, and a
// parameterised test body turns it into QStrings and compares. Rows keep their text as UTF-8
// literals, so an umlaut counts as one character once converted. Val_Komma, Cut_AtDash and
// Put_InField write back into their argument, so those tests pass a local copy and compare it
// after the call with the row's last field. The two align helpers share one row type but have
// separate tables.
struct ValKommaCase {
    const char* text;
    double value;
    const char* textAfter;
};

class ValKommaTest : public ::testing::TestWithParam<ValKommaCase> {};

TEST_P(ValKommaTest, ReadsTheNumberAndTurnsTheFirstCommaIntoAPoint)
{
    const ValKommaCase& c = GetParam();
    QString text = QString::fromUtf8(c.text);
    // The call has to come before the next check, because it is the call that rewrites text.
    EXPECT_DOUBLE_EQ(doc::Val_Komma(text), c.value) << c.text;
    EXPECT_EQ(text, QString::fromUtf8(c.textAfter)) << c.text;
}

// Text without a number gives 0, just like empty text, so the result alone can't tell it from a
// real zero. "  -2,5E2" becomes -2.5 times 100, and "&H1F" is read as hexadecimal: 16 + 15 = 31.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValKommaTest,
    ::testing::Values(ValKommaCase{"3,5", 3.5, "3.5"},  //
                      ValKommaCase{"3.5", 3.5, "3.5"},  //
                      ValKommaCase{"", 0.0, ""},  //
                      ValKommaCase{"abc", 0.0, "abc"},  //
                      ValKommaCase{"1,234,5", 1.234, "1.234,5"},  // a second comma ends the number
                      ValKommaCase{"1.234,5", 1.234, "1.234.5"},  // thousands dot: read up to the second point
                      ValKommaCase{"  -2,5E2", -250.0, "  -2.5E2"},  //
                      ValKommaCase{"7,5 m", 7.5, "7.5 m"},  //
                      ValKommaCase{"12 34,5", 1234.5, "12 34.5"},  // blanks between digits are skipped
                      ValKommaCase{"&H1F", 31.0, "&H1F"},  //
                      ValKommaCase{",5", 0.5, ".5"}));

// A const text can still be read with a comma; the point then can't be written back to the caller.
TEST(ValKomma, ConstTextStaysUnchanged)
{
    const QString text = QStringLiteral("2,25");
    EXPECT_DOUBLE_EQ(doc::Val_Komma(text), 2.25);
    EXPECT_EQ(text, QStringLiteral("2,25"));
}

struct CutCase {
    const char* text;
    const char* result;
    // Differs from result because only the returned part is trimmed: "Zaun1 - 12" returns "Zaun1"
    // but leaves "Zaun1 " with its blank.
    const char* textAfter;
};

class CutAtDashTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutAtDashTest, GivesThePartBeforeTheFirstDash)
{
    const CutCase& c = GetParam();
    QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(doc::Cut_AtDash(text), QString::fromUtf8(c.result)) << c.text;
    EXPECT_EQ(text, QString::fromUtf8(c.textAfter)) << c.text;
}

// Without a dash the text keeps its outer blanks and only the result loses them. A dash in first
// place leaves both empty.
INSTANTIATE_TEST_SUITE_P(Cases, CutAtDashTest,
                         ::testing::Values(CutCase{"Zaun1 - 12", "Zaun1", "Zaun1 "},  //
                                           CutCase{"  Weg  ", "Weg", "  Weg  "},  //
                                           CutCase{"a-b-c", "a", "a"},  //
                                           CutCase{"-Zaun1", "", ""},  //
                                           CutCase{"", "", ""}));

struct AlignCase {
    const char* text;
    // Width in characters, not bytes; zero and negative widths are allowed.
    int n;
    const char* result;
};

class AlignRightTest : public ::testing::TestWithParam<AlignCase> {};
class AlignLeftTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignRightTest, RightAlignsTheTrimmedText)
{
    const AlignCase& c = GetParam();
    EXPECT_EQ(doc::Align_Right(QString::fromUtf8(c.text), c.n), QString::fromUtf8(c.result))
        << c.text << " " << c.n;
}

TEST_P(AlignLeftTest, LeftAlignsTheTrimmedText)
{
    const AlignCase& c = GetParam();
    EXPECT_EQ(doc::Align_Left(QString::fromUtf8(c.text), c.n), QString::fromUtf8(c.result))
        << c.text << " " << c.n;
}

// Right alignment never shortens: "Fläche" has six characters and stays whole in a width of 3. A
// width of 0 or less therefore gives the trimmed text.
INSTANTIATE_TEST_SUITE_P(Cases, AlignRightTest,
                         ::testing::Values(AlignCase{" 12 ", 5, "   12"},  //
                                           AlignCase{"Fläche", 3, "Fläche"},  //
                                           AlignCase{"abc", 3, "abc"},  //
                                           AlignCase{"", 3, "   "},  //
                                           AlignCase{" ab ", 0, "ab"},  //
                                           AlignCase{" ab ", -2, "ab"}));

// Left alignment does cut, so a width of 0 or less gives an empty text, unlike right alignment.
INSTANTIATE_TEST_SUITE_P(Cases, AlignLeftTest,
                         ::testing::Values(AlignCase{"Fläche", 3, "Flä"},  //
                                           AlignCase{"Fläche", 8, "Fläche  "},  //
                                           AlignCase{" ab ", 4, "ab  "},  //
                                           AlignCase{"", 2, "  "},  //
                                           AlignCase{"ab", 0, ""},  //
                                           AlignCase{"ab", -2, ""}));

struct FieldCase {
    const char* fieldTemplate;
    const char* value;
    int n;
    const char* result;
    const char* valueAfter;
};

class PutInFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(PutInFieldTest, WritesTheValueRightAlignedOverTheTemplate)
{
    const FieldCase& c = GetParam();
    QString value = QString::fromUtf8(c.value);
    EXPECT_EQ(doc::Put_InField(QString::fromUtf8(c.fieldTemplate), value, c.n), QString::fromUtf8(c.result))
        << c.fieldTemplate << "|" << c.value << "|" << c.n;
    // The value is trimmed in place even when n is 0 or negative and the result is empty.
    EXPECT_EQ(value, QString::fromUtf8(c.valueAfter));
}

// The template is brought to n characters, then the value covers its right end. "Linie:" with n =
// 15 is 6 characters, 4 blanks and the 5 of "Zaun1"; "ABCDEFGH" with n = 5 becomes "ABCDE", whose
// last two give way to "12". A line break in the template counts towards n.
INSTANTIATE_TEST_SUITE_P(
    Cases, PutInFieldTest,
    ::testing::Values(FieldCase{"000", " 5 ", 3, "005", "5"},  //
                      FieldCase{"", "12", 5, "   12", "12"},  //
                      FieldCase{"", "123456", 3, "123", "123456"},  // a longer value gives its first n
                      FieldCase{"Linie:", "Zaun1", 15, "Linie:    Zaun1", "Zaun1"},
                      FieldCase{"ABCDEFGH", "12", 5, "ABC12", "12"},  // a longer template is cut to n
                      FieldCase{"\r\nMaßeinheit:            ", "Pixel", 30, "\r\nMaßeinheit:            Pixel",
                                "Pixel"},
                      FieldCase{"000", " 5 ", 0, "", "5"},  //
                      FieldCase{"000", " 5 ", -1, "", "5"}));

}  // namespace
