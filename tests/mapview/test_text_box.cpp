// Typing a text on the map in the in-place box: its edit word, its size and
// length limit, storing and closing it by keys and by a press beside it,
// the reference point set by a press, the nudging and deleting keys, and
// the frame and hatched band drawn around it.
#include "InPlaceFixture.h"
#include "MapFixture.h"
#include "common/ViewMapping.h"
#include "entries/FontWindow.h"
#include "entries/Palette.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "analysis/MeasureWindows.h"
#include "mainwindow/MeasureCommands.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mainwindow/ToolbarActions.h"
#include "mainwindow/ToolbarButtons.h"
#include "common/LineControl.h"
#include "mapview/EntryRegions.h"
#include "mapview/KindSteps.h"
#include "mapview/MouseSteps.h"
#include "mapview/TextBox.h"
#include "mapview/Zoom.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/runtime/Cp1252.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/KeyArguments.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Toolbar.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QPushButton>
#include <QTextCursor>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace redrawfixture;
using namespace inplace;

namespace {

using TextBox = InPlace;
using TextFrame = InPlace;

}  // namespace

// --- typing --------------------------------------------------------------

TEST_F(TextBox, TypingChangesTheEditWordOnlyWhenTheTextChanges)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
    press(map, 202, 102, 0, true);  // activates the text
    ASSERT_FALSE(map.Text2->isHidden());
    ASSERT_EQ(map.Text2->Tag, QStringLiteral("Old"));
    // Setting the same text again is no change.
    mapview::setBoxText(map.Text2, boxText(map));
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Old"));
    QTest::keyClick(map.Text2, Qt::Key_S);
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Change"));

    map.Text2->Tag = QStringLiteral("Neu");
    QTest::keyClick(map.Text2, Qt::Key_T);
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Neu"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Shift+Ins is the shortcut of "Einfügen" (entries from the clipboard): with
// the item out of reach it does nothing, and never pastes the copy's marker
// into the text being edited.
TEST_F(TextBox, ThePasteShortcutNeverPastesIntoTheBox)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Hochsitz"), 200, 100)});
    press(map, 202, 102, 0, true);
    ASSERT_FALSE(map.Text2->isHidden());
    ui::setClipboardText(QStringLiteral("#Revier Nord"));
    frmMDI->mnuEintrPaste->setVisible(false);
    QTest::keyClick(map.Text2, Qt::Key_Insert, Qt::ShiftModifier);
    frmMDI->mnuEintrPaste->setVisible(true);
    EXPECT_EQ(boxText(map), QStringLiteral("Hochsitz"));
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Old"));
    // Typing goes on as before.
    QTest::keyClick(map.Text2, Qt::Key_End);
    QTest::keyClick(map.Text2, Qt::Key_X);
    EXPECT_EQ(boxText(map), QStringLiteral("Hochsitzx"));
}

TEST_F(TextBox, StoringThePlaceholderTurnsTheWordToChange)
{
    forms::Map& map = mapWith({});
    newText(map, 50, 40);
    EXPECT_EQ(rows().last(), kPlaceholder);
    EXPECT_EQ(boxText(map), kPlaceholder);
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Change"));
    EXPECT_TRUE(map.KeyPreview);
}

TEST_F(TextBox, TheLongestTextStaysAndOneMoreCharacterIsCutBack)
{
    forms::Map& map = mapWith({});
    newText(map, 50, 40);
    ::Tbl->Eintragweite = 7;
    mapview::setBoxText(map.Text2, QString());
    QTest::keyClicks(map.Text2, QStringLiteral("Amsel"));
    QTest::keyClick(map.Text2, Qt::Key_Return);  // a line break counts two characters
    EXPECT_EQ(boxText(map), QStringLiteral("Amsel\r\n"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    testenv::host().answerMessage(ui::vbOK);
    QTest::keyClick(map.Text2, Qt::Key_X);
    EXPECT_EQ(boxText(map), QStringLiteral("Amsel\r\n"));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    const ui::TestUiHost::Shown* shown = testenv::host().lastMessage();
    EXPECT_EQ(shown->text, QStringLiteral("Zu viele Zeichen im Textblock!\nMaximale Anzahl der Zeichen in einem "
                                          "Textblock = 8"));
    EXPECT_EQ(shown->title, QStringLiteral("Text zu lang"));
    EXPECT_EQ(shown->style, ui::vbOKOnly + ui::vbExclamation);

    // A cut never leaves half a line end behind.
    ::Tbl->Eintragweite = 6;
    testenv::host().answerMessage(ui::vbOK);
    mapview::setBoxText(map.Text2, QStringLiteral("Meise\r\n"));
    EXPECT_EQ(boxText(map), QStringLiteral("Meise"));
    EXPECT_EQ(testenv::host().messages().size(), 2);
}

TEST_F(TextBox, TheBoxFitsItsTextAfterEveryChange)
{
    forms::Map& map = mapWith({});
    newText(map, 50, 40);
    QTest::keyClicks(map.Text2, QStringLiteral("Goldammer"));
    const int wide = map.Text2->width();
    const int high = map.Text2->height();
    const auto fitted = [&](const QString& text) {
        gdi::Surface& s = map.surface();
        return QSize(int(std::nearbyint(s.TextWidth(text) + 7)), int(std::nearbyint(s.TextHeight(text) + 6)));
    };
    EXPECT_EQ(map.Text2->size(), fitted(boxText(map)));
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(map.Text2, Qt::Key_Backspace);
    EXPECT_LT(map.Text2->width(), wide);
    EXPECT_EQ(map.Text2->size(), fitted(boxText(map)));
    QTest::keyClick(map.Text2, Qt::Key_Return);
    QTest::keyClick(map.Text2, Qt::Key_A);
    EXPECT_GT(map.Text2->height(), high);
    EXPECT_EQ(map.Text2->size(), fitted(boxText(map)));
}

TEST_F(TextBox, ShiftEnterStoresAndClosesAPlainEnterBreaksTheLine)
{
    forms::Map& map = mapWith({});
    newText(map, 50, 40);
    mapview::setBoxText(map.Text2, QString());
    QTest::keyClicks(map.Text2, QStringLiteral(" Amsel"));
    QTest::keyClick(map.Text2, Qt::Key_Return);
    QTest::keyClicks(map.Text2, QStringLiteral("Drossel "));
    EXPECT_EQ(rows().last(), kPlaceholder);  // nothing stored yet
    EXPECT_FALSE(map.Text2->isHidden());

    mapview::Delete_Regions();
    QTest::keyClick(map.Text2, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(rows().last(), QStringLiteral(" Amsel\r\nDrossel "));
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(ui::clipboardText(), QStringLiteral("Amsel\r\nDrossel"));
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_GT(mapview::regionCount(), 0);  // redrawn
    // Stored at the box's corner.
    EXPECT_EQ(field(1, "\"Xmap\""), QStringLiteral("50"));
    EXPECT_EQ(field(1, "\"Ymap\""), QStringLiteral("40"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// A symbol shows in the box as the map draws it: its stored characters as
// the look-alikes of the symbol face, in the family that draws them; what is
// typed shows so too, and the stored characters go into the row. The status
// bar and the delete question name the symbol so as well.
TEST_F(TextBox, ASymbolShowsInTheBoxAsTheMapDrawsIt)
{
    const QString face = QStringLiteral("Wingdings");
    const QString stored(QChar(0xAB));  // a star in the symbol face
    const QChar star(gdi::symbolChar(face, 0xAB));
    const QChar aries(gdi::symbolChar(face, 'a'));
    ASSERT_NE(star, QChar(0xAB));
    Row symbol = text(QStringLiteral("Text1"), stored, 200, 100, 1, 20);
    symbol[2] = face;
    forms::Map& map = mapWith({symbol});
    press(map, 203, 103, 0, true);
    ASSERT_FALSE(map.Text2->isHidden());
    EXPECT_EQ(map.Text2->toPlainText(), QString(star));
    EXPECT_EQ(boxText(map), stored);
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Old"));
    EXPECT_EQ(map.Text2->font().family(), face);
    EXPECT_EQ(QFontInfo(map.Text2->font()).family(), gdi::drawingFamily(face));
    EXPECT_TRUE(frmMDI->InfoBar->panelText(2).startsWith(QString(star)))
        << frmMDI->InfoBar->panelText(2).toStdString();

    QTest::keyClick(map.Text2, Qt::Key_End);
    QTest::keyClick(map.Text2, Qt::Key_A);
    EXPECT_EQ(map.Text2->toPlainText(), QString(star) + aries);
    EXPECT_EQ(boxText(map), stored + QLatin1Char('a'));
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Change"));

    QTest::keyClick(map.Text2, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(rows().last(), stored + QLatin1Char('a'));
    EXPECT_EQ(field(1, "\"Schrift\""), face);
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // Ctrl+Delete asks with the symbol as the map shows it; No keeps it.
    press(map, 203, 103, 0, true);
    ASSERT_FALSE(map.Text2->isHidden());
    EXPECT_EQ(map.Text2->toPlainText(), QString(star) + aries);
    testenv::host().answerMessage(ui::vbNo);
    QTest::keyClick(map.Text2, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages().first().startsWith(QStringLiteral("Symbol\r") + star + aries))
        << testenv::host().messages().first().toStdString();
    EXPECT_FALSE(testenv::host().messages().first().contains(stored));
    EXPECT_EQ(rows().size(), 2);
}

// Several bytes of a symbol face share one look-alike: the box keeps the
// stored characters it was given, and one typed between them changes none.
TEST_F(TextBox, ASymbolsStoredCharactersSurviveTheirSharedLookAlikes)
{
    const QString face = QStringLiteral("Wingdings");
    // Two bytes that draw as the same look-alike.
    QString pair;
    for (int a = 0x21; a < 0xFF && pair.isEmpty(); ++a)
        for (int b = a + 1; b <= 0xFF && pair.isEmpty(); ++b)
            if (gdi::symbolChar(face, uchar(a)) != 0 && gdi::symbolChar(face, uchar(a)) == gdi::symbolChar(face, uchar(b)))
                pair = QString(vb::cp1252::toUnicode(uchar(a))) + vb::cp1252::toUnicode(uchar(b));
    ASSERT_EQ(pair.size(), 2);
    Row symbol = text(QStringLiteral("Text1"), pair, 200, 100, 1, 20);
    symbol[2] = face;
    forms::Map& map = mapWith({symbol});
    press(map, 203, 103, 0, true);
    ASSERT_FALSE(map.Text2->isHidden());
    EXPECT_EQ(boxText(map), pair);
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Old"));
    QTest::keyClick(map.Text2, Qt::Key_Home);
    QTest::keyClick(map.Text2, Qt::Key_Right);
    QTest::keyClick(map.Text2, Qt::Key_A);
    EXPECT_EQ(boxText(map), pair.left(1) + QLatin1Char('a') + pair.mid(1));
    QTest::keyClick(map.Text2, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(rows().last(), pair.left(1) + QLatin1Char('a') + pair.mid(1));
}

// --- pressing beside the box --------------------------------------------

TEST_F(TextBox, ANewTextLeftBlankGoesWhenPressedBeside)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 400, 300)});
    newText(map, 50, 40);
    ASSERT_EQ(rows().size(), 3);
    press(map, 600, 500);
    EXPECT_EQ(rows(), (QStringList{QString(), QStringLiteral("Eins")}));
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // Typed and then emptied again: gone as well.
    newText(map, 50, 40);
    QTest::keyClick(map.Text2, Qt::Key_A);
    mapview::setBoxText(map.Text2, QString());
    press(map, 600, 500);
    EXPECT_EQ(rows(), (QStringList{QString(), QStringLiteral("Eins")}));

    // A typed one stays, where its box began.
    newText(map, 70, 60);
    QTest::keyClicks(map.Text2, QStringLiteral("Zwei"));
    press(map, 600, 500);
    EXPECT_EQ(rows(), (QStringList{QString(), QStringLiteral("Eins"), QStringLiteral("Zwei")}));
    EXPECT_EQ(field(2, "\"Xmap\""), QStringLiteral("70"));
    EXPECT_EQ(ui::clipboardText(), QStringLiteral("Zwei"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Every road that ends the typing drops a new text left blank, as the press
// beside it does: the toolbar's "Ok", the overview that counts the entries,
// the table shown or hidden (F4). A typed one stays.
namespace {

void endANewText(forms::Map& map, bool typed, const std::function<void()>& end)
{
    newText(map, 50, 40);
    ASSERT_EQ(rows().size(), 3);
    ASSERT_FALSE(map.Text2->isHidden());
    if (typed)
        QTest::keyClicks(map.Text2, QStringLiteral("Zwei"));
    end();
    QApplication::processEvents();
    if (typed) {
        EXPECT_EQ(rows(), (QStringList{QString(), QStringLiteral("Eins"), QStringLiteral("Zwei")}));
    } else {
        EXPECT_EQ(rows(), (QStringList{QString(), QStringLiteral("Eins")}));
        EXPECT_TRUE(map.Text2->isHidden());
        EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
    }
    if (exchange::currentNotePad())
        exchange::currentNotePad()->close();
    QApplication::processEvents();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'\n').toStdString();
}

void okOfTheToolbar()
{
    ui::Toolbar& bar = *frmMDI->Toolbar1;
    ui::ToolbarButton& b = bar.Buttons(QStringLiteral("Ok"));
    bar.sync();
    QApplication::processEvents();
    mainwindow::Toolbar1_MouseUp(1, 0, float(b.Left() + b.Width() / 2.0), float(b.Top() + b.Height() / 2.0));
}

}  // namespace

TEST_F(TextBox, ANewTextLeftBlankGoesByTheToolbarsOk)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 400, 300)});
    endANewText(map, false, okOfTheToolbar);
    endANewText(map, true, okOfTheToolbar);
}

TEST_F(TextBox, ANewTextLeftBlankGoesByTheOverview)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 400, 300)});
    mainwindow::connectMeasureCommands(*frmMDI);
    endANewText(map, false, [] { frmMDI->mnuOverView->runCommand(); });
}

TEST_F(TextBox, ANewTextLeftBlankGoesByTheTableShownOrHidden)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 400, 300)});
    ASSERT_TRUE(frmMDI->Karte);
    ASSERT_TRUE(Tbl.loaded());
    endANewText(map, false, [] { ::mnuDBGridOn_Click(); });
}

TEST_F(TextBox, ExistingBlankOrEmptiedEntriesStayWhenPressedBeside)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), kPlaceholder, 200, 100),
                               text(QStringLiteral("Text2"), QStringLiteral("Zwei"), 400, 100)});
    const QStringList before = rows("*");
    press(map, 202, 102, 0, true);
    ASSERT_FALSE(map.Text2->isHidden());
    press(map, 600, 500);
    EXPECT_EQ(rows("*"), before);
    EXPECT_TRUE(map.Text2->isHidden());

    // An existing text emptied: stored empty, no question, still there.
    press(map, 402, 102, 0, true);
    ASSERT_EQ(map.Lesezeichen, QStringLiteral("3"));
    mapview::setBoxText(map.Text2, QString());
    press(map, 600, 500);
    EXPECT_EQ(rows(), (QStringList{QString(), kPlaceholder, QString()}));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// The press that closes the box of an active entry (a text, a line's label)
// is where the user places the next entry: a text window's selection stored
// by "Text" lands there, not at an earlier press or a resize's 0/0.
TEST_F(TextBox, APressBesideTheBoxIsWhereTheTextWindowsSelectionLands)
{
    const Row label = {QStringLiteral("Linie1"), QStringLiteral("Waldweg"), QStringLiteral("Arial"), 10, 0, 15, 0,
                       200, 100, 2, 0, 4};
    // The right press beside an active line's label is the line's own menu.
    const struct {
        const char* name;
        Row row;
        int button;
    } cases[] = {
        {"Text", text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100), 1},
        {"TextRightButton", text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100), 2},
        {"LineLabel", label, 1},
    };
    for (const auto& entry : cases) {
        const int button = entry.button;
        SCOPED_TRACE(entry.name);
        testenv::host().reset();
        nextMapSql << pointTableSql(QStringLiteral("Linie1"), {{100, 300}, {400, 120}});
        forms::Map& map = mapWith({entry.row});
        exchange::NewTextWindow();
        forms::frmNotePad* window = exchange::currentNotePad();
        ASSERT_NE(window, nullptr);
        window->Text1->setPlainText(QStringLiteral("Amsel Fink"));
        QTextCursor word = window->Text1->textCursor();
        word.setPosition(6);
        word.setPosition(10, QTextCursor::KeepAnchor);
        window->Text1->setTextCursor(word);

        press(map, 60, 50);
        ASSERT_EQ(map.XCross, 60);
        press(map, 202, 102, 0, true);
        ASSERT_EQ(map.Lesezeichen, QStringLiteral("2"));
        ASSERT_FALSE(map.Text2->isHidden());
        ui::setMousePointer(&map, ui::vbDefault);
        map.Form_MouseDown(button, 0, 500.4f, 350.6f);
        ASSERT_TRUE(map.Text2->isHidden());
        EXPECT_EQ(QPoint(map.XCross, map.YCross), QPoint(500, 351));
        // The click mark shows the new insertion point.
        EXPECT_FALSE(map.Line1->isHidden());
        EXPECT_FALSE(map.Line2->isHidden());
        const qsizetype before = rows().size();
        if (button == 2) {
            // "Text" in the pop-up the release shows.
            testenv::host().choosePopup(QStringLiteral("mnuTextEintrag"));
            map.Form_MouseUp(button, 0, 500.4f, 350.6f);
            ASSERT_EQ(testenv::host().popups().size(), 1);
        } else {
            map.Form_MouseUp(button, 0, 500.4f, 350.6f);
            frmMDI->mnuTextEintrag->trigger();
        }
        ASSERT_EQ(rows().size(), before + 1);
        EXPECT_EQ(rows().last(), QStringLiteral("Fink"));
        EXPECT_EQ(field(int(before), "\"Xmap\"||'|'||\"Ymap\""), QStringLiteral("500|351"));
        // The entry the box was open for keeps its place.
        EXPECT_EQ(field(1, "\"Xmap\"||'|'||\"Ymap\""), QStringLiteral("200|100"));
    }
}

// A click on the box, or a drag of it, is no click on the map: the press on
// the box and the drop use Map.XCross/YCross on the way (the box's corner,
// the move's displacement), and the insertion point is again the user's last
// click on the map afterwards. It was 0/0 after a click that moved nothing.
TEST_F(TextBox, AClickOrADragOfTheBoxLeavesTheInsertionPoint)
{
    for (const int travel : {0, 30}) {
        SCOPED_TRACE(travel);
        forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
        press(map, 60, 50);
        press(map, 202, 102, 0, true);
        ASSERT_FALSE(map.Text2->isHidden());
        const QPoint grab = map.Text2->pos() + QPoint(3, 3);
        pressAt(map, grab);
        if (travel)
            moveTo(map, grab + QPoint(travel, 0));
        releaseAt(map, grab + QPoint(travel, 0));
        EXPECT_EQ(QPoint(map.XCross, map.YCross), QPoint(60, 50));

        // The box closed as "Ok" closes it: "Text" stores the text window's
        // selection at that click.
        map.Text2->hide();
        exchange::NewTextWindow();
        forms::frmNotePad* window = exchange::currentNotePad();
        ASSERT_NE(window, nullptr);
        window->Text1->setPlainText(QStringLiteral("Fink"));
        QTextCursor all = window->Text1->textCursor();
        all.select(QTextCursor::Document);
        window->Text1->setTextCursor(all);
        const qsizetype before = rows().size();
        frmMDI->mnuTextEintrag->trigger();
        ASSERT_EQ(rows().size(), before + 1);
        EXPECT_EQ(field(int(before), "\"Xmap\"||'|'||\"Ymap\""), QStringLiteral("60|50"));
    }
}

TEST_F(TextBox, APressBesideAnOpenPictureIsTheNextInsertionPoint)
{
    forms::Map& map = mapWith({});
    press(map, 60, 50);
    map.imgBild->move(200, 100);
    map.imgBild->show();
    press(map, 500.4f, 350.6f);
    EXPECT_TRUE(map.imgBild->isHidden());
    EXPECT_EQ(QPoint(map.XCross, map.YCross), QPoint(500, 351));
    EXPECT_FALSE(map.Line1->isHidden());
    EXPECT_FALSE(map.Line2->isHidden());
}

TEST_F(TextBox, APressClosesTheOtherInPlaceControlsAndAsksAboutTheScale)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
    map.Lesezeichen = QStringLiteral("2");
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    const QStringList before = rows("*");

    // The scale window open: Yes ends the scale's definition and the press.
    ::frmMass->show();
    ASSERT_TRUE(frmMDI->frmMassShow());
    map.imgBild->show();
    testenv::host().answerMessage(ui::vbYes);
    press(map, 600, 500);
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Soll die Definition des Maßstabs beendet werden?"));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral(" Maßstab bearbeiten"));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2);
    EXPECT_FALSE(frmMDI->frmMassShow());
    EXPECT_FALSE(map.imgBild->isHidden());
    // No: the press goes on and closes the picture.
    ::frmMass->show();
    testenv::host().answerMessage(ui::vbNo);
    press(map, 600, 500);
    EXPECT_TRUE(map.imgBild->isHidden());
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Old"));  // the common end ran
    ::frmMass.unload();

    // The picture with Ctrl: its foot at the press, the picture stays.
    map.imgBild->show();
    press(map, 300, 250, 2);
    EXPECT_FALSE(map.imgBild->isHidden());
    EXPECT_FALSE(map.imgRfLine->isHidden());
    EXPECT_EQ(map.imgRfLine->pos(), QPoint(292, 242));
    EXPECT_TRUE(map.BezugPunkt);
    EXPECT_EQ(field(1, "\"Xline\"||'/'||\"Yline\""), QStringLiteral("300/250"));

    // The text box and the picture both open: all go, nothing stored.
    map.imgBild->show();
    map.Text2->show();
    map.Text2->Tag = QStringLiteral("Change");
    mapview::setBoxText(map.Text2, QStringLiteral("Zwei"));
    press(map, 600, 500);
    EXPECT_TRUE(map.imgBild->isHidden());
    EXPECT_TRUE(map.imgRfLine->isHidden());
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_EQ(rows().last(), QStringLiteral("Eins"));

    // The reference point alone goes, with the common end.
    map.imgRfLine->show();
    map.Text2->Tag = QStringLiteral("Neu");
    press(map, 600, 500);
    EXPECT_TRUE(map.imgRfLine->isHidden());
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Old"));

    // The figure frame goes without the common end.
    map.lblShape->show();
    map.Text2->Tag = QStringLiteral("Neu");
    press(map, 600, 500);
    EXPECT_TRUE(map.lblShape->isHidden());
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Neu"));
    EXPECT_FALSE(map.Line1->isVisible());  // no click mark either
    EXPECT_EQ(testenv::host().messages().size(), 2);
}

// --- the reference point by a press -------------------------------------

TEST_F(TextBox, CtrlPressBesideANewTextSetsItsReferencePoint)
{
    forms::Map& map = mapWith({});
    newText(map, 50, 40);
    QTest::keyClicks(map.Text2, QStringLiteral("Amsel"));
    press(map, 300.4f, 200.6f, 2);
    EXPECT_EQ(rows().last(), QStringLiteral("Amsel"));
    EXPECT_EQ(field(1, "\"Xline\""), QStringLiteral("300"));
    EXPECT_EQ(field(1, "\"Yline\""), QStringLiteral("201"));
    EXPECT_FALSE(map.imgRfLine->isHidden());
    EXPECT_EQ(map.imgRfLine->pos(), QPoint(292, 193));
    EXPECT_TRUE(map.BezugPunkt);
    EXPECT_FALSE(map.Text2->isHidden());
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Text2"));

    // A new text while the box shows pops up the entry's menu and ends
    // there: nothing is added. A press beside closes the box.
    const qsizetype before = rows().size();
    testenv::host().dismissPopup();
    newText(map, 80, 40);
    EXPECT_EQ(rows().size(), before);
    map.BezugPunkt = false;
    press(map, 600, 450);
    ASSERT_TRUE(map.Text2->isHidden());

    // Ctrl with Shift: stored and closed as by a plain press.
    newText(map, 80, 40);
    QTest::keyClicks(map.Text2, QStringLiteral("Drossel"));
    map.BezugPunkt = false;
    press(map, 500, 400, 3);
    EXPECT_EQ(rows().last(), QStringLiteral("Drossel"));
    EXPECT_EQ(field(2, "\"Xline\""), QStringLiteral("0"));
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_FALSE(map.BezugPunkt);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// --- keys ----------------------------------------------------------------

TEST_F(TextBox, CtrlArrowsMoveTheEntryAndTheBoxOnePixel)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
    press(map, 202, 102, 0, true);
    const QPoint box = map.Text2->pos();
    QTest::keyClick(map.Text2, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(field(1, "\"Xmap\""), QStringLiteral("201"));
    EXPECT_EQ(map.Text2->pos(), box + QPoint(1, 0));
    QTest::keyClick(map.Text2, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(field(1, "\"Ymap\""), QStringLiteral("99"));
    EXPECT_EQ(map.Text2->pos(), box + QPoint(1, -1));
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    // Without Ctrl the caret moves; the entry stays.
    QTest::keyClick(map.Text2, Qt::Key_Left);
    EXPECT_EQ(field(1, "\"Xmap\""), QStringLiteral("201"));
    EXPECT_EQ(boxText(map), QStringLiteral("Eins"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(TextBox, WithTheReferencePointActiveArrowsMoveItAndEscRemovesIt)
{
    Row marked = text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100, 201);
    marked[9] = 300;  // Xline, Yline
    marked[10] = 250;
    forms::Map& map = mapWith({marked});
    dao::Recordset rs = doc::rsMapData;
    rs.setBookmark(QStringLiteral("2"));
    map.Lesezeichen = QStringLiteral("2");
    map.imgRfLine->move(292, 242);
    map.imgRfLine->show();
    map.BezugPunkt = true;
    int key = ui::vbKeyLeft;
    map.Form_KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(field(1, "\"Xline\""), QStringLiteral("299"));
    EXPECT_EQ(map.imgRfLine->pos(), QPoint(291, 242));
    key = ui::vbKeyDown;
    map.Form_KeyDown(key, 0);
    EXPECT_EQ(field(1, "\"Yline\""), QStringLiteral("251"));

    key = ui::vbKeyEscape;
    map.Form_KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(field(1, "\"Xline\"||'/'||\"Yline\""), QStringLiteral("0/0"));
    EXPECT_TRUE(map.imgRfLine->isHidden());
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
    EXPECT_EQ(rows().size(), 2);  // the entry itself stays
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(TextBox, EscSwitchesTheMagnifierOffAndShiftEnterClosesAPicture)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
    press(map, 202, 102, 0, true);
    ASSERT_FALSE(map.Text2->isHidden());
    // The magnifier on: Esc switches it off and goes on to the box.
    ui::Toolbar& bar = *frmMDI->Toolbar1;
    for (int i = 1; i <= bar.count(); ++i) {
        bar.Buttons(i).setKey(QString());
        bar.Buttons(i).setVisible(i <= 18);
    }
    bar.Buttons(5).setKey(QStringLiteral("Lupe"));
    bar.sync();
    mainwindow::setButtonTag(mainwindow::toolbarButton(QStringLiteral("Lupe")), QStringLiteral("ein"));
    int key = ui::vbKeyEscape;
    map.Form_KeyDown(key, 0);
    EXPECT_EQ(key, ui::vbKeyEscape);
    EXPECT_EQ(mainwindow::buttonTag(mainwindow::toolbarButton(QStringLiteral("Lupe"))), QStringLiteral("aus"));
    EXPECT_FALSE(map.Text2->isHidden());
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // Only the picture open, nothing waiting: Shift+Enter closes it and
    // stores nothing; the key goes on.
    map.Text2->hide();
    map.Text2->Tag = QStringLiteral("Old");
    map.imgBild->show();
    const QStringList before = rows("*");
    key = ui::vbKeyReturn;
    map.Form_KeyDown(key, 1);
    EXPECT_EQ(key, ui::vbKeyReturn);
    EXPECT_TRUE(map.imgBild->isHidden());
    EXPECT_EQ(rows("*"), before);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(TextBox, AFullBoxSwallowsEveryKeyButPauseAndF1)
{
    forms::Map& map = mapWith({});
    newText(map, 50, 40);
    const QString full(254, QLatin1Char('a'));
    mapview::setBoxText(map.Text2, full);
    const QString tooLong = QStringLiteral("Eine Textbox kann maximal nur 255 Zeichen enthalten.\nBitte öffnen Sie "
                                           "eine andere Textbox, wenn Sie noch mehr Text schreiben wollen.");
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case swallowed[] = {{Qt::Key_B, {}},         {Qt::Key_Backspace, {}}, {Qt::Key_Escape, {}},
                              {Qt::Key_Return, Qt::ShiftModifier}, {Qt::Key_Delete, Qt::ControlModifier},
                              {Qt::Key_Right, Qt::ControlModifier}};
    for (const Case& c : swallowed) {
        // A modifier is a key of its own, pressed first.
        const int keys = c.modifiers == Qt::NoModifier ? 1 : 2;
        testenv::host().reset();
        for (int i = 0; i < keys; ++i)
            testenv::host().answerMessage(ui::vbOK);
        QTest::keyClick(map.Text2, c.key, c.modifiers);
        EXPECT_EQ(testenv::host().messages(), QStringList(keys, tooLong)) << c.key;
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Text zu lang"));
        EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly + ui::vbInformation);
        EXPECT_EQ(boxText(map), full) << c.key;
        EXPECT_FALSE(map.Text2->isHidden());
    }
    EXPECT_EQ(rows().last(), kPlaceholder);

    // Pause asks whether to end; No lets the key go on, without the message.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbNo);
    QTest::keyClick(map.Text2, Qt::Key_Pause);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text,
              QStringLiteral(" Die Taste 'Pause / Unterbrechen' wurde gedrückt\n Soll das Programm beendet werden ?"));
    // F1 opens the help's start page.
    testenv::host().reset();
    QTest::keyClick(map.Text2, Qt::Key_F1);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Help).size(), 1);
    EXPECT_EQ(boxText(map), full);
}

TEST_F(TextBox, EscAndDeleteGiveUpOrDeleteTheEntry)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
    press(map, 202, 102, 0, true);
    // Delete in a box with text deletes a character.
    QTest::keyClick(map.Text2, Qt::Key_Home);
    QTest::keyClick(map.Text2, Qt::Key_Delete);
    EXPECT_EQ(boxText(map), QStringLiteral("ins"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // Ctrl+Delete asks to delete the entry; No keeps it.
    testenv::host().answerMessage(ui::vbNo);
    QTest::keyClick(map.Text2, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(rows().size(), 2);
    ASSERT_FALSE(map.Text2->isHidden());
    // Esc asks too; Yes deletes.
    testenv::host().answerMessage(ui::vbYes);
    QTest::keyClick(map.Text2, Qt::Key_Escape);
    EXPECT_EQ(testenv::host().messages().size(), 2);
    EXPECT_EQ(rows().size(), 1);
    EXPECT_TRUE(map.Text2->isHidden());
}

// --- the frame and the band -----------------------------------------------

namespace {

const QRgb kGround = qRgb(0, 160, 0);

// Draws the band around a box at (100, 60), 50 × 20, for an entry of this
// Typ and frame code, on a green map; returns the stored picture.
QImage bandOf(int typ, int ra, bool shown = true)
{
    Row row = text(QStringLiteral("Text1"), QStringLiteral("Eins"), 800, 600, typ);
    row[6] = ra;
    // A row of Typ 4 is drawn as a line: it gets its vertices, far from the box.
    if (typ == 4)
        nextMapSql = {pointTableSql(QStringLiteral("Text1"), {{900, 700}, {950, 700}})};
    forms::Map& map = openMap({header(), row}, QSize(1000, 750), kGround);
    entries::arrPalette(12) = gdi::vbRGB(255, 0, 0);
    hHatchBrush = gdi::CreateHatchBrush(gdi::HS_FDIAGONAL, 0);
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    map.Text2->setGeometry(100, 60, 50, 20);
    map.Text2->setVisible(shown);
    map.surface().Refresh();
    mapview::Draw_TextRahmen();
    return map.surface().Image();
}

// The band's pixels on the four sides at d pixels outside the box.
bool bandAt(const QImage& image, int d)
{
    const QPoint probes[] = {{100 - d, 70}, {149 + d, 70}, {125, 60 - d}, {125, 79 + d}};
    for (QPoint p : probes)
        if ((image.pixel(p) | 0xff000000u) == kGround)
            return false;
    return true;
}

bool untouchedAt(const QImage& image, int d)
{
    const QPoint probes[] = {{100 - d, 70}, {149 + d, 70}, {125, 60 - d}, {125, 79 + d}};
    for (QPoint p : probes)
        if ((image.pixel(p) | 0xff000000u) != kGround)
            return false;
    return true;
}

}  // namespace

TEST_F(TextFrame, FrameAndBandByPixelProbes)
{
    const QRgb red = qRgb(255, 0, 0);
    {
        const QImage image = bandOf(0, 112);  // width 1, colour 12
        EXPECT_EQ(image.pixel(100, 60) | 0xff000000u, red);
        EXPECT_EQ(image.pixel(149, 79) | 0xff000000u, red);
        EXPECT_EQ(image.pixel(149, 60) | 0xff000000u, red);
        EXPECT_NE(image.pixel(150, 80) | 0xff000000u, red);
        for (int d = 7; d <= 10; ++d)
            EXPECT_TRUE(bandAt(image, d)) << d;
        EXPECT_TRUE(untouchedAt(image, 6));
        EXPECT_TRUE(untouchedAt(image, 11));
    }
    {
        const QImage image = bandOf(1, 512);  // width 5
        for (int d = 11; d <= 14; ++d)
            EXPECT_TRUE(bandAt(image, d)) << d;
        EXPECT_TRUE(untouchedAt(image, 10));
        EXPECT_TRUE(untouchedAt(image, 15));
    }
    {
        const QImage image = bandOf(0, -112);  // frame off: band, no frame
        EXPECT_EQ(image.pixel(100, 60) | 0xff000000u, kGround);
        for (int d = 7; d <= 10; ++d)
            EXPECT_TRUE(bandAt(image, d)) << d;
    }
    for (int typ : {2, 4}) {
        const QImage image = bandOf(typ, 112);
        EXPECT_EQ(image.pixel(100, 60) | 0xff000000u, kGround) << typ;
        EXPECT_TRUE(untouchedAt(image, 8)) << typ;
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(TextFrame, AHiddenBoxReadsNoRow)
{
    const QImage image = bandOf(0, 112, false);
    EXPECT_TRUE(untouchedAt(image, 8));
    // The current row gone: reading it would fail and ask.
    doc::rsMapData.Delete();
    mapview::Draw_TextRahmen();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// --- a stored edit keeps the entry's place and frame -----------------------

namespace {

enum class Store { ToolbarOk, FontWindow, PressBeside };

struct EditCase {
    const char* name;
    float bzf;  // 2: 50 %
    bool typed;  // typed in place; else a row as an import leaves it: odd place, no frame code
    Store store;
};

class StoredEdit : public InPlace, public ::testing::WithParamInterface<EditCase> {};

}  // namespace

// A text clicked, "X" typed at its end (or made bold in the font window) and
// stored: its text changes, its place (to the map pixel, at any zoom) and
// its frame code stay, however the store is asked for.
TEST_P(StoredEdit, KeepsThePlaceAndTheFrameCode)
{
    const EditCase& c = GetParam();
    Row imported = text(QStringLiteral("Text1"), QStringLiteral("Erle"), 901, 93);
    forms::Map& map = mapWith(c.typed ? QVector<Row>{} : QVector<Row>{imported});
    if (c.bzf != 1.0f)
        mapview::Set_Zoom(c.bzf);
    if (c.typed) {
        newText(map, 450, 46);
        mapview::setBoxText(map.Text2, QString());
        QTest::keyClicks(map.Text2, QStringLiteral("Erle"));
        QTest::keyClick(map.Text2, Qt::Key_Return, Qt::ShiftModifier);
    }
    ASSERT_EQ(rows().size(), 2);
    const QStringList before = rows("\"Xmap\", \"Ymap\", \"RA\", \"Schrift\"");
    const QStringList place = before[1].split(u'|');
    const QPoint window(mapview::mapToWindow(place[0].toInt(), map.SX, map.Bzf),
                        mapview::mapToWindow(place[1].toInt(), map.SY, map.Bzf));
    press(map, float(window.x() + 2), float(window.y() + 2), 0, true);
    ASSERT_FALSE(map.Text2->isHidden());
    ASSERT_EQ(boxText(map), QStringLiteral("Erle"));

    QString stored = QStringLiteral("ErleX");
    QString schrift = place[3];
    if (c.store == Store::FontWindow) {
        entries::Show_Schrift();
        ::frmSchrift->chkFett->setChecked(true);
        ::frmSchrift->cmdTake->click();
        stored = QStringLiteral("Erle");
        schrift += QStringLiteral("-B");
    } else {
        QTest::keyClick(map.Text2, Qt::Key_End);
        QTest::keyClicks(map.Text2, QStringLiteral("X"));
        if (c.store == Store::ToolbarOk) {
            ui::Toolbar& bar = *frmMDI->Toolbar1;
            bar.sync();
            QCoreApplication::processEvents();
            QTest::mouseClick(bar.Buttons(QStringLiteral("Ok")).widget(), Qt::LeftButton);
        } else {
            press(map, float(window.x() + 200), float(window.y() + 150));
        }
    }
    EXPECT_EQ(rows(), (QStringList{rows()[0], stored}));
    EXPECT_EQ(rows("\"Xmap\", \"Ymap\", \"RA\"")[1], QStringList(place.mid(0, 3)).join(u'|'));
    EXPECT_EQ(field(1, "\"Schrift\""), schrift);
    if (!c.typed) {
        EXPECT_EQ(field(1, "\"RA\""), QStringLiteral("0"));
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StoredEdit,
    ::testing::Values(EditCase{"TypedThenToolbarOk", 1.0f, true, Store::ToolbarOk},
                      EditCase{"TypedThenToolbarOkAtHalf", 2.0f, true, Store::ToolbarOk},
                      EditCase{"TypedThenFontWindow", 1.0f, true, Store::FontWindow},
                      EditCase{"ImportedThenToolbarOk", 1.0f, false, Store::ToolbarOk},
                      EditCase{"ImportedThenFontWindowAtHalf", 2.0f, false, Store::FontWindow},
                      EditCase{"ImportedThenPressBesideAtHalf", 2.0f, false, Store::PressBeside}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

