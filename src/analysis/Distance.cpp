// The distance window "Distanz der Einträge ": picking points, computing and
// drawing the measuring lines over the entries, and the read-out.
#include "analysis/Distance.h"

#include "analysis/MeasureWindows.h"
#include "analysis/ScaleEntry.h"
#include "analysis/WidgetNames.h"
#include "common/LineControl.h"
#include "common/StandardColours.h"
#include "common/ViewMapping.h"
#include "document/ToolWindows.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/ScaleBox.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MousePointer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstdint>

using analysis::named;

namespace analysis {

namespace {

// Hands over a callback that empties the list of picked points, so shared state and points are
// reset together. Distanz_Punkt mentions the constant only to mark it as used.
const bool distanceRegistered = vb::registerSharedState([] { arrDistanzPunkte.clear(); });

// The squared length of a segment in units, single precision as measured.
float squaredLength(QPoint p, QPoint q, float f)
{
    // The pixel difference is scaled before squaring, so the result is in squared units and its
    // root needs no further factor. From (0,0) to (3,4) with f = 2 this gives 36 + 64 = 100, a
    // distance of 10.
    const float dx = float(std::int16_t(q.x() - p.x())) * f;
    const float dy = float(std::int16_t(q.y() - p.y())) * f;
    return dx * dx + dy * dy;
}

// Reads the mode from the window's option buttons at the moment of computing; "Einfach" is also
// the answer when no button is checked. Distanz_Berechnen tests that the window is loaded before
// it calls this.
DistanceMode currentMode()
{
    const forms::frmDistanz& w = *::frmDistanz;
    if (w.optPolygon->isChecked())
        return DistanceMode::Polygon;
    if (w.optBundel->isChecked())
        return DistanceMode::Bundel;
    return DistanceMode::Einfach;
}

}  // namespace

// Works on its arguments alone, without window or surface. Example for Polygon with (0,0), (3,4),
// (3,10) and f = 1: the distances are 5 and 6, so last is 6, total 11, count 2 and mean 5.5. For
// Bundel the second distance is taken from (0,0) instead, the root of 109, about 10.44.
DistanceFigures distanceFigures(const std::vector<QPoint>& points, DistanceMode mode, float f)
{
    DistanceFigures r;
    const std::size_t n = points.size();
    if (n < 2)
        return r;
    r.count = int(n) - 1;
    // With two points all modes mean the same single line, drawn in 12. Returning here leaves
    // hasMean false and also guarantees k of at least 2 further down, so the division by k - 1
    // cannot meet zero.
    if (n == 2) {
        r.segments.push_back({points[0], points[1], 12});
        r.last = std::sqrt(squaredLength(points[0], points[1], f));
        r.total = r.last;
        return r;
    }
    // Declared outside the loop because only the Polygon and Bundel branches set it; in "Einfach"
    // with more than two points no segment is added and the total stays 0.
    float squared = 0;  // of the last segment measured; 0 while none
    for (std::size_t i = 1; i < n; ++i) {
        if (mode == DistanceMode::Polygon) {
            r.segments.push_back({points[i - 1], points[i], 13});
            squared = squaredLength(points[i - 1], points[i], f);
        } else if (mode == DistanceMode::Bundel) {
            r.segments.push_back({points[0], points[i], 13});
            squared = squaredLength(points[0], points[i], f);
        }
        r.last = std::sqrt(squared);
        r.total += r.last;
        r.squares += double(r.last) * double(r.last);
    }
    const int k = int(n) - 1;
    // A total of 0 leaves mean, spread and hasMean at their defaults, and the read-out then shows
    // no number for them.
    if (r.total > 0) {
        r.mean = r.total / float(k);
        r.hasMean = true;
        // The sum of squares less k times the squared mean is the sum of the squared deviations.
        // For distances 5 and 6: 25 + 36 = 61, less 2 * 30.25, leaves 0.5; the root divided by k -
        // 1 = 1 gives a spread of about 0.71.
        r.squares -= double(r.mean) * double(r.mean) * k;
        // Equal distances can leave a tiny negative rest: no spread.
        if (r.squares < 0)
            r.squares = 0;
        // The root before the division, as the window has always shown it.
        r.spread = float(std::sqrt(r.squares) / (k - 1));
    }
    // The newest stretch is appended a second time in 12, so it is drawn last and covers its own
    // line in 13. The list then holds one segment more than count, which is why count comes from
    // the points and not from the segments.
    if (mode == DistanceMode::Polygon && !r.segments.empty()) {
        DistanceSegment newest = r.segments.back();
        newest.colour = 12;
        r.segments.push_back(newest);
    }
    return r;
}

// Only stores the point and arranges the window; the lines and figures come from
// Distanz_Berechnen. The coordinates arrive by reference but are not changed.
void Distanz_Punkt(int& x, int& y)
{
    (void)distanceRegistered;
    vb::Steps step(308, ui::vbOKOnly + ui::vbExclamation);
    const QPoint point(x, y);
    // Only the newest point is compared, so a path may return to an earlier point, for instance to
    // close a polygon.
    if (!arrDistanzPunkte.empty() && arrDistanzPunkte.back() == point)
        return;
    arrDistanzPunkte.push_back(point);
    forms::frmDistanz& w = *::frmDistanz;
    step([] { ui::setMousePointer(::Map.get(), ui::vbCrosshair); });
    step([&] { w.show(); });
    // One point gives no distance yet, so all read-out rows stay hidden and the instruction asks
    // for the next entry.
    if (arrDistanzPunkte.size() == 1) {
        step([&] { w.layOut(1720, 880, 0); });
        step([&] {
            w.Label[5]->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
            w.Label[5]->setText(QStringLiteral("Cursor auf nächsten Eintrag\nsetzen."));
        });
        step([] { ::Map->Text2->hide(); });
        return;
    }
    // Read once, so the layout and the trimming of the list below follow the same mode. In
    // "Einfach" points A, B, C become B, C, and distanceFigures then takes its two-point branch.
    const bool simple = w.optEinfach->isChecked();
    step([&] {
        if (simple)
            w.layOut(2200, 1350, 1);
        else
            w.layOut(3650, 2780, 5);
    });
    // "Einfach" measures from the previous click to this one.
    if (simple && arrDistanzPunkte.size() > 2)
        arrDistanzPunkte.erase(arrDistanzPunkte.begin(), arrDistanzPunkte.end() - 2);
}

// Draws first and fills the read-out afterwards, both from the same DistanceFigures. With fewer
// than two points it returns before touching the surface or the texts.
void Distanz_Berechnen()
{
    if (!::frmDistanz.loaded() || !::Map.loaded())
        return;
    forms::Map& m = *::Map;
    forms::frmDistanz& w = *::frmDistanz;
    const float f = m.Masstab ? m.MASS : float(printedMmPerMapPixel());
    if (arrDistanzPunkte.size() < 2)
        return;
    vb::Steps step(0, ui::vbOKOnly);
    step.withTitle(QStringLiteral("DistFehler")).withText([](const vb::VbError& e) {
        return QStringLiteral("Error: ") + QString::number(e.number()) + QStringLiteral(", ") + e.description();
    });
    const DistanceFigures r = distanceFigures(arrDistanzPunkte, currentMode(), f);
    gdi::Surface& s = m.surface();
    // Solid colours whatever raster mode the last rubber band left; the
    // surface gets its own back afterwards.
    const int drawMode = s.DrawMode();
    const gdi::VbColor foreColor = s.ForeColor();
    s.setDrawMode(13);
    for (const DistanceSegment& seg : r.segments) {
        // The points are kept in map pixels and converted anew at each drawing with the map
        // window's present values, so the list stays valid when the view changes.
        step([&] {
            using mapview::mapToWindow;
            using mapview::Range;
            const int x1 = mapToWindow(seg.from.x(), m.SX, m.Bzf, Range::Long);
            const int y1 = mapToWindow(seg.from.y(), m.SY, m.Bzf, Range::Long);
            const int x2 = mapToWindow(seg.to.x(), m.SX, m.Bzf, Range::Long);
            const int y2 = mapToWindow(seg.to.y(), m.SY, m.Bzf, Range::Long);
            s.setForeColor(common::standardColour(seg.colour));
            s.Line(x1, y1, x2, y2);
        });
    }
    // Must come before the nested redraws below, which would otherwise begin with draw mode 13 and
    // the last line's colour.
    s.setDrawMode(drawMode);
    s.setForeColor(foreColor);
    step([&] { w.raise(); });
    const QString unit = m.MASSEINHT;
    const QString fixed = QStringLiteral("Fixed");
    // Without a mean the two lower values show just the unit, the spread with "±" in front.
    step([&] {
        w.lblDist->setText(vb::Format(r.last, fixed) + unit);
        w.lblZahl->setText(vb::Str(r.count));
        w.lblSum->setText(vb::Format(r.total, fixed) + unit);
        w.lblMean->setText((r.hasMean ? vb::Format(r.mean, fixed) : QString()) + unit);
        w.lblStreuung->setText(QStringLiteral("±") + (r.hasMean ? vb::Format(r.spread, fixed) : QString()) + unit);
    });
    // The in-place text box and the scale-bar box would cover the lines: the
    // nested redraw finds both hidden and draws once more.
    step([&] {
        // The box is hidden before the redraw because Redraw_Map leads back into this function; in
        // the other order the nested call would find it showing and redraw again without end.
        if (!m.Text2->isHidden()) {
            m.Text2->hide();
            mapview::Redraw_Map();
        }
    });
    step([&] {
        // In Qt isVisible is also false while a parent window is not shown, whereas isHidden above
        // asks only for the widget's own state.
        if (m.pic->isVisible()) {
            m.pic->hide();
            mapview::Redraw_Map();
        }
    });
}

}  // namespace analysis

namespace {

const bool windowRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmDistanz, ::frmDistanz);

// Twips of the design to pixels of the window.
int px(int twips)
{
    // Counts 15 twips to the pixel and rounds to the nearest: 3300 gives 220, 880 gives 59.
    return int(std::lround(twips / 15.0));
}

}  // namespace

namespace forms {

frmDistanz::frmDistanz()
    : doc::ToolWindowForm(QStringLiteral("frmDistanz"), QStringLiteral("Distanz der Einträge "))
{
    (void)windowRegistered;
    optEinfach = named(new QRadioButton(QStringLiteral("Einfach"), this), "optEinfach",
                       "Einfache Distanz zwischen zwei Karteneinträgen");
    optPolygon = named(new QRadioButton(QStringLiteral("Polygon"), this), "optPolygon", "Distanz mehrerer Einträge");
    optBundel = named(new QRadioButton(QStringLiteral("Bündel"), this), "optBundel",
                      "Distanz verschiedener Einträge zu einem bestimmten Eintrag");
    optEinfach->setChecked(true);
    // The first five captions must keep the order of the values arrays here and in layOut, since
    // row i pairs Label[i] with values[i]. Index 5 is the instruction, which Distanz_Punkt
    // rewrites after the first point.
    const char* captions[6][2] = {
        {"Distanz", "Distanz des letzten Eintrags"},
        {"Anzahl", "Anzahl der Distanzen"},
        {"Gesamtdistanz", "Aufsummierte Distanz aller Strecken"},
        {"mittlere Distanz", "Mittelwert aller Entfernungen"},
        {"Streuung", "durchschnittliche Abweichung aller Entfernungen vom Mittelwert"},
        {"Mauscursor auf einen Eintrag setzen, und linke Maustaste drücken.",
         "Sie können mehrere Karteneiträge nacheinander auswählen"},
    };
    for (int i = 0; i < 6; ++i) {
        Label[std::size_t(i)] = named(new QLabel(QString::fromUtf8(captions[i][0]), this), "Label", captions[i][1]);
        Label[std::size_t(i)]->setProperty("Index", i);
    }
    Label[5]->setWordWrap(true);
    lblDist = named(new QLabel(QStringLiteral("0"), this), "lblDist");
    lblZahl = named(new QLabel(QStringLiteral("0"), this), "lblZahl");
    lblSum = named(new QLabel(QStringLiteral("0"), this), "lblSum");
    lblMean = named(new QLabel(QStringLiteral("0"), this), "lblMean");
    lblStreuung = named(new QLabel(QStringLiteral("0"), this), "lblStreuung");
    cmdHelp = named(new QPushButton(QStringLiteral("Hilfe"), this), "cmdHelp");
    cmdClose = named(new QPushButton(QStringLiteral("Schließen"), this), "cmdClose",
                     "Beendet die Berechnung von Entfernungen");

    // The design's places, in twips; the window is 3300 twips wide.
    auto place = [](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(px(left), px(top), px(width), px(height));
    };
    place(optEinfach, 120, 60, 1000, 300);
    place(optPolygon, 1120, 60, 1000, 300);
    place(optBundel, 2120, 60, 1000, 300);
    place(Label[5], 120, 380, 3060, 480);
    setFixedWidth(px(3300));
    // The instruction and the captions whole in this system's font.
    instructionGrowth_ = ui::fitToText(Label[5]);
    QLabel* values[5] = {lblDist, lblZahl, lblSum, lblMean, lblStreuung};
    for (int i = 0; i < 5; ++i) {
        place(Label[std::size_t(i)], 120, 900 + 280 * i, 1500, 260);
        place(values[i], 1650, 900 + 280 * i, 1530, 260);
        values[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // instructionGrowth_ is in pixels, so it is added after the conversion from twips; caption
        // and value move by the same amount and stay level.
        Label[std::size_t(i)]->move(Label[std::size_t(i)]->x(), Label[std::size_t(i)]->y() + instructionGrowth_);
        values[i]->move(values[i]->x(), values[i]->y() + instructionGrowth_);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{optEinfach, optPolygon, optBundel, Label[0], Label[1], Label[2],
                                                       Label[3], Label[4]})
        ui::fitToText(w);

    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
}

// Shows the first rows read-out rows and hides the rest: 0 none, 1 just "Distanz", 5 all. The
// instruction is left alone. Height and button top are design values in twips, without the
// instruction's growth, which is added here.
void frmDistanz::layOut(int heightTwips, int buttonTopTwips, int rows)
{
    // The growth is turned back into twips because the form height is given in twips, while the
    // buttons below take it in pixels.
    const int growth = int(std::lround(instructionGrowth_ * ui::twipsPerPixelY(this)));
    ui::setFormHeight(this, heightTwips + growth);
    cmdHelp->setGeometry(px(400), px(buttonTopTwips) + instructionGrowth_, px(1150), px(360));
    cmdClose->setGeometry(px(1750), px(buttonTopTwips) + instructionGrowth_, px(1150), px(360));
    QLabel* values[5] = {lblDist, lblZahl, lblSum, lblMean, lblStreuung};
    for (int i = 0; i < 5; ++i) {
        Label[std::size_t(i)]->setVisible(i < rows);
        values[i]->setVisible(i < rows);
    }
}

void frmDistanz::Form_Load()
{
    forms::Map* m = ::Map.loaded() ? ::Map.get() : nullptr;
    vb::ignoreErrors([&] {
        if (m) {
            m->Line1->hide();
            m->Line2->hide();
            ui::setMousePointer(m, ui::vbCrosshair);
        }
    });
    vb::ignoreErrors([&] {
        move(0, 0);
        // Before the first point only the instruction shows.
        layOut(1720, 880, 0);
        raise();
    });
    // Sets aside capacity only and leaves the contents alone, so a point that Distanz_Punkt stored
    // before the window loaded is kept.
    analysis::arrDistanzPunkte.reserve(10);
    doc::ToolWindowForm::Form_Load();
    ::frmMDI->AForm = true;
}

void frmDistanz::Form_Unload(int& Cancel)
{
    vb::ignoreErrors([] {
        if (::Map.loaded())
            ui::setMousePointer(::Map.get(), ui::vbDefault);
    });
    vb::ignoreErrors([&] { hide(); });
    doc::ToolWindowForm::Form_Unload(Cancel);
    vb::ignoreErrors([] { doc::Show_ToolWindows(); });
    // The points go before the redraw below: with an empty list Distanz_Berechnen returns early,
    // so the old lines cannot be drawn again.
    analysis::arrDistanzPunkte.clear();
    analysis::arrDistanzPunkte.shrink_to_fit();
    // The map without the measuring lines.
    vb::ignoreErrors([] {
        if (::Map.loaded() && ::frmMDI->Karte)
            mapview::Redraw_Map();
    });
}

void frmDistanz::cmdClose_Click()
{
    ::frmDistanz.unload();
}

void frmDistanz::cmdHelp_Click()
{
    vb::ignoreErrors([] { Show_Hilfe(QStringLiteral("Calc.htm")); });
}

}  // namespace forms
