// The metric grid preview: marks the placed corners on the map and, from
// the first two of them, works out scale, rotation, spacing and the origin
// crossing of the grid, then draws it.
#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "common/StandardColours.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"

#include <cmath>

namespace tiklon::forms {

namespace {

// Builds the metric grid on the map from the corner values typed into the dialog. Draw_Lines reads
// the rows until two placed corners are found, derives scale and tilt from their differences,
// settles the spacing, and then finds a grid crossing to start from. The results stay in shared
// variables for Draw_GridLabels, the position read-out and the metric save, which takes nGwidth as
// its spacing. Each stage needs the one before, so a failed step can end the drawing early.
int sign(double v)
{
    return (v > 0) - (v < 0);
}

}  // namespace

// Reads a spacing in metres; text without a unit, or starting with it, gives the proposal. "km"
// also contains an "m", so the kilometre test must come second: "5 km" first yields 5, then 5000.
std::int32_t frmGrid::gridSizeFromText(const QString& text, std::int32_t proposal)
{
    std::int32_t width = proposal;
    const qsizetype m = text.indexOf(QLatin1Char('m'));
    if (m > 0)
        width = vb::CLng(vb::Val(text.left(m + 1)));
    const qsizetype km = text.indexOf(QStringLiteral("km"));
    if (km > 0)
        width = vb::CLng(1000.0 * vb::Val(text.left(km + 1)));
    return width;
}

QString frmGrid::gridSizeText(std::int32_t width)
{
    // Exactly 1000 stays in metres, while 1500 becomes 1.5km, which gridSizeFromText reads back as
    // 1500.
    return width > 1000 ? vb::Str(double(width) / 1000) + QStringLiteral("km") : vb::Str(width) + QStringLiteral("m");
}

void frmGrid::Draw_Lines(bool bBerechnen, bool fewCornersMessage)
{
    // Tag holds "No" while code selects a corner option itself; a drawing requested in that time
    // ends here.
    if (Tag == QLatin1String("No"))
        return;
    if (!tiklon::Map.loaded())
        return;
    forms::Map& map = *tiklon::Map;
    gdi::Surface& surface = map.surface();
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) { return vb::LoadResString(697) + e.description(); }).withTitle(vb::LoadResString(10));
    // The surface belongs to the map, so the opaque label text set below is turned back to
    // transparent when drawing ends.
    const auto finish = [&] {
        surface.setFontTransparent(true);
        surface.setDrawStyle(0);
    };

    step([&] {
        surface.setDrawWidth(1);
        surface.setFontName(QStringLiteral("Arial"));
        surface.setFontSize(8);
        surface.setFontTransparent(false);
        surface.setDrawMode(13);
        surface.setForeColor(common::standardColour(nGridHG));
    });

    // The corner marks and the first pair of placed corners.
    int i = -1;
    // j below 0 means no pair yet. Once i, the later row, and j, the earlier one, are set, the
    // loop ends and the remaining rows are neither read nor marked.
    int j = -1;
    for (int row = 0; row < 4 && j < 0; ++row) {
        const std::size_t r = std::size_t(row);
        if (!step([&] {
                arrEckPixX[r] = boxValue(txtPix_X[r]);
                arrEckPixY[r] = boxValue(txtPix_Y[r]);
            }))
            return;
        if (arrEckPixX[r] <= 0)
            continue;
        int wx = 0;
        int wy = 0;
        if (!step([&] {
                // ShapeX and ShapeY carry the image position into Get_WinKoord and the window
                // position out of it.
                map.ShapeX = vb::CInt(arrEckPixX[r]);
                map.ShapeY = vb::CInt(arrEckPixY[r]);
                Get_WinKoord(map.ShapeX, map.ShapeY);
                wx = map.ShapeX;
                wy = map.ShapeY;
                surface.Circle(wx, wy, 5);
            }))
            return;
        if (!step([&] {
                arrEckRW[r] = cornerEasting(r);
                arrEckHW[r] = boxValue(txtY[r]);
            }))
            return;
        // A corner scrolled out to the left or top gets no label but still counts for the pair.
        if (wx > 0 && wy > 0) {
            // No coordinates entered yet: the corner keeps its mark and the drawing ends.
            if (arrEckRW[r] == 0 && arrEckHW[r] == 0) {
                finish();
                return;
            }
            if (!step([&] {
                    const QString label = QStringLiteral("R=") + txtX[r]->text() + QStringLiteral("  H=") + txtY[r]->text();
                    const double w = surface.TextWidth(label);
                    double x = wx - w / 2;
                    if (x < 0)
                        x = 0;
                    if (x + w / 2 > nMapWidth)
                        x = nMapWidth - w;
                    double y = wy + 6;
                    if (y < 0)
                        y = 6;
                    if (y > nMapHeight)
                        y = nMapHeight - 6;
                    surface.setCurrentX(x);
                    surface.setCurrentY(y);
                    surface.Print(label);
                }))
                return;
        }
        for (int k = row - 1; k >= 0 && row > 0; --k) {
            if (arrEckPixX[std::size_t(k)] > 0) {
                i = row;
                j = k;
                break;
            }
        }
    }
    if (j < 0) {
        if (bBerechnen && fewCornersMessage)
            vb::MsgBox(vb::LoadResString(708), ui::vbOKOnly + ui::vbInformation, vb::LoadResString(10));
        finish();
        return;
    }
    const std::size_t a = std::size_t(i);
    const std::size_t b = std::size_t(j);
    // A value the corner check refuses builds no grid, on the preview or
    // on a redraw: only the corners are marked.
    if (arrEckRW[a] == arrEckRW[b] || arrEckHW[a] == arrEckHW[b] || !bBerechnen || !cornerValueRefusal(a).isEmpty()
        || !cornerValueRefusal(b).isEmpty()) {
        finish();
        return;
    }
    // All four differences run from corner b to corner a; the sign tests and slopes below depend
    // on this common direction.
    const std::int32_t dR = arrEckRW[a] - arrEckRW[b];
    const std::int32_t dH = arrEckHW[a] - arrEckHW[b];
    const std::int32_t dx = arrEckPixX[a] - arrEckPixX[b];
    const std::int32_t dy = arrEckPixY[a] - arrEckPixY[b];

    // The Hochwert must grow to the north, against the image's y axis.
    if (sign(dH) == sign(dy)) {
        // With dH = 2000, a dy of -400 is accepted and a dy of 400 ends up here. The row's boxes
        // are opened for correction.
        step([&] { lblInfo->setText(vb::LoadResString(698) + vb::LoadResString(696)); });
        step([&] {
            setBoxColour(txtY[a], common::standardColour(12));
            for (QLineEdit* box : { txtX[a], txtY[a], txtPix_X[a], txtPix_Y[a] })
                box->setEnabled(true);
        });
        step([&] {
            lblInfo->setBackColor(common::standardColour(12));
            lblInfo->setAppearance(0);
        });
        step([&] {
            // Keeps the option's click from drawing again; Tag must be cleared afterwards, or
            // later calls would stop at the first test.
            Tag = QStringLiteral("No");
            optRefpt[a]->setChecked(true);
            cmdCancel->setText(QStringLiteral("Löschen"));
            Tag.clear();
        });
        finish();
        return;
    }

    double theta = 0;
    if (!step([&] {
            // Dividing doubles by zero raises nothing by itself, so the division error is raised
            // by hand to reach the user as a message.
            if (dx == 0)
                vb::raise(11);
            const double p = std::sqrt(double(vb::CLng(double(dx) * dx) + vb::CLng(double(dy) * dy)));
            // Widened before multiplying, because the square of a difference above 46340 m no
            // longer fits 32 bits.
            const double q = std::sqrt(double(dR) * dR + double(dH) * dH);
            // Differences of 3000 m and 4000 m over 300 and -400 pixels give q = 5000 and p = 500,
            // hence 10 m per pixel.
            dMeterPerPix = q / p;
            dPixPerMeter = p / q;
            const double imageSlope = double(dy) / double(dx);
            const double metricSlope = (dR == 0 || dH == 0) ? 0.0 : double(dH) / double(dR);
            // Image y grows downwards, so on an upright map the two slopes are opposite and
            // cancel: 4/3 and -4/3 give 0. What remains is the tilt of the grid.
            theta = std::atan(metricSlope) + std::atan(imageSlope);
            dInclin = std::tan(theta);
        }))
        return;

    // The proposal: the first power of ten of which fewer than 10 fit the larger side.
    const std::int32_t L = std::max(nMapWidth, nMapHeight);
    float u = 1;
    double s = 0;
    step([&] {
        bool found = false;
        for (int k = 0; k <= 6; ++k) {
            u = float(std::pow(10.0, k));
            s = u * dPixPerMeter;
            if (L / s < 10) {
                found = true;
                break;
            }
        }
        if (!found) {
            u = 1e6F;
            s = 1e6 * dPixPerMeter;
        }
        // Halved up to twice, to get at least 5 spacings where possible. With a larger side of
        // 2000 pixels at 10 m per pixel, u stops at 10000 and s at 1000 pixels; two halvings make
        // 250 pixels, a proposal of 2500 m.
        if (L / s < 5)
            s /= 2;
        if (L / s < 5)
            s /= 2;
        nGwidth = vb::CLng(dMeterPerPix * s);
    });

    // The spacing in force.
    if (!step([&] {
            const QString t = cmbGridSize->currentText().trimmed();
            // The placeholder means nothing was chosen yet: the proposal is written into the box,
            // and s already matches it.
            if (t == QLatin1String("GridSize")) {
                cmbGridSize->setEditText(gridSizeText(nGwidth));
                return;
            }
            nGwidth = gridSizeFromText(t, nGwidth);
            // A spacing wider than the larger map side is replaced by the proposal, for which s
            // still stands; otherwise s must follow the chosen spacing, as the line distances
            // below are computed from it.
            if (nGwidth * dPixPerMeter > L) {
                vb::MsgBox(vb::LoadResString(704) + vb::Str(double(std::max(nMapWidth, nMapHeight)) * dMeterPerPix)
                               + QStringLiteral("\reingestellter Abstand der Gitterlinien") + vb::Str(nGwidth)
                               + QStringLiteral("\rVorschlag:") + vb::Str(dMeterPerPix * s),
                           ui::vbOKOnly, vb::LoadResString(706));
                nGwidth = vb::CLng(dMeterPerPix * s);
            } else {
                s = nGwidth * dPixPerMeter;
            }
        }))
        return;

    // The origin crossing: whole multiples of the unit, at the leftmost
    // corner as the boxes hold it now (an emptied row no longer counts).
    if (!step([&] {
            std::int16_t bound = vb::CInt(double(L));
            std::size_t m = 0;
            // The boxes are read instead of the arrays because the pair search may have stopped
            // before the later rows.
            for (std::size_t r = 0; r < 4; ++r) {
                const std::int32_t x = boxValue(txtPix_X[r]);
                if (x != 0 && x < bound) {
                    bound = std::int16_t(x);
                    m = r;
                }
            }
            const std::int32_t mx = boxValue(txtPix_X[m]);
            const std::int32_t my = boxValue(txtPix_Y[m]);
            const std::int32_t mR = cornerEasting(m);
            const std::int32_t mH = boxValue(txtY[m]);
            // The unit is the power of ten found for the proposal, not the chosen spacing. With
            // 10000, an easting of 3567890 leaves 7890 and puts nGridX0 at 3560000.
            const auto U = std::int32_t(u);
            const std::int32_t rR = mR % U;
            const std::int32_t rH = mH % U;
            nGridX0 = mR - rR;
            nGridY0 = mH - rH;
            double ox = rR * dPixPerMeter;
            double oy = rH * dPixPerMeter;
            double x = mx;
            double y = my;
            // A corner lying exactly on a crossing is itself the start. Otherwise a zero offset is
            // replaced by a tiny one, as ox is a divisor below.
            if (ox != 0 || oy != 0) {
                if (ox == 0)
                    ox = 0.000001;
                if (oy == 0)
                    oy = 0.000001;
                const double phi = theta - std::atan(oy / ox);
                const double d = std::sqrt(ox * ox + oy * oy);
                // An arctangent cannot tell a direction from its opposite, so sigma decides it.
                // Without tilt and with eastings growing to the right, -1 moves the point left by
                // ox and down by oy, to the south-west of the corner.
                const double sigma = ((dx > 0 && dR > 0) || (dx < 0 && dR < 0)) ? -1.0 : 1.0;
                x = mx + std::cos(phi) * d * sigma;
                y = my + std::sin(phi) * d * sigma;
            }
            // Stored as a position in the image; map.SX and map.SY are subtracted just in the
            // drawing calls.
            nGridXmap = vb::CLng(x);
            nGridYmap = vb::CLng(y);
            surface.Circle(nGridXmap - map.SX, nGridYmap - map.SY, 5);
        }))
        return;

    step([&] {
        // Stretches the spacing by the tilt: s = 250 stays 250 on an upright grid and becomes
        // about 251.2 when dInclin is 0.1.
        const auto line = float(std::sqrt(s * s + (dInclin * s) * (dInclin * s)));
        dGridXline = line;
        dGridYline = line;
    });
    // The position read-out follows the grid just drawn, also once the
    // dialog is closed.
    step([] { Set_GridReadout(); });
    step([&] {
        surface.setForeColor(common::standardColour(nGridHG));
        map.DrawBreite = Breite;
        Draw_GridLabels(QStringLiteral("Map"), nGridXmap - map.SX, nGridYmap - map.SY, dGridXline, dGridYline,
                        nGridX0, nGridY0);
    });
    finish();
}

}  // namespace tiklon::forms
