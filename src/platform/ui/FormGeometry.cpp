#include "platform/ui/FormGeometry.h"

#include "platform/runtime/Screen.h"
#include "platform/runtime/VbError.h"

#include <QEvent>
#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr int errCantSizeWhileMinMax = 384;

int toPixels(double twips, double perPixel)
{
    return int(std::lround(twips / perPixel));
}

int toTwips(int pixels, double perPixel)
{
    return int(std::lround(pixels * perPixel));
}

// The outer rectangle: a top-level window's with its frame.
QRect outerRect(QWidget* form)
{
    QWidget* frame = formFrame(form);
    return frame->isWindow() ? frame->frameGeometry() : frame->geometry();
}

void requireNormal(QWidget* form)
{
    if (WindowState(form) != vbNormal)
        throw vb::VbError(errCantSizeWhileMinMax,
                          QStringLiteral("Ein Formular kann nicht verschoben oder in der Größe "
                                         "verändert werden, während es minimiert oder maximiert ist."));
}

// Right after a top-level window left the maximised state, the window system
// may still restore its old normal geometry, and the widget may still hold
// the maximised one: a size equal to that would not be passed on at all.
// The window system always gets the geometry the code set last.
void passOn(QWidget* frame)
{
    if (!frame->isWindow())
        return;
    if (QWindow* window = frame->windowHandle(); window && window->geometry() != frame->geometry())
        window->setGeometry(frame->geometry());
}

QScreen* screenOf(QWidget* form)
{
    QScreen* s = form ? form->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

// The main window a top-level window stands over: its owner's, else the
// program's one visible main window.
QMainWindow* mainWindowUnder(QWidget* window)
{
    if (window->parentWidget()) {
        // A window opened from a window over the main window (the colour
        // dialog from the colour window) stands over the main window too.
        for (QWidget* w = window->parentWidget(); w; w = w->window()->parentWidget())
            if (auto* main = qobject_cast<QMainWindow*>(w->window()))
                return main;
        return nullptr;
    }
    QMainWindow* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<QMainWindow*>(w); main && main->isVisible()) {
            if (found)
                return nullptr;
            found = main;
        }
    }
    return found;
}

}  // namespace

QWidget* formFrame(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()); sub && sub->widget() == form)
        return sub;
    return form;
}

int WindowState(QWidget* form)
{
    const Qt::WindowStates s = formFrame(form)->windowState();
    if (s & Qt::WindowMinimized)
        return vbMinimized;
    if (s & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}

void setWindowState(QWidget* form, int state)
{
    QWidget* frame = formFrame(form);
    if (state == WindowState(form))
        return;
    showInState(frame, state);
}

void showInState(QWidget* frame, int state)
{
    // Minimising never activates.
    if (frame->isWindow() || state == vbMinimized) {
        switch (state) {
        case vbMinimized: frame->showMinimized(); break;
        case vbMaximized: frame->showMaximized(); break;
        default: frame->showNormal(); break;
        }
        return;
    }
    // As showNormal() and showMaximized(), without the activation bit the
    // active sub-window carries (it stays the active one in its area).
    Qt::WindowStates wanted =
        frame->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowActive);
    if (state == vbMaximized)
        wanted |= Qt::WindowMaximized;
    frame->ensurePolished();
    frame->setWindowState(wanted);
    frame->setVisible(true);
}

double twipsPerPixelX(const QWidget*)
{
    return vb::TwipsPerPixelX();
}

double twipsPerPixelY(const QWidget*)
{
    return vb::TwipsPerPixelY();
}

int formLeft(QWidget* form)
{
    return toTwips(outerRect(form).x(), twipsPerPixelX(form));
}

int formTop(QWidget* form)
{
    return toTwips(outerRect(form).y(), twipsPerPixelY(form));
}

int formWidth(QWidget* form)
{
    return toTwips(outerRect(form).width(), twipsPerPixelX(form));
}

int formHeight(QWidget* form)
{
    return toTwips(outerRect(form).height(), twipsPerPixelY(form));
}

void setFormLeft(QWidget* form, double twips)
{
    requireNormal(form);
    QWidget* frame = formFrame(form);
    frame->move(toPixels(twips, twipsPerPixelX(form)), outerRect(form).y());
    passOn(frame);
}

void setFormTop(QWidget* form, double twips)
{
    requireNormal(form);
    QWidget* frame = formFrame(form);
    frame->move(outerRect(form).x(), toPixels(twips, twipsPerPixelY(form)));
    passOn(frame);
}

void setFormWidth(QWidget* form, double twips)
{
    requireNormal(form);
    QWidget* frame = formFrame(form);
    const int border = outerRect(form).width() - frame->width();
    frame->resize(std::max(0, toPixels(twips, twipsPerPixelX(form)) - border), frame->height());
    passOn(frame);
}

void setFormHeight(QWidget* form, double twips)
{
    requireNormal(form);
    QWidget* frame = formFrame(form);
    const int border = outerRect(form).height() - frame->height();
    frame->resize(frame->width(), std::max(0, toPixels(twips, twipsPerPixelY(form)) - border));
    passOn(frame);
}

QSize innerPixels(QWidget* form)
{
    return form->size();
}

int innerWidthTwips(QWidget* form)
{
    return toTwips(form->width(), twipsPerPixelX(form));
}

int innerHeightTwips(QWidget* form)
{
    return toTwips(form->height(), twipsPerPixelY(form));
}

int heightAboveIcons(QMdiArea* area, QWidget* except)
{
    // Qt lays the icons out along the bottom edge when a child is minimised
    // or the area is resized, which may come after this call: the row is
    // taken from the icons' height, not from where they stand now. An icon
    // counts when it stands with the area shown: while the main window is
    // being shown again its children come up one by one, and the map window
    // activated first must not grow over icons not shown yet.
    QWidget* own = except ? formFrame(except) : nullptr;
    int row = 0;
    for (QMdiSubWindow* child : area->subWindowList()) {
        if (child != own && child->isVisibleTo(area) && child->isMinimized())
            row = std::max(row, child->height());
    }
    return std::max(0, area->height() - row);
}

int heightAboveIconsTwips(QMdiArea* area, QWidget* except)
{
    return toTwips(heightAboveIcons(area, except), twipsPerPixelY(area));
}

int screenWidthTwips(QWidget* form)
{
    return toTwips(screenOf(form)->geometry().width(), twipsPerPixelX(form));
}

int screenHeightTwips(QWidget* form)
{
    return toTwips(screenOf(form)->geometry().height(), twipsPerPixelY(form));
}

QRect workArea(QWidget* window)
{
    const QScreen* s = screenOf(window);
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool keepOnScreen(QWidget* window)
{
    // A minimised, maximised or full-screen window has its place from the
    // window system.
    if (!window || !window->isWindow()
        || (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return false;
    QRect area = workArea(window);
    QRect outer = window->frameGeometry();
    // A window over the main window keeps clear of its head, the title bar
    // with its buttons and the menu bar, where it fits below them. A window
    // owned by none stands over the program's main window all the same.
    if (QMainWindow* owner = mainWindowUnder(window);
        owner && owner != window && owner->isVisible() && !owner->isMinimized() && owner->menuWidget()) {
        const QWidget* bar = owner->menuWidget();
        const int headBottom = bar->mapToGlobal(QPoint(0, bar->height())).y();
        if (headBottom > area.top() && area.bottom() + 1 - headBottom >= outer.height())
            area.setTop(headBottom);
    }
    // A window shown again may be framed by the window manager before Qt
    // has taken note of the frame: the window system knows it.
    if (QWindow* handle = window->windowHandle(); handle && window->isVisible() && outer == window->geometry())
        outer = window->geometry().marginsAdded(handle->frameMargins());
    QPoint place = outer.topLeft();
    // Whole in the area where it fits; a window larger than the area keeps
    // its top-left corner in it.
    const auto fit = [](int pos, int size, int lo, int end) {
        return size <= end - lo ? std::clamp(pos, lo, end - size) : std::clamp(pos, lo, end - 1);
    };
    place.setX(fit(place.x(), outer.width(), area.left(), area.right() + 1));
    place.setY(fit(place.y(), outer.height(), area.top(), area.bottom() + 1));
    if (place == outer.topLeft())
        return false;
    // The inside goes where the frame around it fits.
    window->setGeometry(QRect(place + (window->geometry().topLeft() - outer.topLeft()), window->size()));
    passOn(window);
    return true;
}

void keepWindowsOver(QMainWindow* main)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != main && w->isVisible() && !w->isMinimized() && w->windowType() != Qt::Popup &&
            mainWindowUnder(w) == main)
            keepOnScreen(w);
    }
}

int titleWidth(const QWidget* window)
{
    // The window manager writes the caption in the desktop's font, not in a
    // font the window sets for its controls.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // The window's icon and its minimise, maximise and close buttons.
    return QFontMetrics(titleFont).horizontalAdvance(window->windowTitle()) + 4 * bar + 24;
}

void fitToTitle(QWidget* window)
{
    // Never wider than the screen's work area, frame included: a caption
    // naming a long path would otherwise push the frame off the screen.
    // Before its first show a window has no frame yet: the window system
    // frames it as it frames the program's other windows.
    const auto frameOf = [](const QWidget* w) {
        int width = w->frameGeometry().width() - w->width();
        if (const QWindow* handle = w->windowHandle(); handle && width == 0)
            width = handle->frameMargins().left() + handle->frameMargins().right();
        return width;
    };
    int frame = frameOf(window);
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (frame > 0)
            break;
        if (other != window && other->isVisible() && other->windowType() != Qt::Popup)
            frame = frameOf(other);
    }
    const int needed = std::min(titleWidth(window), workArea(window).width() - frame);
    if (window->minimumWidth() == window->maximumWidth()) {
        if (window->width() < needed)
            window->setFixedWidth(needed);
        return;
    }
    // A minimum set here takes the place of the one the window's layout
    // gives it (Qt keeps a minimum set from outside): the contents' own
    // need stays in it, so the window never gets narrower than they are.
    const int contents = window->layout() ? window->layout()->totalMinimumSize().width() : 0;
    window->setMinimumWidth(std::max({window->minimumWidth(), needed, contents}));
}

int captionWidth(const QWidget* control)
{
    // A push button's size hint has a minimum width of the style's; its
    // caption needs only the text and the button's margins.
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return button->fontMetrics().horizontalAdvance(button->text()) + 12;
    return control->sizeHint().width();
}

int fitToText(QWidget* control)
{
    if (!control)
        return 0;
    int grown = 0;
    auto* label = qobject_cast<QLabel*>(control);
    if (label && label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height()) {
            grown = needed - label->height();
            label->resize(label->width(), needed);
        }
    } else if (label || qobject_cast<QAbstractButton*>(control)) {
        const int needed = captionWidth(control);
        if (needed > control->width() && control->minimumWidth() == control->maximumWidth())
            control->setFixedWidth(needed);
        else if (needed > control->width())
            control->resize(needed, control->height());
    }
    for (QWidget* child = control; !child->isWindow() && child->parentWidget(); child = child->parentWidget()) {
        QWidget* parent = child->parentWidget();
        const QSize needed(std::max(parent->width(), child->x() + child->width()),
                           std::max(parent->height(), child->y() + child->height()));
        if (needed == parent->size())
            continue;
        if (parent->minimumWidth() == parent->maximumWidth())
            parent->setFixedWidth(needed.width());
        parent->resize(needed);
    }
    return grown;
}

}  // namespace ui
