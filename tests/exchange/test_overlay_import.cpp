// The overlay import through the "&Einträge" menu: texts, lines, areas,
// rectangles and ellipses written from a Top50 overlay on the geographic test
// map (x = 100 + (lon - 9) * 4000, y = 75 + (48.3 - lat) * 3000), the GPS
// window's list and summary, undo, and the refusal without a geographic grid.
#include "GpsFixture.h"

#include "entries/EntryAttributes.h"
#include "exchange/OverlayFiles.h"
#include "mainwindow/EntryExchangeMenu.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/QtUiHost.h"
#include "support/Shots.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using gpsfixture::GpsTest;
using Kind = ui::TestUiHost::Kind;

const QString kOvl = QStringLiteral(VK_FIXTURES_DIR "/ovl/");
const QString kHint = QStringLiteral("Importierte Einträge löschen: Menü Einträge-Rückgängig");

QString cell(const QString& row, int i)
{
    return row.split(QLatin1Char('|')).value(i);
}

class OverlayImport : public GpsTest {
protected:
    void SetUp() override
    {
        // The figures take the colours of the row last read.
        entries::nVG = 1;
        entries::nHG = 2;
        entries::nRA = 3;
    }

    // Chooses the file in the overlay command's dialog and imports it.
    // `answers` answer the boxes the import shows, in order.
    void importFile(const QString& path, const QList<int>& answers = {})
    {
        testenv::host().answerFile(path);
        for (int a : answers)
            testenv::host().answerMessage(a);
        mainwindow::mnuOVL_Import_Click();
    }

    // Writes an overlay (lines joined by CR LF) beside the map and imports it.
    void importText(const QStringList& lines, const QList<int>& answers = {})
    {
        const QString path = dir + QStringLiteral("/test.ovl");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        f.close();
        importFile(path, answers);
    }

    QStringList pointRows(const QString& table) const
    {
        QStringList out;
        for (const QString& line : fixture::dump(mdb))
            if (line.startsWith(table + QStringLiteral(": ")))
                out << line.mid(table.size() + 2);
        return out;
    }

    static QStringList listLines()
    {
        QStringList out;
        for (const exchange::GpsRow& r : rows())
            out << r.line;
        return out;
    }
};

TEST(OverlayCodes, ColoursFillsFontsAndTheListLine)
{
    struct {
        int col, index;
    } colours[] = {{1, 12}, {2, 10}, {3, 9}, {4, 14}, {5, 0}, {6, 15}, {7, 0}, {0, 0}};
    for (const auto& c : colours)
        EXPECT_EQ(exchange::overlayColour(c.col), c.index) << c.col;
    EXPECT_EQ(exchange::overlayFill(1), QStringLiteral("F-1"));
    EXPECT_EQ(exchange::overlayFill(2), QStringLiteral("F 8"));
    EXPECT_EQ(exchange::overlayFill(8), QStringLiteral("F-2"));
    EXPECT_EQ(exchange::overlayFill(9), QString());
    EXPECT_EQ(exchange::overlayFont(3), QStringLiteral("Courier"));
    EXPECT_EQ(exchange::overlayFont(4), QString());
    // Columns 1, 10, 21, 32, 44, 52; a long Eintrag is overwritten by the degrees.
    const QString line = exchange::overlayListLine(QStringLiteral("Figur12"), QStringLiteral("Ein sehr langer Name"),
                                                   9.05, 48.25, 300, 225);
    EXPECT_EQ(line, QStringLiteral("Figur12  Ein sehr la  9,050000   48,250000     300     225  "));
}

TEST_F(OverlayImport, HandFixtureGivesTheGoldenRowsAndPointTable)
{
    open(QStringLiteral("gps-geo.cal"));
    // docs/overlay-import.png: the file beside the map, in the neutral map folder.
    QString ovl = kOvl + QStringLiteral("hand.ovl");
    if (shots::wanted()) {
        QFile::remove(dir + QStringLiteral("/hand.ovl"));
        ASSERT_TRUE(QFile::copy(ovl, dir + QStringLiteral("/hand.ovl")));
        ovl = dir + QStringLiteral("/hand.ovl");
    }
    importFile(ovl);
    const QStringList rows = entries();
    ASSERT_EQ(rows.size(), 3) << rows.join(QLatin1Char('\n')).toStdString();
    // "Text=Colmar" is a text, not a Col line: the colour stays that of Col=1.
    EXPECT_EQ(rows[0], QStringLiteral("Text|Colmar|Arial|30|12|15|-12|300|225|0|0|0"));
    // The area: Col 3, Size 2 (width 2), Area 2 ("F 8"); its label near the mean of its vertices.
    EXPECT_EQ(cell(rows[1], 0), QStringLiteral("Flaeche1"));
    EXPECT_EQ(cell(rows[1], 1), QStringLiteral("Flaeche1"));
    EXPECT_EQ(cell(rows[1], 2), QStringLiteral("Arial"));
    EXPECT_EQ(cell(rows[1], 4), QStringLiteral("9"));
    EXPECT_EQ(cell(rows[1], 5), QStringLiteral("15"));
    EXPECT_EQ(cell(rows[1], 6), QStringLiteral("109"));
    EXPECT_GT(cell(rows[1], 7).toInt(), 300);
    EXPECT_LT(cell(rows[1], 7).toInt(), 367);
    EXPECT_GT(cell(rows[1], 8).toInt(), 150);
    EXPECT_LT(cell(rows[1], 8).toInt(), 176);
    EXPECT_EQ(cell(rows[1], 9), QStringLiteral("2"));
    EXPECT_EQ(cell(rows[1], 10), QStringLiteral("8"));
    EXPECT_EQ(cell(rows[1], 11), QStringLiteral("4"));
    EXPECT_EQ(pointRows(QStringLiteral("Flaeche1")),
              (QStringList{QStringLiteral("100|75"), QStringLiteral("500|75"), QStringLiteral("500|375")}));
    // The rectangle: Col 1 and Size 3 give RA 212; its box (one degree by half a degree around (500, 375))
    // reaches far beyond the test map's calibrated parallels: its height is what the conversion gives there.
    EXPECT_EQ(rows[2], QStringLiteral("Figur1|Rechteck|F 1|10|12|15|212|-1500|188|4000|375|20"));
    // Its point table, which holds the hatch: there, at least with the end
    // mark that asks the figure's refresh to lay it.
    const QStringList hatch = pointRows(QStringLiteral("Figur1"));
    ASSERT_FALSE(hatch.isEmpty()) << "the figure has no point table";
    EXPECT_TRUE(hatch.first().startsWith(QStringLiteral("-16000|"))) << hatch.first().toStdString();
    // The Typ 7 object left nothing; texts and figures are listed and counted,
    // the area neither: the numbers match the list.
    EXPECT_EQ(listLines().size(), 2);
    forms::frmGPS& gps = *::frmGPS;
    EXPECT_EQ(gps.lblObjOk->text(), QStringLiteral(" 2 Einträge wurden importiert"));
    EXPECT_EQ(gps.lblInfo2->text(), QStringLiteral(" 2") + vb::LoadResString(1120) + QStringLiteral(" 0"));
    EXPECT_TRUE(gps.lblHeader->text().endsWith(QStringLiteral("\n") + kHint));
    EXPECT_EQ(gps.cmdWeiter->text(), QStringLiteral("Schließen"));
    EXPECT_EQ(gps.windowTitle(), QStringLiteral("Import: ") + ovl);
    EXPECT_EQ(::frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Import Top50*.ovl-Datei"));
    EXPECT_EQ(::frmMDI->InfoBar->panelText(4), kHint);
    EXPECT_EQ(::frmMDI->PolyDraw, -1);
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    if (shots::wanted()) {
        QApplication::processEvents();
        EXPECT_TRUE(shots::save(shots::over(*::frmMDI, {&gps}), "overlay-import"));
    }
    // "Schließen" closes the window.
    gps.cmdWeiter->click();
    EXPECT_FALSE(::frmGPS.loaded());
}

// The import window and, shown twice, the waypoint options open whole within
// the screen's available area, wherever the main window stands, each as
// large as its contents need, the options as wide as their caption.
TEST_F(OverlayImport, TheImportWindowsOpenWholeOnTheScreen)
{
    open(QStringLiteral("gps-geo.cal"));
    ::frmMDI->move(ui::workArea(::frmMDI.get()).center().x(), ui::workArea(::frmMDI.get()).top() + 40);
    const auto expectWhole = [](QWidget* window) {
        QCoreApplication::processEvents();
        ASSERT_TRUE(window->isVisible());
        const QRect area = ui::workArea(window);
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
        EXPECT_GE(window->height(), window->layout()->totalHeightForWidth(window->width()));
        EXPECT_GE(window->width(), window->layout()->totalMinimumSize().width());
    };
    importFile(kOvl + QStringLiteral("waypoints.ovl"));
    SCOPED_TRACE("overlay import");
    expectWhole(::frmGPS.get());
    ::frmGPS.unload();
    // The GPS window as the menu opens it, and its options twice.
    ::frmGPS->show();
    expectWhole(::frmGPS.get());
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        ::frmGPS->cmdWeiter_Click();
        expectWhole(::frmWpImport.get());
        EXPECT_GE(::frmWpImport->width(), ui::titleWidth(::frmWpImport.get()));
        ::frmWpImport.unload();
    }
}

TEST_F(OverlayImport, GpsbabelWaypointsBecomeEllipsesWithTheirOwnBox)
{
    open(QStringLiteral("gps-geo.cal"));
    importFile(kOvl + QStringLiteral("waypoints.ovl"));
    const QStringList rows = entries();
    const auto expected = gpsfixture::readCsv(QStringLiteral("../ovl/waypoints.expected.csv"));
    ASSERT_EQ(rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("Symbol %1").arg(i + 1);
        SCOPED_TRACE(name.toStdString());
        const double lon = expected[name][QStringLiteral("Longitude")].toDouble();
        const double lat = expected[name][QStringLiteral("Latitude")].toDouble();
        const double x = 100 + (lon - 9) * 4000, y = 75 + (48.3 - lat) * 3000;
        EXPECT_EQ(cell(rows[i], 0), QStringLiteral("Figur%1").arg(i + 1));
        EXPECT_EQ(cell(rows[i], 1), QStringLiteral("Ellipse"));
        EXPECT_EQ(cell(rows[i], 2), QStringLiteral("F 8"));
        EXPECT_EQ(cell(rows[i], 4), QStringLiteral("10"));
        EXPECT_EQ(cell(rows[i], 6), QStringLiteral("210"));
        EXPECT_EQ(cell(rows[i], 11), QStringLiteral("22"));
        // Width and Height 20 (after the position): 0.001 degree, 4 by 3 pixels, the first one too.
        EXPECT_EQ(cell(rows[i], 9), QStringLiteral("4"));
        EXPECT_EQ(cell(rows[i], 10), QStringLiteral("3"));
        EXPECT_NEAR(cell(rows[i], 7).toDouble() + 2, x, 1.0);
        EXPECT_NEAR(cell(rows[i], 8).toDouble() + 1.5, y, 1.0);
    }
    // The fourth lies above the map: listed with its mark, counted outside.
    const forms::frmGPS& gps = *::frmGPS;
    EXPECT_EQ(gps.nWpListed, 3);
    EXPECT_EQ(gps.nOben, 1);
    ASSERT_EQ(gpsfixture::GpsTest::flags(), (QList<int>{252, 252, 252, 221}));
    EXPECT_EQ(gps.lblObjOk->text(), QStringLiteral(" 3 Einträge wurden importiert"));
}

TEST_F(OverlayImport, GpsbabelTrackBecomesOneLineThroughItsPoints)
{
    open(QStringLiteral("gps-geo.cal"));
    importFile(kOvl + QStringLiteral("track.ovl"));
    const QStringList rows = entries();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(cell(rows[0], 0), QStringLiteral("Linie1"));
    EXPECT_EQ(cell(rows[0], 1), QStringLiteral("Linie1"));
    EXPECT_EQ(cell(rows[0], 4), QStringLiteral("0"));
    EXPECT_EQ(cell(rows[0], 6), QStringLiteral("100"));
    EXPECT_EQ(cell(rows[0], 9), QStringLiteral("2"));
    EXPECT_EQ(cell(rows[0], 11), QStringLiteral("4"));
    const QStringList points = pointRows(QStringLiteral("Linie1"));
    ASSERT_EQ(points.size(), 4);
    const auto expected = gpsfixture::readCsv(QStringLiteral("../ovl/track.expected.csv"), QStringLiteral("No"));
    for (int i = 0; i < 4; ++i) {
        const auto& p = expected[QString::number(i + 1)];
        const double x = 100 + (p[QStringLiteral("Longitude")].toDouble() - 9) * 4000;
        const double y = 75 + (48.3 - p[QStringLiteral("Latitude")].toDouble()) * 3000;
        EXPECT_NEAR(cell(points[i], 0).toDouble(), x, 1.0) << i;
        EXPECT_NEAR(cell(points[i], 1).toDouble(), y, 1.0) << i;
    }
    // Only a line: nothing listed or counted, but the undo hint shown.
    EXPECT_TRUE(listLines().isEmpty());
    EXPECT_EQ(::frmGPS->lblObjOk->text(), QStringLiteral(" 0 Einträge wurden importiert"));
    EXPECT_EQ(::frmGPS->lblInfo2->text(), QStringLiteral(" 0") + vb::LoadResString(1120) + QStringLiteral(" 0"));
    EXPECT_TRUE(::frmGPS->lblHeader->text().endsWith(kHint));
}

TEST_F(OverlayImport, UndoRemovesTheWholeImport)
{
    open(QStringLiteral("gps-geo.cal"), {fixture::text(QStringLiteral("Text"), QStringLiteral("Alt"), 5, 5)});
    const QStringList before = fixture::mapRows(mdb);
    importFile(kOvl + QStringLiteral("hand.ovl"));
    ASSERT_EQ(fixture::mapRows(mdb).size(), before.size() + 3);
    testenv::host().answerMessage(ui::vbOK);
    ::frmMDI->mnuReset->trigger();
    EXPECT_EQ(fixture::mapRows(mdb), before);
}

TEST_F(OverlayImport, ValueEdgeCases)
{
    struct Case {
        const char* what;
        QStringList lines;
        QString row;  // the first entry row, or empty for none
    };
    const QString pos = QStringLiteral("XKoord=9.05"), lat = QStringLiteral("YKoord=48.25");
    const Case cases[] = {
        {"text size 0 gives 10, Col 5 black",
         {"[Symbol 1]", "Typ=2", "Col=5", "Size=0", "Text=A", pos, lat},
         "Text|A|NULL|10|0|15|0|300|225|0|0|0"},
        {"text Col 7 black, Font 2",
         {"[Symbol 1]", "Typ=2", "Col=7", "Font=2", "Text= B c", pos, lat},
         "Text| B c|Symbol|10|0|15|0|300|225|0|0|0"},
        {"a line without = is no key line",
         {"[Symbol 1]", "Typ=2", "Text", pos, lat},
         "Text|NULL|NULL|10|0|15|0|300|225|0|0|0"},
        {"rectangle Size 1 hides the frame",
         {"[Symbol 1]", "Typ=5", "Col=1", "Size=1", pos, lat},
         "Figur1|Rechteck|F 1|10|12|15|-112|300|225|0|0|20"},
        {"rectangle Area 1 after Size takes that size result",
         {"[Symbol 1]", "Typ=5", "Col=1", "Size=4", "Area=1", "Text=Box", pos, lat},
         "Figur1|Box|F-1|10|12|15|312|300|225|0|0|20"},
        {"a box of a tenth by a twentieth degree centred on its point",
         {"[Symbol 1]", "Typ=6", "Width=2000", "Height=1000", "XKoord=9.1", "YKoord=48.2"},
         "Figur1|Ellipse|F 1|10|1|2|3|300|300|400|150|22"},
        {"Width and Height after the position count for their own object",
         {"[Symbol 1]", "Typ=5", "XKoord=9.1", "YKoord=48.2", "Width=2000", "Height=1000", "[Symbol 2]", "Typ=7",
          "Width=20", "Height=20"},
         "Figur1|Rechteck|F 1|10|1|2|3|300|300|400|150|20"},
        {"XKoord without its YKoord gives no point",
         {"[Symbol 1]", "Typ=2", "Text=A", pos, "Col=1", lat},
         "Text|A|NULL|10|0|15|0|0|0|0|0|0"},
        {"objects after [Overlay are not read",
         {"[Overlay]", "[Symbol 1]", "Typ=2", "Text=A", pos, lat},
         ""},
        {"Typ 1 leaves no trace",
         {"[Symbol 1]", "Typ=1", "Text=A", "Col=2", pos, lat},
         ""},
    };
    open(QStringLiteral("gps-geo.cal"));
    const QStringList empty = fixture::mapRows(mdb);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        importText(c.lines);
        const QStringList rows = entries();
        if (c.row.isEmpty()) {
            EXPECT_TRUE(rows.isEmpty()) << rows.join(QLatin1Char('\n')).toStdString();
        } else {
            ASSERT_EQ(rows.size(), 1) << rows.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(rows[0], c.row);
        }
        ::frmGPS.unload();
        // Back to the table of the start for the next case; an import that
        // stored nothing offers nothing to undo.
        EXPECT_EQ(::frmMDI->mnuReset->isEnabled(), !c.row.isEmpty());
        if (!c.row.isEmpty()) {
            testenv::host().answerMessage(ui::vbOK);
            ::frmMDI->mnuReset->trigger();
        }
        ASSERT_EQ(fixture::mapRows(mdb), empty);
    }
}

TEST_F(OverlayImport, AreaFillAndLineWidthCodes)
{
    open(QStringLiteral("gps-geo.cal"));
    importText({"[Symbol 1]", "Typ=4", "Col=2", "Size=0", "Area=1", "XKoord=9.0", "YKoord=48.3", "XKoord=9.1",
                "YKoord=48.3", "XKoord=9.1", "YKoord=48.2", "[Symbol 2]", "Typ=3", "Size=3", "Area=3",
                "XKoord=9.0", "YKoord=48.2", "XKoord=9.1", "YKoord=48.1"});
    const QStringList rows = entries();
    ASSERT_EQ(rows.size(), 2);
    // Size 0 hides the line (RA -(c + 100)) with width 1; Area 1 gives Yline -1.
    EXPECT_EQ(cell(rows[0], 6), QStringLiteral("-110"));
    EXPECT_EQ(cell(rows[0], 9), QStringLiteral("1"));
    EXPECT_EQ(cell(rows[0], 10), QStringLiteral("-1"));
    // An open line takes no fill: Yline stays as the line editor wrote it.
    EXPECT_EQ(cell(rows[1], 0), QStringLiteral("Linie2"));
    EXPECT_EQ(cell(rows[1], 9), QStringLiteral("4"));
    EXPECT_EQ(cell(rows[1], 10), QStringLiteral("1"));
    EXPECT_EQ(::frmGPS->lblObjOk->text(), QStringLiteral(" 0 Einträge wurden importiert"));
}

TEST_F(OverlayImport, DatumWarning)
{
    const struct {
        const char* datum;
        bool warned;
    } cases[] = {{"WGS-84", false}, {"WGS84", true}, {"Potsdam", true}};
    open(QStringLiteral("gps-geo.cal"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.datum);
        useCalibration(QStringLiteral("gps-geo.cal"), QStringLiteral("D:WGS-84"), QStringLiteral("D:") + QLatin1String(c.datum));
        importFile(kOvl + QStringLiteral("hand.ovl"));
        // The import goes on either way.
        EXPECT_EQ(::frmGPS->lblHeader->text().contains(
                      QStringLiteral("Warnung: Kartendatum der Karte und der Importdatei stimmmen nicht überein!")),
                  c.warned);
        EXPECT_EQ(::frmGPS->nWpListed, 2);
        ::frmGPS.unload();
    }
}

TEST_F(OverlayImport, WithoutGeographicGridNothingIsRead)
{
    open(QStringLiteral("gps-utm32.cal"));
    const QStringList before = fixture::mapRows(mdb);
    const QString caption = ::frmMDI->mnuReset->Caption();
    testenv::host().answerFile(kOvl + QStringLiteral("hand.ovl")).answerMessage(ui::vbOK);
    mainwindow::mnuOVL_Import_Click();
    const ui::TestUiHost::Shown* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, vb::LoadResString(1102));
    EXPECT_EQ(shown->title, vb::LoadResString(10) + QStringLiteral("OVL-Datei importieren"));
    EXPECT_EQ(fixture::mapRows(mdb), before);
    EXPECT_FALSE(::frmGPS.loaded());
    EXPECT_EQ(::frmMDI->mnuReset->Caption(), caption);
}

}  // namespace

namespace {

// A damaged object among good ones: it leaves nothing behind, the box at the
// end names the file and its line, and the window counts only what was written.
TEST_F(OverlayImport, ADamagedCoordinateLeavesItsObjectOutAndNamesItsLine)
{
    struct Case {
        const char* what;
        QStringList damaged;  // lines 1 to n; a good text follows
        QString refused;  // the line of the box's list
    };
    const Case cases[] = {
        {"a text with letters before its number",
         {"[Symbol 1]", "Typ=2", "Text=A", "XKoord=abc9.05", "YKoord=48.25"},
         "Zeile 4 ([Symbol 1]): Die Koordinate \"abc9.05\" ist keine Zahl."},
        {"a rectangle beyond a number's range",
         {"[Symbol 1]", "Typ=5", "Col=1", "XKoord=9.05", "YKoord=1e999"},
         "Zeile 5 ([Symbol 1]): Die Koordinate \"1e999\" ist keine Zahl."},
        {"an area with NaN as its second vertex",
         {"[Symbol 1]", "Typ=4", "XKoord=9.0", "YKoord=48.3", "XKoord=NaN", "YKoord=48.2", "XKoord=9.1",
          "YKoord=48.2"},
         "Zeile 5 ([Symbol 1]): Die Koordinate \"NaN\" ist keine Zahl."},
        {"an ellipse whose second position is empty",
         {"[Symbol 1]", "Typ=6", "XKoord=9.05", "YKoord=48.25", "XKoord=9.06", "YKoord="},
         "Zeile 6 ([Symbol 1]): Die Koordinate \"\" ist keine Zahl."},
        {"a text a pixel cannot hold",
         {"[Symbol 1]", "Typ=2", "Text=Weit", "XKoord=90", "YKoord=48.25"},
         "Zeile 4 ([Symbol 1]): Die Position liegt zu weit außerhalb der Karte."},
        {"a line a pixel cannot hold",
         {"[Symbol 1]", "Typ=3", "XKoord=9.0", "YKoord=48.3", "XKoord=9.0", "YKoord=-40"},
         "Zeile 5 ([Symbol 1]): Die Position liegt zu weit außerhalb der Karte."},
    };
    const QStringList good = {"[Symbol 2]", "Typ=2", "Text=Gut", "XKoord=9.05", "YKoord=48.25"};
    open(QStringLiteral("gps-geo.cal"));
    const QStringList empty = fixture::mapRows(mdb);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::host().reset();
        importText(c.damaged + good, {ui::vbOK});
        EXPECT_EQ(entries(), QStringList{QStringLiteral("Text|Gut|NULL|10|0|15|0|300|225|0|0|0")});
        // No point table of a refused line or area is left.
        for (const QString& line : fixture::dump(mdb))
            EXPECT_FALSE(line.startsWith(QLatin1String("TABLE CREATE TABLE \"Linie"))
                         || line.startsWith(QLatin1String("TABLE CREATE TABLE \"Flaeche")))
                << line.toStdString();
        const ui::TestUiHost::Shown* box = testenv::host().lastMessage();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, QStringLiteral(" 1 Einträge wurden importiert.\r\rNicht importiert (Datei ") + dir
                                 + QStringLiteral("/test.ovl):\r") + c.refused);
        EXPECT_EQ(box->title, QStringLiteral("OVL-Datei importieren"));
        EXPECT_EQ(testenv::host().messages().size(), 1);
        EXPECT_EQ(listLines().size(), 1);
        EXPECT_EQ(::frmGPS->lblObjOk->text(), QStringLiteral(" 1 Einträge wurden importiert"));
        EXPECT_EQ(::frmMDI->PolyDraw, -1);
        ::frmGPS.unload();
        testenv::host().answerMessage(ui::vbOK);
        ::frmMDI->mnuReset->trigger();
        ASSERT_EQ(fixture::mapRows(mdb), empty);
    }
}

// The box naming the objects left out stands above the import window that
// asked for it, though the window system has not activated that window yet,
// and after OK the keyboard is in the import window, whatever the window
// manager activated as the box closed.
TEST_F(OverlayImport, TheResultBoxStandsAboveTheImportWindowAndGivesItTheKeyboardBack)
{
    const auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    };
    open(QStringLiteral("gps-geo.cal"));
    ::frmMDI->show();
    ::frmMDI->activateWindow();
    settle();
    ASSERT_EQ(QApplication::activeWindow(), ::frmMDI.get());
    const QString path = dir + QStringLiteral("/test.ovl");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Symbol 1]\r\nTyp=2\r\nText=Weit\r\nXKoord=90\r\nYKoord=48.25\r\n");
    f.close();
    QPointer<QWidget> raiser;
    testenv::host().answerFile(path);
    testenv::host().answerMessage(ui::vbOK, [&] {
        raiser = ui::raisingWindow();
        // The box as the real host shows it: a window of its own over its
        // raiser, which takes the keyboard; as it closes, the window manager
        // activates the main window.
        QDialog box(raiser);
        box.show();
        box.activateWindow();
        settle();
        box.hide();
        ::frmMDI->activateWindow();
    });
    mainwindow::mnuOVL_Import_Click();
    settle();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().lastMessage()->text.contains(QStringLiteral("Zeile 4 ([Symbol 1])")));
    EXPECT_EQ(raiser.data(), ::frmGPS.get());
    EXPECT_EQ(QApplication::activeWindow(), ::frmGPS.get());
}

// A value a whole number cannot hold: the box names the file and the line;
// OK goes on with the rest.
TEST_F(OverlayImport, AFailureBoxNamesTheFileAndTheLine)
{
    open(QStringLiteral("gps-geo.cal"));
    importText({"[Symbol 1]", "Typ=2", "Text=A", "Size=99999", "XKoord=9.05", "YKoord=48.25"}, {ui::vbOK});
    const ui::TestUiHost::Shown* box = testenv::host().lastMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, vb::LoadResString(10) + QStringLiteral("\rÜberlauf\rDatei ") + dir
                             + QStringLiteral("/test.ovl, Zeile 4\r"));
    EXPECT_EQ(box->title, vb::LoadResString(10) + QStringLiteral("OVL-Datei importieren"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Text|A|NULL|10|0|15|0|300|225|0|0|0")});
    EXPECT_EQ(::frmGPS->lblObjOk->text(), QStringLiteral(" 1 Einträge wurden importiert"));
}

}  // namespace
