#include "platform/ui/FormGeometry.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowKeys.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// Which window holds the keyboard after a command shows, hides or
// rearranges windows.

namespace {

// A tool window over the main window, with push buttons or without.
class frmTool : public ui::Form<QWidget> {
public:
    frmTool(QWidget* main, const char* name, bool buttons) : ui::Form<QWidget>(main, Qt::Tool)
    {
        setObjectName(QString::fromLatin1(name));
        setWindowTitle(objectName());
        resize(200, 120);
        if (buttons)
            (new QPushButton(QStringLiteral("Abbrechen"), this))->move(10, 10);
        else
            (new QCheckBox(QStringLiteral("fett"), this))->move(10, 10);
    }
};

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
}

struct Case {
    const char* name;
    // Shows, hides or moves windows; returns the window that must hold the
    // keyboard afterwards.
    QWidget* (*act)(QMainWindow& main, frmTool& first, frmTool& withButtons, frmTool& plain);
};

const Case kCases[] = {
    // A window without push buttons shown right after it (the symbol chooser
    // after the font window) leaves it the keyboard.
    {"a plain tool window shown after it",
     [](QMainWindow&, frmTool& first, frmTool&, frmTool& plain) -> QWidget* {
         first.show();
         plain.show();
         return &first;
     }},
    // A window with push buttons shown after it takes the keyboard.
    {"a window with buttons shown after it",
     [](QMainWindow&, frmTool& first, frmTool& withButtons, frmTool&) -> QWidget* {
         first.show();
         withButtons.show();
         return &withButtons;
     }},
    // A progress window that had the keyboard gives it back when it goes,
    // to the window that waited while it was up.
    {"a window shown after it goes again",
     [](QMainWindow&, frmTool& first, frmTool& withButtons, frmTool&) -> QWidget* {
         first.show();
         withButtons.show();
         settle();
         withButtons.hide();
         return &first;
     }},
    // The window system gives the keyboard to the main window as the one
    // that had it closes (openbox picks the window focused before it; the
    // other tool window never was), before the hand-back's turn: the
    // hand-back stands. The symbol chooser's Esc, the font window waiting.
    {"the window system falls back to the main window as it goes",
     [](QMainWindow& main, frmTool& first, frmTool& withButtons, frmTool&) -> QWidget* {
         first.show();
         withButtons.show();
         settle();
         withButtons.hide();
         QApplication::setActiveWindow(&main);
         return &first;
     }},
    // A command ends the window that had the keyboard and opens the next
    // one (a drawing window ends, the assignment window opens): the new
    // window has it, not the one that had it before.
    {"the window that had it goes as a command opens another",
     [](QMainWindow& main, frmTool& first, frmTool& withButtons, frmTool&) -> QWidget* {
         first.show();
         settle();
         withButtons.show();
         settle();
         auto* next = new frmTool(&main, "next", true);
         next->show();
         withButtons.hide();
         return next;
     }},
    // The program's own rearranging activates the main window; the tool
    // window keeps the keyboard.
    {"the main window activated while the windows are fitted",
     [](QMainWindow& main, frmTool& first, frmTool&, frmTool&) -> QWidget* {
         first.show();
         settle();
         const ui::KeyboardStays keyboard;
         main.activateWindow();
         return &first;
     }},
    // The active window inside the main window restored from its icon,
    // maximised and restored again (the table shown with a tool window
    // open): Qt would activate the main window with each.
    {"a window inside the main window changes its state",
     [](QMainWindow& main, frmTool& first, frmTool&, frmTool&) -> QWidget* {
         auto* area = new QMdiArea;
         main.setCentralWidget(area);
         QWidget* table = new QWidget;
         QMdiSubWindow* frame = area->addSubWindow(table);
         frame->show();
         frame->showMinimized();
         area->setActiveSubWindow(frame);
         settle();
         first.show();
         settle();
         for (const int state : {ui::vbNormal, ui::vbMaximized, ui::vbNormal}) {
             ui::setWindowState(table, state);
             settle();
             EXPECT_EQ(ui::WindowState(table), state);
             EXPECT_EQ(area->activeSubWindow(), frame);
         }
         return &first;
     }},
    // Qt's area swaps a maximised sub-window for the one activated next
    // (a click on a table row made the table window active while the map
    // window was maximised): its own state changes activate the main window.
    {"the area swaps its maximised window",
     [](QMainWindow& main, frmTool& first, frmTool&, frmTool&) -> QWidget* {
         auto* area = new QMdiArea;
         main.setCentralWidget(area);
         QMdiSubWindow* map = area->addSubWindow(new QWidget);
         QMdiSubWindow* table = area->addSubWindow(new QWidget);
         map->show();
         table->show();
         area->setActiveSubWindow(map);
         map->showMaximized();
         settle();
         first.show();
         settle();
         area->setActiveSubWindow(table);
         settle();
         EXPECT_TRUE(table->isMaximized());
         return &first;
     }},
};

}  // namespace

TEST(WindowKeyboard, TheWindowACommandOpensHoldsTheKeyboard)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        QMainWindow main;
        main.setObjectName(QStringLiteral("main"));
        main.resize(600, 400);
        main.show();
        main.activateWindow();
        settle();
        ASSERT_EQ(QApplication::activeWindow(), &main);
        auto* first = new frmTool(&main, "first", true);
        auto* withButtons = new frmTool(&main, "withButtons", true);
        auto* plain = new frmTool(&main, "plain", false);
        QWidget* expected = c.act(main, *first, *withButtons, *plain);
        settle();
        ASSERT_NE(QApplication::activeWindow(), nullptr);
        EXPECT_EQ(QApplication::activeWindow()->objectName().toStdString(), expected->objectName().toStdString());
    }
}
