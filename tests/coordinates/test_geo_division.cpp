// The graticule's line division: generated values, end markers and courses,
// labels, and the helpers that decide whether a segment touches the map.
#include "CalFixture.h"
#include "coordinates/GeoDivision.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "platform/runtime/Numbers.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

using namespace coordinates;
using calfixture::CalTest;

// Calibrated latitudes 50, 49, 48 at y 100, 300, 500 (points 1, 4, 7) on a
// 100 × 600 map, sampled every 10 pixels from x 0; lines 1 and 3 wave a
// little so that a copied course shows.
void fiftyFortyEight(float div, std::int16_t mode = 1)
{
    doc::nMapWidth = 100;
    doc::nMapHeight = 600;
    // The loop below takes its bounds from the array sizes this call leaves, so it has to come
    // first.
    Dim_Geo_Linien();
    // Entry 0 is a filler, as the grid arrays are used from index 1.
    const double values[] = {0, 50, 49, 48};
    const int ys[] = {0, 100, 300, 500};
    for (int i = 1; i <= 3; ++i) {
        arrBParm[i].dGrad = values[i];
        arrBParm[i].T = 1;
        arrBParm[i].x = 0;
        arrBParm[i].S = 10;
        arrBParm[i].Text = fixedText(QStringLiteral("B") + QString::number(values[i]) + QStringLiteral("°"), 15);
        for (std::size_t k = 1; k < arrBVerlauf[i].size(); ++k)
            arrBVerlauf[i][k] = std::int16_t(ys[i] + (i == 1 ? int(k % 3) : i == 3 ? int(k % 5) : 0));
    }
    arrGeoRfPkt[1].yPix = 100;
    arrGeoRfPkt[4].yPix = 300;
    arrGeoRfPkt[7].yPix = 500;
    // The division is held twice, as a number and as text. Both must agree, since Format_Dezimal
    // derives the label mask from strDiv.
    dDiv = div;
    strDiv = vb::CStr(div);
    nTeilmodus = mode;
    bCoordDEC = true;
    bMetricGrid = 0;
    nLabel = 1;
}

std::vector<float> values(const std::vector<GridLabelRecord>& labels)
{
    // Index 0 holds no line, so the copy starts at 1 and the result can be compared with a plain
    // list.
    std::vector<float> out;
    for (std::size_t k = 1; k < labels.size(); ++k)
        out.push_back(labels[k].fGrad);
    return out;
}

TEST(GeoDivision, TheLinearExampleOfFiftyToFortyEight)
{
    fiftyFortyEight(0.5f);
    // The argument is the pixel distance of one degree: 50 and 49 lie 200 pixels apart.
    Teil_Breiten(200);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    // Half a degree is 100 pixels, so 50,5 falls near y 0 and 47,5 near y 600, the map's edges. 51
    // and 47 lie a step outside; they keep their entries, but their courses start with the end
    // marker.
    const std::vector<float> expected{51, 50.5f, 50, 49.5f, 49, 48.5f, 48, 47.5f, 47};
    EXPECT_EQ(values(arrBText), expected);
    // Nine lines plus the unused entry 0.
    ASSERT_EQ(arrBPunkte.size(), 10u);
    // The lines beyond the map: end marker first.
    EXPECT_EQ(arrBPunkte[1][1].x, kLineEnd);
    EXPECT_EQ(arrBPunkte[1][1].y, kLineEnd);
    EXPECT_EQ(arrBPunkte[9][1].x, kLineEnd);
    EXPECT_NE(arrBPunkte[2][1].x, kLineEnd);
    // P = 100 / 10 + 2 = 12 points; 50 and 48 follow calibrated lines 1 and 3.
    ASSERT_EQ(arrBPunkte[3].size(), 13u);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(arrBPunkte[3][k].x, (k - 1) * 10) << k;
        EXPECT_EQ(arrBPunkte[3][k].y, arrBVerlauf[1][k]) << k;
        EXPECT_EQ(arrBPunkte[7][k].y, arrBVerlauf[3][k]) << k;
        EXPECT_NEAR(arrBPunkte[5][k].y, (arrBVerlauf[1][k] + arrBVerlauf[3][k]) / 2.0, 0.5) << k;
    }
    EXPECT_EQ(arrBText[2].Text.trimmed(), QStringLiteral("B50,5°"));
    // A generated label takes its decimals from the division, so 50 reads "50,0" here, unlike the
    // calibrated text "B50°".
    EXPECT_EQ(arrBText[3].Text.trimmed(), QStringLiteral("B50,0°"));

    // No division: the three calibrated lines with their labels.
    fiftyFortyEight(0);
    Teil_Breiten(0);
    ASSERT_EQ(arrBText.size(), 4u);
    for (int i = 1; i <= 3; ++i) {
        // Without a division the calibrated text is taken over as it stands, so it is compared
        // untrimmed.
        EXPECT_EQ(arrBText[i].Text, arrBParm[i].Text);
        EXPECT_FLOAT_EQ(arrBText[i].fGrad, float(arrBParm[i].dGrad));
        for (int k = 1; k <= 12; ++k) {
            EXPECT_EQ(arrBPunkte[i][k].x, (k - 1) * 10);
            EXPECT_EQ(arrBPunkte[i][k].y, arrBVerlauf[i][k]);
        }
    }
}

TEST(GeoDivision, DecimalAndMetricLabels)
{
    // 12° at y 100 falling by 20 pixels a degree: the lines 0°, -1° and 12°.
    fiftyFortyEight(1);
    // 12° is at y 100, so -1° lies 13 × 20 pixels lower at y 360, still within a height of 400.
    doc::nMapHeight = 400;
    arrBParm[1].dGrad = 12;
    arrBParm[2].dGrad = 6;
    arrBParm[3].dGrad = -1;
    for (std::size_t k = 1; k < arrBVerlauf[1].size(); ++k) {
        arrBVerlauf[1][k] = 100;
        arrBVerlauf[3][k] = 360;
    }
    arrGeoRfPkt[7].yPix = 360;
    Teil_Breiten(20);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    QStringList labels;
    for (std::size_t k = 1; k < arrBText.size(); ++k)
        labels << arrBText[k].Text.trimmed();
    EXPECT_TRUE(labels.contains(QStringLiteral("B12°"))) << labels.join(",").toStdString();
    // The mask "###" has no forced digit, so zero leaves only the letter and the degree sign.
    EXPECT_TRUE(labels.contains(QStringLiteral("B°"))) << labels.join(",").toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("B-1°"))) << labels.join(",").toStdString();
    // A "PKG" calibration: metric letters, no sign, no degree sign.
    bMetricGrid = -1;
    Teil_Breiten(20);
    // The second run has rewritten arrBText for the metric setting, so the list is collected
    // afresh.
    labels.clear();
    for (std::size_t k = 1; k < arrBText.size(); ++k)
        labels << arrBText[k].Text.trimmed();
    EXPECT_TRUE(labels.contains(QStringLiteral("H12"))) << labels.join(",").toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("H1"))) << labels.join(",").toStdString();

    // Longitude: 9°, 10°, 11° at x 1, 101, 201 (points 4, 5, 6) on a 305 × 600 map.
    doc::nMapWidth = 305;
    doc::nMapHeight = 600;
    // The arrays are set up again for the new map size before the longitude lines are filled in.
    Dim_Geo_Linien();
    for (int i = 1; i <= 3; ++i) {
        arrLParm[i].dGrad = 8 + i;
        arrLParm[i].T = 2;
        arrLParm[i].S = 10;
        for (std::size_t k = 1; k < arrLVerlauf[i].size(); ++k)
            arrLVerlauf[i][k] = std::int16_t(100 * (i - 1) + 1);
    }
    arrGeoRfPkt[4].xPix = 1;
    arrGeoRfPkt[5].xPix = 101;
    arrGeoRfPkt[6].xPix = 201;
    dDiv = 1;
    strDiv = vb::CStr(1.0f);
    nTeilmodus = 1;
    Teil_Laengen(100);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    // West to east; the line beyond the map is taken back.
    EXPECT_EQ(values(arrLText), (std::vector<float>{9, 10, 11, 12}));
    labels.clear();
    for (std::size_t k = 1; k < arrLText.size(); ++k)
        labels << arrLText[k].Text.trimmed();
    // bMetricGrid is still -1 from above, hence the letter R and no degree sign.
    EXPECT_EQ(labels, (QStringList{"R9", "R10", "R11", "R12"}));
    // 12° lies three steps of 100 pixels east of x 1, inside the width of 305; 13° would be at 401
    // and is the line that gets removed.
    EXPECT_EQ(arrLPunkte[4][1].x, 301);
    EXPECT_EQ(arrLPunkte[4][1].y, 1);
}

TEST(GeoDivision, EveryNthLabelStays)
{
    // Thinning the labels blanks texts but removes no lines: all nine records stay, and only the
    // even ones, 50,5 to 47,5, keep their text. The indexes of arrBText and arrBPunkte therefore
    // still match.
    fiftyFortyEight(0.5f);
    nLabel = 2;
    Teil_Breiten(200);
    ASSERT_EQ(arrBText.size(), 10u);
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(arrBText[k].Text.trimmed().isEmpty(), k % 2 == 1) << k;
}

TEST(GeoDivision, TooManyLinesAskAndCancelKeepsTheArraysInStep)
{
    // A step so fine that the first pass would need more than 500 lines.
    fiftyFortyEight(0.001f);
    // The answer is set beforehand because the message appears while Teil_Breiten is running. At
    // 0,001° a step is 0.2 pixels, so 600 pixels of map would take about 3000 lines.
    testenv::host().answerMessage(ui::vbCancel);
    Teil_Breiten(200);
    // An assertion, so that the test ends here and does not dereference a null pointer below.
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Fehler: zuviele Teillinien"));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler: geogr. Breitengrade unterteilen"));
    EXPECT_EQ(arrBText.size(), arrBPunkte.size());
    // 500 lines plus the unused entry 0; the line that would exceed the limit is not added.
    EXPECT_EQ(arrBText.size(), 501u);
}

TEST(GeoDivision, SegmentsAgainstTheMap)
{
    // Area2 answers like the sign of a cross product: (5, 5) gives 10 × 5 = 50 and true, (5, -5)
    // gives -50 and false. A point on the extended line gives 0, which counts as true.
    const GridPoint o{0, 0}, b{10, 0};
    EXPECT_TRUE(Area2(o, b, GridPoint{5, 5}));
    EXPECT_FALSE(Area2(o, b, GridPoint{5, -5}));
    EXPECT_TRUE(Area2(o, b, GridPoint{20, 0}));
    EXPECT_TRUE(Lines_Cross(GridPoint{0, 0}, GridPoint{10, 10}, GridPoint{0, 10}, GridPoint{10, 0}));
    EXPECT_FALSE(Lines_Cross(GridPoint{0, 0}, GridPoint{10, 0}, GridPoint{0, 5}, GridPoint{10, 5}));
    // Differences beyond 16 bits are taken at a tenth, without a message.
    EXPECT_TRUE(Area2(GridPoint{-30000, 0}, GridPoint{30000, 0}, GridPoint{0, 30000}));
    doc::nMapWidth = 100;
    doc::nMapHeight = 50;
    // The far edges belong to the map: x may equal the width and y the height, while one pixel
    // more is outside.
    EXPECT_TRUE(Pixel_In_Karte(100, 50));
    EXPECT_FALSE(Pixel_In_Karte(-1, 0));
    EXPECT_FALSE(Pixel_In_Karte(0, 51));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// The Gauss-Krüger zone 3 sheet divided at 1': every generated parallel and
// meridian lies within about one pixel of the one PROJ projects.
TEST_F(CalTest, TheDivisionFollowsTheProjectedGraticule)
{
    doc::nMapWidth = 1558;
    doc::nMapHeight = 1475;
    const QString path = dir + QStringLiteral("/Wald.cal");
    // The calibration is read from a copy in the test's own directory. QFile::copy does not
    // overwrite, so an existing target would stop the test here.
    ASSERT_TRUE(QFile::copy(calfixture::kFixtures + QStringLiteral("sheets/gk3-geo.cal"), path));
    ASSERT_TRUE(read(path));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();

    QFile table(calfixture::kFixtures + QStringLiteral("sheets/gk3-lines.tsv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly | QIODevice::Text));
    struct Sample {
        // For a parallel, along is x and across is y; for a meridian they are exchanged, so one
        // comparison serves both.
        double along, across;
    };
    // Degrees are rounded to an integer key because exact comparison of floating-point values
    // could split one line into several entries.
    std::map<std::pair<bool, long>, std::vector<Sample>> projected;  // (latitude, value in 1e-7°)
    QTextStream in(&table);
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char('\t'));
        if (f.size() < 4 || f[0].startsWith(QLatin1Char('#')))
            continue;
        const bool latitude = f[0] == QLatin1String("B");
        const double x = f[2].toDouble(), y = f[3].toDouble();
        projected[{latitude, std::lround(f[1].toDouble() * 1e7)}].push_back(latitude ? Sample{x, y} : Sample{y, x});
    }
    // A short or wrongly parsed table stops here, before it could pass by comparing too little.
    ASSERT_EQ(projected.size(), 18u);

    // The generated line's cross coordinate at `along`, between its points.
    auto crossAt = [](const std::vector<GridPoint>& line, bool latitude, double along) -> std::optional<double> {
        for (std::size_t k = 1; k + 1 < line.size(); ++k) {
            const GridPoint a = line[k], b = line[k + 1];
            // Points from the end marker on are not part of the course, and a segment reaching to
            // it would interpolate towards a meaningless position.
            if (a.x == kLineEnd || b.x == kLineEnd)
                break;
            const double a0 = latitude ? a.x : a.y, b0 = latitude ? b.x : b.y;
            const double a1 = latitude ? a.y : a.x, b1 = latitude ? b.y : b.x;
            // b0 > a0 keeps the division from having a zero divisor. Between (10, 101) and (20,
            // 103), along = 15 gives 101 + 0.5 × 2 = 102.
            if (a0 <= along && along <= b0 && b0 > a0)
                return a1 + (along - a0) / (b0 - a0) * (b1 - a1);
        }
        return std::nullopt;
    };
    int compared = 0, lines = 0;
    for (const auto& [key, samples] : projected) {
        const bool latitude = key.first;
        const double value = key.second / 1e7;
        const std::vector<GridLabelRecord>& labels = latitude ? arrBText : arrLText;
        const std::vector<std::vector<GridPoint>>& points = latitude ? arrBPunkte : arrLPunkte;
        int found = 0;
        for (std::size_t k = 1; k < labels.size(); ++k) {
            // The tolerance absorbs the float precision of fGrad yet stays far below the line
            // spacing of 1', about 0.0167°.
            if (std::abs(labels[k].fGrad - value) > 1e-4)
                continue;
            // Labels and courses share their index, so this also finds the points. 0 can stand for
            // "not found" because lines start at 1.
            found = int(k);
        }
        ASSERT_GT(found, 0) << (latitude ? "B " : "L ") << value;
        ++lines;
        for (const Sample& s : samples) {
            const std::optional<double> across = crossAt(points[std::size_t(found)], latitude, s.along);
            // Samples that the generated course does not reach are passed over, not counted as
            // failures.
            if (!across)
                continue;
            ++compared;
            EXPECT_NEAR(*across, s.across, 1.5) << (latitude ? "B " : "L ") << value << " at " << s.along;
        }
    }
    EXPECT_EQ(lines, 18);
    // Because samples can be skipped, a minimum count makes sure that enough of them were really
    // compared.
    EXPECT_GT(compared, 250);
}

}  // namespace
