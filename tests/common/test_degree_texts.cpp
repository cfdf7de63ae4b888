// Degree texts: decimal degrees to degrees, minutes and seconds and back,
// and the short label form.
#include "common/DegreeTexts.h"
#include "platform/runtime/MsgAnswer.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using degrees::Complete_GMSText;
using degrees::Grad_DecToGMS;
using degrees::Grad_GMSToDec;

const QString M = QStringLiteral("\u00a8");  // the seconds mark

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8).replace(QStringLiteral("~"), M);
}

TEST(DegreeTexts, DecimalToGms)
{
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case c : {
             Case{"y52,5", "52°30'00,00~"},  // the template's leading blank is trimmed away
             {"y+52,5", "+ 52°30'00,00~"},
             {"x-13,25", "-013°15'00,00~"},
             {"y-0,5", "- 00°30'00,00~"},  // the sign stays below one degree
             {"y90,5", "90°30'00,00~"},  // 90 whole degrees: no message
             {"x12", "012°00'00,00~"},
             {"y0", ""},  // no comma, value 0
             {"y0,0", "00°00'00,00~"},
             {"x5,0", "005°00'00,00~"},
             {"y- 47,5", "- 47°30'00,00~"},  // blanks in the number are skipped
             {"y47,999999", "47°59'60,00~"},  // no carry
             {"x12.5", "012°30'00,00~"},  // a point without a comma is the decimal separator
         }) {
        EXPECT_EQ(Grad_DecToGMS(s(c.in)), s(c.out)) << c.in;
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(DegreeTexts, MinutesOnlyModeRoundsTheMinutesAndWritesNoSeconds)
{
    EXPECT_EQ(Grad_DecToGMS(s("y47,9999"), degrees::kMinutesOnly), s("47°60'00,00~"));
    EXPECT_EQ(Grad_DecToGMS(s("y47,5"), degrees::kMinutesOnly), s("47°30'00,00~"));
    EXPECT_EQ(Grad_DecToGMS(s("y47,504"), degrees::kMinutesOnly), s("47°30'00,00~"));
}

TEST(DegreeTexts, TooManyDegreesAskAndGoOnWithTheLimitOrGiveNothing)
{
    const QString title = QStringLiteral("Fehler: Dezimale geografische Koordinaten in das GMS-Format umwandeln");
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_EQ(Grad_DecToGMS(s("x200,5")), s("180°30'00,00~"));
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->text, s("Dezimalwert ist zu groß \rHöchstwert Länge = 180°\r200.5"));
    EXPECT_EQ(testenv::host().lastMessage()->title, title);
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKCancel + ui::vbInformation);
    EXPECT_EQ(vb::nMsgAnswer, ui::vbOK);

    testenv::host().answerMessage(ui::vbCancel);
    EXPECT_EQ(Grad_DecToGMS(s("x200,5")), QString());
    EXPECT_EQ(vb::nMsgAnswer, ui::vbCancel);

    testenv::host().answerMessage(ui::vbOK);
    EXPECT_EQ(Grad_DecToGMS(s("y+95,25")), s("+ 90°15'00,00~"));
    EXPECT_EQ(testenv::host().lastMessage()->text, s("Dezimalwert ist zu groß \rHöchstwert Breite = 90°\r+95.25"));

    testenv::host().answerMessage(ui::vbOK);
    EXPECT_EQ(Grad_DecToGMS(s("z12,5")), QString());  // no template: no degree text
    EXPECT_EQ(testenv::host().lastMessage()->text, s("Längen- oder Breitengrad?\rz12,5"));
    testenv::host().answerMessage(ui::vbCancel);
    EXPECT_EQ(Grad_DecToGMS(s("Q-1,5")), QString());
}

TEST(DegreeTexts, GmsToDecimal)
{
    struct Case {
        const char* in;
        double out;
    };
    for (const Case c : {
             Case{"+ 52°30'00,00~", 52.5},
             {"-013°15'00,00~", -13.25},
             {"- 47°30'00,00~", -47.5},
             {"+012°30'36,00\"", 12.51},  // a double quote for the seconds mark
             {"52,5°", 52.5},  // a decimal text with its degree sign
             {"12,50000004°", 12.50000004},  // not rounded
             {"12,5", 0},
             {"", 0},
             {"47°59'60,00~", 48.0},  // no carry written, the right value read
             {"9°30'", 9.5},
             {"9°", 9.0},
             {"+009°33'15,25~", 9.5542361},  // rounded to 7 decimals
         }) {
        EXPECT_DOUBLE_EQ(Grad_GMSToDec(s(c.in)), c.out) << c.in;
    }
}

TEST(DegreeTexts, ShortLabelForm)
{
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case c : {
             Case{"52°30'00,00~", "52°30'"},
             {"013°00'00,00~", "13°"},
             {"00°30'00,00~", "30'"},
             {"52°30'15,50~", "52°30'15,50~"},  // hundredths: unchanged
             {"+ 05°00'00,00~", "+ 05°"},  // a signed text keeps its leading zeros
             {"47°30'15,00~", "47°30'15~"},
             {"000°00'12,00~", "00°00'12~"},  // one leading "0" only
             {"012°30'00,00~", "12°30'"},
         }) {
        EXPECT_EQ(Complete_GMSText(s(c.in)), s(c.out)) << c.in;
    }
}

// The parts of a GMS text as numbers: sign, degrees, minutes, seconds.
struct Dms {
    int sign = 1;
    int d = 0, m = 0;
    double sec = 0;
    bool operator==(const Dms&) const = default;
};

Dms ours(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^([+-]?) *(\\d+)°(\\d+)'([\\d,]+)\u00a8$"));
    const auto m = re.match(text);
    EXPECT_TRUE(m.hasMatch()) << text.toStdString();
    return Dms{m.captured(1) == QLatin1String("-") ? -1 : 1, m.captured(2).toInt(), m.captured(3).toInt(),
               m.captured(4).replace(QLatin1Char(','), QLatin1Char('.')).toDouble()};
}

Dms proj(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d+)d(\\d+)'([\\d.]+)\"([NSEW])$"));
    const auto m = re.match(text);
    EXPECT_TRUE(m.hasMatch()) << text.toStdString();
    const bool negative = m.captured(4) == QLatin1String("S") || m.captured(4) == QLatin1String("W");
    return Dms{negative ? -1 : 1, m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toDouble()};
}

// Each row of the sheet made with PROJ (cs2cs, see the sheets' README):
// kind, decimal degrees, PROJ's DMS text, and the decimal degrees PROJ reads
// back from that text to 7 decimals.
TEST(DegreeTexts, AgreeWithProj)
{
    QFile f(QStringLiteral(VK_FIXTURES_DIR "/calibration/sheets/degrees.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int rows = 0;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        ASSERT_EQ(f.size(), 4) << line.toStdString();
        const QString kind = f[0] == QLatin1String("lat") ? QStringLiteral("y") : QStringLiteral("x");
        QString number = f[1];
        number.replace(QLatin1Char('.'), QLatin1Char(','));
        const QString gms = Grad_DecToGMS(kind + number);
        EXPECT_EQ(ours(gms), proj(f[2])) << line.toStdString() << " -> " << gms.toStdString();
        EXPECT_DOUBLE_EQ(Grad_GMSToDec(gms), f[3].toDouble()) << line.toStdString();
        ++rows;
    }
    EXPECT_GE(rows, 10);
}

}  // namespace
