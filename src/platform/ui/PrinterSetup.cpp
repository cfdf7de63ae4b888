/*
 * Lets the user choose a printer, paper and orientation and writes the answers into the caller's
 * request. printerSetupDialog is the way in: it passes the request to the installed handler or,
 * with none, to the Qt dialog, and turns a cancelled answer into an error if the request wants
 * one. The handler and the program's printer are process-wide state, so they must be set before
 * the call that is to use them. The Qt dialog only reads the printer; applying the choice is left
 * to the caller.
 */
#include "platform/ui/PrinterSetup.h"

#include "platform/runtime/SharedState.h"
#include "platform/ui/Forms.h"
#include "platform/runtime/VbError.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// A local static is built on first use, so code run during static initialisation can reach it in
// any order.
std::function<bool(PrinterSetupRequest&)>& handler()
{
    static std::function<bool(PrinterSetupRequest&)> h;
    return h;
}

// Borrowed, never deleted here: whoever destroys the printer must set null first.
QPrinter* programPrinter_ = nullptr;

const bool printerSetupRegistered = vb::registerSharedState([] { handler() = {}; });

// Page set-up chooses the printer and the orientation only: it prints
// nothing, so it has no print button and never asks for an output file.
bool qtDialog(PrinterSetupRequest& request)
{
    QPrinter* given = request.printer ? request.printer : programPrinter();
    const bool pdf = !given || given->outputFormat() == QPrinter::PdfFormat;

    // Lives on the stack and owns the widgets below, so nothing needs deleting and the answers
    // must be read before returning.
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("dlgDruckformat"));
    dialog.setWindowTitle(QStringLiteral("Druckformat"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    auto* printers = new QComboBox(&dialog);
    printers->setObjectName(QStringLiteral("cboDrucker"));
    // The PDF output has no system name: its entry hands back an empty one.
    if (pdf)
        printers->addItem(QStringLiteral("PDF-Datei"), QString());
    // With no printer at all pdf is true, so given is not null where it is dereferenced.
    const QString current = pdf ? QString() : given->printerName();
    // When no name matches, the combo box stays on its first entry, which for PDF output is the
    // PDF one.
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        printers->addItem(name, name);
        if (name == current)
            printers->setCurrentIndex(printers->count() - 1);
    }
    form->addRow(QStringLiteral("Drucker:"), printers);
    // The usual papers, and the preset one when it is none of them.
    auto* papers = new QComboBox(&dialog);
    papers->setObjectName(QStringLiteral("cboPapier"));
    for (QPageSize::PageSizeId id : {QPageSize::A5, QPageSize::A4, QPageSize::A3, QPageSize::Letter,
                                     QPageSize::Legal}) {
        const QPageSize paper(id);
        papers->addItem(paper.name(), QVariant::fromValue(paper));
        if (request.paper.isValid() && paper.isEquivalentTo(request.paper))
            papers->setCurrentIndex(papers->count() - 1);
    }
    // Without a match the box still stands on A5, its first entry. A preset of 100 × 150 mm
    // differs from that, so it is added as a sixth entry and selected.
    if (request.paper.isValid() && !papers->currentData().value<QPageSize>().isEquivalentTo(request.paper)) {
        const QSizeF mm = request.paper.size(QPageSize::Millimeter);
        papers->addItem(QStringLiteral("%1 × %2 mm").arg(mm.width()).arg(mm.height()),
                        QVariant::fromValue(request.paper));
        papers->setCurrentIndex(papers->count() - 1);
    }
    form->addRow(QStringLiteral("Papierformat:"), papers);
    layout->addLayout(form);
    auto* box = new QGroupBox(QStringLiteral("Ausrichtung"), &dialog);
    auto* boxLayout = new QVBoxLayout(box);
    auto* portrait = new QRadioButton(QStringLiteral("Hochformat"), box);
    portrait->setObjectName(QStringLiteral("optHoch"));
    auto* landscape = new QRadioButton(QStringLiteral("Querformat"), box);
    landscape->setObjectName(QStringLiteral("optQuer"));
    boxLayout->addWidget(portrait);
    boxLayout->addWidget(landscape);
    (request.orientation == 2 ? landscape : portrait)->setChecked(true);
    layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // Shown as the program's own modal windows are, and waited for.
    dialog.setResult(QDialog::Rejected);
    showModalAndWait(&dialog);
    if (dialog.result() != QDialog::Accepted)
        return false;
    // Written only after OK, so cancelling leaves the request as it was. A preset orientation of 0
    // showed portrait and comes back as 1.
    request.orientation = landscape->isChecked() ? 2 : 1;
    request.deviceName = printers->currentData().toString();
    request.paper = papers->currentData().value<QPageSize>();
    return true;
}

}  // namespace

// With cancelError set, a cancelled dialog throws instead of returning false, whether the handler
// or the Qt dialog answered.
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
