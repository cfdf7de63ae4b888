// The choice of the coordinate system on the dialog's first page: the three
// options with their hints, the question before a calibration of another
// kind is replaced, and the two datum boxes.
#include "calibration/frmGrid.h"

#include "calibration/CalFiles.h"
#include "calibration/CalibrationModel.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "common/SplitPath.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"

#include <QAction>

namespace tiklon::forms {

namespace {

bool quiet(const ui::Tagged<QRadioButton>* option)
{
    return option->Tag == QLatin1String("No");
}

// The kind names of the question, each with its blank.
QString kindName(int kind)
{
    switch (kind) {
    case 18:
        return QStringLiteral("geografische ");
    case 20:
        return QStringLiteral("UTM ");
    case 22:
        return QStringLiteral("Gauß-Krüger ");
    default:
        return QString();
    }
}

}  // namespace

void frmGrid::clearOption(QRadioButton* option)
{
    QButtonGroup* group = option->group();
    if (group)
        group->setExclusive(false);
    option->setChecked(false);
    if (group)
        group->setExclusive(true);
}

void frmGrid::optUTM_Click()
{
    if (quiet(optUTM))
        return;
    switch (mapGrid()) {
    case 0:
    case 20:
        vb::ignoreErrors([this] { selectTab(1); });
        vb::ignoreErrors([this] {
            txtZone->setText(QStringLiteral("32"));
            txtZone->setToolTip(QStringLiteral("hier können Sie die Zone(1-60)eingeben"));
        });
        vb::ignoreErrors([this] {
            for (std::size_t i = 0; i < 4; ++i) {
                txtX[i]->setText(QStringLiteral("000000"));
                txtY[i]->setText(QStringLiteral("0000000"));
            }
        });
        break;
    case 22:
        // An existing Gauss-Krüger calibration keeps its values.
        break;
    default:
        vb::ignoreErrors([this] { Quest_New_CalFile(20); });
        vb::ignoreErrors([this] { clearOption(optUTM); });
        vb::ignoreErrors([this] { cmdApply->setEnabled(false); });
        vb::ignoreErrors([this] { lblInfo->setText(vb::LoadResString(1360)); });
        return;
    }
    commonMetricSteps();
}

void frmGrid::optGK_Click()
{
    if (quiet(optGK))
        return;
    switch (mapGrid()) {
    case 0:
    case 22:
        vb::ignoreErrors([this] { txtZone->setText(QStringLiteral("4")); });
        vb::ignoreErrors([this] { lblMeridian->setText(QStringLiteral("12°")); });
        vb::ignoreErrors(
            [this] { txtZone->setToolTip(QStringLiteral("hier können Sie den Mittelmeridian eingeben oder lesen")); });
        // A Gauss-Krüger Rechtswert has seven digits; typed values stay.
        vb::ignoreErrors([this] {
            for (QLineEdit* box : txtX) {
                if (box->text() == QLatin1String("000000"))
                    box->setText(QStringLiteral("0000000"));
            }
        });
        break;
    default:
        vb::ignoreErrors([this] { Quest_New_CalFile(22); });
        return;
    }
    commonMetricSteps();
}

void frmGrid::commonMetricSteps()
{
    vb::ignoreErrors([this] { Switch_Opt(false); });
    vb::ignoreErrors([this] {
        cmdApply->setEnabled(true);
        cmdApply_Click();
    });
    vb::ignoreErrors([this] { cmdOK->setToolTip(QStringLiteral("Koordinatennetz übernehmen.")); });
    vb::ignoreErrors([this] { optRefpt_Click(0); });
    // The options page is one of the stack's pages; the tabs bring it into view.
    vb::ignoreErrors([this] { lblInfo->setText(vb::LoadResString(640) + vb::LoadResString(642) + vb::LoadResString(646) + vb::LoadResString(650) + vb::LoadResString(652) + vb::LoadResString(655)); });
    vb::ignoreErrors([this] { Show_nZonen(true); });
    // A fresh calibration switched to this system: the datum is the one its
    // page shows (a loaded calibration keeps the file's).
    if (mapGrid() == 0)
        vb::ignoreErrors([this] { takeShownDatum(cmbDatum); });
}

void frmGrid::optGeogr_Click()
{
    if (quiet(optGeogr))
        return;
    vb::ignoreErrors([this] { selectTab(1); });
    const int kind = mapGrid();
    if (kind != 0 && kind != 18) {
        vb::ignoreErrors([this] { Quest_New_CalFile(18); });
        return;
    }
    vb::ignoreErrors([this] { Switch_Opt(true); });
    // A fresh calibration switched to this system: the datum is the one its
    // page shows, not one the metric page left behind (a loaded calibration
    // keeps the file's).
    if (kind == 0)
        vb::ignoreErrors([this] { takeShownDatum(cmbGeoDatum); });
    vb::ignoreErrors([this] {
        cmdApply->setText(QStringLiteral("Weiter>>"));
        cmdApply->setEnabled(true);
        cmdApply_Click();
    });
    vb::ignoreErrors([this] { cmdOK->setToolTip(QStringLiteral("Referenzpunkt übernehmen.")); });
    vb::ignoreErrors([this] { Show_nZonen(false); });
}

void frmGrid::Quest_New_CalFile(std::int16_t nNewKind)
{
    const int kind = mapGrid();
    if (kind == nNewKind || kind == 0)
        return;
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) { return e.description(); })
        .withTitle(QStringLiteral("Fehler: geografische Koordinaten sichern"));

    const QString oldName = kindName(kind);
    const QString newName = kindName(nNewKind);
    const QChar cr = QLatin1Char('\r');
    // Lines 5 to 8 go into the guidance line after No too.
    const QStringList moveHint = {
        QStringLiteral("Sie können die Datei mit den ") + oldName + QStringLiteral("Koordinaten"),
        strCalFile,
        QStringLiteral("in einen anderen Ordner verschieben"),
        QStringLiteral("und so die Einstellungen für die ") + oldName + QStringLiteral(" Koordinaten retten."),
    };
    if (!step([this] { cmdApply->setEnabled(true); }))
        return;
    if (!step([&] {
            strMeldung = QStringLiteral("Für die Karte wurden bereits ") + oldName + QStringLiteral(" Koordinaten definiert.") + cr
                + QStringLiteral("Möchten Sie diese Koordinaten verwerfen") + cr
                + QStringLiteral("und statt dessen ein anderes ") + newName + QStringLiteral(" Koordinatensystem definieren?") + cr
                + cr + QStringLiteral("Hinweis:") + cr;
            for (const QString& line : moveHint)
                strMeldung += line + cr;
            strMeldung += QStringLiteral("Drücken Sie in diesem Fall 'Nein'") + cr
                + QStringLiteral("und verschieben Sie dann die oben genannte Kalibrierungsdatei.") + cr
                + QStringLiteral("Wenn Sie 'Ja' wählen,") + cr
                + QStringLiteral("wird diese Kalibrierungsdatei für ") + oldName + QStringLiteral(" Koordinaten überschrieben.") + cr
                + QStringLiteral("Mit 'Abbrechen'wird nichts verändert.");
        }))
        return;
    if (!step([this] {
            nAntwort = vb::MsgBox(strMeldung, ui::vbYesNoCancel + ui::vbDefaultButton3 + ui::vbInformation,
                                  QStringLiteral("Neue Kalibrierungsdatei?"));
        }))
        return;

    // The options show the map's kind again, without running their clicks.
    const auto restoreOptions = [&] {
        if (!step([this] { ResetpicOptions(); }) || !step([this] { showPage(fraGridTyp); }))
            return false;
        return step([this] {
            if (ui::Tagged<QRadioButton>* option = optionOf(mapGrid()))
                selectQuietly(option);
        });
    };
    // The map without a kind, the choice page in view; nothing is written.
    const auto forgetKind = [&] {
        return step([] { setMapGrid(0); }) && step([this] { ResetpicOptions(); })
            && step([this] { showPage(fraGridTyp); }) && step([] { Redraw_Map(); });
    };

    if (nAntwort == ui::vbYes) {
        // The user chooses the system afresh: the choice page under its own
        // tab, no option ticked (so the next choice runs its click), and the
        // discarded corners gone, so no old preview comes back.
        if (!forgetKind())
            return;
        if (!step([this] { selectTab(0); }))
            return;
        if (!step([this] { Reset_UTM(); }))
            return;
        step([this] { cmdOK->setEnabled(false); });
        return;
    }
    if (nAntwort != ui::vbNo) {
        restoreOptions();
        return;
    }
    QString folder;
    if (!step([&] {
            QString path = strCalFile;
            paths::Split_Path(path, folder);
        }))
        return;
    if (!step([&] { lblInfo->setText(moveHint.join(cr) + cr + QStringLiteral("Anschließend schließen Sie wieder den Explorer (=Dateimanager).")); }))
        return;
    if (!restoreOptions() || !forgetKind())
        return;
    // The user moves the calibration file away in the file manager.
    step([&] {
        if (!ui::host().openDocument(folder))
            vb::raise(53, QStringLiteral("Der Ordner kann nicht geöffnet werden: ") + folder);
    });
}

// --- hints -------------------------------------------------------------------------------

void frmGrid::showSystemHint(const QString& key, int text)
{
    // The key keeps the hint from being written again while the mouse stays.
    vb::ignoreErrors([&] {
        if (lblInfo->Tag == key)
            return;
        lblInfo->setText(vb::LoadResString(text));
        lblInfo->Tag = key;
    });
}

void frmGrid::optUTM_MouseMove()
{
    showSystemHint(QStringLiteral("UTM"), 1350);
}

void frmGrid::optGK_MouseMove()
{
    showSystemHint(QStringLiteral("GK"), 1350);
}

void frmGrid::optGeogr_MouseMove()
{
    showSystemHint(QStringLiteral("Geo"), 1353);
}

ui::Tagged<QRadioButton>* frmGrid::optionOf(int kind) const
{
    switch (kind) {
    case 18:
        return optGeogr;
    case 20:
        return optUTM;
    case 22:
        return optGK;
    default:
        return nullptr;
    }
}

void frmGrid::showDatum(const QString& fallback)
{
    cmbDatum->setVisible(true);
    if (!cmbDatum->currentText().trimmed().isEmpty())
        return;
    cmbDatum->setEditText(fallback);
    cmbDatum_Change();
}

// --- datum and zone ---------------------------------------------------------------------------

void frmGrid::takeShownDatum(const QComboBox* box)
{
    const QString shown = box->currentText().trimmed();
    if (!shown.isEmpty())
        strKartendatum = shown;
}

void frmGrid::cmbDatum_Change()
{
    vb::ignoreErrors([this] {
        const QString datum = cmbDatum->currentText().trimmed();
        if (datum == strKartendatum)
            return;
        strKartendatum = datum;
        cmdOK->setEnabled(true);
        if (QAction* ok = tiklon::frmMDI->button(QStringLiteral("Ok")))
            ok->setEnabled(true);
    });
}

void frmGrid::cmbDatum_Click()
{
    cmbDatum_Change();
}

void frmGrid::cmbGeoDatum_Change()
{
    vb::ignoreErrors([this] {
        const QString datum = cmbGeoDatum->currentText().trimmed();
        if (datum == strKartendatum)
            return;
        strKartendatum = datum;
        Set_RfptButtons();
    });
}

void frmGrid::cmbGeoDatum_Click()
{
    if (cmbGeoDatum->Tag == QLatin1String("No"))
        return;
    cmbGeoDatum_Change();
}

void frmGrid::txtZone_Change()
{
    vb::ignoreErrors([this] { strZone = txtZone->text().trimmed(); });
    vb::ignoreErrors([] { nZoneIndex = vb::CInt(vb::Val(strZone)); });
    // The zone's central meridian, by the system chosen: UTM zones are 6
    // degrees wide from 180 W, Gauss-Krueger strips 3 degrees from Greenwich.
    vb::ignoreErrors([this] {
        if (strZone.isEmpty()) {
            lblMeridian->setText(QStringLiteral("?°"));
            return;
        }
        const std::int16_t meridian =
            optUTM->isChecked() ? vb::CInt(6.0 * nZoneIndex - 183) : vb::CInt(3.0 * nZoneIndex);
        lblMeridian->setText(meridianCaption(meridian));
    });
}

}  // namespace tiklon::forms
