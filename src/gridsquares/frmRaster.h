// The grid-squares window: lays a grid of squares over the map or a part of
// it. So far only what the map window's pointer handling reads of it: its
// open flag in the main window, its tag (the progress of picking a part area
// with the mouse: empty, "1" the first corner stored, "New" the area taken)
// and the window that the map window brings to the front, the option of
// picking the corners on the map and the corners picked. Its other controls
// come with the grid squares.
#pragma once

#include "document/ToolWindowForm.h"
#include "platform/ui/ColourControls.h"
#include "platform/ui/Tagged.h"

#include <QRadioButton>
#include <QString>
#include <QWidget>

namespace forms {

class frmRaster : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmRaster();

    QString Tag;
    // The corners are picked on the map.
    QRadioButton* optMap = nullptr;
    // Shows the grid squares of the area picked; its action comes with the
    // grid squares.
    ui::ColourButton* btnVorschau = nullptr;
    // Opens the colour window; its tag "cg" while the whole grid is coloured.
    ui::Tagged<ui::ColourButton>* btnFarbe = nullptr;
    // The first and the last corner, window pixels.
    int X_Begin = 0;
    int Y_Begin = 0;
    int X_End = 0;
    int Y_End = 0;

    // Takes the rectangle from the first corner to the last press
    // (Map.XCross, Map.YCross) as the grid area. So far it keeps the corner;
    // the preview comes with the grid-square wizard.
    void Take_Bereich();

    // The font of the grid-square labels, chosen in the font window.
    QString SchriftArt;
    short SchriftSize = 0;
    // The wizard's step string: one character a step ("0" to be done, "1"
    // begun, "2" done); the font window sets positions 6 and 9.
    QString Prop;

};

}  // namespace forms

inline ui::FormRef<forms::frmRaster> frmRaster;
