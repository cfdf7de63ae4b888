#include "document/MapResolution.h"

#include "document/EntryDatabase.h"
#include "mapview/Map.h"
#include "platform/gdi/BmpFile.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/UiHost.h"
#include "printing/Printer.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace doc {

namespace {

const QString CR = QStringLiteral("\r");
constexpr double TwipsPerMillimetre = 1440.0 / 25.4;

// Dots per inch as the distortion warning shows them; the factor is the
// program's own (not 2.54). Overflow is error 6.
std::int16_t dpiOf(qint32 pelsPerMeter)
{
    return vb::CInt(pelsPerMeter * 2.54065 / 100.0);
}

// Pixels per metre of an image `pixels` wide at the printer's resolution,
// computed as width over its printed length in millimetres.
qint32 printerPelsPerMeter(qint32 pixels, double twipsPerPixel)
{
    const double millimetres = pixels * twipsPerPixel / TwipsPerMillimetre;
    if (millimetres <= 0)
        throw vb::VbError(11, vb::errorText(11));
    return vb::CLng(double(pixels) * 1000.0 / millimetres);
}

QString distortionWarning(const QString& path, qint32 xPels, std::int16_t xDpi, qint32 yPels, std::int16_t yDpi)
{
    QString s;
    s += path + CR;
    s += QStringLiteral("Die Karte ist verzerrt.") + CR + CR;
    s += QStringLiteral("Ursache:") + CR;
    s += QStringLiteral("Der Scanner, mit dem die Karte eingelesen wurde,") + CR;
    s += QStringLiteral("arbeitet mit unterschiedlicher Bildauflösung in horizontaler und vertikaler Richtung.") + CR;
    s += QStringLiteral("Horizontale Auflösung der Karte: \t") + vb::Str(xPels)
        + QStringLiteral(" Bildpunkte pro Meter = ") + vb::Str(xDpi) + QStringLiteral(" dpi") + CR;
    s += QStringLiteral("Vertikale Auflösung der Karte:   \t") + vb::Str(yPels)
        + QStringLiteral(" Bildpunkte pro Meter = ") + vb::Str(yDpi) + QStringLiteral(" dpi") + CR + CR;
    s += QStringLiteral("Folge:") + CR;
    s += QStringLiteral("VELKOR kann Entfernungen und Flächengrößen nicht genau berechnen.") + CR + CR;
    s += QStringLiteral("Abhilfe:") + CR;
    s += QStringLiteral("1. Die allermeisten Scanner arbeiten mit gleicher horizontaler und vertikaler Bildauflösung.")
        + CR;
    s += QStringLiteral("Bitte lesen Sie die Anleitung des Scanners zum Thema 'Bildauflösung'.") + CR + CR;
    s += QStringLiteral("2. Möglicherweise hat das verwendete Grafikprogramm beim Einscannen") + CR;
    s += QStringLiteral("falsche Angaben in den Informationsteil der Bilddatei (Karte) geschrieben.") + CR;
    s += QStringLiteral("Scannen Sie die Karte mit einem anderen Grafikprogramm.") + CR;
    return s;
}

}  // namespace

bool Check_BitmapAufloesung(const QString& strPath)
{
    forms::Map& map = *::Map;
    map.XPelsPerMeter = 0;
    map.YPelsPerMeter = 0;
    map.Resolve = true;

    const gdi::BmpHeader header = gdi::readBmpHeader(strPath);
    if (!header.opened)
        return false;
    if (!header.isBitmap) {
        vb::MsgBox(strPath + CR + QStringLiteral("Keine Bitmap!") + CR, ui::vbExclamation, QStringLiteral("Hinweis"));
        return false;
    }

    // A field the file is too short for is a failed read: skipped.
    if (header.width)
        nMapWidth = *header.width;
    // A bitmap stored top-down has a negative height; its size is the same.
    if (header.height)
        nMapHeight = header.height == std::numeric_limits<qint32>::min() ? 0 : std::abs(*header.height);
    if (header.xPelsPerMeter)
        map.XPelsPerMeter = *header.xPelsPerMeter;
    if (header.yPelsPerMeter)
        map.YPelsPerMeter = *header.yPelsPerMeter;
    const bool sized = header.width && header.height;

    if (map.XPelsPerMeter < 10) {
        // No usable resolution in the header: the printer's.
        vb::ignoreErrors([&] { map.XPelsPerMeter = printerPelsPerMeter(nMapWidth, Printer.TwipsPerPixelX()); });
        vb::ignoreErrors([&] { map.YPelsPerMeter = printerPelsPerMeter(nMapHeight, Printer.TwipsPerPixelY()); });
        return sized;
    }

    if (map.XPelsPerMeter != map.YPelsPerMeter) {
        std::int16_t xDpi = 0;
        std::int16_t yDpi = 0;
        vb::ignoreErrors([&] { xDpi = dpiOf(map.XPelsPerMeter); });
        vb::ignoreErrors([&] { yDpi = dpiOf(map.YPelsPerMeter); });
        if (xDpi != yDpi) {
            map.Resolve = false;
            vb::MsgBox(distortionWarning(strPath, map.XPelsPerMeter, xDpi, map.YPelsPerMeter, yDpi),
                       ui::vbExclamation, QStringLiteral("Hinweise"));
        }
    }
    return sized;
}

}  // namespace doc
