/*
 * Keeps a log of recently used maps, entry databases and text files as fixed-size binary records
 * and fills the main window's menus from it. Reading decodes the file into a list, of which
 * fillMenu shows one kind, highest order number first; a log of fewer than two records is seeded
 * before that. Writing changes the decoded list in memory and writes it back whole, and compacts
 * it when it holds many maps. Database records belong to a map by its map number, so the open
 * map's number must be set before its databases are read or written.
 */
#include "document/RecentMaps.h"

#include "common/ProtectedFiles.h"
#include "document/EntryDatabase.h"
#include "document/FileUtils.h"
#include "document/MapDocument.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace doc {

namespace {

int g_openMapId = 0;
// The highest map number given out in this session; a map whose path the log
// cannot hold still takes a number, which no later map may take again.
int g_lastIssuedMapId = 0;

const bool g_reset = vb::registerSharedState([] {
    g_openMapId = 0;
    g_lastIssuedMapId = 0;
});

constexpr int kMaxNoted = 100;  // the list of record numbers of one kind
constexpr int kMaxOrder = std::numeric_limits<qint16>::max();

// Low byte first: 2C 01 reads as 300. The casts through quint8 keep a byte of 80 or more from
// spreading its sign into the high byte.
qint16 int16At(const char* p)
{
    return qint16(quint16(quint8(p[0])) | quint16(quint16(quint8(p[1])) << 8));
}

void putInt16(QByteArray& bytes, qint16 value)
{
    bytes.append(char(quint16(value) & 0xFF));
    bytes.append(char((quint16(value) >> 8) & 0xFF));
}

QString programFile(const char* name)
{
    return vb::inProgramFolder(QString::fromLatin1(name));
}

// Finds two backslashes anywhere in the text, not just at its start, which lets the legacy import
// test a whole line with its Map: prefix still on.
bool networkPath(const QString& path)
{
    return path.contains(QLatin1String("\\\\"));
}

void showPath(ui::MenuItem* item, const QString& path)
{
    item->setCaption(ui::MenuItem::literalCaption(path));
    item->setData(path);
}

// The log's bytes; a missing log is created empty, as opening it for random
// access did.
QByteArray readLogBytes()
{
    const QString path = mapLogPath();
    if (!QFileInfo::exists(path)) {
        // The empty file decodes to no records, which sends readLogInto on to the seeding.
        const vb::OwnWriter keeper(ownfiles::kMapLogWriter);
        vb::writeFileBytes(path, {});
    }
    return vb::readFileBytes(path);
}

QList<RecentMapRecord> readLog()
{
    return decodeLog(readLogBytes());
}

void writeLog(const QList<RecentMapRecord>& records)
{
    // The log is kept from every other write.
    const vb::OwnWriter keeper(ownfiles::kMapLogWriter);
    vb::writeFileBytes(mapLogPath(), encodeLog(records));
}

// A name for the damaged log that no file has yet.
QString freeDamagedName()
{
    // Tries Map_alt.log, then Map_alt 2.log, Map_alt 3.log and so on, so an earlier damaged log is
    // kept.
    QString name = programFile("Map_alt.log");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = vb::inProgramFolder(QStringLiteral("Map_alt %1.log").arg(n));
    return name;
}

// The damaged-log question. Yes renames the log (the next read seeds a new
// one); No leaves it as it is. Either way nothing more is listed.
void askAboutDamagedLog(const vb::VbError& error)
{
    for (;;) {
        // The name is looked up anew in each round: a rename that failed brings the question back,
        // and the loop ends with a No or a successful rename.
        const QString target = freeDamagedName();
        QString question = vb::LoadResString(1710);
        question.replace(QLatin1String("Map_alt.log"), QFileInfo(target).fileName());
        const int answer = vb::MsgBox(error.description() + vb::LoadResString(1706) + vb::LoadResString(1708)
                                          + mapLogPath() + question,
                                      ui::vbYesNo + ui::vbExclamation, vb::LoadResString(1712));
        if (answer != ui::vbYes)
            return;
        if (vb::ignoreErrors([&] { vb::Name(mapLogPath(), target); }))
            return;
    }
}

// The question after a failed write; true when the user leaves (Yes).
bool askAfterWriteError(const vb::VbError& error)
{
    const QChar cr(u'\r');
    const QString path = mapLogPath();
    // A write-protected log is whole: renaming it would only lose the list.
    QString reason = QStringLiteral("Diese Datei ist wahrscheinlich beschädigt") + cr
        + QStringLiteral("Bitte benennen Sie die Datei um z.B. in Map_alt.log");
    // A full disk leaves the log whole too: nothing to rename.
    if (error.number() == vb::err::DiskFull)
        reason = QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei; die Liste der zuletzt geöffneten "
                                "Karten wird nicht geändert.")
            + cr + QStringLiteral("Bitte schaffen Sie Platz auf dem Datenträger.");
    else if (QFileInfo::exists(path) && !vb::MayWrite(path))
        reason = QStringLiteral("Diese Datei ist schreibgeschützt; die Liste der zuletzt geöffneten Karten wird "
                                "nicht geändert.")
            + cr + QStringLiteral("Bitte heben Sie den Schreibschutz der Datei auf.");
    else if (!vb::MayWrite(QFileInfo(path).absolutePath()))
        reason = QStringLiteral("Der Ordner dieser Datei ist schreibgeschützt; die Liste der zuletzt geöffneten "
                                "Karten wird nicht geändert.")
            + cr + QStringLiteral("Bitte heben Sie den Schreibschutz des Ordners auf.");
    const QString text = error.description() + cr + path + cr + reason + vb::LoadResString(419);
    // "... abbrechen?": Esc leaves as "Ja" does.
    return vb::MsgBoxEscaping(text, ui::vbYesNo + ui::vbExclamation, vb::errorReportTitle(180), ui::vbYes)
        == ui::vbYes;
}

// Runs one writing step; a failure asks whether to leave. Returns whether
// the call goes on.
bool writeStep(const std::function<void()>& step)
{
    // True means success or a No to the question, so a caller that depends on the step's result
    // has to check it itself, as compactLog does with Map.bak.
    const std::optional<vb::VbError> failure = vb::attempt(step);
    return !failure || !askAfterWriteError(*failure);
}

// --- reading ------------------------------------------------------------------

// Hides the items after the filled ones. With an empty list the first item
// of the map list stays, so the submenu never opens empty.
void hideUnfilled(ui::MenuArray& items, int filled, int firstToHide)
{
    // With no filled item and firstToHide 2 the loop starts at 2 and item 1 stays; with three
    // filled items it starts at 4.
    for (int i = std::max(filled + 1, firstToHide); i <= items.UBound(); ++i) {
        if (items.exists(i))
            items(i)->setVisible(false);
    }
}

void fillMenu(qint16 kind, const QList<RecentMapRecord>& records, const QList<int>& noted)
{
    forms::frmMDI& mdi = *frmMDI;
    // Most recent first; records of one order value in file order.
    QList<int> order = noted;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return records[a].nNummer > records[b].nNummer; });
    int count = 0;
    if (kind == RecentMap) {
        for (int i : std::as_const(order)) {
            // Counting before the test leaves count at 11 when an eleventh map ends the loop; the
            // clamp after the branches brings it back to 10.
            if (++count > 10)
                break;
            ui::MenuItem* item = mdi.mnuMapFile(count);
            showPath(item, records[i].strPath);
            item->setVisible(true);
            item->Tag = QString::number(records[i].nMapId);
        }
    } else if (kind == RecentTable) {
        // At most one database per order value, and only the open map's.
        qint16 lastOrder = 0;
        bool anyTaken = false;
        for (int i : std::as_const(order)) {
            const RecentMapRecord& record = records[i];
            // anyTaken is needed for a first record of order 0, which would otherwise equal the
            // starting lastOrder and be skipped.
            if (record.nMapId != openMapId() || (anyTaken && record.nNummer == lastOrder))
                continue;
            // Nine at most, as the Workfile line takes the item after them, at the latest the
            // tenth.
            if (++count > 9)
                break;
            anyTaken = true;
            lastOrder = record.nNummer;
            ui::MenuItem* item = mdi.mnuOverlay(count);
            showPath(item, record.strPath);
            item->setVisible(true);
            item->setEnabled(true);
        }
    } else if (kind == RecentText) {
        for (int i : std::as_const(order)) {
            if (++count > 10)
                break;
            if (!mdi.mnuRecentFile.exists(count))
                mdi.mnuRecentFile.Load(count);
            ui::MenuItem* item = mdi.mnuRecentFile(count);
            showPath(item, records[i].strPath);
            item->setVisible(true);
            item->Tag = QString::number(records[i].nMapId);
        }
    }
    count = std::min(count, 10);
    if (kind == RecentTable) {
        // Four databases put the Workfile line at item 5. After nine or more it lands on item 10:
        // a tenth database has left count at 10, and this second clamp keeps 11 from being used.
        count = std::min(count + 1, 10);
        ui::MenuItem* item = mdi.mnuOverlay(count);
        item->setCaption(ui::MenuItem::literalCaption(QStringLiteral("Workfile: ") + strMdbPath));
        item->setData(strMdbPath);
        item->setVisible(true);
        item->setEnabled(false);
        hideUnfilled(mdi.mnuOverlay, count, 1);
    } else if (kind == RecentMap) {
        hideUnfilled(mdi.mnuMapFile, count, 2);
    } else if (kind == RecentText) {
        hideUnfilled(mdi.mnuRecentFile, count, 1);
    }
}

// The records of the legacy list Tables.ini: its maps and the entry
// databases used with them, appended after the seeds.
QList<RecentMapRecord> importLegacyList(const QString& path)
{
    // A Map: line names a map and the .MDB lines after it are the databases used with it. Both map
    // counters start at 1, the seeded example map's values, and are raised before use, so the
    // first imported map gets order 2 and number 2, and later ones in the file are listed above
    // earlier ones.
    QList<RecentMapRecord> added;
    QStringList maps;
    int mapOrder = 1;
    int mapNumber = 1;
    int tableOrder = 0;
    bool skip = true;
    QString currentMap;
    for (const QString& raw : vb::readTextLines(path)) {
        const QString line = vb::Trim(raw);
        if (networkPath(line))
            continue;
        if (line.startsWith(QLatin1String("Map:"))) {
            const QString map = line.mid(4);
            if (maps.contains(map))
                continue;
            if (File_Exists(map)) {
                if (maps.size() >= kMaxNoted)
                    vb::raise(vb::err::SubscriptOutOfRange);
                ++mapOrder;
                ++mapNumber;
                // A path the log cannot hold still uses up its number, so the databases after it
                // do not fall to the map before.
                if (unstorableReason(map).isEmpty())
                    added.append({RecentMap, qint16(mapOrder), qint16(mapNumber), map});
                maps.append(map);
                currentMap = map;
                skip = false;
            } else {
                skip = true;
            }
            continue;
        }
        // Having passed this test, the line is long enough for the chopped(4) below, where
        // Plan.MDB is matched with Plan.bmp by the text before the last four characters.
        if (skip || line.right(4).compare(QLatin1String(".MDB"), Qt::CaseInsensitive) != 0)
            continue;
        // The map's own database is not listed.
        if (line.chopped(4).compare(currentMap.left(currentMap.size() - 4), Qt::CaseInsensitive) == 0
            || !File_Exists(line))
            continue;
        ++tableOrder;
        if (unstorableReason(line).isEmpty())
            added.append({RecentTable, qint16(tableOrder), qint16(mapNumber), line});
    }
    return added;
}

QList<RecentMapRecord> seedRecords()
{
    // Order 5 down to 1 puts Demo_1 at the top of the list. seed relies on the layout: the map at
    // index 0 and the databases at 1 to 5, matching their menu items.
    const QString examples = vb::ProgramFolder() + QStringLiteral("/Beispiele/");
    return {
        {RecentMap, 1, 1, examples + QStringLiteral("Karte.bmp")},
        {RecentTable, 5, 1, examples + QStringLiteral("Demo_1_Test.MDB")},
        {RecentTable, 4, 1, examples + QStringLiteral("Demo_2_Übersicht.MDB")},
        {RecentTable, 3, 1, examples + QStringLiteral("Demo_3_Eintrag_bearbeiten.MDB")},
        {RecentTable, 2, 1, examples + QStringLiteral("Demo_4_Text_Symbol.MDB")},
        {RecentTable, 1, 1, examples + QStringLiteral("Demo_5_Text_justieren.MDB")},
    };
}

// Declared early because seed and readLogInto call each other; afterSeeding stops this from going
// round again when the log is still short.
void readLogInto(qint16 kind, bool afterSeeding);

// A log of fewer than two records gets the example map and the five demo
// databases (and, once, what the legacy list holds).
void seed(qint16 kind, QList<RecentMapRecord> records)
{
    // encodeRecord raises on a path it cannot store, so such a seed, say in a program folder with
    // a character outside code page 1252, is left out of the file. The menu items further down are
    // still filled from all six.
    const QList<RecentMapRecord> seeds = seedRecords();
    QList<RecentMapRecord> stored;
    for (const RecentMapRecord& record : seeds) {
        if (unstorableReason(record.strPath).isEmpty())
            stored.append(record);
    }
    // The seeds take the first records, over whatever is there.
    for (int i = 0; i < stored.size(); ++i) {
        if (i < records.size())
            records[i] = stored[i];
        else
            records.append(stored[i]);
    }
    const QString legacy = programFile("Tables.ini");
    const bool hasLegacy = QFileInfo::exists(legacy);
    if (hasLegacy)
        records += importLegacyList(legacy);
    writeLog(records);

    forms::frmMDI& mdi = *frmMDI;
    showPath(mdi.mnuMapFile(1), seeds[0].strPath);
    mdi.mnuMapFile(1)->setVisible(true);
    mdi.mnuMapFile(1)->Tag = QStringLiteral("1");
    for (int i = 1; i <= 5; ++i)
        showPath(mdi.mnuOverlay(i), seeds[i].strPath);

    if (hasLegacy) {
        // The imported maps are in the file only, so the map menu is filled from it again; true
        // keeps this call from seeding a second time.
        readLogInto(RecentMap, true);
        return;
    }
    for (int i = 1; i <= 5; ++i)
        mdi.mnuOverlay(i)->setVisible(true);
    // As if ten items were filled.
    if (kind == RecentTable) {
        ui::MenuItem* item = mdi.mnuOverlay(10);
        item->setCaption(ui::MenuItem::literalCaption(QStringLiteral("Workfile: ") + strMdbPath));
        item->setData(strMdbPath);
        item->setVisible(true);
        item->setEnabled(false);
    }
}

void readLogInto(qint16 kind, bool afterSeeding)
{
    QList<RecentMapRecord> records;
    QList<int> noted;
    // Reading, decoding and the limit of 100 records share one attempt, so a failure in each leads
    // to the same damaged-log question and leaves the menus as they were.
    const std::optional<vb::VbError> failure = vb::attempt([&] {
        records = readLog();
        if (records.size() < 2 && !afterSeeding)
            return;
        for (int i = 0; i < records.size(); ++i) {
            if (records[i].nKind != kind)
                continue;
            if (noted.size() >= kMaxNoted)
                vb::raise(vb::err::SubscriptOutOfRange);
            noted.append(i);
        }
    });
    if (failure) {
        askAboutDamagedLog(*failure);
        return;
    }
    if (records.size() < 2 && !afterSeeding) {
        const std::optional<vb::VbError> seedFailure = vb::attempt([&] { seed(kind, records); });
        if (seedFailure)
            askAboutDamagedLog(*seedFailure);
        return;
    }
    fillMenu(kind, records, noted);
}

// --- writing ------------------------------------------------------------------

// Order numbers of a kind that reached the 16-bit limit start again from 1,
// in their order.
void renumber(QList<RecentMapRecord>& records, qint16 kind, int mapId, bool onlyMap)
{
    // Orders 32767, 5 and 900 become 3, 1 and 2: the sequence stays, the gaps go. With onlyMap
    // just the records of mapId are counted, as each map's databases have a series of their own.
    QList<int> indexes;
    for (int i = 0; i < records.size(); ++i) {
        if (records[i].nKind == kind && (!onlyMap || records[i].nMapId == mapId))
            indexes.append(i);
    }
    std::stable_sort(indexes.begin(), indexes.end(),
                     [&](int a, int b) { return records[a].nNummer < records[b].nNummer; });
    qint16 next = 0;
    for (int i : std::as_const(indexes))
        records[i].nNummer = ++next;
}

// The new log of a compaction: the ten most recent existing maps, each with
// its existing entry databases, then every existing text file.
QList<RecentMapRecord> compacted(const QList<RecentMapRecord>& records, const QList<int>& maps)
{
    QList<RecentMapRecord> result;
    int highest = 0;
    for (int i : maps)
        highest = std::max<int>(highest, records[i].nNummer);
    QStringList copied;
    int count = 0;
    // Goes down one order number at a time, so the maps come out most recent first. The eleventh
    // candidate raises count to 11, which ends the inner loop by the break and the outer by its
    // condition.
    for (int order = highest; order >= 0 && count <= 10; --order) {
        for (int i : maps) {
            const RecentMapRecord& map = records[i];
            // Counted only after these tests, so missing files, network paths and repeated paths
            // do not use up one of the ten places.
            if (map.nNummer != order || map.strPath.isEmpty() || !File_Exists(map.strPath)
                || networkPath(map.strPath) || copied.contains(map.strPath))
                continue;
            if (++count == 11)
                break;
            copied.append(map.strPath);
            RecentMapRecord copy = map;
            // The first map copied gets 9, the tenth 0. The map number is kept, since the
            // databases are tied to it.
            copy.nNummer = qint16(10 - count);
            result.append(copy);
            qint16 tableOrder = 0;
            for (const RecentMapRecord& table : records) {
                if (table.nKind != RecentTable || table.nMapId != map.nMapId || table.strPath.isEmpty()
                    || networkPath(table.strPath) || !File_Exists(table.strPath))
                    continue;
                RecentMapRecord tableCopy = table;
                tableCopy.nNummer = ++tableOrder;
                result.append(tableCopy);
            }
        }
    }
    // RecentDeleted records are copied by none of the loops, so the compaction clears them out;
    // text records keep their order numbers.
    for (const RecentMapRecord& text : records) {
        if (text.nKind == RecentText && File_Exists(text.strPath))
            result.append(text);
    }
    return result;
}

void compactLog(const QList<RecentMapRecord>& records, const QList<int>& maps)
{
    // Map.log stays untouched until the new list has been written to Map.bak; then it is renamed
    // to Map_old.log and Map.bak takes its place. The order matters, as each rename moves a file
    // to a name that the step before has freed.
    const QString bak = programFile("Map.bak");
    const QString old = programFile("Map_old.log");
    if (!writeStep([&] {
            if (QFileInfo::exists(bak))
                vb::Kill(bak);
            vb::writeFileBytes(bak, encodeLog(compacted(records, maps)));
        }))
        return;
    // A failed write followed by No also gets here; without Map.bak the log must not be moved
    // away.
    if (!QFileInfo::exists(bak))
        return;
    if (!writeStep([&] {
            if (QFileInfo::exists(old))
                vb::Kill(old);
        }))
        return;
    if (!writeStep([&] { vb::Name(mapLogPath(), old); }))
        return;
    writeStep([&] { vb::Name(bak, mapLogPath()); });
}

void removeTable(QList<RecentMapRecord>& records, const QString& path)
{
    for (RecentMapRecord& record : records) {
        // The path has to match letter for letter. The log is written before the file is deleted,
        // so a user who leaves at a failed write keeps the database.
        if (record.nKind == RecentTable && record.nMapId == openMapId() && record.strPath == path) {
            record.nKind = RecentDeleted;
            if (!writeStep([&] { writeLog(records); }))
                return;
            // The database goes; a failure to delete it is ignored.
            vb::ignoreErrors([&] { vb::Kill(path); });
            return;
        }
    }
    qint16 highest = 0;
    for (const RecentMapRecord& record : records) {
        if (record.nKind == RecentTable && record.nMapId == openMapId())
            highest = std::max(highest, record.nNummer);
    }
    if (highest >= kMaxOrder) {
        renumber(records, RecentTable, openMapId(), true);
        highest = 0;
        for (const RecentMapRecord& record : records) {
            if (record.nKind == RecentTable && record.nMapId == openMapId())
                highest = std::max(highest, record.nNummer);
        }
    }
    // Reached when the open map has no such database listed: the removal is noted as a record of
    // its own and no file is deleted.
    records.append({RecentDeleted, qint16(highest + 1), qint16(openMapId()), path});
    writeStep([&] { writeLog(records); });
}

void sayNotRecorded(const QString& reason)
{
    if (frmMDI.loaded())
        frmMDI->InfoBar->setPanelText(1, reason);
}

}  // namespace

// --- records ------------------------------------------------------------------

QString unstorableReason(const QString& path)
{
    // Code page 1252 takes one byte per character, so once this test is passed the length in
    // characters is also the length in bytes that the record's path field must hold.
    qsizetype bad = -1;
    if (!vb::cp1252::canEncode(path, &bad))
        return QStringLiteral("Nicht in die Liste der zuletzt geöffneten Dateien eingetragen: der Pfad enthält "
                              "das Zeichen \"%1\", das die Liste nicht speichern kann.")
            .arg(path.at(bad));
    if (path.size() > kRecentPathSize)
        return QStringLiteral("Nicht in die Liste der zuletzt geöffneten Dateien eingetragen: der Pfad ist "
                              "länger als %1 Zeichen.")
            .arg(kRecentPathSize);
    return {};
}

QByteArray encodeRecord(const RecentMapRecord& record)
{
    // Refuses rather than cuts: a shortened path would name another file, and the padding below
    // needs a count that is not negative.
    if (!unstorableReason(record.strPath).isEmpty())
        vb::raise(vb::err::InvalidCall, unstorableReason(record.strPath));
    QByteArray bytes;
    bytes.reserve(kRecentRecordSize);
    putInt16(bytes, record.nKind);
    putInt16(bytes, record.nNummer);
    putInt16(bytes, record.nMapId);
    QByteArray path = vb::cp1252::encode(record.strPath);
    // Spaces fill the field to its full width, as decodeLog finds records by their fixed size;
    // decodeRecord trims them off.
    path.append(QByteArray(kRecentPathSize - path.size(), ' '));
    bytes.append(path);
    return bytes;
}

RecentMapRecord decodeRecord(const char* data)
{
    RecentMapRecord record;
    record.nKind = int16At(data);
    record.nNummer = int16At(data + 2);
    record.nMapId = int16At(data + 4);
    record.strPath = vb::Trim(vb::cp1252::decode(QByteArrayView(data + 6, kRecentPathSize)));
    return record;
}

QList<RecentMapRecord> decodeLog(const QByteArray& bytes)
{
    // A remainder means that the last record is cut short. An empty file passes and gives an empty
    // list.
    if (bytes.size() % kRecentRecordSize != 0)
        vb::raise(62, QStringLiteral("Die Datei endet mitten in einem Eintrag: %1 Bytes sind kein Vielfaches "
                                     "von %2.")
                          .arg(bytes.size())
                          .arg(kRecentRecordSize));
    QList<RecentMapRecord> records;
    records.reserve(bytes.size() / kRecentRecordSize);
    for (qsizetype at = 0; at < bytes.size(); at += kRecentRecordSize) {
        RecentMapRecord record = decodeRecord(bytes.constData() + at);
        // One unknown kind rejects the whole log, so a later rewrite never starts from records
        // that were not understood.
        if (record.nKind != RecentMap && record.nKind != RecentTable && record.nKind != RecentText
            && record.nKind != RecentDeleted)
            vb::raise(13, QStringLiteral("Eintrag %1 hat die unbekannte Art %2.")
                              .arg(at / kRecentRecordSize + 1)
                              .arg(record.nKind));
        records.append(std::move(record));
    }
    return records;
}

QByteArray encodeLog(const QList<RecentMapRecord>& records)
{
    QByteArray bytes;
    bytes.reserve(records.size() * kRecentRecordSize);
    for (const RecentMapRecord& record : records)
        bytes.append(encodeRecord(record));
    return bytes;
}

QString mapLogPath()
{
    return programFile("Map.log");
}

int openMapId()
{
    return g_openMapId;
}

void setOpenMapId(int id)
{
    g_openMapId = id;
}

int loggedMapId(const QString& path)
{
    // The first record in file order counts, compared letter for letter; 0 stands for no match as
    // well as for a log that cannot be read.
    int id = 0;
    vb::ignoreErrors([&] {
        for (const RecentMapRecord& record : readLog()) {
            if (record.nKind == RecentMap && record.strPath == path) {
                id = record.nMapId;
                return;
            }
        }
    });
    return id;
}

bool loggedWithOpenMap(const QString& path)
{
    // Compares by SameFile instead of by text, unlike loggedMapId; a log that cannot be read
    // counts as not listed.
    bool listed = false;
    vb::ignoreErrors([&] {
        for (const RecentMapRecord& record : readLog())
            listed = listed
                || (record.nKind == RecentTable && record.nMapId == openMapId() && SameFile(record.strPath, path));
    });
    return listed;
}

// --- the two operations ---------------------------------------------------------

void Read_MapLog(qint16 nKind)
{
    readLogInto(nKind, false);
    // The refilled list may have brought the open map to another item.
    if (nKind == RecentMap)
        vb::ignoreErrors([] { tickOpenMap(frmMDI->Karte); });
}

void tickOpenMap(bool mapOpen)
{
    ui::MenuArray& items = frmMDI->mnuMapFile;
    for (int i = items.LBound(); i <= items.UBound(); ++i) {
        if (!items.exists(i))
            continue;
        ui::MenuItem* item = items(i);
        QString path = item->data().toString();
        if (!path.isEmpty() && !path.contains(QLatin1Char('/')))
            path = vb::inProgramFolder(path);
        // A new blank map, or one opened by other means, is in no item.
        item->setChecked(mapOpen && !path.isEmpty() && !strMapPath.isEmpty() && SameFile(path, strMapPath));
    }
}

void Write_MapLog(const QString& strPath, qint16 nKind)
{
    // A log that cannot be read gets the question of the writing, a damaged
    // one the question of the reading; either way nothing is written.
    QByteArray bytes;
    if (const std::optional<vb::VbError> failure = vb::attempt([&] { bytes = readLogBytes(); })) {
        askAfterWriteError(*failure);
        return;
    }
    QList<RecentMapRecord> records;
    if (const std::optional<vb::VbError> failure = vb::attempt([&] { records = decodeLog(bytes); })) {
        askAboutDamagedLog(*failure);
        return;
    }

    const QString reason = unstorableReason(strPath);
    // A path that cannot be stored cannot be in the log, so there is nothing to remove for it.
    if (nKind == RecentDeleted) {
        if (reason.isEmpty())
            removeTable(records, strPath);
        return;
    }

    // The scan: highest order (and, for maps, highest map number) of the
    // kind, and the first match.
    int highest = 0;
    int highestMapId = 0;
    int match = -1;
    QList<int> maps;
    bool listFull = false;
    for (int i = 0; i < records.size(); ++i) {
        const RecentMapRecord& record = records[i];
        // Taken before the kind filter: a number used only by a database or a deleted record must
        // not go to a new map either.
        highestMapId = std::max<int>(highestMapId, record.nMapId);
        if (record.nKind != nKind)
            continue;
        if (nKind == RecentTable && record.nMapId != openMapId())
            continue;
        highest = std::max<int>(highest, record.nNummer);
        if (nKind == RecentMap) {
            // The question comes once. After No the scan goes on for the highest order and the
            // match, but maps keeps its first 100 entries, and a compaction considers no others
            // except a map added below.
            if (maps.size() >= kMaxNoted && !listFull) {
                listFull = true;
                if (askAfterWriteError(vb::makeError(vb::err::SubscriptOutOfRange)))
                    return;
            }
            if (!listFull)
                maps.append(i);
        }
        // For a map, a record with the open map's number matches whatever its path, so openMapId
        // must already fit the map being logged, or be 0 when its number is not known. The first
        // match in file order counts.
        if (match < 0
            && ((nKind == RecentMap && record.nMapId == openMapId()) || record.strPath == strPath))
            match = i;
    }
    const qsizetype mapsBefore = maps.size();

    if (!reason.isEmpty()) {
        // Not recorded; a new map still takes a number of its own, so its
        // databases are not listed under another map.
        if (nKind == RecentMap && match < 0) {
            // With 7 as the highest number in the log and 8 already given to a map that could not
            // be recorded, the next is 9.
            g_lastIssuedMapId = std::max(highestMapId, g_lastIssuedMapId) + 1;
            setOpenMapId(g_lastIssuedMapId);
        }
        sayNotRecorded(reason);
        return;
    }

    // highest + 1 would no longer fit 16 bits. The rescan is needed because highest still holds
    // the old value; with 30 maps it finds 30, and the next order is 31.
    if (highest >= kMaxOrder) {
        renumber(records, qint16(nKind), openMapId(), nKind == RecentTable);
        highest = 0;
        for (const RecentMapRecord& record : records) {
            if (record.nKind == nKind && (nKind != RecentTable || record.nMapId == openMapId()))
                highest = std::max<int>(highest, record.nNummer);
        }
    }

    if (match >= 0) {
        // A map opened by its path takes the number the log has for it, so
        // the databases used with it stay listed under it.
        if (nKind == RecentMap)
            setOpenMapId(records[match].nMapId);
        // A record already at the top needs no write. Otherwise it takes highest + 1: with orders
        // 3, 5 and 9, reopening the first gives it 10.
        if (records[match].nNummer < highest) {
            records[match].nNummer = qint16(highest + 1);
            if (!writeStep([&] { writeLog(records); }))
                return;
        }
    } else {
        if (nKind == RecentMap) {
            // The number has to be set before the record is built, which takes its nMapId from
            // openMapId; a database or text record gets the number of the map open now.
            g_lastIssuedMapId = std::max(highestMapId, g_lastIssuedMapId) + 1;
            setOpenMapId(g_lastIssuedMapId);
        }
        records.append({nKind, qint16(highest + 1), qint16(openMapId()), strPath});
        // Its index joins maps so that a compaction can keep the map just opened.
        if (nKind == RecentMap)
            maps.append(int(records.size() - 1));
        if (!writeStep([&] { writeLog(records); }))
            return;
    }

    // Runs last because it builds the new file from the records in memory, which by now include
    // the change made above. The map just added is not in mapsBefore, so the scan itself must have
    // found at least 21.
    if (nKind == RecentMap && mapsBefore > 20)
        compactLog(records, maps);
}

}  // namespace doc
