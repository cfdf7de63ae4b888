// The numbered string tables of both programs.
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Puts the main program's table back after a test that switched.
struct TableGuard {
    // The table choice is process-wide, so a test that switches it must put it back on every way
    // out. A destructor does that even when a failed ASSERT returns early or an exception leaves
    // the test.
    ~TableGuard() { vb::setStringTable(vb::StringTable::Velkor); }
};

TEST(StringTable, FormatOfTheFile)
{
    QStringList problems;
    // The literal is split after \xB6 because the following "ff" would otherwise be read as
    // further hex digits of that escape. The two bytes C3 B6 are the UTF-8 form of ö.
    const auto entries = vb::parseStringTable(
        "# comment\n"
        "\n"
        "10\tFehler:    \n"
        "25\t\\\\VELKOR.HLP\r\n"
        "26\tC:\\Velkor\\Manual\n"
        "193\t\\nDiese Karte\\nwird ge\xC3\xB6" "ffnet.\\tx\n"
        "oops\n"
        "\tno number\n"
        "10\tagain\n"
        "11\t",
        &problems);
    EXPECT_EQ(entries.value(10), QStringLiteral("Fehler:    "));
    // The file holds two backslashes here, and the parser turns the pair into one. The \r of the
    // CRLF line end is not part of the text.
    EXPECT_EQ(entries.value(25), QStringLiteral("\\VELKOR.HLP"));
    // A single backslash before a character that forms no escape, here V and M, stays as it is.
    EXPECT_EQ(entries.value(26), QStringLiteral("C:\\Velkor\\Manual"));
    EXPECT_EQ(entries.value(193), QStringLiteral("\nDiese Karte\nwird geöffnet.\tx"));
    // value() also gives an empty text for a missing key, so contains() is what proves that a
    // number with nothing after its tab is still an entry.
    EXPECT_TRUE(entries.contains(11));
    EXPECT_EQ(entries.value(11), QString());
    // The five are 10, 11, 25, 26 and 193. The second line for 10 adds nothing, and the first text
    // wins.
    EXPECT_EQ(entries.size(), 5);
    // One problem each for the line without a tab, the line without a number and the repeated 10.
    // The comment line and the blank line are not problems.
    EXPECT_EQ(problems.size(), 3) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(StringTable, BothCompiledTablesAreWellFormed)
{
    vb::LoadResString(10);  // loads the resources
    for (const char* name : {":/strings.tsv", ":/strings-tiklon.tsv"}) {
        QFile f(QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        QStringList problems;
        const auto entries = vb::parseStringTable(f.readAll(), &problems);
        EXPECT_TRUE(problems.isEmpty()) << name << ": " << problems.join(QLatin1Char('\n')).toStdString();
        // An empty file would also parse without problems, so the count is checked as well.
        EXPECT_GT(entries.size(), 1) << name;
    }
}

TEST(LoadResString, ExactTexts)
{
    // The trailing blanks belong to the text and must survive loading.
    EXPECT_EQ(vb::LoadResString(10), QStringLiteral("Fehler:    "));
    EXPECT_EQ(vb::LoadResString(87), QStringLiteral("Programmfehler "));
    EXPECT_EQ(vb::LoadResString(3), QStringLiteral(" beim Lesen der Tabelle."));
    EXPECT_EQ(vb::LoadResString(70), QStringLiteral("Tabelle der Karteneinträge   "));
    EXPECT_EQ(vb::LoadResString(25), QStringLiteral("\\VELKOR.HLP"));
    EXPECT_EQ(vb::LoadResString(1300),
              QStringLiteral("\nVELKOR kann auf dieses Laufwerk keine Einträge schreiben.\nBitte kopieren Sie die "
                             "Karte und \ndie dazugehörende(n) Tabelle(n) der Karteneinträge \nauf eine Festplatte"));
    EXPECT_TRUE(vb::LoadResString(1682).endsWith(QStringLiteral("CD:\\Velkor\\Manual\\Probleme.doc")));
    // Some messages are joined from several entries, so the line break between these two has to
    // come from the table, not from the caller.
    EXPECT_EQ(vb::LoadResString(111) + vb::LoadResString(40),
              QStringLiteral("Wahrscheinlich ist die Tabelle bzw. die Datenbank beschädigt\nF1 - Hilfe"));
    EXPECT_EQ(vb::LoadResString(1670), QStringLiteral("\nBitte laden Sie zur Karte folgende Einträge:"));
}

TEST(LoadResString, EveryMessageOfTheFirstIssuesIsThere)
{
    const int numbers[] = {3,    10,   13,   14,   25,   28,   40,   60,   70,   72,   73,   87,   110,  111,
                           140,  144,  191,  192,  193,  194,  195,  199,  200,  201,  208,  209,  214,  215,
                           216,  217,  225,  226,  227,  232,  233,  234,  235,  238,  239,  244,  245,  246,
                           247,  248,  249,  250,  345,  366,  419,  435,  437,  452,  458,  459,  460,  461,
                           465,  466,  467,  468,  469,  471,  472,  473,  474,  475,  476,  477,  478,  479,
                           483,  485,  490,  497,  500,  501,  502,  540,  940,  950,  1080, 1082, 1300, 1339,
                           1340, 1342, 1344, 1650, 1652, 1654, 1656, 1660, 1662, 1664, 1670, 1682, 1684, 1686,
                           1706, 1708, 1710, 1712};
    // This checks only that each number is present, not its wording. EXPECT lets the loop go on,
    // so one run names all the missing numbers.
    for (int n : numbers)
        EXPECT_NO_THROW(vb::LoadResString(n)) << n;
}

TEST(LoadResString, UnknownNumberIsAnError)
{
    try {
        vb::LoadResString(99999);
        // Reached only if the call above returns instead of throwing.
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 326);
        EXPECT_TRUE(e.description().contains(QStringLiteral("99999")));
    }
}

TEST(LoadResString, EachProgramHasItsOwnTable)
{
    // Declared before the switch, so the table is restored however the test ends.
    TableGuard guard;
    EXPECT_EQ(vb::stringTable(), vb::StringTable::Velkor);
    vb::setStringTable(vb::StringTable::Tiklon);
    // Number 1670 is in both tables with different texts, which shows that the lookup really
    // changed tables.
    EXPECT_EQ(vb::LoadResString(1670), QStringLiteral("Bitte, überprüfen Sie das entworfene Koordinatensystem!"));
    EXPECT_EQ(vb::LoadResString(87), QStringLiteral("Programmfehler "));
    EXPECT_EQ(vb::LoadResString(10), QStringLiteral("Fehler:    "));
    // Velkor has 1300 and Tiklon does not. A missing number is an error and does not fall back to
    // the other table.
    EXPECT_THROW(vb::LoadResString(1300), vb::VbError);
}

}  // namespace
