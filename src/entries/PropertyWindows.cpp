/*
 * Sets up the Figur tool window with its name, caption and main-window member.
 */
#include "entries/PropertyWindows.h"

#include "mainwindow/frmMDI.h"

namespace forms {

frmFigur::frmFigur() : doc::ToolWindowForm(QStringLiteral("frmFigur"), QStringLiteral("Figur"), &frmMDI::Figurfrm) {}

}  // namespace forms
