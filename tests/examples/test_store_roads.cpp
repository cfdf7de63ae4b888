// Every way of storing the active entry, on rows of the demo tables whose
// neighbours differ in transparency, frame or colour: a store changes only
// the field the user changed, however often the map was redrawn in between
// (a click into the text's box drops the box in place, which redraws).

#include "table/TableFixture.h"

#include "common/StyleFields.h"
#include "entries/FontCode.h"
#include "entries/FrameCode.h"
#include "entries/FontWindow.h"
#include "entries/ColourWindow.h"
#include "entries/PropertyWindows.h"
#include "entries/WidthWindow.h"
#include "analysis/MeasureWindows.h"
#include "entries/InfoWindow.h"
#include "entries/Activation.h"
#include "mainwindow/ToolbarActions.h"
#include "mainwindow/WindowArrangement.h"
#include "mapview/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/TestUiHost.h"

#include "support/ExampleFiles.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace fixture;

namespace {

const QString kExamples = testenv::examplesFolder();
constexpr const char* kDemo4 = "Demo_4_Text_Symbol.MDB";
constexpr const char* kDemo2 = "Demo_2_Übersicht.MDB";

// The columns of a MapData row as mapRows gives them.
enum Column { ID, Eintrag, Schrift, Groesse, VG, HG, RA, Xmap, Ymap, Xline, Yline, Typ };

enum class Road {
    Ok,  // toolbar "Ok" after "Y" typed at the end
    Beside,  // a click on the map beside the box after "Y"
    ShiftEnter,  // Shift+Enter after "Y"
    FontWindow,  // "Objekt > Schrift", "fett" ticked or unticked, "Übernehmen"
    FontWindowOpen,  // the same with the window opened on another text first
    Colour,  // toolbar "Farbe", another text colour picked
    Width,  // toolbar "Rahmen", the sixth bar of the width window
    CellEditor,  // the Eintrag cell's editor, "Y" added, its "Ok"
    NewText,  // the header row chosen, "Objekt > Text", "Neu" typed, "Ok"
};

struct StoreCase {
    const char* name;
    const char* table;
    int row;  // the grid's row, 0 the header
    bool byMap;  // chosen by a click on the map, else by its record selector
    bool clickIntoBox;
    Road road;
    bool plainLast = false;  // a plain text added after the table's last row
};

// The case's name in gtest's messages.
void PrintTo(const StoreCase& c, std::ostream* os)
{
    *os << c.name;
}

QTableView* grid()
{
    return Tbl->DBGrid1->view();
}

void clickSelector(int row)
{
    QHeaderView* selectors = grid()->verticalHeader();
    grid()->scrollTo(grid()->model()->index(row, 0));
    const QPoint at(selectors->width() / 2, selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

void clickCell(int row, int column)
{
    const QModelIndex index = grid()->model()->index(row, column);
    grid()->scrollTo(index);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
    QCoreApplication::processEvents();
}

// A click as the window system delivers it, at a point of the map window.
void clickOnMap(QPoint p)
{
    const QPoint at = Map->mapTo(&*frmMDI, p);
    // Moved there from elsewhere, so the map window sees the pointer arrive.
    QTest::mouseMove(frmMDI->windowHandle(), at + QPoint(40, 40));
    QCoreApplication::processEvents();
    QTest::mouseMove(frmMDI->windowHandle(), at);
    QCoreApplication::processEvents();
    QTest::mouseClick(frmMDI->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

// The window point of a map pixel.
QPoint windowPoint(int x, int y)
{
    return QPoint(int((x - Map->SX) / Map->Bzf), int((y - Map->SY) / Map->Bzf));
}

void clickToolbar(const QString& key)
{
    ui::Toolbar& bar = *frmMDI->Toolbar1;
    ui::ToolbarButton& b = bar.Buttons(key);
    bar.sync();
    QCoreApplication::processEvents();
    mainwindow::Toolbar1_MouseUp(1, 0, float(b.Left() + b.Width() / 2.0), float(b.Top() + b.Height() / 2.0));
    QCoreApplication::processEvents();
}

void typeAtEnd(const QString& keys)
{
    QTest::keyClick(Map->Text2, Qt::Key_End);
    QTest::keyClicks(Map->Text2, keys);
    QCoreApplication::processEvents();
}

// The frame code with its width digit replaced.
QString withWidth(const QString& ra, int width)
{
    const int code = ra.toInt();
    const int magnitude = std::abs(code);
    const int changed = magnitude - (magnitude / 100 % 10) * 100 + width * 100;
    return QString::number(code < 0 ? -changed : changed);
}

QString withBoldToggled(const QString& schrift)
{
    entries::FontCode code = entries::decodeFontCode(schrift);
    code.bold = !code.bold;
    return entries::encodeFontCode(code);
}

class StoreRoads : public MapWindowTest, public ::testing::WithParamInterface<StoreCase> {
protected:
    void SetUp() override
    {
        MapWindowTest::SetUp();
        writeMapImage(map, 1600, 1200);
        // The demo table as the map's own, its header naming this map.
        QFile::remove(mdb);
        ASSERT_TRUE(QFile::copy(kExamples + QLatin1Char('/') + QString::fromUtf8(GetParam().table), mdb));
        QFile::setPermissions(mdb, QFile::ReadOwner | QFile::WriteOwner);
        exec(mdb, QStringLiteral("UPDATE MapData SET Eintrag = %1, Schrift = %2 WHERE ID = '!Unbekannt'")
                      .arg(quoted(mdb), quoted(doc::shortMapPath(map))));
        // Then every redraw ends on a text with its background box.
        if (GetParam().plainLast)
            insertRows(mdb, QStringLiteral("MapData"),
                       {{QStringLiteral("Text"), QStringLiteral("Zuletzt"), QStringLiteral("Arial"), 12, 0, 15, 1100, 600,
                         450, 0, 0, 0}});
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        QApplication::processEvents();
        testenv::host().reset();
    }

    void TearDown() override
    {
        for (auto* unload : {+[] { ::frmSchrift.unload(); }, +[] { ::frmFarb.unload(); },
                             +[] { ::frmDrawBreite.unload(); }})
            unload();
        if (Map.loaded()) {
            Tbl->Tag = QStringLiteral("Clean");
            Map.unload();
        }
        MapWindowTest::TearDown();
    }

    // The table window shown, the map window active, as after F4 and a click
    // on the map's title.
    void bothWindows()
    {
        QApplication::setActiveWindow(&*frmMDI);
        Tabelle_EinAus(QStringLiteral("On"));
        frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Map->parentWidget()));
        QCoreApplication::processEvents();
        // A user who has worked in the map: a click on it beside every entry.
        clickOnMap(windowPoint(600, 575));
    }

    void choose(const StoreCase& c, const QStringList& before)
    {
        if (!c.byMap) {
            frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Tbl->parentWidget()));
            QCoreApplication::processEvents();
            clickSelector(c.row);
            return;
        }
        const QStringList cells = before[c.row].split(QLatin1Char('|'));
        const int x = cells[Xmap].toInt();
        const int y = cells[Ymap].toInt();
        clickOnMap(windowPoint(x + 12, y + 6));
    }

    // Presses into the box and lets go where it was pressed: the drag of
    // the box ends where it began.
    void clickIntoBox()
    {
        QWidget* box = Map->Text2;
        ASSERT_TRUE(box->isVisible());
        const QPoint inside = box->mapTo(&*frmMDI, QPoint(box->width() - 6, box->height() / 2));
        QTest::mousePress(frmMDI->windowHandle(), Qt::LeftButton, {}, inside);
        QCoreApplication::processEvents();
        QTest::mouseRelease(frmMDI->windowHandle(), Qt::LeftButton, {}, inside);
        QCoreApplication::processEvents();
        ASSERT_TRUE(box->isVisible());
    }
};

TEST_P(StoreRoads, OnlyTheFieldTheUserChangedIsWritten)
{
    const StoreCase& c = GetParam();
    bothWindows();
    const QStringList before = mapRows(mdb);
    ASSERT_LT(c.row, before.size());
    QStringList after = before;
    QStringList row = before[c.row].split(QLatin1Char('|'));

    if (c.road == Road::NewText) {
        clickSelector(0);
        frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Map->parentWidget()));
        QCoreApplication::processEvents();
        Map->XCross = 600;
        Map->YCross = 560;
        frmMDI->mnuTextEintrag->trigger();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Map->Text2->isVisible());
        if (c.clickIntoBox)
            clickIntoBox();
        typeAtEnd(QStringLiteral("Neu"));
        clickToolbar(QStringLiteral("Ok"));
        const QStringList now = mapRows(mdb);
        ASSERT_EQ(now.size(), before.size() + 1);
        EXPECT_EQ(now.mid(0, before.size()), before);
        const QStringList added = now.last().split(QLatin1Char('|'));
        EXPECT_EQ(added[Eintrag], QStringLiteral("Neu"));
        // Nothing of the last text drawn: the header row gives no codes.
        EXPECT_EQ(added[Schrift], QStringLiteral("Arial"));
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
        return;
    }

    if (c.road == Road::FontWindowOpen) {
        // The window open on a text with other codes before the row is chosen.
        const int other = c.table == std::string(kDemo4) ? 8 : c.row == 12 ? 28 : 12;
        frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Tbl->parentWidget()));
        QCoreApplication::processEvents();
        clickSelector(other);
        frmMDI->mnuSchrift->trigger();
        QCoreApplication::processEvents();
        ASSERT_TRUE(::frmSchrift.loaded() && ::frmSchrift->isVisible());
        // That text left by a click beside it.
        clickOnMap(windowPoint(600, 575));
    }
    choose(c, before);
    ASSERT_EQ(Map->Lesezeichen, Tbl->Data1->bookmarkAt(c.row)) << before[c.row].toStdString();
    const bool line = row[Typ] == QLatin1String("4") || row[Typ] == QLatin1String("40");
    if (!line) {
        ASSERT_TRUE(Map->Text2->isVisible());
        ASSERT_EQ(mapview::boxText(Map->Text2), row[Eintrag].trimmed());
    }
    if (c.clickIntoBox)
        clickIntoBox();

    switch (c.road) {
    case Road::Ok:
        typeAtEnd(QStringLiteral("Y"));
        clickToolbar(QStringLiteral("Ok"));
        row[Eintrag] += u'Y';
        break;
    case Road::Beside:
        typeAtEnd(QStringLiteral("Y"));
        clickOnMap(windowPoint(600, 575));
        row[Eintrag] += u'Y';
        break;
    case Road::ShiftEnter:
        typeAtEnd(QStringLiteral("Y"));
        QTest::keyClick(Map->Text2, Qt::Key_Return, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        row[Eintrag] += u'Y';
        break;
    case Road::FontWindow:
    case Road::FontWindowOpen: {
        frmMDI->mnuSchrift->trigger();
        QCoreApplication::processEvents();
        ASSERT_TRUE(::frmSchrift.loaded() && ::frmSchrift->isVisible());
        forms::frmSchrift& font = *::frmSchrift;
        // The window shows the row's own codes.
        const entries::FontCode own = entries::decodeFontCode(row[Schrift]);
        EXPECT_EQ(font.chkFett->isChecked(), own.bold);
        EXPECT_EQ(font.chkTransp->isChecked(), own.transparent);
        EXPECT_EQ(font.chkUnterstr->isChecked(), own.underline);
        EXPECT_EQ(font.optKursiv->isChecked(), own.italic);
        font.chkFett->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(font.cmdTake->isEnabled());
        font.cmdTake->click();
        QCoreApplication::processEvents();
        row[Schrift] = withBoldToggled(row[Schrift]);
        if (line) {
            // The font command shows a line's hidden label; the line's frame
            // code stays as it was.
            row[Groesse] = QString::number(std::abs(row[Groesse].toInt()));
        }
        break;
    }
    case Road::Colour: {
        clickToolbar(QStringLiteral("Farbe"));
        ASSERT_TRUE(::frmFarb.loaded() && ::frmFarb->isVisible());
        forms::frmFarb& colour = *::frmFarb;
        colour.btnVG_Click();
        int field = (row[VG].toInt() + 5) % 16;
        if (field == row[HG].toInt())
            field = (field + 1) % 16;
        const QPointF at = QRectF(common::paletteFieldTwips(field)).center();
        colour.Frame2_MouseDown(1, 0, at.x(), at.y());
        QCoreApplication::processEvents();
        if (!line)
            clickToolbar(QStringLiteral("Ok"));
        row[VG] = QString::number(field);
        break;
    }
    case Road::Width: {
        clickToolbar(QStringLiteral("Rahmen"));
        ASSERT_TRUE(::frmDrawBreite.loaded() && ::frmDrawBreite->isVisible());
        const QPointF at = QRectF(common::widthBarTwips(5)).center();
        ::frmDrawBreite->Frame1_MouseDown(1, 0, at.x(), at.y());
        QCoreApplication::processEvents();
        clickToolbar(QStringLiteral("Ok"));
        row[RA] = withWidth(row[RA], 6);
        break;
    }
    case Road::CellEditor:
        frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Tbl->parentWidget()));
        clickCell(c.row, 1);
        ASSERT_TRUE(Tbl->Text1->isVisible());
        Tbl->Text1->setText(Tbl->Text1->text() + u'Y');
        Tbl->btnTake->click();
        QCoreApplication::processEvents();
        row[Eintrag] += u'Y';
        break;
    case Road::NewText: break;
    }

    after[c.row] = row.join(u'|');
    const QStringList now = mapRows(mdb);
    ASSERT_EQ(now.size(), after.size());
    for (int i = 0; i < now.size(); ++i)
        EXPECT_EQ(now[i], after[i]) << "row " << i;
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
}

// Demo 4 ends on a transparent symbol; "Courier New" (plain) lies between a
// text and a transparent one, "Breiter farbiger Rahmen" is framed and
// coloured between plain texts, "12 pt" is transparent. Demo 2 ends on
// plain texts: "Buchenwald" is bold, italic and transparent, the legend's
// title framed between unframed rows; Linie2 is the forest path. With a
// plain text added last, transparent texts lie before a text with a box.
std::vector<StoreCase> storeCases()
{
    struct RowCase {
        const char* name;
        const char* table;
        int row;
        bool byMap;
        bool plainLast = false;
    };
    std::vector<StoreCase> out;
    const RowCase rows[] = {{"CourierNew", kDemo4, 7, true},   {"Rahmen", kDemo4, 9, false},
                            {"Pt12", kDemo4, 13, true},        {"Buchenwald", kDemo2, 12, false},
                            {"Legende", kDemo2, 28, false},    {"Pt12BeforeAPlainText", kDemo4, 13, true, true},
                            {"BuchenwaldBeforeAPlainText", kDemo2, 12, false, true}};
    const struct {
        const char* name;
        Road road;
    } roads[] = {{"Ok", Road::Ok},
                 {"Beside", Road::Beside},
                 {"ShiftEnter", Road::ShiftEnter},
                 {"Font", Road::FontWindow},
                 {"FontOpen", Road::FontWindowOpen},
                 {"Colour", Road::Colour},
                 {"Width", Road::Width},
                 {"Cell", Road::CellEditor}};
    static std::vector<std::string> names;
    names.reserve(200);
    const auto add = [&](const char* row, const char* road, bool click, const StoreCase& c) {
        std::string name(row);
        name.append(road);
        if (click)
            name.append("AfterAClickIntoTheBox");
        names.push_back(name);
        StoreCase named = c;
        named.name = names.back().c_str();
        out.push_back(named);
    };
    for (const RowCase& r : rows)
        for (const auto& road : roads)
            for (const bool click : {false, true})
                add(r.name, road.name, click, {nullptr, r.table, r.row, r.byMap, click, road.road, r.plainLast});
    for (const bool click : {false, true}) {
        add("Waldweg", "Font", click, {nullptr, kDemo2, 3, false, click, Road::FontWindow});
        add("HeaderRowDemo4", "NewText", click, {nullptr, kDemo4, 0, false, click, Road::NewText});
        add("HeaderRowDemo2", "NewText", click, {nullptr, kDemo2, 0, false, click, Road::NewText});
    }
    return out;
}



// --- the box stores only into its own row, only what was typed ---------------

// How an entry becomes the active one.
enum class Chosen {
    Table,  // a text's box open on the map, then the entry's record selector
    Map,  // the activation a click on the entry ends in
    Assign,  // a text's box open, "zuordnen > zu einer Fläche", then the area's activation
};

// What the user does next.
enum class Next {
    Beside,  // a click on the map beside every entry
    CutBeside,  // "Daten > Bearbeiten > Ausschneiden", then the click beside
    CtrlXBeside,  // Ctrl+X typed into the focused window, then the click beside
    EnterBeside,  // Enter typed into the box, then the click beside
};

struct OwnRowCase {
    const char* name;
    const char* id;  // the entry's ID in Demo 2
    Chosen chosen;
    Next next;
};

void PrintTo(const OwnRowCase& c, std::ostream* os)
{
    *os << c.name;
}

class BoxOwnRow : public MapWindowTest, public ::testing::WithParamInterface<OwnRowCase> {
protected:
    void SetUp() override
    {
        MapWindowTest::SetUp();
        writeMapImage(map, 1600, 1200);
        QFile::remove(mdb);
        ASSERT_TRUE(QFile::copy(kExamples + QLatin1Char('/') + QString::fromUtf8(kDemo2), mdb));
        QFile::setPermissions(mdb, QFile::ReadOwner | QFile::WriteOwner);
        exec(mdb, QStringLiteral("UPDATE MapData SET Eintrag = %1, Schrift = %2 WHERE ID = '!Unbekannt'")
                      .arg(quoted(mdb), quoted(doc::shortMapPath(map))));
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        QApplication::processEvents();
        testenv::host().reset();
    }

    void TearDown() override
    {
        ::frmMass.unload();
        ::frmInfo.unload();
        if (Map.loaded()) {
            Tbl->Tag = QStringLiteral("Clean");
            Map.unload();
        }
        MapWindowTest::TearDown();
    }
};

// Whatever row became the active entry, the map's text box stores only into
// the row it was opened for, and only what was typed: a scale bar or figure
// chosen while a text's box was open never takes that box's text (a cut in
// it included), and a line's or area's label keeps its hidden state and
// frame code when a line break is typed into it.
TEST_P(BoxOwnRow, OnlyTheTypedTextReachesTheRow)
{
    const OwnRowCase& c = GetParam();
    QApplication::setActiveWindow(&*frmMDI);
    Tabelle_EinAus(QStringLiteral("On"));
    if (c.next == Next::CutBeside || c.next == Next::CtrlXBeside) {
        // A text window makes "Bearbeiten" reachable.
        frmMDI->mnuFNew->trigger();
        QCoreApplication::processEvents();
    }
    frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Map->parentWidget()));
    frmMDI->mnuZoom50->trigger();
    QCoreApplication::processEvents();
    const QStringList before = mapRows(mdb);
    int row = -1;
    for (int i = 0; i < before.size(); ++i)
        if (before[i].section(QLatin1Char('|'), 0, 0) == QString::fromUtf8(c.id))
            row = i;
    ASSERT_GE(row, 1);
    // The row made the active entry as a click on it ends (a vertex of a
    // line or area, the assignment's click on the area).
    const auto activateRow = [&](int n) {
        doc::rsMapData.setBookmark(Tbl->Data1->bookmarkAt(n));
        entries::Activate_Rect();
        QCoreApplication::processEvents();
    };

    if (c.chosen != Chosen::Map) {
        // The legend's title: its box open, all its text selected.
        clickOnMap(windowPoint(890 + 10, 16 + 6));
        ASSERT_TRUE(Map->Text2->isVisible());
        Map->Text2->selectAll();
    }
    if (c.chosen == Chosen::Table) {
        clickSelector(row);
    } else if (c.chosen == Chosen::Assign) {
        frmMDI->mnuAdFlche->trigger();
        QCoreApplication::processEvents();
        testenv::host().answerMessage(ui::vbOK);  // "... wurde diesem Polygon zugeordnet"
        activateRow(row);
    } else {
        activateRow(row);
    }
    ASSERT_EQ(Map->Lesezeichen, Tbl->Data1->bookmarkAt(row)) << c.id;
    QStringList expected = before;
    if (c.chosen == Chosen::Assign) {
        // The legend's title is the area's now.
        QStringList title = expected[1].split(QLatin1Char('|'));
        title[ID] += QStringLiteral(">") + QString::fromUtf8(c.id);
        expected[1] = title.join(QLatin1Char('|'));
    }

    if (c.next == Next::CutBeside) {
        frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Map->parentWidget()));
        QCoreApplication::processEvents();
        frmMDI->mnuECut->trigger();
        QCoreApplication::processEvents();
    } else if (c.next == Next::CtrlXBeside) {
        frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Map->parentWidget()));
        QCoreApplication::processEvents();
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &*frmMDI;
        QTest::keyClick(focus, Qt::Key_X, Qt::ControlModifier);
        QCoreApplication::processEvents();
    } else if (c.next == Next::EnterBeside) {
        ASSERT_TRUE(Map->Text2->isVisible());
        QTest::keyClick(Map->Text2, Qt::Key_End);
        QTest::keyClick(Map->Text2, Qt::Key_Return);
        QCoreApplication::processEvents();
        QStringList own = expected[row].split(QLatin1Char('|'));
        own[Eintrag] += QStringLiteral("\r\n");
        expected[row] = own.join(QLatin1Char('|'));
    }
    // The scale window asks whether its work ends.
    if (::frmMass.loaded() && ::frmMass->isVisible())
        testenv::host().answerMessage(ui::vbYes);
    clickOnMap(windowPoint(300, 300));
    QCoreApplication::processEvents();

    const QStringList now = mapRows(mdb);
    ASSERT_EQ(now.size(), expected.size());
    for (int i = 0; i < now.size(); ++i)
        EXPECT_EQ(now[i].toStdString(), expected[i].toStdString()) << "row " << i;
}

const OwnRowCase kOwnRowCases[] = {
    {"ScaleBarByTableCut", "Maßstab", Chosen::Table, Next::CutBeside},
    {"FigureByTableCut", "Figur1", Chosen::Table, Next::CutBeside},
    {"ScaleBarByTableCtrlX", "Maßstab", Chosen::Table, Next::CtrlXBeside},
    {"FigureByTableCtrlX", "Figur1", Chosen::Table, Next::CtrlXBeside},
    {"ScaleBarByTable", "Maßstab", Chosen::Table, Next::Beside},
    {"FigureByTable", "Figur1", Chosen::Table, Next::Beside},
    {"AreaByTable", "Flaeche1", Chosen::Table, Next::Beside},
    {"AreaByMap", "Flaeche1", Chosen::Map, Next::Beside},
    {"AreaByAssignment", "Flaeche1", Chosen::Assign, Next::Beside},
    {"AreaByAssignmentEnter", "Flaeche1", Chosen::Assign, Next::EnterBeside},
    {"AreaByMapEnter", "Flaeche1", Chosen::Map, Next::EnterBeside},
    {"LineByTableEnter", "Linie2", Chosen::Table, Next::EnterBeside},
    {"ShownLineByMapEnter", "Linie3", Chosen::Map, Next::EnterBeside},
};

INSTANTIATE_TEST_SUITE_P(Kinds, BoxOwnRow, ::testing::ValuesIn(kOwnRowCases),
                         [](const ::testing::TestParamInfo<OwnRowCase>& info) { return std::string(info.param.name); });

}  // namespace

INSTANTIATE_TEST_SUITE_P(Demos, StoreRoads, ::testing::ValuesIn(storeCases()),
                         [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });
