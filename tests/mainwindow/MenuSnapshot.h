// Every menu item's own state, by name ("mnuMapFile(1)" for an element of a
// control array), to compare what a procedure changed.
#pragma once

#include "mainwindow/frmMDI.h"

#include <QMap>
#include <QString>

namespace menusnapshot {

struct Item {
    bool enabled = false, visible = false, checked = false;
    QString caption;
    bool operator==(const Item&) const = default;
};

using Menus = QMap<QString, Item>;

inline void collect(ui::MenuItem* item, Menus& out)
{
    const QString name = item->Index() >= 0 ? item->Name() + QStringLiteral("(%1)").arg(item->Index()) : item->Name();
    out[name] = {item->Enabled(), item->Visible(), item->Checked(), item->Caption()};
    for (ui::MenuItem* child : item->items())
        collect(child, out);
}

inline Menus menus()
{
    Menus out;
    for (ui::MenuItem* top : frmMDI->topMenus())
        collect(top, out);
    return out;
}

}  // namespace menusnapshot
