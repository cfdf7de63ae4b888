/*
 * Twips and pixels convert through one factor per axis: 1440 divided by the primary screen's
 * logical dpi, read anew at each call. At 120 dpi a pixel is 12 twips, so 300 twips give 25
 * pixels. Results stay fractional; rounding is left to the caller.
 */
#include "platform/runtime/Screen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace vb {

namespace {
constexpr double kTwipsPerInch = 1440.0;

double logicalDpi(bool across)
{
    // The cast gives null when there is no application object or only a console one, so no screen
    // is asked for then.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    if (!screen)
        return 96.0;
    const double dpi = across ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? dpi : 96.0;
}
}  // namespace

double TwipsPerPixelX()
{
    return kTwipsPerInch / logicalDpi(true);
}

double TwipsPerPixelY()
{
    return kTwipsPerInch / logicalDpi(false);
}

double twipsToPixelsX(double twips)
{
    return twips / TwipsPerPixelX();
}

double twipsToPixelsY(double twips)
{
    return twips / TwipsPerPixelY();
}

double pixelsToTwipsX(double pixels)
{
    return pixels * TwipsPerPixelX();
}

double pixelsToTwipsY(double pixels)
{
    return pixels * TwipsPerPixelY();
}

void DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace vb
