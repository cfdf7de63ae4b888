// Dragging the active entry on the example map, as a user does after
// choosing it in the table: its in-place control (a figure's frame, the
// picture) stands where the redraw draws the entry whatever the view did
// since (the table shown and hidden again with F4, a scroll, any zoom), a
// drag moves the row by exactly the pointer's travel in map pixels, and
// "Rückgängig" puts it back.

#include "document/LoadTableFixture.h"
#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlDrag.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/MapCoords.h"
#include "mapview/TextBox.h"
#include "mapview/Zoom.h"
#include "platform/dao/DataControl.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/TestUiHost.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <sqlite3.h>

using namespace fixture;

namespace {

const QString kExamplesFolder = QStringLiteral(VK_BIN_DIR "/Beispiele");

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QPoint onMain(QPoint inMap)
{
    return ::Map->mapTo(frmMDI.get(), inMap);
}

QStringList query(const QString& path, const QString& sql)
{
    QCoreApplication::processEvents();
    QStringList out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// A row's Xmap, Ymap and, for a line or area, its vertices, from the file.
QStringList placeOf(const QString& mdb, int rowid, const QString& pointTable)
{
    QStringList out = query(mdb, QStringLiteral("SELECT \"Xmap\"||','||\"Ymap\" FROM \"MapData\" WHERE rowid = %1").arg(rowid));
    // The vertices, up to the end mark an area's texture follows.
    if (!pointTable.isEmpty())
        for (const QString& p : query(mdb, QStringLiteral("SELECT \"xf\"||','||\"yf\" FROM \"%1\" ORDER BY rowid").arg(pointTable))) {
            if (p.section(u',', 0, 0).toInt() <= -15000)
                break;
            out << p;
        }
    return out;
}

// The same places moved by (dx, dy) map pixels; end marks stay.
QStringList moved(const QStringList& places, QPoint d)
{
    QStringList out;
    for (const QString& p : places) {
        const int x = p.section(u',', 0, 0).toInt(), y = p.section(u',', 1, 1).toInt();
        out << (x <= -15000 ? p : QStringLiteral("%1,%2").arg(x + d.x()).arg(y + d.y()));
    }
    return out;
}

struct Kind {
    const char* name;
    QString demo;
    int rowid;
    QString pointTable;  // a line's or area's vertices
};

struct Situation {
    const char* name;
    float zoom;  // Bzf: 2 is 50 %, 0.5 is 200 %
    bool scroll;
};

class ExactMoves : public ::testing::Test {
protected:
    void SetUp() override
    {
        installTemplate();
        map = folder.path() + QStringLiteral("/Karte.bmp");
        for (const QString& name : {QStringLiteral("Karte.bmp"), QStringLiteral("Teich.bmp"),
                                    QStringLiteral("Demo_2_Übersicht.MDB"), QStringLiteral("Demo_5_Text_justieren.MDB")}) {
            ASSERT_TRUE(QFile::copy(kExamplesFolder + u'/' + name, folder.path() + u'/' + name));
            QFile::setPermissions(folder.path() + u'/' + name, QFile::ReadOwner | QFile::WriteOwner);
        }
        frmMDI->resize(QSize(1200, 900));
        frmMDI->show();
        settle();
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        settle();
        testenv::host().reset();
    }
    void TearDown() override
    {
        if (::Map.loaded()) {
            ::Tbl->Tag = QStringLiteral("Clean");
            ::Map.unload();
        }
        settle();
    }

    void load(const QString& demo)
    {
        mdb = folder.path() + u'/' + demo;
        // Entries changed by the case before are kept beside the map: that
        // message is answered (its answer goes with the reset below when none came).
        testenv::host().answerFile(mdb).answerMessage(ui::vbOK);
        frmMDI->mnuTableLoad_Click();
        settle();
        ASSERT_EQ(::Tbl->DBGrid1->Caption(), mdb);
        // The entries are the map's own table now.
        mdb = doc::dbMap.Name();
        testenv::host().reset();
    }

    // F4, a click on the row's Eintrag cell, "Ok" in the cell editor, F4.
    void chooseInTable(int rowid)
    {
        frmMDI->mnuDBGridOn->trigger();
        settle();
        QTableView* view = ::Tbl->DBGrid1->view();
        int row = -1;
        for (int r = 0; r < view->model()->rowCount() && row < 0; ++r)
            if (::Tbl->Data1->bookmarkAt(r) == QString::number(rowid))
                row = r;
        ASSERT_GE(row, 0);
        const QModelIndex cell = view->model()->index(row, 1);
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        settle();
        if (::Tbl->btnTake->isVisible())
            QTest::mouseClick(::Tbl->btnTake, Qt::LeftButton);
        settle();
        frmMDI->mnuDBGridOn->trigger();
        settle();
        ASSERT_EQ(::Map->Lesezeichen, QString::number(rowid));
    }

    MapFolder folder;
    QString map;
    QString mdb;
};

// The point the user presses to drag the active entry, in the map window.
QPoint grabPoint(forms::Map& m, const Kind& kind)
{
    if (!kind.pointTable.isEmpty()) {
        for (int i : {0, 2, 4, 6})
            if (!m.lblHandle[size_t(i)]->isHidden() && m.rect().contains(m.lblHandle[size_t(i)]->geometry().center()))
                return m.lblHandle[size_t(i)]->geometry().center();
        return QPoint(-1, -1);
    }
    for (QWidget* w : {static_cast<QWidget*>(m.lblShape), static_cast<QWidget*>(m.imgBild),
                       static_cast<QWidget*>(m.Text2)})
        if (!w->isHidden())
            return w->geometry().topLeft() + QPoint(3, 3);
    return QPoint(-1, -1);
}

}  // namespace

TEST_F(ExactMoves, ADragMovesTheActiveEntryByThePointersTravelAndUndoPutsItBack)
{
    const QString overview = QStringLiteral("Demo_2_Übersicht.MDB");
    const QString adjust = QStringLiteral("Demo_5_Text_justieren.MDB");
    const Kind kinds[] = {
        {"figure (rectangle)", overview, 9, {}},    {"figure (square)", overview, 10, {}},
        {"figure (oval)", overview, 11, {}},        {"figure (circle)", overview, 12, {}},
        {"picture", adjust, 15, {}},
    };
    const Situation situations[] = {
        {"after F4 at 100 %", 1, false}, {"after F4 at 50 %", 2, false}, {"after F4 at 200 %", 0.5f, false},
        {"after F4 and a scroll at 100 %", 1, true}, {"after F4 and a scroll at 50 %", 2, true},
    };
    const QPoint travel(40, -26);
    QString loaded;
    for (const Kind& kind : kinds) {
        if (loaded != kind.demo) {
            load(kind.demo);
            loaded = kind.demo;
        }
        for (const Situation& situation : situations) {
            SCOPED_TRACE(std::string(kind.name) + ", " + situation.name);
            forms::Map& m = *::Map;
            mapview::Set_Zoom(situation.zoom);
            settle();
            chooseInTable(kind.rowid);
            if (situation.scroll) {
                QScrollBar* bar = m.VScroller->isVisible() ? m.VScroller : m.HScroller;
                if (!bar->isVisible())
                    continue;  // the whole map is in view: nothing scrolls
                // A few steps, so that the entry stays in view.
                bar->setValue(bar->value() + (bar->value() + 4 <= bar->maximum() ? 4 : -4));
                settle();
            }
            // Activating an area lays its texture: the place before the drag.
            const QStringList before = placeOf(mdb, kind.rowid, kind.pointTable);
            ASSERT_FALSE(before.isEmpty());
            // The text box and a line's handles go with a view change: the
            // user clicks the entry (a text's corner, a line's first vertex).
            const bool boxGone = !kind.pointTable.isEmpty() ? grabPoint(m, kind).x() < 0
                                                             : m.lblShape->isHidden() && m.imgBild->isHidden() && m.Text2->isHidden();
            if (boxGone) {
                const QString p = before.value(kind.pointTable.isEmpty() ? 0 : 1);
                const QPoint at(mapview::mapToWindow(p.section(u',', 0, 0).toInt(), m.SX, m.Bzf),
                                mapview::mapToWindow(p.section(u',', 1, 1).toInt(), m.SY, m.Bzf));
                const QPoint click = at + (kind.pointTable.isEmpty() ? QPoint(4, 4) : QPoint());
                QTest::mouseMove(frmMDI->windowHandle(), onMain(click + QPoint(1, 1)));
                QTest::mouseMove(frmMDI->windowHandle(), onMain(click));
                QTest::mouseClick(frmMDI->windowHandle(), Qt::LeftButton, {}, onMain(click));
                settle();
                ASSERT_EQ(m.Lesezeichen, QString::number(kind.rowid));
            }
            // Where the redraw draws the entry, the control stands.
            const int xmap = before.first().section(u',', 0, 0).toInt();
            const int ymap = before.first().section(u',', 1, 1).toInt();
            const QPoint drawn(mapview::mapToWindow(xmap, m.SX, m.Bzf), mapview::mapToWindow(ymap, m.SY, m.Bzf));
            if (kind.pointTable.isEmpty() && !m.lblShape->isHidden()) {
                EXPECT_EQ(m.lblShape->pos(), drawn);
            }
            if (!m.imgBild->isHidden()) {
                EXPECT_EQ(m.imgBild->pos(), drawn);
            }
            const QPoint grab = grabPoint(m, kind);
            if (!m.rect().contains(grab) || !m.rect().contains(grab + travel)) {
                ADD_FAILURE() << "the entry's control is not on the view: " << grab.x() << "," << grab.y();
                continue;
            }
            QWindow* w = frmMDI->windowHandle();
            QTest::mousePress(w, Qt::LeftButton, {}, onMain(grab));
            QTest::mouseMove(w, onMain(grab + travel / 2));
            QTest::mouseMove(w, onMain(grab + travel));
            QTest::mouseRelease(w, Qt::LeftButton, {}, onMain(grab + travel));
            settle();
            const QPoint shift(int(std::lround(travel.x() * m.Bzf)), int(std::lround(travel.y() * m.Bzf)));
            EXPECT_EQ(placeOf(mdb, kind.rowid, kind.pointTable), moved(before, shift));
            EXPECT_TRUE(frmMDI->mnuReset->Enabled());
            EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
            testenv::host().answerMessage(ui::vbOK);
            frmMDI->mnuReset->trigger();
            settle();
            EXPECT_EQ(placeOf(mdb, kind.rowid, kind.pointTable), before);
            EXPECT_FALSE(frmMDI->mnuReset->Enabled());
            testenv::host().reset();
        }
    }
}

namespace {

// Every entry's row, in rowid order.
QStringList rowsOf(const QString& mdb)
{
    return query(mdb, QStringLiteral("SELECT rowid||'|'||\"ID\"||'|'||\"Typ\"||'|'||\"Xmap\"||'|'||\"Ymap\"||'|'||"
                                     "\"Xline\"||'|'||\"Yline\" FROM \"MapData\" ORDER BY rowid"));
}

// "Rückgängig", offered for the move, gives back the table of before it.
void undoTheMove(const QString& mdb, const QStringList& rowsBefore)
{
    EXPECT_TRUE(frmMDI->mnuReset->Enabled());
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->mnuReset->trigger();
    settle();
    EXPECT_EQ(rowsOf(mdb), rowsBefore) << "\"Rückgängig\" gave back another table";
    testenv::host().reset();
}

// The user clicks an entry on the map, a little into a text's letters or
// its picture, the pointer coming from below right.
void clickEntry(forms::Map& m, const QString& mdb, int rowid, Qt::KeyboardModifiers keys)
{
    const QString p = placeOf(mdb, rowid, {}).value(0);
    const QPoint place = QPoint(mapview::mapToWindow(p.section(u',', 0, 0).toInt(), m.SX, m.Bzf),
                                mapview::mapToWindow(p.section(u',', 1, 1).toInt(), m.SY, m.Bzf))
                         + QPoint(12, 6);
    QTest::mouseMove(frmMDI->windowHandle(), onMain(place + QPoint(40, 40)));
    settle();
    QTest::mouseMove(frmMDI->windowHandle(), onMain(place));
    settle();
    QTest::mouseClick(frmMDI->windowHandle(), Qt::LeftButton, keys, onMain(place));
    settle();
}

struct QuietRoad {
    const char* name;
    QString demo;
    int rowid;
    bool marked;  // marked first with Shift+click: the group's frame is dragged
    bool handle;  // a figure's corner handle rather than its frame
    bool trip;  // dragged away and back before the release, else let go at once
};

}  // namespace

// A press and a release where it began on the active entry's control (a
// text's box, a picture, a figure's frame or handle; marked or not), at
// once or after a trip away and back, changes no row, and the undo item
// stays as it was: its caption and state, and after a real drag
// "Rückgängig" still gives back the table before that drag.
TEST_F(ExactMoves, APressAndReleaseThatMovesNothingLeavesTheUndoAsItWas)
{
    const QString overview = QStringLiteral("Demo_2_Übersicht.MDB");
    const QString adjust = QStringLiteral("Demo_5_Text_justieren.MDB");
    const QuietRoad roads[] = {
        {"text, clicked", overview, 13, false, false, false},
        {"text, away and back", overview, 13, false, false, true},
        {"marked text, clicked", overview, 13, true, false, false},
        {"marked text, away and back", overview, 13, true, false, true},
        {"figure's frame, clicked", overview, 9, false, false, false},
        {"figure's frame, away and back", overview, 9, false, false, true},
        {"figure's handle, clicked", overview, 9, false, true, false},
        {"marked figure, clicked", overview, 9, true, false, false},
        {"marked figure, away and back", overview, 9, true, false, true},
        {"picture, clicked", adjust, 15, false, false, false},
        {"picture, away and back", adjust, 15, false, false, true},
    };
    const QPoint travel(40, -26);
    for (const QuietRoad& road : roads) {
        SCOPED_TRACE(road.name);
        // A fresh table: nothing marked, no undo of another case.
        load(road.demo);
        forms::Map& m = *::Map;
        QApplication::setActiveWindow(&*frmMDI);
        frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(m.parentWidget()));
        settle();
        // The user clicks the entry, with Shift first to mark it.
        if (road.marked)
            clickEntry(m, mdb, road.rowid, Qt::ShiftModifier);
        clickEntry(m, mdb, road.rowid, {});
        ASSERT_EQ(m.Lesezeichen, QString::number(road.rowid));
        // The control the user presses.
        auto grabAt = [&]() -> QPoint {
            if (road.handle)
                return m.lblHandle[2]->isHidden() ? QPoint(-1, -1) : m.lblHandle[2]->geometry().center();
            return grabPoint(m, Kind{road.name, road.demo, road.rowid, {}});
        };
        QWindow* w = frmMDI->windowHandle();
        auto pressAndRelease = [&] {
            const QPoint grab = grabAt();
            ASSERT_TRUE(m.rect().contains(grab) && m.rect().contains(grab + travel))
                << "the control is not on the view: " << grab.x() << "," << grab.y();
            QTest::mousePress(w, Qt::LeftButton, {}, onMain(grab));
            if (road.trip) {
                QTest::mouseMove(w, onMain(grab + travel / 2));
                QTest::mouseMove(w, onMain(grab + travel));
                QTest::mouseMove(w, onMain(grab));
            }
            QTest::mouseRelease(w, Qt::LeftButton, {}, onMain(grab));
            settle();
        };
        testenv::host().reset();
        const QStringList rows0 = rowsOf(mdb);
        const QString caption0 = frmMDI->mnuReset->Caption();
        const bool enabled0 = frmMDI->mnuReset->Enabled();
        pressAndRelease();
        EXPECT_EQ(rowsOf(mdb), rows0);
        EXPECT_EQ(frmMDI->mnuReset->Caption(), caption0);
        EXPECT_EQ(frmMDI->mnuReset->Enabled(), enabled0);

        // A real drag, then the same press and release: "Rückgängig" is still the drag's.
        const QPoint grab = grabAt();
        ASSERT_TRUE(m.rect().contains(grab) && m.rect().contains(grab + travel));
        QTest::mousePress(w, Qt::LeftButton, {}, onMain(grab));
        QTest::mouseMove(w, onMain(grab + travel / 2));
        QTest::mouseMove(w, onMain(grab + travel));
        QTest::mouseRelease(w, Qt::LeftButton, {}, onMain(grab + travel));
        settle();
        const QStringList rows1 = rowsOf(mdb);
        ASSERT_NE(rows1, rows0) << "the drag moved nothing";
        ASSERT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
        pressAndRelease();
        EXPECT_EQ(rowsOf(mdb), rows1);
        EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
        undoTheMove(mdb, rows0);
    }
}


namespace {

// Every entry's Xmap and Ymap by rowid.
QMap<int, QPoint> placesOf(const QString& mdb)
{
    QMap<int, QPoint> out;
    for (const QString& r : query(mdb, QStringLiteral("SELECT rowid||','||\"Xmap\"||','||\"Ymap\" FROM \"MapData\"")))
        out.insert(r.section(u',', 0, 0).toInt(), QPoint(r.section(u',', 1, 1).toInt(), r.section(u',', 2, 2).toInt()));
    return out;
}

// The points of a figure's stored texture that lie outside its frame as
// the row holds it now: "x,y" each; none when the texture moved with it.
QStringList textureOutsideFrame(const QString& mdb, int rowid)
{
    const QString row = query(mdb, QStringLiteral("SELECT \"ID\"||'|'||\"Xmap\"||'|'||\"Ymap\"||'|'||\"Xline\"||'|'||"
                                                  "\"Yline\" FROM \"MapData\" WHERE rowid = %1").arg(rowid)).value(0);
    const QStringList f = row.split(u'|');
    if (f.size() != 5)
        return {QStringLiteral("no row %1").arg(rowid)};
    const QRect frame(f[1].toInt(), f[2].toInt(), f[3].toInt() + 1, f[4].toInt() + 1);
    QStringList outside;
    int points = 0;
    for (const QString& p : query(mdb, QStringLiteral("SELECT \"xf\"||','||\"yf\" FROM \"%1\" ORDER BY rowid").arg(f[0].trimmed()))) {
        const QPoint at(p.section(u',', 0, 0).toInt(), p.section(u',', 1, 1).toInt());
        if (at.x() <= -15000)
            continue;
        ++points;
        if (!frame.adjusted(-1, -1, 1, 1).contains(at))
            outside << p;
    }
    if (points == 0)
        outside << QStringLiteral("no texture");
    return outside;
}

// The rows whose place differs, with their move: "15 by 40,-26".
std::string movesOf(const QMap<int, QPoint>& before, const QMap<int, QPoint>& after)
{
    QStringList out;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (const QPoint d = it.value() - before.value(it.key()); !d.isNull())
            out << QStringLiteral("%1 by %2,%3").arg(it.key()).arg(d.x()).arg(d.y());
    return out.join(QStringLiteral(", ")).toStdString();
}

enum class Marking {
    ShiftClick,  // Shift+click on the map
    Menu,  // "Markieren" on the active entry
    MenuPressedThenUnmarked,  // "Markieren", a press and release on it, "Markieren" again
    MenuDraggedThenUnmarked,  // "Markieren", a drag of it, "Markieren" again
};

struct MarkedRoad {
    const char* name;
    QString demo;
    int rowid;  // the active entry the user drags
    QList<int> alsoMarked;  // marked with Shift+click before it
    Marking marking;
    QList<int> moves;  // the rows the drag moves
};

}  // namespace

// A drag of the active entry's control moves what the user dragged by the
// pointer's travel: a marked entry its whole marked group, whichever kind
// (text, picture, figure) and however it was marked; an entry marked and
// unmarked again (its group frame laid for an earlier press or drag) only
// itself. Every other row stays, and "Rückgängig" gives the table back.
TEST_F(ExactMoves, ADragOfAMarkedEntryMovesItsWholeGroupByThePointersTravel)
{
    const QString overview = QStringLiteral("Demo_2_Übersicht.MDB");
    const QString adjust = QStringLiteral("Demo_5_Text_justieren.MDB");
    const MarkedRoad roads[] = {
        {"picture marked by Shift+click", adjust, 15, {}, Marking::ShiftClick, {15}},
        {"picture marked by \"Markieren\"", adjust, 15, {}, Marking::Menu, {15}},
        {"picture with a marked text", adjust, 15, {13}, Marking::ShiftClick, {13, 15}},
        {"text with a marked picture", adjust, 13, {15}, Marking::ShiftClick, {13, 15}},
        {"text with a marked text", overview, 13, {17}, Marking::ShiftClick, {13, 17}},
        {"figure with a marked text", overview, 9, {17}, Marking::ShiftClick, {9, 17}},
        {"text with a marked figure", overview, 17, {9}, Marking::ShiftClick, {9, 17}},
        {"picture marked, pressed and unmarked", adjust, 15, {}, Marking::MenuPressedThenUnmarked, {15}},
        {"picture marked, dragged and unmarked", adjust, 15, {}, Marking::MenuDraggedThenUnmarked, {15}},
        {"figure marked, pressed and unmarked", overview, 9, {}, Marking::MenuPressedThenUnmarked, {9}},
    };
    const QPoint travel(40, -26);
    int n = 0;
    for (const MarkedRoad& road : roads) {
        SCOPED_TRACE(road.name);
        // A fresh copy of the table: the marks of the road before stay in its file.
        const QString copy = QStringLiteral("Weg%1_%2").arg(++n).arg(road.demo);
        ASSERT_TRUE(QFile::copy(kExamplesFolder + u'/' + road.demo, folder.path() + u'/' + copy));
        QFile::setPermissions(folder.path() + u'/' + copy, QFile::ReadOwner | QFile::WriteOwner);
        load(copy);
        forms::Map& m = *::Map;
        QApplication::setActiveWindow(&*frmMDI);
        frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(m.parentWidget()));
        settle();
        QWindow* w = frmMDI->windowHandle();
        auto drag = [&](QPoint by) {
            const QPoint grab = grabPoint(m, Kind{road.name, road.demo, road.rowid, {}});
            ASSERT_TRUE(m.rect().contains(grab) && m.rect().contains(grab + by))
                << "the control is not on the view: " << grab.x() << "," << grab.y();
            QTest::mousePress(w, Qt::LeftButton, {}, onMain(grab));
            if (!by.isNull()) {
                QTest::mouseMove(w, onMain(grab + by / 2));
                QTest::mouseMove(w, onMain(grab + by));
            }
            QTest::mouseRelease(w, Qt::LeftButton, {}, onMain(grab + by));
            settle();
        };
        auto markByMenu = [&] {
            frmMDI->mnuMark->trigger();
            settle();
        };
        for (int other : road.alsoMarked)
            clickEntry(m, mdb, other, Qt::ShiftModifier);
        if (road.marking == Marking::ShiftClick)
            clickEntry(m, mdb, road.rowid, Qt::ShiftModifier);
        clickEntry(m, mdb, road.rowid, {});
        ASSERT_EQ(m.Lesezeichen, QString::number(road.rowid));
        if (road.marking != Marking::ShiftClick)
            markByMenu();
        if (road.marking == Marking::MenuPressedThenUnmarked || road.marking == Marking::MenuDraggedThenUnmarked) {
            drag(road.marking == Marking::MenuPressedThenUnmarked ? QPoint() : QPoint(-20, 14));
            markByMenu();
        }
        ASSERT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'\n').toStdString();
        const QString caption0 = frmMDI->mnuReset->Caption();
        const QStringList rows0 = rowsOf(mdb);
        const QMap<int, QPoint> before = placesOf(mdb);
        const QRect pictureBefore = m.imgBild->isHidden() ? QRect() : m.imgBild->geometry();
        const QRect boxBefore = m.Text2->isHidden() ? QRect() : m.Text2->geometry();
        drag(travel);
        // The text box stands on its moved text at its own size, not over the group.
        if (boxBefore.isValid() && !m.Text2->isHidden()) {
            EXPECT_EQ(m.Text2->geometry(), boxBefore.translated(travel));
        }
        // A figure's texture went with it, whichever member was pressed.
        for (int rowid : road.moves)
            if (query(mdb, QStringLiteral("SELECT abs(\"Typ\") % 100 BETWEEN 20 AND 23 FROM \"MapData\" WHERE rowid = %1")
                               .arg(rowid)) == QStringList{QStringLiteral("1")}) {
                EXPECT_EQ(textureOutsideFrame(mdb, rowid), QStringList()) << "figure " << rowid;
            }
        // The picture control stands on its moved picture at its own size.
        if (pictureBefore.isValid()) {
            EXPECT_FALSE(m.imgBild->isHidden());
            EXPECT_EQ(m.imgBild->geometry(), pictureBefore.translated(travel));
        }
        const QPoint shift(int(std::lround(travel.x() * m.Bzf)), int(std::lround(travel.y() * m.Bzf)));
        QMap<int, QPoint> expected = before;
        for (int rowid : road.moves)
            expected[rowid] += shift;
        EXPECT_EQ(movesOf(before, placesOf(mdb)), movesOf(before, expected));
        EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben")) << "before: " << caption0.toStdString();
        undoTheMove(mdb, rows0);
    }
}

// "justieren > links" with a marked figure and a marked text as the
// reference: the figure takes the text's left edge, and its stored texture
// goes with it.
TEST_F(ExactMoves, AligningAMarkedFigureTakesItsTextureAlong)
{
    load(QStringLiteral("Demo_2_Übersicht.MDB"));
    forms::Map& m = *::Map;
    QApplication::setActiveWindow(&*frmMDI);
    frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(m.parentWidget()));
    settle();
    // The figure first, the text last: the text is the reference.
    clickEntry(m, mdb, 9, Qt::ShiftModifier);
    clickEntry(m, mdb, 17, Qt::ShiftModifier);
    ASSERT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'\n').toStdString();
    ASSERT_EQ(textureOutsideFrame(mdb, 9), QStringList());
    const QMap<int, QPoint> before = placesOf(mdb);
    frmMDI->mnuJust_Click(1);
    settle();
    const QMap<int, QPoint> after = placesOf(mdb);
    ASSERT_EQ(after.value(9).x(), before.value(17).x());
    EXPECT_EQ(textureOutsideFrame(mdb, 9), QStringList());
}

// The two-line title of the overview demo ("Übersichtskarte Mühlbachtal",
// CR LF, "Maßstab 1 : 5000") opens in its box when clicked on the map and
// when its row is chosen in the table, and the typing goes into it.
TEST_F(ExactMoves, TheTwoLineTitleOpensInItsBoxAndTakesTheTyping)
{
    const QString title = QStringLiteral("Übersichtskarte Mühlbachtal\r\nMaßstab 1 : 5000");
    load(QStringLiteral("Demo_2_Übersicht.MDB"));
    forms::Map& m = *::Map;
    QApplication::setActiveWindow(&*frmMDI);
    frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(m.parentWidget()));
    settle();
    ASSERT_EQ(query(mdb, QStringLiteral("SELECT \"Eintrag\" FROM \"MapData\" WHERE rowid = 2")), QStringList{title});
    // Clicked on the map.
    clickEntry(m, mdb, 2, {});
    ASSERT_EQ(m.Lesezeichen, QStringLiteral("2"));
    EXPECT_FALSE(m.Text2->isHidden());
    EXPECT_EQ(mapview::boxText(m.Text2), title);
    // Typed at its end and stored by a press beside it.
    QTest::keyClick(m.Text2, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(m.Text2, QStringLiteral("0"));
    settle();
    const QPoint beside(mapview::mapToWindow(600, m.SX, m.Bzf), mapview::mapToWindow(250, m.SY, m.Bzf));
    QTest::mouseClick(frmMDI->windowHandle(), Qt::LeftButton, {}, onMain(beside));
    settle();
    EXPECT_EQ(query(mdb, QStringLiteral("SELECT \"Eintrag\" FROM \"MapData\" WHERE rowid = 2")), QStringList{title + u'0'});
    // Chosen by its record selector in the table: the box opens on it again.
    chooseInTable(3);
    frmMDI->mnuDBGridOn->trigger();
    settle();
    QTableView* view = ::Tbl->DBGrid1->view();
    int row = -1;
    for (int r = 0; r < view->model()->rowCount() && row < 0; ++r)
        if (::Tbl->Data1->bookmarkAt(r) == QStringLiteral("2"))
            row = r;
    ASSERT_GE(row, 0);
    view->scrollTo(view->model()->index(row, 0));
    settle();
    QHeaderView* selectors = view->verticalHeader();
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {},
                      QPoint(selectors->width() / 2, selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2));
    settle();
    EXPECT_EQ(m.Lesezeichen, QStringLiteral("2"));
    EXPECT_FALSE(m.Text2->isHidden());
    EXPECT_EQ(mapview::boxText(m.Text2), title + u'0');
    ASSERT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'\n').toStdString();
}

// With a text window open, typing into a table cell and then a click on
// another row stores the typing into its own row at that click.
TEST_F(ExactMoves, TypingInACellIsStoredByAClickOnAnotherRowWithATextWindowOpen)
{
    load(QStringLiteral("Demo_2_Übersicht.MDB"));
    frmMDI->mnuFNew->trigger();
    settle();
    frmMDI->mnuDBGridOn->trigger();
    settle();
    QTableView* view = ::Tbl->DBGrid1->view();
    auto rowOf = [&](int rowid) {
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (::Tbl->Data1->bookmarkAt(r) == QString::number(rowid))
                return r;
        return -1;
    };
    auto clickCell = [&](int rowid) {
        const QModelIndex cell = view->model()->index(rowOf(rowid), 1);
        view->scrollTo(cell);
        settle();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        settle();
    };
    clickCell(14);
    ASSERT_TRUE(::Tbl->Text1->isVisible());
    QTest::keyClick(::Tbl->Text1, Qt::Key_End);
    QTest::keyClicks(::Tbl->Text1, QStringLiteral("X"));
    settle();
    clickCell(17);
    EXPECT_EQ(query(mdb, QStringLiteral("SELECT \"Eintrag\" FROM \"MapData\" WHERE rowid = 14")),
              QStringList{QStringLiteral("WaldhütteX")});
    EXPECT_EQ(query(mdb, QStringLiteral("SELECT \"Eintrag\" FROM \"MapData\" WHERE rowid = 17")),
              QStringList{QStringLiteral("Obere Wiese")});
}
