// Presses on the map with tool windows open, the magnifier, the presses that
// draw lines, areas and the north arrow, the area digitiser, and the
// feedback of drawing with the mouse (freehand stroke, rubber band, edge
// scrolling).
#include "InPlaceFixture.h"
#include "common/LineControl.h"
#include "common/StandardColours.h"
#include "coordinates/frmGPSData.h"
#include "entries/FigureWindows.h"
#include "entries/FillWindow.h"
#include "entries/LineAreaWindows.h"
#include "entries/LinesAreas.h"
#include "entries/EntryAttributes.h"
#include "exchange/frmGPS.h"
#include "entries/Palette.h"
#include "entries/PropertyWindows.h"
#include "entries/frmDigi.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/ToolbarButtons.h"
#include "mapview/ViewRebuild.h"
#include "mapview/Zoom.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/Toolbar.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

using Points = QVector<QPoint>;

Row textRow(const QString& id, int x, int y)
{
    return {id, QStringLiteral("Eins"), QStringLiteral("Arial"), 12, 0, 15, 0, x, y, 0, 0, 0};
}

Row lineRow(const QString& id)
{
    return {id, id, QStringLiteral("Arial"), -12, 0, 15, 0, 10, 10, 2, 1, 4};
}

// A rectangle far from the texts, filled with pattern 1.
Row figureRow(const QString& id)
{
    return {id, QStringLiteral("Fig"), QStringLiteral("F 1"), 10, 12, 14, 0, 600, 500, 60, 40, 20};
}

// Opens the fill window on the map's last row, the figure.
void openFill()
{
    doc::rsMapData.MoveLast();
    frmFill->show();
}

void press(forms::Map& m, int button, float x, float y, int shift = 0, bool overEntry = false)
{
    ui::setMousePointer(&m, overEntry ? ui::vbCustom : ui::vbDefault);
    m.Form_MouseDown(button, shift, x, y);
}

void move(forms::Map& m, int button, float x, float y, int shift = 0)
{
    m.Form_MouseMove(button, shift, x, y);
}

// The point table's rows, as the entry layer reads them.
Points pointsOf(const QString& table)
{
    Points points;
    dao::Recordset rs = doc::dbMap.OpenRecordset(table, dao::dbOpenTable);
    for (; !rs.Eof(); rs.MoveNext())
        points << QPoint(rs.Fields("xf").Value().toInt(), rs.Fields("yf").Value().toInt());
    rs.Close();
    return points;
}

QStringList rowsOf(const char* columns = "\"ID\", \"Eintrag\", \"Typ\"")
{
    return rowsInFile(entryDbPath(), columns);
}

void magnifierOn(forms::Map& m)
{
    ui::Toolbar& bar = *frmMDI->Toolbar1;
    bar.Buttons(1).setKey(QStringLiteral("Lupe"));
    bar.sync();
    mainwindow::setButtonTag(mainwindow::toolbarButton(QStringLiteral("Lupe")), QStringLiteral("ein"));
    m.Lupe = true;
}

class PressTools : public inplace::InPlace {
protected:
    void SetUp() override
    {
        entries::setStandardPalette();
        entries::nFarbeVG = 0;
        entries::strNeueTabelle.clear();
    }
    void TearDown() override
    {
        frmFill.unload();
        if (frmFigurDraw.loaded()) {
            frmFigurDraw->Tag = QStringLiteral("-1");
            frmFigurDraw.unload();
        }
        inplace::InPlace::TearDown();
    }
};

}  // namespace

// --- tool windows ----------------------------------------------------------

TEST_F(PressTools, TheReferenceLineWindowTakesEveryPressAndTheFillWindowSwallowsIt)
{
    forms::Map& m =
        inplace::mapWith({textRow(QStringLiteral("Text1"), 100, 100), figureRow(QStringLiteral("Figur1"))});
    const QColor magenta(255, 0, 255);
    for (bool withFill : {false, true}) {
        if (withFill)
            openFill();
        ASSERT_EQ(frmMDI->Fillfrm(), withFill);
        for (int button : {1, 2, 4}) {
            SCOPED_TRACE(button);
            frmRfline->show();
            ASSERT_TRUE(frmMDI->RfLinefrm());
            QPushButton* close = frmRfline->cmdClose;
            close->setDefault(false);
            m.XCross = 7;
            m.YCross = 8;
            press(m, button, 50, 60, 0, true);
            EXPECT_TRUE(close->isDefault());
            EXPECT_EQ(close->palette().color(QPalette::Button), magenta);
            EXPECT_EQ(m.XCross, 7);
            EXPECT_EQ(m.YCross, 8);
            frmRfline.unload();
        }
    }

    // The fill window alone: no row, no insertion point, no active entry changes.
    ASSERT_TRUE(frmMDI->Fillfrm());
    const QString active = m.Lesezeichen;
    const QStringList before = rowsOf("*");
    m.XCross = 7;
    press(m, 1, 105, 105, 0, true);
    press(m, 2, 300, 300);
    EXPECT_EQ(m.XCross, 7);
    EXPECT_EQ(m.Lesezeichen, active);
    EXPECT_EQ(rowsOf("*"), before);
    EXPECT_TRUE(m.Line2->isHidden());
}

TEST_F(PressTools, CoordinateEntryWindowAndGridSquareWizard)
{
    forms::Map& m = inplace::mapWith({});
    auto& host = testenv::host();

    // The import window alone: the press goes on to the click mark.
    ::frmGPS.get();
    ASSERT_TRUE(frmMDI->GPSfrm());
    press(m, 1, 30, 40);
    EXPECT_EQ(m.XCross, 30);
    EXPECT_FALSE(frmGPSData.loaded());
    ::frmGPS.unload();

    // A map without a grid: nothing happens.
    frmGPSData->show();
    m.Grid = 0;
    m.XCross = 7;
    press(m, 1, 50, 60);
    EXPECT_EQ(m.XCross, 7);

    // With a grid and nothing waiting: the press point is taken, the click mark shown.
    m.Grid = 20;
    frmGPSData->ckMausclick->setChecked(false);
    press(m, 1, 50, 60);
    EXPECT_EQ(m.XCross, 50);
    EXPECT_FALSE(m.Line2->isHidden());

    // A position waiting and the press beside the entries: the hint.
    frmGPSData->btnTake->setEnabled(true);
    m.XCross = 7;
    press(m, 1, 80, 90);
    EXPECT_EQ(m.XCross, 7);
    EXPECT_EQ(frmGPSData->lblInfo->text(), vb::LoadResString(798));
    EXPECT_EQ(frmGPSData->lblInfo->palette().color(QPalette::Window), gdi::toQColor(common::standardColour(14)));
    EXPECT_TRUE(host.messages().isEmpty());
    frmGPSData.unload();

    // The wizard with a tag of neither kind: draw mode and insertion point, no corner.
    frmRaster->optMap->setChecked(true);
    frmRaster->Tag = QStringLiteral("New");
    frmRaster->X_Begin = 3;
    frmRaster->X_End = 0;  // the wizard keeps its corners from an earlier opening
    press(m, 1, 110, 120);
    EXPECT_EQ(m.surface().DrawMode(), 10);
    EXPECT_EQ(m.XCross, 110);
    EXPECT_EQ(m.YCross, 120);
    EXPECT_EQ(frmRaster->X_Begin, 3);
    EXPECT_EQ(frmRaster->X_End, 0);
    // Empty: the first corner; "1": the rectangle.
    frmRaster->Tag.clear();
    press(m, 1, 20, 30);
    EXPECT_EQ(frmRaster->Tag, QStringLiteral("1"));
    EXPECT_EQ(QPoint(frmRaster->X_Begin, frmRaster->Y_Begin), QPoint(20, 30));
    press(m, 1, 200, 210);
    EXPECT_EQ(QPoint(frmRaster->X_End, frmRaster->Y_End), QPoint(200, 210));
}

TEST_F(PressTools, VertexModeLeavesSwitchesOnOrStays)
{
    nextMapSql = {pointTableSql(QStringLiteral("Flaeche2"), {{10, 10}, {90, 10}, {50, 80}})};
    forms::Map& m = inplace::mapWith({textRow(QStringLiteral("Text1"), 100, 100),
                                      lineRow(QStringLiteral("Flaeche2 - Li"))});
    // A text current: the press only leaves the vertex mode.
    doc::rsMapData.MoveFirst();
    doc::rsMapData.MoveNext();
    m.PolyAkt = true;
    m.XCross = 7;
    press(m, 1, 300, 300);
    EXPECT_FALSE(m.PolyAkt);
    EXPECT_EQ(m.XCross, 7);

    // A press on the entry: an ID with both marks is corrected as a line.
    doc::rsMapData.MoveLast();
    m.PolyAkt = true;
    m.FlKorr = false;
    const qsizetype before = testenv::host().shown().size();
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbCancel);
    press(m, 1, 300, 300, 0, true);
    // No ID holds "Linie": the line search reports it under its own title;
    // the vertex search of the same press then finds no editor.
    ASSERT_EQ(testenv::host().shown().size(), before + 2);
    EXPECT_EQ(testenv::host().shown()[before].title, QStringLiteral("Linie"));
    EXPECT_EQ(testenv::host().shown()[before].text, vb::LoadResString(269));
    EXPECT_TRUE(testenv::host().shown().last().text.endsWith(vb::LoadResString(420)));
    EXPECT_TRUE(m.FlKorr);
    EXPECT_EQ(entries::strPunkttabelle, QStringLiteral("Flaeche2 - Li"));

    // Beside the entries with the area-coordinates window open: the mode stays.
    doc::rsMapData.MoveLast();
    m.FlKorr = false;
    frmFlKord->show();
    ASSERT_TRUE(frmMDI->FlchKord());
    press(m, 1, 500, 500);
    EXPECT_TRUE(m.PolyAkt);
    EXPECT_EQ(m.XCross, 7);
    frmFlKord.unload();
    m.PolyAkt = false;
}

// --- the magnifier -----------------------------------------------------------

TEST(Magnifier, TheLadder)
{
    struct Case {
        float from;
        float in;
        float out;
    };
    const Case cases[] = {
        {0.13f, 0.065f, 0.25f}, {0.3f, 0.15f, 0.6f}, {0.1f, 0.125f, 0.5f}, {3, 1, 4},       {10, 4, 16},
        {1.5f, 0.5f, 2},         {0.0625f, 0.0625f, 0.125f}, {32, 16, 32},   {0.6f, 0.5f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_FLOAT_EQ(mapview::magnifierZoom(c.from, true), c.in);
        EXPECT_FLOAT_EQ(mapview::magnifierZoom(c.from, false), c.out);
    }
}

TEST_F(PressTools, MagnifierRecentresOnThePressedPointOrTheEdge)
{
    forms::Map& m = openMap({header()}, QSize(4000, 3000), qRgb(255, 255, 255), QSize(700, 600));
    m.NeuSize = true;
    magnifierOn(m);
    auto& host = testenv::host();

    struct Case {
        float from;
        int button;
        int hValue;
        QPointF at;
        float expectZoom;
    };
    const Case cases[] = {
        {2, 2, 40, {300, 200}, 4},      // 25 %
        {1, 1, 60, {250, 220}, 0.5f},   // 200 %
        {1, 1, 0, {3, 5}, 0.5f},        // at the left edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectZoom);
        mapview::Set_Zoom(c.from);
        ASSERT_FALSE(m.HScroller->isHidden());
        m.HScroller->setValue(c.hValue);
        m.VScroller->setValue(c.hValue / 2);
        const double mapX = c.at.x() * m.Bzf + m.SX;
        const double mapY = c.at.y() * m.Bzf + m.SY;
        press(m, c.button, float(c.at.x()), float(c.at.y()));
        EXPECT_FLOAT_EQ(m.Bzf, c.expectZoom);
        const double wx = (mapX - m.SX) / m.Bzf;
        const double wy = (mapY - m.SY) / m.Bzf;
        if (m.SX > 0)
            EXPECT_NEAR(wx, m.ViewBr / 2.0, 1.0);
        else
            EXPECT_LT(wx, m.ViewBr / 2.0);
        if (m.SY > 0)
            EXPECT_NEAR(wy, m.ViewHo / 2.0, 1.0);
        else
            EXPECT_LT(wy, m.ViewHo / 2.0);
    }

    // With a modifier or the middle button the zoom menu pops up; nothing changes.
    mapview::Set_Zoom(1);
    m.HScroller->setValue(30);
    const int sx = m.SX;
    const int value = m.HScroller->value();
    struct Other {
        int button;
        int shift;
    };
    for (const Other o : {Other{1, 2}, Other{2, 1}, Other{4, 0}}) {
        const int popups = int(host.popups().size());
        host.dismissPopup();
        press(m, o.button, 100, 100, o.shift);
        ASSERT_EQ(host.popups().size(), popups + 1);
        EXPECT_EQ(host.popups().last().menu, QStringLiteral("mnuZoom"));
        EXPECT_EQ(m.Bzf, 1.0f);
        EXPECT_EQ(m.SX, sx);
        EXPECT_EQ(m.HScroller->value(), value);
    }
}

// --- drawing presses ---------------------------------------------------------

TEST_F(PressTools, FinishingPressesAndTheLabelPoint)
{
    forms::Map& m = inplace::mapWith({});

    // A right press on a line with two vertices completes it: no fallback.
    frmMDI->mnuPopLine_Click();
    press(m, 1, 10, 10);
    press(m, 1, 60, 70);
    press(m, 2, 300, 300);
    EXPECT_EQ(frmMDI->PolyDraw, -1);
    EXPECT_FALSE(frmFigurDraw.loaded());
    m.Form_MouseUp(2, 0, 300, 300);

    // Nothing completed (the north arrow): the fallback, drawing state 0.
    frmMDI->mnuNord_Click();
    press(m, 1, 100, 100);
    press(m, 2, 140, 150);
    EXPECT_EQ(frmMDI->PolyDraw, 0);
    m.Form_MouseUp(2, 0, 140, 150);
    EXPECT_EQ(frmMDI->PolyDraw, -1);
    EXPECT_FALSE(frmMDI->PolyNew);

    // Ctrl+left on an area: no vertex; the label point comes back.
    frmMDI->mnuPopFlaeche_Click();
    press(m, 1, 40, 40);
    entries::nFarbeVG = 15;
    press(m, 1, 140, 45);
    EXPECT_EQ(entries::nFarbeVG, 0);
    press(m, 1, 90, 150);
    const QString table = entries::strNeueTabelle;
    int lx = 0, ly = 0;
    entries::Poly_Eingabe(2, lx, ly);
    press(m, 1, 200, 200, 2);
    EXPECT_EQ(pointsOf(table).size(), 3);
    EXPECT_EQ(QPoint(m.XCross, m.YCross), QPoint(lx, ly));
    EXPECT_EQ(entries::arrBezier[1], QPoint(lx, ly));
    EXPECT_EQ(entries::nBezier, 1);
    EXPECT_TRUE(m.Line1->isVisible());
    EXPECT_EQ(m.Line1->DrawMode, 10);
    EXPECT_EQ(frmFigurDraw->Tag, QStringLiteral("0"));

    // Shift+left finishes: no keyboard window is left.
    press(m, 1, 60, 160, 1);
    EXPECT_EQ(frmMDI->PolyDraw, -1);
    EXPECT_FALSE(frmFigurDraw.loaded());
    EXPECT_EQ(rowsOf().last(), table + QLatin1Char('|') + table + QStringLiteral("|4"));
    // Three vertices, then the texture the finished area got.
    const Points rows = pointsOf(table);
    ASSERT_GT(rows.size(), 3);
    EXPECT_EQ(rows[3].x(), -16000);
}

TEST_F(PressTools, TheNorthArrowsSecondPointAtEachZoom)
{
    forms::Map& m = openMap({header()}, QSize(4000, 3000));
    m.NeuSize = true;
    struct Case {
        float zoom;
        QString expect;  // Xline|Yline|Typ
    };
    for (const Case& c : {Case{0.5f, QStringLiteral("105|60|12")}, Case{2, QStringLiteral("220|140|12")}}) {
        SCOPED_TRACE(c.zoom);
        mapview::Set_Zoom(c.zoom);
        m.MapClip[m.kn].ClipX = 100;
        m.MapClip[m.kn].ClipY = 50;
        mapview::Set_ScrollOffsets();
        frmMDI->mnuNord_Click();
        press(m, 1, 10, 20);
        EXPECT_EQ(rowsOf("\"Xline\", \"Yline\", \"Typ\"").last(), c.expect);
        frmFigurDraw->Tag = QStringLiteral("-1");
        frmFigurDraw.unload();
    }
    EXPECT_EQ(rowsOf().size(), 2);
}

// --- the area digitiser --------------------------------------------------------

TEST_F(PressTools, TheDigitiserTakesTheSeedPointOfARightPress)
{
    forms::Map& m = inplace::mapWith({textRow(QStringLiteral("Text1"), 100, 100)});
    frmDigi->show();
    ASSERT_TRUE(frmMDI->Digifrm());
    auto& host = testenv::host();
    // The map is of one colour: the trace's search for a start reaches the top.
    host.answerMessage(ui::vbOK);
    press(m, 2, 123.6f, 40.5f);
    EXPECT_EQ(frmDigi->Xp, 124);
    EXPECT_EQ(frmDigi->Yp, 40);
    EXPECT_EQ(host.messages(), QStringList{vb::LoadResString(1186)});
    host.reset();
    // A left press does nothing: no hit test, no click mark, no message.
    const QString active = m.Lesezeichen;
    m.XCross = 7;
    press(m, 1, 105, 105, 0, true);
    press(m, 1, 400, 400);
    EXPECT_EQ(m.XCross, 7);
    EXPECT_EQ(m.Lesezeichen, active);
    EXPECT_EQ(frmDigi->Xp, 124);
    EXPECT_TRUE(host.messages().isEmpty());
}

// --- freehand stroke and rubber band --------------------------------------------

TEST_F(PressTools, AFreehandStrokeStoresItsBendsOnly)
{
    forms::Map& m = inplace::mapWith({});
    struct Case {
        const char* what;
        Points path;
        Points stored;
    };
    const Case cases[] = {
        {"L-shaped",
         {{120, 100}, {140, 100}, {160, 100}, {160, 120}, {160, 140}},
         {{100, 100}, {120, 100}, {160, 120}}},
        {"straight, then a jitter",
         {{120, 100}, {140, 100}, {200, 100}, {300, 100}, {305, 106}},
         {{100, 100}, {120, 100}}},
        {"standing still", {{100, 100}}, {{100, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmMDI->mnuPopLine_Click();
        press(m, 1, 100, 100);
        for (const QPoint p : c.path)
            move(m, 1, p.x(), p.y());
        EXPECT_EQ(pointsOf(entries::strNeueTabelle), c.stored);
        frmFigurDraw->Tag = QStringLiteral("-1");
        frmFigurDraw.unload();
    }
}

TEST_F(PressTools, TheRubberBandFollowsAndScrollsAtTheEdge)
{
    forms::Map& m = openMap({header()}, QSize(4000, 3000));
    m.NeuSize = true;
    mapview::Set_Zoom(2);
    ASSERT_FALSE(m.HScroller->isHidden());
    m.HScroller->setValue(10);
    frmMDI->mnuPopLine_Click();

    // No vertex yet: no band.
    move(m, 0, 200, 200);
    EXPECT_TRUE(m.Line1->isHidden());

    press(m, 1, 300, 300);
    move(m, 0, 320, 310);
    EXPECT_TRUE(m.Line1->isVisible());
    EXPECT_EQ(QPointF(m.Line1->X2, m.Line1->Y2), QPointF(320, 310));

    // One step at the right edge: the band's fixed end stays on its map point.
    const double fixedOnMap = m.SX + m.Line1->X1 * double(m.Bzf);
    const int sx = m.SX;
    const int value = m.HScroller->value();
    move(m, 0, float(m.width() - 20), 310);
    EXPECT_EQ(m.HScroller->value(), value + 1);
    EXPECT_GT(m.SX, sx);
    EXPECT_NEAR(m.SX + m.Line1->X1 * double(m.Bzf), fixedOnMap, double(m.Bzf));
    EXPECT_NEAR(m.Line1->X2, m.width() - 20 - (m.SX - sx) / double(m.Bzf), 0.01);
    EXPECT_TRUE(m.Line1->isVisible());

    // At 100 the right edge scrolls no further.
    m.HScroller->setValue(100);
    press(m, 1, 400, 300);
    const int sxAtEnd = m.SX;
    move(m, 0, float(m.width() - 20), 300);
    EXPECT_EQ(m.HScroller->value(), 100);
    EXPECT_EQ(m.SX, sxAtEnd);
    EXPECT_EQ(pointsOf(entries::strNeueTabelle).size(), 2);
}
