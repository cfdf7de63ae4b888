/*
 * Checks how Decode_Schrift spreads the "Schrift" field over the global font variables and the
 * text box styles, and how Set_Schrift carries the globals to the fonts of the text box and the
 * map window. EntryDb supplies the row, FakeMapWindow takes the results on the map side, and the
 * test host answers message boxes and remembers them. Tests give a global a known value first
 * where the outcome depends on the old one.
 */
#include "EntryDbFixture.h"
#include "FakeMapWindow.h"
#include "document/EntryDatabase.h"
#include "entries/FontCode.h"
#include "platform/runtime/VbError.h"

#include <gtest/gtest.h>

using namespace entries;
using entrytest::EntryDb;

namespace {

TEST(DecodeSchrift, SetsTheFontVariablesAndTheTextBoxStyles)
{
    EntryDb db({{{"Schrift", "Times New Roman-I-T-C2< 90"}}});
    FakeMapWindow map;
    // Bold is on beforehand to show that a style absent from the code is switched off, not merely
    // left alone.
    map.text2.setBold(true);

    Decode_Schrift();

    EXPECT_EQ(strSchrift, QStringLiteral("Times New Roman"));
    EXPECT_EQ(nCharset, 2);
    EXPECT_EQ(nWinkel, 90);
    EXPECT_FALSE(map.text2.bold());
    EXPECT_TRUE(map.text2.italic());
    EXPECT_FALSE(map.text2.underline());
    EXPECT_TRUE(map.schriftTransparent);
    EXPECT_EQ(map.text2.family(), QStringLiteral("Arial")) << "the face name is the callers' to set";
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

TEST(DecodeSchrift, APictureDecodesToNoFace)
{
    EntryDb db({{{"Schrift", "-"}}});
    // Old face and angle are set so that the empty face and the 0 can only come from the decode.
    strSchrift = QStringLiteral("Arial");
    nWinkel = 30;
    Decode_Schrift();
    EXPECT_EQ(strSchrift, QString());
    EXPECT_EQ(nWinkel, 0);
}

struct NullCase {
    int answer;
    const char* face;  // what strSchrift holds afterwards
};

class DecodeSchriftWithoutValue : public ::testing::TestWithParam<NullCase> {};

// A Null field raises error 94 when it is read as text. OK goes on with an empty text, which
// empties strSchrift; Cancel leaves before the face is set, so "Arial" stays.
TEST_P(DecodeSchriftWithoutValue, AsksAndOnOKDecodesAnEmptyText)
{
    EntryDb db({{{"Schrift", QVariant()}}});
    strSchrift = QStringLiteral("Arial");
    testenv::host().answerMessage(GetParam().answer);

    Decode_Schrift();

    EXPECT_EQ(strSchrift, QString::fromUtf8(GetParam().face));
    const auto* box = testenv::host().lastMessage();
    // Stops the test here, because the lines below read through the pointer.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, QStringLiteral("94, ") + vb::errorText(vb::err::InvalidUseOfNull));
    EXPECT_EQ(box->title, QStringLiteral("Fehler"));
    EXPECT_EQ(box->style, ui::vbOKCancel + ui::vbQuestion);
}

INSTANTIATE_TEST_SUITE_P(Answers, DecodeSchriftWithoutValue,
                         ::testing::Values(NullCase{ui::vbOK, ""}, NullCase{ui::vbCancel, "Arial"}));

// OK skips only the failed step: the angle stays 15, while the face and bold, which come after it,
// are still set. The message starts with 6, the number of the overflow error.
TEST(DecodeSchrift, AnAngleBeyondSixteenBitsKeepsTheOldAngleOnOK)
{
    EntryDb db({{{"Schrift", "Arial-B<99999"}}});
    FakeMapWindow map;
    nWinkel = 15;
    testenv::host().answerMessage(ui::vbOK);

    Decode_Schrift();

    EXPECT_EQ(nWinkel, 15);
    EXPECT_EQ(strSchrift, QStringLiteral("Arial"));
    EXPECT_TRUE(map.text2.bold());
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("6, ") + vb::errorText(vb::err::Overflow));
}

// The angle fails before the face and the styles are reached, so Cancel leaves "Arial" in place
// and the underline off.
TEST(DecodeSchrift, CancelLeavesWithWhatWasSetSoFar)
{
    EntryDb db({{{"Schrift", "Courier New-U<99999"}}});
    FakeMapWindow map;
    strSchrift = QStringLiteral("Arial");
    testenv::host().answerMessage(ui::vbCancel);

    Decode_Schrift();

    EXPECT_EQ(strSchrift, QStringLiteral("Arial"));
    EXPECT_FALSE(map.text2.underline());
}

struct SetCase {
    const char* face;
    const char* expectedFamily;
};

class SetSchrift : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetSchrift, AppliesTheChosenFont)
{
    FakeMapWindow map;
    // Differs from the faces asked for, so a family that was skipped can be told from one that was
    // applied.
    map.text2.setFamily(QStringLiteral("Courier New"));
    map.mapFont.setFamily(QStringLiteral("Courier New"));
    // The opposite of bSchriftUnterstr below; copying that global to the map window's font would
    // show.
    map.mapFont.setUnderline(true);
    strSchrift = QString::fromUtf8(GetParam().face);
    nSchriftGroesse = 14;
    bSchriftFett = true;
    bSchriftKursiv = true;
    bSchriftUnterstr = false;

    Set_Schrift();

    // The list copies both fonts, which works only because it is built after Set_Schrift has
    // changed them.
    for (const QFont& f : {map.text2, map.mapFont}) {
        EXPECT_EQ(f.family(), QString::fromUtf8(GetParam().expectedFamily));
        EXPECT_EQ(f.pointSize(), 14);
        EXPECT_TRUE(f.bold());
        EXPECT_TRUE(f.italic());
    }
    EXPECT_FALSE(map.text2.underline());
    EXPECT_TRUE(map.mapFont.underline()) << "the map window's underline does not change";
}

INSTANTIATE_TEST_SUITE_P(Faces, SetSchrift,
                         ::testing::Values(SetCase{"Arial", "Arial"},
                                           // The symbol font counts as installed through the drawing layer's table.
                                           SetCase{"Wingdings", "Wingdings"},
                                           // A face that is not installed is skipped; the rest applies.
                                           SetCase{"Keine Solche Schrift", "Courier New"}));

struct TagCase {
    bool shown;
    const char* tag;
    const char* expectedTag;
    double factor;
    double expectedFactor;
};

class SetSchriftEditWord : public ::testing::TestWithParam<TagCase> {};

// With the text box shown, "Old" becomes "Change" and other tags stay. In the first row the factor
// 0 becomes 1, while 2.5 is kept; with the box hidden both the tag and the 0 stay.
TEST_P(SetSchriftEditWord, TurnsOldIntoChangeWhileTheTextBoxIsShown)
{
    const TagCase& c = GetParam();
    FakeMapWindow map;
    map.text2Shown = c.shown;
    map.tag = QString::fromUtf8(c.tag);
    doc::dDruckfaktor = c.factor;
    strSchrift = QStringLiteral("Arial");
    nSchriftGroesse = 10;

    Set_Schrift();

    EXPECT_EQ(map.tag, QString::fromUtf8(c.expectedTag));
    // Exact comparison is fine here, since 0, 1 and 2.5 have exact binary forms.
    EXPECT_EQ(doc::dDruckfaktor, c.expectedFactor);
}

INSTANTIATE_TEST_SUITE_P(Words, SetSchriftEditWord,
                         ::testing::Values(TagCase{true, "Old", "Change", 0, 1}, TagCase{true, "Neu", "Neu", 2.5, 2.5},
                                           TagCase{true, "Text2", "Text2", 1, 1},
                                           TagCase{false, "Old", "Old", 0, 0}));

}  // namespace
