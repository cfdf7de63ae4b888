/*
 * Turns the bytes of a CSV file into rows of text and coordinate cells, and converts postcode
 * outline lines from degrees to map pixels. For a CSV, decodeImportText gives the text,
 * listedLines its non-blank lines, scanCsvHeader the layout, and csvRowAt then cuts one row at a
 * time, starting at firstData. The layout tells two forms apart: the program's own export, found
 * by its first line, whose texts may run over several lines, and free tables with "#" column
 * marks, one row per line. csvExportText is the writing side of the quoting that csvRowAt undoes.
 * PostcodeOutline is separate from this and keeps state between calls, so its lines must come in
 * file order.
 */
#include "exchange/CsvFiles.h"

#include "common/DegreeTexts.h"
#include "exchange/GpsReading.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/FileOps.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace exchange {

// Picks the encoding from the bytes alone: a byte order mark means UTF-8, otherwise UTF-8 counts
// only if the whole file decodes without an error, else Windows-1252. An "ä" stored as the single
// byte E4 before a plain letter is no valid UTF-8, so such a file falls through to Windows-1252.
QString decodeImportText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    bool high = false;
    for (char c : bytes)
        if ((unsigned char)c > 127) {
            high = true;
            break;
        }
    if (high) {
        // Stateless makes a sequence cut off at the end of the data an error too. The decoding
        // runs when the result is turned into the QString, so hasError may only be asked after
        // that.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        if (!utf8.hasError())
            return text;
    }
    return vb::cp1252::decode(bytes);
}

// Blank lines get no entry of their own but still count in the line number, so messages can name
// the line of the file. For "a", an empty line and "b" with CR LF, "b" gets number 3, one blank
// before it and the gap CR LF CR LF. Blank lines after the last listed line are dropped.
std::vector<ListedLine> listedLines(const QString& text)
{
    // The lines as vb::splitLines cuts them (CR LF, LF or CR), each with the
    // characters between it and the listed line before it.
    std::vector<ListedLine> out;
    QStringList blanks;
    qsizetype start = 0, gapStart = 0;
    int number = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        qsizetype after = end;
        if (after < n)
            after += text[after] == u'\r' && after + 1 < n && text[after + 1] == u'\n' ? 2 : 1;
        const QString line = text.mid(start, end - start);
        ++number;
        if (trimBlanks(line).isEmpty()) {
            blanks << line;
        } else {
            out.push_back({line, number, blanks, text.mid(gapStart, start - gapStart)});
            blanks.clear();
            // The gap starts before the line break, not after it, so that gap plus line put back
            // the file's own characters when csvRowAt joins lines.
            gapStart = end;
        }
        start = after;
    }
    return out;
}

// Quotes are doubled inside the quoted form: a;"b" becomes "a;""b""". Blanks at either end need
// quotes as well, because the reader trims unquoted cells and would lose them. An empty text stays
// unquoted, and quoted tells the caller which form was chosen.
QString csvExportText(const QString& text, bool& quoted)
{
    const auto space = [](QChar c) { return c == u' ' || c == u'\t'; };
    quoted = !text.isEmpty()
             && (text.contains(u';') || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n')
                 || space(text.front()) || space(text.back()));
    if (!quoted)
        return text;
    QString out = text;
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

// Cuts one line at its semicolons and returns at least one cell; "a;" gives "a" and an empty
// second cell. A cell opening with a quote may hold semicolons and doubled quotes: "a;""b""" ; c
// gives a;"b" and c. A quote that is not closed takes the rest of the line. Quoted cells are
// trimmed like the others.
QStringList csvCells(const QString& line)
{
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    for (;;) {
        // Blanks before a quote do not stop it from opening a quoted cell.
        qsizetype j = i;
        while (j < n && line[j] == u' ')
            ++j;
        QString cell;
        if (j < n && line[j] == u'"') {
            ++j;
            while (j < n) {
                if (line[j] == u'"') {
                    if (j + 1 < n && line[j + 1] == u'"') {
                        cell += u'"';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                cell += line[j++];
            }
            // Anything after the closing quote up to the separator belongs to the cell.
            const qsizetype sep = line.indexOf(u';', j);
            cell += line.mid(j, (sep < 0 ? n : sep) - j);
            out << trimBlanks(cell);
            if (sep < 0)
                break;
            i = sep + 1;
        } else {
            const qsizetype sep = line.indexOf(u';', i);
            out << trimBlanks(line.mid(i, (sep < 0 ? n : sep) - i));
            if (sep < 0)
                break;
            i = sep + 1;
        }
    }
    return out;
}

// Reads the number a text begins with and ignores what follows: "9,05 Ost" gives 9.05 with comma
// set and 9 without. Only the first separator counts, so "1.234,5" gives 1.234. The characters are
// collected in s with a point as separator, the form from_chars needs.
double leadingNumber(const QString& text, bool comma)
{
    std::string s;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        s += char(text[i++].unicode());
    bool digits = false, separator = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            s += char(c);
            digits = true;
        } else if (!separator && (c == u'.' || (comma && c == u','))) {
            s += '.';
            separator = true;
        } else {
            break;
        }
    }
    // A sign or separator alone is no number. Past this line s holds at least one digit, so s[0]
    // below exists.
    if (!digits)
        return 0;
    // An exponent counts when digits follow it: "1e400" is a number too
    // large, never the 1 before its "e".
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == u'-' || text[j] == u'+'))
            exponent += char(text[j++].unicode());
        bool exponentDigits = false;
        for (; j < n && text[j] >= u'0' && text[j] <= u'9'; ++j) {
            exponent += char(text[j].unicode());
            exponentDigits = true;
        }
        // An "e" without digits after it is ordinary text: "5 e" and "5em" both give 5.
        if (exponentDigits)
            s += exponent;
    }
    // from_chars reads the same whatever the locale (strtod would follow LC_NUMERIC).
    size_t at = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    double v = 0;
    // from_chars refuses a leading plus, so parsing starts behind either sign and the minus is
    // applied at the return.
    const auto r = std::from_chars(s.data() + at, s.data() + s.size(), v, std::chars_format::general);
    // Too small is 0; too large is infinite, and a conversion to a whole
    // number then fails with error 6.
    if (r.ec == std::errc::result_out_of_range)
        v = s.find("e-") != std::string::npos ? 0.0 : std::numeric_limits<double>::infinity();
    return s[0] == '-' ? -v : v;
}

namespace {

// The export's head: "UTM, Zone: 32,  Kartendatum: WGS-84" or "Gauss-Krueger,
// Zone: 4, …" (a kilometre graticule's "Zone:" + its title), "Geografische
// Koordinaten, Kartendatum: …", the column line and the geographic unit
// line. The first system named counts (a kilometre graticule names both,
// with metres in its cells); the rows follow the last head line, "Ende"
// closes them.
CsvLayout exportLayout(const std::vector<ListedLine>& lines)
{
    // The zone's digits are optional and anything up to the comma may follow them, since a
    // kilometre graticule writes its grid title there. Without digits the zone becomes -1.
    static const QRegularExpression metricHead(
        QStringLiteral("^(UTM|Gauss-Krueger), Zone:\\s*(\\d*)[^,]*,\\s*Kartendatum:(.*)$"));
    static const QRegularExpression geoHead(QStringLiteral("^Geografische Koordinaten, Kartendatum:(.*)$"));
    static const QRegularExpression columns(
        QStringLiteral("^Nr ; Eintrag ; x ; y ; (Rechtswert ; Hochwert|L\u00e4nge ; Breite)\\s*$"));
    static const QRegularExpression units(QStringLiteral("^;\\s*;\\s*Pixel ; Pixel ; Grad ; Grad\\s*$"));
    CsvLayout layout;
    layout.exportForm = true;
    layout.firstData = 1;
    const auto name = [&](const QString& type, const QString& zone, const QString& datum) {
        if (!layout.type.isEmpty())
            return;
        layout.type = type;
        bool ok = false;
        const int z = zone.toInt(&ok);
        layout.zone = ok ? z : -1;
        layout.datum = datum.trimmed();
    };
    // Goes on to the first line that is no head line. Blank lines are not listed, so a UTM export
    // has its start line at 0, the system at 1 and the columns at 2, and firstData becomes 3.
    for (size_t l = 1; l < lines.size(); ++l) {
        const QString text = lines[l].text.trimmed();
        if (const QRegularExpressionMatch m = metricHead.match(text); m.hasMatch()) {
            name(m.captured(1) == QLatin1String("UTM") ? QStringLiteral("UTM") : QStringLiteral("GAUSS"), m.captured(2),
                 m.captured(3));
        } else if (const QRegularExpressionMatch g = geoHead.match(text); g.hasMatch()) {
            name(QStringLiteral("GEO"), QString(), g.captured(1));
        } else if (columns.match(text).hasMatch()) {
            layout.hasEintrag = layout.hasX = layout.hasY = true;
        } else if (!units.match(text).hasMatch()) {
            break;
        }
        layout.firstData = int(l + 1);
    }
    // endData is one past the last row. "Ende" is taken off only as the last listed line; without
    // it the rows run to the end of the file.
    layout.endData = int(lines.size());
    if (!lines.empty() && trimBlanks(lines.back().text) == QLatin1String("Ende"))
        layout.endData = std::max(layout.firstData, int(lines.size()) - 1);
    return layout;
}

}  // namespace

// In a free table only a cell with "#Eintrag" makes a line the header and ends the search. Marks
// for the system or for x and y found on lines above it are kept, so the system may stand on a
// line of its own.
CsvLayout scanCsvHeader(const std::vector<ListedLine>& lines)
{
    if (!lines.empty() && lines.front().text.startsWith(QLatin1String(kCsvExportStart))) {
        CsvLayout layout = exportLayout(lines);
        layout.quotedTexts = trimBlanks(lines.front().text).endsWith(QString::fromUtf8(kCsvQuotedNote));
        return layout;
    }
    CsvLayout layout;
    for (size_t l = 0; l < lines.size(); ++l) {
        const QStringList cells = csvCells(lines[l].text);
        bool header = false;
        // The last cell (after the last ";", empty in files that end each line
        // with one) only adds what the cells before it left unnamed: files
        // written without the trailing ";" are read, the others as before.
        const auto examine = [&](const QString& cell, int index, bool last) {
            if (cell.contains(QLatin1String("#Eintrag"))) {
                if (last && layout.hasEintrag)
                    return;
                header = true;
                layout.hasEintrag = true;
                if (cell == QLatin1String("#Eintrag")) {
                    layout.plainText = index;
                } else {
                    const QChar end = cell.back();
                    // Only the final digit counts, and only an ASCII one, because isDigit also
                    // accepts digits of other scripts. "#Eintrag2" puts its column at numbered[2];
                    // "#Eintrag0" makes the line a header but names no text column.
                    const int number = end.isDigit() && end.unicode() < 128 ? end.unicode() - u'0' : 0;
                    if (number >= 1) {
                        layout.numbered[size_t(number)] = index;
                        layout.lastNumber = number;
                    }
                }
            } else if (cell.contains(QLatin1String("#X"))) {
                if (last && layout.hasX)
                    return;
                layout.x = index;
                layout.hasX = true;
            } else if (cell.contains(QLatin1String("#Y"))) {
                if (last && layout.hasY)
                    return;
                layout.y = index;
                layout.hasY = true;
            } else if (last && !layout.type.isEmpty()) {
                return;
            } else if (cell.contains(QLatin1String("#GEO"))) {
                layout.type = QStringLiteral("GEO");
            } else if (cell.contains(QLatin1String("#UTM"))) {
                layout.type = QStringLiteral("UTM");
            } else if (cell.contains(QLatin1String("#GAUSS"))) {
                layout.type = QStringLiteral("GAUSS");
            }
        };
        for (qsizetype c = 0; c < cells.size(); ++c)
            examine(cells[c], int(c), c + 1 == cells.size());
        if (header) {
            layout.firstData = int(l + 1);
            break;
        }
    }
    return layout;
}

// Numbered text columns are joined in the order of their numbers, not of their position, with
// nothing between them, and win over a plain "#Eintrag" column.
CsvRow csvRow(const CsvLayout& layout, const QStringList& cells)
{
    CsvRow row;
    auto cell = [&](int index) {
        // A column the header never named and a row too short for it are treated alike: the cell
        // is empty and the row is marked incomplete.
        if (index < 0 || index >= cells.size()) {
            row.complete = false;
            return QString();
        }
        return cells[index];
    };
    if (layout.lastNumber >= 1) {
        // Stops at the first number without a column: with "#Eintrag1" and "#Eintrag3" only the
        // first is used.
        for (size_t n = 1; n <= 9 && layout.numbered[n] >= 0; ++n)
            row.text += cell(layout.numbered[n]);
    } else {
        row.text = cell(layout.plainText);
    }
    row.xCell = cell(layout.x);
    row.yCell = cell(layout.y);
    return row;
}

// Counting the separators from the end lets an unquoted text keep its own semicolons. In "3 ; a ;
// b ; 10 ; 20 ; 4500 ; 5500" there are six, so the text runs from the first to the third and is "a
// ; b"; the coordinates are the last two cells. The pixel cells 10 and 20 are not used.
CsvRow csvRowOf(const CsvLayout& layout, const QString& line)
{
    if (!layout.exportForm)
        return csvRow(layout, csvCells(line));
    // "Nr ; Eintrag ; x ; y ; Rechtswert ; Hochwert": nothing in it is
    // quoted, so the text is all between the first and the fourth-last ";".
    CsvRow row;
    std::vector<qsizetype> at;
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i] == u';')
            at.push_back(i);
    const auto between = [&](qsizetype from, qsizetype to) { return trimBlanks(line.mid(from + 1, to - from - 1)); };
    // Must come before the count: such a row has one cell in place of two coordinates, so it may
    // hold just four separators and would be refused without a reason.
    if (!at.empty() && between(at.back(), line.size()) == QLatin1String("Koordinaten nicht gefunden")) {
        row.complete = false;
        row.fault = QStringLiteral("Für den Eintrag hat der Export keine Koordinaten geschrieben (\"Koordinaten "
                                   "nicht gefunden\").");
        return row;
    }
    if (at.size() < 5) {
        row.complete = false;
        return row;
    }
    const size_t n = at.size();
    row.text = between(at[0], at[n - 4]);
    row.xCell = between(at[n - 2], at[n - 1]);
    row.yCell = between(at[n - 1], line.size());
    return row;
}

// Reads the row that begins at line at, taking in following lines below end where its text was
// broken. next is set to the first line not used, which is where the following row starts; rows of
// free tables take exactly one line.
CsvRow csvRowAt(const CsvLayout& layout, const std::vector<ListedLine>& lines, size_t at, size_t end, size_t& next)
{
    static const QRegularExpression rowStart(QStringLiteral("^\\s*\\d+ ; "));
    QString text = lines[at].text;
    next = at + 1;
    static const QRegularExpression quotedStart(QStringLiteral("^\\s*\\d+ ; \""));
    if (layout.exportForm && layout.quotedTexts) {
        if (const QRegularExpressionMatch m = quotedStart.match(text); m.hasMatch()) {
            // The text runs to its closing quote, over the file's own line
            // breaks and blank lines, whatever the lines inside it hold.
            QString inner;
            qsizetype i = m.capturedEnd();
            for (;;) {
                if (i >= text.size()) {
                    // By now every line up to end has been joined on, so next equals end and no
                    // row is left after the fault.
                    if (next >= end) {
                        CsvRow row;
                        row.complete = false;
                        row.fault = QStringLiteral("Der Text in Anführungszeichen ist nicht abgeschlossen.");
                        return row;
                    }
                    text += lines[next].gapBefore + lines[next].text;
                    ++next;
                    continue;
                }
                if (text[i] == u'"') {
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        inner += u'"';
                        i += 2;
                        continue;
                    }
                    break;
                }
                inner += text[i++];
            }
            // The cells after the text, read as those of an unquoted row.
            CsvRow row = csvRowOf(layout, text.left(m.capturedEnd() - 1) + u'x' + text.mid(i + 1));
            // The "x" stood in for the quoted text so that its semicolons were not counted as
            // separators. The real text is put in here untrimmed, which keeps the blanks it was
            // quoted for.
            row.text = inner;
            return row;
        }
    }
    // An unquoted row is complete with five separators. "5 ; Haus" followed by "am See ; 10 ; 20 ;
    // 30 ; 40" has one, then five after joining. A row without coordinates never reaches five by
    // itself, hence notFound, and a line starting like "6 ; " is left for the next row. The joined
    // breaks become CR LF, whatever the file had.
    if (layout.exportForm) {
        const auto notFound = [](const QString& t) {
            return t.trimmed().endsWith(QLatin1String("; Koordinaten nicht gefunden"));
        };
        // The blank lines inside the text stay in it.
        while (text.count(u';') < 5 && !notFound(text) && next < end && !rowStart.match(lines[next].text).hasMatch()) {
            for (const QString& blank : lines[next].blanksBefore)
                text += QStringLiteral("\r\n") + blank;
            text += QStringLiteral("\r\n") + lines[next++].text;
        }
    }
    return csvRowOf(layout, text);
}

// Both patterns cover the whole cell, so "9,05 Ost" is refused although leadingNumber alone would
// read 9.05 from it. Minutes and seconds may be left out: "9°" and "9°03'" are accepted. On false,
// degrees keeps its old value.
bool degreeCell(const QString& cell, double& degrees)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?\\s*(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    static const QRegularExpression gms(
        QStringLiteral("^[+-]?\\s*\\d{1,3}\u00b0(\\d{1,2}'(\\d{1,2}([.,]\\d*)?[\u00a8\"]?)?)?$"));
    const QString text = cell.trimmed();
    if (gms.match(text).hasMatch()) {
        degrees = degrees::Grad_GMSToDec(text);
        return true;
    }
    if (decimal.match(text).hasMatch()) {
        QString number = text;
        // In "- 9,05" leadingNumber would meet the blank right after the sign, find no digit and
        // return 0.
        number.remove(QLatin1Char(' '));
        degrees = leadingNumber(number);
        return true;
    }
    return false;
}

QString degreeCellRefusal(const QString& what, const QString& cell)
{
    return QStringLiteral("Der ") + what + QLatin1Char(' ') + cell.trimmed()
        + QStringLiteral(" ist keine Gradangabe: gelesen werden Dezimalgrad (9,05) und Grad, Minuten und Sekunden "
                         "(009°03'00,00\u00a8).");
}

// Longitude and latitude are the second and third words, parted by single blanks; a missing one
// reads as 0. A point less than 3 pixels from the last kept one, across plus down, is reported as
// "0" and "0". The kept point stays the reference, so small steps add up: after (100,100),
// (101,101) is dropped and (102,101) is kept.
void PostcodeOutline::point(const QString& text, QString& xs, QString& ys)
{
    const QStringList fields = text.split(QLatin1Char(' '));
    const double lon = leadingNumber(fields.value(1), false);
    const double lat = leadingNumber(fields.value(2), false);
    float fx = 0, fy = 0;
    // Degrees far beyond any map would not even fit the conversion's floats.
    if (plausibleDegrees(lon, lat))
        toPixel_(float(lon), float(lat), fx, fy);
    const int x = pixel16(fx), y = pixel16(fy);
    if (std::abs(x - lastX_) + std::abs(y - lastY_) < 3) {
        xs = ys = QStringLiteral("0");
        return;
    }
    lastX_ = x;
    lastY_ = y;
    xs = QString::number(x);
    ys = QString::number(y);
    if (mark_)
        mark_(x, y);
}

// Returns the lines to write for one input line, possibly none. The key lines are tested first and
// passed on unchanged, because a place name in them may hold the "T" that otherwise marks a point.
// A "Ztr:" line also ends the outline before it, so no held point is carried into the next one.
QStringList PostcodeOutline::line(const QString& text)
{
    for (const char* key : {"Plz:", "Ort:", "nBz:", "Bzk:"})
        if (text.contains(QLatin1String(key)))
            return {text};
    QString xs, ys;
    if (text.contains(QLatin1String("Ztr:"))) {
        point(text, xs, ys);
        inside_ = pending_ = false;
        return {QStringLiteral("Ztr: ") + xs + QLatin1Char(' ') + ys};
    }
    if (!text.contains(QLatin1Char('T')))
        return {};
    point(text, xs, ys);
    if (xs == QLatin1String("0") && ys == QLatin1String("0"))
        return {};
    const QString written = xs + QLatin1Char(' ') + ys;
    QStringList out;
    // A minus sign means the point lies left of or above the map. Of a run of such points only
    // those next to the map's edge are written, so the outline still crosses it. For x = -9, -5,
    // 4, -3, -8 at y = 10, the -9 is replaced by -5, the 4 writes -5 and 4, the -3 is written on
    // leaving, and -8 is held.
    if (!xs.startsWith(QLatin1Char('-')) && !ys.startsWith(QLatin1Char('-'))) {
        if (pending_) {
            out << pendingLine_;
            pending_ = false;
        }
        out << written;
        inside_ = true;
    } else {
        if (inside_) {
            out << written;
            inside_ = false;
        }
        pendingLine_ = written;
        pending_ = true;
    }
    return out;
}

// The limit is far wider than real degrees and only keeps out values unfit for conversion.
// Infinity, which leadingNumber returns for "1e400", fails it.
bool plausibleDegrees(double lon, double lat)
{
    return std::fabs(lon) <= 1000 && std::fabs(lat) <= 1000;
}

// Takes off the last four characters, whatever they are: "plz.txt" gives "plz-out.csv". A name of
// four characters or fewer leaves just "-out.csv".
QString outlineFileName(const QString& input)
{
    return input.left(std::max<qsizetype>(0, input.size() - 4)) + QStringLiteral("-out.csv");
}

}  // namespace exchange
