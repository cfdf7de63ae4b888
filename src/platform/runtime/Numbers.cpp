/*
 * Turns numbers into text and text into numbers by the old runtime's rules. On the way out a value
 * is first rounded to a sign, a digit string and a decimal exponent; the plain form or a format
 * mask is then laid over those digits, so no later step does binary arithmetic. On the way in, Val
 * reads as much of the text as makes sense and takes only "." as the point, while CDbl wants the
 * whole text to be a number in the locale; the integer conversions round first and check the range
 * afterwards. Failures go out through raise, and the code behind each such call counts on it not
 * returning. The only state kept between calls is a small list of parsed masks, one per thread.
 */
#include "platform/runtime/Numbers.h"

#include "platform/runtime/VbError.h"

#include <cctype>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vb {

namespace {

// Each precision is used twice: to round the digits in toDecimal and as the limit in plainDigits
// beyond which the exponent form is used. Both must be the same number, or the fixed form would
// show zeros in places the rounding had already given up.
constexpr int kDoubleDigits = 15;
constexpr int kSingleDigits = 7;

// A number as decimal digits: value = 0.digits × 10^point.
struct Decimal {
    // Set only for a value other than zero, so -0.0 prints like 0. The value may still be rounded
    // to zero by a mask later, which formatDecimal checks for itself.
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty for zero
    // Where the decimal point falls, counted from the left end of digits: 12.5 is "125" with point
    // 2, 1200 is "12" with point 4, 0.05 is "5" with point -1.
    int point = 0;
};

// The value rounded to the given number of significant digits, as the
// runtime kept doubles (15) and singles (7).
Decimal toDecimal(double value, int precision)
{
    // Infinity and NaN have no digits: to_chars would write "inf" or "nan", and the search for the
    // "e" below would go astray.
    if (!std::isfinite(value))
        raise(err::Overflow);
    Decimal d;
    if (value == 0.0)
        return d;
    d.negative = value < 0;
    char buf[64];
    // Scientific form has one digit before the point, so precision - 1 decimals give precision
    // significant digits. 12.5 at 15 digits becomes "1.25000000000000e+01". The longest such text,
    // with a three-digit exponent, is far shorter than the buffer.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                   precision - 1);
    // Read in place: a string of the text would cost an allocation per number.
    const char* const end = res.ptr;
    const char* const e = std::find(static_cast<const char*>(buf), end, 'e');
    for (const char* c = buf; c < e; ++c) {
        if (*c != '.')
            d.digits.push_back(*c);
    }
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so "e+01" is read from behind the plus and
    // "e-05" from the minus. The end has to be passed along because to_chars writes no closing
    // NUL.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    // plainDigits compares the number of digits with the point to see whether decimals are left,
    // so trailing zeros must go: 12.0 has to arrive as "12", not as "12000".
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // to_chars puts the point behind the first digit, Decimal in front of it, hence the one added:
    // 1.25e+01 is 0.125 × 10^2.
    d.point = exponent + 1;
    return d;
}

Decimal toDecimal(long long value)
{
    Decimal d;
    if (value == 0)
        return d;
    d.negative = value < 0;
    // Negated as an unsigned number, because the smallest long long has no positive counterpart
    // and negating it as signed would overflow.
    const unsigned long long magnitude = d.negative ? 0ull - static_cast<unsigned long long>(value)
                                                    : static_cast<unsigned long long>(value);
    d.digits = std::to_string(magnitude);
    // Must be taken before the trailing zeros are dropped: 1200 has four digits, so point is 4
    // although only "12" stays.
    d.point = int(d.digits.size());
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// The digits of a number without its sign, in the runtime's plain form:
// fixed notation while the exponent lies from -4 to precision - 1, otherwise
// "1.5E+20".
QString plainDigits(const Decimal& d, int precision, const QString& point, bool zeroBeforePoint)
{
    if (d.digits.empty())
        return QStringLiteral("0");
    // The exponent of the form with one digit before the point. With 15 digits, 123456789012345
    // has exponent 14 and stays fixed, 1E+15 does not; 0.0001 has exponent -4 and stays fixed,
    // 0.00001 becomes "1E-05".
    const int exponent = d.point - 1;
    const QString digits = QString::fromLatin1(d.digits.data(), qsizetype(d.digits.size()));
    const int n = int(digits.size());
    if (exponent < -4 || exponent >= precision) {
        QString text = digits.left(1);
        if (n > 1)
            text += point + digits.mid(1);
        text += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        // At least two exponent digits; a three-digit exponent is kept whole.
        text += QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
        return text;
    }
    // Smaller than 0.1 or just below 1: -point zeros stand between the point and the digits. 0.05
    // (digits "5", point -1) gives ".05", or "0.05" when the zero is asked for.
    if (d.point <= 0)
        return (zeroBeforePoint ? QStringLiteral("0") : QString()) + point
            + QString(-d.point, QLatin1Char('0')) + digits;
    if (d.point >= n)
        return digits + QString(d.point - n, QLatin1Char('0'));
    return digits.left(d.point) + point + digits.mid(d.point);
}

QString strOf(const Decimal& d, int precision)
{
    // The sign takes one column in either case, a blank for zero and positive numbers. The zero
    // before the point is left out, so 0.5 becomes " .5" and -0.5 becomes "-.5".
    const QString sign = d.negative ? QStringLiteral("-") : QStringLiteral(" ");
    return sign + plainDigits(d, precision, QStringLiteral("."), false);
}

QString cstrOf(const Decimal& d, int precision, const QLocale& locale)
{
    const QString sign = d.negative ? QStringLiteral("-") : QString();
    return sign + plainDigits(d, precision, locale.decimalPoint(), true);
}

// --- format masks ---

struct Token {
    // Only the first "." of a mask is a Point and only a "," ahead of it is a Comma; later ones
    // are literal text. formatDecimal relies on this when it splits the tokens at one point.
    enum Kind { Zero, Hash, Point, Comma, Literal } kind;
    QString text;
};

std::vector<Token> parseMask(const QString& mask)
{
    std::vector<Token> tokens;
    bool pointSeen = false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char('0')) {
            tokens.push_back({Token::Zero, {}});
        } else if (c == QLatin1Char('#')) {
            tokens.push_back({Token::Hash, {}});
        } else if (c == QLatin1Char('.') && !pointSeen) {
            pointSeen = true;
            tokens.push_back({Token::Point, {}});
        } else if (c == QLatin1Char(',') && !pointSeen) {
            tokens.push_back({Token::Comma, {}});
        } else if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            // The increment inside the index skips the escaped character, so "\0" shows a zero
            // instead of opening a digit place. A backslash at the very end has nothing to escape
            // and falls through to stand for itself.
            tokens.push_back({Token::Literal, QString(mask[++i])});
        } else if (c == QLatin1Char('"')) {
            const qsizetype end = mask.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is not closed runs to the end of the mask. Setting i to the closing
            // quote below lets the loop step over it.
            const qsizetype stop = end < 0 ? mask.size() : end;
            tokens.push_back({Token::Literal, mask.mid(i + 1, stop - i - 1)});
            i = stop;
        } else {
            tokens.push_back({Token::Literal, QString(c)});
        }
    }
    return tokens;
}

bool isDigitPlace(const Token& t)
{
    return t.kind == Token::Zero || t.kind == Token::Hash;
}

// Adds one to a string of decimal digits; returns false when it carried out
// of the leftmost digit (the caller then puts a "1" in front).
bool incrementDigits(std::string& digits)
{
    // Runs from the last digit to the left and turns each 9 into 0 until a digit can take the one:
    // "129" becomes "130". "99" becomes "00" and returns false, as does an empty string, for which
    // the caller's "1" is then the whole result.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == '9') {
            *it = '0';
        } else {
            ++*it;
            return true;
        }
    }
    return false;
}

// A mask taken apart once: reports format thousands of numbers with the
// same few masks.
struct ParsedMask {
    QString mask;
    std::vector<Token> tokens;
    std::size_t pointAt = 0;  // index of the decimal point, tokens.size() when none
    int decimals = 0;         // digit places after the point
    int requiredDecimals = 0; // up to the last "0" place after the point
    int places = 0;           // digit places before the point
    bool grouping = false;    // a "," before the point
    // Digit places only, "#" before "0" ahead of the point: the whole part is
    // its digits after as many "0" as the zero places exceed them.
    bool plain = false;
    int zeroPlaces = 0;       // "0" places before the point
};

ParsedMask parsedMaskOf(const QString& mask)
{
    ParsedMask m;
    m.mask = mask;
    m.tokens = parseMask(mask);
    const std::vector<Token>& tokens = m.tokens;
    m.pointAt = tokens.size();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Point) {
            m.pointAt = i;
            break;
        }
    }
    for (std::size_t i = m.pointAt; i < tokens.size(); ++i) {
        if (isDigitPlace(tokens[i])) {
            ++m.decimals;
            // Takes the running count, not a count of zeros, so a "#" ahead of a "0" is required
            // too: "0.0#" requires one decimal, "0.#0" both.
            if (tokens[i].kind == Token::Zero)
                m.requiredDecimals = m.decimals;
        }
    }
    for (std::size_t i = 0; i < m.pointAt; ++i) {
        if (isDigitPlace(tokens[i]))
            ++m.places;
        else if (tokens[i].kind == Token::Comma)
            m.grouping = true;
    }
    m.plain = true;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i == m.pointAt)
            continue;
        // zeroPlaces still counts only the tokens to the left here, so the step below must stay
        // behind this test. "##00" is plain; "0#" is not, because its missing digits would need a
        // zero in one place and nothing in the next. Literals and commas also rule the short way
        // out.
        if (!isDigitPlace(tokens[i]) || (i < m.pointAt && tokens[i].kind == Token::Hash && m.zeroPlaces > 0))
            m.plain = false;
        if (i < m.pointAt && tokens[i].kind == Token::Zero)
            ++m.zeroPlaces;
    }
    return m;
}

// The last few masks of this thread, the newest first.
const ParsedMask& parsedMask(const QString& mask)
{
    constexpr std::size_t kKept = 8;
    thread_local std::vector<ParsedMask> kept;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].mask == mask) {
            // Moves the mask that was found to the front and the ones before it back by one, so
            // the last entry is the one unused for longest and is the one dropped when the list is
            // full.
            if (i > 0)
                std::rotate(kept.begin(), kept.begin() + std::ptrdiff_t(i), kept.begin() + std::ptrdiff_t(i) + 1);
            return kept.front();
        }
    }
    if (kept.size() == kKept)
        kept.pop_back();
    kept.insert(kept.begin(), parsedMaskOf(mask));
    // The reference points into the vector and holds only until the next call on this thread,
    // which may move or drop entries. formatDecimal asks once and must not format another number
    // while it uses the result.
    return kept.front();
}

QString formatDecimal(const Decimal& d, const QString& mask, const QLocale& locale)
{
    const ParsedMask& parsed = parsedMask(mask);
    const std::vector<Token>& tokens = parsed.tokens;
    const std::size_t pointAt = parsed.pointAt;
    const int decimals = parsed.decimals;
    const int requiredDecimals = parsed.requiredDecimals;

    // Whole and decimal digits, rounded to the mask's decimals, halves away
    // from zero.
    std::string whole;
    std::string fraction;
    if (d.point > 0) {
        whole = d.digits.substr(0, std::min<std::size_t>(d.digits.size(), std::size_t(d.point)));
        // Puts back the zeros that Decimal leaves out: digits "12" with point 4 give "1200".
        whole.resize(std::size_t(d.point), '0');
        fraction = d.digits.size() > std::size_t(d.point) ? d.digits.substr(std::size_t(d.point)) : std::string();
    } else if (!d.digits.empty()) {
        fraction = std::string(std::size_t(-d.point), '0') + d.digits;
    }
    // Looks at decimal digits already rounded to the value's precision, not at the binary value.
    // 1.005, stored slightly below that, arrives as "1005" with point 1, so its third decimal is a
    // 5 and "0.00" gives 1.01.
    const bool roundUp = fraction.size() > std::size_t(decimals) && fraction[std::size_t(decimals)] >= '5';
    fraction.resize(std::size_t(decimals), '0');
    if (roundUp) {
        // Whole and decimal digits are joined so that a carry can cross the point. 9.995 with two
        // decimals: "9" and "99" join to "999", turn into "000", get a "1" in front, and split
        // into "10" and "00".
        std::string all = whole + fraction;
        if (!incrementDigits(all))
            all.insert(all.begin(), '1');
        whole = all.substr(0, all.size() - fraction.size());
        fraction = all.substr(all.size() - fraction.size());
    }
    const auto firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? std::string() : whole.substr(firstNonZero);
    // Asked after rounding, so that -0.001 under "0.00" shows no minus sign before its zeros.
    const bool zero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;

    // Whole part: digits fill the places from the right; the leftmost place
    // takes every digit left over.
    if (parsed.plain) {
        // Negative when the number is longer than the mask, and then nothing is padded. "000"
        // shows 5 as "005" and 1234 in full. A whole part of zero is an empty string, so "0" pads
        // it to one zero and "#" shows nothing.
        const int missing = parsed.zeroPlaces - int(whole.size());
        QString out;
        out.reserve(qsizetype(whole.size() + fraction.size()) + std::max(missing, 0) + 2);
        if (d.negative && !zero)
            out += QLatin1Char('-');
        if (missing > 0)
            out += QString(missing, QLatin1Char('0'));
        out += QLatin1String(whole.data(), qsizetype(whole.size()));
        if (parsed.pointAt < tokens.size()) {
            std::size_t shown = fraction.size();
            while (shown > std::size_t(requiredDecimals) && fraction[shown - 1] == '0')
                --shown;
            // The point is written whenever the mask has one, even if every optional decimal was
            // dropped.
            out += locale.decimalPoint();
            out += QLatin1String(fraction.data(), qsizetype(shown));
        }
        return out;
    }
    const int places = parsed.places;
    const bool grouping = parsed.grouping;
    const QString wholeDigits = QString::fromLatin1(whole.data(), qsizetype(whole.size()));
    QString out;
    if (grouping) {
        // Groups of three with the locale's separator over all whole digits.
        QString digits;
        int place = 0;
        for (std::size_t i = 0; i < pointAt; ++i) {
            if (!isDigitPlace(tokens[i]))
                continue;
            // Index of the digit that belongs in this place, counted so that the last place gets
            // the last digit; negative while the number is shorter than the mask. With "#,##0" and
            // 1234567 the first place gets k = 3: the three digits to its left go out first, then
            // the "4".
            const int k = int(wholeDigits.size()) - (places - place);
            if (place == 0 && k > 0)
                digits += wholeDigits.left(k);
            if (k >= 0)
                digits += wholeDigits[k];
            else if (tokens[i].kind == Token::Zero)
                digits += QLatin1Char('0');
            ++place;
        }
        // Works from the right, so an insertion does not shift the positions still to come.
        // "1234567" is split at 4 and then at 1; stopping at 0 keeps a separator from leading the
        // number. Zeros padded in by the mask are grouped as well.
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, locale.groupSeparator());
        bool digitsOut = false;
        for (std::size_t i = 0; i < pointAt; ++i) {
            if (tokens[i].kind == Token::Literal) {
                out += tokens[i].text;
            } else if (isDigitPlace(tokens[i]) && !digitsOut) {
                // The grouped number goes out in one piece at the first digit place; a literal
                // between later places therefore follows it.
                out += digits;
                digitsOut = true;
            }
        }
    } else {
        int place = 0;
        for (std::size_t i = 0; i < pointAt; ++i) {
            const Token& t = tokens[i];
            if (t.kind == Token::Literal) {
                out += t.text;
                continue;
            }
            // The same index as in the grouped case, but each digit goes straight to its place, so
            // literals can stand between digits: "00-00" shows 1234 as "12-34" and 12345 as
            // "123-45".
            const int k = int(wholeDigits.size()) - (places - place);
            if (place == 0 && k > 0)
                out += wholeDigits.left(k);
            if (k >= 0)
                out += wholeDigits[k];
            else if (t.kind == Token::Zero)
                out += QLatin1Char('0');
            ++place;
        }
        if (places == 0)
            out += wholeDigits;
    }

    // Decimal part: trailing zeros beyond the last "0" place are dropped.
    if (pointAt < tokens.size()) {
        std::size_t shown = fraction.size();
        while (shown > std::size_t(requiredDecimals) && fraction[shown - 1] == '0')
            --shown;
        out += locale.decimalPoint();
        std::size_t place = 0;
        for (std::size_t i = pointAt + 1; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            if (isDigitPlace(t)) {
                if (place < shown)
                    out += QLatin1Char(fraction[place]);
                // Counted for dropped digits too, so place stays in step with the fraction while
                // literals behind it, such as a unit, are still written.
                ++place;
            } else if (t.kind == Token::Point || t.kind == Token::Comma) {
                out += t.kind == Token::Point ? QStringLiteral(".") : QStringLiteral(",");
            } else {
                out += t.text;
            }
        }
    }
    // Put in front at the end, so the minus sign stands before any literal text the mask begins
    // with.
    if (d.negative && !zero)
        out.prepend(QLatin1Char('-'));
    return out;
}

bool isNamed(const QString& mask, QLatin1StringView name)
{
    return mask.size() == name.size() && mask.compare(name, Qt::CaseInsensitive) == 0;
}

QString formatAny(const Decimal& d, int precision, const QString& mask, const QLocale& locale)
{
    if (isNamed(mask, QLatin1StringView("Fixed")))
        return formatDecimal(d, QStringLiteral("0.00"), locale);
    if (isNamed(mask, QLatin1StringView("General Number")))
        return cstrOf(d, precision, locale);
    return formatDecimal(d, mask, locale);
}

// Blanks, tabs and line feeds do not count for Val, wherever they stand.
std::string valChars(const QString& text)
{
    std::string s;
    s.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n')
            continue;
        // A character outside ASCII becomes one that no number contains, so reading stops there.
        // Cutting it to its low byte could forge a digit: U+0130 would turn into "0".
        s.push_back(u < 0x80 ? char(u) : '\x7f');
    }
    return s;
}

double valRadix(const std::string& s, std::size_t from, int radix)
{
    unsigned long long value = 0;
    std::size_t i = from;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0 || digit >= radix)
            break;
        value = value * unsigned(radix) + unsigned(digit);
        // Checked after every digit, so value stays within 32 bits before the next multiplication
        // and cannot wrap, however long the text is.
        if (value > 0xFFFFFFFFull)
            raise(err::Overflow);
    }
    // Like the runtime's literals: up to 16 bits is an Integer, up to 32 a Long.
    if (value <= 0xFFFF)
        return double(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    return double(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

double rounded(double value)
{
    // NaN must be stopped here, since the callers' range comparisons are all false for it.
    // Infinity passes through and fails those comparisons.
    if (std::isnan(value))
        raise(err::Overflow);
    // 2.5 becomes 2 and 3.5 becomes 4, unlike the masks, which round halves away from zero.
    return std::nearbyint(value);  // the default rounding mode: halves to even
}

}  // namespace

QString Str(double value)
{
    return strOf(toDecimal(value, kDoubleDigits), kDoubleDigits);
}

QString Str(float value)
{
    // Widening to double is exact but brings out the single's binary remainder; rounding to seven
    // digits removes it, so 0.1f gives " .1".
    return strOf(toDecimal(double(value), kSingleDigits), kSingleDigits);
}

QString Str(long long value)
{
    // A long long has at most 19 digits, so with a limit of 20 it does not reach the exponent
    // form.
    return strOf(toDecimal(value), 20);
}

QString Str(bool value)
{
    return value ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
}

QString CStr(double value, const QLocale& locale)
{
    return cstrOf(toDecimal(value, kDoubleDigits), kDoubleDigits, locale);
}

QString CStr(float value, const QLocale& locale)
{
    return cstrOf(toDecimal(double(value), kSingleDigits), kSingleDigits, locale);
}

double Val(const QString& text)
{
    const std::string s = valChars(text);
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'h' || s[1] == 'H')
            return valRadix(s, 2, 16);
        if (s[1] == 'o' || s[1] == 'O')
            return valRadix(s, 2, 8);
    }
    // Sign, digits, one point, then an exponent only when digits follow it.
    std::string number;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        number.push_back(s[i++]);
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        number.push_back(s[i++]);
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        number.push_back(s[i++]);
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            number.push_back(s[i++]);
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        // The exponent is read ahead with its own index and joined only when complete, so "12e"
        // and "12e+" are both 12. The letter is stored as "e" even for "d", because from_chars
        // knows no other.
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent.push_back(s[j++]);
        bool expDigits = false;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            exponent.push_back(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    // from_chars does not accept a leading plus. The text cannot be empty here, since at least one
    // digit was found.
    const char* first = number.data();
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto res = std::from_chars(first, number.data() + number.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small is zero; too large is the runtime's overflow.
        const auto e = number.find('e');
        if (e != std::string::npos && number[e + 1] == '-')
            return 0.0;
        raise(err::Overflow);
    }
    return value;
}

double CDbl(const QString& text, const QLocale& locale)
{
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    // The whole text must be a number, so "12 kg" or an empty text is a type mismatch where Val
    // would give 12 or 0. A number too large for a double gets the same error, not an overflow.
    if (!ok || !std::isfinite(value))
        raise(err::TypeMismatch);
    return value;
}

std::int16_t CInt(double value)
{
    const double r = rounded(value);
    // Tested after rounding: 32767.4 still fits, 32767.5 rounds to 32768 and overflows, and
    // -32768.5 rounds to the even -32768 and fits. The cast below is only defined within this
    // range.
    if (r < -32768.0 || r > 32767.0)
        raise(err::Overflow);
    return static_cast<std::int16_t>(r);
}

std::int32_t CLng(double value)
{
    const double r = rounded(value);
    if (r < -2147483648.0 || r > 2147483647.0)
        raise(err::Overflow);
    return static_cast<std::int32_t>(r);
}

float CSng(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        raise(err::Overflow);
    return static_cast<float>(value);
}

std::int16_t CInt(const QString& text, const QLocale& locale)
{
    // Going through CDbl means a text with decimals is accepted and rounded to even, and that the
    // call can raise a type mismatch as well as an overflow.
    return CInt(CDbl(text, locale));
}

std::int32_t CLng(const QString& text, const QLocale& locale)
{
    return CLng(CDbl(text, locale));
}

QString Format(double value, const QString& mask, const QLocale& locale)
{
    return formatAny(toDecimal(value, kDoubleDigits), kDoubleDigits, mask, locale);
}

QString Format(float value, const QString& mask, const QLocale& locale)
{
    // The single is cut to seven digits before the mask is applied, so a mask with more decimals
    // shows zeros after them instead of the binary remainder.
    return formatAny(toDecimal(double(value), kSingleDigits), kSingleDigits, mask, locale);
}

QString Format(long long value, const QString& mask, const QLocale& locale)
{
    return formatAny(toDecimal(value), 20, mask, locale);
}

}  // namespace vb
