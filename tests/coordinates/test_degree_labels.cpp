// The main program's degree texts: line labels, the decimal label mask,
// reference-point texts and their check.
#include "coordinates/DegreeTexts.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GridState.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using namespace coordinates;

// The seconds mark is the diaeresis U+00A8, not the ASCII quotation mark; Check_Referenzpunkte
// below turns down a text that ends in the latter.
const QString M = QStringLiteral("\u00a8");

// Format_GeoLabel has two results: it returns the label with the kind in front and rewrites its
// text argument to the shortened form, so both are compared. In decimal mode trailing zeros and a
// bare comma go, and the degree sign is added to the label alone: "+ 52,500000" gives "+ 52,5" and
// "B+ 52,5°". In GMS mode seconds of zero are dropped, while 15,25 stays with its mark.
TEST(DegreeLabels, LabelsOfCalibratedLines)
{
    struct Case {
        bool dec;
        QString text, kind, label, shortText;
    };
    for (const Case& c : {
             Case{true, QStringLiteral("+ 52,500000"), QStringLiteral("B"), QStringLiteral("B+ 52,5°"),
                  QStringLiteral("+ 52,5")},
             Case{true, QStringLiteral("+013,000000 "), QStringLiteral("L"), QStringLiteral("L+013°"),
                  QStringLiteral("+013")},
             Case{true, QStringLiteral("+ 50,000000"), QStringLiteral("B"), QStringLiteral("B+ 50°"),
                  QStringLiteral("+ 50")},
             Case{true, QStringLiteral("+000000"), QStringLiteral("L"), QStringLiteral("L+°"), QStringLiteral("+")},
             Case{false, QStringLiteral("+ 52°30'00,00") + M, QStringLiteral("B"), QStringLiteral("B+ 52°30'"),
                  QStringLiteral("+ 52°30'")},
             Case{false, QStringLiteral("+009°33'15,25") + M, QStringLiteral("L"),
                  QStringLiteral("L+009°33'15,25") + M, QStringLiteral("+009°33'15,25") + M},
             // A decimal text in a GMS calibration is converted first.
             Case{false, QStringLiteral("52,5"), QStringLiteral("B"), QStringLiteral("B52°30'"),
                  QStringLiteral("52°30'")},
             Case{false, QStringLiteral("13,25"), QStringLiteral("L"), QStringLiteral("L13°15'"),
                  QStringLiteral("13°15'")},
         }) {
        // The notation comes from this global, not from an argument, so it must be set before the
        // call.
        bCoordDEC = c.dec;
        // The call changes its argument, and c.text is still needed unchanged for the failure
        // output.
        QString text = c.text;
        EXPECT_EQ(Format_GeoLabel(text, c.kind), c.label) << c.text.toStdString();
        EXPECT_EQ(text, c.shortText) << c.text.toStdString();
    }
}

// The first decimal of the division becomes a forced 0 and each further one an optional #, so 0,25
// gives "###.0#". Whole, empty and non-numeric divisions get no decimal part.
TEST(DegreeLabels, DecimalMaskFollowsTheDivision)
{
    struct Case {
        QString div;
        QString mask;
    };
    for (const Case& c : {Case{QStringLiteral("0,25"), QStringLiteral("###.0#")},
                          {QStringLiteral("0,5"), QStringLiteral("###.0")},
                          {QStringLiteral("0,001"), QStringLiteral("###.0##")},
                          {QStringLiteral("2"), QStringLiteral("###")},
                          {QString(), QStringLiteral("###")},
                          {QStringLiteral("x"), QStringLiteral("###")}}) {
        strDiv = c.div;
        EXPECT_EQ(Format_Dezimal(), c.mask) << c.div.toStdString();
    }
}

TEST(DegreeLabels, ReferencePointTextsAndTheirCheck)
{
    bCoordDEC = true;
    // Decimal texts of both kinds are eleven characters long: latitude has a blank where longitude
    // has its hundreds digit.
    EXPECT_EQ(Format_Breite(52.5), QStringLiteral("+ 52,500000"));
    EXPECT_EQ(Format_Breite(-5.25), QStringLiteral("- 05,250000"));
    EXPECT_EQ(Format_Laenge(-13.25), QStringLiteral("-013,250000"));
    bCoordDEC = false;
    EXPECT_EQ(Format_Breite(52.5), QStringLiteral("+ 52°30'00,00") + M);
    EXPECT_EQ(Format_Breite(5.5), QStringLiteral("+ 05°30'00,00") + M);
    EXPECT_EQ(Format_Laenge(-13.25), QStringLiteral("-013°15'00,00") + M);
    for (const QString& key : {QStringLiteral("B_DEC"), QStringLiteral("L_DEC"), QStringLiteral("B_GMS"),
                               QStringLiteral("L_GMS")}) {
        // The flag follows the key's ending, because the text must be written in the notation that
        // the key then checks.
        bCoordDEC = key.endsWith(QLatin1String("DEC"));
        const QString text = key.startsWith(QLatin1Char('B')) ? Format_Breite(-47.123) : Format_Laenge(8.5);
        EXPECT_EQ(Check_Referenzpunkte(text, key), 1) << key.toStdString() << " " << text.toStdString();
    }

    struct Case {
        QString text, key;
        // 1 accepts the text, -1 reports a missing sign and -2 a mismatch further on.
        int result;
    };
    // bCoordDEC is still false here, yet the B_DEC rows are checked as decimals: the pattern
    // follows the key. Blanks in front of the sign are ignored, and the unknown key X_DEC lets
    // even a plain word through.
    for (const Case& c : {
             Case{QStringLiteral("+ 52,500000"), QStringLiteral("B_DEC"), 1},
             {QStringLiteral("+52,500000"), QStringLiteral("B_DEC"), -2},  // position 2 must be a blank
             {QStringLiteral("52,500000"), QStringLiteral("B_DEC"), -1},  // no sign
             {QStringLiteral("+ 52,5"), QStringLiteral("B_DEC"), 1},  // missing positions count as blanks
             {QStringLiteral("+ 52°30'00,00"), QStringLiteral("B_GMS"), -2},  // no seconds mark
             {QStringLiteral("  -012°30'00,00\"  "), QStringLiteral("L_GMS"), -2},
             {QStringLiteral("  -012°30'00,00") + M, QStringLiteral("L_GMS"), 1},
             {QStringLiteral("irgendwas"), QStringLiteral("X_DEC"), 1},
         }) {
        EXPECT_EQ(Check_Referenzpunkte(c.text, c.key), c.result) << c.text.toStdString() << " " << c.key.toStdString();
    }
}

TEST(DegreeLabels, PointAndCommaSwapTheFirstOnly)
{
    EXPECT_EQ(Komma_Punkt(QStringLiteral("12,5")), QStringLiteral("12.5"));
    EXPECT_EQ(Komma_Punkt(QStringLiteral("1,2,3")), QStringLiteral("1.2,3"));
    EXPECT_EQ(Punkt_Komma(QStringLiteral("7")), QStringLiteral("7"));
    EXPECT_EQ(Punkt_Komma(QStringLiteral("1.2.3")), QStringLiteral("1,2.3"));
}

}  // namespace
