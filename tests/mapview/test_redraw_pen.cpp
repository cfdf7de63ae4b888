// The pen one entry leaves on the map window: every kind, drawn by the full
// redraw, leaves the next entry looking as it looks with nothing before it.
#include "PixelColours.h"
#include "RedrawFixture.h"
#include "entries/Palette.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

using namespace pixelcolours;

// Palette numbers as the rows store them, not RGB values. The frame field adds one to a multiple
// of a hundred, so 300 + Red is stored as 312.
constexpr int Black = 0, Red = 12, Yellow = 14, White = 15;

// The framed text drawn after the entry, far from it.
Row nextText()
{
    // The position (560, 420) keeps this text outside the area 0..499 by 0..349 in which the kinds
    // are counted, so the two checks of the test can't disturb each other.
    return {QStringLiteral("Next"), QStringLiteral("Danach"), QStringLiteral("Arial"), 12, Black, Yellow, 300 + Red,
            560, 420, 0, 0, 0};
}

// The cut starts 20 pixels left of and above the text's position and covers x 540..689, y
// 400..459, so a frame drawn too wide shows up as well. The copy owns its pixels and stays valid
// when another map is opened.
QImage nextTextPixels(forms::Map& map)
{
    return map.surface().screenImage().copy(540, 400, 150, 60);
}

Row textRow(const QString& font, int typ, int ra, int groesse = 12)
{
    return {QStringLiteral("Text1"), QStringLiteral("Hallo Welt"), font, groesse, Black, Yellow, ra, 100, 100, 0, 0,
            typ};
}

// A figure: its fill code in Schrift, RA as given (negative: transparent).
Row figureRow(const char* fill, int typ, int ra)
{
    return {QStringLiteral("Figur1"), QStringLiteral("Rechteck"), QString::fromLatin1(fill), 0, Black, Yellow, ra,
            80, 80, 120, 90, typ};
}

// A line or area: width in Xline, style or fill in Yline.
Row polyRow(const QString& id, int width, int style, int ra = -1, int hg = Yellow)
{
    // Both coordinates stay 0 because the shape comes from the point table, so a case using this
    // row must also list that table in its sql.
    return {id, QStringLiteral("Weg"), QStringLiteral("Arial"), -1, Red, hg, ra, 0, 0, width, style, 4};
}

// The table's name has to match the row's ID without its extras: the row "-Linie7 - P1011L005B002"
// goes with the table "Linie7". The four points stay within 40..300, inside the counted area and
// clear of the text drawn next.
QString pointTable(const QString& name)
{
    return pointTableSql(name, {{40, 40}, {300, 60}, {250, 300}, {60, 250}});
}

// Pixels of other colours than this one.
int countIn(forms::Map& map, QRect r, QRgb background)
{
    // One snapshot serves the whole count. Alpha is forced to opaque before comparing, so the
    // background must be an opaque colour too, otherwise every pixel would count as different.
    const QImage image = map.surface().screenImage();
    int n = 0;
    // The bounds are inclusive because QRect's right() and bottom() name the last pixel inside: a
    // width of 500 from 0 ends at 499.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) | 0xff000000u) != background;
    return n;
}

// The rows come from a function, so a case can prepare what it needs when its turn comes, as the
// picture case does by writing its bitmap first.
struct Kind {
    const char* name;
    // Rows in record order, the point tables they need, and whether the
    // redraw asks about the row afterwards (answered No).
    std::function<QVector<Row>()> rows;
    // Handed over before each of the two maps a kind opens, not just once.
    QStringList sql;
    // When set, one answer is queued for each of the two redraws.
    bool asks = false;
};

class RedrawPen : public ::testing::Test {
protected:
    void SetUp() override { setPalette(); }
    // The test clears this flag after each map itself; doing it here as well keeps it from staying
    // set for the next test if the body is left early.
    void TearDown() override { frmMDI->Karte = false; }
};

}  // namespace

// The text drawn alone is the yardstick. Each kind is then drawn twice, first by itself to prove
// that it paints something, then followed by the text. Without the first step, a kind that draws
// nothing would leave the pen untouched and pass for the wrong reason.
TEST_F(RedrawPen, EveryKindLeavesTheNextEntryAsItLooksAlone)
{
    // The framed text with nothing before it.
    forms::Map& alone = openMap({header(), nextText()});
    const QImage textAlone = nextTextPixels(alone);
    frmMDI->Karte = false;

    // Declared outside the table because the picture case captures it by reference and fills it
    // only when its rows are requested.
    QString pictureFile;
    const Kind kinds[] = {
        {"text", [] { return QVector<Row>{textRow("Arial", 0, -1)}; }, {}},
        {"framed text", [] { return QVector<Row>{textRow("Arial", 0, 500 + Red)}; }, {}},
        {"rotated framed text", [] { return QVector<Row>{textRow("Arial<30", 0, 400 + Red)}; }, {}},
        {"transparent text", [] { return QVector<Row>{textRow("Arial", 0, 300 + Red)}; }, {}},
        {"marked text", [] { return QVector<Row>{textRow("Arial", 100, 300 + Red)}; }, {}},
        {"marked twice text", [] { return QVector<Row>{textRow("Arial", 200, 300 + Red)}; }, {}},
        {"symbol", [] { return QVector<Row>{textRow("Wingdings", 1, 400 + Red, 24)}; }, {}},
        {"rotated symbol", [] { return QVector<Row>{textRow("Wingdings<45", 1, 400 + Red, 24)}; }, {}},
        {"picture",
         [&pictureFile] {
             // The bitmap must be on disk before the map opens, since the row holds only its path,
             // in the field where other entries keep their text.
             QImage image(QSize(40, 20), QImage::Format_RGB888);
             image.fill(kRed);
             pictureFile = testenv::tempDir() + QStringLiteral("/rot.bmp");
             image.save(pictureFile, "BMP");
             return QVector<Row>{{QStringLiteral("Bild1"), pictureFile, QStringLiteral("-"), 0, 0, 0, 400 + Red, 100,
                                  100, 0, 0, 5}};
         },
         {}},
        {"missing picture",
         [] {
             // The path doesn't exist, so the redraw asks about the row. Even so, this kind has to
             // leave pixels that aren't white, as the count applies to it too.
             return QVector<Row>{{QStringLiteral("Bild1"), QStringLiteral("/nirgends/fehlt.bmp"),
                                  QStringLiteral("-"), 0, 0, 0, 400 + Red, 100, 100, 0, 0, 5}};
         },
         {},
         true},
        {"scale bar",
         [] {
             return QVector<Row>{{QStringLiteral("Maßstab"), QStringLiteral(" m "), QStringLiteral("500"), 0, 0, 0, 0,
                                  100, 100, 400, 110, 11}};
         },
         {}},
        {"dashed line", [] { return QVector<Row>{polyRow(QStringLiteral("Linie1"), 3, 2)}; },
         {pointTable(QStringLiteral("Linie1"))}},
        {"dotted line", [] { return QVector<Row>{polyRow(QStringLiteral("Linie1"), 2, 3)}; },
         {pointTable(QStringLiteral("Linie1"))}},
        {"dash-dot line", [] { return QVector<Row>{polyRow(QStringLiteral("Linie1"), 1, 4)}; },
         {pointTable(QStringLiteral("Linie1"))}},
        {"framed line", [] { return QVector<Row>{polyRow(QStringLiteral("Linie1"), 3, 1, 9)}; },
         {pointTable(QStringLiteral("Linie1"))}},
        {"line with arrows",
         [] { return QVector<Row>{polyRow(QStringLiteral("-Linie7 - P1011L005B002"), 1, 1)}; },
         {pointTable(QStringLiteral("Linie7"))}},
        {"filled area", [] { return QVector<Row>{polyRow(QStringLiteral("Flaeche1"), 1, 1, 0)}; },
         {pointTable(QStringLiteral("Flaeche1"))}},
        {"hatched area", [] { return QVector<Row>{polyRow(QStringLiteral("Flaeche1"), 1, 8, 0)}; },
         {pointTable(QStringLiteral("Flaeche1"))}},
        {"transparent area", [] { return QVector<Row>{polyRow(QStringLiteral("Flaeche1"), 1, -1, -1)}; },
         {pointTable(QStringLiteral("Flaeche1"))}},
        {"outlined area", [] { return QVector<Row>{polyRow(QStringLiteral("Flaeche1"), 1, 1, -9)}; },
         {pointTable(QStringLiteral("Flaeche1"))}},
        {"area with texture", [] { return QVector<Row>{polyRow(QStringLiteral("Flaeche1"), 1, 2, 0, White)}; },
         {pointTableSql(QStringLiteral("Flaeche1"), {{40, 40}, {300, 60}, {250, 300}}, {{60, 60}, {200, 80}})}},
        {"rectangle", [] { return QVector<Row>{figureRow("F 1", 20, 600 + Red)}; }, {}},
        {"hatched rectangle", [] { return QVector<Row>{figureRow("F 3", 20, 300 + Red)}; }, {}},
        {"transparent hatched rectangle", [] { return QVector<Row>{figureRow("F 3", 20, -300)}; }, {}},
        {"ellipse", [] { return QVector<Row>{figureRow("F 8", 22, 400 + Red)}; }, {}},
        {"circle", [] { return QVector<Row>{figureRow("F 7", 23, -300)}; }, {}},
        {"marked rectangle", [] { return QVector<Row>{figureRow("F 1", 120, 600 + Red)}; }, {}},
        {"grid squares",
         [] {
             // All three rows share this ID, the name followed by character 31. The squares start
             // at x 100 and 140 with 40 in Xline, so they adjoin.
             const QString plan = QStringLiteral("Plan") + QChar(31);
             return QVector<Row>{
                 {plan, QStringLiteral("   40 * 40 m"), QStringLiteral("Arial"), 8, 0, 15, 0, 104, 20, 0, 0, 17},
                 {plan, QStringLiteral("A-1"), QStringLiteral("0 - m"), 40, 0, 15, 0, 100, 100, 40, 40, 16},
                 {plan, QStringLiteral("B-1"), QStringLiteral("0 - m"), 40, 0, 15, 0, 140, 100, 40, 40, 16}};
         },
         {}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // The kind alone is drawn.
        QVector<Row> rows{header()};
        // Called once per kind; the second pass reuses the same rows and only appends the text.
        rows += k.rows();
        nextMapSql = k.sql;
        // The answer must be waiting before openMap, which already draws the map and so may ask.
        if (k.asks)
            testenv::host().answerMessage(ui::vbNo);
        forms::Map& map = openMap(rows);
        EXPECT_GT(countIn(map, QRect(0, 0, 500, 350), kWhite), 0) << "nothing drawn";
        frmMDI->Karte = false;
        // The kind, then the framed text.
        rows << nextText();
        nextMapSql = k.sql;
        if (k.asks)
            testenv::host().answerMessage(ui::vbNo);
        forms::Map& then = openMap(rows);
        // QImage compares contents exactly, so a single differing pixel fails the kind.
        EXPECT_TRUE(nextTextPixels(then) == textAlone) << "the next entry looks different";
        // Drops messages and answers left over from this kind, so they can't reach the next one.
        testenv::host().reset();
        frmMDI->Karte = false;
    }
}
