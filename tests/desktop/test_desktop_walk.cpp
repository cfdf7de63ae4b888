// The walk on the desktop: Velkor on the example map, driven from a seed by
// keys to whatever window and widget has the keyboard and by clicks into the
// active window, as a user tries things. After every step:
// - the program runs, or it ended by its own menu and starts again;
// - the keyboard is in a shown window of the program (never nowhere after a
//   window closed);
// - no box or dialog stands under the window it belongs to.
// CI walks a few seeds (ctest test_desktop_walk_seedN); one replays alone:
//   VK_DESKTOP_SEED=N VK_DESKTOP_STEPS=M build/tests/test_desktop --gtest_filter='DesktopWalk.*'
// VK_DESKTOP_VERBOSE=1 prints every step.
#include "DesktopTest.h"

#include <QRegularExpression>
#include <QStringList>

#include <iostream>
#include <random>

namespace {

// The keys a user tries: answers, moves, menus by their access keys, edits.
const QStringList kKeys{
    QStringLiteral("Escape"),  QStringLiteral("Escape"),   QStringLiteral("alt+F4"), QStringLiteral("alt+F4"),
    QStringLiteral("Return"), QStringLiteral("Tab"),
    QStringLiteral("shift+Tab"), QStringLiteral("space"),  QStringLiteral("F1"),     QStringLiteral("Up"),
    QStringLiteral("Down"),    QStringLiteral("Left"),     QStringLiteral("Right"),  QStringLiteral("Home"),
    QStringLiteral("End"),     QStringLiteral("BackSpace"), QStringLiteral("Delete"), QStringLiteral("a"),
    QStringLiteral("k"),       QStringLiteral("5"),        QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c"),
    QStringLiteral("ctrl+v"),  QStringLiteral("alt+k"),    QStringLiteral("alt+g"),  QStringLiteral("alt+e"),
    QStringLiteral("alt+o"),   QStringLiteral("alt+t"),    QStringLiteral("alt+d"),  QStringLiteral("alt+b"),
    QStringLiteral("alt+f"),   QStringLiteral("alt+n"),    QStringLiteral("alt+j"),  QStringLiteral("alt+s"),
};

class DesktopWalk : public DesktopTest {
protected:
    desktop::Program& startVelkor()
    {
        desktop::Program& velkor = start(QStringLiteral("velkor"), [](const QString& folder) {
            return QStringList{folder + QStringLiteral("/Beispiele/Karte.bmp")};
        });
        EXPECT_NE(display().waitForWindow(QStringLiteral("^VELKOR"), velkor.pid()), 0u) << velkor.errors().toStdString();
        EXPECT_TRUE(velkor.waitForRest());
        return velkor;
    }

    // The broken rule after a step, empty when all holds.
    QString check(desktop::Program& velkor)
    {
        const QVector<desktop::WindowId> own = display().windows(QStringLiteral("."), velkor.pid());
        if (own.isEmpty())
            return QStringLiteral("the program shows no window");
        // Focus moves on after a window closed: it gets a moment to arrive.
        desktop::WindowId active = 0;
        const bool inOwn = desktop::waitUntil(
            [&] {
                active = display().activeWindow();
                return own.contains(active);
            },
            3000);
        if (!inOwn)
            return QStringLiteral("the keyboard is in no window of the program (active: \"%1\")")
                .arg(display().windowName(active));
        // Managed windows only: an open menu or a tool tip has no place in the stacking.
        const QVector<desktop::WindowId> stacked = display().stacking();
        for (const desktop::WindowId w : own) {
            const desktop::WindowId owner = display().transientFor(w);
            if (owner != 0 && stacked.contains(w) && stacked.contains(owner)
                && stacked.indexOf(w) < stacked.indexOf(owner))
                return QStringLiteral("\"%1\" stands under \"%2\", the window it belongs to")
                    .arg(display().windowName(w), display().windowName(owner));
        }
        return {};
    }
};

TEST_F(DesktopWalk, TheKeyboardStaysInTheProgramAndNoBoxHidesUnderItsWindow)
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("VK_DESKTOP_SEED").toULongLong(&ok);
    if (!ok)
        GTEST_SKIP() << "walks only with VK_DESKTOP_SEED (CI runs its seeds as entries of their own)";
    int steps = qEnvironmentVariableIntValue("VK_DESKTOP_STEPS");
    if (steps <= 0)
        steps = 60;
    const bool verbose = qEnvironmentVariableIntValue("VK_DESKTOP_VERBOSE") != 0;
    std::mt19937_64 rng(seed);
    desktop::Program* velkor = &startVelkor();
    ASSERT_FALSE(HasFailure());
    QStringList done;
    for (int step = 1; step <= steps; ++step) {
        QString what;
        const quint64 kind = rng() % 8;
        if (kind < 2) {
            // A menu item by the keyboard: the menu by its access key, some
            // items down, Return.
            static const QStringList menus{QStringLiteral("alt+k"), QStringLiteral("alt+g"), QStringLiteral("alt+e"),
                                           QStringLiteral("alt+o"), QStringLiteral("alt+t"), QStringLiteral("alt+d"),
                                           QStringLiteral("alt+b"), QStringLiteral("alt+f")};
            QStringList keys{menus[int(rng() % quint64(menus.size()))]};
            for (quint64 n = rng() % 9; n > 0; --n)
                keys << QStringLiteral("Down");
            keys << QStringLiteral("Return");
            what = QStringLiteral("%1 in \"%2\"").arg(keys.join(u' '), display().activeWindowName());
            display().keys(keys);
        } else if (kind < 4) {
            // A click somewhere inside the active window.
            const desktop::WindowId active = display().activeWindow();
            const QRect r = display().geometry(active);
            if (r.width() > 4 && r.height() > 4) {
                const int x = int(rng() % quint64(r.width() - 2)) + 1;
                const int y = int(rng() % quint64(r.height() - 2)) + 1;
                what = QStringLiteral("click at %1,%2 in \"%3\"").arg(x).arg(y).arg(display().windowName(active));
                display().click(active, x, y);
            }
        }
        if (what.isEmpty()) {
            const QString key = kKeys[int(rng() % quint64(kKeys.size()))];
            what = QStringLiteral("%1 in \"%2\"").arg(key, display().activeWindowName());
            display().keys({key});
        }
        done << QStringLiteral("step %1: %2").arg(step).arg(what);
        if (verbose)
            std::cerr << done.last().toStdString() << std::endl;
        velkor->waitForRest(8000);
        QString fault;
        // QProcess learns of the end only when asked (no event loop runs here).
        if (velkor->waitForEnd(300)) {
            if (velkor->crashed() || velkor->exitCode() != 0)
                fault = QStringLiteral("the program ended with code %1%2")
                            .arg(velkor->exitCode())
                            .arg(velkor->crashed() ? QStringLiteral(" (crashed)") : QString());
            else {
                // Ended through its menu: the next start over a program folder of its own.
                checkErrors(*velkor);
                done << QStringLiteral("  the program ended; it starts again");
                velkor = &startVelkor();
                ASSERT_FALSE(HasFailure());
                continue;
            }
        }
        if (fault.isEmpty())
            fault = check(*velkor);
        if (!fault.isEmpty()) {
            ADD_FAILURE() << "desktop walk (VK_DESKTOP_SEED=" << seed << "), step " << step << ": "
                          << fault.toStdString() << "\n  the last steps:\n    "
                          << done.mid(std::max<qsizetype>(0, done.size() - 25)).join(QStringLiteral("\n    ")).toStdString();
            return;
        }
    }
}

}  // namespace
