// The three error patterns and the standard report box.
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/VbError.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ui;

namespace {

// Checks how raised errors turn into message boxes and into a decision to go on or leave. Tests
// that expect a box queue its answer at the shared test host, run a failing lambda through a
// report helper, then read back the text, title and style the host recorded. The helpers differ in
// what follows: one block is abandoned, a sequence of steps goes on or is left for good, or the
// error is swallowed or returned without a box. Answers must be queued before the call that shows
// the box.
TEST(ErrorReport, StandardTextAndTitle)
{
    const vb::VbError e = vb::makeError(53);
    // Five blanks follow the colon whatever the length of the number, and a lone CR separates the
    // description.
    EXPECT_EQ(vb::errorReportText(e), QStringLiteral("Fehler:     53\rDatei nicht gefunden"));
    EXPECT_EQ(vb::errorReportTitle(132), QStringLiteral("Programmfehler  132"));
    testenv::host().answerMessage(vbCancel);
    EXPECT_EQ(vb::reportError(e, 104, vbOKCancel + vbExclamation), vbCancel);
    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, QStringLiteral("Fehler:     53\rDatei nicht gefunden"));
    EXPECT_EQ(shown->title, QStringLiteral("Programmfehler  104"));
    EXPECT_EQ(shown->style, vbOKCancel + vbExclamation);
}

TEST(ErrorReport, ReportAndLeave)
{
    QStringList done;
    testenv::host().answerMessage(vbOK);
    const bool ok = vb::reportAndLeave(182, [&] {
        done << "1";
        vb::raise(6);
        done << "2";
    });
    // False although OK was answered: the result tells whether the block ran through, not which
    // button was pressed.
    EXPECT_FALSE(ok);
    EXPECT_EQ(done, QStringList{"1"});
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Fehler:     6\rÜberlauf"));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Programmfehler  182"));
    EXPECT_TRUE(vb::reportAndLeave(182, [] {}));
}

TEST(ErrorReport, OkGoesOnWithTheNextStepCancelLeaves)
{
    QStringList done;
    // Used up in order: OK goes to the error 53, Cancel to the exception two steps later.
    testenv::host().answerMessage(vbOK).answerMessage(vbCancel);
    vb::Steps step(132);
    EXPECT_TRUE(step([&] { done << "1"; }));
    // True means "go on", not "succeeded": this step fails, but its report is answered with OK.
    EXPECT_TRUE(step([&] {
        vb::raise(53);
        done << "not reached";
    }));
    EXPECT_TRUE(step([&] { done << "3"; }));
    EXPECT_FALSE(step([&] { throw std::runtime_error("kaputt"); }));
    // Once left, a step returns false without running its lambda, so "5" is missing below and
    // failures() stays at 2.
    EXPECT_FALSE(step([&] { done << "5"; }));
    EXPECT_TRUE(step.left());
    EXPECT_EQ(step.failures(), 2);
    EXPECT_EQ(step.lastAnswer(), vbCancel);
    EXPECT_EQ(done, (QStringList{"1", "3"}));
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("Fehler:     53\rDatei nicht gefunden"));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Fehler:     51\rInterner Fehler"))) << shown[1].toStdString();
}

TEST(ErrorReport, StepsWithTheirOwnTextTitleAndLeavingAnswer)
{
    testenv::host().answerMessage(vbYes);
    vb::Steps step(0, vbYesNo + vbExclamation);
    // The given title replaces the standard one whole, so the 0 from the constructor does not show
    // up in it.
    step.withTitle(QStringLiteral("Programmfehler "))
        .withText([](const vb::VbError& e) { return e.description() + QStringLiteral("\rname"); })
        .leaveOn(vbYes);
    EXPECT_FALSE(step([] { vb::raise(5); }));
    EXPECT_TRUE(step.left());
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Programmfehler "));
    EXPECT_EQ(testenv::host().lastMessage()->text,
              QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument\rname"));
}

TEST(ErrorReport, IgnoreAndGoOn)
{
    int steps = 0;
    EXPECT_FALSE(vb::ignoreErrors([&] {
        ++steps;
        vb::raise(53);
    }));
    EXPECT_TRUE(vb::ignoreErrors([&] { ++steps; }));
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(ErrorReport, AttemptTurnsOtherFailuresIntoNumbers)
{
    EXPECT_FALSE(vb::attempt([] {}).has_value());
    // Exceptions of other types get a number: 7 for bad_alloc, 51 for the rest tried here. A
    // VbError keeps its own, such as 3024.
    EXPECT_EQ(vb::attempt([] { throw std::bad_alloc(); })->number(), 7);
    EXPECT_EQ(vb::attempt([] { throw std::logic_error("x"); })->number(), 51);
    EXPECT_EQ(vb::attempt([] { vb::raise(3024, QStringLiteral("Datei nicht gefunden")); })->number(), 3024);
}

// Esc on a failing step's report leaves the procedure whatever the report
// asks: Cancel where it has one, else the answer that leaves ("Ja" for
// "... abbrechen?"), never the answer that carries on.
TEST(ErrorReport, EscOnAReportLeavesTheProcedure)
{
    const struct {
        const char* report;
        int style;
        int leave;  // 0: the default (Cancel)
    } rows[] = {
        {"OK, Abbrechen", vbOKCancel + vbInformation, 0},
        {"Ja, Nein: ... abbrechen?", vbYesNo + vbQuestion + vbDefaultButton2, vbYes},
        {"Ja, Nein: Import beenden?", vbYesNo + vbInformation, vbYes},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.report);
        testenv::host().reset();
        vb::Steps step(0, row.style);
        // Without this call Cancel stays the leaving answer, which fits the first row only; the
        // Yes/No boxes have no Cancel.
        if (row.leave != 0)
            step.leaveOn(row.leave);
        int ran = 0;
        // In the second row "Nein" is the default button, so Esc must not simply take the default.
        testenv::host().pressEscape();
        EXPECT_FALSE(step([] { vb::raise(5); }));
        // One step further: the next step does not run.
        EXPECT_FALSE(step([&] { ++ran; }));
        EXPECT_EQ(ran, 0);
        EXPECT_TRUE(step.left());
        EXPECT_EQ(testenv::host().messages().size(), 1);
        EXPECT_EQ(testenv::host().pendingAnswers(), 0);
    }
}

}  // namespace
