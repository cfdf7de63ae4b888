// The calibration being made: the reference points and the metric grid's
// values, as module state of the tool's geometry module, and the procedures
// of that module that the map window and the redraw call.
//
// Least forms until their issues land: the calibration-file reader finds no
// file, the grid and graticule drawers draw nothing, the point reset only
// empties the points.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace tiklon {

// One reference point.
struct GeoRfptRecord {
    qint32 xPix = 0;  // map pixel; 0: not placed
    qint32 yPix = 0;
    qint32 xTxt = 0;  // map pixel of the label's top-left corner
    qint32 yTxt = 0;
    double Lon = 0;
    double Lat = 0;
    QString InfoText;  // the label: lines joined by CR LF
    QString LonText;
    QString LatText;
};

// P1 to P9 at indexes 1 to 9 (0 to 4 after a metric calibration file).
inline std::vector<GeoRfptRecord> arrGeoRfPkt;

// One reference point as the calibration dialog's point chooser shows it.
struct RefPointRecord {
    QString Name;  // "P1" to "P9"
    bool Defined = false;  // taken or completed
    // The point's hit rectangle in the chooser; -1 where the scheme draws none.
    std::int16_t xPic1 = 0;
    std::int16_t yPic1 = 0;
    std::int16_t xPic2 = 0;
    std::int16_t yPic2 = 0;
};

// P1 to P9 at indexes 1 to 9; empty until Dim_Geo_Linien creates them.
inline std::vector<RefPointRecord> arrRefPkt;

// The metric grid.
inline qint32 nGridXmap = 0;  // map pixel of the grid's reference point
inline qint32 nGridYmap = 0;
inline qint32 nGridX0 = 0;  // its easting and northing, metres
inline qint32 nGridY0 = 0;
inline qint32 nGridX1 = 0;  // its window position, written by the redraw
inline qint32 nGridY1 = 0;
inline float dGridXline = 0;  // spacing of the lines, map pixels
inline float dGridYline = 0;
inline qint32 nGwidth = 0;  // spacing of the lines, metres
inline double dInclin = 0;  // tangent of the grid's rotation
inline double dGridDist = 0;  // metres per map pixel, written by the redraw
// The grid's look.
inline std::int16_t nGridHG = 0;  // standard colour of the lines
inline std::int16_t nGridLnStil = 0;  // draw style of the lines
inline bool bGridTransparent = false;
inline std::int16_t nGridRA = 0;  // line width, pixels

// Creates the points afresh: indexes 0 to 9, none placed or defined.
void Dim_Geo_Linien();
// Clears every reference point; with `ask` only after Yes to the question.
// Waits for the calibration model for the rest of its work (the graticule
// courses, the grid kind and menus, the dialog's input, the redraw).
void Reset_RefPoints(bool ask);
// Looks for the map's calibration file and reads it; true when one was
// read. Waits for the calibration-file reader: finds no file yet.
bool Load_CalFile();
// Reads strCalFile into the calibration; true when it was read. Waits for
// the calibration-file reader: reads nothing yet.
bool Read_CalFile();
// Marks the geographic position (lon, lat) on the map and gives its map
// pixel. Waits for the graticule model: marks nothing and leaves x, y.
void Mark_GeoPosition(float lon, float lat, qint32& x, qint32& y);
// The metric grid's lines and labels on the target "Map". Waits for the
// metric grid drawing: draws nothing yet.
void Draw_GridLabels(const QString& target, qint32 x1, qint32 y1, float xLine, float yLine, qint32 x0, qint32 y0);
// The graticule of a geographic calibration. Waits for the graticule
// drawing: draws nothing yet.
void Draw_GeoGrid();

}  // namespace tiklon
