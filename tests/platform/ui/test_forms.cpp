#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

int g_loads = 0;
int g_unloads = 0;
int g_refuse = 0;  // how many unload attempts to refuse

class frmProbe : public ui::Form<QDialog> {
public:
    int value = 0;
    void Form_Load() override { ++g_loads; }
    void Form_QueryUnload(int& Cancel, int) override
    {
        if (g_refuse > 0) {
            --g_refuse;
            Cancel = 1;
        }
    }
    void Form_Unload(int&) override { ++g_unloads; }
};

ui::FormRef<frmProbe> Probe;

class Forms : public ::testing::Test {
protected:
    void SetUp() override { g_loads = g_unloads = g_refuse = 0; }
};

TEST_F(Forms, CreatedOnFirstUseAndSameOnSecondUse)
{
    EXPECT_FALSE(Probe.loaded());
    Probe->value = 7;
    EXPECT_TRUE(Probe.loaded());
    frmProbe* first = Probe.get();
    EXPECT_EQ(Probe->value, 7);
    EXPECT_EQ(Probe.get(), first);
    EXPECT_EQ(g_loads, 1);
}

TEST_F(Forms, UnloadRunsHandlerAndDestroys)
{
    Probe->value = 3;
    EXPECT_TRUE(Probe.unload());
    EXPECT_EQ(g_unloads, 1);
    EXPECT_FALSE(Probe.loaded());
    EXPECT_EQ(Probe->value, 0);  // a new instance
    EXPECT_EQ(g_loads, 2);
}

// A window whose own unload leads to a second unload of it (its handler
// redraws, the redraw deletes its entry, which unloads it): the second
// finds the first under way and leaves the window to it.
class frmSelfUnloading : public ui::Form<QDialog> {
public:
    void Form_Unload(int&) override;
};
ui::FormRef<frmSelfUnloading> SelfUnloading;
void frmSelfUnloading::Form_Unload(int&)
{
    ++g_unloads;
    EXPECT_TRUE(SelfUnloading.unload());
}

TEST_F(Forms, AnUnloadInsideItsOwnUnloadLeavesTheWindowToTheFirst)
{
    SelfUnloading->show();
    EXPECT_TRUE(SelfUnloading.unload());
    EXPECT_EQ(g_unloads, 1);
    EXPECT_FALSE(SelfUnloading.loaded());
}

TEST_F(Forms, WindowCanRefuseToUnload)
{
    Probe->value = 5;
    g_refuse = 1;
    EXPECT_FALSE(Probe.unload());
    EXPECT_TRUE(Probe.loaded());
    EXPECT_EQ(Probe->value, 5);
    EXPECT_EQ(g_unloads, 0);
    EXPECT_TRUE(Probe.unload());
    EXPECT_EQ(g_unloads, 1);
}

TEST_F(Forms, CloseButtonUnloadsOrIsRefused)
{
    Probe->show();
    g_refuse = 1;
    EXPECT_FALSE(Probe->close());
    EXPECT_TRUE(Probe.loaded());
    EXPECT_TRUE(Probe->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Probe.loaded());
    EXPECT_EQ(g_unloads, 1);
}

// A window unloaded while the next window takes the focus (its activation
// reads the map and closes a tool window, say) is freed only once Qt has
// finished handing the focus over: Qt still tells its widgets about the
// window it left.
TEST_F(Forms, AWindowUnloadedWhileTheFocusMovesOnOutlivesTheHandOver)
{
    QMainWindow main;
    main.show();
    Probe->show();
    Probe->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), Probe->windowHandle());
    struct UnloadOnFocusIn : QObject {
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::FocusIn && Probe.loaded())
                Probe.unload();
            return false;
        }
    } unloader;
    main.windowHandle()->installEventFilter(&unloader);
    main.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Probe.loaded());
    EXPECT_EQ(g_unloads, 1);
    EXPECT_EQ(QApplication::activeWindow(), &main);
    main.windowHandle()->removeEventFilter(&unloader);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A tool window of the main window unloaded while the main window is being
// shown (a child's show event, the map window's activation, unloads it): Qt
// is walking the main window's children then, so the window is freed only
// after that walk.
QWidget* g_toolParent = nullptr;
class frmChildTool : public ui::Form<QWidget> {
public:
    frmChildTool() : ui::Form<QWidget>(g_toolParent, Qt::Tool) {}
    void Form_Unload(int&) override { ++g_unloads; }
};
ui::FormRef<frmChildTool> ChildTool;

TEST_F(Forms, AToolWindowUnloadedWhileItsMainWindowShowsItsChildrenOutlivesThatShow)
{
    QMainWindow main;
    auto* first = new QWidget(&main);
    main.setCentralWidget(first);
    g_toolParent = &main;
    const QPointer<frmChildTool> tool = ChildTool.get();
    g_toolParent = nullptr;
    tool->show();
    struct UnloadOnShow : QObject {
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show && ChildTool.loaded())
                ChildTool.unload();
            return false;
        }
    } unloader;
    first->installEventFilter(&unloader);
    main.show();
    EXPECT_FALSE(ChildTool.loaded());
    EXPECT_EQ(g_unloads, 1);
    ASSERT_TRUE(tool);
    EXPECT_TRUE(tool->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tool);
    first->removeEventFilter(&unloader);
}

TEST_F(Forms, UnloadAllReportsRefusalAndForceDestroys)
{
    Probe->value = 1;
    g_refuse = 1;
    EXPECT_FALSE(ui::unloadAllForms(ui::vbFormCode, false));
    EXPECT_TRUE(Probe.loaded());
    g_refuse = 1;
    EXPECT_FALSE(ui::unloadAllForms(ui::vbFormCode, true));
    EXPECT_FALSE(Probe.loaded());
}

}  // namespace

namespace {

// Waits inside its own event until it is let go.
class Waiting : public QObject {
public:
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        inside = true;
        while (!release)
            std::this_thread::yield();
        return true;
    }
};

}  // namespace

// An object of a worker thread (a document filled aside) gets its events on
// that thread; they are not the windows' events, and the windows' list of
// them is never touched from there.
TEST_F(Forms, AnEventOnAWorkerThreadIsNoWindowsEvent)
{
    std::atomic<Waiting*> made{nullptr};
    std::thread worker([&made] {
        Waiting w;
        made = &w;
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&w, &e);
    });
    while (!made.load() || !made.load()->inside)
        std::this_thread::yield();
    EXPECT_FALSE(ui::handlingEventOf(made.load()));
    made.load()->release = true;
    worker.join();
}

// A window placed at the screen's corner while its main window was minimised
// (printing minimises it) comes below the main window's title and menu bar
// once the main window is back, in each way it comes back.
TEST_F(Forms, AWindowPlacedWhileItsMainWindowWasAwayComesBelowItsHeadWhenItReturns)
{
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    enum class Back { Normal, Maximised, Shown };
    for (const Back back : {Back::Normal, Back::Maximised, Back::Shown}) {
        SCOPED_TRACE(int(back));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        ui::Form<QMainWindow> main;
        main.menuBar()->addMenu(QStringLiteral("Datei"));
        main.setGeometry(QRect(screen.topLeft() + QPoint(0, 30), QSize(600, 400)));
        main.show();
        settle();
        ui::Form<QWidget> tool(&main, Qt::Tool);
        tool.resize(160, 100);
        tool.show();
        settle();
        if (back == Back::Shown)
            main.hide();
        else
            main.showMinimized();
        settle();
        tool.move(screen.topLeft());
        settle();
        ASSERT_EQ(tool.frameGeometry().topLeft(), screen.topLeft());
        if (back == Back::Maximised)
            main.showMaximized();
        else
            main.showNormal();
        settle();
        const int headBottom = main.menuBar()->mapToGlobal(QPoint(0, main.menuBar()->height())).y();
        EXPECT_GT(headBottom, screen.top());
        EXPECT_GE(tool.frameGeometry().top(), headBottom);
        EXPECT_TRUE(screen.contains(tool.frameGeometry()));
    }
}


namespace {

// A window whose unload handler notes whether it still counts as open, and
// may refuse in Form_Unload itself.
bool g_openDuringUnload = true;
bool g_refuseInUnload = false;

class frmAsked;
ui::FormRef<frmAsked> Asked;

class frmAsked : public ui::Form<QDialog> {
public:
    void Form_Unload(int& Cancel) override
    {
        g_openDuringUnload = Asked.isOpen();
        if (g_refuseInUnload)
            Cancel = 1;
    }
};

}  // namespace

TEST(FormOpen, OpenFromCreationUntilItsUnloadStarts)
{
    enum class End { Unload, CloseBox, RefusedInUnload };
    struct Case {
        const char* name;
        End end;
        bool openAfter;
    };
    const Case cases[] = {
        {"unload", End::Unload, false},
        {"close box", End::CloseBox, false},
        {"refused by Form_Unload", End::RefusedInUnload, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Asked.isOpen());
        Asked->show();
        EXPECT_TRUE(Asked.isOpen());
        g_openDuringUnload = true;
        g_refuseInUnload = c.end == End::RefusedInUnload;
        if (c.end == End::CloseBox)
            Asked->close();
        else
            Asked.unload();
        EXPECT_FALSE(g_openDuringUnload);
        // The close box leaves the window to Qt's later deletion: loaded
        // still, but no longer open.
        EXPECT_EQ(Asked.isOpen(), c.openAfter);
        g_refuseInUnload = false;
        Asked.destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(Asked.loaded());
    }
}
