#include "platform/ui/Toolbar.h"

#include "platform/runtime/Screen.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolbarAlign.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <QStylePainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The control's own error numbers.
constexpr int errIndexOutOfBounds = 35600;
constexpr int errElementNotFound = 35601;
constexpr int errKeyNotUnique = 35602;

const char* const kTagProperty = "Tag";

}  // namespace

// One position of the toolbar: a tool button, drawn as a separator while its
// style is 3.
class ToolbarSlot : public QToolButton {
public:
    explicit ToolbarSlot(QToolBar* bar) : QToolButton(bar), bar_(bar) {}

    bool separator = false;
    // Drawn up while the program acts on the release that is still to reach
    // the button (see ToolbarButton::drawReleased).
    bool released = false;
    QMenu* dropDown = nullptr;
    QSize common;  // a button's height in a row (with caption) and width in a column

    // Every button of a row is as high (a column as wide) as one with a
    // caption, whatever it shows, so the toolbar keeps its size.
    QSize sizeHint() const override
    {
        if (separator) {
            const int extent = style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, bar_);
            return {extent, extent};
        }
        QSize size = QToolButton::sizeHint();
        if (bar_->orientation() == Qt::Horizontal)
            size.setHeight(std::max(size.height(), common.height()));
        else
            size.setWidth(std::max(size.width(), common.width()));
        return size;
    }
    QSize minimumSizeHint() const override { return separator ? sizeHint() : QToolButton::minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!separator && released && isDown()) {
            QStylePainter painter(this);
            QStyleOptionToolButton option;
            initStyleOption(&option);
            option.state &= ~QStyle::State_Sunken;
            option.state |= QStyle::State_Raised;
            option.activeSubControls = QStyle::SC_None;
            painter.drawComplexControl(QStyle::CC_ToolButton, option);
            return;
        }
        if (!separator) {
            QToolButton::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        if (bar_->orientation() == Qt::Horizontal)
            option.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
    }
    // A separator takes no clicks.
    void mousePressEvent(QMouseEvent* event) override
    {
        released = false;
        if (separator)
            event->ignore();
        else
            QToolButton::mousePressEvent(event);
    }
    // A button hidden while it is held down (the program's layout changed on
    // the press's release) never gets that release: it would come back
    // drawn pressed.
    void hideEvent(QHideEvent* event) override
    {
        if (isDown())
            setDown(false);
        released = false;
        QToolButton::hideEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (separator) {
            // A button the layout made a separator while it was held down
            // comes up, or it would be drawn pressed when it is a button again.
            if (isDown())
                setDown(false);
            event->ignore();
        } else {
            QToolButton::mouseReleaseEvent(event);
        }
    }

private:
    QToolBar* bar_;
};

namespace {

// With every button hidden the bar would shrink to nothing and the windows
// below it would move.
void keepSize(QToolBar* bar, QSize common)
{
    const int margin = bar->style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, bar)
                       + bar->style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, bar);
    if (bar->orientation() == Qt::Horizontal)
        bar->setMinimumSize(0, common.height() + 2 * margin);
    else
        bar->setMinimumSize(common.width() + 2 * margin, 0);
}

}  // namespace

ToolbarButton::ToolbarButton(Toolbar* owner, int index) : owner_(owner), index_(index)
{
    slot_ = new ToolbarSlot(owner);
    slot_->setCheckable(true);
    slot_->setAutoRaise(owner->Style() == 1);
    slot_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    slot_->setFocusPolicy(Qt::NoFocus);
    action_ = owner->addWidget(slot_);
    action_->setObjectName(QString());
    action_->setProperty(kTagProperty, QString());
    action_->setVisible(false);
    // The pressed state is the program's to set: a click shows no toggle of its own.
    QObject::connect(slot_, &QToolButton::clicked, owner, [this] {
        slot_->setChecked(shown_.value == 1);
        Q_EMIT owner_->ButtonClick(index_);
    });
}

template <class T>
void ToolbarButton::want(T Look::*field, const T& value)
{
    if (want_.*field == value)
        return;
    want_.*field = value;
    owner_->scheduleSync();
}

void ToolbarButton::apply()
{
    want_.images = owner_->imageList();
    if (want_.style != shown_.style) {
        slot_->separator = want_.style == tbrSeparator;
        if (want_.style == tbrDropdown) {
            if (!slot_->dropDown) {
                // The arrow needs a menu; what it shows is the program's business.
                slot_->dropDown = new QMenu(slot_);
                QObject::connect(slot_->dropDown, &QMenu::aboutToShow, owner_, [this] {
                    Q_EMIT owner_->ButtonDropDown(index_);
                    // The arrow's own menu stays empty: it closes at once, or
                    // it would hold the mouse until the next click.
                    if (slot_->dropDown->isEmpty())
                        QMetaObject::invokeMethod(slot_->dropDown, &QMenu::close, Qt::QueuedConnection);
                });
            }
            slot_->setMenu(slot_->dropDown);
            slot_->setPopupMode(QToolButton::MenuButtonPopup);
        } else {
            // Without the menu no style draws an arrow.
            slot_->setMenu(nullptr);
            slot_->setPopupMode(QToolButton::DelayedPopup);
        }
        slot_->updateGeometry();
        slot_->update();
    }
    if (want_.caption != shown_.caption) {
        QString text = want_.caption;
        slot_->setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
        slot_->setToolButtonStyle(want_.caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    }
    if (want_.toolTip != shown_.toolTip)
        slot_->setToolTip(want_.toolTip);
    if (want_.image != shown_.image || want_.images != shown_.images)
        slot_->setIcon(want_.images && want_.image > 0 ? want_.images->icon(want_.image) : QIcon());
    if (want_.value != shown_.value)
        slot_->setChecked(want_.value == 1);
    if (want_.enabled != shown_.enabled)
        slot_->setEnabled(want_.enabled);
    if (want_.visible != shown_.visible)
        action_->setVisible(want_.visible);
    shown_ = want_;
}

QWidget* ToolbarButton::widget() const
{
    return slot_;
}

void ToolbarButton::drawReleased()
{
    if (!slot_->isDown())
        return;
    slot_->released = true;
    slot_->repaint();
}

QString ToolbarButton::Key() const
{
    return action_->objectName();
}

void ToolbarButton::setKey(const QString& key)
{
    if (key == Key())
        return;
    if (!key.isEmpty() && owner_->find(key))
        vb::raise(errKeyNotUnique, QStringLiteral("Schlüssel ist in der Auflistung nicht eindeutig"));
    action_->setObjectName(key);
}

void ToolbarButton::setCaption(const QString& caption)
{
    want(&Look::caption, caption);
}

void ToolbarButton::setToolTipText(const QString& text)
{
    want(&Look::toolTip, text);
}

void ToolbarButton::setImage(int image)
{
    const ImageList* list = owner_->imageList();
    if (image < 0 || (image > 0 && list && image > list->count()))
        vb::raise(errIndexOutOfBounds, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    want(&Look::image, image);
}

void ToolbarButton::setStyle(int style)
{
    if (style < tbrDefault || style > tbrDropdown)
        vb::raise(380, QStringLiteral("Unzulässiger Eigenschaftswert"));
    want(&Look::style, style);
}

QString ToolbarButton::Tag() const
{
    return action_->property(kTagProperty).toString();
}

void ToolbarButton::setTag(const QString& tag)
{
    if (tag != Tag())
        action_->setProperty(kTagProperty, tag);
}

void ToolbarButton::setValue(int value)
{
    want(&Look::value, value);
}

bool ToolbarButton::Visible() const
{
    return want_.visible;
}

void ToolbarButton::setVisible(bool visible)
{
    want(&Look::visible, visible);
}

void ToolbarButton::setEnabled(bool enabled)
{
    want(&Look::enabled, enabled);
}

namespace {

int twips(int pixels, double perPixel)
{
    return int(std::lround(pixels * perPixel));
}

}  // namespace

// The rectangle is the widget's, once it shows what the program wrote.
int ToolbarButton::Left() const
{
    owner_->sync();
    return Visible() ? twips(slot_->x(), vb::TwipsPerPixelX()) : 0;
}

int ToolbarButton::Top() const
{
    owner_->sync();
    return Visible() ? twips(slot_->y(), vb::TwipsPerPixelY()) : 0;
}

int ToolbarButton::Width() const
{
    owner_->sync();
    return Visible() ? twips(slot_->width(), vb::TwipsPerPixelX()) : 0;
}

int ToolbarButton::Height() const
{
    owner_->sync();
    return Visible() ? twips(slot_->height(), vb::TwipsPerPixelY()) : 0;
}

Toolbar::Toolbar(const QString& title, int buttonCount, QWidget* parent) : QToolBar(title, parent)
{
    // Its place comes from the settings and the options window, not from dragging.
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    for (int index = 1; index <= buttonCount; ++index)
        buttons_.append(new ToolbarButton(this, index));
    // The size of a button with picture and caption, and of one with the
    // picture alone.
    QToolButton probe;
    probe.setAutoRaise(true);
    probe.setIconSize(iconSize());
    probe.setIcon(QIcon(QPixmap(iconSize())));
    probe.setText(QStringLiteral("Karte"));
    probe.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const int height = probe.sizeHint().height();
    probe.setToolButtonStyle(Qt::ToolButtonIconOnly);
    const QSize common(probe.sizeHint().width(), height);
    for (ToolbarButton* button : std::as_const(buttons_))
        button->slot_->common = common;
    keepSize(this, common);
    connect(this, &QToolBar::orientationChanged, this, [this, common] { keepSize(this, common); });
}

Toolbar::~Toolbar()
{
    qDeleteAll(buttons_);
}

ToolbarButton& Toolbar::Buttons(int index)
{
    if (index < 1 || index > count())
        vb::raise(errIndexOutOfBounds, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    return *buttons_[index - 1];
}

ToolbarButton& Toolbar::Buttons(const QString& key)
{
    ToolbarButton* button = find(key);
    if (!button)
        vb::raise(errElementNotFound, QStringLiteral("Element nicht gefunden"));
    return *button;
}

ToolbarButton* Toolbar::find(const QString& key)
{
    if (key.isEmpty())
        return nullptr;
    for (ToolbarButton* button : std::as_const(buttons_))
        if (button->Key() == key)
            return button;
    return nullptr;
}

int Toolbar::Align() const
{
    return toolbarAlign(this);
}

int toolbarAlign(const QToolBar* bar)
{
    const auto* window = qobject_cast<const QMainWindow*>(bar->parentWidget());
    if (!window || bar->isFloating())
        return 0;
    switch (window->toolBarArea(const_cast<QToolBar*>(bar))) {
    case Qt::TopToolBarArea:
        return 1;
    case Qt::BottomToolBarArea:
        return 2;
    case Qt::LeftToolBarArea:
        return 3;
    case Qt::RightToolBarArea:
        return 4;
    default:
        return 0;
    }
}

void Toolbar::setStyle(int style)
{
    if (style == style_)
        return;
    style_ = style;
    for (ToolbarButton* button : std::as_const(buttons_))
        button->slot_->setAutoRaise(style == 1);
}

void Toolbar::setImageList(const ImageList* list)
{
    if (list == imageList_)
        return;
    imageList_ = list;
    scheduleSync();
}

void Toolbar::scheduleSync()
{
    if (syncPending_)
        return;
    syncPending_ = true;
    QMetaObject::invokeMethod(this, [this] { sync(); }, Qt::QueuedConnection);
}

void Toolbar::sync()
{
    syncPending_ = false;
    for (ToolbarButton* button : std::as_const(buttons_))
        button->apply();
}

void Toolbar::Refresh()
{
    sync();
    for (ToolbarButton* button : std::as_const(buttons_))
        button->slot_->update();
    update();
}

}  // namespace ui
