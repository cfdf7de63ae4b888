// The graticule of a geographic calibration: its computation from the
// fitted lines, its drawing over the map window, the options page that
// sets its spacing, labels and style, and the list of spacings.
#include "GridDialogFixture.h"

#include "calibration/CalibrationModel.h"
#include "calibration/DegreeTexts.h"
#include "calibration/GeoReference.h"
#include "calibration/Graticule.h"
#include "calibration/ToolWindows.h"
#include "common/GraticuleMath.h"
#include "common/StandardColours.h"
#include "platform/runtime/Numbers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>

using namespace tooltest;

namespace {

using tiklon::arrBGridLines;
using tiklon::arrBGridPts;
using tiklon::arrBParm;
using tiklon::arrGeoRfPkt;
using tiklon::arrLGridLines;
using tiklon::arrLGridPts;
using tiklon::GridPoint;


// Nine points on straight rows y and columns x with these degrees, the six
// lines fitted and completed, on the map size in effect (or a new one).
void calibrate(const std::array<int, 3>& x, const std::array<int, 3>& y, const std::array<double, 3>& lons,
               const std::array<double, 3>& lats, int width = 0, int height = 0)
{
    if (width > 0) {
        tiklon::nMapWidth = width;
        tiklon::nMapHeight = height;
    }
    tiklon::strMapPath = testenv::tempDir() + QStringLiteral("/Karte.bmp");
    tiklon::Dim_Geo_Linien();
    tiklon::nGeoFormat = true;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            place(3 * r + c + 1, x[size_t(c)], y[size_t(r)], lons[size_t(c)], lats[size_t(r)]);
    for (std::int16_t k = 1; k <= 3; ++k)
        tiklon::Make_Ref_Geolines(k, k);
    tiklon::Complete_GeoLines();
    ASSERT_TRUE(tiklon::bGeoLinesComplete);
}

// The straight calibration of a map 2000 × 1000: 800 pixels per degree of
// latitude, 600 per degree of longitude.
void straight(const std::array<double, 3>& lons, const std::array<double, 3>& lats)
{
    calibrate({100, 1000, 1900}, {100, 500, 900}, lons, lats, 2000, 1000);
}

QStringList labels(const std::vector<tiklon::GeoGridLine>& lines)
{
    QStringList v;
    for (size_t i = 1; i < lines.size(); ++i)
        v << lines[i].Label.trimmed();
    return v;
}

std::vector<float> grads(const std::vector<tiklon::GeoGridLine>& lines)
{
    std::vector<float> v;
    for (size_t i = 1; i < lines.size(); ++i)
        v.push_back(lines[i].Grad);
    return v;
}

bool noPoint(const GridPoint& p)
{
    return p.x == -10000 && p.y == -10000;
}

class Graticule : public GridDialog {};

// --- computation ---------------------------------------------------------------------------

TEST_F(Graticule, IntervalsMakeLinesAndLabelsAsTheTableSays)
{
    struct Case {
        const char* what;
        std::array<double, 3> lons, lats;
        float interval;
        QStringList latitudeLabels;  // expected among the labels
        QStringList longitudeLabels;
    };
    const Case cases[] = {
        {"whole degrees from 47.3", {8.5, 10, 11.5}, {47.3, 46.8, 46.3}, 1, {"B48°", "B47°", "B46°", "B45°"}, {}},
        {"halves", {8.5, 10, 11.5}, {1, 0.5, 0}, 0.5f, {"B1,0°", "B,5°", "B,0°"}, {}},
        {"a whole degree at 0", {8.5, 10, 11.5}, {1, 0.5, 0}, 1, {"B1°", "B°"}, {}},
        {"negative halves", {-3, -1.5, 0}, {-12, -12.5, -13}, 0.5f, {"B-12,5°"}, {"L-3,0°", "L-1,5°"}},
        {"negative whole degrees", {-3, -1.5, 0}, {-12, -12.5, -13}, 1, {"B-12°"}, {"L-3°", "L-2°"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        straight(c.lons, c.lats);
        tiklon::Calc_GeoGrid(c.interval);
        const QStringList b = labels(arrBGridLines);
        const QStringList l = labels(arrLGridLines);
        for (const QString& want : c.latitudeLabels)
            EXPECT_TRUE(b.contains(want)) << want.toStdString() << " in " << b.join(' ').toStdString();
        for (const QString& want : c.longitudeLabels)
            EXPECT_TRUE(l.contains(want)) << want.toStdString() << " in " << l.join(' ').toStdString();
        EXPECT_EQ(tiklon::nGMSMode, 0);
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // Interval 1 from 47.3: the lines 48.3 … 45.3 north to south; the first
    // line beyond the map on either side stays, marked without points.
    straight({8.5, 10, 11.5}, {47.3, 46.8, 46.3});
    tiklon::Calc_GeoGrid(1);
    EXPECT_EQ(tiklon::strGeoDiv, QStringLiteral("1"));
    const std::vector<float> b = grads(arrBGridLines);
    ASSERT_EQ(b.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(b[i], 48.3 - double(i), 1e-4);
    ASSERT_EQ(arrBGridPts.size(), 5u);
    EXPECT_TRUE(noPoint(arrBGridPts[1][1]));
    EXPECT_FALSE(noPoint(arrBGridPts[2][1]));
    EXPECT_EQ(arrBGridPts[2][1].y, 100);
    EXPECT_EQ(arrBGridPts[3][1].y, 900);
    EXPECT_TRUE(noPoint(arrBGridPts[4][1]));
    // The longitude lines beyond the map (7.5 and 12.5) are dropped.
    const std::vector<float> l = grads(arrLGridLines);
    ASSERT_EQ(l.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(l[i], 8.5 + double(i), 1e-4);
    EXPECT_EQ(arrLGridPts.size(), 5u);
    EXPECT_EQ(arrLGridPts[2][1].x, 700);
    EXPECT_EQ(arrLGridLines[4].x0, 1900);

    // Interval 0 computes nothing and keeps the arrays.
    tiklon::Calc_GeoGrid(0);
    EXPECT_EQ(grads(arrBGridLines).size(), 4u);
    EXPECT_EQ(grads(arrLGridLines).size(), 4u);
    EXPECT_EQ(tiklon::nTeilmodus, 0);
}

TEST_F(Graticule, MinutesLabelsMasksAndThinning)
{
    straight({8.5, 10, 11.5}, {47.5, 47, 46.5});
    tiklon::nGeoFormat = false;  // GMS while the dialog is closed
    tiklon::strGeoText3 = QStringLiteral("30'");
    tiklon::nLabel = 1;
    tiklon::Calc_GeoGrid(0.5f);
    EXPECT_EQ(tiklon::strGeoDiv, QStringLiteral("0,5"));
    EXPECT_EQ(tiklon::Format_Dezimal(), QStringLiteral("###.0"));
    EXPECT_TRUE(labels(arrBGridLines).contains(QStringLiteral("B47°30'"))) << labels(arrBGridLines).join(' ').toStdString();
    // Longitudes in the shortened form of three-digit degrees.
    EXPECT_TRUE(labels(arrLGridLines).contains(QStringLiteral("L09°30'"))) << labels(arrLGridLines).join(' ').toStdString();
    EXPECT_EQ(tiklon::nGMSMode, 0);

    // Every second label kept: lines 2, 4, … keep theirs.
    tiklon::nGeoFormat = true;
    tiklon::nLabel = 2;
    tiklon::Calc_GeoGrid(0.5f);
    const QStringList b = labels(arrBGridLines);
    ASSERT_GE(b.size(), 4);
    for (int i = 0; i < b.size(); ++i)
        EXPECT_EQ(b[i].isEmpty(), i % 2 == 0) << i;

    struct Mask {
        const char* text;
        const char* mask;
    };
    for (const Mask& m : {Mask{"0,25", "###.0#"}, {"2", "###"}, {"0,02", "###.0#"}, {"", "###"}}) {
        tiklon::strGeoDiv = QString::fromUtf8(m.text);
        EXPECT_EQ(tiklon::Format_Dezimal(), QString::fromUtf8(m.mask)) << m.text;
    }
}

TEST_F(Graticule, The501stLineIsRefusedAndNotCounted)
{
    straight({8.5, 10, 11.5}, {49, 48.5, 48});
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    tiklon::Calc_GeoGrid(0.0005f);
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("Fehler: zuviele Teillinien"));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler: geogr. Längengrade unterteilen"));
    EXPECT_EQ(arrBGridLines.size(), 501u);
    EXPECT_EQ(arrBGridPts.size(), 501u);
    EXPECT_EQ(arrLGridLines.size(), 501u);
    EXPECT_EQ(arrLGridPts.size(), 501u);
    // Lines run north to south and west to east after both passes.
    EXPECT_GT(arrBGridLines[1].Grad, arrBGridLines[500].Grad);
    EXPECT_LT(arrLGridLines[1].Grad, arrLGridLines[500].Grad);
}

TEST_F(Graticule, AnUnevenScaleEndsThePassWhereTheCircleEnds)
{
    // Anchors 10 and 390 pixels apart: an uneven scale, the circle through
    // (49, 100), (48.5, 110), (48, 500) in the degree-pixel plane.
    calibrate({100, 1000, 1900}, {100, 110, 500}, {8.5, 10, 11.5}, {49, 48.5, 48}, 2000, 1000);
    float ppd = 0;
    tiklon::strGeoDiv = QStringLiteral("0,1");
    EXPECT_EQ(tiklon::Teilmodus('B', ppd), 2);
    EXPECT_EQ(tiklon::Teilmodus('L', ppd), 1);
    EXPECT_FLOAT_EQ(ppd, 600);
    tiklon::Calc_GeoGrid(0.1f);
    float cx = 0, cy = 0, r = 0;
    graticule::Kreis_3Punkte(49, 100, 48.5f, 110, 48, 500, cx, cy, r);
    const double r2 = double(r) * r;
    ASSERT_GT(arrBGridLines.size(), 1u);
    for (size_t i = 1; i < arrBGridLines.size(); ++i) {
        const double g = arrBGridLines[i].Grad;
        EXPECT_GE(r2 - (cx - g) * (cx - g), 1) << g;
    }
    // The southmost line is the last within the circle: the next step is not.
    const double south = arrBGridLines.back().Grad - 0.1f;
    EXPECT_LT(r2 - (cx - south) * (cx - south), 1);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// The independent check: a Lambert conformal conic sheet, the graticule at
// 0.25°; the computed parallels 48.25° and 48.75° against PROJ.
TEST_F(Graticule, ComputedParallelsLieOnProjsParallels)
{
    QFile f(QStringLiteral(VK_FIXTURES_DIR "/calibration/sheets/lcc-points.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    struct Projected {
        double lat, x, y;
    };
    std::vector<Projected> parallels;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QList<QByteArray> v = raw.split('\t');
        if (v[0] == "M") {
            tiklon::nMapWidth = v[1].toInt();
            tiklon::nMapHeight = v[2].toInt();
            tiklon::Dim_Geo_Linien();
            tiklon::nGeoFormat = true;
        } else if (v[0] == "P") {
            place(v[1].toInt(), v[4].toInt(), v[5].toInt(), v[2].toDouble(), v[3].toDouble());
        } else if (v[0] == "G") {
            parallels.push_back({v[2].toDouble(), v[3].toDouble(), v[4].toDouble()});
        }
    }
    ASSERT_EQ(parallels.size(), 16u);
    tiklon::strMapPath = testenv::tempDir() + QStringLiteral("/Karte.bmp");
    for (std::int16_t k = 1; k <= 3; ++k)
        tiklon::Make_Ref_Geolines(k, k);
    tiklon::Complete_GeoLines();
    ASSERT_TRUE(tiklon::bGeoLinesComplete);
    tiklon::Calc_GeoGrid(0.25f);
    // The line's y at x, between its two points around x.
    const auto lineY = [](const std::vector<GridPoint>& col, double x) {
        for (size_t j = 1; j + 1 < col.size(); ++j) {
            const GridPoint& a = col[j];
            const GridPoint& b = col[j + 1];
            if (noPoint(a) || noPoint(b))
                break;
            if (a.x <= x && x <= b.x)
                return a.y + (b.y - a.y) * (x - a.x) / double(b.x - a.x);
        }
        return std::nan("");
    };
    // Interpolated between fitted lines 1 and 3 by the fraction its degrees
    // give on the anchors, sample by sample, from courses of whole pixels:
    // within 1.5 pixels (150 m) of PROJ across the sheet (measured: 1.25).
    for (const Projected& p : parallels) {
        SCOPED_TRACE(testing::Message() << p.lat << " " << p.x);
        size_t line = 0;
        for (size_t i = 1; i < arrBGridLines.size(); ++i)
            if (std::fabs(arrBGridLines[i].Grad - p.lat) < 1e-4)
                line = i;
        ASSERT_GT(line, 0u);
        EXPECT_NEAR(lineY(arrBGridPts[line], p.x), p.y, 1.5);
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// --- drawing ---------------------------------------------------------------------------------

class GraticuleDrawing : public GridDialog {
protected:
    // The tool with a 400 × 300 map, the straight calibration on it, the
    // grid light red and one pixel wide.
    tiklon::forms::Map& setUpMap()
    {
        open(18, 400, 300);
        tiklon::forms::Map& m = *tiklon::Map;
        calibrate({20, 200, 380}, {20, 150, 280}, {8.5, 10, 11.5}, {49, 48.5, 48});
        tiklon::nGridHG = 12;
        tiklon::nGridRA = 1;
        tiklon::nLabel = 1;
        tiklon::dDiv = 0;
        testenv::host().reset();
        return m;
    }

    static bool red(int x, int y)
    {
        return shown(x, y) == (gdi::toQRgb(common::standardColour(12)) | 0xff000000u);
    }

    // Whether the grid colour lies within one pixel of (x, y).
    static bool redNear(int x, int y)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (red(x + dx, y + dy))
                    return true;
        return false;
    }

    static int count(const QString& prefix)
    {
        int n = 0;
        for (const tiklon::WrittenGeoLabel& l : tiklon::writtenGeoLabels())
            n += l.text.startsWith(prefix);
        return n;
    }
};

TEST_F(GraticuleDrawing, FittedOrComputedLinesWithTheirLabels)
{
    tiklon::forms::Map& m = setUpMap();
    ASSERT_EQ(m.Bzf, 1.0f);
    ASSERT_EQ(m.SX, 0);
    // Spacing 0: the three fitted lines of each family with their labels.
    tiklon::Redraw_Map();
    for (int y : {20, 150, 280})
        EXPECT_TRUE(redNear(300, y)) << y;
    for (int x : {20, 200, 380})
        EXPECT_TRUE(redNear(x, 90)) << x;
    EXPECT_FALSE(redNear(300, 90));
    EXPECT_EQ(count(QStringLiteral("B")), 3);
    EXPECT_EQ(count(QStringLiteral("L")), 3);
    for (const tiklon::WrittenGeoLabel& l : tiklon::writtenGeoLabels()) {
        if (l.text.startsWith(QLatin1Char('B'))) {
            EXPECT_EQ(l.x, 2);
        } else {
            EXPECT_EQ(l.y, 2);
        }
    }
    // The label of latitude line 2 is written in the grid colour beside it.
    EXPECT_TRUE(m.surface().screenImage().copy(2, 135, 40, 20).pixelColor(QPoint(0, 0)).isValid());

    // Spacing 0.25: the computed lines, 65 pixels apart in latitude.
    tiklon::Calc_GeoGrid(0.25f);
    tiklon::dDiv = 0.25f;
    tiklon::Redraw_Map();
    for (int y : {20, 85, 150, 215, 280})
        EXPECT_TRUE(redNear(300, y)) << y;
    for (int x : {20, 80, 140, 200})
        EXPECT_TRUE(redNear(x, 90)) << x;
    EXPECT_EQ(count(QStringLiteral("B")), int(arrBGridLines.size()) - 1 - 2 /* two beyond the map */);

    // No labels with nLabel 0.
    tiklon::nLabel = 0;
    tiklon::Redraw_Map();
    EXPECT_TRUE(tiklon::writtenGeoLabels().empty());
    EXPECT_TRUE(redNear(300, 85));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(GraticuleDrawing, SkippedFittedLines)
{
    tiklon::forms::Map& m = setUpMap();
    (void)m;
    // A latitude line whose first sample is 0 is not drawn.
    tiklon::arrBCourse.lines[2][1] = 0;
    tiklon::Redraw_Map();
    EXPECT_FALSE(redNear(300, 150));
    EXPECT_TRUE(redNear(300, 20));
    EXPECT_EQ(count(QStringLiteral("B")), 2);

    // Latitude line 1 with step 0: no latitude lines and no labels; the
    // longitude lines are drawn all the same.
    arrBParm[1].S = 0;
    tiklon::Redraw_Map();
    EXPECT_FALSE(redNear(300, 20));
    EXPECT_TRUE(redNear(200, 90));
    EXPECT_EQ(count(QStringLiteral("B")), 0);
    EXPECT_EQ(count(QStringLiteral("L")), 3);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(GraticuleDrawing, CrowdedLabelsAreLeftOut)
{
    setUpMap();
    // 0.01°: latitude lines 2.6 pixels apart, longitude lines 1.2.
    tiklon::Calc_GeoGrid(0.01f);
    tiklon::dDiv = 0.01f;
    tiklon::Redraw_Map();
    std::vector<tiklon::WrittenGeoLabel> b, l;
    for (const tiklon::WrittenGeoLabel& w : tiklon::writtenGeoLabels())
        (w.text.startsWith(QLatin1Char('B')) ? b : l).push_back(w);
    ASSERT_GE(b.size(), 2u);
    ASSERT_GE(l.size(), 2u);
    EXPECT_LT(b.size(), arrBGridLines.size() / 2);
    EXPECT_LT(l.size(), arrLGridLines.size() / 2);
    gdi::Surface& s = tiklon::Map->surface();
    const double letter = s.TextHeight(QStringLiteral("A"));
    for (size_t i = 1; i < b.size(); ++i)
        EXPECT_GE(b[i].y - b[i - 1].y, std::floor(letter)) << i;
    // Each longitude label starts at or after the print zone (14 widths of
    // "x") that follows the previous one's end.
    const double zone = 14 * s.TextWidth(QStringLiteral("x"));
    ASSERT_GT(zone, 0);
    for (size_t i = 1; i < l.size(); ++i) {
        const double end = l[i - 1].x + s.TextWidth(l[i - 1].text);
        EXPECT_GE(l[i].x, (std::floor(end / zone) + 1) * zone - 0.5) << i;
    }
}

TEST_F(GraticuleDrawing, LinesThatLeaveAreNotFollowed)
{
    tiklon::forms::Map& m = setUpMap();
    tiklon::dDiv = 1;
    const int W = m.ViewBr, H = m.ViewHo;
    ASSERT_GT(W, 300);
    ASSERT_GT(H, 200);
    // A latitude line out to the right and back, a longitude line out at
    // the bottom and back, a line wholly left of the window.
    arrBGridLines.assign(3, tiklon::GeoGridLine{});
    arrBGridLines[1].Label = QStringLiteral("B1°");
    arrBGridLines[2].Label = QStringLiteral("B2°");
    arrBGridPts = {{},
                   {{0, 0}, {10, 50}, {W + 50, 50}, {W + 60, 50}, {10, 100}, {-10000, -10000}},
                   {{0, 0}, {-50, 30}, {-40, 200}, {-30, 250}, {-10000, -10000}}};
    arrLGridLines.assign(2, tiklon::GeoGridLine{});
    arrLGridLines[1].Label = QStringLiteral("L1°");
    arrLGridPts = {{}, {{0, 0}, {250, 10}, {250, H + 50}, {260, H + 60}, {280, 20}, {-10000, -10000}}};
    tiklon::Redraw_Map();
    EXPECT_TRUE(redNear(100, 50));
    EXPECT_FALSE(redNear(100, 75));  // the way back from the right
    EXPECT_TRUE(redNear(250, 100));
    EXPECT_FALSE(redNear(270, 100));  // the way back from the bottom
    EXPECT_EQ(count(QStringLiteral("B1")), 1);
    EXPECT_EQ(count(QStringLiteral("B2")), 0);  // wholly left: no segment, no label
    EXPECT_EQ(count(QStringLiteral("L1")), 1);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// The example map with a graticule of 0.005° over it, as the docs show it:
// VK_SCREENSHOT_TIKLON_GRATICULE names the file to write; the map then lies
// in the neutral map folder of scripts/screenshots (VK_SHOT_HOME), as the
// caption shows it.
TEST_F(GraticuleDrawing, TheExampleMapShowsALabelledGraticule)
{
    const QByteArray screenshot = qgetenv("VK_SCREENSHOT_TIKLON_GRATICULE");
    const QString home = qEnvironmentVariable("VK_SHOT_HOME");
    QString folder = testenv::tempDir();
    if (!screenshot.isEmpty() && !home.isEmpty()) {
        folder = home + QStringLiteral("/Karten");
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString map = folder + QStringLiteral("/Karte.bmp");
    QFile::remove(map);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VK_BIN_DIR "/Beispiele/Karte.bmp"), map));
    tiklon::forms::frmMDI& main = start({map});
    main.resize(1280, 860);
    main.show();
    QCoreApplication::processEvents();
    tiklon::forms::Map& m = *tiklon::Map;
    ASSERT_EQ(tiklon::nMapWidth, 1600);
    tiklon::Dim_Geo_Linien();
    tiklon::nGeoFormat = true;
    // Meridians 9.50°, 9.55°, 9.60° leaning east, parallels 50.60°, 50.58°,
    // 50.56° bent south towards the edges.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const double y0 = 140 + 460 * r;
            const double x = 150 + 650 * c + 0.04 * y0;
            const double y = y0 + 0.00004 * (x - 800) * (x - 800);
            place(3 * r + c + 1, vb::CLng(x), vb::CLng(y), 9.5 + 0.05 * c, 50.6 - 0.02 * r);
        }
    }
    tiklon::strMapPath = map;
    for (std::int16_t k = 1; k <= 3; ++k)
        tiklon::Make_Ref_Geolines(k, k);
    tiklon::Complete_GeoLines();
    ASSERT_TRUE(tiklon::bGeoLinesComplete);
    m.Grid = 18;
    tiklon::nGridHG = 12;
    tiklon::nGridRA = 1;
    tiklon::nLabel = 1;
    tiklon::strGridLabelFont = QStringLiteral("Arial");
    tiklon::nGridLabelSize = 9;
    tiklon::nGridLabelBold = 1;
    tiklon::strGeoText3 = QStringLiteral(" .005°");
    tiklon::dDiv = 0.005f;
    tiklon::Calc_GeoGrid(tiklon::dDiv);
    tiklon::Redraw_Map();
    QCoreApplication::processEvents();
    EXPECT_GE(count(QStringLiteral("B")), 5);
    EXPECT_GE(count(QStringLiteral("L")), 4);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();
    if (!screenshot.isEmpty()) {
        EXPECT_TRUE(main.grab().toImage().save(QString::fromLocal8Bit(screenshot)));
    }
}

// --- the options page ------------------------------------------------------------------------

TEST_F(Graticule, LabelChoiceSetsNLabelAndRebuildsOnlyAGraticuleWithASpacing)
{
    frmGrid& d = open(18, 400, 300);
    calibrate({20, 200, 380}, {20, 150, 280}, {8.5, 10, 11.5}, {49, 48.5, 48});
    frmGrid::selectQuietly(d.optGeogr);
    struct Case {
        int index;
        int nLabel;
    };
    for (const Case& c : {Case{4, 5}, {0, 1}, {9, 10}}) {
        d.cmbBeschrift->setCurrentIndex(c.index);
        d.cmbBeschrift_Click();
        EXPECT_EQ(tiklon::nLabel, c.nLabel) << c.index;
    }
    // dDiv 0: nothing is computed or redrawn.
    tiklon::dDiv = 0;
    tiklon::Map->surface().PSet(5, 5, common::standardColour(14));
    d.cmbBeschrift->setCurrentIndex(2);
    d.cmbBeschrift_Click();
    EXPECT_EQ(tiklon::nLabel, 3);
    EXPECT_LE(arrBGridLines.size(), 1u);
    EXPECT_EQ(shown(5, 5), gdi::toQRgb(common::standardColour(14)) | 0xff000000u);
    // With a spacing the graticule is rebuilt with the new thinning.
    tiklon::dDiv = 0.25f;
    d.cmbBeschrift->setCurrentIndex(1);
    d.cmbBeschrift_Click();
    EXPECT_EQ(tiklon::nLabel, 2);
    ASSERT_GT(arrBGridLines.size(), 3u);
    EXPECT_TRUE(arrBGridLines[1].Label.trimmed().isEmpty());
    EXPECT_FALSE(arrBGridLines[2].Label.trimmed().isEmpty());
}

TEST_F(Graticule, SpacingChoices)
{
    frmGrid& d = open(18, 400, 300);
    calibrate({20, 200, 380}, {20, 150, 280}, {8.5, 10, 11.5}, {49, 48.5, 48});
    frmGrid::selectQuietly(d.optGeogr);
    tiklon::frmMDI->GridDirty = false;
    d.cmdOK->setEnabled(false);

    // An interval: computed, redrawn, marked changed.
    d.cmbGridSize->setEditText(QStringLiteral(" .25°"));
    d.cmbGridSize_Click();
    EXPECT_FLOAT_EQ(tiklon::dDiv, 0.25f);
    EXPECT_EQ(tiklon::strGeoText3, QStringLiteral(".25°"));
    EXPECT_GT(arrBGridLines.size(), 3u);
    EXPECT_TRUE(tiklon::frmMDI->GridDirty);
    EXPECT_TRUE(d.cmdOK->isEnabled());
    EXPECT_EQ(d.fraGeoPoints->Tag, QStringLiteral("All"));

    // The interval in effect chosen again changes nothing.
    tiklon::frmMDI->GridDirty = false;
    d.fraGeoPoints->Tag.clear();
    d.cmbGridSize->setEditText(QStringLiteral("0,25°"));
    d.cmbGridSize_Click();
    EXPECT_FALSE(tiklon::frmMDI->GridDirty);
    EXPECT_TRUE(d.fraGeoPoints->Tag.isEmpty());

    // "Keine Teilung" empties the graticule.
    d.cmbGridSize->setEditText(QStringLiteral("Keine Teilung"));
    d.cmbGridSize_Click();
    EXPECT_EQ(tiklon::dDiv, 0);
    EXPECT_EQ(arrBGridLines.size(), 1u);
    EXPECT_EQ(arrLGridPts.size(), 1u);
    EXPECT_TRUE(tiklon::frmMDI->GridDirty);
    // … and again, with no interval set, changes nothing.
    tiklon::frmMDI->GridDirty = false;
    d.cmbGridSize_Click();
    EXPECT_FALSE(tiklon::frmMDI->GridDirty);

    // Typing changes nothing until the mouse passes the frame.
    d.showPage(d.picOptions[1]);
    d.cmbGridSize->lineEdit()->clear();
    QTest::keyClicks(d.cmbGridSize->lineEdit(), QStringLiteral("30'"));
    EXPECT_EQ(d.cmbGridSize->Tag, QStringLiteral("On"));
    EXPECT_EQ(tiklon::dDiv, 0);
    d.fraGridWeite_MouseMove();
    EXPECT_FLOAT_EQ(tiklon::dDiv, 0.5f);
    EXPECT_TRUE(d.cmbGridSize->Tag.isEmpty());
    EXPECT_TRUE(labels(arrBGridLines).contains(QStringLiteral("B48°30'")) ||
                labels(arrBGridLines).contains(QStringLiteral("B48,5°")));

    // A metric spacing redraws and marks the change; dDiv stays.
    frmGrid::selectQuietly(d.optUTM);
    tiklon::frmMDI->GridDirty = false;
    d.cmbGridSize->setEditText(QStringLiteral("1 km"));
    d.cmbGridSize_Click();
    EXPECT_TRUE(tiklon::frmMDI->GridDirty);
    EXPECT_FLOAT_EQ(tiklon::dDiv, 0.5f);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(Graticule, StyleButtonsOpenTheirWindows)
{
    frmGrid& d = open(18, 400, 300);
    d.cmdStil->setEnabled(false);
    d.cmdStil_Click();
    d.imgStil_Click();
    EXPECT_FALSE(tiklon::frmLnStil.loaded());
    d.cmdStil->setEnabled(true);
    d.imgStil_Click();
    ASSERT_TRUE(tiklon::frmLnStil.loaded());
    EXPECT_EQ(d.lblInfo->text(), res(636));
    EXPECT_TRUE(res(636).startsWith(QStringLiteral("Hinweis:\nDer Stil der Koordinatenlinien")));

    d.Farb = 9;
    d.showPage(d.picOptions[1]);
    d.cmdFarbe->click();
    ASSERT_TRUE(tiklon::frmFarb.loaded());
    tiklon::forms::frmFarb& f = *tiklon::frmFarb;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Farbe des Koordinatennetzes"));
    EXPECT_TRUE(f.btnVG->isHidden());
    EXPECT_TRUE(f.btnRA->isHidden());
    EXPECT_FALSE(f.btnHG->isHidden());
    EXPECT_EQ(f.lblHG->text(), QStringLiteral("Linienfarbe"));
    EXPECT_EQ(f.btnHG->BackColor(), common::standardColour(9));
    EXPECT_EQ(f.btnVG->property("Tag").toString(), QStringLiteral("0"));
    EXPECT_EQ(f.btnHG->property("Tag").toString(), QStringLiteral("1"));
    EXPECT_EQ(f.btnRA->property("Tag").toString(), QStringLiteral("0"));

    d.imgBreite_Click();
    EXPECT_TRUE(tiklon::frmDrawBreite.loaded());
    d.cmdSchrift->click();
    EXPECT_TRUE(tiklon::frmSchrift.loaded());
}

// --- the lists --------------------------------------------------------------------------------

class SpacingList : public GridDialog {
protected:
    frmGrid& withExtent(double lonExtent, double latExtent, bool decimal)
    {
        frmGrid& d = open(18, 400, 300);
        frmGrid::selectQuietly(d.optGeogr);
        (decimal ? d.optGeoDEC : d.optGeoGMS)->setChecked(true);
        arrGeoRfPkt[1].Lon = 8;
        arrGeoRfPkt[3].Lon = 8 + lonExtent;
        arrGeoRfPkt[1].Lat = 49;
        arrGeoRfPkt[7].Lat = 49 - latExtent;
        return d;
    }

    static QStringList entries(const frmGrid& d)
    {
        QStringList v;
        for (int i = 0; i < d.cmbGridSize->count(); ++i)
            v << d.cmbGridSize->itemText(i);
        return v;
    }
};

TEST_F(SpacingList, DecimalAndDegreeMinuteSecondDivisions)
{
    const QString sec = QString(degrees::kSecondsMark);
    QStringList minutes, seconds;
    for (const char* n : {"30", "20", "15", "12", "10", "6", "5", "4", "3", "2", "1"}) {
        minutes << QStringLiteral(" ") + QLatin1String(n) + QStringLiteral("'");
        seconds << QStringLiteral(" ") + QLatin1String(n) + sec;
    }
    QStringList fractions;
    for (const char* n : {".5", ".25", ".2", ".1", ".05", ".04", ".02", ".01"})
        fractions << QStringLiteral(" ") + QLatin1String(n) + sec;

    // Points without degrees leave the list as it was.
    {
        frmGrid& d = withExtent(0, 0, true);
        const QStringList before = entries(d);
        d.List_Gitter_Abstand();
        EXPECT_EQ(entries(d), before);
    }
    // Decimal, extent 0.5.
    {
        frmGrid& d = withExtent(0.5, 0.2, true);
        d.List_Gitter_Abstand();
        const QStringList e = entries(d);
        ASSERT_GE(e.size(), 6);
        EXPECT_EQ(e.mid(0, 6), (QStringList{QStringLiteral("Keine Teilung"), QStringLiteral(" .1°"),
                                            QStringLiteral(" .25°"), QStringLiteral(" .05°"), QStringLiteral(" .02°"),
                                            QStringLiteral(" .01°")}));
        EXPECT_LE(e.size(), 22);
        EXPECT_EQ(d.cmbGridSize->currentText(), QStringLiteral("Keine Teilung"));
    }
    // Degrees, minutes and seconds: extents 6°, 3°, 10.4° and 30'.
    struct Case {
        double extent;
        QStringList degrees;
        QStringList firstMinutes;
    };
    const Case cases[] = {
        {6, {QStringLiteral(" 3°"), QStringLiteral(" 2°"), QStringLiteral(" 1°")}, minutes},
        {3, {QStringLiteral(" 1°")}, minutes},
        {10.4,
         {vb::Str(double(10.4f) / 2) + QStringLiteral("°"), vb::Str(double(10.4f) / 5) + QStringLiteral("°"),
          vb::Str(double(10.4f) / 10) + QStringLiteral("°")},
         minutes},
        {0.5, {}, {QStringLiteral(" 15'"), QStringLiteral(" 10'"), QStringLiteral(" 6'"), QStringLiteral(" 5'"),
                   QStringLiteral(" 3'"), QStringLiteral(" 2'"), QStringLiteral(" 1'")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extent);
        frmGrid& d = withExtent(c.extent, 0.1, false);
        d.List_Gitter_Abstand();
        const QStringList want = QStringList{QStringLiteral("Keine Teilung")} + c.degrees + c.firstMinutes + seconds +
                                 fractions;
        EXPECT_EQ(entries(d), want);
        tiklon::frmGrid.unload();
    }
    EXPECT_TRUE(vb::Str(double(10.4f) / 2).contains(QStringLiteral("5.19999")));
}

TEST_F(SpacingList, TheSpacingInEffectAndTheDatumNames)
{
    {
        frmGrid& d = withExtent(3, 1, true);
        tiklon::dDiv = 0.5f;
        d.List_Gitter_Abstand();
        EXPECT_EQ(d.cmbGridSize->currentText(), QStringLiteral(".5"));
        EXPECT_TRUE(d.cmbGridSize->isEnabledTo(d.cmbGridSize->parentWidget()));
        tiklon::frmGrid.unload();
    }
    {
        frmGrid& d = withExtent(3, 1, false);
        tiklon::dDiv = 0.5f;
        d.List_Gitter_Abstand();
        EXPECT_EQ(d.cmbGridSize->currentText(), QStringLiteral("30'"));
        tiklon::dDiv = 1.5f;
        d.List_Gitter_Abstand();
        EXPECT_EQ(d.cmbGridSize->currentText(), QStringLiteral("1°30'"));
    }
    // A metric grid keeps its metric list.
    {
        frmGrid& d = *tiklon::frmGrid;
        frmGrid::selectQuietly(d.optUTM);
        const QStringList before = entries(d);
        d.List_Gitter_Abstand();
        EXPECT_EQ(entries(d), before);
    }
    struct Datum {
        int index;
        const char* name;
    };
    for (const Datum& c : {Datum{5, "WGS-84"}, {0, "CH-1903"}, {3, "Potsdam"}, {6, ""}, {7, ""}, {-1, ""}})
        EXPECT_EQ(frmGrid::Kartendatum(c.index), QString::fromUtf8(c.name)) << c.index;
}

}  // namespace
