// The pure rules of the CSV files: decoding, cells, numbers, the header
// scan, the zone split and the postcode outline.
#include "exchange/CsvFiles.h"

#include <gtest/gtest.h>

#include <limits>

#include <map>

namespace {

using namespace exchange;

TEST(CsvFiles, DecodingTakesTheMarkCleanUtf8OrWindows1252)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF" "Wei\xC3\x9F"), QStringLiteral("Weiß")},  // mark dropped
        {QByteArray("Wei\xC3\x9F"), QStringLiteral("Weiß")},  // clean UTF-8
        {QByteArray("Wei\xDF"), QStringLiteral("Weiß")},  // not UTF-8: Windows-1252
        {QByteArray("\x80 Euro"), QStringLiteral("€ Euro")},
        {QByteArray("plain"), QStringLiteral("plain")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeImportText(c.bytes), c.text) << c.bytes.toStdString();
}

TEST(CsvFiles, ListedLinesSkipBlankLinesAndKeepTheFileLine)
{
    const std::vector<ListedLine> lines = listedLines(QStringLiteral("a\r\n\r\n   \nb\rc"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, QStringLiteral("a"));
    EXPECT_EQ(lines[1].text, QStringLiteral("b"));
    EXPECT_EQ(lines[1].fileLine, 4);
    EXPECT_EQ(lines[2].fileLine, 5);
}

TEST(CsvFiles, CellsSplitAtSemicolonsOutsideQuotes)
{
    const struct {
        const char* line;
        QStringList cells;
    } cases[] = {
        {"a ; b;c ", {"a", "b", "c"}},
        {"\"Rosa; Hecke\";1;2", {"Rosa; Hecke", "1", "2"}},
        {"x;\"sagt \"\"ja\"\"\";", {"x", "sagt \"ja\"", ""}},
        {"  \"q\" ;z", {"q", "z"}},
        {"\"offen;bis zum Ende", {"offen;bis zum Ende"}},
        {"", {""}},
        {";", {"", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvCells(QString::fromUtf8(c.line)), c.cells) << c.line;
}

TEST(CsvFiles, LeadingNumbers)
{
    const struct {
        const char* text;
        double value;
        bool comma;
    } cases[] = {
        {"512345,6", 512345.6, true}, {"512345.6", 512345.6, true}, {"  -12,5xyz", -12.5, true},
        {"abc", 0, true},             {"1,5", 1, false},            {"+7", 7, true},
        {"", 0, true},                {"3.2.1", 3.2, true},
        // An exponent belongs to the number; one without digits does not.
        {"1e3", 1000, true},          {"2,5E-1", 0.25, true},       {"7e", 7, true},
        {"1e400", std::numeric_limits<double>::infinity(), true},   {"-1e400", -std::numeric_limits<double>::infinity(), true},
        {"1e-400", 0, true},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text), c.comma), c.value) << c.text;
}

std::vector<ListedLine> linesOf(std::initializer_list<const char*> texts)
{
    std::vector<ListedLine> out;
    int n = 0;
    for (const char* t : texts)
        out.push_back({QString::fromUtf8(t), ++n});
    return out;
}

TEST(CsvFiles, HeaderScan)
{
    {
        // Type and X above the header line; a last cell that names nothing new adds nothing.
        const CsvLayout l = scanCsvHeader(linesOf({"#GAUSS;#X;", "a;#Eintrag;b;#Y;z", "r"}));
        EXPECT_EQ(l.type, QStringLiteral("GAUSS"));
        EXPECT_EQ(l.x, 1);
        EXPECT_EQ(l.y, 3);
        EXPECT_EQ(l.plainText, 1);
        EXPECT_EQ(l.firstData, 2);
        EXPECT_TRUE(l.hasEintrag && l.hasX && l.hasY);
    }
    {
        // A header ended after its last cell, as spreadsheets and Python's csv
        // module write it, names its last column as well.
        const CsvLayout l = scanCsvHeader(linesOf({"#Eintrag;#X;#Y;#GEO"}));
        EXPECT_EQ(l.type, QStringLiteral("GEO"));
        EXPECT_TRUE(l.hasEintrag && l.hasX && l.hasY);
        const CsvLayout y = scanCsvHeader(linesOf({"#Eintrag;#UTM;#X;#Y"}));
        EXPECT_EQ(y.type, QStringLiteral("UTM"));
        EXPECT_TRUE(y.hasY);
        EXPECT_EQ(y.y, 3);
        EXPECT_EQ(scanCsvHeader(linesOf({"#Eintrag;#X;#UTM"})).type, QStringLiteral("UTM"));
        EXPECT_EQ(scanCsvHeader(linesOf({"#Eintrag;#X;#UTM;"})).type, QStringLiteral("UTM"));
        // What the cells before it named stays: a file read before reads as before.
        const CsvLayout k = scanCsvHeader(linesOf({"#GEO;#Eintrag;#X;#Y;#UTM #X2"}));
        EXPECT_EQ(k.type, QStringLiteral("GEO"));
        EXPECT_EQ(k.x, 2);
        EXPECT_EQ(scanCsvHeader(linesOf({"#GAUSS;#Eintrag;#X;#Y;z"})).type, QStringLiteral("GAUSS"));
    }
    {
        // Numbered text columns: 1 and 2 joined; with 1 and 3 only column 1.
        const CsvLayout l = scanCsvHeader(linesOf({"#GEO;#Eintrag1;#Eintrag2;#X;#Y;", "-;Rosa;canina;1;2"}));
        EXPECT_EQ(csvRow(l, csvCells(QStringLiteral("-;Rosa;canina;1;2"))).text, QStringLiteral("Rosacanina"));
        const CsvLayout m = scanCsvHeader(linesOf({"#GEO;#Eintrag1;#Eintrag3;#X;#Y;"}));
        EXPECT_EQ(csvRow(m, csvCells(QStringLiteral("-;Rosa;canina;1;2"))).text, QStringLiteral("Rosa"));
    }
    {
        // No header line at all: nothing found.
        const CsvLayout l = scanCsvHeader(linesOf({"#GAUSS;", "a;b;c"}));
        EXPECT_FALSE(l.hasEintrag);
        EXPECT_EQ(l.firstData, 0);
    }
}

TEST(CsvFiles, ShortRowsAreIncomplete)
{
    const CsvLayout l = scanCsvHeader(linesOf({"#GAUSS;#Eintrag;#X;#Y;"}));
    EXPECT_TRUE(csvRow(l, csvCells(QStringLiteral("-;a;1;2"))).complete);
    EXPECT_FALSE(csvRow(l, csvCells(QStringLiteral("-;a;1"))).complete);
}

// The export's own file is read by its head: the system, zone and datum
// it names, the rows between the column line and "Ende", the text up to the
// fourth-last ";" and the coordinates in the last two cells.
TEST(CsvFiles, TheExportsOwnHeadNamesSystemZoneAndDatum)
{
    const struct {
        const char* name;
        std::vector<const char*> head;
        const char* type;
        int zone;
        const char* datum;
    } cases[] = {
        {"UTM", {"UTM, Zone: 32,  Kartendatum: WGS-84", "Nr ; Eintrag ; x ; y ; Rechtswert ; Hochwert"}, "UTM", 32,
         "WGS-84"},
        {"Gauss-Krueger", {"Gauss-Krueger, Zone: 4, Kartendatum: Potsdam", "Nr ; Eintrag ; x ; y ; Rechtswert ; Hochwert"},
         "GAUSS", 4, "Potsdam"},
        {"geographic",
         {"Geografische Koordinaten, Kartendatum: WGS-84", "Nr ; Eintrag ; x ; y ; L\u00e4nge ; Breite",
          ";  ; Pixel ; Pixel ; Grad ; Grad"},
         "GEO", -1, "WGS-84"},
        // A kilometre graticule names both; its cells hold metres.
        {"kilometre graticule",
         {"Gauss-Krueger, Zone:3,  Kartendatum: Potsdam ", "Nr ; Eintrag ; x ; y ; Rechtswert ; Hochwert",
          "Geografische Koordinaten, Kartendatum: Potsdam", "Nr ; Eintrag ; x ; y ; L\u00e4nge ; Breite",
          ";  ; Pixel ; Pixel ; Grad ; Grad"},
         "GAUSS", 3, "Potsdam"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> text{"Export der Datei: /k/Wald.MDB in eine CSV-Datei."};
        text.insert(text.end(), c.head.begin(), c.head.end());
        text.push_back("1 ; Weg ; Steg ; 300 ; 250 ; 502000 ; 5328500");
        text.push_back("2 ; Quelle ; 430 ; 260 ; Koordinaten nicht gefunden");
        text.push_back("Ende");
        std::vector<ListedLine> lines;
        for (const char* t : text)
            lines.push_back({QString::fromUtf8(t), int(lines.size() + 1)});
        const CsvLayout l = scanCsvHeader(lines);
        EXPECT_TRUE(l.exportForm);
        EXPECT_EQ(l.type, QLatin1String(c.type));
        EXPECT_EQ(l.zone, c.zone);
        EXPECT_EQ(l.datum, QLatin1String(c.datum));
        EXPECT_TRUE(l.hasEintrag && l.hasX && l.hasY);
        EXPECT_EQ(l.firstData, int(c.head.size()) + 1);
        EXPECT_EQ(l.endData, int(lines.size()) - 1);
        const CsvRow row = csvRowOf(l, lines[size_t(l.firstData)].text);
        EXPECT_TRUE(row.complete);
        EXPECT_EQ(row.text, QStringLiteral("Weg ; Steg"));
        EXPECT_EQ(row.xCell, QStringLiteral("502000"));
        EXPECT_EQ(row.yCell, QStringLiteral("5328500"));
        const CsvRow none = csvRowOf(l, lines[size_t(l.firstData) + 1].text);
        EXPECT_FALSE(none.complete);
        EXPECT_TRUE(none.fault.contains(QStringLiteral("Koordinaten nicht gefunden"))) << none.fault.toStdString();
    }
    // A map without a grid: the export names no system, and the file is read as any other.
    const CsvLayout bare = scanCsvHeader({{QStringLiteral("Export der Datei: /k/Wald.MDB in eine CSV-Datei."), 1},
                                          {QStringLiteral("1 ; Weg ; 300 ; 250 ; Koordinaten nicht gefunden"), 3},
                                          {QStringLiteral("Ende"), 4}});
    EXPECT_TRUE(bare.type.isEmpty());
    EXPECT_FALSE(bare.hasEintrag);
}

// A text with line breaks runs over lines in the export: its row is joined
// again up to its cells, never into the next row.
TEST(CsvFiles, AnExportRowOfSeveralLinesIsJoined)
{
    std::vector<ListedLine> lines;
    for (const char* t : {"Export der Datei: /k/Wald.MDB in eine CSV-Datei.", "UTM, Zone: 32,  Kartendatum: WGS-84",
                          "Nr ; Eintrag ; x ; y ; Rechtswert ; Hochwert", "1 ; Alte Eiche", "12 m hoch",
                          "am Weg ; 300 ; 250 ; 502000 ; 5328500", "2 ; Rest", "3 ; Linde ; 10 ; 20 ; 499000 ; 5331000",
                          "Ende"})
        lines.push_back({QString::fromUtf8(t), int(lines.size() + 1)});
    const CsvLayout l = scanCsvHeader(lines);
    ASSERT_EQ(l.firstData, 3);
    const size_t end = size_t(l.endData);
    size_t next = 0;
    const CsvRow first = csvRowAt(l, lines, 3, end, next);
    EXPECT_EQ(next, 6u);
    EXPECT_TRUE(first.complete);
    EXPECT_EQ(first.text, QStringLiteral("Alte Eiche\r\n12 m hoch\r\nam Weg"));
    EXPECT_EQ(first.xCell, QStringLiteral("502000"));
    // A cut row stays short: the next row is not taken in.
    const CsvRow cut = csvRowAt(l, lines, 6, end, next);
    EXPECT_EQ(next, 7u);
    EXPECT_FALSE(cut.complete);
    EXPECT_EQ(csvRowAt(l, lines, 7, end, next).text, QStringLiteral("Linde"));
    EXPECT_EQ(next, end);
}

// The export quotes a text only when it must and says so in its first line;
// a file without that note (every older export) is read as it always was,
// quotes and all. Each row: the file, the text read, the row after it.
TEST(CsvFiles, QuotedTextsAreReadWholeAndOlderFilesAsBefore)
{
    const QString head = QStringLiteral("Export der Datei: /k/Wald.MDB in eine CSV-Datei.");
    const QString note = head + QString::fromUtf8(kCsvQuotedNote);
    const QString columns = QStringLiteral("UTM, Zone: 32,  Kartendatum: WGS-84\r\n\r\nNr ; Eintrag ; x ; y ; "
                                           "Rechtswert ; Hochwert\r\n");
    const QString tail = QStringLiteral(" ; 300 ; 250 ; 502000 ; 5328500\r\n2 ; Linde ; 10 ; 20 ; 499000 ; 5331000\r\nEnde\r\n");
    const struct {
        const char* what;
        QString first;
        QString cell;
        QString text;
    } cases[] = {
        {"older file, text in quotes", head, QStringLiteral("\"Halt\" ; sagte er"), QStringLiteral("\"Halt\" ; sagte er")},
        {"older file, a quote opening a text", head, QStringLiteral("\"Halt"), QStringLiteral("\"Halt")},
        {"quoted file, unquoted text", note, QStringLiteral("Eiche"), QStringLiteral("Eiche")},
        {"separators and a row-like line", note, QStringLiteral("\"a;b;c;d;e\r\n12 ; 300 ; 250 ; 1 ; 2\""),
         QStringLiteral("a;b;c;d;e\r\n12 ; 300 ; 250 ; 1 ; 2")},
        {"doubled quotes", note, QStringLiteral("\"\"\"Halt\"\" ; sagte er\""), QStringLiteral("\"Halt\" ; sagte er")},
        {"LF, CR, blank lines", note, QStringLiteral("\"a\nb\rc\r\n\r\n  \r\nd\""), QStringLiteral("a\nb\rc\r\n\r\n  \r\nd")},
        {"blanks and tabs at the ends", note, QStringLiteral("\"  \tRand \""), QStringLiteral("  \tRand ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ListedLine> lines =
            listedLines(c.first + QStringLiteral("\r\n\r\n") + columns + QStringLiteral("1 ; ") + c.cell + tail);
        const CsvLayout l = scanCsvHeader(lines);
        EXPECT_EQ(l.quotedTexts, c.first == note);
        size_t next = 0;
        const CsvRow row = csvRowAt(l, lines, size_t(l.firstData), size_t(l.endData), next);
        EXPECT_TRUE(row.complete) << row.fault.toStdString();
        EXPECT_EQ(row.text, c.text);
        EXPECT_EQ(row.xCell, QStringLiteral("502000"));
        EXPECT_EQ(row.yCell, QStringLiteral("5328500"));
        const CsvRow after = csvRowAt(l, lines, next, size_t(l.endData), next);
        EXPECT_EQ(after.text, QStringLiteral("Linde"));
        EXPECT_EQ(next, size_t(l.endData));
        // What the export writes for the text reads back as it.
        bool quoted = false;
        const QString written = csvExportText(c.text, quoted);
        if (c.first == note) {
            EXPECT_EQ(quoted, c.cell != c.text);
            EXPECT_EQ(written, c.cell);
        }
    }
}

TEST(CsvFiles, PostcodeOutlineThinsAndCutsAtTheLeftAndTop)
{
    // Degrees stand for pixels here: x = lon, y = lat.
    std::vector<std::pair<int, int>> marks;
    PostcodeOutline outline([](float lon, float lat, float& x, float& y) { x = lon, y = lat; },
                            [&](int x, int y) { marks.emplace_back(x, y); });
    const struct {
        const char* line;
        QStringList out;
    } steps[] = {
        {"Plz: 1", {"Plz: 1"}},
        {"Ztr: 50 50", {"Ztr: 50 50"}},
        {"T 100 100", {"100 100"}},
        {"T 101 101", {}},  // distance 2: dropped
        {"T 103 100", {"103 100"}},  // distance 3 to the last kept
        {"T -5 100", {"-5 100"}},  // leaves: written
        {"T -10 100", {}},
        {"T -15 100", {}},
        {"T 20 100", {"-15 100", "20 100"}},  // returns: the last outside point first
        {"T 20 -30", {"20 -30"}},
        {"T 30 500", {"20 -30", "30 500"}},  // left and written again as the last one
        {"Ztr: 31 501", {"Ztr: 0 0"}},
        {"T 0 0", {}},  // (0, 0) counts as dropped
        {"nichts hier", {}},
        {"Nur ein Name mit T", {}},  // a capital T: a point line (fields 2 and 3 give 0, 0)
        {"T 5 99999", {}},  // beyond any degrees: not converted, (0, 0)
    };
    for (const auto& s : steps)
        EXPECT_EQ(outline.line(QString::fromUtf8(s.line)), s.out) << s.line;
    EXPECT_EQ(marks.size(), 10u);  // (0, 0) is kept and marked, only not written
    EXPECT_EQ(outlineFileName(QStringLiteral("/a/Postleitzahlen.txt")), QStringLiteral("/a/Postleitzahlen-out.csv"));
}

}  // namespace
