/*
 * Turns coordinate text into numbers in two stages: readNumber splits it into whole and fraction
 * digits, then the Rechtswert and Hochwert readers check the size and work out the value. A
 * failure travels as a Fault inside the Reading, which refusalText puts into words. readReference
 * builds on readRechtswert and puts the zone digits back afterwards. Nothing is kept between
 * calls.
 */
#include "common/MetricValue.h"

#include <algorithm>
#include <cmath>

namespace metric {

namespace {

// The widest zone number: UTM zones go to 60.
constexpr int kMaxZoneDigits = 2;
constexpr double kHochwertLimit = 10000000.0;

// Besides space and tab, these are the no-break, thin and narrow no-break spaces.
bool isBlank(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x2009) || c == QChar(0x202F) || c == u'\t';
}

struct Number {
    Fault fault = Fault::None;
    QString whole;     // the whole-number digits, blanks taken out
    QString fraction;  // the digits after the decimal sign
};

// Digits with single blanks between groups, then a decimal comma or point
// with digits; blanks around the whole are ignored.
Number readNumber(const QString& text)
{
    Number n;
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype size = t.size();
    // "4 564 000" yields 4564000. Two blanks in a row are refused, because the first is not
    // followed by a digit.
    while (i < size && (t[i].isDigit() || isBlank(t[i]))) {
        if (t[i].isDigit()) {
            n.whole += t[i];
        } else if (n.whole.isEmpty() || i + 1 >= size || !t[i + 1].isDigit()) {
            // A blank stands only between two digits.
            n.fault = Fault::NotANumber;
            return n;
        }
        ++i;
    }
    if (i < size && (t[i] == u',' || t[i] == u'.')) {
        ++i;
        while (i < size && t[i].isDigit())
            n.fraction += t[i++];
        // One side of the decimal sign may be missing: "12," and ",5" pass, a lone "," does not.
        if (n.fraction.isEmpty() && n.whole.isEmpty())
            n.fault = Fault::NotANumber;
    }
    // Whatever is left over refuses the text, such as a minus sign, a letter or a second decimal
    // sign.
    if (i < size) {
        n.fault = Fault::NotANumber;
        return n;
    }
    if (n.whole.isEmpty() && n.fraction.isEmpty())
        n.fault = t.isEmpty() ? Fault::Empty : Fault::NotANumber;
    // Leading zeros name nothing: "0564000" is 564000.
    while (n.whole.size() > 1 && n.whole[0] == u'0')
        n.whole.remove(0, 1);
    return n;
}

double fractionValue(const QString& fraction)
{
    return fraction.isEmpty() ? 0.0 : (QStringLiteral("0.") + fraction).toDouble();
}

}  // namespace

MapForm formOf(double referenceRechts, int zone)
{
    MapForm form;
    form.zone = zone;
    // A reference of 4564000 gives zone 4, which replaces the zone passed in; 564000 leaves that
    // zone standing.
    if (std::abs(referenceRechts) >= kZoneFactor) {
        form.zoneInFront = true;
        form.zone = int(std::abs(referenceRechts) / kZoneFactor);
    }
    return form;
}

Reading readRechtswert(const QString& text, const MapForm& form)
{
    Reading r;
    const Number n = readNumber(text);
    if (n.fault != Fault::None) {
        r.fault = n.fault;
        return r;
    }
    // Leading zeros are already gone, so they do not count towards the eight digits.
    if (n.whole.size() > 6 + kMaxZoneDigits) {
        r.fault = Fault::TooManyDigits;
        return r;
    }
    // The last six digits are the position: 33352500 splits into zone 33 and 352500, while 352500
    // has no zone part.
    const qsizetype split = std::max<qsizetype>(0, n.whole.size() - 6);
    const int zone = split > 0 ? n.whole.left(split).toInt() : 0;
    const double rest = (n.whole.isEmpty() ? 0.0 : n.whole.mid(split).toDouble()) + fractionValue(n.fraction);
    // Stored before the check, since readReference and refusalText need the zone of a refused
    // value too.
    r.zoneGiven = zone;
    if (zone != 0 && zone != form.zone) {
        r.fault = Fault::OtherZone;
        return r;
    }
    // A value of 0 is an empty box, never a place in the map's zone.
    r.value = form.zoneInFront && rest != 0 ? form.zone * kZoneFactor + rest : rest;
    return r;
}

Reading readReference(const QString& text, int zone)
{
    MapForm form;
    form.zone = std::max(zone, 0);
    Reading r = readRechtswert(text, form);
    // A map that names no zone takes the one its reference gives.
    if (r.fault == Fault::OtherZone && zone <= 0) {
        // For "4564000" and no map zone, the first pass reports zone 4; with that adopted, the
        // second pass succeeds and gives 564000.
        form.zone = r.zoneGiven;
        r = readRechtswert(text, form);
    }
    // zoneInFront is false in this form, so the reading came back without its zone; adding it
    // makes 564000 into 4564000 again.
    if (r.ok() && r.zoneGiven != 0)
        r.value += r.zoneGiven * kZoneFactor;
    return r;
}

Reading readHochwert(const QString& text)
{
    Reading r;
    const Number n = readNumber(text);
    if (n.fault != Fault::None) {
        r.fault = n.fault;
        return r;
    }
    const double value = (n.whole.isEmpty() ? 0.0 : n.whole.toDouble()) + fractionValue(n.fraction);
    // The limit itself is refused: 9999999,5 passes, 10000000 does not.
    if (n.whole.size() > 8 || value >= kHochwertLimit) {
        r.fault = Fault::TooManyDigits;
        return r;
    }
    r.value = value;
    return r;
}

QString refusalText(const Reading& reading, const QString& what, const QString& text, const MapForm& form,
                    const QString& where)
{
    const QString subject = QStringLiteral("Der ") + what + QLatin1Char(' ') + text.trimmed() + where;
    switch (reading.fault) {
    case Fault::None:
        return {};
    case Fault::Empty:
        return QStringLiteral("Der ") + what + where + QStringLiteral(" fehlt.");
    case Fault::NotANumber:
        return subject + QStringLiteral(" ist keine Zahl: erlaubt sind Ziffern, Leerzeichen zwischen den "
                                        "Zifferngruppen und ein Dezimalkomma.");
    case Fault::TooManyDigits:
        // The wording hangs on this exact text, so callers must pass "Hochwert" unchanged.
        if (what == QLatin1String("Hochwert"))
            return subject + QStringLiteral(" hat mehr als sieben Stellen.");
        return subject + QStringLiteral(" hat zu viele Stellen: sechs, vorne höchstens zwei Ziffern der Zone.");
    case Fault::OtherZone:
        return subject + QStringLiteral(" liegt in Zone ") + QString::number(reading.zoneGiven)
            + QStringLiteral(", die Karte in Zone ")
            + (form.zone > 0 ? QString::number(form.zone) : QStringLiteral("?")) + QLatin1Char('.');
    }
    return {};
}

QString valueText(double value)
{
    // The bound keeps the cast well inside qint64 and within the whole numbers a double holds
    // exactly.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    // Six decimals are written and the closing zeros cut: 352500.500000 becomes 352500.5.
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

}  // namespace metric
