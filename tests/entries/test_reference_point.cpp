// The foot point of a text's reference line: setting it by its marker,
// starting to place it, removing it after a question.
#include "entries/ReferencePoint.h"
#include "mapview/RedrawFixture.h"
#include "mapview/ReferenceLines.h"
#include "mapview/TextEintrag.h"
#include "platform/runtime/StringTable.h"

#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// The index counts from 0 and bookmarks from 1, so bookmark "2" is storedRow(1). Field 0 is the
// ID, 2 the font code, 9 and 10 the foot point's x and y.
QStringList storedRow(int index)
{
    return rowsInFile(entryDbPath())[index].split(u'|');
}

// Makes the row the active entry, as activation leaves it.
void makeActive(forms::Map& map, const QString& bookmark)
{
    // The map window keeps a bookmark of its own beside the recordset's; setting just one of them
    // would leave the two on different entries.
    map.Lesezeichen = bookmark;
    doc::rsMapData.setBookmark(bookmark);
}

Row withFoot(Row row, int x, int y)
{
    row[9] = x;
    row[10] = y;
    return row;
}

}  // namespace

// Rows of Typ 11 and Typ 4 have values in fields 9 and 10 that a new foot point must not
// overwrite. The two differ in the marker: it stays put for the scale bar and follows the point
// for the line.
TEST(FootPoint, ScaleBarAndLinesKeepTheirValues)
{
    Row scale = withFoot(text(QStringLiteral("Maßstab"), QStringLiteral("100 m"), 10, 10, 11), 300, 5);
    Row line = withFoot(text(QStringLiteral("Linie1"), QStringLiteral("Weg"), 10, 10, 4), 3, -2);
    nextMapSql = {pointTableSql(QStringLiteral("Linie1"), {{10, 10}, {30, 10}})};
    forms::Map& map = openMap({header(), scale, line});
    const QStringList before = rowsInFile(entryDbPath());

    map.imgRfLine->move(1, 2);
    makeActive(map, QStringLiteral("2"));
    entries::Set_Fusspunkt(120, 80);
    EXPECT_EQ(map.imgRfLine->pos(), QPoint(1, 2));  // the marker stays too

    makeActive(map, QStringLiteral("3"));
    entries::Set_Fusspunkt(120, 80);
    // The marker's corner lies 8 pixels left of and above the point: 120 - 8 = 112 and 80 - 8 =
    // 72.
    EXPECT_EQ(map.imgRfLine->pos(), QPoint(112, 72));
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
}

// Setting the foot where it already is must not turn the table dirty; one pixel on one axis is
// enough to store.
TEST(FootPoint, SamePointWritesNothing)
{
    forms::Map& map = openMap({header(), withFoot(text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10), 120, 80)});
    makeActive(map, QStringLiteral("2"));
    entries::Set_Fusspunkt(120, 80);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
    entries::Set_Fusspunkt(121, 80);
    EXPECT_EQ(storedRow(1)[9], QStringLiteral("121"));
    EXPECT_EQ(storedRow(1)[10], QStringLiteral("80"));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
}

// Setting the foot of an upright text drops the corner digit that leads its ID and keeps a minus
// before it: "-3Text7" becomes "-Text7". The 5 in "5Text7" stays, as a box has only corners 1 to
// 4.
TEST(FootPoint, CornerDigitOfUprightTextsGoes)
{
    const struct {
        const char* id;
        const char* stored;
    } cases[] = {{"2Text7", "Text7"}, {"-3Text7", "-Text7"}, {"5Text7", "5Text7"}, {"Text7", "Text7"}};
    for (const auto& c : cases) {
        forms::Map& map = openMap({header(), text(QString::fromUtf8(c.id), QStringLiteral("a"), 10, 10)});
        makeActive(map, QStringLiteral("2"));
        entries::Set_Fusspunkt(200, 150);
        EXPECT_EQ(storedRow(1)[0], QString::fromUtf8(c.stored)) << c.id;
        EXPECT_EQ(storedRow(1)[9], QStringLiteral("200")) << c.id;
    }
}

// The expected digit is computed, as the size of the box depends on the font. It is checked twice:
// the stored digit against the corner worked out from text, font code and size, then that corner
// against the box the redraw drew.
TEST(FootPoint, RotatedTextTakesTheCornerNearestTheNewFoot)
{
    for (const QPoint foot : {QPoint(400, 380), QPoint(20, 20)}) {
        Row row = withFoot(text(QStringLiteral("2Text7"), QStringLiteral("Goldammer"), 200, 200, 1, 14), 300, 300);
        row[2] = QStringLiteral("Arial< 30");
        forms::Map& map = openMap({header(), row});
        makeActive(map, QStringLiteral("2"));
        entries::Set_Fusspunkt(foot.x(), foot.y());
        const int corner = mapview::nearestCornerOfText(QStringLiteral("Goldammer"), QStringLiteral("Arial< 30"), 14,
                                                        200, 200, foot.x(), foot.y());
        EXPECT_EQ(storedRow(1)[0], QString::number(corner) + QStringLiteral("Text7"));

        // The redraw draws the line from that corner.
        mapview::Redraw_Map();
        // The points belong to this text because the map has no other one. Corners count from 1,
        // so entry 0 is left out.
        const std::array<QPoint, 4> box{mapview::arrPunkte[1], mapview::arrPunkte[2], mapview::arrPunkte[3],
                                        mapview::arrPunkte[4]};
        EXPECT_EQ(mapview::nearestCorner(box, foot.x(), foot.y()), corner);
    }
}

// The marker goes where the box leaves room: 300 - 100 = 200 fits on the left and keeps the box's
// y. A box at x 10 has no such room, so the marker goes below it, at 10 + 20 + 100 = 130. A box as
// high as the view leaves no room there either.
TEST(ReferencePoint, MarkerBesideTheBox)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10)});
    const int scaleHeight = int(map.surface().ScaleHeight());

    // Room on the left: 100 pixels left of the box.
    map.Text2->setGeometry(300, 50, 60, 20);
    entries::Start_Bezugspunkt();
    EXPECT_EQ(map.imgRfLine->pos(), QPoint(200, 50));
    EXPECT_TRUE(map.BezugPunkt);
    EXPECT_FALSE(map.Text2->isHidden());
    EXPECT_FALSE(map.imgRfLine->isHidden());
    EXPECT_EQ(map.imgRfLine->toolTip(),
              QStringLiteral("Bezugspunkt verschieben: linke Maustaste drücken und bewegen | Feinpositionierung: "
                             "Pfeiltasten | Taste ENTF: entfernen"));

    // At the top left with room below: 100 pixels below the box.
    map.Text2->setGeometry(10, 10, 60, 20);
    entries::Start_Bezugspunkt();
    EXPECT_EQ(map.imgRfLine->pos(), QPoint(10, 130));

    // No room on any side: the marker stays where it was.
    map.imgRfLine->move(5, 6);
    map.Text2->setGeometry(10, 10, 60, scaleHeight);
    entries::Start_Bezugspunkt();
    EXPECT_EQ(map.imgRfLine->pos(), QPoint(5, 6));
}

// No may change nothing: row, Tag and marker stay as they were. Yes stores 0 in both foot fields,
// keeps the row and hides the marker. The second button is the default, so a bare Enter means No.
TEST(ReferencePoint, DeleteAsksFirst)
{
    forms::Map& map = openMap({header(), withFoot(text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 10, 10), 120, 80)});
    map.imgRfLine->show();
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    const QStringList before = rowsInFile(entryDbPath());

    testenv::host().answerMessage(ui::vbNo);
    EXPECT_FALSE(entries::Delete_Fusspunkt());
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Fußpunkt für den Text: \nAmsel\n entfernen?"));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fußpunkt"));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
    EXPECT_FALSE(map.imgRfLine->isHidden());

    testenv::host().answerMessage(ui::vbYes);
    EXPECT_TRUE(entries::Delete_Fusspunkt());
    EXPECT_EQ(storedRow(1)[9], QStringLiteral("0"));
    EXPECT_EQ(storedRow(1)[10], QStringLiteral("0"));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_TRUE(map.imgRfLine->isHidden());
}

TEST(ReferencePoint, NoActiveEntryWithALine)
{
    openMap({header()});
    testenv::host().answerMessage(ui::vbOK);
    entries::Msg_Keine_Bezugslinie();
    EXPECT_EQ(testenv::host().lastMessage()->text,
              QStringLiteral("VELKOR hat keinen aktivierten Eintrag\nmit einer Bezugslinie gefunden."));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Bezugslinie"));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly + ui::vbInformation);
}

// Whether placing starts depends on the marker, not on the window: with the marker shown the
// command just opens the window, with it hidden the same command sets BezugPunkt, even though the
// window is already open.
TEST(ReferencePoint, SetzenShowsTheWindowAndStartsOnlyWithTheMarkerHidden)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10)});
    map.imgRfLine->show();
    frmMDI->mnuPutRfLine_Click();
    EXPECT_TRUE(frmMDI->RfLinefrm());
    EXPECT_FALSE(map.BezugPunkt);
    map.imgRfLine->hide();
    frmMDI->mnuPutRfLine_Click();
    EXPECT_TRUE(map.BezugPunkt);
}
