// The program's printer: one object over a QPrinter, as the original's
// printer object kept it between print jobs. It follows the system's default
// printer; without one it prints into a PDF file. Its drawing surface is
// registered as the draw target "Printer" while a document is open.
#pragma once

#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <memory>

class QPrinter;

namespace vb {
class FileWriter;
}

namespace gdi {
class Surface;
}

namespace ui {
struct PrintRequest;
}

namespace printing {

enum Orientation : int { vbPRORPortrait = 1, vbPRORLandscape = 2 };

// The printer's scale: millimetres, dots (device pixels) or points.
enum class PrinterScale { Millimetres, Pixels, Points };

class PrinterObject {
public:
    PrinterObject();
    ~PrinterObject();
    PrinterObject(const PrinterObject&) = delete;
    PrinterObject& operator=(const PrinterObject&) = delete;

    // 1 portrait, 2 landscape.
    int Orientation() const;
    // Any other value is refused with error 380 (invalid property value).
    void setOrientation(int orientation);

    // Back to the state at program start: portrait, the default printer.
    void reset();

    PrinterScale scale() const { return scale_; }
    void setScale(PrinterScale scale) { scale_ = scale; }
    // The printable area (QPageLayout::paintRect) in the current scale.
    double ScaleWidth() const;
    double ScaleHeight() const;
    // The paper (QPageLayout::fullRect) in twips.
    double PaperWidthTwips() const;
    double PaperHeightTwips() const;
    // Converts between twips, millimetres and dots (device pixels).
    double mmToDotsX(double mm) const;
    double mmToDotsY(double mm) const;
    static double twipsToMm(double twips) { return twips * 25.4 / 1440.0; }
    // Dots per inch of the device.
    int resolution() const;

    // The line width in dots of the drawing surface.
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int dots);

    // The device name: the system printer's, or the PDF output's.
    QString DeviceName() const;
    // Makes the object follow the system's default printer (nothing changes
    // when the system has none, or while a fixed printer is in use).
    void followDefaultPrinter();
    // Takes a printer chosen in the set-up dialog: its name and orientation.
    void applyChoice(const QString& deviceName, int orientation);
    // The paper the pages are cut for; a new one keeps the unprintable
    // strips and the orientation.
    QPageSize PaperSize() const;
    void setPaperSize(const QPageSize& paper);

    // The device the set-up and print dialogs act on.
    QPrinter& device() { return *printer_; }

    // The drawing surface over the device; opening it opens a document,
    // registered as the draw target "Printer" until EndDoc or KillDoc.
    // A document into a PDF file is written as every file for the user is
    // (vb::FileWriter): into a temporary file beside the one named, which
    // replaces it only when whole. Opening refuses a file the writer refuses
    // (raising its error, no document open).
    gdi::Surface& surface();
    bool documentOpen() const { return surface_ != nullptr; }
    void NewPage();
    // Ends the document in progress (it is printed); nothing without one.
    // A PDF file that was not written whole leaves the file named as it was
    // and raises the writer's error, naming the file and the reason.
    void EndDoc();
    // EndDoc, a failure shown in a box under `title`; false after one.
    bool finishDocument(const QString& title);
    // Discards the document in progress; nothing without one.
    void KillDoc();
    // The page number of the document in progress (1 on its first page).
    int Page() const { return page_; }

    // Twips per printer pixel: the default printer's resolution, or the
    // screen's when no printer is set up.
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;

    // A fixed PDF printer: paper size and unprintable strips in millimetres,
    // dots per inch, and the name it reports. It does not follow the system's
    // default printer, so tests and a machine without printer see fixed
    // metrics.
    void useFixedPrinter(QSizeF paperMm, QMarginsF stripsMm, int dpi, const QString& name);

    // The map whose print last wrote into the PDF file `file`; empty when no
    // print of this run named that file.
    QString mapOfPdf(const QString& file) const { return file == lastPdf_ ? lastPdfMap_ : QString(); }

private:
    void setUpDefault();
    double perMm(PrinterScale scale) const;

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<gdi::Surface> surface_;
    PrinterScale scale_ = PrinterScale::Pixels;
    int drawWidth_ = 1;
    int page_ = 0;
    bool fixed_ = false;
    QString pdfName_;
    // The PDF file of the document in progress: its writer, and the name
    // the device had before it was pointed at the writer's temporary file.
    std::unique_ptr<vb::FileWriter> pdfFile_;
    QString pdfTarget_;
    // The last PDF file a document was opened for, and the map then open.
    QString lastPdf_;
    QString lastPdfMap_;
    // Ends the PDF file of the document: kept (checked, then given its
    // name) or discarded.
    void endPdf(bool keep);
    // A fresh device with the settings of the old one.
    void renewDevice();
};

// Without an installed printer the sheets go into a PDF file. A print run
// that shows no print dialog asks for that file here, proposing a name no
// file has yet (beside the last PDF, else in the map's folder) and
// under the title given; choosing an existing file is confirmed by the save
// dialog, a file the writer refuses is refused at once and chosen again. False when the user cancelled: nothing is to be printed. A real
// printer asks nothing. The printer must have no document open.
bool choosePdfFile(const QString& title, const QString& baseName);

// The first of "name.pdf", "name (2).pdf", ... in folder that no file has.
QString freePdfName(const QString& folder, const QString& baseName);

// Before the print dialog: a PDF output that names no file yet, one in the
// program folder, or the PDF of another map's print, is offered a free name
// in the open map's folder, not among the program's own files (without a map
// the name stays). The dialog's request refuses a file the writer refuses at
// once, under `title`, before any question to replace it.
void offerPdfFile(const QString& baseName, ui::PrintRequest& request, const QString& title);

// Whether a PDF file's bytes are whole: it ends with "%%EOF", and the
// cross-reference its trailer points at lies inside the file.
bool pdfComplete(const QString& path);

// Whether the disk holding the file at path has no room for one more block
// of it: what a cut PDF is said as (a full disk, else an input/output
// error). A short or empty file alone says nothing about the disk.
bool diskFull(const QString& path);

}  // namespace printing

// The program's printer.
extern printing::PrinterObject Printer;
