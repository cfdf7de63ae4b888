#include "document/MapResolution.h"

#include "common/BitmapResolution.h"
#include "document/EntryDatabase.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "printing/Printer.h"

namespace doc {

namespace {

constexpr double TwipsPerMillimetre = 1440.0 / 25.4;

// Pixels per metre of an image `pixels` wide at the printer's resolution,
// computed as width over its printed length in millimetres.
qint32 printerPelsPerMeter(qint32 pixels, double twipsPerPixel)
{
    const double millimetres = pixels * twipsPerPixel / TwipsPerMillimetre;
    if (millimetres <= 0)
        throw vb::VbError(11, vb::errorText(11));
    return vb::CLng(double(pixels) * 1000.0 / millimetres);
}

}  // namespace

bool Check_BitmapAufloesung(const QString& strPath)
{
    forms::Map& map = *::Map;
    map.XPelsPerMeter = 0;
    map.YPelsPerMeter = 0;
    map.Resolve = true;

    const bitmapres::MapHeader header = bitmapres::readMapHeader(strPath);
    if (!header.isBitmap)
        return false;
    // A field the file is too short for is a failed read: skipped.
    const bool sized = bitmapres::takeMapHeader(header, nMapWidth, nMapHeight, map.XPelsPerMeter, map.YPelsPerMeter);

    if (map.XPelsPerMeter < 10) {
        // No usable resolution in the header: the printer's.
        vb::ignoreErrors([&] { map.XPelsPerMeter = printerPelsPerMeter(nMapWidth, Printer.TwipsPerPixelX()); });
        vb::ignoreErrors([&] { map.YPelsPerMeter = printerPelsPerMeter(nMapHeight, Printer.TwipsPerPixelY()); });
        return sized;
    }
    if (bitmapres::warnIfDistorted(strPath, map.XPelsPerMeter, map.YPelsPerMeter))
        map.Resolve = false;
    return sized;
}

}  // namespace doc
