// The clipboard window: picture files in PicImport, inserting a picture or a
// text as an entry, replacing a picture entry's image without overwriting
// the user's own files, and emptying the clipboard.
#include "exchange/frmClipboard.h"
#include "mainwindow/frmMDI.h"
#include "mapview/InPlaceFixture.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace redrawfixture;
using namespace inplace;

namespace {

// The path is built anew at each call from ProgramFolder(), so it fits the folder that is current
// at that moment. Nothing is created here.
QString picFolder()
{
    return vb::ProgramFolder() + QStringLiteral("/PicImport");
}

// WriteOnly creates the file or cuts an existing one to zero bytes. The parent folder has to exist
// already, since QFile does not create folders. A failed ASSERT leaves this helper alone, so the
// calling test runs on with the failure recorded.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

QImage redPicture()
{
    // The format needs an alpha channel, otherwise the transparent pixel set below could not be
    // held.
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));  // transparent: white in the file
    return picture;
}

// A file that cannot be opened gives an empty array, just as an empty file does, so check the size
// before indexing into the result.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixture for the tests around the global clipboard form. That form and the clipboard both outlive
// a single test, so both are reset here to keep one test's text or picture from reaching the next.
class ClipboardWindow : public InPlace {
protected:
    void SetUp() override
    {
        InPlace::SetUp();
        // Text left on the clipboard from before the test would otherwise decide what the window
        // shows and whether the paste menu is enabled.
        QGuiApplication::clipboard()->clear();
    }
    // Undoes SetUp() in reverse: the form goes first, while the map and main window of the base
    // fixture still exist, and the base is torn down last.
    void TearDown() override
    {
        ::frmClipboard.destroy();
        QGuiApplication::clipboard()->clear();
        InPlace::TearDown();
    }
    // A map with a picture entry whose file is `file` (row 2 current).
    forms::Map& mapWithPicture(const QString& file)
    {
        QImage pond(40, 30, QImage::Format_RGB888);
        pond.fill(Qt::cyan);
        // The explicit "BMP" overrides the file suffix, so even "Eiche.jpg" holds BMP data. The
        // tests compare its bytes and never depend on the suffix matching.
        pond.save(file, "BMP");
        forms::Map& map = mapWith(
            {{QStringLiteral("Bild1"), file, QStringLiteral("-"), 1, 0, 15, 0, 300, 200, 0, 0, 5}});
        // The recordset and the map each keep their own idea of the current entry. Both are set to
        // row 2, so that a replacement acts on the picture entry.
        doc::rsMapData.setBookmark(QStringLiteral("2"));
        map.Lesezeichen = QStringLiteral("2");
        return map;
    }
    // Reads the picture entry's text straight from the recordset. It moves the current record to
    // row 2 as a side effect and strips surrounding blanks before the comparison.
    static QString eintrag()
    {
        doc::rsMapData.setBookmark(QStringLiteral("2"));
        return doc::rsMapData.Fields("Eintrag").Value().toString().trimmed();
    }
};

}  // namespace

TEST_F(ClipboardWindow, PictureNamesCountUpFromTheHighestNumber)
{
    struct Case {
        QStringList files;
        QString expected;
    };
    // Ten files, created from 10 down to 1, tell numeric from textual order: as text "Pic-9" sorts
    // after "Pic-10", and counting on from it would give the name Pic-10.bmp, which is taken.
    QStringList ten;
    for (int i = 10; i >= 1; --i)
        ten << QStringLiteral("Pic-%1.bmp").arg(i);
    // A lone foreign .bmp file still moves the number on to 2, while "Pic-7.BMP" with its
    // upper-case suffix does not count and leaves 1. 3000000000 is above 2147483647, so the number
    // must not pass through a signed 32-bit integer.
    const Case cases[] = {
        {{}, QStringLiteral("Pic-1.bmp")},
        {ten, QStringLiteral("Pic-11.bmp")},
        {{QStringLiteral("Skizze.bmp")}, QStringLiteral("Pic-2.bmp")},
        {{QStringLiteral("Pic-7.BMP")}, QStringLiteral("Pic-1.bmp")},
        {{QStringLiteral("Pic-3000000000.bmp")}, QStringLiteral("Pic-3000000001.bmp")},
    };
    for (const Case& c : cases) {
        // Each case starts without the folder. In the first case it also stays missing, so the
        // isDir() check below proves that asking for a name creates it.
        QDir(picFolder()).removeRecursively();
        if (!c.files.isEmpty()) {
            QDir().mkpath(picFolder());
            for (const QString& f : c.files)
                touch(picFolder() + QLatin1Char('/') + f);
        }
        QString path;
        forms::frmClipboard::Get_PicImportName(path);
        EXPECT_EQ(path, picFolder() + QLatin1Char('/') + c.expected) << c.files.join(u',').toStdString();
        EXPECT_TRUE(QFileInfo(picFolder()).isDir());
    }
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

TEST_F(ClipboardWindow, APictureIsWrittenAsBmpAndInsertedAtAClampedPoint)
{
    forms::Map& map = mapWith({});
    // The count is taken from the stored file and compared as a difference, so the rows that
    // mapWith() writes by itself do not matter.
    const int rowsBefore = int(rowsInFile(entryDbPath()).size());
    forms::frmClipboard& w = *::frmClipboard;
    EXPECT_TRUE(frmMDI->Clipboardfrm());
    EXPECT_EQ(w.Tag, QStringLiteral("In"));
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    w.showPicture(redPicture());
    // 0 is replaced by 50 while 120 lies on the map and stays, which shows that each coordinate is
    // corrected on its own.
    map.XCross = 0;
    map.YCross = 120;
    w.btnInsert_Click();
    EXPECT_EQ(map.XCross, 50);
    EXPECT_EQ(map.YCross, 120);
    const QString file = picFolder() + QStringLiteral("/Pic-1.bmp");
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), QByteArray("bmp"));
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    const QByteArray bytes = bytesOf(file);
    // Guards the access to byte 28 below; a missing or truncated file stops the test here.
    ASSERT_GT(bytes.size(), 30);
    // The BMP file header takes 14 bytes and the bit count sits 14 bytes into the info header,
    // hence offset 28. 24 bits leave no room for alpha.
    EXPECT_EQ(int(uchar(bytes[28])), 24);  // bits per pixel
    EXPECT_EQ(back.size(), QSize(30, 20));
    // The source pixel is black with alpha 0. Simply dropping the alpha would give black here, so
    // white proves that the picture was laid on a white ground.
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(back.pixel(5, 5), qRgb(255, 0, 0));
    const QStringList rows = rowsInFile(entryDbPath());
    ASSERT_EQ(rows.size(), rowsBefore + 1);
    EXPECT_TRUE(rows.last().contains(file));
    EXPECT_TRUE(::frmClipboard.loaded());
    EXPECT_FALSE(frmMDI->mnuEintrPaste->isEnabled());

    // A point below the map becomes 50 too.
    map.XCross = 100;
    // One past the map height is the smallest whole value beyond the lower edge. The second click
    // also has to take a new file name, as Pic-1.bmp is in use by the first entry.
    map.YCross = doc::nMapHeight + 1;
    w.btnInsert_Click();
    EXPECT_EQ(map.YCross, 50);
    EXPECT_TRUE(QFileInfo::exists(picFolder() + QStringLiteral("/Pic-2.bmp")));
}

TEST_F(ClipboardWindow, ATextIsInsertedAsATextEntryAndTheWindowStays)
{
    forms::Map& map = mapWith({});
    // The text is put on the clipboard as well as into the window, because inserting with an empty
    // clipboard is refused, as the next test shows.
    QGuiApplication::clipboard()->setText(QStringLiteral("Singdrossel"));
    forms::frmClipboard& w = *::frmClipboard;
    w.showText(QStringLiteral("Singdrossel"));
    map.XCross = 200;
    map.YCross = 150;
    w.btnInsert_Click();
    EXPECT_TRUE(rowsInFile(entryDbPath()).last().contains(QStringLiteral("Singdrossel")));
    EXPECT_TRUE(::frmClipboard.loaded());
    // The text is still on the clipboard, so it can be pasted again; neither the window nor the
    // menu item is taken away.
    EXPECT_TRUE(frmMDI->mnuEintrPaste->isEnabled());
}

// Opened by "Objekt > Einfügen", the window shows the text the clipboard
// holds at each moment and inserts exactly that; a clipboard emptied in the
// meantime is refused, nothing stored.
TEST_F(ClipboardWindow, TheTextShownIsTheClipboardsNowAndABlankOneIsRefused)
{
    forms::Map& map = mapWith({});
    map.XCross = 200;
    map.YCross = 150;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("Amsel"));
    frmMDI->mnuEintrPaste_Click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(::frmClipboard.loaded());
    forms::frmClipboard& w = *::frmClipboard;
    EXPECT_EQ(w.txtBox->toPlainText(), QStringLiteral("Amsel"));
    clipboard->setText(QStringLiteral("Drossel"));
    // Clipboard changes reach the window through the event loop, so events are processed before
    // the text box is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.txtBox->toPlainText(), QStringLiteral("Drossel"));
    const int rowsBefore = int(rowsInFile(entryDbPath()).size());
    w.btnInsert->click();
    QCoreApplication::processEvents();
    QStringList rows = rowsInFile(entryDbPath());
    ASSERT_EQ(rows.size(), rowsBefore + 1);
    EXPECT_TRUE(rows.last().contains(QStringLiteral("Drossel")));
    EXPECT_FALSE(rows.last().contains(QStringLiteral("Amsel")));
    ASSERT_TRUE(::frmClipboard.loaded());

    // Emptied while the window is open: it says so, stores nothing, closes.
    clipboard->clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.txtBox->toPlainText(), QString());
    // The answer is queued before the click, since the message appears and is answered while the
    // click is still being handled.
    testenv::host().answerMessage(ui::vbOK);
    w.btnInsert->click();
    QCoreApplication::processEvents();
    const auto* m = testenv::host().lastMessage();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text, QStringLiteral("\rZwischenablage leer"));
    EXPECT_EQ(m->title, QStringLiteral("Kein Import"));
    EXPECT_EQ(rowsInFile(entryDbPath()).size(), rowsBefore + 1);
    // Asks the global holder and not w, because the click has unloaded the form that w refers to.
    EXPECT_FALSE(::frmClipboard.loaded());
    EXPECT_FALSE(frmMDI->mnuEintrPaste->isEnabled());
}

TEST_F(ClipboardWindow, AnEmptyTagSaysSoClosesAndEmptiesTheClipboard)
{
    mapWith({});
    // The clipboard does hold text, so the message below can come only from the empty Tag, and the
    // later check for an empty clipboard has something to prove.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    forms::frmClipboard& w = *::frmClipboard;
    w.Tag.clear();
    testenv::host().answerMessage(ui::vbOK);
    w.btnInsert_Click();
    const auto* m = testenv::host().lastMessage();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text, QStringLiteral("\rZwischenablage leer"));
    EXPECT_EQ(m->title, QStringLiteral("Kein Import"));
    EXPECT_EQ(m->style, ui::vbInformation);
    EXPECT_FALSE(::frmClipboard.loaded());
    EXPECT_FALSE(frmMDI->Clipboardfrm());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_FALSE(frmMDI->mnuEintrPaste->isEnabled());
}

TEST_F(ClipboardWindow, ReplacingNeverOverwritesAFileOutsidePicImport)
{
    const QString own = testenv::tempDir() + QStringLiteral("/Eiche.jpg");
    mapWithPicture(own);
    // The whole content is kept, as a size or date alone would not reveal an overwritten file.
    const QByteArray before = bytesOf(own);
    ::frmClipboard->showPicture(redPicture());
    ::frmClipboard->ReplaceImage();
    EXPECT_EQ(bytesOf(own), before);
    const QString made = picFolder() + QStringLiteral("/Pic-1.bmp");
    EXPECT_EQ(eintrag(), made);
    EXPECT_EQ(QImage(made).size(), QSize(30, 20));
    EXPECT_FALSE(::frmClipboard.loaded());
    EXPECT_FALSE(frmMDI->mnuEintrPaste->isEnabled());

    // Inside PicImport the file is overwritten and the entry keeps it.
    QImage green(12, 12, QImage::Format_RGB888);
    green.fill(Qt::green);
    ::frmClipboard->showPicture(green);
    ::frmClipboard->ReplaceImage();
    EXPECT_EQ(eintrag(), made);
    EXPECT_EQ(QImage(made).size(), QSize(12, 12));
}

TEST_F(ClipboardWindow, TheReplaceButtonFollowsTheSameRule)
{
    const QString own = testenv::tempDir() + QStringLiteral("/Eiche.jpg");
    forms::Map& map = mapWithPicture(own);
    const QByteArray before = bytesOf(own);
    forms::frmClipboard& w = *::frmClipboard;
    w.showPicture(redPicture());
    // With the picture overlay hidden the button replaces nothing: it shows a notice and disables
    // inserting, and the entry keeps its file. Showing the overlay again is enough for the second
    // click to succeed.
    map.imgBild->hide();
    w.btnReplace_Click();
    EXPECT_EQ(w.lblInfo->text(), vb::LoadResString(970));
    EXPECT_FALSE(w.btnInsert->isEnabled());
    EXPECT_EQ(eintrag(), own);

    map.imgBild->show();
    w.btnReplace_Click();
    EXPECT_FALSE(::frmClipboard.loaded());
    EXPECT_EQ(bytesOf(own), before);
    EXPECT_EQ(eintrag(), picFolder() + QStringLiteral("/Pic-1.bmp"));
}

TEST_F(ClipboardWindow, CancelInTheNamingErrorWritesAndChangesNothing)
{
    const QString own = testenv::tempDir() + QStringLiteral("/Eiche.jpg");
    mapWithPicture(own);
    // This works only while no PicImport folder exists, since a folder of that name could not be
    // opened as a file.
    touch(vb::ProgramFolder() + QStringLiteral("/PicImport"));  // a file where the folder belongs
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    ::frmClipboard->showPicture(redPicture());
    testenv::host().answerMessage(ui::vbCancel);
    ::frmClipboard->ReplaceImage();
    const auto* m = testenv::host().lastMessage();
    ASSERT_NE(m, nullptr);
    // Only the start and the end are compared; what stands between them is left open.
    EXPECT_TRUE(m->text.startsWith(QStringLiteral("Fehler:    \r")));
    EXPECT_TRUE(m->text.endsWith(QStringLiteral("\nDiese Karte kann nicht geöffnet werden.")));
    EXPECT_EQ(m->title, QStringLiteral("Importfehler"));
    EXPECT_EQ(m->style, ui::vbOKCancel + ui::vbExclamation);
    EXPECT_EQ(eintrag(), own);
    EXPECT_FALSE(::frmClipboard.loaded());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(ClipboardWindow, EmptyingTheClipboardHidesTheOverlay)
{
    forms::Map& map = mapWithPicture(testenv::tempDir() + QStringLiteral("/Teich.bmp"));
    map.imgBild->show();
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    ::frmClipboard->showPicture(redPicture());
    ::frmClipboard->btnDelete_Click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_FALSE(frmMDI->mnuEintrPaste->isEnabled());
    // isHidden() reports an explicit hide(). isVisible() would also be false if merely a parent
    // window were not shown.
    EXPECT_TRUE(map.imgBild->isHidden());
    EXPECT_FALSE(::frmClipboard.loaded());
}

// The window as the docs show it; VK_SCREENSHOT_CLIPBOARD names the file.
TEST_F(ClipboardWindow, Screenshot)
{
    const QString target = qEnvironmentVariable("VK_SCREENSHOT_CLIPBOARD");
    if (target.isEmpty())
        GTEST_SKIP() << "VK_SCREENSHOT_CLIPBOARD not set";
    mapWith({});
    QImage picture(320, 240, QImage::Format_RGB888);
    picture.fill(QColor(250, 248, 235));
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is handed to the window.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(30, 90, 160), 4));
        p.drawPolyline(QPolygon({{10, 200}, {80, 150}, {150, 170}, {230, 90}, {310, 60}}));
        p.setBrush(QColor(60, 150, 60));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(100, 80), 40, 30);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 210, 320, 30), Qt::AlignCenter, QStringLiteral("Skizze: Bachlauf mit Gehölz"));
    }
    forms::frmClipboard& w = *::frmClipboard;
    w.showPicture(picture);
    w.setKind(QStringLiteral("Bild"));
    w.adjustSize();
    // Lets pending layout and paint events run before the window is grabbed, so that the picture
    // shows the adjusted size.
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.grab().save(target, "PNG"));
}
