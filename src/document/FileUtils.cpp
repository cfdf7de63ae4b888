/*
 * Helpers for file names and files: existence tests with wildcards, the search for the open map's
 * CAL files, the checks a name passes before it is written, and copying under a free name. It also
 * supplies the list of files that belong to the open map. That list is registered as a callback
 * during static initialisation, and isOwnFileOfOpenMap and ownFileRefusal consult it through
 * vb::writeRefusal. getCalFileName leaves its folder and base name in strCalFolder and strCalBase,
 * which the registered reset clears.
 */
#include "document/FileUtils.h"

#include "common/ProtectedFiles.h"
#include "common/frmDialog.h"
#include "coordinates/GridMenus.h"
#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/dao/TempFiles.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace doc {

// Ends in "/" once getCalFileName has run; set together with strCalBase even when no CAL file is
// found.
QString strCalFolder;
QString strCalBase;

namespace {

// A symbolic link whose target is gone counts as taken: exists() follows the link and says false,
// so FirstFreeName would otherwise offer that name.
bool pathTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

const bool fileUtilsRegistered = vb::registerSharedState([] {
    strCalFolder.clear();
    strCalBase.clear();
});

constexpr int kMaxCalFiles = 10;
constexpr int kMaxNameFindings = 8;

bool hasWildcards(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}
}  // namespace

// Without a wildcard this is a plain file test, and a folder gives false. With "*" or "?" in the
// last part, one matching file in the folder is enough; wildcards in the folder part are not
// expanded.
bool File_Exists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    if (!hasWildcards(name))
        return QFileInfo(path).isFile();
    if (name.isEmpty())
        return false;
    const QDir dir(slash >= 0 ? path.left(slash + 1) : QStringLiteral("."));
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&](const QString& entry) { return ui::matchesPatterns(entry, {name}); });
}

QString GetShortNameFromLongName(const QString& path)
{
    return path;
}

// Returns "" when no CAL file fits, the full path when exactly one does, and the word "many" when
// the user has to choose in frmDialog. Callers must test for "many" before using the result as a
// path.
QString getCalFileName()
{
    QString base = strMapPath;
    QString folder;
    Split_Path(base, folder);
    // A bare name lies in the program folder, which Split_Path gives without "/".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Cut at the first dot, not the last: "Plan.neu.bmp" gives the base "Plan".
    const qsizetype dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    strCalFolder = folder;
    strCalBase = base;

    // The listing comes unordered; name order makes the choice repeatable.
    QStringList names;
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString& name : files) {
        // The ending matches in any case, the base only in its exact case but anywhere in the
        // name: "Plan" finds "AltPlan2.CAL" but not "plan.cal".
        if (name.endsWith(QLatin1String("cal"), Qt::CaseInsensitive) && name.contains(base, Qt::CaseSensitive))
            names.append(name);
    }
    std::sort(names.begin(), names.end());
    if (names.size() > kMaxCalFiles) {
        vb::MsgBox(QStringLiteral("Zu viele CAL-Dateien im Ordner im Ordner ") + folder + QStringLiteral("\r\n")
                       + QStringLiteral("Maximale Anzahl = 10.  Überflüssige Cal-Dateien bitte entfernen."),
                   ui::vbOKOnly, QStringLiteral("Module12.getCalFileName"));
        // Sorted before the cut, so the first ten in name order stay; of 12 files the last two are
        // dropped.
        names.erase(names.begin() + kMaxCalFiles, names.end());
    }

    if (names.size() <= 1) {
        frmMDI->mnuChooseGrid->setEnabled(false);
        return names.isEmpty() ? QString() : folder + names.first();
    }
    Setup_frmDialog(*frmDialog);
    frmDialog->cmbFiles->clear();
    frmDialog->cmbFiles->addItems(names);
    // Nothing is preselected, so the first file does not look like a choice already made.
    frmDialog->cmbFiles->setCurrentIndex(-1);
    frmDialog->show();
    frmDialog->raise();
    frmMDI->mnuChooseGrid->setEnabled(true);
    return QStringLiteral("many");
}

namespace {
// One complaint about a name; position counts from 1, as the message shows it.
struct NameFinding {
    int position = 0;
    QString shown;
    QString explanation;
};

const QString kSpecialChar = QStringLiteral("Dieses Sonderzeichen im Dateinamen ist nicht zulässig.");

// The finding for one character, if it breaks a rule. lastSlash is the index
// of the path's last "/" (-1 when none).
std::optional<NameFinding> checkNameChar(const QString& name, qsizetype i, qsizetype lastSlash)
{
    const QChar c = name.at(i);
    // A character the code page lacks reads as "?", as the runtime's Asc gave it.
    const int byte = vb::cp1252::fromUnicode(c.unicode());
    const int code = byte < 0 ? int('?') : byte;
    const QString quoted = QLatin1Char('\'') + c + QLatin1Char('\'');
    // A dot passes inside the folder part or with exactly three characters after it. In
    // "Karte.bmp" the dot has index 5 and 9 - 6 = 3; in "Karte.neu.bmp" the first dot leaves 13 -
    // 6 = 7 and is reported.
    if (c == QLatin1Char('.')) {
        // Folder names may hold dots (hidden folders, ~/.local/share/Velkor).
        if (i < lastSlash || name.size() - (i + 1) == 3)
            return std::nullopt;
        return NameFinding{int(i + 1), QStringLiteral("'.' Punkt"),
                           QStringLiteral("Ein Punkt ist nur am Ende des Dateinamens zulässig,\r"
                                          "vor dem dreistelligen Typ der Datei: z.B. 'Karte.bmp'.")};
    }
    // Codes 58 and 47 would otherwise reach the last return and be reported, and with them every
    // path that has a folder.
    if (c == QLatin1Char(':') || c == QLatin1Char('/'))
        return std::nullopt;
    if (code >= 59 && code <= 64)
        return NameFinding{int(i + 1), quoted, kSpecialChar};
    // Takes in letters and umlauts, but also "_", brackets and the backslash.
    if (code >= 65)
        return std::nullopt;
    // A digit is refused only directly after a "/", in folder names too: "/karten/1Plan.bmp" is
    // reported, a bare "1Plan.bmp" is not.
    if (code >= 48 && code <= 57) {
        if (i == 0 || name.at(i - 1) != QLatin1Char('/'))
            return std::nullopt;
        return NameFinding{int(i + 1), quoted,
                           QStringLiteral("Ziffern sind an dieser Stelle nicht zulässig.\r"
                                          "Das erste Zeichen im Namen einer Datei oder\r"
                                          "eines Ordners nuss ein Buchstabe sein.")};
    }
    if (c == QLatin1Char(' '))
        return NameFinding{int(i + 1), QStringLiteral("' ' Leerzeichen"), kSpecialChar};
    // What is left lies below 48, such as "-" or "(": "Karte-1.bmp" is reported at position 6.
    return NameFinding{int(i + 1), quoted, kSpecialChar};
}
}  // namespace

// True means the name may be used: nothing was found, or the user answered "Nein" to changing it.
// "Ja" and Esc both give false; only Esc sets brokenOff, so a caller can tell giving up from
// wanting another name.
bool Check_DateiName(const QString& name, bool* brokenOff)
{
    if (brokenOff)
        *brokenOff = false;
    const qsizetype lastSlash = name.lastIndexOf(QLatin1Char('/'));
    QList<NameFinding> findings;
    // Stops at eight findings; later ones are not listed.
    for (qsizetype i = 0; i < name.size() && findings.size() < kMaxNameFindings; ++i) {
        if (auto finding = checkNameChar(name, i, lastSlash))
            findings.append(*finding);
    }
    if (findings.isEmpty())
        return true;

    QString text = name + QStringLiteral("\rWarnung: Dieser Dateiname ist ungültig.");
    for (const NameFinding& f : findings) {
        text += QStringLiteral("\rAn der Position ") + vb::Str(f.position) + QStringLiteral("  Das Zeichen ")
            + f.shown + QLatin1Char('\r') + f.explanation;
    }
    text += QStringLiteral("\rDiese Problemen können den Datenbankzugriff stören."
                           "\rBitte ändern Sie den Dateinamen und"
                           "\rversuchen Sie es dann noch einmal."
                           "\r\rWollen Sie den Dateinamen ändern?");
    // "Nein" writes under this name: Esc must not stand for it.
    vb::nMsgAnswer = vb::MsgBoxEscaping(text, ui::vbYesNo + ui::vbExclamation, QStringLiteral("Dateiname"), ui::vbCancel);
    if (vb::nMsgAnswer == ui::vbCancel && brokenOff)
        *brokenOff = true;
    return vb::nMsgAnswer == ui::vbNo;
}

// True when the user answers yes. Modes 1 and 2 each add their own sentence and title; any other
// mode asks with an empty title.
bool Ask_LongName(const QString& name, int mode)
{
    QString text = name + QStringLiteral("\rLänge des Dateinamens = ") + vb::Str(int(name.size()))
        + QStringLiteral(" Zeichen.\r") + vb::LoadResString(1682);
    QString title;
    if (mode == 1) {
        text += vb::LoadResString(1684);
        title = vb::LoadResString(469);
    } else if (mode == 2) {
        text += vb::LoadResString(1686);
        title = vb::LoadResString(232);
    }
    return vb::MsgBox(text, ui::vbYesNo + ui::vbQuestion, title) == ui::vbYes;
}

// Exactly 80 characters still pass. A longer path is also accepted in the program folder or below
// it; a folder that does not exist has an empty canonical path and gets no such exemption.
bool IsLongName(const QString& name)
{
    if (name.size() <= 80)
        return false;
    const QString own = QDir(vb::ProgramFolder()).canonicalPath();
    const QString folder = QFileInfo(name).absoluteDir().canonicalPath();
    // The added "/" keeps a sibling such as "/opt/prog2" from counting as inside "/opt/prog".
    return own.isEmpty() || !(folder == own || folder.startsWith(own + QLatin1Char('/')));
}

// Tries the numbers 0 to 999 and returns "" when all are taken, which CopyToNewFile turns into
// error 58.
QString FirstFreeName(const std::function<QString(int)>& candidate)
{
    for (int n = 0; n < 1000; ++n) {
        const QString name = candidate(n);
        if (!pathTaken(name))
            return name;
    }
    return {};
}

// Copies under a temporary name beside the target and then renames, so a half-written copy never
// stands under the final name.
void CopyToNewFile(const QString& from, const QString& to)
{
    if (to.isEmpty())
        throw vb::VbError(58, QStringLiteral("Es gibt keinen freien Namen für die Kopie."));
    // The engine's pattern of temporary names: what a kill leaves is removed later.
    const QString temp = dao::TemporaryBeside(to, "copy");
    vb::FileCopy(from, temp);
    if (auto failure = vb::attempt([&] { vb::Name(temp, to); })) {
        // An error while removing the temporary file is ignored, so that the caller gets the
        // rename's failure.
        vb::ignoreErrors([&] { vb::Kill(temp); });
        throw *failure;
    }
}

// Built anew from the current state on each call, so it follows maps being opened and closed. The
// program folder's files are in it even without a map.
QList<vb::ProtectedFile> ownFilesOfOpenMap()
{
    QList<vb::ProtectedFile> own;
    // The picture and its calibration are the open map's while its window
    // shows it; a closed map's files are files like any other. The program
    // writes no calibration file of its own.
    if (!strMapPath.isEmpty() && ::Map.loaded()) {
        own.append({strMapPath, QStringLiteral("das Bild der geöffneten Karte")});
        // The calibration file is listed only while the map has a grid set.
        if (::Map->Grid != 0)
            own.append(ownfiles::calibrationFile(coordinates::strCalFile));
    }
    if (dbMap && dbMap.isOpen())
        own.append({dbMap.Name(), QStringLiteral("die Eintragstabelle der geöffneten Karte")});
    own.append(ownfiles::programFolderFiles());
    return own;
}

namespace {

// Every write for the user asks these files at the moment it writes.
[[maybe_unused]] const bool g_ownFilesProtected = [] {
    vb::protectFiles(QStringLiteral("velkor"), ownFilesOfOpenMap);
    return true;
}();

}  // namespace

// Asks the registered protections first, then compares spellings without regard to case; an empty
// path belongs to nothing.
bool isOwnFileOfOpenMap(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (!vb::writeRefusal(path).isEmpty())
        return true;
    // A file not made yet, spelled in another case.
    for (const vb::ProtectedFile& file : ownFilesOfOpenMap())
        if (!file.path.isEmpty() && file.path.compare(path, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Returns a text for any path and does not itself decide whether the file is protected, so ask
// isOwnFileOfOpenMap first. The general text serves paths that only its comparison of spellings
// caught.
QString ownFileRefusal(const QString& path)
{
    if (const QString refusal = vb::writeRefusal(path); !refusal.isEmpty())
        return refusal;
    return path + QStringLiteral("\rDiese Datei gehört zur geöffneten Karte und wird nicht überschrieben.\r"
                                 "Bitte wählen Sie einen anderen Dateinamen.");
}

}  // namespace doc
