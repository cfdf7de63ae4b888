/*
 * Keeps one finder function per tool window and uses it to raise windows without loading them.
 * Modules register their finders; Show_ToolWindows then combines two sources: the open flags in
 * frmMDI decide which windows count as open, and the finders supply the widget to raise.
 */
#include "document/ToolWindows.h"

#include "mainwindow/frmMDI.h"

#include <array>

namespace doc {

namespace {
// Show_ToolWindows walks the windows up to frmLineEndpunkte.
constexpr int kShown = int(ToolWindow::frmLineEndpunkte) + 1;
// Relies on frmRfline being the last enumerator; one added after it would index past the finder
// array.
constexpr int kCount = int(ToolWindow::frmRfline) + 1;

// A function-local static is built on first use, so modules can register while their own statics
// are initialised, whatever the order of the source files.
std::array<std::function<QWidget*()>, kCount>& finders()
{
    static std::array<std::function<QWidget*()>, kCount> list;
    return list;
}

// The open flag of each window in frmMDI.
bool isOpen(const forms::frmMDI& mdi, ToolWindow window)
{
    // Most flags are plain yes or no, but Optionfrm counts as open for any value but 0 and
    // PolyDraw only above 0.
    switch (window) {
    case ToolWindow::frmOptions:
        return mdi.Optionfrm != 0;
    case ToolWindow::frmDistanz:
        return mdi.DistanzShow();
    case ToolWindow::frmInfo:
        return mdi.Infofrm();
    case ToolWindow::frmMass:
        return mdi.frmMassShow();
    case ToolWindow::frmBildZoom:
        return mdi.BildZoomShow();
    case ToolWindow::frmFigurDraw:
        return mdi.PolyDraw > 0;
    case ToolWindow::frmFlKord:
        return mdi.FlchKord();
    case ToolWindow::frmSpalteDel:
        return mdi.SpalteDelfrm();
    case ToolWindow::frmFill:
        return mdi.Fillfrm();
    case ToolWindow::frmLnStil:
        return mdi.LnStilfrm();
    case ToolWindow::frmLineEndpunkte:
        return mdi.EndPunktfrm();
    case ToolWindow::frmSeiten:
        return mdi.Seitenfrm();
    case ToolWindow::frmSpltHide:
        return mdi.SpltHidefrm();
    case ToolWindow::frmSpalteApp:
        return mdi.SpalteAppfrm();
    case ToolWindow::frmVerbr:
        return mdi.Verbrfrm();
    case ToolWindow::frmSchrift:
        return mdi.Schriftfrm();
    case ToolWindow::frmSymbol:
        return mdi.Symbolfrm();
    case ToolWindow::frmFarb:
        return mdi.Farbfrm();
    case ToolWindow::frmDrawBreite:
        return mdi.DrawBreitefrm();
    case ToolWindow::frmPropTransfer:
        return mdi.PropTransferfrm();
    case ToolWindow::frmRaster:
        return mdi.Rasterfrm();
    case ToolWindow::frmEigenschaften:
        return mdi.Eigenschaftenfrm();
    case ToolWindow::frmRfline:
        return mdi.RfLinefrm();
    }
    return false;
}
}  // namespace

bool registerToolWindow(ToolWindow window, std::function<QWidget*()> find)
{
    // A second registration for the same window replaces the first.
    finders()[std::size_t(window)] = std::move(find);
    return true;
}

QWidget* findToolWindow(ToolWindow window)
{
    // An entry nobody registered is an empty function, and calling it would throw.
    const auto& find = finders()[std::size_t(window)];
    return find ? find() : nullptr;
}

void raiseToolWindow(ToolWindow window)
{
    if (QWidget* w = findToolWindow(window))
        w->raise();
}

void Show_ToolWindows()
{
    forms::frmMDI& mdi = *frmMDI;
    // Cleared first, so that it ends up true only if the loop meets an open window.
    mdi.AForm = false;
    // Raising in ascending order puts later windows above earlier ones.
    for (int i = 0; i < kShown; ++i) {
        const auto window = ToolWindow(i);
        if (!isOpen(mdi, window))
            continue;
        // Follows the flag alone: AForm is set even when no widget is found to raise.
        mdi.AForm = true;
        const auto& find = finders()[std::size_t(i)];
        if (QWidget* w = find ? find() : nullptr)
            w->raise();
    }
}

}  // namespace doc
