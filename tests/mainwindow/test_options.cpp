// The options dialog: the toolbar's place, captions, pictures and
// visibility, the unit options, the palette page, the tips and Ctrl+Tab.
#include "coordinates/GridValues.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/Settings.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mainwindow/frmOptions.h"
#include "mapview/Map.h"
#include "mapview/RedrawFixture.h"
#include "platform/ui/FormGeometry.h"
#include "platform/runtime/FileOps.h"
#include "support/Shots.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

ui::Toolbar& bar()
{
    return *frmMDI->Toolbar1;
}

// Rereads the settings file from disk at each call, so a test sees what the program has written by
// then. A file that can't be opened gives an empty string: contains() then fails, but a check that
// text is absent would pass, so such a check needs a positive one beside it.
QString ini()
{
    QFile file(mainwindow::iniPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll());
}

// The main window without a map, the normal layout at the top, a settings
// file with a toolbar line.
forms::frmOptions& openOptions()
{
    // WriteOnly truncates the file, so settings left by an earlier test don't carry over.
    QFile file(mainwindow::iniPath());
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a reference can't do.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("TLB: vbAlignTop\r\nTipps: TippsNo\r\n");
    // Closed by hand so that the buffered lines are on disk before the program reads or rewrites
    // the file.
    file.close();
    frmMDI->show();
    frmMDI->setToolbarAlign(1);
    mainwindow::Set_Toolbar(false, 0);
    QApplication::processEvents();
    // Comes last because the dialog loads here and its boxes are expected to match the toolbar as
    // just set up.
    return *frmOptions;
}

// Buttons count from 1, so the loop includes count() itself. A toolbar without buttons also gives
// true.
bool captionsEmpty()
{
    for (int i = 1; i <= bar().count(); ++i)
        if (!bar().Buttons(i).Caption().isEmpty())
            return false;
    return true;
}

}  // namespace

TEST(Options, LeftEdgeAndBackToTheTop)
{
    forms::frmOptions& o = openOptions();
    ASSERT_TRUE(o.ckText->isChecked());
    ASSERT_TRUE(o.optOben->isChecked());
    // The answer is queued before the click because the message comes up while click() is still
    // running.
    testenv::host().answerMessage(ui::vbOK);
    o.optLinks->click();
    const auto shown = testenv::host().shown(ui::TestUiHost::Kind::Message);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("Bei seitlicher Anordnung der Symbolleiste werden nur Symbole ohne Text angezeigt."));
    EXPECT_EQ(shown[0].title, QStringLiteral("Info"));
    EXPECT_EQ(shown[0].style, ui::vbInformation);
    EXPECT_FALSE(o.ckText->isChecked());
    EXPECT_FALSE(o.ckText->isEnabled());
    // The alignment numbers in these tests are 1 for the top, 3 for the left and 4 for the right.
    EXPECT_EQ(frmMDI->toolbarAlign(), 3);
    EXPECT_TRUE(captionsEmpty());
    EXPECT_TRUE(ini().contains(QStringLiteral("TLB: vbAlignLeft")));

    o.optOben->click();
    EXPECT_TRUE(o.ckText->isEnabled());
    // Going back to the top makes the box usable again but doesn't tick it; the captions stay off
    // until the user asks for them.
    EXPECT_FALSE(o.ckText->isChecked());
    EXPECT_EQ(frmMDI->toolbarAlign(), 1);
    EXPECT_TRUE(ini().contains(QStringLiteral("TLB: vbAlignTop")));
    // The old line must be replaced, not followed by a second one.
    EXPECT_FALSE(ini().contains(QStringLiteral("vbAlignLeft")));
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("oM"));
    // Still the one message from the way to the left edge; the way back raised none.
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Message).size(), 1);
}

// The dialog as it opens over the normal layout (docs/options-dialog.png):
// the toolbar's page, its settings as the toolbar stands.
TEST(Options, OpensOnTheToolbarPageWithTheToolbarsSettings)
{
    forms::frmOptions& o = openOptions();
    o.show();
    QApplication::processEvents();
    const auto* tabs = o.findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Symbolleiste"));
    EXPECT_TRUE(o.optOben->isChecked());
    EXPECT_TRUE(o.ckText->isChecked());
    EXPECT_TRUE(o.ckBild->isChecked());
    EXPECT_TRUE(o.ckSichtbar->isChecked());
    EXPECT_TRUE(shots::save(o, "options-dialog"));
}

TEST(Options, TheToolbarStandsWhereTheDialogPutItAfterARestart)
{
    forms::frmOptions& o = openOptions();
    o.ckText->click();  // cleared: no message on the way to the edge
    o.optRechts->click();
    EXPECT_TRUE(testenv::host().shown().isEmpty());
    ui::unloadAllForms(ui::vbFormCode, true);
    frmMDI->show();
    // The new main window starts at the top, so the 4 below can come only from the settings file
    // through Read_Ini().
    EXPECT_EQ(frmMDI->toolbarAlign(), 1);
    mainwindow::Read_Ini();
    EXPECT_EQ(frmMDI->toolbarAlign(), 4);
}

// The visibility box works at once, without "Übernehmen". isHidden() is asked because it tells
// whether the bar itself was hidden, whatever the state of its parent window.
TEST(Options, HidingTheToolbarDisablesItsPage)
{
    forms::frmOptions& o = openOptions();
    o.ckSichtbar->click();
    EXPECT_TRUE(bar().isHidden());
    for (QWidget* w : std::initializer_list<QWidget*>{o.ckText, o.ckBild, o.optOben, o.optUnten, o.optLinks,
                                                      o.optRechts, o.optRelief, o.optFlach})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    // "Übernehmen" with the box cleared only hides.
    o.cmdApply->click();
    EXPECT_TRUE(bar().isHidden());
    EXPECT_EQ(bar().Buttons(1).Image(), 1);
    o.ckSichtbar->click();
    EXPECT_FALSE(bar().isHidden());
    EXPECT_TRUE(o.optRelief->isEnabled());
}

// The picture box waits for "Übernehmen": the first button's Image stays 1 after the click and
// drops to 0 on applying, when the image list goes too.
TEST(Options, PicturesGoOnlyWithApply)
{
    forms::frmOptions& o = openOptions();
    o.ckBild->click();
    EXPECT_EQ(bar().Buttons(1).Image(), 1);
    o.cmdApply->click();
    EXPECT_EQ(bar().Buttons(1).Image(), 0);
    EXPECT_EQ(bar().imageList(), nullptr);
    // The captions stay.
    EXPECT_EQ(bar().Buttons(1).Caption(), QStringLiteral("Karte"));
    o.cmdOK->click();
    // loaded() asks without loading; going through the dialog with * or -> would bring it back.
    EXPECT_FALSE(frmOptions.loaded());
}

// "OK" closes and applies nothing, as the help page of the window says.
TEST(Options, OkAppliesNothingAndItsHelpPageSaysSo)
{
    QFile page(QStringLiteral(VK_SOURCE_DIR "/resources/help/html/Optionen.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // simplified() turns line breaks and runs of blanks into single spaces, so the sentence
    // matches however the HTML is wrapped.
    const QString text = QString::fromUtf8(page.readAll()).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("<b>OK</b> und <b>Abbrechen</b> schließen das Fenster; was bis dahin "
                                             "nicht übernommen wurde, bleibt wie es war.")));
    EXPECT_FALSE(text.contains(QStringLiteral("<b>OK</b> wendet")));

    forms::frmOptions& o = openOptions();
    o.ckBild->click();
    o.cmdOK->click();
    EXPECT_FALSE(frmOptions.loaded());
    EXPECT_EQ(bar().Buttons(1).Image(), 1);
    EXPECT_NE(bar().imageList(), nullptr);
}

TEST(Options, PalettePageApplyWritesThePaletteFile)
{
    forms::frmOptions& o = openOptions();
    const QString file = testenv::programFolder() + QStringLiteral("/MAP-Farb");
    // A file left from an earlier run would make the later exists() check pass without any
    // writing.
    QFile::remove(file);
    o.tbsOptions->setCurrentIndex(3);
    // Applying on page 3 must leave the palette alone; the same button writes the file when page 2
    // is current.
    o.cmdApply->click();
    EXPECT_FALSE(QFile::exists(file));
    o.tbsOptions->setCurrentIndex(2);
    // isVisibleTo() answers as if the dialog were on screen, so the page can be checked without
    // showing it.
    EXPECT_TRUE(o.picOptions[2]->isVisibleTo(&o));
    EXPECT_FALSE(o.picOptions[0]->isVisibleTo(&o));
    o.cmdApply->click();
    EXPECT_TRUE(QFile::exists(file));
}

// Starts on index 3, the last tab, so the first key press wraps to 0 and the second goes on to 1.
// The enabled page moves along with the tab.
TEST(Options, CtrlTabGoesRoundTheTabs)
{
    forms::frmOptions& o = openOptions();
    o.tbsOptions->setCurrentIndex(3);
    QTest::keyClick(&o, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(o.tbsOptions->currentIndex(), 0);
    EXPECT_TRUE(o.picOptions[0]->isEnabled());
    EXPECT_FALSE(o.picOptions[3]->isEnabled());
    QTest::keyClick(&o, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(o.tbsOptions->currentIndex(), 1);
}

TEST(Options, UnitOptionsFollowScaleAndGrid)
{
    // Without a map: both disabled and no map window made.
    {
        forms::frmOptions& o = openOptions();
        EXPECT_FALSE(o.optMetr->isEnabled());
        EXPECT_FALSE(o.optKoord->isEnabled());
        EXPECT_TRUE(o.optPixel->isChecked());
        EXPECT_FALSE(Map.loaded());
        frmOptions.unload();
    }
    // In these rows the metric option follows the scale alone and the coordinate option the grid
    // alone: grid 22 without a scale gives off and on, grid 19 with a scale gives on and off.
    const struct {
        bool scale;
        int grid;
        bool metr, koord;
    } cases[] = {{false, 0, false, false}, {true, 18, true, true},   {true, 20, true, true},
                 {false, 22, false, true}, {true, 19, true, false}, {true, 0, true, false}};
    for (const auto& c : cases) {
        Map->Masstab = c.scale;
        Map->Grid = c.grid;
        forms::frmOptions& o = *frmOptions;
        // Pages that aren't current may be disabled, and Qt reports a child of a disabled widget
        // as disabled, so the unit page is brought up before asking.
        o.tbsOptions->setCurrentIndex(1);
        EXPECT_EQ(o.optMetr->isEnabled(), c.metr) << c.grid;
        EXPECT_EQ(o.optKoord->isEnabled(), c.koord) << c.grid;
        // Unloading makes the next round load a fresh dialog that sees the new scale and grid.
        frmOptions.unload();
    }
    // Set while the dialog is unloaded, so that the next load picks it up: 1 ticks the metric
    // option. Clicking the pixel option then writes 0 at once, without "Übernehmen".
    coordinates::nPosEinheit = 1;
    EXPECT_TRUE(frmOptions->optMetr->isChecked());
    frmOptions->tbsOptions->setCurrentIndex(1);
    frmOptions->optPixel->click();
    EXPECT_EQ(coordinates::nPosEinheit, 0);
}

TEST(Options, TipsBoxOpensClearedAndOneClickSwitchesThemOn)
{
    forms::frmOptions& o = openOptions();
    frmMDI->ShowTipps = true;
    // The box gets its state on loading, so the dialog must be loaded again after ShowTipps
    // changes.
    frmOptions.unload();
    forms::frmOptions& again = *frmOptions;
    (void)o;
    EXPECT_FALSE(again.ckTipps->isChecked());
    again.tbsOptions->setCurrentIndex(3);
    again.ckTipps->click();
    EXPECT_TRUE(frmMDI->ShowTipps);
    // ShowTipps was true before the click, so it is the file, seeded with TippsNo, that shows the
    // click took effect.
    EXPECT_TRUE(ini().contains(QStringLiteral("TippsYes"))) << ini().toStdString();
    again.ckNoSpace->click();
    EXPECT_TRUE(frmMDI->NoSpace);
}

TEST(Options, OpenFlagWhileLoaded)
{
    // The reference isn't needed; loading the dialog, even without showing it, is what sets the
    // flag.
    openOptions();
    EXPECT_NE(frmMDI->Optionfrm, 0);
    EXPECT_TRUE(frmMDI->AForm);
    frmOptions->cmdCancel->click();
    EXPECT_FALSE(frmOptions.loaded());
    EXPECT_EQ(frmMDI->Optionfrm, 0);
    // "&Optionen" opens it.
    frmMDI->mnuOptions->trigger();
    EXPECT_TRUE(frmOptions.loaded());
}

TEST(Options, TheMapWindowStaysInsideWhenTheToolbarMoves)
{
    // A map larger than the client area: the fitted window fills it.
    redrawfixture::Row head = redrawfixture::header();
    head[7] = 2000;
    head[8] = 1500;
    forms::Map& map = redrawfixture::openMap({head}, QSize(2000, 1500));
    ui::setWindowState(&map, ui::vbNormal);
    Fenster_Einpassen();
    frmMDI->setToolbarAlign(1);
    QApplication::processEvents();
    forms::frmOptions& o = *frmOptions;
    // The message 508 comes once, on the way to the first side.
    testenv::host().answerMessage(ui::vbOK);
    // The toolbar starts at the top, so the top comes last and each click really moves it.
    for (QRadioButton* place : {o.optLinks, o.optRechts, o.optUnten, o.optOben}) {
        place->click();
        // The layout must settle first, or the client area would still have its old size.
        QApplication::processEvents();
        const QRect area = frmMDI->mdiArea->viewport()->rect();
        // contains() accepts touching edges, so a window that exactly fills the area passes.
        EXPECT_TRUE(area.contains(ui::formFrame(&map)->geometry())) << place->text().toStdString();
    }
}
