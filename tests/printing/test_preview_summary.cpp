// The summary of the taken-over print settings, line by line.
#include "PrintFixture.h"

#include "printing/PageSetup.h"
#include "printing/PreviewSummary.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace printing;
using printfixture::PrintTest;

// Map size, factor, margins, format and page count each get a known value here, so every number in
// the summary can be traced back to one of them.
TEST_F(PrintTest, SummaryListsTheSettingsLineByLine)
{
    // VG 0 and RA 5 come out as the right and bottom margins; Größe and HG, both 10, as left and
    // top. Yline holds the factor in thousandths: 1500 is 1,5. Xline 2 is landscape, "quer".
    setHeader({{"Größe", 10}, {"VG", 0}, {"HG", 10}, {"RA", 5}, {"Yline", 1500}, {"Xline", 2}});
    Get_Druckeinstellung();
    mapSize(250, 120);
    Map->Seitenzahl = 4;
    doc::dSchriftFaktor = 1.5;
    const QString T(QChar(9));
    // Labels before a tab are padded with blanks to 20 characters; the wording, odd spellings
    // included, must match exactly.
    const QStringList expected = {
        QStringLiteral("Folgende Druckeinstellungen"),
        QStringLiteral("wurden übernommen und gespeichert: "),
        QString(),
        QStringLiteral("Ursprüngliche Größe der Karte:"),
        QStringLiteral("Höhe                ") + T + QStringLiteral("12,0") + T + QStringLiteral("cm"),
        QStringLiteral("Breite              ") + T + QStringLiteral("25,0") + T + QStringLiteral("cm"),
        QString(),
        QStringLiteral("Vergrößerung:       ") + T + QStringLiteral("1,5") + T + QStringLiteral("fach"),
        QString(),
        QStringLiteral("ergibt:             "),
        QStringLiteral("Druckhöhe           ") + T + QStringLiteral("18,0") + T + QStringLiteral("cm"),
        QStringLiteral("DruckBreite         ") + T + QStringLiteral("37,5") + T + QStringLiteral("cm"),
        QString(),
        QStringLiteral("Seitenränder:"),
        // 10 mm over the 4.3 mm strip, 0 over it, 10 and 5 over 4.2 mm.
        QStringLiteral("Links:              ") + T + QStringLiteral("1,4") + T + QStringLiteral("cm"),
        QStringLiteral("Rechts:             ") + T + QStringLiteral("0,4") + T + QStringLiteral("cm"),
        QStringLiteral("Oben:               ") + T + QStringLiteral("1,4") + T + QStringLiteral("cm"),
        QStringLiteral("Unten:              ") + T + QStringLiteral("0,9") + T + QStringLiteral("cm"),
        QString(),
        QStringLiteral("Druckformat:                   quer"),
        QString(),
        QStringLiteral("Anzahl der Druckseiten: 4"),
        QString(),
        QStringLiteral("Druckschrift vergößern:         * 1,50"),
    };
    // Both print sizes are handed in as finished text; they fit 12,0 and 25,0 cm times 1,5.
    const QString text = Summary_Text(true, QStringLiteral("18,0"), QStringLiteral("37,5"));
    // Each CR or LF splits on its own, so a CR LF pair would add an empty line and fail the count.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]")));
    // Must stop the test on a mismatch, as the loop indexes both lists by the same i.
    ASSERT_EQ(lines.size(), expected.size()) << text.toStdString();
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
}

TEST_F(PrintTest, SummaryAfterAFailedWriteSaysNothingWasStored)
{
    Map->Seitenzahl = 1;
    const QString text = Summary_Text(false, QStringLiteral("1,0"), QStringLiteral("1,0"));
    EXPECT_FALSE(text.contains(QStringLiteral("übernommen und gespeichert")));
    // Only the second line's wording differs from the stored case.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Folgende Druckeinstellungen\nwurden übernommen, aber nicht gespeichert: ")));
}
