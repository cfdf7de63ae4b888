// The window for moving all entries: its checks before the move, the fixed
// point and its mark, the rotation's defaults, restoring from the working
// copy; the drops that move all entries while it is open; closing with the
// map.
#include "InPlaceFixture.h"
#include "common/StandardColours.h"
#include "document/EntryDatabase.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlPlace.h"
#include "mapview/Figures.h"
#include "mapview/Handles.h"
#include "mapview/frmMoveObjects.h"
#include "platform/runtime/StringTable.h"
#include "support/Shots.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>

using namespace inplace;

namespace {

// A bare line feed. The expected messages are compared whole, so a carriage return before it would
// fail the comparison.
const QString kLf(QChar(10));
// This must match the window's text character for character, including the blanks before the first
// line break and before the last "Werte".
const QString kRelativeHint =
    QStringLiteral("Verschieben Sie einen maßgebenden Texteintrag \noder \ngeben Sie einen Prozentwert für die "
                   "horizontale und/oder vertikale Verschiebung ein.\nWerte < 100% bewirken eine Verschiebung nach "
                   "links bzw. oben.\n Werte > 100% verschieben alle Einträge um einen entsprechenden Betrag nach "
                   "rechts bzw nach unten.");

// x and y are numbers as the message prints them: a number without a minus sign brings a leading
// blank in its place, so callers pass " 100" and not "100".
QString unchanged(const QString& x, const QString& y)
{
    return QStringLiteral("X =") + x + QStringLiteral("    Y =") + y + kLf + kLf + kRelativeHint + kLf +
           QStringLiteral("Bitte geben Sie einen anderen Betrag als 100% an.");
}

// amount follows the same rule as in unchanged(): " 901", but "-901". The message names the one
// amount that is out of range, not both.
QString outOfRange(const QString& amount)
{
    return QStringLiteral("Betrag =") + amount + kLf +
           QStringLiteral("Bitte geben Sie für die horizontale und/oder vertikale Verschiebung einen Betrag "
                          "zwischen 1 und 900% an.");
}

// Reads both coordinates of a row as one string, such as "225|90", so a single comparison covers
// the pair. Row 0 is the header record, so the entries passed to mapWith start at row 1.
QString place(int row)
{
    return field(row, "\"Xmap\"||'|'||\"Ymap\"");
}

// Each test opens a map over a small entry table, takes the window through the global
// ::frmMoveObjects, chooses a kind by its radio button and then moves by button or by drop.
// Message boxes are answered by the test host: the answer has to be set before the call that
// raises the message, because the handler runs through to its end inside that call. Results are
// read back from the table, the window's controls, the recorded messages and the drawn map.
class MoveObjects : public InPlace {
protected:
    void TearDown() override
    {
        // The window is a global that outlives a single test. A test that stops early at an ASSERT
        // leaves it loaded, and its kind and amounts would carry over to the next one. It goes
        // before the base class takes down the rest.
        if (::frmMoveObjects.loaded())
            ::frmMoveObjects.unload();
        InPlace::TearDown();
    }

    // "Alle verschieben" by a fixed 25 pixels right and 10 up, confirmed.
    static void moveAllBy25AndMinus10(forms::frmMoveObjects& w)
    {
        // The kind comes first, then the amounts, and the answer before the click that asks the
        // question. Text1 at (200, 100) ends at (225, 90); nothing is checked here, so the callers
        // assert that place themselves before they go on.
        w.optFix->click();
        w.txtBildbr->setText(QStringLiteral("25"));
        w.txtBildho->setText(QStringLiteral("-10"));
        testenv::host().answerMessage(ui::vbYes);
        w.btnMove_Click();
    }

    // The table holds four records: the header and these three texts. Many expected values below
    // are worked out from these coordinates, so changing one means recalculating them. The entry
    // keyed "Text2" is not the control map.Text2, which is the text box shown for whichever text
    // is active.
    forms::Map& openTexts()
    {
        return mapWith({text(QStringLiteral("Text1"), QStringLiteral("Kirche"), 200, 100),
                        text(QStringLiteral("Text2"), QStringLiteral("Turm"), 300, 400),
                        text(QStringLiteral("Text3"), QStringLiteral("Bach"), 600, 300)});
    }
};

}  // namespace

TEST_F(MoveObjects, OpeningAndTheKinds)
{
    openTexts();
    forms::frmMoveObjects& w = *::frmMoveObjects;
    EXPECT_TRUE(frmMDI->MoveObjects());
    // Until a kind is chosen there is nothing to carry out, so the move button stays hidden; the
    // restore button waits for a move.
    EXPECT_TRUE(w.btnMove->isHidden());
    EXPECT_FALSE(w.btnBack->isEnabled());
    EXPECT_TRUE(w.lblInfo->text().startsWith(QStringLiteral("Alle Einträge können um einen festen Betrag")));
    w.optFix->click();
    EXPECT_FALSE(w.btnMove->isHidden());
    EXPECT_EQ(w.fraMove->title(), QStringLiteral("Alle Objekte um einen festen Betrag verschieben"));
    EXPECT_EQ(w.Label4->text(), QStringLiteral("Pixel Horizontal"));
    // A fixed amount shifts all entries alike, so a fixed point has no meaning for this kind. The
    // percentages measure from one, and the button comes back with them.
    EXPECT_FALSE(w.btnFixpunkt->isEnabled());
    w.optRel->click();
    EXPECT_EQ(w.Label5->text(), QStringLiteral("% Vertikal"));
    EXPECT_TRUE(w.btnFixpunkt->isEnabled());
    // docs/move-entries-window.png
    EXPECT_TRUE(shots::window(w, QStringLiteral("move-entries-window.png")));
    w.optDreh->click();
    EXPECT_TRUE(w.fraMove->isHidden());
    EXPECT_FALSE(w.fraDreh->isHidden());
    EXPECT_EQ(w.txtDehn->text(), QStringLiteral("5.0"));
    EXPECT_EQ(w.txtWinkel->text(), QStringLiteral("10.0"));
    // The size button switches between compact and full height.
    const QString full = w.btnSize->text();
    w.btnSize_Click();
    // Only the change of the caption is checked, not its wording; a second click has to bring back
    // both the caption and the info text.
    EXPECT_NE(w.btnSize->text(), full);
    EXPECT_TRUE(w.lblInfo->isHidden());
    w.btnSize_Click();
    EXPECT_EQ(w.btnSize->text(), full);
    EXPECT_FALSE(w.lblInfo->isHidden());
    ::frmMoveObjects.unload();
    EXPECT_FALSE(frmMDI->MoveObjects());
}

TEST_F(MoveObjects, TheChecksBeforeTheMove)
{
    // One attempt at a move: a goes into the horizontal or the stretch box, b into the vertical or
    // the angle box, depending on kind. A kind other than "fix" and "rel" is treated as the
    // rotation.
    struct Case {
        const char* kind;
        QString a, b;
        QString message;  // empty: the move runs and asks its question
    };
    // For each kind the move is refused only if both amounts together would change nothing: 0 and
    // 0 for the fixed amount and the rotation, 100 and 100 for the percentages. One differing
    // amount is enough to go on. Percentages pass from -900 to 900 with both ends included, so 900
    // is accepted and 900.5 is not.
    const Case cases[] = {
        {"fix", QStringLiteral("0"), QStringLiteral("0"),
         kLf + QStringLiteral("Bitte geben Sie eine Richtung an für die Verschiebung aller Einträge.")},
        {"fix", QStringLiteral("0"), QStringLiteral("5"), {}},
        {"rel", QStringLiteral("-900"), QStringLiteral("50"), {}},
        {"rel", QStringLiteral("0"), QStringLiteral("50"), {}},
        {"rel", QStringLiteral("900"), QStringLiteral("50"), {}},
        {"rel", QStringLiteral("900.5"), QStringLiteral("50"), outOfRange(QStringLiteral(" 900.5"))},
        {"rel", QStringLiteral("-901"), QStringLiteral("50"), outOfRange(QStringLiteral("-901"))},
        {"rel", QStringLiteral("50"), QStringLiteral("901"), outOfRange(QStringLiteral(" 901"))},
        {"rel", QStringLiteral("100"), QStringLiteral("50"), {}},
        {"rel", QStringLiteral("100"), QStringLiteral("100"), unchanged(QStringLiteral(" 100"), QStringLiteral(" 100"))},
        // The boxes show the decimal comma, and read it: "100,5" is 100.5,
        // "100,0" is 100.
        {"rel", QStringLiteral("100,5"), QStringLiteral("100"), {}},
        {"rel", QStringLiteral("100,0"), QStringLiteral("100,0"), unchanged(QStringLiteral(" 100"), QStringLiteral(" 100"))},
        {"rel", QStringLiteral("900,5"), QStringLiteral("50"), outOfRange(QStringLiteral(" 900.5"))},
        {"dreh", QStringLiteral("0"), QStringLiteral("0"), unchanged(QStringLiteral(" 0"), QStringLiteral(" 0"))},
    };
    // No entries: a move that passes the checks asks its question and
    // writes nothing, whatever the amounts.
    mapWith({});
    const QStringList before = rows("*");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.a.toStdString() + " " + c.b.toStdString());
        // Clears the messages of the case before, so that the count of one below belongs to this
        // case alone.
        testenv::host().reset();
        forms::frmMoveObjects& w = *::frmMoveObjects;
        const QString kind = QLatin1String(c.kind);
        if (kind == QLatin1String("fix"))
            w.optFix->click();
        else if (kind == QLatin1String("rel"))
            w.optRel->click();
        else
            w.optDreh->click();
        (kind == QLatin1String("dreh") ? w.txtDehn : w.txtBildbr)->setText(c.a);
        (kind == QLatin1String("dreh") ? w.txtWinkel : w.txtBildho)->setText(c.b);
        // An accepted move is answered with No, which keeps the table the same for the next case;
        // a refused one only shows a message to confirm.
        testenv::host().answerMessage(c.message.isEmpty() ? ui::vbNo : ui::vbOK);
        w.btnMove_Click();
        // Has to be an ASSERT: the next line dereferences the last message, which does not exist
        // if none was shown.
        ASSERT_EQ(testenv::host().messages().size(), 1);
        const auto& shown = *testenv::host().lastMessage();
        if (c.message.isEmpty()) {
            EXPECT_EQ(shown.text, vb::LoadResString(755));
            // The restore button is enabled although the question was answered with No.
            EXPECT_TRUE(w.btnBack->isEnabled());
        } else {
            EXPECT_EQ(shown.text, c.message);
            EXPECT_EQ(shown.title, QStringLiteral("Einträge verschieben"));
            EXPECT_EQ(shown.style, ui::vbInformation);
        }
        // Holds for both outcomes: neither a refused move nor a declined one may write to the
        // table.
        EXPECT_EQ(rows("*"), before);
        ::frmMoveObjects.unload();
    }
}

TEST_F(MoveObjects, TheFixedPoint)
{
    forms::Map& map = openTexts();
    forms::frmMoveObjects& w = *::frmMoveObjects;
    w.optRel->click();
    // No text active: the message, and no fixed point.
    ASSERT_TRUE(map.Text2->isHidden());
    // The message is answered in advance; the click then has to leave the caption and the
    // coordinates as they were.
    testenv::host().answerMessage(ui::vbOK);
    w.btnFixpunkt_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fixpunkt bestimmen"));
    EXPECT_EQ(w.btnFixpunkt->text(), QStringLiteral("Fixpunkt"));
    EXPECT_EQ(w.XFix, 0);

    // The active text becomes the fixed point and is marked in light red.
    press(map, 202, 102, 0, true);
    ASSERT_FALSE(map.Text2->isHidden());
    w.btnFixpunkt_Click();
    EXPECT_EQ(w.btnFixpunkt->text(), QStringLiteral("Kein Fixpunkt"));
    // The fixed point is the entry's stored place (200, 100), not the pressed point (202, 102).
    EXPECT_EQ(w.XFix, 200);
    EXPECT_EQ(w.YFix, 100);
    EXPECT_EQ(w.FixEintrag, QStringLiteral("Kirche"));
    // The text box closes when its entry becomes the fixed point, which leaves the mark visible on
    // the map itself.
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_EQ(w.lblFixpunkt->text(), QStringLiteral("Fixpunkt = Kirche 200, 100"));
    // The panel for the percentages and the one for the rotation each have a label for the fixed
    // point; both have to name the same one.
    EXPECT_EQ(w.lblDrehFixpkt->text(), w.lblFixpunkt->text());
    // The alpha byte is forced to opaque in each comparison below, so only the colour itself
    // counts.
    const QRgb red = gdi::toQRgb(common::standardColour(12));
    const QImage marked = map.surface().screenImage();
    // The mark is red at its centre and 15 pixels to the right and above, but not 8 pixels to the
    // right. The last check rules out a filled spot or an unbroken line.
    EXPECT_EQ(marked.pixel(200 + 15, 100) | 0xff000000u, red);
    EXPECT_EQ(marked.pixel(200, 100 - 15) | 0xff000000u, red);
    EXPECT_EQ(marked.pixel(200, 100) | 0xff000000u, red);
    EXPECT_NE(marked.pixel(200 + 8, 100) | 0xff000000u, red);

    // The row's text changed: nothing is drawn.
    mapview::Redraw_Map();
    // FixLsz is the bookmark of the fixed point's record. The window still remembers "Kirche" in
    // FixEintrag while the row now says "Kapelle", so the mark no longer belongs to this row.
    doc::rsMapData.setBookmark(w.FixLsz);
    doc::rsMapData.Edit();
    doc::rsMapData.Fields("Eintrag") = QStringLiteral("Kapelle");
    doc::rsMapData.Update();
    mapview::Redraw_Map();
    // Taken after the redraw, so it already shows the new text and no mark; whatever differs after
    // ShowFixPunkt could only have been drawn by that call.
    const QImage plain = map.surface().screenImage();
    w.ShowFixPunkt();
    EXPECT_EQ(map.surface().screenImage(), plain);

    // Removing it: both labels show the origin.
    w.btnFixpunkt_Click();
    EXPECT_EQ(w.btnFixpunkt->text(), QStringLiteral("Fixpunkt"));
    EXPECT_EQ(w.lblFixpunkt->text(), QStringLiteral("Fixpunkt = 0,0"));
    EXPECT_EQ(w.lblDrehFixpkt->text(), QStringLiteral("Fixpunkt = 0,0"));
    EXPECT_EQ(w.XFix, 0);
    EXPECT_EQ(w.YFix, 0);
}

TEST_F(MoveObjects, TurningWithTheDefaultsStretchesEveryDistanceByFivePercent)
{
    openTexts();
    forms::frmMoveObjects& w = *::frmMoveObjects;
    w.optDreh->click();
    // The amounts are left untouched: stretching by 5.0 percent and turning by 10.0 degrees come
    // from the window's defaults.
    testenv::host().answerMessage(ui::vbYes);
    w.btnMove_Click();
    EXPECT_EQ(testenv::host().messages(), QStringList{vb::LoadResString(755)});
    // The places set by openTexts, in row order. Rows count from 1 because of the header, hence
    // row - 1 as the index.
    const QPoint was[] = {{200, 100}, {300, 400}, {600, 300}};
    for (int row = 1; row <= 3; ++row) {
        const QStringList xy = place(row).split(u'|');
        // No fixed point is set, so distances count from the origin. Text1 starts at a distance of
        // about 223.6 and has to end at about 234.8, near (225, 67). The tolerance of one pixel
        // allows for coordinates stored as whole numbers.
        const double r = std::hypot(xy[0].toDouble(), xy[1].toDouble());
        const double r0 = std::hypot(was[row - 1].x(), was[row - 1].y());
        EXPECT_NEAR(r, r0 * 1.05, 1.0) << row;
        // Turned by 10 degrees about the origin.
        const double turn = std::atan2(xy[0].toDouble(), xy[1].toDouble()) -
                            std::atan2(was[row - 1].x(), was[row - 1].y());
        // atan2 is given x first, so the angle is measured from the downward y axis towards the x
        // axis. For Text1 it grows from about 63.4 to 73.4 degrees, which is counterclockwise on
        // the screen. Rounding to whole pixels can shift it by almost 0.2 degrees at this
        // distance.
        EXPECT_NEAR(turn * 180 / 3.14159265358979, 10.0, 0.2) << row;
    }
}

TEST_F(MoveObjects, RestoringBringsBackEveryRowOfBeforeTheMove)
{
    openTexts();
    // All columns of all rows are kept, not just the places, so a restore that loses or alters
    // another field is noticed too.
    const QStringList before = rows("*");
    forms::frmMoveObjects& w = *::frmMoveObjects;
    moveAllBy25AndMinus10(w);
    ASSERT_EQ(place(1), QStringLiteral("225|90"));
    ASSERT_TRUE(w.btnBack->isEnabled());
    // Drops the question asked by the move, so that the list below holds only the message of the
    // restore.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    w.btnBack_Click();
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Tabelle der Einträge bereits wieder hergestellt!")});
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("  Karteneinträge sichern"));
    EXPECT_EQ(rows("*"), before);
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Clean"));
    EXPECT_FALSE(w.btnBack->isEnabled());
    // The table is open again.
    doc::rsMapData.MoveFirst();
    // The header and the three texts.
    EXPECT_EQ(doc::rsMapData.RecordCount(), 4);
}

// A hatched figure moved with all entries takes its stored hatch along: the
// map window shows it moved whole, its table holds the hatch moved, and
// "Zurücksetzen" brings both back.
TEST_F(MoveObjects, AHatchedFigureTakesItsHatchAlongAndBack)
{
    // The figure's points lie in a table of their own, named after the entry. This statement has
    // to be queued before mapWith builds the map's database.
    nextMapSql << QStringLiteral("CREATE TABLE \"Figur1\" (\"xf\" SMALLINT, \"yf\" SMALLINT);"
                                 "INSERT INTO \"Figur1\" VALUES (-16000, -1);");
    forms::Map& map = mapWith({{QStringLiteral("Figur1"), QStringLiteral("Rechteck"), QStringLiteral("F 4"), 0, 0, 15,
                                212, 300, 300, 100, 80, 20}});
    // At this factor one screen pixel is one map pixel, so the picture can be compared at the
    // entry's own coordinates.
    map.Bzf = 1;
    map.SX = 0;
    map.SY = 0;
    selectEntry(map, QStringLiteral("Figur1"));
    mapview::Set_FigurRegion();
    mapview::Show_Handles(0);
    mapview::Redraw_Map();
    const QVector<QPoint> hatch = pointsInFile(QStringLiteral("Figur1"));
    // Guards against an empty proof: without stored hatch points the comparisons below would pass
    // with nothing to move.
    ASSERT_GT(hatch.size(), 10);
    const QImage before = map.surface().screenImage();
    // The figure's place and size, 300, 300 and 100 by 80, with a margin of 5 pixels on each side
    // so that its outline is compared as well.
    const QRect figure(295, 295, 110, 90);

    forms::frmMoveObjects& w = *::frmMoveObjects;
    moveAllBy25AndMinus10(w);
    ASSERT_EQ(place(1), QStringLiteral("325|290"));
    QVector<QPoint> moved = hatch;
    // Starts at 1 because the first stored point is not a place in the hatch: it has to stay as it
    // was while the others move by (25, -10).
    for (qsizetype i = 1; i < moved.size(); ++i)
        moved[i] += QPoint(25, -10);
    EXPECT_EQ(pointsInFile(QStringLiteral("Figur1")), moved);
    // Taken without a redraw by the test: the move itself has to bring the map window up to date.
    // After the restore below the test redraws first.
    const QImage after = map.surface().screenImage();
    EXPECT_TRUE(after.copy(figure.translated(25, -10)) == before.copy(figure));

    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    w.btnBack_Click();
    EXPECT_EQ(pointsInFile(QStringLiteral("Figur1")), hatch);
    mapview::Redraw_Map();
    EXPECT_TRUE(map.surface().screenImage().copy(figure) == before.copy(figure));
}

// The working copy TEMP.MDB taken from another entry database after the
// move plays no part: "Zurücksetzen" gives back this table's own rows of
// before the move, never the other table's.
TEST_F(MoveObjects, AnotherMapsWorkingCopyIsNeverRestored)
{
    openTexts();
    const QStringList before = rows("*");
    forms::frmMoveObjects& w = *::frmMoveObjects;
    moveAllBy25AndMinus10(w);
    ASSERT_EQ(place(1), QStringLiteral("225|90"));
    const QString other = testenv::tempDir() + QStringLiteral("/Andere.MDB");
    // This table has two records and a text at (5, 5), so a restore from the wrong copy would show
    // in the rows as well as in the record count.
    makeEntryDb(other, {header(), text(QStringLiteral("Text9"), QStringLiteral("Fremd"), 5, 5)});
    doc::Take_WorkingCopy(other);
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    w.btnBack_Click();
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Tabelle der Einträge bereits wieder hergestellt!")});
    EXPECT_EQ(rows("*"), before);
    doc::rsMapData.MoveFirst();
    EXPECT_EQ(doc::rsMapData.RecordCount(), 4);
}

// "Sichern" after the move replaces the working copy with the moved table;
// "Zurücksetzen" and "Rückgängig" are one record, which the saving keeps:
// either gives back the table of before the move.
TEST_F(MoveObjects, AfterSavingRestoringStillBringsBackTheTableOfBeforeTheMove)
{
    openTexts();
    const QStringList before = rows("*");
    forms::frmMoveObjects& w = *::frmMoveObjects;
    moveAllBy25AndMinus10(w);
    ASSERT_EQ(place(1), QStringLiteral("225|90"));
    EXPECT_TRUE(frmMDI->mnuReset->Enabled());
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Alle verschieben"));
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    int save = 2;
    doc::Save_Tabelle(save);
    // Saving must not disturb the moved places; otherwise the restore below would prove nothing.
    ASSERT_EQ(place(1), QStringLiteral("225|90"));
    EXPECT_TRUE(frmMDI->mnuReset->Enabled());
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    w.btnBack_Click();
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Tabelle der Einträge bereits wieder hergestellt!")});
    EXPECT_EQ(rows("*"), before);
    // The button and the menu share one record, so using it through the button turns both off.
    EXPECT_FALSE(w.btnBack->isEnabled());
    EXPECT_FALSE(frmMDI->mnuReset->Enabled());
}

// A command after the move that took the undo record over: "Zurücksetzen"
// restores nothing, says so, and names what "Rückgängig" takes back.
TEST_F(MoveObjects, AfterAnotherUndoableCommandRestoringSaysWhatIsLeft)
{
    openTexts();
    forms::frmMoveObjects& w = *::frmMoveObjects;
    moveAllBy25AndMinus10(w);
    ASSERT_EQ(place(1), QStringLiteral("225|90"));
    // Stands in for another command that can be undone: the table is closed and opened again, and
    // the new offer replaces the one made by the move.
    doc::Close_Tabelle(0);
    doc::Open_Tabelle(1);
    doc::offerUndo(QStringLiteral("Justieren"));
    // Taken after the other command, since this is the state that the refused restore has to leave
    // alone.
    const QStringList moved = rows("*");
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    w.btnBack_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text,
              QStringLiteral("Die Verschiebung aller Einträge kann nicht mehr zurückgesetzt werden:\n"
                             "Die Tabelle der Einträge wurde seitdem verändert.\n\n"
                             "Mit dem Menü 'Einträge - Rückgängig: Justieren' können Sie die letzte Änderung "
                             "zurücknehmen."));
    EXPECT_EQ(rows("*"), moved);
    // The button belongs to the move and is switched off, while the menu stays enabled for
    // "Justieren", whose record is still there.
    EXPECT_FALSE(w.btnBack->isEnabled());
    EXPECT_TRUE(frmMDI->mnuReset->Enabled());
}

// --- drops while the window is open ------------------------------------------

TEST_F(MoveObjects, ATextBoxDroppedThirtyPixelsRightMovesEveryEntrySixtyMapPixelsAtHalfZoom)
{
    forms::Map& map = openTexts();
    forms::frmMoveObjects& w = *::frmMoveObjects;
    w.optFix->click();
    // The text box is dropped at (130, 50) and the reference cross stands at (100, 50): 30 pixels
    // across on the screen, times 2, are 60 on the map, and 0 down stays 0. Each x below is
    // therefore 60 higher and each y unchanged.
    map.Bzf = 2;
    map.XCross = 100;
    map.YCross = 50;
    map.XDrag = 0;
    map.YDrag = 0;
    map.Text2->Tag = QStringLiteral("Text2");
    // The drag wrote its hint for the text box.
    frmMDI->InfoBar->setPanelText(1, QStringLiteral("Feinpositionierung: Tasten STRG + Pfeiltaste drücken"));
    frmMDI->InfoBar->Tag = QStringLiteral("Dg");
    testenv::host().answerMessage(ui::vbYes);
    map.Form_DragDrop(map.Text2, 130, 50);
    // Moved, the text box is gone and so is its hint.
    EXPECT_FALSE(frmMDI->InfoBar->panelText(1).contains(QStringLiteral("Feinpositionierung")));
    EXPECT_EQ(testenv::host().messages(), QStringList{vb::LoadResString(755)});
    EXPECT_EQ(place(1), QStringLiteral("260|100"));
    EXPECT_EQ(place(2), QStringLiteral("360|400"));
    EXPECT_EQ(place(3), QStringLiteral("660|300"));
    EXPECT_TRUE(w.btnBack->isEnabled());
    EXPECT_TRUE(map.imgRfLine->isHidden());
}

TEST_F(MoveObjects, ARelativeDropGivesTheNewDistanceInPercent)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Kirche"), 200, 100),
                               text(QStringLiteral("Text2"), QStringLiteral("Turm"), 300, 400)});
    forms::frmMoveObjects& w = *::frmMoveObjects;
    w.optRel->click();
    // The percentages are taken against the current record's place. Bookmarks count from 1 with
    // the header first, so "2" is the first text.
    doc::rsMapData.setBookmark(QStringLiteral("2"));  // Text1 at (200, 100)
    map.XDrag = 0;
    map.YDrag = 0;
    map.Text2->Tag = QStringLiteral("Text2");
    // The reference point image at twice the distance across, the same down.
    map.XDrag = 5;
    // The point where the image was gripped is subtracted from the drop: (405, 105) less (5, 5)
    // gives (400, 100). Against (200, 100) that is 200 percent across and 100 percent down.
    map.YDrag = 5;
    testenv::host().answerMessage(ui::vbNo);
    map.Form_DragDrop(map.imgRfLine, 405, 105);
    EXPECT_EQ(testenv::host().messages(), QStringList{vb::LoadResString(755)});
    // The amounts worked out from the drop stay in the boxes although the question was answered
    // with No; only the table is left alone.
    EXPECT_EQ(w.txtBildbr->text(), QStringLiteral("200,0"));
    EXPECT_EQ(w.txtBildho->text(), QStringLiteral("100,0"));
    EXPECT_EQ(place(1), QStringLiteral("200|100"));
}

TEST_F(MoveObjects, ARelativeDropWithAZeroDistanceMovesNothing)
{
    // The first text lies at x = 0, so the new distance would be divided by zero.
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Rand"), 0, 100),
                               text(QStringLiteral("Text2"), QStringLiteral("Turm"), 300, 400)});
    forms::frmMoveObjects& w = *::frmMoveObjects;
    w.optRel->click();
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    map.XDrag = 0;
    map.YDrag = 0;
    map.Text2->Tag = QStringLiteral("Text2");
    const QStringList before = rows("*");
    testenv::host().answerMessage(ui::vbOK);
    map.Form_DragDrop(map.Text2, 50, 50);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Map - DragFehler"));
    // Error 11 is the division by zero of Visual Basic. The drop reports it in a message of its
    // own and stops before any row is written or the restore button is enabled.
    EXPECT_TRUE(testenv::host().lastMessage()->text.startsWith(QStringLiteral("Error: 11, ")));
    EXPECT_EQ(rows("*"), before);
    EXPECT_FALSE(w.btnBack->isEnabled());
}

TEST_F(MoveObjects, WithoutAKindTheDropMovesNothing)
{
    forms::Map& map = openTexts();
    ::frmMoveObjects->show();
    map.XDrag = 0;
    map.YDrag = 0;
    map.Text2->Tag = QStringLiteral("Text2");
    const QStringList before = rows("*");
    // No answer is set, because without a kind the drop must not even ask its question.
    map.Form_DragDrop(map.Text2, 150, 50);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(rows("*"), before);
}

TEST_F(MoveObjects, ClosingTheMapClosesTheWindow)
{
    openTexts();
    forms::frmMoveObjects& w = *::frmMoveObjects;
    w.XFix = 200;
    ASSERT_TRUE(::frmMoveObjects.loaded());
    ::Tbl->Tag = QStringLiteral("Clean");
    ::Map.unload();
    // Asked of the global holder and of the main window's flag rather than through w, whose window
    // is closed by now.
    EXPECT_FALSE(::frmMoveObjects.loaded());
    EXPECT_FALSE(frmMDI->MoveObjects());
}

// After a move the amount boxes show the amounts in the German form ("###0.0"
// with the decimal comma), and a second move reads them as shown.
TEST_F(MoveObjects, TheAmountsShowTheDecimalCommaAndAreReadBackAsShown)
{
    openTexts();
    forms::frmMoveObjects& w = *::frmMoveObjects;
    w.optFix->click();
    w.txtBildbr->setText(QStringLiteral("12,6"));
    w.txtBildho->setText(QStringLiteral("20"));
    testenv::host().answerMessage(ui::vbYes);
    w.btnMove_Click();
    EXPECT_EQ(testenv::host().messages(), QStringList{vb::LoadResString(755)});
    EXPECT_EQ(w.txtBildbr->text(), QStringLiteral("12,6"));
    EXPECT_EQ(w.txtBildho->text(), QStringLiteral("20,0"));
    // 200 + 12.6 = 212.6 is stored as 213, and 100 + 20 gives 120. Had the comma cut the amount
    // off at 12, x would be 212.
    EXPECT_EQ(place(1), QStringLiteral("213|120"));
    // The amounts as the boxes show them move once more by the same.
    testenv::host().answerMessage(ui::vbYes);
    w.btnMove_Click();
    // The second move starts from the stored whole number: 213 + 12.6 = 225.6 becomes 226. Adding
    // 25.2 to the first place in one go would give 225, so the rounding of each move counts.
    EXPECT_EQ(place(1), QStringLiteral("226|140"));
    EXPECT_EQ(w.txtBildbr->text(), QStringLiteral("12,6"));
}
