// Correcting lines and areas: opening the vertex editor, the vertex search,
// inserting and deleting vertices, the self-crossing check and moving a whole
// line or area.
#include "RedrawFixture.h"
#include "document/EntryDatabase.h"
#include "entries/DropEntry.h"
#include "entries/LineAreaWindows.h"
#include "entries/LinesAreas.h"
#include "entries/PointTables.h"
#include "entries/VertexCorrection.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/ToolbarActions.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Handles.h"
#include "mapview/MapCoords.h"
#include "platform/dao/DataControl.h"
#include "platform/runtime/App.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Toolbar.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace redrawfixture;

namespace {

using Points = QVector<QPoint>;

// A line or area with its label size.
Row poly(const QString& id, int groesse = -12, int typ = 4)
{
    return {id, id, QStringLiteral("Arial"), groesse, 0, 15, 0, 10, 10, 2, 1, typ};
}

constexpr QPoint kMark(-16000, 0);

// The vertex rows of a point table: those before its texture mark. An
// edited area's texture is computed afresh, so only these stay as edited.
Points verticesOf(const Points& rows)
{
    Points out;
    for (const QPoint& p : rows) {
        if (p.x() == -16000)
            break;
        out << p;
    }
    return out;
}

std::vector<QPoint> pts(std::initializer_list<QPoint> p)
{
    return p;
}

// --- the arithmetic ----------------------------------------------------------

TEST(VertexSearch, NearestWithinNineMapPixels)
{
    struct Case {
        std::vector<QPoint> rows;
        QPoint click;
        std::optional<int> hit;
    };
    const Case cases[] = {
        {pts({{100, 100}, {200, 100}}), {109, 100}, 0},
        {pts({{100, 100}, {200, 100}}), {110, 100}, std::nullopt},
        {pts({{100, 100}, {200, 100}}), {191, 92}, 1},
        {pts({{100, 100}, {110, 100}}), {105, 100}, 0},  // equal distance: the earlier row
        {pts({{100, 100}, {110, 100}}), {106, 100}, 1},
        {pts({{100, 100}, kMark, {300, 300}}), {300, 300}, std::nullopt},  // texture points
        {pts({{100, 100}, {-15001, 5}, {300, 300}}), {300, 300}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entries::nearestVertex(c.rows, c.click.x(), c.click.y()), c.hit)
            << c.click.x() << "," << c.click.y();
}

TEST(VertexSearch, Midpoints)
{
    EXPECT_EQ(entries::midpoint16(1, 4), 2);
    EXPECT_EQ(entries::midpoint16(3, 6), 4);
    EXPECT_EQ(entries::midpoint16(-3, 0), -2);
    EXPECT_EQ(entries::midpoint16(20000, 20000), std::nullopt);
}

std::vector<int> crossings(std::vector<QPoint> rows)
{
    std::vector<int> asked;
    entries::CrossingWalk walk;
    walk.rows = std::move(rows);
    walk.found = [&](int row) {
        asked.push_back(row);
        return entries::CrossingAnswer::Kept;
    };
    entries::walkCrossings(walk);
    return asked;
}

TEST(CrossingCheck, PairsAsTheWalkTestsThem)
{
    // E1 meets E3 (at V4), then E4 (at V5).
    EXPECT_EQ(crossings(pts({{0, 0}, {100, 0}, {100, 100}, {50, -50}, {0, 100}})), (std::vector<int>{3, 4}));
    // Its second and closing edge cross: that pair is never tested.
    EXPECT_TRUE(crossings(pts({{0, 0}, {10, 0}, {0, 10}, {10, 10}})).empty());
    EXPECT_TRUE(crossings(pts({{0, 0}, {10, 0}, {0, 10}})).empty());
    EXPECT_TRUE(crossings(pts({{0, 0}, {100, 0}, {100, 100}, {0, 100}})).empty());
    // An edge meeting the closing edge is reported at V1.
    EXPECT_EQ(crossings(pts({{0, 0}, {10, 0}, {-5, 10}, {-5, 20}, {5, 20}})), (std::vector<int>{0}));
}

TEST(CrossingCheck, GoesOnAfterADeletionWithThePointsRead)
{
    std::vector<int> asked;
    entries::CrossingWalk walk;
    walk.rows = pts({{0, 0}, {100, 0}, {100, 100}, {50, -50}, {0, 100}});
    walk.found = [&](int row) {
        asked.push_back(row);
        return entries::CrossingAnswer::Deleted;
    };
    entries::walkCrossings(walk);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), 3);
    EXPECT_EQ(walk.rows.size(), size_t(5 - asked.size()));
}

// --- the editor on an open map ----------------------------------------------

class VertexCorrection : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (frmFlKord.loaded())
            frmFlKord.unload();
        if (::Map.loaded()) {
            ::Map->FlKorr = false;
            ::Map->PolyAkt = false;
            ::Map->Bzf = 1;
            mapview::Show_Handles(0);
        }
        frmMDI->PolyDraw = -1;
    }

    forms::Map& open(const QStringList& tables, QVector<Row> rows)
    {
        rows.prepend(header());
        nextMapSql = tables;
        return openMap(rows, QSize(4000, 3000));
    }

    static void activate(const QString& id)
    {
        dao::Recordset& rs = doc::rsMapData;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs.Fields("ID").Value().toString() == id)
                break;
        ASSERT_FALSE(rs.Eof()) << id.toStdString();
        ::Map->Lesezeichen = rs.Bookmark();
    }

    static forms::frmFlKord& edit(const QString& id, int nArt)
    {
        activate(id);
        entries::strPunkttabelle = id;
        entries::Poly_Korrektur(nArt);
        EXPECT_TRUE(frmFlKord.loaded());
        return *frmFlKord;
    }

    static void select(forms::frmFlKord& editor, int row)
    {
        editor.Dt->recordset().setBookmark(editor.Dt->bookmarkAt(row));
    }

    static ui::TestUiHost& host() { return testenv::host(); }
};

TEST_F(VertexCorrection, OpensClosesAndOffers)
{
    open({pointTableSql(QStringLiteral("Flaeche7"), {{10, 10}, {90, 10}, {50, 80}}),
          pointTableSql(QStringLiteral("Linie3"), {{10, 10}, {90, 10}})},
         {text(QStringLiteral("Text1"), QStringLiteral("Text1"), 100, 100), poly(QStringLiteral("Flaeche7 - x")),
          // A text assigned to the line carries its name but is no line.
          text(QStringLiteral("Linie3 - Text"), QStringLiteral("Beschriftung"), 100, 100),
          poly(QStringLiteral("Linie3"))});
    forms::frmFlKord& editor = edit(QStringLiteral("Flaeche7 - x"), 2);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Flaeche7 Korrektur"));
    EXPECT_EQ(editor.Dt->RecordSource(), QStringLiteral("Flaeche7"));
    EXPECT_TRUE(::Map->FlKorr);
    EXPECT_TRUE(frmMDI->FlchKord());
    EXPECT_EQ(editor.Dt->rowCount(), 3);
    // A second call closes the editor.
    entries::Poly_Korrektur(2);
    EXPECT_FALSE(frmFlKord.loaded());
    EXPECT_FALSE(::Map->FlKorr);
    EXPECT_FALSE(frmMDI->FlchKord());

    // No area beside Flaeche7: declined, the search reports no further one.
    activate(QStringLiteral("Text1"));
    entries::strPunkttabelle = QStringLiteral("Text1");
    host().answerMessage(ui::vbNo).answerMessage(ui::vbOK);
    const qsizetype before = host().shown().size();
    entries::Poly_Korrektur(2);
    ASSERT_EQ(host().shown().size(), before + 2);
    EXPECT_EQ(host().shown()[before].text, QStringLiteral("Flaeche7 - x") + vb::LoadResString(256));
    EXPECT_EQ(host().shown()[before].title, vb::LoadResString(257));
    EXPECT_EQ(host().shown().last().text, vb::LoadResString(261));
    EXPECT_EQ(host().shown().last().title, vb::LoadResString(257));

    // Only the line itself is offered, not the text assigned to it.
    activate(QStringLiteral("Text1"));
    entries::strPunkttabelle = QStringLiteral("Text1");
    host().answerMessage(ui::vbNo).answerMessage(ui::vbOK);
    entries::Poly_Korrektur(1);
    EXPECT_EQ(host().shown()[before + 2].text, QStringLiteral("Linie3") + vb::LoadResString(267));
    EXPECT_EQ(host().shown().last().text, vb::LoadResString(270));
    EXPECT_EQ(host().shown().last().title, QStringLiteral("Polygon korrigieren"));
    EXPECT_FALSE(frmFlKord.loaded());

    // Yes opens the offered line.
    activate(QStringLiteral("Text1"));
    entries::strPunkttabelle = QStringLiteral("Text1");
    host().answerMessage(ui::vbYes);
    entries::Poly_Korrektur(1);
    ASSERT_TRUE(frmFlKord.loaded());
    EXPECT_EQ(frmFlKord->windowTitle(), QStringLiteral("Linie3 Korrektur"));
}

TEST_F(VertexCorrection, F1ShowsTheCorrectionTopic)
{
    open({pointTableSql(QStringLiteral("Flaeche1"), {{10, 10}, {90, 10}, {50, 80}})},
         {poly(QStringLiteral("Flaeche1"))});
    forms::frmFlKord& editor = edit(QStringLiteral("Flaeche1"), 2);
    QTest::keyClick(editor.TblPoly->view(), Qt::Key_F1);
    const auto helps = host().shown(ui::TestUiHost::Kind::Help);
    ASSERT_EQ(helps.size(), 1);
    EXPECT_EQ(helps.last().detail, QStringLiteral("197"));
    EXPECT_EQ(helps.last().text, vb::App::HelpFile());
}

TEST_F(VertexCorrection, NoLineAtAll)
{
    open({}, {text(QStringLiteral("Text1"), QStringLiteral("Text1"), 100, 100)});
    activate(QStringLiteral("Text1"));
    entries::strPunkttabelle = QStringLiteral("Text1");
    host().answerMessage(ui::vbOK);
    entries::Poly_Korrektur(1);
    ASSERT_NE(host().lastMessage(), nullptr);
    EXPECT_EQ(host().lastMessage()->text, vb::LoadResString(269));
    EXPECT_EQ(host().lastMessage()->title, QStringLiteral("Linie"));
    EXPECT_FALSE(frmFlKord.loaded());
}

TEST_F(VertexCorrection, SearchInMapPixels)
{
    forms::Map& m = open({pointTableSql(QStringLiteral("Flaeche1"), {{100, 100}, {120, 100}, {140, 140}},
                                        {{300, 300}, {310, 310}})},
                         {poly(QStringLiteral("Flaeche1"))});
    forms::frmFlKord& editor = edit(QStringLiteral("Flaeche1"), 2);
    m.Bzf = 2;
    m.SX = 0;
    m.SY = 0;
    // Window (59, 50) is map (118, 100): 2 map pixels from the second vertex.
    entries::Poly_Punkt_Suchen(59, 50);
    EXPECT_EQ(editor.Dt->currentRow(), 1);
    EXPECT_EQ(editor.Lz, editor.Dt->bookmarkAt(1));
    EXPECT_TRUE(editor.Repos);
    // The grid shows the vertex found as its current, selected row.
    QCoreApplication::processEvents();
    const QModelIndex shown = editor.TblPoly->view()->currentIndex();
    EXPECT_EQ(shown.row(), 1);
    EXPECT_TRUE(editor.TblPoly->view()->selectionModel()->isSelected(shown));
    EXPECT_FALSE(m.imgRfLine->isHidden());
    // Window (145, 150) is map (290, 300): a texture point is no vertex.
    select(editor, 0);
    entries::Poly_Punkt_Suchen(150, 150);
    EXPECT_EQ(editor.Lz, editor.Dt->bookmarkAt(1));
    // The tolerance holds in map pixels: 10 away (5 window pixels) finds
    // nothing, 8 away (4 window pixels) finds the vertex.
    entries::Poly_Punkt_Suchen(74, 65);  // (148, 130) to (140, 140)
    EXPECT_EQ(editor.Lz, editor.Dt->bookmarkAt(1));
    entries::Poly_Punkt_Suchen(74, 66);  // (148, 132)
    EXPECT_EQ(editor.Lz, editor.Dt->bookmarkAt(2));
    EXPECT_EQ(editor.Dt->currentRow(), 2);
}

TEST_F(VertexCorrection, InsertVertex)
{
    struct Case {
        std::initializer_list<QPoint> vertices;
        std::initializer_list<QPoint> texture;
        int selected;
        Points after;
        bool error;
    };
    const Case cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, 1, {{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}}, false},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, 3, {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}}, false},
        {{{1, 0}, {4, 0}, {9, 9}}, {}, 0, {{1, 0}, {2, 0}, {4, 0}, {9, 9}}, false},
        {{{3, 0}, {6, 0}, {9, 9}}, {}, 0, {{3, 0}, {4, 0}, {6, 0}, {9, 9}}, false},
        {{{20000, 0}, {20000, 10}, {0, 0}}, {}, 0, {{20000, 0}, {20000, 5}, {20000, 10}, {0, 0}}, true},
        // The end mark selected: the vertex goes before it.
        {{{0, 0}, {10, 0}, {10, 10}},
         {{1, 1}, {2, 2}},
         3,
         {{0, 0}, {10, 0}, {10, 5}, {10, 10}, kMark, {1, 1}, {2, 2}},
         false},
        {{{0, 0}, {10, 0}, {10, 10}},
         {{1, 1}, {2, 2}},
         1,
         {{0, 0}, {10, 0}, {10, 5}, {10, 10}, kMark, {1, 1}, {2, 2}},
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("Flaeche%1").arg(++n);
        open({pointTableSql(name, c.vertices, c.texture)}, {poly(name)});
        forms::frmFlKord& editor = edit(name, 2);
        select(editor, c.selected);
        if (c.error)
            host().answerMessage(ui::vbOK);
        const qsizetype before = host().shown().size();
        editor.btnAdd_Click();
        EXPECT_EQ(verticesOf(pointsInFile(name)), verticesOf(c.after)) << n;
        EXPECT_EQ(host().shown().size(), before + (c.error ? 1 : 0)) << n;
        if (c.error) {
            EXPECT_EQ(host().lastMessage()->title, vb::LoadResString(25));
        }
        EXPECT_EQ(editor.Lz, editor.Dt->recordset().Bookmark());
        frmFlKord.unload();
    }
}

TEST_F(VertexCorrection, DeleteVertex)
{
    struct Case {
        QString name;
        std::initializer_list<QPoint> vertices;
        std::initializer_list<QPoint> texture;
        int selected;
        int rowsAfter;
        int text;  // the too-few question, 0 for none
        int title;
    };
    const Case cases[] = {
        {QStringLiteral("Flaeche1"), {{0, 0}, {10, 0}, {10, 10}}, {}, 1, 2, 376, 377},
        {QStringLiteral("Linie2"), {{0, 0}, {10, 0}}, {}, 0, 1, 374, 375},
        {QStringLiteral("Linie3"), {{0, 0}, {10, 0}, {10, 10}}, {}, 2, 2, 0, 0},
        // Textured: the texture rows are no vertices.
        {QStringLiteral("Flaeche4"), {{0, 0}, {10, 0}, {10, 10}}, {{1, 1}, {2, 2}, {3, 3}}, 0, 6, 376, 377},
        {QStringLiteral("Flaeche5"), {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 1}, {2, 2}}, 1, 6, 0, 0},
        // The end mark and the texture points after it stay.
        {QStringLiteral("Flaeche6"), {{0, 0}, {10, 0}, {10, 10}}, {{1, 1}, {2, 2}}, 3, 6, 0, 0},
        {QStringLiteral("Flaeche7"), {{0, 0}, {10, 0}, {10, 10}}, {{1, 1}, {2, 2}}, 4, 6, 0, 0},
    };
    for (const Case& c : cases) {
        open({pointTableSql(c.name, c.vertices, c.texture)}, {poly(c.name)});
        forms::frmFlKord& editor = edit(c.name, c.name.contains(QLatin1String("Li")) ? 1 : 2);
        select(editor, c.selected);
        if (c.text)
            host().answerMessage(ui::vbNo);
        const qsizetype before = host().shown().size();
        entries::Poly_Punkt_Loeschen();
        const int textureRows = c.texture.size() > 0 ? int(c.texture.size()) + 1 : 0;
        EXPECT_EQ(verticesOf(pointsInFile(c.name)).size(), c.rowsAfter - textureRows) << c.name.toStdString();
        ASSERT_EQ(host().shown().size(), before + (c.text ? 1 : 0)) << c.name.toStdString();
        if (c.text) {
            EXPECT_TRUE(host().lastMessage()->text.contains(vb::LoadResString(c.text))) << c.name.toStdString();
            EXPECT_EQ(host().lastMessage()->title, vb::LoadResString(c.title));
        }
        if (frmFlKord.loaded())
            frmFlKord.unload();
    }
}

TEST_F(VertexCorrection, AnAreaDownToOneVertexIsAskedLikeALine)
{
    open({pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {10, 0}, {10, 10}})}, {poly(QStringLiteral("Flaeche1"))});
    forms::frmFlKord& editor = edit(QStringLiteral("Flaeche1"), 2);
    host().answerMessage(ui::vbNo).answerMessage(ui::vbNo);
    const qsizetype before = host().shown().size();
    select(editor, 2);
    entries::Poly_Punkt_Loeschen();
    select(editor, 1);
    entries::Poly_Punkt_Loeschen();
    EXPECT_EQ(verticesOf(pointsInFile(QStringLiteral("Flaeche1"))), (QList<QPoint>{{0, 0}}));
    ASSERT_EQ(host().shown().size(), before + 2);
    EXPECT_EQ(host().shown()[before].title, vb::LoadResString(377));
    EXPECT_TRUE(host().shown().last().text.contains(vb::LoadResString(374)));
    EXPECT_EQ(host().shown().last().title, vb::LoadResString(375));
}

TEST_F(VertexCorrection, TheGridsDeleteKeyTakesVerticesOnly)
{
    open({pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 1}, {2, 2}})},
         {poly(QStringLiteral("Flaeche1"))});
    forms::frmFlKord& editor = edit(QStringLiteral("Flaeche1"), 2);
    ::Map->BezugPunkt = false;
    // Row 4 is the end mark, 5 and 6 texture points: never deleted.
    for (int row : {4, 5}) {
        select(editor, row);
        EXPECT_TRUE(editor.TblPoly_KeyDown(46, 0));
        EXPECT_EQ(pointsInFile(QStringLiteral("Flaeche1")).size(), 7) << row;
    }
    select(editor, 1);
    EXPECT_TRUE(editor.TblPoly_KeyDown(46, 0));
    const QList<QPoint> after = pointsInFile(QStringLiteral("Flaeche1"));
    ASSERT_EQ(after.size(), 6);
    EXPECT_EQ(after[1], QPoint(10, 10));
}

// A text's reference point set by its command leaves the fine-positioning
// mode on; a line's correction opened after it still ends by Esc in its
// grid, and no vertex goes: the next correction shows them all. Delete in
// that mode still takes the chosen vertex.
TEST_F(VertexCorrection, EscInTheGridClosesTheEditorAfterATextsReferencePointAndKeepsTheVertices)
{
    const QVector<QPoint> line{{10, 10}, {90, 10}, {90, 60}};
    open({pointTableSql(QStringLiteral("Linie1"), {{10, 10}, {90, 10}, {90, 60}})},
         {text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 200, 200), poly(QStringLiteral("Linie1"))});
    activate(QStringLiteral("Text1"));
    frmMDI->mnuPutRfLine->runCommand();
    ASSERT_TRUE(::Map->BezugPunkt);
    activate(QStringLiteral("Linie1"));
    entries::strPunkttabelle = QStringLiteral("Linie1");
    frmMDI->mnuLnKorr->runCommand();
    ASSERT_TRUE(frmFlKord.loaded());
    QPointer<forms::frmFlKord> editor = frmFlKord.get();
    QTableView* view = editor->TblPoly->view();
    select(*editor, 1);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Escape);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(!editor || !editor->isVisible());
    EXPECT_FALSE(::Map->FlKorr);
    EXPECT_EQ(pointsInFile(QStringLiteral("Linie1")), line);

    activate(QStringLiteral("Linie1"));
    frmMDI->mnuLnKorr->runCommand();
    ASSERT_TRUE(frmFlKord.loaded());
    EXPECT_EQ(frmFlKord->Dt->rowCount(), 3);
    ::Map->BezugPunkt = true;
    select(*frmFlKord, 1);
    QTest::keyClick(frmFlKord->TblPoly->view(), Qt::Key_Delete);
    EXPECT_EQ(pointsInFile(QStringLiteral("Linie1")), (QVector<QPoint>{{10, 10}, {90, 60}}));
}

TEST_F(VertexCorrection, SelfCrossingCheck)
{
    open({pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {100, 0}, {100, 100}, {50, -50}, {0, 100}}, {{1, 1}})},
         {poly(QStringLiteral("Flaeche1"))});
    forms::frmFlKord& editor = edit(QStringLiteral("Flaeche1"), 2);
    host().answerMessage(ui::vbNo).answerMessage(ui::vbNo);
    const qsizetype before = host().shown().size();
    editor.btnCheck_Click();
    ASSERT_EQ(host().shown().size(), before + 2);
    for (qsizetype i = before; i < before + 2; ++i) {
        EXPECT_EQ(host().shown()[i].text, vb::LoadResString(1690));
        EXPECT_EQ(host().shown()[i].title, QStringLiteral("störender Polygoneckpunkt"));
    }
    EXPECT_EQ(editor.checkState(), forms::frmFlKord::CheckState::Stepping);
    EXPECT_TRUE(editor.btn_Vor->isEnabled());
    EXPECT_TRUE(editor.btn_Back->isEnabled());
    EXPECT_EQ(editor.btnCheck->text(), QStringLiteral("Stop"));
    EXPECT_EQ(editor.Dt->currentRow(), 0);
    // No vertex changed: the vertex the check stops at is shown without
    // laying the texture anew.
    EXPECT_NE(frmMDI->InfoBar->panelText(2), vb::LoadResString(480));
    // Forward wraps from the last vertex to the first; each vertex stepped to
    // is marked: the marker's centre stands on it.
    const Points vertices{{0, 0}, {100, 0}, {100, 100}, {50, -50}, {0, 100}};
    auto marked = [] {
        const forms::Map& m = *::Map;
        const QRectF g = m.imgRfLine->geometry();
        return QPointF(m.SX + g.center().x() * m.Bzf, m.SY + g.center().y() * m.Bzf);
    };
    for (int i = 1; i <= 5; ++i) {
        editor.btn_Vor_Click();
        const int row = i % 5;
        EXPECT_EQ(editor.Dt->currentRow(), row);
        EXPECT_FALSE(::Map->imgRfLine->isHidden()) << row;
        const QPointF at = marked();
        EXPECT_LE(std::abs(at.x() - vertices[row].x()), ::Map->Bzf + 1) << row << ": " << at.x();
        EXPECT_LE(std::abs(at.y() - vertices[row].y()), ::Map->Bzf + 1) << row << ": " << at.y();
    }
    // A second click resets the buttons.
    editor.btnCheck_Click();
    EXPECT_EQ(editor.checkState(), forms::frmFlKord::CheckState::Idle);
    EXPECT_FALSE(editor.btn_Vor->isEnabled());
    EXPECT_EQ(editor.btnCheck->text(), QStringLiteral("Prüfen"));

    // Yes deletes the vertex asked for.
    host().answerMessage(ui::vbYes);
    editor.btnCheck_Click();
    EXPECT_EQ(verticesOf(pointsInFile(QStringLiteral("Flaeche1"))).size(), 4);
}

TEST_F(VertexCorrection, CheckAsksNothing)
{
    open({pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {10, 0}, {0, 10}, {10, 10}}, {{1, 1}}),
          pointTableSql(QStringLiteral("Flaeche2"), {{0, 0}, {10, 0}, {0, 10}}, {{1, 1}}),
          pointTableSql(QStringLiteral("Linie3"), {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {-10, 5}})},
         {poly(QStringLiteral("Flaeche1")), poly(QStringLiteral("Flaeche2")), poly(QStringLiteral("Linie3"))});
    for (const char* name : {"Flaeche1", "Flaeche2", "Linie3"}) {
        const QString id = QLatin1String(name);
        forms::frmFlKord& editor = edit(id, id.startsWith(QLatin1String("Li")) ? 1 : 2);
        const qsizetype before = host().shown().size();
        editor.btnCheck_Click();
        EXPECT_EQ(host().shown().size(), before) << name;
        EXPECT_EQ(editor.checkState(), forms::frmFlKord::CheckState::Stepping);
        EXPECT_EQ(editor.btnCheck->text(), id.startsWith(QLatin1String("Li")) ? QStringLiteral("Prüfen")
                                                                              : QStringLiteral("Stop"));
        frmFlKord.unload();
    }
}

TEST_F(VertexCorrection, MoveLineOrArea)
{
    forms::Map& m = open({pointTableSql(QStringLiteral("Linie1"), {{100, 80}, {140, 80}})},
                         {poly(QStringLiteral("Linie1"))});
    activate(QStringLiteral("Linie1"));
    m.Bzf = 2;
    m.SX = 0;
    m.SY = 0;
    // Dragged 30 window pixels right.
    entries::arrPunkte = {{0, 0}, {80, 40}, {100, 40}};
    entries::nPunkte = 2;
    m.XCross = 11;
    m.YCross = 12;
    entries::Poly_Verschieben(0);
    EXPECT_EQ(pointsInFile(QStringLiteral("Linie1")), (Points{{160, 80}, {200, 80}}));
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"Xmap\", \"Ymap\"").last(), QStringLiteral("70|10"));
    // The insertion point of the next text stays the user's last press.
    EXPECT_EQ(QPoint(m.XCross, m.YCross), QPoint(11, 12));

    // A drag that would put a vertex beyond the table's range: nothing
    // moves, and the user is told.
    activate(QStringLiteral("Linie1"));
    entries::arrPunkte = {{0, 0}, {16480, 40}, {16500, 40}};
    host().answerMessage(ui::vbOK);
    const qsizetype before = host().shown().size();
    entries::Poly_Verschieben(0);
    EXPECT_EQ(host().shown().size(), before + 1);
    EXPECT_EQ(pointsInFile(QStringLiteral("Linie1")), (Points{{160, 80}, {200, 80}}));
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"Xmap\", \"Ymap\"").last(), QStringLiteral("70|10"));
}

TEST_F(VertexCorrection, AFailingWriteOfTheEntrysPointLeavesEveryVertexAndThePointAsTheyWere)
{
    // The vertices are written first; the entry's own point then fails.
    forms::Map& m = open({pointTableSql(QStringLiteral("Linie1"), {{100, 80}, {140, 80}, {140, 120}}),
                          QStringLiteral("CREATE TRIGGER keep BEFORE UPDATE OF \"Xmap\" ON \"MapData\" "
                                         "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;")},
                         {poly(QStringLiteral("Linie1"))});
    activate(QStringLiteral("Linie1"));
    m.Bzf = 1;
    m.SX = 0;
    m.SY = 0;
    entries::arrPunkte = {{0, 0}, {110, 90}, {150, 90}, {150, 130}};
    entries::nPunkte = 3;
    entries::Poly_Verschieben(0);
    EXPECT_EQ(pointsInFile(QStringLiteral("Linie1")), (Points{{100, 80}, {140, 80}, {140, 120}}));
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"Xmap\", \"Ymap\"").last(), QStringLiteral("10|10"));
    // The record set shows the same: nothing of the failed batch is held.
    EXPECT_EQ(doc::rsMapData.Fields("Xmap").Value().toInt(), 10);
    EXPECT_EQ(doc::rsMapData.EditMode(), 0);
    EXPECT_EQ(entries::readPointTable(QStringLiteral("Linie1"))->vertices,
              (std::vector<QPoint>{{100, 80}, {140, 80}, {140, 120}}));
}

TEST_F(VertexCorrection, AppendAsGivenAndTheLimit)
{
    // Text rows: the new tables are empty, and the redraw draws no area.
    forms::Map& m = open({QStringLiteral("CREATE TABLE \"Flaeche1\" (\"xf\" SMALLINT, \"yf\" SMALLINT);"),
                          QStringLiteral("CREATE TABLE \"Flaeche2\" (\"xf\" SMALLINT, \"yf\" SMALLINT);")},
                         {text(QStringLiteral("Flaeche1"), QStringLiteral("a"), 100, 100),
                          text(QStringLiteral("Flaeche2"), QStringLiteral("b"), 200, 100)});
    m.Bzf = 2;
    m.SX = 5;
    for (int count : {10001, 10000}) {
        activate(count == 10000 ? QStringLiteral("Flaeche1") : QStringLiteral("Flaeche2"));
        entries::arrPunkte.assign(size_t(count + 1), QPoint());
        for (int i = 1; i <= count; ++i)
            entries::arrPunkte[size_t(i)] = QPoint(i % 1000, i / 1000);
        entries::nPunkte = count;
        entries::Poly_Verschieben(2);
    }
    const Points written = pointsInFile(QStringLiteral("Flaeche1"));
    ASSERT_EQ(written.size(), 10000);
    EXPECT_EQ(written.front(), QPoint(1, 0));
    EXPECT_EQ(written.back(), QPoint(0, 10));
    EXPECT_TRUE(pointsInFile(QStringLiteral("Flaeche2")).isEmpty());
}

TEST_F(VertexCorrection, ClosingWritesTheLabelSizeToItsOwnEntry)
{
    open({pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {10, 0}, {10, 10}})},
         {poly(QStringLiteral("Flaeche1"), 12), text(QStringLiteral("Text1"), QStringLiteral("Text1"), 5, 5, 0, 7)});
    edit(QStringLiteral("Flaeche1"), 2);
    EXPECT_EQ(frmFlKord->FlBz, 12);
    activate(QStringLiteral("Text1"));
    frmFlKord.unload();
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"ID\", \"Größe\"").mid(1),
              (QStringList{QStringLiteral("Flaeche1|12"), QStringLiteral("Text1|7")}));
    EXPECT_FALSE(::Map->FlKorr);
}

// A point-table name left over from another command while the table's
// current row is some other entry (a scale bar, a text): the editor opens on
// the line or area of that name, never on the current row, whose ID names
// no point table. A name no line or area has any more offers them in turn.
TEST_F(VertexCorrection, ALeftOverNameOpensItsOwnEntryNotTheCurrentRow)
{
    struct Case {
        const char* current;
        const char* leftOver;
        int nArt;
        const char* opened;  // nullptr: nothing opens
        QStringList messages;
    };
    const QString scale = QStringLiteral("Maßstab");
    const std::vector<Case> cases = {
        {"Maßstab", "Flaeche7", 2, "Flaeche7", {}},
        {"B", "Linie3 - x", 1, "Linie3", {}},
        {"Linie3", "Flaeche7", 2, "Flaeche7", {}},
        {"Maßstab", "Flaeche9", 2, nullptr,
         {QStringLiteral("Flaeche7") + vb::LoadResString(256), vb::LoadResString(261)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftOver);
        open({pointTableSql(QStringLiteral("Flaeche7"), {{10, 10}, {90, 10}, {50, 80}}),
              pointTableSql(QStringLiteral("Linie3"), {{10, 10}, {90, 10}})},
             {text(scale, QStringLiteral("100 m"), 20, 20, 11), text(QStringLiteral("B"), QStringLiteral("B"), 30, 30),
              poly(QStringLiteral("Flaeche7")), poly(QStringLiteral("Linie3"))});
        activate(QString::fromUtf8(c.current));
        entries::strPunkttabelle = QString::fromUtf8(c.leftOver);
        host().answerMessage(ui::vbNo).answerMessage(ui::vbOK);
        const qsizetype before = host().shown().size();
        entries::Poly_Korrektur(c.nArt);
        QStringList shown;
        for (qsizetype i = before; i < host().shown().size(); ++i)
            shown << host().shown()[i].text;
        EXPECT_EQ(shown, c.messages);
        host().reset();
        if (!c.opened) {
            EXPECT_FALSE(frmFlKord.loaded());
            EXPECT_FALSE(::Map->FlKorr);
            continue;
        }
        const QString name = QString::fromUtf8(c.opened);
        ASSERT_TRUE(frmFlKord.loaded());
        EXPECT_EQ(frmFlKord->Dt->RecordSource(), name);
        EXPECT_EQ(frmFlKord->windowTitle(), name + QStringLiteral(" Korrektur"));
        EXPECT_EQ(frmFlKord->editedEntryId(), name);
        // The opened entry is the active one, and a press on the map
        // searches its vertices without an error box.
        doc::rsMapData.setBookmark(::Map->Lesezeichen);
        EXPECT_EQ(doc::rsMapData.Fields("ID").Value().toString(), name);
        ::Map->Bzf = 1;
        ::Map->SX = 0;
        ::Map->SY = 0;
        entries::Poly_Punkt_Suchen(90, 10);
        EXPECT_TRUE(host().shown(ui::TestUiHost::Kind::Message).isEmpty());
        EXPECT_EQ(frmFlKord->Lz, frmFlKord->Dt->bookmarkAt(1));
        frmFlKord.unload();
    }
}

// The editor may stay open with the correction off (the search's recovery
// leaves it so); opened then for another entry, closing it writes back that
// entry's own label size: a hidden label (negative size) stays hidden.
TEST_F(VertexCorrection, ReopenedForAnotherEntryItWritesBackThatEntrysLabelSize)
{
    for (const int second : {-12, 0, 7}) {
        SCOPED_TRACE(second);
        open({pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {10, 0}, {10, 10}}),
              pointTableSql(QStringLiteral("Linie1"), {{20, 20}, {60, 20}})},
             {poly(QStringLiteral("Flaeche1"), 12), poly(QStringLiteral("Linie1"), second)});
        edit(QStringLiteral("Flaeche1"), 2);
        EXPECT_EQ(frmFlKord->FlBz, 12);
        ::Map->FlKorr = false;
        edit(QStringLiteral("Linie1"), 1);
        ASSERT_TRUE(frmFlKord.loaded());
        EXPECT_EQ(frmFlKord->Dt->RecordSource(), QStringLiteral("Linie1"));
        EXPECT_EQ(frmFlKord->FlBz, second);
        frmFlKord.unload();
        EXPECT_EQ(rowsInFile(entryDbPath(), "\"ID\", \"Größe\"").mid(1),
                  (QStringList{QStringLiteral("Flaeche1|12"), QStringLiteral("Linie1|%1").arg(second)}));
    }
}

}  // namespace

// A vertex moved on the map ("Korr.", the marker dropped, "Korrektur
// beenden") lays the area's hatch anew in its new outline: the map window
// shows the area as the same vertices entered afresh show it, and the table
// keeps that hatch for the next opening.
TEST_F(VertexCorrection, AMovedVertexTakesTheHatchIntoTheNewOutline)
{
    const QString name = QStringLiteral("Flaeche1");
    forms::Map& m = open({pointTableSql(name, {{100, 100}, {200, 100}, {200, 200}, {100, 200}})},
                         {{name, name, QStringLiteral("Arial"), -12, 0, 15, 200, 100, 100, 2, 4, 4}});
    m.Bzf = 1;
    m.SX = 0;
    m.SY = 0;
    activate(name);
    entries::Draw_Poly(false, 3);  // the hatch the entering stored
    forms::frmFlKord& editor = edit(name, 2);
    select(editor, 2);
    editor.Lz = editor.Dt->recordset().Bookmark();
    // The marker let go at map pixel (300, 250).
    mapview::nMapX = 300;
    mapview::nMapY = 250;
    activate(name);
    entries::Save_Eckpunkt();
    editor.btnEnd_Click();
    const QRect shown(90, 90, 230, 180);
    const QImage edited = m.surface().screenImage().copy(shown);
    const QVector<QPoint> kept = pointsInFile(name);
    ASSERT_EQ(verticesOf(kept), (Points{{100, 100}, {200, 100}, {300, 250}, {100, 200}}));
    // Hatch lines reach into the part the moved vertex added.
    int beyond = 0;
    for (qsizetype i = verticesOf(kept).size() + 1; i < kept.size(); ++i)
        beyond += kept[i].x() > 210 ? 1 : 0;
    EXPECT_GT(beyond, 0);
    // The same outline laid afresh.
    activate(name);
    entries::Draw_Poly(false, 3);
    mapview::Redraw_Map();
    EXPECT_TRUE(m.surface().screenImage().copy(shown) == edited);
    EXPECT_EQ(pointsInFile(name), kept);
}

namespace {

// The highest rowid of a point table: it climbs with every rewrite of the
// texture, even one that writes the same rows again.
qint64 lastRowid(const QString& table)
{
    QCoreApplication::processEvents();
    qint64 last = -1;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(entryDbPath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "SELECT max(rowid) FROM \"" + table.toUtf8() + "\"";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        last = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return last;
}

// A click on a row of the editor's grid, as the user makes it.
void clickRow(forms::frmFlKord& editor, int row)
{
    QTableView* view = editor.TblPoly->view();
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCoreApplication::processEvents();
}

}  // namespace

// "Korr." on a hatched area, then a vertex changed - typed into the grid or
// picked on the map and dropped - and another row clicked: each click is
// handled once (the handler never runs from inside itself), a click alone
// rewrites nothing, and the hatch follows every stored change, also when
// "Korrektur beenden" comes right after the typing.
TEST_F(VertexCorrection, ARowClickIsHandledOnceAndTheHatchFollowsEveryStoredVertex)
{
    enum class Road { Typed, TypedThenEnd, Picked };
    for (Road road : {Road::Typed, Road::TypedThenEnd, Road::Picked}) {
        SCOPED_TRACE(int(road));
        const QString name = QStringLiteral("Flaeche1");
        forms::Map& m = open({pointTableSql(name, {{100, 100}, {200, 100}, {200, 200}, {100, 200}})},
                             {{name, name, QStringLiteral("Arial"), -12, 0, 15, 200, 100, 100, 2, 4, 4}});
        m.Bzf = 1;
        m.SX = 0;
        m.SY = 0;
        activate(name);
        entries::Draw_Poly(false, 3);  // the hatch the entering stored
        const QVector<QPoint> before = pointsInFile(name);
        forms::frmFlKord& editor = edit(name, 2);
        int handled = 0;
        QObject::connect(editor.TblPoly, &table::DBGrid::rowChosen, &editor, [&] {
            // A runaway handler is stopped, so that the test can tell it.
            if (++handled > 3)
                editor.Repos = false;
        });
        if (road == Road::Picked) {
            // The vertex at map (200, 200) picked on the map, then another row.
            entries::Poly_Punkt_Suchen(200, 200);
            ASSERT_TRUE(editor.Repos);
            const qint64 rowid = lastRowid(name);
            clickRow(editor, 0);
            EXPECT_EQ(handled, 1);
            EXPECT_EQ(lastRowid(name), rowid);  // a click alone rewrites nothing
            EXPECT_EQ(editor.Dt->currentRow(), 0);
            // The picked vertex chosen again in the grid, its marker dropped
            // at map (300, 250): the marked vertex moves.
            clickRow(editor, 2);
            mapview::nMapX = 300;
            mapview::nMapY = 250;
            activate(name);
            entries::Save_Eckpunkt();
            clickRow(editor, 1);
            EXPECT_EQ(handled, 3);
        } else {
            // Row 3's xf typed over and confirmed with Enter.
            QTableView* view = editor.TblPoly->view();
            clickRow(editor, 2);
            for (const auto& [column, value] : {std::pair{0, "300"}, std::pair{1, "250"}}) {
                const QModelIndex cell = view->model()->index(2, column);
                view->setCurrentIndex(cell);
                view->edit(cell);
                QWidget* box = view->indexWidget(cell);
                ASSERT_NE(box, nullptr) << column;
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(box, QString::fromLatin1(value));
                QTest::keyClick(box, Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            if (road == Road::Typed)
                clickRow(editor, 0);
            EXPECT_LE(handled, 2);
        }
        editor.btnEnd->click();
        QCoreApplication::processEvents();
        ASSERT_FALSE(frmFlKord.loaded());
        const QVector<QPoint> kept = pointsInFile(name);
        ASSERT_EQ(verticesOf(kept), (Points{{100, 100}, {200, 100}, {300, 250}, {100, 200}}));
        EXPECT_NE(kept, before);
        // The hatch is the one the same outline gets laid afresh.
        const QImage shown = m.surface().screenImage().copy(QRect(90, 90, 230, 180));
        activate(name);
        entries::Draw_Poly(false, 3);
        mapview::Redraw_Map();
        EXPECT_EQ(pointsInFile(name), kept);
        EXPECT_TRUE(m.surface().screenImage().copy(QRect(90, 90, 230, 180)) == shown);
    }
}

// A vertex typed into the grid leaves the map as a row chosen in the grid
// does: drawn anew with the edited outline's vertex marks, also when a line
// is drawn after the area.
TEST_F(VertexCorrection, ATypedVertexShowsTheOutlineMarkedAsAChosenRowDoes)
{
    const QString name = QStringLiteral("Flaeche1");
    const QString line = QStringLiteral("Linie3");
    forms::Map& m = open({pointTableSql(name, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}),
                          pointTableSql(line, {{400, 300}, {500, 300}})},
                         {poly(name), poly(line)});
    m.Bzf = 1;
    m.SX = 0;
    m.SY = 0;
    activate(name);
    entries::Draw_Poly(false, 3);
    forms::frmFlKord& editor = edit(name, 2);
    // The vertex at map (200, 200) picked on the map: the editor marks the rows chosen.
    entries::Poly_Punkt_Suchen(200, 200);
    ASSERT_TRUE(editor.Repos);
    QCoreApplication::processEvents();
    clickRow(editor, 2);
    int chosen = 0;
    QObject::connect(editor.TblPoly, &table::DBGrid::rowChosen, &editor, [&] { ++chosen; });
    QTableView* view = editor.TblPoly->view();
    const QModelIndex cell = view->model()->index(2, 0);
    view->setCurrentIndex(cell);
    view->edit(cell);
    QWidget* box = view->indexWidget(cell);
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("300"));
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen, 0);
    ASSERT_EQ(verticesOf(pointsInFile(name)), (Points{{100, 100}, {200, 100}, {300, 200}, {100, 200}}));
    const QImage typed = m.surface().screenImage();
    editor.Dt_Reposition();
    EXPECT_TRUE(m.surface().screenImage() == typed);
    // The marks are there: the map drawn alone lacks them.
    mapview::Redraw_Map();
    EXPECT_FALSE(m.surface().screenImage() == typed);
}

// Opening the editor takes the selection frame away: it framed the outline
// before the correction and would stand there until the correction ends.
TEST_F(VertexCorrection, OpeningTheEditorTakesTheOldSelectionFrameAway)
{
    open({pointTableSql(QStringLiteral("Linie3"), {{10, 10}, {90, 10}, {90, 80}})}, {poly(QStringLiteral("Linie3"))});
    activate(QStringLiteral("Linie3"));
    mapview::Show_Handles(1);
    ASSERT_FALSE(::Map->lblShape->isHidden());
    edit(QStringLiteral("Linie3"), 1);
    EXPECT_TRUE(::Map->lblShape->isHidden());
    EXPECT_TRUE(::Map->Shape->isHidden());
    for (QLabel* handle : ::Map->lblHandle)
        EXPECT_TRUE(handle->isHidden());
}

// The editor opens below the main window's toolbar (its "Ok" stays free to
// click), and the toolbar's "Ok" ends the correction as the editor's "Ende".
TEST_F(VertexCorrection, TheToolbarsOkStaysFreeAndEndsTheCorrection)
{
    open({pointTableSql(QStringLiteral("Flaeche1"), {{10, 10}, {90, 10}, {50, 80}})},
         {poly(QStringLiteral("Flaeche1"))});
    forms::frmFlKord& editor = edit(QStringLiteral("Flaeche1"), 2);
    QCoreApplication::processEvents();
    mainwindow::Set_Toolbar(true, 2);
    ui::Toolbar& bar = *frmMDI->Toolbar1;
    ui::ToolbarButton& ok = bar.Buttons(QStringLiteral("Ok"));
    bar.sync();
    QCoreApplication::processEvents();
    EXPECT_GE(editor.frameGeometry().top(), bar.mapToGlobal(QPoint(0, bar.height())).y());
    mainwindow::Toolbar1_MouseUp(1, 0, float(ok.Left() + ok.Width() / 2.0), float(ok.Top() + ok.Height() / 2.0));
    QCoreApplication::processEvents();
    EXPECT_FALSE(frmFlKord.loaded());
    EXPECT_FALSE(::Map->FlKorr);
    EXPECT_FALSE(frmMDI->FlchKord());
}

namespace {

// A point table as the file holds it: its rows with their rowids, and the
// high-water mark of its deleted rowids.
QStringList pointTableState(const QString& table)
{
    const QString path = entryDbPath();
    QStringList state = queryInFile(path, QStringLiteral("SELECT rowid, xf, yf FROM \"%1\" ORDER BY rowid").arg(table));
    state << queryInFile(path, QStringLiteral("SELECT Name, Seq FROM MSysRowids WHERE Name = '%1'").arg(table));
    return state;
}

// Types a value over a cell of the editor's grid and leaves it in the open
// cell editor; returns that editor.
QWidget* typeInto(forms::frmFlKord& editor, int row, int column, const QString& value)
{
    QTableView* view = editor.TblPoly->view();
    const QModelIndex cell = view->model()->index(row, column);
    view->setCurrentIndex(cell);
    view->edit(cell);
    QWidget* box = view->indexWidget(cell);
    if (box) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, value);
    }
    return box;
}

}  // namespace

// A vertex typed into the grid of an area while another entry became the
// active one (a duplicate made, an entry clicked): the typing is stored in
// its own row before the next command runs, one that only looks among them,
// and the texture is laid anew in the edited area's own point table, never
// in the active entry's, whichever way the typing is stored.
TEST_F(VertexCorrection, ATypedVertexGoesToItsOwnAreaBeforeTheNextCommand)
{
    enum class Road { NextCommand, EnterInTheCell };
    for (Road road : {Road::NextCommand, Road::EnterInTheCell}) {
        SCOPED_TRACE(int(road));
        const QString edited = QStringLiteral("Flaeche1");
        const QString other = QStringLiteral("Flaeche2");
        forms::Map& m = open({pointTableSql(edited, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}),
                              pointTableSql(other, {{400, 100}, {500, 100}, {500, 200}, {400, 200}})},
                             {{edited, edited, QStringLiteral("Arial"), -12, 0, 15, 200, 100, 100, 2, 4, 4},
                              {other, other, QStringLiteral("Arial"), -12, 0, 15, 200, 400, 100, 2, 4, 4}});
        m.Bzf = 1;
        m.SX = 0;
        m.SY = 0;
        for (const QString& id : {other, edited}) {
            activate(id);
            entries::Draw_Poly(false, 3);  // the hatch the entering stored
        }
        forms::frmFlKord& editor = edit(edited, 2);
        QCoreApplication::processEvents();
        const QPointer<QWidget> box = typeInto(editor, 2, 0, QStringLiteral("300"));
        ASSERT_NE(box, nullptr);
        activate(other);
        const QString active = ::Map->Lesezeichen;
        const QStringList otherBefore = pointTableState(other);
        if (road == Road::NextCommand) {
            // What the command finds in the file when it starts.
            QVector<QPoint> atStart;
            bool editing = true;
            ui::MenuItem look(QStringLiteral("mnuLook"), -1, QStringLiteral("Nur ansehen"), nullptr);
            look.setCommand([&] {
                atStart = pointsInFile(edited);
                editing = box && box->isVisible();
            });
            look.runCommand();
            EXPECT_EQ(verticesOf(atStart), (Points{{100, 100}, {200, 100}, {300, 200}, {100, 200}}));
            EXPECT_GT(atStart.size(), 5);  // the texture laid for the typed outline
            EXPECT_FALSE(editing);
        } else {
            QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(pointTableState(other), otherBefore);
        EXPECT_EQ(::Map->Lesezeichen, active);
        EXPECT_EQ(doc::rsMapData.Bookmark(), active);
        const QVector<QPoint> kept = pointsInFile(edited);
        EXPECT_EQ(verticesOf(kept), (Points{{100, 100}, {200, 100}, {300, 200}, {100, 200}}));
        // The hatch is the one the same outline gets laid afresh.
        frmFlKord.unload();
        activate(edited);
        entries::Draw_Poly(false, 3);
        EXPECT_EQ(pointsInFile(edited), kept);
        EXPECT_EQ(pointTableState(other), otherBefore);
    }
}

// While another entry is the active one, the editor's questions are about
// its own entry and its "Ja" deletes that entry: an area brought down to two
// vertices is asked about as an area, also with a line active, and the area
// goes while the line stays.
TEST_F(VertexCorrection, AnAreaDownToTwoVerticesIsAskedAboutAndDeletedItselfWithALineActive)
{
    const QString area = QStringLiteral("Flaeche1");
    const QString line = QStringLiteral("Linie3");
    open({pointTableSql(area, {{0, 0}, {100, 0}, {100, 100}}), pointTableSql(line, {{200, 200}, {300, 200}})},
         {poly(area), poly(line)});
    forms::frmFlKord& editor = edit(area, 2);
    activate(line);
    const qsizetype before = host().shown().size();
    host().answerMessage(ui::vbYes).answerMessage(ui::vbYes);
    select(editor, 2);
    entries::Poly_Punkt_Loeschen();
    ASSERT_GE(host().shown().size(), before + 1);
    EXPECT_EQ(host().shown()[before].title, vb::LoadResString(377));
    EXPECT_TRUE(host().shown()[before].text.contains(area + QChar(13))) << host().shown()[before].text.toStdString();
    EXPECT_FALSE(frmFlKord.loaded());
    const QStringList ids = idsInFile(entryDbPath());
    EXPECT_FALSE(ids.contains(area)) << ids.join(u',').toStdString();
    EXPECT_TRUE(ids.contains(line)) << ids.join(u',').toStdString();
    EXPECT_EQ(pointsInFile(line), (Points{{200, 200}, {300, 200}}));
}

// A vertex written by the editor takes no undo copy of its own: "Rückgängig"
// of the command before would take it back too, so it is no longer offered.
// A marker let go where its vertex lay (a double click on it) writes nothing
// and keeps the record.
TEST_F(VertexCorrection, AVertexWrittenEndsTheUndoOfTheCommandBefore)
{
    enum class Road { Inserted, DroppedElsewhere, DroppedWhereItLay };
    for (const Road road : {Road::Inserted, Road::DroppedElsewhere, Road::DroppedWhereItLay}) {
        SCOPED_TRACE(int(road));
        open({pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {10, 0}, {10, 10}, {0, 10}})},
             {poly(QStringLiteral("Flaeche1"))});
        doc::Close_Tabelle(0);
        doc::Open_Tabelle(1);
        doc::offerUndo(QStringLiteral("Verschieben"));
        ASSERT_TRUE(frmMDI->mnuReset->Enabled());
        forms::frmFlKord& editor = edit(QStringLiteral("Flaeche1"), 2);
        EXPECT_TRUE(frmMDI->mnuReset->Enabled()) << "opening the editor writes no vertex";
        select(editor, 1);
        const QVector<QPoint> before = pointsInFile(QStringLiteral("Flaeche1"));
        bool written = true;
        if (road == Road::Inserted) {
            editor.btnAdd_Click();
            ASSERT_EQ(verticesOf(pointsInFile(QStringLiteral("Flaeche1"))).size(), 5u);
        } else {
            editor.Lz = editor.Dt->recordset().Bookmark();
            mapview::nMapX = road == Road::DroppedElsewhere ? 30 : 10;
            mapview::nMapY = 0;
            activate(QStringLiteral("Flaeche1"));
            entries::Save_Eckpunkt();
            written = road == Road::DroppedElsewhere;
            EXPECT_EQ(pointsInFile(QStringLiteral("Flaeche1")) != before, written);
        }
        EXPECT_EQ(frmMDI->mnuReset->Enabled(), !written);
        EXPECT_EQ(frmMDI->mnuReset->Caption(),
                  written ? QStringLiteral("Rückgängig") : QStringLiteral("Rückgängig: Verschieben"));
        TearDown();
    }
}
