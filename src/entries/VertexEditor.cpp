// The vertex editor frmFlKord: its grid over the point table, the marking of
// the current vertex, the insertion of a vertex, the stepping buttons and the
// self-crossing check.
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/ToolWindows.h"
#include "entries/FieldValues.h"
#include "entries/LineAreaWindows.h"
#include "entries/EntrySize.h"
#include "entries/LinesAreas.h"
#include "entries/VertexCorrection.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "common/LineControl.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/dao/DataControl.h"
#include "platform/gdi/Fonts.h"
#include "platform/runtime/App.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

const QString kIdleColour = QStringLiteral("");
const QString kRed = QStringLiteral("background-color: rgb(255, 0, 0);");

QChar arrow(unsigned char code)
{
    const char16_t c = gdi::symbolChar(QStringLiteral("Wingdings"), code);
    return c ? QChar(c) : QChar(code == 217 ? u'\u25B2' : u'\u25BC');
}

}  // namespace

frmFlKord::frmFlKord()
    : doc::ToolWindowForm(QStringLiteral("frmFlKord"), QStringLiteral("Eckpunkte"))
{
    // F1 anywhere in the editor: its topic, by number.
    ui::answerKeyboard(this, {nullptr, nullptr, kHelpContext});
    Dt = new dao::DataControl(this);
    Dt->setObjectName(QStringLiteral("Dt"));
    const double tx = ui::twipsPerPixelX(this), ty = ui::twipsPerPixelY(this);
    TblPoly = new table::DBGrid(Dt, this);
    // Columns wide enough for any 16-bit coordinate (the original width cut
    // four-digit ones); the window grows by what the grid needs beyond its
    // original width, the buttons with it.
    const QFontMetrics cells(TblPoly->view()->font());
    TblPoly->DefColWidth = std::max(int(std::lround(500 / tx)), cells.horizontalAdvance(QStringLiteral("-00000")) + 10);
    const int gridWidth = 2 * TblPoly->DefColWidth + cells.horizontalAdvance(QStringLiteral("000")) + 10 +
                          style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    const int widen = std::max(0, gridWidth - int(std::lround(1695 / tx)));
    // grow: 0 keeps a control's width, 1 widens it, 2 moves it right.
    auto place = [&](QWidget* w, int left, int top, int width, int height, int grow = 1) {
        w->setGeometry(int(std::lround(left / tx)) + (grow == 2 ? widen : 0), int(std::lround(top / ty)),
                       int(std::lround(width / tx)) + (grow == 1 ? widen : 0), int(std::lround(height / ty)));
    };
    TblPoly->setObjectName(QStringLiteral("TblPoly"));
    TblPoly->setCaption(QStringLiteral("Koordinaten"));
    TblPoly->setToolTip(QStringLiteral("Koordinaten des ausgewählten Polygons in Pixel"));
    TblPoly->AllowUpdate = TblPoly->AllowAddNew = TblPoly->AllowArrows = true;
    TblPoly->view()->setStyleSheet(QStringLiteral("QTableView { background-color: rgb(0, 255, 255); }"));
    TblPoly->view()->installEventFilter(this);
    TblPoly->hide();
    place(TblPoly, 0, 0, 1695, 1575);
    auto button = [&](QPushButton*& b, const char* name, const QString& caption, int left, int top, int width,
                      int grow = 1) {
        b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        place(b, left, top, width, 255, grow);
    };
    button(btnAdd, "btnAdd", QStringLiteral("Punkt einfügen"), 0, 1680, 1695);
    button(btnDel, "btnDel", QStringLiteral("Punkt entfernen"), 0, 2040, 1695);
    button(btn_Back, "btn_Back", QString(arrow(217)), 0, 2400, 375, 0);
    button(btnCheck, "btnCheck", QStringLiteral("Prüfen"), 480, 2400, 735);
    button(btn_Vor, "btn_Vor", QString(arrow(218)), 1320, 2400, 375, 2);
    button(btnHelp, "btnHelp", QStringLiteral("Hilfe"), 0, 2760, 1695);
    button(btnEnd, "btnEnd", QStringLiteral("Korrektur beenden"), 0, 3120, 1695);
    btn_Back->setEnabled(false);
    btn_Vor->setEnabled(false);
    setFixedSize(int(std::lround(1764 / tx)) + widen, int(std::lround(3492 / ty)));
    connect(btnAdd, &QPushButton::clicked, this, &frmFlKord::btnAdd_Click);
    connect(btnDel, &QPushButton::clicked, this, &frmFlKord::btnDel_Click);
    connect(btn_Back, &QPushButton::clicked, this, &frmFlKord::btn_Back_Click);
    connect(btn_Vor, &QPushButton::clicked, this, &frmFlKord::btn_Vor_Click);
    connect(btnCheck, &QPushButton::clicked, this, &frmFlKord::btnCheck_Click);
    connect(btnHelp, &QPushButton::clicked, this, &frmFlKord::btnHelp_Click);
    connect(btnEnd, &QPushButton::clicked, this, &frmFlKord::btnEnd_Click);
    // A row the user picks in the grid is marked on the map.
    connect(TblPoly, &table::DBGrid::rowChosen, this, [this](int row) {
        vb::ignoreErrors([&] { Dt->setCurrentRow(row); });
        Dt_Reposition();
    });
    // A vertex typed into the grid (or moved with the arrow keys) is stored
    // row by row: the area's texture follows it.
    connect(Dt, &dao::DataControl::rowChanged, this, [this] { scheduleFollow(); });
    connect(Dt, &dao::DataControl::rowInserted, this, [this] { scheduleFollow(); });
    connect(Dt, &dao::DataControl::rowRemoved, this, [this] { scheduleFollow(); });
    // A vertex typed and left in its cell is stored before another command
    // runs, not when that command's own window takes the keyboard.
    ui::storeTypingBeforeCommands(this, [this] { storeTyping(); });
}

namespace {

// The point table's vertices: the rows before the end mark.
std::vector<QPoint> vertexRowsOf(const QString& table)
{
    std::vector<QPoint> rows = entries::pointRows(table);
    rows.resize(size_t(entries::vertexCount(rows)));
    return rows;
}

}  // namespace

void frmFlKord::noteVertices()
{
    laidForKnown_ = vb::ignoreErrors([&] { laidFor_ = vertexRowsOf(Dt->RecordSource()); });
}

bool frmFlKord::followVertices()
{
    if (following_ || !::Map.loaded())
        return false;
    std::vector<QPoint> now;
    if (!vb::ignoreErrors([&] { now = vertexRowsOf(Dt->RecordSource()); }))
        return false;
    if (laidForKnown_ && now == laidFor_)
        return false;
    const QScopedValueRollback<bool> busy(following_, true);
    laidFor_ = std::move(now);
    laidForKnown_ = true;
    // The edited entry itself, whatever row the editor's steps left current
    // and whichever entry is active now: mode 3 stores the texture of its
    // outline as it now stands, in its own point table.
    atEditedEntry([] { vb::ignoreErrors([] { entries::Draw_Poly(false, 3); }); });
    return true;
}

void frmFlKord::setEditedEntry(const QString& bookmark)
{
    entryBookmark_ = bookmark;
    FlBz = 0;
    if (bookmark.isEmpty())
        return;
    // Read in place: the row current before stays current.
    dao::Recordset& rs = doc::rsMapData;
    QString current;
    vb::ignoreErrors([&] { current = rs.Bookmark(); });
    vb::ignoreErrors([&] {
        rs.setBookmark(bookmark);
        entries::Set_Groesse(FlBz);
    });
    if (!current.isEmpty() && current != bookmark)
        vb::ignoreErrors([&] { rs.setBookmark(current); });
}

bool frmFlKord::atEditedEntry(const std::function<void()>& fn)
{
    if (entryBookmark_.isEmpty())
        return false;
    const doc::CurrentRowGuard backToActive;
    dao::Recordset& rs = doc::rsMapData;
    bool own = false;
    vb::ignoreErrors([&] {
        rs.setBookmark(entryBookmark_);
        own = entries::namedPointTable(entries::textOf(rs.Fields("ID").Value()))
                  .compare(Dt->RecordSource(), Qt::CaseInsensitive) == 0;
    });
    if (own)
        fn();
    return own;
}

QString frmFlKord::editedEntryId()
{
    QString id;
    atEditedEntry([&] { vb::ignoreErrors([&] { id = entries::textOf(doc::rsMapData.Fields("ID").Value()); }); });
    return id;
}

void frmFlKord::scheduleFollow()
{
    if (followQueued_)
        return;
    followQueued_ = true;
    const QPointer<frmFlKord> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self && self->followQueued_)
            self->followNow();
    }, Qt::QueuedConnection);
}

void frmFlKord::followNow()
{
    followQueued_ = false;
    if (!repositioning_ && followVertices())
        redrawEdited();
}

void frmFlKord::storeTyping()
{
    const bool typed = TblPoly->storeEditing();
    if (typed || followQueued_)
        followNow();
}

void frmFlKord::redrawEdited()
{
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    atEditedEntry([] { vb::ignoreErrors([] { entries::Draw_Poly(true, 4); }); });
}

void frmFlKord::Form_Load()
{
    doc::ToolWindowForm::Form_Load();
    vb::ignoreErrors([] {
        ::Map->Line2->hide();
        ::Map->Line1->hide();
    });
    ::frmMDI->AForm = true;
    QString current;
    vb::ignoreErrors([&] { current = doc::rsMapData.Bookmark(); });
    setEditedEntry(current);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // At the corner of the window area, clear of the toolbar whose "Ok"
    // ends the correction.
    vb::ignoreErrors([this] { move(::frmMDI->mdiArea->mapToGlobal(QPoint(0, 0))); });
}

void frmFlKord::Form_Unload(int& Cancel)
{
    // A vertex typed last, with no row change after it, still takes the
    // texture along.
    followVertices();
    doc::ToolWindowForm::Form_Unload(Cancel);
    vb::ignoreErrors([] { doc::Show_ToolWindows(); });
    if (::Map.loaded()) {
        forms::Map& m = *::Map;
        m.FlKorr = false;
        m.imgRfLine->hide();
        m.Text2->hide();
    }
    // The label size goes back to the entry the editor was opened for, not
    // to whatever row is current now.
    if (FlBz > 0)
        atEditedEntry([this] { entries::Set_Groesse(FlBz); });
    if (::Map.loaded())
        ::Map->PolyAkt = false;
    stopCheck_ = true;
}

void frmFlKord::showGrid()
{
    TblPoly->show();
    TblPoly->ReBind();
    TblPoly->Refresh();
}

void frmFlKord::Dt_Reposition()
{
    if (!Repos || !::Map.loaded() || repositioning_)
        return;
    const QScopedValueRollback<bool> busy(repositioning_, true);
    forms::Map& m = *::Map;
    m.Neu = false;
    int xf = 0, yf = 0;
    const bool read = vb::ignoreErrors([&] {
        const dao::Recordset rs = Dt->recordset();
        xf = entries::int16Of(rs.Fields("xf").Value());
        yf = entries::int16Of(rs.Fields("yf").Value());
        // The vertex marked is the one a dropped marker moves.
        Lz = rs.Bookmark();
    });
    vb::ignoreErrors([&] {
        if (!read || m.HScroller->isHidden() || doc::nMapWidth <= 0)
            return;
        const int px = xf - 2;
        const gdi::PictureClip& clip = m.MapClip[m.kn];
        const int l = clip.ClipX, w = clip.ClipWidth, r = l + w;
        double v = 0;
        if (px < l + 20)
            v = (l - w / 2.0) / doc::nMapWidth * 100;
        else if (px > r - 20)
            v = (r + w / 2.0) / doc::nMapWidth * 100;
        else
            return;
        m.HScroller->setValue(std::clamp(int(std::nearbyint(v)), 0, 100));
    });
    if (m.imgBild->isVisible())
        m.imgBild->hide();
    if (read) {
        vb::ignoreErrors([&] {
            m.XCross = vb::CInt((xf - m.SX) / double(m.Bzf));
            m.YCross = vb::CInt((yf - m.SY) / double(m.Bzf));
        });
        m.imgRfLine->move(int(std::lround(m.XCross - m.imgRfLine->width() / 2.0)),
                          int(std::lround(m.YCross - m.imgRfLine->height() / 2.0)));
        m.imgRfLine->show();
    }
    // The texture is laid anew only for vertices that changed: a row change
    // alone rewrites nothing.
    followVertices();
    redrawEdited();
    m.Neu = false;
    // No pending events are run here: the texture just written tells the
    // grid of a changed table, and running that from inside the row's
    // handler chose the row again, without end.
}

void frmFlKord::btnAdd_Click()
{
    Repos = false;
    dao::Recordset rs = Dt->recordset();
    const int current = Dt->currentRow();
    if (!rs || current < 0)
        return;
    // The rows in memory; the table is rewritten from the insertion row on.
    std::vector<QPoint> rows;
    for (int i = 0; i < Dt->rowCount(); ++i) {
        rs.setBookmark(Dt->bookmarkAt(i));
        if (!vb::ignoreErrors([&] {
                rows.emplace_back(entries::int16Of(rs.Fields("xf").Value()),
                                  entries::int16Of(rs.Fields("yf").Value()));
            }))
            rows.emplace_back(0, 0);
    }
    // The vertices end at the first row left of x -1500 (the end mark); a
    // selected end mark or texture point counts as the last vertex, so the
    // new vertex always goes before the mark.
    int vertices = 0;
    while (vertices < int(rows.size()) && rows[size_t(vertices)].x() >= -1500)
        ++vertices;
    const int last = vertices - 1;
    const int selected = std::min(current, last);
    const int neighbour = selected == last ? selected - 1 : selected + 1;
    if (selected < 0 || neighbour < 0) {
        vb::ignoreErrors([&] { rs.setBookmark(Dt->bookmarkAt(current)); });
        return;
    }
    const QPoint p1 = rows[size_t(selected)], p2 = rows[size_t(neighbour)];
    std::optional<int> xm = entries::midpoint16(p1.x(), p2.x());
    const std::optional<int> ym = entries::midpoint16(p1.y(), p2.y());
    if (!xm || !ym) {
        vb::MsgBox(vb::errorText(vb::err::Overflow), ui::vbExclamation, vb::LoadResString(25));
        // The vertex keeps the selected one's value where the sum overflowed.
        if (!xm)
            xm = p1.x();
    }
    const QPoint inserted(*xm, ym ? *ym : p1.y());
    const int at = selected == last ? selected : selected + 1;
    std::vector<QPoint> moved(rows.begin() + at, rows.end());
    moved.insert(moved.begin(), inserted);
    // One transaction: every later row moves down one and a row is appended.
    entries::writeAllOrNone([&] {
        for (int i = at; i < int(rows.size()); ++i) {
            rs.setBookmark(Dt->bookmarkAt(i));
            rs.Edit();
            rs.Fields("xf").setValue(moved[size_t(i - at)].x());
            rs.Fields("yf").setValue(moved[size_t(i - at)].y());
            rs.Update();
        }
        rs.AddNew();
        rs.Fields("xf").setValue(moved.back().x());
        rs.Fields("yf").setValue(moved.back().y());
        rs.Update();
    });
    entries::setTableDirty();
    entries::vertexCorrected();
    vb::ignoreErrors([&] { rs.setBookmark(Dt->bookmarkAt(at == selected ? selected + 1 : at)); });
    Repos = true;
    Dt_Reposition();
    vb::ignoreErrors([&] { Lz = rs.Bookmark(); });
}

void frmFlKord::btnDel_Click()
{
    entries::Poly_Punkt_Loeschen();
}

void frmFlKord::btn_Back_Click()
{
    dao::Recordset rs = Dt->recordset();
    if (!vb::ignoreErrors([&] {
            rs.MovePrevious();
            if (rs.Bof())
                rs.MoveFirst();
        }))
        vb::ignoreErrors([&] { rs.MoveFirst(); });
    Dt_Reposition();
}

void frmFlKord::btn_Vor_Click()
{
    dao::Recordset rs = Dt->recordset();
    auto mark = [&] { return entries::int16Of(rs.Fields("xf").Value()) < entries::kEndMarkBelow; };
    vb::ignoreErrors([&] {
        if (mark())
            rs.MoveFirst();
        rs.MoveNext();
        if (rs.Eof() || mark())
            rs.MoveFirst();
    });
    Dt_Reposition();
}

void frmFlKord::btnHelp_Click()
{
    vb::ignoreErrors([] { ::Show_Hilfe(QStringLiteral("Poly_Chge.htm#PolyCorr")); });
}

void frmFlKord::btnEnd_Click()
{
    ::frmFlKord.unload();
    vb::ignoreErrors([] { mapview::Show_Handles(0); });
    vb::ignoreErrors([] { mainwindow::Set_Toolbar(true, 0); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

bool frmFlKord::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TblPoly->view() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        int code = 0;
        // Esc is the window's (it closes, as in every tool window), never a
        // deletion: the fine-positioning mode may be left on by a text's
        // reference point, and a vertex would go without a word.
        switch (key->key()) {
        case Qt::Key_Delete: code = 46; break;
        case Qt::Key_Insert: code = 45; break;
        case Qt::Key_Left: code = 37; break;
        case Qt::Key_Up: code = 38; break;
        case Qt::Key_Right: code = 39; break;
        case Qt::Key_Down: code = 40; break;
        default: break;
        }
        if (code && TblPoly_KeyDown(code, 0))
            return true;
    }
    return doc::ToolWindowForm::eventFilter(watched, event);
}

bool frmFlKord::TblPoly_KeyDown(int keyCode, int shift)
{
    (void)shift;
    if (!::Map.loaded())
        return false;
    forms::Map& m = *::Map;
    if (!m.BezugPunkt) {
        // The grid's own deletion takes vertices only, never the end mark
        // of a textured area or a texture point after it.
        if (keyCode != 46)
            return false;
        vb::ignoreErrors([&] {
            const int row = Dt->currentRow();
            const int vertices = entries::vertexCount(entries::pointRows(Dt->RecordSource()));
            if (row >= 0 && row < vertices)
                Dt->recordset().Delete();
        });
        return true;
    }
    switch (keyCode) {
    case 46:
        entries::Poly_Punkt_Loeschen();
        return true;
    case 45:
        btnAdd_Click();
        return true;
    case 37:
    case 39:
    case 38:
    case 40: {
        if (m.imgRfLine->isHidden())
            return true;
        const bool horizontal = keyCode == 37 || keyCode == 39;
        const int step = keyCode == 37 || keyCode == 38 ? -1 : 1;
        vb::ignoreErrors([&] {
            dao::Recordset rs = Dt->recordset();
            const char* field = horizontal ? "xf" : "yf";
            const int value = entries::int16Of(rs.Fields(field).Value()) + step;
            rs.Edit();
            rs.Fields(field).setValue(value);
            rs.Update();
            entries::setTableDirty();
            entries::vertexCorrected();
        });
        m.imgRfLine->move(m.imgRfLine->pos() + (horizontal ? QPoint(step, 0) : QPoint(0, step)));
        return true;
    }
    default:
        return false;
    }
}

// --- the self-crossing check ----------------------------------------------

void frmFlKord::setStepping(bool on)
{
    for (QPushButton* b : {btn_Vor, btn_Back}) {
        b->setEnabled(on);
        b->setStyleSheet(on ? kRed : kIdleColour);
    }
}

void frmFlKord::btnCheck_Click()
{
    switch (check_) {
    case CheckState::Stepping:
        setStepping(false);
        vb::ignoreErrors([] { ::Map->Text2->show(); });
        btnCheck->setText(QStringLiteral("Prüfen"));
        check_ = CheckState::Idle;
        return;
    case CheckState::Running:
        // Ends the check after the start vertex under way.
        stopCheck_ = true;
        return;
    case CheckState::Idle:
        runCheck();
        return;
    }
}

void frmFlKord::runCheck()
{
    const QString id = editedEntryId();
    if (id.contains(QLatin1String("Lin"))) {
        closeCheck();
        return;
    }
    vb::ignoreErrors([] { ::Map->Text2->hide(); });
    Repos = false;
    dao::Recordset rs = Dt->recordset();
    std::vector<QPoint> rows;
    std::vector<QString> bookmarks;
    bool marked = false;
    const int count = Dt->rowCount();
    rows.reserve(size_t(count));
    bookmarks.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const QString bookmark = Dt->bookmarkAt(i);
        QPoint p;
        if (!vb::ignoreErrors([&] {
                rs.setBookmark(bookmark);
                p = QPoint(entries::int16Of(rs.Fields("xf").Value()), entries::int16Of(rs.Fields("yf").Value()));
            }))
            break;
        if (p.x() < entries::kEndMarkBelow) {
            marked = true;
            break;
        }
        rows.push_back(p);
        bookmarks.push_back(bookmark);
    }
    // Without an end mark the outline is not checked.
    if (!marked) {
        closeCheck();
        return;
    }
    ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
    QString progress;
    vb::ignoreErrors([&] {
        bar->setPanelText(1, QStringLiteral("Polygoneckpunkte: "));
        bar->setPanelText(3, QString());
    });
    btnCheck->setText(QStringLiteral("Stop"));
    // The other buttons wait while the check runs.
    for (QPushButton* b : {btnAdd, btnDel, btnHelp, btnEnd})
        b->setEnabled(false);
    check_ = CheckState::Running;
    stopCheck_ = false;
    QPointer<frmFlKord> self(this);
    entries::CrossingWalk walk;
    walk.rows = rows;
    walk.found = [&](int row) {
        vb::ignoreErrors([&] { rs.setBookmark(bookmarks[size_t(row)]); });
        ::Map->imgRfLine->show();
        Repos = true;
        Dt_Reposition();
        const int answer = vb::MsgBox(vb::LoadResString(1690), ui::vbYesNo + ui::vbQuestion,
                                      QStringLiteral("störender Polygoneckpunkt"));
        if (!self)
            return entries::CrossingAnswer::Stop;
        entries::CrossingAnswer result = entries::CrossingAnswer::Kept;
        if (answer == ui::vbYes) {
            const int before = Dt->rowCount();
            entries::Poly_Punkt_Loeschen();
            if (!self || !::frmFlKord.loaded())
                return entries::CrossingAnswer::Stop;
            if (Dt->rowCount() < before) {
                bookmarks.erase(bookmarks.begin() + row);
                result = entries::CrossingAnswer::Deleted;
            }
        }
        Repos = false;
        return result;
    };
    walk.started = [&] {
        progress += u'|';
        vb::ignoreErrors([&] { bar->setPanelText(3, progress); });
        QCoreApplication::processEvents();
        return self && !stopCheck_;
    };
    entries::walkCrossings(walk);
    if (!self)
        return;
    for (QPushButton* b : {btnAdd, btnDel, btnHelp, btnEnd})
        b->setEnabled(true);
    closeCheck();
}

void frmFlKord::closeCheck()
{
    vb::ignoreErrors([&] { Dt->recordset().MoveFirst(); });
    vb::ignoreErrors([] { ::Map->imgRfLine->show(); });
    Repos = true;
    Dt_Reposition();
    setStepping(true);
    check_ = CheckState::Stepping;
}

}  // namespace forms
