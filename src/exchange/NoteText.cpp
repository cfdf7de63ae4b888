#include "exchange/NoteText.h"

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
#include <QTimer>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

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
        timer_.setInterval(0);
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
        // whole text (a new font or tab distance) can too: measure all again.
        // Added text only widens its own lines.
        if (charsRemoved > 0 || (from == 0 && charsAdded >= document()->characterCount() - 1)) {
            whole_ = true;
        } else if (!whole_) {
            changedFrom_ = pending_ ? std::min(changedFrom_, from) : from;
            changedTo_ = pending_ ? std::max(changedTo_, from + charsAdded) : from + charsAdded;
        }
        pending_ = true;
        timer_.start();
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

NoteText::NoteText(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    plain_ = new QPlainTextEdit(this);
    auto* doc = new QTextDocument(plain_);
    doc->setDocumentLayout(new WholeWidthLayout(doc));
    plain_->setDocument(doc);
    doc->setDefaultFont(plain_->font());
    plain_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_ = plain_;
    setFocusProxy(editor_);
    layout->addWidget(editor_);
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
    delete plain_;
    plain_ = nullptr;
    rich_ = rich;
    editor_ = rich;
    setFocusProxy(editor_);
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
