/*
 * Finds the calibration files belonging to the open map and lets the user pick when there are
 * several. getCalFileName wraps lookUp, which derives strCalFolder and strCalBase from strMapPath
 * and returns a path, an empty text or the word "many". In the last case the work goes on later in
 * frmDialog_btnOK_Click, which joins the picked name to the strCalFolder left by the lookup, so a
 * lookup has to come first.
 */
#include "calibration/CalFiles.h"

#include "calibration/CalSaveTarget.h"
#include "calibration/CalibrationModel.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "common/SplitPath.h"
#include "common/frmDialog.h"
#include "platform/help/Help.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

#include <QDir>

namespace tiklon {

namespace {

constexpr int kMaxCalFiles = 10;

// The constant serves to run the registration during static initialisation; the function handed
// over empties the three shared texts.
const bool calFilesRegistered = vb::registerSharedState([] {
    strCalFolder.clear();
    strCalBase.clear();
    strCalFile.clear();
});

// The files of `folder` whose names end in `ending` (any case), in name
// order, so that the choice is repeatable.
QStringList filesEndingIn(const QString& folder, const QString& ending)
{
    QStringList names;
    // Hidden files are included, subfolders are not searched. The ending is compared without a
    // dot, so "Harzcal" fits "cal" as well as "Harz.CAL".
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name.endsWith(ending, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

QString lookUp()
{
    strCalBase = strMapPath;
    paths::Split_Path(strCalBase, strCalFolder);
    // A bare name lies in the program folder, which comes without "/".
    if (!strCalFolder.endsWith(QLatin1Char('/')))
        strCalFolder += QLatin1Char('/');
    // Cut at the first dot, not the last: "Harz.alt.png" gives "Harz". The name test below looks
    // for this anywhere in a file name, so "Harz2.cal" and "NeuHarz.cal" are offered too, but
    // "harz.cal" is not.
    const qsizetype dot = strCalBase.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        strCalBase.truncate(dot);

    QStringList found;
    for (const QString& name : filesEndingIn(strCalFolder, QStringLiteral("cal"))) {
        if (!name.contains(strCalBase, Qt::CaseSensitive))
            continue;
        // Tested before appending, so ten names are accepted and the eleventh ends the lookup with
        // an error.
        if (found.size() == kMaxCalFiles)
            throw vb::VbError(vb::err::SubscriptOutOfRange, vb::errorText(vb::err::SubscriptOutOfRange));
        found.append(name);
    }

    forms::frmMDI& main = *frmMDI;
    if (found.isEmpty()) {
        // These files are looked at only when no "cal" file fits, and their names are not compared
        // with the map's.
        const QStringList other = filesEndingIn(strCalFolder, QStringLiteral("acl"));
        main.mnuChooseGrid->setEnabled(false);
        return other.isEmpty() ? QString() : strCalFolder + other.first();
    }
    if (found.size() == 1) {
        main.mnuChooseGrid->setEnabled(false);
        return strCalFolder + found.first();
    }
    ::forms::frmDialog& chooser = *::frmDialog;
    chooser.okClicked = frmDialog_btnOK_Click;
    // The call does not wait for the user: the list is filled after it, and "many" is returned
    // before a file is chosen. The handler must therefore be set beforehand.
    chooser.show();
    // The list begins with an empty line; names of earlier lookups stay.
    chooser.cmbFiles->addItem(QString());
    chooser.cmbFiles->addItems(found);
    main.mnuChooseGrid->setEnabled(true);
    return QStringLiteral("many");
}

} // namespace

// Callers must tell "many" from a path. An empty text stands both for no file and for a failure
// already shown; strCalFolder and strCalBase may have changed in either case.
QString getCalFileName()
{
    try {
        return lookUp();
    } catch (const vb::VbError& e) {
        vb::MsgBox(
            QStringLiteral("Error: ") + QString::number(e.number()) + QStringLiteral(", ") + e.description(),
            ui::vbOKOnly, QStringLiteral("GetCalFileName"));
        return {};
    }
}

void frmDialog_btnOK_Click()
{
    QString chosen;
    // If the box cannot be read, chosen stays empty and the user is asked to pick, as for the
    // empty first line.
    vb::ignoreErrors([&] { chosen = ::frmDialog->cmbFiles->currentText(); });
    if (chosen.isEmpty() || chosen == QLatin1String("Dateien")) {
        vb::ignoreErrors([] {
            vb::MsgBox(QStringLiteral("Bitte wählen Sie aus der Auflistung eine Datei aus."), ui::vbOKOnly,
                QStringLiteral("Kalibrierungsdatei auswählen"));
        });
        return;
    }
    vb::ignoreErrors([&] { strCalFile = strCalFolder + chosen; });
    // A save goes back into the file chosen here.
    strCalLoaded = strCalFile;
    vb::ignoreErrors([] {
        if (!readCalFileOfMap())
            Set_GridMenus(false);
    });
    // Kept apart from the reading, so that the map is redrawn even if that failed.
    vb::ignoreErrors([] { Redraw_Map(); });
}

void Show_Hilfe(const QString& sPage)
{
    help::showPage(help::toolHelpFile(), sPage);
}

} // namespace tiklon
