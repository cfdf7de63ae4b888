// The dialog's OK button and the metric save: the corner check, the grid
// fitted afresh, then the metric calibration file beside the map.
#include "calibration/CalFileWriter.h"
#include "calibration/CalFiles.h"
#include "calibration/CalibrationModel.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/StringTable.h"

namespace tiklon::forms {

void frmGrid::cmdOK_Click()
{
    if (cmdOK->text() == QLatin1String("Sichern")) {
        // The geographic save waits for the geographic line fit.
        if (!optGeogr->isChecked())
            saveMetric();
        return;
    }
    // The "Optionen" tab's completion waits for the geographic line fit.
    if (tbsOptions->currentIndex() == 2)
        return;
    if (optGeogr->isChecked()) {
        vb::ignoreErrors([] { tiklon::frmMDI->mnuRfpTake_Click(); });
        return;
    }
    saveMetric();
}

void frmGrid::saveMetric()
{
    WriteSteps ran;
    vb::Steps& step = ran.step;
    std::int16_t code = 0;
    if (!ran([&] { code = Check_Eingabe(); }))
        return;
    if (code == -1)
        return;
    const bool refused = !ran([&] {
        switch (code) {
        case 0:
            vb::raise(5000);
        case 1:
        case 2:
        case 3:
        case 4:
        case 13:
        case 14:
        case 23:
        case 24:
            vb::raise(5005);
        default:
            break;
        }
    });
    if (refused)
        return;
    if (!step([] { Cal_ScrollHome(); }) || !step([this] { Draw_Lines(true); }))
        return;

    const bool gk = lblUTM->text() == QLatin1String("GK - Koordinaten");
    MetricSave save;
    QString path;
    QStringList lines;
    // The spacing the main program labels the lines with is the one drawn now.
    const bool written = ran([&] {
        save.gaussKrueger = gk;
        save.stil = Stil;
        save.zone = txtZone->text().trimmed();
        save.meridian = lblMeridian->text();
        save.datum = cmbDatum->currentText();
        save.cornerCode = code;
        for (std::size_t i = 0; i < 4; ++i)
            save.corners[i] = { txtX[i]->text(), txtY[i]->text(), txtPix_X[i]->text(), txtPix_Y[i]->text() };
        path = Cal_FileName(nZonen <= 1 ? QString()
                                        : (gk ? QStringLiteral("GK") : QStringLiteral("UTM")) + strZone);
    }) && ran([&] {
        dDiv = float(nGwidth);
        lines = Metric_CalLines(save);
    }) && ran([&] { calfile::writeFile(path, lines); });
    if (!written)
        return;
    strCalFile = path;
    setMapGrid(gk ? 22 : 20);
    vb::ignoreErrors([] { Set_GridMenus(true); });
    vb::ignoreErrors([this] { lblInfo->setText(vb::LoadResString(1720) + strCalFile + vb::LoadResString(1722)); });
    Tag.clear();
    tiklon::frmMDI->GridDirty = false;
}

}  // namespace tiklon::forms
