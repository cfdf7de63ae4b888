// The map window's mouse movement: the order of its tests, the status-bar
// hints and their codes, the pointer over entries, the position read-out in
// pixels, map units and grid coordinates, dragging the view with a button,
// and the grid-square feedback.
#include "MapFixture.h"
#include "RedrawFixture.h"
#include "analysis/MeasureWindows.h"
#include "coordinates/GridValues.h"
#include "entries/LinesAreas.h"
#include "entries/ReferenceLineWindow.h"
#include "exchange/NotePad.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/ToolbarButtons.h"
#include "mapview/EntryRegions.h"
#include "mapview/MapCoords.h"
#include "mapview/RedrawState.h"
#include "mapview/ViewRebuild.h"
#include "mapview/Zoom.h"
#include "platform/ui/MousePointer.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QMouseEvent>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace mapfixture;

namespace {

// Feeds pointer positions to the map window's Form_MouseMove, in most tests through move(), and
// checks what the movement left behind: the status bar's four panels, the bar's Tag, the pointer,
// the scroll bars and a few fields of the map. The Tag holds the code of the text last written and
// decides whether a hint is written again, so the tests clear or preset it before a movement.
// Settings such as nPosEinheit, the entry regions and the toolbar are globals shared with the
// window; they have to be in place before the movement that reads them. plainMap() gives an
// unscrolled map for hints and read-outs, bigMap() one that can scroll.
constexpr QRgb kWhite = 0xffffffffu;

// A map window with a plain picture, the view at 100 %, unscrolled, no
// entries; the pending resize is done, so a movement starts no rebuild.
// The scale window, open over an entry table of the header row alone (it
// reads the table as it opens).
void openScaleWindow()
{
    redrawfixture::openEntryTable({redrawfixture::header()});
    ::frmMass->show();
}

forms::Map& plainMap(QSize mapSize = QSize(600, 400))
{
    QImage picture(mapSize, QImage::Format_RGB888);
    picture.fill(Qt::white);
    forms::Map& map = openMap(picture, QSize(1000, 800));
    // Bzf is the number of map pixels to one window pixel: 1 is 100 %, 2 is 50 %, 0.5 is 200 %.
    map.Bzf = 1;
    map.kn = 0;
    // A Tag of "Grid" would make the next movement reload the grid and redraw; "Map" keeps that
    // step out of the tests.
    map.Tag = QStringLiteral("Map");
    mapview::Update_MapView();
    // True means that no resize is pending. Set after Update_MapView, it is still true when the
    // first movement looks at it.
    map.NeuSize = true;
    map.SX = 0;
    map.SY = 0;
    return map;
}

// A hit region over the window box, as the redraw leaves one for an entry.
void entryAt(int x, int y, int w, int h)
{
    // Make_EntryRegion is given just the name and the bookmark; the box reaches it through these
    // four globals, so they must be filled before the call.
    mapview::nBoxX = x;
    mapview::nBoxY = y;
    mapview::nBoxBreite = w;
    mapview::nBoxHoehe = h;
    mapview::Make_EntryRegion(QStringLiteral("Text1"), QStringLiteral("2"));
}

ui::PanelStatusBar& bar()
{
    return *frmMDI->InfoBar;
}

QString panel(int i)
{
    return bar().panelText(i);
}

// Marks every panel, so a test sees which ones a movement wrote.
void markPanels()
{
    // The bar's Tag is left alone on purpose: a hint whose code still stands there stays
    // suppressed, and the "x" then remains as proof. A test that wants the hint written must
    // change the Tag itself.
    for (int i = 1; i <= 4; ++i)
        bar().setPanelText(i, QStringLiteral("x"));
}

// Calls the handler directly, without a Qt event. The buttons are bits, 1 left, 2 right and 4
// middle, so 3 is left and right together; in shift, 1 is Shift and 2 is Ctrl.
void move(forms::Map& map, float x, float y, int button = 0, int shift = 0)
{
    map.Form_MouseMove(button, shift, x, y);
}

// The toolbar with its first `count` buttons shown and named button1 …, and
// the given keys at their positions (1-based).
void toolbarWith(int count, const std::vector<std::pair<int, QString>>& keys)
{
    ui::Toolbar& bar = *frmMDI->Toolbar1;
    // Every button loses its key first, so a key from an earlier layout cannot be found at its old
    // position.
    for (int i = 1; i <= bar.count(); ++i) {
        bar.Buttons(i).setKey(QString());
        bar.Buttons(i).setVisible(i <= count);
    }
    for (int i = 1; i <= count; ++i)
        bar.Buttons(i).setKey(QStringLiteral("button%1").arg(i));
    // The given keys come after the numbered ones and replace them: with count 3 and {2, "Tbl"}
    // the keys are button1, Tbl, button3.
    for (const auto& [position, key] : keys)
        bar.Buttons(position).setKey(key);
    bar.sync();
}

}  // namespace

// --- the position read-out -------------------------------------------------

TEST(PositionReadout, PixelsAndMapUnitsFollowTheOneWindowToMapRule)
{
    forms::Map& map = plainMap();
    map.MASSEINHT = QStringLiteral("Meter");
    struct Case {
        int unit;  // 0 pixels, 1 map units
        float bzf, mass;
        int sx, sy;
        float x, y;
        const char* expect;
    };
    // The map pixel is SX + x × Bzf. At 50 % that gives 200 + 10 × 2 = 220, at 200 % 100 + 10 ×
    // 0.5 = 105. Map units multiply it by MASS: (100 + 10) × 0.5 = 55,0, and at 50 % (200 + 3 × 2)
    // × 0.25 = 51,5.
    const Case cases[] = {
        {0, 1.0f, 0, 0, 0, 10, 20, "|_ 10 : 20 Pixel"},
        // 50 %, clip origin (100, 50) of the half picture: the map pixel at
        // the corner is (200, 100).
        {0, 2.0f, 0, mapview::scrollOffset(100, 2.0f), mapview::scrollOffset(50, 2.0f), 10, 20,
         "|_ 220 : 140 Pixel"},
        // 200 %, scrolled: the clip origin counts in map pixels here.
        {0, 0.5f, 0, 100, 50, 10, 20, "|_ 105 : 60 Pixel"},
        {0, 0.5f, 0, 100, 50, 11, 21, "|_ 106 : 60 Pixel"},  // 105.5 and 60.5: halves to even, as the conversion
        // Map units: one decimal with a comma, the unit right after y.
        {1, 1.0f, 0.5f, 100, 0, 10, 21, "|_ 55,0 : 10,5Meter"},
        {1, 0.5f, 2.0f, 100, 50, 10, 20, "|_ 210,0 : 120,0Meter"},
        {1, 2.0f, 0.25f, 200, 100, 3, 1, "|_ 51,5 : 25,5Meter"},
        {1, 1.0f, 0.0f, 10, 10, 5, 5, "|_ 0,0 : 0,0Meter"},  // no scale: zeros
    };
    for (const Case& c : cases) {
        // 0 stands for pixels, 1 for map units and 3 for grid coordinates. One map serves all
        // rows, so each row sets every value it depends on.
        coordinates::nPosEinheit = std::int16_t(c.unit);
        map.Bzf = c.bzf;
        map.MASS = c.mass;
        map.SX = c.sx;
        map.SY = c.sy;
        markPanels();
        move(map, c.x, c.y);
        EXPECT_EQ(panel(1), QString::fromUtf8(c.expect)) << c.bzf;
        EXPECT_EQ(panel(2), QStringLiteral(" Abstand vom linken oberen Karteneck "));
        // Pixels empty panel 3; map units leave it.
        EXPECT_EQ(panel(3), c.unit == 0 ? QString() : QStringLiteral("x"));
        EXPECT_EQ(panel(4), QStringLiteral("x"));
        // Both read-outs leave the code "0", and unlike a hint's code it does not hold back the
        // next one: from the second row on the Tag is already "0" and panel 1 is still written.
        EXPECT_EQ(bar().Tag, QStringLiteral("0"));
    }
}

TEST(PositionReadout, PixelsAgreeWithTheConvertedPointWhenZoomedInAndScrolled)
{
    forms::Map& map = openMap(blockMap(3000, 2000, 50), QSize(900, 700));
    map.Tag = QStringLiteral("Map");
    mapview::Set_Zoom(0.5f);
    map.NeuSize = true;
    map.HScroller->setValue(30);
    map.VScroller->setValue(20);
    // Without a real scroll offset the comparison below would also hold for a read-out that
    // ignored the scroll position.
    ASSERT_GT(map.SX, 0);
    ASSERT_GT(map.SY, 0);
    move(map, 37, 41);
    // Get_MapKoord leaves its result in nMapX and nMapY. Asserting its success keeps values of an
    // earlier conversion out of the comparison.
    ASSERT_TRUE(mapview::Get_MapKoord(37, 41));
    EXPECT_EQ(panel(1), QStringLiteral("|_ %1 : %2 Pixel").arg(mapview::nMapX).arg(mapview::nMapY));
}

TEST(PositionReadout, GaussKruegerEastingAndNorthingOnTheFirstAndLaterMovements)
{
    forms::Map& map = plainMap();
    using namespace coordinates;
    nPosEinheit = 3;
    // Grid selects the coordinate system and with it the title: 22 is Gauß-Krüger, 20 UTM and 18
    // the geographic grid.
    map.Grid = 22;
    nGridXmap = 100;
    nGridYmap = 200;
    nGridRechts = 3512345;
    nGridHoch = 5412345;
    dInclin = 0.01;
    dMeterPerPix = 2.5;
    strGridZone = QStringLiteral("3");
    strKartendatum = QStringLiteral("Potsdam");
    // The offsets turn window point (50, 80) into map pixel (350, 480). Less the grid's reference
    // pixel (100, 200) this gives the dx 250 and dy 280 used below.
    map.SX = 300;
    map.SY = 400;
    markPanels();
    // Map pixel (350, 480): dx 250, dy 280.
    // East  = (280 × 0.01 + 250) × 2.5 + 3512345 = 3512977
    // North = (250 × 0.01 − 280) × 2.5 + 5412345 = 5411651.25
    move(map, 50, 80);
    EXPECT_EQ(panel(1), QStringLiteral("Ost:3512 977   Nord:5411 651 m"));
    EXPECT_EQ(panel(2), QStringLiteral(" Zone: 3 Datum: Potsdam"));
    EXPECT_EQ(panel(3), QStringLiteral(" Gauß-Krüger-Koordinaten "));
    EXPECT_EQ(bar().Tag, QStringLiteral("G"));
    // With the coordinate read-out these two fields hold the map pixel, 50 + 300 and 80 + 400. A
    // drag step leaves the window position in them instead, as the DragView tests show.
    EXPECT_EQ(map.ShapeX, 350);
    EXPECT_EQ(map.ShapeY, 480);

    // Later movements write panel 1 only.
    markPanels();
    // Map pixel (351, 470): dx 251, dy 270.
    // East  = (270 × 0.01 + 251) × 2.5 + 3512345 = 3512979.25
    // North = (251 × 0.01 − 270) × 2.5 + 5412345 = 5411676.275
    move(map, 51, 70);
    EXPECT_EQ(panel(1), QStringLiteral("Ost:3512 979   Nord:5411 676 m"));
    EXPECT_EQ(panel(2), QStringLiteral("x"));
    EXPECT_EQ(panel(3), QStringLiteral("x"));

    map.Grid = 20;
    // With "G" standing, panels 2 and 3 would be left as they are. The empty Tag makes this a
    // first movement again, so the title for the new Grid value appears.
    bar().Tag.clear();
    move(map, 51, 70);
    EXPECT_EQ(panel(3), QStringLiteral(" UTM-Koordinaten "));
}

TEST(PositionReadout, GeographicGridWithoutReferenceSwitchesToPixels)
{
    forms::Map& map = plainMap();
    coordinates::nPosEinheit = 3;
    map.Grid = 18;
    coordinates::bGeoGrid = 0;
    markPanels();
    // The first movement just sets the unit back to 0 and writes nothing to panel 1; the pixels
    // appear with the second one.
    move(map, 10, 20);
    EXPECT_EQ(panel(1), QStringLiteral("x"));
    EXPECT_EQ(coordinates::nPosEinheit, 0);
    move(map, 10, 20);
    EXPECT_EQ(panel(1), QStringLiteral("|_ 10 : 20 Pixel"));
}

TEST(PositionReadout, GeographicGridShowsItsTitleAndDatum)
{
    forms::Map& map = plainMap();
    using namespace coordinates;
    nPosEinheit = 3;
    map.Grid = 18;
    // True is -1 here, as in Visual Basic; bMetricGrid below follows the same rule.
    bGeoGrid = -1;
    strKartendatum = QStringLiteral("WGS84");
    strGridTitle = QStringLiteral("Gitter 4");
    for (const auto& [metric, expect] : {std::pair{std::int16_t(0), "Geografische Koordinaten"},
                                         std::pair{std::int16_t(-1), "Gauss-Krüger Koordinaten Zone: Gitter 4"}}) {
        bMetricGrid = metric;
        // The first round leaves "Ggr" in the Tag. Clearing it, and hiding panel 4, lets the
        // second round show that the title is written and the panel brought back by its own
        // movement.
        bar().Tag.clear();
        bar().setPanelVisible(4, false);
        move(map, 7, 9);
        EXPECT_EQ(panel(1), QString::fromUtf8(expect));
        EXPECT_EQ(panel(4), QStringLiteral("WGS84"));
        EXPECT_TRUE(bar().panelVisible(4));
        EXPECT_EQ(bar().Tag, QStringLiteral("Ggr"));
        EXPECT_EQ(map.ShapeX, 7);
        EXPECT_EQ(map.ShapeY, 9);
    }
}

TEST(PositionReadout, MarkingHintStopsPixelsAndCoordinatesButNotMapUnits)
{
    forms::Map& map = plainMap();
    map.Grid = 22;
    map.MASS = 1;
    struct Case {
        int unit;
        bool written;
    };
    for (const Case c : {Case{0, false}, Case{3, false}, Case{1, true}}) {
        coordinates::nPosEinheit = std::int16_t(c.unit);
        markPanels();
        // Set anew for each case, since the map-unit read-out replaces "MK" by its own code.
        bar().Tag = QStringLiteral("MK");
        move(map, 10, 20);
        EXPECT_EQ(panel(1) != QStringLiteral("x"), c.written) << c.unit;
        EXPECT_EQ(bar().Tag == QStringLiteral("MK"), !c.written) << c.unit;
    }
    // Another hint in between lets the pixel read-out write again.
    coordinates::nPosEinheit = 0;
    bar().Tag = QStringLiteral("MK");
    entryAt(100, 100, 50, 20);
    move(map, 110, 110);
    EXPECT_EQ(bar().Tag, QStringLiteral("Rg"));
    move(map, 10, 20);
    EXPECT_EQ(panel(1), QStringLiteral("|_ 10 : 20 Pixel"));
}

// --- hints ---------------------------------------------------------------------

TEST(MapHints, EntryAndEmptyMapAndTheTextBox)
{
    forms::Map& map = plainMap();
    entryAt(100, 100, 50, 20);
    markPanels();
    // Shown beforehand, so that the check below sees the entry hint hide it.
    bar().setPanelVisible(4, true);
    move(map, 110, 110);
    EXPECT_EQ(bar().Tag, QStringLiteral("Rg"));
    EXPECT_EQ(panel(1), QStringLiteral("linke Maustaste:  "));
    EXPECT_EQ(panel(2), QStringLiteral("Karteneintrag aktivieren"));
    EXPECT_EQ(panel(3), QString());
    EXPECT_FALSE(bar().panelVisible(4));
    move(map, 10, 10);
    EXPECT_EQ(bar().Tag, QStringLiteral("0"));

    // The text box claims the movement, over entries too.
    map.Text2->setPlainText(QStringLiteral("Eiche"));
    map.Text2->show();
    // The same point gave "Rg" before the box was shown, so the box is tested ahead of the
    // entries. Its text decides between "Tx1" and, when it is empty, "Tx2".
    move(map, 110, 110);
    EXPECT_EQ(bar().Tag, QStringLiteral("Tx1"));
    EXPECT_EQ(panel(1), QStringLiteral("linke Maustaste:  Texteintrag fixieren -  Bearbeitung des aktivierten "
                                       "Karteneintrags beenden"));
    EXPECT_EQ(panel(2), QStringLiteral("STRG + l. Maustaste: Bezugslinie "));
    EXPECT_EQ(panel(3), QStringLiteral("STRG + ENTF  Texteintrag entfernen"));
    // (Emptied while hidden: a change of the shown box draws its frame,
    // which reads the entry table this map has not.)
    map.Text2->hide();
    map.Text2->setPlainText(QString());
    map.Text2->show();
    markPanels();
    move(map, 10, 10);
    EXPECT_EQ(bar().Tag, QStringLiteral("Tx2"));
    EXPECT_EQ(panel(1), QString());
    EXPECT_EQ(panel(2), QString());
    EXPECT_EQ(panel(3), QStringLiteral("STRG + ENTF  Texteintrag entfernen"));
    EXPECT_EQ(panel(4), QStringLiteral("x"));

    // While vertices are edited the text box is passed over.
    map.PolyAkt = true;
    entries::strPunkttabelle = QStringLiteral("Flaeche3");
    move(map, 10, 10);
    EXPECT_EQ(bar().Tag, QStringLiteral("PA"));
    EXPECT_EQ(panel(1), QStringLiteral("Polygon"));
    EXPECT_EQ(panel(2), QStringLiteral("Flaeche3 bearbeiten"));
    EXPECT_EQ(panel(3), QString());
    // The code over an entry is the same "Rg" as before, but PolyAkt changes the text in panel 2.
    // It gets written because "PA" stood in the Tag; after another "Rg" the old text would have
    // stayed.
    move(map, 110, 110);
    EXPECT_EQ(bar().Tag, QStringLiteral("Rg"));
    EXPECT_EQ(panel(2), QStringLiteral("Eckpunkt aktivieren"));
}

TEST(MapHints, AHintWhoseCodeStandsIsNotWrittenAgain)
{
    forms::Map& map = plainMap();
    entryAt(100, 100, 50, 20);
    // arrange brings about the state that gives the code and undo takes it back. Without undo a
    // state tested early, such as the magnifier, would hide the hints of the cases after it.
    struct Case {
        const char* code;
        std::function<void()> arrange;
        std::function<void()> undo;
        QPointF at;
    };
    const Case cases[] = {
        {"L", [&] { map.Lupe = true; }, [&] { map.Lupe = false; }, {10, 10}},
        {"Tx1", [&] { map.Text2->setPlainText(QStringLiteral("a")); map.Text2->show(); }, [&] { map.Text2->hide(); },
         {10, 10}},
        {"Bld", [&] { map.imgBild->show(); }, [&] { map.imgBild->hide(); }, {10, 10}},
        {"Rg", [] {}, [] {}, {110, 110}},
        {"PA", [&] { map.PolyAkt = true; }, [&] { map.PolyAkt = false; }, {10, 10}},
        // Last: opening it forgets the entry under the mouse.
        {"Mß", [] { openScaleWindow(); }, [] { ::frmMass.unload(); }, {10, 10}},
    };
    for (const Case& c : cases) {
        c.arrange();
        // An empty Tag forces the first movement to write the hint. The second movement meets its
        // own code and must leave the marked panels alone.
        bar().Tag.clear();
        move(map, float(c.at.x()), float(c.at.y()));
        EXPECT_EQ(bar().Tag, QString::fromUtf8(c.code));
        markPanels();
        move(map, float(c.at.x()), float(c.at.y()));
        EXPECT_EQ(panel(1), QStringLiteral("x")) << c.code;
        EXPECT_EQ(panel(2), QStringLiteral("x")) << c.code;
        c.undo();
    }
    // The read-out is written on every movement.
    bar().Tag.clear();
    move(map, 10, 10);
    markPanels();
    move(map, 10, 10);
    EXPECT_EQ(panel(1), QStringLiteral("|_ 10 : 10 Pixel"));
}

TEST(MapHints, CodesAreCaseSensitiveAndNotTheScaleBoxCode)
{
    forms::Map& map = plainMap();
    openScaleWindow();
    ASSERT_TRUE(frmMDI->frmMassShow());
    // The scale window's code is "Mß" and the magnifier's "L". Spellings close to them must not
    // pass for a standing code, so the hint has to be written in every round.
    for (const char* other : {"Maß", "mß", "l"}) {
        bar().Tag = QString::fromUtf8(other);
        bar().setPanelText(1, QStringLiteral("x"));
        move(map, 10, 10);
        EXPECT_EQ(panel(1), QStringLiteral(" Maßstab bearbeiten")) << other;
    }
    ::frmMass.unload();
}

TEST(MapHints, ShiftShowsTheMarkingTextOnlyAfterAnotherHint)
{
    forms::Map& map = plainMap();
    entryAt(100, 100, 50, 20);
    move(map, 110, 110);
    EXPECT_EQ(panel(2), QStringLiteral("Karteneintrag aktivieren"));
    // "Rg" still stands from the movement before, so pressing Shift over the same entry does not
    // change the text.
    move(map, 111, 110, 0, 1);
    EXPECT_EQ(panel(2), QStringLiteral("Karteneintrag aktivieren"));
    // Leaving the entry replaces "Rg" by the read-out's code, so the next movement onto the entry
    // writes the hint again, now in its marking form.
    move(map, 10, 10, 0, 1);
    move(map, 111, 110, 0, 1);
    EXPECT_EQ(panel(2), QStringLiteral("aktuellen Karteneintrag markieren"));
    EXPECT_EQ(map.sText, QStringLiteral("aktuellen Karteneintrag markieren"));
    EXPECT_EQ(panel(3), QStringLiteral(" bereits markierte Einträge: 0"));

    // With entries already marked, the text also offers to remove a mark and panel 3 gives the
    // number. Ctrl alone, the 2 passed below, leads to the same text as Shift.
    mapview::nMarkedCount = 2;
    move(map, 10, 10);
    move(map, 111, 110, 0, 2);
    EXPECT_EQ(panel(2), QStringLiteral("aktuellen Karteneintrag markieren oder ent-markieren"));
    EXPECT_EQ(panel(3), QStringLiteral(" bereits markierte Einträge: 2"));
}

TEST(MapHints, MagnifierOnShowsOnlyItsHint)
{
    forms::Map& map = plainMap();
    map.Lupe = true;
    // The scroll step, help context, "Grid" tag and unit are all values that a movement without
    // the magnifier would change, to 1, 25, empty and 0. Finding them unchanged shows that the
    // magnifier ends the movement before those steps.
    map.HScroller->setSingleStep(8);
    frmMDI->HelpContextID = 1;
    map.Tag = QStringLiteral("Grid");
    coordinates::nPosEinheit = 1;
    markPanels();
    move(map, 10, 10);
    EXPECT_EQ(bar().Tag, QStringLiteral("L"));
    EXPECT_EQ(panel(1), QStringLiteral("größer: linke, kleiner: rechte Maustaste"));
    EXPECT_EQ(panel(2), QString());
    EXPECT_EQ(panel(3), QString());
    EXPECT_EQ(map.HScroller->singleStep(), 8);
    EXPECT_EQ(frmMDI->HelpContextID, 1);
    EXPECT_EQ(map.Tag, QStringLiteral("Grid"));
    EXPECT_EQ(coordinates::nPosEinheit, 1);
}

TEST(MapHints, ToolbarMagnifierAndTheOtherToolWindows)
{
    forms::Map& map = plainMap();
    // The magnifier button counts only at position 18 and with the tag "ein".
    toolbarWith(18, {{5, QStringLiteral("Lupe")}});
    mainwindow::setButtonTag(mainwindow::toolbarButton(QStringLiteral("Lupe")), QStringLiteral("ein"));
    move(map, 10, 10);
    EXPECT_EQ(bar().Tag, QStringLiteral("Lp"));
    EXPECT_EQ(panel(1), QStringLiteral("linke Maustaste:  hineinzoomen"));
    EXPECT_EQ(panel(2), QStringLiteral("rechte Maustaste: herauszoomen"));
    EXPECT_EQ(panel(3), QStringLiteral("Lupe aus: Taste ESC Tastatur links oben"));
    // The key "Lupe" sits at position 5 and keeps its tag "ein", yet hiding the button at position
    // 18 is enough to bring the read-out back. Its visibility is a condition of its own.
    mainwindow::toolbarButtonAt(18)->setVisible(false);
    move(map, 10, 10);
    EXPECT_EQ(bar().Tag, QStringLiteral("0"));

    // The scale window resets the scale bar's pointer when its hint is written.
    openScaleWindow();
    // The sizing pointer is what a movement over the scale bar may leave behind; set here, it
    // makes the reset visible.
    ui::setMousePointer(map.pic, ui::vbSizeWE);
    move(map, 10, 10);
    EXPECT_EQ(panel(1), QStringLiteral(" Maßstab bearbeiten"));
    EXPECT_EQ(ui::mousePointer(map.pic), ui::vbDefault);
    ::frmMass.unload();

    // A text window: its hint once, then the movement goes on.
    exchange::arrNotePad(exchange::GetTextWindowSlot());
    move(map, 10, 10);
    EXPECT_EQ(bar().Tag, QStringLiteral("Dc"));
    EXPECT_EQ(panel(1), QStringLiteral("linke Maustaste:  Text im Dokument markieren "));
    EXPECT_EQ(panel(2), QStringLiteral("rechte Maustaste: In die Karte einfügen "));
    EXPECT_EQ(panel(3), QStringLiteral("F1 - Hilfe"));
    // With "Dc" standing the hint is passed over without ending the movement, so the pixel
    // read-out runs and puts "0" in its place.
    move(map, 10, 10);
    EXPECT_EQ(bar().Tag, QStringLiteral("0"));
}

// --- the pointer and the order of the tests ------------------------------------

TEST(MouseMove, HandOverAnEntryArrowOffIt)
{
    forms::Map& map = plainMap();
    // The box begins at x = 11. 10.5 becomes 10 and misses it, 11.5 becomes 12 and hits it;
    // rounding halves upwards would turn the first into a hit.
    entryAt(11, 100, 50, 20);
    move(map, 10.5f, 105);  // 10.5 rounds to the even 10: beside the entry
    EXPECT_EQ(ui::mousePointer(&map), ui::vbDefault);
    move(map, 11.5f, 105);
    EXPECT_EQ(ui::mousePointer(&map), ui::vbCustom);
    EXPECT_EQ(map.cursor().hotSpot(), QPoint(11, 2));
    EXPECT_EQ(map.cursor().pixmap().size(), QSize(32, 32));
    // Just the hit test works with the rounded position; XDrag keeps the fraction.
    EXPECT_FLOAT_EQ(map.XDrag, 11.5f);
    move(map, 70, 105);
    EXPECT_EQ(ui::mousePointer(&map), ui::vbDefault);
    EXPECT_EQ(map.cursor().shape(), Qt::ArrowCursor);

    // Freed regions hold no entry until the next redraw.
    move(map, 20, 105);
    // The movement before this puts the hand back, so the default pointer found afterwards comes
    // from the missing region.
    mapview::Delete_Regions();
    move(map, 20, 105);
    EXPECT_EQ(ui::mousePointer(&map), ui::vbDefault);
    EXPECT_EQ(bar().Tag, QStringLiteral("0"));
}

TEST(MouseMove, HandOverADrawnEntryThroughTheWindowSystem)
{
    using namespace redrawfixture;
    forms::Map& map = redrawfixture::openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 100, 100)});
    map.NeuSize = true;
    // At 100 % a window position is the map position less the scroll offset. The point lies 5
    // pixels inside the text placed at (100, 100).
    const QPoint over(105 - map.SX, 105 - map.SY);
    // Without a region from the redraw the pointer check would fail for a reason that has nothing
    // to do with the event.
    ASSERT_TRUE(mapview::arrRegion.overEntries(over.x(), over.y()));
    QMouseEvent event(QEvent::MouseMove, QPointF(over), map.mapToGlobal(QPointF(over)), Qt::NoButton, Qt::NoButton,
                      Qt::ShiftModifier);
    QApplication::sendEvent(&map, &event);
    EXPECT_EQ(ui::mousePointer(&map), 99);
    EXPECT_EQ(panel(2), QStringLiteral("aktuellen Karteneintrag markieren"));
}

TEST(MouseMove, GridReloadsAndRedrawsOnceThenTheTagIsEmpty)
{
    using namespace redrawfixture;
    forms::Map& map = redrawfixture::openMap({header()});
    map.NeuSize = true;
    // Set to map units so that the loader's return to 0 can be seen.
    coordinates::nPosEinheit = 1;
    map.Tag = QStringLiteral("Grid");
    gdi::Surface& surface = map.surface();
    // A black square drawn into the window's persistent picture; a redraw
    // paints the map over it.
    const auto mark = [&] { surface.Line(290, 290, 310, 310, 0, gdi::LineBox::BF); };
    const auto shown = [&] { return shownAt(map, 300, 300); };
    mark();
    ASSERT_EQ(shown(), 0xff000000u);
    move(map, 10, 10);
    EXPECT_EQ(map.Tag, QString());
    EXPECT_EQ(coordinates::nPosEinheit, 0);  // the grid loader starts without a grid
    EXPECT_EQ(shown(), kWhite);  // redrawn
    mark();
    move(map, 10, 10);
    // The square drawn for the second time survives, so a movement with the Tag emptied does not
    // redraw.
    EXPECT_EQ(shown(), 0xff000000u);
}

TEST(MouseMove, PendingResizeScrollStepHelpAndFootMarker)
{
    forms::Map& map = plainMap();
    // False means a resize is pending; the movement carries it out and sets the flag. The vertical
    // step 16 and the help context 1 are likewise chosen to differ from the 1 and 25 expected
    // below.
    map.NeuSize = false;
    map.VScroller->setSingleStep(16);
    map.HScroller->setSingleStep(1);
    frmMDI->HelpContextID = 1;
    ::frmRfline.get();
    move(map, 10, 10);
    EXPECT_TRUE(map.NeuSize);
    EXPECT_EQ(map.VScroller->singleStep(), 1);
    EXPECT_EQ(map.HScroller->singleStep(), 1);
    EXPECT_EQ(frmMDI->HelpContextID, 25);
    EXPECT_FALSE(map.imgRfLine->isHidden());
}

TEST(MouseMove, WhileALineOrAreaIsDrawnNoHintNoReadOutNoHand)
{
    forms::Map& map = plainMap();
    entryAt(100, 100, 50, 20);
    // 1 and 2 are the two drawing modes. In both, a point over the entry and one beside it must
    // leave the code "K" and the panels untouched.
    for (int drawing : {1, 2}) {
        frmMDI->PolyDraw = std::int16_t(drawing);
        for (const QPointF at : {QPointF(110, 110), QPointF(10, 10)}) {
            markPanels();
            bar().Tag = QStringLiteral("K");
            move(map, float(at.x()), float(at.y()));
            EXPECT_EQ(panel(1), QStringLiteral("x"));
            EXPECT_EQ(bar().Tag, QStringLiteral("K"));
            EXPECT_EQ(ui::mousePointer(&map), ui::vbDefault);
        }
    }
}

TEST(MouseMove, NorthArrowWithoutACurrentRowReportsAndOkGoesOn)
{
    using namespace redrawfixture;
    forms::Map& map = redrawfixture::openMap({header()});
    map.NeuSize = true;
    // In mode 12 the movement reads the current row of the entry table. With the cursor past the
    // last row that read fails with error 3021, no current record.
    frmMDI->PolyDraw = 12;
    doc::rsMapData.MoveLast();
    doc::rsMapData.MoveNext();  // past the last row: no current row
    // The answer is queued before the movement, because the message box asks for it while move()
    // is still running.
    testenv::host().answerMessage(ui::vbOK);
    move(map, 10, 20);
    const ui::TestUiHost::Shown* box = testenv::host().lastMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, QStringLiteral("Programmfehler  104"));
    EXPECT_TRUE(box->text.startsWith(QStringLiteral("Fehler:     3021\r"))) << box->text.toStdString();
    EXPECT_EQ(box->style, ui::vbOKCancel + ui::vbExclamation);
    EXPECT_EQ(mapview::strMsg, box->text);
    EXPECT_EQ(panel(1), QStringLiteral("|_ 10 : 20 Pixel"));

    // Cancel ends the movement at the error, so the read-out that followed OK is not reached and
    // the "x" stays.
    testenv::host().answerMessage(ui::vbCancel);
    bar().setPanelText(1, QStringLiteral("x"));
    move(map, 10, 20);
    EXPECT_EQ(panel(1), QStringLiteral("x"));
}

TEST(MouseMove, GridSquareWindowOwnsThePointer)
{
    forms::Map& map = plainMap();
    entryAt(100, 100, 50, 20);
    ::frmRaster->show();
    ASSERT_TRUE(frmMDI->Rasterfrm());
    markPanels();
    bar().Tag = QStringLiteral("K");
    move(map, 110, 110);
    move(map, 10, 10);
    EXPECT_EQ(panel(1), QStringLiteral("x"));
    EXPECT_EQ(bar().Tag, QStringLiteral("K"));
    EXPECT_EQ(ui::mousePointer(&map), ui::vbDefault);
    ::frmRaster.unload();
    EXPECT_FALSE(frmMDI->Rasterfrm());
}

TEST(MouseMove, TableButtonIsShownPressedAgain)
{
    forms::Map& map = plainMap();
    // Without the button nothing fails and the toolbar's tag stays.
    toolbarWith(3, {});
    // The tag is "On" in both halves of the test. It is emptied just when a button with the key
    // "Tbl" exists and carries the tag "On" itself.
    mainwindow::setToolbarTag(QStringLiteral("On"));
    move(map, 10, 10);
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("On"));

    toolbarWith(3, {{2, QStringLiteral("Tbl")}});
    QAction* table = mainwindow::toolbarButton(QStringLiteral("Tbl"));
    mainwindow::setButtonTag(table, QStringLiteral("On"));
    move(map, 10, 10);
    EXPECT_TRUE(table->isChecked());
    EXPECT_EQ(mainwindow::toolbarTag(), QString());
}

// --- dragging the view -------------------------------------------------------

namespace {

forms::Map& bigMap()
{
    forms::Map& map = openMap(blockMap(4000, 3000, 50), QSize(900, 700));
    map.Tag = QStringLiteral("Map");
    mapview::Update_MapView();
    map.NeuSize = true;
    // 50 is the middle of the scroll range, whose end is 100, which leaves room for steps of one
    // and ten units in both directions.
    map.HScroller->setValue(50);
    map.VScroller->setValue(50);
    // Dragging does not work with the pixel read-out, so the drag tests need another unit.
    coordinates::nPosEinheit = 1;
    map.MASS = 1;
    return map;
}

// A press at (x, y), then the pointer's last step at (x, y).
void pressAt(forms::Map& map, float x, float y)
{
    // The press sets the count nDragMoves back to 0. A drag then compares the pointer with ShapeX
    // and ShapeY, which are filled here so that the first step starts from the press point.
    map.Form_MouseDown(1, 0, x, y);
    map.ShapeX = int(x);
    map.ShapeY = int(y);
}

}  // namespace

TEST(DragView, ThreeMovesAfterAPressThenOneUnitAtATime)
{
    forms::Map& map = bigMap();
    pressAt(map, 100, 100);
    // The movements to 110, 120 and 130 are merely counted. The fourth one, to 140, is the first
    // to scroll.
    for (int i = 1; i <= 3; ++i) {
        move(map, 100.0f + 10 * i, 100, 1);
        EXPECT_EQ(map.HScroller->value(), 50) << i;
        // The map-unit read-out of the same movement follows the hint.
        EXPECT_EQ(bar().Tag, QStringLiteral("0"));
    }
    const int sx = map.SX;
    move(map, 140, 100, 1);
    EXPECT_EQ(map.HScroller->value(), 51);
    EXPECT_GT(map.SX, sx);
    EXPECT_EQ(map.ShapeX, 140);
    // A movement that scrolls ends there, so its hint stays. In the three before it the map-unit
    // read-out had replaced the hint's code by "0".
    EXPECT_EQ(bar().Tag, QStringLiteral("Scr1"));
    EXPECT_EQ(panel(1), QStringLiteral(" Karte langsam verschieben:"));
    EXPECT_EQ(panel(2), QStringLiteral(" Linke Maustaste drücken und Maus bewegen"));
    // Back to the left, then outside the window: ten units.
    move(map, 130, 100, 1);
    EXPECT_EQ(map.HScroller->value(), 50);
    move(map, float(map.width() + 5), 100, 1);
    EXPECT_EQ(map.HScroller->value(), 60);
    move(map, -3, 100, 1);
    EXPECT_EQ(map.HScroller->value(), 50);
    // Down, with the horizontal position unchanged.
    move(map, -3, 120, 1);
    // The step is chosen for each direction by itself: x = -3 is outside the window, but y = 120
    // is inside, so the vertical bar moves by one unit and not ten.
    EXPECT_EQ(map.VScroller->value(), 51);
}

TEST(DragView, MiddleButtonTenUnitsSeveralButtonsOnlyOutside)
{
    forms::Map& map = bigMap();
    pressAt(map, 100, 100);
    // The pointer need not move: three movements at the press point use up the count just as well.
    for (int i = 0; i < 3; ++i)
        move(map, 100, 100, 4);
    EXPECT_EQ(bar().Tag, QStringLiteral("0"));
    move(map, 110, 100, 4);
    EXPECT_EQ(map.HScroller->value(), 60);
    EXPECT_EQ(bar().Tag, QStringLiteral("Scr4"));
    EXPECT_EQ(panel(1), QStringLiteral(" Karte schnell verschieben: "));
    EXPECT_EQ(panel(2), QStringLiteral(" Mittlere Maustaste drücken und Maus bewegen"));

    // Left and right together: no hint, no step inside the window (the
    // movement still ends there), ten units outside.
    bar().Tag.clear();
    markPanels();
    move(map, 120, 100, 3);
    EXPECT_EQ(map.HScroller->value(), 60);
    EXPECT_EQ(panel(1), QStringLiteral("x"));
    move(map, float(map.width() + 1), 100, 3);
    EXPECT_EQ(map.HScroller->value(), 70);

    // At the far right the vertical bar is tried instead.
    map.HScroller->setValue(100);
    move(map, float(map.width() + 20), 130, 1);
    EXPECT_EQ(map.HScroller->value(), 100);
    EXPECT_EQ(map.VScroller->value(), 51);
}

TEST(DragView, NeverWithThePixelReadOutAndNotWithTheRightButton)
{
    forms::Map& map = bigMap();
    coordinates::nPosEinheit = 0;
    pressAt(map, 100, 100);
    // Eight movements are well beyond the three that are merely counted, so an unchanged scroll
    // bar means that no drag took place.
    for (int i = 1; i <= 8; ++i)
        move(map, 100.0f + 10 * i, 100, 1);
    EXPECT_EQ(map.HScroller->value(), 50);
    EXPECT_EQ(panel(1), QStringLiteral("|_ %1 : %2 Pixel").arg(map.SX + 180).arg(map.SY + 100));

    coordinates::nPosEinheit = 1;
    pressAt(map, 100, 100);
    for (int i = 1; i <= 8; ++i)
        move(map, 100.0f + 10 * i, 100, 2);
    EXPECT_EQ(map.HScroller->value(), 50);
    // Movements with the right button are not even counted, so they cannot shorten the wait of a
    // later drag.
    EXPECT_EQ(map.nDragMoves, 0);
}

TEST(DragView, CoordinatesAreNotWrittenWhileTheLeftButtonDrags)
{
    forms::Map& map = bigMap();
    coordinates::nPosEinheit = 3;
    map.Grid = 22;
    pressAt(map, 100, 100);
    markPanels();
    // The hint appears with the first movement after the press, although scrolling has not begun.
    // It stays because the coordinate read-out keeps silent while the left button is down.
    move(map, 110, 100, 1);
    EXPECT_EQ(bar().Tag, QStringLiteral("Scr1"));
    EXPECT_EQ(panel(1), QStringLiteral(" Karte langsam verschieben:"));
    move(map, 110, 100, 0);
    EXPECT_TRUE(panel(1).startsWith(QStringLiteral("Ost:")));
}

TEST(DragView, TheWindowSystemsButtonsAndModifiers)
{
    forms::Map& map = bigMap();
    coordinates::nPosEinheit = 3;  // no coordinates while a button drags: the hint stays
    const QPointF at(100, 100);
    QMouseEvent press(QEvent::MouseButtonPress, at, map.mapToGlobal(at), Qt::MiddleButton, Qt::MiddleButton,
                      Qt::NoModifier);
    // A count other than 0 makes the reset by the press visible.
    map.nDragMoves = 3;
    QApplication::sendEvent(&map, &press);
    EXPECT_EQ(map.nDragMoves, 0);
    const QPointF to(100.5, 101.25);
    // Qt names no button as the cause of a movement; the held one is in the button state passed
    // after it. "Scr4" shows that the handler receives that state.
    QMouseEvent drag(QEvent::MouseMove, to, map.mapToGlobal(to), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&map, &drag);
    EXPECT_EQ(bar().Tag, QStringLiteral("Scr4"));
    EXPECT_FLOAT_EQ(map.XDrag, 100.5f);
    EXPECT_FLOAT_EQ(map.YDrag, 101.25f);
    EXPECT_EQ(map.nDragMoves, 1);
    QMouseEvent release(QEvent::MouseButtonRelease, to, map.mapToGlobal(to), Qt::MiddleButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&map, &release);
    EXPECT_EQ(map.nDragMoves, 0);
}

// --- grid squares ------------------------------------------------------------

namespace {

// Two drawn squares of 100 window pixels, the first at the window's corner.
forms::Map& mapWithSquares()
{
    forms::Map& map = plainMap();
    map.Planqadr = 1;
    // The side length of a square in window pixels. With the corners (0, 0) and (100, 0) the two
    // squares cover x from 0 to 200.
    map.PqBr = 100;
    // "1" means the squares are activated; with "0" the label is left alone.
    frmMDI->mnuRasterAktiv->Tag = QStringLiteral("1");
    mapview::arrRegion2 = {mapview::GridSquareCell{QStringLiteral("2"), 16, QStringLiteral("A-1"), 0, 0},
                           mapview::GridSquareCell{QStringLiteral("3"), 16, QStringLiteral("B-1"), 100, 0}};
    return map;
}

}  // namespace

TEST(GridSquareLabel, CentredInTheSquareHiddenOnItsEdges)
{
    forms::Map& map = mapWithSquares();
    QLabel* label = map.lblPLQ;
    move(map, 50, 50);
    ASSERT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), QStringLiteral("A-1"));
    // A label of odd width or height cannot be centred exactly on whole pixels, hence the
    // tolerance of 1.
    EXPECT_NEAR(label->x() + label->width() / 2.0, 50, 1);
    EXPECT_NEAR(label->y() + label->height() / 2.0, 50, 1);
    move(map, 150, 30);
    EXPECT_EQ(label->text(), QStringLiteral("B-1"));
    EXPECT_NEAR(label->x() + label->width() / 2.0, 150, 1);
    // A square's left or top edge belongs to no square.
    for (const QPointF at : {QPointF(100, 30), QPointF(150, 0), QPointF(250, 30)}) {
        // Shown again for each point, so that the hiding comes from that movement. (100, 30) is on
        // the second square's left edge, (150, 0) on its top edge, and (250, 30) is beyond both
        // squares.
        label->show();
        move(map, float(at.x()), float(at.y()));
        EXPECT_TRUE(label->isHidden()) << at.x() << " " << at.y();
    }
}

TEST(GridSquareLabel, MovingWithinTheSquareDoesNotRewriteIt)
{
    forms::Map& map = mapWithSquares();
    QLabel* label = map.lblPLQ;
    move(map, 50, 50);
    // Put out of place by hand: if the movement wrote the label again, it would centre it and the
    // position would change.
    label->move(3, 4);
    move(map, 60, 70);
    EXPECT_EQ(label->pos(), QPoint(3, 4));
}

TEST(GridSquareLabel, NotActivatedKeepsTheLabelAndTheTableButton)
{
    forms::Map& map = mapWithSquares();
    frmMDI->mnuRasterAktiv->Tag = QStringLiteral("0");
    toolbarWith(3, {{2, QStringLiteral("Tbl")}});
    mainwindow::setButtonTag(mainwindow::toolbarButton(QStringLiteral("Tbl")), QStringLiteral("On"));
    mainwindow::setToolbarTag(QStringLiteral("On"));
    for (const bool shown : {false, true}) {
        map.lblPLQ->setText(QStringLiteral("Z-9"));
        map.lblPLQ->setVisible(shown);
        move(map, 50, 50);
        EXPECT_EQ(!map.lblPLQ->isHidden(), shown);
        EXPECT_EQ(map.lblPLQ->text(), QStringLiteral("Z-9"));
    }
    // With squares drawn the movement does not get to the step that presses the table button
    // again, so the tag stays "On".
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("On"));
}

TEST(GridSquareArea, TheRectangleFollowsThePointerAndErasesItsPredecessor)
{
    forms::Map& map = plainMap();
    ::frmRaster->Tag = QStringLiteral("1");
    gdi::Surface& surface = map.surface();
    // With this pen, drawing the same line twice restores what was under it. The movement can thus
    // erase the last rectangle by drawing it once more.
    surface.setDrawMode(gdi::DrawMode::NotXorPen);
    surface.setForeColor(0);
    // XCross and YCross are the fixed corner, XDrag and YDrag the opposite one of the last
    // rectangle drawn. Starting both at (20, 20) leaves no earlier rectangle to erase.
    map.XCross = 20;
    map.YCross = 20;
    map.XDrag = 20;
    map.YDrag = 20;
    // The alpha bits are forced on, so the comparison with kWhite depends on the colour alone.
    const auto shown = [&](int x, int y) { return surface.screenImage().pixel(x, y) | 0xff000000u; };
    ASSERT_EQ(shown(60, 20), kWhite);
    move(map, 100, 80);
    EXPECT_NE(shown(60, 20), kWhite);  // top edge
    EXPECT_NE(shown(20, 50), kWhite);  // left edge
    EXPECT_FLOAT_EQ(map.XDrag, 100);
    move(map, 50, 40);
    // The rectangle shrinks from (100, 80) to (50, 40). Its top edge now ends at x = 50 and its
    // left edge at y = 40, so (60, 20) and (20, 70) must be white again while (30, 20) and (20,
    // 30) stay drawn.
    EXPECT_EQ(shown(60, 20), kWhite);  // the old top edge beyond the new one: erased
    EXPECT_NE(shown(30, 20), kWhite);
    EXPECT_EQ(shown(20, 70), kWhite);
    EXPECT_NE(shown(20, 30), kWhite);
}
