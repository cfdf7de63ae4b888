// Page setup: reading and storing the print settings, the printable area and
// page counts, the page grid over the map and the page walk.
#include "PrintFixture.h"

#include "document/EntryDbFixture.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Redraw.h"
#include "printing/PageBorders.h"
#include "printing/PageSetup.h"
#include "printing/PreviewLink.h"
#include "table/Tbl.h"
#include "platform/ui/PrinterSetup.h"

#include <QImage>
#include <QPrinter>

#include <cmath>

#include <optional>

#include <gtest/gtest.h>

using namespace printing;
using printfixture::PrintTest;
using printfixture::usePrinter;

// Both functions correct the factor in the global itself, which is why every case sets it again
// before the call.
TEST_F(PrintTest, PrintFactorLimitsOfPageCountAndPageGrid)
{
    mapSize(200, 100);
    struct Case {
        double factor;
        bool grid;  // Set_Seitenraster instead of Set_Druckseite
        double expected;
    };
    // The cases sit on and just below each limit. Set_Druckseite replaces 0.009 by 1 but keeps
    // 0.01, while Set_Seitenraster raises 0.05 to 0.1 and keeps 0.1 and 2.5.
    const Case cases[] = {
        {0.009, false, 1.0},
        {0.01, false, 0.01},
        {0.05, true, 0.1},
        {0.1, true, 0.1},
        {2.5, true, 2.5},
    };
    for (const Case& c : cases) {
        doc::dDruckfaktor = c.factor;
        dDruckBreite = 100;
        dDruckHoehe = 100;
        if (c.grid)
            Set_Seitenraster();
        else
            Set_Druckseite();
        EXPECT_DOUBLE_EQ(doc::dDruckfaktor, c.expected) << c.factor;
    }
}

TEST_F(PrintTest, PagesAcrossCountedByPageAndByPageGrid)
{
    // 200 mm at factor 1: on 100 mm two pages, the page grid one more; on
    // 99 mm three either way.
    struct Case {
        int rightMargin;
        int pages;
        int gridPages;
    };
    // The printer offers 120 mm across, so margins of 10 + 10 leave 100 mm and 10 + 11 leave 99.
    // 200 / 100 divides evenly, the one case where the two counts differ; 200 / 99 is a little
    // over 2 and gives 3 in both.
    for (const Case& c : {Case{10, 2, 3}, Case{11, 3, 3}}) {
        usePrinter(120, 297);
        mapSize(200, 100);
        nRandLinks = 10;
        nRandRechts = std::int16_t(c.rightMargin);
        nRandOben = nRandUnten = 0;
        doc::dDruckfaktor = 1;
        Set_Druckseite();
        EXPECT_EQ(Map->X_Seiten, c.pages) << c.rightMargin;
        EXPECT_EQ(Map->Y_Seiten, 1);
        EXPECT_EQ(Map->Seitenzahl, c.pages);
        Set_Seitenraster();
        EXPECT_EQ(Map->X_Seiten, c.gridPages) << c.rightMargin;
    }
}

TEST_F(PrintTest, StoredMarginsAreRaisedUnderAGridAndLimited)
{
    // Größe, VG, HG and RA hold the left, right, top and bottom margins. Yline holds the factor in
    // thousandths, so 1500 is read as 1.5.
    setHeader({{"Größe", 0}, {"VG", 3}, {"HG", 5}, {"RA", 120}, {"Yline", 1500}});
    // With a grid on, 0 and 3 are both raised to 5, and 5 stays. The upper limit cuts 120 to 100.
    Map->Grid = 20;
    Get_Druckeinstellung();
    EXPECT_EQ(nRandLinks, 5);
    EXPECT_EQ(nRandRechts, 5);
    EXPECT_EQ(nRandOben, 5);
    EXPECT_EQ(nRandUnten, 100);
    EXPECT_DOUBLE_EQ(doc::dDruckfaktor, 1.5);
    // The printer's strips: half the paper less the printable area.
    EXPECT_NEAR(dHardclipLR, 4.3, 1e-4);
    EXPECT_NEAR(dHardclipOU, 4.2, 1e-4);

    // The same header read again without a grid gives 0 and 3, so the raised margins were not
    // written back to it.
    Map->Grid = 0;
    Get_Druckeinstellung();
    EXPECT_EQ(nRandLinks, 0);
    EXPECT_EQ(nRandRechts, 3);
}

TEST_F(PrintTest, StoredOrientationSetsThePrinter)
{
    struct Case {
        int xline;
        int orientation;
    };
    // Landscape comes second on purpose: the portrait expected for 3 then has to be set by the
    // call and cannot be left over from the start.
    for (const Case& c : {Case{0, vbPRORPortrait}, Case{2, vbPRORLandscape}, Case{3, vbPRORPortrait},
                          Case{1, vbPRORPortrait}}) {
        setHeader({{"Xline", c.xline}});
        Get_Druckeinstellung();
        EXPECT_EQ(Printer.Orientation(), c.orientation) << c.xline;
    }
}

TEST_F(PrintTest, LineWidthIsAtLeastOneDotAndATenthOfAMillimetre)
{
    mapSize(200, 100);
    doc::dDruckfaktor = 1;
    // A width of 0 still has to print. One dot at 600 dpi is only about 0.04 mm, so the 0.1 mm
    // expected below is a minimum of its own and not the dot converted.
    Map->DrawBreite = 0;
    Set_Druckseite();
    EXPECT_EQ(nPrtDrawWidth, 1);
    EXPECT_EQ(Printer.DrawWidth(), 1);
    EXPECT_FLOAT_EQ(dPrtLineWidthX, 0.1f);
    EXPECT_FLOAT_EQ(dPrtLineWidthY, 0.1f);

    // 10 map pixels of 0.2 mm at factor 1 on 600 dpi: 2 mm, 47 dots.
    Map->DrawBreite = 10;
    mapSize(200, 150);
    // 200 / 1000 and 150 / 750 both give 0.2 mm a pixel. The 2 mm line is 2 × 600 / 25.4 = 47.24
    // dots, rounded to 47.
    doc::nMapWidth = 1000;
    doc::nMapHeight = 750;
    Set_Druckseite();
    EXPECT_EQ(nPrtDrawWidth, 47);
    EXPECT_NEAR(dPrtLineWidthX, 2.0, 0.02);
}

TEST_F(PrintTest, PageWalkCutsTheMapIntoPages)
{
    mapSize(250, 120);
    doc::dDruckfaktor = 2;
    dDruckBreite = 190;
    dDruckHoehe = 277;
    Start_PageWalk();
    // The row is taken first, then the X calls walk along it. At factor 2 the 277 mm of paper hold
    // 138.5 mm of map, more than the 120 there are, so one row takes the full height and prints
    // 240 mm.
    Next_Seite(QStringLiteral("Y"));
    EXPECT_FLOAT_EQ(float(dPrtStepY), 120);
    EXPECT_FLOAT_EQ(dSeiteDruckHoehe, 240);
    struct Page {
        float minX;
        float step;
        float printed;
    };
    // A 190 mm page holds 95 mm of map at factor 2. Two full pages reach 190 of the 250 mm, and
    // the third takes the remaining 60, printed 120 mm wide.
    const Page pages[] = {{0, 95, 190}, {95, 95, 190}, {190, 60, 120}};
    for (const Page& p : pages) {
        Next_Seite(QStringLiteral("X"));
        EXPECT_FLOAT_EQ(float(dPrtMinX), p.minX);
        EXPECT_FLOAT_EQ(float(dPrtStepX), p.step);
        EXPECT_FLOAT_EQ(dSeiteDruckBreite, p.printed);
    }
    EXPECT_FLOAT_EQ(dRestBreite, 0);
    EXPECT_EQ(nPrintState, 3);
    // The used-up row starts over at the left.
    Next_Seite(QStringLiteral("X"));
    EXPECT_FLOAT_EQ(float(dPrtMinX), 0);
    EXPECT_FLOAT_EQ(float(dPrtStepX), 95);
}

TEST_F(PrintTest, NoPrintableAreaCountsOnePageAndReturns)
{
    usePrinter(148, 210, QStringLiteral("Testdrucker A5"));
    mapSize(400, 100);
    doc::dDruckfaktor = 1;
    // Margins of 100 + 100 on 148 mm leave a negative width. The page counts must still come out
    // as 1, and the dots per millimetre must still be set.
    nRandLinks = 100;
    nRandRechts = 100;
    nRandOben = nRandUnten = 0;
    Set_Druckseite();
    EXPECT_LT(dDruckBreite, 0);
    EXPECT_EQ(Map->X_Seiten, 1);
    EXPECT_EQ(Map->Y_Seiten, 1);
    EXPECT_GT(dPrtDotsPerMmX, 0);
    // The page grid is left as it was, also when it reads the stored margins.
    setHeader({{"Größe", 100}, {"VG", 100}});
    // The 7 is a marker: finding it unchanged shows that Set_Seitenraster did not rebuild the
    // borders. The header carries the same two margins, so reading them again yields no width
    // either.
    arrPageX = {7};
    Set_Seitenraster();
    EXPECT_EQ(arrPageX, std::vector<int>{7});
}

TEST_F(PrintTest, SavingStoresFactorAndFontFactorAndLeavesTheGridFlag)
{
    setHeader({{"Typ", -2}});
    Printer.setOrientation(vbPRORLandscape);
    doc::dDruckfaktor = 1.5;
    // The text has a decimal comma, but the stored cell is expected with a point and a leading
    // space, and dSchriftFaktor as the number 1.5.
    previewLink().fontFactorText = [] { return QStringLiteral("1,5"); };
    EXPECT_TRUE(Save_Druckeinstellung());
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    // Saving only marks the table as dirty; the rows reach the database file with this flush, so
    // it has to come before the file is read back.
    ASSERT_FALSE(doc::Flush_Tabelle().has_value());
    const QStringList rows = fixture::mapRows(mdb);
    ASSERT_FALSE(rows.isEmpty());
    const QStringList head = rows.first().split(QLatin1Char('|'));
    ASSERT_EQ(head.size(), 12);
    EXPECT_EQ(head[9], QStringLiteral("2"));  // Xline
    EXPECT_EQ(head[10], QStringLiteral("1500"));  // Yline
    EXPECT_EQ(head[11], QStringLiteral("-2"));  // Typ, the grid flag, untouched
    QString qdata;
    for (const QString& line : fixture::dump(mdb))
        if (line.startsWith(QLatin1String("Qdata: ")) && qdata.isEmpty())
            qdata = line;
    const QStringList cells = qdata.mid(7).split(QLatin1Char('|'));
    EXPECT_TRUE(cells.contains(QStringLiteral("FSZ"))) << qdata.toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral(" 1.5"))) << qdata.toStdString();
    EXPECT_DOUBLE_EQ(doc::dSchriftFaktor, 1.5);
}

TEST_F(PrintTest, AFailedHeaderWriteIsShownAndReported)
{
    doc::rsMapData.Close();
    // The answer has to be queued before the save, because the message comes up inside that call.
    // The closed recordset makes the header write fail, which must show in the return value as
    // well.
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_FALSE(Save_Druckeinstellung());
    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text.startsWith(QStringLiteral("Druckfaktor nicht gesichert ")));
    EXPECT_EQ(shown->title, QStringLiteral("Programmfehler"));
}

TEST_F(PrintTest, PageGridBordersAreWholeMapPixelsPerPrintableWidth)
{
    usePrinter(120, 200);
    mapSize(250, 150);
    nRandLinks = 10;
    nRandRechts = 10;
    nRandOben = nRandUnten = 0;
    doc::dDruckfaktor = 1;
    // A width of 0 makes Set_Seitenraster work out the printable area itself, here 120 - 10 - 10 =
    // 100 mm.
    dDruckBreite = 0;  // not computed yet
    setHeader({{"Größe", 10}, {"VG", 10}, {"HG", 0}, {"RA", 0}, {"Yline", 1000}});
    Set_Seitenraster();
    EXPECT_FLOAT_EQ(dDruckBreite, 100);
    EXPECT_FLOAT_EQ(dDruckHoehe, 200);
    // The map picture is 1000 × 750 pixels: 0.25 mm a pixel across, 0.2 down.
    EXPECT_EQ(doc::nMapWidth, 1000);
    EXPECT_EQ(Map->X_Seiten, 3);
    EXPECT_EQ(Map->Y_Seiten, 1);
    // 100 mm at 0.25 mm a pixel is 400 pixels, and 200 mm at 0.2 is 1000. The last border is not
    // cut to the picture: 1200 lies beyond its 1000 pixels across, and 1000 beyond its 750 down.
    EXPECT_EQ(arrPageX, (std::vector<int>{400, 800, 1200}));
    EXPECT_EQ(arrPageY, (std::vector<int>{1000}));
}

TEST_F(PrintTest, PrinterChoiceIsSavedAndRecountedOnlyWhenItChanged)
{
    int recounts = 0;
    previewLink().calcPages = [&] { ++recounts; };
    QString shownPrinter;
    previewLink().showPrinter = [&](const QString& text) { shownPrinter = text; };
    // What the user chooses in the set-up dialog; nullopt cancels.
    std::optional<std::pair<int, QString>> choice;
    int presetSeen = 0;
    QPrinter* printerSeen = nullptr;
    // Stands in for the dialog: it notes what the program passed in, then either returns false as
    // Cancel does or fills in the choice and returns true.
    ui::setPrinterSetupHandler([&](ui::PrinterSetupRequest& r) {
        presetSeen = r.orientation;
        printerSeen = r.printer;
        if (!choice)
            return false;
        r.orientation = choice->first;
        r.deviceName = choice->second;
        return true;
    });

    // Accepting the portrait orientation that was preset counts as no change, so there is no
    // recount and no new printer text.
    choice = std::make_pair(int(vbPRORPortrait), QString());
    Set_Drucker();
    EXPECT_EQ(presetSeen, vbPRORPortrait);
    EXPECT_EQ(printerSeen, &Printer.device());
    EXPECT_EQ(recounts, 0);
    EXPECT_TRUE(shownPrinter.isEmpty());

    choice = std::make_pair(int(vbPRORLandscape), QStringLiteral("Büro"));
    Set_Drucker();
    // One accepted change calls the recount twice, so the total is 2 and has to stay there after
    // the cancelled dialog below.
    EXPECT_EQ(recounts, 2);
    EXPECT_EQ(shownPrinter, QStringLiteral("Drucker:") + QChar(13) + QStringLiteral("Büro"));
    EXPECT_EQ(Printer.DeviceName(), QStringLiteral("Büro"));
    EXPECT_EQ(Printer.Orientation(), vbPRORLandscape);
    EXPECT_EQ(header("Xline").toInt(), 2);

    // Cancelling changes nothing.
    choice.reset();
    Set_Drucker();
    // The preset is now landscape, so the dialog opens with the orientation accepted last time.
    EXPECT_EQ(presetSeen, vbPRORLandscape);
    EXPECT_EQ(recounts, 2);
    EXPECT_EQ(Printer.Orientation(), vbPRORLandscape);
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

TEST_F(PrintTest, PageCutLinesLieOnThePageBorders)
{
    usePrinter(120, 200);
    setHeader({{"Größe", 10}, {"VG", 10}, {"HG", 0}, {"RA", 0}, {"Yline", 1000}});
    dDruckBreite = 0;
    Set_Seitenraster();
    ASSERT_GE(arrPageX.size(), 2u);
    EXPECT_EQ(arrPageX[0], int(std::nearbyint(100 / dPrintMmPerPixX)));
    // The flag must be set before the redraw, since the picture examined below is taken from what
    // that draws.
    frmMDI->Blattschnittlinien = true;
    mapview::Redraw_Map();
    forms::Map& m = *Map;
    const QImage shown = m.surface().screenImage();
    // Converts the first border from map pixels to a column of the shown picture. The check after
    // it keeps the pixel reads to the right inside the image.
    const int x = int(std::lround((arrPageX[0] - m.SX) / m.Bzf));
    ASSERT_LT(x + 40, shown.width());
    const int y = shown.height() / 2;
    // The colour 30 columns to the right serves as the plain map. The columns at +40 and -30 must
    // match it and only the border's own column differ, so a line drawn in the wrong place fails.
    const QRgb map = shown.pixel(x + 30, y);
    EXPECT_EQ(shown.pixel(x + 40, y), map);
    EXPECT_NE(shown.pixel(x, y), map);
    EXPECT_EQ(shown.pixel(x - 30, y), map);
}

TEST_F(PrintTest, ThePrintDialogsActOnTheProgramsPrinter)
{
    EXPECT_EQ(ui::programPrinter(), &Printer.device());
    // The pointer is compared again after the change of printer, and must be null once the printer
    // is reset, so the dialogs follow the program's current device.
    usePrinter(148, 210);
    EXPECT_EQ(ui::programPrinter(), &Printer.device());
    Printer.reset();
    EXPECT_EQ(ui::programPrinter(), nullptr);
}
