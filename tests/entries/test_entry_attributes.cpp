/*
 * Checks how the fields of the current row reach the shared drawing variables and the map window,
 * and how the whole row is read into a record. The functions under test take no arguments, so a
 * test first fills a database row, then calls and compares the shared state. On an empty field
 * Decode_RA fails to its caller, Get_Farben carries on with the old values, and Get_AktivEintrag
 * shows a message box and returns an empty record. The shared variables outlive a test, so one
 * that expects a value to stay must set it beforehand.
 */
#include "EntryDbFixture.h"
#include "FakeMapWindow.h"
#include "common/StandardColours.h"
#include "entries/EntryAttributes.h"
#include "entries/Palette.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/VbError.h"
#include "table/Tbl.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace entries;
using entrytest::EntryDb;

namespace {

using testenv::errorOf;

// One frame code with its expected results. The sign gives the flag and the decimal places give
// the rest: 10307 is 10000 + 3 hundreds + 07, hence mode 10, width 3 and colour 7.
struct DecodeCase {
    short ra;
    bool bRahmen;
    short nDrawModus;
    short rfIcpt;
    short drawBreite;
    short colour;
};

class DecodeRA : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeRA, SetsTheSharedAttributesAndTheMapWindow)
{
    const DecodeCase& c = GetParam();
    EntryDb db({{{"RA", c.ra}}});
    setStandardPalette();
    FakeMapWindow map;

    Decode_RA();

    EXPECT_EQ(bRahmen, c.bRahmen);
    EXPECT_EQ(nDrawModus, c.nDrawModus);
    EXPECT_EQ(map.rfIcpt, c.rfIcpt);
    EXPECT_EQ(map.drawBreite, c.drawBreite);
    EXPECT_EQ(map.drawWidth, c.drawBreite);
    EXPECT_EQ(nDrawBreite, c.drawBreite);
    EXPECT_EQ(nRA, c.colour) << "nRA holds the colour index, not the code";
    EXPECT_EQ(nFarbeRA, c.colour);
    EXPECT_EQ(nRgbRA, common::kStandardColours[static_cast<std::size_t>(c.colour)]);
}

// The rows also hold the limits. No hundreds still gives width 1, and 9 hundreds (999, 2916) gives
// 8. Last digits past the 16 colours give colour 0, as 16 in 2916 and 67 in 32767. The latter has
// 22 thousands left after the 10000, yet rfIcpt stays 2.
INSTANTIATE_TEST_SUITE_P(Rows, DecodeRA,
                         ::testing::Values(DecodeCase{0, true, 13, 1, 1, 0}, DecodeCase{-1, false, 13, 1, 1, 1},
                                           DecodeCase{1500, true, 13, 1, 5, 0}, DecodeCase{2500, true, 13, 2, 5, 0},
                                           DecodeCase{10307, true, 10, 1, 3, 7}, DecodeCase{999, true, 13, 1, 8, 0},
                                           DecodeCase{32767, true, 10, 2, 7, 0}, DecodeCase{-203, false, 13, 1, 2, 3},
                                           DecodeCase{10305, true, 10, 1, 3, 5}, DecodeCase{2916, true, 13, 2, 8, 0}));

TEST(DecodeRA, MinusMaxFailsToTheCallerAfterSettingTheFrameFlag)
{
    // The smallest 16-bit number has no positive counterpart, so taking off the sign overflows. By
    // then nRA already holds the raw code and the flag is cleared.
    EntryDb db({{{"RA", -32768}}});
    bRahmen = true;
    nDrawModus = 10;
    nRgbRA = 77;
    FakeMapWindow map;
    map.drawBreite = 6;

    EXPECT_EQ(errorOf([] { Decode_RA(); }), vb::err::Overflow);

    EXPECT_TRUE(testenv::host().shown().isEmpty()) << "no message box: the error goes to the caller";
    EXPECT_EQ(nRA, -32768);
    EXPECT_FALSE(bRahmen);
    EXPECT_EQ(nDrawModus, 10) << "later steps keep their old values";
    EXPECT_EQ(nRgbRA, 77);
    EXPECT_EQ(map.drawBreite, 6);
}

TEST(DecodeRA, EmptyRAFailsToTheCallerAndChangesNothing)
{
    // The null fails on being read, before anything is assigned, so even nRA keeps its old value
    // here.
    EntryDb db({{{"RA", QVariant()}}});
    nRA = 5;
    bRahmen = false;
    EXPECT_EQ(errorOf([] { Decode_RA(); }), vb::err::InvalidUseOfNull);
    EXPECT_TRUE(testenv::host().shown().isEmpty());
    EXPECT_EQ(nRA, 5);
    EXPECT_FALSE(bRahmen);
}

TEST(DecodeRA, WorksWithoutAMapWindow)
{
    EntryDb db({{{"RA", 1207}}});
    setStandardPalette();
    Decode_RA();
    EXPECT_EQ(nDrawBreite, 2);
    EXPECT_EQ(nRA, 7);
    EXPECT_EQ(nRgbRA, common::kStandardColours[7]);
}

TEST(DecodeRA, ThePaletteGivesTheFrameColour)
{
    EntryDb db({{{"RA", 1203}}});
    // 1203 ends in 03, so entry 3 is the one looked up; the changed value proves that the palette
    // is read at decoding time.
    arrPalette(3) = 0x123456;
    Decode_RA();
    EXPECT_EQ(nRgbRA, 0x123456);
}

TEST(GetFarben, CopiesTheColoursOfTheRow)
{
    // -1309 carries three results at once: the minus clears the flag, 3 hundreds give the width
    // and 09 the colour.
    EntryDb db({{{"VG", 4}, {"HG", 14}, {"RA", -1309}}});
    setStandardPalette();
    FakeMapWindow map;
    map.drawWidth = 1;

    Get_Farben();

    EXPECT_EQ(nVG, 4);
    EXPECT_EQ(nHG, 14);
    EXPECT_EQ(nFarbeVG, 4);
    EXPECT_EQ(nFarbeHG, 14);
    EXPECT_EQ(nFarbeRA, 9);
    EXPECT_FALSE(bRahmen);
    EXPECT_EQ(map.drawBreite, 3);
    EXPECT_EQ(map.drawWidth, 3);
}

TEST(GetFarben, SkipsFailingStepsSilently)
{
    // VG empty, RA empty: those steps are skipped, the rest runs.
    EntryDb db({{{"VG", QVariant()}, {"HG", 2}, {"RA", QVariant()}}});
    nVG = 11;
    // With RA empty nothing replaces this value, and Get_Farben still copies it to nFarbeRA.
    nRA = 6;
    FakeMapWindow map;
    map.drawBreite = 4;
    map.drawWidth = 1;

    Get_Farben();

    EXPECT_TRUE(testenv::host().shown().isEmpty());
    EXPECT_EQ(nVG, 11);
    EXPECT_EQ(nHG, 2);
    EXPECT_EQ(nFarbeVG, 11);
    EXPECT_EQ(nFarbeHG, 2);
    EXPECT_EQ(nFarbeRA, 6) << "the previous decode's colour";
    EXPECT_EQ(map.drawWidth, 4) << "the pen width still follows Map.DrawBreite";
}

TEST(GetAktivEintrag, ReturnsTheTwelveFields)
{
    EntryDb db({{{"ID", "Text7"},
                 {"Eintrag", "Eiche"},
                 {"Schrift", "Arial-B< 45"},
                 {"Größe", 12},
                 {"VG", 1},
                 {"HG", 15},
                 {"RA", -1207},
                 {"Xmap", 300},
                 {"Ymap", 400},
                 {"Xline", -5},
                 {"Yline", 32767},
                 {"Typ", 103}}});
    nVG = 9;

    const EntryRecord r = Get_AktivEintrag();

    // The record keeps RA as stored, sign and width included, whereas Decode_RA would leave 7 in
    // nRA.
    const EntryRecord expected{QStringLiteral("Text7"), QStringLiteral("Eiche"), QStringLiteral("Arial-B< 45"),
                               12, 1, 15, -1207, 300, 400, -5, 32767, 103};
    EXPECT_EQ(r, expected);
    EXPECT_EQ(nVG, 9) << "no shared variable changes";
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

// The user's answer to the error box comes back in Typ: 0 after OK, -1000 after Cancel. The row's
// own Typ of 3 must not show through.
struct EmptySizeCase {
    int answer;
    short typ;
};

class GetAktivEintragEmptySize : public ::testing::TestWithParam<EmptySizeCase> {};

TEST_P(GetAktivEintragEmptySize, ShowsTheErrorAndReturnsAnEmptyRecord)
{
    EntryDb db({{{"ID", "Text1"}, {"Eintrag", "Buche"}, {"Größe", QVariant()}, {"Typ", 3}}});
    // The answer has to be waiting before the call, since the box opens inside it.
    testenv::host().answerMessage(GetParam().answer);

    const EntryRecord r = Get_AktivEintrag();

    EntryRecord expected;
    expected.Typ = GetParam().typ;
    EXPECT_EQ(r, expected);
    // The box names the entry by its text, although the returned record drops it.
    const QString text = QStringLiteral("Fehler:  94\n") + vb::errorText(vb::err::InvalidUseOfNull) +
                         QStringLiteral("\nBuche");
    EXPECT_EQ(vb::nMsgAnswer, GetParam().answer);
    const auto* box = testenv::host().lastMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, text);
    EXPECT_EQ(box->title, QStringLiteral("Fehler"));
    EXPECT_EQ(box->style, ui::vbOKCancel);
}

INSTANTIATE_TEST_SUITE_P(Answers, GetAktivEintragEmptySize,
                         ::testing::Values(EmptySizeCase{ui::vbOK, 0}, EmptySizeCase{ui::vbCancel, -1000}));

TEST(GetAktivEintrag, NoCurrentRowShowsTheErrorWithAnEmptyText)
{
    EntryDb db({});  // no rows: no current row
    testenv::host().answerMessage(ui::vbOK);
    const EntryRecord r = Get_AktivEintrag();
    EXPECT_EQ(r, EntryRecord{});
    const auto* box = testenv::host().lastMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text.startsWith(QStringLiteral("Fehler:  3021\n")));
    // Without a row there is no entry text to append, so the message stops at its last line break.
    EXPECT_TRUE(box->text.endsWith(QLatin1Char('\n')));
}

}  // namespace

namespace {

TEST(GetFarben, TakesTheRecordsetOfTheTableWindow)
{
    EntryDb db({{{"VG", 5}, {"HG", 6}, {"RA", 8}}});
    // The table window must take the recordset before the shared variable is cleared, as
    // Get_Farben fetches it back from there.
    Tbl->Data1->setRecordset(doc::rsMapData);
    doc::rsMapData = dao::Recordset();  // pointing nowhere

    Get_Farben();

    EXPECT_TRUE(doc::rsMapData == Tbl->Data1->recordset());
    EXPECT_EQ(nFarbeVG, 5);
    EXPECT_EQ(nFarbeHG, 6);
    EXPECT_EQ(nFarbeRA, 8);
}

}  // namespace
