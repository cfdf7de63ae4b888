// Lines, areas, figures, pictures and the scale bar on the printed page,
// read back from the PDF; the database stays untouched by every print.
#include "MapPrintTest.h"

#include "entries/LinesAreas.h"
#include "printing/EntryKinds.h"
#include "printing/LineEndShapes.h"
#include "platform/gdi/Surface.h"
#include "printing/MapPrint.h"

#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace printing;
using printfixture::MapPrintTest;
using namespace pdfprobe;

namespace {

constexpr int kDpi = 100;

// Paper millimetres of a map pixel on page 1 of the 2 × 2 layout: 0.4 mm
// per map pixel from the corner of the map area (10 mm margins over the
// 4.3 / 4.2 mm strips).
double paperX(double mapX)
{
    return 14.3 + 0.4 * mapX;
}
double paperY(double mapY)
{
    return 14.2 + 0.4 * mapY;
}

QRgb at(const QImage& page, double mmX, double mmY)
{
    return page.pixel(int(mmX * kDpi / 25.4), int(mmY * kDpi / 25.4));
}

bool dark(QRgb c)
{
    return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80;
}
bool red(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}
// The map image of the fixture: its green.
bool mapGreen(QRgb c)
{
    return qGreen(c) > 110 && qRed(c) < 110;
}

// Every row of the entry table and of the point tables made, as text.
QStringList contents(const QStringList& tables)
{
    QStringList rows;
    for (const QString& table : QStringList{QStringLiteral("MapData")} + tables) {
        dao::Recordset rs = doc::dbMap.OpenRecordset(table, dao::dbOpenTable);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList values{table};
            for (int i = 0; i < rs.FieldCount(); ++i)
                values << rs.Fields(i).Value().toString();
            rows << values.join(u'|');
        }
        rs.Close();
    }
    return rows;
}

fixture::Row row(const QString& id, const QString& eintrag, const QString& schrift, int vg, int hg, int ra, int x,
                 int y, int xline, int yline, int typ)
{
    return {id, eintrag, schrift, 12, vg, hg, ra, x, y, xline, yline, typ};
}

class EntryKindsPrint : public MapPrintTest {
protected:
    void pointTable(const QString& name, std::initializer_list<QPoint> vertices, int spacing = 0,
                    std::initializer_list<QPoint> texture = {})
    {
        tables_ << name;
        doc::dbMap.Execute(QStringLiteral("CREATE TABLE \"%1\" (\"xf\" SMALLINT, \"yf\" SMALLINT)").arg(name));
        auto add = [&](QPoint p) {
            doc::dbMap.Execute(
                QStringLiteral("INSERT INTO \"%1\" VALUES (%2, %3)").arg(name).arg(p.x()).arg(p.y()));
        };
        for (const QPoint& p : vertices)
            add(p);
        if (spacing > 0) {
            add(QPoint(-16000, spacing));
            for (const QPoint& p : texture)
                add(p);
        }
    }

    // Page 1 printed alone; the database file compared before and after.
    QImage printPage1(std::initializer_list<int> answers = {}, int dpi = kDpi)
    {
        landscape2x2();
        const QStringList before = contents(tables_);
        testenv::host().answerPrint(range(1, 1));
        for (int a : answers)
            testenv::host().answerMessage(a);
        Karte_Drucken();
        EXPECT_EQ(contents(tables_), before) << "the print wrote to the database";
        QImage page = pdfImage(pdf, 1, dpi, dir);
        if (qEnvironmentVariableIsSet("VK_KEEP_PAGE"))
            page.save(qEnvironmentVariable("VK_KEEP_PAGE"));
        return page;
    }

    QStringList tables_;
};

}  // namespace

TEST_F(EntryKindsPrint, LinesAreasLineEndsAndHatchesOnPaper)
{
    pointTable(QStringLiteral("Linie1"), {{100, 100}, {300, 100}});
    pointTable(QStringLiteral("Flaeche1"), {{100, 200}, {200, 200}, {200, 300}, {100, 300}});
    pointTable(QStringLiteral("Linie3"), {{100, 400}, {200, 400}, {300, 400}, {400, 400}});
    // Stored spacing of one map pixel: finer than a millimetre on paper.
    pointTable(QStringLiteral("Flaeche2"), {{400, 200}, {500, 200}, {500, 300}, {400, 300}}, 1,
               {{400, 250}, {500, 250}});
    pointTable(QStringLiteral("Linie4"), {{800, 100}, {900, 100}});
    addRows({row(QStringLiteral("Linie1"), {}, QStringLiteral("Arial"), 0, 15, -1, 100, 100, 3, 1, 4),
             row(QStringLiteral("Flaeche1"), {}, QStringLiteral("Arial"), 0, 12, -1, 100, 200, 1, 1, 4),
             row(QStringLiteral("Linie3 - C0111L005B005"), {}, QStringLiteral("Arial"), 0, 15, -1, 100, 400, 1, 1,
                 4),
             row(QStringLiteral("Flaeche2"), {}, QStringLiteral("Arial"), 0, 14, -1, 400, 200, 1, 6, 4),
             row(QStringLiteral("Linie4"), {}, QStringLiteral("Arial"), 0, 15, -1, 800, 100, 3, 1, 4)});
    const QImage page = printPage1();
    ASSERT_FALSE(page.isNull());
    // The line along y 100 from x 100 to 300; the map around it.
    EXPECT_TRUE(dark(at(page, paperX(200), paperY(100))));
    EXPECT_TRUE(mapGreen(at(page, paperX(200), paperY(100) + 4)));
    EXPECT_TRUE(mapGreen(at(page, paperX(340), paperY(100))));
    // The red area, filled.
    EXPECT_TRUE(red(at(page, paperX(150), paperY(250))));
    // Filled circles on each of the four vertices, none between them.
    for (int x : {100, 200, 300, 400}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(dark(at(page, paperX(x), paperY(400) - 2)));
        EXPECT_TRUE(mapGreen(at(page, paperX(x + 50), paperY(400) - 2)));
    }
    // The hatch laid at printer resolution: yellow with dark lines between,
    // not only the stored one across the middle.
    int darkRows = 0;
    for (double y = paperY(205); y < paperY(245); y += 0.1)
        darkRows += dark(at(page, paperX(450), y)) ? 1 : 0;
    EXPECT_GT(darkRows, 5);
    EXPECT_TRUE(qRed(at(page, paperX(450), paperY(225))) > 150 || darkRows > 5);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// A dashed or dotted line on paper is cut as the map window cuts it, scaled
// to the page: for a line one map pixel wide, gaps every 9 map pixels
// (dashes) and dots every 6 (dots), 0.4 mm per map pixel here, not a pen
// pattern of the printed width (every 2.4 and 1.2 mm).
TEST_F(EntryKindsPrint, DashesAndDotsAreSpacedAsOnTheMapWindow)
{
    pointTable(QStringLiteral("Linie1"), {{100, 300}, {600, 300}});
    pointTable(QStringLiteral("Linie2"), {{100, 400}, {600, 400}});
    addRows({row(QStringLiteral("Linie1"), {}, QStringLiteral("Arial"), 12, 15, -1, 100, 300, 1, 2, 4),
             row(QStringLiteral("Linie2"), {}, QStringLiteral("Arial"), 12, 15, -1, 100, 400, 1, 3, 4)});
    constexpr int dpi = 300;
    const QImage page = printPage1({}, dpi);
    ASSERT_FALSE(page.isNull());
    const struct {
        int y;
        double periodMapPx;
        const char* style;
    } lines[] = {{300, 9, "dashed"}, {400, 6, "dotted"}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.style);
        const int y = int(std::lround(paperY(l.y) * dpi / 25.4));
        const int x0 = int(std::lround(paperX(150) * dpi / 25.4));
        const int x1 = int(std::lround(paperX(550) * dpi / 25.4));
        // The red runs along the line's middle: one per period.
        int runs = 0;
        bool inRed = false;
        for (int x = x0; x <= x1; ++x) {
            const bool r = red(page.pixel(x, y));
            runs += r && !inRed;
            inRed = r;
        }
        ASSERT_GT(runs, 0);
        const double periodMm = (x1 - x0) * 25.4 / dpi / runs;
        EXPECT_NEAR(periodMm, l.periodMapPx * 0.4, 0.3);
    }
}

TEST_F(EntryKindsPrint, AMissingPointTableIsReportedAndTheNextEntryPrints)
{
    addRows({row(QStringLiteral("Linie9"), {}, QStringLiteral("Arial"), 0, 15, -1, 100, 100, 3, 1, 4),
             fixture::text(QStringLiteral("T1"), QStringLiteral("Danach"), 100, 200)});
    landscape2x2();
    // Cancel in the report; No to the map window's own question after the run.
    testenv::host().answerPrint(range(1, 1)).answerMessage(ui::vbCancel).answerMessage(ui::vbNo);
    Karte_Drucken();
    const auto shown = testenv::host().shown(ui::TestUiHost::Kind::Message);
    ASSERT_GE(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Programmfehler 4302"));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("Linie9"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("\nPolygon drucken")));
    EXPECT_TRUE(pdfText(pdf, 1).contains(QStringLiteral("Danach")));
}

TEST_F(EntryKindsPrint, LineOffThePageLeavesTheDrawingWidth)
{
    pointTable(QStringLiteral("Linie4"), {{800, 100}, {900, 100}});
    addRows({row(QStringLiteral("Linie4"), {}, QStringLiteral("Arial"), 0, 15, -1, 800, 100, 3, 1, 4)});
    landscape2x2();
    dSeiteX = dSeiteY = 0;
    Printer.surface();
    doc::rsMapData.MoveLast();
    ::Map->DrawBreite = 77;
    QString name = QStringLiteral("Linie4");
    Poly_Print(name);
    EXPECT_EQ(::Map->DrawBreite, 77);
    // On the page it takes the row's width.
    dSeiteX = 400 * 0.4 - 0.5;
    Poly_Print(name);
    EXPECT_EQ(::Map->DrawBreite, Printer.surface().DrawWidth());
    Printer.KillDoc();
}

TEST_F(EntryKindsPrint, FiguresPicturesAndTheScaleBar)
{
    addRows({row(QStringLiteral("Figur1"), QStringLiteral("R"), QStringLiteral("F1"), 0, 12, -1, 600, 100, 50, 50, 20),
             row(QStringLiteral("Figur2"), QStringLiteral("N"), QStringLiteral("F0"), 0, 12, -1, 600, 200, 50, 50, 20),
             row(QStringLiteral("Figur3"), QStringLiteral("K"), QStringLiteral("F1"), 0, 12, -1, 500, 300, 60, 30,
                 23),
             row(QStringLiteral("Bild1"), QStringLiteral("fehlt.bmp"), QStringLiteral("Arial"), 0, 15, 512, 100, 300,
                 0, 0, 5),
             row(QStringLiteral("Maßstab"), QStringLiteral("m"), QStringLiteral("100"), 0, 0, 0, 100, 420, 225, 425,
                 11)});
    doc::rsMapData.MoveLast();
    doc::rsMapData.Edit();
    doc::rsMapData.Fields("Größe") = 100;
    doc::rsMapData.Update();
    const QImage page = printPage1({ui::vbOK, ui::vbNo});
    ASSERT_FALSE(page.isNull());
    // A filled rectangle; "F0" draws nothing.
    EXPECT_TRUE(red(at(page, paperX(625), paperY(125))));
    EXPECT_TRUE(mapGreen(at(page, paperX(625), paperY(225))));
    // A circle takes its height only: 30 pixels across, from its corner.
    EXPECT_TRUE(red(at(page, paperX(515), paperY(315))));
    EXPECT_TRUE(mapGreen(at(page, paperX(550), paperY(315))));
    // The missing picture: reported, then its placeholder (white box, red
    // outline) of 32 map pixels with a frame in palette colour 12.
    const auto shown = testenv::host().shown(ui::TestUiHost::Kind::Message);
    ASSERT_GE(shown.size(), 1);
    EXPECT_EQ(shown[0].title, vb::LoadResString(10));
    const QRgb inside = at(page, paperX(100) + 4, paperY(300) + 2);
    EXPECT_GT(qRed(inside), 200);
    EXPECT_GT(qGreen(inside), 200);
    // The frame of pen width nearest(5.12 × factor) lies one pen width outside.
    // (600-dpi printer dots, 6.25 of them per screen pixel).
    const double pen = std::nearbyint(std::nearbyint(5.12 * dPrtRunFactor) * 6.25) * 25.4 / 600;
    EXPECT_TRUE(red(at(page, paperX(116), std::nearbyint(paperY(300)) - pen)));
    EXPECT_TRUE(mapGreen(at(page, paperX(116), std::nearbyint(paperY(300)) - 3 * pen)));
    // The scale bar: 50 mm, black first fifth, yellow second.
    const QRgb first = at(page, paperX(100) + 5, paperY(420) + 1);
    const QRgb second = at(page, paperX(100) + 15, paperY(420) + 1);
    EXPECT_TRUE(dark(first));
    EXPECT_GT(qRed(second), 200);
    EXPECT_GT(qGreen(second), 200);
    EXPECT_LT(qBlue(second), 80);
    EXPECT_TRUE(pdfText(pdf, 1).contains(QStringLiteral("100 m")));
}

// The scale bar's outline and end marks are as wide and as long on paper as
// the map window draws them at 100 %: one map pixel wide, the marks from 10
// map pixels before the bar to 20 behind its first edge (0.4 mm per map
// pixel here), not lines of one printer dot.
TEST_F(EntryKindsPrint, ScaleBarOutlineAndEndMarksScaleWithThePage)
{
    addRows({row(QStringLiteral("Maßstab"), QStringLiteral("m"), QStringLiteral("100"), 0, 0, 0, 100, 420, 225, 430,
                 11),
             row(QStringLiteral("Maßstab2"), QStringLiteral("m"), QStringLiteral("100"), 0, 1, 0, 400, 100, 525, 110,
                 11)});
    constexpr int dpi = 300;
    const QImage page = printPage1({}, dpi);
    ASSERT_FALSE(page.isNull());
    const auto px = [&](double mm) { return int(std::lround(mm * dpi / 25.4)); };
    const auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100; };
    // Blue pixels in a row or column of the page between two paper points.
    const auto run = [&](double x0, double y0, double x1, double y1) {
        int n = 0;
        const int steps = std::max(std::abs(px(x1) - px(x0)), std::abs(px(y1) - px(y0)));
        for (int i = 0; i <= steps; ++i) {
            const double t = steps ? double(i) / steps : 0;
            n += blue(page.pixel(px(x0 + (x1 - x0) * t), px(y0 + (y1 - y0) * t)));
        }
        return n;
    };
    const double mapPixelDots = 0.4 * dpi / 25.4;
    // Across the lying bar's outline in its yellow second fifth.
    EXPECT_GE(run(paperX(137), paperY(417), paperX(137), paperY(423)), mapPixelDots - 1.5);
    // Its end marks above the bar: 10 map pixels long, a map pixel wide.
    for (int x : {100, 225}) {
        SCOPED_TRACE(x);
        EXPECT_GE(run(paperX(x), paperY(410.5), paperX(x), paperY(419.5)), 9 * 0.4 * dpi / 25.4 - 2);
        EXPECT_LT(run(paperX(x), paperY(407), paperX(x), paperY(409.2)), 2) << "the mark is too long";
        EXPECT_GE(run(paperX(x - 3), paperY(415), paperX(x + 3), paperY(415)), mapPixelDots - 1.5);
    }
    // The upright bar's marks, across it at its ends: left of it by 10 map
    // pixels.
    for (int y : {100, 225}) {
        SCOPED_TRACE(y);
        EXPECT_GE(run(paperX(390.5), paperY(y), paperX(399.5), paperY(y)), 9 * 0.4 * dpi / 25.4 - 2);
        EXPECT_GE(run(paperX(395), paperY(y - 3), paperX(395), paperY(y + 3)), mapPixelDots - 1.5);
    }
}

TEST_F(EntryKindsPrint, GridSquaresStandWhereTheMapWindowDrawsThem)
{
    QVector<fixture::Row> rows{row(QStringLiteral("Raster"), QStringLiteral("Raster"), QStringLiteral("Arial"), 0, 15,
                                   -1, 0, 1, 0, 0, 17)};
    // Squares of 13 map pixels (5.2 mm) from map pixel 100.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rows << row(QStringLiteral("Q%1%2").arg(r).arg(c), QStringLiteral("%1-%2").arg(QChar(u'A' + c)).arg(r + 1),
                        QStringLiteral("Arial"), 0, 15, -1, 100 + 13 * c, 100 + 13 * r, 13, 13, 16);
    addRows(rows);
    landscape2x2();
    testenv::host().answerPrint(range(1, 1));
    Karte_Drucken();
    // Ten pixels per millimetre.
    const QString stem = dir + QStringLiteral("/fine");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-f"),
                                     QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, stem});
    const QImage page(stem + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    auto ink = [&](double mmX, double mmY) { return dark(page.pixel(int(mmX * 10), int(mmY * 10))); };
    // Where the map window draws them: each line two map pixels (0.8 mm)
    // wide over the edge's map pixel and the next one, not moved to whole
    // millimetres; neighbours meet on the shared edge.
    const double mid = paperY(100 + 6);
    for (const int edge : {100, 113, 126, 139}) {
        SCOPED_TRACE(edge);
        EXPECT_TRUE(ink(paperX(edge + 1), mid));
        EXPECT_FALSE(ink(paperX(edge + 3), mid));
        EXPECT_FALSE(ink(paperX(edge - 1.5), mid));
    }
    const double midX = paperX(100 + 6);
    for (const int edge : {100, 113, 126}) {
        SCOPED_TRACE(edge);
        EXPECT_TRUE(ink(midX, paperY(edge + 1)));
        EXPECT_FALSE(ink(midX, paperY(edge + 3)));
        EXPECT_FALSE(ink(midX, paperY(edge - 1.5)));
    }
}

TEST_F(EntryKindsPrint, ArrowsAtSmallPrintFactorsKeepAPixel)
{
    pointTable(QStringLiteral("Linie5"), {{100, 100}, {200, 150}});
    addRows({row(QStringLiteral("Linie5 - P0110L001B001"), {}, QStringLiteral("Arial"), 0, 15, -1, 100, 100, 1, 1,
                 4)});
    landscape2x2();
    dSeiteX = dSeiteY = 0;
    dPrtRunFactor = 0.01f;
    Printer.surface();
    doc::rsMapData.MoveLast();
    QString name = QStringLiteral("Linie5 - P0110L001B001");
    Poly_Print(name);
    // Half of 1 mm at a hundredth rounds to 0 pixels: kept at 1, no error box.
    EXPECT_EQ(nPrtArrowA, 1);
    EXPECT_EQ(nPrtArrowB, 1);
    EXPECT_TRUE(bPrtFlag1 && bPrtFlag3 && bPrtFlag4 && !bPrtFlag5 && bPrtFlag2);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(entries::strPunkttabelle, QStringLiteral("Linie5"));
    Printer.KillDoc();
}

// A page that its framed transparent texts' not-xor frames make an image is
// painted straight into that image from its first frame on; it prints as the
// same page recorded whole and played into its image at the end: pictures,
// lines, areas, a hatch laid at printer resolution, figures and texts before
// and after the first frame, at the test's resolution and at the printer's.
TEST_F(EntryKindsPrint, ARasterPagePaintedDirectlyPrintsAsThePlayedOne)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(30, 90, 200));
    for (int y = 0; y < 30; y += 3)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, qRgb(240, 200, 20));
    const QString file = dir + QStringLiteral("/Bunt.bmp");
    ASSERT_TRUE(picture.save(file, "BMP"));
    pointTable(QStringLiteral("Linie1"), {{100, 100}, {300, 120}, {320, 200}});
    pointTable(QStringLiteral("Flaeche1"), {{100, 200}, {200, 210}, {190, 300}, {100, 290}});
    pointTable(QStringLiteral("Flaeche2"), {{400, 200}, {500, 200}, {520, 300}, {400, 300}}, 1,
               {{400, 250}, {500, 250}});
    pointTable(QStringLiteral("Linie3"), {{100, 400}, {200, 380}, {300, 400}, {400, 420}});
    auto text = [](int i, int x, int y, int ra, const QString& schrift, int hg = 15) {
        return fixture::Row{QStringLiteral("T%1").arg(i), QStringLiteral("Fund %1 Größe").arg(i), schrift,
                            8 + i % 10, i % 15, hg, ra, x, y, 0, 0, 1};
    };
    addRows({row(QStringLiteral("Bild1"), file, QStringLiteral("Arial"), 0, 15, 512, 560, 380, 0, 0, 5),
             text(1, 150, 150, -1, QStringLiteral("Arial")),
             row(QStringLiteral("Linie1"), {}, QStringLiteral("Arial"), 0, 15, -1, 100, 100, 3, 1, 4),
             text(2, 250, 250, 105, QStringLiteral("Times New Roman-B-T"), 14),
             row(QStringLiteral("Flaeche1"), {}, QStringLiteral("Arial"), 0, 12, -1, 100, 200, 1, 1, 4),
             row(QStringLiteral("Flaeche2"), {}, QStringLiteral("Arial"), 0, 14, -1, 400, 200, 1, 6, 4),
             text(3, 450, 260, 210, QStringLiteral("Arial-T<30")),
             row(QStringLiteral("Linie3 - C0111L005B005"), {}, QStringLiteral("Arial"), 0, 15, -1, 100, 400, 1, 1,
                 4),
             row(QStringLiteral("Figur1"), QStringLiteral("R"), QStringLiteral("F1"), 0, 12, -1, 600, 100, 50, 50, 20),
             row(QStringLiteral("Figur3"), QStringLiteral("K"), QStringLiteral("F1"), 0, 12, -1, 500, 300, 60, 30,
                 23),
             row(QStringLiteral("Bild2"), file, QStringLiteral("Arial"), 0, 15, -1, 650, 150, 0, 0, 5),
             text(4, 620, 170, 312, QStringLiteral("Courier New-I-T")),
             text(5, 300, 330, -1, QStringLiteral("Arial-U<-45")),
             // Transparent grounds on the other pages too (not-xor with the
             // map): each page's image in turn.
             text(6, 800, 100, 107, QStringLiteral("Arial-T"), 14),
             text(7, 300, 600, 107, QStringLiteral("Arial-T"), 14),
             text(8, 800, 600, 107, QStringLiteral("Arial-T"), 14)});
    landscape2x2();
    // A page at 600 dpi is larger than Qt reads by default.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(256);
    // Pages 1 to 4 at the test's resolution, page 1 at the printer's.
    QImage pages[2][5];
    for (int run = 0; run < 2; ++run) {
        gdi::Surface::setPaintRasterPagesDirectly(run == 1);
        testenv::host().reset();
        testenv::host().answerPrint(ui::PrintRequest{});
        Karte_Drucken();
        ASSERT_EQ(pdfPages(pdf), 4);
        for (int page = 1; page <= 4; ++page)
            pages[run][page - 1] = pdfImage(pdf, page, kDpi, dir);
        pages[run][4] = pdfImage(pdf, 1, 600, dir);
        EXPECT_TRUE(testenv::host().messages().isEmpty());
    }
    gdi::Surface::setPaintRasterPagesDirectly(true);
    QImageReader::setAllocationLimit(limit);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        ASSERT_FALSE(pages[0][k].isNull());
        EXPECT_TRUE(pages[0][k] == pages[1][k]);
    }
    // Each page shows its own part of the map, not a page before it.
    EXPECT_FALSE(pages[1][0] == pages[1][1]);
    EXPECT_FALSE(pages[1][2] == pages[1][3]);
    // The transparent grounds made every page an image: no text in the PDF
    // is text.
    for (int page = 1; page <= 4; ++page)
        EXPECT_FALSE(pdfText(pdf, page).contains(QStringLiteral("Fund"))) << page;
}

