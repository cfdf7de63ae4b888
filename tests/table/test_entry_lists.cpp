// Inactive and hidden entries: the operations of the object menu and the two
// menu lists of the entries to bring back.

#include "TableFixture.h"

#include "platform/gdi/Fonts.h"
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
    EXPECT_EQ(typs(mdb), (QStringList{"-4", "-40", "-100", "-100", "7"}));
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

TEST_F(SingleEntries, TheHiddenListCutsEintragAndLeavesTheImportMarkerOut)
{
    makeCurrent(1);
    Set_ObjUnsichtbar();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    ASSERT_EQ(captions(frmMDI->mnuObjVisX), QStringList{QStringLiteral("1Text1 - ") + QString(15, QLatin1Char('a'))});

    Set_ObjSichtbar(1);
    EXPECT_EQ(typs(mdb).value(0), QStringLiteral("0"));
    EXPECT_TRUE(captions(frmMDI->mnuObjVisX).isEmpty());
    EXPECT_FALSE(frmMDI->mnuObjVisJa->Enabled());
    // Without hidden entries the list leaves "&Sichtbar" disabled too (the
    // activation of an entry enables it again for its own item).
    List_Unsichtbare();
    EXPECT_FALSE(frmMDI->mnuObjVis->Enabled());
}

namespace {

// One entry of each kind that draws from its row and point table alone.
const int kKinds[] = {0, 1, 2, 3, 4, 40, 7, 9, 12, 20, 21, 22, 23};

}  // namespace

class EveryKind : public TableTest {
protected:
    QVector<Row> rows() const override
    {
        QVector<Row> out{headerOf(mdb, map)};
        for (int typ : kKinds) {
            Row row = entry(QStringLiteral("E%1").arg(typ), QStringLiteral("K"), typ);
            if (typ >= 20 && typ <= 23) {
                // A figure: fill code and size.
                row[2] = QStringLiteral("F 2");
                row[9] = 40;
                row[10] = 30;
            }
            out << row;
        }
        return out;
    }
    QStringList extraSql() const override
    {
        QStringList out;
        for (const char* table : {"E4", "E40", "E20", "E21", "E22", "E23"})
            out << QStringLiteral("CREATE TABLE %1 (xf SMALLINT, yf SMALLINT)").arg(QLatin1String(table))
                << QStringLiteral("INSERT INTO %1 VALUES (10, 10), (60, 40), (20, 70)").arg(QLatin1String(table));
        return out;
    }
    static QStringList kindsAsText()
    {
        QStringList out;
        for (int typ : kKinds)
            out << QString::number(typ);
        return out;
    }
};

// Hidden with "aktuelles Objekt unsichtbar machen" (the toolbar's "Aus") and
// shown again from "unsichtbare Objekte wieder einblenden", by "Alle
// Einträge sichtbar machen" or by the same command on the hidden entry:
// every kind comes back with the Typ it had, a text or symbol of Typ 0 too,
// and the table counts as changed, so that saving writes the shown row.
TEST_F(EveryKind, HidingAndShowingGivesBackTheTypOfEveryKind)
{
    const QStringList before = mapRows(mdb);
    const int n = int(std::size(kKinds));
    QStringList hidden;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(kKinds[i]);
        makeCurrent(i + 1);
        frmMDI->mnuObjVisNo_Click();
        const QString typ = typs(mdb).value(i);
        EXPECT_LT(typ.toInt(), 0);
        EXPECT_FALSE(hidden.contains(typ)) << "two kinds hidden alike: " << typ.toStdString();
        hidden << typ;
        // The one list item names it; choosing it shows it again.
        ASSERT_EQ(captions(frmMDI->mnuObjVisX), QStringList{QStringLiteral("E%1 - K").arg(kKinds[i])});
        Tbl->Tag = QStringLiteral("Clean");
        frmMDI->mnuObjVisX_Click(1);
        EXPECT_EQ(typs(mdb), kindsAsText());
        // Changed, so "Sichern" writes it.
        EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    }
    EXPECT_EQ(mapRows(mdb), before);

    // All hidden, then all shown at once.
    for (int i = 0; i < n; ++i) {
        makeCurrent(i + 1);
        Set_ObjUnsichtbar();
    }
    EXPECT_EQ(typs(mdb), hidden);
    frmMDI->mnuObjVisAll_Click();
    EXPECT_EQ(typs(mdb), kindsAsText());

    // The command on a hidden active entry shows it again.
    makeCurrent(1);
    Set_ObjUnsichtbar();
    Set_ObjUnsichtbar();
    EXPECT_EQ(typs(mdb), kindsAsText());
    EXPECT_EQ(mapRows(mdb), before);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();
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
    EXPECT_EQ(typs(mdb), (QStringList{"0", "3", "-1", "1"}));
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

class SymbolEntries : public TableTest {
protected:
    QVector<Row> rows() const override
    {
        Row star = entry(QStringLiteral("Text"), QStringLiteral("K"), 0);
        star[2] = QStringLiteral("Wingdings-T");
        Row smile = entry(QStringLiteral("Text"), QString(QChar(0xAB)), 0);
        smile[2] = QStringLiteral("Wingdings");
        return {headerOf(mdb, map), star, smile, entry(QStringLiteral("Text"), QStringLiteral("K"), 0)};
    }
};

namespace {

// The captions a list shows after the three rows went into it.
QStringList listedAfter(void (forms::frmMDI::*command)(), ui::MenuArray forms::frmMDI::*list)
{
    for (int row = 1; row <= 3; ++row) {
        makeCurrent(row);
        ((*frmMDI).*command)();
    }
    return captions((*frmMDI).*list);
}

// An inactive entry's ID carries its "-" in front.
QStringList symbolCaptions(const QString& id)
{
    const QString k = QString(QChar(gdi::symbolChar(QStringLiteral("Wingdings"), 'K')));
    const QString ab = QString(QChar(gdi::symbolChar(QStringLiteral("Wingdings"), 0xAB)));
    EXPECT_NE(k, QStringLiteral("K"));
    return {id + QStringLiteral(" - ") + k, id + QStringLiteral(" - ") + ab, id + QStringLiteral(" - K")};
}

}  // namespace

// Both lists of entries to bring back name a symbol as the map shows it, by
// its look-alike, not by the letter its font stores; a plain text keeps its
// letters.
TEST_F(SymbolEntries, HiddenListNamesASymbolAsTheMapShowsIt)
{
    EXPECT_EQ(listedAfter(&forms::frmMDI::mnuObjVisNo_Click, &forms::frmMDI::mnuObjVisX), symbolCaptions(QStringLiteral("Text")));
}

TEST_F(SymbolEntries, InactiveListNamesASymbolAsTheMapShowsIt)
{
    EXPECT_EQ(listedAfter(&forms::frmMDI::mnuObjActNo_Click, &forms::frmMDI::mnuObjActX), symbolCaptions(QStringLiteral("-Text")));
}
