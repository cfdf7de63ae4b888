/*
 * Tests the whole-file operations of the dao engine on real files in temporary folders:
 * compacting, repairing, copying and creating databases, and the temporary names they write under.
 * A typical test builds a database from manyRows, runs an operation, then compares bytes, row
 * counts or the folder listing. Damage is made in the raw file, so the database is closed first
 * for its writes to be on disk. Where an operation replaces a file that is open, the same Database
 * or Recordset is used again afterwards, as it has to follow the file. Interrupted writes run in a
 * child process that ends early.
 */
#include "DaoTestSupport.h"

#include "platform/dao/TempFiles.h"
#include "platform/runtime/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace dao;
using namespace daotest;

namespace {

// Gives n rows counting !Unbekannt, so 50 rows end with Text49. Xmap equals the number in the ID,
// which lets a test delete a known range.
QVector<Row> manyRows(int n)
{
    QVector<Row> rows;
    rows.push_back({"!Unbekannt", "Kopf"});
    for (int i = 1; i < n; ++i)
        rows.push_back({QString("Text%1").arg(i), QString("Eintrag Nummer %1 mit etwas Text").arg(i), i});
    return rows;
}

// Overwrites one page of the file with garbage.
void damagePage(const QString& path, int page)
{
    QByteArray bytes = bytesOf(path);
    // An SQLite header holds the page size in bytes 16 and 17, high byte first: 0x10 0x00 gives
    // 4096. Pages count from 0 here, so page 0 is the one with this header.
    const int pageSize = (quint8(bytes[16]) << 8) | quint8(bytes[17]);
    ASSERT_LT((page + 1) * pageSize, bytes.size());
    for (int i = 0; i < pageSize; ++i)
        bytes[page * pageSize + i] = char((i * 37 + 11) & 0xff);
    writeBytes(path, bytes);
}

QStringList filesIn(const QString& dir)
{
    // Temporary names begin with a dot, so without Hidden a file left behind would not show in the
    // list.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

TEST(Compact, IntoANewFileKeepsRowsAndBookmarks)
{
    const QString dir = testenv::tempDir();
    Database db = makeMapDb(dir + "/Karte.MDB", manyRows(50));
    // Removes ten rows from the middle, 50 to 40, so that the rowids have a gap. A copy that
    // renumbered its rows would give Text49 another bookmark.
    db.Execute("Delete * from MapData where Xmap between 10 and 19");
    Recordset rs = db.OpenRecordset("MapData");
    rs.MoveLast();
    const QString last = rs.Bookmark();
    CompactDatabase(dir + "/Karte.MDB", dir + "/SRTDATA.MDB");
    EXPECT_EQ(filesIn(dir), (QStringList{"Karte.MDB", "SRTDATA.MDB"})) << "no temporary file is left";
    Database copy = OpenDatabase(dir + "/SRTDATA.MDB");
    Recordset crs = copy.OpenRecordset("MapData");
    EXPECT_EQ(crs.RecordCount(), 40);
    crs.setBookmark(last);
    EXPECT_EQ(crs.Fields("ID").Value(), QVariant("Text49"));
    // The high-water mark travels along: a new row in the copy gets no deleted row's rowid.
    crs.AddNew();
    crs.Fields("ID") = QString("Neu");
    crs.Update();
    EXPECT_GT(crs.LastModified().toLongLong(), last.toLongLong());
}

TEST(Compact, IntoAnExistingFileFailsAndLeavesBothFilesUntouched)
{
    const QString dir = testenv::tempDir();
    makeMapDb(dir + "/Karte.MDB", manyRows(5)).Close();
    makeMapDb(dir + "/TEMP.MDB", manyRows(3)).Close();
    writeBytes(dir + "/Leer.MDB", QByteArray());
    const QByteArray source = bytesOf(dir + "/Karte.MDB");
    const QByteArray target = bytesOf(dir + "/TEMP.MDB");
    EXPECT_EQ(errorOf([&] { CompactDatabase(dir + "/Karte.MDB", dir + "/TEMP.MDB"); }), err::DatabaseExists);
    EXPECT_EQ(errorOf([&] { CompactDatabase(dir + "/Karte.MDB", dir + "/Leer.MDB"); }), err::DatabaseExists);
    EXPECT_EQ(bytesOf(dir + "/Karte.MDB"), source);
    EXPECT_EQ(bytesOf(dir + "/TEMP.MDB"), target);
    EXPECT_EQ(bytesOf(dir + "/Leer.MDB"), QByteArray());
    EXPECT_EQ(errorOf([&] { CompactDatabase(dir + "/Fehlt.MDB", dir + "/Neu.MDB"); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { CompactDatabase(dir + "/Karte.MDB", dir + "/kein/Neu.MDB"); }), err::InvalidPath);
    // After four failures the folder still holds just the three files made above: no new target
    // and no temporary file.
    EXPECT_EQ(filesIn(dir), (QStringList{"Karte.MDB", "Leer.MDB", "TEMP.MDB"}));
}

TEST(Compact, ReplacingATargetMovesItsOpenRecordsetsAlong)
{
    const QString dir = testenv::tempDir();
    makeMapDb(dir + "/Karte.MDB", manyRows(8)).Close();
    Database working = makeMapDb(dir + "/TEMP.MDB", manyRows(3));
    Recordset rs = working.OpenRecordset("MapData");
    EXPECT_EQ(rs.RecordCount(), 3);
    CompactDatabaseReplacing(dir + "/Karte.MDB", dir + "/TEMP.MDB");
    EXPECT_EQ(rs.RecordCount(), 8);
    rs.MoveLast();
    EXPECT_EQ(rs.Fields("ID").Value(), QVariant("Text7"));

    // A damaged source replaces nothing.
    writeBytes(dir + "/Kaputt.MDB", bytesOf(dir + "/Karte.MDB").left(3000));
    // The cut copy must be found corrupt before the target is touched, so TEMP.MDB keeps the 8
    // rows from the first replacement.
    const QByteArray before = bytesOf(dir + "/TEMP.MDB");
    EXPECT_EQ(errorOf([&] { CompactDatabaseReplacing(dir + "/Kaputt.MDB", dir + "/TEMP.MDB"); }), err::Corrupt);
    EXPECT_EQ(bytesOf(dir + "/TEMP.MDB"), before);
}

TEST(Repair, AHealthyFileIsLeftUntouched)
{
    const QString dir = testenv::tempDir();
    makeMapDb(dir + "/Karte.MDB", manyRows(20)).Close();
    const QByteArray before = bytesOf(dir + "/Karte.MDB");
    // The time stamp would give away even a rewrite with the same bytes.
    const QDateTime modified = QFileInfo(dir + "/Karte.MDB").lastModified();
    EXPECT_TRUE(DatabaseIsHealthy(dir + "/Karte.MDB"));
    EXPECT_EQ(RepairDatabase(dir + "/Karte.MDB"), QString());
    EXPECT_EQ(bytesOf(dir + "/Karte.MDB"), before);
    EXPECT_EQ(QFileInfo(dir + "/Karte.MDB").lastModified(), modified);
    EXPECT_EQ(filesIn(dir), QStringList{"Karte.MDB"});
}

TEST(Repair, SalvagesADamagedFileAndKeepsTheDamagedOne)
{
    const QString dir = testenv::tempDir();
    const QString path = dir + "/Karte.MDB";
    {
        Database db = makeMapDb(path, manyRows(3000));
        makePointTable(db, "Linie1", 5);
        db.Close();
    }
    // With 3000 rows in MapData, page 20 falls in that table, while the small Linie1 stays
    // readable. That gives one table that fails and one that can be held open.
    damagePage(path, 20);
    ASSERT_FALSE(DatabaseIsHealthy(path));
    const QByteArray damaged = bytesOf(path);

    // Open while it is repaired, as the table window does; the damaged table cannot be read.
    Database db = OpenDatabase(path);
    EXPECT_EQ(errorOf([&] { db.OpenRecordset("MapData"); }), err::Corrupt);
    Recordset points = db.OpenRecordset("Linie1");
    // Moves to the second point, so the check after the repair shows that the position survived
    // and not just the connection.
    points.MoveNext();
    const QString kept = RepairDatabase(path);
    EXPECT_EQ(kept, dir + "/Karte_defekt.MDB");
    EXPECT_EQ(bytesOf(kept), damaged);
    EXPECT_TRUE(DatabaseIsHealthy(path));
    EXPECT_EQ(filesIn(dir), (QStringList{"Karte.MDB", "Karte_defekt.MDB"}));

    // The open database and recordset now read the repaired file: most rows, each
    // under its own bookmark.
    EXPECT_EQ(points.Fields("xf").Value(), QVariant(1));
    Recordset rs = db.OpenRecordset("MapData");
    const int salvaged = rs.RecordCount();
    // Rows on the damaged page are lost, and how many depends on the page layout, hence a range
    // and not an exact number.
    EXPECT_GT(salvaged, 2500);
    EXPECT_LT(salvaged, 3000);
    // !Unbekannt has bookmark 1, so Text2998 has 2999. It keeps that number although rows before
    // it are gone.
    rs.setBookmark("2999");
    EXPECT_EQ(rs.Fields("ID").Value(), QVariant("Text2998"));
    rs.AddNew();
    rs.Fields("ID") = QString("nach der Reparatur");
    rs.Update();
    // Closing and opening again proves that the new row went into the repaired file and not into
    // the one put aside.
    db.Close();
    EXPECT_EQ(ids(OpenDatabase(path).OpenRecordset("MapData")).last(), QString("nach der Reparatur"));

    // A second repair keeps its damaged file under the next free name.
    damagePage(path, 20);
    EXPECT_EQ(RepairDatabase(path), dir + "/Karte_defekt2.MDB");
}

// The point at which the child process of the test below is killed.
static const char* g_killAt = nullptr;

TEST(Repair, AKillBetweenItsStepsLeavesTheOriginalUnderItsName)
{
    // At "salvaged" the damaged file has not yet been put aside; at "kept" its copy exists. At
    // both steps the original name must still hold the damaged bytes.
    for (const char* step : {"salvaged", "kept"}) {
        const QString dir = testenv::tempDir();
        const QString path = dir + "/Karte.MDB";
        makeMapDb(path, manyRows(2000)).Close();
        damagePage(path, 12);
        const QByteArray damaged = bytesOf(path);
        // Set before the child starts, because the child inherits this value and the hook has no
        // capture to carry it in.
        g_killAt = step;
        // A real kill: the repair runs in a child process that ends at that step.
        EXPECT_EXIT(
            {
                detail::repairStepHook = [](const char* at) {
                    // _exit runs no destructors, so nothing is tidied up, as with a real kill.
                    // Code 9 tells this end from a repair that ran through, which exits with 0.
                    if (qstrcmp(at, g_killAt) == 0)
                        ::_exit(9);
                };
                RepairDatabase(path);
                ::_exit(0);
            },
            ::testing::ExitedWithCode(9), "")
            << step;
        // The hook was set in the child alone, so the parent's own repair further down runs to its
        // end.
        EXPECT_EQ(bytesOf(path), damaged) << step;
        const bool kept = qstrcmp(step, "kept") == 0;
        EXPECT_EQ(QFileInfo::exists(dir + "/Karte_defekt.MDB"), kept) << step;
        if (kept) {
            EXPECT_EQ(bytesOf(dir + "/Karte_defekt.MDB"), damaged);
        }
        // The killed process's salvaged file is a leftover, named for its database.
        const QVector<Leftover> left = LeftoverTemporaries(dir);
        ASSERT_EQ(left.size(), 1) << step;
        EXPECT_EQ(left[0].tag, QString("repair"));
        EXPECT_EQ(left[0].target, path);
        // Repaired after all, the original is kept once more and the name holds the saved rows.
        EXPECT_EQ(RepairDatabase(path), dir + (kept ? "/Karte_defekt2.MDB" : "/Karte_defekt.MDB"));
        EXPECT_TRUE(DatabaseIsHealthy(path));
    }
}

TEST(TempFiles, OnlyThisProgramsNamesOfEndedProcessesAreLeftovers)
{
    const QString dir = testenv::tempDir();
    const QString own = TemporaryBeside(dir + "/Karte.MDB", "compact");
    EXPECT_EQ(QFileInfo(own).fileName(), QString(".Karte.MDB.compact%1-0.tmp").arg(::getpid()));
    // The first two names are a temporary file and its journal. The other four must be passed
    // over: process number 1 is a running process, one name has no tag or number, one lacks the
    // leading dot, and "other" is not a known tag.
    for (const QString& name : {QFileInfo(own).fileName(), own.mid(dir.size() + 1) + "-journal",
                                QString(".Karte.MDB.repair1-0.tmp"), QString(".Karte.MDB.tmp"),
                                QString("Karte.MDB.copy5-0.tmp"), QString(".Karte.MDB.other5-0.tmp")})
        writeBytes(dir + "/" + name, "x");
    // The -0 file now exists, so the next name is -1. Asking for a name makes no file, and so the
    // list below does not contain it.
    EXPECT_EQ(TemporaryBeside(dir + "/Karte.MDB", "compact"), dir + QString("/.Karte.MDB.compact%1-1.tmp").arg(::getpid()));
    const QVector<Leftover> left = LeftoverTemporaries(dir);
    QStringList paths;
    for (const Leftover& l : left)
        paths << l.path;
    paths.sort();
    EXPECT_EQ(paths, (QStringList{own, own + "-journal"}));
}

// A target whose name nearly fills the file system's 255 bytes: the
// temporary name is cut to fit with the engine's "-journal", still made and
// still known as a leftover; a short name stays whole.
TEST(TempFiles, ALongTargetNameIsCutSoTheTemporaryNameFits)
{
    const QString dir = testenv::tempDir();
    // The first name takes 238 bytes. In the second each ä takes two bytes in UTF-8, which makes
    // 244 bytes from 124 characters and shows that bytes have to be counted. The dot, tag, process
    // number and "-journal" add at least 24 more, so both pass 255 unless cut.
    for (const QString& name : {QString(234, u'w') + ".MDB", QString(120, u'ä') + ".MDB"}) {
        const QString temp = TemporaryBeside(dir + "/" + name, "replace");
        const QString file = QFileInfo(temp).fileName();
        EXPECT_LE(QFile::encodeName(file + "-journal").size(), 255) << file.toStdString();
        EXPECT_TRUE(file.startsWith("." + name.left(40))) << file.toStdString();
        writeBytes(temp, "x");
        EXPECT_TRUE(QFileInfo::exists(temp));
        EXPECT_EQ(LeftoverTemporaries(dir).size(), 1);
        // The folder serves both rounds, and the next one again expects exactly one leftover.
        QFile::remove(temp);
    }
}

// A write killed before its rename (the working copy's record in the
// program folder, a text beside a map) leaves a file in the same pattern:
// a leftover once its process has ended, the target untouched.
TEST(TempFiles, AKilledWriteLeavesALeftoverOfItsTarget)
{
    const QString dir = testenv::tempDir();
    const QString target = dir + "/TEMP.MDB.origin";
    writeBytes(target, "alt");
    // The child ends while the writer is still in scope. _exit skips its destructor, so the new
    // text never reaches the target.
    EXPECT_EXIT(
        {
            vb::FileWriter writer(target);
            writer.write(QByteArray("neu"));
            ::_exit(9);
        },
        ::testing::ExitedWithCode(9), "");
    const QVector<Leftover> left = LeftoverTemporaries(dir);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].tag, QString("write"));
    EXPECT_EQ(left[0].target, target);
    EXPECT_EQ(bytesOf(target), QByteArray("alt"));
}

TEST(Repair, ATruncatedFileIsSalvagedAndNeverOverwritten)
{
    const QString dir = testenv::tempDir();
    const QString path = dir + "/Karte.MDB";
    makeMapDb(path, manyRows(2000)).Close();
    const QByteArray whole = bytesOf(path);
    // Half the file plus 100 bytes ends inside a page, so pages are missing and the last one is
    // incomplete.
    const QByteArray truncated = whole.left(whole.size() / 2 + 100);
    writeBytes(path, truncated);
    EXPECT_EQ(errorOf([&] { OpenDatabase(path); }), err::Corrupt);
    EXPECT_EQ(bytesOf(path), truncated);
    const QString kept = RepairDatabase(path);
    EXPECT_EQ(bytesOf(kept), truncated);
    Database db = OpenDatabase(path);
    EXPECT_TRUE(db.TableExists("MapData"));
    EXPECT_GT(db.OpenRecordset("MapData").RecordCount(), 100);
}

TEST(CopyDatabaseFile, CopiesThroughATemporaryNameOverTheTarget)
{
    const QString dir = testenv::tempDir();
    Database db = makeMapDb(dir + "/Karte.MDB", manyRows(6));
    makeMapDb(dir + "/ColExchange.mdb", manyRows(2)).Close();
    CopyDatabaseFile(dir + "/Karte.MDB", dir + "/ColExchange.mdb");  // the open file's writes are in
    // The copy is the same byte for byte, where compacting is only held to the same rows and
    // bookmarks. An existing target is replaced without an error.
    EXPECT_EQ(bytesOf(dir + "/ColExchange.mdb"), bytesOf(dir + "/Karte.MDB"));
    EXPECT_EQ(OpenDatabase(dir + "/ColExchange.mdb").OpenRecordset("MapData").RecordCount(), 6);
    EXPECT_EQ(errorOf([&] { CopyDatabaseFile(dir + "/Fehlt.MDB", dir + "/x.MDB"); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { CopyDatabaseFile(dir + "/Karte.MDB", dir + "/kein/x.MDB"); }), err::InvalidPath);
    EXPECT_EQ(filesIn(dir), (QStringList{"ColExchange.mdb", "Karte.MDB"}));
}

TEST(CreateDatabase, MakesAnEmptyDatabaseButNeverOverwrites)
{
    const QString dir = testenv::tempDir();
    CreateDatabase(dir + "/MUSTER.MDB");
    EXPECT_TRUE(OpenDatabase(dir + "/MUSTER.MDB").TableDefs().isEmpty());
    writeBytes(dir + "/Da.MDB", "Inhalt");
    EXPECT_EQ(errorOf([&] { CreateDatabase(dir + "/Da.MDB"); }), err::DatabaseExists);
    EXPECT_EQ(bytesOf(dir + "/Da.MDB"), QByteArray("Inhalt"));
}

// Every replacement through a symbolic link replaces the file it points to:
// the link stays a link and the real file gets the change; a link to nothing
// is refused with its path.
TEST(ReplaceTarget, ALinkStaysALinkAndItsFileIsReplaced)
{
    const QString dir = testenv::tempDir();
    // Link and real file lie in different folders, so the two listings can show a temporary file
    // left on either side.
    const QString elsewhere = testenv::tempDir();
    makeMapDb(dir + "/Karte.MDB", manyRows(6)).Close();
    makeMapDb(elsewhere + "/Echt.MDB", manyRows(2)).Close();
    ASSERT_TRUE(QFile::link(elsewhere + "/Echt.MDB", dir + "/Link.MDB"));

    CompactDatabaseReplacing(dir + "/Karte.MDB", dir + "/Link.MDB");
    EXPECT_TRUE(QFileInfo(dir + "/Link.MDB").isSymLink());
    EXPECT_EQ(OpenDatabase(elsewhere + "/Echt.MDB").OpenRecordset("MapData").RecordCount(), 6);

    makeMapDb(dir + "/Klein.MDB", manyRows(3)).Close();
    CopyDatabaseFile(dir + "/Klein.MDB", dir + "/Link.MDB");
    EXPECT_TRUE(QFileInfo(dir + "/Link.MDB").isSymLink());
    EXPECT_EQ(bytesOf(elsewhere + "/Echt.MDB"), bytesOf(dir + "/Klein.MDB"));
    EXPECT_EQ(filesIn(dir), (QStringList{"Karte.MDB", "Klein.MDB", "Link.MDB"}));
    EXPECT_EQ(filesIn(elsewhere), QStringList{"Echt.MDB"});

    ASSERT_TRUE(QFile::link(elsewhere + "/Fehlt.MDB", dir + "/Leer.MDB"));
    EXPECT_EQ(errorOf([&] { CopyDatabaseFile(dir + "/Klein.MDB", dir + "/Leer.MDB"); }), err::InvalidPath);
    // The refusal must leave the link itself in place and not turn it into a plain file.
    EXPECT_TRUE(QFileInfo(dir + "/Leer.MDB").isSymLink());
}
