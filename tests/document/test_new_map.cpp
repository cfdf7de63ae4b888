// New blank maps: paper sizes in pixels, the white bitmap with the screen's
// resolution, the question before a file is replaced, and the dialog.

#include "document/EntryDbFixture.h"
#include "document/MapOpening.h"
#include "document/NewMap.h"
#include "document/RecentMaps.h"
#include "document/frmMapNeu.h"
#include "exchange/frmBMP.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/gdi/BmpFile.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace fixture;
using ui::vbNo;
using ui::vbOK;
using ui::vbYes;

namespace {

// Title shared by two message boxes: the question before a file is replaced and the notice after
// the file dialog was cancelled.
const QString kTitle = QStringLiteral("Dateinamen für eine neue, leere Karte");

// Reads two bytes, low byte first. The uchar casts keep a byte of 0x80 or more from turning
// negative before the shift. There is no range check, so the caller has to make sure first that at
// + 1 lies inside the array.
int le16(const QByteArray& b, int at)
{
    return uchar(b[at]) | (uchar(b[at + 1]) << 8);
}

qint32 le32(const QByteArray& b, int at)
{
    // The top byte is shifted as uint because 0x80 or more shifted by 24 does not fit an int; the
    // cast back to qint32 then restores the sign. The bytes 1A 03 00 00 give 26 + 3 * 256 = 794.
    return qint32(uchar(b[at]) | (uchar(b[at + 1]) << 8) | (uchar(b[at + 2]) << 16) | (uint(uchar(b[at + 3])) << 24));
}

// Replaces the content of an existing file, since WriteOnly alone truncates. The QFile closes when
// the function ends, so the bytes are on disk for the code called next.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT leaves only this helper, not the calling test; the test goes on and fails at its
    // own checks.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(NewMapSize, PaperMillimetresBecomePixelsAtTheScreensResolution)
{
    // The expected sizes are millimetres / 25.4 * 96, rounded to the nearest pixel for each side
    // by itself: 210 mm is 793.7 and becomes 794, 297 mm is 1122.5 and becomes 1123, 420 mm is
    // 1587.4 and becomes 1587.
    struct Case {
        int din;
        QSize upright;
    };
    const Case cases[] = {
        {3, {1123, 1587}},
        {4, {794, 1123}},
        {5, {559, 794}},
        {6, {397, 559}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.din);
        const doc::PaperSize paper = doc::dinPaper(c.din);
        EXPECT_EQ(doc::newMapPixels(paper.shortSide, paper.longSide), c.upright);
        // Swapping the sides has to swap the pixels exactly; a rounding that depended on the side
        // being width or height would show here.
        EXPECT_EQ(doc::newMapPixels(paper.longSide, paper.shortSide), c.upright.transposed());
    }
    // With a resolution passed in, the same formula holds: 210 / 25.4 * 300 is 2480.3 and 297 /
    // 25.4 * 300 is 3507.9.
    EXPECT_EQ(doc::newMapPixels(210, 297, 300, 300), QSize(2480, 3508));
}

TEST(NewMapSize, TypedSizesCountTheirWholeMillimetres)
{
    struct Case {
        const char* text;
        int mm;
    };
    // Only a point is a decimal sign, a comma ends the number, so "210,7" stays 210. Halves go to
    // the even neighbour: 12.5 gives 12, but 13.5 gives 14. Blanks in front and text behind the
    // number are passed over. Text without a number, and a number far too large such as 1e99, give
    // 0.
    const Case cases[] = {
        {"210", 210}, {" 148", 148}, {"210,7", 210}, {"12.5", 12}, {"13.5 mm", 14}, {"abc", 0}, {"", 0}, {"1e99", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc::typedMillimetres(QString::fromUtf8(c.text)), c.mm) << c.text;
}

TEST(NewMapFile, IsAWhiteBitmapWithTheScreensResolution)
{
    const QString path = testenv::tempDir() + QStringLiteral("/Leere_Karte.bmp");
    doc::Save_BlankMap(path, QSize(794, 1123));

    const QByteArray bytes = bytesOf(path);
    // The reads below use fixed offsets up to byte 45, so the 54 bytes of the two bitmap headers
    // must be there before anything is read.
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(le32(bytes, 18), 794);
    // A positive height means that the rows are stored from the bottom up; a file with its rows
    // from the top down would have -1123 here.
    EXPECT_EQ(le32(bytes, 22), 1123);
    EXPECT_EQ(le16(bytes, 28), 24);
    // Pixels per metre, across and then down: 96 / 0.0254 is 3779.5, rounded to 3780. This is the
    // same 96 per inch that turns A4 into 794 x 1123.
    EXPECT_EQ(le32(bytes, 38), 3780);
    EXPECT_EQ(le32(bytes, 42), 3780);
    EXPECT_EQ(bytes.size(), 54 + 1123 * 2384);  // rows of 2382 bytes padded to 2384
    const QImage image = gdi::decodeBmp(bytes);
    // Stops the test on a wrong size, because reading a pixel outside a QImage gives no usable
    // value.
    ASSERT_EQ(image.size(), QSize(794, 1123));
    // Both opposite corners and a point inside are looked at, so a last row or column left
    // unfilled is noticed. The mask takes off the alpha byte and leaves the three colours.
    for (const QPoint p : {QPoint(0, 0), QPoint(793, 1122), QPoint(400, 600)})
        EXPECT_EQ(image.pixel(p) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(NewMapFile, ReplacingAFileAsksAndNamesItsEntryDatabase)
{
    const QString dir = testenv::tempDir();
    const QString map = dir + QStringLiteral("/Wald.bmp");
    EXPECT_TRUE(doc::Ask_ReplaceMap(map));  // no file: no question
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // Two bytes are no complete bitmap, but they are enough: the question is asked because the
    // file exists.
    writeFile(map, "BM");
    // Answers are queued before the call, since the message box opens and is answered inside it.
    testenv::host().answerMessage(vbNo);
    EXPECT_FALSE(doc::Ask_ReplaceMap(map));
    EXPECT_EQ(testenv::host().lastMessage()->text,
              map + QStringLiteral("\rDiese Datei gibt es bereits.\r\rWollen Sie die Datei durch eine neue, leere Karte "
                                   "ersetzen?"));
    EXPECT_EQ(testenv::host().lastMessage()->title, kTitle);
    // The second of the Yes/No buttons is the default, so pressing Enter without reading keeps the
    // file.
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbDefaultButton2 + ui::vbExclamation);

    // The database is found by its place and name, the map's folder and base name with the
    // database ending; its content of one letter plays no part. The question has to spell the
    // ending as it is on disk, in small letters here.
    writeFile(dir + QStringLiteral("/Wald.mdb"), "x");
    testenv::host().answerMessage(vbYes);
    EXPECT_TRUE(doc::Ask_ReplaceMap(map));
    EXPECT_EQ(testenv::host().lastMessage()->text,
              map + QStringLiteral("\rDiese Datei gibt es bereits.\r\rZu dieser Karte gibt es die Tabelle der "
                                   "Karteneinträge\r")
                  + dir + QStringLiteral("/Wald.mdb\rDie Karte würde durch ein leeres Bild ersetzt; ihre Einträge "
                                         "lägen dann auf einer leeren Karte.\r\rWollen Sie die Datei durch eine neue, "
                                         "leere Karte ersetzen?"));
}

TEST(NewMapDialog, OpensWithItsOwnSizeUprightAndTheA6Size)
{
    // Getting the form is the whole set-up. The checks below show that this alone selects the own
    // size, fills the boxes and brings up frmBMP with the preview.
    forms::frmMapNeu& dlg = *frmMapNeu;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Neue Karte erstellen "));
    EXPECT_TRUE(dlg.optUser->isChecked());
    EXPECT_TRUE(dlg.optHoch->isChecked());
    EXPECT_EQ(dlg.txtBreite->text(), QStringLiteral("105"));
    EXPECT_EQ(dlg.txtHoehe->text(), QStringLiteral("148"));
    ASSERT_TRUE(frmBMP.loaded());
    EXPECT_EQ(frmBMP->windowTitle(), QStringLiteral("Neue Karte"));
    EXPECT_TRUE(frmBMP->isVisible());
    // The preview follows the boxes: 105 x 148 mm at 96 pixels per inch is 396.9 x 559.4, so 397 x
    // 559.
    EXPECT_EQ(frmBMP->pic->Image().size(), QSize(397, 559));
}

TEST(NewMapDialog, SizeAndOrientationButtonsFillTheBoxesAndSizeThePicture)
{
    forms::frmMapNeu& dlg = *frmMapNeu;
    // The handlers are called directly, as a click would. A4 fills in 210 and 297, and the picture
    // takes its pixel size from these boxes.
    dlg.optDIN_Click(4);
    EXPECT_EQ(dlg.txtBreite->text(), QStringLiteral("210"));
    EXPECT_EQ(dlg.txtHoehe->text(), QStringLiteral("297"));
    EXPECT_EQ(frmBMP->pic->Image().size(), QSize(794, 1123));

    // Turning to landscape swaps the boxes and the picture, and also rewrites the captions of
    // sizes that are not selected, such as A3 and A6.
    dlg.optQuer_Click();
    EXPECT_EQ(dlg.txtBreite->text(), QStringLiteral("297"));
    EXPECT_EQ(dlg.txtHoehe->text(), QStringLiteral("210"));
    EXPECT_EQ(frmBMP->pic->Image().size(), QSize(1123, 794));
    EXPECT_EQ(dlg.optDIN[3]->text(), QStringLiteral("A3 420 x 297 mm"));
    EXPECT_EQ(dlg.optDIN[4]->text(), QStringLiteral("A4 297 x 210 mm"));
    EXPECT_EQ(dlg.optDIN[6]->text(), QStringLiteral("A6 148 x 105 mm"));

    dlg.optHoch_Click();
    EXPECT_EQ(dlg.optDIN[4]->text(), QStringLiteral("A4 210 x 297 mm"));
    EXPECT_EQ(dlg.txtBreite->text(), QStringLiteral("210"));

    // With the own size the two orientation buttons are switched off; choosing a DIN size further
    // down has to switch them on again.
    dlg.optUser_Click();
    EXPECT_FALSE(dlg.optHoch->isEnabled());
    EXPECT_FALSE(dlg.optQuer->isEnabled());
    dlg.txtBreite->setText(QStringLiteral("100,9"));  // typed: whole millimetres count
    // The width is 100 mm, which is 377.95 pixels and becomes 378. The height is still the 297 mm
    // left from A4, hence 1123. Changing the text is enough to resize the picture, no button is
    // needed.
    EXPECT_EQ(frmBMP->pic->Image().size(), QSize(378, 1123));
    dlg.optDIN_Click(5);
    EXPECT_TRUE(dlg.optHoch->isEnabled());
    EXPECT_TRUE(dlg.optQuer->isEnabled());
}

TEST(NewMapDialog, CancellingTheFileDialogSaysSoAndTheDialogComesBack)
{
    forms::frmMapNeu& dlg = *frmMapNeu;
    dlg.show();
    // Two answers in the order they are used: the file dialog is cancelled, then the notice about
    // it is confirmed.
    testenv::host().cancelFile().answerMessage(vbOK);
    dlg.cmdOK_Click();

    const auto* shown = testenv::host().lastMessage();
    // lastMessage() gives a pointer, which is checked before the lines below read through it.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title, kTitle);
    EXPECT_EQ(shown->text, QStringLiteral("Abbrechen wurde gewählt."));
    EXPECT_EQ(shown->style, ui::vbInformation);
    EXPECT_TRUE(frmMapNeu.loaded());
    EXPECT_TRUE(frmMapNeu->isVisible());
    EXPECT_TRUE(frmBMP.loaded());
    // The host keeps a list of the file dialogs it was asked to show. Exactly one is expected, so
    // cancelling does not ask for a file again. Its text holds the filter and its detail ends with
    // the suggested file name.
    const auto files = testenv::host().shown(ui::TestUiHost::Kind::File);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].title, QStringLiteral("Karte mit Einträgen als BITMAP exportieren"));
    EXPECT_EQ(files[0].text, QStringLiteral("Quelldateien (*.bmp)|*.bmp|Alle Dateien (*.*)|*.*"));
    EXPECT_EQ(files[0].detail, QStringLiteral("|Leere_Karte"));
}

TEST(NewMapDialog, DecliningToReplaceAMapKeepsItsBytes)
{
    const QString dir = testenv::tempDir();
    const QString map = dir + QStringLiteral("/Wald.bmp");
    writeFile(map, "gescannte Karte");
    writeFile(dir + QStringLiteral("/Wald.MDB"), "Einträge");
    // The chosen file exists, so the question about replacing follows the file dialog and gets a
    // No. Nothing may be written before that answer, and the dialog stays open for another try.
    testenv::host().answerFile(map).answerMessage(vbNo);
    frmMapNeu->cmdOK_Click();
    EXPECT_EQ(bytesOf(map), QByteArray("gescannte Karte"));
    EXPECT_TRUE(frmMapNeu->isVisible());
}

// An entry database chosen as the new map's file (with "Alle Dateien") is
// refused at once and the dialog asks again: a picture written over it
// would destroy its entries, whatever the question about replacing says.
TEST(NewMapDialog, AnEntryDatabaseIsRefusedAsTheNewMapsFile)
{
    const QString dir = testenv::tempDir();
    const QString mdb = dir + QStringLiteral("/Wald.MDB");
    makeEntryDb(mdb, {header(mdb)});
    const QByteArray before = bytesOf(mdb);
    // Four answers for one click: the database is chosen, its refusal is confirmed, the file
    // dialog that comes again is cancelled, and the notice about the cancelling is confirmed.
    testenv::host().answerFile(mdb).answerMessage(vbOK).cancelFile().answerMessage(vbOK);
    frmMapNeu->cmdOK_Click();
    EXPECT_EQ(bytesOf(mdb), before);
    const QStringList said = testenv::host().messages();
    ASSERT_FALSE(said.isEmpty());
    // The refusal has to be the first message, so no question about replacing comes before it.
    EXPECT_TRUE(said[0].contains(QStringLiteral("Diese Datei ist eine Tabelle der Karteneinträge."))) << said[0].toStdString();
    // Two file dialogs show that the refusal led back to choosing a file and did not end the
    // command.
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::File).size(), 2);
    EXPECT_TRUE(frmMapNeu->isVisible());
    frmMapNeu.unload();
}

TEST(NewMapDialog, ASizeWithoutMillimetresIsRefused)
{
    forms::frmMapNeu& dlg = *frmMapNeu;
    // Text without a number counts as 0 mm, and a map without width cannot be made.
    dlg.txtBreite->setText(QStringLiteral("breit"));
    testenv::host().answerMessage(vbOK);
    dlg.cmdOK_Click();
    EXPECT_TRUE(testenv::host().lastMessage()->text.startsWith(
        QStringLiteral("Eine Karte dieser Größe kann nicht erstellt werden.")));
    // The size is checked before a file is asked for, so no file dialog was shown.
    EXPECT_TRUE(testenv::host().shown(ui::TestUiHost::Kind::File).isEmpty());
}

TEST(NewMapDialog, ClosingWithoutAMapLeavesNoMapWindow)
{
    // Cancelling closes the dialog together with its preview. No map was open before, so none may
    // be loaded afterwards.
    frmMapNeu->cmdBreak_Click();
    EXPECT_FALSE(frmMapNeu.loaded());
    EXPECT_FALSE(frmBMP.loaded());
    EXPECT_FALSE(Map.loaded());
}

TEST(NewMapDialog, A4UprightWritesTheBitmapAndOpensItWithANewEntryDatabase)
{
    installTemplate();
    MapFolder folder;
    const QString map = folder.path() + QStringLiteral("/Neu.bmp");
    frmMapNeu->optDIN_Click(4);
    // One answer is enough: the file does not exist yet, so no question about replacing comes up.
    testenv::host().answerFile(map);
    frmMapNeu->cmdOK_Click();

    const gdi::BmpHeader header = gdi::readBmpHeader(map);
    // The size and resolution are read through a dereference, so the header must be known to be a
    // bitmap's first.
    ASSERT_TRUE(header.isBitmap);
    EXPECT_EQ(*header.width, 794);
    EXPECT_EQ(*header.height, 1123);
    EXPECT_EQ(*header.xPelsPerMeter, 3780);
    EXPECT_EQ(*header.yPelsPerMeter, 3780);
    // After success both the dialog and its preview are gone, and the written file is the open
    // map.
    EXPECT_FALSE(frmMapNeu.loaded());
    EXPECT_FALSE(frmBMP.loaded());
    EXPECT_TRUE(frmMDI->Karte);
    EXPECT_EQ(doc::strMapPath, map);
    EXPECT_EQ(doc::nMapWidth, 794);
    // The entry database lies beside the map, with the map's base name and the ending .MDB.
    const QStringList rows = mapRows(folder.path() + QStringLiteral("/Neu.MDB"));
    ASSERT_EQ(rows.size(), 1);  // a new table: the header row only
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("!")));
}

TEST(NewMapDialog, TheWindowOfAnOpenMapIsHiddenWhileTheDialogIsOpen)
{
    installTemplate();
    MapFolder folder;
    const QString map = folder.path() + QStringLiteral("/Alt.bmp");
    // Saving directly needs no dialog; it just provides a small map file to open.
    doc::Save_BlankMap(map, QSize(200, 100));
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    // The dialog hides the widget around the map, not the map itself, so the parent is what has to
    // be watched.
    QWidget* frame = Map->parentWidget();
    ASSERT_NE(frame, nullptr);
    // isHidden() tells whether the widget itself was hidden. isVisible() would also depend on the
    // windows around it being shown.
    ASSERT_FALSE(frame->isHidden());

    frmMapNeu->show();
    EXPECT_TRUE(frame->isHidden());
    // Cancelling has to undo the hiding and leave the map open as it was.
    frmMapNeu->cmdBreak_Click();
    EXPECT_FALSE(frame->isHidden());
    EXPECT_TRUE(frmMDI->Karte);
}

TEST(NewMapDialog, TheRecentMapTickFollowsTheOpenMap)
{
    installTemplate();
    MapFolder folder;
    // Reading the log fills the menu, so the items exist before the first map is opened.
    doc::Read_MapLog(doc::RecentMap);
    // The items that carry the tick.
    auto ticked = [] {
        QStringList paths;
        ui::MenuArray& items = frmMDI->mnuMapFile;
        // A number inside the bounds may have no item, hence exists() before the item is used. The
        // path comes from data(), because a caption can differ from it.
        for (int i = items.LBound(); i <= items.UBound(); ++i)
            if (items.exists(i) && items(i)->isChecked())
                paths << items(i)->data().toString();
        return paths;
    };
    const QString old = folder.path() + QStringLiteral("/Alt.bmp");
    doc::Save_BlankMap(old, QSize(200, 100));
    testenv::host().answerFile(old);
    frmMDI->mnuMapLoad->trigger();
    ASSERT_EQ(doc::strMapPath, old);
    // Opening through the menu records the map as the most recent one, which puts it into item 1.
    EXPECT_EQ(frmMDI->mnuMapFile(1)->data().toString(), old);
    EXPECT_EQ(ticked(), QStringList{old});

    // "Karte > Neu": the new blank map is in no item.
    const QString fresh = folder.path() + QStringLiteral("/Neu.bmp");
    frmMDI->mnuMapNeu->trigger();
    ASSERT_TRUE(frmMapNeu.loaded());
    frmMapNeu->optDIN_Click(6);
    testenv::host().answerFile(fresh);
    frmMapNeu->cmdOK_Click();
    ASSERT_EQ(doc::strMapPath, fresh);
    // The old map keeps item 1 because the new map was not added to the list. The tick must not
    // stay on it, since it is no longer the open map.
    EXPECT_EQ(frmMDI->mnuMapFile(1)->data().toString(), old);
    EXPECT_EQ(ticked(), QStringList());

    // The previous map again from the list: the tick comes back with it.
    frmMDI->mnuMapFile(1)->trigger();
    ASSERT_EQ(doc::strMapPath, old);
    EXPECT_EQ(ticked(), QStringList{old});

    // No map open, no tick.
    frmMDI->mnuMapClose->trigger();
    ASSERT_FALSE(frmMDI->Karte);
    EXPECT_EQ(ticked(), QStringList());
}
