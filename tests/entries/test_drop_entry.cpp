// Dropping a dragged entry: the single entry at the zoom, the corner digit
// of a text, a picture or figure still being placed, the marked group moved
// by the move of its frame, a figure's followers, the vertex editor; and the
// frame that a drag of the marked entries takes.
#include "entries/DropEntry.h"
#include "entries/LineAreaWindows.h"
#include "entries/MarkedGroup.h"
#include "mapview/MapCoords.h"
#include "mapview/RedrawFixture.h"
#include "platform/dao/DataControl.h"
#include "support/VertexEditorFixture.h"

#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// Xmap, Ymap, Xline, Yline of a row, as stored.
QString place(int row)
{
    return rowsInFile(entryDbPath(), "\"Xmap\", \"Ymap\", \"Xline\", \"Yline\"").value(row);
}

Row withFoot(Row row, int xline, int yline)
{
    row[9] = xline;
    row[10] = yline;
    return row;
}

// The map opened at the zoom, unscrolled, its size known to the drop.
forms::Map& openAt(const QVector<Row>& rows, float bzf)
{
    forms::Map& map = openMap(rows);
    map.Bzf = bzf;
    map.SX = 0;
    map.SY = 0;
    doc::nMapWidth = 800;
    doc::nMapHeight = 600;
    return map;
}

// A picture of that size in the next map's folder, as "Bild.bmp".
void pictureForNextMap(int width, int height)
{
    const QString dir = testenv::tempDir();
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(qRgb(0, 128, 255));
    ASSERT_TRUE(picture.save(dir + QStringLiteral("/Bild.bmp")));
    nextMapFolder = dir;
}

Row picture(int x, int y, int typ)
{
    return {QStringLiteral("Bild1"), QStringLiteral("Bild.bmp"), QStringLiteral("-"), 0, 0, 15, 0, x, y, 0, 0, typ};
}

}  // namespace

TEST(DropEntry, TextStoresTheWindowPointAtTheZoom)
{
    forms::Map& map = openAt({header(), withFoot(text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10), 7, 8)}, 2);
    map.Lesezeichen = QStringLiteral("2");
    entries::Drop_Eintrag(QStringLiteral("Text2"), 100, 50);
    EXPECT_EQ(place(1), QStringLiteral("200|100|7|8"));
    EXPECT_EQ(map.XCross, 190);
    EXPECT_EQ(map.YCross, 90);
    EXPECT_EQ(map.Text2->pos(), QPoint(98, 48));
    EXPECT_FALSE(map.Text2->isHidden());
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));

    entries::Drop_Eintrag(QStringLiteral("Text2"), -20.5f, -3);  // left of and above the map
    EXPECT_EQ(place(1), QStringLiteral("-40|-6|7|8"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(DropEntry, BeyondTheEdgeIsPulledBackByTheControlsSize)
{
    forms::Map& map = openAt({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)}, 2);
    map.Lesezeichen = QStringLiteral("2");
    map.Text2->resize(30, 12);
    entries::Drop_Eintrag(QStringLiteral("Text2"), 450, 20);
    EXPECT_EQ(place(1), QStringLiteral("739|40|0|0"));  // 800 − 30 × 2 − 1
}

TEST(DropEntry, CornerDigitOfATextGoes)
{
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"3Text5", "Text5"}, {"-2Text5", "-Text5"}, {"Text5", "Text5"}, {"3Bild", "3Bild"}};
    for (const auto& c : cases) {
        forms::Map& map = openAt({header(), text(QString::fromUtf8(c.before), QStringLiteral("a"), 10, 10)}, 1);
        map.Lesezeichen = QStringLiteral("2");
        entries::Drop_Eintrag(QStringLiteral("Text2"), 40, 40);
        EXPECT_EQ(idsInFile(entryDbPath()).value(1), QString::fromUtf8(c.after)) << c.before;
    }
}

TEST(DropEntry, PictureOrFigureBeingPlacedWritesNothing)
{
    pictureForNextMap(20, 10);
    forms::Map& map = openAt({header(), picture(10, 10, 5)}, 1);
    map.Lesezeichen = QStringLiteral("2");
    map.imgBild->Tag = QStringLiteral("Neu");
    entries::Drop_Eintrag(QStringLiteral("imgBild"), 70, 80);
    EXPECT_EQ(map.imgBild->pos(), QPoint(70, 80));
    EXPECT_FALSE(map.imgBild->isHidden());
    map.lblShape->Tag = QStringLiteral("Neu");
    entries::Drop_Eintrag(QStringLiteral("Shape"), 90, 90);
    EXPECT_EQ(map.Shape->pos(), QPoint(90, 90));
    EXPECT_EQ(place(1), QStringLiteral("10|10|0|0"));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
}

// A marked picture moves as its group; without a frame laid for the drag,
// by its own move.
TEST(DropEntry, StoredPictureMovesMarkedOrNot)
{
    pictureForNextMap(20, 10);
    forms::Map& map = openAt({header(), picture(10, 10, 5), picture(30, 30, 205)}, 1);
    map.imgBild->Tag = QStringLiteral("Old");
    map.Lesezeichen = QStringLiteral("2");
    entries::Drop_Eintrag(QStringLiteral("imgBild"), 70, 80);
    EXPECT_EQ(place(1), QStringLiteral("70|80|0|0"));
    map.Lesezeichen = QStringLiteral("3");
    entries::Drop_Eintrag(QStringLiteral("imgBild"), 5, 5);
    EXPECT_EQ(place(1), QStringLiteral("70|80|0|0"));
    EXPECT_EQ(place(2), QStringLiteral("5|5|0|0"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(DropEntry, PictureWithTheVertexEditorOpenMovesTheVertex)
{
    pictureForNextMap(20, 10);
    forms::Map& map = openAt({header(), picture(10, 10, 5)}, 2);
    forms::frmFlKord& editor = vertexeditor::openOn(
        entryDbPath(), {QStringLiteral("1, 2"), QStringLiteral("3, 4"), QStringLiteral("5, 6")}, 1);
    map.imgBild->Tag = QStringLiteral("Old");
    map.Lesezeichen = QStringLiteral("2");
    entries::Drop_Eintrag(QStringLiteral("imgBild"), 70, 80);
    EXPECT_EQ(place(1), QStringLiteral("10|10|0|0"));
    QCoreApplication::processEvents();
    EXPECT_EQ(vertexeditor::vertices(editor),
              (QStringList{QStringLiteral("1|2"), QStringLiteral("140|160"), QStringLiteral("5|6")}));
    EXPECT_TRUE(editor.Repos);
}

TEST(DropEntry, FigureTakesItsFollowersAlong)
{
    const Row figure{QStringLiteral("Figur1<"), QStringLiteral("Teich"), QStringLiteral("F 1"), 10, 0, 15, 0,
                     100, 100, 60, 40, 20};
    const Row follower7 = withFoot(text(QStringLiteral("Text1"), QStringLiteral("a"), 110, 110, 7), 120, 130);
    const Row follower0 = withFoot(text(QStringLiteral("Text2> Figur1"), QStringLiteral("b"), 120, 120), 5, 6);
    const Row other = text(QStringLiteral("Text3"), QStringLiteral("c"), 130, 130, 7);
    forms::Map& map = openAt({header(), figure, follower7, follower0, text(QStringLiteral("Text4"), QStringLiteral("d"), 1, 1), other}, 1);
    map.Lesezeichen = QStringLiteral("2");
    map.lblShape->Tag = QStringLiteral("Old");
    entries::Drop_Eintrag(QStringLiteral("Shape"), 110, 95);
    EXPECT_EQ(map.lblShape->Tag, QStringLiteral("Change"));
    EXPECT_EQ(place(1), QStringLiteral("110|95|60|40"));
    EXPECT_EQ(place(2), QStringLiteral("120|105|130|125"));
    EXPECT_EQ(place(3), QStringLiteral("130|115|15|1"));
    EXPECT_EQ(place(4), QStringLiteral("1|1|0|0"));
    EXPECT_EQ(place(5), QStringLiteral("130|130|0|0"));
    EXPECT_EQ(doc::rsMapData.Bookmark(), QStringLiteral("2"));

    // Through the point table: the displacement is given, the walk starts at the current row.
    map.XCross = -10;
    map.YCross = 5;
    doc::rsMapData.setBookmark(QStringLiteral("3"));
    entries::Drop_Eintrag(QStringLiteral("FigObj"), 0, 0);
    EXPECT_EQ(place(2), QStringLiteral("110|110|120|130"));
    EXPECT_EQ(place(3), QStringLiteral("120|120|5|6"));
    EXPECT_EQ(place(4), QStringLiteral("1|1|0|0"));
}

TEST(DropEntry, FigureDroppedOnATextRowChangesNothing)
{
    forms::Map& map = openAt({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10, 3)}, 1);
    map.Lesezeichen = QStringLiteral("2");
    map.lblShape->Tag = QStringLiteral("Old");
    entries::Drop_Eintrag(QStringLiteral("Shape"), 50, 50);
    EXPECT_EQ(place(1), QStringLiteral("10|10|0|0"));
}

TEST(MarkedGroup, ThreeMarkedEntriesMoveByTheFramesMove)
{
    forms::Map& map = openAt({header(), withFoot(text(QStringLiteral("Text1"), QStringLiteral("eins"), 100, 100, 100), 7, 8),
                              text(QStringLiteral("Text2"), QStringLiteral("zwei"), 300, 150, 0),
                              withFoot(text(QStringLiteral("Text3"), QStringLiteral("drei"), 200, 50, 101), 9, 9),
                              text(QStringLiteral("Text4"), QStringLiteral("vier"), 140, 400, 202)},
                             2);
    map.Lesezeichen = QStringLiteral("4");
    entries::Check_Markierte();
    // The walk over the rows ends on the active entry's row.
    ASSERT_FALSE(doc::rsMapData.Eof());
    EXPECT_EQ(doc::rsMapData.Bookmark(), QStringLiteral("4"));
    EXPECT_TRUE(map.Text2->isHidden());
    // The group's corner is (100, 50) map pixels: window (50, 25), the frame 6 up and left.
    const QPoint frame = map.Text2->pos();
    EXPECT_EQ(frame, QPoint(44, 19));
    // Dropped where it lay: nothing moves, and no error box.
    entries::Check_Markierte();
    entries::Drop_Eintrag(QStringLiteral("Text2"), frame.x(), frame.y());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(place(1), QStringLiteral("100|100|7|8"));
    EXPECT_EQ(place(3), QStringLiteral("200|50|9|9"));
    EXPECT_EQ(place(4), QStringLiteral("140|400|0|0"));
    // Dropped 10 right and 5 down: every marked entry moves by 20, 10 map pixels.
    entries::Check_Markierte();
    entries::Drop_Eintrag(QStringLiteral("Text2"), frame.x() + 10, frame.y() + 5);
    EXPECT_EQ(place(1), QStringLiteral("120|110|7|8"));
    EXPECT_EQ(place(2), QStringLiteral("300|150|0|0"));
    EXPECT_EQ(place(3), QStringLiteral("220|60|9|9"));
    EXPECT_EQ(place(4), QStringLiteral("160|410|0|0"));
    EXPECT_EQ(doc::rsMapData.Bookmark(), QStringLiteral("4"));
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(MarkedGroup, FrameSpansTheGroupAtTheZoom)
{
    // A marked picture 200 map pixels wide and a marked text inside it.
    pictureForNextMap(200, 50);
    forms::Map& map = openAt({header(), picture(40, 60, 105), text(QStringLiteral("Text1"), QStringLiteral("a"), 60, 70, 201)}, 2);
    map.imgBild->hide();
    map.Lesezeichen = QStringLiteral("3");
    entries::Check_Markierte();
    EXPECT_EQ(map.Text2->geometry(), QRect(14, 24, 110, 35));
}

TEST(MarkedGroup, VisiblePictureControlTakesTheFrame)
{
    pictureForNextMap(100, 40);
    forms::Map& map = openAt({header(), picture(40, 60, 205), text(QStringLiteral("Text1"), QStringLiteral("a"), 60, 70, 101)}, 1);
    map.imgBild->show();
    map.Text2->show();
    map.SX = 20;
    map.SY = 10;
    entries::Check_Markierte();
    EXPECT_TRUE(map.imgBild->isHidden());
    EXPECT_FALSE(map.Text2->isHidden());
    EXPECT_EQ(map.imgBild->geometry(), QRect(14, 44, 110, 50));
    // The marked picture dropped 16 right and 14 up moves its whole group so far.
    map.Lesezeichen = QStringLiteral("2");
    entries::Drop_Eintrag(QStringLiteral("imgBild"), 30, 30);
    EXPECT_EQ(place(1), QStringLiteral("56|46|0|0"));
    EXPECT_EQ(place(2), QStringLiteral("76|56|0|0"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// The frame goes to the control the user drags, even where the picture
// control shows too, until the drag's end forgets it.
TEST(MarkedGroup, TheDraggedControlTakesTheFrameForOneDrag)
{
    pictureForNextMap(100, 40);
    forms::Map& map = openAt({header(), picture(40, 60, 105), text(QStringLiteral("Text1"), QStringLiteral("a"), 60, 70, 201)}, 1);
    map.imgBild->show();
    map.Text2->show();
    map.Lesezeichen = QStringLiteral("3");
    entries::Check_Markierte(map.Text2);
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_FALSE(map.imgBild->isHidden());
    EXPECT_EQ(map.Text2->geometry(), QRect(34, 54, 110, 50));
    EXPECT_TRUE(entries::holdsGroupFrame(map.Text2));
    EXPECT_FALSE(entries::holdsGroupFrame(map.imgBild));
    entries::forgetGroupFrame();
    EXPECT_FALSE(entries::holdsGroupFrame(map.Text2));
    EXPECT_FALSE(entries::takeGroupFrameCorner(map.Text2).has_value());
}
