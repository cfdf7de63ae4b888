/*
 * Converts between Windows-1252 bytes and UTF-16 one unit at a time, so text and bytes have equal
 * length. Both directions share one table for 0x80..0x9F; every other byte has the number of its
 * character. The whole-string functions build on the single-character ones, and the encoder stops
 * at the first character without a byte.
 */
#include "platform/runtime/Cp1252.h"

#include "platform/runtime/VbError.h"

#include <array>

namespace vb::cp1252 {

namespace {
// 0x80..0x9F; the undefined bytes keep their C1 control character.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}  // namespace

QChar toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHigh[byte - 0x80]);
    return QChar(char16_t(byte));
}

int fromUnicode(char16_t ch)
{
    // Units 0x80..0x9F are left to the table search, because those bytes mostly stand for other
    // characters.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < 32; ++i) {
        // U+20AC sits at index 0 and gives 0x80; U+0081 sits at index 1 and gives 0x81. U+0080 is
        // not in the table, so it ends in -1.
        if (kHigh[i] == ch)
            return 0x80 + i;
    }
    return -1;
}

QString decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = toUnicode(static_cast<unsigned char>(bytes[i]));
    return text;
}

bool canEncode(QStringView text, qsizetype* firstBad)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (fromUnicode(text[i].unicode()) < 0) {
            if (firstBad)
                *firstBad = i;
            return false;
        }
    }
    if (firstBad)
        *firstBad = -1;
    return true;
}

QByteArray encode(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = fromUnicode(text[i].unicode());
        if (b < 0) {
            // A surrogate pair is one character to the user.
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size()
                && text[i + 1].isLowSurrogate();
            const QString ch = text.mid(i, pair ? 2 : 1).toString();
            // The number shown is that of the whole character: the pair D83D DE00 is reported as
            // U+1F600, while a lone surrogate is reported by its own value. Short numbers are
            // padded to four digits, so 0x101 reads U+0101.
            const char32_t code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
            const QString hex = QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            raise(err::InvalidCall,
                  QStringLiteral("Das Zeichen \u201E%1\u201C (U+%2) kann in einer Windows-1252-Textdatei "
                                 "nicht gespeichert werden.")
                      .arg(ch, hex));
        }
        bytes[i] = char(b);
    }
    return bytes;
}

}  // namespace vb::cp1252
