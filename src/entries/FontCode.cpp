#include "entries/FontCode.h"

#include "entries/MapWindowLink.h"
#include "platform/gdi/Fonts.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/Strings.h"

namespace entries {

namespace {
const bool registered = vb::registerSharedState([] {
    strSchrift.clear();
    nSchriftGroesse = 0;
    nCharset = 0;
    nWinkel = 0;
    nWinkelNeu = 0;
    bSchriftFett = false;
    bSchriftKursiv = false;
    bSchriftUnterstr = false;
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
    return vb::InStr(text, QString::fromLatin1(what)) > 0;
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

}  // namespace entries
