// Inactive and hidden entries: the operations of the object menu and the two
// menu lists of the entries to bring back.

#include "TableFixture.h"

#include "table/EntryLists.h"

using namespace fixture;
using ui::vbNo;
using ui::vbYes;

namespace {

// One field of every row after the header row.
QStringList fieldOfEntries(const QString& mdb, int column)
{
    QStringList out;
    const QStringList rows = mapRows(mdb);
    for (int i = 1; i < rows.size(); ++i)
        out << rows[i].split(QLatin1Char('|')).value(column);
    return out;
}

QStringList typs(const QString& mdb)
{
    return fieldOfEntries(mdb, 11);
}

QStringList ids(const QString& mdb)
{
    return fieldOfEntries(mdb, 0);
}

// The captions of a list's items after its separator.
QStringList captions(const ui::MenuArray& list)
{
    QStringList out;
    for (int i = 1; i <= list.UBound(); ++i)
        if (list.exists(i))
            out << list(i)->Caption();
    return out;
}

void makeCurrent(int row)
{
    doc::rsMapData.setBookmark(Tbl->Data1->bookmarkAt(row));
}

}  // namespace

class MarkedEntries : public TableTest {
protected:
    QVector<Row> rows() const override
    {
        return {headerOf(mdb, map), entry(QStringLiteral("1Text1"), QStringLiteral("Eiche"), 104),
                entry(QStringLiteral("Linie1"), QStringLiteral("Weg"), 140),
                entry(QStringLiteral("1Text2"), QStringLiteral("Buche"), 100),
                entry(QStringLiteral("1Text3"), QStringLiteral("Linde"), 200),
                entry(QStringLiteral("Text9"), QStringLiteral("Notiz"), 7)};
    }
};

TEST_F(MarkedEntries, HidingAMarkedEntryHidesAllMarkedAfterTheQuestion)
{
    makeCurrent(3);
    testenv::host().answerMessage(vbNo);
    Set_ObjUnsichtbar();
    ASSERT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Wollen Sie alle markierten Einträge ausblenden?")});
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(typs(mdb), (QStringList{"104", "140", "100", "200", "7"}));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));

    testenv::host().answerMessage(vbYes);
    Set_ObjUnsichtbar();
    EXPECT_EQ(typs(mdb), (QStringList{"-4", "-40", "-1", "-1", "7"}));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_EQ(captions(frmMDI->mnuObjVisX),
              (QStringList{"1Text1 - Eiche", "Linie1 - Weg", "1Text2 - Buche", "1Text3 - Linde"}));
    EXPECT_TRUE(frmMDI->mnuObjVis->Enabled());
    EXPECT_TRUE(frmMDI->mnuObjVisJa->Enabled());
    // The active row stays current.
    EXPECT_EQ(doc::rsMapData.Bookmark(), Tbl->Data1->bookmarkAt(3));
}

TEST_F(MarkedEntries, InactivatingMarkedEntriesPutsAMinusBeforeTheirIds)
{
    makeCurrent(1);
    testenv::host().answerMessage(vbYes);
    Set_ObjInaktiv();
    EXPECT_EQ(testenv::host().messages(),
              QStringList{QStringLiteral("Wollen Sie alle markierten Einträge inaktivieren?")});
    EXPECT_EQ(ids(mdb), (QStringList{"-1Text1", "-Linie1", "-1Text2", "-1Text3", "Text9"}));
    // The marks stay.
    EXPECT_EQ(typs(mdb), (QStringList{"104", "140", "100", "200", "7"}));
    EXPECT_EQ(captions(frmMDI->mnuObjActX).size(), 4);
    EXPECT_TRUE(frmMDI->mnuObjActiv->Enabled());

    Set_AllAktiv();
    EXPECT_EQ(ids(mdb), (QStringList{"1Text1", "Linie1", "1Text2", "1Text3", "Text9"}));
    EXPECT_TRUE(captions(frmMDI->mnuObjActX).isEmpty());
    EXPECT_FALSE(frmMDI->mnuObjActiv->Enabled());
    EXPECT_FALSE(frmMDI->mnuObjActJa->Enabled());
}

class SingleEntries : public TableTest {
protected:
    QVector<Row> rows() const override
    {
        return {headerOf(mdb, map),
                entry(QStringLiteral("1Text1"), QString(25, QLatin1Char('a')), 0),
                entry(QStringLiteral("1Text2"), QString(26, QLatin1Char('b')), 3),
                {QStringLiteral("Import:"), QStringLiteral("/daten/alt.MDB"), QVariant(), QVariant(), QVariant(),
                 QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), -1},
                entry(QStringLiteral("-1Text4"), QStringLiteral("Ahorn"), 1)};
    }
};

TEST_F(SingleEntries, ATextOfTyp0HiddenAndShownComesBackAsTyp1)
{
    makeCurrent(1);
    Set_ObjUnsichtbar();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(typs(mdb).value(0), QStringLiteral("-1"));
    // The hidden list cuts Eintrag at 15 and leaves the import marker out.
    ASSERT_EQ(captions(frmMDI->mnuObjVisX), QStringList{QStringLiteral("1Text1 - ") + QString(15, QLatin1Char('a'))});

    Set_ObjSichtbar(1);
    EXPECT_EQ(typs(mdb).value(0), QStringLiteral("1"));
    EXPECT_TRUE(captions(frmMDI->mnuObjVisX).isEmpty());
    EXPECT_FALSE(frmMDI->mnuObjVisJa->Enabled());
    // Without hidden entries the list leaves "&Sichtbar" disabled too (the
    // activation of an entry enables it again for its own item).
    List_Unsichtbare();
    EXPECT_FALSE(frmMDI->mnuObjVis->Enabled());
}

TEST_F(SingleEntries, AnAlreadyHiddenActiveEntryIsShownAgain)
{
    makeCurrent(2);
    Set_ObjUnsichtbar();
    EXPECT_EQ(typs(mdb).value(1), QStringLiteral("-3"));
    Set_ObjUnsichtbar();
    EXPECT_EQ(typs(mdb).value(1), QStringLiteral("3"));
}

TEST_F(SingleEntries, TheInactiveListShows25CharactersOfEintrag)
{
    makeCurrent(1);
    Set_ObjInaktiv();
    makeCurrent(2);
    Set_ObjInaktiv();
    EXPECT_EQ(captions(frmMDI->mnuObjActX),
              (QStringList{QStringLiteral("-1Text1 - ") + QString(25, QLatin1Char('a')),
                           QStringLiteral("-1Text2 - ") + QString(25, QLatin1Char('b')),
                           QStringLiteral("-1Text4 - Ahorn")}));

    // Inactivating an inactive entry changes no ID but marks the table changed.
    Tbl->Tag = QStringLiteral("Clean");
    makeCurrent(4);
    Set_ObjInaktiv();
    EXPECT_EQ(ids(mdb).value(3), QStringLiteral("-1Text4"));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));

    // One brought back from the list: the others stay listed.
    Set_ObjAktiv(2);
    EXPECT_EQ(ids(mdb), (QStringList{"-1Text1", "1Text2", "Import:", "-1Text4"}));
    EXPECT_EQ(captions(frmMDI->mnuObjActX).size(), 2);
}

TEST_F(SingleEntries, TheHeaderRowAndTheImportMarkerAreNeverChanged)
{
    const QStringList before = mapRows(mdb);
    for (int row : {0, 3}) {
        makeCurrent(row);
        Set_ObjUnsichtbar();
        Set_ObjInaktiv();
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(mapRows(mdb), before);

    makeCurrent(1);
    Set_ObjUnsichtbar();
    Set_AllSichtbar();
    EXPECT_EQ(typs(mdb), (QStringList{"1", "3", "-1", "1"}));
    EXPECT_EQ(mapRows(mdb).value(3), before.value(3));
    EXPECT_TRUE(captions(frmMDI->mnuObjVisX).isEmpty());
    EXPECT_FALSE(frmMDI->mnuObjVis->Enabled());
}

TEST_F(SingleEntries, OpeningTheTableBuildsBothLists)
{
    doc::Close_Tabelle(1);
    exec(mdb, QStringLiteral("UPDATE MapData SET Typ = -2 WHERE ID = '1Text2'"));
    doc::Open_Tabelle(1);
    EXPECT_EQ(captions(frmMDI->mnuObjVisX), QStringList{QStringLiteral("1Text2 - ") + QString(15, QLatin1Char('b'))});
    EXPECT_EQ(captions(frmMDI->mnuObjActX), QStringList{QStringLiteral("-1Text4 - Ahorn")});
    EXPECT_TRUE(frmMDI->mnuObjActJa->Enabled());
    EXPECT_TRUE(frmMDI->mnuObjVisJa->Enabled());
}
