/*
 * Checks how the 16 map colours are read from and written to the text file MAP-Farb in the program
 * folder. A table of file contents goes through one parameterized test: each is written, read with
 * Read_MapFarb, and compared with the expected colours or, if the file cannot be used, with the
 * standard ones and a message. The other tests save with Save_MapFarb and look at the bytes, or
 * make the save fail and check that the old file and the colours in memory survive. The palette
 * and its "edited" flag are global state, so the tests set both before the call they examine.
 */
#include "common/StandardColours.h"
#include "entries/Palette.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/VbError.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>

using entries::arrPalette;

namespace {

// One place for the name, used for preparing the file, for checking it and for the path expected
// in the messages.
QString paletteFile()
{
    return testenv::programFolder() + QStringLiteral("/MAP-Farb");
}

// A failed ASSERT leaves only this helper, not the test that called it. The file is closed on
// return, so the code under test finds all the bytes.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Opened without text mode, so the "\r\n" line ends reach the comparison unchanged. EXPECT is used
// because ASSERT cannot leave a function that returns a value.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Covers the slots 0 to 15, the ones kept in the file. Slot 16 also exists and is checked apart
// from them.
std::array<std::int32_t, 16> currentPalette()
{
    std::array<std::int32_t, 16> values{};
    for (int i = 0; i < 16; ++i)
        values[static_cast<std::size_t>(i)] = arrPalette(i);
    return values;
}

// 16 distinct non-standard values, one per line as the program writes them.
QByteArray sixteenLines(int count, std::int32_t base = 1000)
{
    // count makes files that are too short or too long as well. With base 1001 and 15 lines there
    // is room for one tested value in front, and the file still holds 16 numbers.
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += " " + QByteArray::number(base + i) + " \r\n";
    return bytes;
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
struct FileCase {
    const char* name;
    std::optional<QByteArray> content;  // nothing: no file
    std::optional<std::array<std::int32_t, 16>> expected;  // nothing: the standard colours
};

// A file that is there but not used is named; a missing one is the first start.
bool named(const FileCase& c)
{
    // An empty file has content, namely no bytes, and so it is named; only a missing optional
    // stands for a missing file.
    return c.content && !c.expected;
}

// The colours that sixteenLines writes for the same base: slot i holds base + i.
std::array<std::int32_t, 16> range(std::int32_t base)
{
    std::array<std::int32_t, 16> v{};
    for (int i = 0; i < 16; ++i)
        v[static_cast<std::size_t>(i)] = base + i;
    return v;
}

// What commaFile must give: 255 and 128 from the shared first line, then 2002 to 2015. Had the
// comma not divided the first line, the later values would sit in the wrong slots.
std::array<std::int32_t, 16> commaCase()
{
    std::array<std::int32_t, 16> v = range(1000);
    v[0] = 255;
    v[1] = 128;
    for (int i = 2; i < 16; ++i)
        v[static_cast<std::size_t>(i)] = 2000 + i;
    return v;
}

QByteArray commaFile()
{
    QByteArray bytes = "255,128\r\n";
    for (int i = 2; i < 16; ++i)
        bytes += " " + QByteArray::number(2000 + i) + " \r\n";
    return bytes;
}

class PaletteRead : public ::testing::TestWithParam<FileCase> {};

// Starts from a palette full of 7 with the flag set, so colours left over from another map or a
// flag not cleared would show.
TEST_P(PaletteRead, FillsThePalette)
{
    const FileCase& c = GetParam();
    if (c.content)
        writeFile(paletteFile(), *c.content);
    entries::bPaletteEdit = true;
    for (int i = 0; i < 16; ++i)
        arrPalette(i) = 7;  // what a previous map left
    // An answer is queued only where a message is due, so the other cases can insist that none was
    // shown.
    if (named(c))
        testenv::host().answerMessage(ui::vbOK);

    entries::Read_MapFarb();

    EXPECT_FALSE(entries::bPaletteEdit);
    // The whole palette is compared, which rules out a mixture: after a broken file none of the
    // numbers read before the fault may remain.
    EXPECT_EQ(currentPalette(), c.expected.value_or(common::kStandardColours));
    EXPECT_EQ(arrPalette(16), 0);
    if (!named(c)) {
        EXPECT_TRUE(testenv::host().shown().isEmpty()) << "reading a usable palette is silent";
        return;
    }
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().messages().first(),
              QStringLiteral("Die Farbpalette kann nicht gelesen werden:\n") + paletteFile()
                  + QStringLiteral("\nDie Datei muss 16 ganze Zahlen von 0 bis 16777215 enthalten.\n\nEs gelten die "
                                   "Standardfarben."));
    // Every opening reads the file: the same file is named once.
    entries::Read_MapFarb();
    EXPECT_EQ(testenv::host().messages().size(), 1);
}

// Each rejected value stands in front of 15 good ones, so the count is right and only the value
// can be the reason. 4294967296 is 2 to the power of 32: cut down to 32 bits it would be 0 and
// pass as black. With seventeen numbers the first 16 are used and the last is ignored.
INSTANTIATE_TEST_SUITE_P(
    Files, PaletteRead,
    ::testing::Values(FileCase{"Missing", std::nullopt, std::nullopt},
                      FileCase{"Sixteen", sixteenLines(16), range(1000)},
                      // Fifteen numbers: the fifteen read are replaced as well.
                      FileCase{"Fifteen", sixteenLines(15), std::nullopt},
                      FileCase{"Seventeen", sixteenLines(17), range(1000)},
                      FileCase{"CommaOnOneLine", commaFile(), commaCase()},
                      // No colour: entries drawn in it would fail as if their rows were damaged.
                      FileCase{"NegativeRejected", QByteArray("-5\n") + sixteenLines(15, 1001), std::nullopt},
                      FileCase{"LargestIntRejected", QByteArray(" 2147483647 \r\n") + sixteenLines(15, 1001),
                               std::nullopt},
                      FileCase{"AboveWhiteRejected", QByteArray(" 16777216 \r\n") + sixteenLines(15, 1001),
                               std::nullopt},
                      FileCase{"BlackAndWhiteKept", QByteArray(" 0 \r\n 16777215 \r\n") + sixteenLines(14, 1002),
                               [] {
                                   // 0 and 16777215 are the ends of the permitted range and are
                                   // valid themselves. The remaining 14 lines start at 1002, which
                                   // is what range(1000) has from slot 2 on.
                                   auto v = range(1000);
                                   v[0] = 0;
                                   v[1] = 0xFFFFFF;
                                   return v;
                               }()},
                      FileCase{"LfOnlyNoFinalEnd", sixteenLines(16).replace("\r\n", "\n").chopped(1), range(1000)},
                      FileCase{"NotANumber", QByteArray("abc\r\n") + sixteenLines(15, 1001), std::nullopt},
                      FileCase{"DecimalNumber", QByteArray("1.5\r\n") + sixteenLines(15, 1001), std::nullopt},
                      FileCase{"Beyond32Bits", QByteArray(" 4294967296 \r\n") + sixteenLines(15, 1001),
                               std::nullopt},
                      FileCase{"Empty", QByteArray(), std::nullopt}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// The name exists but cannot be opened as a file. That is not the silent first start: the standard
// colours come with a message that names the path.
TEST(Palette, FolderInsteadOfFileGivesStandardColours)
{
    ASSERT_TRUE(QDir(testenv::programFolder()).mkdir(QStringLiteral("MAP-Farb")));
    testenv::host().answerMessage(ui::vbOK);
    entries::Read_MapFarb();
    EXPECT_EQ(currentPalette(), common::kStandardColours);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages().first().startsWith(QStringLiteral("Die Farbpalette kann nicht gelesen "
                                                                             "werden:\n")
                                                              + paletteFile() + QStringLiteral("\n")));
}

// The valid indexes are 0 to 16, one more than the file stores. The bad ones lie just below, just
// above and far outside, and each must raise the error instead of reaching other memory.
TEST(Palette, StartsBlackAndIndexesOutsideAreError9)
{
    for (int i = 0; i <= 16; ++i)
        EXPECT_EQ(arrPalette(i), 0);
    for (int bad : {-1, 17, 255}) {
        try {
            (void)arrPalette(bad);
            FAIL() << "index " << bad;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), vb::err::SubscriptOutOfRange);
        }
    }
}

// The file format is one number per line with a space before and after it, ended by "\r\n", the
// last line included. A successful save also clears the flag.
TEST(Palette, SavesTheStandardPaletteByteForByte)
{
    entries::setStandardPalette();
    entries::bPaletteEdit = true;
    ASSERT_TRUE(entries::Save_MapFarb());
    EXPECT_FALSE(entries::bPaletteEdit);
    const QByteArray expected =
        " 0 \r\n 8388608 \r\n 32768 \r\n 8421376 \r\n 128 \r\n 8388736 \r\n 32896 \r\n 12632256 \r\n"
        " 8421504 \r\n 16711680 \r\n 65280 \r\n 16776960 \r\n 255 \r\n 16711935 \r\n 65535 \r\n 16777215 \r\n";
    EXPECT_EQ(readFile(paletteFile()), expected);
}

TEST(Palette, SavedColoursComeBackAtTheNextOpening)
{
    entries::setStandardPalette();
    arrPalette(3) = 0x123456;
    arrPalette(15) = 0xABCDEF;  // any colour up to white; no negative value is a colour
    ASSERT_TRUE(entries::Save_MapFarb());
    // 0xABCDEF is 11259375 in decimal, and slot 15 is the last line of the file.
    EXPECT_TRUE(readFile(paletteFile()).endsWith(" 11259375 \r\n"));

    // Changed but not saved: lost at the next opening.
    arrPalette(3) = 1;
    entries::bPaletteEdit = true;
    entries::Read_MapFarb();
    EXPECT_EQ(arrPalette(3), 0x123456);
    EXPECT_EQ(arrPalette(15), 0xABCDEF);
    EXPECT_EQ(arrPalette(0), 0);
    EXPECT_FALSE(entries::bPaletteEdit);
}

// The old file is written first and then made read-only, so the save meets an existing file it may
// not change.
TEST(Palette, AFailedSaveIsShownAndKeepsTheOldFile)
{
    const QByteArray old = sixteenLines(16);
    writeFile(paletteFile(), old);
    QFile::setPermissions(paletteFile(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    entries::setStandardPalette();
    entries::bPaletteEdit = true;

    testenv::host().answerMessage(ui::vbOK);
    EXPECT_FALSE(entries::Save_MapFarb());

    // The flag may be cleared only once the colours are in the file; otherwise the change would
    // count as saved and be lost.
    EXPECT_TRUE(entries::bPaletteEdit) << "the change is still unsaved";
    EXPECT_EQ(readFile(paletteFile()), old);
    EXPECT_EQ(currentPalette(), common::kStandardColours) << "the palette in memory stays";
    const auto* box = testenv::host().lastMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, QStringLiteral("Farbpalette"));
    EXPECT_EQ(box->style, ui::vbExclamation);
    EXPECT_EQ(box->text, QStringLiteral("Die Farbpalette konnte nicht gespeichert werden.\n\n")
                             + vb::errorText(vb::err::PathFileAccess)
                             + QStringLiteral("\nDie Datei konnte nicht geschrieben werden: ") + paletteFile()
                             + QStringLiteral("\nDie Datei ist schreibgeschützt."));
    // Gives back the right to write, so the file does not stand in the way of what comes after
    // this test.
    QFile::setPermissions(paletteFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(Palette, AFullDiskOnTakingTheColoursKeepsTheOldFileAndSaysSo)
{
    const QByteArray old = sixteenLines(16);
    writeFile(paletteFile(), old);
    entries::setStandardPalette();
    entries::bPaletteEdit = true;
    // The disk refuses the bytes only when they are forced onto it.
    vb::failNextWrites(vb::WriteStep::Sync, ENOSPC);
    // Opening and writing succeed here and the failure comes late. The old content must still be
    // there at that point, so the new bytes cannot have gone over it.
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_FALSE(entries::Save_MapFarb());
    // Switches the simulated failure off again, so it cannot reach a later save.
    vb::failNextWrites(vb::WriteStep::Sync, 0, 0);
    EXPECT_EQ(readFile(paletteFile()), old);
    EXPECT_TRUE(entries::bPaletteEdit);
    const auto* box = testenv::host().lastMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text.contains(paletteFile()));
    EXPECT_TRUE(box->text.contains(QStringLiteral("Datenträger voll")));
}

// The folder is only named, never created. The save must report the failure and must not create
// the missing folder on its own.
TEST(Palette, AFailedSaveIntoAMissingFolderIsShown)
{
    const QString gone = testenv::tempDir() + QStringLiteral("/gone");
    vb::setProgramFolder(gone);
    entries::setStandardPalette();
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_FALSE(entries::Save_MapFarb());
    EXPECT_FALSE(QFile::exists(gone + QStringLiteral("/MAP-Farb")));
    EXPECT_EQ(testenv::host().messages().size(), 1);
}

}  // namespace
