// The calibration file's writing half: the name rule, the number form, the
// line builders and the file's bytes, and that the shared reader takes the
// written lines back.
#include "common/CalibrationFile.h"
#include "common/CalibrationFileWriter.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// These tests check the writing side from small pieces up to a finished file: base name, number
// texts, line builders, then the bytes on disk. Where a line has a reader, the written line goes
// through it, so a change of column or separator on one side alone shows up here. The base name
// ends with the first dot after the last separator, either slash counts as one, and a name without
// a dot gives an empty text.
TEST(CalibrationFileWriter, BaseNameCutsAtTheFirstDotOfTheFileName)
{
    struct Case {
        const char* path;
        const char* base;
    };
    // In "karten/a.b/Karte.bmp" the dot of the directory is passed over and the cut falls after
    // "Karte.", with the dot kept.
    for (const Case& c : {Case{"C:\\Karten\\Karte.bmp", "C:\\Karten\\Karte."}, {"C:\\Karten\\Karte.neu.bmp", "C:\\Karten\\Karte."},
                         {"karten/a.b/Karte.bmp", "karten/a.b/Karte."}, {"a.b\\Karte.jpg", "a.b\\Karte."},
                         {"Karte.bmp", "Karte."}, {"karten/a.b/Karte", ""}, {"", ""}, {".bmp", "."}}) {
        EXPECT_EQ(calfile::baseName(QString::fromLatin1(c.path)), QString::fromLatin1(c.base)) << c.path;
    }
}

TEST(CalibrationFileWriter, NumbersPrintZonesAndCornerLines)
{
    // The first character is the sign's place, blank for zero and above, and no 0 is written
    // before the decimal point. trimmedNumber drops that blank.
    EXPECT_EQ(calfile::number(15LL), QStringLiteral(" 15"));
    EXPECT_EQ(calfile::number(-3LL), QStringLiteral("-3"));
    EXPECT_EQ(calfile::number(0.5f), QStringLiteral(" .5"));
    EXPECT_EQ(calfile::number(-0.0125), QStringLiteral("-.0125"));
    EXPECT_EQ(calfile::number(62.5f), QStringLiteral(" 62.5"));
    EXPECT_EQ(calfile::trimmedNumber(15LL), QStringLiteral("15"));
    EXPECT_EQ(calfile::trimmedNumber(0.01f), QStringLiteral(".01"));

    const QString header = calfile::printZones({QStringLiteral("i"), QStringLiteral("   xUTM"),
                                                QStringLiteral("      yUTM"), QStringLiteral("      xPix"),
                                                QStringLiteral("    yPix")});
    // Each zone is 14 wide, so the five texts start at 0, 14, 28, 42 and 56; the last has 8
    // characters, which makes 64.
    EXPECT_EQ(header.size(), 64);
    EXPECT_EQ(header.indexOf(QStringLiteral("   xUTM")), 14);  // column 15
    EXPECT_EQ(header.indexOf(QStringLiteral("      yUTM")), 28);
    EXPECT_EQ(header.indexOf(QStringLiteral("      xPix")), 42);
    EXPECT_EQ(header.indexOf(QStringLiteral("    yPix")), 56);

    EXPECT_EQ(calfile::cornerLine(0, {QStringLiteral("496500"), QStringLiteral("5326700"), QStringLiteral("123"),
                                      QStringLiteral("87")}),
              QStringLiteral("0 ; 496500 ; 5326700 ;   123 ;    87"));
    EXPECT_EQ(calfile::cornerLine(3, {}), QStringLiteral("3 ; 000000 ; 0000000 ; 00000 ; 00000"));
}

TEST(CalibrationFileWriter, WrittenLinesReadBack)
{
    const calfile::GeoPointLine p{QStringLiteral("+012°30'15,25\""), QStringLiteral("+ 47°45'00,00\u00a8"), 120, 95,
                                  130, 80};
    const QString line = calfile::pointLine(1, p);
    const calfile::PointColumns read = calfile::pointColumns(line);
    // The double quote passed in comes back as the seconds mark U+00A8.
    EXPECT_EQ(read.lon, QStringLiteral("+012°30'15,25\u00a8"));
    EXPECT_EQ(read.lat, QStringLiteral("+ 47°45'00,00\u00a8"));
    EXPECT_EQ(read.xPix, QStringLiteral("000120"));
    EXPECT_EQ(read.yTxt, QStringLiteral("000080"));

    const std::vector<qint32> samples = {0, 243, -5, 40000};
    const QString course = calfile::courseLine(QLatin1Char('l'), 2, {30, 1, 0, 1, samples});
    // Writing starts at sample 1, so the leading 0 does not appear in the line.
    EXPECT_EQ(course, QStringLiteral("l2x30y1S0R1/243/-5/40000/"));
    std::vector<std::int16_t> row(3, 0);
    // The row holds 16-bit values. With n = 2 the reading ends before 40000, which would not fit.
    calfile::readCourse(course, 2, row);
    EXPECT_EQ(row[1], 243);
    EXPECT_EQ(row[2], -5);

    const calfile::LineHeader header =
        calfile::readLineHeader(calfile::afterEquals(calfile::lineHeaderLine(QStringLiteral("BParm"), 1, 12.5f, 300)));
    EXPECT_EQ(header.T, 1);
    EXPECT_EQ(header.S, 12.5f);
    EXPECT_EQ(header.N, 300);
}

TEST(CalibrationFileWriter, FileBytesEndLinesAndMendTheFirstLineOnly)
{
    const QString path = testenv::tempDir() + QStringLiteral("/a.cal");
    calfile::writeFile(path, {QStringLiteral("ID = für Karte: /Ł/K\U0001F600.bmp"), QStringLiteral("Div = .5") + calfile::kExtraCR,
                              QStringLiteral("END")});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Characters of the first line that have no byte become "?", and the emoji gives one "?"
    // although it is two UTF-16 units.
    EXPECT_EQ(f.readAll(), QByteArray("ID = f\xfcr Karte: /?/K?.bmp\r\nDiv = .5\r\r\nEND\r\n"));
    // Closed so that the same QFile can be opened again below; opening one that is still open
    // fails.
    f.close();
    // Elsewhere a character without a byte fails, and the old file stays.
    EXPECT_EQ(testenv::errorOf([&] { calfile::writeFile(path, {QStringLiteral("ID"), QStringLiteral("D:\u4e00")}); }),
              5);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("ID = f\xfcr"));
}

}  // namespace
