// The check points of a PROJ sheet (tests/fixtures/calibration/sheets).
#pragma once

#include "CalFixture.h"

#include <QFile>
#include <QTextStream>

#include <vector>

namespace calfixture {

// Pixel x, y, Rechtswert, Hochwert, longitude, latitude.
struct SheetPoint {
    double x, y, rechts, hoch, lon, lat;
};

// A file that cannot be opened gives an empty list and no failure, so a test should check that
// there are points before it loops over them.
inline std::vector<SheetPoint> sheetPoints(const QString& sheet)
{
    std::vector<SheetPoint> points;
    QFile f(kFixtures + QStringLiteral("sheets/") + sheet + QStringLiteral("-points.tsv"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return points;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QStringList c = in.readLine().split(QLatin1Char('\t'));
        if (c.size() < 6 || c[0].startsWith(QLatin1Char('#')))
            continue;
        points.push_back({c[0].toDouble(), c[1].toDouble(), c[2].toDouble(), c[3].toDouble(), c[4].toDouble(),
                          c[5].toDouble()});
    }
    return points;
}

}  // namespace calfixture
