#include "entries/EntryCommands.h"

#include "document/CopySlot.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/VertexCorrection.h"
#include "mainwindow/frmMDI.h"
#include "common/ViewMapping.h"
#include "entries/LinesAreas.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/TextBox.h"
#include "mapview/Redraw.h"
#include "mapview/TextStore.h"
#include "platform/dao/DataControl.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MousePointer.h"
#include "table/Tbl.h"

#include <QFileInfo>

#include <cmath>

namespace entries {

namespace detail {
void (*moveWriteHook)() = nullptr;
}

namespace {

constexpr int kProcedure = 422;
constexpr int kTypeConversion = 3421;

using doc::rs;

bool isHeaderRow()
{
    return rs().Fields("ID").Value().toString().startsWith(QLatin1Char('!'));
}

void setLesezeichen()
{
    const QString bookmark = rs().Bookmark();
    if (::Map.loaded())
        ::Map->Lesezeichen = bookmark;
}

void setPointers(int pointer)
{
    if (::Map.loaded())
        ui::setMousePointer(::Map.get(), pointer);
    ui::setScreenMousePointer(pointer);
}

// A step of a move: a data type conversion failure is passed over, any
// other failure ends the move.
void passConversion(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const vb::VbError& e) {
        if (e.number() != kTypeConversion)
            throw;
    }
}

// Every field of a row, not only the twelve standard ones, so that the values
// of user columns follow their entry when it changes its row.
struct RowBuffer {
    QString from;  // the bookmark of the row it was read from
    QVariantList values;
};

// The copy slot during a move: it follows the copied entry to its new row.
QString movedSlot;

// The copy slot goes to the row a move wrote its entry into: a row newer
// than every working copy taken so far.
void followCopiedEntry()
{
    doc::moveCopySlot(movedSlot);
}

void written()
{
    if (detail::moveWriteHook)
        detail::moveWriteHook();
}

RowBuffer readRow()
{
    RowBuffer buffer;
    buffer.from = rs().Bookmark();
    const int n = rs().FieldCount();
    buffer.values.reserve(n);
    for (int i = 0; i < n; ++i)
        buffer.values.append(rs().Fields(i).Value());
    return buffer;
}

void storeRow(const RowBuffer& buffer)
{
    for (int i = 0; i < buffer.values.size(); ++i)
        passConversion([&] { rs().Fields(i) = buffer.values.at(i); });
    rs().Update();
    setTableDirty();
    if (!buffer.from.isEmpty() && buffer.from == doc::copySlot().bookmark)
        movedSlot = rs().LastModified();
    written();
}

void writeRow(const RowBuffer& buffer)
{
    rs().Edit();
    storeRow(buffer);
}

void info(const QString& text)
{
    vb::MsgBox(text, ui::vbOKOnly + ui::vbInformation, QStringLiteral("Info"));
}

void lowestLayerMessage()
{
    info(vb::LoadResString(486) + vb::LoadResString(487));
}

void frontLayerMessage()
{
    info(vb::LoadResString(486) + vb::LoadResString(488));
}

// Exchanges two neighbouring rows, the lower one current: below goes into the
// lower row, above into the upper one.
void exchange(const RowBuffer& lower, const RowBuffer& upper, bool backwards)
{
    // Two rows alike (a duplicate on its original) change places unseen:
    // nothing is written, so nothing is offered to undo.
    if (lower.values == upper.values) {
        if (!backwards)
            rs().MoveNext();
        setLesezeichen();
        return;
    }
    writeRow(lower);
    rs().MoveNext();
    writeRow(upper);
    if (backwards)
        rs().MovePrevious();
    setLesezeichen();
}

void oneBack()
{
    const RowBuffer entry = readRow();
    rs().MovePrevious();
    if (isHeaderRow()) {
        rs().MoveNext();
        lowestLayerMessage();
        return;
    }
    const RowBuffer below = readRow();
    exchange(entry, below, true);
}

void oneForward()
{
    bool none = false;
    try {
        rs().MoveNext();
        none = rs().Eof();
        if (!none)
            rs().Fields("ID").Value();
    } catch (const vb::VbError&) {
        none = true;
    }
    if (none) {
        rs().MovePrevious();
        frontLayerMessage();
        return;
    }
    const RowBuffer above = readRow();
    rs().MovePrevious();
    const RowBuffer entry = readRow();
    exchange(above, entry, false);
}

enum class Toward { Back, Front };

// Whether every row between the entry and the back (the header row) or the
// front (the last row) is alike to it; the entry is the current row again.
bool onlyAlikeRowsTo(const RowBuffer& entry, Toward way)
{
    rs().setBookmark(entry.from);
    bool alike = true;
    for (;;) {
        if (way == Toward::Front)
            rs().MoveNext();
        else
            rs().MovePrevious();
        if (way == Toward::Front ? rs().Eof() : isHeaderRow())
            break;
        if (readRow().values != entry.values) {
            alike = false;
            break;
        }
    }
    rs().setBookmark(entry.from);
    return alike;
}

void toBack()
{
    const RowBuffer entry = readRow();
    rs().MovePrevious();
    if (isHeaderRow()) {
        rs().MoveNext();
        setLesezeichen();
        if (doc::rsTyp() != 15)
            lowestLayerMessage();
        return;
    }
    // Behind rows all alike to it (duplicates on their original) the entry
    // is at the back already: nothing is written, nothing offered to undo.
    if (onlyAlikeRowsTo(entry, Toward::Back)) {
        setLesezeichen();
        return;
    }
    rs().MovePrevious();
    // Every row from the first entry row up to the one below the entry moves
    // one row up.
    for (;;) {
        const RowBuffer row = readRow();
        rs().MoveNext();
        writeRow(row);
        rs().MovePrevious();
        rs().MovePrevious();
        if (isHeaderRow())
            break;
    }
    rs().MoveNext();
    writeRow(entry);
    setLesezeichen();
}

// False when the front message is due.
bool toFront()
{
    QString id;
    try {
        id = rs().Fields("ID").Value().toString();
        if (id.startsWith(QLatin1Char('!'))) {
            rs().MoveNext();
            id = rs().Fields("ID").Value().toString();
        }
    } catch (const vb::VbError&) {
        return false;
    }
    if (id.isEmpty())
        return false;
    const RowBuffer entry = readRow();
    // Before no row but rows alike to it (or none) the entry is in front
    // already: nothing is written, nothing offered to undo.
    if (onlyAlikeRowsTo(entry, Toward::Front)) {
        setLesezeichen();
        return true;
    }
    rs().Delete();
    rs().MoveLast();
    rs().AddNew();
    rs().Update();
    written();
    rs().MoveLast();
    writeRow(entry);
    setLesezeichen();
    return true;
}

void frontMessageAfterFailure()
{
    vb::ignoreErrors([] { rs().MovePrevious(); });
    frontLayerMessage();
}

// Runs one order move in a transaction: a failure rolls every write of it
// back before the report shows. Returns false when the user cancels.
bool runMove(int nMode)
{
    dao::Database& db = doc::dbMap;
    bool inTransaction = vb::ignoreErrors([&] { db.BeginTrans(); });
    movedSlot = doc::copySlot().bookmark;
    try {
        switch (nMode) {
        case -1:
            oneBack();
            break;
        case 1:
            oneForward();
            break;
        case -10:
            toBack();
            break;
        default:
            if (!toFront()) {
                if (inTransaction)
                    db.CommitTrans();
                inTransaction = false;
                followCopiedEntry();
                frontMessageAfterFailure();
            }
            break;
        }
        if (inTransaction)
            db.CommitTrans();
        followCopiedEntry();
        return true;
    } catch (const vb::VbError& e) {
        if (inTransaction)
            vb::ignoreErrors([&] { db.Rollback(); });
        vb::nMsgAnswer = vb::MsgBox(vb::Str(static_cast<long long>(e.number())) + QChar(13) + e.description(),
                                    ui::vbOKCancel + ui::vbInformation, vb::errorReportTitle(kProcedure));
        return vb::nMsgAnswer != ui::vbCancel;
    }
}

}  // namespace

bool detail::orderMove(int nMode)
{
    return runMove(nMode);
}

namespace {

// --- copy, paste and duplicate -------------------------------------------

constexpr int kShift = 30;

// The twelve standard fields, in table order, that a copy takes over.
constexpr const char* kStandardFields[] = {"ID", "Eintrag", "Schrift", "Größe", "VG", "HG",
                                            "RA", "Xmap", "Ymap", "Xline", "Yline", "Typ"};

enum class Kind { Text, Picture, Figure, Line, Other };

Kind kindOf(int typ)
{
    switch (typ) {
    case 0: case 1: case 2: case 3: case 100: case 101: case 102: case 103:
    case 200: case 201: case 202: case 203:
        return Kind::Text;
    case 5: case 500:
        return Kind::Picture;
    case 20: case 21: case 22: case 23: case 24: case 120: case 121: case 122: case 123: case 124:
        return Kind::Figure;
    case 4: case 40:
        return Kind::Line;
    default:
        return Kind::Other;
    }
}

// Runs one step of a copy: a data type conversion failure is passed over,
// any other goes to the report (OK goes on, Cancel ends the command).
using CopyStep = std::function<bool(const std::function<void()>&)>;

// Where a text, symbol or picture copy goes, in map pixels: at the last click
// when there was one, else 30 map pixels up and left (or right and down at the
// view's edge). Empty when the click lies outside the stored range.
std::optional<std::pair<int, int>> copyPosition(int xmap, int ymap)
{
    const forms::Map& m = *::Map;
    if (m.XCross > kShift && m.YCross > kShift) {
        const auto x = mapview::windowToMap(m.XCross, m.Bzf, m.SX);
        const auto y = mapview::windowToMap(m.YCross, m.Bzf, m.SY);
        if (!x || !y)
            return std::nullopt;
        return std::pair{*x, *y};
    }
    const int x = xmap - m.SX - kShift < 0 ? xmap + kShift : xmap - kShift;
    const int y = ymap - m.SY - kShift < 0 ? ymap + kShift : ymap - kShift;
    return std::pair{x, y};
}

// A new last row from the current text, symbol or picture row: its standard
// fields with a new position. User columns stay empty.
void duplicatePlaced(Kind kind)
{
    forms::Map& m = *::Map;
    setTableDirty();
    RowBuffer a;
    for (const char* name : kStandardFields)
        a.values.append(rs().Fields(name).Value());
    const auto pos = copyPosition(a.values.at(7).toInt(), a.values.at(8).toInt());
    if (!pos)
        return;
    auto [x, y] = *pos;
    x = std::max(x, 0);
    y = std::max(y, 0);
    const QFontMetrics metrics(m.Text2->font());
    const QString text = m.Text2->toPlainText();
    if (x > doc::nMapWidth - 10)
        x = doc::nMapWidth - metrics.horizontalAdvance(text);
    if (y > doc::nMapHeight - 1)
        y = doc::nMapHeight - metrics.height();
    a.values[7] = x;
    a.values[8] = y;
    rs().MoveLast();
    const int wx = mapview::mapToWindow(x, m.SX, m.Bzf, mapview::Range::Long);
    const int wy = mapview::mapToWindow(y, m.SY, m.Bzf, mapview::Range::Long);
    QWidget* control = kind == Kind::Text ? static_cast<QWidget*>(m.Text2) : static_cast<QWidget*>(m.imgBild);
    control->move(wx, wy);
    control->setVisible(true);
    rs().AddNew();
    for (int i = 0; i < 12; ++i)
        passConversion([&] { rs().Fields(kStandardFields[i]) = a.values.at(i); });
    rs().Update();
    setTableDirty();
    rs().MoveLast();
    m.Lesezeichen = rs().Bookmark();
}

// A figure is made again by the figure editor from the selection frame,
// shifted by 30 window pixels.
void duplicateFigure(const CopyStep& step)
{
    forms::Map& m = *::Map;
    step([&] {
        const int left = m.Shape->x() - kShift > 0 ? m.Shape->x() - kShift : m.Shape->x() + kShift;
        const int top = m.Shape->y() - kShift > 0 ? m.Shape->y() - kShift : m.Shape->y() + kShift;
        m.Shape->move(left, top);
    });
    step([] { mapview::Show_Handles(1); });
    step([&] { m.lblShape->Tag = QStringLiteral("Neu"); });
    // Figures keep "F" and their fill style in Schrift.
    step([] { nLinienStil = static_cast<int>(vb::Val(rs().Fields("Schrift").Value().toString().mid(1))); });
    // The copy takes the figure's own colours and whole frame code, not what
    // the last redraw left in the shared colour state.
    step([] {
        nVG = int16Of(rs().Fields("VG").Value());
        nHG = int16Of(rs().Fields("HG").Value());
        nRA = int16Of(rs().Fields("RA").Value());
    });
    step([] { mapview::Make_Figur(); });
    step([] { mapview::Show_Handles(1); });
}

// Xmap (Ymap) of a line or area copy: 30 less, or 30 when not above 0, or
// the window's extent less 30 when the window is that small.
int shiftedPosition(int v, int extent)
{
    if (v <= 0)
        return kShift;
    if (v < extent || v > kShift)
        return v - kShift;
    return extent - kShift;
}

// A shift of the vertices, in window pixels: from the first vertex to the
// click, else 30; never less than 10 either way.
int vertexShift(int first, int click)
{
    const int d = click > 0 ? first - click : kShift;
    return std::abs(d) < 10 ? 10 : d;
}

int toStoredPixel(int window, float zoom, int offset)
{
    const auto v = mapview::windowToMap(window, zoom, offset);
    if (!v)
        vb::raise(6);
    return *v;
}

// A line or area is started anew by the line editor; its vertices are
// copied shifted, and its entry text marked as a copy.
void duplicateLine(const CopyStep& step)
{
    forms::Map& m = *::Map;
    forms::frmMDI& mdi = *::frmMDI;
    // The vertex list is the source entry's, never a stale one.
    arrPunkte.clear();
    nPunkte = 0;
    step([] { Draw_Poly(false, 2); });
    const std::vector<QPoint> vertices(arrPunkte.begin() + std::min<std::ptrdiff_t>(1, arrPunkte.size()),
                                       arrPunkte.begin() + std::min<std::ptrdiff_t>(nPunkte + 1, arrPunkte.size()));
    RowBuffer a;
    for (const char* name : kStandardFields)
        step([&] { a.values.append(rs().Fields(name).Value()); });
    if (a.values.size() != 12)
        return;
    const QString id = a.values.at(0).toString();
    strPunkttabelle = id;
    QString suffix;
    const int kind = correctionKind(id);
    if (kind == 0)
        return;
    mdi.PolyDraw = kind;
    if (kind == 1) {
        const qsizetype at = id.indexOf(QLatin1String(" -"));
        if (at >= 0)
            suffix = id.mid(at);
    }
    step([] { Poly_Neu(); });
    bool draft = false;
    step([&] { draft = rs().Fields("Eintrag").Value().toString() == QLatin1String("Entwurf"); });
    if (!draft)
        return;
    a.values[0] = strPunkttabelle + suffix;
    mdi.PolyDraw = -1;
    vb::ignoreErrors([] { rsPunkte.Close(); });
    step([] { rsPunkte = doc::dbMap.OpenRecordset(strPunkttabelle, dao::dbOpenTable); });
    if (!vertices.empty()) {
        const int dx = vertexShift(vertices.front().x(), m.XCross);
        const int dy = vertexShift(vertices.front().y(), m.YCross);
        for (const QPoint& p : vertices) {
            step([&] {
                rsPunkte.AddNew();
                rsPunkte.Fields("xf") = toStoredPixel(p.x() - dx, m.Bzf, m.SX);
                rsPunkte.Fields("yf") = toStoredPixel(p.y() - dy, m.Bzf, m.SY);
                rsPunkte.Update();
                setTableDirty();
            });
        }
    }
    vb::ignoreErrors([] { rsPunkte.Close(); });
    const QString eintrag = a.values.at(1).toString();
    if (!eintrag.contains(QLatin1String("Kopie")))
        a.values[1] = QStringLiteral("Kopie: ") + eintrag;
    const gdi::Surface& surface = m.surface();
    a.values[7] = shiftedPosition(a.values.at(7).toInt(), static_cast<int>(std::nearbyint(surface.ScaleWidth())));
    a.values[8] = shiftedPosition(a.values.at(8).toInt(), static_cast<int>(std::nearbyint(surface.ScaleHeight())));
    step([&] {
        rs().Edit();
        for (int i = 0; i < 12; ++i)
            passConversion([&] { rs().Fields(kStandardFields[i]) = a.values.at(i); });
        rs().Update();
        setTableDirty();
    });
    m.PolyAkt = false;
    mdi.PolyNew = false;
    step([] { Draw_Poly(false, 3); });
}

void duplicate(const CopyStep& step)
{
    switch (kindOf(doc::rsTyp())) {
    case Kind::Text:
        step([] { duplicatePlaced(Kind::Text); });
        break;
    case Kind::Picture:
        step([] { duplicatePlaced(Kind::Picture); });
        break;
    case Kind::Figure:
        duplicateFigure(step);
        break;
    case Kind::Line:
        duplicateLine(step);
        break;
    case Kind::Other:
        break;
    }
}

void copyEntry()
{
    doc::setCopySlot(rs().Bookmark());
    ui::setEntryCopyText(QStringLiteral("#") + mapview::boxText(::Map->Text2).trimmed());
    ::frmMDI->mnuEintrPaste->setEnabled(true);
}

// False when the slot names no row: the paste item is disabled and the
// command ends without a redraw.
bool paste(const CopyStep& step)
{
    if (doc::copySlot().bookmark.isEmpty()
        || !vb::ignoreErrors([] { rs().setBookmark(doc::copySlot().bookmark); })) {
        ::frmMDI->mnuEintrPaste->setEnabled(false);
        return false;
    }
    duplicate(step);
    return true;
}

// Runs copy, paste or duplicate; false when the command ends without the
// closing step.
bool runCopy(int nMode)
{
    vb::Steps steps(kProcedure);
    steps.withText([](const vb::VbError& e) { return vb::Str(static_cast<long long>(e.number())) + QChar(13) + e.description(); });
    const CopyStep step = [&steps](const std::function<void()>& fn) {
        return steps([&] {
            try {
                fn();
            } catch (const vb::VbError& e) {
                if (e.number() != kTypeConversion)
                    throw;
            }
        });
    };
    bool closing = true;
    if (nMode == 3)
        step([] { copyEntry(); });
    else if (nMode == 4)
        closing = paste(step);
    else
        duplicate(step);
    vb::nMsgAnswer = steps.lastAnswer();
    return closing && !steps.left();
}

// Whether the copy slot names a row of the open map's table; the current row
// goes back to `kept`. A slot of another map is said; an empty or stale one
// disables the paste item. Either way nothing is pasted.
bool slotNamesARow(const QString& kept)
{
    if (doc::copySlot().bookmark.isEmpty()) {
        ::frmMDI->mnuEintrPaste->setEnabled(false);
        return false;
    }
    if (doc::copySlot().map != doc::strMapPath) {
        vb::MsgBox(QStringLiteral("Der kopierte Eintrag gehört zur Karte ") + QFileInfo(doc::copySlot().map).fileName()
                       + QStringLiteral(".\nEr kann nur in dieser Karte eingefügt werden.\nEs wurde nichts eingefügt."),
                   ui::vbOKOnly + ui::vbInformation, QStringLiteral("Einfügen"));
        return false;
    }
    const bool found = vb::ignoreErrors([] { rs().setBookmark(doc::copySlot().bookmark); });
    vb::ignoreErrors([&] { rs().setBookmark(kept); });
    if (!found)
        ::frmMDI->mnuEintrPaste->setEnabled(false);
    return found;
}

bool isOrderMove(int nMode)
{
    return nMode == -1 || nMode == 1 || nMode == -10 || nMode == 10 || nMode == 20;
}

void refreshTableWindow()
{
    if (!::Tbl.loaded())
        return;
    vb::ignoreErrors([] {
        ::Tbl->Data1->Refresh();
        ::Tbl->DBGrid1->Refresh();
        doc::rsMapData = ::Tbl->Data1->recordset();
    });
}

}  // namespace

void Move_Eintrag(int& nMode)
{
    // Moving, duplicating or pasting makes another row the active entry (or
    // the entry another row): the typing waiting in the box is stored into
    // its own entry first. The snapshot alone (0) and the grid-square
    // take-over change no active entry.
    if (nMode != 0 && nMode != 20)
        mapview::Store_WaitingText();
    setPointers(ui::vbHourglass);
    if (nMode == 20) {
        // The grid-square take-over moves many rows and resets the pointers itself.
        runMove(nMode);
        return;
    }
    // A move that finds nothing to do (the header row, the last layer) leaves
    // the undo of the command before it. The snapshot alone (0) is its
    // caller's to judge.
    doc::UndoOfferScope undo;
    if (!isOrderMove(nMode) && (nMode < 2 || nMode > 4))
        undo.outcome = doc::UndoOfferScope::Outcome::Changed;
    QString kept;
    if (!vb::ignoreErrors([&] { kept = rs().Bookmark(); }))
        vb::ignoreErrors([&] {
            rs().MoveLast();
            kept = rs().Bookmark();
        });
    // A paste that would insert nothing takes no snapshot either.
    if (nMode == 4 && !slotNamesARow(kept)) {
        setPointers(ui::vbDefault);
        return;
    }
    if (nMode != 3) {
        // A failed copy is said once the table shows again.
        const doc::CloseResult closed = doc::Close_Tabelle(0, doc::WorkingCopyReport::ByCaller);
        // The snapshot leaves the active entry as it was: the opening alone
        // would make the header row the active entry for what follows.
        doc::reopenKeepingActiveEntry();
        doc::offerUndo(QStringLiteral("Verschieben"));
        doc::Report_WorkingCopyFailure(closed);
    }
    // Closing the table ended every handle: the row is found again by its bookmark.
    if (::Tbl.loaded())
        vb::ignoreErrors([] { doc::rsMapData = ::Tbl->Data1->recordset(); });
    vb::ignoreErrors([&] { rs().setBookmark(kept); });
    bool header = false;
    vb::ignoreErrors([&] { header = isHeaderRow(); });
    if (header) {
        vb::ignoreErrors([] { rs().MoveLast(); });
    } else if (isOrderMove(nMode) || (nMode >= 2 && nMode <= 4)) {
        if (isOrderMove(nMode) ? runMove(nMode) : runCopy(nMode)) {
            // The refresh and the redraw move the row; the row of the command stays current.
            QString current;
            vb::ignoreErrors([&] { current = rs().Bookmark(); });
            refreshTableWindow();
            vb::ignoreErrors([&] { rs().setBookmark(current); });
            mapview::Redraw_Map();
            vb::ignoreErrors([&] { rs().setBookmark(current); });
        }
    }
    setPointers(ui::vbDefault);
}

}  // namespace entries
