// The entry table window over an open map: column widths, header clicks for
// the column dialogs, the grid's data errors and the row repair, Esc
// deletion, the cell editor, the status-bar hints and closing.

#include "TableFixture.h"

#include "analysis/LineAreaReports.h"
#include "document/CurrentRow.h"
#include "mainwindow/WindowArrangement.h"
#include "mapview/EntryRegions.h"
#include "mapview/Figures.h"
#include "mapview/Handles.h"
#include "mapview/Redraw.h"
#include "mapview/TextBox.h"
#include "mainwindow/MenuStates.h"
#include "entries/GotoEntry.h"
#include "exchange/NotePad.h"
#include "platform/runtime/FileOps.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/PanelStatusBar.h"
#include "table/ColumnDialogs.h"

#include <QFile>
#include <functional>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cstdio>

using namespace fixture;
using ui::vbCancel;
using ui::vbNo;
using ui::vbOK;
using ui::vbYes;

namespace {

const QString CR = QStringLiteral("\r");

QTableView* view()
{
    return Tbl->DBGrid1->view();
}

// The centre of a cell in the grid's cell area, scrolled into view.
QPoint cellPoint(int row, int column)
{
    // A press lands where the user sees the cell: the table window opened
    // from its icon first, as a user would.
    if (view()->viewport()->height() < 3 * view()->verticalHeader()->defaultSectionSize()) {
        ui::setWindowState(Tbl.get(), ui::vbNormal);
        QCoreApplication::processEvents();
    }
    const QModelIndex index = view()->model()->index(row, column);
    view()->scrollTo(index);
    return view()->visualRect(index).center();
}

void clickCell(int row, int column, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(view()->viewport(), button, {}, cellPoint(row, column));
    QCoreApplication::processEvents();
}

void clickHeader(int column)
{
    QHeaderView* header = view()->horizontalHeader();
    view()->scrollTo(view()->model()->index(0, column));
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

QString field(const QString& mdb, int row, int column)
{
    return mapRows(mdb).value(row).split(QLatin1Char('|')).value(column);
}

}  // namespace

// --- column widths -----------------------------------------------------------

namespace {

// The table window shown normal in a large main window.
void showNormalTable()
{
    QApplication::setQuitOnLastWindowClosed(false);
    frmMDI->resize(1400, 1150);
    frmMDI->show();
    Tbl->showInMainWindow();
    ui::setWindowState(Tbl.get(), ui::vbNormal);
    QApplication::processEvents();
}

}  // namespace

struct WidthCase {
    const char* name;
    int userColumns;
    QList<int> widths;
};

class ColumnWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ColumnWidths, FollowTheInnerWidth)
{
    const WidthCase& c = GetParam();
    installTemplate();
    const QString mdb = useMap(testenv::tempDir());
    makeEntryDb(mdb, {header(mdb), text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 10, 20)});
    for (int i = 0; i < c.userColumns; ++i)
        exec(mdb, QStringLiteral("ALTER TABLE MapData ADD COLUMN Spalte%1 SMALLINT").arg(i));
    doc::Open_Tabelle(1);
    ASSERT_EQ(Tbl->DBGrid1->columnCount(), 12 + c.userColumns);
    showNormalTable();
    ui::setFormWidth(Tbl.get(), 15000 + ui::formWidth(Tbl.get()) - ui::innerWidthTwips(Tbl.get()));
    QApplication::processEvents();
    ASSERT_EQ(ui::innerWidthTwips(Tbl.get()), 15000);

    Tbl->Set_Spalten_Breite();

    QList<int> widths;
    for (int i = 0; i < Tbl->DBGrid1->columnCount(); ++i)
        widths << Tbl->DBGrid1->columnWidth(i);
    EXPECT_EQ(widths, c.widths);
    doc::Close_Tabelle(1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnWidths,
    ::testing::Values(
        WidthCase{"TwelveColumns", 0, {2000, 2000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}},
        WidthCase{"TwoUserColumns",
                  2,
                  {1578, 1578, 789, 789, 789, 789, 789, 789, 789, 789, 789, 789, 789, 1578}}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

// However narrow the window, the number columns show their numbers whole:
// a marked entry's Typ (100 and more), a hidden one's (-100), and the widest
// value a field holds; the grid scrolls instead.
TEST(ColumnWidthsNarrow, NumbersAreNeverCutToAnEllipsis)
{
    installTemplate();
    const QString mdb = useMap(testenv::tempDir());
    makeEntryDb(mdb, {header(mdb), text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 10, 20)});
    exec(mdb, QStringLiteral("UPDATE MapData SET Typ = 200, Xmap = -32768 WHERE ID = 'Text1'"));
    doc::Open_Tabelle(1);
    showNormalTable();
    QTableView* grid = Tbl->DBGrid1->view();
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    for (const int inner : {15000, 9000, 6000, 4000}) {
        SCOPED_TRACE(inner);
        ui::setFormWidth(Tbl.get(), inner + ui::formWidth(Tbl.get()) - ui::innerWidthTwips(Tbl.get()));
        QApplication::processEvents();
        Tbl->Set_Spalten_Breite();
        QApplication::processEvents();
        const QFontMetrics metrics(grid->font());
        for (int column = 3; column <= 11; ++column) {
            const int room = grid->horizontalHeader()->sectionSize(column) - margin;
            for (const QString& number : {QStringLiteral("200"), QStringLiteral("-100"), QStringLiteral("-32768")})
                EXPECT_EQ(metrics.elidedText(number, Qt::ElideRight, room), number) << column;
        }
    }
    doc::Close_Tabelle(1);
}

// --- header clicks -------------------------------------------------------------

class HeaderClicks : public TableTest {
protected:
    QStringList extraSql() const override { return {QStringLiteral("ALTER TABLE MapData ADD COLUMN Anzahl INTEGER")}; }
};

TEST_F(HeaderClicks, ChooseColumnsAndSwallowOneSelectionChange)
{
    Tabelle_EinAus(QStringLiteral("On"));
    frmSpalteDel->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frmMDI->SpalteDelfrm());
    Tbl->Data1->setCurrentRow(1);
    const QString before = Map->Lesezeichen;

    clickHeader(3);
    EXPECT_EQ(frmSpalteDel->Label1->text(),
              QStringLiteral("Größe:  Diese ausgewählte Spalte wird vom Programm benötigt.\n\nBitte wählen sie eine "
                             "andere Spalte rechts von der Spalte 'Typ'."));
    EXPECT_EQ(Tbl->ColSelected, -1);
    // The selection change that followed was ignored: no entry activated, the row kept.
    EXPECT_FALSE(Tbl->HeadClick);
    EXPECT_EQ(Map->Lesezeichen, before);
    EXPECT_EQ(Tbl->Data1->currentRow(), 1);

    table::mnuSpaltHide_Click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frmMDI->SpltHidefrm());
    clickHeader(12);
    EXPECT_EQ(Tbl->ColSelected, 12);
    EXPECT_TRUE(frmSpalteDel->comRemove->isEnabled());
    EXPECT_EQ(frmSpalteDel->Label1->text(), QStringLiteral("Wollen Sie die folgende Spalte entfernen?\n\nAnzahl"));
    EXPECT_FALSE(Tbl->DBGrid1->columnVisible(12));
    EXPECT_TRUE(frmMDI->mnuSpaltShow->Enabled());
    EXPECT_FALSE(Tbl->HeadClick);

    // A row clicked right after a header click is activated.
    frmMDI->mnuObjActNo->setEnabled(false);
    clickCell(2, 1);
    EXPECT_EQ(Tbl->Data1->currentRow(), 2);
    EXPECT_EQ(Map->Lesezeichen, Tbl->Data1->bookmarkAt(2));
    EXPECT_TRUE(frmMDI->mnuObjVis->Enabled());
    EXPECT_TRUE(frmMDI->mnuObjActiv->Enabled());
    EXPECT_TRUE(frmMDI->mnuObjActNo->Enabled());
    frmSpltHide.unload();
    frmSpalteDel.unload();
}

TEST_F(HeaderClicks, HiddenColumnsComeBackWithAnzeigen)
{
    Tabelle_EinAus(QStringLiteral("On"));
    frmMDI->mnuSpaltHide->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frmSpltHide.loaded());
    EXPECT_EQ(frmSpltHide->windowTitle(), QStringLiteral("Tabellenspalte verbergen"));
    clickHeader(0);
    EXPECT_FALSE(Tbl->DBGrid1->columnVisible(0));
    frmSpltHide->cmdFertig->click();
    EXPECT_FALSE(frmSpltHide.loaded());
    EXPECT_FALSE(frmMDI->SpltHidefrm());
    // Without the dialog a header click hides nothing.
    clickHeader(1);
    EXPECT_TRUE(Tbl->DBGrid1->columnVisible(1));

    ASSERT_TRUE(frmMDI->mnuSpaltShow->isEnabled());
    frmMDI->mnuSpaltShow->trigger();
    for (int i = 0; i < Tbl->DBGrid1->columnCount(); ++i)
        EXPECT_TRUE(Tbl->DBGrid1->columnVisible(i)) << i;
}

// --- data errors and the repair ------------------------------------------------

class DataErrors : public TableTest {
protected:
    QVector<Row> rows() const override
    {
        return {headerOf(mdb, map), entry(QStringLiteral("1Text1"), QStringLiteral("Eiche"), 24, -32768),
                entry(QStringLiteral("1Text2"), QStringLiteral("Buche"), 1)};
    }

    // Types a value into a cell of the grid and confirms it.
    void typeInto(int row, int column, const QString& value)
    {
        const QModelIndex cell = view()->model()->index(row, column);
        view()->setCurrentIndex(cell);
        view()->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(view()->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        editor->setText(value);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([] { return !testenv::host().messages().isEmpty(); }, 10000));
        QCoreApplication::processEvents();
    }

    QString repairQuestion(const QString& description) const
    {
        const QChar tab(u'\t');
        return description + CR + CR + QStringLiteral("ID:      ") + tab + QStringLiteral("1Text1") + CR
            + QStringLiteral("Eintrag: ") + tab + QStringLiteral("Eiche") + CR + QStringLiteral("Schrift: ") + tab
            + QStringLiteral("Arial") + CR + QStringLiteral("Größe:   ") + tab + QStringLiteral(" 12") + CR
            + QStringLiteral("VG-Farbe:") + tab + QStringLiteral(" 0") + CR + QStringLiteral("HG-Farbe:") + tab
            + QStringLiteral(" 15") + CR + QStringLiteral("RA-Farbe:") + tab + QStringLiteral("-32768") + CR
            + QStringLiteral("Xmap:    ") + tab + QStringLiteral(" 100") + CR + QStringLiteral("Ymap:    ") + tab
            + QStringLiteral(" 100") + CR + QStringLiteral("Xline:   ") + tab + QStringLiteral(" 0") + CR
            + QStringLiteral("Yline:   ") + tab + QStringLiteral(" 0") + CR + QStringLiteral("Typ:     ") + tab
            + QStringLiteral(" 24") + QStringLiteral("\n\nSoll VELKOR den fehlerhaften Datensatz reparieren?");
    }
};

TEST_F(DataErrors, LettersInANumberColumnAreSentBackToTheCell)
{
    const QStringList before = mapRows(mdb);
    testenv::host().answerMessage(vbOK);
    typeInto(1, 3, QStringLiteral("abc"));
    ASSERT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Falscher Datentyp in der Tabelle.\nBitte ändern!")});
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler in der Tabelle"));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly);
    auto* again = qobject_cast<QLineEdit*>(view()->indexWidget(view()->model()->index(1, 3)));
    ASSERT_NE(again, nullptr) << "the input stays in the grid for correction";
    EXPECT_EQ(again->text(), QStringLiteral("abc"));
    view()->closePersistentEditor(view()->model()->index(1, 3));
    EXPECT_EQ(mapRows(mdb), before);
}

TEST_F(DataErrors, NoLeavesTheRowUnchanged)
{
    const QStringList before = mapRows(mdb);
    testenv::host().answerMessage(vbNo);
    typeInto(1, 1, QString(300, QLatin1Char('x')));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    const QString shown = testenv::host().messages().constFirst();
    EXPECT_TRUE(shown.endsWith(repairQuestion(QString()))) << shown.toStdString();
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler in der Tabelle"));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(mapRows(mdb), before);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
}

TEST_F(DataErrors, CancelOnTheNoticeAsksAgainAndYesRepairsByTheRules)
{
    testenv::host().answerMessage(vbYes).answerMessage(vbCancel).answerMessage(vbYes).answerMessage(vbOK);
    typeInto(1, 1, QString(300, QLatin1Char('x')));
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], shown[2]);
    EXPECT_EQ(shown[1], QStringLiteral("Fehlerhafter Datensatz wird reparier\nund auf Standartwerte gesetzt."));
    EXPECT_EQ(shown[3], shown[1]);
    // Typ 24 is no kind of entry, RA -32768 no frame: both reset; the rest kept.
    EXPECT_EQ(mapRows(mdb).value(1), QStringLiteral("1Text1|Eiche|Arial|12|0|15|0|100|100|0|0|0"));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
}

struct RepairCase {
    const char* name;
    short typ;
    short ra;
    short wantTyp;
    short wantRa;
};

class RepairRules : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RepairRules, KeepValidKindsAndFrames)
{
    const RepairCase& c = GetParam();
    forms::Tbl::RowValues v;
    v.ID = QStringLiteral("  Figur7  ");
    v.Eintrag = QStringLiteral(" ") + QString(90, QLatin1Char('e'));
    v.Schrift = QStringLiteral("Arial");
    v.Typ = c.typ;
    v.RA = c.ra;
    v.HG = 20;
    v.Xmap = -3;
    const forms::Tbl::RowValues r = forms::Tbl::repairedRow(v, 79);
    EXPECT_EQ(r.Typ, c.wantTyp);
    EXPECT_EQ(r.RA, c.wantRa);
    EXPECT_EQ(r.ID, QStringLiteral("Figur7"));
    // Eintrag keeps its own text, cut to the allowed length: never a copy of ID.
    EXPECT_EQ(r.Eintrag, QString(79, QLatin1Char('e')));
    EXPECT_EQ(r.HG, 12);
    EXPECT_EQ(r.Xmap, 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, RepairRules,
                         ::testing::Values(RepairCase{"Circle", 23, 0, 23, 0},
                                           RepairCase{"MarkedRectangle", 120, 0, 120, 0},
                                           RepairCase{"HiddenPicture", -5, 0, -5, 0},
                                           RepairCase{"HiddenText", -1, 0, -1, 0},
                                           RepairCase{"SmoothedLine", 40, 10503, 40, 10503},
                                           RepairCase{"HiddenFrame", 1, -1, 1, -1},
                                           RepairCase{"NoKind", 24, 0, 0, 0},
                                           RepairCase{"NoFrame", 1, -32768, 1, 0}),
                         [](const ::testing::TestParamInfo<RepairCase>& info) { return std::string(info.param.name); });

// --- Esc -----------------------------------------------------------------------

TEST_F(TableTest, EscDeletesTheCurrentEntryAfterAQuestion)
{
    const QStringList before = mapRows(mdb);
    clickCell(2, 1);
    ASSERT_EQ(Tbl->Data1->currentRow(), 2);

    testenv::host().answerMessage(vbNo);
    QTest::keyClick(view(), Qt::Key_Escape);
    ASSERT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Buche löschen ?")});
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Karteneintrag"));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(mapRows(mdb), before);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));

    testenv::host().answerMessage(vbYes);
    QTest::keyClick(view(), Qt::Key_Escape);
    QStringList after = before;
    after.removeAt(2);
    EXPECT_EQ(mapRows(mdb), after);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));

    // The header row: nothing asked, nothing deleted.
    testenv::host().reset();
    Tbl->Data1->setCurrentRow(0);
    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(mapRows(mdb), after);
}

// --- choosing a row -------------------------------------------------------------

namespace {

// Picks row 3 ("Linde") as the user does: its record selector on the left
// margin, the arrow keys from the first row, or one of its cells.
struct ChoiceCase {
    const char* name;
    std::function<void()> choose;
};

void clickSelector(int row)
{
    QHeaderView* selectors = view()->verticalHeader();
    view()->scrollTo(view()->model()->index(row, 0));
    const QPoint at(selectors->width() / 2, selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

}  // namespace

class RowChoice : public TableTest, public ::testing::WithParamInterface<ChoiceCase> {
protected:
    QVector<Row> rows() const override
    {
        return {headerOf(mdb, map), entry(QStringLiteral("1Text1"), QStringLiteral("Eiche"), 1),
                entry(QStringLiteral("1Text2"), QStringLiteral("Buche"), 1),
                entry(QStringLiteral("Flaeche1"), QStringLiteral("Linde"), 4)};
    }
    QStringList extraSql() const override
    {
        return {QStringLiteral("CREATE TABLE \"Flaeche1\" (\"xf\" SMALLINT, \"yf\" SMALLINT)"),
                QStringLiteral("INSERT INTO \"Flaeche1\" VALUES (0, 0), (20, 0), (20, 10), (0, 10)")};
    }
};

TEST_P(RowChoice, TheChosenRowIsTheCurrentAndActiveEntry)
{
    Tabelle_EinAus(QStringLiteral("On"));
    QApplication::processEvents();
    clickCell(1, 1);
    ASSERT_EQ(Tbl->Data1->currentRow(), 1);
    GetParam().choose();

    EXPECT_EQ(Tbl->Data1->currentRow(), 3);
    EXPECT_EQ(Map->Lesezeichen, Tbl->Data1->bookmarkAt(3));
    EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), QStringLiteral("Linde"));
    // The area is the active entry on the map: its handles are shown.
    EXPECT_FALSE(Map->lblHandle[0]->isHidden());

    // The area statistics report it.
    testenv::host().reset();
    analysis::Calc_Flaechen_Txt();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();

    // The Esc question names it.
    testenv::host().reset();
    testenv::host().answerMessage(vbNo);
    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Linde löschen ?")});
}

INSTANTIATE_TEST_SUITE_P(Ways, RowChoice,
                         ::testing::Values(ChoiceCase{"RecordSelector", [] { clickSelector(3); }},
                                           ChoiceCase{"ArrowKeys",
                                                      [] {
                                                          view()->setFocus();
                                                          QTest::keyClick(view(), Qt::Key_Down);
                                                          QTest::keyClick(view(), Qt::Key_Down);
                                                          QCoreApplication::processEvents();
                                                      }},
                                           ChoiceCase{"Cell", [] { clickCell(3, 2); }}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// --- the chosen text on the map ---------------------------------------------

namespace {

Row placedText(const QString& id, const QString& eintrag, const QString& schrift, int x, int y)
{
    Row row = entry(id, eintrag, 0);
    row[2] = schrift;
    row[7] = x;
    row[8] = y;
    return row;
}

// The table window in front, as F4 leaves it.
void tableInFront()
{
    QApplication::setActiveWindow(&*frmMDI);
    Tabelle_EinAus(QStringLiteral("On"));
    frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Tbl->parentWidget()));
    QCoreApplication::processEvents();
}

}  // namespace

// Three texts typed in place, Esche last with a bold transparent face: every
// redraw ends on it.
class ThreeTexts : public TableTest {
protected:
    QVector<Row> rows() const override
    {
        return {headerOf(mdb, map), placedText(QStringLiteral("Text1"), QStringLiteral("Erle"), QStringLiteral("Arial"), 201, 101),
                placedText(QStringLiteral("Text2"), QStringLiteral("Birke"), QStringLiteral("Arial"), 401, 201),
                placedText(QStringLiteral("Text3"), QStringLiteral("Esche"), QStringLiteral("Arial-B-T"), 601, 301)};
    }
};

class ChosenText : public ThreeTexts, public ::testing::WithParamInterface<ChoiceCase> {};

// Whichever way the table makes Erle the active entry, the map's box holds
// Erle's own text and face, not what the redraw drew last.
TEST_P(ChosenText, TheBoxHoldsTheChosenEntrysOwnText)
{
    tableInFront();
    GetParam().choose();
    ASSERT_EQ(Map->Lesezeichen, Tbl->Data1->bookmarkAt(1));
    EXPECT_FALSE(Map->Text2->isHidden());
    EXPECT_EQ(mapview::boxText(Map->Text2), QStringLiteral("Erle"));
    EXPECT_FALSE(Map->Text2->font().bold());
    EXPECT_FALSE(Map->SchriftTransparent);
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Text"));
    // The status bar names Erle (a press on a cell shows the grid's hints after it).
    const QString panel = frmMDI->InfoBar->panelText(2);
    EXPECT_TRUE(panel.startsWith(QStringLiteral("Erle")) || panel == QStringLiteral("Randleiste links: Eintrag auswählen"))
        << panel.toStdString();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, ChosenText,
                         ::testing::Values(ChoiceCase{"RecordSelector", [] { clickSelector(1); }},
                                           ChoiceCase{"Cell", [] { clickCell(1, 2); }},
                                           ChoiceCase{"ArrowKeys",
                                                      [] {
                                                          clickCell(2, 2);
                                                          view()->setFocus();
                                                          QTest::keyClick(view(), Qt::Key_Up);
                                                          QCoreApplication::processEvents();
                                                      }},
                                           ChoiceCase{"Goto",
                                                      [] {
                                                          doc::rsMapData.setBookmark(Tbl->Data1->bookmarkAt(1));
                                                          entries::Goto_Eintrag();
                                                          QCoreApplication::processEvents();
                                                      }}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The record selector of Erle's row, "X" typed, a click on the map beside:
// Erle alone changes, to ErleX, at its own place, with its own face and frame.
TEST_F(ThreeTexts, TypedAfterTheRecordSelectorAndStoredByAClickBeside)
{
    tableInFront();
    const QStringList before = mapRows(mdb);
    clickSelector(1);
    ASSERT_EQ(QApplication::focusWidget(), Map->Text2);
    QTest::keyClick(Map->Text2, Qt::Key_End);
    QTest::keyClicks(Map->Text2, QStringLiteral("X"));
    const QPoint beside = Map->mapTo(&*frmMDI, QPoint(20, 20));
    QTest::mouseClick(frmMDI->windowHandle(), Qt::LeftButton, {}, beside);
    QCoreApplication::processEvents();

    QStringList after = before;
    after[1].replace(QStringLiteral("|Erle|"), QStringLiteral("|ErleX|"));
    EXPECT_EQ(mapRows(mdb), after);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
}

// After a deletion with Esc the recordset stands on a row again (the last, the
// deleted one was the active entry), the deleted entry's handles are gone and
// the map is drawn from every other entry: commands that read the current
// row work at once.
TEST_F(TableTest, AfterAnEscDeletionTheMapAndTheCurrentRowGoOn)
{
    clickCell(2, 1);
    ASSERT_EQ(Map->Lesezeichen, Tbl->Data1->bookmarkAt(2));
    // The handles of the chosen entry as a line shows them.
    Map->PolyAkt = true;
    for (int i = 0; i < 4; ++i)
        Map->lblHandle[i]->show();
    // As the main window's resize handling leaves the map window's tag when
    // a window manager resized it while the table had the focus.
    Map->Tag.clear();
    testenv::host().answerMessage(vbYes);
    QTest::keyClick(view(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_EQ(mapRows(mdb).size(), 3);

    const QString current = doc::currentBookmark(doc::rsMapData);
    EXPECT_FALSE(current.isEmpty());
    EXPECT_EQ(current, Map->Lesezeichen);
    EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), QStringLiteral("Linde"));
    EXPECT_TRUE(Map->lblHandle[0]->isHidden());
    EXPECT_FALSE(Map->PolyAkt);
    // Every other entry is in the drawn map's regions.
    QStringList drawn;
    for (int i = 1; i <= mapview::arrRegion.count(); ++i)
        drawn << mapview::arrRegion.at(i).Bookmark;
    drawn.sort();
    QStringList remaining{Tbl->Data1->bookmarkAt(1), Tbl->Data1->bookmarkAt(2)};
    remaining.sort();
    EXPECT_EQ(drawn, remaining);
    EXPECT_EQ(mapview::Get_FigurName(), QStringLiteral("Figur1"));
    EXPECT_TRUE(testenv::host().messages().size() == 1) << testenv::host().messages().join(u'|').toStdString();
}

// --- cell editor, hints, direct changes ---------------------------------------

TEST_F(TableTest, TheCellEditorWritesItsRowAndMarksTheTableChanged)
{
    clickCell(3, 1);
    ASSERT_TRUE(Tbl->Text1->isVisible());
    EXPECT_EQ(Tbl->Text1->text(), QStringLiteral("Linde"));
    EXPECT_FALSE(Tbl->btnTake->isVisible()) << "the button comes with the first change";
    Tbl->Text1->setText(QStringLiteral("Ulme"));
    EXPECT_TRUE(Tbl->btnTake->isVisible());
    EXPECT_EQ(frmMDI->InfoBar->Tag, QStringLiteral("Ct"));
    Tbl->btnTake->click();
    EXPECT_EQ(field(mdb, 3, 1), QStringLiteral("Ulme"));
    EXPECT_FALSE(Tbl->Text1->isVisible());
    EXPECT_FALSE(Tbl->btnTake->isVisible());
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
}

// The cell editor takes the keyboard: typing goes into it, not into the
// map's box of the entry its row activated; a row chosen with the arrow keys
// leaves the keyboard in the grid for the next key.
TEST_F(ThreeTexts, TheCellEditorAndTheArrowKeysKeepTheKeyboardInTheTable)
{
    tableInFront();
    clickCell(2, 1);
    ASSERT_TRUE(Tbl->Text1->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), Tbl->Text1);
    QTest::keyClick(Tbl->Text1, Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
    EXPECT_EQ(Tbl->Text1->text(), QStringLiteral("BirkeX"));
    EXPECT_EQ(mapview::boxText(Map->Text2), QStringLiteral("Birke"));

    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), view());
    EXPECT_EQ(mapview::boxText(Map->Text2), QStringLiteral("Esche"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(Tbl->Data1->currentRow(), 1);
    EXPECT_EQ(mapview::boxText(Map->Text2), QStringLiteral("Erle"));
}

// The cell editor by the keyboard alone: Esc in it gives the typing up, F2
// opens it on the current cell, a character typed opens it with that
// character, Enter stores; the keyboard is back in the grid each time for
// the next key, and Esc there still asks to delete the entry.
TEST_F(ThreeTexts, TheCellEditorOpensStoresAndCancelsByKeys)
{
    tableInFront();
    clickCell(1, 1);
    ASSERT_EQ(QApplication::focusWidget(), Tbl->Text1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Z"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Tbl->Text1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), view());
    EXPECT_EQ(field(mdb, 1, 1), QStringLiteral("Erle"));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), view());
    ASSERT_EQ(view()->currentIndex().row(), 2);
    ASSERT_EQ(view()->currentIndex().column(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Tbl->Text1->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), Tbl->Text1);
    EXPECT_EQ(Tbl->Text1->text(), QStringLiteral("Birke"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Tbl->Text1->isVisible());
    EXPECT_EQ(field(mdb, 2, 1), QStringLiteral("BirkeX"));
    EXPECT_EQ(QApplication::focusWidget(), view());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Each key to the widget that has the keyboard when it comes.
    for (const char c : {'U', 'l', 'm', 'e'})
        QTest::keyClick(QApplication::focusWidget(), c);
    QCoreApplication::processEvents();
    EXPECT_EQ(Tbl->Text1->text(), QStringLiteral("Ulme"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCoreApplication::processEvents();
    EXPECT_EQ(field(mdb, 3, 1), QStringLiteral("Ulme"));
    EXPECT_EQ(mapRows(mdb).size(), 4);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();

    testenv::host().answerMessage(ui::vbNo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Ulme löschen ?")});
    EXPECT_EQ(mapRows(mdb).size(), 4);
}

// A cell edit of Eintrag shows at once: the map's box of the active entry
// takes the new text (a store from it would write the old one back), by the
// editor's "Ok" and by the grid's own cell.
TEST_F(ThreeTexts, AnEditedTextShowsOnTheMapAtOnce)
{
    tableInFront();
    clickCell(2, 1);
    Tbl->Text1->setText(QStringLiteral("Ulme"));
    Tbl->btnTake->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(field(mdb, 2, 1), QStringLiteral("Ulme"));
    EXPECT_FALSE(Map->Text2->isHidden());
    EXPECT_EQ(mapview::boxText(Map->Text2), QStringLiteral("Ulme"));

    ASSERT_TRUE(Tbl->DBGrid1->model()->setData(Tbl->DBGrid1->model()->index(2, 1), QStringLiteral("Eibe")));
    QCoreApplication::processEvents();
    EXPECT_EQ(field(mdb, 2, 1), QStringLiteral("Eibe"));
    EXPECT_EQ(mapview::boxText(Map->Text2), QStringLiteral("Eibe"));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
}

// A road by which the user goes on from the cell editor: another row (a
// cell, its record selector, the arrow keys), another cell of the same row,
// the map.
struct LeavingCase {
    const char* name;
    int column;  // the edited column of Birke's row
    const char* typed;  // added at the end of the cell's value
    std::function<void()> leave;
    bool refused;  // the column refuses the value: a message, the row unchanged
};

void PrintTo(const LeavingCase& c, std::ostream* os)
{
    *os << c.name;
}

class LeavingTheCellEditor : public ThreeTexts, public ::testing::WithParamInterface<LeavingCase> {};

// Typing waiting in the cell editor is written into its own row when the
// user goes on, never into the row gone on to and never lost; a value the
// column refuses is named in a message and leaves the row as it was.
TEST_P(LeavingTheCellEditor, StoresTheTypingIntoItsOwnRow)
{
    const LeavingCase& c = GetParam();
    tableInFront();
    const QStringList before = mapRows(mdb);
    clickCell(2, c.column);
    ASSERT_TRUE(Tbl->Text1->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), Tbl->Text1);
    QTest::keyClick(Tbl->Text1, Qt::Key_End);
    QTest::keyClicks(Tbl->Text1, QString::fromUtf8(c.typed));
    if (c.refused)
        testenv::host().answerMessage(vbOK);

    c.leave();
    QCoreApplication::processEvents();

    QStringList expected = before;
    if (!c.refused) {
        QStringList cells = expected[2].split(QLatin1Char('|'));
        cells[c.column] += QString::fromUtf8(c.typed);
        expected[2] = cells.join(QLatin1Char('|'));
    }
    EXPECT_EQ(mapRows(mdb), expected);
    const QStringList messages = testenv::host().messages();
    if (c.refused) {
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Der Wert kann nicht in die Spalte '")))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith(QStringLiteral("Der Eintrag bleibt unverändert.")))
            << messages[0].toStdString();
    } else {
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, LeavingTheCellEditor,
    ::testing::Values(LeavingCase{"AnotherRowsCell", 1, "X", [] { clickCell(1, 2); }, false},
                      LeavingCase{"AnotherRowsSelector", 1, "X", [] { clickSelector(3); }, false},
                      LeavingCase{"ArrowKeyUp", 1, "X",
                                  [] {
                                      view()->setFocus();
                                      QTest::keyClick(view(), Qt::Key_Up);
                                  },
                                  false},
                      LeavingCase{"SameRowsOtherCell", 1, "X", [] { clickCell(2, 2); }, false},
                      LeavingCase{"TheMap", 1, "X",
                                  [] {
                                      const QPoint beside = Map->mapTo(&*frmMDI, QPoint(20, 20));
                                      QTest::mouseClick(frmMDI->windowHandle(), Qt::LeftButton, {}, beside);
                                  },
                                  false},
                      LeavingCase{"RefusedByTheColumn", 3, "abc", [] { clickCell(1, 1); }, true}),
    [](const ::testing::TestParamInfo<LeavingCase>& info) { return std::string(info.param.name); });

// How the main window's child windows stand when the user clicks a cell.
struct ArrangementCase {
    const char* name;
    std::function<void()> arrange;
};

void PrintTo(const ArrangementCase& c, std::ostream* os)
{
    *os << c.name;
}

QMdiSubWindow* frameOf(QWidget* form)
{
    return qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

// A map larger than the window area both ways: a maximised map window
// stays maximised when its view is laid out.
template <class Rows>
class OnALargeMap : public Rows {
protected:
    QSize mapSize() const override { return {3000, 2500}; }
    QVector<Row> rows() const override
    {
        QVector<Row> out = Rows::rows();
        out[0][7] = 3000;
        out[0][8] = 2500;
        return out;
    }
};

class CellEditorInArrangement : public OnALargeMap<ThreeTexts>,
                                public ::testing::WithParamInterface<ArrangementCase> {};

// Typed as the user types, into whatever has the keyboard after the click
// on Birke's cell, then stored by a click on Erle's row: Birke alone takes
// the typing, whichever child window was maximised (the window area swaps
// a maximised child for the one activated, and the restored one took the
// keyboard back from the editor as it opened).
TEST_P(CellEditorInArrangement, KeepsTheKeyboardAndStoresTheTyping)
{
    tableInFront();
    GetParam().arrange();
    QCoreApplication::processEvents();
    const QStringList before = mapRows(mdb);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellPoint(2, 1));
    QCoreApplication::processEvents();
    ASSERT_TRUE(Tbl->Text1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Tbl->Text1);
    QTest::keyClick(frmMDI->windowHandle(), Qt::Key_End);
    for (const char c : QByteArrayLiteral("Xy"))
        QTest::keyClick(frmMDI->windowHandle(), c);
    QCoreApplication::processEvents();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellPoint(1, 1));
    QCoreApplication::processEvents();

    QStringList expected = before;
    expected[2].replace(QStringLiteral("|Birke|"), QStringLiteral("|BirkeXy|"));
    EXPECT_EQ(mapRows(mdb), expected);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CellEditorInArrangement,
    ::testing::Values(ArrangementCase{"NoneMaximised", [] {}},
                      ArrangementCase{"TableMaximised", [] { frameOf(Tbl.get())->showMaximized(); }},
                      ArrangementCase{"TextWindowMaximisedThenTheTable",
                                      [] {
                                          exchange::NewTextWindow();
                                          QCoreApplication::processEvents();
                                          frameOf(exchange::currentNotePad())->showMaximized();
                                          QCoreApplication::processEvents();
                                          frmMDI->mdiArea->setActiveSubWindow(frameOf(Tbl.get()));
                                      }},
                      ArrangementCase{"MapMaximisedTableInFront",
                                      [] {
                                          frmMDI->mdiArea->setActiveSubWindow(frameOf(Map.get()));
                                          frameOf(Map.get())->showMaximized();
                                          frameOf(Tbl.get())->raise();
                                      }}),
    [](const ::testing::TestParamInfo<ArrangementCase>& info) { return std::string(info.param.name); });

// Many rows: the grid scrolls.
class LongTable : public TableTest {
protected:
    QVector<Row> rows() const override
    {
        QVector<Row> out{headerOf(mdb, map)};
        for (int i = 1; i <= 60; ++i)
            out << entry(QStringLiteral("1Text%1").arg(i), QStringLiteral("Baum%1").arg(i), 1);
        return out;
    }
};

// The editor stays over its cell while the grid scrolls, closes when the
// cell scrolls out of sight, and closes with its row deleted by Esc.
TEST_F(LongTable, TheCellEditorFollowsItsCellAndGoesWithItsRow)
{
    tableInFront();
    clickCell(5, 1);
    ASSERT_TRUE(Tbl->Text1->isVisible());
    const QModelIndex cell = view()->model()->index(5, 1);
    const QPoint offset = Tbl->Text1->pos() - view()->viewport()->mapTo(&*Tbl, view()->visualRect(cell).topLeft());
    view()->verticalScrollBar()->setValue(view()->verticalScrollBar()->value() + 2);
    ASSERT_TRUE(Tbl->Text1->isVisible());
    EXPECT_EQ(Tbl->Text1->pos(), view()->viewport()->mapTo(&*Tbl, view()->visualRect(cell).topLeft()) + offset);
    view()->verticalScrollBar()->setValue(view()->verticalScrollBar()->maximum());
    EXPECT_FALSE(Tbl->Text1->isVisible());

    clickCell(7, 1);
    ASSERT_TRUE(Tbl->Text1->isVisible());
    testenv::host().answerMessage(vbYes);
    QTest::keyClick(view(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Baum7 löschen ?")});
    EXPECT_FALSE(Tbl->Text1->isVisible());
    EXPECT_FALSE(Tbl->btnTake->isVisible());
}

// Opened on the last rows in sight, low in their cells, the editor stays
// inside the grid's cell area instead of hanging below it.
TEST_F(LongTable, TheCellEditorOnTheLastVisibleRowStaysInsideTheGrid)
{
    tableInFront();
    QWidget* area = view()->viewport();
    const int last = view()->rowAt(area->height() - 1);
    ASSERT_GT(last, 0);
    for (int row : {last, last - 1}) {
        const QRect cell = view()->visualRect(view()->model()->index(row, 1));
        const QPoint low(cell.center().x(), std::min(cell.bottom(), area->height() - 1));
        QTest::mouseClick(area, Qt::LeftButton, {}, low);
        QCoreApplication::processEvents();
        ASSERT_TRUE(Tbl->Text1->isVisible()) << row;
        const QRect inside(area->mapTo(&*Tbl, QPoint(0, 0)), area->size());
        EXPECT_TRUE(inside.contains(Tbl->Text1->geometry())) << row;
        Tbl->hideEditor();
    }
}

// A road by which the edited cell leaves the grid's sight while typing
// waits in its editor.
struct ScrollAwayCase {
    const char* name;
    std::function<void()> scroll;
};

void PrintTo(const ScrollAwayCase& c, std::ostream* os)
{
    *os << c.name;
}

class TypingScrolledAway : public LongTable, public ::testing::WithParamInterface<ScrollAwayCase> {};

// The editor closes with its cell out of sight: what the user typed is in
// its own row and column then, no other row changed, and no message.
TEST_P(TypingScrolledAway, IsStoredIntoItsOwnCell)
{
    tableInFront();
    const QStringList before = mapRows(mdb);
    clickCell(5, 1);
    ASSERT_TRUE(Tbl->Text1->isVisible());
    QTest::keyClick(Tbl->Text1, Qt::Key_End);
    QTest::keyClicks(Tbl->Text1, QStringLiteral("Xy"));

    GetParam().scroll();
    QCoreApplication::processEvents();

    EXPECT_FALSE(Tbl->Text1->isVisible());
    QStringList expected = before;
    expected[5].replace(QStringLiteral("|Baum5|"), QStringLiteral("|Baum5Xy|"));
    EXPECT_EQ(mapRows(mdb), expected);
    EXPECT_EQ(Tbl->Data1->currentRow(), 5);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, TypingScrolledAway,
    ::testing::Values(ScrollAwayCase{"ScrollBarToTheEnd",
                                     [] { view()->verticalScrollBar()->setValue(view()->verticalScrollBar()->maximum()); }},
                      ScrollAwayCase{"ScrollBarStepByStep",
                                     [] {
                                         for (int i = 0; i < 40; ++i)
                                             view()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                                     }}),
    [](const ::testing::TestParamInfo<ScrollAwayCase>& info) { return std::string(info.param.name); });

// How a press reaches a row of the table standing low in front of a
// maximised map window, scrolled to its end: the press activates the table, the window
// area swaps the map's maximised state to it, and the taller grid scrolls
// back, so other rows come to lie under the pointer.
struct SwappedPressCase {
    const char* name;
    bool selector;  // the row's record selector, else its Eintrag cell
};

void PrintTo(const SwappedPressCase& c, std::ostream* os)
{
    *os << c.name;
}

class PressThroughTheSwap : public OnALargeMap<LongTable>, public ::testing::WithParamInterface<SwappedPressCase> {};

// The row the user pressed is the row chosen, and the typing goes into it,
// whatever the activation moved under the pointer.
TEST_P(PressThroughTheSwap, ChoosesTheRowPressedAndTypesIntoIt)
{
    const SwappedPressCase& c = GetParam();
    QApplication::setQuitOnLastWindowClosed(false);
    frmMDI->resize(1000, 700);
    frmMDI->show();
    tableInFront();
    const QRect area = frmMDI->mdiArea->viewport()->rect();
    QMdiSubWindow* mapFrame = frameOf(Map.get());
    QMdiSubWindow* tableFrame = frameOf(Tbl.get());
    tableFrame->setGeometry(0, area.height() - 160, area.width() * 3 / 4, 160);
    frmMDI->mdiArea->setActiveSubWindow(mapFrame);
    mapFrame->showMaximized();
    QCoreApplication::processEvents();
    tableFrame->raise();
    Map->Text2->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(mapFrame->isMaximized());
    ASSERT_EQ(frmMDI->mdiArea->activeSubWindow(), mapFrame);
    view()->verticalScrollBar()->setValue(view()->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();

    // The last row in sight, pressed where the user sees it.
    const int row = view()->rowAt(view()->viewport()->height() - view()->rowHeight(0) / 2 - 1);
    ASSERT_GT(row, 40);
    const QString bookmark = Tbl->Data1->bookmarkAt(row);
    const QStringList before = mapRows(mdb);
    if (c.selector) {
        QHeaderView* selectors = view()->verticalHeader();
        const QPoint at(selectors->width() / 2, selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
        QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        EXPECT_EQ(Tbl->Data1->currentRow(), row);
        EXPECT_EQ(Map->Lesezeichen, bookmark);
        EXPECT_EQ(mapview::boxText(Map->Text2), QStringLiteral("Baum%1").arg(row));
        EXPECT_EQ(mapRows(mdb), before);
    } else {
        const QPoint at = view()->visualRect(view()->model()->index(row, 1)).center();
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        EXPECT_EQ(Tbl->Data1->currentRow(), row);
        EXPECT_EQ(Map->Lesezeichen, bookmark);
        ASSERT_TRUE(Tbl->Text1->isVisible());
        EXPECT_EQ(Tbl->Text1->text(), QStringLiteral("Baum%1").arg(row));
        for (const char k : QByteArrayLiteral("Xy"))
            QTest::keyClick(frmMDI->windowHandle(), k);
        QCoreApplication::processEvents();
        // Another row in sight clicked: it is chosen, the typing stays in its own row.
        int other = std::max(1, view()->rowAt(view()->rowHeight(0) / 2));
        if (other == row)
            other = view()->rowAt(view()->viewport()->height() - view()->rowHeight(0) / 2 - 1);
        ASSERT_NE(other, row);
        ASSERT_GE(other, 1);
        clickCell(other, 1);
        EXPECT_EQ(Tbl->Data1->currentRow(), other);
        EXPECT_EQ(Map->Lesezeichen, Tbl->Data1->bookmarkAt(other));

        // The editor opened with the whole value selected: the typing replaced it.
        QStringList expected = before;
        expected[row].replace(QStringLiteral("|Baum%1|").arg(row), QStringLiteral("|Xy|"));
        EXPECT_EQ(mapRows(mdb), expected);
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Presses, PressThroughTheSwap,
                         ::testing::Values(SwappedPressCase{"OnTheCell", false},
                                           SwappedPressCase{"OnTheRecordSelector", true}),
                         [](const ::testing::TestParamInfo<SwappedPressCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TableTest, LoadingAnotherTableEndsEveryInPlaceEditor)
{
    // Another table of this map, with rows of its own where the open editors point.
    const QString other = dir + QStringLiteral("/Andere.MDB");
    makeEntryDb(other, {headerOf(other, map), entry(QStringLiteral("1Text1"), QStringLiteral("Ahorn"), 1),
                        entry(QStringLiteral("1Text2"), QStringLiteral("Birke"), 1),
                        entry(QStringLiteral("1Text3"), QStringLiteral("Esche"), 1)});
    // The table's cell editor with a change not yet taken, and the map's text box.
    clickCell(3, 1);
    Tbl->Text1->setText(QStringLiteral("Ulme"));
    ASSERT_TRUE(Tbl->btnTake->isVisible());
    Map->Text2->setPlainText(QStringLiteral("halb getippt"));
    Map->Text2->show();
    Map->imgRfLine->show();
    Map->imgBild->show();

    // The typing in the box is stored into the table of before, which the
    // load then offers to save ("Nein"); in no other file, it is kept beside
    // the map all the same, and named.
    testenv::host().answerMessage(vbNo);
    testenv::host().answerFile(other);
    testenv::host().answerMessage(vbOK);
    frmMDI->mnuTableLoad->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(Tbl->DBGrid1->Caption(), other);
    EXPECT_FALSE(Tbl->Text1->isVisible());
    EXPECT_FALSE(Tbl->btnTake->isVisible());
    EXPECT_FALSE(Map->Text2->isVisible());
    EXPECT_FALSE(Map->imgRfLine->isVisible());
    EXPECT_FALSE(Map->imgBild->isVisible());
    // Nothing of the old editors reached the loaded entries.
    EXPECT_EQ(field(mdb, 3, 1), QStringLiteral("Esche"));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
}

TEST_F(TableTest, AValueTheFieldCannotTakeIsRefusedWithAMessage)
{
    const QStringList before = mapRows(mdb);
    clickCell(1, 3);
    Tbl->Text1->setText(QStringLiteral("groß"));
    testenv::host().answerMessage(vbOK);
    Tbl->btnTake->click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(
        QStringLiteral("Der Wert kann nicht in die Spalte 'Größe' geschrieben werden:\n")));
    EXPECT_TRUE(testenv::host().messages()[0].endsWith(
        QStringLiteral("Der Eintrag bleibt unverändert. Bitte korrigieren Sie den Wert.")));
    EXPECT_EQ(mapRows(mdb), before);
    EXPECT_TRUE(Tbl->Text1->isVisible()) << "the value stays for correction";
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
}

// --- values typed into the cells of each column ------------------------------

namespace {

// A text (Größe 13, VG 4) and a filled rectangle, with a user column, on the
// 1000 × 750 map.
class TypedCells : public TableTest {
protected:
    QVector<Row> rows() const override
    {
        Row text = entry(QStringLiteral("1Text1"), QStringLiteral("Eiche"), 1);
        text[3] = 13;
        text[4] = 4;
        const Row figure = {QStringLiteral("Figur1"), QStringLiteral("Rechteck"), QStringLiteral("F 1"), 10, 0, 15, 100,
                            300, 300, 60, 40, 20};
        return {headerOf(mdb, map), text, figure};
    }
    QStringList extraSql() const override
    {
        return {QStringLiteral("ALTER TABLE MapData ADD COLUMN Art VARCHAR(20)"),
                QStringLiteral("CREATE TABLE Figur1 (xf SMALLINT, yf SMALLINT)"),
                QStringLiteral("INSERT INTO Figur1 VALUES (-16000, -1)")};
    }
};

struct TypedCell {
    const char* name;
    int row;  // 1 the text, 2 the figure
    int column;
    const char* typed;
    const char* stored;  // nullptr: refused, the row keeps its value
    const char* named;  // what the refusal names of the allowed values
};

class TypingIntoCells : public TypedCells, public ::testing::WithParamInterface<TypedCell> {};

}  // namespace

// A value typed into the opened cell editor replaces the cell's value, as
// in every table; a value the map cannot draw is refused with a message that
// names what the column takes, and nothing is stored. The next redraw and
// the row's activation ask nothing.
TEST_P(TypingIntoCells, ReplaceTheValueOrAreRefusedNamingWhatTheColumnTakes)
{
    const TypedCell& c = GetParam();
    tableInFront();
    const QStringList before = mapRows(mdb);
    clickCell(c.row, c.column);
    ASSERT_TRUE(Tbl->Text1->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), Tbl->Text1);
    const QString value = field(mdb, c.row, c.column);
    EXPECT_EQ(Tbl->Text1->selectedText(), value == QLatin1String("NULL") ? QString() : value)
        << "the whole value is selected";
    testenv::host().answerMessage(vbOK);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.typed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    const QStringList messages = testenv::host().messages();
    if (c.stored) {
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        EXPECT_EQ(field(mdb, c.row, c.column), QString::fromUtf8(c.stored));
        EXPECT_FALSE(Tbl->Text1->isVisible());
    } else {
        ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Der Wert kann nicht in die Spalte '")
                                           + Tbl->DBGrid1->columnCaption(c.column)
                                           + QStringLiteral("' geschrieben werden:\n")))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.named))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith(QStringLiteral("Der Eintrag bleibt unverändert. Bitte korrigieren Sie den Wert.")));
        EXPECT_EQ(mapRows(mdb), before);
        EXPECT_TRUE(Tbl->Text1->isVisible()) << "the value stays for correction";
        EXPECT_EQ(Tbl->Text1->selectedText(), QString::fromUtf8(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    // One step further: a redraw and the row's activation ask nothing.
    testenv::host().reset();
    mapview::Redraw_Map();
    clickSelector(c.row);
    mapview::Redraw_Map();
    QCoreApplication::processEvents();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    EXPECT_EQ(mapRows(mdb).size(), 3) << "no entry deleted";
}

INSTANTIATE_TEST_SUITE_P(
    Columns, TypingIntoCells,
    ::testing::Values(
        TypedCell{"IdReplaced", 1, 0, "1Text9", "1Text9", ""},
        TypedCell{"EintragReplaced", 1, 1, "Ulme", "Ulme", ""},
        TypedCell{"FontCodeReplaced", 1, 2, "Arial-B-T", "Arial-B-T", ""},
        TypedCell{"FontNotInstalled", 1, 2, "Xyzzy", nullptr, "eine installierte Schrift"},
        TypedCell{"FontAngleTooLarge", 1, 2, "Arial<999", nullptr, "Winkel (-359 bis 359)"},
        TypedCell{"SizeReplaced", 1, 3, "9", "9", ""},
        TypedCell{"SizeTooLarge", 1, 3, "2000", nullptr, "ganze Zahlen von 1 bis 1000 (die Schriftgröße)"},
        TypedCell{"SizeNegative", 1, 3, "-5", nullptr, "ganze Zahlen von 1 bis 1000"},
        TypedCell{"SizeNoNumber", 1, 3, "groß", nullptr, "ganze Zahlen von 1 bis 1000"},
        TypedCell{"ForeColourSame", 1, 4, "4", "4", ""},
        TypedCell{"ForeColourReplaced", 1, 4, "12", "12", ""},
        TypedCell{"ForeColourBeyondPalette", 1, 4, "44", nullptr, "ganze Zahlen von 0 bis 15 (die Farben der Palette)"},
        TypedCell{"BackColourBeyondPalette", 1, 5, "16", nullptr, "ganze Zahlen von 0 bis 15"},
        TypedCell{"BackColourNegative", 1, 5, "-1", nullptr, "ganze Zahlen von 0 bis 15"},
        TypedCell{"BackColourReplaced", 1, 5, "0", "0", ""},
        TypedCell{"FrameCodeReplaced", 1, 6, "1203", "1203", ""},
        TypedCell{"FrameHiddenReplaced", 1, 6, "-203", "-203", ""},
        TypedCell{"FrameColourBeyondPalette", 1, 6, "1250", nullptr, "letzte zwei Ziffern (die Rahmenfarbe) 0 bis 15"},
        TypedCell{"FrameCodeNoMagnitude", 1, 6, "-32768", nullptr, "ganze Zahlen von -32767 bis 32767"},
        TypedCell{"XReplaced", 1, 7, "999", "999", ""},
        TypedCell{"XBeyondTheMap", 1, 7, "1001", nullptr, "ganze Zahlen von 0 bis 1000 (Pixel der Karte"},
        TypedCell{"YReplaced", 1, 8, "700", "700", ""},
        TypedCell{"YBeyondTheMap", 1, 8, "751", nullptr, "ganze Zahlen von 0 bis 750"},
        TypedCell{"YNegative", 1, 8, "-1", nullptr, "ganze Zahlen von 0 bis 750"},
        TypedCell{"FootXReplaced", 1, 9, "150", "150", ""},
        TypedCell{"FootXBeyondTheMap", 1, 9, "2000", nullptr, "ganze Zahlen von 0 bis 1000"},
        TypedCell{"FootYReplaced", 1, 10, "120", "120", ""},
        TypedCell{"FootYBeyondTheMap", 1, 10, "40000", nullptr, "ganze Zahlen von 0 bis 750"},
        TypedCell{"TypAnotherTextKind", 1, 11, "2", "2", ""},
        TypedCell{"TypHidden", 1, 11, "-1", "-1", ""},
        TypedCell{"TypMarked", 1, 11, "101", "101", ""},
        TypedCell{"TypPicture", 1, 11, "5", nullptr, "die Typen 0, 1, 2, 3 und 7"},
        TypedCell{"TypUnknown", 1, 11, "44", nullptr, "die Typen 0, 1, 2, 3 und 7"},
        TypedCell{"UserColumn", 1, 12, "Laubbaum", "Laubbaum", ""},
        TypedCell{"FigureFillReplaced", 2, 2, "F 3", "F 3", ""},
        TypedCell{"FigureFillUnknown", 2, 2, "F 44", nullptr, "F mit einer ganzen Zahl von -8 bis 8"},
        TypedCell{"FigureFillAFont", 2, 2, "Arial", nullptr, "F mit einer ganzen Zahl von -8 bis 8"},
        TypedCell{"FigureSizeKept", 2, 3, "-8", "-8", ""},
        TypedCell{"FigureColourBeyondPalette", 2, 4, "99", nullptr, "0 bis 15"},
        TypedCell{"FigureWidthReplaced", 2, 9, "80", "80", ""},
        TypedCell{"FigureWidthZero", 2, 9, "0", nullptr, "ganze Zahlen von 1 bis 32767 (die Breite der Figur"},
        TypedCell{"FigureHeightNegative", 2, 10, "-40", nullptr, "(die Höhe der Figur"},
        TypedCell{"FigureMarked", 2, 11, "120", "120", ""},
        TypedCell{"FigureAsText", 2, 11, "1", nullptr, "der Typ 20, 100 mehr"}),
    [](const ::testing::TestParamInfo<TypedCell>& info) { return std::string(info.param.name); });

// The grid's own cell editor checks a typed value the same way: "44" in VG
// is refused naming the palette and opens again with the typing; "12" typed
// over it is stored.
TEST_F(TypedCells, TheGridsOwnCellRefusesWhatCannotBeDrawn)
{
    tableInFront();
    const QStringList before = mapRows(mdb);
    const QModelIndex cell = view()->model()->index(1, 4);
    view()->setCurrentIndex(cell);
    view()->edit(cell);
    QCoreApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(view()->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    editor->selectAll();
    testenv::host().answerMessage(vbOK);
    QTest::keyClicks(editor, QStringLiteral("44"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([] { return !testenv::host().messages().isEmpty(); }, 10000));
    QCoreApplication::processEvents();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].contains(QStringLiteral("ganze Zahlen von 0 bis 15 (die Farben der Palette)")))
        << testenv::host().messages()[0].toStdString();
    EXPECT_EQ(mapRows(mdb), before);
    editor = qobject_cast<QLineEdit*>(view()->indexWidget(cell));
    ASSERT_NE(editor, nullptr) << "the typing stays in the cell for correction";
    EXPECT_EQ(editor->text(), QStringLiteral("44"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("12"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(field(mdb, 1, 4), QStringLiteral("12"));
    testenv::host().reset();
    mapview::Redraw_Map();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
}

// A row that arrives in a table and cannot be drawn (a colour beyond the
// palette) is offered for deletion once: after "Nein" the next redraws, the
// row's activation and its frame ask nothing more about it, until it
// changes.
TEST_F(TypedCells, ARowThatCannotBeDrawnAsksOnceNotAtEveryRedraw)
{
    closeMap();
    exec(mdb, QStringLiteral("UPDATE MapData SET VG = 44 WHERE ID = '1Text1'"));
    testenv::host().answerMessage(vbNo);
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    QCoreApplication::processEvents();
    const QStringList first = testenv::host().messages();
    ASSERT_EQ(first.size(), 1) << first.join(u'|').toStdString();
    EXPECT_TRUE(first[0].startsWith(QStringLiteral("Index außerhalb des gültigen Bereichs\rEiche\r")))
        << first[0].toStdString();
    EXPECT_TRUE(first[0].endsWith(QStringLiteral(" löschen ?")));
    testenv::host().reset();
    tableInFront();
    clickSelector(1);
    mapview::Redraw_Map();
    mapview::Redraw_Map();
    clickSelector(2);
    clickSelector(1);
    mapview::Redraw_Map();
    QCoreApplication::processEvents();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    EXPECT_EQ(mapRows(mdb).size(), 3);

    // Changed, and still not drawable, it is asked about again, once.
    testenv::host().reset();
    testenv::host().answerMessage(vbNo);
    dao::Recordset rs = Tbl->Data1->recordset();
    rs.setBookmark(Tbl->Data1->bookmarkAt(1));
    rs.Edit();
    rs.Fields("VG").setValue(45);
    rs.Update();
    mapview::Redraw_Map();
    mapview::Redraw_Map();
    QCoreApplication::processEvents();
    EXPECT_EQ(testenv::host().messages().size(), 1) << testenv::host().messages().join(u'|').toStdString();
    EXPECT_EQ(mapRows(mdb).size(), 3);
}

// After a refused value the editor keeps the focus with the value selected
// for correction; the user going on elsewhere closes it, and so does a
// reading of the table, whose rows may then be other entries.
TEST_F(TableTest, ARefusedValueKeepsTheEditorUntilCorrectedOrLeft)
{
    QApplication::setActiveWindow(&*frmMDI);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*frmMDI));
    const QStringList before = mapRows(mdb);
    const auto refuse = [] {
        clickCell(1, 3);
        EXPECT_TRUE(Tbl->Text1->isVisible());
        QTest::mouseClick(Tbl->Text1, Qt::LeftButton);
        Tbl->Text1->selectAll();
        QTest::keyClicks(Tbl->Text1, QStringLiteral("abc"));
        testenv::host().answerMessage(vbOK);
        QTest::mouseClick(Tbl->btnTake, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(testenv::host().messages().size(), 1);
        testenv::host().reset();
        EXPECT_TRUE(Tbl->Text1->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), Tbl->Text1);
        EXPECT_EQ(Tbl->Text1->selectedText(), QStringLiteral("abc"));
    };
    struct Case {
        const char* name;
        std::function<void()> next;
        bool written;
    };
    const Case cases[] = {
        {"the map clicked", [] { Map->setFocus(Qt::MouseFocusReason); }, false},
        {"another row of the grid", [] { clickCell(2, 1); }, false},
        {"the table read again",
         [] {
             Tbl->Data1->Refresh();
             doc::rsMapData = Tbl->Data1->recordset();
         },
         false},
        {"corrected",
         [] {
             QTest::keyClicks(Tbl->Text1, QStringLiteral("14"));
             QTest::mouseClick(Tbl->btnTake, Qt::LeftButton);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refuse();
        c.next();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (c.written) {
            EXPECT_EQ(field(mdb, 1, 3), QStringLiteral("14"));
            EXPECT_FALSE(Tbl->Text1->isVisible());
        } else {
            EXPECT_EQ(mapRows(mdb), before);
            // Another row's click opens the editor on its own cell.
            EXPECT_TRUE(Tbl->Text1->isHidden() || Tbl->Text1->text() != QStringLiteral("abc"));
        }
        EXPECT_FALSE(Tbl->btnTake->isVisible());
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        Tbl->Text1->hide();
    }
}

TEST_F(TableTest, AnEditOfAFileReplacedByAnotherProgramNamesTheFileAndAsksNoCorrection)
{
    // A second program compacted the map's table: a new file took its name.
    const QString copy = dir + QStringLiteral("/kompakt.MDB");
    ASSERT_TRUE(QFile::copy(mdb, copy));
    ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(mdb).constData()), 0);
    clickCell(3, 1);
    Tbl->Text1->setText(QStringLiteral("Ulme"));
    testenv::host().answerMessage(vbOK);
    Tbl->btnTake->click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    const QString shown = testenv::host().messages()[0];
    EXPECT_TRUE(shown.contains(mdb)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("ersetzt"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("korrigieren"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("schreibgeschützt"))) << shown.toStdString();
}

TEST_F(TableTest, HintsAlternateBetweenPressAndMove)
{
    QWidget* cells = view()->viewport();
    QTest::mousePress(cells, Qt::LeftButton, {}, cellPoint(1, 1));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, cellPoint(1, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(frmMDI->InfoBar->Tag, QStringLiteral("Tb"));
    EXPECT_EQ(frmMDI->InfoBar->panelText(1), QStringLiteral("linke Maustaste:  "));
    EXPECT_EQ(frmMDI->InfoBar->panelText(2), QStringLiteral("Randleiste links: Eintrag auswählen"));
    EXPECT_EQ(frmMDI->InfoBar->panelText(3), QStringLiteral("Randleiste oben: Tabelle verschieben"));
    EXPECT_EQ(frmMDI->HelpContextID, 50);

    QMouseEvent move(QEvent::MouseMove, QPointF(cellPoint(2, 2)), cells->mapToGlobal(QPointF(cellPoint(2, 2))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cells, &move);
    EXPECT_EQ(frmMDI->InfoBar->Tag, QStringLiteral("Ct"));
    EXPECT_EQ(frmMDI->InfoBar->panelText(1),
              QStringLiteral("Vorsicht! - Veränderungen in der Tabelle können Fehler verursachen."));
    EXPECT_EQ(frmMDI->InfoBar->panelText(2), QStringLiteral("Erstellen Sie eine Sicherungskopie (Menue 'Einträge "
                                                            "sichern als ...'), bevor Sie die Tabelle ändern."));
    EXPECT_EQ(frmMDI->InfoBar->panelText(3), QString());

    QTest::mousePress(cells, Qt::LeftButton, {}, cellPoint(2, 2));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, cellPoint(2, 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(frmMDI->InfoBar->Tag, QStringLiteral("Tb"));
}

TEST_F(TableTest, AChangeInTheGridsOwnCellsMarksTableAndMap)
{
    Map->Neu = false;
    const QModelIndex cell = view()->model()->index(2, 1);
    ASSERT_TRUE(view()->model()->setData(cell, QStringLiteral("Birke")));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_TRUE(Map->Neu);
    EXPECT_EQ(field(mdb, 2, 1), QStringLiteral("Birke"));
}

// --- closing and the stand-by window --------------------------------------------

TEST_F(TableTest, ClosingWithAMapOpenSwitchesTheTableOffAndDeletesNoFile)
{
    const QString ldb = dir + QStringLiteral("/x.ldb");
    const QString journal = dir + QStringLiteral("/Wald.MDB-journal");
    vb::writeFileBytes(ldb, "lock");
    vb::writeFileBytes(journal, "journal");
    Tabelle_EinAus(QStringLiteral("On"));
    auto* frame = qobject_cast<QMdiSubWindow*>(Tbl->parentWidget());
    ASSERT_NE(frame, nullptr);

    frame->close();
    QCoreApplication::processEvents();

    ASSERT_TRUE(Tbl.loaded());
    EXPECT_EQ(Tbl->TblWinState, 1);
    EXPECT_EQ(ui::WindowState(Tbl.get()), ui::vbMinimized);
    EXPECT_TRUE(QFile::exists(ldb));
    EXPECT_TRUE(QFile::exists(journal));
    // The stand-by window stands for the switched-off table.
    ASSERT_TRUE(frmTblSymb.loaded());
    EXPECT_EQ(frmTblSymb->windowTitle(), QStringLiteral("Tabelle der Einträge"));
}

TEST_F(TableTest, TheStandByWindowTakingTheFocusShowsTheTable)
{
    Tabelle_EinAus(QStringLiteral("Off"));
    ASSERT_EQ(ui::WindowState(Tbl.get()), ui::vbMinimized);
    ASSERT_TRUE(frmTblSymb.loaded());

    frmTblSymb->Form_GotFocus();
    QCoreApplication::processEvents();

    EXPECT_EQ(ui::WindowState(Tbl.get()), ui::vbNormal);
    EXPECT_EQ(Tbl->TblWinState, 0);
    EXPECT_FALSE(frmTblSymb.loaded());
}

// The minimised "Tabelle der Einträge" icons at the bottom of the window area.
static int tableIcons()
{
    int icons = 0;
    for (const QMdiSubWindow* w : frmMDI->mdiArea->subWindowList())
        icons += w->isVisible() && w->isMinimized() && w->windowTitle() == QStringLiteral("Tabelle der Einträge");
    return icons;
}

// A map taller than the window area: its window reaches down to the icons' row.
class TallMapTable : public TableTest {
protected:
    QSize mapSize() const override { return {1000, 3000}; }
    QVector<Row> rows() const override
    {
        Row head = headerOf(mdb, map);
        head[8] = 3000;
        return {head, entry(QStringLiteral("1Text1"), QStringLiteral("Eiche"), 1)};
    }
};

// One icon stands for the table whenever it is not shown: after the map's
// opening, switched off or minimised by the user; none while it is shown.
// Two icons of one caption could not be told apart. The stand-by window
// never lies over the table's rows, and the map window keeps clear of the
// icon, also when the main window comes back after being hidden.
TEST_F(TallMapTable, OneIconStandsForTheTable)
{
    const auto step = [](const char* what, int icons) {
        QCoreApplication::processEvents();
        EXPECT_EQ(tableIcons(), icons) << what;
        if (frmTblSymb.loaded()) {
            EXPECT_FALSE(ui::formFrame(frmTblSymb.get())->isVisible()) << what;
        }
        if (icons == 1) {
            EXPECT_LE(ui::formFrame(Map.get())->geometry().bottom(), ui::formFrame(Tbl.get())->geometry().top())
                << what;
        }
    };
    ASSERT_EQ(ui::WindowState(Tbl.get()), ui::vbMinimized);
    ASSERT_TRUE(frmTblSymb.loaded());
    step("opened", 1);
    // The main window hidden and shown again (the import window's choice of a
    // source does so): with the icon above the map window in the stack, the
    // map window comes up and lays its view out before the icon is shown.
    ui::formFrame(Tbl.get())->raise();
    frmMDI->hide();
    frmMDI->show();
    step("main window shown again", 1);
    Tabelle_EinAus(QStringLiteral("On"));
    ASSERT_EQ(ui::WindowState(Tbl.get()), ui::vbNormal);
    step("on", 0);
    ui::formFrame(Tbl.get())->showMinimized();
    step("minimised by the user", 1);
    Tabelle_EinAus(QStringLiteral("On"));
    Tabelle_EinAus(QStringLiteral("Off"));
    step("off again", 1);
    EXPECT_EQ(ui::WindowState(frmTblSymb.get()), ui::vbMinimized);
}

// "Fenster" lists the table once, switched on or off (the stand-by window
// stands for it and is not listed beside it).
TEST_F(TableTest, TheWindowMenuListsTheTableOnce)
{
    for (const char* state : {"On", "Off", "On"}) {
        QString word = QString::fromLatin1(state);
        Tabelle_EinAus(word);
        QCoreApplication::processEvents();
        QMenu* menu = frmMDI->mnuWindow->subMenu();
        Q_EMIT menu->aboutToShow();
        int tables = 0;
        for (const QAction* action : menu->actions())
            tables += action->text().contains(QStringLiteral("Tabelle der Einträge")) ? 1 : 0;
        EXPECT_EQ(tables, 1) << state;
    }
}

TEST_F(TableTest, ClosingTheMapUnloadsTheStandByWindow)
{
    Tabelle_EinAus(QStringLiteral("Off"));
    ASSERT_TRUE(frmTblSymb.loaded());
    closeMap();
    EXPECT_FALSE(frmTblSymb.loaded());
}

TEST_F(TableTest, TheEntryListWindowListsTheTexts)
{
    frmEintraege->show();
    ASSERT_EQ(frmEintraege->cmbText->count(), 3);
    EXPECT_EQ(frmEintraege->cmbText->itemText(0), QStringLiteral("Eiche"));
    EXPECT_EQ(frmEintraege->cmbFigur->count(), 0);
    frmEintraege.unload();
}

TEST_F(TableTest, TheGridFillsTheShownTable)
{
    Tabelle_EinAus(QStringLiteral("Off"));
    Tabelle_EinAus(QStringLiteral("On"));
    QCoreApplication::processEvents();
    EXPECT_GT(Tbl->width(), 1000);
    EXPECT_EQ(Tbl->DBGrid1->geometry(), Tbl->rect());
}

// --- the active entry's frame ---------------------------------------------------

namespace {

class ActiveFrame : public TableTest {
protected:
    QVector<Row> rows() const override
    {
        return {headerOf(mdb, map), entry(QStringLiteral("1Text1"), QStringLiteral("Eiche"), 1),
                entry(QStringLiteral("Linie1"), QStringLiteral("Weg"), 4),
                entry(QStringLiteral("1Text2"), QStringLiteral("Buche"), 1)};
    }
    QStringList extraSql() const override
    {
        return {QStringLiteral("CREATE TABLE Linie1 (xf SMALLINT, yf SMALLINT)"),
                QStringLiteral("INSERT INTO Linie1 VALUES (300, 300), (420, 360), (500, 320)")};
    }
};

// The map as it stands, and as a redraw without any handles draws it.
std::pair<QImage, QImage> shownAndClean()
{
    const QImage shown = Map->surface().Image();
    mapview::Show_Handles(0);
    mapview::Redraw_Map();
    return {shown, Map->surface().Image()};
}

}  // namespace

TEST_F(ActiveFrame, AnotherRowChosenTakesTheLinesFrameAway)
{
    clickCell(2, 1);
    ASSERT_TRUE(mapview::handleFrameShown()) << "the line is framed";
    Tbl->Text1->hide();
    // A text, and then the line again and another line-less row.
    for (int row : {3, 1}) {
        SCOPED_TRACE(row);
        clickCell(2, 1);
        ASSERT_TRUE(mapview::handleFrameShown());
        clickCell(row, 1);
        EXPECT_FALSE(mapview::handleFrameShown());
        const auto [shown, clean] = shownAndClean();
        EXPECT_TRUE(shown == clean) << "no frame of the line left on the map";
    }
}
