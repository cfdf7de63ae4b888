// Closing the map: the size question, orphaned point tables, the save
// question with its three answers, and the main window without a map.
#include "RedrawFixture.h"
#include "analysis/MeasureWindows.h"
#include "document/EntryDatabase.h"
#include "entries/LineAreaWindows.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/frmBildZoom.h"
#include "platform/runtime/ProgramFolder.h"
#include "support/SmallDisk.h"
#include "table/Tbl.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include <functional>

using namespace redrawfixture;

namespace {

const QString kSaveTitle = QStringLiteral("Sicherungskopie der Karteneinträge");
const QString kFitTitle = QStringLiteral("Einträge passen nicht zur Karte.");

// A header row made for a map of this size.
Row headerFor(int xmap, int ymap)
{
    // The eighth and ninth values are the map size, read back below as Xmap and Ymap. The third is
    // the map name that the size question quotes.
    return {QStringLiteral("!Unbekannt"), QString(), QStringLiteral("Alte Karte.bmp"), 0, 0, 0, 0, xmap, ymap,
            1, 1000, -2};
}

// An open 800 × 600 map whose entries were made for it.
forms::Map& openFittingMap(QVector<Row> rows = {})
{
    // The header must be the first row: the tests read its size as row 0 of the file. Its 800 ×
    // 600 equals the map opened next, so the size question stays away and tests built on this see
    // the later messages alone.
    rows.prepend(headerFor(800, 600));
    return openMap(rows, QSize(800, 600));
}

// The titles of the messages in the order shown, so one comparison checks which questions came,
// their order and that no further one followed.
QStringList titles()
{
    QStringList out;
    for (const auto& shown : testenv::host().shown(ui::TestUiHost::Kind::Message))
        out << shown.title;
    return out;
}

// Probes four fixed names and returns those that exist as tables, in the order of this list and
// not in that of the database. A table with another name goes unnoticed.
QStringList tablesIn(const QString& path)
{
    QStringList out;
    for (const QString& line : {QStringLiteral("Linie3"), QStringLiteral("Linie7"), QStringLiteral("Flaeche2"),
                                QStringLiteral("Figur1")}) {
        sqlite3* db = nullptr;
        // Opened read-only, SQLite does not create a missing file, so a wrong path cannot leave an
        // empty database behind.
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?", -1, &st, nullptr);
        const QByteArray name = line.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
        // count(*) yields a row even when no table matches, so the count has to be looked at as
        // well as the step result.
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0)
            out << line;
        // The statement must go before the connection: sqlite3_close refuses to close while a
        // statement is still unfinalized.
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    return out;
}

// One fixed path shared by the tests, so a test that checks for the copy removes an older one
// first.
QString workingCopy()
{
    return vb::ProgramFolder() + QStringLiteral("/TEMP.MDB");
}

TEST(MapClosing, DirtyTableAsksToSaveAndCancelKeepsTheMapOpen)
{
    openFittingMap({text(QStringLiteral("Text"), QStringLiteral("Brunnen"), 100, 100)});
    ::Tbl->Tag = QStringLiteral("Dirty");
    const QString caption = ::Tbl->DBGrid1->Caption();
    // The answer is queued before the unload because the question is asked, and answered, inside
    // that call.
    testenv::host().answerMessage(ui::vbCancel);

    EXPECT_FALSE(::Map.unload());

    ASSERT_EQ(testenv::host().messages().size(), 1);
    const auto* asked = testenv::host().lastMessage();
    EXPECT_EQ(asked->title, kSaveTitle);
    EXPECT_EQ(asked->text, caption + QStringLiteral("\nDie Tabelle der Karteneinträge wurde verändert. \n\n"
                                                    "Möchten Sie die aktuellen Einträge sichern?"));
    EXPECT_EQ(asked->style, ui::vbYesNoCancel + ui::vbQuestion);
    EXPECT_TRUE(::Map.loaded());
    EXPECT_TRUE(frmMDI->Karte);
    EXPECT_TRUE(doc::rsMapData.isOpen());
    // The picture of level 0 is still there, so the cancelled close stopped before the levels were
    // emptied.
    EXPECT_EQ(::Map->MapClip[0].Width(), 800);
}

TEST(MapClosing, YesTakesTheWorkingCopyAndSaysSo)
{
    openFittingMap({text(QStringLiteral("Text"), QStringLiteral("Brunnen"), 100, 100)});
    ::Tbl->Tag = QStringLiteral("Dirty");
    // Read before the unload, which closes the table window; both the question and the closing
    // message quote this caption.
    const QString caption = ::Tbl->DBGrid1->Caption();
    // Without this a copy left by an earlier run would satisfy the exists check below.
    QFile::remove(workingCopy());
    // Yes answers the save question, OK the message that reports where the copy was put.
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);

    EXPECT_TRUE(::Map.unload());

    EXPECT_FALSE(::Map.loaded());
    EXPECT_TRUE(QFile::exists(workingCopy()));
    EXPECT_EQ(idsInFile(workingCopy()), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text")}));
    const auto* told = testenv::host().lastMessage();
    EXPECT_EQ(told->title, QStringLiteral("Sicherung der Karteneinträge"));
    EXPECT_EQ(told->text, caption
                              + QStringLiteral("\n\nDiese zur Karte gehörende Tabelle der Karteneinträge\n wurde "
                                               "gesichert und\nfolgende Sicherungskopie angelegt:\n")
                              + workingCopy());
}

// The user switches to another program and back while the closing's last
// message is shown: the map window comes back as the active child. The
// closed table stays closed and nothing is drawn from it.
TEST(MapClosing, ComingBackWhileTheLastMessageShowsReopensNothing)
{
    forms::Map& map = openFittingMap({text(QStringLiteral("Text"), QStringLiteral("Brunnen"), 100, 100)});
    ::Tbl->Tag = QStringLiteral("Dirty");
    auto* frame = qobject_cast<QMdiSubWindow*>(map.parentWidget());
    ASSERT_NE(frame, nullptr);
    // Starts as true so that the test also fails if the callback below never runs.
    bool tableOpenMeanwhile = true;
    // The second answer carries a callback that runs while the message is up: it takes the
    // activation from the map's frame and gives it back, then notes whether the database or the
    // recordset is open at that moment.
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK, [&] {
        ::frmMDI->mdiArea->setActiveSubWindow(nullptr);
        ::frmMDI->mdiArea->setActiveSubWindow(frame);
        tableOpenMeanwhile = doc::dbMap.isOpen() || doc::rsMapData.isOpen();
    });

    EXPECT_TRUE(::Map.unload());

    EXPECT_FALSE(tableOpenMeanwhile);
    EXPECT_FALSE(doc::dbMap.isOpen());
    EXPECT_FALSE(doc::rsMapData.isOpen());
    // Exactly two messages: the activation in between brought no second save question and no
    // error.
    EXPECT_EQ(titles(), (QStringList{kSaveTitle, QStringLiteral("Sicherung der Karteneinträge")}));
}

TEST(MapClosing, NoClosesWithoutCopyAndKeepsTheChanges)
{
    openFittingMap({text(QStringLiteral("Text"), QStringLiteral("Brunnen"), 100, 100)});
    // A change already written to the entry database.
    doc::rsMapData.MoveLast();
    // Edit, assignment and Update write the new text before the close begins, so No has only the
    // copy to decline, not the change itself.
    doc::rsMapData.Edit();
    doc::rsMapData.Fields("Eintrag") = QStringLiteral("Quelle");
    doc::rsMapData.Update();
    ::Tbl->Tag = QStringLiteral("Dirty");
    QFile::remove(workingCopy());
    testenv::host().answerMessage(ui::vbNo);

    EXPECT_TRUE(::Map.unload());

    EXPECT_FALSE(QFile::exists(workingCopy()));
    EXPECT_FALSE(doc::rsMapData.isOpen());
    sqlite3* db = nullptr;
    // The recordset is closed by now, so the file is read directly through SQLite; this shows what
    // really reached it.
    sqlite3_open_v2(QFile::encodeName(entryDbPath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT Eintrag FROM MapData WHERE ID='Text'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The text pointer belongs to the statement and is valid only until the finalize below, so it
    // is compared first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "Quelle");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Which question the table state brings, and whether the table is closed.
struct StateCase {
    // Goes into the table window's Tag, the state the closing decides by.
    const char* tag;
    // Goes into the map's DF; with false even a "Dirty" table brings no question.
    bool df;
    bool asks;
    // Whether the recordset is expected to be closed after the query step.
    bool tableClosed;
};

class MapClosingState : public ::testing::TestWithParam<StateCase> {};

TEST_P(MapClosingState, SaveQuestionByTableState)
{
    const StateCase c = GetParam();
    openFittingMap();
    ::Tbl->Tag = QString::fromUtf8(c.tag);
    ::Map->DF = c.df;
    // An answer is queued only where a question is expected; the titles checked below show whether
    // one came.
    if (c.asks)
        testenv::host().answerMessage(ui::vbNo);
    // Stays 0 when the close may go on. Only the query step is called here, so the recordset's
    // state below is its work and not that of Form_Unload.
    int cancel = 0;
    ::Map->Form_QueryUnload(cancel, ui::vbFormCode);

    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(titles(), c.asks ? QStringList{kSaveTitle} : QStringList{});
    EXPECT_EQ(!doc::rsMapData.isOpen(), c.tableClosed);
}

// "Clean" closes the table without asking, "Dirty" and "Neu" ask first and close it after No.
// "No", or "Dirty" with DF false, neither asks nor closes.
INSTANTIATE_TEST_SUITE_P(States, MapClosingState,
                         ::testing::Values(StateCase{"Clean", true, false, true},
                                           StateCase{"No", true, false, false},
                                           StateCase{"Dirty", false, false, false},
                                           StateCase{"Dirty", true, true, true},
                                           StateCase{"Neu", true, true, true}));

TEST(MapClosing, SizeQuestionYesStoresTheSizeAndBringsTheSaveQuestion)
{
    openMap({headerFor(1000, 750)}, QSize(800, 600));
    // The table starts unchanged, so the save question that follows can only come from taking over
    // the new size.
    ASSERT_EQ(::Tbl->Tag, QStringLiteral("Clean"));
    // Yes takes over 800 × 600 for the entries; No then declines the copy. The size is stored all
    // the same, as the file shows at the end.
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbNo);

    EXPECT_TRUE(::Map.unload());

    ASSERT_EQ(titles(), (QStringList{kFitTitle, kSaveTitle}));
    const auto asked = testenv::host().shown(ui::TestUiHost::Kind::Message).first();
    EXPECT_EQ(asked.text, QStringLiteral("\nDie Einträge wurden auf folgende Karte gezeichnet:\nAlte Karte.bmp\n\n"
                                         "Breite und Höhe der geöffneten Karte stimmen nicht überein mit den "
                                         "Abmessungen der Karte,\nauf der die Einträge erstellt wurden.\n"
                                         "Möchten Sie die Tabelle der Einträge jetzt für die veränderte Karte "
                                         "übernehmen?"));
    // The second button, No, is the default, so pressing Enter leaves the entries' size as it was.
    EXPECT_EQ(asked.style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(doc::nMapWidth, 800);
    EXPECT_EQ(doc::nMapHeight, 600);
    // The header row's map size in the file.
    EXPECT_EQ(rowsInFile(entryDbPath(), "Xmap, Ymap").value(0), QStringLiteral("800|600"));
}

TEST(MapClosing, SizeQuestionNoChangesNothing)
{
    openMap({headerFor(1000, 750)}, QSize(800, 600));
    testenv::host().answerMessage(ui::vbNo);

    EXPECT_TRUE(::Map.unload());

    // A single title: with the size refused the table still counts as unchanged, and no save
    // question follows.
    EXPECT_EQ(titles(), QStringList{kFitTitle});
    EXPECT_EQ(idsInFile(entryDbPath()).size(), 1);
    // The header row's map size in the file.
    EXPECT_EQ(rowsInFile(entryDbPath(), "Xmap, Ymap").value(0), QStringLiteral("1000|750"));
}

TEST(MapClosing, SmallHeaderHeightSkipsTheSizeQuestion)
{
    // Width and height both differ from 800 × 600, yet a header height of 10 brings no question.
    // No answer is queued for one.
    openMap({headerFor(1000, 10)}, QSize(800, 600));
    EXPECT_TRUE(::Map.unload());
    EXPECT_EQ(titles(), QStringList{});
}

TEST(MapClosing, OrphanedPointTablesGoAndUsedOnesStay)
{
    const QString dir = testenv::tempDir();
    doc::strMapPath = dir + QStringLiteral("/Karte.bmp");
    const QString path = dir + QStringLiteral("/Karte.MDB");
    // The row IDs carry the table names: "-Linie3 - P0110L005B003" uses Linie3 despite the leading
    // minus and the trailing part, "Text>Figur1" uses the name after the ">". Both must be
    // recognised, or a table in use would be dropped.
    makeEntryDb(path, {headerFor(800, 600), text(QStringLiteral("-Linie3 - P0110L005B003"), QString(), 10, 10, 9),
                       text(QStringLiteral("Text>Figur1"), QStringLiteral("Baum"), 50, 50, 9)});
    // Linie7 and Flaeche2 have no row that names them, so they are the orphans. The tables must
    // exist before the map is opened, which is why this test builds its database itself.
    for (const char* table : {"Linie3", "Linie7", "Flaeche2", "Figur1"})
        exec(path, QStringLiteral("CREATE TABLE \"%1\" (\"xf\" SMALLINT, \"yf\" SMALLINT)").arg(QLatin1String(table)));
    QImage picture(800, 600, QImage::Format_RGB888);
    picture.fill(Qt::white);
    // The qualified name picks the fixture that takes only a picture; the entry table is opened
    // separately in the next step.
    mapfixture::openMap(picture);
    doc::Open_Tabelle(1);
    frmMDI->Karte = true;

    EXPECT_TRUE(::Map.unload());

    EXPECT_EQ(tablesIn(path), (QStringList{QStringLiteral("Linie3"), QStringLiteral("Figur1")}));
}

TEST(MapClosing, UnloadLeavesTheMainWindowWithoutAMap)
{
    openFittingMap();
    ::Map->Grid = 18;
    frmMDI->mnuChooseGrid->setEnabled(true);
    // All 29 buttons are shown and the grid menu is enabled beforehand, so that their state after
    // the unload is its own doing and not how they happened to start.
    for (int i = 1; i <= 29; ++i)
        frmMDI->Toolbar1->Buttons(i).setVisible(true);

    EXPECT_TRUE(::Map.unload());

    EXPECT_FALSE(frmMDI->Karte);
    EXPECT_FALSE(::Tbl.loaded());
    EXPECT_EQ(frmMDI->InfoBar->panelText(1), QStringLiteral("Bitte eine Karte laden"));
    EXPECT_EQ(frmMDI->InfoBar->panelText(2), QStringLiteral("F1 - Hilfe"));
    EXPECT_EQ(frmMDI->InfoBar->panelText(3),
              vb::ProgramFolder() + QStringLiteral("/TEMP.MDB = temporäre Sicherungskopie der Tabelle"));
    EXPECT_FALSE(frmMDI->mnuChooseGrid->Enabled());
    // The normal layout without a map, then all but "Karte" hidden.
    EXPECT_EQ(frmMDI->Toolbar1->Buttons(1).Key(), QStringLiteral("Map"));
    // Buttons() counts from 1 but this list from 0, hence the position - 1 below.
    const QList<QAction*> buttons = frmMDI->Toolbar1->actions();
    for (int position = 1; position <= 29; ++position)
        EXPECT_EQ(buttons[position - 1]->isVisible(), position == 1) << position;
}

// Closing a map whose window holds the keyboard without being the work
// area's active window (the keyboard came back to it from a tool window):
// as the window hides, Qt hands the focus to its frame and activates it once
// more. That activation must not load a new, empty map window.
TEST(MapClosing, TheActivationWhileClosingLoadsNoNewMapWindow)
{
    forms::Map& map = openFittingMap();
    struct ActivatedOnHide : QObject {
        QMdiSubWindow* frame = nullptr;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Repeats by hand the activation Qt sends when the focus moves to the frame, at the
            // very moment the map window hides.
            if (event->type() == QEvent::Hide)
                Q_EMIT frame->mdiArea()->subWindowActivated(frame);
            // False lets the hide event go on to the map window; the filter only adds the
            // activation.
            return false;
        }
    } qt;
    qt.frame = mapfixture::frameOf(map);
    ASSERT_NE(qt.frame, nullptr);
    map.installEventFilter(&qt);
    frmMDI->mnuMapClose_Click();
    // Activations still waiting in the event queue are delivered before the checks, so a map
    // window loaded late would be noticed too.
    QCoreApplication::processEvents();
    EXPECT_FALSE(::Map.loaded());
    EXPECT_FALSE(frmMDI->Karte);
}

TEST(MapClosing, UnloadClearsLevelsAndGridKind)
{
    forms::Map& map = openFittingMap();
    map.Grid = 18;
    // Level 1 gets a picture and a Tag other than "0", so the loop below can tell a real reset
    // from a level that was empty anyway.
    map.MapClip[1].setPicture(QImage(400, 300, QImage::Format_RGB888));
    map.MapClip[1].Tag = QStringLiteral("1");
    frmMDI->Karte = false;  // closing without a map still resets the levels
    int cancel = 0;
    // The two steps of closing are called one after the other with the same cancel value; the
    // unload step may only follow while it is 0.
    map.Form_QueryUnload(cancel, ui::vbFormCode);
    ASSERT_EQ(cancel, 0);
    map.Form_Unload(cancel);

    for (int level = 0; level <= 3; ++level) {
        EXPECT_EQ(map.MapClip[level].Width(), 0) << level;
        EXPECT_EQ(map.MapClip[level].Tag, QStringLiteral("0")) << level;
    }
    EXPECT_EQ(map.Grid, 0);
    // No table window is left without its map window, open map or not.
    EXPECT_FALSE(::Tbl.loaded());
}

// The map's own tool windows close with it, the next map finds none of
// them open (the vertex editor shows a point table of this map).
TEST(MapClosing, TheMapsToolWindowsCloseWithIt)
{
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<bool()> loaded;
        // Points to the main window's own query for this tool window, so the test checks its view
        // as well as whether the window is loaded.
        bool (forms::frmMDI::*isOpen)() const;
    };
    const Case cases[] = {
        {"zoom factor", [] { ::frmBildZoom->show(); }, [] { return ::frmBildZoom.loaded(); },
         &forms::frmMDI::BildZoomShow},
        {"scale", [] { ::frmMass->show(); }, [] { return ::frmMass.loaded(); }, &forms::frmMDI::frmMassShow},
        {"vertex editor", [] { ::frmFlKord->show(); }, [] { return ::frmFlKord.loaded(); },
         &forms::frmMDI::FlchKord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openFittingMap();
        c.open();
        // Makes sure the tool window counts as open first; otherwise the false expected after the
        // unload would prove nothing.
        ASSERT_TRUE(((*frmMDI).*c.isOpen)());

        EXPECT_TRUE(::Map.unload());

        EXPECT_FALSE(c.loaded());
        EXPECT_FALSE(((*frmMDI).*c.isOpen)());
        EXPECT_TRUE(testenv::host().messages().isEmpty());
    }
}

}  // namespace

// On a full disk the size question's change cannot be stored: the failure
// names the file, and the table is not then called changed.
TEST(MapClosing, OnAFullDiskARefusedSizeChangeIsNamedAndNotCalledAChange)
{
    testenv::SmallDisk disk(2048);
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    // Set before opening, so that the entry database is created on the small disk.
    nextMapFolder = disk.path();
    openMap({headerFor(1000, 750)}, QSize(800, 600));
    const QString mdb = entryDbPath();
    // Work still pending from the opening runs while there is space, so that the failure comes
    // from the closing and not from this.
    QCoreApplication::processEvents();
    disk.fill();
    // Yes takes over the new size, OK dismisses the message that it could not be stored.
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);

    EXPECT_TRUE(::Map.unload());

    const QStringList shown = testenv::host().messages();
    // Two messages and no save question: since the size was not stored, the table is not treated
    // as changed.
    ASSERT_EQ(shown.size(), 2) << shown.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(titles().first(), kFitTitle);
    EXPECT_TRUE(shown[1].contains(QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger von '") + mdb))
        << shown[1].toStdString();
    disk.freeSpace();
    // The file still holds the old size; the failed write left nothing half done in it.
    EXPECT_EQ(rowsInFile(mdb, "Xmap, Ymap").value(0), QStringLiteral("1000|750"));
}

// On a full disk edits that cannot be committed are asked about with the
// file's name; given up, they are never called changed or saved.
TEST(MapClosing, OnAFullDiskEditsThatCannotBeCommittedAreNeverCalledSaved)
{
    testenv::SmallDisk disk(2048);
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    nextMapFolder = disk.path();
    openFittingMap({text(QStringLiteral("Text"), QStringLiteral("Brunnen"), 100, 100)});
    const QString mdb = entryDbPath();
    QCoreApplication::processEvents();
    // New rows need new pages of the file when they are committed.
    for (int i = 0; i < 40; ++i) {
        // 40 rows with 250 characters each make 10,000 bytes of text alone, more than free room in
        // the existing pages could be expected to take.
        doc::rsMapData.AddNew();
        doc::rsMapData.Fields("ID") = QStringLiteral("Text%1").arg(i);
        doc::rsMapData.Fields("Eintrag") = QString(250, QLatin1Char('x'));
        doc::rsMapData.Update();
    }
    ::Tbl->Tag = QStringLiteral("Dirty");
    // Filled only after the updates have gone through, so that the failure falls on the commit
    // during the unload.
    disk.fill();
    // SQLite gave the changes up with the failed commit: no retry is offered.
    testenv::host().answerMessage(ui::vbOK);

    EXPECT_TRUE(::Map.unload());

    const QStringList shown = testenv::host().messages();
    // The table is "Dirty", yet this is the only message: neither the save question nor the report
    // of a copy appears once the changes are lost.
    ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly + ui::vbExclamation);
    EXPECT_TRUE(shown[0].startsWith(
        QStringLiteral("Die letzten Änderungen der Karteneinträge konnten nicht in die Datei geschrieben werden:\r")
        + mdb + QStringLiteral("\r")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Speicherplatz")));
    EXPECT_FALSE(::Map.loaded());
    disk.freeSpace();
    // None of the 40 added rows is in the file, while the two rows from the opening are intact:
    // the commit failed as a whole.
    EXPECT_EQ(idsInFile(mdb), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text")}));
}
