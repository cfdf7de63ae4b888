#include "entries/MoveEntries.h"

#include "common/StandardColours.h"
#include "common/ViewMapping.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "entries/LinesAreas.h"
#include "entries/ReferencePoint.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Figures.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/frmMoveObjects.h"
#include "platform/dao/DataControl.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace entries {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kOutsideMap = 5000;
const QString kTitle = QStringLiteral("Einträge verschieben");

bool dialogOpen()
{
    return ::frmMDI->MoveObjects() && ::frmMoveObjects.loaded();
}

// The user cancelled in an error message: the end steps follow.
struct Cancelled {};

// A moved point, and whether it lay on the fixed point (modes 2 and 3 keep it).
struct Moved {
    double x = 0;
    double y = 0;
    bool onFix = false;
};

class BulkMove {
public:
    BulkMove(float a, float b, int mode) : a_(a), b_(b), mode_(mode) {}

    void run(short& nMode);
    // One pass after the preparation; false when the mode ended it.
    bool onePass(bool preview)
    {
        short mode = short(mode_);
        if (dialogOpen())
            takeFixedPoint();
        if (!prepare(mode))
            return false;
        previewPass_ = preview;
        pass();
        return true;
    }

private:
    bool prepare(short& nMode);
    // The fixed-point entry of the open dialog, when it has one.
    void takeFixedPoint();
    void pass();
    // The writing pass in one transaction: Cancel in an error message keeps
    // what was written so far, a failure nobody was asked about undoes all.
    void applyingPass();
    void row();
    void showOrWrite(double x, double y, const Moved& to, const char* xField, const char* yField);
    void editPoints(const QString& name, const std::function<std::optional<QPoint>(int, int)>& moved);
    void pointTable(const QString& name);
    void figureTexture(const QString& id, double oldX, double oldY);
    Moved movePoint(double x, double y) const;
    void preview(double x, double y, const Moved& to);
    void arc(double x, double y);
    void checkInside(double value, int limit);
    void endSteps();
    // OK goes on after the failed statement, Cancel throws Cancelled.
    void failed(const vb::VbError& error);
    void guarded(const std::function<void()>& fn);
    void markDirty();

    float a_, b_;
    int mode_;
    forms::Map& m_ = *::Map;
    dao::Recordset& rs_ = doc::rsMapData;
    bool previewPass_ = true;
    double fx_ = 0, fy_ = 0;  // the fixed point
    double px_ = 0, py_ = 0;  // mode 2: the change of the distances
    double dehn_ = 0, bogen_ = 0;  // mode 3
    double x0_ = 0, y0_ = 0;  // the current row's position at the start
    QString eintrag_;  // of the row being moved, for the out-of-map message
    bool dirty_ = false;
};

double number(const QLineEdit* box)
{
    return forms::movedAmount(box);
}

void BulkMove::failed(const vb::VbError& error)
{
    vb::ignoreErrors([this] {
        if (rs_.EditMode() != 0)
            rs_.CancelUpdate();
    });
    const QString text = error.number() == kOutsideMap
                             ? eintrag_ + vb::LoadResString(761) + QLatin1Char('"')
                             : vb::Str(error.number()) + QStringLiteral(", ") + error.description();
    vb::nMsgAnswer =
        vb::MsgBox(text, ui::vbOKCancel + ui::vbQuestion, QStringLiteral("Fehler - Einträge verschieben"));
    if (vb::nMsgAnswer != ui::vbOK)
        throw Cancelled{};
}

void BulkMove::guarded(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const vb::VbError& e) {
        failed(e);
    }
}

void BulkMove::markDirty()
{
    if (!dirty_)
        setTableDirty();
    dirty_ = true;
}

Moved BulkMove::movePoint(double x, double y) const
{
    if (mode_ == 1)
        return {x + double(a_) * double(m_.Bzf), y + double(b_) * double(m_.Bzf)};
    const double dx = x - fx_, dy = y - fy_;
    if (dx == 0 && dy == 0)
        return {x, y, true};
    if (mode_ == 2)
        return {x + dx * px_, y + dy * py_};
    const double r = std::sqrt(dx * dx + dy * dy);
    float u = float(dx), v = float(dy);
    const double theta = Get_Polarwinkel(u, v) + bogen_;
    const double r1 = r + r * dehn_;
    return {r1 * std::sin(theta) + fx_, r1 * std::cos(theta) + fy_};
}

// Bounds of a reference point: error 5000 (OK takes it all the same).
void BulkMove::checkInside(double value, int limit)
{
    if (value < 0 || value > limit)
        failed(vb::VbError(kOutsideMap, QStringLiteral("außerhalb der Karte")));
}

void BulkMove::preview(double x, double y, const Moved& to)
{
    gdi::Surface& s = m_.surface();
    const double bzf = m_.Bzf;
    auto wx = [&](double p) { return (p - m_.SX) / bzf; };
    auto wy = [&](double q) { return (q - m_.SY) / bzf; };
    s.setForeColor(common::standardColour(12));
    s.setDrawWidth(1);
    if (mode_ == 3)
        arc(x, y);
    else
        s.Line(wx(x), wy(y), wx(to.x), wy(to.y));
    s.setDrawWidth(3);
    s.PSet(wx(to.x), wy(to.y));
}

// The spiral from the old place to the new: one point per window pixel of
// arc at most, only where the window shows it, each run of shown points
// drawn as one polyline. A spiral that cannot meet the window is left out
// at once. A turn by 0 or a new distance of 0 has no spiral: the end point
// alone shows the move.
void BulkMove::arc(double x, double y)
{
    const double dx = x - fx_, dy = y - fy_;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double r1 = r + r * dehn_;
    if (bogen_ == 0 || r1 == 0)
        return;
    gdi::Surface& s = m_.surface();
    const double bzf = m_.Bzf;
    const QSize size = s.pixelSize();
    // The shown part in map pixels, and the nearest and farthest distance of
    // its points from the fixed point.
    const double left = m_.SX, top = m_.SY, right = left + size.width() * bzf, bottom = top + size.height() * bzf;
    const double nx = std::clamp(fx_, left, right) - fx_, ny = std::clamp(fy_, top, bottom) - fy_;
    const double fxFar = std::max(std::abs(left - fx_), std::abs(right - fx_));
    const double fyFar = std::max(std::abs(top - fy_), std::abs(bottom - fy_));
    if (std::max(r, r1) < std::sqrt(nx * nx + ny * ny) || std::min(r, r1) > std::sqrt(fxFar * fxFar + fyFar * fyFar))
        return;
    const double step = std::max(1.0, bzf) / std::abs(r1);
    const double steps = std::floor(std::abs(bogen_) / step);
    if (steps > 1e7)
        return;
    const double dir = bogen_ < 0 ? -1.0 : 1.0;
    const double radial = (r1 - r) / std::max(1.0, steps);
    float u = float(dx), v = float(dy);
    const double theta0 = Get_Polarwinkel(u, v);
    // Turning by complex multiplication keeps the walk cheap.
    const double cs = std::cos(step * dir), sn = std::sin(step * dir);
    double su = std::sin(theta0), cv = std::cos(theta0);
    QVector<QPoint> run;
    auto flush = [&] {
        if (run.size() == 1)
            s.PSet(run[0].x(), run[0].y());
        else if (run.size() > 1) {
            // A polyline leaves out its last pixel.
            s.Polyline(run);
            s.PSet(run.back().x(), run.back().y());
        }
        run.clear();
    };
    for (double i = 0; i <= steps; ++i) {
        const double ri = r + radial * i;
        const double px = (ri * su + fx_ - m_.SX) / bzf;
        const double py = (ri * cv + fy_ - m_.SY) / bzf;
        if (px >= 0 && py >= 0 && px < size.width() && py < size.height()) {
            const QPoint p(static_cast<int>(px), static_cast<int>(py));
            if (run.isEmpty() || run.back() != p)
                run.append(p);
        } else {
            flush();
        }
        const double nsu = su * cs + cv * sn;
        cv = cv * cs - su * sn;
        su = nsu;
    }
    flush();
}

// Walks a point table's rows, its marker left out; `moved` gives a row's new
// place, or nothing to leave it.
void BulkMove::editPoints(const QString& name, const std::function<std::optional<QPoint>(int, int)>& moved)
{
    dao::Recordset points;
    guarded([&] { points = doc::dbMap.OpenRecordset(name); });
    if (!points)
        return;
    for (guarded([&] { points.MoveFirst(); }); !points.Eof(); points.MoveNext()) {
        guarded([&] {
            const int xf = points.Fields("xf").Value().toInt();
            if (xf < -15000)
                return;
            const std::optional<QPoint> to = moved(xf, points.Fields("yf").Value().toInt());
            if (!to)
                return;
            points.Edit();
            points.Fields("xf") = to->x();
            points.Fields("yf") = to->y();
            points.Update();
            markDirty();
        });
    }
    vb::ignoreErrors([&] { points.Close(); });
}

void BulkMove::pointTable(const QString& name)
{
    editPoints(name, [&](int xf, int yf) -> std::optional<QPoint> {
        const Moved to = movePoint(xf, yf);
        if (to.onFix && mode_ == 2)
            return std::nullopt;
        if (previewPass_) {
            preview(xf, yf, to);
            return std::nullopt;
        }
        return QPoint(vb::CInt(to.x), vb::CInt(to.y));
    });
}

// A figure keeps its size and shape: the hatch stored in its table goes with
// its reference point, by the whole map pixels the stored point moved.
void BulkMove::figureTexture(const QString& id, double oldX, double oldY)
{
    const QString name = mapview::figureTableName(id, true);
    int dx = 0, dy = 0;
    bool exists = false;
    vb::ignoreErrors([&] {
        dx = vb::CInt(rs_.Fields("Xmap").Value().toDouble() - oldX);
        dy = vb::CInt(rs_.Fields("Ymap").Value().toDouble() - oldY);
        exists = doc::dbMap.TableExists(name);
    });
    if (!exists || (dx == 0 && dy == 0))
        return;
    editPoints(name, [&](int xf, int yf) -> std::optional<QPoint> {
        return QPoint(vb::CInt(double(xf) + dx), vb::CInt(double(yf) + dy));
    });
}

// The preview pass draws the move; the applying pass writes the point.
void BulkMove::showOrWrite(double x, double y, const Moved& to, const char* xField, const char* yField)
{
    if (previewPass_) {
        preview(x, y, to);
        return;
    }
    guarded([&] {
        rs_.Edit();
        rs_.Fields(xField) = float(to.x);
        rs_.Fields(yField) = float(to.y);
        rs_.Update();
        markDirty();
    });
}

void BulkMove::row()
{
    int typ = 0;
    QString id;
    guarded([&] {
        typ = rs_.Fields("Typ").Value().toInt();
        id = rs_.Fields("ID").Value().toString();
        eintrag_ = rs_.Fields("Eintrag").Value().toString();
    });
    const int kind = doc::typKind(typ);
    if (kind == doc::TypMassstab || kind == doc::TypGitter)
        return;
    // The grid's header keeps codes in its reference point.
    if (kind != 17) {
        double x = 0, y = 0;
        guarded([&] {
            x = rs_.Fields("Xmap").Value().toDouble();
            y = rs_.Fields("Ymap").Value().toDouble();
        });
        const Moved to = movePoint(x, y);
        if (to.onFix)
            return;
        checkInside(to.x, doc::nMapWidth);
        checkInside(to.y, doc::nMapHeight);
        showOrWrite(x, y, to, "Xmap", "Ymap");
        if (kind == 4 || kind == 40) {
            pointTable(polyTableName(id));
            return;
        }
        if (kind >= 20 && kind <= 24 && !previewPass_)
            figureTexture(id, x, y);
        if (kind == 16 || (kind >= 20 && kind <= 25))
            return;
    }
    double xl = 0, yl = 0;
    guarded([&] {
        xl = rs_.Fields("Xline").Value().toDouble();
        yl = rs_.Fields("Yline").Value().toDouble();
    });
    if (xl <= 1)
        return;
    const Moved to = movePoint(xl, yl);
    if (to.onFix && mode_ == 2)
        return;
    showOrWrite(xl, yl, to, "Xline", "Yline");
}

void BulkMove::pass()
{
    doc::CurrentRowGuard keepCurrentRow;
    guarded([&] {
        if (::Tbl.loaded())
            rs_ = ::Tbl->Data1->recordset();
    });
    if (rs_.RecordCount() <= 1)
        return;
    ui::setMousePointer(&m_, ui::vbHourglass);
    ui::setScreenMousePointer(ui::vbHourglass);
    rs_.MoveFirst();
    rs_.MoveNext();
    m_.surface().setDrawWidth(1);
    dirty_ = false;
    for (; !rs_.Eof(); rs_.MoveNext()) {
        row();
        if (!previewPass_ && detail::afterAppliedRow)
            detail::afterAppliedRow();
    }
    ui::setMousePointer(&m_, ui::vbDefault);
    ui::setScreenMousePointer(ui::vbDefault);
    m_.update();
}

void BulkMove::applyingPass()
{
    dao::Database& db = doc::dbMap;
    const bool inTransaction = vb::ignoreErrors([&] { db.BeginTrans(); });
    previewPass_ = false;
    try {
        pass();
    } catch (const Cancelled&) {
        if (inTransaction)
            vb::ignoreErrors([&] { db.CommitTrans(); });
        throw;
    } catch (...) {
        vb::ignoreErrors([&] {
            if (rs_.EditMode() != 0)
                rs_.CancelUpdate();
        });
        if (inTransaction)
            vb::ignoreErrors([&] { db.Rollback(); });
        ui::setMousePointer(&m_, ui::vbDefault);
        ui::setScreenMousePointer(ui::vbDefault);
        throw;
    }
    if (inTransaction)
        vb::ignoreErrors([&] { db.CommitTrans(); });
}

bool BulkMove::prepare(short& nMode)
{
    gdi::Surface& s = m_.surface();
    forms::frmMoveObjects* dialog = dialogOpen() ? ::frmMoveObjects.get() : nullptr;
    auto showAmounts = [&] {
        if (dialog) {
            dialog->txtBildbr->setText(vb::Format(a_, QStringLiteral("###0.0")));
            dialog->txtBildho->setText(vb::Format(b_, QStringLiteral("###0.0")));
        }
    };
    switch (mode_) {
    case 1:
        showAmounts();
        s.setDrawStyle(gdi::DrawStyle::Dot);
        return true;
    case 2:
        px_ = double(a_) / 100 - 1;
        py_ = double(b_) / 100 - 1;
        showAmounts();
        s.setDrawStyle(gdi::DrawStyle::Dot);
        s.setDrawMode(gdi::DrawMode::NotXorPen);
        return true;
    case 3: {
        if (std::floor(x0_) == fx_ && std::floor(y0_) == fy_) {
            vb::MsgBox(vb::LoadResString(753), ui::vbInformation, kTitle);
            m_.Text2->hide();
            return false;
        }
        float dx0 = float(x0_ - fx_), dy0 = float(y0_ - fy_);
        float dx1 = float(double(a_) - fx_), dy1 = float(double(b_) - fy_);
        bogen_ = Get_Polarwinkel(dx1, dy1) - Get_Polarwinkel(dx0, dy0);
        const double r0 = std::sqrt(double(dx0) * dx0 + double(dy0) * dy0);
        dehn_ = (std::sqrt(double(dx1) * dx1 + double(dy1) * dy1) - r0) / r0;
        if (dialog) {
            dialog->Dehn = dehn_;
            dialog->Bogen = bogen_;
            // The box holds percent; Dehn stays a fraction. Both boxes keep
            // the decimal point of their opening texts ("10.0", "5.0").
            dialog->txtDehn->setText(vb::Format(dehn_ * 100, QStringLiteral("#####0.00"), QLocale::c()));
            dialog->txtWinkel->setText(vb::Format(180 * bogen_ / kPi, QStringLiteral("#####0.0"), QLocale::c()));
        }
        s.setDrawMode(gdi::DrawMode::NotXorPen);
        return true;
    }
    default:
        if (dialog) {
            dehn_ = dialog->Dehn != 0 ? dialog->Dehn : number(dialog->txtDehn) / 100;
            bogen_ = dialog->Bogen != 0 ? dialog->Bogen : number(dialog->txtWinkel) * kPi / 180;
        }
        mode_ = 3;
        nMode = 3;
        return true;
    }
}

void BulkMove::endSteps()
{
    gdi::Surface& s = m_.surface();
    vb::ignoreErrors([&] {
        s.setDrawStyle(gdi::DrawStyle::Solid);
        s.setDrawWidth(1);
    });
    vb::ignoreErrors([&] { m_.Text2->hide(); });
    vb::ignoreErrors([] { mainwindow::Set_Toolbar(true, 0); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    vb::ignoreErrors([&] { rs_.MoveLast(); });
    if (dialogOpen()) {
        vb::ignoreErrors([] { ::frmMoveObjects->show(); });
        if (::frmMoveObjects->XFix > 0)
            vb::ignoreErrors([] { ::frmMoveObjects->ShowFixPunkt(); });
    }
    ui::setMousePointer(&m_, ui::vbDefault);
    ui::setScreenMousePointer(ui::vbDefault);
}

void BulkMove::takeFixedPoint()
{
    forms::frmMoveObjects& dialog = *::frmMoveObjects;
    if (dialog.XFix > 0)
        guarded([&] {
            dialog.ShowFixPunkt();
            fx_ = vb::CInt(rs_.Fields("Xmap").Value().toDouble());
            fy_ = vb::CInt(rs_.Fields("Ymap").Value().toDouble());
        });
}

void BulkMove::run(short& nMode)
{
    // The move is the undo record's command: "Rückgängig" and the window's
    // "Zurücksetzen" take back the same copy, which a later "Sichern" keeps.
    // A move answered No (or given up) leaves the record before it.
    doc::UndoOfferScope undo;
    try {
        guarded([&] {
            x0_ = rs_.Fields("Xmap").Value().toDouble();
            y0_ = rs_.Fields("Ymap").Value().toDouble();
        });
        guarded([] {
            doc::Close_Tabelle(0);
            doc::Open_Tabelle(1);
            doc::offerUndo(moveAllUndoCommand());
        });
        guarded([] { mapview::Redraw_Map(); });
        if (dialogOpen()) {
            ::frmMoveObjects->hide();
            takeFixedPoint();
        }
        if (prepare(nMode)) {
            previewPass_ = true;
            pass();
            vb::nMsgAnswer = vb::MsgBox(vb::LoadResString(755), ui::vbYesNo + ui::vbQuestion, kTitle);
            if (vb::nMsgAnswer == ui::vbYes)
                applyingPass();
        }
    } catch (const Cancelled&) {
    } catch (const vb::VbError& e) {
        // A failure outside the guarded steps (walking the table) ends the move.
        vb::ignoreErrors([&] { failed(e); });
    }
    endSteps();
}

}  // namespace

QString moveAllUndoCommand()
{
    return QStringLiteral("Alle verschieben");
}

double Get_Polarwinkel(float& u, float& v)
{
    if (v > 0)
        return std::atan(double(u) / double(v));
    if (v < 0) {
        if (u > 0)
            return std::atan(double(u) / double(v)) + kPi;
        if (u < 0)
            return std::atan(double(u) / double(v)) - kPi;
        return kPi;  // u = 0, a negative zero included
    }
    if (u > 0)
        return kPi / 2;
    if (u < 0)
        return -kPi / 2;
    return 0;
}

namespace detail {

std::function<void()> afterAppliedRow;

void movePass(float a, float b, int nMode, bool preview)
{
    try {
        BulkMove(a, b, nMode).onePass(preview);
    } catch (const Cancelled&) {
    }
}

}  // namespace detail

void Move_Eintraege(float& a, float& b, short& nMode)
{
    // Only the four modes define new positions; any other writes nothing.
    if (nMode < 1 || nMode > 4 || !::Map.loaded())
        return;
    BulkMove(a, b, nMode).run(nMode);
    // The in-place controls are gone with the move: their hints ("Feinpositionierung"
    // of the dragged text box and the like) no longer apply. The next pointer
    // move over the map writes its own.
    vb::ignoreErrors([] {
        ::frmMDI->InfoBar->clearEntryPanels();
        ::frmMDI->InfoBar->Tag.clear();
    });
}

}  // namespace entries
