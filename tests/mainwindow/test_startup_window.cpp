// The start window: its texts, layout, the start button and the butterfly.
#include "mainwindow/frmMDI.h"
#include "common/ProgramIcon.h"
#include "mainwindow/frmMapStart.h"
#include "platform/runtime/App.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/Screen.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QIcon>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace {

using startwindow::Flight;
using startwindow::Rect;

// Title and button as a 1000 x 800-pixel window lays them out (twips).
const Rect kTitle{5812, 3563, 3375, 2775};
const Rect kButton{6054, 6338, 2892, 612};
constexpr int kW = 15000;
constexpr int kH = 12000;

struct TickCase {
    const char* name;
    Rect before;
    int vert, horiz, bsize;  // steps before the tick
    Rect after;
    int vertAfter, horizAfter, interval;
};

class Tick : public ::testing::TestWithParam<TickCase> {};

TEST_P(Tick, MovesAsTheRulesSay)
{
    const TickCase& c = GetParam();
    Flight f;
    f.bfly1 = c.before;
    f.Vert = c.vert;
    f.Horiz = c.horiz;
    f.BSize = c.bsize;
    startwindow::tick(f, kTitle, kButton, kW, kH);
    EXPECT_EQ(f.bfly1, c.after);
    EXPECT_EQ(f.Vert, c.vertAfter);
    EXPECT_EQ(f.Horiz, c.horizAfter);
    EXPECT_EQ(f.interval, c.interval);
    // The second picture takes the first one's place before the move.
    EXPECT_EQ(f.bfly2.width, c.after.width);
    EXPECT_EQ(f.bfly2.top, c.after.top - c.vertAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Tick,
    ::testing::Values(
        // At the top edge: down slowly, right fast.
        TickCase{"TopEdge", {100, 5, 972, 972}, 10, 10, 5, {180, 25, 977, 977}, 20, 80, 150},
        // At the bottom edge: up and right.
        TickCase{"BottomEdge", {100, 10900, 972, 972}, 10, 10, 5, {140, 10860, 977, 977}, -40, 40, 150},
        // Wholly above the title: down, same horizontal step.
        TickCase{"AboveTitle", {100, 1000, 972, 972}, 10, 33, 5, {133, 1020, 977, 977}, 20, 33, 150},
        // Below title and button height: right by 30.
        TickCase{"BelowTitle", {100, 7000, 972, 972}, 10, 10, 5, {130, 7010, 977, 977}, 10, 30, 150},
        // Level with the title, left of it: the steps stay.
        TickCase{"LeftOfTitle", {1000, 4000, 972, 972}, 12, 13, 5, {1013, 4012, 977, 977}, 12, 13, 150},
        // Level with the title and overlapping it, above the button's top:
        // put against the title's left edge, then moved; two seconds' pause.
        TickCase{"OverTitle", {6000, 4000, 972, 972}, 12, 13, 5, {4835, 4040, 977, 977}, 40, -5, 2000},
        // Right of the title: right by 50.
        TickCase{"RightOfTitle", {9500, 4000, 972, 972}, 12, 13, 5, {9550, 4012, 977, 977}, 12, 50, 150},
        // Level with the button, beside it, below the title: right by 10.
        TickCase{"BesideButton", {1000, 6400, 500, 500}, 12, 13, 5, {1010, 6412, 505, 505}, 12, 10, 150},
        // Past the left edge: right by 50.
        TickCase{"LeftEdge", {5, 1000, 972, 972}, 10, 10, 5, {55, 1020, 977, 977}, 20, 50, 150},
        // Past the right edge: in again from the left.
        TickCase{"RightEdge", {14100, 1000, 972, 972}, 10, 10, 5, {-990, 1020, 977, 977}, 20, 10, 150}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Flight, SizeSwingsBetween147And1202AndStaysSquare)
{
    Flight f;
    f.bfly1 = {100, 1000, 972, 972};
    std::set<int> widths;
    for (int i = 0; i < 1000; ++i) {
        f.bfly1.top = 1000;  // keep it in open space
        f.bfly1.left = 100;
        startwindow::tick(f, kTitle, kButton, kW, kH);
        widths.insert(f.bfly1.width);
        ASSERT_EQ(f.bfly1.width, f.bfly1.height);
    }
    EXPECT_EQ(*widths.begin(), 147);
    EXPECT_EQ(*widths.rbegin(), 1202);
}

TEST(Flight, ThePicturesTakeTurns)
{
    Flight f;
    f.bfly1 = {100, 1000, 972, 972};
    startwindow::tick(f, kTitle, kButton, kW, kH);
    EXPECT_FALSE(f.bfly1Visible);
    EXPECT_TRUE(f.bfly2Visible);
    startwindow::tick(f, kTitle, kButton, kW, kH);
    EXPECT_TRUE(f.bfly1Visible);
    EXPECT_FALSE(f.bfly2Visible);
}

TEST(Butterfly, TwoFramesOf77PixelsIn16ColoursOnGrey)
{
    const QImage spread = programicon::butterfly(1);
    const QImage folded = programicon::butterfly(2);
    for (const QImage& frame : {spread, folded}) {
        EXPECT_EQ(frame.size(), QSize(77, 77));
        EXPECT_EQ(frame.format(), QImage::Format_Indexed8);
        EXPECT_LE(frame.colorCount(), 16);
        EXPECT_EQ(frame.pixel(0, 0), qRgb(192, 192, 192));
        EXPECT_EQ(frame.pixel(76, 76), qRgb(192, 192, 192));
        EXPECT_EQ(frame.pixel(38, 40), qRgb(0, 0, 0));  // the body
    }
    EXPECT_EQ(spread.pixel(10, 25), qRgb(255, 255, 0));  // a spread wing
    EXPECT_EQ(folded.pixel(10, 25), qRgb(192, 192, 192));  // folded: only grey there
}

class StartWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        frmMDI->resize(1000, 800);
        frmMDI->show();
        window = &*frmMapStart;
    }
    forms::frmMapStart* window = nullptr;
};

TEST_F(StartWindow, IsAMaximisedGreyChildWithTitleAndVersion)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->mdiArea(), frmMDI->mdiArea);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Velkor - Info"));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(window->Label1->text(), QStringLiteral("\nZuredavav mit\n\nVELKOR\n\nVersion  ") + vb::App::VersionText());
    EXPECT_EQ(window->Label1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_TRUE(window->Label1->font().bold());
    EXPECT_EQ(window->StartButton->text(), QStringLiteral("Bitte eine Karte öffnen"));
    EXPECT_EQ(window->StartButton->toolTip(), QStringLiteral("Drücken Sie hier die linke Maustaste"));
    EXPECT_EQ(window->flight.Vert, 10);
    EXPECT_EQ(window->flight.Horiz, 10);
    EXPECT_EQ(window->flight.BSize, 5);
    EXPECT_EQ(window->Timer1->interval(), 200);
    EXPECT_TRUE(window->Timer1->isActive());
}

TEST_F(StartWindow, HintNamesTheSettingsManualInTheProgramFolder)
{
    EXPECT_EQ(window->lblInfo->text(),
              QStringLiteral("Bitte klicken Sie auf das Menü 'Hilfe - Einstellungen', bzw. lesen Sie die Datei  ")
                  + vb::ProgramFolder()
                  + QStringLiteral("/Velkor-Einstellungen.pdf,\nwenn Sie unter Linux mit GNOME, KDE Plasma, Xfce "
                                   "oder einer anderen Arbeitsoberfläche arbeiten."));
    EXPECT_EQ(window->lblInfo->width(), window->width());
    EXPECT_EQ(window->lblInfo->y(), 8);
}

TEST_F(StartWindow, TitleAndButtonAreCentredAnewOnEveryResize)
{
    for (QSize size : {QSize(1000, 800), QSize(700, 500)}) {
        frmMDI->resize(size);
        QCoreApplication::processEvents();
        const int W = window->outerWidth();
        const int H = window->outerHeight();
        EXPECT_EQ(window->label1Rect.left, W / 2 - 3375 / 2);
        EXPECT_EQ(window->label1Rect.top, H / 2 - 2775 / 2 - 612);
        EXPECT_EQ(window->buttonRect.left, window->label1Rect.left + 3375 / 2 - 2892 / 2);
        EXPECT_EQ(window->buttonRect.top, window->label1Rect.top + 2775);
        EXPECT_NEAR(window->Label1->x(), vb::twipsToPixelsX(window->label1Rect.left), 1);
        EXPECT_NEAR(window->StartButton->y(), vb::twipsToPixelsY(window->buttonRect.top), 1);
    }
    // Restored, it maximises itself again.
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    frame->showNormal();
    frame->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->isMaximized());
}

TEST_F(StartWindow, StartButtonOpensTheKarteMenuWhileNoMapIsOpen)
{
    QMenu* karte = frmMDI->mnuKarte->subMenu();
    frmMDI->Karte = true;
    window->StartButton->click();
    EXPECT_FALSE(karte->isVisible());
    frmMDI->Karte = false;
    window->StartButton->click();
    EXPECT_TRUE(karte->isVisible());
    karte->close();
}

TEST_F(StartWindow, TheTimerMovesTheButterflyAndUnloadingStopsIt)
{
    const Rect before = window->flight.bfly1;
    EXPECT_EQ(before.left, 0);
    EXPECT_EQ(before.top, 0);
    window->Timer1_Timer();
    // At the top edge and the left edge: down by 20, right by 50.
    EXPECT_EQ(window->flight.bfly1.left, 50);
    EXPECT_EQ(window->flight.bfly1.top, 20);
    EXPECT_EQ(window->Timer1->interval(), 150);
    EXPECT_FALSE(window->Bfly1->isVisible());
    EXPECT_TRUE(window->Bfly2->isVisible());
    EXPECT_NEAR(window->Bfly1->x(), vb::twipsToPixelsX(50), 1);
    QTimer* timer = window->Timer1;
    int cancel = 0;
    window->Form_Unload(cancel);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(StartWindow, UnloadingRemovesItsFrame)
{
    EXPECT_EQ(frmMDI->mdiArea->subWindowList().size(), 1);
    frmMapStart.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frmMDI->mdiArea->subWindowList().isEmpty());
}

// The main window with the start window, as docs/main-window.png shows it
// (VK_SCREENSHOT names the file to write).
TEST(Screenshot, MainWindowWithTheStartWindow)
{
    const QByteArray screenshot = qgetenv("VK_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        // The picture shows a user's program folder, not a test's; only the
        // hint's text reads it here.
        vb::setProgramFolder(QStringLiteral("/home/anna/.local/share/Velkor"));
    }
    programicon::install();
    frmMDI->resize(1024, 700);
    frmMDI->show();
    forms::frmMapStart* window = &*frmMapStart;
    // A few wing beats, so the butterfly is under way.
    for (int i = 0; i < 10; ++i)
        window->Timer1_Timer();
    QCoreApplication::processEvents();
    const QImage shot = frmMDI->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(1024, 700) * frmMDI->devicePixelRatio());
    const QPoint inside = window->mapTo(&*frmMDI, QPoint(5, window->height() - 5));
    EXPECT_EQ(QColor(shot.pixel(inside)), QColor(192, 192, 192));
    if (!screenshot.isEmpty()) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(screenshot)));
    }
}

}  // namespace
