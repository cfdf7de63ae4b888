// The example map: a painted field map of a small valley, and the places on
// it that the demo tables label.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

namespace examples {

// Size and resolution of the example map: about 13.5 x 10 cm at 300 dpi.
inline constexpr int kMapWidth = 1600;
inline constexpr int kMapHeight = 1200;
inline constexpr double kMapDpi = 300.0;

// The map's scale is 1 : 5000, so 100 m in nature are this many pixels.
inline constexpr double kPixelsPer100m = 100.0 / 5000.0 * 1000.0 / 25.4 * kMapDpi;

// Places on the map, in map pixels, so that the tables' labels sit on what
// they name.
namespace place {
inline constexpr QPoint forest{250, 250};        // inside the beech wood
inline constexpr QPoint hut{300, 330};           // the forest hut
inline constexpr QPoint pond{1060, 680};         // middle of the pond
inline constexpr QPoint streamUpper{1215, 300};  // the brook above the pond
inline constexpr QPoint streamLower{640, 1030};  // the brook below the pond
inline constexpr QPoint bridge{878, 905};        // where the road crosses the brook
inline constexpr QPoint farm{1330, 930};         // the farmstead
inline constexpr QPoint chapel{548, 968};        // the chapel
inline constexpr QPoint upperMeadow{820, 300};   // meadow between wood and brook
inline constexpr QPoint lowerMeadow{380, 760};   // meadow below the wood
inline constexpr QPoint fieldWest{150, 1080};    // arable field, lower left
inline constexpr QPoint fieldEast{1000, 1090};   // arable field, below the road
inline constexpr QPoint fieldNorth{1470, 300};   // arable field, upper right
inline constexpr QPoint copse{1500, 1110};       // the small wood, lower right
inline constexpr QPoint roadWest{250, 945};      // the road, west part
inline constexpr QPoint roadEast{1480, 745};     // the road, east part
inline constexpr QPoint forestPath{560, 520};    // the footpath into the wood
inline constexpr QPoint viewpoint{1265, 630};    // a bend of the pond path
inline constexpr QPoint surveyPoint{230, 180};   // the survey point on the hill
}  // namespace place

// Places that follow from the painted lines: where ways cross the brook.
struct Landmarks {
    QPoint roadBridge;
    QPoint footbridge;
};

// Paints the map. The same picture every time: no randomness beyond a fixed
// seed.
QImage paintExampleMap(Landmarks* landmarks = nullptr);

// The picture entry of the demo tables: a view of the pond as a field
// sketch, stored beside the map. The tables name it relative to the program
// folder, so that it is found wherever the program is installed or moved.
inline constexpr QSize kPondPictureSize{150, 100};
inline constexpr char16_t kPondPictureName[] = u"Teich.bmp";
inline constexpr char16_t kPondPictureEntry[] = u"Beispiele/Teich.bmp";
QImage paintPondPicture();

}  // namespace examples
