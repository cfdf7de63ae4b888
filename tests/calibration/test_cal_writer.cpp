// Writing calibration files from the tool's model: the file name, the
// lines of both kinds, the shared golden files and failed writes.
#include "ToolFixture.h"

#include "calibration/CalFileWriter.h"
#include "calibration/CalSaveTarget.h"
#include "calibration/CalFiles.h"
#include "calibration/CalibrationModel.h"
#include "common/ProtectedFiles.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/SharedState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace tooltest;

namespace {

// Ends in a slash, so a fixture's name can be appended directly.
const QString kFixtures = QStringLiteral(VK_FIXTURES_DIR "/calibration/");
// The mark the tool sets after seconds, as in 15,25¨. Windows-1252 has a byte for it, so it can be
// written to the file.
const QString M = QStringLiteral("\u00a8");

// Returns raw bytes without decoding, so that a comparison with a golden file also covers line
// ends and encoding.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The lines of a written file, split at CR LF: a "+CR" line keeps its CR.
QStringList linesOf(const QString& path)
{
    // Some lines are written with a CR of their own before the CR LF. "Div = 0\r\r\n" splits into
    // "Div = 0\r", and the expected texts in the tests end in "\r" for that reason.
    QStringList lines = vb::cp1252::decode(bytesOf(path)).split(QStringLiteral("\r\n"));
    // The CR LF that ends the file leaves one empty piece behind. Just that one is dropped; an
    // empty line in the middle stays and counts in the line numbers.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The model of the shared geographic golden files: a map of 60 x 40
// pixels, nine points (point 9 not placed), short courses.
void setUpGeographic(bool dec)
{
    // The map's size is set before Dim_Geo_Linien is called, then the arrays are filled. The rest
    // of this function relies on that order.
    tiklon::nMapWidth = 60;
    tiklon::nMapHeight = 40;
    tiklon::Dim_Geo_Linien();
    // The nine points form a grid of three by three: the longitudes belong to the columns and the
    // latitudes to the rows.
    const char* decLon[] = {"+009,500000", "+009,550000", "+009,600000"};
    const char* decLat[] = {"+ 50,600000", "+ 50,580000", "+ 50,560000"};
    // P2's seconds mark typed as a double quote.
    const QString gmsLon[] = {QStringLiteral("+009°30'00,00") + M, QStringLiteral("+009°33'15,25\""),
                              QStringLiteral("+009°36'00,00") + M};
    const QString gmsLat[] = {QStringLiteral("+ 50°36'00,00") + M, QStringLiteral("+ 50°34'48,00") + M,
                              QStringLiteral("+ 50°33'36,00") + M};
    // Each row holds the pixel's x and y, then the label's x and y. The last one is all zeros,
    // which marks point 9 as not placed.
    const int pixels[9][4] = {{10, 5, 20, 0}, {30, 5, 0, 15}, {50, 5, 0, 0}, {10, 20, 0, 0}, {30, 20, 40, 30},
                              {50, 20, 0, 0}, {10, 35, 0, 0}, {30, 35, 0, 0}, {0, 0, 0, 0}};
    for (int k = 0; k < 9; ++k) {
        // Records count from 1 while k counts from 0. For k = 4 this is point 5 in row 1, column
        // 1: longitude 9,55, latitude 50,58, pixel (30, 20).
        tiklon::GeoRfptRecord& p = tiklon::arrGeoRfPkt[size_t(k + 1)];
        const int row = k / 3, column = k % 3;
        p.LonText = dec ? QString::fromLatin1(decLon[column]) : gmsLon[column];
        p.LatText = dec ? QString::fromLatin1(decLat[row]) : gmsLat[row];
        p.xPix = pixels[k][0];
        p.yPix = pixels[k][1];
        p.xTxt = pixels[k][2];
        p.yTxt = pixels[k][3];
    }
    // Three courses along the latitudes with nine values each and three along the longitudes with
    // eight each. The resize calls below must match these lengths.
    const std::vector<std::vector<qint32>> b = {
        {5, 5, 5, 6, 6, 6, 6, 6, 7}, {20, 20, 20, 20, 21, 21, 21, 21, 21}, {35, 35, 35, 35, 35, 36, 36, 36, 36}};
    const std::vector<std::vector<qint32>> l = {{10, 10, 10, 10, 10, 10, 10, 10}, {30, 30, 30, 30, 30, 30, 30, 30},
                                                {50, 50, 50, 50, 50, 50, 50, 50}};
    tiklon::arrBCourse.resize(9);
    tiklon::arrLCourse.resize(8);
    const float bY[] = {5, 20, 35};
    const float lX[] = {10, 30, 50};
    for (int i = 1; i <= 3; ++i) {
        tiklon::GeoLineParam& bl = tiklon::arrBParm[size_t(i)];
        bl.T = 1;
        bl.S = 5;
        bl.N = 9;
        bl.x = 10;
        bl.y = bY[i - 1];
        bl.R = 1;
        tiklon::GeoLineParam& ll = tiklon::arrLParm[size_t(i)];
        ll.T = 2;
        ll.S = 5;
        ll.N = 8;
        ll.x = lX[i - 1];
        ll.y = 1;
        ll.R = 1;
        // Values go to entries 1 and up; entry 0 of a course is not filled.
        for (size_t j = 0; j < b[size_t(i - 1)].size(); ++j)
            tiklon::arrBCourse.lines[size_t(i)][j + 1] = b[size_t(i - 1)][j];
        for (size_t j = 0; j < l[size_t(i - 1)].size(); ++j)
            tiklon::arrLCourse.lines[size_t(i)][j + 1] = l[size_t(i - 1)][j];
    }
    // True stands for the decimal form and false for degrees, minutes and seconds. It has to agree
    // with the texts put into the records above.
    tiklon::nGeoFormat = dec;
    tiklon::strKartendatum = dec ? QStringLiteral("ETRS 89") : QStringLiteral("Potsdam");
    tiklon::dDiv = dec ? 0.01f : 0.05f;
    tiklon::nLabel = 2;
    tiklon::nGridHG = 15;
    tiklon::nGridRA = 1;
    tiklon::nGridLnStil = 0;
    tiklon::bGridTransparent = true;
}

// The metric model of the shared golden files.
struct Metric {
    const char* fixture;
    bool gk;
    std::int16_t style;
    const char* path;
    const char* zone;
    const char* meridian;
    const char* datum;
    qint32 x0, y0;
    double inclin;
    qint32 gwidth;
    qint32 xmap, ymap;
    float xline;
    double ppm;
    const char* a[4];
    const char* b[4];
};

// Sets each global that the metric cases vary and returns the lines without writing them. Because
// all are set anew on each call, what the writer substituted for one case does not reach the next.
QStringList metricLinesFor(const Metric& m)
{
    tiklon::strMapPath = QString::fromLatin1(m.path);
    tiklon::nGridX0 = m.x0;
    tiklon::nGridY0 = m.y0;
    tiklon::dInclin = m.inclin;
    tiklon::nGwidth = m.gwidth;
    // Zero here, and the empty font and size 0 below, leave these values for the writer to fill
    // in. The tests check what it puts there.
    tiklon::dDiv = 0;
    tiklon::nLabel = 1;
    tiklon::strGridFont.clear();
    tiklon::dGridFontSize = 0;
    tiklon::nGridHG = 15;
    tiklon::nGridRA = 1;
    tiklon::nGridXmap = m.xmap;
    tiklon::nGridYmap = m.ymap;
    tiklon::dGridXline = m.xline;
    // Takes xline for both directions, so the cells of these test grids are square.
    tiklon::dGridYline = m.xline;
    tiklon::dPixPerMeter = m.ppm;
    tiklon::nGridLnStil = m.style;
    tiklon::bGridTransparent = true;
    tiklon::MetricSave save;
    save.gaussKrueger = m.gk;
    save.stil = m.style;
    save.zone = QString::fromLatin1(m.zone);
    save.meridian = QString::fromLatin1(m.meridian);
    save.datum = QString::fromLatin1(m.datum);
    save.cornerCode = 12;
    // Two corners are filled; the others stay as MetricSave creates them and come out as zeros in
    // the file.
    save.corners[0] = {QString::fromLatin1(m.a[0]), QString::fromLatin1(m.a[1]), QString::fromLatin1(m.a[2]),
                       QString::fromLatin1(m.a[3])};
    save.corners[1] = {QString::fromLatin1(m.b[0]), QString::fromLatin1(m.b[1]), QString::fromLatin1(m.b[2]),
                       QString::fromLatin1(m.b[3])};
    return tiklon::Metric_CalLines(save);
}

TEST_F(Tool, MetricGoldenFilesAreWrittenByteForByte)
{
    // In each row the pixels per metre fit the spacing: 125 / 1000 = 0.125, 62.5 / 500 = 0.125 and
    // 200 / 2000 = 0.1.
    const Metric cases[] = {
        {"utm32.cal", false, 0, "/daten/karten/Wald.bmp", "32", "9", "ETRS 89", 496000, 5326000, 0.0125, 1000, 61,
         175, 125, 0.125, {"496500", "5326700", "123", "87"}, {"497500", "5325700", "248", "212"}},
        {"gk3.cal", true, 2, "/daten/karten/Wald.bmp", "3", "9", "Potsdam", 512000, 5596000, -0.0125, 500, 40, 210,
         62.5f, 0.125, {"512300", "5596800", "78", "110"}, {"513200", "5595900", "190", "222"}},
        {"winpath.cal", false, 0, "C:\\Karten\\Karte.bmp", "33", "15", "WGS 84", 388000, 5712000, 0, 2000, 100, 300,
         200, 0.1, {"388400", "5712900", "140", "210"}, {"390100", "5711100", "310", "390"}},
    };
    for (const Metric& m : cases) {
        SCOPED_TRACE(m.fixture);
        const QString path = testenv::tempDir() + QStringLiteral("/out.cal");
        calfile::writeFile(path, metricLinesFor(m));
        EXPECT_EQ(bytesOf(path), bytesOf(kFixtures + QLatin1String(m.fixture)));
        // The save's substitutions stay in the model.
        EXPECT_EQ(tiklon::dDiv, float(m.gwidth));
        EXPECT_EQ(tiklon::strGridFont, QStringLiteral("Arial"));
        EXPECT_EQ(tiklon::dGridFontSize, 8.0f);
    }
}

// Saves the shared model in both degree forms through Write_GeoCalFile, so it covers the file's
// name and the state after a save as well as the bytes.
TEST_F(Tool, GeographicGoldenFilesAreWrittenFromTheModel)
{
    for (const bool dec : {true, false}) {
        SCOPED_TRACE(dec);
        const QString dir = testenv::tempDir();
        tiklon::strMapPath = dir + QStringLiteral("/Tal.bmp");
        setUpGeographic(dec);
        // Marked as unsaved beforehand, so that the false expected below shows the save clearing
        // it.
        tiklon::frmMDI->GridDirty = true;
        tiklon::Write_GeoCalFile();
        const QString fixture = kFixtures + (dec ? QStringLiteral("geo-dec.cal") : QStringLiteral("geo-gms.cal"));
        // The fixture's map path is the one of the test's map.
        QByteArray expected = bytesOf(fixture);
        // The replacement is made in the expected bytes, not in the written ones, so the output is
        // compared exactly as the writer left it.
        expected.replace("/daten/karten/Tal.bmp", QFile::encodeName(tiklon::strMapPath));
        EXPECT_EQ(bytesOf(dir + QStringLiteral("/Tal.cal")), expected);
        EXPECT_EQ(tiklon::strCalFile, dir + QStringLiteral("/Tal.cal"));
        EXPECT_FALSE(tiklon::frmMDI->GridDirty);
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        EXPECT_TRUE(QDir(dir).entryList(QDir::Files).contains(QStringLiteral("Tal.cal")));
        EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 1);  // no temporary file left
    }
    // The menus show a saved grid.
    tiklon::forms::frmMDI& main = *tiklon::frmMDI;
    EXPECT_EQ(main.mnuGridonoff->Caption(), QStringLiteral("ausblenden"));
    EXPECT_TRUE(main.mnuGridonoff->Enabled());
    EXPECT_TRUE(main.mnuGridDel->Enabled());
    EXPECT_FALSE(main.mnuGridmake->Enabled());
    EXPECT_FALSE(main.mnuRfpTake->Enabled());
}

// The name is cut at the first dot after the last folder separator, which may be "/" or "\".
// "Karte.neu.bmp" gives "Karte.cal", and the dot in the folder "a.b" does not count. Kind and zone
// go in front of "cal", as in ".GK4cal".
TEST_F(Tool, FileNamesFollowTheFirstDotOfTheMapsName)
{
    struct Case {
        const char* map;
        const char* kindZone;
        const char* file;  // nullptr: error 5010
    };
    for (const Case& c : {
             Case{"C:\\Karten\\Karte.bmp", "", "C:\\Karten\\Karte.cal"},
             {"C:\\Karten\\Karte.bmp", "GK4", "C:\\Karten\\Karte.GK4cal"},
             {"C:\\Karten\\Karte.bmp", "UTM32", "C:\\Karten\\Karte.UTM32cal"},
             {"C:\\Karten\\Karte.neu.bmp", "", "C:\\Karten\\Karte.cal"},
             {"karten/a.b/Karte.bmp", "", "karten/a.b/Karte.cal"},
             {"/daten/Wald.BMP", "", "/daten/Wald.cal"},
             {"Karte.bmp", "", "Karte.cal"},
             {"karten/a.b/Karte", "", nullptr},
             {"karten/Karte", "", nullptr},
         }) {
        SCOPED_TRACE(c.map);
        tiklon::strMapPath = QString::fromLatin1(c.map);
        QString name;
        // errorOf gives 0 when nothing was raised, so good and refused names can go through the
        // same call.
        const int error = testenv::errorOf([&] { name = tiklon::Cal_FileName(QString::fromLatin1(c.kindZone)); });
        if (c.file == nullptr) {
            EXPECT_EQ(error, 5010);
        } else {
            EXPECT_EQ(error, 0);
            EXPECT_EQ(name, QString::fromLatin1(c.file));
        }
    }
}

// Each row: what is set before writing, and the line expected at its index.
TEST_F(Tool, GeographicFileLinesFollowTheModel)
{
    struct Case {
        const char* name;
        std::function<void()> set;
        int line;  // 1-based
        QString text;
        std::function<bool()> after;
    };
    const Case cases[] = {
        {"Div 0 stays 0", [] { tiklon::dDiv = 0; }, 3, QStringLiteral("Div = 0\r"),
         [] { return tiklon::dDiv == 0; }},
        {"font substituted",
         [] {
             tiklon::strGridFont.clear();
             tiklon::dGridFontSize = 3;
         },
         5, QStringLiteral("Font = Arial Sz = 8\r"),
         [] { return tiklon::strGridFont == QLatin1String("Arial") && tiklon::dGridFontSize == 8; }},
        {"font kept",
         [] {
             tiklon::strGridFont = QStringLiteral("Times New Roman");
             tiklon::dGridFontSize = 10.5f;
         },
         5, QStringLiteral("Font = Times New Roman Sz = 10.5\r"), [] { return true; }},
        {"VG 1", [] { tiklon::nGwidth = 30000; }, 6, QStringLiteral("VG = 1"),
         [] { return tiklon::nGwidth == 30000; }},
        {"VG 10", [] { tiklon::nGwidth = 30001; }, 6, QStringLiteral("VG = 10"),
         [] { return tiklon::nGwidth == 3000; }},
        {"VG 100", [] { tiklon::nGwidth = 5000000; }, 6, QStringLiteral("VG = 100"),
         [] { return tiklon::nGwidth == 5000; }},
        {"Typ", [] {}, 9, QStringLiteral("Typ = 18"), [] { return true; }},
        {"not transparent", [] { tiklon::bGridTransparent = false; }, 11, QStringLiteral("Transp =Falsch"),
         [] { return true; }},
        {"DEC without the dialog", [] { tiklon::nGeoFormat = true; }, 2,
         QStringLiteral("Grid = GEO D:ETRS 89 F: DEC\r"), [] { return true; }},
        {"GMS without the dialog", [] { tiklon::nGeoFormat = false; }, 2,
         QStringLiteral("Grid = GEO D:ETRS 89 F: GMS\r"), [] { return true; }},
        {"typed double quotes",
         [] {
             tiklon::arrGeoRfPkt[4].LonText = QStringLiteral("+012°30'15,25\"");
             tiklon::arrGeoRfPkt[4].LatText = QStringLiteral("+ 47°45'00,00\"");
         },
         17,
         QStringLiteral("R4  +012°30'15,25") + M + QStringLiteral(" + 47°45'00,00") + M +
             QStringLiteral(" 000010  000020   000000  000000\r"),
         [] { return true; }},
        {"P9 not placed", [] {}, 22,
         QStringLiteral("R9  +009,600000    + 50,560000    000000  000000   000000  000000\r"), [] { return true; }},
        {"negative pixel",
         [] {
             tiklon::arrGeoRfPkt[1].xPix = -12;
             tiklon::arrGeoRfPkt[1].yTxt = -3;
         },
         14, QStringLiteral("R1  +009,500000    + 50,600000    -000012 000005   000020  -000003\r"),
         [] { return true; }},
        {"pixels beyond 16 bits", [] { tiklon::arrGeoRfPkt[2].xPix = 40000; }, 15,
         QStringLiteral("R2  +009,550000    + 50,600000    040000  000005   000000  000015\r"), [] { return true; }},
        {"empty line", [] {}, 23, QString(), [] { return true; }},
        {"line headers", [] { tiklon::arrLParm[1].S = 0.5f; }, 25, QStringLiteral("LParm = T2S.5N8"),
         [] { return true; }},
        {"course of a 10-pixel map",
         [] {
             // Makes room first: setUpGeographic sized the courses for 9 values, and the loop
             // below fills entries 1 to 12.
             tiklon::arrBCourse.resize(12);
             tiklon::arrBParm[1].x = 1;
             tiklon::arrBParm[1].y = 243;
             tiklon::arrBParm[1].Lead = 12;
             for (int j = 1; j <= 12; ++j)
                 tiklon::arrBCourse.lines[1][size_t(j)] = 243;
         },
         26, QStringLiteral("b1x1y243S12R1") + QStringLiteral("/243").repeated(12) + QStringLiteral("/"),
         [] { return true; }},
        {"END", [] {}, 32, QStringLiteral("END"), [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the row before changed, such as a substituted font or a scaled spacing, so
        // that the rows do not depend on their order.
        vb::resetSharedState();
        const QString dir = testenv::tempDir();
        tiklon::strMapPath = dir + QStringLiteral("/Tal.bmp");
        setUpGeographic(true);
        // Runs after setUpGeographic, which would otherwise overwrite the row's change with the
        // standard model.
        c.set();
        tiklon::Write_GeoCalFile();
        const QStringList lines = linesOf(dir + QStringLiteral("/Tal.cal"));
        // None of the changes may add or drop a line, otherwise the fixed line numbers of the
        // table would point to the wrong text.
        ASSERT_EQ(lines.size(), 32);
        // The table counts lines from 1 as an editor does, the list from 0.
        EXPECT_EQ(lines[c.line - 1], c.text);
        // Looks at the model after the save, since the writer puts some of its substitutions back
        // into it.
        EXPECT_TRUE(c.after());
    }
}

TEST_F(Tool, MetricFileLinesFollowTheModel)
{
    // Pixels per metre are 0 here, so the writer has to work them out, and the second corner is
    // empty, as if its boxes had been cleared.
    const Metric utm = {"", false, 0, "C:\\Karten\\Karte.bmp", "32", "9", "WGS-84", 496000, 5326000, -0.0125, 1000,
                        61, 175, 125, 0, {"496500", "5326700", "123", "87"}, {"", "", "", ""}};
    QStringList lines = metricLinesFor(utm);
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines[0], QStringLiteral("ID = UTM - Koordinaten für Karte: C:\\Karten\\Karte.bmp"));
    EXPECT_EQ(lines[2], QStringLiteral("Inclin = -.0125"));
    EXPECT_EQ(lines[4], QStringLiteral("Div =  1000"));
    // dPixPerMeter 0: the spacing in pixels per metre.
    EXPECT_EQ(lines[14], QStringLiteral("PixPerMeter = .125"));
    EXPECT_DOUBLE_EQ(tiklon::dPixPerMeter, 0.125);
    EXPECT_EQ(lines[15], QStringLiteral("Typ = 15"));
    EXPECT_EQ(lines[19].size(), 64);
    // Emptied boxes: blanks in their fields.
    EXPECT_EQ(lines[21], QStringLiteral("1 ;        ;         ;       ;      "));
    // A corner that was not set at all is written as zeros, unlike one whose texts are empty.
    EXPECT_EQ(lines[23], QStringLiteral("3 ; 000000 ; 0000000 ; 00000 ; 00000"));

    Metric gk = utm;
    gk.gk = true;
    gk.style = 2;
    // Seven digits in a field of six places: the text is written in full and moves the rest of the
    // line by one place, but nothing is cut off.
    gk.a[0] = "4965001";  // a longer text whole
    lines = metricLinesFor(gk);
    EXPECT_EQ(lines[0], QStringLiteral("ID = Gauss-Krüger Koordinaten - 2 für Karte: C:\\Karten\\Karte.bmp"));
    // Zone and meridian are taken over as the save passes them, here 32 and 9 also for
    // Gauss-Krüger, and no degree sign is added.
    EXPECT_EQ(lines[1], QStringLiteral("Grid = GK  Zone:32 Mittelmeridian:9 D:WGS-84 R: 496000 H: 5326000"));
    EXPECT_EQ(lines[16], QStringLiteral("LnStil = 2"));
    EXPECT_EQ(lines[20], QStringLiteral("0 ; 4965001 ; 5326700 ;   123 ;    87"));
}

// Goes through three causes that stop the write itself and one where no file name can be formed.
// In each the old state must survive: file content, unsaved mark and, for the name, strCalFile.
TEST_F(Tool, FailedWritesKeepTheOldFileAndTheUnsavedMark)
{
    // Belongs to the message for a path without a dot. The three write failures have a text of
    // their own, without this passage.
    const QString tail = QStringLiteral("\nBeim Berechnen der Koordinaten\nDie Referenzpunkte werden nicht übernommen.\n");

    // A folder or a file that may not be written, a full disk: one message
    // naming the file and the reason, blaming no computation, titled with
    // the failed save, with the error icon and nothing to choose.
    enum Cause { Folder, File, Full };
    const struct {
        Cause cause;
        QString reason;
    } cases[] = {
        {Folder, QStringLiteral("Der Ordner ist schreibgeschützt.")},
        {File, QStringLiteral("Die Datei ist schreibgeschützt.")},
        {Full, QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.cause));
        const QString dir = testenv::tempDir();
        const QString old = dir + QStringLiteral("/Tal.cal");
        {
            QFile f(old);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("ID = alt\r\nEND\r\n");
        }
        if (c.cause == Folder) {
            // Mode 0555 lets the folder be listed, but no file can be created, renamed or removed
            // in it.
            ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0555), 0);
        }
        if (c.cause == File) {
            // The folder stays writable here, so a rename could still replace the read-only file.
            // The test demands that the save is refused all the same.
            ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0444), 0);
        }
        if (c.cause == Full)
            vb::failNextWrites(vb::WriteStep::Sync, ENOSPC);
        tiklon::strMapPath = dir + QStringLiteral("/Tal.bmp");
        // The old file is the map's calibration, read when the map opened.
        tiklon::strCalLoaded = old;
        setUpGeographic(true);
        tiklon::frmMDI->GridDirty = true;
        // A successful save disables this menu entry. It is enabled here so that the check at the
        // end shows a failed save leaving it alone.
        tiklon::frmMDI->mnuGridmake->setEnabled(true);
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK);
        tiklon::Write_GeoCalFile();
        // Takes the simulated failure back before anything else is written; the permissions are
        // restored right after it.
        vb::failNextWrites(vb::WriteStep::Sync, 0, 0);
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        ::chmod(QFile::encodeName(old).constData(), 0644);
        ASSERT_EQ(testenv::host().messages().size(), 1);
        // A full disk has Visual Basic's error number 61. Both kinds of write protection share 75
        // and differ in the reason given in the text.
        const int number = c.cause == Full ? 61 : 75;
        EXPECT_EQ(testenv::host().lastMessage()->text,
                  vb::errorText(number) + QStringLiteral("\nDie Datei konnte nicht geschrieben werden: ") + old
                      + QStringLiteral("\n") + c.reason + QStringLiteral("\nDie Kalibrierungsdatei wurde nicht gesichert."));
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Kalibrierungsdatei nicht gesichert"));
        EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly + ui::vbCritical);
        EXPECT_EQ(bytesOf(old), QByteArray("ID = alt\r\nEND\r\n"));
        // Hidden files are listed too, so that a temporary file whose name starts with a dot would
        // also be noticed.
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Tal.cal")});
        EXPECT_TRUE(tiklon::frmMDI->GridDirty);
        EXPECT_TRUE(tiklon::frmMDI->mnuGridmake->Enabled());
    }

    // A map path without "." in its file name: the 5010 message, nothing written.
    const QString dir = testenv::tempDir();
    tiklon::strMapPath = dir + QStringLiteral("/Tal");
    // A recognisable old name: the save must fail before it puts a new one into strCalFile.
    tiklon::strCalFile = QStringLiteral("vorher.cal");
    setUpGeographic(true);
    tiklon::frmMDI->GridDirty = true;
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    tiklon::Write_GeoCalFile();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text,
              tiklon::strMapPath + QStringLiteral("\rRef-Datei kann nicht geöffnet werden") + tail +
                  vb::errorText(5010));
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(tiklon::strCalFile, QStringLiteral("vorher.cal"));
    EXPECT_TRUE(tiklon::frmMDI->GridDirty);
}

// Separates two places where a character has no byte in Windows-1252. In the map's path it becomes
// "?" and the save goes on; in the datum it makes the save fail.
TEST_F(Tool, MapPathsOutsideWindows1252AreWrittenWithQuestionMarks)
{
    const QString dir = testenv::tempDir() + QStringLiteral("/Łódź");
    ASSERT_TRUE(QDir().mkpath(dir));
    tiklon::strMapPath = dir + QStringLiteral("/Karte\u4e00.bmp");
    setUpGeographic(true);
    tiklon::Write_GeoCalFile();
    const QString file = dir + QStringLiteral("/Karte\u4e00.cal");
    // The file's own name keeps the ideograph. Just the text inside is limited to Windows-1252.
    const QStringList lines = linesOf(file);
    ASSERT_EQ(lines.size(), 32);
    // "Ł", "ź" and the ideograph have no byte; "ó" has one.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("/?ód?/Karte?.bmp"))) << lines[0].toStdString();
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // Elsewhere such a character fails the write and leaves no file.
    tiklon::strKartendatum = QStringLiteral("Datum \u4e00");
    // The first save left a file of this name. It is removed so that its absence below shows that
    // the failed save created nothing.
    QFile::remove(file);
    testenv::host().answerMessage(ui::vbOK);
    tiklon::Write_GeoCalFile();
    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace

TEST_F(Tool, TheSaveNeverWritesThroughALinkOntoAFileVelkorMayHold)
{
    // Velkor may hold the map's table, its working copy and undo copies, and
    // keeps its program files; this process cannot see which, so a link
    // from the calibration file to any of them is refused, naming the link
    // and the file, and nothing is said to be saved.
    const QString program = testenv::programFolder() + QLatin1Char('/');
    struct Case {
        const char* name;
        QString linked;  // relative to the map's folder, or a full path
        bool refused;
    };
    // Names without a leading slash lie beside the map, the others in the program folder. The
    // table's name appears in two spellings because it must be recognised in either. The last row
    // is the counter-check: a link to an unrelated file is followed and the save succeeds.
    const Case cases[] = {
        {"the map's table", QStringLiteral("Tal.MDB"), true},
        {"the map's table in another letter case", QStringLiteral("Tal.mdb"), true},
        {"the working copy", program + QStringLiteral("TEMP.MDB"), true},
        {"an undo copy", program + QStringLiteral("TEMP.MDB.undo1"), true},
        {"the template", program + QStringLiteral("MUSTER.MDB"), true},
        {"the settings", program + QStringLiteral("Velkor.ini"), true},
        {"the recent-maps log", program + QStringLiteral("Map.log"), true},
        {"the picture", QStringLiteral("Tal.bmp"), true},
        {"another file", QStringLiteral("Ablage.txt"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = testenv::tempDir();
        tiklon::strMapPath = dir + QStringLiteral("/Tal.bmp");
        const QString cal = dir + QStringLiteral("/Tal.cal");
        const QString linked = c.linked.startsWith(QLatin1Char('/')) ? c.linked : dir + QLatin1Char('/') + c.linked;
        // The content names the case, so an overwritten file is easy to see in the comparison
        // below.
        const QByteArray held = QByteArray("gehalten von ") + c.name;
        // In the case of the picture both entries are the same path. It is written twice with the
        // same bytes, which does no harm.
        for (const QString& file : {tiklon::strMapPath, linked}) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(held);
        }
        ASSERT_EQ(::symlink(QFile::encodeName(linked).constData(), QFile::encodeName(cal).constData()), 0);
        // The link is also the calibration file that was read. That alone must not lead to a
        // refusal, as the row with the unrelated file shows.
        tiklon::strCalFile = cal;
        setUpGeographic(true);
        tiklon::frmMDI->GridDirty = true;
        testenv::host().reset();
        if (c.refused)
            testenv::host().answerMessage(ui::vbOK);
        EXPECT_EQ(tiklon::Write_GeoCalFile(), !c.refused);
        // Checked for both outcomes: a save that succeeds writes to the file behind the link and
        // leaves the link itself in place.
        EXPECT_TRUE(QFileInfo(cal).isSymLink());
        if (c.refused) {
            EXPECT_EQ(bytesOf(linked), held);
            ASSERT_EQ(testenv::host().messages().size(), 1);
            // As the writer meets it: the file read is no refusal of its own.
            const QString refusal = [&] {
                // Lives until the lambda returns, so writeRefusal is asked under the calibration
                // writer's name and the test gets the same reason as the save did.
                const vb::OwnWriter keeper(ownfiles::kCalibrationWriter);
                return vb::writeRefusal(cal);
            }();
            EXPECT_TRUE(refusal.contains(cal) && refusal.contains(QStringLiteral("Sie verweist auf ") + linked))
                << refusal.toStdString();
            // The tool cannot take another name: it asks for the link to go.
            ASSERT_TRUE(refusal.endsWith(vb::refusalAdvice()));
            EXPECT_EQ(testenv::host().lastMessage()->text.toStdString(),
                      (refusal.chopped(vb::refusalAdvice().size()) + QStringLiteral("\nBitte entfernen Sie die Verknüpfung ")
                       + cal + QStringLiteral(", damit die Kalibrierungsdatei gesichert werden kann.")
                       + QStringLiteral("\nDie Kalibrierungsdatei wurde nicht gesichert."))
                          .toStdString());
            // Advice to choose another file name would be of no use here, since the name follows
            // from the map's.
            EXPECT_FALSE(testenv::host().lastMessage()->text.contains(QStringLiteral("anderen Dateinamen")));
            EXPECT_TRUE(tiklon::frmMDI->GridDirty);
        } else {
            EXPECT_TRUE(bytesOf(linked).startsWith("ID = geografische")) << bytesOf(linked).left(40).toStdString();
            EXPECT_TRUE(testenv::host().messages().isEmpty());
            EXPECT_FALSE(tiklon::frmMDI->GridDirty);
        }
        // Removes the link, not the file it points to. symlink() fails if the name exists, so it
        // has to be gone before a next case that uses the same folder.
        QFile::remove(cal);
        // Files in the program folder are outside the test's temporary folder and are removed one
        // by one, so that later tests do not find them.
        if (c.linked.startsWith(QLatin1Char('/')))
            QFile::remove(linked);
    }
}

TEST_F(Tool, TheCalibrationFileReadIsWrittenOnlyByTheCalibrationWriter)
{
    // The calibration writer replaces the file it read; any other write of
    // the tool (the check log through a link) leaves it as it is.
    const QString dir = testenv::tempDir();
    tiklon::strMapPath = dir + QStringLiteral("/Tal.bmp");
    const QString cal = dir + QStringLiteral("/Tal.cal");
    {
        QFile f(cal);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ID = alt\r\nEND\r\n");
    }
    // Naming the file here makes it the calibration file that was read, which is what the refusal
    // below rests on.
    tiklon::strCalFile = cal;
    const QString log = dir + QStringLiteral("/Tal.log");
    // The link holds just a file name, which is resolved from the link's own folder. A write to
    // Tal.log would therefore land in Tal.cal.
    ASSERT_EQ(::symlink("Tal.cal", QFile::encodeName(log).constData()), 0);
    // attempt catches the error and hands it over as a value, so number and text can be checked.
    // No message has to be answered.
    const auto refused = vb::attempt([&] { vb::writeTextLines(log, {QStringLiteral("Prüfung")}); });
    ASSERT_TRUE(refused.has_value());
    // 70 is Visual Basic's "Permission denied"; a folder or file with write protection gives 75 in
    // the save test above.
    EXPECT_EQ(refused->number(), 70);
    EXPECT_TRUE(refused->description().contains(QStringLiteral("die Kalibrierungsdatei der Karte")))
        << refused->description().toStdString();
    EXPECT_EQ(bytesOf(cal), QByteArray("ID = alt\r\nEND\r\n"));

    setUpGeographic(true);
    testenv::host().reset();
    // The same file can now be replaced, with the link still in place. The difference lies in who
    // writes, not in the state of the file.
    EXPECT_TRUE(tiklon::Write_GeoCalFile());
    EXPECT_TRUE(bytesOf(cal).startsWith("ID = geografische"));
}
