// The original's ready-made toolbar control: a fixed row of buttons made
// with the window, addressed by position (1-based) or by a key that is
// unique within the toolbar. Code re-purposes positions by writing their
// properties; no button is ever added or removed.
//
// Each position is one widget of the toolbar: a tool button, or a separator
// when its style is 3. A button's key and tag live on the position's action
// (objectName, property "Tag"), so code that walks the toolbar's actions()
// sees them. The look (caption, picture, style, pressed, visible, enabled)
// is kept apart and reaches the widgets in one pass, at the next turn of the
// event loop or on sync(), and only where it differs from what they show: a
// layout that blanks every button and fills it again on each click does not
// make the toolbar flicker.
#pragma once

#include <QList>
#include <QString>
#include <QToolBar>

class QAction;

namespace ui {

class ImageList;
class ToolbarSlot;

class ToolbarButton {
public:
    enum Style : int { tbrDefault = 0, tbrSeparator = 3, tbrDropdown = 5 };

    int Index() const { return index_; }

    QString Key() const;
    // A key another button carries is error 35602; the empty text is no key.
    void setKey(const QString& key);
    QString Caption() const { return want_.caption; }
    void setCaption(const QString& caption);
    QString ToolTipText() const { return want_.toolTip; }
    void setToolTipText(const QString& text);
    // Index into the toolbar's image list, 0 none.
    int Image() const { return want_.image; }
    void setImage(int image);
    int Style() const { return want_.style; }
    void setStyle(int style);
    QString Tag() const;
    void setTag(const QString& tag);
    // 1 pressed, 0 up.
    int Value() const { return want_.value; }
    void setValue(int value);
    bool Visible() const;
    void setVisible(bool visible);
    bool Enabled() const { return want_.enabled; }
    void setEnabled(bool enabled);

    // The button's rectangle in the toolbar, in twips (0 while hidden).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;

    QAction* action() const { return action_; }
    QWidget* widget() const;
    // Draws a button held down as up at once: the program acts on a release
    // before the button's own handling of it ends the press, and an action
    // that keeps the windows busy (a trace, a wait for the user) must not
    // leave it drawn pressed meanwhile. The click still follows.
    void drawReleased();

private:
    friend class Toolbar;
    ToolbarButton(class Toolbar* owner, int index);

    struct Look {
        QString caption;
        QString toolTip;
        int image = 0;
        int style = tbrDefault;
        int value = 0;
        bool visible = false;
        bool enabled = true;
        const ImageList* images = nullptr;
    };
    template <class T>
    void want(T Look::*field, const T& value);
    // Brings the widget to the wanted look, writing only what differs.
    void apply();

    class Toolbar* owner_;
    int index_;
    ToolbarSlot* slot_ = nullptr;
    QAction* action_ = nullptr;
    Look want_;  // what the program wrote
    Look shown_;  // what the widget shows
};

class Toolbar : public QToolBar {
    Q_OBJECT
public:
    // buttonCount buttons, all enabled, hidden and without key.
    Toolbar(const QString& title, int buttonCount, QWidget* parent = nullptr);
    ~Toolbar() override;

    int count() const { return int(buttons_.size()); }
    // Position 1 to count; another is error 35600.
    ToolbarButton& Buttons(int index);
    // The button with this key; none is error 35601.
    ToolbarButton& Buttons(const QString& key);
    // The button with this key, nullptr when none carries it.
    ToolbarButton* find(const QString& key);

    // The control's own tag (the program keeps its mode name there).
    QString Tag;

    // The place in the main window: 1 top, 2 bottom, 3 left, 4 right, 0 none.
    int Align() const;

    // 0 raised buttons, 1 flat buttons.
    int Style() const { return style_; }
    void setStyle(int style);

    // The pictures of the buttons; nullptr shows none.
    const ImageList* imageList() const { return imageList_; }
    void setImageList(const ImageList* list);

    // Brings every widget to its button's properties now.
    void sync();
    // Redraws every button.
    void Refresh();

Q_SIGNALS:
    // A click on a shown button (position 1 to count).
    void ButtonClick(int index);
    // The drop-down arrow of a button of style 5.
    void ButtonDropDown(int index);

private:
    friend class ToolbarButton;
    void scheduleSync();

    QList<ToolbarButton*> buttons_;
    bool syncPending_ = false;
    const ImageList* imageList_ = nullptr;
    int style_ = 1;
};

}  // namespace ui
