// The map "Wald.bmp" opened as the user opens it, with a few entries in its
// table, for tests of the table window and the commands around it.
#pragma once

#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "document/MapWindowFixture.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "table/Tbl.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace fixture {

// A header row as the program writes it for a map: the save target and the map.
inline Row headerOf(const QString& saveTarget, const QString& map)
{
    Row row = header(saveTarget);
    row[2] = doc::shortMapPath(map);
    return row;
}

// A row with every standard field given.
inline Row entry(const QString& id, const QString& eintrag, int typ, int ra = 0)
{
    return {id, eintrag, QStringLiteral("Arial"), 12, 0, 15, ra, 100, 100, 0, 0, typ};
}

// A dump without the tables of the database layer (stored queries, rowids).
inline QStringList withoutQueries(const QStringList& dumped)
{
    QStringList out;
    for (const QString& line : dumped)
        if (!line.contains(QLatin1String("MSys")))
            out << line;
    return out;
}

class TableTest : public MapWindowTest {
protected:
    void SetUp() override
    {
        MapWindowTest::SetUp();
        if (mapSize() != QSize(1000, 750))
            writeMapImage(map, mapSize().width(), mapSize().height());
        openWithEntries();
    }

    // Makes the map's entry database from rows() and extraSql() and opens the map.
    void openWithEntries()
    {
        makeEntryDb(mdb, rows());
        for (const QString& sql : extraSql())
            exec(mdb, sql);
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        QApplication::processEvents();
        testenv::host().reset();
    }

    virtual QVector<Row> rows() const
    {
        return {headerOf(mdb, map), entry(QStringLiteral("1Text1"), QStringLiteral("Eiche"), 1),
                entry(QStringLiteral("1Text2"), QStringLiteral("Buche"), 1),
                entry(QStringLiteral("1Text3"), QStringLiteral("Linde"), 1)};
    }
    virtual QStringList extraSql() const { return {}; }
    virtual QSize mapSize() const { return {1000, 750}; }

    // Closes the map without the save question.
    static void closeMap()
    {
        if (!Map.loaded())
            return;
        Tbl->Tag = QStringLiteral("Clean");
        Map.unload();
    }

    void TearDown() override
    {
        closeMap();
        MapWindowTest::TearDown();
    }
};

}  // namespace fixture
