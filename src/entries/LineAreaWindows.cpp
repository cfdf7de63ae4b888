#include "entries/LineAreaWindows.h"

#include "document/EntryDatabase.h"
#include "entries/DeleteEntry.h"
#include "entries/LinesAreas.h"
#include "mainwindow/frmMDI.h"
#include "common/LineControl.h"
#include "mapview/Map.h"
#include "mapview/MapCoords.h"
#include "mapview/Redraw.h"
#include "platform/dao/DataControl.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/KeyArguments.h"
#include "platform/ui/MouseArguments.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/WindowKeyboard.h"
#include "table/Tbl.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace {

const bool lineAreaWindowsRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmFlKord, ::frmFlKord) &&
                        doc::registerToolWindowForm(doc::ToolWindow::frmFigurDraw, ::frmFigurDraw);

}  // namespace

namespace forms {

frmFigurDraw::frmFigurDraw()
    : doc::ToolWindowForm(QStringLiteral("frmFigurDraw"), QStringLiteral("Polygon zeichnen"))
{
    ui::giveHelpTopic(this, 190);
    (void)lineAreaWindowsRegistered;
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFocusPolicy(Qt::StrongFocus);
    resize(330, 150);
}

QString frmFigurDraw::instructionText(int polyDraw)
{
    if (polyDraw == 2)
        return vb::LoadResString(251);
    if (polyDraw == 1)
        return vb::LoadResString(263);
    return {};
}

void frmFigurDraw::Form_Load()
{
    doc::ToolWindowForm::Form_Load();
    Opening();
}

void frmFigurDraw::Opening()
{
    Tag.clear();
    entries::nFigDrawState = 0;
    vb::ignoreErrors([] {
        if (::Map.loaded())
            ::Map->Line2->hide();
    });
    vb::ignoreErrors([this] { show(); });
    vb::ignoreErrors([] {
        if (::Map.loaded())
            ui::setMousePointer(::Map.get(), ui::vbCrosshair);
    });
    vb::ignoreErrors([this] {
        ui::setFormLeft(this, 0);
        ui::setFormTop(this, 0);
        resize(width(), int(std::lround(2200 / ui::twipsPerPixelY(this))));
    });
    const int state = ::frmMDI->PolyDraw;
    text_ = instructionText(state);
    QString caption;
    if (state == 2)
        caption = vb::LoadResString(290);
    else if (state == 1)
        caption = vb::LoadResString(291);
    update();
    ::frmMDI->AForm = true;
    vb::ignoreErrors([] {
        if (::Map.loaded())
            ::Map->Line1->hide();
    });
    setWindowTitle(caption);
    // On top of every window, at (1, 1) pixels, its size kept, and clear of
    // the main window's title bar and menu bar.
    vb::ignoreErrors([this] {
        move(1, 1);
        ui::keepOnScreen(this);
    });
    entries::arrBezier.assign(11, QPoint());
    entries::nBezier = 0;
}

void frmFigurDraw::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter p(this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    p.setFont(font);
    const QFontMetrics fm(font);
    // The tab stop keeps the keys and what they do in two columns.
    int column = 0;
    const QStringList lines = text_.split(u'\n');
    for (const QString& line : lines)
        if (line.contains(u'\t'))
            column = std::max(column, fm.horizontalAdvance(line.section(u'\t', 0, 0)));
    column += fm.horizontalAdvance(QStringLiteral("  "));
    int y = fm.ascent() + 2;
    for (const QString& line : lines) {
        p.drawText(4, y, line.section(u'\t', 0, 0));
        if (line.contains(u'\t'))
            p.drawText(4 + column, y, line.section(u'\t', 1));
        y += fm.lineSpacing();
    }
}

void frmFigurDraw::keyPressEvent(QKeyEvent* event)
{
    int key = ui::vbKeyCode(event->key());
    // A close that a key asks for runs once the key has been handled: the
    // window must not go inside its own event.
    busy_ = true;
    Form_KeyDown(key, ui::vbShift(event->modifiers()));
    busy_ = false;
    event->accept();
}

void frmFigurDraw::Form_KeyDown(int& KeyCode, int Shift)
{
    forms::frmMDI& mdi = *::frmMDI;
    if (mdi.PolyDraw < 1) {
        closeWindow();
        return;
    }
    if (KeyCode == ui::vbKeyReturn) {
        KeyCode = 0;
        Finish_Drawing();
        return;
    }
    if (KeyCode != ui::vbKeyDelete)
        return;
    // strNeueTabelle may still name an entry finished earlier (while the
    // north arrow is placed, or before the first vertex): that one stays.
    if (!mdi.PolyNew || (mdi.PolyDraw != 1 && mdi.PolyDraw != 2))
        return;
    if (Shift == 2) {
        Tag = QStringLiteral("-1");
        KeyCode = 0;
        removeEntry();
    } else {
        // The entry is still being drawn: Enter and the close box finish it
        // (or drop it, saying why, when too few vertices are left), so no
        // draft is left behind.
        takeBackVertex();
    }
}

bool frmFigurDraw::draftPending()
{
    const forms::frmMDI& mdi = *::frmMDI;
    return mdi.PolyNew && (mdi.PolyDraw == 1 || mdi.PolyDraw == 2);
}

void frmFigurDraw::Finish_Drawing()
{
    if (Tag == QLatin1String("-1"))
        return;
    // Before the first vertex there is nothing to finish; a draft whose
    // vertices were all taken back is dropped with the reason.
    if (entries::nFigDrawState < 1 && !draftPending())
        return;
    int x = 0, y = 0;
    vb::ignoreErrors([&] { entries::Poly_Eingabe(1, x, y); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    // The finishing may have closed this window: only the default instance
    // is used from here on.
    if (::frmMDI->PolyDraw > 0 && ::frmFigurDraw.loaded())
        ::frmFigurDraw->closeWindow();
}

void frmFigurDraw::takeBackVertex()
{
    doc::WriteWithoutUndo noUndo;
    const QString table = entries::strNeueTabelle;
    vb::ignoreErrors([&] {
        if (!entries::isPointTableName(table))
            return;
        dao::Recordset rs = doc::dbMap.OpenRecordset(table, dao::dbOpenTable);
        if (rs.RecordCount() < 1)
            return;
        rs.MoveLast();
        rs.Delete();
        ::Tbl->Tag = QStringLiteral("Dirty");
        entries::nFigDrawState = rs.RecordCount();
        if (entries::nFigDrawState < 1)
            return;
        rs.MoveLast();
        forms::Map& m = *::Map;
        const int x1 = mapview::mapToWindow(rs.Fields("xf").Value().toInt(), m.SX, m.Bzf, mapview::Range::Long);
        const int y1 = mapview::mapToWindow(rs.Fields("yf").Value().toInt(), m.SY, m.Bzf, mapview::Range::Long);
        m.Line1->setPoints(float(x1), float(y1), m.Line1->X2, m.Line1->Y2);
    });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

void frmFigurDraw::removeEntry()
{
    // The row still marked "Entwurf" goes without a question, its point
    // table with it, and the drawing ends.
    const QString table = entries::strNeueTabelle;
    vb::ignoreErrors([&] {
        dao::Recordset& rs = doc::rsMapData;
        for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious()) {
            if (rs.Fields("ID").Value().toString().trimmed() != table)
                continue;
            if (rs.Fields("Eintrag").Value().toString() == QLatin1String("Entwurf")) {
                ::Map->Lesezeichen = rs.Bookmark();
                entries::Delete_Eintrag();
            }
            break;
        }
    });
    vb::ignoreErrors([&] { entries::Delete_Table(table); });
    if (::frmFigurDraw.loaded())
        ::frmFigurDraw->closeWindow();
}

void frmFigurDraw::closeWindow()
{
    if (closing_)
        return;
    if (busy_) {
        QMetaObject::invokeMethod(
            qApp,
            [] {
                if (::frmFigurDraw.loaded())
                    ::frmFigurDraw.unload();
            },
            Qt::QueuedConnection);
        return;
    }
    ::frmFigurDraw.unload();
}

void frmFigurDraw::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    (void)UnloadMode;
    // Closing finishes the entry as Enter does, unless it was finished or
    // taken back already; the finishing's own close is this one.
    closing_ = true;
    if (Tag != QLatin1String("-1") && ::frmMDI.loaded() && ::frmMDI->PolyDraw > 0)
        Finish_Drawing();
}

void frmFigurDraw::endDrawingState()
{
    entries::nFigDrawState = 0;
    if (!::frmMDI.loaded())
        return;  // at the program's end the main window may be gone first
    ::frmMDI->PolyDraw = -1;
    ::frmMDI->PolyNew = false;
    vb::ignoreErrors([] {
        if (!::Map.loaded())
            return;
        ::Map->Line1->hide();
        ui::setMousePointer(::Map.get(), ui::vbDefault);
    });
    vb::ignoreErrors([] { doc::Show_ToolWindows(); });
}

void frmFigurDraw::Form_Unload(int& Cancel)
{
    doc::ToolWindowForm::Form_Unload(Cancel);
    endDrawingState();
}

}  // namespace forms
