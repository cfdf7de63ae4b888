// The entry property windows as far as the entry procedures use them so far.
// Each window's own work (choosing colours, widths, fonts, symbols, the
// reference line's form ...) comes with its own part of the program; until
// then a window holds its caption, its open flag and the members that
// activation, text storing and the fill samples read or set.
#pragma once

#include "document/ToolWindowForm.h"
#include "entries/ColourWindow.h"
#include "entries/InfoWindow.h"
#include "entries/LineEndsWindow.h"
#include "entries/ReferenceLineWindow.h"
#include "entries/WidthWindow.h"
#include "platform/ui/ColourControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>

#include <array>
#include <functional>

namespace forms {

// The figure window.
class frmFigur : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmFigur();
};

}  // namespace forms

inline ui::FormRef<forms::frmFigur> frmFigur;
