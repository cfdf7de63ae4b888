#include "printing/Printer.h"

#include "document/MapDocument.h"
#include "mapview/Map.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/PrinterSetup.h"
#include "platform/ui/UiHost.h"
#include "printing/PrintWindows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

printing::PrinterObject Printer;

namespace {
const bool printerRegistered = vb::registerSharedState([] { Printer.reset(); });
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

const QString kPdfName = QStringLiteral("PDF");

// The open map's picture, absolute; "" without a map.
QString openMapPath()
{
    if (!doc::strMapPath.isEmpty() && ::Map.loaded())
        return QFileInfo(vb::inProgramFolder(doc::strMapPath)).absoluteFilePath();
    return {};
}

// Where a PDF is offered when none was printed yet: the open map's folder;
// "" without a map.
QString mapFolder()
{
    const QString map = openMapPath();
    return map.isEmpty() ? QString() : QFileInfo(map).absolutePath();
}

}  // namespace

PrinterObject::PrinterObject() = default;
PrinterObject::~PrinterObject() = default;

// The device is made on first use: a QPrinter needs the application object.
void PrinterObject::setUpDefault()
{
    if (printer_)
        return;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageSize(QPageSize(QPageSize::A4));
        pdfName_ = kPdfName;
    } else {
        printer_->setPrinterName(info.printerName());
    }
    ui::setProgramPrinter(printer_.get());
}

void PrinterObject::useFixedPrinter(QSizeF paperMm, QMarginsF stripsMm, int dpi, const QString& name)
{
    KillDoc();
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setResolution(dpi);
    printer_->setPageSize(QPageSize(paperMm, QPageSize::Millimeter, QStringLiteral("Fest")));
    printer_->setPageOrientation(QPageLayout::Portrait);
    printer_->setPageMargins(stripsMm, QPageLayout::Millimeter);
    pdfName_ = name;
    fixed_ = true;
    ui::setProgramPrinter(printer_.get());
}

void PrinterObject::reset()
{
    KillDoc();
    ui::setProgramPrinter(nullptr);
    printer_.reset();
    scale_ = PrinterScale::Pixels;
    drawWidth_ = 1;
    page_ = 0;
    fixed_ = false;
    pdfName_.clear();
    lastPdf_.clear();
    lastPdfMap_.clear();
}

int PrinterObject::Orientation() const
{
    const_cast<PrinterObject*>(this)->setUpDefault();
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? vbPRORLandscape : vbPRORPortrait;
}

void PrinterObject::setOrientation(int orientation)
{
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape)
        throw vb::VbError(380, QStringLiteral("Unzulässiger Eigenschaftswert"));
    setUpDefault();
    printer_->setPageOrientation(orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

double PrinterObject::perMm(PrinterScale scale) const
{
    switch (scale) {
    case PrinterScale::Millimetres: return 1.0;
    case PrinterScale::Points: return 72.0 / 25.4;
    case PrinterScale::Pixels: break;
    }
    return resolution() / 25.4;
}

int PrinterObject::resolution() const
{
    const_cast<PrinterObject*>(this)->setUpDefault();
    return printer_->resolution();
}

double PrinterObject::ScaleWidth() const
{
    const_cast<PrinterObject*>(this)->setUpDefault();
    return printer_->pageLayout().paintRect(QPageLayout::Millimeter).width() * perMm(scale_);
}

double PrinterObject::ScaleHeight() const
{
    const_cast<PrinterObject*>(this)->setUpDefault();
    return printer_->pageLayout().paintRect(QPageLayout::Millimeter).height() * perMm(scale_);
}

double PrinterObject::PaperWidthTwips() const
{
    const_cast<PrinterObject*>(this)->setUpDefault();
    return printer_->pageLayout().fullRect(QPageLayout::Millimeter).width() * 1440.0 / 25.4;
}

double PrinterObject::PaperHeightTwips() const
{
    const_cast<PrinterObject*>(this)->setUpDefault();
    return printer_->pageLayout().fullRect(QPageLayout::Millimeter).height() * 1440.0 / 25.4;
}

double PrinterObject::mmToDotsX(double mm) const
{
    return mm * resolution() / 25.4;
}

double PrinterObject::mmToDotsY(double mm) const
{
    return mm * resolution() / 25.4;
}

void PrinterObject::setDrawWidth(int dots)
{
    drawWidth_ = std::max(1, dots);
    if (surface_)
        surface_->setDrawWidth(drawWidth_);
}

QString PrinterObject::DeviceName() const
{
    const_cast<PrinterObject*>(this)->setUpDefault();
    if (printer_->outputFormat() == QPrinter::PdfFormat)
        return pdfName_;
    return printer_->printerName();
}

void PrinterObject::followDefaultPrinter()
{
    setUpDefault();
    if (fixed_)
        return;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName() == printer_->printerName())
        return;
    const QPageLayout::Orientation orientation = printer_->pageLayout().orientation();
    printer_->setPrinterName(info.printerName());
    printer_->setPageOrientation(orientation);
}

void PrinterObject::applyChoice(const QString& deviceName, int orientation)
{
    setUpDefault();
    if (!deviceName.isEmpty() && deviceName != DeviceName()) {
        // A name the system does not know stays a name of the PDF output.
        if (printer_->outputFormat() == QPrinter::PdfFormat && QPrinterInfo::printerInfo(deviceName).isNull())
            pdfName_ = deviceName;
        else
            printer_->setPrinterName(deviceName);
    }
    if (orientation == vbPRORPortrait || orientation == vbPRORLandscape)
        setOrientation(orientation);
}

QPageSize PrinterObject::PaperSize() const
{
    const_cast<PrinterObject*>(this)->setUpDefault();
    return printer_->pageLayout().pageSize();
}

void PrinterObject::setPaperSize(const QPageSize& paper)
{
    setUpDefault();
    if (!paper.isValid() || paper.isEquivalentTo(PaperSize()))
        return;
    const QMarginsF strips = printer_->pageLayout().margins(QPageLayout::Millimeter);
    const QPageLayout::Orientation orientation = printer_->pageLayout().orientation();
    printer_->setPageSize(paper);
    printer_->setPageOrientation(orientation);
    printer_->setPageMargins(strips, QPageLayout::Millimeter);
}

gdi::Surface& PrinterObject::surface()
{
    setUpDefault();
    if (!surface_) {
        if (printer_->outputFormat() == QPrinter::PdfFormat) {
            if (printer_->outputFileName().isEmpty())
                printer_->setOutputFileName(vb::inProgramFolder(QStringLiteral("Druck.pdf")));
            // The engine writes the writer's temporary file; the name the
            // user chose gets it only when it is whole (EndDoc).
            pdfTarget_ = printer_->outputFileName();
            pdfFile_ = std::make_unique<vb::FileWriter>(pdfTarget_);
            lastPdf_ = pdfTarget_;
            lastPdfMap_ = openMapPath();
            printer_->setOutputFileName(pdfFile_->tempPath());
        }
        surface_ = std::make_unique<gdi::Surface>(printer_.get());
        surface_->setDrawWidth(drawWidth_);
        gdi::registerDrawTarget(gdi::target::Printer, surface_.get());
        page_ = 1;
    }
    return *surface_;
}

void PrinterObject::NewPage()
{
    if (!surface_)
        return;
    surface_->NewPage();
    ++page_;
}

void PrinterObject::EndDoc()
{
    if (!surface_)
        return;
    surface_->EndDoc();
    const bool sent = surface_->pageSent();
    surface_.reset();
    page_ = 0;
    endPdf(sent);
}

bool PrinterObject::finishDocument(const QString& title)
{
    if (const auto failure = vb::attempt([this] { EndDoc(); })) {
        printRunBox(failure->description() + QStringLiteral("\nDer Druck wurde nicht gesichert."),
                    ui::vbOKOnly + ui::vbCritical, title);
        return false;
    }
    return true;
}

void PrinterObject::KillDoc()
{
    if (!surface_)
        return;
    surface_->KillDoc();
    surface_.reset();
    page_ = 0;
    // A discarded document leaves no half-written PDF behind.
    endPdf(false);
}

void PrinterObject::endPdf(bool keep)
{
    if (!pdfFile_) {
        if (!keep)
            renewDevice();
        return;
    }
    std::unique_ptr<vb::FileWriter> file = std::move(pdfFile_);
    // The device names the user's file again, for the next print's dialog.
    printer_->setOutputFileName(pdfTarget_);
    const QString written = file->tempPath();
    const bool whole = keep && pdfComplete(written);
    // An engine whose write failed once writes nothing ever after: a
    // document not ended whole leaves a fresh device for the next print.
    if (!whole)
        renewDevice();
    // A discarded document, or one without a page, gives no file: the
    // writer removes its temporary file.
    if (!keep)
        return;
    if (!whole) {
        // The engine's own writes are not checked by it: a full disk cuts
        // the file short without a word. Said as the writer says it.
        file->giveUp(diskFull(written) ? ENOSPC : EIO);
    }
    file->commit();
}

// The same printer with the same settings over a new engine.
void PrinterObject::renewDevice()
{
    if (!printer_)
        return;
    const QPrinter& old = *printer_;
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (old.outputFormat() == QPrinter::PdfFormat)
        fresh->setOutputFormat(QPrinter::PdfFormat);
    else
        fresh->setPrinterName(old.printerName());
    fresh->setResolution(old.resolution());
    fresh->setFullPage(old.fullPage());
    fresh->setPageLayout(old.pageLayout());
    fresh->setOutputFileName(old.outputFileName());
    fresh->setDocName(old.docName());
    fresh->setCreator(old.creator());
    fresh->setColorMode(old.colorMode());
    fresh->setCopyCount(old.copyCount());
    fresh->setCollateCopies(old.collateCopies());
    fresh->setDuplex(old.duplex());
    fresh->setPageOrder(old.pageOrder());
    fresh->setPrintRange(old.printRange());
    fresh->setFromTo(old.fromPage(), old.toPage());
    fresh->setPdfVersion(old.pdfVersion());
    fresh->setFontEmbeddingEnabled(old.fontEmbeddingEnabled());
    printer_ = std::move(fresh);
    ui::setProgramPrinter(printer_.get());
}

bool diskFull(const QString& path)
{
    // One block more, at a block boundary past the file's end, needs a new
    // block of the disk: only a disk without room refuses it. The free
    // space counted alone called any short file on a nearly full disk full.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool refused = false;
    if (::fstat(fd, &st) == 0) {
        const off_t block = st.st_blksize > 0 ? st.st_blksize : 4096;
        const off_t at = (st.st_size + block - 1) / block * block;
        const QByteArray bytes(int(block), '\0');
        const ssize_t n = ::pwrite(fd, bytes.constData(), size_t(block), at);
        refused = n < 0 ? (errno == ENOSPC || errno == EDQUOT) : n < block;
        if (::ftruncate(fd, st.st_size) != 0) {
            // The file goes with the failed print anyway.
        }
    }
    ::close(fd);
    return refused;
}

QString freePdfName(const QString& folder, const QString& baseName)
{
    const QDir dir(folder);
    QString name = baseName + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = baseName + QStringLiteral(" (%1).pdf").arg(n);
    return dir.filePath(name);
}

bool pdfComplete(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const qint64 tailSize = std::min<qint64>(size, 1024);
    if (!file.seek(size - tailSize))
        return false;
    const QByteArray tail = file.read(tailSize);
    if (!tail.trimmed().endsWith("%%EOF"))
        return false;
    const qsizetype mark = tail.lastIndexOf("startxref");
    if (mark < 0)
        return false;
    bool ok = false;
    const qint64 xref = tail.mid(mark + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= size || !file.seek(xref))
        return false;
    return file.read(4) == "xref";
}

namespace {

// Whether the last PDF name is none of the user's for this map: there was
// none, it lies in the program folder (the print dialog's own default), or
// another map printed into it. A PDF is then proposed in the map's folder.
bool noPdfChosenYet(const QString& last)
{
    if (last.isEmpty() || vb::SameFile(QFileInfo(last).absolutePath(), vb::ProgramFolder()))
        return true;
    const QString printedFor = Printer.mapOfPdf(last);
    return !printedFor.isEmpty() && printedFor != openMapPath();
}

}  // namespace

void offerPdfFile(const QString& baseName, ui::PrintRequest& request, const QString& title)
{
    QPrinter& device = Printer.device();
    if (device.outputFormat() != QPrinter::PdfFormat)
        return;
    request.refusal = vb::writeRefusal;
    request.title = title;
    const QString folder = mapFolder();
    if (folder.isEmpty() || !noPdfChosenYet(device.outputFileName()))
        return;
    device.setOutputFileName(freePdfName(folder, baseName));
}

bool choosePdfFile(const QString& title, const QString& baseName)
{
    QPrinter& device = Printer.device();
    if (device.outputFormat() != QPrinter::PdfFormat)
        return true;
    // The last PDF belongs to the print that named it: never propose it.
    const QString last = device.outputFileName();
    QString folder = noPdfChosenYet(last) ? mapFolder() : QFileInfo(last).absolutePath();
    if (folder.isEmpty())
        folder = vb::ProgramFolder();
    ui::FileDialogRequest request;
    request.mode = ui::FileDialogRequest::Save;
    request.title = title;
    request.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
    request.defaultExt = QStringLiteral("pdf");
    request.fileName = freePdfName(folder, baseName);
    request.cancelError = false;
    // A file the program works in is refused in the dialog, before any page
    // is drawn and before it is offered for replacing.
    request.refusal = vb::writeRefusal;
    const QString file = ui::host().fileDialog(request).fileName;
    if (file.isEmpty())
        return false;
    device.setOutputFileName(file);
    return true;
}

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

}  // namespace printing
