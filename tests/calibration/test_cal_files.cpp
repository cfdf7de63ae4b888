// The map's calibration files in the tool: finding them, the chooser,
// deleting one, and the menu commands around them.
#include "ToolFixture.h"

#include "platform/help/Help.h"
#include "calibration/CalFiles.h"
#include "calibration/CalibrationModel.h"
#include "common/SplitPath.h"
#include "common/frmDialog.h"
#include "platform/runtime/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QMenu>

using namespace tooltest;

namespace {

// Runs the calibration-file lookup, the chooser it may open, the delete command and a few
// main-window menu items against small folders of mostly empty files. The lookup works from the
// global strMapPath, so a folder is prepared before it is called. It gives back one path, an empty
// string, or "many", in which case the chooser is left open and its OK button sets strCalFile and
// reads the file. Answers to message boxes are queued before the action that shows them, because
// the box comes up inside that call.
void touch(const QString& path)
{
    QFile f(path);
    // A failed ASSERT leaves only this function, so the caller carries on with the file missing.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// A folder holding "Karte.bmp" and the given files; strMapPath names the map.
QString mapFolder(const QStringList& files, const QString& sub = QStringLiteral("K"))
{
    const QString dir = testenv::tempDir() + QLatin1Char('/') + sub;
    QDir().mkpath(dir);
    for (const QString& f : QStringList { QStringLiteral("Karte.bmp") } + files)
        touch(dir + QLatin1Char('/') + f);
    // The lookup and the delete command take the map from this global; a test that opens another
    // picture afterwards has to set it again.
    tiklon::strMapPath = dir + QStringLiteral("/Karte.bmp");
    // The trailing slash lets callers append a file name directly and matches the form of
    // strCalFolder.
    return dir + QLatin1Char('/');
}

QStringList offered()
{
    QStringList names;
    for (int i = 0; i < frmDialog->cmbFiles->count(); ++i)
        names << frmDialog->cmbFiles->itemText(i);
    return names;
}

TEST_F(Tool, SplitPathCases)
{
    // Both arguments are read and rewritten: the path shrinks to the bare file name, and the
    // folder is filled in only if it came in empty. So "b.cal" with no folder gets the program
    // folder, while "/a/" leaves an empty name.
    struct Case
    {
        const char* path;
        const char* folder;
        const char* pathAfter;
        const char* folderAfter; // nullptr: the program folder
    };
    const Case cases[] = {
        { "/a/b.cal", "", "b.cal", "/a/" }, { "/a/", "", "", "/a/" }, { "b.cal", "", "b.cal", nullptr },
        { "b.cal", "/schon/", "b.cal", "/schon/" }, // a folder given stays
    };
    for (const Case& c : cases) {
        QString path = QString::fromUtf8(c.path);
        QString folder = QString::fromUtf8(c.folder);
        paths::Split_Path(path, folder);
        EXPECT_EQ(path, QString::fromUtf8(c.pathAfter)) << c.path;
        EXPECT_EQ(folder, c.folderAfter ? QString::fromUtf8(c.folderAfter) : vb::ProgramFolder()) << c.path;
    }
}

TEST_F(Tool, SeveralCalibrationFilesGoToTheChooser)
{
    // Two of the four must drop out: "Alt.cal" lacks the base name, and "karte.cal" differs from
    // "Karte" in case.
    const QString folder = mapFolder({ QStringLiteral("Karte.cal"), QStringLiteral("Karte.GK4cal"),
        QStringLiteral("karte.cal"), QStringLiteral("Alt.cal") });
    EXPECT_EQ(tiklon::getCalFileName(), QStringLiteral("many"));
    EXPECT_EQ(tiklon::strCalFolder, folder);
    EXPECT_EQ(tiklon::strCalBase, QStringLiteral("Karte"));
    ASSERT_TRUE(frmDialog.loaded());
    EXPECT_TRUE(frmDialog->isVisible());
    // Not being modal, the chooser stays open while the lookup has already returned "many".
    EXPECT_FALSE(frmDialog->isModal());
    EXPECT_EQ(
        offered(), (QStringList { QString(), QStringLiteral("Karte.GK4cal"), QStringLiteral("Karte.cal") }));
    EXPECT_TRUE(tiklon::frmMDI->mnuChooseGrid->Enabled());

    // The list is not cleared: a second lookup appends the names again.
    EXPECT_EQ(tiklon::getCalFileName(), QStringLiteral("many"));
    // Three entries twice over, so the empty first line is added again too.
    EXPECT_EQ(offered().size(), 6);
}

TEST_F(Tool, SingleOrFallbackCalibrationFile)
{
    struct Case
    {
        QStringList files;
        const char* result; // name in the map's folder; "" for none
    };
    const Case cases[] = {
        { { QStringLiteral("Karte.cal") }, "Karte.cal" },
        { { QStringLiteral("Karte2.cal") }, "Karte2.cal" }, // containing the base name is enough
        { { QStringLiteral("X.acl") }, "X.acl" }, // no "*cal": the first "*acl", whatever its name
        { { QStringLiteral("Alt.cal") }, "" },
        { {}, "" },
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own folder, K0, K1 and so on, so files of an earlier case cannot be
        // found by a later one.
        const QString folder = mapFolder(c.files, QStringLiteral("K%1").arg(n++));
        // Enabled beforehand so that the check below proves the lookup itself switches the item
        // off.
        tiklon::frmMDI->mnuChooseGrid->setEnabled(true);
        const QString expected = *c.result ? folder + QString::fromUtf8(c.result) : QString();
        EXPECT_EQ(tiklon::getCalFileName(), expected);
        EXPECT_FALSE(tiklon::frmMDI->mnuChooseGrid->Enabled());
        EXPECT_FALSE(frmDialog.loaded());
    }
    // Finding nothing is an ordinary result here, not one reported to the user.
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

TEST_F(Tool, ElevenCalibrationFilesAreAFailure)
{
    QStringList files;
    for (int i = 1; i <= 11; ++i)
        files << QStringLiteral("Karte%1.cal").arg(i);
    mapFolder(files);
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_EQ(tiklon::getCalFileName(), QString());
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("GetCalFileName"));
    // Error 9 is Visual Basic's "subscript out of range". It is reported in a box titled with the
    // procedure's name, and the caller just gets an empty string.
    EXPECT_TRUE(testenv::host().lastMessage()->text.startsWith(QStringLiteral("Error: 9, ")));
    EXPECT_FALSE(frmDialog.loaded());
}

TEST_F(Tool, ChooserOkNeedsAName)
{
    openPattern(400, 300);
    testenv::host().reset();
    // Comes after openPattern, which starts the tool with Muster.bmp; the lookup has to see
    // Karte.bmp.
    const QString folder = mapFolder({ QStringLiteral("Karte.cal"), QStringLiteral("Karte.GK4cal") });
    ASSERT_EQ(tiklon::getCalFileName(), QStringLiteral("many"));
    ::forms::frmDialog& chooser = *frmDialog;
    for (int index : { -1, 0 }) { // "Dateien" showing, then the empty line
        chooser.cmbFiles->setCurrentIndex(index);
        testenv::host().answerMessage(ui::vbOK);
        chooser.btnOK->click();
        ASSERT_NE(testenv::host().lastMessage(), nullptr);
        EXPECT_EQ(testenv::host().lastMessage()->text,
            QStringLiteral("Bitte wählen Sie aus der Auflistung eine Datei aus."));
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Kalibrierungsdatei auswählen"));
        EXPECT_TRUE(tiklon::strCalFile.isEmpty());
    }
    // A metric file: choosing it reads it.
    QFile::remove(folder + QStringLiteral("Karte.cal"));
    // QFile::copy does not overwrite, so the empty file had to be removed first. The name stays
    // the same, which keeps the chooser's existing entry valid.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VK_FIXTURES_DIR "/calibration/utm32.cal"), folder + QStringLiteral("Karte.cal")));
    // The entries are the empty line, Karte.GK4cal and Karte.cal, so index 2 is the file just
    // copied.
    chooser.cmbFiles->setCurrentIndex(2);
    const int before = int(testenv::host().shown().size());
    chooser.btnOK->click();
    EXPECT_EQ(tiklon::strCalFile, folder + QStringLiteral("Karte.cal"));
    // An unchanged count means that choosing a readable file brought up no message.
    EXPECT_EQ(testenv::host().shown().size(), before);
    EXPECT_EQ(tiklon::nGwidth, 1000);
    EXPECT_EQ(tiklon::strZone, QStringLiteral("32"));
    // OK does not close the chooser.
    EXPECT_TRUE(chooser.isVisible());
}

TEST_F(Tool, DeletingTakesTheFileBesideTheMap)
{
    // The folder's dot must not name a file beside the folder.
    const QString folder = mapFolder({ QStringLiteral("KARTE.CAL") }, QStringLiteral("karten.alt"));
    // Cutting the map's path at the dot in "karten.alt" and adding ".cal" would name exactly this
    // file.
    const QString outside = testenv::tempDir() + QStringLiteral("/karten.cal");
    touch(outside);
    tiklon::forms::frmMDI& main = *tiklon::frmMDI;

    // Answering No must leave the file alone; the question also shows the name as it is on disk,
    // although the map is spelled "Karte".
    testenv::host().answerMessage(ui::vbNo);
    main.mnuGridDel_Click();
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->text,
        QStringLiteral("Möchten Sie diese Kalibrierungsdatei löschen: \r") + folder
            + QStringLiteral("KARTE.CAL"));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Grid entfernen"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("KARTE.CAL")));

    tiklon::forms::Map& map = openPattern(60, 40);
    // openPattern made Muster.bmp the tool's map, so the path is pointed back at the folder with
    // the calibration file.
    tiklon::strMapPath = folder + QStringLiteral("Karte.bmp");
    tiklon::Dim_Geo_Linien();
    tiklon::arrGeoRfPkt[3].xPix = 30;
    map.Grid = 18;
    for (int round = 0; round < 2; ++round) { // the second finds no file and still clears
        testenv::host().answerMessage(ui::vbYes);
        main.mnuGridDel_Click();
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("KARTE.CAL")));
        EXPECT_EQ(tiklon::arrGeoRfPkt[3].xPix, 0);
        EXPECT_EQ(map.Grid, 0);
        // Set again so the second round has something to clear even though the file is already
        // gone.
        tiklon::arrGeoRfPkt[3].xPix = 30;
        map.Grid = 18;
    }
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Karte.bmp")));
}

TEST_F(Tool, PositionReadOutIsOneChoice)
{
    tiklon::forms::frmMDI& main = start();
    main.mnuPosKoordinaten->trigger();
    main.mnuPosPix->trigger();
    // The item triggered last holds the tick, and the one chosen before it loses it.
    EXPECT_TRUE(main.mnuPosPix->Checked());
    EXPECT_FALSE(main.mnuPosMeter->Checked());
    EXPECT_FALSE(main.mnuPosKoordinaten->Checked());
}

TEST_F(Tool, OptionsMenuTicksTheStatusBarByItsVisibility)
{
    tiklon::forms::frmMDI& main = start();
    for (bool visible : { false, true }) {
        main.InfoBar->setVisible(visible);
        // The tick is refreshed when the menu is about to open, so the signal is emitted by hand
        // instead of showing the menu.
        Q_EMIT main.mnuOptions->subMenu()->aboutToShow();
        EXPECT_EQ(main.mnuStatus->Checked(), visible);
    }
}

TEST_F(Tool, CreatingRightAfterStartKeepsTheDesignCaption)
{
    tiklon::forms::frmMDI& main = start();
    main.mnuGridmake_Click();
    // The design caption carries an ampersand and survives the command; only the plain
    // "einblenden" set below is switched to "ausblenden".
    EXPECT_EQ(main.mnuGridonoff->Caption(), QStringLiteral("e&inblenden"));
    main.mnuGridonoff->setCaption(QStringLiteral("einblenden"));
    main.mnuGridmake_Click();
    EXPECT_EQ(main.mnuGridonoff->Caption(), QStringLiteral("ausblenden"));
}

TEST_F(Tool, HelpOpensTheStartPage)
{
    start().mnuVelHelp->trigger();
    const QList<ui::TestUiHost::Shown> help = testenv::host().shown(ui::TestUiHost::Kind::Help);
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(help[0].text, help::toolHelpFile());
    // No particular topic is passed along, just the help file.
    EXPECT_TRUE(help[0].detail.isEmpty());
    EXPECT_EQ(tiklon::frmMDI->mnuVelHelp->shortcut(), QKeySequence(Qt::Key_F1));
}

} // namespace
