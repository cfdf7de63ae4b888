// The marked entries as a whole: lining them up with the reference entry,
// and assigning entries to an area or a line (start, completion, removal).
#include "entries/Activation.h"
#include "entries/EntryCommands.h"
#include "entries/MarkedEntries.h"
#include "entries/PropertyWindows.h"
#include "mapview/RedrawFixture.h"
#include "mapview/TextBox.h"
#include "mapview/TextRender.h"
#include "platform/runtime/Numbers.h"
#include "table/Tbl.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// Column values of each row after the header, read from the file.
QStringList column(const char* name)
{
    // Row 0 of the file is the header, so the list must not be empty when its first item goes.
    // Afterwards index 0 is the entry with bookmark "2", index 1 the one with bookmark "3", and so
    // on; the tests below mix both countings.
    QStringList out = rowsInFile(entryDbPath(), name);
    out.removeFirst();
    return out;
}

// Serves lines (typ 4), figures (20) and areas (40) alike; a marked one is passed with 100 added,
// as 104 or 140. The fixed 2 and 1 land in Xline and Yline, where the alignment test looks for
// them again as "2|1".
Row line(const QString& id, int typ, int x = 50, int y = 50)
{
    return {id, QStringLiteral("Weg"), QStringLiteral("Arial"), 10, 0, 15, 0, x, y, 2, 1, typ};
}

// Measures with the same text function the map view offers and brings the width to a whole number,
// because the stored Xmap is whole too and the right edges are compared for equality.
int measuredWidth(const QString& text, const QString& schrift, int groesse)
{
    return vb::CInt(mapview::textExtentAtZoom1(text, schrift, groesse).width());
}

}  // namespace

// Mode 5 spreads the entries evenly in Ymap between the smallest and the largest value. From 100
// to 200 with four entries the step is 33.3, and the fractions are dropped: 100, 133, 166, 200.
TEST(AlignEntries, EvenSpacingKeepsTheEndsAndTakesTheFirstPlaceOfEqualValues)
{
    // The places go by value and not by row: in the second case 200, 150, 100, 120 become 200,
    // 166, 100, 133. In the third case both entries at 150 rank second, so both get 133 and the
    // place at 166 stays empty.
    const struct {
        std::array<int, 4> before;
        QStringList after;
    } cases[] = {
        {{100, 120, 150, 200}, {"100", "133", "166", "200"}},
        {{200, 150, 100, 120}, {"200", "166", "100", "133"}},
        {{100, 150, 150, 200}, {"100", "133", "133", "200"}},
    };
    for (const auto& c : cases) {
        // Each case opens a new map, so no case starts from positions the previous one has
        // aligned. The X values 10 to 40 differ on purpose: they show that spacing in Y leaves the
        // other axis alone.
        openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, c.before[0], 100),
                 text(QStringLiteral("Text2"), QStringLiteral("b"), 20, c.before[1], 100),
                 text(QStringLiteral("Text3"), QStringLiteral("c"), 30, c.before[2], 200),
                 text(QStringLiteral("Text4"), QStringLiteral("d"), 40, c.before[3], 100)});
        entries::Eintraege_Justieren(5);
        EXPECT_EQ(column("\"Ymap\""), c.after);
        EXPECT_EQ(column("\"Xmap\""), (QStringList{"10", "20", "30", "40"}));
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Mode 2 lines up right edges, so the new Xmap of a text is the reference's right edge minus the
// text's own width. That width depends on the face, which has to be taken out of the font code
// first.
TEST(AlignEntries, RightEdgesMeetThePicturesEdgeInTheFaceTheCodeNames)
{
    QImage picture(120, 40, QImage::Format_RGB888);
    picture.fill(Qt::red);
    // The picture must lie in the map folder before the map is opened, as its width comes from the
    // file: the row itself holds only the name and the place.
    nextMapFolder = testenv::tempDir();
    ASSERT_TRUE(picture.save(nextMapFolder + QStringLiteral("/Bild.bmp")));
    // Typ 205 is a picture (5) that is also the reference entry (200). Its left edge at 300 and
    // the 120 columns of the bitmap give the edge at 420.
    Row pictureRow{QStringLiteral("Bild1"), QStringLiteral("Bild.bmp"), QStringLiteral("-"), 0, 0, 15, 0,
                   300, 200, 0, 0, 205};
    Row plain = text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 10, 10, 100, 14);
    Row bold = text(QStringLiteral("Text2"), QStringLiteral("Amsel"), 10, 40, 100, 14);
    // Same text, size and start as the plain row, with only the font code changed, so a different
    // result can come only from the face.
    bold[2] = QStringLiteral("Arial-B");
    Row turned = text(QStringLiteral("Text3"), QStringLiteral("Amsel"), 10, 70, 100, 14);
    turned[2] = QStringLiteral("Arial-B< 45");
    openMap({header(), pictureRow, plain, bold, turned});

    entries::Eintraege_Justieren(2);
    const QStringList x = column("\"Xmap\"");
    const int edge = 300 + 120;
    // The reference entry gives the measure and does not move itself.
    EXPECT_EQ(x[0], QStringLiteral("300"));
    EXPECT_EQ(x[1].toInt() + measuredWidth(QStringLiteral("Amsel"), QStringLiteral("Arial"), 14), edge);
    EXPECT_EQ(x[2].toInt() + measuredWidth(QStringLiteral("Amsel"), QStringLiteral("Arial-B"), 14), edge);
    // Bold is wider; the code's angle and styles are no part of the face.
    EXPECT_LT(x[2].toInt(), x[1].toInt());
    // The turned text is measured as if it lay flat: "Arial-B< 45" gives the same face as
    // "Arial-B", therefore the same width and the same Xmap.
    EXPECT_EQ(x[3], x[2]);
    EXPECT_EQ(column("\"Ymap\""), (QStringList{"200", "10", "40", "70"}));
}

// A line keeps its shape in a table of its own. Alignment changes Xmap and Ymap in the entry's
// row, while Xline, Yline and the vertices must come out as they went in.
TEST(AlignEntries, LinesMoveOnlyTheirReferencePoint)
{
    // The vertex table is handed over before openMap, which builds the map file from what is
    // waiting in nextMapSql.
    nextMapSql << pointTableSql(QStringLiteral("Linie1"), {QPoint(50, 50), QPoint(90, 70)});
    openMap({header(), line(QStringLiteral("Linie1"), 104, 50, 50),
             text(QStringLiteral("Text1"), QStringLiteral("a"), 200, 300, 200)});
    const QStringList vertices = rowsInFile(entryDbPath(), "1");
    // Mode 1 takes over the reference's Xmap, here 200 from Text1; Ymap stays 50. Mode 3 further
    // down does the same with Ymap, so the line ends at 200|300.
    entries::Eintraege_Justieren(1);
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"Xmap\", \"Ymap\", \"Xline\", \"Yline\"")[1],
              QStringLiteral("200|50|2|1"));
    entries::Eintraege_Justieren(3);
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"Xmap\", \"Ymap\", \"Xline\", \"Yline\"")[1],
              QStringLiteral("200|300|2|1"));
    // Reads the vertices through a connection of its own, so the check sees what is stored in the
    // file and not what the program holds in memory.
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(entryDbPath()).constData(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT group_concat(xf || ',' || yf, ' ') FROM Linie1", -1, &st, nullptr);
    sqlite3_step(st);
    // The text pointer belongs to the statement and is valid only until the statement is
    // finalized, so the comparison has to come first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "50,50 90,70");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// An entry with typ 100 is only marked; 200 makes it the reference. With two entries at 100 there
// is nothing to align to, and the call must end after its message without touching rows or the
// undo item.
TEST(AlignEntries, WithoutAReferenceEntryTheMessageShowsAndOtherModesOnlyRedraw)
{
    openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10, 100),
             text(QStringLiteral("Text2"), QStringLiteral("b"), 20, 20, 100)});
    const QStringList before = rowsInFile(entryDbPath());
    // Nothing is aligned, so the undo item stays as it was.
    const QString undoBefore = frmMDI->mnuReset->Caption();
    const bool undoWasOn = frmMDI->mnuReset->Enabled();
    // Answers are queued ahead of the call, because the message is shown and answered while
    // Eintraege_Justieren runs.
    testenv::host().answerMessage(ui::vbOK);
    entries::Eintraege_Justieren(1);
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Einträge justieren"));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbInformation);
    EXPECT_EQ(testenv::host().lastMessage()->text,
              QStringLiteral("Es wurde kein maßgebender Eintrag\nfür die Ausrichtung der Einträge gefunden.\n"
                             "Hinweis: Der maßgebende Eintrag für die Justierung\nder übrigen markierten Einträge\n"
                             "ist doppelt umrandet.\nBitte den maßgebenden Eintrag markieren\nund dann justieren."));
    EXPECT_EQ(frmMDI->mnuReset->Caption(), undoBefore);
    EXPECT_EQ(frmMDI->mnuReset->Enabled(), undoWasOn);
    EXPECT_EQ(rowsInFile(entryDbPath()), before);

    openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10, 100),
             text(QStringLiteral("Text2"), QStringLiteral("b"), 20, 20, 200)});
    const QStringList marked = rowsInFile(entryDbPath());
    // Forgets the message of the first half; otherwise the final check for an empty list would
    // fail on it.
    testenv::host().reset();
    // These lie on both sides of the modes 1 to 5. A reference entry exists this time, so the
    // missing message comes from the mode and not from an early end.
    for (int mode : {0, 6}) {
        const QString undoCaption = frmMDI->mnuReset->Caption();
        entries::Eintraege_Justieren(mode);
        EXPECT_EQ(frmMDI->mnuReset->Caption(), undoCaption);
        EXPECT_EQ(rowsInFile(entryDbPath()), marked);
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Everything from an earlier '>' on is replaced, so an entry belongs to one target at a time and
// the ID does not grow with each assignment.
TEST(AssignEntries, NewIdReplacesAnEarlierAssignment)
{
    // In the last case '>' is the first character. Nothing stands before it that could be the
    // entry's own ID, so it does not count as a separator and the whole ">X" is kept.
    const struct {
        const char *id, *expected;
    } cases[] = {{"Text12", "Text12>Flaeche3"}, {"Text12>Linie2", "Text12>Flaeche3"}, {">X", ">X>Flaeche3"}};
    for (const auto& c : cases)
        EXPECT_EQ(entries::assignedId(QString::fromUtf8(c.id), QStringLiteral("Flaeche3")),
                  QString::fromUtf8(c.expected));
}

namespace {

// Opens the info window as an assignment command leaves it, with the
// target as current row and the active entry in Map.Lesezeichen.
void pending(const QString& word, const QString& bkm, const QString& target, const QString& active)
{
    ::frmInfo->Tag = word;
    ::frmInfo->Bkm = bkm;
    // Three different rows play a part: Bkm is the entry to assign, the record set's bookmark is
    // the target, and this one is the active entry. The tests give them different values to show
    // which one a step uses.
    Map->Lesezeichen = active;
    doc::rsMapData.setBookmark(target);
}

}  // namespace

// Bookmarks here: "2" is the text to assign, "3" an area, "4" a text and "5" a figure. AdObj
// accepts only the area; with another target the command stays pending, so that the user can
// choose again.
TEST(AssignEntries, TheRememberedEntryTakesTheAreaAndAWrongTargetWaits)
{
    openMap({header(), text(QStringLiteral("Text12>Linie2"), QStringLiteral("Amsel"), 10, 10),
             line(QStringLiteral("Flaeche3"), 40), text(QStringLiteral("Text5"), QStringLiteral("b"), 30, 30),
             line(QStringLiteral("Figur2"), 20)});
    // A text or a figure as target changes nothing, and the window stays.
    for (const char* target : {"4", "5"}) {
        pending(QStringLiteral("AdObj"), QStringLiteral("2"), QString::fromLatin1(target), QStringLiteral("2"));
        entries::Zuordnen_Eintraege();
        EXPECT_TRUE(::frmInfo.loaded());
        EXPECT_TRUE(frmMDI->Infofrm());
    }
    // A line command takes no area.
    pending(QStringLiteral("AdObjLin"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2"));
    entries::Zuordnen_Eintraege();
    // Still the old assignment after three refused tries, and without any message: a wrong target
    // is passed over silently.
    EXPECT_EQ(column("\"ID\"")[0], QStringLiteral("Text12>Linie2"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // Remembered and active entry differ now. Row 2 must receive the area although row 4 is
    // active.
    pending(QStringLiteral("AdObj"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"));
    testenv::host().answerMessage(ui::vbOK);
    entries::Zuordnen_Eintraege();
    EXPECT_EQ(column("\"ID\""), (QStringList{"Text12>Flaeche3", "Flaeche3", "Text5", "Figur2"}));
    EXPECT_FALSE(::frmInfo.loaded());
    EXPECT_FALSE(frmMDI->Infofrm());
    // The record set stood on the target, row 3, when the call began; it ends on the entry that
    // was assigned.
    EXPECT_EQ(doc::rsMapData.Bookmark(), QStringLiteral("2"));
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Objekt zuordnen"));
    EXPECT_EQ(testenv::host().lastMessage()->text,
              QStringLiteral("Der aktuelle Karteneintrag : Amsel\nwurde diesem Polygon zugeordnet:  Flaeche3"));
}

// Areas and lines are targets and cannot be assigned themselves. The refusal shows one message and
// leaves both IDs alone, even though the target is a valid area.
TEST(AssignEntries, AnAreaRememberedForAssignmentKeepsItsId)
{
    openMap({header(), line(QStringLiteral("Flaeche2"), 40), line(QStringLiteral("Flaeche3"), 40)});
    pending(QStringLiteral("AdObj"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2"));
    testenv::host().answerMessage(ui::vbOK);
    entries::Zuordnen_Eintraege();
    EXPECT_EQ(column("\"ID\""), (QStringList{"Flaeche2", "Flaeche3"}));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].contains(QStringLiteral("können keiner Fläche oder Linie")));
}

// The header row chosen (its record selector) as the entry to assign: it
// describes the map and is assigned to no area.
TEST(AssignEntries, TheHeaderRowIsAssignedToNoArea)
{
    openMap({header(), line(QStringLiteral("Flaeche2"), 40)});
    // Read directly, because column() drops the very row this test is about.
    const QString headerId = rowsInFile(entryDbPath(), "\"ID\"").value(0);
    pending(QStringLiteral("AdObj"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"));
    testenv::host().answerMessage(ui::vbOK);
    entries::Zuordnen_Eintraege();
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"ID\"").value(0), headerId);
    EXPECT_TRUE(headerId.startsWith(QLatin1Char('!'))) << headerId.toStdString();
    EXPECT_EQ(testenv::host().messages(), QStringList{table::headerRowLockedText()});
    // A wrong target leaves the window waiting, but here the entry to assign is unsuitable and no
    // other target would help, so the command ends.
    EXPECT_FALSE(::frmInfo.loaded());
}

// Covers the command for all marked entries: the question with its count, No, then Yes, and the
// state afterwards.
TEST(AssignEntries, FiveMarkedEntriesGoToTheLineAndNoneStaysMarked)
{
    QVector<Row> rows{header()};
    // The fifth text gets 200, the reference mark. It counts as a marked entry like the four with
    // 100, which makes the 5 in the question.
    for (int i = 1; i <= 5; ++i)
        rows << text(QStringLiteral("Text%1").arg(i), QStringLiteral("E%1").arg(i), 10 * i, 10 * i, i == 5 ? 200 : 100);
    // Flaeche7 is marked as well (140), yet it is an area and neither counted nor assigned. Text9
    // is unmarked and must keep its ID.
    rows << line(QStringLiteral("Flaeche7"), 140) << line(QStringLiteral("Linie2 - P011L20B8"), 4)
         << text(QStringLiteral("Text9"), QStringLiteral("frei"), 90, 90);
    // Index 7 counts the header as 0, so this is the line that pending() below calls "8". Its ID
    // carries a suffix, while the assignment uses plain Linie2, as the vertex table does.
    rows[7][1] = QStringLiteral("Linie2");
    nextMapSql << pointTableSql(QStringLiteral("Flaeche7"), {QPoint(10, 10), QPoint(60, 10), QPoint(30, 50)})
               << pointTableSql(QStringLiteral("Linie2"), {QPoint(100, 100), QPoint(200, 150)});
    openMap(rows);
    // No keeps the window and the IDs, so the same command can be given again.
    testenv::host().answerMessage(ui::vbNo);
    pending(QStringLiteral("AdMarkLin"), QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("9"));
    entries::Zuordnen_Eintraege();
    const QString question = QStringLiteral("Linie2  \r 5  markierte Einträge werden dieser Linie zugeordnet."
                                            "\n\nSoll die Zuordnung durchgeführt werden?");
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->text, question);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Markierte Einträge zuordnen"));
    EXPECT_TRUE(::frmInfo.loaded());
    EXPECT_EQ(column("\"ID\"")[0], QStringLiteral("Text1"));

    testenv::host().reset();
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);
    // Bkm is the header row here, which would stop a command for a single entry. For the marked
    // entries it does not matter, since they are found by their marks.
    pending(QStringLiteral("AdMarkLin"), QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("9"));
    entries::Zuordnen_Eintraege();
    EXPECT_EQ(testenv::host().messages(),
              (QStringList{question, QStringLiteral(" 5   markierte Objekte  wurden zugeordnet zur Fläche: Linie2")}));
    EXPECT_EQ(column("\"ID\""), (QStringList{"Text1>Linie2", "Text2>Linie2", "Text3>Linie2", "Text4>Linie2",
                                             "Text5>Linie2", "Flaeche7", "Linie2 - P011L20B8", "Text9"}));
    // The marks are gone from every row, including Flaeche7, which was marked but not assigned.
    for (const QString& typ : column("\"Typ\""))
        EXPECT_LT(typ.toInt(), 100);
    EXPECT_FALSE(::frmInfo.loaded());
    // After the walk over the table the record set returns to the active entry, not to the target
    // in row 8.
    EXPECT_EQ(doc::rsMapData.Bookmark(), QStringLiteral("9"));
}

// A valid area is chosen, but no row has a mark. This shows one message, and unlike the refusal of
// an unsuitable single entry it leaves the window open.
TEST(AssignEntries, WithoutMarkedEntriesAMessageAndTheWindowStays)
{
    openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10), line(QStringLiteral("Flaeche3"), 40)});
    testenv::host().answerMessage(ui::vbOK);
    pending(QStringLiteral("AdMark"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2"));
    entries::Zuordnen_Eintraege();
    EXPECT_EQ(testenv::host().messages(),
              (QStringList{QStringLiteral("Es wurden keine markierten Einträge in der Karte gefunden.\n")}));
    EXPECT_TRUE(::frmInfo.loaded());
}

TEST(AssignEntries, MenuCommandsStartCheckAndRemove)
{
    openMap({header(), text(QStringLiteral("Text1>Flaeche3"), QStringLiteral("Amsel"), 10, 10),
             text(QStringLiteral("Symbol4>Linie9"), QStringLiteral("Specht"), 20, 20),
             text(QStringLiteral("Text5"), QStringLiteral("Meise"), 30, 30)});
    // Already assigned: the check asks, Yes leads to the removal question.
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    // The answers are used up in the order of the questions: Yes to the existing assignment, then
    // No to its removal. So nothing is removed, and the command ends without opening the window.
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbNo);
    frmMDI->mnuAdFlche_Click();
    ASSERT_EQ(testenv::host().shown().size(), 2);
    EXPECT_EQ(testenv::host().shown()[0].title, QStringLiteral("Objekt bereits zugeordnet"));
    EXPECT_EQ(testenv::host().shown()[1].title, QStringLiteral("Zuordnung aufheben"));
    EXPECT_FALSE(::frmInfo.loaded());

    // Removal.
    testenv::host().reset();
    doc::rsMapData.setBookmark(QStringLiteral("3"));
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);
    frmMDI->mnuAdNo_Click();
    EXPECT_EQ(testenv::host().messages(),
              (QStringList{QStringLiteral("Soll die Zuordnung von Symbol4  Specht\rzur Linie9\raufgehoben werden?"),
                           QStringLiteral("Die Zuordnung von Symbol4  Specht\rzur Linie9\r wurde aufgehoben.")}));
    // Removal cuts the ID at '>' and keeps the part before it. Index 1 is the row with bookmark
    // "3".
    EXPECT_EQ(column("\"ID\"")[1], QStringLiteral("Symbol4"));
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));

    // An unassigned entry: the line command opens the window for the marked entries.
    testenv::host().reset();
    doc::rsMapData.setBookmark(QStringLiteral("4"));
    // The box of the active entry is hidden before the command, which then comes up with the word
    // for marked entries, AdMarkLin, instead of AdObjLin.
    Map->Text2->hide();
    frmMDI->mnuAdLine_Click();
    ASSERT_TRUE(::frmInfo.loaded());
    EXPECT_EQ(::frmInfo->Tag, QStringLiteral("AdMarkLin"));
    EXPECT_EQ(::frmInfo->Bkm, QStringLiteral("4"));
    EXPECT_EQ(::frmInfo->windowTitle(), QStringLiteral("Objekt zuordnen"));
    EXPECT_TRUE(::frmInfo->Label1->text().startsWith(QStringLiteral("Welcher Linie sollen die markierten Einträge")));
    EXPECT_TRUE(frmMDI->Infofrm());
    ::frmInfo.unload();
    // The flag in the main window follows the info window, also when it is closed without an
    // assignment.
    EXPECT_FALSE(frmMDI->Infofrm());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Marked texts assigned to an area chosen on the map: the area becomes the
// active entry, its box at its own label place, not at the last marked text
// where the assignment's walk over the table ended, nor at the last row its
// redraw drew.
TEST(AssignEntries, TheAreaChosenStaysActiveWithItsBoxAtItsOwnPlace)
{
    // Bookmarks: "2" and "3" are the marked texts, "4" the area, "5" the text after it. All places
    // differ widely, so a box set at the wrong row shows at once.
    QVector<Row> rows{header()};
    rows << text(QStringLiteral("Text1"), QStringLiteral("E1"), 40, 30, 100)
         << text(QStringLiteral("Text2"), QStringLiteral("E2"), 300, 200, 200)
         << line(QStringLiteral("Flaeche7"), 40, 120, 90)
         // A row after the area: the redraw ends on it.
         << text(QStringLiteral("Text3"), QStringLiteral("E3"), 500, 400);
    rows[3][1] = QStringLiteral("Teich");
    nextMapSql << pointTableSql(QStringLiteral("Flaeche7"), {QPoint(100, 80), QPoint(180, 80), QPoint(140, 140)});
    openMap(rows);
    for (const char* word : {"AdMark", "AdObj"}) {
        SCOPED_TRACE(word);
        // The last marked text was active when the area was clicked.
        pending(QString::fromLatin1(word), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("3"));
        // The command for marked entries asks before it assigns, the one for a single entry does
        // not. Both end with a message to confirm, so the Yes has to be queued ahead of the OK.
        if (QLatin1String(word) == QLatin1String("AdMark"))
            testenv::host().answerMessage(ui::vbYes);
        testenv::host().answerMessage(ui::vbOK);
        // Enters by way of the click on the map, which carries out the pending assignment and also
        // makes an entry active. That entry has to be row 4, the area clicked, and not row 3,
        // which was active before.
        entries::Activate_Rect();
        EXPECT_FALSE(::frmInfo.loaded());
        EXPECT_EQ(Map->Lesezeichen, QStringLiteral("4"));
        EXPECT_EQ(mapview::boxText(Map->Text2), QStringLiteral("Teich"));
        // The box lies 4 to the left of and above the label place 120, 90 that the area's row
        // holds.
        EXPECT_EQ(Map->Text2->pos(), QPoint(120 - 4, 90 - 4));
        testenv::host().reset();
        ::frmInfo.unload();
        Map->Text2->hide();
    }
}
