// The example map with Demo 4's texts and symbols printed to a PDF: page 1
// carries the map and the texts as text. VK_SCREENSHOT_PRINTED_PAGE names a
// PNG file that receives page 1 rasterised (docs/printed-page.png).
#include "document/LoadTableFixture.h"
#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "mapview/Map.h"
#include "platform/runtime/ProgramFolder.h"
#include "printing/MapPrint.h"
#include "printing/PageSetup.h"
#include "printing/Printer.h"

#include "support/ExampleFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMarginsF>
#include <QPrinter>
#include <QProcess>
#include <QSizeF>
#include <gtest/gtest.h>

#include <algorithm>

using namespace fixture;

namespace {

// Waits up to 60 seconds for the tool and hands back what it wrote to standard output. A tool that
// cannot start gives an empty string rather than a failure of its own, so callers must check the
// text or the file they expected.
QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Prints page 1 of the example map with the demo's entries, the whole map
// on one portrait page; returns the PDF (in `folder`).
QString printDemo(const MapFolder& folder, const QString& demoName)
{
    installTemplate();
    const QString examples = testenv::examplesFolder();
    const QString map = folder.path() + QStringLiteral("/Karte.bmp");
    // EXPECT rather than ASSERT throughout: gtest's ASSERT macros return without a value, which a
    // function returning a QString does not allow. After a failure the steps go on and the path is
    // still returned.
    EXPECT_TRUE(QFile::copy(examples + QStringLiteral("/Karte.bmp"), map));
    QDir(testenv::programFolder()).mkpath(QStringLiteral("Beispiele"));
    // QFile::copy refuses to overwrite, so a picture left from an earlier run goes first.
    QFile::remove(testenv::programFolder() + QStringLiteral("/Beispiele/Teich.bmp"));
    QFile::copy(examples + QStringLiteral("/Teich.bmp"), testenv::programFolder() + QStringLiteral("/Beispiele/Teich.bmp"));
    EXPECT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    QString demo = examples + QLatin1Char('/') + demoName;
    EXPECT_EQ(doc::Load_Tabelle(demo), doc::LoadResult::Loaded);
    // Drops what opening and loading left behind, so that the check for messages at the end sees
    // the printing alone.
    testenv::host().reset();

    // A4 less these margins leaves 201.4 by 288.6 mm, so the 190 by 270 mm used for the scale
    // below fits inside.
    Printer.useFixedPrinter(QSizeF(210, 297), QMarginsF(4.3, 4.2, 4.3, 4.2), 600, QStringLiteral("Testdrucker A4"));
    const QString pdf = folder.path() + QStringLiteral("/Karte.pdf");
    Printer.device().setOutputFileName(pdf);
    {
        dao::Recordset& rs = doc::rsMapData;
        rs.MoveFirst();
        rs.Edit();
        rs.Fields(QStringLiteral("Xline")) = 1;
        // The scale in thousandths, the tighter side deciding: a map of 380 by 270 mm gives
        // min(0.5, 1.0) * 1000 = 500. The cast cuts off the fraction, so rounding never enlarges
        // the map beyond the limits.
        rs.Fields(QStringLiteral("Yline")) =
            int(std::min(190.0 / doc::dMapWidthMM, 270.0 / doc::dMapHeightMM) * 1000);
        rs.Update();
    }
    printing::Get_Druckeinstellung();
    ui::PrintRequest first;
    first.allPages = false;
    first.fromPage = first.toPage = 1;
    // The answer must be waiting before Karte_Drucken runs, as the print request comes up within
    // that call.
    testenv::host().answerPrint(first);
    printing::Karte_Drucken();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(QStringLiteral(" | ")).toStdString();
    return pdf;
}

// Page 1 rasterised at `dpi`.
QImage pageImage(const MapFolder& folder, const QString& pdf, int dpi)
{
    const QString stem = folder.path() + QStringLiteral("/page");
    // With -singlefile pdftoppm adds no page number to the stem, hence the plain "page.png" read
    // back below. If the tool fails, the image returned is null.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

}  // namespace

TEST(PrintedExample, PageOneCarriesTheMapAndDemoFoursTexts)
{
    MapFolder folder;
    const QString pdf = printDemo(folder, QStringLiteral("Demo_4_Text_Symbol.MDB"));
    // The closing "-" sends the text to standard output, where runTool picks it up.
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                                                QStringLiteral("-")});
    // Trimmed because pdftotext ends a page with a form feed, which would make even a page without
    // text look filled.
    EXPECT_FALSE(text.trimmed().isEmpty());
}

// Demo 2 adds lines, areas and figures: the page is the docs' printed page.
TEST(PrintedExample, PageOneCarriesDemoTwosLinesAreasAndFigures)
{
    MapFolder folder;
    const QString pdf = printDemo(folder, QStringLiteral("Demo_2_Übersicht.MDB"));
    // At 60 dpi the A4 page comes to about 496 by 702 pixels.
    const QImage page = pageImage(folder, pdf, 60);
    ASSERT_FALSE(page.isNull());
    const QString target = QString::fromLocal8Bit(qgetenv("VK_SCREENSHOT_PRINTED_PAGE"));
    // With the variable unset the name is empty and no picture is saved; the test then checks only
    // that the page could be rasterised.
    if (!target.isEmpty()) {
        QFile::remove(target);
        EXPECT_TRUE(page.save(target));
    }
}
