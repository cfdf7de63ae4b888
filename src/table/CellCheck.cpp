#include "table/CellCheck.h"

#include "document/TypCode.h"
#include "entries/FontCode.h"
#include "platform/gdi/Fonts.h"
#include "platform/runtime/VbError.h"

#include <QRegularExpression>

#include <cstdlib>

#include <optional>

namespace table {

namespace {

// Texts and symbols: one kind may become another, they draw from the same fields.
bool textKind(int kind)
{
    return doc::isTextKind(kind) || kind == 7;
}

// The kinds the redraw draws nothing for.
bool undrawnKind(int kind)
{
    return kind == 9 || kind == 12 || kind == 15 || kind == 18;
}

std::optional<int> wholeNumber(const QString& typed)
{
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d{1,9}\\s*$"));
    if (!whole.match(typed).hasMatch())
        return std::nullopt;
    return typed.trimmed().toInt();
}

QString quoted(const QString& typed)
{
    return u'\'' + typed.trimmed() + u'\'';
}

QString range(int lo, int hi)
{
    return QStringLiteral("ganze Zahlen von %1 bis %2").arg(lo).arg(hi);
}

// A whole number within lo..hi, else the refusal naming the range and what it is.
QString inRange(const QString& typed, int lo, int hi, const QString& what)
{
    const std::optional<int> n = wholeNumber(typed);
    if (n && *n >= lo && *n <= hi)
        return {};
    return quoted(typed) + QStringLiteral(" ist nicht möglich. Erlaubt sind ") + range(lo, hi)
        + (what.isEmpty() ? QString() : u' ' + what) + u'.';
}

// A Typ code of the row's kind, or of another text kind for a text: shown,
// marked (+100), marked last (+200) or hidden (negated; -100 for 0).
QString typRefusal(const QString& typed, int rowTyp)
{
    const int kind = doc::typKind(rowTyp);
    const bool text = textKind(kind);
    const std::optional<int> n = wholeNumber(typed);
    bool ok = false;
    if (n) {
        const int t = *n;
        int k = -1;
        if (t == doc::kHiddenZeroTyp)
            k = 0;
        else if (t < 0 && t > -100)
            k = -t;
        else if (t >= 0 && t < 300)
            k = t % 100;
        ok = k >= 0 && (text ? textKind(k) : k == kind);
    }
    if (ok)
        return {};
    const QString kinds = text ? QStringLiteral("die Typen 0, 1, 2, 3 und 7 (Texte und Symbole)")
                               : QStringLiteral("der Typ ") + QString::number(kind);
    const QString hidden = text ? QStringLiteral("negativ (0 als -100)") : QString::number(-kind);
    return QStringLiteral("Der Typ ") + quoted(typed) + QStringLiteral(" passt nicht zu diesem Eintrag. Erlaubt sind ")
        + kinds + QStringLiteral(", 100 mehr für markiert, 200 mehr für zuletzt markiert, ") + hidden
        + QStringLiteral(" für verborgen.");
}

QString fontCodeRefusal(const QString& typed)
{
    const QString allowed = QStringLiteral(
        " Erlaubt ist ein Schriftcode wie 'Arial' oder 'Arial-B-T<90': eine installierte Schrift, danach "
        "-B, -I, -U, -T, -C mit dem Zeichensatz (0 bis 255) und < mit dem Winkel (-359 bis 359).");
    entries::FontCode code;
    try {
        code = entries::decodeFontCode(typed);
    } catch (const vb::VbError&) {
        return QStringLiteral("Der Schriftcode ") + quoted(typed) + QStringLiteral(" kann nicht gelesen werden.")
            + allowed;
    }
    const QString face = code.face.trimmed();
    if (face.isEmpty() || !gdi::fontInstalled(face))
        return QStringLiteral("Die Schrift ") + quoted(face) + QStringLiteral(" ist nicht installiert.") + allowed;
    if (code.charset < 0 || code.charset > 255 || code.angle < -359 || code.angle > 359)
        return QStringLiteral("Der Schriftcode ") + quoted(typed) + QStringLiteral(" kann nicht gezeichnet werden.")
            + allowed;
    return {};
}

QString fillCodeRefusal(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.startsWith(u'F')) {
        const std::optional<int> n = wholeNumber(t.mid(1));
        if (n && *n >= -8 && *n <= 8)
            return {};
    }
    return quoted(typed)
        + QStringLiteral(" ist kein Füllcode. Erlaubt ist F mit einer ganzen Zahl von -8 bis 8 (0 ohne Füllung, "
                         "negativ durchsichtig), z. B. 'F 1'.");
}

}  // namespace

QString cellRefusal(const QString& field, const QString& typed, const CellRow& row)
{
    const int kind = doc::typKind(row.typ);
    const QString name = field.toLower();
    const int width = row.mapWidth > 0 ? row.mapWidth : 32767;
    const int height = row.mapHeight > 0 ? row.mapHeight : 32767;
    const QString inWidth = QStringLiteral("(Pixel der Karte, die %1 Pixel breit ist)").arg(width);
    const QString inHeight = QStringLiteral("(Pixel der Karte, die %1 Pixel hoch ist)").arg(height);
    if (name == u"vg" || name == u"hg")
        return inRange(typed, 0, 15, QStringLiteral("(die Farben der Palette)"));
    if (name == u"ra") {
        // The last two digits are the frame colour, a palette index (0 to 15,
        // as the program's colour choices and its replace window take them);
        // -32768 has no magnitude to decode.
        const std::optional<int> n = wholeNumber(typed);
        if (n && *n >= -32767 && *n <= 32767 && std::abs(*n) % 100 <= 15)
            return {};
        return QStringLiteral("Der Rahmencode ") + quoted(typed)
            + QStringLiteral(" ist nicht möglich. Erlaubt sind ") + range(-32767, 32767)
            + QStringLiteral(", deren letzte zwei Ziffern (die Rahmenfarbe) 0 bis 15 sind; negativ ohne Rahmen.");
    }
    if (name == u"typ")
        return typRefusal(typed, row.typ);
    if (name == u"größe") {
        // A text's size is its font size (a negative one would leave the
        // text undrawn and out of reach); other kinds keep their own codes.
        if (textKind(kind))
            return inRange(typed, 1, 1000, QStringLiteral("(die Schriftgröße)"));
        return inRange(typed, -32767, 32767, QString());
    }
    if (name == u"schrift") {
        if (textKind(kind))
            return fontCodeRefusal(typed);
        if (doc::isFigureKind(kind))
            return fillCodeRefusal(typed);
        return {};
    }
    const bool positioned = !undrawnKind(kind) && kind != 17;
    if (name == u"xmap" && positioned)
        return inRange(typed, 0, width, inWidth);
    if (name == u"ymap" && positioned)
        return inRange(typed, 0, height, inHeight);
    if (name == u"xline" || name == u"yline") {
        const bool x = name == u"xline";
        // The foot point of a text's or picture's reference line (0: none),
        // the scale bar's end: a point on the map.
        if (textKind(kind) || kind == 5 || kind == 11)
            return x ? inRange(typed, 0, width, inWidth) : inRange(typed, 0, height, inHeight);
        // A figure's width and height.
        if (doc::isFigureKind(kind))
            return inRange(typed, 1, 32767, x ? QStringLiteral("(die Breite der Figur in Pixeln der Karte)")
                                               : QStringLiteral("(die Höhe der Figur in Pixeln der Karte)"));
    }
    return {};
}

}  // namespace table
