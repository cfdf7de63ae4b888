// The one reading of a row's Typ: every kind in every state, stored as the
// tables hold it and read back to the same kind and state.

#include "document/TypCode.h"

#include <gtest/gtest.h>

namespace {

const int kKinds[] = {0, 1, 2, 3, 4, 5, 7, 9, 11, 12, 15, 16, 17, 18, 20, 21, 22, 23, 40};

enum class State { Shown, Marked, Reference, Hidden };

struct Expected {
    int stored;
    bool hidden, marked, reference;
};

// The stored values as written literally, apart from the functions.
Expected expected(int kind, State state)
{
    switch (state) {
    case State::Shown:
        return {kind, false, false, false};
    case State::Marked:
        return {kind + 100, false, true, false};
    case State::Reference:
        return {kind + 200, false, true, true};
    case State::Hidden:
        return {kind == 0 ? -100 : -kind, true, false, false};
    }
    return {};
}

int encode(int kind, State state)
{
    switch (state) {
    case State::Shown:
        return kind;
    case State::Marked:
        return doc::markTyp(kind, false);
    case State::Reference:
        return doc::markTyp(kind, true);
    case State::Hidden:
        return doc::hideTyp(kind);
    }
    return kind;
}

}  // namespace

TEST(TypCode, EveryKindInEveryStateIsStoredAsTheTablesHoldItAndReadBack)
{
    for (int kind : kKinds) {
        for (State state : {State::Shown, State::Marked, State::Reference, State::Hidden}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", state " << int(state));
            const Expected e = expected(kind, state);
            const int stored = encode(kind, state);
            EXPECT_EQ(stored, e.stored);
            const doc::TypCode t = doc::readTyp(stored);
            EXPECT_EQ(t.kind, kind);
            EXPECT_EQ(t.hidden, e.hidden);
            EXPECT_EQ(t.marked, e.marked);
            EXPECT_EQ(t.reference, e.reference);
            EXPECT_EQ(doc::typKind(stored), kind);
            EXPECT_EQ(doc::typHidden(stored), e.hidden);
            EXPECT_EQ(doc::typMarked(stored), e.marked);
            EXPECT_EQ(doc::typReference(stored), e.reference);
            EXPECT_EQ(doc::isShownText(stored), !e.hidden && kind <= 3);
            EXPECT_EQ(doc::isShownPicture(stored), !e.hidden && kind == 5);
            // Each writer gives one state and keeps the kind, from any state.
            EXPECT_EQ(doc::showTyp(stored), e.hidden ? kind : stored);
            EXPECT_EQ(doc::unmarkTyp(stored), e.marked ? kind : stored);
            EXPECT_EQ(doc::hideTyp(stored), expected(kind, State::Hidden).stored);
            EXPECT_EQ(doc::markTyp(stored, false), kind + 100);
            EXPECT_EQ(doc::markTyp(stored, true), kind + 200);
            // Hiding and showing, marking and unmarking give back the kind.
            EXPECT_EQ(doc::showTyp(doc::hideTyp(stored)), kind);
            EXPECT_EQ(doc::unmarkTyp(doc::markTyp(stored, state == State::Reference)), kind);
        }
    }
}

// -100 is the hidden text of Typ 0, never a marked one; -1 a hidden Typ 1.
TEST(TypCode, AHiddenTypZeroIsNoMarkedEntry)
{
    EXPECT_EQ(doc::kHiddenZeroTyp, -100);
    const doc::TypCode t = doc::readTyp(-100);
    EXPECT_EQ(t.kind, 0);
    EXPECT_TRUE(t.hidden);
    EXPECT_FALSE(t.marked);
    EXPECT_FALSE(t.reference);
    EXPECT_EQ(doc::readTyp(-1).kind, 1);
    EXPECT_EQ(doc::showTyp(-100), 0);
    EXPECT_EQ(doc::showTyp(-1), 1);
}
