#include "document/EntryDatabase.h"

#include "common/ProtectedFiles.h"
#include "coordinates/GridMenus.h"
#include "document/BackupFiles.h"
#include "document/CopySlot.h"
#include "document/CurrentRow.h"
#include "document/FileUtils.h"
#include "document/MapDocument.h"
#include "document/RecentMaps.h"
#include "document/TextHelpers.h"
#include "entries/EntryAttributes.h"
#include "entries/LinesAreas.h"
#include "mainwindow/Settings.h"
#include "mainwindow/ToolbarActions.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/Zoom.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Engine.h"
#include "platform/dao/TempFiles.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"
#include "printing/Printer.h"
#include "table/EntryLists.h"
#include "table/Tbl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace doc {

dao::Database dbMap;
dao::Recordset rsMapData;
int nMapWidth = 0;
int nMapHeight = 0;
bool bGridShow = false;
double dDruckfaktor = 0;
double dSchriftFaktor = 0;

namespace detail {
void (*replaceStepHook)(const char* step) = nullptr;
}  // namespace detail

// A path of more than 30 characters as the header row keeps it: its first
// 3 characters, "..." and its last 23.
QString shortMapPath(const QString& path)
{
    if (path.size() <= 30)
        return path;
    return path.left(3) + QStringLiteral("...") + path.right(23);
}

namespace {

// The save target last refused, so that its message is shown once.
QString g_refusedTarget;
// Save targets chosen in this run ("Sichern als", a load), each with the entry
// database it was chosen for: these are written without a question.
QSet<QString> g_chosenTargets;
// Save targets the user kept unchanged on closing a map, each with its entry
// database: asked about before the next write, whatever else lets it be
// silent. Kept in the settings ("SNZ:" lines), so that the next run asks too.
QSet<QString> g_declinedTargets;
bool g_declinedRead = false;
// This opening's answers to the question whether a save target that was not
// chosen in this run may be written.
QHash<QString, bool> g_targetAnswers;
// A faulty table is being restored from the working copy: the reopening
// inside the restore must not restore again.
bool g_restoringFaulty = false;
// The reopening inside a restore found the table faulty and replaced it.
bool g_restoreFoundFaulty = false;
// The user gave up changes that could not be committed; the next closing asks no more.
bool g_commitGivenUp = false;
// The working copies taken in this run.
unsigned g_workingCopiesTaken = 0;
// The last attempt to take the working copy wrote it.
bool g_workingCopyCurrent = false;
// Attempts to take it: an offer after the same attempt names the same copy.
unsigned g_copyAttempts = 0;
// "Rückgängig" restored the table after the working copy was taken: the copy
// holds what the undo took back.
bool g_undoneSinceCopy = false;
// A write without an undo copy of its own (withdrawUndo) came after the
// working copy: restoring the copy takes that write back too.
bool g_writtenSinceCopy = false;
// The command whose undo record took the working copy numbered
// g_copyCommandCopy: restoring that copy takes the command back too.
QString g_copyCommand;
unsigned g_copyCommandCopy = 0;

const bool entryDatabaseRegistered = vb::registerSharedState([] {
    strMdbPath.clear();
    dbMap = dao::Database();
    rsMapData = dao::Recordset();
    nMapWidth = 0;
    nMapHeight = 0;
    bGridShow = false;
    dDruckfaktor = 0;
    dSchriftFaktor = 0;
    g_refusedTarget.clear();
    g_chosenTargets.clear();
    g_declinedTargets.clear();
    g_declinedRead = false;
    g_targetAnswers.clear();
    g_restoringFaulty = false;
    g_restoreFoundFaulty = false;
    g_workingCopiesTaken = 0;
    g_workingCopyCurrent = false;
    g_copyAttempts = 0;
    g_undoneSinceCopy = false;
    g_writtenSinceCopy = false;
    g_copyCommand.clear();
    g_copyCommandCopy = 0;
    g_commitGivenUp = false;
});

using vb::CR;

// "Programmfehler  3 beim Lesen der Tabelle."
QString openingTitle()
{
    return vb::LoadResString(87) + vb::Str(3) + vb::LoadResString(3);
}

QString saveTitle()
{
    return vb::LoadResString(232);
}

QString inFolder(const QString& path)
{
    return path.contains(QLatin1Char('/')) ? path : vb::inProgramFolder(path);
}

bool pathExists(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

void fieldSet(dao::Recordset& rs, const char* field, const QVariant& value)
{
    rs.Fields(QString::fromUtf8(field)) = value;
}

QVariant fieldGet(const dao::Recordset& rs, const char* field)
{
    return rs.Fields(QString::fromUtf8(field)).Value();
}

// Reading a Null into text or a number is the runtime's error 94.
QVariant notNull(const QVariant& value)
{
    if (dao::types::isNull(value))
        throw vb::VbError(vb::err::InvalidUseOfNull, vb::errorText(vb::err::InvalidUseOfNull));
    return value;
}

forms::Tbl& table()
{
    return *Tbl;
}

// Asks until the commit succeeds or the user cancels; `closing` tells what
// Cancel means: at closing the changes are given up, while the program
// waits they stay held and the layer keeps trying. False after Cancel.
// The changes SQLite gave up with a failed commit (a full disk): no retry
// brings them back, so the message says so and offers none, and the table
// and the map show again what the file holds.
// While the table closes there is nothing left to show again.
void reportLostChanges(const QString& path, const vb::VbError& failure, bool closing)
{
    QString text = QStringLiteral("Die letzten Änderungen der Karteneinträge konnten nicht in die Datei geschrieben "
                                  "werden:")
        + CR + path + CR + failure.description();
    if (!closing)
        text += CR + CR + QStringLiteral("Die Tabelle zeigt wieder, was die Datei enthält.");
    vb::MsgBox(text, ui::vbOKOnly + ui::vbExclamation, saveTitle());
    if (!closing)
        Reread_Tabelle();
}

bool askUntilCommitted(const QString& path, std::optional<vb::VbError> failure, bool closing)
{
    while (failure) {
        if (!dao::HasUncommittedChanges(path)) {
            reportLostChanges(path, *failure, closing);
            return false;
        }
        const int answer = vb::MsgBox(
            QStringLiteral("Die letzten Änderungen der Karteneinträge konnten nicht in die Datei geschrieben "
                           "werden:")
                + CR + path + CR + failure->description() + CR + CR
                + QStringLiteral("Wiederholen: erneut versuchen, z. B. nachdem Speicherplatz freigegeben oder die "
                                 "Datei in einem anderen Programm geschlossen wurde.")
                + CR
                + (closing ? QStringLiteral("Abbrechen: diese Änderungen gehen verloren.")
                           : QStringLiteral("Abbrechen: das Programm versucht es im Hintergrund weiter; spätestens "
                                            "beim Schließen der Karte werden Sie erneut gefragt.")),
            ui::vbRetryCancel + ui::vbExclamation, saveTitle());
        if (answer != ui::vbRetry)
            return false;
        failure = vb::attempt([&] { dao::FlushDatabase(path); });
    }
    return true;
}

const bool commitHandlerSet = [] {
    dao::SetCommitFailureHandler(
        [](const QString& path, const vb::VbError& failure) { askUntilCommitted(path, failure, false); });
    return true;
}();

// What the entry database still holds uncommitted must reach the file before
// it is closed: closing gives up a commit that fails (a full disk, another
// program holding the file), and with it the last changes. The user may
// retry until it succeeds; only Cancel gives the changes up, knowingly.
bool commitBeforeClosing()
{
    if (!dbMap.isOpen())
        return true;
    // Given up just now (Commit_Tabelle): the closing that follows asks no more.
    if (std::exchange(g_commitGivenUp, false))
        return false;
    return askUntilCommitted(dbMap.Name(), Flush_Tabelle(), true);
}

void closeSharedObjects()
{
    commitBeforeClosing();
    vb::ignoreErrors([] { rsMapData.Close(); });
    vb::ignoreErrors([] { dbMap.Close(); });
    if (Tbl.loaded())
        vb::ignoreErrors([] {
            dao::Database db = Tbl->Data1->database();
            if (db)
                db.Close();
        });
}

void setToolbarTableTag(const QString& tag)
{
    // The button exists only in some toolbar layouts.
    vb::ignoreErrors([&] { frmMDI->Toolbar1->Buttons(QStringLiteral("Tbl")).setTag(tag); });
}

// A free name in the folder of `near` for a file that will replace it.
QString temporaryBeside(const QString& near)
{
    return dao::TemporaryBeside(near, "replace");
}

// Renames a finished file over the target once it reads as an entry table
// (source names where it came from, for the message). A file in another
// file system is copied beside the target first, so the rename stays atomic.
void renameChecked(const QString& file, const QString& linkOrTarget, const QString& source, bool needHeaderRow)
{
    const QString target = dao::ReplaceTarget(linkOrTarget);
    if (detail::replaceStepHook)
        detail::replaceStepHook("copied");
    if (!Is_EntryDatabase(file, needHeaderRow))
        throw vb::VbError(dao::err::Corrupt,
                          QStringLiteral("Die Kopie von %1 ist keine lesbare Tabelle der Karteneinträge.").arg(source));
    if (std::rename(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) == 0)
        return;
    if (errno == EXDEV) {
        dao::CopyDatabaseFile(file, target);
        QFile::remove(file);
        return;
    }
    throw vb::VbError(vb::err::PathFileAccess, QStringLiteral("%1 kann nicht ersetzt werden: %2")
                                                   .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
}

// A temporary file that goes unless the work reached its end (path cleared).
struct RemoveUnlessKept {
    QString path;
    ~RemoveUnlessKept()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

// Compacts source into target, which may exist: the copy is made beside the
// target, checked to be an entry database and renamed over the target, so
// the target stays whole until its replacement is complete.
void replaceByCompacting(const QString& source, const QString& linkOrTarget, bool needHeaderRow)
{
    // Made beside the file a link points to, so the rename stays in its file system.
    const QString target = dao::ReplaceTarget(linkOrTarget);
    const QString temp = temporaryBeside(target);
    RemoveUnlessKept cleanup{temp};
    dao::CompactDatabase(source, temp);
    renameChecked(temp, target, source, needHeaderRow);
    cleanup.path.clear();
}

QString recordPath()
{
    return WorkingCopyPath() + QStringLiteral(".origin");
}

// A file as a key: its canonical path, or for a file that does not exist yet
// its clean absolute path.
QString fileKey(const QString& path)
{
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}

QString targetKey(const QString& source, const QString& target)
{
    return fileKey(source) + QLatin1Char('\n') + fileKey(target);
}

// Reads a database file opened read-only for the moment; every failure is ignored.
void readDatabase(const QString& path, const std::function<void(dao::Database&)>& read)
{
    vb::ignoreErrors([&] {
        dao::Database db = dao::OpenDatabase(path, true);
        struct Closer {
            dao::Database& db;
            ~Closer() { vb::ignoreErrors([&] { db.Close(); }); }
        } closer{db};
        read(db);
    });
}

// The header row's Schrift of an entry database; "" when it cannot be read.
QString headerMapOf(const QString& path)
{
    QString schrift;
    readDatabase(path, [&](dao::Database& db) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("MapData"));
        if (rs.RecordCount() == 0)
            return;
        rs.MoveFirst();
        const QVariant value = fieldGet(rs, "Schrift");
        if (!dao::types::isNull(value))
            schrift = value.toString();
    });
    return schrift;
}

const QStringList& mapEndings()
{
    static const QStringList endings{QStringLiteral("bmp"), QStringLiteral("rle"), QStringLiteral("jpg"),
                                     QStringLiteral("gif"), QStringLiteral("wmf")};
    return endings;
}

}  // namespace

QString OwnTableEntry(dao::Recordset& rs)
{
    int size = 255;
    vb::ignoreErrors([&] { size = rs.Fields(QStringLiteral("Eintrag")).Size(); });
    return strMdbPath.size() <= size ? strMdbPath : QStringLiteral("");
}

QString SaveTargetOf(const QString& entry)
{
    if (entry.isEmpty() || QDir::isAbsolutePath(entry) || entry.contains(QLatin1Char('\\'))
        || (entry.size() >= 2 && entry.at(1) == QLatin1Char(':')))
        return entry;
    return QDir::cleanPath(QFileInfo(strMapPath).absoluteDir().absoluteFilePath(entry));
}

QString Check_ProtectedTarget(const QString& target)
{
    if (Is_BackupName(target))
        return QStringLiteral("Diese Datei ist eine Sicherungskopie; Sicherungskopien werden beim Sichern nie "
                              "überschrieben.");
    const QFileInfo fi(target);
    const QDir folder(fi.absolutePath());
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        const QFileInfo picture(folder.absoluteFilePath(name));
        if (picture.completeBaseName() == fi.completeBaseName()
            && mapEndings().contains(picture.suffix().toLower()))
            return QStringLiteral("Diese Datei ist die Tabelle der Karte ") + picture.absoluteFilePath()
                + QStringLiteral(".");
    }
    if (pathExists(target)) {
        // The header keeps the map's path, shortened; its last part is the map's name.
        const QString schrift = headerMapOf(target);
        const QString name = schrift.mid(std::max(schrift.lastIndexOf(QLatin1Char('/')),
                                                  schrift.lastIndexOf(QLatin1Char('\\')))
                                         + 1);
        // A header this program wrote holds the map's whole path, or its
        // shortened form: that names one map, and another map of the same
        // name (a copy in another folder) is not it. A header of another
        // kind (a relative path) is read by the name alone.
        const bool written = schrift.startsWith(QLatin1Char('/'));
        const bool sameMap = !written ? strMapPath.toUpper().contains(name.toUpper())
                                      : schrift.compare(shortMapPath(strMapPath), Qt::CaseInsensitive) == 0
                                            || (!schrift.contains(QLatin1String("...")) && SameFile(schrift, strMapPath));
        if (mapEndings().contains(QFileInfo(name).suffix().toLower()) && !sameMap)
            return QStringLiteral("Diese Tabelle gehört zur Karte ") + schrift + QStringLiteral(".");
    }
    return {};
}

namespace {

const QString kDeclinedKey = QStringLiteral("SNZ:");

QSet<QString>& declinedTargets()
{
    if (std::exchange(g_declinedRead, true))
        return g_declinedTargets;
    vb::ignoreErrors([] {
        for (const QString& line : mainwindow::iniLines()) {
            const qsizetype at = line.indexOf(kDeclinedKey);
            if (at < 0)
                continue;
            const QStringList pair = line.mid(at + kDeclinedKey.size()).trimmed().split(QLatin1Char('\t'));
            if (pair.size() == 2)
                g_declinedTargets.insert(pair[0] + QLatin1Char('\n') + pair[1]);
        }
    });
    return g_declinedTargets;
}

// A settings file that cannot be written keeps the answer for this run only.
void storeDeclinedTargets()
{
    QStringList lines;
    // A colon in a path could read as another setting's key ("FL:") there.
    for (const QString& key : std::as_const(g_declinedTargets))
        if (vb::cp1252::canEncode(key) && !key.contains(QLatin1Char(':')))
            lines << QString(key).replace(QLatin1Char('\n'), QLatin1Char('\t'));
    lines.sort();
    vb::ignoreErrors([&] { mainwindow::Set_IniLines(kDeclinedKey, lines); });
}

void forgetDeclined(const QString& key)
{
    if (declinedTargets().remove(key))
        storeDeclinedTargets();
}

}  // namespace

void Note_SaveTargetChosen(const QString& target)
{
    const QString key = targetKey(EntryDatabasePath(), target);
    g_chosenTargets.insert(key);
    forgetDeclined(key);
}

void Note_SaveTargetDeclined()
{
    if (!Tbl.loaded())
        return;
    const QString target = Tbl->DBGrid1->Caption();
    const QString source = EntryDatabasePath();
    QStringList keys;
    if (!target.isEmpty() && !SameFile(source, target))
        keys << targetKey(source, target);
    // A target answered "Nein" in this opening: the caption names the map's
    // own table, the header still the target.
    const QString ownPrefix = fileKey(source) + QLatin1Char('\n');
    for (auto it = g_targetAnswers.cbegin(); it != g_targetAnswers.cend(); ++it)
        if (!it.value() && it.key().startsWith(ownPrefix))
            keys << it.key();
    bool added = false;
    for (const QString& key : std::as_const(keys))
        if (!declinedTargets().contains(key)) {
            g_declinedTargets.insert(key);
            added = true;
        }
    if (added)
        storeDeclinedTargets();
}

void Forget_SaveTargetAnswers()
{
    g_targetAnswers.clear();
}

void Take_WorkingCopy(const QString& source)
{
    // Until it is written, the copy there is an older one (or none).
    g_workingCopyCurrent = false;
    ++g_copyAttempts;
    const QString record = recordPath();
    const QString target = dao::ReplaceTarget(WorkingCopyPath());
    // The new copy is made complete first: a failure (a full disk) leaves the
    // old copy and its record together, so undo still works.
    const QString temp = temporaryBeside(target);
    RemoveUnlessKept cleanup{temp};
    dao::CompactDatabase(source, temp);
    // The record goes before the copy is replaced, so it never names the
    // source of another copy; a failed replacement puts it back.
    const QByteArray oldRecord = pathExists(record) ? vb::readFileBytes(record) : QByteArray();
    if (pathExists(record) && !QFile::remove(record))
        throw vb::VbError(vb::err::PathFileAccess,
                          QStringLiteral("%1 kann nicht gelöscht werden.").arg(record));
    const QString undoGone = CR + record + CR
        + QStringLiteral("Die Arbeitskopie TEMP.MDB kann nicht mehr für \"Rückgängig\" verwendet werden.");
    if (auto e = vb::attempt([&] { renameChecked(temp, target, source, false); })) {
        if (!oldRecord.isEmpty() && vb::attempt([&] { vb::writeFileBytes(record, oldRecord); }))
            throw vb::VbError(e->number(), e->description() + undoGone, e->source());
        throw *e;
    }
    cleanup.path.clear();
    QString canonical = QFileInfo(source).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QFileInfo(source).absoluteFilePath();
    if (auto e = vb::attempt([&] { vb::writeFileBytes(record, canonical.toUtf8() + '\n'); }))
        throw vb::VbError(e->number(), e->description() + undoGone, e->source());
    ++g_workingCopiesTaken;
    g_workingCopyCurrent = true;
    g_undoneSinceCopy = false;
    g_writtenSinceCopy = false;
}

// --- the undo record ------------------------------------------------------------

namespace {

// A record with the file that holds its copy and the database it came from.
struct HeldUndo {
    UndoRecord record;
    QString source;
    int slot = 0;  // its file: UndoCopyPath(slot)
    unsigned attempt = 0;  // the copy attempt it was made after
};

HeldUndo g_undo;
// Every table's count of written rows when the record was made: what the
// command changed after. Only the rows: the connection's schema version also
// moves when a stored query is saved, which changes no entry.
using TableStamps = std::vector<std::pair<QString, std::pair<const void*, quint64>>>;
TableStamps g_offerStamps;

TableStamps tableStamps()
{
    TableStamps out;
    vb::ignoreErrors([&] {
        if (!dbMap || !dbMap.isOpen())
            return;
        // The stored queries (a selection saves its statement) are no entries.
        for (const dao::TableDef& def : dbMap.TableDefs())
            if (!def.isSystem() && !def.name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)) {
                const dao::TableStamp stamp = dbMap.ChangeStamp(def.name);
                out.emplace_back(def.name, std::pair<const void*, quint64>(stamp.source.get(), stamp.rows));
            }
    });
    return out;
}
// The record before the last offer, until the next one (cancelUndoOffer).
std::optional<HeldUndo> g_undoBefore;
unsigned g_undoSerial = 0;
unsigned g_undosRun = 0;
// Windows told when a restore put an older table back (onTableRestored).
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> g_restoreListeners;

const bool g_undoRegistered = vb::registerSharedState([] {
    g_undo = HeldUndo();
    g_undoBefore.reset();
    g_undoSerial = 0;
    g_undosRun = 0;
    g_offerStamps.clear();
    g_restoreListeners.clear();
});


void removeUndoCopy(int slot)
{
    QFile::remove(UndoCopyPath(slot));
}

// The working copy as it stands now, under the record's own name: a hard
// link where the file system has them (the working copy is only ever
// replaced by a rename, never written in place), a copy otherwise.
bool keepWorkingCopy(const QString& to)
{
    QFile::remove(to);
    // The file itself when TEMP.MDB is a link: the link's target is what the next copy replaces.
    QString from = WorkingCopyPath();
    vb::ignoreErrors([&] { from = dao::ReplaceTarget(from); });
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (QFile::copy(from, to))
        return true;
    QFile::remove(to);
    return false;
}

void tellTableRestored()
{
    std::erase_if(g_restoreListeners, [](const auto& l) { return l.first.isNull(); });
    const auto listeners = g_restoreListeners;
    for (const auto& [window, tell] : listeners)
        if (window)
            tell();
}

void showUndo()
{
    if (!frmMDI.loaded())
        return;
    const UndoRecord& r = g_undo.record;
    frmMDI->mnuReset->setCaption(r.command.isEmpty() ? QStringLiteral("Rückgängig")
                                                     : QStringLiteral("Rückgängig: ") + r.command);
    frmMDI->mnuReset->setEnabled(r.ready);
}

}  // namespace

// Two files take turns, so the record before an offer keeps its copy.
QString UndoCopyPath(int slot)
{
    return ownfiles::undoCopyPath(slot);
}

void onTableRestored(QObject* window, std::function<void()> tell)
{
    g_restoreListeners.emplace_back(window, std::move(tell));
}

const UndoRecord& undoRecord()
{
    return g_undo.record;
}

void offerUndo(const QString& command)
{
    if (!frmMDI.loaded())
        return;
    UndoRecord& r = g_undo.record;
    if (g_undo.attempt == g_copyAttempts) {
        // No copy since the last record: this command took its copy through
        // another one (Move_Eintrag), whose record becomes this command's.
        // A record used up or withdrawn since leaves nothing to name.
        if (r.ready) {
            r.command = command;
            if (g_copyCommandCopy == r.copy)
                g_copyCommand = command;
        } else {
            r.command.clear();
        }
        r.serial = ++g_undoSerial;
        showUndo();
        return;
    }
    g_undoBefore = g_undo;
    HeldUndo next;
    next.slot = 1 - g_undo.slot;
    next.record.serial = ++g_undoSerial;
    next.record.copy = g_workingCopiesTaken;
    next.attempt = g_copyAttempts;
    // Without a copy of the table from before this command nothing restores it.
    next.record.ready = g_workingCopyCurrent && keepWorkingCopy(UndoCopyPath(next.slot));
    if (next.record.ready) {
        next.record.command = command;
        next.source = WorkingCopySource();
        g_copyCommand = command;
        g_copyCommandCopy = next.record.copy;
    } else {
        removeUndoCopy(next.slot);
    }
    g_undo = next;
    g_offerStamps = tableStamps();
    showUndo();
}

bool tableChangedSinceOffer()
{
    const TableStamps now = tableStamps();
    if (!now.empty() && now == g_offerStamps)
        return false;
    // Rows were written: whether they differ from the record's copy (a move
    // by nothing, a group moved by no pixel writes the values they held).
    if (now.empty() || !g_undo.record.ready)
        return true;
    bool same = false;
    vb::ignoreErrors([&] { same = dbMap.SameRowsAs(UndoCopyPath(g_undo.slot)); });
    return !same;
}

void cancelUndoOffer()
{
    if (!g_undoBefore)
        return;
    // The command changed nothing: restoring its copy takes nothing of it back.
    if (g_undo.record.copy == g_copyCommandCopy)
        g_copyCommand.clear();
    if (g_undo.slot != g_undoBefore->slot)
        removeUndoCopy(g_undo.slot);
    g_undo = *g_undoBefore;
    g_undoBefore.reset();
    showUndo();
}

namespace {
int g_withdrawalsHeld = 0;
bool g_withdrawalPending = false;
const bool g_withdrawalsRegistered = vb::registerSharedState([] {
    g_withdrawalsHeld = 0;
    g_withdrawalPending = false;
});
}  // namespace

UndoWithdrawalsHeld::UndoWithdrawalsHeld()
{
    ++g_withdrawalsHeld;
}

UndoWithdrawalsHeld::~UndoWithdrawalsHeld()
{
    if (--g_withdrawalsHeld > 0 || !std::exchange(g_withdrawalPending, false))
        return;
    withdrawUndo();
}

void UndoWithdrawalsHeld::dropWithdrawal()
{
    g_withdrawalPending = false;
}

void withdrawUndo()
{
    if (g_withdrawalsHeld > 0) {
        g_withdrawalPending = true;
        return;
    }
    g_writtenSinceCopy = true;
    g_undoBefore.reset();
    removeUndoCopy(0);
    removeUndoCopy(1);
    const int slot = g_undo.slot;
    g_undo = HeldUndo();
    g_undo.slot = slot;
    g_undo.attempt = g_copyAttempts;
    g_undo.record.serial = ++g_undoSerial;
    // Called after the write it answers: the item's caption failing to
    // follow is no failure of that write.
    vb::ignoreErrors([] { showUndo(); });
}

namespace {
// The record serial at the start of every UndoOfferScope alive, innermost last.
std::vector<unsigned> g_offerScopes;
const bool g_offerScopesRegistered = vb::registerSharedState([] { g_offerScopes.clear(); });
}  // namespace

namespace detail {
void enterOfferScope(unsigned serial)
{
    g_offerScopes.push_back(serial);
}

void leaveOfferScope()
{
    if (!g_offerScopes.empty())
        g_offerScopes.pop_back();
}
}  // namespace detail

WriteWithoutUndo::WriteWithoutUndo()
    : serial_(g_undo.record.serial), stamps_(tableStamps())
{
}

WriteWithoutUndo::~WriteWithoutUndo()
{
    // An offer or a withdrawal meanwhile has dealt with the record already.
    if (g_undo.record.serial != serial_)
        return;
    // The command around it offered its own record: the write is part of it.
    if (!g_offerScopes.empty() && g_offerScopes.back() != serial_ && g_undo.record.ready)
        return;
    if (tableStamps() != stamps_)
        withdrawUndo();
}

unsigned WorkingCopiesTaken()
{
    return g_workingCopiesTaken;
}

// --- the copy slot (CopySlot.h) ---------------------------------------------------

namespace {

CopySlot g_copySlot;

const bool g_copySlotRegistered = vb::registerSharedState([] { g_copySlot = CopySlot(); });

void clearCopySlotOfOpenMap()
{
    if (g_copySlot.map != strMapPath)
        return;
    g_copySlot.bookmark.clear();
    g_copySlot.map.clear();
}

}  // namespace

const CopySlot& copySlot()
{
    return g_copySlot;
}

void setCopySlot(const QString& bookmark)
{
    g_copySlot.bookmark = bookmark;
    g_copySlot.map = strMapPath;
    g_copySlot.copies = WorkingCopiesTaken();
}

void moveCopySlot(const QString& bookmark)
{
    if (bookmark == g_copySlot.bookmark)
        return;
    g_copySlot.bookmark = bookmark;
    g_copySlot.copies = WorkingCopiesTaken();
}

void clearCopySlot()
{
    g_copySlot.bookmark.clear();
}

void copySlotTableReplaced()
{
    clearCopySlotOfOpenMap();
}

void copySlotTableRestored(unsigned copy)
{
    // A row added after the restored copy was taken is gone, and its
    // bookmark may be given to the next new row.
    if (copy <= g_copySlot.copies)
        clearCopySlotOfOpenMap();
}

void Replace_DatabaseFile(const QString& file, const QString& target)
{
    renameChecked(file, target, file, true);
}

QString EntryDatabasePath()
{
    return inFolder(Get_MdbName());
}

bool Commit_Tabelle()
{
    g_commitGivenUp = !commitBeforeClosing();
    return !g_commitGivenUp;
}

void Reread_Tabelle()
{
    vb::ignoreErrors([] {
        if (Tbl.loaded() && rsMapData.isOpen()) {
            Tbl->Data1->Refresh();
            rsMapData = Tbl->Data1->recordset();
            rsMapData.MoveLast();
        }
    });
    vb::ignoreErrors([] {
        if (frmMDI.loaded() && frmMDI->Karte && Map.loaded())
            mapview::Redraw_Map();
    });
}

CommitOutcome Commit_Now(QString* reason)
{
    const QString path = dbMap.isOpen() ? dbMap.Name() : EntryDatabasePath();
    std::optional<vb::VbError> failure = Flush_Tabelle();
    if (!failure)
        return CommitOutcome::Committed;
    if (reason)
        *reason = failure->description();
    if (!dao::HasUncommittedChanges(path))
        return CommitOutcome::Lost;
    return askUntilCommitted(path, failure, false) ? CommitOutcome::Committed : CommitOutcome::Held;
}

CommitOutcome Commit_Written(const QString& retry, bool* again)
{
    if (again)
        *again = false;
    QString reason;
    const CommitOutcome outcome = Commit_Now(&reason);
    if (outcome != CommitOutcome::Lost)
        return outcome;
    const QString path = dbMap.isOpen() ? dbMap.Name() : EntryDatabasePath();
    QString text = QStringLiteral("Die importierten Karteneinträge konnten nicht in die Datei geschrieben werden:") + CR
        + path + CR + reason + CR + CR;
    if (retry.isEmpty()) {
        vb::MsgBox(text + QStringLiteral("Es wurde nichts importiert."), ui::vbOKOnly + ui::vbExclamation,
                   saveTitle());
    } else {
        text += QStringLiteral("Wiederholen: ") + retry + CR + QStringLiteral("Abbrechen: es wird nichts importiert.");
        const int answer = vb::MsgBox(text, ui::vbRetryCancel + ui::vbExclamation, saveTitle());
        if (again)
            *again = answer == ui::vbRetry;
    }
    Reread_Tabelle();
    return CommitOutcome::Lost;
}

std::optional<vb::VbError> Flush_Tabelle()
{
    // The open table's own file: the map's path may already name the next map.
    const QString path = dbMap.isOpen() ? dbMap.Name() : EntryDatabasePath();
    return vb::attempt([&] { dao::FlushDatabase(path); });
}

namespace {

// --- Open_Tabelle ----------------------------------------------------------

enum class Next {
    Retry,  // open again
    NewDatabase,  // make a new database from the template, then open again
    Finish,  // go to the finishing step
    Stop,  // end at once
};

// Renames a faulty entry database out of the way: "<name>_err.mdb", or the
// first free "<name>_errN.mdb". False when it could not be renamed; the
// file then stays where it is.
bool renameFaulty(const QString& original = {})
{
    vb::ignoreErrors([] { Close_Tabelle(1); });
    const QString base = strMdbPath.left(strMdbPath.size() - 4);
    const QString target = FirstFreeName([&](int n) {
        return base + QStringLiteral("_err") + (n ? QString::number(n) : QString()) + QStringLiteral(".mdb");
    });
    std::optional<vb::VbError> failure;
    if (target.isEmpty())
        failure = vb::VbError(58, QStringLiteral("Es gibt keinen freien Namen für die Sicherung."));
    else
        failure = vb::attempt([&] { vb::Name(strMdbPath, target); });
    if (failure) {
        vb::MsgBox(strMdbPath + CR + QStringLiteral("Diese fehlerhafte Datei kann nicht umbenannt werden:") + CR
                       + failure->description() + CR + CR
                       + QStringLiteral("Die Einträge bleiben in dieser Datei erhalten; es wird keine neue Tabelle "
                                        "angelegt."),
                   ui::vbExclamation, openingTitle());
        return false;
    }
    QString text = strMdbPath + CR + QStringLiteral("Diese fehlerhafte oder bereits geöffnete Datei wurde umbenannt in:")
        + CR + target;
    if (!original.isEmpty() && pathExists(original))
        text += CR + QStringLiteral("Sie wurde zuvor repariert; das Original liegt unverändert in:") + CR + original;
    vb::MsgBox(text + CR + CR + QStringLiteral("Sie können anschließend eine Sicherheitskopie laden."),
               ui::vbInformation, openingTitle());
    return true;
}

// The engine's repair after an opening error. A repair keeps the original
// under a new name, so the user is told what was done and where the original
// is; with `tellFailure`, also that the repair failed and the file stayed as
// it was. A healthy file is left untouched without a word. The original's
// name, or "".
QString repairAndTell(bool tellFailure)
{
    QString kept;
    const std::optional<vb::VbError> failure = vb::attempt([&] { kept = dao::RepairDatabase(strMdbPath); });
    QString text = strMdbPath + CR;
    if (failure && tellFailure)
        vb::MsgBox(text + QStringLiteral("Die Tabelle konnte nicht repariert werden:") + CR + failure->description()
                       + CR + QStringLiteral("Die Datei ist unverändert."),
                   ui::vbInformation, openingTitle());
    else if (!kept.isEmpty())
        vb::MsgBox(text + QStringLiteral("Die Tabelle wurde repariert; sie enthält, was sich lesen ließ.") + CR
                       + QStringLiteral("Das Original liegt unverändert in:") + CR + kept,
                   ui::vbInformation, openingTitle());
    return kept;
}

// Any opening error other than 3024, 3196 and 3051.
Next otherOpeningError(const vb::VbError& e, int nMode)
{
    if (nMode == 0) {
        const int answer = vb::MsgBox(strMdbPath + CR + vb::Str(e.number()) + CR + e.description() + CR + vb::LoadResString(214),
                                      ui::vbYesNo + ui::vbExclamation, openingTitle());
        if (answer == ui::vbYes) {
            if (renameFaulty())
                return Next::NewDatabase;
            Map->DF = false;
            return Next::Finish;
        }
    }
    // No: no new table; the file is repaired in place, and the user learns what became of it.
    repairAndTell(nMode == 0);
    Map->DF = false;
    return Next::Finish;
}

Next openingError(const vb::VbError& e, int nMode)
{
    switch (e.number()) {
    case dao::err::FileNotFound:
        return Next::NewDatabase;
    case dao::err::InUse:
        // Another program holds the file: say which and why, and touch nothing.
        vb::MsgBox(strMdbPath + CR
                       + QStringLiteral("Diese Tabelle der Karteneinträge wird gerade von einem anderen Programm "
                                        "benutzt (gesperrt) und kann nicht geöffnet werden.")
                       + CR + QStringLiteral("Bitte schließen Sie sie dort und versuchen Sie es erneut."),
                   ui::vbExclamation, openingTitle());
        return Next::Stop;
    case dao::err::CannotOpen:
        if (Remove_Schreibschutz(strMdbPath) == 1)
            return Next::Retry;
        vb::MsgBox(strMdbPath + CR + vb::Str(e.number()) + CR + e.description(), ui::vbExclamation, openingTitle());
        Map->DF = false;
        return Next::Finish;
    default:
        return otherOpeningError(e, nMode);
    }
}

// Makes a new entry database by compacting the template into its place.
bool newFromTemplate()
{
    const QString muster = vb::inProgramFolder(QStringLiteral("MUSTER.MDB"));
    std::optional<vb::VbError> failure = vb::attempt([&] {
        table().DBGrid1->setCaption(strMdbPath);
        dao::CompactDatabase(muster, strMdbPath);
    });
    if (!failure) {
        copySlotTableReplaced();
        return true;
    }
    vb::ignoreErrors([] { Close_Tabelle(1); });
    vb::MsgBox(muster + CR + strMdbPath + CR + vb::LoadResString(215) + failure->description() + vb::LoadResString(216) + vb::ProgramFolder(),
               ui::vbCancelTryContinue + ui::vbExclamation, openingTitle());
    Map->DF = false;
    return false;
}

// The first row of a new database: the map's header.
void newHeaderRow()
{
    using entries::nFarbeHG;
    using entries::nFarbeVG;
    if (nFarbeVG < 0 || nFarbeVG > 15)
        nFarbeVG = 0;
    if (nFarbeHG < 0 || nFarbeHG > 15)
        nFarbeHG = 15;
    dao::Recordset& rs = rsMapData;
    vb::ignoreErrors([&] { rs.AddNew(); });
    vb::ignoreErrors([&] { fieldSet(rs, "ID", vb::LoadResString(209)); });
    // A path longer than the field holds is left out: an empty Eintrag names
    // the map's own table, so the next opening does not find the header faulty.
    vb::ignoreErrors([&] { fieldSet(rs, "Eintrag", OwnTableEntry(rs)); });
    vb::ignoreErrors([&] { fieldSet(rs, "Schrift", shortMapPath(strMapPath)); });
    for (const char* margin : {"Größe", "VG", "HG", "RA"})
        vb::ignoreErrors([&] { fieldSet(rs, margin, 0); });
    vb::ignoreErrors([&] { fieldSet(rs, "Xmap", nMapWidth); });
    vb::ignoreErrors([&] { fieldSet(rs, "Ymap", nMapHeight); });
    int orientation = 1;
    if (!vb::ignoreErrors([&] { orientation = Printer.Orientation(); }))
        vb::ignoreErrors([] { Printer.setOrientation(1); });
    vb::ignoreErrors([&] { fieldSet(rs, "Xline", orientation); });
    vb::ignoreErrors([&] { fieldSet(rs, "Yline", 1000); });
    vb::ignoreErrors([&] { fieldSet(rs, "Typ", HeaderGridShown); });
    vb::ignoreErrors([&] { rs.Update(); });
    vb::ignoreErrors([&] { rs.MoveLast(); });
    table().Tag = QStringLiteral("Dirty");
    vb::ignoreErrors([&] { Map->Lesezeichen = rs.Bookmark(); });
    dDruckfaktor = 1.0;
}

// Repairs ID, Xline and Typ of the header row; errors are ignored.
void repairHeaderRow()
{
    dao::Recordset& rs = rsMapData;
    vb::ignoreErrors([&] { rs.MoveFirst(); });
    vb::ignoreErrors([&] {
        const QVariant id = fieldGet(rs, "ID");
        if (!dao::types::isNull(id) && !id.toString().startsWith(QLatin1Char('!'))) {
            rs.Edit();
            fieldSet(rs, "ID", vb::LoadResString(209));
            rs.Update();
            table().Tag = QStringLiteral("Dirty");
        }
    });
    vb::ignoreErrors([&] {
        const int xline = notNull(fieldGet(rs, "Xline")).toInt();
        if (xline > 2) {
            rs.Edit();
            fieldSet(rs, "Xline", 1);
            rs.Update();
            table().Tag = QStringLiteral("Dirty");
        }
    });
    // A value of 0 or below stays in the row; the printer refuses it.
    vb::ignoreErrors([&] { Printer.setOrientation(notNull(fieldGet(rs, "Xline")).toInt()); });
    vb::ignoreErrors([&] {
        const QVariant typ = fieldGet(rs, "Typ");
        const int value = dao::types::isNull(typ) ? 0 : typ.toInt();
        if (!dao::types::isNull(typ) && value == HeaderGridShown) {
            bGridShow = true;
        } else if (!dao::types::isNull(typ) && value == HeaderGridHidden) {
            bGridShow = false;
        } else {
            rs.Edit();
            fieldSet(rs, "Typ", HeaderGridShown);
            rs.Update();
            table().Tag = QStringLiteral("Dirty");
            bGridShow = true;
        }
    });
}

// Yline gives the print factor, Qdata's first row the print font factor.
void readPrintFactors()
{
    const int yline = notNull(fieldGet(rsMapData, "Yline")).toInt();
    dDruckfaktor = yline > 10 ? yline / 1000.0 : 1.0;
    dao::Recordset qdata = dbMap.OpenRecordset(QStringLiteral("Qdata"));
    qdata.MoveFirst();
    const QVariant nr = fieldGet(qdata, "Nr");
    if (!dao::types::isNull(nr) && nr.toString() == QLatin1String("FSZ")) {
        QString ort = notNull(fieldGet(qdata, "Ort")).toString();
        dSchriftFaktor = Val_Komma(ort);
    } else {
        dSchriftFaktor = 1.0;
    }
    qdata.Close();
}

// Step 5: the table opened.
void openedNormally()
{
    table().setData1Visible(true);
    Map->DF = true;
    vb::ignoreErrors([] {
        const int row = table().Data1->currentRow();
        if (row >= 0)
            Map->Lesezeichen = table().Data1->bookmarkAt(row);
    });
}

// Step 6: the finishing, reached from every path that bound something.
void finishOpening()
{
    table().showInMainWindow();
    // A line or area being drawn into a table that this one replaced ends.
    vb::ignoreErrors([] { entries::End_DrawingWithoutTable(); });
    // A switched-off table bound afresh stays an icon behind the map
    // window, clear of its scroll bar (the area raises a window it shows).
    vb::ignoreErrors([] {
        if (QWidget* frame = ui::formFrame(&table()); frame && frame->isMinimized())
            frame->lower();
    });
    // The grid bound afresh has columns of the default width: they are sized
    // from the window's width again (a switched-off table is sized when it
    // is shown).
    vb::ignoreErrors([] {
        if (ui::WindowState(&table()) != ui::vbMinimized)
            table().Set_Spalten_Breite();
    });
    if (!Map->DF)
        return;
    if (Map->Grid == 0)
        Set_GridMenus(false);
    List_Unsichtbare();
    List_Inaktive();
    vb::ignoreErrors([] { table().Eintragweite = std::max(79, rsMapData.Fields(QStringLiteral("Eintrag")).Size() - 1); });
}

// Binds the table window to the open database (steps 3 to 11). Returns the
// remembered error, or a text when the first fields are wrong; nothing when
// the table opened.
std::optional<vb::VbError> bindTable(bool bNewDb)
{
    std::optional<vb::VbError> remembered;
    auto remember = [&](const std::function<void()>& step) {
        if (auto e = vb::attempt(step); e && !remembered)
            remembered = e;
    };
    forms::Tbl& tbl = table();
    tbl.TblWinState = -1;
    setToolbarTableTag(QStringLiteral("Off"));

    remember([&] {
        tbl.setData1Visible(true);
        tbl.Data1->setDatabaseName(strMdbPath);
        tbl.Data1->setRecordSource(QStringLiteral("MapData"));
        tbl.Data1->Refresh();
    });
    tbl.DBGrid1->AllowUpdate = true;
    tbl.DBGrid1->AllowAddNew = true;
    tbl.DBGrid1->AllowDelete = true;
    tbl.DBGrid1->AllowArrows = true;
    // One connection for the code and the grid: closing dbMap closes both.
    vb::ignoreErrors([&] {
        dao::Database bound = tbl.Data1->database();
        if (bound && bound.isOpen() && !(bound == dbMap)) {
            dbMap.Close();
            dbMap = bound;
        }
    });
    remember([&] {
        rsMapData = tbl.Data1->recordset();
        if (!rsMapData)
            dao::raise(dao::err::ObjectNotSet);
    });

    bool faultyFields = false;
    remember([&] {
        for (int i = 0; i < rsMapData.FieldCount(); ++i) {
            const QString name = rsMapData.Fields(i).Name();
            if ((i == 0 && name != QLatin1String("ID")) || (i == 1 && name != QLatin1String("Eintrag"))) {
                faultyFields = true;
                return;
            }
            if (i > 11)
                frmMDI->mnuSpaltDelete->setEnabled(true);
        }
    });
    if (faultyFields)
        return vb::VbError(dao::err::UnrecognizedFormat,
                           QStringLiteral("Die ersten Felder der Tabelle MapData heißen nicht \"ID\" und \"Eintrag\"."));

    remember([&] {
        tbl.DBGrid1->DefColWidth = 0;
        tbl.DBGrid1->ReBind();
        tbl.DBGrid1->Refresh();
        tbl.DBGrid1->setVisible(true);
        tbl.Data1->setDatabaseName(strMdbPath);
        tbl.Data1->setRecordSource(QStringLiteral("MapData"));
        tbl.Data1->Refresh();
    });
    frmMDI->mnuTableSave->setEnabled(false);
    if (bNewDb)
        return remembered;

    remember([&] {
        rsMapData.MoveFirst();
        Map->Lesezeichen = rsMapData.Bookmark();
        // An empty Eintrag (a path the field could not hold) names the map's own table.
        const QVariant target = fieldGet(rsMapData, "Eintrag");
        const bool own = dao::types::isNull(target) || target.toString().isEmpty();
        QString caption = own ? strMdbPath : SaveTargetOf(target.toString());
        // A save target the user declined in this opening is not written:
        // the caption names the table that saving writes, the map's own.
        if (!own && !g_targetAnswers.value(targetKey(strMdbPath, caption), true))
            caption = strMdbPath;
        tbl.DBGrid1->setCaption(caption);
        if (tbl.DBGrid1->Caption() != strMdbPath)
            frmMDI->mnuTableSave->setEnabled(true);
    });
    remember([&] { (void)notNull(fieldGet(rsMapData, "ID")); });
    return remembered;
}

}  // namespace

// --- entry database and entry table -------------------------------------------

QString Get_MdbName()
{
    const QString s = strMapPath;
    static const QStringList endings{QStringLiteral(".BMP"), QStringLiteral(".RLE"), QStringLiteral(".JPG"),
                                     QStringLiteral(".GIF"), QStringLiteral(".WMF")};
    if (!endings.contains(s.right(4).toUpper()))
        vb::MsgBox(QStringLiteral("Map: ") + s.toUpper(), ui::vbExclamation, vb::LoadResString(208));
    return mdbNameFor(s);
}

QString mdbNameFor(const QString& s)
{
    return ownfiles::mapTableOf(s);
}

void Open_Tabelle(int nMode)
{
    bool bNewDb = false;
    strMdbPath = EntryDatabasePath();
    closeSharedObjects();

    for (;;) {
        if (!File_Exists(strMdbPath)) {
            if (!newFromTemplate()) {
                finishOpening();
                return;
            }
            bNewDb = true;
            continue;
        }

        Next next = Next::Retry;
        bool opened = false;
        if (auto e = vb::attempt([] { dbMap = dao::OpenDatabase(strMdbPath); })) {
            next = openingError(*e, nMode);
        } else {
            opened = true;
        }

        if (opened) {
            std::optional<vb::VbError> fault = bindTable(bNewDb);
            if (fault && bNewDb) {
                // The template itself is faulty: making it again would not help.
                vb::ignoreErrors([] { Close_Tabelle(1); });
                vb::MsgBox(vb::inProgramFolder(QStringLiteral("MUSTER.MDB")) + CR + strMdbPath + CR + vb::LoadResString(215)
                               + fault->description() + vb::LoadResString(216) + vb::ProgramFolder(),
                           ui::vbCancelTryContinue + ui::vbExclamation, openingTitle());
                Map->DF = false;
                finishOpening();
                return;
            }
            if (fault) {
                vb::MsgBox(strMdbPath + CR + vb::LoadResString(215) + fault->description() + CR + vb::LoadResString(217), ui::vbExclamation,
                           openingTitle());
                QString original;
                vb::ignoreErrors([&] { original = dao::RepairDatabase(strMdbPath); });
                Map->DF = false;
                if (nMode != 0 && !g_restoringFaulty) {
                    // Restore the working copy, once; its reopening renames and
                    // replaces a table that is still faulty.
                    table().Tag = QStringLiteral("dirty");
                    g_restoringFaulty = true;
                    g_restoreFoundFaulty = false;
                    // The restore's own reopening has finished the opening,
                    // whatever became of the table.
                    int mode = 3;
                    Save_Tabelle(mode);
                    g_restoringFaulty = false;
                    return;
                }
                if (g_restoringFaulty)
                    g_restoreFoundFaulty = true;
                if (!renameFaulty(original)) {
                    finishOpening();
                    return;
                }
                next = Next::NewDatabase;
            } else if (bNewDb) {
                newHeaderRow();
                openedNormally();
                finishOpening();
                return;
            } else {
                repairHeaderRow();
                if (auto e = vb::attempt(readPrintFactors)) {
                    next = otherOpeningError(*e, nMode);
                } else {
                    openedNormally();
                    finishOpening();
                    return;
                }
            }
        }

        switch (next) {
        case Next::Retry:
            continue;
        case Next::NewDatabase:
            if (!newFromTemplate()) {
                finishOpening();
                return;
            }
            bNewDb = true;
            continue;
        case Next::Finish:
            finishOpening();
            return;
        case Next::Stop:
            return;
        }
    }
}

int Remove_Schreibschutz(QString& strPath)
{
    const QFileInfo fi(strPath);
    if (!fi.exists())
        return 0;
    const QFileDevice::Permissions permissions = fi.permissions();
    if (permissions & QFileDevice::WriteOwner)
        return 0;
    if (vb::MsgBox(strPath + vb::LoadResString(1339), ui::vbYesNo, vb::LoadResString(1340)) != ui::vbYes) {
        vb::MsgBox(strPath + vb::LoadResString(1344));
        return -1;
    }
    if (!QFile::setPermissions(strPath, permissions | QFileDevice::WriteOwner | QFileDevice::WriteUser))
        return 0;
    vb::MsgBox(strPath + vb::LoadResString(1342));
    return 1;
}

// --- working copy -----------------------------------------------------------------

QString WorkingCopyPath()
{
    return ownfiles::workingCopyPath();
}

QString WorkingCopySource()
{
    if (!pathExists(WorkingCopyPath()))
        return {};
    QFile record(recordPath());
    if (!record.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(record.readAll()).trimmed();
}

bool WorkingCopyBelongsTo(const QString& mdbPath)
{
    const QString source = WorkingCopySource();
    return !source.isEmpty() && SameFile(source, mdbPath);
}

RestoreResult Restore_WorkingCopy(const QString& mdbPath)
{
    const QString source = WorkingCopySource();
    if (source.isEmpty())
        return RestoreResult::NoWorkingCopy;
    if (!SameFile(source, mdbPath))
        return RestoreResult::OtherDatabase;
    replaceByCompacting(WorkingCopyPath(), mdbPath, true);
    copySlotTableRestored(g_workingCopiesTaken);
    return RestoreResult::Restored;
}

void Msg_WorkingCopyRefused(RestoreResult why, const QString& mdbPath)
{
    QString text = mdbPath + CR;
    if (why == RestoreResult::OtherDatabase)
        text += QStringLiteral("Die Arbeitskopie TEMP.MDB wurde von einer anderen Tabelle der Karteneinträge "
                               "angelegt:")
            + CR + WorkingCopySource() + CR;
    else
        text += QStringLiteral("Für diese Tabelle der Karteneinträge gibt es keine Arbeitskopie.") + CR;
    text += QStringLiteral("Die Karteneinträge wurden nicht wieder hergestellt.");
    vb::MsgBox(text, ui::vbExclamation, saveTitle());
}

bool Is_EntryDatabase(const QString& path, bool needHeaderRow)
{
    bool ok = false;
    readDatabase(path, [&](dao::Database& db) {
        if (!db.TableExists(QStringLiteral("MapData")))
            return;
        const dao::TableDef def = db.GetTableDef(QStringLiteral("MapData"));
        if (def.fields.size() < 2 || def.fields[0].name != QLatin1String("ID")
            || def.fields[1].name != QLatin1String("Eintrag"))
            return;
        if (needHeaderRow) {
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("MapData"));
            if (rs.RecordCount() == 0)
                return;
            rs.MoveFirst();
            if (dao::types::isNull(fieldGet(rs, "ID")))
                return;
        }
        ok = true;
    });
    return ok;
}

QString Check_SaveTarget(const QString& target)
{
    if (!QDir::isAbsolutePath(target))
        return QStringLiteral("Der Pfad nennt keinen vollständigen Ordner.");
    const QFileInfo fi(target);
    if (!QFileInfo(fi.absolutePath()).isDir())
        return QStringLiteral("Den Ordner dieser Datei gibt es nicht.");
    // The same files every write for the user refuses.
    for (const vb::ProtectedFile& own : ownfiles::programFolderFiles())
        if (SameFile(target, own.path))
            return QStringLiteral("Diese Datei gehört dem Programm selbst.");
    if (pathExists(target) && (fi.isDir() || !Is_EntryDatabase(target, false)))
        return QStringLiteral("Diese Datei ist keine Tabelle der Karteneinträge.");
    return {};
}

bool SameFile(const QString& a, const QString& b)
{
    return vb::SameFile(a, b);
}

// --- Close_Tabelle, Save_Tabelle ----------------------------------------------------

namespace {

// What closing may do with a save target other than the entry database.
struct TargetDecision {
    bool write = false;
    bool declined = false;  // the user answered No
    bool reported = false;  // why was said to the user
    QString why;  // why it is not written
};

// Makes the map's own table the save target again: in the header row (the
// table is still open) and in the grid caption.
void makeOwnTable(const QString& source)
{
    vb::ignoreErrors([] {
        rsMapData.MoveFirst();
        rsMapData.Edit();
        fieldSet(rsMapData, "Eintrag", OwnTableEntry(rsMapData));
        rsMapData.Update();
    });
    if (Tbl.loaded())
        Tbl->DBGrid1->setCaption(source);
}

// A header row may name any file as its save target: a copied map folder
// names the original's database, a loaded backup names the backup. Saving
// never writes a protected file (it is dropped from the header instead), and
// writes another one only when it was chosen in this run or the user agrees,
// once per opening.
TargetDecision decideSaveTarget(const QString& target, const QString& source, bool report)
{
    TargetDecision d;
    auto refuse = [&](const QString& why) {
        d.why = why;
        if (target == g_refusedTarget)
            return;
        g_refusedTarget = target;
        if (!report)
            return;
        d.reported = true;
        vb::MsgBox(QStringLiteral("Die Karteneinträge werden nicht in diese Datei gesichert:") + CR + target + CR + why,
                   ui::vbExclamation, saveTitle());
    };
    if (const QString why = Check_SaveTarget(target); !why.isEmpty()) {
        refuse(why);
        return d;
    }
    if (const QString why = Check_ProtectedTarget(target); !why.isEmpty()) {
        makeOwnTable(source);
        refuse(why + CR + QStringLiteral("Die Karteneinträge werden nur in der Tabelle dieser Karte gesichert:") + CR
               + source);
        return d;
    }
    const QString key = targetKey(source, target);
    // A table used with this map before stays its save target without a
    // question, unless the user kept it unchanged when the map closed.
    const bool declined = declinedTargets().contains(key);
    if (!declined && (g_chosenTargets.contains(key) || loggedWithOpenMap(target))) {
        d.write = true;
        return d;
    }
    auto answer = g_targetAnswers.constFind(key);
    if (answer == g_targetAnswers.constEnd()) {
        const QString why = declined
            ? QStringLiteral("Beim Schließen der Karte wurden die Einträge nicht in diese Datei gesichert; sie "
                             "enthält die Einträge vom letzten Sichern.")
            : QStringLiteral("Diese Datei wurde in dieser Sitzung weder mit 'Sichern als ...' gewählt noch "
                             "geladen.");
        const int yes = vb::MsgBox(
            QStringLiteral("Die Karteneinträge dieser Karte sollen auch in folgende Datei gesichert werden:") + CR
                + target + CR + CR + why
                + QStringLiteral(" Soll sie mit den Einträgen dieser Karte überschrieben werden?")
                + CR + CR
                + QStringLiteral("Nein: die Datei bleibt unverändert; die Einträge bleiben in der Tabelle der "
                                 "Karte:")
                + CR + source,
            ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, saveTitle() + QStringLiteral("?"));
        answer = g_targetAnswers.insert(key, yes == ui::vbYes);
        if (yes == ui::vbYes)
            forgetDeclined(key);
    }
    d.write = *answer;
    if (!d.write) {
        d.declined = true;
        d.why = QStringLiteral("Diese Datei bleibt nach Ihrer Antwort unverändert; die Karteneinträge sind in der "
                               "Tabelle der Karte gesichert:")
            + CR + source;
    }
    return d;
}

// How closing the table treats the save target the grid caption names.
enum class TargetOnClose {
    Write,
    Leave,  // the caller writes that very file next: once is enough
};

CloseResult closeTable(int nMode, bool reportRefusedTarget, WorkingCopyReport report = WorkingCopyReport::AtOnce,
                       TargetOnClose onClose = TargetOnClose::Write)
{
    CloseResult result;
    const QString target = Tbl.loaded() && onClose == TargetOnClose::Write ? Tbl->DBGrid1->Caption() : QString();
    // Only taking the working copy needs the map's database (closing needs no open map).
    const QString source = nMode == 0 ? EntryDatabasePath() : QString();
    // Decided while the table is open: a protected target leaves the header.
    std::optional<TargetDecision> decision;
    if (nMode == 0 && !target.isEmpty() && !SameFile(source, target))
        decision = decideSaveTarget(target, source, reportRefusedTarget);
    // A target that holds these entries already (a table just loaded: only
    // the header's Eintrag differs) is not rewritten: it stays byte for byte
    // what the user chose until an entry changes.
    bool targetHoldsThem = false;
    if (decision && decision->write)
        vb::ignoreErrors([&] {
            targetHoldsThem = dbMap && dbMap.isOpen()
                && dbMap.SameRowsAs(target, {QStringLiteral("MapData"), QStringLiteral("Eintrag")});
        });
    vb::ignoreErrors([] {
        if (rsMapData.isOpen())
            Tbl->Data1->Refresh();
    });
    closeSharedObjects();
    if (nMode > 0)
        return result;

    if (decision && decision->write && !targetHoldsThem) {
        if (auto e = vb::attempt([&] { replaceByCompacting(source, target, false); })) {
            result.saveTarget = false;
            result.targetError = e->description();
            // Any command that closes the table writes the save target on
            // its way: a failed write (a full disk) is said at once, whichever
            // command it was, so no later "Sichern" is taken for the first.
            if (reportRefusedTarget) {
                vb::MsgBox(SaveTargetFailureText(target, result), ui::vbExclamation, saveTitle());
                result.targetReported = true;
            }
        }
    } else if (decision) {
        result.saveTarget = false;
        result.declined = decision->declined;
        result.targetError = decision->why;
        result.targetReported = decision->reported;
    }

    if (auto e = vb::attempt([&] { Take_WorkingCopy(source); })) {
        result.workingCopy = false;
        if (e->number() == dao::err::InvalidPath && !Map->DF)
            return result;
        result.workingCopyError = e;
        result.source = source;
        if (report == WorkingCopyReport::AtOnce)
            Report_WorkingCopyFailure(result);
    }
    return result;
}

// Whether a failed save is the target name's fault: a name the system or the
// database refuses, or one with a minus sign.
bool nameIsCause(const vb::VbError& e, const QString& target)
{
    switch (e.number()) {
    case vb::err::BadFileName:
    case vb::err::PathNotFound:
    case dao::err::InvalidPath:
    case dao::err::InvalidName:
        return true;
    default:
        return target.contains(QLatin1Char('-'));
    }
}

// The second error handling of Save_Tabelle.
SaveResult reportSaveError(const vb::VbError& e, int step, const QString& source, const QString& target, int& nMode)
{
    QString text = e.description() + CR + QStringLiteral("Step: ") + vb::Str(step) + CR + QStringLiteral("Quelle: ")
        + source + CR + QStringLiteral("Ziel: ") + target;
    if (target.contains(QLatin1Char('-')))
        text += CR + QStringLiteral("Minuszeichen - im Dateinamen nicht zulässig.");
    if (e.number() == vb::err::PermissionDenied)
        text += CR + QStringLiteral(" Zugriff auf Standardtabelle verweigert.");
    text += CR + QStringLiteral("Datei kann nicht gesichert werden.");
    // The advice on names only where the name is the cause, not a full disk.
    if (nameIsCause(e, target))
        text += CR + QStringLiteral("Bitte, verwenden Sie kurze Dateinamen ohne Sonderzeichen.");
    vb::MsgBox(text, ui::vbOKOnly, QStringLiteral("DBSaveError"));
    nMode = -1;
    Open_Tabelle(1);
    return SaveResult::Failed;
}

SaveResult saveChanges()
{
    forms::Tbl& tbl = table();
    if (tbl.Tag == QLatin1String("Clean")) {
        frmMDI->InfoBar->setPanelText(3, tbl.DBGrid1->Caption() + vb::LoadResString(225) + vb::LoadResString(232));
        return SaveResult::Unchanged;
    }
    const QString target = tbl.DBGrid1->Caption();
    const CloseResult closed = closeTable(0, false);
    Open_Tabelle(1);
    if (frmMDI->Karte)
        mapview::Redraw_Map();
    if (!closed.saveTarget && !closed.declined) {
        vb::MsgBox(target + CR + QStringLiteral("Die Karteneinträge konnten nicht in diese Datei gesichert werden:")
                       + CR + closed.targetError,
                   ui::vbExclamation, saveTitle());
        return SaveResult::Failed;
    }
    if (!closed.workingCopy)
        return SaveResult::Failed;  // Close_Tabelle has said why
    table().Tag = QStringLiteral("Clean");
    // After No to writing the save target the entries are saved in the map's own table only.
    const QString savedIn = closed.declined ? EntryDatabasePath() : table().DBGrid1->Caption();
    vb::MsgBox(savedIn + CR + vb::LoadResString(226), ui::vbInformation, saveTitle());
    return SaveResult::Done;
}

SaveResult restoreWorkingCopy(int& nMode)
{
    if (table().Tag == QLatin1String("Clean")) {
        vb::MsgBox(vb::LoadResString(227), ui::vbInformation, saveTitle());
        return SaveResult::Unchanged;
    }
    const QString copySource = WorkingCopySource();
    // The copy is older than the table it would restore: either the last
    // command took no copy (its copy failed), or "Rückgängig" put an older
    // table back since. Restoring it would take back more than the user asks.
    QString older;
    if (!copySource.isEmpty() && SameFile(copySource, strMdbPath)) {
        if (!g_workingCopyCurrent)
            older = QStringLiteral("Die Sicherungskopie der Karteneinträge ist älter als der letzte Befehl: für ihn "
                                   "wurde keine Sicherungskopie angelegt.")
                    + CR + QStringLiteral("Beim Wiederherstellen gehen auch die Änderungen vor diesem Befehl verloren.");
        else if (g_undoneSinceCopy)
            older = QStringLiteral("Die Sicherungskopie der Karteneinträge ist älter als der letzte Befehl "
                                   "\"Rückgängig\": sie enthält noch, was \"Rückgängig\" zurückgenommen hat.")
                    + CR + QStringLiteral("Beim Wiederherstellen kommt das zurück, und die Änderungen seit "
                                          "\"Rückgängig\" gehen verloren.");
        else if (g_writtenSinceCopy)
            older = QStringLiteral("Die Sicherungskopie der Karteneinträge ist älter als die letzten Änderungen: "
                                   "was danach ohne eigene Sicherungskopie geändert wurde (ein Text, eine Zelle, "
                                   "ein gelöschter, ausgeblendeter oder inaktivierter Eintrag), fehlt darin.")
                    + CR + QStringLiteral("Beim Wiederherstellen gehen auch diese Änderungen verloren.");
        // The copy was taken by a command (a load, a move ...): the restore
        // takes it back as well, however long ago it ran.
        if (!older.isEmpty() && !g_undoneSinceCopy && g_copyCommandCopy == g_workingCopiesTaken
            && !g_copyCommand.isEmpty())
            older += CR + QStringLiteral("Zurückgenommen wird auch der Befehl \"") + g_copyCommand
                + QStringLiteral("\", vor dem die Sicherungskopie angelegt wurde.");
    }
    if (!older.isEmpty()) {
        const int answer = vb::MsgBox(older + CR + CR
                                          + QStringLiteral("Sollen die Karteneinträge trotzdem aus dieser älteren "
                                                           "Kopie wieder hergestellt werden?"),
                                      ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                                      saveTitle() + QStringLiteral("?"));
        if (answer != ui::vbYes) {
            nMode = -1;
            return SaveResult::Cancelled;
        }
    }
    // The active entry's box, picture or foot point may belong to a row the
    // restored table lacks: they go with the table of now.
    vb::ignoreErrors([] {
        if (Map.loaded())
            mapview::hideInPlaceControls(*Map);
    });
    Close_Tabelle(1);
    RestoreResult restored = RestoreResult::NoWorkingCopy;
    if (auto e = vb::attempt([&] { restored = Restore_WorkingCopy(strMdbPath); }))
        return reportSaveError(*e, 0, WorkingCopyPath(), strMdbPath, nMode);
    if (restored != RestoreResult::Restored) {
        Msg_WorkingCopyRefused(restored, strMdbPath);
        nMode = -1;
        Open_Tabelle(1);
        return SaveResult::Refused;
    }
    Open_Tabelle(1);
    g_undoneSinceCopy = false;
    g_writtenSinceCopy = false;
    if (g_restoreFoundFaulty)
        return SaveResult::Failed;
    if (frmMDI->Karte)
        mapview::Redraw_Map();
    table().Tag = QStringLiteral("Clean");
    // The entry's editing ends with its box, as after "Rückgängig".
    if (Map.loaded())
        vb::ignoreErrors([] { mainwindow::End_Editing(); });
    tellTableRestored();
    vb::MsgBox(vb::LoadResString(950), ui::vbInformation, saveTitle());
    return SaveResult::Done;
}

// Where the dialog of saving under another name opens: the folder of the
// file proposed when it names one (but the program folder), else the map's.
QString proposalFolder(const QString& proposal)
{
    if (QDir::isAbsolutePath(proposal)) {
        const QString folder = QFileInfo(proposal).absolutePath();
        if (QFileInfo(folder).isDir() && !SameFile(folder, vb::ProgramFolder()))
            return folder;
    }
    return QFileInfo(inFolder(strMapPath)).absolutePath();
}

// The dialog of saving under another name; "" when cancelled.
QString askSaveTarget(int& nMode)
{
    QString proposal = table().DBGrid1->Caption();
    for (;;) {
        const QString current = EntryDatabasePath();
        if (proposal == current || proposal.contains(current)) {
            const qsizetype dot = current.right(6).indexOf(QLatin1Char('.'));
            if (dot >= 0)
                proposal = current.left(current.size() - 6 + dot) + QStringLiteral("_Neu.MDB");
        }
        ui::FileDialogRequest request;
        request.mode = ui::FileDialogRequest::Save;
        request.title = saveTitle();
        request.defaultExt = QStringLiteral("MDB");
        request.filter = QStringLiteral("Datenbank (*.MDB)|*.MDB| Alle Dateien (*.*)|*.*");
        // The proposal's folder, the map's: never the program folder beside
        // the program's own files.
        request.initDir = proposalFolder(proposal);
        request.fileName = proposal;
        QString target;
        std::optional<vb::VbError> failure = vb::attempt([&] { target = ui::host().fileDialog(request).fileName; });
        if (failure && failure->number() == vb::err::DialogInvalidName) {
            request.fileName = current;
            failure = vb::attempt([&] { target = ui::host().fileDialog(request).fileName; });
        }
        if (failure && failure->number() == vb::err::DialogCancel) {
            nMode = -1;
            return {};
        }
        if (failure || target.isEmpty())
            continue;
        bool brokenOff = false;
        if (!Check_DateiName(target, &brokenOff)) {
            if (brokenOff) {
                nMode = -1;
                return {};
            }
            continue;
        }
        if (target == current || target.contains(current)) {
            // "Abbrechen" and Esc end the command; the other buttons choose another name.
            if (vb::MsgBox(table().DBGrid1->Caption() + vb::LoadResString(233) + current + vb::LoadResString(234),
                           ui::vbCancelTryContinue + ui::vbInformation, saveTitle() + QStringLiteral("?"))
                == ui::vbCancel) {
                nMode = -1;
                return {};
            }
            // The file name's own dot: folders may hold dots on Linux.
            const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
            const qsizetype dot = current.indexOf(QLatin1Char('.'), slash + 1);
            proposal = (dot >= 0 ? current.left(dot) : current) + QStringLiteral("-Neu.MDB");
            continue;
        }
        const QString why = Check_SaveTarget(target);
        if (!why.isEmpty()) {
            vb::MsgBox(QStringLiteral("Die Karteneinträge können nicht in diese Datei gesichert werden:") + CR + target
                           + CR + why,
                       ui::vbExclamation, saveTitle());
            proposal = target;
            continue;
        }
        return target;
    }
}

// What the header's Eintrag holds for the save target `target` in a field
// of `room` characters: the path, else the path from the map's folder
// (SaveTargetOf reads it back); "" when neither fits.
QString headerEntryFor(const QString& target, int room)
{
    if (target.size() <= room)
        return target;
    const QString relative = QFileInfo(strMapPath).absoluteDir().relativeFilePath(target);
    if (relative.size() <= room && SameFile(SaveTargetOf(relative), target))
        return relative;
    return {};
}

// Names target and the map in the header row of the closed entry database file.
void writeHeaderTarget(const QString& file, const QString& target, const QString& mapPath)
{
    dao::Database db = dao::OpenDatabase(file, false);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("MapData"), dao::dbOpenTable);
    rs.MoveFirst();
    rs.Edit();
    fieldSet(rs, "Eintrag", target);
    fieldSet(rs, "Schrift", mapPath);
    rs.Update();
    rs.Close();
    // A failed commit is raised here; closing would only drop it.
    dao::FlushDatabase(file);
    db.Close();
}

// Modes 1 and 4: write the entries into another file and make it the save target.
SaveResult writeSaveTarget(int& nMode)
{
    forms::Tbl& tbl = table();
    for (;;) {
        QString target;
        if (nMode == 1) {
            target = askSaveTarget(nMode);
            if (target.isEmpty())
                return SaveResult::Cancelled;
        } else {
            target = tbl.DBGrid1->Caption();
            QString why = Check_SaveTarget(target);
            if (why.isEmpty())
                why = Check_ProtectedTarget(target);
            if (!why.isEmpty()) {
                vb::MsgBox(QStringLiteral("Die Karteneinträge können nicht in diese Datei gesichert werden:") + CR
                               + target + CR + why,
                           ui::vbExclamation, saveTitle());
                nMode = -1;
                return SaveResult::Failed;
            }
        }

        int step = 0;
        const QString source = EntryDatabasePath();
        std::optional<vb::VbError> failure;
        bool again = false;
        bool sameDatabase = false;
        failure = vb::attempt([&] {
            const QString mapPath = shortMapPath(strMapPath);
            if (IsLongName(target)) {
                if (!Ask_LongName(target, 2)) {
                    again = true;
                    return;
                }
                target = GetShortNameFromLongName(target);
            }
            // The header names the target, so that every later save writes
            // the file chosen now: a path the field cannot hold is named
            // from the map's folder; one too long even so is not taken.
            const QString entry = headerEntryFor(target, tbl.Eintragweite);
            if (entry.isEmpty()) {
                vb::MsgBox(QStringLiteral("Die Karteneinträge können nicht in diese Datei gesichert werden:") + CR + target
                               + CR + QStringLiteral("Der Pfad ist zu lang: Die Tabelle kann sich höchstens ")
                               + QString::number(tbl.Eintragweite)
                               + QStringLiteral(" Zeichen als Ziel merken.\nBitte wählen Sie einen kürzeren Pfad."),
                           ui::vbExclamation, saveTitle());
                again = true;
                return;
            }
            if (nMode == 4)
                Close_Tabelle(1);
            else
                closeTable(0, true, WorkingCopyReport::AtOnce,
                           SameFile(target, tbl.DBGrid1->Caption()) ? TargetOnClose::Leave : TargetOnClose::Write);
            if (SameFile(target, source)) {
                sameDatabase = true;
                writeHeaderTarget(source, entry, mapPath);
                return;
            }
            step = 4;
            // The entry database itself, not the working copy: the two are
            // equal after a successful Close_Tabelle, and the database still
            // holds the entries when the working copy could not be taken.
            // Made whole beside the map's table, header included, before it
            // takes the target's place: a kill leaves nothing in the target's
            // folder, and the map's folder is tidied at its next opening.
            const QString temp = temporaryBeside(source);
            RemoveUnlessKept cleanup{temp};
            dao::CompactDatabase(source, temp);
            writeHeaderTarget(temp, entry, mapPath);
            renameChecked(temp, target, source, true);
            cleanup.path.clear();
            // Only a written file becomes the save target: a failed or
            // killed copy leaves the header naming the target of before.
            writeHeaderTarget(source, entry, mapPath);
            tbl.DBGrid1->setCaption(target);
            tbl.Tag = QStringLiteral("Clean");
        });
        if (again) {
            if (nMode == 1)
                continue;
            nMode = -1;
            return SaveResult::Cancelled;
        }
        if (failure)
            return reportSaveError(*failure, step, source, target, nMode);
        if (sameDatabase)
            return SaveResult::Done;
        Note_SaveTargetChosen(target);
        if (nMode == 1) {
            Write_MapLog(target, RecentTable);
            Read_MapLog(RecentTable);
            frmMDI->mnuTableSave->setEnabled(true);
        }
        frmMDI->InfoBar->setPanelText(3, target + QStringLiteral(" gesichert.") + vb::LoadResString(232));
        return SaveResult::Done;
    }
}

}  // namespace

CloseResult Close_Tabelle(int nMode, WorkingCopyReport report)
{
    return closeTable(nMode, true, report);
}

QString SaveTargetFailureText(const QString& target, const CloseResult& closed)
{
    QString text = target + QStringLiteral("\nDie Karteneinträge konnten nicht in diese Datei gesichert werden:\n")
        + closed.targetError;
    if (!closed.declined)
        text += QStringLiteral("\n\nDie Karteneinträge bleiben in der Tabelle der Karte:\n") + EntryDatabasePath();
    return text;
}

void Report_WorkingCopyFailure(const CloseResult& closed)
{
    if (!closed.workingCopyError)
        return;
    const vb::VbError& e = *closed.workingCopyError;
    if (e.number() == dao::err::DiskFull || e.number() == vb::err::DiskFull) {
        // Nothing failed in the program: the save of the copy did.
        vb::MsgBox(vb::writeFailureText(vb::err::DiskFull, WorkingCopyPath(), vb::writeFailureReason(ENOSPC)) + CR
                       + QStringLiteral("Die Sicherungskopie der Karteneinträge für \"Rückgängig\" wurde nicht "
                                        "angelegt."),
                   ui::vbOKOnly + ui::vbCritical, QStringLiteral("Sicherungskopie nicht gesichert"));
        return;
    }
    // The copy is the closing's fourth step.
    const QString text = vb::Str(e.number()) + QStringLiteral(" - Step = ") + vb::Str(4) + CR + e.description() + CR
        + QStringLiteral("Quelldatei: ") + closed.source + CR + QStringLiteral("Zieldatei: ") + WorkingCopyPath() + CR
        + vb::LoadResString(70);
    // No advice to use "Einträge - Sichern als ...": that menu item has no command yet.
    vb::MsgBox(text, ui::vbExclamation, vb::LoadResString(87) + vb::Str(223));
}

SaveResult Save_Tabelle(int& nMode)
{
    std::optional<SaveResult> result;
    std::optional<vb::VbError> failure = vb::attempt([&] {
        switch (nMode) {
        case 2:
            result = saveChanges();
            break;
        case 3:
            result = restoreWorkingCopy(nMode);
            break;
        case 1:
        case 4:
            result = writeSaveTarget(nMode);
            break;
        default:
            result = SaveResult::Unchanged;
            break;
        }
    });
    if (failure) {
        vb::MsgBox(failure->description(), ui::vbOKOnly, QStringLiteral("Einträge Sichern"));
        return SaveResult::Failed;
    }
    return *result;
}

unsigned UndosRun()
{
    return g_undosRun;
}

SaveResult Undo_Command(const QString& done)
{
    HeldUndo& held = g_undo;
    if (!held.record.ready)
        return SaveResult::Unchanged;
    int nMode = 3;
    std::optional<SaveResult> result;
    std::optional<vb::VbError> failure = vb::attempt([&] {
        if (!SameFile(held.source, strMdbPath)) {
            Msg_WorkingCopyRefused(RestoreResult::NoWorkingCopy, strMdbPath);
            withdrawUndo();
            result = SaveResult::Refused;
            return;
        }
        Close_Tabelle(1);
        if (auto e = vb::attempt([&] { replaceByCompacting(UndoCopyPath(held.slot), strMdbPath, true); })) {
            result = reportSaveError(*e, 0, UndoCopyPath(held.slot), strMdbPath, nMode);
            return;
        }
        copySlotTableRestored(held.record.copy);
        ++g_undosRun;
        // The command is taken back: restoring its copy later takes nothing of it.
        if (held.record.copy == g_copyCommandCopy)
            g_copyCommand.clear();
        // The record's copy is the working copy itself unless a later one was
        // taken: then the working copy holds what the undo took back.
        if (held.record.copy == g_workingCopiesTaken && g_workingCopyCurrent)
            g_writtenSinceCopy = false;
        else
            g_undoneSinceCopy = true;
        // One level of undo: the caption stays, disabled.
        held.record.ready = false;
        held.record.serial = ++g_undoSerial;
        g_undoBefore.reset();
        removeUndoCopy(held.slot);
        showUndo();
        Open_Tabelle(1);
        if (g_restoreFoundFaulty) {
            result = SaveResult::Failed;
            return;
        }
        if (frmMDI->Karte)
            mapview::Redraw_Map();
        table().Tag = QStringLiteral("Clean");
        tellTableRestored();
        vb::MsgBox(done.isEmpty() ? vb::LoadResString(950) : done, ui::vbInformation, saveTitle());
        result = SaveResult::Done;
    });
    if (failure) {
        vb::MsgBox(failure->description(), ui::vbOKOnly, QStringLiteral("Einträge Sichern"));
        return SaveResult::Failed;
    }
    return *result;
}

// --- the current row between commands (CurrentRow.h) ---------------------------
QString currentBookmark(const dao::Recordset& rs)
{
    try {
        if (!rs || !rs.isOpen() || rs.Bof() || rs.Eof())
            return {};
        return rs.Bookmark();
    } catch (const vb::VbError&) {
        return {};
    }
}

bool namesNoRow(const vb::VbError& failure)
{
    return failure.number() == dao::err::InvalidBookmark || failure.number() == dao::err::RecordDeleted;
}

void restoreCurrentRow()
{
    dao::Recordset& rs = rsMapData;
    try {
        if (!rs || !rs.isOpen())
            return;
        if (rs.EditMode() != 0)
            return;  // a row being written is its writer's to finish
        const QString wanted = ::Map.loaded() ? ::Map->Lesezeichen : QString();
        if (!wanted.isEmpty()) {
            try {
                rs.setBookmark(wanted);
                return;
            } catch (const vb::VbError&) {
                // gone: the last row below
            }
        }
        if (rs.RecordCount() == 0)
            return;
        rs.MoveLast();
        if (::Map.loaded())
            ::Map->Lesezeichen = rs.Bookmark();
    } catch (const vb::VbError&) {
    } catch (const std::bad_alloc&) {
    }
}

void reopenKeepingActiveEntry()
{
    const QString active = ::Map.loaded() ? ::Map->Lesezeichen : QString();
    struct GiveBack {
        QString active;
        ~GiveBack()
        {
            if (::Map.loaded())
                ::Map->Lesezeichen = active;
            restoreCurrentRow();
        }
    } giveBack{active};
    Open_Tabelle(1);
}

CurrentRowGuard::CurrentRowGuard(Start start)
{
    if (start != NoteCurrent || !::Map.loaded())
        return;
    if (const QString here = currentBookmark(rsMapData); !here.isEmpty())
        ::Map->Lesezeichen = here;
}

CurrentRowGuard::~CurrentRowGuard()
{
    restoreCurrentRow();
}

void Delete_OrphanTables()
{
    doc::CurrentRowGuard keepCurrentRow;
    vb::ignoreErrors([] {
        for (const dao::TableDef& def : dbMap.TableDefs()) {
            const QString& name = def.name;
            // Only point tables go, never a table of the user's own.
            if (!entries::isPointTableName(name))
                continue;
            bool used = false;
            rsMapData.MoveFirst();
            while (!rsMapData.Eof()) {
                const QVariant id = fieldGet(rsMapData, "ID");
                if (!dao::types::isNull(id) && id.toString().contains(name)) {
                    used = true;
                    break;
                }
                rsMapData.MoveNext();
            }
            if (!used)
                dbMap.DeleteTableDef(name);
        }
    });
}

}  // namespace doc
