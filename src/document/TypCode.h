// The one reading of a row's Typ. The number holds the entry's kind and two
// states: a marked entry has 100 added to its kind (200 for the entry marked
// last, the reference of the commands on marked entries), a hidden entry
// stores its kind negated. A hidden entry carries no mark: hiding drops it
// and marking refuses a hidden entry. -0 would read as a shown Typ 0 and -1
// is a hidden Typ 1, so a hidden Typ 0 is stored as -100. Every reader and
// writer of these states goes through here, so a count, a redraw and an
// export never read the same row differently; the stored values are those
// every map's table already holds.
#pragma once

namespace doc {

inline constexpr int kMarkOffset = 100;
inline constexpr int kReferenceOffset = 200;
inline constexpr int kHiddenZeroTyp = -100;

// The entry's kind, without marks and sign (0 to 99).
constexpr int typKind(int typ)
{
    return (typ < 0 ? -typ : typ) % 100;
}
constexpr bool typHidden(int typ)
{
    return typ < 0;
}
// Marked, the entry marked last included; never a hidden entry.
constexpr bool typMarked(int typ)
{
    return typ >= kMarkOffset;
}
// The entry marked last.
constexpr bool typReference(int typ)
{
    return typ >= kReferenceOffset;
}

struct TypCode {
    int kind = 0;
    bool hidden = false;
    bool marked = false;
    bool reference = false;
};

constexpr TypCode readTyp(int typ)
{
    return {typKind(typ), typHidden(typ), typMarked(typ), typReference(typ)};
}

// The same two readings as conditions of a statement over MapData.
inline constexpr char kHiddenCondition[] = "Typ < 0";
inline constexpr char kMarkedCondition[] = "Typ >= 100";

// Kinds that several readers group together.
constexpr bool isTextKind(int kind)
{
    return kind >= 0 && kind <= 3;
}
constexpr bool isPolyKind(int kind)
{
    return kind == 4 || kind == 40;
}
constexpr bool isFigureKind(int kind)
{
    return kind >= 20 && kind <= 23;
}

// A shown text or symbol (a shown picture), marked or not.
constexpr bool isShownText(int typ)
{
    return !typHidden(typ) && isTextKind(typKind(typ));
}
constexpr bool isShownPicture(int typ)
{
    return !typHidden(typ) && typKind(typ) == 5;
}

// The writers. Each keeps the kind and sets one state.
constexpr int hideTyp(int typ)
{
    const int kind = typKind(typ);
    return kind == 0 ? kHiddenZeroTyp : -kind;
}
constexpr int showTyp(int typ)
{
    return typHidden(typ) ? typKind(typ) : typ;
}
// Marked as the entry marked last (reference) or as an ordinary marked one.
constexpr int markTyp(int typ, bool reference)
{
    return typKind(typ) + (reference ? kReferenceOffset : kMarkOffset);
}
constexpr int unmarkTyp(int typ)
{
    return typMarked(typ) ? typKind(typ) : typ;
}

}  // namespace doc
