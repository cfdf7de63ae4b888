// A map "Wald.bmp" (1000 × 750) with its entry table and one of the two GPS
// fixture calibrations (tests/fixtures/gps, both WGS-84): a UTM zone-32 grid
// at 10 m per pixel, or a geographic grid of straight, evenly spaced lines.
// The point files, their expected values (gpsbabel's own output) and the
// expected pixels come from that folder.
#pragma once

#include "coordinates/CalFile.h"
#include "coordinates/GridMenus.h"
#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "document/MapWindowFixture.h"
#include "exchange/GpsList.h"
#include "exchange/GpsReading.h"
#include "exchange/frmGPS.h"
#include "exchange/frmWpImport.h"
#include "mapview/Map.h"
#include "platform/runtime/Numbers.h"
#include "support/TestEnv.h"
#include "support/WrittenCalibration.h"

#include <QFile>
#include <QHash>
#include <QPointF>

#include <gtest/gtest.h>

namespace gpsfixture {

inline const QString kGps = QStringLiteral(VK_FIXTURES_DIR "/gps/");

// Fields of a CSV line; quotes around a field are dropped.
inline QStringList csvFields(const QString& line)
{
    QStringList out;
    for (QString f : line.split(QLatin1Char(','))) {
        if (f.startsWith(QLatin1Char('"')) && f.endsWith(QLatin1Char('"')) && f.size() >= 2)
            f = f.mid(1, f.size() - 2);
        out << f;
    }
    return out;
}

// A CSV file of gpsbabel's as records by name: column head -> value.
inline QHash<QString, QHash<QString, QString>> readCsv(const QString& name, const QString& key = QStringLiteral("Name"))
{
    QFile f(kGps + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QHash<QString, QHash<QString, QString>> out;
    if (lines.isEmpty())
        return out;
    const QStringList heads = csvFields(lines[0].trimmed());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = csvFields(lines[i].trimmed());
        QHash<QString, QString> record;
        for (qsizetype c = 0; c < heads.size() && c < cells.size(); ++c)
            record[heads[c]] = cells[c];
        out[record.value(key)] = record;
    }
    return out;
}

// The expected pixel of a point on its map ("geo", "utm32" ...).
inline QPointF expectedPixel(const QString& map, const QString& name)
{
    QFile f(kGps + QStringLiteral("pixels.expected.csv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList c = csvFields(line.trimmed());
        if (c.size() == 4 && c[0] == map && c[1] == name)
            return {c[2].toDouble(), c[3].toDouble()};
    }
    ADD_FAILURE() << "no expected pixel for " << name.toStdString();
    return {};
}

class GpsTest : public fixture::MapWindowTest {
protected:
    // Opens the map with these rows after its header row, then reads the calibration.
    void open(const QString& calibration, const QVector<fixture::Row>& rows = {})
    {
        MapWindowTest::SetUp();
        QVector<fixture::Row> all{fixture::header(mdb)};
        all += rows;
        fixture::makeEntryDb(mdb, all);
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        useCalibration(calibration);
        testenv::host().reset();
    }

    void SetUp() override {}

    // Copies a fixture calibration beside the map (with `from` -> `to`
    // replaced in its text) and reads it.
    void useCalibration(const QString& fixture, const QString& from = {}, const QString& to = {})
    {
        QList<std::pair<QByteArray, QByteArray>> changes;
        if (!from.isEmpty())
            changes.append({from.toLatin1(), to.toLatin1()});
        useCalibration(fixture, changes);
    }

    // The same with several texts replaced, in order.
    void useCalibration(const QString& fixture, const QList<std::pair<QByteArray, QByteArray>>& changes)
    {
        QFile in(kGps + fixture);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        for (const auto& change : changes)
            bytes.replace(change.first, change.second);
        const QString path = dir + QStringLiteral("/Wald.cal");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        coordinates::strCalFile = path;
        ASSERT_TRUE(Read_CalFile());
        Get_GridTyp_Text();
    }

    // The Gauss-Krüger zone-4 map of these tests, as the calibration tool's
    // writer lays it out in the six-digit form older files have: the grid of
    // gps-utm32.cal (R 500000, H 5330000 at (100, 100), 10 m a pixel) on
    // WGS-84, so that the GPS points' expected pixels hold.
    calfile::MetricCalibration gaussKruegerValues() const
    {
        calfile::MetricCalibration v = testenv::metricCalibration(testenv::CalSystem::GaussKruegerSixDigits, map);
        v.easting = 500000;
        v.northing = 5330000;
        v.datum = QStringLiteral("WGS-84");
        v.corners[0] = {QStringLiteral("501000"), QStringLiteral("5329000"), QStringLiteral("200"), QStringLiteral("200")};
        v.corners[1] = {QStringLiteral("505000"), QStringLiteral("5325000"), QStringLiteral("600"), QStringLiteral("600")};
        return v;
    }

    // Writes that calibration (or another of the writer's) beside the map and reads it.
    void useWrittenCalibration(const calfile::MetricCalibration& values)
    {
        const QString path = testenv::writeCalibration(map, values);
        ASSERT_FALSE(path.isEmpty());
        coordinates::strCalFile = path;
        ASSERT_TRUE(Read_CalFile());
        Get_GridTyp_Text();
    }
    void useGaussKrueger() { useWrittenCalibration(gaussKruegerValues()); }

    // Reads a fixture point file into the GPS window.
    forms::frmGPS& read(const QString& file)
    {
        exchange::strImportFile = file.startsWith(QLatin1Char('/')) ? file : kGps + file;
        forms::frmGPS& gps = *::frmGPS;
        gps.show();
        if (file.endsWith(QLatin1String(".trk")))
            gps.Read_Track();
        else
            gps.Read_Wegpunkte();
        return gps;
    }

    static const std::vector<exchange::GpsRow>& rows() { return ::frmGPS->list->rows(); }

    static QList<int> flags()
    {
        QList<int> out;
        for (const exchange::GpsRow& r : rows())
            out << r.flag;
        return out;
    }

    // The rows of MapData after the header row, cells joined by "|".
    QStringList entries() const
    {
        QStringList all = fixture::mapRows(mdb);
        if (!all.isEmpty())
            all.removeFirst();
        return all;
    }
};

}  // namespace gpsfixture
