// The demo entry tables load into the example map as its own entries: no fit
// report, no foreign-table question; the map's own database is refused.

#include "analysis/ScaleEntry.h"
#include "common/ProtectedFiles.h"
#include "document/LoadTableFixture.h"
#include "document/MapOpening.h"
#include "document/RecentMaps.h"
#include "exchange/BitmapExport.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/RasterCommands.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/ViewRebuild.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "support/ExampleFiles.h"
#include "support/Shots.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace fixture;

namespace {

const QString kExamples = testenv::examplesFolder();
const QStringList kDemos{QStringLiteral("Demo_1_Test.MDB"), QStringLiteral("Demo_2_Übersicht.MDB"),
                         QStringLiteral("Demo_3_Eintrag_bearbeiten.MDB"), QStringLiteral("Demo_4_Text_Symbol.MDB"),
                         QStringLiteral("Demo_5_Text_justieren.MDB")};

class LoadDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        installTemplate();
        map = folder.path() + QStringLiteral("/Karte.bmp");
        mdb = folder.path() + QStringLiteral("/Karte.MDB");
        ASSERT_TRUE(QFile::copy(kExamples + QStringLiteral("/Karte.bmp"), map));
        // The program folder of the tests, somewhere else than the build's,
        // holds the example picture as an installed program folder does.
        QDir(testenv::programFolder()).mkpath(QStringLiteral("Beispiele"));
        const QString picture = QStringLiteral("/Beispiele/Teich.bmp");
        QFile::remove(testenv::programFolder() + picture);
        ASSERT_TRUE(QFile::copy(testenv::exampleFile(QStringLiteral("Teich.bmp")), testenv::programFolder() + picture));
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        doc::Write_MapLog(map, doc::RecentMap);  // as the open command records it
        testenv::host().reset();
    }

    MapFolder folder;
    QString map;
    QString mdb;
};

}  // namespace

TEST_F(LoadDemo, EveryDemoTableShowsItsEntriesWithoutAQuestion)
{
    for (const QString& name : kDemos) {
        SCOPED_TRACE(name.toStdString());
        const QString demo = kExamples + QLatin1Char('/') + name;
        const QByteArray demoBytes = bytesOf(demo);
        const QStringList demoRows = mapRows(demo);
        ASSERT_GT(demoRows.size(), 1);

        QString path = demo;
        EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Loaded);

        EXPECT_EQ(path, demo);
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        EXPECT_EQ(mapRows(mdb), withSaveTarget(demoRows, demo));
        EXPECT_EQ(Tbl->DBGrid1->model()->rowCount(), demoRows.size());
        EXPECT_EQ(Tbl->DBGrid1->Caption(), demo);
        EXPECT_EQ(bytesOf(demo), demoBytes);
    }
}

TEST_F(LoadDemo, TheLoadCommandRecordsTheTableAndOffersUndo)
{
    const QStringList before = dump(mdb);
    const QString demo = kExamples + QStringLiteral("/Demo_4_Text_Symbol.MDB");
    testenv::host().answerFile(demo);
    frmMDI->mnuTableLoad_Click();

    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Einträge laden"));
    EXPECT_TRUE(frmMDI->mnuReset->Enabled());
    // Recorded in the recent-maps log under the open map, and listed in the menu.
    const QList<doc::RecentMapRecord> records = doc::decodeLog(bytesOf(doc::mapLogPath()));
    const doc::RecentMapRecord* newest = nullptr;
    for (const doc::RecentMapRecord& r : records)
        if (r.nKind == doc::RecentTable && (!newest || r.nNummer > newest->nNummer))
            newest = &r;
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->strPath, demo);
    EXPECT_EQ(newest->nMapId, doc::openMapId());
    bool listed = false;
    for (int i = 1; i <= 10; ++i)
        listed = listed || frmMDI->mnuOverlay(i)->data().toString() == demo;
    EXPECT_TRUE(listed);

    // The undo item brings back the map's entries of before the load, says
    // so, and has nothing more to undo.
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->mnuReset->trigger();
    EXPECT_EQ(dump(mdb), before);
    EXPECT_EQ(testenv::host().messages(), QStringList{vb::LoadResString(950)});
    EXPECT_FALSE(frmMDI->mnuReset->Enabled());
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Einträge laden"));
}

TEST_F(LoadDemo, TheLoadedTablesScaleBarGivesTheScaleAndUndoTakesItBack)
{
    ASSERT_FALSE(Map->Masstab);
    ASSERT_EQ(Map->MASSEINHT, QStringLiteral(" mm"));
    const float screenMm = Map->MASS;
    testenv::host().answerFile(kExamples + QStringLiteral("/Demo_1_Test.MDB"));
    frmMDI->mnuTableLoad_Click();
    ASSERT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();

    // The demo's bar: 200 m over the pixels between its ends.
    dao::Recordset& rs = doc::rsMapData;
    ASSERT_TRUE(analysis::findScaleRow(rs));
    const double pixels = std::abs(rs.Fields("Xline").Value().toDouble() - rs.Fields("Xmap").Value().toDouble());
    EXPECT_TRUE(Map->Masstab);
    EXPECT_EQ(Map->MASSEINHT, QStringLiteral(" m"));
    EXPECT_FLOAT_EQ(Map->MASS, float(200 / pixels));
    // The grid-square wizard offers metres.
    mainwindow::mnuRasterErstellen_Click();
    EXPECT_EQ(::frmRaster->cmbSize->itemText(6), QStringLiteral("   100 * 100 m"));
    ::frmRaster.unload();

    // Undone: the map's own entries, without a scale bar.
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->mnuReset->trigger();
    EXPECT_FALSE(Map->Masstab);
    EXPECT_EQ(Map->MASSEINHT, QStringLiteral(" mm"));
    EXPECT_FLOAT_EQ(Map->MASS, screenMm);
}

TEST_F(LoadDemo, TheMapsOwnDatabaseIsRefusedAndStaysAsItWas)
{
    const QStringList before = dump(mdb);
    testenv::host().answerMessage(ui::vbOK).cancelFile();

    QString path = mdb;
    EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Failed);

    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title, QStringLiteral("Tabelle laden"));
    EXPECT_EQ(shown->text,
              QStringLiteral("Zugriff verweigert\r") + mdb
                  + QStringLiteral("\nDies ist die Arbeitstabelle der geladenen Karte. \nSie ist bereits geöffnet und "
                                   "enthält die aktuellen Einträge.\nBitte wählen Sie eine andere Tabelle der "
                                   "Einträge."));
    EXPECT_EQ(dump(mdb), before);
    EXPECT_TRUE(doc::rsMapData.isOpen());
}

// The demo picture is named relative to the program folder: it is found in
// the moved program folder (the test's) and drawn at its place in its frame.
TEST_F(LoadDemo, TheDemoPictureIsFoundWhereverTheProgramFolderLies)
{
    frmMDI->resize(1280, 860);
    frmMDI->show();
    testenv::host().answerFile(kExamples + QStringLiteral("/Demo_5_Text_justieren.MDB"));
    frmMDI->mnuTableLoad_Click();
    frmMDI->mnuZoom100_Click();
    // The picture's row in Demo 5 places it at (690, 680): scrolled into view.
    Map->HScroller->setValue(50);
    Map->VScroller->setValue(100);
    mapview::Update_MapView();
    QCoreApplication::processEvents();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();

    const QImage shown = Map->surface().screenImage();
    const QImage picture(testenv::programFolder() + QStringLiteral("/Beispiele/Teich.bmp"));
    ASSERT_FALSE(picture.isNull());
    const int left = 690 - Map->SX, top = 680 - Map->SY;
    ASSERT_TRUE(QRect(QPoint(0, 0), shown.size()).contains(QRect(left, top, picture.width(), picture.height())))
        << "scrolled to " << Map->SX << ", " << Map->SY;
    EXPECT_EQ(shown.pixel(left, top + 50) | 0xff000000u, qRgb(0, 0, 0));  // its frame
    int same = 0;
    for (int y = 2; y < picture.height() - 2; y += 4)
        for (int x = 2; x < picture.width() - 2; x += 4)
            same += (shown.pixel(left + x, top + y) | 0xff000000u) == (picture.pixel(x, y) | 0xff000000u);
    EXPECT_GT(same, (picture.width() / 4) * (picture.height() / 4) * 9 / 10);
}

// The example map with a demo table's texts and symbols, as docs/example-map.png
// shows it (VK_SCREENSHOT names the file to write).
TEST_F(LoadDemo, ScreenshotOfTheExampleMapWithItsTexts)
{
    frmMDI->resize(1280, 860);
    frmMDI->show();
    testenv::host().answerFile(kExamples + QStringLiteral("/Demo_4_Text_Symbol.MDB"));
    frmMDI->mnuTableLoad_Click();
    frmMDI->mnuZoom50_Click();
    QCoreApplication::processEvents();
    // Every entry of the demo that lies in view was drawn and can be hit.
    EXPECT_GT(Map->RcNr, 0);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    const QImage shot = frmMDI->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(1280, 860) * frmMDI->devicePixelRatio());
    const QByteArray screenshot = qgetenv("VK_SCREENSHOT_EXAMPLE");
    if (!screenshot.isEmpty()) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(screenshot)));
    }
}

// The demo's texts and symbols drawn into a bitmap at half the map's width,
// as the export draws them (docs/bitmap-export-example.png).
TEST_F(LoadDemo, TheDemoDrawsIntoABitmapAtHalfTheMapsWidth)
{
    testenv::host().answerFile(kExamples + QStringLiteral("/Demo_4_Text_Symbol.MDB"));
    frmMDI->mnuTableLoad_Click();
    ASSERT_TRUE(testenv::host().messages().isEmpty());
    const QImage picture(map);
    exchange::nExportScreenWidth = picture.width() / 2;
    int mode = 2;
    exchange::Export_Bitmap(mode);
    exchange::nExportScreenWidth = 0;
    EXPECT_EQ(mode, 2);
    const QImage page = QImage(vb::ProgramFolder() + QStringLiteral("/Temp.bmp"))
                            .copy(0, 0, picture.width() / 2, picture.height() / 2)
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(page.size(), picture.size() / 2);
    // The entries' white boxes and texts lie over the map: far more white
    // than the map picture itself has.
    const QImage plain = picture.scaled(page.size()).convertToFormat(QImage::Format_RGB32);
    int whiteOnPage = 0;
    int whiteOnMap = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            whiteOnPage += (page.pixel(x, y) & 0xffffff) == 0xffffff;
            whiteOnMap += (plain.pixel(x, y) & 0xffffff) == 0xffffff;
        }
    EXPECT_GT(whiteOnPage, whiteOnMap + 2000);
    EXPECT_TRUE(shots::save(page, "bitmap-export-example"));
}

namespace {

// The paths the entry-database menu lists, the workfile line left out.
QStringList listedDatabases()
{
    QStringList paths;
    for (int i = 1; i <= 10; ++i) {
        ui::MenuItem* item = frmMDI->mnuOverlay(i);
        if (item->Visible() && item->Enabled())
            paths << item->data().toString();
    }
    return paths;
}

}  // namespace

// The README's road, twice in a row: the example map opened by its full path
// at start, "Einträge > zuletzt geladen" with the five demos, Demo_4 chosen,
// the program ended; the next start opens the map without a question and
// lists the five demos, Demo_4 first.
TEST(DemoRoad, TheExampleMapByItsPathKeepsItsDemosAtEveryStart)
{
    QApplication::setQuitOnLastWindowClosed(false);
    installTemplate();
    const QString examples = testenv::programFolder() + QStringLiteral("/Beispiele");
    QDir().mkpath(examples);
    for (const QString& name : QStringList{QStringLiteral("Karte.bmp"), QStringLiteral("Teich.bmp")} + kDemos) {
        QFile::remove(examples + QLatin1Char('/') + name);
        ASSERT_TRUE(QFile::copy(kExamples + QLatin1Char('/') + name, examples + QLatin1Char('/') + name));
        QFile::setPermissions(examples + QLatin1Char('/') + name, QFile::ReadOwner | QFile::WriteOwner);
    }
    const QString map = examples + QStringLiteral("/Karte.bmp");
    const QString demo4 = examples + QStringLiteral("/Demo_4_Text_Symbol.MDB");
    QStringList demos;
    for (const QString& name : kDemos)
        demos << examples + QLatin1Char('/') + name;

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        vb::resetSharedState();
        testenv::host().reset();
        {
            // As the settings' own writer writes them.
            const vb::OwnWriter keeper(ownfiles::kSettingsWriter);
            vb::writeTextLines(testenv::programFolder() + QStringLiteral("/Velkor.ini"), {"Tipps: TippsNo"});
        }
        vb::App::setArguments({map});
        frmMDI->MDIForm_Load();
        ASSERT_TRUE(frmMDI->Karte);
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("/").toStdString();
        QStringList expected = demos;
        if (start == 2)
            expected.move(3, 0);
        EXPECT_EQ(listedDatabases(), expected);

        // Demo_4 from the list: listed first, the other four still there.
        int item = 0;
        for (int i = 1; i <= 10 && item == 0; ++i)
            item = frmMDI->mnuOverlay(i)->data().toString() == demo4 ? i : 0;
        ASSERT_GT(item, 0);
        frmMDI->mnuOverlay_Click(item);
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("/").toStdString();
        expected = demos;
        expected.move(3, 0);
        EXPECT_EQ(listedDatabases(), expected);

        // The end: nothing was changed, nothing is asked.
        frmMDI->mnuVelkorFini->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(frmMDI.loaded());
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("/").toStdString();
    }
}
