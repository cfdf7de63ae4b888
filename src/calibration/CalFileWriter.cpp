/*
 * Turns the calibration held in the model into the lines of a calibration file and, for the
 * geographic kind, saves them beside the map. Write_GeoCalFile runs the whole path: it scrolls the
 * map home, takes the target from Cal_SaveTarget, collects the values with geoValues, writes
 * through WriteSteps and then brings menus, dialog and the unsaved mark into line. Metric_CalLines
 * stops at the lines and leaves the writing to its caller. Collecting the values also changes the
 * model, because missing ones are filled in there, so the substitutes outlast the save.
 */
#include "calibration/CalFileWriter.h"

#include "calibration/CalFiles.h"
#include "calibration/CalSaveTarget.h"
#include "calibration/CalibrationDialog.h"
#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "common/ProtectedFiles.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"

#include <QFileInfo>

namespace tiklon {

namespace {

constexpr int kGwidthMax = 30000;

// The file's font and size, as the writers substitute them for the
// missing ones; kept in the model.
void substituteFont()
{
    // The two replacements are independent: a named font of size 4 keeps its name and gets size 8,
    // while size 5 stays as it is.
    if (strGridFont.isEmpty())
        strGridFont = QStringLiteral("Arial");
    if (dGridFontSize < 5)
        dGridFontSize = 8;
}

}  // namespace

void Cal_ScrollHome()
{
    if (!Map.loaded())
        return;
    forms::Map& m = *Map;
    // Both positions are noted before the bars move; afterwards they read 0 and the choice at the
    // end could not be made.
    const bool across = m.HScroller->value() != 0;
    const bool down = m.VScroller->value() != 0;
    // One redraw: the horizontal move draws only the picture.
    frmMDI->karte = false;
    m.HScroller->setValue(0);
    frmMDI->karte = true;
    m.VScroller->setValue(0);
    // A vertical bar already at 0 does not change when set to 0, so no redraw comes from it.
    // Starting at 40 across and 0 down, the redraw is made here; at 40 across and 15 down the
    // vertical move has caused it.
    if (across && !down)
        Redraw_Map();
}


namespace {

// The geographic file's values from the model; reduces nGwidth to at most
// 30000 by a power of ten, which is written as "VG".
calfile::GeoCalibration geoValues()
{
    calfile::GeoCalibration v;
    // The dialog's controls may be read only while it is loaded. Without it the style falls back
    // to 0 and the degree form to nGeoFormat.
    const bool open = dialog::loaded();
    v.style = open ? dialog::Stil() : std::int16_t(0);
    v.mapPath = strMapPath;
    // A datum never chosen is the one the geographic page shows.
    if (open && strKartendatum.trimmed().isEmpty())
        strKartendatum = dialog::geoDatumShown();
    v.datum = strKartendatum;
    // With the dialog open and neither option ticked the format is empty; with it closed the
    // result is one of the two words.
    if (open)
        v.format = dialog::gmsFormatChosen()       ? QStringLiteral("GMS")
                   : dialog::decimalFormatChosen() ? QStringLiteral("DEC")
                                                   : QString();
    else
        v.format = nGeoFormat ? QStringLiteral("DEC") : QStringLiteral("GMS");
    qint32 f = 1;
    while (nGwidth > kGwidthMax) {
        f *= 10;
        nGwidth = vb::CLng(double(nGwidth) / f);
    }
    v.scaleFactor = f;
    // Has to run before font and size are copied from the model below.
    substituteFont();
    v.div = dDiv;
    v.nLabel = nLabel;
    v.font = strGridFont;
    v.fontSize = dGridFontSize;
    v.colour = nGridHG;
    v.width = savedWidth();
    v.lineStyle = nGridLnStil;
    v.transparent = bGridTransparent;
    // The model counts its points from 1, the value object from 0: point 9 goes into slot 8.
    for (int n = 1; n <= 9; ++n) {
        const GeoRfptRecord& point = element(arrGeoRfPkt, n);
        v.points[std::size_t(n - 1)] = {point.LonText, point.LatText, point.xPix, point.yPix, point.xTxt, point.yTxt};
    }
    // T, S and N are taken from the first record alone, while the loop below takes x, y, Lead and
    // R from three records.
    const GeoLineParam& b1 = element(arrBParm, 1);
    const GeoLineParam& l1 = element(arrLParm, 1);
    v.bT = b1.T;
    v.bS = b1.S;
    v.bN = b1.N;
    v.lT = l1.T;
    v.lS = l1.S;
    v.lN = l1.N;
    for (int i = 1; i <= 3; ++i) {
        const GeoLineParam& b = element(arrBParm, i);
        const GeoLineParam& l = element(arrLParm, i);
        // The course texts are counted from 1 like the records, so lines[0] is not copied.
        v.bCourses[std::size_t(i - 1)] = {b.x, b.y, b.Lead, b.R, arrBCourse.lines[std::size_t(i)]};
        v.lCourses[std::size_t(i - 1)] = {l.x, l.y, l.Lead, l.R, arrLCourse.lines[std::size_t(i)]};
    }
    return v;
}

}  // namespace

QString Cal_FileName(const QString& kindZone)
{
    const QString base = calfile::baseName(strMapPath);
    // Write_FailureText answers 5010 with the map's path in front of its message, so the user sees
    // which name was unusable.
    if (base.isEmpty())
        vb::raise(5010);
    return base + kindZone + QStringLiteral("cal");
}

QStringList Metric_CalLines(const MetricSave& save)
{
    // The substitutions go into the model first, since v is filled from the model further down.
    if (dDiv == 0)
        dDiv = float(nGwidth);
    substituteFont();
    if (dPixPerMeter == 0) {
        // The width is the divisor of the next statement; 0 raises error 11, division by zero. A
        // dPixPerMeter already set skips both. With dGridXline 250 and nGwidth 1000 the result is
        // 0.25.
        if (nGwidth == 0)
            vb::raise(11);
        dPixPerMeter = double(dGridXline) / nGwidth;
    }
    calfile::MetricCalibration v;
    v.gaussKrueger = save.gaussKrueger;
    v.style = save.stil;
    v.mapPath = strMapPath;
    v.zone = save.zone;
    v.meridian = save.meridian;
    v.datum = save.datum;
    v.easting = nGridX0;
    v.northing = nGridY0;
    v.inclin = dInclin;
    v.gwidth = nGwidth;
    v.div = dDiv;
    v.nLabel = nLabel;
    v.font = strGridFont;
    v.fontSize = dGridFontSize;
    v.cornerCode = save.cornerCode;
    v.colour = nGridHG;
    v.width = savedWidth();
    v.xMap = nGridXmap;
    v.yMap = nGridYmap;
    v.lineSpacing = dGridXline;
    v.pixPerMeter = dPixPerMeter;
    v.lineStyle = nGridLnStil;
    v.transparent = bGridTransparent;
    v.corners = save.corners;
    return calfile::metricLines(v);
}

QString Write_FailureText(const vb::VbError& error)
{
    QString t;
    // For other numbers t stays empty, so the message begins with text 702 and the error's
    // description carries the detail.
    switch (error.number()) {
    case 5000: t = vb::LoadResString(701); break;
    case 5005: t = vb::LoadResString(653) + vb::LoadResString(655); break;
    case 5010: t = strMapPath + QStringLiteral("\rRef-Datei kann nicht geöffnet werden"); break;
    default: break;
    }
    return t + vb::LoadResString(702) + vb::LoadResString(703) + error.description();
}

WriteSteps::WriteSteps() : step(0)
{
    // The function itself is handed over, not a finished text, because the message depends on the
    // error of the step that fails.
    step.withText(Write_FailureText).withTitle(vb::LoadResString(10) + QStringLiteral(" 703"));
}

bool WriteSteps::operator()(const std::function<void()>& body)
{
    // The counter runs on across the steps of one writer, so only a rise during this call counts:
    // 1 before and 1 after means that this step passed although an earlier one failed.
    const int before = step.failures();
    step(body);
    return step.failures() == before;
}

// Does not go through step: the failure is caught by vb::attempt and shown in a box of its own, so
// step.failures() and step.lastAnswer() know nothing of it. The caller has to use the returned
// value.
bool WriteSteps::write(const QString& path, const QStringList& lines)
{
    // Nothing was computed wrongly and there is nothing to choose: the
    // failed save, said once.
    const std::optional<vb::VbError> failure = vb::attempt([&] {
        // The one write that may replace the calibration file read.
        const vb::OwnWriter keeper(ownfiles::kCalibrationWriter);
        // Must stay in the same scope as keeper, which has to exist for as long as the file is
        // being written.
        calfile::writeFile(path, lines);
    });
    if (failure) {
        // The calibration file's name follows the map's: the tool cannot take
        // another one, so a refused link is to be removed instead.
        QString text = failure->description();
        // A text without the advice is shown unchanged. Otherwise the advice is cut off, and the
        // request to remove the link is added only if the path is one.
        if (text.endsWith(vb::refusalAdvice())) {
            text.chop(vb::refusalAdvice().size());
            if (QFileInfo(path).isSymLink())
                text += QStringLiteral("\nBitte entfernen Sie die Verknüpfung ") + path
                        + QStringLiteral(", damit die Kalibrierungsdatei gesichert werden kann.");
        }
        vb::MsgBox(text + QStringLiteral("\nDie Kalibrierungsdatei wurde nicht gesichert."),
                   ui::vbOKOnly + ui::vbCritical, QStringLiteral("Kalibrierungsdatei nicht gesichert"));
    }
    return !failure;
}

bool Write_GeoCalFile()
{
    WriteSteps ran;
    vb::Steps& step = ran.step;
    // Called before each return, so that vb::nMsgAnswer holds the answer of the last step after a
    // failure as well as after a success.
    const auto done = [&] { vb::nMsgAnswer = step.lastAnswer(); };
    if (!step([] { Set_ToolbarState(false); }) || !step([] { Cal_ScrollHome(); })) {
        done();
        return false;
    }
    // Without a name, a failed building of the lines or a failed write
    // nothing further happens: the old file and the unsaved mark stay.
    QString path;
    QStringList lines;
    // The chain stops at the first part that fails, so its order matters: the target is settled
    // before the lines are built, and the file is touched last.
    const bool written = ran([&] { path = Cal_SaveTarget(); }) && !path.isEmpty() && ran([&] { strCalFile = path; }) &&
                         ran([&] { lines = calfile::geoLines(geoValues()); }) &&
                         ran.write(path, lines);
    done();
    // The path is also empty when Cal_SaveTarget itself failed; the dialog then shows the same
    // line after the failure's message.
    if (!written) {
        // Replacing another calibration file was declined: nothing written.
        if (path.isEmpty() && dialog::loaded())
            vb::ignoreErrors([] { dialog::setInfoText(kNotWritten); });
        return false;
    }
    // Set only once the file is written, because later saves take this as the file that holds the
    // calibration.
    strCalLoaded = path;

    forms::frmMDI& main = *frmMDI;
    const bool open = dialog::loaded();
    // From here on the file is saved. The updates of menus and dialog are wrapped one by one so
    // that a failure in one neither skips the next nor turns the result into false.
    vb::ignoreErrors([] { Set_GridMenus(true); });
    if (open) {
        vb::ignoreErrors(
            [] { dialog::setInfoText(vb::LoadResString(1720) + strCalFile + vb::LoadResString(1722)); });
        vb::ignoreErrors([] { dialog::setPointsFrameTag(QString()); });
    }
    vb::ignoreErrors([&] {
        main.mnuGridonoff->setCaption(QStringLiteral("ausblenden"));
        main.mnuGridonoff->setEnabled(true);
        main.mnuGridDel->setEnabled(true);
        main.mnuGridmake->setEnabled(false);
    });
    if (open) {
        vb::ignoreErrors([] { dialog::setGeoTestEnabled(true); });
        vb::ignoreErrors([] { dialog::setTag(QString()); });
    }
    // The failing paths have returned before this point and so leave the mark as it was.
    main.GridDirty = false;
    return true;
}

}  // namespace tiklon
