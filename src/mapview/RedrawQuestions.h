// The questions of a full redraw. The redraw asks nothing while it walks the
// rows: a modal box would let the window repaint in the middle of the loop,
// and a redraw started from a question would walk the same recordset. Each
// step that needs the user queues a question with the row's bookmark; after
// the loop they are asked in row order, one per row.
//
// The error handling of the row loop lives here too: which failures skip
// the row, which go on with the next step, and which question a bad row
// gets (the first error of a redraw is passed over, every later one brings
// the repair question).
#pragma once

#include "platform/dao/Recordset.h"
#include "platform/runtime/VbError.h"

#include <QHash>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace mapview {

// What happens after a question was answered.
struct QuestionOutcome {
    bool stop = false;  // ask no further question of this redraw
    bool redraw = false;  // the entries changed: one full redraw follows
};

// One question of a row. A row keeps one question: a later one of a higher
// rank replaces it.
struct RedrawQuestion {
    RedrawQuestion() = default;
    RedrawQuestion(QString bookmark_, int rank_, std::function<QuestionOutcome()> ask_, QString once_ = {})
        : bookmark(std::move(bookmark_)), rank(rank_), ask(std::move(ask_)), once(std::move(once_))
    {
    }

    QString bookmark;  // the row's bookmark
    int rank = 0;
    std::function<QuestionOutcome()> ask;
    // A question about a row that cannot be drawn is asked once: answered
    // and the row kept as it is, it is not queued again (empty: asked every
    // time).
    QString once;
};

// Ranks of the redraw's own questions; later questions choose theirs.
inline constexpr int RankReadError = 1;  // "Fehler beim Lesen der Karteneinträge."
inline constexpr int RankDeletion = 2;  // delete the row whose drawing failed?
inline constexpr int RankRepair = 3;  // the table seems damaged: delete the row?

class RedrawQuestions {
public:
    void clear();
    bool empty() const { return questions_.empty(); }
    int size() const { return static_cast<int>(questions_.size()); }

    // Queues a question for its row, or replaces the row's question when
    // the new one ranks higher.
    void add(RedrawQuestion question);

    // Asks the questions in the order their rows were drawn; stops after an
    // answer that ends the asking. The queue is empty afterwards. Returns
    // whether one of the answers changed the entries.
    bool askAll();

private:
    std::vector<RedrawQuestion> questions_;
    QHash<QString, int> byRow_;
};

// The questions of the running (or last) redraw; later renderers add theirs.
RedrawQuestions& redrawQuestions();

// --- errors of the row loop ------------------------------------------------

// How the row loop goes on after a failed step.
enum class RowFlow {
    Continue,  // with the step after the failed one
    NextRow,  // with the next row; the row gets no region and no frame
};

// The row a failure happened in.
struct FailedRow {
    QString bookmark;
    QString id;
    QString eintrag;
    int boxX = 0;  // nBoxX when the step failed
    QString values = {};  // every standard field, so a changed row is asked about again
};

// The key of a failure of a row as it stands (its file, bookmark and values):
// what a question asked once is remembered by.
QString failureKey(const vb::VbError& error, const FailedRow& row);
// The current row of a recordset as a failure names it.
FailedRow recordsetRow(dao::Recordset& rs);
// Whether the question of a key was answered and the row kept; and noting it.
bool answeredBefore(const QString& key);
void rememberAnswered(const QString& key);

// What an error number asks for.
struct RowErrorAction {
    bool nextRow = false;  // skip the rest of the row, not counted
    bool reopenTable = false;  // reopen the entry table first
    int question = 0;  // 0, RankReadError or RankDeletion (before the count rule)
};

// The error table of the row loop: 6 skips the row; 5, 94, 3021, 3159,
// 6149 and 80040E11 only count; 91 and 3420 reopen the table; 9 and 53 ask
// whether to delete the row; any other number asks that too when the row
// lies right of the window's left edge (boxX > 0), else it reports the
// error.
RowErrorAction classifyRowError(int number, int boxX);

// The error handling of one redraw's row loop.
class RowErrors {
public:
    // reopenTable reopens the entry table (Open_Tabelle mode 1) and returns
    // whether the walk can go on from the failed row.
    explicit RowErrors(RedrawQuestions& questions, std::function<bool()> reopenTable = {});

    // Handles a failed step of a row: queues its question by the error
    // table and the count rule and says how the loop goes on.
    RowFlow onError(const vb::VbError& error, const FailedRow& row);

    // The errors counted so far in this redraw.
    int count() const { return count_; }
    // The walk cannot go on (the table was reopened and lost its place).
    bool lost() const { return lost_; }

private:
    RedrawQuestions& questions_;
    std::function<bool()> reopenTable_;
    int count_ = 0;
    bool reopened_ = false;
    bool lost_ = false;
};

// The texts of the questions, as the user sees them.
QString deletionPrompt(const vb::VbError& error, const FailedRow& row);
QString readErrorPrompt(const vb::VbError& error);
QString repairPrompt(const vb::VbError& error, const FailedRow& row);
// The question that offers to delete a row whose drawing failed.
RedrawQuestion deletionQuestion(const vb::VbError& error, const FailedRow& row);
// The help page of the repair question.
QString repairHelpFile();

// What the answers do, provided by the redraw: delete the row of the
// bookmark through the entry deletion and its own question (true when the
// row is gone), and enable the menu item that repairs the entry table.
bool deleteEntryRow(const QString& bookmark);
void enableTableRepair();

}  // namespace mapview
