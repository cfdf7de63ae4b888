#include "platform/ui/MousePointer.h"

#include "platform/runtime/SharedState.h"
#include "platform/runtime/VbError.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <optional>
#include <utility>

// The resources live in the static platform library; referencing them here
// keeps the linker from dropping them. Must be called from the global namespace.
static void initCursorResources()
{
    Q_INIT_RESOURCE(velkor);
}

namespace ui {

namespace {

int g_screenPointer = vbDefault;

// The number and the icon ride on the widget, so they live and die with it.
constexpr char kPointerProperty[] = "vbMousePointer";
constexpr char kIconProperty[] = "vbMouseIcon";

// The Qt shape of a pointer number; nullopt for the default pointer.
std::optional<Qt::CursorShape> shapeOf(int pointer)
{
    static const std::pair<int, Qt::CursorShape> shapes[] = {
        {1, Qt::ArrowCursor},
        {vbCrosshair, Qt::CrossCursor},
        {vbIbeam, Qt::IBeamCursor},
        {vbSizePointer, Qt::SizeAllCursor},
        {vbSizeNESW, Qt::SizeBDiagCursor},
        {vbSizeNS, Qt::SizeVerCursor},
        {vbSizeNWSE, Qt::SizeFDiagCursor},
        {vbSizeWE, Qt::SizeHorCursor},
        {vbHourglass, Qt::WaitCursor},
    };
    for (const auto& [number, shape] : shapes) {
        if (number == pointer)
            return shape;
    }
    return std::nullopt;
}

void applyCursor(QWidget* window, int pointer)
{
    if (pointer == vbCustom) {
        const QVariant icon = window->property(kIconProperty);
        if (icon.isValid()) {
            window->setCursor(icon.value<QCursor>());
            return;
        }
    }
    if (const std::optional<Qt::CursorShape> shape = shapeOf(pointer))
        window->setCursor(*shape);
    else
        window->unsetCursor();
}

}  // namespace

void setMousePointer(QWidget* window, int pointer)
{
    if (!window)
        return;
    const QVariant held = window->property(kPointerProperty);
    // The mouse-move handlers set the pointer on every movement: only a
    // change reaches the window system.
    if (held.isValid() && held.toInt() == pointer)
        return;
    window->setProperty(kPointerProperty, pointer);
    applyCursor(window, pointer);
}

int mousePointer(const QWidget* window)
{
    if (!window)
        return vbDefault;
    const QVariant held = window->property(kPointerProperty);
    return held.isValid() ? held.toInt() : vbDefault;
}

void setMouseIcon(QWidget* window, const QCursor& icon)
{
    if (!window)
        return;
    const QVariant held = window->property(kIconProperty);
    if (held.isValid() && held.value<QCursor>() == icon)
        return;
    window->setProperty(kIconProperty, QVariant::fromValue(icon));
    if (mousePointer(window) == vbCustom)
        applyCursor(window, vbCustom);
}

const QCursor& resourceCursor(int id)
{
    if (id != 107)
        vb::raise(326);
    // Made once: the window system then knows one cursor, however often it is set.
    static const QCursor hand = [] {
        initCursorResources();
        return QCursor(QPixmap(QStringLiteral(":/cursors/hand.xpm")), 11, 2);
    }();
    return hand;
}

void setScreenMousePointer(int pointer)
{
    const int wanted = pointer == vbHourglass ? vbHourglass : vbDefault;
    if (wanted == g_screenPointer)
        return;
    if (wanted == vbHourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    g_screenPointer = wanted;
}

int screenMousePointer()
{
    return g_screenPointer;
}

namespace {
const bool g_registered = vb::registerSharedState([] { setScreenMousePointer(vbDefault); });
}  // namespace

}  // namespace ui
