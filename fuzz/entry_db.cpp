// The entry database: a file of fuzzed bytes opened as map opening opens
// the map's entry database (the file checks, then SQLite, then the header
// row read and repaired, the print factors read), with every question
// answered by its escape button. Before that, the opening alone must refuse
// a bad file with the numbers the program branches on.
#include "FuzzSupport.h"

#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "platform/dao/Database.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/SharedState.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startInput();
    vb::resetSharedState();
    QDir map(fuzz::workDir() + QStringLiteral("/map"));
    map.removeRecursively();
    map.mkpath(QStringLiteral("."));
    const QString mdb = map.filePath(QStringLiteral("Karte.MDB"));
    fuzz::writeInput(data, size, QStringLiteral("map/Karte.MDB"));

    try {
        dao::Database db = dao::OpenDatabase(mdb, true);
        db.Close();
    } catch (const vb::VbError& e) {
        // 3343 not a database of this program, 3049 damaged.
        fuzz::expectError(e, {3343, 3049}, "OpenDatabase");
    }
    (void)doc::Is_EntryDatabase(mdb, true);

    doc::strMapPath = map.filePath(QStringLiteral("Karte.bmp"));
    doc::Open_Tabelle(0);
    vb::ignoreErrors([] { doc::Close_Tabelle(1); });
    return 0;
}
