// Hatch textures of figures and areas: computing the segments against the
// entry's region, storing them in its point table or drawing them at once,
// and drawing a figure's stored segments.
#include "common/ViewMapping.h"
#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/FrameCode.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "entries/PointTables.h"
#include "exchange/ExportValues.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Figures.h"
#include "mapview/Map.h"
#include "mapview/RedrawQuestions.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/PanelStatusBar.h"
#include "printing/PageValues.h"
#include "table/Tbl.h"

#include <QLineF>
#include <QPoint>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace mapview {

namespace {

constexpr int kMarker = -16000;

vb::Steps errorSteps()
{
    vb::Steps step(0, ui::vbOKCancel + ui::vbExclamation);
    step.withTitle(QStringLiteral("Fehler")).withText([](const vb::VbError& e) {
        return QStringLiteral("Error: ") + vb::Str(e.number()) + QChar(13) + e.description();
    });
    return step;
}

// The run rule of the hatch walk: the first point inside opens a run, the
// first point outside after it closes it. The flag carries over from one
// line to the next.
struct RunWalk {
    const gdi::Region& region;
    const std::function<void(int, int, int, int)>& segment;
    bool open = false;
    int sx = 0, sy = 0;

    void test(int x, int y, int startDx, int endDx, int endDy)
    {
        const bool inside = region.contains(x, y);
        if (inside && !open) {
            sx = x + startDx;
            sy = y;
            open = true;
        } else if (!inside && open) {
            segment(sx, sy, x + endDx, y + endDy);
            open = false;
        }
    }
};

void walkRows(RunWalk& w, int L, int T, int R, int B, int s)
{
    for (int y = T; y <= B; y += s)
        for (int x = L; x <= R; ++x)
            w.test(x, y, 1, -1, 0);
}

void walkColumns(RunWalk& w, int L, int T, int R, int B, int s)
{
    for (int x = L; x <= R; x += s)
        for (int y = T; y <= B; ++y)
            w.test(x, y, 1, 1, -1);
}

// Falling diagonals: x and y grow together.
void walkFalling(RunWalk& w, int L, int T, int R, int B, int d)
{
    int n = B;
    for (; n >= T; n -= d) {
        int x = L, y = n + 1;
        while (y <= B) {
            w.test(x, y, 0, -1, -1);
            if (x == R)
                break;
            ++x;
            ++y;
        }
    }
    const int m = L + (T - n - 2);
    for (n = m; n <= R; n += d) {
        int x = n + 1, y = T;
        for (;;) {
            w.test(x, y, 0, -1, -1);
            if (x > R || y == B)
                break;
            ++x;
            ++y;
        }
    }
}

// Rising diagonals: y falls as x grows.
void walkRising(RunWalk& w, int L, int T, int R, int B, int d)
{
    int n = T;
    for (; n <= B; n += d) {
        int x = L, y = n - 1;
        for (;;) {
            w.test(x, y, 0, -1, 1);
            if (y < T || x == R)
                break;
            ++x;
            --y;
        }
    }
    const int m = L + (n - B - 2);
    w.open = false;
    for (n = m; n <= R; n += d) {
        w.open = false;
        int x = n + 1, y = B;
        for (;;) {
            if (x > R)
                break;
            w.test(x, y, 0, -1, 1);
            if (y == T)
                break;
            ++x;
            --y;
        }
    }
}

// window × zoom + offset as a stored 16-bit map pixel; beyond is error 6.
int toMap(int window, float zoom, int offset)
{
    const std::optional<int> v = windowToMap(window, zoom, offset);
    if (!v)
        vb::raise(vb::err::Overflow);
    return *v;
}

void setPanel(int index, const QString& text)
{
    if (frmMDI.loaded() && frmMDI->InfoBar)
        frmMDI->InfoBar->setPanelText(index, text);
}

// A segment of the window's hatch, stored in map pixels.
void storedSegment(std::vector<QPoint>& points, int xs, int ys, int xe, int ye)
{
    const forms::Map& m = *::Map;
    points.emplace_back(toMap(xs, m.Bzf, m.SX), toMap(ys, m.Bzf, m.SY));
    points.emplace_back(toMap(xe, m.Bzf, m.SX), toMap(ye, m.Bzf, m.SY));
}

// Rewrites the texture section of the table: a figure's table is emptied,
// another keeps its rows before the first marker. One transaction: a
// failure keeps the old texture and is passed over.
void storeTexture(const QString& table, int spacing, const std::vector<QPoint>& points)
{
    const bool figure = table.contains(QStringLiteral("Figur"));
    entries::writeAllOrNone([&] {
        vb::ignoreErrors([] { entries::rsPunkte.Close(); });
        dao::Recordset rs = doc::dbMap.OpenRecordset(table, dao::dbOpenTable);
        entries::rsPunkte = rs;
        const dao::Field xf = rs.Fields("xf");
        bool cutting = figure;
        for (; !rs.Eof(); rs.MoveNext()) {
            if (!cutting && xf.Value().toInt() == kMarker)
                cutting = true;
            if (cutting)
                rs.Delete();
        }
        auto append = [&](int x, int y) {
            rs.AddNew();
            rs.Fields("xf").setValue(x);
            rs.Fields("yf").setValue(y);
            rs.Update();
        };
        append(kMarker, spacing);
        for (const QPoint& p : points)
            append(p.x(), p.y());
    });
    if (::Tbl.loaded())
        ::Tbl->Tag = QStringLiteral("Dirty");
}

// The repair of a figure whose table cannot be read.
void repairFigure(bool showHandles)
{
    Renew_FigurTabelle();
    refreshFigure(showHandles);
}

}  // namespace

void walkHatch(const gdi::Region& region, int L, int T, int R, int B, int s, int d, int p,
               const std::function<void(int, int, int, int)>& segment)
{
    RunWalk w{region, segment};
    switch (std::abs(p)) {
    case 2: walkRows(w, L, T, R, B, s); break;
    case 3: walkColumns(w, L, T, R, B, s); break;
    case 4: walkFalling(w, L, T, R, B, d); break;
    case 5: walkRising(w, L, T, R, B, d); break;
    case 6:
        walkRows(w, L, T, R, B, s);
        walkColumns(w, L, T, R, B, s);
        break;
    case 7:
        walkFalling(w, L, T, R, B, d);
        walkRising(w, L, T, R, B, d);
        break;
    default: break;
    }
}

int hatchSpacing(int drawWidth, bool stored)
{
    const forms::Map& m = *::Map;
    // A spacing that rounds to 0 would never advance the lines.
    int s = std::max(1, vb::nearestInt((double(drawWidth) * m.Bzf + printing::nTexturePass) * 4));
    if (stored)
        s = std::max(1, vb::nearestInt(double(s) / m.Bzf));
    return s;
}

FigureTexture figureTexture(int xmap, int ymap, int width, int height, int typ, int ra, int p)
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const gdi::Region region = figureRegion(xmap, ymap, width, height, typ, x1, y1, x2, y2);
    FigureTexture t;
    t.spacing = hatchSpacing(figurePenWidth(entries::decodeFrameCode(short(ra)).drawBreite), true);
    const int d = std::max(1, vb::nearestInt(1.5 * t.spacing));
    // The box widened by one, as Textur_Berechnen takes it.
    walkHatch(region, x1 - 1, y1 - 1, x2 + 1, y2 + 1, t.spacing, d, p,
              [&](int xs, int ys, int xe, int ye) { storedSegment(t.points, xs, ys, xe, ye); });
    return t;
}

void Textur_Berechnen(const gdi::Region& region, int& x1, int& y1, int& x2, int& y2, int p, const QString& target)
{
    forms::Map& m = *::Map;
    --x1;
    --y1;
    ++x2;
    ++y2;
    const int L = x1, T = y1, R = x2, B = y2;
    ui::setMousePointer(&m, ui::vbHourglass);
    ui::setScreenMousePointer(ui::vbHourglass);
    struct Pointers {
        forms::Map& m;
        ~Pointers()
        {
            ui::setMousePointer(&m, ui::vbDefault);
            ui::setScreenMousePointer(ui::vbDefault);
        }
    } pointers{m};

    gdi::Surface& map = m.surface();
    vb::Steps step = errorSteps();
    const bool stored = target == QLatin1String("Map");
    int s = 0, d = 0;
    if (!step([&] {
            if (p < 0)
                map.setDrawMode(gdi::DrawMode::NotXorPen);
            map.setFillColor(entries::nRgbHG);
            map.setForeColor(entries::nRgbVG);
        }))
        return;
    if (!step([&] {
            s = hatchSpacing(map.DrawWidth(), stored);
            d = std::max(1, vb::nearestInt(1.5 * s));
        }))
        return;
    step([&] {
        setPanel(1, entries::strPunkttabelle);
        setPanel(2, vb::LoadResString(480));
        setPanel(3, QString());
    });

    gdi::Surface* surface = nullptr;
    if (!stored && !step([&] {
            surface = gdi::drawTarget(target == QLatin1String("Bild") ? gdi::target::Picture : target);
            if (!surface)
                vb::raise(vb::err::ObjectNotSet);
            if (target == QLatin1String("Bild"))
                surface->setForeColor(entries::nRgbVG);
        }))
        return;

    std::vector<QPoint> points;
    int count = 0;
    const bool walked = step([&] {
        walkHatch(region, L, T, R, B, s, d, p, [&](int xs, int ys, int xe, int ye) {
            if (stored)
                storedSegment(points, xs, ys, xe, ye);
            else
                surface->Line(xs, ys, xe, ye);
            if (++count > 100)
                count = 0;
        });
    });
    // The progress marks: one "|" per segment since the last hundred. The
    // panel is written once, as the user-interface thread shows it only then.
    setPanel(3, QString(count, QLatin1Char('|')));
    // A failed walk leaves the stored texture as it was.
    if (stored && walked && !step.failures())
        storeTexture(entries::strPunkttabelle, s, points);
}

bool drawFigureTexture(const QString& name, int pattern, int target, FigureRepair repair, const QString& bookmark)
{
    forms::Map& m = *::Map;
    std::shared_ptr<const entries::PointTableData> table;
    std::optional<vb::VbError> failure = vb::attempt([&] { table = entries::readPointTable(name); });
    // A figure's table is the marker and pairs of rows; an end row missing
    // reads as "no current record" and brings the repair too.
    if (!failure && table->texture.size() % 2 != 0)
        failure = vb::makeError(dao::err::NoCurrentRecord);
    if (failure) {
        if (repair == FigureRepair::Now) {
            repairFigure(true);
        } else if (repair == FigureRepair::AfterWalk) {
            // The repair moves the entry recordset and writes rows: it waits
            // until the redraw's walk is over.
            redrawQuestions().add(RedrawQuestion{bookmark, 0, [bookmark]() -> QuestionOutcome {
                                                     if (!vb::ignoreErrors([&] {
                                                             if (::Tbl.loaded())
                                                                 ::Tbl->Data1->recordset().setBookmark(bookmark);
                                                             doc::rsMapData.setBookmark(bookmark);
                                                         }))
                                                         return {};
                                                     repairFigure(false);
                                                     return {false, true};
                                                 }});
        }
        return false;
    }
    gdi::Surface* s = nullptr;
    float zoom = 1, ox = 0, oy = 0;
    double kx = 1, ky = 1, dx = 0, dy = 0;
    vb::Steps step = errorSteps();
    if (!step([&] {
            if (target == 2 || target == 3) {
                s = gdi::drawTarget(target);
                if (!s)
                    vb::raise(vb::err::ObjectNotSet);
                s->setForeColor(entries::arrPalette(entries::nVG));
                s->setFillColor(entries::arrPalette(entries::nHG));
            } else {
                s = &m.surface();
                s->setForeColor(entries::nRgbVG);
                s->setFillColor(entries::nRgbHG);
            }
        }))
        return true;
    if (target == 2) {
        kx = 1.0 / exchange::XStrtch;
        ky = 1.0 / exchange::YStrtch;
        dx = -exchange::StartX * kx;
        dy = -exchange::StartY * ky;
    } else if (target == 3) {
        kx = printing::dPrintMmPerPixX;
        ky = printing::dPrintMmPerPixY;
        dx = -printing::dSeiteX + printing::nRandLinks;
        dy = -printing::dSeiteY + printing::nRandOben;
    } else {
        zoom = m.Bzf;
        ox = float(m.SX);
        oy = float(m.SY);
    }
    // The hatch takes the foreground colour, as the surface's own pattern does
    // at width 1: a transparent figure's white background drawn not-xor over
    // the map would leave no line at all.
    const gdi::VbColor colour = s->ForeColor();
    const bool clip = target != 2 && target != 3;
    const float W = float(vb::nearestInt(s->ScaleWidth())), H = float(vb::nearestInt(s->ScaleHeight()));
    const int kind = std::abs(pattern);
    const std::vector<QPoint>& pts = table->texture;
    step([&] {
        // Drawn in one call, as one Line each.
        std::vector<QLineF> lines;
        lines.reserve(pts.size() / 2);
        for (size_t i = 0; i + 1 < pts.size(); i += 2) {
            float x1, y1, x2, y2;
            if (clip) {
                x1 = (float(pts[i].x()) - ox) / zoom;
                y1 = (float(pts[i].y()) - oy) / zoom;
                x2 = (float(pts[i + 1].x()) - ox) / zoom;
                y2 = (float(pts[i + 1].y()) - oy) / zoom;
                // Each edge test moves one end onto the edge; a diagonal's
                // other coordinate moves along by the same amount.
                auto along = [&](float delta, float& v) {
                    if (kind == 4 || (kind == 7 && y2 > y1))
                        v -= delta;
                    else if (kind == 5 || kind == 7)
                        v += delta;
                };
                if (x1 < 0) {
                    if (x2 < 0)
                        continue;
                    along(x1, y1);
                    x1 = 0;
                }
                if (x2 > W) {
                    if (x1 > W)
                        continue;
                    along(x2 - W, y2);
                    x2 = W;
                }
                if (y1 < 0) {
                    if (y2 < 0)
                        continue;
                    along(y1, x1);
                    y1 = 0;
                }
                if (y2 > H) {
                    if (y1 > H)
                        continue;
                    along(y2 - H, x2);
                    y2 = H;
                }
            } else {
                x1 = float(pts[i].x() * kx + dx);
                y1 = float(pts[i].y() * ky + dy);
                x2 = float(pts[i + 1].x() * kx + dx);
                y2 = float(pts[i + 1].y() * ky + dy);
            }
            lines.emplace_back(x1, y1, x2, y2);
        }
        s->Lines(lines, colour);
    });
    return true;
}

void Draw_Figur(const QString& name, int pattern, int target)
{
    drawFigureTexture(name, pattern, target, FigureRepair::Now);
}

}  // namespace mapview
