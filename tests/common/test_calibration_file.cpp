// The low-level reading of calibration files that both programs share.
#include "common/CalibrationFile.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

namespace cf = calfile;

QString writeBytes(const QByteArray& bytes)
{
    const QString path = testenv::tempDir() + QStringLiteral("/Karte.cal");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

TEST(CalibrationFile, LinesEndAtCrCrLfOrALoneLf)
{
    // The extra CR of the writer's marked lines gives an empty line; a file
    // edited on Linux ends its lines with LF alone.
    const QString path = writeBytes("Font = Arial Sz = 8\r\r\nVG = 12\r\nHG = 7\nRA = 1\n\xa8");
    EXPECT_EQ(cf::readLines(path), (QStringList{QStringLiteral("Font = Arial Sz = 8"), QString(),
                                                QStringLiteral("VG = 12"), QStringLiteral("HG = 7"),
                                                QStringLiteral("RA = 1"), QStringLiteral("\u00a8")}));
    EXPECT_EQ(testenv::errorOf([] { cf::readLines(testenv::tempDir() + QStringLiteral("/fehlt.cal")); }), 53);
}

TEST(CalibrationFile, AfterTheEqualsSignValuesAndWholeValues)
{
    EXPECT_EQ(cf::afterEquals(QStringLiteral("Gwidth =  1000 ")), QStringLiteral("1000"));
    EXPECT_EQ(cf::afterEquals(QStringLiteral("  ohne Zeichen ")), QStringLiteral("ohne Zeichen"));
    EXPECT_EQ(cf::afterEquals(QStringLiteral("a = b = c")), QStringLiteral("b = c"));
    EXPECT_DOUBLE_EQ(cf::value(QStringLiteral(" .0125")), 0.0125);
    EXPECT_DOUBLE_EQ(cf::value(QStringLiteral("-1 2,5")), -12.0);  // blanks skipped, "," ends the number
    EXPECT_DOUBLE_EQ(cf::value(QStringLiteral("Wahr")), 0.0);
    EXPECT_EQ(cf::wholeInt(QStringLiteral("2.5")), 2);  // halves to even
    EXPECT_EQ(cf::wholeInt(QStringLiteral("3.5")), 4);
    EXPECT_EQ(testenv::errorOf([] { cf::wholeInt(QStringLiteral("40000")); }), 6);
    EXPECT_EQ(cf::wholeLong(QStringLiteral(" 5326700")), 5326700);
    EXPECT_EQ(cf::strictWhole(QStringLiteral(" 000120 ")), 120);
    EXPECT_EQ(testenv::errorOf([] { cf::strictWhole(QString()); }), 13);
    EXPECT_EQ(testenv::errorOf([] { cf::strictWhole(QStringLiteral("12a")); }), 13);
}

TEST(CalibrationFile, ColumnsAndTextBetweenMarks)
{
    EXPECT_EQ(cf::column(QStringLiteral("abcdef"), 3, 2), QStringLiteral("cd"));
    EXPECT_EQ(cf::column(QStringLiteral("abcdef"), 5, 7), QStringLiteral("ef"));
    EXPECT_EQ(cf::column(QStringLiteral("abc"), 10, 7), QString());
    EXPECT_EQ(cf::between(QStringLiteral("b1x10y5S0R1/5/"), QStringLiteral("x"), QStringLiteral("y")),
              QStringLiteral("10"));
    EXPECT_EQ(cf::between(QStringLiteral("Z:4 R:4500 H:5500"), QStringLiteral("Z:"), QStringLiteral("R:")),
              QStringLiteral("4 "));
    EXPECT_EQ(testenv::errorOf([] { cf::between(QStringLiteral("y1x2"), QStringLiteral("x"), QStringLiteral("y")); }), 5);
}

TEST(CalibrationFile, CornerLines)
{
    const cf::CornerLine a = cf::readCornerLine(QStringLiteral(" 0 ; 496500 ; 5326700 ;   123 ;    87 "));
    EXPECT_EQ(a.index, 0);
    EXPECT_EQ(a.rechts, QStringLiteral("496500"));
    EXPECT_EQ(a.hoch, QStringLiteral("5326700"));
    EXPECT_EQ(a.x, 123);
    EXPECT_EQ(a.y, 87);

    const cf::CornerLine emptied = cf::readCornerLine(QStringLiteral("3 ;        ;         ;       ;      "));
    EXPECT_EQ(emptied.index, 3);
    EXPECT_EQ(emptied.rechts, QString());
    EXPECT_EQ(emptied.x, 0);

    // Without ";" four fields of 12 characters from column 12.
    const QString fixed = QStringLiteral("2          ") + QStringLiteral("600000      ") + QStringLiteral("5000000     ") +
                          QStringLiteral("640         ") + QStringLiteral("480");
    const cf::CornerLine c = cf::readCornerLine(fixed);
    EXPECT_EQ(c.index, 2);
    EXPECT_EQ(c.rechts, QStringLiteral("600000"));
    EXPECT_EQ(c.hoch, QStringLiteral("5000000"));
    EXPECT_EQ(c.x, 640);
    EXPECT_EQ(c.y, 480);

    EXPECT_EQ(testenv::errorOf([] { cf::readCornerLine(QStringLiteral("2 ; 600000 ; 5000000")); }), 5030);
}

TEST(CalibrationFile, PointLineColumns)
{
    const cf::PointColumns p = cf::pointColumns(
        QStringLiteral("R9  +012°30'15,25\u00a8 + 47°45'00,00\u00a8 000000  000000   000130  000080"));
    EXPECT_EQ(p.lon, QStringLiteral("+012°30'15,25\u00a8"));
    EXPECT_EQ(p.lat, QStringLiteral("+ 47°45'00,00\u00a8"));
    EXPECT_EQ(p.xPix, QStringLiteral("000000"));
    EXPECT_EQ(p.yPix, QStringLiteral("000000"));
    EXPECT_EQ(p.xTxt, QStringLiteral("000130"));
    EXPECT_EQ(p.yTxt, QStringLiteral("000080"));
}

TEST(CalibrationFile, LineHeadersAndCourses)
{
    const cf::LineHeader h = cf::readLineHeader(QStringLiteral("T1S12.5N4"));
    EXPECT_EQ(h.T, 1);
    EXPECT_FLOAT_EQ(h.S, 12.5f);
    EXPECT_EQ(h.N, 4);

    struct Case {
        const char* line;
        int n;
        std::vector<std::int16_t> row;
    };
    for (const Case& c : {
             Case{"b1x1y243S12R1/243/244/245/246/", 4, {0, 243, 244, 245, 246}},
             Case{"b1x1y243S12R1/243/244/245/246/247/248/", 4, {0, 243, 244, 245, 246}},  // more than N
             Case{"b1x1y243S12R1/243/244/", 4, {0, 243, 244, 0, 0}},  // fewer
             Case{"b1x1y243S12R1/243/ /", 4, {0, 243, 0, 0, 0}},  // only "/" remains
             Case{"b1x1y243S12R1/-7/ 12 /3", 4, {0, -7, 12, 0, 0}},  // no "/" after the last
             Case{"b1x1y243S12R1", 4, {0, 0, 0, 0, 0}},
         }) {
        std::vector<std::int16_t> row(5, 0);
        cf::readCourse(QString::fromLatin1(c.line), c.n, row);
        EXPECT_EQ(row, c.row) << c.line;
    }
    std::vector<std::int16_t> shortRow(2, 0);
    cf::readCourse(QStringLiteral("l2x1y1S0R1/5/6/7/"), 3, shortRow);  // never beyond the row
    EXPECT_EQ(shortRow, (std::vector<std::int16_t>{0, 5}));
}

}  // namespace
