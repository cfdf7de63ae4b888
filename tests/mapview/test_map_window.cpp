/*
 * Checks how the map window starts, reacts to activation, resizing and maximising, and leaves the
 * main window on unload. Most cases turn on the flag NeuSize: activation leaves it set, and a
 * resize that finds it set rebuilds the view and clears it, while one that finds it unset only
 * adjusts the Tag. A maximised window larger than the picture in both directions is the exception
 * and keeps the flag. The tests therefore set NeuSize by hand just before they resize the frame.
 * They share the global windows Map, frmMDI and Tbl.
 */
#include "MapFixture.h"
#include "mapview/ViewRebuild.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/help/Help.h"
#include "platform/runtime/App.h"
#include "support/TestEnv.h"
#include "table/ColumnDialogs.h"
#include "table/Tbl.h"

#include <gtest/gtest.h>

using namespace mapfixture;

namespace {

TEST(MapWindow, LoadSetsTheStartState)
{
    // Dereferencing Map loads the window without opening a map, so the values below are those
    // loading itself sets.
    forms::Map& map = *Map;
    EXPECT_FLOAT_EQ(map.Bzf, 1.0f);
    EXPECT_EQ(map.kn, 0);
    EXPECT_EQ(map.twipMapBr, 0);
    EXPECT_EQ(map.twipMapHo, 0);
    EXPECT_EQ(map.DrawBreite, 2);
    EXPECT_EQ(map.surface().DrawWidth(), 2);
    EXPECT_FALSE(map.SchriftPerspex);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(map.MapClip[i].Tag, QStringLiteral("0")) << i;
        EXPECT_TRUE(map.MapClip[i].isEmpty()) << i;
    }
    EXPECT_TRUE(frmMDI->Hell);
    EXPECT_TRUE(frmMDI->mnuBildHell->isChecked());
    EXPECT_FALSE(frmMDI->mnuBildDunkel->isChecked());
    EXPECT_EQ(frmMDI->HelpContextID, 1);
    EXPECT_EQ(frmMDI->InfoBar->panelText(1), QStringLiteral("Texteintrag: r. Maustaste"));
    EXPECT_EQ(frmMDI->InfoBar->panelText(2), QStringLiteral("Bildeintrag: SHIFT + r. Maustaste "));
    EXPECT_EQ(frmMDI->InfoBar->panelText(3),
              vb::ProgramFolder() + QStringLiteral("/TEMP.MDB = temporäre Sicherungskopie der Tabelle"));
    EXPECT_EQ(map.Text2->toolTip(), QStringLiteral("Sie können Text, Schriftart und Farben verändern oder diesen "
                                                   "Eintrag verschieben bzw. löschen - F1 Hilfe"));
    EXPECT_EQ(map.HScroller->minimum(), 0);
    EXPECT_EQ(map.HScroller->maximum(), 100);
    EXPECT_EQ(map.VScroller->maximum(), 100);
    // Asserted, not expected, because the next line dereferences the frame.
    ASSERT_NE(frameOf(map), nullptr) << "the map window is a child of the main window";
    EXPECT_EQ(frameOf(map)->mdiArea(), frmMDI->mdiArea);
}

TEST(MapWindow, ActivationRebuildsTheViewAndSetsTheHelpFile)
{
    forms::Map& map = openMap(blockMap(300, 200, 50));
    map.Tag = QStringLiteral("MDI");
    map.Form_Activate();
    EXPECT_EQ(map.Tag, QStringLiteral("Map"));
    EXPECT_EQ(vb::App::HelpFile(), help::mainHelpFile());
    // At 300 × 200 the picture fits the window, so the visible part is the whole picture.
    EXPECT_EQ(map.ViewBr, 300);
    EXPECT_EQ(map.ViewHo, 200);
    EXPECT_TRUE(map.NeuSize);
}

TEST(MapWindow, ResizeWithoutNeuSizeChangesOnlyTheTag)
{
    forms::Map& map = openMap(blockMap(300, 200, 50));
    struct Case {
        QString before, after;
    };
    // Only the Tag MDI survives a resize; an empty one and Grid both become Map.
    for (const Case& c : {Case{QString(), QStringLiteral("Map")}, {QStringLiteral("MDI"), QStringLiteral("MDI")},
                          {QStringLiteral("Grid"), QStringLiteral("Map")}}) {
        map.Tag = c.before;
        map.NeuSize = false;
        // 7 is a marker: the full resize would reset it to 0.
        map.XCross = 7;
        // The size is changed relative to the current one, so every round is a real change and
        // sends a resize event.
        frameOf(map)->resize(frameOf(map)->size() + QSize(13, 11));
        EXPECT_EQ(map.Tag, c.after);
        EXPECT_EQ(map.XCross, 7);
        EXPECT_EQ(map.ViewBr, 0) << "no view rebuild";
    }
}

TEST(MapWindow, ResizeWithNeuSizeRebuildsAndClearsTheClick)
{
    forms::Map& map = openMap(blockMap(600, 400, 50));
    mapview::Update_MapView();
    map.NeuSize = true;
    map.XCross = 5;
    map.YCross = 6;
    map.Eckneu = false;
    // 300 × 250 is smaller than the 600 × 400 picture both ways, so the full resize runs.
    frameOf(map)->resize(300, 250);
    EXPECT_EQ(map.XCross, 0);
    EXPECT_EQ(map.YCross, 0);
    EXPECT_TRUE(map.Eckneu);
    EXPECT_FALSE(map.NeuSize);
}

TEST(MapWindow, ResizeEndsVertexEditing)
{
    forms::Map& map = openMap(blockMap(600, 400, 50));
    mapview::Update_MapView();
    // Editing is simulated by setting the flag and showing one handle and the shape label; the
    // resize must undo all three.
    map.PolyAkt = true;
    map.lblHandle[3]->show();
    map.lblShape->show();
    map.NeuSize = true;
    frameOf(map)->resize(300, 250);
    EXPECT_FALSE(map.PolyAkt);
    EXPECT_FALSE(map.lblHandle[3]->isVisible());
    EXPECT_FALSE(map.lblShape->isVisible());
}

TEST(MapWindow, AMaximisedWindowLargerThanThePictureKeepsNeuSize)
{
    forms::Map& map = openMap(blockMap(300, 200, 50));
    mapview::Update_MapView();
    map.NeuSize = true;
    frameOf(map)->showMaximized();
    // The picture is smaller both ways, so the flag stays set for the next resize.
    EXPECT_TRUE(map.NeuSize);
    EXPECT_EQ(map.ScrBrX, 0);
}

TEST(MapWindow, AMaximisedWindowLargerOneWayOnlyRunsTheFullResize)
{
    // 300 wide fits but 3000 high does not; the exception needs both, so the flag is used up.
    forms::Map& map = openMap(blockMap(300, 3000, 50));
    mapview::Update_MapView();
    map.NeuSize = true;
    frameOf(map)->showMaximized();
    EXPECT_FALSE(map.NeuSize);
}

TEST(MapWindow, MaximisingWithTheColumnWindowOpenMaximisesTheTable)
{
    forms::Map& map = openMap(blockMap(300, 200, 50));
    // Loads the table window, which has to exist to be maximised in the map's place.
    Tbl.get();
    frameOf(map)->resize(600, 500);  // as the window fitting leaves it
    mapview::Update_MapView();
    ::frmSpalteDel->show();
    ASSERT_TRUE(frmMDI->SpalteDelfrm());
    map.NeuSize = true;
    frameOf(map)->showMaximized();
    // Lets queued events run before the window states are read.
    QApplication::processEvents();
    EXPECT_EQ(ui::WindowState(&map), ui::vbMinimized);
    EXPECT_EQ(ui::WindowState(Tbl.get()), ui::vbMaximized);
    ::frmSpalteDel.unload();
}

TEST(MapWindow, UnloadRemovesTheFrameFromTheMainWindow)
{
    openMap(blockMap(100, 100, 50));
    ASSERT_EQ(frmMDI->mdiArea->subWindowList().size(), 1);
    Map.unload();
    // loaded() only asks; dereferencing Map here would load the window again.
    EXPECT_FALSE(Map.loaded());
    EXPECT_TRUE(frmMDI->mdiArea->subWindowList().isEmpty());
}

}  // namespace
