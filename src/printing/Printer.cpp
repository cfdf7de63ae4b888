#include "printing/Printer.h"

#include "platform/runtime/SharedState.h"
#include "platform/runtime/VbError.h"

printing::PrinterObject Printer;

namespace {
const bool registered = vb::registerSharedState([] { Printer.reset(); });
}  // namespace

namespace printing {

void PrinterObject::setOrientation(int orientation)
{
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape)
        throw vb::VbError(380, QStringLiteral("Unzulässiger Eigenschaftswert"));
    orientation_ = orientation;
}

}  // namespace printing
