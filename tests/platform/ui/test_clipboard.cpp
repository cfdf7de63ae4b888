// A paste into the toolkit's text boxes from a clipboard that offers no
// format at all (the X11 clipboard when no program owns it): the toolkit's
// own paste ends the program there, so the application object drops it.
// Any other paste goes on as the box does it.

#include "platform/ui/Clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// NoFormat puts up a data object that lists no formats, while Cleared empties the clipboard
// through its own call. Both must leave a box unchanged.
enum class Offer { NoFormat, Cleared, Text, PictureOnly };

void offer(Offer what)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (what) {
    // The clipboard takes ownership of the data object, so it is not deleted here.
    case Offer::NoFormat: clipboard->setMimeData(new QMimeData); break;
    case Offer::Cleared: clipboard->clear(); break;
    case Offer::Text: clipboard->setText(QStringLiteral("Wald")); break;
    case Offer::PictureOnly: {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        clipboard->setImage(picture);
        break;
    }
    }
}

// One kind of text box under test. make returns a new widget that the caller owns, and editable
// tells whether typing and pasting may change its text.
struct Box {
    const char* name;
    std::function<QWidget*()> make;
    std::function<QString(QWidget*)> text;
    bool editable;
};

// The plain and rich text boxes share no text-box base class with toPlainText(), so each is tried
// in turn. Anything else passed in must be a QLineEdit.
QString plainText(QWidget* w)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(w))
        return rich->toPlainText();
    return qobject_cast<QLineEdit*>(w)->text();
}

// The table holds functions that make the boxes, not the boxes themselves, because it is built
// before main runs and a widget needs the application object first.
const Box kBoxes[] = {
    {"plain text box", [] { return new QPlainTextEdit; }, plainText, true},
    {"rich text box", [] { return new QTextEdit; }, plainText, true},
    {"read-only text box",
     [] {
         auto* box = new QPlainTextEdit;
         box->setReadOnly(true);
         return box;
     },
     plainText, false},
    {"line box", [] { return new QLineEdit; }, plainText, true},
};

struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const Key kKeys[] = {
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
    {"Shift+Ins", Qt::Key_Insert, Qt::ShiftModifier},
};

}  // namespace

TEST(Clipboard, APasteKeyWithNothingOnTheClipboardLeavesEveryBoxAsItWas)
{
    struct State {
        const char* name;
        Offer offer;
        // Whether an editable box gains text from this state. A picture alone offers a format but
        // no text, so it changes nothing.
        bool pastes;
    };
    const State states[] = {{"no format", Offer::NoFormat, false},
                            {"cleared", Offer::Cleared, false},
                            {"a picture only", Offer::PictureOnly, false},
                            {"text", Offer::Text, true}};
    for (const Box& b : kBoxes) {
        for (const State& s : states) {
            for (const Key& k : kKeys) {
                SCOPED_TRACE(std::string(b.name) + ", " + s.name + ", " + k.name);
                // A fresh box for each combination keeps text and undo state from carrying over.
                std::unique_ptr<QWidget> box(b.make());
                box->show();
                box->activateWindow();
                box->setFocus();
                // A read-only box ignores typing, so it starts empty and has to stay empty.
                if (b.editable)
                    QTest::keyClicks(box.get(), QStringLiteral("Notiz"));
                const QString before = b.text(box.get());
                offer(s.offer);
                QTest::keyClick(box.get(), k.key, k.modifiers);
                QApplication::processEvents();
                // With text offered, an editable box goes from "Notiz" to "NotizWald". In the
                // other cases the text equals what it was before the key.
                EXPECT_EQ(b.text(box.get()), s.pastes && b.editable ? before + QStringLiteral("Wald") : before);
            }
        }
    }
    // The clipboard outlives the test, so its last content is removed for the tests that follow.
    QGuiApplication::clipboard()->clear();
}

// Only a paste into an editable text box with nothing offered is dropped.
TEST(Clipboard, OnlyAPasteOfNothingIsDropped)
{
    QPlainTextEdit plain;
    QPlainTextEdit readOnly;
    readOnly.setReadOnly(true);
    QLineEdit line;
    // These events are never sent. They are only handed to the check, so no paste takes place.
    QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier, QStringLiteral("v"));

    offer(Offer::NoFormat);
    EXPECT_TRUE(ui::isPasteOfNothing(&plain, &ctrlV));
    // The same key without Ctrl is ordinary typing and must get through even when the clipboard
    // offers nothing.
    EXPECT_FALSE(ui::isPasteOfNothing(&plain, &letter));
    EXPECT_FALSE(ui::isPasteOfNothing(&readOnly, &ctrlV));
    // A line box is left to its own handling, even with nothing offered.
    EXPECT_FALSE(ui::isPasteOfNothing(&line, &ctrlV));
    // The receiver must be the text box itself; its viewport does not count.
    EXPECT_FALSE(ui::isPasteOfNothing(plain.viewport(), &ctrlV));

    offer(Offer::Text);
    // Same box and same key as in the first check, so the clipboard's content alone changes the
    // answer.
    EXPECT_FALSE(ui::isPasteOfNothing(&plain, &ctrlV));
    QGuiApplication::clipboard()->clear();
}
