// The five demo entry tables that the recent-maps log offers with the example
// map: texts, symbols and a scale bar, each table showing what its name says.
#pragma once

#include "ExampleMap.h"

#include <QPoint>
#include <QString>

#include <vector>

namespace examples {

// One row of MapData, fields in table order.
struct Row {
    QString id;
    QString eintrag;
    QString schrift;
    int groesse = 0;
    int vg = 0;
    int hg = 0;
    int ra = 0;
    int xmap = 0;
    int ymap = 0;
    int xline = 0;
    int yline = 0;
    int typ = 0;
};

// The point table of a line or area entry: its vertices in map pixels.
struct PointTable {
    QString name;
    std::vector<QPoint> vertices;
};

struct DemoTable {
    QString fileName;       // in the examples folder, UTF-8 on disk
    std::vector<Row> rows;  // the entries, without the header row
    std::vector<PointTable> pointTables = {};
};

// The header row of a table made for the example map: its pixel size, its
// name, the table's own name as save target, landscape, print factor 1,
// coordinate grid shown. Both names are relative to the program folder
// ("Beispiele/..."), so that no copy of the program folder names a file of
// another one: loading a table compares only the map's file name and size.
Row headerRow(const QString& tableName);

// The five tables, in the order of the recent-maps log.
std::vector<DemoTable> demoTables(const Landmarks& landmarks);

}  // namespace examples
