// A user's whole road through a metric calibration of the example map
// (corners placed and typed, preview, save, the written file against its
// golden copy), and the preview's fit checked against the PROJ sheets.
#include "GridDialogFixture.h"

#include "calibration/CalFileWriter.h"
#include "calibration/CalFiles.h"
#include "common/frmDialog.h"
#include "common/MetricPosition.h"
#include "common/ViewMapping.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/runtime/SharedState.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>
#include <functional>

using namespace tooltest;

namespace {

const QString kFixtures = QStringLiteral(VK_FIXTURES_DIR "/calibration/");
constexpr QRgb kGridColour = 0xff000000u;

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Road : public GridDialog {
protected:
    // A copy of the example map, so the calibration file lands beside it
    // in the test's own folder.
    QString roadDir()
    {
        if (roadDir_.isEmpty())
            roadDir_ = testenv::tempDir() + QStringLiteral("/Strasse");
        return roadDir_;
    }
    QString roadDir_;

    frmGrid& openExample()
    {
        QDir().mkpath(roadDir());
        const QString map = roadDir() + QStringLiteral("/Karte.bmp");
        QFile::remove(map);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VK_BIN_DIR "/Beispiele/Karte.bmp"), map));
        start({ map });
        tiklon::Dim_Geo_Linien();
        tiklon::frmMDI->mnuGridmake_Click();
        return *tiklon::frmGrid;
    }

    // Whether the grid colour runs along the map column x (or row y) over
    // a stretch of the view away from the labels.
    static bool columnDrawn(int mapX)
    {
        const QPoint p = window(mapX, 0);
        for (int y = 40; y < 120; ++y)
            if (shown(p.x(), y) != kGridColour)
                return false;
        return true;
    }
    static bool rowDrawn(int mapY)
    {
        const QPoint p = window(0, mapY);
        for (int x = 100; x < 180; ++x)
            if (shown(x, p.y()) != kGridColour)
                return false;
        return true;
    }


    // Corner a at map pixel (200, 150) is R 496 500, H 5 326 700; corner b
    // at (1400, 1050) is R 508 500, H 5 317 700: 10 m per pixel, unrotated.
    static void placeTwoCorners(frmGrid& d)
    {
        tiklon::forms::Map& map = *tiklon::Map;
        d.optUTM->click();
        d.txtZone->setText(QStringLiteral("32T"));
        clickWindow(d, 200, 150);
        type(d.txtX[0], "4965");
        type(d.txtY[0], "53267");
        d.optRefpt[1]->click();
        const QPoint b = window(1400, 1050);
        clickWindow(d, b.x(), b.y());
        type(d.txtX[1], "5085");
        type(d.txtY[1], "53177");
        map.HScroller->setValue(0);
        map.VScroller->setValue(0);
    }

    // Corners a and b of a Gauss-Krueger grid in zone 4, placed and typed.
    static void placeTwoGkCorners(frmGrid& d)
    {
        d.optGK->click();
        clickWindow(d, 200, 150);
        type(d.txtX[0], "4470500");
        type(d.txtY[0], "5326700");
        d.optRefpt[1]->click();
        const QPoint b = window(1400, 1050);
        clickWindow(d, b.x(), b.y());
        type(d.txtX[1], "4482500");
        type(d.txtY[1], "5317700");
        tiklon::Map->HScroller->setValue(0);
        tiklon::Map->VScroller->setValue(0);
    }

    // The dialog showing a calibration read saves it without a change: a
    // geographic one completes its lines on the options tab and asks first.
    static void saveUnchanged(frmGrid& d)
    {
        if (tiklon::Map->Grid == 18) {
            d.tbsOptions->setCurrentIndex(2);
            d.cmdOK->click();
            testenv::host().answerMessage(ui::vbYes);
        } else {
            d.cmdApply->click();
        }
        ASSERT_EQ(d.cmdOK->text(), QStringLiteral("Sichern"));
        d.cmdOK->click();
    }

    // The file written against the bytes expected, line by line.
    static void expectLines(const QString& file, const QByteArray& expected)
    {
        const QList<QByteArray> written = bytesOf(file).split('\n');
        const QList<QByteArray> lines = expected.split('\n');
        ASSERT_EQ(written.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_EQ(written[i].toStdString(), lines[i].toStdString()) << "line " << i + 1;
    }

    // The program ended, its state gone, as before a new start.
    static void endProgram()
    {
        ui::unloadAllForms(ui::vbFormCode, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vb::resetSharedState();
        vb::setStringTable(vb::StringTable::Tiklon);
        testenv::host().reset();
    }

    // The map with two calibration files, Karte.cal as the tool wrote it
    // and Karte2.cal a copy; the program ended.
    void twoCalibrationFiles()
    {
        QFile::remove(roadDir() + QStringLiteral("/Karte.cal"));
        QFile::remove(roadDir() + QStringLiteral("/Karte2.cal"));
        frmGrid& d = openExample();
        placeTwoCorners(d);
        d.cmdApply->click();
        d.cmdOK->click();
        ASSERT_TRUE(QFile::copy(roadDir() + QStringLiteral("/Karte.cal"), roadDir() + QStringLiteral("/Karte2.cal")));
        endProgram();
    }

    // Started on the map, Karte2.cal chosen in the file chooser.
    void startWithTheSecondFile()
    {
        start({roadDir() + QStringLiteral("/Karte.bmp")});
        ASSERT_TRUE(::frmDialog.loaded());
        ::frmDialog->cmbFiles->setCurrentIndex(::frmDialog->cmbFiles->findText(QStringLiteral("Karte2.cal")));
        tiklon::frmDialog_btnOK_Click();
        ASSERT_EQ(tiklon::Map->Grid, 20);
    }

    // The metric read-out where the mouse moves to map pixel (x, y).
    static QString readOutAt(int x, int y)
    {
        const QPoint p = window(x, y);
        tiklon::Map->Form_MouseMove(0, 0, float(p.x()), float(p.y()));
        return tiklon::frmMDI->InfoBar->panelText(1);
    }
};

// The read-out after a fresh metric save: the scale and the crossing come
// from the grid just drawn and saved, with the dialog open and after it
// closed, before any redraw.
TEST_F(Road, ReadOutAfterAFreshMetricSaveShowsThePointerPosition)
{
    frmGrid& d = openExample();
    placeTwoCorners(d);
    testenv::host().reset();
    d.cmdApply->click();
    ASSERT_EQ(d.cmdOK->text(), QStringLiteral("Sichern"));
    d.cmdOK->click();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    ASSERT_EQ(tiklon::Map->Grid, 20);
    tiklon::frmMDI->mnuPosKoordinaten_Click();
    EXPECT_DOUBLE_EQ(tiklon::dGridDist, 10.0);
    EXPECT_EQ(readOutAt(200, 150), common::Metric_PositionText(496500, 5326700));
    EXPECT_EQ(readOutAt(400, 350), common::Metric_PositionText(498500, 5324700));
    EXPECT_TRUE(tiklon::frmGrid.unload(ui::vbFormControlMenu));
    EXPECT_EQ(readOutAt(400, 350), common::Metric_PositionText(498500, 5324700));
    // Scrolled, the same map pixel reads the same.
    tiklon::Map->HScroller->setValue(20);
    tiklon::Map->VScroller->setValue(20);
    ASSERT_GT(tiklon::Map->SX, 0);
    EXPECT_EQ(readOutAt(900, 700), common::Metric_PositionText(503500, 5321200));
}

TEST_F(Road, UtmCalibrationOfTheExampleMap)
{
    frmGrid& d = openExample();
    tiklon::forms::Map& map = *tiklon::Map;
    d.optUTM->click();
    ASSERT_TRUE(d.pageShown(d.picOptions[3]));
    d.txtZone->setText(QStringLiteral("32T"));

    // Corner a is chosen from the start: the user clicks it on the map at
    // the top left and types its coordinates.
    ASSERT_TRUE(d.optRefpt[0]->isChecked());
    clickWindow(d, 200, 150);
    EXPECT_EQ(d.txtPix_X[0]->text(), QStringLiteral(" 200"));
    type(d.txtX[0], "4965");
    type(d.txtY[0], "53267");
    EXPECT_EQ(d.txtX[0]->text(), QStringLiteral("496500"));
    EXPECT_EQ(d.txtY[0]->text(), QStringLiteral("5326700"));

    // Corner b: chosen, the map scrolls to the bottom right, then placed.
    d.optRefpt[1]->click();
    ASSERT_EQ(map.HScroller->value(), 100);
    const QPoint b = window(1400, 1050);
    clickWindow(d, b.x(), b.y());
    EXPECT_EQ(d.txtPix_X[1]->text(), QStringLiteral(" 1400"));
    EXPECT_EQ(d.txtPix_Y[1]->text(), QStringLiteral(" 1050"));
    type(d.txtX[1], "5085");
    type(d.txtY[1], "53177");

    // "Vorschau": 10 m per pixel, unrotated, the proposal of 2.5 km and the
    // crossing at R 490 000, H 5 320 000 (pixel -450, 820).
    testenv::host().reset();
    tiklon::Map->HScroller->setValue(0);
    tiklon::Map->VScroller->setValue(0);
    ASSERT_EQ(d.cmdApply->text(), QStringLiteral("Vorschau"));
    d.cmdApply->click();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    EXPECT_EQ(tiklon::dInclin, 0.0);
    EXPECT_DOUBLE_EQ(tiklon::dPixPerMeter, 0.1);
    EXPECT_EQ(tiklon::nGwidth, 2500);
    EXPECT_EQ(d.cmbGridSize->currentText(), QStringLiteral(" 2.5km"));
    EXPECT_EQ(tiklon::nGridX0, 490000);
    EXPECT_EQ(tiklon::nGridY0, 5320000);
    EXPECT_EQ(tiklon::nGridXmap, -450);
    EXPECT_EQ(tiklon::nGridYmap, 820);
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("Sichern"));
    // Vertical and horizontal lines every 250 pixels, with their labels.
    EXPECT_TRUE(columnDrawn(300));
    EXPECT_TRUE(columnDrawn(550));
    EXPECT_FALSE(columnDrawn(425));
    EXPECT_TRUE(rowDrawn(320));
    EXPECT_TRUE(rowDrawn(570));
    // The labels on the top and left edges, opaque.
    const QRgb back = gdi::toQColor(map.surface().BackColor()).rgb() | 0xff000000u;
    EXPECT_EQ(shown(window(300, 0).x() + 1, 1), back);
    EXPECT_EQ(shown(1, window(0, 570).y() + 1), back);

    // OK saves: the file beside the map, equal to its golden copy.
    d.cmdOK->click();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    const QString file = tiklon::Cal_FileName();
    EXPECT_TRUE(file.endsWith(QStringLiteral("/Strasse/Karte.cal")));
    // The golden file names the map as /daten/karten/Karte.bmp.
    QByteArray golden = bytesOf(kFixtures + QStringLiteral("road-utm.cal"));
    ASSERT_FALSE(golden.isEmpty());
    golden.replace("/daten/karten/Karte.bmp", QFile::encodeName(tiklon::strMapPath));
    EXPECT_EQ(bytesOf(file), golden);
    EXPECT_EQ(d.lblInfo->text(), res(1720) + file + res(1722));
    EXPECT_FALSE(tiklon::frmMDI->GridDirty);

    // A write that fails keeps the old file and the unsaved mark, and
    // reports no success.
    const QByteArray saved = bytesOf(file);
    tiklon::frmMDI->GridDirty = true;
    d.lblInfo->setText(QString());
    d.cmbDatum->setEditText(QStringLiteral("WGS-84 \u4e00"));
    testenv::host().answerMessage(ui::vbOK);
    d.cmdOK->click();
    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(bytesOf(file), saved);
    EXPECT_TRUE(tiklon::frmMDI->GridDirty);
    EXPECT_TRUE(d.lblInfo->text().isEmpty());
    d.cmbDatum->setEditText(QStringLiteral("WGS-84"));
    tiklon::frmMDI->GridDirty = false;

    // With the dialog closed the redraw draws the unrotated grid.
    EXPECT_TRUE(tiklon::frmGrid.unload(ui::vbFormControlMenu));
    EXPECT_FALSE(tiklon::frmMDI->Gridfrm);
    EXPECT_EQ(map.Grid, 20);
    tiklon::Redraw_Map();
    EXPECT_TRUE(columnDrawn(300));
    EXPECT_TRUE(rowDrawn(570));
    // At 50 % the lines stand on the same map pixels.
    tiklon::frmMDI->mnuZoom50_Click();
    ASSERT_EQ(map.Bzf, 2.0f);
    EXPECT_TRUE(columnDrawn(550));
    EXPECT_TRUE(columnDrawn(800));
    EXPECT_TRUE(rowDrawn(570));
    EXPECT_FALSE(columnDrawn(675));
}

// A metric calibration read at start, after the main window's layout left
// the map window without its "Map" mark (as the window manager's late
// maximising does): closing the dialog brings the main window back, which
// activates the map window again, so the magnifier's zoom redraws the file's
// grid. A message box closing does not count as such a return.
TEST_F(Road, ACalibrationReadAtStartIsDrawnAndZoomedAfterTheDialogCloses)
{
    const QString dir = testenv::tempDir() + QStringLiteral("/Gelesen");
    QDir().mkpath(dir);
    const QString map = dir + QStringLiteral("/Karte.bmp");
    QFile::remove(map);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VK_BIN_DIR "/Beispiele/Karte.bmp"), map));
    QByteArray cal = bytesOf(kFixtures + QStringLiteral("road-utm.cal"));
    ASSERT_FALSE(cal.isEmpty());
    cal.replace("/daten/karten/Karte.bmp", QFile::encodeName(map));
    {
        QFile f(dir + QStringLiteral("/Karte.cal"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cal);
    }
    testenv::host().reset();
    start({ map });
    tiklon::forms::Map& m = *tiklon::Map;
    tiklon::forms::frmMDI& main = *tiklon::frmMDI;
    ASSERT_EQ(m.Grid, 20);
    ASSERT_TRUE(tiklon::frmGrid.loaded());
    m.Tag.clear();

    const auto activate = [](QWidget* window) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QCoreApplication::processEvents();
    };
    // A message box (any window that is no form) and back: nothing redraws.
    {
        QWidget box;
        box.show();
        activate(&box);
    }
    activate(&main);
    EXPECT_TRUE(m.Tag.isEmpty());

    activate(&*tiklon::frmGrid);
    ASSERT_TRUE(tiklon::frmGrid->close());
    EXPECT_FALSE(main.Gridfrm);
    activate(&main);
    EXPECT_EQ(m.Tag, QStringLiteral("Map"));

    // The magnifier is usable, and its zoom in redraws the grid.
    QAction* lupe = main.button(QStringLiteral("Lupe"));
    ASSERT_TRUE(lupe);
    ASSERT_TRUE(lupe->isEnabled());
    tiklon::forms::frmMDI::setButtonTag(lupe, QStringLiteral("ein"));
    int button = 1;
    int shift = 0;
    m.Form_MouseDown(button, shift, 400, 300);
    ASSERT_EQ(m.Bzf, 0.5f);
    for (int x = 300; x <= 550; x += 250) {
        const QPoint p = window(x, 0);
        if (p.x() >= 0 && p.x() < m.width()) {
            EXPECT_TRUE(columnDrawn(x)) << x;
        }
    }
}

// A calibration file read at start, then "bearbeiten" and "Sichern"
// without a change, is written back byte for byte: a zone without a band
// letter, a width of 0, corners never filled and the font name stay. A
// width chosen after reading is written.
TEST_F(Road, EditAndSaveWithoutAChangeKeepsTheFile)
{
    using Edit = std::pair<QByteArray, QByteArray>;
    struct Case {
        const char* name;
        const char* fixture;  // written on the example map
        std::vector<Edit> edits;
        std::int16_t width = 0;  // chosen in the width window before the save
    };
    const std::vector<Case> cases = {
        {"UTM, zone with band", "road-utm.cal", {}},
        {"UTM, zone 32", "road-utm.cal", {{"Zone:32T ", "Zone:32 "}}},
        {"UTM, width 4 chosen", "road-utm.cal", {}, 4},
        {"UTM, width 3, all corners", "road-utm.cal",
         {{"RA = 0", "RA = 3"},
          {"VG = 12", "VG = 1234"},
          {"2 ; 000000 ; 0000000 ; 00000 ; 00000", "2 ; 496500 ; 5317700 ;   200 ;  1050"},
          {"3 ; 000000 ; 0000000 ; 00000 ; 00000", "3 ; 508500 ; 5326700 ;  1400 ;   150"}}},
        {"Gauss-Krueger", "road-utm.cal",
         {{"UTM - Koordinaten", "Gauss-Kr\xfcger Koordinaten"},
          {"Grid = UTM Zone:32T Mittelmeridian: 9\xb0 D:WGS-84 R: 490000",
           "Grid = GK  Zone:3 Mittelmeridian: 9\xb0 D:Potsdam R: 3490000"},
          {"i                xUTM             yUTM          xPix",
           "i                 xGK              yGK          xPix"},
          {"0 ; 496500 ;", "0 ; 3496500 ;"},
          {"1 ; 508500 ;", "1 ; 3508500 ;"}}},
        // The meridian as a fresh Gauss-Krueger page shows it, without the blank.
        {"Gauss-Krueger, meridian without a blank", "road-utm.cal",
         {{"UTM - Koordinaten", "Gauss-Kr\xfcger Koordinaten"},
          {"Grid = UTM Zone:32T Mittelmeridian: 9\xb0 D:WGS-84 R: 490000",
           "Grid = GK  Zone:4 Mittelmeridian:12\xb0 D:Potsdam R: 4490000"},
          {"i                xUTM             yUTM          xPix",
           "i                 xGK              yGK          xPix"},
          {"0 ; 496500 ;", "0 ; 4496500 ;"},
          {"1 ; 508500 ;", "1 ; 4508500 ;"}}},
        // The file's line b2 was fitted before point 5 was completed; a save
        // fits it through all three of its points.
        {"geographic, no datum", "typed-dec.cal", {{"/416/422/429/436/", "/416/423/429/435/"}}},
        {"geographic, WGS-84, width 2", "typed-dec.cal",
         {{"/416/422/429/436/", "/416/423/429/435/"}, {"D: F:", "D:WGS-84 F:"}, {"RA = 0", "RA = 2"}}},
    };
    // The dialog shown at start is used, or closed first and opened again
    // through the toolbar's "Grid": it is then filled from the corners read.
    for (const bool reopened : {false, true})
    for (const Case& c : cases) {
        // A file without a datum, reopened, gets the datum its page shows.
        if (reopened && std::string(c.name) == "geographic, no datum")
            continue;
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(reopened ? "closed and reopened through \"Grid\"" : "dialog of the start");
        const QString dir = testenv::tempDir() + QStringLiteral("/Wieder");
        QDir().mkpath(dir);
        const QString map = dir + QStringLiteral("/Karte.bmp");
        QFile::remove(map);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VK_BIN_DIR "/Beispiele/Karte.bmp"), map));
        QByteArray cal = bytesOf(kFixtures + QLatin1String(c.fixture));
        ASSERT_FALSE(cal.isEmpty());
        cal.replace("/daten/karten/Karte.bmp", QFile::encodeName(map));
        cal.replace("/tmp/h67run/Karte.bmp", QFile::encodeName(map));
        for (const auto& [from, to] : c.edits) {
            ASSERT_TRUE(cal.contains(from)) << from.toStdString();
            cal.replace(from, to);
        }
        const QString file = dir + QStringLiteral("/Karte.cal");
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(cal);
        }
        testenv::host().reset();
        start({ map });
        const bool geographic = tiklon::Map->Grid == 18;
        QByteArray expected = cal;
        if (c.width > 0) {
            tiklon::nGridRA = c.width;
            expected.replace("RA = 0\r", "RA = " + QByteArray::number(c.width) + '\r');
        }
        if (reopened) {
            if (tiklon::frmGrid.loaded()) {
                ASSERT_TRUE(tiklon::frmGrid.unload(ui::vbFormControlMenu));
            }
            tiklon::frmMDI->Toolbar1_ButtonClick(tiklon::frmMDI->button(QStringLiteral("Grid")));
        } else {
            tiklon::frmMDI->mnuGridmake_Click();
        }
        frmGrid& d = *tiklon::frmGrid;
        // The caption names the system of the file.
        if (!geographic) {
            EXPECT_EQ(d.windowTitle(), tiklon::Map->Grid == 22 ? QStringLiteral("Gauß-Krüger Koordinatennetz erstellen")
                                                                : QStringLiteral("UTM - Koordinatennetz erstellen"));
        }
        saveUnchanged(d);
        // Only the geographic save asks first.
        EXPECT_EQ(testenv::host().messages().size(), geographic ? 1 : 0)
            << testenv::host().messages().join("|").toStdString();
        expectLines(file, expected);
        EXPECT_TRUE(tiklon::frmGrid.unload(ui::vbFormControlMenu));
    }
}

// Typing a corner's value or placing it on the map is an unsaved change:
// "Referenzierung beenden" asks "Grid sichern?".
TEST_F(Road, CornerEditsAskToSaveAtTheEnd)
{
    const std::vector<std::pair<const char*, std::function<void(frmGrid&)>>> edits = {
        {"typed", [](frmGrid& d) { type(d.txtX[0], "4966"); }},
        {"placed", [](frmGrid& d) { clickWindow(d, 210, 160); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        frmGrid& d = openExample();
        d.optUTM->click();
        tiklon::frmMDI->GridDirty = false;
        edit(d);
        EXPECT_TRUE(tiklon::frmMDI->GridDirty);
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbNo);
        // Closing the program closes the dialog first, with this question.
        tiklon::frmGrid.unload(ui::vbFormControlMenu);
        const ui::TestUiHost::Shown* asked = testenv::host().lastMessage();
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->title, QStringLiteral("Grid sichern?"));
        testenv::host().reset();
    }
}

// A Gauss-Krueger Rechtswert carries its zone digit in front: all seven
// places typed stay, the preview fits them and the file holds them whole.
TEST_F(Road, GaussKruegerRechtswertKeepsItsZoneDigit)
{
    frmGrid& d = openExample();
    tiklon::forms::Map& map = *tiklon::Map;
    d.optGK->click();
    ASSERT_TRUE(d.pageShown(d.picOptions[3]));
    d.txtZone->setText(QStringLiteral("3"));
    EXPECT_EQ(d.txtX[0]->text(), QStringLiteral("0000000"));
    clickWindow(d, 200, 150);
    type(d.txtX[0], "3470500");
    type(d.txtY[0], "5326700");
    EXPECT_EQ(d.txtX[0]->text(), QStringLiteral("3470500"));
    d.optRefpt[1]->click();
    const QPoint b = window(1400, 1050);
    clickWindow(d, b.x(), b.y());
    // Leaving the box fills the places not typed.
    type(d.txtX[1], "34825");
    type(d.txtY[1], "53177");
    EXPECT_EQ(d.txtX[1]->text(), QStringLiteral("3482500"));

    testenv::host().reset();
    map.HScroller->setValue(0);
    map.VScroller->setValue(0);
    d.cmdApply->click();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    // 10 m per pixel, unrotated, the crossing in zone 3.
    EXPECT_EQ(tiklon::dInclin, 0.0);
    EXPECT_DOUBLE_EQ(tiklon::dPixPerMeter, 0.1);
    EXPECT_EQ(tiklon::nGridX0 / 1000000, 3);
    EXPECT_EQ(tiklon::nGridX0, 3470500 + (tiklon::nGridXmap - 200) * 10);
    EXPECT_EQ(tiklon::nGridY0, 5326700 - (tiklon::nGridYmap - 150) * 10);
    ASSERT_EQ(d.cmdOK->text(), QStringLiteral("Sichern"));
    d.cmdOK->click();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    const QByteArray file = bytesOf(tiklon::Cal_FileName());
    EXPECT_TRUE(file.contains("\r\n0 ; 3470500 ; 5326700 ;   200 ;   150\r\n")) << file.toStdString();
    EXPECT_TRUE(file.contains("\r\n1 ; 3482500 ; 5317700 ;  1400 ;  1050\r\n")) << file.toStdString();
    EXPECT_TRUE(file.contains("\r\nGrid = GK  Zone:3 Mittelmeridian: 9\xb0 D:")) << file.toStdString();
    EXPECT_TRUE(file.contains(" R: " + QByteArray::number(tiklon::nGridX0) + " H: " + QByteArray::number(tiklon::nGridY0)
                              + "\r\n"))
        << file.toStdString();
}

// Typed corner values arrive whole, key by key: the UTM Rechtswert with its
// zone in front (as velkor's CSV import takes it), the values as the grid
// labels print them, a Gauss-Krueger value with blanks or without its zone
// digit (the zone box gives it). Each is taken through the one reading, the
// preview fits the grid from it and the file holds its digits in the
// system's form.
TEST_F(Road, TypedCornerValuesArriveWhole)
{
    struct Case {
        const char* name;
        bool gk;
        const char* zone;
        const char* eastA;
        const char* northA;
        const char* eastB;
        const char* northB;
        const char* shownA;  // the box after it was left
        const char* lineA;
        const char* lineB;
    };
    const Case cases[] = {
        {"UTM with its zone in front", false, "33", "33496500", "5326700", "33508500", "5317700", "496500",
         "0 ; 496500 ; 5326700 ;   200 ;   150", "1 ; 508500 ; 5317700 ;  1400 ;  1050"},
        {"UTM as the labels print it", false, "33", "496 500", "5 326 700", "508 500", "5317 700", "496500",
         "0 ; 496500 ; 5326700 ;   200 ;   150", "1 ; 508500 ; 5317700 ;  1400 ;  1050"},
        {"Gauss-Krueger with blanks", true, "3", "3 470 500", "5 326 700", "3 482 500", "5 317 700", "3470500",
         "0 ; 3470500 ; 5326700 ;   200 ;   150", "1 ; 3482500 ; 5317700 ;  1400 ;  1050"},
        {"Gauss-Krueger without its zone digit", true, "3", "470500", "5326700", "482 500", "5317700", "3470500",
         "0 ; 3470500 ; 5326700 ;   200 ;   150", "1 ; 3482500 ; 5317700 ;  1400 ;  1050"},
        {"UTM with its zone and blanks", false, "33", "33 496 500", "5326700", "33 508 500", "5317700", "496500",
         "0 ; 496500 ; 5326700 ;   200 ;   150", "1 ; 508500 ; 5317700 ;  1400 ;  1050"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(roadDir() + QStringLiteral("/Karte.cal"));
        frmGrid& d = openExample();
        tiklon::forms::Map& map = *tiklon::Map;
        (c.gk ? d.optGK : d.optUTM)->click();
        d.txtZone->setText(QString::fromLatin1(c.zone));
        clickWindow(d, 200, 150);
        type(d.txtX[0], c.eastA);
        type(d.txtY[0], c.northA);
        EXPECT_EQ(d.txtX[0]->text(), QString::fromLatin1(c.shownA));
        EXPECT_EQ(d.txtY[0]->text(), QStringLiteral("5326700"));
        d.optRefpt[1]->click();
        const QPoint b = window(1400, 1050);
        clickWindow(d, b.x(), b.y());
        type(d.txtX[1], c.eastB);
        type(d.txtY[1], c.northB);
        testenv::host().reset();
        map.HScroller->setValue(0);
        map.VScroller->setValue(0);
        d.cmdApply->click();
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
        // 10 m per pixel, unrotated: the grid the values name.
        EXPECT_EQ(tiklon::dInclin, 0.0);
        EXPECT_DOUBLE_EQ(tiklon::dPixPerMeter, 0.1);
        ASSERT_EQ(d.cmdOK->text(), QStringLiteral("Sichern"));
        d.cmdOK->click();
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
        const QByteArray file = bytesOf(tiklon::Cal_FileName());
        EXPECT_TRUE(file.contains("\r\n" + QByteArray(c.lineA) + "\r\n")) << file.toStdString();
        EXPECT_TRUE(file.contains("\r\n" + QByteArray(c.lineB) + "\r\n")) << file.toStdString();
        endProgram();
    }
}

// A corner value its system cannot hold is refused with a message: no grid
// is fitted, "Sichern" is taken back and nothing is written; a longer text
// stays whole when its box is left.
TEST_F(Road, CornerValuesTheSystemCannotHoldAreRefused)
{
    struct Case {
        const char* name;
        bool gk;
        const char* zone;
        const char* eastA;
        const char* northA;
        const char* eastB;
        const char* message;
    };
    const Case cases[] = {
        {"Gauss-Krueger, another zone's digit", true, "3", "4470500", "5326700", "3482500",
         "Der Rechtswert 4470500 von Eckpunkt a liegt in Zone 4, die Karte in Zone 3.\n"
         "Ein Gauß-Krüger-Rechtswert hat sieben Stellen, vorne die Zonenziffer.\n"
         "Bitte korrigieren Sie den Rechtswert oder die Zone."},
        {"Gauss-Krueger, six digits beside seven", true, "3", "3470500", "5326700", "482500",
         "Der Rechtswert 482500 von Eckpunkt b hat keine Zonenziffer, der von Eckpunkt a hat eine.\n"
         "Tragen Sie jeden Rechtswert mit sieben Stellen ein, vorne die Zonenziffer."},
        {"Gauss-Krueger, eight digits", true, "3", "34705000", "5326700", "3482500",
         "Der Rechtswert 34705000 von Eckpunkt a liegt in Zone 34, die Karte in Zone 3.\n"
         "Ein Gauß-Krüger-Rechtswert hat sieben Stellen, vorne die Zonenziffer.\n"
         "Bitte korrigieren Sie den Rechtswert oder die Zone."},
        {"UTM, another zone in front", false, "32", "4965000", "5326700", "508500",
         "Der Rechtswert 4965000 von Eckpunkt a liegt in Zone 4, die Karte in Zone 32.\n"
         "Ein UTM-Rechtswert hat sechs Stellen; davor darf die Zone stehen.\n"
         "Bitte korrigieren Sie den Rechtswert oder die Zone."},
        {"not a number", false, "32", "49x500", "5326700", "508500",
         "Der Rechtswert 49x500 von Eckpunkt a ist keine Zahl: erlaubt sind Ziffern, Leerzeichen zwischen den "
         "Zifferngruppen und ein Dezimalkomma.\nBitte korrigieren Sie den Rechtswert."},
        {"Hochwert, eight digits", false, "32", "496500", "53267000", "508500",
         "Der Hochwert 53267000 von Eckpunkt a hat mehr als sieben Stellen.\nBitte korrigieren Sie den Hochwert."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmGrid& d = openExample();
        QFile::remove(tiklon::Cal_FileName());
        (c.gk ? d.optGK : d.optUTM)->click();
        d.txtZone->setText(QString::fromLatin1(c.zone));
        fillRow(d, 0, c.eastA, c.northA, " 200", " 150");
        fillRow(d, 1, c.eastB, "5317700", " 1400", " 1050");
        // Pasted, the texts are longer than their boxes: leaving keeps them.
        for (QLineEdit* box : {d.txtX[0], d.txtY[0], d.txtX[1]}) {
            const QString before = box->text();
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(box, &out);
            EXPECT_EQ(box->text(), before);
        }
        const QString message = QString::fromUtf8(c.message);
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK);
        d.cmdApply->setText(QStringLiteral("Vorschau"));
        d.cmdApply->click();
        EXPECT_EQ(testenv::host().messages(), QStringList{message});
        EXPECT_EQ(d.lblInfo->text(), message);
        EXPECT_NE(d.cmdOK->text(), QStringLiteral("Sichern"));
        EXPECT_FALSE(d.cmdOK->isEnabled());
        // Neither the preview nor a redraw fitted a grid.
        tiklon::Redraw_Map();
        EXPECT_EQ(tiklon::nGridX0, 0);
        EXPECT_EQ(tiklon::dPixPerMeter, 0.0);
        // "Sichern" offered before the change refuses too.
        d.cmdOK->setText(QStringLiteral("Sichern"));
        d.cmdOK->setEnabled(true);
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK);
        d.cmdOK->click();
        EXPECT_EQ(testenv::host().messages(), QStringList{message});
        EXPECT_FALSE(QFile::exists(tiklon::Cal_FileName()));
        EXPECT_EQ(tiklon::Map->Grid, 0);
        tiklon::frmMDI->GridDirty = false;
        EXPECT_TRUE(tiklon::frmGrid.unload(ui::vbFormControlMenu));
    }
}

// A calibration made in the dialog, then read by a fresh start and saved
// without a change, is written back byte for byte: every kind.
TEST_F(Road, AFreshCalibrationReadAndSavedUnchangedKeepsItsBytes)
{
    struct Case {
        const char* name;
        std::function<void(frmGrid&)> make;
    };
    const auto geographic = [](bool gms) {
        return [gms](frmGrid& d) {
            fourCornerScheme(d);
            const struct {
                int n;
                double lon, lat;
                int x, y;
            } corners[] = {{1, 10.0, 48.0, 111, 54}, {3, 11.0, 48.0, 1494, 65}, {7, 10.0, 47.5, 100, 780},
                           {9, 11.0, 47.5, 1494, 791}};
            for (const auto& c : corners) {
                placeGeo(d, c.n, c.lon, c.lat, c.x, c.y);
                tiklon::frmMDI->mnuRfpTake->trigger();
            }
            if (gms)
                d.optGeoGMS->setChecked(true);
            ASSERT_EQ(d.cmdOK->text(), QStringLiteral("Sichern"));
            testenv::host().answerMessage(ui::vbYes);
            d.cmdOK->click();
        };
    };
    const Case cases[] = {
        {"UTM",
         [](frmGrid& d) {
             placeTwoCorners(d);
             d.cmdApply->click();
             d.cmdOK->click();
         }},
        {"Gauss-Krueger, the page's own zone",
         [](frmGrid& d) {
             d.optGK->click();
             clickWindow(d, 200, 150);
             type(d.txtX[0], "4470500");
             type(d.txtY[0], "5326700");
             d.optRefpt[1]->click();
             const QPoint b = window(1400, 1050);
             clickWindow(d, b.x(), b.y());
             type(d.txtX[1], "4482500");
             type(d.txtY[1], "5317700");
             tiklon::Map->HScroller->setValue(0);
             tiklon::Map->VScroller->setValue(0);
             d.cmdApply->click();
             d.cmdOK->click();
         }},
        {"geographic, decimal degrees", geographic(false)},
        {"geographic, degrees, minutes, seconds", geographic(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(roadDir());
        const QString file = roadDir() + QStringLiteral("/Karte.cal");
        QFile::remove(file);
        frmGrid& d = openExample();
        testenv::host().reset();
        c.make(d);
        const QByteArray made = bytesOf(file);
        ASSERT_FALSE(made.isEmpty());
        EXPECT_EQ(testenv::host().pendingAnswers(), 0);

        // The program ends and starts again on the map, whose calibration
        // it reads; "Grid" shows it, and it is saved without a change.
        endProgram();
        start({roadDir() + QStringLiteral("/Karte.bmp")});
        tiklon::frmMDI->mnuGridmake_Click();
        saveUnchanged(*tiklon::frmGrid);
        expectLines(file, made);
        endProgram();
    }
}

// "Ja" to the closing question at the program's end saves a new metric
// calibration as "Sichern" does, and the program then ends; a "Ja" whose
// save cannot come about says so and keeps the program open.
TEST_F(Road, YesToTheClosingQuestionSavesANewMetricCalibration)
{
    struct Case {
        const char* name;
        std::function<void(frmGrid&)> place;
        int boxes;  // shown after the closing question's "Ja", each answered OK
        const char* grid;  // the file's grid line, "" when nothing may be written
    };
    const Case cases[] = {
        {"UTM", placeTwoCorners, 0, "Grid = UTM Zone:32T"},
        {"Gauss-Krueger", placeTwoGkCorners, 0, "Grid = GK  Zone:4"},
        {"UTM, corner a alone",
         [](frmGrid& d) {
             d.optUTM->click();
             clickWindow(d, 200, 150);
             type(d.txtX[0], "4965");
             type(d.txtY[0], "53267");
         },
         2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = roadDir() + QStringLiteral("/Karte.cal");
        QFile::remove(file);
        frmGrid& d = openExample();
        c.place(d);
        d.cmdApply->click();
        ASSERT_EQ(tiklon::Map->Grid, 0);
        ASSERT_TRUE(tiklon::frmMDI->GridDirty);
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbYes);
        for (int i = 0; i < c.boxes; ++i)
            testenv::host().answerMessage(ui::vbOK);
        tiklon::frmMDI->mnuVelkorFini_Click();
        const QStringList shown = testenv::host().messages();
        ASSERT_EQ(shown.size(), 1 + c.boxes) << shown.join("|").toStdString();
        EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Message).first().title, QStringLiteral("Grid sichern?"));
        if (*c.grid) {
            EXPECT_TRUE(ui::programEnded());
            EXPECT_EQ(ui::programExitCode(), 0);
            EXPECT_TRUE(bytesOf(file).contains(QByteArray("\r\n") + c.grid)) << bytesOf(file).toStdString();
        } else {
            // The save's own reason first, then that nothing was saved.
            EXPECT_TRUE(shown[1].startsWith(res(653) + res(655))) << shown[1].toStdString();
            EXPECT_EQ(shown[2],
                      QStringLiteral("Die Koordinaten wurden nicht gesichert.\rDas Fenster bleibt geöffnet: Korrigieren "
                                     "Sie die Referenzpunkte und wählen Sie 'Sichern', oder schließen Sie es und "
                                     "antworten Sie mit 'Nein'."));
            EXPECT_FALSE(ui::programEnded());
            EXPECT_TRUE(tiklon::frmMDI.loaded());
            EXPECT_TRUE(tiklon::Map.loaded());
            EXPECT_TRUE(tiklon::frmGrid.loaded());
            EXPECT_FALSE(QFile::exists(file));
            tiklon::frmMDI->GridDirty = false;  // no question at the test's end
        }
        endProgram();
    }
}

// Esc on the closing question at the program's end ("Grid sichern?" has no
// Cancel) neither ends the program nor drops the previewed calibration: the
// dialog stays with its corners, and the next end's "Ja" saves them.
TEST_F(Road, EscOnTheClosingQuestionKeepsTheProgramAndTheNewCalibration)
{
    const QString file = roadDir() + QStringLiteral("/Karte.cal");
    QFile::remove(file);
    frmGrid& d = openExample();
    placeTwoCorners(d);
    d.cmdApply->click();
    ASSERT_TRUE(tiklon::frmMDI->GridDirty);
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbCancel);  // Esc
    tiklon::frmMDI->mnuVelkorFini_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Grid sichern?"));
    EXPECT_FALSE(ui::programEnded());
    EXPECT_TRUE(tiklon::frmMDI.loaded());
    EXPECT_TRUE(tiklon::frmGrid.loaded());
    EXPECT_TRUE(tiklon::frmMDI->GridDirty);
    EXPECT_FALSE(QFile::exists(file));
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbYes);
    tiklon::frmMDI->mnuVelkorFini_Click();
    EXPECT_TRUE(ui::programEnded());
    EXPECT_TRUE(bytesOf(file).contains(QByteArray("\r\nGrid = UTM Zone:32T"))) << bytesOf(file).toStdString();
    endProgram();
}


// A map with two calibration files: an edit of the one the user chose is
// saved back into that file; the other stays byte for byte. A new
// calibration whose name is taken by a file not shown asks first.
TEST_F(Road, AnEditIsSavedIntoTheCalibrationFileThatWasChosen)
{
    const QString wald = roadDir() + QStringLiteral("/Karte.cal");
    const QString wald2 = roadDir() + QStringLiteral("/Karte2.cal");
    ASSERT_NO_FATAL_FAILURE(twoCalibrationFiles());
    const QByteArray waldBefore = bytesOf(wald);
    ASSERT_FALSE(waldBefore.isEmpty());

    ASSERT_NO_FATAL_FAILURE(startWithTheSecondFile());
    tiklon::frmMDI->mnuGridmake_Click();
    frmGrid& d = *tiklon::frmGrid;
    // Corner b moves 100 m east.
    d.txtX[1]->setText(QStringLiteral("508600"));
    testenv::host().reset();
    d.cmdApply->click();
    ASSERT_EQ(d.cmdOK->text(), QStringLiteral("Sichern"));
    d.cmdOK->click();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    EXPECT_TRUE(d.lblInfo->text().contains(wald2)) << d.lblInfo->text().toStdString();
    EXPECT_EQ(bytesOf(wald), waldBefore);
    EXPECT_TRUE(bytesOf(wald2).contains("\r\n1 ; 508600 ; 5317700 ;")) << bytesOf(wald2).toStdString();
    endProgram();

    // Started again, no file chosen: a new calibration would replace
    // Karte.cal, which is not the one shown. "Nein" writes nothing.
    start({roadDir() + QStringLiteral("/Karte.bmp")});
    tiklon::Dim_Geo_Linien();
    tiklon::frmMDI->mnuGridmake_Click();
    frmGrid& fresh = *tiklon::frmGrid;
    placeTwoCorners(fresh);
    fresh.cmdApply->click();
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbNo);
    fresh.cmdOK->click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Kalibrierungsdatei ersetzen?"));
    EXPECT_TRUE(testenv::host().lastMessage()->text.contains(wald));
    EXPECT_EQ(fresh.lblInfo->text(), QStringLiteral("Die Koordinaten wurden nicht gesichert!"));
    EXPECT_TRUE(tiklon::frmMDI->GridDirty);
    EXPECT_EQ(bytesOf(wald), waldBefore);
    tiklon::frmMDI->GridDirty = false;  // no question at the test's end
    endProgram();
}

// "Grid > löschen" deletes the file the shown grid was read from, which the
// user chose among the map's files, and names it in its question; the
// map's own file stays. A file that cannot be deleted is said, and the grid
// stays shown.
TEST_F(Road, GridDeleteDeletesTheCalibrationFileThatWasChosen)
{
    const QString own = roadDir() + QStringLiteral("/Karte.cal");
    const QString chosen = roadDir() + QStringLiteral("/Karte2.cal");
    ASSERT_NO_FATAL_FAILURE(twoCalibrationFiles());
    const QByteArray ownBefore = bytesOf(own);
    for (const bool writable : {false, true}) {
        SCOPED_TRACE(writable);
        ASSERT_NO_FATAL_FAILURE(startWithTheSecondFile());
        // A file that cannot go (here, as root may delete anything, a
        // folder with something in it has taken its place).
        if (!writable) {
            ASSERT_TRUE(QFile::remove(chosen));
            ASSERT_TRUE(QDir().mkpath(chosen + QStringLiteral("/inhalt")));
        }
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);
        tiklon::frmMDI->mnuGridDel_Click();
        if (!writable) {
            EXPECT_TRUE(QFileInfo(chosen).isDir());
            ASSERT_TRUE(QDir(chosen).removeRecursively());
            ASSERT_TRUE(QFile::copy(own, chosen));
        }
        ASSERT_GE(testenv::host().messages().size(), 1);
        EXPECT_TRUE(testenv::host().messages()[0].contains(chosen)) << testenv::host().messages()[0].toStdString();
        EXPECT_EQ(QFileInfo::exists(chosen), !writable);
        EXPECT_EQ(bytesOf(own), ownBefore);
        // The chooser stays open to try another file; the deleted one is
        // no longer offered, the other one is.
        ASSERT_TRUE(::frmDialog.loaded());
        EXPECT_EQ(::frmDialog->cmbFiles->findText(QStringLiteral("Karte2.cal")) >= 0, !writable);
        EXPECT_GE(::frmDialog->cmbFiles->findText(QStringLiteral("Karte.cal")), 0);
        if (writable) {
            EXPECT_EQ(testenv::host().messages().size(), 1);
            EXPECT_EQ(tiklon::Map->Grid, 0);
        } else {
            ASSERT_EQ(testenv::host().messages().size(), 2);
            EXPECT_EQ(testenv::host().lastMessage()->text,
                      QStringLiteral("Die Kalibrierungsdatei konnte nicht gelöscht werden:\r") + chosen);
            EXPECT_EQ(tiklon::Map->Grid, 20);
        }
        tiklon::frmMDI->GridDirty = false;
        endProgram();
    }
}

// --- the independent check against the PROJ sheets --------------------------------------------

struct SheetPoint {
    double x, y, r, h;
};

std::vector<SheetPoint> sheetPoints(const QString& name)
{
    QFile f(kFixtures + QStringLiteral("sheets/") + name + QStringLiteral("-points.tsv"));
    std::vector<SheetPoint> points;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return points;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList v = line.split(QLatin1Char('\t'));
        points.push_back({ v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble() });
    }
    return points;
}

class Sheets : public GridDialog {};

TEST_F(Sheets, PreviewAgreesWithTheProjectedSheets)
{
    struct Sheet {
        const char* name;
        qint32 width, height;
        double tanTurn;
        double r0, h0, xmap, ymap;  // the sheet's own crossing
        int warnings;  // of the four-corner scale check
    };
    // The scale check compares plain horizontal and vertical distances: on
    // the turned sheet the turn shows in all three comparisons (about
    // 2 tan θ, 10 %), and the user has to confirm each.
    const Sheet sheets[] = {
        { "gk3", 1558, 1475, 0.05, 524000, 5607000, 124, 21, 3 },
        { "utm32", 1505, 1420, 0.0, 524000, 5605000, 62, 69, 0 },
        { "gk4", 1498, 1413, 0.0, 500000, 5607000, 10, 14, 0 },
    };
    frmGrid& d = open();
    d.optGK->click();
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.name);
        const std::vector<SheetPoint> points = sheetPoints(QString::fromLatin1(s.name));
        ASSERT_EQ(points.size(), 25u);
        tiklon::nMapWidth = s.width;
        tiklon::nMapHeight = s.height;
        // The points run from the south-west, five to a row: a is the
        // north-west one, b south-east, c south-west, d north-east.
        const SheetPoint corners[4] = { points[20], points[4], points[0], points[24] };
        const auto row = [&](int i, const SheetPoint& p) {
            const QByteArray r = QByteArray::number(qRound(p.r));
            const QByteArray h = QByteArray::number(qRound(p.h));
            const QByteArray x = QByteArray::number(qRound(p.x));
            const QByteArray y = QByteArray::number(qRound(p.y));
            fillRow(d, i, r.constData(), h.constData(), x.constData(), y.constData());
        };
        for (int i = 0; i < 4; ++i)
            row(i, corners[i]);
        // Four corners of an unturned sheet pass the scale check quietly.
        testenv::host().reset();
        for (int k = 0; k < s.warnings; ++k)
            testenv::host().answerMessage(ui::vbYes);
        EXPECT_TRUE(d.Pruef_Werte(1234));
        EXPECT_EQ(testenv::host().messages().size(), s.warnings);
        testenv::host().reset();

        // The fit from a and b.
        for (int i = 2; i < 4; ++i)
            fillRow(d, i, "000000", "0000000", "00000", "00000");
        d.cmbGridSize->setEditText(QStringLiteral("1 km"));
        d.Draw_Lines(true);
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        // Whole pixels over about 1500 pixels: scale and turn within 0.2 %.
        EXPECT_NEAR(tiklon::dPixPerMeter, 0.125, 0.125 * 0.002);
        EXPECT_NEAR(tiklon::dInclin, s.tanTurn, 0.002);
        // The crossing lies on the sheet's grid: its metres by the sheet's
        // relation agree with (nGridX0, nGridY0) within two pixels (16 m).
        const double cosT = 1 / std::sqrt(1 + s.tanTurn * s.tanTurn);
        const double sinT = s.tanTurn * cosT;
        const double dx = tiklon::nGridXmap - s.xmap;
        const double dy = tiklon::nGridYmap - s.ymap;
        const double r = s.r0 + 8 * (dx * cosT + dy * sinT);
        const double h = s.h0 + 8 * (dx * sinT - dy * cosT);
        EXPECT_NEAR(r, tiklon::nGridX0, 16);
        EXPECT_NEAR(h, tiklon::nGridY0, 16);
        EXPECT_EQ(tiklon::nGridX0 % 1000, 0);
        EXPECT_EQ(tiklon::nGridY0 % 1000, 0);
        // The line spacing: 1 km at 8 m per pixel, along the image axes.
        EXPECT_NEAR(tiklon::dGridXline, 125 / cosT, 0.5);
    }
}

}  // namespace
