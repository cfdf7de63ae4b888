// The keyboard in every window with buttons: it has the focus once shown;
// Esc, Enter on its focused cancel button and the close box each end it as
// its cancel button does; F1 opens its help page. And F1 over a menu item
// closes the menu.
#include "RedrawFixture.h"
#include "document/MapOpening.h"
#include "document/SafeMode.h"
#include "document/frmMapNeu.h"
#include "exchange/frmBMP.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/RasterCommands.h"
#include "mainwindow/frmOptions.h"
#include "mapview/frmMapSize.h"
#include "mapview/frmMoveObjects.h"
#include "platform/runtime/App.h"
#include "table/SearchReplace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

using namespace redrawfixture;

namespace {

// Describes one window by functions instead of pointers, because the window is unloaded and opened
// again for each road and a stored pointer would dangle.
struct KeyWindow {
    const char* caption;
    std::function<void()> open;                 // the user's road to the window
    std::function<QWidget*()> window;           // null once unloaded
    std::function<QAbstractButton*()> cancel;   // "Abbrechen" or "Schließen"
    int help;                                   // F1's topic, 0: none asked here
};

// The number of a road appears in the trace of a failed check: 0 is Esc, 1 is Enter on the cancel
// button, 2 is the close box.
enum class Road { Esc, EnterOnCancel, CloseBox };

// Handling one event can post others, such as activation and focus after a show, so the queue is
// worked through several times.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Sends keys where a user's would arrive: to the focused widget if it belongs to this window,
// otherwise to the window itself, also when nothing has the focus.
QWidget* target(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : window;
}

bool mapWindowShown()
{
    // Inside the main window the map sits in a subwindow frame, so the frame's visibility is what
    // counts when there is one.
    QWidget* w = ::Map.get();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = frame;
    return w->isVisible();
}

const std::vector<KeyWindow>& keyWindows()
{
    // Built once, at the first call. Each window function asks loaded() before it takes the
    // pointer, so an unloaded window comes out as null. The cancel functions have no such check
    // and may only be called while their window is open.
    static const std::vector<KeyWindow> windows{
        {"Optionen", [] { frmMDI->mnuOptions->trigger(); },
         [] { return ::frmOptions.loaded() ? static_cast<QWidget*>(::frmOptions.get()) : nullptr; },
         [] { return static_cast<QAbstractButton*>(::frmOptions->cmdCancel); }, 140},
        {"Größe der Karte", [] { frmMDI->mnuMapSize_Click(); },
         [] { return ::frmMapSize.loaded() ? static_cast<QWidget*>(::frmMapSize.get()) : nullptr; },
         [] { return static_cast<QAbstractButton*>(::frmMapSize->btnBreak); }, 37},
        {"Karteneinträge verschieben", [] { frmMDI->mnMoveObjects_Click(); },
         [] { return ::frmMoveObjects.loaded() ? static_cast<QWidget*>(::frmMoveObjects.get()) : nullptr; },
         [] { return static_cast<QAbstractButton*>(::frmMoveObjects->btnBreak); }, 0},
        {"Raster-  oder Planquadrate erstellen", [] { mainwindow::mnuRasterErstellen_Click(); },
         [] { return ::frmRaster.loaded() ? static_cast<QWidget*>(::frmRaster.get()) : nullptr; },
         [] { return static_cast<QAbstractButton*>(::frmRaster->btnCancel); }, 0},
        {"Karteneinträge ersetzen", [] { table::mnuReplace_Click(); },
         [] { return ::frmReplace.loaded() ? static_cast<QWidget*>(::frmReplace.get()) : nullptr; },
         [] { return static_cast<QAbstractButton*>(::frmReplace->btnEnd); }, 0},
        {"Neue Karte erstellen", [] { frmMDI->mnuMapNeu->trigger(); },
         [] { return ::frmMapNeu.loaded() ? static_cast<QWidget*>(::frmMapNeu.get()) : nullptr; },
         [] { return static_cast<QAbstractButton*>(::frmMapNeu->cmdBreak); }, 0},
    };
    return windows;
}

forms::Map& openKeyMap()
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Kirche"), 200, 100)});
    // Scale, unit and size are set after the map is open, so that opening it cannot overwrite
    // them.
    map.MASS = 1;
    map.MASSEINHT = QStringLiteral(" m");
    doc::nMapWidth = 800;
    doc::nMapHeight = 600;
    return map;
}

}  // namespace

TEST(WindowKeys, EveryWindowTakesTheKeyboardAndEndsAsItsCancelButton)
{
    openKeyMap();
    vb::App::setHelpFile(QStringLiteral("Velkor.hlp"));
    for (const KeyWindow& k : keyWindows()) {
        // Six windows by three roads give 18 openings, each starting from an unloaded window.
        for (Road road : {Road::Esc, Road::EnterOnCancel, Road::CloseBox}) {
            SCOPED_TRACE(std::string(k.caption) + " road " + std::to_string(int(road)));
            k.open();
            settle();
            QWidget* w = k.window();
            // An ASSERT ends the test here, since the lines that follow use the pointer.
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->isVisible());
            EXPECT_EQ(QApplication::activeWindow(), w);
            EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
            // F1 does not depend on the way the window is closed later, so one road per window is
            // enough. Windows with topic 0 are left out, which leaves topics 140 and 37.
            if (road == Road::Esc && k.help > 0) {
                // Clears earlier records, so that the single help call counted below comes from
                // this key press.
                testenv::host().reset();
                QTest::keyClick(target(w), Qt::Key_F1);
                const auto helps = testenv::host().shown(ui::TestUiHost::Kind::Help);
                EXPECT_EQ(helps.size(), 1);
                // EXPECT_EQ does not stop the test, so an empty list has to be kept away from the
                // index.
                if (!helps.isEmpty()) {
                    EXPECT_EQ(helps[0].detail, QString::number(k.help));
                }
                EXPECT_TRUE(w->isVisible());
            }
            switch (road) {
            case Road::Esc:
                QTest::keyClick(target(w), Qt::Key_Escape);
                break;
            case Road::EnterOnCancel: {
                QAbstractButton* cancel = k.cancel();
                // Return goes to the button that has the focus, so the focus is moved there first,
                // whichever control the window gave it to.
                cancel->setFocus();
                QTest::keyClick(cancel, Qt::Key_Return);
                break;
            }
            case Road::CloseBox:
                w->close();
                break;
            }
            settle();
            // Null means unloaded; a window that was merely hidden would fail here.
            EXPECT_EQ(k.window(), nullptr);
            // Whatever ended the new-map dialog, the map is back and the blank picture gone.
            EXPECT_TRUE(mapWindowShown());
            EXPECT_FALSE(::frmBMP.loaded());
            // After a failed check the window may still be open; closing it keeps one failure from
            // spoiling the passes that follow.
            if (QWidget* left = k.window())
                left->close();
            settle();
        }
    }
}

TEST(WindowKeys, EnterPressesTheFocusedButton)
{
    openKeyMap();
    // "Verschieben" in the move window.
    frmMDI->mnMoveObjects_Click();
    settle();
    forms::frmMoveObjects& move = *::frmMoveObjects;
    // A hidden button cannot hold the keyboard focus, so it is shown first.
    move.btnMove->show();
    // Counting the clicks catches a key that presses the button twice as well as one that does
    // nothing.
    int moves = 0;
    QObject::connect(move.btnMove, &QPushButton::clicked, [&moves] { ++moves; });
    move.btnMove->setFocus();
    QTest::keyClick(move.btnMove, Qt::Key_Return);
    settle();
    EXPECT_EQ(moves, 1);
    ::frmMoveObjects.unload();

    // "Weiter >>" and Esc in the safe-mode dialog.
    for (const bool escape : {false, true}) {
        // 13 is neither of the two expected results, so a dialog that leaves the choice untouched
        // is noticed.
        doc::SafeModeChoice = 13;
        forms::frmAbgesichert& safe = *::frmAbgesichert;
        safe.show();
        settle();
        // Option 1 is marked in both passes. "Weiter >>" takes it over and gives 1, while Esc
        // ignores it and gives 4.
        safe.optChoice[1]->setChecked(true);
        if (escape) {
            QTest::keyClick(target(&safe), Qt::Key_Escape);
        } else {
            safe.cmdWeiter->setFocus();
            QTest::keyClick(safe.cmdWeiter, Qt::Key_Return);
        }
        settle();
        EXPECT_FALSE(safe.isVisible());
        EXPECT_EQ(doc::SafeModeChoice, escape ? 4 : 1);
        ::frmAbgesichert.unload();
    }
}

TEST(WindowKeys, HelpOverAMenuItemClosesTheMenu)
{
    openKeyMap();
    vb::App::setHelpFile(QStringLiteral("Velkor.hlp"));
    testenv::host().reset();
    QMenu* menu = frmMDI->mnuKarte->subMenu();
    // popup() returns at once, whereas exec() would wait for the menu to close and the key could
    // not be sent.
    menu->popup(QPoint(10, 10));
    settle();
    ASSERT_TRUE(menu->isVisible());
    // F1 asks for the help of the highlighted item, so one has to be active before the key is
    // pressed; this item leads to topic 17.
    menu->setActiveAction(frmMDI->mnuZoom);
    QTest::keyClick(menu, Qt::Key_F1);
    settle();
    const auto helps = testenv::host().shown(ui::TestUiHost::Kind::Help);
    ASSERT_EQ(helps.size(), 1);
    EXPECT_EQ(helps[0].detail, QStringLiteral("17"));
    EXPECT_FALSE(menu->isVisible());
    // No other popup may remain either, as it would go on taking the keyboard.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}
