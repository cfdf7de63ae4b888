// The text and background colours of the map window's in-place text box:
// its palette's Text and Base roles, as the colour window, the font window,
// the activation and the store read and set them.
#pragma once

#include "platform/gdi/SurfaceTypes.h"

#include <QPalette>
#include <QWidget>

namespace entries {

inline gdi::VbColor boxFore(const QWidget* box)
{
    return gdi::fromQRgb(box->palette().color(QPalette::Text).rgb());
}

inline gdi::VbColor boxBack(const QWidget* box)
{
    return gdi::fromQRgb(box->palette().color(QPalette::Base).rgb());
}

inline void setBoxColour(QWidget* box, QPalette::ColorRole role, gdi::VbColor c)
{
    QPalette p = box->palette();
    p.setColor(role, gdi::toQColor(c));
    box->setPalette(p);
}

inline void setBoxFore(QWidget* box, gdi::VbColor c)
{
    setBoxColour(box, QPalette::Text, c);
}

inline void setBoxBack(QWidget* box, gdi::VbColor c)
{
    setBoxColour(box, QPalette::Base, c);
}

inline void setBoxColours(QWidget* box, gdi::VbColor fore, gdi::VbColor back)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Text, gdi::toQColor(fore));
    p.setColor(QPalette::Base, gdi::toQColor(back));
    box->setPalette(p);
}

}  // namespace entries
