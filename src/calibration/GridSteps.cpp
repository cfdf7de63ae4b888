// The calibration dialog's life cycle and steps: opening, the step button
// driven by its caption, the tab strip, closing with the save question,
// Ctrl+Tab, cancel, help, the frame hints and the corner check.
#include "calibration/frmGrid.h"

#include "calibration/CalFileWriter.h"
#include "calibration/CalibrationDialog.h"
#include "calibration/CalibrationModel.h"
#include "calibration/GeoReference.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "common/StandardColours.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/WindowKeyboard.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace tiklon::forms {

namespace {

const QString kWeiter = QStringLiteral("Weiter>>");
const QString kVorschau = QStringLiteral("Vorschau");
const QString kZurueck = QStringLiteral("<< Zurück");
// A "Ja" to the closing question whose save did not come about.
const QString kNotSaved = QStringLiteral(
    "Die Koordinaten wurden nicht gesichert.\rDas Fenster bleibt geöffnet: Korrigieren Sie die Referenzpunkte "
    "und wählen Sie 'Sichern', oder schließen Sie es und antworten Sie mit 'Nein'.");

}  // namespace

int frmGrid::mapGrid()
{
    return tiklon::Map.loaded() ? tiklon::Map->Grid : 0;
}

void frmGrid::setMapGrid(int kind)
{
    if (tiklon::Map.loaded())
        tiklon::Map->Grid = kind;
}

gdi::VbColor frmGrid::normalButtonColour() const
{
    return gdi::fromQRgb(fraGrid->palette().color(QPalette::Window).rgb());
}

// --- opening -------------------------------------------------------------------------------

void frmGrid::Form_Load()
{
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) { return e.description() + QStringLiteral("\rKoordinatennetz"); })
        .withTitle(vb::LoadResString(10));
    step([] {
        if (tiklon::Map.loaded())
            tiklon::Map->ScrollMap(0, 0);
    });
    step([this] {
        adjustSize();
        const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
        const QRect area = display->geometry();
        move(area.left() + (area.width() - frameGeometry().width()) / 2,
             area.top() + (area.height() - frameGeometry().height()) / 2);
    });
    step([] { tiklon::frmMDI->Gridfrm = true; });
    step([this] {
        optUTM->setToolTip(vb::LoadResString(1354));
        optGK->setToolTip(vb::LoadResString(1354));
        txtX[0]->setToolTip(vb::LoadResString(670) + vb::LoadResString(672) + vb::LoadResString(676) + vb::LoadResString(642) + vb::LoadResString(646) + vb::LoadResString(678));
    });
    step([this] { lblInfo->setText(vb::LoadResString(1360)); });
    step([this] {
        Farb = 12;
        Breite = 1;
        nFeldFarbe = common::standardColour(15);
        txt_Geo_X_Pix->clear();
        txt_Geo_Y_Pix->clear();
    });
    // The line completion may have allowed the test while the dialog was closed.
    step([this] { cmdGeoTest->setEnabled(tiklon::bGeoTestEnabled); });
    // A run that has read no calibration file has made no label choice;
    // the choice box shows "Jede Linie", and the grid follows it.
    step([] {
        if (nLabel < 1)
            nLabel = 1;
    });
    // Shown whoever loads it, the calibration reader included: while it is
    // loaded, presses on the map place points, and the user sees why.
    step([this] {
        show();
        Tag = QStringLiteral("Off");
    });
    step([this] {
        cmbGridSize->addItems({ QStringLiteral("100 km"), QStringLiteral("50 km"), QStringLiteral("20 km"),
                                QStringLiteral("10 km"), QStringLiteral("5 km"), QStringLiteral("1 km"),
                                QStringLiteral("500 m"), QStringLiteral("100 m"), QStringLiteral("50 m"),
                                QStringLiteral("10 m"), QStringLiteral("5 m"), QStringLiteral("1 m") });
        cmbGridSize->setEditText(QStringLiteral("GridSize"));
    });
    // The guidance line and the step button keep their places through the layout.
    step([this] {
        cmdOK->setEnabled(false);
        cmdApply->setEnabled(false);
    });
    // The degree form shown is the one in effect; nothing converts.
    step([this] { showGeoFormat(); });
    // Corner a is selected from the start, so its click does not run.
    step([this] { optRefpt[0]->setChecked(true); });
    // Cancel before the state word was set ends the opening.
    if (Tag.isEmpty())
        return;

    vb::Steps rest(0);
    rest.withText([](const vb::VbError& e) { return e.description() + QStringLiteral("\rKoordinatennetz"); })
        .withTitle(vb::LoadResString(10));
    rest([] {
        for (const char* key : { "Farbe", "Breite" }) {
            if (QAction* button = tiklon::frmMDI->button(QLatin1String(key)))
                button->setEnabled(true);
        }
    });
    bool metricLoaded = false;
    rest([&] {
        switch (mapGrid()) {
        case 0:
            ResetpicOptions();
            selectTab(0);
            break;
        case 18:
            for (int i = 1; i <= 5; ++i)
                cmbGeoDatum->addItem(Kartendatum(i));
            // The loaded calibration's datum stays.
            cmbGeoDatum->Tag = QStringLiteral("No");
            cmbGeoDatum->setCurrentIndex(4);
            cmbGeoDatum_Click();
            cmbGeoDatum->Tag.clear();
            if (!bGeoCalLoaded)
                optGeogr->setChecked(true);
            break;
        case 20:
        case 22: {
            metricLoaded = true;
            // The page's presets write their own zone and datum: the loaded
            // calibration's are put back, or a save would change them.
            const QString zone = strZone;
            const QString datum = strKartendatum;
            optionOf(mapGrid())->setChecked(true);
            selectTab(1);
            txtZone->setText(zone);
            strZone = zone;
            Set_Mittelmeridian(strZone);
            if (!datum.trimmed().isEmpty()) {
                cmbDatum->setEditText(datum);
                strKartendatum = datum;
            }
            if (arrGeoRfPkt.size() < 5)
                arrGeoRfPkt.assign(5, GeoRfptRecord{});
            // The boxes get the corner texts as read, without the record's
            // padding, so that a save writes the file back unchanged; an
            // unplaced corner keeps its boxes' initial pixel text.
            for (std::size_t i = 0; i < 4; ++i) {
                const GeoRfptRecord& corner = arrGeoRfPkt[i];
                txtX[i]->setText(corner.LonText.trimmed());
                txtY[i]->setText(corner.LatText.trimmed());
                txtPix_X[i]->setText(corner.xPix == 0 ? QStringLiteral("00000") : vb::Str(corner.xPix));
                txtPix_Y[i]->setText(corner.yPix == 0 ? QStringLiteral("00000") : vb::Str(corner.yPix));
            }
            cmdApply->setEnabled(true);
            break;
        }
        default:
            break;
        }
    });
    // A loaded metric calibration keeps its change flag and the reader's flag.
    if (metricLoaded)
        return;
    rest([this] { cmbGridSize->Tag.clear(); });
    rest([] { tiklon::frmMDI->GridDirty = false; });
    rest([] { bGeoCalLoaded = false; });
}

void frmGrid::systemChoiceButtons()
{
    setTab1Highlight(false);
    cmdCancel->setEnabled(true);
    cmdCancel->setText(QStringLiteral("Abbrechen"));
    cmdApply->setEnabled(false);
    cmdApply->setBackColor(normalButtonColour());
    cmdApply->setText(kWeiter);
    cmdApply->setVisible(true);
}

// --- the step button ---------------------------------------------------------------------------

void frmGrid::cmdApply_Click()
{
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) { return e.description(); })
        .withTitle(QStringLiteral("Apply_Fehler: Koordinaten"));
    for (;;) {
        const QString caption = cmdApply->text();
        if (caption == kVorschau) {
            if (!step([] { Redraw_Map(); }))
                return;
            break;
        }
        if (caption == kZurueck) {
            if (!step([this] { ResetpicOptions(); }))
                return;
            if (tbsOptions->currentIndex() == 1) {
                // One tab back, its click run, then on as "Weiter>>".
                if (!step([this] { selectTab(0); }))
                    return;
                cmdApply->setText(kWeiter);
                continue;
            }
            step([this] {
                txt_Geo_X_Pix->clear();
                txt_Geo_Y_Pix->clear();
            });
            step([this] { lblTikLonPkt->setFrameShape(QFrame::NoFrame); });
            step([] {
                if (tiklon::Map.loaded())
                    tiklon::Map->Text2->hide();
            });
            step([this] { clearSystemOptions(); });
            step([] { Redraw_Map(); });
            step([this] {
                cmdApply->setText(kWeiter);
                cmdApply->setEnabled(false);
                cmdApply->setBackColor(normalButtonColour());
            });
            return;
        }
        if (caption == kWeiter && !step([this] { selectTab(1); }))
            return;
        break;
    }

    // The geographic check: all nine points defined.
    if (mapGrid() == 18) {
        bool all = true;
        for (std::size_t n = 1; n <= 9; ++n) {
            if (n >= arrRefPkt.size() || !arrRefPkt[n].Status) {
                all = false;
                break;
            }
        }
        if (all) {
            step([this] { lblInfo->setText(lblInfo->text() + vb::LoadResString(1710)); });
            step([this] { cmdOK->setEnabled(true); });
            return;
        }
    }

    // The metric check of the corner rows.
    if (!step([this] { nEckpunkte = Check_Eingabe(); }))
        return;
    switch (nEckpunkte) {
    case -1:
        return;
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        step([this] { lblInfo->setText(vb::LoadResString(1252)); });
        return;
    case 13:
    case 14:
    case 23:
    case 24:
        step([this] { lblInfo->setText(vb::LoadResString(1254)); });
        return;
    default:
        break;
    }
    step([this] {
        lblInfo->setAppearance(0);
        lblInfo->setBackColor(common::standardColour(9));
    });
    step([this] { cmdCancel->setText(QStringLiteral("Löschen")); });
    bool accepted = false;
    if (!step([this, &accepted] { accepted = Pruef_Werte(nEckpunkte); }))
        return;
    if (!accepted) {
        if (step([this] { ResetpicOptions(); }) && step([this] { showPage(fraGridTyp); }))
            step([] { setMapGrid(0); });
        return;
    }
    if (!step([] { Redraw_Map(); }))
        return;
    step([this] {
        if (!tiklon::Map.loaded())
            return;
        tiklon::Map->DrawBreite = Breite;
        gdi::Surface& surface = tiklon::Map->surface();
        surface.setDrawWidth(Breite);
        surface.setForeColor(arrPalette.at(std::size_t(Farb)));
        surface.setDrawStyle(Stil);
    });
    step([] { dialog::Draw_Lines(true); });
    step([this] {
        if (nEckpunkte == 12 || nEckpunkte == 34) {
            lblInfo->setText(vb::LoadResString(1250) + vb::LoadResString(654));
            cmdOK->setText(QStringLiteral("Sichern"));
        } else if (nEckpunkte == 1234) {
            lblInfo->setText(vb::LoadResString(654) + vb::LoadResString(659));
            cmdOK->setText(QStringLiteral("Sichern"));
        }
        cmdOK->setEnabled(true);
        Tag = QStringLiteral("On");
    });
}

// --- the tab strip -------------------------------------------------------------------------------

void frmGrid::setTab1Highlight(bool on)
{
    tab1Highlighted_ = on;
    tbsOptions->setTabTextColor(0, on ? QColor(Qt::red) : palette().color(QPalette::WindowText));
}

void frmGrid::tbsOptions_Click()
{
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) { return e.description(); }).withTitle(vb::LoadResString(10));
    const auto run = [&](const std::function<void()>& body) {
        const bool goesOn = step(body);
        if (step.lastAnswer() != 0)
            nAntwort = step.lastAnswer();
        return goesOn;
    };
    if (!run([this] { ResetpicOptions(); }))
        return;
    switch (tbsOptions->currentIndex()) {
    case 0:
        if (!run([this] { systemChoiceButtons(); }))
            return;
        if (!run([this] { showPage(fraGridTyp); }) || !run([this] { clearSystemOptions(); })
            || !run([this] { lblInfo->setText(vb::LoadResString(1360)); }))
            return;
        if (!run([this] {
                // The options show the loaded kind without running their clicks.
                if (ui::Tagged<QRadioButton>* option = optionOf(mapGrid())) {
                    selectQuietly(option);
                    cmdApply->setEnabled(true);
                }
            }))
            return;
        break;
    case 1:
        if (optGeogr->isChecked()) {
            if (!run([this] { Draw_picGeo(); }) || !run([this] { Set_Geo_TextFelder(); })
                || !run([] { Redraw_Map(); }))
                return;
        } else if (optGK->isChecked()) {
            if (!run([this] {
                    showPage(picOptions[3]);
                    fraUTM->setTitle(QStringLiteral("GK-Referenzpunkte festlegen"));
                    showDatum(QStringLiteral("Potsdam"));
                    txtZone->setText(strZone);
                    lblUTM->setText(QStringLiteral("GK - Koordinaten"));
                    setWindowTitle(QStringLiteral("Gauß-Krüger Koordinatennetz erstellen"));
                }))
                return;
        } else if (optUTM->isChecked()) {
            if (!run([this] {
                    ResetpicOptions();
                    showPage(picOptions[3]);
                    lblUTM->setText(QStringLiteral("UTM-Koordinaten\n"));
                    setWindowTitle(QStringLiteral("UTM - Koordinatennetz erstellen"));
                    // The box's change handler rewrites strZone: the zone read or typed is kept first.
                    const QString zone = strZone;
                    txtZone->setText(QStringLiteral("32T"));
                    showDatum(QStringLiteral("WGS-84"));
                    lblZone->setVisible(true);
                    lblZone->setText(QStringLiteral("Zone"));
                    txtZone->setToolTip(QStringLiteral("hier können Sie die Zone (1-60) eingeben"));
                    const bool unusable = zone.contains(QStringLiteral("°")) || zone.trimmed().isEmpty();
                    txtZone->setText(unusable ? QStringLiteral("32T") : zone);
                }))
                return;
        } else {
            // No system yet: no page, and no hints or redraw.
            run([this] { setTab1Highlight(true); });
            run([this] { lblInfo->setText(vb::LoadResString(1360)); });
            return;
        }
        if (!run([this] {
                cmdCancel->setEnabled(true);
                cmdCancel->setText(QStringLiteral("Löschen"));
                const int kind = mapGrid();
                if (kind == 20 || kind == 22)
                    lblInfo->setText(vb::LoadResString(653) + vb::LoadResString(640) + vb::LoadResString(642) + vb::LoadResString(646) + vb::LoadResString(650) + vb::LoadResString(652));
                lblInfo->Tag = QStringLiteral("RF");
                cmdApply->setBackColor(normalButtonColour());
                cmdApply->setText(kVorschau);
            }))
            return;
        break;
    case 2:
        if (!run([this] {
                cmdCancel->setEnabled(true);
                cmdApply->setText(kVorschau);
                cmdApply->setEnabled(true);
                showPage(picOptions[1]);
                lblInfo->setText(QStringLiteral("Bitte wählen Sie den Abstand der Gitterlinien aus."));
            }))
            return;
        if (!run([this] { List_Gitter_Abstand(); }))
            return;
        break;
    default:
        break;
    }
    if (!run([this] { Info(); }))
        return;
    run([] { Redraw_Map(); });
}

// --- closing ----------------------------------------------------------------------------------------

void frmGrid::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    if (!tiklon::frmMDI.loaded() || !tiklon::frmMDI->GridDirty)
        return;
    vb::Steps step(116, ui::vbOKCancel + ui::vbExclamation);
    if (!step([this] { strMeldung = QStringLiteral("Karte: ") + strMapPath + QStringLiteral("\r"); }))
        return;
    if (!step([this] {
            strMeldung += Set_RfptButtons()
                ? vb::LoadResString(1640)
                : QStringLiteral("Die Koordinaten wurden verändert. Möchten Sie die Änderungen übernehmen und sichern?");
        }))
        return;
    // Esc (or the box's close box) leaves the question without its "Nein":
    // the dialog and the program stay open with the calibration.
    if (!step([this] {
            nAntwort = vb::MsgBoxEscaping(strMeldung, ui::vbYesNo + ui::vbQuestion, QStringLiteral("Grid sichern?"),
                                          ui::vbCancel);
        }))
        return;
    if (nAntwort == ui::vbCancel) {
        Cancel = 1;
        return;
    }
    if (nAntwort != ui::vbYes)
        return;
    if (!step([this] {
            show();
            raise();
        }))
        return;
    step([this] {
        switch (mapGrid()) {
        case 18:
            // Points cleared by a reset have no place on the map: such a
            // calibration would replace the file with one naming none, so it
            // is not written and the "Ja" says so below.
            if (std::all_of(arrGeoRfPkt.begin() + 1, arrGeoRfPkt.begin() + std::min<std::ptrdiff_t>(10, std::ssize(arrGeoRfPkt)),
                            [](const GeoRfptRecord& p) { return p.xPix > 0 && p.yPix > 0; })
                && arrGeoRfPkt.size() >= 10)
                Write_GeoCalFile();
            break;
        case 20:
        case 22:
            saveMetric();
            break;
        default:
            // A new metric calibration has no kind until its first save:
            // the system chosen on the first page decides.
            if (optUTM->isChecked() || optGK->isChecked())
                saveMetric();
            break;
        }
    });
    // A "Ja" that saved nothing must not look like a save: it says so, and
    // the dialog (and with it the program) stays open for another try.
    if (tiklon::frmMDI->GridDirty)
        vb::ignoreErrors([] {
            vb::MsgBox(kNotSaved,
                       ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Grid sichern?"));
        });
    // The dialog stays open after a save.
    Cancel = 1;
}

void frmGrid::Form_Unload(int& Cancel)
{
    (void)Cancel;
    if (!tiklon::frmMDI.loaded())
        return;
    forms::frmMDI& main = *tiklon::frmMDI;
    vb::ignoreErrors([&] { main.Gridfrm = false; });
    vb::ignoreErrors([] {
        if (tiklon::Map.loaded())
            ui::setMousePointer(tiklon::Map.get(), ui::vbDefault);
    });
    vb::ignoreErrors([&] { ui::setMousePointer(&main, ui::vbDefault); });
    vb::ignoreErrors([&] {
        for (const char* key : { "Schrift", "Farbe", "Breite", "Ok", "Del" }) {
            if (QAction* button = main.button(QLatin1String(key)))
                button->setEnabled(false);
        }
        if (QAction* grid = main.button(QStringLiteral("Grid")))
            grid->setEnabled(true);
    });
    vb::ignoreErrors([&] {
        main.mnuGridmake->setCaption(mapGrid() > 0 ? QStringLiteral("bearbeiten") : QStringLiteral("erstellen"));
        main.mnuGridmake->setEnabled(true);
    });
}

// --- keys, cancel, help, hints -------------------------------------------------------------------------

void frmGrid::Form_KeyDown(int KeyCode, int Shift)
{
    // Ctrl+Tab alone: the next tab, after the last the first.
    if (KeyCode != 9 || Shift != 2)
        return;
    vb::ignoreErrors([this] {
        const int next = tbsOptions->currentIndex() + 1;
        selectTab(next >= tbsOptions->count() ? 0 : next);
    });
}

void frmGrid::cmdCancel_Click()
{
    vb::ignoreErrors([this] {
        // Only while a geographic point is being entered on the map.
        if (!tiklon::Map.loaded() || tiklon::Map->Text2->isHidden())
            return;
        if (optGeoDEC->isChecked()) {
            txtGeoLg->setText(QStringLiteral("+000,000000"));
            txtGeoBr->setText(QStringLiteral("+ 00,000000"));
        }
        Clear_RefPoint(int(vb::Val(lblTikLonPkt->text().mid(1))));
    });
}

void frmGrid::cmdHelp_Click()
{
    ui::showWindowHelp(this);
}

void frmGrid::fraGridTyp_MouseMove()
{
    vb::ignoreErrors([this] {
        if (lblInfo->Tag.isEmpty() || optUTM->isChecked() || optGK->isChecked() || optGeogr->isChecked())
            return;
        lblInfo->setText(vb::LoadResString(1360));
        lblInfo->Tag.clear();
    });
}

void frmGrid::fraGridWeite_MouseMove()
{
    vb::ignoreErrors([this] {
        if (cmbGridSize->Tag != QLatin1String("On"))
            return;
        cmbGridSize_Click();
        cmbGridSize->Tag.clear();
    });
}

// --- the corner check ----------------------------------------------------------------------------------------

std::int16_t frmGrid::Check_Eingabe()
{
    std::int16_t code = 0;
    bool left = false;
    // A failing step asks; OK goes on with the next one, Cancel gives 0.
    const auto step = [&](const std::function<void()>& body) {
        if (left)
            return false;
        if (const std::optional<vb::VbError> error = vb::attempt(body)) {
            nAntwort = vb::MsgBox(error->description(), ui::vbOKCancel + ui::vbInformation,
                                  vb::LoadResString(87) + QStringLiteral(" 1699 Check_Eingabe"));
            left = nAntwort == ui::vbCancel;
        }
        return !left;
    };
    for (std::size_t i = 0; i < 4; ++i) {
        // Read without the 32-bit range: a longer number is refused by name
        // below (cornerValueRefusal), never an overflow of the check itself.
        double x = 0;
        double y = 0;
        double px = 0;
        double py = 0;
        if (!step([&] { x = boxNumber(txtX[i]); }) || !step([&] { y = boxNumber(txtY[i]); })
            || !step([&] { px = boxNumber(txtPix_X[i]); }) || !step([&] { py = boxNumber(txtPix_Y[i]); }))
            return 0;
        if (x + y + px + py != 0) {
            code = std::int16_t(code * 10 + int(i) + 1);
            const bool noCoordinates = x == 0 || y == 0;
            if (noCoordinates || px == 0 || py == 0) {
                // A faulty row: marked, selected and explained; later rows wait.
                step([&] { lblInfo->setText(noCoordinates ? vb::LoadResString(686) + valueLengthHint() : vb::LoadResString(683)); });
                step([&] {
                    setBoxColour(txtX[i], common::standardColour(14));
                    setBoxColour(txtY[i], common::standardColour(14));
                    setBoxColour(txtPix_X[i], common::standardColour(12));
                    setBoxColour(txtPix_Y[i], common::standardColour(12));
                    for (QLineEdit* box : { txtX[i], txtY[i], txtPix_X[i], txtPix_Y[i] })
                        box->setEnabled(true);
                });
                step([&] {
                    lblInfo->setAppearance(1);
                    lblInfo->setBackColor(common::standardColour(12));
                });
                step([&] {
                    Tag = QStringLiteral("No");
                    optRefpt[i]->setChecked(true);
                    cmdCancel->setText(QStringLiteral("Löschen"));
                });
                Tag.clear();
                return -1;
            }
            // A value its system cannot hold is refused, so no grid is built
            // from it and nothing offers to save one.
            QString refusal = cornerValueRefusal(i);
            if (refusal.isEmpty())
                refusal = cornerPositionRefusal(i, true);
            if (!refusal.isEmpty()) {
                step([&] {
                    lblInfo->setText(refusal);
                    lblInfo->setAppearance(1);
                    lblInfo->setBackColor(common::standardColour(12));
                    for (QLineEdit* box : { txtX[i], txtY[i], txtPix_X[i], txtPix_Y[i] }) {
                        setBoxColour(box, nFeldFarbe);
                        box->setEnabled(true);
                    }
                    QLineEdit* refused = refusal.startsWith(QStringLiteral("Der Hochwert"))    ? txtY[i]
                                         : refusal.startsWith(QStringLiteral("Die X-Position")) ? txtPix_X[i]
                                         : refusal.startsWith(QStringLiteral("Die Y-Position")) ? txtPix_Y[i]
                                         : refusal.startsWith(QStringLiteral("Die Zone"))       ? txtZone
                                                                                                : txtX[i];
                    setBoxColour(refused, common::standardColour(12));
                    cmdOK->setText(QStringLiteral("Ok"));
                    cmdOK->setEnabled(false);
                });
                step([&] {
                    Tag = QStringLiteral("No");
                    optRefpt[i]->setChecked(true);
                    cmdCancel->setText(QStringLiteral("Löschen"));
                });
                Tag.clear();
                vb::MsgBox(refusal, ui::vbOKOnly + ui::vbExclamation, vb::LoadResString(701));
                return -1;
            }
        }
        if (!step([&] {
                for (QLineEdit* box : { txtX[i], txtY[i], txtPix_X[i], txtPix_Y[i] })
                    setBoxColour(box, nFeldFarbe);
            }))
            return 0;
        if (!step([&] {
                if (!optRefpt[i]->isChecked()) {
                    for (QLineEdit* box : { txtX[i], txtY[i], txtPix_X[i], txtPix_Y[i] })
                        box->setEnabled(false);
                }
            }))
            return 0;
    }
    Tag.clear();
    return code;
}

}  // namespace tiklon::forms
