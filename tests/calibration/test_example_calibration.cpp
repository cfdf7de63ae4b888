// The example map calibrated as a user does it, through the dialog and the
// map: the UTM corners and their preview, the four geographic corner points
// and their graticule, the tool windows beside a fresh dialog. These are the
// pictures under docs/: with VK_SHOT_DIR set (scripts/screenshots) each step
// is written there, under X as the window manager shows it, and the map
// lies in the neutral map folder of VK_SHOT_HOME.
#include "GridDialogFixture.h"

#include "calibration/CalibrationDialog.h"
#include "calibration/ToolWindows.h"
#include "common/ViewMapping.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/FormGeometry.h"
#include "support/Shots.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace tooltest {
namespace {

constexpr QRgb kBlack = 0xff000000u;

class ExampleCalibration : public GridDialog
{
protected:
    // The tool on a copy of the example map, and the dialog opened through
    // its menu. For pictures the main window stands at the screen's top
    // left in a fixed size instead of maximised.
    frmGrid& openExample()
    {
        const QString folder = shots::mapFolder(testenv::tempDir());
        const QString map = folder + QStringLiteral("/Karte.bmp");
        QFile::remove(map);
        QFile::remove(folder + QStringLiteral("/Karte.cal"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(VK_BIN_DIR "/Beispiele/Karte.bmp"), map));
        tiklon::forms::frmMDI& main = start({ map });
        if (shots::wanted()) {
            // Restored first: the window manager's restore would undo a
            // place given at once.
            main.setWindowState(Qt::WindowNoState);
            shots::settle(main);
            main.resize(1280, 860);
            main.move(0, 0);
            shots::settle(main);
        }
        tiklon::Dim_Geo_Linien();
        main.mnuGridmake_Click();
        return *tiklon::frmGrid;
    }

    static QWidget& main() { return *tiklon::frmMDI; }

    // For a picture the dialog is moved to the main window's right edge, so
    // the points and lines on the map show beside it.
    static void asideForPictures(QWidget& dialog)
    {
        if (!shots::wanted())
            return;
        const QRect frame = main().frameGeometry();
        dialog.move(frame.right() - dialog.frameGeometry().width(), frame.top() + 120);
        shots::settle(dialog);
    }

    // A click on the map at map pixel (x, y).
    static void clickMap(frmGrid& d, int x, int y)
    {
        const QPoint p = window(x, y);
        clickWindow(d, p.x(), p.y());
    }

    // Whether black runs down the map column x (across the map row y) over
    // `span` window pixels from where the view shows it.
    static bool columnDrawn(int mapX, int from = 40, int span = 80)
    {
        const QPoint p = window(mapX, 0);
        for (int y = from; y < from + span; ++y)
            if (shown(p.x(), y) != kBlack)
                return false;
        return true;
    }
    static bool rowDrawn(int mapY, int from = 100, int span = 80)
    {
        const QPoint p = window(0, mapY);
        for (int x = from; x < from + span; ++x)
            if (shown(x, p.y()) != kBlack)
                return false;
        return true;
    }

};

} // namespace

// UTM corners a (200, 150) = R 496 500, H 5 326 700 and b (1400, 1050) =
// R 508 500, H 5 317 700: the preview draws a 2.5 km grid every 250 pixels.
TEST_F(ExampleCalibration, UtmCornersAndTheirPreview)
{
    frmGrid& d = openExample();
    asideForPictures(d);
    d.optUTM->click();
    ASSERT_TRUE(d.pageShown(d.picOptions[3]));
    d.txtZone->setText(QStringLiteral("32"));
    EXPECT_TRUE(d.optRefpt[0]->isChecked());
    // docs/calibration-dialog-metric.png: the corner page, nothing placed yet.
    const QRect inMain(QPoint(0, 0), main().frameGeometry().size());
    EXPECT_TRUE(shots::screen(
        main(), QStringLiteral("calibration-dialog-metric.png"), shots::around(main(), d, 30) & inMain));

    clickMap(d, 200, 150);
    type(d.txtX[0], "4965");
    type(d.txtY[0], "53267");
    d.optRefpt[1]->click();
    clickMap(d, 1400, 1050);
    type(d.txtX[1], "5085");
    type(d.txtY[1], "53177");
    EXPECT_EQ(d.txtPix_X[1]->text(), QStringLiteral(" 1400"));
    tiklon::Map->HScroller->setValue(0);
    tiklon::Map->VScroller->setValue(0);
    testenv::host().reset();
    ASSERT_EQ(d.cmdApply->text(), QStringLiteral("Vorschau"));
    d.cmdApply->click();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(tiklon::dPixPerMeter, 0.1);
    EXPECT_EQ(tiklon::nGwidth, 2500);
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("Sichern"));
    EXPECT_TRUE(columnDrawn(300));
    EXPECT_TRUE(columnDrawn(550));
    EXPECT_FALSE(columnDrawn(425));
    EXPECT_TRUE(rowDrawn(320));
    // docs/calibration-metric-preview.png
    EXPECT_TRUE(shots::screen(main(), QStringLiteral("calibration-metric-preview.png")));
}

// Four corner points 10°–11° E, 47.5°–48° N: each placed point shows its
// degrees on the map until it is taken; the four make the graticule's
// frame, and a spacing of 0.25° fills it.
TEST_F(ExampleCalibration, FourGeographicCornersAndTheirGraticule)
{
    frmGrid& d = openExample();
    asideForPictures(d);
    fourCornerScheme(d);
    testenv::host().reset();
    struct Corner
    {
        int n;
        double lon, lat;
        int x, y;
    };
    const Corner corners[] = { { 1, 10.0, 48.0, 120, 170 }, { 3, 11.0, 48.0, 1500, 180 },
        { 7, 10.0, 47.5, 110, 1080 }, { 9, 11.0, 47.5, 1490, 1090 } };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.n);
        placeGeo(d, c.n, c.lon, c.lat, c.x, c.y);
        tiklon::forms::Map& m = *tiklon::Map;
        ASSERT_TRUE(m.Text2->isVisible());
        EXPECT_TRUE(m.Text2->toPlainText().contains(QStringLiteral("P%1").arg(c.n)));
        if (c.n == 1) {
            // docs/calibration-reference-point.png: the first point placed.
            m.HScroller->setValue(0);
            m.VScroller->setValue(0);
            EXPECT_TRUE(shots::screen(main(), QStringLiteral("calibration-reference-point.png")));
        }
        ASSERT_TRUE(tiklon::frmMDI->mnuRfpTake->Enabled());
        tiklon::frmMDI->mnuRfpTake->trigger();
        EXPECT_TRUE(tiklon::arrRefPkt[size_t(c.n)].Status);
        EXPECT_DOUBLE_EQ(tiklon::arrGeoRfPkt[size_t(c.n)].Lon, c.lon);
        EXPECT_DOUBLE_EQ(tiklon::arrGeoRfPkt[size_t(c.n)].Lat, c.lat);
    }
    EXPECT_TRUE(tiklon::bGeoLinesComplete);
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("Sichern"));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    tiklon::Map->HScroller->setValue(0);
    tiklon::Map->VScroller->setValue(0);
    // docs/geo-points.png
    EXPECT_TRUE(shots::screen(main(), QStringLiteral("geo-points.png")));

    // A spacing of 0.25°: parallels every quarter degree through 47.5°,
    // 47.75°, 48° (and further where the map reaches), meridians from 10°
    // to 11°.
    d.selectTab(2);
    d.cmbGridSize->setEditText(QStringLiteral(" .25°"));
    d.cmbGridSize_Click();
    EXPECT_FLOAT_EQ(tiklon::dDiv, 0.25f);
    // Line 0 of each family is no line.
    QStringList labels;
    for (size_t i = 1; i < tiklon::arrBGridLines.size(); ++i)
        labels << tiklon::arrBGridLines[i].Label.trimmed();
    for (size_t i = 1; i < tiklon::arrLGridLines.size(); ++i)
        labels << tiklon::arrLGridLines[i].Label.trimmed();
    for (const char* label :
        { "B48,0°", "B47,75°", "B47,5°", "L10,0°", "L10,25°", "L10,5°", "L10,75°", "L11,0°" })
        EXPECT_TRUE(labels.contains(QString::fromUtf8(label)))
            << label << ": " << labels.join(' ').toStdString();
    // docs/geo-points-graticule.png
    EXPECT_TRUE(shots::screen(main(), QStringLiteral("geo-points-graticule.png")));
}

// A fresh dialog with the colour and width windows opened from its
// buttons: they stand in a column on its right, on top.
TEST_F(ExampleCalibration, TheToolWindowsStandBesideAFreshDialog)
{
    frmGrid& d = openExample();
    ui::setFormLeft(&d, 1500);
    ui::setFormTop(&d, 600);
    tiklon::dialog::cmdFarbe_Click();
    tiklon::dialog::cmdLineBreite_Click();
    tiklon::forms::frmFarb& farb = *tiklon::frmFarb;
    tiklon::forms::frmDrawBreite& breite = *tiklon::frmDrawBreite;
    // On a screen with room for the column (the tests' own screen is narrow).
    const int right = ui::formLeft(&d) + ui::formWidth(&d);
    tiklon::Set_ToolWindowPos(right + 10000);
    // Every window stays whole on the real screen: on the tests' narrow
    // screen the window rule pulls the column back inside it.
    EXPECT_EQ(ui::formLeft(&farb), std::min(right, ui::screenWidthTwips(&farb) - ui::formWidth(&farb)));
    EXPECT_EQ(ui::formTop(&farb), 600);
    EXPECT_EQ(ui::formTop(&breite), 600 + ui::formHeight(&farb));
    EXPECT_TRUE(farb.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(breite.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    // docs/tiklon-tool-windows.png: the dialog and the column, once the
    // window manager has placed them.
    if (shots::wanted()) {
        shots::settle(d);
        shots::settle(farb);
        shots::settle(breite);
    }
    EXPECT_TRUE(shots::screen(main(), QStringLiteral("tiklon-tool-windows.png"),
        shots::around(main(), d, 0) | shots::around(main(), farb, 0) | shots::around(main(), breite, 0)));
}

} // namespace tooltest
