// The help: pages and their anchors, the context table, the help window, F1,
// the settings manual and the update information.
#include "common/ProtectedFiles.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/frmMDI.h"
#include "mainwindow/frmMapStart.h"
#include "mapview/Map.h"
#include "mapview/RedrawQuestions.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "platform/help/Help.h"
#include "platform/help/HelpWindow.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "support/Shots.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <functional>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// The tests of pages and context tables read this source tree directly; the Help fixture works on
// a copy of it in the program folder.
const QString kHelpSource = QStringLiteral(VK_SOURCE_DIR "/resources/help");

// Copies the shipped help into the test's program folder.
void installHelp()
{
    // Walks all subfolders and keeps each file's relative path, so html/Karte.htm lands in
    // help/html/Karte.htm under the program folder and the links between pages still lead to their
    // targets.
    QDirIterator it(kHelpSource, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = vb::ProgramFolder() + QStringLiteral("/help/") + QDir(kHelpSource).relativeFilePath(file);
        // QFile::copy does not create folders, so the target's folder has to exist first.
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy also refuses to overwrite, so the target must not exist yet. A fatal failure
        // here during SetUp keeps the test body from running on half a help.
        ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
}

// A file that cannot be opened gives an empty string, the same as an empty file. pageHasAnchor
// relies on this and treats both as a missing page.
QString readUtf8(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Whether the page at root/page exists and, when asked, holds the anchor.
::testing::AssertionResult pageHasAnchor(const QString& root, const QString& pageAndAnchor)
{
    // Splits at the first '#': "html/Poly.htm#Figur" gives the page "html/Poly.htm" and the anchor
    // "Figur". Without a '#' the anchor stays empty and the page alone is checked.
    const qsizetype hash = pageAndAnchor.indexOf(QLatin1Char('#'));
    const QString page = hash < 0 ? pageAndAnchor : pageAndAnchor.left(hash);
    const QString anchor = hash < 0 ? QString() : pageAndAnchor.mid(hash + 1);
    const QString text = readUtf8(root + QLatin1Char('/') + page);
    if (text.isEmpty())
        return ::testing::AssertionFailure() << "no page " << page.toStdString();
    // The anchor is looked for as the literal text name="Figur", so a page has to write it with
    // name and double quotes to be found; an id attribute does not count.
    if (!anchor.isEmpty() && !text.contains(QStringLiteral("name=\"%1\"").arg(anchor)))
        return ::testing::AssertionFailure() << page.toStdString() << " has no anchor " << anchor.toStdString();
    return ::testing::AssertionSuccess();
}

// The rows of a context table: number -> page and anchor.
QMap<int, QString> contextRows(const QString& root)
{
    // One entry per number: a later row with the same number replaces the earlier one.
    QMap<int, QString> rows;
    for (const QString& line : readUtf8(root + QStringLiteral("/Kontexte.txt")).split(QLatin1Char('\n'))) {
        // Blank lines and lines that start with an apostrophe are not rows.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('\'')))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        // A row is a number, one tab and a target; lines with another count of fields are left
        // out. Trimming the target also removes the carriage return that a file with Windows line
        // ends leaves there.
        if (parts.size() == 2)
            rows.insert(parts[0].toInt(), parts[1].trimmed());
    }
    return rows;
}

// Each test starts with the help copied into the program folder. The help window is shared through
// helpWindow() and would outlive a test, so TearDown closes it.
class Help : public ::testing::Test {
protected:
    void SetUp() override { installHelp(); }
    void TearDown() override { help::closeHelpWindow(); }

    // Shows what the last help call asked for, as the real host does.
    help::HelpWindow& showLastHelp()
    {
        // The test host merely records help calls, so a test first triggers one and then opens the
        // real window here with the recorded file and topic. At least one call must have been
        // recorded. The function returns a reference, which rules out ASSERT, as that needs a void
        // function.
        const auto helps = testenv::host().shown(ui::TestUiHost::Kind::Help);
        EXPECT_FALSE(helps.isEmpty());
        help::showHelpWindow(helps.last().text, helps.last().detail);
        return *help::helpWindow();
    }
};

TEST_F(Help, APageOpensAtItsAnchor)
{
    Show_Hilfe(QStringLiteral("Poly_Chge.htm#PolyFill"));
    const auto helps = testenv::host().shown(ui::TestUiHost::Kind::Help);
    ASSERT_EQ(helps.size(), 1);
    EXPECT_EQ(helps[0].text, help::mainHelpFile());
    // The caller names the page alone; the html/ folder is put in front on the way to the host.
    EXPECT_EQ(helps[0].detail, QStringLiteral("html/Poly_Chge.htm#PolyFill"));
    help::HelpWindow& window = showLastHelp();
    EXPECT_EQ(window.currentPage(), QStringLiteral("html/Poly_Chge.htm"));
    EXPECT_EQ(window.currentAnchor(), QStringLiteral("PolyFill"));
    EXPECT_FALSE(window.showsNotFound());
    EXPECT_TRUE(window.plainText().contains(QStringLiteral("Fläche füllen")));
    EXPECT_FALSE(window.parentWidget()) << "the help window has no owner";
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
}

// The map page opened at its first chapter, as docs/help-window.png shows it.
TEST_F(Help, TheMapPageShowsAtItsChapter)
{
    Show_Hilfe(QStringLiteral("Karte.htm#Oeffnen"));
    help::HelpWindow& window = showLastHelp();
    // Lets the window finish its layout and scrolling before the scroll position is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.currentPage(), QStringLiteral("html/Karte.htm"));
    EXPECT_EQ(window.currentAnchor(), QStringLiteral("Oeffnen"));
    // The chapter stands at the top, not the page's beginning.
    EXPECT_GT(window.browser()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(window.plainText().contains(QStringLiteral("Größe und Auflösung")));
    EXPECT_TRUE(shots::save(window, "help-window"));
}

TEST_F(Help, AnEmptyPageIsTheStartPage)
{
    Show_Hilfe(QString());
    // An empty page stays empty and gets no html/ prefix. Choosing Velkor.html is left to the
    // window, as the next check shows.
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Help).last().detail, QString());
    help::HelpWindow& window = showLastHelp();
    EXPECT_EQ(window.currentPage(), QStringLiteral("Velkor.html"));
    EXPECT_TRUE(window.plainText().startsWith(QStringLiteral("Velkor – Hilfe")));
}

TEST_F(Help, AMissingPageShowsOnlyTheNotFoundPage)
{
    struct Case {
        QString page;
        QString named;
    };
    // The field page is what the caller asks for, named is how the message must call it: a page
    // inside the help by its relative path, one outside by its full path. From help/html,
    // "../../Velkor.ini" leads to Velkor.ini in the program folder.
    for (const Case& c : {Case{QStringLiteral("Fehlt.htm#Irgendwo"), QStringLiteral("html/Fehlt.htm")},
                          // A name that climbs out of the help is never shown, whatever lies there.
                          Case{QStringLiteral("../../Velkor.ini"), vb::ProgramFolder() + QStringLiteral("/Velkor.ini")}}) {
        {
            const vb::OwnWriter keeper(ownfiles::kSettingsWriter);
            // The file really exists with known content, so for the second case the not-found page
            // can't be explained by a missing file.
            vb::writeTextLines(vb::ProgramFolder() + QStringLiteral("/Velkor.ini"), {QStringLiteral("Tipps: TippsNo")});
        }
        Show_Hilfe(c.page);
        help::HelpWindow& window = showLastHelp();
        EXPECT_TRUE(window.showsNotFound()) << c.page.toStdString();
        EXPECT_TRUE(window.plainText().contains(QStringLiteral("Die Hilfeseite %1 wurde nicht gefunden.").arg(c.named)))
            << window.plainText().toStdString();
        // "Tipps" stands in the settings file written above, so finding it here would mean that
        // the file's content was shown.
        EXPECT_FALSE(window.plainText().contains(QStringLiteral("Tipps")));
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(Help, BackForwardAndStartPage)
{
    Show_Hilfe(QStringLiteral("Farbe.html"));
    help::HelpWindow& window = showLastHelp();
    // This call goes past Show_Hilfe, so the html/ prefix has to be given here.
    help::showHelpWindow(help::mainHelpFile(), QStringLiteral("html/Scale.htm"));
    // The second page must appear in the same window. Its browser then holds both pages in its
    // history, which the steps back and forward depend on.
    EXPECT_EQ(&window, help::helpWindow()) << "one window";
    EXPECT_EQ(window.currentPage(), QStringLiteral("html/Scale.htm"));
    window.browser()->backward();
    EXPECT_EQ(window.currentPage(), QStringLiteral("html/Farbe.html"));
    window.browser()->forward();
    EXPECT_EQ(window.currentPage(), QStringLiteral("html/Scale.htm"));
}

TEST_F(Help, WebAddressesGoToTheDesktop)
{
    Show_Hilfe(QString());
    help::HelpWindow& window = showLastHelp();
    // Sends the browser's own signal for a clicked link, so the test does not depend on where a
    // link is drawn. The address must reach the desktop while the window stays on its page.
    Q_EMIT window.browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/Velkor/")));
    const auto documents = testenv::host().shown(ui::TestUiHost::Kind::Document);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents[0].text, QStringLiteral("https://example.org/Velkor/"));
    EXPECT_EQ(window.currentPage(), QStringLiteral("Velkor.html"));
}

TEST(HelpPages, EveryPageTheProgramAsksForExistsWithItsAnchor)
{
    const QString root = kHelpSource;
    // The names are written as callers pass them to Show_Hilfe, so the check adds html/ itself.
    for (const char* page : {"Druck.htm", "Object.htm#Bezugspunkt", "Scale.htm", "Calc.htm", "Poly_Chge.htm#PolyCorr",
                             "Poly_Chge.htm#PolyFill", "Poly_Chge.htm#Linie_gestalten", "Poly.htm#Figur", "Farbe.html",
                             "Text2.htm", "import.htm", "importGPS.htm", "Excelimport.html", "tableRep.htm",
                             "koordinaten.htm"})
        EXPECT_TRUE(pageHasAnchor(root, QStringLiteral("html/") + QString::fromLatin1(page)));
    EXPECT_TRUE(pageHasAnchor(root, QStringLiteral("Velkor.html")));
    // The calibration tool's help has a root of its own, and its start page lies directly in it.
    EXPECT_TRUE(pageHasAnchor(root + QStringLiteral("/TikLon"), QStringLiteral("TikLonHilfe.html")));
}

TEST(HelpPages, EveryLinkBetweenPagesLeadsToAPageAndAnchor)
{
    QDirIterator it(kHelpSource, {QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // Finds targets in double quotes; the captured group is the address without the quotes.
    const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    int links = 0;
    while (it.hasNext()) {
        const QString page = it.next();
        const QString folder = QFileInfo(page).path();
        for (const QRegularExpressionMatch& m : href.globalMatch(readUtf8(page))) {
            QString target = m.captured(1);
            // Addresses with a scheme lead out of the help and have no file here to check.
            if (target.contains(QStringLiteral("://")))
                continue;
            // A link such as "#Figur" means the page it stands in, so the file name is put in
            // front: in Poly.htm it becomes "Poly.htm#Figur".
            if (target.startsWith(QLatin1Char('#')))
                target = QFileInfo(page).fileName() + target;
            // Links are relative to the folder of the page that holds them, not to the root of the
            // help.
            EXPECT_TRUE(pageHasAnchor(folder, target)) << page.toStdString();
            ++links;
        }
    }
    // If the folder were empty or the pattern matched nothing, the loop would pass without
    // checking a link. This bound catches that.
    EXPECT_GT(links, 30);
}

TEST(HelpContexts, EveryRowLeadsToAPageAndAnchor)
{
    for (const QString& root : {kHelpSource, kHelpSource + QStringLiteral("/TikLon")}) {
        const QMap<int, QString> rows = contextRows(root);
        // A missing table reads as no rows at all, and the loop below would then pass without
        // checking anything.
        EXPECT_GT(rows.size(), 5);
        for (auto row = rows.cbegin(); row != rows.cend(); ++row)
            EXPECT_TRUE(pageHasAnchor(root, row.value())) << "context " << row.key();
    }
}

TEST(HelpContexts, EveryNumberOfTheMenusToolbarAndWindowsHasARow)
{
    const QMap<int, QString> rows = contextRows(kHelpSource);
    QSet<int> numbers;
    for (ui::MenuItem* item : frmMDI->findChildren<ui::MenuItem*>()) {
        // Items with 0 have no help topic of their own and need no row.
        if (item->HelpContextID > 0)
            numbers.insert(item->HelpContextID);
    }
    // Makes sure the search met the real menu items; with none found, the numbers added by hand
    // would still pass.
    EXPECT_TRUE(numbers.contains(140)) << "the live menu tree";
    // The toolbar's hints, the main window, the map window and its tool
    // windows, and the calibration tool's redraw failure.
    for (int n : {1, 17, 27, 28, 35, 37, 45, 50, 80, 90, 150, 155, 170, 180, 190, 10, 20, 25, 30, 197, 57})
        numbers.insert(n);
    // as_const keeps the loop from detaching, and so copying, the Qt container.
    for (int n : std::as_const(numbers))
        EXPECT_TRUE(rows.contains(n)) << "context " << n;
    const QMap<int, QString> tool = contextRows(kHelpSource + QStringLiteral("/TikLon"));
    for (int n : {1, 17, 35, 37, 80, 90, 180, 427})
        EXPECT_TRUE(tool.contains(n)) << "tool context " << n;
}

TEST_F(Help, ContextNumbersAndPagesInTheFileResolve)
{
    struct Case {
        QString file;
        QString topic;
        QString page;
        QString anchor;
    };
    const QString main = help::mainHelpFile();
    // A number is looked up in the table of the given file. Both an unknown number and an empty
    // topic end at the start page, without an anchor.
    for (const Case& c : {Case{main, QStringLiteral("35"), QStringLiteral("html/Karte.htm"), QStringLiteral("Oeffnen")},
                          Case{main, QStringLiteral("9999"), QStringLiteral("Velkor.html"), QString()},
                          Case{main, QString(), QStringLiteral("Velkor.html"), QString()},
                          // The repair question's help button hands the file and context 0.
                          Case{mapview::repairHelpFile(), QStringLiteral("0"), QStringLiteral("html/tableRep.htm"), QString()},
                          Case{help::toolHelpFile(), QStringLiteral("427"), QStringLiteral("TikLonHilfe.html"),
                               QStringLiteral("Referenzpunkte")}}) {
        // Checks the lookup without a window: page and anchor come back separately, and path()
        // must name a file that exists in the installed copy.
        const help::Target t = help::resolve(c.file, c.topic);
        EXPECT_EQ(t.page, c.page) << c.topic.toStdString();
        EXPECT_EQ(t.anchor, c.anchor) << c.topic.toStdString();
        EXPECT_TRUE(QFileInfo(t.path()).isFile()) << t.path().toStdString();
    }
    // The same through the window: with the repair file, topic 0 leads to the page on table repair
    // and not to the start page, where an unknown number ends.
    help::showHelpWindow(mapview::repairHelpFile(), QStringLiteral("0"));
    EXPECT_EQ(help::helpWindow()->currentPage(), QStringLiteral("html/tableRep.htm"));
    EXPECT_FALSE(help::helpWindow()->showsNotFound());
}

TEST_F(Help, F1OpensTheTopicOfThePlace)
{
    // Over the main window: its context number.
    vb::App::setHelpFile(help::mainHelpFile());
    // Set by hand, so the number expected in the first record is known.
    frmMDI->HelpContextID = 20;
    QTest::keyClick(frmMDI.get(), Qt::Key_F1);
    // In the map window: the start page.
    QTest::keyClick(::Map.get(), Qt::Key_F1);
    // Over a highlighted menu item: its number.
    QMenu* menu = frmMDI->mnuKarte->subMenu();
    // Highlights the item without opening the menu on the screen; F1 then has to take the number
    // of the highlighted item.
    menu->setActiveAction(frmMDI->mnuMapLoad);
    QTest::keyClick(menu, Qt::Key_F1);
    // The host keeps the calls in the order they came: main window, map window, menu item. The
    // indexes below rely on it.
    const auto helps = testenv::host().shown(ui::TestUiHost::Kind::Help);
    ASSERT_EQ(helps.size(), 3);
    EXPECT_EQ(helps[0].detail, QStringLiteral("20"));
    EXPECT_EQ(helps[1].detail, QString());
    EXPECT_EQ(helps[2].detail, QStringLiteral("35"));
    for (const auto& h : helps)
        EXPECT_EQ(h.text, help::mainHelpFile());
    help::showHelpWindow(helps[2].text, helps[2].detail);
    EXPECT_EQ(help::helpWindow()->currentPage(), QStringLiteral("html/Karte.htm"));
    EXPECT_EQ(help::helpWindow()->currentAnchor(), QStringLiteral("Oeffnen"));
}

// F1 in a modal window ("Karte & Einträge als Bitmap speichern") opens a
// help window that stands above it and can be used; Esc closes it and the
// modal window goes on. Without a modal window the help stays modeless.
// Wherever it was left, it opens clear of the main window's title and menu.
TEST_F(Help, TheHelpWindowCanBeUsedAboveAModalWindowAndEscClosesIt)
{
    // With the main window in the corner, its title and menu cover the place where move(0, 0) puts
    // the help window further down.
    frmMDI->move(0, 0);
    frmMDI->show();
    QCoreApplication::processEvents();
    QDialog modal(frmMDI.get());
    // Set before show(), because Qt applies a change of modality to a visible window only after it
    // has been hidden and shown again.
    modal.setModal(true);
    modal.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);

    // While a dialog is modal, Qt blocks input to other windows. The help can be used only if it
    // becomes the active modal window itself, which is checked below.
    help::showHelpWindow(help::mainHelpFile(), QStringLiteral("20"));
    QCoreApplication::processEvents();
    help::HelpWindow* window = help::helpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), window);
    // The lower edge of the menu bar in screen coordinates: a bar that starts at y = 30 and is 22
    // high gives 52. The help window's frame, title bar included, must not start above it.
    const int headBottom = frmMDI->menuBar()->mapToGlobal(QPoint(0, frmMDI->menuBar()->height())).y();
    EXPECT_GE(window->frameGeometry().top(), headBottom);

    // The key goes to the text browser inside the window, since that is where the focus is while
    // reading; Esc has to close the window from there too.
    QTest::keyClick(window->browser(), Qt::Key_Escape);
    // No event loop is running in the test, and processEvents alone may leave deferred deletions
    // waiting. They are sent explicitly, so that a window waiting for deletion is gone before
    // helpWindow() is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(help::helpWindow(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), &modal);

    modal.hide();
    QCoreApplication::processEvents();
    help::showHelpWindow(help::mainHelpFile(), QStringLiteral("20"));
    ASSERT_NE(help::helpWindow(), nullptr);
    EXPECT_EQ(help::helpWindow()->windowModality(), Qt::NonModal);
    // Moves the visible window into the forbidden place; once the events are handled it must be
    // below the menu again. The main window has not moved, so headBottom still holds.
    help::helpWindow()->move(0, 0);
    QCoreApplication::processEvents();
    EXPECT_GE(help::helpWindow()->frameGeometry().top(), headBottom);
}

TEST(HelpMenu, HilfeOpensTheStartPage)
{
    // This test installs no help: it looks at the recorded call alone and opens no window.
    frmMDI->mnuVelHelp->trigger();
    const auto helps = testenv::host().shown(ui::TestUiHost::Kind::Help);
    ASSERT_EQ(helps.size(), 1);
    EXPECT_EQ(helps[0].text, help::mainHelpFile());
    EXPECT_EQ(helps[0].detail, QString());
}

// --- the settings manual -------------------------------------------------------

TEST(SettingsManual, FailuresAreReportedTitledFehler)
{
    // Both paths are fixed before the loop, because the last case changes the program folder.
    const QString folder = vb::ProgramFolder();
    const QString manual = folder + QStringLiteral("/Velkor-Einstellungen.pdf");
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QString message;
    };
    // The order matters, as the cases build on each other: the first needs the manual to be
    // absent, the second creates it and has the desktop refuse it, and the third points the
    // program folder at a folder that does not exist.
    const Case cases[] = {
        {"missing file", [] {}, QStringLiteral("Datei wurde nicht gefunden")},
        {"no program for it", [&] {
             vb::writeFileBytes(manual, "%PDF-1.4\n");
             testenv::host().refuseDocument();
         }, QStringLiteral("Datei ist nicht Assizoiert")},
        {"missing folder", [&] { vb::setProgramFolder(folder + QStringLiteral("/fehlt")); },
         QStringLiteral("Pfad wurde nicht gefunden")},
    };
    for (const Case& c : cases) {
        // Drops the earlier boxes first, so lastMessage() belongs to this case; prepare must come
        // after it, or its refusal could be lost.
        testenv::host().reset();
        c.prepare();
        testenv::host().answerMessage(ui::vbOK);
        Show_Einstellungen();
        const ui::TestUiHost::Shown* box = testenv::host().lastMessage();
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->text, c.message) << c.name;
        EXPECT_EQ(box->title, QStringLiteral("Fehler"));
        EXPECT_EQ(box->style, ui::vbOKOnly + ui::vbInformation);
    }
    EXPECT_FALSE(frmMapStart.loaded());
}

TEST(SettingsManual, ThePathReachesTheDesktop)
{
    const QString manual = vb::ProgramFolder() + QStringLiteral("/Velkor-Einstellungen.pdf");
    vb::writeFileBytes(manual, "%PDF-1.4\n");
    frmMDI->mnuEinstellungen->trigger();
    const auto documents = testenv::host().shown(ui::TestUiHost::Kind::Document);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents[0].text, manual);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(SettingsManual, TheBuiltManualIsAPdf)
{
    // Reads the manual from the build's output folder. The size limit rules out a mere header,
    // such as the 9 bytes the tests above write as a manual.
    const QByteArray bytes = vb::readFileBytes(QStringLiteral(VK_BIN_DIR "/Velkor-Einstellungen.pdf"));
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 5000);
}

// --- the update information ----------------------------------------------------

class Update : public ::testing::Test {
protected:
    // Describes an installation of small files with fixed change times, so that the report can be
    // compared byte for byte with expected(). The page stays empty here; tests that need one set
    // it themselves.
    void SetUp() override
    {
        // textWindow() takes the newest window, so one left by an earlier test could be mistaken
        // for a result of this one.
        closeTextWindows();
        const QString dir = testenv::tempDir();
        // Just a path, no file is made: whether the updater starts is decided by the test host.
        files.updater = dir + QStringLiteral("/velupd");
        files.program = fixture(dir + QStringLiteral("/velkor"), QDateTime(QDate(2024, 5, 3), QTime(14, 7)));
        files.tool = fixture(dir + QStringLiteral("/tiklon"), QDateTime(QDate(2023, 11, 28), QTime(9, 30)));
        files.helpStart = fixture(dir + QStringLiteral("/Velkor.html"), QDateTime(QDate(2024, 1, 2), QTime(8, 5)));
        files.report = vb::ProgramFolder() + QStringLiteral("/Version.txt");
    }

    void TearDown() override { closeTextWindows(); }

    // Text windows are not default instances, so they go here.
    static void closeTextWindows()
    {
        qDeleteAll(exchange::textWindows());
    }

    // Writes a one-byte file and sets its change time. The file is opened for reading and writing
    // because setFileTime needs an open file and opening it for writing alone would empty it.
    static QString fixture(const QString& path, const QDateTime& changed)
    {
        vb::writeFileBytes(path, "x");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
        return path;
    }

    // The updater does not start; its notice is answered.
    void noUpdater()
    {
        // Both are arranged before the command runs: the start fails, and the notice about it
        // finds its answer waiting.
        testenv::host().failProcess(53).answerMessage(ui::vbOK);
    }

    QByteArray expected(bool withHelp, bool line11) const
    {
        QByteArray text = "Sie arbeiten derzeit mit folgenden Versionen: \r\n\r\n"
                          "Velkor.exe: " + vb::App::VersionText().toLatin1() + "    erstellt am: 03.05.24 14:07\r\n"
                          "TikLon.exe: 0.0.0.0  erstellt am: 28.11.23 09:30\r\n";
        if (withHelp)
            text += "Velkor.hlp: -----    erstellt am: 02.01.24 08:05\r\n";
        // \xf6 is the letter ö in code page 1252. The literal is split after it because a hex
        // escape takes in every hex digit that follows, and the f of "ffnen" is one.
        text += "\r\nBitte \xf6""ffnen Sie am unteren Bildschirmrand die Webseite:\r\n"
                " https://example.org/Velkor/Neues.html#Update\r\n"
                "Vergleichen Sie Versionsnummern und Datum.\r\n"
                "Laden Sie gegebenfalls die neuesten Updates von dieser Internetseite.\r\n";
        if (line11)
            text += "\r\nHinweis: Velkor kann den Web-Browser nicht starten.\r\n"
                    "Bitte \xf6""ffnen Sie die o.g. Webseite ggf. mit einem anderen Internet-Browser.\r\n";
        return text;
    }

    forms::frmNotePad* textWindow() const
    {
        // Each update information opens a window of its own: the newest.
        const QList<forms::frmNotePad*> windows = exchange::textWindows();
        // Null stands for no text window at all, which the test with a working updater expects.
        return windows.isEmpty() ? nullptr : windows.last();
    }

    // Handed to the command by each test, which may first change it or remove one of the files it
    // names.
    mainwindow::UpdateFiles files;
};

TEST_F(Update, TheUpdaterStartsByItsFullPathAndNothingElseHappens)
{
    // The real paths are checked once here: the updater is expected beside the running executable.
    // The rest of the tests use the fixture's paths.
    EXPECT_EQ(mainwindow::runningUpdateFiles().updater, QCoreApplication::applicationDirPath() + QStringLiteral("/velupd"));
    // A page is given, so if no document is opened the reason is the started updater and not a
    // missing address.
    files.page = QStringLiteral("https://example.org/Velkor/Neues.html");
    mainwindow::mnuUpdate_Click(files);
    const auto processes = testenv::host().shown(ui::TestUiHost::Kind::Process);
    ASSERT_EQ(processes.size(), 1);
    EXPECT_EQ(processes[0].text, files.updater);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_TRUE(testenv::host().shown(ui::TestUiHost::Kind::Document).isEmpty());
    EXPECT_EQ(textWindow(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(files.report));
}

TEST_F(Update, WithoutTheUpdaterTheVersionsAreShownAndWritten)
{
    struct Case {
        const char* name;
        bool refuse;
        bool line11;
    };
    for (const Case& c : {Case{"browser starts", false, false}, Case{"browser refused", true, true}}) {
        // The second round must not pass on the first one's messages or report, so both are
        // cleared. The first text window stays open, and textWindow() then returns the newer one.
        testenv::host().reset();
        QFile::remove(files.report);
        files.page = QStringLiteral("https://example.org/Velkor/Neues.html");
        noUpdater();
        if (c.refuse)
            testenv::host().refuseDocument();
        mainwindow::mnuUpdate_Click(files);
        EXPECT_EQ(testenv::host().messages(),
                  QStringList{QStringLiteral("Automatischer Updater 'Velupd.exe' nicht gefunden.")});
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Velkor-Update"));
        EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbInformation);
        const auto documents = testenv::host().shown(ui::TestUiHost::Kind::Document);
        // The host records the request even when it refuses it, so one document is expected in
        // both rounds.
        ASSERT_EQ(documents.size(), 1) << c.name;
        EXPECT_EQ(documents[0].text, QStringLiteral("https://example.org/Velkor/Neues.html"));
        EXPECT_EQ(vb::readFileBytes(files.report), expected(true, c.line11)) << c.name;
        forms::frmNotePad* window = textWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Info: Velkor-Update"));
        // The text window's commands serve it like any other text window.
        for (ui::MenuItem* item : {frmMDI->mnuFClose, frmMDI->mnuFSave, frmMDI->mnuFSaveAs, frmMDI->mnuPrintTxt,
                                   frmMDI->mnuEdit, frmMDI->mnuSearch})
            EXPECT_TRUE(item->Enabled()) << c.name << " " << item->text().toStdString();
        // The text widget parts its lines with a bare \n and holds no final line end. "a\nb"
        // therefore becomes "a\r\nb\r\n" before it is compared with the bytes of the report.
        EXPECT_EQ(vb::cp1252::encode(window->Text1->toPlainText()).replace("\n", "\r\n") + "\r\n",
                  expected(true, c.line11));
    }
}

TEST_F(Update, TheTextWindowLiesOverTheUpperHalfOfTheClientArea)
{
    // The main window has to be visible so that its client area has been laid out before the
    // command places the text window in it.
    frmMDI->show();
    noUpdater();
    mainwindow::mnuUpdate_Click(files);
    forms::frmNotePad* window = textWindow();
    ASSERT_NE(window, nullptr);
    // The text window sits inside an MDI frame. Its place in the client area is that of the frame,
    // not of the form itself.
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    const QSize client = frmMDI->mdiArea->viewport()->size();
    // Full width and half the height, rounded down: a client area of 800 by 601 gives 800 by 300.
    EXPECT_EQ(frame->geometry(), QRect(0, 0, client.width(), client.height() / 2));
}

TEST_F(Update, WithoutAHostTheTextSaysNoUpdatePageIsConfigured)
{
    noUpdater();
    // States the precondition: SetUp left the page empty, and the rest of the test depends on
    // that.
    ASSERT_TRUE(files.page.isEmpty());
    mainwindow::mnuUpdate_Click(files);
    EXPECT_TRUE(testenv::host().shown(ui::TestUiHost::Kind::Document).isEmpty());
    // No page, no advice to load from it, no browser to blame: the versions
    // and one line saying why.
    const QByteArray text = expected(true, false).left(expected(true, false).indexOf("\r\nBitte"))
        + "\r\nF\xfcr diese Installation ist keine Update-Webseite eingerichtet.\r\n";
    // The expected text is the normal report cut off before the blank line that precedes "Bitte",
    // so the heading and the three version lines remain, followed by a blank line and the one
    // sentence.
    EXPECT_EQ(vb::readFileBytes(files.report), text);
    forms::frmNotePad* window = textWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(vb::cp1252::encode(window->Text1->toPlainText()).replace("\n", "\r\n") + "\r\n", text);
}

TEST_F(Update, AMissingHelpStartPageAsksToGoOn)
{
    files.page = QStringLiteral("https://example.org/Velkor/Neues.html");
    // SetUp created this file; removing it brings up the second question.
    QFile::remove(files.helpStart);
    // OK goes on without the help's line.
    noUpdater();
    // The second answer in the queue: the first OK goes to the updater's notice, this one to the
    // question about the missing file, which is therefore the last message.
    testenv::host().answerMessage(ui::vbOK);
    mainwindow::mnuUpdate_Click(files);
    const ui::TestUiHost::Shown* box = testenv::host().lastMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, QStringLiteral("Velkor-Update"));
    EXPECT_EQ(box->style, ui::vbOKCancel + ui::vbInformation);
    EXPECT_TRUE(box->text.startsWith(QStringLiteral("Datei nicht gefunden")));
    EXPECT_EQ(vb::readFileBytes(files.report), expected(false, false));
    // Cancel ends the command: nothing is written.
    QFile::remove(files.report);
    // Starts over for the second run, so the failed start and both answers are arranged again,
    // this time with Cancel for the question.
    testenv::host().reset();
    noUpdater();
    testenv::host().answerMessage(ui::vbCancel);
    mainwindow::mnuUpdate_Click(files);
    // The report of the first run was removed above, so a file here could only come from the
    // cancelled command.
    EXPECT_FALSE(QFileInfo::exists(files.report));
    EXPECT_TRUE(testenv::host().shown(ui::TestUiHost::Kind::Document).isEmpty());
}

}  // namespace
