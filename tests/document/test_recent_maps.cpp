// The recent-maps log Map.log: its records, the seeding, the three menus it
// fills, the writing with its order and map numbers, the compaction and the
// damaged-log question.
#include "document/MapDocument.h"
#include "document/RecentMaps.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/VbError.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using doc::RecentMapRecord;

// --- bytes as the Part's table lays them out, written here by hand ----------

QByteArray recordBytes(qint16 kind, qint16 order, qint16 mapId, const QByteArray& path)
{
    // Three 16-bit numbers, low byte first, then the path filled up with blanks to 200 bytes: 6 +
    // 200 = 206. The path may have at most 200 bytes; a longer one gets no filling and makes the
    // record too long.
    QByteArray bytes;
    for (qint16 v : {kind, order, mapId}) {
        // The cast to quint16 makes negative numbers split cleanly into two bytes: -3 is 0xFFFD
        // and is written as FD FF.
        bytes.append(char(quint16(v) & 0xFF));
        bytes.append(char(quint16(v) >> 8));
    }
    bytes.append(path);
    bytes.append(QByteArray(200 - path.size(), ' '));
    return bytes;
}

QByteArray recordBytes(const RecentMapRecord& r)
{
    // The path is encoded with one byte per character, so its length in characters is also its
    // length in the record.
    return recordBytes(r.nKind, r.nNummer, r.nMapId, vb::cp1252::encode(r.strPath));
}

// Records follow each other without a header or separator, so the position of a record is its
// index times 206.
QByteArray logBytes(const QList<RecentMapRecord>& records)
{
    QByteArray bytes;
    for (const RecentMapRecord& r : records)
        bytes += recordBytes(r);
    return bytes;
}

// Paths are built from the program folder in use at the moment of the call, not kept from an
// earlier test.
QString pf(const QString& name)
{
    return vb::ProgramFolder() + QLatin1Char('/') + name;
}

QString logPath()
{
    return pf(QStringLiteral("Map.log"));
}

// A missing file and an empty one both give an empty array. Where the difference matters the tests
// ask QFile::exists as well.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failure here ends only the helper; the calling test continues and fails at its own
    // comparison.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Makes the folder too, then an empty file. That is enough where only the existence of a file
// counts, but the content of a file already there is lost.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    writeBytes(path, {});
}

QList<RecentMapRecord> logRecords()
{
    // This reads with the program's own decoder. Tests that are about the exact bytes compare
    // fileBytes() with the records built by hand instead.
    return doc::decodeLog(fileBytes(logPath()));
}

// Hidden items are left out, because the menus keep unused items and only hide them. The captions
// come in the order of the items, so a comparison also checks the sorting.
QStringList visibleCaptions(ui::MenuArray& items)
{
    QStringList captions;
    for (ui::MenuItem* item : items.elements()) {
        if (item->Visible())
            captions << item->Caption();
    }
    return captions;
}

// --- records ---------------------------------------------------------------

TEST(RecentRecord, LayoutOf206Bytes)
{
    const RecentMapRecord r{2, -3, 300, QStringLiteral("/karten/Übersicht.MDB")};
    const QByteArray bytes = doc::encodeRecord(r);
    ASSERT_EQ(bytes.size(), 206);
    // The literal is split after \xDC because the letters b and e that follow are hexadecimal
    // digits and would be read as part of the escape.
    EXPECT_EQ(bytes, recordBytes(2, -3, 300, QByteArray("/karten/\xDC" "bersicht.MDB")));
    // The length 6 is given because the bytes contain a zero, at which a plain C string would end.
    // 300 is 0x012C and so is stored as 2C 01.
    EXPECT_EQ(bytes.mid(0, 6), QByteArray("\x02\x00\xFD\xFF\x2C\x01", 6));
    EXPECT_EQ(doc::decodeRecord(bytes.constData()), r);
}

TEST(RecentRecord, ReadersTrimBlanksAtBothEnds)
{
    // The blanks in front go together with the filling behind, while the blank inside "a b.txt"
    // has to stay.
    const QByteArray bytes = recordBytes(3, 1, 0, QByteArray("  /texte/a b.txt"));
    EXPECT_EQ(doc::decodeRecord(bytes.constData()).strPath, QStringLiteral("/texte/a b.txt"));
}

TEST(RecentRecord, PathsTheRecordCannotHold)
{
    // An empty reason means that the path can be stored. 200 characters fill the field exactly and
    // still fit, 201 do not.
    EXPECT_EQ(doc::unstorableReason(QString(200, QLatin1Char('a'))), QString());
    EXPECT_NE(doc::unstorableReason(QString(201, QLatin1Char('a'))), QString());
    // Ł and ź do not exist in code page 1252, so the path could not be read back as it was. The
    // euro sign, ß and ü in the next line do exist there.
    EXPECT_NE(doc::unstorableReason(QStringLiteral("/karten/Łódź.bmp")), QString());
    EXPECT_EQ(doc::unstorableReason(QStringLiteral("/karten/Straße € ü.bmp")), QString());
}

// --- seeding ---------------------------------------------------------------

QList<RecentMapRecord> seeds()
{
    // One map and its five databases, all with map number 1. The databases have the order numbers
    // 5 down to 1, and since the highest is listed first, Demo_1 leads the menu although it also
    // comes first in the file.
    const QString b = vb::ProgramFolder() + QStringLiteral("/Beispiele/");
    return {{1, 1, 1, b + "Karte.bmp"},
            {2, 5, 1, b + "Demo_1_Test.MDB"},
            {2, 4, 1, b + QStringLiteral("Demo_2_Übersicht.MDB")},
            {2, 3, 1, b + "Demo_3_Eintrag_bearbeiten.MDB"},
            {2, 2, 1, b + "Demo_4_Text_Symbol.MDB"},
            {2, 1, 1, b + "Demo_5_Text_justieren.MDB"}};
}

QByteArray seedBytes()
{
    // The folder is taken as file name bytes here, while the log is written in code page 1252. The
    // two agree as long as the program folder's path has the same bytes in both, as plain ASCII
    // has.
    const QByteArray b = QFile::encodeName(vb::ProgramFolder()) + "/Beispiele/";
    return recordBytes(1, 1, 1, b + "Karte.bmp") + recordBytes(2, 5, 1, b + "Demo_1_Test.MDB")
        + recordBytes(2, 4, 1, b + "Demo_2_\xDC" "bersicht.MDB")
        + recordBytes(2, 3, 1, b + "Demo_3_Eintrag_bearbeiten.MDB")
        + recordBytes(2, 2, 1, b + "Demo_4_Text_Symbol.MDB") + recordBytes(2, 1, 1, b + "Demo_5_Text_justieren.MDB");
}

TEST(RecentSeed, AnEmptyProgramFolderGetsTheSixSeedRecords)
{
    // There is no log yet; a read is enough to create it, write the seeds and fill the menus.
    doc::Read_MapLog(doc::RecentMap);
    EXPECT_EQ(fileBytes(logPath()), seedBytes());
    forms::frmMDI& mdi = *frmMDI;
    EXPECT_EQ(visibleCaptions(mdi.mnuMapFile), QStringList{pf("Beispiele/Karte.bmp")});
    // The Tag holds the map number of the record, and data() holds the path that opens the map.
    EXPECT_EQ(mdi.mnuMapFile(1)->Tag, QStringLiteral("1"));
    EXPECT_EQ(mdi.mnuMapFile(1)->data().toString(), pf("Beispiele/Karte.bmp"));
    // The same read of the maps has filled the database menu as well, sorted by the order numbers
    // 5 to 1.
    EXPECT_EQ(visibleCaptions(mdi.mnuOverlay),
              (QStringList{pf("Beispiele/Demo_1_Test.MDB"), pf(QStringLiteral("Beispiele/Demo_2_Übersicht.MDB")),
                           pf("Beispiele/Demo_3_Eintrag_bearbeiten.MDB"), pf("Beispiele/Demo_4_Text_Symbol.MDB"),
                           pf("Beispiele/Demo_5_Text_justieren.MDB")}));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(RecentSeed, ALogWithOneRecordIsSeededOverIt)
{
    // A single sound record of 206 bytes is still treated as a log that has to be seeded. The
    // record is replaced, not kept in front of the seeds.
    writeBytes(logPath(), recordBytes(3, 7, 0, "/texte/a.txt"));
    doc::Read_MapLog(doc::RecentText);
    EXPECT_EQ(fileBytes(logPath()), seedBytes());
}

TEST(RecentSeed, StartUpSeedsTheLogAndFillsTheMapMenu)
{
    vb::writeTextLines(pf("Velkor.ini"), {"Tipps: TippsYes"});
    // The working folder belongs to the whole process, so it is put back after the start-up code
    // has run and later tests find it unchanged.
    const QString current = QDir::currentPath();
    frmMDI->MDIForm_Load();
    QDir::setCurrent(current);
    EXPECT_EQ(fileBytes(logPath()), seedBytes());
    EXPECT_EQ(visibleCaptions(frmMDI->mnuMapFile), QStringList{pf("Beispiele/Karte.bmp")});
}

TEST(RecentSeed, TheLegacyListIsReadOnce)
{
    const QString dir = testenv::tempDir();
    // These files exist. The two called "fehlt" and the one on the server do not get a file, so
    // the list below mixes lines to be taken with lines to be passed over.
    for (const char* f : {"/Wald.bmp", "/Wald.MDB", "/Voegel.MDB", "/Berg.bmp", "/Berg2.mdb"})
        touch(dir + QLatin1String(f));
    // Lines with "Map:" name a map, the lines after it its databases. Wald.MDB leaves no record,
    // as it has the same base name as its map. Missing files leave none either, nor does the
    // second Voegel.MDB, which follows a missing map. The blanks around the Berg.bmp line do no
    // harm.
    vb::writeTextLines(pf("Tables.ini"),
                       {"Map:" + dir + "/Wald.bmp", dir + "/Wald.MDB", dir + "/Voegel.MDB", dir + "/fehlt.MDB",
                        "\\\\server\\x.MDB", "Map:" + dir + "/fehlt.bmp", dir + "/Voegel.MDB",
                        "  Map:" + dir + "/Berg.bmp  ", dir + "/Berg2.mdb", "Map:" + dir + "/Wald.bmp",
                        dir + "/Berg2.mdb"});
    doc::Read_MapLog(doc::RecentTable);
    QList<RecentMapRecord> expected = seeds();
    // Maps count on from the seed, so Wald.bmp gets order and map number 2 and Berg.bmp 3. The
    // order numbers of the databases start at 1 and run on across the maps: 1 under Wald.bmp, then
    // 2 and 3 under Berg.bmp. Berg2.mdb appears twice because it is listed twice.
    expected += {{1, 2, 2, dir + "/Wald.bmp"},
                 {2, 1, 2, dir + "/Voegel.MDB"},
                 {1, 3, 3, dir + "/Berg.bmp"},
                 {2, 2, 3, dir + "/Berg2.mdb"},
                 // A map taken already is passed over; its lines go to the map before.
                 {2, 3, 3, dir + "/Berg2.mdb"}};
    EXPECT_EQ(logRecords(), expected);
    // The read starts again as a read of the maps.
    EXPECT_EQ(visibleCaptions(frmMDI->mnuMapFile),
              (QStringList{dir + "/Berg.bmp", dir + "/Wald.bmp", pf("Beispiele/Karte.bmp")}));
    // Read again: no second import.
    doc::Read_MapLog(doc::RecentMap);
    EXPECT_EQ(logRecords(), expected);
}

// --- the three menus for a fixture log --------------------------------------

class FixtureLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy fails if a log is there already. A failed ASSERT in SetUp keeps the test body
        // from running on a wrong log.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VK_FIXTURES_DIR "/recent/Map.log"), logPath()));
        // QFile::copy takes over the permissions of the source, so a read-only fixture would give
        // a log that cannot be written.
        QFile::setPermissions(logPath(), QFile::ReadOwner | QFile::WriteOwner);
    }
};

TEST_F(FixtureLog, MapMenuMostRecentFirstWithTheirNumbers)
{
    forms::frmMDI& mdi = *frmMDI;
    doc::Read_MapLog(doc::RecentMap);
    // An ampersand in a menu caption marks the shortcut letter, so a real one is doubled for
    // display. The path in data() keeps the single one.
    EXPECT_EQ(visibleCaptions(mdi.mnuMapFile),
              (QStringList{QStringLiteral("/karten/Mühlbach.bmp"), "/karten/Teich.bmp", "/karten/Wald && Wiese.bmp"}));
    // The tags 2, 3, 1 are map numbers and differ from the positions 1, 2, 3. Code that opens an
    // item must therefore use the Tag and not the index.
    EXPECT_EQ(mdi.mnuMapFile(1)->Tag, QStringLiteral("2"));
    EXPECT_EQ(mdi.mnuMapFile(2)->Tag, QStringLiteral("3"));
    EXPECT_EQ(mdi.mnuMapFile(3)->Tag, QStringLiteral("1"));
    EXPECT_EQ(mdi.mnuMapFile(3)->data().toString(), QStringLiteral("/karten/Wald & Wiese.bmp"));
    // The unused items exist up to number 10 but stay hidden.
    for (int i = 4; i <= 10; ++i)
        EXPECT_FALSE(mdi.mnuMapFile(i)->Visible()) << i;
}

TEST_F(FixtureLog, DatabaseMenuListsTheOpenMapsWithTheWorkfileLast)
{
    forms::frmMDI& mdi = *frmMDI;
    // The menu depends on two values set beforehand: the open map's number selects the databases,
    // and strMdbPath is the path shown in the last line as the workfile.
    doc::strMdbPath = QStringLiteral("/karten/Wald & Wiese.MDB");
    doc::setOpenMapId(1);
    doc::Read_MapLog(doc::RecentTable);
    // Order 2 lists only its first database; the deleted one never shows.
    EXPECT_EQ(visibleCaptions(mdi.mnuOverlay),
              (QStringList{QStringLiteral("/karten/Vögel 2024.MDB"), "/karten/Wald && Wiese.MDB",
                           "Workfile: /karten/Wald && Wiese.MDB"}));
    EXPECT_TRUE(mdi.mnuOverlay(1)->Enabled());
    // The workfile line only informs and cannot be chosen, while the same database above it is an
    // ordinary item.
    EXPECT_FALSE(mdi.mnuOverlay(3)->Enabled());
    doc::setOpenMapId(2);
    doc::Read_MapLog(doc::RecentTable);
    // The second read has to replace the first one completely. Item 2 was a database before and is
    // the workfile line now, and item 3 must be hidden again.
    EXPECT_EQ(visibleCaptions(mdi.mnuOverlay),
              (QStringList{QStringLiteral("/karten/Mühlbach.MDB"), "Workfile: /karten/Wald && Wiese.MDB"}));
    EXPECT_TRUE(mdi.mnuOverlay(2)->Caption().startsWith(QStringLiteral("Workfile: ")));
    EXPECT_TRUE(mdi.mnuOverlay(1)->Enabled());
}

TEST_F(FixtureLog, TextFileMenu)
{
    forms::frmMDI& mdi = *frmMDI;
    // The kind passed to the read decides which menu is filled; the text files come from the same
    // log as the maps.
    doc::Read_MapLog(doc::RecentText);
    EXPECT_EQ(visibleCaptions(mdi.mnuRecentFile), (QStringList{"/texte/Notizen.txt", "/texte/Liste.txt"}));
    EXPECT_EQ(mdi.mnuRecentFile(1)->Tag, QStringLiteral("1"));
    EXPECT_EQ(mdi.mnuRecentFile(2)->Tag, QStringLiteral("2"));
}

TEST_F(FixtureLog, APathWithAnAmpersandOpensTheRightMap)
{
    doc::Read_MapLog(doc::RecentMap);
    // A disabled action ignores trigger(), so the menu is switched on first.
    frmMDI->mnuKarte->setEnabled(true);
    // The map is missing: the opening reports it for that path.
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->mnuMapFile(3)->trigger();
    // The opened path has a single ampersand, so it does not come from the caption. The map number
    // 1 is that of item 3, not its position.
    EXPECT_EQ(doc::strMapPath, QStringLiteral("/karten/Wald & Wiese.bmp"));
    EXPECT_EQ(doc::openMapId(), 1);
    // Recorded again, it matches its own record by number and moves up.
    doc::Write_MapLog(QStringLiteral("/karten/Wald & Wiese.bmp"), doc::RecentMap);
    // The record stays at its place in the file; moving up in the menu is done by its new order
    // number 6 alone. No record was added, so there are still ten.
    EXPECT_EQ(logRecords().at(0), (RecentMapRecord{1, 6, 1, "/karten/Wald & Wiese.bmp"}));
    EXPECT_EQ(logRecords().size(), 10);
}

// --- writing ----------------------------------------------------------------

TEST(RecentWrite, OpeningMapsInTurnUpdatesTheOrderNumbers)
{
    doc::Read_MapLog(doc::RecentMap);  // seeds
    const QString a = QStringLiteral("/karten/A.bmp");
    const QString b = QStringLiteral("/karten/B.bmp");
    QList<RecentMapRecord> expected = seeds();

    // A new map from the file dialog: the next order and map number.
    doc::setOpenMapId(0);
    // The seeds have one map with order 1 and number 1, so the new map gets 2 and 2. Writing also
    // makes that number the open map's number.
    doc::Write_MapLog(a, doc::RecentMap);
    expected.append({1, 2, 2, a});
    EXPECT_EQ(logRecords(), expected);
    EXPECT_EQ(doc::openMapId(), 2);

    doc::setOpenMapId(0);
    // The number is set back to 0 first. Otherwise B would be looked up under A's number.
    doc::Write_MapLog(b, doc::RecentMap);
    expected.append({1, 3, 3, b});
    EXPECT_EQ(logRecords(), expected);
    EXPECT_EQ(doc::openMapId(), 3);

    // A known map from the file dialog: found by its path, moved to the top;
    // it takes its own number again, so its databases stay listed with it.
    doc::setOpenMapId(0);
    doc::Write_MapLog(a, doc::RecentMap);
    // Index 6 is map A, the first record after the six seeds. Its order number goes from 2 to 4,
    // one above B's 3, and everything else in the record stays.
    expected[6].nNummer = 4;
    EXPECT_EQ(logRecords(), expected);
    EXPECT_EQ(doc::openMapId(), 2);
    EXPECT_EQ(doc::loggedMapId(a), 2);
    // 0 stands for a path that is not in the log, the same value that marks an open map without a
    // number.
    EXPECT_EQ(doc::loggedMapId(QStringLiteral("/karten/C.bmp")), 0);

    // Already on top: nothing changes, not even the file.
    const QByteArray before = fileBytes(logPath());
    doc::Write_MapLog(a, doc::RecentMap);
    EXPECT_EQ(fileBytes(logPath()), before);

    // The example map from the recent list: found by its number.
    doc::setOpenMapId(1);
    // The open number 1 leads to the first seed, whose order number becomes 5, one above the 4 of
    // map A.
    doc::Write_MapLog(pf("Beispiele/Karte.bmp"), doc::RecentMap);
    expected[0].nNummer = 5;
    EXPECT_EQ(logRecords(), expected);

    doc::Read_MapLog(doc::RecentMap);
    // The order numbers are now 5, 4 and 3, so the example map leads although nothing was moved
    // within the file.
    EXPECT_EQ(visibleCaptions(frmMDI->mnuMapFile), (QStringList{pf("Beispiele/Karte.bmp"), a, b}));
}

TEST(RecentWrite, PathsDifferingInLetterCaseAreDifferentEntries)
{
    doc::Read_MapLog(doc::RecentMap);
    doc::setOpenMapId(0);
    doc::Write_MapLog(QStringLiteral("/k/wald.bmp"), doc::RecentMap);
    // Without this reset the second path would be looked up by the first one's number. With 0 the
    // path decides, and the two spellings give two records after the six seeds.
    doc::setOpenMapId(0);
    doc::Write_MapLog(QStringLiteral("/k/Wald.bmp"), doc::RecentMap);
    EXPECT_EQ(logRecords().size(), 8);
}

TEST(RecentWrite, DatabasesAreListedOnlyWithTheirMap)
{
    doc::Read_MapLog(doc::RecentMap);
    doc::setOpenMapId(0);
    doc::Write_MapLog(QStringLiteral("/k/Neu.bmp"), doc::RecentMap);
    ASSERT_EQ(doc::openMapId(), 2);
    // Databases are numbered within their map: the seeds of map 1 already reach 5, yet this one
    // starts at 1. Neu_2.MDB gets 2, and writing Neu.MDB again lifts its own record from 1 to 3
    // without adding another.
    doc::Write_MapLog(QStringLiteral("/k/Neu.MDB"), doc::RecentTable);
    doc::Write_MapLog(QStringLiteral("/k/Neu_2.MDB"), doc::RecentTable);
    doc::Write_MapLog(QStringLiteral("/k/Neu.MDB"), doc::RecentTable);
    const QList<RecentMapRecord> records = logRecords();
    // Six seeds, the map and two databases make nine; the indexes 7 and 8 below are valid only
    // then.
    ASSERT_EQ(records.size(), 9);
    EXPECT_EQ(records[7], (RecentMapRecord{2, 3, 2, "/k/Neu.MDB"}));
    EXPECT_EQ(records[8], (RecentMapRecord{2, 2, 2, "/k/Neu_2.MDB"}));
    doc::strMdbPath = QStringLiteral("/k/Neu.MDB");
    doc::Read_MapLog(doc::RecentTable);
    EXPECT_EQ(visibleCaptions(frmMDI->mnuOverlay), (QStringList{"/k/Neu.MDB", "/k/Neu_2.MDB", "Workfile: /k/Neu.MDB"}));
    // The same map opened again through the file dialog takes its number
    // again: its databases, not those of a map without a number.
    doc::setOpenMapId(0);
    doc::Write_MapLog(QStringLiteral("/k/Neu.bmp"), doc::RecentMap);
    EXPECT_EQ(doc::openMapId(), 2);
    doc::Read_MapLog(doc::RecentTable);
    EXPECT_EQ(visibleCaptions(frmMDI->mnuOverlay), (QStringList{"/k/Neu.MDB", "/k/Neu_2.MDB", "Workfile: /k/Neu.MDB"}));
    EXPECT_TRUE(doc::loggedWithOpenMap(QStringLiteral("/k/Neu_2.MDB")));
    // The same path is judged by the map that is open: with map 1 open, a database recorded under
    // map 2 does not count.
    doc::setOpenMapId(1);
    EXPECT_FALSE(doc::loggedWithOpenMap(QStringLiteral("/k/Neu_2.MDB")));
}

TEST(RecentWrite, TheEleventhMapIsNotListedAndNineDatabasesAtMost)
{
    doc::Read_MapLog(doc::RecentMap);
    // Ten maps after the seeded example make eleven. They are new each time, so the last one
    // leaves the open map number at 11.
    for (int i = 2; i <= 11; ++i) {
        doc::setOpenMapId(0);
        doc::Write_MapLog(QStringLiteral("/k/M%1.bmp").arg(i), doc::RecentMap);
    }
    // The twelve databases belong to M11, the map written last, and get the order numbers 1 to 12.
    for (int i = 1; i <= 12; ++i)
        doc::Write_MapLog(QStringLiteral("/k/D%1.MDB").arg(i), doc::RecentTable);
    doc::Read_MapLog(doc::RecentMap);
    const QStringList maps = visibleCaptions(frmMDI->mnuMapFile);
    // The menu holds ten maps, M11 down to M2; the example map, the eleventh and oldest, drops
    // out.
    ASSERT_EQ(maps.size(), 10);
    EXPECT_EQ(maps.first(), QStringLiteral("/k/M11.bmp"));
    EXPECT_EQ(maps.last(), QStringLiteral("/k/M2.bmp"));
    doc::strMdbPath = QStringLiteral("/k/M11.MDB");
    doc::Read_MapLog(doc::RecentTable);
    const QStringList tables = visibleCaptions(frmMDI->mnuOverlay);
    // Nine databases and the workfile line fill the ten items. D12 down to D4 are shown, so index
    // 8 holds D4, and D3 to D1 are left out.
    ASSERT_EQ(tables.size(), 10);
    EXPECT_EQ(tables.first(), QStringLiteral("/k/D12.MDB"));
    EXPECT_EQ(tables[8], QStringLiteral("/k/D4.MDB"));
    // The workfile comes from strMdbPath and is shown although this path was never written to the
    // log.
    EXPECT_EQ(tables[9], QStringLiteral("Workfile: /k/M11.MDB"));
    EXPECT_FALSE(frmMDI->mnuOverlay(10)->Enabled());
}

TEST(RecentWrite, TextFilesGrowTheirMenuToTen)
{
    doc::Read_MapLog(doc::RecentMap);
    for (int i = 1; i <= 12; ++i)
        doc::Write_MapLog(QStringLiteral("/t/T%1.txt").arg(i), doc::RecentText);
    doc::Read_MapLog(doc::RecentText);
    // Twelve files are in the log, but the menu array stops growing at 10, so T12 down to T3 are
    // shown.
    EXPECT_EQ(frmMDI->mnuRecentFile.UBound(), 10);
    const QStringList texts = visibleCaptions(frmMDI->mnuRecentFile);
    ASSERT_EQ(texts.size(), 10);
    EXPECT_EQ(texts.first(), QStringLiteral("/t/T12.txt"));
    // The items added while the menu grows have to follow the earlier ones, so the tenth is the
    // last entry of the file menu.
    EXPECT_EQ(frmMDI->mnuFile->items().last(), frmMDI->mnuRecentFile(10));
}

TEST(RecentWrite, OrderNumbersAtTheLimitStartAgain)
{
    // 32767 is the largest number a 16-bit field can hold, so there is no next order number. The
    // log has this once among the text files and once for a database of each of two maps.
    writeBytes(logPath(), logBytes({{1, 1, 1, "/k/a.bmp"},
                                    {3, 32767, 1, "/t/neu.txt"},
                                    {3, 30000, 1, "/t/alt.txt"},
                                    {2, 32767, 1, "/k/a.MDB"},
                                    {2, 32767, 2, "/k/b.MDB"}}));
    doc::setOpenMapId(1);
    doc::Write_MapLog(QStringLiteral("/t/dritte.txt"), doc::RecentText);
    doc::Write_MapLog(QStringLiteral("/k/c.MDB"), doc::RecentTable);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // The kind that is full is numbered anew from 1 in its old order: 30000 becomes 1, 32767
    // becomes 2, and the new text gets 3. For databases this happens only within the open map, so
    // b.MDB of map 2 keeps 32767. The records stay at their places.
    EXPECT_EQ(logRecords(), (QList<RecentMapRecord>{{1, 1, 1, "/k/a.bmp"},
                                                     {3, 2, 1, "/t/neu.txt"},
                                                     {3, 1, 1, "/t/alt.txt"},
                                                     {2, 1, 1, "/k/a.MDB"},
                                                     {2, 32767, 2, "/k/b.MDB"},
                                                     {3, 3, 1, "/t/dritte.txt"},
                                                     {2, 2, 1, "/k/c.MDB"}}));
}

TEST(RecentWrite, APathTheRecordCannotHoldIsNotRecorded)
{
    doc::Read_MapLog(doc::RecentMap);
    const QByteArray before = fileBytes(logPath());
    // 3 + 200 + 4 = 207 characters, which is more than the 200 bytes of the path field.
    const QString tooLong = QStringLiteral("/k/") + QString(200, QLatin1Char('x')) + QStringLiteral(".bmp");
    doc::setOpenMapId(0);
    doc::Write_MapLog(tooLong, doc::RecentMap);
    EXPECT_EQ(fileBytes(logPath()), before);
    // No message box opens; the reason appears in the info bar and the work goes on.
    EXPECT_TRUE(frmMDI->InfoBar->panelText(1).contains(QStringLiteral("länger als 200 Zeichen")));
    // The map still takes its own number, and its databases go under it.
    EXPECT_EQ(doc::openMapId(), 2);
    doc::Write_MapLog(QStringLiteral("/k/Tabelle.MDB"), doc::RecentTable);
    EXPECT_EQ(logRecords().last(), (RecentMapRecord{2, 1, 2, "/k/Tabelle.MDB"}));
    // The next new map does not take that number again.
    doc::setOpenMapId(0);
    // This path is short enough but has letters outside code page 1252. The map gets number 3,
    // because number 2 is in use by the map before although no map record carries it.
    doc::Write_MapLog(QStringLiteral("/k/Łódź.bmp"), doc::RecentMap);
    EXPECT_EQ(doc::openMapId(), 3);
    EXPECT_TRUE(frmMDI->InfoBar->panelText(1).contains(QStringLiteral("\"Ł\"")));
    // Six seeds and the database; neither of the two maps was recorded.
    EXPECT_EQ(logRecords().size(), 7);
}

TEST(RecentWrite, RemovingADatabaseMarksItAndDeletesTheFile)
{
    doc::Read_MapLog(doc::RecentMap);
    const QString db = testenv::tempDir() + QStringLiteral("/Alt.MDB");
    touch(db);
    doc::setOpenMapId(1);
    // The highest order number among the databases of map 1 is 5, so this one gets 6.
    doc::Write_MapLog(db, doc::RecentTable);
    doc::Write_MapLog(db, doc::RecentDeleted);
    // Removing changes the kind from 2 to -2 in the same record and keeps its order and map
    // number. As the database was logged with the open map, its file is deleted too.
    EXPECT_EQ(logRecords().last(), (RecentMapRecord{-2, 6, 1, db}));
    EXPECT_FALSE(QFile::exists(db));
    // Not in the log for the open map: a record of kind -2, the file stays.
    const QString other = testenv::tempDir() + QStringLiteral("/Andere.MDB");
    touch(other);
    doc::Write_MapLog(other, doc::RecentDeleted);
    // This record gets 6 as well: the removed record no longer counts, so the highest database
    // number of map 1 is 5 again.
    EXPECT_EQ(logRecords().last(), (RecentMapRecord{-2, 6, 1, other}));
    // Six seeds, the record marked in place and the one added for a database not in the log.
    EXPECT_EQ(logRecords().size(), 8);
    EXPECT_TRUE(QFile::exists(other));
}

// A write-protected log and a full disk leave the log whole: each is called
// what it is, never damaged, and no renaming is advised.
TEST(RecentWrite, AFailedWriteAsksAndLeavesTheLogWhole)
{
    struct Case {
        const char* name;
        bool fullDisk;
        const char* reason;
    };
    const Case cases[] = {
        {"write-protected", false,
         "Diese Datei ist schreibgeschützt; die Liste der zuletzt geöffneten Karten wird nicht geändert.\rBitte "
         "heben Sie den Schreibschutz der Datei auf."},
        {"full disk", true,
         "Auf dem Datenträger ist kein Platz mehr frei; die Liste der zuletzt geöffneten Karten wird nicht "
         "geändert.\rBitte schaffen Sie Platz auf dem Datenträger."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc::Read_MapLog(doc::RecentMap);
        // Taken anew in each round, since the log already holds the map y.bmp written at the end
        // of the round before.
        const QByteArray before = fileBytes(logPath());
        if (c.fullDisk)
            vb::failNextWrites(vb::WriteStep::Write, ENOSPC, 10);
        else
            QFile::setPermissions(logPath(), QFile::ReadOwner);
        // Clears what earlier calls and rounds left in the host, so that the last message belongs
        // to the write below.
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbYes);
        doc::setOpenMapId(0);
        doc::Write_MapLog(QStringLiteral("/k/x.bmp"), doc::RecentMap);
        // Both faults are taken back in either case, before the log is compared and written again.
        // Ten failing writes were set up, and those not used would otherwise hit the later write.
        vb::failNextWrites(vb::WriteStep::Write, 0, 0);
        QFile::setPermissions(logPath(), QFile::ReadOwner | QFile::WriteOwner);
        const auto* box = testenv::host().lastMessage();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title, QStringLiteral("Programmfehler  180"));
        EXPECT_EQ(box->style, ui::vbYesNo + ui::vbExclamation);
        // Only the end of the text is compared: the log's path, the reason for this case and the
        // question. The beginning is left open.
        EXPECT_TRUE(box->text.endsWith(QStringLiteral("\r") + logPath() + QStringLiteral("\r")
                                       + QString::fromUtf8(c.reason)
                                       + QStringLiteral("\nMöchten Sie die Ladeprozedur abbrechen?")))
            << box->text.toStdString();
        // The bytes must be the same as before, so a failed write may not leave a shortened or
        // half-written log.
        EXPECT_EQ(fileBytes(logPath()), before);
        // The next write, with room again, lists the map.
        doc::setOpenMapId(0);
        doc::Write_MapLog(QStringLiteral("/k/y.bmp"), doc::RecentMap);
        EXPECT_TRUE(fileBytes(logPath()).contains("/k/y.bmp"));
    }
}

// --- compaction --------------------------------------------------------------

TEST(RecentCompact, The22ndMapCompactsTheLog)
{
    const QString k = testenv::tempDir() + QStringLiteral("/karten/");
    auto map = [&](int i) { return k + QStringLiteral("M%1.bmp").arg(i); };
    doc::Read_MapLog(doc::RecentMap);  // the example map is the first map; its file is missing here
    QList<RecentMapRecord> old = seeds();
    // Builds the log and the expected list side by side. Each write is followed by the record it
    // should add, so the order of the appends has to be the order of the writes.
    for (int i = 2; i <= 21; ++i) {
        // Map 20 gets a record but no file, to see it dropped in the compaction.
        if (i != 20)
            touch(map(i));
        doc::setOpenMapId(0);
        doc::Write_MapLog(map(i), doc::RecentMap);
        // The maps are written in turn after the example map 1, so order number and map number are
        // both i.
        old.append({1, qint16(i), qint16(i), map(i)});
        if (i == 15) {
            touch(k + "M15.MDB");
            doc::Write_MapLog(k + "M15.MDB", doc::RecentTable);
            // This path was not in the log, so a record of kind -2 is added. Its order number 2
            // follows the 1 of M15.MDB.
            doc::Write_MapLog(k + "M15_alt.MDB", doc::RecentDeleted);
            old.append({2, 1, 15, k + "M15.MDB"});
            old.append({-2, 2, 15, k + "M15_alt.MDB"});
        }
        if (i == 21) {
            touch(k + "M21.MDB");
            // The missing database is written first and gets 1, the existing one gets 2. After the
            // compaction the existing one should have 1, which shows that the numbers are given
            // anew.
            doc::Write_MapLog(k + "M21_fehlt.MDB", doc::RecentTable);
            doc::Write_MapLog(k + "M21.MDB", doc::RecentTable);
            old.append({2, 1, 21, k + "M21_fehlt.MDB"});
            old.append({2, 2, 21, k + "M21.MDB"});
        }
        if (i == 3) {
            touch(k + "notiz.txt");
            // Two texts written while map 3 is open: the first has no file and will be dropped,
            // the second has one.
            doc::Write_MapLog(k + "weg.txt", doc::RecentText);
            doc::Write_MapLog(k + "notiz.txt", doc::RecentText);
            old.append({3, 1, 3, k + "weg.txt"});
            old.append({3, 2, 3, k + "notiz.txt"});
        }
    }
    // With 21 maps nothing has been compacted yet: the log holds each record written, and there is
    // no Map_old.log.
    EXPECT_EQ(logRecords(), old);
    EXPECT_FALSE(QFile::exists(pf("Map_old.log")));

    touch(map(22));
    doc::setOpenMapId(0);
    doc::Write_MapLog(map(22), doc::RecentMap);
    old.append({1, 22, 22, map(22)});

    // The ten most recent maps with a file stay: 22, 21, 19 to 12, without the missing 20. They
    // are written newest first with the order numbers 9 to 0, each followed by its existing
    // databases numbered from 1. The text file comes last and keeps order 2 and map number 3,
    // though map 3 is gone. The -2 record is dropped.
    const QList<RecentMapRecord> compacted = {
        {1, 9, 22, map(22)}, {1, 8, 21, map(21)}, {2, 1, 21, k + "M21.MDB"}, {1, 7, 19, map(19)},
        {1, 6, 18, map(18)}, {1, 5, 17, map(17)}, {1, 4, 16, map(16)},       {1, 3, 15, map(15)},
        {2, 1, 15, k + "M15.MDB"}, {1, 2, 14, map(14)}, {1, 1, 13, map(13)}, {1, 0, 12, map(12)},
        {3, 2, 3, k + "notiz.txt"}};
    EXPECT_EQ(fileBytes(logPath()), logBytes(compacted));
    // The saved copy is the full log including the 22nd map, byte for byte, so the compaction
    // starts after that map was recorded.
    EXPECT_EQ(fileBytes(pf("Map_old.log")), logBytes(old));
    // No Map.bak may be left behind once the compaction is done.
    EXPECT_FALSE(QFile::exists(pf("Map.bak")));
    // Map numbers are not given anew, only order numbers, so the open map can still be found by
    // its 22.
    EXPECT_EQ(doc::openMapId(), 22);

    doc::Read_MapLog(doc::RecentMap);
    const QStringList maps = visibleCaptions(frmMDI->mnuMapFile);
    ASSERT_EQ(maps.size(), 10);
    EXPECT_EQ(maps.first(), map(22));
    // Map 12 has the order number 0 and must still be listed.
    EXPECT_EQ(maps.last(), map(12));
}

// --- damaged logs --------------------------------------------------------------

QString damagedQuestion(const QString& description, const QString& target = QStringLiteral("Map_alt.log"))
{
    // Puts the whole question together so that the tests differ only in the description at the
    // start and in the name offered for the renamed file. The log's path is read at the time of
    // the call.
    return description + QStringLiteral("\n\nInfo in: 'CD\\Velkor\\Manual\\Dateiregister.txt\n")
        + QStringLiteral("\nWahrscheinlich ist die Liste der zuletzt geöffneten Karten + Einträge  beschädigt:\n")
        + logPath() + QStringLiteral("\nMöchten Sie diese Datei in '") + target + QStringLiteral("' umbenennen?");
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    // The fixed start value gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(4711);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

QByteArray hundredAndOneTexts()
{
    // One map and 101 text records, one more than the 100 of a kind that can be read. The length
    // is a whole number of records and the kinds are known, so nothing else about this log is
    // wrong.
    QByteArray bytes = recordBytes(1, 1, 1, "/k/a.bmp");
    for (int i = 1; i <= 101; ++i)
        bytes += recordBytes(3, qint16(i), 1, QStringLiteral("/t/%1.txt").arg(i).toLatin1());
    return bytes;
}

// The cases below are filled in by position, so the order of these members matters.
struct DamageCase {
    const char* name;
    QByteArray bytes;
    qint16 kind;
    const char* description;
    bool damagedForWriting = true;  // a log of many records of one kind is sound to write to
};

// Needs no set-up of its own; each test below runs once for each DamageCase and writes that case's
// bytes itself.
class DamagedLog : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedLog, NoLeavesItAsItIs)
{
    const DamageCase& c = GetParam();
    writeBytes(logPath(), c.bytes);
    testenv::host().answerMessage(ui::vbNo);
    doc::Read_MapLog(c.kind);
    const auto* box = testenv::host().lastMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, damagedQuestion(QString::fromUtf8(c.description)));
    EXPECT_EQ(box->title, QStringLiteral("Dateifehler: Map.log"));
    EXPECT_EQ(box->style, ui::vbYesNo + ui::vbExclamation);
    EXPECT_EQ(fileBytes(logPath()), c.bytes);
    // Nothing was listed.
    EXPECT_EQ(frmMDI->mnuMapFile(1)->Caption(), QStringLiteral("Karte_1"));
    EXPECT_FALSE(frmMDI->mnuRecentFile(1)->Visible());
}

TEST_P(DamagedLog, YesRenamesItAndTheNextReadSeeds)
{
    const DamageCase& c = GetParam();
    writeBytes(logPath(), c.bytes);
    testenv::host().answerMessage(ui::vbYes);
    doc::Read_MapLog(c.kind);
    // After Yes the log is only renamed. The seeds are not written by this read but by the next
    // one.
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_EQ(fileBytes(pf("Map_alt.log")), c.bytes);
    doc::Read_MapLog(doc::RecentMap);
    EXPECT_EQ(fileBytes(logPath()), seedBytes());
}

TEST_P(DamagedLog, WritingAsksTheSameQuestionAndWritesNothing)
{
    const DamageCase& c = GetParam();
    writeBytes(logPath(), c.bytes);
    if (!c.damagedForWriting) {
        // Only reading lists the records of one kind: writing appends.
        doc::Write_MapLog(QStringLiteral("/t/neu.txt"), doc::RecentText);
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        // The record is added at the end, so the file grows by exactly one record of 206 bytes and
        // no question is asked.
        EXPECT_EQ(fileBytes(logPath()).size(), c.bytes.size() + 206);
        return;
    }
    testenv::host().answerMessage(ui::vbNo);
    doc::Write_MapLog(QStringLiteral("/t/neu.txt"), doc::RecentText);
    EXPECT_EQ(testenv::host().lastMessage()->text, damagedQuestion(QString::fromUtf8(c.description)));
    // With No the text file is not recorded, and the damaged log keeps its bytes.
    EXPECT_EQ(fileBytes(logPath()), c.bytes);
}

// 1000 bytes are four records and 176 bytes more; 3 * 206 + 3 are 621. The cases with a wrong kind
// have a whole number of records, so the length does not hide what they are about, and their
// entries are counted from 1. The last argument makes the test names from the case names, which
// must therefore be unique and without blanks.
INSTANTIATE_TEST_SUITE_P(
    Logs, DamagedLog,
    ::testing::Values(
        DamageCase{"RandomBytes", randomBytes(1000), doc::RecentMap,
                   "Die Datei endet mitten in einem Eintrag: 1000 Bytes sind kein Vielfaches von 206."},
        DamageCase{"PartialRecord", recordBytes(1, 1, 1, "/k/a.bmp").repeated(3) + "xyz", doc::RecentMap,
                   "Die Datei endet mitten in einem Eintrag: 621 Bytes sind kein Vielfaches von 206."},
        DamageCase{"UnknownKind", recordBytes(1, 1, 1, "/k/a.bmp") + recordBytes(7, 1, 1, "/k/b.bmp"),
                   doc::RecentMap, "Eintrag 2 hat die unbekannte Art 7."},
        DamageCase{"ZeroFilled", QByteArray(206 * 2, '\0'), doc::RecentTable,
                   "Eintrag 1 hat die unbekannte Art 0."},
        DamageCase{"Over100OfOneKind", hundredAndOneTexts(), doc::RecentText,
                   "Index außerhalb des gültigen Bereichs", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedLogRename, AnOlderCopyIsKeptUnderAFreeName)
{
    // The usual name is taken already, so the question has to offer the next free one, "Map_alt
    // 2.log", before the user answers.
    writeBytes(pf("Map_alt.log"), "older");
    writeBytes(logPath(), "bad");
    testenv::host().answerMessage(ui::vbYes);
    doc::Read_MapLog(doc::RecentMap);
    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text,
              damagedQuestion(QStringLiteral("Die Datei endet mitten in einem Eintrag: 3 Bytes sind kein Vielfaches "
                                             "von 206."),
                              QStringLiteral("Map_alt 2.log")));
    // Both files are read back: the older copy is untouched and the damaged log has moved to the
    // name that was offered.
    EXPECT_EQ(fileBytes(pf("Map_alt.log")), QByteArray("older"));
    EXPECT_EQ(fileBytes(pf("Map_alt 2.log")), QByteArray("bad"));
    EXPECT_FALSE(QFile::exists(logPath()));
}

}  // namespace
