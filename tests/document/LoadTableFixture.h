// A map whose entry table is open, as map opening leaves it, for loading
// other entry tables into it.
#pragma once

#include "document/EntryDatabase.h"
#include "document/EntryDbFixture.h"
#include "document/LoadTable.h"
#include "mapview/Map.h"
#include "table/Tbl.h"

namespace fixture {

// The message that names the copy of the map's entries a load kept.
inline QString keptMessage(const QString& kept)
{
    return QStringLiteral("Die bisherigen Einträge der Karte wurden in folgender Datei gesichert:\r") + kept
        + QStringLiteral("\r\rMit \"Einträge > Laden\" können Sie sie wieder in die Karte laden.");
}

// The rows of a table with the header row's Eintrag replaced: what a loaded
// table holds after the load named it as its save target.
inline QStringList withSaveTarget(QStringList rows, const QString& target)
{
    QStringList cells = rows[0].split(QLatin1Char('|'));
    cells[1] = target;
    rows[0] = cells.join(QLatin1Char('|'));
    return rows;
}

class LoadTableTest : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        makeEntryDb(mdb, {header(mdb), text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 10, 20),
                          text(QStringLiteral("Text2"), QStringLiteral("Buche"), 30, 40)});
        doc::nMapWidth = 1000;
        doc::nMapHeight = 750;
        doc::Open_Tabelle(0);
        ASSERT_TRUE(Map->DF);
        Tbl->Tag = QStringLiteral("Clean");
        before = dump(mdb);
    }

    // Another entry table in the map's folder, made for a map `mapName`.
    QString otherTable(const QString& name, const QString& mapName = QStringLiteral("Karte.bmp"), int xmap = 1000,
                       int ymap = 750)
    {
        const QString path = dir + QLatin1Char('/') + name;
        Row head = header(path);
        head[2] = mapName;
        head[7] = xmap;
        head[8] = ymap;
        makeEntryDb(path, {head, text(QStringLiteral("Text1"), QStringLiteral("Linde"), 50, 60)});
        return path;
    }

    QString workingCopy() const { return testenv::programFolder() + QStringLiteral("/TEMP.MDB"); }
    // The copy a load keeps of the map's own entries, the first free backup name beside the map.
    QString keptCopy(const QString& ending = QStringLiteral("_BAK")) const
    {
        return dir + QStringLiteral("/Karte") + ending + QStringLiteral(".MDB");
    }

    QStringList before;
};

}  // namespace fixture
