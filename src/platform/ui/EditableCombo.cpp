#include "platform/ui/EditableCombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

void editableAsTyped(QComboBox* box)
{
    box->setEditable(true);
    box->setCompleter(nullptr);
}

namespace {

class OpenListOnly : public QObject {
public:
    explicit OpenListOnly(QComboBox* box) : QObject(box), box_(box)
    {
        view_ = box->view();
        box->installEventFilter(this);
        view_->installEventFilter(this);
        // The list's frame, shown as the list opens.
        if (QWidget* frame = view_->window(); frame && frame != box->window())
            frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_) {
            if (event->type() == QEvent::Wheel)
                return true;
            if (event->type() == QEvent::KeyPress) {
                const auto* key = static_cast<QKeyEvent*>(event);
                switch (key->key()) {
                case Qt::Key_Up:
                case Qt::Key_Down:
                    // Alt+Down and Alt+Up open and close the list.
                    return !(key->modifiers() & Qt::AltModifier);
                case Qt::Key_PageUp:
                case Qt::Key_PageDown:
                    return true;
                default:
                    return false;
                }
            }
            return false;
        }
        if (watched == view_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Enter takes only a marked line: the list makes its first line
            // current, unmarked, as it takes the keyboard. (The list takes
            // Enter as its shortcut.)
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const QItemSelectionModel* marks = view_->selectionModel();
                if (marks && marks->isSelected(view_->currentIndex()))
                    return false;
                event->accept();
                return true;
            }
            if (event->type() != QEvent::KeyPress)
                return false;
            // Letters search the list for a line and mark it.
            const QString text = key->text();
            return !text.isEmpty() && text.at(0).isPrint()
                   && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        }
        if (watched != view_ && watched != box_ && event->type() == QEvent::Show) {
            // The list marks the line last chosen; a text typed since is no line of it.
            const QLineEdit* edit = box_->lineEdit();
            if (edit && edit->text() != box_->itemText(box_->currentIndex())) {
                if (QItemSelectionModel* marks = view_->selectionModel()) {
                    marks->clearSelection();
                    marks->clearCurrentIndex();
                }
            }
        }
        return false;
    }

private:
    QComboBox* box_;
    QAbstractItemView* view_ = nullptr;
};

}  // namespace

void choosesOnlyInOpenList(QComboBox* box)
{
    editableAsTyped(box);
    new OpenListOnly(box);
}

}  // namespace ui
