// The waypoint import window. Least form until the waypoint import lands:
// the labels that show the font and colours of the imported waypoints'
// labels, which the font window reads and sets, and the open flag
// frmMDI.WpImportfrm while it is loaded.
#pragma once

#include "document/ToolWindowForm.h"

#include <QLabel>

namespace forms {

class frmWpImport : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmWpImport();

    QLabel* lblFont = nullptr;  // the labels' font name
    QLabel* lblFontSize = nullptr;  // their size
    QLabel* lblVG = nullptr;  // shows the text colour
    QLabel* lblHG = nullptr;  // shows the background colour
    QLabel* lblRA = nullptr;  // shows the frame colour
};

}  // namespace forms

inline ui::FormRef<forms::frmWpImport> frmWpImport;
