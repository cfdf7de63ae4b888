// The kinds' drawing through the full redraw: texts and symbols by the
// unrotated and the rotated path, the scale bar, and picture entries with
// their placeholder, probed by pixels and hit regions.
#include "PixelColours.h"
#include "RedrawFixture.h"
#include "entries/Palette.h"
#include "mapview/EntryRegions.h"
#include "mapview/PictureEntry.h"
#include "mapview/RedrawQuestions.h"
#include "mapview/RedrawState.h"
#include "mapview/ScaleBar.h"
#include "mapview/TextEintrag.h"
#include "platform/gdi/PictureCache.h"
#include "platform/runtime/VbError.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>

using namespace redrawfixture;

namespace {

using namespace pixelcolours;

// Palette indexes the rows use (PixelColours.h sets them).
constexpr int Black = 0, Red = 12, Yellow = 14, White = 15;

// A row with every field given. RA: width × 100 + colour, negative hides the frame.
Row entry(const QString& id, const QString& eintrag, const QString& schrift, int x, int y, int typ = 0,
          int ra = -1, int hg = White, int groesse = 12)
{
    return {id, eintrag, schrift, groesse, Black, hg, ra, x, y, 0, 0, typ};
}

QImage shown(forms::Map& map)
{
    return map.surface().screenImage();
}

QRgb at(forms::Map& map, int x, int y)
{
    return shown(map).pixel(x, y) | 0xff000000u;
}

// Pixels of the colour in a rectangle, right and bottom edges included.
int count(forms::Map& map, int x0, int y0, int x1, int y1, QRgb colour)
{
    const QImage image = shown(map);
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(y1, image.height() - 1); ++y)
        for (int x = std::max(0, x0); x <= std::min(x1, image.width() - 1); ++x)
            n += (image.pixel(x, y) | 0xff000000u) == colour;
    return n;
}

int ink(forms::Map& map, int x0, int y0, int x1, int y1, QRgb background)
{
    return (std::min(x1, shown(map).width() - 1) - std::max(0, x0) + 1) *
               (std::min(y1, shown(map).height() - 1) - std::max(0, y0) + 1) -
           count(map, x0, y0, x1, y1, background);
}

QRect regionBox(int i)
{
    return mapview::arrRegion.at(i).hRgn.boundingRect();
}

// The last rotated box as its four corners.
std::array<QPoint, 4> lastBox()
{
    return {mapview::arrPunkte[1], mapview::arrPunkte[2], mapview::arrPunkte[3], mapview::arrPunkte[4]};
}

QPointF centreOf(const std::array<QPoint, 4>& box)
{
    QPointF c;
    for (const QPoint& p : box)
        c += QPointF(p);
    return c / 4.0;
}

// A point `by` pixels outside the middle of the box's edge from corner a to corner b.
QPoint outsideEdge(const std::array<QPoint, 4>& box, int a, int b, double by)
{
    const QPointF mid = (QPointF(box[size_t(a)]) + QPointF(box[size_t(b)])) / 2.0;
    const QPointF out = mid - centreOf(box);
    const double len = std::hypot(out.x(), out.y());
    const QPointF p = mid + out / len * by;
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

QPoint insideEdge(const std::array<QPoint, 4>& box, int a, int b, double by)
{
    return outsideEdge(box, a, b, -by);
}

class RedrawKinds : public ::testing::Test {
protected:
    void SetUp() override { setPalette(); }
    void TearDown() override { frmMDI->Karte = false; }
};

}  // namespace

// --- texts and symbols ---------------------------------------------------

TEST_F(RedrawKinds, FramedTextThroughEachPath)
{
    struct Case {
        const char* schrift;
        bool rotated;
    };
    for (const Case c : {Case{"Arial", false}, Case{"Arial<0", true}}) {
        SCOPED_TRACE(c.schrift);
        // Frame width 2 in red on yellow.
        forms::Map& map = openMap({header(), entry(QStringLiteral("Text1"), QStringLiteral("Hallo Welt"),
                                                   QString::fromLatin1(c.schrift), 100, 100, 0, 200 + Red, Yellow)});
        ASSERT_EQ(map.RcNr, 1);
        const QRect box = regionBox(1);
        // A turned box is hit on its frame's pen too; its stroke's bound is
        // taken before the stroke is made, a pixel wider at most.
        EXPECT_NEAR(box.left(), c.rotated ? 93 : 100, c.rotated ? 1 : 0);
        EXPECT_NEAR(box.top(), c.rotated ? 98 : 100, c.rotated ? 1 : 0);
        EXPECT_GT(box.width(), 50);
        EXPECT_GT(box.height(), 12);
        // Frame on the left edge, yellow background, black letters.
        const int left = c.rotated ? 95 : 100;
        EXPECT_EQ(at(map, left, box.center().y()), kRed);
        EXPECT_GT(count(map, box.left(), box.top(), box.right(), box.bottom(), kYellow), 100);
        EXPECT_GT(count(map, box.left(), box.top(), box.right(), box.bottom(), kBlack), 30);
        EXPECT_EQ(mapview::arrRegion.hit(box.center().x(), box.center().y()), 1);
        EXPECT_EQ(mapview::arrRegion.hit(left - 4, box.center().y()), 0);
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        frmMDI->Karte = false;
    }
}

TEST_F(RedrawKinds, RotatedTextsAreHitInsideTheirBoxAndMissedJustOutside)
{
    for (int angle : {45, 90}) {
        SCOPED_TRACE(angle);
        forms::Map& map = openMap({header(), entry(QStringLiteral("Text1"), QStringLiteral("Gedreht"),
                                                   QStringLiteral("Arial<") + QString::number(angle), 300, 300,
                                                   0, 100 + Black, Yellow)});
        ASSERT_EQ(map.RcNr, 1);
        const std::array<QPoint, 4> box = lastBox();
        if (angle == 90) {
            // Up from the entry's place: (X, Y+5), (X, Y−W−5), (X+H+5, Y−W−5), (X+H+5, Y+5).
            EXPECT_EQ(box[0], QPoint(300, 305));
            EXPECT_EQ(box[1].x(), 300);
            EXPECT_LT(box[1].y(), 300 - 40);
            EXPECT_EQ(box[2].y(), box[1].y());
            EXPECT_GT(box[3].x(), 310);
        }
        const QPointF c = centreOf(box);
        EXPECT_EQ(mapview::arrRegion.hit(int(c.x()), int(c.y())), 1);
        for (auto [a, b] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 0}}) {
            const QPoint in = insideEdge(box, a, b, 2), out = outsideEdge(box, a, b, 2);
            EXPECT_EQ(mapview::arrRegion.hit(in.x(), in.y()), 1) << a << b;
            EXPECT_EQ(mapview::arrRegion.hit(out.x(), out.y()), 0) << a << b;
        }
        // Drawn where the box is: yellow background, black letters.
        const QRect bounds = QPolygon(QList<QPoint>(box.begin(), box.end())).boundingRect();
        EXPECT_GT(count(map, bounds.left(), bounds.top(), bounds.right(), bounds.bottom(), kBlack), 40);
        EXPECT_GT(count(map, bounds.left(), bounds.top(), bounds.right(), bounds.bottom(), kYellow), 200);
        // Nothing where the unrotated text would lie.
        if (angle == 90) {
            EXPECT_EQ(ink(map, 310, 308, 360, 320, kWhite), 0);
        }
        frmMDI->Karte = false;
    }
}

TEST_F(RedrawKinds, TransparentTextOverAColouredMapLeavesTheMapInItsBox)
{
    forms::Map& map = openMap({header(), entry(QStringLiteral("Text1"), QStringLiteral("Hallo"),
                                               QStringLiteral("Arial-T"), 100, 100)},
                              QSize(800, 600), kGreen);
    ASSERT_EQ(map.RcNr, 1);
    const QRect box = regionBox(1);
    EXPECT_TRUE(map.SchriftTransparent);
    // Letters black, everything else of the box still the map's green.
    const int black = count(map, box.left(), box.top(), box.right() + 2, box.bottom() + 2, kBlack);
    const int green = count(map, box.left(), box.top(), box.right() + 2, box.bottom() + 2, kGreen);
    EXPECT_GT(black, 20);
    EXPECT_GT(green, box.width() * box.height() / 2);
    // The white background of the row never shows: its box was drawn not-xor.
    EXPECT_EQ(count(map, box.left(), box.top(), box.right() + 2, box.bottom() + 2, kWhite), 0);
}

TEST_F(RedrawKinds, MarkedTextsByEachPath)
{
    // Typ 101 and 201, unrotated and rotated, on a white map.
    forms::Map& map =
        openMap({header(), entry(QStringLiteral("Text1"), QStringLiteral("eins"), QStringLiteral("Arial"), 100, 100, 101),
                 entry(QStringLiteral("Text2"), QStringLiteral("zwei"), QStringLiteral("Arial"), 100, 300, 201),
                 entry(QStringLiteral("Text3"), QStringLiteral("drei"), QStringLiteral("Arial<30"), 400, 100, 101),
                 entry(QStringLiteral("Text4"), QStringLiteral("vier"), QStringLiteral("Arial<30"), 400, 300, 201)});
    EXPECT_EQ(mapview::nMarkedCount, 4);
    ASSERT_EQ(map.RcNr, 4);
    // Unrotated: dotted frames at drawing width + 5 (and + 8) outside the box;
    // without a frame the text step leaves the pen at width 1.
    const QRect one = regionBox(1), two = regionBox(2);
    auto above = [&](const QRect& r, int d) { return ink(map, r.left() - d + 3, r.top() - d, r.right() - 3, r.top() - d, kWhite); };
    EXPECT_GT(above(one, 6), 3);
    EXPECT_EQ(above(one, 9), 0);
    EXPECT_GT(above(two, 6), 3);
    EXPECT_GT(above(two, 9), 3);
    EXPECT_EQ(above(two, 7), 0);
    // Rotated: an outline outside the turned box, a second one further out for 201.
    int around[2] = {};
    for (int i : {3, 4}) {
        const QRect r = regionBox(i);
        around[i - 3] = ink(map, r.left() - 14, r.top() - 14, r.right() + 14, r.bottom() + 14, kWhite) -
                        ink(map, r.left(), r.top(), r.right(), r.bottom(), kWhite);
    }
    EXPECT_GT(around[0], 10);
    EXPECT_GT(around[1], around[0] + 10);
}

TEST_F(RedrawKinds, TypTwoHundredThreeAtWidthThreeHasFramesEightAndElevenOutside)
{
    forms::Map& map = openMap(
        {header(), entry(QStringLiteral("Text1"), QStringLiteral("Rahmen"), QStringLiteral("Arial"), 100, 100, 203, 300)});
    ASSERT_EQ(map.RcNr, 1);
    // The marks stand around the measured text. Its hit region is the
    // painted box: the frame pen of width 3 reaches one pixel before the
    // text's corner, and the box ends 2 * (3 + 1) pixels after the text,
    // plus the pen's pixel.
    const QRect painted = regionBox(1);
    const QRect box(QPoint(painted.left() + 1, painted.top() + 1), QPoint(painted.right() - 10, painted.bottom() - 10));
    auto rowInk = [&](int d) { return ink(map, box.left() - d + 4, box.top() - d, box.right() - 4, box.top() - d, kWhite); };
    auto columnInk = [&](int d) {
        return ink(map, box.left() - d, box.top() + 2, box.left() - d, box.bottom() - 2, kWhite);
    };
    EXPECT_GT(rowInk(8), 3);
    EXPECT_GT(rowInk(11), 3);
    EXPECT_GT(columnInk(8), 2);
    EXPECT_GT(columnInk(11), 2);
    for (int d : {6, 7, 9, 10, 12, 13}) {
        EXPECT_EQ(rowInk(d), 0) << d;
        EXPECT_EQ(columnInk(d), 0) << d;
    }
}

TEST_F(RedrawKinds, SymbolIsDrawnAndHit)
{
    // Wingdings "J" is a smiling face.
    forms::Map& map =
        openMap({header(), entry(QStringLiteral("Sym1"), QStringLiteral("J"), QStringLiteral("Wingdings"), 200, 200,
                                 1, -1, White, 24)});
    ASSERT_EQ(map.RcNr, 1);
    const QRect box = regionBox(1);
    EXPECT_GT(box.width(), 15);
    EXPECT_GT(count(map, box.left(), box.top(), box.right(), box.bottom(), kBlack), 20);
    EXPECT_EQ(mapview::arrRegion.hit(box.center().x(), box.center().y()), 1);
    EXPECT_TRUE(testenv::host().messages().isEmpty());  // the face counts as installed
}

// --- scale bar -----------------------------------------------------------

namespace {

Row scaleBar(int x1, int y1, int x2, int y2, int hg)
{
    return {QStringLiteral("Maßstab"), QStringLiteral(" m "), QStringLiteral("500"), 0, 0, hg, 0, x1, y1, x2, y2, 11};
}

}  // namespace

TEST_F(RedrawKinds, HorizontalScaleBar)
{
    forms::Map& map = openMap({header(), scaleBar(100, 100, 600, 110, 0)});
    // Segments of 100 pixels, black at 100-200, 300-400 and 500-600.
    for (int x : {150, 350, 550})
        EXPECT_EQ(at(map, x, 105), kBlack) << x;
    for (int x : {250, 450})
        EXPECT_EQ(at(map, x, 105), kYellow) << x;
    EXPECT_EQ(at(map, 350, 100), kBlue);  // outline
    // End ticks from 90 to 120 at x 100 and 600.
    EXPECT_EQ(at(map, 100, 93), kBlue);
    EXPECT_EQ(at(map, 600, 93), kBlue);
    EXPECT_EQ(at(map, 100, 116), kBlue);
    EXPECT_EQ(at(map, 100, 87), kWhite);
    // The label "500 m", centred under the bar 10 pixels below it.
    EXPECT_EQ(ink(map, 300, 112, 400, 119, kWhite), 0);
    EXPECT_GT(count(map, 320, 120, 380, 140, kBlue), 10);
    EXPECT_EQ(ink(map, 101, 121, 300, 140, kWhite), 0);
    EXPECT_EQ(ink(map, 400, 121, 599, 140, kWhite), 0);
    // Hit box from (100, 90), 500 × 35.
    ASSERT_EQ(map.RcNr, 1);
    EXPECT_EQ(regionBox(1), QRect(100, 90, 500, 35));
}

TEST_F(RedrawKinds, VerticalScaleBarKeepsItsRowAndTurnsItsLabel)
{
    forms::Map& map = openMap({header(), scaleBar(100, 100, 600, 110, 1)});
    for (int y : {150, 350, 550})
        EXPECT_EQ(at(map, 105, y), kBlack) << y;
    for (int y : {250, 450})
        EXPECT_EQ(at(map, 105, y), kYellow) << y;
    EXPECT_EQ(at(map, 93, 100), kBlue);  // ticks from x 90 to 120 (the far one lies on the map's lower edge)
    EXPECT_EQ(at(map, 116, 100), kBlue);
    // The label reads upwards right of the bar, centred along it.
    EXPECT_GT(count(map, 120, 320, 140, 380, kBlue), 10);
    EXPECT_EQ(ink(map, 120, 110, 140, 300, kWhite), 0);
    EXPECT_EQ(ink(map, 141, 300, 200, 400, kWhite), 0);
    // Box from the first corner (ticks above included): dy + 25 wide, dx high.
    ASSERT_EQ(map.RcNr, 1);
    EXPECT_EQ(regionBox(1), QRect(100, 90, 35, 500));
    // The redraw never changes the row: HG still says vertical.
    EXPECT_EQ(rowsInFile(entryDbPath()).value(1), QStringLiteral("Maßstab| m |500|0|0|1|0|100|100|600|110|11"));
}

TEST_F(RedrawKinds, VerticalScaleBarAtTheMapsRightEdgeHasItsLabelLeft)
{
    forms::Map& map = openMap({header(), scaleBar(770, 50, 1270, 60, 1)});
    EXPECT_EQ(at(map, 775, 100), kBlack);
    EXPECT_GT(count(map, 755, 270, 770, 330, kBlue), 10);
    EXPECT_EQ(ink(map, 781, 200, 800, 400, kWhite), 0);
}

TEST(ScaleLabelRoom, TheMapsRightEdgeInWindowPixels)
{
    struct Case {
        int labelX, labelHeight, mapWidth, sx;
        float bzf;
        bool left;
    };
    const Case cases[] = {
        {120, 16, 800, 0, 1.0f, false},
        {785, 16, 800, 0, 1.0f, true},
        {784, 16, 800, 0, 1.0f, false},  // ends on the map's edge
        {390, 16, 800, 0, 2.0f, true},  // 50 %: the map ends at window x 400
        {370, 16, 800, 0, 2.0f, false},
        {784, 16, 800, 400, 0.5f, false},  // 200 % scrolled: the map ends at window x 800
        {785, 16, 800, 420, 0.5f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapview::scaleLabelLeftOfBar(c.labelX, c.labelHeight, c.mapWidth, c.sx, c.bzf), c.left)
            << c.labelX << ' ' << c.bzf;
}

// --- picture entries -----------------------------------------------------

namespace {

// The folder of the map the test opens next.
QString pictureFolder;

QString writePicture(const QString& name, QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    const QString path = pictureFolder + u'/' + name;
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

Row picture(const QString& path, int x, int y, int ra = -1)
{
    return {QStringLiteral("Bild1"), path, QStringLiteral("-"), 0, 0, 0, ra, x, y, 0, 0, 5};
}

// Opens a map whose folder the rows' pictures were put into first.
forms::Map& openWithPictures(const std::function<QVector<Row>()>& rows)
{
    pictureFolder = testenv::tempDir();
    const QVector<Row> all = rows();
    nextMapFolder = pictureFolder;
    return openMap(all);
}

}  // namespace

TEST_F(RedrawKinds, PictureIsPaintedAndHitAtItsPlace)
{
    forms::Map& map = openWithPictures([] {
        const QString path = writePicture(QStringLiteral("rot.bmp"), QSize(40, 20), kRed);
        return QVector<Row>{header(), picture(path, 100, 100)};
    });
    EXPECT_EQ(count(map, 100, 100, 139, 119, kRed), 40 * 20);
    EXPECT_EQ(at(map, 140, 110), kWhite);
    EXPECT_EQ(at(map, 120, 120), kWhite);
    ASSERT_EQ(map.RcNr, 1);
    EXPECT_EQ(regionBox(1), QRect(100, 100, 40, 20));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(RedrawKinds, FramedPictureRegionIsWiderByTheFrame)
{
    forms::Map& map = openWithPictures([] {
        const QString path = writePicture(QStringLiteral("rot.bmp"), QSize(40, 20), kYellow);
        return QVector<Row>{header(), picture(path, 100, 100, 300 + Black)};
    });
    ASSERT_EQ(map.RcNr, 1);
    // The frame's pen on every side of the picture is hit too.
    EXPECT_EQ(regionBox(1), QRect(97, 97, 46, 26));
    EXPECT_EQ(at(map, 99, 110), kBlack);  // the frame of width 3 around the picture
    EXPECT_EQ(at(map, 120, 110), kYellow);
}

TEST_F(RedrawKinds, MissingPictureShowsAPlaceholderAndIsAskedAboutOnce)
{
    mapview::forgetPictureQuestions();
    const QString missing = QStringLiteral("C:\\Karten\\fehlt.bmp");
    testenv::host().answerMessage(ui::vbNo);
    forms::Map& map = openMap({header(), picture(missing, 200, 200),
                               text(QStringLiteral("Text2"), QStringLiteral("danach"), 300, 300)});
    // A 32 × 32 box with a red outline, its region and the next row's.
    EXPECT_EQ(at(map, 200, 215), kRed);
    EXPECT_GT(count(map, 230, 215, 232, 215, kRed), 0);
    EXPECT_EQ(at(map, 205, 215), kWhite);
    EXPECT_EQ(at(map, 215, 215), kRed);  // the diagonals cross in the middle
    EXPECT_EQ(at(map, 233, 215), kWhite);
    ASSERT_EQ(map.RcNr, 2);
    EXPECT_EQ(regionBox(1), QRect(200, 200, 32, 32));
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 1);
    mapview::FailedRow row;
    row.eintrag = missing;
    EXPECT_EQ(shown[0], mapview::deletionPrompt(vb::makeError(53), row));
    // Asked once while the map is open: the next redraw draws it without asking.
    mapview::Redraw_Map();
    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(map.RcNr, 2);
    // Not an error of the row: a later bad row gets the deletion question, not the repair one.
    EXPECT_EQ(idsInFile(entryDbPath()), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Bild1"),
                                                    QStringLiteral("Text2")}));
}

TEST_F(RedrawKinds, MissingPictureIsNotCountedAsTheRowsError)
{
    mapview::forgetPictureQuestions();
    Row bad = text(QStringLiteral("Text2"), QStringLiteral("kaputt"), 300, 300);
    bad[4] = 99;  // VG: no palette entry (error 9)
    testenv::host().answerMessage(ui::vbNo).answerMessage(ui::vbNo);
    openMap({header(), picture(QStringLiteral("/nirgends/bild.bmp"), 100, 100), bad});
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 2);
    // The bad row is the redraw's first error: the deletion question, not the repair one.
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("Karteneintrag löschen ?"))) << shown[1].toStdString();
}

TEST_F(RedrawKinds, WindowsPathFindsThePictureInTheMapsFolder)
{
    forms::Map& map = openWithPictures([] {
        writePicture(QStringLiteral("Bild.BMP"), QSize(10, 10), kRed);
        return QVector<Row>{header(), picture(QStringLiteral("C:\\Alte Karten\\bild.bmp"), 50, 50)};
    });
    EXPECT_EQ(count(map, 50, 50, 59, 59, kRed), 100);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(PicturePath, ResolvedInTheMapsFolderInAnyCase)
{
    const QString dir = testenv::tempDir();
    QFile(dir + QStringLiteral("/Bild.BMP")).open(QIODevice::WriteOnly);
    const QString map = dir + QStringLiteral("/Karte.bmp");
    // A relative path is taken from the map's folder first, then from the
    // program folder.
    const QString program = testenv::programFolder();
    QDir(program).mkpath(QStringLiteral("Beispiele"));
    QFile(program + QStringLiteral("/Beispiele/Teich.bmp")).open(QIODevice::WriteOnly);
    QDir(dir).mkpath(QStringLiteral("Beispiele"));
    QFile(dir + QStringLiteral("/Beispiele/Eigen.bmp")).open(QIODevice::WriteOnly);
    struct Case {
        QString path, expected;
    };
    const Case cases[] = {
        {QStringLiteral("C:\\Karten\\bild.bmp"), dir + QStringLiteral("/Bild.BMP")},
        {QStringLiteral("/verschoben/BILD.bmp"), dir + QStringLiteral("/Bild.BMP")},
        {dir + QStringLiteral("/Bild.BMP"), dir + QStringLiteral("/Bild.BMP")},
        {QStringLiteral("C:\\Karten\\anders.bmp"), QStringLiteral("C:\\Karten\\anders.bmp")},
        {QStringLiteral("Bild.BMP"), dir + QStringLiteral("/Bild.BMP")},
        {QStringLiteral("Beispiele/Eigen.bmp"), dir + QStringLiteral("/Beispiele/Eigen.bmp")},
        {QStringLiteral("Beispiele/Teich.bmp"), program + QStringLiteral("/Beispiele/Teich.bmp")},
        {QStringLiteral("Beispiele/bild.bmp"), dir + QStringLiteral("/Bild.BMP")},
        {QStringLiteral("fehlt.bmp"), QStringLiteral("fehlt.bmp")},
        {QStringLiteral("C:\\Karten\\"), QStringLiteral("C:\\Karten\\")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapview::resolvePicturePath(c.path, map), c.expected) << c.path.toStdString();
}

TEST_F(RedrawKinds, PicturesAreDecodedOnceUntilTheirFileChanges)
{
    QString path;
    forms::Map& map = openWithPictures([&] {
        path = writePicture(QStringLiteral("bild.bmp"), QSize(20, 20), kRed);
        Row second = picture(path, 100, 100);
        second[0] = QStringLiteral("Bild2");
        return QVector<Row>{header(), picture(path, 10, 10), second};
    });
    const int decoded = gdi::pictureDecodeCount();
    mapview::Redraw_Map();
    mapview::Redraw_Map();
    EXPECT_EQ(gdi::pictureDecodeCount(), decoded);
    EXPECT_EQ(at(map, 15, 15), kRed);
    // Changed in a paint program: a new size, decoded afresh.
    writePicture(QStringLiteral("bild.bmp"), QSize(30, 30), kYellow);
    mapview::Redraw_Map();
    EXPECT_EQ(gdi::pictureDecodeCount(), decoded + 1);
    EXPECT_EQ(at(map, 35, 35), kYellow);
    EXPECT_EQ(at(map, 125, 125), kYellow);
}

TEST_F(RedrawKinds, AFifoIsNeverOpened)
{
    mapview::forgetPictureQuestions();
    QString fifo;
    testenv::host().answerMessage(ui::vbNo);
    forms::Map& map = openWithPictures([&] {
        fifo = pictureFolder + QStringLiteral("/rohr.bmp");
        EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        return QVector<Row>{header(), picture(fifo, 100, 100)};
    });
    EXPECT_EQ(at(map, 100, 115), kRed);  // the placeholder
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(vb::errorText(75)));
}

TEST_F(RedrawKinds, PictureCalloutDoesNotTakeTheFrameOfThePreviousText)
{
    // Größe 2 gives a picture's reference line the callout form; a text with a
    // frame of width 5 drawn before it must not grow the picture's box.
    for (bool framedTextFirst : {false, true}) {
        forms::Map& map = openWithPictures([framedTextFirst] {
            const QString path = writePicture(QStringLiteral("rot.bmp"), QSize(40, 20), kRed);
            Row bild = picture(path, 300, 200);
            bild[3] = 2;  // Größe: callout
            bild[9] = 250;  // Xline, Yline: the foot below left
            bild[10] = 320;
            QVector<Row> rows{header()};
            if (framedTextFirst)
                rows.append(entry(QStringLiteral("Text1"), QStringLiteral("Rahmen"), QStringLiteral("Arial"), 20,
                                  20, 0, 500 + Black));
            rows.append(bild);
            return rows;
        });
        // The callout's box is the picture grown by one line on each side,
        // and the picture fills it.
        EXPECT_EQ(count(map, 290, 190, 360, 240, kRed), 42 * 22) << framedTextFirst;
    }
}
