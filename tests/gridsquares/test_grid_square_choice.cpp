// The grid square the user chooses: a press on the label of the square under
// the pointer makes that square active, whatever the wizard, a redraw or
// the table window left behind, and a fill changes only its row. Its
// pop-up leaves the object menu as the menu bar had it.
#include "mapview/InPlaceFixture.h"
#include "entries/FillWindow.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/RasterCommands.h"
#include "mainwindow/ToolbarActions.h"
#include "mapview/EntryRegions.h"
#include "mapview/Map.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace inplace;

// The row's fields that a fill or an activation could touch.
const char* const kFields = "\"ID\", \"Eintrag\", \"Schrift\", \"VG\", \"HG\", \"RA\", \"Xmap\", \"Ymap\", \"Typ\"";

// The main window active, as on the screen once a tool window closed: a
// press gives the focus by its policy.
void activateMain()
{
    frmMDI->show();
    QApplication::setActiveWindow(&*frmMDI);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&*frmMDI));
}

// A map of 1000 × 750 pixels, a metre a pixel, with one text; the grid made
// through the wizard as the user makes it: 100 * 100 m over the whole map,
// preview, take-over, labels at the map's edge, close. Square C-3 lies from
// (200, 200) to (300, 300), B-2 from (100, 100) to (200, 200).
forms::Map& mapWithGrid()
{
    // A line runs under the label of square B-2.
    nextMapSql << pointTableSql(QStringLiteral("Linie1"), {QPoint(60, 150), QPoint(260, 152)});
    const Row line{QStringLiteral("Linie1"), QStringLiteral("Bach"), QStringLiteral("Arial"), -12, 0, 15, 0, 60, 150, 3, 1, 4};
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Revier Nord"), 620, 40), line});
    map.MASS = 1;
    map.MASSEINHT = QStringLiteral(" m");
    mainwindow::mnuRasterErstellen_Click();
    forms::frmRaster& w = *::frmRaster;
    w.cmbSize->setEditText(QStringLiteral("   100 * 100 m"));
    w.cmbSize_Click();
    w.optGesamt->click();
    w.btnVorschau->click();
    w.btnTake->click();
    w.optRandSchrift->click();
    w.btnCancel->click();
    QCoreApplication::processEvents();
    activateMain();
    return map;
}

// The row of a square by its label, counted from 0 in the table.
int rowOf(const QString& label)
{
    return int(rows().indexOf(label));
}

QTableView* grid()
{
    return Tbl->DBGrid1->view();
}

// "Tabelle > Ein-/ Ausblenden" (F4) and a click on the record selector of the
// square's row.
void chooseInTable(const QString& label)
{
    QCoreApplication::processEvents();
    const int row = rowOf(label);
    ASSERT_GE(row, 0);
    QHeaderView* selectors = grid()->verticalHeader();
    grid()->scrollTo(grid()->model()->index(row, 0));
    const QPoint at(selectors->width() / 2, selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

// The pointer over the square until its label shows, then a press on the
// label: the window system routes the press, which activates the map window
// first when another window was active.
void pressLabelOf(forms::Map& map, QPoint centre, const QString& label)
{
    moveTo(map, centre + QPoint(-20, -20));
    moveTo(map, centre + QPoint(3, 2));
    ASSERT_FALSE(map.lblPLQ->isHidden());
    ASSERT_EQ(map.lblPLQ->text(), label);
    testenv::host().dismissPopup();
    map.Tag = QStringLiteral("X");
    pressAt(map, centre + QPoint(3, 2));
    releaseAt(map, centre + QPoint(3, 2));
    QCoreApplication::processEvents();
}

// A toolbar button clicked, where the toolbar lays it out.
void clickToolbar(const QString& key)
{
    ui::Toolbar& bar = *frmMDI->Toolbar1;
    ui::ToolbarButton& b = bar.Buttons(key);
    bar.sync();
    QApplication::processEvents();
    mainwindow::Toolbar1_MouseUp(1, 0, float(b.Left() + b.Width() / 2.0), float(b.Top() + b.Height() / 2.0));
    QCoreApplication::processEvents();
}

// A click on an entry: the pointer over it first, as the user's hand brings it.
void clickAt(forms::Map& map, QPoint p)
{
    moveTo(map, p + QPoint(1, 1));
    moveTo(map, p);
    pressAt(map, p);
    releaseAt(map, p);
    QCoreApplication::processEvents();
}

// The middle of the drawn box of the entry with this text.
QPoint middleOf(const QString& eintrag)
{
    for (int i = 1; i <= mapview::arrRegion.count(); ++i) {
        const gdi::EntryRegion& r = mapview::arrRegion.at(i);
        doc::rsMapData.setBookmark(r.Bookmark);
        if (doc::rsMapData.Fields("Eintrag").Value().toString() == eintrag)
            return r.hRgn.boundingRect().center();
    }
    ADD_FAILURE() << "no region for " << eintrag.toStdString();
    return {};
}

QString activeEintrag(forms::Map& map)
{
    doc::rsMapData.setBookmark(map.Lesezeichen);
    return doc::rsMapData.Fields("Eintrag").Value().toString();
}

struct SquareChoice {
    const char* name;
    const char* label;
    QPoint centre;
    std::function<void(forms::Map&)> before;  // what the user did since the wizard
};

class GridSquareChoice : public ::testing::TestWithParam<SquareChoice> {
protected:
    void TearDown() override
    {
        ::frmFill.unload();
        ::frmRaster.unload();
        testenv::host().reset();
    }
};

}  // namespace

TEST_P(GridSquareChoice, TheSquareUnderThePressBecomesActiveAndOnlyItsRowIsFilled)
{
    const SquareChoice& c = GetParam();
    const QString label = QString::fromLatin1(c.label);
    forms::Map& map = mapWithGrid();
    ASSERT_GE(rowOf(QStringLiteral("C-3")), 0);
    c.before(map);
    const QStringList before = rows(kFields);

    pressLabelOf(map, c.centre, label);

    ASSERT_FALSE(testenv::host().popups().isEmpty());
    QString title;
    for (const auto& item : testenv::host().popups().last().items)
        if (item.name == QLatin1String("mnuObjItem"))
            title = item.caption;
    EXPECT_EQ(title, label);
    EXPECT_EQ(activeEintrag(map), label);
    EXPECT_EQ(map.lblPLQ->text(), label);

    // "Füllen", "Transparent", a hatch: the square's row alone changes.
    frmMDI->mnuFigFill_Click();
    forms::frmFill& fill = *::frmFill;
    fill.optTransparent->click();
    fill.OptBut[4]->click();
    ::frmFill.unload();
    const QStringList after = rows(kFields);
    ASSERT_EQ(after.size(), before.size());
    const int changed = rowOf(label);
    for (int i = 0; i < int(before.size()); ++i) {
        if (i == changed)
            EXPECT_NE(after[i], before[i]) << "the chosen square kept its fill";
        else
            EXPECT_EQ(after[i], before[i]) << "row " << i;
    }
    EXPECT_TRUE(after.value(changed).contains(QStringLiteral("|F-5|"))) << after.value(changed).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, GridSquareChoice,
    ::testing::Values(
        // The first press after the wizard, another window active meanwhile.
        SquareChoice{"AfterTheWizard", "C-3", QPoint(250, 250),
                     [](forms::Map&) { frmMDI->mdiArea->setActiveSubWindow(nullptr); }},
        // The square chosen on the table's record selector.
        SquareChoice{"AfterTheTableChoseIt", "B-2", QPoint(150, 150),
                     [](forms::Map&) { chooseInTable(QStringLiteral("B-2")); }},
        // Another square chosen in the table, then C-3's label.
        SquareChoice{"AnotherChosenInTheTable", "C-3", QPoint(250, 250),
                     [](forms::Map&) { chooseInTable(QStringLiteral("B-2")); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A square's pop-up, dismissed with Esc, then a text: its object menu offers
// again what it offered before, and Shift+Ins pastes the copied text.
TEST(GridSquarePopup, TheTextsObjectMenuAndShiftInsAreBackAfterIt)
{
    forms::Map& map = mapWithGrid();
    // The map window the active one, as after the first click into it.
    frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(map));
    QCoreApplication::processEvents();
    const QPoint revier = middleOf(QStringLiteral("Revier Nord"));
    clickAt(map, revier);
    ASSERT_EQ(activeEintrag(map), QStringLiteral("Revier Nord"));
    frmMDI->mnuObjekt_Click();
    frmMDI->mnuEintrCopy->trigger();
    QCoreApplication::processEvents();
    frmMDI->mnuObjekt_Click();
    ASSERT_TRUE(frmMDI->mnuEintrPaste->Visible() && frmMDI->mnuEintrPaste->Enabled());
    const QStringList offered = {"mnuTextEintrag", "mnuEintrPaste", "mnuMark", "mnuAdd", "mnuAdGroup", "mnuUnmark"};
    QStringList before;
    for (const QString& name : offered)
        before << name + (frmMDI->menuItem(name)->Visible() ? QStringLiteral(" shown") : QStringLiteral(" hidden"));

    // The text's editing ended, the square's label pressed.
    clickToolbar(QStringLiteral("Ok"));
    pressLabelOf(map, QPoint(250, 250), QStringLiteral("C-3"));
    ASSERT_EQ(activeEintrag(map), QStringLiteral("C-3"));
    clickToolbar(QStringLiteral("Ok"));
    clickAt(map, middleOf(QStringLiteral("Revier Nord")));
    ASSERT_EQ(activeEintrag(map), QStringLiteral("Revier Nord"));
    frmMDI->mnuObjekt_Click();
    QStringList now;
    for (const QString& name : offered)
        now << name + (frmMDI->menuItem(name)->Visible() ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
    EXPECT_EQ(now, before);

    // Shift+Ins: a copy of the text as a new row.
    const qsizetype count = rows().count(QStringLiteral("Revier Nord"));
    frmMDI->show();
    QApplication::setActiveWindow(&*frmMDI);
    QTest::keyClick(&*frmMDI, Qt::Key_Insert, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows().count(QStringLiteral("Revier Nord")), count + 1);
    testenv::host().reset();
}

namespace {

// A point of the line "Bach" at x, as its own region holds it: x 150 lies
// under B-2's label.
QPoint onTheLine(int x)
{
    for (int dy = -3; dy <= 3; ++dy) {
        const QPoint p(x, 150 + dy);
        if (mapview::arrRegion.hit(p.x(), p.y()) == 0)
            continue;
        doc::rsMapData.setBookmark(mapview::arrRegion.at(mapview::arrRegion.hit(p.x(), p.y())).Bookmark);
        if (doc::rsMapData.Fields("Eintrag").Value().toString() == QLatin1String("Bach"))
            return p;
    }
    ADD_FAILURE() << "the line does not run at x " << x;
    return QPoint(x, 150);
}

struct LabelOverLine {
    const char* name;
    bool squareChosen;  // B-2 chosen in the table before
    bool moveFirst;  // the pointer came along the line before the press
    const char* active;  // the entry the press makes active
};

class ActiveSquareLabel : public ::testing::TestWithParam<LabelOverLine> {
protected:
    void TearDown() override
    {
        ::frmRaster.unload();
        testenv::host().reset();
    }
};

}  // namespace

// The chosen square's name lies above the line drawn under it: a press on it
// activates the square, as the user sees it on top. With another entry
// active the line keeps its place.
TEST_P(ActiveSquareLabel, APressOnTheChosenSquaresNameActivatesTheSquare)
{
    const LabelOverLine& c = GetParam();
    forms::Map& map = mapWithGrid();
    frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(map));
    QCoreApplication::processEvents();
    clickAt(map, middleOf(QStringLiteral("Revier Nord")));
    clickToolbar(QStringLiteral("Ok"));
    if (c.squareChosen) {
        chooseInTable(QStringLiteral("B-2"));
        ASSERT_EQ(activeEintrag(map), QStringLiteral("B-2"));
    }
    const QPoint at = onTheLine(150);
    const QPoint before = onTheLine(110);
    testenv::host().dismissPopup();
    if (c.moveFirst) {
        moveTo(map, before);
        moveTo(map, at);
    }
    pressAt(map, at);
    releaseAt(map, at);
    QCoreApplication::processEvents();
    EXPECT_EQ(activeEintrag(map), QString::fromLatin1(c.active));
    if (c.squareChosen) {
        ASSERT_FALSE(testenv::host().popups().isEmpty());
        QString title;
        for (const auto& item : testenv::host().popups().last().items)
            if (item.name == QLatin1String("mnuObjItem"))
                title = item.caption;
        EXPECT_EQ(title, QStringLiteral("B-2"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ActiveSquareLabel,
    ::testing::Values(LabelOverLine{"ChosenThenPointed", true, true, "B-2"},
                      LabelOverLine{"ChosenThenPressedAtOnce", true, false, "B-2"},
                      LabelOverLine{"NotChosen", false, true, "Bach"}),
    [](const auto& info) { return std::string(info.param.name); });
