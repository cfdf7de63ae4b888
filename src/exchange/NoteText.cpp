#include "exchange/NoteText.h"

#include "platform/ui/Clipboard.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace exchange {

namespace {

// The plain editor's layout knows the width only of the lines it has laid
// out, so the horizontal scroll bar would depend on what has been shown. This
// layout also finds the widest line of the whole text, in idle time after a
// change, as the rich-text editor's full layout does: the same width, so the
// same scroll bar.
class WholeWidthLayout : public QPlainTextDocumentLayout {
public:
    explicit WholeWidthLayout(QTextDocument* document) : QPlainTextDocumentLayout(document)
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { measure(); });
    }

    // Whole pixels, rounded as the rich-text editor rounds the width before
    // it sets the range (the plain editor would cut the fraction off).
    QSizeF documentSize() const override
    {
        QSizeF size = QPlainTextDocumentLayout::documentSize();
        size.setWidth(qreal(qRound(std::max(size.width(), widest_))));
        return size;
    }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        // A removal can make the widest line narrower, and a change of the
        // whole text (a new text, font or tab distance) can too: measure all
        // again. Added text only widens its own lines.
        const bool wholeText = from == 0 && charsAdded >= document()->characterCount() - 1;
        if (charsRemoved > 0 || wholeText) {
            whole_ = true;
        } else if (!whole_) {
            changedFrom_ = pending_ ? std::min(changedFrom_, from) : from;
            changedTo_ = pending_ ? std::max(changedTo_, from + charsAdded) : from + charsAdded;
        }
        pending_ = true;
        // Deleting while typing in a long text measures once the typing
        // pauses, not at every key.
        timer_.start(whole_ && !wholeText ? 250 : 0);
    }

private:
    QTimer timer_;
    qreal widest_ = 0;
    bool pending_ = false;
    bool whole_ = true;
    int changedFrom_ = 0;
    int changedTo_ = 0;

    // The width the plain layout gives a block once it lays it out: its
    // natural width and the margins on both sides.
    qreal blockWidth(const QTextBlock& block) const
    {
        QTextLayout layout(block);
        layout.setTextOption(document()->defaultTextOption());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        qreal width = 0;
        if (line.isValid()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(qreal(INT_MAX) - 2 * document()->documentMargin());
            width = line.naturalTextWidth();
        }
        layout.endLayout();
        return width + 2 * document()->documentMargin();
    }

    void measure()
    {
        const QTextDocument* doc = document();
        if (!pending_ || !doc)
            return;
        // A bound from the characters' advances (tabs to the next stop) is
        // cheap; only a line whose bound passes the widest so far is laid out
        // exactly. Characters without a known advance are always laid out.
        const QFontMetricsF metrics(doc->defaultFont());
        qreal advance[256];
        bool known[256];
        for (int c = 0; c < 256; ++c) {
            known[c] = c >= 0x20 && !(c >= 0x7f && c < 0xa0) && c != 0xad;
            advance[c] = known[c] ? metrics.horizontalAdvance(QChar(char16_t(c))) : 0;
        }
        const qreal tab = doc->defaultTextOption().tabStopDistance();
        const qreal margins = 2 * doc->documentMargin();
        QTextBlock block = whole_ ? doc->begin() : doc->findBlock(changedFrom_);
        const QTextBlock end = whole_ ? QTextBlock() : doc->findBlock(changedTo_).next();
        qreal widest = whole_ ? 0 : widest_;
        for (; block.isValid() && block != end; block = block.next()) {
            const QString text = block.text();
            qreal x = 0;
            bool exact = false;
            for (const QChar ch : text) {
                const char16_t u = ch.unicode();
                if (u == u'\t' && tab > 0) {
                    x = (std::floor(x / tab) + 1) * tab;
                } else if (u < 256 && known[u]) {
                    x += advance[u];
                } else {
                    exact = true;
                    break;
                }
            }
            // Widths are whole 64ths of a pixel and the bound is exact for
            // these characters, so a wider line passes the widest by more
            // than the allowance for rounding.
            if (exact || x + margins > widest + 0.005)
                widest = std::max(widest, blockWidth(block));
        }
        pending_ = false;
        whole_ = false;
        if (widest != widest_) {
            widest_ = widest;
            emit documentSizeChanged(documentSize());
        }
    }
};

}  // namespace

struct PreparedText::Work {
    // The whole text so far, for the comparison in take.
    QString text;
    std::unique_ptr<QTextDocument> document;
    std::thread worker;
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<QString> pieces;
    bool finished = false;
};

PreparedText::PreparedText() : work_(std::make_unique<Work>())
{
    QThread* home = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : QThread::currentThread();
    Work* work = work_.get();
    work->worker = std::thread([work, home] {
        // Without a layout: the box gives it its own on the GUI thread. As
        // the document's own setPlainText does, no undo steps while filling.
        auto document = std::make_unique<QTextDocument>();
        document->setUndoRedoEnabled(false);
        QTextCursor end(document.get());
        for (;;) {
            QString piece;
            {
                std::unique_lock<std::mutex> lock(work->mutex);
                work->arrived.wait(lock, [work] { return work->finished || !work->pieces.empty(); });
                if (work->pieces.empty())
                    break;
                piece = std::move(work->pieces.front());
                work->pieces.pop_front();
            }
            end.insertText(piece);
        }
        end = QTextCursor();
        document->setUndoRedoEnabled(true);
        document->moveToThread(home);
        work->document = std::move(document);
    });
}

PreparedText::PreparedText(const QString& text) : PreparedText()
{
    append(text);
    finish();
}

PreparedText::~PreparedText()
{
    finish();
    if (work_->worker.joinable())
        work_->worker.join();
}

void PreparedText::append(const QString& piece)
{
    work_->text += piece;
    {
        const std::lock_guard<std::mutex> lock(work_->mutex);
        if (work_->finished)
            return;
        work_->pieces.push_back(piece);
    }
    work_->arrived.notify_one();
}

void PreparedText::finish()
{
    {
        const std::lock_guard<std::mutex> lock(work_->mutex);
        work_->finished = true;
    }
    work_->arrived.notify_one();
}

std::unique_ptr<QTextDocument> PreparedText::take(const QString& text)
{
    finish();
    if (work_->worker.joinable())
        work_->worker.join();
    if (!work_->document || work_->text != text)
        return nullptr;
    return std::move(work_->document);
}

NoteText::NoteText(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    plain_ = new QPlainTextEdit(this);
    plain_->setLineWrapMode(QPlainTextEdit::NoWrap);
    setPlainDocument(new QTextDocument);
    editor_ = plain_;
    ui::keepPasteKeys(editor_);
    setFocusProxy(editor_);
    layout->addWidget(editor_);
}

void NoteText::setPlainDocument(QTextDocument* document)
{
    // The editor's own first document belongs to its text control, which
    // deletes it; a document the box gave it is the box's to delete.
    QTextDocument* former = plain_->document();
    const bool ours = former && former != document && former->parent() == plain_;
    document->setParent(plain_);
    document->setDocumentLayout(new WholeWidthLayout(document));
    plain_->setDocument(document);
    document->setDefaultFont(plain_->font());
    if (ours)
        delete former;
}

void NoteText::useRichText()
{
    if (rich_)
        return;
    auto* rich = new QTextEdit(this);
    // Pasted text comes in plain; the reports insert formatted text in code.
    rich->setAcceptRichText(false);
    rich->setLineWrapMode(QTextEdit::NoWrap);
    rich->document()->setDefaultFont(rich->font());
    rich->setHidden(plain_->isHidden());
    delete layout()->replaceWidget(plain_, rich);
    // The new box answers before the old one is destroyed: its destruction
    // sends events whose handlers may ask this box.
    QPlainTextEdit* former = plain_;
    plain_ = nullptr;
    rich_ = rich;
    editor_ = rich;
    ui::keepPasteKeys(editor_);
    setFocusProxy(editor_);
    delete former;
}

QWidget* NoteText::viewport() const
{
    return editor_->viewport();
}

QTextDocument* NoteText::document() const
{
    return rich_ ? rich_->document() : plain_->document();
}

QString NoteText::toPlainText() const
{
    return rich_ ? rich_->toPlainText() : plain_->toPlainText();
}

void NoteText::setPlainText(const QString& text)
{
    if (rich_) {
        rich_->setPlainText(text);
        return;
    }
    // Into the document directly: the editor's own setPlainText then gives
    // the whole new text its cursor's format, a second pass over every line
    // for the format a plain box's text has anyway. What else it does
    // follows: the cursor at the start, shown, and the text unmodified (the
    // document's setPlainText has already emptied the undo stack).
    QTextDocument* doc = plain_->document();
    doc->setPlainText(text);
    plain_->setTextCursor(QTextCursor(doc));
    doc->setModified(false);
}

void NoteText::setPlainText(const QString& text, PreparedText* prepared)
{
    std::unique_ptr<QTextDocument> document = !rich_ && prepared ? prepared->take(text) : nullptr;
    if (!document) {
        setPlainText(text);
        return;
    }
    QTextDocument* doc = document.release();
    setPlainDocument(doc);
    plain_->setTextCursor(QTextCursor(doc));
    doc->setModified(false);
}

void NoteText::clear()
{
    if (rich_)
        rich_->clear();
    else
        plain_->clear();
}

QTextCursor NoteText::textCursor() const
{
    return rich_ ? rich_->textCursor() : plain_->textCursor();
}

void NoteText::setTextCursor(const QTextCursor& cursor)
{
    if (rich_)
        rich_->setTextCursor(cursor);
    else
        plain_->setTextCursor(cursor);
}

QRect NoteText::cursorRect() const
{
    return rich_ ? rich_->cursorRect() : plain_->cursorRect();
}

void NoteText::keyPressEvent(QKeyEvent* event)
{
    forwardKey(event);
}

void NoteText::keyReleaseEvent(QKeyEvent* event)
{
    forwardKey(event);
}

void NoteText::forwardKey(QKeyEvent* event)
{
    // A key the editor leaves comes back here on its way to the parents.
    if (forwarding_) {
        event->ignore();
        return;
    }
    forwarding_ = true;
    QCoreApplication::sendEvent(editor_, event);
    forwarding_ = false;
}

}  // namespace exchange
