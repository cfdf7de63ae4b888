// The area-coordinates window (the vertex editor) open on a point table of
// the map's entry database, with one of its vertices selected.
#pragma once

#include "document/EntryDatabase.h"
#include "entries/LineAreaWindows.h"
#include "platform/dao/DataControl.h"

#include <QStringList>

namespace vertexeditor {

// Makes the table "Linie1" with these vertices ("x, y") in the database at
// dbPath (the open map's), opens the editor on it and selects vertex
// `selected` (0-based); the editor's own current row stays the first.
inline forms::frmFlKord& openOn(const QString& dbPath, const QStringList& vertices, int selected)
{
    doc::dbMap.Execute(QStringLiteral("CREATE TABLE [Linie1] (xf SMALLINT, yf SMALLINT)"));
    for (const QString& values : vertices)
        doc::dbMap.Execute(QStringLiteral("INSERT INTO [Linie1] VALUES (%1)").arg(values));
    forms::frmFlKord& editor = *frmFlKord;
    editor.show();
    editor.Dt->setDatabaseName(dbPath);
    editor.Dt->setRecordSource(QStringLiteral("Linie1"));
    editor.Dt->Refresh();
    for (int i = 0; i < selected; ++i)
        editor.Dt->recordset().MoveNext();
    editor.Lz = editor.Dt->recordset().Bookmark();
    editor.Dt->recordset().MoveFirst();
    return editor;
}

// The vertices as "x|y".
inline QStringList vertices(forms::frmFlKord& editor)
{
    QStringList all;
    dao::Recordset rs = editor.Dt->recordset();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        all << rs.Fields("xf").Value().toString() + u'|' + rs.Fields("yf").Value().toString();
    return all;
}

}  // namespace vertexeditor
