// The grid-square wizard: its tabs and options, the corners, the preview on
// the map window, the take-over into the entry table, editing and deleting,
// and the five commands of "&Planquadrate".
#include "mapview/RedrawFixture.h"
#include "entries/ColourWindow.h"
#include "entries/FontWindow.h"
#include "entries/Activation.h"
#include "entries/PropertyWindows.h"
#include "platform/runtime/Numbers.h"
#include "gridsquares/RasterMenus.h"
#include "gridsquares/frmRaster.h"
#include "coordinates/frmGPSData.h"
#include "common/StandardColours.h"
#include "platform/gdi/SurfaceTypes.h"
#include "mainwindow/RasterCommands.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/StringTable.h"
#include "printing/frmBMP_Info.h"
#include "support/ShotMainWindow.h"
#include "support/Shots.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// The first column of the grid's header row and of its squares alike, so the two are told apart by
// Typ: 17 for the header row, 16 for a square. The tests that compare the ID column need the
// control character as well.
const QString kPlan = QStringLiteral("Plan") + QChar(31);

// The row that describes a whole grid. Xmap is no position here but the area code (204 for a part
// chosen on the map, 100 for the whole map), and Ymap is the label place 1 to 4. Größe is the size
// of the label font, and a negative typ makes the grid a hidden one.
Row gridHeader(int xmap, int ymap, int typ = 17)
{
    return {kPlan, QStringLiteral("   100 * 100 m"), QStringLiteral("Courier New"), 9, 0, 15, 0, xmap, ymap, 0, 0, typ};
}

// One square of 40 × 40 pixels with its corner at (x, y). In these rows Größe is the side in map
// units, not a font size as in the header row, and Xline and Yline are width and height. The typ
// may also be -16 (hidden), 116 or 216.
Row square(const QString& label, int x, int y, int typ = 16)
{
    return {kPlan, label, QStringLiteral("0 - m"), 100, 0, 15, 0, x, y, 40, 40, typ};
}

// A scale entry, Typ 11. With it the wizard shows another text above the size box and offers
// corners in map units; without it that option stays hidden.
Row scaleRow()
{
    return {QStringLiteral("Massstab"), QStringLiteral("100 m"), QStringLiteral("Arial"), 8, 0, 15, 0, 10, 10, 100, 0, 11};
}

// A map of 800 × 600 pixels, one map unit a pixel, and the wizard opened by
// its menu command.
forms::frmRaster& openWizard(const QVector<Row>& rows, const QString& unit = QStringLiteral(" m"), int grid = 0)
{
    // The map has to be open with its scale, unit and coordinate grid set before the menu command
    // runs, because the wizard builds its size list and options from them. With MASS 1 a size of
    // 40 is also 40 pixels, so the numbers in the tests can be checked by hand.
    forms::Map& map = openMap(rows);
    map.MASS = 1;
    map.MASSEINHT = unit;
    map.Grid = grid;
    doc::nMapWidth = 800;  // as the map opening reads them from the picture
    doc::nMapHeight = 600;
    map.SX = 0;
    map.SY = 0;
    mainwindow::mnuRasterErstellen_Click();
    // The reference is to the one global wizard window. It is good until closeAll or a cancelled
    // take-over unloads that window; after that a test opens a new one.
    return *::frmRaster;
}

// Designs a grid over a part of the map dragged from (x1, y1) to (x2, y2)
// with the given size text.
void dragPart(forms::frmRaster& w, const QString& size, QPoint p1, QPoint p2)
{
    // The text is set by program, so the handler is called here to make the wizard take it over.
    // This comes before the area is chosen, since Take_Bereich at the end designs the grid with
    // that size.
    w.cmbSize->setEditText(size);
    w.cmbSize_Click();
    w.optTeil->click();
    w.optMap->click();
    // Tag "1" stands for a first corner already pressed. X_Begin and Y_Begin hold that press, the
    // map's XCross and YCross the point of release, and all of them must be set before
    // Take_Bereich reads them.
    w.Tag = QStringLiteral("1");
    w.X_Begin = p1.x();
    w.Y_Begin = p1.y();
    ::Map->XCross = p2.x();
    ::Map->YCross = p2.y();
    w.Take_Bereich();
}

// Reads the entry table back from its file, one string a row with the columns joined by "|". The
// map's own header row counts too, so a table without other entries gives one row.
QStringList rows(const char* columns)
{
    return rowsInFile(entryDbPath(), columns);
}

// The windows are globals and outlive a test, so each is unloaded to give the next wizard a fresh
// start. Some tests do this several times, once for each wizard they open.
void closeAll()
{
    ::frmRaster.unload();
    ::frmBMP_Info.unload();
    ::frmFarb.unload();
    ::frmSchrift.unload();
}

}  // namespace

// --- the wizard window --------------------------------------------------------

TEST(GridWizard, SizeTabFollowsTheScaleAndOptionsWaitForTheStart)
{
    forms::frmRaster& w = openWizard({header()}, QStringLiteral(" mm"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Raster-  oder Planquadrate erstellen"));
    // The first character of Prop is the state of the wizard: "1" for a new design, "3" once a
    // grid exists in the table, "0" while the options are locked. The characters behind it hold
    // the area and label choices.
    EXPECT_EQ(w.Prop, QStringLiteral("1000000000"));
    w.selectTab(0);
    EXPECT_EQ(w.lblSize->text(), vb::LoadResString(1214));
    ASSERT_EQ(w.cmbSize->count(), 18);
    EXPECT_EQ(w.cmbSize->itemText(6), QStringLiteral("   100 * 100 mm"));
    EXPECT_EQ(w.cmbSize->currentText(), QStringLiteral("Größe"));
    EXPECT_TRUE(w.optKoordinaten->isHidden());  // no coordinate grid

    // Tab 3 before a part is chosen: tab 2 instead.
    w.selectTab(2);
    EXPECT_EQ(w.TabStrip->currentIndex(), 1);

    // The size chosen survives a return to tab 1.
    w.cmbSize->setCurrentIndex(6);
    // Choosing a line by program is not a user's pick, so the handler is called by hand. Tabs 5
    // and 1 then follow, because selecting tab 1 fills the list anew and could lose the choice.
    w.cmbSize_Click();
    w.selectTab(4);
    w.selectTab(0);
    EXPECT_EQ(w.cmbSize->currentText(), QStringLiteral("   100 * 100 mm"));

    // Edge labels on the map and on the grid show the same pattern.
    w.Prop = QStringLiteral("3000000000");
    w.labelOption_Click(2);
    const int edge = w.patternNumber();
    w.labelOption_Click(3);
    EXPECT_EQ(w.patternNumber(), edge);
    w.labelOption_Click(4);
    EXPECT_EQ(w.patternNumber(), 115);

    // While Prop starts with "0" the options change nothing.
    w.Prop = QStringLiteral("0000000000");
    w.labelOption_Click(1);
    EXPECT_EQ(w.patternNumber(), 115);
    w.optTeil_Click();
    // A blank tab text is the sign that the corner tab is not offered. The locked wizard must
    // leave it blank even though the option for a part of the map was called.
    EXPECT_TRUE(w.TabStrip->tabText(2).isEmpty());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    closeAll();
}

TEST(GridWizard, ScaleAndGridShowTheirOptions)
{
    forms::frmRaster& w = openWizard({header(), scaleRow()}, QStringLiteral(" m"), 18);
    w.selectTab(0);
    EXPECT_EQ(w.lblSize->text(), vb::LoadResString(1215));
    ::Map->Grid = 18;
    // Raster_Ini looks at the map's coordinate grid again and shows the option for corners by
    // coordinates when it is not 0. The test above, with a grid of 0, finds the same option
    // hidden.
    w.Raster_Ini();
    EXPECT_FALSE(w.optKoordinaten->isHidden());
    // Without a part of the map there is no corner tab between "Bereich" and
    // "Beschriftung", not an empty one.
    const auto strip = [&w] {
        // The corner tab keeps its index 2 while it is not offered, so the count of the tab strip
        // says nothing. Only the visible tabs are joined, which is what a user sees.
        QStringList shown;
        for (int i = 0; i < w.TabStrip->count(); ++i)
            if (w.TabStrip->isTabVisible(i))
                shown << w.TabStrip->tabText(i);
        return shown.join(QLatin1Char('|'));
    };
    EXPECT_EQ(strip(), QStringLiteral("Größe|Bereich|Beschriftung|Info"));
    w.optTeil->click();
    EXPECT_EQ(w.TabStrip->currentIndex(), 2);
    EXPECT_EQ(w.TabStrip->tabText(2), QStringLiteral("Eckpunkte"));
    EXPECT_EQ(strip(), QStringLiteral("Größe|Bereich|Eckpunkte|Beschriftung|Info"));
    EXPECT_FALSE(w.optMass->isHidden());
    // The whole map removes the corner tab.
    w.optGesamt->click();
    EXPECT_TRUE(w.TabStrip->tabText(2).isEmpty());
    EXPECT_EQ(strip(), QStringLiteral("Größe|Bereich|Beschriftung|Info"));
    closeAll();
}

TEST(GridWizard, CornerHintsAndTypedFields)
{
    struct Case {
        const char* unit;
        QString word;
    };
    // The hint names the unit in words for metres and kilometres. Any other unit, such as feet
    // here, gives "?" and no error.
    const Case cases[] = {{" m", QStringLiteral("Meter ")}, {" km", QStringLiteral("Kilometer ")},
                          {" ft", QStringLiteral("?")}};
    for (const Case& c : cases) {
        forms::frmRaster& w = openWizard({header(), scaleRow()}, QString::fromLatin1(c.unit));
        w.optTeil->click();
        w.optMass->click();
        EXPECT_EQ(w.lblEckpkt->text(), c.word + vb::LoadResString(1296)) << c.unit;
        EXPECT_FALSE(w.txt2y->isHidden());
        // P2y empty: the four-fields message and no preview.
        w.txt1x->setText(QStringLiteral("10"));
        w.txt1y->setText(QStringLiteral("10"));
        w.txt2x->setText(QStringLiteral("100"));
        // Blanks count as an empty field. The three other fields are filled, so the message can
        // come from this one alone.
        w.txt2y->setText(QStringLiteral("  "));
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK);
        w.btnGetTxt->click();
        ASSERT_EQ(testenv::host().messages().size(), 1);
        EXPECT_EQ(testenv::host().lastMessage()->text,
                  QStringLiteral("Bitte füllen Sie alle vier Eingabefelder P1x,P1y,P2x und P2y für die Eckpunkte "
                                 "des Rasterfeldes aus."));
        EXPECT_EQ(testenv::host().lastMessage()->title, vb::LoadResString(10) + QStringLiteral(": Eckpunkte des Rasteerfelds"));
        // A finished preview turns this text into "<< Zurück". That it still says "Vorschau" shows
        // the button stopped at the message and designed nothing.
        EXPECT_EQ(w.btnVorschau->text(), QStringLiteral("Vorschau"));
        closeAll();
    }
    // Without a scale the map-unit option is hidden.
    forms::frmRaster& w = openWizard({header()});
    w.optTeil->click();
    EXPECT_TRUE(w.optMass->isHidden());
    closeAll();
}

TEST(GridWizard, FontButtonWithoutAShownGridAndTheColourWindow)
{
    // The grid is there but hidden, by its negative types. For the label font that counts as no
    // grid: the button gives a message and does not load the font window, while the colour window
    // opens all the same.
    forms::frmRaster& w = openWizard({header(), gridHeader(104, 2, -17), square(QStringLiteral("A-1"), 0, 0, -16)});
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    w.btnSchrift_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text, vb::LoadResString(1289));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Beschriftung der Planquadrate"));
    EXPECT_FALSE(::frmSchrift.loaded());

    w.btnFarbe_Click();
    ASSERT_TRUE(::frmFarb.loaded());
    EXPECT_EQ(::frmFarb->windowTitle(), QStringLiteral("Planquadrate Farbe der Gitterlinien"));
    // Grid lines have a single colour, so the foreground button is the one left to pick with;
    // background and frame are put away.
    EXPECT_TRUE(::frmFarb->btnVG->isVisible());
    EXPECT_FALSE(::frmFarb->btnHG->isVisible());
    EXPECT_FALSE(::frmFarb->btnRA->isVisible());
    EXPECT_FALSE(::frmFarb->lblVG->isVisible());
    // A new design does not recolour through the colour window.
    EXPECT_TRUE(w.btnFarbe->Tag.isEmpty());
    closeAll();
}

// --- preview --------------------------------------------------------------------

TEST(GridPreview, SizeTexts)
{
    struct Case {
        const char* size;
        int expected;
        bool unitHint;
    };
    // The size is the leading number of the text, with blanks before it skipped and reading ended
    // at the first character that is no digit: "12ab34" gives 12. A text without the unit is
    // accepted, but the label then tells which size was understood, here "12 m".
    const Case cases[] = {
        {"   100 * 100 m", 100, false},
        {"100", 100, true},
        {"12ab34", 12, true},
    };
    for (const Case& c : cases) {
        forms::frmRaster& w = openWizard({header()});
        // Cleared first, so that the value checked below must come from this text and not from an
        // earlier design.
        w.Rastersize = 0;
        dragPart(w, QString::fromLatin1(c.size), {10, 10}, {400, 300});
        EXPECT_EQ(w.Rastersize, c.expected) << c.size;
        EXPECT_EQ(w.lblSize->text().contains(vb::LoadResString(1220)), c.unitHint) << c.size;
        if (c.unitHint) {
            EXPECT_TRUE(w.lblSize->text().endsWith(QString::number(c.expected) + QStringLiteral(" m"))) << c.size;
        }
        closeAll();
    }
}

TEST(GridPreview, AlignsToWholeSquaresAndDrawsOnTheMap)
{
    forms::frmRaster& w = openWizard({header()});
    w.labelOption_Click(2);  // Prop "1": no change of a grid, but the option is set
    w.optRandSchrift->setChecked(true);
    // The dragged part is 105 × 100 pixels. 105 / 10 gives 10 whole columns, the remaining 5
    // pixels are dropped, and the right edge moves from 205 back to 100 + 10 * 10 = 200.
    dragPart(w, QStringLiteral("    10 * 10 m"), {100, 100}, {205, 200});
    EXPECT_EQ(w.nSpalten, 10);
    EXPECT_EQ(w.nZeilen, 10);
    EXPECT_EQ(w.nBereichBreite, 100);
    EXPECT_EQ(w.X_End, 200);
    EXPECT_TRUE(w.lblInfo->text().startsWith(vb::LoadResString(1234)) ||
                w.strMeldung == QStringLiteral("Raster entworfen."));
    EXPECT_EQ(w.btnVorschau->text(), QStringLiteral("<< Zurück"));
    EXPECT_TRUE(w.btnTake->isEnabled());
    // Lines on the window image: the grid's top edge and a column line, black.
    gdi::Surface& s = ::Map->surface();
    EXPECT_EQ(s.Point(150, 100), 0);
    EXPECT_EQ(s.Point(110, 150), 0);
    EXPECT_NE(s.Point(105, 105), 0);  // inside a square
    // "<< Zurück" removes it.
    w.btnVorschau->click();
    EXPECT_EQ(w.lblInfo->text(), QStringLiteral("Raster gelöscht"));
    EXPECT_NE(s.Point(150, 100), 0);
    EXPECT_FALSE(w.btnTake->isEnabled());
    closeAll();
}

namespace {

// The wizard over the example map (one metre a pixel) in a main window of
// this size, a grid of 7 × 5 squares of 200 m designed from the top left.
forms::frmRaster& designOverTheExampleMap(QSize mainSize)
{
    // The folder is chosen before openMap and the window shown after it, both just when pictures
    // are wanted. An ordinary run leaves them out and still makes the same checks on the design.
    if (shots::wanted())
        nextMapFolder = shots::useFolders();
    const QImage picture(QStringLiteral(VK_BIN_DIR "/Beispiele/Karte.bmp"));
    EXPECT_FALSE(picture.isNull());
    forms::Map& map = openMap({header()}, picture.convertToFormat(QImage::Format_RGB888), mainSize);
    if (shots::wanted())
        shots::showAsWithAnOpenMap();
    map.MASS = 1;
    map.MASSEINHT = QStringLiteral(" m");
    // The map size comes from the picture itself, so the example map may change its size without a
    // change here, as long as it still holds the dragged part.
    doc::nMapWidth = picture.width();
    doc::nMapHeight = picture.height();
    map.SX = 0;
    map.SY = 0;
    mainwindow::mnuRasterErstellen_Click();
    forms::frmRaster& w = *::frmRaster;
    // At one metre a pixel, 1400 / 200 gives the 7 columns and 1000 / 200 the 5 rows that the
    // callers check.
    dragPart(w, QStringLiteral("   200 * 200 m"), {0, 0}, {1400, 1000});
    return w;
}

}  // namespace

// The designed grid over the example map beside the wizard, before it is
// taken (docs/grid-square-wizard-preview.png).
TEST(GridPreview, TheDesignedGridLiesOverTheExampleMap)
{
    forms::frmRaster& w = designOverTheExampleMap(QSize(1600, 1000));
    forms::Map& map = *::Map;
    EXPECT_EQ(w.nSpalten, 7);
    EXPECT_EQ(w.nZeilen, 5);
    EXPECT_TRUE(w.btnTake->isEnabled());
    // Lines of the grid on the window image: a row line and a column line.
    gdi::Surface& s = map.surface();
    EXPECT_EQ(s.Point(300, 200), 0);
    EXPECT_EQ(s.Point(200, 300), 0);
    EXPECT_NE(s.Point(300, 300), 0);
    // Nothing was written yet.
    EXPECT_EQ(rows("\"ID\"").size(), 1);
    // Lets pending paint events finish, so the picture shows the grid and the wizard in their
    // final state.
    QApplication::processEvents();
    EXPECT_TRUE(shots::save(shots::over(*frmMDI, {&w}), "grid-square-wizard-preview"));
    closeAll();
}

// A taken grid labelled at the map's edge (2) or inside its squares (4):
// the choice is kept in the grid's header row and the map shows it
// (docs/grid-squares-edge-labels.png, docs/grid-squares-inside-labels.png).
class GridLabelPlaces : public ::testing::TestWithParam<std::pair<int, const char*>> {};

TEST_P(GridLabelPlaces, ATakenGridKeepsItsLabelPlace)
{
    const auto [mode, picture] = GetParam();
    forms::frmRaster& w = designOverTheExampleMap(QSize(1600, 1100));
    ASSERT_EQ(w.nSpalten, 7);
    // The new grid starts with label place 1. The option is clicked after the take-over on
    // purpose: Prop then begins with "3", and the click changes the header row in the table at
    // once instead of a design.
    w.btnTake_Click();
    EXPECT_EQ(::Map->Planqadr, 1);
    w.labelOption_Click(mode);
    const QStringList head = rowsInFile(entryDbPath(), "\"Typ\", \"Ymap\"");
    EXPECT_TRUE(head.contains(QStringLiteral("17|%1").arg(mode))) << head.join(u' ').toStdString();
    // The map's header row, the grid's header row and 7 * 5 squares.
    EXPECT_EQ(rows("\"ID\"").size(), 1 + 1 + 35);
    // The wizard is closed before the picture is taken, because this one shows the main window
    // with the labelled map alone.
    closeAll();
    QApplication::processEvents();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    EXPECT_TRUE(shots::save(*frmMDI, picture));
}

INSTANTIATE_TEST_SUITE_P(Modes, GridLabelPlaces,
                         ::testing::Values(std::make_pair(2, "grid-squares-edge-labels"),
                                           std::make_pair(4, "grid-squares-inside-labels")));

TEST(GridPreview, RefusesTooSmallAndTooManyAndNoSize)
{
    forms::frmRaster& w = openWizard({header()});
    // The part is 50 pixels wide and a square 100, so not one column fits, although the height of
    // 290 would hold two rows. One direction that is too small is enough to refuse the design.
    dragPart(w, QStringLiteral("   100 * 100 m"), {10, 10}, {60, 300});
    EXPECT_TRUE(w.bZuKlein);
    EXPECT_TRUE(w.Tag.isEmpty());  // the next press starts a new P1
    EXPECT_TRUE(w.lblInfo->text().startsWith(vb::LoadResString(1238)));
    EXPECT_FALSE(w.btnTake->isEnabled());

    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    // 700 / 2 by 500 / 2 would be 350 * 250 = 87500 squares. The refusal comes as a message and
    // again in the info line, and the take-over stays locked.
    dragPart(w, QStringLiteral("     2 * 2 m"), {0, 0}, {700, 500});
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().lastMessage()->text.startsWith(QStringLiteral("Zuviele Planquadrate.")));
    EXPECT_TRUE(w.lblInfo->text().startsWith(QStringLiteral("Zuviele Planquadrate.")));
    EXPECT_FALSE(w.btnTake->isEnabled());

    // The caption is put back so that the click below asks for a preview. "Größe" is what the box
    // shows before a size is chosen, so it counts as no size: the wizard goes to the size tab and
    // marks the label there with a coloured background.
    w.btnVorschau->setText(QStringLiteral("Vorschau"));
    w.cmbSize->setEditText(QStringLiteral("Größe"));
    w.btnVorschau_Click();
    EXPECT_EQ(w.TabStrip->currentIndex(), 0);
    EXPECT_TRUE(w.lblSize->text().endsWith(vb::LoadResString(1222)));
    EXPECT_EQ(w.lblSize->palette().color(QPalette::Window), gdi::toQColor(common::standardColour(14)));
    closeAll();
}

// Sizes typed key by key into the size box, as a user types them: read as
// typed (no list line completed into them), and a size typed after
// "<< Zurück" offers its preview again.
TEST(GridPreview, ASizeTypedKeyByKeyIsTheSizeAlsoAfterGoingBack)
{
    forms::frmRaster& w = openWizard({header()});
    w.selectTab(0);
    w.optGesamt->click();
    QLineEdit* box = w.cmbSize->lineEdit();
    // Ctrl+A selects the old text, so the first key replaces it. Single key events are sent
    // because setEditText would pass by the completion of the box, which is what this test
    // watches.
    const auto type = [&](const char* text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(text));
    };
    type("500");
    EXPECT_EQ(w.cmbSize->currentText(), QStringLiteral("500"));
    ASSERT_TRUE(w.btnVorschau->isEnabled());
    w.btnVorschau->click();
    EXPECT_EQ(w.Rastersize, 500);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    EXPECT_EQ(w.btnVorschau->text(), QStringLiteral("<< Zurück"));
    EXPECT_TRUE(w.btnTake->isEnabled());

    w.btnVorschau->click();
    // Going back locks the preview button until the size is changed. Typing has to unlock it, or a
    // second size could not be tried.
    EXPECT_FALSE(w.btnVorschau->isEnabled());
    type("200");
    EXPECT_EQ(w.btnVorschau->text(), QStringLiteral("Vorschau"));
    ASSERT_TRUE(w.btnVorschau->isEnabled());
    w.btnVorschau->click();
    EXPECT_EQ(w.Rastersize, 200);
    EXPECT_TRUE(w.btnTake->isEnabled());

    // A size past the counter's range says why.
    w.btnVorschau->click();
    // On the map of 800 × 600, 500 and 200 were accepted; this one ends in an overflow. The
    // handler turns that into the message checked below and leaves no design to take.
    type("40000");
    testenv::host().answerMessage(ui::vbOK);
    w.btnVorschau->click();
    EXPECT_EQ(testenv::host().messages(),
              QStringList{QStringLiteral("Zuviele Planquadrate.\r0\rÜberlauf")});
    EXPECT_FALSE(w.btnTake->isEnabled());
    closeAll();
}

TEST(GridPreview, DragFromBottomRightKeepsThePressPointAsP1)
{
    forms::frmRaster& w = openWizard({header()});
    // The part measures 200 × 150 whichever way it is dragged, so it holds 4 columns and 3 rows.
    // They are laid out to the right and down from the pressed point, which gives the end at (500,
    // 450) and not at (100, 150).
    dragPart(w, QStringLiteral("    50 * 50 m"), {300, 300}, {100, 150});
    EXPECT_EQ(w.X_Begin, 300);
    EXPECT_EQ(w.Y_Begin, 300);
    EXPECT_EQ(w.X_End, 300 + 200);
    EXPECT_EQ(w.Y_End, 300 + 150);
    closeAll();
}

TEST(GridLabelsScheme, ColumnPartsStayDistinct)
{
    // The letters count A to Z as 1 to 26 and a to z as 27 to 52, then a second letter is added.
    // 79 is 52 + 27, so "A" is followed by the 27th letter, "a"; 105 is 2 * 52 + 1 and gives "BA".
    const std::pair<int, const char*> cases[] = {{1, "A"}, {26, "Z"}, {27, "a"}, {52, "z"}, {53, "AA"},
                                                 {78, "AZ"}, {79, "Aa"}, {104, "Az"}, {105, "BA"}};
    for (auto [column, label] : cases)
        EXPECT_EQ(gridsquares::columnLabel(column), QString::fromLatin1(label)) << column;
    QSet<QString> seen;
    // One letter gives 52 labels and two give 52 * 52 = 2704, together 2756. Going to 3000
    // therefore also covers the step beyond two letters.
    for (int c = 1; c <= 3000; ++c)
        seen.insert(gridsquares::columnLabel(c));
    EXPECT_EQ(seen.size(), 3000);
}

// --- take-over --------------------------------------------------------------------

TEST(GridTake, WritesTheHeaderAndTheSquaresBehindTheOtherEntries)
{
    forms::frmRaster& w = openWizard({header(), {QStringLiteral("Rand"), QString(), QString(), 0, 0, 0, 0, 0, 0, 0, 0, 15},
                                      text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10)});
    ::frmFarb->VG = 15;
    ::frmFarb->HG = 8;
    // An empty font name and a size of 2 are not written as they stand: the header row gets Arial
    // and 12.
    w.SchriftArt.clear();
    w.SchriftSize = 2;
    // 120 / 40 gives 3 columns and 80 / 40 gives 2 rows, without a remainder, so the far corner
    // stored in the header row is the dragged one, (140, 110).
    dragPart(w, QStringLiteral("    40 * 40 m"), {20, 30}, {140, 110});
    ASSERT_EQ(w.nSpalten, 3);
    ASSERT_EQ(w.nZeilen, 2);
    w.btnTake_Click();
    const QStringList r = rows("\"ID\", \"Eintrag\", \"Typ\"");
    // The grid goes in as one block behind the "Rand" entry and before the text. Its header row
    // comes first, then the squares row by row, with the letter running faster than the number.
    const QStringList expected = {
        QStringLiteral("!Unbekannt||-2"),
        QStringLiteral("Rand||15"),
        kPlan + QStringLiteral("|    40 * 40 m|17"),
        kPlan + QStringLiteral("|A-1|16"), kPlan + QStringLiteral("|B-1|16"), kPlan + QStringLiteral("|C-1|16"),
        kPlan + QStringLiteral("|A-2|16"), kPlan + QStringLiteral("|B-2|16"), kPlan + QStringLiteral("|C-2|16"),
        QStringLiteral("Text1|a|0"),
    };
    EXPECT_EQ(r, expected);
    const QStringList head = rows("\"Schrift\", \"Größe\", \"VG\", \"HG\", \"Xmap\", \"Ymap\", \"Xline\", \"Yline\"");
    EXPECT_EQ(head.value(2), QStringLiteral("Arial|12|8|7|204|1|140|110"));
    // Neighbours share their edges exactly.
    const QStringList sq = rows("\"Xmap\", \"Xline\", \"Ymap\", \"Yline\", \"Größe\", \"Schrift\"");
    // Index 3 is A-1, behind the map's header row, "Rand" and the grid's header row. B-1 starts at
    // 20 + 40 = 60 and A-2, three squares later at index 6, at 30 + 40 = 70.
    EXPECT_EQ(sq.value(3), QStringLiteral("20|40|30|40|40|0 - m"));
    EXPECT_EQ(sq.value(4), QStringLiteral("60|40|30|40|40|0 - m"));
    EXPECT_EQ(sq.value(6), QStringLiteral("20|40|70|40|40|0 - m"));
    EXPECT_EQ(w.Prop.left(1), QStringLiteral("3"));
    EXPECT_EQ(::Map->Planqadr, 1);
    EXPECT_EQ(w.lblInfo->text(), vb::LoadResString(1243));
    EXPECT_EQ(w.Tag, QStringLiteral("New"));
    EXPECT_EQ(frmMDI->mnuReset->text(), QStringLiteral("Rückgängig: Raster übernehmen"));
    EXPECT_FALSE(::frmBMP_Info.loaded());

    // Undo brings the table back as it was.
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->mnuReset_Click();
    // The seven rows of the grid are gone again: its header row and six squares.
    EXPECT_EQ(rows("\"ID\"").size(), 3);
    closeAll();
}

TEST(GridTake, AreaCodeOfTheWholeMap)
{
    forms::frmRaster& w = openWizard({header()});
    w.cmbSize->setEditText(QStringLiteral("   200 * 200 m"));
    w.cmbSize_Click();
    w.btnVorschau_Click();
    ASSERT_TRUE(w.btnTake->isEnabled()) << w.lblInfo->text().toStdString() << " " << w.nBereichBreite;
    w.btnTake_Click();
    const QStringList r = rows("\"Xmap\", \"Typ\"");
    // No area option was clicked, so the whole map is the default. Its code is 100, where a part
    // dragged on the map gives 204.
    EXPECT_EQ(r.value(1), QStringLiteral("100|17"));
    EXPECT_EQ(r.size(), 2 + 4 * 3);  // 800 × 600 in squares of 200
    closeAll();
}

TEST(GridTake, TheHeaderRowKeepsTheTypedSizeNotTheLineChosenBefore)
{
    forms::frmRaster& w = openWizard({header()});
    w.selectTab(0);
    w.cmbSize->setCurrentIndex(6);
    w.cmbSize_Click();
    ASSERT_EQ(w.cmbSize->currentText(), QStringLiteral("   100 * 100 m"));
    // Typed over it, without the unit: the preview passes through the size
    // page again, which rebuilds the list.
    w.cmbSize->setEditText(QStringLiteral("200 * 200"));
    w.selectTab(1);
    w.btnVorschau_Click();
    EXPECT_EQ(w.cmbSize->currentText(), QStringLiteral("200 * 200"));
    ASSERT_TRUE(w.btnTake->isEnabled()) << w.lblInfo->text().toStdString();
    w.btnTake_Click();
    const QStringList r = rows("\"Eintrag\", \"Größe\", \"Typ\"");
    // The header row's size text and the squares' side agree.
    EXPECT_EQ(r.value(1).section(QLatin1Char('|'), 0, 0), QStringLiteral("200 * 200"));
    // Größe is skipped here because in the header row it holds the font size. In the square's row
    // below the same column is the side, and that one must match the typed 200.
    EXPECT_EQ(r.value(1).section(QLatin1Char('|'), 2), QStringLiteral("17"));
    EXPECT_EQ(r.value(2), QStringLiteral("A-1|200|16"));
    closeAll();
}

TEST(GridTake, ExistingGridAndMissingSize)
{
    const QVector<Row> withGrid = {header(), gridHeader(204, 2), square(QStringLiteral("A-1"), 0, 0),
                                   text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10)};
    // Cancel in "Planquadrate bereits vorhanden": nothing written, and the
    // undo item stays as it was (nothing to take back).
    forms::frmRaster& w = openWizard(withGrid);
    // Brings the map's grid state and the menu in line with the table, which already holds a grid,
    // before the new one is designed over it.
    gridsquares::Check_Raster();
    dragPart(w, QStringLiteral("    40 * 40 m"), {20, 30}, {140, 110});
    // All columns are kept, not just a count, so that a changed value in the old grid would show
    // up as well.
    const QStringList before = rows("*");
    const QString undoBefore = frmMDI->mnuReset->text();
    const bool undoWasOn = frmMDI->mnuReset->isEnabled();
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbCancel);
    w.btnTake_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Planquadrate bereits vorhanden"));
    EXPECT_EQ(rows("*"), before);
    EXPECT_EQ(frmMDI->mnuReset->text(), undoBefore);
    EXPECT_EQ(frmMDI->mnuReset->isEnabled(), undoWasOn);

    // No size: the message, nothing written, the old grid kept.
    w.Rastersize = 0;
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    w.btnTake_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Keine Größe für die Planquadrate angegeben!"));
    EXPECT_EQ(rows("*"), before);
    closeAll();
}

TEST(GridTake, CancelInTheNoticeWindowRemovesTheRowsAndClosesTheWizard)
{
    forms::frmRaster& w = openWizard({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10)});
    dragPart(w, QStringLiteral("    40 * 40 m"), {0, 0}, {400, 400});
    ASSERT_TRUE(w.btnTake->isEnabled());
    // The first row's turn of the event queue finds the cancel pressed.
    bool pressed = false;
    // The timer fires when the take-over lets the event queue run between its rows, so the press
    // arrives while rows are being written. The flag proves that the notice window was up at that
    // moment; without it the test could pass with no cancel at all.
    QTimer::singleShot(0, [&] {
        if (::frmBMP_Info.loaded()) {
            pressed = true;
            ::frmBMP_Info->btnOK->click();
        }
    });
    w.btnTake->setEnabled(true);
    w.btnTake_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pressed);
    // The cancel also unloads the wizard, so w must not be used from here on. The globals are
    // asked instead.
    EXPECT_FALSE(::frmRaster.loaded());
    EXPECT_FALSE(::frmBMP_Info.loaded());
    // The grid's rows written up to the cancel are taken out again, and the entries from before
    // stay.
    EXPECT_EQ(rows("\"ID\""), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text1")}));
    closeAll();
}

// --- editing and deleting -----------------------------------------------------------

TEST(GridEdit, ReadsTheHeaderRowBack)
{
    forms::frmRaster& w = openWizard({header(), gridHeader(204, 3), square(QStringLiteral("A-1"), 0, 0)});
    // Prop is cleared so that its digits can come from the header row alone. Code 204 with label
    // place 3 gives "3243": 3 for an existing grid, 2 for a part, 4 for corners taken on the map,
    // 3 for the labels.
    w.Prop = QStringLiteral("0000000000");
    w.Raster_bearbeiten();
    EXPECT_TRUE(w.optTeil->isChecked());
    EXPECT_TRUE(w.optMap->isChecked());
    EXPECT_TRUE(w.optPlqRandSchrift->isChecked());
    EXPECT_EQ(w.Prop.left(4), QStringLiteral("3243"));
    EXPECT_EQ(w.SchriftArt, QStringLiteral("Courier New"));
    EXPECT_EQ(w.SchriftSize, 9);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Planquadrate bearbeiten"));
    closeAll();

    forms::frmRaster& w2 = openWizard({header(), gridHeader(100, 2), square(QStringLiteral("A-1"), 0, 0)});
    w2.optPixel->setChecked(true);
    w2.Prop = QStringLiteral("0000000000");
    w2.Raster_bearbeiten();
    EXPECT_TRUE(w2.optGesamt->isChecked());
    EXPECT_TRUE(w2.optPixel->isChecked());
    // Code 100 with label place 2 gives "3102". The digit 0 names no way of choosing corners, so
    // the option set before, optPixel, stays checked.
    EXPECT_EQ(w2.Prop.left(4), QStringLiteral("3102"));
    closeAll();

    forms::frmRaster& w3 = openWizard({header(), gridHeader(204, 3, -17), square(QStringLiteral("A-1"), 0, 0, -16)});
    w3.Prop = QStringLiteral("1000000000");
    w3.Raster_bearbeiten();
    // A hidden grid is not read for editing: Prop and the window title keep the values of a new
    // design.
    EXPECT_EQ(w3.Prop, QStringLiteral("1000000000"));
    EXPECT_NE(w3.windowTitle(), QStringLiteral("Planquadrate bearbeiten"));
    closeAll();
}

TEST(GridEdit, DeleteRasterKeepsTyp117AndTheHeaderRecord)
{
    forms::frmRaster& w =
        openWizard({header(), gridHeader(204, 3, -17), square(QStringLiteral("A-1"), 0, 0, -16),
                    square(QStringLiteral("B-1"), 40, 0, 116), square(QStringLiteral("C-1"), 80, 0, 216),
                    square(QStringLiteral("D-1"), 120, 0, 117), text(QStringLiteral("Text1"), QStringLiteral("a"), 1, 1)});
    // Hidden squares (-16) and those of typ 116 and 216 go together with the grid's header row.
    // The map's header row, the text and the row of typ 117 stay.
    w.Delete_Raster();
    EXPECT_EQ(rows("\"Eintrag\", \"Typ\""),
              (QStringList{QStringLiteral("|-2"), QStringLiteral("D-1|117"), QStringLiteral("a|0")}));
    closeAll();

    forms::frmRaster& w2 = openWizard({header()});
    w2.Delete_Raster();
    EXPECT_EQ(rows("\"Typ\""), QStringList{QStringLiteral("-2")});
    EXPECT_EQ(::Map->Lesezeichen, doc::rsMapData.Bookmark());
    doc::rsMapData.MoveFirst();
    // The bookmark still matches after MoveFirst, so Delete_Raster had left the recordset on its
    // first record and stored that place in the map.
    EXPECT_EQ(::Map->Lesezeichen, doc::rsMapData.Bookmark());
    closeAll();
}

// --- the menu commands ----------------------------------------------------------------

TEST(GridMenuCommands, HideShowAndDelete)
{
    openWizard({header(), gridHeader(204, 3), square(QStringLiteral("A-1"), 0, 0, 116),
                square(QStringLiteral("B-1"), 40, 0, 216), text(QStringLiteral("Text1"), QStringLiteral("a"), 1, 1)});
    // The wizard was opened just to set up the map. The menu commands work on the table and the
    // map and need no wizard.
    closeAll();
    gridsquares::Check_Raster();
    forms::frmMDI& m = *frmMDI;
    ASSERT_EQ(m.mnuRasterEinblenden->Tag, QStringLiteral("1"));
    mainwindow::mnuRasterEinblenden_Click();
    // Hiding writes the plain negative typ, so 116 and 216 both become -16. Showing the grid again
    // makes them 16: the difference between them does not survive a hide.
    EXPECT_EQ(rows("\"Typ\""), (QStringList{QStringLiteral("-2"), QStringLiteral("-17"), QStringLiteral("-16"),
                                            QStringLiteral("-16"), QStringLiteral("0")}));
    EXPECT_FALSE(m.mnuRasterAktiv->isEnabled());
    EXPECT_FALSE(m.mnuRasterBearbeiten->isEnabled());
    EXPECT_EQ(m.mnuRasterEinblenden->text(), QStringLiteral("einblenden"));
    mainwindow::mnuRasterEinblenden_Click();
    EXPECT_EQ(rows("\"Typ\""), (QStringList{QStringLiteral("-2"), QStringLiteral("17"), QStringLiteral("16"),
                                            QStringLiteral("16"), QStringLiteral("0")}));
    EXPECT_EQ(m.mnuRasterAktiv->text(), QStringLiteral("de-aktivieren"));
    EXPECT_TRUE(m.mnuRasterAktiv->isEnabled());

    mainwindow::mnuRasterAktiv_Click();
    EXPECT_EQ(m.mnuRasterAktiv->text(), QStringLiteral("aktivieren"));
    EXPECT_EQ(m.mnuRasterAktiv->Tag, QStringLiteral("0"));

    mainwindow::mnuRasterDelete_Click();
    EXPECT_EQ(rows("\"Typ\""), (QStringList{QStringLiteral("-2"), QStringLiteral("0")}));
    EXPECT_EQ(::Map->Planqadr, 0);
    EXPECT_TRUE(m.mnuRasterErstellen->isEnabled());
    EXPECT_FALSE(m.mnuRasterDelete->isEnabled());
    EXPECT_EQ(mainwindow::lastDeleteBar.bar, mainwindow::lastDeleteBar.frame);
    EXPECT_FALSE(::frmBMP_Info.loaded());

    // Without squares it still resets the menus.
    m.mnuRasterDelete->setEnabled(true);
    mainwindow::mnuRasterDelete_Click();
    EXPECT_FALSE(m.mnuRasterDelete->isEnabled());
    EXPECT_EQ(rows("\"Typ\"").size(), 2);
}

// "Planquadrate > löschen" removes every square in one go; "Rückgängig" gives
// them all back, and they can be deleted again.
TEST(GridMenuCommands, DeletingTheSquaresIsUndone)
{
    openWizard({header(), gridHeader(204, 3), square(QStringLiteral("A-1"), 0, 0, 16),
                square(QStringLiteral("B-1"), 40, 0, 16), text(QStringLiteral("Text1"), QStringLiteral("a"), 1, 1)});
    closeAll();
    gridsquares::Check_Raster();
    forms::frmMDI& m = *frmMDI;
    // The menu "Einträge" as an opened map has it.
    m.mnuEintraege->setEnabled(true);
    const QStringList before = rows("*");
    ASSERT_EQ(before.size(), 5);
    ASSERT_TRUE(m.mnuRasterDelete->isEnabled());
    m.mnuRasterDelete->trigger();
    EXPECT_EQ(rows("\"Typ\""), (QStringList{QStringLiteral("-2"), QStringLiteral("0")}));
    EXPECT_EQ(m.mnuReset->text(), QStringLiteral("Rückgängig: Planquadrate löschen"));
    ASSERT_TRUE(m.mnuReset->isEnabled());

    testenv::host().answerMessage(ui::vbOK);
    m.mnuReset->trigger();
    // Undo must restore the whole rows in their old order, positions and fonts included.
    // Check_Raster then reads the table again, which opens the delete item for the second round.
    EXPECT_EQ(rows("*"), before);
    gridsquares::Check_Raster();
    EXPECT_TRUE(m.mnuRasterDelete->isEnabled());
    m.mnuRasterDelete->trigger();
    EXPECT_EQ(rows("\"Typ\""), (QStringList{QStringLiteral("-2"), QStringLiteral("0")}));

    // Nothing to delete: the undo before stays.
    const QString undo = m.mnuReset->text();
    m.mnuRasterDelete->setEnabled(true);
    m.mnuRasterDelete->trigger();
    EXPECT_EQ(m.mnuReset->text(), undo);
    EXPECT_TRUE(m.mnuReset->isEnabled());
    closeAll();
}

// "Ändern" on a grid square activated after a figure: the figure window
// shows the square's size, not the figure's.
TEST(GridMenuCommands, ChangingASquareShowsItsOwnSize)
{
    openWizard({header(), gridHeader(204, 3), square(QStringLiteral("A-1"), 0, 0),
                {QStringLiteral("Figur1"), QStringLiteral("Figur1"), QStringLiteral("F 1"), 0, 0, 15, 0, 300, 300, 200,
                 100, 20}});
    closeAll();
    // Activate_Rect works on the record the recordset stands on, so the loop stops at the wanted
    // entry and leaves it there. The check behind it catches a name that is not in the table.
    const auto activate = [](const QString& eintrag) {
        dao::Recordset& rs = doc::rsMapData;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs.Fields("Eintrag").Value().toString() == eintrag)
                break;
        ASSERT_FALSE(rs.Eof());
        entries::Activate_Rect();
        QApplication::processEvents();
    };
    // Gives a pixel length as the figure window shows it, in millimetres with one decimal, using
    // the map surface's own resolution. The expected text thus holds on any screen.
    const auto mm = [](int pixels) {
        const gdi::Surface& s = ::Map->surface();
        return vb::Format(s.ScaleX(pixels, gdi::ScaleMode::Pixels, gdi::ScaleMode::Millimetres), QStringLiteral("#0.0"));
    };
    // The figure of 200 × 100 goes first so that its size is the one left over if the square's is
    // not loaded. The square is 40 × 40, so both fields would differ.
    activate(QStringLiteral("Figur1"));
    activate(QStringLiteral("A-1"));
    frmMDI->mnuFigKorr_Click();
    ASSERT_TRUE(::frmFigur.loaded());
    EXPECT_EQ(::frmFigur->txtBreite->text(), mm(40));
    EXPECT_EQ(::frmFigur->txtLaenge->text(), mm(40));
    ::frmFigur.unload();
    closeAll();
}

TEST(GridWizard, CoordinateWindowBelowOrAboveAndTheColourOfAnExistingGrid)
{
    forms::frmRaster& w = openWizard({header()}, QStringLiteral(" m"), 18);
    w.Raster_Ini();
    w.optTeil->click();
    // The coordinate window stands against the wizard at the same left edge. At a top of 5 there
    // is no room above, so it goes below; at 600 it goes above, its bottom on the wizard's top.
    for (int top : {5, 600}) {
        w.move(100, top);
        w.optKoordinaten->click();
        ASSERT_TRUE(::frmGPSData.loaded()) << top;
        const QRect own = w.frameGeometry();
        const QRect gps = ::frmGPSData->frameGeometry();
        if (top == 5)
            EXPECT_EQ(gps.top(), own.top() + own.height());
        else
            EXPECT_EQ(gps.top(), own.top() - gps.height());
        EXPECT_EQ(gps.left(), own.left());
    }
    ::frmGPSData.unload();
    // While a grid exists a pick in the colour window recolours it.
    w.Prop = QStringLiteral("3000000000");
    w.btnFarbe_Click();
    EXPECT_EQ(w.btnFarbe->Tag, QStringLiteral("cg"));
    closeAll();
}

TEST(GridTake, LabelsBeyondTheAlphabetInTheTableFile)
{
    forms::frmRaster& w = openWizard({header()});
    // 395 / 5 gives 79 columns and 5 / 5 one row. That is just far enough to reach "Aa", where the
    // second letter changes from capitals to small ones.
    dragPart(w, QStringLiteral("     5 * 5 m"), {0, 0}, {395, 5});
    ASSERT_EQ(w.nSpalten, 79);
    ASSERT_EQ(w.nZeilen, 1);
    w.btnTake_Click();
    const QStringList r = rows("\"Eintrag\"");
    // The two rows in front are the map's header row and the grid's, so the square of column n is
    // at index 1 + n.
    ASSERT_EQ(r.size(), 2 + 79);
    const std::pair<int, const char*> cases[] = {{1, "A-1"}, {27, "a-1"}, {52, "z-1"}, {53, "AA-1"},
                                                 {78, "AZ-1"}, {79, "Aa-1"}};
    for (auto [column, label] : cases)
        EXPECT_EQ(r.value(1 + column), QString::fromLatin1(label)) << column;
    closeAll();
}
