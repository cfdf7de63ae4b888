/*
 * Stores a frame's form code as a dynamic Qt property on the frame itself, range-checked on
 * writing.
 */
#include "mapview/ShapeCode.h"

#include "platform/runtime/VbError.h"

#include <QFrame>
#include <QVariant>

namespace mapview {

namespace {
constexpr const char* kProperty = "shapeCode";
}

int shapeCode(const QFrame& shape)
{
    // A frame without the property yields an invalid QVariant, which reads as 0, the rectangle.
    return shape.property(kProperty).toInt();
}

void setShapeCode(QFrame& shape, int code)
{
    if (code < 0 || code > 5)
        vb::raise(380);
    shape.setProperty(kProperty, code);
}

}  // namespace mapview
