// The waypoint file reader of the GPS window, the pixel of a coordinate
// text, the completion of degree texts, and the existing entries with their
// conflict test (shared with the track reader).
#include "exchange/GpsReading.h"
#include "document/CurrentRow.h"
#include "document/TypCode.h"
#include "exchange/frmGPS.h"

#include "coordinates/DegreeTexts.h"
#include "coordinates/GeoPosition.h"
#include "coordinates/GridMenus.h"
#include "coordinates/GridState.h"
#include "coordinates/MetricGrid.h"
#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "mapview/Map.h"
#include "platform/help/Help.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"

#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>

#include <optional>

namespace forms {

using exchange::cutField;
using exchange::GpsRow;
using exchange::kFlagCut;
using exchange::kFlagOk;
using exchange::trimBlanks;

namespace {

QString rtrimmed(const QString& text)
{
    qsizetype b = text.size();
    while (b > 0 && text[b - 1] == u' ')
        --b;
    return text.left(b);
}

std::int64_t cellKey(int x, int y)
{
    // Cells of 5 pixels: a conflict lies in the point's cell or a neighbour.
    const auto fx = std::int64_t(x >= 0 ? x / 5 : (x - 4) / 5);
    const auto fy = std::int64_t(y >= 0 ? y / 5 : (y - 4) / 5);
    return (fx << 32) ^ (fy & 0xffffffff);
}

// The reader's failure box: OK goes on (true), Cancel ends the reading.
bool askReader(const QString& text)
{
    vb::nMsgAnswer = vb::MsgBox(text, ui::vbOKCancel + ui::vbInformation + ui::vbMsgBoxHelpButton,
                                vb::LoadResString(10) + QStringLiteral("Import"),
                                help::mainHelpFile() + QStringLiteral("::/html/gpstransfer.html"), 0);
    return vb::nMsgAnswer != ui::vbCancel;
}

}  // namespace

std::int16_t frmGPS::Check_GMS_Format(QString& text)
{
    if (!text.contains(QChar(0x00B0))) {
        const qsizetype i = text.indexOf(QLatin1Char(' '));
        if (i < 0)
            return -1;
        text[i] = QChar(0x00B0);
    }
    if (!text.contains(QLatin1Char('\''))) {
        const qsizetype i = text.indexOf(QLatin1Char(' '));
        if (i < 0)
            return -1;
        text[i] = QLatin1Char('\'');
        text += QChar(0x00A8);
    }
    return 1;
}

std::int16_t frmGPS::Get_Pixel(QString& x, QString& y, std::int16_t& px, std::int16_t& py)
{
    try {
        x = trimBlanks(x);
        y = trimBlanks(y);
        if (const qsizetype i = x.indexOf(QLatin1Char(',')); i >= 0)
            x[i] = QLatin1Char('.');
        if (const qsizetype i = y.indexOf(QLatin1Char(',')); i >= 0)
            y[i] = QLatin1Char('.');
        const int grid = ::Map->Grid;
        if (grid == 18) {
            if (y.startsWith(QLatin1Char('N')))
                y[0] = QLatin1Char('+');
            else if (y.startsWith(QLatin1Char('S')))
                y[0] = QLatin1Char('-');
            if (x.startsWith(QLatin1Char('E')))
                x[0] = QLatin1Char('+');
            else if (x.startsWith(QLatin1Char('W')))
                x[0] = QLatin1Char('-');
            float lon = 0, lat = 0;
            if (!bDezimalGrad) {
                Check_GMS_Format(x);
                Check_GMS_Format(y);
                lon = float(degrees::Grad_GMSToDec(x));
                lat = float(degrees::Grad_GMSToDec(y));
            } else {
                lon = float(vb::Val(x));
                lat = float(vb::Val(y));
            }
            float fx = 0, fy = 0;
            const std::int16_t status = coordinates::Grad_To_Pixel(lon, lat, fx, fy);
            px = exchange::pixel16(fx);
            py = exchange::pixel16(fy);
            return status;
        }
        if (grid == 20 || grid == 22) {
            const metric::Reading rechts = coordinates::readRechtswert(x);
            const metric::Reading hoch = coordinates::readHochwert(y);
            lRechtswert = vb::CLng(rechts.value);
            lHochwert = vb::CLng(hoch.value);
            return coordinates::Koord_To_Pixel(lRechtswert, lHochwert, px, py);
        }
        return -1;
    } catch (const vb::VbError& e) {
        vb::nMsgAnswer = vb::MsgBox(QStringLiteral("Die Koordinaten ließen sich nicht in eine Kartenposition umrechnen:")
                                        + QLatin1Char('\r') + x + QStringLiteral(" / ") + y + QLatin1Char('\r')
                                        + e.description(),
                                    ui::vbOKCancel + ui::vbInformation + ui::vbMsgBoxHelpButton,
                                    vb::LoadResString(10) + QStringLiteral("Import"),
                                    help::mainHelpFile() + QStringLiteral("::/html/koordinaten.htm"), 0);
        return -1;
    }
}

void frmGPS::Old_Objects()
{
    doc::CurrentRowGuard keepCurrentRow;
    nOldObjects = 0;
    arrOldObjects.assign(1, {});
    dao::Recordset& rs = doc::rsMapData;
    forms::Map& map = *::Map;
    vb::ignoreErrors([&] { map.Lesezeichen = rs.Bookmark(); });
    if (rs.RecordCount() > 0) {
        arrOldObjects.reserve(size_t(rs.RecordCount()) + 1);
        rs.MoveFirst();
        while (!rs.Eof()) {
            const int typ = entries::int16Of(rs.Fields("Typ").Value());
            const bool text = doc::isShownText(typ);
            const bool area = typ == 4 || (typ >= 20 && typ <= 23);
            if (text || area) {
                exchange::OldObjectRecord r;
                const QString eintrag = trimBlanks(rs.Fields("Eintrag").Value().toString());
                const QString name = text ? eintrag : trimBlanks(rs.Fields("ID").Value().toString()) + eintrag;
                r.Name = rtrimmed(name.left(30));
                r.X = entries::int16Of(rs.Fields(text ? "Xline" : "Xmap").Value());
                r.Y = entries::int16Of(rs.Fields(text ? "Yline" : "Ymap").Value());
                arrOldObjects.push_back(std::move(r));
                ++nOldObjects;
            }
            rs.MoveNext();
        }
    }
    vb::ignoreErrors([&] { rs.setBookmark(map.Lesezeichen); });
    buildConflictIndex();
}

void frmGPS::buildConflictIndex()
{
    cells_.clear();
    firstName_.clear();
    for (int i = 1; i <= nOldObjects && i < int(arrOldObjects.size()); ++i) {
        const exchange::OldObjectRecord& r = arrOldObjects[size_t(i)];
        cells_[cellKey(r.X, r.Y)].push_back(i);
        if (!firstName_.contains(r.Name))
            firstName_.insert(r.Name, i);
    }
}

// The walk in collection order ends at the first entry with the name; a
// position within 4 pixels counts when it comes before or at that entry.
unsigned char frmGPS::conflictFlag(const QString& name, std::int16_t x, std::int16_t y, bool track)
{
    const auto found = firstName_.constFind(name);
    const int nameAt = found == firstName_.cend() ? std::numeric_limits<int>::max() : found.value();
    bool position = false;
    const int cx = x >= 0 ? x / 5 : (x - 4) / 5;
    const int cy = y >= 0 ? y / 5 : (y - 4) / 5;
    for (int dx = -1; dx <= 1 && !position; ++dx)
        for (int dy = -1; dy <= 1 && !position; ++dy) {
            const auto cell = cells_.constFind(cellKey((cx + dx) * 5, (cy + dy) * 5));
            if (cell == cells_.cend())
                continue;
            for (int i : cell.value()) {
                const exchange::OldObjectRecord& r = arrOldObjects[size_t(i)];
                if (i <= nameAt && std::abs(r.X - x) < 5 && std::abs(r.Y - y) < 5) {
                    position = true;
                    break;
                }
            }
        }
    if (found != firstName_.cend()) {
        if (position) {
            ++nSameNamePos;
            return 76;
        }
        ++nSameName;
        return track ? 254 : 'G';
    }
    if (position) {
        ++nSamePos;
        return track ? 75 : 'E';
    }
    return kFlagOk;
}

void frmGPS::prepareReading()
{
    list->clear();
    lblHeader->clear();
    strHeader.clear();
    ui::setFormHeight(this, 8500);
    Text1->show();
    heads->show();
    // The summary of the reading before goes until this reading writes its own.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame3, lblsmbOk, lblObjOk})
        w->hide();
}

void frmGPS::addHeader(const QString& line)
{
    strHeader += line + QLatin1Char('\r');
    lblHeader->setText(exchange::shownLines(strHeader));
}

// Name, zone (with its number), x and y of a point line by the column table.
void frmGPS::cutPointFields(GpsRow& row, bool zone)
{
    strID = cutField(strLine, nColID1, nColID2);
    if (zone) {
        strWpZone = cutField(strLine, nColZone1, nColZone2);
        nWpZone = std::int16_t(std::clamp(vb::Val(strWpZone.left(2)), -32768.0, 32767.0));
    }
    strRechts = cutField(strLine, nColX1, nColX2);
    strHoch = cutField(strLine, nColY1, nColY2);
    row.id = strID;
    row.x = strRechts;
    row.y = strHoch;
}

// The red stretch of a field is the field and the character before it.
void frmGPS::markRow(GpsRow& row, unsigned char flag, int firstColumn, int endColumn)
{
    row.flag = flag;
    row.markStart = firstColumn - 2;
    row.markLen = endColumn - firstColumn + 1;
    ++nProblem;
}

// A point line that ends inside its coordinate fields is never placed: a
// part of a number would put the point at a wrong spot.
bool frmGPS::listedAsCutOff(GpsRow& row)
{
    if (strLine.size() >= std::max(nColX2, nColY2) - 1)
        return false;
    markRow(row, kFlagCut, std::min(nColX1, nColY1), std::max(nColX2, nColY2));
    lblInfo->setText(lblInfo->text() + QStringLiteral("Zeile ") + QString::number(row.fileLine)
                     + QStringLiteral(" ist unvollständig und wird nicht importiert.") + QLatin1Char('\n'));
    return true;
}

// A point of another zone is listed by its zone number and never converted.
bool frmGPS::listedAsOtherZone(GpsRow& row)
{
    if (nWpZone == coordinates::nGridZone)
        return false;
    const bool below = nWpZone < coordinates::nGridZone;
    ++(below ? nLinks : nRechts);
    markRow(row, below ? 239 : 240, nColZone1 + 1, nColZone1 + 3);
    return true;
}

// Outside the map by its side, else on it: importable or in conflict.
void frmGPS::flagByStatus(GpsRow& row, bool track)
{
    switch (nPixStatus) {
    case 800: ++nLinks, markRow(row, 219, nColX1, nColX2); return;
    case 802: ++nRechts, markRow(row, 220, nColX1, nColX2); return;
    case 804: ++nOben, markRow(row, 221, nColY1, nColY2); return;
    case 806: ++nUnten, markRow(row, 222, nColY1, nColY2); return;
    default: break;
    }
    strSymbol = conflictFlag(strID, nPixX, nPixY, track);
    if (strSymbol == kFlagOk) {
        row.flag = kFlagOk;
        row.importable = true;
        ++nOk;
        ++nWpListed;
    } else if (track) {
        markRow(row, strSymbol, 2, 3);  // columns 1 and 2
    } else {
        markRow(row, strSymbol, nColID1, nColID2);
    }
}

void frmGPS::Read_Wegpunkte()
{
    strListKey = QString(QChar(252)) + QLatin1Char('W');
    strSymbol = 0;
    resetCounters();
    clearInfo();
    bKoordOk = false;
    bDatumOk = false;
    bPCX5 = false;
    strKoordFormat.clear();
    strDatum.clear();
    clearColumns();
    const int grid = ::Map.loaded() ? ::Map->Grid : 0;
    auto closeButton = [this] {
        // Nothing to import: the menu's "importieren" must not close the window as the button does.
        mnuWpImport->setEnabled(false);
        cmdWeiter->setText(QStringLiteral("Schließen"));
        cmdWeiter->setStyleSheet(QString());
        cmdWeiter->setEnabled(true);
    };
    if (grid != 18 && grid != 20 && grid != 22) {
        // 1102 is the missing grid's two lines: the finding and the way out.
        strGpsMeldung = vb::LoadResString(1100) + vb::errorText(5010) + QLatin1Char('\r') + vb::LoadResString(1102);
        lblInfo->setText(lblInfo->text() + vb::LoadResString(1102));
        lblInfo2->setText(QStringLiteral("F1 - Hilfe"));
        HelpContextID = 400;
        askReader(strGpsMeldung);
        closeButton();
        return;
    }
    // The coordinate-system message names the open map's system, whatever
    // command last set the shared text.
    vb::ignoreErrors([] { Get_GridTyp_Text(); });
    // Any other failure: OK goes on with the next step, Cancel ends the reading.
    auto other = [&](const vb::VbError& e) {
        strGpsMeldung = vb::LoadResString(1100) + e.description() + QLatin1Char('\r') + vb::LoadResString(1070);
        return askReader(strGpsMeldung);
    };
    auto cancelled = [&] {
        closeButton();
        Text1->scrollToTop();
    };
    try {
        Old_Objects();
    } catch (const vb::VbError& e) {
        if (!other(e))
            return cancelled();
    }
    prepareReading();
    Frame3->setTitle(QStringLiteral("Wegpunkte außerhalb der Karte"));
    Frame1->setTitle(QStringLiteral("In der Karte sind bereits Einträge vorhanden mit"));
    lblNameExist->setText(exchange::wingdingsText('G'));
    lblPosExist->setText(exchange::wingdingsText('E'));
    lblEintrag->show();
    std::optional<QStringList> lines;
    try {
        lines = vb::readTextLines(exchange::strImportFile);
    } catch (const vb::VbError& e) {
        if (!other(e))
            return cancelled();
    }
    if (lines && refusedAsGpx(*lines, false))
        return;
    exchange::RowSink sink(*list);

    auto chooseLayout = [&] {
        if (grid == 18) {
            if (strKoordFormat == u"DDD" || strKoordFormat == u"DMS") {
                bKoordOk = true;
                bDezimalGrad = strKoordFormat == u"DDD";
                if (bDezimalGrad) {
                    nColID1 = 5, nColID2 = 19, nColX1 = 32, nColX2 = 44, nColY1 = 20, nColY2 = 31, nColDat1 = 45;
                } else {
                    nColID1 = 4, nColID2 = 19, nColX1 = 33, nColX2 = 46, nColY1 = 20, nColY2 = 32, nColDat1 = 47;
                }
                nColZone1 = nColZone2 = 0;
                nColKomm = nColDat1;
            } else {
                bKoordOk = false;
            }
            coordinates::strCoordSystem = QStringLiteral("Geografisch");
            lblRechtswert->setText(QStringLiteral("Längengrad"));
            lblHochwert->setText(QStringLiteral("Breitengrad"));
            lblZone->hide();
        } else if (grid == 20) {
            if (strKoordFormat == u"UTM") {
                bKoordOk = true;
                nColID1 = 4, nColID2 = 19, nColZone1 = 20, nColZone2 = 23, nColX1 = 25, nColX2 = 33, nColY1 = 35,
                nColY2 = 44, nColDat1 = 45;
                nColKomm = nColDat1;
            }
            lblRechtswert->setText(QStringLiteral("Rechtswert"));
            lblHochwert->setText(QStringLiteral("Hochwert"));
            lblZone->show();
        }
    };
    auto showHeads = [&] {
        for (QLabel* l : {lblRechtswert, lblHochwert, lblKommentar})
            l->show();
        placeHeads();
    };
    bool koordAsked = false;
    bool datumAsked = false;
    for (qsizetype n = 0;; ++n) {
        if (!lines) {
            // The file never opened: each read fails until the user cancels.
            if (!other(vb::VbError(52, vb::errorText(52))))
                return cancelled();
            continue;
        }
        if (n >= lines->size())
            break;
        strLine = lines->at(n);
        const QChar type = strLine.isEmpty() ? QChar() : strLine[0];
        if (type == u'I') {
            if (strLine.contains(QStringLiteral("PCX5")))
                bPCX5 = true;
            addHeader(strLine);
        } else if (type == u'D') {
            strDatum = trimBlanks(strLine.mid(1));
            bDatumOk = strDatum.contains(coordinates::strKartendatum);
            addHeader(strLine);
        } else if (type == u'U' && bPCX5) {
            if (strLine.contains(QStringLiteral("DEG"))) {
                strKoordFormat = QStringLiteral("DDD");
                chooseLayout();
            }
            addHeader(strLine);
        } else if (type == u'H' && bPCX5) {
            if (!strLine.contains(QStringLiteral("IDNT")))
                continue;
            nColID1 = int(strLine.indexOf(QStringLiteral("IDNT"))) + 1;
            if (const int p = int(strLine.indexOf(QStringLiteral("LAT"))) + 1; p > 0)
                nColY1 = p, nColID2 = p - 1;
            if (const int p = int(strLine.indexOf(QStringLiteral("LON"))) + 1; p > 0)
                nColX1 = p, nColY2 = p - 1;
            if (const int p = int(strLine.indexOf(QStringLiteral("DAT"))) + 1; p > 0)
                nColDat1 = p, nColKomm = p, nColX2 = p - 1;
            showHeads();
            addHeader(strLine);
        } else if (type == u'M' && bPCX5) {
            if (strLine.contains(QStringLiteral("WGS"))) {
                if (strLine.contains(QStringLiteral("84")))
                    strDatum = QStringLiteral("WGS-84");
                bDatumOk = coordinates::strKartendatum == strDatum;
            }
        } else if (type == u'M') {
            strKoordFormat = trimBlanks(strLine.mid(1));
            chooseLayout();
            showHeads();
            addHeader(strLine);
        } else if (type == u'W') {
            // A wrong system or datum is one finding about the file, not about
            // each waypoint: it is asked once, both in one box when both are
            // wrong, and not again for the following waypoints.
            const bool askKoord = !bKoordOk && !koordAsked;
            const bool askDatum = !bDatumOk && !datumAsked;
            if (askKoord || askDatum) {
                strGpsMeldung.clear();
                if (askKoord) {
                    strGpsMeldung = QStringLiteral("Koordinatensystem falsch:") + QLatin1Char('\n')
                                    + QStringLiteral("geöffnete Karte: ") + coordinates::strCoordSystem
                                    + QLatin1Char('\n') + QStringLiteral("Import-Daten: ") + strKoordFormat;
                    lblInfo->setText(QStringLiteral("Koordinatensystem falsch:") + QLatin1Char('\n'));
                    sink.flush();
                    closeButton();
                }
                if (askDatum) {
                    if (!strGpsMeldung.isEmpty())
                        strGpsMeldung += QLatin1Char('\r');
                    strGpsMeldung += vb::LoadResString(1100) + vb::errorText(5010) + QLatin1Char('\r')
                                     + QStringLiteral("Kartendatum falsch:") + QLatin1Char('\n')
                                     + QStringLiteral("Kartendatum:") + QLatin1Char('\n')
                                     + QStringLiteral("geöffnete Karte: ") + coordinates::strKartendatum
                                     + QLatin1Char('\n') + QStringLiteral("Import-Daten: ") + strDatum;
                    lblInfo->setText(lblInfo->text() + QStringLiteral("Kartendatum falsch:") + QLatin1Char('\n'));
                    lblInfo2->setText(QStringLiteral("F1 - Hilfe"));
                }
                koordAsked = koordAsked || askKoord;
                datumAsked = datumAsked || askDatum;
                HelpContextID = 332;
                if (!askReader(strGpsMeldung))
                    return cancelled();
            }
            GpsRow row;
            row.line = strLine;
            row.fileLine = int(n) + 1;
            // Without a column layout for this map (a file whose coordinate
            // form the map cannot take) the line has no fields: it is listed
            // red and never converted, neither a zone nor a side of the map.
            if (nColX1 < 1 || nColY1 < 1) {
                markRow(row, kFlagCut, 2, int(strLine.size()) + 1);
                sink.add(std::move(row));
                continue;
            }
            cutPointFields(row, grid != 18);
            if (listedAsCutOff(row) || (grid != 18 && listedAsOtherZone(row))) {
                sink.add(std::move(row));
                continue;
            }
            nPixStatus = Get_Pixel(strRechts, strHoch, nPixX, nPixY);
            if (nPixStatus == -1) {
                sink.flush();
                Text1->scrollToTop();
                return;
            }
            flagByStatus(row, false);
            sink.add(std::move(row));
        } else {
            addHeader(strLine);
        }
    }
    sink.flush();
    Text1->scrollToTop();
    // The comment head reaches over the longest line read.
    placeHeads();
    Zusammenfassung();
}

}  // namespace forms
