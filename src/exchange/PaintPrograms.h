// The paint-program windows: frmMalprgOpen opens the map or a picture entry's
// file in a paint program, frmMalprg searches the disk for paint programs.
// Least forms until the paint-program issue lands: the options and caption
// the map window sets; loading reads no list of paint programs yet, so it
// asks nothing and frmMDI.Malprog stays as it is.
#pragma once

#include "platform/ui/Forms.h"

#include <QWidget>

class QRadioButton;

namespace forms {

class frmMalprgOpen : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmMalprgOpen();
    QRadioButton* optKarte = nullptr;  // open the map
    QRadioButton* optBild = nullptr;  // open the picture entry's file
    QString Tag;  // the path of the file to open
};

class frmMalprg : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmMalprg();
};

}  // namespace forms

inline ui::FormRef<forms::frmMalprgOpen> frmMalprgOpen;
inline ui::FormRef<forms::frmMalprg> frmMalprg;
