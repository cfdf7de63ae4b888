// The sheet layer (an .xlsx file written and read back), the result workbook
// of the reports (its name, the sheets a report replaces, the workbooks it
// must not rewrite, a workbook held open elsewhere, showing it) and the
// entry table handed to a spreadsheet.
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "exchange/DataLinks.h"
#include "exchange/ResultWorkbook.h"
#include "mainwindow/EntryExchangeMenu.h"
#include "mapview/RedrawFixture.h"
#include "platform/dao/Recordset.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/FormGeometry.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstdio>

#include <minizip/unzip.h>
#include <xlsxwriter.h>

using namespace redrawfixture;

namespace {

using Kind = ui::TestUiHost::Kind;

// An unopenable file gives the same empty array as an empty one. The before-and-after comparisons
// below therefore mean something only when the workbook is already on disk at the first call.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One part of a zip file, read without the layer under test.
QString partOf(const QString& file, const char* part)
{
    // An archive that does not open gives "<no zip>", while a part that is not in it gives an
    // empty string. Either way the contains() checks on the result fail, and the two cases can be
    // told apart.
    unzFile zip = unzOpen64(QFile::encodeName(file).constData());
    if (!zip)
        return QStringLiteral("<no zip>");
    QByteArray bytes;
    if (unzLocateFile(zip, part, 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[4096];
        // The read returns the number of bytes, 0 at the end of the part and a negative value on
        // an error. Both of the latter end the loop, leaving what was read up to then.
        for (int n; (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return QString::fromUtf8(bytes);
}

// The model of the round trip: every kind of value and format it carries.
void fillSample(sheet::Workbook& book)
{
    sheet::Worksheet& first = book.add(QStringLiteral("Übersicht"));
    first.cell(1, 1).value = QStringLiteral("Größe der Fläche äöü ß");
    first.cell(1, 1).bold = true;
    first.cell(1, 1).fontName = QStringLiteral("Arial");
    first.cell(1, 1).fontSize = 14;
    first.cell(2, 1).value = 3.25;
    first.cell(2, 1).numberFormat = QStringLiteral("0.00");
    first.cell(2, 1).alignment = sheet::Centred;
    first.cell(3, 1).value = 4.0;
    first.cell(3, 1).alignment = sheet::Right;
    first.cell(3, 1).italic = true;
    first.cell(3, 1).fontColour = 0xFF0000;
    // Cells are addressed by row, then column, counted from 1, so this is A4, summing A2 and A3.
    // Its value is set by hand to the matching result, 3.25 + 4.0 = 7.25; change one of the two
    // numbers and this value and the checks for "7.25" must change too.
    first.cell(4, 1).formula = QStringLiteral("SUM(A2:A3)");
    first.cell(4, 1).value = 7.25;
    first.cell(4, 1).fill = 0x00FFFF;
    first.cell(4, 1).border = 0x008080;
    first.cell(5, 2).value = QStringLiteral("links");
    first.cell(5, 2).alignment = sheet::Left;
    first.setColumnWidth(1, 2 * 8.43);
    first.page.landscape = true;
    first.page.paper = 9;
    first.page.scale = 80;
    first.page.left = 0.5;
    sheet::Worksheet& second = book.add(QStringLiteral("Zweites"));
    second.cell(1, 1).value = QStringLiteral("B");
    // The format covers A2:B3, but only B2 is given a value further down. The other three cells of
    // the block carry a format with nothing in it.
    second.setRangeItalic(2, 1, 3, 2, true);
    second.setRangeFontColour(2, 1, 3, 2, 0x0000FF);
    second.cell(2, 2).value = -1.5;
    // The second sheet is made active, not the first, so that a lost active sheet shows up: a
    // reader falling back on the first sheet would fail the test.
    book.setActive(second);
}

// A workbook made straight with the writing library, with one thing the
// model does not hold.
QString foreignWorkbook(const QString& path, const QString& kind)
{
    // Callers reuse one path for several kinds. With the old file gone, a failed write cannot pass
    // off the previous kind's workbook as the new one.
    QFile::remove(path);
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(book, "Daten");
    worksheet_write_number(ws, 0, 0, 1, nullptr);
    // The writing library counts rows and columns from 0, the sheet layer from 1: row 1, column 0
    // here is the cell the tests read as (2, 1).
    worksheet_write_number(ws, 1, 0, 2, nullptr);
    if (kind == u"chart") {
        lxw_chart* chart = workbook_add_chart(book, LXW_CHART_COLUMN);
        chart_add_series(chart, nullptr, "=Daten!$A$1:$A$2");
        worksheet_insert_chart(ws, 3, 3, chart);
    } else if (kind == u"comment") {
        worksheet_write_comment(ws, 0, 0, "Notiz");
    } else if (kind == u"merged") {
        worksheet_merge_range(ws, 4, 0, 4, 3, "verbunden", nullptr);
    } else if (kind == u"hidden row") {
        // The three members are hidden, outline level and collapsed, so this hides the row and
        // nothing else. It is the second row, the one holding the number 2, which the load must
        // still deliver.
        lxw_row_col_options hidden = {1, 0, 0};
        worksheet_set_row_opt(ws, 1, LXW_DEF_ROW_HEIGHT, nullptr, &hidden);
    } else if (kind == u"rich text") {
        lxw_format* bold = workbook_add_format(book);
        format_set_bold(bold);
        lxw_rich_string_tuple a = {bold, const_cast<char*>("fett ")};
        lxw_rich_string_tuple b = {nullptr, const_cast<char*>("normal")};
        // The library takes the fragments as a list ended by a null pointer and wants at least two
        // of them, hence the unformatted second piece. The casts are needed because the struct
        // holds a plain char pointer.
        lxw_rich_string_tuple* parts[] = {&a, &b, nullptr};
        worksheet_write_rich_string(ws, 2, 0, parts, nullptr);
    } else if (kind == u"defined name") {
        workbook_define_name(book, "Werte", "=Daten!$A$1:$A$2");
    } else if (kind == u"conditional format") {
        lxw_conditional_format cf = {};
        cf.type = LXW_CONDITIONAL_TYPE_CELL;
        cf.criteria = LXW_CONDITIONAL_CRITERIA_GREATER_THAN;
        cf.value = 1;
        cf.format = workbook_add_format(book);
        worksheet_conditional_format_range(ws, 0, 0, 1, 0, &cf);
    }
    // Closing is what assembles and writes the file, and it frees the workbook with its sheets and
    // formats. None of those pointers may be used after it.
    workbook_close(book);
    return path;
}

class Workbooks : public ::testing::Test {
protected:
    void SetUp() override { dir = testenv::tempDir(); }
    QString dir;
};

}  // namespace

// --- The sheet layer -------------------------------------------------------------------

TEST_F(Workbooks, RoundTripKeepsValuesFormatsWidthsAndPageSetup)
{
    sheet::Workbook written(dir + QStringLiteral("/Probe.xlsx"));
    fillSample(written);
    written.Save();
    // The path given here is only a placeholder, as the file to read is passed to load(). That is
    // why setPath() has to name a real target before this object is saved further down.
    sheet::Workbook read(QStringLiteral("unused"));
    const auto loaded = read.load(written.path());
    ASSERT_EQ(loaded.state, sheet::Workbook::Loaded::Whole) << loaded.reason.toStdString();
    ASSERT_EQ(read.count(), 2);
    for (int s = 0; s < 2; ++s) {
        const sheet::Worksheet& a = written.at(s);
        const sheet::Worksheet& b = read.at(s);
        EXPECT_EQ(b.name(), a.name());
        // The loop below looks up only the cells of the written sheet. Equal sizes are what rule
        // out extra cells in the sheet read back.
        ASSERT_EQ(b.cells().size(), a.cells().size()) << a.name().toStdString();
        for (const auto& [at, cell] : a.cells()) {
            const sheet::Cell* back = b.find(at.first, at.second);
            ASSERT_NE(back, nullptr);
            EXPECT_TRUE(*back == cell) << a.name().toStdString() << " " << at.first << "/" << at.second;
        }
        EXPECT_TRUE(b.page == a.page) << a.name().toStdString();
    }
    // The width is compared with a tolerance because column widths in the file come down to whole
    // pixels, about 7 to a character of the default font. The 16.86 characters set may thus come
    // back up to a seventh of a character off.
    EXPECT_NEAR(read.at(0).columnWidth(1), 2 * 8.43, 1.0 / 7);
    EXPECT_EQ(read.activeSheet()->name(), QStringLiteral("Zweites"));
    // Written again from what was read, nothing changes.
    read.setPath(dir + QStringLiteral("/Zweimal.xlsx"));
    read.Save();
    sheet::Workbook again(QStringLiteral("unused"));
    ASSERT_EQ(again.load(read.path()).state, sheet::Workbook::Loaded::Whole);
    for (int s = 0; s < 2; ++s)
        EXPECT_TRUE(again.at(s).cells() == read.at(s).cells());
}

// The test takes one of two ways. With soffice on the PATH it converts the workbook to CSV, checks
// the text and returns early; only without it are the XML parts looked at. A change to
// fillSample() has to be matched in both halves, though one machine runs just one of them.
TEST_F(Workbooks, AnotherSpreadsheetProgramReadsTheValues)
{
    sheet::Workbook written(dir + QStringLiteral("/Probe.xlsx"));
    fillSample(written);
    written.Save();
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (!office.isEmpty()) {
        std::printf("[ peer     ] LibreOffice reads the workbook: %s\n", qPrintable(office));
        // A UTF-8 locale, or the sheet names in the CSV files' names lose
        // their umlauts; a profile of its own, so that neither the user's
        // settings nor a LibreOffice already running take the conversion.
        const QString out = dir + QStringLiteral("/csv");
        const QString profile = dir + QStringLiteral("/profile");
        ASSERT_TRUE(QDir().mkpath(out));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        QProcess p;
        p.setProcessEnvironment(env);
        // Error output is merged into the normal output, so that the text printed with a failed
        // check also holds what the converter complained about.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // Every sheet through the CSV filter's sheet option (-1: all sheets), in UTF-8 (76).
        p.start(office, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"),
                         QStringLiteral("--outdir"), out, written.path()});
        // The limit is three minutes. A timeout stops the test here, before the exit code and
        // output of a process that has not finished are read.
        ASSERT_TRUE(p.waitForFinished(180000));
        const QString said = QString::fromLocal8Bit(p.readAll());
        EXPECT_EQ(p.exitCode(), 0) << said.toStdString();
        // The sheets as the other program names them, whatever it wrote.
        QStringList files = QDir(out).entryList({QStringLiteral("*.csv")}, QDir::Files);
        // Sorting goes by character code, not by sheet order: "Z" is 0x5A and "Ü" is 0xDC, so
        // "Zweites" comes first although it is the second sheet.
        files.sort();
        ASSERT_EQ(files, QStringList({QStringLiteral("Probe-Zweites.csv"), QStringLiteral("Probe-Übersicht.csv")}))
            << said.toStdString();
        const QString first = QString::fromUtf8(bytesOf(out + QStringLiteral("/Probe-Übersicht.csv")));
        EXPECT_TRUE(first.contains(QStringLiteral("Größe der Fläche äöü ß"))) << first.toStdString();
        EXPECT_TRUE(first.contains(QStringLiteral("3.25"))) << first.toStdString();
        // This is the formula cell: CSV carries its result, not SUM(A2:A3).
        EXPECT_TRUE(first.contains(QStringLiteral("7.25"))) << first.toStdString();
        EXPECT_TRUE(first.contains(QStringLiteral("links"))) << first.toStdString();
        const QString second = QString::fromUtf8(bytesOf(out + QStringLiteral("/Probe-Zweites.csv")));
        EXPECT_TRUE(second.contains(QStringLiteral("-1.5"))) << second.toStdString();
        return;
    }
    std::printf("[ peer     ] no soffice on the PATH: the workbook's XML parts are checked instead\n");
    // Without LibreOffice: the parts any spreadsheet program reads.
    const QString book = partOf(written.path(), "xl/workbook.xml");
    EXPECT_TRUE(book.contains(QStringLiteral("<sheet name=\"Übersicht\" sheetId=\"1\"")));
    EXPECT_TRUE(book.contains(QStringLiteral("<sheet name=\"Zweites\" sheetId=\"2\"")));
    // The tab index counts from 0, so 1 stands for "Zweites", the sheet fillSample() made active,
    // whose sheetId is 2.
    EXPECT_TRUE(book.contains(QStringLiteral("activeTab=\"1\"")));
    EXPECT_TRUE(partOf(written.path(), "xl/sharedStrings.xml").contains(QStringLiteral("Größe der Fläche äöü ß")));
    const QString sheet1 = partOf(written.path(), "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet1.contains(QStringLiteral("<v>3.25</v>")));
    // The formula is stored without a leading equals sign and with its result beside it, so a
    // program that does not recalculate on opening can still show 7.25.
    EXPECT_TRUE(sheet1.contains(QStringLiteral("<f>SUM(A2:A3)</f><v>7.25</v>")));
    EXPECT_TRUE(sheet1.contains(QStringLiteral("orientation=\"landscape\"")));
    EXPECT_TRUE(sheet1.contains(QStringLiteral("scale=\"80\"")));
    const QString styles = partOf(written.path(), "xl/styles.xml");
    // Format 2 is the built-in number for "0.00" in the file format. A writer may refer to it or
    // spell the code out as a format of its own, and both are right.
    EXPECT_TRUE(styles.contains(QStringLiteral("numFmtId=\"2\"")) || styles.contains(QStringLiteral("formatCode=\"0.00\"")));
    EXPECT_TRUE(styles.contains(QStringLiteral("horizontal=\"center\"")));
    EXPECT_TRUE(styles.contains(QStringLiteral("horizontal=\"right\"")));
    EXPECT_TRUE(styles.contains(QStringLiteral("<i/>")));
    EXPECT_TRUE(styles.contains(QStringLiteral("<b/>")));
    // Colours in this part begin with the opacity: FF for opaque, then the red FF0000 given to the
    // font of A3.
    EXPECT_TRUE(styles.contains(QStringLiteral("FFFF0000")));
}

TEST_F(Workbooks, WhatTheModelCannotHoldIsNamed)
{
    const char* kinds[] = {"chart", "comment", "merged", "hidden row", "rich text", "defined name",
                           "conditional format"};
    for (const char* kind : kinds) {
        const QString path = foreignWorkbook(dir + QStringLiteral("/Fremd.xlsx"), QString::fromLatin1(kind));
        sheet::Workbook book(path);
        const auto loaded = book.load(path);
        // Loading has three outcomes: Whole, NotCarriable, where the content is there but saving
        // it would lose something, and Unreadable. The reason is what a caller can tell the user,
        // so it must not be empty.
        EXPECT_EQ(loaded.state, sheet::Workbook::Loaded::NotCarriable) << kind;
        EXPECT_FALSE(loaded.reason.isEmpty()) << kind;
        // The values are read all the same.
        ASSERT_EQ(book.count(), 1) << kind;
        EXPECT_EQ(book.at(0).text(2, 1), QStringLiteral("2")) << kind;
    }
    // The plain one is carried.
    const QString plain = foreignWorkbook(dir + QStringLiteral("/Schlicht.xlsx"), QString());
    sheet::Workbook book(plain);
    EXPECT_EQ(book.load(plain).state, sheet::Workbook::Loaded::Whole);
    // Something else with the name.
    QFile f(dir + QStringLiteral("/Text.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Name;Wert\n");
    // Closing flushes the text to disk before load() opens the same path. The file has the right
    // extension but is no zip archive, so the content decides and not the name.
    f.close();
    EXPECT_EQ(book.load(f.fileName()).state, sheet::Workbook::Loaded::Unreadable);
}

TEST(ResultWorkbookNames, FromTheEntryDatabase)
{
    // Only the last extension is replaced, in whatever case it is written. A folder called "a.MDB"
    // and the inner dot of "Wald.v2" stay as they are, and an empty name stays empty instead of
    // becoming ".xlsx".
    const struct {
        const char* mdb;
        const char* xlsx;
    } cases[] = {
        {"/karten/Wald.MDB", "/karten/Wald.xlsx"},
        {"/karten/a.MDB/Wald.MDB", "/karten/a.MDB/Wald.xlsx"},
        {"/karten/wald.mdb", "/karten/wald.xlsx"},
        {"/karten/Wald.v2.Mdb", "/karten/Wald.v2.xlsx"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exchange::resultWorkbookName(QString::fromUtf8(c.mdb)), QString::fromUtf8(c.xlsx)) << c.mdb;
}

// --- The reports' workbook ---------------------------------------------------------------

namespace {

// The fixture opens a map with a header and one entry, T1 "Eiche", and keeps in book the path
// where the result workbook is expected, beside the entry database. Tests put a user's workbook, a
// lock or an obstacle there first, then run reports and read the file back from disk.
class ReportWorkbook : public ::testing::Test {
protected:
    void SetUp() override
    {
        openMap({header(), text(QStringLiteral("T1"), QStringLiteral("Eiche"), 10, 10)});
        book = QFileInfo(entryDbPath()).path() + QStringLiteral("/Karte.xlsx");
    }
    // A failed assertion in report() leaves it before its own release. Releasing here as well
    // keeps that open workbook from reaching the next test.
    void TearDown() override { exchange::Release_Workbook(); }
    // A report: its sheet with one value, then the save point.
    static void report(const QString& sheetName, double value)
    {
        exchange::Add_Worksheet(sheetName);
        // A fatal assertion only returns from this helper, and the calling test goes on. It is
        // here to avoid writing through a null sheet pointer.
        ASSERT_NE(exchange::objWorksheet, nullptr);
        exchange::objWorksheet->cell(1, 1).value = value;
        exchange::Save_Workbook();
        // Letting go of the workbook makes the next report start from the file on disk, as a later
        // run would, and not from the sheets still in memory.
        exchange::Release_Workbook();
    }
    static sheet::Workbook read(const QString& path)
    {
        sheet::Workbook b(path);
        // Fatal assertions need a function returning void, so a failed load is only noted here and
        // the workbook is returned regardless.
        EXPECT_EQ(b.load(path).state, sheet::Workbook::Loaded::Whole) << path.toStdString();
        return b;
    }
    // The names come in sheet order, so comparing the lists checks the position of the sheets as
    // well as their presence.
    static QStringList names(sheet::Workbook& b)
    {
        QStringList list;
        for (int i = 0; i < b.count(); ++i)
            list << b.at(i).name();
        return list;
    }
    QString book;
};

}  // namespace

TEST_F(ReportWorkbook, ReportSheetsReplaceOnlyEmptyDefaultSheets)
{
    sheet::Workbook user(book);
    for (const char* name : {"Tabelle1", "Tabelle2", "Tabelle Arten", "Kataster", "Tabelle3"})
        user.add(QString::fromLatin1(name));
    user.find(QStringLiteral("Tabelle Arten"))->cell(2, 2).value = QStringLiteral("Buche");
    // This refers to a cell inside user, which therefore has to stay alive and unchanged until the
    // comparison with the cell read back.
    sheet::Cell& kept = user.find(QStringLiteral("Kataster"))->cell(3, 1);
    kept.value = 12.5;
    kept.bold = true;
    kept.fill = 0xFFFF00;
    // The active sheet is one of the empty default sheets that the report removes, so the saved
    // workbook has to get a new active sheet: the report's own.
    user.setActive(*user.find(QStringLiteral("Tabelle1")));
    user.Save();

    report(QStringLiteral("Linien"), 1);
    // The second run under the same name must replace the sheet of the first: "Linien" appears
    // once in the list and its A1 holds 2, not 1.
    report(QStringLiteral("Linien"), 2);
    sheet::Workbook back = read(book);
    EXPECT_EQ(names(back), QStringList({QStringLiteral("Tabelle Arten"), QStringLiteral("Kataster"), QStringLiteral("Linien")}));
    EXPECT_EQ(back.find(QStringLiteral("Tabelle Arten"))->text(2, 2), QStringLiteral("Buche"));
    EXPECT_TRUE(*back.find(QStringLiteral("Kataster"))->find(3, 1) == kept);
    EXPECT_EQ(back.find(QStringLiteral("Linien"))->text(1, 1), QStringLiteral("2"));
    EXPECT_EQ(back.activeSheet()->name(), QStringLiteral("Linien"));
    // Each save point shows the workbook once.
    const auto documents = testenv::host().shown(Kind::Document);
    ASSERT_EQ(documents.size(), 2);
    EXPECT_EQ(documents[0].text, book);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(ReportWorkbook, WorkbooksTheModelCannotCarryStayByteForByte)
{
    for (const char* kind : {"chart", "comment", "merged"}) {
        SCOPED_TRACE(kind);
        // Messages and shown documents add up in the host. Without the reset, the counts of 2
        // below would hold for the first kind only.
        testenv::host().reset();
        const QString second = QFileInfo(book).path() + QStringLiteral("/Karte-2.xlsx");
        // The redirected workbook of the previous kind would otherwise be found and extended, and
        // its sheets would mix with those of this run.
        QFile::remove(second);
        foreignWorkbook(book, QString::fromLatin1(kind));
        const QByteArray before = bytesOf(book);
        // One answer is queued for each report: both meet the same workbook that cannot be
        // carried, and both say so. The second must then add its sheet to "Karte-2.xlsx" and not
        // move on to "-3".
        testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
        report(QStringLiteral("Linien"), 1);
        report(QStringLiteral("Kataster"), 2);
        EXPECT_EQ(bytesOf(book), before);
        sheet::Workbook back = read(second);
        EXPECT_EQ(names(back), QStringList({QStringLiteral("Linien"), QStringLiteral("Kataster")}));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(book).path() + QStringLiteral("/Karte-3.xlsx")));
        const QStringList messages = testenv::host().messages();
        ASSERT_EQ(messages.size(), 2);
        EXPECT_TRUE(messages[0].contains(second)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(book));
        const auto documents = testenv::host().shown(Kind::Document);
        ASSERT_EQ(documents.size(), 2);
        EXPECT_EQ(documents[1].text, second);
    }
}

TEST_F(ReportWorkbook, AWorkbookHeldOpenElsewhereIsNotReplaced)
{
    sheet::Workbook user(book);
    user.add(QStringLiteral("Daten")).cell(1, 1).value = QStringLiteral("meins");
    user.Save();
    const QByteArray before = bytesOf(book);
    // This is the name LibreOffice gives its lock file: ".~lock.", the file name and "#", in the
    // same folder. The file made here is empty, so its being there is all that marks the workbook
    // as open.
    const QString lock = QFileInfo(book).path() + QStringLiteral("/.~lock.Karte.xlsx#");
    QFile(lock).open(QIODevice::WriteOnly);
    // Retry after the other program closed it: written in place.
    testenv::host().answerMessage(ui::vbRetry, [&lock] { QFile::remove(lock); });
    report(QStringLiteral("Linien"), 1);
    sheet::Workbook back = read(book);
    EXPECT_EQ(names(back), QStringList({QStringLiteral("Daten"), QStringLiteral("Linien")}));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].contains(book));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbRetryCancel | ui::vbExclamation);
    // Cancel: the workbook keeps its bytes, the report goes into "-2".
    const QByteArray now = bytesOf(book);
    QFile(lock).open(QIODevice::WriteOnly);
    testenv::host().reset();
    // Answers are used in the order of the messages: Cancel for the workbook held open, then OK
    // for the one that follows.
    testenv::host().answerMessage(ui::vbCancel).answerMessage(ui::vbOK);
    report(QStringLiteral("Kataster"), 2);
    EXPECT_EQ(bytesOf(book), now);
    sheet::Workbook redirected = read(QFileInfo(book).path() + QStringLiteral("/Karte-2.xlsx"));
    // The redirected workbook holds the new report alone; the sheets "Daten" and "Linien" are not
    // copied over from the locked one.
    EXPECT_EQ(names(redirected), QStringList({QStringLiteral("Kataster")}));
    EXPECT_EQ(redirected.at(0).text(1, 1), QStringLiteral("2"));
    (void)before;
}

TEST_F(ReportWorkbook, NothingToOpenItWithIsSaid)
{
    testenv::host().refuseDocument().answerMessage(ui::vbOK);
    report(QStringLiteral("Linien"), 1);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].contains(book));
    // Saving comes before showing, so the report is on disk even when no program opens it.
    EXPECT_TRUE(QFileInfo::exists(book));
}

TEST_F(ReportWorkbook, AFailedWriteIsReportedAndChangesNothing)
{
    sheet::Workbook user(book);
    user.add(QStringLiteral("Daten")).cell(1, 1).value = 5.0;
    user.Save();
    const QByteArray before = bytesOf(book);
    // The temporary file's place is taken: the write fails.
    QDir().mkpath(QFileInfo(book).path() + QStringLiteral("/.Karte.xlsx.tmp/x"));
    // The place is taken by a folder, which cannot be opened as a file, and the "x" inside keeps
    // it from being removed as an empty one.
    testenv::host().answerMessage(ui::vbOK);
    report(QStringLiteral("Linien"), 1);
    EXPECT_EQ(bytesOf(book), before);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(QStringLiteral(" 75\r")));
    EXPECT_TRUE(testenv::host().messages()[0].endsWith(book));
    EXPECT_TRUE(testenv::host().shown(Kind::Document).isEmpty());
}

// --- The entry table as a workbook -------------------------------------------------------

TEST_F(ReportWorkbook, EntryTableBecomesTheSheetMapData)
{
    for (int i = 0; i < 30; ++i) {
        // Numbering starts at T2 because the fixture already has T1. With the header that makes 32
        // entries, "Eintrag 29" being the last.
        const Row row = text(QStringLiteral("T%1").arg(i + 2), QStringLiteral("Eintrag %1").arg(i), 20 + i, 30);
        doc::rsMapData.AddNew();
        for (int f = 0; f < row.size(); ++f)
            doc::rsMapData.Fields(f).setValue(row[f]);
        // The new record is stored only by Update(); without it, the fields filled since AddNew()
        // would be dropped.
        doc::rsMapData.Update();
    }
    ::Tbl->Tag = QStringLiteral("Dirty");
    // Starting maximised makes the window's move to the left half of the screen visible: the
    // export has to bring it back to normal before placing it.
    ui::setWindowState(::frmMDI.get(), ui::vbMaximized);
    // The rows and the active entry are noted before the export, which closes and reopens the
    // table; they are what the checks afterwards compare with.
    const QStringList rows = rowsInFile(entryDbPath());
    const QString active = ::Map->Lesezeichen;
    exchange::Export_Pendrix();

    forms::frmMDI* mdi = ::frmMDI.get();
    EXPECT_EQ(ui::WindowState(mdi), ui::vbNormal);
    EXPECT_EQ(ui::formLeft(mdi), 0);
    EXPECT_EQ(ui::formTop(mdi), 0);
    // Sizes are in twips, 1440 to the inch, so 15 is one pixel at 96 dpi. That leaves room for
    // rounding half the screen width.
    EXPECT_NEAR(ui::formWidth(mdi), ui::screenWidthTwips(mdi) / 2.0, 15);
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Clean"));
    EXPECT_EQ(rowsInFile(doc::WorkingCopyPath()), rows);
    sheet::Workbook back = read(book);
    sheet::Worksheet* ws = back.find(QStringLiteral("MapData"));
    ASSERT_NE(ws, nullptr);
    // Row 1 holds the column headings, so entry n is in row n + 1: the header entry in row 2,
    // "Eiche" in row 3 and, with 32 entries, the last in row 33.
    EXPECT_EQ(ws->lastRow(), rows.size() + 1);
    EXPECT_EQ(ws->text(1, 1), QStringLiteral("ID"));
    EXPECT_EQ(ws->text(1, 2), QStringLiteral("Eintrag"));
    EXPECT_EQ(ws->text(3, 2), QStringLiteral("Eiche"));
    EXPECT_EQ(ws->text(rows.size() + 1, 2), QStringLiteral("Eintrag 29"));
    // A coordinate stored as text would look the same in the sheet but could not be calculated
    // with, so the type is checked and not the text.
    EXPECT_EQ(ws->find(3, 8)->value.typeId(), QMetaType::Double);  // x: a number
    // The table is open again, on the active entry.
    ASSERT_TRUE(doc::rsMapData.isOpen());
    EXPECT_EQ(::Map->Lesezeichen, active);
    EXPECT_EQ(doc::currentBookmark(doc::rsMapData), active);
    const auto documents = testenv::host().shown(Kind::Document);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents[0].text, book);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(ReportWorkbook, EntryTableThatCannotBeWrittenIsReportedAndTheTableReopens)
{
    QDir().mkpath(QFileInfo(book).path() + QStringLiteral("/.Karte.xlsx.tmp/x"));
    testenv::host().answerMessage(ui::vbOK);
    exchange::Export_Pendrix();
    const auto* m = testenv::host().lastMessage();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->title, QStringLiteral("Fehler - Export der Einträge nach EXCEL"));
    EXPECT_TRUE(m->text.startsWith(QStringLiteral(" 75\r")));
    EXPECT_TRUE(m->text.endsWith(QStringLiteral("\r") + book));
    EXPECT_EQ(m->style, ui::vbOKCancel | ui::vbInformation);
    EXPECT_FALSE(QFileInfo::exists(book));
    // The table has to be open again on the failure path too, or the map would be left without its
    // entries after the message.
    EXPECT_TRUE(doc::rsMapData.isOpen());
    EXPECT_TRUE(testenv::host().shown(Kind::Document).isEmpty());
}

TEST_F(ReportWorkbook, WithNoProgramToShowTheEntryTableTheMainWindowKeepsItsPlace)
{
    forms::frmMDI* mdi = ::frmMDI.get();
    const QRect normal(40, 60, 1100, 700);
    struct Case {
        const char* name;
        int state;
        bool writeFails;
    };
    for (const Case& c : {Case{"maximised", ui::vbMaximized, false}, Case{"normal", ui::vbNormal, false},
                          Case{"normal, write fails", ui::vbNormal, true}}) {
        SCOPED_TRACE(c.name);
        testenv::host().reset();
        // The previous case may have left the window maximised. It goes back to normal first, so
        // that setGeometry() sets the normal place and not that of a maximised window.
        ui::setWindowState(mdi, ui::vbNormal);
        mdi->setGeometry(normal);
        ui::setWindowState(mdi, c.state);
        // Taken after the state is set, as a maximised window has another geometry than the normal
        // one. The normal geometry is checked separately below, since it decides where the window
        // goes when it is restored.
        const QRect before = mdi->geometry();
        const QString blocker = QFileInfo(book).path() + QStringLiteral("/.Karte.xlsx.tmp/x");
        if (c.writeFails)
            QDir().mkpath(blocker);
        // Each case fails in exactly one way, by a blocked write or by a refused document, so one
        // answer and one message are expected throughout.
        if (!c.writeFails)
            testenv::host().refuseDocument();
        testenv::host().answerMessage(ui::vbOK);
        exchange::Export_Pendrix();
        // This removes the blocking folder together with its "x", so that the next case can write
        // again. Where no folder was made it has no effect.
        QDir(QFileInfo(blocker).path()).removeRecursively();
        ASSERT_EQ(testenv::host().messages().size(), 1);
        EXPECT_EQ(ui::WindowState(mdi), c.state);
        EXPECT_EQ(mdi->geometry(), before);
        EXPECT_EQ(mdi->normalGeometry(), normal);
        EXPECT_TRUE(doc::rsMapData.isOpen());
    }
}

TEST_F(ReportWorkbook, EntryTableFromEveryPlaceThatOffersIt)
{
    forms::frmMDI& m = *::frmMDI;
    // The host is not reset between the commands, so the count grows by one with each of them.
    // Every later export also meets the workbook of the one before and must write to the same
    // path, not to a "-2".
    auto shown = [] { return testenv::host().shown(Kind::Document).size(); };
    m.mnuExportxls->runCommand();
    EXPECT_EQ(shown(), 1);
    m.mnuFlExcel->runCommand();
    EXPECT_EQ(shown(), 2);
    mainwindow::mnuOvlExportxls_Click();
    EXPECT_EQ(shown(), 3);
    const auto documents = testenv::host().shown(Kind::Document);
    ASSERT_EQ(documents.size(), 3);
    for (const auto& d : documents)
        EXPECT_EQ(d.text, book);
    EXPECT_NE(read(book).find(QStringLiteral("MapData")), nullptr);
}
