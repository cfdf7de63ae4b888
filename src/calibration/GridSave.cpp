// The dialog's OK button: the metric save (the corner check, the grid
// fitted afresh, then the metric calibration file beside the map), the
// geographic save after the line fit, and taking a geographic point; and
// which file a save of either kind writes (Cal_SaveTarget).
#include "calibration/CalFileWriter.h"
#include "calibration/CalFiles.h"
#include "calibration/CalSaveTarget.h"
#include "calibration/CalibrationModel.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "common/StandardColours.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"

#include <QDir>
#include <QFileInfo>

namespace tiklon {

namespace {

const bool loadedRegistered = vb::registerSharedState([] { strCalLoaded.clear(); });

bool sameCalFile(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

}  // namespace

namespace {

// The file read when it is the map's own kind of file: an "*acl" file is
// read only for want of another and may belong to any map of the folder; a
// file of another folder than the map's is not the map's either. Else "".
QString loadedOwnFile(const QString& named)
{
    const bool ours = strCalLoaded.endsWith(QLatin1String("cal"), Qt::CaseInsensitive)
                      && sameCalFile(QFileInfo(strCalLoaded).path(), QFileInfo(named).path());
    return ours ? strCalLoaded : QString();
}

}  // namespace

QString Cal_FileInUse(const QString& own)
{
    const QString loaded = loadedOwnFile(own);
    return loaded.isEmpty() ? own : loaded;
}

QString Cal_SaveTarget(const QString& kindZone)
{
    const QString named = Cal_FileName(kindZone);
    // Other files go under the map's own name.
    const QString loaded = loadedOwnFile(named);
    if (kindZone.isEmpty() && !loaded.isEmpty())
        return loaded;
    // A file the writer refuses (a link onto velkor's table, say) is not
    // offered for replacing: the write names why it is refused.
    if ((!loaded.isEmpty() && sameCalFile(named, loaded)) || !QFileInfo::exists(named)
        || !vb::writeRefusal(named).isEmpty())
        return named;
    const int answer = vb::MsgBox(
        QStringLiteral("Die Kalibrierungsdatei\r") + named
            + QStringLiteral("\rist bereits vorhanden. Soll sie durch die angezeigte Kalibrierung ersetzt werden?"),
        ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Kalibrierungsdatei ersetzen?"));
    return answer == ui::vbYes ? named : QString();
}

}  // namespace tiklon

namespace tiklon::forms {

void frmGrid::cmdOK_Click()
{
    if (cmdOK->text() == QLatin1String("Sichern")) {
        if (optGeogr->isChecked())
            saveGeographic();
        else
            saveMetric();
        return;
    }
    if (tbsOptions->currentIndex() == 2) {
        vb::ignoreErrors([] { Complete_GeoLines(); });
        if (bGeoLinesComplete) {
            cmdOK->setText(QStringLiteral("Sichern"));
            cmdOK->setBackColor(common::standardColour(12));
            cmdOK->setToolTip(QStringLiteral("Koordinaten sichern"));
        }
        return;
    }
    if (optGeogr->isChecked()) {
        vb::ignoreErrors([] { tiklon::frmMDI->mnuRfpTake_Click(); });
        return;
    }
    saveMetric();
}

void frmGrid::saveGeographic()
{
    WriteSteps ran;
    vb::Steps& step = ran.step;
    for (std::int16_t k = 1; k <= 3; ++k) {
        if (!step([k] { Make_Ref_Geolines(k, k); }))
            return;
    }
    if (!step([] { Complete_GeoLines(); }))
        return;
    strMeldung = vb::LoadResString(1640);
    nAntwort = vb::MsgBox(strMeldung, ui::vbYesNo + ui::vbQuestion, QStringLiteral("Grid sichern?"));
    if (nAntwort == ui::vbYes) {
        // A failed write has shown its message; the button stays for another try.
        if (Write_GeoCalFile()) {
            fraGeoPoints->Tag.clear();
            cmdOK->setEnabled(false);
        }
    } else {
        lblInfo->setText(QStringLiteral("Sie haben 'Nein' gewählt:\rDie Koordinaten wurden nicht gesichert!"));
    }
    cmdOK->setText(QStringLiteral("Ok"));
    cmdOK->setBackColor(normalButtonColour());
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
        path = Cal_SaveTarget(nZonen <= 1 ? QString()
                                          : (gk ? QStringLiteral("GK") : QStringLiteral("UTM")) + strZone);
    }) && !path.isEmpty() && ran([&] {
        dDiv = float(nGwidth);
        lines = Metric_CalLines(save);
    }) && ran.write(path, lines);
    if (!written) {
        // Replacing another calibration file was declined: nothing written.
        if (path.isEmpty())
            vb::ignoreErrors([this] { lblInfo->setText(kNotWritten); });
        return;
    }
    strCalFile = path;
    strCalLoaded = path;
    setMapGrid(gk ? 22 : 20);
    vb::ignoreErrors([] { Set_GridMenus(true); });
    vb::ignoreErrors([this] { lblInfo->setText(vb::LoadResString(1720) + strCalFile + vb::LoadResString(1722)); });
    Tag.clear();
    tiklon::frmMDI->GridDirty = false;
}

}  // namespace tiklon::forms
