#include "platform/ui/PrinterSetup.h"

#include "platform/runtime/SharedState.h"
#include "platform/runtime/VbError.h"

#include <QApplication>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

namespace ui {

namespace {

std::function<bool(PrinterSetupRequest&)>& handler()
{
    static std::function<bool(PrinterSetupRequest&)> h;
    return h;
}

QPrinter* programPrinter_ = nullptr;

const bool printerSetupRegistered = vb::registerSharedState([] { handler() = {}; });

bool qtDialog(PrinterSetupRequest& request)
{
    QPrinter own;
    QPrinter* given = request.printer ? request.printer : programPrinter();
    QPrinter& printer = given ? *given : own;
    printer.setPageOrientation(request.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Druckereinrichtung"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    request.deviceName = printer.outputFormat() == QPrinter::PdfFormat ? QString() : printer.printerName();
    return true;
}

}  // namespace

bool printerSetupDialog(PrinterSetupRequest& request)
{
    const bool chosen = handler() ? handler()(request) : qtDialog(request);
    if (!chosen && request.cancelError)
        throw vb::VbError(vb::err::DialogCancel, QStringLiteral("Abbrechen wurde gewählt."));
    return chosen;
}

void setProgramPrinter(QPrinter* printer)
{
    programPrinter_ = printer;
}

QPrinter* programPrinter()
{
    return programPrinter_;
}

void setPrinterSetupHandler(std::function<bool(PrinterSetupRequest&)> h)
{
    handler() = std::move(h);
}

}  // namespace ui
