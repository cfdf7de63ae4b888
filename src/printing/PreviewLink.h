// What page setup and the margins dialog ask of the print preview window
// (frmSeiten) while it is open. Least form: the preview window sets these
// when it loads and clears them when it unloads; until it lands they stay
// empty and nothing is asked, as with the window closed.
#pragma once

#include <QString>

#include <functional>

namespace printing {

struct PreviewLink {
    // The font-factor box txtFtSize; empty function: the factor stays.
    std::function<QString()> fontFactorText;
    // lblDrucker shows the printer's name.
    std::function<void(const QString&)> showPrinter;
    // Calc_Pages: the page-count list is built again.
    std::function<void()> calcPages;
    // The margins dialog took over new margins: Repaint, Set_btnShow, Dirty.
    std::function<void()> marginsChanged;
};

PreviewLink& previewLink();

}  // namespace printing
