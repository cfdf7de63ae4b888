#include "entries/frmDigi.h"

#include "mainwindow/frmMDI.h"

namespace forms {

frmDigi::frmDigi()
    : doc::ToolWindowForm(QStringLiteral("frmDigi"), QStringLiteral("Fläche digitalisieren"), &frmMDI::Digifrm)
{
}

}  // namespace forms
