// The settings file: the start-up read and Set_Ini's rewrite.
#include "mainwindow/Settings.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/VbError.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// An unreadable or missing file gives the same empty result as an empty one, so a test that must
// tell them apart has to check for existence itself.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// An ASSERT leaves only the function it stands in, so after a failure here the calling test goes
// on. The file is flushed and closed when f goes out of scope, before the caller reads it.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The folder is a macro that expands to a string literal and is joined with the rest at compile
// time. If the file is missing, the result is empty.
QByteArray fixture()
{
    return readBytes(QStringLiteral(VK_FIXTURES_DIR "/settings/Velkor.ini"));
}

QString ini()
{
    return testenv::programFolder() + QStringLiteral("/Velkor.ini");
}

// --- reading ---

TEST(SettingsRead, PathsLieInTheProgramFolder)
{
    EXPECT_EQ(mainwindow::iniPath(), testenv::programFolder() + QStringLiteral("/Velkor.ini"));
    EXPECT_EQ(mainwindow::iniTempPath(), testenv::programFolder() + QStringLiteral("/Velkor.temp"));
}

struct ParseCase {
    // An empty optional means that no line set the value, which is different from a line that set
    // it to 0 or false.
    std::vector<const char*> lines;
    std::optional<int> toolbarAlign;
    std::optional<bool> showTipps;
    std::optional<qint16> digiSlider;
    bool hasFlTemplate;
};

class ParseIniTest : public ::testing::TestWithParam<ParseCase> {};

// The optionals are compared whole, so a setting that should stay unset fails when it gets any
// value. The joined lines in the message identify the case.
TEST_P(ParseIniTest, ReadsEachSettingByItsKey)
{
    const ParseCase& c = GetParam();
    QStringList lines;
    for (const char* l : c.lines)
        lines << QString::fromUtf8(l);
    const mainwindow::IniSettings s = mainwindow::parseIni(lines);
    EXPECT_EQ(s.toolbarAlign, c.toolbarAlign) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(s.showTipps, c.showTipps) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(s.digiSlider, c.digiSlider) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(s.hasFlTemplate, c.hasFlTemplate) << lines.join(QLatin1Char('|')).toStdString();
}

// A number that cannot be read gives 0, but one that does not fit 16 bits, such as 99999, leaves
// the earlier 25. In "x DGS: 25" the key is found, yet the text from the fifth character on is "S:
// 25", which is no number and therefore 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseIniTest,
    ::testing::Values(
        ParseCase{{}, {}, {}, {}, false},
        ParseCase{{"TLB: vbAlignTop"}, 1, {}, {}, false},
        ParseCase{{"TLB: vbAlignBottom"}, 2, {}, {}, false},
        ParseCase{{"TLB: vbAlignLeft"}, 3, {}, {}, false},
        ParseCase{{"TLB:    vbAlignRight   "}, 4, {}, {}, false},  // blanks around the word
        ParseCase{{"TLB: vbalignright"}, {}, {}, {}, false},  // exact letter case
        ParseCase{{"TLB: vbAlignLeft", "TLB: Mitte"}, 3, {}, {}, false},  // another word changes nothing
        ParseCase{{"Tipps: TippsNo"}, {}, false, {}, false},
        ParseCase{{"Tipps: TippsYes"}, {}, true, {}, false},
        ParseCase{{"Tipps: TippsNo", "Tipps: TippsYes"}, {}, true, {}, false},  // the later line wins
        ParseCase{{"Tipps: vielleicht"}, {}, {}, {}, false},
        ParseCase{{"DGS:  25"}, {}, {}, 25, false},
        ParseCase{{"DGS: 2 5"}, {}, {}, 25, false},  // blanks are skipped
        ParseCase{{"DGS:\t12.5"}, {}, {}, 12, false},  // halves to the even number
        ParseCase{{"DGS: 13.5"}, {}, {}, 14, false},
        ParseCase{{"x DGS: 25"}, {}, {}, 0, false},  // the value is read from the fifth character on
        ParseCase{{"DGS: viel"}, {}, {}, 0, false},
        ParseCase{{"DGS:  25", "DGS: 99999"}, {}, {}, 25, false},  // out of range: ignored
        ParseCase{{"Templates:", "FL: VG=1 HG=2", "MPG: /usr/bin/gimp|GIMP"}, {}, {}, {}, true},
        ParseCase{{"TLB: vbAlignRight", "Tipps: TippsNo", "DGS:  40", "FL: x"}, 4, false, 40, true}));

TEST(SettingsRead, AppliesTheFixtureToTheMainWindow)
{
    writeBytes(ini(), fixture());
    // Enabled beforehand, so the final check shows that Read_Ini disables it when the file holds
    // no template line.
    frmMDI->mnuFlTemplateGet->setEnabled(true);
    mainwindow::Read_Ini();
    // The value 3 belongs to vbAlignLeft, and the next check confirms that the toolbar has really
    // moved there and not only the number changed.
    EXPECT_EQ(frmMDI->toolbarAlign(), 3);
    EXPECT_EQ(frmMDI->toolBarArea(frmMDI->Toolbar1), Qt::LeftToolBarArea);
    EXPECT_FALSE(frmMDI->ShowTipps);
    EXPECT_EQ(frmMDI->DigiSlider, 25);
    EXPECT_FALSE(frmMDI->mnuFlTemplateGet->Enabled());
}

TEST(SettingsRead, AcceptsLinesEndedByLineFeedsAlone)
{
    // The last line has no line end at all and still has to be read, as the slider value of 7
    // shows.
    writeBytes(ini(), "Tipps: TippsNo\nTLB: vbAlignBottom\nFL: VG=1\nDGS:  7");
    mainwindow::Read_Ini();
    EXPECT_FALSE(frmMDI->ShowTipps);
    EXPECT_EQ(frmMDI->toolbarAlign(), 2);
    EXPECT_EQ(frmMDI->DigiSlider, 7);
    EXPECT_TRUE(frmMDI->mnuFlTemplateGet->Enabled());
}

TEST(SettingsRead, WithoutTipsLineTheTipsAreOn)
{
    writeBytes(ini(), "DGS:  7\r\n");
    // Set against the default, so the true below can only come from Read_Ini.
    frmMDI->ShowTipps = false;
    mainwindow::Read_Ini();
    EXPECT_TRUE(frmMDI->ShowTipps);
    EXPECT_EQ(frmMDI->toolbarAlign(), 1);
}

TEST(SettingsRead, AMissingFileRaises53AndLeavesTheDefaults)
{
    frmMDI->ShowTipps = false;
    try {
        mainwindow::Read_Ini();
        // Reached only when nothing was thrown. It leaves the test, so the defaults are not
        // checked in that case.
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 53);
    }
    // It was false before the call, so the defaults are already set by the time the error leaves
    // Read_Ini. A caller that catches the error can go on with them.
    EXPECT_TRUE(frmMDI->ShowTipps);
    EXPECT_EQ(frmMDI->DigiSlider, 0);
    EXPECT_EQ(frmMDI->toolbarAlign(), 1);
    EXPECT_FALSE(frmMDI->mnuFlTemplateGet->Enabled());
}

// --- writing ---

// The fixture's lines, with the given ones replaced (1-based) and others appended.
QByteArray fixtureWith(const std::map<int, QByteArray>& replaced, const QByteArray& appended = {})
{
    // Splitting at the line feed leaves the carriage return on each piece, and the final line end
    // produces one empty piece, which is removed.
    QList<QByteArray> lines = fixture().split('\n');
    lines.removeLast();  // after the final line end
    // The key counts from 1 and the list from 0: {4, "DGS:  30"} replaces lines[3]. The carriage
    // return is added because the split left one on every other line.
    for (auto& [n, text] : replaced)
        lines[n - 1] = text + '\r';
    QByteArray out = lines.join('\n') + '\n';
    return out + appended;
}

struct WriteCase {
    // The argument goes to Set_Ini; the other two fields describe how the fixture's bytes are
    // expected to differ afterwards.
    const char* argument;
    std::map<int, QByteArray> replaced;
    QByteArray appended;
};

class SetIniTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SetIniTest, ReplacesEveryLineOfTheKeyAndKeepsTheOthersBytes)
{
    const WriteCase& c = GetParam();
    writeBytes(ini(), fixture());
    EXPECT_TRUE(mainwindow::Set_Ini(QString::fromUtf8(c.argument)));
    // Compares the complete file, so lines with other keys must keep their bytes, line ends and
    // order.
    EXPECT_EQ(readBytes(ini()), fixtureWith(c.replaced, c.appended));
    // The new content goes through a temporary copy, which must not remain after a successful
    // write.
    EXPECT_FALSE(QFileInfo::exists(mainwindow::iniTempPath()));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// "TippsYes" comes without its key, is written as "Tipps: TippsYes" and replaces both lines that
// carry the key. The fixture has no template line, so "FL:" is appended under a new heading, with
// "ü" stored as the single byte fc.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetIniTest,
    ::testing::Values(WriteCase{"TippsYes", {{2, "Tipps: TippsYes"}, {6, "Tipps: TippsYes"}}, {}},
                      WriteCase{"TLB: vbAlignRight", {{1, "TLB: vbAlignRight"}}, {}},
                      WriteCase{"DGS:  30", {{4, "DGS:  30"}}, {}},
                      WriteCase{"FL: VG=1 HG=2 Grün", {}, "Templates:\r\nFL: VG=1 HG=2 Gr\xfcn\r\n"}));

TEST(SetIni, SavingTheTemplateAgainReplacesOnlyItsLine)
{
    writeBytes(ini(), "TLB: vbAlignTop\r\n");
    ASSERT_TRUE(mainwindow::Set_Ini(QStringLiteral("FL: 1")));
    // The second call finds the line of the first and replaces it. The heading must not be added a
    // second time.
    ASSERT_TRUE(mainwindow::Set_Ini(QStringLiteral("FL: 2")));
    EXPECT_EQ(readBytes(ini()), QByteArray("TLB: vbAlignTop\r\nTemplates:\r\nFL: 2\r\n"));
}

TEST(SetIni, AMissingFileIsCreatedWithTheOneLine)
{
    struct Case {
        const char* argument;
        QByteArray bytes;
    };
    const Case cases[] = {{"TippsNo", "Tipps: TippsNo\r\n"},
                          {"DGS:  25", "DGS:  25\r\n"},
                          {"FL: VG=3", "Templates:\r\nFL: VG=3\r\n"}};
    for (const Case& c : cases) {
        // Each case has to start without the file, as the one before has just created it.
        QFile::remove(ini());
        ASSERT_TRUE(mainwindow::Set_Ini(QString::fromUtf8(c.argument)));
        EXPECT_EQ(readBytes(ini()), c.bytes) << c.argument;
    }
}

TEST(SetIni, LineFeedLinesAndALastLineWithoutEndAreKept)
{
    writeBytes(ini(), "Tipps: TippsNo\nMPG: a\n\nMPG: b");
    ASSERT_TRUE(mainwindow::Set_Ini(QStringLiteral("TLB: vbAlignLeft")));
    // Every line is written back with a carriage return and line feed, including the empty one and
    // the last, which had no end. Without that end the new line would run on from "MPG: b".
    EXPECT_EQ(readBytes(ini()), QByteArray("Tipps: TippsNo\r\nMPG: a\r\n\r\nMPG: b\r\nTLB: vbAlignLeft\r\n"));
}

TEST(SetIni, ALeftOverCopyIsReplaced)
{
    writeBytes(ini(), "DGS:  5\r\n");
    // Stands for the remains of an interrupted write. Its content must neither block the new write
    // nor end up in the settings.
    writeBytes(mainwindow::iniTempPath(), "alt");
    ASSERT_TRUE(mainwindow::Set_Ini(QStringLiteral("DGS:  6")));
    EXPECT_EQ(readBytes(ini()), QByteArray("DGS:  6\r\n"));
    EXPECT_FALSE(QFileInfo::exists(mainwindow::iniTempPath()));
}

TEST(SetIni, ACharacterOutsideTheCodePageLeavesTheFileAsItWas)
{
    writeBytes(ini(), fixture());
    // The answer has to be scripted first, because the message box opens while Set_Ini is still
    // running.
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_FALSE(mainwindow::Set_Ini(QStringLiteral("FL: Łódź")));
    // The text cannot be encoded, so the write is given up as a whole and no substitute character
    // is stored.
    EXPECT_EQ(readBytes(ini()), fixture());
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages().first().contains(QStringLiteral("FL: Łódź")));
}

TEST(SetIni, AReadOnlyFolderShowsTheMessageAndKeepsTheOldFile)
{
    writeBytes(ini(), fixture());
    const QByteArray folder = QFile::encodeName(testenv::programFolder());
    // Without write permission on the folder no file can be created or renamed in it, although the
    // settings file itself is still writable. The system does not apply this to root, so the test
    // needs an ordinary user.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    testenv::host().answerMessage(ui::vbOK);
    // Kept in a variable so that the permissions are restored before any check can leave the test;
    // otherwise the folder would stay locked.
    const bool written = mainwindow::Set_Ini(QStringLiteral("TippsYes"));
    ::chmod(folder.constData(), 0755);

    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(ini()), fixture());
    EXPECT_FALSE(QFileInfo::exists(mainwindow::iniTempPath()));
    const auto* box = testenv::host().lastMessage();
    // The pointer is null when no box was shown, so the test must stop before reading its fields.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, QStringLiteral("Set_Ini_Err"));
    EXPECT_EQ(box->style, ui::vbOKOnly + ui::vbExclamation);
    // The runtime's words, the path and the system's reason, then what was not kept.
    EXPECT_TRUE(box->text.startsWith(QStringLiteral("Fehler:     75\rFehler beim Zugriff auf Pfad/Datei")))
        << box->text.toStdString();
    EXPECT_TRUE(box->text.contains(ini())) << box->text.toStdString();
    // The message closes with the complete line, key included, although the argument was only
    // "TippsYes".
    EXPECT_TRUE(box->text.endsWith(QStringLiteral("\r\rDie Einstellung wurde nicht gespeichert:\rTipps: TippsYes")))
        << box->text.toStdString();
}

// A left-over Velkor.temp that cannot be removed (a folder here) blocks the
// write: the message names that file, not only the settings file.
TEST(SetIni, ABlockedTemporaryFileIsNamed)
{
    writeBytes(ini(), fixture());
    // A folder in place of the file cannot be removed as a file, which blocks the temporary copy
    // while the settings file stays accessible.
    ASSERT_TRUE(QDir().mkdir(mainwindow::iniTempPath()));
    testenv::host().answerMessage(ui::vbOK);

    EXPECT_FALSE(mainwindow::Set_Ini(QStringLiteral("TippsYes")));

    EXPECT_EQ(readBytes(ini()), fixture());
    const auto* box = testenv::host().lastMessage();
    ASSERT_NE(box, nullptr);
    // The temporary path comes first as the cause and the settings file second, so the user can
    // see which of the two is in the way.
    EXPECT_EQ(box->text, QStringLiteral("Fehler:     75\rFehler beim Zugriff auf Pfad/Datei: ")
                             + mainwindow::iniTempPath() + QStringLiteral("\r") + ini()
                             + QStringLiteral("\r\rDie Einstellung wurde nicht gespeichert:\rTipps: TippsYes"));
}

TEST(SetIni, AnUnreadableFileIsNotReplacedByTheOneLine)
{
    writeBytes(ini(), fixture());
    const QByteArray file = QFile::encodeName(ini());
    // The file can be written but not read. Treated as missing, it would be replaced by the single
    // new line and the other settings would be lost. As with the folder, this has no effect for
    // root.
    ASSERT_EQ(::chmod(file.constData(), 0200), 0);
    testenv::host().answerMessage(ui::vbOK);
    const bool written = mainwindow::Set_Ini(QStringLiteral("DGS:  30"));
    ::chmod(file.constData(), 0644);

    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(ini()), fixture());
    ASSERT_EQ(testenv::host().messages().size(), 1);
    // Refused reading gives number 70, while the blocked folder and temporary file give 75.
    EXPECT_TRUE(testenv::host().messages().first().startsWith(QStringLiteral("Fehler:     70\r")));
}

}  // namespace
