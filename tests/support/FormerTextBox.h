// The text windows' box as it was before loaded texts got a plain-text
// editor: a rich-text editor that lays the whole text out. Tests compare the
// box's pixels with it.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDeadlineTimer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace testenv {

// Shown with the box's font and size; no focus, so no cursor is drawn.
inline std::unique_ptr<QTextEdit> formerTextBox(const QFont& font, QSize size)
{
    auto box = std::make_unique<QTextEdit>();
    box->setAcceptRichText(false);
    box->setFont(font);
    box->setLineWrapMode(QTextEdit::NoWrap);
    box->setFocusPolicy(Qt::NoFocus);
    box->resize(size);
    box->show();
    return box;
}

// Runs the event loop as on screen until the former box has laid out its
// whole text and the idle-time work of the others is done.
// Its layout reports the new size on a short timer, so the loop also runs
// a little while after the last line is laid out (longer after a deletion,
// which the plain box measures once typing pauses).
inline void settleTextBoxes(const QTextEdit* former, int pauseMs = 60)
{
    QApplication::processEvents();
    for (int i = 0; i < 400 && former->document()->lastBlock().layout()->lineCount() == 0; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QTest::qWait(pauseMs);
    QApplication::processEvents();
}

// The horizontal range the former box's scroll bar gets once its whole text
// is laid out (asking the size lays the rest out at once).
inline int finalRangeOf(const QTextEdit* former)
{
    const int width = former->document()->documentLayout()->documentSize().toSize().width();
    return std::max(0, width - former->viewport()->width());
}

// Runs the event loop, as on screen, until the former box's scroll bar shows
// the range of its whole text and the box's bar has come to the same range,
// at most a few seconds: a test then compares what both show, however slow
// the machine.
inline void settleTextBoxes(const QTextEdit* former, const QScrollBar* bar)
{
    const QScrollBar* formerBar = former->horizontalScrollBar();
    QDeadlineTimer deadline(10000);
    QApplication::processEvents();
    while (!deadline.hasExpired() &&
           (formerBar->maximum() != finalRangeOf(former) || bar->maximum() != formerBar->maximum()))
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    QApplication::processEvents();
}

// The pixels of a widget, in one format for comparing.
inline QImage pixelsOf(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace testenv
