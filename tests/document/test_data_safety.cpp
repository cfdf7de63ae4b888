// No entry database is overwritten, moved or emptied behind the user's back:
// save targets named by copied or loaded tables, long paths, files named like
// the program's own, and what a killed run leaves beside a map.
#include "document/BackupFiles.h"
#include "document/EntryDatabase.h"
#include "document/MapWindowFixture.h"
#include "document/LoadTable.h"
#include "document/MapOpening.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/MapFixture.h"
#include "mapview/TextBox.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/TestUiHost.h"
#include "support/SmallDisk.h"
#include "table/SearchReplace.h"
#include "table/Tbl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <cctype>
#include <unistd.h>

using namespace fixture;
using doc::OpenResult;

namespace {

const QString CR = QStringLiteral("\r");
const QString kSaveTitle = QStringLiteral("  Karteneinträge sichern");

// A header row as the program writes it for a map: the save target and the map.
Row headerFor(const QString& saveTarget, const QString& map)
{
    Row row = header(saveTarget);
    row[2] = doc::shortMapPath(map);
    return row;
}

// The bytes of every file in a folder, hidden ones included.
QMap<QString, QByteArray> folderBytes(const QString& folder, const QString& skipPrefix = {})
{
    QMap<QString, QByteArray> out;
    for (const QString& name : filesIn(folder))
        if (skipPrefix.isEmpty() || !name.startsWith(skipPrefix))
            out.insert(name, bytesOf(folder + QLatin1Char('/') + name));
    return out;
}

// The message that names the copy of the map's entries a command kept.
QString keptMessageText(const QString& kept)
{
    return QStringLiteral("Die bisherigen Einträge der Karte wurden in folgender Datei gesichert:") + CR + kept + CR
        + CR + QStringLiteral("Mit \"Einträge > Laden\" können Sie sie wieder in die Karte laden.");
}

QString eintragOf(const QString& mdb)
{
    return mapRows(mdb).value(0).split(QLatin1Char('|')).value(1);
}

class DataSafety : public MapWindowTest {
protected:
    void SetUp() override
    {
        MapWindowTest::SetUp();
        makeEntryDb(mdb, {headerFor(mdb, map), text(QStringLiteral("1Text1"), QStringLiteral("Eiche"), 100, 100),
                          text(QStringLiteral("1Text2"), QStringLiteral("Buche"), 300, 200)});
    }

    // An undoable change, as the editing commands make it: the working copy
    // (and the save target) first, then a new row.
    static void change(const QString& what)
    {
        doc::Close_Tabelle(0);
        doc::Open_Tabelle(1);
        dao::Recordset& rs = doc::rsMapData;
        rs.AddNew();
        const Row row = text(QStringLiteral("1Text9"), what, 400, 300);
        for (int i = 0; i < int(row.size()); ++i)
            rs.Fields(i) = row[i];
        rs.Update();
        Tbl->Tag = QStringLiteral("Dirty");
    }

    // Closes the map without the save question.
    static void closeMap()
    {
        Tbl->Tag = QStringLiteral("Clean");
        ASSERT_TRUE(Map.unload());
    }

};

// --- save targets named by a copied map ------------------------------------------

struct CopyCase {
    const char* name;
    bool sameFolder;  // Wald.* copied to Wald2.* beside it, else the folder copied
};

class CopiedMap : public DataSafety, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopiedMap, OpeningClosingAndReopeningTheCopyLeavesTheOriginalByteIdentical)
{
    MapFolder other;
    const bool same = GetParam().sameFolder;
    const QString copyDir = same ? dir : other.path();
    const QString copyMap = copyDir + (same ? QStringLiteral("/Wald2.bmp") : QStringLiteral("/Wald.bmp"));
    const QString copyMdb = copyDir + (same ? QStringLiteral("/Wald2.MDB") : QStringLiteral("/Wald.MDB"));
    ASSERT_TRUE(QFile::copy(map, copyMap));
    ASSERT_TRUE(QFile::copy(mdb, copyMdb));
    // The user goes on working in the original.
    insertRows(mdb, QStringLiteral("MapData"), {text(QStringLiteral("1Text3"), QStringLiteral("Linde"), 50, 60)});
    const auto original = folderBytes(dir, QStringLiteral("Wald2"));
    const QStringList copyRows = mapRows(copyMdb);

    testenv::host().answerMessage(ui::vbOK);
    ASSERT_EQ(doc::Open_Karte(copyMap), OpenResult::Opened);
    EXPECT_EQ(testenv::host().messages(),
              QStringList{QStringLiteral("Die Karteneinträge werden nicht in diese Datei gesichert:") + CR + mdb + CR
                          + QStringLiteral("Diese Datei ist die Tabelle der Karte ") + map + QStringLiteral(".") + CR
                          + QStringLiteral("Die Karteneinträge werden nur in der Tabelle dieser Karte gesichert:")
                          + CR + copyMdb});
    // The copy now names its own table, and its entries stay its own.
    EXPECT_EQ(Tbl->DBGrid1->Caption(), copyMdb);
    EXPECT_EQ(eintragOf(copyMdb), copyMdb);
    change(QStringLiteral("Ahorn"));
    closeMap();
    ASSERT_EQ(doc::Open_Karte(copyMap), OpenResult::Opened);
    change(QStringLiteral("Esche"));
    closeMap();

    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(folderBytes(dir, QStringLiteral("Wald2")), original);
    EXPECT_EQ(mapRows(copyMdb).mid(1, 2), copyRows.mid(1, 2));
    EXPECT_EQ(mapRows(copyMdb).size(), 5);
}

INSTANTIATE_TEST_SUITE_P(Copies, CopiedMap,
                         ::testing::Values(CopyCase{"FolderCopied", false}, CopyCase{"SiblingCopy", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- loaded backups -------------------------------------------------------------------

class LoadedBackup : public DataSafety, public ::testing::WithParamInterface<const char*> {};

TEST_P(LoadedBackup, BecomesTheMapsOwnTableAndStaysByteIdenticalOverTwoOpenings)
{
    const QString backup = dir + QLatin1Char('/') + QString::fromUtf8(GetParam());
    makeEntryDb(backup, {headerFor(mdb, map), text(QStringLiteral("1Text1"), QStringLiteral("Ulme"), 10, 10)});
    const QByteArray before = bytesOf(backup);
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    const QStringList ownRows = mapRows(mdb);
    // The map's own entries are kept beside it under a free backup name.
    testenv::host().answerMessage(ui::vbOK);

    QString path = backup;
    EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Loaded);
    EXPECT_EQ(path, backup);
    const QStringList kept = doc::BackupCopiesOf(mdb).filter(QStringLiteral("_BAK"));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    bool named = false;
    for (const QString& copy : kept)
        named = named || (testenv::host().messages()[0].contains(CR + copy + CR) && mapRows(copy) == ownRows);
    EXPECT_TRUE(named) << testenv::host().messages()[0].toStdString();
    testenv::host().reset();
    EXPECT_EQ(Tbl->DBGrid1->Caption(), mdb);
    EXPECT_EQ(eintragOf(mdb), mdb);
    EXPECT_EQ(mapRows(mdb).value(1).section(QLatin1Char('|'), 1, 1), QStringLiteral("Ulme"));
    change(QStringLiteral("Ahorn"));
    closeMap();
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
        change(QStringLiteral("Esche"));
        closeMap();
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(bytesOf(backup), before);
}

INSTANTIATE_TEST_SUITE_P(Names, LoadedBackup,
                         ::testing::Values("Wald_BAK.MDB", "Wald_BAK_ 1.MDB", "Wald_err.mdb", "Wald_Rep2.MDB",
                                           "Wald_bak.mdb", "Wald_defekt.MDB", "Wald_ERR1.mdb"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// --- the undo of a map that was closed ------------------------------------------------

TEST_F(DataSafety, TheUndoOfAClosedMapIsNotOfferedOnTheNextMap)
{
    const QString field = dir + QStringLiteral("/Feld.bmp");
    const QString fieldMdb = dir + QStringLiteral("/Feld.MDB");
    writeMapImage(field);
    makeEntryDb(fieldMdb, {headerFor(fieldMdb, field), text(QStringLiteral("1Text1"), QStringLiteral("Ahorn"), 100, 100)});
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    // A copy pasted on the first map, and a replace in its search window.
    dao::Recordset& rs = doc::rsMapData;
    rs.MoveLast();
    Map->Lesezeichen = rs.Bookmark();
    Map->Text2->setPlainText(QStringLiteral("Buche"));
    frmMDI->mnuEintrCopy_Click();
    frmMDI->mnuEintrPaste_Click();
    ASSERT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
    ASSERT_TRUE(frmMDI->mnuReset->Enabled());
    frmReplace->show();
    frmReplace->btnBack->setEnabled(true);

    testenv::host().answerMessage(ui::vbNo);  // the entries need no second copy
    ASSERT_EQ(doc::Open_Karte(field), OpenResult::Opened);
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig"));
    EXPECT_FALSE(frmMDI->mnuReset->Enabled());
    EXPECT_FALSE(frmReplace->btnBack->isEnabled());

    // A change that takes no undo point (a cell written in the table) stays.
    rs.MoveLast();
    rs.Edit();
    rs.Fields("Eintrag") = QStringLiteral("Ahornweg");
    rs.Update();
    frmMDI->mnuReset->trigger();
    EXPECT_EQ(mapRows(fieldMdb).value(1).section(u'|', 1, 1), QStringLiteral("Ahornweg"));
    frmReplace.unload();
    closeMap();
}

// A table loaded, its faulty picture entry deleted while it was read, then
// not kept ("Nein" to a table of another map): the map's table is as it was,
// and so is the undo of the command before.
TEST_F(DataSafety, ALoadPutBackAfterAnEntryWasDeletedKeepsTheUndoBeforeIt)
{
    const QString other = dir + QStringLiteral("/Fremd.MDB");
    Row picture{QStringLiteral("Bild"), dir + QStringLiteral("/Fehlt.BMP"), QStringLiteral("-"), 0, 0, 15, 0, 50, 50,
                0, 0, 5};
    makeEntryDb(other, {headerFor(other, QStringLiteral("/karten/Feld.bmp")), picture});
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    dao::Recordset& rs = doc::rsMapData;
    rs.MoveLast();
    Map->Lesezeichen = rs.Bookmark();
    frmMDI->mnuEintrCopy_Click();
    frmMDI->mnuEintrPaste_Click();
    ASSERT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
    const QStringList rows = mapRows(mdb);
    testenv::host().reset();
    // No to saving the entries first (the load's undo would hold them).
    testenv::host().answerMessage(ui::vbNo).answerFile(other);
    // The picture is missing: "Karteneintrag löschen" and its question, Yes;
    // the table is another map's: No.
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbYes).answerMessage(ui::vbNo);
    frmMDI->mnuTableLoad->trigger();
    const QStringList shown = testenv::host().messages();
    EXPECT_TRUE(shown.join(u'|').contains(QStringLiteral("Soll dieser Eintrag gelöscht werden?"))) << shown.join(u'|').toStdString();
    EXPECT_EQ(mapRows(mdb), rows);
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
    EXPECT_TRUE(frmMDI->mnuReset->Enabled());
    // And it takes the paste back.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->mnuReset->trigger();
    EXPECT_EQ(mapRows(mdb).size(), rows.size() - 1);
    closeMap();
}

// --- a save target from an earlier run ---------------------------------------------------

TEST_F(DataSafety, ASaveTargetNotChosenInThisRunIsWrittenOnlyAfterOneQuestionPerOpening)
{
    const QString target = dir + QStringLiteral("/Sicherung.MDB");
    makeEntryDb(target, {headerFor(target, map), text(QStringLiteral("1Text1"), QStringLiteral("alt"), 1, 1)});
    exec(mdb, QStringLiteral("UPDATE MapData SET Eintrag = '%1' WHERE ID = '!Unbekannt'").arg(target));
    const QByteArray before = bytesOf(target);
    const QString question = QStringLiteral("Die Karteneinträge dieser Karte sollen auch in folgende Datei gesichert "
                                            "werden:")
        + CR + target + CR + CR
        + QStringLiteral("Diese Datei wurde in dieser Sitzung weder mit 'Sichern als ...' gewählt noch geladen. "
                         "Soll sie mit den Einträgen dieser Karte überschrieben werden?")
        + CR + CR + QStringLiteral("Nein: die Datei bleibt unverändert; die Einträge bleiben in der Tabelle der Karte:")
        + CR + mdb;

    // No: untouched for the whole opening, asked once.
    testenv::host().answerMessage(ui::vbNo);
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    change(QStringLiteral("Ahorn"));
    doc::Close_Tabelle(0);
    doc::Open_Tabelle(1);
    EXPECT_EQ(testenv::host().messages(), QStringList{question});
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(testenv::host().lastMessage()->title, kSaveTitle + QStringLiteral("?"));
    EXPECT_EQ(bytesOf(target), before);
    // The caption names the table saving writes: the map's own.
    EXPECT_EQ(Tbl->DBGrid1->Caption(), mdb);
    EXPECT_FALSE(frmMDI->mnuTableSave->Enabled());
    closeMap();

    // The next opening asks again; Yes writes it.
    testenv::host().answerMessage(ui::vbYes);
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    EXPECT_EQ(testenv::host().messages().size(), 2);
    EXPECT_EQ(mapRows(target), mapRows(mdb));
    closeMap();
}

TEST_F(DataSafety, ASaveTargetKeptOnClosingTheMapIsNotReplacedWhenTheMapOpensAgainInThisRunOrTheNext)
{
    const QString target = dir + QStringLiteral("/Sicherung.MDB");
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    testenv::host().answerFile(target);
    frmMDI->mnuTableSaveAs->trigger();
    ASSERT_EQ(Tbl->DBGrid1->Caption(), target);
    change(QStringLiteral("Ahorn"));
    const QStringList saved = mapRows(target);
    ASSERT_FALSE(saved.join(u'|').contains(QStringLiteral("Ahorn")));
    testenv::host().reset();

    // "Nein": the save target keeps what it holds, now and at the next opening.
    testenv::host().answerMessage(ui::vbNo);
    frmMDI->mnuMapClose->trigger();
    ASSERT_FALSE(Map.loaded());
    EXPECT_EQ(mapRows(target), saved);
    const QString question = QStringLiteral("Die Karteneinträge dieser Karte sollen auch in folgende Datei gesichert "
                                            "werden:")
        + CR + target + CR + CR
        + QStringLiteral("Beim Schließen der Karte wurden die Einträge nicht in diese Datei gesichert; sie enthält "
                         "die Einträge vom letzten Sichern. Soll sie mit den Einträgen dieser Karte überschrieben "
                         "werden?")
        + CR + CR + QStringLiteral("Nein: die Datei bleibt unverändert; die Einträge bleiben in der Tabelle der Karte:")
        + CR + mdb;
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbNo);
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    EXPECT_EQ(testenv::host().messages(), QStringList{question});
    EXPECT_EQ(mapRows(target), saved);
    EXPECT_TRUE(mapRows(mdb).join(u'|').contains(QStringLiteral("Ahorn")));
    closeMap();

    // Also in the next run, until the user agrees: then the target takes the
    // map's entries again, and later openings write it without a question.
    vb::resetSharedState();
    frmMDI->MDIForm_Load();
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbYes);
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    EXPECT_EQ(testenv::host().messages(), QStringList{question});
    EXPECT_EQ(mapRows(target).mid(1), mapRows(mdb).mid(1));
    closeMap();
    testenv::host().reset();
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    closeMap();
}

// Every command that closes the table writes the save target on its way (here
// the export into a workbook): when a full disk refuses that write, the
// command says so at once, naming the file and why, and the file keeps what
// it held. Once there is room again "Sichern" writes it.
TEST_F(DataSafety, ASaveTargetAFullDiskRefusesIsToldByTheCommandThatWroteIt)
{
    testenv::SmallDisk disk(1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    const QString target = disk.path() + QStringLiteral("/Sicherung.MDB");
    makeEntryDb(target, {headerFor(target, map), text(QStringLiteral("1Text1"), QStringLiteral("alt"), 1, 1)});
    exec(mdb, QStringLiteral("UPDATE MapData SET Eintrag = '%1' WHERE ID = '!Unbekannt'").arg(target));
    testenv::host().answerMessage(ui::vbYes);
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    change(QStringLiteral("Ahorn"));
    const QStringList before = mapRows(target);
    disk.fill();
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);

    frmMDI->mnuExportxls->trigger();
    QCoreApplication::processEvents();

    const QStringList shown = testenv::host().messages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown[0].startsWith(target + QStringLiteral("\nDie Karteneinträge konnten nicht in diese Datei "
                                                             "gesichert werden:\nNicht genügend Speicherplatz auf "
                                                             "dem Datenträger von '")
                                    + disk.path()))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Die Karteneinträge bleiben in der Tabelle der Karte:\n") + mdb))
        << shown[0].toStdString();
    EXPECT_EQ(mapRows(target), before);

    disk.freeSpace();
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->mnuTableSave->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(mapRows(target).mid(1), mapRows(mdb).mid(1));
    EXPECT_TRUE(mapRows(target).join(u'\n').contains(QStringLiteral("Ahorn")));
    closeMap();
}

// "Sichern als" onto the file that is already the save target writes it once:
// a full disk is told once, by the save, and the file keeps what it held.
TEST_F(DataSafety, SavingAsTheSaveTargetItselfOnAFullDiskIsToldOnce)
{
    testenv::SmallDisk disk(1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    const QString target = disk.path() + QStringLiteral("/Sicherung.MDB");
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    testenv::host().answerFile(target);
    frmMDI->mnuTableSaveAs->trigger();
    ASSERT_EQ(Tbl->DBGrid1->Caption(), target);
    change(QStringLiteral("Ahorn"));
    const QStringList before = mapRows(target);
    disk.fill();
    testenv::host().reset();
    testenv::host().answerFile(target);
    testenv::host().answerMessage(ui::vbOK);

    frmMDI->mnuTableSaveAs->trigger();
    QCoreApplication::processEvents();

    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Datei kann nicht gesichert werden."))) << shown[0].toStdString();
    EXPECT_EQ(mapRows(target), before);
    EXPECT_TRUE(mapRows(mdb).join(u'|').contains(QStringLiteral("Ahorn")));
    closeMap();
}

TEST_F(DataSafety, ProtectedTargetsAreTold)
{
    const QString other = dir + QStringLiteral("/Teich.MDB");
    writeMapImage(dir + QStringLiteral("/Teich.JPG"));
    makeEntryDb(other, {headerFor(other, dir + QStringLiteral("/Teich.JPG"))});
    const QString foreign = dir + QStringLiteral("/Feldtabelle.MDB");
    makeEntryDb(foreign, {headerFor(foreign, QStringLiteral("/karten/Feld.bmp"))});
    const QString own = dir + QStringLiteral("/Sicherung.MDB");
    makeEntryDb(own, {headerFor(own, map)});
    // A map of the same name in another folder (a copy) is another map.
    const QString namesake = dir + QStringLiteral("/Kopie.MDB");
    const QString copyMap = dir + QStringLiteral("/Kopie/") + QFileInfo(map).fileName();
    makeEntryDb(namesake, {headerFor(namesake, copyMap)});
    // A header naming the map by a relative path is read by its name.
    const QString relative = dir + QStringLiteral("/Beispiel.MDB");
    makeEntryDb(relative, {headerFor(relative, QStringLiteral("Beispiele/") + QFileInfo(map).fileName())});
    doc::strMapPath = map;
    struct Case {
        QString target;
        QString why;
    } cases[] = {
        {dir + QStringLiteral("/Wald_BAK.MDB"), QStringLiteral("Diese Datei ist eine Sicherungskopie; "
                                                               "Sicherungskopien werden beim Sichern nie überschrieben.")},
        {dir + QStringLiteral("/wald_BAK_ 3.mdb"), QStringLiteral("Diese Datei ist eine Sicherungskopie; "
                                                                 "Sicherungskopien werden beim Sichern nie "
                                                                 "überschrieben.")},
        {dir + QStringLiteral("/X_Defekt2.MDB"), QStringLiteral("Diese Datei ist eine Sicherungskopie; "
                                                               "Sicherungskopien werden beim Sichern nie überschrieben.")},
        {other, QStringLiteral("Diese Datei ist die Tabelle der Karte ") + dir + QStringLiteral("/Teich.JPG.")},
        {foreign, QStringLiteral("Diese Tabelle gehört zur Karte /karten/Feld.bmp.")},
        {own, {}},
        {namesake, QStringLiteral("Diese Tabelle gehört zur Karte ") + doc::shortMapPath(copyMap) + QLatin1Char('.')},
        {relative, {}},
        {dir + QStringLiteral("/Neu.MDB"), {}},
        {dir + QStringLiteral("/Wald_Neu.MDB"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc::Check_ProtectedTarget(c.target), c.why) << c.target.toStdString();
}

// --- long paths ---------------------------------------------------------------------------

TEST_F(DataSafety, AMapFolderWithAPathOver255CharactersKeepsItsEntries)
{
    const QString deep = dir + QLatin1Char('/') + QString(130, QLatin1Char('a')) + QLatin1Char('/')
        + QString(130, QLatin1Char('b'));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString longMap = deep + QStringLiteral("/Wald.bmp");
    const QString longMdb = deep + QStringLiteral("/Wald.MDB");
    ASSERT_GT(longMdb.size(), 255);
    writeMapImage(longMap);

    ASSERT_EQ(doc::Open_Karte(longMap), OpenResult::Opened);
    EXPECT_EQ(Tbl->DBGrid1->Caption(), longMdb);
    change(QStringLiteral("Ahorn"));
    closeMap();
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(doc::Open_Karte(longMap), OpenResult::Opened);
        EXPECT_EQ(Tbl->DBGrid1->Caption(), longMdb);
        closeMap();
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(filesIn(deep), (QStringList{QStringLiteral("Wald.MDB"), QStringLiteral("Wald.bmp")}));
    const QStringList rows = mapRows(longMdb);
    ASSERT_EQ(rows.size(), 2);
    // The header holds no path it cannot hold: an empty Eintrag names the map's own table.
    EXPECT_EQ(rows[0].section(QLatin1Char('|'), 0, 1), QStringLiteral("!Unbekannt|"));
    EXPECT_EQ(rows[1].section(QLatin1Char('|'), 1, 1), QStringLiteral("Ahorn"));
}

TEST_F(DataSafety, AHeaderWithoutSaveTargetIsNoFault)
{
    // As the program wrote it for a long path before: Eintrag left Null.
    exec(mdb, QStringLiteral("UPDATE MapData SET Eintrag = NULL WHERE ID = '!Unbekannt'"));
    const QStringList rows = mapRows(mdb);
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(Tbl->DBGrid1->Caption(), mdb);
    EXPECT_EQ(mapRows(mdb), rows);
    EXPECT_EQ(filesIn(dir), (QStringList{QStringLiteral("Wald.MDB"), QStringLiteral("Wald.bmp")}));
}

// --- files named like the program's own ---------------------------------------------------

TEST_F(DataSafety, AUsersOwnMapFileIsNeitherTakenForTheJournalNorDeleted)
{
    const QString notes = dir + QStringLiteral("/Wald.map");
    vb::writeFileBytes(notes, QByteArray("Meine Kartierung 2025\r\nRunde 3\r\n"));
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
        closeMap();
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(bytesOf(notes), QByteArray("Meine Kartierung 2025\r\nRunde 3\r\n"));
}

TEST_F(DataSafety, AJournalMessageNamesOnlyCopiesThatExist)
{
    const QString journal = dir + QStringLiteral("/Wald.map");
    vb::writeTextLines(journal, {map});
    testenv::host().answerMessage(ui::vbOK);
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    EXPECT_EQ(testenv::host().messages(),
              QStringList{QStringLiteral("\nDiese Karte wurde zuletzt nicht vollständig geöffnet. Sicherungskopien ihrer "
                                         "Tabelle gibt es nicht; die Einträge wurden so geladen, wie sie in der "
                                         "Tabelle stehen:\n")
                          + mdb});
    closeMap();
    // The message switched safe mode on; its dialog is not the matter here.
    frmMDI->mnuNoTable->setChecked(false);

    vb::writeTextLines(journal, {map});
    const QString err = dir + QStringLiteral("/Wald_err.mdb");
    ASSERT_TRUE(QFile::copy(mdb, err));
    testenv::host().answerMessage(ui::vbOK);
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    EXPECT_EQ(testenv::host().lastMessage()->text,
              vb::LoadResString(1670) + vb::LoadResString(1656) + err);
    EXPECT_FALSE(QFile::exists(journal));
    closeMap();
}

// --- what a killed run leaves -------------------------------------------------------------

TEST_F(DataSafety, LeftoverTemporaryFilesOfThisProgramGoAtOpening)
{
    const QString pid = QString::number(::getpid());
    const QStringList ours{QStringLiteral(".Wald.MDB.compact") + pid + QStringLiteral("-0.tmp"),
                           QStringLiteral(".Wald.MDB.replace") + pid + QStringLiteral("-2.tmp"),
                           QStringLiteral(".Wald.MDB.replace") + pid + QStringLiteral("-2.tmp-journal"),
                           QStringLiteral(".Wald_err.mdb.copy") + pid + QStringLiteral("-0.tmp")};
    // Not ours, or still being made by a running process.
    const QStringList others{QStringLiteral(".Wald.MDB.notizen"), QStringLiteral("Wald.tmp"),
                             QStringLiteral(".Wald.MDB.compact1-0.tmp")};
    for (const QString& name : ours + others)
        vb::writeFileBytes(dir + QLatin1Char('/') + name, QByteArray(4096, 'x'));

    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    closeMap();
    QStringList expected = others;
    expected << QStringLiteral("Wald.MDB") << QStringLiteral("Wald.bmp");
    expected.sort();
    QStringList left = filesIn(dir);
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(DataSafety, ARepairKilledBetweenItsRenamesIsUndoneAtOpening)
{
    // The original got its second name, the repaired file was not in place yet.
    const QString kept = dir + QStringLiteral("/Wald_defekt.MDB");
    ASSERT_EQ(::link(QFile::encodeName(mdb).constData(), QFile::encodeName(kept).constData()), 0);
    const QString salvaged = dir + QStringLiteral("/.Wald.MDB.repair") + QString::number(::getpid())
        + QStringLiteral("-0.tmp");
    ASSERT_TRUE(QFile::copy(mdb, salvaged));
    const QStringList rows = mapRows(mdb);

    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(filesIn(dir), (QStringList{QStringLiteral("Wald.MDB"), QStringLiteral("Wald.bmp")}));
    EXPECT_EQ(mapRows(mdb), rows);
}

TEST_F(DataSafety, AMissingDatabaseBesideCopiesIsNotSilentlyReplacedByAnEmptyOne)
{
    // What an interrupted repair of an earlier version left: the original under
    // its "_defekt" name, the saved rows in the hidden file, no database.
    const QString kept = dir + QStringLiteral("/Wald_defekt.MDB");
    const QString hidden = dir + QStringLiteral("/.Wald.MDB.repair") + QString::number(::getpid())
        + QStringLiteral("-0.tmp");
    ASSERT_TRUE(QFile::copy(mdb, kept));
    ASSERT_TRUE(QFile::rename(mdb, hidden));
    const QByteArray original = bytesOf(kept);
    const QString rep = dir + QStringLiteral("/Wald_rep.mdb");
    const QString question = mdb + CR + QStringLiteral("Die Tabelle der Karteneinträge dieser Karte fehlt.") + CR
        + QStringLiteral("Neben der Karte liegen folgende Kopien ihrer Einträge:") + CR + kept + CR + rep + CR + CR
        + QStringLiteral("Ja: die Karte mit einer neuen, leeren Tabelle öffnen. Die Kopien bleiben unverändert; Sie "
                         "können eine davon mit 'Einträge - Laden' in die Karte laden.")
        + CR + QStringLiteral("Nein: die Karte nicht öffnen.");

    testenv::host().answerMessage(ui::vbNo);
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Stopped);
    EXPECT_EQ(testenv::host().messages(), QStringList{question});
    EXPECT_FALSE(Map.loaded());
    EXPECT_FALSE(QFile::exists(mdb));
    const QByteArray saved = bytesOf(rep);
    EXPECT_EQ(bytesOf(kept), original);

    // The stopped opening left its journal: the next one names the copies again at its end.
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);
    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    ASSERT_EQ(testenv::host().messages().size(), 3);
    EXPECT_EQ(testenv::host().messages()[1], question);
    EXPECT_TRUE(testenv::host().messages()[2].endsWith(rep));
    EXPECT_EQ(mapRows(mdb).size(), 1);
    EXPECT_EQ(bytesOf(kept), original);
    EXPECT_EQ(bytesOf(rep), saved);
    closeMap();
}

TEST_F(DataSafety, NoToANewTableSaysWhatWasDoneAndWhereTheOriginalIs)
{
    // The page of Qdata becomes unreadable: the opening fails while it reads the print factors.
    ASSERT_TRUE(damageTablePage(mdb, QStringLiteral("Qdata")));
    const QByteArray damaged = bytesOf(mdb);
    testenv::host().answerMessage(ui::vbNo).answerMessage(ui::vbOK).answerMessage(ui::vbOK);

    EXPECT_EQ(doc::Open_Karte(map), OpenResult::Stopped);

    const QString kept = dir + QStringLiteral("/Wald_defekt.MDB");
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].endsWith(vb::LoadResString(214)));
    EXPECT_EQ(shown[1].toStdString(), (mdb + CR + QStringLiteral("Die Tabelle wurde repariert; sie enthält, was sich "
                                                                 "lesen ließ.")
                                       + CR + QStringLiteral("Das Original liegt unverändert in:") + CR + kept)
                                          .toStdString());
    EXPECT_EQ(bytesOf(kept), damaged);
    EXPECT_TRUE(dao::DatabaseIsHealthy(mdb));
}

// --- the map's own entries when "Einträge > Laden" replaces them -------------------------

// A map with changed entries, "Einträge > Laden", "Ja" to saving, another
// table chosen; then a further command takes the undo record, and the
// program ends: the map's entries are in the copy the message named, and
// the next run loads them back from it.
TEST_F(DataSafety, LoadedEntriesLeaveTheMapsOwnInTheNamedCopyPastTheNextCommandAndTheProgramsEnd)
{
    QVector<Row> rows{headerFor(mdb, map)};
    for (int i = 1; i <= 152; ++i)
        rows << text(QStringLiteral("1Text%1").arg(i), QStringLiteral("Baum %1").arg(i), 10 + i * 5, 20 + i * 3);
    makeEntryDb(mdb, rows);
    const QString other = dir + QStringLiteral("/Andere.MDB");
    makeEntryDb(other, {headerFor(other, map), text(QStringLiteral("1Text1"), QStringLiteral("Linde"), 50, 60)});
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    change(QStringLiteral("Ahorn"));
    const QStringList ownRows = mapRows(mdb);
    ASSERT_EQ(ownRows.size(), 154);
    const QString kept = dir + QStringLiteral("/Wald_BAK.MDB");
    testenv::host().answerMessage(ui::vbYes).answerFile(other).answerMessage(ui::vbOK);

    frmMDI->mnuTableLoad->trigger();

    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("Die bisherigen Einträge der Karte wurden in folgender Datei gesichert:") + CR
                            + kept + CR + CR
                            + QStringLiteral("Mit \"Einträge > Laden\" können Sie sie wieder in die Karte laden."));
    EXPECT_FALSE(shown.join(u'|').contains(mdb + CR + vb::LoadResString(226)));
    ASSERT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Einträge laden"));

    // A further command with its own undo copy: the load's undo is gone.
    dao::Recordset& rs = doc::rsMapData;
    rs.MoveLast();
    Map->Lesezeichen = rs.Bookmark();
    Map->Text2->setPlainText(QStringLiteral("Linde"));
    frmMDI->mnuEintrCopy_Click();
    frmMDI->mnuEintrPaste_Click();
    ASSERT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));

    // "Velkor beenden", then the next run opens the map.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);  // the closing's save question
    frmMDI->mnuVelkorFini->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(ui::programEnded());
    EXPECT_EQ(mapRows(kept), ownRows);
    EXPECT_NE(mapRows(mdb), ownRows);

    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    testenv::host().reset();
    testenv::host().answerFile(kept);
    frmMDI->mnuTableLoad->trigger();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    // Loaded from a backup, the entries are the map's own table again.
    QStringList back = mapRows(mdb);
    QStringList expected = ownRows;
    back.removeFirst();
    expected.removeFirst();
    EXPECT_EQ(back, expected);
    EXPECT_EQ(Tbl->DBGrid1->Caption(), mdb);
    closeMap();
}

// --- every command that replaces the map's table, with every answer ------------------

enum class Road { Load, Recent, New };
enum class Answer { Ja, Nein, Abbrechen, Esc };

struct ReplaceCase {
    Road road;
    Answer answer;
    bool changed;  // a text was dragged before the command
    bool ownTarget;  // the save target is the map's own table, else a file of its own
};

std::string answerName(Answer a)
{
    static const char* answers[] = {"Ja", "Nein", "Abbrechen", "Esc"};
    return answers[int(a)];
}

std::string replaceCaseName(const ReplaceCase& c)
{
    static const char* roads[] = {"Laden", "ZuletztGeladen", "Neu"};
    return std::string(roads[int(c.road)]) + "_" + answerName(c.answer) + (c.changed ? "_Changed" : "_Unchanged")
        + (c.ownTarget ? "_OwnTable" : "_OtherFile");
}

std::vector<ReplaceCase> replaceCases()
{
    std::vector<ReplaceCase> out;
    for (Road road : {Road::Load, Road::Recent, Road::New})
        for (Answer answer : {Answer::Ja, Answer::Nein, Answer::Abbrechen, Answer::Esc})
            for (bool changed : {true, false})
                for (bool own : {true, false})
                    out.push_back({road, answer, changed, own});
    return out;
}

// The Eintrag of every entry (the header row left apart): a write may renumber an ID.
QSet<QString> entryKeys(const QString& mdb)
{
    QSet<QString> keys;
    const QStringList rows = mapRows(mdb);
    for (int i = 1; i < rows.size(); ++i)
        keys.insert(rows[i].section(QLatin1Char('|'), 1, 1));
    return keys;
}

// The map window as the user works in it: clicks, drags and typing.
class OnTheMap : public DataSafety {
protected:
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static QPoint onMain(QPoint inMap) { return Map->mapTo(frmMDI.get(), inMap); }

    static void click(QPoint at)
    {
        QWindow* w = frmMDI->windowHandle();
        QTest::mouseMove(w, onMain(at) - QPoint(1, 0));
        QTest::mouseMove(w, onMain(at));
        QTest::mousePress(w, Qt::LeftButton, {}, onMain(at));
        QTest::mouseRelease(w, Qt::LeftButton, {}, onMain(at));
        settle();
    }

    // A click on the table's first text, then a drag of its box.
    static void dragFirstText()
    {
        frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(*Map));
        settle();
        dao::Recordset& rs = doc::rsMapData;
        rs.MoveFirst();
        rs.MoveNext();
        const QString eintrag = rs.Fields("Eintrag").Value().toString();
        click(mapfixture::windowPointOf(*Map, rs.Fields("Xmap").Value().toInt(), rs.Fields("Ymap").Value().toInt())
              + QPoint(4, 4));
        ASSERT_TRUE(Map->Text2->isVisible());
        ASSERT_EQ(mapview::boxText(Map->Text2), eintrag);
        const QPoint grab = Map->Text2->pos() + QPoint(3, 3);
        QWindow* w = frmMDI->windowHandle();
        QTest::mousePress(w, Qt::LeftButton, {}, onMain(grab));
        QTest::mouseMove(w, onMain(grab + QPoint(15, 10)));
        QTest::mouseMove(w, onMain(grab + QPoint(30, 20)));
        QTest::mouseRelease(w, Qt::LeftButton, {}, onMain(grab + QPoint(30, 20)));
        settle();
        ASSERT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
    }

    // "Text" on the empty map and a word typed into its box.
    static void typeNewText()
    {
        frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(*Map));
        click(mapfixture::windowPointOf(*Map, 500, 400));
        frmMDI->mnuTextEintrag->trigger();
        settle();
        ASSERT_TRUE(Map->Text2->isVisible());
        QTest::keyClicks(Map->Text2, QStringLiteral("Ahorn"));
        settle();
    }
};

class MapTableReplaced : public OnTheMap, public ::testing::WithParamInterface<ReplaceCase> {};

// A map with entries saved in an earlier run (in its own table, or in a
// save target of its own), changed today or not; "Einträge > Laden", a table
// of "zuletzt geladen" or "Einträge > Neu" answered each way; then a drag
// (a text typed on an empty map), "Velkor beenden" and the next start: every
// entry of before is in the map's table, its save target or the copy a
// message named, and no copy is left unnamed.
TEST_P(MapTableReplaced, EveryEntryOfBeforeIsFoundAfterTheNextCommandTheEndAndTheNextStart)
{
    const ReplaceCase c = GetParam();
    const QString target = c.ownTarget ? mdb : dir + QStringLiteral("/Sicher.MDB");
    QVector<Row> rows{headerFor(target, map)};
    for (int i = 0; i < 152; ++i)
        rows << text(QStringLiteral("1Text%1").arg(i + 1), QStringLiteral("Baum %1").arg(i + 1), 20 + (i % 19) * 50,
                     20 + (i / 19) * 80);
    makeEntryDb(mdb, rows);
    if (!c.ownTarget)
        makeEntryDb(target, rows);
    // The table chosen: made for another map of the same size.
    const QString other = dir + QStringLiteral("/Andere.MDB");
    QVector<Row> otherRows{headerFor(other, dir + QStringLiteral("/Anders.bmp"))};
    for (int i = 0; i < 36; ++i)
        otherRows << text(QStringLiteral("1Text%1").arg(i + 1), QStringLiteral("Linde %1").arg(i + 1),
                          35 + (i % 12) * 75, 60 + (i / 12) * 150);
    makeEntryDb(other, otherRows);
    const QString saveAs = dir + QStringLiteral("/Neu_Sicher.MDB");

    // An earlier run used both files with this map.
    if (!c.ownTarget) {
        testenv::host().answerMessage(ui::vbYes);
        ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
        doc::Write_MapLog(target, doc::RecentTable);
        doc::Write_MapLog(other, doc::RecentTable);
        closeMap();
        testenv::host().reset();
    }
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    doc::Write_MapLog(other, doc::RecentTable);
    doc::Read_MapLog(doc::RecentTable);
    ASSERT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    if (c.changed)
        dragFirstText();
    ASSERT_EQ(Tbl->Tag, QLatin1String(c.changed ? "Dirty" : "Clean"));
    const QStringList before = mapRows(mdb);
    ASSERT_EQ(before.size(), 153);
    const QSet<QString> keysBefore = entryKeys(mdb);

    // The answer, and what follows it.
    const int style = ui::vbYesNoCancel + ui::vbQuestion;
    const int code = c.answer == Answer::Ja ? ui::vbYes
        : c.answer == Answer::Nein          ? ui::vbNo
        : c.answer == Answer::Abbrechen     ? ui::vbCancel
                                            : ui::escapeAnswerOf(style);
    const bool broken = c.answer == Answer::Abbrechen || c.answer == Answer::Esc;
    const bool asked = c.road == Road::New || c.changed;
    // Entries that are in no other file are kept beside the map.
    const bool onlyHere = c.ownTarget || c.changed;
    ui::TestUiHost& host = testenv::host();
    host.reset();
    bool replaced = false;
    bool keeps = false;
    if (asked)
        host.answerMessage(code);
    if (!(asked && broken)) {
        replaced = true;
        if (c.road == Road::New) {
            if (code == ui::vbYes)
                host.answerFile(saveAs);
            keeps = code != ui::vbYes && c.ownTarget;
        } else {
            if (asked && code == ui::vbYes && !c.ownTarget)
                host.answerMessage(ui::vbOK);  // "gesichert"
            if (c.road == Road::Load)
                host.answerFile(other);
            host.answerMessage(ui::vbYes);  // the table of another map
            keeps = onlyHere && !(asked && code == ui::vbYes && !c.ownTarget);
        }
        if (keeps)
            host.answerMessage(ui::vbOK);  // the copy named
    }
    switch (c.road) {
    case Road::Load:
        frmMDI->mnuTableLoad->trigger();
        break;
    case Road::Recent: {
        bool found = false;
        for (int i = frmMDI->mnuOverlay.LBound(); i <= frmMDI->mnuOverlay.UBound() && !found; ++i)
            if (frmMDI->mnuOverlay.exists(i) && frmMDI->mnuOverlay(i)->isVisible()
                && frmMDI->mnuOverlay(i)->data().toString() == other) {
                frmMDI->mnuOverlay(i)->trigger();
                found = true;
            }
        ASSERT_TRUE(found);
        break;
    }
    case Road::New:
        frmMDI->mnuTableNeu->trigger();
        break;
    }
    settle();
    QStringList shown = host.messages();
    EXPECT_EQ(host.pendingAnswers(), 0) << shown.join(u'|').toStdString();
    if (!replaced) {
        EXPECT_EQ(mapRows(mdb), before);
    }

    // The next command, the end and the next start.
    if (mapRows(mdb).size() > 1)
        dragFirstText();
    else
        typeNewText();
    host.reset();
    host.answerMessage(ui::vbYes).answerMessage(ui::vbOK);  // the closing's save question
    frmMDI->mnuVelkorFini->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(ui::programEnded());
    EXPECT_EQ(host.pendingAnswers(), 0) << host.messages().join(u'|').toStdString();
    host.reset();
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join(u'|').toStdString();

    // Every copy beside the map is named, and holds the entries as they were.
    QSet<QString> found = entryKeys(mdb);
    if (!c.ownTarget)
        found += entryKeys(target);
    if (QFile::exists(saveAs))
        found += entryKeys(saveAs);
    const QStringList copies = doc::BackupCopiesOf(mdb).filter(QStringLiteral("_BAK"));
    EXPECT_EQ(copies.size(), keeps ? 1 : 0);
    for (const QString& copy : copies) {
        EXPECT_TRUE(shown.contains(keptMessageText(copy))) << copy.toStdString() << " " << shown.join(u'|').toStdString();
        EXPECT_EQ(mapRows(copy), before);
        found += entryKeys(copy);
    }
    for (const QString& key : keysBefore)
        if (!found.contains(key)) {
            ADD_FAILURE() << "in no file: " << key.toStdString() << "; the map's table: "
                          << mapRows(mdb).mid(0, 3).join(u'\n').toStdString();
            break;
        }
    closeMap();
}

INSTANTIATE_TEST_SUITE_P(Roads, MapTableReplaced, ::testing::ValuesIn(replaceCases()),
                         [](const auto& info) { return replaceCaseName(info.param); });

// --- what a load leaves for the restore and the end ------------------------------------

// A map whose entries were saved in its own table; a table made for this map
// is loaded and becomes the save target.
class AfterALoad : public OnTheMap {
protected:
    void SetUp() override
    {
        OnTheMap::SetUp();
        QVector<Row> rows{headerFor(mdb, map)};
        for (int i = 0; i < 94; ++i)
            rows << text(QStringLiteral("1Text%1").arg(i + 1), QStringLiteral("Baum %1").arg(i + 1),
                         20 + (i % 19) * 50, 20 + (i / 19) * 80);
        makeEntryDb(mdb, rows);
        loaded = dir + QStringLiteral("/Geladen.MDB");
        QVector<Row> loadedRows{headerFor(loaded, map)};
        for (int i = 0; i < 36; ++i)
            loadedRows << text(QStringLiteral("1Text%1").arg(i + 1), QStringLiteral("Linde %1").arg(i + 1),
                               35 + (i % 12) * 75, 60 + (i / 12) * 150);
        makeEntryDb(loaded, loadedRows);
        ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
        ownRows = mapRows(mdb);
        loadedBytes = bytesOf(loaded);
        // "Einträge > Laden": the map's own entries are kept in the copy named.
        testenv::host().answerFile(loaded).answerMessage(ui::vbOK);
        frmMDI->mnuTableLoad->trigger();
        settle();
        ASSERT_EQ(testenv::host().pendingAnswers(), 0) << testenv::host().messages().join(u'|').toStdString();
        ASSERT_EQ(Tbl->DBGrid1->Caption(), loaded);
        ASSERT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Einträge laden"));
        testenv::host().reset();
    }

    QString loaded;
    QStringList ownRows;
    QByteArray loadedBytes;
};

enum class LaterWrite { Cell, Hide };

struct RestoreCase {
    LaterWrite write;
    bool yes;
};

class RestoreAfterALoad : public AfterALoad, public ::testing::WithParamInterface<RestoreCase> {};

// "Einträge > Laden", a text clicked (its box up), a write without an undo
// copy of its own (a cell typed in the table, the text hidden), then
// "Tabelle > Wiederherstellen": the question names the load it takes back
// too; "Ja" gives the map's table of before the load, with no box of a row
// that is gone and the toolbar of no entry; the next drag works on it.
TEST_P(RestoreAfterALoad, TheQuestionNamesTheLoadAndNoBoxOfAGoneRowStays)
{
    const RestoreCase c = GetParam();
    frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(*Map));
    settle();
    // A text of the loaded table clicked: its box up.
    const auto clickSecondText = [] {
        click(mapfixture::windowPointOf(*Map, 110, 60) + QPoint(4, 4));
        ASSERT_TRUE(Map->Text2->isVisible());
        ASSERT_EQ(mapview::boxText(Map->Text2), QStringLiteral("Linde 2"));
    };
    if (c.write == LaterWrite::Cell) {
        clickSecondText();
        // The Eintrag cell of the fourth row, "X" typed at its end.
        QTableView* grid = Tbl->DBGrid1->view();
        ui::setWindowState(Tbl.get(), ui::vbNormal);
        const QModelIndex cell = grid->model()->index(3, 1);
        grid->scrollTo(cell);
        settle();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        settle();
        ASSERT_TRUE(Tbl->Text1->isVisible());
        QTest::keyClick(Tbl->Text1, Qt::Key_End);
        QTest::keyClicks(Tbl->Text1, QStringLiteral("X"));
        QTest::keyClick(Tbl->Text1, Qt::Key_Return);
        settle();
        ASSERT_TRUE(mapRows(mdb).join(u'\n').contains(QStringLiteral("Linde 3X")));
    } else {
        // The first text clicked and hidden, then the second one clicked.
        click(mapfixture::windowPointOf(*Map, 35, 60) + QPoint(4, 4));
        ASSERT_TRUE(Map->Text2->isVisible());
        frmMDI->mnuObjVisNo->trigger();
        settle();
        clickSecondText();
    }
    ASSERT_TRUE(Map->Text2->isVisible());
    ASSERT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    const QStringList written = mapRows(mdb);
    testenv::host().reset();
    testenv::host().answerMessage(c.yes ? ui::vbYes : ui::vbNo);
    if (c.yes)
        testenv::host().answerMessage(ui::vbOK);

    frmMDI->mnuTableRe->trigger();
    settle();

    const QStringList shown = testenv::host().messages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown[0].contains(QStringLiteral("\"Einträge laden\""))) << shown[0].toStdString();
    EXPECT_EQ(testenv::host().pendingAnswers(), 0) << shown.join(u'|').toStdString();
    if (!c.yes) {
        EXPECT_EQ(mapRows(mdb), written);
        return;
    }
    QStringList back = mapRows(mdb);
    QStringList expected = ownRows;
    ASSERT_EQ(back.size(), expected.size());
    back.removeFirst();
    expected.removeFirst();
    EXPECT_EQ(back, expected);
    EXPECT_TRUE(Map->Text2->isHidden());
    EXPECT_TRUE(Map->imgBild->isHidden());
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
    // The next command: a drag of a text of the restored table.
    testenv::host().reset();
    dragFirstText();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    closeMap();
}

INSTANTIATE_TEST_SUITE_P(Writes, RestoreAfterALoad,
                         ::testing::Values(RestoreCase{LaterWrite::Cell, true}, RestoreCase{LaterWrite::Cell, false},
                                           RestoreCase{LaterWrite::Hide, true}, RestoreCase{LaterWrite::Hide, false}),
                         [](const auto& info) {
                             return std::string(info.param.write == LaterWrite::Cell ? "Cell" : "Hide")
                                 + (info.param.yes ? "_Ja" : "_Nein");
                         });

class EndAfterALoad : public AfterALoad, public ::testing::WithParamInterface<Answer> {};

// "Einträge > Laden", a drag, "Velkor beenden" and each answer to the
// closing's question: only "Ja" writes the loaded file (the save target);
// "Nein", "Abbrechen" and Esc leave it byte for byte as it was chosen, also
// while the question is up (the drag's working copy wrote its header before).
TEST_P(EndAfterALoad, OnlyJaWritesTheLoadedFile)
{
    const Answer answer = GetParam();
    dragFirstText();
    EXPECT_EQ(bytesOf(loaded), loadedBytes);
    const QByteArray atTheEnd = loadedBytes;
    const int style = ui::vbYesNoCancel + ui::vbQuestion;
    const int code = answer == Answer::Ja ? ui::vbYes
        : answer == Answer::Nein          ? ui::vbNo
        : answer == Answer::Abbrechen     ? ui::vbCancel
                                          : ui::escapeAnswerOf(style);
    testenv::host().reset();
    QByteArray atTheQuestion;
    testenv::host().answerMessage(code, [&] { atTheQuestion = bytesOf(loaded); });
    if (code == ui::vbYes)
        testenv::host().answerMessage(ui::vbOK);

    frmMDI->mnuVelkorFini->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QStringList shown = testenv::host().messages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Möchten Sie die aktuellen Einträge sichern?"))) << shown[0].toStdString();
    EXPECT_EQ(testenv::host().pendingAnswers(), 0) << shown.join(u'|').toStdString();
    EXPECT_EQ(atTheQuestion, atTheEnd);
    if (code == ui::vbYes) {
        ASSERT_TRUE(ui::programEnded());
        QStringList saved = mapRows(loaded);
        QStringList own = mapRows(mdb);
        ASSERT_EQ(saved.size(), own.size());
        saved.removeFirst();
        own.removeFirst();
        EXPECT_EQ(saved, own);
        return;
    }
    EXPECT_EQ(bytesOf(loaded), atTheEnd);
    if (code != ui::vbNo) {
        // Broken off: the map stays open; the next end is answered "Nein".
        ASSERT_FALSE(ui::programEnded());
        ASSERT_TRUE(Map.loaded());
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbNo);
        frmMDI->mnuVelkorFini->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(bytesOf(loaded), atTheEnd);
    }
    ASSERT_TRUE(ui::programEnded());
    // The next start finds the map's entries in its own table; the loaded
    // file, kept as it was at "Nein", is not written unasked.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbNo);
    const QStringList own = mapRows(mdb);
    ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
    EXPECT_EQ(testenv::host().pendingAnswers(), 0);
    EXPECT_EQ(mapRows(mdb).mid(1), own.mid(1));
    EXPECT_EQ(bytesOf(loaded), atTheEnd);
    closeMap();
}

INSTANTIATE_TEST_SUITE_P(Answers, EndAfterALoad,
                         ::testing::Values(Answer::Ja, Answer::Nein, Answer::Abbrechen, Answer::Esc),
                         [](const auto& info) { return answerName(info.param); });

}  // namespace

// --- Esc on a question -----------------------------------------------------------

// Esc (or a box's close box) on any question breaks the command off: where
// "Nein" would go on and write ("Wollen Sie den Dateinamen ändern?", the save
// offer before "Neu"), Esc does not stand for it. Each row then closes the map
// and finds the entries as they were, and no file under the refused name.
TEST_F(DataSafety, EscOnAQuestionBreaksTheCommandOffAndWritesNothing)
{
    const QString hyphenTable = dir + QStringLiteral("/Wald-Nord.MDB");
    const QString hyphenMap = dir + QStringLiteral("/Wald-Nord.bmp");
    struct Row {
        const char* question;
        std::function<void()> road;  // the command, its dialogs answered, Esc on the question
        int fileDialogs;  // the file dialogs the road shows: none comes again after Esc
    };
    const Row rows[] = {
        {"Sichern als: Wollen Sie den Dateinamen ändern?",
         [&] {
             testenv::host().answerFile(hyphenTable).pressEscape();
             frmMDI->mnuTableSaveAs->trigger();
         },
         1},
        {"Sichern als: die geöffnete Datei (Abbrechen, Wiederholen, Weiter)",
         [&] {
             testenv::host().answerFile(mdb).pressEscape();
             frmMDI->mnuTableSaveAs->trigger();
         },
         1},
        {"Neu: Möchten Sie die aktuellen Einträge sichern?",
         [&] {
             testenv::host().pressEscape();
             frmMDI->mnuTableNeu->trigger();
         },
         0},
        {"Karte öffnen: Wollen Sie den Dateinamen ändern?",
         [&] {
             QFile::copy(map, hyphenMap);
             testenv::host().answerFile(hyphenMap).pressEscape();
             frmMDI->mnuMapLoad->trigger();
         },
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.question);
        ASSERT_EQ(doc::Open_Karte(map), OpenResult::Opened);
        QCoreApplication::processEvents();
        const QStringList before = mapRows(mdb);
        testenv::host().reset();
        row.road();
        QCoreApplication::processEvents();
        EXPECT_EQ(testenv::host().pendingAnswers(), 0);
        EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::File).size(), row.fileDialogs);
        // The question came, and nothing after it.
        const QList<ui::TestUiHost::Shown> boxes = testenv::host().shown(ui::TestUiHost::Kind::Message);
        ASSERT_EQ(boxes.size(), 1) << testenv::host().messages().join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_EQ(boxes[0].answer, ui::vbCancel);
        // Nothing changed: the same map open, its save target, its rows.
        ASSERT_TRUE(Map.loaded());
        EXPECT_EQ(doc::strMapPath, map);
        EXPECT_EQ(Tbl->DBGrid1->Caption(), mdb);
        EXPECT_EQ(mapRows(mdb), before);
        EXPECT_FALSE(QFile::exists(hyphenTable));
        // One step further: the map closes and the file holds the entries.
        testenv::host().reset();
        closeMap();
        EXPECT_EQ(mapRows(mdb), before);
        EXPECT_EQ(eintragOf(mdb), mdb);
        EXPECT_FALSE(QFile::exists(hyphenTable));
        QFile::remove(hyphenMap);
    }
}
