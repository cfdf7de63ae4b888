// One position through both programs, for every system the calibration tool
// writes: the tool's own writer saves the calibration, the main program
// reads it, and the read-out, the coordinate entry, the CSV export and the
// CSV import of that export all land on the same pixels within 1 px. Also
// the CSV import of the lists a user makes on a map the tool calibrated
// today (Gauss-Krüger with the zone digit in front).
#include "GpsFixture.h"

#include "common/DegreeTexts.h"
#include "coordinates/GeoPosition.h"
#include "coordinates/GridValues.h"
#include "coordinates/MetricGrid.h"
#include "coordinates/frmGPSData.h"
#include "exchange/CsvFiles.h"
#include "exchange/frmCSVImport.h"
#include "mainwindow/frmMDI.h"
#include "mapview/PositionReadout.h"
#include "platform/runtime/FileOps.h"
#include "platform/ui/PanelStatusBar.h"
#include "support/WrittenCalibration.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringListModel>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using gpsfixture::GpsTest;

enum class Sys { Utm, GaussKrueger, GaussKruegerSixDigits, GeoDecimal, GeoGms };

// The map "Wald.bmp" is 1000 × 750 pixels. A metric grid at 10 m per pixel
// with its crossing at pixel (100, 100); a graticule of straight lines:
// 9.0°/9.1°/9.2° at x 100/500/900, 48.3°/48.2°/48.1° at y 75/375/675 (the
// test-support calibrations of each system).
testenv::CalSystem metricSystem(Sys system)
{
    switch (system) {
    case Sys::GaussKrueger:
        return testenv::CalSystem::GaussKrueger;
    case Sys::GaussKruegerSixDigits:
        return testenv::CalSystem::GaussKruegerSixDigits;
    default:
        return testenv::CalSystem::Utm;
    }
}

// The graticule with its points' texts in degrees, minutes and seconds or
// in decimal degrees.
calfile::GeoCalibration geoValues(bool gms, const QString& mapPath)
{
    calfile::GeoCalibration v = testenv::geoCalibration(mapPath);
    if (!gms)
        return v;
    v.format = QStringLiteral("GMS");
    const std::array<double, 3> lon{9.0, 9.1, 9.2}, lat{48.3, 48.2, 48.1};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            v.points[3 * i + j].lonText = degrees::longitudeText(lon[j], false);
            v.points[3 * i + j].latText = degrees::latitudeText(lat[i], false);
        }
    return v;
}

// The calibration beside the map, as the tool writes it.
QString writeCalibration(const QString& mapPath, Sys system)
{
    if (system == Sys::GeoDecimal || system == Sys::GeoGms)
        return testenv::writeCalibration(mapPath, geoValues(system == Sys::GeoGms, mapPath));
    return testenv::writeCalibration(mapPath, metricSystem(system));
}

struct Expected {
    double first;   // Rechtswert or longitude
    double second;  // Hochwert or latitude
};

struct RoundCase {
    const char* name;
    Sys system;
    int grid;
    // What the calibration names at map pixel (x, y).
    std::function<Expected(int, int)> at;
    // One unit of each value per pixel, for the 1 px tolerance.
    double firstPerPixel, secondPerPixel;
    // The Rechtswert or longitude as a user types it into the entry.
    std::function<QString(double)> typed;
    // A GPS waypoint file naming the positions (empty: the system has no
    // waypoint layout, as a Gauss-Krüger map).
    std::function<QByteArray(const std::vector<Expected>&)> waypoints = {};
};

Expected metricAt(double east, double north, int x, int y)
{
    return {east + (x - 100) * 10.0, north - (y - 100) * 10.0};
}

Expected geoAt(int x, int y)
{
    return {9.0 + (x - 100) * 0.1 / 400, 48.3 - (y - 75) * 0.1 / 300};
}

QString whole(double v)
{
    return QString::number(qint64(std::llround(v)));
}

// "4564200" as the grid labels print it: "4 564 200".
QString grouped(double v)
{
    QString t = whole(v);
    for (qsizetype i = t.size() - 3; i > 0; i -= 3)
        t.insert(i, QLatin1Char(' '));
    return t;
}

// Waypoints as the GPS transfer program writes them: UTM columns, or PCX5
// in decimal degrees; named P1, P2, P3.
QByteArray utmWaypoints(const std::vector<Expected>& at)
{
    QByteArray out = "D WGS-84\r\nM UTM\r\nH  NAME            ZONE RECHTS    HOCHWERT  KOMMENTAR\r\n";
    for (std::size_t i = 0; i < at.size(); ++i)
        out += "W  P" + QByteArray::number(int(i) + 1) + "              32U    " + whole(at[i].first).toLatin1()
               + "    " + whole(at[i].second).toLatin1() + " Punkt\r\n";
    return out;
}

QByteArray degreeWaypoints(const std::vector<Expected>& at)
{
    QByteArray out = "H  SOFTWARE NAME & VERSION\r\nI  PCX5 2.09\r\n"
                     "H  R DATUM                IDX DA            DF            DX            DY            DZ\r\n"
                     "M  G WGS 84               121 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00 "
                     "+0.000000e+00\r\nH  COORDINATE SYSTEM\r\nU  LAT LON DEG\r\n"
                     "H  IDNT   LATITUDE    LONGITUDE    DATE      TIME     ALT   DESCRIPTION\r\n";
    for (std::size_t i = 0; i < at.size(); ++i)
        out += "W  P" + QByteArray::number(int(i) + 1) + "     N" + QByteArray::number(at[i].second, 'f', 7) + " E00"
               + QByteArray::number(at[i].first, 'f', 7) + " 01-JAN-26 00:00:00   812 Punkt\r\n";
    return out;
}

const RoundCase kCases[] = {
    {"UTM", Sys::Utm, 20, [](int x, int y) { return metricAt(500000, 5330000, x, y); }, 10, 10,
     [](double v) { return QStringLiteral("32") + whole(v); }, utmWaypoints},
    {"Gauss-Krueger with the zone digit", Sys::GaussKrueger, 22,
     [](int x, int y) { return metricAt(4564000, 5636000, x, y); }, 10, 10,
     [](double v) { return whole(v).right(6); }},
    {"Gauss-Krueger with six digits", Sys::GaussKruegerSixDigits, 22,
     [](int x, int y) { return metricAt(564000, 5636000, x, y); }, 10, 10,
     [](double v) { return grouped(4000000 + v); }},
    {"geographic, decimal degrees", Sys::GeoDecimal, 18, geoAt, 0.1 / 400, 0.1 / 300,
     [](double v) { return QString::number(v, 'f', 6); }, degreeWaypoints},
    {"geographic, degrees minutes seconds", Sys::GeoGms, 18, geoAt, 0.1 / 400, 0.1 / 300,
     [](double v) { return QString::number(v, 'f', 6); }, degreeWaypoints},
};

// The status bar's read-out at map pixel (x, y), as numbers.
Expected readOut(const RoundCase& c, int x, int y)
{
    mapview::Show_GridPosition(float(x), float(y));
    if (c.grid == 18) {
        double lon = 0, lat = 0;
        EXPECT_EQ(coordinates::Format_GeoPosition(x, y, lon, lat), 1);
        // What the panels show reads back as what they were made from.
        double shownLon = 0, shownLat = 0;
        // "Länge Ost: 9,150000° " or the same in degrees, minutes and seconds.
        const auto value = [](int panel) {
            QString t = ::frmMDI->InfoBar->panelText(panel).section(QLatin1Char(':'), -1).trimmed();
            if (!t.contains(QLatin1Char('\'')) && t.endsWith(QChar(0x00b0)))
                t.chop(1);
            return t;
        };
        const QString lonText = value(2);
        const QString latText = value(3);
        EXPECT_TRUE(exchange::degreeCell(lonText, shownLon)) << lonText.toStdString();
        EXPECT_TRUE(exchange::degreeCell(latText, shownLat)) << latText.toStdString();
        EXPECT_NEAR(shownLon, lon, 0.0001);
        EXPECT_NEAR(shownLat, lat, 0.0001);
        return {lon, lat};
    }
    QString t = ::frmMDI->InfoBar->panelText(1);
    t.remove(QLatin1Char(' '));
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Ost:(\\d+)Nord:(\\d+)m$")).match(t);
    EXPECT_TRUE(m.hasMatch()) << t.toStdString();
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}


const QPoint kPixels[] = {{300, 250}, {620, 480}, {150, 600}};

class RoundTrip : public GpsTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        ::frmCSVImport.destroy();
        ::frmGPSData.destroy();
        ::frmWpImport.destroy();
        ::frmGPS.destroy();
        GpsTest::TearDown();
    }

    // A copy of the map beside it: the picture, its calibration as the tool
    // writes it and an entry table holding only its header row, open now.
    void openCopy(Sys system)
    {
        const QString copyDir = dir + QStringLiteral("/Kopie");
        ASSERT_TRUE(QDir().mkpath(copyDir));
        copyMap = copyDir + QStringLiteral("/Wald.bmp");
        copyMdb = copyDir + QStringLiteral("/Wald.MDB");
        ASSERT_TRUE(QFile::copy(map, copyMap));
        fixture::makeEntryDb(copyMdb, {fixture::header(copyMdb)});
        coordinates::strCalFile = writeCalibration(copyMap, system);
        ASSERT_EQ(doc::Open_Karte(copyMap), doc::OpenResult::Opened);
        ASSERT_TRUE(::Read_CalFile());
        ::Get_GridTyp_Text();
    }

    QString copyMap, copyMdb;
};

// What the export names of each entry: its text and the pixel it stands for
// (a text's reference point when it has one).
struct Placed {
    QString text;
    QPoint at;
};

QList<Placed> placedEntries(const QStringList& rows)
{
    QList<Placed> out;
    for (const QString& r : rows) {
        const QStringList c = r.split(QLatin1Char('|'));
        const int xline = c.value(9).toInt();
        out.append({c.value(1).trimmed(), xline != 0 ? QPoint(xline, c.value(10).toInt())
                                                      : QPoint(c.value(7).toInt(), c.value(8).toInt())});
    }
    return out;
}

TEST_P(RoundTrip, EveryRoadLandsOnTheSamePixel)
{
    const RoundCase& c = kCases[GetParam()];
    SCOPED_TRACE(c.name);
    // The texts P1 to P3 stand at the pixels: placed by a GPS waypoint
    // import where the system has a waypoint layout, else written so.
    // Four more: a text holding the export's separator, a text of two
    // lines, one holding an empty line and a line of blanks, and a text whose
    // reference point stands apart from it.
    QVector<fixture::Row> rows{fixture::text(QStringLiteral("Text"), QStringLiteral("Weg ; Steg"), 700, 300),
                               fixture::text(QStringLiteral("Text"), QStringLiteral("Alte Eiche\r\n12 m hoch"), 800, 500),
                               fixture::text(QStringLiteral("Text"), QStringLiteral("Legende:\r\n\r\n  \r\nPixel = Bildpunkte"),
                                             900, 600),
                               {QStringLiteral("Text"), QStringLiteral("Quelle"), QStringLiteral("Arial"), 12, 0, 15, 0,
                                400, 200, 430, 260, 1}};
    if (!c.waypoints)
        for (int i = 0; i < 3; ++i)
            rows << fixture::text(QStringLiteral("Text"), QStringLiteral("P") + QString::number(i + 1),
                                  kPixels[i].x(), kPixels[i].y());
    open(QStringLiteral("gps-utm32.cal"), rows);
    coordinates::strCalFile = writeCalibration(map, c.system);
    ASSERT_TRUE(::Read_CalFile());
    ::Get_GridTyp_Text();
    ASSERT_EQ(::Map->Grid, c.grid);
    testenv::host().reset();

    for (const QPoint& p : kPixels) {
        SCOPED_TRACE(QStringLiteral("pixel %1,%2").arg(p.x()).arg(p.y()).toStdString());
        // The read-out names what the calibration names there.
        const Expected want = c.at(p.x(), p.y());
        const Expected shown = readOut(c, p.x(), p.y());
        EXPECT_NEAR(shown.first, want.first, c.firstPerPixel);
        EXPECT_NEAR(shown.second, want.second, c.secondPerPixel);

        // The coordinate entry takes the value as a user types it.
        forms::frmGPSData& d = *::frmGPSData;
        d.txtRW->setText(c.typed(shown.first));
        d.txtHW->setText(c.grid == 18 ? QString::number(shown.second, 'f', 6) : whole(shown.second));
        bool ok = false;
        d.GridPix(ok);
        EXPECT_TRUE(ok) << d.lblInfo->text().toStdString();
        EXPECT_NEAR(d.nPosX, p.x(), 1);
        EXPECT_NEAR(d.nPosY, p.y(), 1);
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();

    if (c.waypoints) {
        std::vector<Expected> at;
        for (const QPoint& p : kPixels)
            at.push_back(c.at(p.x(), p.y()));
        const QString file = dir + QStringLiteral("/Punkte.wpt");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.waypoints(at));
        f.close();
        read(file);
        ::frmGPS->cmdWeiter_Click();
        ASSERT_TRUE(::frmWpImport.loaded());
        testenv::host().answerMessage(ui::vbOK);
        ::frmWpImport->cmdImport->click();
        const QStringList placed = entries().mid(4);
        ASSERT_EQ(placed.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QStringList cells = placed[i].split(QLatin1Char('|'));
            EXPECT_EQ(cells.value(1), QStringLiteral("P") + QString::number(i + 1));
            EXPECT_NEAR(cells.value(7).toInt(), kPixels[i].x(), 1) << placed[i].toStdString();
            EXPECT_NEAR(cells.value(8).toInt(), kPixels[i].y(), 1) << placed[i].toStdString();
        }
        testenv::host().reset();
    }

    // The CSV export through its menu item, its own bytes imported through
    // the import window's commands onto a copy of the map: each entry comes
    // back with its text at its pixel.
    const QList<Placed> source = placedEntries(entries());
    ASSERT_EQ(source.size(), 7);
    const QString exported = mdb.left(mdb.size() - 3) + QStringLiteral("csv");
    testenv::host().answerMessage(ui::vbOK);
    ::frmMDI->mnuExportCSV->trigger();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].contains(exported)) << testenv::host().messages()[0].toStdString();
    testenv::host().reset();
    const QByteArray bytes = vb::readFileBytes(exported);
    ASSERT_TRUE(bytes.startsWith("Export der Datei: ")) << bytes.toStdString();
    // After a waypoint import the closing map asks to save its entries first.
    if (c.waypoints)
        testenv::host().answerMessage(ui::vbNo);
    openCopy(c.system);
    testenv::host().reset();

    ::frmMDI->mnuCSVimport->trigger();
    ASSERT_TRUE(::frmCSVImport.loaded());
    forms::frmCSVImport& w = *::frmCSVImport;
    testenv::host().answerFile(exported);
    w.mnuOpenFile->trigger();
    ASSERT_TRUE(w.mnuImport->isEnabled()) << w.lblMsg->text().toStdString() << "|"
                                          << testenv::host().messages().join(u'|').toStdString();
    EXPECT_EQ(w.lblMsg->text(), QStringLiteral(" 7 Karteneinträge können importiert werden.\n"
                                               "Bitte wählen Sie 'Importieren' ganz oben."));
    w.mnuImport->trigger();
    QStringList shown;
    for (const auto& s : testenv::host().shown())
        if (s.kind != ui::TestUiHost::Kind::File)
            shown << s.text;
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    EXPECT_EQ(w.lblMsg->text(), QStringLiteral(" 7 Karteneinträge wurden importiert."));
    // The export's file is as it was: the import only read it.
    EXPECT_EQ(vb::readFileBytes(exported), bytes);
    const QStringList imported = fixture::mapRows(copyMdb).mid(1);
    ASSERT_EQ(imported.size(), source.size()) << imported.join(u'\n').toStdString();
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QStringList cells = imported[i].split(QLatin1Char('|'));
        EXPECT_EQ(cells.value(1), source[i].text) << imported[i].toStdString();
        EXPECT_NEAR(cells.value(9).toInt(), source[i].at.x(), 1) << imported[i].toStdString();
        EXPECT_NEAR(cells.value(10).toInt(), source[i].at.y(), 1) << imported[i].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, RoundTrip, ::testing::Range(0, int(std::size(kCases))));

// Texts that hold the export's separator, quotes, line breaks of every kind,
// tabs, umlauts or blanks at their ends come back whole through the CSV
// import of the export, each at its pixel, in every system; the rows between
// them stay rows of their own.
TEST_P(RoundTrip, EveryTextComesBackWholeThroughTheCsvFiles)
{
    const RoundCase& c = kCases[GetParam()];
    SCOPED_TRACE(c.name);
    const QStringList texts = {
        QStringLiteral("Weg ; Steg\r\n12 ; 300 ; 400 ; 5 ; 6"),
        QStringLiteral("a;b;c;d;e;f\r\nzweite Zeile"),
        QStringLiteral("Er sagte \"Halt\" ; und ging"),
        QStringLiteral("\"ganz in Anführung\""),
        QStringLiteral("Zeile 1\nZeile 2"),
        QStringLiteral("Wagen\rRücklauf"),
        QStringLiteral("Spalte\tTab"),
        QStringLiteral("Grüße aus Köln: Äpfel, Öl, Übermaß"),
        QStringLiteral("  Rand vorn und hinten  "),
        QStringLiteral("\tTab vorn"),
        QStringLiteral("Leerzeile\r\n\r\n   \r\nEnde"),
        QStringLiteral("schlicht"),
    };
    QVector<fixture::Row> rows;
    for (int i = 0; i < texts.size(); ++i)
        rows << fixture::text(QStringLiteral("Text"), texts[i], 100 + 60 * i, 100 + 40 * i);
    open(QStringLiteral("gps-utm32.cal"), rows);
    coordinates::strCalFile = writeCalibration(map, c.system);
    ASSERT_TRUE(::Read_CalFile());
    ::Get_GridTyp_Text();
    ASSERT_EQ(::Map->Grid, c.grid);
    testenv::host().reset();

    const QString exported = mdb.left(mdb.size() - 3) + QStringLiteral("csv");
    testenv::host().answerMessage(ui::vbOK);
    ::frmMDI->mnuExportCSV->trigger();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    testenv::host().reset();
    openCopy(c.system);
    testenv::host().reset();

    ::frmMDI->mnuCSVimport->trigger();
    ASSERT_TRUE(::frmCSVImport.loaded());
    forms::frmCSVImport& w = *::frmCSVImport;
    testenv::host().answerFile(exported);
    w.mnuOpenFile->trigger();
    ASSERT_TRUE(w.mnuImport->isEnabled()) << w.lblMsg->text().toStdString();
    EXPECT_EQ(w.lblMsg->text(), QStringLiteral(" %1 Karteneinträge können importiert werden.\n"
                                               "Bitte wählen Sie 'Importieren' ganz oben.")
                                    .arg(texts.size()));
    w.mnuImport->trigger();
    QStringList shown;
    for (const auto& s : testenv::host().shown())
        if (s.kind != ui::TestUiHost::Kind::File)
            shown << s.text;
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    EXPECT_EQ(w.lblMsg->text(), QStringLiteral(" %1 Karteneinträge wurden importiert.").arg(texts.size()));
    // One step further: the imported table read from its file.
    const QStringList imported = fixture::mapRows(copyMdb).mid(1);
    ASSERT_EQ(imported.size(), texts.size()) << imported.join(u'\n').toStdString();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QStringList cells = imported[i].split(QLatin1Char('|'));
        EXPECT_EQ(cells.value(1), texts[i]) << imported[i].toStdString();
        EXPECT_NEAR(cells.value(9).toInt(), 100 + 60 * i, 1) << imported[i].toStdString();
        EXPECT_NEAR(cells.value(10).toInt(), 100 + 40 * i, 1) << imported[i].toStdString();
    }
}


// The export's head names its zone and datum: onto a map calibrated in
// another zone or datum its values would land beside their places, so the
// reading refuses the file and says what differs.
struct OtherMapCase {
    const char* name;
    Sys system;
    std::function<void(calfile::MetricCalibration&)> metricChange;
    std::function<void(calfile::GeoCalibration&)> geoChange;
    const char* why;
};

const OtherMapCase kOtherMaps[] = {
    {"UTM zone 33", Sys::Utm, [](calfile::MetricCalibration& v) { v.zone = QStringLiteral("33"); }, {},
     "Die Datei enthält Koordinaten in Zone 32, Kartendatum WGS-84, die Karte ist kalibriert in Zone 33, "
     "Kartendatum WGS-84."},
    {"Gauss-Krueger on Rauenberg", Sys::GaussKrueger,
     [](calfile::MetricCalibration& v) { v.datum = QStringLiteral("Rauenberg"); }, {},
     "Die Datei enthält Koordinaten in Zone 4, Kartendatum Potsdam, die Karte ist kalibriert in Zone 4, "
     "Kartendatum Rauenberg."},
    {"geographic on ED-50", Sys::GeoDecimal, {}, [](calfile::GeoCalibration& v) { v.datum = QStringLiteral("ED-50"); },
     "Die Datei enthält Koordinaten in Kartendatum WGS-84, die Karte ist kalibriert in Kartendatum ED-50."},
};

class ExportOntoAnotherMap : public GpsTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        ::frmCSVImport.destroy();
        GpsTest::TearDown();
    }
};

TEST_P(ExportOntoAnotherMap, IsRefusedNamingZoneAndDatum)
{
    const OtherMapCase& c = kOtherMaps[GetParam()];
    SCOPED_TRACE(c.name);
    open(QStringLiteral("gps-utm32.cal"), {fixture::text(QStringLiteral("Text"), QStringLiteral("P1"), 300, 250)});
    coordinates::strCalFile = writeCalibration(map, c.system);
    ASSERT_TRUE(::Read_CalFile());
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    ::frmMDI->mnuExportCSV->trigger();
    testenv::host().reset();
    // The same map, calibrated anew in another zone or datum.
    if (c.metricChange) {
        calfile::MetricCalibration v = testenv::metricCalibration(metricSystem(c.system), map);
        c.metricChange(v);
        coordinates::strCalFile = testenv::writeCalibration(map, v);
    } else {
        calfile::GeoCalibration v = testenv::geoCalibration(map);
        c.geoChange(v);
        coordinates::strCalFile = testenv::writeCalibration(map, v);
    }
    ASSERT_TRUE(::Read_CalFile());
    testenv::host().reset();
    ::frmMDI->mnuCSVimport->trigger();
    forms::frmCSVImport& w = *::frmCSVImport;
    testenv::host().answerFile(mdb.left(mdb.size() - 3) + QStringLiteral("csv")).answerMessage(ui::vbOK);
    w.mnuOpenFile->trigger();
    EXPECT_FALSE(w.mnuImport->isEnabled());
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].contains(QString::fromUtf8(c.why)))
        << testenv::host().messages()[0].toStdString();
    // Nothing was written.
    EXPECT_EQ(entries().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Calibrations, ExportOntoAnotherMap, ::testing::Range(0, int(std::size(kOtherMaps))));

// A Gauss-Krüger list on a map the tool calibrated with the zone digit in
// front ("R: 4564000"): rows with and without the zone digit, with blanks as
// the labels print them, all import; another zone is named.
class GaussKruegerList : public GpsTest, public ::testing::WithParamInterface<Sys> {
protected:
    void TearDown() override
    {
        ::frmCSVImport.destroy();
        GpsTest::TearDown();
    }
};

TEST_P(GaussKruegerList, RowsWithAndWithoutTheZoneDigitImport)
{
    {
        const Sys system = GetParam();
        open(QStringLiteral("gps-utm32.cal"));
        coordinates::strCalFile = writeCalibration(map, system);
        ASSERT_TRUE(::Read_CalFile());
        ::Get_GridTyp_Text();
        ASSERT_EQ(::Map->Grid, 22);
        testenv::host().reset();
        const QString path = dir + QStringLiteral("/Hecken.csv");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#GAUSS;;;\r\n#Eintrag;#X;#Y;\r\n"
                "GA;4563817;5635367;\r\n"
                "GE;563570;5633351;\r\n"
                "GB;4 565 000;5 634 000;\r\n"
                "GC;565 500,5;5635000;\r\n"
                "GD;4566000;5633000;\r\n"
                "GZ;3566000;5633000;\r\n");
        f.close();
        exchange::strImportFile = path;
        forms::frmCSVImport& w = *::frmCSVImport;
        w.show();
        w.Read_CSV();
        testenv::host().answerMessage(ui::vbYes);
        w.mnuImport_Click();
        QStringList shown;
        for (const auto& s : testenv::host().shown())
            shown << s.text;
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_EQ(shown[0], QStringLiteral("Eintrag: \nGZ;3566000;5633000;\n kann nicht importiert werden. \nFalsche "
                                           "Zone: 3\n außerhalb der Karte oder Zone!\n Soll diese Meldung weiterhin "
                                           "angezeigt werden?"));
        EXPECT_EQ(w.lblMsg->text(), QStringLiteral(" 5 Karteneinträge wurden importiert."));
        const QStringList rows = entries();
        ASSERT_EQ(rows.size(), 5);
        // 10 m a pixel from 564000/5636000 at (100, 100).
        const int want[5][2] = {{82, 163}, {57, 365}, {200, 300}, {250, 200}, {300, 400}};
        for (int i = 0; i < 5; ++i) {
            const QStringList cells = rows[i].split(QLatin1Char('|'));
            EXPECT_NEAR(cells.value(9).toInt(), want[i][0], 1) << rows[i].toStdString();
            EXPECT_NEAR(cells.value(10).toInt(), want[i][1], 1) << rows[i].toStdString();
        }
    }
}


// A cell in a number form the import does not read is refused naming that
// form, never as a place off the map.
TEST_P(GaussKruegerList, AValueInAnotherNumberFormIsNamedNotPlaced)
{
    open(QStringLiteral("gps-utm32.cal"));
    coordinates::strCalFile = writeCalibration(map, GetParam());
    ASSERT_TRUE(::Read_CalFile());
    testenv::host().reset();
    const QString path = dir + QStringLiteral("/Falsch.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("#GAUSS;;;\r\n#Eintrag;#X;#Y;\r\nGA;4563817 m;5635367;\r\nGB;123456789;5635367;\r\n");
    f.close();
    exchange::strImportFile = path;
    forms::frmCSVImport& w = *::frmCSVImport;
    w.show();
    w.Read_CSV();
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    w.mnuImport_Click();
    const auto shown = testenv::host().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral(
        "Zeile 3: Der Rechtswert 4563817 m ist keine Zahl: erlaubt sind Ziffern, Leerzeichen zwischen den "
        "Zifferngruppen und ein Dezimalkomma.")))
        << shown[0].text.toStdString();
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral(
        "Zeile 4: Der Rechtswert 123456789 hat zu viele Stellen: sechs, vorne höchstens zwei Ziffern der Zone.")))
        << shown[1].text.toStdString();
    EXPECT_EQ(w.lblMsg->text(), QStringLiteral(" 0 Karteneinträge wurden importiert."));
}

INSTANTIATE_TEST_SUITE_P(Calibrations, GaussKruegerList,
                         ::testing::Values(Sys::GaussKrueger, Sys::GaussKruegerSixDigits));


// --- a peer: PROJ's cs2cs ---------------------------------------------------------------

// The map calibrated twice, as the tool does it: a metric grid (10 m a
// pixel, the crossing at pixel (100, 100)) and a geographic calibration of
// the same image whose nine points PROJ projected. The main program's
// metric read-out, converted by cs2cs, must name the place its geographic
// read-out names, within one pixel; for the geographic case the other way
// round.
struct PeerCase {
    const char* name;
    const char* projected;  // PROJ's definition of the metric system
    double lon0, lat0;      // north-west point of the nine
    bool gaussKrueger;
    const char* zone;
    bool fromGeographic;  // the geographic read-out converted to metres
};

const char kWgs84[] = "+proj=longlat +datum=WGS84 +no_defs";
const char kDhdnTowgs84[] = "+ellps=bessel +towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7 +units=m +no_defs";

const PeerCase kPeerCases[] = {
    {"UTM zone 32, WGS 84", "+proj=utm +zone=32 +datum=WGS84 +units=m +no_defs", 9.05, 48.30, false, "32", false},
    {"Gauss-Krueger zone 3, DHDN", "+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0", 9.42, 50.55, true, "3",
     false},
    {"Gauss-Krueger zone 4, DHDN", "+proj=tmerc +lat_0=0 +lon_0=12 +k=1 +x_0=4500000 +y_0=0", 12.05, 50.55, true,
     "4", false},
    {"geographic, WGS 84", "+proj=utm +zone=33 +datum=WGS84 +units=m +no_defs", 13.30, 52.50, false, "33", true},
};

QStringList projArgs(const PeerCase& c)
{
    QString projected = QString::fromLatin1(c.projected);
    if (c.gaussKrueger)
        projected += QLatin1Char(' ') + QString::fromLatin1(kDhdnTowgs84);
    return projected.split(QLatin1Char(' '));
}

// cs2cs over pairs of numbers; empty when it failed.
std::vector<std::pair<double, double>> cs2cs(const QString& program, const QStringList& from, const QStringList& to,
                                             const std::vector<std::pair<double, double>>& in)
{
    QStringList args{QStringLiteral("-f"), QStringLiteral("%.9f")};
    args += from;
    args << QStringLiteral("+to");
    args += to;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(30000))
        return {};
    QByteArray input;
    for (const auto& [a, b] : in)
        input += QByteArray::number(a, 'f', 9) + ' ' + QByteArray::number(b, 'f', 9) + '\n';
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    std::vector<std::pair<double, double>> out;
    for (const QString& line : QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() < 2)
            return {};
        out.emplace_back(f[0].toDouble(), f[1].toDouble());
    }
    return out.size() == in.size() ? out : std::vector<std::pair<double, double>>{};
}

class ProjPeer : public GpsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProjPeer, ReadOutAgreesWithCs2cs)
{
    const PeerCase& c = kPeerCases[GetParam()];
    SCOPED_TRACE(c.name);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("cs2cs"));
    if (program.isEmpty()) {
        std::printf("[ peer     ] no cs2cs on the PATH: the stored PROJ sheets "
                    "(tests/fixtures/calibration/sheets) are the only check, in test_coordinates\n");
        return;
    }
    std::printf("[ peer     ] cs2cs converts the read-out (%s): %s\n", c.name, qPrintable(program));
    const QStringList geo = QString::fromLatin1(kWgs84).split(QLatin1Char(' '));
    const QStringList metric = projArgs(c);

    // The nine points, projected; the grid crossing north-west of them.
    std::vector<std::pair<double, double>> degreesIn;
    const std::array<double, 3> lon{c.lon0, c.lon0 + 0.04, c.lon0 + 0.08};
    const std::array<double, 3> lat{c.lat0, c.lat0 - 0.02, c.lat0 - 0.04};
    for (double la : lat)
        for (double lo : lon)
            degreesIn.emplace_back(lo, la);
    const auto projectedPoints = cs2cs(program, geo, metric, degreesIn);
    ASSERT_EQ(projectedPoints.size(), 9u);
    double minR = 1e12, maxH = -1e12;
    for (const auto& [r, h] : projectedPoints) {
        minR = std::min(minR, r);
        maxH = std::max(maxH, h);
    }
    const qint32 r0 = qint32(std::floor(minR / 1000) * 1000), h0 = qint32(std::ceil(maxH / 1000) * 1000);
    const auto pixelOf = [&](const std::pair<double, double>& rh) {
        return QPointF(100 + (rh.first - r0) / 10, 100 - (rh.second - h0) / 10);
    };

    open(QStringLiteral("gps-utm32.cal"));
    // The metric calibration.
    calfile::MetricCalibration m =
        testenv::metricCalibration(c.gaussKrueger ? testenv::CalSystem::GaussKrueger : testenv::CalSystem::Utm, map);
    m.zone = QString::fromLatin1(c.zone);
    m.easting = r0;
    m.northing = h0;
    m.corners[0] = {QString::number(r0), QString::number(h0), QStringLiteral("100"), QStringLiteral("100")};
    m.corners[1] = {QString::number(r0 + 3000), QString::number(h0 - 3000), QStringLiteral("400"),
                    QStringLiteral("400")};
    // The geographic calibration: the nine points at their projected
    // pixels, each line's course straight through its three points.
    calfile::GeoCalibration g = testenv::geoCalibration(map);
    std::array<std::array<QPointF, 3>, 3> at;  // [latitude][longitude]
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            at[i][j] = pixelOf(projectedPoints[3 * i + j]);
            g.points[3 * i + j] = {degrees::longitudeText(lon[j], true), degrees::latitudeText(lat[i], true),
                                   qint32(std::lround(at[i][j].x())), qint32(std::lround(at[i][j].y())), 0, 0};
        }
    std::array<std::vector<qint32>, 3> bSamples, lSamples;
    const auto through = [](double a0, double v0, double a1, double v1, double a) {
        return v0 + (v1 - v0) * (a - a0) / (a1 - a0);
    };
    for (std::size_t i = 0; i < 3; ++i) {
        bSamples[i].assign(22, 0);
        lSamples[i].assign(17, 0);
        for (std::size_t k = 1; k <= 21; ++k) {
            const double x = double(k - 1) * 50;
            const std::size_t s = x < at[i][1].x() ? 0 : 1;
            bSamples[i][k] = qint32(std::lround(through(at[i][s].x(), at[i][s].y(), at[i][s + 1].x(), at[i][s + 1].y(), x)));
        }
        for (std::size_t k = 1; k <= 16; ++k) {
            const double y = 1 + double(k - 1) * 50;
            const std::size_t s = y < at[1][i].y() ? 0 : 1;
            lSamples[i][k] = qint32(std::lround(through(at[s][i].y(), at[s][i].x(), at[s + 1][i].y(), at[s + 1][i].x(), y)));
        }
        g.bCourses[i] = {0, float(bSamples[i][1]), 0, 1, bSamples[i]};
        g.lCourses[i] = {float(lSamples[i][1]), 0, 0, 1, lSamples[i]};
    }

    // Check pixels between the calibrated lines.
    std::vector<QPoint> pixels;
    for (double f : {0.25, 0.5, 0.75})
        for (double e : {0.3, 0.7}) {
            const QPointF a = at[0][0], b = at[2][2];
            pixels.emplace_back(int(std::lround(a.x() + e * (b.x() - a.x()))), int(std::lround(a.y() + f * (b.y() - a.y()))));
        }

    const QString cal = testenv::writeCalibration(map, m);
    coordinates::strCalFile = cal;
    ASSERT_TRUE(::Read_CalFile());
    ASSERT_EQ(::Map->Grid, c.gaussKrueger ? 22 : 20);
    const RoundCase metricCase{"", Sys::Utm, 20, {}, 0, 0, {}};
    std::vector<std::pair<double, double>> metres;
    for (const QPoint& p : pixels) {
        const Expected e = readOut(metricCase, p.x(), p.y());
        metres.emplace_back(e.first, e.second);
    }
    ASSERT_EQ(testenv::writeCalibration(map, g), cal);
    ASSERT_TRUE(::Read_CalFile());
    ASSERT_EQ(::Map->Grid, 18);
    const RoundCase geoCase{"", Sys::GeoDecimal, 18, {}, 0, 0, {}};
    std::vector<std::pair<double, double>> degreesShown;
    for (const QPoint& p : pixels) {
        const Expected e = readOut(geoCase, p.x(), p.y());
        degreesShown.emplace_back(e.first, e.second);
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();

    // One pixel is 10 m.
    if (c.fromGeographic) {
        const auto peer = cs2cs(program, geo, metric, degreesShown);
        ASSERT_EQ(peer.size(), pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("pixel %1,%2").arg(pixels[i].x()).arg(pixels[i].y()).toStdString());
            EXPECT_NEAR(peer[i].first, metres[i].first, 10);
            EXPECT_NEAR(peer[i].second, metres[i].second, 10);
        }
    } else {
        const auto peer = cs2cs(program, metric, geo, metres);
        ASSERT_EQ(peer.size(), pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("pixel %1,%2").arg(pixels[i].x()).arg(pixels[i].y()).toStdString());
            const double perDegreeLat = 111200, perDegreeLon = perDegreeLat * std::cos(peer[i].second * std::numbers::pi / 180);
            EXPECT_NEAR(peer[i].first, degreesShown[i].first, 10 / perDegreeLon);
            EXPECT_NEAR(peer[i].second, degreesShown[i].second, 10 / perDegreeLat);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, ProjPeer, ::testing::Range(0, int(std::size(kPeerCases))));

}  // namespace
