// F1 and Esc in the tool windows of both programs on the desktop: the help
// comes above the tool window with the keyboard, its Esc gives the keyboard
// back to the tool window, and the tool window's own Esc closes it and
// leaves the window it was opened from with the keyboard.
#include "DesktopTest.h"

#include <QPoint>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

namespace {

using desktop::WindowId;

// How the user opens a tool window (nothing: it is open and has the
// keyboard), the window's caption (a pattern), and the window that has the
// keyboard after it closed, when not the one it was opened from.
struct ToolCase {
    const char* name;
    std::function<void(desktop::Display&, WindowId owner)> open;
    const char* title;
    const char* after = nullptr;
};

std::function<void(desktop::Display&, WindowId)> keys(const QStringList& keys)
{
    return [keys](desktop::Display& d, WindowId) { d.keys(keys); };
}

std::function<void(desktop::Display&, WindowId)> click(int x, int y)
{
    return [x, y](desktop::Display& d, WindowId owner) { d.click(owner, x, y); };
}

class DesktopHelp : public DesktopTest {
protected:
    // Opens the tool window from `owner`, then F1, Esc on the help, Esc on
    // the tool window; `owner` stays, and it (or the case's `after`) has the
    // keyboard: the Esc asked no question in the main window.
    void helpAndBack(desktop::Program& program, WindowId owner, const ToolCase& tool)
    {
        SCOPED_TRACE(tool.name);
        desktop::Display& d = display();
        const QString ownerName = d.windowName(owner);
        if (tool.open) {
            ASSERT_TRUE(d.waitForActiveWindow(owner)) << d.activeWindowName().toStdString();
            tool.open(d, owner);
        }
        const QString title = QString::fromUtf8(tool.title);
        const WindowId w = d.waitForWindow(title, program.pid());
        ASSERT_NE(w, 0u) << "not opened; active: " << d.activeWindowName().toStdString();
        ASSERT_TRUE(program.waitForRest());
        ASSERT_TRUE(d.waitForActiveWindow(w)) << d.activeWindowName().toStdString();

        d.keys({QStringLiteral("F1")});
        const WindowId help = d.waitForWindow(QStringLiteral("Hilfe"), program.pid());
        ASSERT_NE(help, 0u) << "no help; active: " << d.activeWindowName().toStdString();
        EXPECT_TRUE(d.waitForActiveWindow(help)) << d.activeWindowName().toStdString();
        EXPECT_TRUE(d.above(help, w));
        d.keys({QStringLiteral("Escape")});
        ASSERT_TRUE(d.waitForGone(QStringLiteral("Hilfe"), program.pid()));
        EXPECT_TRUE(d.waitForActiveWindow(w)) << "after the help: " << d.activeWindowName().toStdString();

        // Esc where the keyboard is: the tool window closes, no question comes.
        d.keys({QStringLiteral("Escape")});
        EXPECT_TRUE(d.waitForGone(title, program.pid())) << d.activeWindowName().toStdString();
        ASSERT_TRUE(program.waitForRest());
        if (tool.after) {
            const WindowId next = d.waitForWindow(QString::fromUtf8(tool.after), program.pid());
            EXPECT_NE(next, 0u);
            EXPECT_TRUE(d.waitForActiveWindow(next)) << "after the tool window: " << d.activeWindowName().toStdString();
        } else {
            EXPECT_TRUE(d.waitForActiveWindow(owner)) << "after the tool window: " << d.activeWindowName().toStdString();
        }
        EXPECT_EQ(d.windows(QLatin1Char('^') + QRegularExpression::escape(ownerName) + QLatin1Char('$'), program.pid()).size(), 1);
        EXPECT_TRUE(program.running());
    }

    // Draws a line or area in velkor: the command's keys, three presses on
    // the map, Enter in the drawing window; the new entry is the active one.
    void draw(desktop::Program& velkor, WindowId main, const QStringList& command, const QString& window)
    {
        desktop::Display& d = display();
        d.keys(command);
        const WindowId drawing = d.waitForWindow(window, velkor.pid());
        ASSERT_NE(drawing, 0u) << d.activeWindowName().toStdString();
        ASSERT_TRUE(d.waitForActiveWindow(drawing));
        for (const QPoint& p : {QPoint(500, 360), QPoint(650, 410), QPoint(750, 560)}) {
            d.click(main, p.x(), p.y());
            ASSERT_TRUE(velkor.waitForRest());
        }
        ASSERT_TRUE(d.waitForActiveWindow(drawing)) << d.activeWindowName().toStdString();
        d.keys({QStringLiteral("Return")});
        ASSERT_TRUE(d.waitForGone(window, velkor.pid()));
        ASSERT_TRUE(velkor.waitForRest());
        ASSERT_TRUE(d.waitForActiveWindow(main)) << d.activeWindowName().toStdString();
    }
};

// Every tool window velkor opens on the example map from its menus and
// toolbar, one after another in one run.
TEST_F(DesktopHelp, VelkorsToolWindowsGiveTheKeyboardBackAfterTheirHelp)
{
    desktop::Program& velkor = start(QStringLiteral("velkor"), [](const QString& folder) {
        return QStringList{folder + QStringLiteral("/Beispiele/Karte.bmp")};
    });
    const WindowId main = display().waitForWindow(QStringLiteral("^VELKOR"), velkor.pid());
    ASSERT_NE(main, 0u) << velkor.errors().toStdString();
    ASSERT_TRUE(velkor.waitForRest());
    const auto k = [](std::initializer_list<const char*> names) {
        QStringList list;
        for (const char* n : names)
            list << QString::fromLatin1(n);
        return keys(list);
    };
    const ToolCase cases[] = {
        // The toolbar's "Farbe", at its place in a window 1280 pixels wide.
        {"colour", click(700, 41), "^ ?Farbe für"},
        // "Objekt > Figur > Zeichnen".
        {"figure", k({"alt+o", "i", "z"}), "^Figur zeichnen$"},
        // "Objekt > Fläche > Digitalisieren".
        {"digitising", k({"alt+o", "f", "d"}), "^Fläche digitalisieren$"},
        // The toolbar's "Symbol": the symbol chooser beside the font window.
        // Its Esc leaves the font window with the keyboard.
        {"symbol chooser", click(586, 41), "^Schriftart: ", "^Schrift$"},
        {"font", nullptr, "^Schrift$"},
        // "Einträge > Ersetzen".
        {"search and replace", k({"alt+e", "e"}), "^Karteneinträge ersetzen$"},
        // "Grid > GPS".
        {"waypoints", k({"alt+g", "Up", "Return"}), "^Karteneinträge importieren$"},
        // "Objekt > Linie > Zeichnen": the drawing window, nothing drawn.
        {"line drawing", k({"alt+o", "l", "z"}), "^Linie zeichnen$"},
        // "Objekt > Fläche > Zeichnen": the drawing window, nothing drawn.
        {"area drawing", k({"alt+o", "f", "z"}), "^Fläche entwerfen$"},
    };
    for (const ToolCase& c : cases) {
        helpAndBack(velkor, main, c);
        if (HasFatalFailure())
            return;
    }

    // A line drawn (three presses on the map, Enter in the drawing window):
    // the toolbar holds the line's tool windows.
    draw(velkor, main, {QStringLiteral("alt+o"), QStringLiteral("l"), QStringLiteral("z")}, QStringLiteral("^Linie zeichnen$"));
    ASSERT_FALSE(HasFailure());
    const ToolCase lineCases[] = {
        {"line style", click(55, 41), "^Linienstil"},
        {"line ends", click(155, 41), "^Linien-Endpunkte$"},
        {"line colour", click(210, 41), "^Farbe für Linie"},
        {"line width", click(263, 41), "^Linienbreite$"},
        {"vertex correction", click(310, 41), "Korrektur$"},
        // "Einträge > Eigenschaften übertragen", the fourth item from the foot.
        {"property transfer", k({"alt+e", "Up", "Up", "Up", "Up", "Return"}),
         "^Eigenschaften auf andere Einträge übertragen$"},
    };
    for (const ToolCase& c : lineCases) {
        helpAndBack(velkor, main, c);
        if (HasFatalFailure())
            return;
    }

    // The toolbar's "Ok" ends the line's editing; an area drawn then: the
    // toolbar's "Füllen" opens the fill window.
    display().click(main, 19, 41);
    ASSERT_TRUE(velkor.waitForRest());
    draw(velkor, main, {QStringLiteral("alt+o"), QStringLiteral("f"), QStringLiteral("z")}, QStringLiteral("^Fläche entwerfen$"));
    ASSERT_FALSE(HasFailure());
    helpAndBack(velkor, main, {"area fill", click(63, 41), "füllen$"});
    EXPECT_TRUE(velkor.running());
}

// Every tool window of tiklon's calibration dialog (the buttons of the
// options page of a new UTM calibration), one after another in one run.
TEST_F(DesktopHelp, TiklonsToolWindowsGiveTheKeyboardBackAfterTheirHelp)
{
    desktop::Program& tiklon = start(QStringLiteral("tiklon"), [](const QString& folder) {
        return QStringList{folder + QStringLiteral("/Beispiele/Karte.bmp")};
    });
    ASSERT_NE(display().waitForWindow(QStringLiteral("^Karte kalibrieren"), tiklon.pid()), 0u)
        << tiklon.errors().toStdString();
    ASSERT_TRUE(tiklon.waitForRest());
    // "Grid > Koordinatennetz > erstellen", the choice "UTM-Koordinatengitter"
    // and the tab "Optionen", at their places.
    display().keys({QStringLiteral("alt+g"), QStringLiteral("Return"), QStringLiteral("Return")});
    const WindowId dialog = display().waitForWindow(QStringLiteral("^Koordinatennetz erstellen$"), tiklon.pid());
    ASSERT_NE(dialog, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(tiklon.waitForRest());
    display().click(dialog, 80, 133);
    ASSERT_TRUE(display().waitForActive(QStringLiteral("UTM - Koordinatennetz erstellen")));
    display().click(dialog, 313, 23);
    ASSERT_TRUE(tiklon.waitForRest());
    const qint64 pid = tiklon.pid();
    // The font window's "Farbe": the colour window above the font window.
    const auto fontColour = [pid](desktop::Display& d, WindowId owner) {
        d.click(owner, 565, 119);
        const WindowId font = d.waitForWindow(QStringLiteral("^Schrift$"), pid);
        if (font != 0 && d.waitForActiveWindow(font))
            d.click(font, 45, 203);
    };
    const ToolCase cases[] = {
        {"Linienfarbe", click(114, 107), "^Farbe des Koordinatennetzes$"},
        {"Linienbreite", click(114, 151), "^Linienbreite$"},
        {"Linienstil", click(114, 195), "^Linienstil"},
        // "Schriftart", then the font window's "Farbe"; its Esc leaves the
        // font window with the keyboard.
        {"Farbe of Schriftart", fontColour, "^Farbe$", "^Schrift$"},
        {"Schriftart", nullptr, "^Schrift$"},
    };
    for (const ToolCase& c : cases) {
        helpAndBack(tiklon, dialog, c);
        if (HasFatalFailure())
            return;
    }
}

}  // namespace
// The help left open from the main window (F1 there, then back to the map
// with the help behind it): F1 in a tool window brings the same help window
// above the tool window with the keyboard, and its Esc gives it back. (The
// help turned into a window on top vanished from the screen.)
TEST_F(DesktopHelp, TheHelpLeftOpenComesAboveAToolWindowOnItsF1)
{
    desktop::Program& velkor = start(QStringLiteral("velkor"), [](const QString& folder) {
        return QStringList{folder + QStringLiteral("/Beispiele/Karte.bmp")};
    });
    const WindowId main = display().waitForWindow(QStringLiteral("^VELKOR"), velkor.pid());
    ASSERT_NE(main, 0u) << velkor.errors().toStdString();
    ASSERT_TRUE(velkor.waitForRest());
    ASSERT_TRUE(display().waitForActiveWindow(main));
    display().keys({QStringLiteral("F1")});
    const WindowId help = display().waitForWindow(QStringLiteral("Hilfe"), velkor.pid());
    ASSERT_NE(help, 0u);
    ASSERT_TRUE(display().waitForActiveWindow(help));
    display().activate(main);
    ASSERT_TRUE(display().waitForActiveWindow(main));
    ASSERT_TRUE(display().above(main, help));
    helpAndBack(velkor, main, {"colour", click(700, 41), "^ ?Farbe für"});
    ASSERT_FALSE(HasFailure());

    // The other way: the help of the figure window ("Objekt > Figur >
    // Zeichnen") left open above the map as the figure window closes; F1 in
    // the main window brings it back.
    display().keys({QStringLiteral("alt+o"), QStringLiteral("i"), QStringLiteral("z")});
    const WindowId figure = display().waitForWindow(QStringLiteral("^Figur zeichnen$"), velkor.pid());
    ASSERT_NE(figure, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActiveWindow(figure));
    display().keys({QStringLiteral("F1")});
    const WindowId figureHelp = display().waitForWindow(QStringLiteral("Hilfe"), velkor.pid());
    ASSERT_NE(figureHelp, 0u);
    ASSERT_TRUE(display().waitForActiveWindow(figureHelp));
    display().activate(figure);
    ASSERT_TRUE(display().waitForActiveWindow(figure));
    display().keys({QStringLiteral("Escape")});
    ASSERT_TRUE(display().waitForGone(QStringLiteral("^Figur zeichnen$"), velkor.pid()));
    ASSERT_TRUE(display().waitForActiveWindow(main)) << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("F1")});
    ASSERT_TRUE(desktop::waitUntil([&] {
        const WindowId active = display().activeWindow();
        return active != main && display().windowName(active).contains(QStringLiteral("Hilfe"));
    })) << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("Escape")});
    EXPECT_TRUE(display().waitForGone(QStringLiteral("Hilfe"), velkor.pid()));
    EXPECT_TRUE(display().waitForActiveWindow(main)) << display().activeWindowName().toStdString();
    EXPECT_TRUE(velkor.running());
}
