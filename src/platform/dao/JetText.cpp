/*
 * Compares texts by German sort weights and matches them against LIKE patterns. compareGerman
 * reads both UTF-8 texts up to twice: first by primary weights with expansions, then, if those
 * tie, by accents. A JetPattern is compiled once into a list of elements, and match walks the
 * decoded text along that list. Literals and single characters of a set compare by case folding
 * alone, while the ranges of a set go by the sort weights, so an umlaut can fall inside a range
 * without equalling its base letter.
 */
#include "platform/dao/JetText.h"

#include <QChar>
#include <array>

namespace dao {

namespace {

// Sort weight of one character: the primary weight decides first over the
// whole text, the secondary (accents) only breaks a tie. Case has no weight.
struct Weight {
    char32_t primary = 0;
    char32_t secondary = 0;
    char32_t expansion = 0;  // a second primary ("ß" -> "ss")
};

constexpr char32_t kTableSize = 0x250;  // Latin-1 and Latin Extended-A/B

char32_t fold(char32_t c)
{
    return QChar::toCaseFolded(c);
}

// Built on the first call and only read afterwards; C++ makes the initialisation of a local static
// safe between threads.
const std::array<Weight, kTableSize>& weightTable()
{
    static const std::array<Weight, kTableSize> table = [] {
        std::array<Weight, kTableSize> t{};
        for (char32_t c = 0; c < kTableSize; ++c) {
            Weight w;
            w.primary = fold(c);
            const QString decomposition = QChar::decomposition(c);
            // Only canonical decompositions count. A compatibility one, such as superscript two to
            // "2", would give two different characters the same letter.
            if (QChar::decompositionTag(c) == QChar::Canonical && !decomposition.isEmpty()) {
                char32_t base = decomposition.at(0).unicode();
                // Decompose further when the base is itself composed.
                QString inner = QChar::decomposition(base);
                // "ǖ" first yields "ü", which in turn yields "u"; stopping after one step would
                // leave the umlaut as the primary weight.
                while (QChar::decompositionTag(base) == QChar::Canonical && !inner.isEmpty()) {
                    base = inner.at(0).unicode();
                    inner = QChar::decomposition(base);
                }
                w.primary = fold(base);
                // The lower-case form is the accent weight, so "Ä" and "ä" both get 0xE4 and stay
                // equal, while plain "a" keeps 0 and sorts before them.
                w.secondary = QChar::toLower(c);
            }
            t[c] = w;
        }
        // These letters have no canonical decomposition, so the loop above left them their own
        // code points, which lie beyond "z". A zero for upper means there is no capital to set, a
        // zero for p2 that there is no second letter.
        auto special = [&t](char32_t upper, char32_t lower, char32_t p1, char32_t p2) {
            for (char32_t c : {upper, lower}) {
                if (c == 0)
                    continue;
                t[c].primary = p1;
                t[c].expansion = p2;
                t[c].secondary = lower;
            }
        };
        special(0, 0xDF, U's', U's');        // ß
        special(0xC6, 0xE6, U'a', U'e');     // Æ æ
        special(0x152, 0x153, U'o', U'e');   // Œ œ
        special(0xDE, 0xFE, U't', U'h');     // Þ þ
        special(0xD8, 0xF8, U'o', 0);        // Ø ø
        special(0xD0, 0xF0, U'd', 0);        // Ð ð
        special(0x141, 0x142, U'l', 0);      // Ł ł
        return t;
    }();
    return table;
}

// ASCII is weighed without the table, "Q" (81) becoming 113. A character past the table weighs as
// its folded code point and has no accent weight.
Weight weightOf(char32_t c)
{
    if (c < 0x80) {
        Weight w;
        w.primary = (c >= 'A' && c <= 'Z') ? c + 32 : c;
        return w;
    }
    if (c < kTableSize)
        return weightTable()[c];
    Weight w;
    w.primary = fold(c);
    return w;
}

// Walks a UTF-8 text one code point at a time.
class Utf8Reader {
public:
    Utf8Reader(const char* s, int len) : p_(reinterpret_cast<const unsigned char*>(s)), end_(p_ + len) {}
    bool atEnd() const { return p_ >= end_; }
    // Needs atEnd() to be false, since the first byte is read unchecked. A sequence that breaks
    // off gives U+FFFD and leaves the byte that broke it unread, so that byte starts the next
    // character: C3 41 reads as U+FFFD and then "A".
    char32_t next()
    {
        const unsigned char c = *p_++;
        if (c < 0x80)
            return c;
        int extra = 0;
        char32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return 0xFFFD;
        }
        for (int i = 0; i < extra; ++i) {
            if (p_ >= end_ || (*p_ & 0xC0) != 0x80)
                return 0xFFFD;
            cp = (cp << 6) | (*p_++ & 0x3F);
        }
        return cp;
    }

private:
    const unsigned char* p_;
    const unsigned char* end_;
};

// Primary weights of a text, expansions included, one at a time.
class PrimaryReader {
public:
    PrimaryReader(const char* s, int len) : reader_(s, len) {}
    // A pending expansion counts as text left. Without that test a closing "ß" would give only one
    // "s" and differ from "ss".
    bool atEnd() const { return pending_ == 0 && reader_.atEnd(); }
    char32_t next()
    {
        if (pending_ != 0) {
            const char32_t p = pending_;
            pending_ = 0;
            return p;
        }
        const Weight w = weightOf(reader_.next());
        pending_ = w.expansion;
        return w.primary;
    }

private:
    Utf8Reader reader_;
    char32_t pending_ = 0;
};

}  // namespace

namespace detail {
std::u32string decodeUtf8(const char* s, int len)
{
    std::u32string out;
    out.reserve(static_cast<size_t>(len));
    Utf8Reader r(s, len);
    while (!r.atEnd())
        out.push_back(r.next());
    return out;
}
}  // namespace detail

int compareGerman(const char* a, int aLen, const char* b, int bLen)
{
    {
        PrimaryReader ra(a, aLen);
        PrimaryReader rb(b, bLen);
        // "Bär" and "Bar" tie here, both reading b, a, r, and go on to the accents. "Bär" and
        // "Barke" do not: after three equal letters the text that ends first is smaller, whatever
        // its accents.
        while (!ra.atEnd() && !rb.atEnd()) {
            const char32_t pa = ra.next();
            const char32_t pb = rb.next();
            if (pa != pb)
                return pa < pb ? -1 : 1;
        }
        if (!ra.atEnd())
            return 1;
        if (!rb.atEnd())
            return -1;
    }
    // Same letters: the accents decide, case never does.
    Utf8Reader ra(a, aLen);
    Utf8Reader rb(b, bLen);
    while (!ra.atEnd() && !rb.atEnd()) {
        const char32_t sa = weightOf(ra.next()).secondary;
        const char32_t sb = weightOf(rb.next()).secondary;
        if (sa != sb)
            return sa < sb ? -1 : 1;
    }
    return 0;
}

int compareGerman(const QString& a, const QString& b)
{
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return compareGerman(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

namespace {
// Order of single characters for LIKE ranges, by the same weights.
bool weightLess(char32_t a, char32_t b)
{
    const Weight wa = weightOf(a);
    const Weight wb = weightOf(b);
    if (wa.primary != wb.primary)
        return wa.primary < wb.primary;
    // "ß" and "s" share the primary weight, and the second letter puts "ß" behind "s": the range
    // a-s leaves it out, a-t takes it in.
    if (wa.expansion != wb.expansion)
        return wa.expansion < wb.expansion;
    return wa.secondary < wb.secondary;
}
}  // namespace

JetPattern::JetPattern(const char* utf8, int len, char32_t escape)
{
    compile(detail::decodeUtf8(utf8, len), escape);
}

JetPattern::JetPattern(const QString& pattern, char32_t escape)
{
    const QByteArray u = pattern.toUtf8();
    compile(detail::decodeUtf8(u.constData(), int(u.size())), escape);
}

void JetPattern::compile(const std::u32string& p, char32_t escape)
{
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        Element e;
        // An escaped character is a literal even if it is a wildcard. An escape at the very end
        // has nothing to escape and is read by the branches below.
        if (escape != 0 && c == escape && i + 1 < p.size()) {
            e.ch = fold(p[++i]);
        } else if (c == U'*') {
            // A run of stars matches just what one star does, so only the first is kept.
            if (!elements_.empty() && elements_.back().kind == Element::Star)
                continue;
            e.kind = Element::Star;
        } else if (c == U'?') {
            e.kind = Element::AnyOne;
        } else if (c == U'#') {
            e.kind = Element::Digit;
        } else if (c == U'[') {
            const size_t close = p.find(U']', i + 1 + (i + 1 < p.size() && p[i + 1] == U'!' ? 1 : 0));
            if (close == std::u32string::npos) {
                e.ch = fold(c);  // an unclosed bracket stands for itself
            } else {
                e.kind = Element::Set;
                size_t j = i + 1;
                if (j < close && p[j] == U'!') {
                    e.negate = true;
                    ++j;
                }
                while (j < close) {
                    // A range needs a character on both sides of the hyphen. In "[a-]" j + 2
                    // reaches close, so "a" and "-" become two single characters.
                    if (j + 2 < close && p[j + 1] == U'-') {
                        char32_t lo = p[j];
                        char32_t hi = p[j + 2];
                        // Ends given in reverse are swapped, so "[d-a]" works as "[a-d]".
                        if (weightLess(hi, lo))
                            std::swap(lo, hi);
                        e.ranges.push_back({lo, hi});
                        j += 3;
                    } else {
                        e.ranges.push_back({fold(p[j]), fold(p[j])});
                        ++j;
                    }
                }
                i = close;
            }
        } else {
            e.ch = fold(c);
        }
        elements_.push_back(std::move(e));
    }
}

bool JetPattern::matchesOne(const Element& e, char32_t c) const
{
    switch (e.kind) {
    case Element::Literal: return fold(c) == e.ch;
    case Element::AnyOne: return true;
    case Element::Digit: return c >= U'0' && c <= U'9';
    case Element::Star: return true;
    case Element::Set: {
        bool in = false;
        const char32_t f = fold(c);
        for (const Range& r : e.ranges) {
            // A single character has to equal the folded one, a range is tested by weight at both
            // ends. So "ä" does not match "[a]" but does match "[a-d]", as it weighs more than "a"
            // and less than "d".
            if (r.lo == r.hi ? f == r.lo : (!weightLess(c, r.lo) && !weightLess(r.hi, c))) {
                in = true;
                break;
            }
        }
        return in != e.negate;
    }
    }
    return false;
}

bool JetPattern::match(const std::u32string& text) const
{
    // Greedy match with one back-tracking point at the last star.
    size_t t = 0;
    size_t p = 0;
    size_t starP = std::string::npos;
    size_t starT = 0;
    while (t < text.size()) {
        // The star has to be tested before matchesOne, which accepts it for any character and
        // would make it consume exactly one.
        if (p < elements_.size() && elements_[p].kind == Element::Star) {
            starP = p++;
            starT = t;
        } else if (p < elements_.size() && matchesOne(elements_[p], text[t])) {
            ++p;
            ++t;
        } else if (starP != std::string::npos) {
            // The last star takes one more character and the rest is tried again. For "*ab" on
            // "aab" the first try fails at the second "a"; starT goes from 0 to 1 and "ab" then
            // fits.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Stars left over may stand for nothing, so an empty text matches "*" but not "?".
    while (p < elements_.size() && elements_[p].kind == Element::Star)
        ++p;
    return p == elements_.size();
}

bool JetPattern::matches(const char* utf8, int len) const
{
    return match(detail::decodeUtf8(utf8, len));
}

bool JetPattern::matches(const QString& text) const
{
    const QByteArray u = text.toUtf8();
    return matches(u.constData(), int(u.size()));
}

bool jetLike(const QString& text, const QString& pattern)
{
    // The pattern is compiled on each call; to test many texts against one pattern, keep a
    // JetPattern.
    return JetPattern(pattern).matches(text);
}

}  // namespace dao
