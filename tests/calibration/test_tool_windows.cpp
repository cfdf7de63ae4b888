// The tool windows for the grid's look: placement beside the calibration
// dialog, the colour, line-style, width and font windows and the width and
// frame read-outs.
#include "GridDialogFixture.h"

#include "calibration/CalibrationDialog.h"
#include "calibration/ToolWindows.h"
#include "common/StandardColours.h"
#include "common/StyleFields.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/ColourControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tooltest {
namespace {

using tiklon::TwipsRect;

// Checks the pure placement rule, without any windows. The first window stands at the dialog's
// right edge and top, and the next one starts where the previous one ends; if the column does not
// fit on the screen, it moves to the dialog's left.
TEST(ToolColumn, StacksBesideTheDialogAndFlipsAtTheScreenEdge)
{
    // Widths and heights in twips. The first height, 2000, sets the offset of the second window:
    // 500 + 2000 = 2500.
    const std::vector<QSize> windows = { { 3000, 2000 }, { 3000, 1500 } };
    struct Case {
        TwipsRect dialog;
        qint32 screen;
        std::vector<QPoint> expected;
    };
    // In the first case 1000 + 6000 = 7000 is the column's left, and 7000 + 3000 still fits into
    // 15000. In the second, 9000 + 6000 + 3000 = 18000 does not, so the column goes to 9000 - 3000
    // = 6000.
    const std::vector<Case> cases = {
        { { 1000, 500, 6000, 4000 }, 15000, { { 7000, 500 }, { 7000, 2500 } } },
        { { 9000, 500, 6000, 4000 }, 15000, { { 6000, 500 }, { 6000, 2500 } } },
        // Beyond 16 bits: a wide screen keeps its places.
        { { 40000, 500, 6000, 4000 }, 60000, { { 46000, 500 }, { 46000, 2500 } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(tiklon::toolColumn(c.dialog, windows, c.screen), c.expected) << c.dialog.left;
    // Without the dialog the column stands at the left edge and never flips.
    EXPECT_EQ(tiklon::toolColumn(std::nullopt, windows, 2000), (std::vector<QPoint>{ { 0, 0 }, { 0, 2000 } }));
}

// Pins the limits between fields and bars: a value on a limit belongs to the next field, and
// positions beyond the last bar still give the last one.
TEST(StyleFields, PaletteHitTestAndWidthBars)
{
    EXPECT_EQ(common::paletteColumn(519), 0);
    EXPECT_EQ(common::paletteColumn(520), 1);
    // Fields are numbered row by row with four in a row. At y = 580 the second row begins, so its
    // first column is field 4, and 930, 870 lies in the third row and third column: 2 * 4 + 2 =
    // 10.
    EXPECT_EQ(common::paletteField(100, 579), 0);
    EXPECT_EQ(common::paletteField(100, 580), 4);
    EXPECT_EQ(common::paletteField(1700, 1500), 15);
    EXPECT_EQ(common::paletteField(930, 870), 10);
    EXPECT_EQ(common::widthBar(364.9), 0);
    EXPECT_EQ(common::widthBar(365), 1);
    EXPECT_EQ(common::widthBar(1419.9), 6);
    EXPECT_EQ(common::widthBar(5000), 7);
    // The widths in millimetres with a decimal comma, rounded to one place. Bar 1 is 50 twips
    // wide, and 50 / 1440 * 25.4 = 0.88 gives "0,9". Another bar needs another entry here, as the
    // loop runs to kWidthBars.
    const char* texts[] = { "0,4", "0,9", "1,3", "1,8", "2,2", "2,6", "3,1", "3,5" };
    for (int k = 0; k < common::kWidthBars; ++k) {
        EXPECT_EQ(common::widthBarTwips(k).width(), 25 * (k + 1));
        EXPECT_EQ(common::widthText(common::twipsToMm(25 * (k + 1))), QString::fromLatin1(texts[k]));
    }
}

// Adds short names for two tool windows to the grid dialog fixture. Dereferencing the form holder
// loads a window that is not loaded, so some tests call farb() or breite() just for that effect,
// and a check that a window is unloaded has to come before such a call.
class ToolWindows : public GridDialog {
protected:
    static tiklon::forms::frmFarb& farb() { return *tiklon::frmFarb; }
    static tiklon::forms::frmDrawBreite& breite() { return *tiklon::frmDrawBreite; }
};

TEST_F(ToolWindows, WindowsStandInAColumnBesideTheDialogOnTop)
{
    frmGrid& d = open();
    // A fixed position gives the later checks known numbers: 600 for the column's top and 1500 for
    // the flip to the left.
    ui::setFormLeft(&d, 1500);
    ui::setFormTop(&d, 600);
    tiklon::dialog::cmdFarbe_Click();
    tiklon::dialog::cmdLineBreite_Click();
    const int right = ui::formLeft(&d) + ui::formWidth(&d);
    // The argument is the screen width to reckon with, in twips. 10000 beyond the dialog leaves
    // enough room on its right.
    tiklon::Set_ToolWindowPos(right + 10000);
    // Every window stays whole on the real screen: on the tests' narrow
    // screen the window rule pulls the column back inside it.
    EXPECT_EQ(ui::formLeft(&farb()), std::min(right, ui::screenWidthTwips(&farb()) - ui::formWidth(&farb())));
    EXPECT_EQ(ui::formTop(&farb()), 600);
    EXPECT_EQ(ui::formLeft(&breite()), std::min(right, ui::screenWidthTwips(&breite()) - ui::formWidth(&breite())));
    // The width window was opened second and stands below the colour window, by that window's real
    // height.
    EXPECT_EQ(ui::formTop(&breite()), 600 + ui::formHeight(&farb()));
    EXPECT_TRUE(farb().windowFlags() & Qt::WindowStaysOnTopHint);
    // A toolbar button is drawn pressed while its window is loaded; the unloads at the end check
    // the release.
    EXPECT_TRUE(tiklon::frmMDI->button(QStringLiteral("Farbe"))->isChecked());
    EXPECT_TRUE(tiklon::frmMDI->button(QStringLiteral("Breite"))->isChecked());
    EXPECT_EQ(farb().windowTitle(), QStringLiteral("Farbe des Koordinatennetzes"));
    // Too narrow a screen: the column goes to the dialog's left side, as far
    // as the screen's left edge lets it.
    tiklon::Set_ToolWindowPos(right + 100);
    // If a window is wider than the 1500 twips left of the dialog, the difference would be
    // negative, and the left edge stops at 0.
    EXPECT_EQ(ui::formLeft(&farb()), std::max(0, 1500 - ui::formWidth(&farb())));
    EXPECT_EQ(ui::formLeft(&breite()), std::max(0, 1500 - ui::formWidth(&breite())));

    // Unloading a window has to clear the main form's flag and release the button without a
    // further call.
    tiklon::frmDrawBreite.unload();
    EXPECT_FALSE(tiklon::frmMDI->DrawBreitefrm());
    EXPECT_FALSE(tiklon::frmMDI->button(QStringLiteral("Breite"))->isChecked());
    tiklon::frmFarb.unload();
    EXPECT_FALSE(tiklon::frmMDI->Farbfrm());
    EXPECT_EQ(tiklon::forms::frmMDI::buttonTag(tiklon::frmMDI->button(QStringLiteral("Farbe"))),
              QStringLiteral("aus"));
}

// The grid's colour and width windows are as wide as their captions need in
// the title bar, and stand within the screen's available area.
TEST_F(ToolWindows, TheGridsColourAndWidthWindowsShowTheirWholeCaptions)
{
    frmGrid& d = open();
    const QRect area = ui::workArea(&d);
    // Puts half of the dialog past the right edge of the work area, so a column placed simply at
    // the dialog's right would lie outside the screen.
    d.move(area.right() - d.frameGeometry().width() / 2, area.top());
    tiklon::dialog::cmdFarbe_Click();
    tiklon::dialog::cmdLineBreite_Click();
    // Lets pending layout and move events take effect before the geometry is read.
    QCoreApplication::processEvents();
    // The list's type is spelled out because the two pointers have different types, from which a
    // plain braced list could not be deduced.
    for (QWidget* window : std::initializer_list<QWidget*>{&farb(), &breite()}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        EXPECT_GE(window->width(), ui::titleWidth(window));
        // frameGeometry() includes the title bar and borders, so the whole window has to fit, not
        // just its contents.
        EXPECT_TRUE(area.contains(window->frameGeometry()));
    }
    EXPECT_EQ(farb().windowTitle(), QStringLiteral("Farbe des Koordinatennetzes"));
    EXPECT_EQ(breite().windowTitle(), QStringLiteral("Linienbreite"));
}

TEST_F(ToolWindows, FontWindowPastTheRightEdgeGoesToLeftZero)
{
    open();
    tiklon::forms::frmSchrift& s = *tiklon::frmSchrift;
    // A top of its own shows that the call below changes only the left position of this window.
    ui::setFormTop(&s, 900);
    // On a screen 100 twips wide the window cannot fit. Although the dialog is open, it goes to 0
    // and not to the dialog's left side.
    tiklon::Set_ToolWindowPos(100);
    EXPECT_EQ(ui::formLeft(&s), 0);
    EXPECT_EQ(ui::formTop(&s), 900);
}

TEST_F(ToolWindows, RestoreZOrderTellsWhetherAWindowStaysInFront)
{
    start();
    // Set to the opposite of the expected result, so that the false below has to come from
    // Restore_ZOrder.
    tiklon::frmMDI->AForm = true;
    tiklon::Restore_ZOrder();
    EXPECT_FALSE(tiklon::frmMDI->AForm);
    tiklon::frmLnStil->show();
    tiklon::Restore_ZOrder();
    EXPECT_TRUE(tiklon::frmMDI->AForm);
    // Closing the window by its button has to bring AForm up to date as well; no call to
    // Restore_ZOrder follows.
    tiklon::frmLnStil->btnBreak->click();
    EXPECT_FALSE(tiklon::frmMDI->LnStilfrm());
    EXPECT_FALSE(tiklon::frmMDI->AForm);
}

TEST_F(ToolWindows, ColourPickWithTheDialogOpenColoursTheGrid)
{
    frmGrid& d = open();
    // Switched off first, so that the enabled state at the end can only be the work of the pick.
    d.cmdOK->setEnabled(false);
    tiklon::dialog::cmdFarbe_Click();
    // Aiming at the field's centre keeps the click clear of the limits between fields.
    const QRect field = common::paletteFieldTwips(12);
    farb().Frame2_MouseDown(1, field.center().x(), field.center().y());
    EXPECT_EQ(tiklon::nGridHG, 12);
    EXPECT_EQ(farb().btnHG->BackColor(), common::standardColour(12));
    EXPECT_EQ(farb().Frame2->selected(), 12);
    // The chosen field is marked by a border 3 wide.
    EXPECT_EQ(farb().Frame2->borderWidth(12), 3);
    EXPECT_TRUE(d.cmdOK->isEnabled());
}

TEST_F(ToolWindows, ColourPickRedrawsThePreviewGridInTheNewColour)
{
    frmGrid& d = open();
    d.optUTM->click();
    // Clears all four rows first, so that only the two reference points entered next count.
    for (int i = 0; i < 4; ++i)
        fillRow(d, i, "000000", "0000000", "00000", "00000");
    fillRow(d, 0, "400000", "5600000", "20", "20");
    // Against row 0 this is 160 further in x and 110 lower in northing, at pixels 160 further
    // right and 110 further down. Both axes therefore have one metre to a pixel.
    fillRow(d, 1, "400160", "5599890", "180", "130");
    d.cmbGridSize->setEditText(QStringLiteral("GridSize"));
    // Colour 0 is black, which is what the comparison below looks for in the first grid image.
    tiklon::nGridHG = 0;
    tiklon::Map->Grid = 0;
    tiklon::Redraw_Map();
    // An image without a grid, needed to tell black pixels of the map from black pixels of the
    // grid.
    const QImage bare = tiklon::Map->surface().screenImage();
    tiklon::Map->Grid = 20;
    tiklon::Redraw_Map();
    const QImage before = tiklon::Map->surface().screenImage();
    tiklon::dialog::cmdFarbe_Click();
    const QRect field = common::paletteFieldTwips(12);
    farb().Frame2_MouseDown(1, field.center().x(), field.center().y());
    // No Redraw_Map stands between the pick and this image, so the pick itself has to redraw the
    // map.
    const QImage after = tiklon::Map->surface().screenImage();
    // Every pixel the grid drew black is red now (the labels' smoothed
    // edges change their shade too).
    const QRgb black = 0xff000000u, red = gdi::toQColor(common::standardColour(12)).rgb() | 0xff000000u;
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const QRgb was = before.pixel(x, y) | 0xff000000u, now = after.pixel(x, y) | 0xff000000u;
            // Skips pixels that were not pure black and those the map already had in the same
            // colour without the grid.
            if (was != black || bare.pixel(x, y) == before.pixel(x, y))
                continue;
            ++changed;
            // Stops at the first wrong pixel instead of reporting thousands of them.
            ASSERT_EQ(now, red) << x << "," << y;
        }
    EXPECT_GT(changed, 150);  // at least the lines across the 200 x 150 map
}

TEST_F(ToolWindows, ColourPickWithTheDialogClosedCopiesTheChosenNumbers)
{
    start();
    tiklon::nFarbeVG = 3;
    tiklon::nFarbeHG = 20;  // clamped when the window loads
    tiklon::nGridHG = 2;
    // Called just to load the window, which brings nFarbeHG from 20 down to 15, the last palette
    // entry.
    farb();
    EXPECT_EQ(tiklon::nFarbeHG, 15);
    EXPECT_EQ(tiklon::frmFarbNumbers.HG, 15);
    farb().Frame2_MouseDown(2, 1700, 1500);
    EXPECT_EQ(tiklon::nVG, 3);
    EXPECT_EQ(tiklon::nHG, 15);
    // With the dialog closed the pick goes to nVG and nHG, and the grid's own colour keeps its
    // value.
    EXPECT_EQ(tiklon::nGridHG, 2);
    // Kept as designed: the pick enables OK, which loads the dialog.
    ASSERT_TRUE(tiklon::frmGrid.loaded());
    EXPECT_TRUE(tiklon::frmGrid->cmdOK->isEnabled());
    // The limits are applied on loading, so the window has to be unloaded before the low end can
    // be tried: -3 becomes 0.
    tiklon::frmFarb.unload();
    tiklon::nFarbeHG = -3;
    farb();
    EXPECT_EQ(tiklon::nFarbeHG, 0);
}

TEST_F(ToolWindows, LineStyleWindowAppliesAtOnceAndKeepsItOnCancel)
{
    open();
    tiklon::forms::frmLnStil& w = *tiklon::frmLnStil;
    EXPECT_TRUE(w.optLnStil[0]->isChecked());
    EXPECT_TRUE(w.optTransparent->isChecked());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Linienstil - Koordinaten"));
    EXPECT_FALSE(w.btnEckpunkte->isEnabled());
    w.optLnStil[2]->click();
    // A click takes effect without confirmation, both in the global value and in the open dialog's
    // copy.
    EXPECT_EQ(tiklon::nGridLnStil, 2);
    EXPECT_EQ(tiklon::frmGrid->Stil, 2);
    w.optOpaque->click();
    EXPECT_FALSE(tiklon::bGridTransparent);
    // This button closes the window but does not take back the style chosen before.
    w.btnBreak->click();
    EXPECT_FALSE(tiklon::frmMDI->LnStilfrm());
    EXPECT_EQ(tiklon::nGridLnStil, 2);
}

// Without the dialog the title has nothing after the dash, and a click on style 3 leaves the
// grid's style at 0.
TEST_F(ToolWindows, LineStyleWithTheDialogClosedChangesNothing)
{
    start();
    tiklon::forms::frmLnStil& w = *tiklon::frmLnStil;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Linienstil - "));
    w.optLnStil[3]->click();
    EXPECT_EQ(tiklon::nGridLnStil, 0);
}

TEST_F(ToolWindows, WidthBarsSetTheWidthAndTheReadOut)
{
    frmGrid& d = open();
    tiklon::forms::frmDrawBreite& w = breite();
    // Until a bar is picked the read-out holds this word instead of a width.
    EXPECT_EQ(w.txtBreite->text(), QStringLiteral("Breite"));
    struct Case {
        int button;
        double x;
        int width;
        const char* text;
    };
    // At 365 the second bar is hit, index 1, which gives width 2 and the text "0,9"; 364.9 still
    // hits the first. 9000 lies past the end and gives width 8. Both mouse buttons act alike.
    for (const Case& c : { Case{ 1, 365, 2, "0,9" }, Case{ 1, 364.9, 1, "0,4" }, Case{ 2, 9000, 8, "3,5" },
                           Case{ 2, 500, 3, "1,3" } }) {
        w.Frame1_MouseDown(c.button, c.x, 300);
        EXPECT_EQ(tiklon::Map->DrawBreite, c.width) << c.x;
        EXPECT_EQ(w.txtBreite->text(), QString::fromLatin1(c.text));
        // The outlined bar counts from 0 and the width from 1, so width 3 outlines bar 2.
        EXPECT_EQ(w.Frame1->outlined(), c.width - 1);
        EXPECT_EQ(tiklon::nGridRA, c.width);
        EXPECT_EQ(d.Breite, c.width);
        // The button's own state: its frame may stand disabled on a fresh dialog.
        EXPECT_EQ(d.cmdStil->isEnabledTo(d.cmdStil->parentWidget()), c.width == 1);
    }
}

TEST_F(ToolWindows, SetBreiteShowsAppliesAndIgnoresOtherModes)
{
    start();
    tiklon::forms::Map& m = *tiklon::Map;
    breite();
    m.DrawBreite = 3;
    // Mode 0 only brings the window in line with DrawBreite: width 3 outlines bar 2 and shows 75
    // twips as "1,3".
    tiklon::Set_Breite(0);
    EXPECT_EQ(breite().Frame1->outlined(), 2);
    EXPECT_EQ(breite().txtBreite->text(), QStringLiteral("1,3"));
    // If mode -1 or 2 were acted on, the read-out would change to the text for width 5, "2,2".
    m.DrawBreite = 5;
    tiklon::Set_Breite(-1);
    tiklon::Set_Breite(2);
    EXPECT_EQ(breite().txtBreite->text(), QStringLiteral("1,3"));
    // The dialog closed: a shown box is marked changed, a new one stays.
    m.Text2->show();
    m.Text2->Tag = QStringLiteral("Text2");
    // Mode 1 applies the width to the text box, and the box's tag records that it was changed. A
    // box tagged "Neu" keeps that tag.
    tiklon::Set_Breite(1);
    EXPECT_EQ(m.Text2->Tag, QStringLiteral("Change"));
    m.Text2->Tag = QStringLiteral("Neu");
    tiklon::Set_Breite(1);
    EXPECT_EQ(m.Text2->Tag, QStringLiteral("Neu"));
}

TEST_F(ToolWindows, ShowRahmenInfoFillsTheColourAndWidthWindows)
{
    start();
    // Three different values, so that a mix-up between the fields would be noticed.
    tiklon::nVG = 1;
    tiklon::nHG = 2;
    tiklon::nRA = 4;
    tiklon::Show_RahmenInfo();
    // Has to stand before farb() below, which would load the window. The numbers are kept in
    // frmFarbNumbers even while no window shows them.
    EXPECT_FALSE(tiklon::frmFarb.loaded());
    EXPECT_EQ(tiklon::frmFarbNumbers.RA, 4);
    EXPECT_EQ(tiklon::frmFarbNumbers.VG, 1);
    farb();
    breite();
    tiklon::Map->DrawBreite = 6;
    // A second call is needed, now that both windows are loaded and can take the values: width 6
    // outlines bar 5 and reads "2,6".
    tiklon::Show_RahmenInfo();
    EXPECT_EQ(farb().lblRA->text(), QStringLiteral("mit Rahmen"));
    EXPECT_EQ(farb().btnRA->BackColor(), tiklon::arrPalette[4]);
    EXPECT_EQ(breite().txtBreite->text(), QStringLiteral("2,6"));
    EXPECT_EQ(breite().Frame1->outlined(), 5);
    // A negative number means no frame. It cannot serve as a palette index, so the button takes
    // the colour of entry 15.
    tiklon::nRA = -1;
    tiklon::Show_RahmenInfo();
    EXPECT_EQ(farb().lblRA->text(), QStringLiteral("o. Rahmen"));
    EXPECT_EQ(farb().btnRA->BackColor(), tiklon::arrPalette[15]);
}

TEST_F(ToolWindows, FontWindowForTheGridLabels)
{
    frmGrid& d = open();
    tiklon::forms::frmSchrift& s = *tiklon::frmSchrift;
    EXPECT_EQ(s.cmbFont->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(s.cmbFontsize->currentText(), QStringLiteral("10"));
    EXPECT_FALSE(s.cmdTake->isEnabled());
    EXPECT_TRUE(s.cmbFont->findText(QStringLiteral("Courier New")) >= 0);
    // The tag "Old" makes the button do nothing.
    s.cmdTake_Click();
    EXPECT_EQ(tiklon::nGridLabelSize, 10);
    // Tabs are counted from 1 and the pages from 0, so tab 2 shows picOptions[1].
    d.selectTab(2);
    ASSERT_TRUE(d.pageShown(d.picOptions[1]));
    // Below the smallest size allowed: taking it over gives 5, as the check after the click shows.
    s.cmbFontsize->setEditText(QStringLiteral("3"));
    s.cmbFont->setEditText(QStringLiteral("Courier New"));
    s.chkFett->click();
    // The edits have to enable the button first, since click() on a disabled button does nothing.
    EXPECT_TRUE(s.cmdTake->isEnabled());
    s.cmdTake->click();
    EXPECT_EQ(tiklon::nGridLabelSize, 5);
    EXPECT_EQ(tiklon::strGridLabelFont, QStringLiteral("Courier New"));
    EXPECT_EQ(tiklon::nGridLabelBold, 1);
    // Taking the font over does not close the window, so more changes can follow.
    EXPECT_TRUE(tiklon::frmMDI->Schriftfrm());
    EXPECT_TRUE(s.isVisible());
}

TEST_F(ToolWindows, ClosingTheFontWindowWithChangeKeepsTheEntryFont)
{
    start();
    tiklon::forms::frmSchrift& s = *tiklon::frmSchrift;
    s.cmbFont->setEditText(QStringLiteral("Times New Roman"));
    s.cmbFontsize->setEditText(QStringLiteral("14"));
    s.optKursiv->click();
    // With the dialog closed, a change in this window marks the map's text box, and it is in this
    // state that closing keeps the font.
    EXPECT_EQ(tiklon::Map->Text2->Tag, QStringLiteral("Change"));
    s.cmdClose->click();
    EXPECT_FALSE(tiklon::frmMDI->Schriftfrm());
    // The chosen font and size remain in the globals after the window is gone, although cmdTake
    // was not pressed.
    EXPECT_EQ(tiklon::strSchrift, QStringLiteral("Times New Roman"));
    EXPECT_EQ(tiklon::nSchriftGroesse, 14);
}

}  // namespace
}  // namespace tooltest
