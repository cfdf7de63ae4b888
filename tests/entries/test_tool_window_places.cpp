// Where tool windows stand on the screen: placed beside what they work on
// and kept whole within the screen's available area when they open and when
// they grow; the info window's text whole in its label.
#include "entries/ColourWindow.h"
#include "entries/EntryAttributes.h"
#include "entries/FontCode.h"
#include "entries/InfoWindow.h"
#include "entries/LineStyleWindow.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "mapview/RedrawFixture.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/ColourControls.h"
#include "platform/ui/FormGeometry.h"
#include "document/SafeMode.h"
#include "entries/LineAreaWindows.h"
#include "entries/PropertyWindows.h"
#include "entries/WidthWindow.h"
#include "exchange/frmClipboard.h"
#include "printing/frmBMP_Info.h"
#include "support/CaptionsWhole.h"

#include <QLabel>
#include <functional>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// A main window as large as the test screen's available area, so that
// places beside the map's right and lower edge lie at the screen's edges.
QSize screenSizedMain()
{
    return QGuiApplication::primaryScreen()->availableGeometry().size();
}

// The whole frame of a shown window on the screen.
::testing::AssertionResult onScreen(QWidget* window)
{
    const QRect area = window->screen()->availableGeometry();
    const QRect outer = window->frameGeometry();
    if (area.contains(outer))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frame " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                                         << outer.height() << " beyond " << area.width() << "x" << area.height();
}

// Makes a row the active entry: current in the recordset and kept by the map.
void makeCurrent(const QString& bookmark)
{
    Map->Lesezeichen = bookmark;
    doc::rsMapData.setBookmark(bookmark);
}

class ToolWindowPlaces : public ::testing::Test {
protected:
    void SetUp() override { entries::setStandardPalette(); }
    void TearDown() override
    {
        ::frmLnStil.unload();
        ::frmFarb.unload();
        ::frmInfo.unload();
        frmMDI->Karte = false;
    }
};

}  // namespace

// The colour window opens at the right edge of the main window; "Palette
// ändern" widens it to the right, and it moves left to stay whole.
TEST_F(ToolWindowPlaces, TheColourWindowStaysOnTheScreenWhenThePaletteWidensIt)
{
    openMap({header(), {QStringLiteral("Text1"), QStringLiteral("Amsel"), QStringLiteral("Arial"), 10, 0, 14, 207,
                        100, 100, 200, 160, 2}},
            QSize(800, 600), qRgb(255, 255, 255), screenSizedMain());
    makeCurrent(QStringLiteral("2"));
    forms::frmFarb& colour = *::frmFarb;
    colour.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(onScreen(&colour));
    const int narrow = colour.frameGeometry().width();
    colour.btnPalette->click();
    QCoreApplication::processEvents();
    ASSERT_GT(colour.frameGeometry().width(), narrow);
    EXPECT_TRUE(onScreen(&colour));
    // "Übernehmen" and the arrow that closes the palette lie on the screen.
    EXPECT_TRUE(colour.screen()->availableGeometry().contains(
        colour.cmdPaletteClose->mapToGlobal(colour.cmdPaletteClose->rect().bottomRight())));
}

// The line-style window opens below or above the line's vertices; for a
// line low on the map it is whole on the screen, its buttons included.
TEST_F(ToolWindowPlaces, TheLineStyleWindowOpensWholeOnTheScreenWhereverTheLineLies)
{
    for (int y = 60; y <= 580; y += 40) {
        nextMapSql << pointTableSql(QStringLiteral("Linie1"), {QPoint(200, y), QPoint(400, y), QPoint(450, y + 10)});
        openMap({header(), {QStringLiteral("Linie1"), QStringLiteral("Bach"), QStringLiteral("Arial"), -8, 12, 14,
                            -101, 150, 90, 1, 1, 4}},
                QSize(800, 600), qRgb(255, 255, 255), screenSizedMain());
        makeCurrent(QStringLiteral("2"));
        // The line active, as a press on it leaves it: its vertices known.
        entries::Get_Farben();
        entries::Draw_Poly(true, 4);
        ASSERT_FALSE(entries::arrAktivPunkte.empty());
        forms::frmLnStil& style = *::frmLnStil;
        style.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(onScreen(&style)) << "line at y " << y;
        EXPECT_TRUE(style.screen()->availableGeometry().contains(
            style.btnTake->mapToGlobal(style.btnTake->rect().bottomRight())))
            << "line at y " << y;
        ::frmLnStil.unload();
    }
}

// "Objekt" › "zuordnen" › "zu einer Fläche": the info window shows its whole
// text, the label as high as its lines, the window around it on the screen.
TEST_F(ToolWindowPlaces, TheAssignmentInfoShowsItsWholeTextOnTheScreen)
{
    openMap({header(), {QStringLiteral("Text1"), QStringLiteral("Amsel"), QStringLiteral("Arial"), 10, 0, 14, 207,
                        100, 100, 200, 160, 2}},
            QSize(800, 600), qRgb(255, 255, 255), screenSizedMain());
    for (const bool line : {false, true}) {
        makeCurrent(QStringLiteral("2"));
        // The marked entries are assigned (no text open in place).
        Map->Text2->hide();
        if (line)
            frmMDI->mnuAdLine_Click();
        else
            frmMDI->mnuAdFlche_Click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(::frmInfo.loaded());
        forms::frmInfo& info = *::frmInfo;
        ASSERT_TRUE(info.isVisible());
        EXPECT_EQ(info.windowTitle(), vb::LoadResString(line ? 600 : 297));
        QLabel* label = info.Label1;
        EXPECT_TRUE(label->text().contains(vb::LoadResString(538).trimmed())) << label->text().toStdString();
        // Every line of the text fits the label, and the label the window.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "line " << line;
        EXPECT_TRUE(info.rect().contains(label->geometry())) << "line " << line;
        EXPECT_TRUE(info.rect().contains(info.cmdInfo->geometry()));
        EXPECT_FALSE(label->geometry().intersects(info.cmdInfo->geometry()));
        EXPECT_TRUE(onScreen(&info));
        ::frmInfo.unload();
    }
}

// Every window's caption shows whole in the title bar (a narrow tool window
// showed "Li…te" and "Fl… ur"), whatever caption it is given later, and its
// own labels and buttons show whole: the assignment window's in German.
TEST_F(ToolWindowPlaces, CaptionsShowWholeInTheTitleBarAndInTheWindow)
{
    openMap({header(), {QStringLiteral("Text1"), QStringLiteral("Amsel"), QStringLiteral("Arial"), 10, 0, 14, 207,
                        100, 100, 200, 160, 2}},
            QSize(800, 600), qRgb(255, 255, 255), screenSizedMain());
    makeCurrent(QStringLiteral("2"));
    struct Case {
        const char* name;
        std::function<QWidget*()> open;
        QString caption;  // set after opening; empty: the window's own
    };
    const QVector<Case> cases = {
        {"line width", [] { return static_cast<QWidget*>(::frmDrawBreite.get()); }, {}},
        {"figure", [] { return static_cast<QWidget*>(::frmFigur.get()); }, {}},
        {"vertex editor", [] { return static_cast<QWidget*>(::frmFlKord.get()); },
         QStringLiteral("Flaeche2 Korrektur")},
        {"clipboard", [] { return static_cast<QWidget*>(::frmClipboard.get()); }, {}},
        {"safe mode", [] { return static_cast<QWidget*>(::frmAbgesichert.get()); }, {}},
        {"bitmap notice", [] { return static_cast<QWidget*>(::frmBMP_Info.get()); }, {}},
        {"assignment", [] { return static_cast<QWidget*>(::frmInfo.get()); }, vb::LoadResString(297)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        w->show();
        if (!c.caption.isEmpty())
            w->setWindowTitle(c.caption);
        QCoreApplication::processEvents();
        EXPECT_GE(w->width(), ui::titleWidth(w)) << w->windowTitle().toStdString();
        EXPECT_EQ(testenv::cutCaptions(w), QStringList());
        w->hide();
    }
    EXPECT_EQ(::frmInfo->cmdInfo->text(), QStringLiteral("Schließen"));
    EXPECT_EQ(::frmInfo->cmdHelp->text(), QStringLiteral("Hilfe"));
    ::frmDrawBreite.unload();
    ::frmFigur.unload();
    ::frmFlKord.unload();
    ::frmClipboard.unload();
    ::frmAbgesichert.unload();
    ::frmBMP_Info.unload();
}

// The assignment window names a symbol by what the map shows (the star),
// not by the character stored for it.
TEST_F(ToolWindowPlaces, TheAssignmentInfoNamesASymbolAsShown)
{
    openMap({header(), {QStringLiteral("Text1"), QStringLiteral("\u00AB"), QStringLiteral("Wingdings"), 10, 0, 14, 0,
                        100, 100, 0, 0, 1}},
            QSize(800, 600), qRgb(255, 255, 255), screenSizedMain());
    makeCurrent(QStringLiteral("2"));
    Map->Text2->show();
    frmMDI->mnuAdFlche_Click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(::frmInfo.loaded());
    const QString label = ::frmInfo->Label1->text();
    const QString star = entries::shownEntryText(QStringLiteral("\u00AB"), QStringLiteral("Wingdings"));
    ASSERT_NE(star, QStringLiteral("\u00AB"));
    EXPECT_TRUE(label.contains(vb::LoadResString(531) + star)) << label.toStdString();
    EXPECT_FALSE(label.contains(QStringLiteral("\u00AB"))) << label.toStdString();
}
