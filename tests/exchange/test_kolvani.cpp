// The sibling program's exchange file: the export against a golden file
// written by hand from the format's rules, the import of that file, the
// conversions, and the dialogs' questions.
#include "document/MapScale.h"
#include "exchange/KolvaniFile.h"
#include "exchange/VelkorColor.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Figures.h"
#include "mapview/Map.h"
#include "mapview/RedrawFixture.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "support/SmallDisk.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include "document/TypCode.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>

using namespace redrawfixture;

namespace {

using Kind = ui::TestUiHost::Kind;

Row row(const QString& id, const QString& eintrag, const QString& schrift, int groesse, int vg, int hg, int x, int y,
        int xline, int yline, int typ)
{
    return {id, eintrag, schrift, groesse, vg, hg, 0, x, y, xline, yline, typ};
}

// The same with a frame code.
Row framed(Row r, int ra)
{
    r[6] = ra;
    return r;
}

// The map the golden file was written for.
QVector<Row> fixtureRows()
{
    return {header(),
            framed(row("Text1", "Amsel", "Arial", 10, 2, 15, 10, 20, 0, 0, 0), -10312),
            row("Text2", "Zeile 1\r\nZeile 2", "Arial", 10, 7, 9, 30, 40, 0, 0, 2),
            row("Bild1", "C:\\Bilder\\logo.gif", "Arial", 10, 0, 15, 50, 60, 0, 0, 5),
            row("Bild2", "C:\\Bilder\\logo.ICO", "Arial", 10, 0, 15, 70, 80, 0, 0, 5),
            row("Figur1", "", "F3", 10, 1, 4, 100, 50, 30, 40, 20),
            row("-Linie3 - P0110L005B003", "Weg", "Arial", 10, 0, 15, 200, 210, 2, 0, 4),
            row("Flaeche4", "Wiese", "Arial", 10, 3, 5, 300, 310, 1, -3, 40),
            row("Maßstab", "500 m", "1:25000", 10, 0, 15, 400, 500, 100, 0, 11),
            row("Nordpfeil", "N", "Arial", 10, 0, 15, 450, 50, 0, 0, 12),
            row("Text9", "versteckt", "Arial", 10, 0, 15, 5, 5, 0, 0, -2),
            framed(row("Text10", "schräg", "Arial-T<90", 8, 0, 15, 60, 70, 0, 0, 0), 10305),
            row("Text11", "a;b", "Arial", 10, 0, 15, 80, 90, 0, 0, 1)};
}

// The map window at zoom 1, scrolled to its corner: a figure's hatch is
// computed at the window's zoom. (The window here shows no picture; events
// may fit its zoom anew.)
void atZoomOne()
{
    ::Map->Bzf = 1;
    ::Map->SX = 0;
    ::Map->SY = 0;
}

void openFixtureMap(QVector<Row> rows = fixtureRows(), const QStringList& moreTables = {})
{
    nextMapSql = QStringList{pointTableSql("Linie3", {QPoint(12, 34), QPoint(56, 78)}),
                             pointTableSql("Flaeche4", {QPoint(1, 2), QPoint(3, 4), QPoint(5, 6)}, {QPoint(9, 9)})}
                 + moreTables;
    ::frmMDI.get();
    // The entry table alone: the export and import neither draw nor need the
    // pictures; the map window keeps the figure naming's bookmark.
    openEntryTable(rows);
    atZoomOne();
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QByteArray golden(const QString& kvx)
{
    QByteArray bytes = bytesOf(QStringLiteral(VK_FIXTURES_DIR "/kolvani/export.kvx"));
    bytes.replace("@MAP@", vb::cp1252::encode(doc::strMapPath));
    bytes.replace("@KVX@", vb::cp1252::encode(kvx));
    bytes.replace("@MDB@", vb::cp1252::encode(doc::Get_MdbName()));
    return bytes;
}

QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = testenv::tempDir() + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// The table of the figure with this ID as the figure's own refresh (the
// step after every figure command) stores it at the map window's zoom.
QVector<QPoint> refreshedFigureTable(const QString& id)
{
    dao::Recordset& rs = doc::rsMapData;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (rs.Fields("ID").Value().toString() == id)
            break;
    EXPECT_FALSE(rs.Eof()) << id.toStdString();
    if (rs.Eof())
        return {};
    atZoomOne();
    mapview::refreshFigure(false);
    return pointsInFile(mapview::figureTableName(id, false));
}

// The hatch of the fixture's figure: its box (100, 50) 30 × 40, fill 3
// (columns), the pen of its frame code 0 (one pixel) at zoom 1: the spacing
// 4, then a column every 4 pixels from 104 to 128, from y 50 to 89.
QVector<QPoint> figureHatch()
{
    QVector<QPoint> rows{QPoint(-16000, 4)};
    for (int x = 104; x <= 128; x += 4)
        rows << QPoint(x, 50) << QPoint(x, 89);
    return rows;
}

const char* kColumns = "ID, Eintrag, Schrift, \"Größe\", VG, HG, RA, Xmap, Ymap, Xline, Yline, Typ";

}  // namespace

TEST(Kolvani, ExportEqualsTheGoldenFileByteForByte)
{
    openFixtureMap();
    const QString kvx = testenv::tempDir() + QStringLiteral("/Karte.kvx");
    testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
    exchange::Export_Kolv();
    const QByteArray bytes = bytesOf(kvx);
    EXPECT_EQ(bytes, golden(kvx));
    EXPECT_TRUE(bytes.startsWith("Map = ") && bytes.contains(".MDB\r\r\n\r\nT-1;"));
    const ui::TestUiHost::Shown shownFile = testenv::host().shown(Kind::File).first();
    const auto* file = &shownFile;
    EXPECT_EQ(file->title, QStringLiteral("Name der Exportdatei:"));
    EXPECT_EQ(file->text, QStringLiteral("Kolvani-Datei (*.kvx)|*.kvx"));
    const auto* last = testenv::host().lastMessage();
    EXPECT_EQ(last->text, QStringLiteral("Die Kolvani Exportdatei\r") + kvx + QStringLiteral("\rwurde geschrieben."));
    EXPECT_EQ(last->title, QStringLiteral("Karteinträge in eine Kolvani-Datei exportieren"));
    // The export changes nothing.
    EXPECT_EQ(rowsInFile(entryDbPath()).size(), fixtureRows().size());
}

TEST(Kolvani, ExportAsksBeforeReplacingAndRefusesAnEmptyTable)
{
    openFixtureMap();
    const QString kvx = writeFile(QStringLiteral("alt.kvx"), "alt");
    // No shows the dialog again; its cancel leaves the old file whole.
    testenv::host().answerFile(kvx).answerMessage(ui::vbNo).cancelFile();
    exchange::Export_Kolv();
    EXPECT_EQ(bytesOf(kvx), QByteArray("alt"));
    ASSERT_EQ(testenv::host().shown(Kind::File).size(), 2);
    EXPECT_EQ(testenv::host().messages().first(),
              kvx + QStringLiteral("\rDiese Datei existiert bereits.\rSoll sie überschrieben werden?"));
    testenv::host().answerFile(kvx).answerMessage(ui::vbYes).answerMessage(ui::vbOK);
    exchange::Export_Kolv();
    EXPECT_EQ(bytesOf(kvx), golden(kvx));

    openFixtureMap({header()});
    const QString empty = testenv::tempDir() + QStringLiteral("/leer.kvx");
    testenv::host().answerFile(empty).answerMessage(ui::vbOK);
    exchange::Export_Kolv();
    EXPECT_FALSE(QFile::exists(empty));
    EXPECT_EQ(testenv::host().lastMessage()->text,
              ::Tbl->Data1->DatabaseName() +
                  QStringLiteral("\rDiese Datei ist leer.\rDer Export dieser Datei wird abgebrochen."));
}

TEST(Kolvani, AnExportThatCannotBeWrittenKeepsTheOldFileAndSaysWhy)
{
    openFixtureMap();
    const struct {
        const char* what;
        bool readOnly;
        QString reason;
    } cases[] = {
        {"read-only", true, QStringLiteral("schreibgeschützt")},
        {"full disk", false, QStringLiteral("kein Platz")},
    };
    for (const auto& c : cases) {
        const QString kvx = writeFile(QStringLiteral("alt.kvx"), "alt");
        if (c.readOnly)
            QFile::setPermissions(kvx, QFileDevice::ReadOwner);
        else
            vb::failNextWrites(vb::WriteStep::Sync, ENOSPC);
        testenv::host().reset();
        testenv::host().answerFile(kvx).answerMessage(ui::vbYes).answerMessage(ui::vbOK);
        exchange::Export_Kolv();
        vb::failNextWrites(vb::WriteStep::Sync, 0, 0);
        EXPECT_EQ(bytesOf(kvx), QByteArray("alt")) << c.what;
        const auto* last = testenv::host().lastMessage();
        ASSERT_TRUE(last) << c.what;
        EXPECT_TRUE(last->text.contains(kvx)) << c.what << last->text.toStdString();
        EXPECT_TRUE(last->text.contains(c.reason)) << c.what << last->text.toStdString();
        EXPECT_TRUE(last->text.contains(QStringLiteral("nicht geschrieben"))) << c.what;
        EXPECT_FALSE(last->text.contains(QStringLiteral("wurde geschrieben."))) << c.what;
        EXPECT_EQ(last->style, ui::vbOKOnly + ui::vbExclamation) << c.what;
        QFile::setPermissions(kvx, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST(Kolvani, TheGoldenFileImportsToTheExpectedRows)
{
    openFixtureMap({header()});
    const QString kvx = testenv::tempDir() + QStringLiteral("/Karte.kvx");
    QFile::copy(QStringLiteral(VK_FIXTURES_DIR "/kolvani/export.kvx"), kvx);
    const QString stateBefore = ::Tbl->Tag;
    testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
    atZoomOne();
    exchange::Import_Kolv();
    // The scale-bar line names no nature length ("1:25000 - 500 m - 5"): it is
    // skipped, never guessed, and the summary says so.
    ASSERT_EQ(testenv::host().messages().size(), 1) << testenv::host().messages().join("|").toStdString();
    EXPECT_EQ(testenv::host().messages().first(),
              QStringLiteral(" 11 Einträge wurden importiert.\r\rNicht importiert:\rSkala \"1:25000 - 500 m - 5\": Länge "
                             "und Einheit der Maßstabsleiste sind nicht lesbar (erwartet: \"200 - Meter - 5\")."));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Karteneinträge aus einer Kolvani-Datei importieren"));
    const QStringList rows = rowsInFile(entryDbPath(), kColumns);
    const QStringList expected = {
        "T-1|Amsel|Arial|10|2|15|-10312|10|20|0|0|0",
        "T-2|Zeile 1\r\nZeile 2|Arial|10|7|9|0|30|40|0|0|2",
        "B-3|C:\\Bilder\\logo.gif|Arial|12|0|15|0|50|60|0|0|5",
        "B-4|<HTML>C:\\Bilder\\logo.ICO<BR>Bitte wandeln Sie diese ICO-Bilddatei<BR>in ein anderes Bildformat "
        "um,<BR>z.B. in gif- oder png-Format.|Arial|6|0|15|0|70|80|0|0|0",
        "Figur1|Figur-5|F3|10|1|4|0|100|50|30|40|20",
        "Linie1 - P0110L005B003|Weg|Arial|10|0|15|0|200|210|2|0|4",
        "Flaeche2|Wiese|Arial-T|10|3|5|0|300|310|1|-3|40",
        "Nordpfeil|N|Arial|5|0|15|0|450|50|0|0|3",
        "T-8|versteckt|Arial|10|0|15|0|5|5|0|0|-2",
        "T-9|schräg|Arial<-090-T|8|0|15|10305|60|70|0|0|0",
        "T-10|a;b|Arial|10|0|15|0|80|90|0|0|1",
    };
    ASSERT_EQ(rows.size(), expected.size() + 1);
    EXPECT_EQ(rows.mid(1), expected);
    EXPECT_EQ(pointsInFile(QStringLiteral("Linie1")), (QVector<QPoint>{QPoint(12, 34), QPoint(56, 78)}));
    EXPECT_EQ(pointsInFile(QStringLiteral("Flaeche2")), (QVector<QPoint>{QPoint(1, 2), QPoint(3, 4), QPoint(5, 6)}));
    EXPECT_EQ(::Tbl->Tag, stateBefore);
    // The file holds no hatch: the figure gets the one its own refresh stores.
    EXPECT_EQ(pointsInFile(QStringLiteral("Figur1")), figureHatch());
    EXPECT_EQ(refreshedFigureTable(QStringLiteral("Figur1")), figureHatch());
}

TEST(Kolvani, ImportReadsTagsFontsColoursAndKinds)
{
    openFixtureMap({header()});
    const QByteArray file = "Map = x,  Overlay = y,  Import = z\r\r\n\r\n"
                            "~T-4;eins;Arial<-090;20;7;16;;0.5;1;2;0;0;10;\r\r\n"
                            "G-2;zwei;Arial;10;1;1;;1.0;1;2;0;0;21;\r\r\n"  // no corner line: left out
                            "Text5;drei;Arial;x;16;1;;1.0;1;2;0;0;-12;\r\r\n"
                            "kurz;4;\r\n";
    const QString kvx = writeFile(QStringLiteral("f.kvx"), file);
    testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
    exchange::Import_Kolv();
    EXPECT_EQ(rowsInFile(entryDbPath(), kColumns).mid(1),
              (QStringList{"T-4|eins|Arial<-090-T|10|2|15|0|1|2|0|0|0", "Text|drei|Arial|10|15|0|0|1|2|0|0|-3"}));
    // The figure without its corner line is named in the summary.
    EXPECT_EQ(testenv::host().messages(),
              QStringList{QStringLiteral(" 2 Einträge wurden importiert.\r\rNicht importiert:\rG-2 \"zwei\": Die Zeile "
                                         "mit den Eckpunkten fehlt.")});
    testenv::host().reset();
    // A file that does not exist: Yes shows the dialog again, No ends at the
    // first failure.
    const QString missing = testenv::tempDir() + QStringLiteral("/fehlt.kvx");
    testenv::host().answerFile(missing).answerMessage(ui::vbYes).answerFile(missing).answerMessage(ui::vbNo)
        .answerMessage(ui::vbOK);
    exchange::Import_Kolv();
    const QStringList messages = testenv::host().messages();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("Diese Datei existiert nicht.\rBitte wählen Sie eine andere "
                                                    "Datei mit der Endung *.kvx für den Import aus")));
    EXPECT_TRUE(messages[2].endsWith(QStringLiteral("\rCSV-Fehler in Module 15.")));
}

// A line the entry table cannot take is named with its file and line and
// left out whole (its point table too); the summary names every entry left
// out, after OK and after Cancel alike.
TEST(Kolvani, ADamagedLineIsNamedAndEveryRowLeftOutIsListed)
{
    QByteArray file = "Map = x,  Overlay = y,  Import = z\r\n\r\n"
                      "T-1;eins;Arial;10;1;1;;1.0;1;2;0;0;10;\r\n"
                      "T-2;zwei;Arial;10;1e400;1;;1.0;1;2;0;0;10;\r\n"
                      "F-3;Wiese;Arial;10;1;1;;1.0;300;310;1;-3;40;\r\n"
                      "1,2/3,4/5,6/\r\n"
                      "x#F#0#1#-3#0#-#\r\n"
                      "T-4;vier;Arial;10;1;1;;1.0;1;2;0;0;99999999999;\r\n";
    file += QByteArray("T-5;f\0nf;Arial;10;1;1;;1.0;1;2;0;0;10;\r\n", 40);
    file += "T-6;sechs;Arial;10;1;1;;1.0;1;2;0;0;10;\r\n";
    ASSERT_EQ(file.count('\0'), 1);
    const struct {
        const char* name;
        int answer;  // to the first damaged line's message
        QStringList rows;
        const char* skipped;
    } cases[] = {
        {"OK goes on", ui::vbOK,
         {"T-1|eins", "Flaeche1|Wiese", "T-6|sechs"},
         "T-2 \"zwei\": Zeile 4: Überlauf\rT-4 \"vier\": Zeile 8: Überlauf\rT-5 \"fnf\": Der Text enthält ein "
         "Nullzeichen (NUL)."},
        {"Cancel ends", ui::vbCancel, {"T-1|eins"}, "T-2 \"zwei\": Zeile 4: Überlauf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::host().reset();
        openFixtureMap({header()});
        const QString kvx = writeFile(QStringLiteral("beschaedigt.kvx"), file);
        testenv::host().answerFile(kvx).answerMessage(c.answer).answerMessage(ui::vbOK);
        if (c.answer == ui::vbOK)
            testenv::host().answerMessage(ui::vbOK);
        exchange::Import_Kolv();
        QStringList rows = rowsInFile(entryDbPath(), "ID, Eintrag");
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.mid(1), c.rows);
        const QStringList shown = testenv::host().messages();
        const QString where = QStringLiteral("Überlauf\rDatei ") + kvx + QStringLiteral(", Zeile ");
        QStringList expected{where + QStringLiteral("4\rCSV-Fehler in Module 15.")};
        if (c.answer == ui::vbOK)
            expected << where + QStringLiteral("8\rCSV-Fehler in Module 15.");
        expected << QString::number(c.rows.size()).prepend(u' ')
                        + QStringLiteral(" Einträge wurden importiert.\r\rNicht importiert:\r")
                        + QString::fromUtf8(c.skipped);
        EXPECT_EQ(shown, expected);
        // No text holds a NUL, and no point table stays without its entry.
        EXPECT_EQ(rowsInFile(entryDbPath(), "count(*)")[0], QString::number(c.rows.size() + 1));
        EXPECT_EQ(rowsInFile(entryDbPath(), "(SELECT count(*) FROM MapData WHERE instr(Eintrag, char(0)) > 0)")[0], QStringLiteral("0"));
        EXPECT_EQ(pointsInFile(QStringLiteral("Flaeche1")).size(), c.answer == ui::vbOK ? 3 : 0);
    }
}

TEST(Kolvani, ConversionsAreEachOthersInverse)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(exchange::velkorColor(std::int16_t(exchange::KolvColor(i).toInt())), i);
    EXPECT_EQ(exchange::KolvColor(16), QStringLiteral(" 16"));
    EXPECT_EQ(exchange::KolvColor(-3), QStringLiteral("-3"));
    struct {
        int typ;
        int code;
    } kinds[] = {{0, 10}, {1, 11}, {2, 13}, {3, 12}, {20, 21}, {21, 20}, {22, 23}, {23, 22}, {5, 50}, {11, 60}};
    for (const auto& k : kinds) {
        EXPECT_EQ(exchange::kolvEntryType(k.code), k.typ) << k.code;
        // Hidden: the kind negated, a hidden kind 0 its own Typ.
        EXPECT_EQ(exchange::kolvEntryType(-k.code), k.typ == 0 ? doc::kHiddenZeroTyp : -k.typ) << k.code;
    }
    EXPECT_EQ(exchange::kolvEntryType(40), 40);
    struct {
        const char* id;
        const char* code;
        const char* suffix;
    } ends[] = {{"-Linie3 - P0110L005B003", "PAEf>L050B015", "P0110L005B003"},
                {"Linie1 - C1011L012B020", "OTEs>L120B100", "C1011L012B020"},
                {"Linie2", "-", ""}};
    for (const auto& e : ends) {
        EXPECT_EQ(exchange::kolvLineEndCode(e.id), QString(e.code));
        EXPECT_EQ(exchange::kolvLineEndSuffix(e.code), QString(e.suffix));
    }
    struct {
        const char* font;
        const char* written;
        bool transparent;
    } fonts[] = {{"Arial-B<45", "Arial-B<-045", false}, {"Arial<-30", "Arial<030", false},
                 {"Arial-T<90", "Arial<-090", true}, {"Times", "Times", false}};
    for (const auto& f : fonts) {
        bool transparent = false;
        EXPECT_EQ(exchange::kolvFontCode(f.font, transparent), QString::fromUtf8(f.written));
        EXPECT_EQ(transparent, f.transparent);
    }
    EXPECT_EQ(exchange::getEintrag("  a  \r\n b \r\nc"), QStringLiteral("<HTML>a<BR>\n b<BR>\nc</HTML>"));
    EXPECT_EQ(exchange::getEintrag(" ohne "), QStringLiteral(" ohne "));
    // The import's inverse: tags off, a line break per "<BR>" with its line feed.
    EXPECT_EQ(exchange::kolvText(exchange::getEintrag("a\r\nb\r\nc")), QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(exchange::kolvText("<html>a<br>b</html>"), QStringLiteral("a\r\nb"));
    EXPECT_EQ(exchange::kolvText("<HTML></HTML>"), QString());
    EXPECT_EQ(exchange::kolvText("<HTML>Bild.ico<BR>Bitte wandeln"), QStringLiteral("<HTML>Bild.ico<BR>Bitte wandeln"));
    EXPECT_EQ(exchange::kolvText("a<BR>b"), QStringLiteral("a<BR>b"));
    const QStringList f = exchange::kolvFields("T-1;a;b;c;Arial;20;1;16;;1.0;1;2;0;0;10;");
    ASSERT_EQ(f.size(), 13);
    EXPECT_EQ(f[1], QStringLiteral("a;b;c"));
    EXPECT_EQ(f[2], QStringLiteral("Arial"));
    EXPECT_EQ(f[12], QStringLiteral("10"));
    EXPECT_TRUE(exchange::kolvFields("12,34/56,78/").isEmpty());
}

TEST(Kolvani, ARoundTripKeepsTextsColoursKindsSizesAndGeometry)
{
    // The source's figure has the hatch its refresh stored.
    openFixtureMap(fixtureRows(), {QStringLiteral("CREATE TABLE \"Figur1\" (\"xf\" SMALLINT, \"yf\" SMALLINT);"
                                                  "INSERT INTO \"Figur1\" VALUES (-16000, -1);")});
    const QVector<QPoint> sourceFigure = refreshedFigureTable(QStringLiteral("Figur1"));
    EXPECT_EQ(sourceFigure, figureHatch());
    const QVector<QPoint> sourceLine = pointsInFile(QStringLiteral("Linie3"));
    const QVector<QPoint> sourceArea = pointsInFile(QStringLiteral("Flaeche4"));
    const QString kvx = testenv::tempDir() + QStringLiteral("/rund.kvx");
    testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
    exchange::Export_Kolv();
    openFixtureMap({header()});
    testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
    atZoomOne();
    exchange::Import_Kolv();
    const QStringList rows = rowsInFile(entryDbPath(), "ID, Eintrag, \"Größe\", VG, HG, Xmap, Ymap, Xline, Yline, Typ");
    // Row by row, as the source had them; the file's known limits aside:
    // tags for IDs, a refused picture as a text, the north arrow as a text,
    // the scale bar's text "1:25000 - 500 m - 5" unreadable and left out.
    const QStringList expected = {
        "T-1|Amsel|10|2|15|10|20|0|0|0",
        // A two-line text comes back as two lines, not as the file's markup.
        "T-2|Zeile 1\r\nZeile 2|10|7|9|30|40|0|0|2",
        "B-3|C:\\Bilder\\logo.gif|12|0|15|50|60|0|0|5",
        "B-4|<HTML>C:\\Bilder\\logo.ICO<BR>Bitte wandeln Sie diese ICO-Bilddatei<BR>in ein anderes Bildformat "
        "um,<BR>z.B. in gif- oder png-Format.|6|0|15|70|80|0|0|0",
        "Figur1|Figur-5|10|1|4|100|50|30|40|20",
        "Linie1 - P0110L005B003|Weg|10|0|15|200|210|2|0|4",
        "Flaeche2|Wiese|10|3|5|300|310|1|-3|40",
        "Nordpfeil|N|5|0|15|450|50|0|0|3",
        "T-8|versteckt|10|0|15|5|5|0|0|-2",
        "T-9|schräg|8|0|15|60|70|0|0|0",
        "T-10|a;b|10|0|15|80|90|0|0|1",
    };
    EXPECT_EQ(rows.mid(1), expected) << rows.join("\n").toStdString();
    // Point table by point table: the line's and the area's vertices, the
    // figure's hatch.
    EXPECT_EQ(pointsInFile(QStringLiteral("Linie1")), sourceLine);
    ASSERT_EQ(sourceArea.size(), 5);
    EXPECT_EQ(pointsInFile(QStringLiteral("Flaeche2")), sourceArea.mid(0, 3));
    EXPECT_EQ(pointsInFile(QStringLiteral("Figur1")), sourceFigure);
    // The frame codes come back: a hidden frame stays hidden.
    const QStringList frames = rowsInFile(entryDbPath(), "Eintrag, RA");
    EXPECT_TRUE(frames.contains("Amsel|-10312")) << frames.join("\n").toStdString();
    EXPECT_TRUE(frames.contains("schräg|10305")) << frames.join("\n").toStdString();
    EXPECT_TRUE(frames.contains("Weg|0")) << frames.join("\n").toStdString();
}

// Hidden entries of every kind come back hidden and of their kind: the file
// holds the kind's code negated (a hidden symbol of kind 1 and a hidden
// figure included).
TEST(Kolvani, HiddenEntriesComeBackHiddenAsTheirKind)
{
    openFixtureMap({header(), row("Text1", "null", "Arial", 10, 0, 15, 10, 20, 0, 0, -100),
                    row("Text2", "eins", "Arial", 10, 0, 15, 30, 40, 0, 0, -1),
                    row("Text3", "zwei", "Arial", 10, 0, 15, 50, 60, 0, 0, -2),
                    row("Figur1", "", "F3", 10, 1, 4, 100, 50, 30, 40, -20),
                    row("Figur2", "", "F1", 10, 1, 4, 200, 50, 30, 30, -23),
                    row("-Linie3 - P0110L005B003", "Weg", "Arial", 10, 0, 15, 200, 210, 2, 0, -4),
                    row("Maßstab", "500 m", "500", 500, 0, 15, 400, 500, 100, 0, -11)},
                   {QStringLiteral("CREATE TABLE \"Figur1\" (\"xf\" SMALLINT, \"yf\" SMALLINT);"),
                    QStringLiteral("CREATE TABLE \"Figur2\" (\"xf\" SMALLINT, \"yf\" SMALLINT);")});
    const QString kvx = testenv::tempDir() + QStringLiteral("/versteckt.kvx");
    testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
    exchange::Export_Kolv();
    openFixtureMap({header()});
    testenv::host().reset();
    testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
    exchange::Import_Kolv();
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral(" 7 Einträge wurden importiert."));
    const QStringList rows = rowsInFile(entryDbPath(), "Xmap, Ymap, Typ");
    EXPECT_EQ(rows.mid(1), (QStringList{"10|20|-100", "30|40|-1", "50|60|-2", "100|50|-20", "200|50|-23",
                                        "200|210|-4", "400|500|-11"}))
        << rows.join("\n").toStdString();
}

// Every kind of figure, fill and frame pen: each imported figure's point
// table is, row by row, the one its own refresh stored in the source.
TEST(Kolvani, EachFiguresHatchComesBackAsItsRefreshStoredIt)
{
    const struct {
        int typ;
        const char* fill;
        int ra;  // the frame code: its pen width spaces the hatch
    } figures[] = {{20, "F2", 0},   {21, "F3", 305}, {22, "F4", -405}, {23, "F5", 1},
                   {20, "F6", 802}, {22, "F7", 0},   {21, "F1", 0},    {23, "F0", 0}};
    QVector<Row> rows{header()};
    QStringList tables;
    for (int i = 0; i < int(std::size(figures)); ++i) {
        const QString name = QStringLiteral("Figur%1").arg(i + 1);
        rows << framed(row(name, "", QString::fromLatin1(figures[i].fill), 10, 1, 4, 50 + 60 * i, 40 + 30 * i, 40 + 3 * i,
                           30 + 2 * i, figures[i].typ),
                       figures[i].ra);
        tables << QStringLiteral("CREATE TABLE \"%1\" (\"xf\" SMALLINT, \"yf\" SMALLINT);"
                                 "INSERT INTO \"%1\" VALUES (-16000, -1);")
                      .arg(name);
    }
    openFixtureMap(rows, tables);
    QVector<QVector<QPoint>> source;
    for (int i = 0; i < int(std::size(figures)); ++i)
        source << refreshedFigureTable(QStringLiteral("Figur%1").arg(i + 1));
    // The hatched ones hold segments; a wider pen spaces them wider.
    EXPECT_GT(source[0].size(), 3);
    EXPECT_GT(source[1][0].y(), source[0][0].y());
    const QStringList sourceRows = rowsInFile(entryDbPath(), "Xmap, Ymap, Xline, Yline, Typ, RA").mid(1);
    const QString kvx = testenv::tempDir() + QStringLiteral("/figuren.kvx");
    testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
    exchange::Export_Kolv();
    openFixtureMap({header()});
    testenv::host().reset();
    testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
    atZoomOne();
    exchange::Import_Kolv();
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral(" 8 Einträge wurden importiert.")});
    EXPECT_EQ(rowsInFile(entryDbPath(), "Xmap, Ymap, Xline, Yline, Typ, RA").mid(1), sourceRows);
    for (int i = 0; i < int(std::size(figures)); ++i) {
        SCOPED_TRACE(figures[i].fill);
        EXPECT_EQ(pointsInFile(QStringLiteral("Figur%1").arg(i + 1)), source[i]);
    }
}

// The file's lines may end with CR LF, LF alone or CR alone: each imports
// the same rows and says so (a text's own line break stays inside it).
TEST(Kolvani, EveryKindOfLineEndImportsTheSameRows)
{
    QByteArray crlf = bytesOf(QStringLiteral(VK_FIXTURES_DIR "/kolvani/export.kvx"));
    QByteArray lf = crlf;
    lf.replace("\r\r\n", "\n").replace("\r\n", "\n");
    QByteArray cr = crlf;
    cr.replace("\r\r\n", "\r").replace("\r\n", "\r");
    ASSERT_FALSE(lf.contains('\r'));
    ASSERT_TRUE(lf.contains("<BR>\nZeile 2"));
    QStringList expected;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"CR LF", crlf}, {"LF", lf}, {"CR", cr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::host().reset();
        openFixtureMap({header()});
        const QString kvx = writeFile(QStringLiteral("zeilenenden.kvx"), c.bytes);
        testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
        exchange::Import_Kolv();
        ASSERT_EQ(testenv::host().messages().size(), 1);
        EXPECT_TRUE(testenv::host().messages()[0].startsWith(QStringLiteral(" 11 Einträge wurden importiert.")))
            << testenv::host().messages()[0].toStdString();
        const QStringList rows = rowsInFile(entryDbPath(), kColumns).mid(1);
        if (expected.isEmpty())
            expected = rows;
        EXPECT_EQ(rows.size(), 11);
        EXPECT_EQ(rows, expected);
        EXPECT_TRUE(rows.contains("T-2|Zeile 1\r\nZeile 2|Arial|10|7|9|0|30|40|0|0|2")) << rows.join("\n").toStdString();
    }
}

// The imported entries show at once, without waiting for another redraw,
// and the import says how many came in.
TEST(Kolvani, TheImportDrawsItsEntriesAndCountsThem)
{
    forms::Map& map = openMap({header()});
    const auto inked = [&] {
        const QImage image = map.surface().screenImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return n;
    };
    ASSERT_EQ(inked(), 0);
    const QString kvx = writeFile(QStringLiteral("sichtbar.kvx"), "Map = x,  Overlay = y,  Import = z\r\r\n\r\n"
                                                                  "T-1;Amsel;Arial;40;1;16;1;1.0;100;100;0;0;10;\r\r\n"
                                                                  "T-2;Drossel;Arial;40;1;16;1;1.0;200;200;0;0;10;\r\r\n");
    testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
    exchange::Import_Kolv();
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral(" 2 Einträge wurden importiert.")});
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Karteneinträge aus einer Kolvani-Datei importieren"));
    EXPECT_GT(inked(), 0);
}

// Straight after an export the import keeps every figure: the figure naming
// finds the recordset on the active entry, not past its end.
TEST(Kolvani, AnImportRightAfterAnExportKeepsEveryFigure)
{
    openFixtureMap();
    const QString kvx = testenv::tempDir() + QStringLiteral("/zurueck.kvx");
    testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
    exchange::Export_Kolv();
    testenv::host().reset();
    testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
    atZoomOne();
    exchange::Import_Kolv();
    // Only the summary: the map has its scale bar, the file's is skipped.
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 1) << shown.join("|").toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Nicht importiert:\rSkala \"1:25000 - 500 m - 5\": Die Karte hat schon "
                                                 "eine Maßstabsleiste.")))
        << shown[0].toStdString();
    const QStringList rows = rowsInFile(entryDbPath(), "ID, Eintrag, Typ");
    EXPECT_TRUE(rows.contains("Figur1||20"));
    // The rectangle exported as 21 comes back as 20 with the next figure name.
    EXPECT_TRUE(rows.contains("Figur2|Figur-5|20")) << rows.join("\n").toStdString();
    EXPECT_EQ(pointsInFile(QStringLiteral("Figur2")), figureHatch());
    EXPECT_TRUE(rows.contains("T-2|Zeile 1\r\nZeile 2|2"));
    int scaleBars = 0;
    for (const QString& r : rows)
        scaleBars += r.endsWith(QStringLiteral("|11")) ? 1 : 0;
    EXPECT_EQ(scaleBars, 1);
}

// A map has one scale bar: the import adds one only to a map without, with
// the nature length and unit of the exported text, so measurements stay right.
struct ScaleCase {
    const char* name;
    bool mapHasOne;
    QByteArray lines;
    QStringList scaleRows;  // ID|Eintrag|Schrift|Größe|RA|Xmap|Xline|Typ after the import
    const char* skipped;  // the summary's reason, "" when nothing is skipped
};

class KolvaniScaleBar : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(KolvaniScaleBar, NeverASecondOne)
{
    const ScaleCase& c = GetParam();
    QVector<Row> rows{header()};
    if (c.mapHasOne)
        rows << row("Maßstab", "Meter", "200", 200, 9, 0, 10, 10, 482, 20, 11);
    openFixtureMap(rows);
    const QString kvx = writeFile(QStringLiteral("skala.kvx"), "Map = x,  Overlay = y,  Import = z\r\r\n\r\n" + c.lines);
    testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
    exchange::Import_Kolv();
    QStringList scale;
    for (const QString& r : rowsInFile(entryDbPath(), "ID, Eintrag, Schrift, \"Größe\", RA, Xmap, Xline, Typ"))
        if (r.endsWith(QStringLiteral("|11")))
            scale << r;
    EXPECT_EQ(scale, c.scaleRows);
    // The count, and the entries left out when there are any.
    ASSERT_EQ(testenv::host().messages().size(), 1);
    if (*c.skipped) {
        EXPECT_TRUE(testenv::host().messages()[0].contains(QString::fromUtf8(c.skipped)))
            << testenv::host().messages()[0].toStdString();
    } else {
        EXPECT_EQ(testenv::host().messages()[0],
                  vb::Str(int(c.scaleRows.size())) + QStringLiteral(" Einträge wurden importiert."));
    }
    // An added scale bar gives the map its scale at once, without reopening
    // it: 200 m on 472 pixels.
    if (!c.scaleRows.isEmpty() && !c.mapHasOne) {
        EXPECT_TRUE(::Map->Masstab);
        EXPECT_NEAR(::Map->MASS, 200.0 / 472.0, 1e-6);
        EXPECT_EQ(::Map->MASSEINHT, QStringLiteral(" m"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KolvaniScaleBar,
    ::testing::Values(
        ScaleCase{"MapWithoutOne", false, "Skala;200 - Meter - 5;Arial;12;3;1;;1.0;10;10;482;20;60;\r\r\n",
                  {"Maßstab|Meter|200|200|472|10|482|11"}, ""},
        ScaleCase{"MapWithOne", true, "Skala;200 - Meter - 5;Arial;12;3;1;;1.0;10;10;482;20;60;\r\r\n",
                  {"Maßstab|Meter|200|200|0|10|482|11"}, "Die Karte hat schon eine Maßstabsleiste."},
        ScaleCase{"TwoInTheFile", false,
                  "Skala;200 - Meter - 5;Arial;12;3;1;;1.0;10;10;482;20;60;\r\r\n"
                  "Skala;12 - Meter - 5;Arial;12;3;1;;1.0;10;10;20;20;60;\r\r\n",
                  {"Maßstab|Meter|200|200|472|10|482|11"}, "Skala \"12 - Meter - 5\": Die Karte hat schon"},
        ScaleCase{"NoLengthInTheText", false, "Skala;1:25000 - 500 m - 5;Arial;12;3;1;;1.0;10;10;482;20;60;\r\r\n",
                  {}, "nicht lesbar"},
        ScaleCase{"NoUnit", false, "Skala;200;Arial;12;3;1;;1.0;10;10;482;20;60;\r\r\n", {}, "nicht lesbar"}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// Damaged lines of every kind, each after a two-line text (its line break a
// lone LF, as the sibling program writes it): the entry is left out whole
// and named with the line an editor shows it on.
TEST(Kolvani, EachDamagedEntryIsLeftOutAndNamedWithItsEditorLine)
{
    const QByteArray head = "Map = x,  Overlay = y,  Import = z\r\r\n\r\n"  // lines 1 to 3
                            "T-1;<HTML>oben<BR>\nunten</HTML>;Arial;10;1;1;;1.0;1;2;0;0;10;\r\r\n";  // lines 4 and 5
    const struct {
        const char* name;
        QByteArray lines;  // from line 7
        const char* skipped;
        bool box;  // the damage is one the table refused: a box first
    } cases[] = {
        {"a number beyond a whole number", "T-2;zwei;Arial;10;1e400;1;;1.0;1;2;0;0;10;\r\r\n",
         "T-2 \"zwei\": Zeile 7: Überlauf", true},
        {"a cut corner list of an area",
         "F-3;Wiese;Arial;10;1;1;;1.0;300;310;1;-3;40;\r\r\n1,2/3\r\r\nx#F#0#1#-3#0#-#\r\n",
         "F-3 \"Wiese\": Die Zeile mit den Eckpunkten ist unvollständig: \"3\".", false},
        {"a corner of letters in a line",
         "L-3;Weg;Arial;10;1;1;;1.0;300;310;1;-3;4;\r\r\n1,2/a,b/5,6/\r\r\nx#L#0#1#0#0#-#\r\n",
         "L-3 \"Weg\": Die Zeile mit den Eckpunkten ist unvollständig: \"a,b\".", false},
        {"a cut corner list of a figure",
         "G-3;Kasten;Arial;10;1;1;;1.0;1;2;0;0;21;\r\r\n1,2/3,4/5\r\r\nx#G#0#2#3#0#0#\r\n",
         "G-3 \"Kasten\": Die Zeile mit den Eckpunkten ist unvollständig: \"5\".", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::host().reset();
        openFixtureMap({header()});
        const QString kvx = writeFile(QStringLiteral("zeilen.kvx"), head + c.lines);
        testenv::host().answerFile(kvx);
        if (c.box)
            testenv::host().answerMessage(ui::vbOK);
        testenv::host().answerMessage(ui::vbOK);
        exchange::Import_Kolv();
        EXPECT_EQ(rowsInFile(entryDbPath(), "ID, Eintrag").mid(1), QStringList{"T-1|oben\r\nunten"});
        const QStringList shown = testenv::host().messages();
        ASSERT_EQ(shown.size(), c.box ? 2 : 1);
        if (c.box) {
            EXPECT_EQ(shown[0], QStringLiteral("Überlauf\rDatei ") + kvx + QStringLiteral(", Zeile 7\rCSV-Fehler in Module 15."));
        }
        EXPECT_EQ(shown.last(),
                  QStringLiteral(" 1 Einträge wurden importiert.\r\rNicht importiert:\r") + QString::fromUtf8(c.skipped));
        EXPECT_EQ(pointsInFile(QStringLiteral("Flaeche1")).size(), 0);
        EXPECT_EQ(pointsInFile(QStringLiteral("Linie1")).size(), 0);
    }
}

// The disk fills up while the entries are written: one box says so, the
// import stops, and the map's table is as it was.
TEST(Kolvani, AFullDiskStopsTheImportWithOneBox)
{
    testenv::SmallDisk disk{2048};
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    testenv::host().reset();
    nextMapFolder = disk.path();
    openFixtureMap({header(), row("Text1", "Amsel", "Arial", 10, 2, 15, 10, 20, 0, 0, 0)});
    const QStringList before = rowsInFile(entryDbPath(), kColumns);
    QByteArray file = "Map = x,  Overlay = y,  Import = z\r\r\n\r\n";
    for (int i = 0; i < 400; ++i) {
        file += "F-" + QByteArray::number(i) + ";" + QByteArray(200, 'w') + ";Arial;10;1;1;;1.0;300;310;1;-3;40;\r\r\n";
        file += "1,2/3,4/5,6/7,8/9,10/11,12/\r\r\nx#F#0#1#-3#0#-#\r\n";
    }
    const QString kvx = writeFile(QStringLiteral("voll.kvx"), file);
    disk.fill();
    testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
    exchange::Import_Kolv();
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Nicht genügend Speicherplatz"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Der Import wurde abgebrochen"))) << shown[0].toStdString();
    disk.freeSpace();
    EXPECT_EQ(rowsInFile(entryDbPath(), kColumns), before);
    ::Tbl.unload();
}

// The import takes no undo copy of its own: the undo of the command before
// (a duplicate) would take the imported rows back with it, so it is withdrawn.
TEST(Kolvani, TheImportWithdrawsTheUndoOfTheCommandBefore)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 50, 50)});
    selectEntry(map, QStringLiteral("Text1"));
    // Chosen as the user does once the program has enabled the items.
    const auto choose = [](ui::MenuItem* item) {
        for (ui::MenuItem* i = item; i; i = i->parentItem())
            i->setEnabled(true);
        item->trigger();
    };
    choose(frmMDI->mnuEintrDupl);
    ASSERT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
    const QString kvx = writeFile(QStringLiteral("u.kvx"), "~T-4;eins;Arial;20;7;16;;0.5;1;2;0;0;10;\r\r\n");
    testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
    choose(frmMDI->mnuImportkvx);
    ASSERT_EQ(testenv::host().messages(), QStringList{QStringLiteral(" 1 Einträge wurden importiert.")});
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig"));
    EXPECT_FALSE(frmMDI->mnuReset->Enabled());
    const QStringList rows = rowsInFile(entryDbPath());
    frmMDI->mnuReset->trigger();
    EXPECT_EQ(rowsInFile(entryDbPath()), rows);
    EXPECT_EQ(rows.size(), 4);
}
