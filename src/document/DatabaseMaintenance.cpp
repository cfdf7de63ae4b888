#include "document/DatabaseMaintenance.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "mainwindow/FileAccessMessage.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Redraw.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QFileInfo>

#include <functional>

namespace doc {

namespace {

using vb::CR;

// " 12288 Bytes"
QString sizeText(const QString& path)
{
    return vb::Str(static_cast<long long>(vb::FileLen(path))) + vb::LoadResString(244);
}

// Failures of file rights: the system refused the program the file or folder.
bool accessDenied(int number)
{
    return number == vb::err::InvalidCall || number == vb::err::PermissionDenied
        || number == vb::err::PathFileAccess || number == dao::err::CannotOpen;
}

bool fileMissing(int number)
{
    return number == vb::err::FileNotFound || number == dao::err::FileNotFound;
}

// One file step of the compaction: the step text names the files it works
// on. False when the command ends here.
bool compactionStep(const QString& stepText, const std::function<void()>& body)
{
    const auto failure = vb::attempt(body);
    if (!failure || fileMissing(failure->number()))
        return true;
    if (accessDenied(failure->number())) {
        // A folder under a file's name is no question of rights.
        for (const QString& file : stepText.split(CR)) {
            if (QFileInfo(file).isDir()) {
                vb::MsgBox(file + CR
                               + QStringLiteral("Hier liegt ein Ordner, wo das Programm eine Datei anlegen muss. Bitte "
                                                "benennen Sie den Ordner um."),
                           ui::vbExclamation, vb::LoadResString(245));
                return false;
            }
        }
        QString text = stepText;
        Msg_Kein_Dateizugriff(text);
        return false;
    }
    // The files of the step, so that a full disk or a damaged file can be found.
    return vb::MsgBox(vb::LoadResString(246) + stepText + CR + failure->description(), ui::vbOKCancel + ui::vbInformation, vb::LoadResString(10))
        != ui::vbCancel;
}

// The refresh reads the table afresh and stands on its first row: the
// active entry becomes current again.
void refreshTable()
{
    vb::ignoreErrors([] {
        Tbl->Data1->Refresh();
        Tbl->DBGrid1->Refresh();
    });
    restoreCurrentRow();
}

}  // namespace

QString CompactTargetPath()
{
    return vb::inProgramFolder(QStringLiteral("SRTDATA.MDB"));
}

void Compress_Tabelle()
{
    const QString mdb = EntryDatabasePath();
    const QString target = CompactTargetPath();
    const QString workingCopy = WorkingCopyPath();

    QString before;
    bool going = compactionStep(mdb, [&] { before = sizeText(mdb); });

    // Whatever the table still holds uncommitted must reach the file before
    // the file is copied; a failed commit ends the command with the table open.
    if (auto failure = Flush_Tabelle()) {
        vb::MsgBox(vb::LoadResString(246) + failure->description(), ui::vbOKOnly + ui::vbExclamation, vb::LoadResString(10));
        return;
    }
    vb::ignoreErrors([] { Close_Tabelle(1); });

    bool compacted = false;
    bool replaced = false;
    going = going && compactionStep(target, [&] { vb::Kill(target); });
    going = going && compactionStep(mdb + CR + target, [&] {
        dao::CompactDatabase(mdb, target);
        compacted = true;
    });
    // The working copy is replaced only once its successor is complete.
    going = going && compactionStep(mdb + CR + workingCopy, [&] { Take_WorkingCopy(mdb); });
    // The database is replaced only by a complete compacted file.
    if (compacted)
        going = going && compactionStep(mdb + CR + target, [&] {
            Replace_DatabaseFile(target, mdb);
            replaced = true;
        });

    // The table was closed for the file steps; it is reopened however they ended.
    if (!going || !replaced) {
        reopenKeepingActiveEntry();
        refreshTable();
        return;
    }
    QString after;
    compactionStep(mdb, [&] { after = sizeText(mdb); });
    // The file compacted is the map's own table, whatever save target the caption names.
    const QString report = mdb + CR + QStringLiteral("ursprüngliche Größe: ") + before + CR
        + QStringLiteral("komprimiert: ") + after;
    reopenKeepingActiveEntry();
    refreshTable();
    vb::MsgBox(report, ui::vbInformation, vb::LoadResString(245));
    if (frmMDI->Karte)
        mapview::Redraw_Map();
}

void Repair_Tabelle()
{
    strMdbPath = EntryDatabasePath();
    const QString title = vb::LoadResString(248);

    // A damaged file may refuse the commit too: shown, and the repair goes on.
    if (auto failure = Flush_Tabelle())
        vb::MsgBox(failure->description(), ui::vbExclamation, title);
    if (auto failure = vb::attempt([] { Close_Tabelle(0); }))
        vb::MsgBox(failure->description(), ui::vbExclamation, title);

    bool repairFailed = false;
    if (auto failure = vb::attempt([] { dao::RepairDatabase(strMdbPath); })) {
        repairFailed = true;
        QString text = failure->description();
        // The working copy of before is the user's way back.
        if (WorkingCopyBelongsTo(strMdbPath))
            text += CR + strMdbPath + vb::LoadResString(247) + WorkingCopyPath();
        vb::MsgBox(text, ui::vbExclamation, title);
    }

    // After a failed repair a working copy taken before stays: it is the
    // usable one. Otherwise the copy is made from the repaired file.
    if (!repairFailed || !WorkingCopyBelongsTo(strMdbPath)) {
        if (auto failure = vb::attempt([] { Take_WorkingCopy(strMdbPath); }))
            vb::MsgBox(failure->description(), ui::vbExclamation, title);
    }

    frmMDI->mnuTabRep->setEnabled(false);
    Open_Tabelle(1);
}

}  // namespace doc
