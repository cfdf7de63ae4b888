// Deleting the active entry: the question that names it, the header row
// that is never deleted, and a line's point table going with it.
#include "entries/DeleteEntry.h"
#include "mapview/RedrawFixture.h"

#include <gtest/gtest.h>

using namespace redrawfixture;

TEST(DeleteEntry, QuestionNamesTheKind)
{
    const QChar cr(13);
    const QString ask = QStringLiteral("\n\nSoll dieser Eintrag gelöscht werden?");
    struct Case {
        int n;
        const char* schrift;
        int groesse;
        QString first;
    };
    const Case cases[] = {
        {0, "Arial", 10, QStringLiteral("Text") + cr},
        {3, "Wingdings", 10, QStringLiteral("Symbol") + cr},
        {4, "Wingdings-B", 10, QStringLiteral("Symbol") + cr},
        {5, "-", 0, QStringLiteral("Bild") + cr},
        {40, "Arial", 10, QStringLiteral("Linie3") + cr},
        {22, "F 1", 10, QStringLiteral("Linie3") + cr},
        {11, "100", 5, QStringLiteral("Maßstab  5 ")},
        {16, "Arial", 10, QStringLiteral("Planquadrat") + cr},
        {12, "Arial", 10, QStringLiteral("Linie3") + cr + QStringLiteral("Karteneintrag: Unbekannter Typ =  12") + cr},
        {-5, "Arial", 10, QStringLiteral("Linie3") + cr + QStringLiteral("Karteneintrag: Unbekannter Typ = -5") + cr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entries::deleteQuestionText(c.n, QStringLiteral("Linie3"), QStringLiteral("Weg"),
                                              QString::fromUtf8(c.schrift), c.groesse),
                  c.first + QStringLiteral("Weg") + ask)
            << c.n;
}

TEST(DeleteEntry, YesDeletesTheActiveRowAndMakesTheLastRowActive)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10),
                               text(QStringLiteral("Text2"), QStringLiteral("zwei"), 20, 20),
                               text(QStringLiteral("Text3"), QStringLiteral("drei"), 30, 30)});
    map.Lesezeichen = QStringLiteral("3");
    testenv::host().answerMessage(ui::vbYes);
    entries::Delete_Eintrag();
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(idsInFile(entryDbPath()), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text1"),
                                                     QStringLiteral("Text3")}));
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("4"));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_EQ(map.RcNr, 2);  // redrawn
}

TEST(DeleteEntry, NoKeepsTheRowAndStillRedraws)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)});
    map.Lesezeichen = QStringLiteral("2");
    mapview::Delete_Regions();
    testenv::host().answerMessage(ui::vbNo);
    entries::Delete_Eintrag();
    EXPECT_EQ(idsInFile(entryDbPath()).size(), 2);
    EXPECT_EQ(map.RcNr, 1);
}

TEST(DeleteEntry, HeaderRowIsNeverDeleted)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)});
    map.Lesezeichen = QStringLiteral("1");
    entries::Delete_Eintrag();  // no question
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(idsInFile(entryDbPath()).size(), 2);
}

TEST(DeleteEntry, LineGoesWithItsPointTableAndADraftIsNotAskedAbout)
{
    Row line = text(QStringLiteral("Linie1"), QStringLiteral("Entwurf"), 10, 10, 4);
    forms::Map& map = openMap({header(), line});
    exec(entryDbPath(), QStringLiteral("CREATE TABLE \"Linie1\" (\"xf\" SMALLINT, \"yf\" SMALLINT)"));
    map.Lesezeichen = QStringLiteral("2");
    entries::Delete_Eintrag();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(idsInFile(entryDbPath()), QStringList{QStringLiteral("!Unbekannt")});
    EXPECT_FALSE(doc::dbMap.TableExists(QStringLiteral("Linie1")));
}
