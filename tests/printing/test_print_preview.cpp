// The print preview: its drawing of the pages from Temp.bmp, its boxes and
// spinners, closing, and the menu command that opens it.
#include "PrintFixture.h"

#include "common/PictureBox.h"
#include "exchange/BitmapExport.h"
#include "exchange/ExportValues.h"
#include "platform/gdi/Image.h"
#include "mainwindow/PrintMenu.h"
#include "mainwindow/frmMDI.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/PrinterSetup.h"
#include "printing/PageFit.h"
#include "printing/PageSetup.h"
#include "printing/PrintPreview.h"
#include "printing/frmRand.h"
#include "printing/frmSeiten.h"
#include "support/CaptionsWhole.h"
#include "support/Shots.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace printing;
using printfixture::PrintTest;

namespace {

const QColor kMapGreen(0, 160, 0);
// The resize handle's side in pixels.
constexpr int kHandle = 18;

// Runs `action` in the events step of the n-th page (once per page).
void atPageEvents(int n, std::function<void()> action)
{
    auto count = std::make_shared<int>(0);
    auto tick = std::make_shared<std::function<void()>>();
    *tick = [count, n, action, tick] {
        if (++*count == n) {
            action();
            return;
        }
        QMetaObject::invokeMethod(qApp, [tick] { (*tick)(); }, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(qApp, [tick] { (*tick)(); }, Qt::QueuedConnection);
}

class PreviewTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        setHeader({{"Größe", 0}, {"VG", 0}, {"HG", 0}, {"RA", 0}});
        previewWorkArea = QRect(0, 0, 1280, 1024);
        // 500 × 400 map millimetres at factor 1: 3 pages across, 2 down.
        writeTempBitmap(1920, 1536);
    }
    void TearDown() override
    {
        previewWorkArea.reset();
        exchange::nExportScreenWidth = 0;
        PrintTest::TearDown();
    }

    void writeTempBitmap(int width, int height)
    {
        QImage img(width, height, QImage::Format_RGB888);
        img.fill(kMapGreen);
        ASSERT_TRUE(img.save(tempBitmapPath(), "BMP"));
        exchange::nBildBreite = width;
    }

    void open(float widthMm = 500, float heightMm = 400)
    {
        mapSize(widthMm, heightMm);
        Druck_Vorschau(1);
        ASSERT_TRUE(::frmSeiten.loaded());
    }

    // The window's colour at a point in window millimetres.
    QColor at(double xMm, double yMm)
    {
        forms::frmSeiten& f = *::frmSeiten;
        const QImage img = f.sheet().Image();
        return img.pixelColor(int(f.mmToPx(xMm)), int(f.mmToPx(yMm)));
    }
    // A black pixel within a pixel of the point.
    bool blackNear(double xMm, double yMm)
    {
        forms::frmSeiten& f = *::frmSeiten;
        const QImage img = f.sheet().Image();
        const int px = int(std::lround(f.mmToPx(xMm)));
        const int py = int(std::lround(f.mmToPx(yMm)));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (img.valid(px + dx, py + dy) && img.pixelColor(px + dx, py + dy) == QColor(0, 0, 0))
                    return true;
        return false;
    }

    // Page size on the window as the drawing computes it.
    void pageSize(double& w, double& h)
    {
        forms::frmSeiten& f = *::frmSeiten;
        Printer.setScale(PrinterScale::Millimetres);
        const double r = Printer.ScaleWidth() / Printer.ScaleHeight();
        h = (f.sheet().ScaleHeight() - 2 - f.pxToMm(kHandle)) / ::Map->Y_Seiten;
        w = h * r;
    }
};

}  // namespace

TEST_F(PreviewTest, OtherModesChangeNothing)
{
    for (int mode : {0, 3, -1, 10}) {
        Druck_Vorschau(mode);
        EXPECT_FALSE(::frmSeiten.loaded()) << mode;
        EXPECT_FALSE(frmMDI->Seitenfrm()) << mode;
    }
    open();
    forms::frmSeiten& f = *::frmSeiten;
    f.Tag = QStringLiteral("Ok");
    const QString factor = f.txtFaktor->text();
    for (int mode : {0, 3}) {
        Druck_Vorschau(mode);
        EXPECT_EQ(f.Tag, QStringLiteral("Ok"));
        EXPECT_EQ(f.txtFaktor->text(), factor);
    }
}

TEST_F(PreviewTest, FactorTextShowsThreeDecimals)
{
    struct Case {
        double stored;
        const char* shown;
    };
    for (const Case& c : {Case{0.005, "1.000"}, Case{12.5, "12.500"}, Case{1.5, "1.500"}}) {
        doc::dDruckfaktor = c.stored;
        mapSize(500, 400);
        Druck_Vorschau(1);
        ASSERT_TRUE(::frmSeiten.loaded());
        // Mode 1 reads the stored factor; the stored one is 1 here, so set it
        // again and refresh the values (mode 2).
        doc::dDruckfaktor = c.stored;
        ::frmSeiten->Tag = QStringLiteral("No");
        Druck_Vorschau(2);
        EXPECT_EQ(::frmSeiten->txtFaktor->text(), QString::fromUtf8(c.shown)) << c.stored;
        EXPECT_TRUE(::frmSeiten->Dirty);
        ::frmSeiten->Dirty = false;
        ::frmSeiten.unload();
    }
}

TEST_F(PreviewTest, SixPagesAppearRowByRowWithTheLastColumnAndRowProportional)
{
    open();
    forms::frmSeiten& f = *::frmSeiten;
    ASSERT_EQ(::Map->X_Seiten, 3);
    ASSERT_EQ(::Map->Y_Seiten, 2);
    EXPECT_EQ(f.Tag, QStringLiteral("Ok"));
    EXPECT_EQ(f.btnShow->text(), QStringLiteral("Vorschau"));
    EXPECT_TRUE(f.btnClose->isEnabled());
    double w = 0;
    double h = 0;
    pageSize(w, h);
    EXPECT_NEAR(SX_Fak, w / 201.4, 1e-3);
    EXPECT_NEAR(SY_Fak, h / 288.6, 1e-3);
    const double outerW = f.pxToMm(f.mmToPx(w) > 0 ? std::lround(f.mmToPx(w)) : 0);
    const double outerH = f.pxToMm(std::lround(f.mmToPx(h)));
    // Proportional parts of the last column and row.
    const double lastW = (500 - 2 * 201.4) / 201.4;
    const double lastH = (400 - 288.6) / 288.6;
    for (int k = 1; k <= 6; ++k) {
        const int col = (k - 1) % 3;
        const int row = (k - 1) / 3;
        const double x = std::round(col * w + 1);
        const double y = 1 + row * std::round(outerH);
        SCOPED_TRACE(k);
        // The frame: top edge and left edge.
        EXPECT_TRUE(blackNear(x + outerW / 2, y - 0.2));
        EXPECT_TRUE(blackNear(x - 0.2, y + outerH / 4));
        // The map picture near the page's top-left quarter.
        EXPECT_EQ(at(x + outerW * 0.15, y + outerH * 0.15), kMapGreen);
        const bool lastCol = col == 2;
        const bool lastRow = row == 1;
        const QColor right = at(x + outerW * (lastCol ? lastW + 0.1 : 0.9), y + outerH * 0.15);
        EXPECT_EQ(right, lastCol ? QColor(Qt::white) : kMapGreen);
        const QColor below = at(x + outerW * 0.15, y + outerH * (lastRow ? lastH + 0.1 : 0.9));
        EXPECT_EQ(below, lastRow ? QColor(Qt::white) : kMapGreen);
        if (lastCol) {
            EXPECT_EQ(at(x + outerW * (lastW - 0.05), y + outerH * 0.15), kMapGreen);
        }
    }
    // The handle at the bottom-right corner of the last page's map picture.
    const double lastX = 1 + 2 * std::round(w);
    const double lastY = 1 + std::round(outerH);
    EXPECT_TRUE(f.Picture1->isVisible());
    EXPECT_EQ(f.Picture1->size(), QSize(kHandle, kHandle));
    EXPECT_NEAR(f.Picture1->x(), f.mmToPx(std::round(3 * w + 1) - w + dSeiteKartenBreite), 2.0);
    EXPECT_NEAR(f.Picture1->y(), f.mmToPx(lastY + dSeiteKartenHoehe), 2.0);
    EXPECT_NEAR(dSeiteKartenBreite, outerW * lastW, 0.05);
    EXPECT_NEAR(dSeiteKartenHoehe, outerH * lastH, 0.05);
    (void)lastX;
    // Blue label text on page 1 around its centre.
    bool blue = false;
    const QImage img = f.sheet().Image();
    for (int dy = -40; dy < 40 && !blue; ++dy)
        for (int dx = -40; dx < 40 && !blue; ++dx) {
            const QPoint p(int(f.mmToPx(1 + std::round(w / 2))) + dx, int(f.mmToPx(1 + std::round(h / 2))) + dy);
            blue = img.valid(p) && img.pixelColor(p) == QColor(0, 0, 255);
        }
    EXPECT_TRUE(blue);
    EXPECT_FALSE(f.Repaint);
    EXPECT_FALSE(f.Halt);
}

// The example map on four pages, each page labelled with its number
// (docs/print-preview.png).
TEST_F(PreviewTest, TheExampleMapOnFourPages)
{
    const QImage example(QStringLiteral(VK_BIN_DIR "/Beispiele/Karte.bmp"));
    ASSERT_FALSE(example.isNull());
    ASSERT_TRUE(example.convertToFormat(QImage::Format_RGB888).save(tempBitmapPath(), "BMP"));
    exchange::nBildBreite = example.width();
    // The A4 printer under the name a user's PDF printer has.
    Printer.useFixedPrinter(QSizeF(210, 297), QMarginsF(4.3, 4.2, 4.3, 4.2), 600, QStringLiteral("PDF"));
    open(400, 300);
    forms::frmSeiten& f = *::frmSeiten;
    EXPECT_EQ(::Map->X_Seiten, 2);
    EXPECT_EQ(::Map->Y_Seiten, 2);
    EXPECT_EQ(f.Tag, QStringLiteral("Ok"));
    // The map on page 1; the picture's colours, not the paper's.
    EXPECT_NE(at(20, 20), QColor(Qt::white));
    EXPECT_TRUE(shots::save(f, "print-preview"));
}

TEST_F(PreviewTest, AbbrechenAtPageThreeLeavesThreePages)
{
    open();
    forms::frmSeiten& f = *::frmSeiten;
    double w = 0;
    double h = 0;
    pageSize(w, h);
    f.Picture1->move(0, 0);
    // The click during page 3 is handled at the start of page 4.
    atPageEvents(4, [] { ::frmSeiten->btnShow->click(); });
    f.btnShow_Click();
    ASSERT_TRUE(::frmSeiten.loaded());
    EXPECT_EQ(at(1 + 2 * w + w * 0.15, 1 + h * 0.15), kMapGreen);  // page 3
    EXPECT_NE(at(1 + w * 0.15, 1 + std::round(h) + h * 0.15), kMapGreen);  // no page 4
    // "Vorschau abgebrochen" in blue at the top-left corner, no handle.
    bool blue = false;
    const QImage img = f.sheet().Image();
    for (int y = 0; y < 20 && !blue; ++y)
        for (int x = 0; x < 150 && !blue; ++x) {
            const QColor c = img.pixelColor(x, y);
            blue = c.blue() > 150 && c.red() < 100 && c.green() < 100;
        }
    EXPECT_TRUE(blue);
    EXPECT_FALSE(f.Picture1->isVisible());
    EXPECT_EQ(f.btnShow->text(), QStringLiteral("Vorschau"));
    EXPECT_TRUE(f.btnRAND->isEnabled());
    EXPECT_TRUE(f.btnClose->isEnabled());
    EXPECT_FALSE(f.Halt);
}

TEST_F(PreviewTest, ClosingTheWindowDuringTheDrawingEndsTheRun)
{
    open();
    atPageEvents(3, [] {
        ::frmSeiten->Dirty = false;
        ::frmSeiten.unload();
    });
    ::frmSeiten->btnShow_Click();
    EXPECT_FALSE(::frmSeiten.loaded());
    EXPECT_FALSE(frmMDI->Seitenfrm());
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

TEST_F(PreviewTest, MissingBitmapIsReportedAndCancelSetsDel)
{
    open();
    QFile::remove(tempBitmapPath());
    testenv::host().answerMessage(ui::vbCancel);
    Druck_Vorschau(9);
    ASSERT_TRUE(testenv::host().lastMessage());
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Programmfehler  367 Druckvorschau"));
    EXPECT_TRUE(testenv::host().lastMessage()->text.startsWith(QStringLiteral("53, ")));
    EXPECT_EQ(::frmSeiten->Tag, QStringLiteral("Del"));
    EXPECT_EQ(::frmSeiten->btnShow->text(), QStringLiteral("Vorschau"));
    EXPECT_FALSE(::frmSeiten->Repaint);
}

TEST_F(PreviewTest, TypedFactorsHeightsAndWidths)
{
    open(200, 100);
    forms::frmSeiten& f = *::frmSeiten;
    struct Case {
        const char* text;
        double factor;
    };
    // A factor beyond what "Ok" can store would cut the map into thousands of pages.
    for (const Case& c : {Case{"2,5", 2.5}, Case{"2.5", 2.5}, Case{"0", 0.05}, Case{"abc", 0.05},
                          Case{"32,767", 32.767}, Case{"1001", 32.767}}) {
        f.Tag = QStringLiteral("Ok");
        f.txtFaktor->setText(QString::fromUtf8(c.text));
        EXPECT_NEAR(doc::dDruckfaktor, c.factor, 1e-9) << c.text;
        EXPECT_EQ(f.txtBreite->text(), vb::Format(200 * c.factor / 10, QStringLiteral("0.0"))) << c.text;
        EXPECT_FALSE(f.Ok_Butt->isEnabled());
        EXPECT_EQ(f.btnShow->text(), QStringLiteral("Vorschau neu erstellen"));
        EXPECT_TRUE(f.Dirty);
    }
    // With the tag "Fak" typing only marks the preview outdated.
    doc::dDruckfaktor = 1;
    f.Tag = QStringLiteral("Fak");
    f.txtFaktor->setText(QStringLiteral("3"));
    EXPECT_EQ(doc::dDruckfaktor, 1);
    EXPECT_TRUE(f.btnShowOutdated());
    // Width 20 cm of a 200 mm map: factor 1 with two decimals; a height
    // gives three.
    f.Tag = QStringLiteral("Ok");
    f.txtBreite->setText(QStringLiteral("20"));
    EXPECT_EQ(f.txtFaktor->text(), QStringLiteral("1.00"));
    f.Tag = QStringLiteral("Ok");
    f.txtHoehe->setText(QStringLiteral("20"));
    EXPECT_EQ(f.txtFaktor->text(), QStringLiteral("2.000"));
    EXPECT_EQ(f.txtBreite->text(), vb::Format(40.0, QStringLiteral("0.0")));
    f.Tag = QStringLiteral("Ok");
    f.txtHoehe->setText(QStringLiteral("100000"));
    EXPECT_EQ(f.txtFaktor->text(), QStringLiteral("32.767"));
}

TEST_F(PreviewTest, SpinnersStepOneDigitWithinLimits)
{
    open(200, 100);
    forms::frmSeiten& f = *::frmSeiten;
    struct Case {
        int index;
        const char* start;
        bool lower;
        const char* shown;
    };
    for (const Case& c : {Case{3, "0.500", true, "0.050"}, Case{3, "8.700", false, "9.000"},
                          Case{0, "1.000", false, "1.001"}, Case{1, "1.000", true, "0.990"},
                          Case{2, "1.000", false, "1.100"}}) {
        f.Tag = QStringLiteral("No");
        f.txtFaktor->setText(QString::fromUtf8(c.start));
        f.Tag = QStringLiteral("Ok");
        f.btnSpin[std::size_t(c.index)]->setValue(c.lower ? 2 : 0);
        EXPECT_EQ(f.txtFaktor->text(), QString::fromUtf8(c.shown)) << c.index << c.start;
        EXPECT_EQ(f.btnSpin[std::size_t(c.index)]->value(), 1);
        EXPECT_EQ(f.Label2->text(), vb::LoadResString(156));
    }
}

TEST_F(PreviewTest, ClosingWithChangesAsksToTakeThemOver)
{
    open();
    forms::frmSeiten& f = *::frmSeiten;
    f.Dirty = true;
    testenv::host().answerMessage(ui::vbNo);
    ::frmSeiten.unload();
    EXPECT_FALSE(::frmSeiten.loaded());
    ASSERT_TRUE(testenv::host().lastMessage());
    EXPECT_EQ(testenv::host().lastMessage()->text, vb::LoadResString(418));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Druckereinstellungen sichern?"));
    EXPECT_FALSE(frmMDI->Seitenfrm());

    // Yes takes them over: the summary says they were stored.
    open();
    ::frmSeiten->Dirty = true;
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);
    ::frmSeiten.unload();
    const QStringList texts = testenv::host().messages();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].startsWith(vb::LoadResString(409)));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Druckereinstellung"));
}

// The map's closing takes an outdated preview along without drawing its
// pages again (thousands of them with a small page): it only asks.
TEST_F(PreviewTest, ClosingTheMapAsksWithoutDrawingThePagesAgain)
{
    open();
    ::frmSeiten->Dirty = true;
    ::frmSeiten->Set_btnShow(true);
    // A redraw would now fail and say so.
    QFile::remove(tempBitmapPath());
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbNo);
    ::Map.unload();
    EXPECT_FALSE(::frmSeiten.loaded());
    QStringList titles;
    for (const auto& m : testenv::host().shown(ui::TestUiHost::Kind::Message))
        titles << m.title;
    EXPECT_TRUE(titles.contains(QStringLiteral("Druckereinstellungen sichern?"))) << titles.join(u'/').toStdString();
    for (const QString& t : titles)
        EXPECT_FALSE(t.startsWith(QStringLiteral("Programmfehler"))) << t.toStdString();
}

// The summary after closing names the factor as the user writes numbers:
// the decimal comma, a zero before it, no trailing zeros.
TEST_F(PreviewTest, TheSummaryShowsTheFactorAsAGermanNumber)
{
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {Case{"0.75", "0,75"}, Case{"1.5", "1,5"}, Case{"2", "2"}, Case{"0.333", "0,333"}}) {
        SCOPED_TRACE(c.typed);
        open(200, 100);
        forms::frmSeiten& f = *::frmSeiten;
        f.Tag = QStringLiteral("Ok");
        f.txtFaktor->setText(QString::fromUtf8(c.typed));
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);
        ::frmSeiten.unload();
        const QStringList texts = testenv::host().messages();
        ASSERT_EQ(texts.size(), 2);
        EXPECT_TRUE(texts[1].contains(QStringLiteral("Vergrößerung:       \t") + QString::fromUtf8(c.shown) +
                                      QStringLiteral("\tfach")))
            << texts[1].toStdString();
    }
}

TEST_F(PreviewTest, MenuCommandComposesTheBitmapFirst)
{
    // An old page image is deleted; the new one is the map window's picture.
    writeTempBitmap(10, 10);
    exchange::nExportScreenWidth = 1200;
    mainwindow::mnuBlattschnitt_Click();
    ASSERT_TRUE(::frmSeiten.loaded());
    EXPECT_FALSE(::frmSeiten->Dirty);
    const QImage composed(tempBitmapPath());
    // The map at the screen's width and a 5-pixel strip.
    EXPECT_EQ(composed.width(), 1205);
    EXPECT_EQ(composed.height(), 905);
    EXPECT_EQ(exchange::nBildBreite, 1200);
    ::frmSeiten.unload();
}

TEST_F(PreviewTest, FailedCompositionOpensNoPreview)
{
    writeTempBitmap(10, 10);
    // Out of memory for the page picture: the export says nothing itself.
    gdi::setImageMemoryCeiling(1000);
    testenv::host().answerMessage(ui::vbOK);
    mainwindow::mnuBlattschnitt_Click();
    gdi::setImageMemoryCeiling(0);
    EXPECT_FALSE(::frmSeiten.loaded());
    EXPECT_FALSE(QFile::exists(tempBitmapPath()));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Druckvorschau kann nicht erstellt werden."));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Info"));
}

TEST_F(PreviewTest, DraggingTheHandleScalesTheFactorInProportion)
{
    open(200, 100);
    forms::frmSeiten& f = *::frmSeiten;
    const double left = f.pxToMm(f.Picture1->x());
    const double top = f.pxToMm(f.Picture1->y());
    ASSERT_GT(left, 10);
    f.dragStart();
    EXPECT_EQ(f.Tag, QStringLiteral("No"));
    EXPECT_FALSE(f.Picture1->isVisible());
    // Only to the left: the height keeps the outline's width (to a millimetre).
    f.dragOver(left / 2, top);
    EXPECT_NEAR(doc::dDruckfaktor, 1.0, 0.02);
    // Half way to the corner: half the factor.
    f.dragOver(left / 2, top / 2);
    EXPECT_NEAR(doc::dDruckfaktor, 0.5, 0.02);
    EXPECT_EQ(f.txtFaktor->text(), vb::Format(doc::dDruckfaktor, QStringLiteral("0.000")).replace(u',', u'.'));
    EXPECT_EQ(f.txtBreite->text(), vb::Format(200 * doc::dDruckfaktor / 10, QStringLiteral("0.0")));
    // Up and to the left: the factor stops at 0.05.
    f.dragOver(0, 0);
    EXPECT_EQ(doc::dDruckfaktor, 0.05);
    f.dragOver(left * 1.5, top * 1.5);
    EXPECT_NEAR(doc::dDruckfaktor, 1.5, 0.02);
    f.dragDrop();
    // The drop draws the preview at the new factor and marks the change.
    ASSERT_TRUE(::frmSeiten.loaded());
    EXPECT_TRUE(f.Dirty);
    EXPECT_EQ(f.Tag, QStringLiteral("Ok"));
    EXPECT_TRUE(f.Picture1->isVisible());
    EXPECT_EQ(f.txtFaktor->text(), vb::Format(doc::dDruckfaktor, QStringLiteral("0.000")).replace(u',', u'.'));
    EXPECT_NEAR(doc::dDruckfaktor, 1.5, 0.02);
}

namespace {

// Black pixels of the window's row at `yMm` between two x in millimetres.
int blackInRow(double yMm, double fromMm, double toMm)
{
    forms::frmSeiten& f = *::frmSeiten;
    const QImage img = f.sheet().Image();
    const int y = int(std::lround(f.mmToPx(yMm)));
    int n = 0;
    for (int x = int(f.mmToPx(fromMm)); x < int(f.mmToPx(toMm)); ++x)
        if (img.valid(x, y) && img.pixelColor(x, y) == QColor(0, 0, 0))
            ++n;
    return n;
}

}  // namespace

TEST_F(PreviewTest, ThePageListAnswersAfterAnotherPrintFormat)
{
    open();
    forms::frmSeiten& f = *::frmSeiten;
    ASSERT_GE(f.cmbPages->count(), 2);
    // "Druckformat": the other orientation chosen in the set-up dialog.
    const int turned = Printer.Orientation() == vbPRORPortrait ? vbPRORLandscape : vbPRORPortrait;
    ui::setPrinterSetupHandler([&](ui::PrinterSetupRequest& r) {
        r.orientation = turned;
        return true;
    });
    f.btnDF->click();
    ui::setPrinterSetupHandler({});
    EXPECT_EQ(Printer.Orientation(), turned);
    // A page count chosen in the list now refits the pages at once.
    ASSERT_GE(f.cmbPages->count(), 2);
    const int other = f.cmbPages->currentIndex() == 1 ? 0 : 1;
    const int pages = f.cmbPages->itemText(other).toInt();
    const double factor = printing::arrPageFit[std::size_t(other)].factor;
    f.cmbPages_Click(other);
    EXPECT_EQ(::Map->Seitenzahl, pages);
    EXPECT_NEAR(doc::dDruckfaktor, factor, 0.0005);
    EXPECT_EQ(f.Tag, QStringLiteral("Ok"));
}

// New margins taken over in "Seitenrand" show their page count in the list
// and its heading at once, and the page set-up stays at the factor in force (the list had
// shown "1", and the map window the count of the search's last factor,
// until the preview was drawn again).
TEST_F(PreviewTest, MarginsTakenOverShowTheirPageCountAtOnce)
{
    open();
    forms::frmSeiten& f = *::frmSeiten;
    f.btnRAND->click();
    ASSERT_TRUE(::frmRand.loaded());
    forms::frmRand& dialog = *::frmRand;
    // A left margin of 64 mm from the paper's edge (60 stored): 141.4 mm
    // printable across (the 500 mm map takes 4 × 2 pages at factor 1).
    dialog.txtLR->setFocus();
    dialog.txtLR->selectAll();
    QTest::keyClicks(dialog.txtLR, QStringLiteral("64"));
    testenv::host().answerMessage(ui::vbOK);
    dialog.btnTake->click();
    EXPECT_EQ(testenv::host().lastMessage()->text, vb::LoadResString(412));
    EXPECT_EQ(nRandLinks, 60);
    EXPECT_FLOAT_EQ(float(doc::dDruckfaktor), 1.0f);
    const int across = int(std::ceil(doc::dMapWidthMM / (201.4 - 60) - 1e-6));
    const int down = int(std::ceil(doc::dMapHeightMM / 288.6 - 1e-6));
    EXPECT_EQ(::Map->X_Seiten, across);
    EXPECT_EQ(::Map->Y_Seiten, down);
    EXPECT_EQ(::Map->Seitenzahl, across * down);
    EXPECT_EQ(f.cmbPages->currentText(), QString::number(across * down));
    EXPECT_EQ(f.Label2->text(), vb::LoadResString(156) + vb::Str(across * down));
    EXPECT_NEAR(dPrintMmPerPixX, dPrtFactorX, 1e-6);
    // The drawn preview agrees with what the list showed.
    f.btnShow_Click();
    EXPECT_EQ(::Map->Seitenzahl, across * down);
    EXPECT_EQ(f.cmbPages->currentText(), QString::number(across * down));
    // A wider margin, more pages: the heading beside the list counts them
    // at once too (it had kept the count before until the pages were drawn).
    dialog.txtLR->setFocus();
    dialog.txtLR->selectAll();
    QTest::keyClicks(dialog.txtLR, QStringLiteral("124"));
    testenv::host().answerMessage(ui::vbOK);
    dialog.btnTake->click();
    const int narrower = int(std::ceil(doc::dMapWidthMM / (201.4 - 120) - 1e-6)) * down;
    ASSERT_NE(narrower, across * down);
    EXPECT_EQ(::Map->Seitenzahl, narrower);
    EXPECT_EQ(f.Label2->text(), vb::LoadResString(156) + vb::Str(narrower));
    ::frmRand.unload();
}

TEST_F(PreviewTest, ATypedFactorRulesTheShownPagesAsOutdated)
{
    open();
    forms::frmSeiten& f = *::frmSeiten;
    ASSERT_TRUE(f.Picture1->isVisible());
    const double handleLeft = f.pxToMm(f.Picture1->x());
    ASSERT_GT(handleLeft, 60);
    EXPECT_EQ(blackInRow(3, 10, 50), 0) << "current pages are not ruled";
    // The user clicks into the factor box, types, and moves the mouse over
    // the window, which applies the factor.
    QTest::mouseClick(f.txtFaktor, Qt::LeftButton);
    ASSERT_EQ(f.Tag, QStringLiteral("Fak"));
    f.txtFaktor->selectAll();
    QTest::keyClicks(f.txtFaktor, QStringLiteral("2"));
    EXPECT_EQ(f.btnShow->text(), QStringLiteral("Vorschau neu erstellen"));
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), f.mapToGlobal(QPointF(50, 50)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &move);
    EXPECT_NEAR(doc::dDruckfaktor, 2.0, 1e-9);
    // Dotted lines every 3 mm from 3 mm to the handle, down to its top.
    for (double y : {3.0, 6.0, 30.0}) {
        const int black = blackInRow(y, 10, 50);
        EXPECT_GT(black, 20) << y;
        EXPECT_LT(black, int(f.mmToPx(40))) << "dotted, not solid: " << y;
    }
    // Drawing the pages again takes the ruling away; the next typed factor
    // rules them again.
    f.btnShow_Click();
    EXPECT_EQ(blackInRow(3, 10, 50), 0);
    f.Tag = QStringLiteral("Ok");
    f.txtFaktor->setText(QStringLiteral("1.5"));
    EXPECT_GT(blackInRow(3, 10, 50), 20);
}

TEST_F(PreviewTest, TheResizeHandleSitsOnlyAtTheMapsCorner)
{
    // Margins of 10 mm leave each page's corner free, where the handle's
    // picture showed on every page of a second drawing.
    setHeader({{"Größe", 10}, {"VG", 10}, {"HG", 10}, {"RA", 10}});
    open();
    forms::frmSeiten& f = *::frmSeiten;
    const auto yellowOnPages = [&f] {
        const QImage img = f.sheet().Image();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == QColor(255, 255, 0))
                    ++n;
        return n;
    };
    EXPECT_EQ(yellowOnPages(), 0);
    const QPoint handle = f.Picture1->pos();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        f.btnShow_Click();
        EXPECT_EQ(yellowOnPages(), 0);
        EXPECT_TRUE(f.Picture1->isVisible());
        EXPECT_EQ(f.Picture1->pos(), handle);
        EXPECT_EQ(f.Picture1->surface().Image().pixelColor(9, 2), QColor(255, 255, 0)) << "the handle itself";
    }
}

// A map that fills its last row of pages (three rows, nine pages): the
// handle at its corner stands whole inside the window.
TEST_F(PreviewTest, TheResizeHandleStandsWholeInTheWindowWhenTheMapFillsTheLastRow)
{
    for (const float heightMm : {400.0f, 577.0f, 865.5f}) {
        SCOPED_TRACE(heightMm);
        open(500, heightMm);
        forms::frmSeiten& f = *::frmSeiten;
        ASSERT_TRUE(f.Picture1->isVisible());
        EXPECT_TRUE(f.rect().contains(f.Picture1->geometry()))
            << f.Picture1->y() << " + " << f.Picture1->height() << " in " << f.height() << " ("
            << ::Map->X_Seiten * ::Map->Y_Seiten << " pages)";
        f.Dirty = false;
        ::frmSeiten.unload();
    }
}

TEST_F(PreviewTest, TheWindowFillsTheScreensWorkAreaAndThePagesFitIt)
{
    // A panel above, and a smaller screen with one on the left.
    for (const QRect area : {QRect(0, 40, 1280, 960), QRect(100, 0, 1024, 700)}) {
        SCOPED_TRACE(area.y());
        previewWorkArea = area;
        open();
        forms::frmSeiten& f = *::frmSeiten;
        EXPECT_EQ(f.frameGeometry(), area);
        EXPECT_EQ(f.sheet().pixelSize(), f.size());
        // The lowest row of pages ends within the window, less 2 mm and
        // the resize handle below it.
        double w = 0;
        double h = 0;
        pageSize(w, h);
        EXPECT_NEAR(h * ::Map->Y_Seiten, f.pxToMm(f.height() - kHandle) - 2, 0.01);
        const double outerH = f.pxToMm(std::lround(f.mmToPx(h)));
        const double bottom = 1 + (::Map->Y_Seiten - 1) * std::round(outerH) + outerH;
        EXPECT_LE(f.mmToPx(bottom), f.height());
        EXPECT_TRUE(blackNear(1 + w / 2, bottom - 1)) << "the last row's frame";
        // The right-hand column stands whole inside the window.
        for (QWidget* control : std::initializer_list<QWidget*>{f.Label, f.txtFaktor, f.cmbPages, f.btnShow,
                                                                f.btnClose, f.lblDrucker, f.btnFtSize}) {
            EXPECT_TRUE(f.rect().contains(control->geometry())) << control->objectName().toStdString();
        }
        // The font factor's box, once shown, covers no button below it.
        f.btnFtSize->click();
        ASSERT_TRUE(f.txtFtSize->isVisible());
        const QList<QWidget*> lower{f.txtFtSize, f.lblFtSizeFak, f.btnFtSize, f.btnHelp, f.btnClose, f.lblDrucker};
        for (int i = 0; i < lower.size(); ++i)
            for (int j = i + 1; j < lower.size(); ++j)
                EXPECT_FALSE(lower[i]->geometry().intersects(lower[j]->geometry()))
                    << lower[i]->objectName().toStdString() << " over " << lower[j]->objectName().toStdString();
        f.btnFtSize->click();
        EXPECT_EQ(testenv::cutCaptions(&f), QStringList()) << testenv::cutCaptions(&f).join(u'\n').toStdString();
        f.Dirty = false;
        ::frmSeiten.unload();
    }
}

// A one-pixel grid on the map stays whole in the preview, which shows the map
// smaller: in every scan across a page the grid lines come at an even pitch,
// none left out (a sampling shrink skipped every few lines).
TEST_F(PreviewTest, EveryOnePixelGridLineShowsOnThePages)
{
    QImage grid(1920, 1536, QImage::Format_RGB888);
    grid.fill(Qt::white);
    for (int x = 11; x < grid.width(); x += 23)
        for (int y = 0; y < grid.height(); ++y)
            grid.setPixelColor(x, y, Qt::black);
    for (int y = 7; y < grid.height(); y += 23)
        for (int x = 0; x < grid.width(); ++x)
            grid.setPixelColor(x, y, Qt::black);
    ASSERT_TRUE(grid.save(tempBitmapPath(), "BMP"));
    exchange::nBildBreite = grid.width();
    // The picture is taken as it stands: it was made at this font factor.
    exchange::previewFontFactor = doc::dSchriftFaktor;
    open();
    forms::frmSeiten& f = *::frmSeiten;
    double w = 0;
    double h = 0;
    pageSize(w, h);
    const double outerH = f.pxToMm(std::lround(f.mmToPx(h)));
    const QImage img = f.sheet().Image();
    auto marked = [&](int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return c.red() < 250 || c.green() < 250 || c.blue() < 250;
    };
    // The starts of the marked runs along one scan; empty when the scan runs
    // along a line itself.
    auto runStarts = [&](bool across, int fixed, int from, int to) {
        std::vector<int> starts;
        int count = 0;
        bool before = false;
        for (int i = from; i <= to; ++i) {
            const bool now = across ? marked(i, fixed) : marked(fixed, i);
            count += now;
            if (now && !before)
                starts.push_back(i);
            before = now;
        }
        if (count > (to - from) / 2)
            starts.clear();
        return starts;
    };
    for (int k : {1, 2, 4}) {
        SCOPED_TRACE(k);
        const double x = std::round(((k - 1) % 3) * w + 1);
        const double y = 1 + ((k - 1) / 3) * std::round(outerH);
        const int left = int(f.mmToPx(x + 0.15 * w));
        const int right = int(f.mmToPx(x + 0.85 * w));
        const int top = int(f.mmToPx(y + 0.1 * outerH));
        const int bottom = int(f.mmToPx(y + 0.35 * outerH));
        int scans = 0;
        for (bool across : {true, false}) {
            const int first = across ? top : left;
            const int last = across ? bottom : right;
            for (int fixed = first; fixed <= last; ++fixed) {
                const std::vector<int> starts =
                    across ? runStarts(true, fixed, left, right) : runStarts(false, fixed, top, bottom);
                if (starts.empty())
                    continue;
                ++scans;
                ASSERT_GE(starts.size(), 6u) << (across ? "row " : "column ") << fixed;
                int minGap = 1 << 20;
                int maxGap = 0;
                for (std::size_t i = 1; i < starts.size(); ++i) {
                    minGap = std::min(minGap, starts[i] - starts[i - 1]);
                    maxGap = std::max(maxGap, starts[i] - starts[i - 1]);
                }
                ASSERT_LE(maxGap, minGap + 2) << (across ? "row " : "column ") << fixed;
            }
        }
        EXPECT_GT(scans, 20);
    }
}
