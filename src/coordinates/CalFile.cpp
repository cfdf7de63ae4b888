/*
 * Turns the lines of a calibration file into the global grid state and has the grid built from it.
 * Load_CalFile finds the file and calls readCalFileOfMap, which, like Read_CalFile, runs a Reader:
 * run() sorts the lines into entries, entry() stores their values, and endOfFile() checks them,
 * builds the metric or geographic grid and sets the menus. The values go straight into shared
 * globals, so a read that stops halfway leaves its earlier lines in force. Order counts: the grid
 * line precedes its points or corners, and the BParm and LParm headers precede the course lines
 * that use them.
 */
#include "coordinates/CalFile.h"

#include "common/CalibrationFile.h"
#include "common/MetricValue.h"
#include "common/StandardColours.h"
#include "coordinates/DegreeTexts.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GridMenus.h"
#include "coordinates/GridState.h"
#include "coordinates/MetricGrid.h"
#include "document/EntryDatabase.h"
#include "document/FileUtils.h"
#include "document/MapOpening.h"
#include "exchange/VelkorColor.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"

#include <algorithm>
#include <utility>

using namespace coordinates;

namespace {

namespace cf = calfile;

const QString kCR = QStringLiteral("\r");

// The reader's own failures.
enum : int {
    NoPointFormat = 5010,
    BadPointText = 5020,
    BadLineKind = 5030,
    BadMetricGrid = 6000,
};

// The main program's reading of the file: a sibling program's colour
// numbers are turned into ours.
cf::ReadOptions mainReading()
{
    cf::ReadOptions options = cf::kMainProgram;
    options.siblingColour = exchange::velkorColor;
    return options;
}

// The fourth part of the failure message, by code; nullopt adds no part.
std::optional<QString> failureDetail(int code)
{
    switch (code) {
    case NoPointFormat:
        return QStringLiteral("Keine Formatangabe für die Koordinaten: Dezimal oder GG°MM'SS ?");
    // An empty part differs from nullopt: it is still joined, so the message ends with a line
    // break after the file path.
    case BadPointText:
        return QString();
    case BadLineKind:
        return QStringLiteral("Kalibrierungsdatei fehlerhaft: Koordinatenlinie gebogen oder gerade?");
    case BadMetricGrid: {
        const int grid = Map.loaded() ? Map->Grid : 0;
        QStringList parts{QStringLiteral("Metrisches Koordinatennetz fehlerhaft:")};
        if (grid == 20)
            parts << QStringLiteral("UTM-Gitter");
        else if (grid == 22)
            parts << QStringLiteral("Gauß-Krüger-Gitter");
        // These are the globals as the read has left them, so the user can see which of them is
        // zero.
        parts << QStringLiteral("Referenzpunkt Rechtswert = ") + vb::Str(nGridRechts)
              << QStringLiteral("Referenzpunkt   Hochwert = ") + vb::Str(nGridHoch)
              << QStringLiteral("Richtungswinkel d. Grids = ") + vb::Str(dInclin)
              << QStringLiteral("Abstand der Gitterlinien = ") + vb::Str(nGwidth) + QStringLiteral(" Meter")
              << QStringLiteral("Abstand der Gitterlinien = ") + vb::Str(dGridXline) + QStringLiteral(" Pixel");
        return parts.join(kCR);
    }
    default:
        return std::nullopt;
    }
}

// Description, message 713 and the file's path, then the code's detail.
QString failureText(const vb::VbError& e)
{
    QStringList parts{e.description(), vb::LoadResString(713), strCalFile};
    if (const auto detail = failureDetail(e.number()))
        parts << *detail;
    return parts.join(kCR);
}

[[noreturn]] void fail(int code)
{
    throw vb::VbError(code, vb::errorText(code));
}

// One read of one file: the steps of its lines, each failure asked with OK
// (go on with the next step) and Cancel (end the read).
class Reader {
public:
    // `ofMap`: a file that names no grid is read no further.
    explicit Reader(bool ofMap = false) : step_(0), ofMap_(ofMap)
    {
        step_.withTitle(vb::LoadResString(10)).withText(failureText);
    }

    bool run();
    // Whether the file had a grid line (a kind it names).
    bool namedGrid() const { return namedGrid_; }

private:
    // One step object serves the whole read, so a Cancel inside a helper is seen by run() through
    // left().
    vb::Steps step_;
    bool ofMap_;
    bool namedGrid_ = false;
    bool unsoundGrid_ = false;  // a metric check failed: no grid is built
    // The reference value the one reading refused: said once, and no grid.
    bool rechtsRefused_ = false, hochRefused_ = false;
    // Settled by the grid line or by the first point text that shows its form, and then used for
    // the points after it.
    QString format_;  // point texts: "", "GMS" or "DEC"
    // Filled by the BParm and LParm lines; courseLine takes the line kind and the number of course
    // values from them.
    cf::LineHeader bHeader_, lHeader_;

    void entry(const cf::Entry& entry);
    void metricGridLine(const QString& line, std::int16_t kind);
    void geoGridLine(const QString& line);
    void cornerLine(const QString& line);
    void cornerValues(const cf::CornerLine& corner);
    void pointLine(const QString& line);
    void degreeText(const QString& line, int col, const QString& key, double& degrees, QString& field,
                    bool longitude);
    void courseLine(const QString& line, bool latitude);
    void endOfFile();
    void menuStep();
};

// The entries are handled in file order, and a Cancel skips the rest together with endOfFile. True
// means that the read went through or, with ofMap, that it stopped early because no grid is named,
// which the caller tells apart with namedGrid().
bool Reader::run()
{
    QStringList lines;
    // A file that cannot be read ends the read after its message, with
    // the grid state as it was.
    if (!step_([&] { lines = cf::readLines(strCalFile); }) || step_.failures() > 0) {
        vb::nMsgAnswer = step_.lastAnswer();
        if (step_.left())
            vb::ignoreErrors([] {
                frmMDI->mnuGridmake->setCaption(QStringLiteral("erstellen"));
                frmMDI->mnuGridmake->setEnabled(true);
            });
        return false;
    }
    const std::vector<cf::Entry> entries = cf::entries(lines, mainReading(), cf::System(Map->Grid));
    namedGrid_ = cf::namesGrid(entries);
    // Returns before nLabel or a key is touched, so a file of random bytes changes none of the
    // grid values.
    if (ofMap_ && !namedGrid_)
        return true;
    // Reset here because a file without an NLabel line would otherwise keep the step of the file
    // read before.
    nLabel = 1;
    for (const cf::Entry& e : entries) {
        entry(e);
        if (step_.left())
            break;
    }
    if (!step_.left())
        endOfFile();
    // endOfFile can fail and ask as well, so the answer is taken after it and left() is tested
    // once more below.
    vb::nMsgAnswer = step_.lastAnswer();
    // A grid whose checks failed is not built (its labels would all read
    // the same): the map stays without one, as after Cancel.
    if (unsoundGrid_) {
        Map->Grid = 0;
        nPosEinheit = 0;
    }
    if (step_.left() || unsoundGrid_) {
        vb::ignoreErrors([] {
            frmMDI->mnuGridmake->setCaption(QStringLiteral("erstellen"));
            frmMDI->mnuGridmake->setEnabled(true);
        });
        return false;
    }
    return true;
}

// Stores the value of one line by its key. Most assignments sit in steps of their own, so a value
// that cannot be read leaves its old content in place and OK goes on with the next one. The key
// alone does not settle the meaning: Grid and Div also depend on the entry's system.
void Reader::entry(const cf::Entry& e)
{
    auto& step = step_;
    const QString& line = e.line;
    const cf::ReadOptions options = mainReading();
    switch (e.key) {
    case cf::Key::None:
    case cf::Key::Lat0:
        break;
    case cf::Key::Id:
        // VG, HG and Transp pass this flag on, so the Id line affects just the lines that follow
        // it.
        bKolvaniCal = cf::contains(line, cf::kKolvani);
        break;
    case cf::Key::Grid:
        if (e.system == cf::System::Geographic)
            geoGridLine(line);
        else
            metricGridLine(line, std::int16_t(e.system));
        break;
    // In a metric file Div writes nGwidth too, so the later of the two lines wins.
    case cf::Key::Gwidth:
        step([&] { nGwidth = cf::longAfterEquals(line); });
        break;
    case cf::Key::Div:
        // A metric file's "Div" holds the spacing the grid uses.
        if (e.system == cf::System::Geographic)
            step([&] { dDiv = vb::CSng(cf::numberAfterEquals(line)); });
        else if (cf::isMetric(e.system))
            step([&] { nGwidth = cf::longAfterEquals(line); });
        break;
    case cf::Key::Font:
        step([&] { strGridFont = cf::fontName(line, options); });
        step([&] { dGridFontSize = cf::fontSize(line); });
        break;
    case cf::Key::VG:
        // The colour is worked out before either variable is set; if that fails, both keep their
        // old colour.
        step([&] {
            nGridVG = cf::colour(line, e.key, options, bKolvaniCal);
            nGeoVG = nGridVG;
        });
        break;
    case cf::Key::HG:
        step([&] { nGridHG = cf::colour(line, e.key, options, bKolvaniCal); });
        break;
    case cf::Key::RA:
        step([&] { nGridRA = cf::shortKeyValue(line); });
        nGridLnBreite = std::clamp<std::int16_t>(nGridLnBreite, 1, 10);
        break;
    case cf::Key::LnStil:
        step([&] { nGridLnStil = nGeoLnStil = cf::intAfterEquals(line); });
        break;
    case cf::Key::LnBreite:
        // The width is stored as written; endOfFile limits it for drawing, so 25 is kept here and
        // drawn as 10.
        step([&] { nGridRA = nGridLnBreite = cf::intAfterEquals(line); });
        break;
    case cf::Key::NLabel:
        step([&] { nLabel = cf::labelStep(line, options); });
        break;
    case cf::Key::Transp:
        bGridTransparent = cf::transparent(line, options, bKolvaniCal);
        break;
    case cf::Key::Inclin:
        step([&] { dInclin = cf::numberAfterEquals(line); });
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
    case cf::Key::PixPerMeter:
        step([&] { dPixPerMeter = cf::numberAfterEquals(line); });
        break;
    case cf::Key::Corner:
        cornerLine(line);
        break;
    case cf::Key::BParm:
        // Sizes the table that the BCourse lines fill: row 0 is spare, rows 1 to 3 belong to the
        // three lines, and there are N + 1 columns, as the values count from 1. N = 20 gives 21
        // columns; a negative N gives none instead of a huge size.
        step([&] {
            bHeader_ = cf::readLineHeader(cf::afterEquals(line));
            arrBVerlauf.assign(4, std::vector<std::int16_t>(std::size_t(std::max(0, int(bHeader_.N) + 1)), 0));
        });
        break;
    case cf::Key::LParm:
        step([&] {
            lHeader_ = cf::readLineHeader(cf::afterEquals(line));
            arrLVerlauf.assign(4, std::vector<std::int16_t>(std::size_t(std::max(0, int(lHeader_.N) + 1)), 0));
        });
        break;
    case cf::Key::Point:
        pointLine(line);
        break;
    case cf::Key::BCourse:
        courseLine(line, true);
        break;
    case cf::Key::LCourse:
        courseLine(line, false);
        break;
    }
}

// Takes over the grid kind, zone, datum and reference point of a metric file. The zone number is
// set before the easting, because readReference is given it together with the easting text.
void Reader::metricGridLine(const QString& line, std::int16_t kind)
{
    auto& step = step_;
    const cf::ReadOptions options = mainReading();
    Map->Grid = kind;
    // value_or empties zone and datum when the line names none, so those of an earlier map do not
    // remain.
    step([&] { strGridZone = cf::zoneText(line, options).value_or(QString()); });
    // A zone text without a digit gives -1 after a message of its own; the refusal text below
    // turns that into 0.
    step([&] { nGridZone = getZoneNumber(strGridZone); });
    step([&] { strKartendatum = cf::metricDatum(line, options).value_or(QString()); });
    // The reference goes through the one reading of a coordinate value: a
    // text in no number form is named, and the map gets no grid from it.
    step([&] {
        const QString text = cf::eastingText(line);
        const metric::Reading r = metric::readReference(text, nGridZone);
        // The flag is set before the error is raised, so it survives an OK; endOfFile then
        // withholds the grid without asking a second time.
        rechtsRefused_ = !r.ok();
        nGridRechts = vb::CLng(r.value);
        if (!r.ok())
            vb::raise(13, metric::refusalText(r, QStringLiteral("Rechtswert"), text,
                                              metric::MapForm{std::max<int>(nGridZone, 0), false},
                                              QStringLiteral(" des Referenzpunkts")));
    });
    step([&] {
        const QString text = cf::northingText(line);
        const metric::Reading r = metric::readHochwert(text);
        hochRefused_ = !r.ok();
        nGridHoch = vb::CLng(r.value);
        if (!r.ok())
            vb::raise(13, metric::refusalText(r, QStringLiteral("Hochwert"), text, {},
                                              QStringLiteral(" des Referenzpunkts")));
    });
    step([] { arrGeoRfPkt.assign(5, GeoRfptRecord{}); });
}

// Prepares a geographic read: sets kind 18, which endOfFile tests, and clears the metric flag
// before a step could fail, so that an old one cannot stay on. Title and offsets are taken just
// from a line that isPkgLine accepts.
void Reader::geoGridLine(const QString& line)
{
    auto& step = step_;
    Map->Grid = 18;
    Dim_Geo_Linien();
    bMetricGrid = 0;
    step([&] {
        if (const QString form = cf::degreeForm(line, mainReading()); !form.isEmpty())
            format_ = form;
        if (cf::isPkgLine(line, mainReading())) {
            bMetricGrid = -1;
            const cf::PkgOffsets pkg = cf::pkgOffsets(line);
            strGridTitle = pkg.title;
            dRefRechts = pkg.rechts;
            dRefHoch = pkg.hoch;
        }
    });
    step([&] {
        if (const auto datum = cf::geoDatum(line))
            strKartendatum = *datum;
    });
}

// Stores a metric corner in the record type of the degree points: the easting goes into BreiteText
// and the northing into LaengeText. What the two texts mean therefore depends on Map.Grid.
void Reader::cornerLine(const QString& line)
{
    cf::CornerLine c;
    const bool read = step_([&] {
        c = cf::readCornerLine(line);
        GeoRfptRecord& p = element(arrGeoRfPkt, c.index);
        p.BreiteText = fixedText(c.rechts, 15);
        p.LaengeText = fixedText(c.hoch, 15);
        p.xTxt = c.x;
        p.yTxt = c.y;
    });
    if (read && !step_.left())
        cornerValues(c);
}

// A corner's values go through the one reading too: the texts stay as
// written, one in no number form (or of another zone) is named. A field the
// tool never filled is empty or zeros. Without a reference there is no zone
// form to hold them against.
void Reader::cornerValues(const cf::CornerLine& corner)
{
    if (rechtsRefused_)
        return;
    const QString where = QStringLiteral(" von Eckpunkt ") + QString::number(corner.index);
    step_([&] {
        if (!corner.rechts.trimmed().isEmpty())
            coordinates::readRechtswert(corner.rechts, where);
    });
    step_([&] {
        if (!corner.hoch.trimmed().isEmpty())
            coordinates::readHochwert(corner.hoch, where);
    });
}

// Reads one degree text from a column of fixed width: settles the form if it is still open, checks
// the text against its template, converts it into degrees and stores it in field. The store is no
// step, so the text is kept even when its check or conversion failed.
void Reader::degreeText(const QString& line, int col, const QString& key, double& degrees, QString& field,
                        bool longitude)
{
    auto& step = step_;
    const QString t = cf::trimmedColumn(line, col, cf::kDegreeWidth);
    step([&] {
        if (format_.isEmpty()) {
            // The minute mark is looked for first because a text in degrees, minutes and seconds
            // can hold a comma as well, as in -013°15'00,00¨; the other order would take it for a
            // decimal.
            if (cf::contains(line, QStringLiteral("'")))
                format_ = cf::kGms;
            else if (cf::contains(line, QStringLiteral(",")))
                format_ = cf::kDec;
            else
                fail(NoPointFormat);
        }
    });
    step([&] {
        if (Check_Referenzpunkte(t, key + format_) < 0)
            fail(BadPointText);
    });
    step([&] {
        if (format_ == cf::kGms) {
            degrees = Grad_GMSToDec(t);
            // Just the longitude sets the display form, so the last longitude read decides how
            // Format_GeoLabel writes the line labels that follow.
            if (longitude)
                bCoordDEC = false;
        } else if (format_ == cf::kDec) {
            degrees = cf::value(Komma_Punkt(t));
            if (longitude)
                bCoordDEC = true;
        }
    });
    field = fixedText(t, 15);
}

// Fills reference point i: longitude first, then latitude, then the pixel and label positions. A
// Cancel in either degree text ends the line, so the point keeps its earlier pixels and bGesetzt.
void Reader::pointLine(const QString& line)
{
    auto& step = step_;
    // Both arrays are looked up through element before the plain [] below uses i. If the index
    // cannot be read, i stays -1 and the line is dropped.
    int i = -1;
    if (!step([&] {
            i = cf::lineIndex(line);
            element(arrGeoRfPkt, i);
            element(arrRefPkt, i);
        }))
        return;
    if (i < 0)
        return;
    GeoRfptRecord& p = arrGeoRfPkt[std::size_t(i)];
    degreeText(line, cf::kLonCol, QStringLiteral("L_"), p.dLaenge, p.LaengeText, true);
    if (step.left())
        return;
    degreeText(line, cf::kLatCol, QStringLiteral("B_"), p.dBreite, p.BreiteText, false);
    if (step.left())
        return;
    const cf::PointColumns c = cf::pointColumns(line);
    step([&] { p.xPix = cf::strictWhole(c.xPix); });
    step([&] { p.yPix = cf::strictWhole(c.yPix); });
    // A point counts as set from pixel 2 on in both directions. At 0 or 1 its degrees are stored,
    // but it is marked as not set.
    if (p.xPix > 1 && p.yPix > 1) {
        step([&] { p.xTxt = cf::labelPosition(c.xTxt, p.xPix, 10); });
        step([&] { p.yTxt = cf::labelPosition(c.yTxt, p.yPix, -10); });
        step([&] {
            p.PunktText = fixedText(QStringLiteral("P") + QString::number(i) + kCR + vb::LoadResString(1620) +
                                        vb::Trim(p.LaengeText) + kCR + vb::LoadResString(1622) + vb::Trim(p.BreiteText),
                                    50);
        });
        arrRefPkt[std::size_t(i)].bGesetzt = true;
    } else {
        arrRefPkt[std::size_t(i)].bGesetzt = false;
    }
}

// Stores one calibrated line: its start, its degree value with label, and its course. The numbers
// stand between the marks x, y, S, R and / of the line. It needs the header of its family and the
// point it runs through, so both must have been read before.
void Reader::courseLine(const QString& line, bool latitude)
{
    auto& step = step_;
    const cf::LineHeader& h = latitude ? bHeader_ : lHeader_;
    std::vector<GeoLineParam>& lines = latitude ? arrBParm : arrLParm;
    int i = -1;
    if (!step([&] {
            i = cf::lineIndex(line);
            element(lines, i);
        }) ||
        i < 0)
        return;
    GeoLineParam& rec = lines[std::size_t(i)];
    const QString x = QStringLiteral("x"), y = QStringLiteral("y"), s = QStringLiteral("S"), r = QStringLiteral("R"),
                  slash = QStringLiteral("/");
    // The start along the line: a bent line carries it, a straight one
    // begins at pixel 1; another kind is 5030, and the rest is still read.
    auto start = [&](float& coord, const QString& from, const QString& to) {
        step([&] {
            if (h.T == 1) {
                coord = vb::CSng(cf::value(cf::between(line, from, to)));
                rec.nStart = cf::wholeInt(cf::between(line, from, to));
            } else if (h.T == 2) {
                coord = 1;
                rec.nStart = 1;
            } else {
                fail(BadLineKind);
            }
        });
    };
    if (latitude) {
        start(rec.x, x, y);
        step([&] { rec.y = vb::CSng(cf::value(cf::between(line, y, s))); });
    } else {
        step([&] { rec.x = vb::CSng(cf::value(cf::between(line, x, y))); });
        step([&] { rec.y = vb::CSng(cf::value(cf::between(line, y, s))); });
        // Follows the plain read of y, so that for a straight line the 1 set here replaces it.
        start(rec.y, y, s);
    }
    step([&] { rec.nS = cf::wholeInt(cf::between(line, s, r)); });
    step([&] { rec.R = vb::CSng(cf::value(cf::between(line, r, slash))); });
    rec.T = h.T;
    rec.S = h.S;
    rec.N = h.N;
    // Latitude line i runs through point 3·i, longitude line i through point i.
    step([&] {
        GeoRfptRecord& p = element(arrGeoRfPkt, latitude ? 3 * i : i);
        rec.dGrad = latitude ? p.dBreite : p.dLaenge;
        QString& field = latitude ? p.BreiteText : p.LaengeText;
        // Format_GeoLabel shortens its argument, hence the copy: with decimal degrees + 52,500000
        // gives the label B+ 52,5° and leaves + 52,5, which then goes back into the point.
        QString text = field;
        rec.Text = fixedText(Format_GeoLabel(text, latitude ? QStringLiteral("B") : QStringLiteral("L")), 15);
        field = fixedText(text, 15);
    });
    step([&] { cf::readCourse(line, h.N, element(latitude ? arrBVerlauf : arrLVerlauf, i)); });
}

// Checks and completes the values once the lines are in, then builds the grid: kinds 20 and 22 as
// a metric one, 18 as a geographic one. For another kind nothing happens.
void Reader::endOfFile()
{
    auto& step = step_;
    const int grid = Map->Grid;
    if (grid == 20 || grid == 22) {
        nPosEinheit = 3;
        // An exact zero counts as missing. The rotation is no such value:
        // the calibration tool writes 0 for a map that is not turned.
        // A reference value the one reading refused has been named already.
        const std::pair<bool, bool> checks[] = {{nGridRechts == 0, rechtsRefused_},
                                                {nGridHoch == 0, hochRefused_},
                                                {nGwidth == 0, false},
                                                {dGridXline == 0, false}};
        // The zero values are asked about one after the other, while a refused one is passed over
        // silently, yet it marks the grid as unsound too. The test after the loop then keeps such
        // values out of the divisions and the drawing.
        for (const auto& check : checks) {
            // Plain names, not a structured binding: clang 14 cannot capture one.
            const bool missing = check.first;
            const bool said = check.second;
            if (!said && !step([&] {
                    if (missing)
                        fail(BadMetricGrid);
                }))
                return;
            unsoundGrid_ = unsoundGrid_ || missing || said;
        }
        if (unsoundGrid_)
            return;
        // A spacing of 1000 metres over 250 pixels gives 4 metres per pixel.
        if (dGridXline != 0)
            dMeterPerPix = nGwidth / double(dGridXline);
        // A value already present has priority; otherwise the same numbers give 250 / 1000 = 0.25
        // pixels per metre.
        if (dPixPerMeter == 0 && nGwidth != 0)
            dPixPerMeter = double(dGridXline) / nGwidth;
        nGridXmap0 = nGridXmap;
        nGridYmap0 = nGridYmap;
        step([] {
            Map->DrawBreite = std::clamp<int>(nGridLnBreite, 1, 10);
            gdi::Surface& s = Map->surface();
            s.setDrawWidth(Map->DrawBreite);
            s.setForeColor(common::standardColour(nGridVG));
            s.setBackColor(common::standardColour(nGridHG));
            s.setDrawStyle(nGridLnStil);
            s.setDrawMode(gdi::DrawMode::CopyPen);
        });
        if (step.left())
            return;
        step([] { Draw_GridLabels(QStringLiteral("Map"), nGridXmap, nGridYmap, dGridXline, dGridYline, nGridRechts,
                                  nGridHoch); });
        if (!step.left())
            menuStep();
    } else if (grid == 18) {
        step([] { Calc_GeoGrid(dDiv); });
        if (step.left())
            return;
        bGeoGrid = -1;
        menuStep();
        // Changed after the grid is calculated: Division takes a dDiv of 0 as the sign to show the
        // calibrated lines undivided, and a 1 set earlier could turn that into a division by one
        // degree.
        if (dDiv == 0)
            dDiv = 1;
    }
}

// Brings the grid menus in line with a finished grid, taking shown or hidden from the Typ field of
// the first map record.
void Reader::menuStep()
{
    auto& step = step_;
    // Stays empty if the record cannot be read; then neither case below matches, and bGridShow and
    // the caption keep their state.
    std::optional<int> typ;
    step([&] {
        doc::rsMapData.MoveFirst();
        typ = doc::rsMapData.Fields(QStringLiteral("Typ")).Value().toInt();
    });
    step([&] {
        if (typ == doc::HeaderGridShown) {
            doc::bGridShow = true;
            frmMDI->mnuGridonoff->setCaption(QStringLiteral("ausblenden"));
        } else if (typ == doc::HeaderGridHidden) {
            doc::bGridShow = false;
            frmMDI->mnuGridonoff->setCaption(QStringLiteral("einblenden"));
        }
    });
    step([] {
        frmMDI->mnuGridonoff->setEnabled(true);
        frmMDI->mnuGridDel->setEnabled(true);
        frmMDI->mnuGridmake->setEnabled(true);
        frmMDI->mnuKoordinaten->setEnabled(true);
        frmMDI->mnuGridmake->setCaption(QStringLiteral("bearbeiten"));
    });
    nPosEinheit = 3;
}

}  // namespace

// Runs without ofMap, so a file that names no grid is still read to its end. The Reader is new for
// each call, and with it the flags for refused values.
bool Read_CalFile()
{
    return Reader().run();
}

namespace coordinates {

// run() gives true for a file without a grid line too, and namedGrid() separates the two cases; a
// failed or cancelled read is passed on without a further message.
bool readCalFileOfMap()
{
    Reader reader(true);
    const bool read = reader.run();
    if (!read || reader.namedGrid())
        return read;
    // Random bytes or a text without a grid line: no calibration at all.
    vb::ignoreErrors([] { Map->Grid = 0; });
    vb::nMsgAnswer = vb::MsgBox(cf::noGridText(strCalFile), ui::vbOKOnly + ui::vbExclamation,
                                QStringLiteral("Kalibrierungsdatei"));
    return false;
}

}  // namespace coordinates

// Acts on three answers of getCalFileName: an empty name turns the grid menus off, "many" opens
// the choice, and another name is read at once. The steps go on after an OK, and cancelled() is
// asked where a Cancel has to end the work.
bool Load_CalFile()
{
    vb::ignoreErrors([] { frmMDI->mnuChooseGrid->setEnabled(false); });
    nPosEinheit = 0;
    // Without an open map there is no calibration to read.
    if (!(doc::dMapHeightMM > 0) || !Map.loaded())
        return false;
    vb::Steps step(0);
    step.withTitle(vb::LoadResString(10)).withText([](const vb::VbError& e) {
        return QStringList{e.description(), vb::LoadResString(713), strCalFile}.join(kCR);
    });
    // Also publishes the last answer in nMsgAnswer, so it is called even where its result is not
    // needed.
    auto cancelled = [&] {
        vb::nMsgAnswer = step.lastAnswer();
        return step.left();
    };
    // Each read opens and closes its file: nothing is left open to close.
    step([] { Map->Grid = 0; });
    QString name;
    step([&] { name = doc::getCalFileName(); });
    vb::DoEvents();
    if (cancelled())
        return false;
    if (name.isEmpty()) {
        step([] { Set_GridMenus(false); });
        cancelled();
        return false;
    }
    // With several files nothing is read here; the user picks one through mnuChooseGrid.
    if (name == QLatin1String("many")) {
        step([] { Set_GridMenus(true); });
        step([] { frmMDI->mnuChooseGrid->setEnabled(true); });
    } else {
        strCalFile = name;
        bool read = false;
        step([&] { read = readCalFileOfMap(); });
        step([&] { Set_GridMenus(read); });
        step([] { frmMDI->mnuChooseGrid->setEnabled(false); });
    }
    if (cancelled())
        return false;
    vb::DoEvents();
    return true;
}

namespace coordinates {

bool isDigit(const QString& text)
{
    return !text.isEmpty() && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
}

std::int16_t getZoneNumber(const QString& zone)
{
    QString digits;
    for (int i = 1; i <= 3; ++i) {
        const QString c = vb::Mid(zone, i, 1);
        if (isDigit(c))
            digits += c;
    }
    // There are three digits at most, so the number is 999 at the highest and fits into 16 bits.
    if (!digits.isEmpty())
        return cf::wholeInt(digits);
    vb::nMsgAnswer = vb::MsgBox(QStringLiteral("Keine Zonennummer gefunden."), ui::vbOKOnly + ui::vbInformation,
                                QStringLiteral("getZoneNumber"));
    return -1;
}

}  // namespace coordinates
