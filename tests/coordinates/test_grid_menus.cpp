// The grid menus: showing and hiding the grid in the header row, deleting
// the grid, the calibration-file chooser and starting the calibration tool.
#include "CalFixture.h"
#include "common/frmDialog.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GridMenus.h"
#include "document/FileUtils.h"
#include "mainwindow/GridCommands.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/ui/QtUiHost.h"
#include "platform/ui/TestUiHost.h"
#include "table/Tbl.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace coordinates;
using calfixture::CalTest;
using fixture::Row;

int headerTyp()
{
    doc::rsMapData.MoveFirst();
    return doc::rsMapData.Fields("Typ").Value().toInt();
}

QVariantList headerMargins()
{
    doc::rsMapData.MoveFirst();
    QVariantList out;
    for (const char* f : {"Größe", "VG", "HG", "RA"})
        out << doc::rsMapData.Fields(f).Value().toInt();
    return out;
}

QStringList ids()
{
    QStringList out;
    doc::rsMapData.MoveFirst();
    while (!doc::rsMapData.Eof()) {
        out << doc::rsMapData.Fields("ID").Value().toString();
        doc::rsMapData.MoveNext();
    }
    return out;
}

// The map "Wald.bmp" with a header row and the given further rows.
class GridMenus : public fixture::MapWindowTest {
protected:
    void open(const QVector<Row>& rows, int headerTyp = -1, int margin = 0)
    {
        // The picture is made once: a case opened after another one finds it
        // open, and the program refuses to write over the open map's picture.
        if (map.isEmpty())
            MapWindowTest::SetUp();
        Row header = fixture::header(mdb, 1, 1000, headerTyp);
        header[3] = margin;
        header[4] = header[5] = header[6] = margin ? 7 : 0;
        QVector<Row> all{header};
        all += rows;
        fixture::makeEntryDb(mdb, all);
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        testenv::host().reset();
    }
    void SetUp() override {}

    // A calibration tool in its own folder, the one the program starts: an
    // executable script of these lines.
    void installTool(const QByteArray& script)
    {
        const QString tools = dir + QStringLiteral("/programm");
        ASSERT_TRUE(QDir().mkpath(tools));
        strTikLonFolder = tools;
        QFile tool(tools + QStringLiteral("/tiklon"));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write(script);
        tool.close();
        tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner);
    }

    static Row row(const QString& id, int typ)
    {
        Row r = fixture::text(id, id, 10, 10);
        r[11] = typ;
        return r;
    }
};

TEST_F(GridMenus, ALoadedGridIsShownAndTheRowStays)
{
    open({row("a", 1), row("b", 1)}, doc::HeaderGridHidden);
    doc::bGridShow = false;
    Set_GridMenus(true);
    EXPECT_TRUE(doc::bGridShow);
    EXPECT_EQ(headerTyp(), doc::HeaderGridShown);
    EXPECT_EQ(frmMDI->mnuGridonoff->Caption(), QStringLiteral("ausblenden"));
    EXPECT_EQ(frmMDI->mnuGridmake->Caption(), QStringLiteral("bearbeiten"));
    for (ui::MenuItem* item : {frmMDI->mnu_Grid, frmMDI->mnuGridDel, frmMDI->mnuGridonoff, frmMDI->mnuKoordinaten})
        EXPECT_TRUE(item->Enabled()) << item->Name().toStdString();

    // Two toggles from a shown grid: shown again, the same current row.
    doc::rsMapData.MoveFirst();
    doc::rsMapData.MoveNext();
    doc::rsMapData.MoveNext();
    const QString current = doc::rsMapData.Bookmark();
    Switch_Grid();
    EXPECT_FALSE(doc::bGridShow);
    EXPECT_EQ(frmMDI->mnuGridonoff->Caption(), QStringLiteral("einblenden"));
    EXPECT_EQ(doc::rsMapData.Bookmark(), current);
    EXPECT_EQ(doc::rsMapData.Fields("ID").Value().toString(), QStringLiteral("b"));
    Switch_Grid();
    EXPECT_TRUE(doc::bGridShow);
    EXPECT_EQ(frmMDI->mnuGridonoff->Caption(), QStringLiteral("ausblenden"));
    EXPECT_EQ(doc::rsMapData.Bookmark(), current);
    EXPECT_EQ(Map->Lesezeichen, current);
    EXPECT_EQ(headerTyp(), doc::HeaderGridShown);

    // Without a grid: the header row stays, the grid kind becomes 0.
    Map->Grid = 20;
    Set_GridMenus(false);
    EXPECT_TRUE(doc::bGridShow);
    EXPECT_EQ(headerTyp(), doc::HeaderGridShown);
    EXPECT_EQ(Map->Grid, 0);
    EXPECT_EQ(frmMDI->mnuGridmake->Caption(), QStringLiteral("erstellen"));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
}

TEST_F(GridMenus, GridTypeTexts)
{
    open({});
    strCoordSystem = QStringLiteral(" vorher ");
    strGridZone = QStringLiteral("32");
    struct Case {
        int grid;
        const char* text;
    };
    for (const Case& c : {Case{0, " vorher "}, {20, " UTM "}, {0, " UTM "}, {22, " Gauss-Krüger "}, {18, " Geografisch "}}) {
        Map->Grid = c.grid;
        EXPECT_EQ(Get_GridTyp_Text(), QString::fromUtf8(c.text)) << c.grid;
    }
    EXPECT_EQ(strGridZone, QString());
}

TEST_F(GridMenus, DeletingTheGrid)
{
    struct Case {
        const char* what;
        QVector<Row> rows;
        int margin;
        QStringList idsAfter;
        QVariantList marginsAfter;
        bool dirty;
        bool headerTyp15 = false;
    };
    const QVariantList zero{0, 0, 0, 0};
    const Case cases[] = {
        {"no row of Typ 15", {row("a", 1), row("b", 3)}, 5, {"!Unbekannt", "a", "b"}, {5, 7, 7, 7}, false},
        {"two rows of Typ 15", {row("a", 15), row("b", 1), row("c", 15)}, 0, {"!Unbekannt", "b", "c"}, zero, false},
        {"left margin 5", {row("a", 1), row("g", 15)}, 5, {"!Unbekannt", "a"}, zero, true},
        {"left margin 6", {row("g", 15)}, 6, {"!Unbekannt"}, {6, 7, 7, 7}, false},
        {"Typ 15 in the header row", {row("a", 1)}, 5, {"!Unbekannt", "a"}, {5, 7, 7, 7}, false, true},
    };
    for (const Case& c : cases) {
        open(c.rows, -1, c.margin);
        if (c.headerTyp15) {
            doc::rsMapData.MoveFirst();
            doc::rsMapData.Edit();
            doc::rsMapData.Fields("Typ").setValue(15);
            doc::rsMapData.Update();
        }
        ::Tbl->Tag = QStringLiteral("Clean");
        frmMDI->mnuGridDel->setEnabled(true);
        frmMDI->mnuGridonoff->setEnabled(true);
        frmMDI->mnuKoordinaten->setEnabled(true);
        frmMDI->mnuGridmake->setCaption(QStringLiteral("bearbeiten"));
        Map->Grid = 20;
        Map->Neu = false;
        mainwindow::mnuGridDel_Click();
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << c.what;
        EXPECT_EQ(ids(), c.idsAfter) << c.what;
        EXPECT_EQ(headerMargins(), c.marginsAfter) << c.what;
        EXPECT_EQ(::Tbl->Tag, c.dirty ? QStringLiteral("Dirty") : QStringLiteral("Clean")) << c.what;
        EXPECT_FALSE(frmMDI->mnuGridDel->Enabled()) << c.what;
        EXPECT_FALSE(frmMDI->mnuGridonoff->Enabled()) << c.what;
        EXPECT_FALSE(frmMDI->mnuKoordinaten->Enabled()) << c.what;
        EXPECT_EQ(frmMDI->mnuGridmake->Caption(), QStringLiteral("erstellen")) << c.what;
        EXPECT_EQ(Map->Grid, 0) << c.what;
        EXPECT_TRUE(Map->Neu) << c.what;
        doc::rsMapData.MoveLast();
        EXPECT_EQ(Map->Lesezeichen, doc::rsMapData.Bookmark()) << c.what;
        // The next case opens the map afresh, without the save question.
        ::Tbl->Tag = QStringLiteral("Clean");
        ASSERT_TRUE(::Map.unload(ui::vbFormCode));
        testenv::host().reset();
    }
}

TEST_F(GridMenus, TheChooserTakesAListedFile)
{
    open({});
    const QString utm = QDir(dir).filePath(QStringLiteral("Wald.cal"));
    const QString gk = QDir(dir).filePath(QStringLiteral("Wald-gk.cal"));
    ASSERT_TRUE(QFile::copy(calfixture::kFixtures + QStringLiteral("utm32.cal"), utm));
    ASSERT_TRUE(QFile::copy(calfixture::kFixtures + QStringLiteral("gk3.cal"), gk));
    EXPECT_EQ(doc::getCalFileName(), QStringLiteral("many"));
    ASSERT_TRUE(frmDialog.loaded());
    EXPECT_TRUE(frmDialog->lblDlgInfo->text().startsWith(QStringLiteral("Für diese Karte wurden mehrere")));
    EXPECT_EQ(frmDialog->btnCancel->toolTip(), QStringLiteral("Es wird kein Koordinatennetz für die Karte übrnommen"));

    // Nothing chosen: the message, no grid, the dialog closes.
    Map->Grid = 0;
    testenv::host().answerMessage(ui::vbOK);
    frmDialog->btnOK->click();
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Bitte wählen Sie aus der Auflistung eine Datei aus."));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Kalibrierungsdatei auswählen"));
    EXPECT_EQ(Map->Grid, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frmDialog.loaded() && frmDialog->isVisible());

    // A listed name: that grid is read and drawn.
    testenv::host().reset();
    EXPECT_EQ(doc::getCalFileName(), QStringLiteral("many"));
    frmDialog->cmbFiles->setCurrentIndex(frmDialog->cmbFiles->findText(QStringLiteral("Wald-gk.cal")));
    frmMDI->InfoBar->Tag = QStringLiteral("G");
    frmDialog->btnOK->click();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    EXPECT_EQ(Map->Grid, 22);
    EXPECT_EQ(nGridRechts, 512000);
    EXPECT_EQ(strCalFile, gk);
    EXPECT_EQ(frmMDI->InfoBar->Tag, QString());
    EXPECT_GT(arrLText.size(), 1u);
}

// Records whether the map window was still open when the tool started.
class StartHost : public ui::TestUiHost {
public:
    bool mapOpenAtStart = true;
    std::int64_t startProcess(const QString& program, const QStringList& arguments, int windowStyle) override
    {
        mapOpenAtStart = ::Map.loaded();
        return testenv::host().startProcess(program, arguments, windowStyle);
    }
    int messageBox(const ui::MessageRequest& request) override { return testenv::host().messageBox(request); }
};

TEST_F(GridMenus, StartingTheCalibrationTool)
{
    // A map path with blanks.
    MapWindowTest::SetUp();
    const QString spaced = dir + QStringLiteral("/Mein Wald");
    ASSERT_TRUE(QDir().mkpath(spaced));
    const QString mapPath = spaced + QStringLiteral("/Wald Nord.bmp");
    fixture::writeMapImage(mapPath, 1000, 750);
    const QString spacedDb = spaced + QStringLiteral("/Wald Nord.MDB");
    fixture::makeEntryDb(spacedDb, {fixture::header(spacedDb, 1, 1000, -1)});
    ASSERT_EQ(doc::Open_Karte(mapPath), doc::OpenResult::Opened);
    testenv::host().reset();

    // No tool: the box, nothing started, the map open and unmarked.
    const QString tools = dir + QStringLiteral("/programm");
    ASSERT_TRUE(QDir().mkpath(tools));
    strTikLonFolder = tools;
    Map->Tag = QStringLiteral("Map");
    testenv::host().answerMessage(ui::vbOK);
    Start_TikLon();
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler:    Koordinatennetz"));
    const QStringList lines = testenv::host().lastMessage()->text.split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QDir::toNativeSeparators(tools + QStringLiteral("/tiklon")));
    EXPECT_EQ(lines[2], QStringLiteral("Bitte kopieren Sie das Hilfsprogramm tiklon in das Anwendungsverzeichnis"));
    EXPECT_EQ(lines[6], QDir::toNativeSeparators(tools));
    EXPECT_TRUE(testenv::host().shown(ui::TestUiHost::Kind::Process).isEmpty());
    ASSERT_TRUE(::Map.loaded());
    EXPECT_EQ(Map->Tag, QStringLiteral("Map"));

    // A stand-in tool: one argument, the map path whole, after the window closed.
    QFile tool(tools + QStringLiteral("/tiklon"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\n");
    tool.close();
    tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner);
    ASSERT_TRUE(QFile::copy(calfixture::kFixtures + QStringLiteral("utm32.cal"), spaced + QStringLiteral("/Wald Nord.cal")));
    for (const int answer : {ui::vbNo, ui::vbYes}) {
        testenv::host().reset();
        if (!::Map.loaded()) {
            ASSERT_EQ(doc::Open_Karte(mapPath), doc::OpenResult::Opened);
        }
        testenv::host().reset();
        Map->Grid = 0;
        StartHost host;
        ui::setHost(&host);
        testenv::host().answerMessage(answer);
        Start_TikLon();
        ui::setHost(&testenv::host());
        const QList<ui::TestUiHost::Shown> started = testenv::host().shown(ui::TestUiHost::Kind::Process);
        ASSERT_EQ(started.size(), 1);
        EXPECT_FALSE(host.mapOpenAtStart);
        EXPECT_EQ(started[0].text, tools + QStringLiteral("/tiklon"));
        EXPECT_EQ(started[0].detail, mapPath);  // one argument, blanks and all
        EXPECT_EQ(started[0].style, ui::vbMaximizedFocus);
        const ui::TestUiHost::Shown* asked = testenv::host().lastMessage();
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->title, QStringLiteral("Karte erneut laden"));
        EXPECT_EQ(asked->text, mapPath + QStringLiteral("\rSoll die Karte erneut geladen werden ?"));
        if (answer == ui::vbNo) {
            EXPECT_FALSE(::Map.loaded());
        } else {
            ASSERT_TRUE(::Map.loaded());
            EXPECT_EQ(doc::strMapPath, mapPath);
            EXPECT_EQ(Map->Grid, 20);
            EXPECT_TRUE(doc::bGridShow);
        }
    }
}

// The reload question waits for the tool: asked while the tool still ran,
// it stood under the tool's window, and a Yes read the old calibration.
// Once the tool has ended, Yes reads what the tool saved.
TEST_F(GridMenus, TheReloadQuestionComesWhenTheToolHasEnded)
{
    MapWindowTest::SetUp();
    fixture::makeEntryDb(mdb, {fixture::header(mdb, 1, 1000, -1)});
    const QString cal = dir + QStringLiteral("/Wald.cal");
    ASSERT_TRUE(QFile::copy(calfixture::kFixtures + QStringLiteral("utm32.cal"), cal));
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    Load_CalFile();
    ASSERT_EQ(Map->Grid, 20);
    installTool("#!/bin/sh\n");
    ASSERT_FALSE(HasFatalFailure());

    testenv::host().reset();
    testenv::host().holdProcesses();
    Start_TikLon();
    ASSERT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Process).size(), 1);
    EXPECT_EQ(testenv::host().runningProcesses(), 1);
    // While the tool runs nothing is asked, and the map stays closed.
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    EXPECT_FALSE(::Map.loaded());

    // The tool saves a Gauss-Krueger calibration and ends.
    ASSERT_TRUE(QFile::remove(cal));
    ASSERT_TRUE(QFile::copy(calfixture::kFixtures + QStringLiteral("gk3.cal"), cal));
    testenv::host().answerMessage(ui::vbYes);
    ASSERT_TRUE(testenv::host().endProcess());
    const ui::TestUiHost::Shown* asked = testenv::host().lastMessage();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->title, QStringLiteral("Karte erneut laden"));
    EXPECT_EQ(asked->text, map + QStringLiteral("\rSoll die Karte erneut geladen werden ?"));
    ASSERT_TRUE(::Map.loaded());
    EXPECT_EQ(doc::strMapPath, map);
    EXPECT_EQ(Map->Grid, 22);
}

// Starts programs for real (the program's own host); every box goes to the
// scripted host.
class RealStartHost : public ui::TestUiHost {
public:
    std::int64_t startProcess(const QString& program, const QStringList& arguments, int windowStyle) override
    {
        return ui::QtUiHost().startProcess(program, arguments, windowStyle);
    }
    int messageBox(const ui::MessageRequest& request) override { return testenv::host().messageBox(request); }
};

// A tool that is there and executable but cannot run (its interpreter is
// missing): the user is told which program did not start, as for a missing
// one, and since the map has closed the reload question comes once. Before,
// the failure went unsaid and only the reload question came.
TEST_F(GridMenus, AToolThatCannotRunIsNamedAndTheReloadQuestionComesOnce)
{
    MapWindowTest::SetUp();
    fixture::makeEntryDb(mdb, {fixture::header(mdb, 1, 1000, -1)});
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    installTool("#!/kein/interpreter\n");
    ASSERT_FALSE(HasFatalFailure());

    for (const int answer : {ui::vbYes, ui::vbNo}) {
        testenv::host().reset();
        if (!::Map.loaded()) {
            ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
            testenv::host().reset();
        }
        testenv::host().answerMessage(ui::vbOK).answerMessage(answer);
        RealStartHost host;
        ui::setHost(&host);
        frmMDI->mnuGridmake->trigger();
        ui::setHost(&testenv::host());
        const QList<ui::TestUiHost::Shown> boxes = testenv::host().shown(ui::TestUiHost::Kind::Message);
        ASSERT_EQ(boxes.size(), 2) << testenv::host().messages().join(u'|').toStdString();
        EXPECT_EQ(boxes[0].title, QStringLiteral("Fehler:    Koordinatennetz"));
        const QStringList lines = boxes[0].text.split(QLatin1Char('\r'));
        ASSERT_EQ(lines.size(), 7);
        EXPECT_EQ(lines[0], QDir::toNativeSeparators(strTikLonFolder + QStringLiteral("/tiklon")));
        EXPECT_EQ(lines[1], QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
        EXPECT_EQ(boxes[1].title, QStringLiteral("Karte erneut laden"));
        EXPECT_EQ(boxes[1].text, map + QStringLiteral("\rSoll die Karte erneut geladen werden ?"));
        // The next command finds the map as the answer left it.
        EXPECT_EQ(::Map.loaded(), answer == ui::vbYes);
        EXPECT_EQ(bool(frmMDI->Karte), answer == ui::vbYes);
    }
}

}  // namespace
