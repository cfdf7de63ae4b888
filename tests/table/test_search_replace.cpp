// The search-and-replace window: criteria, hits, replacements with their
// field checks, "Alle ersetzen" and the restore of the undo point; and the
// menu commands that open it.

#include "TableFixture.h"

#include "mainwindow/MenuStates.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/PanelStatusBar.h"
#include "table/SearchReplace.h"
#include "table/SqlWindow.h"
#include "mapview/Redraw.h"
#include "support/ShotMainWindow.h"
#include "support/Shots.h"

using namespace fixture;
using ui::vbNo;
using ui::vbOK;
using ui::vbYes;

namespace {

// Expected texts come from the string resources by number instead of being spelled out, so the
// checks below compare against the same table that vb::LoadResString reads.
QString res(int n)
{
    return vb::LoadResString(n);
}

// Fields by position: ID 0, Eintrag 1, VG 4, HG 5, RA 6, Typ 11.
QString cellOf(const QString& mdb, int row, int column)
{
    // Cuts one cell out of a row that mapRows gives as cells joined by "|". Row 0 is the header
    // row, so the first entry is row 1. QList's value() returns an empty string for a row or
    // column that does not exist, so a missing row fails the comparison instead of crashing the
    // test.
    return mapRows(mdb).value(row).split(QLatin1Char('|')).value(column);
}

}  // namespace

// Covers the two helpers behind the search without opening a window. Upper-casing must work
// character by character: QString::toUpper would turn "ß" into "SS", make the text longer and
// shift the positions in it.
TEST(SearchCriteria, UpperCasingKeepsTheSharpS)
{
    EXPECT_EQ(table::upperChars(QStringLiteral("Großstraße")), QStringLiteral("GROßSTRAßE"));
    table::SuchKriterium k;
    // Asterisks at both ends are stripped from the value and remembered as mode "M", so "*uch*"
    // leaves "uch".
    ASSERT_TRUE(table::parseCriterion(QStringLiteral("Eintrag = *uch*"), false, k));
    EXPECT_EQ(k.Modus, QStringLiteral("M"));
    EXPECT_EQ(k.Wert, QStringLiteral("uch"));
    // A lone asterisk holds no value to look for, so parsing reports that there is no criterion.
    // The window's unset lines end in "= *" in the same way.
    EXPECT_FALSE(table::parseCriterion(QStringLiteral("Eintrag = *"), false, k));
    // An asterisk inside the value is no wildcard. The line is still a valid criterion, but with
    // an empty mode; the case "a*b" further down shows that it finds nothing.
    ASSERT_TRUE(table::parseCriterion(QStringLiteral("Eintrag = a*b"), false, k));
    EXPECT_EQ(k.Modus, QString());
    // The field name is cut to ten characters: "Langer_Feldname" becomes "Langer_Fel".
    ASSERT_TRUE(table::parseCriterion(QStringLiteral("Langer_Feldname = 1"), false, k));
    EXPECT_EQ(k.Feld, QStringLiteral("Langer_Fel"));
}

class SearchWindow : public TableTest {
protected:
    // The tests address these rows by position: header 0, Text1 to Text8 at 1 to 8, Linie1 at 9
    // and Text9 at 10, eleven in all. Five texts contain "baum" when case is ignored, and "Buche"
    // occurs twice, first as a line and then as a text. Inserting or moving a row changes expected
    // numbers throughout the tests below.
    QVector<Row> rows() const override
    {
        return {headerOf(mdb, map),
                entry(QStringLiteral("Text1"), QStringLiteral("Baum"), 1),
                entry(QStringLiteral("Text2"), QStringLiteral("Baumgruppe"), 1),
                entry(QStringLiteral("Text3"), QStringLiteral("Apfelbaum"), 1),
                entry(QStringLiteral("Text4"), QStringLiteral("Apfelbaumreihe"), 1),
                entry(QStringLiteral("Text5"), QStringLiteral("Großstraße"), 1),
                entry(QStringLiteral("Text6"), QStringLiteral("Kirschbaum"), 1),
                entry(QStringLiteral("Text7"), QStringLiteral("Eiche"), 1),
                entry(QStringLiteral("Text8"), QStringLiteral("Eichenhain"), 1),
                entry(QStringLiteral("Linie1"), QStringLiteral("Buche"), 4),
                entry(QStringLiteral("Text9"), QStringLiteral("Buche"), 1)};
    }
    // VG = 3 on Text7 lets a second criterion tell "Eiche" from "Eichenhain". The entry Linie1
    // gets a table of the same name with two points.
    QStringList extraSql() const override
    {
        return {QStringLiteral("UPDATE MapData SET VG = 3 WHERE ID = 'Text7'"),
                QStringLiteral("CREATE TABLE Linie1 (xf SMALLINT, yf SMALLINT)"),
                QStringLiteral("INSERT INTO Linie1 VALUES (10, 10), (40, 60)")};
    }

    // Opens the window through its menu command, as a user would, and returns a pointer owned by
    // the global holder. The pointer must not be used after frmReplace.destroy().
    forms::frmReplace* open(bool replace)
    {
        // No text is being edited on the map (that would become the criterion).
        if (Map->Text2)
            Map->Text2->hide();
        replace ? table::mnuReplace_Click() : table::mnuSuchen_Click();
        QApplication::processEvents();
        return frmReplace.get();
    }
    void TearDown() override
    {
        // The window goes before the base class tears down the map and the table under it.
        frmReplace.destroy();
        TableTest::TearDown();
    }
    // Sets one search line by calling the handlers directly. The order matters: the click selects
    // the line by its index, then the text is put in, then the change handler takes it over. The
    // text has to name the field that belongs to the index, such as 1 with "Eintrag = ...".
    static void criterion(forms::frmReplace* f, int index, const QString& text)
    {
        f->cmbSearch_Click(index);
        f->cmbSearch->setEditText(text);
        f->cmbSearch_Change();
    }
    // The same three steps for the replacement list, which uses the same field positions.
    static void replacement(forms::frmReplace* f, int index, const QString& text)
    {
        f->cmbReplace_Click(index);
        f->cmbReplace->setEditText(text);
        f->cmbReplace_Change();
    }
    // Every hit of a whole run, by Eintrag; the closing message answered.
    static QStringList hits(forms::frmReplace* f)
    {
        QStringList out;
        // One answer is enough, because a run shows its single closing message when no further hit
        // is found.
        testenv::host().answerMessage(vbOK);
        // The limit ends the loop should a search keep finding the same rows. With ten entries a
        // proper run stops long before 50.
        for (int guard = 0; guard < 50; ++guard) {
            f->btnSearch_Click();
            // Treffer is checked before the record is read: once the run is over, the click that
            // ended it has no new hit to add.
            if (!f->Treffer)
                break;
            // The hit itself is not returned by the window; it is the current record of the shared
            // doc::rsMapData.
            out << doc::rsMapData.Fields("Eintrag").Value().toString();
        }
        return out;
    }
};

TEST_F(SearchWindow, CriteriaFindTheirEntriesAndNeverTheHeaderRow)
{
    struct Case {
        QVector<QPair<int, QString>> criteria;
        bool wholeWord;
        bool caseSensitive;
        QStringList found;
    };
    // The less obvious cases: "*Baum*" as a whole word drops "Baumgruppe" and "Apfelbaum";
    // "*STRASSE" misses "Großstraße" because "ß" is not expanded; two criteria must both hold, so
    // VG = 3 leaves "Eiche" out of two candidates; and Typ = -1 fits just the header row, so an
    // empty result shows that it is skipped.
    const QVector<Case> cases = {
        {{{1, "Eintrag = Baum"}}, false, false, {"Baum"}},
        {{{1, "Eintrag =Baum"}}, false, false, {"Baum"}},
        {{{1, "Eintrag = baum"}}, false, true, {}},
        {{{1, "Eintrag = Baum*"}}, false, false, {"Baum", "Baumgruppe"}},
        {{{1, "Eintrag = Baum*"}}, false, true, {"Baum", "Baumgruppe"}},
        {{{1, "Eintrag = baum*"}}, false, true, {}},
        {{{1, "Eintrag = *baum"}}, false, false, {"Baum", "Apfelbaum", "Kirschbaum"}},
        {{{1, "Eintrag = *baum*"}}, false, false, {"Baum", "Baumgruppe", "Apfelbaum", "Apfelbaumreihe", "Kirschbaum"}},
        {{{1, "Eintrag = *Baum*"}}, true, false, {"Baum"}},
        {{{1, "Eintrag = a*b"}}, false, false, {}},
        {{{1, "Eintrag = *STRAßE"}}, false, false, {"Großstraße"}},
        {{{1, "Eintrag = *STRASSE"}}, false, false, {}},
        {{{1, "Eintrag = *Eiche*"}, {4, "VG = 3"}}, false, false, {"Eiche"}},
        {{{11, "Typ = -1"}}, false, false, {}},
    };
    for (const Case& c : cases) {
        forms::frmReplace* f = open(false);
        // Clears the criteria before the case sets its own, so that no line left in the list
        // narrows the search.
        f->ComboClear();
        f->chkWort->setChecked(c.wholeWord);
        f->chkGrossKlein->setChecked(c.caseSensitive);
        QString lines;
        for (const auto& [index, text] : c.criteria) {
            criterion(f, index, text);
        }
        // Collects the lines that hold a criterion, each ended by a carriage return, in the form
        // in which the closing message repeats them. Lines ending in "= *" are unset and are left
        // out.
        for (int i = 0; i < f->cmbSearch->count(); ++i)
            if (!f->cmbSearch->itemText(i).endsWith(QLatin1String("= *")))
                lines += f->cmbSearch->itemText(i) + QChar(13);
        // Resets the host after the criteria are entered, so the messages checked below come from
        // the run alone.
        testenv::host().reset();
        const QStringList found = hits(f);
        const QString what = c.criteria.first().second;
        EXPECT_EQ(found, c.found) << what.toStdString();
        // With no hit the message is text 770 and the criteria. Otherwise it is text 776, a blank,
        // the number of hits, text 774 and the criteria, for example " 3" in the middle for
        // "*baum".
        const QString expected = c.found.isEmpty()
                                     ? res(770) + lines
                                     : res(776) + QLatin1Char(' ') + QString::number(c.found.size()) + res(774) + lines;
        ASSERT_FALSE(testenv::host().messages().isEmpty()) << what.toStdString();
        EXPECT_EQ(testenv::host().messages().last(), expected) << what.toStdString();
        EXPECT_EQ(testenv::host().lastMessage()->title, res(772));
        EXPECT_EQ(f->btnSearch->text(), QStringLiteral("Suchen"));
        if (!c.found.isEmpty()) {
            // The last hit stays current.
            EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), c.found.last());
        }
        frmReplace.destroy();
    }
}

// Pressing the search button with every line unset must end in one question for a criterion and
// leave the button ready for a new search.
TEST_F(SearchWindow, NoCriterionAsksForOne)
{
    forms::frmReplace* f = open(false);
    testenv::host().reset();
    testenv::host().answerMessage(vbOK);
    f->btnSearch_Click();
    EXPECT_EQ(testenv::host().messages(), QStringList{res(780)});
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Kein Suchkriterium"));
    EXPECT_EQ(f->btnSearch->text(), QStringLiteral("Suchen"));
}

TEST_F(SearchWindow, SearchAfterReplaceDisablesTheReplacePartButKeepsItsButton)
{
    forms::frmReplace* f = open(true);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Karteneinträge ersetzen"));
    EXPECT_TRUE(f->fraReplace->isEnabled());
    EXPECT_TRUE(f->btnReplace->isEnabled());
    // The window is not destroyed in between, so this checks the switch of an open replace window
    // to searching, not a fresh opening.
    f = open(false);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Karteneinträge suchen"));
    EXPECT_FALSE(f->fraReplace->isEnabled());
    EXPECT_FALSE(f->cmbReplace->isEnabled());
    EXPECT_FALSE(f->lblReplace->isEnabled());
    EXPECT_TRUE(f->btnReplace->isEnabled());
}

// The replace window and the SQL window side by side over the map and its
// table: a criterion with wildcards finds its first entry, the query lists
// the same texts (docs/search-and-sql.png).
TEST_F(SearchWindow, TheReplaceWindowAndAQueryFindTheSameTexts)
{
    // The texts spread over the map, so the picture shows each one.
    doc::Close_Tabelle(1);
    // The table is closed while the positions are written from outside, then opened again to read
    // them. The integer division makes a grid of four columns: rowid 6 gives Xmap 60 + 2 * 220 =
    // 500 and Ymap 120 + 1 * 200 = 320. Typ = 1 keeps the header row and the line as they are.
    exec(mdb, QStringLiteral("UPDATE MapData SET Xmap = 60 + (rowid % 4) * 220, Ymap = 120 + (rowid / 4) * 200 "
                             "WHERE Typ = 1"));
    doc::Open_Tabelle(1);
    mapview::Redraw_Map();
    forms::frmReplace* f = open(true);
    criterion(f, 1, QStringLiteral("Eintrag = *baum*"));
    replacement(f, 4, QStringLiteral("VG = 12"));
    f->btnSearch_Click();
    EXPECT_TRUE(f->Treffer);
    EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), QStringLiteral("Baum"));
    table::mnuSQL_Click();
    QApplication::processEvents();
    forms::frmSql* sql = frmSql.get();
    // The part behind the colon is a label and does not run. The five rows expected below are the
    // same five texts that the criterion "*baum*" matches.
    sql->cmbSqlText->setEditText(QStringLiteral("Select * from [MapData] where Eintrag like '*baum*' : Bäume"));
    sql->btnApply_Click();
    EXPECT_EQ(sql->nRowsResult, 5) << testenv::host().messages().join(u'|').toStdString();
    EXPECT_TRUE(sql->btnTake->isEnabled());
    // Nothing was changed yet.
    EXPECT_EQ(cellOf(mdb, 1, 1), QStringLiteral("Baum"));
    if (shots::wanted()) {
        // As a user puts them: the query below the replace window, to its right.
        shots::useProgramIcon();
        // Both coordinates are global: 20 pixels in from the main window's right edge and 20 below
        // the replace window.
        sql->move(frmMDI->mapToGlobal(QPoint(frmMDI->width() - sql->width() - 20, 0)).x(), f->geometry().bottom() + 20);
        QApplication::processEvents();
    }
    EXPECT_TRUE(shots::save(shots::over(*frmMDI, {f, sql}), "search-and-sql"));
    // TearDown of this class destroys the replace window but not this one, so the test does it.
    frmSql.destroy();
}

// The main window keeps its own flag for the open replace window. Unloading has to clear it
// together with the holder's state, or the two would disagree.
TEST_F(SearchWindow, TheOpenFlagFollowsTheWindow)
{
    EXPECT_FALSE(::frmMDI->Replacefrm());
    open(true);
    EXPECT_TRUE(::frmMDI->Replacefrm());
    ::frmReplace.unload();
    EXPECT_FALSE(::frmReplace.loaded());
    EXPECT_FALSE(::frmMDI->Replacefrm());
}

TEST_F(SearchWindow, FieldChecksRefuseOrAsk)
{
    struct Case {
        QString found;  // search criterion on Eintrag
        int index;
        QString replacement;
        QList<int> answers;
        QStringList messages;
        int column;
        QString value;  // in the hit's row afterwards
        int row;
    };
    // A refused value gives two boxes, the reason (904, 902 or 782) and then 786, because nothing
    // was replaced, and the cell keeps its old value. Typ = 5 asks first, and the answer No leads
    // to the same 786. An accepted value shows no box. The ID may be changed for Text9 but not for
    // Linie1, which has a table of that name.
    const QVector<Case> cases = {
        {"Eintrag = Baum", 4, "VG = 16", {vbOK, vbOK}, {res(904), res(786)}, 4, "0", 1},
        {"Eintrag = Baum", 6, "RA = 10503", {}, {}, 6, "10503", 1},
        {"Eintrag = Baum", 6, "RA = 115", {}, {}, 6, "115", 1},
        {"Eintrag = Baum", 6, "RA = 250", {vbOK, vbOK}, {res(902), res(786)}, 6, "0", 1},
        {"Eintrag = Baum", 6, "RA = -5", {vbOK, vbOK}, {res(902), res(786)}, 6, "0", 1},
        {"Eintrag = Baum", 11, "Typ = 5", {vbNo, vbOK}, {res(788), res(786)}, 11, "1", 1},
        {"ID = Linie1", 0, "ID = X", {vbOK, vbOK}, {res(782), res(786)}, 0, "Linie1", 9},
        {"ID = Text9", 0, "ID = X", {}, {}, 0, "X", 10},
    };
    for (const Case& c : cases) {
        forms::frmReplace* f = open(true);
        // The criterion's list index has to fit its field: 0 for ID, 1 for Eintrag.
        criterion(f, c.found.startsWith(QLatin1String("ID")) ? 0 : 1, c.found);
        replacement(f, c.index, c.replacement);
        testenv::host().reset();
        for (int a : c.answers)
            testenv::host().answerMessage(a);
        // No search comes first: the replace button finds the entry and changes it in the same
        // click.
        f->btnReplace_Click();
        EXPECT_EQ(testenv::host().messages(), c.messages) << c.replacement.toStdString();
        EXPECT_EQ(cellOf(mdb, c.row, c.column), c.value) << c.replacement.toStdString();
        frmReplace.destroy();
        // Back to the fixture's values for the next case.
        doc::Close_Tabelle(1);
        // The whole table is reset, whichever column the case touched. The CASE branches keep what
        // differs between rows: VG 3 on Text7, Typ 4 for lines and -1 for the header row.
        exec(mdb, QStringLiteral("UPDATE MapData SET RA = 0, VG = CASE WHEN ID = 'Text7' THEN 3 ELSE 0 END, Typ = "
                                 "CASE WHEN ID LIKE 'Linie%' THEN 4 WHEN ID LIKE '!%' THEN -1 ELSE 1 END"));
        exec(mdb, QStringLiteral("UPDATE MapData SET ID = 'Text9' WHERE ID = 'X'"));
        doc::Open_Tabelle(1);
        testenv::host().reset();
    }
}

// A replace in the text being edited takes the box away; the editing mode
// that names the text of before goes with it.
TEST_F(SearchWindow, ReplacingTheEditedTextEndsItsEditingMode)
{
    forms::frmReplace* f = open(true);
    criterion(f, 1, QStringLiteral("Eintrag = Eichenhain"));
    replacement(f, 1, QStringLiteral("Eintrag = Eichelhäher"));
    // The hit becomes the current entry, so the editing mode set up next refers to the row that
    // the replacement then changes.
    f->btnSearch_Click();
    ASSERT_TRUE(f->Treffer);
    Map->Text2->show();
    mainwindow::Set_Toolbar(true, 1);
    ASSERT_EQ(frmMDI->InfoBar->panelText(2), QStringLiteral("Eichenhain bearbeiten"));
    f->btnReplace_Click();
    EXPECT_EQ(cellOf(mdb, 8, 1), QStringLiteral("Eichelhäher"));
    EXPECT_TRUE(Map->Text2->isHidden());
    EXPECT_FALSE(frmMDI->InfoBar->panelText(2).contains(QStringLiteral("Eichenhain")));
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
}

// The replacement starts where "uch" was found in "Buche", behind the "B", and overwrites as many
// characters as it has. "ie" gives B + ie + he, "a" gives B + a + che, and "ochstabe" is cut at
// the old end to "Bochs". The length stays at five.
TEST_F(SearchWindow, PartialReplacementOverwritesFromTheFoundPlace)
{
    const QVector<QPair<QString, QString>> cases = {
        {"Eintrag = ie*", "Biehe"}, {"Eintrag = a*", "Bache"}, {"Eintrag = ochstabe*", "Bochs"}};
    for (const auto& [replacementText, expected] : cases) {
        forms::frmReplace* f = open(true);
        criterion(f, 1, QStringLiteral("Eintrag = *uch*"));
        replacement(f, 1, replacementText);
        f->btnReplace_Click();
        EXPECT_EQ(cellOf(mdb, 9, 1), expected);
        frmReplace.destroy();
        doc::Close_Tabelle(1);
        exec(mdb, QStringLiteral("UPDATE MapData SET Eintrag = 'Buche' WHERE ID IN ('Linie1', 'Text9')"));
        doc::Open_Tabelle(1);
    }
}

TEST_F(SearchWindow, ReplaceAllThenRestoreBringsBackTheTableOfTheOpening)
{
    forms::frmReplace* f = open(true);
    // Taken before any replacement, as the state that the restore has to reach again.
    const QStringList opening = withoutQueries(dump(mdb));
    criterion(f, 1, QStringLiteral("Eintrag = *baum*"));
    replacement(f, 2, QStringLiteral("Schrift = Courier"));
    // One single replacement first enables "Alle ersetzen": it takes its own
    // undo point, so the restore below goes back to before it.
    f->btnReplace_Click();
    ASSERT_TRUE(f->btnReplaceAll->isEnabled());
    testenv::host().reset();
    testenv::host().answerMessage(vbOK);
    f->btnReplaceAll_Click();
    // Each row is found and changed once, the first one by the single replacement.
    EXPECT_EQ(testenv::host().messages(),
              QStringList{res(776) + QStringLiteral(" 5") + res(774) + QStringLiteral("Eintrag = *baum*\r")});
    // The label counts 11 rows gone through, the header row included, and 5 changed.
    EXPECT_EQ(f->lblReplace->text(), res(952) + QStringLiteral(" 11\ngeändert: 5"));
    int courier = 0;
    for (const QString& row : mapRows(mdb))
        courier += row.split(QLatin1Char('|')).value(2) == QLatin1String("Courier");
    EXPECT_EQ(courier, 5);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    testenv::host().reset();
    testenv::host().answerMessage(vbOK);
    f->btnBack_Click();
    EXPECT_EQ(testenv::host().messages(), QStringList{res(227)});
    EXPECT_EQ(withoutQueries(dump(mdb)), opening);
    // After the restore there is nothing left to take back, so the button is off and the table
    // counts as unchanged again.
    EXPECT_FALSE(f->btnBack->isEnabled());
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
}

TEST_F(SearchWindow, ReplaceAllHasSavedEveryRowWhileItsResultBoxShows)
{
    forms::frmReplace* f = open(true);
    criterion(f, 1, QStringLiteral("Eintrag = *baum*"));
    replacement(f, 2, QStringLiteral("Schrift = Courier"));
    f->btnReplace_Click();
    ASSERT_TRUE(f->btnReplaceAll->isEnabled());
    // Read from outside while the box is open: the run is on disk and the table is painted again.
    int courierMeanwhile = -1;
    bool tablePainted = false;
    testenv::host().reset();
    // The callback runs while the result box is open and reads the database through mapRows, so
    // rows still waiting to be saved would be missing from its count.
    testenv::host().answerMessage(vbOK, [&] {
        courierMeanwhile = 0;
        for (const QString& row : mapRows(mdb))
            courierMeanwhile += row.split(QLatin1Char('|')).value(2) == QLatin1String("Courier");
        tablePainted = Tbl->updatesEnabled() && f->updatesEnabled();
    });
    f->btnReplaceAll_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(courierMeanwhile, 5);
    EXPECT_TRUE(tablePainted);
}

TEST_F(SearchWindow, AFailingRestoreLeavesTheDatabaseWholeAndTheTableOpen)
{
    forms::frmReplace* f = open(true);
    criterion(f, 1, QStringLiteral("Eintrag = Eiche"));
    replacement(f, 2, QStringLiteral("Schrift = Courier"));
    f->btnReplace_Click();
    // Taken after the single replacement: a failed restore must leave this changed state, not the
    // state of the opening.
    const QStringList before = withoutQueries(dump(mdb));
    // The hook throws at the step named "copied", which breaks off the restore in the middle of
    // replacing the database.
    doc::detail::replaceStepHook = [](const char* step) {
        if (std::strcmp(step, "copied") == 0)
            throw vb::VbError(75, QStringLiteral("Pfad-/Dateizugriffsfehler"));
    };
    testenv::host().reset();
    testenv::host().answerMessage(vbOK);
    f->btnBack_Click();
    // The hook is global and would make later restores fail as well, so it is taken out before the
    // checks.
    doc::detail::replaceStepHook = nullptr;
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Einträge nicht wiederhergestellt")});
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler"));
    EXPECT_EQ(withoutQueries(dump(mdb)), before);
    // The restore has to reopen the table even when it fails; the 11 rows are the ten entries and
    // the header row.
    ASSERT_TRUE(Tbl->Data1->recordset().isOpen());
    EXPECT_EQ(Tbl->Data1->recordset().RecordCount(), 11);
}

// "Ersetzen" with nothing to replace, then again: the run ends on its last
// hit, which stays the current row and the active entry, not the header row.
TEST_F(SearchWindow, ARefusedReplaceLeavesTheLastHitCurrent)
{
    forms::frmReplace* f = open(true);
    criterion(f, 1, QStringLiteral("Eintrag = Eichenhain"));
    f->btnSearch_Click();
    ASSERT_TRUE(f->Treffer);
    ASSERT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), QStringLiteral("Eichenhain"));
    testenv::host().reset();
    // Two clicks, two boxes: the first reports that nothing was replaced (786), the second closes
    // the search run with its count (776).
    testenv::host().answerMessage(vbOK).answerMessage(vbOK);
    f->btnReplace_Click();
    f->btnReplace_Click();
    QApplication::processEvents();
    ASSERT_EQ(testenv::host().messages().size(), 2);
    EXPECT_EQ(testenv::host().messages().constFirst(), res(786));
    EXPECT_TRUE(testenv::host().messages().constLast().startsWith(res(776)));
    EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), QStringLiteral("Eichenhain"));
    // Row 8 is Text8, the "Eichenhain" entry. Table row, record and info bar must agree, since
    // later commands work on the current entry.
    EXPECT_EQ(Tbl->Data1->currentRow(), 8);
    EXPECT_EQ(frmMDI->InfoBar->panelText(2), QStringLiteral("Eichenhain bearbeiten"));
}
