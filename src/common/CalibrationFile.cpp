/*
 * Turns the text lines of a calibration file into a Calibration record, for two programs whose
 * differing habits are passed in as ReadOptions. entries gives each non-empty line a key and the
 * coordinate system known at that point; parse then walks these entries in file order and hands
 * each line to the small readers for its key. Order in the file matters: the grid line decides
 * which later keys are recognised, the ID line affects how colours are read, and a course header
 * sets the length of the courses after it. In parse, a VbError from a field is recorded with its
 * line number and reading goes on.
 */
#include "common/CalibrationFile.h"

#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"

#include <algorithm>
#include <functional>
#include <span>

namespace calfile {

QStringList readLines(const QString& path)
{
    return vb::readTextLines(path);
}

bool contains(const QString& line, const QString& what)
{
    return line.contains(what, Qt::CaseSensitive);
}

bool beginsWith(const QString& line, const QString& what)
{
    return line.startsWith(what, Qt::CaseSensitive);
}

// Cuts at the first '=', so a later one stays in the result, which fontName and fontSize need for
// their size mark. A line without '=' comes back whole, trimmed.
QString afterEquals(const QString& line)
{
    const qsizetype p = line.indexOf(QLatin1Char('='));
    return vb::Trim(p < 0 ? line : line.mid(p + 1));
}

double value(const QString& text)
{
    return vb::Val(text);
}

// Val takes the leading number of the text, then CInt rounds it into 16 bits; wholeLong does the
// same for 32 bits.
std::int16_t wholeInt(const QString& text)
{
    return vb::CInt(vb::Val(text));
}

std::int32_t wholeLong(const QString& text)
{
    return vb::CLng(vb::Val(text));
}

// The text goes straight to CLng, without Val first picking out a leading number, so this is
// stricter than wholeLong.
std::int32_t strictWhole(const QString& text)
{
    // The file's own number form, whatever the user's locale.
    return vb::CLng(text, QLocale::c());
}

QString column(const QString& line, int col, int width)
{
    return vb::Mid(line, col, width);
}

QString trimmedColumn(const QString& line, int col, int width)
{
    return vb::Trim(vb::Mid(line, col, width));
}

QString between(const QString& line, const QString& from, const QString& to)
{
    const int p = vb::InStr(line, from);
    const int q = vb::InStr(line, to);
    const int start = p + int(from.size());
    return vb::Mid(line, start, q - start);
}

// Reads with the main program's options whatever the caller uses elsewhere. The first two texts
// stay as written; the last two become whole numbers.
CornerLine readCornerLine(const QString& line)
{
    const CornerTextsRead read = cornerTexts(line, kMainProgram);
    return CornerLine{read.index, read.texts[0], read.texts[1], wholeLong(read.texts[2]), wholeLong(read.texts[3])};
}

PointColumns pointColumns(const QString& line)
{
    return PointColumns{trimmedColumn(line, kLonCol, kDegreeWidth),  trimmedColumn(line, kLatCol, kDegreeWidth),
                        trimmedColumn(line, kXPixCol, kPixelWidth),  trimmedColumn(line, kYPixCol, kPixelWidth),
                        trimmedColumn(line, kXTxtCol, kPixelWidth), trimmedColumn(line, kYTxtCol, kPixelWidth)};
}

// A column below 1 means no position of its own, so the label is placed relative to its point:
// column "0", pixel 120 and offset 5 give 125.
std::int32_t labelPosition(const QString& column, std::int32_t pixel, int offset)
{
    const std::int32_t value = strictWhole(column);
    return value < 1 ? pixel + offset : value;
}

// Expects the letters in the order T, S, N. T is a single character, S runs up to the N, and N
// takes the rest of the text: "T1 S0.5 N20" gives 1, 0.5 and 20.
LineHeader readLineHeader(const QString& text)
{
    LineHeader header;
    header.T = wholeInt(vb::Mid(text, vb::InStr(text, QStringLiteral("T")) + 1, 1));
    header.S = vb::CSng(value(between(text, QStringLiteral("S"), QStringLiteral("N"))));
    header.N = wholeInt(vb::Mid(text, vb::InStr(text, QStringLiteral("N")) + 1));
    return header;
}

namespace {

// A sample that is a plain whole number (blanks, a sign, digits), read
// without copying it; anything else goes through the number reader.
std::int16_t sampleValue(QStringView sample)
{
    qsizetype i = 0;
    const qsizetype n = sample.size();
    while (i < n && sample[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (sample[i] == QLatin1Char('-') || sample[i] == QLatin1Char('+')))
        negative = sample[i++] == QLatin1Char('-');
    long long v = 0;
    qsizetype digits = 0;
    // Twelve digits fit easily into a long long and are exact as a double. A thirteenth stays
    // unread, so i does not reach n and the text takes the general path below.
    while (i < n && sample[i] >= QLatin1Char('0') && sample[i] <= QLatin1Char('9') && digits < 12) {
        v = v * 10 + (sample[i++].unicode() - '0');
        ++digits;
    }
    while (i < n && sample[i] == QLatin1Char(' '))
        ++i;
    // Reached for an empty sample, a sign without digits, a decimal point or any other leftover
    // character. The copy into a QString is made only here.
    if (digits == 0 || i != n)
        return vb::CInt(vb::Val(sample.toString()));
    // The accumulated value may still exceed 16 bits; the range check is left to CInt, as on the
    // general path.
    return vb::CInt(double(negative ? -v : v));
}

}  // namespace

// Samples stand between slashes and fill row from index 1; row[0] is not touched. A sample counts
// only if a slash closes it, and elements without a sample keep what they held.
void readCourse(const QString& line, int n, std::vector<std::int16_t>& row)
{
    qsizetype pos = line.indexOf(QLatin1Char('/'));
    if (pos < 0)
        return;
    ++pos;
    const QStringView text(line);
    // Bounded by both the announced count and the row's size. An empty row gives -1, so the loop
    // does not run.
    const int last = std::min<int>(n, int(row.size()) - 1);
    for (int k = 1; k <= last; ++k) {
        const qsizetype slash = line.indexOf(QLatin1Char('/'), pos);
        if (slash < 0)
            return;
        // Only the sample itself is read: the rest of a long line is never copied.
        const QStringView sample = text.mid(pos, slash - pos);
        // A blank piece before the final slash ends the list instead of counting as a sample:
        // after "/5/7/ /" row[3] keeps its value. A blank piece further forward, as in "/5//7/",
        // is read as 0 so that later samples keep their index.
        if (sample.trimmed().isEmpty() && text.mid(slash).trimmed() == QLatin1String("/"))
            return;
        row[std::size_t(k)] = sampleValue(sample);
        pos = slash + 1;
    }
}


// --- The one reading ------------------------------------------------------------------

bool isMetric(System system)
{
    return system == System::Utm || system == System::GaussKrueger;
}

// The grid mark must be present before a system name counts, so a mere mention of one elsewhere is
// no grid line. If several names occur, geographic wins, then UTM, then Gauß-Krüger.
System gridLineSystem(const QString& line)
{
    if (!contains(line, kGrid))
        return System::None;
    if (contains(line, kGeo))
        return System::Geographic;
    if (contains(line, kUtm))
        return System::Utm;
    if (contains(line, kGk))
        return System::GaussKrueger;
    return System::None;
}

namespace {

// One key test: how the line must hold the text, and for which kinds.
enum class KeyMatch { Contains, BeginsWith, CornerDigit };
// Metric covers both UTM and Gauß-Krüger. While the system is still None, only tests marked Any
// can fit.
enum class KeyKinds { Any, Metric, Geographic };

// One row of a table searched from top to bottom, where the first fit wins, so row order is part
// of the meaning. "RA" has to stand before the point test "R", because a line beginning with "RA"
// also begins with "R".
struct KeyTest {
    Key key;
    KeyMatch match;
    const char* text;
    KeyKinds kinds;
};

// The main program's table; after "Transp" only the tests of the file's kind.
constexpr KeyTest kMainTests[] = {
    {Key::Id, KeyMatch::Contains, "ID =", KeyKinds::Any},
    {Key::Gwidth, KeyMatch::Contains, "Gwidth", KeyKinds::Any},
    {Key::Div, KeyMatch::Contains, "Div", KeyKinds::Any},
    {Key::Font, KeyMatch::Contains, "Font", KeyKinds::Any},
    {Key::VG, KeyMatch::BeginsWith, "VG", KeyKinds::Any},
    {Key::HG, KeyMatch::BeginsWith, "HG", KeyKinds::Any},
    {Key::RA, KeyMatch::BeginsWith, "RA", KeyKinds::Any},
    {Key::LnStil, KeyMatch::Contains, "LnStil", KeyKinds::Any},
    {Key::LnBreite, KeyMatch::Contains, "LnBreite", KeyKinds::Any},
    {Key::NLabel, KeyMatch::Contains, "nLabel", KeyKinds::Any},
    {Key::Transp, KeyMatch::Contains, "Transp", KeyKinds::Any},
    {Key::Inclin, KeyMatch::Contains, "Inclin", KeyKinds::Metric},
    {Key::Xmap, KeyMatch::Contains, "Xmap", KeyKinds::Metric},
    {Key::Ymap, KeyMatch::Contains, "Ymap", KeyKinds::Metric},
    {Key::Xline, KeyMatch::Contains, "Xline", KeyKinds::Metric},
    {Key::Yline, KeyMatch::Contains, "Yline", KeyKinds::Metric},
    {Key::PixPerMeter, KeyMatch::Contains, "PixPerMeter", KeyKinds::Metric},
    {Key::Corner, KeyMatch::CornerDigit, "", KeyKinds::Metric},
    {Key::BParm, KeyMatch::Contains, "BParm", KeyKinds::Geographic},
    {Key::LParm, KeyMatch::Contains, "LParm", KeyKinds::Geographic},
    {Key::Point, KeyMatch::BeginsWith, "R", KeyKinds::Geographic},
    {Key::BCourse, KeyMatch::BeginsWith, "b", KeyKinds::Geographic},
    {Key::LCourse, KeyMatch::BeginsWith, "l", KeyKinds::Geographic},
};

// The calibration tool's table; the last two only for the file's kind.
constexpr KeyTest kToolTests[] = {
    {Key::Id, KeyMatch::Contains, "ID =", KeyKinds::Any},
    {Key::Lat0, KeyMatch::Contains, "Lat_0", KeyKinds::Any},
    {Key::Inclin, KeyMatch::Contains, "Inclin", KeyKinds::Any},
    {Key::Gwidth, KeyMatch::Contains, "Gwidth", KeyKinds::Any},
    {Key::Div, KeyMatch::Contains, "Div", KeyKinds::Any},
    {Key::NLabel, KeyMatch::Contains, "nLabel", KeyKinds::Any},
    {Key::Font, KeyMatch::Contains, "Font", KeyKinds::Any},
    {Key::HG, KeyMatch::BeginsWith, "HG", KeyKinds::Any},
    {Key::RA, KeyMatch::BeginsWith, "RA", KeyKinds::Any},
    {Key::Xmap, KeyMatch::Contains, "Xmap", KeyKinds::Any},
    {Key::Ymap, KeyMatch::Contains, "Ymap", KeyKinds::Any},
    {Key::Xline, KeyMatch::Contains, "Xline", KeyKinds::Any},
    {Key::Yline, KeyMatch::Contains, "Yline", KeyKinds::Any},
    {Key::LnStil, KeyMatch::Contains, "LnStil", KeyKinds::Any},
    {Key::Transp, KeyMatch::Contains, "Transp", KeyKinds::Any},
    {Key::Point, KeyMatch::BeginsWith, "R", KeyKinds::Geographic},
    {Key::Corner, KeyMatch::CornerDigit, "", KeyKinds::Metric},
};

// Checks the file's kind first, then the text. The comparisons are case-sensitive, which keeps
// "LnStil" apart from a course line beginning with "l".
bool keyTestFits(const KeyTest& test, const QString& line, System known)
{
    switch (test.kinds) {
    case KeyKinds::Any:
        break;
    case KeyKinds::Metric:
        if (!isMetric(known))
            return false;
        break;
    case KeyKinds::Geographic:
        if (known != System::Geographic)
            return false;
        break;
    }
    switch (test.match) {
    case KeyMatch::Contains:
        return contains(line, QLatin1String(test.text));
    case KeyMatch::BeginsWith:
        return beginsWith(line, QLatin1String(test.text));
    case KeyMatch::CornerDigit: {
        // Leading blanks are allowed before the corner number. Only 0 to 3 pass, and parse relies
        // on that when it uses the digit as an index.
        const QString t = vb::Trim(line);
        return !t.isEmpty() && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('3');
    }
    }
    return false;
}

// The ID line is tested first because it can carry the map's path, and a path may contain words
// such as "Font" or "Div" that would fit a later test. The first row of each table must therefore
// stay "ID =", since tests[0] is taken by position.
Key lineKey(const QString& line, const ReadOptions& options, System known)
{
    const bool main = options.keyOrder == ReadOptions::KeyOrder::MainProgram;
    const std::span<const KeyTest> tests = main ? std::span<const KeyTest>(kMainTests) : std::span<const KeyTest>(kToolTests);
    // "ID =" comes first in both tables, the grid line right after it.
    if (keyTestFits(tests[0], line, known))
        return Key::Id;
    if (gridLineSystem(line) != System::None)
        return Key::Grid;
    for (const KeyTest& test : tests.subspan(1))
        if (keyTestFits(test, line, known))
            return test.key;
    return Key::None;
}

}  // namespace

std::vector<Entry> entries(const QStringList& lines, const ReadOptions& options, System known)
{
    std::vector<Entry> out;
    out.reserve(std::size_t(lines.size()));
    int number = 0;
    for (const QString& line : lines) {
        // Empty lines are counted before they are skipped, so the number stored with an entry
        // matches the line's place in the file, starting at 1.
        ++number;
        if (line.isEmpty())
            continue;
        const Key key = lineKey(line, options, known);
        // The system changes before the entry is stored, so a grid line already carries its own
        // system. The new value holds for the following lines until another such line replaces it.
        if (key == Key::Grid)
            known = gridLineSystem(line);
        else if (key == Key::Lat0)
            known = System::Geographic;
        out.push_back(Entry{key, known, line, number});
    }
    return out;
}

// A "Lat_0" line counts as well, because it makes the file geographic even without a grid line.
bool namesGrid(const std::vector<Entry>& entries)
{
    return std::any_of(entries.begin(), entries.end(),
                       [](const Entry& e) { return e.key == Key::Grid || e.key == Key::Lat0; });
}

QString noGridText(const QString& path)
{
    const QChar cr = QLatin1Char('\r');
    return QStringLiteral("Die Datei") + cr + path + cr +
           QStringLiteral("ist keine lesbare Kalibrierungsdatei: Sie nennt kein Koordinatennetz "
                          "(UTM, Gauß-Krüger oder geografisch).") +
           cr + QStringLiteral("Die Karte wird ohne Koordinatennetz gezeigt.");
}

double numberAfterEquals(const QString& line)
{
    return value(afterEquals(line));
}

std::int32_t longAfterEquals(const QString& line)
{
    return wholeLong(afterEquals(line));
}

std::int16_t intAfterEquals(const QString& line)
{
    return wholeInt(afterEquals(line));
}

// Skips the four characters of a two-letter key with blank and equals sign: "VG = 7" leaves " 7",
// which reads as 7.
std::int16_t shortKeyValue(const QString& line)
{
    return wholeInt(vb::Mid(line, 5));
}

// A sibling file's number is translated first, so the range test applies to the translated colour.
// With clamping on, a VG of 16 becomes 0, while an HG of 16 becomes the configured label colour;
// with clamping off both stay 16.
std::int16_t colour(const QString& line, Key key, const ReadOptions& options, bool sibling)
{
    std::int16_t v = shortKeyValue(line);
    if (sibling && options.siblingColour)
        v = options.siblingColour(v);
    if ((v >= 0 && v <= 15) || !options.clampsColours)
        return v;
    return key == Key::HG ? options.labelColourOutside : std::int16_t(0);
}

// Turns 0 into 1 only when the option asks for it; negative steps pass unchanged.
std::int16_t labelStep(const QString& line, const ReadOptions& options)
{
    const std::int16_t n = intAfterEquals(line);
    return n == 0 && options.zeroLabelStepIsOne ? std::int16_t(1) : n;
}

// Anything that does not contain the false mark counts as transparent, even a line with no value.
// A sibling file with a colour translation is opaque whatever its line says.
bool transparent(const QString& line, const ReadOptions& options, bool sibling)
{
    if (sibling && options.siblingColour)
        return false;
    return !contains(line, kFalse);
}

QString fontName(const QString& line, const ReadOptions& options)
{
    const QString t = afterEquals(line);
    // Without "Sz =" the cut is an invalid call: the line is no font line.
    const QString name = vb::Left(t, vb::InStr(t, kSize) - 1);
    return options.fontNameKeepsBlank ? name : vb::Trim(name);
}

// A size of 0, which Val also yields for text without a number, falls back to 8 points.
float fontSize(const QString& line)
{
    const QString t = afterEquals(line);
    const float size = vb::CSng(value(vb::Mid(t, vb::InStr(t, kSize) + 5)));
    return size == 0 ? 8.0f : size;
}

// The two programs end the zone text differently: one at the datum mark, the other at
// "Mittelmeridian". An empty optional means the second form found no zone mark.
std::optional<QString> zoneText(const QString& line, const ReadOptions& options)
{
    const int zone = vb::InStr(line, kZone);
    if (options.zoneEnd == ReadOptions::ZoneEnd::Datum) {
        // Without the long zone mark the cut begins behind the shorter one. Adding the mark's own
        // length keeps the start right for either.
        const int start = zone > 0 ? zone + int(kZone.size()) : vb::InStr(line, kZ) + int(kZ.size());
        return vb::Trim(vb::Mid(line, start, vb::InStr(line, kDatum) - start));
    }
    if (zone == 0)
        return std::nullopt;
    // The search begins at the zone mark, so an earlier "Mittelmeridian" is ignored. If none
    // follows, error 5 is raised, which parse notes as a failure of the zone alone.
    const int meridian = vb::InStr(zone, line, QStringLiteral("Mittelmeridian"));
    if (meridian == 0)
        vb::raise(5);
    return vb::Trim(vb::Mid(line, zone + 5, meridian - zone - 5));
}

// Returns an empty text when the zone mark or the word "Mittelmeridian" is lacking. The result is
// not trimmed: "Mittelmeridian: 9 D:" gives " 9".
QString meridianText(const QString& line)
{
    const int zone = vb::InStr(line, kZone);
    const int q = zone > 0 ? vb::InStr(zone, line, QStringLiteral("Mittelmeridian")) : 0;
    if (q == 0)
        return {};
    // The word has 14 letters, so q + 14 is the character right after it; a colon there is skipped
    // too.
    const int caption = vb::Mid(line, q + 14, 1) == QLatin1String(":") ? q + 15 : q + 14;
    const int datum = vb::InStr(caption, line, QStringLiteral(" D:"));
    return datum > 0 ? vb::Mid(line, caption, datum - caption) : vb::Mid(line, caption);
}

std::optional<QString> metricDatum(const QString& line, const ReadOptions& options)
{
    const int d = vb::InStr(line, kDatum);
    if (options.datumEnd == ReadOptions::DatumEnd::BeforeBlankAndR) {
        const QString rest = vb::Mid(line, d + 2);
        // Subtracting 2 drops both the R and the blank before it: in " Potsdam R: 35" the mark is
        // at 10, so 8 characters remain and trim to "Potsdam".
        return vb::Trim(vb::Left(rest, vb::InStr(rest, QStringLiteral("R: ")) - 2));
    }
    if (d == 0)
        return std::nullopt;
    const QString rest = vb::Mid(line, d + 2);
    const int r = vb::InStr(rest, kRechts);
    // Position 0 means the easting mark is absent and 1 that nothing stands before it. Both give
    // no datum, so parse keeps the earlier one.
    if (r <= 1)
        return std::nullopt;
    return vb::Trim(vb::Left(rest, r - 1));
}

// The cut leaves out the character before "H: ". With the easting mark at 1 and "H: " at 12, r is
// 3 and 8 characters are taken, positions 3 to 10.
QString eastingText(const QString& line)
{
    const int r = vb::InStr(line, kRechts) + 2;
    return vb::Mid(line, r, vb::InStr(line, QStringLiteral("H: ")) - r - 1);
}

QString northingText(const QString& line)
{
    return vb::Mid(line, vb::InStr(line, kHoch) + 2);
}

std::int32_t easting(const QString& line)
{
    return wholeLong(eastingText(line));
}

std::int32_t northing(const QString& line)
{
    return wholeLong(northingText(line));
}

// The first form found wins. A PKG line is reported as decimal, and only when the options read
// that form; an empty result makes parse keep the form it had.
QString degreeForm(const QString& line, const ReadOptions& options)
{
    if (contains(line, kGms))
        return kGms;
    if (contains(line, kDec))
        return kDec;
    if (options.readsPkg && contains(line, kPkg))
        return kDec;
    return {};
}

std::optional<QString> geoDatum(const QString& line)
{
    QString t = line;
    // The format part is removed before the datum is cut, so its text cannot slip into the 13
    // characters taken behind the datum mark.
    if (const int f = vb::InStr(t, kFormat); f > 0)
        t = vb::Trim(vb::Left(t, f - 1));
    const int d = vb::InStr(t, kDatum);
    if (d == 0)
        return std::nullopt;
    return vb::Trim(vb::Mid(t, d + 2, 13));
}

// Follows the precedence of degreeForm: a line that also names one of the other two forms is not
// treated as PKG.
bool isPkgLine(const QString& line, const ReadOptions& options)
{
    return options.readsPkg && !contains(line, kGms) && !contains(line, kDec) && contains(line, kPkg);
}

// The title is everything between the zone and easting marks, untrimmed. The last number is
// limited to 8 characters because no closing mark is looked for.
PkgOffsets pkgOffsets(const QString& line)
{
    PkgOffsets p;
    p.title = between(line, kZ, kRechts);
    p.rechts = value(between(line, kRechts, kHoch));
    p.hoch = value(vb::Mid(line, vb::InStr(line, kHoch) + 2, 8));
    return p;
}

// Accepts two layouts: fixed columns, or fields split by semicolons, as in
// "2;3500000;5500000;10;20", which gives index 2 and the four texts after it. A single semicolon
// anywhere selects the second layout.
CornerTextsRead cornerTexts(const QString& line, const ReadOptions& options)
{
    const QString text = vb::Trim(line);
    CornerTextsRead corner;
    // Only the first character is used. An empty line gives 0, and digitValue gives -1 for a
    // character that is no digit, so a caller other than parse must check the index.
    corner.index = text.isEmpty() ? 0 : text[0].digitValue();
    if (!text.contains(QLatin1Char(';'))) {
        corner.texts = {trimmedColumn(text, kCornerRechtsCol, kCornerWidth),
                        trimmedColumn(text, kCornerHochCol, kCornerWidth),
                        trimmedColumn(text, kCornerXCol, kCornerWidth),
                        options.cornerBoxTexts ? vb::Trim(vb::Mid(text, kCornerYCol))
                                               : trimmedColumn(text, kCornerYCol, kCornerWidth)};
        return corner;
    }
    const QStringList fields = text.split(QLatin1Char(';'));
    // The corner number and four texts make five fields; additional ones are ignored.
    if (fields.size() < 5)
        throw vb::VbError(5030, vb::errorText(5030));
    static const std::array<QString, 4> initial{QStringLiteral("000000"), QStringLiteral("0000000"),
                                                QStringLiteral("00000"), QStringLiteral("00000")};
    for (std::size_t k = 0; k < 4; ++k) {
        const QString field = vb::Trim(fields[qsizetype(k) + 1]);
        corner.texts[k] = field.isEmpty() && options.cornerBoxTexts ? initial[k] : field;
    }
    return corner;
}

// The index is the single character behind the key letter: "R3" gives 3 and "b1" gives 1.
std::int16_t lineIndex(const QString& line)
{
    return wholeInt(vb::Mid(line, 2, 1));
}

// Each value ends where the next mark begins, so the marks must come in the order x, y, S, R,
// slash. "b1 x10.5 y20 S2 R0.5 /3/4/" gives 10.5, 20, 2 and 0.5.
CourseStart courseStart(const QString& line)
{
    CourseStart c;
    c.x = vb::CSng(value(between(line, QStringLiteral("x"), QStringLiteral("y"))));
    c.y = vb::CSng(value(between(line, QStringLiteral("y"), QStringLiteral("S"))));
    c.lead = wholeInt(between(line, QStringLiteral("S"), QStringLiteral("R")));
    c.R = vb::CSng(value(between(line, QStringLiteral("R"), QStringLiteral("/"))));
    return c;
}

Calibration parse(const QStringList& lines, const ReadOptions& options)
{
    Calibration v;
    const std::vector<Entry> all = entries(lines, options);
    int lineNo = 0;
    // Each field on its own: a failure leaves the field as it was and is noted.
    const auto take = [&](const std::function<void()>& field) {
        try {
            field();
        } catch (const vb::VbError& e) {
            v.failures.push_back({lineNo, e.number(), e.description()});
        }
    };
    for (const Entry& e : all) {
        lineNo = e.number;
        const QString& line = e.line;
        switch (e.key) {
        case Key::None:
            break;
        case Key::Id:
            // Colours and transparency depend on this flag, so it takes effect only for lines
            // after the ID line.
            v.sibling = contains(line, kKolvani);
            // The caption " Karte: " is 8 characters long and the path is the untrimmed rest of
            // the line. Below, 13 is likewise the length of "Koordinaten -".
            if (const qsizetype at = line.indexOf(QStringLiteral(" Karte: ")); at >= 0)
                v.mapPath = line.mid(at + 8);
            if (const qsizetype at = line.indexOf(QStringLiteral("Koordinaten -")); at >= 0)
                take([&] { v.style = wholeInt(line.mid(at + 13, 7)); });
            break;
        case Key::Grid:
            v.system = e.system;
            if (e.system == System::Geographic) {
                if (const QString form = degreeForm(line, options); !form.isEmpty())
                    v.degreeForm = form;
                v.pkg = isPkgLine(line, options);
                if (v.pkg)
                    take([&] { v.pkgOffsets = pkgOffsets(line); });
                take([&] {
                    if (const auto d = geoDatum(line))
                        v.datum = *d;
                });
            } else {
                // The parts of a metric grid line are taken one by one, so an unreadable zone does
                // not cost the datum or the coordinates. A missing zone clears the text, whereas a
                // missing datum leaves the old one.
                take([&] { v.zone = zoneText(line, options).value_or(QString()); });
                take([&] { v.meridian = meridianText(line); });
                take([&] {
                    if (const auto d = metricDatum(line, options))
                        v.datum = *d;
                });
                take([&] { v.easting = easting(line); });
                take([&] { v.northing = northing(line); });
            }
            break;
        case Key::Lat0:
            v.system = System::Geographic;
            break;
        case Key::Gwidth:
            take([&] { v.gwidth = longAfterEquals(line); });
            break;
        case Key::Div:
            // With metricDivIsSpacing, "Div" in a metric file is the grid spacing and goes into
            // gwidth, the same field "Gwidth" fills, so the later line wins. With that option and
            // no system known yet, the line is ignored.
            if (options.metricDivIsSpacing && isMetric(e.system))
                take([&] { v.gwidth = longAfterEquals(line); });
            else if (!options.metricDivIsSpacing || e.system == System::Geographic)
                take([&] { v.div = vb::CSng(numberAfterEquals(line)); });
            break;
        case Key::Font:
            take([&] { v.font = fontName(line, options); });
            take([&] { v.fontSize = fontSize(line); });
            break;
        case Key::VG:
            take([&] { v.vg = colour(line, Key::VG, options, v.sibling); });
            break;
        case Key::HG:
            take([&] { v.hg = colour(line, Key::HG, options, v.sibling); });
            break;
        case Key::RA:
            take([&] { v.ra = shortKeyValue(line); });
            break;
        case Key::LnStil:
            take([&] { v.lnStil = intAfterEquals(line); });
            break;
        case Key::LnBreite:
            take([&] { v.lnBreite = intAfterEquals(line); });
            break;
        case Key::NLabel:
            take([&] { v.nLabel = labelStep(line, options); });
            break;
        case Key::Transp:
            v.transparent = transparent(line, options, v.sibling);
            break;
        case Key::Inclin:
            take([&] { v.inclin = numberAfterEquals(line); });
            break;
        case Key::Xmap:
            take([&] { v.xmap = longAfterEquals(line); });
            break;
        case Key::Ymap:
            take([&] { v.ymap = longAfterEquals(line); });
            break;
        case Key::Xline:
            take([&] { v.xline = vb::CSng(numberAfterEquals(line)); });
            break;
        case Key::Yline:
            take([&] { v.yline = vb::CSng(numberAfterEquals(line)); });
            break;
        case Key::PixPerMeter:
            take([&] { v.pixPerMeter = numberAfterEquals(line); });
            break;
        case Key::Corner:
            take([&] {
                const CornerTextsRead c = cornerTexts(line, options);
                // The key test admitted only lines starting with 0 to 3, so the index lies in that
                // range. A repeated corner replaces the earlier one.
                v.corners[std::size_t(c.index)] = c;
            });
            break;
        case Key::Point:
            take([&] {
                const int i = lineIndex(line);
                // Points are numbered from 1 in the file and from 0 in the array. Other indexes
                // are passed over without being noted as failures.
                if (i >= 1 && i <= 9)
                    v.points[std::size_t(i - 1)] = pointColumns(line);
            });
            break;
        case Key::BParm:
            take([&] { v.bHeader = readLineHeader(afterEquals(line)); });
            break;
        case Key::LParm:
            take([&] { v.lHeader = readLineHeader(afterEquals(line)); });
            break;
        case Key::BCourse:
        case Key::LCourse:
            take([&] {
                const bool latitude = e.key == Key::BCourse;
                const int i = lineIndex(line);
                if (i < 1 || i > 3)
                    return;
                // The header must come before its courses: the sample count is taken from it now,
                // and a later header does not resize courses already stored.
                const LineHeader& h = latitude ? v.bHeader : v.lHeader;
                Calibration::Course course;
                course.start = courseStart(line);
                // One element more than N, because samples start at index 1: N = 20 gives 21
                // elements, of which 1 to 20 can be filled. A negative N gives an empty vector
                // instead of a huge size.
                course.samples.assign(std::size_t(std::max(0, int(h.N) + 1)), 0);
                // The course is built in a local variable and stored only once complete, so a
                // sample that fails to convert discards this line's course and leaves the stored
                // one as it was.
                readCourse(line, h.N, course.samples);
                (latitude ? v.bCourses : v.lCourses)[std::size_t(i - 1)] = std::move(course);
            });
            break;
        }
    }
    return v;
}

}  // namespace calfile
