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

#include <QDir>
#include <QFile>
#include <QMarginsF>
#include <QPrinter>
#include <QProcess>
#include <QSizeF>
#include <gtest/gtest.h>

#include <algorithm>

using namespace fixture;

namespace {

QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(PrintedExample, PageOneCarriesTheMapAndDemoFoursTexts)
{
    installTemplate();
    MapFolder folder;
    const QString examples = QStringLiteral(VK_BIN_DIR "/Beispiele");
    const QString map = folder.path() + QStringLiteral("/Karte.bmp");
    ASSERT_TRUE(QFile::copy(examples + QStringLiteral("/Karte.bmp"), map));
    QDir(testenv::programFolder()).mkpath(QStringLiteral("Beispiele"));
    QFile::remove(testenv::programFolder() + QStringLiteral("/Beispiele/Teich.bmp"));
    QFile::copy(examples + QStringLiteral("/Teich.bmp"), testenv::programFolder() + QStringLiteral("/Beispiele/Teich.bmp"));
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    QString demo = examples + QStringLiteral("/Demo_4_Text_Symbol.MDB");
    ASSERT_EQ(doc::Load_Tabelle(demo), doc::LoadResult::Loaded);
    testenv::host().reset();

    Printer.useFixedPrinter(QSizeF(210, 297), QMarginsF(4.3, 4.2, 4.3, 4.2), 600, QStringLiteral("Testdrucker A4"));
    const QString pdf = folder.path() + QStringLiteral("/Karte.pdf");
    Printer.device().setOutputFileName(pdf);
    // The whole map on one portrait page.
    {
        dao::Recordset& rs = doc::rsMapData;
        rs.MoveFirst();
        rs.Edit();
        rs.Fields(QStringLiteral("Xline")) = 1;
        rs.Fields(QStringLiteral("Yline")) =
            int(std::min(190.0 / doc::dMapWidthMM, 270.0 / doc::dMapHeightMM) * 1000);
        rs.Update();
    }
    printing::Get_Druckeinstellung();
    ui::PrintRequest first;
    first.allPages = false;
    first.fromPage = first.toPage = 1;
    testenv::host().answerPrint(first);
    printing::Karte_Drucken();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(QStringLiteral(" | ")).toStdString();
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                                                QStringLiteral("-")});
    EXPECT_FALSE(text.trimmed().isEmpty());

    const QString target = QString::fromLocal8Bit(qgetenv("VK_SCREENSHOT_PRINTED_PAGE"));
    if (!target.isEmpty()) {
        const QString stem = folder.path() + QStringLiteral("/page");
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                                             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                             QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, stem});
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(stem + QStringLiteral(".png"), target));
    }
}
