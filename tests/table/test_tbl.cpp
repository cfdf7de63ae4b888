// The entries table window as the entry database binds it.

#include "document/EntryDatabase.h"
#include "document/EntryDbFixture.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "table/Tbl.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace fixture;
using ui::vbOK;

TEST(TableWindow, StartsCleanWithItsDesignCaptions)
{
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
    EXPECT_EQ(Tbl->windowTitle(), QStringLiteral("Tabelle der Einträge"));
    EXPECT_EQ(Tbl->DBGrid1->Caption(), QStringLiteral("Karteneinträge"));
    EXPECT_EQ(Tbl->Data1->RecordSource(), QStringLiteral("MapData"));
}

TEST(TableWindow, OpeningTheTableBindsGridAndSharedRecordset)
{
    installTemplate();
    const QString dir = testenv::tempDir();
    const QString mdb = useMap(dir);
    makeEntryDb(mdb, {header(mdb), text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 10, 20)});
    exec(mdb, QStringLiteral("ALTER TABLE MapData ADD COLUMN Anzahl SMALLINT"));

    doc::Open_Tabelle(1);

    ASSERT_TRUE(Map->DF);
    EXPECT_TRUE(doc::rsMapData == Tbl->Data1->recordset());
    EXPECT_EQ(Tbl->Data1->DatabaseName(), mdb);
    EXPECT_EQ(Tbl->DBGrid1->Caption(), mdb);
    QStringList columns;
    for (int i = 0; i < Tbl->DBGrid1->columnCount(); ++i)
        columns << Tbl->DBGrid1->columnCaption(i);
    EXPECT_EQ(columns, (QStringList{"ID", "Eintrag", "Schrift", "Größe", "VG", "HG", "RA", "Xmap", "Ymap", "Xline",
                                    "Yline", "Typ", "Anzahl"}));
    EXPECT_EQ(Tbl->DBGrid1->model()->rowCount(), 2);
    EXPECT_TRUE(Tbl->DBGrid1->AllowUpdate);
    EXPECT_TRUE(Tbl->DBGrid1->AllowAddNew);
    EXPECT_TRUE(Tbl->DBGrid1->AllowDelete);
    EXPECT_TRUE(Tbl->Data1Visible());
    // The window is a child of the main window, and shown.
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(Tbl->parentWidget()), nullptr);
    EXPECT_FALSE(Tbl->isHidden());

    // Closing releases the shared objects; the grid shows nothing then.
    doc::Close_Tabelle(1);
    EXPECT_FALSE(doc::rsMapData.isOpen());
    EXPECT_FALSE(doc::dbMap.isOpen());
}
