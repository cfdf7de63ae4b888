/*
 * Turns exceptions into values and report boxes. One function catches a step's failure and returns
 * it; the other helpers run their steps through it and then report, ask or ignore. The multi-step
 * class also remembers the answer, so one leaving answer makes it skip all later steps.
 */
#include "platform/runtime/ErrorReport.h"

#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"

#include <new>

namespace vb {

QString errorReportText(const VbError& error)
{
    return LoadResString(10) + Str(error.number()) + QLatin1Char('\r') + error.description();
}

QString errorReportTitle(int procedure)
{
    return LoadResString(87) + Str(procedure);
}

int reportError(const VbError& error, int procedure, int style)
{
    return MsgBox(errorReportText(error), style, errorReportTitle(procedure));
}

std::optional<VbError> attempt(const std::function<void()>& fn)
{
    // The order matters: std::bad_alloc derives from std::exception, so caught later it would come
    // back as an internal error. An exception that is neither a VbError nor derived from
    // std::exception passes through to the caller.
    try {
        fn();
        return std::nullopt;
    } catch (const VbError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return makeError(err::OutOfMemory);
    } catch (const std::exception& e) {
        return VbError(err::InternalError, errorText(err::InternalError) + QStringLiteral(": ")
                                               + QString::fromLocal8Bit(e.what()));
    }
}

bool reportAndLeave(int procedure, const std::function<void()>& body, int style)
{
    const auto failure = attempt(body);
    if (!failure)
        return true;
    reportError(*failure, procedure, style);
    return false;
}

Steps::Steps(int procedure, int style) : procedure_(procedure), style_(style) {}

Steps& Steps::withText(std::function<QString(const VbError&)> text)
{
    text_ = std::move(text);
    return *this;
}

Steps& Steps::withTitle(const QString& title)
{
    title_ = title;
    return *this;
}

Steps& Steps::leaveOn(int answer)
{
    leaveAnswer_ = answer;
    return *this;
}

Steps& Steps::withBox(std::function<int(const QString&, int, const QString&)> box)
{
    box_ = std::move(box);
    return *this;
}

bool Steps::operator()(const std::function<void()>& step)
{
    // A skipped step returns false without running and is not counted as a failure. If step 2 of 3
    // fails and is left, step 3 never runs and the count stays 1.
    if (left_)
        return false;
    const auto failure = attempt(step);
    if (!failure)
        return true;
    ++failures_;
    const QString text = text_ ? text_(*failure) : errorReportText(*failure);
    const QString title = title_ ? *title_ : errorReportTitle(procedure_);
    // A report that asks "abbrechen?" is left by Esc as by its own leaving
    // answer: Esc never carries the procedure on.
    const bool leaveOnEscape = ui::buttonsOf(style_).contains(leaveAnswer_) && leaveAnswer_ != ui::escapeAnswerOf(style_);
    // A caller's own box gets no Esc handling from here; it must return the leaving answer itself
    // when Esc should leave.
    if (box_)
        lastAnswer_ = box_(text, style_, title);
    else
        lastAnswer_ = leaveOnEscape ? MsgBoxEscaping(text, style_, title, leaveAnswer_) : MsgBox(text, style_, title);
    left_ = lastAnswer_ == leaveAnswer_;
    return !left_;
}

bool ignoreErrors(const std::function<void()>& step)
{
    return !attempt(step).has_value();
}

}  // namespace vb
