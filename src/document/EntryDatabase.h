// The entry database of the open map: its path, opening the entry table
// MapData into the table window and the shared recordset, closing it, the
// working copy TEMP.MDB that undo restores, saving into the save target
// (the file named in the header row's Eintrag) and removing point tables
// that no entry uses.
#pragma once

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/VbError.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QObject;

namespace doc {

// --- shared module variables -------------------------------------------------
extern QString strMdbPath;  // path of the open map's entry database
extern dao::Database dbMap;  // the open entry database
extern dao::Recordset rsMapData;  // the table window's recordset over MapData
// The entries' recordset by its short name, for the many steps that walk it.
inline dao::Recordset& rs() { return rsMapData; }
// The current entry's kind code (Typ).
inline int rsTyp() { return rs().Fields("Typ").Value().toInt(); }
extern int nMapWidth;  // pixel size of the open map image (set by map opening)
extern int nMapHeight;
extern bool bGridShow;  // the header row says: coordinate grid shown
extern double dDruckfaktor;  // print factor from the header row
extern double dSchriftFaktor;  // print font factor from Qdata

// Kinds of entries, the integer in Typ. A marked entry has 100 or 200 added;
// a hidden one the negative base code.
enum EntryType : int {
    TypText0 = 0,  // 0 to 3: text or symbol
    TypText3 = 3,
    TypPoly = 4,  // line or area, angular corners
    TypPolySmooth = 40,  // line or area, smoothed corners
    TypBild = 5,  // picture
    TypAsText = 7,  // drawn like the text kinds
    TypNeverDrawn = 9,
    TypMassstab = 11,  // scale bar
    TypNordpfeil = 12,  // north arrow (-12 while it is being placed)
    TypGitter = 15,  // coordinate-grid row
    TypPlanquadrat = 16,  // grid square
    TypPlanquadratRaster = 17,  // one row per grid of squares
    TypRechteck = 20,
    TypQuadrat = 21,
    TypEllipse = 22,
    TypKreis = 23,
};

// Header row (first row of MapData) values of Typ: coordinate grid shown or hidden.
inline constexpr int HeaderGridShown = -1;
inline constexpr int HeaderGridHidden = -2;

// --- entry database and entry table -------------------------------------------

// The entry database of the open map: strMapPath with its four-character
// ending replaced by ".MDB" (an existing sibling found in any letter case).
// An ending other than .BMP, .RLE, .JPG, .GIF, .WMF shows the "Falsche Map"
// warning first.
QString Get_MdbName();
// The same for any map path, without the warning.
QString mdbNameFor(const QString& mapPath);

// The map path as the header row's Schrift keeps it: a path of more than 30
// characters becomes its first 3 characters, "..." and its last 23.
QString shortMapPath(const QString& path);

// Opens the entry database into the table window and rsMapData, repairs the
// header row and reads the print factors; makes a new database from the
// template MUSTER.MDB when the file is missing. nMode 0 when a map is opened,
// 1 otherwise. Map.DF tells whether the opening succeeded.
void Open_Tabelle(int nMode);

// Asks whether a write-protected database may be made writable. 1 when the
// write permission was given, -1 when the user refused, 0 otherwise.
int Remove_Schreibschutz(QString& strPath);

// --- working copy, undo and saving --------------------------------------------

// What Close_Tabelle managed to write.
struct CloseResult {
    bool workingCopy = true;  // TEMP.MDB holds the entry database (mode 0)
    bool saveTarget = true;  // the save target holds it, or needed nothing
    bool declined = false;  // not written: the user answered No to writing it
    QString targetError;  // why the save target was not written
    bool targetReported = false;  // the closing has said why already
    std::optional<vb::VbError> workingCopyError;  // why TEMP.MDB was not taken, to be said
    QString source;  // the entry database the working copy was taken from
};

// When a failed working copy is said: at once, or by the caller once the
// table shows again (Report_WorkingCopyFailure).
enum class WorkingCopyReport { AtOnce, ByCaller };

// Closes the entry table. nMode 0 also writes the entries into the save
// target (when that is another, acceptable file) and takes the working copy;
// nMode 1 only closes.
CloseResult Close_Tabelle(int nMode, WorkingCopyReport report = WorkingCopyReport::AtOnce);
// Says why the working copy was not taken; nothing when it was. A full disk
// is a failed save: the copy, its path and the cause. Anything else is a
// program error with its number, the source and the target.
void Report_WorkingCopyFailure(const CloseResult& closed);
// What the user reads when the save target was not written: the file, why,
// and, unless the user kept it unchanged, where the entries are.
QString SaveTargetFailureText(const QString& target, const CloseResult& closed);

enum class SaveResult {
    Done,  // saved, restored or written as asked
    Unchanged,  // nothing to do: the table was "Clean"
    Cancelled,  // the user cancelled the dialog (nMode is -1)
    Failed,  // the write failed and was reported (nMode is -1 for modes 1, 3, 4)
    Refused,  // the working copy belongs to another entry database; nothing written
};

// nMode 2 save, 3 restore the working copy (undo), 1 save under another name,
// 4 write the working copy into the save target (the grid caption). Modes 1
// and 4 leave the table closed for the caller to reopen; 2 and 3 reopen it.
SaveResult Save_Tabelle(int& nMode);

// Drops the point tables ("Figur", "Flaeche", "Linie" in their name) that no
// entry's ID contains.
void Delete_OrphanTables();

// The working copy: program folder + "/TEMP.MDB".
QString WorkingCopyPath();
// The undo record's own copies of the table beside it (slot 0 and 1 take
// turns), kept while TEMP.MDB moves on to newer copies.
QString UndoCopyPath(int slot);
// The entry database the working copy was taken from, as recorded beside it
// when it was taken; "" when there is no (complete) working copy.
QString WorkingCopySource();
// Takes the working copy of an entry database (closed, or its writes
// flushed): compacted beside TEMP.MDB and renamed over it, with the record
// of its source. A failure raises VbError and leaves no copy that passes for
// a complete one.
void Take_WorkingCopy(const QString& source);
// Whether the working copy was taken from this entry database.
bool WorkingCopyBelongsTo(const QString& mdbPath);

// --- the undo record ---------------------------------------------------------
// One record owns what "Rückgängig" restores and what its caption names: the
// command and a copy of the table from before it, kept beside TEMP.MDB so
// that later working copies (a window opening, saving, a user column) never
// replace it. The main window's item shows the record; nothing else sets it.
struct UndoRecord {
    unsigned serial = 0;  // a new number whenever the record changes hands
    QString command;  // the command the caption names; "" for plain "Rückgängig"
    bool ready = false;  // its copy is kept: the item is enabled
    unsigned copy = 0;  // the working copy it holds (WorkingCopiesTaken() then)
};
const UndoRecord& undoRecord();
// Called by a command after it took its working copy and before or after it
// changed the table: the copy just taken becomes the record of this command
// ("Rückgängig: " + command). A second offer on the same copy (a command that
// took its copy through another one) only renames the record. When that copy
// was not written, no undo is offered. The record before is kept until the
// next offer, for cancelUndoOffer.
void offerUndo(const QString& command);
// The command that offered undo changed nothing after all (refused, cancelled,
// nothing to do): the record before it, copy and caption, is back.
void cancelUndoOffer();
// The table changed in a way the record's copy would take back unasked (a text
// stored), or its table is gone (the map closed): nothing to undo. Never
// fails: it follows a write that has happened.
void withdrawUndo();
// Withdrawals held back while a load tries a table (a faulty entry deleted
// while it is read): a table then put back as it was keeps the undo of the
// command before (dropWithdrawal); otherwise they act when the hold ends.
class UndoWithdrawalsHeld {
public:
    UndoWithdrawalsHeld();
    ~UndoWithdrawalsHeld();
    UndoWithdrawalsHeld(const UndoWithdrawalsHeld&) = delete;
    UndoWithdrawalsHeld& operator=(const UndoWithdrawalsHeld&) = delete;
    // The table the withdrawals answered is gone again.
    void dropWithdrawal();
};
// Whether a table of the entry database changed since the last offer: rows
// written that now differ from the record's copy (a rolled-back write that
// left other rows counts: the caller may know better, see UndoOfferScope).
bool tableChangedSinceOffer();
// For a command that offers undo before it knows whether it changes the
// table: an offer made while the scope lives is taken back at its end when
// the command changed nothing (judged by tableChangedSinceOffer, or said by
// the command: `outcome`).
// While it lives, writes after its command's offer belong to that command's
// record: a WriteWithoutUndo inside it (a shared writer such as the fill or
// the foot point, run by a drag or a figure change) leaves the record alone.
namespace detail {
void enterOfferScope(unsigned serial);
void leaveOfferScope();
}  // namespace detail
class UndoOfferScope {
public:
    enum class Outcome { Judge, Changed, Unchanged };
    UndoOfferScope() : serial_(undoRecord().serial) { detail::enterOfferScope(serial_); }
    ~UndoOfferScope()
    {
        detail::leaveOfferScope();
        if (undoRecord().serial == serial_ || outcome == Outcome::Changed)
            return;
        if (outcome == Outcome::Unchanged || !tableChangedSinceOffer())
            cancelUndoOffer();
    }
    UndoOfferScope(const UndoOfferScope&) = delete;
    UndoOfferScope& operator=(const UndoOfferScope&) = delete;
    Outcome outcome = Outcome::Judge;

private:
    unsigned serial_;
};
// For a command that writes the table without an undo copy of its own (a
// delete, hiding or inactivating entries, an import that takes no copy): when
// a table changed while it ran and it offered no undo itself, the record is
// withdrawn at its end, since "Rückgängig" would take that write back unasked
// with the command it names. Nothing is withdrawn when nothing was written,
// nor when the write is part of a command that offered its own undo (an
// UndoOfferScope around it whose record was offered since it began).
class WriteWithoutUndo {
public:
    WriteWithoutUndo();
    ~WriteWithoutUndo();
    WriteWithoutUndo(const WriteWithoutUndo&) = delete;
    WriteWithoutUndo& operator=(const WriteWithoutUndo&) = delete;

private:
    unsigned serial_;
    std::vector<std::pair<QString, std::pair<const void*, quint64>>> stamps_;
};
// "Rückgängig": the record's copy back over the entry database, reopened and
// drawn; the record is used up (its caption stays, disabled). `done` is the
// message after it ("Karteneinträge wieder hergestellt." when empty): a
// window's own undo button restores through the same record in its words.
SaveResult Undo_Command(const QString& done = {});
// How many times "Rückgängig" restored a table in this run.
unsigned UndosRun();
// After "Rückgängig" or a restore of the working copy put the table of before
// back: a window that shows what a command did to the table (a count) says
// it again from the table. Kept while the window lives.
void onTableRestored(QObject* window, std::function<void()> tell);
// How many working copies this run has taken: a restored one holds every row
// its table had when it was taken, under the same bookmarks.
unsigned WorkingCopiesTaken();

enum class RestoreResult {
    Restored,
    NoWorkingCopy,  // none, or its record is missing
    OtherDatabase,  // it was taken from another entry database
};

// Writes the working copy back over the entry database, safely: it is
// compacted beside the database under a temporary name, checked to be an
// entry table, and only then renamed over the database. The database must be
// closed. A failure raises VbError and leaves the database as it was. Refuses
// a working copy of another entry database (and shows no message: the
// caller does, see Msg_WorkingCopyRefused).
RestoreResult Restore_WorkingCopy(const QString& mdbPath);
// The message for a refused restore (title "  Karteneinträge sichern").
void Msg_WorkingCopyRefused(RestoreResult why, const QString& mdbPath);

// Puts a finished file in place of an entry database: checked to be an
// entry table with its header row, then renamed over the target (copied
// beside it first when it lies in another file system). A failure raises
// VbError and leaves the target as it was.
void Replace_DatabaseFile(const QString& file, const QString& target);

// Commits what the open entry table still holds to its file; the failure,
// if the commit failed (the edits are then still held, nothing is lost).
// Commands that close the table to work on the file call it first, so that
// a failed commit is shown in their own words; closing the table commits
// through it too and asks to retry a failure.
std::optional<vb::VbError> Flush_Tabelle();

// For a command whose last message counts what it wrote: commits now. A
// failure the user may retry asks Retry/Cancel (Held after Cancel: the
// changes stay held, the program keeps trying and asks again at closing);
// Lost when SQLite gave the changes up (a full disk), so that the command
// says nothing of them reached the file. Nothing is shown for Lost; reason
// gets the failure's text.
enum class CommitOutcome { Committed, Held, Lost };
CommitOutcome Commit_Now(QString* reason = nullptr);

// For an import that counts the rows it wrote: commits them now, as
// Commit_Now. When SQLite gave them up (a full disk) it says so, shows the
// file's table again and returns Lost: the import then counts 0. An import
// that can write its rows again passes `retry`, the line telling what Retry
// does: the message then asks Retry/Cancel and *again tells the answer.
CommitOutcome Commit_Written(const QString& retry = {}, bool* again = nullptr);

// After a failed commit: the table window and the map show again what the
// file holds, not the rows that never reached it.
void Reread_Tabelle();

// Commits what the open entry table still holds before the map closes; a
// failure is shown with the file and asks Retry/Cancel. False when the user
// gave the changes up (Cancel): nothing may then claim they were kept.
bool Commit_Tabelle();

// Get_MdbName as a full path: a name without a folder lies in the program folder.
QString EntryDatabasePath();

// Whether the file is an entry database: it opens, and its MapData has "ID"
// and "Eintrag" as first fields (and, when asked, a header row).
bool Is_EntryDatabase(const QString& path, bool needHeaderRow);

// Checks a save target before it is written: an absolute path in an
// existing folder, naming no file or an entry database. "" when acceptable,
// else the reason shown to the user.
QString Check_SaveTarget(const QString& target);

// The files saving never writes on its own, whatever a header row names as
// its save target: a backup (Is_BackupName), another map's own entry database
// (a map picture of its base name lies beside it) and a table whose header row
// names another map. "" for any other file, else the reason shown.
QString Check_ProtectedTarget(const QString& target);

// Closing with mode 0 writes a save target other than the entry database only
// when it passes both checks, and then only when it was chosen in this run
// ("Sichern als", a load: noted here for the open map's entry database) or the
// user agrees to the question that names it, asked once per map opening.
void Note_SaveTargetChosen(const QString& target);
// The user kept the open table's save target as it is ("Nein" to saving when
// the map closed): until it is chosen again or the user agrees to the
// question, no later write (the next opening's among them) replaces it unasked.
void Note_SaveTargetDeclined();
// A map opening starts without answers to that question.
void Forget_SaveTargetAnswers();

// What the header row's Eintrag holds for the map's own table: the entry
// database's path, or "" when the recordset's field cannot hold it (an empty
// Eintrag names the map's own table).
QString OwnTableEntry(dao::Recordset& rs);
// The save target a header row's Eintrag names: a path relative to the map's
// folder (as a copied or moved map folder keeps it) made absolute there; an
// absolute path as it is. A path of another system (a drive letter or
// backslashes) stays as it is, for Check_SaveTarget to refuse with its reason.
QString SaveTargetOf(const QString& entry);

// Whether two paths name the same file (the canonical paths compare equal;
// for a file that does not exist yet, the absolute paths).
bool SameFile(const QString& a, const QString& b);

namespace detail {
// Test seam: called between the steps of a safe file replacement with the
// step's name ("copied": the replacement is complete beside the target,
// which is still untouched). A test may throw VbError here to simulate a
// failure half-way.
extern void (*replaceStepHook)(const char* step);
}  // namespace detail

}  // namespace doc
