#include "mapview/Handles.h"

#include "mapview/Map.h"

namespace mapview {

void Show_Handles(int mode)
{
    forms::Map& m = *::Map;
    if (mode == 0) {
        for (QLabel* handle : m.lblHandle)
            handle->hide();
        m.lblShape->hide();
        m.Shape->hide();
        return;
    }
    // The label takes the mouse over the frame; the handles sit on its
    // corners and edge midpoints, clockwise from the top left.
    const QRect r = m.Shape->geometry();
    m.Shape->show();
    m.lblShape->setGeometry(r);
    m.lblShape->show();
    m.lblShape->raise();
    const int l = r.left(), t = r.top(), w = r.width(), h = r.height();
    const QPoint at[8] = {{l, t},         {l + w / 2, t},     {l + w, t},     {l + w, t + h / 2},
                          {l + w, t + h}, {l + w / 2, t + h}, {l, t + h},     {l, t + h / 2}};
    constexpr int size = kHandleSize;
    for (size_t i = 0; i < m.lblHandle.size(); ++i) {
        QLabel* handle = m.lblHandle[i];
        handle->setGeometry(at[i].x() - size / 2, at[i].y() - size / 2, size, size);
        handle->setStyleSheet(QStringLiteral("background-color: black"));
        handle->show();
        handle->raise();
    }
}

void Set_FigurRegion()
{
    Show_Handles(1);
}

}  // namespace mapview
