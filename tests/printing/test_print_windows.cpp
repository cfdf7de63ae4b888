// The margins dialog, the print path window, the progress window and the
// map menu's print and paint-program commands.
#include "PrintFixture.h"

#include "document/MapDocument.h"
#include "exchange/PaintPrograms.h"
#include "mainwindow/frmMDI.h"
#include "printing/PageFit.h"
#include "printing/PageSetup.h"
#include "printing/PreviewLink.h"
#include "printing/PrintWindows.h"
#include "printing/frmRand.h"

#include <QTest>
#include "platform/runtime/StringTable.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace printing;
using printfixture::PrintTest;
using printfixture::usePrinter;

namespace {

// Sends a press and then its release straight to the widget, whatever has the focus. Both halves
// matter: a push button reacts to Space on the release, so a press alone could not prove that no
// click comes through. sendEvent delivers at once, so the caller can check the result on the next
// line.
void press(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

}  // namespace

// ---------------------------------------------------------------- margins

TEST_F(PrintTest, MarginsShowTheWholeDistanceFromThePaperEdge)
{
    // The four fields hold the margins without the unprintable strip: Größe is left, VG right, HG
    // top and RA bottom, as the boxes checked below show.
    setHeader({{"Größe", 10}, {"VG", 0}, {"HG", 3}, {"RA", 100}});
    forms::frmRand& dialog = *frmRand;
    EXPECT_TRUE(frmMDI->Randfrm());
    EXPECT_EQ(dialog.Tag, QStringLiteral("Ok"));
    // 10 + 4.3, 0 + 4.3, 3 + 4.2, 100 + 4.2, each to a whole millimetre.
    EXPECT_EQ(dialog.txtLR->text(), QStringLiteral("14"));
    EXPECT_EQ(dialog.txtRR->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog.txtOR->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog.txtUR->text(), QStringLiteral("104"));
    // The bar runs against the margin: its value is 100 minus the stored millimetres. A stored 10
    // gives 90, and 91 further down means 9 stored, so 9 + 4.3 is shown as 13.
    EXPECT_EQ(dialog.scrLR->value(), 90);
    EXPECT_TRUE(dialog.Label1->text().startsWith(QStringLiteral("Der nicht bedruckbare Seitenrand beträgt:")));
    EXPECT_TRUE(dialog.Label1->text().contains(QStringLiteral(" links und rechts: 4  mm")));
    EXPECT_TRUE(dialog.Label1->text().contains(QStringLiteral(" oben und unten: 4 mm")));

    // The lower arrow narrows the margin by 1 mm: 13.3 shown as " 13".
    dialog.scrLR->setValue(91);
    EXPECT_EQ(dialog.txtLR->text(), QStringLiteral(" 13"));
    EXPECT_EQ(dialog.Tag, QStringLiteral("D"));
    // At the bottom end the notice turns red.
    dialog.scrOR->setValue(100);
    // Bar value 100 stands for a stored margin of 0, which leaves just the 4.2 mm the printer
    // cannot reach, shown as 4.
    EXPECT_EQ(dialog.txtOR->text(), QStringLiteral("  4"));
    EXPECT_EQ(dialog.Label1->palette().color(QPalette::Window), QColor(255, 0, 0));

    // Closing without taking over: asked (415), No keeps the stored margins.
    testenv::host().answerMessage(ui::vbNo);
    // The answer has to be queued before the unload, because the unload itself asks the question
    // while the Tag is "D".
    frmRand.unload();
    EXPECT_FALSE(frmMDI->Randfrm());
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Seitenränder"));
    EXPECT_EQ(nRandLinks, 10);
    EXPECT_EQ(nRandUnten, 100);
    EXPECT_EQ(header("Größe").toInt(), 10);
}

TEST_F(PrintTest, TakingOverTheStripStoresTheGridMinimum)
{
    // The typed 4,3 equals the unprintable strip on the left, so nothing would remain to store.
    // With a grid of 20 a minimum of 5 is stored instead; with no grid the 0 stays.
    struct Case {
        int grid;
        int stored;
    };
    for (const Case& c : {Case{20, 5}, Case{0, 0}}) {
        Map->Grid = c.grid;
        // The reference is fetched anew in each pass, since the unload at the end of the pass does
        // away with the form it pointed to.
        forms::frmRand& dialog = *frmRand;
        dialog.txtLR->setText(QStringLiteral("4,3"));
        testenv::host().answerMessage(ui::vbOK);
        EXPECT_TRUE(dialog.btnTake_Click());
        EXPECT_EQ(testenv::host().lastMessage()->text, vb::LoadResString(412));
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Blattränder"));
        EXPECT_EQ(header("Größe").toInt(), c.stored) << c.grid;
        EXPECT_EQ(nRandLinks, c.stored);
        // Taking over also marks the map table as changed, for both the 5 and the 0.
        EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
        frmRand.unload();
        // After a take-over the shared margins stay the stored ones.
        EXPECT_EQ(nRandLinks, c.stored);
    }
}

TEST_F(PrintTest, FocusAloneMakesClosingAsk)
{
    forms::frmRand& dialog = *frmRand;
    QFocusEvent focus(QEvent::FocusIn);
    // No value changes here: gaining the focus is enough to set the Tag to "D", and with it the
    // question on closing.
    QApplication::sendEvent(dialog.scrOR, &focus);
    EXPECT_EQ(dialog.Tag, QStringLiteral("D"));
    // The answers are used in the order they are queued. Yes goes to question 415 and starts the
    // take-over, whose own notice 412 then gets the OK.
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);
    frmRand.unload();
    const QStringList texts = testenv::host().messages();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], vb::LoadResString(415));
    EXPECT_EQ(texts[1], vb::LoadResString(412));
}

TEST_F(PrintTest, AMarginTypedAndLeftStaysAndItsBarFollows)
{
    setHeader({{"Größe", 10}, {"VG", 0}, {"HG", 3}, {"RA", 100}});
    forms::frmRand& dialog = *frmRand;
    dialog.show();
    // Typed, then Tab to its bar (which used to write the bar's old value
    // back into the box), then taken over.
    dialog.txtLR->setFocus();
    dialog.txtLR->selectAll();
    QTest::keyClicks(dialog.txtLR, QStringLiteral("24"));
    QTest::keyClick(dialog.txtLR, Qt::Key_Tab);
    QFocusEvent focus(QEvent::FocusIn);
    // The focus event is the critical step: the bar still has to follow the box at this point and
    // must not overwrite it.
    QApplication::sendEvent(dialog.scrLR, &focus);
    EXPECT_EQ(dialog.txtLR->text(), QStringLiteral("24"));
    EXPECT_EQ(dialog.scrLR->value(), 80);  // 24 - 4.3 stored as 20
    EXPECT_EQ(dialog.Tag, QStringLiteral("D"));
    // Moving the bar afterwards shows the bar's margin again.
    dialog.scrLR->setValue(81);
    // Bar value 81 means 19 stored, and 19 + 4.3 is shown as 23. The typed 24 is replaced because
    // this time the bar itself was moved.
    EXPECT_EQ(dialog.txtLR->text(), QStringLiteral(" 23"));
    dialog.txtLR->setFocus();
    dialog.txtLR->selectAll();
    QTest::keyClicks(dialog.txtLR, QStringLiteral("24"));
    QTest::keyClick(dialog.txtLR, Qt::Key_Tab);
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_TRUE(dialog.btnTake_Click());
    // 24 - 4.3 is 19.7, which is stored as 20, matching the bar value of 80 seen above.
    EXPECT_EQ(header("Größe").toInt(), 20);
}

TEST_F(PrintTest, MarginsLeavingNoPrintableAreaAreRefused)
{
    setHeader({{"Größe", 10}, {"VG", 10}});
    int previewCalls = 0;
    // Counts the calls to the preview's page calculation, so that a refused take-over can be shown
    // to stop before it reaches the preview.
    previewLink().calcPages = [&] { ++previewCalls; };
    forms::frmRand& dialog = *frmRand;
    dialog.txtLR->setText(QStringLiteral("110"));
    dialog.txtRR->setText(QStringLiteral("110"));
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_FALSE(dialog.btnTake_Click());
    EXPECT_TRUE(testenv::host().lastMessage()->text.contains(QStringLiteral("keine Fläche zum Drucken")));
    // Both fields keep their old 10, so the check on the remaining area comes before any writing
    // and no half-stored pair is left behind.
    EXPECT_EQ(header("Größe").toInt(), 10);
    EXPECT_EQ(header("VG").toInt(), 10);
    EXPECT_EQ(previewCalls, 0);
}

TEST_F(PrintTest, AFailedMarginWriteShowsNoSuccess)
{
    forms::frmRand& dialog = *frmRand;
    // With the record set closed the write has to fail. The dialog must then return false and
    // report the failure in place of the usual success notice.
    doc::rsMapData.Close();
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_FALSE(dialog.btnTake_Click());
    const QString text = testenv::host().lastMessage()->text;
    EXPECT_FALSE(text.contains(QStringLiteral("abgespeichert")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Die Randeinstellungen konnten nicht gespeichert werden:")));
}

TEST_F(PrintTest, OpenMarginsDialogGivesTheLeftMargin)
{
    setHeader({{"Größe", 30}});
    forms::frmRand& dialog = *frmRand;
    dialog.txtLR->setText(QStringLiteral("12"));
    Get_Druckeinstellung();
    // The open dialog wins over the stored 30, and the typed 12 is passed on as it stands, without
    // taking off the 4.3 mm strip.
    EXPECT_EQ(nRandLinks, 12);
}

// ---------------------------------------------------------------- print path, progress

TEST_F(PrintTest, PrintPathIsKeptWhileTheProgramRuns)
{
    EXPECT_FALSE(frmMDI->DruckVelkor);
    frmMDI->mnuDruckpfad->trigger();
    ASSERT_TRUE(frmDruckpfad.loaded());
    EXPECT_TRUE(frmDruckpfad->optDruckdirekt->isChecked());
    frmDruckpfad->optDruckVelkor->click();
    EXPECT_TRUE(frmMDI->DruckVelkor);
    // The close box keeps the option clicked last.
    frmDruckpfad->close();
    // A deferred delete stays in the queue until it is delivered, so it is forced here. Without
    // this the form could still count as loaded in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmDruckpfad.loaded());
    EXPECT_TRUE(frmMDI->DruckVelkor);

    frmMDI->mnuDruckpfad->trigger();
    EXPECT_TRUE(frmDruckpfad->optDruckVelkor->isChecked());
    EXPECT_FALSE(frmDruckpfad->optDruckdirekt->isChecked());
    frmDruckpfad->optDruckdirekt->click();
    frmDruckpfad->btnTake->click();
    // After the button the form is gone at once, with no queued events to deliver first.
    EXPECT_FALSE(frmDruckpfad.loaded());
    EXPECT_FALSE(frmMDI->DruckVelkor);
}

TEST_F(PrintTest, ProgressWindowCancelsByEscOrButtonAndSwallowsKeys)
{
    forms::frmPRN& prn = *frmPRN;
    EXPECT_FALSE(prn.Abbruch);
    EXPECT_EQ(prn.windowTitle(), QStringLiteral("Drucken"));
    int clicks = 0;
    QObject::connect(prn.butCMD, &QPushButton::clicked, [&] { ++clicks; });
    // A space on the button would click it: no key reaches the button.
    press(prn.butCMD, Qt::Key_Space, QStringLiteral(" "));
    press(prn.butCMD, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(prn.Abbruch);
    press(prn.butCMD, Qt::Key_Escape);
    EXPECT_TRUE(prn.Abbruch);
    press(prn.butCMD, Qt::Key_Escape);
    // A second Esc and a click after the cancel must leave Abbruch set: it is a latch, not a
    // toggle.
    prn.butCMD->click();
    EXPECT_TRUE(prn.Abbruch);

    // It closes with the map window.
    Map.unload();
    // Asks the form holder and not prn, because that reference is no longer valid once the window
    // has been unloaded.
    EXPECT_FALSE(frmPRN.loaded());
}

// ---------------------------------------------------------------- map menu

TEST_F(PrintTest, ReduceStaysHiddenAndDoesNothing)
{
    EXPECT_FALSE(frmMDI->mnuMapReduz->isVisible());
    frmMDI->mnuMapReduz->trigger();
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

TEST_F(PrintTest, PaintProgramOpenTakesTheMapPath)
{
    testenv::host().answerMessage(ui::vbNo);  // no programs listed yet: no search now
    frmMDI->mnuMalprgOpen->trigger();
    ASSERT_TRUE(frmMalprgOpen.loaded());
    // The Tag carries the map's path over to the window that opens the paint program.
    EXPECT_EQ(frmMalprgOpen->Tag, doc::strMapPath);
    EXPECT_EQ(frmMalprgOpen->Tag, map);
    frmMalprgOpen.unload();

    // With the search asked for, the search window opens instead.
    frmMDI->Malprog = true;
    testenv::host().answerMessage(ui::vbNo);
    frmMDI->mnuMalprgOpen->trigger();
    EXPECT_FALSE(frmMalprgOpen.loaded());
    EXPECT_TRUE(frmMalprg.loaded());
}

// ---------------------------------------------------------------- page counts

TEST(PageFit, CountsAreListedUntilOneExceedsFifty)
{
    struct Case {
        std::vector<std::pair<float, int>> steps;  // from this factor on, this many pages
        // A count is listed only when a larger one of at most 50 follows. In the first case 4 is
        // followed by 56, so it is left out; in the second 8 is followed by 50 and is listed, but
        // 50 has no successor. A count that never changes gives an empty list.
        std::vector<int> listed;
    };
    const Case cases[] = {
        {{{0, 1}, {1.234f, 2}, {2.5f, 4}, {3.1f, 56}}, {1, 2}},
        {{{0, 1}, {1.234f, 2}, {2.5f, 4}, {3.1f, 8}, {3.2f, 50}}, {1, 2, 4, 8}},
        {{{0, 1}}, {}},
    };
    for (const Case& c : cases) {
        // Stands in for the real page count. The small tolerance keeps a factor exactly on a step
        // with the lower count: 1.234 still gives 1 page, 1.235 gives 2.
        auto countAt = [&c](float f) {
            int n = 0;
            for (const auto& s : c.steps)
                if (f > s.first + 1e-6f)
                    n = s.second;
            return n;
        };
        std::vector<PageFit> fits;
        Find_PageFits(countAt, fits);
        std::vector<int> listed;
        for (const PageFit& p : fits)
            listed.push_back(p.pages);
        EXPECT_EQ(listed, c.listed);
    }
}

TEST(PageFit, FactorsAreTheLargestToThreeDecimals)
{
    // 1 page up to 1.234, 2 up to 2.5, then 4, then 56: "1" and "2" listed.
    auto countAt = [](float f) {
        // The limit lies halfway between two steps of 0.001, so 1.234 is the last factor with one
        // page and 1.235 already needs two. The tolerance of 1e-4 below is finer than a step, so a
        // neighbouring factor would fail.
        if (f <= 1.2345f)
            return 1;
        if (f <= 2.5005f)
            return 2;
        if (f <= 3.0f)
            return 4;
        return 56;
    };
    std::vector<PageFit> fits;
    Find_PageFits(countAt, fits);
    ASSERT_EQ(fits.size(), 2u);
    EXPECT_EQ(fits[0].pages, 1);
    EXPECT_NEAR(fits[0].factor, 1.234, 1e-4);
    EXPECT_EQ(fits[1].pages, 2);
    EXPECT_NEAR(fits[1].factor, 2.5, 1e-4);
}

TEST(PageFit, NeverMoreThanTenEntries)
{
    std::vector<PageFit> fits;
    // The count rises by one every 0.25, so the tenth entry is reached at about 11 pages. That is
    // far below fifty, which leaves the limit of ten entries as the one that ends the list.
    Find_PageFits([](float f) { return 1 + int(f * 4); }, fits);
    EXPECT_EQ(fits.size(), 10u);
}

TEST_F(PrintTest, PageCountsOfTheOpenMap)
{
    // 200 × 100 mm on 100 × 277 mm: one page up to factor 0.5, two up to 1.
    usePrinter(100, 277);
    mapSize(200, 100);
    // Without margins the sums stay simple: at factor 0.5 the map is 100 mm wide and fills one
    // page across, at 1.0 it is 200 mm wide and fills two.
    nRandLinks = nRandRechts = nRandOben = nRandUnten = 0;
    // 1.7 differs from both factors expected below, so a trial value left behind by the
    // calculation would show in the last check.
    doc::dDruckfaktor = 1.7;
    Calc_PageFits();
    ASSERT_GE(arrPageFit.size(), 2u);
    EXPECT_EQ(arrPageFit[0].pages, 1);
    EXPECT_NEAR(arrPageFit[0].factor, 0.5, 1e-4);
    EXPECT_EQ(arrPageFit[1].pages, 2);
    EXPECT_NEAR(arrPageFit[1].factor, 1.0, 1e-4);
    EXPECT_DOUBLE_EQ(doc::dDruckfaktor, 1.7);
}

// The margins dialog and the progress window as they show (VK_SCREENSHOT_PRINT
// names a folder for frmRand.png and frmPRN.png).
TEST_F(PrintTest, ScreenshotOfTheMarginsAndProgressWindows)
{
    // If the variable is not set the folder is empty: the windows are still drawn and checked, but
    // no file is written.
    const QString folder = QString::fromLocal8Bit(qgetenv("VK_SCREENSHOT_PRINT"));
    setHeader({{"Größe", 10}, {"VG", 10}, {"HG", 10}, {"RA", 10}});
    forms::frmRand& dialog = *frmRand;
    dialog.show();
    forms::frmPRN& prn = *frmPRN;
    prn.show();
    prn.Print(QStringLiteral("  Die Druckseite   "));
    prn.Print(QStringLiteral("  wird vorbereitet."));
    prn.Print(QStringLiteral("  Bitte warten !"));
    prn.Print(QStringLiteral("* * *"), false);
    // Lets pending layout and paint events run before the windows are grabbed.
    QCoreApplication::processEvents();
    const QImage rand = dialog.grab().toImage();
    const QImage progress = prn.grab().toImage();
    EXPECT_FALSE(rand.isNull());
    // The progress window is blue.
    EXPECT_EQ(QColor(progress.pixel(2, progress.height() / 2)), QColor(0, 0, 255));
    // Saving does not create the folder, so it has to exist already or these two checks fail.
    if (!folder.isEmpty()) {
        EXPECT_TRUE(rand.save(folder + QStringLiteral("/frmRand.png")));
        EXPECT_TRUE(progress.save(folder + QStringLiteral("/frmPRN.png")));
    }
}
