// Windows that show a row's values read the active row when they open and
// when they act, never what the last redraw or the entry before left in the
// shared variables: the example map with its overview demo, through the real
// menus and windows.

#include "document/LoadTableFixture.h"
#include "document/MapOpening.h"
#include "entries/ColourWindow.h"
#include "entries/FontCode.h"
#include "entries/FontWindow.h"
#include "entries/Palette.h"
#include "entries/PropTransfer.h"
#include "entries/SymbolWindow.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/MapFixture.h"
#include "mapview/Redraw.h"
#include "mapview/TextBox.h"
#include "mapview/TextStore.h"
#include "mapview/ViewRebuild.h"
#include "mapview/Zoom.h"
#include "platform/ui/ColourControls.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/TestUiHost.h"
#include "mainwindow/WindowArrangement.h"
#include "table/SearchReplace.h"
#include "table/Tbl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace fixture;

namespace {

const QString kExamplesFolder = QStringLiteral(VK_BIN_DIR "/Beispiele");
const QString kOverviewDemo = QStringLiteral("Demo_2_Übersicht.MDB");

// A row's cells, by rowid, straight from the file.
QStringList cellsOf(const QString& mdb, int rowid)
{
    const QStringList rows = mapRows(mdb);
    return rowid >= 1 && rowid <= rows.size() ? rows[rowid - 1].split(QLatin1Char('|')) : QStringList();
}

enum Field { ID, Eintrag, Schrift, Groesse, VG, HG, RA, Xmap, Ymap, Xline, Yline, Typ };

class RowWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        installTemplate();
        map = folder.path() + QStringLiteral("/Karte.bmp");
        mdb = folder.path() + QStringLiteral("/Karte.MDB");
        const QString demo = folder.path() + QLatin1Char('/') + kOverviewDemo;
        ASSERT_TRUE(QFile::copy(kExamplesFolder + QStringLiteral("/Karte.bmp"), map));
        ASSERT_TRUE(QFile::copy(kExamplesFolder + QLatin1Char('/') + kOverviewDemo, demo));
        QFile::setPermissions(demo, QFile::ReadOwner | QFile::WriteOwner);
        frmMDI->resize(QSize(1200, 900));
        frmMDI->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        testenv::host().answerFile(demo);
        frmMDI->mnuTableLoad_Click();
        QCoreApplication::processEvents();
        // The map works on its own copy of the loaded table.
        mdb = doc::dbMap.Name();
        testenv::host().reset();
    }
    void TearDown() override
    {
        ::frmPropTransfer.unload();
        ::frmFarb.unload();
        ::frmSymbol.unload();
        ::frmSchrift.unload();
        ::frmReplace.unload();
    }

    // "Symbol" at this map point with no box shown: the new symbol's row
    // waits for its character. The rows before it.
    QStringList newSymbolAt(int x, int y)
    {
        Map->Text2->hide();
        Map->XCross = x;
        Map->YCross = y;
        const QStringList before = mapRows(mdb);
        frmMDI->mnuSymbol->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(mapRows(mdb).size(), before.size() + 1);
        return before;
    }

    // The entry of this row made the active entry by choosing its row in
    // the table window.
    void activate(int rowid)
    {
        const int row = gridRow(rowid);
        ASSERT_GE(row, 0) << rowid;
        Tbl->DBGrid1_SelChange(row);
        QCoreApplication::processEvents();
        ASSERT_TRUE(Map->Text2->isVisible());
        ASSERT_EQ(Map->Lesezeichen, QString::number(rowid));
    }

    int gridRow(int rowid) const
    {
        for (int row = 0; row < Tbl->DBGrid1->model()->rowCount(); ++row)
            if (Tbl->Data1->bookmarkAt(row) == QString::number(rowid))
                return row;
        return -1;
    }

    void pressAt(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint onMain = Map->mapTo(frmMDI.get(), at);
        QTest::mouseMove(frmMDI->windowHandle(), onMain - QPoint(1, 0));
        QTest::mouseMove(frmMDI->windowHandle(), onMain);
        QTest::mousePress(frmMDI->windowHandle(), button, {}, onMain);
        QTest::mouseRelease(frmMDI->windowHandle(), button, {}, onMain);
        QCoreApplication::processEvents();
    }

    // A press on the row of the table window's grid that is its current
    // row: on a cell, or on the row's record selector.
    void pressCurrentRow(int rowid, bool bySelector)
    {
        QTableView* view = Tbl->DBGrid1->view();
        const QModelIndex cell = view->model()->index(gridRow(rowid), 0);
        view->scrollTo(cell);
        QCoreApplication::processEvents();
        ASSERT_EQ(view->currentIndex().row(), cell.row());
        if (bySelector) {
            QHeaderView* selectors = view->verticalHeader();
            const int row = cell.row();
            const QPoint at(selectors->width() / 2,
                            selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
            QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        }
        QCoreApplication::processEvents();
    }

    // A cell of the row edited in the table window's grid, as the user does
    // after a window opened.
    void editInTable(int rowid, const char* field, const QVariant& value)
    {
        QAbstractItemModel* model = Tbl->DBGrid1->model();
        int column = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(field))
                column = c;
        ASSERT_GE(column, 0) << field;
        for (int row = 0; row < model->rowCount(); ++row)
            if (Tbl->Data1->bookmarkAt(row) == QString::number(rowid)) {
                ASSERT_TRUE(model->setData(model->index(row, column), value));
                QCoreApplication::processEvents();
                return;
            }
        FAIL() << "row " << rowid << " is not in the grid";
    }

    MapFolder folder;
    QString map;
    QString mdb;
};

// --- property transfer -----------------------------------------------------------

// The road of the report: the third "Acker" chosen, the window opened, its VG
// changed to 12 in the table, "Übertragen": the others take 12, the source
// keeps it, two entries changed.
TEST_F(RowWindows, PropertyTransferUsesTheSourceAsTheTableHoldsIt)
{
    activate(24);
    frmMDI->mnuPropTransfer->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(::frmPropTransfer.loaded());
    editInTable(24, "VG", 12);
    ASSERT_EQ(cellsOf(mdb, 24)[VG], QStringLiteral("12"));
    ::frmPropTransfer->OKButton->click();
    QCoreApplication::processEvents();
    for (int rowid : {22, 23, 24})
        EXPECT_EQ(cellsOf(mdb, rowid)[VG], QStringLiteral("12")) << rowid;
    EXPECT_EQ(cellsOf(mdb, 8)[VG], QStringLiteral("6"));  // the area named "Acker" is another kind
    EXPECT_EQ(::frmPropTransfer->lblInfo->text(), QStringLiteral(" 2 Karteneinträge wurden verändert."));
}

// --- the colour window -------------------------------------------------------------

// Opened on a black-on-white text after the redraw drew the areas, the window
// shows the text's colours; a new text started from the header row (chosen
// in the table) while it is shown takes those.
TEST_F(RowWindows, TheColourWindowShowsTheActiveTextsOwnColours)
{
    mapview::Redraw_Map();
    activate(20);  // "Kapelle", 0 on 15
    ::frmFarb->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(::frmFarb->VG, 0);
    EXPECT_EQ(::frmFarb->HG, 15);
    EXPECT_EQ(::frmFarb->btnVG->BackColor(), entries::arrPalette(0));
    EXPECT_EQ(::frmFarb->btnHG->BackColor(), entries::arrPalette(15));
}

// A new text on the header row, no colour window: black on white, not the
// colours of the last row the redraw drew.
TEST_F(RowWindows, ANewTextOnTheHeaderRowIsBlackOnWhite)
{
    mapview::Redraw_Map();
    Map->Text2->hide();
    doc::rsMapData.MoveFirst();
    Map->Lesezeichen = doc::rsMapData.Bookmark();
    Map->XCross = 300;
    Map->YCross = 300;
    const int before = mapRows(mdb).size();
    frmMDI->mnuTextEintrag->trigger();
    QCoreApplication::processEvents();
    const QStringList rows = mapRows(mdb);
    ASSERT_EQ(rows.size(), before + 1);
    const QStringList added = rows.last().split(QLatin1Char('|'));
    EXPECT_EQ(added[VG], QStringLiteral("0")) << rows.last().toStdString();
    EXPECT_EQ(added[HG], QStringLiteral("15")) << rows.last().toStdString();
}

// --- new symbols and texts ---------------------------------------------------------

// After the pond (an area with "perspex" and a cyan ground) was the active
// entry, a new symbol's font window shows no "perspex" and the box's size,
// and the symbol is stored in what the window showed.
TEST_F(RowWindows, ANewSymbolTakesNothingFromTheAreaBefore)
{
    doc::rsMapData.setBookmark(QStringLiteral("7"));
    Map->Lesezeichen = QStringLiteral("7");
    Map->SchriftPerspex = true;  // as the pond's activation leaves it
    Map->Text2->hide();
    Map->XCross = 300;
    Map->YCross = 300;
    frmMDI->mnuSymbol->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(::frmSchrift.loaded());
    forms::frmSchrift& font = *::frmSchrift;
    EXPECT_FALSE(font.chkPerspex->isChecked());
    EXPECT_EQ(font.cmbFontsize->currentText(), QStringLiteral("12"));
    const QColor ground = font.txtMuster->backColour();
    font.txtMuster->setText(font.txtMuster->text() + QStringLiteral("J"));
    font.cmdTake->click();
    QCoreApplication::processEvents();
    const QStringList symbol = mapRows(mdb).last().split(QLatin1Char('|'));
    EXPECT_EQ(symbol[Eintrag], QStringLiteral("J"));
    EXPECT_EQ(symbol[Groesse], QStringLiteral("12"));
    EXPECT_EQ(entries::arrPalette(symbol[HG].toInt()), gdi::fromQRgb(ground.rgb())) << symbol.join(u'|').toStdString();
}

// The symbol window closed before a character was taken leaves no row, also
// when a rebuild of the view (the main window resized meanwhile) took the
// waiting box away.
TEST_F(RowWindows, ASymbolClosedWithoutACharacterLeavesNoRow)
{
    struct Case {
        bool byFontWindow;
        bool rebuilt;
        bool sampleTyped;  // a character typed into the font window's sample, never taken
    };
    for (const auto& [byFontWindow, rebuilt, sampleTyped] :
         {Case{false, false, false}, Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
        SCOPED_TRACE(testing::Message() << "font window " << byFontWindow << ", rebuilt " << rebuilt << ", sample "
                                        << sampleTyped);
        const QStringList before = newSymbolAt(300, 300);
        ASSERT_FALSE(HasFailure());
        if (rebuilt) {
            mapview::Update_MapView();
            ASSERT_TRUE(Map->Text2->isHidden());
        }
        if (sampleTyped) {
            ::frmSchrift->txtMuster->setFocus();
            QTest::keyClicks(::frmSchrift->txtMuster, QStringLiteral("x"));
        }
        if (byFontWindow)
            ::frmSchrift->cmdClose->click();
        else
            ::frmSymbol->close();
        QCoreApplication::processEvents();
        // The symbol window closed first: the font window closed next.
        if (sampleTyped) {
            ::frmSchrift->cmdClose->click();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(mapRows(mdb), before);
        EXPECT_TRUE(Map->Text2->isHidden());
        ::frmSchrift.unload();
    }
}

// With the symbol window open, a new symbol's row waits for its character;
// its box gone with a rebuilt view, "Symbol" again offers a fresh one. The
// first row, still blank, is no entry: neither a command in between nor the
// symbol window's closing leaves a blank row.
TEST_F(RowWindows, ASymbolAfterAWaitingSymbolLeavesNoBlankRow)
{
    const QStringList before = newSymbolAt(300, 300);
    ASSERT_FALSE(HasFailure());
    mapview::Update_MapView();
    ASSERT_TRUE(Map->Text2->isHidden());
    Map->XCross = 600;
    Map->YCross = 450;
    frmMDI->mnuSymbol->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Map->Text2->isVisible());
    EXPECT_EQ(mapRows(mdb).size(), before.size() + 1);
    frmMDI->mnuWTileH->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(mapRows(mdb).size(), before.size() + 1);
    ::frmSymbol->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(mapRows(mdb), before);
    ::frmSchrift.unload();
}

// "Text" after a symbol (the symbol the active entry) starts in Arial.
TEST_F(RowWindows, ATextAfterASymbolNeverStartsInASymbolFont)
{
    activate(27);  // "O" in Wingdings
    pressAt(mapfixture::windowPointOf(*Map, 700, 500));
    doc::rsMapData.setBookmark(QStringLiteral("27"));
    Map->Lesezeichen = QStringLiteral("27");
    frmMDI->mnuTextEintrag->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Map->Text2->isVisible());
    EXPECT_EQ(Map->Text2->font().family(), QStringLiteral("Arial"));
    QTest::keyClicks(Map->Text2, QStringLiteral("Quelle"));
    mapview::Store_WaitingText();
    const QStringList text = mapRows(mdb).last().split(QLatin1Char('|'));
    EXPECT_EQ(text[Eintrag], QStringLiteral("Quelle"));
    EXPECT_TRUE(text[Schrift].startsWith(QStringLiteral("Arial"))) << text.join(u'|').toStdString();
}

// --- the table ----------------------------------------------------------------------

// A press on the table's current row makes its entry the active one again
// when the map let it go meanwhile: by a cell and by the row's record
// selector alike.
TEST_F(RowWindows, APressOnTheCurrentTableRowActivatesItsEntry)
{
    for (const bool bySelector : {false, true}) {
        SCOPED_TRACE(bySelector ? "record selector" : "cell");
        activate(20);
        mapview::hideInPlaceControls(*Map);
        Map->Text2->Tag = QStringLiteral("Text2");
        pressCurrentRow(20, bySelector);
        EXPECT_TRUE(Map->Text2->isVisible());
        EXPECT_EQ(Map->Lesezeichen, QStringLiteral("20"));
        EXPECT_EQ(mapview::boxText(Map->Text2), QStringLiteral("Kapelle"));
    }
}

// The search window's opening and the table's showing or hiding (F4) take
// the box away: the typing waiting in it is stored, and no editing mode names
// a text no command can reach. The search starts from the edited text, and a
// press on the table's current row activates its entry again.
TEST_F(RowWindows, TakingTheBoxAwayEndsItsEditingAndTheCurrentRowActivatesAgain)
{
    struct Road {
        const char* name;
        std::function<void()> takeAway;
        bool searchWindow;
    };
    const Road roads[] = {
        {"search window", [] { table::mnuSuchen_Click(); }, true},
        {"table hidden (F4)", [] { mnuDBGridOn_Click(); }, false},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        if (Tbl->TblWinState == 1)
            Tabelle_EinAus(QStringLiteral("On"));
        activate(20);
        ASSERT_NE(frmMDI->Toolbar1->Tag, QStringLiteral("Norm"));
        QTest::keyClick(Map->Text2, Qt::Key_End);
        QTest::keyClicks(Map->Text2, QStringLiteral("nweg"));
        road.takeAway();
        QCoreApplication::processEvents();
        EXPECT_EQ(cellsOf(mdb, 20).value(Eintrag), QStringLiteral("Kapellenweg"));
        EXPECT_TRUE(Map->Text2->isHidden());
        EXPECT_EQ(frmMDI->Toolbar1->Tag, QStringLiteral("Norm"));
        EXPECT_FALSE(frmMDI->InfoBar->panelText(2).contains(QStringLiteral("Kapelle")))
            << frmMDI->InfoBar->panelText(2).toStdString();
        if (road.searchWindow) {
            EXPECT_EQ(::frmReplace->cmbSearch->currentText(), QStringLiteral("Eintrag =Kapellenweg"));
            pressCurrentRow(20, true);
            EXPECT_TRUE(Map->Text2->isVisible());
            EXPECT_EQ(Map->Lesezeichen, QStringLiteral("20"));
            EXPECT_EQ(mapview::boxText(Map->Text2), QStringLiteral("Kapellenweg"));
            ::frmReplace.unload();
        }
        // The row as it was for the next road.
        editInTable(20, "Eintrag", QStringLiteral("Kapelle"));
    }
}

}  // namespace
