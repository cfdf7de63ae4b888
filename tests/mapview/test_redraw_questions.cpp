// The questions of the full redraw: the error table of the row loop, the
// count rule, one question per bad row asked after the loop in row order.
#include "mapview/RedrawQuestions.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace mapview;

// The action depends on the error number and, for some numbers, on the entry's x position. Error
// 13 shows the border: at x 1 it leads to the deletion question, at x 0 to the read error. Error
// 53 asks about deletion even at x 0.
TEST(RowErrorTable, ActionsByErrorNumber)
{
    struct Case {
        // Signed, because provider errors have the top bit set: 80040E11 read as a 32-bit int is
        // -2147217903.
        int number;
        int boxX;
        bool nextRow, reopen;
        // 0 means that the error by itself brings no question; the count of errors in a redraw may
        // still bring one.
        int question;
    };
    const Case cases[] = {
        {6, 50, true, false, 0},
        {5, 50, false, false, 0},
        {94, 50, false, false, 0},
        {3021, 50, false, false, 0},
        {3159, 50, false, false, 0},
        {6149, 50, false, false, 0},
        {-2147217903, 50, false, false, 0},  // 80040E11
        {91, 50, false, true, 0},
        {3420, 50, false, true, 0},
        {9, -5, false, false, RankDeletion},
        {53, 0, false, false, RankDeletion},
        {13, 1, false, false, RankDeletion},
        {13, 0, false, false, RankReadError},
        {481, -20, false, false, RankReadError},
    };
    for (const Case& c : cases) {
        const RowErrorAction a = classifyRowError(c.number, c.boxX);
        EXPECT_EQ(a.nextRow, c.nextRow) << c.number;
        EXPECT_EQ(a.reopenTable, c.reopen) << c.number;
        // The position is part of the message because error 13 occurs twice and the number alone
        // wouldn't tell the cases apart.
        EXPECT_EQ(a.question, c.question) << c.number << " at " << c.boxX;
    }
}

TEST(RedrawQuestionQueue, OneQuestionPerRowInRowOrder)
{
    RedrawQuestions q;
    QStringList asked;
    // The name is captured by value since the closure outlives this call; the list is captured by
    // reference so that the answers are collected in one place.
    auto question = [&](const QString& row, int rank, const QString& name) {
        return RedrawQuestion{row, rank, [&asked, name] {
                                  asked << name;
                                  return QuestionOutcome{};
                              }};
    };
    // Row 5 is added before row 2 on purpose: the questions must come in the order in which the
    // loop met the rows, not sorted by the row's text.
    q.add(question(QStringLiteral("5"), RankDeletion, QStringLiteral("delete 5")));
    q.add(question(QStringLiteral("2"), RankReadError, QStringLiteral("read 2")));
    q.add(question(QStringLiteral("5"), RankReadError, QStringLiteral("read 5")));  // lower: kept out
    q.add(question(QStringLiteral("2"), RankRepair, QStringLiteral("repair 2")));  // higher: replaces
    // Four were added for two rows, and each row keeps only its highest rank: deletion for 5,
    // repair for 2.
    EXPECT_EQ(q.size(), 2);
    EXPECT_FALSE(q.askAll());
    EXPECT_EQ(asked, (QStringList{QStringLiteral("delete 5"), QStringLiteral("repair 2")}));
    // Asking uses the queue up, so a second askAll would have nothing left to ask.
    EXPECT_TRUE(q.empty());
}

// The second answer sets both fields of its outcome, which stops the asking and makes askAll
// return true. The third question is then dropped unasked, not kept for later.
TEST(RedrawQuestionQueue, AnAnswerCanEndTheAskingAndAskForARedraw)
{
    RedrawQuestions q;
    int askedThird = 0;
    q.add({QStringLiteral("1"), 1, [] { return QuestionOutcome{false, false}; }});
    q.add({QStringLiteral("2"), 1, [] { return QuestionOutcome{true, true}; }});
    q.add({QStringLiteral("3"), 1, [&] {
               ++askedThird;
               return QuestionOutcome{};
           }});
    EXPECT_TRUE(q.askAll());
    EXPECT_EQ(askedThird, 0);
    EXPECT_TRUE(q.empty());
}

// Both errors are of the kind that brings no question by itself. The first is only counted; the
// second raises the count to 2 and queues a repair question about its own row, not about the first
// one.
TEST(RowErrors, FirstErrorGoesOnQuietlySecondBringsTheRepairQuestion)
{
    RedrawQuestions q;
    RowErrors errors(q);
    const FailedRow first{QStringLiteral("2"), QStringLiteral("Text1"), QStringLiteral("eins"), 40};
    const FailedRow second{QStringLiteral("4"), QStringLiteral("Text3"), QStringLiteral("drei"), 40};
    EXPECT_EQ(errors.onError(vb::VbError(3021, QStringLiteral("Kein aktueller Datensatz.")), first),
              RowFlow::Continue);
    EXPECT_TRUE(q.empty());  // the first error of a redraw asks nothing
    EXPECT_EQ(errors.onError(vb::VbError(94, QStringLiteral("Unzulässige Verwendung von Null")), second),
              RowFlow::Continue);
    EXPECT_EQ(errors.count(), 2);
    ASSERT_EQ(q.size(), 1);

    // Queued before askAll, because the message box takes its answer at the moment it is shown.
    testenv::host().answerMessage(ui::vbNo);
    q.askAll();
    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    // The parts of the message are joined by carriage returns, while the fixed sentence in the
    // middle has a line feed of its own; the comparison is exact, so the two must not be swapped.
    const QChar cr(13);
    EXPECT_EQ(shown->text, QStringLiteral("Unzulässige Verwendung von Null") + cr +
                               QStringLiteral("Wahrscheinlich ist die Tabelle bzw. die Datenbank beschädigt\n"
                                              "F1 - Hilfe") +
                               cr + QStringLiteral("Text3") + cr + QStringLiteral("drei") + cr +
                               QStringLiteral("Soll dieser Eintrag gelöscht werden?"));
    EXPECT_EQ(shown->title, QStringLiteral("Fehler beim Lesen der Karteneinträge."));
    EXPECT_EQ(shown->style, ui::vbYesNoCancel + ui::vbExclamation + ui::vbMsgBoxHelpButton);
}

// The error is raised twice because one alone would prove little: if overflows were counted, the
// second would bring the repair question. The row is given up instead, and the loop moves on to
// the next.
TEST(RowErrors, OverflowSkipsTheRowWithoutCounting)
{
    RedrawQuestions q;
    RowErrors errors(q);
    const FailedRow row{QStringLiteral("2"), QStringLiteral("Text1"), QStringLiteral("x"), 40};
    EXPECT_EQ(errors.onError(vb::VbError(6, QStringLiteral("Überlauf")), row), RowFlow::NextRow);
    EXPECT_EQ(errors.onError(vb::VbError(6, QStringLiteral("Überlauf")), row), RowFlow::NextRow);
    EXPECT_EQ(errors.count(), 0);
    EXPECT_TRUE(q.empty());
}

// Error 53 carries a question of its own, so it doesn't wait for a second error. The x position of
// -10 shows that an entry left of the window still gets the deletion question.
TEST(RowErrors, MissingPictureAsksWhetherToDeleteEvenAsTheFirstError)
{
    RedrawQuestions q;
    RowErrors errors(q);
    const FailedRow row{QStringLiteral("3"), QStringLiteral("Bild1"), QStringLiteral("/karten/bild.bmp"), -10};
    errors.onError(vb::VbError(53, QStringLiteral("Datei nicht gefunden")), row);
    ASSERT_EQ(q.size(), 1);
    testenv::host().answerMessage(ui::vbNo);
    // Answering No changes nothing on the map, so no redraw is requested.
    EXPECT_FALSE(q.askAll());
    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, QStringLiteral("Datei nicht gefunden") + QChar(13) + QStringLiteral("/karten/bild.bmp") +
                               QChar(13) + QStringLiteral("Karteneintrag löschen ?"));
    EXPECT_EQ(shown->style, ui::vbYesNo);
    EXPECT_EQ(shown->title, QStringLiteral("Fehler beim Lesen der Karteneinträge."));
}

// At x 0, error 13 is only reported, with its number and an OK button; one pixel further right,
// the same error would ask about deletion.
TEST(RowErrors, OtherErrorLeftOfTheWindowIsReported)
{
    RedrawQuestions q;
    RowErrors errors(q);
    const FailedRow row{QStringLiteral("3"), QStringLiteral("Text2"), QStringLiteral("x"), 0};
    errors.onError(vb::VbError(13, QStringLiteral("Typen unverträglich")), row);
    testenv::host().answerMessage(ui::vbOK);
    q.askAll();
    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, QStringLiteral("Fehler: 13") + QChar(13) + QStringLiteral("Typen unverträglich"));
    EXPECT_EQ(shown->style, ui::vbOKOnly + ui::vbExclamation);
}

// Both errors call for the table to be reopened, but the callback runs only for the first. The
// second is still counted, and since the callback returned true, the table isn't regarded as lost.
TEST(RowErrors, LostObjectReopensTheTableOnceAndCounts)
{
    RedrawQuestions q;
    int reopened = 0;
    RowErrors errors(q, [&] {
        ++reopened;
        return true;
    });
    const FailedRow row{QStringLiteral("3"), QStringLiteral("Text2"), QStringLiteral("x"), 5};
    errors.onError(vb::VbError(3420, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt.")), row);
    errors.onError(vb::VbError(91, QStringLiteral("Objektvariable nicht festgelegt")), row);
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(errors.count(), 2);
    EXPECT_FALSE(errors.lost());
}
