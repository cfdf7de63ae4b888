// The text box of a text window (its Text1). Loaded files and new texts are
// shown by a plain-text editor, which lays out only the lines on screen, so
// loading a long file and scrolling a search hit into view do not wait for
// the whole text to be laid out. The formatted measuring reports set tab
// stops per line, which only the rich-text editor honours; their windows
// switch the box to it while it is still empty.
#pragma once

#include <QTextCursor>
#include <QWidget>

#include <memory>

class QAbstractScrollArea;
class QPlainTextEdit;
class QTextDocument;
class QTextEdit;

namespace exchange {

// A plain text put into a document on another thread while the caller goes
// on: the neighbour report has it filled while its file is written and
// loaded back. The box takes the document only when the loaded text equals
// it, so what the window shows is always the file.
class PreparedText {
public:
    // Waits for the text in pieces (append, then finish).
    PreparedText();
    // The whole text at once.
    explicit PreparedText(const QString& text);
    ~PreparedText();
    PreparedText(const PreparedText&) = delete;
    PreparedText& operator=(const PreparedText&) = delete;
    // The next piece of the text, put at the document's end.
    void append(const QString& piece);
    // No more pieces.
    void finish();
    // Waits for the document and hands it over when it holds exactly text;
    // nullptr otherwise (or when it was taken already).
    std::unique_ptr<QTextDocument> take(const QString& text);

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

class NoteText : public QWidget {
public:
    explicit NoteText(QWidget* parent = nullptr);

    // Replaces the plain editor by a rich-text one (font, wrapping and
    // pasting as before). Only for an empty box.
    void useRichText();
    // The rich-text editor, or nullptr while the box is plain.
    QTextEdit* richText() const { return rich_; }
    // The editor shown: a QPlainTextEdit or a QTextEdit.
    QAbstractScrollArea* editor() const { return editor_; }

    QWidget* viewport() const;
    QTextDocument* document() const;
    QString toPlainText() const;
    void setPlainText(const QString& text);
    // The same, taking the prepared document when it holds text.
    void setPlainText(const QString& text, PreparedText* prepared);
    void clear();
    QTextCursor textCursor() const;
    // Selects and scrolls the cursor into view.
    void setTextCursor(const QTextCursor& cursor);
    QRect cursorRect() const;

protected:
    // Keys sent to the box itself go to its editor.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QAbstractScrollArea* editor_{};
    QPlainTextEdit* plain_{};
    QTextEdit* rich_{};
    bool forwarding_ = false;
    void forwardKey(QKeyEvent* event);
    // A new document for the plain editor, set up as the box sets up its
    // first one.
    void setPlainDocument(QTextDocument* document);
};

}  // namespace exchange
