// The import of a read list as text entries (all, the selected rows, one by
// one), its undo, the options window, and the GPS window's commands: the
// file choice and the start of the transfer programs.
#include "GpsFixture.h"

#include "mainwindow/frmMDI.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MenuItem.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

namespace {

using gpsfixture::GpsTest;
using Kind = ui::TestUiHost::Kind;

// Field i of a row as "|"-joined cells.
QString cell(const QString& row, int i)
{
    // value(i) gives an empty string for a cell that does not exist, so a row that is too short
    // fails its comparison instead of stopping the run. Counting starts at 0, and a "|" inside an
    // entry's text would shift all cells after it.
    return row.split(QLatin1Char('|')).value(i);
}

// Adds the whole import run to GpsTest, which supplies the map, the reader and the table rows. The
// cells compared here follow the order of fixture::Row: kind, text, font, size, three colour and
// frame values, position (7, 8), line point (9, 10), and a last value.
class GpsImport : public GpsTest {
protected:
    // Reads the file, opens the options and imports; the report is answered with `answer`.
    void importAll(const QString& file, int answer, const std::function<void(forms::frmWpImport&)>& choose = {})
    {
        // The order is fixed: the list must be read before cmdWeiter_Click can lead on to the
        // options window.
        read(file);
        ::frmGPS->cmdWeiter_Click();
        // Asked before the first dereference, because dereferencing loads the form by itself and
        // would hide a button that opened nothing. A failure here leaves only importAll; the
        // calling test goes on.
        ASSERT_TRUE(::frmWpImport.loaded());
        if (choose)
            choose(*::frmWpImport);
        // A `choose` that has queued answers of its own takes over completely, and `answer` is
        // then ignored. Whatever is used must be queued before the click, since the import shows
        // its boxes while the click is still running.
        if (testenv::host().pendingAnswers() == 0)
            testenv::host().answerMessage(answer);
        ::frmWpImport->cmdImport->click();
    }

    void expectAt(const QString& row, const QString& mapName, const QString& name)
    {
        // The expected pixel is worked out from the fixture's data for this map and point, not
        // from the window's own conversion. One pixel of rounding is allowed.
        const QPointF p = gpsfixture::expectedPixel(mapName, name);
        EXPECT_EQ(cell(row, 1), name);
        EXPECT_NEAR(cell(row, 7).toDouble(), p.x(), 1.0) << name.toStdString();
        EXPECT_NEAR(cell(row, 8).toDouble(), p.y(), 1.0) << name.toStdString();
        // The line point must equal the position exactly. Old_Objects takes an existing text's
        // place from cells 9 and 10, so a later reading recognises the entry by them.
        EXPECT_EQ(cell(row, 9), cell(row, 7));
        EXPECT_EQ(cell(row, 10), cell(row, 8));
    }
};

TEST_F(GpsImport, AllWaypointsBecomeTextEntriesWithUndo)
{
    open(QStringLiteral("gps-geo.cal"));
    importAll(QStringLiteral("waypoints-pcx5.wpt"), ui::vbOK);
    const QStringList rows = entries();
    // The file lists four points, but FERN lies above the map (flag 221) and must not reach the
    // table. The size is asserted because the loop indexes the rows.
    ASSERT_EQ(rows.size(), 3);
    const char* names[] = {"GIPFEL", "QUELLE", "HUETTE"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(cell(rows[i], 0), QStringLiteral("Text"));
        // Cells 2 to 6 are the options window's untouched design values: Arial, 12, 0, 15, 0.
        EXPECT_EQ(cell(rows[i], 2), QStringLiteral("Arial"));
        EXPECT_EQ(cell(rows[i], 3), QStringLiteral("12"));
        EXPECT_EQ(cell(rows[i], 4), QStringLiteral("0"));
        EXPECT_EQ(cell(rows[i], 5), QStringLiteral("15"));
        EXPECT_EQ(cell(rows[i], 6), QStringLiteral("0"));
        EXPECT_EQ(cell(rows[i], 11), QStringLiteral("1"));
        expectAt(rows[i], QStringLiteral("geo"), QLatin1String(names[i]));
    }
    EXPECT_EQ(::frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Import"));
    const ui::TestUiHost::Shown* report = testenv::host().lastMessage();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->text, QStringLiteral(" 3 Einträge wurden in die Karte importiert.\n") + vb::LoadResString(1154));
    EXPECT_EQ(report->title, QStringLiteral("Import Wegpunkte"));
    // All imported and OK: the windows close.
    EXPECT_FALSE(::frmGPS.loaded());
    EXPECT_FALSE(::frmWpImport.loaded());
    EXPECT_FALSE(::frmMDI->WpImportfrm());
}

TEST_F(GpsImport, CancelInTheReportRestoresTheTable)
{
    // The table starts with an entry of its own, so an undo that merely emptied the table would
    // fail as well.
    open(QStringLiteral("gps-geo.cal"), {fixture::text(QStringLiteral("Text"), QStringLiteral("Alt"), 5, 5)});
    const QStringList before = fixture::mapRows(mdb);
    // The vbCancel passed here is not used, because the callback queues both answers: Cancel for
    // the report, then OK for the message of the restore.
    importAll(QStringLiteral("waypoints-pcx5.wpt"), ui::vbCancel, [](forms::frmWpImport&) {
        // After the report's Cancel the restore reports itself.
        testenv::host().answerMessage(ui::vbCancel).answerMessage(ui::vbOK);
    });
    EXPECT_EQ(fixture::mapRows(mdb), before);
    // The window stays open after Cancel.
    EXPECT_TRUE(::frmGPS.loaded());
}

TEST_F(GpsImport, UtmWaypointsKeepTheirWholeFifteenCharacterName)
{
    open(QStringLiteral("gps-utm32.cal"));
    importAll(QStringLiteral("waypoints-utm.wpt"), ui::vbOK);
    const QStringList rows = entries();
    // The fourth waypoint of the file lies in zone 33 and is not importable on this zone 32 map.
    ASSERT_EQ(rows.size(), 3);
    expectAt(rows[0], QStringLiteral("utm32"), QStringLiteral("BACH"));
    // Exactly 15 characters (8 + 1 + 6) with a blank inside, so a name cut at the blank or one
    // character early is noticed.
    expectAt(rows[1], QStringLiteral("utm32"), QStringLiteral("Hochsitz Eichen"));
    expectAt(rows[2], QStringLiteral("utm32"), QStringLiteral("TURM"));
}

TEST_F(GpsImport, GeographicTrackPointsImportAtTheirPixels)
{
    open(QStringLiteral("gps-geo.cal"));
    importAll(QStringLiteral("track-geo.trk"), ui::vbOK);
    const QStringList rows = entries();
    ASSERT_EQ(rows.size(), 3);
    const char* names[] = {"GIPFEL", "QUELLE", "HUETTE"};
    for (int i = 0; i < 3; ++i) {
        const QPointF p = gpsfixture::expectedPixel(QStringLiteral("geo"), QLatin1String(names[i]));
        // Every track point is called "T", so expectAt, which compares the name too, cannot be
        // used. The points are told apart by their order in the file.
        EXPECT_EQ(cell(rows[i], 1), QStringLiteral("T"));
        EXPECT_NEAR(cell(rows[i], 7).toDouble(), p.x(), 1.0);
        EXPECT_NEAR(cell(rows[i], 8).toDouble(), p.y(), 1.0);
    }
}

TEST_F(GpsImport, MarkedRowsOnly)
{
    open(QStringLiteral("gps-geo.cal"));
    // The second importable row selected: one entry, and the report says not all were imported.
    importAll(QStringLiteral("waypoints-pcx5.wpt"), ui::vbOK, [](forms::frmWpImport& options) {
        // click() also emits clicked(), as a user's choice would; setChecked() alone does not.
        options.optMark->click();
        QListView* view = ::frmGPS->Text1;
        // Model rows count from 0, so index 1 is QUELLE.
        view->selectionModel()->select(view->model()->index(1, 0), QItemSelectionModel::Select);
    });
    const QStringList rows = entries();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(cell(rows[0], 1), QStringLiteral("QUELLE"));
    EXPECT_EQ(testenv::host().lastMessage()->text,
              QStringLiteral("Es wurden nicht alle Einträge importiert:\n 3 Einträge geeignet für den Import in die "
                             "Karte\r 1 davon tatsächlich importiert.\n\n")
                  + vb::LoadResString(1154));
    // Only 1 of 3 suitable points was imported, so the window stays, unlike after a complete
    // import.
    EXPECT_TRUE(::frmGPS.loaded());
    EXPECT_EQ(::frmGPS->lblInfo->text(),
              QStringLiteral("Auswahl markieren: Verwenden Sie bitte die Shift und die Pfeiltasten."));
}

TEST_F(GpsImport, MarkedRowsWithNothingSelectedWriteNothing)
{
    open(QStringLiteral("gps-geo.cal"));
    // The steps of importAll are written out because no row may be selected and the answer goes to
    // the warning, not to a report.
    read(QStringLiteral("waypoints-pcx5.wpt"));
    ::frmGPS->cmdWeiter_Click();
    ::frmWpImport->optMark->click();
    testenv::host().answerMessage(ui::vbOK);
    ::frmWpImport->cmdImport->click();
    // The map was opened without entries, so any row here would come from the import.
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Option: Markierte Wegpunkte importieren"));
    EXPECT_EQ(testenv::host().lastMessage()->text,
              QStringLiteral("Im Textfenster wurden keine Einträge markiert.\nBitte ändern Sie die Option oder "
                             "markieren Sie Einträge."));
}

TEST_F(GpsImport, OneByOneAsksForEachPoint)
{
    open(QStringLiteral("gps-geo.cal"));
    read(QStringLiteral("waypoints-pcx5.wpt"));
    ::frmGPS->cmdWeiter_Click();
    ::frmWpImport->optEinzel->setChecked(true);
    // One answer per box, in order: GIPFEL no, QUELLE yes, HUETTE no, then OK for the report. FERN
    // gets no question as it lies outside the map; a question for it would use up the report's
    // answer.
    testenv::host().answerMessage(ui::vbNo).answerMessage(ui::vbYes).answerMessage(ui::vbNo).answerMessage(ui::vbOK);
    ::frmWpImport->cmdImport->click();
    const QStringList shown = testenv::host().messages();
    // Guards the access to shown[3] below and proves that exactly three points were asked about.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], QStringLiteral("GIPFEL+48.2500000+009.0500000\rdiesen Eintrag in die Karte importieren? "));
    const QStringList rows = entries();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(cell(rows[0], 1), QStringLiteral("QUELLE"));
    EXPECT_TRUE(shown[3].contains(QStringLiteral(" 1 davon tatsächlich importiert.")));
}

TEST_F(GpsImport, ChosenColoursAndFontReachTheEntries)
{
    open(QStringLiteral("gps-geo.cal"));
    importAll(QStringLiteral("waypoints-pcx5.wpt"), ui::vbOK, [](forms::frmWpImport& options) {
        // As the colour and font windows leave them.
        options.lblVG->setProperty("Tag", QStringLiteral("4"));
        options.lblHG->setProperty("Tag", QStringLiteral("14"));
        options.lblRA->setProperty("Tag", QStringLiteral("2"));
        // The blanks around the font name must be gone in the table; cell 2 is compared without
        // them.
        options.lblFont->setText(QStringLiteral(" Times New Roman "));
        options.lblFontSize->setText(QStringLiteral("16"));
    });
    const QStringList rows = entries();
    ASSERT_EQ(rows.size(), 3);
    // Cells 4, 5 and 6 take the tags of lblVG, lblHG and lblRA in that order; three different
    // values expose a swap.
    EXPECT_EQ(cell(rows[0], 2), QStringLiteral("Times New Roman"));
    EXPECT_EQ(cell(rows[0], 3), QStringLiteral("16"));
    EXPECT_EQ(cell(rows[0], 4), QStringLiteral("4"));
    EXPECT_EQ(cell(rows[0], 5), QStringLiteral("14"));
    EXPECT_EQ(cell(rows[0], 6), QStringLiteral("2"));
}

TEST_F(GpsImport, OptionsWindowOpensWithItsDesignValuesEachTime)
{
    open(QStringLiteral("gps-geo.cal"));
    for (int round = 0; round < 2; ++round) {
        // Dereferencing loads the form, so the reference is taken anew in each round, after the
        // unload of the round before.
        forms::frmWpImport& options = *::frmWpImport;
        EXPECT_TRUE(::frmMDI->WpImportfrm());
        EXPECT_TRUE(options.optAll->isChecked());
        EXPECT_EQ(options.lblVG->property("Tag").toString(), QStringLiteral("0"));
        EXPECT_EQ(options.lblHG->property("Tag").toString(), QStringLiteral("15"));
        EXPECT_EQ(options.lblRA->property("Tag").toString(), QStringLiteral("0"));
        EXPECT_EQ(options.lblFont->text(), QStringLiteral("Arial"));
        EXPECT_EQ(options.lblFontSize->text(), QStringLiteral("12"));
        EXPECT_EQ(options.optEinzel->text(), QStringLiteral("Einzeln schrittweise "));
        // Changed just before the unload, so that the second round fails if any choice survives
        // closing.
        options.lblVG->setProperty("Tag", QStringLiteral("9"));
        options.optMark->setChecked(true);
        ::frmWpImport.unload();
        EXPECT_FALSE(::frmMDI->WpImportfrm());
    }
}

// --- the window's commands ---

TEST_F(GpsImport, FileChoiceProposesTheSampleFileThenTheLastOne)
{
    open(QStringLiteral("gps-geo.cal"));
    forms::frmGPS& gps = *::frmGPS;
    // Each answer is queued directly before the command that uses it: cancel, a track file,
    // cancel.
    testenv::host().cancelFile();
    gps.mnuLoadWp->trigger();
    testenv::host().answerFile(gpsfixture::kGps + QStringLiteral("track-geo.trk"));
    gps.mnuLoadTrack->trigger();
    testenv::host().cancelFile();
    gps.mnuLoadWp->trigger();
    const QList<ui::TestUiHost::Shown> files = testenv::host().shown(Kind::File);
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].title, QStringLiteral("Import Wegpunkte In welcher Datei sind die Daten gespeichert?"));
    EXPECT_EQ(files[0].text, QStringLiteral("Datei (*.wpt;*.txt)|*.wpt;*.txt;|Alle Dateien (*.*)|*.*"));
    EXPECT_TRUE(files[0].detail.endsWith(vb::ProgramFolder() + QStringLiteral("/Muster.wpt")));
    // The third dialog is for waypoints, yet it proposes the track file: both commands share the
    // last chosen file, and a cancelled choice does not replace it.
    EXPECT_TRUE(files[2].detail.endsWith(gpsfixture::kGps + QStringLiteral("track-geo.trk")));
    // The cancelled dialog kept the track list and its caption; no message.
    EXPECT_EQ(gps.windowTitle(), QStringLiteral("Track Import: ") + gpsfixture::kGps + QStringLiteral("track-geo.trk"));
    EXPECT_EQ(rows().size(), 4u);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(GpsImport, ItemsWithoutActionDoNothing)
{
    open(QStringLiteral("gps-geo.cal"));
    forms::frmGPS& gps = *::frmGPS;
    for (QAction* a : {gps.mnuExportWp, gps.mnuSaveWp, gps.mnuTrackImport, gps.mnuRouten})
        a->trigger();
    // Checked before the help command, because shown() without a kind covers every sort of window
    // and the help would count too.
    EXPECT_TRUE(testenv::host().shown().isEmpty());
    EXPECT_TRUE(rows().empty());
    gps.mnuGPShelp->trigger();
    const QList<ui::TestUiHost::Shown> help = testenv::host().shown(Kind::Help);
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(help[0].detail, QStringLiteral("html/importGPS.htm"));
    EXPECT_TRUE(::frmMDI->GPSfrm());
    EXPECT_EQ(gps.windowTitle(), QStringLiteral("Karteneinträge importieren"));
    ::frmGPS.unload();
    EXPECT_FALSE(::frmMDI->GPSfrm());
}

TEST_F(GpsImport, ClosingTheMapClosesTheGpsWindows)
{
    open(QStringLiteral("gps-geo.cal"));
    ::frmGPS->show();
    ::frmWpImport->show();
    ::Map.unload();
    EXPECT_FALSE(::frmGPS.loaded());
    EXPECT_FALSE(::frmWpImport.loaded());
}

void writeStub(const QString& path)
{
    // The folders do not exist yet, and QFile does not create them when it opens a file for
    // writing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    // Without the owner's execute right the file would not count as a program in a search of PATH.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(GpsImport, TransferProgramsStartWithArgumentListsFromKnownPlacesOnly)
{
    open(QStringLiteral("gps-geo.cal"));
    const QByteArray path = qgetenv("PATH");
    // The blank in the folder name shows that the path stays whole and is not split like a command
    // line.
    const QString onPath = testenv::tempDir() + QStringLiteral("/bin mit Blank");
    const QString elsewhere = testenv::tempDir() + QStringLiteral("/anderswo");
    writeStub(vb::ProgramFolder() + QStringLiteral("/GPS/Gps.exe"));
    // A file of the sought name outside PATH is never started.
    writeStub(elsewhere + QStringLiteral("/G7toWin.exe"));
    // onPath is already listed although G7toWin.exe is not there yet, so the first run must report
    // it missing while the copy in `elsewhere` exists.
    qputenv("PATH", QFile::encodeName(onPath) + ":/usr/bin:/bin");
    forms::frmGPS& gps = *::frmGPS;
    gps.mnuGPS->trigger();
    QList<ui::TestUiHost::Shown> started = testenv::host().shown(Kind::Process);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].text, vb::ProgramFolder() + QStringLiteral("/GPS/Gps.exe"));
    EXPECT_EQ(started[0].detail, QStringLiteral("GPSe,,") + vb::ProgramFolder() + QStringLiteral("/GPS/Wegpunkte.txt"));
    EXPECT_EQ(gps.lblHeader->text(), QStringLiteral("Das Hilfsprogramm 'G7toWin.exe' wurde nicht gefunden"));

    writeStub(onPath + QStringLiteral("/G7toWin.exe"));
    // Drops the first run's records; without it Gps.exe would be counted twice and the size would
    // be 3.
    testenv::host().reset();
    gps.mnuGPS->trigger();
    started = testenv::host().shown(Kind::Process);
    // Gps.exe comes first again, from the program folder, and then G7toWin.exe, now found through
    // PATH.
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[1].text, onPath + QStringLiteral("/G7toWin.exe"));
    EXPECT_EQ(started[1].detail, QStringLiteral("FileOut.txt"));
    EXPECT_EQ(gps.lblInfo->text(), onPath + QStringLiteral("/G7toWin.exe"));
    // The environment belongs to the whole process, so the old value is put back for the tests
    // that follow.
    qputenv("PATH", path);
}

}  // namespace

namespace {

// docs/gps-window.png: VK_SHOT_DIR names a folder (under a real X server);
// the window with a read waypoint file is saved as the window system draws it.
TEST_F(GpsImport, WindowShot)
{
    if (qEnvironmentVariableIsEmpty("VK_SHOT_DIR"))
        GTEST_SKIP() << "VK_SHOT_DIR not set";
    // The existing HUETTE lies at (10, 10), far from the waypoint of that name, so the picture
    // also shows a name conflict beside the point outside the map.
    open(QStringLiteral("gps-geo.cal"),
         {{QStringLiteral("Text"), QStringLiteral("HUETTE"), QStringLiteral("Arial"), 12, 0, 15, 0, 0, 0, 10, 10, 1}});
    forms::frmGPS& gps = read(QStringLiteral("waypoints-pcx5.wpt"));
    gps.resize(760, gps.height());
    gps.raise();
    // Several rounds, since handling resize and show events can post further layout and paint
    // events.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    gps.grab().save(qEnvironmentVariable("VK_SHOT_DIR") + QStringLiteral("/gps-window.png"));
}

}  // namespace
