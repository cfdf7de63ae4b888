// Typing in the in-place box and the commands that follow it, presses on a
// text's drawn box at every zoom, and where and how new texts are stored:
// the example map with its text demo, through the real menus and windows.

#include "document/LoadTableFixture.h"
#include "document/MapOpening.h"
#include "document/TypCode.h"
#include "entries/Activation.h"
#include "entries/FontCode.h"
#include "entries/FontWindow.h"
#include "entries/SymbolWindow.h"
#include "entries/frmDigi.h"
#include "mainwindow/frmMDI.h"
#include "mapview/EntryRegions.h"
#include "mapview/Map.h"
#include "mapview/MapFixture.h"
#include "mapview/Redraw.h"
#include "mapview/TextBox.h"
#include "mapview/Zoom.h"
#include "entries/Palette.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/TestUiHost.h"
#include "platform/ui/Toolbar.h"
#include "table/SearchReplace.h"
#include "table/Tbl.h"

#include "support/ExampleFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace fixture;

namespace {

const QString kExamplesFolder = testenv::examplesFolder();
const QString kTextDemo = QStringLiteral("Demo_4_Text_Symbol.MDB");

// The bookmark of the first row with this text; the row stays current.
QString rowWithText(const QString& eintrag)
{
    dao::Recordset& rs = doc::rsMapData;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (rs.Fields("Eintrag").Value().toString() == eintrag)
            return rs.Bookmark();
    return {};
}

// The Eintrag cells of a table's rows, the header row's left out.
QStringList texts(const QString& path)
{
    QStringList out;
    for (const QString& row : mapRows(path).mid(1))
        out << row.section(QLatin1Char('|'), 1, 1);
    return out;
}

std::string joined(const QStringList& list)
{
    return list.join(QStringLiteral(" | ")).toStdString();
}

class TypedText : public ::testing::Test {
protected:
    void SetUp() override
    {
        installTemplate();
        map = folder.path() + QStringLiteral("/Karte.bmp");
        mdb = folder.path() + QStringLiteral("/Karte.MDB");
        demo = folder.path() + QLatin1Char('/') + kTextDemo;
        ASSERT_TRUE(QFile::copy(kExamplesFolder + QStringLiteral("/Karte.bmp"), map));
        ASSERT_TRUE(QFile::copy(kExamplesFolder + QLatin1Char('/') + kTextDemo, demo));
        QFile::setPermissions(demo, QFile::ReadOwner | QFile::WriteOwner);
        frmMDI->resize(QSize(1200, 900));
        frmMDI->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        testenv::host().answerFile(demo);
        frmMDI->mnuTableLoad_Click();
        QCoreApplication::processEvents();
        ASSERT_EQ(Tbl->DBGrid1->Caption(), demo);
        testenv::host().reset();
    }
    void TearDown() override
    {
        ::frmDigi.unload();
        ::frmSymbol.unload();
        ::frmSchrift.unload();
    }

    // The row with this text made the active entry by a click on it.
    void activate(const QString& eintrag)
    {
        frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(*Map));
        QCoreApplication::processEvents();
        const QString bookmark = rowWithText(eintrag);
        ASSERT_FALSE(bookmark.isEmpty()) << eintrag.toStdString();
        const QPoint at = mapfixture::windowPointOf(*Map, doc::rsMapData.Fields("Xmap").Value().toInt(),
                                                     doc::rsMapData.Fields("Ymap").Value().toInt());
        pressAt(at + QPoint(4, 4));
        ASSERT_TRUE(Map->Text2->isVisible());
        ASSERT_EQ(mapview::boxText(Map->Text2), eintrag);
    }

    // Keys at the end of the active text, as the user types them.
    void typeAtEnd(const QString& keys)
    {
        QTest::keyClick(Map->Text2, Qt::Key_End);
        QTest::keyClicks(Map->Text2, keys);
        QCoreApplication::processEvents();
    }

    // Shows the map drawn afresh without the box, so every entry has its
    // hit region again.
    void redrawWithoutBox()
    {
        mapview::hideInPlaceControls(*Map);
        Map->Text2->Tag = QStringLiteral("Text2");
        mapview::Redraw_Map();
        QCoreApplication::processEvents();
    }

    // A press and release of `button` at window pixel `at` of the map,
    // the pointer moved there first as the user's hand does.
    void pressAt(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint onMain = Map->mapTo(frmMDI.get(), at);
        QTest::mouseMove(frmMDI->windowHandle(), onMain - QPoint(1, 0));
        QTest::mouseMove(frmMDI->windowHandle(), onMain);
        QTest::mousePress(frmMDI->windowHandle(), button, {}, onMain);
        QTest::mouseRelease(frmMDI->windowHandle(), button, {}, onMain);
        QCoreApplication::processEvents();
    }

    // The map window's own handlers for a left click at window pixel `at`,
    // the pointer moved there first.
    void pressOnMap(QPoint at)
    {
        const float x = float(at.x()), y = float(at.y());
        Map->Form_MouseMove(0, 0, x, y);
        Map->Form_MouseDown(1, 0, x, y);
        Map->Form_MouseUp(1, 0, x, y);
        Map->Form_Click();
        QCoreApplication::processEvents();
    }

    MapFolder folder;
    QString map;
    QString mdb;
    QString demo;
};

// --- typing before another command -------------------------------------------

struct WaitingCommand {
    const char* name;
    const char* typed;  // keys at the end of "Courier New"
    std::function<void()> command;
    bool savedToDemo;  // the command saved the entries into the demo's file
    std::function<void()> before = {};  // done before the entry is activated
};

void PrintTo(const WaitingCommand& c, std::ostream* os)
{
    *os << c.name;
}

// The table window minimised by its title button, as the user does it.
void minimiseTable()
{
    ui::formFrame(Tbl.get())->showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(ui::formFrame(Tbl.get())->isMinimized());
}

class WaitingTyping : public TypedText, public ::testing::WithParamInterface<WaitingCommand> {};

// Text typed into the box and not stored yet is stored as "Ok" stores it
// before the command goes on: nothing typed is lost or left out of a save,
// and no command adds an entry the user did not ask for.
TEST_P(WaitingTyping, IsStoredBeforeTheCommandGoesOn)
{
    const WaitingCommand& c = GetParam();
    if (c.before)
        c.before();
    const QStringList before = texts(mdb);
    activate(QStringLiteral("Courier New"));
    typeAtEnd(QString::fromUtf8(c.typed));
    QStringList expected = before;
    expected.replace(before.indexOf(QStringLiteral("Courier New")), QStringLiteral("Courier New") + QString::fromUtf8(c.typed));

    c.command();
    QCoreApplication::processEvents();

    EXPECT_EQ(joined(texts(mdb)), joined(expected));
    if (c.savedToDemo) {
        EXPECT_EQ(joined(texts(demo)), joined(expected));
    }
}

const WaitingCommand kWaitingCommands[] = {
    {"TableLoad", "Q",
     [] {
         // "Ja" to saving the changed entries, then the same table again.
         testenv::host().answerMessage(ui::vbYes);
         testenv::host().answerMessage(ui::vbOK);  // "... gesichert."
         testenv::host().answerFile(Tbl->DBGrid1->Caption());
         frmMDI->mnuTableLoad->trigger();
     },
     true},
    {"MapClose", "K",
     [] {
         testenv::host().answerMessage(ui::vbYes);  // save the changed entries
         testenv::host().answerMessage(ui::vbOK);   // "... wurde gesichert ..."
         frmMDI->mnuMapClose->trigger();
         QCoreApplication::processEvents();
         ASSERT_FALSE(Map.loaded());
     },
     true},
    {"TableSave", "S",
     [] {
         testenv::host().answerMessage(ui::vbOK);  // "... gesichert."
         frmMDI->mnuTableSave->trigger();
     },
     true},
    {"Zoom50", "Z", [] { frmMDI->mnuZoom50->trigger(); }, false},
    {"ObjectText", "V",
     [] {
         testenv::host().dismissPopup();
         frmMDI->mnuTextEintrag->trigger();
     },
     false},
    {"ObjectTextNothingTyped", "",
     [] {
         testenv::host().dismissPopup();
         frmMDI->mnuTextEintrag->trigger();
     },
     false},
    {"Deactivate", "D", [] { frmMDI->mnuObjActNo->trigger(); }, false},
    // The table window minimised by its button before the typing, and
    // brought back by its icon or the menu: the map view is laid out afresh.
    {"TableRestoredFromIcon", "R", [] { ui::formFrame(Tbl.get())->showNormal(); }, false, minimiseTable},
    {"TableShownByMenu", "E", [] { frmMDI->mnuDBGridOn->trigger(); }, false, minimiseTable},
};

INSTANTIATE_TEST_SUITE_P(Commands, WaitingTyping, ::testing::ValuesIn(kWaitingCommands),
                         [](const ::testing::TestParamInfo<WaitingCommand>& info) { return std::string(info.param.name); });

// --- typing while another row is chosen --------------------------------------

// A road that makes another row the active entry (or the typed entry
// another row) while typing waits in the box. `chosen` is the other entry's
// text; the road may prepare itself before the typing (`prepare`).
struct ChoosingRoad {
    const char* name;
    std::function<void(const QString& chosen)> prepare;
    std::function<void(const QString& chosen)> road;
    bool activatesChosen;  // the chosen entry is the active one afterwards
    int addedRows;  // rows the road adds by itself
};

void PrintTo(const ChoosingRoad& r, std::ostream* os)
{
    *os << r.name;
}

// Where the typing was done: an existing text, or a new one from
// "Objekt > Text".
enum class TypedInto { Existing, NewText };

class WaitingTypingAndAnotherRow : public TypedText,
                                   public ::testing::WithParamInterface<std::tuple<ChoosingRoad, TypedInto>> {};

QTableView* gridView()
{
    return Tbl->DBGrid1->view();
}

// The grid row showing this text.
int gridRowOf(const QString& eintrag)
{
    QAbstractItemModel* model = gridView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 1).data().toString() == eintrag)
            return row;
    return -1;
}

void noSearchWindow()
{
    ::frmReplace.destroy();
}

// The typing waiting in the box is stored into the entry it was typed for
// before another row becomes the active entry, by every road: never into the
// chosen row, never lost. The table's other rows stay as they were.
TEST_P(WaitingTypingAndAnotherRow, IsStoredIntoItsOwnEntry)
{
    const ChoosingRoad& road = std::get<0>(GetParam());
    const TypedInto into = std::get<1>(GetParam());
    const QString chosen = QStringLiteral("Rot auf Gelb");
    const QString chosenRow = rowWithText(chosen);
    ASSERT_FALSE(chosenRow.isEmpty());
    if (road.prepare)
        road.prepare(chosen);

    QString typed;
    int own = -1;  // the typed entry's index among the table's rows
    QStringList before;
    if (into == TypedInto::Existing) {
        activate(QStringLiteral("Courier New"));
        before = mapRows(mdb);
        own = int(before.indexOf(QRegularExpression(QStringLiteral("^[^|]*\\|Courier New\\|.*"))));
        typeAtEnd(QStringLiteral("Q"));
        typed = QStringLiteral("Courier NewQ");
    } else {
        redrawWithoutBox();
        pressAt(mapfixture::windowPointOf(*Map, 700, 560));
        frmMDI->mnuTextEintrag->trigger();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Map->Text2->isVisible());
        before = mapRows(mdb);
        own = int(before.size()) - 1;
        typeAtEnd(QStringLiteral("Neuer Text"));
        typed = QStringLiteral("Neuer Text");
    }
    ASSERT_GE(own, 0);
    ASSERT_EQ(Map->Text2->Tag, QStringLiteral("Change"));
    QStringList expected = before;
    QStringList ownCells = before[own].split(QLatin1Char('|'));
    ownCells[1] = typed;
    expected[own] = ownCells.join(QLatin1Char('|'));

    road.road(chosen);
    QCoreApplication::processEvents();

    QStringList after = mapRows(mdb);
    ASSERT_EQ(after.size(), before.size() + road.addedRows) << joined(after);
    // What the road added by itself is the typed entry's copy.
    for (int n = 0; n < road.addedRows; ++n) {
        const auto extra = std::find_if(after.begin(), after.end(), [&](const QString& row) {
            return !expected.contains(row) || after.count(row) > expected.count(row);
        });
        ASSERT_NE(extra, after.end());
        EXPECT_EQ(extra->section(QLatin1Char('|'), 1, 1), typed) << extra->toStdString();
        after.erase(extra);
    }
    std::sort(after.begin(), after.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(joined(after), joined(expected));
    if (road.activatesChosen) {
        EXPECT_EQ(Map->Lesezeichen, chosenRow);
        EXPECT_TRUE(Map->Text2->isVisible());
        EXPECT_EQ(mapview::boxText(Map->Text2), chosen);
        EXPECT_NE(Map->Text2->Tag, QStringLiteral("Change"));
    }
    noSearchWindow();
}

const ChoosingRoad kChoosingRoads[] = {
    {"TableClick", {},
     [](const QString& chosen) {
         const int row = gridRowOf(chosen);
         ASSERT_GE(row, 0);
         const QModelIndex index = gridView()->model()->index(row, 1);
         gridView()->scrollTo(index);
         QTest::mouseClick(gridView()->viewport(), Qt::LeftButton, {}, gridView()->visualRect(index).center());
     },
     true, 0},
    {"TableKeyUp", {},
     [](const QString&) {
         // The row above the typed one in the grid.
         const int own = gridView()->currentIndex().row();
         ASSERT_GT(own, 1);
         const QString above = gridView()->model()->index(own - 1, 1).data().toString();
         gridView()->setFocus();
         QTest::keyClick(gridView(), Qt::Key_Up);
         QCoreApplication::processEvents();
         EXPECT_EQ(Map->Lesezeichen, rowWithText(above));
     },
     false, 0},
    {"Search",
     [](const QString& chosen) {
         // Opened with no text in the box, whose text it would take as the criterion.
         Map->Text2->hide();
         table::mnuSuchen_Click();
         QCoreApplication::processEvents();
         forms::frmReplace& f = *::frmReplace;
         f.cmbSearch_Click(1);
         f.cmbSearch->setEditText(QStringLiteral("Eintrag = ") + chosen);
         f.cmbSearch_Change();
     },
     [](const QString&) { ::frmReplace->btnSearch_Click(); },
     true, 0},
    {"MapClickOnAnotherEntry", {},
     [](const QString& chosen) {
         const QString row = rowWithText(chosen);
         const QPoint at = mapfixture::windowPointOf(*Map, doc::rsMapData.Fields("Xmap").Value().toInt(),
                                                      doc::rsMapData.Fields("Ymap").Value().toInt());
         doc::rsMapData.setBookmark(Map->Lesezeichen);
         const QPoint onMain = Map->mapTo(frmMDI.get(), at + QPoint(4, 4));
         QTest::mouseMove(frmMDI->windowHandle(), onMain - QPoint(1, 0));
         QTest::mouseMove(frmMDI->windowHandle(), onMain);
         QTest::mouseClick(frmMDI->windowHandle(), Qt::LeftButton, {}, onMain);
         (void)row;
     },
     false, 0},
    {"OneLayerBack", {}, [](const QString&) { frmMDI->mnuObjBack->trigger(); }, false, 0},
    {"ToTheBack", {}, [](const QString&) { frmMDI->mnuObjLast->trigger(); }, false, 0},
    {"Duplicate", {}, [](const QString&) { frmMDI->mnuEintrDupl->trigger(); }, false, 1},
};

INSTANTIATE_TEST_SUITE_P(Roads, WaitingTypingAndAnotherRow,
                         ::testing::Combine(::testing::ValuesIn(kChoosingRoads),
                                            ::testing::Values(TypedInto::Existing, TypedInto::NewText)),
                         [](const ::testing::TestParamInfo<std::tuple<ChoosingRoad, TypedInto>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == TypedInto::Existing ? "_Existing" : "_NewText");
                         });

// "Kopieren" puts the entry on the clipboard behind the program's marker:
// Ctrl+V in the box pastes nothing of it, while text the user copied is
// pasted as it is, "#" included.
TEST_F(TypedText, CtrlVInTheBoxPastesOnlyTextTheUserCopied)
{
    activate(QStringLiteral("Rot auf Gelb"));
    frmMDI->mnuEintrCopy->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(ui::clipboardText(), QStringLiteral("#Rot auf Gelb"));
    QTest::keyClick(Map->Text2, Qt::Key_End);
    QTest::keyClick(Map->Text2, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(mapview::boxText(Map->Text2), QStringLiteral("Rot auf Gelb"));
    EXPECT_NE(Map->Text2->Tag, QStringLiteral("Change"));

    ui::setClipboardText(QStringLiteral(" #5"));
    QTest::keyClick(Map->Text2, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(mapview::boxText(Map->Text2), QStringLiteral("Rot auf Gelb #5"));
}

// --- hits and places ---------------------------------------------------------

// At every zoom a press anywhere on a text's drawn box activates the text:
// its lowest and rightmost pixels too, not only the text's own height.
TEST_F(TypedText, EveryPixelOfADrawnBoxActivatesItsText)
{
    struct Probe {
        const char* text;
        int background;  // palette index of the box
    };
    const Probe probes[] = {{"Weiß auf Blau", 1}, {"Rot auf Gelb", 14}};
    for (ui::MenuItem* zoom : {frmMDI->mnuZoom25, frmMDI->mnuZoom50, frmMDI->mnuZoom75, frmMDI->mnuZoom100}) {
        zoom->trigger();
        QCoreApplication::processEvents();
        Map->Form_MouseMove(0, 0, 2, 2);  // the resize a zoom leaves to the next move
        for (const Probe& probe : probes) {
            const QString text = QString::fromUtf8(probe.text);
            SCOPED_TRACE(zoom->Caption().toStdString() + " " + probe.text);
            const QString bookmark = rowWithText(text);
            const QPoint at = mapfixture::windowPointOf(*Map, doc::rsMapData.Fields("Xmap").Value().toInt(),
                                                         doc::rsMapData.Fields("Ymap").Value().toInt());
            redrawWithoutBox();
            const QImage shown = Map->surface().screenImage().copy();
            const QRgb back = gdi::toQColor(entries::arrPalette(probe.background)).rgb() | 0xff000000u;
            // The drawn box: the pixels of its background colour joined to
            // its corner, as the user sees them.
            QRect box;
            QList<QPoint> todo{at + QPoint(1, 1)};
            QSet<quint64> seen;
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                if (!shown.rect().contains(p) || seen.contains((quint64(p.x()) << 32) | quint32(p.y())))
                    continue;
                seen.insert((quint64(p.x()) << 32) | quint32(p.y()));
                if ((shown.pixel(p) | 0xff000000u) != back)
                    continue;
                box |= QRect(p, QSize(1, 1));
                todo << p + QPoint(1, 0) << p - QPoint(1, 0) << p + QPoint(0, 1) << p - QPoint(0, 1);
            }
            ASSERT_GT(box.height(), 3);
            const QPoint edges[] = {box.topLeft(), box.bottomLeft(), QPoint(box.center().x(), box.bottom()),
                                    QPoint(box.right(), box.center().y()), box.bottomRight()};
            for (const QPoint& edge : edges) {
                SCOPED_TRACE(QStringLiteral("%1,%2 of %3,%4 %5x%6")
                                 .arg(edge.x()).arg(edge.y()).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                 .toStdString());
                redrawWithoutBox();
                Map->Lesezeichen.clear();
                pressOnMap(edge);
                EXPECT_EQ(Map->Lesezeichen, bookmark);
                EXPECT_TRUE(Map->Text2->isVisible());
                EXPECT_EQ(mapview::boxText(Map->Text2), text);
            }
        }
    }
}

// "Text" right after a colour trace places the new text at the last press
// on the map: the press that started the trace.
TEST_F(TypedText, ANewTextAfterAColourTraceStandsAtTheLastPress)
{
    redrawWithoutBox();
    ::frmDigi->show();
    QCoreApplication::processEvents();
    const QPoint pond = mapfixture::windowPointOf(*Map, 1060, 680);
    pressAt(pond, Qt::RightButton);
    ASSERT_TRUE(::frmDigi->cmdTake->isEnabled());
    ::frmDigi->cmdTake->click();
    QCoreApplication::processEvents();
    const int rows = mapRows(mdb).size();

    frmMDI->mnuTextEintrag->trigger();
    QCoreApplication::processEvents();

    const QStringList after = mapRows(mdb);
    ASSERT_EQ(after.size(), rows + 1);
    const QStringList cells = after.last().split(QLatin1Char('|'));
    EXPECT_NEAR(cells[7].toInt(), int(pond.x() * Map->Bzf + Map->SX), 2 * Map->Bzf);
    EXPECT_NEAR(cells[8].toInt(), int(pond.y() * Map->Bzf + Map->SY), 2 * Map->Bzf);
}

// A text turned in the font window keeps its angle; the next symbol from
// the chooser is not turned, nor is the next text.
TEST_F(TypedText, ANewSymbolAfterATurnedTextIsNotTurned)
{
    activate(QStringLiteral("Courier New"));
    entries::Show_Schrift();
    QCoreApplication::processEvents();
    forms::frmSchrift& font = *::frmSchrift;
    font.cmdRotate->click();
    const int at45 = font.cmbWinkel->findText(QStringLiteral("45"));
    ASSERT_GE(at45, 0);
    font.cmbWinkel->setCurrentIndex(at45);
    font.cmdTake->click();
    QCoreApplication::processEvents();
    rowWithText(QStringLiteral("Courier New"));
    ASSERT_TRUE(doc::rsMapData.Fields("Schrift").Value().toString().endsWith(QStringLiteral("< 45")));

    // A click beside the box, then "Objekt > Symbol" and a symbol chosen.
    const QPoint beside = mapfixture::windowPointOf(*Map, 700, 500);
    pressAt(beside);
    frmMDI->mnuSymbol->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(::frmSymbol.loaded());
    EXPECT_EQ(font.cmbWinkel->currentText(), QStringLiteral("0"));  // the font window shows it unturned
    font.txtMuster->setText(font.txtMuster->text() + QStringLiteral("J"));
    font.cmdTake->click();
    QCoreApplication::processEvents();

    const QStringList rows = mapRows(mdb);
    const QStringList symbol = rows.last().split(QLatin1Char('|'));
    EXPECT_TRUE(symbol[2].startsWith(QStringLiteral("Wingdings"))) << rows.last().toStdString();
    EXPECT_FALSE(symbol[2].contains(u'<')) << rows.last().toStdString();

    // The next text too.
    pressAt(mapfixture::windowPointOf(*Map, 760, 520));
    frmMDI->mnuTextEintrag->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(mapRows(mdb).last().section(QLatin1Char('|'), 2, 2).contains(u'<')) << mapRows(mdb).last().toStdString();
}

}  // namespace

// A right click on a row of the table's grid pops up that entry's menu,
// which offers no new text, and shows the entry in the map's box: what the
// user types there and stores with "Ok" goes behind the entry's text, in its
// own row alone, a hidden entry's (which stays hidden) included.
TEST_F(TypedText, TypingAfterARightClickInTheGridGoesIntoThatEntry)
{
    const struct {
        const char* eintrag;
        bool hidden;
    } cases[] = {{"Arial kursiv", false}, {"Rot auf Gelb", false}, {"Courier New", true}, {"Weiß auf Blau", true}};
    for (const auto& c : cases) {
        const QString eintrag = QString::fromUtf8(c.eintrag);
        SCOPED_TRACE(c.eintrag);
        redrawWithoutBox();
        Map->Text2->hide();
        const QString bookmark = rowWithText(eintrag);
        ASSERT_FALSE(bookmark.isEmpty());
        if (c.hidden) {
            doc::rsMapData.Edit();
            doc::rsMapData.Fields("Typ").setValue(doc::hideTyp(doc::rsMapData.Fields("Typ").Value().toInt()));
            doc::rsMapData.Update();
        }
        const int row = gridRowOf(eintrag);
        ASSERT_GE(row, 0);
        const QModelIndex index = gridView()->model()->index(row, 1);
        gridView()->scrollTo(index);
        const QStringList before = mapRows(mdb);
        testenv::host().dismissPopup();
        QTest::mouseClick(gridView()->viewport(), Qt::RightButton, {}, gridView()->visualRect(index).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(testenv::host().popups().size(), 1);
        bool offersText = false;
        for (const ui::TestUiHost::PopupItem& item : testenv::host().popups()[0].items)
            offersText = offersText || item.name == QLatin1String("mnuTextEintrag");
        EXPECT_FALSE(offersText);
        testenv::host().reset();
        ASSERT_TRUE(Map->Text2->isVisible());
        ASSERT_TRUE(Map->Text2->hasFocus());
        EXPECT_EQ(Map->Lesezeichen, bookmark);
        EXPECT_EQ(mapview::boxText(Map->Text2), eintrag);

        QTest::keyClicks(Map->Text2, QStringLiteral("zz"));
        ui::ToolbarButton* ok = frmMDI->Toolbar1->find(QStringLiteral("Ok"));
        ASSERT_TRUE(ok && ok->widget());
        QTest::mouseClick(ok->widget(), Qt::LeftButton);
        QCoreApplication::processEvents();

        QStringList expected = before;
        const int own = int(before.indexOf(QRegularExpression(
            QStringLiteral("^[^|]*\\|") + QRegularExpression::escape(eintrag) + QStringLiteral("\\|.*"))));
        ASSERT_GE(own, 0);
        QStringList cells = before[own].split(QLatin1Char('|'));
        cells[1] = eintrag + QStringLiteral("zz");
        expected[own] = cells.join(QLatin1Char('|'));
        EXPECT_EQ(joined(mapRows(mdb)), joined(expected));
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << joined(testenv::host().messages());
        testenv::host().reset();
    }
}

// A right click on the active text's box, "in den Vordergrund" chosen from
// the entry's pop-up: the box then offered for a new text is a new one; the
// next command that stores what the box holds keeps the text in its row.
TEST_F(TypedText, AFreshBoxAfterTheEntrysPopupLeavesTheTextInItsRow)
{
    activate(QStringLiteral("Courier New"));
    const QStringList before = texts(mdb);
    ASSERT_EQ(before.count(QStringLiteral("Courier New")), 1);
    const QPoint box = Map->Text2->geometry().center();
    testenv::host().choosePopup(QStringLiteral("mnuObjFirst"));
    pressAt(box, Qt::RightButton);
    EXPECT_EQ(testenv::host().pendingAnswers(), 0);
    EXPECT_NE(Map->Text2->Tag, QStringLiteral("Change")) << mapview::boxText(Map->Text2).toStdString();
    // "Einträge > Sichern als", cancelled: what the box holds is stored first.
    testenv::host().cancelFile();
    frmMDI->mnuTableSaveAs->trigger();
    QCoreApplication::processEvents();
    // A new text left blank is no entry (the program drops it).
    QStringList after;
    for (const QString& t : texts(mdb))
        if (!t.trimmed().isEmpty() && t != QString(QChar(160)))
            after << t;
    after.sort();
    QStringList expected = before;
    expected.sort();
    EXPECT_EQ(after, expected) << joined(testenv::host().messages());
}
