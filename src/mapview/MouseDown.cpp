// The map window's mouse press. The window has no mode variable: every press
// runs one fixed order of tests on the open tool windows, the drawing state,
// the in-place controls and finally the entry under the pointer, and the
// first test that applies takes the press. That order is the precedence among
// tool windows open at once. Most presses end in one common end that finds
// the active entry again.
//
// The press is a list of steps under one error routine, which may pass over
// a failure and go on with the next step, send the press to the common end's
// fourth step, or reopen the table and ask whether to close the map. So no
// step is wrapped in a blanket try-block; each statement runs through step().
#include "analysis/Distance.h"
#include "analysis/MeasureWindows.h"
#include "common/StandardColours.h"
#include "coordinates/frmGPSData.h"
#include "common/ViewMapping.h"
#include "document/EntryDatabase.h"
#include "document/CurrentRow.h"
#include "document/MapDocument.h"
#include "document/ToolWindows.h"
#include "entries/Activation.h"
#include "entries/EntryAttributes.h"
#include "entries/FigureWindows.h"
#include "entries/FieldValues.h"
#include "entries/FontCode.h"
#include "entries/Palette.h"
#include "entries/frmDigi.h"
#include "entries/LineAreaWindows.h"
#include "entries/LinesAreas.h"
#include "entries/VertexCorrection.h"
#include "entries/ReferencePoint.h"
#include "entries/PropertyWindows.h"
#include "entries/PropTransfer.h"
#include "exchange/frmClipboard.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/PopupMenus.h"
#include "mainwindow/ToolbarButtons.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlDrag.h"
#include "mapview/EntryRegions.h"
#include "mapview/GridSquareFeedback.h"
#include "mapview/Handles.h"
#include "common/LineControl.h"
#include "mapview/Map.h"
#include "mapview/MapCoords.h"
#include "mapview/MouseSteps.h"
#include "mapview/Redraw.h"
#include "mapview/Scrolling.h"
#include "mapview/Zoom.h"
#include "mapview/TextStore.h"
#include "platform/dao/DataControl.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeys.h"
#include "table/Tbl.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <cmath>
#include <limits>

namespace mapview {

namespace {

using OpenWindow = std::pair<bool, doc::ToolWindow>;

// Each open window of the list to the front, in its order: the last ends on top.
void raiseOpen(std::initializer_list<OpenWindow> windows)
{
    for (const auto& [open, window] : windows)
        if (open)
            doc::raiseToolWindow(window);
}

}  // namespace

void Raise_OpenToolWindows()
{
    using doc::ToolWindow;
    const forms::frmMDI& mdi = *::frmMDI;
    raiseOpen({
        {mdi.DistanzShow(), ToolWindow::frmDistanz},   {mdi.Infofrm(), ToolWindow::frmInfo},
        {mdi.frmMassShow(), ToolWindow::frmMass},      {mdi.BildZoomShow(), ToolWindow::frmBildZoom},
        {mdi.SpalteDelfrm(), ToolWindow::frmSpalteDel},
    });
}

void Raise_ToolWindowsInFront(bool withOptionsAndTransfer)
{
    using doc::ToolWindow;
    const forms::frmMDI& mdi = *::frmMDI;
    if (withOptionsAndTransfer)
        raiseOpen({{mdi.Optionfrm == -1, ToolWindow::frmOptions}});
    if (mdi.DistanzShow())
        analysis::Distanz_Berechnen();
    raiseOpen({
        {mdi.DistanzShow(), ToolWindow::frmDistanz},
        {mdi.Infofrm(), ToolWindow::frmInfo},
        {mdi.frmMassShow(), ToolWindow::frmMass},
        {mdi.BildZoomShow(), ToolWindow::frmBildZoom},
        {mdi.SpalteDelfrm(), ToolWindow::frmSpalteDel},
        {mdi.LnStilfrm(), ToolWindow::frmLnStil},
        {mdi.Seitenfrm(), ToolWindow::frmSeiten},
        {mdi.SpltHidefrm(), ToolWindow::frmSpltHide},
        {mdi.SpalteAppfrm(), ToolWindow::frmSpalteApp},
        {mdi.Verbrfrm(), ToolWindow::frmVerbr},
        {mdi.EndPunktfrm(), ToolWindow::frmLineEndpunkte},
    });
    if (withOptionsAndTransfer)
        raiseOpen({{mdi.PropTransferfrm(), ToolWindow::frmPropTransfer}});
}

void Unload_MapLater()
{
    QMetaObject::invokeMethod(
        qApp,
        [] {
            vb::ignoreErrors([] {
                if (::Map.loaded())
                    ::Map.unload();
            });
        },
        Qt::QueuedConnection);
}

double typOf(const dao::Recordset& rs)
{
    const QVariant value = rs.Fields("Typ").Value();
    return value.isNull() ? std::numeric_limits<double>::quiet_NaN() : value.toDouble();
}

bool PressSteps::operator()(const std::function<void()>& statement)
{
    if (left != Left::No)
        return false;
    const std::optional<vb::VbError> failure = vb::attempt(statement);
    if (!failure)
        return true;
    return errorRoutine(*failure);
}

bool PressSteps::errorRoutine(const vb::VbError& error)
{
    const int n = error.number();
    if (n < 1 || n == 9 || n == 13)
        return true;
    QString description = error.description();
    if (n == 91) {
        vb::ignoreErrors([] { doc::Open_Tabelle(1); });
        vb::ignoreErrors([] { Redraw_Map(); });
    } else if (n == 2001) {
        description = entries::strSchrift + vb::LoadResString(459);
    } else if (n == 3167) {
        // Within the common end's later steps, on with the next one.
        if (commonEndStep >= 4)
            return true;
        left = Left::CommonEndStep4;
        return false;
    }
    // "Abbrechen" ends Velkor: Esc must not, it goes on as "Nein".
    const int answer = vb::MsgBoxEscaping(description + QLatin1Char('\r') + vb::LoadResString(89),
                                          ui::vbYesNoCancel + ui::vbExclamation + ui::vbDefaultButton2,
                                          vb::LoadResString(87) + vb::Str(2090LL) + vb::LoadResString(3), ui::vbNo);
    if (answer == ui::vbCancel) {
        // The entry layer commits lazily, and an end without another turn of
        // the event loop would drop the last changes.
        vb::ignoreErrors([] { doc::Flush_Tabelle(); });
        QMetaObject::invokeMethod(
            qApp,
            [] {
                vb::ignoreErrors([] {
                    if (::frmMDI.loaded())
                        ::frmMDI.unload();
                });
                ui::endProgram();
            },
            Qt::QueuedConnection);
        left = Left::Ended;
        return false;
    }
    if (answer == ui::vbYes) {
        Unload_MapLater();
        vb::ignoreErrors([] { Raise_OpenToolWindows(); });
        left = Left::Ended;
        return false;
    }
    return true;
}

namespace {

bool isTextTyp(double t)
{
    for (double base : {0.0, 100.0, 200.0})
        if (t >= base && t <= base + 3 && t == std::floor(t))
            return true;
    return false;
}

bool isPictureTyp(double t)
{
    return t == 5 || t == 105 || t == 205 || t == 500;
}

bool isFigureTyp(double t)
{
    for (double base : {20.0, 120.0, 220.0})
        if (t >= base && t <= base + 3 && t == std::floor(t))
            return true;
    return false;
}

// Where the press goes after a step.
enum Go : int {
    Next = 0,  // the next step in the order
    End = -1,  // the press is over
    HitTest = 21,
    EmptyMap = 22,
    CommonEnd = 23,  // the common end from its first step
    CommonEndMarked = 24,  // the common end from its fourth step (after marking)
};

class Press {
public:
    Press(forms::Map& map, int button, int shift, float x, float y)
        : m_(map), button_(button), shift_(shift), x_(x), y_(y)
    {
    }

    void run();

private:
    using Left = PressSteps::Left;

    // Runs one statement under the error routine. False when the routine
    // took the press elsewhere (ended it, or sent it to the common end's
    // fourth step); the caller then leaves its step.
    bool step(const std::function<void()>& statement) { return steps_(statement); }

    void prepare();
    bool entryCursor();
    int referenceLineWindow();
    int figureProperties();
    int fillWindow();
    int gpsCoordinates();
    int gridSquareWizard();
    int vertexMode();
    int toolWindowsToFront();
    int magnifier();
    void recentre(bool across, float oldZoom, int oldOffset);
    int finishDrawing();
    bool takePressPoint();
    int hideRubberBand();
    int vertexSearch();
    int drawingPress();
    int digitiser();
    int tableToMap();
    int scaleWindow();
    int textBox();
    int picture();
    int referencePoint();
    int figureFrame();
    void setFootAtPress(QWidget* control);
    int hitTest();
    int emptyMap();
    void distancePoint();
    void footPoint();
    void activation();
    void commonEnd(int from);

    forms::Map& m_;
    const int button_;
    const int shift_;
    const float x_;
    const float y_;
    PressSteps steps_;
    Left& left_ = steps_.left;
};

using StepFn = int (Press::*)();

void Press::run()
{
    prepare();
    // Steps 2 to 22 of the order: reference-line window, figure properties,
    // fill window, GPS coordinates, grid-square wizard, vertex mode, tool
    // windows to the front, magnifier, finishing a drawing (2-10); the rubber
    // band (11); vertex correction, drawing, scale window, text box, picture,
    // reference point, figure frame, area digitiser, table to the map
    // (12-20); the entry under the pointer (21); the empty map (22).
    static const std::array<StepFn, 23> order = [] {
        std::array<StepFn, 23> steps{};
        steps[2] = &Press::referenceLineWindow;
        steps[3] = &Press::figureProperties;
        steps[4] = &Press::fillWindow;
        steps[5] = &Press::gpsCoordinates;
        steps[6] = &Press::gridSquareWizard;
        steps[7] = &Press::vertexMode;
        steps[8] = &Press::toolWindowsToFront;
        steps[9] = &Press::magnifier;
        steps[10] = &Press::finishDrawing;
        steps[11] = &Press::hideRubberBand;
        steps[12] = &Press::vertexSearch;
        steps[13] = &Press::drawingPress;
        steps[14] = &Press::scaleWindow;
        steps[15] = &Press::textBox;
        steps[16] = &Press::picture;
        steps[17] = &Press::referencePoint;
        steps[18] = &Press::figureFrame;
        steps[19] = &Press::digitiser;
        steps[20] = &Press::tableToMap;
        steps[21] = &Press::hitTest;
        steps[22] = &Press::emptyMap;
        return steps;
    }();
    int n = 2;
    int go = CommonEnd;
    while (left_ == Left::No && n <= 22) {
        const StepFn fn = order[size_t(n)];
        const int next = fn ? (this->*fn)() : Next;
        if (left_ != Left::No)
            break;
        if (next == End)
            return;
        if (next == Next) {
            ++n;
        } else if (next >= CommonEnd) {
            go = next;
            break;
        } else {
            n = next;
        }
    }
    if (left_ == Left::Ended)
        return;
    const bool fromStep4 = left_ == Left::CommonEndStep4 || go == CommonEndMarked;
    left_ = Left::No;
    commonEnd(fromStep4 ? 4 : 1);
}

// Step 1, on every press.
void Press::prepare()
{
    step([&] { m_.nDragMoves = 0; });
    step([&] {
        m_.XDrag = x_;
        m_.YDrag = y_;
    });
    // A hit on an entry enables these again.
    forms::frmMDI& mdi = *::frmMDI;
    step([&] { mdi.mnuObjVisNo->setEnabled(false); });
    step([&] {
        if (!mdi.mnuObjVisJa->Enabled())
            mdi.mnuObjVis->setEnabled(false);
    });
    step([&] { mdi.mnuObjActNo->setEnabled(false); });
    step([&] {
        if (!mdi.mnuObjActJa->Enabled())
            mdi.mnuObjActiv->setEnabled(false);
    });
}

bool Press::entryCursor()
{
    bool over = false;
    step([&] { over = ui::mousePointer(&m_) == ui::vbCustom; });
    return over;
}

// Step 2: with the reference-line window open a press only draws the eye to
// that window: its close button becomes the default, in light magenta.
int Press::referenceLineWindow()
{
    if (!::frmMDI->RfLinefrm())
        return Next;
    step([] {
        QPushButton* close = ::frmRfline->cmdClose;
        close->setDefault(true);
        QPalette p = close->palette();
        p.setColor(QPalette::Button, gdi::toQColor(common::standardColour(13)));
        close->setPalette(p);
        close->setAutoFillBackground(true);
    });
    return End;
}

// Step 3: the figure-properties window takes the press; while its tag is
// "Dreh" the press is the point the figure turns toward.
int Press::figureProperties()
{
    if (!::frmMDI->Eigenschaftenfrm())
        return Next;
    if (!step([] { Show_Handles(0); }))
        return End;
    if (!step([] { doc::raiseToolWindow(doc::ToolWindow::frmEigenschaften); }))
        return End;
    step([&] {
        if (!::frmEigenschaften.loaded() || ::frmEigenschaften->Tag != QLatin1String("Dreh"))
            return;
        m_.surface().setCurrentX(x_);
        m_.surface().setCurrentY(y_);
        ::frmEigenschaften->GetWinkel();
    });
    return End;
}

// Step 4: the fill window swallows every press.
int Press::fillWindow()
{
    return ::frmMDI->Fillfrm() ? End : Next;
}

// Step 5: the coordinate-entry window takes the pressed point. The open flag
// is shared with the GPS import window: without the coordinate-entry window
// the press goes on as if the flag were clear.
int Press::gpsCoordinates()
{
    forms::frmMDI& mdi = *::frmMDI;
    if (!mdi.GPSfrm() || !::frmGPSData.loaded())
        return Next;
    if (m_.Grid == 0)
        return End;
    forms::frmGPSData& gps = *::frmGPSData;
    if (mdi.Rasterfrm()) {
        if (!takePressPoint())
            return End;
        if (!step([] { coordinates::Take_Klick_Koordinaten(); }))
            return End;
        if (!step([&] {
                const QString tag = ::frmRaster->Tag;
                if (!tag.isEmpty() && tag != QLatin1String("1"))
                    return;
                gps.btnShow->setEnabled(true);
                gps.btnTake->setEnabled(true);
                gps.btnShow_Click();
                gps.btnTake_Click();
            }))
            return End;
        return EmptyMap;
    }
    bool waiting = false;
    if (!step([&] { waiting = gps.btnTake->isEnabled(); }))
        return End;
    if (!waiting) {
        if (!takePressPoint() || !step([] { coordinates::Take_Klick_Koordinaten(); }))
            return End;
        return EmptyMap;
    }
    if (entryCursor())
        return HitTest;
    step([&] { gps.setInfo(vb::LoadResString(798), true); });
    return End;
}

// Step 6: the grid-square wizard picks the corners of its area on the map:
// the first press the first corner, the next the rectangle.
int Press::gridSquareWizard()
{
    if (!::frmMDI->Rasterfrm())
        return Next;
    forms::frmRaster& raster = *::frmRaster;
    bool onMap = false;
    if (!step([&] { onMap = raster.optMap->isChecked(); }))
        return End;
    if (!onMap)
        return EmptyMap;
    // The rectangle the movement drags next is drawn and erased in not-xor.
    if (!step([&] { m_.surface().setDrawMode(10); }) || !takePressPoint())
        return End;
    if (!step([&] {
            if (raster.Tag.isEmpty()) {
                raster.Tag = QStringLiteral("1");
                raster.X_Begin = m_.XCross;
                raster.Y_Begin = m_.YCross;
            } else if (raster.Tag == QLatin1String("1")) {
                raster.Take_Bereich();
            }
        }))
        return End;
    return EmptyMap;
}

// Step 7: a line or area shown with its vertices. A press on it switches the
// correction on (and, with it on, finds the vertex); a press beside it
// leaves the vertex mode unless the area-coordinates window is open.
int Press::vertexMode()
{
    if (!m_.PolyAkt)
        return Next;
    double typ = std::numeric_limits<double>::quiet_NaN();
    if (!step([&] { typ = typOf(doc::rsMapData); }))
        return End;
    // With the vertex editor open the correction goes on (its closing ends
    // it); a correction whose editor never opened ends with the vertex mode.
    if (typ != 4 && typ != 40) {
        m_.PolyAkt = false;
        if (!::frmMDI->FlchKord())
            m_.FlKorr = false;
        return End;
    }
    if (button_ == 2) {
        if (::frmMDI->PolyDraw < 1)
            step([] { mainwindow::Show_PolyPopup(entries::strPunkttabelle); });
        return End;
    }
    if (entryCursor()) {
        if (m_.FlKorr)
            return 12;
        if (!step([] { entries::strPunkttabelle = doc::rsMapData.Fields("ID").Value().toString(); }))
            return End;
        if (const int kind = entries::correctionKind(entries::strPunkttabelle))
            if (!step([kind] { entries::Poly_Korrektur(kind); }))
                return End;
        m_.FlKorr = true;
        return Next;
    }
    if (::frmMDI->FlchKord())
        return End;
    if (!step([&] {
            m_.PolyAkt = false;
            m_.FlKorr = false;
        }) ||
        !step([] { Show_Handles(0); }) || !step([] { Redraw_Map(); }))
        return End;
    return Next;
}

// Step 8: the open tool windows to the front, the last on top; the distances
// are computed again first.
int Press::toolWindowsToFront()
{
    forms::frmMDI& mdi = *::frmMDI;
    if (!mdi.AForm)
        return Next;
    if (!step([] { Raise_ToolWindowsInFront(true); }))
        return End;
    return Next;
}

// Step 9: with the magnifier on, left zooms in and right out by one step of
// the ladder, the pressed map point then at the window's centre; any other
// press, or one with a modifier key, pops up the zoom menu. Failing steps
// are passed over.
int Press::magnifier()
{
    if (!m_.Lupe)
        return Next;
    bool on = false;
    vb::ignoreErrors([&] {
        on = mainwindow::buttonTag(mainwindow::toolbarButton(QStringLiteral("Lupe"))) == QLatin1String("ein");
    });
    if (!on)
        return Next;
    const float oldZoom = m_.Bzf;
    const int oldSX = m_.SX;
    const int oldSY = m_.SY;
    const int button = shift_ > 0 ? 3 : button_;
    if (button != 1 && button != 2) {
        vb::ignoreErrors([] { vb::PopupMenuAtMouse(::frmMDI->mnuZoom, 0); });
        return End;
    }
    const float next = magnifierZoom(oldZoom, button == 1);
    vb::ignoreErrors([&] { Set_Zoom(next); });
    recentre(true, oldZoom, oldSX);
    recentre(false, oldZoom, oldSY);
    vb::ignoreErrors([] { Show_ClipPicture(); });
    vb::ignoreErrors([] { Redraw_Map(); });
    return End;
}

// The pressed map point to the centre of the view along one axis, as far as
// the map reaches: the clip origin in the shown level's pixels, and the bar
// at the value whose change would give it, set without running its change
// handler (the view is shown once, after both axes).
void Press::recentre(bool across, float oldZoom, int oldOffset)
{
    vb::ignoreErrors([&] {
        QScrollBar* bar = across ? m_.HScroller : m_.VScroller;
        if (bar->isHidden())
            return;
        gdi::PictureClip& level = m_.MapClip[m_.kn];
        const double pressed = double(across ? x_ : y_) * double(oldZoom) + oldOffset;
        const double view = across ? m_.ViewBr : m_.ViewHo;
        const double perLevel = mapPerLevel(m_.Bzf);
        const int size = across ? level.Width() : level.Height();
        const int extent = across ? level.ClipWidth : level.ClipHeight;
        const int maxOrigin = std::max(0, size - extent);
        const int origin = std::clamp(vb::CLng((pressed - double(m_.Bzf) * view / 2) / perLevel), 0, maxOrigin);
        (across ? level.ClipX : level.ClipY) = origin;
        const float unit = across ? m_.Xunit : m_.Yunit;
        int value = 100;
        if (origin < maxOrigin && unit > 0)
            value = std::clamp(vb::CLng(double(origin) / double(unit)), 0, 100);
        const QSignalBlocker quiet(bar);
        bar->setValue(value);
    });
}

// The press point, rounded, as Map.XCross/YCross.
bool Press::takePressPoint()
{
    return step([&] {
        m_.XCross = vb::CInt(double(x_));
        m_.YCross = vb::CInt(double(y_));
    });
}

// Step 10: another button than the left while a line, area or north arrow is
// drawn finishes it. When nothing was finished the entry is drawn once
// more, the toolbar goes back to normal and the drawing state waits (0) for
// the button's release.
int Press::finishDrawing()
{
    forms::frmMDI& mdi = *::frmMDI;
    if (button_ == 1 || mdi.PolyDraw <= 0)
        return Next;
    if (!takePressPoint())
        return End;
    if (!step([&] { entries::Poly_Eingabe(1, m_.XCross, m_.YCross); }))
        return End;
    // The finishing may have ended the drawing (its window's unload).
    if (mdi.PolyDraw < 0)
        return End;
    // Only a line or area is drawn from its point table: the north arrow's
    // row has none. Nothing finished (no draft row) may leave no row current.
    if (!step([] {
            if (doc::currentBookmark(doc::rsMapData).isEmpty())
                return;
            const double typ = typOf(doc::rsMapData);
            if (typ == 4 || typ == 40)
                entries::Draw_Poly(false, 3);
        }))
        return End;
    if (!step([] { Redraw_Map(); }) || !step([] { mainwindow::Set_Toolbar(true, 0); }))
        return End;
    mdi.PolyDraw = 0;
    // The entry is done with: the next drawing starts its own instead of
    // adding points to the table of the one before.
    mdi.PolyNew = false;
    return End;
}

// Step 11: the two lines of the click mark or rubber band go at every press
// that gets here.
int Press::hideRubberBand()
{
    step([&] { m_.Line1->hide(); });
    step([&] { m_.Line2->hide(); });
    return Next;
}

// Step 12: with the correction on, the press picks the vertex nearest to
// it; a view moved since shows the line or area with its marks again.
int Press::vertexSearch()
{
    if (!m_.FlKorr)
        return Next;
    int x = 0, y = 0;
    if (!step([&] {
            x = vb::CInt(double(x_));
            y = vb::CInt(double(y_));
        }))
        return End;
    if (!step([&] { entries::Poly_Punkt_Suchen(x, y); }))
        return End;
    if (m_.Eckneu) {
        if (!step([] { entries::Draw_Poly(true, 4); }))
            return End;
        m_.Eckneu = false;
    }
    return End;
}

// Step 13: a left press while a line, area or north arrow is drawn. The first
// press starts the entry; a line or area takes the press with its shift
// mask (0 a vertex, 1 finishes, 2 gives the label point back), the north
// arrow its second point. The rubber band then starts at the press.
int Press::drawingPress()
{
    doc::WriteWithoutUndo noUndo;
    forms::frmMDI& mdi = *::frmMDI;
    if (mdi.PolyDraw <= 0)
        return Next;
    if (!takePressPoint())
        return End;
    // The press that starts a line or area is its first vertex: Ctrl (a
    // label point of an entry without vertices, or a Ctrl still held from
    // Ctrl+Delete) does not take it away.
    const bool starting = !mdi.PolyNew;
    const int shift = starting && shift_ == 2 ? 0 : shift_;
    if (starting && !step([] { entries::Poly_Neu(); }))
        return End;
    if (!step([&] { m_.Line1->setPoints(x_, y_, x_ + 1, y_ + 1); }))
        return End;
    if (!step([&] {
            entries::nVG = 0;
            m_.DrawBreite = 1;
            m_.surface().setDrawWidth(1);
        }))
        return End;
    if (mdi.PolyDraw == 12) {
        // The same conversion as every stored point; a point it refuses
        // stores nothing.
        if (!step([&] {
                dao::Recordset& rs = doc::rsMapData;
                if (typOf(rs) != -12 || !Get_MapKoord(m_.XCross, m_.YCross))
                    return;
                rs.Edit();
                rs.Fields("Xline").setValue(nMapX);
                rs.Fields("Yline").setValue(nMapY);
                rs.Fields("Typ").setValue(12);
                rs.Update();
                ::Tbl->Tag = QStringLiteral("Dirty");
            }))
            return End;
    } else if (mdi.PolyNew) {
        // Only an entry this drawing started takes the point: a refused
        // start leaves the name of an earlier one behind.
        if (!step([&] { entries::Poly_Eingabe(shift, m_.XCross, m_.YCross); }))
            return End;
        // Shift finished the entry: nothing is left to follow the pointer.
        if (mdi.PolyDraw < 0)
            return End;
        if (!step([&] {
                if (entries::arrBezier.size() < 3)
                    entries::arrBezier.resize(11);
                entries::arrBezier[1] = QPoint(m_.XCross, m_.YCross);
                entries::nBezier = 1;
            }))
            return End;
        if (!step([&] {
                gdi::Surface& s = m_.surface();
                s.setForeColor(0);
                s.setDrawWidth(m_.DrawBreite);
                s.setDrawMode(13);
            }))
            return End;
        if (!step([] { entries::Draw_Poly(false, 2); }))
            return End;
    }
    if (!step([] {
            if (entries::nFarbeVG == 15)
                entries::nFarbeVG = 0;
        }))
        return End;
    if (!step([&] {
            m_.Line1->setBorderColor(Qt::black);
            m_.Line1->DrawMode = 10;
            m_.Line1->show();
        }))
        return End;
    // The keyboard window is not opened again once closed: it would show an
    // empty drawing.
    step([] {
        if (::frmMDI->PolyDraw <= 0 || !::frmFigurDraw.loaded())
            return;
        ::frmFigurDraw->Tag = QStringLiteral("0");
        ui::askKeyboard(::frmFigurDraw.get());
        ::frmFigurDraw->setFocus();
    });
    return End;
}

// Step 14: with the scale window open, a press asks whether the scale's
// definition ends; No lets the press go on.
int Press::scaleWindow()
{
    if (!::frmMDI->frmMassShow())
        return Next;
    if (!step([] { doc::raiseToolWindow(doc::ToolWindow::frmMass); }))
        return End;
    if (!step([&] { m_.pic->Tag.clear(); }))
        return End;
    int answer = ui::vbNo;
    if (!step([&] {
            answer = vb::MsgBox(vb::LoadResString(1110), ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2,
                                vb::LoadResString(91));
        }))
        return End;
    if (answer != ui::vbYes)
        return Next;
    step([] { ::frmMass.unload(); });
    return End;
}

// Steps 15 and 16 with Ctrl alone: the active entry's reference line gets
// its foot at the press, shown by the marker, and a guide line to the
// control's corner. The control stays open; beside the text box the marker
// is dragged from there until the release.
void Press::setFootAtPress(QWidget* control)
{
    const int x = vb::CInt(double(x_));
    const int y = vb::CInt(double(y_));
    if (!step([&] { entries::Set_Fusspunkt(x, y); }))
        return;
    // Beside the text box the marker is dragged on from the press; beside
    // the picture it only shows.
    if (!step([&] {
            m_.imgRfLine->show();
            if (control == m_.Text2) {
                // The grab in the marker, as a press on the marker takes it: the drop moves the foot by the
                // pointer's travel.
                const QPointF grab = QPointF(x_, y_) - QPointF(m_.imgRfLine->pos());
                m_.footGrab = grab;
                m_.drag().arm(m_.imgRfLine);
                m_.drag().begin(m_.imgRfLine, grab);
            }
        }))
        return;
    if (!step([&] { control->hide(); }))
        return;
    if (!step([&] { m_.BezugPunkt = true; }))
        return;
    if (!step([&] {
            m_.MapLine(x, y, control->x(), control->y());
            m_.update();
        }))
        return;
    step([&] { control->show(); });
}

// Step 15: a press beside the open text box stores a waiting text and
// closes the box, then marks the press as on the empty map; or with Ctrl
// sets the reference point.
int Press::textBox()
{
    if (m_.Text2->isHidden())
        return Next;
    if (!m_.imgBild->isHidden()) {
        step([&] {
            m_.imgBild->hide();
            m_.imgRfLine->hide();
            m_.Text2->hide();
        });
        return End;
    }
    if (!step([&] { m_.setFocus(); }))
        return End;
    bool waiting = false;
    if (!step([&] {
            waiting = m_.Text2->Tag == QLatin1String("Neu") || m_.Text2->Tag == QLatin1String("Change");
        }))
        return End;
    if (waiting) {
        if (!step([] { Store_TextBox(ClipboardText::AsTyped); }))
            return End;
        // Not stored: the open windows show the row's colours again.
        if (!step([&] {
                if (m_.Text2->Tag != QLatin1String("Change"))
                    return;
                entries::Get_Farben();
                if (::frmMDI->Farbfrm())
                    ::frmFarb->Set_Farben();
                if (::frmMDI->DrawBreitefrm())
                    ::frmDrawBreite->Set_DrawBreite();
            }))
            return End;
    }
    if (shift_ == 2 && !m_.Lesezeichen.isEmpty()) {
        setFootAtPress(m_.Text2);
        return End;
    }
    if (!step([&] {
            m_.Text2->hide();
            m_.Text2->Tag = QStringLiteral("Text2");
        }))
        return End;
    // A new text left blank goes again: only the row that this box added, and
    // only while it holds the placeholder alone or nothing. An existing entry
    // with a blank text stays.
    if (!step([] { dropBlankNewEntry(); }))
        return End;
    if (!step([] { mainwindow::Set_Toolbar(true, 0); }))
        return End;
    if (!step([&] { m_.imgRfLine->hide(); }))
        return End;
    // The redraw changes the chosen frame colour.
    const short frameColour = entries::nFarbeRA;
    const bool redrawn = step([] { Redraw_Map(); });
    entries::nFarbeRA = frameColour;
    // The press is the user's click: the next new entry goes there, not to
    // a point an earlier press, a drop or a resize left in Map.XCross.
    return redrawn ? EmptyMap : End;
}

// Step 16: a press beside the open picture closes it and marks the press as
// on the empty map, or with Ctrl sets its reference point (the marker is
// not dragged).
int Press::picture()
{
    if (m_.imgBild->isHidden())
        return Next;
    if (shift_ == 2 && !m_.Lesezeichen.isEmpty()) {
        setFootAtPress(m_.imgBild);
        return End;
    }
    if (!step([&] {
            m_.imgBild->hide();
            m_.imgRfLine->hide();
        }))
        return End;
    if (!step([] { mainwindow::Set_Toolbar(true, 0); }))
        return End;
    // As beside the text box: the press is the next insertion point.
    return step([] { Redraw_Map(); }) ? EmptyMap : End;
}

// Step 17: the reference point alone goes.
int Press::referencePoint()
{
    if (m_.imgRfLine->isHidden())
        return Next;
    if (!step([&] { m_.imgRfLine->hide(); }))
        return End;
    return step([] { Redraw_Map(); }) ? CommonEnd : End;
}

// Step 18: the figure's frame and handles go, without the common end.
int Press::figureFrame()
{
    if (m_.lblShape->isHidden())
        return Next;
    if (step([] { Show_Handles(0); }) && step([] { mainwindow::Set_Toolbar(true, 0); }))
        step([] { Redraw_Map(); });
    return End;
}

// Step 19: with the area digitiser open, a right or middle press traces the
// region around it; a left press does nothing.
int Press::digitiser()
{
    if (!::frmMDI->Digifrm())
        return Next;
    if (button_ == 1)
        return End;
    // The press that starts a trace is the user's last press on the map:
    // a text or picture inserted next goes there.
    if (!takePressPoint())
        return End;
    step([&] {
        forms::frmDigi& digi = *::frmDigi;
        digi.Xp = std::int16_t(vb::CInt(double(x_)));
        digi.Yp = std::int16_t(vb::CInt(double(y_)));
        digi.Digi_Trace_RGB();
    });
    return End;
}

// Step 20: the table window's data control names the map's entry table.
// Values already set are left alone, so the recordset is neither reopened
// nor moved off its row.
int Press::tableToMap()
{
    if (doc::strMapPath.isEmpty() || !::Tbl.loaded())
        return Next;
    if (!step([] {
            dao::DataControl& data = *::Tbl->Data1;
            const QString path = doc::EntryDatabasePath();
            QString named = data.DatabaseName();
            if (!named.contains(QLatin1Char('/')))
                named = vb::inProgramFolder(named);
            if (named != path)
                data.setDatabaseName(path);
            if (data.RecordSource() != QLatin1String("MapData"))
                data.setRecordSource(QStringLiteral("MapData"));
        }))
        return End;
    return Next;
}

// Step 21: the entry under the pointer, tested only while the pointer shows
// the entry cursor. The topmost region holding the press wins.
int Press::hitTest()
{
    bool entryCursor = false;
    if (!step([&] { entryCursor = ui::mousePointer(&m_) == ui::vbCustom; }))
        return End;
    if (!entryCursor)
        return Next;
    // The active grid square's label lies above the entries drawn under it:
    // a press there is the label's, though the label was not shown yet.
    bool onLabel = false;
    if (!step([&] { onLabel = Show_ActiveSquareLabel(x_, y_); }))
        return End;
    if (onLabel) {
        const QPoint corner = m_.lblPLQ->pos();
        step([&] { m_.lblPLQ_MouseDown(button_, shift_, x_ - corner.x(), y_ - corner.y()); });
        return End;
    }
    int hit = 0;
    if (!step([&] { hit = arrRegion.hit(vb::CLng(double(x_)), vb::CLng(double(y_))); }))
        return End;
    if (hit == 0)
        return Next;
    QString bookmark;
    int kind = RegionKindEntry;
    if (!step([&] {
            const gdi::EntryRegion& region = arrRegion.at(hit);
            bookmark = region.Bookmark;
            kind = region.Kind;
        }))
        return End;
    dao::Recordset rs = doc::rsMapData;
    // A region whose row went since the last redraw (deleted, the table
    // read again or restored) holds no entry: the press is on the empty map.
    const std::optional<vb::VbError> missing = vb::attempt([&] { rs.setBookmark(bookmark); });
    if (missing && doc::namesNoRow(*missing))
        return Next;
    if (missing && !step([&] { rs.setBookmark(bookmark); }))
        return End;
    // The grid stands on the data control's recordset, which is rsMapData.
    if (!step([&] {
            if (::Tbl.loaded())
                ::Tbl->Data1->recordset().setBookmark(bookmark);
        }))
        return End;
    if (!step([&] { m_.Lesezeichen = bookmark; }))
        return End;

    if (::frmMDI->DistanzShow()) {
        distancePoint();
        return CommonEnd;
    }
    if (shift_ == 1) {
        if (!step([&] { m_.Mark_Obj(); }))
            return End;
        if (!step([] { ::frmMDI->InfoBar->Tag.clear(); }))
            return End;
        return CommonEndMarked;
    }
    if (kind == RegionKindFoot) {
        if (!step([] { Delete_Regions(); }))
            return End;
        footPoint();
        return CommonEnd;
    }
    activation();
    return CommonEnd;
}

// A point of the distance measurement: the entry's position, or a figure's
// or text's second point when it has one (lines and areas keep Xline for
// their width).
void Press::distancePoint()
{
    dao::Recordset rs = doc::rsMapData;
    int x = 0;
    int y = 0;
    if (!step([&] {
            x = entries::int16Of(rs.Fields("Xmap").Value());
            y = entries::int16Of(rs.Fields("Ymap").Value());
        }))
        return;
    if (!step([&] {
            const double typ = typOf(rs);
            if (rs.Fields("Xline").Value().toDouble() > 0 && typ != 4 && typ != 40) {
                x = entries::int16Of(rs.Fields("Xline").Value());
                y = entries::int16Of(rs.Fields("Yline").Value());
            }
        }))
        return;
    if (!step([&] { analysis::Distanz_Punkt(x, y); }))
        return;
    step([] { Redraw_Map(); });
}

// The foot of a reference line: the reference-point image goes there, ready
// to be dragged, and the toolbar follows the entry's kind.
void Press::footPoint()
{
    dao::Recordset rs = doc::rsMapData;
    int typ = 0;
    if (!step([&] { typ = entries::int16Of(rs.Fields("Typ").Value()); }))
        return;
    if (typ == 4 || typ == 40)
        return;
    int xf = 0;
    int yf = 0;
    if (!step([&] {
            xf = entries::int16Of(rs.Fields("Xline").Value());
            yf = entries::int16Of(rs.Fields("Yline").Value());
        }))
        return;
    if (xf < 1)
        return;
    if (!step([&] {
            xf = mapToWindow(xf, m_.SX, m_.Bzf);
            yf = mapToWindow(yf, m_.SY, m_.Bzf);
        }))
        return;
    if (!step([&] {
            if (!m_.imgRfLine->isHidden()) {
                m_.imgRfLine->hide();
                Redraw_Map();
            }
        }))
        return;
    if (!step([&] { entries::Set_Fusspunkt(xf, yf); }))
        return;
    if (!step([&] { m_.imgRfLine->show(); }))
        return;
    if (!step([&] { m_.surface().setDrawMode(13); }))
        return;
    if (!step([&] {
            if (m_.DrawBreite < 1)
                m_.DrawBreite = 1;
            m_.surface().setDrawWidth(m_.DrawBreite);
        }))
        return;
    if (!step([&] {
            const double t = typ;
            if (isTextTyp(t))
                mainwindow::Set_Toolbar(true, 1);
            else if (t == 5 || t == 105 || t == 205)
                mainwindow::Set_Toolbar(true, 5);
        }))
        return;
    step([&] { m_.KeyPreview = true; });
}

// The entry hit becomes the active entry; its kind sets the toolbar first.
void Press::activation()
{
    forms::frmMDI& mdi = *::frmMDI;
    if (!step([] { Delete_Regions(); }))
        return;
    if (!step([&] {
            for (ui::MenuItem* item : {mdi.mnuObjVis, mdi.mnuObjVisNo, mdi.mnuObjActiv, mdi.mnuObjActNo})
                item->setEnabled(true);
        }))
        return;
    double typ = std::numeric_limits<double>::quiet_NaN();
    if (!step([&] { typ = typOf(doc::rsMapData); }))
        return;
    const bool line = typ == 4 || typ == 40;
    if (isTextTyp(typ)) {
        if (!step([] { mainwindow::Set_Toolbar(true, 1); }))
            return;
    } else if (isPictureTyp(typ)) {
        if (!step([] { mainwindow::Set_Toolbar(true, 5); }))
            return;
        if (!step([&] {
                if (mdi.Clipboardfrm())
                    ::frmClipboard->ReplaceImage();
            }))
            return;
    } else if (isFigureTyp(typ) && button_ == 2) {
        if (!step([] { mainwindow::Set_Toolbar(true, 4); }))
            return;
    }
    if (!step([] { entries::Activate_Rect(); }))
        return;
    if (line) {
        step([&] {
            for (ui::MenuItem* item : {mdi.mnuDelEintrg, mdi.mnuFront, mdi.mnuBack, mdi.mnuLnStil})
                item->setEnabled(true);
        });
    } else {
        step([&] {
            if (mdi.PropTransferfrm())
                ::frmPropTransfer->SetPropObjekt();
        });
    }
}

// Step 22: a press beside every entry, or one that closed the text box or
// the picture. The press point becomes the insertion point of new entries,
// shown by the click mark.
int Press::emptyMap()
{
    if (!step([&] {
            m_.surface().setCurrentX(x_);
            m_.surface().setCurrentY(y_);
        }))
        return End;
    if (!step([&] {
            m_.XCross = vb::CInt(double(x_));
            m_.YCross = vb::CInt(double(y_));
        }))
        return End;
    // The arms reach 10 map pixels either side.
    const float a = 10.0f / m_.Bzf;
    if (!step([&] {
            m_.Line2->setBorderColor(QColor(255, 0, 0));
            m_.Line2->setPoints(x_ - a, y_, x_ + a, y_);
            m_.Line2->show();
        }))
        return End;
    if (!step([&] {
            m_.Line1->setPoints(x_, y_ + a, x_, y_ - a);
            m_.Line1->show();
        }))
        return End;
    if (!step([] { Raise_OpenToolWindows(); }))
        return End;
    if (!step([] { mainwindow::Set_Toolbar(true, 0); }))
        return End;
    if (!step([&] {
            m_.HScroller->setEnabled(true);
            m_.VScroller->setEnabled(true);
        }))
        return End;
    return CommonEnd;
}

// Step 23: the active entry is found again, the colour window follows it,
// the text box has nothing pending, and the tool windows come to the front.
void Press::commonEnd(int from)
{
    forms::frmMDI& mdi = *::frmMDI;
    for (int i = from; i <= 7; ++i) {
        steps_.commonEndStep = i;
        switch (i) {
        case 1:
            step([&] {
                if (mdi.Digifrm())
                    vb::MsgBox(vb::LoadResString(1204), ui::vbOKOnly + ui::vbInformation, vb::LoadResString(1206));
            });
            break;
        case 2:
            if (m_.Lesezeichen.isEmpty())
                break;
            {
                // Each part is attempted; a bookmark that names no row any
                // more makes the last row the active entry, silently.
                dao::Recordset rs = doc::rsMapData;
                bool found = true;
                found &= vb::ignoreErrors([] {
                    if (::Tbl.loaded())
                        ::Tbl->Data1->Refresh();
                });
                found &= vb::ignoreErrors([&] { rs.setBookmark(m_.Lesezeichen); });
                found &= vb::ignoreErrors([&] {
                    if (::Tbl.loaded())
                        ::Tbl->Data1->recordset().setBookmark(m_.Lesezeichen);
                });
                if (!found)
                    step([&] {
                        rs.MoveLast();
                        m_.Lesezeichen = rs.Bookmark();
                    });
            }
            break;
        case 3:
            step([&] {
                if (mdi.Farbfrm() && ::frmFarb.loaded() && ::frmFarb->isVisible()) {
                    ::frmFarb->frmFarb_Caption();
                    // The map window takes the keyboard back from the colour window.
                    m_.setFocus();
                }
            });
            break;
        case 4:
            step([&] { m_.Text2->Tag = QStringLiteral("Old"); });
            break;
        case 5:
            step([&] { m_.KeyPreview = true; });
            break;
        case 6:
            step([&] { ui::setMousePointer(&m_, ui::vbDefault); });
            break;
        case 7:
            step([] { Raise_OpenToolWindows(); });
            break;
        default:
            break;
        }
        if (left_ == Left::Ended)
            return;
        if (left_ == Left::CommonEndStep4) {
            // Only a step before the fourth can send the press there.
            left_ = Left::No;
            i = 3;
        }
    }
}

}  // namespace

}  // namespace mapview

namespace forms {

void Map::Form_MouseDown(int Button, int Shift, float X, float Y)
{
    mapview::Press(*this, Button, Shift, X, Y).run();
}

}  // namespace forms
