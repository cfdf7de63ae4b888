// Positions and sizes of the map window's in-place controls in single
// precision, as the original kept them: a handle centred on an odd edge sits
// at a half pixel (117.5) and later arithmetic goes on from there. The
// control is shown at the nearest pixel, halves to even. A control moved by
// plain Qt calls (a cancelled drag putting it back) is read from where it
// stands, so the kept value never disagrees with what the screen shows.
#pragma once

class QWidget;

namespace mapview {

struct ControlPlace {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};

ControlPlace placeOf(const QWidget* control);
float leftOf(const QWidget* control);
float topOf(const QWidget* control);

void setLeft(QWidget* control, float left);
void setTop(QWidget* control, float top);
void setWidth(QWidget* control, float width);
void setHeight(QWidget* control, float height);

// The control's drag mode: 0 manual (its press handler starts a drag), 1
// automatic (a press starts the drag at once and the press handler does
// not run).
int dragMode(const QWidget* control);
void setDragMode(QWidget* control, int mode);

}  // namespace mapview
