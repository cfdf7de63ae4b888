// The grid-squares window: lays a grid of squares over the map or a part of
// it. So far only what the map window's pointer handling reads of it: its
// open flag in the main window, its tag (the progress of picking a part area
// with the mouse: empty, "1" the first corner stored, "New" the area taken)
// and the window that the map window brings to the front. Its controls come
// with the grid squares.
#pragma once

#include "platform/ui/Forms.h"

#include <QString>
#include <QWidget>

namespace forms {

class frmRaster : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmRaster();

    QString Tag;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};

}  // namespace forms

inline ui::FormRef<forms::frmRaster> frmRaster;
