// The GPS window's readers on gpsbabel's files: waypoints (PCX5 and fixed
// columns) and tracks (metric and geographic) against the two fixture maps,
// their flags, counters and summary, the wrong-map failures, cut-off lines,
// files that cannot be opened, and the conflict test against the ordered walk.
#include "GpsFixture.h"

#include "platform/runtime/StringTable.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <random>

namespace {

using gpsfixture::GpsTest;
using Kind = ui::TestUiHost::Kind;

double valueOf(QString text)
{
    // "N48.25" / "E009.05": the hemisphere letter is the sign.
    if (text.startsWith(QLatin1Char('N')) || text.startsWith(QLatin1Char('E')))
        text = text.mid(1);
    else if (text.startsWith(QLatin1Char('S')) || text.startsWith(QLatin1Char('W')))
        text = QLatin1Char('-') + text.mid(1);
    return text.toDouble();
}

TEST_F(GpsTest, PcxWaypointsOnTheGeographicMapTakeGpsbabelsValues)
{
    open(QStringLiteral("gps-geo.cal"));
    forms::frmGPS& gps = read(QStringLiteral("waypoints-pcx5.wpt"));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    EXPECT_EQ(flags(), (QList<int>{252, 252, 252, 221}));
    const auto expected = gpsfixture::readCsv(QStringLiteral("geo-points.expected.csv"));
    ASSERT_EQ(rows().size(), 4u);
    for (const exchange::GpsRow& r : rows()) {
        ASSERT_TRUE(expected.contains(r.id)) << r.id.toStdString();
        EXPECT_NEAR(valueOf(r.y), expected[r.id][QStringLiteral("Latitude")].toDouble(), 1e-6);
        EXPECT_NEAR(valueOf(r.x), expected[r.id][QStringLiteral("Longitude")].toDouble(), 1e-6);
        EXPECT_EQ(r.importable, r.id != u"FERN");
    }
    // The line as read, Windows-1252 included ("Hütte").
    EXPECT_TRUE(rows()[2].line.endsWith(QStringLiteral("Hütte")));
    EXPECT_EQ(rows()[3].fileLine, 11);
    // The red stretch of a point above the map is its latitude field and the character before it.
    EXPECT_EQ(rows()[3].line.mid(rows()[3].markStart, rows()[3].markLen), QStringLiteral(" N48.5000000"));
    EXPECT_EQ(gps.lblInfo2->text(),
              QStringLiteral(" 4 Einträge wurden eingelesen, davon liegen außerhalb der Karte: 1"));
    EXPECT_EQ(gps.lblObjOk->text(), QStringLiteral(" 3 Einträge geeignet für den Import in die Karte"));
    EXPECT_EQ(gps.lblzuoben->text(), QStringLiteral(" zu weit oben im Norden 1"));
    EXPECT_EQ(gps.lblzurechts->text(), QStringLiteral(" 0 zu weit rechts im Osten"));
    EXPECT_TRUE(gps.lblzuoben->isEnabled());
    EXPECT_FALSE(gps.lblzulinks->isEnabled());
    EXPECT_TRUE(gps.Frame3->isEnabled());
    EXPECT_FALSE(gps.Frame1->isEnabled());
    EXPECT_EQ(gps.cmdWeiter->text(), QStringLiteral("Weiter >>"));
    EXPECT_TRUE(gps.mnuWpImport->isEnabled());
    EXPECT_TRUE(gps.strHeader.startsWith(QStringLiteral("H  SOFTWARE NAME & VERSION\rI  PCX5 2.09\r")));
    EXPECT_TRUE(gps.lblHeader->text().startsWith(QStringLiteral("H  SOFTWARE NAME & VERSION\nI  PCX5 2.09\n")));
    // The datum table's head and the PCX5 "M" line stay out of the header.
    EXPECT_FALSE(gps.lblHeader->text().contains(QStringLiteral("DATUM")));
    EXPECT_FALSE(gps.lblHeader->text().contains(QStringLiteral("WGS 84")));
    EXPECT_EQ(coordinates::strCoordSystem, QStringLiteral("Geografisch"));
}

TEST_F(GpsTest, TwoReadingsInARowShowOnlyTheSecondFilesCounts)
{
    open(QStringLiteral("gps-geo.cal"));
    forms::frmGPS& gps = read(QStringLiteral("waypoints-pcx5.wpt"));
    read(QStringLiteral("waypoints-pcx5.wpt"));
    EXPECT_EQ(rows().size(), 4u);
    EXPECT_EQ(gps.lblInfo2->text(),
              QStringLiteral(" 4 Einträge wurden eingelesen, davon liegen außerhalb der Karte: 1"));
    EXPECT_EQ(gps.lblSameName->text(), QStringLiteral("gleichem Namen:   0"));
}

// OK at every waypoint line: each one asks again.
void answerOk(int times)
{
    for (int i = 0; i < times; ++i)
        testenv::host().answerMessage(ui::vbOK);
}

// A waypoint file cannot be read into a Gauss-Krueger map: the message names
// the map's system even when no other command set the shared text before.
TEST_F(GpsTest, WaypointsOnAGaussKruegerMapNameTheMapsSystem)
{
    open(QStringLiteral("gps-utm32.cal"));
    useGaussKrueger();
    coordinates::strCoordSystem.clear();
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbCancel);
    read(QStringLiteral("waypoints-utm.wpt"));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().messages().first(),
              QStringLiteral("Koordinatensystem falsch:\ngeöffnete Karte:  Gauss-Krüger \nImport-Daten: UTM"));

    // Gone on with OK: the question comes once for the file, and the lines
    // have no fields on this map, so none is placed beside the map or in
    // another zone, and none is importable.
    testenv::host().reset();
    answerOk(1);
    forms::frmGPS& gps = read(QStringLiteral("waypoints-utm.wpt"));
    EXPECT_EQ(testenv::host().messages().size(), 1);
    ASSERT_EQ(rows().size(), 4u);
    for (const exchange::GpsRow& r : rows()) {
        EXPECT_EQ(r.flag, exchange::kFlagCut);
        EXPECT_FALSE(r.importable);
        EXPECT_EQ(r.line.mid(r.markStart, r.markLen), r.line);
    }
    EXPECT_EQ(gps.nLinks + gps.nRechts + gps.nOben + gps.nUnten, 0);
    EXPECT_EQ(gps.nOk, 0);
    EXPECT_EQ(gps.lblzulinks->text(), QStringLiteral(" zu weit links im Westen 0"));
}

// A reading cancelled at its first failure shows no summary: the counts of
// the reading before do not stand beside the new, empty list.
TEST_F(GpsTest, CancelledReadingShowsNoSummaryOfTheReadingBefore)
{
    open(QStringLiteral("gps-utm32.cal"));
    forms::frmGPS& gps = read(QStringLiteral("track-utm.trk"));
    QApplication::processEvents();
    ASSERT_TRUE(gps.lblObjOk->isVisible());
    ASSERT_TRUE(gps.Frame3->isVisible());
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbCancel);
    read(QStringLiteral("waypoints-pcx5.wpt"));
    QApplication::processEvents();
    EXPECT_TRUE(rows().empty());
    for (QWidget* w : std::initializer_list<QWidget*>{gps.Frame1, gps.Frame3, gps.lblsmbOk, gps.lblObjOk})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(gps.cmdWeiter->text(), QStringLiteral("Schließen"));
}

TEST_F(GpsTest, PotsdamMapBringsTheDatumFailureOnceForTheFile)
{
    open(QStringLiteral("gps-geo.cal"));
    useCalibration(QStringLiteral("gps-geo.cal"), QStringLiteral("D:WGS-84"), QStringLiteral("D:Potsdam"));
    testenv::host().reset();
    answerOk(1);
    forms::frmGPS& gps = read(QStringLiteral("waypoints-pcx5.wpt"));
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("Fehler beim Import der Wegpunkte\nAnwendungs- oder objektdefinierter Fehler\r"
                                       "Kartendatum falsch:\nKartendatum:\ngeöffnete Karte: Potsdam\n"
                                       "Import-Daten: WGS-84"));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler:    Import"));
    EXPECT_EQ(gps.lblInfo2->text().isEmpty(), false);
}

TEST_F(GpsTest, PcxFileOnTheUtmMapNamesDddAndNothingIsImportable)
{
    open(QStringLiteral("gps-utm32.cal"));
    answerOk(1);
    forms::frmGPS& gps = read(QStringLiteral("waypoints-pcx5.wpt"));
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("Koordinatensystem falsch:\ngeöffnete Karte:  UTM \nImport-Daten: DDD"));
    ASSERT_EQ(rows().size(), 4u);
    for (const exchange::GpsRow& r : rows())
        EXPECT_FALSE(r.importable);
    EXPECT_EQ(gps.cmdWeiter->text(), QStringLiteral("Abbrechen"));
}

// A file of another system and another datum: one box for the file, naming
// both, however many waypoints it holds; OK lists them all.
TEST_F(GpsTest, AnotherSystemAndDatumAreOneMessageForTheFile)
{
    open(QStringLiteral("gps-utm32.cal"));
    useCalibration(QStringLiteral("gps-utm32.cal"), QStringLiteral("D:WGS-84"), QStringLiteral("D:Potsdam"));
    testenv::host().reset();
    answerOk(1);
    read(QStringLiteral("waypoints-pcx5.wpt"));
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("Koordinatensystem falsch:\ngeöffnete Karte:  UTM \nImport-Daten: DDD\r"
                                       "Fehler beim Import der Wegpunkte\nAnwendungs- oder objektdefinierter Fehler\r"
                                       "Kartendatum falsch:\nKartendatum:\ngeöffnete Karte: Potsdam\n"
                                       "Import-Daten: WGS-84"));
    EXPECT_EQ(rows().size(), 4u);
}

TEST_F(GpsTest, CancelAtTheDatumFailureEndsTheReadingWithTheCloseButton)
{
    open(QStringLiteral("gps-geo.cal"));
    useCalibration(QStringLiteral("gps-geo.cal"), QStringLiteral("D:WGS-84"), QStringLiteral("D:Potsdam"));
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbCancel);
    forms::frmGPS& gps = read(QStringLiteral("waypoints-pcx5.wpt"));
    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(gps.cmdWeiter->text(), QStringLiteral("Schließen"));
    EXPECT_TRUE(gps.lblInfo->text().endsWith(QStringLiteral("Kartendatum falsch:\n")));
    // The next click closes the window.
    gps.cmdWeiter->click();
    EXPECT_FALSE(::frmGPS.loaded());
}

TEST_F(GpsTest, UtmWaypointsOfAnotherZoneAreNotConverted)
{
    open(QStringLiteral("gps-utm32.cal"));
    forms::frmGPS& gps = read(QStringLiteral("waypoints-utm.wpt"));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    EXPECT_EQ(flags(), (QList<int>{252, 252, 252, 240}));
    EXPECT_EQ(gps.nRechts, 1);
    EXPECT_EQ(gps.nProblem, 1);
    EXPECT_EQ(rows()[3].line.mid(rows()[3].markStart, rows()[3].markLen), QStringLiteral("33U"));
    const auto expected = gpsfixture::readCsv(QStringLiteral("utm-points.expected.csv"));
    for (const exchange::GpsRow& r : rows()) {
        SCOPED_TRACE(r.id.toStdString());
        ASSERT_TRUE(expected.contains(r.id));
        EXPECT_EQ(r.x.toInt(), expected[r.id][QStringLiteral("UTM-East")].toInt());
        EXPECT_EQ(r.y.toInt(), expected[r.id][QStringLiteral("UTM-North")].toInt());
    }
    // The zone-33 point was never converted: the last pixel is the third point's.
    const QPointF turm = gpsfixture::expectedPixel(QStringLiteral("utm32"), QStringLiteral("TURM"));
    EXPECT_NEAR(gps.nPixX, turm.x(), 1.0);
    EXPECT_NEAR(gps.nPixY, turm.y(), 1.0);
}

TEST_F(GpsTest, MetricTrackListsZonesAndSidesWithTheirCounters)
{
    open(QStringLiteral("gps-utm32.cal"));
    forms::frmGPS& gps = read(QStringLiteral("track-utm.trk"));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    EXPECT_EQ(flags(), (QList<int>{252, 252, 239, 240, 219, 220, 221, 222}));
    EXPECT_EQ(gps.nOk, 2);
    EXPECT_EQ(gps.nWpListed, 2);
    EXPECT_EQ(gps.nProblem, 6);
    EXPECT_EQ(gps.nLinks, 2);
    EXPECT_EQ(gps.nRechts, 2);
    EXPECT_EQ(gps.nOben, 1);
    EXPECT_EQ(gps.nUnten, 1);
    EXPECT_EQ(gps.strListKey, QString(QChar(252)) + QLatin1Char('T'));
    EXPECT_EQ(gps.Frame3->title(), QStringLiteral("Trackunkte außerhalb der Karte"));
    EXPECT_EQ(gps.lblzulinks->text(), QStringLiteral(" zu weit links im Westen 2"));
    EXPECT_EQ(gps.lblzuunten->text(), QStringLiteral(" 1 zu weit unten im Süden"));
    // Red stretches: the zone (columns 3 to 5), the easting, the northing.
    auto red = [](int i) { return rows()[size_t(i)].line.mid(rows()[size_t(i)].markStart, rows()[size_t(i)].markLen); };
    EXPECT_EQ(red(2), QStringLiteral("31U"));
    EXPECT_EQ(red(4), QStringLiteral("    496277"));
    EXPECT_EQ(red(6), QStringLiteral("    5331862"));
    EXPECT_EQ(gps.strHeader,
              QStringLiteral("F Track aus GPS-Empfänger\rD WGS-84\rM UTM\r"
                             "N Zone Rechtswert  Hochwert   Weitere Angaben          Kommentar\r"));
}

TEST_F(GpsTest, TrackPointsMeetExistingEntriesWithTheTrackFlags)
{
    // A text near the first point, then an entry named "T" (every track point's name) far away:
    // the first point matches the position before the name (76), the second only the name (254).
    open(QStringLiteral("gps-utm32.cal"),
         {{QStringLiteral("Text"), QStringLiteral("Baum"), QStringLiteral("Arial"), 12, 0, 15, 0, 0, 0, 251, 361, 1},
          {QStringLiteral("Text"), QStringLiteral("T"), QStringLiteral("Arial"), 12, 0, 15, 0, 0, 0, 10, 10, 1}});
    forms::frmGPS& gps = read(QStringLiteral("track-utm.trk"));
    EXPECT_EQ(flags(), (QList<int>{76, 254, 239, 240, 219, 220, 221, 222}));
    EXPECT_EQ(gps.nSameNamePos, 1);
    EXPECT_EQ(gps.nSameName, 1);
    EXPECT_EQ(gps.nOk, 0);
    EXPECT_EQ(gps.lblNameExist->text(), exchange::wingdingsText(254));
    EXPECT_EQ(gps.lblPosExist->text(), exchange::wingdingsText(75));
    EXPECT_EQ(rows()[0].line.mid(rows()[0].markStart, rows()[0].markLen), QStringLiteral("T "));
}

TEST_F(GpsTest, TrackWithoutConfirmingLinesAsksAtEveryPointUntilNo)
{
    open(QStringLiteral("gps-utm32.cal"));
    QFile f(dir + QStringLiteral("/ohne.trk"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("T 32U    501489    5327415 x\r\nT 32U    504468    5326305 y\r\nT 32U    504468    5326305 z\r\n");
    f.close();
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbNo);
    forms::frmGPS& gps = read(f.fileName());
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Koordinatensystem falsch:\n\nImport-Daten: geöffnete Karte:  UTM "
                                                   "Kartendatum falsch:")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("\nMöchten Sie die Prozedur fortsetzen?")));
    // No at the second point: no summary.
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_NE(gps.cmdWeiter->text(), QStringLiteral("Weiter >>"));
}

TEST_F(GpsTest, GeographicTrackPointsConvertAndDropShortLines)
{
    open(QStringLiteral("gps-geo.cal"));
    QFile in(gpsfixture::kGps + QStringLiteral("track-geo.trk"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    // Fewer than five pieces, a lower-case "t", a hemisphere letter (reads as 0 degrees: left of the map).
    bytes += "T 48.2 9.1 1\r\nt 48.2 9.1 1 x\r\nT N48.2000000 E009.1000000 1 H\r\n";
    QFile out(dir + QStringLiteral("/geo.trk"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    forms::frmGPS& gps = read(out.fileName());
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    ASSERT_EQ(rows().size(), 5u);
    EXPECT_EQ(flags().mid(0, 4), (QList<int>{252, 252, 252, 221}));
    // 0 degrees lies left of and below the map.
    EXPECT_TRUE(rows()[4].flag == 219 || rows()[4].flag == 222) << int(rows()[4].flag);
    EXPECT_EQ(gps.nOk, 3);
    EXPECT_EQ(rows()[0].y, QStringLiteral("48.2500000"));
    EXPECT_EQ(rows()[0].x, QStringLiteral("9.0500000"));
}

TEST_F(GpsTest, CutOffLastLineIsNamedAndNeverImportable)
{
    open(QStringLiteral("gps-geo.cal"));
    forms::frmGPS& gps = read(QStringLiteral("waypoints-cut.wpt"));
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_EQ(rows()[2].flag, exchange::kFlagCut);
    EXPECT_FALSE(rows()[2].importable);
    EXPECT_TRUE(gps.lblInfo->text().contains(QStringLiteral("Zeile 10 ist unvollständig")))
        << gps.lblInfo->text().toStdString();
    EXPECT_EQ(gps.nOk, 2);
    EXPECT_EQ(gps.nProblem, 1);
}

TEST_F(GpsTest, FileThatCannotBeOpenedFailsStepByStepUntilCancel)
{
    open(QStringLiteral("gps-geo.cal"));
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK).answerMessage(ui::vbCancel);
    forms::frmGPS& gps = read(dir + QStringLiteral("/fehlt.wpt"));
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], QStringLiteral("Fehler beim Import der Wegpunkte\nDatei nicht gefunden\r\n"
                                       "Möchten Sie die Prozedur fortsetzen?"));
    EXPECT_EQ(shown[1], QStringLiteral("Fehler beim Import der Wegpunkte\nDateiname oder -nummer falsch\r\n"
                                       "Möchten Sie die Prozedur fortsetzen?"));
    EXPECT_EQ(gps.cmdWeiter->text(), QStringLiteral("Schließen"));
    // The track reader alike, with its own title line.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbCancel);
    read(dir + QStringLiteral("/fehlt.trk"));
    ASSERT_EQ(testenv::host().messages().size(), 2);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(QStringLiteral("Fehler beim Import der Trackpunkte\n\r")));
}

TEST_F(GpsTest, MapWithoutGridEndsTheReadingAfterItsMessage)
{
    open(QStringLiteral("gps-geo.cal"));
    ::Map->Grid = 0;
    testenv::host().answerMessage(ui::vbOK);
    forms::frmGPS& gps = read(QStringLiteral("waypoints-pcx5.wpt"));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].endsWith(
        QStringLiteral("\rKein Koordinatennetz für die Karte definiert.\nBitte kalibrieren Sie die Karte mit dem Menü "
                       "'Grid - Koordinatennetz erstellen'.")));
    EXPECT_EQ(gps.lblInfo2->text(), QStringLiteral("F1 - Hilfe"));
    EXPECT_EQ(gps.cmdWeiter->text(), QStringLiteral("Schließen"));
    EXPECT_TRUE(rows().empty());
}

// A reading that ended with the close button leaves nothing to import:
// the menu's "in die Karte eintragen (importieren)" is not offered, and the
// window stays until the user closes it.
TEST_F(GpsTest, AReadingWithNothingToImportOffersNoImportInTheMenu)
{
    open(QStringLiteral("gps-geo.cal"));
    ::Map->Grid = 0;
    testenv::host().answerMessage(ui::vbOK);
    forms::frmGPS& gps = read(QStringLiteral("waypoints-pcx5.wpt"));
    ASSERT_EQ(gps.cmdWeiter->text(), QStringLiteral("Schließen"));
    EXPECT_FALSE(gps.mnuWpImport->isEnabled());
    gps.mnuWpImport->trigger();
    EXPECT_TRUE(::frmGPS.loaded());
    EXPECT_TRUE(gps.isVisible());
    gps.cmdWeiter->click();
    EXPECT_FALSE(::frmGPS.loaded());
}

// --- existing entries ---

TEST_F(GpsTest, OldObjectsCollectsTextsAtTheirLinePointAndAreasWithTheirId)
{
    open(QStringLiteral("gps-geo.cal"),
         {{QStringLiteral("Text"), QStringLiteral(" Eiche "), QStringLiteral("Arial"), 12, 0, 15, 0, 10, 20, 30, 40, 1},
          {QStringLiteral("Text"), QStringLiteral("Buche"), QStringLiteral("Arial"), 12, 0, 15, 0, 11, 21, 31, 41, 101},
          {QStringLiteral("Linie3"), QStringLiteral("eckig"), QStringLiteral("Arial"), 12, 0, 15, 0, 60, 70, 0, 0, 40},
          {QStringLiteral("Flaeche1"), QStringLiteral(" Wiese"), QStringLiteral("Arial"), 12, 0, 15, 0, 50, 60, 0, 0, 21},
          {QStringLiteral("Linie2"), QStringLiteral("glatt"), QStringLiteral("Arial"), 12, 0, 15, 0, 5, 6, 0, 0, 41}});
    forms::frmGPS& gps = *::frmGPS;
    gps.Old_Objects();
    ASSERT_EQ(gps.nOldObjects, 3);
    EXPECT_EQ(gps.arrOldObjects[1].Name, QStringLiteral("Eiche"));
    EXPECT_EQ(gps.arrOldObjects[1].X, 30);
    EXPECT_EQ(gps.arrOldObjects[1].Y, 40);
    EXPECT_EQ(gps.arrOldObjects[2].Name, QStringLiteral("Buche"));
    EXPECT_EQ(gps.arrOldObjects[3].Name, QStringLiteral("Flaeche1Wiese"));
    EXPECT_EQ(gps.arrOldObjects[3].X, 50);
    EXPECT_EQ(gps.arrOldObjects[3].Y, 60);
    // A second collection starts again at element 1.
    gps.Old_Objects();
    EXPECT_EQ(gps.nOldObjects, 3);
    EXPECT_EQ(gps.arrOldObjects.size(), 4u);
}

TEST_F(GpsTest, WaypointImportedBeforeAtItsPlaceWithItsNameGetsFlag76)
{
    // GIPFEL lies at (300, 225); an earlier import stored it at its line point.
    open(QStringLiteral("gps-geo.cal"),
         {{QStringLiteral("Text"), QStringLiteral("GIPFEL"), QStringLiteral("Arial"), 12, 0, 15, 0, 300, 225, 300, 225, 1},
          {QStringLiteral("Text"), QStringLiteral("Anderer"), QStringLiteral("Arial"), 12, 0, 15, 0, 0, 0, 797, 522, 1},
          {QStringLiteral("Text"), QStringLiteral("HUETTE"), QStringLiteral("Arial"), 12, 0, 15, 0, 0, 0, 10, 10, 1}});
    forms::frmGPS& gps = read(QStringLiteral("waypoints-pcx5.wpt"));
    EXPECT_EQ(flags(), (QList<int>{76, 'E', 'G', 221}));
    EXPECT_EQ(gps.nSameNamePos, 1);
    EXPECT_EQ(gps.nSamePos, 1);
    EXPECT_EQ(gps.nSameName, 1);
    EXPECT_EQ(gps.nOk, 0);
    EXPECT_TRUE(gps.Frame1->isEnabled());
    EXPECT_EQ(gps.lblsameNamePos->text(), QStringLiteral("gleichem Namen und identischer Position.:   1"));
    EXPECT_EQ(gps.cmdWeiter->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(rows()[0].line.mid(rows()[0].markStart, rows()[0].markLen), QStringLiteral(" GIPFEL"));
}

// The index over the existing entries gives what the walk in collection
// order gives: a position within 4 pixels counts only up to the first entry
// with the name, which ends the walk.
TEST_F(GpsTest, ConflictIndexEqualsTheOrderedWalk)
{
    open(QStringLiteral("gps-geo.cal"));
    forms::frmGPS& gps = *::frmGPS;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coord(-12, 12), pick(0, 3);
    const QString names[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QString()};
    for (int round = 0; round < 200; ++round) {
        gps.arrOldObjects.assign(1, {});
        const int n = 1 + round % 12;
        for (int i = 0; i < n; ++i)
            gps.arrOldObjects.push_back({names[pick(random)], std::int16_t(coord(random)), std::int16_t(coord(random))});
        gps.nOldObjects = std::int16_t(n);
        gps.buildConflictIndex();
        for (int q = 0; q < 20; ++q) {
            const QString name = names[pick(random)];
            const auto x = std::int16_t(coord(random)), y = std::int16_t(coord(random));
            unsigned char walk = 252;
            for (int i = 1; i <= n; ++i) {
                const auto& r = gps.arrOldObjects[size_t(i)];
                if (std::abs(r.X - x) < 5 && std::abs(r.Y - y) < 5)
                    walk = 'E';
                if (r.Name == name) {
                    walk = walk == 'E' ? 76 : 'G';
                    break;
                }
            }
            EXPECT_EQ(gps.conflictFlag(name, x, y, false), walk) << "round " << round;
        }
    }
}

// --- the smaller procedures ---

TEST_F(GpsTest, CheckGmsFormatCompletesDegreesMinutesSeconds)
{
    struct Case {
        const char* in;
        const char* out;
        int result;
    };
    const Case cases[] = {
        {"48 15 30.5", "48°15'30.5\u00a8", 1},
        {"48°15'30.5\u00a8", "48°15'30.5\u00a8", 1},
        {"48°15 30", "48°15'30\u00a8", 1},
        {"48.25", "48.25", -1},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.in);
        EXPECT_EQ(forms::frmGPS::Check_GMS_Format(text), c.result) << c.in;
        EXPECT_EQ(text, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST_F(GpsTest, CheckPixClassifiesAgainstTheMapSize)
{
    open(QStringLiteral("gps-geo.cal"));
    forms::frmGPS& gps = *::frmGPS;
    struct Case {
        int x, y, flag;
    };
    const Case cases[] = {{1000, 750, 252}, {-1, 10, 219}, {10, -1, 221}, {-5, -5, 219}, {1001, 751, 220},
                          {10, 751, 222}, {0, 0, 252}};
    for (const Case& c : cases)
        gps.Check_Pix(std::int16_t(c.x), std::int16_t(c.y), QStringLiteral("Zeile"));
    QList<int> want;
    for (const Case& c : cases)
        want << c.flag;
    EXPECT_EQ(flags(), want);
    EXPECT_EQ(gps.nWpListed, 2);
    EXPECT_EQ(gps.nProblem, 5);
    EXPECT_EQ(gps.nLinks, 2);
    EXPECT_EQ(gps.nRechts, 1);
    EXPECT_EQ(gps.nOben, 1);
    EXPECT_EQ(gps.nUnten, 1);
    gps.Zusammenfassung();
    EXPECT_EQ(gps.cmdWeiter->text(), QStringLiteral("Weiter >>"));
    gps.nWpListed = 0;
    gps.nLinks = gps.nRechts = gps.nOben = gps.nUnten = 0;
    gps.Zusammenfassung();
    EXPECT_EQ(gps.cmdWeiter->text(), QStringLiteral("Abbrechen"));
    EXPECT_FALSE(gps.Frame3->isEnabled());
    EXPECT_FALSE(gps.lblzulinks->isEnabled());
}

}  // namespace

#include "../../fuzz/GpsFuzz.h"

namespace {

// The fuzz targets meet the same two maps as these tests.
TEST(GpsFuzzGrids, EqualTheFixtureCalibrations)
{
    const std::pair<QStringList, const char*> grids[] = {{gpsfuzz::utmCalibration(), "gps-utm32.cal"},
                                                         {gpsfuzz::geoCalibration(), "gps-geo.cal"}};
    for (const auto& [lines, fixture] : grids) {
        QByteArray bytes;
        for (const QString& l : lines)
            bytes += vb::cp1252::encode(QString(l).replace(QStringLiteral("Karte.bmp"), QStringLiteral("Wald.bmp")))
                     + "\r\n";
        QFile f(gpsfixture::kGps + QLatin1String(fixture));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(bytes, f.readAll()) << fixture;
    }
}

}  // namespace

#include <QImage>
#include <QListView>

namespace {

int redPixels(const QImage& image, const QRect& rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}

// What the list shows: a line on the map in black, a line above the map
// with its flag and its latitude field in red.
TEST_F(GpsTest, ListDrawsRedFlagsAndStretches)
{
    open(QStringLiteral("gps-geo.cal"));
    forms::frmGPS& gps = read(QStringLiteral("waypoints-pcx5.wpt"));
    gps.resize(800, 600);
    QCoreApplication::processEvents();
    QListView& view = *gps.Text1;
    const QImage image = view.viewport()->grab().toImage();
    const QRect first = view.visualRect(view.model()->index(0, 0));
    const QRect last = view.visualRect(view.model()->index(3, 0));
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(redPixels(image, first), 0);
    // Flag cell and the field: red on both sides of the line's middle.
    const QRect flagCell(last.left(), last.top(), last.height() * 2, last.height());
    EXPECT_GT(redPixels(image, flagCell), 0);
    EXPECT_GT(redPixels(image, last.adjusted(last.height() * 2, 0, 0, 0)), 10);
}

}  // namespace

namespace {

// A degree value far off the map is outside, on its side (it once reached
// beyond the int range in the graticule search).
TEST_F(GpsTest, FarOffDegreesAreOutsideTheMap)
{
    open(QStringLiteral("gps-geo.cal"));
    forms::frmGPS& gps = *::frmGPS;
    gps.bDezimalGrad = true;
    struct Case {
        const char* x;
        const char* y;
        int status;
    };
    const Case cases[] = {{"E5000000", "N48.2", 802}, {"W5000000", "N48.2", 800}, {"E9.1", "N5000000", 804},
                          {"E9.1", "S5000000", 806}};
    for (const Case& c : cases) {
        QString x = QLatin1String(c.x), y = QLatin1String(c.y);
        std::int16_t px = 0, py = 0;
        EXPECT_EQ(gps.Get_Pixel(x, y, px, py), c.status) << c.x << " " << c.y;
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

}  // namespace

namespace {

// A metric track number beyond 32 bits goes through the reader's trap (found
// by the track reader's fuzz target): OK skips the point, Cancel ends.
TEST_F(GpsTest, TrackNumberBeyond32BitsAsksAndGoesOn)
{
    open(QStringLiteral("gps-utm32.cal"));
    QFile f(dir + QStringLiteral("/gross.trk"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("D WGS-84\r\nM UTM\r\nT 32U     501489    532e12 x\r\nT 32U     501489    5327415 x\r\n");
    f.close();
    testenv::host().answerMessage(ui::vbOK);
    forms::frmGPS& gps = read(f.fileName());
    ASSERT_EQ(testenv::host().messages().size(), 1);
    // The one reading of a metric value names the form it does not read.
    EXPECT_EQ(testenv::host().messages()[0],
              QStringLiteral("Fehler beim Import der Trackpunkte\n\rDer Hochwert 532e12 ist keine Zahl: erlaubt sind "
                             "Ziffern, Leerzeichen zwischen den Zifferngruppen und ein Dezimalkomma.\nMöchten Sie die "
                             "Prozedur fortsetzen?"));
    EXPECT_EQ(flags(), (QList<int>{252}));
    EXPECT_EQ(gps.nOk, 1);
}

}  // namespace

// "davon liegen außerhalb der Karte" counts positions outside the map only:
// points that clash with existing entries by name or position keep their
// flags in the list but are no positions outside.
TEST_F(GpsTest, OutsideCountsOnlyPositionsOutsideTheMap)
{
    // A text's place is its foot (Xline, Yline).
    const auto textAt = [](const char* name, int x, int y) {
        return fixture::Row{QStringLiteral("Text"), QString::fromUtf8(name), QStringLiteral("Arial"), 12, 0, 15, 0,
                            x, y, x, y, 1};
    };
    open(QStringLiteral("gps-geo.cal"), {textAt("GIPFEL", 10, 10), textAt("Brunnen", 800, 525),
                                         textAt("HUETTE", 594, 338)});
    forms::frmGPS& gps = read(QStringLiteral("waypoints-pcx5.wpt"));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    EXPECT_EQ(flags(), (QList<int>{'G', 'E', 76, 221}));
    EXPECT_EQ(gps.lblInfo2->text(),
              QStringLiteral(" 4 Einträge wurden eingelesen, davon liegen außerhalb der Karte: 1"));
    EXPECT_EQ(gps.lblzuoben->text(), QStringLiteral(" zu weit oben im Norden 1"));
    EXPECT_EQ(gps.lblSameName->text(), QStringLiteral("gleichem Namen:   1"));
}

// Each reading starts with a clear info line: a cut-off line of the first
// file is not named again under a second file, whether that file holds
// waypoints or nothing readable.
TEST_F(GpsTest, EachReadingStartsWithAClearInfoLine)
{
    open(QStringLiteral("gps-geo.cal"));
    forms::frmGPS& gps = read(QStringLiteral("waypoints-cut.wpt"));
    ASSERT_TRUE(gps.lblInfo->text().contains(QStringLiteral("ist unvollständig")));
    read(QStringLiteral("waypoints-pcx5.wpt"));
    EXPECT_EQ(gps.lblInfo->text(), QStringLiteral("Info:"));
    read(QStringLiteral("waypoints-cut.wpt"));
    const QString empty = dir + QStringLiteral("/leer.wpt");
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("H  nichts\r\n");
    f.close();
    read(empty);
    EXPECT_EQ(gps.lblInfo->text(), QStringLiteral("Info:"));
    read(QStringLiteral("track-geo.trk"));
    EXPECT_FALSE(gps.lblInfo->text().contains(QStringLiteral("ist unvollständig")));
}

// A GPX file (XML) is named as such and refused with the formats the window
// reads, in either reader; nothing is listed.
TEST_F(GpsTest, GpxFilesAreRefusedWithAClearMessage)
{
    const struct {
        const char* name;
        const char* content;
    } files[] = {
        {"punkte.gpx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.0\" creator=\"x\">\n"
                       "<wpt lat=\"48.25\" lon=\"9.05\"><name>GIPFEL</name></wpt>\n</gpx>\n"},
        {"ohne-deklaration.wpt", "\n<gpx version=\"1.1\">\n<wpt lat=\"48.25\" lon=\"9.05\"/>\n</gpx>\n"},
        {"spur.trk", "<?xml version=\"1.0\"?>\n<gpx><trk><trkseg><trkpt lat=\"48.25\" lon=\"9.05\"/></trkseg></trk>"
                     "</gpx>\n"},
    };
    open(QStringLiteral("gps-geo.cal"));
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        testenv::host().reset();
        const QString path = dir + QLatin1Char('/') + QLatin1String(file.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(file.content);
        f.close();
        testenv::host().answerMessage(ui::vbOK);
        forms::frmGPS& gps = read(path);
        const QStringList shown = testenv::host().messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Die Datei\r") + path
                                        + QStringLiteral("\rist eine GPX-Datei (GPS Exchange Format, XML).")));
        EXPECT_TRUE(shown[0].contains(QStringLiteral("PCX5-Format")));
        EXPECT_TRUE(shown[0].contains(QStringLiteral("je Trackpunkt")));
        EXPECT_TRUE(testenv::host().lastMessage()->title.endsWith(QStringLiteral("GPX-Datei")));
        EXPECT_TRUE(rows().empty());
        EXPECT_TRUE(gps.strHeader.isEmpty());
        EXPECT_EQ(gps.cmdWeiter->text(), QStringLiteral("Schließen"));
        EXPECT_EQ(gps.lblInfo->text(), QStringLiteral("Info: GPX-Datei, sie wird nicht gelesen."));
    }
}

namespace {

// A reading for the column-head check: the map's calibration, the file read
// first (its layout must not linger) and the file read, and the heads shown.
struct HeadCheck {
    const char* name;
    const char* calibration;
    bool gaussKrueger;  // the UTM calibration turned into a zone-4 Gauss-Krueger grid
    const char* before;
    const char* file;
    int answers;  // failure boxes answered with OK
    QStringList heads;  // left to right
};

QRect screenRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

}  // namespace

// On every grid and every kind of file the column heads stand side by side
// over the list: no two overlap, each shows its whole text, and every value
// of the list lies under its head, the seven-digit Gauss-Krueger Rechtswert
// included. A reading without a layout shows no heads at all.
TEST_F(GpsTest, ColumnHeadsNeverOverlapAndEveryValueStandsUnderItsHead)
{
    const QByteArray gkTrack = "F Track\r\nD WGS-84\r\nM Gauss-Kr\xfcger\r\n"
                               "T 4      4501489    5327415 01-JAN-26 00:00:00      IN1\r\n"
                               "T 4      4504468    5326305 01-JAN-26 00:00:00      IN2\r\n"
                               "T 4       501100    5328000 01-JAN-26 00:00:00      OHNE ZONE\r\n"
                               "T 5      5507445    5327420 01-JAN-26 00:00:00      Z5\r\n";
    const QStringList metricTrack{QStringLiteral("Zone"), QStringLiteral("Rechtswert"), QStringLiteral("Hochwert"),
                                  QStringLiteral("Kommentar")};
    const HeadCheck cases[] = {
        {"UTM waypoints", "gps-utm32.cal", false, "", "waypoints-utm.wpt", 0,
         {QStringLiteral("Eintrag"), QStringLiteral("Zone"), QStringLiteral("Rechtswert"), QStringLiteral("Hochwert"),
          QStringLiteral("Kommentar")}},
        {"UTM track", "gps-utm32.cal", false, "", "track-utm.trk", 0, metricTrack},
        {"GK track", "gps-utm32.cal", true, "", "gk.trk", 0, metricTrack},
        {"PCX5 waypoints", "gps-geo.cal", false, "", "waypoints-pcx5.wpt", 0,
         {QStringLiteral("Eintrag"), QStringLiteral("Breitengrad"), QStringLiteral("Längengrad"),
          QStringLiteral("Kommentar")}},
        {"geographic track after waypoints", "gps-geo.cal", false, "waypoints-pcx5.wpt", "track-geo.trk", 0,
         {QStringLiteral("Breitengrad"), QStringLiteral("Längengrad"), QStringLiteral("Kommentar")}},
        // The window keeps the geographic track of the case before.
        {"UTM track after a geographic track", "gps-utm32.cal", false, "", "track-utm.trk", 0, metricTrack},
        {"waypoints on a GK map after a track", "gps-utm32.cal", true, "gk.trk", "waypoints-utm.wpt", 1, {}},
    };
    open(QStringLiteral("gps-utm32.cal"));
    {
        QFile f(dir + QStringLiteral("/gk.trk"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(gkTrack);
    }
    auto path = [&](const char* file) {
        return QString::fromLatin1(file) == u"gk.trk" ? dir + QStringLiteral("/gk.trk") : QString::fromLatin1(file);
    };
    for (const HeadCheck& c : cases) {
        SCOPED_TRACE(c.name);
        const QString calibration = QString::fromLatin1(c.calibration);
        if (c.gaussKrueger)
            useGaussKrueger();
        else
            useCalibration(calibration);
        ASSERT_EQ(::Map->Grid, c.gaussKrueger ? 22 : calibration.contains(u"utm") ? 20 : 18);
        testenv::host().reset();
        for (int i = 0; i < c.answers; ++i)
            testenv::host().answerMessage(ui::vbOK);
        if (*c.before)
            read(path(c.before));
        forms::frmGPS& gps = read(path(c.file));
        gps.resize(1400, gps.height());
        QApplication::processEvents();

        QList<QLabel*> shown;
        for (QLabel* l : gps.heads->findChildren<QLabel*>())
            if (l->isVisible())
                shown << l;
        std::sort(shown.begin(), shown.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
        QStringList texts;
        for (QLabel* l : shown)
            texts << l->text();
        EXPECT_EQ(texts, c.heads);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            EXPECT_GE(shown[i]->width(), shown[i]->sizeHint().width()) << shown[i]->text().toStdString();
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(screenRect(shown[i]).intersects(screenRect(shown[j])))
                    << shown[i]->text().toStdString() << " / " << shown[j]->text().toStdString();
        }
        if (shown.isEmpty())
            continue;

        // Each value where the list draws it: after the flag cell, one
        // monospace character per column.
        const QFont listFace = exchange::listFont(gps.Text1->font().pointSize());
        const double charPx = QFontMetricsF(listFace).horizontalAdvance(QLatin1Char('m'));
        const int flagCell = 2 * QFontMetrics(listFace).horizontalAdvance(QLatin1Char('m'));
        auto head = [&](const QString& text) -> QLabel* {
            for (QLabel* l : shown)
                if (l->text() == text)
                    return l;
            return nullptr;
        };
        const bool geo = ::Map->Grid == 18;
        const bool track = QString::fromLatin1(c.file).endsWith(u".trk");
        int checked = 0;
        for (int r = 0; r < int(rows().size()); ++r) {
            const exchange::GpsRow& row = rows()[size_t(r)];
            const QRect item = gps.Text1->visualRect(gps.list->index(r));
            const int left = gps.Text1->viewport()->mapToGlobal(item.topLeft()).x() + flagCell;
            auto under = [&](const QString& headText, int from, const QString& value) {
                if (value.isEmpty())
                    return;
                const qsizetype at = row.line.indexOf(value, std::max(0, from));
                ASSERT_GE(at, 0) << value.toStdString();
                QLabel* h = head(headText);
                ASSERT_NE(h, nullptr) << headText.toStdString();
                const QRect hr = screenRect(h);
                const int x1 = left + int(std::lround(double(at) * charPx));
                const int x2 = left + int(std::lround(double(at + value.size()) * charPx));
                EXPECT_LE(hr.left(), x1) << headText.toStdString() << " over " << value.toStdString();
                EXPECT_GE(hr.left() + hr.width(), x2) << headText.toStdString() << " over " << value.toStdString();
                ++checked;
            };
            const QString x = geo ? QStringLiteral("Längengrad") : QStringLiteral("Rechtswert");
            const QString y = geo ? QStringLiteral("Breitengrad") : QStringLiteral("Hochwert");
            if (!track)
                under(QStringLiteral("Eintrag"), gps.nColID1 - 1, row.id);
            if (!geo)
                under(QStringLiteral("Zone"), gps.nColZone1 - 1,
                      exchange::cutField(row.line, gps.nColZone1, gps.nColZone2));
            if (geo && track) {
                under(y, 1, row.y);
                under(x, int(row.line.indexOf(row.y, 1) + row.y.size()), row.x);
            } else {
                under(x, gps.nColX1 - 1, row.x);
                under(y, gps.nColY1 - 1, row.y);
                const int k = gps.nColKomm > 0 ? gps.nColKomm : gps.nColDat1;
                under(QStringLiteral("Kommentar"), k - 1, exchange::trimBlanks(row.line.mid(k - 1)));
            }
        }
        EXPECT_GT(checked, 0);
    }
}
