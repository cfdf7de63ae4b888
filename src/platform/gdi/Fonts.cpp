#include "platform/gdi/Fonts.h"

#include "platform/runtime/Cp1252.h"

#include <QFontDatabase>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <array>
#include <cmath>
#include <map>
#include <mutex>

namespace gdi {

namespace {

struct Twin {
    const char* face;
    const char* family;
    int weight;  // 0: the font's own weight
};

// Faces of the original that have a metric twin or a stand-in that counts as
// the face itself.
constexpr Twin kTwins[] = {
    {"Arial", "Liberation Sans", 0},
    {"Arial Black", "Liberation Sans", QFont::Black},
    {"Times New Roman", "Liberation Serif", 0},
    {"Courier New", "Liberation Mono", 0},
    {"Courier", "Liberation Mono", 0},
    {"MS Sans Serif", "Liberation Sans", 0},
};

constexpr const char* kSymbolFamily = "DejaVu Sans";
constexpr const char* kSymbolFaces[] = {"Wingdings", "Symbol", "Marlett"};

// Faces that draw with a stand-in but do not count as installed.
constexpr Twin kStandIns[] = {
    {"Lucida Sans Unicode", "DejaVu Sans", 0},
};

const QSet<QString>& installedFamilies()
{
    // Names are case-folded here and in natively, which makes the comparison ignore capitals.
    static const QSet<QString> families = [] {
        QSet<QString> s;
        for (const QString& f : QFontDatabase::families())
            s.insert(f.toCaseFolded());
        return s;
    }();
    return families;
}

bool natively(const QString& face)
{
    return installedFamilies().contains(face.trimmed().toCaseFolded());
}

const Twin* find(const Twin* begin, const Twin* end, const QString& face)
{
    const QString f = face.trimmed();
    for (const Twin* t = begin; t != end; ++t)
        if (f.compare(QLatin1String(t->face), Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

const Twin* twinOf(const QString& face)
{
    return find(std::begin(kTwins), std::end(kTwins), face);
}

bool isSymbolFace(const QString& face)
{
    const QString f = face.trimmed();
    for (const char* s : kSymbolFaces)
        if (f.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The single-byte code page of a Windows character set, or null.
const char* codePage(int charset)
{
    // Character sets not listed, 0 among them, give null, and displayText then leaves ordinary
    // text unchanged.
    switch (charset) {
    case 161: return "windows-1253";
    case 162: return "windows-1254";
    case 163: return "windows-1258";
    case 177: return "windows-1255";
    case 178: return "windows-1256";
    case 186: return "windows-1257";
    case 204: return "windows-1251";
    case 222: return "windows-874";
    case 238: return "windows-1250";
    default: return nullptr;
    }
}

using ByteTable = std::array<char16_t, 256>;

// Byte -> character of a code page, 0 for bytes it leaves undefined.
const ByteTable* byteTable(int charset)
{
    static std::mutex mutex;
    static std::map<int, ByteTable> tables;
    const char* name = codePage(charset);
    if (!name)
        return nullptr;
    // The lock covers lookup and building. The returned pointer outlives it because map nodes do
    // not move and entries are neither erased nor altered once added.
    std::lock_guard lock(mutex);
    auto it = tables.find(charset);
    if (it == tables.end()) {
        ByteTable t{};
        QStringDecoder dec(name);
        if (!dec.isValid())
            return nullptr;
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const QString s = dec.decode(QByteArrayView(&c, 1));
            // Zero marks a byte that does not decode to exactly one valid character, and
            // displayText then keeps the original.
            t[b] = (s.size() == 1 && s[0] != QChar::ReplacementCharacter) ? s[0].unicode() : 0;
        }
        it = tables.emplace(charset, t).first;
    }
    return &it->second;
}

}  // namespace

int cp1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    // Codes below 0x100 are their own byte. Above that, the characters windows-1252 places at 0x80
    // to 0x9F are looked up, such as the euro sign U+20AC at 0x80; others give -1.
    if (u < 0x100)
        return u;
    static const QHash<char16_t, int> high = [] {
        QHash<char16_t, int> h;
        QStringDecoder dec("windows-1252");
        for (int b = 0x80; b < 0xA0; ++b) {
            const char ch = static_cast<char>(b);
            const QString s = dec.decode(QByteArrayView(&ch, 1));
            if (s.size() == 1 && s[0].unicode() >= 0x100)
                h.insert(s[0].unicode(), b);
        }
        return h;
    }();
    return high.value(u, -1);
}

bool fontInstalled(const QString& face)
{
    // A redraw asks for every text; the answers never change while the
    // program runs (the installed families are read once), so they are kept.
    thread_local QHash<QString, bool> answers;
    if (auto it = answers.constFind(face); it != answers.constEnd())
        return *it;
    const bool installed = !face.trimmed().isEmpty() && (natively(face) || twinOf(face) || isSymbolFace(face));
    // Limits the memory taken by arbitrary names; dropped answers are simply worked out again.
    if (answers.size() >= 1024)
        answers.clear();
    answers.insert(face, installed);
    return installed;
}

QStringList mappedFaces()
{
    QStringList faces;
    for (const Twin& t : kTwins)
        faces << QLatin1String(t.face);
    for (const char* s : kSymbolFaces)
        faces << QLatin1String(s);
    // Faces in kStandIns are left out, in line with fontInstalled.
    return faces;
}

QString drawingFamily(const QString& face)
{
    // A real installation wins over the tables, so a genuine Arial is not replaced by its twin.
    if (natively(face))
        return face.trimmed();
    if (const Twin* t = twinOf(face))
        return QLatin1String(t->family);
    if (isSymbolFace(face))
        return QLatin1String(kSymbolFamily);
    if (const Twin* t = find(std::begin(kStandIns), std::end(kStandIns), face))
        return QLatin1String(t->family);
    return face.trimmed();
}

QString displayText(const QString& face, int charset, const QString& text)
{
    // Symbol faces ignore the charset: their bytes stand for pictures, not letters. With the real
    // font installed this step is skipped.
    if (isSymbolFace(face) && !natively(face)) {
        QString out = text;
        for (QChar& c : out) {
            const int b = cp1252Byte(c);
            if (b < 0)
                continue;
            if (const char16_t s = symbolChar(face, static_cast<unsigned char>(b)))
                c = QChar(s);
        }
        return out;
    }
    if (const ByteTable* t = byteTable(charset)) {
        QString out = text;
        for (QChar& c : out) {
            const int b = cp1252Byte(c);
            // Bytes below 0x80 are left alone. For charset 204, U+00C0 is byte 0xC0 and becomes
            // the Cyrillic U+0410.
            if (b >= 0x80 && (*t)[b])
                c = QChar((*t)[b]);
        }
        return out;
    }
    return text;
}

bool drawsLookAlikes(const QString& face)
{
    return isSymbolFace(face) && !natively(face);
}

QString storedText(const QString& face, int charset, const QString& shown)
{
    if (!drawsLookAlikes(face) && !byteTable(charset))
        return shown;
    QHash<QChar, QChar> back;
    // Counting down makes the lowest byte win when several show the same character, as a later
    // insert replaces the earlier one.
    for (int b = 255; b >= 32; --b) {
        const QString one(vb::cp1252::toUnicode(static_cast<unsigned char>(b)));
        const QString mapped = displayText(face, charset, one);
        if (mapped.size() == 1 && mapped != one)
            back.insert(mapped[0], one[0]);
    }
    if (back.isEmpty())
        return shown;
    QString stored;
    stored.reserve(shown.size());
    // Characters without an entry in the reverse table are stored as shown.
    for (const QChar c : shown)
        stored += back.value(c, c);
    return stored;
}

int fontPixelHeight(const FontSpec& font, double dpiY)
{
    // A nonzero height is already in pixels and overrides the point size; its sign is dropped.
    if (font.height != 0)
        return std::abs(font.height);
    // 72 points make an inch, so 12 points at 96 dpi are 16 pixels. In the default rounding mode
    // halves go to the even number: 12.5 becomes 12.
    const int px = static_cast<int>(std::nearbyint(font.size * dpiY / 72.0));
    return std::max(px, 1);
}

QFont makeQFont(const FontSpec& font, double dpiY)
{
    QFont f(drawingFamily(font.name));
    f.setPixelSize(fontPixelHeight(font, dpiY));
    // An unset weight counts as 400, and the clamp keeps to the range 1 to 1000 that QFont
    // accepts.
    int weight = std::clamp(font.weight > 0 ? font.weight : 400, 1, 1000);
    // The twin's weight is a minimum: Arial Black drawn with Liberation Sans goes from 400 up to
    // QFont::Black. An installed face keeps the requested weight.
    if (!natively(font.name))
        if (const Twin* t = twinOf(font.name); t && t->weight)
            weight = std::max(weight, t->weight);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethrough);
    // GDI's text output does not kern and advances by whole hinted pixels;
    // the metric twins match it only so.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

}  // namespace gdi
