// An opened map "Wald.bmp" with its entry table, and calibration files
// written beside it, for the tests of the calibration reader.
#pragma once

#include "coordinates/CalFile.h"
#include "coordinates/GridState.h"
#include "document/MapOpening.h"
#include "document/MapWindowFixture.h"
#include "platform/runtime/Cp1252.h"
#include "support/TestEnv.h"

#include <QFile>

namespace calfixture {

inline const QString kFixtures = QStringLiteral(VK_FIXTURES_DIR "/calibration/");

class CalTest : public fixture::MapWindowTest {
protected:
    void SetUp() override { openWith(-1); }

    // Opens the map; its header row's Typ says whether the grid is shown.
    void openWith(int headerTyp)
    {
        MapWindowTest::SetUp();
        fixture::makeEntryDb(mdb, {fixture::header(mdb, 1, 1000, headerTyp)});
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        testenv::host().reset();
    }

    // Writes the lines, each ended by CR LF, as the calibration file of the map.
    QString write(const QStringList& lines, const QString& name = QStringLiteral("Wald.cal"))
    {
        QByteArray bytes;
        for (const QString& l : lines)
            bytes += vb::cp1252::encode(l) + "\r\n";
        const QString path = dir + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }

    // Copies a fixture beside the map.
    QString copy(const QString& fixture, const QString& name = QStringLiteral("Wald.cal"))
    {
        const QString path = dir + QLatin1Char('/') + name;
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(kFixtures + fixture, path));
        return path;
    }

    bool read(const QString& path)
    {
        coordinates::strCalFile = path;
        return Read_CalFile();
    }
};

// A valid metric file's lines, with `extra` before its end.
inline QStringList metricLines(const QStringList& extra = {})
{
    QStringList lines{QStringLiteral("ID = UTM - Koordinaten für Karte: Wald.bmp"),
                      QStringLiteral("Grid = UTM Zone:32 Mittelmeridian:9 D:WGS 84 R: 500000 H: 5000000"),
                      QStringLiteral("Inclin =  .01"),
                      QStringLiteral("Gwidth =  1000"),
                      QStringLiteral("Xline = 100"),
                      QStringLiteral("Yline = 100")};
    return lines + extra;
}

}  // namespace calfixture
