// The low-level reading of calibration files that both programs share.
#include "common/CalibrationFile.h"
#include "common/CalibrationFileWriter.h"
#include "platform/runtime/FileOps.h"
#include "support/TestEnv.h"
#include "support/WrittenCalibration.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

namespace cf = calfile;

// These tests fix how calibration text is read at each level: bytes to lines, lines to single
// fields, lines to keyed entries, and entries to a whole parsed Calibration. The main program and
// the calibration tool share the parser but pass their own ReadOptions, so many checks run the
// same line through both and compare the results. The last tests close the circle by parsing the
// writer's lines and writing them out again. The helper here always uses the same file name in the
// test's temp directory, so a second call replaces the first file.
QString writeBytes(const QByteArray& bytes)
{
    const QString path = testenv::tempDir() + QStringLiteral("/Karte.cal");
    // The QFile is local, so its destructor closes the file and flushes the buffered bytes before
    // the caller gets to open the path.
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
    // The text after the last LF counts as a line although nothing ends it. The lone byte A8 comes
    // back as U+00A8, so the file is read as one byte per character; as UTF-8 that byte would be
    // invalid.
    EXPECT_EQ(cf::readLines(path), (QStringList{QStringLiteral("Font = Arial Sz = 8"), QString(),
                                                QStringLiteral("VG = 12"), QStringLiteral("HG = 7"),
                                                QStringLiteral("RA = 1"), QStringLiteral("\u00a8")}));
    // errorOf gives the number of the error raised inside the lambda. A path with no file behind
    // it has to end in 53, not in an empty list.
    EXPECT_EQ(testenv::errorOf([] { cf::readLines(testenv::tempDir() + QStringLiteral("/fehlt.cal")); }), 53);
}

TEST(CalibrationFile, AfterTheEqualsSignValuesAndWholeValues)
{
    // The cut is at the first "=", so "a = b = c" keeps "b = c", and both ends are trimmed. A line
    // without "=" is not an error: the whole trimmed text comes back.
    EXPECT_EQ(cf::afterEquals(QStringLiteral("Gwidth =  1000 ")), QStringLiteral("1000"));
    EXPECT_EQ(cf::afterEquals(QStringLiteral("  ohne Zeichen ")), QStringLiteral("ohne Zeichen"));
    EXPECT_EQ(cf::afterEquals(QStringLiteral("a = b = c")), QStringLiteral("b = c"));
    EXPECT_DOUBLE_EQ(cf::value(QStringLiteral(" .0125")), 0.0125);
    EXPECT_DOUBLE_EQ(cf::value(QStringLiteral("-1 2,5")), -12.0);  // blanks skipped, "," ends the number
    // A text that does not start with a number reads as 0 without an error, so a caller of value
    // cannot tell "Wahr" from a written 0.
    EXPECT_DOUBLE_EQ(cf::value(QStringLiteral("Wahr")), 0.0);
    EXPECT_EQ(cf::wholeInt(QStringLiteral("2.5")), 2);  // halves to even
    EXPECT_EQ(cf::wholeInt(QStringLiteral("3.5")), 4);
    // 40000 lies above 32767, the top of a signed 16-bit number, and fails with 6 instead of
    // wrapping to -25536. Coordinates such as 5326700 need wholeLong.
    EXPECT_EQ(testenv::errorOf([] { cf::wholeInt(QStringLiteral("40000")); }), 6);
    EXPECT_EQ(cf::wholeLong(QStringLiteral(" 5326700")), 5326700);
    // strictWhole forgives blanks around the number and leading zeros, which do not make it octal:
    // 000120 is 120. Unlike value, it raises 13 for an empty text or a trailing letter.
    EXPECT_EQ(cf::strictWhole(QStringLiteral(" 000120 ")), 120);
    EXPECT_EQ(testenv::errorOf([] { cf::strictWhole(QString()); }), 13);
    EXPECT_EQ(testenv::errorOf([] { cf::strictWhole(QStringLiteral("12a")); }), 13);
}

TEST(CalibrationFile, ColumnsAndTextBetweenMarks)
{
    // Start positions count from 1: three into "abcdef" is "c", and two characters give "cd". A
    // width that runs past the end is cut short, and a start past the end gives an empty text, so
    // short lines need no length check first.
    EXPECT_EQ(cf::column(QStringLiteral("abcdef"), 3, 2), QStringLiteral("cd"));
    EXPECT_EQ(cf::column(QStringLiteral("abcdef"), 5, 7), QStringLiteral("ef"));
    EXPECT_EQ(cf::column(QStringLiteral("abc"), 10, 7), QString());
    EXPECT_EQ(cf::between(QStringLiteral("b1x10y5S0R1/5/"), QStringLiteral("x"), QStringLiteral("y")),
              QStringLiteral("10"));
    // The text between the marks is not trimmed, so the blank before "R:" stays in "4 ". Callers
    // that need a bare number must strip it themselves.
    EXPECT_EQ(cf::between(QStringLiteral("Z:4 R:4500 H:5500"), QStringLiteral("Z:"), QStringLiteral("R:")),
              QStringLiteral("4 "));
    // Both marks are present, but the end mark stands before the start mark. That counts as not
    // found and raises 5.
    EXPECT_EQ(testenv::errorOf([] { cf::between(QStringLiteral("y1x2"), QStringLiteral("x"), QStringLiteral("y")); }), 5);
}

TEST(CalibrationFile, CornerLines)
{
    // The two coordinates stay texts while the index and the pixels become numbers, so the
    // comparisons below use strings for rechts and hoch.
    const cf::CornerLine a = cf::readCornerLine(QStringLiteral(" 0 ; 496500 ; 5326700 ;   123 ;    87 "));
    EXPECT_EQ(a.index, 0);
    EXPECT_EQ(a.rechts, QStringLiteral("496500"));
    EXPECT_EQ(a.hoch, QStringLiteral("5326700"));
    EXPECT_EQ(a.x, 123);
    EXPECT_EQ(a.y, 87);

    // Blank fields are accepted: a coordinate becomes an empty text, a pixel becomes 0. From x
    // alone, an emptied corner looks like one at pixel 0.
    const cf::CornerLine emptied = cf::readCornerLine(QStringLiteral("3 ;        ;         ;       ;      "));
    EXPECT_EQ(emptied.index, 3);
    EXPECT_EQ(emptied.rechts, QString());
    EXPECT_EQ(emptied.x, 0);

    // Without ";" four fields of 12 characters from column 12.
    const QString fixed = QStringLiteral("2          ") + QStringLiteral("600000      ") + QStringLiteral("5000000     ") +
                          QStringLiteral("640         ") + QStringLiteral("480");
    // The index part is 11 characters long, so the fields start at columns 12, 24, 36 and 48. The
    // last one has just the three characters "480", which shows that the line need not be padded
    // to its full width.
    const cf::CornerLine c = cf::readCornerLine(fixed);
    EXPECT_EQ(c.index, 2);
    EXPECT_EQ(c.rechts, QStringLiteral("600000"));
    EXPECT_EQ(c.hoch, QStringLiteral("5000000"));
    EXPECT_EQ(c.x, 640);
    EXPECT_EQ(c.y, 480);

    // Once a line has ";" the column form is not tried: three fields instead of five raise 5030.
    EXPECT_EQ(testenv::errorOf([] { cf::readCornerLine(QStringLiteral("2 ; 600000 ; 5000000")); }), 5030);
}

TEST(CalibrationFile, PointLineColumns)
{
    // The latitude has a blank after its sign, so splitting the line at blanks would tear it
    // apart; the pieces have to be found by position. The pixel texts keep their leading zeros,
    // and the pair for the point comes before the pair for its label.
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
    // Each number runs from its letter to the next one, so S takes "12.5" with its decimal point
    // and N takes the rest of the text.
    const cf::LineHeader h = cf::readLineHeader(QStringLiteral("T1S12.5N4"));
    EXPECT_EQ(h.T, 1);
    EXPECT_FLOAT_EQ(h.S, 12.5f);
    EXPECT_EQ(h.N, 4);

    // Samples are stored from slot 1 on, so a row for n = 4 has five slots and slot 0 keeps the 0
    // it started with.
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
        // The row starts as zeros, so a slot that the line does not fill shows up as 0. In "/-7/
        // 12 /3" slots 1 and 2 get -7 and 12, while 3 is dropped because no "/" closes it.
        std::vector<std::int16_t> row(5, 0);
        cf::readCourse(QString::fromLatin1(c.line), c.n, row);
        EXPECT_EQ(row, c.row) << c.line;
    }
    std::vector<std::int16_t> shortRow(2, 0);
    // n asks for three samples, but two slots leave room for slot 1 alone: 5 is stored, 6 and 7
    // are dropped.
    cf::readCourse(QStringLiteral("l2x1y1S0R1/5/6/7/"), 3, shortRow);  // never beyond the row
    EXPECT_EQ(shortRow, (std::vector<std::int16_t>{0, 5}));
}

// The key tests of the two readings: the same lines, each program's order
// and its own keys.
TEST(CalibrationFile, EachReadingTestsItsKeysInItsOwnOrder)
{
    using K = cf::Key;
    // A grid line sets the kind for the lines below it, so order matters here. The same R1 line
    // stands in the list twice: below the UTM line it gets no key, below the GEO line it is a
    // Point. Inserting or moving a line shifts the expected keys and the fixed indexes used
    // further down.
    const QStringList lines{QStringLiteral("ID = UTM - Koordinaten f\u00fcr Karte: Wald.bmp"),
                            QStringLiteral("Div = 500"),  // before the grid line: the kind is not known yet, the reader passes it over
                            QStringLiteral("Grid = UTM Zone:32 Mittelmeridian: 9\u00b0 D:WGS-84 R: 500000 H: 5330000"),
                            QString(),
                            QStringLiteral("Font = Divona Sz = 9"),  // "Div" is tested before "Font"
                            QStringLiteral("VG = 12"),
                            QStringLiteral("nLabel = 2 Inclin"),  // main: nLabel before Inclin; tool: Inclin first
                            QStringLiteral("PixPerMeter = .1"),
                            QStringLiteral("LnBreite = 3"),
                            QStringLiteral("1 ; 503000 ; 5327000 ;   400 ;   400"),
                            QStringLiteral("R1  +009,000000    + 48,300000    000100  000075   000000  000000"),
                            QStringLiteral("Grid = GEO D:WGS-84 F: DEC"),
                            QStringLiteral("R1  +009,000000    + 48,300000    000100  000075   000000  000000"),
                            QStringLiteral("BParm = T1S50N21"),
                            QStringLiteral("b1x0y75S0R1/75/"),
                            QStringLiteral("Lat_0 = 48")};
    struct Case {
        const char* name;
        cf::ReadOptions options;
        std::vector<K> keys;
    };
    // A line that a reading has no key for still yields an entry, with None, so both key lists
    // have 15 items for the 15 non-empty lines. The tool has no key for VG, PixPerMeter, LnBreite,
    // BParm or the b course; the main program has none for Lat_0.
    const Case cases[] = {
        {"main program", cf::kMainProgram,
         {K::Id, K::Div, K::Grid, K::Div, K::VG, K::NLabel, K::PixPerMeter, K::LnBreite, K::Corner, K::None, K::Grid,
          K::Point, K::BParm, K::BCourse, K::None}},
        {"calibration tool", cf::kCalibrationTool,
         {K::Id, K::Div, K::Grid, K::Div, K::None, K::Inclin, K::None, K::None, K::Corner, K::None, K::Grid, K::Point,
          K::None, K::None, K::Lat0}},
    };
    for (const Case& c : cases) {
        const std::vector<cf::Entry> read = cf::entries(lines, c.options);
        std::vector<K> keys;
        for (const cf::Entry& e : read)
            keys.push_back(e.key);
        EXPECT_EQ(keys, c.keys) << c.name;
        // Empty lines are left out; the numbers count them.
        EXPECT_EQ(read[3].number, 5) << c.name;
        // Entry 1 is the Div line above the first grid line, so its kind is still None. Entry 3
        // lies below the UTM line, and the last one below the GEO line.
        EXPECT_EQ(read[1].system, cf::System::None) << c.name;
        EXPECT_EQ(read[3].system, cf::System::Utm) << c.name;
        EXPECT_EQ(read.back().system, cf::System::Geographic) << c.name;
    }
    // A read from the chooser starts with the kind of the last read.
    EXPECT_EQ(cf::entries({QStringLiteral("Xmap = 5")}, cf::kMainProgram, cf::System::GaussKrueger)[0].key, K::Xmap);
    // Without the third argument the read starts with no kind, and Xmap is not recognised before a
    // grid line has set one.
    EXPECT_EQ(cf::entries({QStringLiteral("Xmap = 5")}, cf::kMainProgram)[0].key, K::None);
}

// Where the two readings cut or bound a value differently.
TEST(CalibrationFile, TheReadingsDifferOnlyWhereTheirOptionsSay)
{
    const QString grid = QStringLiteral("Grid = GK  Zone:4 Mittelmeridian:12\u00b0 D:Potsdam R: 4564000 H: 5636000");
    // The main program takes everything from "Zone:" up to "D:", the meridian included. The tool
    // stops at "Mittelmeridian", which leaves the bare "4".
    EXPECT_EQ(cf::zoneText(grid, cf::kMainProgram), QStringLiteral("4 Mittelmeridian:12\u00b0"));
    EXPECT_EQ(cf::zoneText(grid, cf::kCalibrationTool), QStringLiteral("4"));
    EXPECT_EQ(cf::meridianText(grid), QStringLiteral("12\u00b0"));
    // A line without a zone gives nullopt. A line that has a zone but lacks the tool's end mark,
    // as in the next check, raises 5 instead.
    EXPECT_EQ(cf::zoneText(QStringLiteral("Grid = GK D:Potsdam R: 1 H: 2"), cf::kCalibrationTool), std::nullopt);
    EXPECT_EQ(testenv::errorOf([] { cf::zoneText(QStringLiteral("Grid = UTM Zone:32 D:x"), cf::kCalibrationTool); }), 5);
    EXPECT_EQ(cf::metricDatum(grid, cf::kMainProgram), QStringLiteral("Potsdam"));
    EXPECT_EQ(cf::metricDatum(grid, cf::kCalibrationTool), QStringLiteral("Potsdam"));
    EXPECT_EQ(cf::metricDatum(QStringLiteral("Grid = UTM R: 1"), cf::kCalibrationTool), std::nullopt);
    EXPECT_EQ(cf::easting(grid), 4564000);
    EXPECT_EQ(cf::northing(grid), 5636000);

    const QString font = QStringLiteral("Font = Arial Sz = 0");
    EXPECT_EQ(cf::fontName(font, cf::kMainProgram), QStringLiteral("Arial"));
    // The tool's reading keeps the blank before "Sz", so names from the two readings have to be
    // trimmed before they are compared.
    EXPECT_EQ(cf::fontName(font, cf::kCalibrationTool), QStringLiteral("Arial "));
    // A size of 0 is not passed on; 8 takes its place.
    EXPECT_FLOAT_EQ(cf::fontSize(font), 8);
    EXPECT_EQ(testenv::errorOf([] { cf::fontName(QStringLiteral("Font = Arial"), cf::kCalibrationTool); }), 5);

    // 16 is not kept as a colour, and the replacement depends on the reading: 7 for HG in the main
    // program, 0 in the tool.
    EXPECT_EQ(cf::colour(QStringLiteral("HG = 16"), cf::Key::HG, cf::kMainProgram, false), 7);
    EXPECT_EQ(cf::colour(QStringLiteral("HG = 16"), cf::Key::HG, cf::kCalibrationTool, false), 0);
    EXPECT_EQ(cf::colour(QStringLiteral("VG = -1"), cf::Key::VG, cf::kMainProgram, false), 0);
    cf::ReadOptions sibling = cf::kMainProgram;
    // The hook adds 1 so that its use is visible: "VG = 3" comes back as 4 when the last argument
    // is true.
    sibling.siblingColour = [](std::int16_t v) { return std::int16_t(v + 1); };
    EXPECT_EQ(cf::colour(QStringLiteral("VG = 3"), cf::Key::VG, sibling, true), 4);
    // With these options and true as the last argument the answer is false even though the line
    // says Wahr; the tool's options follow the line.
    EXPECT_FALSE(cf::transparent(QStringLiteral("Transp =Wahr"), sibling, true));
    EXPECT_TRUE(cf::transparent(QStringLiteral("Transp =Wahr"), cf::kCalibrationTool, true));
    // The main program hands on a step of 0, so code using its result must cope with 0. The tool
    // raises it to 1.
    EXPECT_EQ(cf::labelStep(QStringLiteral("nLabel = 0"), cf::kMainProgram), 0);
    EXPECT_EQ(cf::labelStep(QStringLiteral("nLabel = 0"), cf::kCalibrationTool), 1);

    const QString corner = QStringLiteral("3 ;        ;         ;       ;      ");
    // For blank fields the main program gives four empty texts. The tool gives zeros in widths 6,
    // 7, 5 and 5.
    EXPECT_EQ(cf::cornerTexts(corner, cf::kMainProgram).texts, (std::array<QString, 4>{}));
    EXPECT_EQ(cf::cornerTexts(corner, cf::kCalibrationTool).texts,
              (std::array<QString, 4>{QStringLiteral("000000"), QStringLiteral("0000000"), QStringLiteral("00000"),
                                      QStringLiteral("00000")}));

    const QString pkg = QStringLiteral("Grid = GEO D:Potsdam F: PKG Z:4 R:4500 H:5500");
    // The main program treats PKG as a line kind of its own and reports its degrees as DEC. The
    // tool does not recognise it and returns an empty form without raising an error.
    EXPECT_EQ(cf::degreeForm(pkg, cf::kMainProgram), QStringLiteral("DEC"));
    EXPECT_EQ(cf::degreeForm(pkg, cf::kCalibrationTool), QString());
    EXPECT_TRUE(cf::isPkgLine(pkg, cf::kMainProgram));
    EXPECT_FALSE(cf::isPkgLine(pkg, cf::kCalibrationTool));
    EXPECT_EQ(cf::geoDatum(pkg), QStringLiteral("Potsdam"));
}

// What the writer writes, the parser gives back: every system.
TEST(CalibrationFile, TheWritersFilesParseBackToTheirValues)
{
    using testenv::CalSystem;
    for (const CalSystem system : {CalSystem::Utm, CalSystem::GaussKrueger, CalSystem::GaussKruegerSixDigits}) {
        const calfile::MetricCalibration w = testenv::metricCalibration(system);
        for (const cf::ReadOptions& options : {cf::kMainProgram, cf::kCalibrationTool}) {
            const cf::Calibration v = cf::parse(cf::metricLines(w), options);
            SCOPED_TRACE(w.easting);
            EXPECT_TRUE(v.failures.empty());
            EXPECT_EQ(v.system, w.gaussKrueger ? cf::System::GaussKrueger : cf::System::Utm);
            EXPECT_EQ(v.meridian, w.meridian);
            EXPECT_EQ(v.datum, w.datum);
            EXPECT_EQ(v.easting, w.easting);
            EXPECT_EQ(v.northing, w.northing);
            EXPECT_DOUBLE_EQ(v.inclin, w.inclin);
            EXPECT_EQ(v.gwidth, w.gwidth);
            EXPECT_EQ(v.xmap, w.xMap);
            EXPECT_EQ(v.ymap, w.yMap);
            EXPECT_FLOAT_EQ(v.xline, w.lineSpacing);
            EXPECT_FLOAT_EQ(v.yline, w.lineSpacing);
            EXPECT_EQ(v.nLabel, w.nLabel);
            // Trimmed because the loop also runs the tool's options, which leave a blank after the
            // font name.
            EXPECT_EQ(v.font.trimmed(), w.font);
            EXPECT_FLOAT_EQ(v.fontSize, w.fontSize);
            EXPECT_EQ(v.hg, w.colour);
            EXPECT_EQ(v.ra, w.width);
            EXPECT_EQ(v.lnStil, w.lineStyle);
            EXPECT_EQ(v.transparent, w.transparent);
            for (std::size_t i = 0; i < 4; ++i) {
                // A corner is optional, so it must be asserted before the dereferences below; a
                // failed ASSERT leaves the test at once.
                ASSERT_TRUE(v.corners[i].has_value());
                EXPECT_EQ(v.corners[i]->texts[0], w.corners[i].easting);
                EXPECT_EQ(v.corners[i]->texts[1], w.corners[i].northing);
                EXPECT_EQ(v.corners[i]->texts[2], w.corners[i].xPix);
                EXPECT_EQ(v.corners[i]->texts[3], w.corners[i].yPix);
            }
        }
        // The zone is compared for the tool alone, since the main program's zone text runs on into
        // the meridian.
        EXPECT_EQ(cf::parse(cf::metricLines(w), cf::kCalibrationTool).zone, w.zone);
        // The tool has no key for PixPerMeter or VG, so these two values can be compared in the
        // main program's reading alone.
        EXPECT_DOUBLE_EQ(cf::parse(cf::metricLines(w), cf::kMainProgram).pixPerMeter, w.pixPerMeter);
        EXPECT_EQ(cf::parse(cf::metricLines(w), cf::kMainProgram).vg, w.cornerCode);
    }

    const calfile::GeoCalibration g = testenv::geoCalibration();
    // Read with the main program's options because the tool has no keys for BParm or the b
    // courses.
    const cf::Calibration v = cf::parse(cf::geoLines(g), cf::kMainProgram);
    EXPECT_TRUE(v.failures.empty());
    EXPECT_EQ(v.system, cf::System::Geographic);
    EXPECT_EQ(v.datum, g.datum);
    EXPECT_EQ(v.degreeForm, g.format);
    EXPECT_FLOAT_EQ(v.div, g.div);
    for (std::size_t n = 0; n < 9; ++n) {
        ASSERT_TRUE(v.points[n].has_value());
        EXPECT_EQ(v.points[n]->lon, g.points[n].lonText);
        EXPECT_EQ(v.points[n]->lat, g.points[n].latText);
        // The parsed pixels are zero-padded texts such as "000120"; toInt makes them comparable
        // with the writer's numbers.
        EXPECT_EQ(v.points[n]->xPix.toInt(), g.points[n].xPix);
        EXPECT_EQ(v.points[n]->yPix.toInt(), g.points[n].yPix);
    }
    EXPECT_EQ(v.bHeader.T, g.bT);
    EXPECT_EQ(v.lHeader.N, g.lN);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(v.bCourses[i].has_value());
        ASSERT_TRUE(v.lCourses[i].has_value());
        EXPECT_FLOAT_EQ(v.bCourses[i]->start.y, g.bCourses[i].y);
        EXPECT_FLOAT_EQ(v.lCourses[i]->start.x, g.lCourses[i].x);
        const std::span<const qint32> written = g.bCourses[i].samples;
        // Both sides count the unused slot 0, so the sizes match directly and the comparison
        // starts at 1. The assertion also keeps the loop from indexing past the parsed samples.
        ASSERT_EQ(v.bCourses[i]->samples.size(), written.size());
        for (std::size_t k = 1; k < written.size(); ++k)
            EXPECT_EQ(v.bCourses[i]->samples[k], written[k]);
    }
}

// A failing field is noted with its line and leaves the rest readable.
TEST(CalibrationFile, AFailingFieldIsNotedAndTheRestIsRead)
{
    const cf::Calibration v = cf::parse({QStringLiteral("Grid = UTM Zone:32 D:WGS-84 R: 500000 H: 5330000"),
                                         QStringLiteral("nLabel = 99999"), QStringLiteral("Gwidth = 1000")},
                                        cf::kMainProgram);
    ASSERT_EQ(v.failures.size(), 1u);
    EXPECT_EQ(v.failures[0].line, 2);
    EXPECT_EQ(v.failures[0].number, 6);
    EXPECT_EQ(v.nLabel, 1);
    EXPECT_EQ(v.gwidth, 1000);
}

// A file the tool wrote, read as written and written back, keeps its bytes:
// the parser and the writer are one contract.
TEST(CalibrationFile, AWrittenFileReadAndWrittenBackKeepsItsBytes)
{
    for (const char* name : {"utm32.cal", "gk3.cal", "winpath.cal", "road-utm.cal", "geo-dec.cal", "geo-gms.cal"}) {
        const QString path = QStringLiteral(VK_FIXTURES_DIR "/calibration/") + QLatin1String(name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = f.readAll();
        // The programs' own options replace some values, HG = 16 by 7 or 0 for example, and a
        // replaced value could not be written back as the same bytes.
        const cf::Calibration v = cf::parse(cf::readLines(path), cf::kAsWritten);
        EXPECT_TRUE(v.failures.empty()) << name;
        EXPECT_EQ(vb::encodeLines(cf::calibrationLines(v)), bytes) << name;
    }
    // And each system as the test helper writes it.
    using testenv::CalSystem;
    for (const CalSystem system : {CalSystem::Utm, CalSystem::GaussKrueger, CalSystem::GaussKruegerSixDigits}) {
        const QStringList lines = cf::metricLines(testenv::metricCalibration(system));
        // These lines go from writer to parser without a file in between, so a difference here
        // comes from the parser or the line builders and not from the byte encoding.
        EXPECT_EQ(cf::calibrationLines(cf::parse(lines, cf::kAsWritten)), lines);
    }
    const QStringList geo = cf::geoLines(testenv::geoCalibration());
    EXPECT_EQ(cf::calibrationLines(cf::parse(geo, cf::kAsWritten)), geo);
}

}  // namespace
