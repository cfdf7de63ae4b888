/*
 * Reads and replaces the system clipboard, marks the entries the program copies, and decides how
 * paste keys and empty pastes act on multi-line text boxes. Each function asks Qt for the
 * clipboard anew and copes with there being none. The mark is a private format that
 * setEntryCopyText adds and isEntryCopy looks for. For one paste key, the PasteKeys filter acts
 * first, on the ShortcutOverride, and isPasteOfNothing then judges the KeyPress before
 * Application::notify delivers it.
 */
#include "platform/ui/Clipboard.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

QString clipboardText()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        return clipboard->text();
    return {};
}

bool clipboardHasImage()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasImage();
}

QImage clipboardImage()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->image() : QImage();
}

void setClipboardText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

namespace {
const QString kEntryCopyFormat = QStringLiteral("application/x-velkor-entry-copy");
}

void setEntryCopyText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    // No delete is needed: setMimeData hands the object over to the clipboard.
    auto* data = new QMimeData;
    data->setText(text);
    // The mark sits beside the plain text, and isEntryCopy tests only that this format is present,
    // not its bytes.
    data->setData(kEntryCopyFormat, text.toUtf8());
    clipboard->setMimeData(data);
}

bool isEntryCopy(const QMimeData* data)
{
    return data && data->hasFormat(kEntryCopyFormat);
}

bool clipboardHoldsEntryCopy()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return isEntryCopy(clipboard ? clipboard->mimeData() : nullptr);
}

namespace {

// The text box behind a receiver of key or mouse events (the box itself or
// its viewport), when the user may type into it.
bool isEditableTextBox(QObject* object)
{
    Qt::TextInteractionFlags flags;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(object))
        flags = plain->textInteractionFlags();
    else if (auto* rich = qobject_cast<QTextEdit*>(object))
        flags = rich->textInteractionFlags();
    else
        return false;
    return flags.testFlag(Qt::TextEditable);
}

bool offersNothing(QClipboard::Mode mode)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return true;
    const QMimeData* data = clipboard->mimeData(mode);
    // Missing data and data without formats count alike; a picture alone has a format, so it
    // counts as something offered.
    return !data || data->formats().isEmpty();
}

// Claims the paste keys for the box it watches, as long as it is editable.
class PasteKeys : public QObject {
public:
    explicit PasteKeys(QAbstractScrollArea* box) : QObject(box), box_(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) && isEditableTextBox(box_)) {
            // An accepted ShortcutOverride makes Qt send the key to the box as a normal KeyPress
            // instead of firing a window shortcut.
            event->accept();
            return true;
        }
        return false;
    }

private:
    QAbstractScrollArea* box_;
};

}  // namespace

void keepPasteKeys(QAbstractScrollArea* box)
{
    // The filter is a child of the box and is destroyed with it.
    box->installEventFilter(new PasteKeys(box));
}

bool isPasteOfNothing(QObject* receiver, QEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool selection = clipboard && clipboard->supportsSelection();
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Paste) || !isEditableTextBox(receiver))
            return false;
        // The box reads Ctrl+Shift+Ins from the selection, as it does.
        const bool fromSelection = selection && key->key() == Qt::Key_Insert &&
                                   key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        // Ctrl+V is judged by the clipboard even when the selection is empty; Ctrl+Shift+Ins is
        // judged by the selection where the platform has one.
        return offersNothing(fromSelection ? QClipboard::Selection : QClipboard::Clipboard);
    }
    case QEvent::MouseButtonRelease: {
        if (!selection || static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton)
            return false;
        // The release arrives at the viewport, so the box is its parent; comparing with viewport()
        // rules out the area's other child widgets.
        auto* viewport = qobject_cast<QWidget*>(receiver);
        auto* area = viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
        if (!area || area->viewport() != viewport || !isEditableTextBox(area))
            return false;
        return offersNothing(QClipboard::Selection);
    }
    default: return false;
    }
}

}  // namespace ui
