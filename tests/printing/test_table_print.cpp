// The entry table on paper: the question, the visible columns in bands,
// numbers to the right, rows over pages, the current entry kept, and a
// printer that cannot begin the document.
#include "MapPrintTest.h"

#include "printing/TablePrint.h"
#include "table/Tbl.h"

#include <QFile>
#include <QPrinter>
#include <QTableView>

#include <gtest/gtest.h>

using namespace printing;
using printfixture::MapPrintTest;
using namespace pdfprobe;

namespace {

class TablePrint : public MapPrintTest {
protected:
    dao::Recordset data() { return ::Tbl->Data1->recordset(); }
    QStringList lines(int page) { return pdfText(pdf, page).split(u'\n'); }
    // Prints the table, "Ja" to the question; the text of every page.
    QString printedText()
    {
        testenv::host().answerMessage(ui::vbYes).answerFile(pdf);
        Tabelle_Drucken();
        EXPECT_TRUE(QFile::exists(pdf));
        QString all;
        for (int p = 1; p <= pdfPages(pdf); ++p)
            all += pdfText(pdf, p);
        return all;
    }
};

}  // namespace

TEST_F(TablePrint, NoPrintsNothing)
{
    testenv::host().answerMessage(ui::vbNo);
    Tabelle_Drucken();
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Message)[0].title,
              QStringLiteral("Tabelle der Karteneinträge drucken"));
}

TEST_F(TablePrint, VisibleColumnsInBandsNumbersRightAndTheEntryKept)
{
    QVector<fixture::Row> rows;
    for (int i = 1; i <= 60; ++i)
        rows << fixture::text(QStringLiteral("T%1").arg(i), QStringLiteral("Eintrag %1").arg(i), 10 * i, 7);
    addRows(rows);
    ASSERT_TRUE(::Tbl.loaded());
    ::Tbl->Data1->Refresh();
    data().MoveFirst();
    data().MoveNext();
    data().MoveNext();
    const QString current = data().Bookmark();
    // "Schrift" hidden: its values are not printed.
    ::Tbl->DBGrid1->setColumnVisible(2, false);
    testenv::host().answerMessage(ui::vbYes).answerFile(pdf);
    Tabelle_Drucken();
    ASSERT_TRUE(QFile::exists(pdf));
    if (qEnvironmentVariableIsSet("VK_KEEP_PAGE"))
        QFile::copy(pdf, qEnvironmentVariable("VK_KEEP_PAGE"));
    EXPECT_TRUE(testenv::host().messages().size() == 1);
    EXPECT_EQ(data().Bookmark(), current);
    // 61 rows at 8 points do not fit one landscape page.
    const int pages = pdfPages(pdf);
    EXPECT_GE(pages, 2);
    const QString first = pdfText(pdf, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("ID"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Eintrag 1 ")) || first.contains(QStringLiteral("Eintrag 1\n")));
    EXPECT_FALSE(first.contains(QStringLiteral("Arial")));
    QString all;
    for (int p = 1; p <= pages; ++p)
        all += pdfText(pdf, p);
    EXPECT_TRUE(all.contains(QStringLiteral("Eintrag 60")));
    // Xmap values end at the right edge of their column: 10 and 100 end together.
    int end10 = -1, end100 = -1;
    for (const QString& line : first.split(u'\n')) {
        if (line.startsWith(QStringLiteral("T1 ")))
            end10 = int(line.indexOf(QStringLiteral(" 10 ")) + 3);
        if (line.startsWith(QStringLiteral("T10 ")))
            end100 = int(line.indexOf(QStringLiteral(" 100 ")) + 4);
    }
    EXPECT_GT(end10, 3);
    EXPECT_EQ(end10, end100);
}

TEST_F(TablePrint, APrinterThatCannotBeginIsReported)
{
    // The file named in a folder that does not exist.
    testenv::host()
        .answerMessage(ui::vbYes)
        .answerFile(dir + QStringLiteral("/fehlt/nirgends/Tabelle.pdf"))
        .answerMessage(ui::vbOK);
    Tabelle_Drucken();
    const auto shown = testenv::host().shown(ui::TestUiHost::Kind::Message);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("Die Tabelle konnte nicht gedruckt werden.")));
}

TEST_F(TablePrint, ColumnsBeyondThePageWidthGoToFurtherBands)
{
    // A sheet 120 mm wide in landscape: the columns do not fit one band.
    printfixture::usePrinter(90, 120);
    Printer.device().setOutputFileName(pdf);
    addRows({fixture::text(QStringLiteral("B1"), QStringLiteral("Breit"), 10, 20)});
    const QString all = printedText();
    // Each band repeats the rows: the ID's band and the one holding "Typ".
    const QStringList lines = all.split(u'\n');
    int headers = 0;
    for (const QString& line : lines)
        if (line.trimmed().startsWith(QStringLiteral("ID")) || line.contains(QStringLiteral("Typ")))
            ++headers;
    EXPECT_GE(headers, 2) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Breit")));
    EXPECT_TRUE(all.contains(QStringLiteral("Yline")));
}

TEST_F(TablePrint, AMultiLineEntryPrintsOnItsOwnRow)
{
    // Each kind of line break: the cell's lines follow one another on the
    // row, none lands at the page's left edge over the next row.
    addRows({fixture::text(QStringLiteral("M1"), QStringLiteral("Wegweiser\r\nzum Teich"), 10, 20),
             fixture::text(QStringLiteral("M2"), QStringLiteral("Alte\nMühle"), 30, 40),
             fixture::text(QStringLiteral("M3"), QStringLiteral("Hohe\rBrücke"), 50, 60)});
    ::Tbl->Data1->Refresh();
    const QStringList before = fixture::dump(mdb);
    const QString all = printedText();
    struct Case {
        const char* id;
        const char* shown;
        const char* second;
    };
    for (const Case& c : {Case{"M1", "Wegweiser zum Teich", "zum Teich"}, Case{"M2", "Alte Mühle", "Mühle"},
                          Case{"M3", "Hohe Brücke", "Brücke"}}) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromUtf8(c.id);
        bool onItsRow = false;
        for (const QString& line : all.split(u'\n')) {
            if (line.trimmed().startsWith(id + u' '))
                onItsRow = line.contains(QString::fromUtf8(c.shown));
            EXPECT_FALSE(line.trimmed().startsWith(QString::fromUtf8(c.second))) << all.toStdString();
        }
        EXPECT_TRUE(onItsRow) << all.toStdString();
    }
    // The table keeps its line breaks.
    EXPECT_EQ(fixture::dump(mdb), before);
}
