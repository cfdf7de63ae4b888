// The calibration tool's windows with buttons follow the program's one
// window rule: shown, each lies whole on the screen clear of the main
// window's title bar and menu bar and has the keyboard; Esc presses its
// "Abbrechen" or "Schließen", or closes it like its close box.
#include "GridDialogFixture.h"

#include "calibration/ToolWindows.h"

#include <QApplication>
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
};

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
        {"Koordinatennetz", [] { return static_cast<QWidget*>(tiklon::frmGrid.get()); }, "Abbrechen"},
        {"Farbe", [] { tiklon::frmFarb->show(); return static_cast<QWidget*>(tiklon::frmFarb.get()); }, ""},
        {"Linienstil", [] { tiklon::frmLnStil->show(); return static_cast<QWidget*>(tiklon::frmLnStil.get()); },
         "Abbrechen"},
        {"Schrift", [] { tiklon::frmSchrift->show(); return static_cast<QWidget*>(tiklon::frmSchrift.get()); },
         "Schließen"},
    };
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
        EXPECT_EQ(QApplication::activeWindow(), win);
        EXPECT_TRUE(win->isAncestorOf(QApplication::focusWidget()));
        QWidget* focus = QApplication::focusWidget();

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
        tiklon::frmGrid.unload(-1);
        settle();
    }
}

}  // namespace
}  // namespace tooltest
