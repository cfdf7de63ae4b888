// The CSV import window (reading, importing with undo, the postcode
// conversion) and the CSV export, on the GPS test maps.
#include "GpsFixture.h"

#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "exchange/CsvFiles.h"
#include "exchange/frmCSVImport.h"
#include "mainwindow/frmMDI.h"
#include "mapview/PositionReadout.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MenuItem.h"
#include "support/Shots.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringListModel>
#include <QTest>

namespace {

using gpsfixture::GpsTest;

const QString kCsv = QStringLiteral(VK_FIXTURES_DIR "/csv/");

QString cell(const QString& row, int i)
{
    return row.split(QLatin1Char('|')).value(i);
}


class CsvImport : public GpsTest {
protected:
    void openGk(const QVector<fixture::Row>& rows = {})
    {
        open(QStringLiteral("gps-utm32.cal"), rows);
        useGaussKrueger();
        ASSERT_EQ(::Map->Grid, 22);
        ASSERT_EQ(coordinates::nGridZone, 4);
    }

    forms::frmCSVImport& readFile(const QString& name)
    {
        exchange::strImportFile = name.startsWith(QLatin1Char('/')) ? name : kCsv + name;
        forms::frmCSVImport& w = *::frmCSVImport;
        w.show();
        w.Read_CSV();
        return w;
    }

    // The messages shown, as "title: text".
    static QStringList messages()
    {
        QStringList out;
        for (const auto& s : testenv::host().shown())
            out << s.title + QStringLiteral(": ") + s.text;
        return out;
    }

    void expectText(const QString& row, const QString& text, int x, int y, int lx, int ly)
    {
        SCOPED_TRACE(row.toStdString());
        const QStringList want{QStringLiteral("Text"), text, QStringLiteral("Arial"), QStringLiteral("12"),
                               QStringLiteral("15"), QStringLiteral("0"), QStringLiteral("0"),
                               QString::number(x), QString::number(y), QString::number(lx), QString::number(ly),
                               QStringLiteral("1")};
        EXPECT_EQ(row.split(QLatin1Char('|')), want);
    }

    void TearDown() override
    {
        ::frmCSVImport.destroy();
        GpsTest::TearDown();
    }
};

// The Gauss-Krüger fixture in either encoding gives the same entries.
class GaussFile : public CsvImport, public ::testing::WithParamInterface<const char*> {};

TEST_P(GaussFile, SpreadsOnePositionAndRejectsTheWrongZone)
{
    {
        const char* file = GetParam();
        openGk();
        forms::frmCSVImport& w = readFile(QLatin1String(file));
        EXPECT_EQ(w.listModel->rowCount(), 6);  // the blank line is not listed
        EXPECT_TRUE(w.mnuImport->isEnabled());
        EXPECT_EQ(w.lblMsg->text(), QStringLiteral(" 4 Karteneinträge können importiert werden.\nBitte wählen Sie "
                                                   "'Importieren' ganz oben."));
        testenv::host().answerMessage(ui::vbYes);
        w.mnuImport_Click();
        const QStringList rows = entries();
        ASSERT_EQ(rows.size(), 3);
        expectText(rows[0], QStringLiteral("Weißdorn"), 200, 200, 200, 200);
        expectText(rows[1], QStringLiteral("Schlehe süß"), 210, 210, 200, 200);
        expectText(rows[2], QStringLiteral("Hundsrose Ödland"), 220, 220, 200, 200);
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0], QStringLiteral("Import: Eintrag: \n4;Falsche Zone;3501000;5329000;\n kann nicht importiert "
                                           "werden. \nFalsche Zone: 3\n außerhalb der Karte oder Zone!\n Soll diese "
                                           "Meldung weiterhin angezeigt werden?"));
        EXPECT_EQ(w.lblMsg->text(), QStringLiteral(" 3 Karteneinträge wurden importiert."));
        EXPECT_FALSE(w.mnuImport->isEnabled());
        EXPECT_EQ(::frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: CSV - Import"));
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, GaussFile, ::testing::Values("gauss-cp1252.csv", "gauss-utf8.csv"));

// A read file before the import: its name, its lines and what can be
// imported (docs/csv-import.png).
TEST_F(CsvImport, AReadFileShowsItsNameLinesAndCount)
{
    openGk();
    const QString file = dir + QStringLiteral("/Hecken.csv");
    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(kCsv + QStringLiteral("gauss-utf8.csv"), file));
    // "Datei öffnen" asks for the file and reads it.
    forms::frmCSVImport& w = *::frmCSVImport;
    testenv::host().answerFile(file);
    w.mnuOpenFile_Click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.lblFileName->text(), file);
    EXPECT_EQ(w.listModel->rowCount(), 6);
    EXPECT_EQ(w.lblMsg->text(), QStringLiteral(" 4 Karteneinträge können importiert werden.\nBitte wählen Sie "
                                               "'Importieren' ganz oben."));
    EXPECT_TRUE(w.mnuImport->isEnabled());
    EXPECT_TRUE(entries().isEmpty());
    QApplication::processEvents();
    EXPECT_TRUE(shots::save(w, "csv-import"));
}

// Both steps of the window's menu are reached from the keyboard: Alt+D
// asks for the file and reads it, Alt+I imports its rows.
TEST_F(CsvImport, TheMenuIsReachedFromTheKeyboard)
{
    openGk();
    forms::frmCSVImport& w = *::frmCSVImport;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const auto press = [&w](Qt::Key key) {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(to, key, Qt::AltModifier);
        QCoreApplication::processEvents();
    };
    testenv::host().answerFile(kCsv + QStringLiteral("quoted.csv"));
    press(Qt::Key_D);
    ASSERT_EQ(testenv::host().shown(ui::TestUiHost::Kind::File).size(), 1);
    EXPECT_EQ(w.lblFileName->text(), kCsv + QStringLiteral("quoted.csv"));
    ASSERT_TRUE(w.mnuImport->isEnabled());
    press(Qt::Key_I);
    const QStringList rows = entries();
    ASSERT_EQ(rows.size(), 2);
    expectText(rows[0], QStringLiteral("Rosa; Hecke"), 250, 250, 250, 250);
}

TEST_F(CsvImport, QuotedCellsAndDecimalCommas)
{
    openGk();
    readFile(QStringLiteral("quoted.csv")).mnuImport_Click();
    QStringList rows = entries();
    ASSERT_EQ(rows.size(), 2);
    expectText(rows[0], QStringLiteral("Rosa; Hecke"), 250, 250, 250, 250);
    expectText(rows[1], QStringLiteral("Schlehe"), 300, 300, 300, 300);

    readFile(QStringLiteral("decimal-comma.csv")).mnuImport_Click();
    rows = entries();
    ASSERT_EQ(rows.size(), 4);
    // 501000,4 / 5328999,6 round to 501000 / 5329000; 502000.5 to 502000 (half to even).
    expectText(rows[2], QStringLiteral("Komma"), 200, 200, 200, 200);
    expectText(rows[3], QStringLiteral("Punkt"), 300, 300, 300, 300);
    EXPECT_TRUE(messages().isEmpty());
}

// A file as Python's csv module or a spreadsheet writes it: no ";" after a
// line's last cell, CR LF line ends; the header names the type in its last cell.
TEST_F(CsvImport, AHeaderEndingWithoutASeparatorIsRead)
{
    openGk();
    const QString path = dir + QStringLiteral("/python.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("#Eintrag;#X;#Y;#GAUSS\r\nKomma;4501000;5329000\r\nPunkt;4502000;5328000\r\n");
    f.close();
    forms::frmCSVImport& w = readFile(path);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w.mnuImport->isEnabled());
    w.mnuImport_Click();
    const QStringList rows = entries();
    ASSERT_EQ(rows.size(), 2);
    expectText(rows[0], QStringLiteral("Komma"), 200, 200, 200, 200);
    expectText(rows[1], QStringLiteral("Punkt"), 300, 300, 300, 300);
}

TEST_F(CsvImport, ZeroOffsetsKeepTheTakenPosition)
{
    openGk();
    forms::frmCSVImport& w = readFile(QStringLiteral("gauss-cp1252.csv"));
    w.txtXPix->setText(QStringLiteral("0"));
    w.txtYPix->setText(QStringLiteral(" 0"));
    testenv::host().answerMessage(ui::vbYes);
    w.mnuImport_Click();
    const QStringList rows = entries();
    ASSERT_EQ(rows.size(), 3);
    for (const QString& r : rows)
        EXPECT_EQ(cell(r, 7) + QLatin1Char(',') + cell(r, 8), QStringLiteral("200,200"));
}

TEST_F(CsvImport, GeographicRowsConvertThroughTheGraticule)
{
    open(QStringLiteral("gps-geo.cal"));
    readFile(QStringLiteral("geo.csv")).mnuImport_Click();
    const QStringList rows = entries();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(cell(rows[0], 1), QStringLiteral("Mitte"));
    EXPECT_NEAR(cell(rows[0], 7).toDouble(), 300, 1);
    EXPECT_NEAR(cell(rows[0], 8).toDouble(), 225, 1);
    EXPECT_NEAR(cell(rows[1], 7).toDouble(), 500, 1);
    EXPECT_NEAR(cell(rows[1], 8).toDouble(), 375, 1);
}

TEST_F(CsvImport, TypeOfAnotherSystemOrMissingColumnsReadsNothing)
{
    const struct {
        const char* content;
        const char* why;
    } cases[] = {
        {"#UTM;;\n#Eintrag;#X;#Y;\na;4501000;5329000;\n", "Die Datei enthält Koordinaten vom Typ #UTM, die Karte "
                                                          "braucht dafür ein UTM-Koordinatennetz."},
        {"#GAUSS;;\n#Eintrag;#X;\na;4501000;5329000;\n", "In der CSV- bzw. Excel-Datei fehlt die Kopfzeile mit: #Y."},
        {"#GAUSS;;\na;4501000;5329000;\n", "In der CSV- bzw. Excel-Datei fehlt die Kopfzeile mit: #Eintrag, #X, #Y."},
        {"#Eintrag;#X;#Y;\na;4501000;5329000;\n", "In der CSV- bzw. Excel-Datei wurden keine Angaben über den "
                                                  "Koordinatentyp gefunden."},
    };
    openGk();
    const QString path = dir + QStringLiteral("/x.csv");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        testenv::host().reset();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();
        testenv::host().answerMessage(ui::vbOK);
        forms::frmCSVImport& w = readFile(path);
        EXPECT_FALSE(w.mnuImport->isEnabled());
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0], QStringLiteral("Fehler:    Import: Die Daten können nicht importiert werden!\r\r")
                                + QString::fromUtf8(c.why)
                                + QStringLiteral("\rBitte lesen Sie in der Hilfe das Kapitel: 'Vorbereitung der "
                                                 "Importdatei'."));
        EXPECT_EQ(w.lblMsg->text(), QStringLiteral("Es ist ein Fehler aufgetreten.\nDie Daten können nicht "
                                                   "importiert werden."));
    }
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(CsvImport, ShortRowAsksOkGoesOnCancelEndsAndUndoRestores)
{
    openGk({fixture::text(QStringLiteral("Text"), QStringLiteral("Alt"), 5, 5)});
    const QStringList before = fixture::mapRows(mdb);
    const QString box = QStringLiteral("Fehler:    Import: Fehler beim Import der CSV-Tabelle\rZeile 4: Die Zeile hat zu "
                                       "wenige Spalten.\rAbbrechen: Import beenden.\rOK: Import fortsetzen.");
    forms::frmCSVImport& w = readFile(QStringLiteral("short-rows.csv"));
    testenv::host().answerMessage(ui::vbOK);
    w.mnuImport_Click();
    EXPECT_EQ(messages(), QStringList{box});
    QStringList rows = entries();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(cell(rows[1], 1), QStringLiteral("Eins"));
    EXPECT_EQ(cell(rows[2], 1), QStringLiteral("Drei"));
    EXPECT_EQ(w.lblMsg->text(), QStringLiteral(" 2 Karteneinträge wurden importiert."));

    // Cancel ends after the first row; the undo item restores the table as it was.
    int undo = 3;
    testenv::host().answerMessage(ui::vbOK);
    doc::Save_Tabelle(undo);
    EXPECT_EQ(fixture::mapRows(mdb), before);
    testenv::host().reset();
    readFile(QStringLiteral("short-rows.csv"));
    testenv::host().answerMessage(ui::vbCancel);
    w.mnuImport_Click();
    rows = entries();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(cell(rows[1], 1), QStringLiteral("Eins"));
    undo = 3;
    testenv::host().answerMessage(ui::vbOK);
    doc::Save_Tabelle(undo);
    EXPECT_EQ(fixture::mapRows(mdb), before);
}

// Cells no entry can hold are refused each with its file line, the rest
// imported; the counts are of data rows, never of the header lines.
TEST_F(CsvImport, CellsNoEntryCanHoldAreRefusedWithTheirLine)
{
    openGk();
    const QString file = dir + QStringLiteral("/Schlecht.csv");
    QByteArray bytes = "#GAUSS;;;\r\n#Eintrag;#X;#Y;Bem\r\n";
    bytes += "Gut;4501000;5329000\r\n";
    bytes += QByteArray(256, 'x') + ";4501000;5329000\r\n";
    bytes += "Riesig;1e400;5329000\r\n";
    bytes += "Hoch;4501000;-1e400\r\n";
    bytes += QByteArray("Null\0Byte;4502000;5328000\r\n", 27);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    forms::frmCSVImport& w = readFile(file);
    EXPECT_EQ(w.lblMsg->text(), QStringLiteral(" 5 Karteneinträge können importiert werden.\nBitte wählen Sie "
                                               "'Importieren' ganz oben."));
    for (int i = 0; i < 4; ++i)
        testenv::host().answerMessage(ui::vbOK);
    w.mnuImport_Click();
    const QString head = QStringLiteral("Fehler:    Import: Fehler beim Import der CSV-Tabelle\r");
    const QString tail = QStringLiteral("\rAbbrechen: Import beenden.\rOK: Import fortsetzen.");
    const QStringList shown = messages();
    const QStringList lines{QStringLiteral("Zeile 4: "), QStringLiteral("Zeile 5: Überlauf"),
                            QStringLiteral("Zeile 6: Überlauf"),
                            QStringLiteral("Zeile 7: Der Text enthält ein Nullzeichen (NUL).")};
    ASSERT_EQ(shown.size(), lines.size()) << shown.join(u'|').toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(shown[i].startsWith(head + lines[i])) << shown[i].toStdString();
        EXPECT_TRUE(shown[i].endsWith(tail)) << shown[i].toStdString();
    }
    const QStringList rows = entries();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(cell(rows[0], 1), QStringLiteral("Gut"));
    EXPECT_EQ(w.lblMsg->text(), QStringLiteral(" 1 Karteneinträge wurden importiert."));
}

TEST_F(CsvImport, MissingGridIsReported)
{
    open(QStringLiteral("gps-geo.cal"));
    ::Map->Grid = 0;
    testenv::host().answerMessage(ui::vbOK);
    forms::frmCSVImport& w = readFile(QStringLiteral("geo.csv"));
    EXPECT_FALSE(w.mnuImport->isEnabled());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].endsWith(vb::LoadResString(1102)));
}

TEST_F(CsvImport, OpenCommandChoosesTheFileAndPostcodeListsConvert)
{
    open(QStringLiteral("gps-geo.cal"));
    QFile::copy(kCsv + QStringLiteral("Postleitzahlen.txt"), dir + QStringLiteral("/Postleitzahlen.txt"));
    testenv::host().answerFile(dir + QStringLiteral("/Postleitzahlen.txt"));
    forms::frmCSVImport& w = *::frmCSVImport;
    w.mnuOpenFile_Click();
    const ui::TestUiHost::Shown& dialog = testenv::host().shown().first();
    EXPECT_EQ(dialog.title, QStringLiteral("Import Wegpunkte In welcher Datei sind die Daten gespeichert?"));
    QFile out(dir + QStringLiteral("/Postleitzahlen-out.csv"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    QFile expected(kCsv + QStringLiteral("Postleitzahlen-out.expected.csv"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(out.readAll()), QString::fromLatin1(expected.readAll()));
    EXPECT_EQ(w.lblInfo->text(), QStringLiteral("Importdatei erstellt: \n") + dir + QStringLiteral("/Postleitzahlen-out.csv"));
    EXPECT_EQ(w.listModel->rowCount(), 12);
    EXPECT_EQ(w.lblFileName->text(), dir + QStringLiteral("/Postleitzahlen.txt"));
}

// --- export ---

class CsvExport : public CsvImport {
protected:
    QStringList exported()
    {
        QFile f(dir + QStringLiteral("/Wald.csv"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("Ende\r\n"));
        QStringList lines = vb::cp1252::decode(bytes).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }
    QString head() const { return QStringLiteral("Export der Datei: ") + mdb + QStringLiteral(" in eine CSV-Datei."); }

    // The geographic fixture calibration with these texts replaced.
    void calibrate(std::initializer_list<std::pair<const char*, const char*>> changes)
    {
        QList<std::pair<QByteArray, QByteArray>> list;
        for (const auto& change : changes)
            list.append({QByteArray(change.first), QByteArray(change.second)});
        useCalibration(QStringLiteral("gps-geo.cal"), list);
    }
};

QVector<fixture::Row> exportRows()
{
    return {
        fixture::text(QStringLiteral("Text"), QStringLiteral("  Mitte "), 300, 225),
        {QStringLiteral("Linie1"), QStringLiteral("Linie1"), QStringLiteral("Arial"), 0, 0, 15, 0, 10, 10, 2, 1, 4},
        {QStringLiteral("Linie2"), QStringLiteral("markiert"), QStringLiteral("Arial"), 0, 0, 15, 0, 10, 10, 2, 1, 104},
        {QStringLiteral("Figur1"), QStringLiteral("Rechteck"), QStringLiteral("F 1"), 0, 0, 15, 0, 100, 75, 400, 300,
         20},
        {QStringLiteral("Text"), QStringLiteral("Fuß"), QStringLiteral("Arial"), 12, 0, 15, 0, 5, 5, 100, 375, 1},
        {QStringLiteral("Text"), QStringLiteral("Ωmega"), QStringLiteral("Arial"), 12, 0, 15, 0, 500, 375, 0, 0, 1},
    };
}

TEST_F(CsvExport, DecimalDegreesWithoutHeaderRowLinesOrMarkedRows)
{
    // The lines need their point tables, or opening the map asks about them.
    MapWindowTest::SetUp();
    QVector<fixture::Row> all{fixture::header(mdb)};
    all += exportRows();
    fixture::makeEntryDb(mdb, all);
    fixture::addPointTable(mdb, QStringLiteral("Linie1"));
    fixture::addPointTable(mdb, QStringLiteral("Linie2"));
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    useCalibration(QStringLiteral("gps-geo.cal"));
    testenv::host().reset();
    // The header row with the grid hidden.
    dao::Recordset& rs = doc::rsMapData;
    rs.MoveFirst();
    rs.Edit();
    rs.Fields("Typ").setValue(-2);
    rs.Update();
    testenv::host().answerMessage(ui::vbOK);
    exchange::Export_CSV();
    // The blanks around "  Mitte " stay, in quotes, which the first line notes.
    const QStringList want{
        head() + QString::fromUtf8(exchange::kCsvQuotedNote),
        QString(),
        QStringLiteral("Geografische Koordinaten, Kartendatum: WGS-84"),
        QString(),
        QStringLiteral("Nr ; Eintrag ; x ; y ; Länge ; Breite"),
        QStringLiteral(";  ; Pixel ; Pixel ; Grad ; Grad"),
        QStringLiteral("1 ; \"  Mitte \" ; 300 ; 225 ; 9,050000 ; 48,250000"),
        QStringLiteral("2 ; Rechteck ; 500 ; 375 ; 9,100000 ; 48,200000"),
        QStringLiteral("3 ; Fuß ; 100 ; 375 ; 9,000000 ; 48,200000"),
        QStringLiteral("4 ; ?mega ; 500 ; 375 ; 9,100000 ; 48,200000"),
        QStringLiteral("Ende"),
    };
    EXPECT_EQ(exported(), want);
    const ui::TestUiHost::Shown* box = testenv::host().lastMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, QStringLiteral("Export der Karteneinträge in eine CSV-Datei"));
    EXPECT_TRUE(box->text.endsWith(QStringLiteral("\rZeichen ohne Entsprechung in Windows-1252 stehen als \"?\" in "
                                                  "Nr 4.")));
}

TEST_F(CsvExport, DegreesMinutesSecondsKeepTheSign)
{
    // The graticule moved west: x 300 lies at -8,25°.
    open(QStringLiteral("gps-geo.cal"), {fixture::text(QStringLiteral("Text"), QStringLiteral("West"), 300, 75)});
    calibrate({{"+009,000000", "-008,300000"}, {"+009,100000", "-008,200000"}, {"+009,200000", "-008,100000"}});
    // A degrees-minutes-seconds calibration: the output form alone changes.
    coordinates::bCoordDEC = false;
    testenv::host().answerMessage(ui::vbOK);
    exchange::Export_CSV();
    const QStringList lines = exported();
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[6], QStringLiteral("1 ; West ; 300 ; 75 ; -008°15'00,00") + QChar(168)
                            + QStringLiteral(" ; 48°18'00,00") + QChar(168));
}

TEST_F(CsvExport, KilometreGraticuleGivesRechtswertAndHochwert)
{
    open(QStringLiteral("gps-geo.cal"), {fixture::text(QStringLiteral("Text"), QStringLiteral("Punkt"), 300, 225)});
    calibrate({{"F: DEC", "Z: 32 R: 3500000 H: 5300000 F: PKG"}, {"+009,000000", "+001,000000"},
               {"+009,100000", "+002,000000"}, {"+009,200000", "+003,000000"}, {"+ 48,300000", "+ 00,000000"},
               {"+ 48,200000", "- 00,500000"}, {"+ 48,100000", "- 01,000000"}});
    ASSERT_TRUE(coordinates::bMetricGrid);
    testenv::host().answerMessage(ui::vbOK);
    exchange::Export_CSV();
    const QStringList lines = exported();
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Gauss-Krueger, Zone:")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("32 ,  Kartendatum: Potsdam "))) << lines[2].toStdString();
    EXPECT_EQ(lines[4], QStringLiteral("Nr ; Eintrag ; x ; y ; Rechtswert ; Hochwert"));
    // 1,5 km east and 0,25 km south of the reference values.
    EXPECT_TRUE(lines.contains(QStringLiteral("1 ; Punkt ; 300 ; 225 ; 3501500 ; 5299750")));
}

// A UTM or Gauss-Krüger map: the metric block names the calibration's own
// system, zone and datum, and every row gets the whole metres the status
// bar's read-out shows at its pixel.
struct MetricCase {
    bool gaussKrueger;
    const char* zone;
    const char* datum;
    const char* heading;
};

class MetricExport : public CsvExport, public ::testing::WithParamInterface<MetricCase> {};

TEST_P(MetricExport, RowsGetTheReadOutsMetres)
{
    const MetricCase c = GetParam();
    open(QStringLiteral("gps-utm32.cal"),
         {fixture::text(QStringLiteral("Text"), QStringLiteral("Eiche alt"), 520, 300),
          fixture::text(QStringLiteral("Text"), QStringLiteral("Ecke"), 0, 0),
          {QStringLiteral("Figur1"), QStringLiteral("Quadrat"), QStringLiteral("F 1"), 0, 0, 15, 0, 100, 75, 33, 41,
           20}});
    // The grid of gps-utm32.cal, written by the tool's writer in each system.
    calfile::MetricCalibration values = gaussKruegerValues();
    values.gaussKrueger = c.gaussKrueger;
    values.zone = QString::fromLatin1(c.zone);
    values.datum = QString::fromLatin1(c.datum);
    useWrittenCalibration(values);
    ASSERT_FALSE(coordinates::bMetricGrid);
    testenv::host().answerMessage(ui::vbOK);
    exchange::Export_CSV();
    const QStringList lines = exported();
    ASSERT_EQ(lines.size(), 9) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.mid(2, 3), (QStringList{QLatin1String(c.heading), QString(),
                                            QStringLiteral("Nr ; Eintrag ; x ; y ; Rechtswert ; Hochwert")}));
    // What the read-out shows at each row's pixel (100 %, not scrolled).
    auto readOut = [](int x, int y) {
        mapview::Show_GridPosition(float(x), float(y));
        QString t = ::frmMDI->InfoBar->panelText(1);
        t.remove(QLatin1Char(' '));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^Ost:(\\d+)Nord:(\\d+)m$")).match(t);
        EXPECT_TRUE(m.hasMatch()) << t.toStdString();
        return m.captured(1) + QStringLiteral(" ; ") + m.captured(2);
    };
    EXPECT_EQ(lines[5], QStringLiteral("1 ; Eiche alt ; 520 ; 300 ; ") + readOut(520, 300));
    EXPECT_EQ(lines[6], QStringLiteral("2 ; Ecke ; 0 ; 0 ; ") + readOut(0, 0));
    // A figure at its second corner.
    EXPECT_EQ(lines[7], QStringLiteral("3 ; Quadrat ; 133 ; 116 ; ") + readOut(133, 116));
    // 10 m a pixel from 501000/5329000 at (200,200).
    EXPECT_EQ(lines[5], QStringLiteral("1 ; Eiche alt ; 520 ; 300 ; 504200 ; 5328000"));
}

INSTANTIATE_TEST_SUITE_P(
    Grids, MetricExport,
    ::testing::Values(MetricCase{false, "32", "WGS-84", "UTM, Zone: 32,  Kartendatum: WGS-84"},
                      MetricCase{true, "4", "Potsdam", "Gauss-Krueger, Zone: 4,  Kartendatum: Potsdam"},
                      MetricCase{false, "33", "ED-50", "UTM, Zone: 33,  Kartendatum: ED-50"}));

TEST_F(CsvExport, MapWithoutGridAfterAGeographicOneGetsNoGeographicBlock)
{
    open(QStringLiteral("gps-geo.cal"), {fixture::text(QStringLiteral("Text"), QStringLiteral("A"), 1, 2)});
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    exchange::Export_CSV();
    ::Map->Grid = 0;  // the next map has no calibration
    exchange::Export_CSV();
    EXPECT_EQ(exported(), (QStringList{head(), QString(), QStringLiteral("1 ; A ; 1 ; 2 ; Koordinaten nicht gefunden"),
                                       QStringLiteral("Ende")}));
    // No message per row: only the closing ones.
    EXPECT_EQ(testenv::host().shown().size(), 2);
}

TEST_F(CsvExport, PositionsJustBeyondTheSamplesAreNotFoundWithoutAMessage)
{
    // The samples reach x 1000 and y 750: 1015 and 760 lie in the step after
    // the last one, 1100 beyond it; 1000/750 is the last sample itself.
    open(QStringLiteral("gps-geo.cal"),
         {fixture::text(QStringLiteral("Text"), QStringLiteral("Rechts"), 1015, 668),
          fixture::text(QStringLiteral("Text"), QStringLiteral("Unten"), 300, 760),
          fixture::text(QStringLiteral("Text"), QStringLiteral("Weit"), 1100, 668),
          fixture::text(QStringLiteral("Text"), QStringLiteral("Ecke"), 1000, 675),
          {QStringLiteral("Plan"), QStringLiteral("A-1"), QStringLiteral("0 - m"), 100, 0, 15, 0, 100, 75, 400, 300,
           16}});
    testenv::host().answerMessage(ui::vbOK);
    exchange::Export_CSV();
    const QStringList lines = exported();
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.mid(6, 5),
              (QStringList{QStringLiteral("1 ; Rechts ; 1015 ; 668 ; Koordinaten nicht gefunden"),
                           QStringLiteral("2 ; Unten ; 300 ; 760 ; Koordinaten nicht gefunden"),
                           QStringLiteral("3 ; Weit ; 1100 ; 668 ; Koordinaten nicht gefunden"),
                           QStringLiteral("4 ; Ecke ; 1000 ; 675 ; 9,225000 ; 48,100000"),
                           // A grid square at its second corner, as a figure.
                           QStringLiteral("5 ; A-1 ; 500 ; 375 ; 9,100000 ; 48,200000")}));
    // Only the closing message.
    ASSERT_EQ(testenv::host().shown().size(), 1);
    EXPECT_EQ(testenv::host().shown()[0].title, QStringLiteral("Export der Karteneinträge in eine CSV-Datei"));
}

// The status bar's read-out agrees with the export: where a row's pixel
// has no coordinates, the read-out shows none either, not a longitude of
// here beside the latitude of the last pixel read.
TEST_F(CsvExport, TheReadOutShowsNoCoordinatesWhereTheExportFindsNone)
{
    const QList<QPoint> pixels{{500, 375}, {1015, 668}, {300, 375}, {300, 760}, {1000, 675}, {1100, 668}};
    QVector<fixture::Row> rows;
    for (const QPoint& p : pixels)
        rows << fixture::text(QStringLiteral("Text"), QStringLiteral("P"), p.x(), p.y());
    open(QStringLiteral("gps-geo.cal"), rows);
    testenv::host().answerMessage(ui::vbOK);
    exchange::Export_CSV();
    const QStringList lines = exported();
    ASSERT_EQ(lines.size(), 6 + pixels.size() + 1);
    for (qsizetype i = 0; i < pixels.size(); ++i) {
        const QPoint p = pixels[i];
        SCOPED_TRACE(lines[6 + i].toStdString());
        // A valid pixel first, so a stale half would show.
        mapview::Show_GridPosition(500, 375);
        ASSERT_FALSE(::frmMDI->InfoBar->panelText(3).isEmpty());
        mapview::Show_GridPosition(float(p.x()), float(p.y()));
        const QString lon = ::frmMDI->InfoBar->panelText(2), lat = ::frmMDI->InfoBar->panelText(3);
        if (lines[6 + i].endsWith(QStringLiteral("Koordinaten nicht gefunden"))) {
            EXPECT_TRUE(lon.isEmpty() && lat.isEmpty()) << lon.toStdString() << " / " << lat.toStdString();
        } else {
            const QStringList fields = lines[6 + i].split(QStringLiteral(" ; "));
            ASSERT_EQ(fields.size(), 6);
            EXPECT_TRUE(lon.contains(fields[4])) << lon.toStdString();
            EXPECT_TRUE(lat.contains(fields[5])) << lat.toStdString();
        }
    }
    EXPECT_EQ(testenv::host().shown().size(), 1);
}

TEST_F(CsvExport, FailingWriteKeepsTheOldFileAndShowsNoSuccess)
{
    open(QStringLiteral("gps-geo.cal"), {fixture::text(QStringLiteral("Text"), QStringLiteral("A"), 1, 2)});
    const QString path = dir + QStringLiteral("/Wald.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt\r\n");
    }
    QFile::setPermissions(path, QFile::ReadOwner);
    testenv::host().answerMessage(ui::vbOK);
    exchange::Export_CSV();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("alt\r\n"));
    ASSERT_EQ(testenv::host().shown().size(), 1);
    EXPECT_EQ(testenv::host().shown()[0].title, QStringLiteral("Fehler: Export in -> CSV-Datei"));
}

}  // namespace
