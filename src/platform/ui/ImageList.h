// An image list as the original's toolbars used it: pictures numbered from
// 1, each with a key and a tag text. The pictures are SVG files (resources),
// drawn at whatever size and pixel ratio the screen asks for, so they stay
// crisp at 16 by 16 and on high-dpi screens.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

namespace ui {

class ImageList {
public:
    struct Picture {
        QString key;  // may be empty
        QString tag;  // may be empty
        QString file;  // SVG resource, ":/icons/..."
    };

    explicit ImageList(QList<Picture> pictures);

    int count() const { return int(pictures_.size()); }
    // Index 1 to count; another index is error 35600, as the control raised.
    QString key(int index) const;
    QString tag(int index) const;
    QIcon icon(int index) const;
    // The picture drawn at size × size pixels (transparent background).
    QImage image(int index, int size) const;

private:
    const Picture& at(int index) const;

    QList<Picture> pictures_;
};

}  // namespace ui
