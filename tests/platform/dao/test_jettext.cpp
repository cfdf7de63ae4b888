/*
 * Tests the text rules that give SQLite the behaviour of a Jet database: German sort order, the
 * Jet form of LIKE, and the rewriting of Jet SQL into SQLite's. The functions take strings and
 * need no database, so most tests run a table of inputs with expected results and print the case
 * that fails. Translation also adds COLLATE GERMAN to text columns, while analyzeSelect tells
 * whether the rows of a query can be traced to one table.
 */
#include "platform/dao/JetSql.h"
#include "platform/dao/JetText.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

using namespace dao;

TEST(GermanCollation, SortsUmlautsAfterTheirLetterAndIgnoresCase)
{
    QStringList words = {QStringLiteral("Z"), QStringLiteral("b"), QStringLiteral("Ä"), QStringLiteral("a"),
                         QStringLiteral("Öl"), QStringLiteral("Ofen"), QStringLiteral("Masse"),
                         QStringLiteral("Maße"), QStringLiteral("Mast"), QStringLiteral("über"),
                         QStringLiteral("Uhu"), QStringLiteral("Ufer")};
    std::sort(words.begin(), words.end(), [](const QString& x, const QString& y) { return compareGerman(x, y) < 0; });
    // An umlaut counts first as its plain letter, so über stands before Ufer because b precedes f.
    // The umlaut decides only when all else is equal, as in a, Ä. In the same way ß counts as ss,
    // which puts Maße after Masse and before Mast.
    EXPECT_EQ(words, (QStringList{"a", "Ä", "b", "Masse", "Maße", "Mast", "Ofen", "Öl", "über", "Ufer", "Uhu", "Z"}));
}

TEST(GermanCollation, EqualWithoutRegardToCaseOnly)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Digits are compared as characters, so Linie10 comes before Linie9. Straße and STRASSE still
    // differ in ß against SS when case is ignored, so the result is not 0.
    const Case cases[] = {
        {"Text", "TEXT", 0}, {"äpfel", "ÄPFEL", 0}, {"a", "ä", -1}, {"ä", "b", -1},
        {"Linie10", "Linie9", -1}, {"", "a", -1}, {"Straße", "STRASSE", 1}, {"é", "e", 1},
    };
    for (const Case& c : cases) {
        const int r = compareGerman(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        // Swapping the arguments must turn the sign round; std::sort needs such a consistent
        // order.
        EXPECT_EQ(-((r > 0) - (r < 0)), [&] {
            const int q = compareGerman(QString::fromUtf8(c.b), QString::fromUtf8(c.a));
            return (q > 0) - (q < 0);
        }()) << "not symmetric: " << c.a << " vs " << c.b;
    }
}

TEST(JetLike, EachPatternForm)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // # stands for exactly one digit and ? for exactly one character, so Linie34 and Text fail.
    // Ranges follow the German order, which puts Äpfel inside [A-C]. Brackets make * a plain
    // character, and SQL's % has no special meaning.
    const Case cases[] = {
        {"Text12", "Text*", true},       {"Texte", "Text*", true},       {"Bild1", "Text*", false},
        {"Alte Eiche", "*Eiche*", true}, {"Eichen", "*Eiche*", true},    {"Buche", "*Eiche*", false},
        {"Linie3", "Linie#", true},      {"Linie34", "Linie#", false},   {"LinieX", "Linie#", false},
        {"Birke", "[A-C]*", true},       {"Äpfel", "[A-C]*", true},      {"Eiche", "[A-C]*", false},
        {"Eiche", "[!A-C]*", true},      {"Birke", "[!A-C]*", false},    {"ä", "Ä", true},
        {"Ä", "ä", true},                {"a", "ä", false},              {"TEXT", "text", true},
        {"Text1", "Tex??", true},        {"Text", "Tex??", false},       {"a*b", "a[*]b", true},
        {"axb", "a[*]b", false},         {"", "*", true},                {"abc", "", false},
        {"50%", "50%", true},            {"500", "50%", false},          {"Übung", "*ÜBUNG", true},
        {"Text*Ende", "*[*]*", true},    {"Wingdings 2", "Wingdings*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jetLike(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
            << c.text << " LIKE " << c.pattern;
}

TEST(JetSql, StatementsOfTheJetDialectBecomeSqlite)
{
    struct Case {
        const char* jet;
        const char* sqlite;
    };
    // Brackets become double quotes, which mark names in SQLite, and double-quoted text becomes
    // single-quoted; a quote inside is doubled, as in It''s. Delete loses its column list, which
    // SQLite does not accept. A text column gets COLLATE GERMAN unless it names a collation
    // itself, as K does.
    const Case cases[] = {
        {"Update [MapData] Set Größe = Größe-1 where ID like 'Text*'",
         "Update \"MapData\" Set Größe = Größe-1 where ID like 'Text*'"},
        {"Delete * from [MapData] where Xmap > 1490", "Delete from \"MapData\" where Xmap > 1490"},
        {"DELETE MapData.* FROM MapData WHERE Id LIKE '*Figur1'OR Id LIKE 'Figur1*'",
         "DELETE FROM MapData WHERE Id LIKE '*Figur1'OR Id LIKE 'Figur1*'"},
        {"Select * from MapData where ID = \"Text\"", "Select * from MapData where ID = 'Text'"},
        {"Select * from MapData where ID = \"It's\"", "Select * from MapData where ID = 'It''s'"},
        {"Select * from MapData where ID like '[A-C]*'", "Select * from MapData where ID like '[A-C]*'"},
        {"SELECT [a\"b] FROM t", "SELECT \"a\"\"b\" FROM t"},
        {"CREATE TABLE T (ID TEXT(50), N SMALLINT, M MEMO, K TEXT COLLATE NOCASE)",
         "CREATE TABLE T (ID TEXT(50) COLLATE GERMAN, N SMALLINT, M LONGTEXT COLLATE GERMAN, K TEXT COLLATE NOCASE)"},
        {"ALTER TABLE [MapData] ADD COLUMN Notiz VARCHAR(20)",
         "ALTER TABLE \"MapData\" ADD COLUMN Notiz VARCHAR(20) COLLATE GERMAN"},
    };
    for (const Case& c : cases) {
        QString out = jetsql::translate(QString::fromUtf8(c.jet)).simplified();
        EXPECT_EQ(out, QString::fromUtf8(c.sqlite).simplified()) << c.jet;
    }
}

TEST(JetSql, SelectsOverOneTableCanBeNamedByRowid)
{
    struct Case {
        const char* sql;
        bool ok;
        const char* table;
        const char* qualifier;
    };
    // A result row must stand for one row of one table. DISTINCT, GROUP BY, a second table and
    // UNION break that; GROUP BY inside the subquery does not, as the subquery only filters. An
    // alias replaces the table name as qualifier: m gives "m" in quotes.
    const Case cases[] = {
        {"SELECT * FROM \"MapData\" WHERE ID like 'Text*' order by Eintrag", true, "MapData", "\"MapData\""},
        {"select ID, Eintrag from MapData m where Typ = 4", true, "MapData", "\"m\""},
        {"SELECT DISTINCT Typ FROM MapData", false, "", ""},
        {"SELECT Typ, count(*) FROM MapData GROUP BY Typ", false, "", ""},
        {"SELECT * FROM MapData, Qdata", false, "", ""},
        {"SELECT * FROM MapData JOIN Qdata ON 1", false, "", ""},
        {"SELECT * FROM MapData WHERE ID IN (SELECT ID FROM Qdata GROUP BY ID)", true, "MapData", "\"MapData\""},
        {"SELECT 1 UNION SELECT 2", false, "", ""},
    };
    for (const Case& c : cases) {
        const auto r = jetsql::analyzeSelect(QString::fromUtf8(c.sql));
        EXPECT_EQ(r.ok, c.ok) << c.sql;
        if (c.ok) {
            EXPECT_EQ(r.table, QString::fromUtf8(c.table)) << c.sql;
            EXPECT_EQ(r.qualifier, QString::fromUtf8(c.qualifier)) << c.sql;
        }
    }
}
