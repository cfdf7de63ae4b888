#include "platform/ui/MenuItem.h"

#include "platform/runtime/VbError.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QShortcutEvent>
#include <QStyleOptionMenuItem>
#include <QWidget>

#include <utility>
#include <vector>

namespace ui {

namespace {

// A separator keeps its caption "-" (the menu's table and the code read it),
// but some styles draw a separator's text beside its line: the menus draw
// separators without it.
class SeparatorsWithoutText : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator &&
            !item->text.isEmpty()) {
            QStyleOptionMenuItem plain(*item);
            plain.text.clear();
            QProxyStyle::drawControl(element, &plain, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// The windows' stores of waiting typing, with the window each belongs to.
std::vector<std::pair<QPointer<QObject>, std::function<void()>>>& typingStores()
{
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> stores;
    return stores;
}

QStyle* menuStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new SeparatorsWithoutText;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

class SharedAccessKeys : public QObject {
public:
    explicit SharedAccessKeys(QMenuBar* bar) : QObject(bar), bar_(bar) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != bar_ || event->type() != QEvent::Shortcut)
            return false;
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (!shortcut->isAmbiguous())
            return false;
        for (QAction* item : bar_->actions()) {
            if (item->isSeparator() || !item->isVisible() || !item->isEnabled()
                || QKeySequence::mnemonic(item->text()) != shortcut->key())
                continue;
            if (item->menu())
                bar_->setActiveAction(item);
            else
                item->trigger();
            return true;
        }
        // None of them can be used now: the key does nothing.
        return true;
    }

private:
    QMenuBar* bar_;
};

// In a menu, an access key shared with items that cannot be used now (the
// Einträge menu's "Sichern", disabled, and "Suchen") goes to the one item
// that can, as a key of its own would: Qt's menu moved to the disabled item,
// showed no choice and never reached the other.
class UsableAccessKeys : public QObject {
public:
    explicit UsableAccessKeys(QMenu* menu) : QObject(menu), menu_(menu) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != menu_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier ||
            key->text().size() != 1 || !key->text().front().isLetterOrNumber())
            return false;
        const QKeySequence typed = QKeySequence::mnemonic(QLatin1Char('&') + key->text());
        int sharing = 0;
        QAction* usable = nullptr;
        int usableCount = 0;
        for (QAction* item : menu_->actions()) {
            if (item->isSeparator() || !item->isVisible() || QKeySequence::mnemonic(item->text()) != typed)
                continue;
            ++sharing;
            if (item->isEnabled()) {
                usable = item;
                ++usableCount;
            }
        }
        if (sharing < 2 || usableCount != 1)
            return false;
        // Chosen, then Enter: the item runs (the menus close) or its submenu opens.
        menu_->setActiveAction(usable);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu_, &enter);
        return true;
    }

private:
    QMenu* menu_;
};

}  // namespace

void firstItemTakesSharedAccessKeys(QMenuBar* bar)
{
    if (bar)
        bar->installEventFilter(new SharedAccessKeys(bar));
}

MenuItem::MenuItem(const QString& name, int index, const QString& caption, QObject* parent)
    : QAction(parent), name_(name), index_(index)
{
    setObjectName(index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index));
    setCaption(caption);
    // Qt flips the tick of a checkable action before its click handlers
    // run; the original left the tick to the handlers. This connection is
    // made first, so it runs before any handler.
    connect(this, &QAction::triggered, this, [this] {
        if (isCheckable() && QAction::isChecked() != checked_)
            QAction::setChecked(checked_);
    });
    connect(this, &QAction::triggered, this, [this] { runCommand(); });
}

void storeTypingBeforeCommands(QObject* owner, std::function<void()> store)
{
    auto& stores = typingStores();
    std::erase_if(stores, [](const auto& entry) { return !entry.first; });
    stores.emplace_back(owner, std::move(store));
}

void storeWaitingTyping()
{
    // A copy: a store may close its window, or open one that registers.
    const auto stores = typingStores();
    for (const auto& [owner, store] : stores)
        if (owner)
            store();
}

void MenuItem::runCommand()
{
    storeWaitingTyping();
    // A copy: the command may register another one while it runs.
    if (const std::function<void()> command = command_)
        command();
}

void MenuItem::setCaption(const QString& caption)
{
    setSeparator(caption == QLatin1String("-"));
    setText(caption);
}

void MenuItem::setEnabled(bool enabled)
{
    enabled_ = enabled;
    applyState();
}

void MenuItem::setVisible(bool visible)
{
    visible_ = visible;
    QAction::setVisible(visible);
    applyState();
}

void MenuItem::setChecked(bool checked)
{
    checked_ = checked;
    // Checkable only while ticked, so unticked items show no check box.
    if (checked)
        setCheckable(true);
    QAction::setChecked(checked);
    if (!checked)
        setCheckable(false);
}

bool MenuItem::reachable() const
{
    for (const MenuItem* item = this; item; item = item->parent_) {
        if (item->poppedUp_ && item != this)
            return true;
        if (!item->enabled_ || !item->visible_)
            return false;
    }
    return true;
}

void MenuItem::setPoppedUp(bool up)
{
    poppedUp_ = up;
    applyState();
}

void MenuItem::applyState()
{
    QAction::setEnabled(reachable());
    for (MenuItem* child : std::as_const(children_))
        child->applyState();
}

void MenuItem::ensureSubMenu()
{
    if (subMenu_)
        return;
    subMenu_ = new QMenu(qobject_cast<QWidget*>(parent()));
    subMenu_->setObjectName(objectName());
    subMenu_->setStyle(menuStyle());
    subMenu_->installEventFilter(new UsableAccessKeys(subMenu_));
    setMenu(subMenu_);
}

MenuItem* MenuItem::makeChild(const QString& name, int index, const QString& caption)
{
    ensureSubMenu();
    auto* item = new MenuItem(name, index, caption, parent());
    item->parent_ = this;
    item->applyState();
    return item;
}

MenuItem* MenuItem::addItem(const QString& name, int index, const QString& caption)
{
    MenuItem* item = makeChild(name, index, caption);
    children_.append(item);
    subMenu_->addAction(item);
    return item;
}

MenuItem* MenuItem::insertItemAfter(MenuItem* after, const QString& name, int index, const QString& caption)
{
    const qsizetype at = children_.indexOf(after);
    if (at < 0 || at + 1 >= children_.size())
        return addItem(name, index, caption);
    MenuItem* item = makeChild(name, index, caption);
    subMenu_->insertAction(children_.at(at + 1), item);
    children_.insert(at + 1, item);
    return item;
}

void MenuItem::removeItem(MenuItem* item)
{
    if (!children_.removeOne(item))
        return;
    if (subMenu_)
        subMenu_->removeAction(item);
    item->deleteLater();
}

QString MenuItem::literalCaption(const QString& text)
{
    QString caption = text;
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    return caption;
}

MenuItem* MenuArray::operator()(int index) const
{
    MenuItem* item = elements_.value(index, nullptr);
    if (!item)
        vb::raise(340, QStringLiteral("Steuerelementfeld-Element '%1' existiert nicht").arg(index));
    return item;
}

int MenuArray::LBound() const
{
    return elements_.isEmpty() ? 0 : elements_.firstKey();
}

int MenuArray::UBound() const
{
    return elements_.isEmpty() ? -1 : elements_.lastKey();
}

void MenuArray::add(MenuItem* item)
{
    elements_.insert(item->Index(), item);
}

MenuItem* MenuArray::Load(int index)
{
    if (elements_.isEmpty())
        vb::raise(340, QStringLiteral("Steuerelementfeld-Element '%1' existiert nicht").arg(index));
    if (elements_.contains(index))
        vb::raise(360, QStringLiteral("Objekt bereits geladen"));
    MenuItem* lowest = elements_.first();
    MenuItem* highest = elements_.last();
    MenuItem* parent = highest->parentItem();
    if (!parent)
        vb::raise(340, QStringLiteral("Steuerelementfeld-Element '%1' existiert nicht").arg(index));
    MenuItem* item = parent->insertItemAfter(highest, name_, index, lowest->Caption());
    item->setEnabled(lowest->Enabled());
    item->HelpContextID = lowest->HelpContextID;
    add(item);
    return item;
}

void MenuArray::Unload(int index)
{
    MenuItem* item = operator()(index);
    if (index == LBound())
        vb::raise(362, QStringLiteral("Zur Entwurfszeit erstellte Steuerelemente können nicht entfernt werden"));
    elements_.remove(index);
    if (MenuItem* parent = item->parentItem())
        parent->removeItem(item);
    else
        item->deleteLater();
}

}  // namespace ui
