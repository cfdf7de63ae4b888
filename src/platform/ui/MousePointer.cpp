#include "platform/ui/MousePointer.h"

#include "platform/runtime/SharedState.h"
#include "platform/runtime/VbError.h"

#include <QApplication>
#include <QPainter>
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

// The magnifier of resource 103, drawn: a lens with a plus inside and a
// minus beside it.
QCursor magnifierCursor()
{
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(230, 240, 255));
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.drawLine(QPointF(8, 12), QPointF(16, 12));
    p.drawLine(QPointF(12, 8), QPointF(12, 16));
    p.drawLine(QPointF(23, 5), QPointF(30, 5));
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(29, 29));
    p.end();
    return QCursor(icon, 12, 12);
}

// The cursor over a figure's frame: a four-way arrow for moving it, hot
// spot at (8, 14).
QCursor figureCursor()
{
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(1, 14), QPointF(15, 14));
    p.drawLine(QPointF(8, 7), QPointF(8, 21));
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({QPointF(0, 14), QPointF(3, 11), QPointF(3, 17)}));
    p.drawPolygon(QPolygonF({QPointF(16, 14), QPointF(13, 11), QPointF(13, 17)}));
    p.drawPolygon(QPolygonF({QPointF(8, 6), QPointF(5, 9), QPointF(11, 9)}));
    p.drawPolygon(QPolygonF({QPointF(8, 22), QPointF(5, 19), QPointF(11, 19)}));
    p.end();
    return QCursor(icon, 8, 14);
}

const QCursor& resourceCursor(int id)
{
    if (id == 103) {
        static const QCursor magnifier = magnifierCursor();
        return magnifier;
    }
    if (id == 106) {
        static const QCursor figure = figureCursor();
        return figure;
    }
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
