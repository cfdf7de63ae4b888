// Text rules of the Jet engine that the entry database keeps: German,
// case-insensitive comparison and sorting, and the LIKE patterns
// (*, ?, #, [a-d], [!a-d]).
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace dao {

// Compares two UTF-8 texts as Jet's German sort order did: letters without
// regard to case, an umlaut right after its base letter ("a" < "Ä" < "b"),
// "ß" like "ss". Returns <0, 0 or >0.
int compareGerman(const char* a, int aLen, const char* b, int bLen);
int compareGerman(const QString& a, const QString& b);

// A compiled Jet LIKE pattern. Letters match without regard to case,
// umlauts included; ranges follow the German sort order.
class JetPattern {
public:
    explicit JetPattern(const char* utf8, int len, char32_t escape = 0);
    explicit JetPattern(const QString& pattern, char32_t escape = 0);

    bool matches(const char* utf8, int len) const;
    bool matches(const QString& text) const;

private:
    struct Range {
        char32_t lo;
        char32_t hi;
    };
    struct Element {
        enum Kind { Literal, AnyOne, Digit, Star, Set } kind = Literal;
        char32_t ch = 0;  // Literal: case-folded
        bool negate = false;
        std::vector<Range> ranges;  // Set: single characters are lo == hi
    };
    void compile(const std::u32string& p, char32_t escape);
    bool matchesOne(const Element& e, char32_t c) const;
    bool match(const std::u32string& text) const;

    std::vector<Element> elements_;
};

// Jet LIKE on two texts (pattern last, as in "text LIKE pattern").
bool jetLike(const QString& text, const QString& pattern);

// The collation's name as text columns declare it.
inline constexpr const char* germanCollation = "GERMAN";

namespace detail {
std::u32string decodeUtf8(const char* s, int len);
}

}  // namespace dao
