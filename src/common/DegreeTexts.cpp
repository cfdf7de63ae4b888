/*
 * Converts angles between decimal degrees and degree-minute-second texts, and reads angles as a
 * user typed them. latitudeText and longitudeText pass through signedText, which hands
 * Grad_DecToGMS an absolute value and puts the sign in front itself; Grad_GMSToDec goes the other
 * way, and Complete_GMSText shortens a finished text. Both converters run their fallible steps
 * through vb::Steps and leave the last answer in vb::nMsgAnswer, so a call to either overwrites
 * that shared value. readDegrees stands apart: it asks nothing and reports a bad text in its
 * return value.
 */
#include "common/DegreeTexts.h"

#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"

#include <QRegularExpression>

#include <cmath>

namespace degrees {

namespace {

// Writes `field` over the template from position `pos` (1-based), as many
// characters as the field has.
void writeAt(QString& tmpl, int pos, const QString& field)
{
    // The template is still empty when the user went on after the kind letter was refused; there
    // are no columns to write into then.
    if (tmpl.isEmpty())
        return;
    tmpl.replace(pos - 1, std::min<qsizetype>(field.size(), tmpl.size() - (pos - 1)), field);
}

// Rounds to 7 decimals, halves to even, as the runtime's Round did.
double round7(double value)
{
    // nearbyint follows the current floating-point rounding mode, which is half to even unless
    // something changes it.
    return std::nearbyint(value * 1e7) / 1e7;
}

QString swapFirst(const QString& text, QChar from, QChar to)
{
    QString copy = text;
    const qsizetype p = copy.indexOf(from);
    if (p >= 0)
        copy[p] = to;
    return copy;
}

// The sign as a prefix, then the absolute value in decimal degrees or as a
// GMS text of its own, which never carries a sign.
QString signedText(double value, const QString& minus, const QString& plus, QChar kind, const QString& decMask,
                   bool decimal)
{
    QString body;
    vb::ignoreErrors([&] {
        const double a = std::fabs(value);
        body = decimal ? vb::Format(a, decMask)
                       : Grad_DecToGMS(QString(kind) + vb::Format(a, QStringLiteral("###.########")));
    });
    // Zero takes the plus prefix, since only values below zero count as negative.
    return (value < 0 ? minus : plus) + body;
}

}  // namespace

// Fills a fixed-column template: degrees first, then minutes at column 5 and seconds at column 8.
// "y+52,5" gives degrees 52 and a fraction of 0.5, that is 1800 seconds or 30 minutes, and so "+
// 52°30'00,00¨". Each early return hands back the template as filled so far, so zero minutes or
// seconds need no writing.
QString Grad_DecToGMS(const QString& text, int mode)
{
    vb::Steps step(0);
    step.withTitle(QStringLiteral("Fehler: Dezimale geografische Koordinaten in das GMS-Format umwandeln"))
        .withText([](const vb::VbError& e) { return e.description(); });
    const QString cr = QStringLiteral("\r");
    QChar kind;
    QString sign = QStringLiteral(" ");
    QString number;
    QString tmpl;
    bool hasComma = false;
    double value = 0;
    int degrees = 0;
    double seconds = 0;

    // Every exit goes through here, so the answer is stored even on an early return. Leaving gives
    // an empty text, whatever the template holds by then.
    auto result = [&]() -> QString {
        vb::nMsgAnswer = step.lastAnswer();
        return step.left() ? QString() : vb::Trim(sign + tmpl);
    };

    step([&] {
        kind = text.isEmpty() ? QChar() : text[0];
        if (kind != QLatin1Char('x') && kind != QLatin1Char('y'))
            throw vb::VbError(5020, QStringLiteral("Längen- oder Breitengrad?") + cr + text);
    });
    if (step.left())
        return result();
    int p = vb::InStr(text, QStringLiteral("+"));
    if (p == 0)
        p = vb::InStr(text, QStringLiteral("-"));
    if (p > 0) {
        sign = text.mid(p - 1, 1);
    } else {
        // Without a sign the number starts right after the kind letter, at position 2.
        p = 2;
    }
    number = text.mid(p - 1);
    const qsizetype comma = number.indexOf(QLatin1Char(','));
    hasComma = comma >= 0;
    if (hasComma)
        number[comma] = QLatin1Char('.');
    bool stop = false;
    step([&] {
        value = vb::Val(number);
        // A zero written without a comma ends here with no template, so only the sign is left;
        // "x0,0" has a comma and goes on to a full zero text.
        if (!hasComma && value == 0)
            stop = true;
        else
            degrees = vb::CInt(std::trunc(std::fabs(value)));
    });
    if (step.left())
        return result();
    if (stop)
        return result();

    const bool longitude = kind == QLatin1Char('x');
    const bool latitude = kind == QLatin1Char('y');
    // The limit is tested on whole degrees only. Setting degrees before the throw is what lets the
    // next step carry on with the limit when the user answers OK.
    step([&] {
        if (longitude && degrees > 180) {
            degrees = 180;
            throw vb::VbError(5000, QStringLiteral("Dezimalwert ist zu groß ") + cr +
                                        QStringLiteral("Höchstwert Länge = 180°") + cr + number);
        }
        if (latitude && degrees > 90) {
            degrees = 90;
            throw vb::VbError(5010, QStringLiteral("Dezimalwert ist zu groß ") + cr +
                                        QStringLiteral("Höchstwert Breite = 90°") + cr + number);
        }
    });
    if (step.left())
        return result();
    step([&] {
        if (longitude) {
            tmpl = QStringLiteral("000°00'00,00") + kSecondsMark;
            writeAt(tmpl, 1, vb::Format(degrees, QStringLiteral("000")));
        } else if (latitude) {
            // The leading blank stands in for the hundreds digit of a longitude, so minutes and
            // seconds sit at the same columns for both kinds.
            tmpl = QStringLiteral(" 00°00'00,00") + kSecondsMark;
            writeAt(tmpl, 2, vb::Format(degrees, QStringLiteral("#00")));
        }
    });
    if (step.left() || degrees - value == 0)
        return result();

    // The decimals: from the comma on; a number written with a point and no
    // comma has its decimals after the point, never its whole value.
    double fraction = 0;
    // The comma has already become a point in number, so the part from there on reads as ".5" and
    // is positive whatever the sign.
    step([&] {
        if (hasComma)
            fraction = vb::Val(number.mid(comma));
        else
            fraction = std::fabs(value) - std::trunc(std::fabs(value));
    });
    if (step.left() || fraction == 0)
        return result();
    seconds = fraction * 3600;
    if (seconds <= 0)
        return result();
    int minutes = 0;
    step([&] {
        // Minutes-only mode rounds to the nearest minute because no seconds follow to hold the
        // rest; otherwise the minutes are cut and the rest goes into the seconds.
        minutes = mode == kMinutesOnly ? vb::CInt(seconds / 60) : vb::CInt(std::trunc(seconds / 60));
    });
    if (step.left())
        return result();
    if (minutes > 0) {
        writeAt(tmpl, 5, vb::Format(minutes, QStringLiteral("00")));
        seconds -= minutes * 60.0;
    }
    if (mode != kMinutesOnly && seconds > 0)
        writeAt(tmpl, 8, vb::Format(seconds, QStringLiteral("00.00")));
    return result();
}

// Sums degrees, minutes / 60 and seconds / 3600, each cut out between its marks: "12°30'00,00¨"
// gives 12 + 0.5 + 0 = 12.5.
double Grad_GMSToDec(const QString& input)
{
    vb::Steps step(0);
    step.withTitle(QStringLiteral("Fehler: geogr. Koordinaten GMS->DEC-Format"))
        .withText([](const vb::VbError& e) { return e.description(); });
    QString text = input;
    double sign = 1;
    if (text.startsWith(QLatin1Char('-'))) {
        sign = -1;
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1Char('+'))) {
        text.remove(0, 1);
    }
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text[comma] = QLatin1Char('.');
    const int p = vb::InStr(text, QStringLiteral("°"));
    double result = 0;
    // With the sign removed, a degree field of up to three characters puts "°" at position 4 at
    // the latest. A later one means a decimal number such as "12.5°", which is read whole and not
    // rounded.
    if (p >= 5) {
        step([&] { result = vb::Val(text) * sign; });
        vb::nMsgAnswer = step.lastAnswer();
        return result;
    }
    auto done = [&] {
        vb::nMsgAnswer = step.lastAnswer();
        return result;
    };
    if (!step([&] { result = p > 0 ? vb::Val(text.left(p)) : 0; }))
        return done();
    // A text that ends with its degree sign has no more fields; the test on q below does the same
    // for the minutes mark.
    if (text.size() != p) {
        const int q = vb::InStr(text, QStringLiteral("'"));
        if (q > 0 && !step([&] { result += vb::Val(vb::Mid(text, p + 1, q - p - 1)) / 60; }))
            return done();
        if (text.size() != q) {
            int r = vb::InStr(text, QString(kSecondsMark));
            if (r < 2)
                r = vb::InStr(text, QStringLiteral("\""));
            // Without a minutes mark the seconds follow the degree sign.
            const int from = q > 0 ? q : p;
            if (r > 0 && !step([&] { result += vb::Val(vb::Mid(text, from + 1, r - from - 1)) / 3600; }))
                return done();
        }
    }
    // The sign is applied to the finished sum, so minutes and seconds count away from zero too:
    // "-12°30'" gives -12.5, not -11.5.
    step([&] { result = round7(result * sign); });
    return done();
}

// Works from the right, and a field is dropped only once the finer one has gone: " 52°30'00,00¨"
// becomes "52°30'", while " 52°00'30,00¨" keeps its zero minutes as "52°00'30¨".
QString Complete_GMSText(const QString& input)
{
    QString text = input;
    const int comma = vb::InStr(text, QStringLiteral(","));
    if (comma == 0 || text.mid(comma - 1, 3) != QLatin1String(",00"))
        return text;
    text = text.left(comma - 1) + kSecondsMark;
    const int minute = vb::InStr(text, QStringLiteral("'"));
    if (minute > 0 && text.mid(minute - 1, 3) == QLatin1String("'00")) {
        text = text.left(minute);
        const int degree = vb::InStr(text, QStringLiteral("°"));
        if (degree > 0 && text.mid(degree - 1, 3) == QStringLiteral("°00"))
            text = text.left(degree);
    }
    text = vb::Trim(text);
    // The length test keeps a lone "00°" from vanishing; it loses one zero below and ends as "0°".
    // With more behind it the field goes: "00°15'" becomes "15'".
    while (text.size() >= 4 && (text.startsWith(QStringLiteral("00°")) || text.startsWith(QStringLiteral("00'"))))
        text.remove(0, 3);
    if (text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    return text;
}

QString Punkt_Komma(const QString& text)
{
    return swapFirst(text, QLatin1Char('.'), QLatin1Char(','));
}

QString Komma_Punkt(const QString& text)
{
    return swapFirst(text, QLatin1Char(','), QLatin1Char('.'));
}

// Only a point counts as the separator, so "12,5" gives 0; a text with a decimal comma has to go
// through Komma_Punkt first.
std::int16_t Count_Decimals(const QString& text)
{
    const qsizetype p = text.indexOf(QLatin1Char('.'));
    return p < 0 ? std::int16_t(0) : std::int16_t(text.size() - p - 1);
}

// The blank after the sign makes up for the two-digit degrees, so latitude and longitude texts
// have equal length and match the layouts in referenceTemplate.
QString latitudeText(double value, bool decimal)
{
    return signedText(value, QStringLiteral("- "), QStringLiteral("+ "), QLatin1Char('y'), QStringLiteral("00.000000"),
                      decimal);
}

QString longitudeText(double value, bool decimal)
{
    return signedText(value, QStringLiteral("-"), QStringLiteral("+"), QLatin1Char('x'), QStringLiteral("000.000000"),
                      decimal);
}

QString referenceTemplate(const QString& kind)
{
    const QString mark(kSecondsMark);
    if (kind == QLatin1String("B_DEC"))
        return QStringLiteral("+ 00,000000");
    if (kind == QLatin1String("B_GMS"))
        return QStringLiteral("+ 00°00'00,00") + mark;
    if (kind == QLatin1String("L_DEC"))
        return QStringLiteral("+000,000000");
    if (kind == QLatin1String("L_GMS"))
        return QStringLiteral("+000°00'00,00") + mark;
    return {};
}

}  // namespace degrees

namespace degrees {

// Tries the decimal form first, then the degree form, and checks the range last. "12°55'30" gives
// 12 + 55/60 + 30/3600 = 12.925. On refusal value stays 0 and ok stays false, so callers must test
// ok before using it.
DegreeReading readDegrees(const QString& typed, bool latitude)
{
    DegreeReading r;
    const QString name = latitude ? QStringLiteral("Breite") : QStringLiteral("Länge");
    const QString subject = QStringLiteral("Die ") + name + QLatin1Char(' ') + typed.trimmed();
    // Decimal degrees, or degrees with minutes and perhaps seconds; the
    // seconds mark may be the program's own, a double quote or two quotes.
    static const QRegularExpression decimalForm(QStringLiteral("^([+-]?)\\s*([0-9]{1,3}(?:[.,][0-9]+)?|[.,][0-9]+)$"));
    // The seconds group is nested in the minutes group, so seconds are accepted only after
    // minutes; "12°" alone is valid.
    static const QRegularExpression gmsForm(QStringLiteral(
        "^([+-]?)\\s*([0-9]{1,3})\\s*\u00B0\\s*(?:([0-9]{1,2}(?:[.,][0-9]+)?)\\s*'"
        "\\s*(?:([0-9]{1,2}(?:[.,][0-9]+)?)\\s*(?:\u00A8|\"|'')?)?)?$"));
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        r.refusal = QStringLiteral("Die ") + name + QStringLiteral(" fehlt.");
        return r;
    }
    const auto number = [](QString part) { return part.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); };
    double value = 0;
    QString sign;
    if (const QRegularExpressionMatch m = decimalForm.match(text); m.hasMatch()) {
        sign = m.captured(1);
        value = number(m.captured(2));
    } else if (const QRegularExpressionMatch g = gmsForm.match(text); g.hasMatch()) {
        sign = g.captured(1);
        const double minutes = g.captured(3).isEmpty() ? 0 : number(g.captured(3));
        const double seconds = g.captured(4).isEmpty() ? 0 : number(g.captured(4));
        // Sixty seconds stay as written (the texts carry no carry).
        if (minutes >= 60 || seconds > 60) {
            r.refusal = subject + QStringLiteral(" ist keine Gradangabe: Minuten und Sekunden reichen bis 59.");
            return r;
        }
        value = number(g.captured(2)) + minutes / 60 + seconds / 3600;
    } else {
        r.refusal = subject
            + QStringLiteral(" ist keine Gradangabe: erlaubt sind Dezimalgrad (z.B. 12,925 oder 12.925) "
                             "oder Grad, Minuten und Sekunden (z.B. 12°55'30).");
        return r;
    }
    // The sign is not yet applied here, so one comparison covers both directions; exactly 90 or
    // 180 is accepted.
    const double limit = latitude ? 90 : 180;
    if (value > limit) {
        r.refusal = subject + QStringLiteral(" ist größer als ") + QString::number(int(limit))
            + QStringLiteral("°.");
        return r;
    }
    r.ok = true;
    r.value = sign == QLatin1String("-") ? -value : value;
    return r;
}

}  // namespace degrees
