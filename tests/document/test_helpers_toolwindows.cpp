// Bringing the open tool windows back to the front.
#include "analysis/MeasureWindows.h"
#include "document/ToolWindows.h"
#include "entries/InfoWindow.h"
#include "entries/LineEndsWindow.h"
#include "entries/LineStyleWindow.h"
#include "mainwindow/frmMDI.h"
#include "support/TestEnv.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using doc::ToolWindow;

// Registers every tool window as a plain widget that notes when it is asked for.
class ToolWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i <= int(ToolWindow::frmLineEndpunkte); ++i) {
            widgets_[i] = std::make_unique<QWidget>();
            doc::registerToolWindow(ToolWindow(i), [this, i]() -> QWidget* {
                raised_.push_back(ToolWindow(i));
                return widgets_[i].get();
            });
        }
    }

    void TearDown() override
    {
        for (int i = 0; i <= int(ToolWindow::frmLineEndpunkte); ++i)
            doc::registerToolWindow(ToolWindow(i), nullptr);
    }

    std::unique_ptr<QWidget> widgets_[int(ToolWindow::frmLineEndpunkte) + 1];
    std::vector<ToolWindow> raised_;
};

TEST_F(ToolWindowsTest, NoneOpenClearsAFormAndRaisesNothing)
{
    frmMDI->AForm = true;
    doc::Show_ToolWindows();
    EXPECT_FALSE(frmMDI->AForm);
    EXPECT_TRUE(raised_.empty());
}

TEST_F(ToolWindowsTest, DistanceAndInfoWindowsComeToTheFrontInTableOrder)
{
    ::frmInfo.get();
    ::frmDistanz.get();
    doc::Show_ToolWindows();
    EXPECT_TRUE(frmMDI->AForm);
    EXPECT_EQ(raised_, (std::vector<ToolWindow>{ToolWindow::frmDistanz, ToolWindow::frmInfo}));
    ::frmDistanz.unload();
    ::frmInfo.unload();
}

// Each window is asked whether it is open; those that need a map to open
// are asked in their own windows' tests.
TEST_F(ToolWindowsTest, EveryOpenWindowIsHonoured)
{
    auto& mdi = *frmMDI;
    mdi.Optionfrm = -1;
    ::frmDistanz.get();
    ::frmInfo.get();
    mdi.PolyDraw = 2;
    // Without a line in a table the line-style window says so, twice, and stays.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    ::frmLnStil.get();
    ::frmLineEndpunkte.get();
    doc::Show_ToolWindows();
    EXPECT_EQ(raised_, (std::vector<ToolWindow>{ToolWindow::frmOptions, ToolWindow::frmDistanz, ToolWindow::frmInfo,
                                                ToolWindow::frmFigurDraw, ToolWindow::frmLnStil,
                                                ToolWindow::frmLineEndpunkte}));

    // A negative drawing state counts as no figure window.
    raised_.clear();
    mdi.Optionfrm = 0;
    ::frmDistanz.unload();
    ::frmInfo.unload();
    ::frmLnStil.unload();
    ::frmLineEndpunkte.unload();
    // Their unloads bring the others to the front themselves.
    raised_.clear();
    mdi.PolyDraw = -1;
    doc::Show_ToolWindows();
    EXPECT_TRUE(raised_.empty());
    EXPECT_FALSE(mdi.AForm);
}

TEST(ToolWindows, AnOpenWindowWithoutItsModuleStillSetsAForm)
{
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    ::frmLnStil.get();
    doc::Show_ToolWindows();
    EXPECT_TRUE(frmMDI->AForm);
}

}  // namespace
