// Brings the open tool windows back to the front after one of them closed,
// so none stays hidden behind the map.
#pragma once

#include <QWidget>
#include <functional>

namespace doc {

// The tool windows that Show_ToolWindows brings to the front, in its order;
// the last open one ends on top.
enum class ToolWindow {
    frmOptions,
    frmDistanz,
    frmInfo,
    frmMass,
    frmBildZoom,
    frmFigurDraw,
    frmFlKord,
    frmSpalteDel,
    frmFill,
    frmLnStil,
    frmLineEndpunkte,
    // Brought to the front by the full redraw only.
    frmSeiten,
    frmSpltHide,
    frmSpalteApp,
    frmVerbr,
    // Placed by Set_ToolWindowPos only.
    frmSchrift,
    frmSymbol,
    frmFarb,
    frmDrawBreite,
    // Brought to the front by the map's press only.
    frmPropTransfer,
    frmRaster,
    frmEigenschaften,
    frmRfline,
};

// Each tool window's module tells where its window is: the function returns
// the loaded window, or nullptr. Returns true, so it can initialise a static.
bool registerToolWindow(ToolWindow window, std::function<QWidget*()> find);

// The loaded window, or nullptr; never loads it.
QWidget* findToolWindow(ToolWindow window);

// Raises the window when its module has registered it and it is loaded.
void raiseToolWindow(ToolWindow window);

// Clears frmMDI.AForm, then for each window above whose open flag in frmMDI
// is set: sets AForm and raises the window without activating it.
void Show_ToolWindows();

}  // namespace doc
