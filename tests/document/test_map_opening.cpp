// Opening a map: the main road, the load journal, the read-error copies,
// the safe mode, and the commands that open maps.
#include "document/EntryDatabase.h"
#include "document/MapWindowFixture.h"
#include "document/MapOpening.h"
#include "document/MapScale.h"
#include "document/RecentMaps.h"
#include "document/SafeMode.h"
#include "mainwindow/frmMDI.h"
#include "mainwindow/frmMapStart.h"
#include "mapview/Map.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Image.h"
#include "platform/runtime/App.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "mainwindow/MenuSnapshot.h"
#include "mainwindow/frmOptions.h"
#include "table/ColumnDialogs.h"
#include "support/WindowEnds.h"
#include "table/Tbl.h"

#include <QTest>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QMdiSubWindow>

#include <functional>
#include <memory>

using namespace fixture;
using doc::OpenResult;
using Kind = ui::TestUiHost::Kind;

namespace {

// Fields 7 to 10 hold the ends of the bar, x1, y, x2 and y, and field 11 the kind. The scale
// follows from length over pixels: a bar from x 100 to 300 with groesse 500 and unit "Meter" makes
// 500 / 200 = 2.5 m per pixel.
Row scaleBar(int x1, int x2, int groesse, const QString& unit)
{
    return {QStringLiteral("Massstab"), unit, QStringLiteral("Arial"), groesse, 0, 15, 0, x1, 700, x2, 700, 11};
}

// The message texts shown so far.
QStringList messages()
{
    // Holds what was shown since the host was last reset, so a test that opens twice resets the
    // host in between to count the boxes of one opening alone.
    QStringList out;
    for (const auto& shown : testenv::host().shown(Kind::Message))
        out << shown.text;
    return out;
}

QString res(int n)
{
    return vb::LoadResString(n);
}

// Every file under the folders, with its bytes.
QMap<QString, QByteArray> filesUnder(const QStringList& folders)
{
    // Keyed by path and sorted, so two snapshots are equal exactly when the same files hold the
    // same bytes, whatever order the folders are walked in. Compared before and after an action,
    // it shows a file that was added, removed or changed.
    QMap<QString, QByteArray> files;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(path, vb::readFileBytes(path));
        }
    }
    return files;
}

// The menus that need an open map, with every item below them.
QList<ui::MenuItem*> mapMenuItems()
{
    forms::frmMDI& m = *frmMDI;
    QList<ui::MenuItem*> items{m.mnuEintraege, m.mnuMapClose, m.mnu_Grid, m.mnuObjekt, m.mnuPrinter, m.mnuZoom,
                               m.mnuBlattschnitt, m.mnuScale, m.mnuTable, m.mnuWindow, m.mnuStat, m.mnuSavePic,
                               m.mnuMalprg, m.mnuFile, m.mnuDruckpfad, m.mnuMapSize};
    // The list grows while it is walked: the items below a menu are appended and get their own
    // turn later, so submenus of any depth are reached. The loop goes by index and asks for the
    // size anew each turn, since appending can move the storage and would break iterators.
    for (int i = 0; i < items.size(); ++i)
        items += items[i]->items();
    return items;
}

// What the main window shows without a map: the map menus disabled, the
// designed caption, no map or table window; and no command of the map menus
// makes one or writes a file.
void expectNoMapState(const QStringList& folders)
{
    // Queued window and menu events are run first, so the checks read the settled state and not
    // one halfway through an unload.
    QCoreApplication::processEvents();
    forms::frmMDI& m = *frmMDI;
    EXPECT_FALSE(m.Karte);
    EXPECT_FALSE(Map.loaded());
    EXPECT_FALSE(Tbl.loaded());
    // The designed caption; a maximised child adds its own in brackets.
    EXPECT_TRUE(m.windowTitle().startsWith(QStringLiteral("Velkor"))) << m.windowTitle().toStdString();
    EXPECT_FALSE(m.windowTitle().contains(QLatin1Char('%'))) << m.windowTitle().toStdString();
    EXPECT_FALSE(m.mnuMapFile(1)->Checked());
    for (ui::MenuItem* top : {m.mnuEintraege, m.mnu_Grid, m.mnuObjekt, m.mnuTable, m.mnuStat, m.mnuWindow, m.mnuFile})
        EXPECT_FALSE(top->Enabled()) << top->Name().toStdString();
    for (ui::MenuItem* item : {m.mnuMapClose, m.mnuSavePic, m.mnuMalprg, m.mnuMapSize, m.mnuZoom, m.mnuBlattschnitt,
                               m.mnuDruckpfad, m.mnuPrinter})
        EXPECT_FALSE(item->Enabled()) << item->Name().toStdString();
    EXPECT_TRUE(m.mnuMapLoad->isEnabled());
    EXPECT_TRUE(m.mnuMapFile(1)->isEnabled());

    // Taken before the first command is triggered, so the comparison at the end covers what the
    // whole run of menu commands did to the folders.
    const QMap<QString, QByteArray> before = filesUnder(folders);
    for (ui::MenuItem* item : mapMenuItems()) {
        // Triggered although the menu may be disabled: a command has to hold back by itself when
        // no map is open. The two checks stand inside the loop so that a failure names the command
        // that loaded a window.
        item->trigger();
        QCoreApplication::processEvents();
        EXPECT_FALSE(Map.loaded()) << item->Name().toStdString();
        EXPECT_FALSE(Tbl.loaded()) << item->Name().toStdString();
    }
    // The one child window allowed is the start window, and only when it is loaded. Without it the
    // expected widget is null, so any other child left in the area fails the check.
    for (QMdiSubWindow* window : m.mdiArea->subWindowList())
        EXPECT_EQ(window->widget(), frmMapStart.loaded() ? static_cast<QWidget*>(frmMapStart.get()) : nullptr);
    EXPECT_EQ(filesUnder(folders), before);
}

// Common ground for the tests of an opening: the base fixture supplies the folder and the paths of
// the map and its database, and this class fills the database and can answer the safe-mode dialog.
// Opening a map blocks while a box or dialog waits, so a test arranges the answers first and only
// then calls the opening.
class MapOpening : public MapWindowTest {
protected:
    void SetUp() override
    {
        MapWindowTest::SetUp();
        // Five rows in all: the header, three texts and the scale bar. Tests that expect the table
        // to be loaded unchanged check for a RecordCount of 5, and a newly made table has only the
        // header and gives 1.
        makeEntryDb(mdb, {header(mdb), text(QStringLiteral("1Text1"), QStringLiteral("Eiche"), 100, 100),
                          text(QStringLiteral("1Text2"), QStringLiteral("Buche"), 300, 200),
                          text(QStringLiteral("1Text3"), QStringLiteral("Lichtung"), 500, 400),
                          scaleBar(100, 300, 500, QStringLiteral("Meter"))});
    }

    void TearDown() override
    {
        // The timer's callback works on members of this fixture, so it goes before they do.
        driver.reset();
        // The hook is a global that outlives the test, and one test gives it a lambda that refers
        // to a local counter. Left in place, it would fail the readings of the next test or touch
        // a variable that is gone.
        doc::detail::beforeEntriesCheck = nullptr;
    }

    // Answers the dialog once it waits: selects option (0 none) and presses
    // the button ("Weiter", "Abbrechen" or "close").
    void answerDialog(int option, const QString& button)
    {
        // The opening sits in the dialog's own event loop and does not return to the test, so a
        // timer fired from that loop has to do the pressing. Assigning a new timer destroys the
        // former one, so at most one driver is active.
        driver = std::make_unique<QTimer>();
        driver->setInterval(1);
        // The option and the button are captured by copy because the callback runs long after
        // answerDialog has returned.
        QObject::connect(driver.get(), &QTimer::timeout, [=, this] {
            // Until the dialog is both loaded and visible the tick does nothing and the next one
            // tries again, a millisecond later. The loaded check comes first, so the dialog is
            // only reached into once it exists.
            if (!::frmAbgesichert.loaded() || !::frmAbgesichert->isVisible())
                return;
            // Stopped before anything else: the hook and the clicks below can run events, and a
            // second tick would answer the dialog twice.
            driver->stop();
            if (whileDialogWaits)
                whileDialogWaits();
            forms::frmAbgesichert* dialog = ::frmAbgesichert.get();
            // The labels are copied now, before a button is pressed, because the dialog may be
            // gone by the time the test compares them.
            shownBackup = dialog->lblBakName->text();
            shownDb = dialog->lblDB->text();
            // Read before the requested option is set, so it tells whether the dialog came up with
            // a choice already made. Options count from 1 to 4.
            optionChecked = false;
            for (int i = 1; i <= 4; ++i)
                optionChecked = optionChecked || dialog->optChoice[size_t(i)]->isChecked();
            if (option > 0)
                dialog->optChoice[size_t(option)]->setChecked(true);
            if (button == QLatin1String("Weiter"))
                dialog->cmdWeiter->click();
            else if (button == QLatin1String("Enter")) {
                // The key goes to the chosen option and not to the button, so it has to reach the
                // default button by way of the dialog. With option 0 the first option receives it,
                // since there is no option 0 to send to.
                QTest::keyClick(dialog->optChoice[size_t(std::max(option, 1))], Qt::Key_Return);
                // A dialog that Enter left open is closed, so the wait ends.
                QTimer::singleShot(300, dialog, [dialog] {
                    if (dialog->isVisible())
                        dialog->close();
                });
            }
            else if (button == QLatin1String("Abbrechen"))
                dialog->cmdBreak->click();
            else
                dialog->close();
        });
        driver->start();
    }

    // There is one working copy for whichever map was opened last, not one per map. It can
    // therefore hold another map's entries, which is why the tests also ask whom it belongs to.
    QString workingCopy() const { return testenv::programFolder() + QStringLiteral("/TEMP.MDB"); }

    std::unique_ptr<QTimer> driver;
    // Optional; called by answerDialog's timer while the dialog still waits and before it is read
    // or answered. It is the place to look at the windows in the middle of an opening.
    std::function<void()> whileDialogWaits;
    QString shownBackup;
    QString shownDb;
    // Starts as true, so a test that expects false also fails when the dialog did not come up and
    // the value was not written.
    bool optionChecked = true;
};

// --- the main road -------------------------------------------------------------

TEST_F(MapOpening, OpeningWaldFromTheMenuGivesSizeScaleLogAndWorkingCopy)
{
    // The answer is queued before the call, because Choose_Karte asks for the file and goes on to
    // open it in one go.
    testenv::host().answerFile(map);
    EXPECT_EQ(doc::Choose_Karte(), OpenResult::Opened);

    EXPECT_TRUE(frmMDI->Karte);
    EXPECT_EQ(doc::nMapWidth, 1000);
    EXPECT_EQ(doc::nMapHeight, 750);
    EXPECT_TRUE(Map->Masstab);
    // The bar runs from x 100 to x 300 and stands for 500 m, so one pixel is 500 / 200 = 2.5 m.
    EXPECT_FLOAT_EQ(Map->MASS, 2.5f);
    EXPECT_EQ(Map->MASSEINHT, QStringLiteral(" m"));
    // No resolution warning, nor any other message.
    EXPECT_EQ(messages(), QStringList());
    // The journal exists only while an opening is under way. One that is still there afterwards
    // would make the next opening report this one as incomplete.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/Wald.map")));
    EXPECT_EQ(frmMDI->mnuMapFile(1)->data().toString(), map);
    EXPECT_TRUE(frmMDI->mnuMapFile(1)->Checked());
    EXPECT_TRUE(QFile::exists(workingCopy()));
    EXPECT_TRUE(doc::WorkingCopyBelongsTo(mdb));

    EXPECT_EQ(doc::strMapPath, map);
    EXPECT_EQ(Map->windowTitle(), QStringLiteral("Map: ") + map.toUpper());
    EXPECT_EQ(frmMDI->windowTitle(), QStringLiteral("VELKOR - 100%"));
    EXPECT_TRUE(frmMDI->mnuZoom100->Checked());
    EXPECT_TRUE(frmMDI->mnuMapClose->Enabled());
    EXPECT_TRUE(frmMDI->mnuEintraege->Enabled());
    EXPECT_FALSE(frmMDI->mnuNoTable->Visible());
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
    EXPECT_FALSE(Map->pic->isVisible());
    // The entries are drawn: each has its hit region.
    EXPECT_GE(Map->RcNr, 3);
    // 1000 pixels at the screen's 96 dpi.
    EXPECT_NEAR(doc::dMapWidthMM, 264.583f, 0.01f);
}

// A main window as low as its menu and toolbars leaves the map panel no
// height: the map opens all the same, and nothing is drawn on an empty
// picture (Qt's warning would fail the test).
TEST_F(MapOpening, AMainWindowWithNoRoomForThePanelOpensTheMap)
{
    frmMDI->resize(396, 158);
    // The new size has to reach the layout before the map opens, or the panel would still have its
    // former height and the test would prove nothing.
    QCoreApplication::processEvents();
    testenv::host().answerFile(map);
    EXPECT_EQ(doc::Choose_Karte(), OpenResult::Opened);
    EXPECT_TRUE(frmMDI->Karte);
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(MapOpening, AJpegMapTakesItsSizeFromThePicture)
{
    const QString jpg = dir + QStringLiteral("/Wald.jpg");
    QImage image(1000, 750, QImage::Format_RGB888);
    image.fill(qRgb(200, 200, 200));
    ASSERT_TRUE(image.save(jpg, "JPG"));
    // Opened by path and without the file dialog, so nothing but the reading of the picture itself
    // is under test here.
    EXPECT_EQ(doc::Open_Karte(jpg), OpenResult::Opened);
    EXPECT_EQ(doc::nMapWidth, 1000);
    EXPECT_EQ(doc::nMapHeight, 750);
}

TEST_F(MapOpening, AJpegClaimingMorePixelsThanTheMemoryHoldsIsRefusedWithItsPathBeforeDecoding)
{
    // A small JPEG whose frame header claims 8000 x 8000 pixels: its 32-bit
    // decoding fits the memory, but not together with the map's own copy.
    const QString jpg = dir + QStringLiteral("/Riesig.jpg");
    QImage image(16, 16, QImage::Format_RGB888);
    image.fill(qRgb(200, 200, 200));
    QByteArray bytes;
    {
        // The inner block closes the buffer before the bytes are searched and patched below.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "JPG"));
    }
    // FF C0 marks the frame header of a baseline JPEG. From the marker on come two bytes of
    // marker, two of length and one of precision, so the height starts at offset 5 and the width
    // at offset 7.
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    for (const qsizetype at : {sof + 5, sof + 7}) {
        // Both sizes are stored high byte first: 8000 is 0x1F40, so 0x1F is written at the offset
        // and 0x40 after it. The picture data stays that of 16 x 16 pixels, so only the claim in
        // the header is large.
        bytes[at] = char(8000 >> 8);
        bytes[at + 1] = char(8000 & 0xFF);
    }
    QFile f(jpg);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    // 300 << 20 is 314,572,800 bytes. The decoded picture takes 8000 x 8000 x 4 = 256,000,000 and
    // would fit, which leaves about 58 million for a second copy, far too little.
    gdi::setImageMemoryCeiling(qint64(300) << 20);
    testenv::host().answerFile(jpg).answerMessage(ui::vbOK);
    const OpenResult result = doc::Choose_Karte();
    // The ceiling holds for the whole process, so it is set back before the first check: a failed
    // ASSERT leaves the test at once and would carry the low limit into the tests after it.
    gdi::setImageMemoryCeiling(0);
    EXPECT_NE(result, OpenResult::Opened);
    // One clear message, no second box about a failed opening.
    ASSERT_EQ(messages().size(), 1) << messages().join("/").toStdString();
    EXPECT_TRUE(messages().first().contains(jpg)) << messages().join("/").toStdString();
    EXPECT_TRUE(messages().first().contains(QStringLiteral("zu groß"))) << messages().join("/").toStdString();
    EXPECT_FALSE(Map.loaded());
}

// A picture the opening refuses (cut short, damaged) ends it with that one
// message: no follow-on error, no empty map, nothing written beside it.
TEST_F(MapOpening, ARefusedPictureEndsTheOpeningWithItsOneMessage)
{
    QImage image(400, 300, QImage::Format_RGB888);
    image.fill(qRgb(200, 200, 200));
    QByteArray whole;
    {
        QBuffer buffer(&whole);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "JPG"));
    }
    struct Picture {
        const char* name;
        QByteArray bytes;
        const char* why;
    };
    // The first picture is a sound JPEG cut in half. The second has the start and end markers of a
    // JPEG with 60 bytes between them that form no picture, so it looks right at both ends and
    // fails in the middle.
    const Picture pictures[] = {
        {"Kurz.jpg", whole.left(whole.size() / 2), "abgeschnitten"},
        {"Kaputt.jpg", QByteArray("\xFF\xD8", 2) + QByteArray(60, '\x7f') + QByteArray("\xFF\xD9", 2), ""},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        const QString path = dir + QLatin1Char('/') + QLatin1String(p.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(p.bytes);
        f.close();
        // Listed after the picture was written, so the later comparison shows only what the
        // opening itself left in the folder, such as a journal or a new database.
        const QStringList before = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        // Drops the messages and answers of the picture before, otherwise the count of one would
        // fail on the second turn.
        testenv::host().reset();
        testenv::host().answerFile(path).answerMessage(ui::vbOK);
        EXPECT_NE(doc::Choose_Karte(), OpenResult::Opened);
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 1) << shown.join("/").toStdString();
        EXPECT_TRUE(shown.first().contains(QLatin1String(p.why))) << shown.first().toStdString();
        EXPECT_TRUE(shown.first().endsWith(res(437))) << shown.first().toStdString();
        EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly + ui::vbInformation);
        EXPECT_FALSE(Map.loaded());
        EXPECT_FALSE(frmMDI->Karte);
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), before);
        // The entry table is not at fault: the next opening needs no safe mode.
        EXPECT_FALSE(frmMDI->mnuNoTable->Checked());
    }
}

TEST_F(MapOpening, AnOverflowWhileCheckingTheEntriesAgainstThePictureNamesTheTableAndTheRow)
{
    // The header gives another height than the picture's, so every row's
    // place is checked; one row's Xmap does not fit a 16-bit field.
    Row head = header(mdb);
    // Field 8 of the header is the map height. The picture is 750 high, so 700 disagrees with it
    // and brings on the check of the rows' places, which is the step that has to meet the bad
    // value.
    head[8] = 700;
    Row wide = text(QStringLiteral("1Text1"), QStringLiteral("Eiche"), 100, 100);
    // A signed 16-bit field ends at 32767.
    wide[7] = 999999;
    // Good rows stand before and after the wide one, so the message has to name the row at fault
    // and cannot pass by naming the first or the last.
    makeEntryDb(mdb, {head, text(QStringLiteral("1Text0"), QStringLiteral("Ahorn"), 50, 50), wide,
                      text(QStringLiteral("1Text2"), QStringLiteral("Buche"), 300, 200)});
    // No: the opening goes on after the failed check.
    testenv::host().answerMessage(ui::vbNo);
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    // Only the overflow messages are counted, because the differing height can bring up messages
    // of its own.
    QStringList overflow;
    for (const QString& m : messages())
        if (m.contains(QStringLiteral("Überlauf")))
            overflow << m;
    ASSERT_EQ(overflow.size(), 1) << messages().join("/").toStdString();
    EXPECT_TRUE(overflow.first().contains(QStringLiteral("Überlauf\nTabelle: ") + mdb
                                          + QStringLiteral("\nID: 1Text1, Eintrag: Eiche")))
        << overflow.first().toStdString();
    EXPECT_TRUE(overflow.first().endsWith(res(419))) << overflow.first().toStdString();
}

TEST_F(MapOpening, AnOverflowWhileReadingTheScaleAndMarksNamesTheTableAndTheRow)
{
    // A kind no 16-bit field holds: the pass over the rows for the scale
    // and the marked entries stops at it.
    Row wide = text(QStringLiteral("1Text1"), QStringLiteral("Eiche"), 100, 100);
    // Field 11 is the kind and is read in a different pass from the places. The header matches the
    // picture here, so the check of the places is not what meets the value.
    wide[11] = 99999;
    makeEntryDb(mdb, {header(mdb), wide, scaleBar(100, 300, 500, QStringLiteral("Meter"))});
    // No: go on; the entries count as not read well, and the question of
    // the read-error copies follows (No: the map is not opened).
    testenv::host().answerMessage(ui::vbNo).answerMessage(ui::vbNo);
    doc::Open_Karte(map);
    QStringList overflow;
    for (const QString& m : messages())
        if (m.contains(QStringLiteral("Überlauf")))
            overflow << m;
    ASSERT_EQ(overflow.size(), 1) << messages().join("/").toStdString();
    // Compared as a whole: the table comes first, then the ID and text of the row, then the
    // question that the Yes or No answers.
    EXPECT_EQ(overflow.first(), QStringLiteral("Überlauf\nTabelle: ") + mdb
                                    + QStringLiteral("\nID: 1Text1, Eintrag: Eiche") + res(419));
}

TEST_F(MapOpening, AMissingMapIsReportedAndNotRecorded)
{
    const QString gone = dir + QStringLiteral("/Fehlt.bmp");
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_EQ(doc::Open_Karte(gone), OpenResult::Failed);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().endsWith(res(437)));
    // 53 is Visual Basic's error number for a file that was not found.
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Fehler:     53\r")));
    // A failed opening leaves -1 as the height in millimetres, a value no real map can have.
    EXPECT_FLOAT_EQ(doc::dMapHeightMM, -1.0f);
    EXPECT_FALSE(frmMDI->Karte);
    EXPECT_FALSE(Map.loaded());
    // The error switched the safe mode on.
    EXPECT_TRUE(frmMDI->mnuNoTable->Visible());
    EXPECT_TRUE(frmMDI->mnuNoTable->Checked());
    EXPECT_EQ(frmMDI->mnuNoTable->Caption(), QStringLiteral("im abgesicherten Modus öffnen - ja"));
}

TEST_F(MapOpening, CancellingTheFileDialogChangesNothing)
{
    testenv::host().cancelFile();
    EXPECT_EQ(doc::Choose_Karte(), OpenResult::Cancelled);
    EXPECT_FALSE(Map.loaded());
    // Fails only when the log exists and its first entry is this map. A log that was there before
    // the dialog is allowed, since cancelling need not remove it.
    EXPECT_FALSE(QFile::exists(doc::mapLogPath()) && frmMDI->mnuMapFile(1)->data().toString() == map);
}

// A map that fails says why once; the map the user had open comes back,
// not the most recent one of the log.
TEST_F(MapOpening, AFailedChoiceSaysWhyOnceAndBringsBackTheOpenMap)
{
    // The example map is the most recent map of the log; Wald is open.
    doc::Read_MapLog(doc::RecentMap);
    ASSERT_NE(frmMDI->mnuMapFile(1)->data().toString(), map);
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    testenv::host().reset();
    const QString gone = dir + QStringLiteral("/Fehlt.bmp");
    testenv::host().answerFile(gone).answerMessage(ui::vbOK);
    // The failure switched safe mode on: its dialog comes for Wald.
    answerDialog(0, QStringLiteral("Weiter"));
    // The result speaks of the map that came back, not of the one chosen: the choice fails with
    // its message, Wald is then opened again, and that second opening succeeds. The path check
    // below tells the two apart.
    EXPECT_EQ(doc::Choose_Karte(), OpenResult::Opened);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1) << shown.join("/").toStdString();
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Fehler:     53\r")));
    EXPECT_TRUE(shown.first().endsWith(res(437)));
    EXPECT_EQ(doc::strMapPath, map);
    EXPECT_TRUE(frmMDI->Karte);

    // Without an open map the one message is all.
    ASSERT_TRUE(Map.unload());
    testenv::host().reset();
    testenv::host().answerFile(gone).answerMessage(ui::vbOK);
    // With no map to go back to, the result is that of the failed choice itself.
    EXPECT_EQ(doc::Choose_Karte(), OpenResult::Failed);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_FALSE(Map.loaded());
}

// --- the load journal ------------------------------------------------------------

TEST_F(MapOpening, AJournalLeftByAnEarlierOpeningIsDeletedAndReported)
{
    // A journal beside the map before the opening starts is the sign of an opening that did not
    // finish. It is written by hand here, with the map's path as its only line.
    vb::writeTextLines(dir + QStringLiteral("/Wald.map"), {map});
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/Wald.map")));
    // No copies exist: none is named.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first(), QStringLiteral("\nDiese Karte wurde zuletzt nicht vollständig geöffnet. "
                                                 "Sicherungskopien ihrer Tabelle gibt es nicht; die Einträge wurden so "
                                                 "geladen, wie sie in der Tabelle stehen:\n")
                                      + mdb);
    EXPECT_EQ(testenv::host().shown(Kind::Message).first().title, QStringLiteral("Datenbank"));
    EXPECT_TRUE(frmMDI->Karte);
    // The handler showed the safe-mode switch; the opening hid it again.
    EXPECT_FALSE(frmMDI->mnuNoTable->Visible());
}

TEST_F(MapOpening, AWriteProtectedFolderStopsBeforeAnythingIsShown)
{
    // Without write permission on the folder the journal cannot be created. On Unix these bits do
    // not bind root, so the test depends on running as an ordinary user.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    testenv::host().answerMessage(ui::vbOK);
    const OpenResult result = doc::Open_Karte(map);
    // Given back before any check, so that a failed one cannot leave behind a folder that the
    // clean-up is unable to empty.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Stopped is a result of its own, apart from Failed and Cancelled: the opening gave up before
    // it had touched the table or shown a window.
    EXPECT_EQ(result, OpenResult::Stopped);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("Karte:                    ") + map));
    EXPECT_TRUE(messages().first().contains(res(345) + mdb));
    EXPECT_TRUE(messages().first().endsWith(res(1300)));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/Wald.map")));
    EXPECT_FALSE(frmMDI->Karte);
}

// --- the read-error path -----------------------------------------------------

class ReadError : public MapOpening {
protected:
    // The entries "fail to read" in this opening.
    static void failReading()
    {
        // Only the flag is changed, just before the opening looks at it. The rows in the database
        // stay sound, which lets the tests compare the copies with the original row by row. The
        // hook stays set for later openings until it is cleared.
        doc::detail::beforeEntriesCheck = [] { doc::bEintraegeOk = false; };
    }
    QString at(const char* name) const { return dir + QLatin1Char('/') + QLatin1String(name); }
};

TEST_F(ReadError, TheOriginalRowsSurviveInCopiesUnderFreeNames)
{
    // A first opening leaves the working copy of this database.
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    // Read now, because the database will no longer exist under its own name when the copies are
    // compared.
    const QStringList original = dump(mdb);
    // Copies of an earlier read error are never overwritten.
    for (const char* name : {"Wald_err.mdb", "Wald_rep.mdb", "Wald_bak.mdb"})
        vb::writeFileBytes(at(name), QByteArray("frueher"));

    // Set only after the first opening, which has to succeed to leave a working copy of this very
    // database for the _bak copy.
    failReading();
    testenv::host().answerMessage(ui::vbNo);
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Failed);

    for (const char* name : {"Wald_err.mdb", "Wald_rep.mdb", "Wald_bak.mdb"})
        EXPECT_EQ(vb::readFileBytes(at(name)), QByteArray("frueher")) << name;
    // The plain names are taken, so all three copies get the number 1. Each has to hold the full
    // rows, because after this opening they are all that remains of the table.
    EXPECT_EQ(dump(at("Wald_err1.mdb")), original);
    EXPECT_EQ(dump(at("Wald_rep1.mdb")), original);
    EXPECT_EQ(dump(at("Wald_bak1.mdb")), original);
    // The database no longer stands under its own name, so the next opening cannot read the table
    // that failed as if nothing had happened.
    EXPECT_FALSE(QFile::exists(mdb));

    ASSERT_EQ(messages().size(), 1);
    // The message names the _bak copy first, then _rep, then _err, each between its own pieces of
    // text, and ends with the question that is answered with No.
    EXPECT_EQ(messages().first(), res(1650) + res(1652) + at("Wald_bak1.mdb") + res(1654) + at("Wald_rep1.mdb")
                                      + res(1656) + at("Wald_err1.mdb") + res(1660) + res(1664));
    EXPECT_EQ(testenv::host().shown(Kind::Message).first().title, QStringLiteral("Datenbankfehler"));
    // The journal stays, with the hint.
    EXPECT_EQ(vb::readTextLines(at("Wald.map")),
              (QStringList{map, mdb, QStringLiteral("Datenbank beschädigt?")}));
    EXPECT_FALSE(frmMDI->Karte);
    EXPECT_FALSE(Map.loaded());
}

TEST_F(ReadError, AWorkingCopyOfAnotherMapIsNeverPassedOffAsTheBackup)
{
    // TEMP.MDB holds another map's entries.
    MapFolder other;
    const QString otherMap = other.path() + QStringLiteral("/Feld.bmp");
    const QString otherMdb = other.path() + QStringLiteral("/Feld.MDB");
    writeMapImage(otherMap, 1000, 750);
    makeEntryDb(otherMdb, {header(otherMdb), text(QStringLiteral("1Text1"), QStringLiteral("Acker"), 10, 10)});
    // This opening makes TEMP.MDB the working copy of the other map, whose rows are then
    // remembered for the comparison at the end.
    ASSERT_EQ(doc::Open_Karte(otherMap), OpenResult::Opened);
    const QStringList otherRows = dump(workingCopy());

    failReading();
    testenv::host().answerMessage(ui::vbNo);
    const QStringList original = dump(mdb);
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Failed);
    // Without a working copy of its own the map gets no _bak file: one filled from TEMP.MDB would
    // give the user another map's entries as a backup of this one.
    EXPECT_FALSE(QFile::exists(at("Wald_bak.mdb")));
    EXPECT_EQ(dump(at("Wald_err.mdb")), original);
    // The failed opening must leave the other map's working copy as it was; it may be the latest
    // copy of those entries.
    EXPECT_EQ(dump(workingCopy()), otherRows);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(otherMdb));
    EXPECT_FALSE(messages().first().contains(QStringLiteral("_bak")));
}

TEST_F(ReadError, YesGoesOnWithAnEmptyTable)
{
    testenv::host().answerMessage(ui::vbYes);
    // Only the first check fails: the opening resumes with a new table.
    int checks = 0;
    // The counter is 0 at the first check, which fails, and 1 at the second, which passes. The
    // lambda refers to a local of this test, and TearDown clears the hook afterwards.
    doc::detail::beforeEntriesCheck = [&checks] {
        if (checks++ == 0)
            doc::bEintraegeOk = false;
    };
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    // One check for the table that failed and one for the new one. A third would mean that the
    // opening had started over once more.
    EXPECT_EQ(checks, 2);
    EXPECT_TRUE(frmMDI->Karte);
    ASSERT_TRUE(QFile::exists(mdb));
    EXPECT_EQ(doc::rsMapData.RecordCount(), 1);  // the header row of the new table
    EXPECT_TRUE(QFile::exists(at("Wald_err.mdb")));
}

// --- safe mode ---------------------------------------------------------------

class SafeMode : public MapOpening {
protected:
    void SetUp() override
    {
        MapOpening::SetUp();
        // Set directly and not through mnuNoTable_Click, which shows a message that every test of
        // this class would then have to answer.
        frmMDI->mnuNoTable->setChecked(true);
        frmMDI->mnuNoTable->setVisible(true);
    }
    QString at(const char* name) const { return dir + QLatin1Char('/') + QString::fromUtf8(name); }

};

TEST_F(SafeMode, BackupNameSkipsTheNamesThatExist)
{
    const QString base = dir + QStringLiteral("/Wald");
    // The plain _BAK name comes first, and numbers start at 1 only when it is taken. The space
    // before the number is part of the name, and later tests look the files up in this exact form.
    EXPECT_EQ(doc::SafeModeBackupName(base), base + QStringLiteral("_BAK.MDB"));
    vb::writeFileBytes(base + QStringLiteral("_BAK.MDB"), "a");
    EXPECT_EQ(doc::SafeModeBackupName(base), base + QStringLiteral("_BAK_ 1.MDB"));
    vb::writeFileBytes(base + QStringLiteral("_BAK_ 1.MDB"), "b");
    EXPECT_EQ(doc::SafeModeBackupName(base), base + QStringLiteral("_BAK_ 2.MDB"));
}

TEST_F(SafeMode, RepairKeepsABackupUnderTheFirstFreeNameAndLoads)
{
    // With the plain name and number 1 taken, the backup has to go to number 2, and both older
    // files must come through with their bytes unchanged.
    vb::writeFileBytes(at("Wald_BAK.MDB"), "alt");
    vb::writeFileBytes(at("Wald_BAK_ 1.MDB"), "älter");
    const QStringList original = dump(mdb);
    answerDialog(1, QStringLiteral("Weiter"));
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    EXPECT_FALSE(optionChecked);
    EXPECT_EQ(shownBackup, at("Wald_BAK_ 2.MDB"));
    EXPECT_EQ(shownDb, mdb);
    EXPECT_EQ(vb::readFileBytes(at("Wald_BAK.MDB")), QByteArray("alt"));
    EXPECT_EQ(vb::readFileBytes(at("Wald_BAK_ 1.MDB")), QString::fromUtf8("älter").toUtf8());
    // The backup holds the rows from before the repair, so the repair must not start until the
    // copy is complete.
    EXPECT_EQ(dump(at("Wald_BAK_ 2.MDB")), original);
    EXPECT_EQ(messages(), QStringList{mdb + QStringLiteral("\rDiese Tabelle wurde repariert. Ihre Sicherungskopie von "
                                                          "vor der Reparatur:\r")
                                      + at("Wald_BAK_ 2.MDB")});
    // first() on an empty list is undefined, so the test ends here if no message came.
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(testenv::host().shown(Kind::Message).first().title, QStringLiteral("abgesicherter Modus"));
    EXPECT_EQ(doc::rsMapData.RecordCount(), 5);
    // The backup is recorded as an entry table.
    doc::Read_MapLog(doc::RecentTable);
    bool listed = false;
    for (int i = 1; i <= 10; ++i)
        listed = listed || frmMDI->mnuOverlay(i)->data().toString() == at("Wald_BAK_ 2.MDB");
    EXPECT_TRUE(listed);
    // Safe mode stays on.
    EXPECT_TRUE(frmMDI->mnuNoTable->Checked());
}

TEST_F(SafeMode, NewTableRenamesTheDatabaseToTheBackup)
{
    const QStringList original = dump(mdb);
    answerDialog(2, QStringLiteral("Weiter"));
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    // The old rows are found under the backup's name, while the table that is now loaded has only
    // its header row.
    EXPECT_EQ(dump(at("Wald_BAK.MDB")), original);
    EXPECT_EQ(messages(), QStringList{mdb + QStringLiteral("\rDiese Tabelle wurde umbenannt in:\r") + at("Wald_BAK.MDB")});
    EXPECT_EQ(doc::rsMapData.RecordCount(), 1);
}

TEST_F(SafeMode, NormalModeSwitchesSafeModeOffAndLoadsUnchanged)
{
    const QStringList original = dump(mdb);
    answerDialog(3, QStringLiteral("Weiter"));
    // Two boxes come: first the switch reports that safe mode is off, then the opening says that
    // the table is loaded unchanged.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    EXPECT_FALSE(frmMDI->mnuNoTable->Checked());
    EXPECT_EQ(frmMDI->mnuNoTable->Caption(), QStringLiteral("im abgesicherten Modus öffnen - nein"));
    EXPECT_EQ(messages(), (QStringList{res(18), mdb + QStringLiteral("\rDiese Tabelle wird unverändert im normalen "
                                                                       "Modus geladen")}));
    EXPECT_FALSE(QFile::exists(at("Wald_BAK.MDB")));
    EXPECT_EQ(doc::rsMapData.RecordCount(), 5);
}

// "Weiter >>" is the dialog's default button: Enter on a chosen option
// presses it.
TEST_F(SafeMode, EnterPressesWeiter)
{
    answerDialog(3, QStringLiteral("Enter"));
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    // Shows that Enter took the option that was set, and did not merely close the dialog.
    EXPECT_EQ(doc::SafeModeChoice, 3);
    EXPECT_FALSE(frmMDI->mnuNoTable->Checked());
}

TEST_F(SafeMode, StopAndCancelEndTheOpeningAndShowTheStartWindow)
{
    // Option 4 confirmed with "Weiter" and "Abbrechen" with no option are two ways to the same
    // end, so both have to pass the same checks.
    for (const auto& [option, button] : {std::pair{4, QStringLiteral("Weiter")}, std::pair{0, QStringLiteral("Abbrechen")}}) {
        SCOPED_TRACE(button.toStdString());
        testenv::host().reset();
        // The start window is removed first, so finding it loaded afterwards proves that this turn
        // brought it up.
        frmMapStart.unload();
        answerDialog(option, button);
        testenv::host().answerMessage(ui::vbOK);
        EXPECT_EQ(doc::Open_Karte(map), OpenResult::Cancelled);
        EXPECT_EQ(messages(), QStringList{mdb + QStringLiteral("\rDie Prozedur wird abgebrochen")});
        EXPECT_FALSE(Map.loaded());
        EXPECT_TRUE(frmMapStart.loaded());
        EXPECT_FALSE(frmMDI->Karte);
        EXPECT_FALSE(QFile::exists(at("Wald_BAK.MDB")));
        // The journal this opening began goes: the user's cancel left no table half read.
        EXPECT_FALSE(QFile::exists(at("Wald.map")));
    }
}

// After the safe mode has saved the table, the boxes say what was saved,
// and call an opening incomplete only when one was: the user's own cancel
// before is none.
TEST_F(SafeMode, AfterTheBackupTheBoxesSayWhatWasSaved)
{
    struct Case {
        const char* name;
        bool earlierFailure;  // a journal an opening that failed left
        int option;
    };
    // Only options 1 and 2 save the table before they change it, so these are the two crossed with
    // the earlier failure.
    for (const Case c : {Case{"cancel, then repair", false, 1}, Case{"cancel, then new table", false, 2},
                         Case{"failure, then repair", true, 1}, Case{"failure, then new table", true, 2}}) {
        SCOPED_TRACE(c.name);
        testenv::host().reset();
        // Backups of the case before are removed so that the name starts again at Wald_BAK.MDB,
        // which the checks below expect.
        for (const QString& name : QDir(dir).entryList({QStringLiteral("Wald_BAK*")}))
            QFile::remove(dir + QLatin1Char('/') + name);
        QFile::remove(at("Wald.map"));
        // The repair or the new table of the case before has changed the database, so each case
        // builds its own.
        fixture::makeEntryDb(mdb, {fixture::header(mdb), fixture::text(QStringLiteral("Text"), QStringLiteral("A"), 5, 5)});
        // The user stops the first opening in the safe-mode dialog.
        answerDialog(4, QStringLiteral("Weiter"));
        testenv::host().answerMessage(ui::vbOK);
        ASSERT_EQ(doc::Open_Karte(map), OpenResult::Cancelled);
        // A cancelled opening takes its journal away again, so the trace of a failure is written
        // by hand, after the cancel.
        if (c.earlierFailure)
            vb::writeTextLines(at("Wald.map"), {map});
        testenv::host().reset();
        frmMapStart.unload();
        answerDialog(c.option, QStringLiteral("Weiter"));
        testenv::host().answerMessage(ui::vbOK);
        if (c.earlierFailure)
            testenv::host().answerMessage(ui::vbOK);
        EXPECT_EQ(doc::Open_Karte(map), OpenResult::Opened);
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), c.earlierFailure ? 2 : 1) << shown.join(u'\n').toStdString();
        EXPECT_TRUE(shown[0].contains(at("Wald_BAK.MDB"))) << shown[0].toStdString();
        // This wording belongs to the notice that no copies exist. After a backup it would be
        // untrue and contradict the box before it.
        for (const QString& text : shown)
            EXPECT_FALSE(text.contains(QStringLiteral("gibt es nicht"))) << text.toStdString();
        if (c.earlierFailure) {
            EXPECT_EQ(shown[1], QStringLiteral("\nDiese Karte wurde zuletzt nicht vollständig geöffnet. Vor dem Laden "
                                               "wurde ihre Tabelle gesichert in:\n")
                                    + at("Wald_BAK.MDB"));
        }
        EXPECT_FALSE(QFile::exists(at("Wald.map")));
        // The next case starts with no map open, as the first one did.
        ASSERT_TRUE(Map.unload());
    }
}

TEST_F(SafeMode, WeiterWithNoOptionLoadsUnchangedAndKeepsSafeModeOn)
{
    testenv::host().reset();
    answerDialog(0, QStringLiteral("Weiter"));
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    EXPECT_EQ(messages(), QStringList());
    // 13 stands for "Weiter" without an option, apart from the four real choices. The table is
    // loaded as with option 3, but safe mode stays on and no message is shown.
    EXPECT_EQ(doc::SafeModeChoice, 13);
    EXPECT_TRUE(frmMDI->mnuNoTable->Checked());
    EXPECT_FALSE(QFile::exists(at("Wald_BAK.MDB")));
    EXPECT_EQ(doc::rsMapData.RecordCount(), 5);
}

// However the dialog goes but by "Weiter >>" - "Abbrechen", Esc, the close
// box, deleted, destroyed by the window system - its answer is "Abbrechen":
// the opening stops, and the wait for it returns.
TEST_F(SafeMode, EveryOtherEndOfTheDialogStopsTheOpening)
{
    using windowends::End;
    for (End how : windowends::kAll) {
        SCOPED_TRACE(windowends::nameOf(how));
        testenv::host().reset();
        frmMapStart.unload();
        // An option chosen first: only "Weiter >>" takes it.
        driver = std::make_unique<QTimer>();
        // A driver of its own, because answerDialog knows only the buttons, Enter and close.
        // Capturing by reference is enough here: the opening runs within the same turn of the
        // loop, and the timer stops the first time it finds the dialog.
        driver->setInterval(1);
        QObject::connect(driver.get(), &QTimer::timeout, [&] {
            if (!::frmAbgesichert.loaded() || !::frmAbgesichert->isVisible())
                return;
            driver->stop();
            ::frmAbgesichert->optChoice[3]->setChecked(true);
            windowends::end(::frmAbgesichert.get(), how, ::frmAbgesichert->cmdBreak);
        });
        driver->start();
        testenv::host().answerMessage(ui::vbOK);
        {
            // The block keeps the watch to the opening alone; it ends as soon as the call has
            // returned and before the checks.
            windowends::Watchdog watchdog("the safe-mode dialog");
            EXPECT_EQ(doc::Open_Karte(map), OpenResult::Cancelled);
        }
        // Option 3 was marked, yet the answer is 4, the same as stopping. If the mark counted,
        // safe mode would be switched off by a dialog the user had only closed.
        EXPECT_EQ(doc::SafeModeChoice, 4);
        EXPECT_EQ(messages(), QStringList{mdb + QStringLiteral("\rDie Prozedur wird abgebrochen")});
        EXPECT_FALSE(Map.loaded());
        EXPECT_TRUE(frmMapStart.loaded());
        EXPECT_TRUE(frmMDI->mnuNoTable->Checked());
        EXPECT_FALSE(QFile::exists(at("Wald_BAK.MDB")));
    }
}

TEST_F(SafeMode, WithoutADatabaseNoDialogIsShown)
{
    // With no entries to save or repair the safe mode has nothing to ask about, so the opening
    // goes straight on and makes a new database.
    QFile::remove(mdb);
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    EXPECT_FALSE(frmAbgesichert.loaded());
    EXPECT_TRUE(QFile::exists(mdb));
}

// --- commands ----------------------------------------------------------------

TEST_F(MapOpening, ARecentMapThatOpensMovesToTheTopAndOneThatFailsChangesNothing)
{
    const QString gone = dir + QStringLiteral("/Fehlt.bmp");
    // The missing map is written last, so Wald is not the newest entry and opening it has to
    // change the log.
    doc::Write_MapLog(gone, doc::RecentMap);
    doc::Write_MapLog(map, doc::RecentMap);
    doc::Write_MapLog(gone, doc::RecentMap);
    doc::Read_MapLog(doc::RecentMap);
    // Gives the place of a path in the recent menu, from 1 to 10, or 0 when it is not listed.
    auto indexOf = [](const QString& path) {
        for (int i = 1; i <= 10; ++i)
            if (frmMDI->mnuMapFile(i)->data().toString() == path)
                return i;
        return 0;
    };
    ASSERT_GT(indexOf(gone), 0);
    // The raw bytes serve both halves of the test: they must be the same after the failed opening
    // and differ after the good one.
    const QByteArray log = vb::readFileBytes(doc::mapLogPath());

    // The missing map: reported, log untouched.
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->mnuMapFile_Click(indexOf(gone));
    EXPECT_FALSE(frmMDI->Karte);
    EXPECT_EQ(vb::readFileBytes(doc::mapLogPath()), log);

    // The failure switched safe mode on; its dialog goes on with no option.
    answerDialog(0, QStringLiteral("Weiter"));
    // The path is put on the second entry by hand, so the click opens Wald wherever the log had
    // placed it.
    frmMDI->mnuMapFile(2)->setData(map);
    frmMDI->mnuMapFile_Click(2);
    EXPECT_TRUE(frmMDI->Karte);
    EXPECT_EQ(doc::strMapPath, map);
    EXPECT_NE(vb::readFileBytes(doc::mapLogPath()), log);
}

TEST_F(MapOpening, CloseUnloadsTheMapWindow)
{
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    frmMDI->mnuMapClose_Click();
    EXPECT_FALSE(Map.loaded());
}

TEST_F(MapOpening, TheSafeModeSwitchTogglesWithItsMessages)
{
    // Both boxes are answered in advance: one for switching on, with text 16 and title 19, and one
    // for switching off, with text 18 and title 20.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    frmMDI->mnuNoTable_Click();
    EXPECT_TRUE(frmMDI->mnuNoTable->Checked());
    EXPECT_EQ(frmMDI->mnuNoTable->Caption(), QStringLiteral("im abgesicherten Modus öffnen - ja"));
    frmMDI->mnuNoTable_Click();
    EXPECT_FALSE(frmMDI->mnuNoTable->Checked());
    const auto shown = testenv::host().shown(Kind::Message);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(0).text, res(16));
    EXPECT_EQ(shown.at(0).title, res(19));
    EXPECT_EQ(shown.at(1).text, res(18));
    EXPECT_EQ(shown.at(1).title, res(20));
}

TEST_F(MapOpening, TheCommandLineOpensTheMap)
{
    vb::writeTextLines(vb::inProgramFolder(QStringLiteral("Velkor.ini")), {QStringLiteral("Tipps: TippsNo")});
    // The arguments have to be in place before MDIForm_Load runs, since it takes the map from
    // them. With a map given, the start window does not come up.
    vb::App::setArguments({map});
    frmMDI->MDIForm_Load();
    EXPECT_TRUE(frmMDI->Karte);
    EXPECT_EQ(doc::strMapPath, map);
    EXPECT_FALSE(frmMapStart.loaded());
}

// --- the main window without a map -------------------------------------------

TEST_F(MapOpening, ClosingTheMapPutsTheMainWindowBackToItsStateWithoutAMap)
{
    testenv::host().answerFile(map);
    frmMDI->mnuMapLoad->trigger();
    ASSERT_TRUE(frmMDI->Karte);
    // The first recent map is the open one, and carries the tick.
    EXPECT_EQ(frmMDI->mnuMapFile(1)->data().toString(), map);
    EXPECT_TRUE(frmMDI->mnuMapFile(1)->Checked());
    // The zoom puts a percentage into the main caption, so closing the map has something to undo;
    // the check without a map allows no percent sign there.
    frmMDI->mnuZoom50->trigger();
    EXPECT_EQ(frmMDI->windowTitle(), QStringLiteral("VELKOR:  50%"));

    frmMDI->mnuMapClose->trigger();
    // Both folders are watched: the map's own and the program folder, where the working copy lies.
    expectNoMapState({dir, testenv::programFolder()});
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(MapOpening, AMissingMapOpenedInPlaceOfAnOpenOneLeavesNoMap)
{
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    testenv::host().answerMessage(ui::vbOK);
    // Opened by path, a failure leaves the main window empty. Bringing back the former map is what
    // Choose_Karte adds, so it is not to be expected here.
    EXPECT_EQ(doc::Open_Karte(dir + QStringLiteral("/Fehlt.bmp")), OpenResult::Failed);
    expectNoMapState({dir, testenv::programFolder()});
}

TEST_F(ReadError, AFailedOpeningLeavesNoTableWindowAndNoMap)
{
    failReading();
    testenv::host().answerMessage(ui::vbNo);
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Failed);
    expectNoMapState({dir, testenv::programFolder()});
}

TEST_F(SafeMode, CancelLeavesNoMapAndTheStartWindowFillsTheMainWindow)
{
    answerDialog(0, QStringLiteral("Abbrechen"));
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Cancelled);
    QCoreApplication::processEvents();
    ASSERT_TRUE(frmMapStart.loaded());
    // The parent is the frame that the window area puts around the start window. It is the frame,
    // not the form inside it, that has to cover the whole visible area.
    QWidget* frame = frmMapStart->parentWidget();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->geometry(), frmMDI->mdiArea->viewport()->rect());
    expectNoMapState({dir, testenv::programFolder()});
}

TEST_F(SafeMode, WhileTheOpeningWaitsThePanelShowsTheMapOnceAtItsCorner)
{
    const QString pond = dir + QStringLiteral("/Teich.bmp");
    const QString pondMdb = dir + QStringLiteral("/Teich.MDB");
    // The picture is smaller than the panel in both directions, so there is room beside and below
    // it where a repeated or stretched picture would show.
    writeMapImage(pond, 300, 250);
    Row head = header(pondMdb);
    head[7] = 300;
    head[8] = 250;
    makeEntryDb(pondMdb, {head});
    QImage seen;
    // The picture of the panel is taken while the dialog waits, which is the only moment this
    // state can be seen. The image lives in the test, and the opening returns before the test
    // ends.
    whileDialogWaits = [&seen] { seen = Map->pic->grab().toImage(); };
    answerDialog(0, QStringLiteral("Weiter"));
    EXPECT_EQ(doc::Open_Karte(pond), OpenResult::Opened);
    // The panel must reach past the farthest point read below, (650, 550), or the last check would
    // look outside the image.
    ASSERT_GT(seen.width(), 700);
    ASSERT_GT(seen.height(), 600);
    // The colour of the map picture. The comparisons set the alpha byte on the pixel read, so only
    // red, green and blue decide.
    const QRgb green = qRgb(60, 140, 60);
    // Below the loading notice, inside the map and beside or below it.
    EXPECT_EQ(seen.pixel(100, 200) | 0xff000000u, green);
    // The points are chosen so that a picture repeated every 300 x 250 pixels would be found out:
    // (400, 200) would show its point (100, 200), (100, 450) the same one, and (650, 550) its
    // point (50, 50).
    EXPECT_NE(seen.pixel(400, 200) | 0xff000000u, green);
    EXPECT_NE(seen.pixel(100, 450) | 0xff000000u, green);
    EXPECT_NE(seen.pixel(650, 550) | 0xff000000u, green);
}

TEST_F(SafeMode, NormalModeStaysThroughTheNoticeOfAnEarlierJournal)
{
    vb::writeTextLines(at("Wald.map"), {map});
    answerDialog(3, QStringLiteral("Weiter"));
    // Three boxes in this order: safe mode is off, the table is loaded unchanged, and the notice
    // of the earlier journal. That notice can bring the safe-mode switch back into view, and it
    // must not undo the choice just made.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 3);
    // The notice of the earlier journal; no copies exist, so it names none.
    EXPECT_TRUE(shown.at(2).contains(QStringLiteral("zuletzt nicht vollständig geöffnet")))
        << shown.at(2).toStdString();
    // The next opening of a map with a database shows no safe-mode dialog.
    EXPECT_FALSE(frmMDI->mnuNoTable->Checked());
    EXPECT_EQ(frmMDI->mnuNoTable->Caption(), QStringLiteral("im abgesicherten Modus öffnen - nein"));
    EXPECT_FALSE(frmMDI->mnuNoTable->Visible());
    EXPECT_FALSE(QFile::exists(at("Wald.map")));
}

// Every road on which an opening stops early ends in the state a closed map
// leaves: no map window, no table window, no bound table, the menus and the
// toolbar as without a map.
struct NoMapSnapshot {
    // The state that two ways of having no map are compared by. The reference is taken once, after
    // an opened map was closed, and each early stop is measured against it.
    bool mapWindow = false, tableWindow = false, standByWindow = false, karte = false, database = false;
    QString caption;
    menusnapshot::Menus menus;
    QStringList buttons;  // the toolbar's shown keys
};

NoMapSnapshot noMapSnapshot()
{
    QCoreApplication::processEvents();
    NoMapSnapshot s;
    s.mapWindow = Map.loaded();
    s.tableWindow = Tbl.loaded();
    s.standByWindow = frmTblSymb.loaded();
    s.karte = frmMDI->Karte;
    // Two conditions: a database object is bound, and it is open.
    s.database = doc::dbMap && doc::dbMap.isOpen();
    // A maximised start window adds its own caption in brackets.
    s.caption = frmMDI->windowTitle().section(QStringLiteral(" - ["), 0, 0);
    s.menus = menusnapshot::menus();
    // The safe-mode switch and the recent lists say what happened, by design.
    for (auto it = s.menus.begin(); it != s.menus.end();) {
        if (it.key() == QLatin1String("mnuNoTable") || it.key().startsWith(QLatin1String("mnuMapFile"))
            || it.key().startsWith(QLatin1String("mnuOverlay")))
            it = s.menus.erase(it);
        else
            ++it;
    }
    ui::Toolbar& bar = *frmMDI->Toolbar1;
    // Toolbar buttons count from 1. Only the visible ones are listed, in their order, so a button
    // in another place counts as a difference too.
    for (int i = 1; i <= bar.count(); ++i)
        if (bar.Buttons(i).Visible())
            s.buttons << bar.Buttons(i).Key();
    return s;
}

std::string differences(const NoMapSnapshot& want, const NoMapSnapshot& got)
{
    // One line for each thing that differs and an empty text when nothing does, so a failing test
    // shows the whole difference at once.
    QStringList out;
    auto flag = [&](const char* name, bool a, bool b) {
        if (a != b)
            out << QStringLiteral("%1: %2 instead of %3").arg(QLatin1String(name)).arg(b).arg(a);
    };
    flag("map window", want.mapWindow, got.mapWindow);
    flag("table window", want.tableWindow, got.tableWindow);
    flag("stand-by window", want.standByWindow, got.standByWindow);
    flag("Karte", want.karte, got.karte);
    flag("bound table", want.database, got.database);
    if (want.caption != got.caption)
        out << QStringLiteral("caption \"%1\" instead of \"%2\"").arg(got.caption, want.caption);
    // Goes through the items of the wanted state; one that is gone from the other state is
    // compared with a default item.
    for (auto it = want.menus.cbegin(); it != want.menus.cend(); ++it) {
        // A caption the last map left (a table shown or hidden) is no state.
        const menusnapshot::Item g = got.menus.value(it.key());
        if (g.enabled != it->enabled || g.visible != it->visible || g.checked != it->checked)
            out << QStringLiteral("%1: enabled %2 visible %3 instead of %4 %5")
                       .arg(it.key())
                       .arg(g.enabled)
                       .arg(g.visible)
                       .arg(it->enabled)
                       .arg(it->visible);
    }
    if (want.buttons != got.buttons)
        out << QStringLiteral("toolbar %1 instead of %2").arg(got.buttons.join(u','), want.buttons.join(u','));
    return out.join(u'\n').toStdString();
}

TEST_F(SafeMode, EveryOpeningThatStopsEarlyLeavesTheStateOfAClosedMap)
{
    // What closing an opened map leaves.
    frmMDI->mnuNoTable->setChecked(false);
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    frmMDI->mnuMapClose->trigger();
    // Everything below is compared with this one snapshot, so it has to come from a map that
    // really was open and was then closed from the menu.
    const NoMapSnapshot closed = noMapSnapshot();
    ASSERT_FALSE(closed.mapWindow);

    struct Case {
        const char* name;
        bool safeMode;
        // Runs just before the opening, on a freshly built folder, and may damage the table, add a
        // picture or set the hook. It returns the path to open, and the answers are queued after
        // it.
        std::function<QString()> prepare;  // the map to open
        std::function<void()> answer;
        bool journal;  // the next opening is told of a failure with the table
    };
    auto keepMdb = [this] { return map; };
    const Case cases[] = {
        {"safe mode: Abbrechen", true, keepMdb,
         [this] {
             answerDialog(0, QStringLiteral("Abbrechen"));
             testenv::host().answerMessage(ui::vbOK);
         }, false},
        {"safe mode: nothing changed, Weiter", true, keepMdb,
         [this] {
             answerDialog(4, QStringLiteral("Weiter"));
             testenv::host().answerMessage(ui::vbOK);
         }, false},
        {"safe mode: close box", true, keepMdb,
         [this] {
             // Option 3 is marked before the close box is used, to show that the mark has no
             // effect unless "Weiter" confirms it.
             answerDialog(3, QStringLiteral("close"));
             testenv::host().answerMessage(ui::vbOK);
         }, false},
        {"missing picture", false, [this] { return dir + QStringLiteral("/Fehlt.bmp"); },
         [] { testenv::host().answerMessage(ui::vbOK); }, false},
        {"damaged picture", false,
         [this] {
             const QString bad = dir + QStringLiteral("/Kaputt.jpg");
             vb::writeFileBytes(bad, QByteArray("\xFF\xD8", 2) + QByteArray(60, '\x7f') + QByteArray("\xFF\xD9", 2));
             return bad;
         },
         [] { testenv::host().answerMessage(ui::vbOK); }, false},
        {"missing table with copies beside it: Nein", false,
         [this] {
             // The table is moved to the name of a copy, so the opening finds no database but a
             // copy beside the map and asks. With No it ends, and the journal stays for the next
             // time.
             QFile::rename(mdb, dir + QStringLiteral("/Wald_bak.mdb"));
             return map;
         },
         [] { testenv::host().answerMessage(ui::vbNo); }, true},
        {"read error: Nein", false,
         [this] {
             doc::detail::beforeEntriesCheck = [] { doc::bEintraegeOk = false; };
             return map;
         },
         [] { testenv::host().answerMessage(ui::vbNo); }, true},
        {"damaged row while checking the entries: stop", false,
         [this] {
             Row head = header(mdb);
             head[8] = 700;
             Row wide = text(QStringLiteral("1Text1"), QStringLiteral("Eiche"), 100, 100);
             // The same damage as in the overflow test, but answered with Yes: there No goes on
             // with the opening, here Yes stops it.
             wide[7] = 999999;
             makeEntryDb(mdb, {head, wide});
             return map;
         },
         [] { testenv::host().answerMessage(ui::vbYes); }, true},
        {"damaged row while reading the scale: stop", false,
         [this] {
             Row wide = text(QStringLiteral("1Text1"), QStringLiteral("Eiche"), 100, 100);
             // The damaged kind stops the pass for the scale. Unlike a stop while the places are
             // checked, this one leaves no journal behind.
             wide[11] = 99999;
             makeEntryDb(mdb, {header(mdb), wide});
             return map;
         },
         [] { testenv::host().answerMessage(ui::vbYes); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each opening starts from a closed map and a sound table.
        for (const QString& name : QDir(dir).entryList({QStringLiteral("Wald*"), QStringLiteral("Kaputt*")}, QDir::Files))
            if (name != QLatin1String("Wald.bmp"))
                QFile::remove(dir + QLatin1Char('/') + name);
        makeEntryDb(mdb, {header(mdb), text(QStringLiteral("1Text1"), QStringLiteral("Eiche"), 100, 100)});
        // Set for each case, because an error in the one before switches the safe mode on by
        // itself.
        frmMDI->mnuNoTable->setChecked(c.safeMode);
        testenv::host().reset();
        const QString path = c.prepare();
        c.answer();
        EXPECT_NE(doc::Open_Karte(path), OpenResult::Opened);
        // Only the read-error case sets the hook; cleared here, it cannot make the cases after it
        // fail in its place.
        doc::detail::beforeEntriesCheck = nullptr;
        // No answer may be left over: each box the case expects really came up.
        EXPECT_EQ(testenv::host().pendingAnswers(), 0);
        const std::string differ = differences(closed, noMapSnapshot());
        EXPECT_TRUE(differ.empty()) << differ;
        // The journal stays only where the fault lay with the table, so that the next opening can
        // tell the user. A cancel or a bad picture leaves none.
        EXPECT_EQ(QFile::exists(dir + QStringLiteral("/Wald.map")), c.journal);
        // The options window lays the toolbar out anew: still only "Karte".
        frmOptions->cmdApply->click();
        frmOptions.unload();
        // Compared a second time because applying the options builds the toolbar again, which
        // could bring back buttons that need a map.
        const std::string relaid = differences(closed, noMapSnapshot());
        EXPECT_TRUE(relaid.empty()) << relaid;
        Map.unload();
    }
}

}  // namespace
