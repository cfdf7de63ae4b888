// Menu controls as the original knew them: each item has a name (and an
// index in a control array), a caption with "&" before its access key, and
// its own Enabled, Visible and Checked settings, a Tag and a help context.
//
// Qt runs an action's shortcut even when the menu above it is disabled; the
// original's menus did not. So an item's action is enabled only while the
// item and every item above it are enabled and visible, and each item keeps
// its own setting apart from that.
#pragma once

#include <QAction>
#include <QList>
#include <QMap>
#include <QMenu>
#include <QString>

#include <functional>

class QMenuBar;

namespace ui {

// Items of one menu bar may share an access key ("&Objekt" and "&Optionen").
// Qt hands such a key to each of them in turn, so that one press opens a menu
// and the next runs a command. With this the key always goes to the first of
// them that can be used now: a menu opens, an item without one runs.
void firstItemTakesSharedAccessKeys(QMenuBar* bar);

// Typing a window still holds in an editor of its own (a grid's cell) is
// stored by that window before a command of a menu, a pop-up, a shortcut or
// the toolbar runs (MenuItem::runCommand): the command acts on what was
// typed, and nothing it does later (a dialog taking the keyboard, which
// makes the editor give up its value) stores the typing half-way through
// the command. A window registers its store for as long as it lives.
void storeTypingBeforeCommands(QObject* owner, std::function<void()> store);
// Runs the store of every window registered, in the order they registered.
void storeWaitingTyping();

class MenuItem : public QAction {
    Q_OBJECT
public:
    // index -1: not an element of a control array. A caption "-" makes a
    // separator.
    MenuItem(const QString& name, int index, const QString& caption, QObject* parent);

    const QString& Name() const { return name_; }
    int Index() const { return index_; }

    // The caption as set, "&" before the access key ("&&" for a plain "&").
    QString Caption() const { return text(); }
    void setCaption(const QString& caption);

    // The item's own settings. They hide QAction's setters on purpose: the
    // action's enabled state also depends on the items above.
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void setVisible(bool visible);
    bool Checked() const { return checked_; }
    void setChecked(bool checked);

    QString Tag;
    int HelpContextID = 0;

    // The command the item starts. The subsystem that builds it registers it
    // here; a click (triggered) runs it. Code that starts the command itself,
    // as the toolbar does, calls runCommand: it runs whatever the item's
    // state, while a disabled action ignores trigger().
    void setCommand(std::function<void()> command) { command_ = std::move(command); }
    bool hasCommand() const { return bool(command_); }
    // Whether a click does anything: a registered command, or a handler
    // connected to triggered besides the item's own.
    bool runsCommand() const { return hasCommand() || receivers(SIGNAL(triggered(bool))) > 1; }
    // Stores the typing that waits in the windows (storeWaitingTyping), then
    // runs the command.
    void runCommand();

    // The item above (nullptr for a menu of the menu bar) and the items of
    // the submenu this item heads, in menu order.
    MenuItem* parentItem() const { return parent_; }
    QList<MenuItem*> items() const { return children_; }
    // The submenu this item heads; nullptr for a plain item.
    QMenu* subMenu() const { return subMenu_; }

    // Appends an item to this item's submenu (made on first use).
    MenuItem* addItem(const QString& name, int index, const QString& caption);
    // Puts a new item into the submenu right after `after` (a child of this item).
    MenuItem* insertItemAfter(MenuItem* after, const QString& name, int index, const QString& caption);
    // Takes a child out of the submenu; the item is deleted once control
    // returns to the event loop (it may be the one being clicked).
    void removeItem(MenuItem* item);

    // Whether a click or shortcut can reach the item: it and every item
    // above it are enabled and visible, up to a menu that pops up.
    bool reachable() const;

    // While this item's submenu pops up as a context menu, its own Enabled
    // and Visible do not count for the items below it, as a hidden menu of
    // the menu bar still pops up with working items.
    void setPoppedUp(bool up);
    bool poppedUp() const { return poppedUp_; }

    // A text shown as it is (a path): every "&" doubled.
    static QString literalCaption(const QString& text);

private:
    MenuItem* makeChild(const QString& name, int index, const QString& caption);
    void ensureSubMenu();
    void applyState();

    QString name_;
    int index_;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    bool poppedUp_ = false;
    std::function<void()> command_;
    MenuItem* parent_ = nullptr;
    QList<MenuItem*> children_;
    QMenu* subMenu_ = nullptr;
};

// A control array of menu items, addressed by index: `mnuMapFile(3)`.
class MenuArray {
public:
    explicit MenuArray(const QString& name = {}) : name_(name) {}

    const QString& Name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // The element; a missing one is error 340, as the runtime raised.
    MenuItem* operator()(int index) const;
    bool exists(int index) const { return elements_.contains(index); }
    int count() const { return int(elements_.size()); }
    int LBound() const;
    int UBound() const;
    QList<MenuItem*> elements() const { return elements_.values(); }

    void add(MenuItem* item);
    // The runtime's Load: a new element placed after the highest one, with
    // the caption, Enabled and help context of the lowest one. An index in
    // use is error 360.
    MenuItem* Load(int index);
    // The runtime's Unload: a missing element is error 340; the lowest
    // element, made with the menu, cannot go (362).
    void Unload(int index);

private:
    QString name_;
    QMap<int, MenuItem*> elements_;
};

}  // namespace ui
