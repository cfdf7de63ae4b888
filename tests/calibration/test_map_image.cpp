// Opening a map in the calibration tool: the example map, missing and
// damaged files, the bitmap header check and "&Öffnen".
#include "ToolFixture.h"

#include "common/ViewMapping.h"
#include "platform/gdi/Image.h"

#include <QFile>

using namespace tooltest;

namespace {

// The tests start the tool on a file, or call the header check directly, and then read the outcome
// from the shared state (strMapPath, nMapWidth, nMapHeight, the Map window) and from the messages
// the test host recorded. Where a box or file dialog is due, its answer is queued on the host
// before the call that raises it, because that call returns only after the dialog has been dealt
// with. A test with several passes has to clear the host between them, or the messages of one pass
// would count in the next.
TEST_F(Tool, ExampleMapOpensAtHundredPercent)
{
    const QString path = QStringLiteral(VK_BIN_DIR "/Beispiele/Karte.bmp");
    tiklon::forms::frmMDI& main = start({path});
    ASSERT_TRUE(tiklon::Map.loaded());
    tiklon::forms::Map& map = *tiklon::Map;
    EXPECT_EQ(main.windowTitle(), tiklon::forms::frmMDI::designCaption() + QStringLiteral(" - ") + path);
    EXPECT_TRUE(main.mnuPosPix->Checked());
    EXPECT_FALSE(main.mnuPosMeter->Checked());
    EXPECT_TRUE(main.karte);
    EXPECT_EQ(map.Bzf, 1.0f);
    EXPECT_EQ(map.kn, 0);
    EXPECT_EQ(tiklon::nMapWidth, 1600);
    EXPECT_EQ(tiklon::nMapHeight, 1200);
    EXPECT_EQ(map.windowTitle(), QStringLiteral("Map: ") + path.toUpper());
    EXPECT_FALSE(map.pic->isVisible());
    // One window pixel shows one map pixel.
    const QImage picture = gdi::loadMapPicture(path).convertToFormat(QImage::Format_RGB32);
    // The guards keep the sample points in the view: (37, 91) needs more than 37 columns and 91
    // rows, and the last point is taken from the view's own size.
    ASSERT_GT(map.ViewBr, 100);
    ASSERT_GT(map.ViewHo, 100);
    // Adding SX and SY makes the comparison hold at whatever scroll position the map opens with.
    // The two far corners of the view would show a scale slightly off 1, which the first point
    // alone could not.
    for (const QPoint p : {QPoint(0, 0), QPoint(37, 91), QPoint(map.ViewBr - 1, map.ViewHo - 1)})
        EXPECT_EQ(shown(p.x(), p.y()), picture.pixel(p.x() + map.SX, p.y() + map.SY)) << p.x() << "," << p.y();
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

TEST_F(Tool, MissingFileIsReported)
{
    const QString path = testenv::tempDir() + QStringLiteral("/fehlt.bmp");
    // Queued before start(), since the load and its message box run inside that call.
    testenv::host().answerMessage(ui::vbOK);
    tiklon::forms::frmMDI& main = start({path});
    const auto* box = testenv::host().lastMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, QStringLiteral(" Karte öffnen. "));
    EXPECT_TRUE(box->text.startsWith(QStringLiteral("Fehler:     53\r"))) << box->text.toStdString();
    EXPECT_TRUE(box->text.endsWith(QStringLiteral("\nDie Karte kann nicht geladen werden."))) << box->text.toStdString();
    EXPECT_EQ(box->style, ui::vbInformation);
    EXPECT_FALSE(tiklon::Map.loaded());
    EXPECT_FALSE(main.karte);
    EXPECT_EQ(tiklon::dMapHeightMm, -1.0f);
    EXPECT_FALSE(main.button(2)->isEnabled());
}

// A damaged bitmap asks whether to leave the load; neither answer crashes,
// and "No" goes on with a map window that has no picture.
TEST_F(Tool, DamagedFileAsksWhetherToLeave)
{
    for (const int answer : {ui::vbYes, ui::vbNo}) {
        SCOPED_TRACE(answer);
        QString path = writeBitmap(QStringLiteral("Kaputt.bmp"), patternPicture(300, 200));
        {
            // The inner block closes the file before start() reads it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // The cut leaves the header's width and height (bytes 18 to 25) in place, while 300 ×
            // 200 pixels need far more than 200 bytes. The file still looks like a bitmap, and
            // only its picture is broken.
            file.resize(200);  // the picture's rows are cut off
        }
        testenv::host().answerMessage(answer);
        tiklon::forms::frmMDI& main = start({path});
        const auto* box = testenv::host().lastMessage();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title, QStringLiteral(" Karte öffnen. "));
        EXPECT_TRUE(box->text.endsWith(QStringLiteral("\nMöchten Sie die Ladeprozedur abbrechen?")));
        EXPECT_EQ(box->style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
        // The question is whether to break off the load, so Yes is the answer that leaves no map.
        // The window and the karte flag have to agree in both cases.
        EXPECT_EQ(tiklon::Map.loaded(), answer == ui::vbNo);
        EXPECT_EQ(main.karte, answer == ui::vbNo);
        if (answer == ui::vbNo) {
            // Without a picture, layout, zoom, scrolling and redraw do nothing.
            tiklon::Update_MapView();
            main.mnuZoom25_Click();
            main.mnuZoom200_Click();
            tiklon::Map->HScroller->setValue(50);
            tiklon::Redraw_Map();
            EXPECT_TRUE(tiklon::Map->MapClip[0].isEmpty());
        }
        // Ends the tool inside the loop, so that the second answer is not tried on the window and
        // messages of the first.
        main.mnuVelkorFini_Click();
        testenv::host().reset();
    }
}

TEST_F(Tool, BitmapResolutionCheck)
{
    struct Case {
        qint32 x, y;
        const char* warning;  // the two dpi lines, or nothing
    };
    // The warning compares whole dpi, not the stored pixels per metre. With 0.0254 m to the inch,
    // 11811 gives 299.9994 and 11812 gives 300.02, both 300, while 5906 gives 150.01 and so 150.
    const Case cases[] = {
        {11811, 11811, nullptr},
        {11811, 11812, nullptr},  // both round to 300 dpi
        {11811, 5906, "300 dpi|150 dpi"},
        {0, 5906, nullptr},  // no horizontal resolution stored: no test
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        testenv::host().reset();
        const QString path = writeBitmap(QStringLiteral("Aufloesung.bmp"), patternPicture(40, 30), c.x, c.y);
        if (c.warning)
            testenv::host().answerMessage(ui::vbOK);
        // The result is true in the warned case as well: a distorted map is a hint to the user,
        // not a reason to refuse the file.
        EXPECT_TRUE(tiklon::Check_BitmapAufloesung(path));
        EXPECT_EQ(tiklon::Map->XPelsPerMeter, c.x);
        EXPECT_EQ(tiklon::Map->YPelsPerMeter, c.y);
        EXPECT_EQ(tiklon::nMapWidth, 40);
        EXPECT_EQ(tiklon::nMapHeight, 30);
        // The silent cases stop here, because without a message there is no box for the checks
        // below to read.
        if (!c.warning) {
            EXPECT_TRUE(testenv::host().shown().isEmpty());
            continue;
        }
        const auto* box = testenv::host().lastMessage();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title, QStringLiteral("Hinweise"));
        EXPECT_TRUE(box->text.startsWith(path + QStringLiteral("\rDie Karte ist verzerrt.\r\r")));
        EXPECT_TRUE(box->text.contains(QStringLiteral(
            "Horizontale Auflösung der Karte: \t 11811 Bildpunkte pro Meter =  300 dpi\r")));
        EXPECT_TRUE(box->text.contains(QStringLiteral(
            "Vertikale Auflösung der Karte:   \t 5906 Bildpunkte pro Meter =  150 dpi\r\r")));
    }
}

TEST_F(Tool, TopDownBitmapKeepsItsHeight)
{
    const QString path = writeBitmap(QStringLiteral("Oben.bmp"), patternPicture(40, 30));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The height field starts at byte 22: 14 bytes of file header, then 4 for the info header's
    // size and 4 for the width. A negative height marks rows stored from the top down.
    file.seek(22);
    const qint32 height = -30;
    file.write(reinterpret_cast<const char*>(&height), 4);
    // Closing writes out QFile's buffer; until then the check could still read the old height of
    // +30.
    file.close();
    EXPECT_TRUE(tiklon::Check_BitmapAufloesung(path));
    EXPECT_EQ(tiklon::nMapHeight, 30);
}

TEST_F(Tool, FileWithoutBitmapHeaderTakesThePictureSize)
{
    // A JPEG under a ".bmp" name: the hint, then the picture's own size.
    const QString path = testenv::tempDir() + QStringLiteral("/Foto.bmp");
    // The format is named because Qt would otherwise choose it from the ".bmp" suffix and write a
    // real bitmap.
    ASSERT_TRUE(patternPicture(64, 48).save(path, "JPG"));
    testenv::host().answerMessage(ui::vbOK);
    start({path});
    const auto* box = testenv::host().lastMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, path + QStringLiteral("\rKeine Bitmap!\r"));
    EXPECT_EQ(box->title, QStringLiteral("Hinweis"));
    ASSERT_TRUE(tiklon::Map.loaded());
    EXPECT_EQ(tiklon::nMapWidth, 64);
    EXPECT_EQ(tiklon::nMapHeight, 48);
}

TEST_F(Tool, CancelInOpenKeepsTheMap)
{
    const QString first = writeBitmap(QStringLiteral("Erste.bmp"), patternPicture(200, 150));
    tiklon::forms::frmMDI& main = start({first});
    ASSERT_TRUE(tiklon::Map.loaded());
    testenv::host().cancelFile();
    main.mnuMapLoad_Click();
    const auto files = testenv::host().shown(ui::TestUiHost::Kind::File);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].title, QStringLiteral("Karte laden "));
    EXPECT_EQ(files[0].detail, QStringLiteral("|") + first);
    EXPECT_TRUE(tiklon::Map.loaded());
    EXPECT_EQ(tiklon::strMapPath, first);
    // The clip's width shows that the picture itself was kept, not just the window and the path.
    EXPECT_EQ(tiklon::Map->MapClip[0].Width(), 200);

    // A chosen file replaces the map, back at 100 %.
    main.mnuZoom50_Click();
    const QString second = writeBitmap(QStringLiteral("Zweite.bmp"), patternPicture(120, 80));
    testenv::host().answerFile(second);
    main.mnuMapLoad_Click();
    EXPECT_EQ(tiklon::strMapPath, second);
    ASSERT_TRUE(tiklon::Map.loaded());
    EXPECT_EQ(tiklon::Map->MapClip[0].Width(), 120);
    // The zoom to 50 % before the load gives this check its force: had the factor been kept, it
    // would be 2, not 1.
    EXPECT_EQ(tiklon::Map->Bzf, 1.0f);
    EXPECT_TRUE(main.mnuPosPix->Checked());
}

TEST_F(Tool, FailedOpenGoesBackToThePreviousMap)
{
    const QString first = writeBitmap(QStringLiteral("Erste.bmp"), patternPicture(200, 150));
    tiklon::forms::frmMDI& main = start({first});
    const QString missing = testenv::tempDir() + QStringLiteral("/fehlt.bmp");
    // Answers are used up in the order of the dialogs: the file choice, the message about the
    // failed load, then the one that this map cannot be opened.
    testenv::host().answerFile(missing).answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    main.mnuMapLoad_Click();
    const QStringList texts = testenv::host().messages();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].endsWith(missing + QStringLiteral("\nDiese Karte kann nicht geöffnet werden.")))
        << texts[1].toStdString();
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Programmfehler  192 Karte öffnen. "));
    // Path, window and picture are checked together, since a path put back without its picture
    // would pass the first check alone.
    EXPECT_EQ(tiklon::strMapPath, first);
    ASSERT_TRUE(tiklon::Map.loaded());
    EXPECT_EQ(tiklon::Map->MapClip[0].Width(), 200);
}

}  // namespace
