// Keys the user types after a message box: they reach the window that raised
// the box, never a cell of the entry table; and no edit in the table changes
// the ID that names a line's, an area's or a figure's point table.

#include "TableFixture.h"

#include "entries/DeleteEntry.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/ToolbarActions.h"
#include "mapview/Zoom.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/Toolbar.h"
#include "table/SearchReplace.h"
#include "table/SqlWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

using namespace fixture;
using ui::vbNo;
using ui::vbOK;

namespace {

class KeysAfterBoxes : public TableTest {
protected:
    QVector<Row> rows() const override
    {
        return {headerOf(mdb, map),
                entry(QStringLiteral("Text1"), QStringLiteral("Quelle"), 1),
                entry(QStringLiteral("Linie1"), QStringLiteral("Waldweg"), 4),
                entry(QStringLiteral("Flaeche2"), QStringLiteral("Acker"), 4),
                entry(QStringLiteral("Figur1"), QStringLiteral("Probefläche"), 20),
                entry(QStringLiteral("-Flaeche3"), QStringLiteral("Wiese"), 4),
                entry(QStringLiteral("Text2"), QStringLiteral("Kapelle"), 1)};
    }
    QStringList extraSql() const override
    {
        QStringList sql;
        for (const char* name : {"Linie1", "Flaeche2", "Figur1", "Flaeche3"})
            sql << QStringLiteral("CREATE TABLE %1 (xf SMALLINT, yf SMALLINT)").arg(QLatin1String(name))
                << QStringLiteral("INSERT INTO %1 VALUES (10, 20), (50, 60), (10, 60)").arg(QLatin1String(name));
        return sql;
    }
    void TearDown() override
    {
        frmReplace.destroy();
        frmSql.destroy();
        TableTest::TearDown();
    }

    QTableView* grid() const { return Tbl->DBGrid1->view(); }

    // The grid's row becomes current as the record selector makes it.
    void chooseRow(int row)
    {
        grid()->selectRow(row);
        QApplication::processEvents();
    }

    // What the window manager did while the box was up: it gave the main
    // window, and in it the table, the keyboard.
    void tableTakesTheKeys()
    {
        frmMDI->activateWindow();
        grid()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    static bool focusIn(const QWidget* control)
    {
        const QWidget* focus = QApplication::focusWidget();
        return focus && (focus == control || control->isAncestorOf(focus));
    }
};

}  // namespace

// Whatever window raised the box, the keyboard is back in it, on the
// control that had it, and the keys typed next go there.
TEST_F(KeysAfterBoxes, TheKeyboardGoesBackToTheWindowThatRaisedTheBox)
{
    struct Case {
        const char* name;
        // Opens the raising window; returns the control that has the keyboard.
        std::function<QWidget*()> open;
        // The command that raises the boxes, their answers.
        std::function<void()> command;
        QList<int> answers;
        int boxes;
    };
    const QVector<Case> cases = {
        {"search window, criterion without a field",
         [] {
             table::mnuReplace_Click();
             QApplication::processEvents();
             forms::frmReplace* f = frmReplace.get();
             f->cmbSearch_Click(1);
             f->cmbSearch->setEditText(QStringLiteral("Kapelle"));
             f->cmbSearch_Change();
             return static_cast<QWidget*>(f->cmbSearch);
         },
         [] { frmReplace->btnSearch_Click(); }, {vbOK, vbOK}, 2},
        {"SQL window, refused statement",
         [] {
             forms::frmSql* f = frmSql.get();
             f->show();
             f->cmbSqlText->setEditText(QStringLiteral("Drop Table Qdata"));
             return static_cast<QWidget*>(f->cmbSqlText);
         },
         [] { frmSql->btnApply_Click(); }, {vbOK}, 1},
        {"table, Esc on a row",
         [this] {
             chooseRow(6);
             return static_cast<QWidget*>(grid());
         },
         [this] { QTest::keyClick(grid(), Qt::Key_Escape); }, {vbNo}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = mapRows(mdb);
        QWidget* control = c.open();
        QWidget* window = control->window();
        window->activateWindow();
        control->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(focusIn(control));

        testenv::host().reset();
        for (int answer : c.answers)
            testenv::host().answerMessage(answer, [this] { tableTakesTheKeys(); });
        // Where the raising window is the main window, another window had the
        // keyboard while the box was up.
        if (window == frmMDI.get()) {
            testenv::host().reset();
            for (int answer : c.answers)
                testenv::host().answerMessage(answer, [] {
                    frmSql->show();
                    frmSql->activateWindow();
                    QApplication::processEvents();
                });
        }
        c.command();
        QApplication::processEvents();
        EXPECT_EQ(testenv::host().messages().size(), c.boxes);
        EXPECT_EQ(QApplication::activeWindow(), window);
        EXPECT_TRUE(focusIn(control)) << (QApplication::focusWidget()
                                              ? QApplication::focusWidget()->metaObject()->className()
                                              : "no focus");
        // The user's next keys, each to the widget with the keyboard: none
        // of them reaches a row of the table (typed into the grid they open
        // its cell editor, which Esc gives up).
        for (const char key : {'E', 'i', 'n', 't', 'r', 'a', 'g'})
            if (QWidget* focus = QApplication::focusWidget())
                QTest::keyClick(focus, key);
        if (Tbl->Text1->isVisible())
            QTest::keyClick(Tbl->Text1, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(mapRows(mdb), before);
        frmReplace.destroy();
        frmSql.destroy();
        QApplication::processEvents();
    }
}

// Typed into the table while it has the keyboard, a key edits no cell: a
// cell is edited in the cell editor only.
TEST_F(KeysAfterBoxes, KeysTypedIntoTheTableEditNoCell)
{
    const QStringList before = mapRows(mdb);
    for (int row : {1, 3, 6}) {
        chooseRow(row);
        frmMDI->activateWindow();
        grid()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(grid(), QStringLiteral("Eintrag"));
        QTest::keyClick(grid(), Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(grid()->indexWidget(grid()->currentIndex()), nullptr) << row;
    }
    EXPECT_EQ(mapRows(mdb), before);
}

// The ID of a line, an area or a figure (active or not) is the name of its
// point table: neither the cell editor nor the grid's own cell changes it,
// while a text's ID and the other cells of the same rows stay editable.
TEST_F(KeysAfterBoxes, NoEditInTheTableChangesThePointTableName)
{
    struct Case {
        int row;
        int column;
        bool refused;
    };
    const QVector<Case> cases = {{2, 0, true}, {3, 0, true}, {4, 0, true}, {5, 0, true},
                                 {3, 1, false}, {1, 0, false}};
    const QString refusal = vb::LoadResString(782);
    for (bool cellEditor : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 row %2 column %3")
                             .arg(cellEditor ? "cell editor" : "grid")
                             .arg(c.row)
                             .arg(c.column)
                             .toStdString());
            const QStringList before = mapRows(mdb);
            const QStringList tables = withoutQueries(dump(mdb)).filter(QStringLiteral("TABLE "));
            testenv::host().reset();
            if (c.refused && cellEditor)
                testenv::host().answerMessage(vbOK);
            const QModelIndex cell = grid()->model()->index(c.row, c.column);
            const QString old = cell.data(Qt::EditRole).toString();
            const QString typed = old + QStringLiteral("X");
            if (cellEditor) {
                // Pressed where the user sees the cell: the table window opened from its icon.
                ui::setWindowState(Tbl.get(), ui::vbNormal);
                grid()->scrollTo(cell);
                QApplication::processEvents();
                const QPoint at = grid()->visualRect(cell).center();
                QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
                QApplication::processEvents();
                ASSERT_TRUE(Tbl->Text1->isVisible());
                Tbl->Text1->setText(typed);
                Tbl->btnTake->click();
            } else {
                grid()->setCurrentIndex(cell);
                grid()->edit(cell);
                auto* editor = qobject_cast<QLineEdit*>(grid()->indexWidget(cell));
                ASSERT_EQ(editor == nullptr, c.refused);
                if (editor) {
                    editor->setText(typed);
                    QTest::keyClick(editor, Qt::Key_Return);
                }
            }
            QApplication::processEvents();
            const QString now = mapRows(mdb).value(c.row).split(QLatin1Char('|')).value(c.column);
            if (c.refused) {
                EXPECT_EQ(mapRows(mdb), before);
                EXPECT_EQ(testenv::host().messages(), cellEditor ? QStringList{refusal} : QStringList{});
            } else {
                EXPECT_EQ(now, typed);
                EXPECT_TRUE(testenv::host().messages().isEmpty());
                // Back as it was for the next road.
                exec(mdb, QStringLiteral("UPDATE MapData SET %1 = '%2' WHERE rowid = %3")
                              .arg(c.column == 0 ? QStringLiteral("ID") : QStringLiteral("Eintrag"), old)
                              .arg(c.row + 1));
                Tbl->Data1->Refresh();
            }
            EXPECT_EQ(withoutQueries(dump(mdb)).filter(QStringLiteral("TABLE ")), tables);
            Tbl->hideEditor();
        }
    }
}

// The header row describes the map: a click or a double click on any of
// its cells opens no editor, the grid's own editor does not open there
// either, and typing and leaving writes nothing into it.
TEST_F(KeysAfterBoxes, NoEditInTheTableChangesTheHeaderRow)
{
    const QStringList before = mapRows(mdb);
    testenv::host().reset();
    for (int column = 0; column < grid()->model()->columnCount(); ++column) {
        SCOPED_TRACE(column);
        const QModelIndex cell = grid()->model()->index(0, column);
        const QPoint at = grid()->visualRect(cell).center();
        if (at.x() < 0 || at.x() >= grid()->viewport()->width())
            continue;
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_FALSE(Tbl->Text1->isVisible());
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Space);
        // Another cell chosen: what was typed would be stored on leaving.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualRect(grid()->model()->index(1, 1)).center());
        QApplication::processEvents();
        Tbl->hideEditor();
        grid()->setCurrentIndex(cell);
        grid()->edit(cell);
        EXPECT_EQ(grid()->indexWidget(cell), nullptr);
        EXPECT_EQ(mapRows(mdb), before);
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Closing the map after the keys: every point table is still there.
TEST_F(KeysAfterBoxes, AfterTheBoxesTheAreaAndItsPointsSurviveClosing)
{
    chooseRow(3);
    table::mnuReplace_Click();
    QApplication::processEvents();
    forms::frmReplace* f = frmReplace.get();
    f->cmbSearch_Click(1);
    f->cmbSearch->setEditText(QStringLiteral("Kapelle"));
    f->cmbSearch_Change();
    f->activateWindow();
    f->cmbSearch->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    testenv::host().reset();
    testenv::host().answerMessage(vbOK, [this] { tableTakesTheKeys(); });
    testenv::host().answerMessage(vbOK, [this] { tableTakesTheKeys(); });
    f->btnSearch_Click();
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Eintrag = Kapelle"));
    frmReplace.destroy();
    testenv::host().reset();
    if (Tbl->Tag != QLatin1String("Clean"))
        testenv::host().answerMessage(vbNo);
    Map.unload();
    QApplication::processEvents();
    EXPECT_EQ(mapRows(mdb).value(3).section(QLatin1Char('|'), 0, 1), QStringLiteral("Flaeche2|Acker"));
    EXPECT_TRUE(withoutQueries(dump(mdb)).contains(QStringLiteral("Flaeche2: 50|60")));
}

// --- the status bar and the toolbar name only what is there -------------------

namespace {

class StatusAndToolbar : public TableTest {
protected:
    QVector<Row> rows() const override
    {
        return {headerOf(mdb, map), entry(QStringLiteral("Text1"), QStringLiteral("Eisvogel"), 1),
                entry(QStringLiteral("Text2"), QStringLiteral("Kapelle"), 1),
                entry(QStringLiteral("Text3"), QStringLiteral("Quelle"), 1)};
    }
    QString panel(int n) const { return frmMDI->InfoBar->panelText(n); }

    // The text in the row becomes the active entry, its box shown.
    void activateText(int row)
    {
        Tbl->DBGrid1->view()->selectRow(row);
        QApplication::processEvents();
        Tbl->DBGrid1_SelChange(row);
        QApplication::processEvents();
    }
};

}  // namespace

// Deleted (by the object menu's command or by Esc in the table), the entry
// is no longer named in the status bar; the header row is never named.
TEST_F(StatusAndToolbar, TheStatusBarNamesNoDeletedEntryAndNotTheHeaderRow)
{
    struct Case {
        const char* name;
        std::function<void()> remove;
    };
    const QVector<Case> cases = {
        {"object menu", [] { entries::Delete_Eintrag(); }},
        {"Esc in the table",
         [] {
             Tbl->DBGrid1->view()->setFocus();
             QTest::keyClick(Tbl->DBGrid1->view(), Qt::Key_Escape);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        activateText(1);
        const QString eintrag = doc::rsMapData.Fields("Eintrag").Value().toString();
        ASSERT_EQ(panel(2), eintrag + QStringLiteral(" bearbeiten"));
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbYes);
        c.remove();
        QApplication::processEvents();
        ASSERT_EQ(testenv::host().messages().size(), 1);
        for (int n = 1; n <= 3; ++n)
            EXPECT_FALSE(panel(n).contains(eintrag)) << n << " " << panel(n).toStdString();
    }
    // A text layout while the header row is current (a new text typed there).
    doc::rsMapData.MoveFirst();
    mainwindow::setToolbarTag(QString());
    mainwindow::Set_Toolbar(true, 1);
    EXPECT_FALSE(panel(2).contains(QStringLiteral(".MDB"), Qt::CaseInsensitive)) << panel(2).toStdString();
    EXPECT_FALSE(panel(2).contains(QStringLiteral("bearbeiten"))) << panel(2).toStdString();
}

// A zoom hides the box of the text being edited: its toolbar goes with it,
// and the zoom's "Bitte warten." gives way to what the bar showed at once.
TEST_F(StatusAndToolbar, AZoomLeavesNeitherTheTextToolbarNorItsWaitHint)
{
    activateText(2);
    ASSERT_TRUE(Map->Text2->isVisible());
    ASSERT_EQ(mainwindow::toolbarTag(), QStringLiteral("Text"));
    const QStringList shown{panel(1), panel(2), panel(3)};
    for (float factor : {2.0f, 4.0f, 1.0f}) {
        SCOPED_TRACE(factor);
        mapview::Set_Zoom(factor);
        QApplication::processEvents();
        EXPECT_FALSE(Map->Text2->isVisible());
        EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
        EXPECT_NE(panel(2), QStringLiteral("Bitte warten."));
        EXPECT_NE(frmMDI->InfoBar->Tag, QStringLiteral("Zm"));
        activateText(2);
    }
    EXPECT_EQ(panel(2), shown[1]);
}

// A text's cell edited in the table (clicked, "X" typed at the end of its
// editor), then, with the editor still open, a command on the same entry from
// the toolbar ("Text de-aktivieren") or from the menu ("Objekt > Aktiv/
// Inaktiv > de-aktivieren"): the typing is stored first and the command acts
// on the stored row; neither is lost to the other.
TEST_F(KeysAfterBoxes, TypingWaitingInACellIsStoredBeforeACommand)
{
    const auto pause = mainwindow::aktPause;
    mainwindow::aktPause = [] {};
    for (const bool toolbar : {true, false}) {
        SCOPED_TRACE(toolbar ? "toolbar" : "menu");
        const int row = toolbar ? 1 : 6;
        const QModelIndex cell = grid()->model()->index(row, 1);
        const QString old = cell.data(Qt::EditRole).toString();
        ui::setWindowState(Tbl.get(), ui::vbNormal);
        grid()->scrollTo(cell);
        QApplication::processEvents();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(cell).center());
        QApplication::processEvents();
        ASSERT_TRUE(Tbl->Text1->isVisible());
        QTest::keyClick(Tbl->Text1, Qt::Key_End);
        QTest::keyClicks(Tbl->Text1, QStringLiteral("X"));
        ASSERT_TRUE(Tbl->btnTake->isVisible());
        testenv::host().reset();
        if (toolbar) {
            ui::Toolbar& bar = *frmMDI->Toolbar1;
            bar.sync();
            QApplication::processEvents();
            ui::ToolbarButton& akt = bar.Buttons(QStringLiteral("Akt"));
            ASSERT_TRUE(akt.Visible()) << mainwindow::toolbarTag().toStdString();
            QTest::mouseClick(akt.widget(), Qt::LeftButton);
        } else {
            ASSERT_TRUE(frmMDI->mnuObjActNo->Enabled());
            frmMDI->mnuObjActNo->trigger();
        }
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        const QStringList stored = mapRows(mdb).value(row).split(QLatin1Char('|'));
        EXPECT_EQ(stored.value(1), old + QStringLiteral("X"));
        EXPECT_TRUE(stored.value(0).startsWith(QLatin1Char('-'))) << stored.join(u'|').toStdString();
    }
    mainwindow::aktPause = pause;
}
