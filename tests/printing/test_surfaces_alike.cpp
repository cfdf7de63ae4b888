// One map on every surface: the map window at 100 %, the exported picture
// at the map's own size, the direct print and the print through a picture of
// the monitor ("Abbild des Monitors"), read back from the PDF. Each entry is
// probed where it lies and compared across the surfaces.
#include "MapPrintTest.h"

#include "coordinates/CalFile.h"
#include "exchange/BitmapExport.h"
#include "exchange/ExportValues.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Figures.h"
#include "mapview/Redraw.h"
#include "mapview/ViewRebuild.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ProgramFolder.h"
#include "printing/MapPrint.h"
#include "support/WrittenCalibration.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace printing;
using printfixture::MapPrintTest;
using namespace pdfprobe;

namespace {

constexpr int kDpi = 150;
const QRgb kMapGreen = qRgb(60, 140, 60);

fixture::Row row(const QString& id, const QString& eintrag, const QString& schrift, int groesse, int vg, int hg,
                 int ra, int x, int y, int xline, int yline, int typ)
{
    return {id, eintrag, schrift, groesse, vg, hg, ra, x, y, xline, yline, typ};
}

bool green(QRgb c)
{
    return std::abs(qRed(c) - 60) < 25 && std::abs(qGreen(c) - 140) < 25 && std::abs(qBlue(c) - 60) < 25;
}

// A picture of one surface and where a map pixel lies on it.
struct Shot {
    QImage image;
    double scale = 1;  // picture pixels per map pixel
    double left = 0, top = 0;  // where map pixel (0, 0) lies
    QPoint at(double mapX, double mapY) const
    {
        return QPoint(int(std::floor(left + mapX * scale)), int(std::floor(top + mapY * scale)));
    }
    QRect rect(double x1, double y1, double x2, double y2) const { return QRect(at(x1, y1), at(x2, y2)); }
    // The share of the rectangle's pixels for which the test holds.
    double share(const QRect& r, const std::function<bool(QRgb)>& test) const
    {
        int n = 0, hit = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x, ++n)
                hit += test(image.pixel(x, y)) ? 1 : 0;
        return n ? double(hit) / n : 0;
    }
};

class SurfacesAlike : public MapPrintTest {
protected:
    void TearDown() override
    {
        exchange::nExportScreenWidth = 0;
        ::frmMDI->DruckVelkor = false;
        MapPrintTest::TearDown();
    }

    // The map window at 100 %, scrolled to the map's corner.
    Shot window()
    {
        forms::Map& m = *::Map;
        m.Bzf = 1;
        m.SX = 0;
        m.SY = 0;
        mapview::Redraw_Map();
        return {m.surface().screenImage(), 1, 0, 0};
    }

    // The exported picture at the map's own size (a stretch of 1).
    Shot exported()
    {
        exchange::nExportScreenWidth = 1000;
        int mode = 2;
        exchange::Export_Bitmap(mode);
        EXPECT_EQ(mode, 2);
        EXPECT_EQ(exchange::XStrtch, 1.0f);
        return {QImage(vb::ProgramFolder() + QStringLiteral("/Temp.bmp")), 1, 0, 0};
    }

    // Page 1 of the 2 × 2 layout (0.4 mm per map pixel behind 14.3 / 14.2 mm).
    Shot printed(bool throughPicture)
    {
        if (!laidOut_)
            landscape2x2();
        laidOut_ = true;
        ::frmMDI->DruckVelkor = throughPicture;
        testenv::host().answerPrint(range(1, 1));
        Karte_Drucken();
        ::frmMDI->DruckVelkor = false;
        Shot s{pdfImage(pdf, 1, kDpi, dir), 0.4 * kDpi / 25.4, 14.3 * kDpi / 25.4, 14.2 * kDpi / 25.4};
        if (qEnvironmentVariableIsSet("VK_KEEP_PAGE"))
            s.image.save(qEnvironmentVariable("VK_KEEP_PAGE") + (throughPicture ? "-bild.png" : "-direkt.png"));
        QFile::remove(pdf);
        return s;
    }

    // Page 1 at print factor `factor` behind 10 mm margins.
    Shot printedAt(double factor, bool throughPicture)
    {
        setHeader({{"Xline", 2}, {"Yline", int(std::lround(factor * 1000))}, {"Größe", 10}, {"VG", 10},
                   {"HG", 10}, {"RA", 10}});
        Get_Druckeinstellung();
        Set_Druckseite();
        laidOut_ = false;
        ::frmMDI->DruckVelkor = throughPicture;
        testenv::host().answerPrint(range(1, 1));
        Karte_Drucken();
        ::frmMDI->DruckVelkor = false;
        const double mmPerMapPixel = doc::dMapWidthMM / doc::nMapWidth * factor;
        Shot s{pdfImage(pdf, 1, kDpi, dir), mmPerMapPixel * kDpi / 25.4, 14.3 * kDpi / 25.4, 14.2 * kDpi / 25.4};
        QFile::remove(pdf);
        return s;
    }

    // A figure row with the hatch the map window stores for it at 100 % and
    // frame width 2 (spacing 8, diagonals 12).
    void addFigure(const QString& id, const QRect& box, int typ, int fill, int vg, int hg, int ra)
    {
        std::vector<QPoint> points{{-16000, 8}};
        const int l = box.left(), t = box.top(), r = l + box.width(), b = t + box.height();
        const gdi::Region region =
            typ >= 22 ? gdi::CreateEllipticRgn(l, t, r, b) : gdi::CreateRectRgn(l, t, r, b);
        mapview::walkHatch(region, l - 1, t - 1, r + 1, b + 1, 8, 12, fill, [&](int xs, int ys, int xe, int ye) {
            points.emplace_back(xs, ys);
            points.emplace_back(xe, ye);
        });
        pointTable(id, points);
        addRows({row(id, QStringLiteral("Probe"), QStringLiteral("F ") + QString::number(fill), 0, vg, hg, ra, l, t,
                     box.width(), box.height(), typ)});
    }

    // A point table of the given rows.
    static void pointTable(const QString& name, const std::vector<QPoint>& points)
    {
        doc::dbMap.Execute(QStringLiteral("CREATE TABLE \"%1\" (\"xf\" SMALLINT, \"yf\" SMALLINT)").arg(name));
        for (const QPoint& p : points)
            doc::dbMap.Execute(QStringLiteral("INSERT INTO \"%1\" VALUES (%2, %3)").arg(name).arg(p.x()).arg(p.y()));
    }

    bool laidOut_ = false;
};

}  // namespace

// A grid square whose Schrift begins with "F" is filled on every surface:
// the transparent diagonal hatch of the grid-square window lets the map show
// between its lines; a square of "0 -" stays an outline.
TEST_F(SurfacesAlike, AFilledGridSquareIsHatchedOnEverySurface)
{
    entries::setStandardPalette();
    addRows({row(QStringLiteral("Plan\x1f"), QStringLiteral("100 m"), QStringLiteral("Arial"), 12, 0, 15, 0, 0, 1,
                 1000, 750, 17),
             row(QStringLiteral("Plan\x1f"), QStringLiteral("A-1"), QStringLiteral("F-4"), 100, 0, 15, 100, 100, 100,
                 100, 100, 16),
             row(QStringLiteral("Plan\x1f"), QStringLiteral("B-1"), QStringLiteral("0 - m"), 100, 0, 15, 100, 200,
                 100, 100, 100, 16)});
    // The prints first: the preview's picture sets the map's millimetres
    // from the screen.
    const Shot direct = printed(false), picture = printed(true);
    const Shot shots[] = {window(), exported(), direct, picture};
    const char* names[] = {"map window", "export", "direct print", "picture print"};
    const double inWindow = shots[0].share(shots[0].rect(110, 110, 190, 190), [](QRgb c) { return !green(c); });
    EXPECT_GT(inWindow, 0.05);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(names[k]);
        const Shot& s = shots[k];
        // The hatch and the map between its lines.
        const double hatched = s.share(s.rect(110, 110, 190, 190), [](QRgb c) { return !green(c); });
        EXPECT_GT(hatched, inWindow / 2);
        EXPECT_LT(hatched, 0.6);
        EXPECT_GT(s.share(s.rect(110, 110, 190, 190), green), 0.4);
        // The unfilled square: the map only.
        EXPECT_GT(s.share(s.rect(215, 115, 285, 185), green), 0.97);
    }
    // The picture at the map's size is the map window's, pixel for pixel
    // but for the odd one on a line's end.
    const QRect inner = shots[0].rect(104, 104, 196, 196);
    int differ = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            differ += (shots[0].image.pixel(x, y) | 0xff000000u) != (shots[1].image.pixel(x, y) | 0xff000000u);
    EXPECT_LT(differ, inner.width() * inner.height() / 50);
}

namespace {

// The box of the pixels in `within` for which the test holds.
QRect boxOf(const QImage& image, const QRect& within, const std::function<bool(QRgb)>& test)
{
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (test(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool redFrame(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// How many pixels of a red frame a row crosses around its left edge at map
// point (x, y).
int redFrameWidth(const Shot& s, double x, double y)
{
    const QPoint edge = s.at(x, y);
    int n = 0;
    for (int px = edge.x() - 15; px <= edge.x() + 15; ++px)
        n += redFrame(s.image.pixel(px, edge.y())) ? 1 : 0;
    return n;
}

bool ink(QRgb c)
{
    return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90;
}

}  // namespace

// A framed text in the picture at the map's size is framed as the map window
// frames it: the same box round the same text, descenders and underscores
// inside it.
TEST_F(SurfacesAlike, AFramedTextIsFramedAsTheMapWindowFramesIt)
{
    entries::setStandardPalette();
    addRows({row(QStringLiteral("T1"), QStringLiteral("A_innen"), QStringLiteral("Arial"), 20, 0, 15, 112, 100, 100,
                 0, 0, 1),
             row(QStringLiteral("T2"), QStringLiteral("Zeichenerklärung"), QStringLiteral("Times New Roman"), 16, 0,
                 15, 112, 100, 300, 0, 0, 1)});
    const Shot shots[] = {window(), exported()};
    for (const int top : {100, 300}) {
        SCOPED_TRACE(top);
        const QRect around(90, top - 10, 400, 80);
        const QRect frame = boxOf(shots[0].image, around, redFrame);
        ASSERT_FALSE(frame.isEmpty());
        EXPECT_EQ(boxOf(shots[1].image, around, redFrame), frame);
        // The text's ink lies inside the frame on both, as much of it.
        const QRect inside = frame.adjusted(1, 1, -1, -1);
        const QRect text = boxOf(shots[0].image, inside, ink);
        EXPECT_EQ(boxOf(shots[1].image, around, ink), text);
        const double a = shots[0].share(inside, ink), b = shots[1].share(inside, ink);
        EXPECT_NEAR(a, b, a / 20);
        // Nothing of it on or under the frame's bottom line.
        EXPECT_LT(text.bottom(), frame.bottom());
    }
}

// "Abbild des Monitors" prints a picture of the monitor: a figure's frame as
// wide as the direct print draws it, no hairline, and the scale bar's end
// marks in the bar's blue.
TEST_F(SurfacesAlike, ThePicturePathDrawsWidthsAndColoursAsTheDirectOne)
{
    entries::setStandardPalette();
    addRows({row(QStringLiteral("Figur1"), QStringLiteral("R"), QStringLiteral("F 1"), 0, 0, 15, 312, 100, 100, 150,
                 100, 20),
             row(QStringLiteral("Maßstab"), QStringLiteral("m"), QStringLiteral("100"), 100, 0, 0, 0, 100, 420, 225,
                 425, 11)});
    const Shot direct = printed(false), picture = printed(true);
    // Across the frame's left edge, halfway down.
    EXPECT_GT(redFrameWidth(direct, 100, 150), 3);
    EXPECT_NEAR(redFrameWidth(picture, 100, 150), redFrameWidth(direct, 100, 150), 2);
    // Above the bar's left end: its end mark, blue on both.
    auto blue = [](QRgb c) { return qBlue(c) > 180 && qRed(c) < 80 && qGreen(c) < 80; };
    for (const Shot* s : {&direct, &picture}) {
        const QPoint end = s->at(100, 420);
        EXPECT_GT(s->share(QRect(end.x() - 3, end.y() - 8, 7, 6), blue), 0) << (s == &direct ? "direct" : "picture");
    }
}

namespace {

bool darkBlue(QRgb c)
{
    return qBlue(c) > 90 && qRed(c) < 60 && qGreen(c) < 60;
}

bool cyan(QRgb c)
{
    return qBlue(c) > 200 && qGreen(c) > 200 && qRed(c) < 60;
}

bool white(QRgb c)
{
    return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235;
}

}  // namespace

// "Abbild des Monitors" prints a picture of the monitor: a cross-hatched
// circle keeps its frame and its hatch as the direct print draws them (not a
// plain disc of hairlines), and a transparent hatch lets the map show through
// as in the map window, with no white behind it, the hatch drawn over it.
TEST_F(SurfacesAlike, PicturePathKeepsCircleFramesHatchesAndTransparency)
{
    entries::setStandardPalette();
    // Blue cross hatch on light cyan, a red frame of width 2.
    addFigure(QStringLiteral("Figur1"), QRect(100, 100, 100, 100), 23, 7, 1, 11, 1212);
    // A transparent cross hatch over white: the map stays.
    addFigure(QStringLiteral("Figur2"), QRect(300, 100, 100, 100), 20, -6, 6, 15, 1206);
    const Shot direct = printed(false), picture = printed(true);
    const Shot shown = window();
    // Across the circle's left edge, through its centre.
    EXPECT_GT(redFrameWidth(direct, 100, 150), 3);
    EXPECT_NEAR(redFrameWidth(picture, 100, 150), redFrameWidth(direct, 100, 150), 2);
    // The square inside the circle: hatch and ground in the same shares.
    const QRect inner = direct.rect(125, 125, 175, 175);
    const double hatch = direct.share(inner, darkBlue), ground = direct.share(inner, cyan);
    EXPECT_GT(hatch, 0.15);
    EXPECT_GT(ground, 0.3);
    EXPECT_NEAR(picture.share(picture.rect(125, 125, 175, 175), darkBlue), hatch, 0.1);
    EXPECT_NEAR(picture.share(picture.rect(125, 125, 175, 175), cyan), ground, 0.1);
    // The transparent square: the map between the hatch's lines, nothing
    // white, on every surface alike.
    const double mapShare = shown.share(shown.rect(310, 110, 390, 190), green);
    for (const Shot* s : {&shown, &direct, &picture}) {
        SCOPED_TRACE(s == &shown ? "map window" : s == &direct ? "direct print" : "picture print");
        const QRect r = s->rect(310, 110, 390, 190);
        EXPECT_GT(s->share(r, green), 0.4);
        EXPECT_LT(s->share(r, green), 0.8);  // the hatch shows
        EXPECT_NEAR(s->share(r, green), mapShare, 0.15);
        EXPECT_EQ(s->share(r, white), 0);
    }
}


// A transparent framed text shows the map through its box, tinted by the
// not-xor box colour, on every surface: the printed outline does not fill
// the box a second time (which gave back the bare map).
TEST_F(SurfacesAlike, ATransparentFramedTextKeepsItsBoxOnEverySurface)
{
    entries::setStandardPalette();
    addRows({row(QStringLiteral("T1"), QStringLiteral("A_innen Weg"), QStringLiteral("Arial -T"), 20, 6, 14, 1100,
                 100, 100, 0, 0, 1)});
    const Shot direct = printed(false), picture = printed(true);
    const Shot shots[] = {window(), exported(), direct, picture};
    const char* names[] = {"map window", "export", "direct print", "picture print"};
    // Yellow not-xor the map's green.
    auto tinted = [](QRgb c) {
        return std::abs(qRed(c) - 60) < 30 && std::abs(qGreen(c) - 140) < 30 && std::abs(qBlue(c) - 195) < 30;
    };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(names[k]);
        EXPECT_GT(shots[k].share(shots[k].rect(105, 104, 250, 124), tinted), 0.4);
    }
}

// An area with smoothed corners is the curve through its vertices on every
// surface: the square's corners stay map, its middle is filled.
TEST_F(SurfacesAlike, ASmoothedAreaIsRoundedOnEverySurface)
{
    entries::setStandardPalette();
    pointTable(QStringLiteral("Flaeche1"), {{100, 100}, {300, 100}, {300, 300}, {100, 300}});
    addRows({row(QStringLiteral("Flaeche1"), QStringLiteral("Flaeche1"), QStringLiteral("Arial"), -1, 0, 12, -1, 200,
                 200, 1, 1, 40)});
    const Shot direct = printed(false), picture = printed(true);
    const Shot shots[] = {window(), exported(), direct, picture};
    const char* names[] = {"map window", "export", "direct print", "picture print"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(names[k]);
        const Shot& s = shots[k];
        EXPECT_GT(s.share(s.rect(180, 180, 220, 220), redFrame), 0.9);
        for (const QRect& corner : {s.rect(101, 101, 108, 108), s.rect(292, 292, 299, 299)})
            EXPECT_GT(s.share(corner, green), 0.9);
    }
}


// The label of a line or area is drawn on every surface, smoothed (Typ 40)
// as straight (4), without a box, as the map window draws it: the export,
// the preview's and both prints' pages had left out the labels of smoothed
// ones, and the pictures put a box of the ground colour under the others.
TEST_F(SurfacesAlike, TheLabelsOfSmoothedLinesAndAreasShowOnEverySurface)
{
    entries::setStandardPalette();
    pointTable(QStringLiteral("Linie1"), {{60, 300}, {300, 300}});
    pointTable(QStringLiteral("Linie2"), {{60, 340}, {200, 360}, {300, 340}});
    pointTable(QStringLiteral("Flaeche1"), {{420, 250}, {560, 250}, {560, 400}, {420, 400}});
    const struct {
        const char* name;
        QString id, label;
        int x, y, typ;
    } cases[] = {{"straight line", QStringLiteral("Linie1"), QStringLiteral("Weg"), 60, 60, 4},
                 {"smoothed line", QStringLiteral("Linie2"), QStringLiteral("Bach"), 60, 160, 40},
                 {"smoothed area", QStringLiteral("Flaeche1"), QStringLiteral("Wiese"), 300, 60, 40}};
    QVector<fixture::Row> rows;
    for (const auto& c : cases)
        rows << row(c.id, c.label, QStringLiteral("Arial"), 24, 0, 14, -1, c.x, c.y, 2, 1, c.typ);
    addRows(rows);
    const Shot direct = printed(false), picture = printed(true);
    const Shot shots[] = {window(), exported(), direct, picture};
    const char* names[] = {"map window", "export", "direct print", "picture print"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect windowInk = boxOf(shots[0].image, shots[0].rect(c.x - 5, c.y - 5, c.x + 120, c.y + 45), ink);
        ASSERT_FALSE(windowInk.isEmpty()) << "no label on the map window";
        const auto yellowOnWindow = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80; };
        ASSERT_EQ(shots[0].share(windowInk.adjusted(-4, -4, 4, 4), yellowOnWindow), 0.0);
        for (int k = 1; k < 4; ++k) {
            SCOPED_TRACE(names[k]);
            const Shot& sh = shots[k];
            const QRect labelInk = boxOf(sh.image, sh.rect(c.x - 5, c.y - 5, c.x + 120, c.y + 45), ink);
            ASSERT_FALSE(labelInk.isEmpty()) << "no label";
            // As wide as on the map window, in map pixels.
            EXPECT_NEAR(labelInk.width() / sh.scale, windowInk.width(), 0.15 * windowInk.width());
            // No box in the ground colour (yellow) round it.
            const auto yellow = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80; };
            EXPECT_EQ(sh.share(labelInk.adjusted(-4, -4, 4, 4), yellow), 0.0);
        }
    }
}

// A hatched area with a frame keeps the frame's colour on paper: the direct
// print drew its outline last in the fill colour, over the frame the map
// window shows.
TEST_F(SurfacesAlike, AFramedHatchedAreaKeepsItsFrameColourOnEverySurface)
{
    entries::setStandardPalette();
    // Blue cross hatch on light cyan, a red frame of width 2.
    pointTable(QStringLiteral("Flaeche1"), {{100, 100}, {300, 100}, {300, 300}, {100, 300}});
    addRows({row(QStringLiteral("Flaeche1"), QStringLiteral("Flaeche1"), QStringLiteral("Arial"), -1, 1, 11, 112, 200,
                 200, 2, 7, 4)});
    const Shot direct = printed(false), picture = printed(true);
    const Shot shots[] = {window(), exported(), direct, picture};
    const char* names[] = {"map window", "export", "direct print", "picture print"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(names[k]);
        // Across the left and the bottom edge, halfway along.
        EXPECT_GE(redFrameWidth(shots[k], 100, 200), 2);
        const QPoint bottom = shots[k].at(200, 300);
        int n = 0;
        for (int py = bottom.y() - 15; py <= bottom.y() + 15; ++py)
            n += redFrame(shots[k].image.pixel(bottom.x(), py)) ? 1 : 0;
        EXPECT_GE(n, 2);
    }
}

// A framed text prints its frame as wide as the map window draws it, scaled
// to the page (not a hairline of one printer pixel), on both print paths.
TEST_F(SurfacesAlike, AFramedTextPrintsItsFrameAsWideAsTheMapWindowDrawsIt)
{
    entries::setStandardPalette();
    // A red frame of width 2.
    addRows({row(QStringLiteral("T1"), QStringLiteral("Zeichenerklärung"), QStringLiteral("Arial"), 20, 0, 15, 212,
                 100, 100, 0, 0, 1)});
    const Shot direct = printed(false), picture = printed(true);
    const Shot shown = window();
    const QRect frame = boxOf(shown.image, QRect(80, 80, 400, 100), redFrame);
    ASSERT_FALSE(frame.isEmpty());
    const double midY = frame.center().y();
    EXPECT_EQ(redFrameWidth(shown, frame.left() + 1, midY), 2);
    // Two map pixels at 0.4 mm each, 150 dpi: about 4.7 pixels.
    EXPECT_GE(redFrameWidth(direct, frame.left() + 1, midY), 3);
    EXPECT_NEAR(redFrameWidth(direct, frame.left() + 1, midY), redFrameWidth(picture, frame.left() + 1, midY), 2);
}

// A framed text of two lines is set inside its frame as the map window sets
// it: every line inset by the frame, not the second and later ones at the
// frame's corner.
TEST_F(SurfacesAlike, AFramedTextOfTwoLinesIsSetAsTheMapWindowSetsIt)
{
    entries::setStandardPalette();
    // A red frame of width 2, as the demo's title.
    addRows({row(QStringLiteral("Text"), QStringLiteral("Übersichtskarte Mühlbachtal") + QChar(13) + QChar(10) +
                                             QStringLiteral("Maßstab 1 : 5000"),
                 QStringLiteral("Arial-B"), 14, 0, 15, 1212, 100, 100, 0, 0, 0)});
    const Shot shots[] = {window(), exported()};
    const QRect around(90, 90, 400, 100);
    const QRect frame = boxOf(shots[0].image, around, redFrame);
    ASSERT_FALSE(frame.isEmpty());
    EXPECT_EQ(boxOf(shots[1].image, around, redFrame), frame);
    const QRect inside = frame.adjusted(2, 2, -2, -2);
    const QRect text = boxOf(shots[0].image, inside, ink);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(boxOf(shots[1].image, inside, ink), text);
    // Clear of the frame on the left and at the top.
    EXPECT_GT(text.left(), frame.left() + 2);
    EXPECT_GT(text.top(), frame.top() + 2);
}

// A framed rectangle or square figure is framed in the exported picture
// where the map window frames it: on the box round its hatch, not a pixel
// (or a pen width) outside with a gap before the hatch.
TEST_F(SurfacesAlike, AFramedFigureIsFramedInTheExportWhereTheMapWindowFramesIt)
{
    entries::setStandardPalette();
    // Blue hatch on white, red frames of width 2: a rectangle and a square.
    addFigure(QStringLiteral("Figur1"), QRect(100, 100, 160, 90), 20, 2, 1, 15, 1212);
    addFigure(QStringLiteral("Figur2"), QRect(400, 100, 90, 90), 21, 6, 1, 15, 1212);
    const Shot shots[] = {window(), exported()};
    for (const QRect& around : {QRect(90, 90, 190, 110), QRect(390, 90, 110, 110)}) {
        SCOPED_TRACE(around.x());
        const QRect frame = boxOf(shots[0].image, around, redFrame);
        ASSERT_FALSE(frame.isEmpty());
        EXPECT_EQ(boxOf(shots[1].image, around, redFrame), frame);
    }
}

namespace {

// How many ink pixels a row crosses around map point (x, y), and a column.
int inkAcrossX(const Shot& s, double x, double y)
{
    const QPoint p = s.at(x, y);
    int n = 0;
    for (int px = p.x() - 15; px <= p.x() + 15; ++px)
        n += ink(s.image.pixel(px, p.y())) ? 1 : 0;
    return n;
}

int inkAcrossY(const Shot& s, double x, double y)
{
    const QPoint p = s.at(x, y);
    int n = 0;
    for (int py = p.y() - 15; py <= p.y() + 15; ++py)
        n += ink(s.image.pixel(p.x(), py)) ? 1 : 0;
    return n;
}

}  // namespace

// A grid square's lines are two map pixels wide in the map window; the
// direct print draws them as wide, scaled to the page, whatever line width
// an earlier entry left behind.
TEST_F(SurfacesAlike, AGridSquarePrintsItsLinesAsWideAsTheMapWindowDrawsThem)
{
    entries::setStandardPalette();
    // A red line one pixel wide before the grid and one after it.
    pointTable(QStringLiteral("Linie1"), {{500, 400}, {700, 400}});
    pointTable(QStringLiteral("Linie2"), {{500, 450}, {700, 450}});
    addRows({row(QStringLiteral("Linie1"), QStringLiteral("Weg"), QStringLiteral("Arial"), -1, 12, 15, -1100, 500,
                 400, 1, 1, 4),
             row(QStringLiteral("Plan\x1f"), QStringLiteral("100 m"), QStringLiteral("Arial"), 12, 0, 15, 0, 0, 1,
                 1000, 750, 17),
             row(QStringLiteral("Plan\x1f"), QStringLiteral("A-1"), QStringLiteral("0 - m"), 100, 0, 15, 0, 100, 100,
                 100, 100, 16),
             row(QStringLiteral("Plan\x1f"), QStringLiteral("B-1"), QStringLiteral("0 - m"), 100, 0, 15, 0, 200, 100,
                 100, 100, 16),
             row(QStringLiteral("Linie2"), QStringLiteral("Weg"), QStringLiteral("Arial"), -1, 12, 15, -1100, 500,
                 450, 1, 1, 4)});
    const Shot direct = printed(false), picture = printed(true);
    const Shot shown = window();
    // Across the left edge and the shared edge halfway down, and the top
    // edge halfway along.
    EXPECT_EQ(inkAcrossX(shown, 100, 150), 2);
    EXPECT_EQ(inkAcrossX(shown, 200, 150), 2);
    EXPECT_EQ(inkAcrossY(shown, 150, 100), 2);
    // Two map pixels at 0.4 mm each, 150 dpi: about 4.7 pixels.
    for (const Shot* s : {&direct, &picture}) {
        SCOPED_TRACE(s == &direct ? "direct print" : "picture print");
        EXPECT_GE(inkAcrossX(*s, 100, 150), 4);
        EXPECT_LE(inkAcrossX(*s, 100, 150), 6);
        EXPECT_GE(inkAcrossX(*s, 200, 150), 4);
        EXPECT_LE(inkAcrossX(*s, 200, 150), 6);
        EXPECT_GE(inkAcrossY(*s, 150, 100), 4);
        EXPECT_LE(inkAcrossY(*s, 150, 100), 6);
    }
}

// A grid square reaching past the map's right edge is cut there on the
// direct print, as the map window and the export show only the map: none
// of its lines on the white paper beyond.
TEST_F(SurfacesAlike, AGridSquarePastTheMapsRightEdgeIsCutThere)
{
    entries::setStandardPalette();
    addRows({row(QStringLiteral("Plan\x1f"), QStringLiteral("100 m"), QStringLiteral("Arial"), 12, 0, 15, 0, 0, 1,
                 1100, 750, 17),
             row(QStringLiteral("Plan\x1f"), QStringLiteral("J-1"), QStringLiteral("0 - m"), 100, 0, 15, 0, 950, 100,
                 100, 100, 16)});
    landscape2x2();
    laidOut_ = true;
    // The map's right part is on page 2.
    testenv::host().answerPrint(range(2, 2));
    Karte_Drucken();
    ASSERT_EQ(pdfPages(pdf), 1);
    const QImage page = pdfImage(pdf, 1, kDpi, dir);
    QFile::remove(pdf);
    const double perMap = 0.4 * kDpi / 25.4;
    const int top = int(std::floor((14.2 + 100 * 0.4) * kDpi / 25.4));
    const int middle = int(std::floor((14.2 + 150 * 0.4) * kDpi / 25.4));
    // The map's right edge on the page: its last green pixel halfway down.
    int mapEnd = -1;
    for (int x = 0; x < page.width(); ++x)
        if (green(page.pixel(x, middle)))
            mapEnd = x;
    ASSERT_GT(mapEnd, 0);
    auto inkIn = [&](int y1, int y2, int x1, int x2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = std::max(0, x1); x <= std::min(page.width() - 1, x2); ++x)
                n += ink(page.pixel(x, y)) ? 1 : 0;
        return n;
    };
    // On the map: the square's left line and its top line.
    EXPECT_GE(inkIn(middle, middle, 0, mapEnd), 3);
    EXPECT_GT(inkIn(top - 8, top + 8, mapEnd - int(20 * perMap), mapEnd), 10);
    // Beyond it: nothing of the top, right or bottom line.
    EXPECT_EQ(inkIn(top - 8, int(top + 110 * perMap), mapEnd + 2, page.width() - 1), 0);
}

namespace {

// A UTM calibration of the 1000 × 750 map: a line every 2500 m, one map
// pixel 10 m, the lines through map pixel (0, 0), so at x 0, 250, 500, 750
// and y 0, 250, 500.
void writeUtmCalibration(const QString& mapPath)
{
    calfile::MetricCalibration v = testenv::metricCalibration(testenv::CalSystem::Utm, mapPath);
    v.easting = 480000;
    v.northing = 5420000;
    v.gwidth = 2500;
    v.div = 2500;
    v.xMap = 0;
    v.yMap = 0;
    v.lineSpacing = 250;
    v.corners[0] = {QStringLiteral("481000"), QStringLiteral("5419000"), QStringLiteral("100"), QStringLiteral("100")};
    v.corners[1] = {QStringLiteral("487000"), QStringLiteral("5413000"), QStringLiteral("700"), QStringLiteral("700")};
    ASSERT_FALSE(testenv::writeCalibration(mapPath, v).isEmpty());
}

// The share of the rows y1..y2 in which a column band of ±2 picture pixels
// around map x holds a pixel other than the map's green, and the same for a
// row band around map y across x1..x2.
double verticalLine(const Shot& s, double x, double y1, double y2)
{
    const QPoint a = s.at(x, y1), b = s.at(x, y2);
    int rows = 0, hit = 0;
    for (int py = a.y(); py <= b.y(); ++py, ++rows)
        for (int px = a.x() - 2; px <= a.x() + 2; ++px)
            if (s.image.valid(px, py) && !green(s.image.pixel(px, py))) {
                ++hit;
                break;
            }
    return rows ? double(hit) / rows : 0;
}

double horizontalLine(const Shot& s, double y, double x1, double x2)
{
    const QPoint a = s.at(x1, y), b = s.at(x2, y);
    int cols = 0, hit = 0;
    for (int px = a.x(); px <= b.x(); ++px, ++cols)
        for (int py = a.y() - 2; py <= a.y() + 2; ++py)
            if (s.image.valid(px, py) && !green(s.image.pixel(px, py))) {
                ++hit;
                break;
            }
    return cols ? double(hit) / cols : 0;
}

}  // namespace

// The coordinate grid lies where the map's calibration puts it on every
// surface, whatever the map window's zoom or scroll: the map window, the
// picture the preview shows (the export at the screen's width), an export at
// another size and both print paths, each fresh, at 50 %, scrolled and
// scrolled back.
TEST_F(SurfacesAlike, TheCoordinateGridLiesWhereTheCalibrationPutsItOnEverySurface)
{
    writeUtmCalibration(map);
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    ASSERT_TRUE(Load_CalFile());
    ASSERT_EQ(::Map->Grid, 20);
    ASSERT_TRUE(doc::bGridShow);
    testenv::host().reset();
    forms::Map& m = *::Map;
    struct View {
        const char* name;
        std::function<void()> set;
    };
    const View views[] = {
        {"fresh", [] {}},
        {"50 %", [] { ::frmMDI->mnuZoom50_Click(); }},
        {"scrolled",
         [&m] {
             // At 200 % the window shows a part of the map: scrolled down
             // and right.
             ::frmMDI->mnuZoom200_Click();
             m.HScroller->setValue(20);
             m.VScroller->setValue(30);
             mapview::Update_MapView();
             mapview::Update_MapView();
         }},
        {"scrolled back",
         [&m] {
             m.VScroller->setValue(0);
             mapview::Update_MapView();
         }},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        view.set();
        QCoreApplication::processEvents();
        const float bzf = m.Bzf;
        const double sx = m.SX, sy = m.SY;
        if (std::string(view.name) == "scrolled") {
            EXPECT_GT(sy, 0);
        }
        mapview::Redraw_Map();
        const Shot shown{m.surface().screenImage(), 1 / bzf, -sx / bzf, -sy / bzf};
        laidOut_ = false;
        const Shot direct = printed(false);
        laidOut_ = false;
        const Shot picture = printed(true);
        exchange::nExportScreenWidth = 1000;
        int mode = 2;
        exchange::Export_Bitmap(mode);
        const Shot preview{QImage(vb::ProgramFolder() + QStringLiteral("/Temp.bmp")), 1, 0, 0};
        exchange::nExportScreenWidth = 640;
        mode = 2;
        exchange::Export_Bitmap(mode);
        const Shot smaller{QImage(vb::ProgramFolder() + QStringLiteral("/Temp.bmp")), 0.64, 0, 0};
        EXPECT_EQ(m.Bzf, bzf);
        EXPECT_EQ(m.SY, sy);
        const Shot* shots[] = {&shown, &preview, &smaller, &direct, &picture};
        const char* names[] = {"map window", "preview picture", "export at 640", "direct print", "picture print"};
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(names[k]);
            const Shot& s = *shots[k];
            // Within what the map window and page 1 show: lines at x 250 and
            // y 250, nothing 14 px before them.
            // Within what the map window shows, the lines nearest its
            // corner; on the other surfaces those at 250.
            const bool part = k == 0 && (sx > 0 || sy > 0);
            const double lineX = part ? 250 * std::ceil((sx + 20) / 250) : 250;
            const double lineY = part ? 250 * std::ceil((sy + 20) / 250) : 250;
            const double top = part ? sy + 5 : 60, left = part ? sx + 5 : 60;
            EXPECT_GT(verticalLine(s, lineX, top, top + 15), 0.9) << lineX;
            EXPECT_LT(verticalLine(s, lineX - 14, top, top + 15), 0.1);
            EXPECT_GT(horizontalLine(s, lineY, left, left + 15), 0.9) << lineY;
            EXPECT_LT(horizontalLine(s, lineY - 14, left, left + 15), 0.1);
        }
    }
}

namespace {

// The middle of the ink a row crosses within ±15 picture pixels of map
// point (x, y), in map pixels; NaN without ink.
double inkCentreX(const Shot& s, double x, double y)
{
    const QPoint p = s.at(x, y);
    double sum = 0;
    int n = 0;
    for (int px = std::max(0, p.x() - 15); px <= std::min(s.image.width() - 1, p.x() + 15); ++px)
        if (ink(s.image.pixel(px, p.y())))
            sum += px + 0.5, ++n;
    return n ? (sum / n - s.left) / s.scale : std::nan("");
}

bool pureBlue(QRgb c)
{
    return qBlue(c) > 180 && qRed(c) < 80 && qGreen(c) < 80;
}

}  // namespace

// Grid squares' lines lie where the map window draws them on every surface,
// within a map pixel: the direct print rounds them on the printer's own
// pixels, not to whole millimetres, which moved them up to 6 map pixels.
TEST_F(SurfacesAlike, GridSquareLinesLieWhereTheMapWindowDrawsThem)
{
    addRows({row(QStringLiteral("Plan\x1f"), QStringLiteral("236 m"), QStringLiteral("Arial"), 12, 0, 15, 0, 0, 1,
                 1000, 750, 17),
             row(QStringLiteral("Plan\x1f"), QStringLiteral("A-1"), QStringLiteral("0 - m"), 236, 0, 15, 0, 40, 40,
                 236, 236, 16),
             row(QStringLiteral("Plan\x1f"), QStringLiteral("B-1"), QStringLiteral("0 - m"), 236, 0, 15, 0, 276, 40,
                 236, 236, 16),
             row(QStringLiteral("Plan\x1f"), QStringLiteral("C-1"), QStringLiteral("0 - m"), 236, 0, 15, 0, 512, 40,
                 236, 236, 16)});
    const Shot direct = printed(false), picture = printed(true);
    const Shot shots[] = {window(), exported(), direct, picture};
    const char* names[] = {"map window", "export", "direct print", "picture print"};
    for (const double x : {40.0, 276.0, 512.0}) {
        const double inWindow = inkCentreX(shots[0], x, 150);
        ASSERT_FALSE(std::isnan(inWindow)) << x;
        for (int k = 1; k < 4; ++k) {
            SCOPED_TRACE(names[k]);
            // The page's picture centres its pen on the edge, the map window
            // lays it right of it: that half pen is the picture print's.
            EXPECT_NEAR(inkCentreX(shots[k], x, 150), inWindow, k == 3 ? 1.5 : 1.0) << x;
        }
    }
}

// A transparent framed text: its ground mixes with the map, its frame is
// copied in its own colour on every surface (not not-xor with the map).
TEST_F(SurfacesAlike, ATransparentFramedTextsFrameKeepsItsOwnColour)
{
    // A red frame of width 2 round a yellow ground.
    addRows({row(QStringLiteral("T1"), QStringLiteral("A_innen Weg"), QStringLiteral("Arial -T"), 20, 6, 14, 212,
                 100, 100, 0, 0, 1)});
    const Shot direct = printed(false), picture = printed(true);
    const Shot shots[] = {window(), exported(), direct, picture};
    const char* names[] = {"map window", "export", "direct print", "picture print"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(names[k]);
        EXPECT_GE(redFrameWidth(shots[k], 101, 112), 2);
    }
}

// The scale bar's label is written in the bar's blue on every surface.
TEST_F(SurfacesAlike, TheScaleBarsLabelIsBlueOnEverySurface)
{
    addRows({row(QStringLiteral("Maßstab"), QStringLiteral("Meter"), QStringLiteral("200"), 200, 0, 0, 0, 100, 420,
                 300, 425, 11)});
    const Shot direct = printed(false), picture = printed(true);
    const Shot shots[] = {window(), exported(), direct, picture};
    const char* names[] = {"map window", "export", "direct print", "picture print"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(names[k]);
        const Shot& s = shots[k];
        // Below the bar, round its middle.
        const QRect label = s.rect(110, 428, 290, 470);
        EXPECT_GT(s.share(label, pureBlue), 0.01);
        EXPECT_EQ(s.share(label, ink), 0);
    }
}

namespace {

struct KindRows {
    const char* name;
    // The rows of the kind; `n` names its point tables apart.
    std::function<QVector<fixture::Row>(int n)> rows;
    bool line = false;  // needs a point table named Linie<n> / Flaeche<n>
};

fixture::Row polyRow(const QString& id, int width, int style, int ra = -1)
{
    return row(id, QStringLiteral("Weg"), QStringLiteral("Arial"), -1, 12, 14, ra, 0, 0, width, style, 4);
}

}  // namespace

// Every kind drawn before a framed text leaves that text, on the exported
// picture and on the printed page, as it looks with nothing before it; the
// export leaves the map window's pen as it found it.
TEST_F(SurfacesAlike, EveryKindLeavesTheNextEntryAsItLooksAlone)
{
    entries::setStandardPalette();
    const KindRows kinds[] = {
        {"framed text",
         [](int) { return QVector<fixture::Row>{row("T", "Hallo Welt", "Arial", 12, 0, 14, 512, 100, 100, 0, 0, 0)}; }},
        {"rotated framed text",
         [](int) {
             return QVector<fixture::Row>{row("T", "Hallo Welt", "Arial<30", 12, 0, 14, 412, 100, 100, 0, 0, 0)};
         }},
        {"marked text",
         [](int) { return QVector<fixture::Row>{row("T", "Hallo Welt", "Arial", 12, 0, 14, 312, 100, 100, 0, 0, 200)}; }},
        {"symbol",
         [](int) { return QVector<fixture::Row>{row("S", "J", "Wingdings", 24, 0, 14, 412, 100, 100, 0, 0, 1)}; }},
        {"scale bar",
         [](int) {
             return QVector<fixture::Row>{row(QStringLiteral("Maßstab"), " m ", "500", 0, 0, 0, 0, 100, 100, 400, 110, 11)};
         }},
        {"dashed line", [](int n) { return QVector<fixture::Row>{polyRow(QStringLiteral("Linie%1").arg(n), 3, 2)}; },
         true},
        {"framed line",
         [](int n) { return QVector<fixture::Row>{polyRow(QStringLiteral("Linie%1").arg(n), 3, 1, 9)}; }, true},
        {"hatched area",
         [](int n) { return QVector<fixture::Row>{polyRow(QStringLiteral("Flaeche%1").arg(n), 1, 8, 0)}; }, true},
        {"outlined area",
         [](int n) { return QVector<fixture::Row>{polyRow(QStringLiteral("Flaeche%1").arg(n), 1, 1, -9)}; }, true},
        {"rectangle",
         [](int) { return QVector<fixture::Row>{row("Figur", "R", "F 1", 0, 0, 14, 612, 80, 80, 120, 90, 20)}; }},
        {"transparent hatched rectangle",
         [](int) { return QVector<fixture::Row>{row("Figur", "R", "F 3", 0, 0, 14, -300, 80, 80, 120, 90, 20)}; }},
        {"ellipse",
         [](int) { return QVector<fixture::Row>{row("Figur", "R", "F 8", 0, 0, 14, 412, 80, 80, 120, 90, 22)}; }},
        {"grid square",
         [](int) {
             const QString plan = QStringLiteral("Plan") + QChar(31);
             return QVector<fixture::Row>{row(plan, "A-1", "F 1", 40, 0, 15, 0, 100, 100, 40, 40, 16)};
         }},
    };
    const fixture::Row next =
        row(QStringLiteral("Next"), QStringLiteral("Danach"), QStringLiteral("Arial"), 12, 0, 14, 312, 560, 420, 0, 0, 0);
    struct PenOf {
        gdi::VbColor fore, fill;
        int fillStyle, width, style, mode;
        bool operator==(const PenOf&) const = default;
    };
    auto penOf = [](const gdi::Surface& s) {
        return PenOf{s.ForeColor(), s.FillColor(), s.FillStyle(), s.DrawWidth(), s.DrawStyle(), s.DrawMode()};
    };
    // The two pictures of the framed text, and the map window's pen after them.
    struct Pictures {
        QImage exported, printed;
        PenOf pen;
    };
    auto pictures = [&] {
        Pictures p;
        const PenOf before = penOf(::Map->surface());
        const Shot e = exported();
        p.exported = e.image.copy(e.rect(540, 400, 690, 450));
        p.pen = penOf(::Map->surface());
        EXPECT_TRUE(p.pen == before) << "width " << p.pen.width << " was " << before.width;
        const Shot d = printed(false);
        p.printed = d.image.copy(d.rect(540, 400, 690, 450));
        return p;
    };
    // Hides (or shows) every row added so far but the header.
    auto setShown = [](const QStringList& bookmarks, const QVector<int>& typs, bool shown) {
        dao::Recordset& rs = doc::rsMapData;
        for (int i = 0; i < bookmarks.size(); ++i) {
            rs.setBookmark(bookmarks[i]);
            rs.Edit();
            rs.Fields(QStringLiteral("Typ")) = shown ? typs[i] : -1000;
            rs.Update();
        }
    };
    int n = 0;
    for (const KindRows& k : kinds) {
        SCOPED_TRACE(k.name);
        ++n;
        QVector<fixture::Row> rows = k.rows(n);
        if (k.line)
            pointTable(rows[0][0].toString(), {{40, 40}, {300, 60}, {250, 300}, {60, 250}});
        rows << next;
        addRows(rows);
        // The bookmarks of the rows just added: the last ones of the table.
        QStringList bookmarks;
        QVector<int> typs;
        dao::Recordset& rs = doc::rsMapData;
        rs.MoveLast();
        for (int i = 0; i < rows.size(); ++i) {
            bookmarks.prepend(rs.Bookmark());
            typs.prepend(rs.Fields(QStringLiteral("Typ")).Value().toInt());
            rs.MovePrevious();
        }
        // The framed text alone: the kind's rows hidden.
        setShown(bookmarks.mid(0, bookmarks.size() - 1), typs.mid(0, typs.size() - 1), false);
        const Pictures alone = pictures();
        setShown(bookmarks.mid(0, bookmarks.size() - 1), typs.mid(0, typs.size() - 1), true);
        const Pictures after = pictures();
        EXPECT_TRUE(after.exported == alone.exported) << "exported";
        EXPECT_TRUE(after.printed == alone.printed) << "printed";
        setShown(bookmarks, typs, false);
    }
}

namespace {

// A run of drawn pixels across a line: its centre and its width, both in
// map pixels; the width counts each pixel by how far it has left the map's
// green (a line's edge pixel on a downsampled page is part green).
struct LineRun {
    double centre = 0, width = 0;
};

// The runs of drawn pixels, anything but the map's green, along a row of the
// shot at map y = at from map x `from` to `to` (across), or down a column at
// map x = at.
QList<LineRun> runsOf(const Shot& s, bool across, double at, double from, double to)
{
    QList<LineRun> out;
    const QPoint a = across ? s.at(from, at) : s.at(at, from), b = across ? s.at(to, at) : s.at(at, to);
    const int first = across ? a.x() : a.y(), last = across ? b.x() : b.y();
    const double origin = across ? s.left : s.top;
    int start = -1;
    double cover = 0;
    for (int i = first; i <= last + 1; ++i) {
        const QPoint p = across ? QPoint(i, a.y()) : QPoint(a.x(), i);
        const bool drawn = i <= last && s.image.valid(p) && !green(s.image.pixel(p));
        if (drawn && start < 0) {
            start = i;
            cover = 0;
        }
        if (drawn)
            cover += std::clamp((qGreen(kMapGreen) - qGreen(s.image.pixel(p))) / double(qGreen(kMapGreen)), 0.0, 1.0);
        if (!drawn && start >= 0) {
            out << LineRun{((start + i) / 2.0 - origin) / s.scale, cover / s.scale};
            start = -1;
        }
    }
    return out;
}

// The middle of the ink (drawn, not green, not white) inside a box of map
// pixels, in map pixels; NaN without any.
QPointF inkCentre(const Shot& s, const QRectF& box)
{
    const QRect r = s.rect(box.left(), box.top(), box.right(), box.bottom()).intersected(s.image.rect());
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (ink(s.image.pixel(x, y)))
                sx += x + 0.5, sy += y + 0.5, ++n;
    if (n == 0)
        return QPointF(std::nan(""), std::nan(""));
    return QPointF((sx / n - s.left) / s.scale, (sy / n - s.top) / s.scale);
}

}  // namespace

namespace {

// One run of the surfaces table: the printer's resolution, the print
// factors, whether only page 1 is printed, and whether a hatched figure and
// a filled area make the direct print compose each page as one picture.
struct TableCase {
    int dpi = 300;
    std::vector<double> factors;
    bool firstPageOnly = false;
    bool onePicture = false;
};

class SurfacesTable : public SurfacesAlike {
protected:
    void table(const TableCase& tc);
};

// Whether page 1 of the PDF holds a picture of at least `width` × `height`
// pixels (pdfimages' list).
bool holdsPicture(const QString& pdf, int width, int height)
{
    const QString list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("-f"),
                                                          QStringLiteral("1"), QStringLiteral("-l"),
                                                          QStringLiteral("1"), pdf});
    for (const QString& line : list.split(QLatin1Char('\n'))) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() > 4 && f[0] == QLatin1String("1") && f[3].toInt() >= width && f[4].toInt() >= height)
            return true;
    }
    return false;
}

}  // namespace

// Grid squares labelled along the map edge, the coordinate grid and entries
// over its lines, on every surface: the map window, the picture the preview
// cuts its pages from, an export at another size, and the pages of both
// print paths at the case's print factors. Each surface has a line exactly
// where the map window has one and as wide (within a pixel of a 150-dpi
// page), none where it has none, the labels beside the same squares, and
// the entries cover the grid's lines.
void SurfacesTable::table(const TableCase& tc)
{
    writeUtmCalibration(map);
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    ASSERT_TRUE(Load_CalFile());
    ASSERT_EQ(::Map->Grid, 20);
    testenv::host().reset();
    Printer.useFixedPrinter(QSizeF(210, 297), QMarginsF(4.3, 4.2, 4.3, 4.2), tc.dpi, QStringLiteral("Testdrucker A4"));
    Printer.device().setOutputFileName(pdf);
    // Squares of 100 map pixels labelled along the map edge, the last row
    // reaching past the map; then a title box and a filled rectangle over
    // the coordinate grid's lines at x 250, y 500 and x 750.
    const QString plan = QStringLiteral("Plan") + QChar(31);
    QVector<fixture::Row> rows{row(plan, "100 m", "Arial", 12, 0, 15, 0, 0, 2, 1000, 750, 17)};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 10; ++c)
            rows << row(plan, QString(QChar('A' + c)) + "-" + QString::number(r + 1), "0 - m", 100, 0, 15, 0,
                        c * 100, r * 100, 100, 100, 16);
    rows << row("Figur1", "R", "F 1", 0, 0, 15, 100, 220, 290, 60, 40, 20)
         << row("Figur2", "R", "F 1", 0, 0, 14, 100, 720, 470, 60, 60, 20);
    if (tc.onePicture) {
        // A transparent hatched rectangle and an area filled by masking in
        // square C-2, on page 1 at every factor and clear of the rows and
        // columns read: the direct print composes the page as one picture.
        pointTable(QStringLiteral("Flaeche1"), {{255, 105}, {295, 105}, {295, 140}, {255, 140}});
        rows << row("Figur3", "R", "F 3", 0, 0, 14, -300, 205, 105, 40, 35, 20)
             << row("Flaeche1", "", "Arial", -1, 12, 14, 0, 275, 120, 1, -1, 4);
    }
    addRows(rows);
    // Where the map window draws lines: the squares' inner edges and the
    // coordinate grid's lines inside the map.
    const QList<double> upright{100, 200, 250, 300, 400, 500, 600, 700, 750, 800, 900};
    const QList<double> level{100, 200, 250, 300, 400, 500, 600, 700};
    // Rows and columns clear of labels and entries where the lines are read.
    const double acrossAt[] = {175, 375, 680}, downAt[] = {150, 450, 850};

    // The lines of a shot showing map pixels `shown`: each expected one
    // within `tol` map pixels of where the map window has its middle, and
    // nothing else drawn.
    QList<LineRun> windowUpright, windowLevel;
    auto linesAlike = [&](const Shot& s, const QRectF& shown, double tol, bool reference, double labelRow = -1) {
        // Read from 3 map pixels inside the part shown, clear of the edge
        // labels along the map's top and left.
        const double x1 = std::max(30.0, shown.left() + 3), x2 = shown.right() - 3;
        const double y1 = std::max(30.0, shown.top() + 3), y2 = shown.bottom() - 3;
        // At 500 a square's edge and a coordinate line meet: each surface
        // lays its pens on its own half pixel there, so their union's width
        // is left out (each kind's width is read on its own elsewhere).
        auto expectedOf = [](const QList<double>& lines, const QList<LineRun>& inWindow, double lo, double hi) {
            QList<LineRun> out;
            for (int k = 0; k < lines.size(); ++k)
                if (lines[k] > lo + 1 && lines[k] < hi - 1) {
                    out << inWindow.value(k, LineRun{-100, 0});
                    if (lines[k] == 500)
                        out.last().width = -1;
                }
            return out;
        };
        auto text = [](const QList<LineRun>& runs) {
            QString t;
            for (const LineRun& r : runs)
                t += QStringLiteral(" %1 (%2)").arg(r.centre, 0, 'f', 1).arg(r.width, 0, 'f', 2);
            return t.toStdString();
        };
        // A line's width within a pixel of the shot.
        const double widthTol = 1 / s.scale + 0.01;
        auto alike = [&](const QList<LineRun>& runs, const QList<LineRun>& expected, const char* what, double at) {
            EXPECT_EQ(runs.size(), expected.size())
                << what << " at " << at << ":" << text(runs) << " where the map window has" << text(expected);
            for (int k = 0; k < std::min(runs.size(), expected.size()); ++k) {
                EXPECT_NEAR(runs[k].centre, expected[k].centre, tol) << what << " at " << at << ", line " << k;
                if (expected[k].width > 0) {
                    EXPECT_NEAR(runs[k].width, expected[k].width, widthTol)
                        << what << " at " << at << ", line " << k << " at " << runs[k].centre;
                }
            }
        };
        for (const double y : acrossAt) {
            if (y < y1 || y > y2)
                continue;
            const QList<LineRun> runs = runsOf(s, true, y, x1, x2);
            if (reference && y == acrossAt[0])
                windowUpright = runs;
            if (!reference)
                alike(runs, expectedOf(upright, windowUpright, x1, x2), "upright lines across", y);
        }
        // On paper the row of a row label: nothing but the lines right of
        // the label (no label again at a picture's edge).
        if (labelRow >= y1 && labelRow <= y2) {
            const double from = std::max(40.0, x1);
            alike(runsOf(s, true, labelRow, from, x2), expectedOf(upright, windowUpright, from, x2),
                  "upright lines across the label row", labelRow);
        }
        for (const double x : downAt) {
            if (x < x1 || x > x2)
                continue;
            const QList<LineRun> runs = runsOf(s, false, x, y1, y2);
            if (reference && x == downAt[0])
                windowLevel = runs;
            if (!reference)
                alike(runs, expectedOf(level, windowLevel, y1, y2), "level lines down", x);
        }
    };
    // The labels: column "B" centred over its square, row "2" beside its
    // square's middle. Where the coordinate grid labels the map's edge
    // inside the map (map window, pictures), the squares' labels stand
    // below and right of them; on paper the grid's labels are in the
    // margin: there the labels' other coordinate is compared between both
    // print paths only.
    const QRectF boxB(103, 1, 94, 40), box2(3, 110, 94, 80);
    QPointF windowB, window2;
    auto labelsAlike = [&](const Shot& s, bool columns, bool rowLabels, double tol) {
        if (columns) {
            EXPECT_NEAR(inkCentre(s, boxB).x(), windowB.x(), tol) << "column label B";
        }
        if (rowLabels) {
            EXPECT_NEAR(inkCentre(s, box2).y(), window2.y(), tol) << "row label 2";
        }
    };
    // The grid's line under the title box and the rectangle: their ground
    // only, no line drawn over them.
    auto entriesOver = [&](const Shot& s, const QRectF& shown) {
        const QRectF title(240, 300, 20, 20), figure(740, 490, 20, 20);
        for (const QRectF& r : {title, figure})
            if (shown.contains(r)) {
                const QRect px = s.rect(r.left(), r.top(), r.right(), r.bottom());
                EXPECT_EQ(s.share(px, ink), 0) << "line over the entry at " << r.x() << ", " << r.y();
            }
    };

    const Shot shown = window();
    if (qEnvironmentVariableIsSet("VK_KEEP_PAGE"))
        shown.image.save(qEnvironmentVariable("VK_KEEP_PAGE") + "-window.png");
    linesAlike(shown, QRectF(0, 0, 1000, 750), 0, true);
    ASSERT_EQ(windowUpright.size(), upright.size());
    ASSERT_EQ(windowLevel.size(), level.size());
    windowB = inkCentre(shown, boxB);
    window2 = inkCentre(shown, box2);
    ASSERT_NEAR(windowB.x(), 150, 3);
    ASSERT_NEAR(window2.y(), 150, 3);
    entriesOver(shown, QRectF(0, 0, 1000, 750));

    exchange::nExportScreenWidth = 1000;
    int mode = 2;
    exchange::Export_Bitmap(mode);
    const Shot preview{QImage(vb::ProgramFolder() + QStringLiteral("/Temp.bmp")), 1, 0, 0};
    exchange::nExportScreenWidth = 1500;
    mode = 2;
    exchange::Export_Bitmap(mode);
    const Shot larger{QImage(vb::ProgramFolder() + QStringLiteral("/Temp.bmp")), 1.5, 0, 0};
    for (const auto& [name, s] : {std::pair{"preview picture", &preview}, std::pair{"export at 1500", &larger}}) {
        SCOPED_TRACE(name);
        linesAlike(*s, QRectF(0, 0, 1000, 750), 1, false);
        labelsAlike(*s, true, true, 1.5);
        entriesOver(*s, QRectF(0, 0, 1000, 750));
    }

    for (const double factor : tc.factors) {
        SCOPED_TRACE(factor);
        setHeader({{"Xline", 2}, {"Yline", int(std::lround(factor * 1000))}, {"Größe", 10}, {"VG", 10},
                   {"HG", 10}, {"RA", 10}});
        Get_Druckeinstellung();
        Set_Druckseite();
        const int across = ::Map->X_Seiten, pages = tc.firstPageOnly ? 1 : ::Map->Seitenzahl;
        // Map pixels per paper millimetre; a page's share of the map.
        const double perMm = doc::nMapWidth / doc::dMapWidthMM / factor;
        const double pageW = dDruckBreite * perMm, pageH = dDruckHoehe * perMm;
        const double scale = kDpi / 25.4 / perMm;
        // One pixel of the 150-dpi page in map pixels, and the map window's
        // own pixel the lines were read in.
        const double tol = 1 / scale + 0.5;
        std::vector<QImage> images[2];
        for (const bool picturePath : {false, true}) {
            ::frmMDI->DruckVelkor = picturePath;
            testenv::host().answerPrint(range(1, pages));
            Karte_Drucken();
            ::frmMDI->DruckVelkor = false;
            EXPECT_TRUE(testenv::host().messages().isEmpty());
            ASSERT_EQ(pdfPages(pdf), pages);
            if (tc.onePicture && !picturePath) {
                // The page's map area at the printer's resolution.
                EXPECT_TRUE(holdsPicture(pdf, int(dDruckBreite * tc.dpi / 25.4 * 0.9),
                                         int(dDruckHoehe * tc.dpi / 25.4 * 0.9)));
            }
            for (int p = 1; p <= pages; ++p) {
                images[picturePath].push_back(pdfImage(pdf, p, kDpi, dir));
                if (qEnvironmentVariableIsSet("VK_KEEP_PAGE"))
                    images[picturePath].back().save(QStringLiteral("%1-%2-%3-%4.png")
                                                        .arg(qEnvironmentVariable("VK_KEEP_PAGE"))
                                                        .arg(factor)
                                                        .arg(picturePath ? "bild" : "direkt")
                                                        .arg(p));
            }
            QFile::remove(pdf);
        }
        for (int p = 0; p < pages; ++p) {
            const int c = p % across, r = p / across;
            const QRectF shownPart(c * pageW, r * pageH, std::min(pageW, 1000 - c * pageW),
                                   std::min(pageH, 750 - r * pageH));
            for (const bool picturePath : {false, true}) {
                SCOPED_TRACE(std::string(picturePath ? "picture print" : "direct print") + " page " +
                             std::to_string(p + 1));
                const Shot s{images[picturePath][std::size_t(p)], scale, (14.3 - c * dDruckBreite) * kDpi / 25.4,
                             (14.2 - r * dDruckHoehe) * kDpi / 25.4};
                linesAlike(s, shownPart, tol, false, window2.y());
                // The labels on the top row of pages and the left column,
                // alike on both paths.
                const bool columns = r == 0 && shownPart.contains(boxB), rowLabels = c == 0 && shownPart.contains(box2);
                labelsAlike(s, columns, rowLabels, 2 * tol);
                if (picturePath) {
                    const Shot d{images[0][std::size_t(p)], s.scale, s.left, s.top};
                    for (const auto& [box, shows] : {std::pair{boxB, columns}, std::pair{box2, rowLabels}})
                        if (shows) {
                            const QPointF a = inkCentre(s, box), b = inkCentre(d, box);
                            // Drawn by two text renderers at their own
                            // sizes: within three pixels of the page.
                            EXPECT_NEAR(a.x(), b.x(), 3 / scale) << "label at " << box.x() << ", " << box.y();
                            EXPECT_NEAR(a.y(), b.y(), 3 / scale) << "label at " << box.x() << ", " << box.y();
                        }
                }
                entriesOver(s, shownPart);
                // Nothing beyond the map area but the grid's labels: no
                // square past the map's right or lower edge.
                const QRect beyond = s.rect(shownPart.right() + 2, shownPart.top() + 30, shownPart.right() + 20,
                                            shownPart.bottom() - 30);
                if (c == across - 1) {
                    EXPECT_EQ(s.share(beyond.intersected(s.image.rect()), ink), 0) << "right of the map";
                }
                if (c == across - 1 && r == ::Map->Seitenzahl / across - 1) {
                    const QRect below = s.rect(shownPart.left() + 30, shownPart.bottom() + 2,
                                               shownPart.right() - 30, shownPart.bottom() + 12);
                    EXPECT_EQ(s.share(below.intersected(s.image.rect()), ink), 0) << "below the map";
                }
            }
        }
    }
}

TEST_F(SurfacesTable, GridSquaresCoordinateGridAndEntriesAlikeOnEverySurfaceAndPage)
{
    // 300 dpi: every page read back, at a sixteenth of the pixels of the
    // run below.
    table({300, {1.0, 2.278, 3.0}, false, false});
}

// The same at the resolution of the PDF printer the print dialog offers
// (1200 dpi), on pages the direct print composes as one picture: there a
// line of one printer dot is a fiftieth of a millimetre and vanishes. Page 1
// only, which shows both edges' labels: a page is some 130 million pixels.
TEST_F(SurfacesTable, AtThePdfPrintersResolutionOnPagesComposedAsOnePicture)
{
    const int dpi = QPrinter(QPrinter::HighResolution).resolution();
    ASSERT_GE(dpi, 1200);
    table({dpi, {1.0, 2.278, 3.0}, true, true});
}

namespace {

// The centres (map pixels) of the runs of pixels for which the test holds
// along a row of the shot at map y = at, from map x `from` to `to`.
QList<double> runCentres(const Shot& s, double at, double from, double to, const std::function<bool(QRgb)>& test)
{
    QList<double> out;
    const QPoint a = s.at(from, at), b = s.at(to, at);
    int start = -1;
    for (int x = a.x(); x <= b.x() + 1; ++x) {
        const bool hit = x <= b.x() && s.image.valid(x, a.y()) && test(s.image.pixel(x, a.y()));
        if (hit && start < 0)
            start = x;
        if (!hit && start >= 0) {
            out << ((start + x) / 2.0 - s.left) / s.scale;
            start = -1;
        }
    }
    return out;
}

// The mean distance between neighbours, NaN with fewer than two.
double meanStep(const QList<double>& centres)
{
    return centres.size() < 2 ? std::nan("") : (centres.last() - centres.first()) / (centres.size() - 1);
}

}  // namespace

// A dashed line is cut into dashes of the same length on every surface, the
// picture print at every print factor too: its walk's dots are scaled to the
// page's picture as the line's width is.
TEST_F(SurfacesAlike, ADashedLineHasTheMapWindowsDashesOnEverySurface)
{
    // Red, 3 map pixels wide, dashed, on white ground.
    pointTable(QStringLiteral("Linie1"), {{60, 150}, {300, 150}});
    addRows({row(QStringLiteral("Linie1"), QStringLiteral(""), QStringLiteral("Arial"), -1, 12, 15, -1, 60, 150, 3, 2,
                 4)});
    const Shot shown = window();
    // The gaps the white dots cut, along the line's middle.
    const double inWindow = meanStep(runCentres(shown, 151, 65, 295, white));
    ASSERT_GT(inWindow, 5);
    const Shot exportedShot = exported();
    EXPECT_NEAR(meanStep(runCentres(exportedShot, 151, 65, 295, white)), inWindow, 0.5) << "export";
    for (const double factor : {1.0, 3.0}) {
        SCOPED_TRACE(factor);
        for (const bool throughPicture : {false, true}) {
            const Shot s = printedAt(factor, throughPicture);
            EXPECT_NEAR(meanStep(runCentres(s, 151, 65, 295, white)), inWindow, 0.5)
                << (throughPicture ? "picture print" : "direct print");
        }
    }
}

// The scale bar's label is as wide on every surface as in the map window;
// with the font factor ("Schriftgröße") 2 the preview's picture and both
// print paths write it twice as wide, the paper as its preview.
TEST_F(SurfacesAlike, TheScaleBarsLabelIsAsWideOnEverySurface)
{
    addRows({row(QStringLiteral("Maßstab"), QStringLiteral("Meter"), QStringLiteral("200"), 200, 0, 0, 0, 100, 300,
                 300, 305, 11)});
    // The label's width in map pixels, between the bar's end marks.
    auto labelWidth = [](const Shot& s) {
        const QRect box = boxOf(s.image, s.rect(110, 310, 290, 360), pureBlue);
        return box.isEmpty() ? 0.0 : box.width() / s.scale;
    };
    const double inWindow = labelWidth(window());
    ASSERT_GT(inWindow, 30);
    for (const double fontFactor : {1.0, 2.0}) {
        SCOPED_TRACE(fontFactor);
        landscape2x2();
        laidOut_ = true;
        doc::dSchriftFaktor = fontFactor;
        const Shot direct = printed(false), picture = printed(true);
        const Shot shots[] = {exported(), direct, picture};
        const char* names[] = {"export", "direct print", "picture print"};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(labelWidth(shots[k]) / (inWindow * fontFactor), 1.0, 0.08) << names[k];
    }
    doc::dSchriftFaktor = 1;
}

// A line's arrowhead in the exported picture is the map window's: as long,
// outlined with the line's pen, and filled right up to its edges.
TEST_F(SurfacesAlike, AnArrowheadIsExportedAsTheMapWindowDrawsIt)
{
    // A red line 2 map pixels wide rising to the right, a filled arrow of
    // 6 × 4 mm at its end (as the demo's "Zum Hof").
    pointTable(QStringLiteral("Linie1"), {{180, 330}, {290, 260}});
    addRows({row(QStringLiteral("Linie1 - P0011L006B004"), QStringLiteral(""), QStringLiteral("Arial"), -1, 12, 15,
                 -1, 180, 330, 2, 1, 4)});
    const Shot shots[] = {window(), exported()};
    const QRect around(240, 220, 80, 80);
    const QRect head = boxOf(shots[0].image, around, redFrame);
    ASSERT_GT(head.width(), 15);
    EXPECT_EQ(boxOf(shots[1].image, around, redFrame), head);
    // Inside the window's head, the export is red as well.
    int red = 0, missing = 0;
    for (int y = head.top(); y <= head.bottom(); ++y)
        for (int x = head.left(); x <= head.right(); ++x)
            if (redFrame(shots[0].image.pixel(x, y))) {
                ++red;
                missing += redFrame(shots[1].image.pixel(x, y)) ? 0 : 1;
            }
    EXPECT_LT(missing, red / 50) << missing << " of " << red;
}
