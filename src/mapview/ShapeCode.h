// The form of the map window's figure frame Map.Shape, by the shape control's
// codes: 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle,
// 5 rounded square. The frame keeps its code; drawing each form comes with
// the map window's figure interaction, until then the frame is drawn as its
// rectangle.
#pragma once

class QFrame;

namespace mapview {

int shapeCode(const QFrame& shape);
// A code outside 0 to 5 is an invalid property value (error 380) and leaves
// the code as it was.
void setShapeCode(QFrame& shape, int code);

}  // namespace mapview
