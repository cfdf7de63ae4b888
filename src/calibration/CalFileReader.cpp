// Reading a map's calibration file back: the model, the dialog's preset
// and the main window's menus, then what the file does not hold (the
// metric grid, or the geographic lines, graticule and distance checks).
// What each line is and how its values are cut is the one reading of
// common/CalibrationFile.h, in the tool's options (cf::kCalibrationTool);
// what each line sets is the tool's own.
#include "calibration/CalFiles.h"
#include "calibration/CalSaveTarget.h"
#include "calibration/CalibrationModel.h"
#include "calibration/DegreeTexts.h"
#include "calibration/GeoReference.h"
#include "calibration/Graticule.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "common/CalibrationFile.h"
#include "common/DegreeTexts.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

namespace tiklon {

namespace cf = calfile;

namespace {

using vb::CR;
// Carries a calibration file into the tool's shared variables, the map's Grid kind and the widgets
// of frmGrid. Load_CalFile clears the old state, finds the file name and has readCalFile cut the
// file into entries, which go in file order to a Reader; Reader::ending then works out what
// depends on all lines together. Most values are set in a step of their own, so one bad value is
// reported and the rest still read, until step.left() says to stop.
const QString CRLF = QStringLiteral("\r\n");

QString readingText(const vb::VbError& e)
{
    return e.description() + CR + QStringLiteral("Einlesen der Referenzkoordinaten aus der Kalibrierungsdatei:") + CR +
           strCalFile;
}

// The appended lines of Read_CalFile's message, by the failure's number.
QString readFailureText(const vb::VbError& e)
{
    QString text = readingText(e);
    switch (e.number()) {
    case 5000:
        text += CR + QStringLiteral("Die folgende Datei konnte nicht geöffnet werden: ") + strCalFile;
        break;
    case 5010:
        text += CR + QStringLiteral("Keine Formatangabe für die Koordinaten: Dezimal oder GG°MM'SS ?");
        break;
    case 5020:
        text += CR;
        break;
    case 5030:
        text += CR + QStringLiteral("Die Kalibrierungsdatei ") + strCalFile + QStringLiteral(" ist beschädigt.") + CR +
                QStringLiteral("Bitte geben Sie die Koordinaten und die Position der Referenzpunkte neu ein.");
        break;
    default:
        break;
    }
    return text;
}

[[noreturn]] void fail(int number)
{
    throw vb::VbError(number, vb::errorText(number));
}

// The kinds set here are 18 for geographic, 20 for UTM and 22 for GK; 0 means no grid and is also
// the answer without a loaded map.
int mapGrid()
{
    return Map.loaded() ? Map->Grid : 0;
}

void setMapGrid(int kind)
{
    if (Map.loaded())
        Map->Grid = kind;
}

// The state of one reading.
class Reader {
public:
    explicit Reader(vb::Steps& step) : step_(step) {}
    void entry(const cf::Entry& entry);
    void ending();

private:
    void gridLine(const QString& line, cf::System system);
    void metricGridLine(const QString& line, bool utm);
    void pointLine(const QString& line);
    void degreeText(const QString& line, int col, const QString& kind, std::int16_t n, bool longitude);
    void cornerLine(const QString& line);
    void metricEnding();
    void geographicEnding();

    vb::Steps& step_;
    QString format_;  // the file's degree form: "GMS", "DEC" or not yet known
};

// Sorts one entry to the variable or method it belongs to. A value is converted before it is
// assigned, so if the conversion throws, the variable keeps what it held.
void Reader::entry(const cf::Entry& e)
{
    auto& step = step_;
    const QString& line = e.line;
    const cf::ReadOptions& options = cf::kCalibrationTool;
    switch (e.key) {
    case cf::Key::Grid:
        gridLine(line, e.system);
        break;
    case cf::Key::Lat0:
        // A Lat0 line makes the grid geographic but marks it as not loaded, whereas a geographic
        // Grid line sets bGeoCalLoaded to true.
        step([] {
            setMapGrid(18);
            bGeoCalLoaded = false;
        });
        break;
    case cf::Key::Inclin:
        step([&] { dInclin = cf::numberAfterEquals(line); });
        break;
    case cf::Key::Gwidth:
        step([&] { nGwidth = cf::longAfterEquals(line); });
        break;
    case cf::Key::Div:
        step([&] { dDiv = vb::CSng(cf::numberAfterEquals(line)); });
        break;
    case cf::Key::NLabel:
        step([&] { nLabel = cf::labelStep(line, options); });
        break;
    case cf::Key::Font:
        step_([&] {
            strGridFont = cf::fontName(line, options);
            dGridFontSize = cf::fontSize(line);
        });
        break;
    case cf::Key::HG:
        step([&] {
            // Converted once into v, so both variables get the same colour or, on an error,
            // neither changes.
            const std::int16_t v = cf::colour(line, e.key, options, false);
            nGridHG = v;
            nHG = v;
        });
        break;
    case cf::Key::RA:
        step([&] {
            nGridRAFile = cf::shortKeyValue(line);
            nGridRA = drawnWidth(*nGridRAFile);
        });
        break;
    case cf::Key::Xmap:
        step([&] { nGridXmap = cf::longAfterEquals(line); });
        break;
    case cf::Key::Ymap:
        step([&] { nGridYmap = cf::longAfterEquals(line); });
        break;
    case cf::Key::Xline:
        step([&] { dGridXline = vb::CSng(cf::numberAfterEquals(line)); });
        break;
    case cf::Key::Yline:
        step([&] { dGridYline = vb::CSng(cf::numberAfterEquals(line)); });
        break;
    case cf::Key::LnStil:
        step([&] { nGridLnStil = cf::intAfterEquals(line); });
        break;
    case cf::Key::Transp:
        bGridTransparent = cf::transparent(line, options, false);
        break;
    case cf::Key::Point:
        pointLine(line);
        break;
    case cf::Key::Corner:
        cornerLine(line);
        break;
    // The tool passes over what it computes anew or does not use.
    case cf::Key::None:
    case cf::Key::Id:
    case cf::Key::VG:
    case cf::Key::LnBreite:
    case cf::Key::PixPerMeter:
    case cf::Key::BParm:
    case cf::Key::LParm:
    case cf::Key::BCourse:
    case cf::Key::LCourse:
        break;
    }
}

// A geographic line takes over degree form and datum only where it names them; without a form, the
// first point settles it. Any other system goes to metricGridLine, where whatever is not UTM
// counts as GK.
void Reader::gridLine(const QString& line, cf::System system)
{
    auto& step = step_;
    if (system == cf::System::Geographic) {
        step([&] {
            setMapGrid(18);
            bGeoCalLoaded = true;
            Dim_Geo_Linien();
        });
        if (const QString form = cf::degreeForm(line, cf::kCalibrationTool); !form.isEmpty())
            format_ = form;
        if (const auto datum = cf::geoDatum(line))
            strKartendatum = *datum;
        return;
    }
    metricGridLine(line, system == cf::System::Utm);
}

// The kind is set before the zone is read, because Set_Mittelmeridian chooses its formula by
// mapGrid, and the reference points are emptied before later lines fill them.
void Reader::metricGridLine(const QString& line, bool utm)
{
    auto& step = step_;
    forms::frmGrid* d = nullptr;
    // If the dialog cannot be had, d stays null and the steps that need it raise 91, Visual
    // Basic's "object variable not set", instead of using the null pointer.
    step([&] { d = &*frmGrid; });
    step([&] { setMapGrid(utm ? 20 : 22); });
    step([] { arrGeoRfPkt.assign(5, GeoRfptRecord{}); });
    step([] { frmMDI->karte = false; });
    step([&] {
        if (!d)
            vb::raise(91);
        ui::Tagged<QRadioButton>* option = utm ? d->optUTM : d->optGK;
        option->Tag = QStringLiteral("No");
        option->setChecked(true);
        option->Tag = QStringLiteral("On");
    });
    step([&] {
        if (utm)
            Read_UTMZone(line);
        else
            Read_GKZone(line);
    });
    step([&] { Read_GridDatum(line); });
    step([&] {
        if (!d)
            vb::raise(91);
        d->Tag = QStringLiteral("On");
        frmMDI->karte = true;
    });
}

// Cuts one degree text out of the line, checks it and stores text and number in record n. kind is
// "L_" or "B_"; with the form added it names the template, such as "L_GMS".
void Reader::degreeText(const QString& line, int col, const QString& kind, std::int16_t n, bool longitude)
{
    auto& step = step_;
    QString t = cf::trimmedColumn(line, col, cf::kDegreeWidth);
    GeoRfptRecord& p = arrGeoRfPkt[std::size_t(n)];
    // Without a known form the degrees stay and the text is taken unchecked.
    if (step([&] {
            // Settles an unknown form for the rest of the file. The minute sign is looked for
            // first, so a line holding both signs, as with a comma in the seconds, counts as GMS;
            // a line with neither ends in 5010.
            if (format_.isEmpty()) {
                if (cf::contains(line, QStringLiteral("'")))
                    format_ = cf::kGms;
                else if (cf::contains(line, QStringLiteral(",")))
                    format_ = cf::kDec;
                else
                    fail(5010);
            }
        })) {
        // The number is stored before the check, because Check_Referenzpunkte repairs a faulty
        // text from p.Lat or p.Lon.
        step([&] {
            double& value = longitude ? p.Lon : p.Lat;
            if (format_ == cf::kGms)
                value = Grad_GMSToDec(t);
            else if (format_ == cf::kDec)
                value = cf::value(Komma_Punkt(t));
        });
        step([&] {
            // t is passed by reference and may come back trimmed or repaired; that text is stored
            // below, even when the check fails.
            if (Check_Referenzpunkte(t, kind + format_, n) < 0)
                fail(5020);
        });
    }
    if (longitude)
        p.LonText = t;
    else
        p.LatText = t;
}

void Reader::pointLine(const QString& line)
{
    auto& step = step_;
    std::int16_t n = -1;
    // element is called here only for its range check: an index outside either table makes the
    // step fail, and the line is skipped.
    if (!step([&] {
            n = cf::lineIndex(line);
            element(arrGeoRfPkt, n);
            element(arrRefPkt, n);
        }))
        return;
    if (n < 0)
        return;
    degreeText(line, cf::kLonCol, QStringLiteral("L_"), n, true);
    if (step.left())
        return;
    degreeText(line, cf::kLatCol, QStringLiteral("B_"), n, false);
    if (step.left())
        return;
    GeoRfptRecord& p = arrGeoRfPkt[std::size_t(n)];
    const cf::PointColumns c = cf::pointColumns(line);
    step([&] { p.xPix = cf::strictWhole(c.xPix); });
    step([&] { p.yPix = cf::strictWhole(c.yPix); });
    // A point counts as placed only when both pixel values are above 1; with 0 or 1 in either,
    // Status is false and label position and info text stay as they were.
    if (p.xPix > 1 && p.yPix > 1) {
        step([&] { p.xTxt = cf::labelPosition(c.xTxt, p.xPix, 10); });
        step([&] { p.yTxt = cf::labelPosition(c.yTxt, p.yPix, -10); });
        p.InfoText = QStringLiteral("P") + QString::number(n) + CRLF + QStringLiteral("Länge :") +
                     vb::Trim(p.LonText) + CRLF + QStringLiteral("Breite:") + vb::Trim(p.LatText);
        arrRefPkt[std::size_t(n)].Status = true;
    } else {
        arrRefPkt[std::size_t(n)].Status = false;
    }
}

// Puts a corner's four texts into the dialog's boxes and from there into record i. The corner's
// number is the first character after trimming: a line starting with 2 goes to index 2.
void Reader::cornerLine(const QString& line)
{
    auto& step = step_;
    const QString text = vb::Trim(line);
    const int i = text[0].digitValue();
    forms::frmGrid* d = nullptr;
    if (!step([&] { d = &*frmGrid; }))
        return;
    if (!d)
        return;
    std::array<QLineEdit*, 4> boxes{d->txtX[std::size_t(i)], d->txtY[std::size_t(i)], d->txtPix_X[std::size_t(i)],
                                     d->txtPix_Y[std::size_t(i)]};
    // A field keeps its text, so a save writes it back unchanged; an empty
    // one shows the box's initial text.
    step([&] {
        // All four texts are cut before the first box is touched, so a line that cannot be cut
        // changes none of them.
        const cf::CornerTextsRead read = cf::cornerTexts(line, cf::kCalibrationTool);
        for (std::size_t k = 0; k < 4; ++k)
            boxes[k]->setText(read.texts[k]);
    });
    step([&] {
        // Filled from the boxes, not from the line, so the record matches what the dialog shows,
        // including the initial text of an empty field.
        GeoRfptRecord& p = element(arrGeoRfPkt, i);
        p.LonText = boxes[0]->text();
        p.Lon = cf::value(boxes[0]->text());
        p.LatText = boxes[1]->text();
        p.Lat = cf::value(boxes[1]->text());
        p.xPix = cf::wholeLong(boxes[2]->text());
        p.yPix = cf::wholeLong(boxes[3]->text());
    });
}

// A read calibration makes the toolbar usable (the magnifier, colour and
// width among it) whatever its kind; digitising, "Ok" and "Del" wait for the
// reference points.
void enableButtonsAfterReading(forms::frmMDI& main)
{
    for (int b = 2; b <= 15; ++b)
        if (QAction* button = main.button(b))
            button->setEnabled(true);
    // Comes after the loop so that these three win over the range 2 to 15.
    for (int b : {4, 14, 12})
        if (QAction* button = main.button(b))
            button->setEnabled(false);
}

// Only 20 and 22 end as metric; 18, but also 0 when no map is loaded, goes the geographic way.
void Reader::ending()
{
    const int kind = mapGrid();
    if (kind == 20 || kind == 22)
        metricEnding();
    else
        geographicEnding();
}

// Brings the dialog to its preview and draws the grid. What a preset may overwrite is put back
// right after it, and the line distance is worked out before Draw_Lines.
void Reader::metricEnding()
{
    auto& step = step_;
    const bool utm = mapGrid() == 20;
    forms::frmGrid* d = nullptr;
    if (!step([&] { d = &*frmGrid; }) || !d)
        return;
    step([&] { (utm ? d->optUTM : d->optGK)->setChecked(true); });
    // The preview (and the redraw the page's choice runs) keeps the file's
    // spacing only when the box shows it; else it puts its own proposal in.
    step([&] { d->cmbGridSize->setEditText(forms::frmGrid::gridSizeText(nGwidth)); });
    // The page's own preset writes its default zone into the box: the
    // file's zone is put back, or a re-save would change it.
    const QString zone = strZone;
    step([&] {
        d->selectTab(1);
        d->cmdApply->setText(QStringLiteral("Weiter>>"));
        d->cmdApply->setEnabled(true);
    });
    step([&] {
        d->txtZone->setText(zone);
        strZone = zone;
        Set_Mittelmeridian(strZone);
    });
    // The corners' values go through the one reading of a coordinate value
    // (the corner check's): a filled corner whose value it refuses is named
    // now, as the file holds it, not only when the preview draws no grid.
    for (std::size_t i = 0; i < 4; ++i) {
        step([&] {
            // One non-zero value among the four boxes makes a corner count as filled; with all
            // four at 0 it is passed over, not refused.
            const bool filled = forms::frmGrid::boxValue(d->txtX[i]) != 0 || forms::frmGrid::boxValue(d->txtY[i]) != 0
                || forms::frmGrid::boxValue(d->txtPix_X[i]) != 0 || forms::frmGrid::boxValue(d->txtPix_Y[i]) != 0;
            if (const QString refusal = filled ? d->cornerValueRefusal(i) : QString(); !refusal.isEmpty())
                vb::raise(13, refusal);
        });
        if (step.left())
            return;
    }
    step([&] { d->Fill_picKarte(0); });
    step([] {
        // 11 is Visual Basic's number for division by zero, which the next statement would
        // otherwise meet. With nGwidth 1000 and dGridXline 4, dGridDist becomes 250.
        if (dGridXline == 0)
            fail(11);
        dGridDist = nGwidth / double(dGridXline);
    });
    step([&] { d->Draw_Lines(true); });
    step([] {
        frmMDI->mnuPosKoordinaten->setEnabled(true);
        frmMDI->mnuPosKoordinaten_Click();
    });
    step([] { enableButtonsAfterReading(*frmMDI); });
}

// Fits the three reference lines, completes them, presets the dialog and menus, then computes the
// graticule and fits again. Without the dialog it stops after the first fitting, and no menu is
// set.
void Reader::geographicEnding()
{
    auto& step = step_;
    const auto fitLines = [&] {
        for (std::int16_t k = 1; k <= 3; ++k)
            if (!step([k] { Make_Ref_Geolines(k, k); }))
                return;
    };
    nLabel = 1;
    fitLines();
    step([] { Complete_GeoLines(); });
    forms::frmGrid* d = nullptr;
    if (!step([&] { d = &*frmGrid; }) || !d)
        return;
    step([&] {
        if (mapGrid() == 18)
            d->optGeogr->setChecked(true);
    });
    step([&] {
        d->lblInfo->setText(QString());
        d->Tag = QStringLiteral("Off");
    });
    step([&] {
        if (format_ == cf::kGms)
            d->optGeoGMS->setChecked(true);
        else if (format_ == cf::kDec)
            d->optGeoDEC->setChecked(true);
    });
    step([&] {
        d->cmbGeoDatum->Tag = QStringLiteral("No");
        bool found = false;
        // Kartendatum is counted from 1, the box from 0: datum 3 selects index 2. Number 6 leaves
        // the edit text empty, and a name not found falls back to number 5.
        for (int k = 1; k <= 6 && !found; ++k) {
            if (forms::frmGrid::Kartendatum(k) != strKartendatum)
                continue;
            found = true;
            if (k <= 5)
                d->cmbGeoDatum->setCurrentIndex(k - 1);
            else
                d->cmbGeoDatum->setEditText(QString());
        }
        if (!found) {
            strKartendatum = forms::frmGrid::Kartendatum(5);
            d->cmbDatum->setEditText(strKartendatum);
            d->Breite = nGridRA;
            d->Tag = QStringLiteral("On");
        }
        d->cmbGeoDatum->Tag.clear();
    });
    step([] {
        forms::frmMDI& main = *frmMDI;
        main.mnuGridonoff->setCaption(QStringLiteral("ausblenden"));
        main.mnuGridonoff->setEnabled(true);
        main.mnuGridDel->setEnabled(true);
        main.mnuGridmake->setEnabled(false);
        enableButtonsAfterReading(main);
    });
    step([] { Set_GridMenus(true); });
    step([] {
        // Needs a positive spacing; with dDiv at 0 no graticule is computed.
        if (mapGrid() == 18 && dDiv > 0)
            Calc_GeoGrid(dDiv);
    });
    fitLines();
    for (std::int16_t k = 1; k <= 3; ++k) {
        std::int16_t result = 0;
        if (!step([&] { result = Check_BreitenDistanz(k); }) || result == -2)
            break;
    }
}

// The first position where `text` fails `tmpl`: 5010 sign, 5030 special
// character, 5040 digit; 0 when it fits.
int templateMismatch(const QString& text, const QString& tmpl)
{
    // Runs over the template, not the text: missing characters are read as blanks, extra ones
    // ignored. With template "+00°" and text "+5°", sign and 5 fit, then ° stands where a digit
    // belongs: 5040.
    for (qsizetype i = 0; i < tmpl.size(); ++i) {
        const QChar t = tmpl[i];
        const QChar c = i < text.size() ? text[i] : QLatin1Char(' ');
        if (t == QLatin1Char('+')) {
            if (c != QLatin1Char('+') && c != QLatin1Char('-'))
                return 5010;
        } else if (t == QLatin1Char('0')) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return 5040;
        } else if (c != t) {
            return 5030;
        }
    }
    return 0;
}

}  // namespace

// Looks at the first character only and accepts just 0 to 9, not the digits of other scripts that
// QChar::isDigit would take; an empty string gives false.
bool Is_Digit(const QString& c)
{
    return !c.isEmpty() && c[0] >= QLatin1Char('0') && c[0] <= QLatin1Char('9');
}

// Derives nMeridian from the zone and shows it in the dialog. A blank zone shows "?°" and leaves
// nMeridian alone.
void Set_Mittelmeridian(const QString& zone)
{
    forms::frmGrid& d = *frmGrid;
    if (vb::Trim(zone).isEmpty()) {
        d.lblMeridian->setText(QStringLiteral("?°"));
        return;
    }
    const int kind = mapGrid();
    if (kind == 20) {
        int z = 0;
        // Takes the leading digits of strZone, not of the parameter, so strZone has to be set
        // before the call. "32T" gives 32, and 6 * 32 - 183 = 9.
        for (qsizetype i = 0; i < strZone.size() && Is_Digit(strZone.mid(i, 1)); ++i)
            z = z * 10 + strZone[i].digitValue();
        nMeridian = vb::CInt(6.0 * z - 183);
    } else if (kind == 22) {
        // GK zones lie 3 degrees apart: zone "4" gives 12.
        nZoneIndex = cf::wholeInt(zone);
        nMeridian = vb::CInt(3.0 * nZoneIndex);
    }
    strMeridian = vb::Str(nMeridian);
    d.lblMeridian->setText(meridianCaption(nMeridian));
}

// Keeps the caption as the file wrote it while zone and value are still those that were read. Val
// takes just the number at its start, so "9°" equals 9. After a change the caption is built from
// the number.
QString meridianCaption(std::int16_t meridian)
{
    if (!strMeridianRead.isEmpty() && vb::Trim(strZone) == strZoneRead && vb::Val(strMeridianRead) == meridian)
        return strMeridianRead;
    return vb::Str(meridian) + QStringLiteral("°");
}

namespace {

// A line without a zone gets the default "4" or "32T", and the old caption is cleared so that
// meridianCaption does not bring back that of an earlier file. The map's grid kind must already be
// set, since the meridian depends on it.
void readZone(const QString& line, bool gk)
{
    if (const std::optional<QString> zone = cf::zoneText(line, cf::kCalibrationTool)) {
        strZone = *zone;
        // The caption as written, up to the datum's key.
        strMeridianRead = cf::meridianText(line);
    } else {
        strMeridianRead.clear();
        strZone = gk ? QStringLiteral("4") : QStringLiteral("32T");
    }
    if (gk)
        nZoneIndex = cf::wholeInt(strZone);
    strZoneRead = strZone;
    const QString zone = strZone;
    frmGrid->txtZone->setText(zone);
    // The box's own handler may have rewritten the zone from its text.
    strZone = zone;
    Set_Mittelmeridian(strZone);
}

}  // namespace

void Read_GKZone(const QString& line)
{
    readZone(line, true);
}

void Read_UTMZone(const QString& line)
{
    readZone(line, false);
}

// A line that names no datum leaves both boxes and strKartendatum as they are.
void Read_GridDatum(const QString& line)
{
    const std::optional<QString> read = cf::metricDatum(line, cf::kCalibrationTool);
    if (!read)
        return;
    const QString datum = *read;
    forms::frmGrid& g = *frmGrid;
    g.cmbGeoDatum->setEditText(datum);
    strKartendatum = vb::Trim(g.cmbGeoDatum->currentText());
    // The metric save writes the metric box: it must show the file's datum
    // too, or a re-save would write the box's default.
    g.cmbDatum->setEditText(strKartendatum);
}

// Trims text, checks it against the template for kind and offers to repair it in place. 1 means it
// fits or kind has no template; -1 means the user declined or the repair failed.
int Check_Referenzpunkte(QString& text, const QString& kind, std::int16_t n)
{
    text = vb::Trim(text);
    const QString tmpl = degrees::referenceTemplate(kind);
    if (tmpl.isEmpty())
        return 1;
    const QString title = QStringLiteral("Fehlerhafte Referenzpunkte");
    int repairs = 0;
    for (;;) {
        const int error = templateMismatch(text, tmpl);
        if (error == 0)
            return 1;
        QString what;
        if (error == 5010)
            what = QStringLiteral("Falsche Zeichenfolge: Vorzeichenfehler ") + CR + text + CR;
        else if (error == 5030)
            what = QStringLiteral(" Sonderzeichen ° ', ") + QString(degrees::kSecondsMark) +
                   QStringLiteral(" fehlt oder falsch positioniert");
        else
            what = QStringLiteral(" falsches Zeichen anstelle einer Ziffer");
        const int answer =
            vb::MsgBox(what + CR + text + CR + QStringLiteral("Soll der Fehler repariert werden?"),
                       ui::vbYesNo + ui::vbInformation + ui::vbMsgBoxHelpButton, title);
        if (answer != ui::vbYes)
            return -1;
        // Up to three repairs are tried; if the text still does not fit, a fourth Yes ends in the
        // message instead of another round.
        if (++repairs > 3) {
            vb::MsgBox(QStringLiteral("Fehler kann nicht behoben werden.") + vb::errorText(error),
                       ui::vbOKOnly + ui::vbInformation + ui::vbMsgBoxHelpButton, title);
            return -1;
        }
        try {
            // The repair ignores the faulty text and writes it anew from the degrees in record n,
            // which therefore must be set before the check: Lat for a kind beginning with B, Lon
            // otherwise.
            const GeoRfptRecord& p = element(arrGeoRfPkt, n);
            text = kind.startsWith(QLatin1Char('B')) ? Format_BreiteDec(p.Lat) : Format_LaengeDec(p.Lon);
        } catch (const vb::VbError& e) {
            vb::MsgBox(QStringLiteral("Fehler kann nicht behoben werden.") + e.description(),
                       ui::vbOKOnly + ui::vbInformation + ui::vbMsgBoxHelpButton, title);
            return -1;
        }
    }
}

namespace {

// The one read of both roads; `ofMap`: a file that names no grid is said
// so and read no further.
bool readCalFile(bool ofMap)
{
    QStringList lines;
    try {
        lines = cf::readLines(strCalFile);
    } catch (const vb::VbError&) {
        // One message and the end: reading on without a file only fails again.
        vb::ignoreErrors([] { Set_GridMenus(false); });
        const vb::VbError e(5000, vb::errorText(5000));
        vb::nMsgAnswer = vb::MsgBox(readFailureText(e), ui::vbOKCancel + ui::vbInformation, vb::LoadResString(10));
        return false;
    }
    // The cast needs the values of cf::System to equal the grid kinds that mapGrid returns.
    const std::vector<cf::Entry> entries = cf::entries(lines, cf::kCalibrationTool, cf::System(mapGrid()));
    if (ofMap && !cf::namesGrid(entries)) {
        setMapGrid(0);
        vb::nMsgAnswer = vb::MsgBox(cf::noGridText(strCalFile), ui::vbOKOnly + ui::vbExclamation,
                                    QStringLiteral("Kalibrierungsdatei"));
        return false;
    }
    vb::Steps step(0);
    step.withText(readFailureText).withTitle(vb::LoadResString(10));
    Reader reader(step);
    // File order matters: a point line depends on the degree form an earlier line may have set,
    // and ending needs all values read.
    for (const cf::Entry& e : entries) {
        reader.entry(e);
        if (step.left())
            return false;
    }
    reader.ending();
    // True also after reported failures of single steps; here only leaving makes it false.
    return !step.left();
}

}  // namespace

bool Read_CalFile()
{
    return readCalFile(false);
}

bool readCalFileOfMap()
{
    return readCalFile(true);
}

// Returns true for a file that was read, and also for the answer "many", where nothing is read yet
// and the menu for choosing a grid is enabled. An empty name gives false.
bool Load_CalFile()
{
    vb::Steps step(0);
    step.withText(readingText).withTitle(vb::LoadResString(10));
    step([] { setMapGrid(0); });
    // Filled again only when a single file is settled on, and before it is read, so it stays set
    // even if the reading fails.
    strCalLoaded.clear();
    step([] {
        for (int b = 2; b <= 15; ++b)
            if (QAction* button = frmMDI->button(b))
                button->setEnabled(false);
    });
    QString s;
    step([&] { s = getCalFileName(); });
    if (step.left())
        return false;
    if (s.isEmpty()) {
        step([] { Set_GridMenus(false); });
        step([] { frmMDI->mnuChooseGrid->setEnabled(false); });
        return false;
    }
    if (s == QLatin1String("many")) {
        step([] { Set_GridMenus(true); });
        step([] { frmMDI->mnuChooseGrid->setEnabled(true); });
        return !step.left();
    }
    strCalFile = s;
    strCalLoaded = s;
    bool read = false;
    step([&] { read = readCalFileOfMap(); });
    // If the reading threw, read is still false and the menus are set as for no grid.
    step([&] { Set_GridMenus(read); });
    step([] { frmMDI->mnuChooseGrid->setEnabled(false); });
    // A file that could not be read is no calibration: the caller must not
    // set the menus for a grid.
    return read && !step.left();
}

}  // namespace tiklon
