// What the exchange benchmarks share: a map of 6000 × 4000 pixels whose
// entry table holds a header row and `entries` random text entries, under a
// metric grid (UTM 20 or Gauss-Krüger 22) at 2 m per pixel with its
// reference pixel (0, 0) at R 500000, H 5340000.
#pragma once

#include "coordinates/GridMenus.h"
#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"

#include "BenchApp.h"
#include "BenchMapData.h"

#include <random>

namespace bench {

inline void makeMetricMap(const QString& mdbPath, dao::Database& db, int entries, int grid, int zone,
                          std::mt19937& rng)
{
    ensureApp();
    doc::nMapWidth = 6000;
    doc::nMapHeight = 4000;
    makeMapDataTable(mdbPath, db);
    db.Execute(QStringLiteral("INSERT INTO MapData VALUES ('!Unbekannt', '', 'Karte.bmp', 0, 0, 0, 0, 6000, 4000, 1, 1000, -1)"));
    std::uniform_int_distribution<int> px(0, 5999), py(0, 3999);
    for (int i = 0; i < entries; ++i)
        db.Execute(QStringLiteral("INSERT INTO MapData VALUES ('Text', 'Eintrag %1', 'Arial', 10, 0, 15, 0, %2, %3, %2, %3, 1)")
                       .arg(i)
                       .arg(px(rng))
                       .arg(py(rng)));
    doc::rsMapData = db.OpenRecordset(QStringLiteral("MapData"));
    frmMDI.get();
    Map->Grid = std::int16_t(grid);
    coordinates::nGridXmap0 = coordinates::nGridXmap = 0;
    coordinates::nGridYmap0 = coordinates::nGridYmap = 0;
    coordinates::nGridRechts = 500000;
    coordinates::nGridHoch = 5340000;
    coordinates::dInclin = 0;
    coordinates::dMeterPerPix = 2;
    coordinates::nGridZone = std::int16_t(zone);
    coordinates::strKartendatum = QStringLiteral("WGS-84");
    Get_GridTyp_Text();
}

}  // namespace bench
