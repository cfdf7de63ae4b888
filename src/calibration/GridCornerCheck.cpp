// The scale and distortion check of the metric corner points: the order of
// each diagonal pair in the image and in the coordinates, and with all four
// corners the agreement of their scales.
#include "calibration/frmGrid.h"
#include "common/StandardColours.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tiklon::forms {

namespace {

// One distance line: its label, the metres per 100 pixels and a carriage return.
QString distanceLine(const QString& label, std::int32_t metres, std::int32_t pixels)
{
    // 2540 metres over 1000 pixels give 254; a fraction is cut, not rounded. The pixel count must
    // not be 0, which pairCheck has ensured for the distances shown.
    const auto value = static_cast<long long>(std::trunc(double(metres) / double(pixels) * 100.0));
    return label + vb::Str(value) + QStringLiteral(" Meter\r");
}

// The deviation of two scales in percent.
float deviation(float a, float b)
{
    // Relative to the first scale, so the order of the arguments matters: 4 against 5 deviates by
    // 25 percent, 5 against 4 by only 20. The first scale must not be 0.
    return float(std::abs((double(a) - double(b)) / double(a)) * 100.0);
}

}  // namespace

// The digits of code name the corners, 1 to 4 for a to d: 12 checks the pair a-b, 34 the pair c-d,
// 1234 both pairs and then their scales. Another code is refused with a message.
bool frmGrid::Pruef_Werte(const std::int16_t& code)
{
    const auto fault = [this](const QString& text) {
        strMeldung = text;
        vb::MsgBox(text, ui::vbOKOnly + ui::vbInformation, vb::LoadResString(701));
        return false;
    };
    const auto mark = [](QLineEdit* a, QLineEdit* b) {
        for (QLineEdit* box : { a, b }) {
            setBoxColour(box, common::standardColour(12));
            box->setEnabled(true);
        }
    };
    // One diagonal pair: left, right, upper and lower corner rows.
    const auto pairCheck = [&](int left, int right, int upper, int lower) -> std::optional<QString> {
        // Slot 0 takes the left X and the upper Y, slot 1 the right X and the lower Y. For the
        // pair c-d these come from different rows: slot 0 holds the X of c and the Y of d.
        arrEckPixX[0] = boxValue(txtPix_X[left]);
        arrEckPixY[0] = boxValue(txtPix_Y[upper]);
        arrEckPixX[1] = boxValue(txtPix_X[right]);
        arrEckPixY[1] = boxValue(txtPix_Y[lower]);
        // Equal positions are refused like swapped ones, because fourPointCheck divides by these
        // differences.
        if (arrEckPixX[1] - arrEckPixX[0] <= 0) {
            mark(txtPix_X[left], txtPix_X[right]);
            return vb::LoadResString(693) + vb::LoadResString(692) + vb::LoadResString(688);
        }
        if (arrEckPixY[1] - arrEckPixY[0] <= 0) {
            mark(txtPix_Y[upper], txtPix_Y[lower]);
            return vb::LoadResString(695) + vb::LoadResString(692) + vb::LoadResString(690);
        }
        arrEckRW[0] = cornerEasting(std::size_t(left));
        arrEckHW[0] = boxValue(txtY[upper]);
        arrEckRW[1] = cornerEasting(std::size_t(right));
        arrEckHW[1] = boxValue(txtY[lower]);
        if (arrEckRW[1] - arrEckRW[0] <= 0) {
            mark(txtX[left], txtX[right]);
            return vb::LoadResString(694) + vb::LoadResString(692);
        }
        // The Hochwert grows upward while image rows count downward, so the order of subtraction
        // is the reverse of the one for the pixel Y.
        if (arrEckHW[0] - arrEckHW[1] <= 0) {
            mark(txtY[upper], txtY[lower]);
            return vb::LoadResString(696) + vb::LoadResString(692);
        }
        return std::nullopt;
    };

    bool accepted = false;
    std::optional<QString> failure;
    // Texts are collected inside and shown only after attempt has returned. An error leaves
    // accepted false, and its description becomes the message.
    const std::optional<vb::VbError> error = vb::attempt([&] {
        switch (code) {
        case 12:
            failure = pairCheck(0, 1, 0, 1);
            accepted = !failure;
            return;
        case 34:
            // Corner c is the lower left and d the upper right, so the upper and lower rows are
            // swapped against the pair a-b.
            failure = pairCheck(2, 3, 3, 2);
            accepted = !failure;
            return;
        case 1234:
            failure = pairCheck(0, 1, 0, 1);
            if (!failure)
                failure = pairCheck(2, 3, 3, 2);
            if (failure)
                return;
            // Only this case goes on to fourPointCheck, and only with both pairs in order.
            break;
        default:
            failure = vb::LoadResString(689) + vb::LoadResString(691);
            return;
        }
        accepted = fourPointCheck();
    });
    if (error)
        return fault(error->description());
    if (failure)
        return fault(*failure);
    // False at this point means that the user answered No in fourPointCheck, so no further message
    // is due.
    return accepted;
}

bool frmGrid::fourPointCheck()
{
    // Filled anew by corner, because pairCheck used only slots 0 and 1 and put values of c and d
    // together in one slot.
    for (std::size_t i = 0; i < 4; ++i) {
        arrEckPixX[i] = boxValue(txtPix_X[i]);
        arrEckPixY[i] = boxValue(txtPix_Y[i]);
        arrEckRW[i] = cornerEasting(i);
        arrEckHW[i] = boxValue(txtY[i]);
    }
    const std::int32_t dx1 = arrEckPixX[1] - arrEckPixX[0];
    const std::int32_t dx2 = arrEckPixX[3] - arrEckPixX[2];
    const std::int32_t dRW1 = arrEckRW[1] - arrEckRW[0];
    const std::int32_t dRW2 = arrEckRW[3] - arrEckRW[2];
    const std::int32_t dy1 = arrEckPixY[1] - arrEckPixY[0];
    // Corner d lies above c, so its Y is subtracted; after pairCheck each of these differences is
    // positive.
    const std::int32_t dy2 = arrEckPixY[2] - arrEckPixY[3];
    const std::int32_t dHW1 = arrEckHW[0] - arrEckHW[1];
    const std::int32_t dHW2 = arrEckHW[3] - arrEckHW[2];
    // Metres per pixel: 5000 metres over 2000 pixels give 2.5.
    const auto mx1 = float(double(dRW1) / double(dx1));
    const auto mx2 = float(double(dRW2) / double(dx2));
    const auto my1 = float(double(dHW1) / double(dy1));
    const auto my2 = float(double(dHW2) / double(dy2));

    // Asks one warning; No ends the check.
    const auto ask = [this](const QString& body, float shown) {
        // The percentage is cut to a whole number, so a deviation of 5.8 is shown as 5 although it
        // exceeds the limit.
        strMeldung = body + QStringLiteral("Abweichung =")
            + vb::Str(static_cast<long long>(std::trunc(double(shown)))) + QStringLiteral(" %") + vb::LoadResString(1270);
        nAntwort = vb::MsgBox(strMeldung, ui::vbYesNo + ui::vbInformation, vb::LoadResString(1272));
        return nAntwort != ui::vbNo;
    };

    // The X scales of the two pairs are compared first, then their Y scales, then X against Y.
    // Exactly 5 percent passes; above it, Yes goes on to the next comparison and No refuses the
    // corners at once.
    const float d1 = deviation(mx1, mx2);
    if (d1 > 5
        && !ask(vb::LoadResString(1260) + vb::LoadResString(1264) + vb::LoadResString(1266)
                    + distanceLine(QStringLiteral("X-Distanz b-a: 100 Pixel ="), dRW1, dx1)
                    + distanceLine(QStringLiteral("X-Distanz d-c: 100 Pixel = "), dRW2, dx2) + vb::LoadResString(1274)
                    + vb::LoadResString(1276) + vb::LoadResString(1280),
                d1))
        return false;
    const float d2 = deviation(my1, my2);
    if (d2 > 5
        && !ask(vb::LoadResString(1262) + vb::LoadResString(1264) + vb::LoadResString(1268)
                    + distanceLine(QStringLiteral("Y-Distanz c-a: 100 Pixel ="), dHW1, dy1)
                    + distanceLine(QStringLiteral("Y-Distanz b-d: 100 Pixel = "), dHW2, dy2) + vb::LoadResString(1274)
                    + vb::LoadResString(1278) + vb::LoadResString(1280),
                d2))
        return false;
    const float d3 = deviation(mx1, my1);
    if (d3 > 5) {
        // The pair c-d is consulted only once a-b has exceeded the limit, and it picks the
        // question: both pairs with the larger deviation, or a-b alone.
        const float d4 = deviation(mx2, my2);
        if (d4 > 5) {
            if (!ask(vb::LoadResString(1282) + distanceLine(QStringLiteral("X-Distanz b-a: 100 Pixel ="), dRW1, dx1)
                         + distanceLine(QStringLiteral("X-Distanz c-d: 100 Pixel ="), dRW2, dx2) + QStringLiteral("\r")
                         + distanceLine(QStringLiteral("Y-Distanz b-a: 100 Pixel = "), dHW1, dy1)
                         + distanceLine(QStringLiteral("Y-Distanz c-d: 100 Pixel = "), dHW2, dy2) + vb::LoadResString(1274)
                         + vb::LoadResString(1278) + vb::LoadResString(1280),
                     std::max(d3, d4)))
                return false;
        } else if (!ask(vb::LoadResString(1262) + vb::LoadResString(1264) + vb::LoadResString(1268)
                            + distanceLine(QStringLiteral("X-Distanz b-a: 100 Pixel ="), dRW1, dx1)
                            + distanceLine(QStringLiteral("Y-Distanz b-a: 100 Pixel = "), dHW1, dy1) + vb::LoadResString(1274)
                            + vb::LoadResString(1278) + vb::LoadResString(1280),
                        d3)) {
            return false;
        }
    }
    return true;
}

}  // namespace tiklon::forms
