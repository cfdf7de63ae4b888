#include "mapview/Handles.h"

#include "mapview/ControlPlace.h"
#include "mapview/Map.h"
#include "mapview/ShapeCode.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/MousePointer.h"

namespace mapview {

bool handleFrameShown()
{
    if (!::Map.loaded())
        return false;
    const forms::Map& m = *::Map;
    return !m.lblHandle[0]->isHidden() && !m.lblHandle[4]->isHidden();
}

void Show_Handles(int nShow)
{
    forms::Map& m = *::Map;
    // A failing step asks whether to go on; Cancel leaves the handles as
    // far as they were set.
    vb::Steps step(0, ui::vbOKCancel + ui::vbQuestion);
    step.withTitle(QStringLiteral("Fehler")).withText([](const vb::VbError& e) {
        return QString::number(e.number()) + QStringLiteral(", ") + e.description();
    });
    auto run = [&](const std::function<void()>& work) {
        const bool on = step(work);
        if (step.failures() > 0)
            nHandleMode = step.lastAnswer();
        return on;
    };
    for (QLabel* handle : m.lblHandle)
        if (!run([&] { handle->hide(); }))
            return;
    if (nShow == 0) {
        run([&] { m.lblShape->hide(); }) && run([&] { m.Shape->hide(); });
        return;
    }
    ControlPlace frame;
    const bool ok = run([&] {
        // The entry-fit report borrows the label as a white boxed text; as
        // the frame it is transparent and frameless again.
        m.lblShape->setText(QString());
        m.lblShape->setAutoFillBackground(false);
        m.lblShape->setFrameStyle(QFrame::NoFrame);
        m.lblShape->setMargin(0);
        m.lblShape->show();
        m.lblShape->raise();
        setDragMode(m.lblShape, 0);
    }) && run([&] {
        frame = placeOf(m.Shape);
        setTop(m.lblShape, frame.Top);
        setLeft(m.lblShape, frame.Left);
        setWidth(m.lblShape, frame.Width);
        setHeight(m.lblShape, frame.Height);
    });
    if (!ok)
        return;
    // A square or circle is stretched by its corners only.
    int code = 0;
    if (!run([&] { code = shapeCode(*m.Shape); }))
        return;
    const bool cornersOnly = code == 1 || code == 3;
    for (int i = 0; i < 8; ++i) {
        QLabel* handle = m.lblHandle[size_t(i)];
        if (cornersOnly && i % 2 == 1)
            continue;
        if (!run([&] {
                setHandleColour(handle, Qt::black);
                handle->show();
                handle->raise();
                handle->setEnabled(true);
            }))
            return;
    }
    const float l = frame.Left, t = frame.Top, w = frame.Width, h = frame.Height;
    const float s = float(kHandleSize);
    const struct {
        float left, top;
    } at[8] = {{l - s, t - s},         {l + w / 2 - 3, t - s}, {l + w, t - s}, {l + w, t + h / 2 - 3},
               {l + w, t + h},         {l + w / 2 - 3, t + h}, {l - s, t + h}, {l - s, t + h / 2 - 3}};
    for (int i = 0; i < 8; ++i) {
        QLabel* handle = m.lblHandle[size_t(i)];
        if (!run([&] {
                setTop(handle, at[i].top);
                setLeft(handle, at[i].left);
            }))
            return;
    }
    // The line or area sign (pointer 5) goes; the frame is stretched again.
    constexpr int corner[4] = {ui::vbSizeNWSE, ui::vbSizeNESW, ui::vbSizeNWSE, ui::vbSizeNESW};
    for (int c = 0; c < 4; ++c)
        if (!run([&] { ui::setMousePointer(m.lblHandle[size_t(2 * c)], corner[c]); }))
            return;
}

void setHandleColour(QLabel* handle, const QColor& colour)
{
    QPalette palette = handle->palette();
    palette.setColor(QPalette::Window, colour);
    handle->setPalette(palette);
}

}  // namespace mapview
