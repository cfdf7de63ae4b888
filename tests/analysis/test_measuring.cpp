// The measuring kit: point tables read into the vertex list, shoelace areas
// and closed outlines, figures, the scale factor, directions and number
// texts; checked against the independent table of
// tests/fixtures/statistics/measure.tsv (made with numpy and scipy).
#include "document/CurrentRow.h"
#include "analysis/Measuring.h"
#include "analysis/ScaleEntry.h"
#include "document/MapOpening.h"
#include "entries/LinesAreas.h"
#include "mapview/RedrawFixture.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cmath>

using namespace redrawfixture;

namespace {

// One row of the table. kind picks the test that takes it, name labels a failure, input is split
// by that test in its own way, and values holds what stands from the fourth column on.
struct Expected {
    QString kind, name, input;
    QStringList values;
};

// Reads the whole table afresh on each call; blank lines and lines starting with '#' are passed
// over. A file that cannot be opened gives no rows, so the callers' minimum counts fail as well
// instead of their loops passing without a check.
QVector<Expected> expectedRows()
{
    QVector<Expected> rows;
    QFile f(QStringLiteral(VK_FIXTURES_DIR "/statistics/measure.tsv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        // A line needs three tab-separated columns at least, as parts[2] is read unchecked. mid(3)
        // gives an empty list when no values follow.
        rows.push_back({parts[0], parts[1], parts[2], parts.mid(3)});
    }
    return rows;
}

// Turns "0,0 10,0 10,10" into three points in the order of the text. That order is the outline's,
// so tableSql has to insert the points in the same order.
QVector<QPoint> pointsOf(const QString& input)
{
    QVector<QPoint> points;
    for (const QString& pair : input.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList xy = pair.split(QLatin1Char(','));
        points.push_back(QPoint(xy[0].toInt(), xy[1].toInt()));
    }
    return points;
}

QString tableSql(const QString& name, const QVector<QPoint>& points)
{
    QString sql = QStringLiteral("CREATE TABLE \"%1\" (\"xf\" SMALLINT, \"yf\" SMALLINT);").arg(name);
    for (const QPoint& p : points)
        sql += QStringLiteral("INSERT INTO \"%1\" VALUES (%2, %3);").arg(name).arg(p.x()).arg(p.y());
    return sql;
}

// Without a scale the unit is the printed millimetre: 800 pixels at 96 per inch are 211.67 mm,
// which with a print factor of 1 is 0.2646 mm per pixel. SetUp writes these globals before each
// test because a test may change them, as the scale test does.
class Measuring : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc::dDruckfaktor = 1;
        doc::nMapWidth = 800;
        doc::dMapWidthMM = float(800 * 25.4 / 96);
    }
};

}  // namespace

TEST_F(Measuring, PolygonsOfTheIndependentTable)
{
    QVector<Expected> polygons;
    for (const Expected& e : expectedRows())
        if (e.kind == QLatin1String("polygon"))
            polygons.push_back(e);
    ASSERT_GE(polygons.size(), 30);
    // Polygon i is stored as table Flaeche(i + 1). The tables go into nextMapSql before openMap,
    // and the measuring loop below builds the same names again.
    for (int i = 0; i < polygons.size(); ++i)
        nextMapSql << tableSql(QStringLiteral("Flaeche%1").arg(i + 1), pointsOf(polygons[i].input));
    openMap({header()});
    for (int i = 0; i < polygons.size(); ++i) {
        const Expected& e = polygons[i];
        QString name = QStringLiteral("Flaeche%1").arg(i + 1);
        // -1 cannot be a measured result, so a value that was left unwritten shows up.
        std::int32_t area = -1, outline = -1;
        double areaUnits = -1, outlineUnits = -1;
        analysis::Calc_Punkttabelle(name, area, areaUnits, outline, outlineUnits);
        EXPECT_EQ(area, e.values[0].toInt()) << e.name.toStdString();
        EXPECT_EQ(outline, e.values[1].toInt()) << e.name.toStdString();
        EXPECT_EQ(analysis::nXlsRow, pointsOf(e.input).size()) << e.name.toStdString();
        // No scale: printed millimetres, from the rounded pixel values.
        const double mm = 25.4 / 96;
        // 100 square pixels give 0.2646 * 0.2646 * 100 = 7.00 square millimetres. The tolerance
        // grows with the value, and the 1 in it keeps it above zero for an area of 0.
        EXPECT_NEAR(areaUnits, mm * mm * area, 1e-6 * (1 + area)) << e.name.toStdString();
        EXPECT_NEAR(outlineUnits, mm * outline, 1e-6 * (1 + outline)) << e.name.toStdString();
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(Measuring, FiguresOfTheIndependentTable)
{
    QVector<Row> rows{header()};
    QVector<Expected> figures;
    for (const Expected& e : expectedRows()) {
        if (e.kind != QLatin1String("figure"))
            continue;
        const QStringList in = e.input.split(QLatin1Char(' '));
        // The figure is appended before its row is named, so size() numbers the first one Figur1.
        // The input holds the type first, then the two values that stand in front of the type in
        // the row.
        figures.push_back(e);
        rows.push_back({QStringLiteral("Figur%1").arg(figures.size()), QString(), QStringLiteral("F 1"), 10, 0, 15, 0,
                        10, 10, in[1].toInt(), in[2].toInt(), in[0].toInt()});
    }
    ASSERT_GE(figures.size(), 12);
    forms::Map& map = openMap(rows);
    for (int i = 0; i < figures.size(); ++i) {
        const Expected& e = figures[i];
        // Calc_Figur gets an empty name below, so the figure it measures is the entry selected
        // here.
        selectEntry(map, QStringLiteral("Figur%1").arg(i + 1));
        std::int32_t area = -1, outline = -1;
        double areaUnits = 0, outlineUnits = 0;
        analysis::Calc_Figur(QString(), area, areaUnits, outline, outlineUnits);
        EXPECT_EQ(area, e.values[0].toInt()) << e.name.toStdString();
        EXPECT_EQ(outline, e.values[1].toInt()) << e.name.toStdString();
        // Set_MassFaktor walked the table and came back to the active entry.
        EXPECT_EQ(doc::currentBookmark(doc::rsMapData), map.Lesezeichen);
    }
}

TEST_F(Measuring, DirectionsOfTheIndependentTable)
{
    int n = 0;
    for (const Expected& e : expectedRows()) {
        if (e.kind != QLatin1String("winkel"))
            continue;
        const QStringList in = e.input.split(QLatin1Char(' '));
        EXPECT_NEAR(analysis::Get_Winkel(std::int16_t(in[0].toInt()), std::int16_t(in[1].toInt())),
                    e.values[0].toDouble(), 1e-9)
            << e.name.toStdString();
        ++n;
    }
    EXPECT_GE(n, 25);
    EXPECT_EQ(analysis::Get_Winkel(0, 0), 0.0);
    // arctan(3 / 4) is 36.87 degrees: the angle is taken from the y axis, with a negative y value
    // here; from the x axis it would be 53.13.
    EXPECT_NEAR(analysis::Get_Winkel(3, -4), 36.87, 0.005);
}

TEST_F(Measuring, LoadingStopsAtTheTextureMarkerAndANameThatIsNoTable)
{
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {10, 0}, {10, 10}}, {{1, 1}, {2, 2}})
               << pointTableSql(QStringLiteral("Flaeche3"), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    openMap({header()});
    entries::nPunkte = 7;
    analysis::Load_Punkttabelle(QStringLiteral("Flaeche1"));
    // The three outline points stand at indices 1 to 3 with an empty point on either side; the two
    // texture points are not counted.
    EXPECT_EQ(analysis::nXlsRow, 3);
    ASSERT_GE(entries::arrPunkte.size(), 5u);
    EXPECT_EQ(entries::arrPunkte[0], QPoint());
    EXPECT_EQ(entries::arrPunkte[3], QPoint(10, 10));
    EXPECT_EQ(entries::arrPunkte[4], QPoint());
    EXPECT_EQ(entries::nPunkte, 7);  // the drawing code's count stays
    EXPECT_TRUE(entries::rsPunkte.isOpen());

    // A name that is no table of the database, however it reads: nothing
    // loaded, and the measurement says so instead of giving 0.
    for (const QString& name : {QStringLiteral("Flaeche9"), QString(), QStringLiteral("Flaeche1\"; DROP TABLE MapData")}) {
        analysis::Load_Punkttabelle(name);
        EXPECT_EQ(analysis::nXlsRow, 0) << name.toStdString();
        // A copy, because Calc_Punkttabelle takes the name by reference and can change it, as the
        // "-" case below shows.
        QString table = name;
        std::int32_t area = -1, outline = -1;
        double a = -1, o = -1;
        testenv::host().answerMessage(ui::vbOK);
        EXPECT_FALSE(analysis::Calc_Punkttabelle(table, area, a, outline, o));
        EXPECT_EQ(area, 0);
        EXPECT_EQ(outline, 0);
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler - Polygon berechnen"));
    }
    EXPECT_TRUE(doc::dbMap.TableExists(QStringLiteral("MapData")));
    testenv::host().reset();

    // An inactive entry's ID: the "-" goes, also from the caller's name.
    QString name = QStringLiteral("-Flaeche3");
    std::int32_t area = 0, outline = 0;
    double a = 0, o = 0;
    analysis::Calc_Punkttabelle(name, area, a, outline, o);
    EXPECT_EQ(name, QStringLiteral("Flaeche3"));
    EXPECT_EQ(area, 100);
    EXPECT_EQ(outline, 40);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(Measuring, WithAScaleTheUnitsFollowIt)
{
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    forms::Map& map = openMap({header(), {QStringLiteral("Maßstab"), QStringLiteral("Meter"), QStringLiteral("5"), 5,
                                          9, 0, 10, 10, 50, 20, 60, 11}});
    // Half a metre per pixel: 100 square pixels become 100 * 0.5 * 0.5 = 25, and the outline of 40
    // pixels becomes 20.
    map.MASS = 0.5f;
    map.PolyAkt = true;
    QString name = QStringLiteral("Flaeche1");
    std::int32_t area = 0, outline = 0;
    double a = 0, o = 0;
    analysis::Calc_Punkttabelle(name, area, a, outline, o);
    EXPECT_TRUE(map.Masstab);
    EXPECT_FLOAT_EQ(analysis::sMassFaktor, 0.5f);
    EXPECT_DOUBLE_EQ(a, 25);
    EXPECT_DOUBLE_EQ(o, 20);
    EXPECT_FALSE(map.PolyAkt);
    // The walk came back to the active entry.
    EXPECT_EQ(doc::currentBookmark(doc::rsMapData), ::Map->Lesezeichen);

    // Without a scale: printed millimetres per map pixel, with the map's size.
    doc::dDruckfaktor = 2;
    doc::dMapWidthMM = float(800 * 25.4 / 300);
    map.Masstab = true;
    // The scale is the second row, behind the header, so one step from the first row reaches it.
    // With it gone, Set_MassFaktor must clear Masstab and come to 2 * 67.73 / 800 = 0.1693 mm per
    // pixel.
    doc::rsMapData.MoveFirst();
    doc::rsMapData.MoveNext();
    doc::rsMapData.Delete();
    analysis::Set_MassFaktor();
    EXPECT_FALSE(map.Masstab);
    EXPECT_NEAR(analysis::sMassFaktor, 2 * 25.4 / 300, 1e-6);
}

TEST_F(Measuring, AnOverflowAsksAndOkGoesOn)
{
    // A right triangle with legs of 47000 and 32000. Its area of 752,000,000 still fits 32 bits,
    // and its outline, 56859.5 + 47000 + 32000, rounds to 135,859.
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {{-15000, 0}, {32000, 32000}, {-15000, 32000}});
    openMap({header()});
    QString name = QStringLiteral("Flaeche1");
    std::int32_t area = -1, outline = -1;
    double a = 0, o = 0;
    testenv::host().answerMessage(ui::vbOK);
    analysis::Calc_Punkttabelle(name, area, a, outline, o);
    ASSERT_GE(testenv::host().messages().size(), 1);
    const auto* shown = &testenv::host().shown()[0];
    EXPECT_EQ(shown->title, QStringLiteral("Fehler - Polygon berechnen"));
    // 6 is the number of the overflow error; a carriage return follows it.
    EXPECT_TRUE(shown->text.startsWith(QStringLiteral(" 6") + QChar(13)));
    EXPECT_TRUE(shown->text.endsWith(QStringLiteral("Flaeche1") + QChar(13) +
                                     QStringLiteral("\nBei der Berechnung des Polygons ist ein Fehler aufgetreten.")));
    // OK went on: the outline is whole.
    EXPECT_EQ(outline, std::int32_t(std::nearbyint(std::hypot(47000.0, 32000.0) + 47000 + 32000)));
    // The failed term is left out of the area.
    EXPECT_EQ(area, 47000 * 32000 / 2);
}

TEST_F(Measuring, FigureKindsOutsideTheFourLeaveTheResults)
{
    forms::Map& map = openMap({header(), {QStringLiteral("Figur1"), QString(), QStringLiteral("F 1"), 10, 0, 15, 0,
                                          10, 10, 100, 50, 122}});
    selectEntry(map, QStringLiteral("Figur1"));
    // Type 122 is none of the kinds that Calc_Figur measures. 7 and 8 must come back untouched, so
    // a caller sees its own starting values and not 0.
    std::int32_t area = 7, outline = 8;
    double a = 0, o = 0;
    analysis::Calc_Figur(QString(), area, a, outline, o);
    EXPECT_EQ(area, 7);
    EXPECT_EQ(outline, 8);
}

TEST_F(Measuring, NumberTexts)
{
    // Two decimals after a comma, a blank between groups of three digits, padded on the left to
    // ten characters; a longer text, such as the twelve characters below, is not cut.
    EXPECT_EQ(analysis::Format_Zahl(0), QStringLiteral("      0,00"));
    EXPECT_EQ(analysis::Format_Zahl(1234567.891), QStringLiteral("1 234 567,89"));
}
