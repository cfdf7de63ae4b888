// The calibration dialog's tests share this: the tool with a pattern map
// and the dialog opened through its menu, and filling a corner row.
#pragma once

#include "ToolFixture.h"

#include "calibration/CalibrationModel.h"
#include "calibration/frmGrid.h"

namespace tooltest {

inline QString res(int n)
{
    return vb::LoadResString(n);
}

using tiklon::forms::frmGrid;

class GridDialog : public Tool {
protected:
    // The tool with a map, and the dialog opened through its menu.
    frmGrid& open(int gridKind = 0)
    {
        tiklon::forms::Map& map = openPattern(200, 150);
        tiklon::Dim_Geo_Linien();
        map.Grid = gridKind;
        tiklon::frmMDI->mnuGridmake_Click();
        return *tiklon::frmGrid;
    }

    static void fillRow(frmGrid& d, int i, const char* x, const char* y, const char* px, const char* py)
    {
        d.txtX[std::size_t(i)]->setText(QString::fromLatin1(x));
        d.txtY[std::size_t(i)]->setText(QString::fromLatin1(y));
        d.txtPix_X[std::size_t(i)]->setText(QString::fromLatin1(px));
        d.txtPix_Y[std::size_t(i)]->setText(QString::fromLatin1(py));
    }
};

}  // namespace tooltest
