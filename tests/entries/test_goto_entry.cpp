// From a table row to its entry on the map: the row's entry becomes the
// active entry, scrolled into view when it lies outside the shown part of
// the map; and the table window's grid doing so for the row the user picks.
#include "entries/DeleteEntry.h"
#include "entries/GotoEntry.h"
#include "mapview/MapCoords.h"
#include "mapview/RedrawFixture.h"

#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// A map larger than its window, so that it scrolls.
forms::Map& openLargeMap(const QVector<Row>& rows)
{
    return openMap(rows, QSize(4000, 3000));
}

void makeCurrent(const QString& bookmark)
{
    doc::rsMapData.setBookmark(bookmark);
}

}  // namespace

TEST(GotoEntry, OutOfViewMeansOutsideTheShownPart)
{
    const struct {
        int x, y;
        bool out;
    } cases[] = {{0, 0, false}, {300, 200, false}, {300, 0, false}, {-1, 5, true},
                 {5, -1, true}, {301, 5, true},    {5, 201, true}};
    for (const auto& c : cases)
        EXPECT_EQ(entries::outOfView(c.x, c.y, 300, 200), c.out) << c.x << ", " << c.y;
    // At two map pixels per window pixel, map x 401 lies at window x 200.
    EXPECT_EQ(mapview::mapToWindow(401, 0, 2), 200);
}

TEST(GotoEntry, EmptyIdOnlyTakesTheBookmark)
{
    forms::Map& map = openLargeMap({header(), text(QString(), QStringLiteral("leer"), 3000, 2500)});
    map.Lesezeichen = QStringLiteral("1");
    const int scrolled = map.HScroller->value();
    makeCurrent(QStringLiteral("2"));
    entries::Goto_Eintrag();
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
    EXPECT_EQ(map.HScroller->value(), scrolled);
    EXPECT_TRUE(map.Text2->isHidden());
}

TEST(GotoEntry, EntryInViewIsActivatedWithoutScrolling)
{
    forms::Map& map = openLargeMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 100, 60),
                                    text(QStringLiteral("Text2"), QStringLiteral("Gitter"), 3000, 2500, 15)});
    const int h = map.HScroller->value(), v = map.VScroller->value();
    makeCurrent(QStringLiteral("2"));
    entries::Goto_Eintrag();
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
    EXPECT_FALSE(map.Text2->isHidden());
    EXPECT_EQ(map.Text2->toPlainText(), QStringLiteral("Amsel"));
    EXPECT_EQ(map.HScroller->value(), h);
    EXPECT_EQ(map.VScroller->value(), v);
    // Typ 15 never scrolls, wherever it lies.
    makeCurrent(QStringLiteral("3"));
    entries::Goto_Eintrag();
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("3"));
    EXPECT_EQ(map.HScroller->value(), h);
    EXPECT_EQ(map.VScroller->value(), v);
}

TEST(GotoEntry, EntryOffScreenIsScrolledIntoView)
{
    forms::Map& map = openLargeMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 2000, 1800)});
    QMdiSubWindow* frame = mapfixture::frameOf(map);
    frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Tbl->parentWidget()));
    ASSERT_FALSE(map.HScroller->isHidden());
    ASSERT_TRUE(entries::outOfView(mapview::mapToWindow(2000, map.SX, map.Bzf),
                                   mapview::mapToWindow(1800, map.SY, map.Bzf), map.ViewBr, map.ViewHo));
    makeCurrent(QStringLiteral("2"));
    entries::Goto_Eintrag();
    QCoreApplication::processEvents();
    // At the window area's top left, in front and active.
    EXPECT_EQ(frame->pos().x(), 0);
    EXPECT_LE(frame->pos().y(), 1);
    EXPECT_EQ(frmMDI->mdiArea->activeSubWindow(), frame);
    const int x = mapview::mapToWindow(2000, map.SX, map.Bzf);
    const int y = mapview::mapToWindow(1800, map.SY, map.Bzf);
    EXPECT_FALSE(entries::outOfView(x, y, map.ViewBr, map.ViewHo));
    // About a fifth of the shown width from the left, to a scroll step.
    EXPECT_NEAR(x, map.MapClip[map.kn].ClipWidth / 5, map.Xunit + 1);
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
    EXPECT_FALSE(map.Text2->isHidden());
    EXPECT_EQ(map.Text2->pos(), QPoint(x - 4, y - 4));
}

TEST(GotoEntry, RowPickedInTheGridBecomesTheActiveEntry)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 100, 60),
                               text(QStringLiteral("Text2"), QStringLiteral("Drossel"), 200, 90)});
    QTableView* view = Tbl->DBGrid1->view();
    map.Lesezeichen = QStringLiteral("1");
    view->setCurrentIndex(view->model()->index(1, 0));
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("1"));  // the program's own move picks nothing
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("3"));
    EXPECT_EQ(map.Text2->toPlainText(), QStringLiteral("Drossel"));
    EXPECT_EQ(doc::rsMapData.Bookmark(), QStringLiteral("3"));
}

TEST(GotoEntry, DeletionRequestedMeanwhileIsCarriedOut)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 100, 60),
                               text(QStringLiteral("Text2"), QStringLiteral("Drossel"), 200, 90)});
    Tbl->Data1->Tag = QStringLiteral("Del");
    testenv::host().answerMessage(ui::vbYes);
    Tbl->DBGrid1_SelChange(1);
    EXPECT_EQ(idsInFile(entryDbPath()), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text2")}));
    EXPECT_EQ(Tbl->Data1->Tag, QString());
    (void)map;
}
