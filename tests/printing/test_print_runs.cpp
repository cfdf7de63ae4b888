// Print runs as the user starts them: the visible section after any page
// set-up, each page's own coordinate grid, a PDF the user named kept by the
// prints that show no print dialog, the main window after printing from the
// preview, the picture path with a page larger than an image reader takes,
// and the page set-up dialog that prints nothing.
#include "MapPrintTest.h"

#include "coordinates/GridLines.h"
#include "coordinates/GridState.h"
#include "document/MapDocument.h"
#include "exchange/BitmapExport.h"
#include "mainwindow/PrintMenu.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Redraw.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/PrinterSetup.h"
#include "printing/MapPrint.h"
#include "printing/PageSetup.h"
#include "printing/PrintPreview.h"
#include "printing/TablePrint.h"
#include "printing/frmSeiten.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using namespace printing;
using printfixture::MapPrintTest;
using namespace pdfprobe;

namespace {

constexpr double kPtPerMm = 72.0 / 25.4;

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every word of a PDF page with its box in points.
struct Word {
    QString text;
    double x = 0, y = 0;
    double right = 0, bottom = 0;
};
QList<Word> pdfWords(const QString& pdf, int page)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page),
                                                          QStringLiteral("-l"), QString::number(page),
                                                          QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                    m.captured(4).toDouble()});
    }
    return out;
}

// The left edges of every printed occurrence of a word.
QList<double> wordX(const QList<Word>& words, const QString& text)
{
    QList<double> xs;
    for (const Word& w : words)
        if (w.text == text)
            xs.append(w.x);
    return xs;
}

// The lowest printed occurrence of a word (its top edge), -1 without one.
double lowestY(const QList<Word>& words, const QString& text)
{
    double y = -1;
    for (const Word& w : words)
        if (w.text == text)
            y = std::max(y, w.y);
    return y;
}

class PrintRuns : public MapPrintTest {
protected:
    void TearDown() override
    {
        previewWorkArea.reset();
        exchange::nExportScreenWidth = 0;
        MapPrintTest::TearDown();
    }

    void pointTable(const QString& name, std::initializer_list<QPoint> vertices)
    {
        doc::dbMap.Execute(QStringLiteral("CREATE TABLE \"%1\" (\"xf\" SMALLINT, \"yf\" SMALLINT)").arg(name));
        for (const QPoint& p : vertices)
            doc::dbMap.Execute(
                QStringLiteral("INSERT INTO \"%1\" VALUES (%2, %3)").arg(name).arg(p.x()).arg(p.y()));
    }

    // The map window shows the map pixels from x0 to x1 across and its top
    // `rows` pixels down.
    void showSection(int x0, int x1, int rows)
    {
        forms::Map& m = *::Map;
        gdi::PictureClip& clip = m.MapClip[m.kn];
        const double r = double(clip.Width()) / m.MapClip[0].Width();
        clip.ClipX = int(x0 * r);
        clip.ClipY = 0;
        clip.ClipWidth = int((x1 - x0) * r);
        clip.ClipHeight = int(rows * r);
    }

    // A UTM grid of four north-south lines at map x 100, 300, 700 and 900,
    // labelled L1 to L4, crossing the whole map.
    void utmGrid()
    {
        using coordinates::GridPoint;
        gridlines::store({}, {{GridPoint{100, -20}, GridPoint{100, 770}},
                              {GridPoint{300, -20}, GridPoint{300, 770}},
                              {GridPoint{700, -20}, GridPoint{700, 770}},
                              {GridPoint{900, -20}, GridPoint{900, 770}}});
        coordinates::arrBParm[1].S = 0;  // no latitude-side lines
        // The label font a calibration file gives.
        coordinates::strGridFont = QStringLiteral("Arial");
        coordinates::dGridFontSize = 8;
        ::Map->Grid = 20;
        doc::bGridShow = true;
    }

    // The printed left edge (points) of a map x on a page whose map area
    // starts at paper millimetre `left` and map x `firstX`.
    static double paperPt(double left, double mmPerPx, int mapX, int firstX)
    {
        return (left + (mapX - firstX) * mmPerPx) * kPtPerMm;
    }
};

}  // namespace

// The same visible section comes out the same whatever the stored page
// set-up was: every line on the sheet, at the same width.
TEST_F(PrintRuns, SectionPrintsTheSamePageAfterAPortraitAndALandscapeSetUp)
{
    pointTable(QStringLiteral("LiniePfeil"), {{700, 150}, {950, 150}});
    pointTable(QStringLiteral("LinieGrenze"), {{100, 300}, {600, 300}});
    addRows({{QStringLiteral("LiniePfeil - C0111L005B005"), QString(), QStringLiteral("Arial"), 12, 0, 15, -1, 700, 150,
              3, 1, 4},
             {QStringLiteral("LinieGrenze"), QString(), QStringLiteral("Arial"), 12, 0, 15, -1, 100, 300, 2, 1, 4}});
    showSection(0, 1000, 400);
    QImage pages[2];
    const struct {
        int orientation;
        const char* file;
    } setUps[] = {{vbPRORPortrait, "Hoch.pdf"}, {vbPRORLandscape, "Quer.pdf"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(setUps[i].file);
        setHeader({{"Xline", setUps[i].orientation}, {"Yline", 3000}, {"Größe", 10}, {"VG", 10}, {"HG", 10},
                   {"RA", 10}});
        Get_Druckeinstellung();
        ASSERT_EQ(Printer.Orientation(), setUps[i].orientation);
        const QString file = dir + QLatin1Char('/') + QLatin1String(setUps[i].file);
        testenv::host().answerFile(file);
        mainwindow::mnuPrintScreen_Click();
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        ASSERT_EQ(pdfPages(file), 1);
        pages[i] = pdfImage(file, 1, 100, dir);
        ASSERT_FALSE(pages[i].isNull());
        // The arrow line at map y 150, x 820: black on the sheet.
        const double mmPerPx = dSeiteDruckBreite / 1000.0;
        const double x = 4.3 + nRandLinks + 820 * mmPerPx;
        const double y = 4.2 + nRandOben + 150 * mmPerPx;
        int black = 0;
        for (int dy = -4; dy <= 4; ++dy) {
            const QRgb c = pages[i].pixel(int(x * 100 / 25.4), int(y * 100 / 25.4) + dy);
            black += qGray(c) < 60;
        }
        EXPECT_GT(black, 0) << "the arrow line is missing";
    }
    EXPECT_TRUE(pages[0] == pages[1]) << "the section's page depends on the set-up before it";
}

// The visible section stands in the middle of its sheet, whichever side it
// is fitted to: the white margins left and right are equal, and so are those
// above and below. A text crossing the section's right edge stops there.
TEST_F(PrintRuns, SectionIsCentredOnItsSheet)
{
    fixture::Row inner = fixture::text(QStringLiteral("T1"), QStringLiteral("Rand"), 280, 60);
    fixture::Row outer = fixture::text(QStringLiteral("T2"), QStringLiteral("Kante"), 960, 120);
    inner[3] = outer[3] = 24;
    addRows({inner, outer});
    constexpr int dpi = 150;
    const struct {
        int x0, x1, rows;
        const char* shape;
    } sections[] = {{0, 1000, 300, "wide, fitted across"},
                    {0, 300, 750, "tall, fitted down"},
                    {0, 300, 320, "portrait fitted across"},
                    {0, 1000, 700, "landscape fitted down"}};
    int n = 0;
    for (const auto& c : sections) {
        SCOPED_TRACE(c.shape);
        showSection(c.x0, c.x1, c.rows);
        const QString file = dir + QStringLiteral("/Ausschnitt%1.pdf").arg(++n);
        testenv::host().answerFile(file);
        mainwindow::mnuPrintScreen_Click();
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        ASSERT_EQ(pdfPages(file), 1);
        const QImage page = pdfImage(file, 1, dpi, dir);
        ASSERT_FALSE(page.isNull());
        // The map's green on the sheet.
        int left = page.width(), right = -1, top = page.height(), bottom = -1;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QRgb p = page.pixel(x, y);
                if (qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        ASSERT_GE(right, left);
        const int marginLeft = left, marginRight = page.width() - 1 - right;
        const int marginTop = top, marginBottom = page.height() - 1 - bottom;
        EXPECT_NEAR(marginLeft, marginRight, 1) << marginLeft << " " << marginRight;
        EXPECT_NEAR(marginTop, marginBottom, 1) << marginTop << " " << marginBottom;
        // Fitted: 1 mm beyond the printable area (4.3 mm, 4.2 mm) on the fitted sides.
        EXPECT_LE(std::min(marginLeft, marginTop), int(std::lround(5.3 * dpi / 25.4)) + 1);
        // Nothing printed beside the picture (the one pixel the sheet's
        // printable edge cuts is smoothed by the page's reader).
        const double strip = 4.25 * dpi / 25.4;
        const auto atStrip = [&](int v, int size) { return std::abs(v - strip) < 2 || std::abs(size - v - strip) < 2; };
        int outside = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if ((x < left - 1 || x > right + 1 || y < top - 1 || y > bottom + 1) &&
                    !atStrip(x, page.width()) && !atStrip(y, page.height()))
                    outside += qGray(page.pixel(x, y)) < 200;
        EXPECT_EQ(outside, 0);
    }
}

// Each printed page carries the grid lines and labels of its own part of
// the map, on a page of a several-page print and on a section's sheet.
TEST_F(PrintRuns, EachPageCarriesItsOwnCoordinateGrid)
{
    utmGrid();
    landscape2x2();
    testenv::host().answerPrint(range(1, 2));
    Karte_Drucken();
    ASSERT_EQ(pdfPages(pdf), 2);
    // 0.4 paper mm per map pixel; page 1 from map x 0, page 2 from map x
    // 671 (268.4 mm printable width); the map area at 4.3 + 10 mm.
    const double first[] = {0, 268.4 / 0.4};
    const struct {
        int page;
        QStringList shown, absent;
        int mapX[2];
    } cases[] = {{1, {"L1", "L2"}, {"L3", "L4"}, {100, 300}}, {2, {"L3", "L4"}, {"L1", "L2"}, {700, 900}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const auto words = pdfWords(pdf, c.page);
        for (const QString& absent : c.absent)
            EXPECT_TRUE(wordX(words, absent).isEmpty()) << absent.toStdString();
        for (int k = 0; k < 2; ++k) {
            const QList<double> xs = wordX(words, c.shown[k]);
            ASSERT_FALSE(xs.isEmpty()) << c.shown[k].toStdString();
            const double expected = (14.3 + (c.mapX[k] - first[c.page - 1]) * 0.4) * kPtPerMm;
            for (double x : xs)
                EXPECT_NEAR(x, expected, 3) << c.shown[k].toStdString();
        }
    }
    // The grid line L3 itself on page 2: drawn where its label stands.
    const QImage page2 = pdfImage(pdf, 2, 100, dir);
    const double lineMm = 14.3 + (700 - first[1]) * 0.4;
    const QRgb onLine = page2.pixel(int(std::lround(lineMm * 100 / 25.4)), int(100 * 100 / 25.4));
    const QRgb beside = page2.pixel(int(std::lround((lineMm + 5) * 100 / 25.4)), int(100 * 100 / 25.4));
    EXPECT_NE(onLine, beside);

    // The visible section from map x 500: L3 and L4 where the section puts them.
    testenv::host().reset();
    showSection(500, 1000, 400);
    const QString section = dir + QStringLiteral("/Ausschnitt.pdf");
    testenv::host().answerFile(section);
    mainwindow::mnuPrintScreen_Click();
    ASSERT_EQ(pdfPages(section), 1);
    const auto words = pdfWords(section, 1);
    EXPECT_TRUE(wordX(words, QStringLiteral("L1")).isEmpty());
    EXPECT_TRUE(wordX(words, QStringLiteral("L2")).isEmpty());
    const double mmPerPx = dSeiteDruckBreite / 500.0;
    for (int mapX : {700, 900}) {
        const QString label = mapX == 700 ? QStringLiteral("L3") : QStringLiteral("L4");
        const QList<double> xs = wordX(words, label);
        ASSERT_FALSE(xs.isEmpty()) << label.toStdString();
        for (double x : xs)
            EXPECT_NEAR(x, paperPt(4.3 + nRandLinks, mmPerPx, mapX, 500), 3) << label.toStdString();
    }
}

// The visible section's sheet keeps room for the grid's edge labels on every
// side: a label beside the map stands wholly off the map and wholly on the
// sheet's printable area, whichever side the section is fitted to.
TEST_F(PrintRuns, SectionKeepsTheGridLabelsBesideTheMapAndOnTheSheet)
{
    using coordinates::GridPoint;
    gridlines::store({{GridPoint{-20, 100}, GridPoint{1020, 100}}, {GridPoint{-20, 250}, GridPoint{1020, 250}}},
                     {{GridPoint{100, -20}, GridPoint{100, 770}}, {GridPoint{250, -20}, GridPoint{250, 770}}});
    coordinates::strGridFont = QStringLiteral("Arial");
    coordinates::dGridFontSize = 8;
    ::Map->Grid = 20;
    doc::bGridShow = true;
    const struct {
        int x0, x1, rows;
        const char* shape;
    } sections[] = {{0, 1000, 300, "wide, fitted across"}, {0, 300, 750, "tall, fitted down"}};
    int n = 0;
    for (const auto& c : sections) {
        SCOPED_TRACE(c.shape);
        showSection(c.x0, c.x1, c.rows);
        const QString file = dir + QStringLiteral("/Gitter%1.pdf").arg(++n);
        testenv::host().answerFile(file);
        mainwindow::mnuPrintScreen_Click();
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        ASSERT_EQ(pdfPages(file), 1);
        Printer.setScale(PrinterScale::Millimetres);
        const auto words = pdfWords(file, 1);
        // Along one axis: the map area and the sheet's printable area from
        // their strip; a parallel's labels across, a meridian's down.
        const struct {
            QStringList labels;
            double strip, margin, printed, sheet;
            double Word::*from;
            double Word::*to;
        } axes[] = {{{QStringLiteral("B1"), QStringLiteral("B2")}, 4.3, nRandLinks, dSeiteDruckBreite,
                     Printer.ScaleWidth(), &Word::x, &Word::right},
                    {{QStringLiteral("L1"), QStringLiteral("L2")}, 4.2, nRandOben, dSeiteDruckHoehe,
                     Printer.ScaleHeight(), &Word::y, &Word::bottom}};
        for (const auto& axis : axes) {
            const double mapStart = (axis.strip + axis.margin) * kPtPerMm;
            const double mapEnd = mapStart + axis.printed * kPtPerMm;
            const double sheetEnd = (axis.strip + axis.sheet) * kPtPerMm;
            for (const QString& label : axis.labels) {
                SCOPED_TRACE(label.toStdString());
                int before = 0, after = 0;
                for (const Word& w : words) {
                    if (w.text != label)
                        continue;
                    if (w.*axis.from < (mapStart + mapEnd) / 2) {
                        ++before;
                        EXPECT_LE(w.*axis.to, mapStart + 0.5) << "stands on the map";
                        EXPECT_GE(w.*axis.from, axis.strip * kPtPerMm - 0.5) << "is cut off";
                    } else {
                        ++after;
                        EXPECT_GE(w.*axis.from, mapEnd - 0.5) << "stands on the map";
                        EXPECT_LE(w.*axis.to, sheetEnd + 0.5) << "is cut off";
                    }
                }
                EXPECT_EQ(before, 1);
                EXPECT_EQ(after, 1);
            }
        }
    }
}

// The visible section at the resolution of the print dialog's PDF printer
// (1200 dpi), on a sheet composed as one picture: the coordinate grid's
// lines are a map pixel wide, scaled to the sheet as every other line, not
// one printer dot (a fiftieth of a millimetre, gone on a 150-dpi rendering).
TEST_F(PrintRuns, SectionDrawsTheGridLinesAMapPixelWideAtThePdfPrintersResolution)
{
    const int dpi = QPrinter(QPrinter::HighResolution).resolution();
    ASSERT_GE(dpi, 1200);
    Printer.useFixedPrinter(QSizeF(210, 297), QMarginsF(4.3, 4.2, 4.3, 4.2), dpi, QStringLiteral("PDF"));
    using coordinates::GridPoint;
    // Both families: the parallels' labels measure their band on the sheet.
    gridlines::store({{GridPoint{-20, 100}, GridPoint{1020, 100}}, {GridPoint{-20, 250}, GridPoint{1020, 250}}},
                     {{GridPoint{100, -20}, GridPoint{100, 770}}, {GridPoint{250, -20}, GridPoint{250, 770}}});
    coordinates::strGridFont = QStringLiteral("Arial");
    coordinates::dGridFontSize = 8;
    ::Map->Grid = 20;
    doc::bGridShow = true;
    // An area filled by masking, away from the lines: the sheet is composed
    // as one picture at the printer's resolution.
    pointTable(QStringLiteral("Flaeche1"), {{500, 500}, {560, 500}, {560, 540}, {500, 540}});
    addRows({fixture::Row{QStringLiteral("Flaeche1"), QString(), QStringLiteral("Arial"), -1, 12, 14, 0, 530, 520, 1,
                          -1, 4}});
    showSection(0, 1000, 750);
    const QString file = dir + QStringLiteral("/Ausschnitt.pdf");
    testenv::host().answerFile(file);
    mainwindow::mnuPrintScreen_Click();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    ASSERT_EQ(pdfPages(file), 1);
    constexpr int kDpi = 150;
    const QImage sheet = pdfImage(file, 1, kDpi, dir);
    ASSERT_FALSE(sheet.isNull());
    // Map pixels on the 150-dpi sheet, and where map pixel (0, 0) lies.
    const double scale = dPrintMmPerPixX * kDpi / 25.4;
    const double left = (4.3 + nRandLinks) * kDpi / 25.4, top = (4.2 + nRandOben) * kDpi / 25.4;
    // How much of a line a pixel holds: how far it left the map's green.
    auto cover = [](QRgb c) { return std::clamp((140 - qGreen(c)) / 140.0, 0.0, 1.0); };
    for (const int at : {100, 250}) {
        SCOPED_TRACE(at);
        // Across the upright line halfway between the parallels, and down
        // the level one halfway between the meridians.
        double across = 0, down = 0;
        const int y = int(top + 175 * scale), x = int(left + at * scale);
        for (int px = x - 6; px <= x + 6; ++px)
            across += cover(sheet.pixel(px, y));
        const int col = int(left + 175 * scale), row = int(top + at * scale);
        for (int py = row - 6; py <= row + 6; ++py)
            down += cover(sheet.pixel(col, py));
        EXPECT_NEAR(across, scale, 1) << "upright";
        EXPECT_NEAR(down, scale, 1) << "level";
    }
}

// The table print shows no print dialog: it asks for its own PDF and the
// map's PDF the user printed before stays as it was.
TEST_F(PrintRuns, TablePrintKeepsTheLastPdfAndAsksForItsOwn)
{
    addRows({fixture::text(QStringLiteral("T1"), QStringLiteral("Tabellenzeile"), 100, 100)});
    landscape2x2();
    testenv::host().answerPrint(ui::PrintRequest{});
    Karte_Drucken();
    ASSERT_EQ(pdfPages(pdf), 4);
    const QByteArray mapPdf = fileHash(pdf);

    // Cancelling the file question prints nothing.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbYes).cancelFile();
    Tabelle_Drucken();
    EXPECT_EQ(fileHash(pdf), mapPdf);
    const auto files = testenv::host().shown(ui::TestUiHost::Kind::File);
    ASSERT_EQ(files.size(), 1);
    // The proposal is a name no file has.
    EXPECT_FALSE(files[0].detail.isEmpty());
    EXPECT_FALSE(QFile::exists(files[0].detail)) << files[0].detail.toStdString();

    testenv::host().reset();
    const QString table = dir + QStringLiteral("/Tabelle.pdf");
    testenv::host().answerMessage(ui::vbYes).answerFile(table);
    Tabelle_Drucken();
    EXPECT_EQ(fileHash(pdf), mapPdf) << "the map's PDF was replaced";
    EXPECT_EQ(pdfPages(pdf), 4);
    ASSERT_TRUE(QFile::exists(table));
    EXPECT_TRUE(pdfText(table, 1).contains(QStringLiteral("Tabellenzeile")));
    EXPECT_EQ(testenv::host().messages().size(), 1);

    // The section print proposes a new name too.
    const QByteArray tablePdf = fileHash(table);
    testenv::host().reset();
    testenv::host().cancelFile();
    mainwindow::mnuPrintScreen_Click();
    const auto asked = testenv::host().shown(ui::TestUiHost::Kind::File);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(QFile::exists(asked[0].detail)) << asked[0].detail.toStdString();
    EXPECT_EQ(fileHash(table), tablePdf);
}

// "drucken" in the preview: the main window, minimised while the print
// dialog is open, is maximised again once the preview closes, the program's
// own state says so (a later show keeps it), and the map shows its entries.
TEST_F(PrintRuns, PrintingFromThePreviewBringsTheMainWindowBackMaximised)
{
    addRows({fixture::text(QStringLiteral("V1"), QStringLiteral("Vorschau"), 100, 100)});
    setHeader({{"Xline", 1}, {"Yline", 500}});
    Get_Druckeinstellung();
    ::frmMDI->showMaximized();
    QApplication::processEvents();
    mapview::Redraw_Map();
    const QImage before = ::Map->surface().screenImage();
    previewWorkArea = QRect(0, 0, 1280, 1024);
    exchange::nExportScreenWidth = 800;
    mainwindow::mnuBlattschnitt_Click();
    ASSERT_TRUE(::frmSeiten.loaded());

    testenv::host().answerPrint(ui::PrintRequest{});
    ::frmSeiten->btnDruck->click();
    QApplication::processEvents();

    EXPECT_FALSE(::frmSeiten.loaded());
    ASSERT_EQ(pdfPages(pdf), 1);
    EXPECT_FALSE(::frmMDI->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(::frmMDI->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(ui::WindowState(::frmMDI.get()), ui::vbMaximized);
    // A later command that hides and shows the main window (the import
    // window's choice of a source) shows it maximised, not minimised.
    ::frmMDI->hide();
    ::frmMDI->show();
    QApplication::processEvents();
    EXPECT_FALSE(::frmMDI->isMinimized());
    EXPECT_TRUE(::frmMDI->isMaximized());
    // The map window shows its entries as before.
    const QImage after = ::Map->surface().screenImage();
    if (qEnvironmentVariableIsSet("VK_KEEP_PAGE")) {
        before.save(qEnvironmentVariable("VK_KEEP_PAGE") + QStringLiteral("-before.png"));
        after.save(qEnvironmentVariable("VK_KEEP_PAGE") + QStringLiteral("-after.png"));
    }
    EXPECT_TRUE(after == before);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// The paper chosen in "Druckformat" recuts the preview at once, and the
// print dialog counts and prints the pages of that cut: A3 pages 3 to 5.
TEST_F(PrintRuns, PaperChosenInPageSetUpRecutsThePreviewAndThePrint)
{
    setHeader({{"Xline", 1}, {"Yline", 3000}, {"Größe", 10}, {"VG", 10}, {"HG", 10}, {"RA", 10}});
    Get_Druckeinstellung();
    previewWorkArea = QRect(0, 0, 1280, 1024);
    exchange::nExportScreenWidth = 800;
    mainwindow::mnuBlattschnitt_Click();
    ASSERT_TRUE(::frmSeiten.loaded());
    const int a4Pages = ::Map->Seitenzahl;
    ASSERT_FALSE(::frmSeiten->btnShowOutdated());

    bool answered = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal())
                dialog = d;
        if (!dialog)
            return;
        poll.stop();
        auto* papers = dialog->findChild<QComboBox*>(QStringLiteral("cboPapier"));
        if (!papers || papers->findText(QStringLiteral("A3")) < 0) {
            dialog->reject();
            return;
        }
        EXPECT_EQ(papers->currentText(), QStringLiteral("A4"));
        papers->setCurrentIndex(papers->findText(QStringLiteral("A3")));
        answered = true;
        dialog->accept();
    });
    poll.start();
    ::frmSeiten->btnDF->click();
    poll.stop();
    QApplication::processEvents();
    ASSERT_TRUE(answered);

    // A3 holds twice an A4 page: fewer pages, shown at once.
    const int a3Pages = ::Map->Seitenzahl;
    EXPECT_LT(a3Pages, a4Pages);
    ASSERT_GE(a3Pages, 5);
    EXPECT_TRUE(Printer.PaperSize().isEquivalentTo(QPageSize(QPageSize::A3)));
    EXPECT_EQ(::frmSeiten->Label2->text(), vb::LoadResString(156) + vb::Str(a3Pages));
    EXPECT_FALSE(::frmSeiten->btnShowOutdated()) << "the pages just cut are called outdated";
    EXPECT_EQ(::frmSeiten->btnShow->text(), QStringLiteral("Vorschau"));

    testenv::host().answerPrint(range(3, 5));
    Karte_Drucken();
    const auto prints = testenv::host().shown(ui::TestUiHost::Kind::Print);
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(prints.first().detail, QStringLiteral("1-%1").arg(a3Pages));
    EXPECT_EQ(pdfPages(pdf), 3);
    EXPECT_TRUE(pdfPageSize(pdf).contains(QStringLiteral("A3"))) << pdfPageSize(pdf).toStdString();
    EXPECT_EQ(count11(), 0);
}

// Each page is clipped to its printable area, by either path: a text
// crossing the page's right edge and a line crossing its lower edge leave
// the sheet's outer strips white, as the preview shows them, and where they
// go on, on the next page and the page below, the margins before the map
// area stay white too.
TEST_F(PrintRuns, EntriesCrossingThePageEdgeStayOffTheOuterStrips)
{
    fixture::Row across = fixture::text(QStringLiteral("T1"), QStringLiteral("Langer Ackername am Seitenrand"), 640, 100);
    across[3] = 24;
    pointTable(QStringLiteral("LinieRand"), {{300, 300}, {300, 740}});
    addRows({across, {QStringLiteral("LinieRand"), QString(), QStringLiteral("Arial"), 12, 0, 15, -1, 300, 300, 2, 1, 4}});
    landscape2x2();
    constexpr int dpi = 100;
    const auto px = [](double mm) { return int(std::lround(mm * dpi / 25.4)); };
    for (bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "Abbild des Monitors" : "direkt");
        QFile::remove(pdf);
        ::frmMDI->DruckVelkor = picture;
        testenv::host().answerPrint(range(1, 3));
        Karte_Drucken();
        ::frmMDI->DruckVelkor = false;
        ASSERT_EQ(pdfPages(pdf), 3);
        // The long text goes on to page 2 and the line on to page 3, from
        // their margins: both stop at the map area (14.3 mm across, 14.2 mm
        // down), nothing of them in the margin before it (from the printable
        // area's edge on, 4.3 and 4.2 mm, whose pixel the reader smooths).
        const QImage second = pdfImage(pdf, 2, dpi, dir);
        const QImage third = pdfImage(pdf, 3, dpi, dir);
        ASSERT_FALSE(second.isNull());
        ASSERT_FALSE(third.isNull());
        int left = 0, top = 0;
        for (int y = px(30); y < px(70); ++y)
            for (int x = px(4.8); x < px(14.0); ++x)
                left += second.pixel(x, y) != qRgb(255, 255, 255);
        for (int y = px(4.7); y < px(13.9); ++y)
            for (int x = px(120); x < px(150); ++x)
                top += third.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(left, 0) << "the text prints into page 2's left margin";
        EXPECT_EQ(top, 0) << "the line prints into page 3's top margin";
        int shownLeft = 0, shownTop = 0;
        for (int y = px(30); y < px(70); ++y)
            for (int x = px(14.5); x < px(30); ++x)
                shownLeft += qGray(second.pixel(x, y)) < 128;
        for (int y = px(14.5); y < px(30); ++y)
            for (int x = px(120); x < px(150); ++x)
                shownTop += qGray(third.pixel(x, y)) < 60;
        EXPECT_GT(shownLeft, 0) << "the text's end is missing on page 2";
        EXPECT_GT(shownTop, 0) << "the line is missing on page 3";
        const QImage page = pdfImage(pdf, 1, dpi, dir);
        ASSERT_FALSE(page.isNull());
        // The long text runs up to the map area's right edge (282.7 mm).
        int inside = 0;
        for (int y = px(30); y < px(70); ++y)
            for (int x = px(274); x < px(282); ++x)
                inside += qGray(page.pixel(x, y)) < 128;
        EXPECT_GT(inside, 0) << "the long text does not reach the page's edge";
        // The line at map x 300 (134.3 mm) runs down to the map area's foot (195.6 mm).
        int line = 0;
        for (int y = px(180); y < px(195); ++y)
            for (int x = px(132); x < px(137); ++x)
                line += qGray(page.pixel(x, y)) < 60;
        EXPECT_GT(line, 0) << "the line does not reach the page's foot";
        // Beyond it (4.3 mm across, 4.2 mm down), nothing.
        int right = 0, below = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = px(293.5); x < page.width(); ++x)
                right += page.pixel(x, y) != qRgb(255, 255, 255);
        for (int y = px(206.5); y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                below += page.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(right, 0);
        EXPECT_EQ(below, 0);
    }
}

// The width in points of a printed word, -1 without it.
double pdfWordWidth(const QString& pdf, int page, const QString& text)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page),
                                                          QStringLiteral("-l"), QString::number(page),
                                                          QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(3) == text)
            return m.captured(2).toDouble() - m.captured(1).toDouble();
    }
    return -1;
}

// The width of the black ink in the preview's page picture.
int inkWidth(const QImage& picture)
{
    int left = picture.width(), right = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() < 80 && c.green() < 80 && c.blue() < 80) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return right - left + 1;
}

// "Schriftgröße" takes effect in the preview at once, both ways, and the
// print shows the texts as the preview does: twice as wide at factor 2.
TEST_F(PrintRuns, FontFactorShowsAtOnceAndPrintsAsPreviewed)
{
    addRows({fixture::text(QStringLiteral("T1"), QStringLiteral("Ackerrand"), 200, 200)});
    setHeader({{"Xline", 2}, {"Yline", 1000}, {"Größe", 10}, {"VG", 10}, {"HG", 10}, {"RA", 10}});
    Get_Druckeinstellung();
    testenv::host().answerPrint(range(1, 1));
    Karte_Drucken();
    const double printedAt1 = pdfWordWidth(pdf, 1, QStringLiteral("Ackerrand"));
    ASSERT_GT(printedAt1, 0);
    ASSERT_TRUE(QFile::remove(pdf));

    previewWorkArea = QRect(0, 0, 1280, 1024);
    exchange::nExportScreenWidth = 800;
    mainwindow::mnuBlattschnitt_Click();
    ASSERT_TRUE(::frmSeiten.loaded());
    const int shownAt1 = inkWidth(QImage(tempBitmapPath()));
    ASSERT_GT(shownAt1, 10);
    // The user's steps: "Schriftgröße", the factor, "Schriftgröße" again,
    // and "Vorschau" or not: the pages show the factor once it is taken.
    auto factor = [](const char* text, bool vorschau) {
        forms::frmSeiten& f = *::frmSeiten;
        f.btnFtSize->click();
        f.txtFtSize->setText(QString::fromLatin1(text));
        f.btnFtSize->click();
        if (vorschau)
            f.btnShow->click();
        QApplication::processEvents();
        EXPECT_FALSE(f.btnShowOutdated());
        return inkWidth(QImage(tempBitmapPath()));
    };
    const struct {
        const char* factor;
        bool vorschau;
        double ratio;
    } steps[] = {{"2", true, 2.0}, {"1", true, 1.0}, {"2", false, 2.0}, {"1", false, 1.0}, {"2", false, 2.0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.factor);
        SCOPED_TRACE(step.vorschau);
        EXPECT_NEAR(double(factor(step.factor, step.vorschau)) / shownAt1, step.ratio, 0.2);
    }

    testenv::host().answerPrint(range(1, 1));
    Karte_Drucken();
    const double printedAt2 = pdfWordWidth(pdf, 1, QStringLiteral("Ackerrand"));
    EXPECT_NEAR(printedAt2 / printedAt1, 2.0, 0.2) << printedAt1 << " " << printedAt2;
    EXPECT_EQ(count11(), 0);
    doc::dSchriftFaktor = 1;
}

// "Abbild des Monitors": a page picture larger than the image reader's
// allocation limit prints, and comes out as the direct path prints it.
TEST_F(PrintRuns, PicturePathPrintsAPageLargerThanAnImageReaderTakes)
{
    addRows({fixture::text(QStringLiteral("A1"), QStringLiteral("Erste"), 100, 100)});
    utmGrid();
    landscape2x2();
    testenv::host().answerPrint(range(1, 1));
    Karte_Drucken();
    const auto directWords = pdfWords(pdf, 1);
    const QImage direct = pdfImage(pdf, 1, 30, dir);
    ASSERT_FALSE(direct.isNull());
    ASSERT_TRUE(QFile::remove(pdf));

    // Half a page at 600 dpi is about 3200 × 4300 pixels, some 50 MB.
    const int keptLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(8);
    ::frmMDI->DruckVelkor = true;
    testenv::host().answerPrint(range(1, 1));
    Karte_Drucken();
    ::frmMDI->DruckVelkor = false;
    QImageReader::setAllocationLimit(keptLimit);

    EXPECT_TRUE(testenv::host().messages().isEmpty());
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pdfPages(pdf), 1);
    // The grid's labels stand where the direct path puts them, below and
    // beside this page's map area.
    const auto pictureWords = pdfWords(pdf, 1);
    for (const QString& label : {QStringLiteral("L1"), QStringLiteral("L2")}) {
        SCOPED_TRACE(label.toStdString());
        ASSERT_FALSE(wordX(pictureWords, label).isEmpty());
        EXPECT_NEAR(wordX(pictureWords, label).first(), wordX(directWords, label).first(), 2);
        EXPECT_NEAR(lowestY(pictureWords, label), lowestY(directWords, label), 2);
    }
    EXPECT_TRUE(wordX(pictureWords, QStringLiteral("L3")).isEmpty());
    const QImage picture = pdfImage(pdf, 1, 30, dir);
    ASSERT_EQ(picture.size(), direct.size());
    int differ = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            differ += std::abs(qGray(direct.pixel(x, y)) - qGray(picture.pixel(x, y))) > 40;
    EXPECT_LT(differ, direct.width() * direct.height() / 50) << differ;
}

// The centres of the darker stripes in a profile of mean greys: a pixel
// clearly darker than both its neighbourhoods a few pixels away.
QList<int> stripeCentres(const std::vector<double>& grey)
{
    QList<int> out;
    const int n = int(grey.size());
    for (int i = 8; i < n - 8; ++i) {
        double before = 0, after = 0;
        for (int d = 4; d <= 8; ++d) {
            before += grey[std::size_t(i - d)] / 5;
            after += grey[std::size_t(i + d)] / 5;
        }
        const bool dark = grey[std::size_t(i)] < std::min(before, after) - 12 &&
                          grey[std::size_t(i)] <= grey[std::size_t(i - 1)] &&
                          grey[std::size_t(i)] <= grey[std::size_t(i + 1)];
        if (dark && (out.isEmpty() || i - out.last() > 3))
            out.append(i);
    }
    return out;
}

// The grid lines of a page image (dpi) inside a map area in paper mm: the
// x of the upright ones and the y of the level ones, in pixels.
std::pair<QList<int>, QList<int>> gridLinesOf(const QImage& page, int dpi, QRectF areaMm)
{
    const auto px = [dpi](double mm) { return int(std::lround(mm * dpi / 25.4)); };
    const int l = px(areaMm.left()), r = px(areaMm.right()), t = px(areaMm.top()), b = px(areaMm.bottom());
    std::vector<double> columns(std::size_t(r - l), 0), rows(std::size_t(b - t), 0);
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            const double g = qGray(page.pixel(x, y));
            columns[std::size_t(x - l)] += g / (b - t);
            rows[std::size_t(y - t)] += g / (r - l);
        }
    QList<int> xs = stripeCentres(columns), ys = stripeCentres(rows);
    for (int& x : xs)
        x += l;
    for (int& y : ys)
        y += t;
    return {xs, ys};
}

// "Abbild des Monitors" draws each page's grid once, over both picture
// halves, where the direct print draws it: every line of pages 1 to 4 on
// the direct print's place, none more, none less.
TEST_F(PrintRuns, PicturePathDrawsEachPagesGridWhereTheDirectPrintDoes)
{
    using coordinates::GridPoint;
    // Upright lines in both halves of each column of pages, level ones on
    // both rows of pages.
    std::vector<std::vector<GridPoint>> across, upright;
    for (int y : {100, 300, 550, 700})
        across.push_back({GridPoint{-20, std::int16_t(y)}, GridPoint{1020, std::int16_t(y)}});
    for (int x : {100, 300, 450, 600, 750, 900})
        upright.push_back({GridPoint{std::int16_t(x), -20}, GridPoint{std::int16_t(x), 770}});
    gridlines::store(across, upright);
    coordinates::strGridFont = QStringLiteral("Arial");
    coordinates::dGridFontSize = 8;
    ::Map->Grid = 22;
    doc::bGridShow = true;
    landscape2x2();
    constexpr int dpi = 150;
    QImage direct[4];
    testenv::host().answerPrint(range(1, 4));
    Karte_Drucken();
    ASSERT_EQ(pdfPages(pdf), 4);
    for (int p = 0; p < 4; ++p)
        direct[p] = pdfImage(pdf, p + 1, dpi, dir);
    ASSERT_TRUE(QFile::remove(pdf));

    ::frmMDI->DruckVelkor = true;
    testenv::host().answerPrint(range(1, 4));
    Karte_Drucken();
    ::frmMDI->DruckVelkor = false;
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    ASSERT_EQ(pdfPages(pdf), 4);
    // The map area of each page, a little inside: 268.4 then 131.6 mm
    // across, 181.4 then 118.6 mm down, from 14.3 / 14.2 mm.
    const struct {
        int page;
        double rightMm, bottomMm;
        int upright, level;
    } pages[] = {{1, 280, 193, 4, 2}, {2, 143, 193, 2, 2}, {3, 280, 130, 4, 2}, {4, 143, 130, 2, 2}};
    for (const auto& c : pages) {
        SCOPED_TRACE(c.page);
        const QRectF area(QPointF(17, 17), QPointF(c.rightMm, c.bottomMm));
        const QImage picture = pdfImage(pdf, c.page, dpi, dir);
        ASSERT_EQ(picture.size(), direct[c.page - 1].size());
        const auto [directX, directY] = gridLinesOf(direct[c.page - 1], dpi, area);
        const auto [pictureX, pictureY] = gridLinesOf(picture, dpi, area);
        ASSERT_EQ(directX.size(), c.upright);
        ASSERT_EQ(directY.size(), c.level);
        ASSERT_EQ(pictureX.size(), directX.size());
        ASSERT_EQ(pictureY.size(), directY.size());
        for (int k = 0; k < directX.size(); ++k)
            EXPECT_NEAR(pictureX[k], directX[k], 1) << "upright line " << k;
        for (int k = 0; k < directY.size(); ++k)
            EXPECT_NEAR(pictureY[k], directY[k], 1) << "level line " << k;
    }
}

// "Druckformat" chooses printer and orientation: no print button, no
// question about an output file, the last PDF untouched.
TEST_F(PrintRuns, PageSetUpAsksNoFileAndPrintsNothing)
{
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("frueherer Druck");
    old.close();
    setHeader({{"Xline", 1}, {"Yline", 500}});
    Get_Druckeinstellung();
    previewWorkArea = QRect(0, 0, 1280, 1024);
    exchange::nExportScreenWidth = 800;
    mainwindow::mnuBlattschnitt_Click();
    ASSERT_TRUE(::frmSeiten.loaded());

    QStringList buttons;
    bool fileBox = false;
    bool answered = false;
    // The user answers the dialog once it is shown.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal())
                dialog = d;
        if (!dialog)
            return;
        poll.stop();
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->isVisible())
                buttons << b->text().remove(u'&');
        for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
            fileBox |= e->isVisible();
        auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("optQuer"));
        if (!landscape) {
            dialog->reject();
            return;
        }
        landscape->setChecked(true);
        answered = true;
        dialog->accept();
    });
    poll.start();
    ::frmSeiten->btnDF->click();
    poll.stop();
    QApplication::processEvents();

    EXPECT_TRUE(answered);
    EXPECT_FALSE(buttons.contains(QStringLiteral("Drucken")));
    EXPECT_FALSE(buttons.contains(QStringLiteral("Print")));
    EXPECT_FALSE(fileBox);
    EXPECT_TRUE(buttons.contains(QStringLiteral("OK"))) << buttons.join(u',').toStdString();
    EXPECT_TRUE(testenv::host().shown().isEmpty());
    EXPECT_EQ(Printer.Orientation(), vbPRORLandscape);
    EXPECT_EQ(header("Xline").toInt(), vbPRORLandscape);
    EXPECT_EQ(fileHash(pdf), QCryptographicHash::hash("frueherer Druck", QCryptographicHash::Sha256));
    ::frmSeiten.unload();
}

// A font factor stored with "übernehmen" outlives the next start and the
// next "übernehmen" in the preview: the print after them shows the texts
// twice as wide, as they were previewed.
TEST_F(PrintRuns, AStoredFontFactorOutlivesANewStartAndTheNextTakeOver)
{
    addRows({fixture::text(QStringLiteral("T1"), QStringLiteral("Ackerrand"), 200, 200)});
    setHeader({{"Xline", 2}, {"Yline", 1000}, {"Größe", 10}, {"VG", 10}, {"HG", 10}, {"RA", 10}});
    Get_Druckeinstellung();
    testenv::host().answerPrint(range(1, 1));
    Karte_Drucken();
    const double printedAt1 = pdfWordWidth(pdf, 1, QStringLiteral("Ackerrand"));
    ASSERT_GT(printedAt1, 0);
    ASSERT_TRUE(QFile::remove(pdf));

    previewWorkArea = QRect(0, 0, 1280, 1024);
    exchange::nExportScreenWidth = 800;
    auto takeOver = [] {
        mainwindow::mnuBlattschnitt_Click();
        ASSERT_TRUE(::frmSeiten.loaded());
        ASSERT_TRUE(::frmSeiten->Ok_Butt->isEnabled());
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK);
        ::frmSeiten->Ok_Butt->click();
        ASSERT_EQ(testenv::host().messages().size(), 1);
        EXPECT_TRUE(testenv::host().messages().first().contains(QStringLiteral("* 2,00")))
            << testenv::host().messages().first().toStdString();
        ::frmSeiten.unload();
    };
    // Factor 2 typed and taken over.
    mainwindow::mnuBlattschnitt_Click();
    ASSERT_TRUE(::frmSeiten.loaded());
    ::frmSeiten->btnFtSize->click();
    ::frmSeiten->txtFtSize->setText(QStringLiteral("2"));
    ::frmSeiten->btnFtSize->click();
    ::frmSeiten.unload();
    takeOver();

    // As after a new start: the table saved, the map opened again, the factor read
    // from it; "übernehmen" in the fresh preview keeps it.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);  // the changed table saved
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    ASSERT_DOUBLE_EQ(doc::dSchriftFaktor, 2);
    takeOver();
    EXPECT_DOUBLE_EQ(doc::dSchriftFaktor, 2);

    testenv::host().reset();
    testenv::host().answerPrint(range(1, 1));
    Karte_Drucken();
    const double printedAt2 = pdfWordWidth(pdf, 1, QStringLiteral("Ackerrand"));
    EXPECT_NEAR(printedAt2 / printedAt1, 2.0, 0.2) << printedAt1 << " " << printedAt2;
    doc::dSchriftFaktor = 1;
}
