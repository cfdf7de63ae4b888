// The surfaces shared drawing procedures name by text (`DrawTarget`): the
// map window, printer, export picture and preview page register here while
// they exist, and the procedures look them up by the original's names.
#pragma once

#include <QString>

namespace gdi {

class Surface;

// The names a surface registers under.
namespace target {
inline const QString Map = QStringLiteral("Map");
inline const QString Printer = QStringLiteral("Printer");
inline const QString Picture = QStringLiteral("frmBMP.pic");
inline const QString PageView = QStringLiteral("PageView");
}  // namespace target

// Registers the surface under one of the names above, replacing whatever was
// registered there. A surface leaves the registry when it is destroyed.
void registerDrawTarget(const QString& name, Surface* surface);
void unregisterDrawTarget(Surface* surface);

// The surface a name selects: "Map", "Printer" or "Druck", "frmBMP.pic" or
// "Bild", "PageView"; compared with capitals counting. Null for any other
// name or when nothing is registered.
Surface* drawTarget(const QString& name);

// The figure renderer's numbers: 1 map, 2 bitmap, 3 printer.
Surface* drawTarget(int number);

}  // namespace gdi
