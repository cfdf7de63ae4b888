#include "common/CalibrationFileWriter.h"

#include "common/CalibrationFile.h"

#include "platform/runtime/Cp1252.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"

namespace calfile {

namespace {

constexpr int kZoneColumns = 14;
constexpr int kPointLineWidth = 80;
// Fifteen characters from column 5 end at column 19, just before the latitude at 20, and from
// there at 34, just before the x pixel at 35. A larger limit would run into the next field.
constexpr int kDegreeTextMax = 15;

// The text right-aligned in `width` characters; a longer one whole.
QString rightAligned(const QString& text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char(' ')) + text;
}

// "Koordinaten", or "Koordinaten -" and the line style when one is chosen.
QString names(std::int16_t style)
{
    return style > 0 ? QStringLiteral("Koordinaten -") + number(static_cast<long long>(style))
                     : QStringLiteral("Koordinaten");
}

// The size goes through `number`, whose leading blank is the one character `fontSize` skips after
// "Sz ="; with `trimmedNumber` the first digit would be lost.
QString fontLine(const QString& font, float size)
{
    // A name read back keeps the blank before "Sz": written untrimmed, it would grow at every save.
    QString name = font;
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return QStringLiteral("Font = ") + name + QStringLiteral(" Sz =") + number(size) + kExtraCR;
}

// Writes `field` into `line` from column `col` (1-based), as many
// characters as it has, as the runtime's Mid statement did.
void putAt(QString& line, int col, const QString& field)
{
    // `col` must lie within the line. The part replaced and the part put in have the same length,
    // so the line never grows and later columns stay where they are; what would pass the line's
    // end is cut.
    const qsizetype at = col - 1;
    line.replace(at, std::min<qsizetype>(field.size(), line.size() - at), field.left(line.size() - at));
}

// Trimming comes before the cut, so that blanks in front don't use up the 15 characters. Only the
// first double quote becomes the seconds mark.
QString degreeField(const QString& text)
{
    QString field = vb::Trim(text).left(kDegreeTextMax);
    const qsizetype quote = field.indexOf(QLatin1Char('"'));
    if (quote >= 0)
        field[quote] = kSecondsMark;
    return field;
}

// Line 1 keeps only what Windows-1252 can hold: its path is information.
QString encodableOnly(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Going by whole code points gives one "?" for a character outside the 16-bit range, not two
    // for its surrogates. The range test must come before the cast: 0x10041 cut to 16 bits would
    // pass as "A".
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x10000 && vb::cp1252::fromUnicode(char16_t(c)) >= 0)
            out.append(QChar(char16_t(c)));
        else
            out.append(QLatin1Char('?'));
    }
    return out;
}

}  // namespace

// The path up to and including the first dot of the file name, ready for another extension:
// "/maps/a.b/tk.neu.png" gives "/maps/a.b/tk.". The search starts after the last slash of either
// kind, so dots in folder names don't count. Without a dot in the file name the result is empty.
QString baseName(const QString& mapPath)
{
    const qsizetype slash = std::max(mapPath.lastIndexOf(QLatin1Char('/')), mapPath.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = mapPath.indexOf(QLatin1Char('.'), slash + 1);
    return dot < 0 ? QString() : mapPath.left(dot + 1);
}

QString number(double value)
{
    return vb::Str(value);
}

QString number(float value)
{
    return vb::Str(value);
}

// An int or int16_t converts equally well to all three of these parameter types and would be
// ambiguous, hence the casts to long long and the `whole` lambdas at the callers.
QString number(long long value)
{
    return vb::Str(value);
}

// For numbers that follow a letter directly, as in "R1" or "T1S12.5N300", where the blank that
// `number` leaves in front would break up the text.
QString trimmedNumber(double value)
{
    return vb::Trim(vb::Str(value));
}

QString trimmedNumber(float value)
{
    return vb::Trim(vb::Str(value));
}

QString trimmedNumber(long long value)
{
    return vb::Trim(vb::Str(value));
}

QString printZones(const QStringList& items)
{
    QString line;
    for (qsizetype k = 0; k < items.size(); ++k) {
        // Pads to the next multiple of 14: after "i" the length 1 becomes 14, and after a
        // 7-character second item 21 becomes 28. A line that already ends on a multiple gets no
        // blank, so the next item follows directly.
        if (k > 0)
            line = line.leftJustified(((line.size() + kZoneColumns - 1) / kZoneColumns) * kZoneColumns, QLatin1Char(' '));
        line += items[k];
    }
    return line;
}

// Gives for example "0 ; 432100 ; 5712345 ;    12 ;   340". The widths only align the columns for
// the eye: `readCornerLine` splits at ";", so a longer text shifts the rest without harm, but all
// five fields must be there.
QString cornerLine(int corner, const CornerTexts& texts)
{
    const QString sep = QStringLiteral(" ; ");
    return trimmedNumber(static_cast<long long>(corner)) + sep + rightAligned(texts.easting, 6) + sep +
           rightAligned(texts.northing, 7) + sep + rightAligned(texts.xPix, 5) + sep + rightAligned(texts.yPix, 5);
}

QStringList metricLines(const MetricCalibration& v)
{
    const auto whole = [](long long n) { return number(n); };
    QStringList lines;
    // Both programs test for "ID =" first, so a map path that happens to hold another key's text,
    // such as "Grid", is still taken as part of this line.
    lines << QStringLiteral("ID = ") + (v.gaussKrueger ? QStringLiteral("Gauss-Krüger ") : QStringLiteral("UTM - ")) +
                 names(v.style) + QStringLiteral(" für Karte: ") + v.mapPath;
    // This line must precede the keys that are read only for a metric kind, since it sets the
    // kind. The blank `number` puts before the easting makes the "R: " by which the main program
    // finds the end of the datum.
    lines << QStringLiteral("Grid = ") + (v.gaussKrueger ? QStringLiteral("GK ") : QStringLiteral("UTM")) +
                 QStringLiteral(" Zone:") + v.zone + QStringLiteral(" Mittelmeridian:") + v.meridian +
                 QStringLiteral(" D:") + v.datum + QStringLiteral(" R:") + whole(v.easting) + QStringLiteral(" H:") +
                 whole(v.northing);
    lines << QStringLiteral("Inclin = ") + number(v.inclin);
    lines << QStringLiteral("Gwidth = ") + whole(v.gwidth);
    lines << QStringLiteral("Div = ") + number(v.div);
    lines << QStringLiteral("nLabel = ") + whole(v.nLabel);
    lines << fontLine(v.font, v.fontSize);
    // `shortKeyValue` reads from the 5th character on, so "VG =", "HG =" and "RA =" must keep
    // exactly four characters before the number.
    lines << QStringLiteral("VG =") + whole(v.cornerCode);
    lines << QStringLiteral("HG =") + whole(v.colour);
    lines << QStringLiteral("RA =") + whole(v.width);
    lines << QStringLiteral("Xmap =") + whole(v.xMap);
    lines << QStringLiteral("Ymap =") + whole(v.yMap);
    lines << QStringLiteral("Xline =") + number(v.lineSpacing);
    lines << QStringLiteral("Yline =") + number(v.lineSpacing);
    lines << QStringLiteral("PixPerMeter =") + number(v.pixPerMeter);
    lines << QStringLiteral("Typ =") + whole(15);
    lines << QStringLiteral("LnStil =") + whole(v.lineStyle);
    // The longer key still holds "Transp", the text the readers look for, so it is found like the
    // geographic file's "Transp =".
    lines << QStringLiteral("Transparenz =") + vb::Str(v.transparent);
    lines << QStringLiteral("Points of Reference:");
    lines << (v.gaussKrueger ? printZones({ QStringLiteral("i"), QStringLiteral("    xGK"), QStringLiteral("       yGK"),
                                            QStringLiteral("      xPix"), QStringLiteral("    yPix") })
                             : printZones({ QStringLiteral("i"), QStringLiteral("   xUTM"), QStringLiteral("      yUTM"),
                                            QStringLiteral("      xPix"), QStringLiteral("    yPix") }));
    for (int i = 0; i < 4; ++i)
        lines << cornerLine(i, v.corners[std::size_t(i)]);
    lines << QStringLiteral("END");
    return lines;
}

// Lays the fields over a blank line at the columns that `pointColumns` reads (kLonCol, kLatCol and
// so on in CalibrationFile.h); the numbers here must change together with those. A pixel of 123 is
// written as "000123".
QString pointLine(int n, const GeoPointLine& point)
{
    QString line(kPointLineWidth, QLatin1Char(' '));
    const QString digits = QStringLiteral("000000");
    putAt(line, 1, QStringLiteral("R") + trimmedNumber(static_cast<long long>(n)));
    putAt(line, 5, degreeField(point.lonText));
    putAt(line, 20, degreeField(point.latText));
    putAt(line, 35, vb::Format(point.xPix, digits));
    putAt(line, 43, vb::Format(point.yPix, digits));
    putAt(line, 52, vb::Format(point.xTxt, digits));
    putAt(line, 60, vb::Format(point.yTxt, digits));
    // The line begins with "R", so trimming takes blanks only from the end and the columns hold.
    return vb::Trim(line);
}

QString lineHeaderLine(const QString& key, std::int16_t T, float S, qint32 N)
{
    return key + QStringLiteral(" = T") + trimmedNumber(static_cast<long long>(T)) + QStringLiteral("S") +
           trimmedNumber(S) + QStringLiteral("N") + trimmedNumber(static_cast<long long>(N));
}

// With x 10, y 5, lead 0, radius 1 and samples {0, 12, 15} the line is "b1x10y5S0R1/12/15/". Index
// 0 is unused and skipped; without samples the line ends after the first "/".
QString courseLine(QChar kind, int line, const CourseLine& course)
{
    QString text = QString(kind) + trimmedNumber(static_cast<long long>(line)) + QStringLiteral("x") +
                   trimmedNumber(course.x) + QStringLiteral("y") + trimmedNumber(course.y) + QStringLiteral("S") +
                   trimmedNumber(static_cast<long long>(course.lead)) + QStringLiteral("R") + trimmedNumber(course.R);
    // About six characters a sample: a 10,000-pixel map grows the line once.
    text.reserve(text.size() + 7 * qsizetype(course.samples.size()) + 1);
    for (std::size_t j = 1; j < course.samples.size(); ++j) {
        text += QLatin1Char('/');
        text += QString::number(course.samples[j]);
    }
    // `readCourse` takes only values that are followed by "/", so without this one the last sample
    // would be lost.
    text += QLatin1Char('/');
    return text;
}

QStringList geoLines(const GeoCalibration& v)
{
    const auto whole = [](long long n) { return number(n); };
    QStringList lines;
    lines << QStringLiteral("ID = geografische ") + names(v.style) + QStringLiteral(" für Karte: ") + v.mapPath;
    // " F: " is left out when there is no degree form; `geoDatum` then takes the datum without an
    // end mark.
    lines << QStringLiteral("Grid = GEO D:") + v.datum +
                 (v.format.isEmpty() ? QString() : QStringLiteral(" F: ") + v.format) + kExtraCR;
    lines << QStringLiteral("Div =") + number(v.div) + kExtraCR;
    lines << QStringLiteral("nLabel = ") + whole(v.nLabel);
    lines << fontLine(v.font, v.fontSize);
    lines << QStringLiteral("VG =") + whole(v.scaleFactor);
    lines << QStringLiteral("HG =") + whole(v.colour);
    lines << QStringLiteral("RA =") + whole(v.width);
    lines << QStringLiteral("Typ =") + whole(18);
    lines << QStringLiteral("LnStil =") + whole(v.lineStyle);
    lines << QStringLiteral("Transp =") + vb::Str(v.transparent);
    lines << QStringLiteral("Points of Reference:");
    // The heads stand at columns 5, 20, 35, 43, 52 and 60, the same as the fields of `pointLine`.
    lines << QStringLiteral("i   Long           Lat            xPix    yPix     xTxt    yTxt");
    for (int n = 1; n <= 9; ++n)
        lines << pointLine(n, v.points[std::size_t(n - 1)]) + kExtraCR;
    lines << QString();
    lines << lineHeaderLine(QStringLiteral("BParm"), v.bT, v.bS, v.bN);
    lines << lineHeaderLine(QStringLiteral("LParm"), v.lT, v.lS, v.lN);
    for (int i = 1; i <= 3; ++i) {
        lines << courseLine(QLatin1Char('b'), i, v.bCourses[std::size_t(i - 1)]);
        lines << courseLine(QLatin1Char('l'), i, v.lCourses[std::size_t(i - 1)]);
    }
    lines << QStringLiteral("END");
    return lines;
}

// Expects a calibration parsed with `kAsWritten`, so that values are neither bounded nor
// recoloured. Without a known grid kind the result is an empty list.
QStringList calibrationLines(const Calibration& c)
{
    if (isMetric(c.system)) {
        MetricCalibration v;
        v.gaussKrueger = c.system == System::GaussKrueger;
        v.style = c.style;
        v.mapPath = c.mapPath;
        v.zone = c.zone;
        v.meridian = c.meridian;
        v.datum = c.datum;
        v.easting = c.easting;
        v.northing = c.northing;
        v.inclin = c.inclin;
        v.gwidth = c.gwidth;
        v.div = c.div;
        v.nLabel = c.nLabel;
        v.font = c.font;
        v.fontSize = c.fontSize;
        v.cornerCode = c.vg;
        v.colour = c.hg;
        v.width = c.ra;
        v.xMap = c.xmap;
        v.yMap = c.ymap;
        // The writer has one line spacing and puts it under both "Xline" and "Yline"; it is taken
        // from "Xline".
        v.lineSpacing = c.xline;
        v.pixPerMeter = c.pixPerMeter;
        v.lineStyle = c.lnStil;
        v.transparent = c.transparent;
        // A corner that was not read keeps its start texts, and its line is written all the same.
        for (std::size_t i = 0; i < 4; ++i)
            if (const auto& corner = c.corners[i])
                v.corners[i] = {corner->texts[0], corner->texts[1], corner->texts[2], corner->texts[3]};
        return metricLines(v);
    }
    if (c.system != System::Geographic)
        return {};
    GeoCalibration v;
    v.style = c.style;
    v.mapPath = c.mapPath;
    v.datum = c.datum;
    v.format = c.degreeForm;
    v.div = c.div;
    v.nLabel = c.nLabel;
    v.font = c.font;
    v.fontSize = c.fontSize;
    v.scaleFactor = c.vg;
    v.colour = c.hg;
    v.width = c.ra;
    v.lineStyle = c.lnStil;
    v.transparent = c.transparent;
    for (std::size_t n = 0; n < 9; ++n) {
        // `strictWhole` raises error 13 for an empty or non-numeric pixel text, which ends the
        // whole conversion. A point that was not read keeps its start values and still gets its
        // "R" line.
        if (const auto& point = c.points[n])
            v.points[n] = {point->lon, point->lat, strictWhole(point->xPix), strictWhole(point->yPix),
                           strictWhole(point->xTxt), strictWhole(point->yTxt)};
    }
    v.bT = c.bHeader.T;
    v.bS = c.bHeader.S;
    v.bN = c.bHeader.N;
    v.lT = c.lHeader.T;
    v.lS = c.lHeader.S;
    v.lN = c.lHeader.N;
    // The courses' samples as the writer takes them; they live until the lines are made.
    std::array<std::vector<qint32>, 6> samples;
    // Widens the samples to 32 bits and keeps their indices, the unused 0 included, as
    // `courseLine` starts at 1. A course that was not read becomes an empty one.
    const auto course = [&](const std::optional<Calibration::Course>& read, std::vector<qint32>& store) {
        if (!read)
            return CourseLine{};
        store.assign(read->samples.begin(), read->samples.end());
        return CourseLine{read->start.x, read->start.y, read->start.lead, read->start.R, store};
    };
    // Each course has a store of its own, "b" in 0 to 2 and "l" in 3 to 5, so that none overwrites
    // another's samples before the lines are made.
    for (std::size_t i = 0; i < 3; ++i) {
        v.bCourses[i] = course(c.bCourses[i], samples[i]);
        v.lCourses[i] = course(c.lCourses[i], samples[3 + i]);
    }
    return geoLines(v);
}

void writeFile(const QString& path, QStringList lines)
{
    if (!lines.isEmpty())
        lines[0] = encodableOnly(lines[0]);
    vb::writeTextLines(path, lines);
}

}  // namespace calfile
