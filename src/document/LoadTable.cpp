#include "document/LoadTable.h"

#include "document/EntryDatabase.h"
#include "document/CopySlot.h"
#include "document/FileUtils.h"
#include "document/MapDocument.h"
#include "document/EntryFit.h"
#include "document/MapOpening.h"
#include "document/SafeMode.h"
#include "entries/EntryAttributes.h"
#include "mainwindow/WindowArrangement.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/TextStore.h"
#include "mapview/Zoom.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QFileInfo>

#include <optional>

namespace doc {

namespace {

using vb::CR;
const QString kFehler = QStringLiteral("Fehler");

// The map's entry database with its folder.
QString mapDatabase()
{
    const QString name = Get_MdbName();
    return name.contains(QLatin1Char('/')) ? name : vb::inProgramFolder(name);
}

// The part of a path after its last "/".
QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Binds the table window's data control to the map's database and moves
// it to the header row.
void bindToHeaderRow()
{
    forms::Tbl& tbl = *Tbl;
    tbl.Data1->setDatabaseName(mapDatabase());
    tbl.Data1->setRecordSource(QStringLiteral("MapData"));
    tbl.Data1->Refresh();
    rsMapData = tbl.Data1->recordset();
    if (!rsMapData)
        dao::raise(dao::err::ObjectNotSet);
    rsMapData.MoveFirst();
}

QString headerText(const char* field)
{
    const QVariant v = rsMapData.Fields(QString::fromUtf8(field)).Value();
    return dao::types::isNull(v) ? QString() : v.toString();
}

// How far a load has come; what a failure has to undo.
struct Progress {
    QString previous;  // the grid caption at the start: where the entries came from
    QString previousTag;  // the table state at the start
    bool closed = false;  // the entry table is closed
    bool workingCopy = false;  // the working copy holds the map's database of before this load
    bool replaced = false;  // the map's database holds another file's entries
    bool keep = false;  // the map's entries are in no other file: a copy is kept beside the map
    QString kept;  // that copy, once written
};

// Brings the entries of before the load back and reopens the table: from
// the working copy when the database was replaced, else as it is. Quiet.
// Whether the table of before is back.
bool reopenPrevious(const Progress& p)
{
    if (!p.closed)
        return true;
    RestoreResult restored = RestoreResult::Restored;
    if (p.replaced) {
        vb::ignoreErrors([] { Close_Tabelle(1); });
        restored = RestoreResult::NoWorkingCopy;
        if (auto e = vb::attempt([&] { restored = Restore_WorkingCopy(mapDatabase()); }))
            vb::MsgBox(e->description() + CR + mapDatabase() + CR
                           + QStringLiteral("Die Karteneinträge wurden nicht wieder hergestellt."),
                       ui::vbExclamation, vb::LoadResString(469));
        else if (restored != RestoreResult::Restored)
            Msg_WorkingCopyRefused(restored, mapDatabase());
    }
    Open_Tabelle(1);
    Tbl->DBGrid1->setCaption(p.previous);
    Tbl->DBGrid1->Refresh();
    Tbl->Tag = p.replaced ? QStringLiteral("Clean") : p.previousTag;
    return restored == RestoreResult::Restored;
}

enum class Offer {
    NotAsked,  // nothing changed, or no entries: nothing to ask
    Saved,  // Yes: saved, or to be kept in the copy beside the map
    NotSaved,  // No: today's changes are not saved; entries in no other file are still kept beside the map
    BrokenOff,  // Cancel or Esc, or the save failed: nothing is loaded
};

// Step 2: the offer to save changed entries first. Yes saves into the save
// target when the table has one; the map's own table is about to be
// replaced, so its entries are kept in the copy beside the map instead (the
// load names it), never called "gesichert" in the file overwritten next.
Offer offerSave()
{
    forms::Tbl& tbl = *Tbl;
    int count = 0;
    vb::ignoreErrors([&] { count = rsMapData.RecordCount(); });
    if (count < 2 || tbl.Tag != QLatin1String("Dirty"))
        return Offer::NotAsked;
    const int answer = vb::MsgBox(vb::LoadResString(490) + vb::LoadResString(540),
                                  ui::vbYesNoCancel + ui::vbQuestion, vb::LoadResString(232) + QStringLiteral("?"));
    if (answer == ui::vbNo)
        return Offer::NotSaved;
    if (answer != ui::vbYes)
        return Offer::BrokenOff;
    if (SameFile(tbl.DBGrid1->Caption(), mapDatabase()))
        return Offer::Saved;
    bindToHeaderRow();
    entries::Get_AktivEintrag();
    int mode = 2;
    const SaveResult saved = Save_Tabelle(mode);
    if (mode >= 0 && saved != SaveResult::Failed && saved != SaveResult::Cancelled)
        return Offer::Saved;
    vb::MsgBox(vb::LoadResString(13), ui::vbInformation, vb::LoadResString(14) + vb::LoadResString(232));
    return Offer::BrokenOff;
}

// After a load that did not happen the map's entries are back in its
// table: a copy alike to them is dropped, any other is named.
void dropOrTellKept(const Progress& p)
{
    if (p.kept.isEmpty())
        return;
    bool same = false;
    vb::ignoreErrors([&] { same = dbMap && dbMap.isOpen() && dbMap.SameRowsAs(p.kept); });
    if (same && !vb::attempt([&] { vb::Kill(p.kept); }))
        return;
    Tell_KeptEntries(p.kept);
}

// Step 3: the file dialog. Raises 32755 when cancelled.
QString askTable(const QString& previous)
{
    ui::FileDialogRequest request;
    request.mode = ui::FileDialogRequest::Open;
    request.title = vb::LoadResString(235);
    request.defaultExt = QStringLiteral("MDB");
    request.filter = QStringLiteral("Datenbank (*.MDB)|*.MDB");
    request.initDir = previous.isEmpty() ? QString() : QFileInfo(previous).absolutePath();
    return ui::host().fileDialog(request).fileName;
}

// The message of errors 53 and 70: the file cannot be used, choose another.
void reportUnusable(int number, const QString& description, const QString& sPath)
{
    QString text = description + CR + sPath;
    if (number == vb::err::PermissionDenied)
        text += vb::LoadResString(468);
    vb::MsgBox(text, ui::vbOKOnly, vb::LoadResString(469));
}

// Steps 10 and 11: a table made for another map is kept only on Yes.
bool acceptForeign(const QString& schrift)
{
    const QString upper = schrift.toUpper();
    if (!upper.contains(QLatin1String(".BMP")) && !upper.contains(QLatin1String(".JPG")))
        return true;
    bool foreign = Check_Karte_Eintraege() < 1;
    if (!foreign)
        foreign = !strMapPath.toUpper().contains(fileNameOf(upper));
    if (!foreign)
        return true;
    vb::ignoreErrors([] { Tabelle_EinAus(QStringLiteral("On")); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    bindToHeaderRow();
    return vb::MsgBox(vb::LoadResString(466) + headerText("Schrift") + vb::LoadResString(467) + vb::LoadResString(1684),
                      ui::vbYesNo + ui::vbDefaultButton2 + ui::vbQuestion, vb::LoadResString(465))
        == ui::vbYes;
}

}  // namespace

bool EntriesOnlyInMapTable()
{
    int count = 0;
    vb::ignoreErrors([&] { count = rsMapData.RecordCount(); });
    if (count < 2)
        return false;
    const QString target = Tbl->DBGrid1->Caption();
    if (target.isEmpty() || SameFile(target, mapDatabase()) || !File_Exists(target))
        return true;
    bool same = false;
    vb::ignoreErrors([&] {
        same = dbMap.SameRowsAs(target, {QStringLiteral("MapData"), QStringLiteral("Eintrag")});
    });
    return !same;
}

QString Keep_MapEntries()
{
    const QString mdb = mapDatabase();
    const QString kept = SafeModeBackupName(mdb.left(mdb.size() - 4));
    CopyToNewFile(mdb, kept);
    return kept;
}

void Tell_KeptEntries(const QString& kept)
{
    vb::MsgBox(QStringLiteral("Die bisherigen Einträge der Karte wurden in folgender Datei gesichert:") + CR + kept
                   + CR + CR
                   + QStringLiteral("Mit \"Einträge > Laden\" können Sie sie wieder in die Karte laden."),
               ui::vbInformation, vb::LoadResString(232));
}

LoadResult Load_Tabelle(QString& sPath)
{
    // Typing in the box belongs to the table of before: stored before the
    // offer to save it, and before the box goes.
    mapview::Store_WaitingText();
    Progress p;
    p.previous = Tbl->DBGrid1->Caption();
    p.previousTag = Tbl->Tag;

    const Offer offer = offerSave();
    if (offer == Offer::BrokenOff) {
        sPath = kFehler;
        return LoadResult::Cancelled;
    }
    // Decided while the table is open; the copy is written once the table is
    // closed. "Nein" declines today's change, not the table: entries the
    // loaded file would leave in no other file are kept whatever the answer.
    p.keep = EntriesOnlyInMapTable();

    // A table tried and put back leaves the undo as it was.
    UndoWithdrawalsHeld held;
    const auto putBack = [&] {
        bool back = false;
        vb::ignoreErrors([&] { back = reopenPrevious(p); });
        if (back)
            held.dropWithdrawal();
    };
    enum class Outcome { Loaded, Declined, LongNameRefused };
    bool ask = sPath.isEmpty();
    bool afterError = false;  // the dialog is shown again after an error
    for (;;) {
        Outcome outcome = Outcome::Loaded;
        std::optional<vb::VbError> failure = vb::attempt([&] {
            if (ask) {  // step 3
                sPath = askTable(p.previous);
                ask = false;
            }
            const QString mdb = mapDatabase();
            // The map's own database cannot replace itself; nothing is closed yet.
            if (SameFile(sPath, mdb))
                throw vb::VbError(vb::err::PermissionDenied, vb::errorText(vb::err::PermissionDenied));
            if (!File_Exists(sPath))
                throw vb::VbError(vb::err::FileNotFound, vb::errorText(vb::err::FileNotFound));
            if (!Is_EntryDatabase(sPath, true))
                throw vb::VbError(dao::err::UnrecognizedFormat,
                                  QStringLiteral("Diese Datei ist keine Tabelle der Karteneinträge."));

            // The previous table's in-place editors end with it: what they
            // hold would otherwise be typed into the loaded one.
            vb::ignoreErrors([] { mapview::hideInPlaceControls(*Map); });
            vb::ignoreErrors([] { Tbl->hideEditor(); });
            Close_Tabelle(1);  // step 4
            p.closed = true;
            if (!p.workingCopy) {  // step 5, once: a second pass keeps the entries of before
                Take_WorkingCopy(mdb);
                p.workingCopy = true;
            }
            if (p.keep && p.kept.isEmpty()) {
                // The map's entries stay in a file of their own beside the
                // map: the working copy and the undo record give way to the
                // next command.
                p.kept = Keep_MapEntries();
            }
            vb::ignoreErrors([&] { Show_Ladehinweis(sPath); });  // step 6
            dao::CopyDatabaseFile(sPath, mdb);  // step 7, through a temporary file
            p.replaced = true;
            copySlotTableReplaced();
            Open_Tabelle(1);  // step 8
            if (!Map->DF)
                throw vb::VbError(5010, QStringLiteral("Die Tabelle der Karteneinträge kann nicht geöffnet werden."));

            bindToHeaderRow();  // step 9
            if (!acceptForeign(headerText("Schrift"))) {  // steps 10 and 11
                outcome = Outcome::Declined;
                return;
            }
            if (IsLongName(sPath) && !Ask_LongName(sPath, 1)) {  // step 12
                outcome = Outcome::LongNameRefused;
                return;
            }
            bindToHeaderRow();  // step 13
            // The loaded file becomes the save target only when saving may
            // write it; a backup, another map's table, the program's own files
            // or a path the header cannot hold stay as they are, and the
            // loaded entries become the map's own table.
            QString target = sPath;
            int room = 255;
            vb::ignoreErrors([&] { room = rsMapData.Fields(QStringLiteral("Eintrag")).Size(); });
            if (!Check_SaveTarget(sPath).isEmpty() || !Check_ProtectedTarget(sPath).isEmpty() || sPath.size() > room)
                target = OwnTableEntry(rsMapData);
            if (headerText("Eintrag") != target) {
                rsMapData.Edit();
                rsMapData.Fields(QStringLiteral("Eintrag")) = target;
                rsMapData.Update();
            }
            if (target == sPath)
                Note_SaveTargetChosen(sPath);
            Tbl->DBGrid1->setCaption(target.isEmpty() ? mdb : target);  // step 14
            Tbl->DBGrid1->Refresh();
            Tbl->Tag = QStringLiteral("Clean");
        });

        if (!failure) {
            switch (outcome) {
            case Outcome::Loaded:
                if (!p.kept.isEmpty())
                    Tell_KeptEntries(p.kept);
                return LoadResult::Loaded;
            case Outcome::Declined:
                putBack();
                dropOrTellKept(p);
                sPath = kFehler;
                return LoadResult::Declined;
            case Outcome::LongNameRefused:
                ask = true;
                afterError = true;
                continue;
            }
        }

        const int number = failure->number();
        if (number == vb::err::DialogCancel) {
            if (!afterError)
                return LoadResult::Cancelled;  // nothing was closed or copied
            // Given up after an error: the entries of before come back.
            putBack();
            dropOrTellKept(p);
            sPath = kFehler;
            return LoadResult::Failed;
        }
        if (number == vb::err::FileNotFound || number == vb::err::PermissionDenied) {
            reportUnusable(number, failure->description(), sPath);
            ask = true;
            afterError = true;
            continue;
        }

        vb::MsgBox(failure->description() + CR + sPath + CR + QStringLiteral("Diese Datenbank kann nicht geladen werden."),
                   ui::vbExclamation, vb::LoadResString(87) + vb::Str(236));
        sPath = p.previous;
        if (p.workingCopy) {
            // The working copy was taken by this load: it holds the entries of before.
            Tbl->Tag = QStringLiteral("Dirty");
            int mode = 3;
            Save_Tabelle(mode);
            vb::ignoreErrors([] { Open_Tabelle(1); });
            Tbl->DBGrid1->setCaption(p.previous);
            Tbl->DBGrid1->Refresh();
            Tbl->Tag = QStringLiteral("Clean");
        } else {
            // Nothing was replaced; the working copy may be older or another
            // map's, so the table is only reopened as it was.
            vb::ignoreErrors([&] { reopenPrevious(p); });
        }
        dropOrTellKept(p);
        return LoadResult::Failed;
    }
}

}  // namespace doc
