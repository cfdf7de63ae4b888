// Velkor on the desktop: the coordinate entry typed as the user types it.
#include "DesktopTest.h"
#include "support/ExampleCalibration.h"
#include "support/WrittenCalibration.h"

#include <QFile>
#include <QRegularExpression>

#include <iostream>
#include <QStringList>

namespace {

const QString kEntry = QStringLiteral("UTM - Koordinateneingabe");

class VelkorDesktop : public DesktopTest {
protected:
    // Velkor with the example map (with its UTM calibration, or none, or a
    // geographic one), at rest.
    desktop::Program& startWithTheExampleMap(bool calibrated = true, bool geographic = false)
    {
        desktop::Program& velkor = start(QStringLiteral("velkor"), [calibrated, geographic](const QString& folder) {
            const QString map = folder + QStringLiteral("/Beispiele/Karte.bmp");
            if (geographic)
                testenv::writeWholeMapGeoCalibration(map);
            else if (calibrated)
                testenv::writeCalibrationLines(map, testenv::exampleUtmCalibration());
            return QStringList{map};
        });
        mainWindow = display().waitForWindow(QStringLiteral("^VELKOR"), velkor.pid());
        EXPECT_NE(mainWindow, 0u) << velkor.errors().toStdString();
        // The map and its calibration are read once the program rests.
        EXPECT_TRUE(velkor.waitForRest());
        EXPECT_TRUE(display().waitForActive(display().windowName(mainWindow)));
        return velkor;
    }

    desktop::WindowId mainWindow = 0;
};

// Keys typed into the value boxes edit them as every box is edited, the
// Rechtswert with its zone digits in front and the digit groups apart; a
// box left keeps what was typed, and "In der Karte zeigen" reads it as the
// map's UTM value.
TEST_F(VelkorDesktop, TheCoordinateEntryTakesWhatIsTyped)
{
    desktop::Program& velkor = startWithTheExampleMap();
    ASSERT_FALSE(HasFailure());
    const desktop::WindowId main = mainWindow;
    // "Grid > Koordinaten > eingeben" by the access keys: "K" names two
    // items of the Grid menu; its press goes to the next one, "Koordinaten",
    // and opens its submenu.
    display().keys({QStringLiteral("alt+g"), QStringLiteral("k"), QStringLiteral("e")});
    const desktop::WindowId entry = display().waitForWindow(QStringLiteral("^") + kEntry + QLatin1Char('$'), velkor.pid());
    ASSERT_NE(entry, 0u) << "no coordinate entry: " << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActive(kEntry)) << display().activeWindowName().toStdString();
    EXPECT_TRUE(display().above(entry, main));
    // The Rechtswert box has the keyboard when the window opens.
    EXPECT_EQ(display().focusedText().toStdString(), "600000");

    struct Case {
        QStringList keys;  // pressed before the text
        const char* text;  // typed key by key
        const char* holds;
    };
    const Case cases[] = {
        {{QStringLiteral("ctrl+a")}, "354 018", "354 018"},
        {{QStringLiteral("End"), QStringLiteral("BackSpace"), QStringLiteral("BackSpace")}, "25", "354 025"},
        {{QStringLiteral("Home"), QStringLiteral("Delete"), QStringLiteral("Delete"), QStringLiteral("Delete")},
         "496", "496 025"},
        {{QStringLiteral("ctrl+a")}, "32496300", "32496300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        display().keys(c.keys);
        display().type(QString::fromUtf8(c.text));
        EXPECT_EQ(display().focusedText().toStdString(), c.holds);
    }
    // The Hochwert, then back into the Rechtswert: leaving a box keeps it whole.
    display().keys({QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
    display().type(QStringLiteral("5 325 800"));
    EXPECT_EQ(display().focusedText().toStdString(), "5 325 800");
    display().keys({QStringLiteral("shift+Tab")});
    EXPECT_EQ(display().focusedText().toStdString(), "32496300");
    // "In der Karte zeigen" (after the Hochwert in the tab order) reads the
    // zone-prefixed value in the map's form.
    display().keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("shift+Tab"),
                    QStringLiteral("shift+Tab")});
    EXPECT_EQ(display().focusedText().toStdString(), "496300");
    EXPECT_EQ(display().activeWindow(), entry);
    display().keys({QStringLiteral("alt+F4")});
    EXPECT_TRUE(display().waitForGone(QStringLiteral("^") + kEntry, velkor.pid()));
    EXPECT_TRUE(display().waitForActive(display().windowName(main)));
    EXPECT_TRUE(velkor.running());
}

// On a geographic map the degrees typed into the entry's boxes stay as
// typed when a box is left: short, long, with a comma or a point.
// Nothing pads or cuts them. (The degree sign is typed in the offscreen table.)
TEST_F(VelkorDesktop, TypedDegreesStayWholeWhenTheBoxIsLeft)
{
    desktop::Program& velkor = startWithTheExampleMap(true, true);
    ASSERT_FALSE(HasFailure());
    const QString caption = QStringLiteral("Geografische Koordinateneingabe");
    display().keys({QStringLiteral("alt+g"), QStringLiteral("k"), QStringLiteral("e")});
    const desktop::WindowId entry = display().waitForWindow(QStringLiteral("^") + caption + QLatin1Char('$'), velkor.pid());
    ASSERT_NE(entry, 0u) << "no coordinate entry: " << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActive(caption)) << display().activeWindowName().toStdString();
    const struct {
        const char* lon;
        const char* lat;
    } cases[] = {{"9", "48"}, {"9,1", "48,2"}, {"9,100000123", "48.2000000001"}, {"9.1", "48.2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lon);
        display().keys({QStringLiteral("ctrl+a")});
        display().type(QString::fromUtf8(c.lon));
        display().keys({QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
        display().type(QString::fromUtf8(c.lat));
        // Back into the longitude: both boxes were left once.
        display().keys({QStringLiteral("shift+Tab")});
        EXPECT_EQ(display().focusedText(), QString::fromUtf8(c.lon));
        display().keys({QStringLiteral("Tab")});
        EXPECT_EQ(display().focusedText(), QString::fromUtf8(c.lat));
        display().keys({QStringLiteral("shift+Tab")});
    }
    display().keys({QStringLiteral("alt+F4")});
    EXPECT_TRUE(display().waitForGone(QStringLiteral("^") + caption, velkor.pid()));
    EXPECT_TRUE(velkor.running());
}

// F1 in a modeless tool window (the colour window, opened by the toolbar's
// "Farbe", which stays on top) shows the help above it; Esc on the help gives the keyboard back
// to the tool window, not to the main window, where the next Esc would ask
// to delete the active entry.
TEST_F(VelkorDesktop, TheKeyboardGoesBackToTheToolWindowAfterItsHelp)
{
    desktop::Program& velkor = startWithTheExampleMap();
    ASSERT_FALSE(HasFailure());
    // "Farbe" of the toolbar, at its place in a window 1280 pixels wide.
    display().click(mainWindow, 700, 41);
    const desktop::WindowId colour = display().waitForWindow(QStringLiteral("^ ?Farbe für"), velkor.pid());
    ASSERT_NE(colour, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActiveWindow(colour))
        << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("F1")});
    const desktop::WindowId help = display().waitForWindow(QStringLiteral("^Hilfe"), velkor.pid());
    ASSERT_NE(help, 0u);
    ASSERT_TRUE(display().waitForActiveWindow(help));
    EXPECT_TRUE(display().above(help, colour));
    display().keys({QStringLiteral("Escape")});
    ASSERT_TRUE(display().waitForGone(QStringLiteral("^Hilfe"), velkor.pid()));
    EXPECT_TRUE(display().waitForActiveWindow(colour))
        << display().activeWindowName().toStdString();
    // The next Esc closes the colour window; the main window then has the keyboard.
    display().keys({QStringLiteral("Escape")});
    EXPECT_TRUE(display().waitForGone(QStringLiteral("Farbe für"), velkor.pid()));
    EXPECT_TRUE(display().waitForActiveWindow(mainWindow))
        << display().activeWindowName().toStdString();
    EXPECT_TRUE(velkor.running());
}

// The GPS window (kept on top) loads a waypoint file through its file
// dialog on a map without a grid: the GPS window stays shown while the
// dialog is open, the reader's "Fehler:    Import" box stands above the GPS
// window and has the keyboard, and its OK gives the keyboard back to the
// GPS window, whose Esc then closes it.
TEST_F(VelkorDesktop, TheGpsWindowsBoxStandsAboveItAndGivesTheKeyboardBack)
{
    desktop::Program& velkor = startWithTheExampleMap(false);
    ASSERT_FALSE(HasFailure());
    // "Grid > GPS", the last item of the Grid menu ("P" names two).
    display().keys({QStringLiteral("alt+g"), QStringLiteral("Up"), QStringLiteral("Return")});
    const desktop::WindowId gps = display().waitForWindow(QStringLiteral("^Karteneinträge importieren$"), velkor.pid());
    ASSERT_NE(gps, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActiveWindow(gps))
        << display().activeWindowName().toStdString();
    // "Wegpunkte > aus einer Datei laden".
    display().keys({QStringLiteral("alt+w"), QStringLiteral("d")});
    const desktop::WindowId files = display().waitForWindow(QStringLiteral("^Import Wegpunkte"), velkor.pid());
    ASSERT_NE(files, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActiveWindow(files));
    EXPECT_EQ(display().windows(QStringLiteral("^Karteneinträge importieren$"), velkor.pid()).size(), 1)
        << "the GPS window is gone while its file dialog is open";
    EXPECT_TRUE(display().above(files, gps));
    display().keys({QStringLiteral("ctrl+a")});
    display().type(QStringLiteral(VK_FIXTURES_DIR "/gps/waypoints-utm.wpt"));
    display().keys({QStringLiteral("Return")});
    ASSERT_TRUE(display().waitForActive(QStringLiteral("Fehler:    Import"))) << display().activeWindowName().toStdString();
    const desktop::WindowId box = display().activeWindow();
    const QVector<desktop::WindowId> shown = display().windows(QStringLiteral("^Wegpunkte Import: "), velkor.pid());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(display().above(box, shown.first()));
    display().keys({QStringLiteral("Return")});
    EXPECT_TRUE(display().waitForActiveWindow(shown.first()))
        << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("Escape")});
    EXPECT_TRUE(display().waitForGone(QStringLiteral("^Wegpunkte Import"), velkor.pid()));
    EXPECT_TRUE(display().waitForActiveWindow(mainWindow))
        << display().activeWindowName().toStdString();
    EXPECT_TRUE(velkor.running());
}

// The import window's "Quelldatei auswählen" (its default button, so
// Enter) opens the file dialog over it while the main window and the import
// window stay shown; Esc on the dialog gives the keyboard back to the
// import window, whose Esc closes it.
TEST_F(VelkorDesktop, TheImportWindowsFileDialogLeavesTheWindowsShown)
{
    desktop::Program& velkor = startWithTheExampleMap();
    ASSERT_FALSE(HasFailure());
    const QString mainName = display().windowName(mainWindow);
    // "Einträge > Hinzuladen, Importieren > aus anderer Velkor-Datenbank *.mdb".
    display().keys({QStringLiteral("alt+e"), QStringLiteral("i"), QStringLiteral("Return")});
    desktop::WindowId import = 0;
    ASSERT_TRUE(desktop::waitUntil([&] {
        import = display().activeWindow();
        return import != 0 && import != mainWindow;
    })) << display().activeWindowName().toStdString();
    const QString importName = display().windowName(import);
    ASSERT_TRUE(velkor.waitForRest());
    display().keys({QStringLiteral("Return")});
    const desktop::WindowId files = display().waitForWindow(QStringLiteral("^Einträge aus anderer Datenbank"), velkor.pid());
    ASSERT_NE(files, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(velkor.waitForRest());
    EXPECT_EQ(display().windows(QStringLiteral("^VELKOR"), velkor.pid()).size(), 1)
        << "the main window is gone while the file dialog is open";
    EXPECT_EQ(display().windows(QLatin1Char('^') + QRegularExpression::escape(importName) + QLatin1Char('$'), velkor.pid()).size(), 1);
    EXPECT_TRUE(display().above(files, import));
    EXPECT_TRUE(display().above(files, mainWindow));
    display().keys({QStringLiteral("Escape")});
    EXPECT_TRUE(display().waitForActiveWindow(import))
        << display().activeWindowName().toStdString();
    EXPECT_TRUE(display().above(import, mainWindow));
    display().keys({QStringLiteral("Escape")});
    EXPECT_TRUE(display().waitForActiveWindow(mainWindow))
        << display().activeWindowName().toStdString();
    EXPECT_EQ(display().windowName(mainWindow), mainName);
    EXPECT_TRUE(velkor.running());
}

// Waypoints read into the GPS window on a calibrated map and imported
// through the import options window ("Weiter >>", then "Importieren"): the
// count box stands above the GPS window, has the keyboard, and its OK gives
// the keyboard back to the program's window shown, not to nowhere.
TEST_F(VelkorDesktop, TheGpsImportsCountBoxStandsAboveTheGpsWindow)
{
    desktop::Program& velkor = start(QStringLiteral("velkor"), [](const QString& folder) {
        QFile::copy(QStringLiteral(VK_FIXTURES_DIR "/gps/gps-utm32.cal"), folder + QStringLiteral("/Beispiele/Karte.cal"));
        return QStringList{folder + QStringLiteral("/Beispiele/Karte.bmp")};
    });
    mainWindow = display().waitForWindow(QStringLiteral("^VELKOR"), velkor.pid());
    ASSERT_NE(mainWindow, 0u) << velkor.errors().toStdString();
    ASSERT_TRUE(velkor.waitForRest());
    ASSERT_TRUE(display().waitForActive(display().windowName(mainWindow)));
    display().keys({QStringLiteral("alt+g"), QStringLiteral("Up"), QStringLiteral("Return")});
    const desktop::WindowId gps = display().waitForWindow(QStringLiteral("^Karteneinträge importieren$"), velkor.pid());
    ASSERT_NE(gps, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActiveWindow(gps));
    display().keys({QStringLiteral("alt+w"), QStringLiteral("d")});
    ASSERT_NE(display().waitForWindow(QStringLiteral("^Import Wegpunkte"), velkor.pid()), 0u);
    display().keys({QStringLiteral("ctrl+a")});
    display().type(QStringLiteral(VK_FIXTURES_DIR "/gps/waypoints-utm.wpt"));
    display().keys({QStringLiteral("Return")});
    ASSERT_TRUE(velkor.waitForRest());
    ASSERT_TRUE(display().waitForActiveWindow(gps))
        << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("alt+w"), QStringLiteral("i")});
    ASSERT_TRUE(velkor.waitForRest());
    // The options window, once the window manager has given it the keyboard.
    ASSERT_TRUE(desktop::waitUntil([&] { return display().activeWindow() != gps; }))
        << display().activeWindowName().toStdString();
    const desktop::WindowId options = display().activeWindow();
    // "Importieren", the button at the foot of the options window.
    const QString size = display().run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QString::number(options)});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(size);
    ASSERT_TRUE(m.hasMatch()) << size.toStdString();
    display().click(options, m.captured(1).toInt() / 2, m.captured(2).toInt() - 18);
    ASSERT_TRUE(velkor.waitForRest());
    ASSERT_TRUE(display().waitForActive(QStringLiteral("Import Wegpunkte"))) << display().activeWindowName().toStdString();
    const desktop::WindowId box = display().activeWindow();
    const QVector<desktop::WindowId> shown = display().windows(QStringLiteral("^Wegpunkte Import: "), velkor.pid());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(display().above(box, shown.first()));
    // "Abbrechen" (Esc) takes the import back, told in a box of its own
    // above the GPS window; after its OK the GPS window has the keyboard again.
    display().keys({QStringLiteral("Escape")});
    ASSERT_TRUE(display().waitForActive(QStringLiteral("Karteneinträge sichern"))) << display().activeWindowName().toStdString();
    EXPECT_TRUE(display().above(display().activeWindow(), shown.first()));
    display().keys({QStringLiteral("Return")});
    ASSERT_TRUE(velkor.waitForRest());
    EXPECT_TRUE(display().waitForActiveWindow(shown.first()))
        << display().activeWindowName().toStdString();
    EXPECT_TRUE(velkor.running());
}

}  // namespace

// A size typed into the grid-square wizard's size box ("Grid > Planquadrate
// > erstellen") stays as typed: no line of the list ("500000 * 500000") is
// completed into "500".
TEST_F(VelkorDesktop, TheGridSquareWizardKeepsATypedSize)
{
    desktop::Program& velkor = startWithTheExampleMap();
    ASSERT_FALSE(HasFailure());
    display().keys({QStringLiteral("alt+g"), QStringLiteral("p"), QStringLiteral("e")});
    const QString title = QStringLiteral("Raster-  oder Planquadrate erstellen");
    const desktop::WindowId wizard = display().waitForWindow(QStringLiteral("^Raster-"), velkor.pid());
    ASSERT_NE(wizard, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActive(title)) << display().activeWindowName().toStdString();
    // A click into the size box, at its place on the first page.
    display().click(wizard, 200, 76);
    for (const char* size : {"500", "20", "1000 * 1000"}) {
        SCOPED_TRACE(size);
        display().keys({QStringLiteral("ctrl+a")});
        display().type(QString::fromLatin1(size));
        EXPECT_EQ(display().focusedText().toStdString(), size);
    }
    display().keys({QStringLiteral("Escape")});
    EXPECT_TRUE(velkor.running());
}

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// "Karte > Neu", "Karte erstellen", and an entry database typed into the
// real file dialog as the new map's file: a box refuses it over the dialog,
// whose OK gives the keyboard back to the dialog, and the database keeps
// its bytes.
TEST_F(VelkorDesktop, TheNewMapsFileDialogRefusesAnEntryDatabase)
{
    desktop::Program& velkor = startWithTheExampleMap(false);
    ASSERT_FALSE(HasFailure());
    const QString mdb = velkor.folder() + QStringLiteral("/Beispiele/Demo_1_Test.MDB");
    const QByteArray before = fileBytes(mdb);
    ASSERT_FALSE(before.isEmpty());
    display().keys({QStringLiteral("alt+k"), QStringLiteral("n")});
    const desktop::WindowId dialog = display().waitForWindow(QStringLiteral("^Neue Karte erstellen"), velkor.pid());
    ASSERT_NE(dialog, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActiveWindow(dialog)) << display().activeWindowName().toStdString();
    ASSERT_TRUE(velkor.waitForRest());
    display().keys({QStringLiteral("Return")});
    const desktop::WindowId files
        = display().waitForWindow(QStringLiteral("^Karte mit Einträgen als BITMAP exportieren"), velkor.pid());
    ASSERT_NE(files, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActiveWindow(files));
    ASSERT_TRUE(velkor.waitForRest());
    display().keys({QStringLiteral("ctrl+a")});
    display().type(mdb);
    display().keys({QStringLiteral("Return")});
    ASSERT_TRUE(desktop::waitUntil([&] { return display().activeWindow() != files && display().activeWindow() != 0; }))
        << display().activeWindowName().toStdString();
    const desktop::WindowId box = display().activeWindow();
    EXPECT_TRUE(display().above(box, files));
    ASSERT_TRUE(velkor.waitForRest());
    display().keys({QStringLiteral("Return")});
    EXPECT_TRUE(display().waitForActiveWindow(files)) << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("Escape")});
    EXPECT_TRUE(display().waitForGone(QStringLiteral("^Karte mit Einträgen als BITMAP exportieren"), velkor.pid()));
    EXPECT_EQ(fileBytes(mdb), before);
    EXPECT_TRUE(velkor.running());
}
