// The colour-depth hint with the first tip of the tips file.
#include "mainwindow/Settings.h"
#include "mainwindow/frmMDI.h"
#include "mainwindow/frmTipps.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/VbError.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QGuiApplication>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// The parser cases and the hint tests read the same path, so a test that depends on the content
// writes its own lines first.
void writeTips(const QStringList& lines)
{
    vb::writeTextLines(tipps::tipsFile(), lines);
}

struct TipCase {
    const char* name;
    QStringList lines;
    QString tip;
};

class FirstTip : public ::testing::TestWithParam<TipCase> {};

// Lines are joined exactly as they stand: "Öffnen Sie " ends in a blank, so adding "eine Karte."
// gives a proper sentence, while "eins" and "zwei" become "einszwei".
TEST_P(FirstTip, IsTheLinesBetweenTipp1AndTipp2Joined)
{
    writeTips(GetParam().lines);
    EXPECT_EQ(tipps::firstTip(tipps::tipsFile()), GetParam().tip);
}

// A marker counts anywhere in a line, as "** Tipp 1 **" shows. The end marker wins even before a
// start was seen, so "Tipp 2", "Tipp 1", "a" gives an empty tip. "Tipp 11" contains "Tipp 1" but
// comes after the start, so it stays as text. The names become part of the test names, so they
// must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Files, FirstTip,
    ::testing::Values(
        TipCase{"TwoLines", {"Kopf", "Tipp 1", "Öffnen Sie ", "eine Karte.", "Tipp 2", "Zweiter"},
                "Öffnen Sie eine Karte."},
        TipCase{"JoinedWithoutSeparator", {"Tipp 1", "eins", "zwei", "Tipp 2"}, "einszwei"},
        TipCase{"NoTipp1", {"Kopf", "Text", "Tipp 2", "mehr"}, ""},
        TipCase{"NoTipp2", {"Tipp 1", "a", "b"}, "ab"},
        TipCase{"Tipp2BeforeTipp1", {"Tipp 2", "Tipp 1", "a"}, ""},
        TipCase{"Tipp1InsideALine", {"** Tipp 1 **", "a", "** Tipp 2 **"}, "a"},
        TipCase{"LaterTipp1LinesAreText", {"Tipp 1", "a", "Tipp 11", "Tipp 2"}, "aTipp 11"}),
    [](const auto& info) { return std::string(info.param.name); });

// The test needs the tips file to be absent when it starts; a leftover file would let the call
// return and reach FAIL().
TEST(FirstTip, AMissingFileIsError53)
{
    try {
        tipps::firstTip(tipps::tipsFile());
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

TEST(FirstTip, TheDeliveredTipsFileHasAFirstTip)
{
    const QString tip = tipps::firstTip(QStringLiteral(VK_BIN_DIR "/Tipps.txt"));
    EXPECT_TRUE(tip.startsWith(QStringLiteral("Eine Karte öffnen Sie über das Menü 'Karte - Öffnen'")))
        << tip.toStdString();
    EXPECT_FALSE(tip.contains(QStringLiteral("Tipp 2")));
    // Windows line ends must not leave a carriage return in the joined text.
    EXPECT_FALSE(tip.contains(QLatin1Char('\r')));
}

// The two line breaks at the end put the tip after a blank line; the tests append the expected tip
// directly to this text.
const QString kHint4000x2000 = QStringLiteral(
    "\n Kartengröße:\n\nBreite (Pixel):  4000\nHöhe (Pixel):  2000\nderzeit eingestellte Farbtiefe der "
    "Grafikkarte = 32Bits pro Pixel.\n\n");

TEST(Hint, ShowsMapSizeDepthAndFirstTip)
{
    writeTips({"Tipp 1", "Grob zeichnen.", "Tipp 2", "Nie gezeigt."});
    frmMDI->ShowTipps = true;
    tipps::showHint(32, 4000, 2000);
    // The checks below all go through the form, so the test stops here if no window was created.
    ASSERT_TRUE(frmTipps.loaded());
    EXPECT_TRUE(frmTipps->isVisible());
    EXPECT_FALSE(frmTipps->isModal());
    EXPECT_TRUE(frmTipps->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(frmTipps->windowTitle(), QStringLiteral("Tipps & Tricks: Große Bitmap und viele Bildschirmfarben"));
    EXPECT_EQ(frmTipps->lblTipp->text(), kHint4000x2000 + QStringLiteral("Grob zeichnen."));
}

TEST(Hint, ASecondMapShowsItsTextInTheSameWindow)
{
    writeTips({"Tipp 1", "t"});
    frmMDI->ShowTipps = true;
    tipps::showHint(16, 4000, 2000);
    // Keeps the address of the form itself, so that a replaced window would be noticed after the
    // second call.
    forms::frmTipps* first = &*frmTipps;
    tipps::showHint(16, 8000, 3000);
    EXPECT_EQ(&*frmTipps, first);
    EXPECT_TRUE(frmTipps->lblTipp->text().contains(QStringLiteral("Breite (Pixel):  8000")));
}

// Each step leaves just one reason for showing nothing: 8 bits, then the switch, then the missing
// file. The switch goes back on before the file is removed. The missing file, an error 53 in
// firstTip, must not lead to a message here.
TEST(Hint, NothingAt8BitsOrWithoutTipsOrTipsFile)
{
    writeTips({"Tipp 1", "t"});
    frmMDI->ShowTipps = true;
    tipps::showHint(8, 4000, 2000);
    EXPECT_FALSE(frmTipps.loaded());
    frmMDI->ShowTipps = false;
    tipps::showHint(32, 4000, 2000);
    EXPECT_FALSE(frmTipps.loaded());
    frmMDI->ShowTipps = true;
    QFile::remove(tipps::tipsFile());
    tipps::showHint(32, 4000, 2000);
    EXPECT_FALSE(frmTipps.loaded());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// With the tips off, the depth must still be filled in; it starts at 0 so that an untouched
// variable fails the comparison.
TEST(Hint, TheDepthComesFromTheScreen)
{
    frmMDI->ShowTipps = false;
    qint16 depth = 0;
    Show_FarbtiefeTipp(depth, 4000, 2000);
    EXPECT_EQ(depth, QGuiApplication::primaryScreen()->depth());
}

TEST(Hint, CloseAndHelpButtons)
{
    writeTips({"Tipp 1", "t"});
    frmMDI->ShowTipps = true;
    tipps::showHint(32, 10, 10);
    frmTipps->cmdHelp->click();
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Help).size(), 1);
    frmTipps->cmdClose->click();
    // Deferred deletion waits for an event loop, which the test doesn't run, so the pending
    // deletions are delivered by hand before loaded() is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmTipps.loaded());
    EXPECT_TRUE(frmMDI->ShowTipps);
}

TEST(Hint, NeverAgainSwitchesTheTipsOffForGood)
{
    writeTips({"Tipp 1", "t"});
    vb::writeTextLines(mainwindow::iniPath(), {"TLB: vbAlignTop", "Tipps: TippsYes"});
    frmMDI->ShowTipps = true;
    tipps::showHint(32, 10, 10);
    frmTipps->cmdNever->click();
    EXPECT_FALSE(frmMDI->ShowTipps);
    // Only the Tipps line may change; the other setting and the order of lines must survive the
    // rewrite.
    EXPECT_EQ(vb::readTextLines(mainwindow::iniPath()), (QStringList{"TLB: vbAlignTop", "Tipps: TippsNo"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmTipps.loaded());
    // Same arguments as the call that opened the window, so only the cleared switch can keep it
    // closed.
    tipps::showHint(32, 10, 10);
    EXPECT_FALSE(frmTipps.loaded());
}

}  // namespace

namespace {

// The label's whole text lies within the part of the window that shows it.
bool wholeTextShown()
{
    QLabel* label = frmTipps->lblTipp;
    const QWidget* viewport = label->parentWidget();
    // The height the wrapped text needs at the label's present width. Both the label and its
    // parent must offer it, and y() must be 0, or part of the text would be cut off or scrolled
    // away.
    const int needed = label->heightForWidth(label->width());
    return label->height() >= needed && label->y() == 0 && viewport->height() >= needed;
}

}  // namespace

// The hint with a long first tip shows all of it: the window grows to fit
// the text, within the screen.
TEST(Hint, TheWholeTipIsShown)
{
    QStringList tip{"Tipp 1"};
    for (int i = 0; i < 8; ++i)
        tip << QStringLiteral("Große Karten mit vielen Farben brauchen viel Speicher und Zeit beim Neuzeichnen. ");
    // "ENDE" closes the tip, so finding it at the end of the label shows that no later line was
    // lost.
    tip << QStringLiteral("ENDE") << QStringLiteral("Tipp 2");
    writeTips(tip);
    frmMDI->ShowTipps = true;
    tipps::showHint(32, 6000, 4000);
    // Lets pending layout and resize events run before sizes are measured.
    QApplication::processEvents();
    ASSERT_TRUE(frmTipps->lblTipp->text().endsWith(QStringLiteral("ENDE")));
    EXPECT_TRUE(wholeTextShown());
    const QRect screen = frmTipps->screen()->availableGeometry();
    // The frame includes the title bar, and contains() checks the position as well as the size.
    EXPECT_TRUE(screen.contains(frmTipps->frameGeometry())) << frmTipps->height();
}

// A tip taller than the screen scrolls; the window stays on the screen.
TEST(Hint, ATipTallerThanTheScreenScrolls)
{
    QStringList tip{"Tipp 1"};
    for (int i = 0; i < 200; ++i)
        tip << QStringLiteral("Eine sehr lange Zeile des Tipps, die umbrochen werden muss, damit sie passt. ");
    // There is no "Tipp 2" line, so all 200 lines belong to the tip.
    writeTips(tip);
    frmMDI->ShowTipps = true;
    tipps::showHint(32, 6000, 4000);
    QApplication::processEvents();
    const QRect screen = frmTipps->screen()->availableGeometry();
    EXPECT_LE(frmTipps->frameGeometry().height(), screen.height());
    auto* area = frmTipps->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    // A maximum above 0 means the content is taller than the visible area.
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
}
