// The example map with a coordinate grid, as the docs show it: a metric grid
// and a graticule, each from a calibration file written beside a copy of the
// map (the shipped example stays uncalibrated). VK_SCREENSHOT_METRIC_GRID and
// VK_SCREENSHOT_GRATICULE name the files to write (scripts/screenshots).

#include "coordinates/CalFile.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GridPrint.h"
#include "coordinates/GridState.h"
#include "coordinates/MetricGrid.h"
#include "coordinates/frmGPSData.h"
#include "document/LoadTableFixture.h"
#include "document/MapOpening.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/Surface.h"
#include "printing/PageValues.h"
#include "support/ExampleFiles.h"
#include "support/ExampleCalibration.h"
#include "support/Shots.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QPrinter>
#include <gtest/gtest.h>

#include <cmath>

using namespace fixture;

namespace {

const QString kExamples = testenv::examplesFolder();

void writeCal(const QString& path, const QStringList& lines)
{
    ASSERT_TRUE(testenv::writeCalibrationFile(path, lines));
}

// Meridians 9.50°, 9.55°, 9.60° leaning to the east, parallels 50.60°,
// 50.58°, 50.56° bent towards the south at the edges, sampled every 10
// pixels; a division of 0.01°.
double meridianX(int j, double y)
{
    return 200 + 600 * j + 0.03 * y;
}

double parallelY(int i, double x)
{
    return 150 + 450 * i + 0.00004 * (x - 800) * (x - 800);
}

QStringList geographicCal()
{
    QStringList lines{QStringLiteral("ID = geografische Koordinaten für Karte: Karte.bmp"),
                      QStringLiteral("Grid = GEO D:ETRS 89 F: DEC\r"), QStringLiteral("Div = .01\r"),
                      QStringLiteral("nLabel =  1"), QStringLiteral("Font = Arial Sz = 8\r"), QStringLiteral("VG = 1"),
                      QStringLiteral("HG = 15"), QStringLiteral("RA = 1"), QStringLiteral("Typ = 18"),
                      QStringLiteral("LnStil = 0"), QStringLiteral("Transp =Wahr"),
                      QStringLiteral("Points of Reference:"),
                      QStringLiteral("i   Long           Lat            xPix    yPix     xTxt    yTxt")};
    for (int k = 0; k < 9; ++k) {
        const int i = k / 3, j = k % 3;
        // The crossing, found by stepping between the two curves.
        double y = parallelY(i, meridianX(j, 0));
        for (int n = 0; n < 20; ++n)
            y = parallelY(i, meridianX(j, y));
        lines << QStringLiteral("R%1  +009,%2    + 50,%3    %4  %5   000000  000000\r")
                     .arg(k + 1)
                     .arg(500000 + 50000 * j)
                     .arg(600000 - 20000 * i)
                     .arg(int(std::lround(meridianX(j, y))), 6, 10, QLatin1Char('0'))
                     .arg(int(std::lround(y)), 6, 10, QLatin1Char('0'));
    }
    lines << QString() << QStringLiteral("BParm = T1S10N160") << QStringLiteral("LParm = T1S10N120");
    for (int i = 0; i < 3; ++i) {
        QString b = QStringLiteral("b%1x1y%2S0R1/").arg(i + 1).arg(int(std::lround(parallelY(i, 1))));
        for (int m = 0; m < 160; ++m)
            b += QString::number(std::lround(parallelY(i, 1 + 10 * m))) + QLatin1Char('/');
        QString l = QStringLiteral("l%1x%2y1S0R1/").arg(i + 1).arg(int(std::lround(meridianX(i, 1))));
        for (int m = 0; m < 120; ++m)
            l += QString::number(std::lround(meridianX(i, 1 + 10 * m))) + QLatin1Char('/');
        lines << b + QLatin1Char('\r') << l + QLatin1Char('\r');
    }
    lines << QStringLiteral("END");
    return lines;
}

class GridScreenshot : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        installTemplate();
        map = folder.path() + QStringLiteral("/Karte.bmp");
        ASSERT_TRUE(QFile::copy(kExamples + QStringLiteral("/Karte.bmp"), map));
    }
    void TearDown() override { doc::bGridShow = false; }

    MapFolder folder;
    QString map;
};

TEST_P(GridScreenshot, TheExampleMapShowsItsGrid)
{
    const bool metric = QLatin1String(GetParam()) == QLatin1String("METRIC_GRID");
    const QByteArray screenshot = qgetenv(QByteArray("VK_SCREENSHOT_") + GetParam());
    QString maps = folder.path();
    if (!screenshot.isEmpty()) {
        const QString shown = useShotFolders();
        if (!shown.isEmpty()) {
            maps = shown;
            map = maps + QStringLiteral("/Karte.bmp");
            QFile::remove(map);
            ASSERT_TRUE(QFile::copy(kExamples + QStringLiteral("/Karte.bmp"), map));
        }
    }
    writeCal(maps + QStringLiteral("/Karte.cal"), metric ? testenv::exampleUtmCalibration() : geographicCal());
    frmMDI->resize(1280, 860);
    frmMDI->show();
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    // As the open command goes on after the map opened.
    EXPECT_TRUE(Load_CalFile());
    QCoreApplication::processEvents();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    EXPECT_EQ(Map->Grid, metric ? 20 : 18);
    EXPECT_TRUE(doc::bGridShow);
    // Lines of either family were stored and drawn.
    EXPECT_GT(coordinates::arrLText.size(), 4u);
    EXPECT_GT(coordinates::arrBText.size(), 4u);
    const QImage shot = frmMDI->grab().toImage();
    if (!screenshot.isEmpty()) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(screenshot)));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GridScreenshot, ::testing::Values("METRIC_GRID", "GRATICULE"));

// "Koordinaten > Eingabe" on the metric grid: R 497 250, H 5 325 500 typed
// and shown on the map (docs/coordinate-entry-dialog.png with VK_SHOT_DIR).
TEST(ExampleCoordinates, ATypedPositionIsShownOnTheMap)
{
    installTemplate();
    MapFolder folder;
    QString maps = folder.path();
    if (shots::wanted()) {
        const QString shown = useShotFolders();
        if (!shown.isEmpty())
            maps = shown;
    }
    const QString map = maps + QStringLiteral("/Karte.bmp");
    for (const char* name : {"Karte.bmp", "Karte.MDB", "Karte.cal"})
        QFile::remove(maps + QLatin1Char('/') + QLatin1String(name));
    ASSERT_TRUE(QFile::copy(kExamples + QStringLiteral("/Karte.bmp"), map));
    writeCal(maps + QStringLiteral("/Karte.cal"), testenv::exampleUtmCalibration());
    frmMDI->resize(1280, 860);
    frmMDI->move(0, 0);
    frmMDI->show();
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    EXPECT_TRUE(Load_CalFile());
    QCoreApplication::processEvents();
    EXPECT_EQ(doc::nMapWidth, 1600);
    EXPECT_EQ(doc::nMapHeight, 1200);
    EXPECT_EQ(Map->Grid, 20);
    forms::frmGPSData& d = *::frmGPSData;
    d.show();
    d.txtRW->setText(QStringLiteral("497250"));
    d.txtHW->setText(QStringLiteral("5325500"));
    // Leaving the fields enables the buttons.
    d.txtRW_LostFocus();
    d.txtHW_LostFocus();
    ASSERT_TRUE(d.btnShow->isEnabled());
    d.btnShow->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    // The shown pixel reads back as the typed metres, within a pixel's 4 m.
    double rechts = 0;
    double hoch = 0;
    coordinates::Pixel_To_Koord(d.nPosX, d.nPosY, rechts, hoch);
    EXPECT_NEAR(rechts, 497250, 6);
    EXPECT_NEAR(hoch, 5325500, 6);
    EXPECT_TRUE(QRect(0, 0, 1600, 1200).contains(d.nPosX, d.nPosY));
    EXPECT_EQ(d.btnSetback->text(), QStringLiteral("Zurück"));
    EXPECT_TRUE(shots::screen(*frmMDI, QStringLiteral("coordinate-entry-dialog.png")));
    ::frmGPSData.unload();
    doc::bGridShow = false;
}

// Prints the map picture and its grid on a landscape A4 page with margins
// of 15 mm, the map fitted into the page's map area.
void printPage(gdi::Surface& printer, const QString& map)
{
    gdi::registerDrawTarget(gdi::target::Printer, &printer);
    printer.setScaleMode(gdi::ScaleMode::Pixels);
    printing::nRandLinks = printing::nRandOben = 15;
    const double left = printer.ScaleX(15, gdi::ScaleMode::Millimetres, gdi::ScaleMode::Pixels);
    const double top = printer.ScaleY(15, gdi::ScaleMode::Millimetres, gdi::ScaleMode::Pixels);
    const QSize page = printer.pixelSize();
    const QImage picture(map);
    const double factor = std::min((page.width() - 2 * left) / picture.width(),
                                   (page.height() - 2.6 * top) / picture.height());
    printing::dPrinterWidth = left + picture.width() * factor;
    printing::dPrinterHeight = top + picture.height() * factor;
    printer.PaintPicture(picture, left, top, picture.width() * factor, picture.height() * factor);
    coordinates::Print_Gitter(gdi::target::Printer, float(factor));
    printer.EndDoc();
}

// The example graticule on a printed page: each meridian follows its whole
// course (probed at three heights on its stored points), as on the screen.
// VK_SCREENSHOT_PRINTED_GRID names a PDF file to write the page to.
TEST_F(GridScreenshot, APrintedPageShowsTheGraticulesCurvedLines)
{
    writeCal(folder.path() + QStringLiteral("/Karte.cal"), geographicCal());
    frmMDI->show();
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    ASSERT_TRUE(Load_CalFile());
    ASSERT_EQ(Map->Grid, 18);
    QImage page(1754, 1240, QImage::Format_RGB32);  // landscape A4 at 150 dpi
    page.fill(Qt::white);
    page.setDotsPerMeterX(5906);
    page.setDotsPerMeterY(5906);
    {
        gdi::Surface printer(&page);
        printPage(printer, map);
    }
    const double factor = (printing::dPrinterWidth - coordinates::sngGridLeft) / 1600;
    int probed = 0;
    for (std::size_t k = 1; k < coordinates::arrLPunkte.size(); ++k) {
        std::vector<QPointF> course;
        for (std::size_t j = 1; j < coordinates::arrLPunkte[k].size(); ++j) {
            const coordinates::GridPoint p = coordinates::arrLPunkte[k][j];
            if (p.x == coordinates::kLineEnd && p.y == coordinates::kLineEnd)
                break;
            if (p.x > 0 && p.x < 1600 && p.y > 0 && p.y < 1200)
                course.emplace_back(p.x * factor + coordinates::sngGridLeft, p.y * factor + coordinates::sngGridTop);
        }
        if (course.size() < 10)
            continue;
        for (std::size_t i : {course.size() / 6, course.size() / 2, course.size() * 5 / 6}) {
            SCOPED_TRACE(testing::Message() << "meridian " << k << " at " << course[i].y());
            // The graticule's pen colour (standard colour 1, dark blue) near the point.
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx) {
                    const QRgb c = page.pixel(int(course[i].x()) + dx, int(course[i].y()) + dy);
                    found = qBlue(c) > 100 && qRed(c) < 60 && qGreen(c) < 60;
                }
            EXPECT_TRUE(found);
            ++probed;
        }
    }
    EXPECT_GE(probed, 9);
    // docs/printed-page-graticule.png: the page at about 100 dpi.
    EXPECT_TRUE(shots::save(page.scaledToWidth(1170, Qt::SmoothTransformation), "printed-page-graticule"));
    const QByteArray pdf = qgetenv("VK_SCREENSHOT_PRINTED_GRID");
    if (!pdf.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromLocal8Bit(pdf));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setResolution(150);
        gdi::Surface surface(&printer);
        printPage(surface, map);
    }
    printing::nRandLinks = printing::nRandOben = 0;
    printing::dPrinterWidth = printing::dPrinterHeight = 0;
}

}  // namespace
