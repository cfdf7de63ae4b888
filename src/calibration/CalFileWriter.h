// Writing the calibration file beside the map from the tool's model: the
// file name, the metric file's lines after the save's substitutions, and
// the geographic file (Write_GeoCalFile). The layout itself is shared with
// the main program's reader (common/CalibrationFileWriter.h).
//
// A file is written whole or not at all: through a temporary file and a
// rename, so a failed write leaves an old file as it was, keeps the
// calibration marked unsaved (frmMDI.GridDirty) and shows its message once.
#pragma once

#include "common/CalibrationFileWriter.h"
#include "platform/runtime/ErrorReport.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace vb {
class VbError;
}

namespace tiklon {

// The calibration file of strMapPath: the path up to the first "." of the
// map's file name, then `kindZone` ("GK4", "UTM32" for a map over several
// zones, else empty) and "cal". A file name without "." is error 5010.
QString Cal_FileName(const QString& kindZone = {});

// The writers show the file from the map's top-left corner.
void Cal_ScrollHome();

// What the metric save takes from the dialog's controls.
struct MetricSave {
    bool gaussKrueger = false;  // the system label reads "GK - Koordinaten"
    std::int16_t stil = 0;  // frmGrid.Stil
    QString zone;  // txtZone, trimmed
    QString meridian;  // lblMeridian's caption
    QString datum;  // cmbDatum's text
    std::int16_t cornerCode = 0;  // Check_Eingabe's code
    std::array<calfile::CornerTexts, 4> corners;  // the corner boxes' texts
};

// The lines of the metric file from the model, after the save's
// substitutions, which stay in effect: dDiv 0 becomes nGwidth, an empty
// font "Arial", a size below 5 becomes 8, dPixPerMeter 0 becomes
// dGridXline / nGwidth.
QStringList Metric_CalLines(const MetricSave& save);

// The message of the writers' failure handler: a text of the failure
// (5000, 5005, 5010 or none), texts 702 and 703 and the description.
QString Write_FailureText(const vb::VbError& error);

// The steps of a writer: failures shown with the writers' message, OK and
// Cancel; a call tells whether its step ran without a failure.
struct WriteSteps {
    WriteSteps();
    bool operator()(const std::function<void()>& body);
    // Writes the calibration file; a failure says that the file could not
    // be written, with its path and reason, and blames no computation.
    bool write(const QString& path, const QStringList& lines);
    vb::Steps step;
};

// Writes the geographic calibration file of the current map from the
// model and reports it in the dialog; sets the grid menus and marks the
// calibration saved. A failure shows one message and changes nothing;
// the result tells whether the file was written.
bool Write_GeoCalFile();

}  // namespace tiklon
