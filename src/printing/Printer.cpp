#include "printing/Printer.h"

#include "platform/runtime/Screen.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/VbError.h"

#include <QPrinter>
#include <QPrinterInfo>

printing::PrinterObject Printer;

namespace {
const bool registered = vb::registerSharedState([] { Printer.reset(); });
}  // namespace

namespace printing {

namespace {
// Dots per inch of the default printer; 0 when none is set up.
int printerDpi()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return 0;
    QPrinter printer(info, QPrinter::HighResolution);
    return printer.resolution();
}
}  // namespace

double PrinterObject::TwipsPerPixelX() const
{
    const int dpi = printerDpi();
    return dpi > 0 ? 1440.0 / dpi : vb::TwipsPerPixelX();
}

double PrinterObject::TwipsPerPixelY() const
{
    const int dpi = printerDpi();
    return dpi > 0 ? 1440.0 / dpi : vb::TwipsPerPixelY();
}

void PrinterObject::setOrientation(int orientation)
{
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape)
        throw vb::VbError(380, QStringLiteral("Unzulässiger Eigenschaftswert"));
    orientation_ = orientation;
}

}  // namespace printing
