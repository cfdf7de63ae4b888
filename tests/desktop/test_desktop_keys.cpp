// Velkor on the desktop, by the keyboard: the paste keys in each kind of text
// field, the toolbar's deletion answered "Nein", the table by keys alone;
// and the layer's own picture of a failure.
#include "DesktopTest.h"
#include "document/EntryDbFixture.h"
#include "support/ExampleCalibration.h"

#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <functional>

namespace {

const QString kClipboardWindow = QStringLiteral("Zwischenablage");

class DesktopKeys : public DesktopTest {
protected:
    // Velkor with the example map and its UTM calibration, at rest, the
    // main window with the keyboard.
    desktop::Program& startVelkor()
    {
        desktop::Program& velkor = start(QStringLiteral("velkor"), [](const QString& folder) {
            const QString map = folder + QStringLiteral("/Beispiele/Karte.bmp");
            testenv::writeCalibrationLines(map, testenv::exampleUtmCalibration());
            return QStringList{map};
        });
        mainWindow = display().waitForWindow(QStringLiteral("^VELKOR"), velkor.pid());
        EXPECT_NE(mainWindow, 0u) << velkor.errors().toStdString();
        EXPECT_TRUE(velkor.waitForRest());
        EXPECT_TRUE(display().waitForActiveWindow(mainWindow));
        return velkor;
    }

    // A line or area drawn with a tool of the toolbar (its button at `tool`,
    // its drawing window `title`): the corners clicked on the map, Enter in
    // the drawing window, which keeps the keyboard, ends it. The program
    // rests after it with the new entry active.
    void draw(desktop::Program& velkor, int tool, const QString& title, const QVector<QPoint>& corners)
    {
        display().click(mainWindow, tool, kToolbarY);
        ASSERT_NE(display().waitForWindow(QLatin1Char('^') + title + QLatin1Char('$'), velkor.pid()), 0u)
            << display().activeWindowName().toStdString();
        ASSERT_TRUE(velkor.waitForRest());
        for (const QPoint& p : corners) {
            display().click(mainWindow, p.x(), p.y());
            ASSERT_TRUE(velkor.waitForRest());
        }
        ASSERT_TRUE(display().waitForActive(title)) << display().activeWindowName().toStdString();
        display().keys({QStringLiteral("Return")});
        ASSERT_TRUE(velkor.waitForRest());
    }

    // The toolbar's row and some of its buttons in a window 1280 pixels wide
    // (the general toolbar, and the one of an active line or area).
    static constexpr int kToolbarY = 41;
    static constexpr int kLineTool = 306;
    static constexpr int kAreaTool = 357;
    static constexpr int kDeleteTool = 518;
    static constexpr int kFontTool = 65;
    static constexpr int kCalcTool = 409;

    desktop::WindowId mainWindow = 0;
};

// Shift+Ins pastes the clipboard's text into every kind of text field, as
// Ctrl+V does, the field keeping the keyboard: the main window's "Einfügen"
// (entries, whose clipboard window would take the keyboard and put the text
// into the map on the next Space) stays out of it. The Space typed next goes
// into the field.
TEST_F(DesktopKeys, ShiftInsPastesInEveryKindOfTextField)
{
    desktop::Program& velkor = startVelkor();
    ASSERT_FALSE(HasFailure());
    struct Field {
        const char* name;
        // Opens the window and puts the keyboard into the field; the window.
        std::function<desktop::WindowId()> open;
        QStringList close;
    };
    const Field fields[] = {
        {"the coordinate entry's value box",
         [&] {
             display().keys({QStringLiteral("alt+g"), QStringLiteral("k"), QStringLiteral("e")});
             return display().waitForWindow(QStringLiteral("^UTM - Koordinateneingabe$"), velkor.pid());
         },
         {QStringLiteral("Escape")}},
        {"the grid-square wizard's size list",
         [&] {
             display().keys({QStringLiteral("alt+g"), QStringLiteral("p"), QStringLiteral("e")});
             const desktop::WindowId wizard = display().waitForWindow(QStringLiteral("^Raster-"), velkor.pid());
             if (wizard && display().waitForActiveWindow(wizard))
                 display().click(wizard, 200, 76);
             return wizard;
         },
         {QStringLiteral("Escape")}},
        {"a new text window",
         [&] {
             display().keys({QStringLiteral("alt+d"), QStringLiteral("n")});
             return velkor.waitForRest() ? mainWindow : 0;
         },
         {}},
        {"the font window's sample text",
         [&] {
             // A new text entry (the map's pop-up menu, "Text"), then the
             // toolbar's "Schrift" of the entry, and a click into its sample.
             display().click(mainWindow, 600, 600, 3);
             if (!velkor.waitForRest())
                 return desktop::WindowId(0);
             display().keys({QStringLiteral("t")});
             if (!velkor.waitForRest())
                 return desktop::WindowId(0);
             display().type(QStringLiteral("Weg"));
             display().click(mainWindow, kFontTool, kToolbarY);
             const desktop::WindowId font = display().waitForWindow(QStringLiteral("^Schrift$"), velkor.pid());
             if (font && display().waitForActiveWindow(font))
                 display().click(font, 140, 120);
             return font;
         },
         {QStringLiteral("Escape")}},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        const desktop::WindowId window = f.open();
        ASSERT_NE(window, 0u) << display().activeWindowName().toStdString();
        ASSERT_TRUE(display().waitForActiveWindow(window)) << display().activeWindowName().toStdString();
        ASSERT_TRUE(velkor.waitForRest());
        display().keys({QStringLiteral("ctrl+a")});
        display().type(QStringLiteral("abc "));
        ASSERT_TRUE(display().setClipboard(QStringLiteral("Hallo")));
        display().keys({QStringLiteral("shift+Insert")});
        ASSERT_TRUE(velkor.waitForRest());
        EXPECT_TRUE(display().windows(kClipboardWindow, velkor.pid()).isEmpty());
        EXPECT_EQ(display().activeWindow(), window) << display().activeWindowName().toStdString();
        display().type(QStringLiteral(" x"));
        EXPECT_EQ(display().focusedText().toStdString(), "abc Hallo x");
        EXPECT_TRUE(display().windows(kClipboardWindow, velkor.pid()).isEmpty());
        display().keys(f.close);
        ASSERT_TRUE(velkor.waitForRest());
        EXPECT_TRUE(display().waitForActiveWindow(mainWindow)) << display().activeWindowName().toStdString();
    }
    EXPECT_TRUE(velkor.running());
}

// "Löschen" of the toolbar on a new area, answered "Nein" (the box's
// default, so Enter): the area stays, out of its vertex correction, so the
// next click into it opens no "Flaeche1 Korrektur"; the toolbar's "Löschen"
// on it again asks once more.
TEST_F(DesktopKeys, NoToTheToolbarsDeletionLeavesTheAreaOutOfCorrection)
{
    desktop::Program& velkor = startVelkor();
    ASSERT_FALSE(HasFailure());
    draw(velkor, kAreaTool, QStringLiteral("Fläche entwerfen"), {{820, 330}, {960, 330}, {960, 440}, {820, 440}});
    ASSERT_FALSE(HasFailure());
    display().click(mainWindow, kDeleteTool, kToolbarY);
    ASSERT_TRUE(display().waitForActive(QStringLiteral("Karteneintrag löschen")))
        << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("Return")});
    ASSERT_TRUE(display().waitForActiveWindow(mainWindow)) << display().activeWindowName().toStdString();
    ASSERT_TRUE(velkor.waitForRest());
    display().click(mainWindow, 890, 385);
    ASSERT_TRUE(velkor.waitForRest());
    EXPECT_TRUE(display().windows(QStringLiteral("Korrektur"), velkor.pid()).isEmpty());
    EXPECT_EQ(display().activeWindow(), mainWindow) << display().activeWindowName().toStdString();
    // The click made the area the active entry again: "Löschen" asks for it.
    display().click(mainWindow, kDeleteTool, kToolbarY);
    EXPECT_TRUE(display().waitForActive(QStringLiteral("Karteneintrag löschen")))
        << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("Escape")});
    EXPECT_TRUE(display().waitForActiveWindow(mainWindow)) << display().activeWindowName().toStdString();
    EXPECT_TRUE(velkor.running());
}

// The entry table by keys alone: F4 shows it, Ctrl+Tab gives it the
// keyboard, F2 opens the cell editor on the current cell, Enter stores what
// was typed and Esc gives typing up, the keyboard back in the grid each time.
TEST_F(DesktopKeys, TheTableIsEditedByKeysAlone)
{
    desktop::Program& velkor = startVelkor();
    ASSERT_FALSE(HasFailure());
    draw(velkor, kAreaTool, QStringLiteral("Fläche entwerfen"), {{820, 330}, {960, 330}, {960, 440}, {820, 440}});
    ASSERT_FALSE(HasFailure());
    display().keys({QStringLiteral("F4")});
    ASSERT_TRUE(velkor.waitForRest());
    display().keys({QStringLiteral("ctrl+Tab")});
    ASSERT_TRUE(velkor.waitForRest());
    // The new area's row is current; its "Eintrag" is the second column.
    display().keys({QStringLiteral("Home"), QStringLiteral("Right"), QStringLiteral("F2")});
    ASSERT_TRUE(velkor.waitForRest());
    EXPECT_EQ(display().focusedText().toStdString(), "Flaeche1");
    display().keys({QStringLiteral("End")});
    display().type(QStringLiteral(" Acker"));
    display().keys({QStringLiteral("Return")});
    ASSERT_TRUE(velkor.waitForRest());
    EXPECT_EQ(display().activeWindow(), mainWindow) << display().activeWindowName().toStdString();
    // Typing in the grid opens the editor too, with the key typed; Esc drops it.
    display().type(QStringLiteral("Wiese"));
    display().keys({QStringLiteral("Escape")});
    ASSERT_TRUE(velkor.waitForRest());
    display().keys({QStringLiteral("F2")});
    ASSERT_TRUE(velkor.waitForRest());
    EXPECT_EQ(display().focusedText().toStdString(), "Flaeche1 Acker");
    display().keys({QStringLiteral("Escape")});
    ASSERT_TRUE(velkor.waitForRest());
    EXPECT_EQ(display().activeWindow(), mainWindow) << display().activeWindowName().toStdString();
    EXPECT_TRUE(velkor.running());
}

// F1 in a plain text window ("Daten > Neu") shows the text windows' page,
// not the one of the map's commands; Esc on it gives the keyboard back to
// the text, where the next keys type.
TEST_F(DesktopKeys, F1InATextWindowShowsItsPage)
{
    desktop::Program& velkor = startVelkor();
    ASSERT_FALSE(HasFailure());
    display().keys({QStringLiteral("alt+d"), QStringLiteral("n")});
    ASSERT_TRUE(velkor.waitForRest());
    display().type(QStringLiteral("abc"));
    display().keys({QStringLiteral("F1")});
    const desktop::WindowId help = display().waitForWindow(QStringLiteral("^Hilfe"), velkor.pid());
    ASSERT_NE(help, 0u) << display().activeWindowName().toStdString();
    EXPECT_EQ(display().windowName(help).toStdString(), "Hilfe – Textfenster und Berichte");
    ASSERT_TRUE(display().waitForActiveWindow(help));
    display().keys({QStringLiteral("Escape")});
    ASSERT_TRUE(display().waitForGone(QStringLiteral("^Hilfe"), velkor.pid()));
    ASSERT_TRUE(display().waitForActiveWindow(mainWindow)) << display().activeWindowName().toStdString();
    display().type(QStringLiteral("de"));
    EXPECT_EQ(display().focusedText().toStdString(), "abcde");
    EXPECT_TRUE(velkor.running());
}

// A double click on a line while a text window (the line-length report
// "Linien.stk", tiled beside the map) has the keyboard: the line's pop-up
// menu comes, and its "Linie > Korrigieren" opens "Linie1 Korrektur" with
// the keyboard; Esc closes it and the main window has the keyboard again.
TEST_F(DesktopKeys, TheLinesCorrectionFromBesideATextWindowTakesTheKeyboard)
{
    desktop::Program& velkor = startVelkor();
    ASSERT_FALSE(HasFailure());
    draw(velkor, kLineTool, QStringLiteral("Linie zeichnen"), {{500, 600}, {650, 650}, {800, 600}});
    ASSERT_FALSE(HasFailure());
    display().click(mainWindow, kCalcTool, kToolbarY);
    ASSERT_TRUE(velkor.waitForRest());
    ASSERT_TRUE(desktop::waitUntil([&] { return display().activeWindowName().endsWith(QStringLiteral("LINIEN.STK]")); }))
        << display().activeWindowName().toStdString();
    // "Fenster > nebeneinander": the map on the left, the report on the right.
    display().keys({QStringLiteral("alt+f"), QStringLiteral("n")});
    ASSERT_TRUE(velkor.waitForRest());
    display().click(mainWindow, 900, 480);
    ASSERT_TRUE(velkor.waitForRest());
    // The line's first leg, where the tiled map shows it.
    display().click(mainWindow, 567, 622, 1, 2);
    ASSERT_TRUE(velkor.waitForRest());
    // The pop-up's first item names the line; "Linie" opens its submenu.
    display().keys({QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("k")});
    ASSERT_TRUE(display().waitForActive(QStringLiteral("Linie1 Korrektur")))
        << display().activeWindowName().toStdString();
    const desktop::WindowId editor = display().activeWindow();
    EXPECT_TRUE(display().above(editor, mainWindow));
    display().keys({QStringLiteral("Escape")});
    EXPECT_TRUE(display().waitForGone(QStringLiteral("Korrektur"), velkor.pid()));
    EXPECT_TRUE(display().waitForActiveWindow(mainWindow)) << display().activeWindowName().toStdString();
    EXPECT_TRUE(velkor.running());
}

// "Einträge > Suchen" opens its window at the same place and size each time,
// whether Esc or the close box's Alt+F4 closed it.
TEST_F(DesktopKeys, TheSearchWindowOpensWhereItWas)
{
    desktop::Program& velkor = startVelkor();
    ASSERT_FALSE(HasFailure());
    QRect first;
    for (const char* close : {"Escape", "alt+F4", "Escape"}) {
        SCOPED_TRACE(close);
        // "Suchen" by its access key, which the disabled "Sichern" shares.
        display().keys({QStringLiteral("alt+e"), QStringLiteral("s")});
        ASSERT_TRUE(display().waitForActive(QStringLiteral("Karteneinträge suchen")))
            << display().activeWindowName().toStdString();
        ASSERT_TRUE(velkor.waitForRest());
        const QRect place = display().geometry(display().activeWindow());
        ASSERT_FALSE(place.isEmpty());
        if (first.isNull())
            first = place;
        EXPECT_EQ(place, first) << place.x() << ',' << place.y() << ' ' << place.width() << 'x' << place.height()
                                << " after " << first.x() << ',' << first.y() << ' ' << first.width() << 'x'
                                << first.height();
        display().keys({QString::fromLatin1(close)});
        ASSERT_TRUE(display().waitForGone(QStringLiteral("^Karteneinträge suchen"), velkor.pid()));
        ASSERT_TRUE(display().waitForActiveWindow(mainWindow)) << display().activeWindowName().toStdString();
    }
    EXPECT_TRUE(velkor.running());
}

// In the font window's sample text Tab goes on to the next field and puts
// no tab into the text; Shift+Tab comes back to it; Enter breaks the line.
TEST_F(DesktopKeys, TabLeavesTheFontWindowsSample)
{
    desktop::Program& velkor = startVelkor();
    ASSERT_FALSE(HasFailure());
    // A new text entry from the map's pop-up menu, then the toolbar's "Schrift".
    display().click(mainWindow, 600, 600, 3);
    ASSERT_TRUE(velkor.waitForRest());
    display().keys({QStringLiteral("t")});
    ASSERT_TRUE(velkor.waitForRest());
    display().type(QStringLiteral("Weg"));
    display().click(mainWindow, kFontTool, kToolbarY);
    const desktop::WindowId font = display().waitForWindow(QStringLiteral("^Schrift$"), velkor.pid());
    ASSERT_NE(font, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActiveWindow(font));
    display().click(font, 140, 120);
    ASSERT_TRUE(velkor.waitForRest());
    display().keys({QStringLiteral("ctrl+End"), QStringLiteral("Tab")});
    display().type(QStringLiteral("x"));
    display().keys({QStringLiteral("shift+Tab")});
    EXPECT_EQ(display().focusedText().toStdString(), "Weg");
    display().keys({QStringLiteral("ctrl+End"), QStringLiteral("Return")});
    display().type(QStringLiteral("Rand"));
    EXPECT_EQ(display().focusedText().toStdString(), "Weg\nRand");
    EXPECT_EQ(display().activeWindow(), font) << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("Escape")});
    EXPECT_TRUE(display().waitForGone(QStringLiteral("^Schrift$"), velkor.pid()));
    EXPECT_TRUE(velkor.running());
}

// The layer's picture of the screen shows what the user sees: a tool
// window (the line tool's "Linie zeichnen", kept on top) with its content,
// which the root window's dump leaves black.
TEST_F(DesktopKeys, TheScreenPictureShowsToolWindows)
{
    desktop::Program& velkor = startVelkor();
    ASSERT_FALSE(HasFailure());
    display().click(mainWindow, kLineTool, kToolbarY);
    const desktop::WindowId tool = display().waitForWindow(QStringLiteral("^Linie zeichnen$"), velkor.pid());
    ASSERT_NE(tool, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(velkor.waitForRest());
    QTemporaryDir folder;
    display().screenshot(folder.path() + QStringLiteral("/screen"));
    QImage screen(folder.path() + QStringLiteral("/screen.png"));
    ASSERT_FALSE(screen.isNull());
    // Many colours inside the tool window (its text on its ground), not one black.
    const QRect place = display().geometry(tool);
    ASSERT_FALSE(place.isEmpty());
    const auto colours = [&](const QRect& r) {
        QSet<QRgb> seen;
        for (int y = r.top(); y <= r.bottom(); y += 2)
            for (int x = r.left(); x <= r.right(); x += 2)
                seen.insert(screen.pixel(x, y));
        return seen.size();
    };
    EXPECT_GT(colours(place.intersected(screen.rect())), 2);
    display().keys({QStringLiteral("Escape")});
    EXPECT_TRUE(velkor.running());
}

// A click on a cell of the entry table opens its editor with the whole value
// selected, so what is typed replaces it: "9" into the Größe 13 stores 9.
// "44" typed into the VG 4 is refused by a box that names the palette, and
// the row keeps 4 until "7" is typed over the refused value.
TEST_F(DesktopKeys, ATypedCellValueReplacesTheOldOneOrIsRefused)
{
    QString mdb;
    desktop::Program& velkor = start(QStringLiteral("velkor"), [&mdb](const QString& folder) {
        mdb = folder + QStringLiteral("/Beispiele/Karte.MDB");
        fixture::Row text = fixture::text(QStringLiteral("1Text1"), QStringLiteral("Eiche"), 300, 200);
        text[3] = 13;
        text[4] = 4;
        fixture::Row header = fixture::header(QString());
        header[2] = QStringLiteral("Karte.bmp");
        header[7] = 1600;
        header[8] = 1200;
        fixture::makeEntryDb(mdb, {header, text});
        return QStringList{folder + QStringLiteral("/Beispiele/Karte.bmp")};
    });
    mainWindow = display().waitForWindow(QStringLiteral("^VELKOR"), velkor.pid());
    ASSERT_NE(mainWindow, 0u) << velkor.errors().toStdString();
    ASSERT_TRUE(velkor.waitForRest());
    ASSERT_TRUE(display().waitForActiveWindow(mainWindow)) << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("F4")});
    ASSERT_TRUE(velkor.waitForRest());
    display().keys({QStringLiteral("ctrl+Tab")});
    ASSERT_TRUE(velkor.waitForRest());
    // The text's row, the last, made current. Where its cells are: the
    // current cell moved from ID (two units wide) to Eintrag (two units)
    // changes the pixels of both (and of their column headers above);
    // Schrift, Größe and VG follow, one unit each.
    display().keys({QStringLiteral("ctrl+End"), QStringLiteral("Home")});
    ASSERT_TRUE(velkor.waitForRest());
    const QImage before = display().grab(mainWindow);
    display().keys({QStringLiteral("Right")});
    ASSERT_TRUE(velkor.waitForRest());
    const QImage after = display().grab(mainWindow);
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(before.size(), after.size());
    QRect changed;
    for (int y = before.height() / 3; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    ASSERT_GT(changed.width(), 100) << "the current cell did not show";
    const double unit = changed.width() / 4.0;
    // The row's cells end where the changes end.
    const int rowY = changed.bottom() - 6;
    const int sizeX = changed.left() + int(5.5 * unit);
    const int foreX = changed.left() + int(6.5 * unit);
    const auto selected = [&] {
        const QString marker = QStringLiteral("\u00a7marker");
        display().setClipboard(marker);
        display().keys({QStringLiteral("ctrl+c")});
        QString copied;
        desktop::waitUntil(
            [&] {
                copied = display().clipboard();
                return copied != marker;
            },
            3000);
        return copied;
    };
    const auto row = [&] { return fixture::mapRows(mdb).value(1).split(QLatin1Char('|')); };

    display().click(mainWindow, sizeX, rowY);
    ASSERT_TRUE(velkor.waitForRest());
    EXPECT_EQ(selected().toStdString(), "13") << "the whole value is selected";
    display().type(QStringLiteral("9"));
    display().keys({QStringLiteral("Return")});
    ASSERT_TRUE(velkor.waitForRest());
    EXPECT_EQ(row().value(3).toStdString(), "9");

    display().click(mainWindow, foreX, rowY);
    ASSERT_TRUE(velkor.waitForRest());
    EXPECT_EQ(selected().toStdString(), "4");
    display().type(QStringLiteral("44"));
    display().keys({QStringLiteral("Return")});
    const desktop::WindowId box = display().waitForWindow(QStringLiteral("^Fehler in der Tabelle$"), velkor.pid());
    ASSERT_NE(box, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActiveWindow(box));
    display().keys({QStringLiteral("Return")});
    ASSERT_TRUE(display().waitForGone(QStringLiteral("^Fehler in der Tabelle$"), velkor.pid()));
    ASSERT_TRUE(velkor.waitForRest());
    EXPECT_EQ(row().value(4).toStdString(), "4") << "nothing stored";
    // The refused value stays selected in the editor for its correction.
    display().type(QStringLiteral("7"));
    display().keys({QStringLiteral("Return")});
    ASSERT_TRUE(velkor.waitForRest());
    EXPECT_EQ(row().value(4).toStdString(), "7");
    EXPECT_EQ(row().value(3).toStdString(), "9");
    EXPECT_TRUE(display().windows(QStringLiteral("^Fehler"), velkor.pid()).isEmpty());
    EXPECT_EQ(display().activeWindow(), mainWindow) << display().activeWindowName().toStdString();
    EXPECT_TRUE(velkor.running());
}

}  // namespace
