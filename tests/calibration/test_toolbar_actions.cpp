// The toolbar's button actions, the magnifier switch and the status-bar
// hints over the buttons.
#include "ToolFixture.h"

#include "calibration/CalibrationModel.h"
#include "platform/ui/MousePointer.h"
#include "support/MenuWatch.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace tooltest;

namespace {

// Looks the action up in the loaded main window, so each test here calls start() before its first
// use.
QAction* buttonOf(const char* key)
{
    return tiklon::frmMDI->button(QString::fromLatin1(key));
}

// Panels count from 1 but the list from 0: panel 1 is at index 0, and mid(0, 3) leaves out panel
// 4, which reads "Kartendatum" under every hint in the table below.
QStringList panels()
{
    QStringList texts;
    for (int i = 1; i <= 4; ++i)
        texts << tiklon::frmMDI->InfoBar->panelText(i);
    return texts;
}

// Runs the whole table in one start with no map open, so "Map" must give its loading hint.
// Neighbouring rows have different codes, which makes each move write its hint afresh.
TEST_F(Tool, ToolbarHintsForEveryButton)
{
    struct Case
    {
        const char* key;
        // What InfoBar->Tag must hold after the move. It can differ from the key: "Grid" leaves
        // "Grd" and "Farbe" leaves "fa".
        const char* code;
        const char* p1;
        const char* p2;
        const char* p3;
        int help; // -1: unchanged
    };
    const Case cases[] = {
        { "Map", "Mlo", "Karte laden ", "", "F1 - Hilfe", 35 },
        { "Ok", "Ok", "Referenzpunkt übernehmen", "", "", -1 },
        { "Grid", "Grd", "Koordinatensystem erstellen", "", "", -1 },
        { "Del", "Del", "aktuellen Karteneintrag löschen", "", "", 1 },
        { "Reset", "Res", "Reset:", "Alle Referenzpunkte werden gelöscht!", "", 1 },
        { "LnDigi", "Dig", "geografische Koordinatenlinie digitalisieren", "", "", 1 },
        { "Schrift", "Fo", "Schriftart für den nächsten Texteintrag auswählen", "", "F1 - Hilfe", 90 },
        { "Farbe", "fa", "Farbe der Koordinatenlinien wählen", "", "F1 - Hilfe", 80 },
        { "Breite", "br", "Breite der Koordinatenlinien wählen", "", "F1 - Hilfe", 180 },
        { "Lupe", "Lp", "linke Maustaste:  hineinzoomen", "rechte Maustaste: herauszoomen", "F1 - Hilfe",
            17 },
    };
    tiklon::forms::frmMDI& main = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Set anew for each row so that -1 can be checked: "Ok" follows "Map", which sets 35, and
        // without this line it would find 35 instead of 555.
        main.HelpContextID = 555;
        main.Toolbar1_MouseMove(buttonOf(c.key));
        EXPECT_EQ(main.InfoBar->Tag, QString::fromLatin1(c.code));
        // The texts hold umlauts, which fromLatin1 would split into two characters each; the codes
        // above are plain ASCII.
        EXPECT_EQ(panels(),
            (QStringList { QString::fromUtf8(c.p1), QString::fromUtf8(c.p2), QString::fromUtf8(c.p3),
                QStringLiteral("Kartendatum") }));
        EXPECT_EQ(main.HelpContextID, c.help < 0 ? 555 : c.help);
    }
    EXPECT_EQ(buttonOf("Map")->toolTip(), QStringLiteral("Karte laden "));
    // The "Schrift" hint does not load the map window.
    EXPECT_FALSE(tiklon::Map.loaded());
}

TEST_F(Tool, ToolbarHintIsWrittenOncePerCode)
{
    tiklon::forms::frmMDI& main = start();
    main.Toolbar1_MouseMove(buttonOf("Reset"));
    // Text and help number are changed by hand so that a second write would show: it would bring
    // back "Reset:" and 1.
    main.InfoBar->setPanelText(1, QStringLiteral("anders"));
    main.HelpContextID = 7;
    main.Toolbar1_MouseMove(buttonOf("Reset")); // still over the same button
    EXPECT_EQ(main.InfoBar->panelText(1), QStringLiteral("anders"));
    EXPECT_EQ(main.HelpContextID, 7);

    // A separator clears the panels and keeps the code.
    main.Toolbar1_MouseMove(buttonOf("Sep4"));
    EXPECT_EQ(panels().mid(0, 3), QStringList(3, QString()));
    EXPECT_EQ(main.InfoBar->Tag, QStringLiteral("Res"));
    // The separator left "Res" in the tag, so coming back to "Reset" counts as the same button and
    // the cleared panels stay empty.
    main.Toolbar1_MouseMove(buttonOf("Reset"));
    EXPECT_EQ(panels().mid(0, 3), QStringList(3, QString()));

    // Nothing under the pointer changes nothing.
    main.Toolbar1_MouseMove(nullptr);
    EXPECT_EQ(main.InfoBar->Tag, QStringLiteral("Res"));
}

TEST_F(Tool, MapHintWrittenWithoutAMapStaysUntilAnotherHint)
{
    tiklon::forms::frmMDI& main = start();
    main.Toolbar1_MouseMove(buttonOf("Map"));
    openPattern(120, 80);
    ASSERT_TRUE(main.karte);
    // A map is open now, but the tag still holds the code of the first move, so the older text
    // stays.
    main.Toolbar1_MouseMove(buttonOf("Map"));
    EXPECT_EQ(main.InfoBar->panelText(1), QStringLiteral("Karte laden "));
    // The detour changes the code, so the next move over "Map" writes again, this time with the
    // map open: help 37 instead of 35, and a new tooltip.
    main.Toolbar1_MouseMove(buttonOf("Grid"));
    main.Toolbar1_MouseMove(buttonOf("Map"));
    EXPECT_EQ(main.InfoBar->panelText(1), QStringLiteral("Karte und Einträge werden neu gezeichnet"));
    EXPECT_EQ(main.HelpContextID, 37);
    EXPECT_EQ(buttonOf("Map")->toolTip(), QStringLiteral("Karte aktualisieren "));
}

TEST_F(Tool, PointerOverTheToolbarShowsTheHintOfDisabledButtons)
{
    tiklon::forms::frmMDI& main = start();
    main.show();
    QAction* reset = buttonOf("Reset");
    // Without this precondition the test would prove nothing about disabled buttons.
    ASSERT_FALSE(reset->isEnabled());
    QWidget* widget = main.Toolbar1->widgetForAction(reset);
    ASSERT_NE(widget, nullptr);
    const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent move(
        QEvent::MouseMove, inside, widget->mapToGlobal(inside), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Sent to the button's widget instead of calling Toolbar1_MouseMove, to cover the way from the
    // Qt event to the hint. A disabled widget does not run its own mouse handlers, so the hint
    // must not depend on them.
    QCoreApplication::sendEvent(widget, &move);
    EXPECT_EQ(main.InfoBar->Tag, QStringLiteral("Res"));
}

TEST_F(Tool, MapButtonOpensTheMapMenuOrRedraws)
{
    tiklon::forms::frmMDI& main = start();
    main.show();
    main.Toolbar1_MouseUp(1, buttonOf("Map"));
    EXPECT_EQ(main.menuBar()->activeAction(), main.mnuKarte);
    main.menuBar()->setActiveAction(nullptr);

    tiklon::forms::Map& map = openPattern(200, 150);
    map.surface().Line(0, 0, 50, 50); // drawn over the picture, gone after a redraw
    // The line from 0,0 to 50,50 passes through 10,10, so this keeps the line's colour; the redraw
    // must put the picture's pixel back there.
    const QRgb before = shown(10, 10);
    main.Toolbar1_MouseUp(1, buttonOf("Map"));
    EXPECT_NE(shown(10, 10), before);
    EXPECT_EQ(shown(10, 10), patternPicture(200, 150).pixel(10, 10) | 0xff000000u);
}

TEST_F(Tool, MagnifierSwitchesOnLeftReleaseAndRightReleaseShowsTheZoomMenu)
{
    tiklon::forms::frmMDI& main = start();
    QAction* lupe = buttonOf("Lupe");
    // No map is open, so the button is enabled by hand; a release on a disabled one does nothing.
    lupe->setEnabled(true);
    main.show();
    // The zoom pop-up closes as soon as it shows.
    struct Watch : QObject
    {
        bool shown = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* popup = qobject_cast<QMenu*>(watched);
            if (popup && event->type() == QEvent::Show
                && popup->objectName() == QLatin1String("mnuZoomPopup")) {
                shown = true;
                // Queued instead of closed at once, because the menu is still handling its Show
                // event. If the menu waits in an event loop of its own, that loop runs the timer
                // and lets the release handler return.
                QTimer::singleShot(0, popup, &QMenu::close);
            }
            return false;
        }
    } watch;
    // A filter on the application sees the events of all widgets, so the pop-up need not be known
    // beforehand.
    qApp->installEventFilter(&watch);
    main.Toolbar1_MouseUp(2, lupe);
    qApp->removeEventFilter(&watch);
    EXPECT_TRUE(watch.shown);
    EXPECT_EQ(tiklon::forms::frmMDI::buttonTag(lupe), QStringLiteral("aus"));

    // Button 1 is the left one, 2 the right. Two left releases take the tag from "aus" to "ein"
    // and back, and the check mark and mouse pointer must follow each time.
    main.Toolbar1_MouseUp(1, lupe);
    EXPECT_EQ(tiklon::forms::frmMDI::buttonTag(lupe), QStringLiteral("ein"));
    EXPECT_TRUE(lupe->isChecked());
    EXPECT_EQ(ui::mousePointer(&main), ui::vbCustom);

    main.Toolbar1_MouseUp(1, lupe);
    EXPECT_EQ(tiklon::forms::frmMDI::buttonTag(lupe), QStringLiteral("aus"));
    EXPECT_FALSE(lupe->isChecked());
    EXPECT_EQ(ui::mousePointer(&main), ui::vbDefault);
}

// A right click on "Lupe" as the window system delivers it: the zoom menu
// pops up, never Qt's own toolbar menu (one ticked "Toolbar1", whose
// unticking hides the toolbar), and the magnifier stays as it was.
TEST_F(Tool, RightClickOnLupeThroughTheWindowShowsTheZoomMenu)
{
    tiklon::forms::frmMDI& main = start();
    QAction* lupe = buttonOf("Lupe");
    lupe->setEnabled(true);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QWidget* button = main.Toolbar1->widgetForAction(lupe);
    ASSERT_NE(button, nullptr);
    {
        testenv::MenuWatch watch;
        // The click goes to the native window, so Qt itself finds the widget beneath and sends any
        // context menu event; the position must therefore be in main window coordinates.
        QTest::mouseClick(main.windowHandle(), Qt::RightButton, {}, button->mapTo(&main, button->rect().center()));
        QCoreApplication::processEvents();
        EXPECT_EQ(watch.shown, QStringList{QStringLiteral("mnuZoomPopup")});
    }
    EXPECT_EQ(tiklon::forms::frmMDI::buttonTag(lupe), QStringLiteral("aus"));
    EXPECT_TRUE(main.Toolbar1->isVisible());
    // Nor on the menu bar.
    {
        // A second watch in its own block starts with an empty list, so the zoom menu seen above
        // does not count here.
        testenv::MenuWatch watch;
        QMenuBar* bar = main.menuBar();
        QTest::mouseClick(main.windowHandle(), Qt::RightButton, {},
                          bar->mapTo(&main, QPoint(bar->width() - 5, bar->height() / 2)));
        QCoreApplication::processEvents();
        EXPECT_TRUE(watch.shown.isEmpty()) << watch.shown.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(Tool, DisabledButtonsDoNothingAndResetAnsweredNoKeepsThePoints)
{
    tiklon::forms::frmMDI& main = start();
    tiklon::Dim_Geo_Linien();
    // 44 is a marker: it must outlast the answer "No" and become 0 after "Yes".
    tiklon::arrGeoRfPkt[4].xPix = 44;
    QAction* reset = buttonOf("Reset");
    ASSERT_FALSE(reset->isEnabled());
    // The direct call goes round Qt's own blocking of disabled buttons, so the handler itself has
    // to check the state.
    main.Toolbar1_MouseUp(1, reset);
    EXPECT_TRUE(testenv::host().shown().isEmpty());

    tiklon::Set_ToolbarState(true);
    // Given before the release, since the question is asked and answered inside that call.
    testenv::host().answerMessage(ui::vbNo);
    main.Toolbar1_MouseUp(1, reset);
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Referenzpunkte Reset"));
    EXPECT_EQ(tiklon::arrGeoRfPkt[4].xPix, 44);

    testenv::host().answerMessage(ui::vbYes);
    main.Toolbar1_MouseUp(1, reset);
    EXPECT_EQ(tiklon::arrGeoRfPkt[4].xPix, 0);
}

} // namespace
