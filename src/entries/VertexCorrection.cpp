// The vertex correction of lines and areas from outside the vertex editor:
// opening and closing it, the search for the vertex under a press, the
// deletion of the current vertex, and the moving of a whole line or area.
#include "entries/VertexCorrection.h"

#include "coordinates/MetricGrid.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/DeleteEntry.h"
#include "entries/FieldValues.h"
#include "entries/GotoEntry.h"
#include "entries/LineAreaWindows.h"
#include "entries/LinesAreas.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/dao/DataControl.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/MousePointer.h"
#include "table/Tbl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace entries {

int vertexCount(std::span<const QPoint> rows)
{
    const auto end =
        std::find_if(rows.begin(), rows.end(), [](const QPoint& p) { return p.x() < kEndMarkBelow; });
    return int(end - rows.begin());
}

std::optional<int> nearestVertex(std::span<const QPoint> rows, int mx, int my)
{
    constexpr int kTolerance = 9;
    const int n = vertexCount(rows);
    int best = -1;
    int bestDistance = kTolerance + 1;
    for (int i = 0; i < n; ++i) {
        const int d = std::max(std::abs(rows[size_t(i)].x() - mx), std::abs(rows[size_t(i)].y() - my));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    if (best < 0)
        return std::nullopt;
    return best;
}

std::optional<int> midpoint16(int a, int b)
{
    const int sum = a + b;
    if (sum < std::numeric_limits<std::int16_t>::min() || sum > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return int(std::nearbyint(sum / 2.0));
}

namespace {

bool segmentsMeet(const std::array<QPoint, 5>& p)
{
    // Segments that share a point have overlapping boxes; the box test saves
    // the division for nearly every pair of a long outline.
    if (std::max(p[1].x(), p[2].x()) < std::min(p[3].x(), p[4].x()) ||
        std::max(p[3].x(), p[4].x()) < std::min(p[1].x(), p[2].x()) ||
        std::max(p[1].y(), p[2].y()) < std::min(p[3].y(), p[4].y()) ||
        std::max(p[3].y(), p[4].y()) < std::min(p[1].y(), p[2].y()))
        return false;
    float xs = 0, ys = 0;
    return coordinates::Get_Schnittpunkt(float(p[1].x()), float(p[1].y()), float(p[2].x()), float(p[2].y()),
                                         float(p[3].x()), float(p[3].y()), float(p[4].x()), float(p[4].y()), xs,
                                         ys);
}

}  // namespace

void walkCrossings(CrossingWalk& walk)
{
    std::vector<QPoint>& rows = walk.rows;
    const int n = int(rows.size());
    // The rows carry an identity so the walk can return to its start vertex
    // after deletions.
    std::vector<int> ids(rows.size());
    for (size_t k = 0; k < ids.size(); ++k)
        ids[k] = int(k);
    int c = 0;
    // The end mark stands right after the vertex rows.
    auto atMark = [&] { return c >= int(rows.size()); };
    std::array<QPoint, 5> p{};
    // Runs the test on the pair read; false when the check is to stop.
    auto test = [&]() -> bool {
        if (!segmentsMeet(p))
            return true;
        const CrossingAnswer answer = walk.found ? walk.found(c) : CrossingAnswer::Kept;
        if (answer == CrossingAnswer::Stop)
            return false;
        if (answer == CrossingAnswer::Deleted) {
            rows.erase(rows.begin() + c);
            ids.erase(ids.begin() + c);
            if (c >= int(rows.size()) || rows[size_t(c)].x() < -1500)
                --c;
            if (c < 0)
                return false;
        }
        return true;
    };
    for (int i = 1; i <= n; ++i) {
        if (c < 0 || atMark())
            return;
        const int start = ids[size_t(c)];
        for (int k = 1; k <= 4; ++k, ++c) {
            if (atMark())
                return;
            p[size_t(k)] = rows[size_t(c)];
        }
        --c;
        if (!test())
            return;
        for (;;) {
            p[3] = p[4];
            ++c;
            if (atMark()) {
                if (i > 1) {
                    c = 0;
                    p[4] = rows[0];
                    if (!test())
                        return;
                }
                break;
            }
            p[4] = rows[size_t(c)];
            if (!test())
                return;
        }
        const auto back = std::find(ids.begin(), ids.end(), start);
        if (back == ids.end())
            return;
        c = int(back - ids.begin()) + 1;
        if (walk.started && !walk.started())
            return;
    }
}

int correctionKind(const QString& id)
{
    if (id.contains(QLatin1String("Li")))
        return 1;
    return id.contains(QLatin1String("Fl")) ? 2 : 0;
}

// Read apart from the editor's own record set so that its current row stays put.
std::vector<QPoint> pointRows(const QString& table)
{
    dao::Recordset rs = doc::dbMap.OpenRecordset(table, dao::dbOpenTable);
    std::vector<QPoint> rows;
    rows.reserve(size_t(std::max(0, rs.RecordCount())));
    const dao::Field xf = rs.Fields("xf");
    const dao::Field yf = rs.Fields("yf");
    for (; !rs.Eof(); rs.MoveNext())
        rows.emplace_back(int16Of(xf.Value()), int16Of(yf.Value()));
    rs.Close();
    return rows;
}

namespace {

// An entry that can be corrected: a line or area, marked or not.
bool isLineOrArea(int typ)
{
    return doc::isPolyKind(doc::unmarkTyp(typ));
}

// Opens the editor on the line or area of the entry table's current row.
void openEditor(int nArt)
{
    dao::Recordset& rs = doc::rsMapData;
    vb::ignoreErrors([&] {
        ui::MenuItem* title = nArt == 1 ? ::frmMDI->mnuLnTitle : ::frmMDI->mnuFlTitle;
        title->setChecked(int16Of(rs.Fields("Größe").Value()) > 0);
    });
    vb::ignoreErrors([&] { strPunkttabelle = polyTableName(textOf(rs.Fields("ID").Value())); });
    forms::frmFlKord& editor = *::frmFlKord;
    vb::ignoreErrors([&] { editor.setEditedEntry(rs.Bookmark()); });
    vb::ignoreErrors([&] { editor.Dt->setDatabaseName(doc::strMdbPath); });
    vb::ignoreErrors([&] {
        editor.setWindowTitle(strPunkttabelle + QStringLiteral(" Korrektur"));
        editor.Dt->setRecordSource(strPunkttabelle);
    });
    vb::ignoreErrors([&] {
        editor.show();
        editor.showGrid();
    });
    ::Map->FlKorr = true;
    // The selection frame belongs to the outline before the correction:
    // the editor's moves would leave it standing where nothing is. The
    // redraw had painted it onto the map, so the map is drawn again, with
    // the edited outline and its vertex marks, as a chosen vertex draws it.
    vb::ignoreErrors([] { mapview::Show_Handles(0); });
    const QString edited = rs.Bookmark();
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    vb::ignoreErrors([&] {
        rs.setBookmark(edited);
        entries::Draw_Poly(true, 4);
    });
    editor.Repos = false;
    vb::ignoreErrors([&] { editor.Dt->Refresh(); });
    vb::ignoreErrors([&] { editor.Lz = editor.Dt->recordset().Bookmark(); });
    editor.noteVertices();
}

// Makes the line or area whose point table `name` names the current row of
// the entry table: the current row when it is that entry, else the first
// such row, which becomes the active entry. False when no line or area has
// that point table: the name is left over from another entry, and the
// current row may be anything (a scale bar, a text).
bool toNamedEntry(const QString& name)
{
    const QString table = polyTableName(name);
    dao::Recordset& rs = doc::rsMapData;
    const auto named = [&] {
        return isLineOrArea(int16Of(rs.Fields("Typ").Value())) &&
               polyTableName(textOf(rs.Fields("ID").Value())).compare(table, Qt::CaseInsensitive) == 0;
    };
    bool current = false;
    vb::ignoreErrors([&] { current = !rs.Eof() && !rs.Bof() && named(); });
    if (current)
        return true;
    QString found;
    vb::ignoreErrors([&] {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (named()) {
                found = rs.Bookmark();
                break;
            }
    });
    if (found.isEmpty())
        return false;
    vb::ignoreErrors([&] { rs.setBookmark(found); });
    vb::ignoreErrors([] { Goto_Eintrag(); });
    vb::ignoreErrors([&] { rs.setBookmark(found); });
    return true;
}

}  // namespace

void Poly_Korrektur(int nArt)
{
    doc::CurrentRowGuard keepCurrentRow;
    if (::Map->FlKorr) {
        // A correction whose editor never opened ends here too.
        if (::frmFlKord.loaded())
            ::frmFlKord.unload();
        ::Map->FlKorr = false;
        return;
    }
    const QString kind = nArt == 1 ? QStringLiteral("Linie") : QStringLiteral("Flaeche");
    QString title = nArt == 1 ? QStringLiteral("Linie") : QStringLiteral("Fläche");
    vb::Steps step(2100, ui::vbOKCancel + ui::vbExclamation);
    step.withText([](const vb::VbError& e) { return vb::LoadResString(10) + e.description(); })
        .withTitle(vb::errorReportTitle(2100) + vb::LoadResString(3));
    if (::frmFlKord.loaded())
        ::frmFlKord->Repos = true;
    ::Map->Neu = false;
    dao::Recordset& rs = doc::rsMapData;
    if (!strPunkttabelle.contains(kind) || !toNamedEntry(strPunkttabelle)) {
        bool offered = false;
        bool chosen = false;
        if (!step([] {
                if (::Tbl.loaded())
                    ::Tbl->DBGrid1->setVisible(true);
            }))
            return;
        if (!step([&] { rs.MoveFirst(); }))
            return;
        while (!chosen) {
            bool atEnd = true;
            if (!step([&] { atEnd = rs.Eof(); }))
                return;
            if (atEnd)
                break;
            bool offer = false;
            QString eintrag;
            // Texts assigned to a line or area carry its name in their ID
            // too: only lines and areas themselves are offered.
            if (!step([&] {
                    offer = textOf(rs.Fields("ID").Value()).contains(kind) &&
                            isLineOrArea(int16Of(rs.Fields("Typ").Value()));
                    if (offer)
                        eintrag = textOf(rs.Fields("Eintrag").Value());
                }))
                return;
            if (offer) {
                const QString bookmark = rs.Bookmark();
                step([] { Goto_Eintrag(); });
                step([&] { rs.setBookmark(bookmark); });
                offered = true;
                title = vb::LoadResString(nArt == 1 ? 268 : 257);
                const int answer = vb::MsgBox(eintrag + vb::LoadResString(nArt == 1 ? 267 : 256),
                                              ui::vbYesNoCancel + ui::vbQuestion, title);
                if (answer == ui::vbCancel)
                    return;
                if (answer == ui::vbYes) {
                    chosen = true;
                    break;
                }
            }
            if (!step([&] { rs.MoveNext(); }))
                return;
        }
        if (!chosen) {
            // The walk ended past the last row: back to the active entry, so
            // that what follows reads a row.
            vb::ignoreErrors([&] { rs.setBookmark(::Map->Lesezeichen); });
            const int text = nArt == 1 ? (offered ? 270 : 269) : (offered ? 261 : 260);
            vb::MsgBox(vb::LoadResString(text), ui::vbOKOnly + ui::vbInformation, title);
            return;
        }
    }
    openEditor(nArt);
}

namespace {

void Poly_Punkt_Suchen_body(forms::frmFlKord& editor, int x, int y)
{
    forms::Map& m = *::Map;
    editor.show();
    editor.raise();
    editor.Repos = false;
    editor.Dt->Refresh();
    const int mx = vb::CInt(x * double(m.Bzf) + m.SX);
    const int my = vb::CInt(y * double(m.Bzf) + m.SY);
    const std::optional<int> hit = nearestVertex(pointRows(editor.Dt->RecordSource()), mx, my);
    if (!hit)
        return;
    dao::Recordset rs = editor.Dt->recordset();
    rs.setBookmark(editor.Dt->bookmarkAt(*hit));
    const int xf = int16Of(rs.Fields("xf").Value());
    const int yf = int16Of(rs.Fields("yf").Value());
    QWidget* marker = m.imgRfLine;
    marker->move(int(std::lround((xf - m.SX) / double(m.Bzf) - marker->width() / 2.0)),
                 int(std::lround((yf - m.SY) / double(m.Bzf) - marker->height() / 2.0)));
    marker->show();
    editor.Lz = rs.Bookmark();
}

}  // namespace

void Poly_Punkt_Suchen(int x, int y)
{
    std::optional<vb::VbError> failure;
    {
        ui::setScreenMousePointer(ui::vbHourglass);
        ui::setMousePointer(::Map.get(), ui::vbHourglass);
        failure = vb::attempt([&] {
            if (!::frmFlKord.loaded())
                vb::raise(vb::err::ObjectNotSet);
            Poly_Punkt_Suchen_body(*::frmFlKord, x, y);
        });
    }
    if (failure) {
        const int answer = vb::MsgBox(failure->description() + vb::LoadResString(420),
                                      ui::vbOKCancel + ui::vbExclamation,
                                      vb::errorReportTitle(421) + vb::LoadResString(421));
        if (answer == ui::vbOK) {
            vb::ignoreErrors([] {
                strPunkttabelle = textOf(doc::rsMapData.Fields("ID").Value());
                if (const int kind = correctionKind(strPunkttabelle))
                    Poly_Korrektur(kind);
            });
            ::Map->FlKorr = false;
        }
    }
    ui::setScreenMousePointer(ui::vbDefault);
    ui::setMousePointer(::Map.get(), ui::vbDefault);
    if (::frmFlKord.loaded())
        ::frmFlKord->Repos = true;
}

void Poly_Punkt_Loeschen()
{
    if (!::frmFlKord.loaded())
        return;
    forms::frmFlKord& editor = *::frmFlKord;
    QString lastError;
    auto step = [&](const std::function<void()>& fn) {
        if (const std::optional<vb::VbError> e = vb::attempt(fn))
            lastError = e->description();
    };
    dao::Recordset rs;
    std::vector<QPoint> rows;
    step([&] {
        rs = editor.Dt->recordset();
        rows = pointRows(editor.Dt->RecordSource());
    });
    const int vertices = vertexCount(rows);
    // The end mark and the texture points after it are no vertices: deleting
    // the mark would turn every texture point into one.
    const int current = editor.Dt->currentRow();
    if (current < 0 || current >= vertices)
        return;
    step([&] {
        rs.Delete();
        setTableDirty();
        vertexCorrected();
    });
    editor.Repos = false;
    step([&] {
        rs.MoveNext();
        if (rs.Eof() || int16Of(rs.Fields("xf").Value()) < -1500)
            rs.MovePrevious();
    });
    editor.Repos = true;
    step([&] { editor.Dt_Reposition(); });
    if (::frmMDI->PolyDraw > 1)
        return;
    // Only the vertices count: the texture rows of an area are no corners.
    const int n = vertices - 1;
    int text = 0, title = 0;
    if (n < 2) {
        text = 374;
        title = 375;
    } else if (n == 2) {
        const QString id = editor.editedEntryId();
        if (id.contains(QLatin1String("Lin")))
            return;
        text = 376;
        title = 377;
    } else {
        return;
    }
    const QString cr(QChar(13));
    const QString prompt = lastError + cr + editor.Dt->RecordSource() + cr + vb::LoadResString(text) + cr +
                           vb::LoadResString(140) + vb::LoadResString(144);
    if (vb::MsgBox(prompt, ui::vbYesNo, vb::LoadResString(title)) != ui::vbYes)
        return;
    // The entry asked about goes, not whatever entry is active by now: made
    // the active one, or, when another one was, deleted as exactly that row.
    if (!::frmFlKord.loaded() || !::frmFlKord->atEditedEntry([] {}))
        return;
    const QString edited = ::frmFlKord->editedEntry();
    const bool wasActive = edited == ::Map->Lesezeichen;
    vb::ignoreErrors([] { rsPunkte.Close(); });
    vb::ignoreErrors([] { ::frmFlKord.unload(); });
    ::Map->Lesezeichen = edited;
    vb::ignoreErrors([&] { deleteEntry(wasActive ? DeleteTarget::Active : DeleteTarget::Row); });
}

void Poly_Verschieben(int nModus)
{
    forms::Map& m = *::Map;
    vb::ignoreErrors([] { rsPunkte.Close(); });
    strPunkttabelle = Get_PolyTabelle();
    if (!vb::ignoreErrors([] { rsPunkte = doc::dbMap.OpenRecordset(strPunkttabelle, dao::dbOpenTable); }))
        return;
    const double z = m.Bzf;
    auto toMap = [](double v) { return std::nearbyint(v); };
    int dX = 0, dY = 0;
    vb::ignoreErrors([&] {
        const QPoint first = arrPunkte.at(1);
        const double x0 = int16Of(rsPunkte.Fields("xf").Value());
        const double y0 = int16Of(rsPunkte.Fields("yf").Value());
        if (nModus == 0) {
            // A drag moves by the outline's travel from where the redraw drew
            // the first vertex, scaled at once: every vertex by the same map
            // pixels, whatever the zoom rounds.
            dX = vb::nearestInt((first.x() - vb::nearestInt((x0 - m.SX) / z)) * z);
            dY = vb::nearestInt((first.y() - vb::nearestInt((y0 - m.SY) / z)) * z);
            return;
        }
        dX = vb::CInt(toMap(first.x() * z + m.SX) - x0);
        dY = vb::CInt(toMap(first.y() * z + m.SY) - y0);
    });
    // The displacement stays here: Map.XCross/YCross are the user's last
    // press, where the next text or picture is placed.
    const int n = std::min(nPunkte, int(arrPunkte.size()) - 1);
    if (nPunkte > 10000 || nPunkte < 2 || n < 2)
        return;
    const auto points = std::span<const QPoint>(arrPunkte).subspan(1, size_t(n));
    // Mode 2 takes map pixels as given. The others convert window points,
    // every one first: a move that would put one of them beyond the 16-bit
    // range of the table moves none of them.
    std::vector<QPoint> converted(points.begin(), points.end());
    if (nModus == 0) {
        // The stored vertices themselves, each moved by the displacement.
        if (!vb::ignoreErrors([&] {
                dao::Recordset stored = doc::dbMap.OpenRecordset(strPunkttabelle, dao::dbOpenTable);
                for (QPoint& p : converted) {
                    if (stored.Eof())
                        break;
                    p = QPoint(int16Of(stored.Fields("xf").Value()), int16Of(stored.Fields("yf").Value()));
                    stored.MoveNext();
                }
            }))
            return;
    }
    if (nModus != 2) {
        for (QPoint& p : converted) {
            const double x = nModus == 0 ? double(p.x()) + dX : toMap(p.x() * z + m.SX);
            const double y = nModus == 0 ? double(p.y()) + dY : toMap(p.y() * z + m.SY);
            if (x < std::numeric_limits<std::int16_t>::min() || x > std::numeric_limits<std::int16_t>::max() ||
                y < std::numeric_limits<std::int16_t>::min() || y > std::numeric_limits<std::int16_t>::max()) {
                vb::ignoreErrors([] { rsPunkte.Close(); });
                vb::MsgBox(QStringLiteral("Die Linie oder Fläche kann nicht dorthin verschoben werden:\n"
                                          "ein Eckpunkt läge außerhalb des Kartenbereichs."),
                           ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Verschieben"));
                return;
            }
            p = QPoint(int(x), int(y));
        }
    }
    // A drag moves the vertices and the entry's own point together: the
    // entry's position is written in the same batch, so a failure leaves
    // both as they were.
    dao::Recordset& rs = doc::rsMapData;
    bool written = false;
    writeAllOrNone([&] {
        try {
            for (const QPoint& p : converted) {
                if (nModus == 0) {
                    if (rsPunkte.Eof())
                        break;
                    rsPunkte.Edit();
                } else {
                    rsPunkte.AddNew();
                }
                rsPunkte.Fields("xf").setValue(p.x());
                rsPunkte.Fields("yf").setValue(p.y());
                rsPunkte.Update();
                if (nModus == 0)
                    rsPunkte.MoveNext();
            }
            if (nModus == 0) {
                rs.Edit();
                rs.Fields("Xmap").setValue(int16Of(rs.Fields("Xmap").Value()) + dX);
                rs.Fields("Ymap").setValue(int16Of(rs.Fields("Ymap").Value()) + dY);
                rs.Update();
            }
        } catch (...) {
            // An edit left open would be written by the next move of the record set.
            vb::ignoreErrors([] {
                if (rsPunkte.EditMode() != 0)
                    rsPunkte.CancelUpdate();
            });
            vb::ignoreErrors([&] {
                if (rs.EditMode() != 0)
                    rs.CancelUpdate();
            });
            throw;
        }
        written = true;
    });
    vb::ignoreErrors([] { rsPunkte.Close(); });
    if (nModus == 0 && written)
        vb::ignoreErrors([] { setTableDirty(); });
}

void vertexCorrected()
{
    doc::withdrawUndo();
}

void writeAllOrNone(const std::function<void()>& write)
{
    vb::ignoreErrors([&] {
        doc::dbMap.BeginTrans();
        if (vb::attempt(write))
            doc::dbMap.Rollback();
        else
            doc::dbMap.CommitTrans();
    });
}

}  // namespace entries
