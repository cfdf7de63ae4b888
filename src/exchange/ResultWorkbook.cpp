/*
 * Keeps one result workbook in memory, chooses the file it may go to, prepares the report's sheet
 * and writes the whole out. Open_EXCEL comes first and points objWorkbook at the workbook owned by
 * current(); Use_Worksheet then supplies objWorksheet for the report to fill, and Write_Workbook
 * or Save_Workbook ends the work. objWorkbook and objWorksheet are plain pointers into that owner,
 * so dropping them frees nothing. candidateNo, passedOver and reportSheet carry the choice of file
 * and sheet from opening to saving, where a locked file can still push the report on to the next
 * candidate.
 */
#include "exchange/ResultWorkbook.h"

#include "analysis/Measuring.h"
#include "document/EntryDatabase.h"
#include "entries/InfoWindow.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/UiHost.h"

#include <QFileInfo>
#include <QLabel>

#include <memory>

namespace exchange {

namespace {

// A function-local static is built at the first call, so the reset registered during static
// initialisation can reach it whatever the order of the translation units.
std::unique_ptr<sheet::Workbook>& current()
{
    static std::unique_ptr<sheet::Workbook> book;
    return book;
}

// Which candidate the current workbook is (1: strWorkbook, n: "-n"), why the
// first candidates were passed over, and the sheet the report writes.
int candidateNo = 1;
// Holds the first reason alone: the closing message explains why strWorkbook itself was left, not
// why a later sibling was.
QString passedOver;
QString reportSheet;

const bool resultWorkbookRegistered = vb::registerSharedState([] {
    current().reset();
    objWorkbook = nullptr;
    objWorksheet = nullptr;
    strWorkbook.clear();
    strXlsMsg.clear();
    nXlsMode = 0;
    bSortData = false;
    candidateNo = 1;
    passedOver.clear();
    reportSheet.clear();
});

const QString title = QStringLiteral(" VELKOR & EXCEL");

// The link's stage texts go into the info window's label.
void stage(const QString& text)
{
    // Progress text is a side matter: an error of the info window must not stop the opening or
    // saving around it.
    vb::ignoreErrors([&text] {
        ::frmInfo->showText(text);
    });
}

QString candidatePath(int n)
{
    if (n <= 1)
        return strWorkbook;
    const QFileInfo info(strWorkbook);
    // completeBaseName drops just the last extension: "Wald.2.xlsx" with n = 2 gives
    // "Wald.2-2.xlsx".
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("-%1.xlsx").arg(n);
}

// The first candidate from n on that is missing or can be carried whole,
// read into a new workbook.
std::unique_ptr<sheet::Workbook> openCandidate(int n)
{
    // There is no upper limit; a free name ends the search at the latest. If "-2" cannot be
    // carried and "-3" is missing, a start at 2 returns an empty workbook for "-3" and sets
    // candidateNo to 3. Each round builds a new Workbook, so nothing of a refused file stays in
    // the result.
    for (;; ++n) {
        const QString path = candidatePath(n);
        auto book = std::make_unique<sheet::Workbook>(path);
        if (!QFileInfo::exists(path)) {
            candidateNo = n;
            return book;
        }
        const sheet::Workbook::LoadResult loaded = book->load(path);
        if (loaded.state == sheet::Workbook::Loaded::Whole) {
            candidateNo = n;
            return book;
        }
        if (passedOver.isEmpty())
            passedOver = loaded.reason;
    }
}

// For "Wald.xlsx" the name is ".~lock.Wald.xlsx#" in the same folder.
QString lockFile(const QString& path)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#');
}

// Cancel on a workbook held open: the report's sheet goes into the next
// candidate.
void moveReportOn()
{
    const sheet::Worksheet* from = objWorkbook ? objWorkbook->find(reportSheet) : nullptr;
    if (!from)
        vb::raise(75);
    // A copy by value, because the assignment to current() below destroys the workbook that owns
    // the sheet.
    const sheet::Worksheet copy = *from;
    if (passedOver.isEmpty())
        passedOver = QStringLiteral("in einem anderen Programm geöffnet");
    // The search starts one past the present candidate, so the locked file is not picked again.
    current() = openCandidate(candidateNo + 1);
    objWorkbook = current().get();
    sheet::Worksheet& to = objWorkbook->replaceSheet(copy.name());
    to = copy;
    objWorkbook->setActive(to);
    objWorksheet = &to;
}

}  // namespace

QString resultWorkbookName(const QString& mdbPath)
{
    if (mdbPath.isEmpty())
        return QString();
    const QFileInfo mdb(mdbPath);
    const QString file = mdb.fileName();
    // A dot at position 0 does not count as the start of an extension: ".mdb" keeps its whole
    // name, while "Wald.Nord.MDB" becomes "Wald.Nord.xlsx".
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? file.left(dot) : file;
    return mdb.absolutePath() + QLatin1Char('/') + base + QStringLiteral(".xlsx");
}

void Open_EXCEL()
{
    (void)resultWorkbookRegistered;
    // Another map's workbook must never get this map's report.
    strWorkbook = resultWorkbookName(doc::strMdbPath);
    objWorkbook = nullptr;
    if (strWorkbook.isEmpty()) {
        current().reset();
        vb::MsgBox(QStringLiteral("Keine Tabellendatei gefunden\nName: ") + doc::strMdbPath, ui::vbExclamation,
                   QStringLiteral("Fehler - EXCEL laden"));
        return;
    }
    stage(QStringLiteral("Arbeitsmappe öffnen"));
    // openCandidate fills this only while it is empty, so the reason from an earlier map has to go
    // first.
    passedOver.clear();
    current() = openCandidate(1);
    objWorkbook = current().get();
    if (!QFileInfo::exists(objWorkbook->path()))
        stage(QStringLiteral("1. ") + vb::LoadResString(518) + vb::LoadResString(1472) + QLatin1Char('\n') +
              objWorkbook->path());
    stage(QStringLiteral("Arbeitsmappe geöffnet\nName: ") + doc::strMdbPath);
}

void Add_Worksheet(const QString& name)
{
    // Without an entry database this leaves objWorkbook null; the steps below still run and
    // objWorksheet ends up null, which a report has to check.
    Open_EXCEL();
    analysis::Set_MassFaktor();
    bSortData = true;
    Use_Worksheet(name);
}

void Use_Worksheet(const QString& name)
{
    objWorksheet = nullptr;
    if (!objWorkbook)
        return;
    sheet::Workbook& book = *objWorkbook;
    sheet::Worksheet* ws = book.find(name);
    if (ws) {
        ws->clear();
    } else {
        // The spreadsheet program's default sheets ("Tabelle1" ...) give way
        // to the report only while they are empty: a user's sheet such as
        // "Tabelle Arten" keeps its cells.
        sheet::Worksheet* active = book.activeSheet();
        if (active && active->name().contains(QLatin1String("Tab")) && active->isEmpty()) {
            active->setName(name);
            ws = active;
        } else {
            ws = &book.add(name);
        }
    }
    // Counts down because a removal shifts the sheets behind it. The report's own sheet is spared
    // by address: it is empty at this point and its name may contain "Tab" too.
    for (int i = book.count() - 1; i >= 0; --i) {
        sheet::Worksheet& other = book.at(i);
        if (&other != ws && other.name().contains(QLatin1String("Tab")) && other.isEmpty())
            book.remove(other.name());
    }
    book.moveToEnd(*ws);
    book.setActive(*ws);
    objWorksheet = ws;
    // The name is kept for moveReportOn, which finds the sheet by it.
    reportSheet = ws->name();
}

void Close_EXCEL()
{
    Release_Workbook();
}

void Release_Workbook()
{
    // The workbook itself stays with current(), so resultWorkbookFile still answers;
    // Write_Workbook raises 91 from here on.
    objWorkbook = nullptr;
    objWorksheet = nullptr;
}

bool Write_Workbook()
{
    if (!objWorkbook)
        vb::raise(91);
    stage(QStringLiteral("Arbeitsmappe sichern."));
    // The path is read anew in each round: Retry tests the same file again, while after Cancel
    // objWorkbook is the next candidate, which may be locked as well.
    while (QFileInfo::exists(lockFile(objWorkbook->path()))) {
        strXlsMsg = QStringLiteral("Die Arbeitsmappe\n") + objWorkbook->path() +
                    QStringLiteral("\nist in einem anderen Programm geöffnet. Bitte schließen Sie sie dort und "
                                   "wählen Sie \"Wiederholen\".\n\"Abbrechen\" schreibt das Ergebnis in eine "
                                   "andere Arbeitsmappe.");
        nXlsMode = vb::MsgBox(strXlsMsg, ui::vbRetryCancel | ui::vbExclamation, title);
        if (nXlsMode != ui::vbRetry)
            moveReportOn();
    }
    objWorkbook->Save();
    const QString path = objWorkbook->path();
    stage(QStringLiteral("Arbeitsmappe gesichert\nName: ") + path);
    if (candidateNo > 1)
        vb::MsgBox(QStringLiteral("Die Arbeitsmappe\n") + strWorkbook +
                       QStringLiteral("\nbleibt unverändert (%1).\nDas Ergebnis steht in der Arbeitsmappe\n")
                           .arg(passedOver) +
                       path,
                   ui::vbInformation, title);
    // False means that no program showed the file; the workbook has been saved by then.
    if (ui::host().openDocument(path))
        return true;
    vb::MsgBox(QStringLiteral("Die Arbeitsmappe wurde gesichert, aber kein Programm kann sie anzeigen:\n") + path,
               ui::vbInformation, title);
    return false;
}

void Save_Workbook()
{
    try {
        Write_Workbook();
    } catch (const vb::VbError& error) {
        // The message below needs the workbook's path, so the error 91 of a missing workbook ends
        // here without one.
        if (!objWorkbook)
            return;
        vb::MsgBox(vb::Str(error.number()) + QLatin1Char('\r') + error.description() + QLatin1Char('\r') +
                       objWorkbook->path(),
                   ui::vbExclamation, QStringLiteral("Fehler - EXCEL-Arbeitsmappe sichern"));
    }
}

QString resultWorkbookFile()
{
    return current() ? current()->path() : QString();
}

}  // namespace exchange
