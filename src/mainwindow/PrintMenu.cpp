#include "mainwindow/PrintMenu.h"

#include "document/MapDocument.h"
#include "exchange/PaintPrograms.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "printing/PrintWindows.h"

namespace mainwindow {

void mnuDruckpfad_Click()
{
    vb::ignoreErrors([] { ::frmDruckpfad->show(); });
}

void mnuMapReduz_Click() {}

void mnuMalprgOpen_Click()
{
    vb::ignoreErrors([] { ::frmMalprgOpen->Tag.clear(); });
    // The map's path as the document keeps it: a caption may be cut short.
    vb::ignoreErrors([] {
        if (!doc::strMapPath.trimmed().isEmpty())
            ::frmMalprgOpen->Tag = doc::strMapPath.trimmed();
    });
    vb::ignoreErrors([] {
        if (::frmMDI->Malprog) {
            ::frmMalprgOpen.unload();
            ::frmMalprg.get();
        } else {
            ::frmMalprgOpen->show();
        }
    });
}

void mnuMalprgSearch_Click()
{
    vb::ignoreErrors([] { ::frmMDI->Malprog = true; });
    vb::ignoreErrors([] { ::frmMalprg.get(); });
    vb::ignoreErrors([] {
        if (!::frmMDI->Malprog)
            ::frmMalprg.unload();
    });
}

}  // namespace mainwindow
