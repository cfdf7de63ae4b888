// A control with the original's free text tag, which the program uses as a
// request or state word ("Neu", "Change", "Zm" ...).
#pragma once

#include <QString>

namespace ui {

template <class Widget>
class Tagged : public Widget {
public:
    using Widget::Widget;
    QString Tag;
};

}  // namespace ui
