/*
 * Gathers the failures of a redraw's rows and puts them to the user afterwards. RowErrors::onError
 * sorts an error by classifyRowError, weighs it against the errors counted before and queues at
 * most one question, whose closure carries its own copies of the error and row. askAll later runs
 * those closures. An answer that leaves the row in place stores its failure key in a set that add
 * consults, so the same failure of an unchanged row is not queued again.
 */
#include "mapview/RedrawQuestions.h"

#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/help/Help.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/UiHost.h"

#include <QSet>

namespace mapview {

namespace {

RedrawQuestions& queue()
{
    static RedrawQuestions q;
    return q;
}

// The questions asked once and answered with the row kept.
QSet<QString>& answered()
{
    static QSet<QString> keys;
    return keys;
}

// Exists for the registration its initialiser performs. Clearing the answered keys as well means
// that failures already answered can be asked about again.
const bool redrawQuestionsRegistered = vb::registerSharedState([] {
    queue().clear();
    answered().clear();
});

using vb::CR;

// 0x80040E11 as the signed 32-bit number the runtime reported.
constexpr int kErrDbCommand = -2147217903;

QString title110()
{
    return vb::LoadResString(110);
}

}  // namespace

// --- the queue ---------------------------------------------------------------

void RedrawQuestions::clear()
{
    questions_.clear();
    byRow_.clear();
}

// On equal rank the question already held stays. Example: a read error (1) is replaced by a repair
// question (3), and a deletion question (2) for the same row is then dropped.
void RedrawQuestions::add(RedrawQuestion question)
{
    if (!question.once.isEmpty() && answeredBefore(question.once))
        return;
    // A failure whose row could not be named keeps its own question.
    if (question.bookmark.isEmpty()) {
        questions_.push_back(std::move(question));
        return;
    }
    const auto it = byRow_.constFind(question.bookmark);
    if (it != byRow_.constEnd()) {
        // The index stays valid because questions_ only grows until it is emptied together with
        // byRow_. Overwriting in place keeps the row's position in the asking order.
        RedrawQuestion& held = questions_[static_cast<size_t>(*it)];
        if (question.rank > held.rank)
            held = std::move(question);
        return;
    }
    // The size before the push is the index the new question gets, so this must come before
    // push_back.
    byRow_.insert(question.bookmark, static_cast<int>(questions_.size()));
    questions_.push_back(std::move(question));
}

bool RedrawQuestions::askAll()
{
    // Take the questions first: an answer may start what queues new ones.
    std::vector<RedrawQuestion> asking;
    asking.swap(questions_);
    byRow_.clear();
    bool changed = false;
    for (const RedrawQuestion& q : asking) {
        if (!q.ask)
            continue;
        const QuestionOutcome outcome = q.ask();
        // Taken before the stop check, so a deletion that also ends the asking still reports a
        // change. Questions after the break are discarded with the local vector.
        changed = changed || outcome.redraw;
        if (outcome.stop)
            break;
    }
    return changed;
}

RedrawQuestions& redrawQuestions()
{
    return queue();
}

// The separator keeps neighbouring parts apart: without it "1" + "23" and "12" + "3" would give
// the same key. An empty key means the failure is never remembered.
QString failureKey(const vb::VbError& error, const FailedRow& row)
{
    if (row.bookmark.isEmpty())
        return {};
    const QChar sep(u'\x1f');
    return doc::strMdbPath + sep + row.bookmark + sep + QString::number(error.number()) + sep + row.id + sep
        + row.eintrag + sep + row.values;
}

// A failed read leaves the fields after it empty. The order and the leading bars of values match
// RedrawRow::failed, so both yield the same key for the same fully readable row; change them
// together. boxX stays 0 here.
FailedRow recordsetRow(dao::Recordset& rs)
{
    FailedRow row;
    vb::ignoreErrors([&] {
        row.bookmark = rs.Bookmark();
        row.id = entries::textOf(rs.Fields("ID").Value());
        row.eintrag = entries::textOf(rs.Fields("Eintrag").Value());
        for (const char* name : {"Schrift", "Größe", "VG", "HG", "RA", "Xmap", "Ymap", "Xline", "Yline", "Typ"})
            row.values += u'|' + rs.Fields(name).Value().toString();
    });
    return row;
}

bool answeredBefore(const QString& key)
{
    return !key.isEmpty() && answered().contains(key);
}

void rememberAnswered(const QString& key)
{
    if (!key.isEmpty())
        answered().insert(key);
}

// --- the error table and the count rule -------------------------------------

RowErrorAction classifyRowError(int number, int boxX)
{
    // Numbers that merely break below keep these defaults: no question of their own, but onError
    // still counts them.
    RowErrorAction a;
    switch (number) {
    case 6:
        a.nextRow = true;
        break;
    case 5:
    case 94:
    case 3021:
    case 3159:
    case 6149:
    case kErrDbCommand:
        break;
    case 91:
    case 3420:
        a.reopenTable = true;
        break;
    case 9:
    case 53:
        a.question = RankDeletion;
        break;
    default:
        // Example: an unlisted number with boxX 40 gives RankDeletion, with boxX 0 or -5
        // RankReadError.
        a.question = boxX > 0 ? RankDeletion : RankReadError;
        break;
    }
    return a;
}

QString deletionPrompt(const vb::VbError& error, const FailedRow& row)
{
    return error.description() + CR + row.eintrag + CR + vb::LoadResString(140) + vb::LoadResString(144);
}

QString readErrorPrompt(const vb::VbError& error)
{
    return QStringLiteral("Fehler: ") + QString::number(error.number()) + CR + error.description();
}

QString repairPrompt(const vb::VbError& error, const FailedRow& row)
{
    const QString hint = vb::LoadResString(111) + vb::LoadResString(40);
    return error.description() + CR + hint + CR + row.id + CR + row.eintrag + CR +
           QStringLiteral("Soll dieser Eintrag gelöscht werden?");
}

QString repairHelpFile()
{
    return help::mainHelpFile() + QStringLiteral("::/html/tableRep.htm");
}

RedrawQuestion deletionQuestion(const vb::VbError& error, const FailedRow& row)
{
    const QString key = failureKey(error, row);
    return {row.bookmark, RankDeletion,
            [error, row, key] {
                QuestionOutcome out;
                if (vb::MsgBox(deletionPrompt(error, row), ui::vbYesNo, title110()) == ui::vbYes)
                    out.redraw = deleteEntryRow(row.bookmark);
                // Covers both No and a Yes whose deletion did not go through; either way the row
                // still exists.
                if (!out.redraw)
                    rememberAnswered(key);
                return out;
            },
            key};
}

namespace {

RedrawQuestion readErrorQuestion(const vb::VbError& error, const FailedRow& row)
{
    const QString key = failureKey(error, row);
    return {row.bookmark, RankReadError,
            [error, key] {
                vb::MsgBox(readErrorPrompt(error), ui::vbOKOnly + ui::vbExclamation, title110());
                rememberAnswered(key);
                return QuestionOutcome{};
            },
            key};
}

RedrawQuestion repairQuestion(const vb::VbError& error, const FailedRow& row)
{
    const QString key = failureKey(error, row);
    return {row.bookmark, RankRepair,
            [error, row, key] {
                QuestionOutcome out;
                // Runs before the box opens, so the menu item is enabled whatever the answer.
                enableTableRepair();
                const int answer = vb::MsgBox(repairPrompt(error, row),
                                              ui::vbYesNoCancel + ui::vbExclamation + ui::vbMsgBoxHelpButton,
                                              title110(), repairHelpFile(), 0);
                if (answer == ui::vbYes) {
                    // Yes ended the walk over the rows: no question of a later row.
                    out.stop = true;
                    out.redraw = deleteEntryRow(row.bookmark);
                }
                // No and Cancel act alike: the key is remembered and the asking goes on.
                if (!out.redraw)
                    rememberAnswered(key);
                return out;
            },
            key};
}

}  // namespace

RowErrors::RowErrors(RedrawQuestions& questions, std::function<bool()> reopenTable)
    : questions_(questions), reopenTable_(std::move(reopenTable))
{
}

// Example: a first error 94 makes count_ 1 and queues nothing; a second one makes it 2 and queues
// the repair question. Error 6 returns before the count and so never brings later errors closer to
// that question.
RowFlow RowErrors::onError(const vb::VbError& error, const FailedRow& row)
{
    const RowErrorAction action = classifyRowError(error.number(), row.boxX);
    if (action.nextRow)
        return RowFlow::NextRow;
    if (action.reopenTable) {
        // Once per redraw: a table that fails again after reopening is not
        // reopened over and over.
        if (!reopened_) {
            // Set before the call, so a failed reopening also uses up the one attempt.
            reopened_ = true;
            if (reopenTable_ && !reopenTable_())
                lost_ = true;
        }
    }
    ++count_;
    if (row.bookmark.isEmpty()) {
        // No row to offer for deletion: the error is reported instead.
        if (count_ >= 2 || action.question != 0)
            questions_.add(readErrorQuestion(error, row));
    } else if (count_ >= 2)
        questions_.add(repairQuestion(error, row));
    else if (action.question == RankDeletion)
        questions_.add(deletionQuestion(error, row));
    else if (action.question == RankReadError)
        questions_.add(readErrorQuestion(error, row));
    // Returned even when lost_ was just set, so the loop has to check lost() itself.
    return RowFlow::Continue;
}

}  // namespace mapview
