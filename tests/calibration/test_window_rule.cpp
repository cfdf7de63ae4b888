// The calibration tool's windows follow the program's one window rule:
// shown, each lies whole on the screen clear of the main window's title bar
// and menu bar and, where it has buttons, has the keyboard; F1 shows its page
// of the tool's help (its "Hilfe" button the same); Esc presses its
// "Abbrechen" or "Schließen", or closes it like its close box.
#include "GridDialogFixture.h"

#include "calibration/ToolWindows.h"
#include "platform/help/Help.h"
#include "platform/runtime/App.h"
#include "support/HelpFiles.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>

namespace tooltest {
namespace {

struct CalWindow {
    const char* caption;
    std::function<QWidget*()> open;  // shows it; the window
    const char* cancel;              // the button Esc presses, "" where Esc closes it
    const char* page;                // the page F1 shows, with its anchor
    bool keys = true;                // takes the keyboard when it opens
};

// The shipped help in the test's program folder.
void installHelp()
{
    testhelp::installShippedHelp();
}

// The tool's help page F1 or "Hilfe" showed.
QString pageShown()
{
    return testhelp::pageShown(help::toolHelpFile());
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QPushButton* buttonCaptioned(QWidget* window, const char* caption)
{
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->window() == window && b->isVisibleTo(window) && b->isEnabled()
            && b->text().remove(QLatin1Char('&')).trimmed() == QString::fromUtf8(caption))
            return b;
    }
    return nullptr;
}

class CalWindowRule : public GridDialog {};

TEST_F(CalWindowRule, EachOpensOnScreenTakesTheKeyboardAndEscIsItsCancel)
{
    const std::vector<CalWindow> windows{
        {"Koordinatennetz", [] { return static_cast<QWidget*>(tiklon::frmGrid.get()); }, "Abbrechen",
         "TikLonHilfe.html#Kalibrieren"},
        {"Farbe", [] { tiklon::frmFarb->show(); return static_cast<QWidget*>(tiklon::frmFarb.get()); }, "",
         "TikLonHilfe.html#Gestaltung"},
        {"Linienstil", [] { tiklon::frmLnStil->show(); return static_cast<QWidget*>(tiklon::frmLnStil.get()); },
         "Abbrechen", "TikLonHilfe.html#Gestaltung"},
        {"Schrift", [] { tiklon::frmSchrift->show(); return static_cast<QWidget*>(tiklon::frmSchrift.get()); },
         "Schließen", "TikLonHilfe.html#Gestaltung"},
        {"Linienbreite",
         [] {
             tiklon::frmDrawBreite->show();
             return static_cast<QWidget*>(tiklon::frmDrawBreite.get());
         },
         "", "TikLonHilfe.html#Gestaltung"},
    };
    installHelp();
    for (const CalWindow& w : windows) {
        SCOPED_TRACE(w.caption);
        open();
        tiklon::frmMDI->showNormal();
        tiklon::frmMDI->move(0, 0);
        settle();
        QMenuBar* bar = tiklon::frmMDI->menuBar();
        const int headBottom = bar->mapToGlobal(QPoint(0, bar->height())).y();
        const QPointer<QWidget> win = w.open();
        settle();
        ASSERT_TRUE(win->isVisible());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect outer = win->frameGeometry();
        EXPECT_TRUE(screen.contains(QRect(outer.topLeft(), outer.size().boundedTo(screen.size()))));
        if (outer.height() <= screen.bottom() + 1 - headBottom) {
            EXPECT_GE(outer.top(), headBottom);
        }
        if (w.keys) {
            EXPECT_EQ(QApplication::activeWindow(), win);
            EXPECT_TRUE(win->isAncestorOf(QApplication::focusWidget()));
        }
        QWidget* focus = QApplication::focusWidget();
        // F1, and its "Hilfe" button, show the window's page.
        testenv::host().reset();
        QTest::keyClick(focus && focus->window() == win ? focus : win.data(), Qt::Key_F1);
        settle();
        EXPECT_EQ(pageShown(), QString::fromUtf8(w.page)) << "F1";
        if (QPushButton* help = buttonCaptioned(win, "Hilfe")) {
            help->click();
            settle();
            EXPECT_EQ(pageShown(), QString::fromUtf8(w.page)) << "Hilfe";
        }
        ASSERT_TRUE(win && win->isVisible());

        int pressed = 0;
        QObject guard;
        QPushButton* cancel = *w.cancel ? buttonCaptioned(win, w.cancel) : nullptr;
        if (*w.cancel) {
            ASSERT_NE(cancel, nullptr) << w.cancel;
            QObject::connect(cancel, &QAbstractButton::clicked, &guard, [&pressed] { ++pressed; });
        }
        focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == win ? focus : win.data(), Qt::Key_Escape);
        settle();
        if (cancel) {
            EXPECT_EQ(pressed, 1);
        } else {
            EXPECT_TRUE(!win || !win->isVisible());
        }
        tiklon::frmFarb.unload(-1);
        tiklon::frmLnStil.unload(-1);
        tiklon::frmSchrift.unload(-1);
        tiklon::frmDrawBreite.unload(-1);
        tiklon::frmGrid.unload(-1);
        settle();
    }
}

}  // namespace
}  // namespace tooltest
