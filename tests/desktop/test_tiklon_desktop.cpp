// Tiklon on the desktop: the closing question and its Esc.
#include "TiklonDesktopTest.h"

#include <QFile>
#include <QStringList>

namespace {

using tiklondesktop::kUtm;

// A new UTM calibration begun (a corner's Rechtswert typed), then the
// program's end ("Karte > Referenzierung beenden"): Esc on "Grid sichern?"
// (Ja, Nein; no Cancel) leaves the question, and the program and the dialog
// with the typed corner stay; the next end's "Nein" ends the program.
TEST_F(TiklonDesktop, EscOnTheClosingQuestionKeepsTheProgramAndItsCalibration)
{
    ASSERT_NE(openUtmPage(), 0u) << display().activeWindowName().toStdString() << tiklon().errors().toStdString();
    desktop::Program& tiklon = this->tiklon();
    const desktop::WindowId main = mainWindow();
    const QString calibration = tiklon.folder() + QStringLiteral("/Beispiele/Karte.cal");
    // Zone, datum, then corner a's Rechtswert.
    display().keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
    display().type(QStringLiteral("496500"));
    ASSERT_EQ(display().focusedText().toStdString(), "496500");

    display().activate(main);
    display().keys({QStringLiteral("alt+k"), QStringLiteral("e")});
    ASSERT_TRUE(display().waitForActive(QStringLiteral("Grid sichern?"))) << display().activeWindowName().toStdString();
    const desktop::WindowId question = display().activeWindow();
    EXPECT_TRUE(display().above(question, main));
    display().keys({QStringLiteral("Escape")});
    ASSERT_TRUE(display().waitForGone(QStringLiteral("^Grid sichern"), tiklon.pid()));
    ASSERT_TRUE(tiklon.waitForRest());
    EXPECT_TRUE(tiklon.running());
    EXPECT_EQ(display().windows(QStringLiteral("^UTM - Koordinatennetz erstellen$"), tiklon.pid()).size(), 1);
    EXPECT_EQ(display().windows(QStringLiteral("^Karte kalibrieren"), tiklon.pid()).size(), 1);
    EXPECT_FALSE(QFile::exists(calibration));

    // The next end: "Nein" (after "Ja" in the tab order) ends the program.
    display().activate(main);
    display().keys({QStringLiteral("alt+k"), QStringLiteral("e")});
    ASSERT_TRUE(display().waitForActive(QStringLiteral("Grid sichern?")));
    display().keys({QStringLiteral("Tab"), QStringLiteral("space")});
    EXPECT_TRUE(tiklon.waitForEnd(15000));
    EXPECT_FALSE(QFile::exists(calibration));
}

// F1 in the calibration dialog shows the help above it; Esc on the help
// gives the keyboard back to the dialog, not to the main window.
TEST_F(TiklonDesktop, TheHelpStandsAboveTheCalibrationDialogAndGivesTheKeyboardBack)
{
    const desktop::WindowId dialog = openGridDialog();
    ASSERT_NE(dialog, 0u) << display().activeWindowName().toStdString() << tiklon().errors().toStdString();
    desktop::Program& tiklon = this->tiklon();
    ASSERT_TRUE(display().waitForActiveWindow(dialog))
        << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("F1")});
    const desktop::WindowId help = display().waitForWindow(QStringLiteral("Hilfe"), tiklon.pid());
    ASSERT_NE(help, 0u) << display().activeWindowName().toStdString();
    EXPECT_TRUE(display().waitForActiveWindow(help))
        << display().activeWindowName().toStdString();
    EXPECT_TRUE(display().above(help, dialog));
    display().keys({QStringLiteral("Escape")});
    ASSERT_TRUE(display().waitForGone(QStringLiteral("Hilfe"), tiklon.pid()));
    EXPECT_TRUE(display().waitForActiveWindow(dialog))
        << display().activeWindowName().toStdString();
    EXPECT_TRUE(tiklon.running());
}

// "Linienbreite >>>" on the options page of a new UTM calibration opens the
// width window with the keyboard: its Esc closes it and gives the keyboard
// back to the calibration dialog, which stays.
TEST_F(TiklonDesktop, TheLineWidthWindowTakesTheKeyboardAndItsEscClosesOnlyIt)
{
    const desktop::WindowId dialog = openOptionsPage();
    ASSERT_NE(dialog, 0u) << display().activeWindowName().toStdString();
    // "Linienbreite >>>".
    display().click(dialog, 114, 151);
    ASSERT_TRUE(display().waitForActive(QStringLiteral("Linienbreite"))) << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("Escape")});
    EXPECT_TRUE(display().waitForGone(QStringLiteral("^Linienbreite$"), tiklon().pid()));
    EXPECT_TRUE(display().waitForActive(kUtm)) << display().activeWindowName().toStdString();
    EXPECT_FALSE(display().windows(QStringLiteral("^") + kUtm, tiklon().pid()).isEmpty());
    EXPECT_TRUE(tiklon().running());
}

// F1 in a tool window of the options page ("Linienfarbe >>>", "Linienbreite
// >>>"), then Esc on the help: the keyboard goes back to the tool window, so
// the next Esc closes it and not the calibration dialog.
TEST_F(TiklonDesktop, AfterTheHelpOfAToolWindowItsEscClosesTheToolWindow)
{
    const desktop::WindowId dialog = openOptionsPage();
    ASSERT_NE(dialog, 0u) << display().activeWindowName().toStdString();
    desktop::Program& tiklon = this->tiklon();
    const QString utm = kUtm;
    struct Tool {
        int y;  // the button's place on the options page
        const char* title;  // the window's caption, a pattern
    };
    for (const Tool& tool : {Tool{151, "^Linienbreite$"}, Tool{107, "Farbe"}}) {
        SCOPED_TRACE(tool.title);
        display().click(dialog, 114, tool.y);
        const desktop::WindowId w = display().waitForWindow(QString::fromUtf8(tool.title), tiklon.pid());
        ASSERT_NE(w, 0u);
        ASSERT_TRUE(display().waitForActiveWindow(w))
            << display().activeWindowName().toStdString();
        display().keys({QStringLiteral("F1")});
        const desktop::WindowId help = display().waitForWindow(QStringLiteral("Hilfe$"), tiklon.pid());
        ASSERT_NE(help, 0u);
        ASSERT_TRUE(display().waitForActiveWindow(help));
        display().keys({QStringLiteral("Escape")});
        ASSERT_TRUE(display().waitForGone(QStringLiteral("Hilfe$"), tiklon.pid()));
        EXPECT_TRUE(display().waitForActiveWindow(w))
            << display().activeWindowName().toStdString();
        display().keys({QStringLiteral("Escape")});
        EXPECT_TRUE(display().waitForGone(QString::fromUtf8(tool.title), tiklon.pid()));
        EXPECT_FALSE(display().windows(QStringLiteral("^") + utm, tiklon.pid()).isEmpty());
    }
    EXPECT_TRUE(tiklon.running());
}

}  // namespace
