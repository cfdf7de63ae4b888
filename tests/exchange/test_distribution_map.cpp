// Distribution maps: the observation table read from a source-data file,
// the exchange of the entries' texts for one column's values, the restore,
// the information file and the undo snapshot.
#include "document/EntryDatabase.h"
#include "exchange/DistributionMap.h"
#include "exchange/frmXL_Col_Exchg.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/ColourControls.h"
#include "entries/Palette.h"
#include "exchange/NotePad.h"
#include "mainwindow/frmMDI.h"
#include "mapview/RedrawFixture.h"
#include "mapview/ReferenceLines.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ProgramFolder.h"
#include "support/ShotMainWindow.h"
#include "support/Shots.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

using Kind = ui::TestUiHost::Kind;

// Separator between the header parts. In the source file's code page it is one byte, so character
// positions and byte positions stay the same.
const QChar kSep(0x00B1);

// Pads a short text and cuts a long one, so the result is exactly the given width. Without the
// cut, one long value would push every later column out of place.
QString pad(const QString& s, int width)
{
    return s.leftJustified(width, u' ', true);
}

// Header line 1 or 2: 34 characters, then four parts of 14 after each separator.
QString headerLine(const QStringList& parts, int length = 94)
{
    // The separators fall on characters 35, 50, 65 and 80, and 34 + 4 × 15 gives the full 94
    // characters. Each part therefore starts on character 36, 51, 66 or 81, where the values of a
    // data line start too.
    QString line = pad(QStringLiteral("Nr  Typ  Spzf Ort"), 34);
    for (const QString& part : parts)
        line += kSep + pad(part, 14);
    return line.left(length);
}

// A data line: Nr 1-4, Typ 5-9 (its letter at 6), Spzf 10-14, Ort 15-35, then
// columns of 15 characters.
QString dataLine(const QString& nr, const QString& typ, const QString& ort, const QStringList& values)
{
    // The widths 4 + 1 + 4 + 5 + 21 add up to 35, so the first further value begins on character
    // 36. Pm is indented by one and stands on characters 11 and 12.
    QString line = nr.rightJustified(4) + u' ' + pad(typ, 4) + pad(QStringLiteral(" Pm"), 5) + pad(ort, 21);
    for (const QString& v : values)
        line += pad(v, 15);
    // Trailing blanks are dropped, so a line with empty last values ends early and the reader has
    // to fill the missing cells itself.
    while (line.endsWith(u' '))
        line.chop(1);
    return line;
}

QStringList sourceLines(int dataLines = 3)
{
    // Eight lines come before the data: three leading lines, the title at index 3, a line with a
    // separator, the two header lines and the dashes at index 7. Tests replace lines[7] and
    // lines[8] by index, so this order must hold.
    QStringList lines = {QStringLiteral("1, 2, 3, 4"), QStringLiteral("5 6 7 8"), QStringLiteral("Kopf"),
                         QStringLiteral("Nistkastenkontrolle 2026"), QStringLiteral("Revier ") + kSep + u'1',
                         headerLine({"Anz. Brut", "", "Datum", "Bemerkung"}),
                         headerLine({"", "Eier", "", ""}), QString(94, u'-')};
    const QStringList data[] = {
        {"12", "A", "Waldrand", "3", "5", "1.5.", "gut"},
        {"13", "B", "Lichtung", "2", "4", "2.5.", ""},
        {"14", "", "Bach", "1", "0", "3.5.", "leer"},
        {"15", "", "Wiese", "4", "6", "4.5.", ""},
    };
    for (int i = 0; i < dataLines; ++i) {
        // The first three texts are Nr, Typ and Ort, the rest are column values. Beyond four lines
        // the same records come round again, with the same numbers.
        const QStringList& d = data[i % 4];
        lines << dataLine(d[0], d[1], d[2], d.mid(3));
    }
    return lines;
}

// Every line, the last one too, ends with CR LF. A second call with the same name overwrites the
// file, so a test can't keep two sources without naming them differently.
QString writeSource(const QStringList& lines, const QString& name = QStringLiteral("Wald.src"))
{
    const QString path = testenv::tempDir() + u'/' + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(vb::cp1252::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return path;
}

// A file that can't be opened gives an empty array and no failure here; the comparison in the test
// has to notice it.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The first element holds the field names, so the list is one longer than the table. An empty
// field leaves nothing between two bars, as in "25||Pm|Ort|9|||".
QStringList qdataRows()
{
    QStringList rows;
    dao::Database db = dao::OpenDatabase(exchange::qdataPath(), true);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("Qdata"));
    QStringList names;
    for (const dao::FieldDef& f : rs.FieldDefs())
        names << f.name;
    rows << names.join(u'|');
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList values;
        for (int i = 0; i < rs.FieldCount(); ++i)
            values << rs.Fields(i).Value().toString();
        rows << values.join(u'|');
    }
    db.Close();
    return rows;
}

// Taken before and after a build, to show that the template database was left byte for byte as it
// was.
QByteArray hashOf(const QString& path)
{
    return QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256);
}

void openWithSource(const QString& source, QVector<Row> rows, const QImage* map = nullptr)
{
    ::frmMDI.get();
    // The point tables of the area and line, and the picture's file.
    nextMapSql = {pointTableSql("Flaeche1", {QPoint(50, 50), QPoint(90, 50), QPoint(90, 90)}),
                  pointTableSql("Linie2", {QPoint(10, 10), QPoint(40, 40)})};
    // The picture entry needs a file that exists. Rows that carry the placeholder "x.bmp" get this
    // picture's path below; the rows are passed by value, so the caller's list keeps the
    // placeholder.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = testenv::tempDir() + QStringLiteral("/x.bmp");
    picture.save(file);
    for (Row& row : rows)
        if (row.value(1) == QStringLiteral("x.bmp"))
            row[1] = file;
    // The header row must come first: its ID carries the source file's path after a "!", and the
    // observation table later shows that path. Readers of the entries drop this row again by
    // position.
    rows.prepend(Row{QStringLiteral("!") + source, QString(), QStringLiteral("Karte.bmp"), 0, 0, 0, 0, 1000, 750, 1,
                     1000, -2});
    if (map)
        openMap(rows, *map, QSize(1600, 1000));
    else
        openMap(rows);
}

void build()
{
    // The call takes its column by reference, hence the variable. -1 builds and shows the
    // observation table, 1 restores, and a value column such as 6 starts the exchange.
    int nCol = -1;
    exchange::Make_Verbreitungskarte(nCol);
}

}  // namespace

TEST(ObservationTable, ReadsHeaderColumnsAndDataLinesOfOnePage)
{
    const QString muster = QStringLiteral(VK_BIN_DIR "/MUSTER.MDB");
    const QByteArray musterBefore = hashOf(muster);
    // Four records and eight added lines make twelve data lines. Ten are read, 12 to 15 and 20 to
    // 25; the last two, 26 and 27, fall beyond the page's limit.
    QStringList lines = sourceLines(4);
    // Lines 17 and later of a page are not read.
    for (int i = 0; i < 8; ++i)
        lines << dataLine(QString::number(20 + i), "", "Ort", {"9"});
    const QString src = writeSource(lines);
    openWithSource(src, {text("Text1", "12A", 10, 10)});
    build();
    ASSERT_TRUE(::objVList.loaded());
    EXPECT_TRUE(::objVList->Tbl->isVisible());
    EXPECT_EQ(::objVList->Txt->text(),
              QStringLiteral("Quelldatei:\n") + src + QStringLiteral("\nNistkastenkontrolle 2026"));
    const QStringList rows = qdataRows();
    // The four fixed names come first. In the others a dot and a blank each turn into "-", and a
    // text from the upper header line is followed by "/": "Anz. Brut" becomes "Anz--Brut/", while
    // "Eier" from the lower line stays bare.
    EXPECT_EQ(rows.value(0), QStringLiteral("Nr|Typ|Spzf|Ort|Anz--Brut/|Eier|Datum/|Bemerkung/"));
    ASSERT_EQ(rows.size(), 11);  // lines 7 to 16: ten data lines
    EXPECT_EQ(rows[1], QStringLiteral("12|A|Pm|Waldrand|3|5|1.5.|gut"));
    EXPECT_EQ(rows[10], QStringLiteral("25||Pm|Ort|9|||"));
    EXPECT_EQ(::objVList->model->columnCount(), 8);
    // The table is filled in a database of its own, so the template must keep its hash.
    EXPECT_EQ(hashOf(muster), musterBefore);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(ObservationTable, ColumnCountFollowsHeaderLineThreeAndPageLines)
{
    struct Case {
        int length;
        // 41 and 42 are the two sides of one step: seven characters beyond the first 34 give no
        // further column, eight give one. At 94 the 60 further characters give four columns of 15.
        int columns;
    } cases[] = {{27, 4}, {41, 4}, {42, 5}, {94, 8}};
    for (const Case& c : cases) {
        QStringList lines = sourceLines(1);
        // The header lines and the data line keep their full width, so the dashes alone decide the
        // count.
        lines[7] = QString(c.length, u'-');
        const exchange::SourceLayout layout = exchange::readSourceLayout(lines);
        // The layout lists just the further names; Nr, Typ, Spzf and Ort are the 4 added here.
        // Each row must have as many cells as there are columns, even where its line holds more
        // values.
        EXPECT_EQ(layout.names.size() + 4, c.columns) << c.length;
        EXPECT_EQ(layout.rows.value(0).size(), c.columns) << c.length;
    }
    // Without a further column Ort is characters 15 to 34.
    QStringList lines = sourceLines(1);
    lines[7] = QString(30, u'-');
    // The first part is 14 characters long, so the x's fill characters 15 to 34 and "y" stands on
    // 35. Ort must end before it.
    lines[8] = QStringLiteral("  12 A    Pm  ") + QString(20, u'x') + QStringLiteral("yz");
    EXPECT_EQ(exchange::readSourceLayout(lines).rows.value(0).value(3), QString(20, u'x'));
    // A page line starts the count again; the second header block names nothing new.
    lines = sourceLines(2);
    // The titles stand two and three lines below the page line. "x", directly below it, must not
    // be taken for one.
    lines << QStringLiteral("  FELDOK Seite 2") << QStringLiteral("x") << QStringLiteral("Titel 2")
          << QStringLiteral("Titel 3") << headerLine({"Andere", "", "", ""}) << headerLine({"", "", "", ""})
          << QString(94, u'-') << dataLine("30", "", "Feld", {"7"});
    const exchange::SourceLayout two = exchange::readSourceLayout(lines);
    EXPECT_EQ(two.names, (QStringList{"Anz--Brut/", "Eier", "Datum/", "Bemerkung/"}));
    EXPECT_EQ(two.rows.size(), 3);
    // The "Revier" line holds a separator and doesn't appear among the titles, although it
    // directly follows the first title.
    EXPECT_EQ(two.titles, (QStringList{"Nistkastenkontrolle 2026", "Titel 2", "Titel 3"}));
    // The page line sets the count to 0 and seven lines follow it, the last being the single data
    // line.
    EXPECT_EQ(two.lineCount, 7);
}

TEST(ObservationTable, RefusesEmptyTablesAndUnknownFilesAndKeepsTheTemplate)
{
    const QString muster = QStringLiteral(VK_BIN_DIR "/MUSTER.MDB");
    const QByteArray musterBefore = hashOf(muster);
    // The map has its header row but no entries. It is refused with a message, and the observation
    // window isn't loaded.
    openWithSource(QStringLiteral("x"), {});
    testenv::host().answerMessage(ui::vbOK);
    build();
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Die Karte enthält noch keine Einträge"));
    EXPECT_FALSE(::objVList.loaded());

    // This header row names no usable source, so the message shows "Unbekannt" in place of a path.
    openMap({header(), text("Text1", "12", 1, 1)});
    testenv::host().answerMessage(ui::vbOK);
    build();
    const auto* shown = testenv::host().lastMessage();
    EXPECT_TRUE(shown->text.startsWith(QStringLiteral("Die folgende Datei kann nicht gefunden werden:\n Unbekannt\r")));
    // The style is a sum of flags, so the help button is tested as one bit.
    EXPECT_TRUE(shown->style & ui::vbMsgBoxHelpButton);
    EXPECT_EQ(shown->title, QStringLiteral("Daten mit Feldok (DOS) austauschen - Verbreitungskarte erstellen"));

    // A file without a header block leaves the template as built.
    const QString src = writeSource({QStringLiteral("1 2 3 4 5 6 7 8"), QStringLiteral("nur Text")});
    openWithSource(src, {text("Text1", "12", 1, 1)});
    build();
    // Just the row of field names is left: no further column was added and no data line was read.
    EXPECT_EQ(qdataRows(), QStringList{"Nr|Typ|Spzf|Ort"});
    EXPECT_EQ(hashOf(muster), musterBefore);
}

namespace {

QVector<Row> exchangeRows()
{
    // The source knows the numbers 12 to 15. "12A" matches by number and letter, "13" by number
    // alone although its record has the letter B. The second "14" tests a repeated match, and the
    // remaining rows are other kinds of entries or texts the source doesn't have.
    return {text("Text1", "12A", 10, 10),
            text("Text7", "13", 20, 10),
            text("Text2", "14", 30, 10),
            text("Text3", "14", 40, 10),
            {QStringLiteral("Flaeche1"), QStringLiteral("15"), QStringLiteral("Arial"), 10, 0, 15, 0, 50, 50, 1, 0, 4},
            {QStringLiteral("Planquadrat A1"), QStringLiteral("16"), QStringLiteral("Arial"), 10, 0, 15, 0, 60, 60, 1, 0,
             16},
            {QStringLiteral("Figur1"), QStringLiteral("X"), QStringLiteral("F1"), 10, 0, 15, 0, 70, 70, 5, 5, 20},
            text("Numm4", "99", 80, 10),
            text("-Text5", "98", 90, 10),
            text("3Text7", "97", 100, 10),
            {QStringLiteral("Linie2"), QString(), QStringLiteral("Arial"), 10, 0, 15, 0, 0, 0, 1, 0, 4},
            {QStringLiteral("Bild1"), QStringLiteral("x.bmp"), QStringLiteral("Arial"), 10, 0, 15, 0, 0, 0, 0, 0, 5},
            {QStringLiteral("Maßstab"), QStringLiteral("500 m"), QStringLiteral("1:25000"), 10, 0, 15, 0, 0, 0, 0, 0, 11}};
}

QStringList texts()
{
    // Reads the database file and not the window, so a change counts only once it is stored. The
    // header row is dropped, and index 0 is the first entry.
    return rowsInFile(entryDbPath(), "ID, Eintrag").mid(1);
}

}  // namespace

TEST(DistributionMap, ExchangesMatchingEntriesWritesTheInfoFileAndRestores)
{
    const QString src = writeSource(sourceLines(4));
    openWithSource(src, exchangeRows());
    build();
    testenv::host().answerMessage(ui::vbOK);
    // Columns count from 1: Nr, Typ, Spzf and Ort are 1 to 4, "Anz. Brut" is 5 and "Eier" is 6.
    int nCol = 6;  // "Eier"
    exchange::Make_Verbreitungskarte(nCol);
    EXPECT_EQ(testenv::host().messages().value(0),
              QStringLiteral("Aus der Datei:\n") + src +
                  QStringLiteral("\nwerden die Daten in der folgenden Spalte\nfür eine Verbreitungskarte "
                                 "ausgewählt:\nSpalte:  6\rEier"));
    EXPECT_FALSE(::objVList->isVisible());
    const QStringList after = texts();
    // A text entry's old text moves into its ID and the value takes its place: "Text1|12A" becomes
    // "12A|5". The area keeps its ID and just loses its text, "15" to "6". The second "14" stays
    // as it was, since a record is used for one entry.
    EXPECT_EQ(after.mid(0, 10), (QStringList{"12A|5", "13|4", "14|0", "Text3|14", "Flaeche1|6",
                                             "Planquadrat A1|16", "Figur1|X", "Numm4|99", "-Text5|98", "3Text7|97"}));
    const QString info = QFileInfo(entryDbPath()).path() + QStringLiteral("/Verbrtg.inf");
    // The expected file holds a placeholder for the source path, because the temporary folder
    // differs between machines.
    QByteArray golden = bytesOf(QStringLiteral(VK_FIXTURES_DIR "/distribution/Verbrtg.inf"));
    golden.replace("@SRC@", vb::cp1252::encode(src));
    EXPECT_EQ(bytesOf(info), golden);
    ASSERT_NE(exchange::currentNotePad(), nullptr);
    EXPECT_EQ(exchange::currentNotePad()->FileName, info);
    EXPECT_EQ(::Tbl->DBGrid1->Caption(), QFileInfo(entryDbPath()).path() + QStringLiteral("/Karte-new.MDB"));
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    // The header row keeps the save target.
    EXPECT_EQ(rowsInFile(entryDbPath(), "Eintrag").value(0), QString());

    // An exchanged ID "13" stores no corner through an edit.
    EXPECT_EQ(mapview::storedCorner(QStringLiteral("13")), 0);
    EXPECT_EQ(mapview::idWithCorner(QStringLiteral("13"), 3), QStringLiteral("13"));
    // A leading digit is a corner when a name follows it, and a "-" before it is skipped. "13" is
    // all digits, so it must be left whole; otherwise the restore would lose the entry's old text.
    EXPECT_EQ(mapview::idWithCorner(QStringLiteral("3Text7"), 2), QStringLiteral("2Text7"));
    EXPECT_EQ(mapview::storedCorner(QStringLiteral("-3Text7")), 3);

    // Column 1 asks message 164, reads no file and says what it gave back.
    build();
    testenv::host().reset();
    // The first answer confirms the restore, the second closes the message with the count.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    nCol = 1;
    QFile::remove(src);
    exchange::Make_Verbreitungskarte(nCol);
    EXPECT_TRUE(testenv::host().messages().value(0).startsWith(QStringLiteral("In der Tabelle werden die Zeichen")));
    EXPECT_EQ(testenv::host().messages().size(), 2) << testenv::host().messages().join("|").toStdString();
    EXPECT_TRUE(testenv::host().messages().value(1).endsWith(QStringLiteral(" in die Karte wiederhergestellt.")));
    // The texts come back out of the IDs, but the IDs don't return to "Text1" or "Text7". The area
    // keeps the value "6", because its ID held its own name and not the old text.
    EXPECT_EQ(texts().mid(0, 10), (QStringList{"12A|12A", "13|13", "14|14", "Text3|14", "Flaeche1|6",
                                               "Planquadrat A1|16", "Figur1|X", "Numm4|99", "-Text5|98", "3Text7|97"}));
}

namespace {

// A number of the observation table on the example map: large, red on white.
Row number(const QString& id, const QString& eintrag, int x, int y)
{
    return {id, eintrag, QStringLiteral("Arial"), 16, 12, 15, 0, x, y, 0, 0, 0};
}

}  // namespace

// The whole road on the example map: the observation table to choose a
// column from, the progress window while the numbers are exchanged, and the
// numbers turned into the chosen column's values with the information file
// (docs/distribution-map-observation-window.png, -progress.png,
// -exchanged.png; the files then in the neutral map folder).
TEST(DistributionMap, TheExampleMapsNumbersBecomeTheValuesOfTheChosenColumn)
{
    QString folder = testenv::tempDir();
    if (shots::wanted()) {
        const QString shown = shots::useFolders();
        if (!shown.isEmpty())
            folder = shown;
    }
    // Has to be set before the map is opened, since the information file is later expected in this
    // folder, next to the source.
    nextMapFolder = folder;
    const QString src = folder + QStringLiteral("/Wald.src");
    QFile::remove(src);
    ASSERT_TRUE(QFile::copy(writeSource(sourceLines(4)), src));
    const QImage picture(QStringLiteral(VK_BIN_DIR "/Beispiele/Karte.bmp"));
    ASSERT_FALSE(picture.isNull());
    const QImage shown = picture.convertToFormat(QImage::Format_RGB888);
    entries::setStandardPalette();  // as the map opening reads it
    openWithSource(src,
                   {number("Text1", "12A", 300, 370), number("Text2", "13", 530, 500), number("Text3", "14", 700, 320),
                    number("Text4", "15", 430, 680), number("Text5", "17", 650, 770)},
                   &shown);
    if (shots::wanted())
        shots::showAsWithAnOpenMap();
    build();
    ASSERT_TRUE(::objVList.loaded());
    EXPECT_EQ(::objVList->Txt->text(),
              QStringLiteral("Quelldatei:\n") + src + QStringLiteral("\nNistkastenkontrolle 2026"));
    EXPECT_EQ(::objVList->model->columnCount(), 8);
    QApplication::processEvents();
    EXPECT_TRUE(shots::save(shots::over(*::frmMDI, {&*::objVList}), "distribution-map-observation-window"));

    bool progressShown = false;
    testenv::host().answerMessage(ui::vbOK, [&] {
        // The zero timer fires when the run next lets events through, after the message has
        // closed. Checked inside the answer itself, the progress window would not be up yet.
        QTimer::singleShot(0, [&] {
            progressShown = ::frmVerbr.loaded() && ::frmVerbr->isVisible();
            EXPECT_TRUE(shots::save(shots::over(*::frmMDI, {&*::frmVerbr}), "distribution-map-progress"));
        });
    });
    int nCol = 6;  // "Eier"
    exchange::Make_Verbreitungskarte(nCol);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(texts().mid(0, 5), (QStringList{"12A|5", "13|4", "14|0", "15|6", "Text5|17"}));
    ASSERT_NE(exchange::currentNotePad(), nullptr);
    EXPECT_EQ(exchange::currentNotePad()->FileName, folder + QStringLiteral("/Verbrtg.inf"));
    QApplication::processEvents();
    EXPECT_TRUE(shots::save(*::frmMDI, "distribution-map-exchanged"));
}

TEST(DistributionMap, ValuesKeysStopAndUndo)
{
    // Two records only, so that number 14 comes from the line added next and not from the standard
    // data.
    QStringList lines = sourceLines(2);
    // A line of exactly s + 14 characters: a 15-character value.
    lines << dataLine("14", "", "Bach", {"1"}).leftJustified(50, u' ') + QStringLiteral("123456789012345");
    const QString src = writeSource(lines);
    // A folder with a "." in its name: the copy's name still lies beside the database.
    nextMapFolder = testenv::tempDir() + QStringLiteral("/Kar.ten");
    QDir().mkpath(nextMapFolder);
    const QString folder = nextMapFolder;
    openWithSource(src, exchangeRows());
    const QStringList before = texts();
    build();
    testenv::host().answerMessage(ui::vbOK);
    int nCol = 6;
    exchange::Make_Verbreitungskarte(nCol);
    // Index 2 is the entry "14"; all 15 characters must have reached the file.
    EXPECT_EQ(texts().value(2), QStringLiteral("14|123456789012345"));
    EXPECT_EQ(::Tbl->DBGrid1->Caption(), folder + QStringLiteral("/Karte-new.MDB"));
    // Undo brings the table back as before the run.
    EXPECT_EQ(::frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verbreitungskarte"));
    // Mode 3 takes back the last command. Unlike the restore by column 1, it brings back the whole
    // table, IDs and the area's text included.
    int mode = 3;
    testenv::host().answerMessage(ui::vbOK);
    doc::Save_Tabelle(mode);
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Karteneinträge wieder hergestellt."));
    EXPECT_EQ(texts(), before);

    // Stopping with Yes restores and shows no file; No goes on.
    build();
    testenv::host().reset();
    const int windows = int(exchange::textWindows().size());
    // The button is pressed while the run lets events through.
    const auto press = [] { QTimer::singleShot(0, [] { ::frmVerbr->Abbruch = true; }); };
    // The answers follow the run: OK starts it and presses the button, the first question gets No
    // and the button is pressed again, the second gets Yes. Without the second press no further
    // question would come and the Yes would stay unused.
    testenv::host().answerMessage(ui::vbOK, press).answerMessage(ui::vbNo, press).answerMessage(ui::vbYes);
    nCol = 6;
    exchange::Make_Verbreitungskarte(nCol);
    // A stopped run hands back 1, the restore's column, through the reference.
    EXPECT_EQ(nCol, 1);
    EXPECT_EQ(int(exchange::textWindows().size()), windows);
    EXPECT_EQ(texts(), before);
    // The information file keeps only its first two lines.
    EXPECT_EQ(bytesOf(QFileInfo(entryDbPath()).path() + QStringLiteral("/Verbrtg.inf")),
              QByteArray("Erstellung einer Verbreitungskarte - Information\r\n\r\n"));
    // The confirmation and the two questions. The restore after a stop adds no message of its own.
    EXPECT_EQ(testenv::host().messages().size(), 3);
}

TEST(DistributionMap, EscAndTheButtonAskToStop)
{
    ::frmMDI.get();
    // Reaching for the window loads it, which is what the main window's Verbrfrm() reports; after
    // the unload it must report false again.
    forms::frmVerbr& w = *::frmVerbr;
    EXPECT_TRUE(::frmMDI->Verbrfrm());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.Abbruch);
    // Cleared in between, or the button's check would pass on the flag that Esc had set.
    w.Abbruch = false;
    w.CMD->click();
    EXPECT_TRUE(w.Abbruch);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Verbreitung erstellen"));
    ::frmVerbr.unload();
    EXPECT_FALSE(::frmMDI->Verbrfrm());
}

namespace {

// The user's road: "mit &Feldok" shows the observation window, a click on a
// column's header runs the exchange (1: the restore).
void clickColumn(int nCol)
{
    ::frmMDI->mnuExChangeFEL->runCommand();
    // A failed assertion leaves this helper only. The test is marked as failed, but the calling
    // test goes on with its next line.
    ASSERT_TRUE(::objVList.loaded() && ::objVList->isVisible());
    QHeaderView* header = ::objVList->Tbl->horizontalHeader();
    // The exchange counts columns from 1, the header's sections from 0. The click goes to the
    // middle of the section, away from the edges that resize it.
    const int column = nCol - 1;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                             header->height() / 2));
    QApplication::processEvents();
}

}  // namespace

// Grid squares named like the source's points get the column's values; the
// restore gives them their names back, and a restore with nothing left to
// restore says so.
TEST(DistributionMap, GridSquaresGetTheirNamesBackFromTheRestore)
{
    const QString src = writeSource(sourceLines(4));
    // A square's ID is this prefix ending in character 31, and its name stands in the text. The
    // exchange puts the old name behind that character, the restore takes it from there.
    const QString grid = QStringLiteral("Plan") + QChar(31);
    const auto square = [&](const QString& name, int x) {
        return Row{grid, name, QStringLiteral("0 - m"), 10, 0, 15, 0, x, 100, 50, 50, 16};
    };
    openWithSource(src, {Row{grid, QStringLiteral("50 m"), QStringLiteral("Arial"), 10, 0, 15, 0, 1, 1, 0, 0, 17},
                         square(QStringLiteral("14"), 100), square(QStringLiteral("15"), 150),
                         square(QStringLiteral("Z9"), 200), text("Text1", "12A", 10, 10)});
    const QStringList before = texts();
    testenv::host().answerMessage(ui::vbOK);
    clickColumn(6);  // "Eier"
    // Square "14" becomes prefix + "14" with the value 0. The grid's own row and "Z9", which the
    // source doesn't have, stay as they were.
    EXPECT_EQ(texts(), (QStringList{grid + "|50 m", grid + "14|0", grid + "15|6", grid + "|Z9", "12A|5"}));

    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    clickColumn(1);
    ASSERT_EQ(testenv::host().messages().size(), 2) << testenv::host().messages().join("|").toStdString();
    // Three entries come back: the squares 14 and 15 and the text "12A".
    EXPECT_EQ(testenv::host().messages().at(1),
              QStringLiteral("3 Originaleinträge wurden in die Karte wiederhergestellt."));
    EXPECT_EQ(texts(), (QStringList{grid + "|50 m", grid + "|14", grid + "|15", grid + "|Z9", "12A|12A"}));
    // Only the first four rows match the start: the text entry keeps "12A" as its ID, where it had
    // "Text1" before.
    EXPECT_EQ(texts().mid(0, 4), before.mid(0, 4));

    // A second restore finds nothing and says so; the table stays.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    clickColumn(1);
    ASSERT_EQ(testenv::host().messages().size(), 2) << testenv::host().messages().join("|").toStdString();
    // "12A" still stands in an ID here, but its text already equals it, so it doesn't count as
    // something to restore.
    EXPECT_EQ(testenv::host().messages().at(1),
              QStringLiteral("Es gibt keine Originaleinträge, die wiederhergestellt werden können."));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Originaleinträge in die Karte wiederherstellen"));
    EXPECT_EQ(texts(), (QStringList{grid + "|50 m", grid + "|14", grid + "|15", grid + "|Z9", "12A|12A"}));
}

// Every road that writes onto grid squares keeps their names for the restore:
// the distribution map's column and the spreadsheet exchange ("Einträge >
// Austauschen > mit EXCEL"). Each row writes, restores through the
// observation window's "Nr" (which says what came back), reads the squares,
// and restores once more (which says it found nothing).
TEST(DistributionMap, EveryRoadOntoGridSquaresIsRestored)
{
    const QString grid = QStringLiteral("Plan") + QChar(31);
    const auto square = [&](const QString& name, int x) {
        return Row{grid, name, QStringLiteral("0 - m"), 10, 0, 15, 0, x, 100, 50, 50, 16};
    };
    enum class Road { Column, Spreadsheet };
    struct Case {
        const char* what;
        Road road;
        QStringList written;  // the squares' rows after the write
    };
    // The source file has no "Z9", so that square keeps its text and a bare prefix. The
    // spreadsheet lists it, so there all three squares are written.
    const Case cases[] = {
        {"distribution map column", Road::Column, {grid + "14|0", grid + "15|6", grid + "|Z9"}},
        {"spreadsheet exchange", Road::Spreadsheet, {grid + "14|Eiche", grid + "15|Buche", grid + "Z9|Linde"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::host().reset();
        const QString src = writeSource(sourceLines(4));
        // No text entry this time. Squares get their IDs back in full, so the whole table can be
        // compared with its state before the write.
        openWithSource(src, {Row{grid, QStringLiteral("50 m"), QStringLiteral("Arial"), 10, 0, 15, 0, 1, 1, 0, 0, 17},
                             square(QStringLiteral("14"), 100), square(QStringLiteral("15"), 150),
                             square(QStringLiteral("Z9"), 200)});
        const QStringList before = texts();
        if (c.road == Road::Column) {
            testenv::host().answerMessage(ui::vbOK);
            clickColumn(6);  // "Eier"
        } else {
            const QString path = QFileInfo(entryDbPath()).path() + QStringLiteral("/Liste.xlsx");
            {
                // The inner block ends the workbook's life before the form is given the same file.
                sheet::Workbook book(path);
                sheet::Worksheet& ws = book.add(QStringLiteral("Arten"));
                const char* pairs[][2] = {{"14", "Eiche"}, {"15", "Buche"}, {"Z9", "Linde"}};
                for (int r = 0; r < 3; ++r) {
                    ws.cell(r + 1, 1).value = QString::fromUtf8(pairs[r][0]);
                    ws.cell(r + 1, 2).value = QString::fromUtf8(pairs[r][1]);
                }
                book.setActive(ws);
                book.Save();
            }
            forms::frmXL_Col_Exchg& w = *::frmXL_Col_Exchg;
            w.workbookFile = path;
            // The form waits for the user in the middle of its run. This hook presses the button
            // for all entries then, so it and the two answers must be in place before the start is
            // called.
            w.onWaiting = [&w] { w.cmdChangeAll->click(); };
            w.txtSpalte1->setText(QStringLiteral("A"));
            w.txtSpalte2->setText(QStringLiteral("B"));
            w.txtStartRow->setText(QStringLiteral("1"));
            w.txtEndRow->setText(QStringLiteral("3"));
            testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
            w.cmdChangeStarten_Click();
            ::frmXL_Col_Exchg.unload();
        }
        // Leaves out the grid's own row, which neither road changes.
        EXPECT_EQ(texts().mid(1), c.written);

        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
        clickColumn(1);
        QStringList said = testenv::host().messages();
        ASSERT_EQ(said.size(), 2) << said.join("|").toStdString();
        // The count follows the squares really written: 14 and 15 from the column, and "Z9" as
        // well from the spreadsheet.
        const int changed = c.road == Road::Column ? 2 : 3;
        EXPECT_EQ(said.at(1), QString::number(changed) + QStringLiteral(" Originaleinträge wurden in die Karte wiederhergestellt."));
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Originaleinträge in die Karte wiederherstellen"));
        EXPECT_EQ(texts(), before);

        // One step further: nothing is left to restore, and that is said.
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
        clickColumn(1);
        said = testenv::host().messages();
        ASSERT_EQ(said.size(), 2) << said.join("|").toStdString();
        EXPECT_EQ(said.at(1), QStringLiteral("Es gibt keine Originaleinträge, die wiederhergestellt werden können."));
        EXPECT_EQ(texts(), before);
    }
}
