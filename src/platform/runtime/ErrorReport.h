// The three ways the original handled a failure, as helpers:
//   1. report and leave the procedure        -> reportAndLeave
//   2. report with OK and Cancel; OK goes on with the next step, Cancel leaves
//                                            -> Steps
//   3. ignore the failure and go on          -> ignoreErrors
// The standard report box: "Fehler:    " (string 10) + Str(number) + CR +
// description, titled "Programmfehler " (string 87) + Str(procedure number).
//
// "The next step" is always an explicit step handed to these helpers; there is
// no blanket catch-all around a run of data writes.
#pragma once

#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

#include <QString>
#include <functional>
#include <optional>

namespace vb {

// "Fehler:    " + Str(number) + CR + description.
QString errorReportText(const VbError& error);
// "Programmfehler " + Str(procedure), e.g. "Programmfehler  132".
QString errorReportTitle(int procedure);

// Shows the standard report box; returns the answer.
int reportError(const VbError& error, int procedure, int style = ui::vbOKCancel + ui::vbInformation);

// Runs fn and returns its failure, if any. Failures that are not a VbError
// come back as one too: out of memory as 7, anything else as 51.
std::optional<VbError> attempt(const std::function<void()>& fn);

// Pattern 1: runs body; a failure is reported (OK only by default) and the
// procedure leaves. Returns true when body ran through.
bool reportAndLeave(int procedure, const std::function<void()>& body,
                    int style = ui::vbOKOnly + ui::vbExclamation);

// Pattern 2: the steps of one procedure, in order:
//     vb::Steps step(132);
//     step([&] { ... });
//     step([&] { ... });
//     if (!step([&] { ... })) return;
// A failing step shows the report with OK and Cancel; OK goes on with the
// next step, Cancel leaves: every later step is skipped.
class Steps {
public:
    explicit Steps(int procedure, int style = ui::vbOKCancel + ui::vbInformation);

    // Runs step unless the procedure has been left. Returns whether the
    // procedure goes on.
    bool operator()(const std::function<void()>& step);

    // A report text of the procedure's own instead of the standard one.
    Steps& withText(std::function<QString(const VbError&)> text);
    // A title of the procedure's own instead of "Programmfehler " + number.
    Steps& withTitle(const QString& title);
    // The answer that leaves the procedure (Cancel by default; Yes for the
    // reports that ask "abbrechen?"). Esc on the report gives it too.
    Steps& leaveOn(int answer);
    // Shows the report through `box` (text, style, title; returns the
    // answer) instead of MsgBox: a caller that puts windows aside first.
    Steps& withBox(std::function<int(const QString&, int, const QString&)> box);

    bool left() const { return left_; }
    // The answer of the last report (0 before any).
    int lastAnswer() const { return lastAnswer_; }
    // The failures reported so far.
    int failures() const { return failures_; }

private:
    int procedure_;
    int style_;
    std::function<QString(const VbError&)> text_;
    std::optional<QString> title_;
    std::function<int(const QString&, int, const QString&)> box_;
    int leaveAnswer_ = ui::vbCancel;
    bool left_ = false;
    int lastAnswer_ = 0;
    int failures_ = 0;
};

// Pattern 3: runs step and ignores a failure. Returns true when it ran
// without one.
bool ignoreErrors(const std::function<void()>& step);

}  // namespace vb
