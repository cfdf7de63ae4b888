// The geographic line fit: the six reference lines of a graticule through
// their points, and the completion that brings the lines' sample counts
// together before a graticule is computed or saved.
//
// Make_Ref_Geolines is still its least form: the fit itself (straight or
// circular, the pixel courses) waits for the geographic reference lines'
// work. It changes nothing, so a line counts as fitted only where a
// calibration file or a later fit made it so.
#include "calibration/CalibrationDialog.h"
#include "calibration/CalibrationModel.h"
#include "calibration/frmMDI.h"
#include "platform/runtime/ErrorReport.h"

namespace tiklon {

void Make_Ref_Geolines(std::int16_t nB, std::int16_t nL)
{
    (void)nB;
    (void)nL;
}

void Complete_GeoLines()
{
    constexpr int kRounds = 4;
    for (int round = 1; round <= kRounds; ++round) {
        bGeoLinesComplete = false;
        bool changed = false;
        for (int i = 1; i <= 3; ++i) {
            // An unfitted line, or one missing altogether, ends the
            // completion; a fitted one gets its family's largest count.
            const auto fitted = [&](std::vector<GeoLineParam>& lines, qint32 most) {
                if (i >= int(lines.size()) || lines[std::size_t(i)].T == 0)
                    return false;
                GeoLineParam& line = lines[std::size_t(i)];
                if (line.N < most) {
                    line.N = most;
                    changed = true;
                }
                return true;
            };
            if (!fitted(arrBParm, nBCourseMax))
                return;
            if (dialog::loaded())
                vb::ignoreErrors([] { dialog::setGeoTestEnabled(true); });
            if (!fitted(arrLParm, nLCourseMax))
                return;
        }
        if (!changed)
            break;
        for (std::int16_t i = 1; i <= 3; ++i)
            vb::ignoreErrors([i] { Make_Ref_Geolines(i, i); });
    }
    bGeoLinesComplete = true;
    if (frmMDI.loaded()) {
        vb::ignoreErrors([] { frmMDI->mnuPosKoordinaten->setEnabled(true); });
        vb::ignoreErrors([] { frmMDI->mnuPosKoordinaten_Click(); });
    }
    if (dialog::loaded())
        vb::ignoreErrors([] { dialog::setDialogEnabled(true); });
}

}  // namespace tiklon
