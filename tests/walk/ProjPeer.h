// PROJ's cs2cs as a peer of the walk's read-out: positions converted by an
// outside program, asked once for each set of positions and kept, so the
// walk stays fast. Where cs2cs is not installed the peer says so once and
// every conversion comes back empty.
#pragma once

#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <utility>
#include <vector>

namespace walkpeer {

using Points = std::vector<std::pair<double, double>>;

inline const char kGeographicWgs84[] = "+proj=longlat +datum=WGS84 +no_defs";
inline const char kUtm32Wgs84[] = "+proj=utm +zone=32 +datum=WGS84 +units=m +no_defs";

// The PROJ definition of a metric system as a map names it: UTM or
// Gauss-Krüger, its zone and datum, and whether its Rechtswert carries the
// zone digit in front. Empty for a datum PROJ is not given here.
inline QString metricDefinition(bool gaussKrueger, int zone, const QString& datum, bool zoneDigit)
{
    QString ellipsoid;
    if (datum.contains(QLatin1String("WGS"), Qt::CaseInsensitive) && datum.contains(QLatin1String("84")))
        ellipsoid = QStringLiteral("+datum=WGS84");
    else if (datum.contains(QLatin1String("Potsdam"), Qt::CaseInsensitive))
        ellipsoid = QStringLiteral("+ellps=bessel +towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7");
    if (ellipsoid.isEmpty() || zone <= 0 || zone > 60)
        return {};
    if (!gaussKrueger)
        return QStringLiteral("+proj=utm +zone=%1 %2 +units=m +no_defs").arg(zone).arg(ellipsoid);
    const double falseEasting = (zoneDigit ? zone * 1000000.0 : 0) + 500000;
    return QStringLiteral("+proj=tmerc +lat_0=0 +lon_0=%1 +k=1 +x_0=%2 +y_0=0 %3 +units=m +no_defs")
        .arg(zone * 3).arg(falseEasting, 0, 'f', 0).arg(ellipsoid);
}

inline QString geographicDefinition(const QString& datum)
{
    return datum.contains(QLatin1String("WGS"), Qt::CaseInsensitive) && datum.contains(QLatin1String("84"))
               ? QString::fromLatin1(kGeographicWgs84)
               : QString();
}

class Cs2cs {
public:
    // Whether cs2cs is on the PATH; the first answer "no" is printed once.
    bool available()
    {
        if (!looked_) {
            looked_ = true;
            program_ = QStandardPaths::findExecutable(QStringLiteral("cs2cs"));
            if (program_.isEmpty())
                std::fprintf(stderr, "random walk: no cs2cs on the PATH, the read-out is not compared with PROJ "
                                     "(scripts/install-deps installs proj-bin)\n");
        }
        return !program_.isEmpty();
    }

    // The positions from one system into another; empty when cs2cs is
    // missing or failed. Each set of positions is converted once.
    Points convert(const QString& from, const QString& to, const Points& in)
    {
        if (!available() || from.isEmpty() || to.isEmpty())
            return {};
        QByteArray input;
        for (const auto& [a, b] : in)
            input += QByteArray::number(a, 'f', 9) + ' ' + QByteArray::number(b, 'f', 9) + '\n';
        const QString key = from + QLatin1Char('|') + to + QLatin1Char('|') + QString::fromLatin1(input);
        if (const auto kept = cache_.constFind(key); kept != cache_.constEnd())
            return *kept;
        QStringList args{QStringLiteral("-f"), QStringLiteral("%.9f")};
        args += from.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        args << QStringLiteral("+to");
        args += to.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        Points out;
        QProcess p;
        p.start(program_, args);
        if (p.waitForStarted(30000)) {
            p.write(input);
            p.closeWriteChannel();
            if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                for (const QString& line :
                     QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                    const QStringList f = line.simplified().split(QLatin1Char(' '));
                    bool okA = false, okB = false;
                    const double a = f.value(0).toDouble(&okA), b = f.value(1).toDouble(&okB);
                    if (!okA || !okB)
                        break;
                    out.emplace_back(a, b);
                }
        }
        if (out.size() != in.size())
            out.clear();
        cache_.insert(key, out);
        return out;
    }

private:
    bool looked_ = false;
    QString program_;
    QHash<QString, Points> cache_;
};

}  // namespace walkpeer
