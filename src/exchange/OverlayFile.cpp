/*
 * Turns the bytes of an overlay file into keyed lines and reads numbers out of their values.
 * overlayLines decodes and splits the bytes, has overlayKey classify each line and cuts off the
 * value. Values stay text until a caller passes them to overlayNumber or overlayCoordinate, which
 * share one parser. An unknown line gets the key None, and an unreadable number gives 0.
 */
#include "exchange/OverlayFile.h"

#include "platform/runtime/Cp1252.h"
#include "platform/runtime/FileOps.h"

#include <charconv>
#include <cmath>
#include <string>

namespace exchange {

namespace {

// True for an empty text too, which lets a bare "XKoord" through.
bool digitsOnly(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}  // namespace

OverlayKey overlayKey(const QString& line)
{
    // Section lines are tested first, as they need no "=".
    if (line.startsWith(QLatin1String("[Overlay")))
        return OverlayKey::Overlay;
    if (line.startsWith(QLatin1String("[Symbol")))
        return OverlayKey::Symbol;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return OverlayKey::None;
    const QString key = line.left(eq).trimmed();
    static const struct {
        const char* name;
        OverlayKey key;
    } keys[] = {
        {"Typ", OverlayKey::Typ},   {"Col", OverlayKey::Col},     {"Area", OverlayKey::Area},
        {"Size", OverlayKey::Size}, {"Font", OverlayKey::Font},   {"Text", OverlayKey::Text},
        {"Width", OverlayKey::Width}, {"Height", OverlayKey::Height},
    };
    // Whole-key, case-sensitive match: "Typ0" or "typ" ends as None.
    for (const auto& k : keys)
        if (key == QLatin1String(k.name))
            return k.key;
    if (key.startsWith(QLatin1String("XKoord")) && digitsOnly(QStringView(key).mid(6)))
        return OverlayKey::XKoord;
    if (key.startsWith(QLatin1String("YKoord")) && digitsOnly(QStringView(key).mid(6)))
        return OverlayKey::YKoord;
    return OverlayKey::None;
}

std::vector<OverlayLine> overlayLines(const QByteArray& bytes)
{
    std::vector<OverlayLine> out;
    const QStringList lines = vb::splitLines(vb::cp1252::decode(bytes));
    out.reserve(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        OverlayLine l;
        l.key = overlayKey(lines[i]);
        l.fileLine = int(i + 1);
        l.text = lines[i];
        const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
        l.hasValue = eq >= 0;
        // Later "=" signs and blanks stay in the value: "Text= a=b" gives " a=b".
        if (l.hasValue)
            l.value = lines[i].mid(eq + 1);
        out.push_back(std::move(l));
    }
    return out;
}

bool overlayCoordinate(const QString& value, double& number)
{
    number = 0;
    std::string s;
    for (QChar c : value) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        // The cast to char below holds only for ASCII, so the number ends here.
        if (c.unicode() > 127)
            break;
        s += char(c.unicode());
    }
    // from_chars reads the same whatever the locale; it takes no "+" and
    // would take "inf" and "nan", which the file's numbers never are.
    size_t at = 0;
    bool negative = false;
    // The sign is stepped over here and applied at the end; a second one, as in "--5", fails the
    // next test.
    if (at < s.size() && (s[at] == '+' || s[at] == '-'))
        negative = s[at++] == '-';
    if (at >= s.size() || !((s[at] >= '0' && s[at] <= '9') || s[at] == '.'))
        return false;
    double v = 0;
    // Stops at the first character that does not fit: "1 234,5" arrives as "1234,5" and gives
    // 1234.
    const auto r = std::from_chars(s.data() + at, s.data() + s.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(v))
        return false;
    number = negative ? -v : v;
    return true;
}

double overlayNumber(const QString& value)
{
    double v = 0;
    // The result can be ignored because v is 0 after a failure.
    overlayCoordinate(value, v);
    return v;
}

}  // namespace exchange
