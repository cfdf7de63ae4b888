// Inserting a picture entry: from the file dialog, from a caller's file or
// by way of the clipboard window; where the row lands at every zoom, its
// fields, and what a bad path or an unloadable file does.
#include "entries/EntryAttributes.h"
#include "entries/PictureInsert.h"
#include "exchange/frmClipboard.h"
#include "mainwindow/frmMDI.h"
#include "mapview/PictureEntry.h"
#include "mapview/RedrawFixture.h"
#include "platform/runtime/StringTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// Serves both as the file dialog's title and as the title of the refusal messages; the message for
// a missing map has it appended to its error number.
const QString kTitle184 = QStringLiteral("Bildsymbol in die Karte laden");
const QString kFilter = QStringLiteral("Bilder(*.bmp;*.wmf;*.ico)|*.bmp;*.wmf;*.ico");

// Checks the save with EXPECT because the ASSERT macros return without a value, which a function
// returning a path can't do. A second call with the same name overwrites the first file.
QString writePicture(const QString& name, QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    const QString path = testenv::tempDir() + QLatin1Char('/') + name;
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

// Reads the row back from the database file, not from the open recordset. Split at "|", field 0 is
// the row's name, 1 the entry (here the picture's path), 7 and 8 the position and 11 the type. A
// value that itself held "|" would shift these indexes.
QStringList lastRow()
{
    return rowsInFile(entryDbPath()).last().split(u'|');
}

// With an empty path, insert takes one of two ways: a picture on the clipboard leads to the
// clipboard window, anything else to the file dialog. A path given by the caller needs no dialog.
// Tests queue the answers to dialogs and messages on the test host before calling insert, in the
// order in which they will be asked for.
class PictureInsert : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clipboard outlives a single test, and a picture left on it would send the next
        // insert to the clipboard window instead of the file dialog. TearDown clears it again for
        // tests outside this fixture.
        QGuiApplication::clipboard()->clear();
        // The colours are globals that an insert can change, so each test starts from the same
        // valid pair.
        entries::nFarbeVG = 0;
        entries::nFarbeHG = 14;
        mapview::forgetPictureQuestions();
    }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    // The one text gives the table an ordinary row besides the header, so an inserted picture
    // becomes the third row.
    forms::Map& open()
    {
        return openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 50, 50)});
    }
    static void insert(int x, int y, QString file)
    {
        entries::Insert_Bild(x, y, file);
    }
};

}  // namespace

TEST_F(PictureInsert, WithoutAMapOnlyTheMessageShows)
{
    frmMDI->Karte = false;
    testenv::host().answerMessage(ui::vbOK);
    insert(10, 10, QString());
    ASSERT_EQ(testenv::host().shown().size(), 1);
    const auto& shown = testenv::host().shown().first();
    EXPECT_EQ(shown.text, QStringLiteral("Bitte eine Karte laden"));
    // The title is the error number and the dialog title run together, with no separator between
    // them and two blanks before the number.
    EXPECT_EQ(shown.title, QStringLiteral("Programmfehler  183") + kTitle184);
    EXPECT_EQ(shown.style, ui::vbExclamation);
}

TEST_F(PictureInsert, AClipboardPictureGoesToTheClipboardWindowAndAddsNoRow)
{
    forms::Map& map = open();
    QImage picture(30, 20, QImage::Format_RGB888);
    picture.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(picture);
    const QStringList before = rowsInFile(entryDbPath());
    // Disabled first, so that finding it enabled below proves the insert did it.
    frmMDI->mnuEintrPaste->setEnabled(false);

    insert(40, 30, QString());

    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    EXPECT_TRUE(testenv::host().shown().isEmpty());  // no file dialog
    ASSERT_TRUE(::frmClipboard.loaded());
    EXPECT_TRUE(::frmClipboard->isVisible());
    EXPECT_EQ(::frmClipboard->Tag, QStringLiteral("Img"));
    // isHidden reports the widget's own state whatever its window does, so these two lines check
    // which of the two boxes was chosen for the content.
    EXPECT_TRUE(::frmClipboard->txtBox->isHidden());
    EXPECT_FALSE(::frmClipboard->imgBild->isHidden());
    EXPECT_EQ(::frmClipboard->imgBild->pixmap().size(), QSize(30, 20));
    EXPECT_TRUE(frmMDI->mnuEintrPaste->Enabled());
    EXPECT_EQ(map.imgBild->pos(), QPoint(40, 30));  // only moved
    EXPECT_TRUE(map.imgBild->isHidden());
}

TEST_F(PictureInsert, TextOnTheClipboardAsksForAFileAndCancelAddsNoRow)
{
    open();
    QGuiApplication::clipboard()->setText(QStringLiteral("Amsel"));
    const QStringList before = rowsInFile(entryDbPath());
    testenv::host().cancelFile();

    insert(40, 30, QString());

    // A count of one also shows that cancelling ends the insert silently.
    ASSERT_EQ(testenv::host().shown().size(), 1);  // the dialog alone, no message
    const auto& dialog = testenv::host().shown().first();
    EXPECT_EQ(dialog.kind, ui::TestUiHost::Kind::File);
    EXPECT_EQ(dialog.title, kTitle184);
    EXPECT_EQ(dialog.text, kFilter);
    EXPECT_EQ(dialog.detail, QStringLiteral("|"));  // no folder, no name
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    EXPECT_FALSE(::frmClipboard.loaded());
}

// The stored position is the scroll offset plus the click times Bzf: 100 + 20 * 0.5 = 110 and 40 +
// 10 * 0.5 = 45 in the third case, 300 + 20 * 2 = 340 in the last. The control's size goes the
// other way and is divided by Bzf, so the 40 x 20 picture shows as 80 x 40 at 0.5 and as 20 x 10
// at 2.
TEST_F(PictureInsert, TheRowLandsWhereTheRedrawDrawsItAtEveryZoom)
{
    const struct {
        float bzf;
        int sx, sy, x, y;
        const char* stored;
    } cases[] = {
        {1.0f, 0, 0, 0, 0, "1|1"},  // values below 1 become 1
        {1.0f, 0, 0, 25, 35, "25|35"},
        {0.5f, 100, 40, 20, 10, "110|45"},  // 200 %, scrolled
        {2.0f, 300, 200, 20, 10, "340|220"},  // 50 %
    };
    const QString file = writePicture(QStringLiteral("rot.bmp"), QSize(40, 20), qRgb(255, 0, 0));
    for (const auto& c : cases) {
        // Opened afresh for each case, so zoom, scroll position and rows from the case before
        // don't carry over.
        forms::Map& map = open();
        map.Bzf = c.bzf;
        map.SX = c.sx;
        map.SY = c.sy;
        testenv::host().answerFile(file);
        insert(c.x, c.y, QString());
        const QStringList row = lastRow();
        EXPECT_EQ(row[7] + u'|' + row[8], QString::fromLatin1(c.stored)) << c.bzf << " " << c.x;
        // The control shows the picture at the size the redraw draws it.
        EXPECT_EQ(map.imgBild->size(), QSize(int(40 / c.bzf), int(20 / c.bzf))) << c.bzf;
    }
}

TEST_F(PictureInsert, TheNewRowIsThePictureOnTopAndTheActiveEntry)
{
    forms::Map& map = open();
    const QString first = writePicture(QStringLiteral("rot.bmp"), QSize(40, 20), qRgb(255, 0, 0));
    const QString second = writePicture(QStringLiteral("blau.bmp"), QSize(40, 20), qRgb(0, 0, 255));
    // Both colours lie outside 0 to 15. The insert must limit them to 15 and 0, in the row as well
    // as in the globals themselves.
    entries::nFarbeVG = 18;
    entries::nFarbeHG = -1;
    // Shown beforehand, so that the check for it being hidden tests the insert.
    map.imgRfLine->show();
    testenv::host().answerFile(first);
    insert(100, 100, QString());

    QStringList row = lastRow();
    EXPECT_EQ(row.mid(0, 7), (QStringList{QStringLiteral("Bild"), first, QStringLiteral("-"), QStringLiteral("0"),
                                          QStringLiteral("15"), QStringLiteral("0"), QStringLiteral("15")}));
    EXPECT_EQ(row[11], QStringLiteral("5"));
    EXPECT_EQ(entries::nFarbeVG, 15);
    EXPECT_EQ(entries::nFarbeHG, 0);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_EQ(map.imgBild->Tag, QStringLiteral("Old"));
    EXPECT_FALSE(map.imgBild->isHidden());
    EXPECT_TRUE(map.imgRfLine->isHidden());
    EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), first);
    EXPECT_EQ(map.Lesezeichen, doc::rsMapData.Bookmark());
    // The mask drops the alpha byte, leaving only red, green and blue to compare.
    EXPECT_EQ(mapfixture::shownAt(map, 110, 110) & 0xffffff, 0xff0000u);  // redrawn

    // A caller's file needs no dialog; the second picture lies above the first.
    insert(110, 105, second);
    const QStringList rows = rowsInFile(entryDbPath(), "\"Eintrag\"");
    EXPECT_EQ(rows.mid(rows.size() - 2), (QStringList{first, second}));
    EXPECT_EQ(testenv::host().shown().size(), 1);  // the first dialog only
    // The first picture spans 100 to 139 by 100 to 119 and the second starts at 110, 105, so this
    // point lies in both. Blue here proves the drawing order, not just that the second picture was
    // drawn.
    EXPECT_EQ(mapfixture::shownAt(map, 120, 110) & 0xffffff, 0x0000ffu);
    EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), second);
}

TEST_F(PictureInsert, AFileThatCannotBeLoadedStillGivesARowWithItsPlaceholder)
{
    forms::Map& map = open();
    const QString broken = testenv::tempDir() + QStringLiteral("/kaputt.bmp");
    {
        // The inner block closes the file, so its text is on disk before the insert tries to load
        // it.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kein Bild");
    }
    // Three answers are used up in this order: the file dialog, the load error, then the redraw's
    // question.
    testenv::host().answerFile(broken).answerMessage(ui::vbOK).answerMessage(ui::vbNo);
    insert(200, 200, QString());

    const auto messages = testenv::host().shown(ui::TestUiHost::Kind::Message);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].title, QStringLiteral("Programmfehler  185"));
    EXPECT_EQ(messages[0].style, ui::vbExclamation);
    EXPECT_FALSE(messages[0].text.isEmpty());
    // The redraw asks about the missing picture, and No keeps it.
    EXPECT_EQ(messages[1].style, ui::vbYesNo);
    EXPECT_EQ(lastRow()[1], broken);
    EXPECT_EQ(lastRow()[11], QStringLiteral("5"));
    // The placeholder: white, its diagonals crossing in the middle.
    EXPECT_EQ(mapfixture::shownAt(map, 205, 215) & 0xffffff, 0xffffffu);
    // The point is 15 pixels right of and below the insert position, where the diagonals meet. The
    // white point above is only 5 pixels in at the same height, so it misses both of them.
    EXPECT_EQ(mapfixture::shownAt(map, 215, 215) & 0xffffff, 0xff0000u);
}

TEST_F(PictureInsert, APathTheTextFieldCannotKeepOrAPointOffTheMapIsRefused)
{
    forms::Map& map = open();
    const QStringList before = rowsInFile(entryDbPath());
    // The slash, the extension and the extra letter make the path six characters longer than
    // Eintragweite allows. No such file is needed, since the length alone must cause the refusal.
    const QString longPath = QStringLiteral("/") + QString(Tbl->Eintragweite + 1, u'a') + QStringLiteral(".bmp");
    testenv::host().answerMessage(ui::vbOK);
    insert(10, 10, longPath);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(QStringLiteral("Das Bild wurde nicht eingefügt:\r")));
    EXPECT_TRUE(testenv::host().messages()[0].contains(QStringLiteral("zu lang")));
    EXPECT_EQ(testenv::host().lastMessage()->title, kTitle184);

    // Beyond the stored fields' range: nothing is stored.
    const QString file = writePicture(QStringLiteral("rot.bmp"), QSize(4, 4), qRgb(255, 0, 0));
    // Bzf scales the click before it is stored, so 9000 becomes 36000 on the map.
    map.Bzf = 4;
    testenv::host().answerMessage(ui::vbOK);
    insert(9000, 10, file);
    ASSERT_EQ(testenv::host().messages().size(), 2);
    EXPECT_TRUE(testenv::host().messages()[1].contains(QStringLiteral("außerhalb der Karte")));
    EXPECT_TRUE(map.imgBild->isHidden());
    // Compared with the rows read at the start, so this covers both refusals at once.
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
}

// A picture far larger than the window, inserted through "Bild" of the object
// menu, shows only in the drawing area: both scroll bars stay visible over
// it, and a press on a bar scrolls the map, not the picture.
TEST_F(PictureInsert, ALargePictureLeavesTheScrollBarsVisibleAndWorking)
{
    forms::Map& map = openMap({header()}, QSize(3000, 2500));
    // Lets pending layout and show events run, so the bars have their final geometry before they
    // are examined.
    QCoreApplication::processEvents();
    ASSERT_TRUE(map.HScroller->isVisible());
    ASSERT_TRUE(map.VScroller->isVisible());
    // The menu handler takes no coordinates, so the position is set on the map before the click.
    map.XCross = 10;
    map.YCross = 10;
    const QString file = writePicture(QStringLiteral("Gross.bmp"), QSize(6000, 6000), qRgb(255, 0, 0));
    testenv::host().answerFile(file);
    frmMDI->mnuBildEintrag_Click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(map.imgBild->isVisible());
    // Without this the picture might not reach the bars at all, and the search for red pixels
    // would pass without testing anything.
    ASSERT_GT(map.imgBild->width(), map.width());
    const QImage shown = map.grab().toImage();
    for (QScrollBar* bar : {map.HScroller, map.VScroller}) {
        SCOPED_TRACE(bar->objectName().toStdString());
        const QRect r = bar->geometry();
        int red = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb c = shown.pixel(x, y);
                // Counts nearly red pixels instead of exact matches; a single one means that the
                // picture is painted over the bar.
                red += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
            }
        EXPECT_EQ(red, 0) << "of " << r.width() * r.height();
        // The bar takes the press.
        EXPECT_EQ(map.childAt(r.center()), bar);
    }
    // The picture shows in the drawing area.
    EXPECT_EQ(qRed(shown.pixel(map.imgBild->x() + 5, map.imgBild->y() + 5)), 255);
    // One step further: a press on the horizontal bar's far end scrolls the map.
    const int before = map.HScroller->value();
    // Five pixels from the right end lies beyond the slider while the map is scrolled left, so the
    // press must raise the bar's value.
    QTest::mouseClick(map.HScroller, Qt::LeftButton, {},
                      QPoint(map.HScroller->width() - 5, map.HScroller->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_GT(map.HScroller->value(), before);
}
