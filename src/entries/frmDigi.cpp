/*
 * Traces the edge of a coloured region from a clicked map point and turns the edge points into a
 * new area entry. Digi_Trace_RGB samples colours, finds a start, walks the boundary and thins it;
 * finishTrace then marks the points and unlocks the take-over, and cmdTake_Click copies them into
 * the new entry. The stages share arrRandpunkte and its count nRandpunkte. The clicked point is
 * kept in nKlickX and nKlickY, because the search for a start may move Yp. bRetrace and the
 * enabled state of btnNeu decide whether a slider change traces again.
 */
#include "entries/frmDigi.h"

#include "common/PictureBox.h"
#include "common/StandardColours.h"
#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/LinesAreas.h"
#include "mainwindow/AreaTemplate.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/WindowKeyboard.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTime>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// The trace's and the take-over's failure box: the failure's own text with
// OK and Cancel, titled "Fehler:    ".
vb::Steps failureSteps()
{
    vb::Steps steps(0, ui::vbOKCancel + ui::vbExclamation);
    steps.withText([](const vb::VbError& e) { return e.description(); });
    steps.withTitle(vb::LoadResString(10));
    return steps;
}

void setScrollBarsEnabled(bool on)
{
    // Form_Unload comes here too, so the map may be closed already.
    if (!::Map.loaded())
        return;
    ::Map->HScroller->setEnabled(on);
    ::Map->VScroller->setEnabled(on);
}

// About one second: until the clock reaches the start second, rounded, plus
// one. Measured on a monotonic clock, so a change of the wall clock (or
// midnight) cannot stretch it; no window events are processed.
void pauseAboutOneSecond()
{
    const double now = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    // The wait lies between half a second and one and a half: at 10.3 s the clock rounds to 10 and
    // the wait is 0.7 s, at 10.7 s it rounds to 11 and the wait is 1.3 s.
    const double wait = std::nearbyint(now) + 1 - now;
    std::this_thread::sleep_until(std::chrono::steady_clock::now() +
                                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(wait)));
}

}  // namespace

namespace forms {

frmDigi::frmDigi()
    : doc::ToolWindowForm(QStringLiteral("frmDigi"), QStringLiteral("Fläche digitalisieren"))
{
    ui::giveHelpTopic(this, 191);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    const double tx = ui::twipsPerPixelX(this), ty = ui::twipsPerPixelY(this);
    // Positions in twips, as the window was laid out.
    const auto place = [&](QWidget* w, const char* name, int left, int top, int width, int height) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(int(std::lround(left / tx)), int(std::lround(top / ty)), int(std::lround(width / tx)),
                       int(std::lround(height / ty)));
    };
    setFixedSize(int(std::lround(4215 / tx)), int(std::lround(3255 / ty)));

    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(Label1, "Label1", 120, 120, 3855, 1095);
    lblFarben = new QLabel(QStringLiteral("Flächenfarben"), this);
    place(lblFarben, "lblFarben", 120, 1320, 1450, 260);
    lblFarben->hide();
    lblPoints = new QLabel(QStringLiteral("Randpunkte"), this);
    place(lblPoints, "lblPoints", 2160, 1320, 1815, 255);
    lblPoints->hide();
    pic = new common::PictureBox(QSize(int(std::lround(3850 / tx)), int(std::lround(370 / ty))), 0xF0F0F0, this);
    place(pic, "pic", 120, 1680, 3850, 370);
    // drawColourStrip gives its coordinates in pixels.
    pic->surface().setScaleMode(gdi::ScaleMode::Pixels);
    Frame1 = new QGroupBox(QStringLiteral("%Farbtoleranz"), this);
    place(Frame1, "Frame1", 0, 2160, 4095, 610);
    Slider1 = new QSlider(Qt::Horizontal, this);
    place(Slider1, "Slider1", 120, 2400, 3860, 300);
    Slider1->setRange(0, 100);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(10);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setTickInterval(10);
    Slider1->setValue(50);
    // A drag re-traces once, where it ends.
    Slider1->setTracking(false);
    Slider1->setToolTip(QStringLiteral("geringe oder große Farbunterschiede berücksichtigen"));
    btnEnd = new QPushButton(QStringLiteral("Beenden"), this);
    place(btnEnd, "btnEnd", 120, 2880, 975, 255);
    cmdTake = new QPushButton(QStringLiteral("Übernehmen"), this);
    place(cmdTake, "cmdTake", 1440, 2880, 1215, 255);
    cmdTake->setToolTip(QStringLiteral("digitalisierte Fläche als Objekt übernehmen"));
    // Take-over and new attempt stay locked until finishTrace has a result to offer.
    cmdTake->setEnabled(false);
    btnNeu = new QPushButton(QStringLiteral("Neu"), this);
    place(btnNeu, "btnNeu", 3000, 2880, 975, 255);
    btnNeu->setToolTip(QStringLiteral("neuer Versuch"));
    btnNeu->setEnabled(false);

    connect(btnNeu, &QPushButton::clicked, this, [this] { btnNeu_Click(); });
    connect(btnEnd, &QPushButton::clicked, this, [this] { btnEnd_Click(); });
    connect(cmdTake, &QPushButton::clicked, this, [this] { cmdTake_Click(); });
    // Connected after the initial setValue(50), which therefore starts no trace.
    connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_Change(); });
}

void frmDigi::Form_Load()
{
    doc::ToolWindowForm::Form_Load();
    vb::ignoreErrors([&] { Label1->setText(vb::LoadResString(1180)); });
    vb::ignoreErrors([&] {
        // A saved 0 is no tolerance of its own: the slider keeps 50.
        const int saved = ::frmMDI->DigiSlider;
        if (saved > 0) {
            // Setting the saved value fires Slider1_Change; with bRetrace off it returns at once,
            // as no point has been clicked yet.
            bRetrace = false;
            Slider1->setValue(saved);
        }
    });
}

void frmDigi::Form_Unload(int& Cancel)
{
    doc::ToolWindowForm::Form_Unload(Cancel);
    // finishTrace locks the scroll bars; releasing them here covers each way of closing the
    // window.
    setScrollBarsEnabled(true);
}

// Expects the clicked point in Xp and Yp, in map-window pixels. The stages build on each other,
// and any end other than Done stops the trace before finishTrace, so the take-over is unlocked
// only by a completed run.
void frmDigi::Digi_Trace_RGB()
{
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    gdi::Surface& surface = m.surface();
    // Reads see the view's picture, the entries drawn over it and the marks.
    entries::SurfaceCanvas canvas(surface);
    vb::Steps step = failureSteps();
    // Ends the trace with its message; the map shows the marks meanwhile.
    const auto ends = [&](entries::TraceEnd end) {
        // The update comes before the test, so the marks are requested on the map for a good end
        // as well as for a failed one.
        m.update();
        if (end == entries::TraceEnd::Done)
            return false;
        showTraceEnd(end);
        return true;
    };

    step([&] {
        Label1->setText(QStringLiteral("Fläche wird digitalisiert."));
        vb::DoEvents();
    });
    // The trace follows the map picture: the coordinate grid's lines would
    // cut a region in two. The grid comes back with the next full redraw.
    step([] {
        // The destructor puts the grid flag back even when Redraw_Map throws; otherwise the grid
        // would stay switched off after a failed redraw.
        struct GridOff {
            bool shown = doc::bGridShow;
            GridOff() { doc::bGridShow = false; }
            ~GridOff() { doc::bGridShow = shown; }
        } gridOff;
        mapview::Redraw_Map();
    });
    // Emptied before the stages that can return early, so an aborted trace does not leave the
    // points of the one before.
    arrRandpunkte.clear();
    nRandpunkte = 0;
    // Saved before findStart changes Yp: a retrace and the take-over both need the point as
    // clicked.
    nKlickX = Xp;
    nKlickY = Yp;
    const entries::RingTables rings = entries::buildRingTables();

    const int tolerance = Slider1->value();
    entries::ColourSample sample;
    if (!step([&] {
            lblFarben->show();
            sample = entries::sampleColours(canvas, Xp, Yp, tolerance, rings);
            drawColourStrip(sample);
        }))
        return;
    // One set of limits serves both the search for the start and the walk, so both judge a colour
    // by the same measure.
    const entries::ColourLimits limits = entries::colourLimits(sample, tolerance);
    if (!step([&] {
            surface.setDrawMode(13);
            surface.setDrawWidth(1);
            surface.setForeColor(common::standardColour(13));
        }))
        return;

    entries::TraceEnd end = entries::TraceEnd::Done;
    if (!step([&] {
            // The search hands its row back through this int, which is then narrowed to 16 bits.
            // From here on Yp can differ from nKlickY.
            int y = Yp;
            end = entries::findStart(canvas, Xp, y, limits);
            Yp = std::int16_t(y);
        }))
        return;
    if (ends(end))
        return;

    // Handed to walkBoundary as its question to the user; only OK answers true.
    const auto tooManyRuns = [] {
        return vb::MsgBox(vb::errorText(9), ui::vbOKCancel + ui::vbExclamation, vb::LoadResString(10)) == ui::vbOK;
    };
    if (!step([&] {
            end = entries::walkBoundary(canvas, Xp, Yp, entries::firstRadius(tolerance, sample.uniform), limits,
                                        rings, arrRandpunkte, tooManyRuns);
        }))
        return;
    nRandpunkte = std::int16_t(arrRandpunkte.size());
    if (ends(end))
        return;

    if (!step([&] { end = entries::thinBoundary(canvas, arrRandpunkte); }))
        return;
    // Counted again because thinning works on the array itself; the label and the take-over rely
    // on this number.
    nRandpunkte = std::int16_t(arrRandpunkte.size());
    if (ends(end))
        return;
    finishTrace();
}

// Called only after a trace that ended with Done, so the map is loaded and arrRandpunkte holds the
// thinned points.
void frmDigi::finishTrace()
{
    forms::Map& m = *::Map;
    gdi::Surface& surface = m.surface();
    vb::Steps step = failureSteps();
    step([&] {
        surface.setDrawMode(10);
        surface.setDrawWidth(3);
        surface.setForeColor(common::standardColour(entries::nVG));
    });
    step([&] {
        const std::int32_t black = common::standardColour(0);
        for (const entries::BoundaryPoint& p : arrRandpunkte)
            surface.SetPixel(p.x, p.y, black);
        m.update();
    });
    step([&] { Label1->setText(vb::LoadResString(1184)); });
    step([&] {
        lblPoints->setText(vb::Str(nRandpunkte) + QStringLiteral(" Randpunkte"));
        lblPoints->show();
    });
    step([&] { btnNeu->setEnabled(true); });
    if (step.left())
        return;
    // An area needs at least three points. With fewer, the take-over is not unlocked here and the
    // scroll bars are not locked, while btnNeu is already enabled for another attempt.
    if (nRandpunkte < 3) {
        showTraceEnd(entries::TraceEnd::TooFewPoints);
        return;
    }
    step([&] { cmdTake->setEnabled(true); });
    // The view must not move before the take-over.
    step([] { setScrollBarsEnabled(false); });
    // From now on a slider change traces again from the same click.
    bRetrace = true;
}

// Puts the message together from string resources, the reason first and the shared closing text
// 1190 after it where there is one.
void frmDigi::showTraceEnd(entries::TraceEnd end)
{
    using entries::TraceEnd;
    const auto s = [](int n) { return vb::LoadResString(n); };
    QString text;
    switch (end) {
    case TraceEnd::TopOfWindow:
        text = s(1186);
        break;
    case TraceEnd::NoStart:
        text = s(1194) + s(1192) + s(1190);
        break;
    case TraceEnd::NoRun:
        text = s(1188) + s(1192) + s(1190);
        break;
    case TraceEnd::BufferFull:
        // The point buffer is full: going on would use points never stored.
        text = QStringLiteral("Die Randlinie hat mehr als %1 Punkte und wurde abgebrochen.")
                   .arg(entries::kMaxBoundaryPoints) +
               s(1190);
        break;
    case TraceEnd::TooManyCycles:
        text = s(1198) + s(1190);
        break;
    case TraceEnd::TooFewPoints:
        text = s(1202) + s(1190);
        break;
    case TraceEnd::Done:
    // A cancelled trace gets no further box. The lambda in Digi_Trace_RGB still reports it as
    // ended, so the trace stops silently.
    case TraceEnd::Cancelled:
        return;
    }
    vb::MsgBox(text, ui::vbOKOnly + ui::vbInformation, s(10));
}

// Each table entry has its own column, two pixels wide: entry 10 is drawn at x = 25, entry 11 at
// 27. Reads with a negative colour are left out and keep what the strip showed there.
void frmDigi::drawColourStrip(const entries::ColourSample& sample)
{
    gdi::Surface& s = pic->surface();
    s.setDrawWidth(2);
    // Later rings overwrite earlier ones column by column; the strip is
    // never cleared.
    for (const entries::ColourSample::Read& r : sample.reads)
        if (r.colour >= 0)
            s.Line(2 * r.entry + 5, 1, 2 * r.entry + 5, 32, r.colour);
    pic->update();
}

// Resets the map picture and the labels only. The points are emptied by the next Digi_Trace_RGB,
// not here.
void frmDigi::btnNeu_Click()
{
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    vb::ignoreErrors([&] {
        Label1->setText(vb::LoadResString(1180));
        lblFarben->hide();
        lblPoints->hide();
        Slider1->show();
        vb::DoEvents();
    });
}

void frmDigi::btnEnd_Click()
{
    ::frmDigi.unload();
    // Runs after the unload, so the lambda captures nothing of the window.
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

// Repeats the trace from the remembered click with the new tolerance, and keeps that tolerance in
// the main window for the next time this window loads.
void frmDigi::Slider1_Change()
{
    if (!bRetrace || !btnNeu->isEnabled())
        return;
    const int value = Slider1->value();
    // Off while the retrace runs: DoEvents lets further events in, and another slider change would
    // start a trace inside this one.
    bRetrace = false;
    vb::ignoreErrors([&] { ::frmMDI->DigiSlider = std::int16_t(value); });
    Slider1->setEnabled(false);
    vb::ignoreErrors([&] {
        Label1->setText(QStringLiteral("Neuer Versuch mit ") + vb::Str(value) + QStringLiteral("% Farbtoleranz."));
        lblPoints->setText(QStringLiteral("0 Randpunkte"));
    });
    vb::ignoreErrors([&] {
        Slider1->show();
        // Gives the message its chance to be painted now. The pause below processes no events, and
        // Digi_Trace_RGB then replaces the text.
        vb::DoEvents();
    });
    pauseAboutOneSecond();
    // The last trace may have left Yp on the start row it found; without this the retrace would
    // begin there instead of at the click.
    Xp = nKlickX;
    Yp = nKlickY;
    vb::ignoreErrors([&] { Digi_Trace_RGB(); });
    bRetrace = true;
    Slider1->setEnabled(true);
}

// Creates the area first, then fills it in order: template, reference point, outline, texture.
// Nothing is written to a row until the new entry is proved to exist.
void frmDigi::cmdTake_Click()
{
    doc::WriteWithoutUndo noUndo;
    forms::frmMDI& mdi = *::frmMDI;
    forms::Map& m = *::Map;
    dao::Recordset& rs = doc::rsMapData;
    vb::Steps step = failureSteps();
    const auto closeWhenLeft = [&] {
        if (step.left())
            ::frmDigi.unload();
    };
    // Remembered so that a failed creation can put the drawing mode back.
    const int drawingBefore = mdi.PolyDraw;
    const bool newBefore = mdi.PolyNew;
    step([&] { mdi.PolyDraw = 2; });
    // The new area is the last row; when none could be made (all numbers
    // taken), nothing may be written into another entry.
    bool created = false;
    step([&] {
        // Cleared first so that a true value after Poly_Neu can only come from this call.
        mdi.PolyNew = false;
        entries::Poly_Neu();
        if (!mdi.PolyNew)
            return;
        rs.MoveLast();
        // Second proof: the last row must carry the new entry's name, otherwise created stays
        // false and no field is written.
        created = rs.Fields("ID").Value().toString() == entries::strNeueTabelle;
    });
    if (!created) {
        // The window stays open after a failed creation, with its points intact, unless the user
        // left the steps.
        mdi.PolyDraw = drawingBefore;
        mdi.PolyNew = newBefore;
        closeWhenLeft();
        return;
    }
    step([] { mainwindow::Get_FlTemplate(); });
    step([&] {
        // The new entry is made current again; the coordinate write in the next step relies on it.
        rs.MoveLast();
        mainwindow::Set_FlTemplate();
    });
    step([&] {
        rs.Edit();
        // From window pixels to map coordinates: a click at 100 with Bzf 2 and SX 300 is stored as
        // 500.
        rs.Fields("Xmap").setValue(float(nKlickX) * m.Bzf + float(m.SX));
        rs.Fields("Ymap").setValue(float(nKlickY) * m.Bzf + float(m.SY));
        rs.Update();
    });
    step([&] {
        entries::nPunkte = nRandpunkte;
        // arrPunkte counts from 1 and arrRandpunkte from 0: five boundary points make six
        // elements, with element 0 unused.
        entries::arrPunkte.assign(size_t(nRandpunkte) + 1, QPoint());
        for (int k = 1; k <= nRandpunkte; ++k) {
            const entries::BoundaryPoint& p = arrRandpunkte.at(size_t(k - 1));
            entries::arrPunkte[size_t(k)] = QPoint(p.x, p.y);
        }
    });
    step([] { entries::Poly_Verschieben(1); });
    step([&] {
        // On success the drawing mode ends with -1; the earlier mode is restored only when
        // creation failed.
        mdi.PolyDraw = -1;
        mdi.PolyNew = false;
    });
    step([] { mainwindow::Set_FlaecheMenus(true); });
    // Mode 3 stores the area's texture for its outline, so it has to follow the points; the redraw
    // after it shows the result.
    step([] { entries::Draw_Poly(false, 3); });
    step([] { mapview::Redraw_Map(); });
    step([&] {
        m.NeuSize = true;
        setScrollBarsEnabled(true);
    });
    step([] {
        // Back to no points, with only the unused element 0 left.
        entries::nPunkte = 0;
        entries::arrPunkte.assign(1, QPoint());
    });
    ::frmDigi.unload();
}

}  // namespace forms
