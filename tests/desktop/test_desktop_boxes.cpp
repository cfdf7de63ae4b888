// Boxes and windows on the desktop: a box or help window stands above the
// window that opened it and gives the keyboard back to it; a box keeps what
// it names and a window chosen by keys keeps the text being edited.
#include "TiklonDesktopTest.h"
#include "document/EntryDbFixture.h"
#include "support/WrittenCalibration.h"

#include <QFile>
#include <QImage>
#include <QStringList>

namespace {

using tiklondesktop::kUtm;

const QString kCsvWindow = QStringLiteral("^Datenimport aus einer CSV-Datei$");
const QString kImportBox = QStringLiteral("Fehler:    Import");

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A UTM CSV list of 160 file lines whose line 154 has too few cells.
QByteArray csvWithAShortLine154()
{
    QByteArray out = "#UTM;;;\r\n#Eintrag;#X;#Y;\r\n";
    for (int line = 3; line <= 160; ++line) {
        if (line == 154)
            out += "Kurz;501000\r\n";
        else
            out += "P" + QByteArray::number(line) + ';' + QByteArray::number(500000 + 10 * line) + ';'
                   + QByteArray::number(5329000 - 5 * line) + ";\r\n";
    }
    return out;
}

// The dark pixels of a message box's text: right of its icon, above its
// buttons. None for a box that asks with an empty text.
int textPixelsOfBox(const QImage& box)
{
    int dark = 0;
    for (int y = 0; y < box.height() - 45; ++y)
        for (int x = 50; x < box.width(); ++x)
            dark += qGray(box.pixel(x, y)) < 96 ? 1 : 0;
    return dark;
}

class VelkorBoxes : public DesktopTest {
protected:
    // Velkor on the example map with a fixture calibration (none when
    // empty), at rest with the main window active.
    desktop::Program& startVelkor(const QString& calibration)
    {
        desktop::Program& velkor = start(QStringLiteral("velkor"), [calibration](const QString& folder) {
            if (!calibration.isEmpty())
                QFile::copy(QStringLiteral(VK_FIXTURES_DIR "/gps/") + calibration,
                            folder + QStringLiteral("/Beispiele/Karte.cal"));
            return QStringList{folder + QStringLiteral("/Beispiele/Karte.bmp")};
        });
        mainWindow = display().waitForWindow(QStringLiteral("^VELKOR"), velkor.pid());
        EXPECT_NE(mainWindow, 0u) << velkor.errors().toStdString();
        EXPECT_TRUE(velkor.waitForRest());
        EXPECT_TRUE(display().waitForActiveWindow(mainWindow)) << display().activeWindowName().toStdString();
        return velkor;
    }

    // The file dialog that came, its name typed and taken.
    void chooseFile(const QString& dialogTitle, const QString& path, qint64 pid)
    {
        const desktop::WindowId files = display().waitForWindow(dialogTitle, pid);
        ASSERT_NE(files, 0u) << display().activeWindowName().toStdString();
        ASSERT_TRUE(display().waitForActiveWindow(files)) << display().activeWindowName().toStdString();
        display().keys({QStringLiteral("ctrl+a")});
        display().type(path);
        display().keys({QStringLiteral("Return")});
    }

    desktop::WindowId mainWindow = 0;
};

// The CSV window (kept on top): the box refusing a file without a
// coordinate type and the import's box naming file line 154 each stand
// above it with the keyboard, and their OK gives the keyboard back to it;
// its Esc then closes it.
TEST_F(VelkorBoxes, TheCsvWindowsBoxesStandAboveItAndGiveTheKeyboardBack)
{
    desktop::Program& velkor = startVelkor(QStringLiteral("gps-utm32.cal"));
    ASSERT_FALSE(HasFailure());
    const QString noType = velkor.folder() + QStringLiteral("/ohne-typ.csv");
    const QString shortLine = velkor.folder() + QStringLiteral("/zeile154.csv");
    ASSERT_TRUE(writeFile(noType, "#Eintrag;#X;#Y;\r\na;501000;5329000;\r\n"));
    ASSERT_TRUE(writeFile(shortLine, csvWithAShortLine154()));
    // "Einträge > Hinzuladen, Importieren > komma-separierte Tabelle *.csv".
    display().keys({QStringLiteral("alt+e"), QStringLiteral("i"), QStringLiteral("Down"), QStringLiteral("Down"),
                    QStringLiteral("Return")});
    const desktop::WindowId csv = display().waitForWindow(kCsvWindow, velkor.pid());
    ASSERT_NE(csv, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActiveWindow(csv)) << display().activeWindowName().toStdString();

    struct Case {
        QString file;
        const char* box;  // what raises the box: the reading or the import
    };
    for (const Case& c : {Case{noType, "reading"}, Case{shortLine, "import"}}) {
        SCOPED_TRACE(c.box);
        // "Datei öffnen".
        display().keys({QStringLiteral("alt+d")});
        chooseFile(QStringLiteral("^Import Wegpunkte"), c.file, velkor.pid());
        ASSERT_TRUE(velkor.waitForRest());
        if (QLatin1String(c.box) == QLatin1String("import")) {
            ASSERT_TRUE(display().waitForActiveWindow(csv)) << display().activeWindowName().toStdString();
            // "Importieren".
            display().keys({QStringLiteral("alt+i")});
        }
        ASSERT_TRUE(display().waitForActive(kImportBox)) << display().activeWindowName().toStdString();
        const desktop::WindowId box = display().activeWindow();
        EXPECT_TRUE(display().above(box, csv));
        // OK: the import goes on with the lines after it.
        display().keys({QStringLiteral("Return")});
        ASSERT_TRUE(display().waitForGone(QLatin1Char('^') + kImportBox, velkor.pid()));
        ASSERT_TRUE(velkor.waitForRest());
        EXPECT_TRUE(display().waitForActiveWindow(csv)) << display().activeWindowName().toStdString();
    }
    display().keys({QStringLiteral("Escape")});
    EXPECT_TRUE(display().waitForGone(kCsvWindow, velkor.pid()));
    EXPECT_TRUE(display().waitForActiveWindow(mainWindow)) << display().activeWindowName().toStdString();
    EXPECT_TRUE(velkor.running());
}

// A Top50 overlay with an object the map cannot hold: the import window
// opens after the file dialog, and the box naming what was left out stands
// above it with the keyboard; its OK gives the keyboard back to the import
// window (not to the main window the file dialog had handed it to), whose
// Esc closes it.
TEST_F(VelkorBoxes, TheTop50ResultBoxStandsAboveTheImportWindowAndGivesItTheKeyboardBack)
{
    desktop::Program& velkor = startVelkor(QStringLiteral("gps-geo.cal"));
    ASSERT_FALSE(HasFailure());
    const QString overlay = velkor.folder() + QStringLiteral("/weit.ovl");
    ASSERT_TRUE(writeFile(overlay, "[Symbol 1]\r\nTyp=2\r\nText=Weit\r\nXKoord=90\r\nYKoord=48.25\r\n"
                                   "[Symbol 2]\r\nTyp=2\r\nText=Gut\r\nXKoord=9.05\r\nYKoord=48.25\r\n"));
    // "Einträge > Hinzuladen, Importieren > Top50-ASCII-Overlay *.ovl", the last item.
    display().keys({QStringLiteral("alt+e"), QStringLiteral("i"), QStringLiteral("Up"), QStringLiteral("Return")});
    chooseFile(QStringLiteral("^Top50"), overlay, velkor.pid());
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(display().waitForActive(QStringLiteral("OVL-Datei importieren"))) << display().activeWindowName().toStdString();
    const desktop::WindowId box = display().activeWindow();
    const desktop::WindowId import = display().waitForWindow(QStringLiteral("^Import: "), velkor.pid());
    ASSERT_NE(import, 0u);
    EXPECT_TRUE(display().above(box, import));
    display().keys({QStringLiteral("Return")});
    ASSERT_TRUE(display().waitForGone(QStringLiteral("^OVL-Datei importieren"), velkor.pid()));
    EXPECT_TRUE(display().waitForActiveWindow(import)) << display().activeWindowName().toStdString();
    // "Schließen".
    display().keys({QStringLiteral("Escape")});
    EXPECT_TRUE(display().waitForGone(QStringLiteral("^Import: "), velkor.pid()));
    EXPECT_TRUE(display().waitForActiveWindow(mainWindow)) << display().activeWindowName().toStdString();
    EXPECT_TRUE(velkor.running());
}

// By keys alone: a text chosen in the table window ("Tabelle > Ein-/
// Ausblenden", F4, then "Fenster > 2" and the arrows), then "Fenster > 1",
// the map window: the text's box is back on the map with the keyboard,
// holding the text, and what is typed goes into it.
TEST_F(VelkorBoxes, TheMapWindowChosenByKeysKeepsTheTextChosenInTheTable)
{
    desktop::Program& velkor = startVelkor(QString());
    ASSERT_FALSE(HasFailure());
    // "Einträge > Laden": the demo table of texts and symbols.
    display().keys({QStringLiteral("alt+e"), QStringLiteral("l")});
    chooseFile(QStringLiteral("^Einträge laden"), velkor.folder() + QStringLiteral("/Beispiele/Demo_4_Text_Symbol.MDB"),
               velkor.pid());
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(velkor.waitForRest());
    ASSERT_TRUE(display().waitForActiveWindow(mainWindow)) << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("F4")});
    ASSERT_TRUE(velkor.waitForRest());
    // Row 3 of the table: the text "Arial".
    display().keys({QStringLiteral("alt+f"), QStringLiteral("2")});
    ASSERT_TRUE(velkor.waitForRest());
    display().keys({QStringLiteral("Down"), QStringLiteral("Down")});
    ASSERT_TRUE(velkor.waitForRest());
    display().keys({QStringLiteral("alt+f"), QStringLiteral("1")});
    ASSERT_TRUE(velkor.waitForRest());
    EXPECT_EQ(display().focusedText().toStdString(), "Arial");
    display().keys({QStringLiteral("End")});
    display().type(QStringLiteral("X"));
    EXPECT_EQ(display().focusedText().toStdString(), "ArialX");
    EXPECT_EQ(display().activeWindow(), mainWindow);
    EXPECT_TRUE(velkor.running());
}

// F1 in tiklon's "Linienbreite" (kept on top) while the help asked for from
// the main window is still open: the help comes above "Linienbreite" with
// the keyboard, and its Esc gives the keyboard back to "Linienbreite", whose
// Esc closes it alone.
TEST_F(TiklonDesktop, TheHelpOfTheLineWidthWindowStandsAboveItThoughTheHelpWasOpen)
{
    const desktop::WindowId dialog = openOptionsPage();
    ASSERT_NE(dialog, 0u) << display().activeWindowName().toStdString();
    desktop::Program& tiklon = this->tiklon();
    // "Linienbreite >>>".
    display().click(dialog, 114, 151);
    const desktop::WindowId width = display().waitForWindow(QStringLiteral("^Linienbreite$"), tiklon.pid());
    ASSERT_NE(width, 0u);
    ASSERT_TRUE(display().waitForActiveWindow(width)) << display().activeWindowName().toStdString();
    display().activate(mainWindow());
    ASSERT_TRUE(display().waitForActiveWindow(mainWindow()));
    display().keys({QStringLiteral("F1")});
    ASSERT_NE(display().waitForWindow(QStringLiteral("Hilfe$"), tiklon.pid()), 0u);
    ASSERT_TRUE(tiklon.waitForRest());

    display().activate(width);
    ASSERT_TRUE(display().waitForActiveWindow(width)) << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("F1")});
    ASSERT_TRUE(tiklon.waitForRest());
    const desktop::WindowId help = display().waitForWindow(QStringLiteral("Hilfe$"), tiklon.pid(), 5000);
    ASSERT_NE(help, 0u) << "the help is gone";
    EXPECT_TRUE(display().waitForActiveWindow(help)) << display().activeWindowName().toStdString();
    EXPECT_TRUE(display().above(help, width));
    display().keys({QStringLiteral("Escape")});
    ASSERT_TRUE(display().waitForGone(QStringLiteral("Hilfe$"), tiklon.pid()));
    EXPECT_TRUE(display().waitForActiveWindow(width)) << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("Escape")});
    EXPECT_TRUE(display().waitForGone(QStringLiteral("^Linienbreite$"), tiklon.pid()));
    EXPECT_FALSE(display().windows(QLatin1Char('^') + kUtm, tiklon.pid()).isEmpty());
    EXPECT_TRUE(tiklon.running());
}

// A geographic calibration opened again: reference point P4 chosen in the
// dialog's schematic, then Esc in the latitude box asks "Karteneintrag
// löschen?" above the dialog; "Nein" keeps P4 and gives the keyboard back
// to the dialog, "Ja" deletes P4 alone.
TEST_F(TiklonDesktop, EscInADegreeBoxAsksForTheChosenPointAndJaDeletesItAlone)
{
    ASSERT_NE(startOnMap([](const QString& map) {
        testenv::writeCalibration(map, testenv::CalSystem::Geographic);
    }), 0u);
    desktop::Program& tiklon = this->tiklon();
    // The dialog opens by itself on the calibration's reference points.
    const desktop::WindowId dialog =
        display().waitForWindow(QStringLiteral("^geografisches Koordinatennetz erstellen$"), tiklon.pid());
    ASSERT_NE(dialog, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActiveWindow(dialog)) << display().activeWindowName().toStdString();
    // Places of the dialog's page: a point's label in the schematic, the
    // latitude box and the point's x pixel box.
    const auto choose = [&](int labelX, int labelY) {
        display().click(dialog, labelX, labelY);
        EXPECT_TRUE(tiklon.waitForRest());
    };
    const auto pixelX = [&] {
        display().click(dialog, 460, 194);
        return display().focusedText().trimmed().toStdString();
    };
    const auto escInLatitude = [&] {
        display().click(dialog, 440, 138);
        display().keys({QStringLiteral("Escape")});
        return display().waitForActive(QStringLiteral("Karteneintrag löschen?"));
    };
    choose(68, 223);  // P4
    ASSERT_EQ(pixelX(), "100");

    ASSERT_TRUE(escInLatitude()) << display().activeWindowName().toStdString();
    const desktop::WindowId question = display().activeWindow();
    EXPECT_TRUE(display().above(question, dialog));
    // The question names the point ("P4"): it is no empty box.
    const QImage shown = display().grab(question);
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(textPixelsOfBox(shown), 20);
    // "Nein", the default.
    display().keys({QStringLiteral("Return")});
    ASSERT_TRUE(display().waitForActiveWindow(dialog)) << display().activeWindowName().toStdString();
    EXPECT_EQ(pixelX(), "100");

    ASSERT_TRUE(escInLatitude()) << display().activeWindowName().toStdString();
    // "Ja", before "Nein".
    display().keys({QStringLiteral("shift+Tab"), QStringLiteral("space")});
    ASSERT_TRUE(display().waitForActiveWindow(dialog)) << display().activeWindowName().toStdString();
    ASSERT_TRUE(tiklon.waitForRest());
    choose(68, 223);
    EXPECT_NE(pixelX(), "100");
    choose(128, 229);  // P5
    EXPECT_EQ(pixelX(), "500");
    EXPECT_TRUE(tiklon.running());
}

}  // namespace

namespace {

// A text on the map's bottom edge printed ("Karte > Drucken > Karte" into a
// PDF file): the print run's question about it ("Problem - Karte drucken")
// stands above every window of the program, the progress window among
// them, with the keyboard; its "Ja" prints the text moved up, and the file
// is written whole.
TEST_F(VelkorBoxes, ThePrintRunsQuestionStandsAboveItsProgressWindow)
{
    const QString pdf = QStringLiteral("/Beispiele/Karte.pdf");
    desktop::Program& velkor = start(QStringLiteral("velkor"), [](const QString& folder) {
        const QString map = folder + QStringLiteral("/Beispiele/Karte.bmp");
        fixture::makeEntryDb(folder + QStringLiteral("/Beispiele/Karte.MDB"),
                             {{QStringLiteral("!Unbekannt"), QString(), QStringLiteral("Karte.bmp"), 0, 0, 0, 0, 1600,
                               1200, 1, 1000, -1},
                              fixture::text(QStringLiteral("Text"), QStringLiteral("Am unteren Rand"), 700, 1195)});
        return QStringList{map};
    });
    mainWindow = display().waitForWindow(QStringLiteral("^VELKOR"), velkor.pid());
    ASSERT_NE(mainWindow, 0u) << velkor.errors().toStdString();
    ASSERT_TRUE(velkor.waitForRest());
    ASSERT_TRUE(display().waitForActiveWindow(mainWindow)) << display().activeWindowName().toStdString();
    // "Karte > Drucken > Karte".
    display().keys({QStringLiteral("alt+k"), QStringLiteral("d"), QStringLiteral("Return")});
    const desktop::WindowId dialog = display().waitForWindow(QStringLiteral("^Drucken$"), velkor.pid());
    ASSERT_NE(dialog, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActiveWindow(dialog));
    // The output file's box, at its place in the dialog.
    display().click(dialog, 230, 117);
    display().keys({QStringLiteral("ctrl+a")});
    display().type(velkor.folder() + pdf);
    display().keys({QStringLiteral("Return")});
    // One question for each page whose bottom edge the text lies on.
    const QString problem = QStringLiteral("Problem - Karte drucken");
    int asked = 0;
    while (display().waitForActive(problem, asked == 0 ? 20000 : 3000)) {
        ASSERT_LT(++asked, 10);
        const desktop::WindowId question = display().activeWindow();
        EXPECT_TRUE(display().above(question, mainWindow));
        for (desktop::WindowId w : display().windows(QStringLiteral("^Drucken$"), velkor.pid()))
            EXPECT_TRUE(display().above(question, w)) << "the progress window stands over the question";
        // "Ja", the default.
        display().keys({QStringLiteral("Return")});
        // The next question comes once the run has gone on: it rests then.
        EXPECT_TRUE(velkor.waitForRest());
    }
    EXPECT_GE(asked, 1) << display().activeWindowName().toStdString();
    ASSERT_TRUE(velkor.waitForRest());
    EXPECT_TRUE(display().waitForGone(QStringLiteral("^Drucken$"), velkor.pid()));
    EXPECT_TRUE(display().waitForActiveWindow(mainWindow)) << display().activeWindowName().toStdString();
    QFile file(velkor.folder() + pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_TRUE(velkor.running());
}

// The SQL window's statement box ("Einträge > SQL") typed into key by key,
// with a box coming and going between the keys: no stored statement is
// completed into the typed text or brought in by the arrow and page keys,
// the wheel or a letter typed into the open list; Enter in the box runs
// nothing; and only the typed statement runs, once (read back with sqlite3).
TEST_F(VelkorBoxes, TheSqlWindowRunsOnlyTheTypedStatement)
{
    desktop::Program& velkor = start(QStringLiteral("velkor"), [](const QString& folder) {
        fixture::makeEntryDb(folder + QStringLiteral("/Beispiele/Karte.MDB"),
                             {{QStringLiteral("!Unbekannt"), QString(), QStringLiteral("Karte.bmp"), 0, 0, 0, 0, 1600,
                               1200, 1, 1000, -1},
                              fixture::text(QStringLiteral("Text1"), QStringLiteral("Quelle"), 100, 100),
                              fixture::text(QStringLiteral("Text2"), QStringLiteral("Kapelle"), 1500, 300),
                              fixture::text(QStringLiteral("Text3"), QStringLiteral("Legende"), 1550, 400)});
        return QStringList{folder + QStringLiteral("/Beispiele/Karte.bmp")};
    });
    mainWindow = display().waitForWindow(QStringLiteral("^VELKOR"), velkor.pid());
    ASSERT_NE(mainWindow, 0u) << velkor.errors().toStdString();
    ASSERT_TRUE(velkor.waitForRest());
    ASSERT_TRUE(display().waitForActiveWindow(mainWindow)) << display().activeWindowName().toStdString();
    const QString mdb = velkor.folder() + QStringLiteral("/Beispiele/Karte.MDB");
    const auto rows = [&] {
        return display().run(QStringLiteral("sqlite3"), {mdb, QStringLiteral("SELECT * FROM MapData ORDER BY rowid")});
    };
    const QString before = rows();
    ASSERT_EQ(before.count(QLatin1Char('\n')), 3) << before.toStdString();

    // "Einträge > SQL", the menu's last command.
    display().keys({QStringLiteral("alt+e"), QStringLiteral("Up"), QStringLiteral("Return")});
    const QString title = QStringLiteral("SQL-Abfrage");
    const desktop::WindowId sql = display().waitForWindow(QStringLiteral("^SQL-Abfrage$"), velkor.pid());
    ASSERT_NE(sql, 0u) << display().activeWindowName().toStdString();
    ASSERT_TRUE(display().waitForActiveWindow(sql)) << display().activeWindowName().toStdString();
    ASSERT_TRUE(velkor.waitForRest());
    // A click into the statement box, behind its text; "Anwenden" beside it.
    const auto intoTheBox = [&] {
        display().click(sql, 300, 16);
        display().keys({QStringLiteral("End")});
    };
    const auto apply = [&] {
        display().click(sql, 930, 20);
        EXPECT_TRUE(velkor.waitForRest());
    };
    intoTheBox();
    // The window opens with no statement in the box.
    EXPECT_EQ(display().focusedText().toStdString(), "");

    const QString typed = QStringLiteral("Update [MapData] Set RA = RA + 1 where ID = 'Text1'");
    struct Step {
        const char* name;
        QString text;  // typed first
        QStringList keys;  // then these keys
        QList<int> wheel;  // then these turns of the wheel (4 up, 5 down) over the box
    };
    const QVector<Step> steps = {
        {"a beginning completed", QStringLiteral("Upd"), {}, {}},
        {"the arrow and page keys", QString(),
         {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Next"), QStringLiteral("Up"),
          QStringLiteral("Prior")},
         {}},
        {"the wheel", QString(), {}, {5, 5, 4}},
        {"a letter typed into the open list, Enter", QString(),
         {QStringLiteral("alt+Down"), QStringLiteral("d"), QStringLiteral("Return"), QStringLiteral("Escape")}, {}},
        {"Enter in the box", QStringLiteral("ate [MapData] Set RA = RA + 1 where"), {QStringLiteral("Return")}, {}},
    };
    QString field;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (!step.text.isEmpty())
            display().type(step.text);
        field += step.text;
        if (!step.keys.isEmpty())
            display().keys(step.keys);
        // Each turn a little further along the box (a move to where the
        // pointer already is would wait for ever).
        int x = 320;
        for (int button : step.wheel)
            display().click(sql, x += 10, 16, button);
        ASSERT_TRUE(velkor.waitForRest());
        ASSERT_EQ(display().activeWindow(), sql) << display().activeWindowName().toStdString();
        EXPECT_EQ(display().focusedText().toStdString(), field.toStdString());
        display().keys({QStringLiteral("End")});
    }
    EXPECT_EQ(rows().toStdString(), before.toStdString()) << "nothing ran";

    // "Anwenden" on the half statement: its box, a key typed while it is up,
    // Esc on it; the keyboard comes back, the rest is typed.
    apply();
    ASSERT_TRUE(desktop::waitUntil([&] {
        const desktop::WindowId box = display().activeWindow();
        return box != sql && display().windowName(box) == title;
    })) << display().activeWindowName().toStdString();
    display().keys({QStringLiteral("Down"), QStringLiteral("Escape")});
    ASSERT_TRUE(velkor.waitForRest());
    ASSERT_TRUE(display().waitForActiveWindow(sql)) << display().activeWindowName().toStdString();
    intoTheBox();
    display().type(typed.mid(field.size()));
    EXPECT_EQ(display().focusedText().toStdString(), typed.toStdString());
    display().keys({QStringLiteral("End"), QStringLiteral("Return")});
    ASSERT_TRUE(velkor.waitForRest());
    EXPECT_EQ(rows().toStdString(), before.toStdString()) << "Enter ran nothing";

    // "Anwenden": the typed statement runs, once; Enter in the box after it
    // runs it no more.
    apply();
    EXPECT_EQ(display().activeWindow(), sql) << display().activeWindowName().toStdString();
    intoTheBox();
    display().keys({QStringLiteral("Return")});
    ASSERT_TRUE(velkor.waitForRest());
    QStringList expected = before.split(QLatin1Char('\n'));
    QStringList text1 = expected[1].split(QLatin1Char('|'));
    ASSERT_EQ(text1.value(0), QStringLiteral("Text1"));
    text1[6] = QString::number(text1[6].toInt() + 1);
    expected[1] = text1.join(QLatin1Char('|'));
    EXPECT_EQ(rows().toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(velkor.running());
}

}  // namespace
