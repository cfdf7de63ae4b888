// The print setting both printing benchmarks use: an A4 printer at 600 dpi
// writing a PDF in the benchmark folder, landscape, 10 mm margins, and the
// open map as a 6000 x 4000 picture scanned at 300 dpi.
#pragma once

#include "BenchMap.h"
#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "printing/PageValues.h"
#include "printing/Printer.h"

#include <QMarginsF>
#include <QPrinter>
#include <QSizeF>

namespace bench {

inline QString usePrintRun(const QString& pdfName)
{
    Printer.useFixedPrinter(QSizeF(210, 297), QMarginsF(4.3, 4.2, 4.3, 4.2), 600, QStringLiteral("Bench"));
    const QString pdf = folder().path() + QLatin1Char('/') + pdfName;
    Printer.device().setOutputFileName(pdf);
    Printer.setOrientation(printing::vbPRORLandscape);
    printing::nRandLinks = printing::nRandRechts = printing::nRandOben = printing::nRandUnten = 10;
    doc::nMapWidth = 6000;
    doc::nMapHeight = 4000;
    doc::dMapWidthMM = 508.0f;
    doc::dMapHeightMM = 338.7f;
    doc::dDruckfaktor = 500.0 / doc::dMapWidthMM;
    return pdf;
}

}  // namespace bench
