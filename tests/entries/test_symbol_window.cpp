// The symbol chooser: its grid of codes 33 to 255, the hover and click,
// the character-set list and its hint, the tabs, and the highlight's timer.
#include "entries/Activation.h"
#include "entries/FontCode.h"
#include "entries/FontWindow.h"
#include "entries/SymbolWindow.h"
#include "mapview/RedrawFixture.h"
#include "platform/runtime/StringTable.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// The map with one text, activated, the font window and the chooser open.
forms::frmSymbol& chooserOn(const QString& schrift = QStringLiteral("Arial"))
{
    openMap({header(), {QStringLiteral("Text1"), QStringLiteral("A"), schrift, 10, 0, 15, 0, 100, 60, 0, 0, 0}});
    frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(*Map));
    QCoreApplication::processEvents();
    // Activate_Rect works on the current row, so the bookmark has to be set first. The header is
    // row 1, which makes the text row 2.
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    entries::Activate_Rect();
    entries::Show_Schrift();
    ::frmSchrift->cmdZeichen->click();
    return *::frmSymbol;
}

}  // namespace

// The 223 codes fill five rows of 41 cells and a sixth of 18. Cells are 20 pixels wide and
// arrZeichenX keeps their centres, so the 41st cell gives 10 + 40 * 20 = 810, and code 255, the
// 18th in its row, gives 10 + 17 * 20 = 350.
TEST(SymbolChooser, TheGridHoldsCodes33To255InSixRows)
{
    forms::frmSymbol& s = chooserOn();
    // Last codes of rows 1 to 5 sit in the 41st cell; the next row starts at x 0.
    for (const int last : {73, 114, 155, 196, 237}) {
        EXPECT_EQ(s.arrZeichenX[size_t(last)], 810) << last;
        EXPECT_EQ(s.arrZeichenX[size_t(last + 1)], 10) << last + 1;
    }
    EXPECT_EQ(s.arrZeichenX[255], 350);
    for (int code = 0; code < 33; ++code)
        EXPECT_EQ(s.arrZeichenX[size_t(code)], 0);
    // Seven values bound the six rows; entry 6 is the lower edge of the last one.
    for (int i = 1; i <= 6; ++i)
        EXPECT_GT(s.arrZeilenY[size_t(i)], s.arrZeilenY[size_t(i - 1)]) << i;
    EXPECT_TRUE(s.windowTitle().startsWith(QStringLiteral("Schriftart: Arial          Maustaste")));
}

// A hover takes the first centre to the right of the pointer, not the cell under it: in row 1, x
// 149 gives code 40 with its centre at 150, while x 150 already gives 41 with its centre at 170.
TEST(SymbolChooser, HoverFindsTheCellAndAClickAppendsIt)
{
    forms::frmSymbol& s = chooserOn();
    const float y0 = s.arrZeilenY[0] + 2;
    const float y1 = s.arrZeilenY[1] + 2;
    const struct {
        float x, y;
        int code;  // 0: no cell
        bool shown;  // the highlight afterwards
    } cases[] = {
        {149, y0, 40, true},  // 9 px right of cell 7's left edge
        {150, y0, 41, true},  // its centre: the next cell
        {169, y0, 41, true},
        {809, y0, 73, true},
        {810, y0, 0, true},  // at the last centre of a full row: no cell, the highlight stays
        {5, y1, 74, true},
        {349, float(s.arrZeilenY[5] + 2), 255, true},
        {350, float(s.arrZeilenY[5] + 2), 0, false},  // past the centre of 255
        {100, float(s.arrZeilenY[6] + 1), 0, false},  // below the grid
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // The order of the cases counts, because the highlight carries over: at 810 it is still up
        // from the hover at 809, although nZeichen is back at 0.
        s.Form_MouseMove(0, 0, c.x, c.y);
        EXPECT_EQ(s.shp->isVisible(), c.shown);
        EXPECT_EQ(s.nZeichen, c.code);
    }
    ::frmSchrift->txtMuster->setText(QStringLiteral("x"));
    s.Form_MouseMove(0, 0, 149, y0);
    s.Form_Click();
    s.Form_MouseMove(0, 0, 810, y0);
    s.Form_Click();  // no cell: nothing
    EXPECT_EQ(::frmSchrift->txtMuster->text(), QStringLiteral("x("));
}

TEST(SymbolChooser, WingdingsSymbolsStayStoredAsTheirCharacters)
{
    forms::frmSymbol& s = chooserOn();
    s.rgcard->setCurrentIndex(1);
    EXPECT_EQ(::frmSchrift->cmbFont->currentText(), QStringLiteral("Wingdings"));
    ::frmSchrift->txtMuster->setText(QString());
    // Code 74 is the first of row 2 with its centre at 10, so x 9 still finds it.
    s.Form_MouseMove(0, 0, float(s.arrZeichenX[74] - 1), float(s.arrZeilenY[1] + 2));  // "J"
    s.Form_Click();
    // text() gives the character as it is stored, toPlainText() what the box displays; for a
    // symbol font the two differ.
    EXPECT_EQ(::frmSchrift->txtMuster->text(), QStringLiteral("J"));
    EXPECT_NE(::frmSchrift->txtMuster->toPlainText(), QStringLiteral("J")) << "the box shows the smiley";
}

// The set is read when the window loads, so nCharset is set before the window is fetched, and each
// case unloads it for the next. The list has no entry for 128: nothing is selected there, yet
// charset() still gives 128.
TEST(SymbolChooser, TheListFollowsTheCharsetAtLoadAndTheHintTheSet)
{
    const struct {
        short charset;
        int index;
        int hint;  // 0: 932 + 1430
    } cases[] = {{0, 0, 0}, {186, 1, 930}, {128, -1, 930}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        entries::nCharset = c.charset;
        forms::frmSymbol& s = *::frmSymbol;
        EXPECT_EQ(s.cmbScript->currentIndex(), c.index);
        EXPECT_EQ(s.charset(), c.charset);
        EXPECT_EQ(s.hintText(), c.hint ? vb::LoadResString(930)
                                       : QStringLiteral("Mauszeiger auf das gewünschte Zeichen setzen und linke "
                                                        "Maustaste drücken."));
        ::frmSymbol.unload();
    }
}

TEST(SymbolChooser, ASetGoesToTheSampleAndMarksAChangeUnlessNew)
{
    forms::frmSymbol& s = chooserOn();
    EXPECT_EQ(Map->Text2->Tag, QStringLiteral("Old"));
    s.cmbScript->setCurrentIndex(4);  // "Griechisch"
    EXPECT_EQ(s.charset(), 161);
    EXPECT_EQ(::frmSchrift->txtMuster->charset(), 161);
    EXPECT_EQ(Map->Text2->Tag, QStringLiteral("Change"));
    EXPECT_TRUE(::frmSchrift->cmdTake->isEnabled());

    // A store under "Neu" adds a row, one under "Change" rewrites the active row, so a new entry
    // must keep its "Neu" when the set changes.
    Map->Text2->Tag = QStringLiteral("Neu");
    s.cmbScript->setCurrentIndex(6);
    EXPECT_EQ(Map->Text2->Tag, QStringLiteral("Neu"));

    ::frmSchrift->cmbFont->addItem(QStringLiteral("Foo Baltic"));
    ::frmSchrift->cmbFont->setEditText(QStringLiteral("Foo Baltic"));
    // The font's name overrules the choice: with "Foo Baltic" the list moves on to "Baltic" and
    // the set becomes 186.
    s.cmbScript->setCurrentIndex(7);  // "Kyrillisch" with a Baltic font
    EXPECT_EQ(s.cmbScript->currentText(), QStringLiteral("Baltic"));
    EXPECT_EQ(s.charset(), 186);
}

// The font window's Tag names the text font to return to. It is emptied after the switch to the
// symbol tab, so going back falls to Arial, which is then written into Tag.
TEST(SymbolChooser, TheTextTabGoesBackToArialWithoutATextFont)
{
    forms::frmSymbol& s = chooserOn();
    s.rgcard->setCurrentIndex(1);
    ::frmSchrift->Tag.clear();
    s.rgcard->setCurrentIndex(0);
    EXPECT_EQ(::frmSchrift->cmbFont->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(::frmSchrift->txtMuster->face(), QStringLiteral("Arial"));
    EXPECT_EQ(::frmSchrift->Tag, QStringLiteral("Arial"));
}

TEST(SymbolChooser, TheHighlightHidesWhenTheTimerRuns)
{
    forms::frmSymbol& s = chooserOn();
    s.Form_MouseMove(0, 0, 15, float(s.arrZeilenY[0] + 2));
    EXPECT_TRUE(s.shp->isVisible());
    EXPECT_TRUE(s.Timer1->isActive());
    EXPECT_EQ(s.Timer1->interval(), 3500);
    // Calling the handler directly spares the test the wait of 3500 ms.
    s.Timer1_Timer();
    EXPECT_FALSE(s.shp->isVisible());
}
