/*
 * Measures polygons and figures in map pixels and converts the results into the map's unit.
 * Load_Punkttabelle fills the shared list arrPunkte from index 1 and leaves the number of points
 * in nXlsRow; Calc_Punkttabelle builds perimeter and area from them, while Calc_Figur needs only
 * the width and height of the current row. Both refresh sMassFaktor through Set_MassFaktor just
 * before converting. The direction and number helpers serve the reports.
 */
#include "analysis/Measuring.h"

#include "analysis/ScaleEntry.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/LinesAreas.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/TextStore.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"

#include <cmath>
#include <cstdlib>

namespace analysis {

namespace {

const bool measuringRegistered = vb::registerSharedState([] {
    nXlsRow = 0;
    sMassFaktor = 0;
});

int wholeOf(const QVariant& value)
{
    bool ok = false;
    const int v = value.toInt(&ok);
    return ok ? v : 0;
}

// A product of the shoelace sum in the original's 32-bit arithmetic: beyond
// it is an overflow (error 6), which the measurement reports.
std::int32_t product32(std::int64_t a, std::int64_t b)
{
    // The product is formed in 64 bits so that the test sees its true value: 50000 * 50000 is
    // 2500000000 and exceeds the 32-bit limit of 2147483647.
    const std::int64_t p = a * b;
    if (p < INT32_MIN || p > INT32_MAX)
        throw vb::VbError(6, QStringLiteral("Überlauf"));
    return std::int32_t(p);
}

// "Fehler - …" boxes of the measurements: OK goes on, Cancel ends.
vb::Steps measureSteps(const QString& title, const QString& tail)
{
    vb::Steps steps(0);
    steps.withTitle(title).withText([tail](const vb::VbError& e) {
        return vb::Str(static_cast<long long>(e.number())) + QChar(13) + e.description() + tail;
    });
    return steps;
}

}  // namespace

// Failures raise no message here, so callers must go by nXlsRow, which is 0 when the table could
// not be opened. The recordset stays open in rsPunkte until the next call closes it.
void Load_Punkttabelle(const QString& table)
{
    (void)measuringRegistered;
    dao::Recordset& rs = entries::rsPunkte;
    std::vector<QPoint>& points = entries::arrPunkte;
    vb::ignoreErrors([&] {
        if (rs && rs.isOpen())
            rs.Close();
    });
    rs = dao::Recordset();
    nXlsRow = 0;
    // The name comes from an entry's ID: only a table of the map's database opens.
    const bool opened = vb::ignoreErrors([&] {
        if (table.isEmpty() || !doc::dbMap || !doc::dbMap.TableExists(table))
            throw vb::VbError(3078, QString());
        rs = doc::dbMap.OpenRecordset(table, dao::dbOpenTable);
    });
    if (!opened) {
        points.assign(2, QPoint());
        return;
    }
    points.assign(2, QPoint());
    // Two slots more than rows: for 5 points slot 0 is a filler, 1 to 5 hold the points and 6
    // stays (0, 0).
    vb::ignoreErrors([&] { points.assign(std::size_t(rs.RecordCount()) + 2, QPoint()); });
    vb::ignoreErrors([&] {
        if (rs.RecordCount() > 0)
            rs.MoveFirst();
        while (!rs.Eof()) {
            const int x = wholeOf(rs.Fields("xf").Value());
            // An x below -15000 ends the list: its row is not counted, and the rows after it are
            // not read.
            if (x < -15000)
                break;
            if (nXlsRow == INT16_MAX)
                break;
            ++nXlsRow;
            // The reported record count may be lower than the number of rows actually read, so the
            // list grows on demand and keeps its spare slot.
            if (std::size_t(nXlsRow) + 1 >= points.size())
                points.resize(std::size_t(nXlsRow) + 2);
            points[std::size_t(nXlsRow)] = QPoint(x, wholeOf(rs.Fields("yf").Value()));
            rs.MoveNext();
        }
    });
}

// Adds (x2 - x1) * (y1 + y2) over the edges, including the closing one from last to first point,
// and halves the absolute sum. The square (0,0), (10,0), (10,10), (0,10) sums to -200, which gives
// area 100 and perimeter 40. Returns false only when the point table is missing; a leading "-" is
// removed from the caller's string.
bool Calc_Punkttabelle(QString& table, std::int32_t& area, double& areaInUnits, std::int32_t& outline,
                       double& outlineInUnits)
{
    vb::Steps step = measureSteps(QStringLiteral("Fehler - Polygon berechnen"),
                                  table + QChar(13) +
                                      QStringLiteral("\nBei der Berechnung des Polygons ist ein Fehler aufgetreten."));
    if (table.startsWith(QLatin1Char('-')))
        table = table.mid(1);
    // Ends point editing on the map. Both exits call it, so the handles also go away when the
    // table is missing.
    auto endEditing = [&step] {
        step([] {
            forms::Map& m = *::Map;
            if (!m.PolyAkt)
                return;
            mapview::Show_Handles(0);
            m.PolyAkt = false;
        });
    };
    // An area made from a figure ("Flaeche4-Figur1") keeps its points in
    // the table its ID names before the dash.
    const QString points = entries::polyTableName(table);
    bool exists = false;
    vb::ignoreErrors([&] { exists = !points.isEmpty() && doc::dbMap && doc::dbMap.TableExists(points); });
    if (!exists) {
        // Measured from no points it would read 0: said instead.
        area = 0;
        outline = 0;
        areaInUnits = 0;
        outlineInUnits = 0;
        vb::MsgBox(QStringLiteral("Die Punkttabelle \"") + points + QStringLiteral("\" des Eintrags \"") + table +
                       QStringLiteral("\" fehlt in der Datenbank der Karteneinträge.\nFläche und Umfang können nicht "
                                      "berechnet werden."),
                   ui::vbExclamation, QStringLiteral("Fehler - Polygon berechnen"));
        endEditing();
        return false;
    }
    step([&] { Load_Punkttabelle(points); });
    // Until the conversion at the end these two serve as running sums in pixels, which is why they
    // must start at 0.
    areaInUnits = 0;
    outlineInUnits = 0;
    const std::vector<QPoint>& p = entries::arrPunkte;
    const int n = nXlsRow;
    auto at = [&](int i) { return i < int(p.size()) ? p[std::size_t(i)] : QPoint(); };
    for (int i = 1; i <= n - 1 && !step.left(); ++i) {
        const QPoint a = at(i), b = at(i + 1);
        step([&] { outlineInUnits += std::hypot(double(b.x() - a.x()), double(b.y() - a.y())); });
        step([&] { areaInUnits += product32(b.x() - a.x(), std::int64_t(b.y()) + a.y()); });
    }
    const QPoint first = at(1), last = at(n);
    step([&] { outlineInUnits += std::hypot(double(first.x() - last.x()), double(first.y() - last.y())); });
    step([&] { outline = vb::CLng(outlineInUnits); });
    step([&] {
        areaInUnits += product32(first.x() - last.x(), std::int64_t(first.y()) + last.y());
        // The sign of the sum depends only on the direction in which the points run, so it is
        // dropped.
        area = vb::CLng(std::abs(vb::CLng(areaInUnits) / 2.0));
    });
    step([] { Set_MassFaktor(); });
    step([&] {
        // An area takes the factor twice, a length once: with 0.5, 100 square pixels become 25 and
        // a perimeter of 40 becomes 20.
        areaInUnits = double(sMassFaktor) * double(sMassFaktor) * area;
        outlineInUnits = double(sMassFaktor) * outline;
    });
    endEditing();
    return true;
}

// Works on the current row of the map recordset and not on id, so the caller must have it on the
// figure. Other kinds than 20 to 23 leave area and outline as passed in.
void Calc_Figur(const QString& id, std::int32_t& area, double& areaInUnits, std::int32_t& outline,
                double& outlineInUnits)
{
    (void)id;
    vb::Steps step = measureSteps(QStringLiteral("Fehler - Flächenstatistik"), QString());
    int t = 0;
    double w = 0, h = 0;
    step([&] {
        const dao::Recordset& rs = doc::rsMapData;
        t = doc::showTyp(rs.Fields("Typ").Value().toInt());
        w = rs.Fields("Xline").Value().toDouble();
        h = rs.Fields("Yline").Value().toDouble();
    });
    step([&] {
        if (t == 20 || t == 21) {
            area = vb::CLng(w * h);
            outline = vb::CLng(2 * w + 2 * h);
        } else if (t == 22) {
            // Half axes, rounded to whole pixels. The perimeter of an ellipse has no simple closed
            // formula, so Ramanujan's approximation is used: 100 by 60 gives a = 50, b = 30, area
            // 4712 and perimeter 255.
            const double a = vb::CInt(w / 2), b = vb::CInt(h / 2);
            area = vb::CLng(a * b * kPi);
            // Floating-point division would give no error here, so a figure without extent is
            // reported explicitly.
            if (a + b == 0)
                throw vb::VbError(11, QStringLiteral("Division durch Null"));
            const double lambda = std::abs(b - a) / (a + b);
            const double s = 3 * lambda * lambda;
            outline = vb::CLng(kPi * (a + b) * (1 + s / (10 + std::sqrt(4 - s))));
        } else if (t == 23) {
            // Only the width counts for this kind; the height is ignored.
            const double r = vb::CInt(w / 2);
            area = vb::CLng(r * r * kPi);
            outline = vb::CLng(2 * r * kPi);
        }
    });
    step([] { Set_MassFaktor(); });
    step([&] {
        areaInUnits = double(sMassFaktor) * double(sMassFaktor) * area;
        outlineInUnits = double(sMassFaktor) * outline;
    });
}

void Store_TypingBeforeReport()
{
    if (::Map.loaded())
        vb::ignoreErrors([] { mapview::Store_TypingAndEnd(); });
}

void Set_MassFaktor()
{
    // The check runs first, so that Masstab and MASS are read after it. Without a scale the factor
    // is the printed size of a map pixel in millimetres.
    Check_Massstab();
    const forms::Map& m = *::Map;
    sMassFaktor = m.Masstab ? m.MASS : float(printedMmPerMapPixel());
}

// Degrees clockwise from straight up, with y growing downwards; the left side is negative. (3, -4)
// gives 36.87, (3, 4) gives 143.13 and (-3, 4) gives -143.13. Two equal points give 0.
double Get_Winkel(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return 0;
    if (dx == 0)
        return dy < 0 ? 0 : 180;
    if (dy == 0)
        return dx > 0 ? 90 : -90;
    // dy cannot be 0 at this point. The arctangent covers only the upper half, so downward
    // directions are shifted by 180 degrees.
    const double w = std::atan(double(dx) / -double(dy)) * 180 / kPi;
    if (dy > 0)
        return dx > 0 ? w + 180 : w - 180;
    return w;
}

QString Format_Zahl(double value)
{
    const QString text = vb::Format(value, QStringLiteral("### ### ##0.00"));
    // Pads to 10 characters but never cuts, so a longer number widens its column instead of losing
    // digits.
    return text.size() < 10 ? text.rightJustified(10, QLatin1Char(' ')) : text;
}

void Mass_Platzhalter(int a, int b, int c, int d)
{
    (void)a;
    (void)b;
    (void)c;
    (void)d;
}

}  // namespace analysis
