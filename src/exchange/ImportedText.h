// A text entry that an import (the GPS waypoints, the CSV table) adds to the
// entry table: ID "Text", Typ 1, its reference point given apart from its
// place, since the CSV import moves a text off a place already taken.
#pragma once

#include "platform/dao/Recordset.h"

#include <QPoint>
#include <QString>

namespace exchange {

struct ImportedText {
    QString eintrag;
    QString schrift;
    int groesse = 0;
    int vg = 0;
    int hg = 0;
    int ra = 0;
    QPoint at;  // Xmap, Ymap
    QPoint line;  // Xline, Yline
};

// Adds the text as a new row of rs. A value the table cannot hold raises the
// database layer's error and leaves the new row pending, for the caller to
// cancel.
inline void addImportedText(dao::Recordset& rs, const ImportedText& t)
{
    rs.AddNew();
    rs.Fields("ID").setValue(QStringLiteral("Text"));
    rs.Fields("Eintrag").setValue(t.eintrag);
    rs.Fields("Schrift").setValue(t.schrift);
    rs.Fields("Größe").setValue(t.groesse);
    rs.Fields("VG").setValue(t.vg);
    rs.Fields("HG").setValue(t.hg);
    rs.Fields("RA").setValue(t.ra);
    rs.Fields("Xmap").setValue(t.at.x());
    rs.Fields("Ymap").setValue(t.at.y());
    rs.Fields("Xline").setValue(t.line.x());
    rs.Fields("Yline").setValue(t.line.y());
    rs.Fields("Typ").setValue(1);
    rs.Update();
}

}  // namespace exchange
