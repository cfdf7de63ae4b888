// The example map and the demo entry tables that the build puts into the
// program folder's "Beispiele" folder: they must open as the example map's
// own entries, without the fit report or the foreign-table question.
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Fonts.h"

#include "support/ExampleFiles.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>

namespace {

const QString kExamples = testenv::examplesFolder();
const QString kMapPath = kExamples + QStringLiteral("/Karte.bmp");
constexpr int kWidth = 1600;
constexpr int kHeight = 1200;

// An unreadable file gives an empty array rather than a failure here, so callers check the size of
// what they got before indexing into it.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---------------------------------------------------------------- the map

TEST(ExampleMap, IsA24BitBitmapOf1600x1200At300Dpi)
{
    // 300 dots per inch divided by 0.0254 metres per inch is 11811.02, stored in the header as the
    // whole number 11811 for both axes.
    const gdi::BmpHeader header = gdi::readBmpHeader(kMapPath);
    ASSERT_TRUE(header.opened) << kMapPath.toStdString();
    EXPECT_TRUE(header.isBitmap);
    EXPECT_EQ(header.width, kWidth);
    EXPECT_EQ(header.height, kHeight);
    EXPECT_EQ(header.xPelsPerMeter, 11811);
    EXPECT_EQ(header.yPelsPerMeter, 11811);

    // The depth and compression are read from the raw bytes: 14 bytes of file header and 40 of
    // info header make 54, and the size check keeps the indexing below in range.
    const QByteArray bytes = readAll(kMapPath);
    ASSERT_GE(bytes.size(), 54);
    // Little-endian 16-bit value; the uchar casts keep a byte above 127 from being sign-extended
    // before the two are joined.
    EXPECT_EQ(uchar(bytes[28]) | (uchar(bytes[29]) << 8), 24);   // bits per pixel
    EXPECT_EQ(uchar(bytes[30]), 0);                               // not compressed
    // A row takes 1600 * 3 = 4800 bytes, already a multiple of four, so the file must be exactly
    // 54 + 5760000 = 5760054 bytes long.
    EXPECT_EQ(bytes.size(), 54 + kHeight * kWidth * 3);           // rows of 4800 bytes, no padding
}

// Share of the pixels of a box that have exactly the colour.
double share(const QImage& image, QRect box, QRgb colour)
{
    // QRect's bottom() and right() are the last row and column inside the box, hence the <= in
    // both loops. Alpha is masked off on both sides, as qRgb sets it to 255. The box must not be
    // empty, since its area is the divisor, and must lie within the image.
    int hits = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            hits += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return double(hits) / (box.width() * box.height());
}

// The size is asserted first because the probe boxes are fixed map coordinates and reading a pixel
// outside the image is invalid.
TEST(ExampleMap, ShowsWoodPondRoadFieldsAndMeadowInTheirColours)
{
    const QImage map = gdi::decodeBmp(readAll(kMapPath));
    ASSERT_EQ(map.size(), QSize(kWidth, kHeight));

    struct Probe {
        const char* what;
        QRect box;
        QRgb colour;
        // Smallest share of exact matches that passes. The 4 by 4 road box has 16 pixels, so 0.99
        // demands all of them (15 of 16 is 0.94), while the wood with 0.6 needs 8640 of its 14400
        // and leaves room for symbols drawn over the ground colour.
        double atLeast;
    };
    const Probe probes[] = {
        {"wood", {40, 40, 120, 120}, qRgb(190, 224, 166), 0.6},
        {"pond", {1020, 650, 60, 50}, qRgb(169, 211, 243), 0.99},
        {"road", {698, 900, 4, 4}, qRgb(255, 211, 92), 0.99},
        {"field in the west", {40, 1100, 100, 60}, qRgb(245, 237, 190), 0.6},
        {"meadow", {700, 330, 80, 60}, qRgb(243, 246, 226), 0.7},
    };
    for (const Probe& p : probes)
        EXPECT_GE(share(map, p.box, p.colour), p.atLeast) << p.what;

    // Drawn, not flat: lines, symbols and edges give many colours.
    std::set<QRgb> colours;
    // Every third pixel in both directions is enough for a count of colours: 400 rows of 534
    // samples.
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3)
            colours.insert(map.pixel(x, y));
    EXPECT_GT(colours.size(), 200u);
}

// ------------------------------------------------------------ the tables

struct Row {
    // The members stand in the order of the columns selected in mapData(), which fills them by
    // position; a column added or moved there has to be added or moved here too.
    QString id, eintrag, schrift;
    int groesse, vg, hg, ra, xmap, ymap, xline, yline, typ;
};

// A read-only view of one entry table for the tests. The object owns the SQLite connection from
// constructor to destructor, and query() hands out plain strings, so results stay valid after the
// connection is closed.
class Db {
public:
    explicit Db(const QString& path)
    {
        // Opening read-only without the create flag makes a missing file an error instead of a new
        // empty database, and keeps the tests from altering the tables they check.
        ok_ = sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    }
    // Also right after a failed open: SQLite usually returns a handle even then, which must be
    // closed, and closing a null handle does nothing.
    ~Db() { sqlite3_close(db_); }
    bool ok() const { return ok_; }

    // Runs one statement and returns every row with its values as text. SQL that cannot be
    // prepared is recorded as a test failure and gives an empty list, so a caller must check the
    // size before taking a row.
    QList<QStringList> query(const char* sql)
    {
        QList<QStringList> rows;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return rows;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // The pointer belongs to SQLite and lasts only until the next step or finalize, so
                // the text is copied at once. A NULL value comes back as a null pointer and
                // becomes a null QString.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                row << (text ? QString::fromUtf8(text) : QString());
            }
            rows << row;
        }
        // Must come before the connection closes, as sqlite3_close refuses while a statement is
        // still open.
        sqlite3_finalize(stmt);
        return rows;
    }

    // Rowid order matters: the header row comes first and the entries follow in stored order,
    // which the figure numbering relies on. NULL or non-numeric text in a number column turns into
    // 0 through toInt().
    std::vector<Row> mapData()
    {
        std::vector<Row> rows;
        for (const QStringList& r :
             query("SELECT \"ID\", \"Eintrag\", \"Schrift\", \"Größe\", \"VG\", \"HG\", \"RA\", \"Xmap\", \"Ymap\", "
                   "\"Xline\", \"Yline\", \"Typ\" FROM \"MapData\" ORDER BY rowid"))
            rows.push_back({r[0], r[1], r[2], r[3].toInt(), r[4].toInt(), r[5].toInt(), r[6].toInt(), r[7].toInt(),
                            r[8].toInt(), r[9].toInt(), r[10].toInt(), r[11].toInt()});
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

// A font code as the redraw reads it: name before the first "-", flags
// before "<", the angle after it.
struct FontCode {
    QString face;
    bool bold = false, italic = false, underline = false;
    int angle = 0;
};

// "Arial-B<45 " loses its trailing space, gives the angle 45, is cut to "Arial-B", then gives bold
// and the face "Arial". The angle has to be cut off before the face is taken, or "Arial<45" would
// keep it in the name. Without a "-" indexOf returns -1, and left(-1) returns the whole string.
FontCode decode(QString code)
{
    FontCode f;
    while (code.endsWith(' '))
        code.chop(1);
    if (const qsizetype lt = code.indexOf('<'); lt >= 0) {
        f.angle = int(std::lround(code.mid(lt + 1).trimmed().toDouble()));
        code.truncate(lt);
    }
    f.bold = code.contains(QLatin1String("-B"));
    f.italic = code.contains(QLatin1String("-I"));
    f.underline = code.contains(QLatin1String("-U"));
    f.face = code.left(code.indexOf('-'));
    return f;
}

// The drawn size of a text entry at zoom 100 % on a 96 dpi screen, box and
// frame included.
QSizeF boxSize(const Row& r, const FontCode& f)
{
    gdi::FontSpec fontSpec;
    fontSpec.name = gdi::drawingFamily(f.face);
    // Sizes of 3 and below are not taken as point sizes; 12 is used in their place.
    fontSpec.size = r.groesse > 3 ? r.groesse : 12;
    fontSpec.weight = f.bold ? 700 : 400;
    fontSpec.italic = f.italic;
    fontSpec.underline = f.underline;
    const QFontMetricsF fm(gdi::makeQFont(fontSpec, 96));
    const QStringList lines = r.eintrag.split(QStringLiteral("\r\n"));
    // The box is as wide as its widest line and as high as all lines together. An entry without a
    // line break, even an empty one, counts as one line.
    qreal width = 0;
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(gdi::displayText(f.face, 0, line)));
    // The hundreds digit of RA sets the border on each side: 250 gives 2 + 1 = 3 pixels, so 6 in
    // both directions. A negative RA adds 2 in all, the same as RA 0.
    const qreal inset = r.ra >= 0 ? 2 * (((std::abs(r.ra) % 1000) / 100) + 1) : 2;
    return {width + inset, fm.height() * lines.size() + inset};
}

// What one demo table must hold. The counts of texts and symbols are minimums, the count of
// pictures is exact, and each flag says whether at least one such entry exists; false means there
// must be none.
struct Expect {
    const char* file;
    int texts, symbols, pictures;
    bool rotated, referenceLines, inactive, hidden;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Expect. Failure messages then show the file name instead of the bytes of the struct.
void PrintTo(const Expect& e, std::ostream* os)
{
    *os << e.file;
}

class DemoTable : public ::testing::TestWithParam<Expect> {
protected:
    QString path() const { return kExamples + "/" + QString::fromUtf8(GetParam().file); }
};

// The names are compared as native bytes, without a conversion that could hide a wrong encoding: a
// "Ü" must be stored as C3 9C, not as a "U" with a combining mark.
TEST_P(DemoTable, LiesInTheExamplesFolderUnderItsUtf8Name)
{
    const std::string expected = GetParam().file;
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VK_BIN_DIR "/Beispiele")))
        found = found || entry.path().filename().native() == expected;
    EXPECT_TRUE(found) << expected;
}

TEST_P(DemoTable, HasTheTemplatesTablesAndIsIntact)
{
    Db db(path());
    ASSERT_TRUE(db.ok());
    // SQLite answers with a single row "ok" when it finds no damage, and with a list of the
    // problems otherwise.
    EXPECT_EQ(db.query("PRAGMA integrity_check"), QList<QStringList>{{QStringLiteral("ok")}});
    QStringList fields;
    // Column 1 of table_info is the field name. Comparing whole lists also catches an extra field
    // or a changed order.
    for (const QStringList& c : db.query("PRAGMA table_info(\"MapData\")"))
        fields << c[1];
    EXPECT_EQ(fields, QStringList({"ID", "Eintrag", "Schrift", "Größe", "VG", "HG", "RA", "Xmap", "Ymap", "Xline",
                                   "Yline", "Typ"}));
    // Opening a table reads the print font factor from Qdata's first row.
    const auto qdata = db.query("SELECT \"Nr\", \"Ort\" FROM \"Qdata\" ORDER BY rowid LIMIT 1");
    ASSERT_EQ(qdata.size(), 1);
    EXPECT_EQ(qdata[0][0], "FSZ");
}

// The first row of MapData is no entry but describes the table itself: its own name, the map it
// belongs to and that map's size, held in the columns that are positions for entries.
TEST_P(DemoTable, HeaderRowNamesTheExampleMapAndItsSize)
{
    Db db(path());
    const std::vector<Row> rows = db.mapData();
    ASSERT_FALSE(rows.empty());
    const Row& h = rows.front();
    EXPECT_EQ(h.id, "!Unbekannt");
    // Names relative to the program folder: a copied or installed program
    // folder names none of the build's files.
    EXPECT_EQ(h.eintrag, QStringLiteral("Beispiele/") + QString::fromUtf8(GetParam().file));
    EXPECT_EQ(h.schrift, QStringLiteral("Beispiele/Karte.bmp"));
    EXPECT_EQ(h.xmap, kWidth);
    EXPECT_EQ(h.ymap, kHeight);
    EXPECT_EQ(h.xline, 2);
    EXPECT_EQ(h.yline, 1000);
    EXPECT_EQ(h.typ, -1);
    EXPECT_EQ(h.groesse, 0);
    EXPECT_EQ(h.ra, 0);

    // What loading another table tests: the stored size equals the image's,
    // and the stored map name is part of the open map's path.
    const gdi::BmpHeader image = gdi::readBmpHeader(kMapPath);
    EXPECT_EQ(h.xmap, image.width);
    EXPECT_EQ(h.ymap, image.height);
    // Both names are put in upper case so that case plays no part. "Beispiele/Karte.bmp" is cut to
    // "KARTE.BMP", which the path of the map must contain; a name without a slash would be used
    // whole, as -1 + 1 is 0.
    const QString stored = h.schrift.toUpper();
    EXPECT_TRUE(stored.contains(".BMP"));
    EXPECT_TRUE(kMapPath.toUpper().contains(stored.mid(stored.lastIndexOf('/') + 1)));
}

// Sorts the entries by Typ: 11 scale bar, 5 picture, 4 or 40 line or area, 20 to 23 figure, and up
// to 3 text. Each special kind is checked in its own branch and left with continue, so the code
// after the branches sees text entries only. The tallies are compared with the expectation once
// all rows are through.
TEST_P(DemoTable, HoldsTheKindsOfEntriesItsNameSays)
{
    const Expect& e = GetParam();
    Db db(path());
    std::vector<Row> rows = db.mapData();
    ASSERT_GT(rows.size(), 1u);
    // The header row goes first, since its Typ of -1 would otherwise count as a hidden text.
    rows.erase(rows.begin());

    int texts = 0, symbols = 0, pictures = 0, scaleBars = 0, rotated = 0, referenceLines = 0, inactive = 0, hidden = 0;
    int polys = 0;
    int figures = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.eintrag.toStdString());
        // Declared sizes of the template and its 16-bit numbers.
        EXPECT_LE(r.id.size(), 100);
        EXPECT_LE(r.eintrag.size(), 253);
        EXPECT_LE(r.schrift.size(), 100);
        for (int v : {r.groesse, r.vg, r.hg, r.ra, r.xmap, r.ymap, r.xline, r.yline, r.typ})
            EXPECT_TRUE(v >= -32768 && v <= 32767);
        EXPECT_TRUE(r.vg >= 0 && r.vg <= 15 && r.hg >= 0 && r.hg <= 15);

        if (std::abs(r.typ) == 11) {
            ++scaleBars;
            EXPECT_EQ(r.id, "Maßstab");
            EXPECT_EQ(r.eintrag, "Meter");
            EXPECT_EQ(r.schrift, "200");
            EXPECT_EQ(r.groesse, 200);
            // 200 m at 1 : 5000 are 40 mm, or 1.575 inches, which at 300 dpi makes 472.4 pixels.
            EXPECT_EQ(r.xline - r.xmap, 472);   // 200 m at 1 : 5000 and 300 dpi
            EXPECT_EQ(r.yline - r.ymap, 10);
            EXPECT_EQ(r.hg, 0);
            EXPECT_TRUE(r.xmap >= 0 && r.xline < kWidth && r.yline + 30 < kHeight);
            continue;
        }
        if (std::abs(r.typ) == 5) {
            ++pictures;
            EXPECT_EQ(r.id, "Bild");
            EXPECT_EQ(r.schrift, "-");
            // Named relative to the program folder, so that it is found
            // wherever the program lies.
            EXPECT_TRUE(QDir::isRelativePath(r.eintrag)) << r.eintrag.toStdString();
            const QImage picture(QStringLiteral(VK_BIN_DIR "/") + r.eintrag);
            // Fatal, because the size of a picture that did not load would make the check of its
            // place on the map meaningless.
            ASSERT_FALSE(picture.isNull()) << r.eintrag.toStdString();
            EXPECT_TRUE(QRect(0, 0, kWidth, kHeight).contains(QRect(QPoint(r.xmap, r.ymap), picture.size())));
            EXPECT_TRUE(r.groesse >= 0 && r.groesse <= 3);  // the kind of its reference line
            EXPECT_TRUE(r.xline > 0 && r.xline < kWidth && r.yline > 0 && r.yline < kHeight);
            continue;
        }
        if (r.typ == 4 || r.typ == 40) {
            // A line or area: its point table holds its vertices on the map,
            // two at least for a line, three for an area; no label is drawn.
            ++polys;
            // The point table is named by the part of the ID before the first "-", without
            // surrounding spaces; its beginning tells an area from a line and so decides the least
            // number of vertices.
            const QString table = r.id.section(QLatin1Char('-'), 0, 0).trimmed();
            const bool area = table.startsWith(QLatin1String("Flaeche"));
            EXPECT_TRUE(area || table.startsWith(QLatin1String("Linie"))) << r.id.toStdString();
            const QList<QStringList> vertices =
                db.query(("SELECT \"xf\", \"yf\" FROM \"" + table.toUtf8() + "\" ORDER BY rowid").constData());
            EXPECT_GE(vertices.size(), area ? 3 : 2) << table.toStdString();
            for (const QStringList& v : vertices)
                EXPECT_TRUE(QRect(0, 0, kWidth, kHeight).contains(v[0].toInt(), v[1].toInt())) << table.toStdString();
            EXPECT_LT(r.groesse, 0);
            continue;
        }
        if (r.typ >= 20 && r.typ <= 23) {
            // A figure: its table holds the texture marker and segment pairs
            // on the map, within the figure's box.
            ++figures;
            // Figures are numbered from 1 in row order, and the ID is also the name of the
            // figure's table.
            EXPECT_EQ(r.id, "Figur" + QString::number(figures));
            EXPECT_TRUE(r.schrift.startsWith(QLatin1String("F ")));
            const QList<QStringList> rows =
                db.query(("SELECT \"xf\", \"yf\" FROM \"" + r.id.toUtf8() + "\" ORDER BY rowid").constData());
            ASSERT_GE(rows.size(), 3) << r.id.toStdString();
            EXPECT_EQ(rows[0][0].toInt(), -16000);
            // One marker row plus two rows for each segment always makes an odd number; the three
            // asked for above are the marker and a single segment.
            EXPECT_EQ(rows.size() % 2, 1);
            // For figures Xline and Yline are width and height, not an end point. The box allows
            // one pixel beyond each edge: with Xmap 100 and Xline 50 it covers x from 99 to 151.
            const QRect box(r.xmap - 1, r.ymap - 1, r.xline + 3, r.yline + 3);
            for (qsizetype i = 1; i < rows.size(); ++i)
                EXPECT_TRUE(box.contains(rows[i][0].toInt(), rows[i][1].toInt())) << r.id.toStdString();
            continue;
        }
        ASSERT_TRUE(std::abs(r.typ) <= 3) << r.typ;
        // A negative Typ marks a hidden entry and a leading "-" in the ID an inactive one; the two
        // are independent, so an entry can count as both.
        hidden += r.typ < 0;
        inactive += r.id.startsWith('-');
        EXPECT_EQ(r.id.mid(r.id.startsWith('-') ? 1 : 0), "Text");

        const FontCode f = decode(r.schrift);
        EXPECT_TRUE(gdi::fontInstalled(f.face)) << r.schrift.toStdString();
        const bool isSymbol = f.face == "Wingdings";
        symbols += isSymbol;
        texts += !isSymbol;
        if (isSymbol) {
            // Each character of a symbol entry has to map to a glyph of the symbol font, looked up
            // by its Windows-1252 byte.
            for (QChar c : r.eintrag)
                EXPECT_NE(gdi::symbolChar(f.face, uchar(gdi::cp1252Byte(c))), 0) << r.eintrag.toStdString();
        }
        rotated += f.angle != 0;
        // An Xline above 0 means the text has a reference line ending at Xline, Yline; without one
        // Yline has to be 0.
        if (r.xline > 0) {
            ++referenceLines;
            EXPECT_TRUE(r.typ >= 1 && r.typ <= 3);
            EXPECT_TRUE(r.xline < kWidth && r.yline > 0 && r.yline < kHeight);
        } else {
            EXPECT_EQ(r.yline, 0);
        }

        // The whole text lies on the map, turned about its top-left corner.
        const QSizeF box = boxSize(r, f);
        const double a = f.angle * std::numbers::pi / 180;
        // Unit vectors along a line of text and down to the next one, with y growing downwards on
        // the map. At 90 degrees they are (0, -1) and (1, 0): the text runs up the map and its
        // lines follow to the right, so a box of 80 by 20 needs 80 pixels above its anchor and 20
        // beside it.
        const QPointF along(std::cos(a), -std::sin(a)), down(std::sin(a), std::cos(a));
        const QPointF at(r.xmap, r.ymap);
        for (const QPointF corner : {at, at + along * box.width(), at + down * box.height(),
                                     at + along * box.width() + down * box.height()})
            EXPECT_TRUE(QRectF(0, 0, kWidth, kHeight).contains(corner))
                << "corner " << corner.x() << ", " << corner.y();
    }
    EXPECT_EQ(scaleBars, 1);
    // The overview shows lines and areas; the other tables none.
    EXPECT_EQ(polys, QString::fromUtf8(e.file).startsWith(QLatin1String("Demo_2")) ? 6 : 0);
    // The overview shows a figure of each kind too.
    EXPECT_EQ(figures, QString::fromUtf8(e.file).startsWith(QLatin1String("Demo_2")) ? 4 : 0);
    EXPECT_GE(texts, e.texts);
    EXPECT_GE(symbols, e.symbols);
    EXPECT_EQ(pictures, e.pictures);
    // Compared as yes or no in both directions, so a rotated entry in a table that should have
    // none fails as well.
    EXPECT_EQ(rotated > 0, e.rotated);
    EXPECT_EQ(referenceLines > 0, e.referenceLines);
    EXPECT_EQ(inactive > 0, e.inactive);
    EXPECT_EQ(hidden > 0, e.hidden);
}

// Runs the four DemoTable tests for each of the five files. The literal for "Ü" is split after
// \x9C because a hex escape takes in all hex digits that follow, and the "be" of "bersicht" would
// be read as part of it. The tests are named Demo1 to Demo5 by index, as GoogleTest does not
// accept the dot of a file name in a test name.
INSTANTIATE_TEST_SUITE_P(
    Five, DemoTable,
    ::testing::Values(Expect{"Demo_1_Test.MDB", 5, 1, 0, false, false, false, false},
                      Expect{"Demo_2_\xC3\x9C" "bersicht.MDB", 12, 3, 0, false, false, false, false},
                      Expect{"Demo_3_Eintrag_bearbeiten.MDB", 6, 1, 0, false, false, true, true},
                      Expect{"Demo_4_Text_Symbol.MDB", 14, 8, 0, false, false, false, false},
                      Expect{"Demo_5_Text_justieren.MDB", 8, 0, 1, true, true, false, false}),
    [](const auto& info) { return "Demo" + std::to_string(info.index + 1); });

}  // namespace
