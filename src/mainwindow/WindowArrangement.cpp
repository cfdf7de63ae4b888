#include "mainwindow/WindowArrangement.h"

#include "mainwindow/frmMDI.h"

void Fenster_Einpassen()
{
    if (!frmMDI->Karte)
        return;
    // The fitting itself comes with map opening, its first real caller.
}

void Tabelle_EinAus(const QString& strOnOff)
{
    (void)strOnOff;
}

void Set_ToolWindowPos() {}
