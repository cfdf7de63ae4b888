// A walk through the real program at random, from a seed: the example map
// with a demo table, then menu commands, clicks on the map and in the
// tables, keys, buttons and the closing of windows, each dialog answered at
// random by the scripted host (any button, Esc, the close box). A timer
// answers the program's own windows while a step waits in them, and a
// watchdog thread ends the run when a step does not return. After each step
// the walk checks what must always hold: no escaped error, no Qt warning,
// the entry database's header row and every point table its rows name, and
// no row changed by a command that only looks (unless a question got "Ja",
// or it stored the text waiting in the map's box or a cell, a vertex typed
// in the vertex editor among them; a menu command stores such a vertex
// before it runs and leaves no cell open),
// every shown window on the screen and clear of the main window's menu bar,
// Esc closing the window it was pressed in, text typed into the table or
// the map's box kept in its own row when the user goes on to another row, a
// new text stored as typed and no row from a dismissed command, the
// property transfer's source row left as the table holds it, the report
// figures equal to a recount of the table, "Rückgängig" giving back the
// table before the command it names, and no write through the links named
// like the exports' files to the files the open map works in.
// The printing commands print into PDF files in the walk's folder.
//
// VK_WALK_SEED replays a walk (the seed is printed), VK_WALK_STEPS sets its
// length, VK_WALK_STEP_SECONDS the watchdog's limit per step, and
// VK_WALK_VERBOSE=1 prints every step, VK_WALK_KEEP=folder copies the map
// folder there at the end, VK_WALK_ABORT_ON_WARNING=1 aborts at a
// Qt warning (for its stack under gdb), VK_WALK_SHOT=file.png saves the main
// window as it stood at a fault, VK_WALK_SKIP=placement,keys,typing,
// placing,stale,figures,undo,links,moves,coordinates,entry,lost,starts,roundtrip,
// disk
// leaves those checks out (without "links" no links are made). The seed chooses the
// map's calibration (VK_WALK_CALIBRATION=none, utm, gk, gk6 or geo sets it):
// the read-out must agree with it (and with PROJ's cs2cs where it is
// installed), an export imported onto a copy of the map must bring back every
// entry at its pixel or name it, a value typed into the coordinate entry
// land where the one reading puts it, every entry a save reported stay in a
// file the program offers, and after the program's end through its menu and
// a new start the recent maps come back. A full disk met by a save, an
// export or a print is told to the user and leaves the files there before
// whole; areas are deleted and drawn again, with assignments and reports.

#include "common/DegreeTexts.h"
#include "common/MetricPosition.h"
#include "common/MetricValue.h"
#include "common/StandardColours.h"
#include "common/frmDialog.h"
#include "coordinates/CalFile.h"
#include "coordinates/GeoPosition.h"
#include "coordinates/GridState.h"
#include "coordinates/GridMenus.h"
#include "coordinates/GridValues.h"
#include "coordinates/MetricGrid.h"
#include "coordinates/frmGPSData.h"
#include "document/EntryDatabase.h"
#include "document/EntryDbFixture.h"
#include "document/MapDocument.h"
#include "document/MapOpening.h"
#include "document/TypCode.h"
#include "entries/FontWindow.h"
#include "entries/PropTransfer.h"
#include "entries/SymbolWindow.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "exchange/BitmapExport.h"
#include "exchange/frmCSVImport.h"
#include "entries/LineAreaWindows.h"
#include "entries/LinesAreas.h"
#include "mainwindow/Settings.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlDrag.h"
#include "mapview/Map.h"
#include "mapview/MapFixture.h"
#include "mapview/TextBox.h"
#include "mapview/TextStore.h"
#include "platform/dao/DaoError.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/runtime/App.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/QtUiHost.h"
#include "platform/ui/TestUiHost.h"
#include "platform/ui/Toolbar.h"
#include "printing/Printer.h"
#include "support/ExampleFiles.h"
#include "support/WalkGuards.h"
#include "support/WalkWindows.h"
#include "support/WrittenCalibration.h"
#include "support/TestEnv.h"
#include "CsvRoundTrip.h"
#include "KolvaniRoundTrip.h"
#include "ProjPeer.h"
#include "table/Tbl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QMarginsF>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <thread>
#include <sys/mount.h>
#include <sys/types.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The crash report, the watchdog and the warning trap are the walks' own
// (support/WalkGuards.h); the windows' helpers too (support/WalkWindows.h).
using namespace walkguard;
using walkwin::buttonsIn;
using walkwin::closePopups;
using walkwin::pressAndRelease;
using walkwin::sortedTopLevels;

bool isWalkableWindow(const QWidget* w)
{
    return walkwin::isWalkableWindow(w, ::frmMDI.get());
}

QList<QWidget*> walkableWindows()
{
    return walkwin::walkableWindows(::frmMDI.get());
}

QString misplacedWindow()
{
    return walkwin::misplacedWindow(::frmMDI.get());
}

// Whatever else would leave the test is the host's: help pages, documents
// and web addresses are only recorded, started programs get an id and never
// run, print dialogs are cancelled. The commands the walk never chooses, each
// for a reason outside the program:
// - "Velkor beenden" ends the program: its own step (restartStep) chooses it
//   and starts the program again.
// The printing commands print: the walk's printer writes PDF files.
const QStringList kExcluded{
    QStringLiteral("mnuVelkorFini"),
};

// The commands that only look, zoom, arrange windows or write other files:
// the entry database must not change under them, unless the user said "Ja"
// to a question on the way (the redraw offers to delete a missing picture's entry).
const QStringList kOnlyLook{
    QStringLiteral("mnuZoom10"),      QStringLiteral("mnuZoom25"),      QStringLiteral("mnuZoom50"),
    QStringLiteral("mnuZoom75"),      QStringLiteral("mnuZoom100"),     QStringLiteral("mnuZoom200"),
    QStringLiteral("mnuZoomBreite"),  QStringLiteral("mnuZoomHoehe"),   QStringLiteral("mnuZoomFak"),
    QStringLiteral("mnuBildHell"),    QStringLiteral("mnuBildDunkel"),  QStringLiteral("mnuDBGridOn"),
    QStringLiteral("mnuWEinpass"),    QStringLiteral("mnuWTileV"),      QStringLiteral("mnuWTileH"),
    QStringLiteral("mnuWCascade"),    QStringLiteral("mnuVelHelp"),     QStringLiteral("mnuEinstellungen"),
    QStringLiteral("mnuUpdate"),      QStringLiteral("mnuInfo"),        QStringLiteral("mnuStatInfo"),
    QStringLiteral("mnuOverView"),    QStringLiteral("mnuGridXYShow"),  QStringLiteral("mnuSavePic"),
    QStringLiteral("mnuOvlExportkvx"), QStringLiteral("mnuExportCSV"),  QStringLiteral("mnuLaengeTxt"),
    QStringLiteral("mnuFlGrosTxt"),
};

// The entry database as the file holds it: every table's rows.
struct Snapshot {
    bool open = false;
    QString path;
    QStringList lines;  // "table: cells", tables by name, rows in rowid order
    // The map window: a map closed and opened again (the same one after a
    // failed opening) is a new window, and the undo record's reset point.
    QPointer<forms::Map> window;
};

Snapshot snapshot()
{
    Snapshot s;
    if (::Map.loaded())
        s.window = ::Map.get();
    if (!doc::dbMap || !doc::dbMap.isOpen())
        return s;
    s.open = true;
    s.path = doc::dbMap.Name();
    s.lines = fixture::dump(s.path);
    return s;
}

QStringList rowsOf(const Snapshot& s, const QString& table)
{
    QStringList rows;
    const QString head = table + QStringLiteral(": ");
    for (const QString& line : s.lines)
        if (line.startsWith(head))
            rows << line.mid(head.size());
    return rows;
}

QSet<QString> tablesOf(const Snapshot& s)
{
    static const QRegularExpression declared(QStringLiteral("^TABLE CREATE TABLE (IF NOT EXISTS )?\"?([^\" (]+)"));
    QSet<QString> out;
    for (const QString& line : s.lines)
        if (const auto m = declared.match(line); m.hasMatch())
            out << m.captured(2);
    return out;
}

// What must hold after every step; empty when it does.
QString brokenRule(const Snapshot& s)
{
    if (!s.open)
        return {};
    if (s.lines.size() == 1 && s.lines.first() == QLatin1String("<cannot open>"))
        return QStringLiteral("the entry database %1 cannot be read").arg(s.path);
    const QStringList rows = rowsOf(s, QStringLiteral("MapData"));
    if (rows.isEmpty())
        return QStringLiteral("the entry table of %1 has no header row; the file holds: %2")
            .arg(s.path, QStringList(s.lines.mid(0, 8)).join(QStringLiteral(" / ")));
    const QStringList head = rows.first().split(QLatin1Char('|'));
    // Its Eintrag names the entry table's file and its Schrift the map's
    // picture, each a path (or empty): an entry's text or font written there
    // is damage.
    static const QRegularExpression database(QStringLiteral("^$|/|\\.mdb$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression picture(QStringLiteral("^$|/|\\.(bmp|rle|jpg|jpeg|gif|wmf)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Its Typ says whether the coordinate grid is shown (-1) or hidden (-2).
    const bool gridState = head.value(11) == QString::number(doc::HeaderGridShown)
                           || head.value(11) == QString::number(doc::HeaderGridHidden);
    // The user's own columns follow the twelve of every entry table.
    if (head.size() < 12 || !head[0].startsWith(QLatin1Char('!')) || !gridState
        || !database.match(head[1]).hasMatch() || !picture.match(head[2]).hasMatch())
        return QStringLiteral("the header row is damaged: ") + rows.first();
    static const QRegularExpression pointTable(QStringLiteral("^((Linie|Flaeche|Figur)[0-9]+)\\b"));
    const QSet<QString> tables = tablesOf(s);
    for (int i = 1; i < rows.size(); ++i) {
        const QString id = rows[i].section(QLatin1Char('|'), 0, 0);
        if (const auto m = pointTable.match(id); m.hasMatch() && !tables.contains(m.captured(1)))
            return QStringLiteral("the point table %1 of row %2 is missing: %3").arg(m.captured(1)).arg(i + 1).arg(rows[i]);
    }
    return {};
}

// The lines of `before` missing from `after`, and those `after` added.
std::pair<QStringList, QStringList> lineChanges(const QStringList& before, const QStringList& after)
{
    QStringList gone = before;
    QStringList came;
    for (const QString& line : after)
        if (!gone.removeOne(line))
            came << line;
    return {gone, came};
}

// Whether typing waits to be stored: in the map's box (typed, not yet
// taken), or in an editor open in a table cell. Any command stores it
// first, one that only looks too.
bool typingWaits()
{
    if (mapview::textWaiting())
        return true;
    if (!::Tbl.loaded() || !::Tbl->DBGrid1->view())
        return false;
    // The table's own box for a row's text: typed into, or handed the keys
    // typed into the grid (its "Ok" then shows, the program's sign of a
    // value waiting).
    if (::Tbl->Text1->isVisible() && (::Tbl->Text1->isModified() || ::Tbl->btnTake->isVisible()))
        return true;
    for (const QLineEdit* editor : ::Tbl->DBGrid1->view()->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible())
            return true;
    return false;
}

// The cell editor open in the vertex editor's grid, else null.
QWidget* vertexCellEditor()
{
    if (!::frmFlKord.loaded() || !::frmFlKord->isVisible() || !::frmFlKord->TblPoly
        || !::frmFlKord->TblPoly->view())
        return nullptr;
    // A cell's editor is the only widget the grid's viewport holds.
    for (QWidget* editor : ::frmFlKord->TblPoly->view()->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// The point table whose vertex editor holds typing in a cell, else empty.
// Any command stores it first, and the editor then lays the area's texture
// anew for the changed outline.
QString vertexTypingWaits()
{
    return vertexCellEditor() ? ::frmFlKord->Dt->RecordSource() : QString();
}

// Whether every change between the two lies in the rows of one point table
// (a vertex typed, the texture laid anew), with the bookkeeping of its
// deleted rows' numbers.
bool onlyPointTableChanged(const QStringList& before, const QStringList& after, const QString& table)
{
    if (table.isEmpty())
        return false;
    const auto [gone, came] = lineChanges(before, after);
    const QString prefix = table + QStringLiteral(": ");
    const auto inTable = [&](const QString& line) {
        return line.startsWith(prefix) || line.startsWith(QStringLiteral("MSysRowids: ") + table + u'|')
               || (line.startsWith(QLatin1String("TABLE ")) && line.contains(QLatin1String("\"MSysRowids\"")));
    };
    return std::all_of(gone.begin(), gone.end(), inTable) && std::all_of(came.begin(), came.end(), inTable);
}

// The lines without figures: their rows, their point tables (the hatch) and
// the rowid bookkeeping. A zoom stores the figure whose frame is shown (its
// size as the frame now has it, its hatch at the zoom of then), as typing
// waiting in a box is stored.
QStringList withoutFigures(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines)
        if (!line.startsWith(QLatin1String("MapData: Figur")) && !line.startsWith(QLatin1String("Figur"))
            && !line.startsWith(QLatin1String("TABLE CREATE TABLE \"Figur")) && !line.startsWith(QLatin1String("MSysRowids: "))
            && !line.contains(QLatin1String("TABLE \"MSysRowids\"")))
            out << line;
    return out;
}

// Whether the only change between the two is one entry row: the waiting
// typing stored, with what its windows set for it (the colours of a new
// text among them).
bool onlyOneTextStored(const QStringList& before, const QStringList& after)
{
    const auto [gone, came] = lineChanges(before, after);
    if (before.size() == after.size())
        return gone.size() == 1 && came.size() == 1 && gone.first().startsWith(QLatin1String("MapData: ")) &&
               came.first().startsWith(QLatin1String("MapData: "));
    // A new text typed into a box that had no row yet: its row comes (and
    // the table's rowid count moves).
    int rows = 0;
    for (const QString& line : gone)
        if (!line.startsWith(QLatin1String("MSysRowids: ")))
            return false;
    for (const QString& line : came) {
        if (line.startsWith(QLatin1String("MSysRowids: ")))
            continue;
        if (!line.startsWith(QLatin1String("MapData: ")) || line.mid(9).section(u'|', 1, 1).trimmed().isEmpty())
            return false;
        ++rows;
    }
    return rows == 1;
}

// A command that ends the typing (a zoom, the windows arranged, the table
// shown or hidden, the overview) drops a new text left blank, as a press
// beside it does: that row alone went (and the table's rowid count moved).
bool onlyABlankNewTextDropped(const QStringList& before, const QStringList& after)
{
    const auto [gone, came] = lineChanges(before, after);
    int blankRows = 0;
    for (const QString& line : gone) {
        if (line.startsWith(QLatin1String("MSysRowids: ")))
            continue;
        if (!line.startsWith(QLatin1String("MapData: ")))
            return false;
        const QString eintrag = line.mid(9).section(u'|', 1, 1);
        if (!eintrag.trimmed().isEmpty() && eintrag != QString(QChar(160)))
            return false;
        ++blankRows;
    }
    // The rowid count, and its table when the deletion made it.
    for (const QString& line : came)
        if (!line.startsWith(QLatin1String("MSysRowids: ")) && !line.contains(QLatin1String("TABLE \"MSysRowids\"")))
            return false;
    return blankRows == 1;
}

// The lines without the engine's rowid counts: a row written anew as it
// was (a figure's hatch stored again by a redraw) moves the count alone.
QStringList withoutRowidCounts(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines)
        if (!line.startsWith(QLatin1String("MSysRowids: ")) && !line.contains(QLatin1String("TABLE \"MSysRowids\"")))
            out << line;
    return out;
}

// What went and what came, a few lines of each, for the message.
QString firstDifference(const QStringList& before, const QStringList& after)
{
    const auto [gone, came] = lineChanges(before, after);
    const auto few = [](const QStringList& lines) {
        QStringList out = lines.mid(0, 6);
        if (lines.size() > 6)
            out << QStringLiteral("... %1 more").arg(lines.size() - 6);
        return out.join(QStringLiteral("\n    "));
    };
    return QStringLiteral("gone:\n    %1\n  came:\n    %2").arg(few(gone), few(came));
}

// The entries the user agreed to delete in these boxes ("… gelöscht
// werden?" answered "Ja"), each as the question names it: its ID and text.
QStringList agreedDeletions(const QList<ui::TestUiHost::Shown>& messages)
{
    QStringList heads;
    for (const ui::TestUiHost::Shown& box : messages)
        if (box.answer == ui::vbYes && box.text.contains(QStringLiteral("gelöscht werden?")))
            heads << box.text.left(box.text.indexOf(QStringLiteral("Soll "))).simplified();
    return heads;
}

// An entry row's cells ("ID|Eintrag|…") as a deletion question names it.
QString deletionHead(const QString& cells)
{
    return (cells.section(u'|', 0, 0) + u' ' + cells.section(u'|', 1, 1)).simplified();
}

// The table's lines without a line or area still being drawn ("Entwurf":
// finished or dropped, never an entry), its point table and the rowid
// counts, which move with it.
QStringList withoutDrafts(const QStringList& lines)
{
    QStringList drafts;
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("MapData: ")) && line.mid(9).section(u'|', 1, 1) == QLatin1String("Entwurf"))
            drafts << line.mid(9).section(u'|', 0, 0);
    QStringList out;
    for (const QString& line : lines) {
        bool draft = line.startsWith(QLatin1String("MSysRowids: "))
                     || line.contains(QLatin1String("TABLE \"MSysRowids\""));
        for (const QString& id : std::as_const(drafts))
            draft = draft || (line.startsWith(QLatin1String("MapData: ")) && line.mid(9).section(u'|', 0, 0) == id
                              && line.mid(9).section(u'|', 1, 1) == QLatin1String("Entwurf"))
                    || line.startsWith(id + QStringLiteral(": "))
                    || line.startsWith(QStringLiteral("TABLE CREATE TABLE \"%1\"").arg(id));
        if (!draft)
            out << line;
    }
    return out;
}

// "Rückgängig" tells the truth: after an undo the table is the one the
// record's copy was taken of, right before the command its caption names;
// a step that changed nothing neither makes a new record (the one before
// would be lost) nor withdraws the one there was.
class UndoWatch {
public:
    UndoWatch() { seen(); }
    QString check(const Snapshot& before, const Snapshot& after, bool severalCommands = false,
                  const QList<ui::TestUiHost::Shown>& messages = {})
    {
        const doc::UndoRecord now = doc::undoRecord();
        const bool undone = doc::UndosRun() != undos_;
        const bool sameFile = before.open && after.open && before.path == after.path && before.window
                              && before.window == after.window;
        const bool unchanged = sameFile && before.lines == after.lines && !severalCommands;
        QString fault;
        // A record of a copy the watch never saw (several copies taken in
        // one step) names no table it can compare.
        // Rows the undo's redraw deleted with the user's "Ja" ("… gelöscht
        // werden?", naming the entry by its ID and text) are the user's.
        // So is a line or area still being drawn ("Entwurf") that the undo
        // ended with too few vertices ("Zu wenig Eckpunkte!", naming it):
        // its row and point table go, and the tables' rowid counts move.
        const auto agreedOnly = [&] {
            const auto [gone, came] = lineChanges(named_, after.lines);
            const auto rowids = [](const QString& line) { return line.startsWith(QLatin1String("MSysRowids: ")); };
            if (gone.isEmpty() || !std::all_of(came.begin(), came.end(), rowids))
                return false;
            const QStringList heads = agreedDeletions(messages);
            QStringList drafts;
            for (const ui::TestUiHost::Shown& box : messages)
                if (box.text.contains(QStringLiteral("Zu wenig Eckpunkte")))
                    drafts << box.text.section(QStringLiteral("Zu wenig Eckpunkte"), 0, 0).simplified();
            const auto draftLine = [&](const QString& line) {
                for (const QString& id : std::as_const(drafts))
                    if (!id.isEmpty()
                        && (line.startsWith(QStringLiteral("MapData: %1|Entwurf|").arg(id))
                            || line.startsWith(id + QStringLiteral(": "))
                            || line.startsWith(QStringLiteral("TABLE CREATE TABLE \"%1\"").arg(id))))
                        return true;
                return false;
            };
            bool reason = false;
            for (const QString& line : gone) {
                const bool agreed = line.startsWith(QStringLiteral("MapData: "))
                                    && heads.contains(deletionHead(line.section(QStringLiteral(": "), 1)));
                if (!rowids(line) && !draftLine(line) && !agreed)
                    return false;
                reason = reason || agreed || draftLine(line);
            }
            return reason;
        };
        if (undone && after.open && !named_.isEmpty() && withoutDrafts(after.lines) != withoutDrafts(named_)
            && !agreedOnly())
            fault = QStringLiteral("\"Rückgängig: %1\" did not give back the table before that command:\n  ")
                        .arg(record_.command)
                + firstDifference(named_, after.lines);
        else if (!undone && unchanged && record_.ready && now.ready && now.copy != record_.copy)
            fault = QStringLiteral("a step that changed nothing made the undo record \"%1\"; \"%2\" is lost")
                        .arg(now.command, record_.command);
        else if (!undone && unchanged && record_.ready && !now.ready)
            fault = QStringLiteral("a step that changed nothing withdrew \"Rückgängig: %1\"").arg(record_.command);
        seen();
        return fault;
    }

private:
    void seen()
    {
        const doc::UndoRecord now = doc::undoRecord();
        if (doc::WorkingCopiesTaken() != copies_ || atCopy_.isEmpty()) {
            copies_ = doc::WorkingCopiesTaken();
            atCopy_.insert(copies_, fixture::dump(doc::WorkingCopyPath()));
            while (atCopy_.size() > 8)
                atCopy_.erase(atCopy_.begin());
        }
        if (now.ready && now.copy != record_.copy)
            named_ = atCopy_.value(now.copy);
        undos_ = doc::UndosRun();
        record_ = now;
    }

    unsigned copies_ = 0;
    unsigned undos_ = 0;
    doc::UndoRecord record_;
    QMap<unsigned, QStringList> atCopy_;  // the table as working copy n holds it
    QStringList named_;  // the table before the command the record names
};

// A check the user left out with VK_WALK_SKIP (names separated by commas).
bool checking(const char* name)
{
    static const QStringList skipped = qEnvironmentVariable("VK_WALK_SKIP").split(u',', Qt::SkipEmptyParts);
    return !skipped.contains(QLatin1String(name));
}

// No write through a link: beside the map lie symbolic links named like the
// files the open map's exports write (the CSV and Kolvani exports, the
// result workbook, the bitmap export, the report windows' files), each
// pointing at the open entry table or the working copy (which of them
// turns with the seed; the map picture too with VK_WALK_PICTURE_LINKS=1).
// After every step the picture is byte for byte what it was, the table and
// the working copy are still entry databases, and each link is still a link. Left out by VK_WALK_SKIP=links.
class LinkTrap {
public:
    // Makes the links for the map open now, where no file of that name is.
    void arm(const QString& folder, quint64 seed)
    {
        if (!checking("links"))
            return;
        folder_ = folder;
        seed_ = seed;
        // The file the picture's name reaches: a map may be opened through
        // one of these links, and then its "picture" is a database that
        // changes with the entries (the database check covers it). Only an
        // open map's picture is kept: once it is closed, the picture is a file
        // like any other, which the user may choose to write over.
        const QString picture = ::frmMDI->Karte ? QFileInfo(doc::strMapPath).canonicalFilePath() : QString();
        if (picturePath_ != picture) {
            picturePath_ = picture;
            picture_ = bytesOf(picturePath_);
            if (picture_.startsWith(kSqliteHeader))
                picturePath_.clear();
        }
        const QStringList targets{doc::dbMap && doc::dbMap.isOpen() ? doc::dbMap.Name() : QString(),
                                  doc::WorkingCopyPath(), picturePath_};
        // The links of a map no longer open go: they would name its files,
        // which are no longer protected.
        for (auto it = links_.cbegin(); it != links_.cend(); ++it)
            if (QFileInfo(it.key()).isSymLink())
                QFile::remove(it.key());
        links_.clear();
        const QStringList names = exportNames();
        for (int i = 0; i < names.size(); ++i) {
            // Any link may be opened in a text window ("Alle Dateien"), which
            // takes some 20 s over the 5.7 MB example picture: links to the
            // picture only with VK_WALK_PICTURE_LINKS=1. The picture is
            // checked all the same; every save dialog offers it by its name.
            const quint64 kinds = qEnvironmentVariableIntValue("VK_WALK_PICTURE_LINKS") == 1 ? 3 : 2;
            const QString target = targets[int((quint64(i) + seed_) % kinds)];
            const QString link = folder_ + QLatin1Char('/') + names[i];
            if (target.isEmpty() || !QFileInfo::exists(target))
                continue;
            const QFileInfo info(link);
            if (info.isSymLink())
                QFile::remove(link);
            else if (info.exists())
                continue;  // a file the walk wrote itself stays
            if (QFile::link(target, link))
                links_.insert(link, target);
        }
    }

    // Leaves the name to an export that must write there (the round trip):
    // its link goes, and the file written in its place stays.
    void release(const QString& path)
    {
        const QString wanted = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        for (auto it = links_.begin(); it != links_.end(); ++it)
            if (QDir::cleanPath(QFileInfo(it.key()).absoluteFilePath()) == wanted) {
                if (QFileInfo(it.key()).isSymLink())
                    QFile::remove(it.key());
                links_.erase(it);
                return;
            }
    }

    // The broken rule, empty when all holds; the links are made anew for
    // the map open after the step. `pictureChangeAgreed`: the user said "Ja"
    // to writing the map's size into its picture ("Größe der Karte").
    QString check(bool pictureChangeAgreed = false)
    {
        if (!checking("links") || folder_.isEmpty())
            return {};
        QString fault;
        for (auto it = links_.cbegin(); it != links_.cend() && fault.isEmpty(); ++it) {
            const QFileInfo info(it.key());
            if (info.exists() && !info.isSymLink())
                fault = QStringLiteral("the link %1 (to %2) was replaced by a file").arg(it.key(), it.value());
        }
        // What the user agreed to write is the picture from now on.
        if (pictureChangeAgreed && !picturePath_.isEmpty())
            picture_ = bytesOf(picturePath_);
        if (fault.isEmpty() && !pictureChangeAgreed && !picturePath_.isEmpty() && QFileInfo::exists(picturePath_)
            && bytesOf(picturePath_) != picture_)
            fault = QStringLiteral("the map picture %1 changed (%2 bytes, were %3)")
                        .arg(picturePath_)
                        .arg(bytesOf(picturePath_).size())
                        .arg(picture_.size());
        const QStringList databases{doc::dbMap && doc::dbMap.isOpen() ? doc::dbMap.Name() : QString(),
                                    doc::WorkingCopyPath()};
        for (const QString& db : databases)
            if (fault.isEmpty() && !db.isEmpty() && QFileInfo::exists(db)
                && !bytesOf(db).startsWith(kSqliteHeader))
                fault = QStringLiteral("%1 is no entry database any more; it begins: %2")
                            .arg(db, QString::fromLatin1(bytesOf(db).left(60).toPercentEncoding(" ;:,.")));
        if (fault.isEmpty())
            arm(folder_, seed_);
        return fault;
    }

private:
    static QByteArray bytesOf(const QString& path)
    {
        if (path.isEmpty())
            return {};
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The names the open map's exports propose in the map's folder.
    static QStringList exportNames()
    {
        QStringList names{QStringLiteral("OverView.inf"), QStringLiteral("Linien.stk"), QStringLiteral("Flaechen.stk"),
                          QStringLiteral("Verbrtg.inf")};
        const QString table = QFileInfo(doc::strMdbPath).completeBaseName();
        if (!table.isEmpty())
            names << table + QStringLiteral(".csv") << table + QStringLiteral(".kvx") << table + QStringLiteral(".xlsx");
        if (!doc::strMapPath.isEmpty())
            names << QFileInfo(exchange::proposedPictureName(doc::strMapPath)).fileName() + QStringLiteral(".BMP");
        return names;
    }

    static inline const QByteArray kSqliteHeader{"SQLite format 3", 16};
    QString folder_;
    quint64 seed_ = 0;
    QString picturePath_;
    QByteArray picture_;
    QMap<QString, QString> links_;  // link -> the file it names
};
LinkTrap g_linkTrap;

// MapData's rows by rowid, straight from the file (after the posted events
// ran, unless `settle` is false: inside a handler).
QMap<qint64, QStringList> entryRows(const QString& path, bool settle = true)
{
    if (settle)
        QCoreApplication::processEvents();
    QMap<qint64, QStringList> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT rowid, * FROM MapData", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                QStringList cells;
                for (int i = 1; i < sqlite3_column_count(st); ++i)
                    cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                out.insert(sqlite3_column_int64(st, 0), cells);
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Which row the map's box writes when the typing begins, as the program
// says it (its active entry, and whether that row is the one a new text's
// store just added), and the box's stored characters then.
struct BoxRow {
    bool newTextChosen = false;  // the toolbar's or the pop-up's "Text" was chosen
    QString row;  // Map.Lesezeichen: the row the box's store writes
    bool added = false;  // Map.NeuLesezeichen names that row: the new text's own
    QString shown;  // the box's text before the typing
    // The right click ended a line or area being drawn: its row (still
    // "Entwurf" before) is finished, or dropped when the program said that
    // too few vertices were entered.
    qint64 draft = -1;
    bool draftDropped = false;
};

// Placing keeps the typed text. A new text (the box's row one the command
// added) is one new row holding exactly the typed text; the box of an
// existing entry (a right click on something else than the empty map, the
// table's grid among them, pops up that entry's menu, whose entry is shown
// in the box) gets the typed text behind the text it showed, in that row.
// Either way no other row is added, changed or lost. A dismissed command
// adds no row. Empty when that holds.
QString placingFault(const QMap<qint64, QStringList>& before, const QMap<qint64, QStringList>& after,
                     const BoxRow& box, const QString& typed, bool dismissed)
{
    const auto cells = [](const QMap<qint64, QStringList>& rows, qint64 id) {
        return QString::number(id) + QStringLiteral(": ") + rows.value(id).join(u'|');
    };
    QStringList added;
    QStringList changed;
    QStringList lost;
    // The draft the click ended: finished, its ID now its label too, or
    // gone after the program's word that it had too few vertices.
    const auto draftEnded = [&](qint64 id) {
        if (id != box.draft)
            return false;
        if (!after.contains(id))
            return box.draftDropped;
        const QStringList now = after.value(id);
        return now.value(1) != QLatin1String("Entwurf") && now.value(1) == now.value(0);
    };
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            added << cells(after, it.key());
        else if (before.value(it.key()) != it.value() && !draftEnded(it.key()))
            changed << cells(before, it.key()) + QStringLiteral(" -> ") + it.value().join(u'|');
    }
    // A text row left blank is no entry: the program drops the one a former
    // new text or symbol added when the next begins.
    const auto blankText = [](const QStringList& row) {
        const QString kind = row.value(0).startsWith(u'-') ? row.value(0).mid(1) : row.value(0);
        return kind == QLatin1String("Text") && mapview::isBlankText(row.value(1));
    };
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()) && !draftEnded(it.key()) && !blankText(it.value()))
            lost << cells(before, it.key());
    const auto listed = [](const QStringList& rows) {
        return rows.isEmpty() ? QStringLiteral("none") : rows.join(QStringLiteral(" / "));
    };
    if (dismissed)
        return added.isEmpty() ? QString() : QStringLiteral("the dismissed command added rows: ") + added.join(QStringLiteral(" / "));
    bool isNumber = false;
    const qint64 row = box.row.toLongLong(&isNumber);
    const QString eintrag = after.value(row).value(1);
    if (box.added) {
        const bool one = added.size() == 1 && isNumber && !before.contains(row) && after.contains(row);
        if (!one || eintrag != typed || !changed.isEmpty() || !lost.isEmpty())
            return QStringLiteral("the text typed as \"%1\" into the box of a new text (row %2) is not one new row "
                                  "holding it; new rows: %3; changed rows: %4; lost rows: %5")
                .arg(typed, box.row, listed(added), listed(changed), listed(lost));
        return {};
    }
    if (box.newTextChosen)
        return QStringLiteral("\"Text\" was chosen for a new text, but the box took the typing \"%1\" for row %2, "
                              "which the command did not add")
            .arg(typed, box.row);
    // The box of an existing entry.
    const bool only = isNumber && before.contains(row) && added.isEmpty() && lost.isEmpty() && changed.size() <= 1
                      && (changed.isEmpty() || changed.first().startsWith(box.row + QLatin1Char(':')));
    if (!only || eintrag != box.shown + typed)
        return QStringLiteral("the text typed as \"%1\" into the box of row %2, which showed \"%3\", is not that row's "
                              "text behind it alone; the row holds \"%4\"; new rows: %5; changed rows: %6; lost rows: %7")
            .arg(typed, box.row, box.shown, eintrag, listed(added), listed(changed), listed(lost));
    return {};
}

// The area report's figures against a recount of the table: the entries
// assigned to the area it names (an entry's ID carries, after a ">" at its
// second character or later, the name of the area's point table: the area's
// ID without a leading "-" and cut before a "-" further on), and the sum of
// its abundance column (each assigned text counts the number it begins
// with, else one). Empty when they agree.
QString wrongAreaFigures(const QString& text, const QMap<qint64, QStringList>& rows)
{
    static const QRegularExpression named(QStringLiteral("Bezeichner:\\s*(\\S+)"));
    static const QRegularExpression assigned(QStringLiteral("zugeordnete Einträge:\\s*(\\d+)"));
    const auto id = named.match(text);
    const auto shown = assigned.match(text);
    if (!id.hasMatch() || !shown.hasMatch())
        return {};
    QString area = id.captured(1).trimmed();
    if (area.startsWith(u'-'))
        area.remove(0, 1);
    if (const qsizetype cut = area.indexOf(u'-', 1); cut > 0)
        area = area.left(cut).trimmed();
    int count = 0;
    long long sum = 0;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const QString entry = it->value(0);
        const qsizetype mark = entry.indexOf(u'>', 1);
        if (it == rows.cbegin() || mark < 0 || entry.mid(mark + 1) != area)
            continue;
        ++count;
        const QString eintrag = it->value(1).trimmed();
        qsizetype digits = 0;
        while (digits < eintrag.size() && eintrag[digits].isDigit() && eintrag[digits].unicode() < 128)
            ++digits;
        sum += digits == 0 ? 1 : eintrag.left(std::min<qsizetype>(digits, 9)).toLongLong();
    }
    if (shown.captured(1).toInt() != count)
        return QStringLiteral("the area report on %1 counts %2 assigned entries, the table holds %3")
            .arg(id.captured(1), shown.captured(1)).arg(count);
    // The abundance column (only where every count fits the report's 16 bits):
    // the lines between its heading and the next rule; a long species name
    // runs over the "Art:" before it, so the lines are read by their last
    // two fields.
    long long abundance = 0;
    bool inTable = false;
    for (const QString& line : text.split(u'\n')) {
        if (line.contains(QLatin1String("Abundanz"))) {
            inTable = true;
            continue;
        }
        if (!inTable || line.trimmed().isEmpty() || line.simplified() == QLatin1String("n %"))
            continue;
        if (line.startsWith(QLatin1String("----")))
            break;
        abundance += line.simplified().section(u' ', -2, -2).toLongLong();
    }
    if (count > 0 && sum <= 32767 && abundance != sum)
        return QStringLiteral("the area report on %1 sums its abundance to %2, the assigned entries count %3")
            .arg(id.captured(1)).arg(abundance).arg(sum);
    return {};
}

// The figures a report shows against a recount of the table's rows: after
// the overview its counts of visible, hidden and marked entries by kind,
// after the neighbour report its number of entries. Only the windows a step
// made are read (a report window bound to a file written in that step), so
// an old report opened again is not taken for a new one. Empty when they
// agree. The recount lists the stored values themselves: a marked entry has
// 100 or 200 added, a hidden one is negative and never marked, a hidden
// Typ 0 is -100. VK_WALK_SKIP=figures leaves this check out.
QString wrongReportFigures(const Snapshot& s)
{
    static QList<QPointer<forms::frmNotePad>> seen;
    static QDateTime since;
    const QDateTime stepBegan = since;
    // File times come from the kernel's coarse clock, a tick behind at
    // most; a second's slack took a report of the step before, opened again
    // from the recent files, for one made now.
    since = QDateTime::currentDateTime().addMSecs(-20);
    QList<forms::frmNotePad*> made;
    for (forms::frmNotePad* w : exchange::textWindows())
        if (!seen.contains(w)) {
            seen << w;
            made << w;
        }
    if (made.isEmpty() || !s.open)
        return {};
    const auto in = [](int typ, std::initializer_list<int> bases, int offset) {
        for (int b : bases)
            if (typ == b + offset)
                return true;
        return false;
    };
    // texts, pictures, figures: visible, hidden, marked; lines, areas: visible, hidden
    int counts[5][3] = {};
    int neighbours = 0;
    const QMap<qint64, QStringList> rows = entryRows(s.path);
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it == rows.begin())
            continue;  // the header row
        const QString id = it->value(0);
        const int typ = it->value(11).toInt();
        const std::initializer_list<int> kinds[3] = {{0, 1, 2, 3}, {5}, {20, 21, 22, 23}};
        for (int k = 0; k < 3; ++k) {
            const bool marked = in(typ, kinds[k], 100) || in(typ, kinds[k], 200);
            const bool shown = in(typ, kinds[k], 0) || marked;
            bool hidden = false;
            for (int b : kinds[k])
                hidden = hidden || typ == (b == 0 ? -100 : -b);
            counts[k][0] += shown ? 1 : 0;
            counts[k][1] += hidden ? 1 : 0;
            counts[k][2] += marked ? 1 : 0;
            if (k < 2 && shown)
                ++neighbours;
        }
        // A line or area counts once: as an area when its ID names one,
        // else as a line; a marked one counts as shown.
        const int poly = typ < 0 ? -typ : typ % 100;
        if (poly == 4 || poly == 40) {
            const int k = id.contains(QLatin1String("Flaeche")) ? 4 : 3;
            counts[k][typ < 0 ? 1 : 0] += 1;
        }
    }
    static const char* const labels[] = {"Texteinträge", "Bildeinträge", "Figuren",
                                         "Linien",       "Flächen",      "insgesamt"};
    for (forms::frmNotePad* w : made) {
        const QString text = w->Text1->toPlainText();
        const QString file = QFileInfo(w->FileName).fileName();
        if (w->Text1->richText() && text.contains(QLatin1String("sichtbar ausgeblendet markiert"))) {
            int total[3] = {};
            for (int k = 0; k < 6; ++k) {
                const QString label = QString::fromUtf8(labels[k]);
                QStringList shown;
                for (const QString& line : text.split(u'\n'))
                    if (line.startsWith(label))
                        shown = line.mid(label.size()).simplified().split(u' ', Qt::SkipEmptyParts);
                const int columns = k == 3 || k == 4 ? 2 : 3;
                QStringList want;
                for (int c = 0; c < columns; ++c) {
                    const int n = k < 5 ? counts[k][c] : total[c];
                    if (k < 5 && (k < 3 || c < 2))
                        total[c] += n;
                    want << QString::number(n);
                }
                if (shown.mid(0, columns) != want)
                    return QStringLiteral("the overview shows \"%1 %2\", the table holds %3")
                        .arg(label, shown.join(u' '), want.join(u' '));
            }
        } else if (file.compare(QLatin1String("Flaechen.stk"), Qt::CaseInsensitive) == 0
                   && text.contains(QStringLiteral("Flächenstatistik:"))) {
            if (const QString fault = wrongAreaFigures(text, rows); !fault.isEmpty())
                return fault;
        } else if (file.compare(QLatin1String("Distanz.erg"), Qt::CaseInsensitive) == 0
                   && QFileInfo(w->FileName).lastModified() >= stepBegan) {
            static const QRegularExpression count(QStringLiteral("Anzahl der Einträge:\\s*(\\d+)"));
            const auto m = count.match(text);
            if (m.hasMatch() && m.captured(1).toInt() != neighbours)
                return QStringLiteral("the neighbour report counts %1 entries, the table holds %2 shown texts, "
                                      "symbols and pictures")
                    .arg(m.captured(1))
                    .arg(neighbours);
        }
    }
    return {};
}

struct Key {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};

const Key kKeys[] = {
    {Qt::Key_Escape, {}, "Esc"},           {Qt::Key_Return, {}, "Enter"},
    {Qt::Key_Return, Qt::ShiftModifier, "Shift+Enter"},
    {Qt::Key_Delete, {}, "Del"},           {Qt::Key_Delete, Qt::ControlModifier, "Ctrl+Del"},
    {Qt::Key_Backspace, {}, "Backspace"},  {Qt::Key_Tab, {}, "Tab"},
    {Qt::Key_Home, {}, "Home"},            {Qt::Key_End, {}, "End"},
    {Qt::Key_Up, {}, "Up"},                {Qt::Key_Down, {}, "Down"},
    {Qt::Key_Left, {}, "Left"},            {Qt::Key_Right, {}, "Right"},
    {Qt::Key_F2, {}, "F2"},                {Qt::Key_F3, {}, "F3"},
    {Qt::Key_F4, {}, "F4"},                {Qt::Key_F7, {}, "F7"},
    {Qt::Key_F8, {}, "F8"},                {Qt::Key_F1, {}, "F1"},
    {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Ins"},
    {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"}, {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
    {Qt::Key_A, {}, "a"},                  {Qt::Key_X, {}, "x"},
    {Qt::Key_K, {}, "k"},                  {Qt::Key_1, {}, "1"},
    {Qt::Key_Space, {}, "Space"},
};

// Windows copy nothing stale: "Übertragen" of the property transfer leaves
// its source, the active entry's row as the table holds it at the press,
// as it was. Watches every property-transfer window the walk meets.
class TransferWatch {
public:
    // Before each step: the open window's button is watched.
    void arm()
    {
        if (!::frmPropTransfer.loaded() || button_ == ::frmPropTransfer->OKButton)
            return;
        button_ = ::frmPropTransfer->OKButton;
        // Connected after the window's own handler: "clicked" sees the result.
        QObject::connect(button_, &QAbstractButton::pressed, button_, [this] { noteSource(); });
        QObject::connect(button_, &QAbstractButton::clicked, button_, [this] { compare(); });
    }
    // After each step: what the transfer did to its source, empty when nothing.
    QString fault() { return std::exchange(fault_, QString()); }

private:
    void noteSource()
    {
        rowid_.clear();
        if (!::Map.loaded() || ::Map->Text2->isHidden() || !doc::dbMap || !doc::dbMap.isOpen())
            return;
        // Typing still in the box is stored first: that is the row's own change.
        const QString word = ::Map->Text2->Tag;
        if (word == QLatin1String("Neu") || word == QLatin1String("Change"))
            return;
        path_ = doc::dbMap.Name();
        rowid_ = ::Map->Lesezeichen;
        row_ = entryRows(path_, false).value(rowid_.toLongLong());
    }
    void compare()
    {
        if (rowid_.isEmpty() || row_.isEmpty())
            return;
        const QStringList now = entryRows(path_, false).value(rowid_.toLongLong());
        if (now != row_)
            fault_ = QStringLiteral("\"Übertragen\" changed its source row %1:\n    before: %2\n    after:  %3")
                         .arg(rowid_, row_.join(u'|'), now.join(u'|'));
        rowid_.clear();
    }

    QPointer<QAbstractButton> button_;
    QString path_;
    QString rowid_;
    QStringList row_;
    QString fault_;
};
// The in-place control of the active entry that a press there would drag:
// the text box, the picture, a figure's frame label.
QWidget* activeControlAt(forms::Map& map, QPoint at)
{
    for (QWidget* w = map.childAt(at); w && w != &map; w = w->parentWidget())
        if (w == map.Text2 || w == map.imgBild || w == map.lblShape)
            return w;
    return nullptr;
}

// Half of the drags start inside the active entry's control when one shows
// (drawn from its own numbers, so the walk's other steps stay as they were).
QPoint aimAtActiveControl(forms::Map& map, QPoint at, quint64 seed)
{
    std::mt19937_64 aim(seed);
    if (aim() % 2 != 0)
        return at;
    for (QWidget* control : {static_cast<QWidget*>(map.lblShape), static_cast<QWidget*>(map.imgBild),
                             static_cast<QWidget*>(map.Text2)}) {
        if (control->isHidden() || control->width() < 3 || control->height() < 3)
            continue;
        const QPoint inside = control->geometry().topLeft()
                              + QPoint(1 + int(aim() % quint64(control->width() - 2)),
                                       1 + int(aim() % quint64(control->height() - 2)));
        if (map.rect().contains(inside) && activeControlAt(map, inside) == control)
            return inside;
    }
    return at;
}

// Moves are exact: a drag that starts on the active entry's own control moves
// its row by the pointer's travel in map pixels (at every zoom, scrolled or
// not, after the table came and went), and the move can be undone: the undo
// item names it and the working copy holds the row where it stood. A release
// where no drop is taken (another control, the scroll bars) leaves the row.
// A marked entry's text box, picture or figure frame takes its whole marked
// group along: every marked row moves as far, every other row stays (a line's
// or area's frame moves that one alone). Empty when the drag is no such move.
std::function<QString()> exactMoveCheck(forms::Map& map, QPoint from, QPoint travel)
{
    QWidget* control = activeControlAt(map, from);
    if (!control || travel.isNull() || !doc::dbMap || !doc::dbMap.isOpen() || map.Lesezeichen.isEmpty())
        return {};
    // New entries have no row yet; the vertex editor and the move window
    // take a drop for themselves.
    const QString tag = control == map.Text2 ? map.Text2->Tag : control == map.imgBild ? map.imgBild->Tag : map.lblShape->Tag;
    if (tag == QLatin1String("Neu") || map.lblShape->Tag == QLatin1String("Neu")
        || ::frmFlKord.loaded() || ::frmMDI->MoveObjects() || ::frmMDI->Figurfrm())
        return {};
    const QString path = doc::dbMap.Name();
    const qint64 row = map.Lesezeichen.toLongLong();
    const QMap<qint64, QStringList> rows = entryRows(path);
    const QStringList before = rows.value(row);
    // The header row describes the map: it is no entry a drag moves.
    if (before.size() != 12 || before[0].startsWith(u'!'))
        return {};
    // The rows of the group the drag takes along, and where every row stands.
    const bool group = doc::typMarked(before[11].toInt()) && !(control == map.lblShape && map.PolyAkt);
    QMap<qint64, QPoint> places;
    QSet<qint64> marked;
    if (group)
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            if (it.value().size() == 12) {
                places.insert(it.key(), QPoint(it.value()[7].toInt(), it.value()[8].toInt()));
                if (doc::typMarked(it.value()[11].toInt()))
                    marked.insert(it.key());
            }
    // Beyond 100 % an odd travel is half a map pixel: either way it is
    // rounded lands on the pointer.
    const QPointF exact(travel.x() * double(map.Bzf), travel.y() * double(map.Bzf));
    const QPoint was(before[7].toInt(), before[8].toInt());
    const QPoint to = was + exact.toPoint();
    // Pulled back at the map's right and bottom edges: not a plain move.
    if (to.x() > doc::nMapWidth || to.y() > doc::nMapHeight)
        return {};
    // Where the release lands: on the drawing area, over no other control
    // that takes drops, the entry must move.
    const QPoint release = from + travel;
    bool mustMove = map.rect().contains(release);
    for (QWidget* other : {static_cast<QWidget*>(map.HScroller), static_cast<QWidget*>(map.VScroller),
                           static_cast<QWidget*>(map.Text2), static_cast<QWidget*>(map.imgBild),
                           static_cast<QWidget*>(map.pic), static_cast<QWidget*>(map.imgRfLine)})
        if (other != control && other->isVisible() && other->geometry().contains(release))
            mustMove = false;
    // A drag that no drop ended (another tool took the press: the distance,
    // a drawing, a modal window) is no move.
    const QPointer<forms::Map> window(&map);
    const unsigned drops = map.drag().dropsLanded();
    return [path, row, was, to, exact, mustMove, window, drops, places, marked]() -> QString {
        if (!window || window->drag().dropsLanded() == drops)
            return {};
        const QMap<qint64, QStringList> rows = entryRows(path);
        const QStringList after = rows.value(row);
        if (after.size() != 12)
            return {};  // deleted by a question on the way
        const QPoint now(after[7].toInt(), after[8].toInt());
        if (now == was && !mustMove)
            return {};
        const QPointF off = QPointF(now - was) - exact;
        if (now != to && (std::abs(off.x()) > 0.5 + 1e-9 || std::abs(off.y()) > 0.5 + 1e-9))
            return QStringLiteral("the drag moved row %1 from %2,%3 to %4,%5, not by the pointer's travel to %6,%7")
                .arg(row).arg(was.x()).arg(was.y()).arg(now.x()).arg(now.y()).arg(to.x()).arg(to.y());
        for (auto it = places.cbegin(); it != places.cend(); ++it) {
            const QStringList cells = rows.value(it.key());
            if (cells.size() != 12)
                continue;
            const QPoint should = it.value() + (marked.contains(it.key()) ? now - was : QPoint());
            const QPoint stands(cells[7].toInt(), cells[8].toInt());
            if (stands != should)
                return QStringLiteral("the drag of marked row %1 (by %2,%3) left row %4%5 at %6,%7, not at %8,%9")
                    .arg(row).arg(now.x() - was.x()).arg(now.y() - was.y()).arg(it.key())
                    .arg(marked.contains(it.key()) ? QStringLiteral(" of its group") : QStringLiteral(", not marked,"))
                    .arg(stands.x()).arg(stands.y()).arg(should.x()).arg(should.y());
        }
        ui::MenuItem* undo = ::frmMDI->mnuReset;
        if (!undo->isEnabled() || undo->text() != QStringLiteral("Rückgängig: Verschieben"))
            return QStringLiteral("row %1 was moved, but the undo item says \"%2\"%3")
                .arg(row).arg(undo->text(), undo->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
        // That the undo gives the row back where it stood is the undo check's.
        return {};
    };
}

// --- the calibrated maps -------------------------------------------------

// The calibration the walk's copy of the example map gets, chosen by the
// seed, each written by the calibration tool's own writer: metric grids at
// 10 m a pixel with the reference at pixel (100, 100) (UTM zone 32, Gauss-
// Krüger zone 4 with the zone digit and with six digits as older files wrote
// it), or a graticule of straight lines over the whole picture.
enum class Ground { None, Utm, GaussKrueger, GaussKruegerSixDigits, Geographic };

struct WalkCalibration {
    Ground ground = Ground::None;
    QString map;  // the calibrated picture
    QString file;  // its calibration file
    QByteArray bytes;  // as written
    double east = 0, north = 0;  // the metric reference at pixel (100, 100), in the map's form

    bool metric() const { return ground != Ground::None && ground != Ground::Geographic; }
    int grid() const
    {
        return ground == Ground::Utm ? 20 : ground == Ground::Geographic ? 18 : ground == Ground::None ? 0 : 22;
    }
    QString name() const
    {
        switch (ground) {
        case Ground::Utm:
            return QStringLiteral("a UTM calibration");
        case Ground::GaussKrueger:
            return QStringLiteral("a Gauss-Krüger calibration (zone digit in front)");
        case Ground::GaussKruegerSixDigits:
            return QStringLiteral("a Gauss-Krüger calibration (six digits)");
        case Ground::Geographic:
            return QStringLiteral("a geographic calibration");
        case Ground::None:
            break;
        }
        return QStringLiteral("no calibration");
    }
    // The graticule: 9.0°/9.1°/9.2° at x 100/800/1500, 48.3°/48.2°/48.1° at
    // y 75/600/1125.
    static constexpr double kLonPerPixel = 0.1 / 700, kLatPerPixel = 0.1 / 525;
    // What the calibration names at map pixel (x, y): Rechtswert and
    // Hochwert in the map's form, or longitude and latitude.
    QPointF valueAt(double x, double y) const
    {
        if (metric())
            return {east + (x - 100) * 10, north - (y - 100) * 10};
        return {9.0 + (x - 100) * kLonPerPixel, 48.3 - (y - 75) * kLatPerPixel};
    }
    QPointF pixelOf(double first, double second) const
    {
        if (metric())
            return {100 + (first - east) / 10, 100 - (second - north) / 10};
        return {100 + (first - 9.0) / kLonPerPixel, 75 + (48.3 - second) / kLatPerPixel};
    }
    // The value units of one map pixel.
    QPointF perPixel() const { return metric() ? QPointF(10, 10) : QPointF(kLonPerPixel, kLatPerPixel); }

    // Writes the calibration beside the map; false when it could not.
    bool write(const QString& mapPath, Ground g)
    {
        ground = g;
        map = mapPath;
        if (g == Ground::None)
            return true;
        if (metric()) {
            const auto system = g == Ground::Utm            ? testenv::CalSystem::Utm
                                : g == Ground::GaussKrueger ? testenv::CalSystem::GaussKrueger
                                                            : testenv::CalSystem::GaussKruegerSixDigits;
            const calfile::MetricCalibration v = testenv::metricCalibration(system, mapPath);
            east = v.easting;
            north = v.northing;
            file = testenv::writeCalibration(mapPath, v);
        } else {
            file = testenv::writeWholeMapGeoCalibration(mapPath);
        }
        QFile f(file);
        if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
            return false;
        bytes = f.readAll();
        return true;
    }

    // Whether the open map is this one with its grid read from this file:
    // a map closed, another opened, the grid deleted or the file written
    // over (a save dialog may name it) leave the checks out.
    bool inForce() const
    {
        if (ground == Ground::None || !::frmMDI->Karte || !::Map.loaded() || ::Map->Grid != grid())
            return false;
        if (ground == Ground::Geographic && coordinates::bGeoGrid == 0)
            return false;
        const auto same = [](const QString& a, const QString& b) {
            return !a.isEmpty() && QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
        };
        if (!same(doc::strMapPath, map) || !same(coordinates::strCalFile, file))
            return false;
        QFile f(file);
        return f.open(QIODevice::ReadOnly) && f.readAll() == bytes;
    }
};
WalkCalibration g_cal;

// The map pixels the coordinate checks read, those of them on the walk's
// map picture: it may have been replaced by a smaller one ("Karte > Neu",
// a saved picture) before a calibration was written for it.
QList<QPoint> checkedPixels()
{
    static const QPoint pixels[] = {{300, 250}, {1020, 480}, {150, 1000}};
    const QRect picture(QPoint(0, 0), QImageReader(g_cal.map).size());
    QList<QPoint> on;
    for (const QPoint& p : pixels)
        if (picture.contains(p))
            on << p;
    return on;
}

// The read-out agrees with the calibration: at a few map pixels the
// read-out's conversion (its metric text as the status bar shows it, its
// degrees) names what the calibration names there, within a map pixel.
// VK_WALK_SKIP=coordinates leaves it out.
QString wrongReadOut()
{
    if (!g_cal.inForce())
        return {};
    static const QRegularExpression metricText(QStringLiteral("^Ost:(\\d+)Nord:(\\d+)m$"));
    for (const QPoint& p : checkedPixels()) {
        const QPointF want = g_cal.valueAt(p.x(), p.y());
        QPointF shown;
        QString text;
        if (g_cal.metric()) {
            double r = 0, h = 0;
            coordinates::Pixel_To_Koord(p.x(), p.y(), r, h);
            text = common::Metric_PositionText(r, h);
            QString bare = text;
            bare.remove(u' ');
            const auto m = metricText.match(bare);
            if (!m.hasMatch())
                return QStringLiteral("the read-out at map pixel %1,%2 shows \"%3\", no metric position")
                    .arg(p.x()).arg(p.y()).arg(text);
            shown = {m.captured(1).toDouble(), m.captured(2).toDouble()};
        } else {
            double lon = 0, lat = 0;
            if (coordinates::Pixel_To_Grad(p.x(), p.y(), lon, lat) < 0)
                return QStringLiteral("the read-out finds no position at map pixel %1,%2 of the graticule")
                    .arg(p.x()).arg(p.y());
            shown = {lon, lat};
            text = QStringLiteral("%1 %2").arg(lon, 0, 'f', 6).arg(lat, 0, 'f', 6);
        }
        const QPointF unit = g_cal.perPixel();
        if (std::abs(shown.x() - want.x()) > unit.x() || std::abs(shown.y() - want.y()) > unit.y())
            return QStringLiteral("the read-out at map pixel %1,%2 shows %3; %4 names %5 %6 there")
                .arg(p.x()).arg(p.y()).arg(text, g_cal.name())
                .arg(want.x(), 0, 'f', g_cal.metric() ? 0 : 6).arg(want.y(), 0, 'f', g_cal.metric() ? 0 : 6);
    }
    return {};
}

// The read-out agrees with PROJ: at the same map pixels, the values the
// read-out shows, in the system, zone and datum the program names, and the
// values the calibration names there, in the system it was written in, come
// to the same place through cs2cs within a map pixel (geographic values in
// WGS-84, a graticule's in UTM zone 32 metres). cs2cs runs once for each set
// of values; without it the check says so once and is left out.
walkpeer::Cs2cs g_cs2cs;

QString calibrationDefinition(Ground g)
{
    switch (g) {
    case Ground::Utm:
        return walkpeer::metricDefinition(false, 32, QStringLiteral("WGS-84"), false);
    case Ground::GaussKrueger:
        return walkpeer::metricDefinition(true, 4, QStringLiteral("Potsdam"), true);
    case Ground::GaussKruegerSixDigits:
        return walkpeer::metricDefinition(true, 4, QStringLiteral("Potsdam"), false);
    case Ground::Geographic:
        return walkpeer::geographicDefinition(QStringLiteral("WGS-84"));
    case Ground::None:
        break;
    }
    return {};
}

QString wrongProjReading()
{
    if (!g_cal.inForce() || !g_cs2cs.available())
        return {};
    const QList<QPoint> pixels = checkedPixels();
    if (pixels.isEmpty())
        return {};
    walkpeer::Points shown, meant;
    for (const QPoint& p : pixels) {
        double a = 0, b = 0;
        if (g_cal.metric())
            coordinates::Pixel_To_Koord(p.x(), p.y(), a, b);
        else if (coordinates::Pixel_To_Grad(p.x(), p.y(), a, b) < 0)
            return {};  // wrongReadOut names it
        shown.emplace_back(a, b);
        // The pixel and its diagonal neighbour: how far a map pixel reaches there.
        for (const QPoint& q : {p, p + QPoint(1, 1)}) {
            const QPointF v = g_cal.valueAt(q.x(), q.y());
            meant.emplace_back(v.x(), v.y());
        }
    }
    const QString named = g_cal.metric()
                              ? walkpeer::metricDefinition(::Map->Grid == 22, coordinates::nGridZone,
                                                           coordinates::strKartendatum, shown[0].first >= 1000000)
                              : walkpeer::geographicDefinition(coordinates::strKartendatum);
    if (named.isEmpty())
        return QStringLiteral("the read-out names zone %1 and datum \"%2\", which is not %3")
            .arg(coordinates::nGridZone).arg(coordinates::strKartendatum, g_cal.name());
    const QString target = QString::fromLatin1(g_cal.metric() ? walkpeer::kGeographicWgs84 : walkpeer::kUtm32Wgs84);
    const walkpeer::Points peerShown = g_cs2cs.convert(named, target, shown);
    const walkpeer::Points peerMeant = g_cs2cs.convert(calibrationDefinition(g_cal.ground), target, meant);
    if (peerShown.empty() || peerMeant.empty())
        return QStringLiteral("cs2cs did not convert the read-out (%1) or the values of %2 (%3)")
            .arg(named, g_cal.name(), calibrationDefinition(g_cal.ground));
    for (std::size_t i = 0; i < std::size_t(pixels.size()); ++i) {
        const auto& [sx, sy] = peerShown[i];
        const auto& [mx, my] = peerMeant[2 * i];
        const auto& [nx, ny] = peerMeant[2 * i + 1];
        if (std::abs(sx - mx) > std::abs(nx - mx) || std::abs(sy - my) > std::abs(ny - my))
            return QStringLiteral("PROJ puts the read-out at map pixel %1,%2 (%3 %4 in %5) at %6 %7; "
                                  "%8 names %9 %10 there (more than a map pixel apart)")
                .arg(pixels[qsizetype(i)].x()).arg(pixels[qsizetype(i)].y())
                .arg(shown[i].first, 0, 'f', 6).arg(shown[i].second, 0, 'f', 6).arg(named)
                .arg(sx, 0, 'f', 6).arg(sy, 0, 'f', 6).arg(g_cal.name())
                .arg(mx, 0, 'f', 6).arg(my, 0, 'f', 6);
    }
    return {};
}

// "4564200" as the grid labels print it: "4 564 200".
QString grouped(const QString& digits)
{
    QString t = digits;
    for (qsizetype i = t.size() - 3; i > 0; i -= 3)
        t.insert(i, QLatin1Char(' '));
    return t;
}

// A coordinate typed into the entry, as the user means it: the text keyed
// in and the value the user has in mind (in the map's form, or degrees).
struct TypedCoordinate {
    QString form;  // how it is written, for the record
    QString rechts, hoch;  // the keys typed into the two fields
    QPointF meant;  // the value meant; for a metric map in the map's form
    bool meantReadable = true;  // a form the entry takes (else it may refuse)
};

// A value at map pixel (x, y) written in one of the forms users meet.
TypedCoordinate typedCoordinate(int x, int y, int form, int hochForm)
{
    TypedCoordinate t;
    const QPointF v = g_cal.valueAt(x, y);
    t.meant = QPointF(std::round(v.x() * (g_cal.metric() ? 1 : 1e6)) / (g_cal.metric() ? 1 : 1e6),
                      std::round(v.y() * (g_cal.metric() ? 1 : 1e6)) / (g_cal.metric() ? 1 : 1e6));
    if (g_cal.metric()) {
        const qint64 r = qint64(t.meant.x());
        const QString six = QStringLiteral("%1").arg(r % 1000000, 6, 10, QLatin1Char('0'));
        const QString zone = g_cal.ground == Ground::Utm ? QStringLiteral("32") : QStringLiteral("4");
        const QString otherZone = g_cal.ground == Ground::Utm ? QStringLiteral("33") : QStringLiteral("3");
        const QString seven = QString::number(qint64(t.meant.y()));
        switch (form) {
        case 0:
            t.form = QStringLiteral("with the zone digits");
            t.rechts = zone + six;
            break;
        case 1:
            if (x % 3 == 1) {
                // The shorthand: the typed digits are the leading ones, the
                // box completes them when it is left ("4963" is 496300).
                t.form = QStringLiteral("short, four digits");
                t.rechts = six.left(4);
                t.meant.setX(double(r - r % 100));
            } else {
                t.form = QStringLiteral("six digits");
                t.rechts = six;
            }
            break;
        case 2:
            t.form = QStringLiteral("with blanks, the zone digits in front");
            t.rechts = grouped(zone + six);
            break;
        case 3:
            t.form = QStringLiteral("with blanks, six digits");
            t.rechts = grouped(six);
            break;
        case 4:
            t.form = QStringLiteral("of another zone");
            t.rechts = otherZone + six;
            t.meantReadable = false;
            break;
        default:
            t.form = QStringLiteral("with too many digits");
            t.rechts = QStringLiteral("123") + six;
            t.meantReadable = false;
            break;
        }
        t.hoch = hochForm == 0 ? seven : hochForm == 1 ? grouped(seven) : seven + QStringLiteral("0");
        if (hochForm == 0 && y % 3 == 1) {
            t.form += QStringLiteral(", the Hochwert short");
            t.hoch = seven.left(5);
            t.meant.setY(double(qint64(t.meant.y()) - qint64(t.meant.y()) % 100));
        }
        if (hochForm == 1)
            t.form += QStringLiteral(", the Hochwert with blanks");
        if (hochForm == 2) {
            t.form += QStringLiteral(", the Hochwert with eight digits");
            t.meantReadable = false;
        }
        return t;
    }
    const auto padded = [](double value, int whole) {
        return QStringLiteral("%1").arg(value, whole + 7, 'f', 6, QLatin1Char('0'));
    };
    // The length of a decimal value comes from the place, so that a seed
    // walks the same road as before the lengths were told apart.
    switch (form) {
    case 0:
        if (x % 3 == 1) {
            t.form = QStringLiteral("decimal degrees, short");
            t.meant = QPointF(std::round(t.meant.x() * 1e3) / 1e3, std::round(t.meant.y() * 1e3) / 1e3);
            t.rechts = QString::number(t.meant.x(), 'f', 3);
            t.hoch = QString::number(t.meant.y(), 'f', 3);
        } else if (x % 3 == 2) {
            t.form = QStringLiteral("decimal degrees, long");
            t.rechts = QString::number(t.meant.x(), 'f', 6) + QStringLiteral("123");
            t.hoch = QString::number(t.meant.y(), 'f', 6) + QStringLiteral("123");
        } else {
            t.form = QStringLiteral("decimal degrees");
            t.rechts = QString::number(t.meant.x(), 'f', 6);
            t.hoch = QString::number(t.meant.y(), 'f', 6);
        }
        break;
    case 1:
        t.form = QStringLiteral("the field's template, digits only");
        t.rechts = padded(t.meant.x(), 3).remove(u'.');
        t.hoch = padded(t.meant.y(), 2).remove(u'.');
        // Typed over a selection, digits without their point are another
        // number of degrees: it may be refused with a message.
        t.meantReadable = false;
        break;
    case 2:
        t.form = QStringLiteral("the field's template with its point");
        t.rechts = padded(t.meant.x(), 3);
        t.hoch = padded(t.meant.y(), 2);
        break;
    case 3:
        if (x % 3 == 1) {
            // Whole degrees: most such places lie beside the map, which the
            // entry must say.
            t.form = QStringLiteral("whole degrees");
            t.meant = QPointF(std::round(t.meant.x()), std::round(t.meant.y()));
            t.rechts = QString::number(t.meant.x(), 'f', 0);
            t.hoch = QString::number(t.meant.y(), 'f', 0);
        } else {
            t.form = QStringLiteral("a decimal comma");
            t.rechts = QString::number(t.meant.x(), 'f', 6).replace(u'.', u',');
            t.hoch = QString::number(t.meant.y(), 'f', 6).replace(u'.', u',');
        }
        break;
    case 4: {
        t.form = QStringLiteral("degrees, minutes and seconds");
        // As the calibration writes them, without the sign in front.
        t.rechts = degrees::longitudeText(t.meant.x(), false).mid(1);
        t.hoch = degrees::latitudeText(t.meant.y(), false).mid(1).trimmed();
        t.meant = QPointF(degrees::Grad_GMSToDec(t.rechts), degrees::Grad_GMSToDec(t.hoch));
        break;
    }
    default:
        t.form = QStringLiteral("a comma and many digits");
        t.rechts = QString(QString::number(t.meant.x(), 'f', 6) + QStringLiteral("123")).replace(u'.', u',');
        t.hoch = QString(QString::number(t.meant.y(), 'f', 6) + QStringLiteral("123")).replace(u'.', u',');
        break;
    }
    return t;
}

// What the coordinate entry did with a typed value, read after "Zeigen".
struct EntryOutcome {
    bool shown = false;  // "Zeigen" was pressed
    bool accepted = false;  // the position lies on the map ("Übernehmen" enabled)
    QPoint at;  // where it was shown, map pixels
    QString info;  // the info line
    bool warning = false;  // the info line on yellow
    QString fields;  // the fields as they stood
};

// Holds when the entry put an accepted value where the one reading of a
// coordinate and the calibration put it (within a map pixel), and refused
// with a message what it did not place; empty then.
QString entryFault(const TypedCoordinate& t, const EntryOutcome& o)
{
    const QString head = QStringLiteral("the coordinate entry, typed %1 (\"%2\" / \"%3\", the fields then %4): ")
                             .arg(t.form, t.rechts, t.hoch, o.fields);
    QPointF value;
    bool readable = true;
    QString reading;
    if (g_cal.metric()) {
        const metric::MapForm form = coordinates::mapForm();
        // Read as the boxes show it once left: a short value completed.
        const int grid = ::Map.loaded() ? ::Map->Grid : 20;
        const metric::Reading r = metric::readRechtswert(coordinates::Fit_GridField(t.rechts, 0, grid), form);
        const metric::Reading h = metric::readHochwert(coordinates::Fit_GridField(t.hoch, 1, grid));
        readable = r.ok() && h.ok();
        value = QPointF(r.value, h.value);
        reading = readable ? QStringLiteral("%1 %2").arg(r.value, 0, 'f', 0).arg(h.value, 0, 'f', 0)
                           : metric::refusalText(r.ok() ? h : r, r.ok() ? QStringLiteral("Hochwert") : QStringLiteral("Rechtswert"),
                                                 r.ok() ? t.hoch : t.rechts, form);
        // The one reading takes every form the labels print as the value meant.
        if (t.meantReadable && (!readable || value != t.meant))
            return head + QStringLiteral("the one reading gives %1, the value meant is %2 %3")
                .arg(reading).arg(t.meant.x(), 0, 'f', 0).arg(t.meant.y(), 0, 'f', 0);
    } else {
        // Degrees are read whole, in every form a user writes them.
        const degrees::DegreeReading r = degrees::readDegrees(t.rechts, false);
        const degrees::DegreeReading h = degrees::readDegrees(t.hoch, true);
        readable = r.ok && h.ok;
        value = QPointF(r.value, h.value);
        reading = readable ? QStringLiteral("%1 %2").arg(value.x(), 0, 'f', 9).arg(value.y(), 0, 'f', 9)
                           : (r.ok ? h.refusal : r.refusal);
        if (t.meantReadable
            && (!readable || std::abs(value.x() - t.meant.x()) > 1e-6 || std::abs(value.y() - t.meant.y()) > 1e-6))
            return head + QStringLiteral("the reading gives %1, the value meant is %2 %3")
                .arg(reading).arg(t.meant.x(), 0, 'f', 6).arg(t.meant.y(), 0, 'f', 6);
    }
    const QPointF want = g_cal.pixelOf(value.x(), value.y());
    const bool onMap = want.x() >= 0 && want.y() >= 0 && want.x() < doc::nMapWidth && want.y() < doc::nMapHeight;
    if (o.accepted) {
        if (readable && (std::abs(o.at.x() - want.x()) > 1 || std::abs(o.at.y() - want.y()) > 1))
            return head + QStringLiteral("shown at map pixel %1,%2; the value read as %3 lies at %4,%5")
                .arg(o.at.x()).arg(o.at.y()).arg(reading).arg(want.x(), 0, 'f', 0).arg(want.y(), 0, 'f', 0);
        if (!readable)
            return head + QStringLiteral("shown at map pixel %1,%2, though the one reading refuses it: %3")
                .arg(o.at.x()).arg(o.at.y()).arg(reading);
        return {};
    }
    if (!o.warning || o.info.trimmed().isEmpty())
        return head + QStringLiteral("refused without a message (the info line: \"%1\")").arg(o.info);
    if (readable && onMap && t.meantReadable)
        return head + QStringLiteral("refused (\"%1\"), though the value read as %2 lies on the map at %3,%4")
            .arg(o.info, reading).arg(want.x(), 0, 'f', 0).arg(want.y(), 0, 'f', 0);
    return {};
}

// --- nothing lost -------------------------------------------------------

// Every entry that a save reported as saved ("… gesichert." in the status
// bar) stays in a file the program offers the user: the map's table, a table
// the user loaded or saved to (the recent tables among them), the undo copy
// while "Rückgängig" is offered, the working copy "Wiederherstellen" restores.
// A saved file the user agreed to replace or delete (a question naming it
// answered "Ja", or the file chosen in a save dialog) holds what it holds then. VK_WALK_SKIP=lost leaves it out.
class LostWatch : public QObject {
public:
    // Watches the status bar's save reports of a new walk.
    void arm()
    {
        saved_.clear();
        offered_.clear();
        deleted_.clear();
        reported_.clear();
        cache_.clear();
        watchPanel();
    }

    // The status bar of the main window now (a new start makes a new one).
    void watchPanel()
    {
        QLabel* panel = ::frmMDI->InfoBar->panel(3);
        if (!panel || panel == panel_)
            return;
        panel_ = panel;
        panel->installEventFilter(this);
    }

    // The map's own entries when a step begins: a save target that holds
    // them afterwards got them written (closing the map writes its save
    // target without a report).
    void beforeStep(bool typingWaited)
    {
        typingWaited_ = typingWaited;
        undosBefore_ = doc::UndosRun();
        mapBefore_.clear();
        mapBeforePath_.clear();
        if (!saved_.isEmpty() && doc::dbMap && doc::dbMap.isOpen()) {
            mapBeforePath_ = doc::dbMap.Name();
            mapBefore_ = entriesOf(mapBeforePath_);
        }
    }

    QString check(const QList<ui::TestUiHost::Shown>& messages, const QStringList& chosenForSaving)
    {
        // A save that reports in a message box: "<file>    gesichert.".
        static const QRegularExpression savedBox(QStringLiteral("^(/.+?)\\s+gesichert\\."));
        for (const ui::TestUiHost::Shown& box : messages)
            if (const auto m = savedBox.match(box.text); m.hasMatch())
                reported_ << m.captured(1);
        for (const QString& target : std::exchange(reported_, {}))
            if (QFileInfo(target).isFile()) {
                const QString path = QFileInfo(target).canonicalFilePath();
                saved_.insert(path, entriesOf(path));
                offered_ << path;
            }
        if (saved_.isEmpty())
            return {};
        // An entry the user agreed to delete ("… gelöscht werden?" answered
        // "Ja") is not kept: the saved files may drop it at their next write,
        // until it is in the map's table again. The question names the entry
        // by its ID and text; one asked while a map opens deletes a row the
        // step did not begin with.
        const QStringList deleteHeads = agreedDeletions(messages);
        // So is an entry that "Rückgängig" took back out of the map's table
        // (the user undid what brought it), or that went with the marked
        // entries the user agreed to delete.
        bool markedDeleted = false;
        for (const ui::TestUiHost::Shown& box : messages)
            markedDeleted = markedDeleted
                            || (box.answer == ui::vbYes
                                && box.text.contains(QStringLiteral("alle markierten Einträge löschen")));
        if ((doc::UndosRun() != undosBefore_ || markedDeleted) && doc::dbMap && doc::dbMap.isOpen()
            && !mapBeforePath_.isEmpty() && doc::SameFile(doc::dbMap.Name(), mapBeforePath_)) {
            const QSet<QString> mapNow = entriesOf(doc::dbMap.Name());
            const QSet<QString> gone = QSet<QString>(mapBefore_).subtract(mapNow);
            deleted_.unite(gone);
            // Saved before it was marked or changed: the same entry by its ID and text.
            QSet<QString> heads;
            for (const QString& entry : gone)
                heads << deletionHead(entry);
            for (const QSet<QString>& entries : std::as_const(saved_))
                for (const QString& entry : entries)
                    if (!mapNow.contains(entry) && heads.contains(deletionHead(entry)))
                        deleted_.insert(entry);
        }
        if (doc::dbMap && doc::dbMap.isOpen() && (!deleteHeads.isEmpty() || !deleted_.isEmpty())) {
            const QSet<QString> mapNow = entriesOf(doc::dbMap.Name());
            deleted_.subtract(mapNow);
            if (!deleteHeads.isEmpty()) {
                deleted_.unite(QSet<QString>(mapBefore_).subtract(mapNow));
                for (const QSet<QString>& entries : std::as_const(saved_))
                    for (const QString& entry : entries)
                        if (!mapNow.contains(entry) && deleteHeads.contains(deletionHead(entry)))
                            deleted_.insert(entry);
            }
        }
        // The files the program offers now.
        QStringList sources;
        if (doc::dbMap && doc::dbMap.isOpen())
            sources << doc::dbMap.Name();
        if (::Tbl.loaded())
            sources << ::Tbl->DBGrid1->Caption().trimmed();
        for (int i = ::frmMDI->mnuOverlay.LBound(); i <= ::frmMDI->mnuOverlay.UBound(); ++i)
            if (::frmMDI->mnuOverlay.exists(i) && ::frmMDI->mnuOverlay(i)->isVisible())
                sources << ::frmMDI->mnuOverlay(i)->data().toString();
        for (const QString& s : std::as_const(sources))
            if (QFileInfo(s).isFile())
                offered_ << QFileInfo(s).canonicalFilePath();
        sources = QStringList(offered_.begin(), offered_.end());
        if (::frmMDI->mnuTableRe->isEnabled())
            sources << doc::WorkingCopyPath();
        if (::frmMDI->mnuReset->isEnabled())
            sources << doc::UndoCopyPath(0) << doc::UndoCopyPath(1);
        QSet<QString> held;
        for (const QString& s : std::as_const(sources))
            if (QFileInfo(s).isFile())
                held.unite(entriesOf(s));
        for (auto it = saved_.begin(); it != saved_.end();) {
            // The user agreed to replace or delete that file.
            bool agreed = false;
            const QString name = QFileInfo(it.key()).fileName();
            for (const ui::TestUiHost::Shown& box : messages)
                agreed = agreed || (box.answer == ui::vbYes && box.text.contains(name, Qt::CaseInsensitive));
            for (const QString& chosen : chosenForSaving)
                agreed = agreed || (QFileInfo::exists(chosen) && doc::SameFile(chosen, it.key()))
                         || QFileInfo(chosen).fileName().compare(name, Qt::CaseInsensitive) == 0;
            if (agreed) {
                if (!QFileInfo(it.key()).isFile()) {
                    it = saved_.erase(it);
                    continue;
                }
                it.value() = entriesOf(it.key());
            }
            // The map's open table is the user's to change; a file written
            // with the entries the map held is saved anew.
            const QSet<QString> now = QFileInfo(it.key()).isFile() ? entriesOf(it.key()) : QSet<QString>();
            const bool open = doc::dbMap && doc::dbMap.isOpen() && doc::SameFile(doc::dbMap.Name(), it.key());
            // So is the table of a map open when the step began (its closing
            // may change it: a scale taken over), and, while the same map
            // stays open, a save target written with the map's entries.
            const bool wasOpen = !mapBeforePath_.isEmpty() && doc::SameFile(mapBeforePath_, it.key());
            const bool sameMap = open || (!mapBeforePath_.isEmpty() && doc::dbMap && doc::dbMap.isOpen()
                                          && doc::SameFile(doc::dbMap.Name(), mapBeforePath_));
            if (open || wasOpen || (now != it.value() && !now.isEmpty() && writtenFromMap(now))
                || (sameMap && !now.isEmpty() && now == entriesOf(doc::dbMap.Name()))
                || (now != it.value() && writtenWithMapTable(it.key(), now, deleteHeads)))
                it.value() = now;
            // A save in this step may have written an entry deleted later in
            // the same step with the user's "Ja" (a map's opening).
            if (!deleteHeads.isEmpty() && doc::dbMap && doc::dbMap.isOpen()) {
                const QSet<QString> mapNow = entriesOf(doc::dbMap.Name());
                for (const QString& entry : std::as_const(it.value()))
                    if (!mapNow.contains(entry) && deleteHeads.contains(deletionHead(entry)))
                        deleted_.insert(entry);
            }
            QStringList lost;
            for (const QString& entry : std::as_const(it.value()))
                if (!held.contains(entry) && !deleted_.contains(entry))
                    lost << entry;
            if (!lost.isEmpty()) {
                std::sort(lost.begin(), lost.end());
                return QStringLiteral("%1 of the entries saved to %2 are in no file the program offers (the map's "
                                      "table, %3 tables loaded or saved to, \"Rückgängig\" %4, \"Wiederherstellen\" "
                                      "%5); the first: %6")
                    .arg(lost.size()).arg(it.key()).arg(offered_.size())
                    .arg(::frmMDI->mnuReset->isEnabled() ? QStringLiteral("offered") : QStringLiteral("not offered"))
                    .arg(::frmMDI->mnuTableRe->isEnabled() ? QStringLiteral("offered") : QStringLiteral("not offered"))
                    .arg(lost.mid(0, 3).join(QStringLiteral(" / ")));
            }
            ++it;
        }
        return {};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DynamicPropertyChange) {
            static const QString saved = QStringLiteral(" gesichert.");
            const QString text = ::frmMDI->InfoBar->panelText(3);
            if (const qsizetype at = text.indexOf(saved); at > 0)
                reported_ << text.left(at).trimmed();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Whether a file written in this step holds the entries the map held
    // when the step began, or those with the typing that waited then stored
    // by the step's command first (one row changed, or one new text).
    bool writtenFromMap(const QSet<QString>& now) const
    {
        if (now == mapBefore_)
            return true;
        if (!typingWaited_)
            return false;
        const QSet<QString> gone = QSet<QString>(mapBefore_).subtract(now);
        const QSet<QString> came = QSet<QString>(now).subtract(mapBefore_);
        return came.size() == 1 && gone.size() <= 1;
    }

    // Whether a file written in this step holds the open map's table as it
    // stands now, with the rows the user agreed to delete in the step (a
    // map's opening writes its save target, then asks about faulty rows).
    bool writtenWithMapTable(const QString& path, const QSet<QString>& now, const QStringList& deleteHeads)
    {
        if (!doc::dbMap || !doc::dbMap.isOpen())
            return false;
        // A map whose rows are all blank (no entry): the file holds them alike.
        if (now.isEmpty()) {
            const QList<QStringList> rows = entryRows(path, false).values();
            return rows.size() > 1 && rows.mid(1) == entryRows(doc::dbMap.Name(), false).values().mid(1);
        }
        const QSet<QString> mapNow = entriesOf(doc::dbMap.Name());
        if (!now.contains(mapNow))
            return false;
        const QSet<QString> beyond = QSet<QString>(now).subtract(mapNow);
        for (const QString& entry : beyond)
            if (!deleteHeads.contains(deletionHead(entry)))
                return false;
        return true;
    }

    // The entry rows of a table, header row left out; read again only when
    // the file changed.
    QSet<QString> entriesOf(const QString& path)
    {
        const QFileInfo info(path);
        const QString stamp = QStringLiteral("%1/%2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
        Cached& c = cache_[path];
        if (c.stamp == stamp && !stamp.isEmpty())
            return c.entries;
        c.stamp = stamp;
        c.entries.clear();
        const QMap<qint64, QStringList> rows = entryRows(path, false);
        // A new text left blank is no entry: the program drops it; nor is a
        // line or area still being drawn ("Entwurf"): it is finished or dropped.
        const auto blankText = [](const QStringList& cells) {
            const QString text = cells.value(1).trimmed();
            // An inactive entry's type carries a leading '-'.
            const QString kind = cells[0].startsWith(u'-') ? cells[0].mid(1) : cells[0];
            return (kind == QLatin1String("Text") && (text.isEmpty() || text == QString(QChar(160))))
                   || text == QLatin1String("Entwurf");
        };
        for (const QStringList& cells : rows)
            if (!cells.isEmpty() && !cells[0].startsWith(u'!') && !blankText(cells))
                c.entries << cells.join(u'|');
        return c.entries;
    }

    struct Cached {
        QString stamp;
        QSet<QString> entries;
    };
    QPointer<QLabel> panel_;
    QSet<QString> mapBefore_;
    unsigned undosBefore_ = 0;
    bool typingWaited_ = false;  // typing waited to be stored when the step began
    QString mapBeforePath_;  // the open map's table when the step began
    QStringList reported_;  // save targets the status bar named in this step
    QMap<QString, QSet<QString>> saved_;  // a saved file: the entries the save wrote
    QSet<QString> offered_;  // tables loaded or saved to
    QSet<QString> deleted_;  // entries the user agreed to delete
    QHash<QString, Cached> cache_;
};
LostWatch g_lost;

// The printer writes PDF files into the walk's folder (at a low resolution,
// so a page is quick).
void usePdfPrinter(const QString& folder)
{
    Printer.useFixedPrinter(QSizeF(210, 297), QMarginsF(4.3, 4.2, 4.3, 4.2), 100, QStringLiteral("Gang-PDF"));
    Printer.device().setOutputFileName(folder + QStringLiteral("/Druck.pdf"));
}

// The captions of a recent list's shown items, in menu order.
QStringList recentList(const ui::MenuArray& items)
{
    QStringList out;
    for (int i = items.LBound(); i <= items.UBound(); ++i)
        if (items.exists(i) && items(i)->isVisible())
            out << items(i)->data().toString();
    return out;
}

// What a new start must bring back: the recent maps and the settings. (The
// lists of tables and text files come back with the commands that use them.)
struct StartState {
    QStringList maps;
    int toolbar = 0;
    bool tips = false;
    qint16 digitising = 0;
    bool areaTemplate = false;

    static StartState now()
    {
        StartState st;
        st.maps = recentList(::frmMDI->mnuMapFile);
        st.toolbar = ::frmMDI->toolbarAlign();
        st.tips = ::frmMDI->ShowTipps;
        st.digitising = ::frmMDI->DigiSlider;
        // The item's own state (a template is kept), not its menu's: without
        // a map the area menu is off.
        st.areaTemplate = ::frmMDI->mnuFlTemplateGet->Enabled();
        return st;
    }
    QString text() const
    {
        return QStringLiteral("maps [%1], toolbar %2, tips %3, digitising %4, area template %5")
            .arg(maps.join(QStringLiteral(", ")))
            .arg(toolbar).arg(tips).arg(digitising).arg(areaTemplate);
    }
    bool operator==(const StartState&) const = default;
};

// The program's own files an installation brings, from the build, so that
// the walk's help and manual are the real ones.
void installProgramFiles()
{
    const QString from = QStringLiteral(VK_BIN_DIR);
    const QString to = vb::ProgramFolder();
    QDirIterator it(from + QStringLiteral("/help"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        QFile::copy(file, target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    for (const char* name : {"Tipps.txt", "Velkor-Einstellungen.pdf"}) {
        const QString target = to + u'/' + QLatin1String(name);
        QFile::remove(target);
        QFile::copy(from + u'/' + QLatin1String(name), target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// An upgrade between two starts: a help page, the settings manual or the
// tips change as a new version brings them. Returns what changed.
QString upgradeProgramFiles(int kind)
{
    const QString folder = vb::ProgramFolder();
    const auto append = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.exists() && f.open(QIODevice::Append) && f.write(bytes) == bytes.size();
    };
    switch (kind) {
    case 0: {
        const QStringList pages = QDir(folder + QStringLiteral("/help/html")).entryList(QDir::Files, QDir::Name);
        if (pages.isEmpty())
            return {};
        const QString page = folder + QStringLiteral("/help/html/") + pages[int(qHash(folder) % uint(pages.size()))];
        return append(page, "\n<p>Neu in dieser Version.</p>\n") ? QStringLiteral("help page ") + page : QString();
    }
    case 1:
        return append(folder + QStringLiteral("/Velkor-Einstellungen.pdf"), "\n% neue Version\n")
                   ? QStringLiteral("the settings manual")
                   : QString();
    default:
        return append(folder + QStringLiteral("/Tipps.txt"), "Neu in dieser Version.\r\n") ? QStringLiteral("the tips")
                                                                                          : QString();
    }
}
// The calibration tool started for real: every box and dialog goes to the
// walk's scripted host (answered at random), the start and end of a program
// to the program's own host, which starts a real process and reports its
// end through the event loop as the program meets it.
class ToolHost : public ui::UiHost {
public:
    struct Start {
        QString program;
        QStringList arguments;  // as asked for
        QStringList commandLine;  // as the started process holds it (/proc), program first
        qint64 pid = 0;
        bool mapOpen = false;  // a map window still loaded when it started
    };
    QList<Start> starts;  // the processes started
    int asked = 0;  // starts asked for, started or not
    bool mapOpenWhenAsked = false;  // a map window loaded at the last start asked for
    int endsReported = 0;

    void reset()
    {
        starts.clear();
        asked = 0;
        mapOpenWhenAsked = false;
        endsReported = 0;
    }

    int messageBox(const ui::MessageRequest& request) override { return boxes().messageBox(request); }
    QString inputBox(const ui::InputRequest& request) override { return boxes().inputBox(request); }
    ui::FileDialogResult fileDialog(const ui::FileDialogRequest& request) override
    {
        return boxes().fileDialog(request);
    }
    bool colorDialog(ui::ColorRequest& request) override { return boxes().colorDialog(request); }
    bool fontDialog(ui::FontRequest& request) override { return boxes().fontDialog(request); }
    bool printDialog(ui::PrintRequest& request) override { return boxes().printDialog(request); }
    std::int64_t startProcess(const QString& program, const QStringList& arguments, int windowStyle) override
    {
        return boxes().startProcess(program, arguments, windowStyle);
    }
    std::int64_t startWatchedProcess(const QString& program, const QStringList& arguments, int windowStyle,
                                     std::function<void()> ended) override
    {
        ++asked;
        mapOpenWhenAsked = ::Map.loaded();
        Start start{program, arguments, {}, 0, mapOpenWhenAsked};
        start.pid = real_.startWatchedProcess(program, arguments, windowStyle, [this, ended] {
            ++endsReported;
            ended();
        });
        start.commandLine = commandLine(start.pid);
        starts << start;
        return start.pid;
    }
    bool openDocument(const QString& pathOrUrl) override { return boxes().openDocument(pathOrUrl); }
    void showHelp(const QString& helpFile, const QString& topic) override { boxes().showHelp(helpFile, topic); }
    ui::MenuItem* popupMenu(const ui::PopupRequest& request) override { return boxes().popupMenu(request); }

    // The arguments a running process was started with, its program first.
    static QStringList commandLine(qint64 pid)
    {
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QByteArray& a : f.readAll().split('\0'))
            out << QString::fromLocal8Bit(a);
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    // The processor time a process has used (clock ticks), -1 once it has ended.
    static qint64 processorTicks(qint64 pid)
    {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        // After the name in parentheses: state, then utime and stime as fields 12 and 13.
        const QByteArray line = f.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13 || fields[0] == "Z" || fields[0] == "X")
            return -1;
        return fields[11].toLongLong() + fields[12].toLongLong();
    }

private:
    static ui::UiHost& boxes() { return testenv::host(); }
    ui::QtUiHost real_;
};
ToolHost g_toolHost;
// --- full disks ---------------------------------------------------------

// The disk under the map folder full, as the database engine meets it: while
// filled, a write that would grow a file in that folder (a table, its
// journal, a copy being made) fails as the system's would (SQLITE_FULL);
// writes within a file's length and every read go on. A layer over the
// engine's own file access, made the default for the connections the
// program opens after the walk began.
class FullDisk {
public:
    static void install()
    {
        static bool done = false;
        if (std::exchange(done, true))
            return;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "walk-full-disk";
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.pNext = nullptr;
        vfs_.xOpen = open;
        methods_ = sqlite3_io_methods{3,        close,    read,        write,    truncate,   sync,
                                      fileSize, lock,     unlock,      reserved, fileControl, sector,
                                      device,   shmMap,   shmLock,     shmBarrier, shmUnmap, fetch,
                                      unfetch};
        sqlite3_vfs_register(&vfs_, 1);
    }
    // The disk under `folder` is full from now on; empty, free again.
    static void fill(const QString& folder)
    {
        full_ = folder.isEmpty() ? QByteArray() : QFile::encodeName(QFileInfo(folder).canonicalFilePath());
        refused_.clear();
    }
    // The files whose writes were refused since the disk was filled, by name.
    static QSet<QString> refused() { return refused_; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        char folder[1024];  // the canonical folder of the file; empty for a temporary one
        char name[256];     // its name in that folder
    };
    static sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        File* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->folder[0] = '\0';
        f->name[0] = '\0';
        const int rc = real_->xOpen(real_, name, f->real, flags, outFlags);
        if (!f->real->pMethods) {
            f->base.pMethods = nullptr;
            return rc;
        }
        f->base.pMethods = &methods_;
        if (name) {
            const QByteArray folder = QFile::encodeName(QFileInfo(QFileInfo(QFile::decodeName(name)).absolutePath())
                                                            .canonicalFilePath());
            const QByteArray file = QFile::encodeName(QFileInfo(QFile::decodeName(name)).fileName());
            if (folder.size() < qsizetype(sizeof f->folder) && file.size() < qsizetype(sizeof f->name)) {
                std::memcpy(f->folder, folder.constData(), size_t(folder.size()) + 1);
                std::memcpy(f->name, file.constData(), size_t(file.size()) + 1);
            }
        }
        return rc;
    }
    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
    {
        const File* f = reinterpret_cast<File*>(file);
        if (!full_.isEmpty() && full_ == f->folder) {
            sqlite3_int64 size = 0;
            if (f->real->pMethods->xFileSize(f->real, &size) == SQLITE_OK && offset + amount > size) {
                refused_ << QFile::decodeName(f->name);
                return SQLITE_FULL;
            }
        }
        return f->real->pMethods->xWrite(f->real, data, amount, offset);
    }
    static int truncate(sqlite3_file* file, sqlite3_int64 size)
    {
        const File* f = reinterpret_cast<File*>(file);
        sqlite3_int64 now = 0;
        if (!full_.isEmpty() && full_ == f->folder && f->real->pMethods->xFileSize(f->real, &now) == SQLITE_OK
            && size > now) {
            refused_ << QFile::decodeName(f->name);
            return SQLITE_FULL;
        }
        return f->real->pMethods->xTruncate(f->real, size);
    }
    static int close(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
    static int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset)
    {
        return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
    }
    static int sync(sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
    static int lock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
    static int unlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
    static int reserved(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
    static int fileControl(sqlite3_file* f, int op, void* arg)
    {
        return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
    }
    static int sector(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
    static int device(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
    static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
    {
        return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags)
    {
        return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }
    static int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
    {
        return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
    }
    static int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p)
    {
        return realOf(f)->pMethods->xUnfetch(realOf(f), offset, p);
    }

    static inline sqlite3_vfs* real_ = nullptr;
    static inline sqlite3_vfs vfs_{};
    static inline sqlite3_io_methods methods_{};
    static inline QByteArray full_;
    static inline QSet<QString> refused_;
};

// The files of a folder (links left out: LinkTrap guards them), each with
// its bytes' digest and, for an entry database, its rows.
struct FolderFiles {
    QMap<QString, QByteArray> digests;  // file name -> digest
    QMap<QString, QStringList> rows;    // file name -> fixture::dump, databases only
};

FolderFiles folderFiles(const QString& folder)
{
    FolderFiles out;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(&f);
        out.digests.insert(info.fileName(), hash.result());
        f.seek(0);
        if (f.read(16) == QByteArray("SQLite format 3", 16))
            out.rows.insert(info.fileName(), fixture::dump(info.filePath()));
    }
    return out;
}

// What a step that met a full disk must leave: the user told of it (a
// message naming the file and the reason, not silence, not a success
// message), the file that was there before whole (an entry database still
// opens with its rows; a file the failure names holds its former bytes or
// rows, or is absent when it was not there before). `reasons` are the texts
// any of which says why. Empty when all holds.
QString fullDiskFault(const FolderFiles& before, const FolderFiles& after, const QString& folder,
                      const QList<ui::TestUiHost::Shown>& messages, const QStringList& reasons)
{
    QStringList told;
    for (const ui::TestUiHost::Shown& box : messages)
        for (const QString& reason : reasons)
            if (box.text.contains(reason))
                told << box.text;
    const auto listed = [&] {
        QStringList texts;
        for (const ui::TestUiHost::Shown& box : messages)
            texts << QStringLiteral("\"%1\"").arg(box.text.simplified());
        return texts.isEmpty() ? QStringLiteral("none") : texts.join(QStringLiteral(", "));
    };
    if (told.isEmpty())
        return QStringLiteral("the write failed (%1), but no message said so; the messages: %2")
            .arg(reasons.join(QStringLiteral(" / ")), listed());
    for (const QString& text : std::as_const(told))
        if (!text.contains(u'/'))
            return QStringLiteral("the message of the failed write names no file: \"%1\"").arg(text.simplified());
    // A save's report of success: "<file>    gesichert.".
    static const QRegularExpression savedReport(QStringLiteral("^/.+?\\s+gesichert\\."));
    for (const ui::TestUiHost::Shown& box : messages)
        if (savedReport.match(box.text).hasMatch())
            return QStringLiteral("after the failed write a message reports a success: \"%1\"").arg(box.text.simplified());
    // Every database there before still opens with its rows.
    for (auto it = before.rows.cbegin(); it != before.rows.cend(); ++it) {
        if (!after.digests.contains(it.key()))
            continue;
        const QStringList now = after.rows.value(it.key());
        if (now.isEmpty() || now.first() == QLatin1String("<cannot open>"))
            return QStringLiteral("the database %1 no longer opens after the failed write").arg(it.key());
    }
    // The files the failure names, not the map's table named as where the
    // entries stay (the closing that tried the save target wrote its own
    // pending changes there).
    QStringList targets;
    static const QRegularExpression stay(QStringLiteral("Die Karteneinträge bleiben in der Tabelle der Karte:\\n[^\\n]*"));
    for (QString text : std::as_const(told))
        targets << text.remove(stay);
    const QString joined = targets.join(u'\n');
    QSet<QString> names(before.digests.keyBegin(), before.digests.keyEnd());
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        names << name;
    for (const QString& name : std::as_const(names)) {
        if (!joined.contains(QLatin1Char('/') + name))
            continue;
        const bool was = before.digests.contains(name);
        const bool is = after.digests.contains(name);
        if (!was && is)
            return QStringLiteral("the failed write left the new file %1 behind").arg(name);
        if (was && !is)
            return QStringLiteral("the failed write removed the file %1 that was there before").arg(name);
        if (!was)
            continue;
        if (before.rows.contains(name)) {
            if (after.rows.value(name) != before.rows.value(name))
                return QStringLiteral("the failed write changed the rows of %1:\n  ").arg(name)
                    + firstDifference(before.rows.value(name), after.rows.value(name));
        } else if (after.digests.value(name) != before.digests.value(name)) {
            return QStringLiteral("the failed write changed the file %1 that was there before").arg(name);
        }
    }
    return {};
}

// The built tiklon in the walk's program folder, where velkor starts it
// from, executable; false when it could not be put there.
bool installTiklon(const QString& path)
{
    if (!QFile::exists(path) && !QFile::copy(QStringLiteral(VK_BIN_DIR "/tiklon"), path))
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

// The program folder turned read-only between two starts, as an
// administrator leaves an installation: a read-only bind mount of itself,
// which holds for root too (root passes every permission check). The new
// start then works in the user's data folder, filled from the program
// folder, as a real start does; the started tools (tiklon) find it through
// XDG_DATA_HOME. Undone as the walk ends.
class ReadOnlyProgramFolder {
public:
    ReadOnlyProgramFolder() = default;
    ReadOnlyProgramFolder(const ReadOnlyProgramFolder&) = delete;
    ReadOnlyProgramFolder& operator=(const ReadOnlyProgramFolder&) = delete;
    ~ReadOnlyProgramFolder()
    {
        if (mounted_.isEmpty())
            return;
        ::umount2(mounted_.constData(), MNT_DETACH);
        if (hadDataHome_)
            qputenv("XDG_DATA_HOME", dataHomeBefore_);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    bool active() const { return !mounted_.isEmpty(); }

    // Makes the folder read-only and chooses the folder the next start works
    // in; false (nothing changed) where mounting is refused.
    bool make(const QString& folder)
    {
        const QByteArray path = QFile::encodeName(folder);
        if (active() || ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            ::umount2(path.constData(), MNT_DETACH);
            return false;
        }
        mounted_ = path;
        hadDataHome_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        dataHomeBefore_ = qgetenv("XDG_DATA_HOME");
        const QString dataHome = testenv::tempDir() + QStringLiteral("/home/.local/share");
        QDir().mkpath(dataHome);
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        vb::setProgramFolder(
            vb::chooseProgramFolder(folder, QFileInfo(folder).isWritable(), dataHome, QString()));
        return true;
    }

private:
    QByteArray mounted_;
    bool hadDataHome_ = false;
    QByteArray dataHomeBefore_;
};

class RandomWalk {
public:
    RandomWalk(quint64 seed, const QString& folder)
        : seed_(seed), folder_(folder), rng_(seed)
    {
        groundRng_.seed(seed * 6364136223846793005ull + 1442695040888963407ull);
        toolRng_.seed(seed * 2862933555777941757ull + 3037000493ull);
    }

    int pick(int n) { return n > 1 ? int(rng_() % quint64(n)) : 0; }
    // Answers inside a step draw from the step's own numbers: how many a
    // step takes never changes the steps after it.
    int pickInside(int n) { return n > 1 ? int(insideRng_() % quint64(n)) : 0; }
    bool chance(int percent) { return pick(100) < percent; }

    // Runs the walk; returns the fault found, empty when none.
    QString run(int steps, int limitSeconds);

    QString demo;
    // The calibrated maps, the coordinate entry, the table roads and the
    // new start; off with VK_WALK_GROUND=before.
    bool newGround = true;
    std::mt19937_64 groundRng_;
    // The tiklon step's own numbers: whether it is taken when the ground
    // offers it, and its choices; so a road that does not take it keeps
    // the ground's numbers it had before the step existed.
    std::mt19937_64 toolRng_;

    // A dialog's answer given by the host, for the record of the step.
    void noteAnswer(const QString& answer)
    {
        note(QStringLiteral("host: ") + answer);
        // A file chosen in a save dialog: the user agreed to write over it.
        const QList<ui::TestUiHost::Shown>& shown = testenv::host().shown();
        if (answer.startsWith(QLatin1String("file dialog")) && !shown.isEmpty()
            && shown.last().kind == ui::TestUiHost::Kind::File && shown.last().style == ui::FileDialogRequest::Save)
            chosenForSaving << answer.section(QStringLiteral(" -> "), -1);
    }
    // The files chosen in save dialogs in this step.
    QStringList chosenForSaving;
    // How the host answers at random in this walk.
    ui::TestUiHost::RandomAnswers answers;

private:
    // A line of the step's record (printed at once with VK_WALK_VERBOSE=1).
    void note(const QString& line)
    {
        history_ << QStringLiteral("    ") + line;
        if (qEnvironmentVariableIntValue("VK_WALK_VERBOSE") != 0)
            std::fprintf(stderr, "    %s\n", qPrintable(line));
    }

    struct Step {
        Step() = default;
        Step(QString what_, bool onlyLooks_, std::function<void()> act_)
            : what(std::move(what_)), onlyLooks(onlyLooks_), act(std::move(act_))
        {
        }
        QString what;
        bool onlyLooks = false;
        std::function<void()> act;
        // Esc pressed in this window of ours: the window goes (or asks).
        QPointer<QWidget> escFrom;
        // Esc pressed in a cell being edited: the edit ends, the window stays.
        QPointer<QWidget> escEditor;
        // Typing and a row click: what the step's rows must show after it.
        std::function<QString()> typingCheck;
        // A new text placed, typed and stored, or a command dismissed: the
        // rows it added.
        std::function<QString()> placingCheck;
        // A drag of the active entry's control: where its row must stand after it.
        std::function<QString()> moveCheck;
        // A value typed into the coordinate entry: where it must land, or its refusal.
        std::function<QString()> entryCheck;
        // An export imported onto a copy of the map: what did not come back.
        std::function<QString()> roundTripCheck;
        // The program ended and started again inside the step: what must
        // have come back, empty when all did.
        std::function<QString()> startCheck;
        bool restarted = false;
        // The calibration tool started and ended: what the user must have
        // been told and where the reload question's answer leads.
        std::function<QString()> toolCheck;
        // A full disk met: the user told, the files there before whole.
        std::function<QString()> diskCheck;
        // Sent through the window system (keys, the map's mouse events), so a
        // pop-up menu still open takes it as it would; any other step's click
        // goes straight to its widget and ends the pop-up first.
        bool throughWindowSystem = false;
        // A command of a menu: typing waiting in a window's editor is stored
        // before it runs.
        bool command = false;
    };

    Step nextStep();
    Step menuStep();
    Step mapStep();
    Step gridStep();
    Step keyStep();
    static void expectEscToClose(Step& s, QWidget* window);
    Step mainButtonStep();
    Step windowStep();
    Step resizeStep();
    Step typingStep();
    Step placingStep();
    Step coordinateEntryStep();
    Step tableRoadStep();
    Step restartStep();
    Step roundTripStep();
    // Opens the map (and loads the entry table) the walk worked in before
    // a round trip, as the user opens them again.
    void backToWalkMap(const QString& map, const QString& table);
    // The round trip's copy of the walk's map (its picture and calibration,
    // no entries) opened through "Karte > Öffnen"; false when it is not open.
    bool openMapCopy(int n, const QString& walkMap, const QString& table, QString& fault);
    void kolvaniRoundTrip(int n, QString& fault);
    // The round trips' shared parts: the export's file beside the map's
    // table (its link released), a command run with every question answered
    // with its first button ("Ja", "OK": every row is tried), and whether a
    // box shown since `from` began with `text`.
    static QString exportBesideTable(const QString& ending);
    void answeringFirst(const std::function<void()>& act);
    static bool shownSince(qsizetype from, const QString& text);
    Step tiklonStep();
    Step fullDiskStep();
    // The area road: steps queued in road_, walked before any other.
    void planAreaRoad();
    Step mapClickStep(const QString& what, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = {});
    Step roadMenuStep(ui::MenuItem* item, bool needed = false);
    std::deque<std::function<Step()>> road_;
    // A new start after the program's end, over the same folders.
    void startAgain();
    Step windowAction(QPointer<QWidget> window, bool inside, bool closeOnly);

    // Answers a window the running step waits in.
    void answerInside();

    QString history() const { return history_.join(QStringLiteral("\n  ")); }

    quint64 seed_;
    QString folder_;
    std::mt19937_64 rng_;
    std::mt19937_64 insideRng_;
    int step_ = 0;
    QStringList history_;

    bool inStep_ = false;
    QElapsedTimer stepClock_;
    qint64 lastInside_ = 0;
    int insideCount_ = 0;
    int insideDepth_ = 0;
    QSet<QWidget*> before_;  // the windows shown when the step began
    bool startedAgain_ = false;  // the program ended and started again in this step
    int restarts_ = 0;  // new starts so far
    ReadOnlyProgramFolder readOnlyFolder_;
    int roundTrips_ = 0;
    TransferWatch transfer_;
};

// Whether the user sees the widget at this point of it: no other window of
// its top-level window (a maximised sibling in the main window's area) lies
// over it there. The walk's clicks go straight to their widget; a user's
// click lands on what lies on top.
bool seenAt(QWidget* widget, QPoint at)
{
    QWidget* top = widget->window();
    for (QWidget* hit = top->childAt(widget->mapTo(top, at)); hit; hit = hit->parentWidget())
        if (hit == widget)
            return true;
    return widget == top;
}

RandomWalk::Step RandomWalk::menuStep()
{
    QList<ui::MenuItem*> items;
    for (ui::MenuItem* item : ::frmMDI->findChildren<ui::MenuItem*>())
        if (!item->subMenu() && !item->isSeparator() && item->reachable() && item->runsCommand()
            && !kExcluded.contains(item->Name()))
            items << item;
    if (items.isEmpty())
        return {};
    QPointer<ui::MenuItem> item = items[pick(int(items.size()))];
    const QString name = item->Index() >= 0 ? QStringLiteral("%1(%2)").arg(item->Name()).arg(item->Index())
                                            : item->Name();
    Step step{QStringLiteral("menu %1 \"%2\"").arg(name, item->text()), kOnlyLook.contains(item->Name()),
              [item] {
                  // The click that reaches the menu bar first ends a pop-up
                  // still open (a toolbar button's menu): a command never
                  // runs under one.
                  closePopups();
                  if (item)
                      item->trigger();
              }};
    step.command = true;
    return step;
}

RandomWalk::Step RandomWalk::mapStep()
{
    if (!::Map.loaded() || !::Map->isVisible())
        return {};
    forms::Map& map = *::Map;
    // Where something is drawn (a text's corner, a vertex) or anywhere.
    QPoint at(pick(std::max(1, map.width())), pick(std::max(1, map.height())));
    QString where = QStringLiteral("anywhere");
    if (chance(70)) {
        const Snapshot s = snapshot();
        QStringList points;
        // The middle of each outline (its vertices up to the -16000 mark): inside an area.
        struct Sum {
            double x = 0, y = 0;
            int n = 0;
            bool closed = false;
        };
        QMap<QString, Sum> middles;
        for (const QString& line : s.lines) {
            const QStringList cells = line.section(QStringLiteral(": "), 1).split(QLatin1Char('|'));
            if (line.startsWith(QLatin1String("MapData: ")) && cells.size() == 12 && !cells[0].startsWith(u'!')) {
                points << cells[7] + u' ' + cells[8];
            } else if (!line.startsWith(QLatin1String("TABLE")) && cells.size() == 2) {
                Sum& sum = middles[line.section(QStringLiteral(": "), 0, 0)];
                if (cells[0].toInt() <= -16000)
                    sum.closed = true;
                if (cells[0].toInt() > -16000)
                    points << cells[0] + u' ' + cells[1];
                if (!sum.closed && cells[0].toInt() > -16000) {
                    sum.x += cells[0].toDouble();
                    sum.y += cells[1].toDouble();
                    ++sum.n;
                }
            }
        }
        for (const Sum& sum : std::as_const(middles))
            if (sum.n > 2)
                for (int i = 0; i < 4; ++i)
                    points << QStringLiteral("%1 %2").arg(int(sum.x / sum.n)).arg(int(sum.y / sum.n));
        if (!points.isEmpty()) {
            const QStringList xy = points[pick(int(points.size()))].split(u' ');
            const int dx = chance(50) ? 0 : 6;
            at = mapfixture::windowPointOf(map, xy[0].toDouble() + dx, xy[1].toDouble() + dx);
            where = QStringLiteral("map %1,%2").arg(xy[0].toInt() + dx).arg(xy[1].toInt() + dx);
        }
    }
    if (!map.rect().contains(at))
        return {};
    const QPoint onMain = map.mapTo(::frmMDI.get(), at);
    // Only where the main window shows it (the window may be smaller than the map window).
    const QRect shown = ::frmMDI->rect() & QRect(QPoint(0, 0), ::frmMDI->windowHandle()->size());
    if (!shown.contains(onMain))
        return {};
    const int kind = pick(10);
    const Qt::KeyboardModifiers mods = chance(10) ? Qt::ShiftModifier : Qt::NoModifier;
    QString what = QStringLiteral("%1 at window %2,%3 (%4)").arg(mods ? QStringLiteral("Shift+") : QString()).arg(at.x()).arg(at.y()).arg(where);
    if (kind < 6) {
        return {QStringLiteral("click ") + what, false,
                [onMain, mods] { QTest::mouseClick(::frmMDI->windowHandle(), Qt::LeftButton, mods, onMain); }};
    }
    if (kind < 8) {
        // Two presses, the second the double click (through the window a
        // double click is one press pair; a click before it made three, and
        // the third took the keyboard from a window the first had opened).
        // The first press may shrink the main window (the zoom pop-up's
        // "Breite"): the second then lands where the point is now.
        return {QStringLiteral("double click ") + what, false, [onMain, mods] {
                    if (::frmMDI.loaded() && QRect(QPoint(0, 0), ::frmMDI->windowHandle()->size()).contains(onMain))
                        QTest::mouseDClick(::frmMDI->windowHandle(), Qt::LeftButton, mods, onMain);
                }};
    }
    if (kind < 9) {
        return {QStringLiteral("right click ") + what, false,
                [onMain] { QTest::mouseClick(::frmMDI->windowHandle(), Qt::RightButton, {}, onMain); }};
    }
    QPoint travel(pick(121) - 60, pick(121) - 60);
    QPoint from = aimAtActiveControl(map, at, seed_ * 7919u + quint64(step_));
    // A control beyond what the main window shows cannot be pressed: the
    // press starts where the pointer is.
    if (!shown.contains(map.mapTo(::frmMDI.get(), from)))
        from = at;
    const QPoint fromMain = map.mapTo(::frmMDI.get(), from);
    if (from != at)
        what = QStringLiteral("at window %1,%2 (the active entry's control)").arg(from.x()).arg(from.y());
    if (!shown.contains(fromMain + travel))
        travel = QPoint();
    Step s{QStringLiteral("drag by %1,%2 from ").arg(travel.x()).arg(travel.y()) + what, false, [fromMain, travel] {
               QWindow* w = ::frmMDI->windowHandle();
               QTest::mousePress(w, Qt::LeftButton, {}, fromMain);
               QTest::mouseMove(w, fromMain + travel / 2);
               QTest::mouseMove(w, fromMain + travel);
               QTest::mouseRelease(w, Qt::LeftButton, {}, fromMain + travel);
           }};
    s.moveCheck = exactMoveCheck(map, from, travel);
    return s;
}

RandomWalk::Step RandomWalk::gridStep()
{
    QList<QTableView*> views;
    for (QWidget* top : sortedTopLevels())
        for (QTableView* v : top->findChildren<QTableView*>())
            if (v->isVisible() && v->model() && v->model()->rowCount() > 0 && v->model()->columnCount() > 0)
                views << v;
    if (views.isEmpty())
        return {};
    QPointer<QTableView> view = views[pick(int(views.size()))];
    const int row = pick(view->model()->rowCount());
    const int column = pick(view->model()->columnCount());
    const bool selector = chance(30);
    const bool twice = chance(15);
    const QString what = QStringLiteral("%1 row %2 %3 of the grid in \"%4\"")
                             .arg(twice ? QStringLiteral("double click") : QStringLiteral("click"))
                             .arg(row + 1)
                             .arg(selector ? QStringLiteral("record selector") : QStringLiteral("column %1").arg(column + 1))
                             .arg(view->window()->windowTitle());
    return {what, false, [view, row, column, selector, twice] {
                closePopups();
                if (!view || row >= view->model()->rowCount() || column >= view->model()->columnCount())
                    return;
                const QModelIndex index = view->model()->index(row, column);
                view->scrollTo(index);
                QWidget* target = view->viewport();
                QPoint at = view->visualRect(index).center();
                if (selector && view->verticalHeader()->isVisible()) {
                    target = view->verticalHeader()->viewport();
                    at = QPoint(view->verticalHeader()->width() / 2,
                                view->verticalHeader()->sectionViewportPosition(row)
                                    + view->verticalHeader()->sectionSize(row) / 2);
                }
                if (!target->rect().contains(at) || !seenAt(target, at))
                    return;
                walkwin::userClick(target, Qt::LeftButton, {}, at, twice);
            }};
}

// Esc closes the window it is pressed in, unless a cell of a grid there is
// being edited: then it ends the edit first and the window stays.
void RandomWalk::expectEscToClose(Step& s, QWidget* window)
{
    QWidget* focus = window->focusWidget();
    for (QWidget* w = focus; w && w != window; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && focus != view && focus != view->viewport()) {
            s.escEditor = focus;
            return;
        }
    s.escFrom = window;
}

RandomWalk::Step RandomWalk::keyStep()
{
    const Key* key = &kKeys[pick(int(std::size(kKeys)))];
    // In an open menu Enter and Space choose the marked item: never one the
    // walk leaves out (the program's end); the walk moves on in the menu.
    if (const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        menu && menu->activeAction() && kExcluded.contains(menu->activeAction()->objectName())
        && (key->key == Qt::Key_Return || key->key == Qt::Key_Enter || key->key == Qt::Key_Space)) {
        static const Key down{Qt::Key_Down, {}, "Down"};
        key = &down;
    }
    QWidget* window = QApplication::activeWindow();
    if (!window || !window->isVisible())
        window = ::frmMDI.get();
    QPointer<QWidget> target = window;
    Step s{QStringLiteral("key %1 in \"%2\"").arg(QLatin1String(key->name), window->windowTitle()), false,
           [target, key = *key] {
               if (!target)
                   return;
               pressAndRelease(target, Qt::Key(key.key), key.modifiers);
           }};
    s.throughWindowSystem = true;
    // An open menu takes Esc for itself: it closes, the window stays.
    if (key->key == Qt::Key_Escape && !key->modifiers && window != ::frmMDI.get() && isWalkableWindow(window)
        && !buttonsIn(window).isEmpty() && !QApplication::activePopupWidget())
        expectEscToClose(s, window);
    return s;
}

RandomWalk::Step RandomWalk::mainButtonStep()
{
    QList<QAbstractButton*> buttons = buttonsIn(::frmMDI.get());
    if (buttons.isEmpty())
        return {};
    QPointer<QAbstractButton> button = buttons[pick(int(buttons.size()))];
    const QString name = button->text().isEmpty() ? button->toolTip() : button->text();
    return {QStringLiteral("button \"%1\" (%2) in the main window").arg(name, button->objectName()), false, [button] {
                closePopups();
                if (button && button->isVisible() && button->isEnabled())
                    walkwin::userClick(button.data(), Qt::LeftButton);
            }};
}

RandomWalk::Step RandomWalk::windowAction(QPointer<QWidget> window, bool inside, bool closeOnly)
{
    const auto pick = [this, inside](int n) { return inside ? pickInside(n) : this->pick(n); };
    walkwin::Action a = walkwin::windowAction(window, inside, closeOnly, pick);
    Step s{a.what, false, std::move(a.act)};
    if (a.esc)
        expectEscToClose(s, window);
    return s;
}

RandomWalk::Step RandomWalk::windowStep()
{
    QList<QWidget*> windows = walkableWindows();
    for (QMdiSubWindow* sub : ::frmMDI->mdiArea->subWindowList())
        if (sub->isVisible() && sub->widget())
            windows << sub;
    if (windows.isEmpty())
        return {};
    QWidget* w = windows[pick(int(windows.size()))];
    // The map's own window closes the map: rarely.
    // Asked without loading one: a map window the walk made would be one no user could reach.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && ::Map.loaded() && sub->widget() == ::Map.get() && !chance(10))
        return {};
    return windowAction(w, false, false);
}

// The user drags the main window's frame (some commands make it narrow).
RandomWalk::Step RandomWalk::resizeStep()
{
    static const QSize sizes[] = {{1400, 1000}, {1000, 700}, {800, 600}, {1600, 1000}};
    const QSize size = sizes[pick(int(std::size(sizes)))];
    return {QStringLiteral("main window resized to %1x%2").arg(size.width()).arg(size.height()), false,
            [size] { ::frmMDI->resize(size); }};
}

// Typing, then a click on another row of the table: into the cell editor
// opened by a click on a cell, or into the map's box of the active entry.
// The typed text must end up in the row it was typed for and in no other.
RandomWalk::Step RandomWalk::typingStep()
{
    if (!::Tbl.loaded() || !::Tbl->isVisible())
        return {};
    forms::Tbl* tbl = ::Tbl.get();
    QPointer<QTableView> view = tbl->DBGrid1->view();
    if (!view || !view->isVisible() || !view->model() || view->model()->rowCount() < 2)
        return {};
    const int rows = view->model()->rowCount();
    const int columns = view->model()->columnCount();
    QPlainTextEdit* box = ::Map.loaded() ? ::Map->Text2 : nullptr;
    const bool inBox = box && box->isVisible() && chance(50);
    // Not into the header row (the table's own settings); it may be the row
    // clicked afterwards.
    const int row = 1 + pick(rows - 1);
    const int column = chance(75) ? 1 : pick(columns);
    const QString typed = QStringLiteral("walk%1x").arg(step_);
    // The row clicked afterwards: one the grid shows without scrolling.
    const int other = pick(rows);
    struct Shared {
        QString path;
        QString rowid;  // the row typed into; empty: a new row (the box of a new text)
        QString clicked;  // the row clicked afterwards
        int countBefore = 0;
        bool typedInCell = false;
        bool done = false;
    };
    auto shared = std::make_shared<Shared>();
    const QString what = inBox ? QStringLiteral("typing \"%1\" into the map's box, then a click on row %2 of the table")
                                     .arg(typed).arg(other + 1)
                               : QStringLiteral("typing \"%1\" into row %2 column %3 of the table, then a click on row %4")
                                     .arg(typed).arg(row + 1).arg(column + 1).arg(other + 1);
    Step s{what, false, [view, box, inBox, row, column, other, typed, shared] {
               closePopups();
               if (!view || !::Tbl.loaded() || !doc::dbMap || !doc::dbMap.isOpen())
                   return;
               forms::Tbl* tbl = ::Tbl.get();
               QAbstractItemModel* model = view->model();
               if (!model || row >= model->rowCount() || other >= model->rowCount() || column >= model->columnCount())
                   return;
               shared->path = doc::dbMap.Name();
               shared->countBefore = int(entryRows(shared->path).size());
               QWindow* main = ::frmMDI->windowHandle();
               // Keys go to the active window: typing into the table or the
               // map's box is walked while the main window has the keyboard
               // (a press alone does not move it here, as a window manager's
               // click would).
               if (QApplication::activeWindow() != ::frmMDI.get())
                   return;
               if (inBox) {
                   if (!box || !box->isVisible())
                       return;
                   // Into the box, behind its text, as the user clicks there.
                   const QRect inside = box->viewport()->rect();
                   const QPoint behind(inside.width() - 2, inside.height() / 2);
                   if (!seenAt(box->viewport(), behind))
                       return;
                   if (!walkwin::userClick(box->viewport(), Qt::LeftButton, {}, behind))
                       return;
                   shared->rowid = ::Map->Lesezeichen;
               } else {
                   // A grid disabled while the map's box is edited takes no
                   // click: the user's keys would stay in the box.
                   if (!view->isEnabled())
                       return;
                   const QModelIndex cell = model->index(row, column);
                   view->scrollTo(cell);
                   const QPoint at = view->visualRect(cell).center();
                   if (!view->viewport()->rect().contains(at) || !seenAt(view->viewport(), at))
                       return;
                   shared->rowid = tbl->Data1->bookmarkAt(row);
                   if (!walkwin::userClick(view->viewport(), Qt::LeftButton, {}, at))
                       return;
                   shared->typedInCell = column == 1;
               }
               for (const QChar c : typed)
                   QTest::keyClick(main, c.toLatin1());
               QCoreApplication::processEvents();
               if (!view || !view->model() || other >= view->model()->rowCount())
                   return;
               const QModelIndex target = view->model()->index(other, std::min(column, view->model()->columnCount() - 1));
               const QPoint at = view->visualRect(target).center();
               if (!view->viewport()->rect().contains(at) || !seenAt(view->viewport(), at))
                   return;
               shared->clicked = tbl->Data1->bookmarkAt(other);
               if (shared->clicked == shared->rowid)
                   return;
               if (walkwin::userClick(view->viewport(), Qt::LeftButton, {}, at))
                   shared->done = true;
           }};
    // The step names grid rows as the user counts them (from 1); the table's
    // rows are named by rowid.
    s.typingCheck = [shared, typed, inBox]() -> QString {
        if (!shared->done)
            return {};
        const QMap<qint64, QStringList> rows = entryRows(shared->path);
        if (int(rows.size()) < shared->countBefore)
            return QStringLiteral("the table lost rows: %1 before, %2 after").arg(shared->countBefore).arg(rows.size());
        QStringList holders;
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            if (it.value().join(u'|').contains(typed))
                holders << QString::number(it.key());
        if (holders.contains(shared->clicked))
            return QStringLiteral("the text typed for the row with rowid %1 went into rowid %2, the row clicked "
                                  "afterwards: %3")
                .arg(shared->rowid, shared->clicked, rows.value(shared->clicked.toLongLong()).join(u'|'));
        // The cell editor types into Eintrag; the box of an entry into its row.
        const bool own = inBox ? !shared->rowid.isEmpty() : shared->typedInCell;
        if (own && !holders.contains(shared->rowid))
            return QStringLiteral("the text typed for the row with rowid %1 is lost: the row holds %2")
                .arg(shared->rowid, rows.value(shared->rowid.toLongLong()).join(u'|'));
        if (holders.size() > 1)
            return QStringLiteral("the typed text went into the rows with rowids %1").arg(holders.join(QStringLiteral(", ")));
        return {};
    };
    return s;
}

// Placing keeps the typed text: a new text placed by the toolbar's "Text"
// or a right click's pop-up, typed and stored by the toolbar's "Ok" (see
// placingFault). The right click goes where the window shows something at
// that point: the empty map pops up the insert menu with "Text"; an entry,
// or the table's grid lying over the map, pops up that entry's menu, which
// has none, and the box shows that entry: the typing then edits its row.
// Which row the box writes the program tells (its active entry and the row
// a new text added). A command dismissed without a choice (the pop-up
// closed, the symbol window closed before a character) adds no row.
RandomWalk::Step RandomWalk::placingStep()
{
    if (!::Map.loaded() || !::Map->isVisible() || !::Tbl.loaded())
        return {};
    forms::Map& map = *::Map;
    const QPoint at(pick(std::max(1, map.width())), pick(std::max(1, map.height())));
    const QPoint onMain = map.mapTo(::frmMDI.get(), at);
    const QRect shown = ::frmMDI->rect() & QRect(QPoint(0, 0), ::frmMDI->windowHandle()->size());
    if (!map.rect().contains(at) || !shown.contains(onMain))
        return {};
    enum Road { Toolbar, Popup, PopupDismissed, SymbolDismissed };
    const Road road = Road(pick(4));
    const QString typed = QStringLiteral("neu%1x").arg(step_);
    struct Shared {
        QString path;
        QMap<qint64, QStringList> before;
        BoxRow box;
        bool done = false;
    };
    auto shared = std::make_shared<Shared>();
    static const char* const names[] = {"a new text by the toolbar's \"Text\"",
                                        "a right click with \"Text\" chosen from its pop-up",
                                        "a right click's pop-up dismissed", "a new symbol dismissed"};
    const QString what = QStringLiteral("%1 at window %2,%3%4")
                             .arg(QLatin1String(names[road]))
                             .arg(at.x())
                             .arg(at.y())
                             .arg(road <= Popup ? QStringLiteral(", \"%1\" typed and stored by \"Ok\"").arg(typed) : QString());
    Step s{what, false, [this, road, onMain, typed, shared] {
               // From a map at rest: no box shown, no window waiting.
               if (!::Map.loaded() || !::Map->Text2->isHidden() || !doc::dbMap || !doc::dbMap.isOpen()
                   || QApplication::activeModalWidget() || QApplication::activePopupWidget())
                   return;
               ui::Toolbar* bar = ::frmMDI->Toolbar1;
               const auto click = [bar](const char* key) {
                   ui::ToolbarButton* b = bar->find(QLatin1String(key));
                   if (!b || !b->Visible() || !b->Enabled() || !b->widget() || !b->widget()->isVisible())
                       return false;
                   return walkwin::userClick(b->widget(), Qt::LeftButton);
               };
               shared->path = doc::dbMap.Name();
               shared->before = entryRows(shared->path);
               QWindow* main = ::frmMDI->windowHandle();
               if (road == Toolbar) {
                   if (!click("Text"))
                       return;
                   shared->box.newTextChosen = true;
               } else if (road == Popup || road == PopupDismissed) {
                   if (road == Popup)
                       testenv::host().choosePopup(QStringLiteral("mnuTextEintrag"));
                   else
                       testenv::host().dismissPopup();
                   // A right click ends a line or area being drawn.
                   const int drawing = ::frmMDI->PolyDraw;
                   if (drawing == 1 || drawing == 2)
                       for (auto it = shared->before.cbegin(); it != shared->before.cend(); ++it)
                           if (it.value().value(1) == QLatin1String("Entwurf")
                               && it.value().value(0).trimmed() == entries::strNeueTabelle)
                               shared->box.draft = it.key();
                   const qsizetype shownBefore = testenv::host().shown().size();
                   QTest::mouseClick(main, Qt::RightButton, {}, onMain);
                   const QList<ui::TestUiHost::Popup> popups = testenv::host().popups();
                   const QString tooFew = vb::LoadResString(drawing == 1 ? 374 : 376);
                   for (qsizetype i = shownBefore; i < testenv::host().shown().size(); ++i)
                       shared->box.draftDropped = shared->box.draftDropped || testenv::host().shown()[i].text == tooFew;
                   testenv::host().reset();
                   if (popups.isEmpty())
                       return;
                   if (road == PopupDismissed) {
                       shared->done = true;
                       return;
                   }
                   // Only the insert menu of the empty map offers "Text";
                   // an entry's menu went without a choice.
                   for (const ui::TestUiHost::Popup& p : popups)
                       shared->box.newTextChosen = shared->box.newTextChosen || p.chosen == QLatin1String("mnuTextEintrag");
               } else {
                   ::frmMDI->mnuSymbol->trigger();
                   QCoreApplication::processEvents();
                   if (!::frmSymbol.loaded() || !::frmSymbol->isVisible())
                       return;
                   ::frmSymbol->close();
                   if (::frmSchrift.loaded())
                       ::frmSchrift->close();
                   shared->done = true;
                   return;
               }
               QCoreApplication::processEvents();
               if (!::Map.loaded() || ::Map->Text2->isHidden() || !::Map->Text2->hasFocus())
                   return;
               forms::Map& m = *::Map;
               shared->box.row = m.Lesezeichen;
               shared->box.added = !m.NeuLesezeichen.isEmpty() && m.NeuLesezeichen == m.Lesezeichen;
               shared->box.shown = mapview::boxText(m.Text2);
               if (!shared->box.added)
                   note(QStringLiteral("the box shows row %1 (\"%2\"): the typing edits it")
                            .arg(shared->box.row, shared->box.shown));
               for (const QChar c : typed)
                   QTest::keyClick(main, c.toLatin1());
               QCoreApplication::processEvents();
               if (!click("Ok"))
                   return;
               shared->done = true;
           }};
    s.placingCheck = [shared, road, typed]() -> QString {
        if (!shared->done)
            return {};
        return placingFault(shared->before, entryRows(shared->path), shared->box, typed,
                            road == PopupDismissed || road == SymbolDismissed);
    };
    return s;
}

// Keys typed one by one into a field, as the window system sends them to
// the focused widget: Home first (the entry's fields type over their
// template), then each character.
void typeKeys(QLineEdit* field, const QString& text)
{
    // What the box holds is selected and typed over, as a user does.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) {
        const Qt::Key key = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, field, key, QString(c), Qt::NoModifier);
    }
}

// A value typed into the coordinate entry ("Grid > Koordinaten > eingeben")
// key by key in one of the forms users meet, then "Zeigen": an accepted value
// lands where the one reading of a coordinate and the calibration put it, a
// refused one gets a message (entryFault). Only on the walk's calibrated map.
RandomWalk::Step RandomWalk::coordinateEntryStep()
{
    if (!g_cal.inForce() || !::frmMDI->mnuGridXYInput->reachable())
        return {};
    const int x = 20 + pick(std::max(1, doc::nMapWidth - 40));
    const int y = 20 + pick(std::max(1, doc::nMapHeight - 40));
    const int form = pick(6);
    const int hochForm = g_cal.metric() ? (chance(20) ? 2 : pick(2)) : 0;
    const TypedCoordinate typed = typedCoordinate(x, y, form, hochForm);
    const bool close = chance(50);
    auto outcome = std::make_shared<EntryOutcome>();
    Step s{QStringLiteral("coordinate entry: \"%1\" / \"%2\" typed (%3, map pixel %4,%5), \"Zeigen\"%6")
               .arg(typed.rechts, typed.hoch, typed.form).arg(x).arg(y)
               .arg(close ? QStringLiteral(", \"Abbrechen\"") : QString()),
           false, {}};
    s.act = [outcome, close, typed] {
        closePopups();
        if (QApplication::activeModalWidget() || !::frmMDI->mnuGridXYInput->reachable())
            return;
        ::frmMDI->mnuGridXYInput->trigger();
        QCoreApplication::processEvents();
        if (!::frmGPSData.loaded() || !::frmGPSData->isVisible() || QApplication::activeModalWidget())
            return;
        QPointer<forms::frmGPSData> d = ::frmGPSData.get();
        d->activateWindow();
        QCoreApplication::processEvents();
        const std::pair<QLineEdit*, QString> fields[] = {{d->txtRW, typed.rechts}, {d->txtHW, typed.hoch}};
        for (const auto& [field, text] : fields) {
            if (!d || !field->isVisible() || !field->isEnabled())
                return;
            // The user clicks into the field and types over what it holds.
            walkwin::userClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
            if (!d)
                return;
            typeKeys(field, text);
        }
        if (!d || !d->btnShow->isVisible() || !d->btnShow->isEnabled())
            return;
        outcome->fields = QStringLiteral("\"%1\" / \"%2\"").arg(d->txtRW->text(), d->txtHW->text());
        if (!walkwin::userClick(d->btnShow, Qt::LeftButton) || !d)
            return;
        outcome->shown = true;
        outcome->accepted = d->btnTake->isEnabled();
        outcome->at = QPoint(d->nPosX, d->nPosY);
        outcome->info = d->lblInfo->text();
        outcome->warning = d->lblInfo->palette().color(QPalette::Window) == gdi::toQColor(common::standardColour(14));
        if (close && d->btnBreak->isVisible() && d->btnBreak->isEnabled())
            walkwin::userClick(d->btnBreak, Qt::LeftButton);
    };
    s.entryCheck = [outcome, typed]() -> QString {
        if (!outcome->shown || !g_cal.inForce())
            return {};
        return entryFault(typed, *outcome);
    };
    return s;
}

// The roads that replace a table or bring one back, walked more often than
// a menu's other commands: "Einträge > Laden", a recent table, "Sichern",
// "Sichern als", "Neu", "Rückgängig", "Tabelle > Wiederherstellen"; the
// commands after them are the walk's next steps.
RandomWalk::Step RandomWalk::tableRoadStep()
{
    static const QStringList roads{QStringLiteral("mnuTableLoad"), QStringLiteral("mnuOverlay"),
                                   QStringLiteral("mnuTableSave"), QStringLiteral("mnuTableSaveAs"),
                                   QStringLiteral("mnuTableNeu"),  QStringLiteral("mnuReset"),
                                   QStringLiteral("mnuTableRe")};
    QList<ui::MenuItem*> items;
    for (ui::MenuItem* item : ::frmMDI->findChildren<ui::MenuItem*>())
        if (roads.contains(item->Name()) && !item->subMenu() && item->reachable())
            items << item;
    std::stable_sort(items.begin(), items.end(), [](const ui::MenuItem* a, const ui::MenuItem* b) {
        return std::make_pair(a->Name(), a->Index()) < std::make_pair(b->Name(), b->Index());
    });
    if (items.isEmpty())
        return {};
    QPointer<ui::MenuItem> item = items[pick(int(items.size()))];
    const QString name = item->Index() >= 0 ? QStringLiteral("%1(%2)").arg(item->Name()).arg(item->Index())
                                            : item->Name();
    Step step{QStringLiteral("menu %1 \"%2\"").arg(name, item->text()), false, [item] {
                  closePopups();
                  if (item)
                      item->trigger();
              }};
    step.command = true;
    return step;
}

// A round trip: the entries exported through "-> Komma-separierte Datei
// *.csv", a copy of the map (its picture and calibration in a folder of
// their own, no entries) opened through "Karte > Öffnen", the export's own
// file imported there through the import window ("Datei öffnen",
// "Importieren"), each failure box answered with its first button so every
// row is tried. Every row of the export comes back at its pixel within 1 px
// with its text, or the import names it (roundtrip::roundTripFault). Then
// the walk's map and its entry table are opened again and the walk goes on.
// Only on the walk's map with its own calibration (or none and no grid).
RandomWalk::Step RandomWalk::roundTripStep()
{
    if (!::frmMDI->Karte || !::Map.loaded() || !doc::dbMap || !doc::dbMap.isOpen()
        || QApplication::activeModalWidget() || !::frmMDI->mnuExportCSV->reachable()
        || !::frmMDI->mnuMapLoad->reachable())
        return {};
    if (QFileInfo(doc::strMapPath).canonicalFilePath() != QFileInfo(g_cal.map).canonicalFilePath())
        return {};
    const int grid = ::Map->Grid;
    if (g_cal.ground != Ground::None ? !g_cal.inForce() : grid == 18 || grid == 20 || grid == 22)
        return {};
    const int n = ++roundTrips_;
    auto fault = std::make_shared<QString>();
    // Every other one through a Kolvani file, drawn apart from the ground's
    // numbers.
    if (toolRng_() % 2 == 0 && ::frmMDI->mnuOvlExportkvx->reachable()) {
        Step s{QStringLiteral("round trip %1: menu mnuOvlExportkvx, a copy of the map opened, the export imported "
                              "through mnuImportkvx, the walk's map opened again")
                   .arg(n),
               false, [this, n, fault] { kolvaniRoundTrip(n, *fault); }};
        s.command = true;
        s.roundTripCheck = [fault] { return *fault; };
        return s;
    }
    Step s{QStringLiteral("round trip %1: menu mnuExportCSV, a copy of the map opened, the export imported "
                          "through mnuCSVimport, the walk's map opened again")
               .arg(n),
           false, {}};
    s.act = [this, n, fault] {
        closePopups();
        if (QApplication::activeModalWidget())
            return;
        const QString walkMap = doc::strMapPath;
        const QString table = doc::dbMap.Name();
        const QString exported = exportBesideTable(QStringLiteral("csv"));
        if (exported.isEmpty())
            return;
        const qsizetype shownBefore = testenv::host().shown().size();
        ::frmMDI->mnuExportCSV->trigger();
        QCoreApplication::processEvents();
        const bool written
            = shownSince(shownBefore, QStringLiteral("Die Karteneinträge wurden in folgende Datei geschrieben"));
        // A refused export (a link in the file's place) has nothing to import.
        if (!written || QFileInfo(exported).isSymLink()) {
            note(QStringLiteral("round trip: no export written"));
            return;
        }
        const std::vector<roundtrip::ExportedRow> rows = roundtrip::exportedRows(vb::readTextLines(exported));
        note(QStringLiteral("round trip: %1 rows exported into %2").arg(rows.size()).arg(exported));

        if (!openMapCopy(n, walkMap, table, *fault))
            return;
        ::frmMDI->mnuCSVimport->trigger();
        QCoreApplication::processEvents();
        if (!::frmCSVImport.loaded() || !::frmCSVImport->isVisible()) {
            *fault = QStringLiteral("\"komma-separierte Tabelle *.csv\" showed no import window");
            return;
        }
        QPointer<forms::frmCSVImport> w = ::frmCSVImport.get();
        const qsizetype importShown = testenv::host().shown().size();
        bool taken = false;
        answeringFirst([&] {
            testenv::host().answerFile(exported);
            w->mnuOpenFile->trigger();
            taken = w && w->mnuImport->isEnabled();
            if (taken)
                w->mnuImport->trigger();
            QCoreApplication::processEvents();
        });
        QStringList said;
        for (qsizetype i = importShown; i < testenv::host().shown().size(); ++i)
            if (testenv::host().shown()[i].kind == ui::TestUiHost::Kind::Message)
                said << testenv::host().shown()[i].text;
        if (w)
            said << w->lblMsg->text() << w->lblInfo->text();
        QList<QStringList> imported;
        if (doc::dbMap && doc::dbMap.isOpen())
            for (const QStringList& cells : entryRows(doc::dbMap.Name()))
                if (!cells.value(0).startsWith(QLatin1Char('!')))
                    imported << cells;
        note(QStringLiteral("round trip: %1 entries imported").arg(imported.size()));
        *fault = roundtrip::roundTripFault(rows, imported, said, !taken);
        if (fault->isEmpty() && g_cal.ground != Ground::None && !taken && !rows.empty())
            *fault = QStringLiteral("the import refused the export's own file of %1 rows on a copy of the map: %2")
                         .arg(rows.size())
                         .arg(said.join(QStringLiteral(" / ")));
        if (fault->isEmpty())
            backToWalkMap(walkMap, table);
    };
    s.command = true;
    s.roundTripCheck = [fault] { return *fault; };
    return s;
}

QString RandomWalk::exportBesideTable(const QString& ending)
{
    QString path;
    try {
        path = doc::Get_MdbName();
    } catch (const vb::VbError&) {
        return {};
    }
    path = path.left(path.size() - 3) + ending;
    g_linkTrap.release(path);
    return path;
}

void RandomWalk::answeringFirst(const std::function<void()>& act)
{
    ui::TestUiHost::RandomAnswers first = answers;
    first.pick = [](int) { return 0; };
    testenv::host().answerAtRandom(first);
    try {
        act();
    } catch (...) {
        testenv::host().answerAtRandom(answers);
        throw;
    }
    testenv::host().answerAtRandom(answers);
}

bool RandomWalk::shownSince(qsizetype from, const QString& text)
{
    for (qsizetype i = from; i < testenv::host().shown().size(); ++i)
        if (testenv::host().shown()[i].text.startsWith(text))
            return true;
    return false;
}

bool RandomWalk::openMapCopy(int n, const QString& walkMap, const QString& table, QString& fault)
{
    const QString copyDir = folder_ + QStringLiteral("/Rundweg%1").arg(n);
    const QString copyMap = copyDir + QLatin1Char('/') + QFileInfo(walkMap).fileName();
    if (!QDir().mkpath(copyDir) || !QFile::copy(walkMap, copyMap)
        || (!g_cal.file.isEmpty()
            && !QFile::copy(g_cal.file, copyDir + QLatin1Char('/') + QFileInfo(g_cal.file).fileName()))) {
        fault = QStringLiteral("the walk could not copy the map into %1").arg(copyDir);
        return false;
    }
    testenv::host().answerFile(copyMap);
    ::frmMDI->mnuMapLoad->trigger();
    QCoreApplication::processEvents();
    if (!::frmMDI->Karte || !::Map.loaded()
        || QFileInfo(doc::strMapPath).canonicalFilePath() != QFileInfo(copyMap).canonicalFilePath()) {
        // The walk's map stayed (a question answered "Abbrechen") or is closed.
        note(QStringLiteral("round trip: the copy did not open"));
        if (!::frmMDI->Karte && !ui::programEnded())
            backToWalkMap(walkMap, table);
        return false;
    }
    if (g_cal.ground != Ground::None && ::Map->Grid != g_cal.grid()) {
        fault = QStringLiteral("the copy of the map did not take its calibration (grid %1)").arg(::Map->Grid);
        return false;
    }
    return true;
}

// The Kolvani round trip: the entries exported through "-> Kolvani-Datei
// *.kvx" beside the map's table, a copy of the map opened, the export's own
// file imported there through "Kolvani Overlay-Datei *.kvx", every question
// answered with its first button. Every entry of the map's table comes back
// as itself, or the import's summary names it (kvxtrip::roundTripFault).
void RandomWalk::kolvaniRoundTrip(int n, QString& fault)
{
    closePopups();
    if (QApplication::activeModalWidget() || !::frmMDI->mnuOvlExportkvx->reachable())
        return;
    const QString walkMap = doc::strMapPath;
    const QString table = doc::dbMap.Name();
    const QString exported = exportBesideTable(QStringLiteral("kvx"));
    if (exported.isEmpty())
        return;
    const qsizetype shownBefore = testenv::host().shown().size();
    // "Ja" to replacing an earlier export.
    answeringFirst([&] {
        testenv::host().answerFile(exported);
        ::frmMDI->mnuOvlExportkvx->trigger();
        QCoreApplication::processEvents();
    });
    if (!shownSince(shownBefore, QStringLiteral("Die Kolvani Exportdatei")) || QFileInfo(exported).isSymLink()) {
        note(QStringLiteral("round trip: no export written"));
        return;
    }
    // Characters the export told it could not write (a symbol of a font
    // beyond Windows-1252): the entries holding them were left out there.
    QStringList unwritable;
    static const QRegularExpression told(QStringLiteral("Das Zeichen \u201E(.+)\u201C \\(U\\+[0-9A-F]+\\) kann in einer "
                                                        "Windows-1252-Textdatei"));
    for (qsizetype i = shownBefore; i < testenv::host().shown().size(); ++i)
        if (const auto m = told.match(testenv::host().shown()[i].text); m.hasMatch())
            unwritable << m.captured(1);
    QList<QStringList> source;
    for (const QStringList& cells : entryRows(table)) {
        if (cells.value(0).startsWith(QLatin1Char('!')))
            continue;
        const QString row = cells.join(u'|');
        if (std::any_of(unwritable.cbegin(), unwritable.cend(), [&row](const QString& c) { return row.contains(c); }))
            continue;
        source << cells;
    }
    note(QStringLiteral("round trip: %1 entries exported into %2").arg(source.size()).arg(exported));
    if (!openMapCopy(n, walkMap, table, fault))
        return;
    const qsizetype importShown = testenv::host().shown().size();
    answeringFirst([&] {
        testenv::host().answerFile(exported);
        ::frmMDI->mnuImportkvx->trigger();
        QCoreApplication::processEvents();
    });
    QStringList said;
    QStringList deletions;
    for (qsizetype i = importShown; i < testenv::host().shown().size(); ++i) {
        const ui::TestUiHost::Shown& box = testenv::host().shown()[i];
        if (box.kind != ui::TestUiHost::Kind::Message)
            continue;
        said << box.text;
        if (box.answer == ui::vbYes && kvxtrip::asksToDelete(box.text))
            deletions << box.text;
    }
    QList<QStringList> imported;
    if (doc::dbMap && doc::dbMap.isOpen())
        for (const QStringList& cells : entryRows(doc::dbMap.Name()))
            if (!cells.value(0).startsWith(QLatin1Char('!')))
                imported << cells;
    note(QStringLiteral("round trip: %1 entries imported").arg(imported.size()));
    fault = kvxtrip::roundTripFault(source, imported, said, deletions);
    if (fault.isEmpty())
        backToWalkMap(walkMap, table);
}

void RandomWalk::backToWalkMap(const QString& map, const QString& table)
{
    closePopups();
    if (QApplication::activeModalWidget() || ui::programEnded())
        return;
    const QString wanted = QFileInfo(map).canonicalFilePath();
    ui::MenuItem* recent = nullptr;
    for (int i = 1; i <= 10 && !recent; ++i)
        if (::frmMDI->mnuMapFile(i)->isVisible()
            && QFileInfo(::frmMDI->mnuMapFile(i)->data().toString().trimmed()).canonicalFilePath() == wanted)
            recent = ::frmMDI->mnuMapFile(i);
    if (recent && recent->reachable()) {
        note(QStringLiteral("round trip: the walk's map again through the recent maps"));
        recent->trigger();
    } else if (::frmMDI->mnuMapLoad->reachable()) {
        note(QStringLiteral("round trip: the walk's map again through \"Öffnen\""));
        testenv::host().answerFile(map);
        ::frmMDI->mnuMapLoad->trigger();
    }
    QCoreApplication::processEvents();
    if (!::frmMDI->Karte || !doc::dbMap || !doc::dbMap.isOpen()
        || QFileInfo(doc::strMapPath).canonicalFilePath() != wanted
        || QFileInfo(doc::dbMap.Name()).canonicalFilePath() == QFileInfo(table).canonicalFilePath()
        || !::frmMDI->mnuTableLoad->reachable() || QApplication::activeModalWidget())
        return;
    note(QStringLiteral("round trip: the walk's entry table again through \"Laden\""));
    testenv::host().answerFile(table);
    ::frmMDI->mnuTableLoad->trigger();
    QCoreApplication::processEvents();
}

// The program ended through "Velkor beenden" (its questions answered at
// random) and, when it ended, started again over the same program and map
// folders, as a user starts it the next day: the module state is a new
// process's, the files are as the end left them. The check "starts" asks
// that the recent maps come back as they stood before the end (the recent
// tables are the open map's: a start opens no map).
RandomWalk::Step RandomWalk::restartStep()
{
    if (!::frmMDI->mnuVelkorFini->reachable())
        return {};
    struct Lists {
        StartState before, after;
        bool started = false;
    };
    auto lists = std::make_shared<Lists>();
    // Sometimes a new version comes between the two starts.
    const int upgrade = int(groundRng_() % 6) - 3;
    // Sometimes the program folder turns read-only for good (by the seed,
    // not the walk's numbers: the roads stay as they were).
    const bool readOnly = qHash(seed_ * 131u + quint64(restarts_)) % 4 == 0;
    Step s{QStringLiteral("menu mnuVelkorFini \"Velkor beenden\", then a new start"), false, [this, lists, upgrade, readOnly] {
               closePopups();
               if (QApplication::activeModalWidget())
                   return;
               lists->before = StartState::now();
               ::frmMDI->mnuVelkorFini->trigger();
               QCoreApplication::processEvents();
               if (!ui::programEnded())
                   return;
               note(QStringLiteral("the program ended; it starts again"));
               if (readOnly && !readOnlyFolder_.active()) {
                   // The tool the walk starts stays beside the program.
                   const QString folder = testenv::programFolder();
                   installTiklon(folder + QStringLiteral("/tiklon"));
                   note(readOnlyFolder_.make(folder)
                            ? QStringLiteral("the program folder turned read-only; the new start works in ")
                                  + vb::ProgramFolder()
                            : QStringLiteral("the program folder could not be made read-only here (no mount)"));
               }
               if (upgrade >= 0)
                   if (const QString changed = upgradeProgramFiles(upgrade); !changed.isEmpty())
                       note(QStringLiteral("an upgrade changed ") + changed);
               startAgain();
               lists->started = true;
               lists->after = StartState::now();
           }};
    s.command = true;
    s.restarted = true;
    // The walk's own first start read no settings file: the tips come back
    // as a start after the program's end read them.
    const bool settingsRead = restarts_ > 0;
    s.startCheck = [lists, settingsRead]() -> QString {
        if (!lists->started)
            return {};
        if (!settingsRead)
            lists->after.tips = lists->before.tips;
        if (!(lists->after == lists->before))
            return QStringLiteral("at the end: %1; after the new start: %2").arg(lists->before.text(), lists->after.text());
        return {};
    };
    return s;
}

// A full disk met by a save, an export or a print: either the guarded
// writer's next writes fail at one of their steps (open, write, flush to the
// disk, close, rename) with ENOSPC, or the disk under the map folder is full
// for the database engine (FullDisk). Then a command of those chosen by its
// menu, its dialogs answered at random; afterwards the disk is free again and
// the next steps run on. Its choices come from the new ground's numbers.
RandomWalk::Step RandomWalk::fullDiskStep()
{
    static const QStringList commands{
        // saves
        QStringLiteral("mnuTableSave"), QStringLiteral("mnuTableSaveAs"), QStringLiteral("mnuFSave"),
        QStringLiteral("mnuFSaveAs"),
        // exports
        QStringLiteral("mnuSavePic"), QStringLiteral("mnuOvlExportkvx"), QStringLiteral("mnuOvlExportxls"),
        QStringLiteral("mnuExportCSV"), QStringLiteral("mnuExportxls"), QStringLiteral("mnuLaengeTxt"),
        QStringLiteral("mnuFlGrosTxt"), QStringLiteral("mnuLaengeXL"), QStringLiteral("mnuFlExcel"),
        QStringLiteral("mnuOverView"),
        // prints
        QStringLiteral("mnuPrintMap"), QStringLiteral("mnuPrintScreen"), QStringLiteral("mnuTblPrint"),
        QStringLiteral("mnuPrintTxt")};
    QList<ui::MenuItem*> items;
    for (ui::MenuItem* item : ::frmMDI->findChildren<ui::MenuItem*>())
        if (commands.contains(item->Name()) && !item->subMenu() && item->reachable())
            items << item;
    std::stable_sort(items.begin(), items.end(), [](const ui::MenuItem* a, const ui::MenuItem* b) {
        return commands.indexOf(a->Name()) < commands.indexOf(b->Name());
    });
    if (items.isEmpty())
        return {};
    QPointer<ui::MenuItem> item = items[int(groundRng_() % quint64(items.size()))];
    static const char* const stepNames[] = {"Open", "Write", "Sync", "Close", "Rename"};
    const bool engine = groundRng_() % 3 == 0;
    const int writeStep = int(groundRng_() % 5);
    const int count = 1 + int(groundRng_() % 3);
    const QString fault = engine ? QStringLiteral("the disk under the map folder full for the entry tables")
                                 : QStringLiteral("the next %1 guarded writes failing at %2 with ENOSPC")
                                       .arg(count).arg(QLatin1String(stepNames[writeStep]));
    struct Outcome {
        FolderFiles before;
        bool met = false;
    };
    auto outcome = std::make_shared<Outcome>();
    Step s{QStringLiteral("full disk: %1, then menu %2 \"%3\", then the disk free again")
               .arg(fault, item->Name(), item->text()),
           false, {}};
    s.command = true;
    const QString folder = folder_;
    s.act = [item, engine, writeStep, count, outcome, folder] {
        closePopups();
        if (!item || QApplication::activeModalWidget())
            return;
        outcome->before = folderFiles(folder);
        if (engine)
            FullDisk::fill(folder);
        else
            vb::failNextWrites(vb::WriteStep(writeStep), ENOSPC, count);
        const auto free = [&] {
            outcome->met = !engine && vb::writeFailuresLeft() < count;
            // A refused commit of the open table's own writes is tried again
            // once there is room (nothing is said unless it keeps failing);
            // the checks of lost entries and of the database hold it to that.
            const QString table = doc::dbMap && doc::dbMap.isOpen() ? QFileInfo(doc::dbMap.Name()).fileName() : QString();
            for (const QString& name : FullDisk::refused())
                if (table.isEmpty() || !(name == table || name == table + QStringLiteral("-journal")
                                         || name == table + QStringLiteral("-wal")))
                    outcome->met = true;
            FullDisk::fill({});
            vb::failNextWrites(vb::WriteStep::Write, 0, 0);
        };
        try {
            item->trigger();
        } catch (...) {
            free();
            throw;
        }
        free();
    };
    s.diskCheck = [outcome, folder, engine]() -> QString {
        if (!outcome->met)
            return {};
        QStringList reasons{vb::writeFailureReason(ENOSPC)};
        if (engine)
            reasons << dao::errorText(dao::err::DiskFull).section(u'.', 0, 0);
        return fullDiskFault(outcome->before, folderFiles(folder), folder,
                             testenv::host().shown(ui::TestUiHost::Kind::Message), reasons);
    };
    return s;
}

// A click on the map window at a window point, through the window system
// (the main window's handle), as mapStep clicks; no step where the main
// window does not show that point.
RandomWalk::Step RandomWalk::mapClickStep(const QString& what, QPoint at, Qt::MouseButton button,
                                          Qt::KeyboardModifiers mods)
{
    // Where the user sees the map: no window of the main window's area over it.
    if (!::Map.loaded() || !::Map->isVisible() || !::Map->rect().contains(at) || !seenAt(::Map.get(), at))
        return {};
    const QPoint onMain = ::Map->mapTo(::frmMDI.get(), at);
    const QRect shown = ::frmMDI->rect() & QRect(QPoint(0, 0), ::frmMDI->windowHandle()->size());
    if (!shown.contains(onMain))
        return {};
    Step s{QStringLiteral("area road: %1 at window %2,%3").arg(what).arg(at.x()).arg(at.y()), false,
           [onMain, button, mods] {
               // The pointer comes to the point first, as the user's does: the
               // map takes a press on an entry only with the pointer over it.
               QTest::mouseMove(::frmMDI->windowHandle(), onMain);
               QTest::mouseClick(::frmMDI->windowHandle(), button, mods, onMain);
           }};
    s.throughWindowSystem = true;
    return s;
}

// A menu command of the area road, when it is reachable.
RandomWalk::Step RandomWalk::roadMenuStep(ui::MenuItem* item, bool needed)
{
    if (!item || !item->reachable()) {
        // The road cannot go on without it.
        if (needed)
            road_.clear();
        return {};
    }
    Step s{QStringLiteral("area road: menu %1 \"%2\"").arg(item->Name(), item->text()), false,
           [item = QPointer<ui::MenuItem>(item)] {
               closePopups();
               if (item && !QApplication::activeModalWidget())
                   item->trigger();
           }};
    s.command = true;
    return s;
}

// Areas deleted and drawn again, assignments included, then the reports: an
// area of the table is clicked at a vertex and deleted by "Löschen", a new
// one drawn by "Fläche > Zeichnen", clicks at its corners and a right click
// that ends it, one text clicked or two Shift+clicked and assigned to it
// ("zuordnen > zu einer Fläche", a click inside it), then a click at its
// vertex and "Flächen > Textdatei" or "Übersicht". Each is a step of its
// own, so the checks (the figures among them) run after each; the dialogs
// are answered at random. The choices come from the new ground's numbers.
void RandomWalk::planAreaRoad()
{
    if (!::Map.loaded() || !::Map->isVisible())
        return;
    forms::Map& map = *::Map;
    const Snapshot s = snapshot();
    // Areas (their first vertex) and texts (their corner), in map pixels.
    static const QRegularExpression areaId(QStringLiteral("^-?(Flaeche[0-9]+)$"));
    QList<QPointF> areaVertices;
    QList<QPointF> texts;
    QMap<QString, QPointF> firstVertex;
    for (const QString& line : s.lines) {
        const QString table = line.section(QStringLiteral(": "), 0, 0);
        const QStringList cells = line.section(QStringLiteral(": "), 1).split(QLatin1Char('|'));
        if (table.startsWith(QLatin1String("Flaeche")) && cells.size() == 2 && !firstVertex.contains(table)
            && cells[0].toInt() > -16000)
            firstVertex.insert(table, QPointF(cells[0].toDouble(), cells[1].toDouble()));
    }
    for (const QString& cells : rowsOf(s, QStringLiteral("MapData"))) {
        const QStringList c = cells.split(QLatin1Char('|'));
        if (c.size() != 12)
            continue;
        if (const auto m = areaId.match(c[0]); m.hasMatch() && firstVertex.contains(m.captured(1)))
            areaVertices << firstVertex.value(m.captured(1));
        const int typ = c[11].toInt();
        if ((typ >= 0 && typ <= 3) || (typ >= 100 && typ <= 103))
            texts << QPointF(c[7].toDouble(), c[8].toDouble());
    }
    const auto draw = [this](int n) { return n > 1 ? int(groundRng_() % quint64(n)) : 0; };
    // The new area: a few corners around a middle the window shows.
    const QRect room = map.rect().adjusted(70, 70, -70, -70);
    if (room.width() < 10 || room.height() < 10)
        return;
    const int corners = 3 + draw(3);
    QPoint middle;
    QList<QPoint> outline;
    // A place where the user sees the whole area (a window of the main
    // window's area, the table's among them, may lie over the map).
    for (int attempt = 0; attempt < 8 && outline.size() < corners; ++attempt) {
        middle = QPoint(room.left() + draw(room.width()), room.top() + draw(room.height()));
        outline.clear();
        for (int i = 0; i < corners; ++i) {
            const double angle = 2 * M_PI * i / corners;
            const QPoint corner = middle + QPoint(int(50 * std::cos(angle)), int(50 * std::sin(angle)));
            if (!seenAt(&map, corner) || !seenAt(&map, middle))
                break;
            outline << corner;
        }
    }
    if (outline.size() < corners)
        return;
    if (!areaVertices.isEmpty()) {
        const QPointF v = areaVertices[draw(int(areaVertices.size()))];
        road_.push_back([this, v] {
            return ::Map.loaded() ? mapClickStep(QStringLiteral("click at an area's vertex (map %1,%2)").arg(v.x()).arg(v.y()),
                                                 mapfixture::windowPointOf(*::Map, v.x(), v.y()))
                                  : Step();
        });
        road_.push_back([this] { return roadMenuStep(::frmMDI->mnuDelEintrg); });
    }
    road_.push_back([this] { return roadMenuStep(::frmMDI->mnuFlDraw, true); });
    for (const QPoint& corner : outline)
        road_.push_back([this, corner] { return mapClickStep(QStringLiteral("a corner of the new area"), corner); });
    road_.push_back([this, corner = outline.last()] {
        return mapClickStep(QStringLiteral("a right click that ends the new area"), corner, Qt::RightButton);
    });
    const int marked = texts.isEmpty() ? 0 : 1 + draw(2);
    for (int i = 0; i < marked; ++i) {
        const QPointF t = texts[draw(int(texts.size()))];
        // One text is made the active entry; two are marked.
        road_.push_back([this, t, shift = marked > 1] {
            return ::Map.loaded()
                       ? mapClickStep(QStringLiteral("%1 at a text (map %2,%3)")
                                          .arg(shift ? QStringLiteral("Shift+click") : QStringLiteral("click"))
                                          .arg(t.x()).arg(t.y()),
                                      mapfixture::windowPointOf(*::Map, t.x() + 6, t.y() + 6), Qt::LeftButton,
                                      shift ? Qt::ShiftModifier : Qt::NoModifier)
                       : Step();
        });
    }
    if (marked > 0) {
        road_.push_back([this] { return roadMenuStep(::frmMDI->mnuAdFlche); });
        road_.push_back([this, middle] { return mapClickStep(QStringLiteral("inside the new area"), middle); });
    }
    // A vertex makes an area the active entry, as a click at its outline does.
    road_.push_back([this, corner = outline.first()] {
        return mapClickStep(QStringLiteral("a vertex of the new area"), corner);
    });
    const bool overview = draw(3) == 0;
    road_.push_back([this, overview] {
        return roadMenuStep(overview ? ::frmMDI->mnuOverView : ::frmMDI->mnuFlGrosTxt);
    });
}

void RandomWalk::startAgain()
{
    // What a new process starts from; the program folder and the map folder keep their files.
    vb::resetSharedState();
    vb::App::setArguments({});
    ::frmMDI->MDIForm_Load();
    ::frmMDI->resize(1400, 1000);
    ::frmMDI->show();
    ::frmMDI->activateWindow();
    QCoreApplication::processEvents();
    usePdfPrinter(folder_);
    g_lost.watchPanel();
    g_linkTrap.arm(folder_, seed_);
    startedAgain_ = true;
    ++restarts_;
}

// How the step leaves the calibration tool in the program folder.
enum class ToolState { Built, Missing, NotExecutable, CannotRun };

// The calibration tool on the open map, as the user starts it: "Grid >
// Koordinatennetz > erstellen/bearbeiten" (or the calibration chooser's
// "Neu"). The map closes (its saving question answered at random), the
// built tiklon, copied into the walk's program folder, starts as a real
// process on the map's path, sometimes saves another calibration beside the
// map while it runs, and ends; velkor's reload question is answered at
// random. Rarely the tool is missing, not executable, or a file that cannot
// run. The check "tiklon" asks that the program said what it had to and
// stands where the answer leads.
RandomWalk::Step RandomWalk::tiklonStep()
{
    const bool chooserShown = ::frmDialog.loaded() && ::frmDialog->isVisible() && ::frmDialog->cmdNeu->isVisible();
    if (!::frmMDI->Karte || !::Map.loaded() || (!chooserShown && !::frmMDI->mnuGridmake->reachable()))
        return {};
    const int roll = int(toolRng_() % 16);
    ToolState tool = roll == 0   ? ToolState::Missing
                           : roll == 1 ? ToolState::NotExecutable
                           : roll == 2 ? ToolState::CannotRun
                                       : ToolState::Built;
    // A read-only program folder holds the tool as installed.
    if (readOnlyFolder_.active())
        tool = ToolState::Built;
    const bool fromChooser = chooserShown && toolRng_() % 2 == 0;
    // Tiklon's save while it runs: a calibration of another system (the
    // walk's map only: its calibration is the one the walk follows).
    static const std::array<Ground, 4> systems{Ground::Utm, Ground::GaussKrueger, Ground::GaussKruegerSixDigits,
                                              Ground::Geographic};
    std::vector<Ground> others;
    for (const Ground g : systems)
        if (g != g_cal.ground)
            others.push_back(g);
    const bool walkMap = !g_cal.map.isEmpty()
                         && QFileInfo(g_cal.map).canonicalFilePath() == QFileInfo(doc::strMapPath).canonicalFilePath();
    const bool saves = tool == ToolState::Built && walkMap && toolRng_() % 2 == 0;
    const Ground saved = saves ? others[std::size_t(toolRng_() % others.size())] : g_cal.ground;

    struct Run {
        QString mapPath, toolPath;
        bool skipped = false, endedByItself = false;
        QString trouble;  // the walk could not set the tool up
    };
    auto run = std::make_shared<Run>();
    static const char* const states[] = {"the built tool", "no tool", "a tool not executable",
                                         "a tool whose interpreter is missing"};
    QString what = QStringLiteral("tiklon: %1, %2")
                       .arg(fromChooser ? QStringLiteral("the calibration chooser's \"Neu\"")
                                        : QStringLiteral("menu mnuGridmake \"%1\"").arg(::frmMDI->mnuGridmake->text()),
                            QLatin1String(states[int(tool)]));
    if (saves) {
        WalkCalibration written;
        written.ground = saved;
        what += QStringLiteral("; while it runs its save writes ") + written.name();
    }
    Step s{what, false, [this, run, tool, fromChooser, saves, saved] {
               closePopups();
               if (QApplication::activeModalWidget()) {
                   run->skipped = true;
                   return;
               }
               const QString folder = testenv::programFolder();
               run->toolPath = folder + QStringLiteral("/tiklon");
               run->mapPath = doc::strMapPath;
               const QString aside = run->toolPath + QStringLiteral(".beiseite");
               const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
               if (!installTiklon(run->toolPath)) {
                   run->trouble = QStringLiteral("the built tiklon could not be copied into the program folder");
                   return;
               }
               if (tool == ToolState::Missing || tool == ToolState::CannotRun)
                   QFile::rename(run->toolPath, aside);
               if (tool == ToolState::NotExecutable)
                   QFile::setPermissions(run->toolPath, QFile::ReadOwner | QFile::WriteOwner);
               if (tool == ToolState::CannotRun) {
                   QFile script(run->toolPath);
                   if (script.open(QIODevice::WriteOnly))
                       script.write("#!/kein/interpreter\n");
                   script.close();
                   QFile::setPermissions(run->toolPath, executable);
               }
               QString& toolFolder = coordinates::strTikLonFolder;
               const QString folderBefore = toolFolder;
               toolFolder = folder;
               g_toolHost.reset();
               ui::setHost(&g_toolHost);
               if (fromChooser)
                   ::frmDialog->cmdNeu->click();
               else
                   ::frmMDI->mnuGridmake->trigger();
               if (!g_toolHost.starts.isEmpty()) {
                   const ToolHost::Start& start = g_toolHost.starts.first();
                   const qint64 pid = start.pid;
                   note(QStringLiteral("tiklon started as process %1: %2").arg(pid).arg(start.commandLine.join(QStringLiteral(" | "))));
                   // At rest: its window shown and the map read (no processor time for 300 ms).
                   QElapsedTimer clock, still;
                   clock.start();
                   still.start();
                   qint64 ticks = ToolHost::processorTicks(pid);
                   while (ticks >= 0 && g_toolHost.endsReported == 0 && clock.elapsed() < 8000
                          && (still.elapsed() < 300 || clock.elapsed() < 600)) {
                       QTest::qWait(30);
                       const qint64 now = ToolHost::processorTicks(pid);
                       if (now != ticks)
                           still.restart();
                       ticks = now;
                   }
                   run->endedByItself = g_toolHost.endsReported > 0 || ToolHost::processorTicks(pid) < 0;
                   if (run->endedByItself) {
                       note(QStringLiteral("tiklon ended by itself"));
                   } else {
                       // A map left open (its closing cancelled) shows the
                       // grid it read until its next mouse move: no save then.
                       if (saves && start.mapOpen)
                           note(QStringLiteral("the map stayed open: tiklon saves nothing"));
                       else if (saves) {
                           if (g_cal.write(g_cal.map, saved))
                               note(QStringLiteral("tiklon's save wrote %1 into %2").arg(g_cal.name(), g_cal.file));
                           else
                               run->trouble = QStringLiteral("the calibration could not be written");
                       }
                       // Its window lies in another process on the offscreen
                       // platform: the walk cannot reach its close box or menu.
                       ::kill(pid_t(pid), SIGTERM);
                       note(QStringLiteral("tiklon ended with SIGTERM after %1 ms (its window is another process's)")
                                .arg(clock.elapsed()));
                   }
                   clock.restart();
                   while (g_toolHost.endsReported == 0 && clock.elapsed() < 10000)
                       QTest::qWait(30);
                   if (g_toolHost.endsReported == 0 && ToolHost::processorTicks(pid) >= 0) {
                       ::kill(pid_t(pid), SIGKILL);
                       note(QStringLiteral("tiklon outlived SIGTERM by 10 s: SIGKILL"));
                   }
               }
               ui::setHost(&testenv::host());
               toolFolder = folderBefore;
               if (tool == ToolState::CannotRun)
                   QFile::remove(run->toolPath);
               if (tool == ToolState::Missing || tool == ToolState::CannotRun)
                   QFile::rename(aside, run->toolPath);
               QFile::setPermissions(run->toolPath, executable);
           }};
    s.command = true;
    s.toolCheck = [run, tool]() -> QString {
        if (run->skipped)
            return {};
        if (!run->trouble.isEmpty())
            return run->trouble;
        const QList<ui::TestUiHost::Shown> boxes = testenv::host().shown(ui::TestUiHost::Kind::Message);
        QList<ui::TestUiHost::Shown> reload;
        int naming = 0;
        for (const ui::TestUiHost::Shown& box : boxes) {
            if (box.title == QLatin1String("Karte erneut laden"))
                reload << box;
            if (box.title == vb::LoadResString(10) + QStringLiteral("Koordinatennetz")
                && box.text.section(QLatin1Char('\r'), 0, 0) == QDir::toNativeSeparators(run->toolPath))
                ++naming;
        }
        const auto same = [](const QString& a, const QString& b) {
            return !a.isEmpty() && QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
        };
        const QList<ToolHost::Start>& starts = g_toolHost.starts;
        if (tool != ToolState::Built) {
            if (!starts.isEmpty())
                return QStringLiteral("a process started from a tool that cannot run: ") + starts.first().program;
            if (g_toolHost.asked != (tool == ToolState::CannotRun ? 1 : 0))
                return QStringLiteral("velkor tried %1 times to start the tool").arg(g_toolHost.asked);
            if (naming != 1)
                return QStringLiteral("the tool that cannot run was named in %1 messages, not one").arg(naming);
            if (tool != ToolState::CannotRun) {
                // Found unfit before the map closed: the map stays, nothing to reload.
                if (!reload.isEmpty())
                    return QStringLiteral("the reload question came though the map stayed open");
                if (!::Map.loaded() || !same(doc::strMapPath, run->mapPath))
                    return QStringLiteral("the map closed though the tool was not there to start");
                return {};
            }
        } else {
            if (starts.size() != 1)
                return QStringLiteral("tiklon started %1 times").arg(starts.size());
            const ToolHost::Start& start = starts.first();
            if (start.commandLine != QStringList{run->toolPath, run->mapPath})
                return QStringLiteral("tiklon runs as \"%1\", not on the map \"%2\"")
                    .arg(start.commandLine.join(QStringLiteral("\" \"")), run->mapPath);
            if (run->endedByItself)
                return QStringLiteral("tiklon ended by itself before the user ended it");
            if (g_toolHost.endsReported != 1)
                return QStringLiteral("velkor was told %1 times that tiklon ended").arg(g_toolHost.endsReported);
        }
        if (reload.size() != 1)
            return QStringLiteral("the reload question came %1 times").arg(reload.size());
        if (reload.first().text != run->mapPath + QStringLiteral("\rSoll die Karte erneut geladen werden ?"))
            return QStringLiteral("the reload question asks \"%1\"").arg(reload.first().text);
        if (reload.first().answer != ui::vbYes) {
            // The map stays as the tool's start left it: closed, or open when its closing was cancelled.
            if (g_toolHost.mapOpenWhenAsked)
                return ::Map.loaded() && same(doc::strMapPath, run->mapPath)
                           ? QString()
                           : QStringLiteral("the map whose closing was cancelled is gone after \"Nein\"");
            if (::frmMDI->Karte || ::Map.loaded())
                return QStringLiteral("a map is open after the reload question got \"Nein\"");
            return {};
        }
        if (!::frmMDI->Karte || !::Map.loaded() || !same(doc::strMapPath, run->mapPath)) {
            // The user may still refuse the opening: the safe mode's window
            // left without a choice, or a box of the opening cancelled.
            bool refused = false;
            bool after = false;
            for (const ui::TestUiHost::Shown& box : boxes) {
                if (after)
                    refused = refused || box.answer == ui::vbCancel
                              || box.text.endsWith(QLatin1String("Die Prozedur wird abgebrochen"));
                after = after || box.title == QLatin1String("Karte erneut laden");
            }
            if (!refused)
                return QStringLiteral("after \"Ja\" to the reload question the map is not open again (open: \"%1\")")
                    .arg(::frmMDI->Karte ? doc::strMapPath : QString());
            return {};
        }
        // The calibration the files hold, when the map has one file of them.
        if (g_cal.ground != Ground::None && same(g_cal.map, run->mapPath)) {
            const QString base = QFileInfo(run->mapPath).fileName().section(QLatin1Char('.'), 0, 0);
            int files = 0;
            for (const QString& name : QDir(QFileInfo(run->mapPath).absolutePath()).entryList(QDir::Files | QDir::Hidden))
                if (name.endsWith(QLatin1String("cal"), Qt::CaseInsensitive) && name.contains(base))
                    ++files;
            QFile f(g_cal.file);
            if (files == 1 && f.open(QIODevice::ReadOnly) && f.readAll() == g_cal.bytes && !g_cal.inForce())
                return QStringLiteral("after \"Ja\" the map's grid is %1 from \"%2\", not %3 from its file")
                    .arg(::Map->Grid)
                    .arg(coordinates::strCalFile, g_cal.name());
        }
        return {};
    };
    return s;
}

RandomWalk::Step RandomWalk::nextStep()
{
    for (;;) {
        // A road under way goes on first.
        while (!road_.empty()) {
            const std::function<Step()> next = road_.front();
            road_.pop_front();
            if (Step s = next(); s.act)
                return s;
        }
        // The new ground's steps are drawn from numbers of their own: with
        // VK_WALK_GROUND=before a seed walks the road it walked before them.
        if (newGround) {
            const int ground = int(groundRng_() % 200);
            Step s = ground < 4                               ? tableRoadStep()
                     : ground < 8                             ? coordinateEntryStep()
                     : ground == 8                            ? restartStep()
                     : ground < 11                            ? roundTripStep()
                     : ground == 11 && toolRng_() % 4 == 0    ? tiklonStep()
                     : ground >= 12 && ground < 16            ? fullDiskStep()
                                                              : Step();
            if (ground >= 16 && ground < 19) {
                planAreaRoad();
                if (!road_.empty())
                    continue;
            }
            if (s.act)
                return s;
        }
        const int kind = pick(100);
        Step s;
        if (kind < 30)
            s = menuStep();
        else if (kind < 52) {
            s = mapStep();
            s.throughWindowSystem = true;
        }
        else if (kind < 60)
            s = gridStep();
        else if (kind < 64)
            s = kind < 62 ? typingStep() : placingStep();
        else if (kind < 78)
            s = keyStep();
        else if (kind < 88)
            s = mainButtonStep();
        else if (kind < 97)
            s = windowStep();
        else
            s = resizeStep();
        if (s.act)
            return s;
    }
}

void RandomWalk::answerInside()
{
    if (!inStep_ || insideDepth_ > 4)
        return;
    const qint64 now = stepClock_.elapsed();
    if (now - lastInside_ < 40)
        return;
    if (walkwin::closeActivePopup()) {
        lastInside_ = now;
        history_ << QStringLiteral("    inside: the pop-up closes");
        return;
    }
    QWidget* target = QApplication::activeModalWidget();
    if (!target && now > 2000) {
        // A window the step shows and waits in without being modal.
        for (QWidget* w : walkableWindows())
            if (!before_.contains(w))
                target = w;
    }
    if (!target || !target->isVisible())
        return;
    lastInside_ = now;
    ++insideCount_;
    // After many answers only the ways out: the step must end.
    Step s = windowAction(target, true, insideCount_ > 25);
    setText(g_inside, sizeof g_inside, s.what);
    history_ << QStringLiteral("    inside: ") + s.what;
    walkwin::actInside(target, s.act, insideDepth_);
}

QString RandomWalk::run(int steps, int limitSeconds)
{
    CrashReport crashReport;
    Watchdog watchdog(limitSeconds);
    QTimer inside;
    inside.setInterval(20);
    QObject::connect(&inside, &QTimer::timeout, [this] { answerInside(); });
    inside.start();
    const bool verbose = qEnvironmentVariableIntValue("VK_WALK_VERBOSE") != 0;

    Snapshot before = snapshot();
    UndoWatch undo;
    for (step_ = 1; step_ <= steps; ++step_) {
        if (ui::programEnded())
            break;
        Step s = nextStep();
        history_ << QStringLiteral("step %1: %2").arg(step_).arg(s.what);
        while (history_.size() > 60)
            history_.removeFirst();
        if (verbose)
            std::fprintf(stderr, "%d: %s\n", step_, qPrintable(s.what));
        const QString where = QStringLiteral("seed %1, step %2: %3").arg(seed_).arg(step_).arg(s.what);
        setText(g_where, sizeof g_where, where);
        setText(g_inside, sizeof g_inside, QStringLiteral("none"));
        setText(g_history, sizeof g_history, history());
        insideRng_.seed(seed_ * 1000003u + quint64(step_));
        testenv::host().reset();
        before_.clear();
        for (QWidget* w : walkableWindows())
            before_ << w;
        insideCount_ = 0;
        lastInside_ = 0;
        const bool waitingBefore = typingWaits();
        const QString vertexWaitingBefore = vertexTypingWaits();
        const bool frameShownBefore = ::Map.loaded() && ::Map->lblShape->isVisible();
        const QPointer<QWidget> vertexCellBefore = vertexCellEditor();
        g_lost.beforeStep(waitingBefore || !vertexWaitingBefore.isEmpty());
        chosenForSaving.clear();
        stepClock_.start();
        transfer_.arm();
        inStep_ = true;
        g_stepStarted = nowMs();
        QString escaped;
        try {
            if (!s.throughWindowSystem)
                closePopups();
            s.act();
            // What the step queued runs, as the event loop would run it: a
            // button pressed by a queued call may queue its own handler.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            // Windows the step unloaded while handling their own events go
            // now, as when a command returns to the program's event loop.
            // The walk calls commands outside any event, so otherwise they
            // would linger until some later nested wait deleted them in the
            // middle of Qt's own walk over the main window's children.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } catch (const vb::VbError& e) {
            escaped = QStringLiteral("error %1 escaped: %2").arg(e.number()).arg(e.description());
        } catch (const std::exception& e) {
            escaped = QStringLiteral("exception escaped: ") + QString::fromUtf8(e.what());
        }
        inStep_ = false;
        g_stepStarted = 0;
        const Snapshot after = snapshot();
        QString fault = escaped;
        // The walk never chooses the program's end: an end inside a step came
        // from an error box's "Abbrechen", after a fault.
        if (fault.isEmpty() && ui::programEnded())
            fault = QStringLiteral("the program ended (an error box answered with \"Abbrechen\" ends it)");
        if (fault.isEmpty() && !g_warnings.isEmpty())
            fault = QStringLiteral("Qt warning: ") + g_warnings.join(QStringLiteral(" / "));
        if (fault.isEmpty())
            fault = brokenRule(after);
        if (fault.isEmpty() && checking("placement"))
            fault = misplacedWindow();
        if (fault.isEmpty() && checking("figures"))
            fault = wrongReportFigures(after);
        if (fault.isEmpty()) {
            bool sizeWritten = false;
            for (const ui::TestUiHost::Shown& box : testenv::host().shown())
                sizeWritten = sizeWritten
                              || (box.kind == ui::TestUiHost::Kind::Message && box.answer == ui::vbYes
                                  && box.title == QStringLiteral("Kartengröße verändern."));
            fault = g_linkTrap.check(sizeWritten);
        }
        // Between steps a map window or a bound table exists only with an open
        // map: any other is half a map, which the next command would act on.
        if (fault.isEmpty() && !::frmMDI->Karte && ::Map.loaded())
            fault = QStringLiteral("a map window is loaded while no map is open");
        if (fault.isEmpty() && !::frmMDI->Karte && doc::dbMap && doc::dbMap.isOpen())
            fault = QStringLiteral("the entry table %1 is bound while no map is open").arg(doc::dbMap.Name());
        // What the keyboard must do: a window shown by the step takes the
        // keyboard; Esc closes the window it was pressed in, or asks.
        const bool quiet = testenv::host().shown().isEmpty() && insideCount_ == 0;
        QList<QWidget*> came;  // with buttons
        QList<QWidget*> cameAll;
        for (QWidget* w : walkableWindows()) {
            if (before_.contains(w))
                continue;
            cameAll << w;
            if (!buttonsIn(w).isEmpty())
                came << w;
        }
        if (fault.isEmpty() && checking("keys") && !came.isEmpty() && !cameAll.contains(QApplication::activeWindow()))
            fault = QStringLiteral("the window \"%1\" (%2) came without the keyboard, which stayed in \"%3\"")
                        .arg(came.last()->windowTitle(), came.last()->objectName(),
                             QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle() : QStringLiteral("none"));
        if (fault.isEmpty() && checking("keys") && s.escFrom && s.escFrom->isVisible() && quiet && came.isEmpty())
            fault = QStringLiteral("Esc left the window \"%1\" (%2) open").arg(s.escFrom->windowTitle(), s.escFrom->objectName());
        if (fault.isEmpty() && checking("keys") && s.escEditor && s.escEditor->isVisible() && quiet && came.isEmpty())
            fault = QStringLiteral("Esc left the cell editor of \"%1\" open").arg(s.escEditor->window()->windowTitle());
        if (fault.isEmpty() && checking("typing") && s.typingCheck && quiet)
            fault = s.typingCheck();
        if (fault.isEmpty() && checking("typing") && s.command && vertexCellBefore && vertexCellBefore->isVisible())
            fault = QStringLiteral("the command left the typing in the cell of \"%1\" waiting")
                        .arg(vertexCellBefore->window()->windowTitle());
        if (const QString stale = transfer_.fault(); fault.isEmpty() && checking("stale"))
            fault = stale;
        if (fault.isEmpty() && checking("placing") && s.placingCheck
            && testenv::host().shown(ui::TestUiHost::Kind::Message).isEmpty() && insideCount_ == 0)
            fault = s.placingCheck();
        if (fault.isEmpty() && checking("moves") && s.moveCheck && quiet)
            fault = s.moveCheck();
        if (fault.isEmpty() && checking("entry") && s.entryCheck
            && testenv::host().shown(ui::TestUiHost::Kind::Message).isEmpty())
            fault = s.entryCheck();
        if (fault.isEmpty() && checking("roundtrip") && s.roundTripCheck)
            fault = s.roundTripCheck();
        if (fault.isEmpty() && checking("coordinates"))
            fault = wrongReadOut();
        if (fault.isEmpty() && checking("coordinates"))
            fault = wrongProjReading();
        if (fault.isEmpty() && checking("disk") && s.diskCheck)
            fault = s.diskCheck();
        if (const QString lost = checking("lost") ? g_lost.check(testenv::host().shown(ui::TestUiHost::Kind::Message),
                                                                 chosenForSaving)
                                                  : QString();
            fault.isEmpty())
            fault = lost;
        // A "Ja" inside the step (delete the entry of a missing picture?) lets it change rows.
        bool agreed = false;
        for (const ui::TestUiHost::Shown& box : testenv::host().shown(ui::TestUiHost::Kind::Message))
            agreed = agreed || box.answer == ui::vbYes;
        if (fault.isEmpty() && s.onlyLooks && !agreed && before.open && after.open && before.path == after.path
            && withoutRowidCounts(before.lines) != withoutRowidCounts(after.lines)
            && !(waitingBefore && onlyOneTextStored(before.lines, after.lines))
            && !(waitingBefore && onlyABlankNewTextDropped(before.lines, after.lines))
            && !onlyPointTableChanged(before.lines, after.lines, vertexWaitingBefore)
            && !(frameShownBefore
                 && (withoutFigures(before.lines) == withoutFigures(after.lines)
                     || (waitingBefore
                         && onlyABlankNewTextDropped(withoutFigures(before.lines), withoutFigures(after.lines))))))
            fault = QStringLiteral("a command that only looks changed the entry database:\n  ")
                    + firstDifference(before.lines, after.lines);
        // Two commands chosen from pop-ups inside one step (one layer back,
        // one forward) may end where they began: the undo record is the
        // second's, rightly, so "changed nothing" is not asked of the step.
        const bool severalCommands = testenv::host().shown(ui::TestUiHost::Kind::Popup).size() > 1;
        if (fault.isEmpty() && checking("starts") && s.startCheck)
            fault = s.startCheck();
        if (fault.isEmpty() && checking("tiklon") && s.toolCheck)
            fault = s.toolCheck();
        // A new start begins a new undo record.
        if (std::exchange(startedAgain_, false))
            undo = UndoWatch();
        else if (const QString lie = undo.check(before, after, severalCommands,
                                                testenv::host().shown(ui::TestUiHost::Kind::Message));
                 fault.isEmpty() && checking("undo"))
            fault = lie;
        if (!fault.isEmpty()) {
            // The main window as it stood, for a look at the scene.
            if (const QString shot = qEnvironmentVariable("VK_WALK_SHOT"); !shot.isEmpty())
                ::frmMDI->grab().save(shot);
            return QStringLiteral("%1\n  %2\n  the last steps:\n  %3").arg(where, fault, history());
        }
        before = after;
    }
    return {};
}

// The walk from a seed, in the example map with a demo table copied from
// the examples folder into a folder of its own.
void walkFrom(const QString& examples, quint64 walkSeed, int steps)
{
    const int limit = envInt("VK_WALK_STEP_SECONDS", 20);
    std::fprintf(stderr, "random walk: seed %llu, %d steps (replay: VK_WALK_SEED=%llu VK_WALK_STEPS=%d)\n",
                 static_cast<unsigned long long>(walkSeed), steps, static_cast<unsigned long long>(walkSeed), steps);

    fixture::installTemplate();
    // The settings file an installation brings: a new start reads it.
    QFile::remove(mainwindow::iniPath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(VK_SOURCE_DIR "/resources/Velkor.ini"), mainwindow::iniPath()));
    QFile::setPermissions(mainwindow::iniPath(), QFile::ReadOwner | QFile::WriteOwner);
    installProgramFiles();
    fixture::MapFolder folder;
    const QString maps = folder.path();
    ASSERT_FALSE(testenv::copyExamples(maps, examples).isEmpty()) << examples.toStdString();
    // Waypoint and track files as a GPS receiver's program writes them (one
    // cut short), for the imports to find beside the map. (Top50 overlays
    // beside them, VK_WALK_OVERLAYS=1, move every road that meets a file
    // dialog: CI's roads do without them.)
    QStringList fixtures{QStringLiteral("gps/waypoints-utm.wpt"), QStringLiteral("gps/waypoints-pcx5.wpt"),
                         QStringLiteral("gps/waypoints-cut.wpt"), QStringLiteral("gps/track-utm.trk"),
                         QStringLiteral("gps/track-geo.trk")};
    if (qEnvironmentVariableIntValue("VK_WALK_OVERLAYS") != 0)
        fixtures << QStringLiteral("ovl/waypoints.ovl") << QStringLiteral("ovl/track.ovl") << QStringLiteral("ovl/hand.ovl");
    for (const QString& name : std::as_const(fixtures))
        ASSERT_TRUE(QFile::copy(QStringLiteral(VK_FIXTURES_DIR "/") + name, maps + u'/' + QFileInfo(name).fileName()))
            << qPrintable(name);
    RandomWalk walk(walkSeed, maps);
    const QStringList demos = QDir(maps).entryList({QStringLiteral("Demo_*.MDB")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(demos.isEmpty());
    walk.demo = demos[walk.pick(int(demos.size()))];
    // The map's calibration, by the seed (VK_WALK_CALIBRATION=none, utm, gk, gk6
    // or geo sets it).
    static const QStringList grounds{QStringLiteral("none"), QStringLiteral("utm"), QStringLiteral("gk"),
                                     QStringLiteral("gk6"), QStringLiteral("geo")};
    walk.newGround = qEnvironmentVariable("VK_WALK_GROUND") != QLatin1String("before");
    const qsizetype chosen = grounds.indexOf(qEnvironmentVariable("VK_WALK_CALIBRATION"));
    const Ground ground = !walk.newGround ? Ground::None
                          : chosen >= 0   ? Ground(chosen)
                                          : Ground(walk.groundRng_() % quint64(grounds.size()));
    FullDisk::install();
    g_cal = WalkCalibration();
    ASSERT_TRUE(g_cal.write(maps + QStringLiteral("/Karte.bmp"), ground)) << qPrintable(g_cal.name());
    std::fprintf(stderr, "random walk: the example map with %s and %s\n", qPrintable(walk.demo),
                 qPrintable(g_cal.name()));

    ::frmMDI->resize(1400, 1000);
    ::frmMDI->show();
    ::frmMDI->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(doc::Open_Karte(maps + QStringLiteral("/Karte.bmp")), doc::OpenResult::Opened);
    // As "Karte > Öffnen" does after the opening: the grid of the map.
    if (ground != Ground::None)
        ::Load_CalFile();
    testenv::host().answerFile(maps + QLatin1Char('/') + walk.demo);
    ::frmMDI->mnuTableLoad_Click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    ASSERT_TRUE(g_cal.ground == Ground::None || g_cal.inForce())
        << "the map did not take " << qPrintable(g_cal.name()) << ": grid " << ::Map->Grid << ", file "
        << qPrintable(coordinates::strCalFile) << ", map " << qPrintable(doc::strMapPath) << ", written "
        << qPrintable(g_cal.file);
    g_linkTrap.arm(maps, walkSeed);
    g_lost.arm();

    auto report = std::move(testenv::host().onFailure);
    testenv::host().onFailure = nullptr;
    usePdfPrinter(maps);
    walk.answers = {[&walk](int n) { return walk.pickInside(n); }, maps,
                    {QStringLiteral("1"), QStringLiteral("abc"), QStringLiteral("100"), QStringLiteral("Eintrag = Kapelle")},
                    [&walk](const QString& answer) { walk.noteAnswer(answer); }, true};
    testenv::host().answerAtRandom(walk.answers);
    g_warnings.clear();
    g_beforeWalk = qInstallMessageHandler(keepWarning);
    const QString fault = walk.run(steps, limit);
    qInstallMessageHandler(g_beforeWalk);
    g_beforeWalk = nullptr;
    // VK_WALK_KEEP=folder keeps the map folder as the walk left it, to look into.
    if (const QString keep = qEnvironmentVariable("VK_WALK_KEEP"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        for (const QFileInfo& f : QDir(maps).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), keep + u'/' + f.fileName());
    }
    testenv::host().answerAtRandom({});
    testenv::host().reset();
    testenv::host().onFailure = std::move(report);
    // The windows left open go at the test's end, their questions answered with Esc.
    EXPECT_TRUE(fault.isEmpty()) << "random walk (VK_WALK_SEED=" << walkSeed << "): " << fault.toStdString();
}

}  // namespace

// The seeded walk: CI runs 300 steps from each of a few seeds; a long one runs
// by hand with VK_WALK_SEED and VK_WALK_STEPS, many seeds with scripts/walk
// (README).
TEST(RandomWalk, NoCrashNoHangNoWarningAndTheEntryDatabaseHolds)
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("VK_WALK_SEED").toULongLong(&ok);
    walkFrom(testenv::examplesFolder(), ok ? seed : 1, envInt("VK_WALK_STEPS", 300));
}

// `scripts/run` opens the example map in place, and the program folder's
// examples then hold the map's entry table: a walk started afterwards works
// from its own copy of the example files and never meets it.
TEST(RandomWalk, StartsAfterTheExampleMapWasOpenedInPlace)
{
    fixture::installTemplate();
    fixture::MapFolder programExamples;
    const QString examples = programExamples.path();
    ASSERT_FALSE(testenv::copyExamples(examples).isEmpty());
    ::frmMDI->show();
    ASSERT_EQ(doc::Open_Karte(examples + QStringLiteral("/Karte.bmp")), doc::OpenResult::Opened);
    ::frmMDI->mnuMapClose_Click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QFile::exists(examples + QStringLiteral("/Karte.MDB")));
    ASSERT_FALSE(::Map.loaded());
    testenv::host().reset();
    walkFrom(examples, 1, 20);
}

// The placing check tells the box of a new text from the box of an existing
// entry by what the program said of its row, and holds each to its own rule.
TEST(PlacingCheck, NewTextIsOneNewRowAndAnEditedEntryGetsTheTypingBehindItsText)
{
    const auto row = [](const char* text) {
        return QStringList{QStringLiteral("Text"), QString::fromUtf8(text), QStringLiteral("Arial"), QStringLiteral("12")};
    };
    const QMap<qint64, QStringList> before{{1, row("Teich")}, {2, row("Wiese")}};
    const QString typed = QStringLiteral("neu5x");
    const BoxRow newText{true, QStringLiteral("3"), true, QString()};
    const BoxRow teich{false, QStringLiteral("1"), false, QStringLiteral("Teich")};
    struct Case {
        const char* name;
        BoxRow box;
        QMap<qint64, QStringList> after;
        bool dismissed;
        bool holds;
        const char* firstBefore = "Teich";  // row 1's text before the step
    };
    const Case cases[] = {
        {"a new text stored as typed", newText, {{1, row("Teich")}, {2, row("Wiese")}, {3, row("neu5x")}}, false, true},
        {"a new text holding more than the typing", newText,
         {{1, row("Teich")}, {2, row("Wiese")}, {3, row("neu5xneu5x")}}, false, false},
        {"a new text that changed another row too", newText,
         {{1, row("Teichx")}, {2, row("Wiese")}, {3, row("neu5x")}}, false, false},
        {"a new text that lost another row", newText, {{1, row("Teich")}, {3, row("neu5x")}}, false, false},
        {"two new rows", newText, {{1, row("Teich")}, {2, row("Wiese")}, {3, row("neu5x")}, {4, row(" ")}}, false, false},
        {"\"Text\" chosen, an existing row edited", BoxRow{true, QStringLiteral("1"), false, QStringLiteral("Teich")},
         {{1, row("Teichneu5x")}, {2, row("Wiese")}}, false, false},
        {"an entry's box: the typing behind its text", teich, {{1, row("Teichneu5x")}, {2, row("Wiese")}}, false, true},
        {"an entry's box showing its text trimmed", teich, {{1, row("Teichneu5x")}, {2, row("Wiese")}}, false, true,
         "Teich "},
        {"an entry's box: the typing lost", teich, before, false, false},
        {"an entry's box: the typing in another row", teich, {{1, row("Teich")}, {2, row("Wieseneu5x")}}, false, false},
        {"an entry's box: a row added besides", teich,
         {{1, row("Teichneu5x")}, {2, row("Wiese")}, {3, row(" ")}}, false, false},
        {"an entry's box: another row changed besides", teich,
         {{1, row("Teichneu5x")}, {2, row("Wiesex")}}, false, false},
        {"an entry's box: the text replaced", teich, {{1, row("neu5x")}, {2, row("Wiese")}}, false, false},
        {"a dismissed command that added nothing", BoxRow{}, before, true, true},
        {"a dismissed command that added a row", BoxRow{}, {{1, row("Teich")}, {2, row("Wiese")}, {3, row(" ")}}, true,
         false},
    };
    for (const Case& c : cases) {
        QMap<qint64, QStringList> from = before;
        from[1] = row(c.firstBefore);
        const QString fault = placingFault(from, c.after, c.box, typed, c.dismissed);
        EXPECT_EQ(fault.isEmpty(), c.holds) << c.name << ": " << fault.toStdString();
    }
}

// The area report's recount: the entries assigned to the named area by the
// name after ">" in their ID, and its abundance column's sum.
TEST(FiguresCheck, TheAreaReportCountsTheEntriesAssignedToItsArea)
{
    const auto row = [](const char* id, const char* text) {
        return QStringList{QString::fromUtf8(id), QString::fromUtf8(text)};
    };
    const QMap<qint64, QStringList> rows{{1, row("!Unbekannt", "")},
                                         {2, row("Flaeche1", "Wiese")},
                                         {3, row("Text1>Flaeche1", "3 Eiche")},
                                         {4, row("Text2>Flaeche1", "Buche")},
                                         {5, row("Text3>Flaeche10", "Linde")},
                                         {6, row(">Flaeche1", "Ahorn")}};
    const auto report = [](const char* id, int count, std::initializer_list<std::pair<const char*, int>> species) {
        QString text = QStringLiteral("Flächenstatistik:\nVELKOR\t\nBezeichner:      %1   Wiese\n-----\n"
                                      "zugeordnete Einträge:           %2\n-----\n\t\t\t  Abundanz\tDominanz\n\t\t\t      n   \t   %         \n")
                           .arg(QString::fromUtf8(id)).arg(count);
        for (const auto& [name, n] : species)
            text += QStringLiteral("Art:%1%2      50,00\n").arg(QString::fromUtf8(name).leftJustified(18)).arg(n, 8);
        return text;
    };
    struct Case {
        const char* name;
        QString text;
        bool holds;
    };
    const Case cases[] = {
        {"the count and sum of Flaeche1", report("Flaeche1", 2, {{"Eiche", 3}, {"Buche", 1}}), true},
        {"a hidden area's ID", report("-Flaeche1", 2, {{"Eiche", 3}, {"Buche", 1}}), true},
        {"an entry of Flaeche10 counted for Flaeche1", report("Flaeche1", 3, {{"Eiche", 3}, {"Buche", 1}}), false},
        {"an abundance short by one", report("Flaeche1", 2, {{"Eiche", 2}, {"Buche", 1}}), false},
        {"Flaeche10 with its one entry", report("Flaeche10", 1, {{"Linde", 1}}), true},
        {"an area with nothing assigned", report("Flaeche2", 0, {}), true},
        {"a long name over its label", report("Flaeche10", 1, {}) + QStringLiteral("AVermessungspunkt       1     100,00\n-----\n"),
         true},
        {"a long name over its label, counted twice", report("Flaeche10", 1, {}) + QStringLiteral("AVermessungspunkt       2     100,00\n-----\n"),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrongAreaFigures(c.text, rows).isEmpty(), c.holds) << c.name << ": "
                                                                      << wrongAreaFigures(c.text, rows).toStdString();
}

// The walk's own forms of a typed coordinate: every form the one reading
// takes gives the value meant on each metric map, the others are refused,
// so the entry check holds the program to the reading and not to the walk.
TEST(EntryCheck, TheFormsTheWalkTypesReadAsMeant)
{
    fixture::MapFolder folder;
    struct Case {
        Ground ground;
        int zone;
    };
    const Case cases[] = {{Ground::Utm, 32}, {Ground::GaussKrueger, 4}, {Ground::GaussKruegerSixDigits, 4}};
    for (const Case& c : cases) {
        ASSERT_TRUE(g_cal.write(folder.path() + QStringLiteral("/Karte.bmp"), c.ground));
        const metric::MapForm form = metric::formOf(g_cal.east, c.zone);
        for (int f = 0; f < 6; ++f)
            for (int h = 0; h < 3; ++h) {
                const TypedCoordinate t = typedCoordinate(640, 1070, f, h);
                const metric::Reading r = metric::readRechtswert(coordinates::Fit_GridField(t.rechts, 0, 20), form);
                const metric::Reading v = metric::readHochwert(coordinates::Fit_GridField(t.hoch, 1, 20));
                SCOPED_TRACE(QStringLiteral("%1: %2 / %3").arg(g_cal.name(), t.rechts, t.hoch).toStdString());
                EXPECT_EQ(r.ok() && v.ok(), t.meantReadable);
                if (t.meantReadable) {
                    EXPECT_EQ(r.value, t.meant.x());
                    EXPECT_EQ(v.value, t.meant.y());
                    const QPointF at = g_cal.pixelOf(r.value, v.value);
                    if (!t.form.contains(QLatin1String("short"))) {
                        EXPECT_EQ(at, QPointF(640, 1070));
                    }
                }
            }
    }
    // Degrees: every length and form the walk types is read whole as meant.
    ASSERT_TRUE(g_cal.write(folder.path() + QStringLiteral("/Karte.bmp"), Ground::Geographic));
    for (int x = 639; x <= 641; ++x)
        for (int f = 0; f < 6; ++f) {
            const TypedCoordinate t = typedCoordinate(x, 1070, f, 0);
            const degrees::DegreeReading r = degrees::readDegrees(t.rechts, false);
            const degrees::DegreeReading v = degrees::readDegrees(t.hoch, true);
            SCOPED_TRACE(QStringLiteral("%1: %2 / %3").arg(t.form, t.rechts, t.hoch).toStdString());
            EXPECT_EQ(r.ok && v.ok, t.meantReadable);
            if (t.meantReadable) {
                EXPECT_NEAR(r.value, t.meant.x(), 1e-6);
                EXPECT_NEAR(v.value, t.meant.y(), 1e-6);
            }
        }
    g_cal = WalkCalibration();
}

// The round trip's own reading of the export and its rule: rows cut from
// their ends (a text holding the separator or running over lines), each row
// back at its pixel within 1 px with its text or named by the import, and
// nothing more.
TEST(RoundTripCheck, EveryExportedRowComesBackOrIsNamed)
{
    const QStringList file{QStringLiteral("Export der Datei: /tmp/Karte.MDB in eine CSV-Datei."),
                           QString(),
                           QStringLiteral("UTM, Zone: 32,  Kartendatum: WGS-84"),
                           QString(),
                           QStringLiteral("Nr ; Eintrag ; x ; y ; Rechtswert ; Hochwert"),
                           QStringLiteral("1 ; Weg ; Steg ; 700 ; 300 ; 506000 ; 5328000"),
                           QStringLiteral("2 ; Alte Eiche"),
                           QStringLiteral("12 m hoch ; 800 ; 500 ; 507000 ; 5326000"),
                           QStringLiteral("3 ; Quelle ; -40 ; 20 ; Koordinaten nicht gefunden"),
                           QStringLiteral("Ende")};
    const std::vector<roundtrip::ExportedRow> rows = roundtrip::exportedRows(file);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, QStringLiteral("Weg ; Steg"));
    EXPECT_EQ(rows[0].at, QPoint(700, 300));
    EXPECT_EQ(rows[1].text, QStringLiteral("Alte Eiche\r\n12 m hoch"));
    EXPECT_EQ(rows[1].at, QPoint(800, 500));
    EXPECT_EQ(rows[1].fileLine, 7);
    EXPECT_EQ(rows[2].text, QStringLiteral("Quelle"));
    EXPECT_EQ(rows[2].at, QPoint(-40, 20));
    EXPECT_FALSE(rows[2].located);

    const auto entry = [](const char* text, int x, int y) {
        return QStringList{QStringLiteral("Text"), QString::fromUtf8(text), QStringLiteral("Arial"), QStringLiteral("12"),
                           QStringLiteral("15"), QStringLiteral("0"), QStringLiteral("0"), QString::number(x + 5),
                           QString::number(y), QString::number(x), QString::number(y), QStringLiteral("1")};
    };
    const QList<QStringList> back{entry("Weg ; Steg", 700, 300), entry("Alte Eiche\r\n12 m hoch", 801, 499)};
    const QString named = QStringLiteral("Fehler beim Import der CSV-Tabelle\rZeile 9: Koordinaten nicht gefunden");
    struct Case {
        const char* name;
        QList<QStringList> imported;
        QStringList said;
        bool refusedWhole;
        bool holds;
    };
    const Case cases[] = {
        {"each row back within 1 px, the third named by its line", back, {named}, false, true},
        {"the third named by its text", back,
         {QStringLiteral("Eintrag: \n3 ; Quelle ; -40 ; 20 ; Koordinaten nicht gefunden\n kann nicht importiert werden.")},
         false, true},
        {"the third neither back nor named", back, {QStringLiteral(" 2 Karteneinträge wurden importiert.")}, false,
         false},
        {"a row 2 px beside its pixel", {entry("Weg ; Steg", 702, 300), back[1]}, {named}, false, false},
        {"a row with another text", {entry("Weg", 700, 300), back[1]}, {named}, false, false},
        {"a line break lost", {back[0], entry("Alte Eiche12 m hoch", 800, 500)}, {named}, false, false},
        {"an entry the export does not name", back + QList<QStringList>{entry("Quelle", 0, 20)}, {named}, false, false},
        {"the file refused with a reason", {}, {QStringLiteral("Die Daten können nicht importiert werden!")}, true,
         true},
        {"the file refused without a word", {}, {QString(), QString()}, true, false},
    };
    for (const Case& c : cases) {
        const QString fault = roundtrip::roundTripFault(rows, c.imported, c.said, c.refusedWhole);
        EXPECT_EQ(fault.isEmpty(), c.holds) << c.name << ": " << fault.toStdString();
    }
}

// The Kolvani round trip's rule: every entry back as itself within 1 px
// (the format's known limits aside), or named by the summary, or deleted
// with the user's "Ja"; nothing more, and the summary counts what came.
TEST(RoundTripCheck, EveryKolvaniEntryComesBackOrIsNamed)
{
    const auto row = [](const char* id, const char* text, int x, int y, int typ) {
        return QStringList{QString::fromUtf8(id), QString::fromUtf8(text), QStringLiteral("Arial"), QStringLiteral("10"),
                           QStringLiteral("0"), QStringLiteral("15"), QStringLiteral("0"), QString::number(x),
                           QString::number(y), QStringLiteral("0"), QStringLiteral("0"), QString::number(typ)};
    };
    const QList<QStringList> source{row("Text1", "Amsel", 10, 20, 0), row("Text2", "  Zeile 1  \r\n  Zeile 2 ", 30, 40, -1),
                                    row("Nordpfeil", "N", 50, 60, 12), row("Bild1", "/k/Teich.bmp", 70, 80, 5),
                                    row("Flaeche1", "Entwurf", 44, 85, 4)};
    const QList<QStringList> back{row("T-1", "Amsel", 11, 19, 0), row("T-2", "Zeile 1\r\n  Zeile 2", 30, 40, -1),
                                  row("Nordpfeil", "N", 50, 60, 3), row("B-4", "/k/Teich.bmp", 70, 80, 5)};
    const QString five = QStringLiteral(" 5 Einträge wurden importiert.");
    const QString four = QStringLiteral(" 4 Einträge wurden importiert.");
    const QString three = QStringLiteral(" 3 Einträge wurden importiert.");
    const QString named = three + QStringLiteral("\r\rNicht importiert:\rB-4 \"/k/Teich.bmp\": Zeile 9: Überlauf");
    const QString deletion = QStringLiteral("Bild /k/Teich.bmp\n\nSoll dieser Eintrag gelöscht werden?");
    struct Case {
        const char* name;
        QList<QStringList> imported;
        QStringList said;
        QStringList deletions;
        bool holds;
    };
    const Case cases[] = {
        {"every entry back, the north arrow as a text", back, {four}, {}, true},
        {"the picture named by the summary", back.mid(0, 3), {named}, {}, true},
        {"the picture deleted with the user's Ja", back.mid(0, 3), {four}, {deletion}, true},
        // An area being drawn as it was exported: it came in, counted, and
        // the redraw's question about its corners deleted it.
        {"the draft deleted with the user's Ja", back, {five},
         {QStringLiteral("Flaeche1\rZu wenig Eckpunkte! \rFür eine Fläche müssen mindestens 3 Punkte  vorhanden "
                         "sein.\rKarteneintrag löschen ?")},
         true},
        {"the draft deleted, the count without it", back, {four},
         {QStringLiteral("Flaeche1\rZu wenig Eckpunkte! \rKarteneintrag löschen ?")}, false},
        // Renamed in the copy, where "Flaeche1" was taken.
        {"the draft renamed and deleted", back, {five},
         {QStringLiteral("Flaeche7\rZu wenig Eckpunkte! \rKarteneintrag löschen ?")}, true},
        {"the picture neither back nor named", back.mid(0, 3), {three}, {}, false},
        {"a hidden entry back shown", {back[0], row("T-2", "Zeile 1\r\n  Zeile 2", 30, 40, 1), back[2], back[3]},
         {four}, {}, false},
        {"an entry 2 px beside its place", {row("T-1", "Amsel", 12, 20, 0), back[1], back[2], back[3]}, {four}, {},
         false},
        {"a text changed", {row("T-1", "Amsel!", 10, 20, 0), back[1], back[2], back[3]}, {four}, {}, false},
        {"an entry more", back + QList<QStringList>{row("T-5", "Fink", 1, 1, 0)}, {QStringLiteral(" 5 Einträge")}, {},
         false},
        {"a count that says more than came", back, {QStringLiteral(" 5 Einträge wurden importiert.")}, {}, false},
    };
    for (const Case& c : cases) {
        for (const QString& question : c.deletions)
            EXPECT_TRUE(kvxtrip::asksToDelete(question)) << c.name;
        const QString fault = kvxtrip::roundTripFault(source, c.imported, c.said, c.deletions);
        EXPECT_EQ(fault.isEmpty(), c.holds) << c.name << ": " << fault.toStdString();
    }
}
