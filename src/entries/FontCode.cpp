#include "entries/FontCode.h"

#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "entries/MapWindowLink.h"
#include "platform/gdi/Fonts.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/Strings.h"

namespace entries {

namespace {
const bool fontCodeRegistered = vb::registerSharedState([] {
    strSchrift.clear();
    nSchriftGroesse = 0;
    nCharset = 0;
    nWinkel = 0;
    nWinkelNeu = 0;
    bSchriftFett = false;
    bSchriftKursiv = false;
    bSchriftUnterstr = false;
    boxCodes = {};
});

QString rightTrimmed(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return text.left(n);
}

bool contains(const QString& text, const char* what)
{
    return text.contains(QLatin1String(what));  // case-sensitive, as the search of the code is
}
}  // namespace

void decodeFontCode(const QString& code, FontCode& into, const FontCodeStep& step)
{
    QString s = rightTrimmed(code);

    // Everything after "<" is the angle; the codes stand before it.
    if (const int lt = vb::InStr(s, QStringLiteral("<")); lt > 0) {
        if (!step([&] { into.angle = vb::CInt(vb::Val(vb::Mid(s, lt + 1))); }))
            return;
        s = vb::Left(s, lt - 1);
    } else {
        into.angle = 0;
    }

    into.underline = contains(s, "-U");
    into.italic = contains(s, "-I");
    into.bold = contains(s, "-B");
    into.transparent = contains(s, "-T");

    if (const int c = vb::InStr(s, QStringLiteral("-C")); c > 0) {
        if (!step([&] { into.charset = vb::CInt(vb::Val(vb::Mid(s, c + 2, 3))); }))
            return;
    } else {
        into.charset = 0;
    }

    if (const int dash = vb::InStr(s, QStringLiteral("-")); dash > 0)
        s = vb::Left(s, dash - 1);
    into.face = s;
}

FontCode decodeFontCode(const QString& code)
{
    FontCode font;
    decodeFontCode(code, font, [](const std::function<void()>& fn) {
        fn();
        return true;
    });
    return font;
}

QString shownEntryText(const QString& eintrag, const QString& schrift)
{
    FontCode font;
    // A part that cannot be read keeps its default, as in every decode.
    decodeFontCode(schrift, font, [](const std::function<void()>& fn) { return vb::ignoreErrors(fn); });
    return gdi::displayText(font.face, font.charset, eintrag);
}

QString encodeFontCode(const FontCode& font)
{
    QString code = font.face;
    if (font.bold)
        code += QLatin1String("-B");
    if (font.italic)
        code += QLatin1String("-I");
    if (font.underline)
        code += QLatin1String("-U");
    if (font.transparent)
        code += QLatin1String("-T");
    if (font.charset > 0)
        code += QLatin1String("-C") + QString::number(font.charset);
    if (font.angle != 0 && font.angle >= -359 && font.angle <= 359)
        code += QLatin1Char('<') + vb::Str(font.angle);
    return code;
}

namespace {

// Decode_Schrift's steps; `styles` the bold, italic and underline it starts
// from and ends with. True when every part was read.
bool decodeCurrentSchrift(FontCode& styles)
{
    // A failure asks with the number and the description; OK goes on with
    // the next step, Cancel leaves with what was set so far.
    vb::Steps step(0, ui::vbOKCancel + ui::vbQuestion);
    step.withTitle(QStringLiteral("Fehler")).withText([](const vb::VbError& e) {
        return QString::number(e.number()) + QStringLiteral(", ") + e.description();
    });

    QString code;
    if (!step([&] { code = textOf(doc::rsMapData.Fields(QStringLiteral("Schrift")).Value()); }))
        return false;

    MapWindowLink* map = mapWindowLink();
    FontCode font = styles;
    font.face = strSchrift;
    font.charset = nCharset;
    font.angle = nWinkel;
    if (map)
        font.transparent = map->SchriftTransparent();
    decodeFontCode(code, font, std::ref(step));

    // What the decode reached; a part it did not reach keeps its value.
    strSchrift = font.face;
    nCharset = font.charset;
    nWinkel = font.angle;
    styles = font;
    if (map)
        map->setSchriftTransparent(font.transparent);
    return step.failures() == 0;
}

}  // namespace

std::optional<FontCode> Decode_Schrift()
{
    MapWindowLink* map = mapWindowLink();
    FontCode styles;
    if (map) {
        const QFont f = map->text2Font();
        styles.bold = f.bold();
        styles.italic = f.italic();
        styles.underline = f.underline();
    }
    const bool whole = decodeCurrentSchrift(styles);
    if (map) {
        QFont f = map->text2Font();
        f.setBold(styles.bold);
        f.setItalic(styles.italic);
        f.setUnderline(styles.underline);
        map->setText2Font(f);
    }
    if (!whole)
        return std::nullopt;
    return styles;
}

void Decode_Schrift(FontCode& styles)
{
    decodeCurrentSchrift(styles);
}

void takeBoxCodes(const std::optional<FontCode>& row)
{
    boxCodes = row ? BoxCodes{row->transparent, row->charset} : BoxCodes{};
}

void Set_Schrift()
{
    MapWindowLink* map = mapWindowLink();
    if (map) {
        // Each setting is a step of its own: a face that is not installed
        // leaves the face as it was and the other settings still apply.
        const auto apply = [](QFont f, bool underline) {
            if (nSchriftGroesse > 0)
                f.setPointSize(nSchriftGroesse);
            if (gdi::fontInstalled(strSchrift))
                f.setFamily(strSchrift);
            f.setBold(bSchriftFett);
            f.setItalic(bSchriftKursiv);
            if (underline)
                f.setUnderline(bSchriftUnterstr);
            return f;
        };
        map->setText2Font(apply(map->text2Font(), true));
        map->setFont(apply(map->font(), false));
    }
    if (!map || !map->text2Visible())
        return;

    if (doc::dDruckfaktor == 0)
        doc::dDruckfaktor = 1;
    // Without "Change" a stored text would not change the active row.
    if (map->text2Tag() == QLatin1String("Old"))
        map->setText2Tag(QStringLiteral("Change"));
}

}  // namespace entries
