// The object menu's entry commands: the tool windows and procedures they
// start, paste by way of the clipboard window, the figure submenu, the
// reports by kind, marking, aligning and removing a reference line.
#include "document/EntryDatabase.h"
#include "entries/FigureWindows.h"
#include "entries/LineAreaWindows.h"
#include "entries/PropTransfer.h"
#include "entries/PropertyWindows.h"
#include "entries/MarkedEntries.h"
#include "entries/frmDigi.h"
#include "entries/FillWindow.h"
#include "entries/LineEndsWindow.h"
#include "entries/LineStyleWindow.h"
#include "entries/WidthWindow.h"
#include "gridsquares/RasterMenus.h"
#include "gridsquares/frmRaster.h"
#include "printing/frmBMP_Info.h"
#include "exchange/frmClipboard.h"
#include "mainwindow/ObjectMenu.h"
#include "mainwindow/frmMDI.h"
#include "gridsquares/GridLabels.h"
#include "mapview/RedrawFixture.h"
#include "mapview/TextBox.h"
#include "platform/ui/Clipboard.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// Chooses the item as the user would once the program has enabled it.
void choose(ui::MenuItem* item)
{
    // Climbs from the item to its topmost menu, so the states left by earlier commands, on the
    // item or on a menu above it, do not decide whether the trigger takes effect. A test that
    // needs an item's real enabled state must read it first or call trigger() itself.
    for (ui::MenuItem* i = item; i; i = i->parentItem()) {
        i->setEnabled(true);
        i->setVisible(true);
    }
    item->trigger();
}

// The usual starting map: two plain text entries. Text2 is the last row, which several tests rely
// on when they read last() from the table.
forms::Map& openTexts()
{
    return openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 50, 50),
                    text(QStringLiteral("Text2"), QStringLiteral("Drossel"), 80, 120)});
}

class ObjectMenu : public ::testing::Test {
protected:
    // The clipboard is shared by the whole process and the paste item follows it, so it is emptied
    // on both sides of each test.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

}  // namespace

TEST(ObjectMenuRules, TheReportByKind)
{
    using mainwindow::EntryReport;
    // The report depends on the type number and on the beginning of the id together: type 4 gives
    // Areas for "Flaeche1", Lines for "Linie2 - 12" and None for "Text1". Negative types and those
    // from 104 up give None even when the id would fit.
    const struct {
        int typ;
        const char* id;
        EntryReport report;
    } cases[] = {
        {40, "Flaeche3", EntryReport::Areas},    {4, "Flaeche1", EntryReport::Areas},
        {4, "Linie2 - 12", EntryReport::Lines},  {40, "Linie1", EntryReport::Lines},
        {4, "Text1", EntryReport::None},         {20, "Figur1", EntryReport::Areas},
        {23, "Figur4", EntryReport::Areas},      {104, "Flaeche1", EntryReport::None},
        {-4, "Linie1", EntryReport::None},       {121, "Figur1", EntryReport::None},
        {5, "Bild", EntryReport::None},          {24, "Figur1", EntryReport::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mainwindow::reportFor(c.typ, QString::fromUtf8(c.id)), c.report) << c.typ << " " << c.id;
}

TEST(ObjectMenuRules, FigureItemsByKind)
{
    // Types 24 and 121 have the figure items enabled here, although the rule for reports gives
    // None for them. The two rules must not be merged into one.
    const struct {
        int typ;
        bool on;
    } cases[] = {{121, true}, {16, true}, {-21, false}, {20, true}, {24, true}, {100, false},
                 {120, true}, {216, true}, {0, false},  {25, false}, {4, false}};
    for (const auto& c : cases)
        EXPECT_EQ(mainwindow::figureItemsEnabled(c.typ), c.on) << c.typ;
}

TEST_F(ObjectMenu, OpeningTheFigureSubmenuFollowsTheActiveRow)
{
    // The types 121, 16 and -21 are taken from the figureItemsEnabled table, so this test checks
    // that the submenu applies that rule to the active row.
    forms::Map& map = openMap({header(), text(QStringLiteral("Figur1"), QStringLiteral("Kreis"), 10, 10, 121),
                               text(QStringLiteral("Plan\x1f"), QStringLiteral("A1"), 30, 30, 16),
                               text(QStringLiteral("Figur2"), QStringLiteral("Kreis"), 50, 50, -21)});
    QMenu* submenu = frmMDI->mnuFigur->subMenu();
    ASSERT_NE(submenu, nullptr);
    for (const auto& [id, on] : {std::pair{"Figur1", true}, {"Figur2", false}, {"Plan\x1f", true}}) {
        // The selection has to come before the signal, because the handler looks at the row that
        // is active when the submenu opens.
        selectEntry(map, QString::fromUtf8(id));
        // Stands in for opening the submenu: Qt emits this signal just before a menu is shown, so
        // the handler runs without a pop-up on the screen.
        emit submenu->aboutToShow();
        EXPECT_EQ(frmMDI->mnuFigFill->Enabled(), on) << id;
        EXPECT_EQ(frmMDI->mnuFigKorr->Enabled(), on) << id;
    }
}

TEST_F(ObjectMenu, ItemsOpenTheirToolWindows)
{
    forms::Map& map = openTexts();
    // A value the program must overwrite; the "Neu" checked further down then proves that
    // mnuFigDraw wrote the tag.
    map.lblShape->Tag = QStringLiteral("Old");
    // A text is active: the line-style and fill windows say so and open all the same.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    // Each function returns null while its window is not loaded, so a command that opens nothing
    // is reported under its item's name instead of failing at a later access.
    const struct {
        ui::MenuItem* item;
        std::function<QWidget*()> window;
    } cases[] = {
        {frmMDI->mnuLnStil, [] { return ::frmLnStil.loaded() ? ::frmLnStil.get() : nullptr; }},
        {frmMDI->mnuFl_Digi, [] { return ::frmDigi.loaded() ? ::frmDigi.get() : nullptr; }},
        {frmMDI->mnuFill, [] { return ::frmFill.loaded() ? ::frmFill.get() : nullptr; }},
        {frmMDI->mnuFigKorr, [] { return ::frmFigur.loaded() ? ::frmFigur.get() : nullptr; }},
        {frmMDI->mnuPropTransfer, [] { return ::frmPropTransfer.loaded() ? ::frmPropTransfer.get() : nullptr; }},
    };
    for (const auto& c : cases) {
        // The map's active entry stays the same for all commands. The first and the third, line
        // style and fill, raise the two messages answered above.
        choose(c.item);
        QWidget* w = c.window();
        ASSERT_NE(w, nullptr) << c.item->Name().toStdString();
        EXPECT_TRUE(w->isVisible()) << c.item->Name().toStdString();
    }
    // The flags on frmMDI are separate from the windows being visible: the fill window is open as
    // well, yet its flag stays false.
    EXPECT_TRUE(frmMDI->PropTransferfrm());
    EXPECT_TRUE(frmMDI->LnStilfrm());
    EXPECT_FALSE(frmMDI->Fillfrm());  // not set up for a text
    ::frmFigur.unload();
    // frmFigur was already opened by mnuFigKorr and has just been unloaded, so finding it loaded
    // again is the work of this command.
    choose(frmMDI->mnuFigDraw);
    EXPECT_EQ(map.lblShape->Tag, QStringLiteral("Neu"));
    EXPECT_TRUE(::frmFigur.loaded() && ::frmFigur->isVisible());
    const QStringList messages = testenv::host().messages();
    // The messages come in the order of the table, the line-style one first and the fill one
    // second. Only their ends are compared.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("\nKeine Linie ausgewählt."))) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].endsWith(QStringLiteral("\rObjekt kann nicht schraffiert werden"))) << messages[1].toStdString();
}

TEST_F(ObjectMenu, FigureFillGivesAGridSquaresSamplesTheGridTextColour)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Plan\x1f"), QStringLiteral("A1"), 30, 30, 16),
                               text(QStringLiteral("Figur1"), QStringLiteral("Kreis"), 10, 10, 20)});
    // A colour that none of the eight samples has by itself, as the first loop confirms for a
    // figure. Any sample found with it later must have taken it from this variable.
    gridsquares::nGridTextColor = gdi::vbRGB(0, 128, 255);
    selectEntry(map, QStringLiteral("Figur1"));
    choose(frmMDI->mnuFigFill);
    ASSERT_TRUE(::frmFill.loaded());
    EXPECT_TRUE(::frmFill->isVisible());
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(::frmFill->Shape[size_t(i)]->BorderColor(), gridsquares::nGridTextColor) << i;
    // The window is still open from the figure, so the second command has to recolour samples that
    // already exist and not only set up new ones.
    selectEntry(map, QStringLiteral("Plan\x1f"));
    choose(frmMDI->mnuFigFill);
    // Sample 0 is the exception: it keeps its own border colour while samples 1 to 7 take the grid
    // text colour.
    EXPECT_NE(::frmFill->Shape[0]->BorderColor(), gridsquares::nGridTextColor);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(::frmFill->Shape[size_t(i)]->BorderColor(), gridsquares::nGridTextColor) << i;
    // The variable is global and would carry the colour into the tests that run afterwards.
    gridsquares::nGridTextColor = 0;
}

TEST_F(ObjectMenu, PasteShowsAPictureBeforeText)
{
    openTexts();
    // Holds a picture and a text at once, so the test sees which of them the command prefers. The
    // clipboard takes ownership in setMimeData, so nothing is deleted here.
    auto* both = new QMimeData;
    QImage picture(12, 8, QImage::Format_RGB888);
    picture.fill(Qt::red);
    both->setImageData(picture);
    both->setText(QStringLiteral("Amsel"));
    QGuiApplication::clipboard()->setMimeData(both);

    frmMDI->mnuEintrPaste_Click();

    ASSERT_TRUE(::frmClipboard.loaded());
    // The window stays loaded after the clipboard is emptied, which keeps this reference valid for
    // the last check.
    forms::frmClipboard& w = *::frmClipboard;
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Tag, QStringLiteral("Img"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Bild in der Zwischenablage"));
    EXPECT_EQ(w.btnInsert->text(), QStringLiteral("Bild in die Karte einfügen"));
    EXPECT_EQ(w.btnReplace->text(), QStringLiteral("Bild ersetzen"));
    EXPECT_EQ(w.lblInfo->text(), QStringLiteral("Bild in der Zwischenablage:"));
    EXPECT_TRUE(w.txtBox->isHidden());
    // The odd size identifies the picture as the one placed on the clipboard.
    EXPECT_EQ(w.imgBild->pixmap().size(), QSize(12, 8));

    // An empty clipboard shows nothing and the window forgets its content.
    QGuiApplication::clipboard()->clear();
    frmMDI->mnuEintrPaste_Click();
    // The tag tells which kind of content the window holds, "Img" or "Txt"; empty means neither.
    EXPECT_EQ(w.Tag, QString());
}

TEST_F(ObjectMenu, PasteOfTextOffersReplacingOnlyWhileATextIsEdited)
{
    forms::Map& map = openTexts();
    for (bool editing : {false, true}) {
        // A visible Text2 box is what counts as a text being edited, and only then is there
        // something to replace.
        map.Text2->setVisible(editing);
        QGuiApplication::clipboard()->setText(QStringLiteral("Singdrossel"));
        frmMDI->mnuEintrPaste_Click();
        // Fetched again in each round, after the command, so it refers to the window as that paste
        // left it.
        forms::frmClipboard& w = *::frmClipboard;
        EXPECT_EQ(w.Tag, QStringLiteral("Txt"));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Text in der Zwischenablage"));
        EXPECT_EQ(w.lblInfo->text(), QStringLiteral("Text in der Zwischenablage:"));
        EXPECT_EQ(w.txtBox->toPlainText(), QStringLiteral("Singdrossel"));
        EXPECT_FALSE(w.txtBox->isHidden());
        EXPECT_TRUE(w.imgBild->isHidden());
        // isHidden() tells whether the button itself was hidden, regardless of whether the window
        // around it is on the screen.
        EXPECT_EQ(!w.btnReplace->isHidden(), editing);
    }
}

TEST_F(ObjectMenu, PasteOfBlanksDoesNothingAndOfACopiedEntryInsertsIt)
{
    forms::Map& map = openTexts();
    const QStringList before = rowsInFile(entryDbPath());
    // Three blanks are text to the clipboard but nothing worth pasting: neither the window nor a
    // new row may result.
    QGuiApplication::clipboard()->setText(QStringLiteral("   "));
    frmMDI->mnuEintrPaste_Click();
    EXPECT_FALSE(::frmClipboard.loaded());
    EXPECT_EQ(rowsInFile(entryDbPath()), before);

    // Copying works on the active entry, here with its edit box filled and open as when the user
    // is editing it.
    selectEntry(map, QStringLiteral("Text2"));
    mapview::setBoxText(map.Text2, QStringLiteral("Drossel"));
    map.Text2->show();
    choose(frmMDI->mnuEintrCopy);
    // The leading "#" distinguishes a copied entry from ordinary text. It makes the next paste
    // insert a row directly instead of opening the clipboard window.
    ASSERT_TRUE(QGuiApplication::clipboard()->text().startsWith(u'#'));
    frmMDI->mnuEintrPaste_Click();
    EXPECT_FALSE(::frmClipboard.loaded());
    const QStringList texts = rowsInFile(entryDbPath(), "\"Eintrag\"");
    // Exactly one row is added, and it stands at the end with the text of the copied entry.
    ASSERT_EQ(texts.size(), before.size() + 1);
    EXPECT_EQ(texts.last(), QStringLiteral("Drossel"));
}

// "Einfügen" follows the clipboard whatever command changed it last, and the
// heading that a pop-up gave the menu does not stay in the menu bar's menu.
TEST_F(ObjectMenu, PasteFollowsTheClipboardAndTheHeadingOnlyThePopUp)
{
    openTexts();
    // Forced off first, so the enabled state below can only come from the change of the clipboard.
    frmMDI->mnuEintrPaste->setEnabled(false);
    ui::setClipboardText(QStringLiteral("#Revier Nord"));
    EXPECT_TRUE(frmMDI->mnuEintrPaste->Enabled());
    // Cleared through Qt and not through the program's own helper; the item must notice this just
    // the same.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(frmMDI->mnuEintrPaste->Enabled());
    QImage picture(4, 4, QImage::Format_RGB888);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    EXPECT_TRUE(frmMDI->mnuEintrPaste->Enabled());

    frmMDI->mnuObjItem->setCaption(QStringLiteral("Planquadrat 3"));
    frmMDI->mnuObjItem->setVisible(true);
    // This flag decides what mnuObjekt_Click does with the heading: set, the heading stays;
    // cleared, the same call hides it again.
    frmMDI->mnuObjekt->setPoppedUp(true);
    frmMDI->mnuObjekt_Click();
    EXPECT_TRUE(frmMDI->mnuObjItem->Visible());
    frmMDI->mnuObjekt->setPoppedUp(false);
    frmMDI->mnuObjekt_Click();
    EXPECT_FALSE(frmMDI->mnuObjItem->Visible());
}

TEST_F(ObjectMenu, MarkingMarksTheActiveEntryAndWritesItsHint)
{
    forms::Map& map = openTexts();
    // Makes Text2 both the active entry and the open edit box. Marking then has to close the box
    // as well as change the row.
    selectEntry(map, QStringLiteral("Text2"));
    map.Text2->show();
    choose(frmMDI->mnuMark);
    EXPECT_TRUE(map.Text2->isHidden());
    // Marking is kept in the table itself, as a changed type: the last row, Text2, now reads 200.
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"Typ\"").last(), QStringLiteral("200"));
    ui::PanelStatusBar& bar = *frmMDI->InfoBar;
    EXPECT_EQ(bar.panelText(1), QStringLiteral("Einträge markieren:"));
    EXPECT_EQ(bar.panelText(2), QStringLiteral(" Mauszeiger auf einen Eintrag setzen, SHIFT-Taste und linke Maustaste "
                                               "drücken. Mehrere Einträge können markiert und anschließend justiert, "
                                               "verschoben oder gelöscht werden."));
    EXPECT_EQ(bar.panelText(3), QString());
    // The tag records which hint the bar is showing, next to the text of its panels.
    EXPECT_EQ(bar.Tag, QStringLiteral("MK"));
}

TEST_F(ObjectMenu, BottomAlignsLikeTheToolbarButton)
{
    QImage picture(120, 40, QImage::Format_RGB888);
    picture.fill(Qt::red);
    // Builds the same rows for both maps, so any difference in the results comes from the way the
    // command was started.
    const auto rows = [] {
        return QVector<Row>{header(),
                            {QStringLiteral("Bild"), QStringLiteral("Bild.bmp"), QStringLiteral("-"), 0, 0, 15, 0, 300,
                             200, 0, 0, 205},
                            text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 10, 10, 100, 14),
                            text(QStringLiteral("Text2"), QStringLiteral("Drossel"), 40, 90, 100, 9)};
    };
    // The folder must be set and must contain Bild.bmp before openMap runs, since the row "Bild"
    // names that picture.
    nextMapFolder = testenv::tempDir();
    ASSERT_TRUE(picture.save(nextMapFolder + QStringLiteral("/Bild.bmp")));
    openMap(rows());
    const QStringList before = rowsInFile(entryDbPath());
    choose(frmMDI->mnuJust(4));
    const QStringList byMenu = rowsInFile(entryDbPath());

    // A fresh folder gives the second run an untouched table; without it the entries would already
    // be aligned.
    nextMapFolder = testenv::tempDir();
    ASSERT_TRUE(picture.save(nextMapFolder + QStringLiteral("/Bild.bmp")));
    openMap(rows());
    // Called directly with the same number as the index of the menu item, mnuJust(4).
    entries::Eintraege_Justieren(4);
    EXPECT_EQ(byMenu, rowsInFile(entryDbPath()));
    // Without this check two runs that both did nothing would count as equal.
    EXPECT_NE(byMenu, before);
    EXPECT_EQ(byMenu[1], before[1]);  // the reference entry stays
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Justieren"));
}

TEST_F(ObjectMenu, RemovingAReferenceLine)
{
    const QString none = QStringLiteral("VELKOR hat keinen aktivierten Eintrag\nmit einer Bezugslinie gefunden.");
    Row withLine = text(QStringLiteral("Text2"), QStringLiteral("Drossel"), 80, 120);
    // Fields 9 and 10 are the end of the reference line, the columns Xline and Yline read back at
    // the end of the test.
    withLine[9] = 200;
    withLine[10] = 220;
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 50, 50), withLine});
    const QStringList before = rowsInFile(entryDbPath());

    // No marker shown, or an entry without a reference line: only the message.
    for (const char* id : {"Text2", "Text1"}) {
        selectEntry(map, QString::fromLatin1(id));
        // Each round breaks one of two conditions: Text2 has a line but its marker is hidden,
        // while Text1 has the marker shown but no line. Both must end in the same message.
        map.imgRfLine->setVisible(QByteArray(id) == "Text1");
        // Drops the message of the round before, because the list is compared as a whole.
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK);
        choose(frmMDI->mnuDelRfline);
        ASSERT_EQ(testenv::host().messages(), QStringList{none}) << id;
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Bezugslinie"));
        EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbInformation);
        EXPECT_EQ(rowsInFile(entryDbPath()), before);
    }

    selectEntry(map, QStringLiteral("Text2"));
    map.imgRfLine->show();
    // A number the redraw will replace; finding it changed afterwards is the sign that the map was
    // drawn again.
    map.RcNr = -7;
    testenv::host().reset();
    choose(frmMDI->mnuDelRfline);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // Zero in both columns stands for "no reference line". Text2 is the last row, so last() reads
    // its values.
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"Xline\", \"Yline\"").last(), QStringLiteral("0|0"));
    EXPECT_TRUE(map.imgRfLine->isHidden());
    EXPECT_FALSE(map.BezugPunkt);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_NE(map.RcNr, -7);  // redrawn
}

TEST_F(ObjectMenu, PictureItemAndToolbarKeyAskForAFileAtTheLastClick)
{
    forms::Map& map = openTexts();
    map.XCross = 33;
    map.YCross = 44;
    // Two cancelled file dialogs, one for the menu item and one for the toolbar key.
    testenv::host().cancelFile().cancelFile();
    choose(frmMDI->mnuBildEintrag);
    EXPECT_TRUE(frmMDI->runEntryKey(QStringLiteral("Bild"), false));
    const auto dialogs = testenv::host().shown(ui::TestUiHost::Kind::File);
    ASSERT_EQ(dialogs.size(), 2);
    for (const auto& d : dialogs)
        EXPECT_EQ(d.title, QStringLiteral("Bildsymbol in die Karte laden"));
    // The picture box is moved to the last click, XCross and YCross, although both dialogs were
    // cancelled.
    EXPECT_EQ(map.imgBild->pos(), QPoint(33, 44));
}

TEST_F(ObjectMenu, DeleteAsksAboutTheActiveEntry)
{
    forms::Map& map = openTexts();
    selectEntry(map, QStringLiteral("Text2"));
    const QStringList before = rowsInFile(entryDbPath());
    // Without consent the row must stay, so the question alone is tested here. The delete that
    // goes through is a case of the undo test below.
    testenv::host().answerMessage(ui::vbNo);
    choose(frmMDI->mnuDelEintrg);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].contains(QStringLiteral("Drossel")));
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
}

// A write that takes no undo copy of its own ends the undo of the command
// before it: "Rückgängig" would take it back unasked with that command. Every
// such writer, entered as the user does after an undoable command ("Rückgängig:
// Verschieben" from a duplicate, "Rückgängig: Raster übernehmen" from the
// grid wizard): the item reads "Rückgängig", disabled, and choosing it leaves
// the write in the table. Only a write that happened does so ("Nein" to the
// delete writes nothing; the undo still takes back the duplicate only).
namespace {

// The id shared by the grid's rows: "Plan" followed by the character 31, the same text as
// "Plan\x1f" in the tests above.
const QString kPlan = QStringLiteral("Plan") + QChar(31);

// The entries of every row: two texts (the second with a foot point), one
// assigned to the area, a line and an area with their point tables.
forms::Map& openEveryKind()
{
    // The point tables are queued for the next map, so they have to be added before openMap is
    // called. Their names match the ids of the line and the area.
    nextMapSql << pointTableSql(QStringLiteral("Linie1"), {QPoint(20, 20), QPoint(120, 60), QPoint(220, 30)})
               << pointTableSql(QStringLiteral("Flaeche1"),
                                {QPoint(300, 300), QPoint(400, 300), QPoint(400, 400), QPoint(300, 400)});
    Row foot = text(QStringLiteral("Text2"), QStringLiteral("Drossel"), 80, 120);
    foot[9] = 60;
    foot[10] = 160;
    // In "Text3>Flaeche1" the part after ">" names the area the text is assigned to, and the case
    // "assignment removed" works on this row.
    return openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 50, 50), foot,
                    text(QStringLiteral("Text3>Flaeche1"), QStringLiteral("Fink"), 320, 320),
                    {QStringLiteral("Linie1"), QStringLiteral(" Hecke "), QStringLiteral("Arial"), 10, 0, 15, 100, 100,
                     100, 2, 1, 4},
                    {QStringLiteral("Flaeche1"), QStringLiteral("Wiese"), QStringLiteral("Arial"), -8, 12, 14, -101,
                     350, 350, 1, -6, 4}});
}

// The same with a hidden grid of two squares.
forms::Map& openHiddenGrid()
{
    // The two squares lie side by side, each 40 wide: A-1 begins at x 0 and B-1 at x 40.
    return openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 50, 50),
                    {kPlan, QStringLiteral("   100 * 100 m"), QStringLiteral("Courier New"), 9, 0, 15, 0, 204, 3, 0, 0,
                     -17},
                    {kPlan, QStringLiteral("A-1"), QStringLiteral("0 - m"), 100, 0, 15, 0, 0, 0, 40, 40, -16},
                    {kPlan, QStringLiteral("B-1"), QStringLiteral("0 - m"), 100, 0, 15, 0, 40, 0, 40, 40, -16}});
}

// Makes the row with this text the active entry.
void selectByText(forms::Map& map, const QString& eintrag)
{
    // Grid squares all have the same id, so selecting by id could not tell B-1 from A-2; the text
    // can. The loop stops on the first match, and its bookmark becomes the map's active entry.
    dao::Recordset& rs = doc::rsMapData;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (rs.Fields("Eintrag").Value().toString() == eintrag)
            break;
    // A fatal assertion leaves only this helper. The active entry then stays as it was and the
    // calling test continues, already marked as failed.
    ASSERT_FALSE(rs.Eof()) << eintrag.toStdString();
    map.Lesezeichen = rs.Bookmark();
}

// "Raster übernehmen": a grid of 3 × 2 squares of 40 m over a part of the map,
// designed in the wizard opened by its menu command.
void takeGrid(forms::Map& map)
{
    // Scale, unit and map size are set before the wizard opens, as its squares are given in
    // metres. With a scale of 1 a square of 40 m covers 40 map units.
    map.MASS = 1;
    map.MASSEINHT = QStringLiteral(" m");
    map.Grid = 0;
    doc::nMapWidth = 800;
    doc::nMapHeight = 600;
    map.SX = 0;
    map.SY = 0;
    choose(frmMDI->mnuRasterErstellen);
    forms::frmRaster& w = *::frmRaster;
    w.cmbSize->setEditText(QStringLiteral("    40 * 40 m"));
    // Called by hand because the size was written into the edit field and not picked from the
    // list.
    w.cmbSize_Click();
    w.optTeil->click();
    w.optMap->click();
    w.Tag = QStringLiteral("1");
    // The part of the map runs from (20, 30) to the cross at (140, 110). That is 120 by 80 units,
    // and with squares of 40 it gives 120 / 40 = 3 columns and 80 / 40 = 2 rows, A-1 to C-2.
    w.X_Begin = 20;
    w.Y_Begin = 30;
    map.XCross = 140;
    map.YCross = 110;
    // Takes over the area between the two corners, so the corners and the tag must be set by now.
    // Only then can btnTake_Click write the grid.
    w.Take_Bereich();
    w.btnTake_Click();
    // Lets work that was queued for the event loop finish before the caller looks at the undo item
    // or the table.
    QCoreApplication::processEvents();
}

void closeWindows()
{
    // The unary plus turns each lambda into a plain function pointer. Without it every lambda
    // would have its own type and the list could not be formed.
    for (auto* unload : {+[] { ::frmRaster.unload(); }, +[] { ::frmBMP_Info.unload(); }, +[] { ::frmFarb.unload(); },
                         +[] { ::frmFill.unload(); }, +[] { ::frmLnStil.unload(); },
                         +[] { ::frmDrawBreite.unload(); }, +[] { ::frmLineEndpunkte.unload(); }})
        unload();
}

}  // namespace

TEST_F(ObjectMenu, AWriteWithoutItsOwnUndoCopyWithdrawsTheUndoBeforeIt)
{
    // Tells which undoable command comes first: Move duplicates an entry, Grid takes a grid from
    // the wizard. The caption expected on the undo item follows from it.
    enum class Earlier { Move, Grid };
    enum class MapKind { Entries, HiddenGrid };
    const struct {
        const char* name;
        MapKind kind;
        Earlier earlier;
        // Performs the write under test. It queues its own answers, since the loop empties the
        // host just before the call.
        std::function<void(forms::Map&)> write;
        // False only for the declined delete, which writes nothing. A new case needs a value here
        // only if its command leaves the table alone.
        bool withdrawn = true;
    } cases[] = {
        {"delete", MapKind::Entries, Earlier::Move,
         [](forms::Map& map) {
             selectEntry(map, QStringLiteral("Text2"));
             // Queued before the command, because the question is answered while the command is
             // still running.
             testenv::host().answerMessage(ui::vbYes);
             choose(frmMDI->mnuDelEintrg);
         }},
        {"delete declined", MapKind::Entries, Earlier::Move,
         [](forms::Map& map) {
             selectEntry(map, QStringLiteral("Text2"));
             // The same steps as the case above with the opposite answer, so the difference in the
             // undo comes from the write and not from the command being chosen.
             testenv::host().answerMessage(ui::vbNo);
             choose(frmMDI->mnuDelEintrg);
         },
         false},
        {"Aus", MapKind::Entries, Earlier::Move,
         [](forms::Map& map) {
             selectEntry(map, QStringLiteral("Text2"));
             choose(frmMDI->mnuObjVisNo);
         }},
        {"Aktiv", MapKind::Entries, Earlier::Move,
         [](forms::Map& map) {
             selectEntry(map, QStringLiteral("Text2"));
             choose(frmMDI->mnuObjActNo);
         }},
        {"width window", MapKind::Entries, Earlier::Move,
         [](forms::Map& map) {
             selectEntry(map, QStringLiteral("Linie1"));
             ::frmDrawBreite->show();
             ::frmDrawBreite->Frame1_MouseDown(1, 0, 1419, 300);
         }},
        {"fill window", MapKind::Entries, Earlier::Move,
         [](forms::Map& map) {
             selectEntry(map, QStringLiteral("Flaeche1"));
             choose(frmMDI->mnuFill);
             ::frmFill->OptBut[7]->click();
         }},
        {"line-style window", MapKind::Entries, Earlier::Move,
         [](forms::Map& map) {
             selectEntry(map, QStringLiteral("Linie1"));
             choose(frmMDI->mnuLnStil);
             ::frmLnStil->optLnStil[3]->click();
         }},
        {"line-ends window", MapKind::Entries, Earlier::Move,
         [](forms::Map& map) {
             selectEntry(map, QStringLiteral("Linie1"));
             ::frmLineEndpunkte->show();
             ::frmLineEndpunkte->optKreis->click();
             ::frmLineEndpunkte->btnTeak->click();
         }},
        {"label (Name)", MapKind::Entries, Earlier::Move,
         [](forms::Map& map) {
             selectEntry(map, QStringLiteral("Linie1"));
             choose(frmMDI->mnuLnTitle);
         }},
        {"corners", MapKind::Entries, Earlier::Move,
         [](forms::Map& map) {
             selectEntry(map, QStringLiteral("Linie1"));
             choose(frmMDI->mnuLnSplines);
         }},
        {"foot point removed", MapKind::Entries, Earlier::Move,
         [](forms::Map& map) {
             selectEntry(map, QStringLiteral("Text2"));
             testenv::host().answerMessage(ui::vbYes);
             map.imgRfLine_MouseDown(2, 0, 0, 0);
         }},
        {"assignment removed", MapKind::Entries, Earlier::Move,
         [](forms::Map& map) {
             selectEntry(map, QStringLiteral("Text3>Flaeche1"));
             testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);
             choose(frmMDI->mnuAdNo);
         }},
        {"coordinate grid shown", MapKind::Entries, Earlier::Move,
         [](forms::Map&) { choose(frmMDI->mnuGridonoff); }},
        {"grid shown", MapKind::HiddenGrid, Earlier::Move,
         [](forms::Map&) {
             gridsquares::Check_Raster();
             choose(frmMDI->mnuRasterEinblenden);
         }},
        {"grid hidden", MapKind::Entries, Earlier::Grid, [](forms::Map&) { choose(frmMDI->mnuRasterEinblenden); }},
        {"grid labels", MapKind::Entries, Earlier::Grid, [](forms::Map&) { ::frmRaster->optZentrSchrift->click(); }},
        {"grid square filled", MapKind::Entries, Earlier::Grid,
         [](forms::Map& map) {
             ::frmRaster.unload();
             // Selected by its text, since B-1 shares its id with the other rows of the grid.
             selectByText(map, QStringLiteral("B-1"));
             choose(frmMDI->mnuFill);
             ::frmFill->OptBut[7]->click();
         }},
        {"grid square hidden", MapKind::Entries, Earlier::Grid,
         [](forms::Map& map) {
             ::frmRaster.unload();
             // A-2 lies in the second row of squares, which takeGrid provides with its two rows.
             selectByText(map, QStringLiteral("A-2"));
             choose(frmMDI->mnuObjVisNo);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::host().reset();
        // Opens a new map for each case, so no case sees the rows or the undo left by the one
        // before.
        forms::Map& map = c.kind == MapKind::Entries ? openEveryKind() : openHiddenGrid();
        const QString earlier = c.earlier == Earlier::Move ? QStringLiteral("Rückgängig: Verschieben")
                                                           : QStringLiteral("Rückgängig: Raster übernehmen");
        if (c.earlier == Earlier::Move) {
            // Text1 is duplicated although most writes work on another entry, so the write and the
            // earlier command concern different rows.
            selectEntry(map, QStringLiteral("Text1"));
            choose(frmMDI->mnuEintrDupl);
        } else {
            takeGrid(map);
        }
        // Fatal on purpose: without an undo to withdraw, the checks after the write would say
        // nothing.
        ASSERT_EQ(frmMDI->mnuReset->Caption(), earlier);
        ASSERT_TRUE(frmMDI->mnuReset->Enabled());
        // Read after the earlier command, so it already contains the duplicate or the grid and
        // differs from the next reading only by the write.
        const QStringList before = rowsInFile(entryDbPath());
        // Removes the answers and messages of the earlier command, so that the write meets only
        // the answers it queues itself.
        testenv::host().reset();
        c.write(map);
        QCoreApplication::processEvents();
        const QStringList written = rowsInFile(entryDbPath());
        // A command that wrote nothing would give no reason to withdraw the undo, so the case
        // first has to prove its write.
        if (c.withdrawn) {
            EXPECT_NE(written, before) << "the write changed nothing";
        }
        // Caption and enabled state are checked separately: the caption loses the command's name,
        // and the item is disabled as well.
        EXPECT_EQ(frmMDI->mnuReset->Caption(), c.withdrawn ? QStringLiteral("Rückgängig") : earlier);
        EXPECT_EQ(frmMDI->mnuReset->Enabled(), !c.withdrawn);
        // The next "Rückgängig" takes back the duplicate only, or nothing.
        testenv::host().reset();
        if (!c.withdrawn) {
            testenv::host().answerMessage(ui::vbOK);
            choose(frmMDI->mnuReset);
            // One row fewer than before, so the undo removed the duplicate and nothing else.
            EXPECT_EQ(rowsInFile(entryDbPath()).size(), written.size() - 1);
        } else {
            // Triggered directly and not through choose(), which would enable the item first and
            // so defeat the check that the disabled item does nothing.
            frmMDI->mnuReset->trigger();
            EXPECT_EQ(rowsInFile(entryDbPath()), written);
        }
        // Several writes leave their tool window open; the next case has to start without them.
        closeWindows();
    }
}

// "Tabelle > Wiederherstellen" after a duplicate and a later write without
// an undo copy (the entry hidden) would take both back: it asks first, and
// "Nein" leaves the table as it is.
TEST_F(ObjectMenu, RestoringTheWorkingCopyAfterALaterWriteAsksFirst)
{
    // The order matters: the duplicate makes the working copy, and hiding Text2 afterwards is a
    // write the copy does not contain.
    forms::Map& map = openTexts();
    selectEntry(map, QStringLiteral("Text1"));
    choose(frmMDI->mnuEintrDupl);
    selectEntry(map, QStringLiteral("Text2"));
    choose(frmMDI->mnuObjVisNo);
    // Confirms that there are changes the restore could lose; otherwise the question below would
    // have no cause.
    ASSERT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    const QStringList written = rowsInFile(entryDbPath());
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbNo);

    choose(frmMDI->mnuTableRe);

    ASSERT_EQ(testenv::host().messages().size(), 1);
    const auto* asked = testenv::host().lastMessage();
    EXPECT_TRUE(asked->text.startsWith(QStringLiteral("Die Sicherungskopie der Karteneinträge ist älter als die "
                                                      "letzten Änderungen")))
        << asked->text.toStdString();
    // The second button, "Nein", is the default, so pressing Enter without reading keeps the
    // table.
    EXPECT_EQ(asked->style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(rowsInFile(entryDbPath()), written);

    // "Ja" restores the copy from before the duplicate.
    testenv::host().reset();
    // "Ja" to the question, then OK for the message that follows the restore.
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);
    choose(frmMDI->mnuTableRe);
    // The copy dates from before the duplicate, so the table loses that row along with the hiding
    // of Text2.
    EXPECT_EQ(rowsInFile(entryDbPath()).size(), written.size() - 1);
}

// Loading the table the map already holds (its save target, unchanged since
// it was saved) changes nothing: the undo of the command before stays, and
// still takes that command back.
TEST_F(ObjectMenu, LoadingTheSameTableAgainKeepsTheUndoBeforeIt)
{
    forms::Map& map = openTexts();
    // A second table beside the map's own with the same rows. Loading it is a real change of table
    // the first time and none the second time.
    const QString other = QFileInfo(entryDbPath()).absolutePath() + QStringLiteral("/Andere.MDB");
    ASSERT_TRUE(QFile::copy(entryDbPath(), other));
    // The answers are used in this order: the file, OK to the report, "Ja" to taking the table, OK
    // to the message about the copy. The second load below queues one fewer.
    testenv::host().answerFile(other).answerMessage(ui::vbOK).answerMessage(ui::vbYes).answerMessage(ui::vbOK);
    choose(frmMDI->mnuTableLoad);
    ASSERT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Einträge laden"));
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    // Saving brings Andere.MDB and the map's table into step, with that file as the save target.
    choose(frmMDI->mnuTableSave);
    testenv::host().reset();
    selectEntry(map, QStringLiteral("Text1"));
    choose(frmMDI->mnuEintrDupl);
    ASSERT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
    const QStringList duplicated = rowsInFile(entryDbPath());
    testenv::host().answerMessage(ui::vbOK);
    // Saved again after the duplicate, so the file holds the added row too. The comparison that
    // follows makes sure that the load really meets an identical table.
    choose(frmMDI->mnuTableSave);
    ASSERT_EQ(rowsInFile(other), rowsInFile(entryDbPath()));

    testenv::host().reset();
    // No answer for a message about a kept copy: a load that changes nothing makes none.
    testenv::host().answerFile(other).answerMessage(ui::vbOK).answerMessage(ui::vbYes);
    choose(frmMDI->mnuTableLoad);
    EXPECT_EQ(rowsInFile(entryDbPath()), duplicated);
    // The caption still names the duplicate and not "Einträge laden", so the load has not put an
    // undo of its own in its place.
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
    ASSERT_TRUE(frmMDI->mnuReset->Enabled());

    // The next command: "Rückgängig" takes the duplicate back.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    choose(frmMDI->mnuReset);
    // Shows that the undo is not only announced but still works: the duplicated row disappears.
    EXPECT_EQ(rowsInFile(entryDbPath()).size(), duplicated.size() - 1);
}

// After "Einträge > Laden" and its "Rückgängig" the working copy holds what
// the undo gave back: a later write without a copy is what restoring it
// would lose, and that is the reason the question names.
TEST_F(ObjectMenu, RestoringAfterALoadTakenBackNamesTheLaterWriteAsItsReason)
{
    // The load and its undo come first and hiding Text2 last, so the hiding is the only change the
    // working copy lacks.
    forms::Map& map = openTexts();
    const QString other = QFileInfo(entryDbPath()).absolutePath() + QStringLiteral("/Andere.MDB");
    ASSERT_TRUE(QFile::copy(entryDbPath(), other));
    // The fixture's map is not the size the table was made for: its report,
    // then "Ja" to taking the table all the same, then the copy kept.
    testenv::host().answerFile(other).answerMessage(ui::vbOK).answerMessage(ui::vbYes).answerMessage(ui::vbOK);
    choose(frmMDI->mnuTableLoad);
    ASSERT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Einträge laden"));
    testenv::host().answerMessage(ui::vbOK);
    // Takes the load back; from here on the table and the working copy agree until the next write.
    choose(frmMDI->mnuReset);
    selectEntry(map, QStringLiteral("Text2"));
    choose(frmMDI->mnuObjVisNo);
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbNo);

    choose(frmMDI->mnuTableRe);

    ASSERT_EQ(testenv::host().messages().size(), 1);
    const QString asked = testenv::host().messages()[0];
    EXPECT_TRUE(asked.startsWith(QStringLiteral("Die Sicherungskopie der Karteneinträge ist älter als die letzten "
                                                "Änderungen")))
        << asked.toStdString();
    // A question that spoke of something taken back would name the undone load as its reason, when
    // the later write is what would be lost.
    EXPECT_FALSE(asked.contains(QStringLiteral("zurückgenommen"))) << asked.toStdString();
}
