// The measuring windows name their controls as the procedures know them,
// with the tooltip where the window has one.
#pragma once

#include <QString>

namespace analysis {

template <class W>
W* named(W* widget, const char* name, const char* tip = nullptr)
{
    widget->setObjectName(QString::fromUtf8(name));
    if (tip)
        widget->setToolTip(QString::fromUtf8(tip));
    return widget;
}

}  // namespace analysis
