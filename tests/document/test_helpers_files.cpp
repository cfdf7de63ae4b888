// File and path utilities: existence, splitting, file-name checks.
#include "document/FileUtils.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/ProgramFolder.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Checks the file helpers in two ways. File_Exists runs against real files and folders made in a
// temporary folder, while the path and name helpers work on plain strings whose files need not
// exist. For helpers that show a message box, the test first queues an answer at testenv::host(),
// then calls the helper, then reads the recorded box back. Expected warnings are compared either
// whole or reduced to their findings by findingsOf().
void touch(const QString& path)
{
    // Opening for writing creates the file empty, and the local QFile closes it on return, so the
    // test finds it on disk.
    QFile f(path);
    // ASSERT_TRUE leaves only this function, which must return void for it; the calling test runs
    // on with the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// --- File_Exists ---

TEST(FileExists, FindsFilesButNotFoldersOrMissingPaths)
{
    const QString dir = testenv::tempDir();
    touch(dir + QStringLiteral("/Wald.bmp"));
    touch(dir + QStringLiteral("/.versteckt.cal"));
    QDir(dir).mkdir(QStringLiteral("Karten"));
    // The folder is named like a database file, so a check that went by the extension alone would
    // be caught.
    QDir(dir).mkdir(QStringLiteral("Ordner.MDB"));

    EXPECT_TRUE(doc::File_Exists(dir + QStringLiteral("/Wald.bmp")));
    EXPECT_TRUE(doc::File_Exists(dir + QStringLiteral("/.versteckt.cal")));
    // A plain name is matched with its exact case, whereas a name with wildcards ignores case, as
    // the next test shows.
    EXPECT_FALSE(doc::File_Exists(dir + QStringLiteral("/wald.bmp")));  // another file on Linux
    EXPECT_FALSE(doc::File_Exists(dir + QStringLiteral("/Berg.bmp")));
    EXPECT_FALSE(doc::File_Exists(dir + QStringLiteral("/Karten")));
    EXPECT_FALSE(doc::File_Exists(dir + QStringLiteral("/Ordner.MDB")));
    EXPECT_FALSE(doc::File_Exists(dir + QStringLiteral("/")));
    EXPECT_FALSE(doc::File_Exists(dir + QStringLiteral("/fehlt/Wald.bmp")));
    EXPECT_FALSE(doc::File_Exists(QString()));
    EXPECT_FALSE(doc::File_Exists(QStringLiteral("/dev/null")));  // not a regular file
}

TEST(FileExists, MatchesWildcardsWithoutRegardToCase)
{
    const QString dir = testenv::tempDir();
    touch(dir + QStringLiteral("/Wald.LDB"));
    QDir(dir).mkdir(QStringLiteral("Ordner.mdb"));

    EXPECT_TRUE(doc::File_Exists(dir + QStringLiteral("/*.ldb")));
    // The question mark stands for the "a" and the star for "LDB".
    EXPECT_TRUE(doc::File_Exists(dir + QStringLiteral("/W?ld.*")));
    EXPECT_FALSE(doc::File_Exists(dir + QStringLiteral("/*.mdb")));  // only a folder matches
    EXPECT_FALSE(doc::File_Exists(dir + QStringLiteral("/*.bmp")));
    EXPECT_FALSE(doc::File_Exists(dir + QStringLiteral("/fehlt/*.ldb")));
}

TEST(GetShortName, ReturnsThePathUnchanged)
{
    // None of these paths has to exist, and an empty name is accepted too.
    for (const QString& path : {QStringLiteral("Kartenname_lang.bmp"), QStringLiteral("/home/anna/Karten/Wald.MDB"),
                                QStringLiteral("/gibt/es/nicht/Wald.MDB"), QString()})
        EXPECT_EQ(doc::GetShortNameFromLongName(path), path);
}

// --- Split_Path ---

struct SplitCase {
    const char* path;
    // Both arguments are input and output. A slash in the path replaces whatever the folder held,
    // such as "alt"; without a slash a given folder stays, and only an empty one is filled in.
    const char* folder;
    const char* pathAfter;
    const char* folderAfter;  // nullptr: the program folder
};

class SplitPathTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathTest, SplitsAtTheLastSlash)
{
    const SplitCase& c = GetParam();
    QString path = QString::fromUtf8(c.path);
    QString folder = QString::fromUtf8(c.folder);
    doc::Split_Path(path, folder);
    EXPECT_EQ(path, QString::fromUtf8(c.pathAfter));
    // The program folder is looked up while the test runs, since the table can hold only literals.
    EXPECT_EQ(folder, c.folderAfter ? QString::fromUtf8(c.folderAfter) : vb::ProgramFolder());
}

// The folder part keeps its closing slash, so "/home/anna/" splits into an empty name and the
// whole path. Further dots in the name play no part.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitPathTest,
    ::testing::Values(SplitCase{"/home/anna/Karten/Wald.bmp", "", "Wald.bmp", "/home/anna/Karten/"},
                      SplitCase{"/home/anna/.local/share/Velkor/Karte.alt.bmp", "alt", "Karte.alt.bmp",
                                "/home/anna/.local/share/Velkor/"},
                      SplitCase{"/", "", "", "/"},  //
                      SplitCase{"/home/anna/", "", "", "/home/anna/"},
                      SplitCase{"Wald.bmp", "", "Wald.bmp", nullptr},  // a bare name lies in the program folder
                      SplitCase{"Wald.bmp", "/Karten/", "Wald.bmp", "/Karten/"},  //
                      SplitCase{"", "", "", nullptr}));

// A folder split off a path ends in a slash but this fallback does not, so code that joins folder
// and name has to handle both forms.
TEST(SplitPath, ProgramFolderComesWithoutTrailingSlash)
{
    QString path = QStringLiteral("Wald.bmp");
    QString folder;
    doc::Split_Path(path, folder);
    EXPECT_EQ(folder, testenv::programFolder());
    EXPECT_FALSE(folder.endsWith(QLatin1Char('/')));
}

// --- Check_DateiName ---

const char* const kDotText = "Ein Punkt ist nur am Ende des Dateinamens zulässig,\r"
                             "vor dem dreistelligen Typ der Datei: z.B. 'Karte.bmp'.";
// In the full warning this explanation follows a blank; dots and leading digits have their own
// texts.
const char* const kSpecialText = "Dieses Sonderzeichen im Dateinamen ist nicht zulässig.";
const char* const kDigitText = "Ziffern sind an dieser Stelle nicht zulässig.\r"
                               "Das erste Zeichen im Namen einer Datei oder\r"
                               "eines Ordners nuss ein Buchstabe sein.";

// The findings a warning lists: "position shown", one per finding.
QStringList findingsOf(const QString& message)
{
    QStringList out;
    // Each finding stands between two carriage returns, and the lazy group stops at the first one
    // after the character. The explanation that follows brings its own return before the next
    // finding, so consuming the closing one loses no match.
    static const QRegularExpression re(QStringLiteral("\rAn der Position  (\\d+)  Das Zeichen (.*?)\r"));
    auto it = re.globalMatch(message);
    while (it.hasNext()) {
        const auto m = it.next();
        // Joins position and character with one blank, the form the table uses: "12 '2'".
        out << m.captured(1) + QLatin1Char(' ') + m.captured(2);
    }
    return out;
}

struct NameCase {
    const char* name;
    // Positions count from 1 over the whole path, not just the file name. An empty list means that
    // no message may appear.
    std::vector<const char*> findings;  // "position shown"
};

class CheckDateiNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CheckDateiNameTest, FlagsEachBadCharacterOnce)
{
    const NameCase& c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    // A good name must pass without a question, so no answer is queued here.
    if (c.findings.empty()) {
        EXPECT_TRUE(doc::Check_DateiName(name));
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << c.name;
        return;
    }
    // The answer has to be waiting before the call, because the helper asks during it.
    testenv::host().answerMessage(ui::vbNo);
    EXPECT_TRUE(doc::Check_DateiName(name));  // No: the name is used as it is
    // Stops the test here if there is no message, as first() must not be called on an empty list.
    ASSERT_EQ(testenv::host().messages().size(), 1);
    QStringList expected;
    for (const char* f : c.findings)
        expected << QString::fromUtf8(f);
    EXPECT_EQ(findingsOf(testenv::host().messages().first()), expected) << c.name;
}

// A digit is flagged only right after a slash, and once per run: "/home/anna/" is 11 characters,
// so "2024" is reported at 12 for its first digit alone. A dot passes in a folder name or before a
// three-letter type at the end. The list stops at eight findings: in "a b c d e f g h i j.bmp" the
// ninth blank, at 18, goes unreported, as does the "*" at 13 in the row above it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckDateiNameTest,
    ::testing::Values(
        NameCase{"/home/anna/Karten/Wald_Ökologie_süß.bmp", {}},
        NameCase{"/home/anna/.local/share/Velkor/Karte.bmp", {}},  // hidden folders hold dots
        NameCase{"/home/anna/karten.2024/Wald.bmp", {}},  // a digit after a dot, in a folder
        NameCase{"/media/usb:stick/Karte[1]{a}.bmp", {}},  // colon, brackets and braces pass
        NameCase{"9Wald.bmp", {}},  // a digit may come first
        NameCase{"C:\\Karten\\1Wald.bmp", {}},  // a backslash is an ordinary character here
        NameCase{"Karte", {}},  //
        NameCase{"/home/anna/2024/Wald.bmp", {"12 '2'"}},  // a folder name starting with a digit
        NameCase{"/home/anna/Wald Nord.bmp", {"16 ' ' Leerzeichen"}},
        NameCase{"/home/anna/Wald.alt.bmp", {"16 '.' Punkt"}},  // only the first of two dots
        NameCase{"/home/anna/Wald.jpeg", {"16 '.' Punkt"}},  // a dot before a four-letter type
        NameCase{"/home/anna/Wald-Nord.bmp", {"16 '-'"}},  //
        NameCase{"Wald;Nord<2>=x?@.bmp", {"5 ';'", "10 '<'", "12 '>'", "13 '='", "15 '?'", "16 '@'"}},
        NameCase{"Wald!#$%&'()*+,.bmp", {"5 '!'", "6 '#'", "7 '$'", "8 '%'", "9 '&'", "10 '''", "11 '('",
                                         "12 ')'"}},  // no more than eight findings
        NameCase{"a b c d e f g h i j.bmp",
                 {"2 ' ' Leerzeichen", "4 ' ' Leerzeichen", "6 ' ' Leerzeichen", "8 ' ' Leerzeichen",
                  "10 ' ' Leerzeichen", "12 ' ' Leerzeichen", "14 ' ' Leerzeichen", "16 ' ' Leerzeichen"}},
        NameCase{"Wałd.bmp", {"3 'ł'"}}));  // not in the single-byte code page

TEST(CheckDateiName, ShowsTheWholeWarningAndYesAsksForAnotherName)
{
    testenv::host().answerMessage(ui::vbYes);
    // The path holds one finding of each kind: the digit at 7 after "/home/", the blank at 16 and
    // the dot at 21 before a four-letter type.
    EXPECT_FALSE(doc::Check_DateiName(QStringLiteral("/home/2024/Wald Nord.jpeg")));
    // The answer is also left in this global, besides deciding the return value: Yes gives false,
    // so the caller has to ask for another name.
    EXPECT_EQ(vb::nMsgAnswer, ui::vbYes);
    const auto* box = testenv::host().lastMessage();
    // The pointer is null-checked with ASSERT because the lines below dereference it.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, QStringLiteral("Dateiname"));
    EXPECT_EQ(box->style, ui::vbYesNo + ui::vbExclamation);
    // Findings appear in order of position, each followed by the explanation for its kind; the
    // name comes first and the question last.
    const QString expected = QStringLiteral("/home/2024/Wald Nord.jpeg\r"
                                            "Warnung: Dieser Dateiname ist ungültig.\r"
                                            "An der Position  7  Das Zeichen '2'\r")
        + QString::fromUtf8(kDigitText)
        + QStringLiteral("\rAn der Position  16  Das Zeichen ' ' Leerzeichen\r") + QString::fromUtf8(kSpecialText)
        + QStringLiteral("\rAn der Position  21  Das Zeichen '.' Punkt\r") + QString::fromUtf8(kDotText)
        + QStringLiteral("\rDiese Problemen können den Datenbankzugriff stören.\r"
                         "Bitte ändern Sie den Dateinamen und\r"
                         "versuchen Sie es dann noch einmal.\r\r"
                         "Wollen Sie den Dateinamen ändern?");
    EXPECT_EQ(box->text, expected);
}

// --- Ask_LongName ---

TEST(AskLongName, AsksWithTheLengthAndTheModesQuestion)
{
    // This name has 26 characters: 18 for the folder with its slashes and 8 for "Wald.MDB". That
    // is well under the 80 in the hint, so the helper asks whatever the length, and deciding when
    // a name is too long is up to the caller.
    const QString name = QStringLiteral("/home/anna/Karten/Wald.MDB");
    const QString hint = QStringLiteral(
        "Hinweis:\n"
        "Lange Dateiname und/oder viele Unterordner verzögern den Datenzugriff.\n"
        "Empfehlung: Verwenden Sie kurze Datei- und Pfadnamen mit insgesamt weniger als 80 Zeichen.\n"
        "Nähere Informationen: CD:\\Velkor\\Manual\\Probleme.doc");
    struct Case {
        // Selects the question and the title; the length line and the hint are the same for both
        // modes.
        int mode;
        int answer;
        // Yes means carry on with the long name and gives true, the opposite of Check_DateiName,
        // where Yes gives false.
        bool result;
        QString question;
        QString title;
    };
    const Case cases[] = {
        {1, ui::vbYes, true, QStringLiteral("\n\nWollen Sie diese Einträge trotzdem in die Karte laden?"),
         QStringLiteral("Tabelle laden")},
        {2, ui::vbNo, false,
         QStringLiteral("\n\nWollen Sie die Einträge trotzdem mit diesem langen Namen sichern?"),
         QStringLiteral("  Karteneinträge sichern")},
    };
    for (const Case& c : cases) {
        // Both rounds run in one test, so the host is reset before the next answer is queued.
        testenv::host().reset();
        testenv::host().answerMessage(c.answer);
        EXPECT_EQ(doc::Ask_LongName(name, c.mode), c.result);
        const auto* box = testenv::host().lastMessage();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title, c.title);
        EXPECT_EQ(box->style, ui::vbYesNo + ui::vbQuestion);
        // The expected text mixes carriage returns and line feeds, so both sides are normalised
        // and only the wording and the line structure count.
        EXPECT_EQ(ui::normalizeLineBreaks(box->text),
                  ui::normalizeLineBreaks(name + QStringLiteral("\rLänge des Dateinamens =  26 Zeichen.\r") + hint
                                          + c.question));
    }
}

}  // namespace
