// Drawing new lines, areas and the north arrow with the mouse and the
// keyboard drawing window: the rows and point tables written, the numbering
// of point tables, finishing and its messages, and the area template.
#include "RedrawFixture.h"
#include "entries/EntryAttributes.h"
#include "entries/LineAreaWindows.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "entries/PropertyWindows.h"
#include "mainwindow/AreaTemplate.h"
#include "common/LineControl.h"
#include "mapview/Handles.h"
#include "mapview/MapCoords.h"
#include "mapview/Zoom.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/Forms.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

using Points = QVector<QPoint>;

bool tableInFile(const QString& table)
{
    QCoreApplication::processEvents();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(entryDbPath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?", -1, &st, nullptr);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    const bool found = sqlite3_column_int(st, 0) > 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return found;
}

// A finished line or area with its label hidden.
Row poly(const QString& id, int typ = 4)
{
    return {id, id, QStringLiteral("Arial"), -12, 0, 15, 0, 10, 10, 2, 1, typ};
}

QStringList rowsOf(const char* columns = "\"ID\", \"Eintrag\", \"Größe\", \"Typ\"")
{
    return rowsInFile(entryDbPath(), columns);
}

class PolyDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        entries::setStandardPalette();
        entries::nFarbeVG = 0;
        entries::nFarbeHG = 14;
        entries::strNeueTabelle.clear();
        frmMDI->PolyDraw = -1;
        frmMDI->PolyNew = false;
    }
    void TearDown() override
    {
        if (frmFigurDraw.loaded()) {
            frmFigurDraw->Tag = QStringLiteral("-1");
            frmFigurDraw.unload();
        }
        if (frmFarb.loaded())
            frmFarb.unload();
        frmMDI->PolyDraw = -1;
        frmMDI->PolyNew = false;
        frmMDI->Karte = false;
        // The next map of a case opens in the same window: a finished area's
        // handles and vertex mode would take its first press.
        if (::Map.loaded()) {
            mapview::Show_Handles(0);
            ::Map->PolyAkt = false;
        }
    }

    forms::Map& open(const QStringList& tables = {}, QVector<Row> rows = {})
    {
        rows.prepend(header());
        nextMapSql = tables;
        return openMap(rows, QSize(4000, 3000));
    }

    static void press(forms::Map& m, int button, float x, float y, int shift = 0)
    {
        m.Form_MouseDown(button, shift, x, y);
        if (button != 1)
            m.Form_MouseUp(button, shift, x, y);
    }

    static void enter()
    {
        int key = 13;
        frmFigurDraw->Form_KeyDown(key, 0);
    }
};

}  // namespace

TEST_F(PolyDrawing, LineThenAreaStoreTheMapPixelUnderEachClickAtEveryZoom)
{
    struct Case {
        float zoom;
        bool scrolled;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{0.5f, true}}) {
        SCOPED_TRACE(c.zoom);
        forms::Map& m = open();
        if (c.zoom != 1)
            mapview::Set_Zoom(c.zoom);
        if (c.scrolled) {
            ASSERT_FALSE(m.HScroller->isHidden());
            m.HScroller->setValue(50);
            m.VScroller->setValue(30);
            ASSERT_GT(m.SX, 0);
        }
        const auto mapOf = [&](QPoint w) {
            return QPoint(*mapview::windowToMap(w.x(), m.Bzf, m.SX), *mapview::windowToMap(w.y(), m.Bzf, m.SY));
        };
        frmMDI->mnuPopLine_Click();
        EXPECT_EQ(frmFigurDraw->windowTitle(), QStringLiteral("Linie zeichnen"));
        const Points line{{11, 21}, {120, 33}, {210, 90}};
        Points expectLine, expectArea;
        for (QPoint p : line) {
            expectLine << mapOf(p);
            press(m, 1, p.x(), p.y());
        }
        press(m, 2, 300, 300);  // enough vertices: nothing added
        EXPECT_EQ(frmMDI->PolyDraw, -1);
        EXPECT_FALSE(frmFigurDraw.loaded());

        for (ui::MenuItem* item = frmMDI->mnuFlDraw; item; item = item->parentItem()) {
            item->setEnabled(true);
            item->setVisible(true);
        }
        frmMDI->mnuFlDraw->trigger();
        EXPECT_EQ(frmFigurDraw->windowTitle(), QStringLiteral("Fläche entwerfen"));
        const Points area{{40, 40}, {140, 45}, {90, 150}, {30, 120}};
        for (QPoint p : area) {
            expectArea << mapOf(p);
            press(m, 1, p.x(), p.y());
        }
        enter();
        EXPECT_FALSE(frmFigurDraw.loaded());

        const QStringList rows = rowsOf();
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[1], QStringLiteral("Linie1|Linie1|-12|4"));
        EXPECT_EQ(rows[2], QStringLiteral("Flaeche2|Flaeche2|-12|4"));
        EXPECT_EQ(pointsInFile(QStringLiteral("Linie1")), expectLine);
        // A finished area gets its texture after its vertices.
        const Points areaRows = pointsInFile(QStringLiteral("Flaeche2"));
        EXPECT_EQ(areaRows.mid(0, expectArea.size()), expectArea);
        ASSERT_GT(areaRows.size(), expectArea.size());
        EXPECT_EQ(areaRows[expectArea.size()].x(), -16000);
        EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
        TearDown();
    }
}

TEST_F(PolyDrawing, FinishingWithTooFewVerticesOrFromTheMouse)
{
    forms::Map& m = open();
    auto& host = testenv::host();

    // A right click adds its point to a one-vertex line and finishes it.
    frmMDI->mnuPopLine_Click();
    press(m, 1, 10, 10);
    press(m, 1, 10, 10);  // the same point again adds nothing
    EXPECT_EQ(pointsInFile(QStringLiteral("Linie1")).size(), 1);
    press(m, 2, 60, 70);
    EXPECT_EQ(pointsInFile(QStringLiteral("Linie1")), (Points{{10, 10}, {60, 70}}));
    EXPECT_EQ(rowsOf().value(1), QStringLiteral("Linie1|Linie1|-12|4"));

    // Enter on one vertex: message 374, the entry and its table are gone.
    frmMDI->mnuPopLine_Click();
    press(m, 1, 30, 30);
    host.answerMessage(ui::vbOK);
    enter();
    ASSERT_NE(host.lastMessage(), nullptr);
    EXPECT_EQ(host.lastMessage()->text,
              QStringLiteral("Zu wenig Eckpunkte! \nFür eine Linie müssen mindestens 2 Punkte  vorhanden sein."));
    EXPECT_EQ(host.lastMessage()->title, QStringLiteral("Linie abschließen"));
    EXPECT_EQ(rowsOf().size(), 2);
    EXPECT_FALSE(tableInFile(QStringLiteral("Linie2")));
    EXPECT_EQ(frmMDI->PolyDraw, -1);
    EXPECT_FALSE(frmFigurDraw.loaded());

    // Enter on a two-vertex area: message 376.
    frmMDI->mnuPopFlaeche_Click();
    press(m, 1, 30, 30);
    press(m, 1, 80, 30);
    host.answerMessage(ui::vbOK);
    enter();
    EXPECT_EQ(host.lastMessage()->text,
              QStringLiteral("Zu wenig Eckpunkte! \nFür eine Fläche müssen mindestens 3 Punkte  vorhanden sein."));
    EXPECT_EQ(host.lastMessage()->title, QStringLiteral("Fläche abschließen"));
    EXPECT_EQ(rowsOf().size(), 2);
    EXPECT_FALSE(tableInFile(QStringLiteral("Flaeche2")));

    // A right click while the north arrow is placed changes no row.
    frmMDI->mnuNord_Click();
    EXPECT_EQ(frmFigurDraw->windowTitle(), QStringLiteral("Nordpfeil zeichnen"));
    EXPECT_TRUE(frmFigurDraw->shownText().isEmpty());
    press(m, 1, 100, 100);
    const QStringList before = rowsOf("*");
    ASSERT_EQ(before.size(), 3);
    EXPECT_TRUE(before[2].startsWith(QStringLiteral("Np|Nordpfeil|"))) << before[2].toStdString();
    EXPECT_TRUE(before[2].endsWith(QStringLiteral("|100|100|12"))) << before[2].toStdString();
    press(m, 2, 140, 150);
    EXPECT_EQ(rowsOf("*"), before);
    EXPECT_EQ(pointsInFile(QStringLiteral("Linie1")), (Points{{10, 10}, {60, 70}}));
}

TEST_F(PolyDrawing, NumberingReclaimsOnlyLeftOverTablesAndKeepsOthers)
{
    const auto table = [](const QString& name, int rows) {
        QString sql = QStringLiteral("CREATE TABLE \"%1\" (\"xf\" SMALLINT, \"yf\" SMALLINT);").arg(name);
        for (int i = 0; i < rows; ++i)
            sql += QStringLiteral("INSERT INTO \"%1\" VALUES (%2, %2);").arg(name).arg(i + 1);
        return sql;
    };
    struct Case {
        const char* what;
        QStringList tables;
        QVector<Row> rows;
        QString kind;
        QString expect;  // empty: the limit message
        QStringList gone;
        QStringList kept;
    };
    const Case cases[] = {
        {"no tables", {}, {}, "Linie", "Linie1", {}, {}},
        {"Linie1, Linie2, Flaeche3 with vertices",
         {table("Linie1", 2), table("Linie2", 3), table("Flaeche3", 3)}, {}, "Linie", "Linie4", {}, {}},
        {"Linie1 and Linie3", {table("Linie1", 2), table("Linie3", 2)}, {}, "Flaeche", "Flaeche2", {}, {}},
        {"abandoned Linie5", {table("Linie1", 2), table("Linie5", 1)}, {}, "Flaeche", "Flaeche5", {"Linie5"}, {}},
        {"Flaeche1000 and an empty Linie1200",
         {table("Flaeche1000", 3), table("Linie1200", 0)}, {}, "Linie", "", {"Linie1200"}, {"Flaeche1000"}},
        {"a table named Linie", {table("Linie", 3)}, {}, "Linie", "Linie1", {}, {"Linie"}},
        {"abandoned Linie5 beside Flaeche5",
         {table("Linie1", 2), table("Linie2", 2), table("Linie3", 2), table("Linie4", 2), table("Linie5", 0),
          table("Flaeche5", 4)},
         {poly("Flaeche5")}, "Flaeche", "Flaeche6", {}, {"Flaeche5"}},
        {"one-vertex Linie5 an entry names",
         {table("Linie5", 1)}, {poly("-Linie5 - P0110L005B003")}, "Linie", "Linie1", {}, {"Linie5"}},
        {"a user's table", {table("Linienarten", 1)}, {}, "Linie", "Linie1", {}, {"Linienarten"}},
        // Entries stay assigned to a deleted area: a new one never takes its name.
        {"entries assigned to a deleted Flaeche1", {}, {text(QStringLiteral("Text>Flaeche1"), QStringLiteral("Erle"), 5, 5)},
         "Flaeche", "Flaeche2", {}, {}},
        {"an empty Linie3 entries are assigned to",
         {table("Linie3", 0)}, {text(QStringLiteral("Text>Linie3"), QStringLiteral("Weide"), 5, 5)}, "Linie", "Linie1",
         {}, {"Linie3"}},
    };
    auto& host = testenv::host();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.tables, c.rows);
        const int messages = int(host.messages().size());
        QString kind = c.kind;
        if (c.expect.isEmpty())
            host.answerMessage(ui::vbOK);
        EXPECT_EQ(entries::Get_PolyNummer(kind), !c.expect.isEmpty());
        if (c.expect.isEmpty()) {
            EXPECT_EQ(kind, c.kind);
            ASSERT_EQ(host.messages().size(), messages + 1);
            EXPECT_EQ(host.lastMessage()->text, QStringLiteral("maximale Zahl der Polygone = 1000!"));
            EXPECT_EQ(host.lastMessage()->title, QStringLiteral("Fehler:    "));
        } else {
            EXPECT_EQ(kind, c.expect);
            EXPECT_EQ(host.messages().size(), messages);
        }
        for (const QString& t : c.gone)
            EXPECT_FALSE(tableInFile(t)) << t.toStdString();
        for (const QString& t : c.kept)
            EXPECT_TRUE(tableInFile(t)) << t.toStdString();
        TearDown();
    }
}

TEST_F(PolyDrawing, AllNumbersInUseStartNothingAndClosingKeepsUserTables)
{
    QStringList tables;
    tables << QStringLiteral("BEGIN;");
    for (int i = 1; i <= 999; ++i)
        tables << QStringLiteral("CREATE TABLE \"%1%2\" (\"xf\" SMALLINT, \"yf\" SMALLINT);"
                                 "INSERT INTO \"%1%2\" VALUES (1, 1), (2, 2);")
                      .arg(i % 2 ? QStringLiteral("Linie") : QStringLiteral("Flaeche"))
                      .arg(i);
    tables << QStringLiteral("CREATE TABLE \"Linienarten\" (\"Art\" TEXT(50)); INSERT INTO \"Linienarten\" VALUES ('x');")
           << QStringLiteral("COMMIT;");
    forms::Map& m = open(tables);
    auto& host = testenv::host();
    frmMDI->mnuPopLine_Click();
    host.answerMessage(ui::vbOK);
    press(m, 1, 20, 20);
    EXPECT_EQ(host.lastMessage()->text, QStringLiteral("maximale Zahl der Polygone = 1000!"));
    EXPECT_EQ(rowsOf().size(), 1);
    EXPECT_FALSE(frmMDI->PolyNew);

    // Closing the map drops the orphaned point tables, never a user's table.
    frmFigurDraw->Tag = QStringLiteral("-1");
    frmFigurDraw.unload();
    doc::Delete_OrphanTables();
    EXPECT_TRUE(tableInFile(QStringLiteral("Linienarten")));
    EXPECT_FALSE(tableInFile(QStringLiteral("Linie1")));
}

TEST_F(PolyDrawing, ColoursOfANewLineAndTheNorthArrowPlacedAgain)
{
    struct Case {
        short vg, hg;
        QString expect;  // VG|HG
    };
    for (const Case& c : {Case{15, 8, QStringLiteral("8|7")}, Case{3, 3, QStringLiteral("3|12")}}) {
        forms::Map& m = open();
        frmFarb->VG = c.vg;
        frmFarb->HG = c.hg;
        frmMDI->PolyDraw = 1;
        m.XCross = 10;
        m.YCross = 20;
        entries::Poly_Neu();
        EXPECT_EQ(rowsOf("\"VG\", \"HG\"").value(1), c.expect);
        EXPECT_EQ(rowsOf("\"ID\", \"Eintrag\", \"Schrift\", \"Größe\", \"Xmap\", \"Ymap\", \"Yline\", \"Typ\"").value(1),
                  QStringLiteral("Linie1|Entwurf|Arial|-8|10|20|1|4"));
        EXPECT_TRUE(tableInFile(QStringLiteral("Linie1")));
        EXPECT_EQ(entries::strPunkttabelle, QStringLiteral("Linie1"));
        TearDown();
    }

    forms::Map& m = open({}, {{QStringLiteral("Np"), QStringLiteral("Nordpfeil"), QStringLiteral("Arial"), -8, 0, 15,
                              200, 5, 5, 5, 50, 12}});
    entries::nFarbeVG = 2;
    entries::nFarbeHG = 2;
    m.DrawBreite = 3;
    frmMDI->PolyDraw = 12;
    m.XCross = 40;
    m.YCross = 60;
    entries::Poly_Neu();
    EXPECT_EQ(rowsOf("*"), (QStringList{rowsOf("*").value(0), QStringLiteral("Np|Nordpfeil|Arial|-8|0|13|302|40|60|0|0|-12")}));
    EXPECT_TRUE(frmMDI->PolyNew);
}

TEST_F(PolyDrawing, KeyboardWindowKeysAndClosing)
{
    forms::Map& m = open({pointTableSql(QStringLiteral("Linie1"), {{1, 1}, {5, 5}})}, {poly(QStringLiteral("Linie1"))});
    entries::strNeueTabelle = QStringLiteral("Linie1");

    // While the north arrow is placed, Delete and Ctrl+Delete leave the line
    // finished earlier alone.
    frmMDI->mnuNord_Click();
    press(m, 1, 50, 50);
    int key = 46;
    frmFigurDraw->Form_KeyDown(key, 0);
    key = 46;
    frmFigurDraw->Form_KeyDown(key, 2);
    EXPECT_EQ(pointsInFile(QStringLiteral("Linie1")), (Points{{1, 1}, {5, 5}}));
    EXPECT_EQ(rowsOf().size(), 3);
    frmFigurDraw->Tag = QStringLiteral("-1");
    frmFigurDraw.unload();

    // Enter without a vertex does nothing; the window stays.
    frmMDI->mnuPopFlaeche_Click();
    EXPECT_EQ(frmFigurDraw->shownText(), vb::LoadResString(251));
    enter();
    EXPECT_TRUE(frmFigurDraw.loaded());

    // Delete at 50 %: the rubber band starts at the new last vertex.
    mapview::Set_Zoom(2);
    for (QPoint p : {QPoint(10, 10), QPoint(40, 12), QPoint(30, 50), QPoint(70, 70)})
        press(m, 1, p.x(), p.y());
    key = 46;
    frmFigurDraw->Form_KeyDown(key, 0);
    EXPECT_EQ(pointsInFile(QStringLiteral("Flaeche2")).size(), 3);
    EXPECT_EQ(m.Line1->X1, 30);
    EXPECT_EQ(m.Line1->Y1, 50);
    // Delete, then Enter: the area is finished with the vertices left; no
    // draft stays.
    enter();
    // Its look comes from the nearest earlier line or area: Linie1's -12.
    EXPECT_EQ(rowsOf().value(3), QStringLiteral("Flaeche2|Flaeche2|-12|4"));
    EXPECT_FALSE(frmFigurDraw.loaded());
    EXPECT_EQ(frmMDI->PolyDraw, -1);

    // A key while nothing is drawn closes the window.
    frmFigurDraw->show();
    key = 65;
    frmFigurDraw->Form_KeyDown(key, 0);
    EXPECT_FALSE(frmFigurDraw.loaded());

    // Ctrl+Delete removes the entry being drawn and its table, unasked.
    frmMDI->mnuPopLine_Click();
    press(m, 1, 20, 20);
    press(m, 1, 60, 20);
    const int messages = int(testenv::host().messages().size());
    key = 46;
    frmFigurDraw->Form_KeyDown(key, 2);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(testenv::host().messages().size(), messages);
    EXPECT_FALSE(tableInFile(QStringLiteral("Linie3")));
    EXPECT_EQ(rowsOf().size(), 4);
    EXPECT_FALSE(frmFigurDraw.loaded());
    EXPECT_EQ(frmMDI->PolyDraw, -1);

    // The close box while drawing finishes the entry.
    frmMDI->mnuPopLine_Click();
    press(m, 1, 20, 20);
    press(m, 1, 60, 20);
    frmFigurDraw->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frmFigurDraw.loaded());
    // Its look comes from the nearest earlier line or area: Flaeche2's -12.
    EXPECT_EQ(rowsOf().value(4), QStringLiteral("Linie3|Linie3|-12|4"));
}

// ENTF takes back a vertex and the drawing goes on: ENTER or the close box
// then finishes the line or area with the vertices left, or, with too few
// left, drops the draft and says why. Keys typed into the drawing window,
// vertices clicked on the map; then the next drawing and the map's closing:
// no row "Entwurf" is left in the file.
TEST_F(PolyDrawing, DeleteThenEnterOrTheCloseBoxFinishesOrDropsTheDraft)
{
    enum class End { Enter, CloseBox };
    struct Case {
        const char* name;
        bool line;
        int clicks;
        int deletes;
        End end;
        int kept;  // vertices of the finished entry; 0: the draft goes with the message
    };
    const Case cases[] = {
        {"line 3 - 1, ENTER", true, 3, 1, End::Enter, 2},
        {"line 3 - 1, close box", true, 3, 1, End::CloseBox, 2},
        {"line 2 - 1, ENTER", true, 2, 1, End::Enter, 0},
        {"line 1 - 1, ENTER", true, 1, 1, End::Enter, 0},
        {"line 2 - 1, close box", true, 2, 1, End::CloseBox, 0},
        {"area 4 - 1, ENTER", false, 4, 1, End::Enter, 3},
        {"area 4 - 1, close box", false, 4, 1, End::CloseBox, 3},
        {"area 3 - 1, ENTER", false, 3, 1, End::Enter, 0},
        {"area 4 - 2, close box", false, 4, 2, End::CloseBox, 0},
        {"area 2 - 2, ENTER", false, 2, 2, End::Enter, 0},
    };
    const Points corners{{40, 40}, {240, 45}, {190, 250}, {30, 220}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Map& m = open();
        auto& host = testenv::host();
        host.reset();
        const auto click = [&](QPoint p) {
            const QPoint onMain = m.mapTo(frmMDI.get(), p);
            QTest::mouseMove(frmMDI->windowHandle(), onMain + QPoint(40, 40));
            QTest::mouseMove(frmMDI->windowHandle(), onMain);
            QTest::mouseClick(frmMDI->windowHandle(), Qt::LeftButton, {}, onMain);
            QCoreApplication::processEvents();
        };
        if (c.line)
            frmMDI->mnuPopLine_Click();
        else
            frmMDI->mnuPopFlaeche_Click();
        for (int i = 0; i < c.clicks; ++i)
            click(corners[i]);
        const QString table = entries::strNeueTabelle;
        ASSERT_EQ(pointsInFile(table).size(), c.clicks);
        ASSERT_EQ(rowsOf().value(1), table + QStringLiteral("|Entwurf|-8|4"));
        for (int i = 0; i < c.deletes; ++i)
            QTest::keyClick(frmFigurDraw.get(), Qt::Key_Delete);
        ASSERT_EQ(pointsInFile(table).size(), c.clicks - c.deletes);
        ASSERT_TRUE(frmFigurDraw.loaded());
        if (c.kept == 0)
            host.answerMessage(ui::vbOK);
        if (c.end == End::Enter)
            QTest::keyClick(frmFigurDraw.get(), Qt::Key_Return);
        else
            frmFigurDraw->close();
        QCoreApplication::processEvents();

        EXPECT_FALSE(frmFigurDraw.loaded());
        EXPECT_EQ(frmMDI->PolyDraw, -1);
        if (c.kept > 0) {
            EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join(u'|').toStdString();
            EXPECT_EQ(rowsOf("\"ID\", \"Eintrag\"").value(1), table + u'|' + table);
            EXPECT_EQ(pointsInFile(table).mid(0, c.kept), corners.mid(0, c.kept));
        } else {
            ASSERT_EQ(host.messages().size(), 1);
            EXPECT_EQ(host.lastMessage()->text, vb::LoadResString(c.line ? 374 : 376));
            EXPECT_EQ(host.lastMessage()->title, vb::LoadResString(c.line ? 375 : 377));
            EXPECT_EQ(rowsOf().size(), 1);
            EXPECT_FALSE(tableInFile(table));
        }

        // The next drawing starts afresh and is finished by ENTER.
        frmMDI->mnuPopLine_Click();
        click({300, 300});
        click({380, 320});
        QTest::keyClick(frmFigurDraw.get(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_FALSE(frmFigurDraw.loaded());
        EXPECT_EQ(rowsOf().size(), c.kept > 0 ? 3 : 2);

        // The map's closing leaves no draft in the file.
        const QString file = entryDbPath();
        // The closing's questions (the map the entries were drawn on, the
        // backup copy) get their second answer.
        host.answerAtRandom({[](int n) { return std::min(1, n - 1); }, QFileInfo(file).path(), {}, {}, false});
        ::Map.unload();
        QCoreApplication::processEvents();
        host.answerAtRandom({});
        EXPECT_FALSE(rowsInFile(file, "\"Eintrag\"").contains(QStringLiteral("Entwurf")));
        TearDown();
    }
}

// Ctrl+Delete gives up the entry being drawn, but a point table goes only
// while no row names it: the draft's row renamed in the table stays with its
// vertices, and a second row with the table's name (an inactive copy) keeps
// it after the draft's row went.
TEST_F(PolyDrawing, GivingUpADrawingDropsNoTableARowStillNames)
{
    struct Case {
        const char* name;
        std::function<void(const QString& table)> meanwhile;
        bool draftRowStays;
        bool tableStays;
    };
    const auto editDraft = [](const QString& table) {
        dao::Recordset& rs = doc::rsMapData;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs.Fields("ID").Value().toString() == table) {
                rs.Edit();
                rs.Fields("Eintrag").setValue(QStringLiteral("Teich"));
                rs.Update();
                return;
            }
    };
    const auto addNamer = [](const QString& id) {
        return [id](const QString&) {
            dao::Recordset& rs = doc::rsMapData;
            rs.AddNew();
            const Row values = poly(id, -40);
            for (int i = 0; i < values.size(); ++i)
                rs.Fields(i).setValue(values[i]);
            rs.Update();
            rs.MoveLast();
        };
    };
    const Case cases[] = {
        {"nothing else names it", [](const QString&) {}, false, false},
        {"the draft renamed in the table", editDraft, true, true},
        {"an inactive copy", addNamer(QStringLiteral("-Flaeche1")), false, true},
        {"a copy with line ends", addNamer(QStringLiteral("Flaeche1 - P0110L005B003")), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Map& m = open();
        frmMDI->mnuPopFlaeche_Click();
        for (QPoint p : {QPoint(10, 10), QPoint(40, 12), QPoint(30, 50)})
            press(m, 1, p.x(), p.y());
        const QString table = entries::strNeueTabelle;
        ASSERT_EQ(table, QStringLiteral("Flaeche1"));
        c.meanwhile(table);
        int key = 46;
        frmFigurDraw->Form_KeyDown(key, 2);
        QCoreApplication::processEvents();
        EXPECT_FALSE(frmFigurDraw.loaded());
        EXPECT_EQ(frmMDI->PolyDraw, -1);
        EXPECT_EQ(rowsOf().join(u'/').contains(QStringLiteral("Flaeche1|Teich")), c.draftRowStays);
        EXPECT_EQ(tableInFile(table), c.tableStays);
        if (c.tableStays) {
            EXPECT_EQ(pointsInFile(table).size(), 3);
        }
        TearDown();
        SetUp();
    }
}

// A line or area being drawn lives in its point table: when the entry table
// is replaced ("Neu") or the table dropped behind its back, the drawing
// ends, and the next press on the map asks nothing about the table it read.
TEST_F(PolyDrawing, ADrawingWhoseTableIsGoneEndsAskingNothing)
{
    struct Case {
        const char* name;
        std::function<void(const QString& table)> meanwhile;
    };
    const Case cases[] = {
        {"a new entry table",
         [](const QString&) {
             // The map's menus, as opening it from the main window gives them.
             frmMDI->Karte = true;
             for (ui::MenuItem* item = frmMDI->mnuTableNeu; item; item = item->parentItem())
                 item->setEnabled(true);
             // The new table is made from the program's template.
             const QString muster = vb::inProgramFolder(QStringLiteral("MUSTER.MDB"));
             const bool hadTemplate = QFile::exists(muster);
             if (!hadTemplate) {
                 ASSERT_TRUE(QFile::copy(QStringLiteral(VK_BIN_DIR "/MUSTER.MDB"), muster));
             }
             // "Nein" to saving: the entries, in no other file, are kept beside the map and named.
             testenv::host().answerMessage(ui::vbNo).answerMessage(ui::vbOK);
             frmMDI->mnuTableNeu->trigger();
             QCoreApplication::processEvents();
             if (!hadTemplate)
                 QFile::remove(muster);
         }},
        {"its table dropped",
         [](const QString& table) { doc::dbMap.Execute(QStringLiteral("DROP TABLE ") + table); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Map& m = open();
        frmMDI->mnuPopLine_Click();
        for (QPoint p : {QPoint(10, 10), QPoint(40, 12)})
            press(m, 1, p.x(), p.y());
        const QString table = entries::strNeueTabelle;
        ASSERT_EQ(table, QStringLiteral("Linie1"));
        c.meanwhile(table);
        EXPECT_EQ(testenv::host().pendingAnswers(), 0);
        testenv::host().reset();
        press(m, 1, 60, 60);
        QCoreApplication::processEvents();
        EXPECT_EQ(testenv::host().messages(), QStringList());
        EXPECT_FALSE(frmFigurDraw.loaded());
        EXPECT_EQ(frmMDI->PolyDraw, -1);
        EXPECT_FALSE(tableInFile(table));
        TearDown();
        SetUp();
    }
}

// A right press while an area is being drawn, before its first vertex, with
// no row of the table current (a command left the recordset past its end):
// nothing is finished and nothing drawn, without an error box (whose
// "Abbrechen" would end the program).
TEST_F(PolyDrawing, FinishingWithoutADraftNeedsNoCurrentRow)
{
    forms::Map& m = open({pointTableSql(QStringLiteral("Linie1"), {{1, 1}, {5, 5}})}, {poly(QStringLiteral("Linie1"))});
    frmMDI->mnuPopFlaeche_Click();
    ASSERT_EQ(frmMDI->PolyDraw, 2);
    dao::Recordset& rs = doc::rsMapData;
    rs.MoveLast();
    rs.MoveNext();
    ASSERT_TRUE(rs.Eof());
    const QStringList before = rowsOf();
    press(m, 2, 50, 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(testenv::host().messages(), QStringList());
    EXPECT_FALSE(ui::programEnded());
    EXPECT_EQ(rowsOf(), before);
}

// The draft row of an entry whose point table is still empty is a normal
// state while drawing: no redraw asks to repair or delete it, and the first
// press of a new area is its first vertex even with Ctrl still held from
// Ctrl+Delete in the keyboard window.
TEST_F(PolyDrawing, AnEmptyDraftIsNoDamageAndTheStartingPressIsAVertex)
{
    forms::Map& m = open();
    auto& host = testenv::host();

    // A line with one vertex and Enter: message 374, the row goes.
    frmMDI->mnuPopLine_Click();
    press(m, 1, 30, 30);
    host.answerMessage(ui::vbOK);
    enter();
    ASSERT_EQ(host.messages().size(), 1);
    // A line with two vertices taken back whole with Ctrl+Delete, as the
    // keyboard window gets the keys.
    frmMDI->mnuPopLine_Click();
    press(m, 1, 20, 20);
    press(m, 1, 60, 20);
    QKeyEvent ctrlDelete(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QCoreApplication::sendEvent(frmFigurDraw.get(), &ctrlDelete);
    QCoreApplication::processEvents();
    ASSERT_EQ(rowsOf().size(), 1);
    ASSERT_EQ(frmMDI->PolyDraw, -1);

    // "Fläche" and a press with Ctrl: the row, its table and the vertex.
    frmMDI->mnuPopFlaeche_Click();
    host.answerMessage(ui::vbNo);
    QMouseEvent ctrlPress(QEvent::MouseButtonPress, QPointF(100, 80), QPointF(100, 80), Qt::LeftButton,
                          Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(&m, &ctrlPress);
    QMouseEvent ctrlRelease(QEvent::MouseButtonRelease, QPointF(100, 80), QPointF(100, 80), Qt::LeftButton,
                            Qt::NoButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(&m, &ctrlRelease);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.messages().size(), 1);
    const QString area = entries::strNeueTabelle;
    ASSERT_TRUE(area.startsWith(QStringLiteral("Flaeche")));
    EXPECT_EQ(rowsOf().value(1), area + QStringLiteral("|Entwurf|-8|4"));
    EXPECT_EQ(pointsInFile(area), (Points{{100, 80}}));
    // Later presses with Ctrl keep their meaning: the label point, no vertex.
    press(m, 1, 160, 80, 2);
    EXPECT_EQ(pointsInFile(area), (Points{{100, 80}}));
    press(m, 1, 160, 80);
    press(m, 1, 120, 150);
    enter();
    EXPECT_EQ(pointsInFile(area).first(3), (Points{{100, 80}, {160, 80}, {120, 150}}));
    EXPECT_EQ(rowsOf().value(1), area + u'|' + area + QStringLiteral("|-12|4"));
    EXPECT_EQ(host.messages().size(), 1);

    // A draft whose table has no vertex yet, redrawn whole and drawn alone.
    frmMDI->mnuPopFlaeche_Click();
    entries::Poly_Neu();
    const QString draft = entries::strNeueTabelle;
    ASSERT_NE(draft, area);
    ASSERT_TRUE(tableInFile(draft));
    mapview::Redraw_Map();
    entries::Draw_Poly(false, 2);
    entries::Draw_Poly(true, 4);
    EXPECT_EQ(host.messages().size(), 1) << host.lastMessage()->text.toStdString();
    EXPECT_EQ(rowsOf().value(2), draft + QStringLiteral("|Entwurf|-8|4"));
    EXPECT_TRUE(tableInFile(draft));
}

TEST_F(PolyDrawing, AreaTemplateSavedReadAndApplied)
{
    const QString ini = vb::ProgramFolder() + QStringLiteral("/Velkor.ini");
    QFile::remove(ini);
    forms::Map& m = open({pointTableSql(QStringLiteral("Flaeche1"), {{10, 10}, {90, 10}, {50, 80}}),
                          pointTableSql(QStringLiteral("Linie2"), {{10, 100}, {90, 100}})},
                         {{QStringLiteral("Flaeche1"), QStringLiteral("Wiese"), QStringLiteral("Arial"), -12, 3, 15,
                              13, 10, 10, 2, -3, 40},
                             poly(QStringLiteral("Linie2"))});
    (void)m;
    auto& host = testenv::host();

    // Without the line the defaults go in, and the table is marked.
    doc::rsMapData.MoveFirst();
    doc::rsMapData.MoveNext();
    Tbl->Tag = QStringLiteral("Clean");
    mainwindow::mnuFlTemplateGet_Click();
    EXPECT_EQ(rowsOf("*").value(1), QStringLiteral("Flaeche1|Flaeche1|Arial|-12|0|15|13|10|10|2|-3|40"));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));

    doc::dbMap.Execute(QStringLiteral("UPDATE MapData SET VG = 3 WHERE ID = 'Flaeche1'"));
    doc::rsMapData.MoveFirst();
    doc::rsMapData.MoveNext();
    mainwindow::mnuFlTemplateSave_Click();
    EXPECT_TRUE(vb::readTextLines(ini).contains(QStringLiteral("FL: |VG= 3|HG= 15|RA= 13|TX=-3|SB= 2|")));
    EXPECT_TRUE(frmMDI->mnuFlTemplateGet->Enabled());
    const mainwindow::AreaTemplate t = mainwindow::parseAreaTemplate(vb::readTextLines(ini));
    EXPECT_EQ((QVector<int>{t.vg, t.hg, t.ra, t.tx, t.sb}), (QVector<int>{3, 15, 13, -3, 2}));
    const mainwindow::AreaTemplate noTx =
        mainwindow::parseAreaTemplate({QStringLiteral("FL: |VG= 1|HG=|RA= 4|SB= 9|")});
    EXPECT_EQ((QVector<int>{noTx.vg, noTx.hg, noTx.ra, noTx.tx, noTx.sb}), (QVector<int>{1, 0, 4, -3, 9}));

    // On a line the notice comes and nothing changes.
    doc::rsMapData.MoveLast();
    const QStringList before = rowsOf("*");
    host.answerMessage(ui::vbOK);
    mainwindow::mnuFlTemplateGet_Click();
    EXPECT_EQ(host.lastMessage()->text, vb::LoadResString(612) + QStringLiteral(" und linke Maustaste drücken."));
    EXPECT_EQ(host.lastMessage()->title, QStringLiteral("Fehler:    "));
    EXPECT_EQ(rowsOf("*"), before);
    QFile::remove(ini);
}

TEST_F(PolyDrawing, ResumedDrawingAndTheLabelPosition)
{
    open({pointTableSql(QStringLiteral("Flaeche1"), {{10, 10}, {90, 10}, {50, 80}})},
         {{QStringLiteral("Flaeche1"), QStringLiteral("Entwurf"), QStringLiteral("Arial"), -8, 0, 15, 0, 10, 10, 1, 1, 4}});
    entries::strNeueTabelle = QStringLiteral("Flaeche1");
    frmMDI->PolyDraw = -1;
    int x = 130, y = 140;
    entries::Poly_Eingabe(0, x, y);
    EXPECT_EQ(frmMDI->PolyDraw, 2);
    EXPECT_EQ(pointsInFile(QStringLiteral("Flaeche1")), (Points{{10, 10}, {90, 10}, {50, 80}, {130, 140}}));

    // The label sits on the mean of the vertices, less half the name's size;
    // rows after an end mark do not count.
    int lx = 0, ly = 0;
    entries::Poly_Eingabe(2, lx, ly);
    EXPECT_LT(lx, 70);
    EXPECT_GT(lx, 20);
    EXPECT_LT(ly, 60);
    doc::dbMap.Execute(QStringLiteral("INSERT INTO [Flaeche1] (xf, yf) VALUES (-16000, 0)"));
    doc::dbMap.Execute(QStringLiteral("INSERT INTO [Flaeche1] (xf, yf) VALUES (3000, 3000)"));
    int mx = 0, my = 0;
    entries::Poly_Eingabe(2, mx, my);
    EXPECT_EQ(QPoint(mx, my), QPoint(lx, ly));

    // A name of neither kind cannot be resumed.
    entries::strNeueTabelle = QStringLiteral("Figur3");
    frmMDI->PolyDraw = -1;
    testenv::host().answerMessage(ui::vbOK);
    x = 5;
    entries::Poly_Eingabe(0, x, y);
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Fehler:    "));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Programmfehler  2095 beim Lesen der Tabelle."));
    EXPECT_EQ(frmMDI->PolyDraw, -1);
}

// A new line, area or north arrow becomes the active entry: the picture, box
// and reference marker of the entry active before go, so that no drag of
// them drops on the new row while their own entry stays where it was.
TEST_F(PolyDrawing, ANewEntryTakesAwayTheControlsOfTheEntryBefore)
{
    for (const int kind : {1, 2, 12}) {
        SCOPED_TRACE(kind);
        forms::Map& m = open({}, {{QStringLiteral("Wort"), QStringLiteral("Wort"), QStringLiteral("Arial"), -12, 0, 15,
                                   0, 62, 72, 0, 0, 0}});
        const QString before = rowsOf("*").value(1);
        for (QWidget* control : {static_cast<QWidget*>(m.imgBild), static_cast<QWidget*>(m.Text2),
                                 static_cast<QWidget*>(m.imgRfLine)})
            control->show();
        m.imgBild->Tag = QStringLiteral("Old");
        m.Text2->Tag = QStringLiteral("Old");
        frmMDI->PolyDraw = kind;
        m.XCross = 10;
        m.YCross = 20;
        entries::Poly_Neu();
        EXPECT_TRUE(m.imgBild->isHidden());
        EXPECT_TRUE(m.Text2->isHidden());
        EXPECT_TRUE(m.imgRfLine->isHidden());
        EXPECT_EQ(rowsOf("*").value(1), before);
        EXPECT_EQ(rowsOf().size(), 3);
        TearDown();
    }
}
