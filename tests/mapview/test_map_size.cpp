// The map size window: the coupled boxes (millimetres, pixels per metre,
// dots per inch), the check box, what a typed 0 does, taking the values in
// memory and saving them into the bitmap's header, closing with the map.
#include "RedrawFixture.h"
#include "document/MapOpening.h"
#include "mapview/frmMapSize.h"
#include "platform/gdi/BmpFile.h"
#include "printing/PageValues.h"
#include "support/Shots.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// Every test drives the one global size window against a newly opened map. Call open() before
// window(): the boxes show the open map's values, so the map, its size in pixels and its
// resolution must be set by then.
class MapSize : public ::testing::Test {
protected:
    // The window is a global that outlives a test, and several tests end with it still open.
    // Unloading it here keeps typed values out of the next test.
    void TearDown() override
    {
        if (::frmMapSize.loaded())
            ::frmMapSize.unload();
    }

    // A 2000 × 1000 map scanned at 11811 pixels per metre, its BMP file
    // where the map's path says.
    forms::Map& open()
    {
        Row h = header();
        h[7] = 2000;  // the map size the entries were made for
        h[8] = 1000;
        forms::Map& map = openMap({h}, QSize(2000, 1000));
        // The pixel size has to agree with the header entries above and the picture below, since
        // millimetres are worked out from it.
        doc::nMapWidth = 2000;
        doc::nMapHeight = 1000;
        map.XPelsPerMeter = 11811;
        map.YPelsPerMeter = 11811;
        map.Resolve = true;
        // Millimetres are pixels × 1000 / pixels per metre: 2000 × 1000 / 11811 = 169.33 across
        // and 84.67 down.
        doc::dMapWidthMM = 2000 * 1000.0f / 11811;
        doc::dMapHeightMM = 1000 * 1000.0f / 11811;
        QImage picture(2000, 1000, QImage::Format_RGB888);
        picture.fill(Qt::white);
        // The file carries the same resolution as the map in memory, so a later difference in its
        // bytes can only come from the window's buttons.
        gdi::saveBmp(picture, doc::strMapPath, 11811, 11811);
        return map;
    }

    // Dereferencing the global loads the window if it is not loaded yet; later calls return the
    // same one until it is unloaded.
    static forms::frmMapSize& window() { return *::frmMapSize; }

    // The six boxes: width, height, dpi across and down, pixels per metre
    // across and down.
    static QStringList boxes()
    {
        forms::frmMapSize& w = window();
        return {w.txtBildbr->text(), w.txtBildho->text(), w.txthdpi->text(),
                w.txtvdpi->text(),   w.txthPpM->text(),   w.txtvPpM->text()};
    }

    // Returns the whole file at the map's current path, so a test that changes the path gets the
    // new file's bytes from here on.
    static QByteArray file() {
        QFile f(doc::strMapPath);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

}  // namespace

TEST_F(MapSize, OpeningShowsTheMapsValues)
{
    open();
    forms::frmMapSize& w = window();
    EXPECT_EQ(w.Label4->text(), QStringLiteral("2000"));
    EXPECT_EQ(w.Label5->text(), QStringLiteral("1000"));
    // The expected dpi fit 39.5 pixels per metre to one dpi, not the exact 39.37: 11811 / 39.5 =
    // 299.01, shown as 299.
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("169,3"), QStringLiteral("84,7"), QStringLiteral("299"),
                                    QStringLiteral("299"), QStringLiteral("11811"), QStringLiteral("11811")}));
    EXPECT_TRUE(w.Label12->text().startsWith(QStringLiteral("Bitte ändern Sie diese Einstellungen nur dann, ")));
    EXPECT_FALSE(w.chkStretch->isChecked());
    // docs/map-size-window.png
    EXPECT_TRUE(shots::window(w, QStringLiteral("map-size-window.png")));
}

TEST_F(MapSize, TheBoxesAreCoupled)
{
    // One typed value and the six texts it must lead to, in the order boxes() returns them. The
    // box is given by its object name.
    struct Case {
        const char* box;
        QString typed;
        bool stretch;
        QStringList shown;  // width, height, hdpi, vdpi, hPpM, vPpM
    };
    // With 200 typed, 2000 × 1000 / 200 = 10000 pixels per metre, and 10000 / 39.5 = 253 dpi. With
    // 300 dpi typed, 300 × 39.5 = 11850, which makes the width 168,8. A typed 12,5 counts as 12:
    // 2000 × 1000 / 12 = 166667, and the box itself then reads 12,0.
    const Case cases[] = {
        {"txtBildbr", QStringLiteral("200"), false,
         {QStringLiteral("200,0"), QStringLiteral("100,0"), QStringLiteral("253"), QStringLiteral("253"),
          QStringLiteral("10000"), QStringLiteral("10000")}},
        {"txthdpi", QStringLiteral("300"), false,
         {QStringLiteral("168,8"), QStringLiteral("84,4"), QStringLiteral("300"), QStringLiteral("300"),
          QStringLiteral("11850"), QStringLiteral("11850")}},
        {"txtBildbr", QStringLiteral("12,5"), false,
         {QStringLiteral("12,0"), QStringLiteral("6,0"), QStringLiteral("4219"), QStringLiteral("4219"),
          QStringLiteral("166667"), QStringLiteral("166667")}},
        // The vertical resolution sets the height as every box does.
        {"txtvPpM", QStringLiteral("20000"), false,
         {QStringLiteral("100,0"), QStringLiteral("50,0"), QStringLiteral("506"), QStringLiteral("506"),
          QStringLiteral("20000"), QStringLiteral("20000")}},
        // Checked: only the typed axis.
        {"txtBildbr", QStringLiteral("200"), true,
         {QStringLiteral("200,0"), QStringLiteral("84,7"), QStringLiteral("253"), QStringLiteral("299"),
          QStringLiteral("10000"), QStringLiteral("11811")}},
        {"txtvdpi", QStringLiteral("150"), true,
         {QStringLiteral("169,3"), QStringLiteral("168,8"), QStringLiteral("299"), QStringLiteral("150"),
          QStringLiteral("11811"), QStringLiteral("5925")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed.toStdString());
        // Each case starts from 11811 again: the map is reopened here and the window unloaded at
        // the end of the round. Otherwise the axis left alone in the checked cases would keep an
        // earlier result.
        open();
        forms::frmMapSize& w = window();
        if (c.stretch)
            w.chkStretch->click();
        EXPECT_EQ(w.chkStretch->isChecked(), c.stretch);
        // setText emits textChanged but not textEdited, so the coupling has to react to the
        // former. A name without a matching box would give a null pointer here.
        w.findChild<QLineEdit*>(QLatin1String(c.box))->setText(c.typed);
        EXPECT_EQ(boxes(), c.shown);
        ::frmMapSize.unload();
    }
}

TEST_F(MapSize, TypedDigitByDigit)
{
    open();
    forms::frmMapSize& w = window();
    w.show();
    w.txtBildbr->setFocus();
    // With the old 169,3 selected, the first key replaces it instead of adding to it.
    w.txtBildbr->selectAll();
    // The keys arrive one at a time, so the box passes through 2 and 20 before 200. If the window
    // rewrites the text in between, the caret must stay where the next digit still belongs.
    QTest::keyClicks(w.txtBildbr, QStringLiteral("200"));
    EXPECT_EQ(boxes().mid(0, 1), QStringList{QStringLiteral("200,0")});
    EXPECT_EQ(w.txthPpM->text(), QStringLiteral("10000"));
}

TEST_F(MapSize, ATypedZeroComputesNothingAndIsRefusedOnTakingOver)
{
    forms::Map& map = open();
    forms::frmMapSize& w = window();
    const QStringList before = boxes();
    w.txtBildbr->setText(QStringLiteral("0"));
    // The typed box is left out of the comparison; the other five must keep their texts.
    EXPECT_EQ(boxes().mid(1), before.mid(1));
    EXPECT_EQ(w.txtBildbr->text(), QStringLiteral("0"));
    w.txthdpi->setText(QStringLiteral("-5"));
    EXPECT_EQ(boxes().mid(2, 1), QStringList{QStringLiteral("-5")});
    // A negative dpi is handled like the zero: the text stays as typed, but the stored resolution
    // does not follow it.
    EXPECT_EQ(w.hPpM, 11811);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // The answer has to be set before the click, because the message box is answered while
    // btnTake_Click is still running.
    testenv::host().answerMessage(ui::vbOK);
    w.btnTake_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().lastMessage()->text.contains(QStringLiteral("dpi horizontal")));
    EXPECT_TRUE(::frmMapSize.loaded());
    EXPECT_EQ(map.XPelsPerMeter, 11811);
    // A usable value again: the window takes the values.
    w.txthdpi->setText(QStringLiteral("300"));
    testenv::host().answerMessage(ui::vbOK);
    // 300 × 39.5 = 11850. The coupling has also replaced the 0 in the width box, so nothing
    // unusable is left to refuse.
    w.btnTake_Click();
    EXPECT_EQ(map.XPelsPerMeter, 11850);
}

TEST_F(MapSize, TakingOverChangesNoFile)
{
    forms::Map& map = open();
    const QByteArray bytes = file();
    forms::frmMapSize& w = window();
    w.txtBildbr->setText(QStringLiteral("200"));
    testenv::host().answerMessage(ui::vbOK);
    w.btnTake_Click();
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Die neuen Werte wurden von VELKOR übernommen.")});
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Info"));
    EXPECT_FALSE(::frmMapSize.loaded());
    EXPECT_EQ(map.XPelsPerMeter, 10000);
    EXPECT_EQ(map.YPelsPerMeter, 10000);
    EXPECT_FLOAT_EQ(doc::dMapWidthMM, 200);
    // The height was never typed; it follows from the shared resolution: 1000 × 1000 / 10000 = 100
    // mm.
    EXPECT_FLOAT_EQ(doc::dMapHeightMM, 100);
    // The page grid is computed anew for the new size.
    ASSERT_GT(printing::dDruckBreite, 0);
    // The cast cuts off the fraction and the 1 adds the page begun: a printed width 1.4 pages wide
    // gives int(1.4) + 1 = 2. An exact multiple also gets one page more.
    EXPECT_EQ(map.X_Seiten, int(200 * float(doc::dDruckfaktor) / printing::dDruckBreite) + 1);
    EXPECT_EQ(file(), bytes);
}

TEST_F(MapSize, SavingWritesOnlyTheResolutionFields)
{
    forms::Map& map = open();
    const QByteArray bytes = file();
    forms::frmMapSize& w = window();
    w.txtBildbr->setText(QStringLiteral("200"));

    // No: nothing changes, the window stays.
    testenv::host().answerMessage(ui::vbNo);
    w.btnSave_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Kartengröße verändern."));
    EXPECT_TRUE(testenv::host().lastMessage()->text.startsWith(doc::strMapPath + QChar(10)));
    EXPECT_TRUE(::frmMapSize.loaded());
    EXPECT_EQ(map.XPelsPerMeter, 11811);
    EXPECT_EQ(file(), bytes);

    // The 200 typed before the No is still in the box, so the second attempt saves it without
    // typing again.
    testenv::host().answerMessage(ui::vbYes);
    w.btnSave_Click();
    EXPECT_FALSE(::frmMapSize.loaded());
    EXPECT_EQ(map.XPelsPerMeter, 10000);
    const QByteArray saved = file();
    // Equal length comes first, as the comparisons below cut both files at the same offsets.
    ASSERT_EQ(saved.size(), bytes.size());
    // Only the resolution, bytes 38 to 45, changed.
    EXPECT_EQ(saved.left(38), bytes.left(38));
    // 46 is 38 plus two fields of four bytes, one for each direction.
    EXPECT_EQ(saved.mid(46), bytes.mid(46));
    const gdi::BmpHeader header = gdi::readBmpHeader(doc::strMapPath);
    EXPECT_EQ(header.xPelsPerMeter, 10000);
    EXPECT_EQ(header.yPelsPerMeter, 10000);
}

TEST_F(MapSize, AJpegMapIsNeverWritten)
{
    forms::Map& map = open();
    // The path is switched after open() has written its bitmap and before the window is loaded, so
    // window and file() both work on the JPEG.
    doc::strMapPath = testenv::tempDir() + QStringLiteral("/Karte.jpg");
    QImage picture(2000, 1000, QImage::Format_RGB888);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(doc::strMapPath, "JPG"));
    const QByteArray bytes = file();
    forms::frmMapSize& w = window();
    w.txtBildbr->setText(QStringLiteral("200"));
    const int before = map.XPelsPerMeter;
    // One message: only bitmaps store their size; no question about an
    // information part, no blame on write protection.
    testenv::host().answerMessage(ui::vbOK);
    w.btnSave_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    const auto& shown = *testenv::host().lastMessage();
    EXPECT_EQ(shown.title, QStringLiteral("Kartengröße kann nicht gesichert werden."));
    EXPECT_EQ(shown.text, doc::strMapPath + QStringLiteral("\nNur Karten im BMP-Format speichern ihre Größe.\n"
                                                           "Diese Karte ist keine BMP-Datei; ihre Datei bleibt "
                                                           "unverändert."));
    EXPECT_EQ(shown.style, ui::vbOKOnly + ui::vbExclamation);
    EXPECT_EQ(file(), bytes);
    EXPECT_TRUE(::frmMapSize.loaded());
    // The typed 200 stays in the window: a refused save does not take the values into memory
    // either.
    EXPECT_EQ(map.XPelsPerMeter, before);
}

TEST_F(MapSize, ClosingTheMapClosesTheWindow)
{
    open();
    window();
    // Without this check the last expectation would also hold for a window that had never been
    // loaded.
    ASSERT_TRUE(::frmMapSize.loaded());
    ::Tbl->Tag = QStringLiteral("Clean");
    ::Map.unload();
    EXPECT_FALSE(::frmMapSize.loaded());
}
