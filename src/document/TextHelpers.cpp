/*
 * Converts typed numbers and lays out fixed-width report fields. The overloads taking a const text
 * work on a copy and pass it to the ones that change the caller's text.
 */
#include "document/TextHelpers.h"

#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"

#include <algorithm>

namespace doc {

double Val_Komma(QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text[comma] = QLatin1Char('.');
    // "3,5 km" has become "3.5 km" by now and gives 3.5.
    return vb::Val(text);
}

double Val_Komma(const QString& text)
{
    QString copy = text;
    return Val_Komma(copy);
}

QString Cut_AtDash(QString& text)
{
    // A dash at position 0 leaves an empty text.
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        text.truncate(dash);
    return vb::Trim(text);
}

QString Align_Right(const QString& text, int n)
{
    // As vb::Trim, without a copy: reports align tens of thousands of fields.
    qsizetype first = 0, end = text.size();
    while (first < end && text[first] == QLatin1Char(' '))
        ++first;
    while (end > first && text[end - 1] == QLatin1Char(' '))
        --end;
    const qsizetype size = end - first;
    // An untrimmed text that already fits is returned as it is, sharing its data.
    if (size >= n)
        return size == text.size() ? text : text.mid(first, size);
    QString out(n, QLatin1Char(' '));
    std::copy(text.cbegin() + first, text.cbegin() + end, out.begin() + (n - size));
    return out;
}

QString Align_Left(const QString& text, int n)
{
    // Guards the padding below against a negative length.
    if (n <= 0)
        return {};
    const QString trimmed = vb::Trim(text);
    if (trimmed.size() >= n)
        return trimmed.left(n);
    return trimmed + QString(n - trimmed.size(), QLatin1Char(' '));
}

QString Put_InField(const QString& fieldTemplate, QString& value, int n)
{
    value = vb::Trim(value);
    if (n <= 0)
        return {};
    QString field = fieldTemplate + QString(n, QLatin1Char(' '));
    // For ("000", "5", 3) the field is "000" plus three blanks and start is 2, giving "005". A
    // value longer than n starts at 0 and loses its right end.
    const qsizetype start = std::max<qsizetype>(0, n - value.size());
    // Overwrite in place: characters beyond the field's end are dropped.
    const qsizetype count = std::min(value.size(), field.size() - start);
    field.replace(start, count, value.left(count));
    return field.left(n);
}

QString Put_InField(const QString& fieldTemplate, const QString& value, int n)
{
    QString copy = value;
    return Put_InField(fieldTemplate, copy, n);
}

}  // namespace doc
