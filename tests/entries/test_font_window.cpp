// The font window: opening it from the font command and from the active
// entry, its controls and the edit state, taking the choice in its three
// roles, closing, the rotated preview, and the missing-font question's way
// into it.
#include "common/FontList.h"
#include "common/PictureBox.h"
#include "entries/Activation.h"
#include "entries/ColourWindow.h"
#include "entries/EntryAttributes.h"
#include "entries/FontCode.h"
#include "entries/FontWindow.h"
#include "entries/Palette.h"
#include "entries/SymbolWindow.h"
#include "exchange/frmWpImport.h"
#include "gridsquares/frmRaster.h"
#include "mapview/RedrawFixture.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FormGeometry.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// The kind comes last in the row although it is the fourth parameter here. Following header() in
// openMap, this row is the one with bookmark "2".
Row textRow(const QString& schrift, int groesse = 10, int typ = 0, int vg = 0, int hg = 15)
{
    return {QStringLiteral("Text1"), QStringLiteral("Amsel"), schrift, groesse, vg, hg, 0, 100, 60, 0, 0, typ};
}

// Brings the map to the front and lets pending events run before the bookmark is set, so that
// nothing handled there can leave another row current when Activate_Rect runs.
void activate(const QString& bookmark)
{
    frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(*Map));
    QCoreApplication::processEvents();
    doc::rsMapData.setBookmark(bookmark);
    entries::Activate_Rect();
}

// The map with one text row, activated, and the font window opened on it.
forms::frmSchrift& openOn(const Row& row)
{
    openMap({header(), row});
    activate(QStringLiteral("2"));
    // Clears the host between activation and opening, so that a test sees only the messages that
    // come from the font window on.
    testenv::host().reset();
    entries::Show_Schrift();
    // The reference is good only while the window is loaded. After an unload, or a click that
    // closes the window, tests ask ::frmSchrift.loaded() instead of using it.
    return *::frmSchrift;
}

// Moves the current row to the bookmark and leaves it there, which matters to whatever reads the
// current row afterwards.
QVariant field(const char* name, const QString& bookmark = QStringLiteral("2"))
{
    doc::rsMapData.setBookmark(bookmark);
    return doc::rsMapData.Fields(QString::fromUtf8(name)).Value();
}

// Chooses an entry as a user would: a changed index makes the box emit its signals, while choosing
// the entry already current emits nothing. The match is exact and case-sensitive. A failed ASSERT
// leaves only this helper, so the calling test runs on.
void pick(QComboBox* box, const QString& text)
{
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
}

}  // namespace

// Neighbours are compared without regard to case, and equal names would pass. "Wingdings" is
// offered while "Wingdings 2" is not, so the list is narrower than a search by prefix would give.
TEST(FontList, OffersTheOriginalsFacesSortedByName)
{
    const QStringList& faces = common::fontFaces();
    EXPECT_TRUE(faces.contains(QStringLiteral("Arial")));
    EXPECT_TRUE(faces.contains(QStringLiteral("Wingdings")));
    EXPECT_FALSE(faces.contains(QStringLiteral("Wingdings 2")));
    for (int i = 1; i < faces.size(); ++i)
        EXPECT_LE(faces[i - 1].compare(faces[i], Qt::CaseInsensitive), 0) << faces[i].toStdString();
}

TEST(ShowSchrift, WithoutAMapAsksToLoadOne)
{
    // With this flag off the message is all that happens; the window is not even loaded.
    frmMDI->Karte = false;
    testenv::host().answerMessage(ui::vbOK);
    entries::Show_Schrift();
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Bitte erst eine Karte laden.\nMenü: Karte laden"));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Schrift für Karteneintrag wählen"));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly + ui::vbInformation);
    EXPECT_FALSE(::frmSchrift.loaded());
}

// The row is current but was not activated, so its Times New Roman must not appear: the window
// falls back to Arial and puts a hint in place of the text.
TEST(GetSchriftEintrag, WithNothingActiveShowsArialTenAndTheHint)
{
    openMap({header(), textRow(QStringLiteral("Times New Roman"))});
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    entries::Show_Schrift();
    forms::frmSchrift& dlg = *::frmSchrift;
    EXPECT_FALSE(dlg.Eintrag_Active);
    EXPECT_EQ(dlg.cmbFont->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(dlg.txtMuster->text(), QStringLiteral("Hinweis: Kein Eintrag aktiviert!"));
    EXPECT_TRUE(frmMDI->Schriftfrm());
    // Ini is off once loading has finished; while it is on, changes to the controls do not count.
    EXPECT_FALSE(dlg.Ini);
    EXPECT_FALSE(dlg.cmdTake->isEnabled());
}

// Sizes 13, 25 and 96 are not in the list, so no entry is selected, yet the field shows them; 14
// is entry 5 and 72 is entry 34. Where text and background share colour 4, the sample shows 15 on
// 0 to stay readable. Kinds 105 and 121 append a hint to the text.
TEST(GetSchriftEintrag, SizeListColoursAndKindHints)
{
    const struct {
        int groesse, typ, vg, hg;
        int sizeIndex;  // -1: off the list (none selected)
        const char* sizeShown;  // a size off the list still shows in the field
        const char* schrift;
        int shownVG, shownHG;
        const char* sample;
    } cases[] = {
        {13, 0, 0, 15, -1, "13", "Arial", 0, 15, "Amsel"},
        {25, 0, 0, 15, -1, "25", "Wingdings-T", 0, 15, "Amsel"},
        {96, 0, 0, 15, -1, "96", "Wingdings", 0, 15, "Amsel"},
        {14, 0, 0, 15, 5, "14", "Arial", 0, 15, "Amsel"},
        {72, 0, 4, 4, 34, "72", "Arial", 15, 0, "Amsel"},
        {14, 105, 0, 15, 5, "14", "Arial", 0, 15, "Amsel\r\nHinweis: Ein Bild hat keinen Text"},
        {14, 121, 0, 15, 5, "14", "Arial", 0, 15, "Amsel\r\nHinweis: Eine Figur hat keinen Text"},
    };
    for (const auto& c : cases) {
        // Puts kind and size into one number for the failure message: kind 105 with size 14 gives
        // 105014.
        SCOPED_TRACE(c.typ * 1000 + c.groesse);
        openMap({header(), textRow(QString::fromUtf8(c.schrift), c.groesse, 0, c.vg, c.hg)});
        // The kind after the redraw: a picture or figure without its file
        // or point table would ask there.
        doc::rsMapData.setBookmark(QStringLiteral("2"));
        doc::rsMapData.Edit();
        doc::rsMapData.Fields("Typ").setValue(c.typ);
        doc::rsMapData.Update();
        // Set again after the update, because Show_Schrift works from the current row.
        doc::rsMapData.setBookmark(QStringLiteral("2"));
        // With both hidden, PolyAkt alone has to make the entry count as active.
        Map->Text2->hide();
        Map->lblShape->hide();
        Map->PolyAkt = true;  // an entry is active without the text box
        entries::Show_Schrift();
        forms::frmSchrift& dlg = *::frmSchrift;
        EXPECT_EQ(dlg.cmbFontsize->currentIndex(), c.sizeIndex);
        EXPECT_EQ(dlg.cmbFontsize->currentText(), QString::fromUtf8(c.sizeShown));
        EXPECT_EQ(dlg.txtMuster->textColour(), gdi::toQColor(entries::arrPalette(c.shownVG)));
        EXPECT_EQ(dlg.txtMuster->backColour(), gdi::toQColor(entries::arrPalette(c.shownHG)));
        EXPECT_EQ(dlg.txtMuster->text(), QString::fromUtf8(c.sample));
        if (c.typ) {
            // The size field shows the row's 14, but the sample with the hint is drawn at 10.
            EXPECT_EQ(dlg.txtMuster->size(), 10);
        }
        ::frmSchrift.unload();
    }
}

// Filling the controls from the entry must not count as a user's change: the tag stays "Old" and
// the take button stays disabled.
TEST(FontWindow, OpensWithTheActiveTextsStyleAndKeepsItOld)
{
    forms::frmSchrift& dlg = openOn(textRow(QStringLiteral("Arial-I-U-T"), 14));
    EXPECT_TRUE(dlg.Eintrag_Active);
    EXPECT_TRUE(dlg.optKursiv->isChecked());
    EXPECT_FALSE(dlg.optNorm->isChecked());
    EXPECT_TRUE(dlg.chkUnterstr->isChecked());
    EXPECT_FALSE(dlg.chkFett->isChecked());
    EXPECT_TRUE(dlg.chkTransp->isChecked());
    EXPECT_EQ(dlg.cmbFont->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(dlg.cmbFontsize->currentText(), QStringLiteral("14"));
    EXPECT_EQ(dlg.txtMuster->text(), QStringLiteral("Amsel"));
    EXPECT_EQ(Map->Text2->Tag, QStringLiteral("Old"));
    EXPECT_FALSE(dlg.cmdTake->isEnabled());

    // A plain text selects "normal".
    ::frmSchrift.unload();
    // Opens a new window on a new map; the first reference ended with the unload above.
    forms::frmSchrift& plain = openOn(textRow(QStringLiteral("Arial")));
    EXPECT_TRUE(plain.optNorm->isChecked());
}

// "Old" marks a stored entry and turns to "Change" at the first change. "Neu" marks one that is
// new, and it has to survive further changes, here four in a row through different controls.
TEST(FontWindow, AChangeMarksChangeButANewEntryStaysNew)
{
    forms::frmSchrift& dlg = openOn(textRow(QStringLiteral("Arial")));
    dlg.chkFett->setChecked(true);
    EXPECT_TRUE(dlg.cmdTake->isEnabled());
    EXPECT_EQ(Map->Text2->Tag, QStringLiteral("Change"));
    EXPECT_TRUE(dlg.txtMuster->font().bold());

    Map->Text2->Tag = QStringLiteral("Neu");
    dlg.chkUnterstr->setChecked(true);
    dlg.optKursiv->setChecked(true);
    pick(dlg.cmbFontsize, QStringLiteral("20"));
    dlg.chkTransp->setChecked(true);
    EXPECT_EQ(Map->Text2->Tag, QStringLiteral("Neu"));
    EXPECT_TRUE(dlg.txtMuster->font().italic());
    EXPECT_EQ(dlg.txtMuster->size(), 20);
    EXPECT_TRUE(Map->SchriftTransparent);
}

// Only a choice from the lists counts. Half-typed input such as "Tim" must not reach the sample or
// mark the entry; the angle field behaves differently and follows typing.
TEST(FontWindow, TypingIntoTheFontOrSizeFieldChangesNothing)
{
    forms::frmSchrift& dlg = openOn(textRow(QStringLiteral("Arial")));
    QTest::keyClicks(dlg.cmbFont->lineEdit(), QStringLiteral("Tim"));
    QTest::keyClicks(dlg.cmbFontsize->lineEdit(), QStringLiteral("x"));
    EXPECT_FALSE(dlg.cmdTake->isEnabled());
    EXPECT_EQ(Map->Text2->Tag, QStringLiteral("Old"));
    EXPECT_EQ(dlg.txtMuster->face(), QStringLiteral("Arial"));
}

// Tab in the sample text goes on to the next field, as in every text box;
// it types no tab into the text that "Übernehmen" stores.
TEST(FontWindow, TabInTheSampleTextGoesOnAndTypesNothing)
{
    forms::frmSchrift& dlg = openOn(textRow(QStringLiteral("Arial")));
    // A widget gets keyboard focus only in an active window, so this comes before setFocus.
    dlg.activateWindow();
    dlg.txtMuster->setFocus();
    // Shows that keys do reach the field; without it, a text with no tab in it would prove
    // nothing.
    QTest::keyClicks(dlg.txtMuster, QStringLiteral("x"));
    QTest::keyClick(dlg.txtMuster, Qt::Key_Tab);
    QTest::keyClick(dlg.txtMuster, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(dlg.txtMuster->text(), QStringLiteral("Amselx"));
}

TEST(FontWindow, PerspexWhitensAtOnceAndStoresBackgroundFifteen)
{
    // Background 14 makes the stored 15 traceable to the check box.
    forms::frmSchrift& dlg = openOn(textRow(QStringLiteral("Arial"), 10, 0, 0, 14));
    dlg.chkPerspex->setChecked(true);
    const QColor white(255, 255, 255);
    EXPECT_EQ(dlg.txtMuster->backColour(), white);
    EXPECT_EQ(Map->Text2->palette().color(QPalette::Base), white);
    EXPECT_TRUE(Map->SchriftPerspex);
    dlg.cmdTake->click();
    EXPECT_EQ(field("HG").toInt(), 15);

    // Unchecking brings back the palette colour of nHG in the sample, after the white set above.
    dlg.chkPerspex->setChecked(false);
    EXPECT_EQ(dlg.txtMuster->backColour(), gdi::toQColor(entries::arrPalette(entries::nHG)));
}

// The size falls back to the global when the field holds no number, and the rest of the choice is
// stored all the same.
TEST(FontWindow, ASizeThatIsNoNumberKeepsTheSize)
{
    forms::frmSchrift& dlg = openOn(textRow(QStringLiteral("Arial"), 14));
    entries::nSchriftGroesse = 14;
    dlg.cmbFontsize->setEditText(QStringLiteral("groß"));
    // Text in the size field does not enable the take button, and a click on a disabled button
    // does nothing. The bold box is what lets the take below run.
    dlg.chkFett->setChecked(true);
    dlg.cmdTake->click();
    EXPECT_EQ(entries::nSchriftGroesse, 14);
    EXPECT_EQ(field("Größe").toInt(), 14);
    EXPECT_EQ(field("Schrift").toString(), QStringLiteral("Arial-B"));
}

// Walks through font, styles, size and angle in one sitting. Taking writes all of them to the row,
// puts the sample text on the clipboard and returns window and entry to the unchanged state, with
// the window left open.
TEST(FontWindow, AUsersRoadBoldUnderlinedFourteenTurnedByFortyFive)
{
    forms::frmSchrift& dlg = openOn(textRow(QStringLiteral("Times New Roman"), 10));
    pick(dlg.cmbFont, QStringLiteral("Arial"));
    dlg.chkFett->click();
    dlg.chkUnterstr->click();
    pick(dlg.cmbFontsize, QStringLiteral("14"));
    dlg.cmdRotate->click();
    // The larger height shows that the rotation part has been unfolded.
    EXPECT_GT(ui::formHeight(&dlg), 5000);
    pick(dlg.cmbWinkel, QStringLiteral("45"));
    dlg.cmdTake->click();
    EXPECT_EQ(field("Schrift").toString(), QStringLiteral("Arial-B-U< 45"));
    EXPECT_EQ(field("Größe").toInt(), 14);
    EXPECT_EQ(ui::clipboardText(), QStringLiteral("Amsel"));
    EXPECT_FALSE(dlg.cmdTake->isEnabled());
    EXPECT_EQ(Map->Text2->Tag, QStringLiteral("Old"));
}

// Closing passes the choice to the text box on the map and leaves it marked "Change", but writes
// nothing: the row still holds plain "Arial".
TEST(FontWindow, ClosingWithAnUntakenChoiceOnlyAppliesIt)
{
    forms::frmSchrift& dlg = openOn(textRow(QStringLiteral("Arial"), 10));
    dlg.chkFett->setChecked(true);
    dlg.cmdClose->click();
    EXPECT_FALSE(::frmSchrift.loaded());
    EXPECT_FALSE(frmMDI->Schriftfrm());
    EXPECT_TRUE(Map->Text2->font().bold());
    EXPECT_EQ(Map->Text2->Tag, QStringLiteral("Change"));
    EXPECT_EQ(field("Schrift").toString(), QStringLiteral("Arial"));
}

TEST(FontWindow, ACaptionWithAendernStoresAndCloses)
{
    forms::frmSchrift& dlg = openOn(textRow(QStringLiteral("Arial"), 10));
    // The wording of the caption selects the behaviour: with "ändern" in it, taking also closes
    // the window, while under the usual caption it stays open. Rewording the caption therefore
    // changes what the button does.
    dlg.setWindowTitle(QStringLiteral("Schrift ändern: Arial"));
    dlg.chkFett->setChecked(true);
    Map->RcNr = 77;  // a redraw would count the regions anew
    dlg.cmdTake->click();
    EXPECT_FALSE(::frmSchrift.loaded());
    EXPECT_EQ(Map->RcNr, 77);
    EXPECT_EQ(field("Schrift").toString(), QStringLiteral("Arial-B"));
}

TEST(FontWindow, WaypointRoleShowsAndSetsTheImportsLabels)
{
    openMap({header(), textRow(QStringLiteral("Arial"))});
    // The import form has to exist before Show_Schrift runs, since its labels supply the font
    // shown and its presence gives the window this role. No entry is activated here.
    forms::frmWpImport& import = *::frmWpImport;
    import.lblFont->setText(QStringLiteral("Times New Roman"));
    import.lblFontSize->setText(QStringLiteral("12"));
    entries::Show_Schrift();
    forms::frmSchrift& dlg = *::frmSchrift;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Schrift: Importierte Wegpunkte"));
    EXPECT_EQ(dlg.cmbFont->currentText(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(dlg.txtMuster->text(), QStringLiteral("Wegpunkte"));
    pick(dlg.cmbFont, QStringLiteral("Arial"));
    pick(dlg.cmbFontsize, QStringLiteral("16"));
    dlg.cmdTake->click();
    EXPECT_EQ(import.lblFont->text(), QStringLiteral("Arial"));
    EXPECT_EQ(import.lblFontSize->text(), QStringLiteral("16"));
    // In this role taking fills the two labels and leaves the window open for another choice.
    EXPECT_TRUE(::frmSchrift.loaded());
    EXPECT_EQ(field("Schrift").toString(), QStringLiteral("Arial"));
}

// Both kinds hand face and size to the grid form. Kind 17 also writes them to its row and closes
// the window; kind 16 keeps it open. In Prop, kind 17 changes only the last digit, from 0 to 2,
// while kind 16 sets the sixth and the last digit to 1.
TEST(FontWindow, GridSquareRoleClosesOnlyOnTheLabelRow)
{
    for (const int typ : {17, 16}) {
        SCOPED_TRACE(typ);
        openMap({header(), textRow(QStringLiteral("Arial"), 10, typ)});
        ::frmRaster->Prop = QStringLiteral("111110000");
        doc::rsMapData.setBookmark(QStringLiteral("2"));
        entries::Show_Schrift();
        forms::frmSchrift& dlg = *::frmSchrift;
        EXPECT_EQ(dlg.txtMuster->text(), QStringLiteral("A-1"));
        pick(dlg.cmbFont, QStringLiteral("Courier New"));
        pick(dlg.cmbFontsize, QStringLiteral("18"));
        // The current row's kind decides between the two outcomes, so the row is made current
        // again right before the click.
        doc::rsMapData.setBookmark(QStringLiteral("2"));
        dlg.cmdTake->click();
        EXPECT_EQ(::frmRaster->SchriftArt, QStringLiteral("Courier New"));
        EXPECT_EQ(::frmRaster->SchriftSize, 18);
        if (typ == 17) {
            EXPECT_EQ(::frmRaster->Prop, QStringLiteral("111110002"));
            EXPECT_FALSE(::frmSchrift.loaded());
            EXPECT_EQ(field("Schrift").toString(), QStringLiteral("Courier New"));
            EXPECT_EQ(field("Größe").toInt(), 18);
        } else {
            EXPECT_EQ(::frmRaster->Prop, QStringLiteral("111111001"));
            EXPECT_TRUE(::frmSchrift.loaded());
            ::frmSchrift.unload();
        }
        ::frmRaster.unload();
    }
}

// If loading is broken off, Ini is never switched off. The bold box can then be ticked, but the
// change is ignored and the take button stays disabled.
TEST(FontWindow, CancelAtALoadingErrorLeavesIniSet)
{
    openMap({header(), textRow(QStringLiteral("Arial"))});
    doc::rsMapData.MoveLast();
    // One step past the last row leaves the recordset at its end.
    doc::rsMapData.MoveNext();  // no current row: every read fails
    // Cancel to the sample's and the decode's questions, then to loading's.
    testenv::host().answerMessage(ui::vbCancel).answerMessage(ui::vbCancel).answerMessage(ui::vbCancel);
    entries::Show_Schrift();
    forms::frmSchrift& dlg = *::frmSchrift;
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Programmfehler  462"));
    EXPECT_TRUE(dlg.Ini);
    dlg.chkFett->setChecked(true);
    EXPECT_FALSE(dlg.cmdTake->isEnabled());
}

// Choosing a font moves the open character chooser only if the face brings its own set: Courier
// New leaves it at charset 204, while "Arial Baltic" switches chooser and sample to 186.
TEST(FontWindow, ABalticFontSwitchesTheChooserAnotherKeepsItsSet)
{
    forms::frmSchrift& dlg = openOn(textRow(QStringLiteral("Arial")));
    dlg.cmdZeichen->click();
    forms::frmSymbol& chooser = *::frmSymbol;
    chooser.cmbScript->setCurrentIndex(7);  // "Kyrillisch"
    pick(dlg.cmbFont, QStringLiteral("Courier New"));
    EXPECT_EQ(chooser.cmbScript->currentText(), QStringLiteral("Kyrillisch"));
    EXPECT_EQ(chooser.charset(), 204);

    // Added by hand, because pick needs the entry to exist whatever fonts the list offers.
    dlg.cmbFont->addItem(QStringLiteral("Arial Baltic"));
    pick(dlg.cmbFont, QStringLiteral("Arial Baltic"));
    EXPECT_EQ(chooser.cmbScript->currentText(), QStringLiteral("Baltic"));
    EXPECT_EQ(chooser.charset(), 186);
    EXPECT_EQ(dlg.txtMuster->charset(), 186);
}

// The selected rows fit a list falling from 180 in steps of 5: row 36 is 0, row 54 is 180 - 270 =
// -90 and row 72 is 180 - 360 = -180. So 270 is found as -90 and 180 as -180, while 7 and a stored
// -90 select nothing. nWinkel itself does not change in any of the cases.
TEST(RotatedPreview, TheAngleListSelectsTheCurrentAngle)
{
    const struct {
        short winkel;
        int index;  // -1: none
        short after, neu;
    } cases[] = {{180, 72, 180, -180}, {270, 54, 270, -90}, {7, -1, 7, 3}, {-90, -1, -90, 3}, {0, 36, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.winkel);
        forms::frmSchrift& dlg = openOn(textRow(QStringLiteral("Arial")));
        entries::nWinkel = c.winkel;
        // A marker that is no multiple of 5; it survives exactly where no row is selected.
        entries::nWinkelNeu = 3;
        dlg.cmdRotate->click();
        EXPECT_EQ(dlg.cmbWinkel->count(), 73);
        EXPECT_EQ(dlg.cmbWinkel->currentIndex(), c.index);
        EXPECT_EQ(entries::nWinkel, c.after);
        EXPECT_EQ(entries::nWinkelNeu, c.neu);
        EXPECT_FALSE(dlg.cmdTake->isEnabled()) << "opening the rotation part is no change";
        ::frmSchrift.unload();
    }
}

// Two globals take part: nWinkel turns the preview, and nWinkelNeu is what gets stored. Picking 30
// sets the stored angle; typing 45 moves only the preview, so taking writes "< 30".
TEST(RotatedPreview, ATypedAngleTurnsThePreviewOnly)
{
    forms::frmSchrift& dlg = openOn(textRow(QStringLiteral("Arial")));
    dlg.cmdRotate->click();
    pick(dlg.cmbWinkel, QStringLiteral("30"));
    dlg.cmbWinkel->lineEdit()->clear();
    QTest::keyClicks(dlg.cmbWinkel->lineEdit(), QStringLiteral("45"));
    EXPECT_EQ(entries::nWinkel, 45);
    EXPECT_EQ(entries::nWinkelNeu, 30);
    EXPECT_TRUE(dlg.cmdTake->isEnabled());
    dlg.cmdTake->click();
    EXPECT_EQ(field("Schrift").toString(), QStringLiteral("Arial< 30"));
}

TEST(RotatedPreview, ThreeLinesStartWhereTheAngleSays)
{
    forms::frmSchrift& dlg = openOn(textRow(QStringLiteral("Arial")));
    dlg.txtMuster->setText(QStringLiteral("MMM\r\nMMM\r\nMMM"));
    gdi::Surface& s = dlg.pic->surface();
    const QSize size = s.pixelSize();
    // Counts dark pixels inside a rectangle, cut to the surface first. Callers may therefore pass
    // rectangles that run past the edge, as the checks for empty areas below do.
    const auto inkIn = [&](QRect r) {
        const QImage img = s.Image();
        int n = 0;
        for (int y = std::max(0, r.top()); y <= std::min(size.height() - 1, r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x <= std::min(size.width() - 1, r.right()); ++x)
                n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    // Dreh_Text takes its angle from this global, so it is set before each call.
    entries::nWinkel = 0;
    dlg.Dreh_Text();
    // Lines are one letter "A" of the turned font apart.
    gdi::LogFont lf;
    // Has to describe the font the preview draws with; otherwise h is not the line distance and
    // the strips below miss their lines.
    lf.lfHeight = -16;
    lf.lfWeight = 400;
    lf.lfFaceName = QStringLiteral("Arial");
    const gdi::FontSpec former = s.SelectFont(gdi::CreateFontIndirect(lf));
    const int h = vb::CInt(s.TextHeight(QStringLiteral("A")));
    // Puts the surface's own font back, so that measuring leaves no trace in the preview.
    s.SelectFont(former);
    constexpr int glyph = 6;  // what a line's descent may add
    for (int n = 0; n < 3; ++n)
        EXPECT_GT(inkIn(QRect(0, n * h, 40, h)), 0) << "line " << n << " at 0°";
    // Below the third line only the descent may show. With h = 18, for example, nothing may be
    // dark from y = 60 down.
    EXPECT_EQ(inkIn(QRect(0, 3 * h + glyph, size.width(), size.height())), 0);

    entries::nWinkel = 90;
    dlg.Dreh_Text();
    // At 90° the lines run upwards from one line height above the bottom edge, and they stand side
    // by side: line n fills the column that starts at n * h.
    const int H = size.height() - h;
    for (int n = 0; n < 3; ++n)
        EXPECT_GT(inkIn(QRect(n * h, H - 40, h, 40)), 0) << "line " << n << " at 90°";
    EXPECT_EQ(inkIn(QRect(3 * h + glyph, 0, size.width(), size.height())), 0);
    // Three letters end within 60 pixels above the start, so ink higher up would mean a wrong
    // starting point.
    EXPECT_EQ(inkIn(QRect(0, 0, size.width(), H - 60)), 0);
}

// One line, turned by any angle, shows whole in the preview: none of its
// ink reaches the box's edges (started at the middle it ran out at the top).
TEST(RotatedPreview, OneLineShowsWholeAtEveryAngle)
{
    forms::frmSchrift& dlg = openOn(textRow(QStringLiteral("Arial")));
    gdi::Surface& s = dlg.pic->surface();
    // A line longer than half the box and shorter than the box.
    gdi::LogFont lf;
    lf.lfHeight = -16;
    lf.lfWeight = 400;
    lf.lfFaceName = QStringLiteral("Arial");
    const gdi::FontSpec former = s.SelectFont(gdi::CreateFontIndirect(lf));
    // The shorter side is the limit, because the same line has to fit both lying and standing.
    const int room = std::min(s.pixelSize().width(), s.pixelSize().height());
    QString line = QStringLiteral("Amsel");
    // Adds letters until the line reaches 0.8 of the room: with a room of 100 it ends at 80 or
    // just above.
    while (s.TextWidth(line + QStringLiteral("e")) < 0.8 * room)
        line += QStringLiteral("e");
    const double width = s.TextWidth(line);
    s.SelectFont(former);
    // Makes sure that the line is too long to fit if it started at the middle; a shorter one would
    // pass from there as well.
    ASSERT_GT(width, room / 2 + 10);
    dlg.txtMuster->setText(line);
    for (int angle : {0, 45, 90, 135, 180, 225, 270, 315}) {
        entries::nWinkel = static_cast<short>(angle);
        dlg.Dreh_Text();
        const QImage img = s.Image();
        int ink = 0;
        int edge = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                if (qGray(img.pixel(x, y)) >= 128)
                    continue;
                ++ink;
                // Text cut off by the box would leave ink in the outermost row or column, so a
                // single dark pixel there fails the angle.
                edge += (x == 0 || y == 0 || x == img.width() - 1 || y == img.height() - 1) ? 1 : 0;
            }
        // An empty preview has no ink at its edges either; this keeps it from passing.
        EXPECT_GT(ink, 50) << angle;
        EXPECT_EQ(edge, 0) << angle;
    }
}

TEST(MissingFontQuestion, YesOpensTheFontWindowToChangeTheFont)
{
    openMap({header(), textRow(QStringLiteral("Arial"))});
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    // The unknown face is written only after the map is open, so that the question comes from the
    // redraw below and meets the answers queued for it.
    doc::rsMapData.Edit();
    doc::rsMapData.Fields("Schrift").setValue(QStringLiteral("Foo Sans"));
    doc::rsMapData.Update();
    testenv::host().reset();
    // Yes to the question; the activation then tells that the face is missing.
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);
    mapview::Redraw_Map();
    // The lines below need the window that the Yes should have opened.
    ASSERT_TRUE(::frmSchrift.loaded());
    forms::frmSchrift& dlg = *::frmSchrift;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Schrift ändern: Foo Sans"));
    EXPECT_EQ(dlg.txtMuster->text(), QStringLiteral("Amsel"));
    // Unlike a normal opening, the entry counts as changed from the start, so the button is usable
    // at once. The caption contains "ändern", so taking stores the face and closes the window.
    EXPECT_TRUE(dlg.cmdTake->isEnabled());
    EXPECT_EQ(Map->Text2->Tag, QStringLiteral("Change"));
    pick(dlg.cmbFont, QStringLiteral("Arial"));
    dlg.cmdTake->click();
    EXPECT_FALSE(::frmSchrift.loaded());
    EXPECT_EQ(field("Schrift").toString(), QStringLiteral("Arial"));
}

// "Farbe" places the colour window beside the font window; where neither
// side has room (the font window at the screen's left edge, the colour
// window too wide for the right) it still lies wholly on the screen.
TEST(FontWindow, TheColourWindowBesideItStaysOnTheScreen)
{
    forms::frmSchrift& dlg = openOn(textRow(QStringLiteral("Arial")));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Tries the left edge, a third of the way across, and the right edge, where the window's own
    // width is subtracted so that it ends at the border.
    for (const int left : {0, screen.width() / 3, screen.width() - dlg.frameGeometry().width()}) {
        SCOPED_TRACE(left);
        dlg.move(left, dlg.y());
        // Lets the move take effect before the click, since the colour window is placed by the
        // font window's position.
        QCoreApplication::processEvents();
        dlg.cmdFarbe->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(::frmFarb.loaded());
        // The frame is included, so title bar and borders have to lie on the screen too.
        const QRect outer = ::frmFarb->frameGeometry();
        EXPECT_TRUE(screen.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                                            << outer.height();
        ::frmFarb.unload();
    }
}
