// Printing the map to a PDF printer: pages and ranges, cancels, the image
// section of each page, the entry pass's texts, the zoom level choice and
// the printed text size. The PDF is read back with poppler's tools.
#include "MapPrintTest.h"

#include "entries/Palette.h"
#include "platform/gdi/Fonts.h"
#include "mainwindow/PrintMenu.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"
#include "printing/EntryPrint.h"
#include "printing/MapPrint.h"
#include "printing/PageSetup.h"
#include "printing/PrintWindows.h"

#include <QCoreApplication>
#include <cmath>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace printing;
using printfixture::MapPrintTest;
using printfixture::PrintTest;
using namespace pdfprobe;

namespace {

bool landscapeA4(const QString& size)
{
    return size.startsWith(QStringLiteral("841.89 x 595.276")) || size.startsWith(QStringLiteral("842 x 595"));
}

}  // namespace

TEST_F(MapPrintTest, FourPagesCarryTheirSectionTheirTextsAndWhiteMargins)
{
    addRows({fixture::text(QStringLiteral("A1"), QStringLiteral("Erste"), 100, 100),
             fixture::text(QStringLiteral("A2"), QStringLiteral("Zweite"), 880, 100),
             fixture::text(QStringLiteral("A3"), QStringLiteral("Dritte"), 100, 640),
             fixture::text(QStringLiteral("A4"), QStringLiteral("Vierte"), 880, 640),
             fixture::text(QStringLiteral("-A5"), QStringLiteral("Inaktiv"), 300, 300),
             {QStringLiteral("A6"), QStringLiteral("Versteckt"), QStringLiteral("Arial"), 12, 0, 15, 0, 300, 400, 0,
              0, -1},
             {QStringLiteral("A7"), QStringLiteral("Nullgroesse"), QStringLiteral("Arial"), 0, 0, 15, 0, 500, 200, 0,
              0, 1}});
    landscape2x2();
    testenv::host().answerPrint(ui::PrintRequest{});
    Karte_Drucken();

    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pdfPages(pdf), 4);
    EXPECT_TRUE(landscapeA4(pdfPageSize(pdf))) << pdfPageSize(pdf).toStdString();
    const QStringList expected{QStringLiteral("Erste"), QStringLiteral("Zweite"), QStringLiteral("Dritte"),
                               QStringLiteral("Vierte")};
    for (int page = 1; page <= 4; ++page) {
        const QString text = pdfText(pdf, page);
        SCOPED_TRACE(page);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(text.contains(expected[k]), k == page - 1) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Inaktiv")), page == 1);
        EXPECT_FALSE(text.contains(QStringLiteral("Versteckt")));
        EXPECT_FALSE(text.contains(QStringLiteral("Nullgroesse")));
    }
    // The map's green inside, white margins outside (10 mm + 4.3/4.2 mm strips).
    const QImage page1 = pdfImage(pdf, 1, 30, dir);
    ASSERT_FALSE(page1.isNull());
    const double px = 30 / 25.4;
    const QRgb inside = page1.pixel(int(40 * px), int(150 * px));
    EXPECT_NEAR(qGreen(inside), 140, 12);
    EXPECT_NEAR(qRed(inside), 60, 12);
    EXPECT_EQ(page1.pixel(int(8 * px), int(100 * px)), qRgb(255, 255, 255));
    EXPECT_EQ(page1.pixel(int(100 * px), int(8 * px)), qRgb(255, 255, 255));
    EXPECT_EQ(count11(), 0);
    EXPECT_FALSE(::frmPRN.loaded());
}

TEST_F(MapPrintTest, RangesPrintTheirPagesOnly)
{
    landscape2x2();
    const struct {
        int from, to, pages;
    } cases[] = {{2, 3, 2}, {4, 4, 1}, {1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        QFile::remove(pdf);
        testenv::host().answerPrint(range(c.from, c.to));
        Karte_Drucken();
        EXPECT_EQ(pdfPages(pdf), c.pages);
    }
}

TEST_F(MapPrintTest, CancelsWriteNoFileAndSayItOnce)
{
    landscape2x2();
    // The print dialog cancelled: nothing at all.
    testenv::host().cancelPrint();
    Karte_Drucken();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // Esc in the progress window while the first page is prepared.
    testenv::host().reset();
    testenv::host().answerPrint(ui::PrintRequest{}).answerMessage(ui::vbOK);
    ::frmPRN.get();
    QCoreApplication::postEvent(&*::frmPRN, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    Karte_Drucken();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(count11(), 1);
    EXPECT_FALSE(::frmPRN.loaded());
}

TEST_F(MapPrintTest, TheLowerEdgeQuestionNamesTheEntryAsTheMapShowsIt)
{
    // A symbol by its look-alike (as the status bar and the delete question name it), never by its stored
    // font character; a text by its words.
    const struct {
        const char* eintrag;
        const char* schrift;
        QString named;
    } cases[] = {
        {"Unten", "Arial", QStringLiteral("Unten")},
        {"\xC2\xAB", "Wingdings-T", QString(QChar(gdi::symbolChar(QStringLiteral("Wingdings"), 0xAB)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schrift);
        ASSERT_FALSE(c.named.isEmpty());
        ASSERT_NE(c.named, QStringLiteral("\u00AB"));
        fixture::Row row = fixture::text(QStringLiteral("B1"), QString::fromUtf8(c.eintrag), 100, 445);
        row[2] = QString::fromUtf8(c.schrift);
        addRows({row});
        landscape2x2();
        testenv::host().reset();
        testenv::host().answerPrint(ui::PrintRequest{}).answerMessage(ui::vbCancel).answerMessage(ui::vbOK);
        Karte_Drucken();
        const QStringList shown = testenv::host().messages();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.first(), c.named + vb::LoadResString(7) + QStringLiteral(" 1") + vb::LoadResString(8));
        doc::rsMapData.MoveLast();  // the row goes again for the next case
        doc::rsMapData.Delete();
    }
}

TEST_F(MapPrintTest, LowerEdgeQuestion)
{
    // A text whose top lies on page 1 (188 mm, the limit at 191.4 mm) and
    // whose bottom reaches the limit.
    addRows({fixture::text(QStringLiteral("B1"), QStringLiteral("Unten"), 100, 445)});
    landscape2x2();
    // Cancel stops the run: no further page, no file, message 11 once. The
    // question stands clear of the progress window.
    testenv::host().answerPrint(ui::PrintRequest{}).answerMessage(ui::vbCancel, [] {
        EXPECT_FALSE(::frmPRN.loaded() && ::frmPRN->isVisible()) << "the progress window hides the question";
    });
    testenv::host().answerMessage(ui::vbOK);
    Karte_Drucken();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(count11(), 1);
    const QStringList shown = testenv::host().messages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Unten") + vb::LoadResString(7) + QStringLiteral(" 1")));

    // Yes moves it up: it is printed on page 1.
    testenv::host().reset();
    testenv::host().answerPrint(range(1, 1)).answerMessage(ui::vbYes);
    Karte_Drucken();
    EXPECT_TRUE(pdfText(pdf, 1).contains(QStringLiteral("Unten")));
    EXPECT_EQ(count11(), 0);
}

TEST_F(MapPrintTest, PrintMenuRunsAndRedraws)
{
    addRows({fixture::text(QStringLiteral("C1"), QStringLiteral("Menue"), 100, 100)});
    setHeader({{"Xline", 1}, {"Yline", 500}});
    testenv::host().answerPrint(ui::PrintRequest{});
    mainwindow::mnuPrintMap_Click();
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_TRUE(pdfText(pdf, 1).contains(QStringLiteral("Menue")));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(MapPrintLevels, FactorChoosesTheZoomLevelAndFirstSourcesStartAtZero)
{
    const struct {
        float factor;
        int level;
    } cases[] = {{0.2f, 2}, {0.25f, 1}, {0.49f, 1}, {0.5f, 0}, {1.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        EXPECT_EQ(imageLevel(c.factor), c.level);
        const ImageSection first =
            imageSection(c.factor, 10, 10, QSizeF(1000, 800), QSizeF(500, 400), QRectF(0, 0, 20, 30));
        EXPECT_EQ(first.source.x(), 0);
        EXPECT_EQ(first.source.y(), 0);
    }
    // Level 1: x = 40 mm × 10 px/mm / 1000 × 500, width 20 mm × 10 / 2.
    const ImageSection half = imageSection(0.3f, 10, 10, QSizeF(1000, 800), QSizeF(500, 400), QRectF(40, 8, 20, 30));
    EXPECT_DOUBLE_EQ(half.source.x(), 200);
    EXPECT_DOUBLE_EQ(half.source.y(), 40);
    EXPECT_DOUBLE_EQ(half.source.width(), 100);
    // Level 0 is cut in the scan's own pixels (300 dpi: 11.81 px/mm).
    const double ppm = 300 / 25.4;
    const ImageSection full =
        imageSection(1.0f, ppm, ppm, QSizeF(1000, 750), QSizeF(1000, 750), QRectF(50.8, 25.4, 25.4, 25.4));
    EXPECT_NEAR(full.source.x(), 600, 1e-6);
    EXPECT_NEAR(full.source.y(), 300, 1e-6);
    EXPECT_NEAR(full.source.width(), 300, 1e-6);
}

TEST(MapPrintTextSize, RoundingPrinterGivesThePartsSequence)
{
    // A printer that reads 10.1 back as 10.5; the share grows with the size.
    std::vector<float> asked;
    float size = 0;
    FontFitDevice device{[&] { return size; },
                         [&](float v) {
                             asked.push_back(v);
                             size = (std::fabs(v - 10.1f) < 1e-4f) ? 10.5f : v;
                         },
                         [&] { return size / 100.0f; }};
    fitFontSize(device, 10.0f, 0.1065f);
    ASSERT_GE(asked.size(), 3u);
    EXPECT_FLOAT_EQ(asked[0], 10.0f);
    EXPECT_FLOAT_EQ(asked[1], 10.1f);
    EXPECT_NEAR(asked[2], 10.7f, 1e-4);

    // Equal shares keep the start; a printer that prints wider shrinks to the
    // closer of the last two sizes.
    asked.clear();
    size = 0;
    FontFitDevice exact{[&] { return size; }, [&](float v) { size = v; }, [&] { return 0.12f; }};
    fitFontSize(exact, 12.0f, 0.12f);
    EXPECT_FLOAT_EQ(size, 12.0f);
    FontFitDevice wide{[&] { return size; }, [&](float v) { size = v; }, [&] { return size / 90.0f; }};
    fitFontSize(wide, 12.0f, 0.12f);
    EXPECT_NEAR(size, 10.8f, 0.11f);
    // A device that caps sizes ends after the bounded passes.
    FontFitDevice capped{[&] { return size; }, [&](float v) { size = std::min(v, 20.0f); },
                         [&] { return size / 1000.0f; }};
    fitFontSize(capped, 12.0f, 0.5f);
    EXPECT_LE(size, 20.0f);
}

TEST_F(MapPrintTest, VisibleSectionIsFittedCentredAndKeepsTheMapSize)
{
    // At 100 % the window shows the map's top-left part; a text inside it.
    addRows({fixture::text(QStringLiteral("D1"), QStringLiteral("Sichtbar"), 60, 60)});
    const int mapWidth = doc::nMapWidth;
    forms::Map& m = *::Map;
    gdi::PictureClip& clip = m.MapClip[m.kn];
    // A wide section: the map's top 1000 × 400 pixels.
    clip.ClipX = 0;
    clip.ClipY = 0;
    clip.ClipWidth = clip.Width();
    clip.ClipHeight = clip.Height() * 400 / 750;
    // Without an installed printer the PDF's name is asked; Cancel prints nothing.
    testenv::host().cancelFile();
    Bildausschnitt_Drucken();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    testenv::host().answerFile(pdf);
    Bildausschnitt_Drucken();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_TRUE(landscapeA4(pdfPageSize(pdf))) << pdfPageSize(pdf).toStdString();
    EXPECT_EQ(nRandLinks, nRandRechts);
    EXPECT_EQ(nRandOben, nRandUnten);
    // Fitted across: the 2 mm kept free shared by both sides.
    EXPECT_NEAR(nRandLinks, 1, 1e-3);
    EXPECT_GT(nRandOben, 1);
    EXPECT_EQ(doc::nMapWidth, mapWidth);
    EXPECT_TRUE(pdfText(pdf, 1).contains(QStringLiteral("Sichtbar")));
    // The image fills the section: green well inside, white in the centring margin.
    const QImage page = pdfImage(pdf, 1, 30, dir);
    ASSERT_FALSE(page.isNull());
    const double px = 30 / 25.4;
    EXPECT_NEAR(qGreen(page.pixel(int(150 * px), int((4.2 + nRandOben + 60) * px))), 140, 12);
    EXPECT_EQ(page.pixel(int(150 * px), int((4.2 + nRandOben / 2.0) * px)), qRgb(255, 255, 255));
}

TEST_F(MapPrintTest, TransparentTextOnWhiteKeepsThePageAsText)
{
    // "-T" without a frame (RA -1): not-xor pen; its white box changes
    // nothing, so nothing is drawn for it and the page is not composed as an
    // image.
    addRows({{QStringLiteral("E1"), QStringLiteral("Durchsichtig"), QStringLiteral("Arial-T"), 12, 0, 15, -1, 100, 100,
              0, 0, 1},
             fixture::text(QStringLiteral("E2"), QStringLiteral("Gerahmt"), 100, 300)});
    setHeader({{"Xline", 1}, {"Yline", 500}});
    testenv::host().answerPrint(ui::PrintRequest{});
    mainwindow::mnuPrintMap_Click();
    const QString text = pdfText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Durchsichtig"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Gerahmt")));
}

TEST_F(MapPrintTest, RotatedTextsPrintAndATransparentOneOnBackground15KeepsThePageAsText)
{
    // A turned text in copy mode and a turned transparent one on HG 15
    // without a frame (no box, so no not-xor drawing composes the page).
    addRows({{QStringLiteral("R1"), QStringLiteral("Gedreht"), QStringLiteral("Arial<90"), 12, 0, 7, 0, 200, 300, 0,
              0, 1},
             {QStringLiteral("R2"), QStringLiteral("Klarsicht"), QStringLiteral("Arial-T<90"), 12, 0, 15, -1, 400,
              300, 0, 0, 1}});
    setHeader({{"Xline", 1}, {"Yline", 500}});
    testenv::host().answerPrint(ui::PrintRequest{});
    mainwindow::mnuPrintMap_Click();
    const QString text = pdfText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Gedreht"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Klarsicht"))) << text.toStdString();
    EXPECT_TRUE(testenv::host().shown(ui::TestUiHost::Kind::Message).isEmpty());
    // The turned text's grey box (HG 7) lies over the map image, not under it.
    const QImage page = pdfImage(pdf, 1, 50, dir);
    int grey = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) == qRgb(192, 192, 192))
                ++grey;
    EXPECT_GT(grey, 10);
    // VK_SCREENSHOT_PRINT (a folder): the page as an image, with a framed
    // turned text, one with a line to its foot and a callout.
    const QString shots = qEnvironmentVariable("VK_SCREENSHOT_PRINT");
    if (shots.isEmpty())
        return;
    addRows({{QStringLiteral("R3"), QStringLiteral("Gerahmt 30"), QStringLiteral("Arial-B<30"), 14, 12, 14, 102,
              150, 150, 0, 0, 1},
             {QStringLiteral("R4"), QStringLiteral("Fundort"), QStringLiteral("Arial<-45"), 12, 0, 7, 0, 600, 150,
              700, 350, 1},
             {QStringLiteral("R5"), QStringLiteral("Sprechblase"), QStringLiteral("Times New Roman<15"), 14, 9, 15,
              100, 500, 500, 650, 650, 2}});
    testenv::host().reset();
    testenv::host().answerPrint(ui::PrintRequest{});
    mainwindow::mnuPrintMap_Click();
    pdfImage(pdf, 1, 100, dir).save(shots + QStringLiteral("/printed-rotated.png"));
}

// "Abbild des Monitors": each page goes to the printer as a picture the
// bitmap export composes (Druck.bmp, two halves), the entries inside it.
TEST_F(MapPrintTest, PicturePathPrintsThePageAsAPictureWithItsEntries)
{
    addRows({fixture::text(QStringLiteral("A1"), QStringLiteral("Erste"), 100, 100)});
    landscape2x2();
    const double px = 30 / 25.4;
    // The text's white box on the green map (0.4 mm per map pixel behind the margins).
    auto lightNearText = [&](const QImage& page) {
        int light = 0;
        for (int y = int(40 * px); y < int(80 * px); ++y)
            for (int x = int(45 * px); x < int(110 * px); ++x)
                light += qGray(page.pixel(x, y)) > 180;
        return light;
    };
    testenv::host().answerPrint(range(1, 1));
    Karte_Drucken();
    const int directLight = lightNearText(pdfImage(pdf, 1, 30, dir));
    ASSERT_TRUE(QFile::remove(pdf));

    ::frmMDI->DruckVelkor = true;
    testenv::host().answerPrint(range(1, 1));
    Karte_Drucken();
    ::frmMDI->DruckVelkor = false;

    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_TRUE(QFile::exists(vb::ProgramFolder() + QStringLiteral("/Druck.bmp")));
    EXPECT_FALSE(pdfText(pdf, 1).contains(QStringLiteral("Erste")));  // drawn into the picture
    const QImage page1 = pdfImage(pdf, 1, 30, dir);
    ASSERT_FALSE(page1.isNull());
    const QRgb inside = page1.pixel(int(40 * px), int(150 * px));
    EXPECT_NEAR(qGreen(inside), 140, 12);
    EXPECT_NEAR(qRed(inside), 60, 12);
    EXPECT_EQ(page1.pixel(int(8 * px), int(100 * px)), qRgb(255, 255, 255));
    EXPECT_GT(directLight, 20);
    EXPECT_GT(lightNearText(page1), directLight / 2) << directLight;
    EXPECT_EQ(count11(), 0);
}

// The size search measured the quick way (glyphs and a copy of the face at
// each size) prints every page as the plain measuring does: mixed faces,
// styles, sizes, turned texts, symbols, several lines, framed transparent
// texts (their not-xor frames compose the pages as images) and, in the one
// run, a font set on the map window's text box for every row.
TEST_F(MapPrintTest, QuickSizeSearchPrintsThePagesOfThePlainOne)
{
    static const char* const faces[] = {"Arial", "Times New Roman", "Courier New", "Wingdings", "Arial Black"};
    static const char* const styles[] = {"", "-B", "-I", "-B-I", "-U", "-T"};
    QVector<fixture::Row> rows;
    for (int i = 0; i < 90; ++i) {
        QString schrift = QString::fromLatin1(faces[i % 5]) + QString::fromLatin1(styles[(i / 5) % 6]);
        if (i % 7 == 3)
            schrift += QStringLiteral("<") + QString::number(i % 2 ? 30 : -45);
        const QString text = i % 11 == 5 ? QStringLiteral("Zeile %1\r\nzweite Zeile").arg(i)
                                         : QStringLiteral("Fund %1 Größe fi").arg(i);
        const int ra = i % 4 == 0 ? 100 + i % 16 : -1;
        // Clear of the pages' lower edges (map rows 400 to 460 and beyond 650).
        const int y = 30 + (i * 53) % 330 + (i % 2 ? 440 : 0);
        rows.push_back({QStringLiteral("Q%1").arg(i), text, schrift, 6 + (i * 7) % 25, i % 15, 15, ra,
                        40 + (i * 97) % 900, std::min(y, 640), 0, 0, 1});
    }
    addRows(rows);
    landscape2x2();
    QList<QImage> pages[2];
    for (int run = 0; run < 2; ++run) {
        setQuickSizeSearch(run == 1);
        testenv::host().reset();
        testenv::host().answerPrint(ui::PrintRequest{});
        Karte_Drucken();
        ASSERT_EQ(pdfPages(pdf), 4);
        for (int page = 1; page <= 4; ++page)
            pages[run].push_back(pdfImage(pdf, page, 200, dir));
    }
    setQuickSizeSearch(true);
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page + 1);
        ASSERT_FALSE(pages[0][page].isNull());
        EXPECT_TRUE(pages[0][page] == pages[1][page]);
    }
    EXPECT_TRUE(testenv::host().shown(ui::TestUiHost::Kind::Message).isEmpty());
}
