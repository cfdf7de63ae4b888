#include "entries/LinesAreas.h"

#include "document/EntryDatabase.h"
#include "entries/DeleteEntry.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/LineEnds.h"
#include "entries/LinePath.h"
#include "entries/Palette.h"
#include "entries/PointTables.h"
#include "entries/PolyClip.h"
#include "entries/PropertyWindows.h"
#include "mainwindow/frmMDI.h"
#include "mapview/EntryRegions.h"
#include "mapview/Figures.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/RedrawQuestions.h"
#include "platform/dao/DaoError.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QRegularExpression>

#include <functional>

#include <cmath>
#include <cstdlib>

namespace entries {

bool bAreaRedraw = false;

namespace {
const bool linesAreasRegistered = vb::registerSharedState([] {
    bAreaRedraw = false;
    strPunkttabelle.clear();
    strNeueTabelle.clear();
    rsPunkte = dao::Recordset();
    arrPunkte.clear();
    nPunkte = 0;
    arrBezier.clear();
    nBezier = 0;
    nLinienStil = 0;
    bPolyClosed = false;
    bPLine = false;
    bPArea = false;
    arrAktivPunkte.clear();
});

using vb::CR;

// Raised when a polygon, polyline or region call of the drawing fails.
constexpr int kErrDrawing = 5000;

QString errorTitle(int number)
{
    return vb::LoadResString(87) + QLatin1Char(' ') + QString::number(number) + vb::LoadResString(3);
}

void closePoints()
{
    vb::ignoreErrors([] {
        if (rsPunkte && rsPunkte.isOpen())
            rsPunkte.Close();
    });
}

std::span<const QPoint> drawnPoints()
{
    if (nPunkte <= 0 || nPunkte + 1 > int(arrPunkte.size()))
        return {};
    return std::span<const QPoint>(arrPunkte.data() + 1, size_t(nPunkte));
}

void check(bool drawn)
{
    if (!drawn)
        vb::raise(kErrDrawing, vb::LoadResString(634));
}

// Where the call goes after a failure of the vertex loading or the drawing.
enum class Failure { Retry, Return };

class PolyRenderer {
public:
    PolyRenderer(bool aktiv, int modus) : aktiv_(aktiv), modus_(modus), m_(*::Map), s_(m_.surface()) {}

    int run();

private:
    void prepare();
    template <typename F>
    void prepStep(F&& body);
    void repairRow();
    void load();
    void areaPath();
    void fillAndBody();
    void textureSegments();
    void outline();
    void linePath();
    void corridorRegion();
    void activeMarks();
    void endStep();
    Failure failed(const vb::VbError& e);
    void askDeletion(const vb::VbError& e);
    void askAbort(const vb::VbError& e, int number, const QString& text);
    void askCloseArea();

    bool aktiv_;
    int modus_;
    forms::Map& m_;
    gdi::Surface& s_;
    dao::Recordset rs_;

    int w_ = 0, h_ = 0;
    QString id_, eintrag_, bookmark_, name_;
    std::optional<LineEndCode> ends_;
    int typ_ = 0;
    int xline_ = 1;
    int penWidth_ = 1;
    bool inactive_ = false;
    bool isArea_ = false;  // for the closing edge
    bool outside_ = false;  // a vertex lay outside the window
    int tableVertices_ = 0;
    std::shared_ptr<const PointTableData> table_;
    bool retry_ = true;
    QString lastError_;  // the last failure passed over in this call
    gdi::VbColor linePen_ = 0;
    int lineMode_ = gdi::DrawMode::CopyPen;
};

template <typename F>
void PolyRenderer::prepStep(F&& body)
{
    try {
        body();
    } catch (const vb::VbError& e) {
        lastError_ = e.description();
        if (e.number() == dao::err::NoCurrentRecord) {
            vb::ignoreErrors([&] { rs_.setBookmark(m_.Lesezeichen); });
            return;
        }
        repairRow();
    }
}

// After a failure of the preparation: a width of 0 or less (or none) becomes
// 2, a style without a value 1. A stored style is kept, whatever its value:
// 0 and the negative codes are fills and transparent styles.
void PolyRenderer::repairRow()
{
    auto repair = [&](const char* field, bool (*needs)(const QVariant&), int value) {
        vb::ignoreErrors([&] {
            if (!needs(rs_.Fields(field).Value()))
                return;
            rs_.Edit();
            rs_.Fields(field).setValue(value);
            rs_.Update();
            setTableDirty();
        });
    };
    repair("Xline", [](const QVariant& v) { return !v.isValid() || v.isNull() || v.toInt() <= 0; }, 2);
    repair("Yline", [](const QVariant& v) { return !v.isValid() || v.isNull(); }, 1);
}

void PolyRenderer::prepare()
{
    bPolyClosed = false;
    const QSize size = s_.pixelSize();
    w_ = size.width();
    h_ = size.height();
    prepStep([&] {
        if (::Tbl.loaded())
            doc::rsMapData = ::Tbl->Data1->recordset();
        rs_ = doc::rsMapData;
        bookmark_ = rs_.Bookmark();
        id_ = textOf(rs_.Fields("ID").Value()).trimmed();
    });
    inactive_ = id_.startsWith(u'-');
    name_ = polyTableName(id_);
    ends_ = lineEndCode(id_);
    isArea_ = name_.contains(QLatin1String("Fl"));
    prepStep([&] { eintrag_ = textOf(rs_.Fields("Eintrag").Value()); });
    prepStep([&] { typ_ = int16Of(rs_.Fields("Typ").Value()); });
    prepStep([&] { nLinienStil = int16Of(rs_.Fields("Yline").Value()); });
    bPolyClosed = typ_ == 40;
    prepStep([&] { xline_ = int16Of(rs_.Fields("Xline").Value()); });
    penWidth_ = std::max(1, vb::nearestInt(xline_ / double(m_.Bzf)));
    s_.setDrawWidth(penWidth_);
    strPunkttabelle = name_;
}

// The vertices in window pixels: clipped to the window in modes 1 and 2,
// all of them in modes 3 and 4.
void PolyRenderer::load()
{
    table_ = readPointTable(strPunkttabelle);
    const std::vector<QPoint>& vertices = table_->vertices;
    tableVertices_ = int(vertices.size());
    const double z = m_.Bzf;
    const int sx = m_.SX, sy = m_.SY;
    auto window = [&](QPoint p) { return QPoint(vb::nearestInt((p.x() - sx) / z), vb::nearestInt((p.y() - sy) / z)); };
    std::vector<QPoint> points;
    points.reserve(vertices.size() + 8);
    points.emplace_back();
    if (modus_ > 2) {
        for (const QPoint& v : vertices)
            points.push_back(window(v));
        outside_ = false;
    } else {
        VertexClipper clip(w_, h_, points);
        for (const QPoint& v : vertices)
            clip.add(window(v));
        // The closing edge of an area is clipped like the others, so that
        // the clipped area fills the window as the whole one would.
        if (isArea_ && !frmMDI->PolyNew && clip.outside() && !vertices.empty()) {
            clip.add(window(vertices.front()));
            if (points.size() > 2 && points.back() == points[1])
                points.pop_back();
        }
        outside_ = clip.outside();
    }
    nPunkte = int(points.size()) - 1;
    arrPunkte = std::move(points);
}

int PolyRenderer::run()
{
    prepare();
    for (;;) {
        try {
            load();
            break;
        } catch (const vb::VbError& e) {
            if (failed(e) == Failure::Return)
                return modus_;
        }
    }
    try {
        if (nPunkte <= 1) {
            endStep();
            return modus_;
        }
        s_.setDrawWidth(penWidth_);
        strPunkttabelle = name_;
        if (frmMDI->PolyNew && eintrag_.trimmed() == QLatin1String("Entwurf")) {
            // The entry being entered: an open line in the colour window's
            // fore colour (black for white), for lines and areas alike.
            const int vg = ::frmFarb.loaded() ? ::frmFarb->VG : nFarbeVG;
            nRgbVG = arrPalette(vg);
            if (nRgbVG == gdi::vbRGB(255, 255, 255))
                nRgbVG = 0;
            nLinienStil = 1;
            linePath();
        } else if (name_.contains(QLatin1String("Fl")) || !name_.contains(QLatin1String("Lin"))) {
            areaPath();
        } else {
            linePath();
        }
    } catch (const vb::VbError& e) {
        failed(e);
        return modus_;
    }
    return modus_;
}

// --- areas -------------------------------------------------------------------

void PolyRenderer::areaPath()
{
    if (modus_ == 4) {
        activeMarks();
        return;
    }
    bRahmen = nRA >= 0;
    if (std::abs(nRA) >= 100) {
        nRA = short(nRA % 100);
        if (nRA > 15)
            nRA = -1;
    }
    s_.setForeColor(bRahmen ? nRgbRA : nRgbVG);
    if (nLinienStil == 0) {
        endStep();
        return;
    }
    fillAndBody();
    if (inactive_)
        modus_ = 2;
    // From here on a failing step is passed over without a message.
    auto areaRegion = [&] {
        if (!bPolyClosed)
            return gdi::CreatePolygonRgn(drawnPoints());
        s_.BeginPath();
        s_.PolyBezier(arrBezier);
        s_.EndPath();
        return s_.PathToRegion();
    };
    if (modus_ == 1)
        vb::ignoreErrors([&] { mapview::Add_EntryRegion(areaRegion(), bookmark_); });
    if (modus_ == 3) {
        // The texture is computed into the table, not drawn: the caller redraws.
        vb::ignoreErrors([&] {
            const gdi::Region region = areaRegion();
            QRect box;
            for (const QPoint& p : drawnPoints())
                box = box.united(QRect(p, QSize(1, 1)));
            if (bPolyClosed)  // a curve stays within its control points
                for (int i = 0; i < nBezier && i < int(arrBezier.size()); ++i)
                    box = box.united(QRect(arrBezier[size_t(i)], QSize(1, 1)));
            int x1 = box.left(), y1 = box.top(), x2 = box.right(), y2 = box.bottom();
            mapview::Textur_Berechnen(region, x1, y1, x2, y2, nLinienStil, QStringLiteral("Map"));
        });
    } else {
        vb::ignoreErrors([&] { textureSegments(); });
    }
    vb::ignoreErrors([&] { outline(); });
    s_.setForeColor(nRgbVG);
    if (aktiv_)
        activeMarks();
    else if (nPunkte >= 3 || tableVertices_ >= 3)
        // An area with enough vertices of which the window shows too few
        // (one edge across the window) is not offered for deletion.
        endStep();
    else
        activeMarks();
}

void PolyRenderer::fillAndBody()
{
    const int stil = nLinienStil;
    s_.setFillStyle(gdi::FillStyle::Solid);
    bool body = true;
    std::function<void()> after;
    if (stil == -1) {
        s_.setForeColor(nRgbHG);
        s_.setFillColor(nRgbHG);
        s_.setDrawMode(gdi::DrawMode::MaskPen);
    } else if (stil == -8) {
        s_.setForeColor(nRgbVG);
        s_.setFillColor(nRgbVG);
        s_.setDrawMode(nRgbVG == 0 ? gdi::DrawMode::NotXorPen : gdi::DrawMode::MaskPen);
    } else if (stil < 0) {
        if (modus_ == 2 && aktiv_) {
            body = false;
            s_.setFillStyle(gdi::FillStyle::Transparent);
        } else {
            s_.setDrawMode(gdi::DrawMode::MaskPen);
            s_.setForeColor(nRgbHG);
            s_.setFillColor(nRgbHG);
            after = [&] {
                s_.setDrawMode(gdi::DrawMode::NotXorPen);
                s_.setForeColor(nRgbVG);
            };
        }
    } else if (stil == 1) {
        s_.setForeColor(nRgbVG);
        s_.setFillColor(nRgbHG);
        s_.setDrawMode(gdi::DrawMode::CopyPen);
    } else if (stil == 8) {
        s_.setDrawMode(gdi::DrawMode::CopyPen);
        s_.setFillColor(nRgbVG);
    } else {
        s_.setDrawMode(gdi::DrawMode::CopyPen);
        if (!bRahmen)
            s_.setForeColor(nRgbHG);
        s_.setFillColor(nRgbHG);
        s_.setDrawWidth(1);
        after = [&] {
            s_.setDrawWidth(penWidth_);
            s_.setForeColor(nRgbVG);
        };
    }
    if (bPolyClosed) {
        // The outline and the hit region use the curve even when the fill is
        // left out.
        Make_Bezierpunkte();
    }
    if (body) {
        if (bPolyClosed) {
            s_.setForeColor(bRahmen ? nRgbRA : s_.FillColor());
            s_.BeginPath();
            s_.PolyBezier(arrBezier);
            s_.EndPath();
            s_.StrokeAndFillPath();
        } else {
            check(s_.Polygon(drawnPoints()));
        }
    }
    if (after)
        after();
}

void PolyRenderer::textureSegments()
{
    const std::vector<QPoint>& rows = table_->texture;
    const double z = m_.Bzf;
    auto window = [&](QPoint p) { return QPoint(vb::nearestInt((p.x() - m_.SX) / z), vb::nearestInt((p.y() - m_.SY) / z)); };
    for (size_t i = 0; i + 1 < rows.size(); i += 2) {
        QPoint p1 = window(rows[i]), p2 = window(rows[i + 1]);
        if (outside_ && !clipSegment(p1, p2, w_, h_))
            continue;
        if (nLinienStil < 0)
            s_.Line(p1.x(), p1.y(), p2.x(), p2.y(), s_.FillColor());
        s_.Line(p1.x(), p1.y(), p2.x(), p2.y(), s_.ForeColor());
    }
}

void PolyRenderer::outline()
{
    s_.setFillStyle(gdi::FillStyle::Transparent);
    s_.setDrawMode(gdi::DrawMode::CopyPen);
    if (!bRahmen)
        return;
    s_.setForeColor(nRgbRA);
    if (bPolyClosed) {
        s_.BeginPath();
        s_.PolyBezier(arrBezier);
        s_.EndPath();
        s_.StrokePath();
    } else {
        check(s_.Polygon(drawnPoints()));
    }
}

// --- lines -------------------------------------------------------------------

void PolyRenderer::linePath()
{
    linePen_ = nRgbVG;
    lineMode_ = nLinienStil < 0 ? gdi::DrawMode::NotXorPen : gdi::DrawMode::CopyPen;
    s_.setForeColor(linePen_);
    s_.setDrawMode(lineMode_);
    if (std::abs(nLinienStil) > 6 || std::abs(nLinienStil) < 1)
        nLinienStil = 1;
    int style = std::abs(nLinienStil) - 1;
    s_.setDrawStyle(style);
    const std::span<const QPoint> points = drawnPoints();
    if (bPolyClosed || (penWidth_ > 1 && style != gdi::DrawStyle::Solid) || (bRahmen && nRgbVG != nRgbRA)) {
        if (modus_ != 4) {
            LinePathRow row;
            row.typ = typ_;
            row.yline = nLinienStil;
            row.eintrag = eintrag_;
            Draw_LinienPfad(s_, style, row);
            s_.setDrawStyle(gdi::DrawStyle::Solid);
        }
    } else if (frmMDI->PolyNew) {
        s_.setDrawWidth(3);
        s_.setDrawMode(gdi::DrawMode::CopyPen);
        s_.Polyline(points);
        s_.setDrawWidth(1);
        s_.setDrawMode(gdi::DrawMode::NotXorPen);
        s_.Polyline(points);
    } else if (modus_ != 4) {
        check(s_.Polyline(points));
    }
    if (ends_) {
        s_.setForeColor(linePen_);
        s_.setDrawMode(lineMode_);
        Draw_LineEnds(s_, *ends_, points, m_.Bzf);
    }
    if (inactive_)
        modus_ = 2;
    if (modus_ == 1)
        corridorRegion();
    if (aktiv_) {
        activeMarks();
        return;
    }
    m_.PolyAkt = false;
    s_.setDrawStyle(gdi::DrawStyle::Solid);
    strPunkttabelle = name_;
    endStep();
}

// The band between the line and a copy of it shifted up (segments more across
// than down) or right by the stroke width + 10; the first vertex follows the
// segment to the second.
void PolyRenderer::corridorRegion()
{
    const int d = m_.DrawBreite + 10;
    const int n = nPunkte;
    std::vector<QPoint> band(arrPunkte.begin() + 1, arrPunkte.begin() + 1 + n);
    for (int i = n; i >= 1; --i) {
        const QPoint v = arrPunkte[size_t(i)];
        const QPoint from = i > 1 ? arrPunkte[size_t(i - 1)] : arrPunkte[2];
        const bool across = std::abs(v.x() - from.x()) > std::abs(v.y() - from.y());
        band.push_back(across ? QPoint(v.x(), v.y() - d) : QPoint(v.x() + d, v.y()));
    }
    mapview::Add_EntryRegion(gdi::CreatePolygonRgn(band), bookmark_);
}

// --- marks, questions, end ---------------------------------------------------

void PolyRenderer::activeMarks()
{
    s_.setDrawMode(gdi::DrawMode::NotXorPen);
    for (const QPoint& p : drawnPoints())
        s_.Line(p.x() - 2, p.y() - 2, p.x() + 2, p.y() + 2, 0, gdi::LineBox::BF);
    arrAktivPunkte.assign(arrPunkte.begin(), arrPunkte.begin() + 1 + nPunkte);
    strPunkttabelle = name_;
    Polykorr_Region();
    m_.PolyAkt = true;
    if (frmMDI->PolyNew || frmMDI->FlchKord() || nPunkte >= 3 || strPunkttabelle.contains(QLatin1String("Li"))) {
        endStep();
        return;
    }
    askCloseArea();
    endStep();
}

void PolyRenderer::askCloseArea()
{
    const QString text = lastError_ + CR + name_ + CR + vb::LoadResString(376) + CR + vb::LoadResString(140) +
                         vb::LoadResString(144);
    const QString title = vb::LoadResString(377);
    if (modus_ == 1) {
        const QString bookmark = bookmark_;
        mapview::redrawQuestions().add({bookmark, mapview::RankDeletion, [text, title, bookmark] {
                                            mapview::QuestionOutcome out;
                                            if (vb::MsgBox(text, ui::vbYesNo, title) == ui::vbYes)
                                                out.redraw = mapview::deleteEntryRow(bookmark);
                                            return out;
                                        }});
        return;
    }
    if (vb::MsgBox(text, ui::vbYesNo, title) != ui::vbYes)
        return;
    closePoints();
    m_.lblShape->show();
    m_.PolyAkt = false;
    bAreaRedraw = true;
    m_.BezugPunkt = false;
    m_.Lesezeichen = bookmark_;
    Delete_Eintrag();
    m_.imgRfLine->hide();
    bAreaRedraw = true;
}

void PolyRenderer::endStep()
{
    closePoints();
    s_.setDrawStyle(gdi::DrawStyle::Solid);
    s_.setFillStyle(gdi::FillStyle::Transparent);
    s_.setDrawMode(gdi::DrawMode::CopyPen);
}

Failure PolyRenderer::failed(const vb::VbError& e)
{
    // The drawing state goes back to its defaults also after a failure, so
    // that the rows drawn after this one are not drawn inverted.
    endStep();
    switch (e.number()) {
    case dao::err::TableNotFound:
    case dao::err::NoCurrentRecord:
        // The entry being drawn before its first vertex: its point table is
        // there and empty, which is no damage to repair.
        if (e.number() == dao::err::NoCurrentRecord && eintrag_.trimmed() == QLatin1String("Entwurf")) {
            bool exists = false;
            vb::ignoreErrors([&] { exists = doc::dbMap.TableExists(strPunkttabelle); });
            if (exists)
                return Failure::Return;
        }
        if (typ_ != 4) {
            // A smoothed row without its vertices ends the walk silently.
            bAreaRedraw = true;
            return Failure::Return;
        }
        if (retry_ && eintrag_ == QLatin1String("Entwurf") && !strNeueTabelle.isEmpty()) {
            retry_ = false;
            strPunkttabelle = strNeueTabelle;
            return Failure::Retry;
        }
        askDeletion(e);
        return Failure::Return;
    case vb::err::Overflow:
        askAbort(e, 2097, strPunkttabelle + CR + vb::LoadResString(10) + e.description() + CR +
                              QStringLiteral("Prozedur abbrechen?"));
        return Failure::Return;
    case kErrDrawing:
        askAbort(e, 2098, vb::LoadResString(634) + CR + QStringLiteral("Prozedur abbrechen?"));
        return Failure::Return;
    default:
        askDeletion(e);
        return Failure::Return;
    }
}

QString deletionText(const QString& name, const QString& id, const vb::VbError& e)
{
    return name + CR + id + CR + e.description() + vb::LoadResString(289);
}

void PolyRenderer::askDeletion(const vb::VbError& e)
{
    const QString text = deletionText(strPunkttabelle, id_, e);
    if (modus_ == 1) {
        const QString bookmark = bookmark_;
        mapview::redrawQuestions().add({bookmark, mapview::RankDeletion, [text, bookmark] {
                                            mapview::QuestionOutcome out;
                                            if (vb::MsgBox(text, ui::vbYesNo + ui::vbQuestion, errorTitle(2099)) ==
                                                ui::vbYes)
                                                out.redraw = mapview::deleteEntryRow(bookmark);
                                            return out;
                                        }});
        return;
    }
    m_.Text2->Tag = QStringLiteral("Text2");
    m_.Lesezeichen = bookmark_;
    if (vb::MsgBox(text, ui::vbYesNo + ui::vbQuestion, errorTitle(2099)) == ui::vbYes)
        Delete_Eintrag();
    bAreaRedraw = true;
}

void PolyRenderer::askAbort(const vb::VbError& e, int number, const QString& text)
{
    const QString deletion = deletionText(strPunkttabelle, id_, e);
    if (modus_ == 1) {
        const QString bookmark = bookmark_;
        mapview::redrawQuestions().add({bookmark, mapview::RankDeletion, [text, number, deletion, bookmark] {
                                            mapview::QuestionOutcome out;
                                            if (vb::MsgBoxEscaping(text, ui::vbYesNo + ui::vbQuestion,
                                                                   errorTitle(number), ui::vbYes) == ui::vbYes) {
                                                out.stop = true;
                                                return out;
                                            }
                                            if (vb::MsgBox(deletion, ui::vbYesNo + ui::vbQuestion,
                                                           errorTitle(2099)) == ui::vbYes)
                                                out.redraw = mapview::deleteEntryRow(bookmark);
                                            return out;
                                        }});
        return;
    }
    // "Prozedur abbrechen?": Esc breaks off as "Ja" does, and asks no deletion.
    if (vb::MsgBoxEscaping(text, ui::vbYesNo + ui::vbQuestion, errorTitle(number), ui::vbYes) == ui::vbYes) {
        bAreaRedraw = true;
        return;
    }
    askDeletion(e);
}

}  // namespace

QString polyTableName(const QString& id)
{
    QString name = id.trimmed();
    if (name.startsWith(u'-'))
        name.remove(0, 1);
    const qsizetype cut = name.indexOf(u'-', 1);
    if (cut > 0)
        name = name.left(cut).trimmed();
    return name;
}

QString Get_PolyTabelle()
{
    return polyTableName(textOf(doc::rsMapData.Fields("ID").Value()));
}

bool isPointTableName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^(Linie|Flaeche|Figur)[0-9]+$"));
    return pattern.match(name).hasMatch();
}

QString namedPointTable(const QString& id)
{
    QString name = id.trimmed();
    if (name.startsWith(u'-'))
        name = name.mid(1).trimmed();
    static const QRegularExpression lead(QStringLiteral("^((?:Linie|Flaeche|Figur)[0-9]+)(?![0-9A-Za-z_])"));
    const QRegularExpressionMatch m = lead.match(name);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString assignmentTarget(const QString& id)
{
    const qsizetype mark = id.indexOf(u'>', 1);
    return mark < 0 ? QString() : id.mid(mark + 1);
}

bool pointTableNamed(const QString& table)
{
    // Read straight from the file, whatever row the shared recordset stands on.
    dao::Recordset rs = doc::dbMap.OpenRecordset(QStringLiteral("SELECT ID FROM MapData"), dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant id = rs.Fields(0).Value();
        if (!id.isNull() && namedPointTable(id.toString()).compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int Draw_Poly(bool bAktiv, int nModus)
{
    if (!::Map.loaded())
        return nModus;
    const int modus = PolyRenderer(bAktiv, nModus).run();
    // The flag ends the walk of the full redraw that is drawing this row
    // (mode 1). Drawn outside it (an activation whose question was answered
    // "Nein", a window's change), it must not end the next redraw's walk at
    // the first line or area, leaving every entry after it undrawn and
    // deaf to presses.
    if (nModus != 1)
        bAreaRedraw = false;
    // Drawn outside the full redraw (a colour, a style, the active marks),
    // the entry is shown at once, not with the next repaint of the window;
    // the full redraw (mode 1) shows its rows together when it ends.
    if (nModus != 1)
        ::Map->update();
    return modus;
}

void Polykorr_Region()
{
    forms::Map& m = *::Map;
    gdi::Surface& s = m.surface();
    closePoints();
    int minX = s.pixelSize().width(), minY = s.pixelSize().height(), maxX = 0, maxY = 0;
    gdi::Region region = gdi::CreateRectRgn(-10, -10, -10, -10);
    // A failing step asks whether to go on; Cancel leaves what was built.
    auto step = [](const std::function<void()>& body) {
        try {
            body();
            return true;
        } catch (const vb::VbError& e) {
            return vb::MsgBox(e.description(), ui::vbOKCancel + ui::vbExclamation,
                              QStringLiteral("Fehler: Polykorr_Region")) != ui::vbCancel;
        }
    };
    bool goOn = step([&] {
        strPunkttabelle = Get_PolyTabelle();
        if (strPunkttabelle.contains(QLatin1String("Li"))) {
            bPLine = true;
            bPArea = false;
        } else if (strPunkttabelle.contains(QLatin1String("Fl"))) {
            bPArea = true;
            bPLine = false;
        }
    });
    goOn = goOn && step([&] {
        rsPunkte = doc::dbMap.OpenRecordset(strPunkttabelle, dao::dbOpenTable);
        rsPunkte.MoveFirst();
    });
    mapview::Delete_Regions();
    nPunkte = 0;
    if (goOn) {
        step([&] {
            const dao::Field xf = rsPunkte.Fields("xf");
            const dao::Field yf = rsPunkte.Fields("yf");
            for (; !rsPunkte.Eof(); rsPunkte.MoveNext()) {
                const int x = int16Of(xf.Value());
                if (x < -15000)
                    break;
                const int px = vb::nearestInt((x - m.SX) / double(m.Bzf));
                const int py = vb::nearestInt((int16Of(yf.Value()) - m.SY) / double(m.Bzf));
                if (s.PtVisible(px, py))
                    region = gdi::CombineRgn(region, gdi::CreateRectRgn(px - 5, py - 5, px + 5, py + 5),
                                             gdi::RGN_XOR);
                minX = std::min(minX, px);
                minY = std::min(minY, py);
                maxX = std::max(maxX, px);
                maxY = std::max(maxY, py);
                ++nPunkte;
            }
        });
    }
    mapview::Reset_RegionUnion(region);
    minX -= 10;
    minY -= 10;
    maxX += 10;
    maxY += 10;
    nRgbVG = arrPalette(nVG);
    // While the vertex editor is open the outline has no selection frame:
    // every vertex it moves would leave the frame of the outline before
    // standing on the map, and its handles would move the whole outline.
    if (::frmFlKord.loaded())
        return;
    const struct {
        int index, left, top, sampleX, sampleY;
    } handles[] = {{0, minX - 10, minY - 10, minX, minY},
                   {2, maxX + 10, minY - 10, maxX, minY},
                   {4, maxX + 10, maxY + 10, maxX, maxY},
                   {6, minX - 10, maxY + 10, minX, maxY}};
    for (int i : {1, 3, 5, 7})
        m.lblHandle[size_t(i)]->hide();
    for (const auto& h : handles) {
        QLabel* handle = m.lblHandle[size_t(h.index)];
        handle->setGeometry(h.left, h.top, mapview::kHandleSize, mapview::kHandleSize);
        // Pointer 5 on the corners tells the handles' press and the drag
        // feedback that they frame a line or area.
        ui::setMousePointer(handle, ui::vbSizePointer);
        // The complement of the picture under the sample point; black where
        // the point lies outside the window.
        const gdi::VbColor under = s.Point(h.sampleX, h.sampleY);
        const QColor colour = under < 0 ? QColor(Qt::black) : QColor(255 - (under & 0xff), 255 - ((under >> 8) & 0xff),
                                                                      255 - ((under >> 16) & 0xff));
        mapview::setHandleColour(handle, colour);
        handle->show();
        handle->setEnabled(true);
        handle->raise();
    }
    Draw_HandleRahmen();
}

void Draw_HandleRahmen()
{
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    gdi::Surface& s = m.surface();
    const QLabel* h0 = m.lblHandle[0];
    const QLabel* h4 = m.lblHandle[4];
    const int x1 = h0->x() + h0->width(), y1 = h0->y() + h0->height();
    const int x2 = h4->x(), y2 = h4->y();
    vb::ignoreErrors([&] {
        s.setFillStyle(gdi::FillStyle::Transparent);
        s.setDrawMode(gdi::DrawMode::CopyPen);
        s.setDrawWidth(3);
        s.Line(x1, y1, x2, y2, s.ForeColor(), gdi::LineBox::B);
    });
    vb::ignoreErrors([&] {
        s.setDrawMode(gdi::DrawMode::NotXorPen);
        s.setDrawWidth(1);
        s.Line(x1, y1, x2, y2, s.ForeColor(), gdi::LineBox::B);
    });
    vb::ignoreErrors([&] { s.setDrawMode(gdi::DrawMode::CopyPen); });
}

}  // namespace entries
