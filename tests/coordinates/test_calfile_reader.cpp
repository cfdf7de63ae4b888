// Reading calibration files into the grid state: the shared fixtures, the
// keys' edge cases, failures and their messages, and the menu step.
#include "CalFixture.h"
#include "common/frmDialog.h"
#include "coordinates/GeoModel.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/StringTable.h"
#include "support/WrittenCalibration.h"

#include <gtest/gtest.h>

namespace {

using namespace coordinates;
using calfixture::CalTest;
using calfixture::metricLines;

// The character that stands for the seconds mark in the degree texts the reader stores.
const QString M = QStringLiteral("\u00a8");

// The record texts have a fixed length and are filled up with blanks on the right. A text already
// longer than n is not cut here, so such an expectation would fail instead of matching by chance.
QString pad(const QString& s, int n)
{
    return s.leftJustified(n, QLatin1Char(' '));
}

// The message of a failure the reader raises itself: the runtime's general text, resource text
// 713, the path and the detail, parted by CR. With an empty detail the message still ends in a CR.
QString readFailure(const QString& path, const QString& detail)
{
    return QStringLiteral("Anwendungs- oder objektdefinierter Fehler\r") + vb::LoadResString(713) +
           QLatin1Char('\r') + path + QLatin1Char('\r') + detail;
}

TEST_F(CalTest, MetricUtmFixture)
{
    // The file has to lie beside the map before it is read. ASSERT, because what follows looks at
    // global state that means nothing after a failed read.
    ASSERT_TRUE(read(copy(QStringLiteral("utm32.cal"))));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    EXPECT_EQ(Map->Grid, 20);
    EXPECT_EQ(strGridZone, QStringLiteral("32 Mittelmeridian:9"));
    EXPECT_EQ(nGridZone, 32);
    EXPECT_EQ(strKartendatum, QStringLiteral("ETRS 89"));
    EXPECT_EQ(nGridRechts, 496000);
    EXPECT_EQ(nGridHoch, 5326000);
    EXPECT_DOUBLE_EQ(dInclin, 0.0125);
    EXPECT_EQ(nGwidth, 1000);
    EXPECT_EQ(nLabel, 1);
    EXPECT_EQ(strGridFont, QStringLiteral("Arial"));
    EXPECT_FLOAT_EQ(dGridFontSize, 8);
    // The tool writes its corner code after "VG ="; here it is the grid's colour.
    EXPECT_EQ(nGridVG, 12);
    EXPECT_EQ(nGeoVG, 12);
    EXPECT_EQ(nGridHG, 15);
    EXPECT_EQ(nGridRA, 1);
    EXPECT_EQ(nGridXmap, 61);
    EXPECT_EQ(nGridYmap, 175);
    EXPECT_EQ(nGridXmap0, 61);
    EXPECT_EQ(nGridYmap0, 175);
    EXPECT_FLOAT_EQ(dGridXline, 125);
    EXPECT_FLOAT_EQ(dGridYline, 125);
    // Both scales belong to the spacings above: 125 pixels for 1000 m are 0.125 pixels per metre,
    // or 8 metres per pixel.
    EXPECT_DOUBLE_EQ(dPixPerMeter, 0.125);
    EXPECT_DOUBLE_EQ(dMeterPerPix, 8);
    EXPECT_EQ(nGridLnStil, 0);
    EXPECT_TRUE(bGridTransparent);
    EXPECT_FALSE(bKolvaniCal);
    EXPECT_EQ(nPosEinheit, 3);
    // Five entries, of which the first four are compared below. The index is the corner number
    // written in the file, and this file counts from 0.
    ASSERT_EQ(arrGeoRfPkt.size(), 5u);
    struct Corner {
        const char* rechts;
        const char* hoch;
        int x, y;
    };
    // The two set corners agree with the scale: 1000 m further right is 248 - 123 = 125 pixels,
    // and 1000 m less Hochwert is 212 - 87 = 125 pixels further down. Corners that are not set
    // keep their zeros as text, six digits for the Rechtswert and seven for the Hochwert.
    const Corner corners[] = {{"496500", "5326700", 123, 87},
                              {"497500", "5325700", 248, 212},
                              {"000000", "0000000", 0, 0},
                              {"000000", "0000000", 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(arrGeoRfPkt[i].BreiteText, pad(QString::fromLatin1(corners[i].rechts), 15)) << i;
        EXPECT_EQ(arrGeoRfPkt[i].LaengeText, pad(QString::fromLatin1(corners[i].hoch), 15)) << i;
        EXPECT_EQ(arrGeoRfPkt[i].xTxt, corners[i].x) << i;
        EXPECT_EQ(arrGeoRfPkt[i].yTxt, corners[i].y) << i;
    }
    // The map window's pen for the grid.
    EXPECT_EQ(Map->DrawBreite, 1);
    // The colour numbers reach the surface as colour values with red in the lowest byte: 12
    // becomes 0x0000FF, a red, and 15 becomes white.
    EXPECT_EQ(Map->surface().ForeColor(), 0x0000FF);
    EXPECT_EQ(Map->surface().BackColor(), 0xFFFFFF);
    // The menu step, with the header row saying "shown".
    EXPECT_TRUE(doc::bGridShow);
    // The caption names what a click would do next, so a shown grid offers "ausblenden".
    EXPECT_EQ(frmMDI->mnuGridonoff->Caption(), QStringLiteral("ausblenden"));
    EXPECT_EQ(frmMDI->mnuGridmake->Caption(), QStringLiteral("bearbeiten"));
    for (ui::MenuItem* item : {frmMDI->mnuGridonoff, frmMDI->mnuGridDel, frmMDI->mnuGridmake, frmMDI->mnuKoordinaten})
        EXPECT_TRUE(item->Enabled()) << item->Name().toStdString();
}

TEST_F(CalTest, MetricGaussKruegerFixtureAndAWindowsPath)
{
    ASSERT_TRUE(read(copy(QStringLiteral("gk3.cal"))));
    EXPECT_EQ(Map->Grid, 22);
    EXPECT_EQ(strGridZone, QStringLiteral("3 Mittelmeridian:9"));
    EXPECT_EQ(nGridZone, 3);
    EXPECT_EQ(strKartendatum, QStringLiteral("Potsdam"));
    // Six digits although the map is in zone 3: the reference stays in the form the file has it
    // in.
    EXPECT_EQ(nGridRechts, 512000);
    EXPECT_EQ(nGridHoch, 5596000);
    EXPECT_DOUBLE_EQ(dInclin, -0.0125);
    EXPECT_EQ(nGwidth, 500);
    // Half the spacing of the UTM file in metres and in pixels, so the scale is the same: 500 /
    // 62.5 = 8.
    EXPECT_FLOAT_EQ(dGridXline, 62.5f);
    // The one line style of the file goes to the metric grid and to the graticule alike.
    EXPECT_EQ(nGridLnStil, 2);
    EXPECT_EQ(nGeoLnStil, 2);
    EXPECT_EQ(arrGeoRfPkt[1].xTxt, 190);

    // Unrotated ("Inclin =  0"), and the map path is only information.
    ASSERT_TRUE(read(copy(QStringLiteral("winpath.cal"))));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    EXPECT_EQ(Map->Grid, 20);
    EXPECT_EQ(nGridZone, 33);
    EXPECT_EQ(strKartendatum, QStringLiteral("WGS 84"));
    // The state still held -0.0125 from the first file, so this 0 must have been read. The same
    // goes for the kind and the zone, which change from 22 to 20 and from 3 to 33.
    EXPECT_DOUBLE_EQ(dInclin, 0);
    EXPECT_EQ(nGwidth, 2000);
    EXPECT_DOUBLE_EQ(dMeterPerPix, 10);
    EXPECT_EQ(nPosEinheit, 3);
}

// What the calibration tool's writer lays out for each system, as the main
// program reads it: the grid kind, zone, datum and reference as written,
// and no message.
TEST_F(CalTest, EachSystemAsTheToolWritesIt)
{
    using testenv::CalSystem;
    struct Case {
        CalSystem system;
        int grid;
        const char* zone;
        int zoneNumber;
        const char* datum;
        int rechts, hoch;
    };
    // The two Gauß-Krüger rows are the same place with and without the zone digit. Both must come
    // through unchanged, since the reference sets the form of the map. Zone text and datum are
    // kept as written, with the degree sign and the hyphen.
    const Case cases[] = {
        {CalSystem::Utm, 20, "32 Mittelmeridian: 9\u00b0", 32, "WGS-84", 500000, 5330000},
        {CalSystem::GaussKrueger, 22, "4 Mittelmeridian:12\u00b0", 4, "Potsdam", 4564000, 5636000},
        {CalSystem::GaussKruegerSixDigits, 22, "4 Mittelmeridian:12\u00b0", 4, "Potsdam", 564000, 5636000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rechts);
        // Clears the messages of the row before, so that the check for none speaks about this file
        // alone.
        testenv::host().reset();
        ASSERT_TRUE(read(testenv::writeCalibration(map, c.system)));
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
        EXPECT_EQ(Map->Grid, c.grid);
        EXPECT_EQ(strGridZone, QString::fromUtf8(c.zone));
        EXPECT_EQ(nGridZone, c.zoneNumber);
        EXPECT_EQ(strKartendatum, QString::fromUtf8(c.datum));
        EXPECT_EQ(nGridRechts, c.rechts);
        EXPECT_EQ(nGridHoch, c.hoch);
        EXPECT_EQ(nGwidth, 1000);
        EXPECT_DOUBLE_EQ(dMeterPerPix, 10);
        EXPECT_EQ(nGridXmap, 100);
        EXPECT_EQ(arrGeoRfPkt[1].BreiteText.trimmed(), QString::number(c.rechts + 3000));
        // Corner 1 lies 3000 m right of the reference. At 10 m per pixel that is 300 pixels, from
        // x 100 to x 400.
        EXPECT_EQ(arrGeoRfPkt[1].xTxt, 400);
    }

    testenv::host().reset();
    ASSERT_TRUE(read(testenv::writeCalibration(map, CalSystem::Geographic)));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    EXPECT_EQ(Map->Grid, 18);
    EXPECT_EQ(strKartendatum, QStringLiteral("WGS-84"));
    EXPECT_TRUE(bCoordDEC);
    // The graticule points are counted from 1, and their degrees are stored as numbers beside the
    // texts, so a comparison needs no parsing.
    EXPECT_DOUBLE_EQ(arrGeoRfPkt[5].dLaenge, 9.1);
    EXPECT_DOUBLE_EQ(arrGeoRfPkt[5].dBreite, 48.2);
    EXPECT_EQ(arrGeoRfPkt[5].xPix, 500);
    EXPECT_EQ(arrGeoRfPkt[5].yPix, 375);
}

TEST_F(CalTest, GeographicDecimalFixture)
{
    ASSERT_TRUE(read(copy(QStringLiteral("geo-dec.cal"))));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    EXPECT_EQ(Map->Grid, 18);
    EXPECT_EQ(strKartendatum, QStringLiteral("ETRS 89"));
    EXPECT_TRUE(bCoordDEC);
    // These two flags are integers with the runtime's truth values, 0 and -1, so they are compared
    // as numbers.
    EXPECT_EQ(bMetricGrid, 0);
    EXPECT_EQ(bGeoGrid, -1);
    EXPECT_FLOAT_EQ(dDiv, 0.01f);
    EXPECT_EQ(nLabel, 2);
    EXPECT_EQ(nGridVG, 1);
    EXPECT_EQ(nPosEinheit, 3);

    const GeoRfptRecord& p1 = arrGeoRfPkt[1];
    EXPECT_DOUBLE_EQ(p1.dLaenge, 9.5);
    EXPECT_DOUBLE_EQ(p1.dBreite, 50.6);
    EXPECT_EQ(p1.xPix, 10);
    EXPECT_EQ(p1.yPix, 5);
    EXPECT_EQ(p1.xTxt, 20);
    EXPECT_EQ(p1.yTxt, -5);  // 0: 10 pixels above the point
    // The label is made from the stored texts of the point and filled up to 50 characters, in
    // which each CR LF counts as two.
    EXPECT_EQ(p1.PunktText, pad(QStringLiteral("P1\r\nLänge :+009,500000\r\nBreite :+ 50,600000"), 50));
    // Longitude line 1 shortened point 1's text; point 4's stays as read.
    EXPECT_EQ(p1.LaengeText, pad(QStringLiteral("+009,5"), 15));
    EXPECT_EQ(arrGeoRfPkt[4].LaengeText, pad(QStringLiteral("+009,500000"), 15));
    EXPECT_TRUE(arrRefPkt[1].bGesetzt);
    EXPECT_EQ(arrGeoRfPkt[2].xTxt, 40);  // 0: 10 pixels right of the point
    EXPECT_EQ(arrGeoRfPkt[2].yTxt, 15);
    // Point 9 is not placed: no label.
    EXPECT_FALSE(arrRefPkt[9].bGesetzt);
    EXPECT_EQ(arrGeoRfPkt[9].PunktText, QString(50, QLatin1Char(' ')));
    EXPECT_DOUBLE_EQ(arrGeoRfPkt[9].dBreite, 50.56);

    const GeoLineParam& b1 = arrBParm[1];
    EXPECT_FLOAT_EQ(b1.x, 10);
    EXPECT_FLOAT_EQ(b1.y, 5);
    EXPECT_EQ(b1.T, 1);
    EXPECT_FLOAT_EQ(b1.S, 5);
    EXPECT_EQ(b1.N, 9);
    EXPECT_EQ(b1.nStart, 10);
    EXPECT_FLOAT_EQ(b1.R, 1);
    EXPECT_DOUBLE_EQ(b1.dGrad, 50.6);
    // The line's label is its letter and the shortened degree text: trailing zeros go, so
    // 50,600000 becomes 50,6.
    EXPECT_EQ(b1.Text, pad(QStringLiteral("B+ 50,6°"), 15));
    // Line b2 takes point 6, l2 point 2; their texts become the short ones.
    EXPECT_DOUBLE_EQ(arrBParm[2].dGrad, 50.58);
    EXPECT_EQ(arrGeoRfPkt[6].BreiteText, pad(QStringLiteral("+ 50,58"), 15));
    EXPECT_EQ(arrLParm[2].Text, pad(QStringLiteral("L+009,55°"), 15));
    EXPECT_EQ(arrGeoRfPkt[2].LaengeText, pad(QStringLiteral("+009,55"), 15));
    EXPECT_FLOAT_EQ(arrLParm[2].x, 30);
    EXPECT_FLOAT_EQ(arrLParm[2].y, 1);  // straight: from pixel 1
    EXPECT_EQ(arrLParm[2].nStart, 1);
    EXPECT_EQ(arrBVerlauf[1], (std::vector<std::int16_t>{0, 5, 5, 5, 6, 6, 6, 6, 6, 7}));
    EXPECT_EQ(arrLVerlauf[3], (std::vector<std::int16_t>{0, 50, 50, 50, 50, 50, 50, 50, 50}));
}

// A file the calibration tool wrote from degrees typed in its dialog: the
// decimal comma fits the reader's templates, so nothing is asked.
TEST_F(CalTest, AFileOfTypedDecimalDegreesReadsWithoutARepair)
{
    ASSERT_TRUE(read(copy(QStringLiteral("typed-dec.cal"))));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    EXPECT_EQ(Map->Grid, 18);
    EXPECT_TRUE(bCoordDEC);
    const GeoRfptRecord& p5 = arrGeoRfPkt[5];
    EXPECT_DOUBLE_EQ(p5.dLaenge, 10.5);
    EXPECT_DOUBLE_EQ(p5.dBreite, 47.75);
    EXPECT_EQ(p5.xPix, 800);
    EXPECT_EQ(p5.yPix, 423);
    // Counted from 1, as slot 0 is no point of the file. All nine must be placed.
    for (int n = 1; n <= 9; ++n)
        EXPECT_TRUE(arrRefPkt[std::size_t(n)].bGesetzt) << n;
}

TEST_F(CalTest, GeographicGmsFixture)
{
    ASSERT_TRUE(read(copy(QStringLiteral("geo-gms.cal"))));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    EXPECT_EQ(Map->Grid, 18);
    EXPECT_FALSE(bCoordDEC);
    EXPECT_EQ(strKartendatum, QStringLiteral("Potsdam"));
    EXPECT_FLOAT_EQ(dDiv, 0.05f);
    // 9°33'15,25 is 9 + 33 / 60 + 15.25 / 3600 = 9.55423611..., stored rounded to seven places.
    // 50°34'48 on the next line comes out even: 34 / 60 + 48 / 3600 = 0.58.
    EXPECT_DOUBLE_EQ(arrGeoRfPkt[5].dLaenge, 9.5542361);
    EXPECT_DOUBLE_EQ(arrGeoRfPkt[5].dBreite, 50.58);
    EXPECT_EQ(arrGeoRfPkt[8].LaengeText, pad(QStringLiteral("+009°33'15,25") + M, 15));
    EXPECT_EQ(arrBParm[1].Text, pad(QStringLiteral("B+ 50°36'"), 15));
    EXPECT_EQ(arrBParm[2].Text, pad(QStringLiteral("B+ 50°34'48") + M, 15));
    // Not padded, because the letter, the degrees and the seconds mark fill the 15 characters
    // exactly.
    EXPECT_EQ(arrLParm[2].Text, QStringLiteral("L+009°33'15,25") + M);
    EXPECT_EQ(arrGeoRfPkt[3].BreiteText, pad(QStringLiteral("+ 50°36'"), 15));
}

TEST_F(CalTest, PkgAndSiblingProgramFiles)
{
    // One point: the modes of the two families cannot be computed.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    ASSERT_TRUE(read(copy(QStringLiteral("pkg.cal"))));
    // The host needs one queued answer for each box. Comparing the whole list also catches a third
    // message or a missing one.
    ASSERT_EQ(testenv::host().messages(), (QStringList{QStringLiteral("Division durch Null"),
                                                       QStringLiteral("Division durch Null")}));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Teilmodus_Fehler"));
    EXPECT_EQ(Map->Grid, 18);
    // The kind is geographic, yet the metric flag is set as well: this file brings a metric
    // reference along with its graticule.
    EXPECT_EQ(bMetricGrid, -1);
    // The title keeps the blank behind the digit; it is not trimmed.
    EXPECT_EQ(strGridTitle, QStringLiteral("4 "));
    EXPECT_DOUBLE_EQ(dRefRechts, 4500);
    EXPECT_DOUBLE_EQ(dRefHoch, 5500);
    EXPECT_EQ(strKartendatum, QStringLiteral("Potsdam"));
    EXPECT_TRUE(bCoordDEC);
    EXPECT_DOUBLE_EQ(arrGeoRfPkt[1].dLaenge, 1.0);
    EXPECT_FLOAT_EQ(dDiv, 0.5f);

    ASSERT_TRUE(read(copy(QStringLiteral("kolvani.cal"))));
    EXPECT_TRUE(bKolvaniCal);
    EXPECT_EQ(nGridVG, 9);  // the sibling's 3
    EXPECT_EQ(nGridHG, 12);  // the sibling's 10
    EXPECT_FALSE(bGridTransparent);  // always for its files
    EXPECT_EQ(Map->Grid, 20);
}

TEST_F(CalTest, KeyEdgeCases)
{
    // Each row carries its own check, because the keys end up in globals of different types.
    struct Case {
        QStringList lines;
        std::function<void()> check;
    };
    // A size directly behind the equals sign reads differently from one with a blank before it:
    // =12 gives 2 and =10 gives 8, but "= 10" gives 10. Colours outside 0 to 15 fall back, VG to 0
    // and HG to 7. In both Transparenz rows the first line sets the opposite of what the second
    // must leave, as the flag has no preset below; "False" ends up as transparent, "Falsch" does
    // not.
    const Case cases[] = {
        {{"Font = Times New Roman Sz =12"}, [] { EXPECT_FLOAT_EQ(dGridFontSize, 2); }},
        {{"Font = Arial Sz =10"}, [] { EXPECT_FLOAT_EQ(dGridFontSize, 8); }},
        {{"Font = Times New Roman Sz = 10"},
         [] {
             EXPECT_FLOAT_EQ(dGridFontSize, 10);
             EXPECT_EQ(strGridFont, QStringLiteral("Times New Roman"));
         }},
        // Taken by "Div", not as a font line.
        {{"Font = Divona Sz = 9"}, [] { EXPECT_EQ(strGridFont, QStringLiteral("Vorher")); }},
        {{"VG = 16"}, [] { EXPECT_EQ(nGridVG, 0); }},
        {{"VG = 14"}, [] { EXPECT_EQ(nGeoVG, 14); }},
        {{"HG = -1"}, [] { EXPECT_EQ(nGridHG, 7); }},
        {{"Transparenz =Falsch", "Transparenz =False"}, [] { EXPECT_TRUE(bGridTransparent); }},
        {{"Transparenz =Wahr", "Transparenz =Falsch"}, [] { EXPECT_FALSE(bGridTransparent); }},
        {{"RA = 15"},
         [] {
             EXPECT_EQ(nGridRA, 15);
             // An RA above 0 also sets the line width, here from the preset 20 to 10. The next row
             // shows that RA = 0 leaves a width read before it alone.
             EXPECT_EQ(nGridLnBreite, 10);
         }},
        {{"LnBreite = 4", "RA = 0"},
         [] {
             EXPECT_EQ(nGridRA, 0);
             EXPECT_EQ(nGridLnBreite, 4);
         }},
        {{"nLabel = 3"}, [] { EXPECT_EQ(nLabel, 3); }},
        {{"Grid = XYZ"}, [] { EXPECT_EQ(Map->Grid, 0); }},
        {{}, [] { EXPECT_EQ(Map->Grid, 0); }},
        // Without a grid line the keys of the grid kinds are ignored.
        {{"Inclin = 3", "0 ; 1 ; 2 ; 3 ; 4"}, [] { EXPECT_DOUBLE_EQ(dInclin, 0); }},
    };
    for (const Case& c : cases) {
        // Known values before each read show what a row leaves untouched: "Vorher" must survive
        // the Divona row. The globals carry over from row to row, so without this a result could
        // come from an earlier file.
        strGridFont = QStringLiteral("Vorher");
        dGridFontSize = 99;
        nGridVG = nGeoVG = nGridHG = 5;
        nGridRA = 0;
        nGridLnBreite = 20;
        dInclin = 0;
        Map->Grid = 0;
        // Read_CalFile returns True even for an empty file or an unknown grid name. That there is
        // no grid shows only in Map->Grid.
        EXPECT_TRUE(read(write(c.lines))) << c.lines.join("|").toStdString();
        c.check();
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << c.lines.join("|").toStdString();
    }
}

TEST_F(CalTest, AMetricFileTakesItsSpacingFromDivAndReadsItsCorners)
{
    // Div replaces the Gwidth of 1000 that metricLines writes earlier. The two corner lines use
    // both layouts the reader takes, fields parted by semicolons and fields parted by runs of
    // blanks.
    ASSERT_TRUE(read(write(metricLines({"Div = 500", "2 ; 600000 ; 5000000 ; 640 ; 480",
                                        "1          600100      5000100     641         481"}))));
    EXPECT_EQ(nGwidth, 500);
    // 500 m over the 100 pixels of Xline are 5 m per pixel.
    EXPECT_DOUBLE_EQ(dMeterPerPix, 5);
    EXPECT_DOUBLE_EQ(dPixPerMeter, 0.2);  // from the spacings: the file has no "PixPerMeter"
    // The number at the start of the line is the index, so corners may come in any order: 2 stands
    // before 1 here.
    EXPECT_EQ(arrGeoRfPkt[2].BreiteText.trimmed(), QStringLiteral("600000"));
    EXPECT_EQ(arrGeoRfPkt[2].yTxt, 480);
    EXPECT_EQ(arrGeoRfPkt[1].LaengeText.trimmed(), QStringLiteral("5000100"));
    EXPECT_EQ(arrGeoRfPkt[1].xTxt, 641);

    // A geographic file's "Div" is its division only (its graticule has no
    // points, so both interpolation modes fail).
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    ASSERT_TRUE(read(write({"Grid = GEO D:WGS 84", "Gwidth = 1000", "Div = .5"})));
    EXPECT_EQ(nGwidth, 1000);
    EXPECT_FLOAT_EQ(dDiv, 0.5f);
    EXPECT_EQ(strKartendatum, QStringLiteral("WGS 84"));
}

TEST_F(CalTest, ACornerLineWithThreeFieldsIsReportedAndTheReadGoesOn)
{
    // Xmap stands behind the broken line on purpose: its 77 can arrive only if the read goes on
    // after OK.
    const QString path = write(metricLines({"2 ; 600000 ; 5000000", "Xmap = 77"}));
    testenv::host().answerMessage(ui::vbOK);
    // A bad corner does not spoil the read. The result is still True and the grid kind stays.
    EXPECT_TRUE(read(path));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().messages()[0],
              readFailure(path, QStringLiteral("Kalibrierungsdatei fehlerhaft: Koordinatenlinie gebogen oder gerade?")));
    // The trailing blanks belong to the title and are compared with it.
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler:    "));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKCancel + ui::vbInformation);
    EXPECT_EQ(nGridXmap, 77);
    EXPECT_EQ(Map->Grid, 20);
}

TEST_F(CalTest, AMissingSpacingIsReportedCancelEndsTheRead)
{
    // There is no Gwidth line. A missing key is no error while the lines are read; it comes out in
    // the check after the last line, which lists the values it found.
    const QString path = write({"Grid = GK  Zone:4 Mittelmeridian:12 D:Potsdam R: 4500000 H: 5600000", "Inclin = 0",
                                "Xline = 50"});
    testenv::host().answerMessage(ui::vbCancel);
    EXPECT_FALSE(read(path));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().messages()[0],
              readFailure(path, QStringLiteral("Metrisches Koordinatennetz fehlerhaft:\rGauß-Krüger-Gitter\r"
                                               "Referenzpunkt Rechtswert =  4500000\r"
                                               "Referenzpunkt   Hochwert =  5600000\r"
                                               "Richtungswinkel d. Grids =  0\r"
                                               "Abstand der Gitterlinien =  0 Meter\r"
                                               "Abstand der Gitterlinien =  50 Pixel")));
    // A refused grid counts as not there, so the menu offers to make one, not to edit it.
    EXPECT_EQ(frmMDI->mnuGridmake->Caption(), QStringLiteral("erstellen"));
    EXPECT_TRUE(frmMDI->mnuGridmake->Enabled());
    EXPECT_EQ(Map->Grid, 22);  // the kind stays; the state holds what was read

    // OK goes on with the next check, which may speak too; the grid is not
    // built from what the checks refused.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    const QString bare = write({"Grid = UTM Zone:32 D:WGS 84 R: 0 H: 5000000", "Gwidth = 100"});
    // Needed because a key that a file lacks keeps its earlier value: the 50 pixels of the first
    // file would otherwise pass for this file's spacing.
    dGridXline = 0;
    EXPECT_FALSE(read(bare));
    // The host was not reset, so the count holds one message of the first read and two of this
    // one.
    EXPECT_EQ(testenv::host().messages().size(), 3);
    EXPECT_EQ(frmMDI->mnuGridmake->Caption(), QStringLiteral("erstellen"));
    EXPECT_EQ(Map->Grid, 0);
}

// A value beyond a single's range ("4e42", or digits split by blanks, which
// the number reader joins) is an overflow of its step, as the runtime's
// assignment was; the spacing stays unread and the end check names it.
TEST_F(CalTest, ASpacingBeyondTheSinglesRangeIsAnOverflowOfItsStep)
{
    // Without the blanks the digits read 0000400e040, which is 400e40 or 4e42, far above the
    // 3.4e38 a single can hold.
    const QString path = write({"Grid = UTM Zone:32 D:WGS 84 R: 500000 H: 5000000", "Inclin = 0", "Gwidth = 1000",
                                "Xline =  000040  0e040"});
    dGridXline = 0;
    // OK passes over the overflow, then Cancel answers the end check that finds the spacing still
    // 0.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbCancel);
    EXPECT_FALSE(read(path));
    ASSERT_EQ(testenv::host().messages().size(), 2);
    // The overflow is the runtime's own error, so its text stands where the general text of a
    // raised failure would be.
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(QStringLiteral("\u00dcberlauf\r")));
    EXPECT_TRUE(testenv::host().messages()[1].endsWith(QStringLiteral("Abstand der Gitterlinien =  0 Pixel")));
    EXPECT_EQ(dGridXline, 0.0f);
}

// The reference and the corners go through the one reading of a coordinate
// value: a value in no number form (or of another zone) is named, as the
// file holds it, and a refused reference draws no grid; the forms the grid
// labels print read as the plain digits. The file is the tool's own, with
// one value damaged.
TEST_F(CalTest, AReferenceOrCornerValueTheReadingRefusesIsNamed)
{
    // The common end of the messages for a value in no number form. The rows put the value and the
    // place it was found in before it.
    const QString notANumber =
        QStringLiteral(" ist keine Zahl: erlaubt sind Ziffern, Leerzeichen zwischen den Zifferngruppen und ein Dezimalkomma.");
    struct Case {
        const char* from;  // a text of the written Gauss-Krüger file (zone 4, R 4564000, H 5636000)
        const char* to;
        QString message;  // the description; empty: no message
        int grid;  // Map.Grid after the read
        int rechts, hoch;
    };
    // A refused reference value is stored as 0, its partner is kept, and no grid is drawn. A
    // refused corner is only named: the kind 22 and both reference values stay. In the Zone:3 row
    // the reference is the same as ever, but its leading 4 now contradicts the zone the file
    // names.
    const Case cases[] = {
        {"R: 4564000", "R: 45G4000", "Der Rechtswert 45G4000 des Referenzpunkts" + notANumber, 0, 0, 5636000},
        {"H: 5636000", "H: 5636OOO", "Der Hochwert 5636OOO des Referenzpunkts" + notANumber, 0, 4564000, 0},
        {"Zone:4", "Zone:3", QStringLiteral("Der Rechtswert 4564000 des Referenzpunkts liegt in Zone 4, die Karte in Zone 3."),
         0, 0, 5636000},
        {"R: 4564000", "R: 123456789",
         QStringLiteral("Der Rechtswert 123456789 des Referenzpunkts hat zu viele Stellen: sechs, vorne höchstens zwei "
                        "Ziffern der Zone."),
         0, 0, 5636000},
        {"1 ; 4567000", "1 ; 45x7000", "Der Rechtswert 45x7000 von Eckpunkt 1" + notANumber, 22, 4564000, 5636000},
        {"1 ; 4567000", "1 ; 3567000", QStringLiteral("Der Rechtswert 3567000 von Eckpunkt 1 liegt in Zone 3, die Karte in Zone 4."),
         22, 4564000, 5636000},
        {"; 5633000", "; 5633,0,0", "Der Hochwert 5633,0,0 von Eckpunkt 1" + notANumber, 22, 4564000, 5636000},
        // As the grid labels print them.
        {"R: 4564000 H: 5636000", "R: 4 564 000 H: 5 636 000", QString(), 22, 4564000, 5636000},
    };
    // Written once and copied for each row, so every row has exactly one change against a file
    // that reads without a message.
    const QStringList written = calfile::metricLines(testenv::metricCalibration(testenv::CalSystem::GaussKrueger, map));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const QStringList lines = testenv::withReplaced(written, QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        ASSERT_FALSE(lines.isEmpty());
        const QString path = testenv::writeCalibrationLines(map, lines);
        testenv::host().reset();
        if (!c.message.isEmpty())
            testenv::host().answerMessage(ui::vbOK);
        Map->Grid = 0;
        // A value of 1 tells the two outcomes apart: a refused value has to become 0, while one
        // the reader never touched would still be 1.
        nGridRechts = nGridHoch = 1;
        // The result follows the grid: False when the reference was refused, True when only a
        // corner was.
        ASSERT_EQ(read(path), c.grid != 0);
        const QStringList messages = testenv::host().messages();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        } else {
            ASSERT_EQ(messages.size(), 1) << messages.join("|").toStdString();
            // The description comes first here, in the place of the runtime's general text, and
            // nothing follows the path. readFailure builds the other order.
            EXPECT_EQ(messages[0], c.message + QLatin1Char('\r') + vb::LoadResString(713) + QLatin1Char('\r') + path);
            EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler:    "));
        }
        EXPECT_EQ(Map->Grid, c.grid);
        EXPECT_EQ(nGridRechts, c.rechts);
        EXPECT_EQ(nGridHoch, c.hoch);
    }
}

TEST_F(CalTest, CancelAtAMetricFailureLeavesNoGridAfterLoading)
{
    // The returned path is not needed, as Load_CalFile looks for the file beside the map itself.
    write({"Grid = UTM Zone:32 D:WGS 84 R: 0 H: 5000000"});
    testenv::host().answerMessage(ui::vbCancel);
    // True although the read was cancelled: the result says that a calibration file was found, not
    // that its grid can be used.
    EXPECT_TRUE(Load_CalFile());
    EXPECT_EQ(frmMDI->mnuGridmake->Caption(), QStringLiteral("erstellen"));
    EXPECT_EQ(Map->Grid, 0);  // Set_GridMenus got False
}

TEST_F(CalTest, AFileThatCannotBeReadLeavesTheStateAsItWas)
{
    // Fills the state first, so that the values checked at the end can be told from the starting
    // ones.
    ASSERT_TRUE(read(copy(QStringLiteral("utm32.cal"))));
    const QString gone = dir + QStringLiteral("/Fehlt.cal");
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_FALSE(read(gone));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    // Only the end is compared, which leaves open how the runtime words the file error.
    EXPECT_TRUE(testenv::host().messages()[0].endsWith(vb::LoadResString(713) + QLatin1Char('\r') + gone));
    EXPECT_EQ(nGridRechts, 496000);
    EXPECT_EQ(strKartendatum, QStringLiteral("ETRS 89"));
    EXPECT_EQ(nLabel, 1);
    EXPECT_EQ(arrGeoRfPkt.size(), 5u);
    EXPECT_EQ(Map->Grid, 20);
}

TEST_F(CalTest, AKeyTheFileLacksKeepsTheEarlierValue)
{
    // The spacings alone would give 100 / 1000 = 0.1 pixels per metre. A 0.5 after the second file
    // can therefore only be the first one's value.
    ASSERT_TRUE(read(write(metricLines({"PixPerMeter = .5", "HG = 3"}))));
    EXPECT_DOUBLE_EQ(dPixPerMeter, 0.5);
    ASSERT_TRUE(read(write(metricLines())));
    EXPECT_DOUBLE_EQ(dPixPerMeter, 0.5);
    EXPECT_EQ(nGridHG, 3);
}

TEST_F(CalTest, GeographicRecordEdgeCases)
{
    const QString head = QStringLiteral("Grid = GEO D:WGS 84");
    // The first point line without "'" or "," has no format: 5010, OK goes on.
    QString path = write({head, "R1  +009.500000    + 50.600000    000010  000005   000000  000000",
                          "R2  +009,550000    + 50,600000    000030  000005   000000  000000"});
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    // Both boxes are answered with OK, so the read counts as done although point 1 has no degrees.
    // Its pixel position is stored all the same.
    EXPECT_TRUE(read(path));
    ASSERT_EQ(testenv::host().messages().size(), 2);  // longitude and latitude of point 1
    EXPECT_EQ(testenv::host().messages()[0],
              readFailure(path, QStringLiteral("Keine Formatangabe für die Koordinaten: Dezimal oder GG°MM'SS ?")));
    EXPECT_DOUBLE_EQ(arrGeoRfPkt[1].dLaenge, 0);  // left as it was
    EXPECT_EQ(arrGeoRfPkt[1].xPix, 10);
    EXPECT_DOUBLE_EQ(arrGeoRfPkt[2].dLaenge, 9.55);  // the second line decides: DEC
    EXPECT_TRUE(bCoordDEC);

    // A text off its template: 5020 with an empty fourth part; OK still stores it.
    testenv::host().reset();
    // "F: DEC" in the grid line fixes the format beforehand, so the point line is judged by its
    // template alone and not by the question of format.
    path = write({head + QStringLiteral(" F: DEC"), "R4  +9,5000000     + 50,600000    000001  000005   000000  000000"});
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_TRUE(read(path));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().messages()[0], readFailure(path, QString()));
    EXPECT_DOUBLE_EQ(arrGeoRfPkt[4].dLaenge, 9.5);
    // xPix 1: not placed, label untouched.
    EXPECT_FALSE(arrRefPkt[4].bGesetzt);
    EXPECT_EQ(arrGeoRfPkt[4].PunktText, QString(50, QLatin1Char(' ')));

    // A line kind other than 1 or 2 is 5030; OK still reads the rest of the line.
    testenv::host().reset();
    // Kind 3 in the BParm header is stored without complaint. The failure comes only when line b1
    // makes use of it.
    path = write({head + QStringLiteral(" F: DEC"),
                  "R3  +009,600000    + 50,600000    000050  000005   000000  000000", "BParm = T3S5N3",
                  "b1x10y5S7R2/5/6/7/8/"});
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_TRUE(read(path));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].endsWith(
        QStringLiteral("Kalibrierungsdatei fehlerhaft: Koordinatenlinie gebogen oder gerade?")));
    // The x of 10 is not taken, since it depends on the kind of line, but y, S, R, the degree and
    // the course are read from the same line.
    EXPECT_FLOAT_EQ(arrBParm[1].x, 0);
    EXPECT_FLOAT_EQ(arrBParm[1].y, 5);
    EXPECT_EQ(arrBParm[1].nS, 7);
    EXPECT_FLOAT_EQ(arrBParm[1].R, 2);
    // Point 3 is the only point in the file, so this latitude must be its own.
    EXPECT_DOUBLE_EQ(arrBParm[1].dGrad, 50.6);
    EXPECT_EQ(arrBParm[1].Text.trimmed(), QStringLiteral("B+ 50,6°"));
    // The line offers four values, but N = 3 ends the course after the 7. The leading 0 is the
    // unused index.
    EXPECT_EQ(arrBVerlauf[1], (std::vector<std::int16_t>{0, 5, 6, 7}));  // N = 3

    // A "b" line before its header finds T 0.
    testenv::host().reset();
    path = write({head + QStringLiteral(" F: DEC"), "b1x10y5S0R1/5/"});
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_TRUE(read(path));
    EXPECT_EQ(testenv::host().messages().size(), 1);
}

class CalTestGridHidden : public CalTest {
protected:
    // Opens the map with the other header value before each test; the fixture's own -1 means that
    // the grid is shown.
    void SetUp() override { openWith(-2); }
};

TEST_F(CalTestGridHidden, TheMenuStepFollowsTheHeaderRow)
{
    // Starts from the shown state, so that both the flag and the caption have to change for the
    // test to pass.
    frmMDI->mnuGridonoff->setCaption(QStringLiteral("ausblenden"));
    doc::bGridShow = true;
    ASSERT_TRUE(read(copy(QStringLiteral("geo-dec.cal"))));
    EXPECT_FALSE(doc::bGridShow);
    EXPECT_EQ(frmMDI->mnuGridonoff->Caption(), QStringLiteral("einblenden"));
    EXPECT_EQ(frmMDI->mnuGridmake->Caption(), QStringLiteral("bearbeiten"));
}

TEST_F(CalTest, ZoneNumbers)
{
    struct Case {
        const char* zone;
        int number;
    };
    // The digits may stand behind a letter or be parted by a blank, and at most three are taken:
    // U32 and "3 2" give 32, 1234 gives 123. The meridian's digits later in the text are not
    // added, so the second row is 4.
    for (const Case c : {Case{"32 Mittelmeridian:9", 32}, {" 4 Mittelmeridian:12", 4}, {"U32", 32}, {"3 2", 32},
                         {"1234", 123}, {"", -1}}) {
        // Only the row without a number opens a box. An answer queued for the others would be left
        // over.
        if (c.number < 0)
            testenv::host().answerMessage(ui::vbOK);
        EXPECT_EQ(getZoneNumber(QString::fromUtf8(c.zone)), c.number) << c.zone;
    }
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_EQ(getZoneNumber(QStringLiteral("Zone")), -1);
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Keine Zonennummer gefunden."));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("getZoneNumber"));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly + ui::vbInformation);
    // Only the first character decides, and an empty text is no digit.
    EXPECT_TRUE(isDigit(QStringLiteral("7a")));
    EXPECT_FALSE(isDigit(QStringLiteral("a7")));
    EXPECT_FALSE(isDigit(QString()));
}

TEST_F(CalTest, OpeningAMapLoadsItsCalibrationFile)
{
    copy(QStringLiteral("utm32.cal"));
    // The fixture has already opened the map without a calibration file. It is closed so that the
    // menu command runs the whole way from the file dialog to the grid.
    Map.unload();
    testenv::host().answerFile(map);
    frmMDI->mnuMapLoad_Click();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    EXPECT_EQ(Map->Grid, 20);
    EXPECT_EQ(strCalFile, dir + QStringLiteral("/Wald.cal"));
    EXPECT_EQ(nPosEinheit, 3);
    EXPECT_EQ(frmMDI->mnuGridmake->Caption(), QStringLiteral("bearbeiten"));
    for (ui::MenuItem* item : {frmMDI->mnuGridonoff, frmMDI->mnuGridDel, frmMDI->mnuGridmake, frmMDI->mnuKoordinaten})
        EXPECT_TRUE(item->Enabled()) << item->Name().toStdString();
    // With a single file there is nothing to choose between.
    EXPECT_FALSE(frmMDI->mnuChooseGrid->Enabled());

    // Two files: the chooser, nothing read.
    copy(QStringLiteral("gk3.cal"), QStringLiteral("Wald.GK3cal"));
    // A mark the second file would overwrite with its 512000; it must still be there after the
    // chooser opens.
    nGridRechts = 1;
    EXPECT_TRUE(Load_CalFile());
    EXPECT_TRUE(frmMDI->mnuChooseGrid->Enabled());
    EXPECT_TRUE(frmDialog.loaded());
    EXPECT_EQ(nGridRechts, 1);
    // The unit and the grid kind are cleared before the user chooses, although the map was showing
    // the UTM grid a moment ago.
    EXPECT_EQ(nPosEinheit, 0);
    EXPECT_EQ(Map->Grid, 0);
}

// A spacing of 0 is reported; after OK the map has no grid rather than
// one whose labels all read the same.
TEST_F(CalTest, AZeroSpacingIsReportedAndDrawsNoGrid)
{
    calfile::MetricCalibration values = testenv::metricCalibration(testenv::CalSystem::Utm, map);
    // Both have to be 0, because in a metric file a Div line sets the spacing as well and would
    // replace the zero of Gwidth.
    values.gwidth = 0;
    values.div = 0;
    testenv::writeCalibration(map, values);
    testenv::host().answerMessage(ui::vbOK);
    // True here too: the file was found, only its grid was refused after the OK.
    EXPECT_TRUE(Load_CalFile());
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].contains(QStringLiteral("Abstand der Gitterlinien =  0 Meter")));
    EXPECT_EQ(Map->Grid, 0);
    EXPECT_EQ(nPosEinheit, 0);  // the read-out stays in pixels
    EXPECT_EQ(frmMDI->mnuGridmake->Caption(), QStringLiteral("erstellen"));
    EXPECT_FALSE(frmMDI->mnuKoordinaten->Enabled());
    EXPECT_FALSE(frmMDI->mnuGridonoff->Enabled());
}

// A calibration file of random bytes or without a grid line: the user is
// told, and the map opens without a grid.
TEST_F(CalTest, AFileThatNamesNoGridIsReportedWhenTheMapOpens)
{
    QByteArray noise;
    // A fixed start value makes the noise the same in every run. The unsigned product wraps at 32
    // bits by definition, and the top byte of each step is used.
    quint32 seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise.append(char(seed >> 24));
    }
    // Noise, an empty file, and one whose keys are valid but which has no grid line. The last must
    // not leave its font behind either, which the check for Arial at the end shows.
    for (const QByteArray& bytes : {noise, QByteArray(), QByteArray("Font = Courier Sz = 12\r\nXline = 100\r\n")}) {
        {
            // The inner block closes the file, so its bytes are on disk before the map is opened.
            QFile f(dir + QStringLiteral("/Wald.cal"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        Map.unload();
        testenv::host().reset();
        // Set again in each round, so that a font taken from one file cannot be hidden by the
        // next.
        strGridFont = QStringLiteral("Arial");
        testenv::host().answerFile(map).answerMessage(ui::vbOK);
        frmMDI->mnuMapLoad_Click();
        // The bad file costs only the grid: the map itself has to be open after the OK.
        ASSERT_TRUE(Map.loaded());
        ASSERT_EQ(testenv::host().messages().size(), 1) << testenv::host().messages().join("|").toStdString();
        EXPECT_EQ(testenv::host().messages()[0],
                  QStringLiteral("Die Datei\r") + dir +
                      QStringLiteral("/Wald.cal\rist keine lesbare Kalibrierungsdatei: Sie nennt kein Koordinatennetz "
                                     "(UTM, Gau\u00df-Kr\u00fcger oder geografisch).\rDie Karte wird ohne "
                                     "Koordinatennetz gezeigt."));
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Kalibrierungsdatei"));
        EXPECT_EQ(Map->Grid, 0);
        EXPECT_EQ(nPosEinheit, 0);
        EXPECT_EQ(frmMDI->mnuGridmake->Caption(), QStringLiteral("erstellen"));
        EXPECT_FALSE(frmMDI->mnuKoordinaten->Enabled());
        EXPECT_EQ(strGridFont, QStringLiteral("Arial"));  // nothing taken from it
    }
}

TEST_F(CalTest, LoadingFindsNothingWithoutAMapOrAFile)
{
    EXPECT_FALSE(Load_CalFile());  // no file beside the map
    EXPECT_EQ(Map->Grid, 0);
    // The height is a global other tests rely on, so it is put back at the end.
    const float height = doc::dMapHeightMM;
    // A height of 0 is how the loader knows that no map is open.
    doc::dMapHeightMM = 0;
    frmMDI->mnuChooseGrid->setEnabled(true);
    nPosEinheit = 3;
    Map->Grid = 20;
    EXPECT_FALSE(Load_CalFile());
    EXPECT_FALSE(frmMDI->mnuChooseGrid->Enabled());
    EXPECT_EQ(nPosEinheit, 0);
    // Leaving without a map resets the unit and the chooser but not the grid kind, unlike the
    // search above, which ends with kind 0.
    EXPECT_EQ(Map->Grid, 20);
    doc::dMapHeightMM = height;
}

TEST_F(CalTest, ClosingTheMapEmptiesAGraticule)
{
    ASSERT_TRUE(read(copy(QStringLiteral("geo-dec.cal"))));
    // Makes sure there is a graticule to empty; otherwise the zeros below would prove nothing.
    ASSERT_EQ(arrBParm[1].N, 9);
    Map.unload();
    // The slots stay and only their contents go, so code that uses a fixed index still finds an
    // entry after closing.
    ASSERT_EQ(arrBParm.size(), 4u);
    EXPECT_EQ(arrBParm[1].N, 0);
    EXPECT_DOUBLE_EQ(arrBParm[1].dGrad, 0);
    ASSERT_EQ(arrGeoRfPkt.size(), 10u);
    EXPECT_EQ(arrGeoRfPkt[1].xPix, 0);
    // The drawn labels shrink to the unused entry 0, which leaves no line to draw.
    EXPECT_EQ(arrBText.size(), 1u);
    EXPECT_FLOAT_EQ(dDiv, 0);
}

}  // namespace
