// The menu bar's commands for the calibration: creating, deleting and
// choosing the map's calibration file, the reference-point commands, the
// position read-out's choice and the help.
#include "calibration/frmMDI.h"

#include "calibration/CalFiles.h"
#include "calibration/CalSaveTarget.h"
#include "calibration/CalibrationDialog.h"
#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "common/frmDialog.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/ui/UiHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tiklon {

namespace {

// The calibration file of a map: beside the map, its file name up to the
// first "." followed by ".cal". The dot of a folder name does not count, so
// a map in "karten.alt" never points at a file beside that folder. An
// existing file whose name differs only in letter case is that file.
QString calFileOf(const QString& mapPath)
{
    const QFileInfo map(mapPath);
    QString name = map.fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 1)
        name.truncate(dot);
    name += QStringLiteral(".cal");
    const QString folder = map.path();
    const QStringList present = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    if (!present.contains(name)) {
        for (const QString& other : present) {
            if (other.compare(name, Qt::CaseInsensitive) == 0) {
                name = other;
                break;
            }
        }
    }
    return folder + QLatin1Char('/') + name;
}

} // namespace

} // namespace tiklon

namespace tiklon::forms {

void frmMDI::mnuGridmake_Click()
{
    vb::ignoreErrors([this] {
        // The design caption "e&inblenden" does not match.
        if (mnuGridonoff->Caption() == QLatin1String("einblenden"))
            Toggle_GridMenu();
    });
    vb::ignoreErrors([] { dialog::showForCreating(); });
}

void frmMDI::mnuGridDel_Click()
{
    const std::optional<vb::VbError> error = vb::attempt([] {
        // The file the shown grid was read from, which the user may have
        // chosen among several; the map's own file when none was read.
        strCalFile = Cal_FileInUse(calFileOf(strMapPath));
        vb::nMsgAnswer = vb::MsgBox(QStringLiteral("Möchten Sie diese Kalibrierungsdatei löschen: ")
                + QStringLiteral("\r") + strCalFile,
            ui::vbYesNo + ui::vbInformation, QStringLiteral("Grid entfernen"));
    });
    if (error) {
        vb::nMsgAnswer = vb::MsgBox(error->description() + QStringLiteral("\rKalibrierungsdatei löschen"),
            ui::vbOKCancel + ui::vbInformation, QStringLiteral("Fehler:    "));
        return;
    }
    if (vb::nMsgAnswer != ui::vbYes)
        return;
    // From here on a failure only skips its step: a missing file still
    // clears the points and the grid.
    // A file that stays (no right to delete it) is said: the grid would
    // come back at the next start.
    // The runtime's delete: a link goes, not what it points at; a missing
    // file is no failure.
    if (const std::optional<vb::VbError> e = vb::attempt([] { vb::Kill(strCalFile); });
        e && e->number() != vb::err::FileNotFound) {
        vb::MsgBox(QStringLiteral("Die Kalibrierungsdatei konnte nicht gelöscht werden:\r") + strCalFile,
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Grid entfernen"));
        return;
    }
    strCalLoaded.clear();
    // The chooser, left open to try another file, no longer offers it.
    vb::ignoreErrors([] {
        if (!::frmDialog.loaded())
            return;
        QComboBox* files = ::frmDialog->cmbFiles;
        const int gone = files->findText(QFileInfo(strCalFile).fileName());
        if (gone >= 0 && QFileInfo(strCalFolder + files->itemText(gone)) == QFileInfo(strCalFile))
            files->removeItem(gone);
    });
    vb::ignoreErrors([] { Reset_RefPoints(false); });
    vb::ignoreErrors([] { dialog::resetPages(); });
    vb::ignoreErrors([] {
        if (tiklon::Map.loaded())
            tiklon::Map->Grid = 0;
    });
    // Clearing the points marked the calibration changed; with its file
    // deleted there is nothing left to save when the dialog closes.
    GridDirty = false;
}

void frmMDI::mnuChooseGrid_Click()
{
    vb::ignoreErrors([] { getCalFileName(); });
    vb::ignoreErrors([] {
        ::forms::frmDialog& chooser = *::frmDialog;
        chooser.okClicked = frmDialog_btnOK_Click;
        chooser.show();
    });
}

void frmMDI::mnuGridXYInput_Click()
{
    vb::ignoreErrors([] { Mark_GeoPosition(10.5f, 25.3f); });
}

void frmMDI::mnuReset_Click()
{
    if (!Gridfrm)
        return;
    vb::ignoreErrors([] {
        if (!dialog::geographicChosen())
            dialog::Reset_UTM();
        else
            Reset_RefPoints(true);
    });
}

void frmMDI::mnuRfpTake_Click()
{
    vb::ignoreErrors([this] {
        if (Gridfrm && dialog::geographicChosen())
            dialog::Geo_Rfpt_Take();
    });
}

void frmMDI::mnuPosPix_Click()
{
    mnuPosPix->setChecked(true);
    mnuPosMeter->setChecked(false);
    mnuPosKoordinaten->setChecked(false);
}

void frmMDI::mnuPosMeter_Click()
{
    mnuPosPix->setChecked(false);
    mnuPosMeter->setChecked(true);
    mnuPosKoordinaten->setChecked(false);
}

void frmMDI::mnuPosKoordinaten_Click()
{
    mnuPosPix->setChecked(false);
    mnuPosMeter->setChecked(false);
    mnuPosKoordinaten->setChecked(true);
}

void frmMDI::mnuOptions_Click()
{
    vb::ignoreErrors([this] { mnuStatus->setChecked(InfoBar->isVisible()); });
}

void frmMDI::mnuVelHelp_Click()
{
    Show_Hilfe(QString());
}

} // namespace tiklon::forms
