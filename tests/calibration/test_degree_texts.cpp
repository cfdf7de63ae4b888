// The calibration tool's degree texts: the conversions as the tool uses
// them, line labels and the read-out of the mouse position in degrees.
#include "ToolFixture.h"

#include "calibration/CalibrationModel.h"
#include "calibration/DegreeTexts.h"
#include "platform/runtime/MsgAnswer.h"

#include <cmath>

using namespace tooltest;

namespace {

// A single character, U+00A8, and not two apostrophes. Expected texts have to carry exactly this
// sign, while one GMS input below ends in a plain double quote and is read just as well.
const QString M = QStringLiteral("\u00a8");  // the seconds mark

// "~" stands for the seconds mark.
QString s(const char* utf8)
{
    // The literals hold UTF-8 because of the degree sign and the umlauts. Every "~" is replaced,
    // so a test text can't contain a real tilde.
    return QString::fromUtf8(utf8).replace(QStringLiteral("~"), M);
}

TEST_F(Tool, DecimalTextsBecomeGmsTextsWithoutCarry)
{
    struct Case {
        const char* in;
        int mode;
        const char* out;
    };
    for (const Case& c : {
             Case{"y47,5", 0, "47°30'00,00~"},
             {"y+ 47,5", 0, "+ 47°30'00,00~"},
             {"x-012,500000", 0, "-012°30'00,00~"},
             {"x5,0", 0, "005°00'00,00~"},
             {"y0,000000", 0, "00°00'00,00~"},
             {"y47,999999", 0, "47°59'60,00~"},  // 59.9964 seconds, no carry
             {"y47,9999", degrees::kMinutesOnly, "47°60'00,00~"},
             {"y47,5", degrees::kMinutesOnly, "47°30'00,00~"},
             {"y", 0, ""},
             {"y0", 0, ""},
         }) {
        EXPECT_EQ(tiklon::Grad_DecToGMS(s(c.in), c.mode), s(c.out)) << c.in << " " << c.mode;
    }
    // Checked once after the loop, so a message raised by any of the rows fails here.
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Two failures ask the user: a value above the axis limit and a text without x or y in front.
// After OK the whole degrees are held at the limit and the fraction is kept, so 95,5 becomes
// 90°30'; Cancel gives an empty text. Without an axis letter the result is empty for either
// answer.
TEST_F(Tool, DecimalTextsOutOfRangeOrOfNoKindAsk)
{
    const QString title = QStringLiteral("Fehler: Dezimale geografische Koordinaten in das GMS-Format umwandeln");
    struct Case {
        const char* in;
        int answer;
        const char* out;
        const char* message;
    };
    // The range message shows the parsed number with a point and no axis letter (95.5), the other
    // one the raw input with its comma (z47,5).
    for (const Case& c : {
             Case{"y95,5", ui::vbOK, "90°30'00,00~", "Dezimalwert ist zu groß \rHöchstwert Breite = 90°\r95.5"},
             {"y95,5", ui::vbCancel, "", "Dezimalwert ist zu groß \rHöchstwert Breite = 90°\r95.5"},
             {"x-185,5", ui::vbOK, "-180°30'00,00~", "Dezimalwert ist zu groß \rHöchstwert Länge = 180°\r-185.5"},
             {"z47,5", ui::vbOK, "", "Längen- oder Breitengrad?\rz47,5"},
             {"47,5", ui::vbCancel, "", "Längen- oder Breitengrad?\r47,5"},
         }) {
        SCOPED_TRACE(c.in);
        testenv::host().reset();
        // The answer must be set before the call, because the conversion asks while it runs.
        testenv::host().answerMessage(c.answer);
        EXPECT_EQ(tiklon::Grad_DecToGMS(s(c.in)), s(c.out));
        // ASSERT and not EXPECT: the next lines dereference lastMessage(), which needs a recorded
        // message.
        ASSERT_EQ(testenv::host().messages().size(), 1);
        EXPECT_EQ(testenv::host().lastMessage()->text, s(c.message));
        EXPECT_EQ(testenv::host().lastMessage()->title, title);
        EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKCancel + ui::vbInformation);
        // The answer also stays behind in the shared nMsgAnswer, where later code can read it.
        EXPECT_EQ(vb::nMsgAnswer, c.answer);
    }
}

// Degrees, minutes / 60 and seconds / 3600 are summed and the sign applies to the whole: 12 +
// 30/60 + 36/3600 = 12.51. A text without a degree sign counts as 0, and 59'60,00 adds up to the
// next full degree.
TEST_F(Tool, GmsTextsBecomeDecimalDegrees)
{
    struct Case {
        const char* in;
        double out;
    };
    for (const Case& c : {
             Case{"- 47°30'00,00~", -47.5},
             {"+012°30'36,00\"", 12.51},
             {"12,5", 0},
             {"47,5°", 47.5},
             {"", 0},
             {"47°59'60,00~", 48},
             {"47°30~", 47.0083333},  // seconds without a minutes mark
             {"-047°00'36~", -47.01},
         }) {
        // The comparison allows only a few units in the last place, so 47°30 seconds must come
        // back rounded to seven decimals, 47.0083333, and not as 47.00833333...
        EXPECT_DOUBLE_EQ(tiklon::Grad_GMSToDec(s(c.in)), c.out) << c.in;
    }
}

TEST_F(Tool, ShortGmsTextsDecimalsAndLabelNumbers)
{
    struct Shorten {
        const char* in;
        const char* out;
    };
    // Zero seconds go first, then zero minutes; zero degrees and leading zeros go too, so
    // 00°30'00,00 leaves just 30'. Seconds other than zero keep the text as it is.
    for (const Shorten& c : {Shorten{"47°30'00,00~", "47°30'"}, {"47°00'00,00~", "47°"},
                            {"47°30'15,50~", "47°30'15,50~"}, {"00°30'00,00~", "30'"}, {"012°30'00,00~", "12°30'"}}) {
        // The tool's Shorten_GMSText is the shared function.
        EXPECT_EQ(tiklon::Complete_GMSText(s(c.in)), s(c.out)) << c.in;
    }

    EXPECT_EQ(tiklon::Count_Decimals(QStringLiteral("0.25")), 2);
    EXPECT_EQ(tiklon::Count_Decimals(QStringLiteral("100")), 0);
    // Everything after the first point is counted, the second point included: "5.25" makes 4.
    EXPECT_EQ(tiklon::Count_Decimals(QStringLiteral("1.5.25")), 4);
    // Only the first point is exchanged.
    EXPECT_EQ(tiklon::Punkt_Komma(QStringLiteral("1.5.2")), QStringLiteral("1,5.2"));
    EXPECT_EQ(tiklon::Komma_Punkt(QStringLiteral("47,5")), QStringLiteral("47.5"));
    EXPECT_EQ(tiklon::Komma_Punkt(QStringLiteral("47")), QStringLiteral("47"));

    struct Grad {
        bool dec;
        double value;
        const char* out;
    };
    // In the decimal form a value below one has no leading zero (",5°"). Zero is "0°" in both
    // forms, while other GMS values take three degree digits: 9.5542361 is 9° 33' and 15.24996
    // seconds, written 15,25.
    for (const Grad& c : {Grad{true, 47, "47°"}, {true, 47.5, "47,5°"}, {true, 0.5, ",5°"}, {true, 0, "0°"},
                         {true, 12.123456, "12,123456°"}, {false, 0, "0°"}, {false, 47.5, "047°30'00,00~"},
                         {false, 9.5542361, "009°33'15,25~"}}) {
        // nGeoFormat is shared state that the formatting functions read: true selects decimal
        // degrees, false GMS. It has to be set before the call.
        tiklon::nGeoFormat = c.dec;
        EXPECT_EQ(tiklon::Format_GradText(c.value), s(c.out)) << c.dec << " " << c.value;
    }
}

TEST_F(Tool, PointTextsInBothFormsReadBackToTheHundredthOfASecond)
{
    struct Case {
        bool dec;
        double value;
        const char* latitude;
        const char* longitude;
    };
    // Both axes give texts of equal width: the latitude has a blank after the sign where the
    // longitude has its third degree digit. The plus sign is written out.
    for (const Case& c : {Case{true, -47.5, "- 47,500000", "-047,500000"}, {true, 12.5, "+ 12,500000", "+012,500000"},
                         {false, -47.5, "- 47°30'00,00~", "-047°30'00,00~"},
                         {false, 12.5, "+ 12°30'00,00~", "+012°30'00,00~"}}) {
        tiklon::nGeoFormat = c.dec;
        EXPECT_EQ(tiklon::Format_BreiteDec(c.value), s(c.latitude));
        EXPECT_EQ(tiklon::Format_LaengeDec(c.value), s(c.longitude));
    }
    tiklon::nGeoFormat = false;
    // 0.0000123° is 0.04428 seconds, is written as 0,04 and reads back as 0.0000111. 89.999999°
    // rounds up to 60,00 seconds and reads back as 90.
    for (const double value : {47.123456, -12.987654, 0.0000123, 89.999999, -179.5001, 9.5542361}) {
        // Rounded to the hundredth of a second, then to 7 decimals.
        const double expected = std::nearbyint(std::nearbyint(value * 360000) / 360000 * 1e7) / 1e7;
        // -179.5001 is no latitude, so it goes through the longitude text only.
        if (std::fabs(value) <= 90) {
            const QString lat = tiklon::Format_BreiteDec(value);
            EXPECT_NEAR(tiklon::Grad_GMSToDec(lat), expected, 1e-9) << lat.toStdString();
        }
        const QString lon = tiklon::Format_LaengeDec(value);
        EXPECT_NEAR(tiklon::Grad_GMSToDec(lon), expected, 1e-9) << lon.toStdString();
    }
}

TEST_F(Tool, LineLabelsFollowTheFormAndTheReferencePoints)
{
    tiklon::Dim_Geo_Linien();
    tiklon::arrGeoRfPkt[3].Lat = 47.5;  // latitude line 1 from P3
    tiklon::arrGeoRfPkt[6].Lat = -47;  // line 2 from P6
    tiklon::arrGeoRfPkt[9].Lat = 0;
    tiklon::arrGeoRfPkt[1].Lon = -12.25;  // longitude line 1 from P1
    tiklon::arrGeoRfPkt[2].Lon = 12.504236;  // 12°30'15,25"
    // Seven decimals on purpose: the label stops at six, while Grad keeps the full value.
    tiklon::arrGeoRfPkt[3].Lon = 123.4567891;
    struct Case {
        bool dec;
        std::int16_t kind;
        int line;
        double grad;
        const char* label;
    };
    for (const Case& c : {
             Case{true, 'B', 1, 47.5, "B47,5°"},
             {true, 'B', 2, -47, "-B47°"},
             {true, 'B', 3, 0, "B0°"},
             {true, 'L', 1, -12.25, "-L12,25°"},
             {false, 'B', 1, 47.5, "B47°30'"},
             {false, 'B', 2, -47, "-B47°"},
             {false, 'L', 1, -12.25, "-L12°15'"},
             {false, 'L', 2, 12.504236, "L012°30'15,25~"},  // hundredths: not shortened
             {true, 'L', 3, 123.4567891, "L123,456789°"},
         }) {
        SCOPED_TRACE(testing::Message() << c.dec << char(c.kind) << c.line);
        tiklon::nGeoFormat = c.dec;
        tiklon::Set_GeoLineLabel(c.line, c.kind);
        const tiklon::GeoLineParam& line =
            (c.kind == 'B' ? tiklon::arrBParm : tiklon::arrLParm)[size_t(c.line)];
        EXPECT_DOUBLE_EQ(line.Grad, c.grad);
        // Labels are fixed fields of 15 characters, so the expected text is padded with blanks, or
        // cut, to that length. A minus sign stands before the letter.
        EXPECT_EQ(line.Label.text(), s(c.label).leftJustified(15, QLatin1Char(' '), true));
    }
    // Another kind or a line beyond the records changes nothing.
    tiklon::Set_GeoLineLabel(1, 'X');
    tiklon::Set_GeoLineLabel(4, 'B');
    EXPECT_EQ(tiklon::arrBParm[1].Label.text().trimmed(), s("B47°30'"));

    // A decimal text is converted in the GMS form; a marked one only shortened.
    tiklon::nGeoFormat = false;
    EXPECT_EQ(tiklon::Format_LineLabel(QStringLiteral("  47,5"), QStringLiteral("B")), s("B47°30'"));
    EXPECT_EQ(tiklon::Format_LineLabel(QStringLiteral("12,25"), QStringLiteral("L")), s("L12°15'"));
    // Shortening also drops the leading zero and the ",00" of whole seconds.
    EXPECT_EQ(tiklon::Format_LineLabel(s("047°30'15,00~"), QStringLiteral("B")), s("B47°30'15~"));
    tiklon::nGeoFormat = true;
    EXPECT_EQ(tiklon::Format_LineLabel(QStringLiteral("47,5°"), QStringLiteral("B")), s("B47,5°"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Three longitude lines at x 10, 30, 50 (straight, sampled along y from 1
// in steps of 5) and three latitude lines at y 5, 20, 35 (straight, along x
// from 1), each course 10 samples long.
void setUpCourses(double west, double north)
{
    tiklon::nMapWidth = 9;
    tiklon::nMapHeight = 9;
    // Dim_Geo_Linien has to run before the records and courses are filled below.
    tiklon::Dim_Geo_Linien();
    const float xs[] = {10, 30, 50};
    const float ys[] = {5, 20, 35};
    for (int k = 1; k <= 3; ++k) {
        tiklon::GeoLineParam& l = tiklon::arrLParm[size_t(k)];
        l.T = 1;
        l.y = 1;
        l.x = xs[k - 1];
        l.S = 5;
        l.Grad = west - 0.1 * (k - 2);
        tiklon::GeoLineParam& b = tiklon::arrBParm[size_t(k)];
        b.T = 1;
        b.x = 1;
        b.y = ys[k - 1];
        b.S = 5;
        b.Grad = north - 0.1 * (k - 2);
        for (int j = 1; j <= 10; ++j) {
            // Samples count from 1, like the lines. The same value in all ten makes the line
            // straight.
            tiklon::arrLCourse.lines[size_t(k)][size_t(j)] = qint32(xs[k - 1]);
            tiklon::arrBCourse.lines[size_t(k)][size_t(j)] = qint32(ys[k - 1]);
        }
    }
}

TEST_F(Tool, PositionReadOutInterpolatesBetweenTheLines)
{
    tiklon::forms::frmMDI& main = start();
    struct Case {
        bool dec;
        double west, north;
        int x, y;
        int result;
        const char* panel2;
        const char* panel3;
        double lon, lat;
    };
    // The sign chooses the wording, West or Ost and Nord or Süd, and still appears in the number.
    // The courses end at 1 + 9 * 5 = 46, so a coordinate of 1000 is well past them and the result
    // is 0.
    for (const Case& c : {
             Case{true, -12.5, 47.5, 30, 20, 1, "Länge West:  -12,50000000° ", "Breite Nord: 47,50000000° ", -12.5,
                  47.5},
             {false, -12.5, 47.5, 30, 20, 1, "Länge West:  -012°30'00,00~ ", "Breite Nord: 47°30'00,00~ ", -12.5,
              47.5},
             {true, 12.5, -47.5, 40, 20, 1, "Länge Ost: 12,45000000° ", "Breite Süd:  -47,50000000° ", 12.45, -47.5},
             // Beyond the courses' rows: nothing written.
             {true, -12.5, 47.5, 30, 1000, 0, "", "", 0, 0},
             // Beyond their columns: the longitude stands, no latitude.
             {true, -12.5, 47.5, 1000, 20, 0, "", "", 0, 0},
         }) {
        SCOPED_TRACE(testing::Message() << c.dec << " " << c.x << "," << c.y);
        setUpCourses(c.west, c.north);
        tiklon::nGeoFormat = c.dec;
        // Emptied for each row, so that a text left by the row before can't pass for a new one.
        main.InfoBar->setPanelText(2, QString());
        main.InfoBar->setPanelText(3, QString());
        double lon = 0, lat = 0;
        EXPECT_EQ(tiklon::Format_GeoPosition(c.x, c.y, lon, lat), c.result);
        // The longitude is worked out and written before the latitude is tried, so a result of 0
        // can still leave panel 2 filled.
        if (c.x == 1000) {
            // The longitude of x 1000 lies beyond line 3 and is written.
            EXPECT_TRUE(main.InfoBar->panelText(2).startsWith(QStringLiteral("Länge West:  -")));
            EXPECT_EQ(main.InfoBar->panelText(3), QString());
            continue;
        }
        EXPECT_EQ(main.InfoBar->panelText(2), s(c.panel2));
        EXPECT_EQ(main.InfoBar->panelText(3), s(c.panel3));
        EXPECT_NEAR(lon, c.lon, 1e-9);
        EXPECT_NEAR(lat, c.lat, 1e-9);
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(Tool, PositionReadOutFailuresAskAndCancelEndsIt)
{
    tiklon::forms::frmMDI& main = start();
    // No graticule yet: Cancel ends the read-out at the first failure.
    tiklon::arrLParm.clear();
    testenv::host().answerMessage(ui::vbCancel);
    // Values that no read-out here would give, so the checks below show that the cancelled call
    // left both arguments alone.
    double lon = 1, lat = 2;
    EXPECT_EQ(tiklon::Format_GeoPosition(30, 20, lon, lat), -1);
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler: Pix->Grad"));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKCancel + ui::vbInformation);
    EXPECT_EQ(lon, 1);
    EXPECT_EQ(lat, 2);

    // Lines 2 and 3 of the longitudes at one place: a division by zero.
    setUpCourses(-12.5, 47.5);
    for (int j = 1; j <= 10; ++j)
        tiklon::arrLCourse.lines[3][size_t(j)] = 30;
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbCancel);
    EXPECT_EQ(tiklon::Format_GeoPosition(30, 20, lon, lat), -1);
    // Exactly one message: Cancel stops the read-out before the latitude can ask anything.
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text, vb::errorText(11));
    // OK goes on: the longitude of line 2 and both texts.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    main.InfoBar->setPanelText(2, QString());
    EXPECT_EQ(tiklon::Format_GeoPosition(30, 20, lon, lat), 1);
    EXPECT_DOUBLE_EQ(lon, -12.5);
    // This test never sets nGeoFormat, so the expected text depends on the GMS form being in force
    // from the start.
    EXPECT_EQ(main.InfoBar->panelText(2), QStringLiteral("Länge West:  -012°30'00,00") + M + QLatin1Char(' '));
}

}  // namespace
