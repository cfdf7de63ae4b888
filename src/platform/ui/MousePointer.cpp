#include "platform/ui/MousePointer.h"

#include "platform/runtime/SharedState.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {
int g_screenPointer = vbDefault;
}  // namespace

void setMousePointer(QWidget* window, int pointer)
{
    if (!window)
        return;
    switch (pointer) {
    case vbHourglass:
        window->setCursor(Qt::WaitCursor);
        break;
    case vbCrosshair:
        window->setCursor(Qt::CrossCursor);
        break;
    case vbIbeam:
        window->setCursor(Qt::IBeamCursor);
        break;
    case vbCustom: {
        const QPixmap icon = window->property("MouseIcon").value<QPixmap>();
        if (icon.isNull())
            window->unsetCursor();
        else
            window->setCursor(QCursor(icon));
        break;
    }
    default:
        window->unsetCursor();
    }
}

void setMouseIcon(QWidget* window, const QPixmap& icon)
{
    if (window)
        window->setProperty("MouseIcon", QVariant::fromValue(icon));
}

QPixmap magnifierIcon()
{
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(230, 240, 255));
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.drawLine(QPointF(8, 12), QPointF(16, 12));  // minus
    p.drawLine(QPointF(12, 8), QPointF(12, 16));  // with the stroke above, plus
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(29, 29));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(22, 4), QPointF(29, 4));  // a second minus beside the lens
    return icon;
}

int mousePointer(const QWidget* window)
{
    if (!window || !window->testAttribute(Qt::WA_SetCursor))
        return vbDefault;
    switch (window->cursor().shape()) {
    case Qt::WaitCursor:
        return vbHourglass;
    case Qt::CrossCursor:
        return vbCrosshair;
    case Qt::IBeamCursor:
        return vbIbeam;
    case Qt::BitmapCursor:
        return vbCustom;
    default:
        return vbDefault;
    }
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
