// The calibration tool's start-up, menu tree, toolbar and closing.
#include "ToolFixture.h"

#include "common/ProgramIcon.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/KeyArguments.h"

#include <QDir>
#include <QDirIterator>
#include <QIcon>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tooltest;

namespace {

// Returns the paths of the files in a folder and its subfolders in a fixed order, so that two
// listings taken at different times can be compared with ==. Hidden files are left out, because
// the filter is QDir::Files alone, and a folder that does not exist gives an empty list.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // QDirIterator promises no order, so without the sort two listings of an unchanged folder
    // could differ.
    files.sort();
    return files;
}

TEST_F(Tool, StartsEmptyWithoutArgument)
{
    tiklon::forms::frmMDI& main = start();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Karte kalibrieren - Koordinatensystem erstellen"));
    EXPECT_FALSE(tiklon::Map.loaded());
    // The form's own flag is checked apart from the map form, as the two are separate pieces of
    // state.
    EXPECT_FALSE(main.karte);
    ASSERT_EQ(main.buttonCount(), 15);
    EXPECT_TRUE(main.button(1)->isEnabled());
    // Buttons count from 1. Button 1 is the way to load a map and is the one that can be pressed
    // here; the separators have numbers of their own and are part of this loop.
    for (int i = 2; i <= 15; ++i)
        EXPECT_FALSE(main.button(i)->isEnabled()) << i;
    // Panels count from 1 and the list from 0, hence the i - 1 below: panel 4 is compared with
    // panels[3], "Kartendatum".
    const QStringList panels = {QStringLiteral("Laden Sie bitte eine Karte"), QStringLiteral("F1 - Hilfe"), QString(),
                                QStringLiteral("Kartendatum")};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(main.InfoBar->panelText(i), panels[i - 1]) << i;
    EXPECT_EQ(main.InfoBar->panel(4)->toolTip(), QStringLiteral("Kartendatum"));
    // The tag carries the magnifier's state as text: "aus" here, "ein" once a click has switched
    // it on.
    EXPECT_EQ(tiklon::frmMDI->buttonTag(main.button(QStringLiteral("Lupe"))), QStringLiteral("aus"));
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

// Checks that a button can be reached by number and by key and that both ways lead to the same
// action. The two arrays run in parallel, so a new button needs an entry in both at the same
// place, and the bound 15 has to follow.
TEST_F(Tool, ToolbarButtonsByIndexAndKey)
{
    // The keys have to differ from one another: with a repeated key the lookup by name could not
    // return the right button for both positions. "Sep3" and "Sep_3" are therefore two separate
    // entries, at 9 and 11.
    const char* const keys[] = {"Map", "Grid", "Sep_1", "LnDigi", "Schrift", "Sep_2", "Farbe", "Breite",
                                "Sep3", "Lupe", "Sep_3", "Ok", "Sep4", "Del", "Reset"};
    const char* const captions[] = {"Karte", "Grid", "", "Digi", "Schrift", "", "Farbe", "Breite",
                                    "", "Lupe", "", "Ok", "", "Del", "Reset"};
    tiklon::forms::frmMDI& main = *tiklon::frmMDI;
    for (int i = 1; i <= 15; ++i) {
        EXPECT_EQ(main.button(i)->objectName(), QString::fromLatin1(keys[i - 1]));
        EXPECT_EQ(main.button(i)->text(), QString::fromUtf8(captions[i - 1]));
        // A caption whose first character is the terminating zero stands for a separator, so
        // button 3 has to be one and button 4, "Digi", must not be.
        EXPECT_EQ(main.button(i)->isSeparator(), *captions[i - 1] == 0) << i;
        EXPECT_EQ(main.button(QString::fromLatin1(keys[i - 1])), main.button(i));
    }
}

// The menu tree as the tool's design gives it: level, name, caption,
// shortcut and the state at start (D disabled, C ticked).
TEST_F(Tool, MenuTreeAtStart)
{
    // One row of the expected tree. Level 0 is a menu in the menu bar and each further level is
    // one submenu deeper; the letters in state are searched for one by one, so a row could carry
    // both.
    struct Item {
        int level;
        const char* name;
        const char* caption;
        const char* state;
        const char* key;
    };
    // The rows stand in the order of the walk below, a parent directly before its children,
    // because they are compared by position. A new menu item needs its row at exactly that place.
    // State is the item's own setting: "mnuZoom" is disabled, yet its children carry no D.
    const Item expected[] = {
        {0, "mnuKarte", "&Karte", "", ""},
        {1, "mnuMapLoad", "&Öffnen", "", ""},
        {1, "mnuSavePic", "Karte+Referenzpunkte als &Bild exportieren", "D", ""},
        {1, "mnuZoom", "&Zoom", "D", ""},
        {2, "mnuZoom10", "10%", "", ""},
        {2, "mnuZoom25", "25%", "", ""},
        {2, "mnuZoom50", "50%", "", ""},
        {2, "mnuZoom75", "75%", "", ""},
        {2, "mnuZoom100", "100%", "C", ""},
        {2, "mnuZoom200", "200%", "", ""},
        {2, "mnuZoomBreite", "&Breite", "", ""},
        {2, "mnuZoomHoehe", "&Höhe", "", ""},
        {2, "mnuZoomFak", "&Faktor", "", ""},
        {1, "mnuVelkorFini", "Referenzierung b&eenden", "", ""},
        {0, "mnu_Grid", "&Grid", "", ""},
        {1, "mnuGrid", "&Koordinatennetz", "", ""},
        {2, "mnuGridmake", "&erstellen", "", ""},
        {2, "mnuGridonoff", "e&inblenden", "D", ""},
        {2, "mnuGridDel", "&löschen", "D", ""},
        {2, "mnuChooseGrid", "aus&wählen", "D", ""},
        {1, "mnuKoordinaten", "&Koordinaten", "", ""},
        {2, "mnuGridXYShow", "&anzeigen", "", ""},
        {2, "mnuGridXYInput", "&eingeben", "", ""},
        {0, "mnuEintraege", "&Referenzpunkte", "", ""},
        {1, "mnuRfpTake", "Übernehmen", "D", "F2"},
        {1, "mnuRfpDel", "Aktuellen Referenzpunkt löschen", "", ""},
        {1, "mnuReset", "Reset: Alle Referenzpunkte löschen", "", ""},
        {1, "mnuTableSave", "&Sichern", "", ""},
        {1, "mnuTableSaveAs", "Sichern &als...", "", ""},
        {0, "mnuOptions", "&Optionen", "", ""},
        {1, "mnuToolbar", "&Symbolleiste", "", ""},
        {2, "mnuToolbar_visible", "&sichtbar", "C", ""},
        {2, "mnuToolbar_Icons", "&mit Bildsymbol", "C", ""},
        {2, "mnuToolbar_Text", "&mit Text", "C", ""},
        {2, "mnuToolbar_top", "&oben", "", ""},
        {2, "mnuToolbar_bottom", "&unten", "", ""},
        {2, "mnuToolbar_right", "&rechts", "", ""},
        {2, "mnuToolbar_left", "&links", "", ""},
        {1, "mnuStatus", "&Statusleiste", "C", ""},
        {1, "mnuPositionTyp", "&Positionsanzeige in der Statusleiste", "", ""},
        {2, "mnuPosPix", "&Pixel", "", ""},
        {2, "mnuPosMeter", "&metrische Einheiten", "C", ""},
        {2, "mnuPosKoordinaten", "&Koordinaten", "", ""},
        {0, "mnuWindow", "&Fenster", "", ""},
        {1, "mnuWEinpass", "ein&passen", "", "F3"},
        {1, "mnuWTileV", "&nebeneinander", "", ""},
        {1, "mnuWTileH", "über&einander", "", ""},
        {1, "mnuWCascade", "über&lappend", "", ""},
        {0, "mnuHelp", "&Hilfe", "", ""},
        {1, "mnuVelHelp", "&Hilfe", "", "F1"},
        {1, "mnuInfo", "&Info", "", ""},
    };
    // The tree in menu order, separators left out.
    struct Walked {
        // Depth is recorded during the walk and compared with the level in the table. The pointer
        // only refers to the form's item and owns nothing.
        int level;
        ui::MenuItem* item;
    };
    QList<Walked> walked;
    // The lambda calls itself, which needs a named std::function it can capture by reference. It
    // appends an item before going into its children, so "mnuZoom" at level 1 is followed by
    // "mnuZoom10" at level 2.
    std::function<void(ui::MenuItem*, int)> walk = [&](ui::MenuItem* item, int level) {
        if (item->isSeparator())
            return;
        walked.append({level, item});
        for (ui::MenuItem* child : item->items())
            walk(child, level + 1);
    };
    for (ui::MenuItem* top : tiklon::frmMDI->topMenus())
        walk(top, 0);
    // This has to stop the test on a mismatch, since the loop uses the walked index on the
    // expected array and a longer walk would read past its end.
    ASSERT_EQ(walked.size(), int(std::size(expected)));
    for (int i = 0; i < walked.size(); ++i) {
        const Item& e = expected[i];
        ui::MenuItem* item = walked[i].item;
        // Names the menu item in each failure message, as the comparisons below would otherwise
        // not tell which row failed.
        SCOPED_TRACE(e.name);
        EXPECT_EQ(walked[i].level, e.level);
        EXPECT_EQ(item->Name(), QString::fromLatin1(e.name));
        EXPECT_EQ(item->Caption(), QString::fromUtf8(e.caption));
        // indexOf gives -1 when the letter is absent, so "D" yields 0 and expects a disabled item,
        // while "C" yields -1 here and expects an enabled one.
        EXPECT_EQ(item->Enabled(), QByteArray(e.state).indexOf('D') < 0);
        EXPECT_EQ(item->Checked(), QByteArray(e.state).indexOf('C') >= 0);
        EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromLatin1(e.key)));
        // The lookup by name has to return the very object found in the tree, not just one with
        // equal properties.
        EXPECT_EQ(tiklon::frmMDI->menuItem(QString::fromLatin1(e.name)), item);
    }
}

// Covers how a map path is chosen from the command line, and the helper that deals with names
// containing a tilde.
TEST_F(Tool, ArgumentRule)
{
    struct Case {
        QStringList arguments;
        const char* expect;
    };
    // Case does not matter, folders and blanks are kept, and the first of two usable arguments
    // wins. "x.bmp.txt" is accepted although ".bmp" is not at its end, so the rule is not a test
    // of the file's last extension. With no usable argument the result is empty.
    const Case cases[] = {
        {{}, ""},
        {{QStringLiteral("x.gif")}, ""},
        {{QStringLiteral("plan.wmf")}, ""},
        {{QStringLiteral("Karte.JPG")}, "Karte.JPG"},
        {{QStringLiteral("/a/b c/KARTE.Bmp"), QStringLiteral("zwei.bmp")}, "/a/b c/KARTE.Bmp"},
        {{QStringLiteral("/karten/x.bmp.txt")}, "/karten/x.bmp.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tiklon::GetCommandLine(c.arguments), QString::fromUtf8(c.expect)) << c.arguments.join(' ').toStdString();
    // A name with a tilde inside comes back unchanged. Without a tilde, or with one as the very
    // first character, the result is empty.
    EXPECT_EQ(tiklon::GetLongFileName(QStringLiteral("/karten/KARTE~1.BMP")), QStringLiteral("/karten/KARTE~1.BMP"));
    EXPECT_EQ(tiklon::GetLongFileName(QStringLiteral("/karten/karte.bmp")), QString());
    EXPECT_EQ(tiklon::GetLongFileName(QStringLiteral("~karte.bmp")), QString());
}

// Starts with a file name that has no folder and expects the map to be looked up in the program
// folder, with the full path then used in the title and in strMapPath.
TEST_F(Tool, BareJpegNameOpensFromTheProgramFolder)
{
    const QImage picture = patternPicture(120, 90);
    // The picture has to exist before start(), which loads it. A failed write ends the test here,
    // as the later checks would mean nothing.
    ASSERT_TRUE(picture.save(vb::ProgramFolder() + QStringLiteral("/Karte.JPG"), "JPG"));
    tiklon::forms::frmMDI& main = start({QStringLiteral("Karte.JPG")});
    const QString path = vb::ProgramFolder() + QStringLiteral("/Karte.JPG");
    EXPECT_EQ(tiklon::strMapPath, path);
    EXPECT_EQ(main.windowTitle(), tiklon::forms::frmMDI::designCaption() + QStringLiteral(" - ") + path);
    ASSERT_TRUE(tiklon::Map.loaded());
    EXPECT_TRUE(main.karte);
    // Only the size is compared: JPEG is lossy, so the pixels need not match the pattern that was
    // saved.
    EXPECT_EQ(tiklon::nMapWidth, 120);
    EXPECT_EQ(tiklon::nMapHeight, 90);
    // The map is shown: the status bar no longer asks for one.
    EXPECT_TRUE(main.InfoBar->panelText(1).isEmpty());
    EXPECT_TRUE(main.InfoBar->panel(1)->toolTip().isEmpty());
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

// The map window's title bar and the main window show the program's icon,
// not the toolkit's.
TEST_F(Tool, TheWindowsCarryTheProgramsIcon)
{
    // A widget without an icon of its own reports the application's icon. Clearing that one makes
    // sure the icons found below were set on the windows themselves.
    QApplication::setWindowIcon(QIcon());
    const QString map = writeBitmap(QStringLiteral("Karte.bmp"), patternPicture(200, 150));
    tiklon::forms::frmMDI& main = start({map});
    ASSERT_TRUE(tiklon::Map.loaded());
    // Both sides are brought to one pixel format, because images in different formats do not
    // compare as equal even when they look the same.
    const QImage expected = programicon::butterfly(1).convertToFormat(QImage::Format_ARGB32);
    const auto shown = [&](const QWidget* window) {
        return window->windowIcon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_EQ(shown(&main), expected);
    // The map's title bar belongs to the frame around the form, so the icon is read from the
    // widget that formFrame returns.
    EXPECT_EQ(shown(ui::formFrame(tiklon::Map.get())), expected);
}

// The start-up counterpart of the "x.gif" row in ArgumentRule: a rejected argument leaves the bare
// design caption, without the " - " and path that a loaded map adds.
TEST_F(Tool, GifArgumentStartsEmpty)
{
    tiklon::forms::frmMDI& main = start({QStringLiteral("x.gif")});
    EXPECT_FALSE(tiklon::Map.loaded());
    EXPECT_EQ(main.windowTitle(), tiklon::forms::frmMDI::designCaption());
}

TEST_F(Tool, ClosingWithAMapUnloadsItAndWritesNothing)
{
    const QString map = writeBitmap(QStringLiteral("Karte.bmp"), patternPicture(200, 150));
    // Taken after the bitmap is written, so the map itself is in both listings, and before
    // start(), so a file created during start-up would show up as well. The lists hold names only;
    // a file rewritten in place would not change them.
    const QStringList before = filesUnder(vb::ProgramFolder()) + filesUnder(QFileInfo(map).path());
    start({map});
    ASSERT_TRUE(tiklon::Map.loaded());
    // This unloads the main form too. The test keeps no reference to it, as one taken from start()
    // would not be usable after this call.
    tiklon::frmMDI->mnuVelkorFini_Click();
    EXPECT_FALSE(tiklon::Map.loaded());
    EXPECT_FALSE(tiklon::frmMDI.loaded());
    EXPECT_TRUE(ui::programEnded());
    EXPECT_EQ(filesUnder(vb::ProgramFolder()) + filesUnder(QFileInfo(map).path()), before);
}

// Follows the text option through a move to the side and back: the side position takes the texts
// away, and the top position restores both texts and tick without another click on the option.
TEST_F(Tool, ToolbarAtTheSideLosesItsTextsWithoutAMessage)
{
    tiklon::forms::frmMDI& main = *tiklon::frmMDI;
    main.mnuToolbar_left_Click();
    // Alignment 3 goes with the left edge, 1 with the top, as the later check after the move back
    // shows.
    EXPECT_EQ(main.toolbarAlign(), 3);
    EXPECT_TRUE(testenv::host().shown().isEmpty());
    for (int i = 1; i <= 15; ++i)
        EXPECT_TRUE(main.button(i)->text().isEmpty()) << i;
    EXPECT_FALSE(main.mnuToolbar_Text->Checked());
    EXPECT_TRUE(main.mnuToolbar_left->Checked());

    // "&mit Text" at a side edge says why, every time, and keeps the texts off.
    for (int round = 0; round < 2; ++round) {
        // The reply is supplied before the click, because the message is raised while the click
        // handler runs.
        testenv::host().answerMessage(ui::vbOK);
        main.mnuToolbar_Text_Click();
        EXPECT_EQ(testenv::host().lastMessage()->text,
                  QStringLiteral("Bei seitlicher Anordnung der Symbolleiste werden nur Symbole ohne Text angezeigt."));
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Info"));
        EXPECT_FALSE(main.mnuToolbar_Text->Checked());
        EXPECT_TRUE(main.button(1)->text().isEmpty());
    }

    main.mnuToolbar_top_Click();
    EXPECT_EQ(main.toolbarAlign(), 1);
    EXPECT_TRUE(main.mnuToolbar_Text->Checked());
    EXPECT_EQ(main.button(1)->text(), QStringLiteral("Karte"));
    EXPECT_EQ(main.button(15)->text(), QStringLiteral("Reset"));
    // The position items exclude each other, so ticking the top has to clear the left.
    EXPECT_TRUE(main.mnuToolbar_top->Checked());
    EXPECT_FALSE(main.mnuToolbar_left->Checked());
}

TEST_F(Tool, ToolbarImagesAndVisibilityComeBack)
{
    tiklon::forms::frmMDI& main = *tiklon::frmMDI;
    // isVisible() is false for a child of a hidden window, so the toolbar checks below need the
    // main window shown.
    main.show();
    main.mnuToolbar_Icons_Click();
    EXPECT_FALSE(main.mnuToolbar_Icons->Checked());
    EXPECT_TRUE(main.button(1)->icon().isNull());
    main.mnuToolbar_Icons_Click();
    EXPECT_TRUE(main.mnuToolbar_Icons->Checked());
    EXPECT_FALSE(main.button(1)->icon().isNull());

    main.mnuToolbar_visible_Click();
    EXPECT_FALSE(main.Toolbar1->isVisible());
    main.mnuToolbar_visible_Click();
    EXPECT_TRUE(main.Toolbar1->isVisible());

    // With every text removed, "&mit Text" at the top brings the captions back.
    main.mnuToolbar_Text_Click();
    EXPECT_TRUE(main.button(10)->text().isEmpty());
    main.mnuToolbar_Text_Click();
    EXPECT_EQ(main.button(10)->text(), QStringLiteral("Lupe"));
}

// "Lupe" pops up the zoom submenu, which the menu bar keeps disabled; in
// the pop-up its items can be chosen.
TEST_F(Tool, MagnifierButtonPopsUpTheZoomMenu)
{
    tiklon::forms::frmMDI& main = *tiklon::frmMDI;
    main.show();
    QStringList reachable;
    // The pop-up's items as it opens.
    struct Watch : QObject {
        // Points to the test's list, since a local struct cannot capture the variables around it.
        // It has to be set before the filter is installed.
        QStringList* reachable;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* popup = qobject_cast<QMenu*>(watched);
            // The filter sits on the application and sees events of all its objects, so the menu
            // type, the event and the object name together pick out the zoom pop-up.
            if (popup && event->type() == QEvent::Show && popup->objectName() == QLatin1String("mnuZoomPopup")) {
                for (QAction* action : popup->actions()) {
                    if (action->isEnabled())
                        *reachable << action->text();
                }
                // Closing is put off until the event loop runs again, when the menu has finished
                // opening. Naming the pop-up as the context drops the call if it is destroyed
                // first.
                QTimer::singleShot(0, popup, &QMenu::close);
            }
            // False lets the event go on to its receiver; true would swallow it.
            return false;
        }
    } watch;
    watch.reachable = &reachable;
    qApp->installEventFilter(&watch);
    main.Toolbar1_ButtonClick(main.button(QStringLiteral("Lupe")));
    qApp->removeEventFilter(&watch);
    // Nine is the number of level 2 rows under "mnuZoom" in the menu table: six percentages,
    // width, height and factor.
    EXPECT_EQ(reachable.size(), 9) << reachable.join(QLatin1Char(' ')).toStdString();
    // Back in the menu bar the items stay out of reach.
    EXPECT_FALSE(main.mnuZoom75->isEnabled());
    // isEnabled() also reflects the disabled parent menu, whereas Enabled() reports the item's own
    // setting, which the pop-up must not have altered.
    EXPECT_TRUE(main.mnuZoom75->Enabled());
}

// A left click on "Lupe" switches the magnifier; the button is drawn pressed
// exactly while it is on, also after the button's own release handling.
TEST_F(Tool, MagnifierButtonIsDrawnPressedWhileTheMagnifierIsOn)
{
    openPattern(400, 300);
    tiklon::forms::frmMDI& main = *tiklon::frmMDI;
    main.show();
    // As once the calibration dialog is open.
    main.enableButtons(true);
    QAction* lupe = main.button(QStringLiteral("Lupe"));
    // The toolbar makes a tool button for the action. The test needs that widget to send real
    // mouse events and to read the pressed state that is drawn.
    auto* widget = qobject_cast<QToolButton*>(main.Toolbar1->widgetForAction(lupe));
    ASSERT_TRUE(widget);
    // A disabled button ignores mouse clicks, so the loop below would fail for a reason that has
    // nothing to do with the magnifier.
    ASSERT_TRUE(widget->isEnabled());
    // The zoom pop-up each left click shows closes at once.
    struct CloseZoomPopup : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* popup = qobject_cast<QMenu*>(watched);
            if (popup && event->type() == QEvent::Show && popup->objectName() == QLatin1String("mnuZoomPopup"))
                QTimer::singleShot(0, popup, &QMenu::close);
            return false;
        }
    } closer;
    qApp->installEventFilter(&closer);
    EXPECT_FALSE(widget->isChecked());
    // Three clicks show switching on, off and on again, and leave the magnifier on, so that Escape
    // has something to switch off afterwards.
    for (const bool on : {true, false, true}) {
        // Sends press and release, so the button's own handling of the release has run before the
        // tag and the pressed state are compared.
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        EXPECT_EQ(tiklon::forms::frmMDI::buttonTag(lupe), on ? QStringLiteral("ein") : QStringLiteral("aus"));
        EXPECT_EQ(widget->isChecked(), on);
    }
    qApp->removeEventFilter(&closer);
    // Escape on the map window switches it off and releases the button.
    int key = ui::vbKeyEscape;
    tiklon::Map->Form_KeyDown(key, 0);
    EXPECT_EQ(tiklon::forms::frmMDI::buttonTag(lupe), QStringLiteral("aus"));
    EXPECT_FALSE(widget->isChecked());
}

}  // namespace
