// The CSV export of every entry beside the map, and the main window's CSV
// commands.
#include "exchange/frmCSVImport.h"

#include "exchange/CsvFiles.h"

#include "coordinates/DegreeTexts.h"
#include "coordinates/GeoPosition.h"
#include "coordinates/GridState.h"
#include "coordinates/MetricGrid.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "exchange/GpsReading.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/UiHost.h"

#include <cmath>
#include <cstdlib>

namespace exchange {

namespace {

const QString kSep = QStringLiteral(" ; ");

// Rows that are no entries of their own: lines and areas, pictures, the
// scale bar and the marked forms of these (104, 140, 105, 111, ...).
bool skipped(int typ)
{
    if (typ == -1)
        return true;
    const int kind = doc::typKind(typ);
    return doc::isPolyKind(kind) || kind == doc::TypBild || kind == doc::TypMassstab;
}

// Figures and grid squares keep their width and height in Xline, Yline.
bool sizedRow(int typ)
{
    const int kind = doc::typKind(typ);
    return kind == doc::TypPlanquadrat || doc::isFigureKind(kind);
}

// A UTM or Gauss-Krüger calibration: its grid converts every pixel to
// metres, the same conversion the status bar's read-out uses.
bool metricCalibration()
{
    return ::Map.loaded() && (::Map->Grid == 20 || ::Map->Grid == 22);
}

// The coordinate fields of a map pixel, or "Koordinaten nicht gefunden".
QString coordinateFields(int x, int y)
{
    using namespace coordinates;
    const QString none = kSep + QStringLiteral("Koordinaten nicht gefunden");
    if (metricCalibration()) {
        double east = 0, north = 0;
        Pixel_To_Koord(x, y, east, north);
        if (!std::isfinite(east) || !std::isfinite(north))
            return none;
        // Whole metres, rounded as the read-out rounds them.
        return kSep + vb::Format(east, QStringLiteral("0")) + kSep + vb::Format(north, QStringLiteral("0"));
    }
    // Only a geographic graticule ("PKG" included) converts map pixels here.
    if (!::Map.loaded() || ::Map->Grid != 18)
        return none;
    double first = 0, second = 0;
    if (Pixel_To_Grad(x, y, first, second) < 1)
        return none;
    if (bMetricGrid)
        return kSep + vb::Format(first * 1000 + dRefRechts, QStringLiteral("##0000")) + kSep
               + vb::Format(second * 1000 + dRefHoch, QStringLiteral("##0000"));
    if (!(std::fabs(first) <= 180 && std::fabs(second) <= 90))
        return none;
    if (bCoordDEC)
        return kSep + vb::Format(first, QStringLiteral("##0.000000")) + kSep
               + vb::Format(second, QStringLiteral("#0.000000"));
    // The signed value: without its sign a western longitude reads as an eastern one.
    return kSep + Grad_DecToGMS(QStringLiteral("x") + vb::Format(first, QStringLiteral("##0.0######")), 0) + kSep
           + Grad_DecToGMS(QStringLiteral("y") + vb::Format(second, QStringLiteral("#0.0######")), 0);
}

}  // namespace

void Export_CSV()
{
    doc::CurrentRowGuard keepCurrentRow;
    using namespace coordinates;
    const QString title = QStringLiteral("Fehler: Export in -> CSV-Datei");
    QString mdb, path;
    try {
        mdb = doc::Get_MdbName();
        path = mdb.left(std::max<qsizetype>(0, mdb.size() - 3)) + QStringLiteral("csv");
    } catch (const vb::VbError& e) {
        vb::MsgBox(e.description(), ui::vbExclamation, title);
        return;
    }

    QStringList lines;
    lines << QLatin1String(kCsvExportStart) + mdb + QStringLiteral(" in eine CSV-Datei.") << QString();
    const QString metricColumns = QStringLiteral("Nr ; Eintrag ; x ; y ; Rechtswert ; Hochwert");
    // The open map's grid decides, not a flag an earlier map left set. A
    // UTM or Gauss-Krüger map names its own system, zone and datum.
    if (metricCalibration())
        lines << (::Map->Grid == 20 ? QStringLiteral("UTM") : QStringLiteral("Gauss-Krueger"))
                         + QStringLiteral(", Zone: ") + QString::number(nGridZone) + QStringLiteral(",  Kartendatum: ")
                         + strKartendatum
              << QString() << metricColumns;
    // A graticule in kilometres ("PKG") keeps its own heading.
    if (::Map.loaded() && ::Map->Grid == 18 && bMetricGrid)
        lines << QStringLiteral("Gauss-Krueger, Zone:") + strGridTitle + QStringLiteral(",  Kartendatum: Potsdam ")
              << QString() << metricColumns;
    if (::Map.loaded() && ::Map->Grid == 18)
        lines << QStringLiteral("Geografische Koordinaten, Kartendatum: ") + strKartendatum << QString()
              << QStringLiteral("Nr ; Eintrag ; x ; y ; Länge ; Breite")
              << QStringLiteral(";  ; Pixel ; Pixel ; Grad ; Grad");

    QStringList replacedRows;
    bool quoted = false;
    try {
        dao::Recordset& rs = doc::rsMapData;
        rs.MoveFirst();
        bool headerRow = true;
        int nr = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            const bool first = headerRow;
            headerRow = false;
            const int typ = rs.Fields("Typ").Value().toInt();
            if ((first && rs.Fields("ID").Value().toString().startsWith(QLatin1Char('!'))) || skipped(typ))
                continue;
            ++nr;
            const int xmap = rs.Fields("Xmap").Value().toInt(), ymap = rs.Fields("Ymap").Value().toInt();
            const int xline = rs.Fields("Xline").Value().toInt(), yline = rs.Fields("Yline").Value().toInt();
            int x = xmap, y = ymap;
            if (sizedRow(typ)) {
                // Exported at its second corner.
                x = xmap + xline;
                y = ymap + yline;
            } else if (xline != 0) {
                x = xline;
                y = yline;
            }
            // A text that would not read back as it is goes in quotes.
            bool quotedText = false;
            const QString cell = csvExportText(rs.Fields("Eintrag").Value().toString(), quotedText);
            quoted = quoted || quotedText;
            QString line = QString::number(nr) + kSep + cell + kSep + QString::number(x) + kSep + QString::number(y) + coordinateFields(x, y);
            qsizetype bad = -1;
            if (!vb::cp1252::canEncode(line, &bad)) {
                for (qsizetype i = bad; i < line.size(); ++i)
                    if (vb::cp1252::fromUnicode(line[i].unicode()) < 0)
                        line[i] = QLatin1Char('?');
                replacedRows << QString::number(nr);
            }
            lines << line;
        }
        lines << QStringLiteral("Ende");
        // Only a file holding a quoted text says so: the others stay as before.
        if (quoted)
            lines[0] += QString::fromUtf8(kCsvQuotedNote);
        // Through a temporary file and a rename: the old file stays until the new one is whole.
        vb::writeTextLines(path, lines);
    } catch (const vb::VbError& e) {
        vb::MsgBox(e.description() + QLatin1Char('\r') + path, ui::vbExclamation, title);
        return;
    }
    QString text = QStringLiteral("Die Karteneinträge wurden in folgende Datei geschrieben: ") + QLatin1Char('\r')
                   + path + QLatin1Char('\r')
                   + QStringLiteral("Diese Datei kann mit Excel, oder einer anderen Tabellenkalkulation, bzw. mit "
                                    "einem Editor oder Word geöffnet werden.");
    if (!replacedRows.isEmpty())
        text += QLatin1Char('\r') + QStringLiteral("Zeichen ohne Entsprechung in Windows-1252 stehen als \"?\" in Nr ")
                + replacedRows.join(QStringLiteral(", ")) + QLatin1Char('.');
    vb::MsgBox(text, ui::vbInformation, QStringLiteral("Export der Karteneinträge in eine CSV-Datei"));
}

void connectCsvCommands(forms::frmMDI& m)
{
    QObject::connect(m.mnuCSVimport, &QAction::triggered, &m, [] {
        vb::ignoreErrors([] {
            ::frmCSVImport->show();
            ::frmCSVImport->raise();
        });
    });
    QObject::connect(m.mnuExportCSV, &QAction::triggered, &m, [] { Export_CSV(); });
}

}  // namespace exchange
