/*
 * Wraps Qt's 0-based string calls in 1-based functions that check their arguments first and raise
 * InvalidCall. Positions count QString's UTF-16 units.
 */
#include "platform/runtime/Strings.h"

#include "platform/runtime/Cp1252.h"
#include "platform/runtime/VbError.h"

namespace vb {

QString Chr(int code)
{
    if (code < 0 || code > 255)
        raise(err::InvalidCall);
    return QString(cp1252::toUnicode(static_cast<unsigned char>(code)));
}

int Asc(const QString& text)
{
    if (text.isEmpty())
        raise(err::InvalidCall);
    const int code = cp1252::fromUnicode(text[0].unicode());
    if (code < 0)
        raise(err::InvalidCall);
    return code;
}

QString Left(const QString& text, int n)
{
    // Qt's own left returns the whole text for a negative count, so the check has to come first.
    if (n < 0)
        raise(err::InvalidCall);
    return text.left(n);
}

QString Right(const QString& text, int n)
{
    if (n < 0)
        raise(err::InvalidCall);
    return text.right(n);
}

QString Mid(const QString& text, int start)
{
    if (start < 1)
        raise(err::InvalidCall);
    // For "abc", start 3 gives "c" and start 4 gives an empty text, not an error.
    if (start > text.size())
        return {};
    return text.mid(start - 1);
}

QString Mid(const QString& text, int start, int length)
{
    if (start < 1 || length < 0)
        raise(err::InvalidCall);
    if (start > text.size())
        return {};
    return text.mid(start - 1, length);
}

QString Trim(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text[first] == QLatin1Char(' '))
        ++first;
    while (end > first && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(first, end - first);
}

int InStr(const QString& text, const QString& what, Compare compare)
{
    return InStr(1, text, what, compare);
}

int InStr(int start, const QString& text, const QString& what, Compare compare)
{
    if (start < 1)
        raise(err::InvalidCall);
    // Tested before the empty search text, so two empty texts give 0 and not start.
    if (text.isEmpty())
        return 0;
    if (what.isEmpty())
        return start <= text.size() + 1 ? start : 0;
    if (start > text.size())
        return 0;
    const Qt::CaseSensitivity cs = compare == Compare::Text ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Not found is -1 in Qt and becomes 0 here. Searching "abcabc" for "c" from 4 starts at index
    // 3, finds index 5 and returns 6.
    return int(text.indexOf(what, start - 1, cs)) + 1;
}

}  // namespace vb
