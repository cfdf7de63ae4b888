#include "common/CalibrationFile.h"

#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"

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

QString afterEquals(const QString& line)
{
    const qsizetype p = line.indexOf(QLatin1Char('='));
    return vb::Trim(p < 0 ? line : line.mid(p + 1));
}

double value(const QString& text)
{
    return vb::Val(text);
}

std::int16_t wholeInt(const QString& text)
{
    return vb::CInt(vb::Val(text));
}

std::int32_t wholeLong(const QString& text)
{
    return vb::CLng(vb::Val(text));
}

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

CornerLine readCornerLine(const QString& line)
{
    const QString text = vb::Trim(line);
    CornerLine corner;
    corner.index = text.isEmpty() ? 0 : text[0].digitValue();
    if (text.contains(QLatin1Char(';'))) {
        const QStringList fields = text.split(QLatin1Char(';'));
        if (fields.size() < 5)
            throw vb::VbError(5030, vb::errorText(5030));
        corner.rechts = vb::Trim(fields[1]);
        corner.hoch = vb::Trim(fields[2]);
        corner.x = wholeLong(fields[3]);
        corner.y = wholeLong(fields[4]);
    } else {
        corner.rechts = trimmedColumn(text, kCornerRechtsCol, kCornerWidth);
        corner.hoch = trimmedColumn(text, kCornerHochCol, kCornerWidth);
        corner.x = wholeLong(column(text, kCornerXCol, kCornerWidth));
        corner.y = wholeLong(column(text, kCornerYCol, kCornerWidth));
    }
    return corner;
}

PointColumns pointColumns(const QString& line)
{
    return PointColumns{trimmedColumn(line, kLonCol, kDegreeWidth),  trimmedColumn(line, kLatCol, kDegreeWidth),
                        trimmedColumn(line, kXPixCol, kPixelWidth),  trimmedColumn(line, kYPixCol, kPixelWidth),
                        trimmedColumn(line, kXTxtCol, kPixelWidth), trimmedColumn(line, kYTxtCol, kPixelWidth)};
}

std::int32_t labelPosition(const QString& column, std::int32_t pixel, int offset)
{
    const std::int32_t value = strictWhole(column);
    return value < 1 ? pixel + offset : value;
}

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
    while (i < n && sample[i] >= QLatin1Char('0') && sample[i] <= QLatin1Char('9') && digits < 12) {
        v = v * 10 + (sample[i++].unicode() - '0');
        ++digits;
    }
    while (i < n && sample[i] == QLatin1Char(' '))
        ++i;
    if (digits == 0 || i != n)
        return vb::CInt(vb::Val(sample.toString()));
    return vb::CInt(double(negative ? -v : v));
}

}  // namespace

void readCourse(const QString& line, int n, std::vector<std::int16_t>& row)
{
    qsizetype pos = line.indexOf(QLatin1Char('/'));
    if (pos < 0)
        return;
    ++pos;
    const QStringView text(line);
    const int last = std::min<int>(n, int(row.size()) - 1);
    for (int k = 1; k <= last; ++k) {
        const qsizetype slash = line.indexOf(QLatin1Char('/'), pos);
        if (slash < 0)
            return;
        // Only the sample itself is read: the rest of a long line is never copied.
        const QStringView sample = text.mid(pos, slash - pos);
        if (sample.trimmed().isEmpty() && text.mid(slash).trimmed() == QLatin1String("/"))
            return;
        row[std::size_t(k)] = sampleValue(sample);
        pos = slash + 1;
    }
}

}  // namespace calfile
