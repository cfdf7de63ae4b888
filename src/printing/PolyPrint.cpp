// Lines and areas on the printer page (Poly_Print).
#include "printing/EntryKinds.h"
#include "printing/KindRules.h"

#include "common/StandardColours.h"
#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/LineEnds.h"
#include "entries/LinePath.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "entries/PointTables.h"
#include "mapview/Figures.h"
#include "mapview/Map.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Recordset.h"
#include "platform/gdi/KeptPen.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "printing/LineEndShapes.h"
#include "printing/PrintWindows.h"
#include "printing/MapPrint.h"
#include "printing/PageValues.h"
#include "printing/PrintPreview.h"
#include "printing/Printer.h"

#include <cmath>
#include <limits>

namespace printing {

namespace {

using namespace kinds;

// Prints the current rsMapData row as an area or a line. The stages pass vertices, colours and
// line-end values on through globals, so lineEndCode has to run before readVertices, and both
// before area or line. One object serves one entry.
class PolyPrint {
public:
    PolyPrint(gdi::Surface& s, QString& eintrag) : s_(s), eintrag_(eintrag) {}
    void run();

private:
    // One step of the procedure: "no current record" is passed over, any
    // other failure asked about (OK goes on, Cancel ends the entry).
    template <typename F>
    bool step(F&& body);
    void lineEndCode();
    void readVertices();
    void area();
    void texture();
    void line();
    void bezierPath();
    // An empty or non-numeric field reads as 0; a number beyond 16 bits is cut to its low 16 bits.
    short int16(const char* name) { return short(doc::rsMapData.Fields(QString::fromUtf8(name)).Value().toInt()); }

    gdi::Surface& s_;
    QString& eintrag_;
    // Set by Cancel in step; from then on step runs no further body for this entry.
    bool stopped_ = false;
    bool smoothed_ = false;
    // Kept from readVertices until the end of run, because texture takes its segments and spacing
    // from the same table.
    std::shared_ptr<const entries::PointTableData> table_;
    // Printer dots per map pixel. The page origin, margins and bounds below are in printer dots as
    // well.
    double fx_ = 1, fy_ = 1;
    std::int32_t offX_ = 0, offY_ = 0;
    int mX_ = 0, mY_ = 0;
    int minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    int style_ = 0;
};

// The body ends where it throws, and whatever it had set by then stays. A missing record counts as
// success; after another failure the result is false even when the user chose OK, so a caller that
// depends on the step has to test it.
template <typename F>
bool PolyPrint::step(F&& body)
{
    if (stopped_)
        return false;
    try {
        body();
        return true;
    } catch (const vb::VbError& e) {
        if (e.number() == dao::err::NoCurrentRecord)
            return true;
        const QString text = e.description() + QChar(13) + entries::strPunkttabelle + vb::LoadResString(1460);
        const int answer =
            printRunBox(text, ui::vbOKCancel + ui::vbInformation, vb::LoadResString(87) + QStringLiteral("4302"));
        if (answer == ui::vbCancel)
            stopped_ = true;
        return false;
    }
}

// The line-end code behind the table name ("Linie3 - P1011L005B002").
void PolyPrint::lineEndCode()
{
    QString& name = entries::strPunkttabelle;
    const qsizetype p = name.indexOf(u'-');
    bPrtFlag1 = false;
    // Without a hyphen the name is a plain table name, and bPrtFlag1 stays false so that line
    // draws no ends.
    if (p < 1)
        return;
    // In "Linie3 - P1011L005B002" the hyphen is at index 7 and the shape letter P at index 9.
    const QChar shape = p + 2 < name.size() ? name[p + 2] : QChar();
    const std::optional<entries::LineEndCode> code = entries::lineEndCode(name);
    bPrtFlag1 = shape == u'C' || shape == u'P' || shape == u'R';
    nLineEndCode = std::int16_t(shape.unicode());
    bPrtFlag2 = code->filled;
    bPrtFlag3 = code->atStart;
    bPrtFlag4 = code->atEnd;
    bPrtFlag5 = code->everySegment;
    dLinEndeLaenge = float(code->lengthMm);
    dLinEndeBreite = float(code->widthMm);
    // At least a pixel each: an arrow of no length would divide by zero.
    nPrtArrowA = std::int16_t(std::max(1, nearest(s_.ScaleX(dLinEndeLaenge / 2, MM, PX) * dPrtRunFactor)));
    nPrtArrowB = std::int16_t(std::max(1, nearest(s_.ScaleY(dLinEndeBreite / 2, MM, PX) * dPrtRunFactor)));
    // readVertices looks the table up by this name, so only "Linie3" may remain.
    name = name.left(p).trimmed();
}

// Turns map pixels into printer dots on the current page. With 0.25 mm per map pixel and 12 dots
// per mm, fx_ is 3: x 400 becomes 1200, less 600 for a page origin at 50 mm, plus 120 for a 10 mm
// margin, which gives 720.
void PolyPrint::readVertices()
{
    const double dotsX = dPrtDotsPerMmX > 0 ? dPrtDotsPerMmX : s_.ScaleX(1, MM, PX);
    const double dotsY = dPrtDotsPerMmY > 0 ? dPrtDotsPerMmY : s_.ScaleY(1, MM, PX);
    fx_ = float(dPrintMmPerPixX * dotsX);
    fy_ = float(dPrintMmPerPixY * dotsY);
    offX_ = nearest(dSeiteX * dotsX);
    offY_ = nearest(dSeiteY * dotsY);
    mX_ = nearest(nRandLinks * dotsX);
    mY_ = nearest(nRandOben * dotsY);
    const int xR = nDruckBreitePx + mX_;
    const int yB = nDruckHoehePx + mY_;
    // The minimum starts beyond the far edges, so a table without vertices, or one that cannot be
    // read, fails the page test in run and nothing is drawn.
    minX_ = xR + 100;
    minY_ = yB + 100;
    maxX_ = maxY_ = 0;
    entries::nPunkte = 0;
    // Index 0 is a filler. The vertices occupy 1 to nPunkte, which is why the polygon calls skip
    // the first element.
    entries::arrPunkte.assign(1, QPoint());
    table_ = entries::readPointTable(entries::strPunkttabelle);
    entries::arrPunkte.reserve(table_->vertices.size() + 2);
    for (const QPoint& v : table_->vertices) {
        const QPoint p(nearest(v.x() * fx_ - offX_ + mX_), nearest(v.y() * fy_ - offY_ + mY_));
        entries::arrPunkte.push_back(p);
        ++entries::nPunkte;
        maxX_ = std::max(maxX_, p.x());
        maxY_ = std::max(maxY_, p.y());
        minX_ = std::min(minX_, p.x());
        minY_ = std::min(minY_, p.y());
    }
    entries::arrPunkte.emplace_back();
}

// Has to be called again before each use, because stroking, filling or converting a path to a
// region uses it up.
void PolyPrint::bezierPath()
{
    s_.BeginPath();
    s_.PolyBezier(std::span<const QPoint>(entries::arrBezier).first(size_t(entries::nBezier)));
    s_.EndPath();
}

void PolyPrint::run()
{
    entries::strPunkttabelle = doc::rsMapData.Fields(QStringLiteral("ID")).Value().toString();
    // lineEndCode searches for the first hyphen, so a leading one would hide the real separator.
    if (entries::strPunkttabelle.startsWith(u'-'))
        entries::strPunkttabelle.remove(0, 1);
    step([&] { lineEndCode(); });
    step([&] { readVertices(); });
    const int xR = nDruckBreitePx + mX_;
    const int yB = nDruckHoehePx + mY_;
    // A figure that only touches the left or upper margin counts as off the page, while one that
    // touches the right or lower limit is still drawn.
    const bool onPage = !(maxX_ <= mX_ || minX_ > xR || maxY_ <= mY_ || minY_ > yB);
    if (!stopped_ && onPage) {
        step([&] {
            smoothed_ = int16("Typ") == 40;
            if (::Map.loaded())
                ::Map->DrawBreite = int16("Xline");
            const int width = ::Map.loaded() ? ::Map->DrawBreite : int16("Xline");
            // Xline counts map pixels: width 2 at 3 dots per map pixel gives a pen of 6 dots. The
            // lower limit of 1 keeps thin lines visible at small factors.
            s_.setDrawWidth(nearest(std::max(1.0, width * fx_)));
            style_ = entries::nLinienStil = int16("Yline");
        });
        if (eintrag_.contains(QLatin1String("Fl")))
            area();
        else if (eintrag_.contains(QLatin1String("Li")))
            line();
    }
    table_.reset();
    // Kept outside step so that it happens after Cancel too: texture and line switch the surface
    // to pixels, and area and line change the draw mode.
    s_.setScaleMode(MM);
    s_.setDrawMode(gdi::DrawMode::CopyPen);
}

// Paints in layers: fill, then texture, then outline, each over the last. Style 0 draws nothing, 1
// and 8 are plain opaque fills, -1 and -8 plain see-through ones; other styles add a texture,
// see-through when negative.
void PolyPrint::area()
{
    using namespace entries;
    bool rahmen = false;
    if (!step([&] {
            nFarbeVG = int16("VG");
            nFarbeHG = int16("HG");
            nFarbeRA = int16("RA");
            rahmen = bRahmen = nFarbeRA >= 0;
            // The last two digits carry the colour: 312 gives 12, while 250 gives 50, which is
            // above 15 and falls back to 0.
            if (std::abs(nFarbeRA) >= 100)
                nFarbeRA = short(nFarbeRA % 100);
            if (nFarbeRA > 15)
                nFarbeRA = 0;
            s_.setForeColor(pal(bRahmen ? nFarbeRA : nFarbeVG));
        }))
        return;
    const int st = style_;
    if (st == 0)
        return;
    bool fill = true;
    bool textured = false;
    step([&] {
        s_.setFillStyle(gdi::FillStyle::Solid);
        if (st == -1 || st == -8 || st < 0) {
            // MaskPen combines the colour with what is already on the page, so the map below still
            // shows through.
            s_.setDrawMode(gdi::DrawMode::MaskPen);
            s_.setForeColor(pal(st == -8 ? nFarbeVG : nFarbeHG));
            s_.setFillColor(s_.ForeColor());
            textured = st != -1 && st != -8;
        } else if (st == 1 || st == 8) {
            s_.setDrawMode(gdi::DrawMode::CopyPen);
            s_.setForeColor(pal(st == 8 ? nFarbeVG : nFarbeHG));
            s_.setFillColor(s_.ForeColor());
        } else {
            s_.setDrawMode(gdi::DrawMode::CopyPen);
            if (!rahmen)
                s_.setForeColor(pal(nFarbeHG));
            s_.setFillColor(pal(nFarbeHG));
            textured = true;
        }
    });
    // Smoothed corners: the curve through the vertices serves fill, texture
    // and outline alike.
    if (smoothed_)
        step([&] { Make_Bezierpunkte(); });
    if (fill) {
        step([&] {
            if (smoothed_) {
                // The row's own frame colour (the one decoded last may be another row's).
                s_.setForeColor(rahmen ? pal(nFarbeRA) : s_.FillColor());
                bezierPath();
                s_.StrokeAndFillPath();
            } else {
                s_.Polygon(std::span<const QPoint>(arrPunkte).subspan(1, size_t(nPunkte)));
            }
        });
    }
    if (textured) {
        step([&] {
            if (st < 0)
                s_.setDrawMode(gdi::DrawMode::NotXorPen);
            s_.setForeColor(pal(nFarbeVG));
        });
        texture();
    }
    // Outline.
    step([&] {
        // The outline is a second Polygon call over the same points; with a solid fill it would
        // cover the texture just drawn.
        s_.setFillStyle(gdi::FillStyle::Transparent);
        s_.setDrawMode(gdi::DrawMode::CopyPen);
    });
    if (std::abs(st) == 1 || std::abs(st) == 8) {
        // What the map window draws for these: the frame, when it is shown.
        if (!rahmen)
            return;
        step([&] { s_.setForeColor(pal(nFarbeRA)); });
    } else {
        // A hatched area: its frame in the frame colour, as the map window
        // draws it; without a frame the fill colour closes the hatch.
        step([&] { s_.setForeColor(rahmen ? pal(nFarbeRA) : s_.FillColor()); });
    }
    step([&] {
        if (smoothed_) {
            bezierPath();
            s_.StrokePath();
        } else {
            s_.Polygon(std::span<const QPoint>(arrPunkte).subspan(1, size_t(nPunkte)));
        }
    });
}

// Compares the spacing of the hatch in printer dots with one paper millimetre. A wider hatch is
// drawn from the segments stored with the table; a finer one is computed again with a coarser
// spacing, which needs the map window to be loaded.
void PolyPrint::texture()
{
    using namespace entries;
    double q = 1;
    int d = 0;
    if (!step([&] {
            s_.setScaleMode(PX);
            s_.setForeColor(pal(nFarbeVG));
            s_.setFillColor(pal(nFarbeHG));
            nVG = nFarbeVG;
            nHG = nFarbeHG;
            q = s_.ScaleX(1, MM, PX);
            const int width = ::Map.loaded() ? ::Map->DrawBreite : 1;
            // A marked table brings its own spacing; otherwise it is four line widths. Width 1 at
            // 2 dots per map pixel gives 8 dots, finer than a millimetre at 12 dots per mm.
            d = table_ && table_->marked ? nearest(table_->spacing * fx_) : nearest(width * 4 * fx_);
        }))
        return;
    if (d <= q && ::Map.loaded()) {
        // Finer than a millimetre on paper: laid anew at printer resolution,
        // drawn and never stored.
        forms::Map& m = *::Map;
        const float keptBzf = m.Bzf;
        const int keptSX = m.SX, keptSY = m.SY;
        // The texture is laid with the map window's pen: its width goes back too.
        const gdi::KeptPen keptMapPen(&m.surface());
        step([&] {
            int x1 = minX_, y1 = minY_, x2 = maxX_, y2 = maxY_;
            m.SX = 0;
            m.SY = 0;
            m.Bzf = 1;
            // Widens the spacing until it reaches a millimetre: with DrawBreite 1 and q 12, pass 1
            // gives 8 and pass 2 gives 12, so it stops at 2. The count starts from 0, which is why
            // it is reset below.
            do
                ++nTexturePass;
            while ((m.DrawBreite + nTexturePass) * 4 < q);
            m.surface().setDrawWidth(m.DrawBreite);
            gdi::Region region;
            if (smoothed_) {
                bezierPath();
                region = s_.PathToRegion();
            } else {
                region = gdi::CreatePolygonRgn(std::span<const QPoint>(arrPunkte).subspan(1, size_t(nPunkte)));
            }
            mapview::Textur_Berechnen(region, x1, y1, x2, y2, nLinienStil, QStringLiteral("Druck"));
        });
        // step catches the failure of its body, so the map window gets its values back even when
        // laying the texture fails.
        m.Bzf = keptBzf;
        m.SX = keptSX;
        m.SY = keptSY;
        nTexturePass = 0;
        return;
    }
    // The stored segments, in the standard colours; a row without a partner
    // is left out.
    step([&] {
        s_.setForeColor(common::standardColour(nFarbeVG));
        s_.setFillColor(common::standardColour(nFarbeHG));
    });
    step([&] {
        const std::vector<QPoint>& rows = table_->texture;
        const gdi::VbColor pen = s_.ForeColor();
        const gdi::VbColor fillColour = s_.FillColor();
        // Two successive rows are the start and end of one segment, placed on the page by the same
        // formula as the vertices.
        for (size_t i = 0; i + 1 < rows.size(); i += 2) {
            nPrtX1 = nearest(rows[i].x() * fx_ - offX_ + mX_);
            nPrtY1 = nearest(rows[i].y() * fy_ - offY_ + mY_);
            nPrtX2 = nearest(rows[i + 1].x() * fx_ - offX_ + mX_);
            nPrtY2 = nearest(rows[i + 1].y() * fy_ - offY_ + mY_);
            // Negative styles draw each segment twice, first in the background colour; area has
            // set NotXorPen, so both passes combine with the page.
            if (style_ < 0)
                s_.Line(nPrtX1, nPrtY1, nPrtX2, nPrtY2, fillColour);
            s_.Line(nPrtX1, nPrtY1, nPrtX2, nPrtY2, pen);
        }
    });
}

void PolyPrint::line()
{
    using namespace entries;
    step([&] { Get_Farben(); });
    step([&] {
        nVG = int16("VG");
        nHG = int16("HG");
        s_.setForeColor(pal(nVG));
        nRgbVG = s_.ForeColor();
        nRgbHG = pal(nHG);
        s_.setDrawMode(gdi::DrawMode::CopyPen);
    });
    if (style_ < 0)
        step([&] {
            s_.setDrawMode(gdi::DrawMode::MaskPen);
            s_.SetBkMode(1);
            s_.setForeColor(pal(15 - nVG));
        });
    // A style beyond the six the map window knows is drawn solid, as there.
    int dash = std::abs(style_) - 1;
    // Yline 3 and -3 both give dash 2; 0 would give -1 and 9 would give 8, so both become 0, the
    // solid line.
    if (dash < 0 || dash > 5)
        dash = 0;
    step([&] {
        s_.setDrawStyle(dash);
        s_.setScaleMode(PX);
        LinePathRow row;
        row.typ = smoothed_ ? 40 : 4;
        row.yline = style_;
        row.eintrag = doc::rsMapData.Fields(QStringLiteral("Eintrag")).Value().toString();
        // The walk's dots scaled to the page, as the map window cuts the line
        // at 100 %: a few dots per centimetre, not one every few printer dots.
        row.mapPixel = dPrintMmPerPixX * s_.ScaleX(1, MM, PX);
        Draw_LinienPfad(s_, dash, row);
    });
    if (bPrtFlag1) {
        step([&] {
            s_.setFillStyle(bPrtFlag2 ? gdi::FillStyle::Solid : gdi::FillStyle::Transparent);
            // Taken from the pen in force, so the ends match the line even where a negative style
            // has changed its colour.
            s_.setFillColor(s_.ForeColor());
        });
        LineEndCode code;
        // 82 and 67 are the letters R and C. bPrtFlag1 lets only C, P and R through, so what
        // remains is P, the arrow.
        code.shape = nLineEndCode == 82   ? LineEndCode::Rectangle
                     : nLineEndCode == 67 ? LineEndCode::Circle
                                          : LineEndCode::Arrow;
        code.atStart = bPrtFlag3;
        code.atEnd = bPrtFlag4;
        code.everySegment = bPrtFlag5;
        for (const auto& [at, neighbour] : lineEndPlaces(code, nPunkte)) {
            const QPoint tip = arrPunkte[size_t(at)];
            const QPoint next = arrPunkte[size_t(neighbour)];
            // An end that fails is left out and the next one tried; only Cancel leaves the loop.
            if (!step([&] {
                    nPrtX1 = tip.x();
                    nPrtY1 = tip.y();
                    nPrtX2 = next.x();
                    nPrtY2 = next.y();
                    Draw_Linienende(s_);
                }) &&
                stopped_)
                break;
        }
    }
    step([&] { s_.setDrawMode(gdi::DrawMode::CopyPen); });
}

}  // namespace

void Poly_Print(QString& sEintrag)
{
    PolyPrint(Printer.surface(), sEintrag).run();
}

}  // namespace printing
