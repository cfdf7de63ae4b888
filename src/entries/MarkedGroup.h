// Dragging the marked entries as one group: before the drag starts, the
// control that will be dragged is stretched over the box that encloses
// every marked entry, so that dropping it moves them all.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace entries {

// Hides the control that will be dragged (without one: the picture control
// when it is visible, or else the in-place text box) and gives it the box
// around all marked entries (Typ 100 or more), in
// window pixels: 6 pixels left of and above the group, 4 beyond its right
// and bottom edges. Texts are measured as the redraw draws them at zoom 1,
// pictures by their file. Leaves rsMapData at its end and writes no row. A
// failure asks (OK goes on, Cancel ends with the frame as far as it is set).
void Check_Markierte(QWidget* dragged = nullptr);

// The window corner Check_Markierte gave its control, for the drop of that
// control: empty when the control got no frame since the last drop. Taking
// it forgets it.
std::optional<QPoint> takeGroupFrameCorner(const QWidget* control);
// The control's own place and size from before the frame was laid on it,
// moved as far as the frame's corner went to `frameCorner`: where the control
// stands on its own entry after the group moved. Empty when the control holds
// no frame. Forgets nothing.
std::optional<QRect> ownPlaceAfterGroupMove(const QWidget* control, QPoint frameCorner);
// Whether the control holds that frame now (it is not forgotten).
bool holdsGroupFrame(const QWidget* control);
// The frame lasts one drag: every end of a drag forgets it, so a later drag
// (the entry unmarked since) never moves by a frame laid for an earlier one.
void forgetGroupFrame();

// The size of a marked entry in map pixels, rounded: a picture (Typ 105 or
// 205) by its file, any other kind by its text in its font as the redraw
// draws it at zoom 1. A picture that cannot be loaded fails.
QSize markedEntrySize(int typ, const QString& eintrag, const QString& schrift, int groesse);

}  // namespace entries
