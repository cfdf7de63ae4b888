/*
 * Checked access to the map window and to the shared entry recordset.
 */
#include "mainwindow/LoadedMap.h"

#include "document/EntryDatabase.h"
#include "mapview/Map.h"
#include "platform/runtime/VbError.h"

namespace mainwindow {

forms::Map& loadedMap()
{
    if (!::Map.loaded())
        vb::raise(91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
    return *::Map;
}

// Reads whichever row rsMapData stands on, so position it before calling.
QVariant currentField(const char* name)
{
    return doc::rsMapData.Fields(QString::fromUtf8(name)).Value();
}

}  // namespace mainwindow
