/*
 * Collects a bitmap map's size and resolution and warns when its horizontal and vertical
 * resolutions disagree. readMapHeader turns the raw header into optional fields, takeMapHeader
 * copies those present into the caller's variables, and warnIfDistorted compares the two
 * resolutions through dpiOf. The functions share no state, so the caller carries the values from
 * one step to the next.
 */
#include "common/BitmapResolution.h"

#include "platform/gdi/BmpFile.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/UiHost.h"

#include <cstdlib>
#include <limits>

namespace bitmapres {

namespace {

using vb::CR;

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

// A file that cannot be opened gives an empty result without a message; only an opened file that
// is no bitmap brings up the box. The most negative qint32 has no positive counterpart, so such a
// height becomes 0 instead of going through std::abs.
MapHeader readMapHeader(const QString& path)
{
    MapHeader result;
    const gdi::BmpHeader header = gdi::readBmpHeader(path);
    if (!header.opened)
        return result;
    if (!header.isBitmap) {
        vb::MsgBox(path + CR + QStringLiteral("Keine Bitmap!") + CR, ui::vbExclamation, QStringLiteral("Hinweis"));
        return result;
    }
    result.isBitmap = true;
    result.width = header.width;
    // A bitmap stored top-down has a negative height; its size is the same.
    if (header.height)
        result.height = *header.height == std::numeric_limits<qint32>::min() ? 0 : std::abs(*header.height);
    result.xPelsPerMeter = header.xPelsPerMeter;
    result.yPelsPerMeter = header.yPelsPerMeter;
    return result;
}

bool takeMapHeader(const MapHeader& header, qint32& width, qint32& height, qint32& xPelsPerMeter,
                   qint32& yPelsPerMeter)
{
    if (header.width)
        width = *header.width;
    if (header.height)
        height = *header.height;
    if (header.xPelsPerMeter)
        xPelsPerMeter = *header.xPelsPerMeter;
    if (header.yPelsPerMeter)
        yPelsPerMeter = *header.yPelsPerMeter;
    // The resolutions do not count here: a header with both sizes but no resolution still returns
    // true.
    return header.width && header.height;
}

std::int16_t dpiOf(qint32 pelsPerMeter)
{
    // 11811 pixels per metre give 300.08, so 300 dpi. The product is a double, so only the
    // conversion to 16 bits can overflow.
    return vb::CInt(pelsPerMeter * 2.54065 / 100.0);
}

bool warnIfDistorted(const QString& path, qint32 xPelsPerMeter, qint32 yPelsPerMeter)
{
    // Equal raw values need no conversion. Only the horizontal value has a lower limit, so a
    // vertical 0 beside 11811 still leads to the warning.
    if (xPelsPerMeter < 10 || xPelsPerMeter == yPelsPerMeter)
        return false;
    std::int16_t xDpi = 0;
    std::int16_t yDpi = 0;
    // Each conversion is guarded separately, so a failure in one leaves its 0 and does not stop
    // the other.
    vb::ignoreErrors([&] { xDpi = dpiOf(xPelsPerMeter); });
    vb::ignoreErrors([&] { yDpi = dpiOf(yPelsPerMeter); });
    // Small differences vanish in the rounding: 11811 and 11800 both become 300 and give no
    // warning. Two values that both fail to convert are also equal, at 0.
    if (xDpi == yDpi)
        return false;
    vb::MsgBox(distortionWarning(path, xPelsPerMeter, xDpi, yPelsPerMeter, yDpi), ui::vbExclamation,
               QStringLiteral("Hinweise"));
    return true;
}

}  // namespace bitmapres
