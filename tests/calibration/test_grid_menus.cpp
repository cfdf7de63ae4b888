// The Grid menus and the reference-point commands following the
// calibration's state.
#include "ToolFixture.h"

#include "calibration/CalibrationModel.h"

using namespace tooltest;

namespace {

// What a row expects of the menus once its calls are done. mnu_Grid and mnuGridmake have no
// enabled field here, because the loop expects both to be enabled in every row, even after false.
struct GridMenuState
{
    bool gridDel;
    bool gridOnOff;
    bool koordinaten;
    // Captions are compared whole, so the & of a shortcut counts: "e&inblenden" and "einblenden"
    // are different results.
    const char* makeCaption;
    const char* onOffCaption;
};

// Each row: the calls made in turn (1 true, 0 false) and the menus after them.
TEST_F(Tool, GridMenusFollowTheCalibration)
{
    struct Case
    {
        std::vector<bool> calls;
        GridMenuState after;
    };
    const Case cases[] = {
        { { true }, { true, true, true, "bearbeiten", "ausblenden" } },
        { { false }, { false, false, false, "erstellen", "e&inblenden" } },
        // Without a calibration the show/hide item keeps the caption it had.
        { { true, false }, { false, false, false, "erstellen", "ausblenden" } },
        { { true, false, true }, { true, true, true, "bearbeiten", "ausblenden" } },
    };
    for (const Case& c : cases) {
        // Back to the design state, with the always-enabled items off.
        tiklon::forms::frmMDI& main = *tiklon::frmMDI;
        // Starting disabled, these items can pass an enabled check below only if the calls
        // switched them on.
        for (ui::MenuItem* item : { main.mnu_Grid, main.mnuGridmake, main.mnuGridDel, main.mnuGridonoff })
            item->setEnabled(false);
        // Starts the other way round, so that the row { false } shows the call switching it off.
        main.mnuKoordinaten->setEnabled(true);
        // Neither expected caption has this &, so the check passes only if the call wrote the
        // caption itself.
        main.mnuGridmake->setCaption(QStringLiteral("&erstellen"));
        main.mnuGridonoff->setCaption(QStringLiteral("e&inblenden"));
        for (bool call : c.calls)
            tiklon::Set_GridMenus(call);
        SCOPED_TRACE(c.calls.size());
        EXPECT_TRUE(main.mnu_Grid->Enabled());
        EXPECT_TRUE(main.mnuGridmake->Enabled());
        EXPECT_EQ(main.mnuGridDel->Enabled(), c.after.gridDel);
        EXPECT_EQ(main.mnuGridonoff->Enabled(), c.after.gridOnOff);
        EXPECT_EQ(main.mnuKoordinaten->Enabled(), c.after.koordinaten);
        EXPECT_EQ(main.mnuGridmake->Caption(), QString::fromUtf8(c.after.makeCaption));
        EXPECT_EQ(main.mnuGridonoff->Caption(), QString::fromUtf8(c.after.onOffCaption));
    }
}

TEST_F(Tool, NoCalibrationClearsGridKindAndTakenMarksOnly)
{
    tiklon::forms::Map& map = openPattern(200, 150);
    tiklon::Dim_Geo_Linien();
    // Each xPix gets its own value (entry 5 holds 50), so a cleared or shifted entry would show up
    // in the check after false.
    for (int i = 1; i <= 9; ++i) {
        tiklon::arrRefPkt[size_t(i)].Status = true;
        tiklon::arrGeoRfPkt[size_t(i)].xPix = 10 * i;
    }
    map.Grid = 18;
    // True comes first to show that the kind and the marks survive it; the clearing below then
    // belongs to false alone.
    tiklon::Set_GridMenus(true);
    EXPECT_EQ(map.Grid, 18);
    EXPECT_TRUE(tiklon::arrRefPkt[5].Status);

    tiklon::Set_GridMenus(false);
    EXPECT_EQ(map.Grid, 0);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_FALSE(tiklon::arrRefPkt[size_t(i)].Status) << i;
        EXPECT_EQ(tiklon::arrGeoRfPkt[size_t(i)].xPix, 10 * i) << i;
    }
    // The closed calibration dialog is not opened for it.
    EXPECT_FALSE(tiklon::frmMDI->Gridfrm);
}

TEST_F(Tool, GridMenusWithoutPointRecordsOrMapWindowStillSetTheMenus)
{
    // With the records gone, entries 1 to 9 no longer exist, so the call must not index them when
    // it clears the marks.
    tiklon::arrRefPkt.clear();
    tiklon::Set_GridMenus(false);
    // Also checks that the call did not load the map window just by reaching for it.
    EXPECT_FALSE(tiklon::Map.loaded());
    EXPECT_EQ(tiklon::frmMDI->mnuGridmake->Caption(), QStringLiteral("erstellen"));
    EXPECT_FALSE(tiklon::frmMDI->mnuGridDel->Enabled());
}

TEST_F(Tool, ToggleGridMenuSwapsShowAndHide)
{
    ui::MenuItem* item = tiklon::frmMDI->mnuGridonoff;
    // The starting caption decides the direction of all three toggles, so the test stops here if
    // it differs.
    ASSERT_EQ(item->Caption(), QStringLiteral("e&inblenden"));
    // The second toggle writes "einblenden" without the &, and the third must still recognise that
    // text as the "show" state.
    const char* const expected[] = { "ausblenden", "einblenden", "ausblenden" };
    for (const char* caption : expected) {
        tiklon::Toggle_GridMenu();
        EXPECT_EQ(item->Caption(), QString::fromLatin1(caption));
    }
}

TEST_F(Tool, ToolbarStateSwitchesTheReferencePointCommands)
{
    tiklon::forms::frmMDI& main = start();
    QAction* ok = main.button(QStringLiteral("Ok"));
    // Qt ignores setChecked on an action that is not checkable, so this has to come first.
    ok->setCheckable(true);
    ok->setChecked(true);
    // Reads the three menu items and their three buttons afresh at each call, so one comparison
    // covers all six.
    const auto commands = [&] {
        return QList<bool> { main.mnuRfpTake->Enabled(), main.mnuRfpDel->Enabled(), main.mnuReset->Enabled(),
            ok->isEnabled(), main.button(QStringLiteral("Del"))->isEnabled(),
            main.button(QStringLiteral("Reset"))->isEnabled() };
    };

    tiklon::Set_ToolbarState(true);
    EXPECT_EQ(commands(), QList<bool>(6, true));
    EXPECT_FALSE(ok->isChecked());
    // Buttons the procedure does not own are left alone.
    EXPECT_FALSE(main.button(QStringLiteral("Grid"))->isEnabled());
    EXPECT_FALSE(main.button(QStringLiteral("Lupe"))->isEnabled());

    // True again changes nothing: its memory is the take item.
    main.button(QStringLiteral("Del"))->setEnabled(false);
    // With mnuRfpTake already enabled the call must leave Del as it is; a call that set everything
    // again would enable it.
    tiklon::Set_ToolbarState(true);
    EXPECT_FALSE(main.button(QStringLiteral("Del"))->isEnabled());
    // Restored so that all six are enabled again and the false below has each of them to switch
    // off.
    main.button(QStringLiteral("Del"))->setEnabled(true);

    // False while "Ok" is pressed releases and disables it.
    ok->setChecked(true);
    tiklon::Set_ToolbarState(false);
    EXPECT_EQ(commands(), QList<bool>(6, false));
    EXPECT_FALSE(ok->isChecked());
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

} // namespace
