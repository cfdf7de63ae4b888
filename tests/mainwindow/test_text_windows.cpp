// The text windows: slots and captions, copying a line with its "*" mark,
// the save question, loading and saving files, the search, taking a mark
// back, source files linked to the map, the save dialog's modes and the
// commands of "&Daten".
#include "document/RecentMaps.h"
#include "exchange/DataLinks.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/TextCommands.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mapview/RedrawFixture.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "printing/Printer.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FormGeometry.h"
#include "support/FormerTextBox.h"
#include "support/SmallDisk.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QImage>
#include <QMarginsF>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSizeF>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>

using namespace redrawfixture;

namespace {

using Kind = ui::TestUiHost::Kind;

// Asks again on each call, so after a window is opened, closed or made current it can give another
// window than a pointer kept from before; it is null when no text window is open.
forms::frmNotePad* current()
{
    return exchange::currentNotePad();
}

// Sets the anchor at from and the cursor at to, so the selection covers the characters from up to
// but not including to. Equal positions clear the selection.
void select(forms::frmNotePad* window, int from, int to)
{
    QTextCursor c = window->Text1->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    // textCursor() hands out a copy, so the box keeps its old selection until the changed cursor
    // is set back.
    window->Text1->setTextCursor(c);
}

// Puts the bytes on the disk as they are, without text mode, so the tests decide on line ends and
// single-byte umlauts themselves. An existing file of that name is replaced, and the file is
// closed when f goes out of scope on return.
QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = testenv::tempDir() + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Reads without text mode, so "\r\n" stays visible to the comparisons. A file that can't be opened
// gives an empty array, which lets a test compare before and after even where no such file exists.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The area knows only its subwindows, so the form's frame is activated and not the form itself.
void activate(forms::frmNotePad* window)
{
    ::frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(ui::formFrame(window)));
}

// The main window with its recent-files log read, as the start-up leaves it.
void startMain()
{
    ::frmMDI.get();
    // Tests that compare the entries of the recent-files menu start from here, so that the list is
    // already read when the first file is recorded.
    doc::Read_MapLog(doc::RecentText);
}

// Builds the question with the window's caption in the brackets. A test has to take the caption
// while the window still exists, since closing destroys it.
QString askText(const QString& caption)
{
    return QStringLiteral("Der Text in [") + caption + QStringLiteral("] wurde geändert.\nMöchten Sie die "
                                                                       "Änderungen speichern?");
}

}  // namespace

// Slots count from 1 and go on rising: after 1, 2 and 3 are closed the next window is 4, though
// none is open. The steps build on each other, so their order matters.
TEST(TextWindows, SlotsAreNeverReusedAndTheCurrentWindowIsAnOpenOne)
{
    ::frmMDI.get();
    // Without a text window the menu update reports false and the window menu is off; the same
    // call reports true at the end, once window 4 is open.
    EXPECT_FALSE(exchange::Set_TextMenus());
    EXPECT_FALSE(::frmMDI->mnuWindow->isEnabled());
    for (int i = 0; i < 3; ++i)
        exchange::NewTextWindow();
    QStringList captions;
    for (forms::frmNotePad* w : exchange::textWindows())
        captions << w->windowTitle();
    EXPECT_EQ(captions, (QStringList{"OhneName:1", "OhneName:2", "OhneName:3"}));
    // A new window carries its slot number as text in Tag, while a window loaded from a file
    // carries the path there.
    EXPECT_EQ(exchange::notePad(3)->Tag, QStringLiteral("3"));
    // Closing another window leaves the current one current.
    EXPECT_TRUE(exchange::notePad(1)->close());
    // The slot of a closed window answers null at once, with no event processed in between.
    EXPECT_EQ(exchange::notePad(1), nullptr);
    EXPECT_EQ(current(), exchange::notePad(3));
    // Closing the current one makes the newest open window current, at once,
    // before Qt has destroyed the closed one.
    exchange::makeCurrent(exchange::notePad(2));
    // Window 2 was made current by hand, so its closing has to choose a successor: 1 is gone
    // already, which leaves 3.
    EXPECT_TRUE(exchange::notePad(2)->close());
    EXPECT_EQ(current(), exchange::notePad(3));
    EXPECT_EQ(exchange::textWindowCount(), 1);
    // With none open, copying does nothing until a window opens.
    EXPECT_TRUE(exchange::notePad(3)->close());
    EXPECT_EQ(current(), nullptr);
    // A known text in the clipboard shows that the copy without a window neither overwrites nor
    // empties it.
    ui::setClipboardText(QStringLiteral("vorher"));
    exchange::Edit_Copy();
    EXPECT_EQ(ui::clipboardText(), QStringLiteral("vorher"));
    // Lets Qt destroy the closed windows before the next one opens, so number 4 can't come from
    // frames that are still waiting for their deletion.
    QApplication::processEvents();
    exchange::NewTextWindow();
    EXPECT_EQ(current()->windowTitle(), QStringLiteral("OhneName:4"));
    EXPECT_TRUE(exchange::Set_TextMenus());
    EXPECT_EQ(current()->slot, 4);
}

// Each case copies a selection, then closes the window twice. In the first, the 18 selected
// characters are trimmed to "12 Parus major" for the clipboard, and the first blank inside the
// trimmed part, at position 4 of the text, becomes "*"; the two leading blanks stay.
TEST(TextWindows, CopyMarksTheFirstInnerBlankAndClosingAsks)
{
    ::frmMDI.get();
    struct Case {
        QString text;
        int from, to;
        // The other two cases leave the text alone: four selected blanks trim to nothing and put
        // an empty text into the clipboard, and "Amsel" has no blank inside that could carry the
        // mark.
        QString clipboard, after;
    } cases[] = {
        {"  12 Parus major  \nx", 0, 18, "12 Parus major", "  12*Parus major  \nx"},
        {"a    b", 1, 5, "", "a    b"},
        {"Amsel Fink", 0, 5, "Amsel", "Amsel Fink"},
    };
    for (const Case& c : cases) {
        exchange::NewTextWindow();
        forms::frmNotePad* w = current();
        w->Text1->setPlainText(c.text);
        // Clears the flag after filling the box, so that the change found below comes from the
        // copying and not from the filling.
        w->Text1->document()->setModified(false);
        select(w, c.from, c.to);
        exchange::Edit_Copy();
        EXPECT_EQ(ui::clipboardText(), c.clipboard) << c.text.toStdString();
        EXPECT_EQ(w->Text1->toPlainText(), c.after);
        // Holds for all three cases: the copy sets the window's change mark even where the text
        // stayed as it was.
        EXPECT_TRUE(exchange::notePadChanged(w->slot));
        // Cancel keeps the window, No lets it go.
        testenv::host().answerMessage(ui::vbCancel).answerMessage(ui::vbNo);
        // The answers are used up in the order they were queued, so the first close meets Cancel
        // and reports false, and the second meets No.
        EXPECT_FALSE(w->close());
        EXPECT_TRUE(w->close());
        QApplication::processEvents();
    }
    QStringList asks = testenv::host().messages();
    // Three cases with two closing attempts each make six questions; a refused close asks again
    // the next time.
    EXPECT_EQ(asks.size(), 6);
    EXPECT_EQ(asks.first(), askText(QStringLiteral("OhneName:1")));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNoCancel + ui::vbExclamation);
}

TEST(TextWindows, TheHintsOverAWindowLeaveTheStatusBarWithIt)
{
    ::frmMDI.get();
    // Runs once without and once with a map, because the hint takes one panel in the first case
    // and the checks go over three in the second.
    for (bool map : {false, true}) {
        SCOPED_TRACE(map);
        ::frmMDI->Karte = map;
        exchange::NewTextWindow();
        forms::frmNotePad* w = current();
        w->show();
        // The event is sent straight to the viewport, so the real position of the mouse pointer
        // plays no part. It carries the position in the viewport and the matching one on the
        // screen.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->Text1->viewport()->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->Text1->viewport(), &move);
        // Without a hint in the panel first, the empty panels after the close would prove nothing.
        ASSERT_FALSE(::frmMDI->InfoBar->panelText(1).isEmpty());
        EXPECT_TRUE(w->close());
        // The panels are read only after the events that follow the close have run.
        QApplication::processEvents();
        // Without a map the hint takes the first panel only.
        for (int i = 1; i <= (map ? 3 : 1); ++i)
            EXPECT_EQ(::frmMDI->InfoBar->panelText(i), QString()) << i;
    }
    ::frmMDI->Karte = false;
}

// The typing goes into the older window while the newer one is current, so the question has to
// follow the window being closed and not the current one.
TEST(TextWindows, TypedTextAndAWindowThatIsNotCurrentAskAboutThemselves)
{
    ::frmMDI.get();
    exchange::NewTextWindow();
    forms::frmNotePad* typed = current();
    exchange::NewTextWindow();
    forms::frmNotePad* untouched = current();
    QTest::keyClicks(typed->Text1, QStringLiteral("Neue Art"));
    // The untouched current window closes without a question.
    EXPECT_TRUE(untouched->close());
    // Queued only now, after the untouched window has gone. The list below then has exactly one
    // question, with the caption of the window typed into.
    testenv::host().answerMessage(ui::vbNo);
    EXPECT_TRUE(typed->close());
    EXPECT_EQ(testenv::host().messages(), QStringList{askText(QStringLiteral("OhneName:1"))});
}

// The ending counts in all small or all capital letters, for "a.Src" gets no caption, and a bare
// ".src" without a name gets none either. "/d/A.SRC/B.INF" is taken as a source file although it
// ends in ".INF", so a ".SRC" in the folder part goes first.
TEST(TextWindows, CaptionsFollowTheFileKind)
{
    ::frmMDI.get();
    const struct {
        // The caption holds the whole path in capitals, umlauts included: "flächen.stk" becomes
        // "FLÄCHEN.STK". An empty caption means a file of no special kind.
        QString path, caption;
        bool source;
    } cases[] = {
        {"/d/a.src", "Quelldaten: /D/A.SRC", true},
        {"/d/A.SRC", "Quelldaten: /D/A.SRC", true},
        {"/d/a.Src", "", false},
        {".src", "", false},
        {"/d/A.SRC/B.INF", "Quelldaten: /D/A.SRC/B.INF", true},
        {"/d/o.inf", "Übersicht/D/O.INF", false},
        {"/daten/flächen.stk", "Flächenstatistik/DATEN/FLÄCHEN.STK", false},
        {"/d/x.ERG", "Ergebnisse   /D/X.ERG", false},
        {"/d/x.txt", "", false},
    };
    for (const auto& c : cases) {
        // Set back to false in each round, so that a true from the case before can't be carried
        // into the next one.
        bool source = false;
        EXPECT_EQ(exchange::textFileCaption(c.path, &source), c.caption) << c.path.toStdString();
        EXPECT_EQ(source, c.source) << c.path.toStdString();
    }
}

TEST(TextWindows, AMissingFileWarnsTwiceAndStillOpensAWindow)
{
    startMain();
    const QString missing = testenv::tempDir() + QStringLiteral("/fehlt.txt");
    // Two answers are queued because the one load shows two messages.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    exchange::Load_TextFile(missing);
    const auto shown = testenv::host().shown(Kind::Message);
    ASSERT_EQ(shown.size(), 2);
    for (const auto& s : shown) {
        EXPECT_EQ(s.title, QStringLiteral("Datei öffnen"));
        // Path and reason are parted by a bare carriage return. Only the start is compared, so the
        // wording of the reason is left open.
        EXPECT_TRUE(s.text.startsWith(missing + QLatin1Char('\r')));
    }
    ASSERT_TRUE(current());
    // The window is bound to the missing path all the same and the path goes into the recent files
    // as the checked first entry; only the caption says "Unbekannt".
    EXPECT_EQ(current()->Tag, missing);
    EXPECT_TRUE(current()->Text1->toPlainText().isEmpty());
    EXPECT_EQ(current()->windowTitle(), QStringLiteral("Unbekannt"));
    EXPECT_EQ(::frmMDI->mnuRecentFile(1)->data().toString(), missing);
    EXPECT_TRUE(::frmMDI->mnuRecentFile(1)->isChecked());

    // An empty file and a report window bound to a missing path: no warning.
    testenv::host().reset();
    // An existing file of zero bytes gives the same empty box as a missing one, so the silence is
    // what tells the two apart.
    exchange::Load_TextFile(writeFile(QStringLiteral("leer.inf"), {}));
    EXPECT_TRUE(current()->Text1->toPlainText().isEmpty());
    // The report's path does not exist either, but here that is expected: the window opens,
    // becomes current and takes its caption from the ending ".stk".
    forms::frmNotePad* report = exchange::Open_ReportWindow(testenv::tempDir() + QStringLiteral("/Linien.stk"));
    EXPECT_EQ(report, current());
    EXPECT_TRUE(report->windowTitle().startsWith(QStringLiteral("Flächenstatistik")));
    EXPECT_TRUE(testenv::host().shown(Kind::Message).isEmpty());
}

// A picture, a database or a file beyond any list's size is not loaded:
// the box would lay it out for minutes. Every road that loads a file into a
// text window says so once and opens nothing; a source file is not linked.
// A plain text with one very long line is a text file and loads.
TEST(TextWindows, AFileThatIsNotTextIsRefusedOnEveryRoad)
{
    // A map has to be open, since otherwise a missing link in its file would only show that there
    // was nothing to link to.
    openMap({header(), text(QStringLiteral("7"), QStringLiteral("Fink"), 10, 10)});
    const QStringList rows = rowsInFile(entryDbPath());
    // Two letters of text followed by 4000 zero bytes and 4000 bytes of 0xff.
    QByteArray picture("BM");
    picture += QByteArray(4000, '\0') + QByteArray(4000, '\xff');
    const struct {
        const char* name;
        // "null.src" has a single zero byte amid plain text; it is added as a character because a
        // C string would end there. "gross.txt" holds nothing but letters and one line break, 17 *
        // 1024 * 1024 = 17825792 bytes, and is refused for its size alone.
        QByteArray bytes;
    } cases[] = {
        {"Karte.bmp", picture},
        {"null.src", QByteArray("1 Amsel\r\n2 Dr") + '\0' + "ssel\r\n"},
        {"gross.txt", QByteArray(17 * 1024 * 1024, 'y').replace(60, 2, "\r\n")},
    };
    const QString message = QStringLiteral("\rDie Datei ist keine Textdatei und wird nicht geladen.");
    // Both roads end in the same message, but the second goes through the file dialog, so its
    // answer for the file is queued before the one for the message.
    const std::function<void(const QString&)> roads[] = {
        [](const QString& path) {
            testenv::host().answerMessage(ui::vbOK);
            EXPECT_FALSE(exchange::Load_TextFile(path));
        },
        [](const QString& path) {
            testenv::host().answerFile(path).answerMessage(ui::vbOK);
            exchange::Open_Quelldatei();
        },
    };
    for (const auto& c : cases) {
        const QString path = writeFile(QString::fromLatin1(c.name), c.bytes);
        for (const auto& road : roads) {
            testenv::host().reset();
            // Taken before each load, because a refused file must leave the number of windows as
            // it was.
            const int windows = exchange::textWindowCount();
            road(path);
            const auto shown = testenv::host().shown(Kind::Message);
            ASSERT_EQ(shown.size(), 1) << c.name;
            EXPECT_EQ(shown.first().text, path + message) << c.name;
            EXPECT_EQ(shown.first().title, QStringLiteral("Datei öffnen"));
            EXPECT_EQ(exchange::textWindowCount(), windows) << c.name;
            // The map's rows are compared whole, so a link written for "null.src" in spite of the
            // refusal would show here.
            EXPECT_EQ(rowsInFile(entryDbPath()), rows) << c.name;
        }
    }
    // Long lines load, whole, on both roads.
    for (const qsizetype length : {40000, 200000}) {
        // Both lengths lie far below the size that is refused, so a long line by itself is no
        // ground for a refusal.
        const QByteArray bytes = QByteArray("1 Amsel\r\n") + QByteArray(length, 'x') + "\r\n";
        const QString path = writeFile(QStringLiteral("zeile%1.src").arg(length), bytes);
        // One reset covers both loads of the round; the check for no messages at the end of the
        // round speaks for both.
        testenv::host().reset();
        EXPECT_TRUE(exchange::Load_TextFile(path)) << length;
        EXPECT_EQ(current()->Text1->toPlainText(), QStringLiteral("1 Amsel\n") + QString(length, QLatin1Char('x')) + u'\n');
        testenv::host().answerFile(writeFile(QStringLiteral("quelle%1.src").arg(length), bytes));
        exchange::Open_Quelldatei();
        // "1 Amsel" and its break are 8 characters once "\r\n" has become one, then come the long
        // line and its own break: 8 + 40000 + 1 = 40009 for the shorter file.
        EXPECT_EQ(current()->Text1->toPlainText().size(), 8 + length + 1) << length;
        EXPECT_TRUE(testenv::host().shown(Kind::Message).isEmpty())
            << testenv::host().messages().join(u'|').toStdString();
    }
}

// The loading turns each byte into one character and "\r\n" into "\n", and the saving goes the way
// back. Both directions have to agree for the copy to match.
TEST(TextWindows, AFileLoadsAndSavesBackByteForByte)
{
    ::frmMDI.get();
    // The umlauts stand as single Windows-1252 bytes, 0xf6 for "ö", 0xfc for "ü" and 0xc4 for "Ä".
    // Read as UTF-8 they would be invalid.
    const QByteArray bytes("Nr Art\r\n12 M\xf6we\r\n13 Gr\xfcnfink \xc4\r\n");
    const QString path = writeFile(QStringLiteral("arten.src"), bytes);
    exchange::Load_TextFile(path);
    forms::frmNotePad* w = current();
    EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("Nr Art\n12 Möwe\n13 Grünfink Ä\n"));
    const QString copy = testenv::tempDir() + QStringLiteral("/kopie.src");
    // The save gets a variable of its own, so that copy stays unchanged for the checks that
    // follow.
    QString name = copy;
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_TRUE(exchange::Save_Quelldatei(w, name));
    EXPECT_EQ(bytesOf(copy), bytes);
    // After the save the window is named after the new file, no longer after "arten.src".
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quelldaten: ") + copy.toUpper());
    EXPECT_EQ(testenv::host().lastMessage()->text, copy + QStringLiteral("\rgesichert."));
    // A text without a closing line break gets one.
    w->Text1->setPlainText(QStringLiteral("a"));
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_TRUE(exchange::Save_Quelldatei(w, name));
    EXPECT_EQ(bytesOf(copy), QByteArray("a\r\n"));
}

// Goes through three reasons for a refused save: no text, a file that may not be written and a
// character without a code. Each must leave the disk, the caption and the change mark as they
// were.
TEST(TextWindows, AFailedSaveWritesNothingAndKeepsTheMarks)
{
    ::frmMDI.get();
    exchange::NewTextWindow();
    forms::frmNotePad* w = current();
    // Empty: the empty-text message, nothing written.
    const QString target = testenv::tempDir() + QStringLiteral("/ziel.txt");
    QString name = target;
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_FALSE(exchange::Save_Quelldatei(w, name));
    EXPECT_TRUE(testenv::host().lastMessage()->text.startsWith(QStringLiteral("Die aktive Datei enthält keine")));
    // The empty text is refused before the target is created, so not even a file of zero bytes is
    // left behind.
    EXPECT_FALSE(QFile::exists(target));

    w->Text1->setPlainText(QStringLiteral("1 Amsel"));
    select(w, 0, 7);
    // The copy is there for its side effect: it sets the change mark that both failed saves below
    // must leave standing.
    exchange::Edit_Copy();
    const struct {
        const char* what;
        QString text;
        bool readOnly;
        QString titleStart;
    } cases[] = {
        {"read-only", "1*Amsel", true, "Text nicht gesichert"},
        {"no code", QStringLiteral("1 Amsel \u20ac\u4e00"), false, "Daten sichern"},
    };
    for (const auto& c : cases) {
        const QString old = testenv::tempDir() + QStringLiteral("/alt.txt");
        // The round before left this file read-only, and it could not be opened for writing again;
        // deleting it first gives each round a fresh one.
        QFile::remove(old);
        QFile f(old);
        f.open(QIODevice::WriteOnly);
        f.write("alt\r\n");
        // Closed by hand, so that the old contents are on the disk before the permissions change
        // and the save begins.
        f.close();
        if (c.readOnly)
            f.setPermissions(QFileDevice::ReadOwner);
        w->Text1->setPlainText(c.text);
        const QString caption = w->windowTitle();
        QString n = old;
        testenv::host().answerMessage(ui::vbOK);
        EXPECT_FALSE(exchange::Save_Quelldatei(w, n)) << c.what;
        EXPECT_TRUE(testenv::host().lastMessage()->title.startsWith(c.titleStart)) << c.what;
        EXPECT_EQ(bytesOf(old), QByteArray("alt\r\n")) << c.what;
        EXPECT_TRUE(exchange::notePadChanged(w->slot)) << c.what;
        EXPECT_EQ(w->windowTitle(), caption) << c.what;
    }
    // The last message is that of the "no code" case, the second one. It has to name the character
    // at fault, so that the user can find it in the text.
    EXPECT_TRUE(testenv::host().lastMessage()->text.contains(QStringLiteral("\u4e00")));
}

// The old file must outlive a save that runs out of room, so the new text may not be written over
// it before it is known to fit.
TEST(TextWindows, SavingOverAFileOnAFullDiskKeepsItAndSaysWhy)
{
    // The small file system can be filled in a moment without touching the real disk. Where it
    // can't be mounted the test is skipped and does not fail.
    testenv::SmallDisk disk(256);
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    ::frmMDI.get();
    exchange::NewTextWindow();
    forms::frmNotePad* w = current();
    const QByteArray old("Die alte Notiz mit 31 Bytes.\r\n!");
    const QString path = disk.path() + QStringLiteral("/Notiz.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    disk.fill();
    w->Text1->setPlainText(QStringLiteral("Der neue Text, der nicht mehr auf den Datenträger passt."));
    // The mark is set by hand, so that its survival can be checked after the failed save.
    exchange::setNotePadChanged(w->slot, true);
    QString name = path;
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_FALSE(exchange::Save_Quelldatei(w, name));
    const auto* shown = testenv::host().lastMessage();
    ASSERT_TRUE(shown);
    // The word that reports success must not turn up in the message of a failure.
    EXPECT_FALSE(shown->text.contains(QStringLiteral("gesichert.")));
    EXPECT_TRUE(shown->text.contains(path)) << shown->text.toStdString();
    EXPECT_TRUE(shown->text.contains(QStringLiteral("kein Platz"))) << shown->text.toStdString();
    EXPECT_EQ(shown->title, QStringLiteral("Text nicht gesichert"));
    EXPECT_EQ(shown->style, ui::vbOKOnly + ui::vbCritical);
    EXPECT_EQ(bytesOf(path), old);
    EXPECT_TRUE(exchange::notePadChanged(w->slot));
    // Hidden files are listed too, so a half-written helper file left beside the note would show
    // up. Only the filler and the note may remain.
    QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, (QStringList{QStringLiteral(".filler"), QStringLiteral("Notiz.txt")}));
}

TEST(TextWindows, ASaveToAMissingFolderIsRefusedAndWritesNothingElsewhere)
{
    // Into the folder chosen or nowhere: never the bare name in the program
    // folder, where it replaced the program's own files.
    ::frmMDI.get();
    exchange::NewTextWindow();
    forms::frmNotePad* w = current();
    w->Text1->setPlainText(QStringLiteral("x"));
    exchange::setNotePadChanged(w->slot, true);
    const QString caption = w->windowTitle();
    // "MUSTER.MDB" is a name the program folder uses itself, "neu.txt" a plain one; neither may be
    // created or replaced there.
    for (const char* name : {"neu.txt", "MUSTER.MDB"}) {
        SCOPED_TRACE(name);
        const QString own = testenv::programFolder() + QLatin1Char('/') + QString::fromLatin1(name);
        // Where the program folder has no such file this is empty, and the comparison after the
        // save then shows that no contents have appeared under the name.
        const QByteArray ownBefore = bytesOf(own);
        const QString chosen = testenv::tempDir() + QStringLiteral("/fehlt/") + QString::fromLatin1(name);
        QString sFile = chosen;
        // Clears the message of the round before, so that lastMessage() below can only be one from
        // this round.
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK);
        EXPECT_FALSE(exchange::Save_Quelldatei(w, sFile));
        const auto* shown = testenv::host().lastMessage();
        ASSERT_TRUE(shown);
        // The message names the full path chosen and not just the file name, so the user sees
        // which folder is missing.
        EXPECT_TRUE(shown->text.contains(chosen)) << shown->text.toStdString();
        EXPECT_TRUE(shown->text.contains(QStringLiteral("Der Ordner existiert nicht."))) << shown->text.toStdString();
        EXPECT_FALSE(shown->text.contains(QStringLiteral("gesichert.")));
        EXPECT_EQ(shown->title, QStringLiteral("Text nicht gesichert"));
        EXPECT_EQ(bytesOf(own), ownBefore);
        EXPECT_EQ(w->windowTitle(), caption);
        EXPECT_TRUE(exchange::notePadChanged(w->slot));
    }
}

// Hits may overlap: "aa" is found in "aaaa" at 0, 1 and 2, because each search goes on one
// character after the start of the last hit and not after its end.
TEST(TextWindows, SearchIsExactDoesNotWrapAndRepeatsAfterAMiss)
{
    ::frmMDI.get();
    exchange::NewTextWindow();
    forms::frmNotePad* w = current();
    w->Text1->setPlainText(QStringLiteral("aaaa"));
    const auto find = [] { ::frmMDI->mnuFind->runCommand(); };
    const auto next = [] { ::frmMDI->mnuFindNext->runCommand(); };
    testenv::host().answerInput(QStringLiteral("aa"));
    find();
    QList<int> starts{w->Text1->textCursor().selectionStart()};
    next();
    starts << w->Text1->textCursor().selectionStart();
    next();
    starts << w->Text1->textCursor().selectionStart();
    EXPECT_EQ(starts, (QList<int>{0, 1, 2}));
    // Suchstart counts from 1 and points one character past the start of the hit: the hit at 2 is
    // character 3, so the next search begins at 4. Only one "a" is left there, which gives the
    // misses that follow.
    EXPECT_EQ(w->Suchstart, 4);
    // A miss, then "&nächste" repeats without asking.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    next();
    next();
    EXPECT_EQ(testenv::host().messages(),
              (QStringList{"Zeichenfolge wurde nicht gefunden.", "Zeichenfolge wurde nicht gefunden."}));
    // The search text was asked for once in five searches; a miss does not make the program forget
    // it.
    EXPECT_EQ(testenv::host().shown(Kind::Input).size(), 1);

    // Capitals count, so "amsel" skips "Amsel" and is found at 6. An empty search text is found at
    // the very start of a text, but not in an empty box.
    const struct {
        QString text, needle;
        int selectionStart;  // -1: not found
    } cases[] = {{"Amsel amsel", "amsel", 6}, {"Amsel", "amsel", -1}, {"Amsel", "", 0}, {"", "", -1}};
    for (const auto& c : cases) {
        testenv::host().reset();
        // The box is filled anew in each round, and a hit at 0 is expected even though an earlier
        // round left Suchstart at 8: the new search begins at the front again.
        w->Text1->setPlainText(c.text);
        testenv::host().answerInput(c.needle);
        if (c.selectionStart < 0)
            testenv::host().answerMessage(ui::vbOK);
        find();
        if (c.selectionStart >= 0) {
            EXPECT_EQ(w->Text1->textCursor().selectionStart(), c.selectionStart) << c.text.toStdString();
            // The hit counts from 0 and Suchstart from 1, hence the 2: a hit at 6 leaves 8.
            EXPECT_EQ(w->Suchstart, c.selectionStart + 2);
        } else {
            EXPECT_EQ(testenv::host().messages().size(), 1) << c.text.toStdString();
        }
    }
}

TEST(TextWindows, ALoadedFileLooksAsFullyShapedAndAHitAtItsEndScrollsIntoView)
{
    ::frmMDI->resize(1200, 800);
    ::frmMDI->show();
    // Every printable Windows-1252 character, tabs, bold-prone pairs; and a
    // file with an undefined byte, which only the shaper draws (as a box).
    QByteArray all;
    // Left out are 0x7f and the five bytes without a character in Windows-1252. A line ends after
    // each 32 codes, except at 0x7f: it is skipped before the break is added, so the codes from
    // 0x60 to 0x9f share one line.
    for (int c = 0x20; c < 0x100; ++c) {
        if (c == 0x7f || c == 0x81 || c == 0x8d || c == 0x8f || c == 0x90 || c == 0x9d)
            continue;
        all += char(c);
        if (c % 32 == 31)
            all += "\r\n";
    }
    all += "\r\na\tb\tcc\td\r\n\t\tx ffi fl -> != www AV To\r\n";
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"zeichen.txt", all}, {"steuer.txt", QByteArray("12 Amsel \x81 Drossel\r\n") + all}};
    for (const auto& c : cases) {
        exchange::Load_TextFile(writeFile(QString::fromLatin1(c.name), c.bytes));
        forms::frmNotePad* w = current();
        ui::formFrame(w)->resize(900, 300);
        QApplication::processEvents();
        // A viewport that came out too narrow would hide most of the characters, and two equal
        // pictures would then say little.
        ASSERT_GE(w->Text1->viewport()->width(), 600) << c.name;
        // The first picture shows the box with the font it chose itself. The second is taken after
        // the font's style strategy has been put back to the default, so any difference the choice
        // makes to the drawing shows as unequal pixels.
        const QImage shown = w->Text1->viewport()->grab().toImage();
        QFont shaped = w->Text1->font();
        shaped.setStyleStrategy(QFont::PreferDefault);
        w->Text1->setFont(shaped);
        EXPECT_EQ(w->Text1->viewport()->grab().toImage(), shown) << c.name;
    }

    // A hit in the last of 3000 lines is selected and lies in the view.
    QByteArray lines;
    // The literal is split after \xe4 because "c" is a hexadecimal digit and would be read as part
    // of the escape.
    for (int i = 0; i < 3000; ++i)
        lines += QByteArray::number(i).rightJustified(6) + "  Fl\xe4" "che Waldrand\r\n";
    lines += "Zielwort\r\n";
    exchange::Load_TextFile(writeFile(QStringLiteral("lang.stk"), lines));
    forms::frmNotePad* w = current();
    // Starts the search at the first character, as Suchstart counts from 1; the hit then lies
    // thousands of lines below the part on view.
    w->Suchstart = 1;
    testenv::host().answerInput(QStringLiteral("Zielwort"));
    exchange::Find_Text();
    EXPECT_EQ(w->Text1->textCursor().selectedText(), QStringLiteral("Zielwort"));
    // The selection alone is not enough: the cursor at the end of the hit has to lie inside the
    // visible part.
    EXPECT_TRUE(w->Text1->viewport()->rect().contains(w->Text1->cursorRect()));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// The plain box lays out only what it shows; it must look as the rich-text
// box that laid out the whole text did: the same pixels, scroll bars
// included, whose horizontal range comes from the widest line anywhere.
TEST(TextWindows, ALoadedTextLooksAsInTheFormerRichTextBox)
{
    ::frmMDI->resize(1200, 800);
    ::frmMDI->show();
    // Repeats a line with a running number in front, right-aligned to six places, so that the
    // lines differ and a picture scrolled to the wrong place can't match by chance.
    const auto many = [](int count, const QByteArray& line) {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += QByteArray::number(i).rightJustified(6) + line + "\r\n";
        return out;
    };
    // The widest line stands in the middle of "breit.txt" and at the end of "steuer.txt", in both
    // far outside the visible part. A range taken only from the lines on view would come out too
    // small.
    const QByteArray wide = QByteArray(180, 'W') + "  \r\n";
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"spalten.stk", "Nr\tArt\tAnzahl\r\n12\tGr\xfcnfink\t3\r\n1234567\tM\xf6we\t\t12\r\n\r\n\t\tSumme\t15\r\n"},
        {"breit.txt", many(500, "  Fl\xe4" "che Waldrand") + wide + many(500, "  Gr\xfcnland")},
        {"tabs.inf", many(800, "\tx") + QByteArray(60, '\t') + "Ende\r\n"},
        {"steuer.txt", "12 Amsel \x81 Drossel\r\n" + many(600, " Meise") + wide},
        {"kurz.src", "12 Amsel\r\n13 Drossel"},
        {"leer.txt", ""},
    };
    for (const auto& c : cases) {
        exchange::Load_TextFile(writeFile(QString::fromLatin1(c.name), c.bytes));
        forms::frmNotePad* w = current();
        // The comparison is worth something only while the program uses the plain box; two
        // rich-text boxes would agree anyway.
        ASSERT_TRUE(w->Text1->editor()->inherits("QPlainTextEdit")) << c.name;
        ui::formFrame(w)->resize(900, 300);
        QApplication::processEvents();
        // Without the focus no blinking text cursor is drawn, which could be on in one picture and
        // off in the other.
        w->Text1->editor()->clearFocus();
        // The box to compare with gets the same font, size and text, so that only the way of
        // laying out differs.
        const auto former = testenv::formerTextBox(w->Text1->font(), w->Text1->size());
        former->setPlainText(w->Text1->toPlainText());
        const QScrollBar* bar = w->Text1->editor()->horizontalScrollBar();
        // Both boxes must have finished their layout before a range is read or a picture taken;
        // each change to the text below needs the same wait.
        testenv::settleTextBoxes(former.get(), bar);
        EXPECT_EQ(bar->maximum(), former->horizontalScrollBar()->maximum()) << c.name;
        EXPECT_EQ(bar->pageStep(), former->horizontalScrollBar()->pageStep()) << c.name;
        EXPECT_EQ(testenv::pixelsOf(w->Text1), testenv::pixelsOf(former.get())) << c.name;

        // Typing a wider line at the end widens the range as there; taking
        // it away narrows it again.
        for (QTextDocument* d : {w->Text1->document(), former->document()}) {
            // A cursor made from the document edits the text without moving the cursor or the view
            // of the box.
            QTextCursor end(d);
            end.movePosition(QTextCursor::End);
            end.insertText(QStringLiteral("\n") + QString(250, u'm'));
        }
        testenv::settleTextBoxes(former.get(), bar);
        EXPECT_EQ(bar->maximum(), former->horizontalScrollBar()->maximum()) << c.name << " widened";
        for (QTextDocument* d : {w->Text1->document(), former->document()}) {
            QTextCursor end(d);
            end.movePosition(QTextCursor::End);
            // Takes back exactly what was put in: one line break and 250 letters, 251 characters.
            end.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, 251);
            end.removeSelectedText();
        }
        testenv::settleTextBoxes(former.get(), bar);
        EXPECT_EQ(w->Text1->toPlainText(), former->toPlainText()) << c.name;
        EXPECT_EQ(bar->maximum(), former->horizontalScrollBar()->maximum()) << c.name << " narrowed";
    }
}

// A hit far down and far right in a long text is selected and shown, its
// line whole in the view; the saved file keeps the loaded bytes.
TEST(TextWindows, AHitFarInALongTextIsSelectedInViewAndTheFileKeepsItsBytes)
{
    ::frmMDI->resize(1200, 800);
    ::frmMDI->show();
    // 20000 numbered lines with umlauts and tabs, so that counting lines, columns or bytes wrongly
    // anywhere above the hit would shift the selection.
    QByteArray lines;
    for (int i = 0; i < 20000; ++i)
        lines += QByteArray::number(i).rightJustified(8) + "  Fl\xe4" "che " + QByteArray::number(i * 37) +
                 "\tWaldrand und Gr\xfcnland\r\n";
    // The 150 blanks push the word to the right beyond a window 700 wide, so the view has to
    // scroll in both directions. One more line follows, so the hit is not simply at the end of the
    // text.
    lines += QByteArray(150, ' ') + "Zielwort am Ende\r\n" + "Schluss\r\n";
    const QString path = writeFile(QStringLiteral("lang.txt"), lines);
    exchange::Load_TextFile(path);
    forms::frmNotePad* w = current();
    ui::formFrame(w)->resize(700, 300);
    QApplication::processEvents();
    w->Suchstart = 1;
    testenv::host().answerInput(QStringLiteral("Zielwort"));
    exchange::Find_Text();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(w->Text1->textCursor().selectedText(), QStringLiteral("Zielwort"));
    // Compared with the place of the word in the whole text, since another selection with the same
    // wording would pass the check above.
    EXPECT_EQ(w->Text1->textCursor().selectionStart(), w->Text1->toPlainText().indexOf(QStringLiteral("Zielwort")));
    QApplication::processEvents();
    const QRect shown = w->Text1->viewport()->rect();
    EXPECT_TRUE(shown.contains(w->Text1->cursorRect())) << w->Text1->cursorRect().y();
    // The start of the hit is shown too.
    QTextCursor start = w->Text1->textCursor();
    // start is a copy, so setting its position drops only its own selection; the box keeps the hit
    // selected and does not scroll.
    start.setPosition(start.selectionStart());
    // Only the plain box itself gives the rectangle for any cursor; the wrapper is used just for
    // the current one.
    auto* plain = qobject_cast<QPlainTextEdit*>(w->Text1->editor());
    ASSERT_TRUE(plain);
    EXPECT_TRUE(shown.contains(plain->cursorRect(start)));

    QString name = path;
    testenv::host().answerMessage(ui::vbOK);
    // Saves over the file that was loaded, after the search has moved the cursor and the view;
    // neither may leave a trace in the bytes.
    ASSERT_TRUE(exchange::Save_Quelldatei(w, name));
    EXPECT_EQ(bytesOf(path), lines);
}

// A document filled aside from the same text stands in for the loaded
// file's; from any other text it is left.
TEST(TextWindows, APreparedDocumentIsTakenOnlyForTheLoadedText)
{
    ::frmMDI.get();
    const QString path = writeFile(QStringLiteral("vorbereitet.txt"), "Nr Art\r\n12 M\xf6we\r\n");
    // The text as it stands in the box after loading, with "\n" for "\r\n" and the closing break
    // kept. A prepared text has to match this form and not the bytes of the file.
    const QString fileText = QStringLiteral("Nr Art\n12 Möwe\n");
    const struct {
        const char* what;
        // The last two cases come close on purpose: one has a word spelt differently, the other
        // lacks only the closing line break. Both must be turned down.
        QString prepared;
        bool taken;
    } cases[] = {
        {"the same text", fileText, true},
        {"another text", QStringLiteral("Nr Art\n12 Moewe\n"), false},
        {"without the closing break", QStringLiteral("Nr Art\n12 Möwe"), false},
    };
    for (const auto& c : cases) {
        exchange::PreparedText prepared(c.prepared);
        exchange::Load_TextFile(path, &prepared);
        forms::frmNotePad* w = current();
        EXPECT_EQ(w->Text1->toPlainText(), fileText) << c.what;
        // With either document the window has to look freshly loaded: not modified, nothing to
        // undo and the cursor at the start. Otherwise filling the document aside would count as an
        // edit.
        EXPECT_FALSE(w->Text1->document()->isModified()) << c.what;
        EXPECT_FALSE(w->Text1->document()->isUndoAvailable()) << c.what;
        EXPECT_EQ(w->Text1->textCursor().position(), 0) << c.what;
        // A document can be taken once, so null here means that the load has used it. The question
        // is put with the prepared text itself, so that null can't stem from a text that doesn't
        // match.
        EXPECT_EQ(prepared.take(c.prepared) == nullptr, c.taken) << c.what;
    }
}

// The identifier must begin a line: "2*" is not found inside "12*Amsel", and in the third case the
// search passes that line and changes the one below. Only the "*" turns back into a blank, and a
// text without the mark stays as it is.
TEST(TextWindows, TakingAMarkBackHitsOnlyTheWholeIdentifier)
{
    ::frmMDI.get();
    exchange::NewTextWindow();
    const struct {
        QString text, id, after;
    } cases[] = {
        {"11 Fink\n12*Amsel", "12*", "11 Fink\n12 Amsel"},
        {"12*Amsel", "2*", "12*Amsel"},
        {"12*Amsel\n2*Fink", "2*", "12*Amsel\n2 Fink"},
        {"12 Amsel", "12*", "12 Amsel"},
    };
    for (const auto& c : cases) {
        current()->Text1->setPlainText(c.text);
        exchange::FindInTextWindow(c.id);
        EXPECT_EQ(current()->Text1->toPlainText(), c.after) << c.text.toStdString();
    }
}

TEST(TextWindows, ChoosingASourceFileLinksItToTheMap)
{
    openMap({header(), text(QStringLiteral("7"), QStringLiteral("Fink"), 10, 10)});
    const QStringList before = rowsInFile(entryDbPath());
    ::Tbl->Tag = QStringLiteral("Clean");
    // Three endings for one dialog: ".SRC" is linked, while ".txt" and the mixed ".Src" are opened
    // without becoming the map's source file.
    const QString src = writeFile(QStringLiteral("Karte.SRC"), "1 Amsel\r\n");
    const QString txt = writeFile(QStringLiteral("Liste.txt"), "1 Amsel\r\n");
    const QString mixed = writeFile(QStringLiteral("Karte.Src"), "1 Amsel\r\n");
    testenv::host().answerFile(src);
    exchange::Open_Quelldatei();
    EXPECT_EQ(current()->windowTitle(), QStringLiteral("Quelldaten: ") + src.toUpper());
    EXPECT_EQ(testenv::host().shown(Kind::File).first().title, QStringLiteral("FELDOK Quelldatei öffnen"));
    // The link goes into the map's file without marking the table as changed.
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Clean"));
    QStringList after = rowsInFile(entryDbPath());
    ASSERT_EQ(after.size(), before.size());
    // The link is kept in the first row, as "!" and the path with its letters as they were chosen;
    // the capitals appear only in the caption. The other rows must not change.
    EXPECT_TRUE(after.first().contains(QStringLiteral("!") + src));
    EXPECT_EQ(after.mid(1), before.mid(1));
    const QString linked = after.first();
    for (const QString& other : {txt, mixed}) {
        testenv::host().answerFile(other);
        exchange::Open_Quelldatei();
        // Opening a file of another kind must not remove or replace the link made before.
        EXPECT_EQ(rowsInFile(entryDbPath()).first(), linked);
    }
    // A cancelled dialog opens no window, and none of the steps of this test so far has shown a
    // message.
    const int windows = exchange::textWindowCount();
    testenv::host().cancelFile();
    exchange::Open_Quelldatei();
    EXPECT_EQ(exchange::textWindowCount(), windows);
    EXPECT_TRUE(testenv::host().shown(Kind::Message).isEmpty());

    // The fitting gives the current text window the strip on the left, at
    // least 2000 twips and at most half the area.
    Fenster_Einpassen();
    forms::frmNotePad* strip = current();
    EXPECT_EQ(ui::formLeft(strip), 0);
    EXPECT_EQ(ui::formTop(strip), 0);
    // At 15 twips to a pixel, 2000 twips are 133 whole pixels or 1995 twips; the further 15 allow
    // one pixel of rounding.
    EXPECT_GE(ui::formWidth(strip), 1995 - 15);
    EXPECT_LE(ui::formWidth(strip), ui::innerWidthTwips(::frmMDI->mdiArea) / 2);
    EXPECT_NEAR(ui::formHeight(strip), ui::innerHeightTwips(::frmMDI->mdiArea), 15);
}

// "Daten" › "Neu" beside an open map and a loaded file with long lines: the
// text window stands in the strip on the left of the main window's area,
// wide enough to type a line of text or to show the file's longest line.
TEST(TextWindows, ANewOrLoadedTextWindowIsWideEnoughForItsLines)
{
    // The map consists of its header alone; it is needed only to share the area with the text
    // window.
    openMap({header()});
    const QString longLine = QStringLiteral("Flächengröße:                  200               50,00 m^2");
    // Written in Latin-1, so each umlaut is one byte in the file.
    const QString file = writeFile(QStringLiteral("Liste.txt"), (longLine + QStringLiteral("\r\nkurz\r\n")).toLatin1());
    struct Case {
        const char* name;
        std::function<void()> open;
        QString line;
    };
    // A new window has no text to measure, so 40 letters stand for a line somebody would type.
    const QString typed = QString(40, QLatin1Char('x'));
    for (const Case& c : {Case{"new", [] { ::frmMDI->mnuFNew->runCommand(); }, typed},
                          Case{"loaded", [&] { exchange::Load_TextFile(file); }, longLine}}) {
        SCOPED_TRACE(c.name);
        c.open();
        // The width is measured only after the pending layout events have run.
        QApplication::processEvents();
        forms::frmNotePad* window = current();
        ASSERT_TRUE(window);
        const QRect area = ::frmMDI->mdiArea->viewport()->rect();
        // The frame has to lie wholly inside the area: a window may not gain its width by reaching
        // beyond the edge.
        EXPECT_TRUE(area.contains(ui::formFrame(window)->geometry()));
        // Measured with the font of the box itself and compared with the viewport, so the frame
        // and a vertical scroll bar don't count as room for text.
        const int needed = QFontMetrics(window->Text1->font()).horizontalAdvance(c.line);
        EXPECT_GE(window->Text1->viewport()->width(), needed);
    }
}

// The window opens first and the linking fails afterwards, so the user keeps the text although
// there is no map to link it to.
TEST(TextWindows, ASourceFileWithoutAMapOpensAndThenReports)
{
    ::frmMDI.get();
    const QString src = writeFile(QStringLiteral("Karte.src"), "1 Amsel\r\n");
    // The first answer goes to the file dialog, the second to the message about the link that
    // could not be made.
    testenv::host().answerFile(src).answerMessage(ui::vbOK);
    exchange::Open_Quelldatei();
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->Tag, src);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Datei öffnen"));
    EXPECT_TRUE(testenv::host().lastMessage()->text.startsWith(src + QLatin1Char('\r')));
}

// An "&" in the proposed name chooses the picture export. "/a.b/Liste" has no ending of its own
// and still counts as a result, while "Unbekannt" and an empty proposal, with neither folder nor
// dot, lead to the dialog for source files.
TEST(TextWindows, TheSaveDialogModeFollowsTheProposedName)
{
    ::frmMDI.get();
    const struct {
        QString proposed, title, name;
    } cases[] = {
        {"/karten/Karte&Einträge", "Karte mit Einträgen als BITMAP exportieren", "Karte&Einträge"},
        {"/karten/Karte.txt", "Ergebnis sichern", "Karte.txt"},
        {"", "FELDOK Quelldatei sichern", ""},
        {"Unbekannt", "FELDOK Quelldatei sichern", "Unbekannt"},
        {"/a.b/Liste", "Ergebnis sichern", "Liste"},
    };
    for (const auto& c : cases) {
        testenv::host().reset();
        testenv::host().cancelFile();
        // A cancelled dialog gives an empty name, whichever mode it was in.
        EXPECT_EQ(exchange::Set_FileDialog(c.proposed), QString());
        const auto shown = testenv::host().shown(Kind::File);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first().title, c.title) << c.proposed.toStdString();
        // The name alone; the dialog starts in the proposal's folder.
        EXPECT_EQ(shown.first().detail.section(QLatin1Char('|'), 1), c.name) << c.proposed.toStdString();
    }
}

TEST(TextWindows, DeleteAndSaveAsCommands)
{
    startMain();
    exchange::NewTextWindow();
    forms::frmNotePad* w = current();
    activate(w);
    // An empty text: no dialog.
    mainwindow::mnuFSaveAs_Click();
    EXPECT_TRUE(testenv::host().shown().isEmpty());
    w->Text1->setPlainText(QStringLiteral("12 Amsel"));
    // Selects " Amsel" with its blank, positions 2 to 8, so that "12" is left over.
    select(w, 2, 8);
    ui::setClipboardText(QStringLiteral("bleibt"));
    mainwindow::mnuEDelete_Click();
    EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("12"));
    // Deleting is not cutting: the clipboard keeps what it had.
    EXPECT_EQ(ui::clipboardText(), QStringLiteral("bleibt"));
    // Cancel records nothing.
    const QString listed = ::frmMDI->mnuRecentFile(1)->data().toString();
    testenv::host().cancelFile();
    mainwindow::mnuFSaveAs_Click();
    EXPECT_EQ(::frmMDI->mnuRecentFile(1)->data().toString(), listed);
    // A chosen name is saved and recorded.
    const QString path = testenv::tempDir() + QStringLiteral("/neu.txt");
    testenv::host().answerFile(path).answerMessage(ui::vbOK);
    mainwindow::mnuFSaveAs_Click();
    // The file holds the text after the deletion, with the line break that the saving adds.
    EXPECT_EQ(bytesOf(path), QByteArray("12\r\n"));
    EXPECT_EQ(::frmMDI->mnuRecentFile(1)->data().toString(), path);
    // Another window in front: the text window worked in last is saved,
    // no "Objektvariable … nicht festgelegt".
    ::frmMDI->mdiArea->setActiveSubWindow(nullptr);
    const QString second = testenv::tempDir() + QStringLiteral("/zweit.txt");
    testenv::host().reset();
    testenv::host().answerFile(second).answerMessage(ui::vbOK);
    mainwindow::mnuFSaveAs_Click();
    // The text still comes from the same window, which is no longer the active one in the area.
    EXPECT_EQ(bytesOf(second), QByteArray("12\r\n"));
    for (const ui::TestUiHost::Shown& shown : testenv::host().shown(Kind::Message))
        EXPECT_FALSE(shown.text.contains(QStringLiteral("Save As"))) << shown.text.toStdString();
}

TEST(TextWindows, SaveAsWithoutAMapProposesNoNameInTheProgramFolder)
{
    // Without a map: the window's own file's folder, else the home folder;
    // never beside the program's MUSTER.MDB and TEMP.MDB.
    startMain();
    exchange::NewTextWindow();
    forms::frmNotePad* w = current();
    activate(w);
    // The command shows no dialog for an empty box, so the window needs some text.
    w->Text1->setPlainText(QStringLiteral("12 Amsel"));
    testenv::host().reset();
    testenv::host().cancelFile();
    mainwindow::mnuFSaveAs_Click();
    const auto files = testenv::host().shown(Kind::File);
    ASSERT_EQ(files.size(), 1);
    // The host records folder and name parted by "|". The name is the one proposed for a window
    // that has no file yet.
    EXPECT_EQ(files[0].detail, QDir::homePath() + QStringLiteral("/|Untitled.txt"));
    EXPECT_FALSE(files[0].detail.startsWith(testenv::programFolder())) << files[0].detail.toStdString();
}

// "&Drucken": an empty line, then the whole text (also with a selection); the
// lines that do not fit go on the next pages; Cancel prints nothing.
TEST(TextWindows, PrintingPutsTheWholeTextOnAsManyPagesAsItNeeds)
{
    ::Printer.useFixedPrinter(QSizeF(210, 297), QMarginsF(4.3, 4.2, 4.3, 4.2), 600, QStringLiteral("Testdrucker A4"));
    const QString pdf = vb::inProgramFolder(QStringLiteral("Druck.pdf"));
    // Counts the page objects in the PDF. The character after "/Page" must not be an "s", or the
    // "/Pages" node that holds them together would be counted too. Latin-1 turns each byte into
    // one character, so binary parts do no harm.
    const auto pagesPrinted = [&pdf] {
        const QString text = QString::fromLatin1(bytesOf(pdf));
        return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    };
    // Numbered lines without a closing break, so the number asked for is the number printed after
    // the empty first line.
    const auto textOf = [](int lines) {
        QStringList all;
        for (int i = 1; i <= lines; ++i)
            all << QStringLiteral("%1 Parus major").arg(i);
        return all.join(QLatin1Char('\n'));
    };
    exchange::NewTextWindow();
    forms::frmNotePad* window = current();
    ASSERT_NE(window, nullptr);

    window->Text1->setPlainText(textOf(3));
    // The cancelled print comes first, while no PDF exists yet, so that its absence means
    // something.
    testenv::host().cancelPrint();
    mainwindow::mnuPrintTxt_Click();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    ui::PrintRequest all;
    int pages[3] = {};
    const int lines[3] = {3, 150, 300};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(lines[k]);
        // Removed before each print, so a print that failed can't pass with the pages of the one
        // before.
        QFile::remove(pdf);
        window->Text1->setPlainText(textOf(lines[k]));
        if (k == 1)
            select(window, 0, 5);  // a selection still prints everything
        testenv::host().answerPrint(all);
        mainwindow::mnuPrintTxt_Click();
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        pages[k] = pagesPrinted();
    }
    EXPECT_EQ(pages[0], 1);
    EXPECT_GE(pages[1], 2);
    // Twice the lines, twice the pages (give or take the last, part-filled one).
    EXPECT_GE(pages[2], 2 * pages[1] - 1);
    // With 70 lines to a page, the empty line and 150 others would take 3 pages and the empty line
    // and 300 others 5, which is 2 * 3 - 1; with 80 to a page it would be 2 and 4.
    EXPECT_LE(pages[2], 2 * pages[1]);
}

// Closing asks only about text that is in no file: not about an untouched
// window, a new empty one, or typing and marks taken back again.
TEST(TextWindows, ClosingAsksOnlyAboutTextThatIsInNoFile)
{
    ::frmMDI.get();
    const QString path = writeFile(QStringLiteral("frage.src"), "12 Amsel\r\n13 Fink\r\n");
    struct Case {
        const char* name;
        bool loaded;  // a file, else a new window
        // What the user does to the window before closing it. It runs with the cursor at the end
        // of the text.
        std::function<void(forms::frmNotePad*)> act;
        bool asks;
    };
    // Sends real key events to the editor, so the text changes the way it does for a user and not
    // by a call that sets it.
    const auto type = [](forms::frmNotePad* w, const QString& keys) { QTest::keyClicks(w->Text1->editor(), keys); };
    const auto erase = [](forms::frmNotePad* w, int n) {
        for (int i = 0; i < n; ++i)
            QTest::keyClick(w->Text1->editor(), Qt::Key_Backspace);
    };
    // Blanks alone in a new window count as no text. For a loaded file it is the text compared
    // with the file that decides, so an edit that has been undone by hand does not ask.
    const Case cases[] = {
        {"new, untouched", false, [](forms::frmNotePad*) {}, false},
        {"new, typed into", false, [&](forms::frmNotePad* w) { type(w, QStringLiteral("Neue Art")); }, true},
        {"new, typed and erased", false,
         [&](forms::frmNotePad* w) {
             type(w, QStringLiteral("xy"));
             erase(w, 2);
         },
         false},
        {"new, blanks only", false, [&](forms::frmNotePad* w) { type(w, QStringLiteral("   ")); }, false},
        {"file, untouched", true, [](forms::frmNotePad*) {}, false},
        {"file, typed into", true, [&](forms::frmNotePad* w) { type(w, QStringLiteral("x")); }, true},
        {"file, typed and erased", true,
         [&](forms::frmNotePad* w) {
             type(w, QStringLiteral("x"));
             erase(w, 1);
         },
         false},
        {"file, a mark set and taken back", true,
         [](forms::frmNotePad* w) {
             select(w, 0, 8);
             exchange::Edit_Copy();
             // Makes sure the mark was really set; without it there would be nothing to take back
             // and the case would pass unproved. A failure here leaves only this lambda, and the
             // test goes on.
             ASSERT_TRUE(w->Text1->toPlainText().startsWith(QStringLiteral("12*Amsel")));
             exchange::FindInTextWindow(QStringLiteral("12*"));
         },
         false},
        {"file, a mark set", true,
         [](forms::frmNotePad* w) {
             select(w, 0, 8);
             exchange::Edit_Copy();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::host().reset();
        if (c.loaded)
            exchange::Load_TextFile(path);
        else
            exchange::NewTextWindow();
        forms::frmNotePad* w = current();
        ASSERT_NE(w, nullptr);
        w->Text1->setFocus();
        QTextCursor end = w->Text1->textCursor();
        // The cursor goes to the end, so the backspaces remove just what was typed and not text of
        // the file.
        end.movePosition(QTextCursor::End);
        w->Text1->setTextCursor(end);
        c.act(w);
        // Read before the close, because the window may be gone by the time the question is
        // compared.
        const QString caption = w->windowTitle();
        // An answer is queued only where a question is expected, and the list of messages is then
        // compared in full.
        if (c.asks)
            testenv::host().answerMessage(ui::vbNo);
        EXPECT_TRUE(w->close());
        QApplication::processEvents();
        EXPECT_EQ(testenv::host().messages(), c.asks ? QStringList{askText(caption)} : QStringList());
    }
}

// F1 in a text window, loaded or new, plain or a report's rich text, shows
// the text window's page whatever the main window last had under the
// mouse; the typing goes on in the text after it.
TEST(TextWindows, F1InATextWindowShowsItsOwnPage)
{
    startMain();
    ::frmMDI->resize(1000, 700);
    ::frmMDI->show();
    const struct {
        const char* name;
        // Each entry opens its window and returns it. The report switches to rich text after
        // opening, so F1 has to work in the other kind of box as well.
        std::function<forms::frmNotePad*()> open;
    } windows[] = {
        {"loaded", [] {
             exchange::Load_TextFile(writeFile(QStringLiteral("arten.txt"), "12 Amsel\r\n"));
             return current();
         }},
        {"new", [] {
             exchange::NewTextWindow();
             return current();
         }},
        {"report", [] {
             forms::frmNotePad* w = exchange::Open_ReportWindow(testenv::tempDir() + QStringLiteral("/a.erg"));
             w->useRichText();
             return w;
         }},
    };
    for (const auto& c : windows) {
        SCOPED_TRACE(c.name);
        ::frmMDI->HelpContextID = 35;
        forms::frmNotePad* w = c.open();
        ASSERT_NE(w, nullptr);
        activate(w);
        // The keys below go to whatever has the focus in the application, so the box must have it
        // first, as it would after a click.
        w->Text1->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        testenv::host().reset();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        const auto helps = testenv::host().shown(Kind::Help);
        ASSERT_EQ(helps.size(), 1);
        // The main window was set to page 35 just before, so 45 can only come from the text
        // window.
        EXPECT_EQ(helps.first().detail, QStringLiteral("45"));
        // Goes to the focus widget again and not to the box by name, to show that the help has not
        // taken the focus away.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        EXPECT_TRUE(w->Text1->toPlainText().contains(u'x'));
        w->Tag = QStringLiteral("Neu");
        w->close();
        QApplication::processEvents();
    }
}

// Every text-window command acts on the window the user activated, not on
// the one opened last: two windows, the older one clicked into and marked.
TEST(TextWindows, EveryTextCommandActsOnTheWindowTheUserActivated)
{
    ::Printer.useFixedPrinter(QSizeF(210, 297), QMarginsF(4.3, 4.2, 4.3, 4.2), 600, QStringLiteral("Testdrucker A4"));
    // The two texts are far apart in length and wording, so each check can tell which window a
    // command worked on: 150 lines need several pages, "7 Fink" needs one.
    QStringList olderLines;
    for (int i = 1; i <= 150; ++i)
        olderLines << QStringLiteral("%1 Parus major").arg(i);
    olderLines.first() = QStringLiteral("12 Amsel");
    const QString olderText = olderLines.join(QLatin1Char('\n'));
    const QString newerText = QStringLiteral("7 Fink");
    // A row goes through three steps in this order: script queues the answers, run gives the
    // command, check looks at the outcome. The answers have to be there before the command asks.
    struct Row {
        const char* command;
        std::function<void()> script;  // the answers the command asks for
        std::function<void()> run;
        // Checked with the older window, the newer one.
        std::function<void(forms::frmNotePad*, forms::frmNotePad*)> check;
    };
    const QString saved = testenv::tempDir() + QStringLiteral("/aktiv.txt");
    const Row rows[] = {
        {"Text", [] {}, [] { ::frmMDI->mnuTextEintrag->trigger(); },
         [](forms::frmNotePad* older, forms::frmNotePad*) {
             // The marked text is stored as the last row of the map, and its line in the older
             // window then carries the "*".
             const QStringList stored = rowsInFile(entryDbPath(), "\"Eintrag\"");
             EXPECT_EQ(stored.last(), QStringLiteral("12 Amsel"));
             // A row may be empty, but one made up of blanks alone counts as an entry stored by
             // mistake.
             for (const QString& eintrag : stored)
                 EXPECT_FALSE(eintrag.trimmed().isEmpty() && !eintrag.isEmpty()) << "a blank row was stored";
             EXPECT_TRUE(older->Text1->toPlainText().startsWith(QStringLiteral("12*Amsel")));
         }},
        {"Text, nichts markiert", [] {}, [] {
             // The list runs in the order of opening, so the first window is the older one. An
             // empty selection replaces the marked line that the loop had set up.
             forms::frmNotePad* older = exchange::textWindows().first();
             select(older, 0, 0);
             ::frmMDI->mnuTextEintrag->trigger();
         },
         [](forms::frmNotePad*, forms::frmNotePad*) {
             // The box for typing opens; the map's closing below leaves no row of it.
             EXPECT_FALSE(::Map->Text2->isHidden());
         }},
        {"Suchen", [] { testenv::host().answerInput(QStringLiteral("Parus")); }, [] { ::frmMDI->mnuFind->runCommand(); },
         [](forms::frmNotePad* older, forms::frmNotePad*) {
             EXPECT_EQ(older->Text1->textCursor().selectedText(), QStringLiteral("Parus"));
             EXPECT_TRUE(testenv::host().messages().isEmpty());
         }},
        {"Schliessen", [] {}, [] { ::frmMDI->mnuFClose->runCommand(); },
         [](forms::frmNotePad*, forms::frmNotePad* newer) {
             // The older window is closed although the newer one was opened last; the newer one
             // must be all that is left.
             EXPECT_EQ(exchange::textWindows(), QList<forms::frmNotePad*>{newer});
             EXPECT_TRUE(testenv::host().messages().isEmpty());
         }},
        {"Kopieren", [] {}, [] { ::frmMDI->mnuECopy->runCommand(); },
         [](forms::frmNotePad*, forms::frmNotePad*) { EXPECT_EQ(ui::clipboardText(), QStringLiteral("12 Amsel")); }},
        {"Drucken", [] { testenv::host().answerPrint(ui::PrintRequest{}); }, [] { ::frmMDI->mnuPrintTxt->runCommand(); },
         [](forms::frmNotePad*, forms::frmNotePad*) {
             // The older window's 150 lines, not the newer one's line: more than one page.
             const QString text = QString::fromLatin1(bytesOf(::Printer.device().outputFileName()));
             EXPECT_GE(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 2);
         }},
        {"Sichern als", [saved] { testenv::host().answerFile(saved).answerMessage(ui::vbOK); },
         [] { ::frmMDI->mnuFSaveAs->runCommand(); },
         [saved](forms::frmNotePad*, forms::frmNotePad*) {
             EXPECT_TRUE(bytesOf(saved).startsWith("12 Amsel\r\n"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        // The map as large as its header says: its closing asks nothing.
        forms::Map& map = openMap({header(), text(QStringLiteral("7"), QStringLiteral("Fink"), 10, 10)}, QSize(1000, 750));
        map.XCross = 50;
        map.YCross = 40;
        ::frmMDI->mnuObjekt->setEnabled(true);  // as the map's opening leaves it
        // The file of an earlier run would satisfy the check without any saving.
        QFile::remove(saved);
        exchange::NewTextWindow();
        forms::frmNotePad* older = current();
        older->Text1->setPlainText(olderText);
        exchange::NewTextWindow();
        forms::frmNotePad* newer = current();
        newer->Text1->setPlainText(newerText);
        // Both notes of a change are cleared, the flag of the document and the mark of the slot,
        // so that the close command has nothing to ask about.
        for (forms::frmNotePad* w : {older, newer}) {
            w->Text1->document()->setModified(false);
            exchange::setNotePadChanged(w->slot, false);
        }
        // The user clicks into the older window and marks its first line.
        activate(older);
        // The activation has to be worked off before the line is marked and the command runs.
        QCoreApplication::processEvents();
        select(older, 0, 8);
        // Clears what the opening of the map and windows has left behind, so that messages and
        // answers from here on belong to the command.
        testenv::host().reset();
        row.script();
        row.run();
        QCoreApplication::processEvents();
        row.check(older, newer);
        // An answer left over would mean that the command never asked, perhaps because it found no
        // window to work on.
        EXPECT_EQ(testenv::host().pendingAnswers(), 0);
        // One step further: the map's end stores no blank row.
        for (forms::frmNotePad* w : exchange::textWindows()) {
            // The command may have changed the text again, by setting a mark for instance, so both
            // notes are cleared once more before the close.
            w->Text1->document()->setModified(false);
            exchange::setNotePadChanged(w->slot, false);
            w->close();
        }
        testenv::host().reset();
        // The path is taken while the map is still open, as the rows are read after its end.
        const QString file = entryDbPath();
        ::Tbl->Tag = QStringLiteral("Clean");
        // A stored text asks whether to keep a copy: "Nein", the entries are in the file.
        testenv::host().answerMessage(ui::vbNo);
        EXPECT_TRUE(::Map.unload());
        QCoreApplication::processEvents();
        // Reads the file after the map has been closed, since an open box for typing is dealt with
        // only on the way out.
        for (const QString& eintrag : rowsInFile(file, "\"Eintrag\""))
            EXPECT_FALSE(!eintrag.isEmpty() && eintrag.trimmed().isEmpty()) << "a blank row is in the file";
        // The answer "Nein" stays unused where no text was stored, and it must not reach the next
        // row.
        testenv::host().reset();
    }
}
