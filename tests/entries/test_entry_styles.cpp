// The styles of the active entry: fill and line style written by
// Set_Fuellung, the line-style window's loading (LineStil), the width
// window's read-out (Show_Linienbreite), smoothed corners (Toggle_Kanten)
// and the line-end code behind the line-ends window. Rows are read back
// from the file; messages as the user sees them.
#include "common/PictureBox.h"
#include "common/StyleFields.h"
#include "entries/ColourWindow.h"
#include "entries/Corners.h"
#include "entries/EntryAttributes.h"
#include "entries/FillStore.h"
#include "entries/FillWindow.h"
#include "entries/LineEndsWindow.h"
#include "entries/LineStyle.h"
#include "entries/LineStyleWindow.h"
#include "entries/LineWidthWindow.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "entries/WidthWindow.h"
#include "mapview/RedrawFixture.h"
#include "platform/ui/MenuItem.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace redrawfixture;
using entries::FillKind;

namespace {

// The two values differ so that a swap of the colour fields shows: after loading, nFarbeVG has to
// come back as 12 and nFarbeHG as 14.
constexpr int Red = 12, Yellow = 14;

// A line or area: label hidden, frame code as given.
Row poly(const QString& id, int yline, int typ = 4, int ra = -101, int xline = 1)
{
    // The initialiser is positional, so its order has to follow Row: after the colours and the
    // frame code come Xmap and Ymap (150, 90), then Xline and Yline. For a line or area these last
    // two hold the line width and the fill or line pattern, not a size.
    return {id, QStringLiteral("Wiese"), QStringLiteral("Arial"), -8, Red, Yellow, ra, 150, 90, xline, yline, typ};
}

// A figure needs Xline and Yline for its width and height (60 x 40), so its pattern can't be
// stored there as it is for a line. It sits in Schrift instead, as in "F 2", which is why that
// field is a parameter here.
Row figure(const QString& id, const QString& schrift, int typ = 20)
{
    return {id, QStringLiteral("Fig"), schrift, 10, Red, Yellow, -101, 300, 300, 60, 40, typ};
}

// Only queues the SQL for the point table; the map is built later by openMap, so this has to be
// called first. The name is that of the table, without a "-" in front of the ID or a line-end code
// behind it.
void square(const char* name)
{
    nextMapSql << pointTableSql(QString::fromLatin1(name),
                                {QPoint(100, 100), QPoint(200, 100), QPoint(200, 200), QPoint(100, 200)});
}

// Three points that don't close. For a row with the ID "Linie3 - P0110L005B003" the table is still
// called "Linie3", so that short name is what has to be passed.
void line(const char* name)
{
    nextMapSql << pointTableSql(QString::fromLatin1(name), {QPoint(20, 300), QPoint(220, 300), QPoint(300, 340)});
}

// The current entry is kept twice, in the map's Lesezeichen and as the recordset's position. Both
// are set together so that code reading either one sees the same row. Bookmarks count from "1",
// which is the header row, so "2" is the first entry given to openMap after it.
void makeCurrent(const QString& bookmark)
{
    Map->Lesezeichen = bookmark;
    doc::rsMapData.setBookmark(bookmark);
}

QString fieldOf(int row, const char* column)
{
    // Rows count from 1 like the bookmarks, hence the minus 1: fieldOf(2, ...) reads the row that
    // makeCurrent("2") selects. A row number outside the file breaks the precondition of at().
    return rowsInFile(entryDbPath(), column).at(row - 1);
}

QString idOf(int row)
{
    return fieldOf(row, "\"ID\"");
}

class EntryStyles : public ::testing::Test {
protected:
    void SetUp() override { entries::setStandardPalette(); }
    // The windows are globals that outlive a test. One left loaded would carry its ticked options
    // and its picture of the old entry into the next test, so they are unloaded here even when a
    // test has stopped early at an ASSERT.
    void TearDown() override
    {
        ::frmLineEndpunkte.unload();
        ::frmLnStil.unload();
        ::frmFill.unload();
        ::frmFarb.unload();
        ::frmDrawBreite.unload();
        frmMDI->Karte = false;
    }
};

// Starts with a line break because the message puts the entry's ID in front of it; the test
// compares with id + kNotStylable.
const QString kNotStylable = QStringLiteral(
    "\nEs ist keine Fläche, Figur oder Linie ausgewählt.\nMit der Maus auf das betreffende Objekt klicken "
    "\noder auf den linken Rand der Tabelle\nin die Zeile des betreffenden Objekts setzen.\n und linke Maustaste "
    "drücken.\nAnschließend Menübefehl erneut anwählen.");

}  // namespace

// The kind needs both parts to agree for lines and areas: the ID must begin with the name, after
// an optional blank and "-", and the type must reduce to 4. 104 is a marked 4, 40 a smoothed one
// and 240 both. So "Text5>Flaeche3" fails although it contains the name, and "Flaeche3" with type
// 0 fails on the type. For figures the type decides alone, as "Plan" with 16 shows.
TEST(FillKinds, ByBaseTypeAndTheBeginningOfTheId)
{
    const struct {
        const char* id;
        int typ;
        FillKind kind;
    } cases[] = {
        {"Flaeche3", 4, FillKind::Area},
        {"-Flaeche3", 40, FillKind::Area},
        {"Flaeche3", 104, FillKind::Area},
        {"Linie3 - P0110L005B003", 4, FillKind::Line},
        {" -Linie3", 240, FillKind::Line},
        {"Text5>Flaeche3", 0, FillKind::None},
        {"Text5>Linie2", 2, FillKind::None},
        {"Flaeche3", 0, FillKind::None},
        {"Bild1>Flaeche3", 4, FillKind::None},
        {"Figur1", 20, FillKind::Figure},
        {"Figur1", 223, FillKind::Figure},
        {"Plan\x1f", 16, FillKind::Figure},
        {"Plan\x1f", 17, FillKind::None},
        {"Figur1", 24, FillKind::None},
        {"Maßstab", 11, FillKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entries::fillKindOf(QString::fromUtf8(c.id), c.typ), c.kind) << c.id << " " << c.typ;
}

// Yline carries two things: its sign stands for transparent and its amount for the pattern,
// counted from 1. So -3 ticks optTransparent and selects pattern index 2, while nLinienStil keeps
// the signed -3.
TEST_F(EntryStyles, ModeZeroLoadsTheStyleIntoTheFillWindow)
{
    square("Flaeche1");
    square("Flaeche2");
    square("Flaeche3");
    openMap({header(), poly(QStringLiteral("Flaeche1"), 5), poly(QStringLiteral("Flaeche2"), -3, 4, 207),
             poly(QStringLiteral("Flaeche3"), 0)});
    makeCurrent(QStringLiteral("2"));
    forms::frmFill& w = *::frmFill;
    // The window is opened on Flaeche1 (Yline 5) before the bookmark moves on. What is checked
    // afterwards can therefore only come from Set_Fuellung reading Flaeche2, not from the window's
    // own loading.
    w.show();
    ASSERT_TRUE(frmMDI->Fillfrm());
    makeCurrent(QStringLiteral("3"));
    // Has to be a variable: Set_Fuellung takes the mode by reference and reports through it. It
    // stays 0 after a successful read and becomes -1 when the entry can't be styled.
    short mode = 0;
    entries::Set_Fuellung(mode);
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(w.optTransparent->isChecked());
    EXPECT_EQ(w.selectedPattern(), 2);
    EXPECT_EQ(entries::nLinienStil, -3);
    EXPECT_EQ(entries::nVG, Red);
    // Mode 0 writes nothing.
    EXPECT_EQ(fieldOf(3, "Yline"), QStringLiteral("-3"));

    // Yline 0: "Deckend", no pattern for it (the failure box), samples still painted.
    makeCurrent(QStringLiteral("4"));
    // Values unlike the row's own 12 and 14, so that the sample's colours below can be traced to
    // these two variables.
    entries::nFarbeHG = 3;
    entries::nFarbeVG = 9;
    // The answer is queued before the call because the box opens inside Set_Fuellung and is
    // answered there.
    testenv::host().answerMessage(ui::vbOK);
    entries::Set_Fuellung(mode);
    EXPECT_TRUE(w.optOpaque->isChecked());
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Programmfehler  302"));
    EXPECT_TRUE(testenv::host().lastMessage()->text.startsWith(
        QStringLiteral("Wahrscheinlich unzulässiger Wert Xline oder Yline\n\n 340\r")))
        << testenv::host().lastMessage()->text.toStdString();
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly + ui::vbExclamation);
    EXPECT_EQ(w.Shape[4]->BackColor(), entries::arrPalette(3));
    EXPECT_EQ(w.Shape[4]->FillColor(), entries::arrPalette(9));

    // Mode 1 and others change nothing.
    for (short other : {1, 3, -1}) {
        short m = other;
        entries::Set_Fuellung(m);
        EXPECT_EQ(m, other);
    }
    EXPECT_EQ(testenv::host().messages().size(), 1);
}

// Goes through the windows' own buttons instead of calling Set_Fuellung directly, so it also
// covers that a click alone writes the row, with no further confirmation.
TEST_F(EntryStyles, ModeTwoWritesLineFigureAndFrame)
{
    line("Linie1");
    openMap({header(), poly(QStringLiteral("Linie1"), 1, 4, -312), figure(QStringLiteral("Figur2"), QStringLiteral("F3")),
             figure(QStringLiteral("Figur3"), QStringLiteral("X3"))});
    // The fifth line pattern, transparent: -5; the hidden outline stays -312.
    makeCurrent(QStringLiteral("2"));
    forms::frmLnStil& s = *::frmLnStil;
    s.show();
    // Index 4 is the fifth pattern. The click on transparent then turns the sign, giving -(4 + 1)
    // = -5 in Yline.
    s.optLnStil[4]->click();
    s.optTransparent->click();
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("-5"));
    EXPECT_EQ(fieldOf(2, "RA"), QStringLiteral("-312"));
    // The frame code -312 is taken apart: the hundreds give the width 3, the rest gives the colour
    // 12, and the minus sign leaves bRahmen false. Xline is 1 in this row, so the 3 is not the
    // line width from there.
    EXPECT_EQ(Map->DrawBreite, 3);
    EXPECT_EQ(entries::nFarbeRA, 12);
    EXPECT_FALSE(entries::bRahmen);
    ::frmLnStil.unload();

    // A figure: "F 2", then "F-2".
    makeCurrent(QStringLiteral("3"));
    forms::frmFill& w = *::frmFill;
    w.show();
    w.optOpaque->click();
    // Option index 1 is pattern 2. In Schrift the character after "F" plays the part of the sign:
    // a blank for opaque, "-" for transparent.
    w.OptBut[1]->click();
    EXPECT_EQ(fieldOf(3, "Schrift"), QStringLiteral("F 2"));
    w.optTransparent->click();
    EXPECT_EQ(fieldOf(3, "Schrift"), QStringLiteral("F-2"));
    EXPECT_EQ(entries::nLinienStil, -2);
    // Its place and size stay.
    EXPECT_EQ(fieldOf(3, "Xmap") + fieldOf(3, "Ymap") + fieldOf(3, "Xline") + fieldOf(3, "Yline"),
              QStringLiteral("3003006040"));

    // A figure whose Schrift does not start with "F": mode 0 leaves the window.
    makeCurrent(QStringLiteral("4"));
    // Figur3 has "X3" in Schrift. The window must go on showing the transparent second pattern
    // chosen for Figur2, and no message may appear.
    short mode = 0;
    entries::Set_Fuellung(mode);
    EXPECT_TRUE(w.optTransparent->isChecked());
    EXPECT_EQ(w.selectedPattern(), 1);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Reading (0) and writing (2) are refused alike. The second entry is the harder case: its ID
// contains "Flaeche3" but begins with "Text5", and its Yline is a coordinate that a written
// pattern would destroy.
TEST_F(EntryStyles, AnEntryThatCannotBeStyledGetsTheMessage)
{
    square("Flaeche3");
    openMap({header(), poly(QStringLiteral("Flaeche3"), -6), text(QStringLiteral("Text4"), QStringLiteral("a"), 10, 10),
             {QStringLiteral("Text5>Flaeche3"), QStringLiteral("b"), QStringLiteral("Arial"), 10, 0, 15, 0, 20, 20, 140,
              160, 0}});
    makeCurrent(QStringLiteral("2"));
    ::frmFill->show();
    // A copy of the whole file's rows, so that a change to some other row or field would be
    // noticed as well.
    const QStringList before = rowsInFile(entryDbPath());
    for (const char* bookmark : {"3", "4"}) {
        makeCurrent(QString::fromLatin1(bookmark));
        for (short start : {0, 2}) {
            short mode = start;
            testenv::host().answerMessage(ui::vbOK);
            entries::Set_Fuellung(mode);
            EXPECT_EQ(mode, -1) << bookmark;
            const QString id = doc::rsMapData.Fields("ID").Value().toString();
            EXPECT_EQ(testenv::host().lastMessage()->text, id + kNotStylable);
            EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Polygon gestalten"));
            EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly + ui::vbExclamation);
        }
    }
    // The assigned text keeps its foot point's y (160).
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    EXPECT_EQ(fieldOf(4, "Yline"), QStringLiteral("160"));
}

// Here nLinienStil is the pattern counted from 0 and without the transparent sign, unlike after
// Set_Fuellung: -3 gives 2. A pattern beyond the last one is held at the fifth, so 7 gives 4. For
// Yline 0 the value is -1, while the window selects index 1.
TEST_F(EntryStyles, LineStilLoadsTheWindowAndTheColours)
{
    line("Linie1");
    line("Linie2");
    line("Linie3");
    openMap({header(), poly(QStringLiteral("Linie1"), -3, 4, 207), poly(QStringLiteral("Linie2"), 7),
             poly(QStringLiteral("Linie3"), 0)});
    const struct {
        const char* bookmark;
        bool transparent;
        int index;
        int stil;
    } cases[] = {{"2", true, 2, 2}, {"3", false, 4, 4}, {"4", false, 1, -1}};
    for (const auto& c : cases) {
        makeCurrent(QString::fromLatin1(c.bookmark));
        // Fetched anew in each pass, since the window is unloaded at the end of the loop and a
        // reference from the pass before would no longer be valid.
        forms::frmLnStil& w = *::frmLnStil;
        w.show();
        EXPECT_EQ(w.optTransparent->isChecked(), c.transparent) << c.bookmark;
        EXPECT_EQ(w.selectedStyle(), c.index) << c.bookmark;
        EXPECT_EQ(entries::nLinienStil, c.stil) << c.bookmark;
        ::frmLnStil.unload();
    }
    makeCurrent(QStringLiteral("2"));
    ::frmLnStil->show();
    EXPECT_EQ(entries::nFarbeVG, Red);
    EXPECT_EQ(entries::nFarbeHG, Yellow);
    // Loading this window doesn't split the frame code: 207 stays 207, whereas writing through
    // Set_Fuellung leaves only the colour part, 12 from -312.
    EXPECT_EQ(entries::nFarbeRA, 207);  // the whole code
    // Loading wrote nothing.
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("-3"));
    EXPECT_EQ(fieldOf(3, "Yline"), QStringLiteral("7"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(EntryStyles, LineWidthShowsTheLinesWidthOrKeepsTheDecodedOne)
{
    line("Linie1");
    // The first and third entry share an ID and so one point table; only the width differs, 3 and
    // 9. They can be told apart by bookmark, not by ID.
    openMap({header(), poly(QStringLiteral("Linie1"), 1, 4, -101, 3), text(QStringLiteral("Text2"), QStringLiteral("a"), 10, 10),
             poly(QStringLiteral("Linie1"), 1, 4, -101, 9)});
    makeCurrent(QStringLiteral("2"));
    entries::Show_Linienbreite(1);
    forms::frmDrawBreite& w = *::frmDrawBreite;
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Map->DrawBreite, 3);
    // The bars count from 0, so width 3 outlines bar 2. StrichBrPix grows by 25 for each step of
    // width: 3 gives 75 here and 6 gives 150 below.
    EXPECT_EQ(w.Frame1->outlined(), 2);
    EXPECT_EQ(w.StrichBrPix, 75);
    EXPECT_NEAR(w.StrichBr, 1.3229, 0.001);
    EXPECT_EQ(w.StrichBrTx, QStringLiteral("1,3"));
    EXPECT_EQ(w.txtBreite->text(), QStringLiteral("1,3"));
    // A text: the width its activation decoded.
    makeCurrent(QStringLiteral("3"));
    // Set by hand, in place of what activating the text would have decoded. Show_Linienbreite must
    // not replace it, since a text's Xline is no line width.
    Map->DrawBreite = 6;
    entries::Show_Linienbreite(1);
    EXPECT_EQ(Map->DrawBreite, 6);
    EXPECT_EQ(w.StrichBrPix, 150);
    EXPECT_EQ(w.txtBreite->text(), QStringLiteral("2,6"));
    // A width beyond the bars: none outlined, the window shows what it held.
    makeCurrent(QStringLiteral("4"));
    entries::Show_Linienbreite(1);
    // The map does take over the 9 even though no bar matches. The 150 and "2,6" in the window are
    // left from the width 6 shown just before.
    EXPECT_EQ(Map->DrawBreite, 9);
    EXPECT_EQ(w.Frame1->outlined(), -1);
    EXPECT_EQ(w.StrichBrPix, 150);
    EXPECT_EQ(w.txtBreite->text(), QStringLiteral("2,6"));
    entries::Show_Linienbreite(0);
    EXPECT_FALSE(::frmDrawBreite.loaded());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Smoothing turns type 4 into 40 and back. The caption names what the next click will do, not the
// present state, and both menu items have to agree, since lines and areas share the one switch.
TEST_F(EntryStyles, CornersSwitchMarkTheTableAndSetBothCaptions)
{
    line("Linie1");
    line("Linie2");
    openMap({header(), poly(QStringLiteral("Linie1"), 1), poly(QStringLiteral("Linie2"), 1, 104)});
    makeCurrent(QStringLiteral("2"));
    ::Tbl->Tag = QStringLiteral("Clean");
    entries::Toggle_Kanten();
    EXPECT_EQ(fieldOf(2, "Typ"), QStringLiteral("40"));
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_EQ(frmMDI->mnuLnSplines->Caption(), QStringLiteral("Kanten eckig"));
    EXPECT_EQ(frmMDI->mnuFlSplines->Caption(), QStringLiteral("Kanten eckig"));
    // The menu item does the same.
    frmMDI->mnuLnSplines_Click();
    EXPECT_EQ(fieldOf(2, "Typ"), QStringLiteral("4"));
    EXPECT_EQ(frmMDI->mnuLnSplines->Caption(), QStringLiteral("Kanten abrunden"));
    EXPECT_EQ(frmMDI->mnuFlSplines->Caption(), QStringLiteral("Kanten abrunden"));
    // A marked line: unchanged, table left as it was.
    makeCurrent(QStringLiteral("3"));
    ::Tbl->Tag = QStringLiteral("Clean");
    entries::Toggle_Kanten();
    // The hundreds mark the entry, and Toggle_Kanten leaves such a type alone. The caption
    // therefore also stays as the previous switch left it.
    EXPECT_EQ(fieldOf(3, "Typ"), QStringLiteral("104"));
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Clean"));
    EXPECT_EQ(frmMDI->mnuLnSplines->Caption(), QStringLiteral("Kanten abrunden"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// The code after " - " is the shape (P arrow, R rectangle), four digits, then L and B with three
// digits each. The digits are hollow, mark at the start, mark at the end, and part of the line,
// with 0 for the whole line. R0010L003B003 is thus a filled rectangle at the end only.
TEST_F(EntryStyles, LineEndCodeWrittenAndReadBack)
{
    line("Linie3");
    line("Linie4");
    openMap({header(), poly(QStringLiteral("Linie3 - P0110L005B003"), 1), poly(QStringLiteral("-Linie4 - R0010L003B003"), 1)});
    makeCurrent(QStringLiteral("2"));
    // Unloading first forces the window to read the row again; otherwise the checks would see what
    // was typed before. It returns a pointer because each call may give a new window, so w has to
    // be reassigned after every reopen.
    const auto reopen = [] {
        ::frmLineEndpunkte.unload();
        forms::frmLineEndpunkte& w = *::frmLineEndpunkte;
        w.show();
        return &w;
    };
    forms::frmLineEndpunkte* w = reopen();
    // "Keine" leaves the name.
    w->optNoEnd->click();
    w->btnTeak->click();
    EXPECT_EQ(idOf(2), QStringLiteral("Linie3"));

    // Written sizes: the box's first three characters in "000".
    const struct {
        const char* typed;
        const char* stored;
        const char* readBack;
    } sizes[] = {{"", "000", "5"}, {"12,5", "12,", "12"}, {"2", "002", "2"}};
    // The stored text and the text read back differ on purpose: an empty box is stored as "000"
    // and comes back as 5, and "12,5" is cut to "12," and comes back as 12.
    for (const auto& c : sizes) {
        w->optRect->click();
        w->txtLaenge->setText(QString::fromUtf8(c.typed));
        w->btnTeak->click();
        const QString id = idOf(2);
        // The search starts at position 3 to pass the "L" of "Linie3" at position 0. The next "L"
        // is the one in the code, and the three characters after it are the length.
        EXPECT_EQ(id.mid(id.indexOf(u'L', 3) + 1, 3), QString::fromUtf8(c.stored)) << id.toStdString();
        w = reopen();
        EXPECT_EQ(w->txtLaenge->text(), QString::fromUtf8(c.readBack)) << c.typed;
        EXPECT_EQ(w->sldLaenge->value(), QString::fromUtf8(c.readBack).toInt()) << c.typed;
    }
    // 1234 is stored as 123; read back, the slider refuses it.
    w->txtLaenge->setText(QStringLiteral("1234"));
    w->btnTeak->click();
    EXPECT_TRUE(idOf(2).contains(QStringLiteral("L123B")));
    // Queued before reopening, because the box appears while the window loads and sets its slider
    // to 123. The text box has its value all the same, and the Tag is cleared to "0".
    testenv::host().answerMessage(ui::vbOK);
    w = reopen();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Error: 380, Ungültiger Eigenschaftswert"));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler"));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKCancel + ui::vbQuestion);
    EXPECT_EQ(w->txtLaenge->text(), QStringLiteral("123"));
    EXPECT_EQ(w->Tag, QStringLiteral("0"));

    // An inactive line: rectangle, filled, end mark, whole line, 3 and 3; written back with its "-".
    makeCurrent(QStringLiteral("3"));
    // Emptied so that "Linie4" below proves that loading filled it, with the "-" and the code
    // taken off the ID.
    entries::strPunkttabelle.clear();
    w = reopen();
    EXPECT_TRUE(w->optRect->isChecked());
    EXPECT_TRUE(w->optfilled->isChecked());
    EXPECT_EQ(w->chkAnfang->checkState(), Qt::Unchecked);
    EXPECT_EQ(w->chkEnde->checkState(), Qt::Checked);
    EXPECT_TRUE(w->optGesamt->isChecked());
    EXPECT_EQ(w->txtLaenge->text(), QStringLiteral("3"));
    EXPECT_EQ(w->txtBreite->text(), QStringLiteral("3"));
    EXPECT_EQ(entries::strPunkttabelle, QStringLiteral("Linie4"));
    w->opthohl->click();
    w->btnTeak->click();
    // Only the first digit has changed, from 0 for filled to 1 for hollow. The other settings go
    // through the window and back unaltered.
    EXPECT_EQ(idOf(3), QStringLiteral("-Linie4 - R1010L003B003"));
}

TEST_F(EntryStyles, LineEndWindowWithoutCodeOrShape)
{
    line("Linie3");
    openMap({header(), poly(QStringLiteral("Linie3"), 1)});
    makeCurrent(QStringLiteral("2"));
    // A marker value: an ID without a code must leave the variable alone, unlike the case with a
    // code, where it receives the table's name.
    entries::strPunkttabelle = QStringLiteral("vorher");
    forms::frmLineEndpunkte& w = *::frmLineEndpunkte;
    w.show();
    // Nothing read: the controls as designed, the flag cleared.
    EXPECT_EQ(w.Tag, QStringLiteral("0"));
    EXPECT_EQ(entries::strPunkttabelle, QStringLiteral("vorher"));
    EXPECT_EQ(w.chkAnfang->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w.txtLaenge->text(), QStringLiteral("3"));
    // No shape: the eight controls disabled, the sample empty.
    for (QWidget* c : std::initializer_list<QWidget*>{w.opthohl, w.optfilled, w.chkEnde, w.chkAnfang, w.optTeilstrecke,
                                                       w.optGesamt, w.txtLaenge, w.txtBreite})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    const QImage empty = w.pic->surface().screenImage();
    // Setting the alpha bits makes the pixel comparable with qRgb, which is always opaque,
    // whatever the image holds there. The grey in the middle means that no sample line was drawn.
    EXPECT_EQ(empty.pixel(empty.width() / 2, empty.height() / 2) | 0xff000000u, qRgb(224, 224, 224));
    const QStringList before = idsInFile(entryDbPath());
    w.btnTeak->click();
    EXPECT_EQ(idsInFile(entryDbPath()), before);
}

// Halves are rounded to the even neighbour: 3 / 2 = 1.5 gives 2 and 5 / 2 = 2.5 gives 2 as well,
// but 7 / 2 = 3.5 gives 4. So widths 3 and 5 draw the same picture and 7 a different one.
TEST_F(EntryStyles, ArrowHeadHalfWidthRoundsToWholeMillimetres)
{
    line("Linie3");
    openMap({header(), poly(QStringLiteral("Linie3"), 1)});
    makeCurrent(QStringLiteral("2"));
    forms::frmLineEndpunkte& w = *::frmLineEndpunkte;
    w.show();
    w.optPfeil->click();
    w.optfilled->click();
    w.chkEnde->click();  // grayed -> ticked
    ASSERT_EQ(w.chkEnde->checkState(), Qt::Checked);
    w.chkAnfang->click();
    w.chkAnfang->click();  // grayed -> ticked -> unticked
    const auto previewWith = [&](const char* width) {
        w.txtBreite->setText(QString::fromLatin1(width));
        return w.pic->surface().screenImage();
    };
    const QImage w3 = previewWith("3");
    EXPECT_EQ(previewWith("5"), w3);  // half widths 1.5 and 2.5 both round to 2
    EXPECT_NE(previewWith("7"), w3);
    // Width 0: the head lies on the sample line; 1 mm (about 4 pixels) above it stays clear.
    const QImage flat = previewWith("0");
    const gdi::Surface& s = w.pic->surface();
    const int y = int(s.pixelSize().height() / 2);
    // Counts the pixels that aren't background in the last 30 columns, where the head at the
    // line's end lies. The start mark was unticked above.
    int ink = 0;
    for (int x = s.pixelSize().width() - 30; x < s.pixelSize().width(); ++x)
        ink += (flat.pixel(x, y - 4) | 0xff000000u) != qRgb(224, 224, 224);
    EXPECT_EQ(ink, 0);
    // The counter-check: the same strip must hold ink at width 3. Without it, a zero above could
    // also mean that the strip misses the head.
    int headInk = 0;
    for (int x = s.pixelSize().width() - 30; x < s.pixelSize().width(); ++x)
        headInk += (w3.pixel(x, y - 4) | 0xff000000u) != qRgb(224, 224, 224);
    EXPECT_GT(headInk, 0);
}

TEST_F(EntryStyles, ANewUserGivesALineArrowsAtItsEndAndItsStart)
{
    line("Linie3");
    openMap({header(), poly(QStringLiteral("Linie3"), 1, 4, -103, 2)});
    makeCurrent(QStringLiteral("2"));
    const QImage before = Map->surface().screenImage();
    ::frmLnStil->show();
    ::frmLnStil->btnEckpunkte->click();
    forms::frmLineEndpunkte& w = *::frmLineEndpunkte;
    ASSERT_TRUE(w.isVisible());
    w.optPfeil->click();
    w.optfilled->click();
    w.chkEnde->click();  // grayed -> ticked; "am Anfang" stays grayed, which marks the start too
    w.optGesamt->click();
    w.sldLaenge->setValue(5);
    w.sldBreite->setValue(3);
    w.btnTeak->click();
    // P for the arrow, 0 for filled, 1 for the start left grayed, 1 for the end, 0 for the whole
    // line, then the sliders' 5 and 3 padded to three digits.
    EXPECT_EQ(idOf(2), QStringLiteral("Linie3 - P0110L005B003"));
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_NE(Map->surface().screenImage(), before);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// The picture of the line-ends window for the documentation: runs only when
// VK_SHOT_DIR names a folder (under a real X server).
TEST_F(EntryStyles, LineEndsWindowShot)
{
    if (qEnvironmentVariableIsEmpty("VK_SHOT_DIR"))
        GTEST_SKIP() << "VK_SHOT_DIR not set";
    line("Linie3");
    openMap({header(), poly(QStringLiteral("Linie3 - P0110L005B003"), 1, 4, -103, 2)});
    makeCurrent(QStringLiteral("2"));
    ::frmLnStil->show();
    ::frmLnStil->btnEckpunkte->click();
    forms::frmLineEndpunkte& w = *::frmLineEndpunkte;
    w.raise();
    // Gives the window system time to show and paint the window before it is grabbed.
    QTest::qWait(300);
    w.grab().save(qEnvironmentVariable("VK_SHOT_DIR") + QStringLiteral("/line-ends-preview.png"));
}
