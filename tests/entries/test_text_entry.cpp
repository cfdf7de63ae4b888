// Text and symbol entries: the "&Text" and "&Symbol" commands, storing the
// in-place box's text as a new row or into the active one, and the rules of
// the stored text, font code, colours and frame code.
#include "common/StyleFields.h"
#include "entries/Activation.h"
#include "entries/EntryAttributes.h"
#include "entries/FontCode.h"
#include "entries/Palette.h"
#include "entries/PropertyWindows.h"
#include "entries/EntryCommands.h"
#include "entries/TextEntry.h"
#include "exchange/NotePad.h"
#include "exchange/frmClipboard.h"
#include "exchange/NoteText.h"
#include "mapview/RedrawFixture.h"
#include "mapview/ReferenceLines.h"
#include "mapview/TextBox.h"
#include "mapview/TextEintrag.h"
#include "mapview/TextStore.h"
#include "document/TypCode.h"
#include "platform/ui/Clipboard.h"

#include <QTextCursor>
#include <gtest/gtest.h>

#include <QCursor>

using namespace redrawfixture;

namespace {

const QString kPlaceholder(QChar(160));

// The map with these rows, its window the active one, as after a click on it.
forms::Map& openActiveMap(const QVector<Row>& rows)
{
    forms::Map& map = openMap(rows);
    frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(map));
    QCoreApplication::processEvents();
    return map;
}

// The last row of the test's entry table.
QStringList lastRow()
{
    return rowsInFile(entryDbPath()).last().split(u'|');
}

class TextEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        entries::strSchrift.clear();
        entries::nSchriftGroesse = 0;
        entries::nCharset = 0;
        entries::nWinkelNeu = 0;
        entries::nVG = 0;
        entries::nHG = 0;
        frmMDI->NoSpace = false;
        frmMDI->mnuObjekt->setEnabled(true);  // as with a map open
    }
    void TearDown() override { frmMDI->NoSpace = false; }
};

}  // namespace

TEST(TextEntryRules, AngleOfTheFontCode)
{
    const struct {
        int angle;
        const char* code;
    } cases[] = {{45, "Arial< 45"}, {-45, "Arial<-45"}, {0, "Arial"}, {360, "Arial"}, {-360, "Arial"}, {359, "Arial< 359"}};
    for (const auto& c : cases)
        EXPECT_EQ(entries::composeFontCode(QStringLiteral("Arial"), false, false, false, false, 0, c.angle),
                  QString::fromUtf8(c.code))
            << c.angle;
}

TEST(TextEntryRules, StylesAreAppendedOrCut)
{
    EXPECT_EQ(entries::composeFontCode(QStringLiteral("Arial"), true, true, true, true, 2, 0),
              QStringLiteral("Arial-B-I-U-T-C2"));
    // A style code already in the face is not written twice, and one that is
    // not set cuts the code where it begins.
    EXPECT_EQ(entries::composeFontCode(QStringLiteral("Times-B"), true, false, false, false, 0, 0),
              QStringLiteral("Times-B"));
    EXPECT_EQ(entries::composeFontCode(QStringLiteral("Times-Bx"), false, false, false, false, 0, 0),
              QStringLiteral("Times-"));
}

TEST(TextEntryRules, ColoursThatWouldHideTheText)
{
    const struct {
        short vg, hg, wantVg, wantHg;
    } cases[] = {{7, 7, 7, 8}, {0, 0, 15, 0}, {15, 15, 0, 15}, {1, 1, 1, 14}, {3, 5, 3, 5}};
    for (const auto& c : cases) {
        short vg = c.vg, hg = c.hg;
        entries::partColours(vg, hg);
        EXPECT_EQ(vg, c.wantVg) << c.vg << "," << c.hg;
        EXPECT_EQ(hg, c.wantHg) << c.vg << "," << c.hg;
    }
}

TEST(TextEntryRules, StoredText)
{
    const QString nb(QChar(160));
    const struct {
        QString text, word;
        bool noSpace;
        QString stored;
    } cases[] = {
        {QStringLiteral(" Am sel "), QStringLiteral("Neu"), true, QStringLiteral("Amsel")},
        {QStringLiteral(" Am sel "), QStringLiteral("Change"), true, QStringLiteral("Am sel")},
        {QStringLiteral(" Am sel "), QStringLiteral("Change"), false, QStringLiteral(" Am sel ")},
        {QStringLiteral("   "), QStringLiteral("Neu"), false, nb},
        {QString(), QStringLiteral("Neu"), false, nb},
        {nb + QStringLiteral("Amsel"), QStringLiteral("Change"), false, QStringLiteral("Amsel")},
        {nb, QStringLiteral("Change"), false, nb},
        {nb + QStringLiteral("Amsel"), QStringLiteral("Neu"), false, nb + QStringLiteral("Amsel")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entries::storedText(c.text, c.word, c.noSpace), c.stored) << c.text.toStdString() << c.word.toStdString();
}

TEST(TextEntryRules, FrameCodeKeepsTheReferenceLinePen)
{
    const struct {
        short ra, stored;
    } cases[] = {{12345, 12300}, {2345, 2300}, {0, 1100}, {-305, -1305}, {-10712, -11712}};
    for (const auto& c : cases)
        EXPECT_EQ(entries::storedFrameCode(c.ra), c.stored) << c.ra;
}

TEST_F(TextEntry, TextCommandStoresAPlaceholderRowAtTheClickPoint)
{
    forms::Map& map = openActiveMap({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)});
    ui::setClipboardText(QStringLiteral("vorher"));
    map.XCross = 50;
    map.YCross = 40;
    frmMDI->mnuTextEintrag->trigger();

    const QStringList row = lastRow();
    EXPECT_EQ(rowsInFile(entryDbPath()).size(), 3);
    EXPECT_EQ(row[0], QStringLiteral("Text"));
    EXPECT_EQ(row[1], kPlaceholder);
    EXPECT_EQ(row[7], QStringLiteral("50"));
    EXPECT_EQ(row[8], QStringLiteral("40"));
    EXPECT_EQ(map.Text2->pos(), QPoint(50, 40));
    // The stored placeholder written into the box is a change of its text.
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Change"));
    EXPECT_EQ(map.NeuLesezeichen, map.Lesezeichen);
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig"));
    EXPECT_FALSE(frmMDI->mnuReset->Enabled());
    EXPECT_EQ(ui::clipboardText(), QStringLiteral(" "));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));

    // The typed text, in bold, replaces the placeholder.
    QFont f = map.Text2->font();
    f.setBold(true);
    map.Text2->setFont(f);
    map.Text2->Tag = QStringLiteral("Change");
    QString typed = QStringLiteral("Amsel");
    entries::Save_TextEintrag(50, 40, typed);
    EXPECT_EQ(lastRow()[1], QStringLiteral("Amsel"));
    EXPECT_EQ(lastRow()[2], QStringLiteral("Arial-B"));
    EXPECT_EQ(rowsInFile(entryDbPath()).size(), 3);
    EXPECT_EQ(map.Text2->toPlainText(), QStringLiteral("Amsel"));
}

// "Markieren" on a new text's box hides the box and ends the typing: a new
// text left blank goes, as a press beside its box drops it, and no other
// entry is marked in its place; a typed one is stored and marked. (A blank
// row left behind would go later with whatever command next ends typing,
// even one that only looks.)
TEST_F(TextEntry, MarkingANewTextEndsItsTyping)
{
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed);
        forms::Map& map = openActiveMap({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)});
        const QStringList before = rowsInFile(entryDbPath());
        map.XCross = 50;
        map.YCross = 40;
        frmMDI->mnuTextEintrag->trigger();
        ASSERT_EQ(rowsInFile(entryDbPath()).size(), 3);
        if (typed)
            mapview::setBoxText(map.Text2, QStringLiteral("Amsel"));
        frmMDI->mnuMark_Click();
        const QStringList rows = rowsInFile(entryDbPath());
        EXPECT_TRUE(map.Text2->isHidden());
        EXPECT_TRUE(map.NeuLesezeichen.isEmpty());
        if (!typed) {
            EXPECT_EQ(rows, before);
            continue;
        }
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[1], before[1]);
        const QStringList added = rows[2].split(u'|');
        EXPECT_EQ(added[1], QStringLiteral("Amsel"));
        EXPECT_TRUE(doc::typMarked(added.last().toInt())) << rows[2].toStdString();
    }
}

TEST_F(TextEntry, TheTextWindowsSelectionIsTheCommandsOnlyRow)
{
    forms::Map& map = openActiveMap({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)});
    exchange::NewTextWindow();
    forms::frmNotePad* window = exchange::currentNotePad();
    ASSERT_NE(window, nullptr);
    window->Text1->setPlainText(QStringLiteral("Amsel Fink"));
    map.XCross = 50;
    map.YCross = 40;
    // "Text" takes the marked words as its row; "Symbol" never does (a
    // report's words in a symbol face are no symbol): its chooser opens over
    // the blank row that waits for the character.
    for (ui::MenuItem* command : {frmMDI->mnuTextEintrag, frmMDI->mnuSymbol}) {
        SCOPED_TRACE(command->Name().toStdString());
        // The last store left its entry in the box; the next command is chosen beside it.
        map.Text2->hide();
        QTextCursor word = window->Text1->textCursor();
        word.setPosition(6);
        word.setPosition(10, QTextCursor::KeepAnchor);
        window->Text1->setTextCursor(word);
        const qsizetype before = rowsInFile(entryDbPath()).size();
        command->trigger();

        const QStringList rows = rowsInFile(entryDbPath());
        if (command == frmMDI->mnuSymbol) {
            // At most the blank row that waits for the chosen character.
            ASSERT_LE(rows.size(), before + 1) << rows.join(u'\n').toStdString();
            if (rows.size() == before + 1) {
                EXPECT_TRUE(lastRow()[1].trimmed().isEmpty() || lastRow()[1] == QString(QChar(160)))
                    << lastRow().join(u'|').toStdString();
            }
            continue;
        }
        ASSERT_EQ(rows.size(), before + 1) << rows.join(u'\n').toStdString();
        EXPECT_EQ(lastRow()[1], QStringLiteral("Fink"));
        EXPECT_EQ(lastRow()[7], QStringLiteral("50"));
        EXPECT_EQ(lastRow()[8], QStringLiteral("40"));
    }
}

TEST_F(TextEntry, TextAfterASymbolIsArialAgain)
{
    forms::Map& map = openActiveMap({header()});
    map.XCross = 30;
    map.YCross = 30;
    frmMDI->mnuSymbol->trigger();
    EXPECT_EQ(entries::strSchrift, QStringLiteral("Wingdings"));
    EXPECT_EQ(lastRow()[2], QStringLiteral("Wingdings"));
    EXPECT_EQ(frmMDI->Toolbar1->Tag, QStringLiteral("Symbol"));
    // The symbol layout hides the create items; the command itself, with
    // the box still shown, pops up the entry's menu and ends there: the
    // shown symbol keeps its face, and no new entry is added.
    const int rows = rowsInFile(entryDbPath()).size();
    testenv::host().dismissPopup();
    frmMDI->mnuTextEintrag_Click();
    ASSERT_EQ(testenv::host().popups().size(), 1);
    EXPECT_EQ(testenv::host().popups()[0].at, QCursor::pos());
    EXPECT_EQ(map.Text2->font().family(), QStringLiteral("Wingdings"));
    EXPECT_EQ(rowsInFile(entryDbPath()).size(), rows);
    EXPECT_EQ(lastRow()[2], QStringLiteral("Wingdings"));
}

TEST_F(TextEntry, WhatEachKindOfRowKeeps)
{
    Row gridHeader = text(QStringLiteral("Plan"), QStringLiteral("100 m"), 7, 8, 17);
    Row hidden = text(QStringLiteral("Text2"), QStringLiteral("versteckt"), 20, 20, -1);
    forms::Map& map = openMap({header(), gridHeader, hidden});
    map.Text2->show();

    // The grid's settings row keeps its text and place.
    map.Lesezeichen = QStringLiteral("2");
    map.Text2->Tag = QStringLiteral("Change");
    QString typed = QStringLiteral("neu");
    entries::Save_TextEintrag(60, 70, typed);
    const QStringList row = rowsInFile(entryDbPath())[1].split(u'|');
    EXPECT_EQ(row[1], QStringLiteral("100 m"));
    EXPECT_EQ(row[7], QStringLiteral("7"));
    EXPECT_EQ(row[8], QStringLiteral("8"));

    // A store with "Old" writes nothing.
    const QStringList before = rowsInFile(entryDbPath());
    // The box opened for the hidden row.
    map.Lesezeichen = QStringLiteral("3");
    mapview::setBoxRow(map, map.Lesezeichen);
    map.Text2->Tag = QStringLiteral("Old");
    entries::Save_TextEintrag(60, 70, typed);
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Old"));

    // A hidden row gets the text typed into its box and stays hidden.
    map.Text2->Tag = QStringLiteral("Change");
    entries::Save_TextEintrag(60, 70, typed);
    const QStringList stored = rowsInFile(entryDbPath())[2].split(u'|');
    EXPECT_EQ(stored[1], QStringLiteral("neu"));
    EXPECT_EQ(stored[11], QStringLiteral("-1"));
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Text2"));
}

// A line's label is stored through the text writer (the font window's
// "Übernehmen", typing in its box): the line's frame code stays as stored,
// digit for digit; the label's store changes no other part of the line.
TEST_F(TextEntry, ALineLabelsStoreKeepsTheLinesFrameCode)
{
    const struct {
        int stored, after;
    } cases[] = {{214, 214}, {14, 14}, {-101, -101}, {1214, 1214}, {0, 0}};
    QVector<Row> rows{header()};
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString id = QStringLiteral("Linie%1").arg(i + 1);
        nextMapSql << pointTableSql(id, {QPoint(20, 20 * i + 20), QPoint(220, 20 * i + 20)});
        rows << Row{id, QStringLiteral("Bach"), QStringLiteral("Arial"), 8, 2, 15, cases[i].stored, 150, 90, 2, 1, 4};
    }
    forms::Map& map = openMap(rows);
    map.Text2->show();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].stored);
        map.Lesezeichen = QString::number(i + 2);
        doc::rsMapData.setBookmark(map.Lesezeichen);
        mapview::setBoxRow(map, map.Lesezeichen);
        map.Text2->Tag = QStringLiteral("Change");
        QString label = QStringLiteral("Bach");
        entries::Save_TextEintrag(150, 90, label);
        EXPECT_EQ(rowsInFile(entryDbPath(), "RA").at(i + 1), QString::number(cases[i].after));
    }
}

TEST_F(TextEntry, APointOutsideTheMapStoresNothing)
{
    forms::Map& map = openMap({header()});
    map.Text2->Tag = QStringLiteral("Neu");
    map.Text2->setPlainText(QStringLiteral("Eisvogel"));
    map.Text2->show();
    QString typed = QStringLiteral("Eisvogel");
    testenv::host().answerMessage(ui::vbOK);
    entries::Save_TextEintrag(40000, 10, typed);
    EXPECT_EQ(rowsInFile(entryDbPath()).size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text,
              QStringLiteral("Der Text wurde nicht gespeichert:\rDie Stelle liegt außerhalb der Karte."));
    EXPECT_EQ(map.Text2->toPlainText(), QStringLiteral("Eisvogel"));
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Neu"));
}

// A text with its own colours and frame, and a last row with others: a full
// redraw leaves the last row's colours in the shared colour variables.
static QVector<Row> twoColouredTexts()
{
    Row own = text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 100, 60);
    own[4] = 2;
    own[5] = 11;
    own[6] = -214;
    Row last = text(QStringLiteral("Text2"), QStringLiteral("Drossel"), 300, 200);
    last[4] = 4;
    last[5] = 9;
    last[6] = 105;  // framed: its redraw sets the shared colours
    return {header(), own, last};
}

static QString coloursOf(int index)
{
    return rowsInFile(entryDbPath(), "\"VG\", \"HG\", \"RA\"")[index];
}

TEST_F(TextEntry, TextEditedInPlaceAfterARedrawKeepsItsOwnColours)
{
    forms::Map& map = openActiveMap(twoColouredTexts());
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    entries::Activate_Rect();
    ASSERT_FALSE(map.Text2->isHidden());
    map.Text2->setPlainText(QStringLiteral("Amseln"));
    ASSERT_EQ(map.Text2->Tag, QStringLiteral("Change"));
    mapview::Redraw_Map();  // as after scrolling
    // What a redraw of a framed text last in the table leaves behind.
    entries::nVG = 4;
    entries::nHG = 9;

    QString typed = map.Text2->toPlainText();
    entries::Save_TextEintrag(map.Text2->x(), map.Text2->y(), typed);
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"Eintrag\"")[1], QStringLiteral("Amseln"));
    EXPECT_EQ(coloursOf(1).section(u'|', 0, 1), QStringLiteral("2|11"));
}

TEST_F(TextEntry, NewTextKeepsTheColoursItsBoxWasPreparedWith)
{
    forms::Map& map = openActiveMap(twoColouredTexts());
    selectEntry(map, QStringLiteral("Text1"));
    doc::rsMapData.setBookmark(map.Lesezeichen);
    entries::Text_Eintrag(50, 40);
    ASSERT_FALSE(map.Text2->isHidden());
    mapview::Redraw_Map();
    // What a redraw of a framed text last in the table leaves behind.
    entries::nVG = 4;
    entries::nHG = 9;

    map.Text2->Tag = QStringLiteral("Neu");
    QString typed = QStringLiteral("Star");
    entries::Save_TextEintrag(50, 40, typed);
    ASSERT_EQ(rowsInFile(entryDbPath()).size(), 4);
    const QStringList colours = coloursOf(3).split(u'|');
    EXPECT_EQ(colours[0], QStringLiteral("2"));
    EXPECT_EQ(colours[1], QStringLiteral("11"));
}

// A new text stored without a box of its own, from a text window's selection
// or from the clipboard window, takes the colours a text placed by hand takes.
struct StoreWay {
    const char* name;
    void (*store)(forms::Map& map);
};

void byHand(forms::Map&)
{
    frmMDI->mnuTextEintrag->trigger();
}

void fromTextWindow(forms::Map&)
{
    exchange::NewTextWindow();
    forms::frmNotePad* window = exchange::currentNotePad();
    ASSERT_NE(window, nullptr);
    window->Text1->setPlainText(QStringLiteral("Star"));
    QTextCursor all = window->Text1->textCursor();
    all.select(QTextCursor::Document);
    window->Text1->setTextCursor(all);
    frmMDI->mnuTextEintrag->trigger();
}

void fromClipboardWindow(forms::Map&)
{
    ui::setClipboardText(QStringLiteral("Star"));
    ::frmClipboard->showText(QStringLiteral("Star"));
    ::frmClipboard->btnInsert_Click();
}

struct ColourSource {
    const char* name;
    const char* current;  // the current row's ID
    bool colourWindow;  // shown with 5 on 14
    const char* stored;  // VG|HG of the new row
};

void PrintTo(const StoreWay& way, std::ostream* os)
{
    *os << way.name;
}

void PrintTo(const ColourSource& source, std::ostream* os)
{
    *os << source.name;
}

class NewTextColour : public TextEntry, public ::testing::WithParamInterface<std::tuple<StoreWay, ColourSource>> {};

TEST_P(NewTextColour, IsThatOfATextPlacedByHand)
{
    const auto& [way, source] = GetParam();
    entries::setStandardPalette();
    forms::Map& map = openActiveMap(twoColouredTexts());
    selectEntry(map, QString::fromUtf8(source.current));
    doc::rsMapData.setBookmark(map.Lesezeichen);
    if (source.colourWindow) {
        frmFarb->VG = 5;
        frmFarb->HG = 14;
        frmFarb->show();
    }
    map.XCross = 50;
    map.YCross = 40;
    way.store(map);

    ASSERT_EQ(rowsInFile(entryDbPath()).size(), 4);
    EXPECT_EQ(coloursOf(3).section(u'|', 0, 1), QString::fromUtf8(source.stored));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NewTextColour,
    ::testing::Combine(::testing::Values(StoreWay{"ByHand", byHand}, StoreWay{"TextWindow", fromTextWindow},
                                         StoreWay{"ClipboardWindow", fromClipboardWindow}),
                       ::testing::Values(ColourSource{"CurrentText", "Text1", false, "2|11"},
                                         ColourSource{"ColourWindow", "Text1", true, "5|14"},
                                         ColourSource{"NothingToTakeOver", "!Unbekannt", false, "0|15"})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

TEST_F(TextEntry, PaletteIndexesFromTheColourWindow)
{
    openMap({header()});
    forms::frmFarb& farb = *frmFarb;
    for (int i = 0; i < 16; ++i)
        farb.Frame2->setColour(i, 0x010101 * i);
    farb.Frame2->setColour(9, 0x030303);  // the colour of swatch 3 as well
    entries::nFarbeVG = entries::nFarbeHG = entries::nFarbeRA = -1;
    entries::Get_PalettenIndex(0x030303, 0x050505, 0x123456);
    EXPECT_EQ(entries::nFarbeVG, 9);
    EXPECT_EQ(entries::nFarbeHG, 5);
    EXPECT_EQ(entries::nFarbeRA, -1);  // no swatch has it
}

TEST_F(TextEntry, RotatedTextWithAFootGetsTheCornerTheRedrawDraws)
{
    Row rotated = text(QStringLiteral("Text7"), QStringLiteral("Goldammer"), 200, 200, 1, 14);
    rotated[2] = QStringLiteral("Arial< 30");
    rotated[9] = 400;  // the foot, right below
    rotated[10] = 380;
    forms::Map& map = openMap({header(), rotated});
    // The corner the redraw drew the line from, while no corner is stored.
    const std::array<QPoint, 4> box{mapview::arrPunkte[1], mapview::arrPunkte[2], mapview::arrPunkte[3],
                                    mapview::arrPunkte[4]};
    const int drawn = mapview::nearestCorner(box, 400, 380);

    map.Lesezeichen = QStringLiteral("2");
    map.Text2->Tag = QStringLiteral("Change");
    map.Text2->show();
    QFont f = map.Text2->font();
    f.setFamily(QStringLiteral("Arial"));
    map.Text2->setFont(f);
    entries::nWinkelNeu = 30;
    entries::nSchriftGroesse = 14;
    QString typed = QStringLiteral("Goldammer");
    entries::Save_TextEintrag(200, 200, typed);
    EXPECT_EQ(lastRow()[2], QStringLiteral("Arial< 30"));
    EXPECT_EQ(lastRow()[0], QString::number(drawn) + QStringLiteral("Text7"));

    // Upright texts get no digit.
    entries::nWinkelNeu = 0;
    map.Text2->Tag = QStringLiteral("Change");
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    doc::rsMapData.Edit();
    doc::rsMapData.Fields("ID").setValue(QStringLiteral("Text7"));
    doc::rsMapData.Update();
    entries::Save_TextEintrag(200, 200, typed);
    EXPECT_EQ(lastRow()[0], QStringLiteral("Text7"));
}

// Typing waiting in the box is stored before a command runs (here the layer
// order's undo snapshot stands for the command before). A text stored as its
// row already holds it changes nothing, and the undo record stays; a changed
// text leaves nothing to undo.
TEST_F(TextEntry, AWaitingTextStoredUnchangedKeepsTheUndoRecord)
{
    struct Case {
        const char* typed;
        bool recordStays;
    };
    for (const Case c : {Case{"Amsel", true}, Case{"Fink", false}}) {
        SCOPED_TRACE(c.typed);
        forms::Map& map = openActiveMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 100, 100)});
        map.Lesezeichen = QStringLiteral("2");
        doc::rsMapData.setBookmark(map.Lesezeichen);
        entries::Activate_Rect();
        int mode = 0;
        entries::Move_Eintrag(mode);
        ASSERT_TRUE(frmMDI->mnuReset->Enabled());
        ASSERT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
        const QStringList before = rowsInFile(entryDbPath());
        ASSERT_TRUE(map.Text2->isVisible());
        mapview::setBoxText(map.Text2, QString::fromLatin1(c.typed));
        map.Text2->Tag = QStringLiteral("Change");
        EXPECT_TRUE(mapview::Store_WaitingText());
        EXPECT_EQ(rowsInFile(entryDbPath()) == before, c.recordStays);
        EXPECT_EQ(frmMDI->mnuReset->Enabled(), c.recordStays);
    }
}
