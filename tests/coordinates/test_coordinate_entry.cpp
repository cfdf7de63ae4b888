// The coordinate entry dialog: its set-up per grid kind, typing over the
// value fields, the fields' widths, mouse input, and taking a position for
// an entry or a grid-square corner; and the metric conversions against the
// PROJ sheets.
#include "CalFixture.h"
#include "SheetPoints.h"
#include "common/StandardColours.h"
#include "coordinates/GeoPosition.h"
#include "coordinates/GridState.h"
#include "coordinates/GridValues.h"
#include "coordinates/MetricGrid.h"
#include "coordinates/frmGPSData.h"
#include "document/EntryDatabase.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/ViewRebuild.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/ui/PanelStatusBar.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace coordinates;
using calfixture::CalTest;

// Builds one table row in which just the id, the two coordinate pairs and the type vary; the
// remaining values are the same for the rows made here. The picture entry in SetUp is written out
// in full because its second value has to be the path of an image file.
fixture::Row entry(const QString& id, int x, int y, int xline, int yline, int typ)
{
    return {id, QStringLiteral("E"), QStringLiteral("Arial"), 12, 0, 15, 0, x, y, xline, yline, typ};
}

// The map "Wald.bmp" (1000 × 750) with a text, a picture, a figure and a
// line, and a UTM grid at 4 m per pixel whose reference pixel (100, 100) is
// R 500000 H 5000000, not turned.
class CoordinateEntry : public CalTest {
protected:
    void SetUp() override
    {
        MapWindowTest::SetUp();
        const QString picture = dir + QStringLiteral("/Teich.bmp");
        // The image is put on disk before the map is opened, because the row of Bild1 refers to it
        // by this path.
        fixture::writeMapImage(picture, 40, 30);
        fixture::makeEntryDb(mdb, {fixture::header(mdb), entry(QStringLiteral("Text1"), 40, 50, 0, 0, 1),
                                   {QStringLiteral("Bild1"), picture, QStringLiteral("-"), 0, 0, 15, 0, 60, 70, 0, 0, 5},
                                   entry(QStringLiteral("Figur1"), 80, 90, 120, 130, 20),
                                   entry(QStringLiteral("Linie1"), 10, 10, 0, 0, 40)});
        // A fatal failure here makes gtest skip the test body, so no test runs on a map that did
        // not open.
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        // Forgets whatever the host recorded while the map was opened. The tests that check
        // messages() therefore count just what their own steps caused.
        testenv::host().reset();
        useGrid(20);
    }

    // With these values Rechtswert = 500000 + (x - 100) * 4 and Hochwert = 5000000 - (y - 100) *
    // 4, the Hochwert falling as y grows. Pixel (200, 150) is thus R 500400 H 4999800, the pair
    // most tests use. nGridZone is not touched: a test that wants the zone compared sets it after
    // this call and puts it back to 0 at its end.
    static void useGrid(int grid)
    {
        Map->Grid = grid;
        nGridXmap = nGridXmap0 = 100;
        nGridYmap = nGridYmap0 = 100;
        nGridRechts = 500000;
        nGridHoch = 5000000;
        dInclin = 0;
        dMeterPerPix = 4;
        strGridZone = QStringLiteral("32");
        strKartendatum = QStringLiteral("WGS 84");
    }

    // A geographic grid: meridians -14, -13, -12 at x 100, 200, 300;
    // parallels 53, 52, 51 at y 100, 200, 300; decimal degrees.
    static void useGraticule(int firstMeridian = -14)
    {
        // Must come first: it selects the grid and fills in metric values and the datum, and the
        // lines below then switch the metric grid off and add the graticule.
        useGrid(18);
        bMetricGrid = 0;
        bCoordDEC = true;
        bGeoGrid = -1;
        // Four slots for three lines, because lines count from 1 and slot 0 stays unused. The
        // courses likewise get 12 slots for points 1 to 11. assign also clears what an earlier
        // test left in these globals.
        arrLParm.assign(4, GeoLineParam{});
        arrBParm.assign(4, GeoLineParam{});
        arrLVerlauf.assign(4, std::vector<std::int16_t>(12, 0));
        arrBVerlauf.assign(4, std::vector<std::int16_t>(12, 0));
        for (int j = 1; j <= 3; ++j) {
            for (auto* p : {&arrLParm[std::size_t(j)], &arrBParm[std::size_t(j)]}) {
                p->S = 100;
                p->N = 11;
                p->nStart = 1;
            }
            // Meridians rise to the right. With -14 the lines are -14, -13, -12; with 12 they are
            // 12, 13, 14, so 12.75 lies at x = 100 + 0.75 * 100 = 175.
            arrLParm[std::size_t(j)].dGrad = firstMeridian - 1 + j;
            // Parallels fall downwards: 53, 52, 51. Latitude 52.5 is therefore halfway between the
            // first two, at y 150.
            arrBParm[std::size_t(j)].dGrad = 54 - j;
            for (int k = 1; k <= 11; ++k) {
                // All eleven points of a line get the same coordinate, which makes the lines
                // straight and parallel to the map's edges. Expected pixels can then be worked out
                // by plain proportion.
                arrLVerlauf[std::size_t(j)][std::size_t(k)] = std::int16_t(100 * j);
                arrBVerlauf[std::size_t(j)][std::size_t(k)] = std::int16_t(100 * j);
            }
        }
    }

    // Makes the row of `id` current.
    static void goTo(const QString& id)
    {
        // This is the program's own recordset, not a copy. Leaving its cursor on a row is how a
        // test chooses the entry that "Position übernehmen" will act on.
        dao::Recordset& rs = doc::rsMapData;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs.Fields("ID").Value().toString() == id)
                return;
        // FAIL returns from this helper alone. The calling test is marked as failed but goes on,
        // with the cursor past the last row.
        FAIL() << "no row " << id.toStdString();
    }

    // Reading a field moves the current row to `id` as a side effect. A test that reads one before
    // pressing a button has to call goTo again if another row should be current.
    static QVariant field(const QString& id, const char* name)
    {
        goTo(id);
        return doc::rsMapData.Fields(name).Value();
    }

    // The first use after an unload loads the form, and it sets itself up from the grid in force
    // at that moment. Tests therefore choose the grid before they call this, and unload the form
    // between cases that need another grid.
    static forms::frmGPSData& dialog() { return *::frmGPSData; }

    // Keys to the focused widget, the box given the keyboard first; tokens
    // split by "|" (see TypedKeysEditTheBoxAsEveryBox).
    static void typeKeys(QLineEdit* box, const char* keys)
    {
        box->window()->activateWindow();
        // With the tab reason QLineEdit selects its whole text on getting the focus, as when a
        // user tabs into it. Keys that depend on a cursor place therefore start with "home" or
        // "end".
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        for (const QString& token : QString::fromUtf8(keys).split(QLatin1Char('|'))) {
            // Looked up anew for each token because "tab" moves the focus on to another widget. If
            // no widget holds the focus, the keys go to the box itself.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
            if (token == QLatin1String("ctrl+a"))
                QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
            else if (token == QLatin1String("home"))
                QTest::keyClick(target, Qt::Key_Home);
            else if (token == QLatin1String("end"))
                QTest::keyClick(target, Qt::Key_End);
            else if (token == QLatin1String("bs"))
                QTest::keyClick(target, Qt::Key_Backspace);
            else if (token == QLatin1String("del"))
                QTest::keyClick(target, Qt::Key_Delete);
            else if (token == QLatin1String("tab"))
                QTest::keyClick(target, Qt::Key_Tab);
            else
                QTest::keyClicks(target, token);
        }
    }

    // Puts text in without keys or a change of focus, so the fitting done on leaving a field does
    // not run. Values passed here have to be written at full length: "5004" would not become
    // "500400" this way.
    static void setFields(const QString& rw, const QString& hw)
    {
        dialog().txtRW->setText(rw);
        dialog().txtHW->setText(hw);
    }

    // The dialog gives its info label this background when it refuses an input or finds no entry
    // to move, so the tests tell a refusal from a hint by it.
    static bool yellow(QLabel* label)
    {
        return label->palette().color(QPalette::Window) == gdi::toQColor(common::standardColour(14));
    }

    static QString panel(int i) { return frmMDI->InfoBar->panelText(i); }

    // Zoom 2 (50 %), scrolled to map pixel (100, 50), as the redraw keeps it.
    static void zoomAndScroll()
    {
        // At this zoom a window point w stands for map pixel w * 2 + scroll offset. The clip
        // values are in window size, so 50 and 25 become the offsets 100 and 50. Window point
        // (100, 100) is then map pixel (300, 250).
        Map->Bzf = 2;
        Map->MapClip[Map->kn].ClipX = 50;
        Map->MapClip[Map->kn].ClipY = 25;
        mapview::Set_ScrollOffsets();
        // Checks the premise of the numbers in the calling tests. A failure ends this helper, not
        // the caller.
        ASSERT_EQ(Map->SX, 100);
        ASSERT_EQ(Map->SY, 50);
    }

    void TearDown() override
    {
        // These two globals are changed by useGraticule and would carry over into later tests. The
        // form is unloaded here too, ahead of the base class's tear-down, for tests that leave it
        // open; for those that closed it already this is a second unload.
        bCoordDEC = false;
        bGeoGrid = 0;
        ::frmGPSData.unload();
        CalTest::TearDown();
    }
};

TEST_F(CoordinateEntry, OpensWithTheFieldsOfTheGridKind)
{
    // One row per grid kind: the title, the sign field and whether it can be edited, the starting
    // values and the captions.
    struct Case {
        int grid;
        const char* caption;
        const char* sign;
        bool signEnabled;
        const char* rw;
        const char* hw;
        const char* rwCaption;
        const char* hwCaption;
    };
    // On the two metric grids the sign is fixed, while on a geographic map it can be edited
    // because it carries the hemisphere. With grid 0 the Rechtswert starts at the reference value
    // 500000 instead of 600000.
    const Case cases[] = {
        {20, "UTM - Koordinateneingabe", "R", false, "600000", "5000000", "Rechtswert\n (nach Osten)",
         "Hochwert\n(nach Norden)"},
        {22, "Gauß-Krüger Koordinateneingabe", "R", false, "600000", "5000000", "Rechtswert\n (nach Osten)",
         "Hochwert\n(nach Norden)"},
        {18, "Geografische Koordinateneingabe", "+", true, "000.000000", "00.000000", "östl. Länge",
         "nördl. Breite"},
        {0, "Koordinateneingabe ", "R:", true, "500000", "5000000", "Rechtswert\n (nach Osten):",
         "Hochwert \n(nach Norden):"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        // Has to precede dialog(), which reads the grid while the form loads.
        useGrid(c.grid);
        forms::frmGPSData& d = dialog();
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(d.txtR->text(), QString::fromUtf8(c.sign));
        EXPECT_EQ(d.txtR->isEnabled(), c.signEnabled);
        EXPECT_EQ(d.txtRW->text(), QString::fromUtf8(c.rw));
        EXPECT_EQ(d.txtHW->text(), QString::fromUtf8(c.hw));
        EXPECT_EQ(d.lblRW->text(), QString::fromUtf8(c.rwCaption));
        EXPECT_EQ(d.lblHW->text(), QString::fromUtf8(c.hwCaption));
        // All three buttons start disabled, since nothing has been entered yet.
        EXPECT_FALSE(d.btnShow->isEnabled());
        EXPECT_FALSE(d.btnTake->isEnabled());
        EXPECT_FALSE(d.btnSetback->isEnabled());
        // At the left edge, clear of the main window's title bar and menu bar.
        EXPECT_EQ(d.pos().x(), 1);
        // Both sides are in screen coordinates: the frame's top edge, title bar included, must not
        // lie above the lower edge of the main window's menu bar.
        EXPECT_GE(d.frameGeometry().top(),
                  frmMDI->menuBar()->mapToGlobal(QPoint(0, frmMDI->menuBar()->height())).y());
        EXPECT_TRUE(d.testAttribute(Qt::WA_WState_Visible) || d.isVisible());
        // The main window's flag follows the form's life: true while it is loaded, false again
        // after the unload at the end of the pass.
        EXPECT_TRUE(frmMDI->GPSfrm());
        EXPECT_EQ(d.lblZone->text(), QStringLiteral("32"));
        EXPECT_EQ(d.lblDatum->text(), QStringLiteral("WGS 84"));
        EXPECT_TRUE(d.lblInfo->text().startsWith(QStringLiteral("Sie können rechts oben Koordinatenwerte")));
        ::frmGPSData.unload();
        EXPECT_FALSE(frmMDI->GPSfrm());
    }
}

TEST_F(CoordinateEntry, SignFieldsNameTheHemisphere)
{
    useGrid(18);
    forms::frmGPSData& d = dialog();
    d.txtR->setText(QStringLiteral("-"));
    d.txtH->setText(QStringLiteral("-"));
    // The captions change as soon as the sign's text changes, without the field being left.
    EXPECT_EQ(d.lblRW->text(), QStringLiteral("westl. Länge"));
    EXPECT_EQ(d.lblHW->text(), QStringLiteral("südl. Breite"));
    // A character that is no sign leaves the caption as it was, here still "westl." from the minus
    // before.
    d.txtR->setText(QStringLiteral("x"));
    EXPECT_EQ(d.lblRW->text(), QStringLiteral("westl. Länge"));
}

// Keys typed to the focused value field edit it as every box is edited:
// a selection is replaced, Backspace and Delete remove, a key past the
// sixth place is added; each key is one token of `keys` ("ctrl+a", "home",
// "end", "bs", "del", "tab", else the text typed key by key).
TEST_F(CoordinateEntry, TypedKeysEditTheBoxAsEveryBox)
{
    struct Case {
        int grid;
        bool latitude;
        const char* keys;
        const char* holds;
    };
    // No case ends with "tab", so the box is read before any fitting: "5" stays "5". The metric
    // fields start at 600000. "home|3" puts the 3 in front and gives 3600000; "end|bs|bs|12" cuts
    // to 6000 and then gives 600012; "home|del|del|7" leaves 0000 and then gives 70000.
    const Case cases[] = {
        {20, false, "ctrl+a|32496300", "32496300"},
        {20, false, "home|3", "3600000"},
        {20, false, "ctrl+a|354 018", "354 018"},
        {20, false, "end|bs|bs|12", "600012"},
        {20, false, "home|del|del|7", "70000"},
        {20, false, "ctrl+a|bs|5", "5"},
        {20, true, "ctrl+a|5 326 700", "5 326 700"},
        {22, false, "ctrl+a|4 565 357", "4 565 357"},
        {18, false, "ctrl+a|6.231460", "6.231460"},
        {18, true, "ctrl+a|46.675500", "46.675500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        useGrid(c.grid);
        forms::frmGPSData& d = dialog();
        // Puts the starting values into the fields, which the cases working from "home" or "end"
        // build on.
        d.Set_Eingabefelder();
        QLineEdit* box = c.latitude ? d.txtHW : d.txtRW;
        typeKeys(box, c.keys);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.holds));
        // Typing alone is enough to enable this button; the field has not been left.
        EXPECT_TRUE(d.btnSetback->isEnabled());
        ::frmGPSData.unload();
    }
}

// The zone-prefixed Rechtswert and a Hochwert with blanks, typed over the
// selection, reach the one reading: "In der Karte zeigen" marks their pixel
// and shows the value in the map's form.
TEST_F(CoordinateEntry, ATypedZonePrefixedPositionIsShownAtItsPixel)
{
    // The map needs a zone number for the leading 32 to be compared with. It is set after SetUp
    // and put back at the end because the fixture does not reset it.
    nGridZone = 32;
    forms::frmGPSData& d = dialog();
    typeKeys(d.txtRW, "ctrl+a|32500400|tab");
    typeKeys(d.txtHW, "ctrl+a|4 999 800|tab");
    // Leaving the fields keeps zone digits and blanks as typed. The text takes the map's form only
    // once the position is shown.
    EXPECT_EQ(d.txtRW->text(), QStringLiteral("32500400"));
    EXPECT_EQ(d.txtHW->text(), QStringLiteral("4 999 800"));
    d.btnShow_Click();
    EXPECT_EQ(d.txtRW->text(), QStringLiteral("500400"));
    // Without the zone 32 the Rechtswert is 500400, so x = 100 + 400 / 4 = 200. The Hochwert is
    // 200 m below the reference, so y = 100 + 200 / 4 = 150.
    EXPECT_EQ(d.nPosX, 200);
    EXPECT_EQ(d.nPosY, 150);
    EXPECT_TRUE(d.btnTake->isEnabled());
    EXPECT_FALSE(yellow(d.lblInfo));
    nGridZone = 0;
}

// Fit_GridField gets text, field and grid as arguments, so this test needs no map and no dialog.
TEST(GridFieldWidth, LeavingAFieldBringsItToItsWidth)
{
    struct Case {
        const char* text;
        int field;
        int grid;
        const char* fitted;
    };
    // Field 0 is the Rechtswert with six places, field 1 the Hochwert with seven. On grids 20 and
    // 22 a short number is filled up with zeros on the right: "12" becomes 120000, "123" in field
    // 1 becomes 1230000. Longer numbers and ones with blanks stay as they are, and so does any
    // text on grids 18 and 0, where added zeros could alter the value.
    const Case cases[] = {
        {"12", 0, 22, "120000"},
        {"1234567", 0, 22, "1234567"},
        {"123456789", 0, 22, "123456789"},
        {"32654000", 0, 20, "32654000"},
        {"354 018", 0, 20, "354 018"},
        {"4 565 357", 0, 22, "4 565 357"},
        {"12", 0, 20, "120000"},
        {"-013.500000", 0, 18, "-013.500000"},
        {"9.5", 0, 18, "9.5"},
        {"12,925000123", 0, 18, "12,925000123"},
        {"123", 1, 20, "1230000"},
        {"123456789", 1, 22, "123456789"},
        {"5 326 700", 1, 20, "5 326 700"},
        {"5", 1, 18, "5"},
        {" 50.6000000", 1, 18, " 50.6000000"},
        {"12", 0, 0, "12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fit_GridField(QString::fromUtf8(c.text), c.field, c.grid), QString::fromUtf8(c.fitted))
            << c.text << " field " << c.field << " grid " << c.grid;
}

// Every coordinate box of the entry, on a metric and on a geographic map
// (decimal and degrees-minutes-seconds), takes keys typed over its whole
// text: short, whole, long, with a comma, as degrees, minutes and seconds,
// and from another zone. The box left shows what is read (metric shorthand:
// typed digits are the leading ones), "In der Karte zeigen" marks the point
// or names what is wrong with the typed form; degrees are never padded or cut.
TEST_F(CoordinateEntry, EveryTypedCoordinateIsReadWholeOrNamed)
{
    struct Case {
        int grid;  // 18 decimal, 19 the same graticule in degrees, minutes and seconds
        const char* rw;
        const char* hw;
        const char* rwShown;  // after leaving
        const char* hwShown;
        int x;  // the marked map pixel; -1: refused with `info`
        int y;
        const char* info;
    };
    const Case cases[] = {
        {20, "5004", "49998", "500400", "4999800", 200, 150, nullptr},
        {20, "500400", "4999800", "500400", "4999800", 200, 150, nullptr},
        {20, "32500400", "4999800", "32500400", "4999800", 200, 150, nullptr},
        {20, "500400,0", "4999800,0", "500400,0", "4999800,0", 200, 150, nullptr},
        {20, "12°55'30", "4999800", "12°55'30", "4999800", -1, -1,
         "Der Rechtswert 12°55'30 ist keine Zahl"},
        {20, "33500400", "4999800", "33500400", "4999800", -1, -1,
         "Eingegebener Rechtswert liegt in Zone 33, die Karte in Zone 32!"},
        {18, "13", "52", "13", "52", 200, 200, nullptr},
        {18, "12.750000", "52.500000", "12.750000", "52.500000", 175, 150, nullptr},
        {18, "12,750000123", "52,5000000001", "12,750000123", "52,5000000001", 175, 150, nullptr},
        {18, "12,75", "52,5", "12,75", "52,5", 175, 150, nullptr},
        {18, "12°45'36", "52°30'", "12°45'36", "52°30'", 176, 150, nullptr},
        {19, "12°45'36", "52°30'00,00\u00A8", "12°45'36", "52°30'00,00\u00A8", 176, 150, nullptr},
        {19, "+012°45'00\"", "+ 52°", "+012°45'00\"", "+ 52°", 175, 200, nullptr},
        {18, "32500400", "52", "32500400", "52", -1, -1,
         "Die Länge 32500400 ist keine Gradangabe: erlaubt sind Dezimalgrad (z.B. 12,925 oder 12.925) oder "
         "Grad, Minuten und Sekunden (z.B. 12°55'30)."},
        {19, "12,9a", "52", "12,9a", "52", -1, -1, "Die Länge 12,9a ist keine Gradangabe"},
        {18, "13", "52°75'", "13", "52°75'", -1, -1,
         "Die Breite 52°75' ist keine Gradangabe: Minuten und Sekunden reichen bis 59."},
        {18, "30", "52", "30", "52", -1, -1,
         "Eingegebene Länge liegt zu weit rechts im Osten außerhalb der Karte!"},
    };
    nGridZone = 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rw) + " / " + c.hw);
        if (c.grid == 20) {
            useGrid(20);
        } else {
            useGraticule(12);
            // 19 is this table's own marker, not a grid given to the map; both kinds run on grid
            // 18. The flag is set after useGraticule because that turns decimal degrees on.
            bCoordDEC = c.grid == 18;
        }
        // Wipes the circle of the case before. Several cases mark the same pixel, and with the old
        // circle still in `before` the new one would make no difference.
        mapview::Redraw_Map();
        const QImage before = Map->surface().screenImage();
        forms::frmGPSData& d = dialog();
        // The temporary byte array lives until the end of the full statement, so the pointer
        // handed to typeKeys stays valid throughout the call.
        typeKeys(d.txtRW, (QByteArray("ctrl+a|") + c.rw + "|tab").constData());
        typeKeys(d.txtHW, (QByteArray("ctrl+a|") + c.hw + "|tab").constData());
        EXPECT_EQ(d.txtRW->text(), QString::fromUtf8(c.rwShown));
        EXPECT_EQ(d.txtHW->text(), QString::fromUtf8(c.hwShown));
        // click() does nothing on a disabled button, so this also checks that typing and leaving
        // the fields has enabled it.
        d.btnShow->click();
        if (c.x >= 0) {
            EXPECT_EQ(d.nPosX, c.x) << d.lblInfo->text().toStdString();
            EXPECT_EQ(d.nPosY, c.y) << d.lblInfo->text().toStdString();
            EXPECT_FALSE(yellow(d.lblInfo)) << d.lblInfo->text().toStdString();
            EXPECT_TRUE(d.btnTake->isEnabled());
            // The circle of radius 10 around the point (no zoom, no scroll).
            const QImage after = Map->surface().screenImage();
            // The point ten pixels to the right lies on the circle itself, so its colour has to
            // change.
            EXPECT_NE(after.pixel(c.x + 10, c.y), before.pixel(c.x + 10, c.y));
        } else {
            EXPECT_TRUE(d.lblInfo->text().startsWith(QString::fromUtf8(c.info))) << d.lblInfo->text().toStdString();
            EXPECT_TRUE(yellow(d.lblInfo));
            EXPECT_FALSE(d.btnTake->isEnabled());
            // A refused input draws nothing: the whole picture must be the same as before.
            EXPECT_EQ(Map->surface().screenImage(), before);
        }
        // Refusals are told in the dialog's label and not in a message box, which would interrupt
        // the typing.
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        ::frmGPSData.unload();
    }
    nGridZone = 0;
}

TEST_F(CoordinateEntry, LeavingAFieldFitsItAndEnablesTheButtons)
{
    useGrid(22);
    forms::frmGPSData& d = dialog();
    // The focus handlers are called directly, so the result does not depend on a window really
    // getting the keyboard.
    d.txtRW_GotFocus();
    EXPECT_TRUE(d.lblInfo->text().startsWith(QStringLiteral("Geben Sie hier maximal 6 Ziffern ein.")));
    d.txtRW->setText(QStringLiteral("12"));
    d.txtRW_LostFocus();
    // Two digits are taken as the leading ones of six, so 12 becomes 120000.
    EXPECT_EQ(d.txtRW->text(), QStringLiteral("120000"));
    EXPECT_TRUE(d.btnShow->isEnabled());
    EXPECT_TRUE(d.btnTake->isEnabled());
    EXPECT_TRUE(d.btnSetback->isEnabled());
    // Leaving the field puts the general hint back in place of the one for the field.
    EXPECT_TRUE(d.lblInfo->text().startsWith(QStringLiteral("Sie können rechts oben")));
}

TEST_F(CoordinateEntry, AClickFillsTheFieldsOnlyWithMouseInputTicked)
{
    forms::frmGPSData& d = dialog();
    // XCross and YCross hold the clicked window point. Without zoom and scroll it equals the map
    // pixel.
    Map->XCross = 200;
    Map->YCross = 150;
    Take_Klick_Koordinaten();
    // The box is not ticked yet, so the click leaves the starting value in place.
    EXPECT_EQ(d.txtRW->text(), QStringLiteral("600000"));
    d.ckMausclick->setChecked(true);
    Take_Klick_Koordinaten();
    EXPECT_EQ(d.txtRW->text(), QStringLiteral("500400"));
    EXPECT_EQ(d.txtHW->text(), QStringLiteral("4999800"));
    // The click also hands the point on to the map's shape position.
    EXPECT_EQ(Map->ShapeX, 200);
    EXPECT_EQ(Map->ShapeY, 150);
    // Zoomed out and scrolled: window point to map pixel first.
    Map->Bzf = 2;
    Map->SX = 100;
    Map->SY = 50;
    Map->XCross = 100;
    Map->YCross = 100;
    Take_Klick_Koordinaten();
    // Window point (100, 100) is map pixel (100 * 2 + 100, 100 * 2 + 50) = (300, 250). That is 200
    // pixels or 800 m east and 150 pixels or 600 m south of the reference.
    EXPECT_EQ(d.txtRW->text(), QStringLiteral("500800"));
    EXPECT_EQ(d.txtHW->text(), QStringLiteral("4999400"));
}

TEST_F(CoordinateEntry, AGeographicClickWritesDegreesWithAPoint)
{
    useGraticule();
    forms::frmGPSData& d = dialog();
    d.ckMausclick->setChecked(true);
    Map->XCross = 250;
    Map->YCross = 150;
    Take_Klick_Koordinaten();
    // x 250 is halfway between the meridians -13 and -12, and y 150 halfway between the parallels
    // 53 and 52. A value without minus gets a blank in the sign's place, so the latitude starts
    // with one.
    EXPECT_EQ(d.txtRW->text(), QStringLiteral("-012.500000"));
    EXPECT_EQ(d.txtHW->text(), QStringLiteral(" 52.500000"));
}

TEST_F(CoordinateEntry, APositionOffTheMapIsNamedInYellow)
{
    struct Case {
        const char* rw;
        const char* hw;
        const char* text;
    };
    // The map's 1000 × 750 pixels reach from about R 499600 to 503600 and from H 5000400 down to
    // 4997400. The cases give x = -150, x = 1100, y = -100 and y = 850, so each leaves the map on
    // one side and keeps the other value on it.
    const Case cases[] = {
        {"499000", "5000000", "Eingegebener Rechtswert  liegt zu weit links im Westen außerhalb der Karte!"},
        {"504000", "5000000", "Eingegebener Rechtswert  liegt zu weit rechts im Osten außerhalb der Karte!"},
        {"500000", "5000800", "Eingegebener Hochwert liegt zu weit oben im Norden außerhalb der Karte!"},
        {"500000", "4997000", "Eingegebener Hochwert liegt zu weit unten im Süden außerhalb der Karte!"},
    };
    forms::frmGPSData& d = dialog();
    for (const Case& c : cases) {
        setFields(QString::fromUtf8(c.rw), QString::fromUtf8(c.hw));
        d.btnShow_Click();
        EXPECT_EQ(d.lblInfo->text(), QString::fromUtf8(c.text));
        EXPECT_TRUE(yellow(d.lblInfo));
        EXPECT_FALSE(d.btnTake->isEnabled());
    }
    // A good position follows the refused ones in the same dialog, which shows that the yellow and
    // the disabled button are taken back.
    setFields(QStringLiteral("500400"), QStringLiteral("4999800"));
    const QImage before = Map->surface().screenImage();
    d.btnShow_Click();
    // The circle of radius 10 around the position, window (200, 150).
    const QImage after = Map->surface().screenImage();
    EXPECT_NE(after.pixel(210, 150), before.pixel(210, 150));
    // Outside the circle the picture stays as it was, so the difference above comes from the mark
    // and not from a redraw of the whole map.
    EXPECT_EQ(after.pixel(230, 150), before.pixel(230, 150));
    EXPECT_EQ(d.lblInfo->text(), QStringLiteral("Die Position wird in der Karte angezeigt.\nSie können einen "
                                                "Karteneintrag auswählen.\nMit 'Position übernehmen' wird der "
                                                "aktivierte Eintrag an diese Position verschoben."));
    EXPECT_FALSE(yellow(d.lblInfo));
    EXPECT_EQ(d.nPosX, 200);
    EXPECT_EQ(d.nPosY, 150);
    EXPECT_TRUE(d.btnTake->isEnabled());
    EXPECT_EQ(d.btnSetback->text(), QStringLiteral("Zurück"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Runs the whole way for a text, a picture and a figure: take the position, check row, table and
// undo item, then put the entry back.
TEST_F(CoordinateEntry, TakeMovesTheActiveEntryAndZuruecksetzenRestoresIt)
{
    struct Case {
        const char* id;
        const char* xField;
        const char* yField;
        int otherX, otherY;  // the pair that stays
    };
    const Case cases[] = {
        {"Text1", "Xmap", "Ymap", 0, 0},
        {"Bild1", "Xmap", "Ymap", 0, 0},
        {"Figur1", "Xmap", "Ymap", 120, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromUtf8(c.id);
        // Kept as the stored QVariant, so the comparison after the reset covers type as well as
        // value.
        const QVariant oldX = field(id, c.xField);
        forms::frmGPSData& d = dialog();
        // Makes the row current again once the dialog is loaded, directly before the position is
        // taken.
        goTo(id);
        // A row counts as the active entry when the widget for its kind is visible on the map.
        // Being the current row is not enough for a text whose box is hidden.
        if (id == u"Text1")
            Map->Text2->show();
        else if (id == u"Bild1")
            Map->imgBild->show();
        else
            Map->lblShape->show();
        setFields(QStringLiteral("500400"), QStringLiteral("4999800"));
        // Taken without "In der Karte zeigen" first: the button works out the pixel from the
        // fields itself.
        d.btnTake_Click();
        EXPECT_EQ(field(id, c.xField).toInt(), 200);
        EXPECT_EQ(field(id, c.yField).toInt(), 150);
        // For the figure this is the second point, 120/130. Taking a position writes the first
        // pair and leaves this one alone.
        EXPECT_EQ(field(id, "Xline").toInt(), c.otherX);
        EXPECT_EQ(field(id, "Yline").toInt(), c.otherY);
        EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
        EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
        EXPECT_EQ(d.btnSetback->text(), QStringLiteral("Zurücksetzen"));
        EXPECT_FALSE(d.btnTake->isEnabled());
        EXPECT_EQ(d.lblInfo->text(), QStringLiteral("Mit 'Zurücksetzen' können Sie den verschobenen Eintrag wieder "
                                                    "an die ursprüngliche Position setzen."));
        // The answer has to be ready before the click, because restoring the entry brings up a
        // message.
        testenv::host().answerMessage(ui::vbOK);
        d.btnSetback_Click();
        EXPECT_EQ(field(id, c.xField), oldX);
        EXPECT_EQ(d.btnSetback->text(), QStringLiteral("Zurück"));
        EXPECT_FALSE(d.btnSetback->isEnabled());
        EXPECT_EQ(d.txtRW->text(), QStringLiteral("600000"));
        // All three are hidden again so that the next case has just its own widget visible.
        Map->Text2->hide();
        Map->imgBild->hide();
        Map->lblShape->hide();
        ::frmGPSData.unload();
    }
    // One message per case, three in all. The host is not reset in the loop, so an extra or
    // missing message in any pass shows up here.
    EXPECT_EQ(testenv::host().messages(),
              QStringList(3, QStringLiteral("Karteneinträge wieder hergestellt.")));
}

TEST_F(CoordinateEntry, TakeWritesTheReferenceLineEnd)
{
    forms::frmGPSData& d = dialog();
    goTo(QStringLiteral("Text1"));
    Map->Text2->show();
    // With the reference line visible beside the text box, the position belongs to the line's end
    // and not to the text.
    Map->imgRfLine->show();
    setFields(QStringLiteral("500400"), QStringLiteral("4999800"));
    d.btnTake_Click();
    EXPECT_EQ(field(QStringLiteral("Text1"), "Xline").toInt(), 200);
    EXPECT_EQ(field(QStringLiteral("Text1"), "Yline").toInt(), 150);
    // The text itself stays at its x of 40.
    EXPECT_EQ(field(QStringLiteral("Text1"), "Xmap").toInt(), 40);
    // Both widgets are hidden once the line end is written, which ends the editing of this entry.
    EXPECT_TRUE(Map->Text2->isHidden());
    EXPECT_TRUE(Map->imgRfLine->isHidden());
}

// Without an active entry the position goes to the status bar, which names
// the grid's own kind; the undo item stays as it was.
TEST_F(CoordinateEntry, TakeWithoutAnActiveEntryShowsThePositionAndTheGridKind)
{
    struct Case {
        int grid;
        const char* kind;
        const char* current;  // the current row: a text with its box hidden, or the header
    };
    const Case cases[] = {{20, " UTM-Koordinaten ", "Text1"},
                          {22, " Gauß-Krüger-Koordinaten ", "Text1"},
                          {20, " UTM-Koordinaten ", "!Unbekannt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        useGrid(c.grid);
        forms::frmGPSData& d = dialog();
        goTo(QString::fromUtf8(c.current));
        // Makes window points differ from map pixels, so the check of XCross and YCross below
        // shows in which of the two the position is handed on.
        zoomAndScroll();
        setFields(QStringLiteral("500800"), QStringLiteral("4999400"));
        // Read before the click, since the undo item may hold anything at this point; the test
        // asks only that it does not change.
        const QString undoBefore = frmMDI->mnuReset->Caption();
        const bool undoEnabled = frmMDI->mnuReset->Enabled();
        d.btnTake_Click();
        EXPECT_TRUE(d.lblInfo->text().startsWith(QStringLiteral("Kein aktueller Karteneintrag.\nWelches Objekt")));
        EXPECT_TRUE(yellow(d.lblInfo));
        // Stays enabled so that the user can choose an entry and take the same position for it.
        EXPECT_TRUE(d.btnTake->isEnabled());
        EXPECT_EQ(panel(1), QStringLiteral("Ost:500 800   Nord:4999 400 m"));
        EXPECT_EQ(panel(2), QStringLiteral(" Zone: 32 Datum: WGS 84"));
        EXPECT_EQ(panel(3), QString::fromUtf8(c.kind));
        // R 500800 H 4999400 is map pixel (300, 250). Less the offsets (100, 50) and halved by the
        // zoom this is window point (100, 100).
        EXPECT_EQ(Map->XCross, 100);
        EXPECT_EQ(Map->YCross, 100);
        EXPECT_EQ(field(QStringLiteral("Text1"), "Xmap").toInt(), 40);
        // Nothing moved: the undo item stays as it was.
        EXPECT_EQ(frmMDI->mnuReset->Caption(), undoBefore);
        EXPECT_EQ(frmMDI->mnuReset->Enabled(), undoEnabled);
        ::frmGPSData.unload();
    }
}

TEST_F(CoordinateEntry, TakeWithoutAnActiveEntryOnAGraticuleShowsTheTypedDegrees)
{
    useGraticule();
    forms::frmGPSData& d = dialog();
    goTo(QStringLiteral("Text1"));
    setFields(QStringLiteral("-012.500000"), QStringLiteral("52.500000"));
    d.btnTake_Click();
    EXPECT_TRUE(d.lblInfo->text().startsWith(QStringLiteral("Kein aktueller Karteneintrag.")));
    // The status bar writes degrees with a comma although they were entered with a point, and
    // derives "West" from the minus sign.
    EXPECT_EQ(panel(1), QStringLiteral("Länge West:  -12,500000°   Breite Nord: 52,500000° "));
    EXPECT_EQ(panel(3), QStringLiteral("Geografische Koordinaten"));
    // No zoom or scroll here, so the window point equals the map pixel: -12.5 is x 250, 52.5 is y
    // 150.
    EXPECT_EQ(Map->XCross, 250);
    EXPECT_EQ(Map->YCross, 150);
}

// Degrees typed key by key with a decimal point or a decimal comma, the
// German way, are shown at the same place on a graticule.
TEST_F(CoordinateEntry, TypedDegreesWithAPointOrACommaAreShownAtTheirPixel)
{
    // Set once for both passes, because unloading the dialog leaves the grid's globals alone.
    useGraticule();
    for (const char* sep : {".", ","}) {
        SCOPED_TRACE(sep);
        forms::frmGPSData& d = dialog();
        const QByteArray rw = QByteArray("ctrl+a|-12") + sep + "5|tab";
        const QByteArray hw = QByteArray("ctrl+a|52") + sep + "5|tab";
        typeKeys(d.txtRW, rw.constData());
        typeKeys(d.txtHW, hw.constData());
        d.btnShow->click();
        EXPECT_EQ(d.nPosX, 250) << d.txtRW->text().toStdString() << " / " << d.lblInfo->text().toStdString();
        EXPECT_EQ(d.nPosY, 150) << d.txtHW->text().toStdString() << " / " << d.lblInfo->text().toStdString();
        EXPECT_TRUE(d.btnTake->isEnabled());
        ::frmGPSData.unload();
    }
}

TEST_F(CoordinateEntry, TakeOnALineMovesNothing)
{
    forms::frmGPSData& d = dialog();
    goTo(QStringLiteral("Linie1"));
    setFields(QStringLiteral("500400"), QStringLiteral("4999800"));
    d.btnTake_Click();
    // The row keeps its place, yet the dialog does not claim that there is no current entry: a
    // line is recognised and left where it is.
    EXPECT_EQ(field(QStringLiteral("Linie1"), "Xmap").toInt(), 10);
    EXPECT_FALSE(d.lblInfo->text().startsWith(QStringLiteral("Kein aktueller")));
}

TEST_F(CoordinateEntry, TwoTakesSetTheGridSquareCorners)
{
    // Using the form loads it. While it is open, positions taken go to the grid-square corners
    // instead of to an entry.
    forms::frmRaster& raster = *::frmRaster;
    ASSERT_TRUE(frmMDI->Rasterfrm());
    forms::frmGPSData& d = dialog();
    zoomAndScroll();
    // Map pixel (300, 250) is window point (100, 100).
    setFields(QStringLiteral("500800"), QStringLiteral("4999400"));
    d.btnShow_Click();
    EXPECT_TRUE(d.lblInfo->text().endsWith(
        QStringLiteral("Mit 'Position übernehmen' wird das linke obere Eck des ersten Planquadrats a1 auf diese "
                       "Position gesetzt.")));
    d.btnTake_Click();
    // The form's Tag counts the corners: empty for none, "1" once the upper left is set, "2" when
    // both are. The corners are stored as window points.
    EXPECT_EQ(raster.Tag, QStringLiteral("1"));
    EXPECT_EQ(raster.X_Begin, 100);
    EXPECT_EQ(raster.Y_Begin, 100);
    EXPECT_TRUE(d.lblInfo->text().startsWith(QStringLiteral("Linkes oberes Eck (Ursprung) der Planquadrate")));
    EXPECT_FALSE(d.btnTake->isEnabled());
    setFields(QStringLiteral("501200"), QStringLiteral("4999000"));
    d.btnTake_Click();
    EXPECT_EQ(raster.Tag, QStringLiteral("2"));
    // R 501200 H 4999000 is map pixel (400, 350), so the window point is ((400 - 100) / 2, (350 -
    // 50) / 2) = (150, 150).
    EXPECT_EQ(raster.X_End, 150);
    EXPECT_EQ(raster.Y_End, 150);
    EXPECT_EQ(raster.btnVorschau->BackColor(), common::standardColour(12));
    EXPECT_TRUE(d.lblInfo->text().startsWith(QStringLiteral("Das Rasterfeld ist ausgewählt.")));
    setFields(QStringLiteral("500400"), QStringLiteral("4999800"));
    // With both corners set a further take changes neither the Tag nor the corner.
    d.btnTake_Click();
    EXPECT_EQ(raster.Tag, QStringLiteral("2"));
    EXPECT_EQ(raster.X_End, 150);
    // Closing while the second corner is awaited asks for both again.
    raster.Tag = QStringLiteral("1");
    ::frmGPSData.unload();
    EXPECT_TRUE(raster.Tag.isEmpty());
    ::frmRaster.unload();
}

// --- the metric conversions against the PROJ sheets ----------------------

using calfixture::SheetPoint;
using calfixture::sheetPoints;

// A calibrated test sheet: `name` is the stem of its .cal file and also selects its table of check
// points, and width and height are its size in pixels.
struct Sheet {
    const char* name;
    int width, height;
};

// The parameter comes in through WithParamInterface because CalTest already brings gtest's Test
// base; TestWithParam would add a second one.
class MetricSheet : public CalTest, public testing::WithParamInterface<Sheet> {};

TEST_P(MetricSheet, PixelsAndMetresAgreeWithProj)
{
    const Sheet s = GetParam();
    const QString name = QString::fromLatin1(s.name);
    // The size is set by hand, since these tests read a calibration without opening a map picture.
    doc::nMapWidth = s.width;
    doc::nMapHeight = s.height;
    ASSERT_TRUE(read(copy(QStringLiteral("sheets/") + name + QStringLiteral(".cal"))));
    const std::vector<SheetPoint> points = sheetPoints(name);
    // Guards the loop below, which would pass without checking anything if the table came back
    // empty.
    ASSERT_EQ(points.size(), 25u);
    for (const SheetPoint& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        std::int16_t x = 0, y = 0;
        // The conversion takes whole metres and returns 1 when the point was placed; the pixel
        // comes back through x and y.
        ASSERT_EQ(Koord_To_Pixel(std::int32_t(std::lround(p.rechts)), std::int32_t(std::lround(p.hoch)), x, y), 1);
        EXPECT_NEAR(x, p.x, 1.0);
        EXPECT_NEAR(y, p.y, 1.0);
        double rechts = 0, hoch = 0;
        Pixel_To_Koord(std::int32_t(std::lround(p.x)), std::int32_t(std::lround(p.y)), rechts, hoch);
        // Eight metres is about one pixel on these sheets. Rounding the table's pixel to a whole
        // one can already cost half of that.
        EXPECT_NEAR(rechts, p.rechts, 8.0);
        EXPECT_NEAR(hoch, p.hoch, 8.0);
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sheets, MetricSheet,
                         testing::Values(Sheet{"utm32", 1505, 1420}, Sheet{"gk3", 1558, 1475},
                                         Sheet{"gk4", 1558, 1475}),
                         [](const testing::TestParamInfo<Sheet>& i) { return std::string(i.param.name); });

// The UTM sheet's Rechtswerte typed with their zone digits "32" land on
// their check points.
TEST_F(CalTest, TypedRechtswertWithZoneDigitsLandsOnTheCheckPoint)
{
    doc::nMapWidth = 1505;
    doc::nMapHeight = 1420;
    ASSERT_TRUE(read(copy(QStringLiteral("sheets/utm32.cal"))));
    // Confirms that the file read is a UTM calibration before the dialog sets itself up from it.
    ASSERT_EQ(Map->Grid, 20);
    forms::frmGPSData& d = *::frmGPSData;
    for (const SheetPoint& p : sheetPoints(QStringLiteral("utm32"))) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        // The zone digits are put in front as text, so 500400 would be entered as 32500400.
        d.txtRW->setText(QStringLiteral("32") + QString::number(std::lround(p.rechts)));
        d.txtHW->setText(QString::number(std::lround(p.hoch)));
        d.btnShow_Click();
        // Showing the position removes the zone digits from the field, so each pass writes the
        // full text anew.
        EXPECT_EQ(d.txtRW->text(), QString::number(std::lround(p.rechts)));
        EXPECT_NEAR(d.nPosX, p.x, 1.0);
        EXPECT_NEAR(d.nPosY, p.y, 1.0);
    }
    ::frmGPSData.unload();
}

// One sheet, its geographic calibration and then its metric one: a pixel
// has the degrees and the metres of the table.
TEST_F(CalTest, OneSheetTwoCalibrations)
{
    doc::nMapWidth = 1505;
    doc::nMapHeight = 1420;
    ASSERT_TRUE(read(copy(QStringLiteral("sheets/utm32-geo.cal"))));
    ASSERT_EQ(Map->Grid, 18);
    const std::vector<SheetPoint> points = sheetPoints(QStringLiteral("utm32"));
    const SheetPoint& p = points[12];  // the middle of the sheet
    double lon = 0, lat = 0;
    ASSERT_EQ(Pixel_To_Grad(int(std::lround(p.x)), int(std::lround(p.y)), lon, lat), 1);
    // One pixel of 8 m in degrees. A degree of longitude shrinks with the cosine of the latitude:
    // at 50.55° it is about 70.7 km, so a pixel is roughly 0.000113°, against 0.000072° in
    // latitude. The checks allow one and a half pixels.
    const double lonPixel = 8 / (111320 * std::cos(50.55 * M_PI / 180)), latPixel = 8 / 111250.0;
    EXPECT_NEAR(lon, p.lon, 1.5 * lonPixel);
    EXPECT_NEAR(lat, p.lat, 1.5 * latPixel);
    // The metric calibration replaces the geographic one in the same test; the second assertion on
    // Map->Grid shows that the kind has changed with it.
    ASSERT_TRUE(read(copy(QStringLiteral("sheets/utm32.cal"))));
    ASSERT_EQ(Map->Grid, 20);
    double rechts = 0, hoch = 0;
    Pixel_To_Koord(std::int32_t(std::lround(p.x)), std::int32_t(std::lround(p.y)), rechts, hoch);
    EXPECT_NEAR(rechts, p.rechts, 8.0);
    EXPECT_NEAR(hoch, p.hoch, 8.0);
}

}  // namespace

// A Gauss-Krueger map of zone 3 whose reference was given without the zone
// digit, turned a little: a Rechtswert typed with the zone digit is the same
// place, one of another zone is named, and a Rechtswert off the map is
// blamed, not the Hochwert the turn carries off the map with it.
TEST_F(CoordinateEntry, GaussKruegerRechtswertWithZoneDigitIsTypedAndPlaced)
{
    useGrid(22);
    // Set after useGrid, which puts the turn back to 0. The reference stays at 500000, without the
    // zone digit 3.
    dInclin = 0.05;
    nGridZone = 3;
    strGridZone = QStringLiteral("3");
    struct Case {
        const char* rw;
        const char* hw;
        const char* text;  // empty: the position is shown
    };
    // The first two rows are one place with and without the zone digit. 3420000 is 80000 m west of
    // the reference, 20000 pixels, and 3520000 is 5000 pixels east of it, so in both the
    // Rechtswert is far off the map while the Hochwert is a good one.
    const Case cases[] = {
        {"3500400", "4999800", ""},
        {"500400", "4999800", ""},
        {"4500400", "4999800", "Eingegebener Rechtswert liegt in Zone 4, die Karte in Zone 3!"},
        {"3420000", "4999800", "Eingegebener Rechtswert  liegt zu weit links im Westen außerhalb der Karte!"},
        {"3520000", "4999800", "Eingegebener Rechtswert  liegt zu weit rechts im Osten außerhalb der Karte!"},
        {"3500400", "5099800", "Eingegebener Hochwert liegt zu weit oben im Norden außerhalb der Karte!"},
    };
    forms::frmGPSData& d = dialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rw);
        // The dialog stays open for all cases, so the fields are put back to their starting values
        // first.
        d.Set_Eingabefelder();
        // Typed as the user does, over the whole field.
        typeKeys(d.txtRW, (std::string("ctrl+a|") + c.rw).c_str());
        EXPECT_EQ(d.txtRW->text(), QString::fromUtf8(c.rw));
        d.txtHW->setText(QString::fromUtf8(c.hw));
        d.btnShow_Click();
        if (*c.text) {
            EXPECT_EQ(d.lblInfo->text(), QString::fromUtf8(c.text));
            EXPECT_TRUE(yellow(d.lblInfo));
            EXPECT_FALSE(d.btnTake->isEnabled());
        } else {
            EXPECT_FALSE(yellow(d.lblInfo));
            EXPECT_TRUE(d.btnTake->isEnabled());
            // Typed as 3500400 or as 500400, the shown text ends in the form of the map's
            // reference, which has no zone digit.
            EXPECT_EQ(d.txtRW->text(), QStringLiteral("500400"));
        }
    }
    // The tracks, way points and table imports convert through the same
    // rule: a track point written with the zone digit lands where the one
    // without it does.
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_EQ(Koord_To_Pixel(3500400, 4999800, x1, y1), 1);
    EXPECT_EQ(Koord_To_Pixel(500400, 4999800, x2, y2), 1);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);
    // A place off the map gives a code other than 1; for this one, far to the west, it is 800.
    EXPECT_EQ(Koord_To_Pixel(3420000, 4999800, x1, y1), 800);
    nGridZone = 0;
}

// A Gauss-Krueger map whose reference carries the zone digit, as the tool
// writes it now (R: 3500000): the last six digits the entry's hint asks
// for and the seven digits with the zone digit are the same place; another
// zone is named, a value in no number form is named too.
TEST_F(CoordinateEntry, ZoneDigitReferenceTakesSixOrSevenDigits)
{
    useGrid(22);
    // Has to follow useGrid, which would set the reference back to 500000.
    nGridRechts = 3500000;
    nGridZone = 3;
    strGridZone = QStringLiteral("3");
    struct Case {
        const char* rw;
        const char* text;  // empty: the position is shown
    };
    // The six digits 500400 are read as 3500400 in the map's zone, 400 m east of the reference.
    // Blanks between the groups of digits do not matter. 4500400 names another zone and is refused
    // rather than placed far away.
    const Case cases[] = {
        {"500400", ""},
        {"3500400", ""},
        {"3 500 400", ""},
        {"4500400", "Eingegebener Rechtswert liegt in Zone 4, die Karte in Zone 3!"},
        {"50x400", "Der Rechtswert 50x400 ist keine Zahl: erlaubt sind Ziffern, Leerzeichen zwischen den "
                   "Zifferngruppen und ein Dezimalkomma."},
    };
    forms::frmGPSData& d = dialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rw);
        setFields(QString::fromUtf8(c.rw), QStringLiteral("4999800"));
        bool ok = false;
        // Calls the conversion directly, without the button. `ok` starts as false, so the good
        // cases show that GridPix really sets it.
        d.GridPix(ok);
        if (*c.text) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(d.lblInfo->text(), QString::fromUtf8(c.text));
            EXPECT_TRUE(yellow(d.lblInfo));
        } else {
            EXPECT_TRUE(ok) << d.lblInfo->text().toStdString();
            // 400 m east and 200 m south of (100, 100) at 4 m a pixel.
            EXPECT_EQ(d.nPosX, 200);
            EXPECT_EQ(d.nPosY, 150);
        }
    }
    nGridZone = 0;
}
