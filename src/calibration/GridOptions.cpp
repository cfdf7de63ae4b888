// The options page of the calibration dialog: which lines are labelled,
// the spacing of the grid lines (and the list of geographic spacings), and
// the buttons and pictures that open the style windows.
#include "calibration/CalibrationDialog.h"
#include "calibration/CalibrationModel.h"
#include "calibration/DegreeTexts.h"
#include "calibration/Graticule.h"
#include "calibration/MapDrawing.h"
#include "calibration/ToolWindows.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"

#include <cmath>

namespace tiklon::forms {

namespace {

// Turns the choices on the options page into shared drawing state and redraws the map. For a
// metric grid both list handlers leave the work to the redraw, while a geographic grid first gets
// its lines from Calc_GeoGrid. List_Gitter_Abstand offers spacings cut from the extent of the
// reference points and ends by showing dDiv, the spacing in force. The picture handlers forward to
// the button handlers, so either way opens the same window.
bool metricChosen(const frmGrid& d)
{
    return d.optUTM->isChecked() || d.optGK->isChecked();
}

// The whole number nearest to v, halves to the even one.
long long whole(double v)
{
    // llround alone would take 2.5 to 3; nearbyint, in the default rounding mode, has already made
    // it 2.
    return std::llround(std::nearbyint(v));
}

}  // namespace

void frmGrid::cmbBeschrift_Click()
{
    // Set first, so that 1 stands when the text contains "Jede" or its number cannot be converted.
    vb::ignoreErrors([] { nLabel = 1; });
    vb::ignoreErrors([this] {
        const QString t = cmbBeschrift->currentText();
        if (!t.contains(QStringLiteral("Jede")))
            nLabel = vb::CInt(vb::Val(t));
    });
    if (metricChosen(*this)) {
        vb::ignoreErrors([] { Redraw_Map(); });
        return;
    }
    if (dDiv > 0) {
        vb::ignoreErrors([] { Calc_GeoGrid(dDiv); });
        vb::ignoreErrors([] { Redraw_Map(); });
    }
}

void frmGrid::cmbGridSize_Click()
{
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) { return e.description(); })
        .withTitle(QStringLiteral("Gridsize_Fehler: Koordinaten"));
    if (!metricChosen(*this)) {
        QString t;
        step([&] { t = cmbGridSize->currentText().trimmed(); });
        if (t.contains(QStringLiteral("Keine")) || t.contains(QStringLiteral("Grid"))) {
            // Without lines already, there is nothing to redraw or to mark as changed.
            // List_Gitter_Abstand relies on this when it runs this handler after filling the list.
            if (dDiv == 0)
                return;
            step([] {
                arrBGridLines.assign(1, GeoGridLine{});
                arrLGridLines.assign(1, GeoGridLine{});
                arrBGridPts.assign(1, {});
                arrLGridPts.assign(1, {});
            });
            dDiv = 0;
        } else {
            float v = 0;
            step([&] { v = float(Grad_GMSToDec(t)); });
            if (step.left())
                return;
            // Choosing the spacing in force again neither recalculates the lines nor marks the
            // calibration as changed.
            if (dDiv == v)
                return;
            dDiv = v;
            strGeoText3 = t;
            step([] { Calc_GeoGrid(dDiv); });
        }
    }
    step([] { Redraw_Map(); });
    // Form_QueryUnload asks its save question while this flag is set.
    step([] { tiklon::frmMDI->GridDirty = true; });
    step([this] { cmdOK->setEnabled(true); });
    step([this] { fraGeoPoints->Tag = QStringLiteral("All"); });
    if (step.failures() > 0)
        vb::nMsgAnswer = step.lastAnswer();
}

void frmGrid::cmdFarbe_Click()
{
    vb::ignoreErrors([] { tiklon::frmFarb->showForGrid(); });
    vb::ignoreErrors([] {
        forms::frmFarb& f = *tiklon::frmFarb;
        f.btnVG->setProperty("Tag", QStringLiteral("0"));
        f.btnHG->setProperty("Tag", QStringLiteral("1"));
        f.btnRA->setProperty("Tag", QStringLiteral("0"));
    });
}

void frmGrid::cmdLineBreite_Click()
{
    vb::ignoreErrors([] { tiklon::frmDrawBreite->show(); });
    vb::ignoreErrors([] { Set_ToolWindowPos(); });
}

void frmGrid::cmdStil_Click()
{
    // The button's own state: the page around it may be out of view.
    if (!cmdStil->isEnabledTo(cmdStil->parentWidget()))
        return;
    vb::ignoreErrors([] { tiklon::frmLnStil->show(); });
    vb::ignoreErrors([] { Set_ToolWindowPos(); });
    vb::ignoreErrors([this] { lblInfo->setText(vb::LoadResString(636)); });
}

void frmGrid::cmdSchrift_Click()
{
    vb::ignoreErrors([] { tiklon::frmSchrift->show(); });
}

void frmGrid::imgFarb_Click()
{
    cmdFarbe_Click();
}

void frmGrid::imgBreite_Click()
{
    cmdLineBreite_Click();
}

void frmGrid::imgStil_Click()
{
    // The forwarded click still obeys the button's enabled state, because cmdStil_Click tests it
    // itself.
    cmdStil_Click();
}

// --- the spacing list of a graticule ------------------------------------------------------------

void frmGrid::List_Gitter_Abstand()
{
    // A metric grid keeps its list of metric spacings: its corner records
    // hold eastings and northings, not degrees.
    if (metricChosen(*this))
        return;
    // Points 1 and 3 give the extent in longitude, points 1 and 7 that in latitude. A failed read
    // or a zero extent leaves the list as it was.
    float a = 0, b = 0;
    if (!vb::ignoreErrors([&] {
            a = float(std::fabs(element(arrGeoRfPkt, 3).Lon - element(arrGeoRfPkt, 1).Lon));
            b = float(std::fabs(element(arrGeoRfPkt, 1).Lat - element(arrGeoRfPkt, 7).Lat));
        }) ||
        a <= 0 || b <= 0)
        return;
    const float s = b > a ? b : a;
    cmbGridSize->clear();
    cmbGridSize->addItem(QStringLiteral("Keine Teilung"));
    if (optGeoDEC->isChecked()) {
        int n = 0;
        vb::ignoreErrors([&] { n = Count_Decimals(vb::Str(s)); });
        int count = 0;
        // The first pass takes the quotients s/i whose decimal count equals that of s, and each
        // further pass allows one decimal more. Passes end once 20 entries are found or n has
        // reached 8, so the entries are grouped by decimals, not sorted by size.
        for (;;) {
            for (int i = 2; i <= 100; ++i) {
                const QString t = vb::Str(float(s / float(i)));
                if (Count_Decimals(t) != n)
                    continue;
                cmbGridSize->addItem(t + QStringLiteral("°"));
                if (++count > 20)
                    break;
            }
            if (count < 20 && n < 8)
                ++n;
            else
                break;
        }
    } else {
        // Degrees, minutes, seconds and hundredths of a second (shown as
        // seconds). The first level divides the extent in its own unit, so
        // an extent of 30' gets minute entries.
        const QString units = QStringLiteral("°'") + QString(2, degrees::kSecondsMark);
        int k = 0;
        double extent = s;
        // Strictly greater, because exactly 1° would have no divisor from 2 up. Taken as 60' it
        // gives 30', 20', 15' and so on down to 1'.
        if (s > 1) {
            k = 1;
        } else if (s > 1.0f / 60) {
            k = 2;
            extent = double(s) * 60;
        } else if (s > 1.0f / 3600) {
            k = 3;
            extent = double(s) * 3600;
        } else if (s > 0) {
            k = 4;
            extent = double(s) * 360000;
        }
        for (bool first = true; k >= 1 && k <= 4; ++k, first = false) {
            // Later levels divide one whole unit of the level above. An extent of 30' gives 15' to
            // 1', then 30 seconds to 1, then 0.5 to 0.01 seconds.
            const double level = first ? extent : (k == 4 ? 100.0 : 60.0);
            const long long nearest = whole(level);
            for (long long i = 2; i <= nearest; ++i) {
                if (nearest % i != 0)
                    continue;
                // The rounded extent just picks the divisors; the extent itself is divided, so
                // 29.9' with i = 2 gives 14.95'.
                double v = level / double(i);
                if (k == 4)
                    v /= 100;
                // The seconds mark stands twice in units, which lets k = 3 and k = 4 share this
                // index.
                cmbGridSize->addItem(vb::Str(v) + units[k - 1]);
            }
        }
    }
    if (dDiv != 0) {
        vb::ignoreErrors([this] {
            const QString number = vb::Str(dDiv).trimmed();
            if (optGeoDEC->isChecked())
                cmbGridSize->setEditText(number);
            else
                cmbGridSize->setEditText(
                    Complete_GMSText(Grad_DecToGMS(QStringLiteral("y") + Punkt_Komma(number), 0).trimmed()));
        });
    } else {
        cmbGridSize->setCurrentIndex(0);
        cmbGridSize_Click();
    }
    cmbGridSize->setEnabled(true);
}

}  // namespace tiklon::forms
