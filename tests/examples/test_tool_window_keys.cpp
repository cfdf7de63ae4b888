// Every tool window takes the keyboard when a command opens it, with or
// without push buttons, answers Esc by closing, and the keyboard goes back
// to the window the user was in. Esc never reaches the table behind, where
// it would ask to delete the chosen entry. The demo table with its lines,
// areas and texts, through the real toolbar, menus and windows.

#include "table/TableFixture.h"

#include "entries/FontWindow.h"
#include "entries/LineAreaWindows.h"
#include "entries/SymbolWindow.h"
#include "entries/WidthWindow.h"
#include "mainwindow/ToolbarActions.h"
#include "mainwindow/WindowArrangement.h"
#include "platform/ui/TestUiHost.h"
#include "platform/ui/Toolbar.h"

#include "support/ExampleFiles.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace fixture;

namespace {

const QString kExamples = testenv::examplesFolder();
constexpr const char* kDemo2 = "Demo_2_Übersicht.MDB";

QTableView* grid()
{
    return Tbl->DBGrid1->view();
}

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
}

// The grid row whose Eintrag is this text (0 is the header row).
int rowOf(const QStringList& rows, const QString& eintrag)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].section(QLatin1Char('|'), 1, 1) == eintrag)
            return i;
    return -1;
}

void clickSelector(int row)
{
    QHeaderView* selectors = grid()->verticalHeader();
    grid()->scrollTo(grid()->model()->index(row, 0));
    const QPoint at(selectors->width() / 2, selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {}, at);
    settle();
}

// The button's command runs; what it opens is not settled yet.
void clickToolbar(const QString& key)
{
    ui::Toolbar& bar = *frmMDI->Toolbar1;
    ui::ToolbarButton& b = bar.Buttons(key);
    bar.sync();
    settle();
    mainwindow::Toolbar1_MouseUp(1, 0, float(b.Left() + b.Width() / 2.0), float(b.Top() + b.Height() / 2.0));
}

// What a window manager that activates no tool window (openbox) does when
// one is shown or closed: the main window keeps or gets the activation.
void mainWindowKeepsTheActivation()
{
    frmMDI->activateWindow();
    settle();
}

QString nameOf(const QWidget* w)
{
    return w ? w->objectName() : QStringLiteral("(none)");
}

class ToolWindowKeys : public MapWindowTest {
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
        settle();
        QApplication::setActiveWindow(&*frmMDI);
        Tabelle_EinAus(QStringLiteral("On"));
        settle();
        testenv::host().reset();
    }

    void TearDown() override
    {
        ::frmSymbol.unload();
        ::frmSchrift.unload();
        ::frmDrawBreite.unload();
        ::frmFigurDraw.unload();
        if (Map.loaded()) {
            Tbl->Tag = QStringLiteral("Clean");
            Map.unload();
        }
        MapWindowTest::TearDown();
    }

    // The entry chosen by its record selector, the table having the keyboard.
    void chooseInTable(const QString& eintrag)
    {
        frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Tbl->parentWidget()));
        settle();
        const int row = rowOf(mapRows(mdb), eintrag);
        ASSERT_GT(row, 0) << eintrag.toStdString();
        clickSelector(row);
        grid()->setFocus(Qt::OtherFocusReason);
        settle();
    }

    // Esc where the keyboard is; the window manager then activates the
    // main window.
    static void pressEsc()
    {
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus ? focus : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key_Escape);
        QCoreApplication::processEvents();
        mainWindowKeepsTheActivation();
    }
};

}  // namespace

// A window opened from the toolbar or a menu has the keyboard; Esc closes
// it, asks nothing, changes no row, and the keyboard is back where it was.
TEST_F(ToolWindowKeys, AToolWindowTakesTheKeyboardAndEscClosesIt)
{
    struct Case {
        const char* name;
        const char* chosen;  // the entry chosen in the table before
        std::function<void()> open;
        std::function<QWidget*()> window;  // null once closed
    };
    const Case cases[] = {
        {"Linienbreite of a line", "Mühlbach", [] { clickToolbar(QStringLiteral("Breite")); },
         []() -> QWidget* { return ::frmDrawBreite.loaded() && ::frmDrawBreite->isVisible() ? ::frmDrawBreite.get() : nullptr; }},
        {"Fläche entwerfen", "Mühlbach", [] { frmMDI->mnuPopFlaeche_Click(); },
         []() -> QWidget* { return ::frmFigurDraw.loaded() && ::frmFigurDraw->isVisible() ? ::frmFigurDraw.get() : nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseInTable(QString::fromUtf8(c.chosen));
        const QStringList before = mapRows(mdb);
        testenv::host().reset();
        c.open();
        mainWindowKeepsTheActivation();
        QWidget* window = c.window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(nameOf(QApplication::activeWindow()), nameOf(window));
        pressEsc();
        EXPECT_EQ(c.window(), nullptr);
        EXPECT_EQ(testenv::host().messages(), QStringList());
        EXPECT_EQ(mapRows(mdb), before);
        EXPECT_EQ(nameOf(QApplication::activeWindow()), nameOf(frmMDI.get()));
    }
}

// Esc in the symbol chooser opened from "Schrift" gives "Schrift" the
// keyboard back.
TEST_F(ToolWindowKeys, TheKeyboardGoesBackToTheWindowThatOpenedTheChooser)
{
    chooseInTable(QStringLiteral("Kapelle"));
    entries::Show_Schrift();
    mainWindowKeepsTheActivation();
    ASSERT_TRUE(::frmSchrift.loaded());
    EXPECT_EQ(nameOf(QApplication::activeWindow()), nameOf(::frmSchrift.get()));
    ::frmSchrift->cmdZeichen->click();
    QCoreApplication::processEvents();
    settle();
    ASSERT_TRUE(::frmSymbol.loaded());
    EXPECT_EQ(nameOf(QApplication::activeWindow()), nameOf(::frmSymbol.get()));
    pressEsc();
    EXPECT_FALSE(::frmSymbol.loaded() && ::frmSymbol->isVisible());
    EXPECT_EQ(nameOf(QApplication::activeWindow()), nameOf(::frmSchrift.get()));
}
