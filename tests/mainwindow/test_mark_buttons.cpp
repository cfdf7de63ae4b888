// The marking state of the main window: the buttons and items for marked
// entries, and taking every mark off the entry table.
#include "document/EntryDatabase.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/RedrawFixture.h"
#include "mapview/RedrawState.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <gtest/gtest.h>

namespace {

using redrawfixture::entryDbPath;
using redrawfixture::header;
using redrawfixture::rowsInFile;
using redrawfixture::text;

ui::Toolbar& bar()
{
    return *frmMDI->Toolbar1;
}

// The normal layout with marked entries: the alignment, group, delete and
// unmark buttons at 20 to 27, the magnifier at 19.
void markedLayout()
{
    mapview::nMarkedCount = 3;
    mainwindow::setToolbarTag(QString());
    mainwindow::Set_Toolbar(true, 0);
}

const QStringList kMarkKeys = {"rechts", "links", "oben", "unten", "gleich", "Gruppe", "MarkDel", "unmark"};

void expectMarkingState(bool on)
{
    for (const QString& key : kMarkKeys)
        EXPECT_EQ(bar().Buttons(key).Visible(), on) << key.toStdString();
    EXPECT_EQ(bar().Buttons(QStringLiteral("Lupe")).Visible(), !on);
    for (ui::MenuItem* item : {frmMDI->mnuJustieren, frmMDI->mnuAdd, frmMDI->mnuAdFlche, frmMDI->mnuAdGroup,
                               frmMDI->mnuUnmark})
        EXPECT_EQ(item->Enabled(), on) << item->Name().toStdString();
}

// Out of the view (x 5000), so the redraw needs no picture file for row 105.
QVector<redrawfixture::Row> markedRows()
{
    // The line and the area keep their point tables, so the redraw asks nothing.
    redrawfixture::nextMapSql = {
        redrawfixture::pointTableSql(QStringLiteral("Linie1"), {{5000, 10}, {5060, 10}}),
        redrawfixture::pointTableSql(QStringLiteral("Flaeche1"), {{5000, 10}, {5060, 10}, {5060, 40}})};
    return {header(),
            text(QStringLiteral("Bild1"), QStringLiteral("foto.bmp"), 5000, 10, 105),
            text(QStringLiteral("Linie1"), QStringLiteral("Bach"), 5000, 10, 204),
            text(QStringLiteral("Flaeche1"), QStringLiteral("Wiese"), 5000, 10, 240),
            text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10, 300),
            text(QStringLiteral("Text2"), QStringLiteral("b"), 10, 40, 3),
            text(QStringLiteral("Text3"), QStringLiteral("c"), 10, 70, -2)};
}

// The rows as the file holds them, with Typ set per row.
QStringList withTyps(QStringList rows, const QList<int>& typs)
{
    for (int i = 0; i < rows.size(); ++i) {
        QStringList fields = rows[i].split(u'|');
        fields.last() = QString::number(typs[i]);
        rows[i] = fields.join(u'|');
    }
    return rows;
}

TEST(MarkButtons, OffWithAMapTakesEveryMarkOffAndRedraws)
{
    redrawfixture::openMap(markedRows());
    const QStringList before = rowsInFile(entryDbPath());
    markedLayout();
    ::Tbl->Tag = QString();
    mapview::nHiddenCount = 99;  // the redraw counts the hidden row again

    mainwindow::Set_MarkButtons(false);

    EXPECT_EQ(rowsInFile(entryDbPath()), withTyps(before, {-2, 5, 4, 40, 0, 3, -2}));
    // The count starts again at 0 and no mark is left: 300 reads as a marked
    // Typ 0 and loses its whole mark like every other row.
    EXPECT_EQ(mapview::nMarkedCount, 0);
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_EQ(mapview::nHiddenCount, 1);
    expectMarkingState(false);
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

TEST(MarkButtons, OffWithoutAnyMarkStillMakesTheTableDirty)
{
    redrawfixture::openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10, 3)});
    const QStringList before = rowsInFile(entryDbPath());
    ::Tbl->Tag = QString();
    mapview::nHiddenCount = 99;
    mapview::nMarkedCount = 5;
    mainwindow::Set_MarkButtons(false);
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    EXPECT_EQ(mapview::nMarkedCount, 0);
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_EQ(mapview::nHiddenCount, 0);
}

TEST(MarkButtons, OnTouchesNoRow)
{
    redrawfixture::openMap(markedRows());
    const QStringList before = rowsInFile(entryDbPath());
    markedLayout();
    mainwindow::Set_MarkButtons(false);
    mapview::nMarkedCount = 7;
    ::Tbl->Tag = QStringLiteral("Clean");
    const QStringList unmarked = rowsInFile(entryDbPath());
    ASSERT_NE(unmarked, before);

    mainwindow::Set_MarkButtons(true);

    EXPECT_EQ(rowsInFile(entryDbPath()), unmarked);
    EXPECT_EQ(mapview::nMarkedCount, 7);
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Clean"));
    expectMarkingState(true);
}

TEST(MarkButtons, OffWithoutAMapChangesOnlyMenusAndButtons)
{
    redrawfixture::openEntryTable(markedRows());
    const QStringList before = rowsInFile(entryDbPath());
    markedLayout();
    mainwindow::Set_MarkButtons(true);
    frmMDI->Karte = false;
    ::Tbl->Tag = QStringLiteral("Clean");

    mainwindow::Set_MarkButtons(false);

    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    EXPECT_EQ(mapview::nMarkedCount, 3);
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Clean"));
    expectMarkingState(false);
}

TEST(MarkButtons, OnlyPositionsFromTenOnAreLookedAt)
{
    redrawfixture::openEntryTable({header()});
    markedLayout();
    // A magnifier and an unmark button where no layout puts them.
    bar().Buttons(19).setKey(QStringLiteral("a 19"));
    bar().Buttons(5).setKey(QStringLiteral("Lupe"));
    bar().Buttons(5).setVisible(true);
    bar().Buttons(27).setKey(QStringLiteral("a 27"));
    bar().Buttons(9).setKey(QStringLiteral("unmark"));
    bar().Buttons(9).setVisible(false);

    mainwindow::Set_MarkButtons(true);

    EXPECT_TRUE(bar().Buttons(5).Visible());
    EXPECT_FALSE(bar().Buttons(9).Visible());
    EXPECT_TRUE(bar().Buttons(25).Visible());
}

TEST(MarkButtons, ARowThatCannotBeWrittenKeepsItsMarkAndTheWalkGoesOn)
{
    redrawfixture::openMap(markedRows());
    // The database refuses to change the line.
    redrawfixture::exec(entryDbPath(), QStringLiteral("CREATE TRIGGER keep BEFORE UPDATE ON MapData WHEN old.ID = 'Linie1' "
                                       "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    doc::Close_Tabelle(1);
    doc::Open_Tabelle(1);
    const QStringList before = rowsInFile(entryDbPath());

    mainwindow::Set_MarkButtons(false);

    EXPECT_EQ(rowsInFile(entryDbPath()), withTyps(before, {-2, 5, 204, 40, 0, 3, -2}));
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

}  // namespace
