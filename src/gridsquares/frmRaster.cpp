#include "gridsquares/frmRaster.h"

#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"

namespace forms {

frmRaster::frmRaster() : doc::ToolWindowForm(QStringLiteral("frmRaster"), QString(), &frmMDI::Rasterfrm)
{
    optMap = new QRadioButton(QStringLiteral("Eckpunkte in der Karte wählen"), this);
    optMap->setObjectName(QStringLiteral("optMap"));
    btnVorschau = new ui::ColourButton(QStringLiteral("Vorschau"), this);
    btnVorschau->setObjectName(QStringLiteral("btnVorschau"));
    btnVorschau->move(0, 30);
    btnFarbe = new ui::Tagged<ui::ColourButton>(QStringLiteral("Farbe"), this);
    btnFarbe->setObjectName(QStringLiteral("btnFarbe"));
    btnFarbe->move(0, 60);
}

void frmRaster::Take_Bereich()
{
    X_End = ::Map->XCross;
    Y_End = ::Map->YCross;
}

}  // namespace forms
