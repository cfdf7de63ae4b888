// Reading a calibration file back into the tool: the key lines, the grid
// line of both kinds, point and corner lines, the check of degree texts,
// failures, and files the writer wrote.
#include "ToolFixture.h"

#include "calibration/CalFileWriter.h"
#include "calibration/CalFiles.h"
#include "calibration/CalibrationModel.h"
#include "calibration/GeoReference.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "support/SmallDisk.h"
#include "support/WrittenCalibration.h"

#include <QDir>
#include <QFile>

using namespace tooltest;

namespace {

// The slash at the end lets a test append a bare file name. VK_FIXTURES_DIR has to be a string
// literal, since it is joined to the rest at compile time.
const QString kFixtures = QStringLiteral(VK_FIXTURES_DIR "/calibration/");

// Writes the lines (CR LF after each) as the file to read and names it in strCalFile.
QString writeCal(const QStringList& lines, const QString& name = QStringLiteral("Muster.cal"))
{
    // Calls that use the default name share one path. WriteOnly truncates, so the second of two
    // such calls replaces the first file and nothing of its lines remains.
    const QString path = testenv::tempDir() + QLatin1Char('/') + name;
    QFile f(path);
    // On a failed open the function returns an empty path before it touches strCalFile.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The text is stored in Windows-1252, where "°" is one byte; in UTF-8 it would be two. join()
    // puts CR LF between the lines and the last piece ends the file, so {"a", "b"} becomes
    // "a\r\nb\r\n".
    f.write(vb::cp1252::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    f.close();
    // Read_CalFile takes no argument and finds its file through this global, so setting it is part
    // of preparing the test.
    tiklon::strCalFile = path;
    return path;
}

// A missing file and an empty one both give an empty array; a test that has to tell them apart
// must check that the file exists.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Zone and meridian of this line agree: UTM zone 32 has its central meridian at 32 * 6 - 183 = 9
// degrees. In the Gauss-Krüger line below it is 4 * 3 = 12 degrees.
const QString kUtmLine = QStringLiteral("Grid = UTM Zone:32 Mittelmeridian: 9° D:WGS-84 R: 496000 H: 5326000");
const QString kGkLine = QStringLiteral("Grid = GK  Zone:4 Mittelmeridian: 12° D:Potsdam R: 4468000 H: 5333000");
// Longitude and latitude come first, with decimal commas and a blank as padding in "+ 47". Then
// come the point's pixel (120, 95) and the place of its label (130, 80). Tests that alter a part
// put in text of the same length, so that the other columns stay where they are.
const QString kDecPoint = QStringLiteral("R1  +012,500000    + 47,750000    000120  000095   000130  000080");

// Gives each test an open map and fresh line arrays, so that a reading has something to work on.
// What a test reads stays in the tiklon globals until something sets them again, also between the
// rows of a case table.
class Reader : public Tool {
protected:
    void SetUp() override
    {
        Tool::SetUp();
        openPattern(400, 300);
        tiklon::Dim_Geo_Linien();
        // Comes last, so that whatever the host recorded while the map was opened does not count
        // in a test's message checks.
        testenv::host().reset();
    }
};

// Each row puts its line at the end of a complete UTM file and looks at the one value it sets.
// Values out of range are part of the table: HG 16 and -1 give 0, RA 0 gives 1 and RA 12 gives 10,
// nLabel 0 gives 1.
TEST_F(Reader, KeyLinesSetTheGridsLook)
{
    struct Case {
        const char* line;
        std::function<void()> check;
    };
    // The font's name is the text between "Font = " and "Sz", so the blank before "Sz" stays in it
    // and the expected name is "Arial ". A size of 0 must leave 8, the size of the row before.
    const Case cases[] = {
        {"Font = Arial Sz = 8",
         [] {
             EXPECT_EQ(tiklon::strGridFont, QStringLiteral("Arial "));
             EXPECT_EQ(tiklon::dGridFontSize, 8.0f);
         }},
        {"Font = Arial Sz = 0", [] { EXPECT_EQ(tiklon::dGridFontSize, 8.0f); }},
        {"HG = 16",
         [] {
             EXPECT_EQ(tiklon::nGridHG, 0);
             EXPECT_EQ(tiklon::nHG, 0);
         }},
        {"HG =-1", [] { EXPECT_EQ(tiklon::nGridHG, 0); }},
        {"HG = 12",
         [] {
             EXPECT_EQ(tiklon::nGridHG, 12);
             EXPECT_EQ(tiklon::nHG, 12);
         }},
        {"RA = 0", [] { EXPECT_EQ(tiklon::nGridRA, 1); }},
        {"RA = 12", [] { EXPECT_EQ(tiklon::nGridRA, 10); }},
        {"RA = 3", [] { EXPECT_EQ(tiklon::nGridRA, 3); }},
        {"Transparenz = Falsch", [] { EXPECT_FALSE(tiklon::bGridTransparent); }},
        {"Transparenz = Wahr", [] { EXPECT_TRUE(tiklon::bGridTransparent); }},
        {"Transp = ja", [] { EXPECT_TRUE(tiklon::bGridTransparent); }},
        {"Gwidth =  2500", [] { EXPECT_EQ(tiklon::nGwidth, 2500); }},
        {"Div = .25", [] { EXPECT_EQ(tiklon::dDiv, 0.25f); }},
        {"nLabel = 0", [] { EXPECT_EQ(tiklon::nLabel, 1); }},
        {"nLabel =  3", [] { EXPECT_EQ(tiklon::nLabel, 3); }},
        {"LnStil = 2", [] { EXPECT_EQ(tiklon::nGridLnStil, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Starts the flag at the opposite of what the row expects: true for "Transparenz =
        // Falsch", false for the other rows. A reader that ignored the line would otherwise pass
        // by luck.
        tiklon::bGridTransparent = QLatin1String(c.line).contains(QLatin1String("Falsch"));
        // The tested line stands last, so it also shows that a later key line wins: the row
        // "Gwidth =  2500" expects 2500 although "Gwidth =  500" stands above it.
        writeCal({kUtmLine, QStringLiteral("Gwidth =  500"), QStringLiteral("Xline = 125"), QStringLiteral("0 ; 496500 ; 5326700 ;   123 ;    87"),
                  QStringLiteral("1 ; 497500 ; 5325700 ;   248 ;   212"), QString::fromUtf8(c.line)});
        testenv::host().reset();
        EXPECT_TRUE(tiklon::Read_CalFile());
        c.check();
        // Whatever key line was added, the file must still count as UTM, which the model holds as
        // 20.
        EXPECT_EQ(tiklon::Map->Grid, 20);
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    }
    // What the metric preview computes anew, in a file without a grid line
    // (its geographic ending's distance check finds no points: Cancel).
    writeCal({QStringLiteral("Inclin = -.0125"), QStringLiteral("Xmap = 61"), QStringLiteral("Ymap = 175"),
              QStringLiteral("Xline = 62.5"), QStringLiteral("Yline = 12.25"), QStringLiteral("Div = .25")});
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbCancel);
    // The rows above left the grid at 20. It is cleared here so that the 0 expected after the
    // reading is not hidden by an old value.
    tiklon::Map->Grid = 0;
    tiklon::Dim_Geo_Linien();
    EXPECT_TRUE(tiklon::Read_CalFile());
    EXPECT_EQ(tiklon::Map->Grid, 0);
    // The file leaves out the zero before the decimal point, so "-.0125" has to be read as
    // -0.0125, sign included.
    EXPECT_DOUBLE_EQ(tiklon::dInclin, -0.0125);
    EXPECT_EQ(tiklon::nGridXmap, 61);
    EXPECT_EQ(tiklon::nGridYmap, 175);
    // 62.5, 12.25 and 0.25 have exact binary forms, so these float values can be compared for
    // equality.
    EXPECT_EQ(tiklon::dGridXline, 62.5f);
    EXPECT_EQ(tiklon::dGridYline, 12.25f);
    EXPECT_EQ(tiklon::dDiv, 0.25f);
    // The file has no nLabel line; 1 is expected, not the 3 that an earlier row read.
    EXPECT_EQ(tiklon::nLabel, 1);
}

// Reads grid lines with and without zone and meridian, and checks that the model, the grid dialog
// and the toolbar all agree with the file afterwards.
TEST_F(Reader, MetricGridLinesSetZoneMeridianAndDatum)
{
    struct Case {
        QString line;
        int grid;
        const char* zone;
        int meridian;
        const char* datum;
    };
    // The last two rows name no zone and no meridian. The UTM one follows a file with zone 4 and
    // meridian 12, yet expects "32T" and 9; the GK one follows that and expects "4" and 12. So the
    // values must suit the kind of grid and cannot be left over from the file before.
    const Case cases[] = {
        {kUtmLine, 20, "32", 9, "WGS-84"},
        {QStringLiteral("Grid = UTM Zone:32T Mittelmeridian: 9° D:WGS-84 R: 1 H: 2"), 20, "32T", 9, "WGS-84"},
        {QStringLiteral("Grid = UTM Zone:33 Mittelmeridian: 15° D:WGS-84 R: 1 H: 2"), 20, "33", 15, "WGS-84"},
        {kGkLine, 22, "4", 12, "Potsdam"},
        {QStringLiteral("Grid = UTM D:WGS-84 R: 1 H: 2"), 20, "32T", 9, "WGS-84"},
        {QStringLiteral("Grid = GK D:Potsdam R: 1 H: 2"), 22, "4", 12, "Potsdam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        writeCal({c.line, QStringLiteral("Gwidth =  500"), QStringLiteral("Xline = 125"),
                  QStringLiteral("0 ; 496500 ; 5326700 ;   123 ;    87"),
                  QStringLiteral("1 ; 497500 ; 5325700 ;   248 ;   212")});
        testenv::host().reset();
        EXPECT_TRUE(tiklon::Read_CalFile());
        EXPECT_EQ(tiklon::Map->Grid, c.grid);
        EXPECT_EQ(tiklon::strZone, QString::fromLatin1(c.zone));
        EXPECT_EQ(tiklon::nMeridian, c.meridian);
        EXPECT_EQ(tiklon::strMeridian, vb::Str(c.meridian));
        const tiklon::forms::frmGrid& d = *tiklon::frmGrid;
        // The dialog the reader loads is shown: while it is loaded, presses
        // on the map place points, and the user sees why.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.lblMeridian->text(), vb::Str(c.meridian) + QStringLiteral("°"));
        EXPECT_EQ(d.txtZone->text(), QString::fromLatin1(c.zone));
        EXPECT_EQ(tiklon::strKartendatum, QString::fromLatin1(c.datum));
        EXPECT_EQ(d.cmbGeoDatum->currentText(), QString::fromLatin1(c.datum));
        // The metric save writes this box: it shows the file's datum.
        EXPECT_EQ(d.cmbDatum->currentText(), QString::fromLatin1(c.datum));
        // The zone index is checked for Gauss-Krüger rows alone; both of them are in zone 4.
        if (c.grid == 22) {
            EXPECT_EQ(tiklon::nZoneIndex, 4);
        }
        // The file's spacing stays, shown as the preview shows its own.
        EXPECT_EQ(tiklon::nGwidth, 500);
        EXPECT_EQ(d.cmbGridSize->currentText(), QStringLiteral(" 500m"));
        EXPECT_EQ(d.cmdApply->text(), QStringLiteral("Weiter>>"));
        // Metres per map pixel, from the corners the preview fitted.
        EXPECT_DOUBLE_EQ(tiklon::dGridDist, 8.0);
        // A read metric calibration can be zoomed, coloured and widened like
        // a geographic one; digitising, "Ok" and "Del" wait for the points.
        for (const char* key : {"Grid", "Schrift", "Farbe", "Breite", "Lupe", "Reset"})
            EXPECT_TRUE(tiklon::frmMDI->button(QLatin1String(key))->isEnabled()) << key;
        for (const char* key : {"LnDigi", "Ok", "Del"})
            EXPECT_FALSE(tiklon::frmMDI->button(QLatin1String(key))->isEnabled()) << key;
    }
}

TEST_F(Reader, GeographicGridLineSetsDatumAndForm)
{
    // One point only: the distance check reports it, Cancel ends the checks.
    writeCal({QStringLiteral("Grid = GEO D:European_1950 F: DEC"), kDecPoint});
    testenv::host().answerMessage(ui::vbCancel);
    EXPECT_TRUE(tiklon::Read_CalFile());
    EXPECT_EQ(tiklon::Map->Grid, 18);
    EXPECT_EQ(tiklon::strKartendatum, QStringLiteral("European_1950"));
    EXPECT_EQ(tiklon::frmGrid->cmbGeoDatum->currentText(), QStringLiteral("European_1950"));
    EXPECT_TRUE(tiklon::frmGrid->optGeoDEC->isChecked());

    // An unknown datum becomes WGS-84 in the model and the metric box.
    writeCal({QStringLiteral("Grid = GEO D:CH-1903 F: DEC"), kDecPoint});
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbCancel);
    EXPECT_TRUE(tiklon::Read_CalFile());
    // The first reading left European_1950 in the model, so WGS-84 here proves that an unknown
    // name replaces the old datum and does not merely leave it standing.
    EXPECT_EQ(tiklon::strKartendatum, QStringLiteral("WGS-84"));
    EXPECT_EQ(tiklon::frmGrid->cmbDatum->currentText(), QStringLiteral("WGS-84"));
}

// Reads one point line in three shapes: complete, without a label place, and without a pixel. The
// degrees must arrive in all three; pixel, label and info text are compared for placed points
// alone.
TEST_F(Reader, PointLinesFillTheRecords)
{
    struct Case {
        QString line;
        int xTxt, yTxt;
        bool placed;
    };
    // The replacements are as long as the text they replace. The label columns become zeros in one
    // line, and the pixel's x alone becomes zero in the other.
    QString noLabel = kDecPoint;
    noLabel.replace(QStringLiteral("000130  000080"), QStringLiteral("000000  000000"));
    QString noPixel = kDecPoint;
    noPixel.replace(QStringLiteral("000120  000095"), QStringLiteral("000000  000095"));
    // A label at 0, 0 is put beside its point: 120 + 10 = 130 and 95 - 10 = 85. A pixel with x = 0
    // means the point is not placed, even though its y is still 95.
    const Case cases[] = {{kDecPoint, 130, 80, true}, {noLabel, 130, 85, true}, {noPixel, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // Without "F:" the first point line decides the form.
        writeCal({QStringLiteral("Grid = GEO D:WGS-84"), c.line});
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbCancel);  // the distance check of one point
        EXPECT_TRUE(tiklon::Read_CalFile());
        // The number in "R1" is the index of the record, so points count from 1 and entry 0 is not
        // the first point.
        const tiklon::GeoRfptRecord& p = tiklon::arrGeoRfPkt[1];
        EXPECT_DOUBLE_EQ(p.Lon, 12.5);
        EXPECT_DOUBLE_EQ(p.Lat, 47.75);
        // The record keeps the text as the file writes it, with sign, padding blank and comma,
        // beside the number parsed from it.
        EXPECT_EQ(p.LonText.trimmed(), QStringLiteral("+012,500000"));
        EXPECT_EQ(p.LatText.trimmed(), QStringLiteral("+ 47,750000"));
        EXPECT_EQ(tiklon::arrRefPkt[1].Status, c.placed);
        if (c.placed) {
            EXPECT_EQ(p.xPix, 120);
            EXPECT_EQ(p.yPix, 95);
            EXPECT_EQ(p.xTxt, c.xTxt);
            EXPECT_EQ(p.yTxt, c.yTxt);
            EXPECT_EQ(p.InfoText.trimmed(),
                      QStringLiteral("P1\r\nLänge :+012,500000\r\nBreite:+ 47,750000"));
        }
        EXPECT_TRUE(tiklon::frmGrid->optGeoDEC->isChecked());
        EXPECT_EQ(tiklon::strKartendatum, QStringLiteral("WGS-84"));
    }
}

TEST_F(Reader, ADegreeTextWithAPointIsRepairedOnYes)
{
    // The latitude keeps its comma, so the longitude alone gives rise to the repair question.
    QString line = kDecPoint;
    line.replace(QStringLiteral("+012,500000"), QStringLiteral("+012.500000"));
    // The form is known from the grid line, so the "." line is checked.
    writeCal({QStringLiteral("Grid = GEO D:WGS-84 F: DEC"), line});
    tiklon::nGeoFormat = true;
    // The answers are used in the order of the questions: Yes goes to the repair, Cancel to the
    // distance check, which complains about a single point. That second message is why the count
    // below is checked with "at least".
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbCancel);
    EXPECT_TRUE(tiklon::Read_CalFile());
    ASSERT_GE(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().messages().first(),
              QStringLiteral(" Sonderzeichen ° ', \u00a8 fehlt oder falsch positioniert\r+012.500000\rSoll der "
                             "Fehler repariert werden?"));
    EXPECT_EQ(tiklon::arrGeoRfPkt[1].LonText.trimmed(), QStringLiteral("+012,500000"));

    // A repair into the other form never fits: the fourth Yes gives up.
    QString text = QStringLiteral("+012.500000");
    tiklon::arrGeoRfPkt[1].Lon = 12.5;
    // The model now says degrees, minutes and seconds while the call below asks for the kind
    // "L_DEC". The two contradict each other, so no repair can satisfy the check.
    tiklon::nGeoFormat = false;
    testenv::host().reset();
    // Four answers for the four repair questions and the OK after them for the closing message add
    // up to the five messages expected.
    for (int i = 0; i < 4; ++i)
        testenv::host().answerMessage(ui::vbYes);
    testenv::host().answerMessage(ui::vbOK);
    // Brings the dialog's choice in line with nGeoFormat, whether the dialog was loaded before or
    // is loaded by this access.
    if (!tiklon::frmGrid.loaded() || tiklon::frmGrid->optGeoDEC->isChecked())
        tiklon::frmGrid->optGeoGMS->setChecked(true);
    EXPECT_EQ(tiklon::Check_Referenzpunkte(text, QStringLiteral("L_DEC"), 1), -1);
    ASSERT_EQ(testenv::host().messages().size(), 5);
    EXPECT_TRUE(testenv::host().lastMessage()->text.startsWith(QStringLiteral("Fehler kann nicht behoben werden.")));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehlerhafte Referenzpunkte"));

    // No leaves the text as it was, trimmed.
    text = QStringLiteral("  -12,5  ");
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbNo);
    // The refusal still gives -1, but the caller's text is changed in place: "  -12,5  " comes
    // back as "-12,5".
    EXPECT_EQ(tiklon::Check_Referenzpunkte(text, QStringLiteral("L_DEC"), 1), -1);
    EXPECT_EQ(text, QStringLiteral("-12,5"));
    // A kind without a template passes anything.
    EXPECT_EQ(tiklon::Check_Referenzpunkte(text, QStringLiteral("L_"), 1), 1);
}

// Shows the ways a corner line may look: fields parted by semicolons, fields parted by blanks, and
// fields left empty. No line names corner 2.
TEST_F(Reader, CornerLinesFillTheBoxesAndRecords)
{
    writeCal({kUtmLine, QStringLiteral("Gwidth =  500"), QStringLiteral("Xline = 125"),
              QStringLiteral("0 ; 496500 ; 5326700 ;   123 ;    87"),
              QStringLiteral("1          497500      5325700     248         212"),
              QStringLiteral("3 ;  ;  ;  ; ")});
    EXPECT_TRUE(tiklon::Read_CalFile());
    const tiklon::forms::frmGrid& d = *tiklon::frmGrid;
    // Empty fields become zeros as wide as their box: six digits, seven, five and five. The row
    // for corner 2 just keeps the index in step; the loop below leaves it out.
    const char* texts[4][4] = {{"496500", "5326700", "123", "87"},
                               {"497500", "5325700", "248", "212"},
                               {"", "", "", ""},
                               {"000000", "0000000", "00000", "00000"}};
    for (size_t i : {0, 1, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.txtX[i]->text(), QString::fromLatin1(texts[i][0]));
        EXPECT_EQ(d.txtY[i]->text(), QString::fromLatin1(texts[i][1]));
        EXPECT_EQ(d.txtPix_X[i]->text(), QString::fromLatin1(texts[i][2]));
        EXPECT_EQ(d.txtPix_Y[i]->text(), QString::fromLatin1(texts[i][3]));
        // Corners are stored from index 0, so corner i is record i, while the points of a
        // geographic file start at 1.
        const tiklon::GeoRfptRecord& p = tiklon::arrGeoRfPkt[i];
        EXPECT_EQ(p.LonText.trimmed(), QString::fromLatin1(texts[i][0]));
        EXPECT_DOUBLE_EQ(p.Lon, QByteArray(texts[i][0]).toDouble());
        EXPECT_DOUBLE_EQ(p.Lat, QByteArray(texts[i][1]).toDouble());
        EXPECT_EQ(p.xPix, QByteArray(texts[i][2]).toInt());
        EXPECT_EQ(p.yPix, QByteArray(texts[i][3]).toInt());
    }

    // Too few fields: the damaged-file message; Cancel ends the reading.
    writeCal({kUtmLine, QStringLiteral("2 ; 496500 ; 5326700")});
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbCancel);
    EXPECT_FALSE(tiklon::Read_CalFile());
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().lastMessage()->text.contains(QStringLiteral(" ist beschädigt.")));
    EXPECT_EQ(testenv::host().lastMessage()->title, vb::LoadResString(10));
}

// A corner's values go through the one reading of a coordinate value when
// the file is read: one it refuses is named as the file holds it. The file
// is the writer's own Gauss-Krüger file (zone 4) with one value damaged.
TEST_F(Reader, ACornerValueTheReadingRefusesIsNamed)
{
    struct Case {
        const char* from;
        const char* to;
        const char* message;  // the start of the message; empty: none
    };
    // The first row replaces a text with itself and shows that the file reads without a message
    // when undamaged. Blanks within a number are accepted. The first digit of a Gauss-Krüger
    // easting is its zone, so 3567000 belongs to zone 3 and does not fit a map in zone 4.
    const Case cases[] = {
        {"1 ; 4567000", "1 ; 4567000", ""},
        {"1 ; 4567000", "1 ; 4 567 000", ""},
        {"1 ; 4567000", "1 ; 45x7000", "Der Rechtswert 45x7000 von Eckpunkt b ist keine Zahl"},
        {"1 ; 4567000", "1 ; 3567000", "Der Rechtswert 3567000 von Eckpunkt b liegt in Zone 3, die Karte in Zone 4."},
        {"; 5633000", "; 5633,0,0", "Der Hochwert 5633,0,0 von Eckpunkt b ist keine Zahl"},
    };
    const QStringList written =
        calfile::metricLines(testenv::metricCalibration(testenv::CalSystem::GaussKrueger, QStringLiteral("Muster.bmp")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const QStringList lines = testenv::withReplaced(written, QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        // Stops the test at an empty list, which writeCal would otherwise turn into a file of one
        // blank line.
        ASSERT_FALSE(lines.isEmpty());
        const QString path = writeCal(lines);
        testenv::host().reset();
        // An answer is queued just for the rows that expect a message, so none is left over for
        // the next reading.
        if (*c.message)
            testenv::host().answerMessage(ui::vbOK);
        tiklon::Read_CalFile();
        const QStringList messages = testenv::host().messages();
        if (!*c.message) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
        EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.message))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith(QStringLiteral("\rEinlesen der Referenzkoordinaten aus der Kalibrierungsdatei:\r")
                                         + path))
            << messages[0].toStdString();
    }
}

TEST_F(Reader, FilesThatCannotBeReadGiveOneMessageAndFalse)
{
    tiklon::strCalFile = testenv::tempDir() + QStringLiteral("/fehlt.cal");
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_FALSE(tiklon::Read_CalFile());
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().lastMessage()->text.endsWith(
        QStringLiteral("Die folgende Datei konnte nicht geöffnet werden: ") + tiklon::strCalFile));

    // A point line without any degree form: OK goes on, Cancel gives false.
    writeCal({QStringLiteral("Grid = GEO D:WGS-84"),
              QStringLiteral("R1  +012.500000    + 47.750000    000120  000095   000130  000080")});
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbCancel);
    EXPECT_FALSE(tiklon::Read_CalFile());
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().lastMessage()->text.endsWith(
        QStringLiteral("Keine Formatangabe für die Koordinaten: Dezimal oder GG°MM'SS ?")));
}

// Grows the folder from no calibration file to one and then two. The menu for choosing a grid is
// enabled once there are two to choose from.
TEST_F(Reader, LoadFindsNoneOneOrSeveralFiles)
{
    const QString dir = testenv::tempDir() + QStringLiteral("/L");
    QDir().mkpath(dir);
    // The path alone matters: the bitmap is not created here, and the calibration files are found
    // by its folder and base name.
    tiklon::strMapPath = dir + QStringLiteral("/Karte.bmp");
    testenv::host().reset();
    EXPECT_FALSE(tiklon::Load_CalFile());
    EXPECT_FALSE(tiklon::frmMDI->mnuChooseGrid->Enabled());

    QFile::copy(kFixtures + QStringLiteral("utm32.cal"), dir + QStringLiteral("/Karte.cal"));
    EXPECT_TRUE(tiklon::Load_CalFile());
    EXPECT_EQ(tiklon::Map->Grid, 20);
    EXPECT_EQ(tiklon::nGwidth, 1000);
    EXPECT_EQ(tiklon::frmGrid->cmbDatum->currentText(), QStringLiteral("ETRS 89"));
    EXPECT_FALSE(tiklon::frmMDI->mnuChooseGrid->Enabled());

    // The second file differs in its ending, "GK3cal", which carries kind and zone, so both can
    // stand beside the same map.
    QFile::copy(kFixtures + QStringLiteral("gk3.cal"), dir + QStringLiteral("/Karte.GK3cal"));
    EXPECT_TRUE(tiklon::Load_CalFile());
    EXPECT_TRUE(tiklon::frmMDI->mnuChooseGrid->Enabled());
}

// A calibration file of random bytes or without a grid line: the tool says
// so, takes nothing from it and shows no grid.
TEST_F(Reader, AFileThatNamesNoGridIsReportedAndGivesNoGrid)
{
    const QString dir = testenv::tempDir() + QStringLiteral("/N");
    QDir().mkpath(dir);
    tiklon::strMapPath = dir + QStringLiteral("/Karte.bmp");
    QByteArray noise;
    // A fixed seed gives the same "random" bytes in each run, so a failure can be repeated. The
    // unsigned product wraps at 32 bits, and the top byte is used because the low bits of such a
    // generator repeat after short periods.
    quint32 seed = 4711;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise.append(char(seed >> 24));
    }
    // Three ways to name no grid: noise, an empty file, and sound key lines without a "Grid ="
    // line.
    for (const QByteArray& bytes : {noise, QByteArray(), QByteArray("Font = Courier Sz = 12\r\nXline = 100\r\n")}) {
        {
            // The braces end the life of the QFile, which closes it and writes its buffer out
            // before Load_CalFile opens the same path.
            QFile f(dir + QStringLiteral("/Karte.cal"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK);
        // Both values are set so that a change shows: the grid must go from 20 to 0, while "Font =
        // Courier" in the third file must not replace Arial.
        tiklon::strGridFont = QStringLiteral("Arial");
        tiklon::Map->Grid = 20;
        EXPECT_FALSE(tiklon::Load_CalFile());
        ASSERT_EQ(testenv::host().messages().size(), 1) << testenv::host().messages().join("|").toStdString();
        EXPECT_EQ(testenv::host().messages()[0],
                  QStringLiteral("Die Datei\r") + dir +
                      QStringLiteral("/Karte.cal\rist keine lesbare Kalibrierungsdatei: Sie nennt kein "
                                     "Koordinatennetz (UTM, Gau\u00df-Kr\u00fcger oder geografisch).\rDie Karte "
                                     "wird ohne Koordinatennetz gezeigt."));
        EXPECT_EQ(tiklon::Map->Grid, 0);
        EXPECT_EQ(tiklon::strGridFont, QStringLiteral("Arial"));  // nothing taken from it
        EXPECT_FALSE(tiklon::frmMDI->mnuGridDel->Enabled());
    }
}

TEST_F(Reader, MetricFilesReadBackAndSaveTheSameLines)
{
    for (const char* fixture : {"utm32.cal", "gk3.cal", "winpath.cal"}) {
        SCOPED_TRACE(fixture);
        const QString path = testenv::tempDir() + QStringLiteral("/Wald.cal");
        // QFile::copy does not overwrite, so without this the second and third fixtures would not
        // be copied and the first would be read again.
        QFile::remove(path);
        QFile::copy(kFixtures + QLatin1String(fixture), path);
        tiklon::strCalFile = path;
        testenv::host().reset();
        EXPECT_TRUE(tiklon::Read_CalFile());
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
        const QString text = vb::cp1252::decode(bytesOf(path));
        // Looks for the spacing and datum now held by the model and dialog in the text of the file
        // itself, so no expected values are listed per fixture. The " R:" after the datum makes
        // sure that the whole name matches, not just its beginning.
        EXPECT_TRUE(text.contains(QStringLiteral("Gwidth =  ") + QString::number(tiklon::nGwidth)));
        EXPECT_TRUE(text.contains(QStringLiteral("D:") + tiklon::frmGrid->cmbDatum->currentText() + QStringLiteral(" R:")));
    }
}

TEST_F(Reader, GeographicGoldenFilesReadBackIntoTheModel)
{
    for (const char* fixture : {"geo-dec.cal", "geo-gms.cal"}) {
        SCOPED_TRACE(fixture);
        tiklon::strCalFile = kFixtures + QLatin1String(fixture);
        testenv::host().reset();
        // The small golden map's graticule and distance checks complain.
        const bool dec = QLatin1String(fixture) == QLatin1String("geo-dec.cal");
        // The number of complaints differs: three OKs and a Yes for the decimal file, two OKs and
        // a Yes for the other. The Yes has to be queued after the OKs.
        for (int i = 0; i < (dec ? 3 : 2); ++i)
            testenv::host().answerMessage(ui::vbOK);
        testenv::host().answerMessage(ui::vbYes);
        EXPECT_TRUE(tiklon::Read_CalFile());
        EXPECT_EQ(tiklon::Map->Grid, 18);
        EXPECT_EQ(tiklon::dDiv, dec ? 0.01f : 0.05f);
        EXPECT_EQ(tiklon::nLabel, 1);
        const tiklon::GeoRfptRecord& p5 = tiklon::arrGeoRfPkt[5];
        EXPECT_EQ(p5.xPix, 30);
        EXPECT_EQ(p5.yPix, 20);
        EXPECT_EQ(p5.xTxt, 40);
        EXPECT_EQ(p5.yTxt, 30);
        // Point 5 is typed as 9°33'15,25 in the second file: 9 + 33/60 + 15.25/3600 = 9.5542361.
        // The decimal file holds 9,55.
        EXPECT_NEAR(p5.Lon, dec ? 9.55 : 9.5542361, 1e-6);
        EXPECT_NEAR(p5.Lat, 50.58, 1e-6);
        for (int n = 1; n <= 9; ++n)
            EXPECT_EQ(tiklon::arrRefPkt[size_t(n)].Status, n != 9) << n;
    }
}

}  // namespace

// A calibrated map opened on a full disk: its check log cannot be written.
// One message says so, and the log is skipped for the rest of that opening;
// the next opening tries again.
TEST_F(Reader, ACheckLogThatCannotBeWrittenIsReportedOnceAndSkippedForThatOpening)
{
    testenv::SmallDisk disk(8192);
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    // The example map with the file the tool wrote for it in a real run.
    const QString map = disk.path() + QStringLiteral("/Tal.bmp");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VK_BIN_DIR "/Beispiele/Karte.bmp"), map));
    QFile in(kFixtures + QStringLiteral("typed-dec.cal"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray cal = in.readAll();
    // The calibration file contains the path of its map. It is exchanged for the copy on the small
    // disk, so that the file fits the map opened here.
    cal.replace("/tmp/h67run/Karte.bmp", QFile::encodeName(map));
    {
        QFile out(disk.path() + QStringLiteral("/Tal.cal"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(cal);
    }
    // Filled after the map and its calibration file are in place, so the log is what no longer
    // fits.
    disk.fill();
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    tiklon::Open_MapFile(map);
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler: Schreib_Distanz"));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Log-Datei für Koordinatenprüfung kann nicht")))
        << shown[0].toStdString();
    // The failed log must not cost the user the grid: the geographic calibration is still taken.
    EXPECT_EQ(tiklon::Map->Grid, 18);
    // No empty or cut log is left behind.
    EXPECT_FALSE(QFileInfo::exists(disk.path() + QStringLiteral("/Tal.log")));

    disk.freeSpace();
    testenv::host().reset();
    tiklon::Open_MapFile(map);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'\n').toStdString();
    // Closes the log so that its text is in the file before the file is read below.
    tiklon::checkLog.close();
    EXPECT_TRUE(vb::cp1252::decode(vb::readFileBytes(disk.path() + QStringLiteral("/Tal.log")))
                    .startsWith(QStringLiteral("Karte: ") + map));
}
