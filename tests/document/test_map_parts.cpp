// What map opening reads besides the entries: the bitmap header's size and
// resolution, the scale from the scale-bar entry, and whether the entry
// table was made for the image.
#include "EntryDbFixture.h"

#include "document/EntryFit.h"
#include "document/MapOpening.h"
#include "document/MapResolution.h"
#include "document/MapScale.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/gdi/BmpFile.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QImage>
#include <QtEndian>
#include <cmath>

using fixture::Row;

namespace {

// The question and warning boxes checked with this separate their lines by a carriage return, and
// whole strings are compared, so a "\n" in its place would fail the match. The report on the map
// label uses "\n" instead.
const QString CR = QStringLiteral("\r");

// A BMP of the given size with this resolution written in its header.
QString writeBmp(const QString& name, int width, int height, qint32 xPels, qint32 yPels)
{
    // The file goes into the test's temporary directory, so a second call with the same name
    // writes to the same path. The pixels are plain white because the checks read the header
    // values, not the picture.
    const QString path = testenv::tempDir() + QLatin1Char('/') + name;
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    gdi::saveBmp(image, path, xPels, yPels);
    return path;
}

// Overwrites four bytes of an existing file in place, low byte first as BMP headers store them.
// The ASSERT leaves just this helper when the file cannot be opened; the calling test runs on with
// the header unchanged.
void patchHeader(const QString& path, int offset, qint32 value)
{
    // ReadWrite keeps the file's contents. WriteOnly alone would truncate it and leave nothing but
    // the patched bytes.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(offset);
    const qint32 le = qToLittleEndian(value);
    f.write(reinterpret_cast<const char*>(&le), 4);
}

// --- Check_BitmapAufloesung ----------------------------------------------------

TEST(BitmapResolution, A300DpiScanSetsTheSizeAndWarnsOfNothing)
{
    // 11811 pixels per metre is 300 dpi: 11811 * 0.0254 = 299.9994, which rounds to 300.
    const QString path = writeBmp(QStringLiteral("Wald.bmp"), 1000, 750, 11811, 11811);
    EXPECT_TRUE(doc::Check_BitmapAufloesung(path));
    EXPECT_EQ(doc::nMapWidth, 1000);
    EXPECT_EQ(doc::nMapHeight, 750);
    EXPECT_EQ(Map->XPelsPerMeter, 11811);
    EXPECT_EQ(Map->YPelsPerMeter, 11811);
    EXPECT_TRUE(Map->Resolve);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// One header resolution and what it should lead to. The two dpi values are what the warning text
// quotes, so they are compared only in cases that warn.
struct ResolutionCase {
    qint32 x, y;
    bool warns;
    int xDpi, yDpi;
};

TEST(BitmapResolution, DifferentDpiAcrossAndDownWarn)
{
    // The comparison is made on dpi rounded to the nearest whole number, not on the raw values:
    // 11811 gives 299.9994 and 11812 gives 300.02, both 300, so no warning. 23622 gives 599.9988,
    // shown as 600. Cutting off the decimals instead would yield 299 and 599.
    const ResolutionCase cases[] = {
        {11811, 11812, false, 300, 300},  // the same whole dpi
        {11811, 23622, true, 300, 600},
        {11811, 0, true, 300, 0},  // no vertical resolution
    };
    for (const ResolutionCase& c : cases) {
        // The check for exactly one message below holds for each case only if the messages of the
        // case before are gone.
        testenv::host().reset();
        const QString path = writeBmp(QStringLiteral("Karte.bmp"), 40, 30, c.x, c.y);
        // An answer is prepared just for the cases that bring up a message box.
        if (c.warns)
            testenv::host().answerMessage(ui::vbOK);
        doc::Check_BitmapAufloesung(path);
        EXPECT_EQ(Map->Resolve, !c.warns) << c.x << " " << c.y;
        if (!c.warns) {
            EXPECT_TRUE(testenv::host().messages().isEmpty());
            continue;
        }
        // Each arg() binds to its own literal before the pieces are joined by +, so the numbers
        // cannot land in another part of the text. The blanks and the tab before the numbers
        // belong to the compared string.
        const QString expected = path + CR + QStringLiteral("Die Karte ist verzerrt.") + CR + CR
            + QStringLiteral("Ursache:") + CR + QStringLiteral("Der Scanner, mit dem die Karte eingelesen wurde,") + CR
            + QStringLiteral("arbeitet mit unterschiedlicher Bildauflösung in horizontaler und vertikaler Richtung.")
            + CR + QStringLiteral("Horizontale Auflösung der Karte: \t %1 Bildpunkte pro Meter =  %2 dpi").arg(c.x).arg(c.xDpi)
            + CR + QStringLiteral("Vertikale Auflösung der Karte:   \t %1 Bildpunkte pro Meter =  %2 dpi").arg(c.y).arg(c.yDpi)
            + CR + CR + QStringLiteral("Folge:") + CR
            + QStringLiteral("VELKOR kann Entfernungen und Flächengrößen nicht genau berechnen.") + CR + CR
            + QStringLiteral("Abhilfe:") + CR
            + QStringLiteral("1. Die allermeisten Scanner arbeiten mit gleicher horizontaler und vertikaler Bildauflösung.")
            + CR + QStringLiteral("Bitte lesen Sie die Anleitung des Scanners zum Thema 'Bildauflösung'.") + CR + CR
            + QStringLiteral("2. Möglicherweise hat das verwendete Grafikprogramm beim Einscannen") + CR
            + QStringLiteral("falsche Angaben in den Informationsteil der Bilddatei (Karte) geschrieben.") + CR
            + QStringLiteral("Scannen Sie die Karte mit einem anderen Grafikprogramm.") + CR;
        // Stops the test if there is no message, since first() and lastMessage() below need one.
        ASSERT_EQ(testenv::host().messages().size(), 1);
        EXPECT_EQ(testenv::host().messages().first(), expected);
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Hinweise"));
        EXPECT_EQ(testenv::host().lastMessage()->style, int(ui::vbExclamation));
    }
}

// No printer is set up in the tests: the screen's 96 dpi stands in.
TEST(BitmapResolution, NoResolutionInTheHeaderTakesTheScreensWithoutWarning)
{
    // The horizontal value alone is 0. The vertical 23622 is then dropped as well and both
    // directions take the screen's value, so the pair is equal and the distortion warning does not
    // come up.
    const QString path = writeBmp(QStringLiteral("Karte.bmp"), 1000, 750, 0, 23622);
    EXPECT_TRUE(doc::Check_BitmapAufloesung(path));
    // 96 / 25.4 * 1000 is 3779.53 pixels per metre, rounded to 3780.
    const qint32 expected = qint32(std::lround(96 / 25.4 * 1000));  // 3780
    EXPECT_EQ(Map->XPelsPerMeter, expected);
    EXPECT_EQ(Map->YPelsPerMeter, expected);
    EXPECT_TRUE(Map->Resolve);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// The file is JPEG data under a .bmp name, so the decision has to come from the contents and not
// from the extension.
TEST(BitmapResolution, AFileThatIsNoBitmapLeavesTheSizeToThePicture)
{
    const QString path = testenv::tempDir() + QStringLiteral("/Karte.bmp");
    QImage image(20, 10, QImage::Format_RGB888);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path, "JPG"));
    // 7 and 8 match neither side of the 20 x 10 picture, so finding them again afterwards shows
    // that the function wrote no size at all.
    doc::nMapWidth = 7;
    doc::nMapHeight = 8;
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_FALSE(doc::Check_BitmapAufloesung(path));
    EXPECT_EQ(testenv::host().messages(), QStringList{path + CR + QStringLiteral("Keine Bitmap!") + CR});
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Hinweis"));
    EXPECT_EQ(doc::nMapWidth, 7);
    EXPECT_EQ(doc::nMapHeight, 8);
    EXPECT_EQ(Map->XPelsPerMeter, 0);
}

// A negative height in a BMP header means that the rows are stored from top to bottom. The size
// used elsewhere is a count of pixels, so the sign has to be dropped.
TEST(BitmapResolution, ATopDownBitmapHasItsHeightPositive)
{
    const QString path = writeBmp(QStringLiteral("Karte.bmp"), 40, 30, 11811, 11811);
    // Offset 22 is the height field: 14 bytes of file header, then 4 bytes of header size and 4 of
    // width.
    patchHeader(path, 22, -30);
    EXPECT_TRUE(doc::Check_BitmapAufloesung(path));
    EXPECT_EQ(doc::nMapHeight, 30);
}

// Unlike a file that exists but is no bitmap, a missing one returns false without a message, which
// is why no answer is prepared here.
TEST(BitmapResolution, AMissingFileChangesNothingAndSaysNothing)
{
    doc::nMapWidth = 5;
    EXPECT_FALSE(doc::Check_BitmapAufloesung(testenv::tempDir() + QStringLiteral("/fehlt.bmp")));
    EXPECT_EQ(doc::nMapWidth, 5);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// --- entry tables ---------------------------------------------------------------

Row headerRow(int xmap = 1000, int ymap = 750, const QString& saveTarget = QStringLiteral("/karten/Wald.MDB"))
{
    // The first row of an entry table describes the map instead of an entry: the table's path, the
    // image's path, and the image size in the Xmap and Ymap columns. The fit report quotes these
    // stored paths, so they differ on purpose from the temporary files that are really opened. Typ
    // is -1.
    return {QStringLiteral("!Unbekannt"), saveTarget, QStringLiteral("/karten/Wald.bmp"), 0, 0, 0, 0, xmap, ymap, 1, 1000, -1};
}

// Despite the name this also builds grid rows, by passing another typ: 15, 16 and 17 are used
// below. Adding 100 or 200 to a typ marks the entry and a minus sign hides it; as 0 has no
// negative, a hidden text is -100.
Row textRow(const QString& id, int x, int y, int typ = 0)
{
    return {id, QStringLiteral("Eiche"), QStringLiteral("Arial"), 12, 0, 15, 0, x, y, 0, 0, typ};
}

// A horizontal bar from xmap to xline, with groesse as the length it stands for in the given unit.
// groesse is a QVariant so that a test can leave the column empty. Typ 11 is a shown bar, -11 a
// hidden one and 111 a marked one.
Row scaleBar(const QVariant& groesse, int xmap, int xline, const QString& unit = QStringLiteral("Meter"), int typ = 11)
{
    return {QStringLiteral("Massstab"), unit, QStringLiteral("Arial"), groesse, 0, 15, 0, xmap, 700, xline, 700, typ};
}

// The map's entry table, opened into the table window as map opening leaves it.
void openTable(const QVector<Row>& rows)
{
    // Only the image's path is set, no image is written. The table gets the same base name in the
    // same directory, and a later call in a loop puts its rows under the same path again.
    const QString dir = testenv::tempDir();
    doc::strMapPath = dir + QStringLiteral("/Wald.bmp");
    fixture::makeEntryDb(dir + QStringLiteral("/Wald.MDB"), rows);
    doc::Open_Tabelle(1);
    // On failure this leaves the helper only, not the test that called it.
    ASSERT_TRUE(Map->DF);
}

// --- Read_Massstab --------------------------------------------------------------

struct ScaleCase {
    // Printed with each failed check, since all cases run through the same lines.
    const char* name;
    QVector<Row> entries;
    bool masstab;
    float mass;  // 0: one screen pixel in millimetres
    QString unit;
};

// The scale is the bar's length divided by the distance of its ends in pixels, whatever their
// order: 500 / |100 - 300| = 2.5. Without a usable bar the scale falls back to the size of a
// screen pixel in millimetres.
TEST(MapScale, TheScaleBarGivesTheScale)
{
    // About 0.2646 mm for one pixel at 96 dpi.
    const float screenPixelMM = 25.4f / 96;
    // The unit is trimmed but compared with its capitals: "meter" is not recognised and gets "
    // mm", yet the bar still gives 2.5. With two bars the last row wins, both for the number (100
    // / 400 = 0.25) and for the unit.
    const ScaleCase cases[] = {
        {"metres", {scaleBar(500, 100, 300)}, true, 2.5f, QStringLiteral(" m")},
        {"right to left", {scaleBar(500, 300, 100)}, true, 2.5f, QStringLiteral(" m")},
        {"unit words are case-sensitive", {scaleBar(500, 100, 300, QStringLiteral("meter"))}, true, 2.5f,
         QStringLiteral(" mm")},
        {"blanks around the unit", {scaleBar(50, 100, 300, QStringLiteral(" Kilometer "))}, true, 0.25f,
         QStringLiteral(" km")},
        {"centimetres", {scaleBar(20, 100, 300, QStringLiteral("Zentimeter"))}, true, 0.1f, QStringLiteral(" cm")},
        {"hidden bar", {scaleBar(500, 100, 300, QStringLiteral("Meter"), -11)}, true, 2.5f, QStringLiteral(" m")},
        {"marked bar counts as marked only", {scaleBar(500, 100, 300, QStringLiteral("Meter"), 111)}, false, 0,
         QStringLiteral(" mm")},
        {"no bar", {textRow(QStringLiteral("Text1"), 10, 10)}, false, 0, QStringLiteral(" mm")},
        {"the later of two bars", {scaleBar(500, 100, 300), scaleBar(100, 0, 400, QStringLiteral("Kilometer"))}, true,
         0.25f, QStringLiteral(" km")},
    };
    for (const ScaleCase& c : cases) {
        // Cleared by hand so that a bar found in one case cannot count for the next.
        Map->Masstab = false;
        QVector<Row> rows{headerRow()};
        rows += c.entries;
        openTable(rows);
        // Set beforehand because the check below is that a pass without read errors leaves it
        // true.
        doc::bEintraegeOk = true;
        doc::Read_Massstab();
        EXPECT_EQ(Map->Masstab, c.masstab) << c.name;
        EXPECT_FLOAT_EQ(Map->MASS, c.mass == 0 ? screenPixelMM : c.mass) << c.name;
        EXPECT_EQ(Map->MASSEINHT, c.unit) << c.name;
        EXPECT_TRUE(doc::bEintraegeOk) << c.name;
    }
    // The host is not reset inside the loop, so this covers the messages of all cases together.
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// A bar that cannot give a scale is passed over: no question, the entries
// count as read well, the status bar says why, an earlier bar stays.
TEST(MapScale, ABarWithoutLengthIsPassedOverWithAHint)
{
    struct Case {
        const char* name;
        QVector<Row> entries;
        bool masstab;
        QString reason;
    };
    const Case cases[] = {
        {"ends at one x", {scaleBar(500, 200, 200)}, false,
         QStringLiteral("Beide Enden der Maßstabsleiste liegen bei x = 200.")},
        {"empty Größe", {scaleBar(QVariant(), 100, 300)}, false,
         QStringLiteral("Die Größe der Maßstabsleiste ist leer.")},
        {"after a valid bar", {scaleBar(500, 100, 300), scaleBar(500, 50, 50, QStringLiteral("Kilometer"))}, true,
         QStringLiteral("Beide Enden der Maßstabsleiste liegen bei x = 50.")},
    };
    for (const Case& c : cases) {
        Map->Masstab = false;
        // Emptied so that the reason shown for the case before cannot satisfy the check of this
        // one.
        frmMDI->InfoBar->setPanelText(2, QString());
        openTable(QVector<Row>{headerRow()} + c.entries);
        doc::bEintraegeOk = true;
        doc::Read_Massstab();
        EXPECT_TRUE(doc::bEintraegeOk) << c.name;
        EXPECT_EQ(Map->Masstab, c.masstab) << c.name;
        // In the case with two bars the second has equal ends and the unit Kilometer. Finding 2.5
        // and " m" shows that a bar passed over changes neither the number nor the unit.
        if (c.masstab) {
            EXPECT_FLOAT_EQ(Map->MASS, 2.5f) << c.name;
            EXPECT_EQ(Map->MASSEINHT, QStringLiteral(" m")) << c.name;
        } else {
            EXPECT_EQ(Map->MASSEINHT, QStringLiteral(" mm")) << c.name;
        }
        EXPECT_EQ(frmMDI->InfoBar->panelText(1), QStringLiteral("Maßstabsleiste ohne Maßstab übergangen:")) << c.name;
        EXPECT_EQ(frmMDI->InfoBar->panelText(2), c.reason) << c.name;
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(MapScale, TheHeaderRowGivesTheDrawWidth)
{
    // The header's Xmap does double duty: 5 and 10 are taken as the line width itself, while 0, 11
    // and an image width such as 1000 give the default of 2. Only the first pair names its type;
    // the other braces are converted to it.
    for (const auto& [xmap, expected] : {std::pair{1000, 2}, {5, 5}, {0, 2}, {10, 10}, {11, 2}}) {
        openTable({headerRow(xmap, 750)});
        doc::Read_Massstab();
        EXPECT_EQ(Map->DrawBreite, expected) << xmap;
    }
}

// The state is the Ymap of the first row that counts as a grid row, made negative when that row is
// hidden: Typ -17 with Ymap 2 gives -2. The menu's Tag says separately whether there is such a
// row, so a Ymap of 0 leads to state 0 with Tag "1".
TEST(MapScale, TheFirstGridSquareRowSetsTheGridSquareState)
{
    struct Case {
        const char* name;
        QVector<Row> rows;
        int state;
        QString aktivTag;
    };
    // Typ 16 is a square and 17 the grid's header row. 116 is a marked square and gives its Ymap
    // 3; 117 is a marked header and is skipped, so the 216 after it gives 4.
    const Case cases[] = {
        // A marked square counts as the first grid row; a marked header row does not.
        {"marked square first",
         {headerRow(), textRow(QStringLiteral("PQ0"), 10, 3, 116), textRow(QStringLiteral("PQ1"), 10, 2, -16)}, 3,
         QStringLiteral("1")},
        {"marked header passed over",
         {headerRow(), textRow(QStringLiteral("PQ"), 10, 2, 117), textRow(QStringLiteral("PQ1"), 10, 4, 216)}, 4,
         QStringLiteral("1")},
        {"hidden", {headerRow(), textRow(QStringLiteral("PQ"), 10, 2, -17), textRow(QStringLiteral("PQ1"), 10, 4, -16)},
         -2, QStringLiteral("1")},
        // Without replacing 0 by 1.
        {"Ymap 0", {headerRow(), textRow(QStringLiteral("PQ"), 10, 0, 17)}, 0, QStringLiteral("1")},
        {"no grid", {headerRow(), textRow(QStringLiteral("Text1"), 1, 1)}, 0, QStringLiteral("0")},
    };
    for (const Case& c : cases) {
        openTable(c.rows);
        doc::Read_Massstab();
        EXPECT_EQ(Map->Planqadr, c.state) << c.name;
        EXPECT_EQ(frmMDI->mnuRasterAktiv->Tag, c.aktivTag) << c.name;
        // The menu follows the state's sign, not the Tag. At 3 the grid can be deleted, edited and
        // hidden; at -2 it can be deleted and shown, but not edited; at 0 it can only be created,
        // even when a grid row with Ymap 0 exists.
        EXPECT_EQ(frmMDI->mnuRasterErstellen->Enabled(), c.state == 0) << c.name;
        EXPECT_EQ(frmMDI->mnuRasterDelete->Enabled(), c.state != 0) << c.name;
        EXPECT_EQ(frmMDI->mnuRasterBearbeiten->Enabled(), c.state > 0) << c.name;
        EXPECT_EQ(frmMDI->mnuRasterEinblenden->text(),
                  c.state < 0 ? QStringLiteral("einblenden") : QStringLiteral("ausblenden"))
            << c.name;
    }
}

TEST(MapScale, AMarkedGridSquareStillCountsAsMarked)
{
    // The button is hidden first, so that finding it visible later is the work of the code run in
    // between. The main window is shared, and an earlier test may have left the button showing.
    ui::ToolbarButton& button = frmMDI->Toolbar1->Buttons(21);
    button.setKey(QStringLiteral("links"));
    button.setVisible(false);
    // Typ 116 has to count twice: as the first grid row, giving state 3, and as a marked entry,
    // showing the button.
    openTable({headerRow(), textRow(QStringLiteral("PQ0"), 10, 3, 116)});
    doc::Read_Massstab();
    EXPECT_EQ(Map->Planqadr, 3);
    EXPECT_TRUE(button.Visible());
}

TEST(MapScale, MarkedEntriesShowTheButtonsForMarkedEntries)
{
    ui::ToolbarButton& button = frmMDI->Toolbar1->Buttons(21);
    button.setKey(QStringLiteral("links"));
    button.setVisible(false);
    // 200 is a text entry carrying the second kind of mark; it has to show the button just as 100
    // does.
    openTable({headerRow(), textRow(QStringLiteral("Text1"), 1, 1, 200)});
    doc::Read_Massstab();
    EXPECT_TRUE(button.Visible());
    EXPECT_TRUE(frmMDI->mnuUnmark->Enabled());
}

// Only a marked entry shows the buttons for marked entries: a hidden entry
// carries no mark, a hidden text of Typ 0 (-100) included.
TEST(MapScale, OnlyMarkedEntriesShowTheButtonsForMarkedEntries)
{
    // The limit lies at 100: values from there up are marked, lower ones are not, down to the
    // hidden ones. -100 is the case that a test on the absolute value would get wrong.
    const struct {
        int typ;
        bool marked;
    } cases[] = {{0, false},   {-100, false}, {-1, false},  {-3, false}, {-5, false}, {-20, false},
                 {-40, false}, {5, false},    {23, false},  {100, true}, {103, true}, {105, true},
                 {120, true},  {140, true},   {200, true},  {223, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typ);
        ui::ToolbarButton& button = frmMDI->Toolbar1->Buttons(21);
        button.setKey(QStringLiteral("links"));
        button.setVisible(false);
        openTable({headerRow(), textRow(QStringLiteral("Text1"), 1, 1, c.typ)});
        doc::Read_Massstab();
        EXPECT_EQ(button.Visible(), c.marked);
    }
}

// A damaged row is a read error: the entries count as not read well, and the
// question whether to stop loading follows.
TEST(MapScale, AReadErrorAsksWhetherToStopLoading)
{
    // A bar that would be valid but for its empty Typ. The same bar follows intact, so whether the
    // pass went on can be seen from the scale.
    Row broken = scaleBar(500, 100, 300);
    broken[11] = QVariant();  // no Typ
    // The round answered with Yes ends with the map window closed, so it comes after the one
    // answered with No.
    for (int answer : {int(ui::vbNo), int(ui::vbYes)}) {
        testenv::host().reset();
        openTable({headerRow(), broken, scaleBar(500, 100, 300)});
        doc::bEintraegeOk = true;
        testenv::host().answerMessage(answer);
        // Stopping closes the map window; a window without a picture asks
        // no size question on closing.
        doc::Read_Massstab();
        EXPECT_FALSE(doc::bEintraegeOk);
        // The text below is taken with first(), which needs a message in the list.
        ASSERT_EQ(testenv::host().messages().size(), 1);
        // The reason, then the table and the row it failed on, then the question.
        const QString shown = testenv::host().messages().first();
        // 94 is Visual Basic's "Invalid use of Null", raised by the empty Typ. Only the start and
        // the end of the message are compared; the row details between them are left open.
        EXPECT_TRUE(shown.startsWith(vb::errorText(94) + QStringLiteral("\nTabelle: ") + doc::strMdbPath))
            << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("\nMöchten Sie die Ladeprozedur abbrechen?"))) << shown.toStdString();
        const auto& question = testenv::host().shown().first();
        EXPECT_EQ(question.title, QStringLiteral(" Karte öffnen. "));
        // The second button, No, is the default, so pressing Enter goes on loading.
        EXPECT_EQ(question.style, int(ui::vbYesNo + ui::vbDefaultButton2 + ui::vbQuestion));
        if (answer == ui::vbNo) {
            // The pass went on: the bar after the damaged row gave the scale.
            EXPECT_TRUE(Map->Masstab);
            EXPECT_FLOAT_EQ(Map->MASS, 2.5f);
        } else {
            EXPECT_FALSE(Map.loaded());
        }
    }
}

// --- Check_Karte_Eintraege ------------------------------------------------------

TEST(EntryFit, ATableWithoutStoredSizeOrTheSameSizeFits)
{
    // No image is read in these tests, so the size of the loaded map is set by hand.
    doc::nMapWidth = 1000;
    doc::nMapHeight = 750;
    // A stored size of 0 x 10 counts as no size, although the height is not 0. A width of 0 alone
    // does not decide it: 0 x 1500 is reported as not fitting in the next test.
    for (const Row& header : {headerRow(0, 0), headerRow(0, 10), headerRow(1000, 750)}) {
        // The text lies far outside the 1000 x 750 image and the table still fits: the stored size
        // decides, and positions are not looked at when it agrees.
        openTable({header, textRow(QStringLiteral("Text1"), 5000, 5000)});
        // Filled with old text in each round, so that the empty label after the loop is the
        // function's doing.
        Map->lblShape->setText(QStringLiteral("alt"));
        EXPECT_EQ(doc::Check_Karte_Eintraege(), 1);
        EXPECT_TRUE(doc::rsMapData == Tbl->Data1->recordset());
    }
    EXPECT_TRUE(Map->lblShape->text().isEmpty());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Builds the part of the report that does not depend on the entries. It reads strMapPath, so it
// has to be called after openTable. The loaded size is written out as 1000 x 750, so callers must
// have set that size. The stored numbers are put in before the path is joined on, so a percent
// sign in the path is left alone.
QString reportStart(int storedW, int storedH)
{
    return QStringLiteral(
               "Einträge passen nicht zur Karte.\n\nMögliche Ursachen:\nDie Einträge wurden auf einer anderen Karte "
               "gezeichnet;\ndie Karte wurde mit einem Malprogramm verändert und mit anderen Abmessungen, bzw. mit "
               "einer anderen Auflösung abgespeichert\noder eine andere Bitmap ist jetzt namensgleich mit der "
               "ursprünglichen Karte.\n\nDie Einträge wurden auf folgende Karte gezeichnet:\n/karten/Wald.bmp\n(siehe "
               "Tabelle der Karteneinträge, erste Zeile)\nBreite (Pixel):  %1    Xmap\nHöhe (Pixel):   %2    Ymap")
               .arg(storedW)
               .arg(storedH)
        + QStringLiteral("\n\nName der geladenen Karte:\n") + doc::strMapPath
        + QStringLiteral("\n(Maßangaben im Dateikopf der Bitmap)\nBreite (Pixel):  1000\nHöhe (Pixel):   750"
                         "\n\nBreite und Höhe der geöffneten Karte stimmen nicht überein mit den Abmessungen der "
                         "Karte,\nauf der die Einträge erstellt wurden. Folge: Die Einträge sind auf der Karte "
                         "verschoben und verzerrt.\n\nBitte laden Sie eine passende Tabelle der Einträge zur "
                         "Karte\noder korrigieren Sie die Karteneinträge oder legen Sie eine neue Tabelle an.");
}

// The report as the label over the map shows it while the message is up.
struct ReportProbe : ui::TestUiHost {
    // The label is cleared and hidden again before Check_Karte_Eintraege returns, so its state
    // must be taken during the message. The request is then passed on to the usual host, which
    // holds the prepared answer and records the message.
    QString report;
    bool labelVisible = false;
    int messageBox(const ui::MessageRequest& request) override
    {
        report = Map->lblShape->text();
        // isHidden() tells whether the label itself was hidden. isVisible() would also be false
        // whenever a window around it is not shown.
        labelVisible = !Map->lblShape->isHidden();
        return testenv::host().messageBox(request);
    }
};

struct FitCase {
    const char* name;
    int storedW, storedH;
    QVector<Row> entries;
    // Empty when no entry lies beyond the image, because the report then ends after its fixed
    // part.
    QString ending;  // after the report's fixed part
};

TEST(EntryFit, ADifferentSizeShowsTheReportAndTheMessage)
{
    // In the first case the header row (2000, 1500) and Text1 are counted, the shown scale bar and
    // the grid row of Typ 15 are not: 2 entries. The factor is the image size over the largest
    // coordinate, header included: 1000 / 2000 = 50,0%; from Text1's 1990 it would be 50,3%. With
    // 1200 x 750 the width gives 83,3% and the height 750 / 750 = 100,0%, and the latter is
    // reported.
    const FitCase cases[] = {
        {"made on an image twice as large", 2000, 1500,
         {textRow(QStringLiteral("Text1"), 1990, 1490), textRow(QStringLiteral("Text2"), 10, 10),
          scaleBar(500, 1800, 1900), textRow(QStringLiteral("Gitter"), 5000, 5000, 15)},
         // The header row's own size lies beyond the image too.
         QStringLiteral("\n 2  Einträge liegen außerhalb der Karte.\nMenü Einträge verschieben - relativer "
                        "Verschiebefaktor: 50,0%")},
        {"hidden scale bar counts", 2000, 1500, {scaleBar(500, 1800, 1900, QStringLiteral("Meter"), -11)},
         QStringLiteral("\n 2  Einträge liegen außerhalb der Karte.\nMenü Einträge verschieben - relativer "
                        "Verschiebefaktor: 50,0%")},
        {"made on a smaller image", 500, 375, {textRow(QStringLiteral("Text1"), 400, 300)}, QString()},
        {"only the width differs", 1200, 750, {textRow(QStringLiteral("Text1"), 1100, 10)},
         QStringLiteral("\n 2  Einträge liegen außerhalb der Karte.\nMenü Einträge verschieben - relativer "
                        "Verschiebefaktor: 100,0%")},
        // Beyond the image only downwards, every x at 0: no width quotient.
        {"beyond only in height", 0, 1500, {textRow(QStringLiteral("Text1"), 0, 1000)},
         QStringLiteral("\n 2  Einträge liegen außerhalb der Karte.\nMenü Einträge verschieben - relativer "
                        "Verschiebefaktor: 50,0%")},
    };
    for (const FitCase& c : cases) {
        doc::nMapWidth = 1000;
        doc::nMapHeight = 750;
        testenv::host().reset();
        openTable(QVector<Row>{headerRow(c.storedW, c.storedH)} + c.entries);
        ReportProbe probe;
        // The answer is still prepared on the usual host, as the probe hands each request on to
        // it.
        ui::setHost(&probe);
        testenv::host().answerMessage(ui::vbOK);
        const int result = doc::Check_Karte_Eintraege();
        // The probe is destroyed at the end of each round, so the usual host has to be back in
        // place before that.
        ui::setHost(&testenv::host());
        EXPECT_EQ(result, -1) << c.name;
        EXPECT_TRUE(probe.labelVisible) << c.name;
        EXPECT_EQ(probe.report, reportStart(c.storedW, c.storedH) + c.ending) << c.name;
        // The table named here is the path stored in the header row, not the temporary file that
        // was opened.
        EXPECT_EQ(testenv::host().messages(),
                  QStringList{QStringLiteral("Tabelle der Karteneinträge   \r/karten/Wald.MDB\rpaßt nicht!")})
            << c.name;
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Einträge passen nicht zur Karte.")) << c.name;
        EXPECT_EQ(testenv::host().lastMessage()->style, int(ui::vbExclamation)) << c.name;
        EXPECT_TRUE(Map->lblShape->isHidden()) << c.name;
        EXPECT_TRUE(Map->lblShape->text().isEmpty()) << c.name;
        // Back on the header row, no data changed.
        EXPECT_EQ(doc::rsMapData.Fields("ID").Value().toString(), QStringLiteral("!Unbekannt")) << c.name;
    }
}

// Over a small map window the report is not cut off: it is as wide as its
// longest line and lies within the main window's window area; afterwards the
// label is the map window's again.
TEST(EntryFit, TheReportOverASmallMapShowsWholeLines)
{
    doc::nMapWidth = 1000;
    doc::nMapHeight = 750;
    // The probe measures real geometry, so both windows are shown with fixed sizes: a main window
    // with room for the report, and a map frame of 260 x 200 that is far narrower than its lines.
    frmMDI->resize(1400, 1000);
    frmMDI->show();
    openTable({headerRow(2000, 1500)});
    QWidget* frame = Map->parentWidget();
    frame->show();
    frame->setGeometry(0, 0, 260, 200);
    // Lets the pending show and resize events take effect before the label is placed.
    QApplication::processEvents();
    // Measures the label while the message is up, in the coordinates of the main window's area.
    // mapTo() requires that area to be an ancestor of the label, which still holds while the label
    // is lifted out of the small map window.
    struct Probe : ui::TestUiHost {
        QRect label, area;
        int widest = 0;
        int messageBox(const ui::MessageRequest& request) override
        {
            QLabel* l = Map->lblShape;
            QWidget* a = frmMDI->mdiArea->viewport();
            label = QRect(l->mapTo(a, QPoint(0, 0)), l->size());
            area = a->rect();
            // The widest single line in the label's own font. A label narrower than this would
            // have to wrap or cut a line.
            for (const QString& line : l->text().split(QLatin1Char('\n')))
                widest = std::max(widest, QFontMetrics(l->font()).horizontalAdvance(line));
            return testenv::host().messageBox(request);
        }
    } probe;
    ui::setHost(&probe);
    testenv::host().answerMessage(ui::vbOK);
    EXPECT_EQ(doc::Check_Karte_Eintraege(), -1);
    ui::setHost(&testenv::host());
    EXPECT_TRUE(probe.area.contains(probe.label)) << probe.label.width() << "x" << probe.label.height();
    EXPECT_GE(probe.label.width(), probe.widest);
    // The label must be handed back to the map window, hidden; otherwise the next text put on it
    // would appear over the main window's area.
    EXPECT_EQ(Map->lblShape->parentWidget(), Map.get());
    EXPECT_TRUE(Map->lblShape->isHidden());
}

}  // namespace
