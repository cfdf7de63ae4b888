// Drawn grid lines stored as the grid construction leaves them, for the
// tests that draw or print them.
#pragma once

#include "coordinates/GeoModel.h"

#include <vector>

namespace gridlines {

// Stores lines of either family, each a list of map pixels, with the
// labels "B1", "B2" … and "L1", "L2" …; a line whose first point is (0, 0)
// and whose last x is 0 stands for a line that is not drawn (blank label).
// endMarker closes each course with the -10000 pair.
inline void store(const std::vector<std::vector<coordinates::GridPoint>>& latitude,
                       const std::vector<std::vector<coordinates::GridPoint>>& longitude, bool endMarker = false)
{
    using namespace coordinates;
    auto fill = [&](const std::vector<std::vector<GridPoint>>& lines, std::vector<std::vector<GridPoint>>& points,
                    std::vector<GridLabelRecord>& labels, const char* letter) {
        points.assign(1, {});
        labels.assign(1, GridLabelRecord{});
        int k = 0;
        for (const std::vector<GridPoint>& line : lines) {
            std::vector<GridPoint> p{GridPoint{}};
            p.insert(p.end(), line.begin(), line.end());
            if (endMarker)
                p.push_back(GridPoint{kLineEnd, kLineEnd});
            points.push_back(p);
            GridLabelRecord rec;
            rec.Text = line.empty() || (line[0].x == 0 && line[0].y == 0 && line.back().x == 0)
                           ? QString(15, QLatin1Char(' '))
                           : fixedText(QLatin1String(letter) + QString::number(++k), 15);
            labels.push_back(rec);
        }
    };
    fill(latitude, arrBPunkte, arrBText, "B");
    fill(longitude, arrLPunkte, arrLText, "L");
    arrBParm.assign(2, GeoLineParam{});
    arrLParm.assign(2, GeoLineParam{});
    arrBParm[1].S = 100;
    arrBParm[1].N = 1;
    arrBParm[1].T = 1;
}

}  // namespace gridlines
