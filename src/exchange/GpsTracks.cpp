// The track file reader of the GPS window: metric tracks in fixed columns,
// geographic tracks as blank-separated decimal degrees (each point also
// dotted on the map until its next redraw).
#include "exchange/GpsReading.h"
#include "exchange/frmGPS.h"

#include "coordinates/GeoPosition.h"
#include "coordinates/GridMenus.h"
#include "coordinates/GridState.h"
#include "coordinates/MetricGrid.h"
#include "mapview/Map.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"

#include <QGroupBox>
#include <QLabel>
#include <QListView>

#include <optional>

namespace exchange {

void markScreenDot(int x, int y)
{
    if (!::Map.loaded())
        return;
    forms::Map& map = *::Map;
    gdi::Surface& surface = map.surface();
    const bool kept = surface.AutoRedraw();
    surface.setAutoRedraw(false);
    surface.setForeColor(gdi::vbRGB(0, 0, 0));
    surface.setDrawWidth(10);
    const double bzf = map.Bzf != 0 ? map.Bzf : 1;
    surface.PSet(std::nearbyint((x - map.SX) / bzf), std::nearbyint((y - map.SY) / bzf));
    surface.setAutoRedraw(kept);
    map.update();
}

}  // namespace exchange

namespace forms {

using exchange::GpsRow;
using exchange::trimBlanks;

namespace {

constexpr int kNoCoordinateSystem = 5010;

// The reader's trap: OK goes on with the next step (true), Cancel ends.
bool askTrack(const vb::VbError& e)
{
    QString text = QStringLiteral("Fehler beim Import der Trackpunkte") + QLatin1Char('\n') + QLatin1Char('\r')
                   + e.description();
    if (e.number() == kNoCoordinateSystem)
        text += QLatin1Char('\r')
                + QStringLiteral("Die Karte hat keinen geografischen Bezug, es wurde kein Koordinatensystem gefunden: "
                                 "bitte mit dem Menü 'Grid - erstellen' eines anlegen.");
    text += QLatin1Char('\n') + QStringLiteral("Möchten Sie die Prozedur fortsetzen?");
    vb::nMsgAnswer = vb::MsgBox(text, ui::vbOKCancel + ui::vbInformation, vb::LoadResString(10));
    return vb::nMsgAnswer != ui::vbCancel;
}

}  // namespace

void frmGPS::Read_Track()
{
    strListKey = QString(QChar(252)) + QLatin1Char('T');
    strSymbol = 0;
    resetCounters();
    clearInfo();
    try {
        Old_Objects();
    } catch (const vb::VbError& e) {
        if (!askTrack(e))
            return;
    }
    prepareReading();
    std::optional<QStringList> lines;
    try {
        lines = vb::readTextLines(exchange::strImportFile);
    } catch (const vb::VbError& e) {
        if (!askTrack(e))
            return;
    }
    if (lines && refusedAsGpx(*lines, true))
        return;
    Frame3->setTitle(QStringLiteral("Trackunkte außerhalb der Karte"));
    Frame1->setTitle(QStringLiteral("In der Karte sind bereits Tracks oder Linien vorhanden mit"));
    lblEintrag->hide();
    clearColumns();
    nColID1 = 1, nColID2 = 3, nColZone1 = 3, nColZone2 = 7, nColX1 = 8, nColX2 = 17, nColY1 = 18, nColY2 = 28;
    nColDat1 = 28, nColKomm = 53;
    const int grid = ::Map.loaded() ? ::Map->Grid : 0;
    const bool metric = grid == 20 || grid == 22;
    headsFollowValues_ = !metric;
    lblRechtswert->setText(metric ? QStringLiteral("Rechtswert") : QStringLiteral("Längengrad"));
    lblHochwert->setText(metric ? QStringLiteral("Hochwert") : QStringLiteral("Breitengrad"));
    // The import reads the listed points again: a geographic track holds decimal degrees.
    if (!metric)
        bDezimalGrad = true;
    bool datumOk = false, systemOk = false;
    QString datumText, systemText;
    exchange::RowSink sink(*list);

    for (qsizetype n = 0;; ++n) {
        if (!lines) {
            // The file never opened: each read fails until the user cancels.
            if (!askTrack(vb::VbError(52, vb::errorText(52))))
                return;
            continue;
        }
        if (n >= lines->size())
            break;
        strLine = lines->at(n);
        const QChar type = strLine.isEmpty() ? QChar() : strLine[0];
        if (type == u'D') {
            datumText = trimBlanks(strLine.mid(1));
            if (datumText.contains(coordinates::strKartendatum))
                datumOk = true;
            addHeader(strLine);
            continue;
        }
        if (type == u'M' || type == u'S') {
            if (Get_GridTyp_Text().isEmpty()
                && !askTrack(vb::VbError(kNoCoordinateSystem, vb::errorText(kNoCoordinateSystem))))
                return;
            systemText = trimBlanks(strLine.mid(1));
            if (systemText.contains(trimBlanks(coordinates::strCoordSystem)))
                systemOk = true;
            addHeader(strLine);
            continue;
        }
        if ((type == u'F' && !strLine.contains(QLatin1Char('<'))) || type == u'N' || type == u'#') {
            addHeader(strLine);
            continue;
        }
        if (type != u'T')
            continue;

        strGpsMeldung.clear();
        if (!systemOk) {
            strGpsMeldung += QStringLiteral("Koordinatensystem falsch:") + QLatin1Char('\n') + QLatin1Char('\n')
                             + QStringLiteral("Import-Daten: ") + systemText + QStringLiteral("geöffnete Karte: ")
                             + coordinates::strCoordSystem;
            lblInfo->setText(lblInfo->text() + QStringLiteral("Koordinatensystem falsch:") + QLatin1Char('\n'));
        }
        if (!datumOk) {
            strGpsMeldung += QStringLiteral("Kartendatum falsch:") + QLatin1Char('\n') + QStringLiteral("Kartendatum:")
                             + QLatin1Char('\n') + QLatin1Char('\n') + QStringLiteral("Import-Daten: ") + datumText
                             + QStringLiteral("geöffnete Karte: ") + coordinates::strKartendatum;
            lblInfo->setText(lblInfo->text() + QStringLiteral("Kartendatum falsch:") + QLatin1Char('\n'));
        }
        if (!strGpsMeldung.isEmpty()) {
            strGpsMeldung += QLatin1Char('\n') + QStringLiteral("Möchten Sie die Prozedur fortsetzen?");
            vb::nMsgAnswer = vb::MsgBox(strGpsMeldung, ui::vbYesNo + ui::vbInformation, vb::LoadResString(10));
            if (vb::nMsgAnswer == ui::vbNo)
                return;
        }

        GpsRow row;
        row.line = strLine;
        row.fileLine = int(n) + 1;
        if (metric) {
            cutPointFields(row, true);
            if (listedAsCutOff(row) || listedAsOtherZone(row)) {
                sink.add(std::move(row));
                continue;
            }
            try {
                lRechtswert = vb::CLng(coordinates::readRechtswert(strRechts).value);
                lHochwert = vb::CLng(coordinates::readHochwert(strHoch).value);
            } catch (const vb::VbError& e) {
                // A number beyond 32 bits: OK goes on with the next line, Cancel ends.
                if (!askTrack(e)) {
                    sink.flush();
                    return;
                }
                continue;
            }
            nPixStatus = coordinates::Koord_To_Pixel(lRechtswert, lHochwert, nPixX, nPixY);
        } else {
            strRechts.clear();
            strHoch.clear();
            const QStringList pieces = strLine.split(QLatin1Char(' '));
            if (pieces.size() < 5 || pieces[0] != u"T")
                continue;
            strID = QStringLiteral("T");
            qsizetype i = 1;
            const qsizetype last = pieces.size() - 1;
            while (i < last && pieces[i].isEmpty())
                ++i;
            if (i < last)
                strHoch = pieces[i++];
            while (i < last && pieces[i].isEmpty())
                ++i;
            if (i < last)
                strRechts = pieces[i];
            row.id = strID;
            row.x = strRechts;
            row.y = strHoch;
            float lon = float(vb::Val(strRechts)), lat = float(vb::Val(strHoch));
            float fx = 0, fy = 0;
            nPixStatus = coordinates::Grad_To_Pixel(lon, lat, fx, fy);
            nPixX = exchange::pixel16(fx);
            nPixY = exchange::pixel16(fy);
            exchange::markScreenDot(nPixX, nPixY);
        }
        if (nPixStatus == -1) {
            sink.flush();
            Text1->scrollToTop();
            return;
        }
        flagByStatus(row, true);
        sink.add(std::move(row));
    }
    sink.flush();
    Text1->scrollToTop();
    for (QLabel* l : {lblRechtswert, lblHochwert, lblKommentar})
        l->show();
    lblZone->setVisible(metric);
    placeHeads();
    Zusammenfassung();
    lblNameExist->setText(exchange::wingdingsText(254));
    lblPosExist->setText(exchange::wingdingsText(75));
}

}  // namespace forms
