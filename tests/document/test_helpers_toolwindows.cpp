// Bringing the open tool windows back to the front.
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

TEST_F(ToolWindowsTest, InfoAndFillWindowsComeToTheFrontInTableOrder)
{
    frmMDI->Fillfrm = true;
    ::frmInfo.get();
    doc::Show_ToolWindows();
    EXPECT_TRUE(frmMDI->AForm);
    EXPECT_EQ(raised_, (std::vector<ToolWindow>{ToolWindow::frmInfo, ToolWindow::frmFill}));
}

TEST_F(ToolWindowsTest, EveryOpenFlagIsHonoured)
{
    auto& mdi = *frmMDI;
    mdi.Optionfrm = -1;
    mdi.DistanzShow = true;
    ::frmInfo.get();
    mdi.frmMassShow = true;
    mdi.BildZoomShow = true;
    mdi.PolyDraw = 2;
    mdi.FlchKord = true;
    mdi.SpalteDelfrm = true;
    mdi.Fillfrm = true;
    // Without a line in a table the line-style window says so, twice, and stays.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    ::frmLnStil.get();
    ::frmLineEndpunkte.get();
    doc::Show_ToolWindows();
    ASSERT_EQ(raised_.size(), 11u);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(raised_[i], ToolWindow(i));

    // A negative drawing state counts as no figure window.
    raised_.clear();
    mdi.Optionfrm = 0;
    mdi.DistanzShow = mdi.frmMassShow = mdi.BildZoomShow = false;
    mdi.FlchKord = mdi.SpalteDelfrm = mdi.Fillfrm = false;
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
