/*
 * Shows the main window and checks its initial state: four status bar panels, counted from 1, with
 * their texts and the fourth hidden, plus the MDI area and the toolbar.
 */
#include "mainwindow/frmMDI.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

TEST(MainWindow, StatusBarHasFourPanelsWithTheDatumHidden)
{
    frmMDI->show();
    ASSERT_EQ(frmMDI->InfoBar->panelCount(), 4);
    EXPECT_EQ(frmMDI->InfoBar->panelText(1), QStringLiteral("Laden Sie bitte eine Karte"));
    EXPECT_EQ(frmMDI->InfoBar->panelText(2), QStringLiteral("F1 - Hilfe"));
    EXPECT_EQ(frmMDI->InfoBar->panelText(3), QString());
    EXPECT_TRUE(frmMDI->InfoBar->panelVisible(1));
    EXPECT_FALSE(frmMDI->InfoBar->panelVisible(4));
    EXPECT_NE(frmMDI->mdiArea, nullptr);
    EXPECT_NE(frmMDI->Toolbar1, nullptr);
}
