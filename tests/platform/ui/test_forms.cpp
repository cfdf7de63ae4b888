#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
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
