#include "exchange/ExportEntries.h"

#include "coordinates/GridPrint.h"
#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "document/TypCode.h"
#include "entries/DeleteEntry.h"
#include "entries/EntryAttributes.h"
#include "entries/FontCode.h"
#include "entries/LinePath.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "entries/PointTables.h"
#include "exchange/ExportValues.h"
#include "gridsquares/GridLabels.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Figures.h"
#include "mapview/Map.h"
#include "mapview/PictureEntry.h"
#include "mapview/RedrawState.h"
#include "mapview/ReferenceLines.h"
#include "mapview/ScaleBar.h"
#include "mapview/TextEintrag.h"
#include "platform/dao/Recordset.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/KeptPen.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/PictureCache.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/UiHost.h"
#include "printing/LineEndShapes.h"
#include "printing/PixelRounding.h"
#include "printing/PageValues.h"
#include "table/Tbl.h"

#include <QPlainTextEdit>
#include <QSet>

#include <cmath>

namespace exchange {

namespace {

using vb::CR;
constexpr gdi::VbColor kBlack = gdi::vbRGB(0, 0, 0);
constexpr gdi::VbColor kScaleBarBlue = gdi::vbRGB(0, 0, 255);
constexpr int kNoTable = 3078;
constexpr int kNoCurrentRecord = 3021;

dao::Recordset& rs()
{
    return doc::rsMapData;
}

gdi::Surface& picture()
{
    gdi::Surface* s = gdi::drawTarget(gdi::target::Picture);
    if (!s)
        vb::raise(vb::err::ObjectNotSet);
    return *s;
}

gdi::VbColor palette(int index)
{
    return entries::arrPalette(std::abs(index) % 16);
}

// What one walk keeps until its end.
struct WalkState {
    QSet<QString> fontsReported;
    QHash<QString, entries::FontCode> fonts;
    QStringList missingPictures;
    struct MissingTable {
        QString bookmark, table, eintrag, description;
    };
    QList<MissingTable> missingTables;
};

WalkState& walk()
{
    static WalkState state;
    return state;
}

const entries::FontCode& decodedFont(const QString& code)
{
    auto& fonts = walk().fonts;
    auto it = fonts.find(code);
    if (it == fonts.end())
        it = fonts.insert(code, entries::decodeFontCode(code));
    return *it;
}

// The fields of the current row the steps read.
struct Row {
    QString id, eintrag, schrift;
    int groesse = 0, vg = 0, hg = 0, ra = 0, xmap = 0, ymap = 0, xline = 0, yline = 0, typ = 0;

    static Row current()
    {
        Row r;
        dao::Recordset& d = rs();
        r.id = d.Fields("ID").Value().toString();
        r.eintrag = d.Fields("Eintrag").Value().toString();
        r.schrift = d.Fields("Schrift").Value().toString();
        r.groesse = d.Fields("Größe").Value().toInt();
        r.vg = d.Fields("VG").Value().toInt();
        r.hg = d.Fields("HG").Value().toInt();
        r.ra = d.Fields("RA").Value().toInt();
        r.xmap = d.Fields("Xmap").Value().toInt();
        r.ymap = d.Fields("Ymap").Value().toInt();
        r.xline = d.Fields("Xline").Value().toInt();
        r.yline = d.Fields("Yline").Value().toInt();
        r.typ = d.Fields("Typ").Value().toInt();
        return r;
    }
};

// A width of the map window at 100 % in the picture's pixels, one at least:
// a picture composed for the printer draws its pens as wide as the page
// shows the map, no hairlines.
int pictureLineWidth(double width)
{
    return std::max(1, vb::nearestInt(width / XStrtch));
}

float toX(double mapX)
{
    return float((mapX - nPrtOffsetX) / XStrtch);
}

float toY(double mapY)
{
    return float((mapY - nPrtOffsetY) / YStrtch);
}

// One entry step: the row, its picture positions and its text.
class EntryStep {
public:
    EntryStep(gdi::Surface& s, const Row& row, const ExportStep& step) : s_(s), r_(row), step_(step) {}
    void run();

private:
    void text();
    void referenceLine(float x, float y);
    void scaleBar();
    void gridHeader();
    void figure();
    void fill(int f);
    void cellHatch(int f);
    void shape();
    void frame();
    void pictureEntry();
    bool fontFailed();

    gdi::Surface& s_;
    const Row& r_;
    const ExportStep& step_;
    QString text_;
    float X = 0, Y = 0, W = 0, H = 0;
    int base_ = 0;
    int bw_ = 0, bh_ = 0;
};

void EntryStep::run()
{
    X = toX(r_.xmap);
    Y = toY(r_.ymap);
    text_ = r_.eintrag;
    if (::frmMDI.loaded() && ::frmMDI->NoSpace)
        text_ = text_.trimmed();
    if (text_.isEmpty())
        return;
    W = toX(r_.xline);
    H = toY(r_.yline);
    step_([&] {
        entries::nVG = short(r_.vg);
        entries::nRgbVG = palette(r_.vg);
        entries::nHG = short(r_.hg);
        entries::nRgbHG = palette(r_.hg);
        entries::Decode_RA(short(r_.ra));
        s_.setDrawWidth(pictureLineWidth(::Map->DrawBreite >= 1 ? ::Map->DrawBreite : 1));
        entries::nRgbRA = palette(entries::nRA);
    });
    base_ = doc::unmarkTyp(r_.typ);
    // A smoothed line or area (40) has its label drawn as a text, as a
    // straight one's (4) is and as the map window and paper draw it; among
    // the figures it got nothing at all.
    if (!doc::isPolyKind(base_) && (base_ == 16 || base_ >= 20)) {
        step_([&] { figure(); });
        return;
    }
    switch (base_) {
    case 5:
        step_([&] { pictureEntry(); });
        return;
    case 7:
        step_([&] {
            s_.setForeColor(entries::nRgbVG);
            s_.setFillColor(entries::nRgbHG);
            s_.setDrawStyle(gdi::DrawStyle::Solid);
            s_.Line(X, Y, W, H);
        });
        break;
    case 11:
        step_([&] { scaleBar(); });
        return;
    case 9:
    case 15:
        return;
    case 17:
        step_([&] { gridHeader(); });
        return;
    default:
        break;
    }
    text();
}

// The missing-font message comes once per face and walk, naming the first
// entry that asked for it: on Linux many Windows faces are missing.
bool EntryStep::fontFailed()
{
    if (gdi::fontInstalled(entries::strSchrift))
        return false;
    if (base_ == 7)
        return true;
    WalkState& w = walk();
    const QString face = entries::strSchrift.toLower();
    if (!w.fontsReported.contains(face)) {
        w.fontsReported.insert(face);
        vb::MsgBox(QStringLiteral("Eintrag: ") + CR + text_ + CR + QStringLiteral("Schriftart: ") + entries::strSchrift +
                       CR + vb::LoadResString(459),
                   ui::vbInformation, vb::LoadResString(10));
    }
    return true;
}

void EntryStep::text()
{
    if (r_.groesse < 1)
        return;
    bool ok = true;
    step_([&] {
        // The row's code decoded once per walk, without the in-place text
        // box (re-laying out a hidden editor per row cost most of the walk).
        const entries::FontCode& code = decodedFont(r_.schrift);
        entries::strSchrift = code.face;
        entries::nCharset = code.charset;
        entries::nWinkel = code.angle;
        ::Map->SchriftTransparent = code.transparent;
        s_.setFontUnderline(code.underline);
        s_.setFontItalic(code.italic);
        s_.setFontBold(code.bold);
        if (fontFailed()) {
            ok = base_ != 7;
            return;
        }
        s_.setFontName(entries::strSchrift);
        s_.setFontCharset(entries::nCharset);
        s_.setFontName(entries::strSchrift);
    });
    if (!ok)
        return;
    step_([&] {
        s_.setFontSize(double(r_.groesse) / XStrtch * doc::dSchriftFaktor);
        mapview::nBoxBreite = vb::nearestInt(s_.TextWidth(text_));
        mapview::nBoxHoehe = vb::nearestInt(s_.TextHeight(text_));
    });
    const int bw = mapview::nBoxBreite, bh = mapview::nBoxHoehe;
    const bool transparent = ::Map->SchriftTransparent;
    step_([&] {
        if (transparent) {
            s_.setDrawMode(gdi::DrawMode::NotXorPen);
            s_.setFillStyle(gdi::FillStyle::Transparent);
        } else {
            s_.setFillStyle(gdi::FillStyle::Solid);
            s_.setDrawMode(gdi::DrawMode::CopyPen);
        }
        s_.setForeColor(entries::nRgbHG);
        s_.setFillColor(entries::nRgbHG);
        s_.setDrawStyle(gdi::DrawStyle::Solid);
    });
    if (entries::nWinkel == 0) {
        if (W > 0)
            referenceLine(X, Y);
        // A line's or area's label whose row holds the line's width in Xline
        // stands without a box, as on the map window and paper.
        const bool bare = doc::isPolyKind(base_) && r_.xline > 0;
        step_([&] {
            if (bare) {
                mapview::nLineCount = entries::bRahmen ? pictureLineWidth(::Map->DrawBreite + 1) : 2;
            } else if (entries::bRahmen && W < 1) {
                // Framed as the map window frames it: the frame's pen and an
                // inset of one pixel more round the text's own extent, both
                // in the picture's scale.
                const int pen = ::Map->DrawBreite;
                mapview::nLineCount = pictureLineWidth(pen + 1);
                s_.setDrawWidth(pictureLineWidth(pen));
                const double x2 = X + bw + 2 * mapview::nLineCount, y2 = Y + bh + 2 * mapview::nLineCount;
                s_.Line(X, Y, x2, y2, {}, gdi::LineBox::BF);
                s_.setForeColor(entries::nRgbRA);
                s_.setDrawMode(gdi::DrawMode::CopyPen);
                s_.Line(X, Y, x2, y2, {}, gdi::LineBox::B);
            } else if (!entries::bRahmen) {
                mapview::nLineCount = 2;
                s_.setForeColor(entries::nRgbHG);
                s_.Line(X, Y, X + bw + 4, Y + bh + 4, {}, gdi::LineBox::BF);
            }
        });
    }
    step_([&] {
        s_.SetBkMode(1);
        s_.setForeColor(entries::nRgbVG);
        s_.setCurrentX(X + mapview::nLineCount);
        s_.setCurrentY(Y + mapview::nLineCount);
    });
    if (entries::nWinkel != 0) {
        step_([&] {
            int footX = 0, footY = 0;
            if (r_.xline != 0) {
                footX = vb::CInt(W);
                footY = vb::CInt(H);
            }
            mapview::TextEintragRow row;
            row.typ = r_.typ;
            row.id = r_.id;
            row.xline = r_.xline;
            row.hg = r_.hg;
            row.rgbVG = entries::nRgbVG;
            row.rgbHG = entries::nRgbHG;
            row.rgbRA = entries::nRgbRA;
            row.rahmen = entries::bRahmen;
            row.drawBreite = ::Map->DrawBreite;
            row.schriftTransparent = transparent;
            int angle = entries::nWinkel;
            // The face and its styles are the row's own (set on the picture).
            mapview::Draw_TextEintrag(s_, text_, angle, footX, footY, row, nullptr);
        });
        return;
    }
    step_([&] {
        s_.setDrawMode(gdi::DrawMode::CopyPen);
        if (!text_.contains(CR)) {
            s_.Print(text_, false);
            return;
        }
        const double lineHeight = vb::nearestInt(s_.TextHeight(QStringLiteral("A")));
        const QStringList lines = mapview::textLines(text_);
        // In a frame each line inset like the first, as the map window sets
        // them (clear of the frame); without one the lines start at the corner.
        const double inset = entries::bRahmen ? mapview::nLineCount : 0;
        for (int n = 0; n < lines.size(); ++n) {
            s_.setCurrentX(X + inset);
            s_.setCurrentY(Y + inset + lineHeight * n);
            s_.Print(lines[n], false);
        }
    });
}

void EntryStep::referenceLine(float x, float y)
{
    if (base_ == 4 || base_ == 40 || base_ == 7)
        return;
    if (W <= printing::nRandLinks)
        return;
    step_([&] {
        forms::Map& m = *::Map;
        s_.setDrawMode(m.SchriftTransparent ? gdi::DrawMode::NotXorPen : gdi::DrawMode::CopyPen);
        s_.setFillStyle(gdi::FillStyle::Solid);
        m.DrawBreite = vb::nearestInt(m.DrawBreite / XStrtch);
        if (m.DrawBreite > 1)
            s_.setDrawWidth(m.DrawBreite);
        mapview::nLineCount = vb::nearestInt(1 / XStrtch + m.DrawBreite);
        m.RfRadius = vb::nearestInt(m.RfIcpt / XStrtch);
        int footX = vb::nearestInt(W), footY = vb::nearestInt(H), left = vb::nearestInt(x), top = vb::nearestInt(y);
        int bw = mapview::nBoxBreite, bh = mapview::nBoxHoehe;
        mapview::ReferenceRow row;
        row.typ = r_.typ;
        row.groesse = r_.groesse;
        row.id = r_.id;
        mapview::Draw_Bezugslinie(gdi::target::Picture, footX, footY, left, top, bw, bh, row);
    });
}

void EntryStep::scaleBar()
{
    const float L = std::fabs(W - X), h = std::fabs(H - Y);
    const bool upright = r_.hg != 0;
    const float farX = upright ? X + h : X + L;
    const float farY = upright ? Y + L : Y + h;
    s_.setDrawMode(gdi::DrawMode::CopyPen);
    mapview::drawScaleBarBody(s_, X, Y, farX, farY, L, upright, pictureLineWidth(1));
    // The end marks in the bar's outline colour, as the map window and the
    // printed page draw them.
    s_.setForeColor(kScaleBarBlue);
    mapview::drawScaleBarEndMarks(s_, X, Y, farX, farY, upright, 1 / XStrtch);
    const QString label = vb::Str(static_cast<long long>(r_.groesse)) + u' ' + text_.trimmed();
    // The label in Arial, as the map window writes it: the face the row
    // before left (a symbol font) would make it unreadable.
    s_.setFontName(QStringLiteral("Arial"));
    s_.setFontCharset(0);
    s_.setFontBold(false);
    s_.setFontItalic(false);
    s_.setFontUnderline(false);
    const int n = vb::nearestInt(L);
    // As large as the map window writes it, scaled to the picture, with
    // the font factor every text of the picture takes.
    s_.setFontSize(mapview::scaleLabelPoints(s_, 1 / XStrtch, doc::dSchriftFaktor));
    const float labelWidth = float(s_.TextWidth(label));
    s_.SetBkMode(1);
    // The label in the bar's blue, as the map window writes it.
    s_.setForeColor(kScaleBarBlue);
    if (!upright) {
        s_.setCurrentX(X + n / 2.0f - labelWidth / 2.0f);
        // 10 map pixels below the bar, as the map window puts it.
        s_.setCurrentY(H + 10 / YStrtch);
        s_.Print(label, false);
        return;
    }
    float x = X + h + 10;
    if (s_.ScaleWidth() - x < 30)
        x = X - 15;
    s_.setCurrentX(x);
    s_.setCurrentY(Y + n / 2.0f + labelWidth / 2.0f);
    mapview::nBoxHoehe = vb::nearestInt(s_.TextHeight(label));
    mapview::drawTurnedScaleLabel(s_, label, r_.id, QString(), kScaleBarBlue);
}

void EntryStep::gridHeader()
{
    forms::Map& m = *::Map;
    m.Planqadr = vb::nearestInt(r_.ymap * (r_.typ > 0 ? 1 : r_.typ < 0 ? -1 : 0));
    if (m.Planqadr < 0)
        return;
    entries::nVG = short(r_.vg);
    entries::nHG = short(r_.hg);
    gridsquares::nGridTextColor = palette(r_.vg);
    std::int16_t z = 0;
    printing::Pixel_Runden(0, 0, 0, 0, z, z, z, z);
    entries::strSchrift = decodedFont(r_.schrift).face;
    if (!vb::ignoreErrors([&] {
            if (!gdi::fontInstalled(entries::strSchrift))
                vb::raise(vb::err::InvalidCall);
            s_.setFontName(entries::strSchrift);
        }))
        entries::strSchrift = QStringLiteral("Arial");
    s_.setFontName(entries::strSchrift);
    s_.setFontSize(double(r_.groesse) / XStrtch);
    gridsquares::Begin_Raster_Beschriftung(entries::strSchrift, vb::nearestInt(s_.FontSize()));
}

void EntryStep::figure()
{
    StartX = float(nPrtOffsetX);
    StartY = float(nPrtOffsetY);
    bw_ = vb::CInt(r_.xline / XStrtch);
    bh_ = vb::CInt(r_.yline / YStrtch);
    mapview::nBoxBreite = bw_;
    mapview::nBoxHoehe = bh_;
    if (X + bw_ <= 0 || Y + bh_ <= 0)
        return;
    s_.setForeColor(entries::nRgbVG);
    s_.setCurrentX(X);
    s_.setCurrentY(Y);
    const bool filled = r_.schrift.startsWith(QLatin1Char('F'));
    if (r_.typ == 16) {
        forms::Map& m = *::Map;
        entries::nRgbRA = gridsquares::nGridTextColor;
        if (m.Planqadr == 4) {
            s_.setForeColor(m.surface().ForeColor());
            s_.setFillColor(m.surface().FillColor());
            s_.setCurrentX(X + bw_ / 2.0 - s_.TextWidth(text_) / 2.0);
            s_.setCurrentY(Y + bh_ / 2.0 - s_.TextHeight(text_) / 2.0);
            s_.Print(text_, false);
        } else if (m.Planqadr == 2 || m.Planqadr == 3) {
            gridsquares::Add_Raster_Beschriftung(text_, X, Y, r_.xline);
        }
        s_.setDrawWidth(pictureLineWidth(2));
    } else if (!filled) {
        return;
    }
    if (filled) {
        bool okNumber = false;
        const double code = r_.schrift.mid(1).trimmed().toDouble(&okNumber);
        fill(okNumber ? vb::nearestInt(code) : int(vb::Val(r_.schrift.mid(1))));
    }
    frame();
}

void EntryStep::fill(int f)
{
    s_.setDrawMode(gdi::DrawMode::CopyPen);
    auto texture = [&] {
        if (base_ == 16)
            cellHatch(f);
        else
            mapview::drawFigureTexture(mapview::figureTableName(r_.id, true), f, 2, mapview::FigureRepair::Never);
    };
    if (f == 0)
        return;
    if (f == -1 || f == -8) {
        const gdi::VbColor c = f == -1 ? entries::nRgbHG : palette(entries::nVG);
        s_.setForeColor(c);
        s_.setFillColor(c);
        s_.setFillStyle(gdi::FillStyle::Solid);
        s_.setDrawMode(gdi::DrawMode::MaskPen);
        shape();
    } else if (f < 0) {
        s_.setFillStyle(gdi::FillStyle::Solid);
        s_.setForeColor(palette(entries::nHG));
        s_.setFillColor(palette(entries::nHG));
        s_.setDrawMode(gdi::DrawMode::MaskPen);
        shape();
        s_.setFillColor(palette(entries::nVG));
        s_.setDrawMode(gdi::DrawMode::NotXorPen);
        texture();
    } else if (f == 1) {
        s_.setFillStyle(gdi::FillStyle::Solid);
        s_.setForeColor(palette(entries::nHG));
        s_.setFillColor(palette(entries::nHG));
        shape();
    } else if (f == 8) {
        s_.setFillStyle(gdi::FillStyle::Solid);
        s_.setFillColor(palette(entries::nVG));
        shape();
    } else {
        s_.setForeColor(palette(entries::nHG));
        s_.setFillColor(palette(entries::nHG));
        s_.setFillStyle(gdi::FillStyle::Solid);
        shape();
        s_.setForeColor(palette(entries::nVG));
        texture();
    }
}

// A grid square keeps no hatch of its own: it is laid as the map window lays
// it, every 8 pixels of the map, one map pixel wide, in the picture's scale.
void EntryStep::cellHatch(int f)
{
    const int width = s_.DrawWidth();
    s_.setDrawWidth(pictureLineWidth(1));
    mapview::drawCellHatch(s_, f, QRectF(X, Y, bw_, bh_), 8.0 / XStrtch, palette(entries::nHG),
                           palette(entries::nVG));
    s_.setDrawWidth(width);
}

void EntryStep::shape()
{
    switch (base_) {
    case 16:  // the square's own box, as the map window fills it
        s_.Line(X, Y, X + bw_, Y + bh_, {}, gdi::LineBox::B);
        break;
    case 20:
    case 21:
        // The map window's box: one pixel more than the figure's size.
        s_.Line(X, Y, X + bw_ + 1, Y + bh_ + 1, {}, gdi::LineBox::B);
        break;
    case 22: {
        if (bw_ == 0)
            return;
        const double a = double(bh_) / bw_;
        const double r = bh_ > bw_ ? bh_ / 2.0 : bw_ / 2.0;
        s_.Circle(X + bw_ / 2.0, Y + bh_ / 2.0, r, {}, {}, {}, a);
        break;
    }
    case 23: {
        const double r = bh_ / 2.0;
        s_.Circle(X + r, Y + r, r);
        break;
    }
    default:
        break;
    }
}

void EntryStep::frame()
{
    if (!entries::bRahmen)
        return;
    s_.setFillStyle(gdi::FillStyle::Transparent);
    s_.setDrawMode(gdi::DrawMode::CopyPen);
    s_.setForeColor(entries::nRgbRA);
    switch (base_) {
    case 16: {
        std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // The pen lies right of and below the edge, as the map window's two
        // pixels wide pen does: on a printed page's picture that is a map
        // pixel, many picture pixels.
        const float halfPen = float(s_.DrawWidth()) / 2;
        const float left = X + halfPen, top = Y + halfPen;
        // A square beyond 16 bits of a printed page's picture (far right on a
        // page at 1200 dpi) keeps its own edges: rounding it would put a box
        // at the picture's origin.
        const bool rounded =
            printing::Pixel_Runden(left, top, std::int16_t(bw_), std::int16_t(bh_), x1, x2, y1, y2);
        // Cut at the map's edge as on paper: a page's picture reaches it.
        if (rounded)
            printing::drawCellBox(s_, x1, y1, x2, y2, toX(doc::nMapWidth), toY(doc::nMapHeight));
        else
            printing::drawCellBox(s_, left, top, left + bw_, top + bh_, toX(doc::nMapWidth), toY(doc::nMapHeight));
        break;
    }
    case 20:
    case 21:
        // On the shape's box, as the map window frames both kinds: no gap
        // between the frame and the fill or hatch.
        shape();
        break;
    case 22:
    case 23:
        shape();
        break;
    default:
        break;
    }
}

void EntryStep::pictureEntry()
{
    QImage image;
    const QString path = mapview::resolvePicturePath(text_, doc::strMapPath);
    try {
        image = gdi::cachedPicture(path);
    } catch (const vb::VbError&) {
        // Drawn as the map window draws it; named once at the end of the walk.
        if (!walk().missingPictures.contains(text_))
            walk().missingPictures << text_;
    }
    const QSize size =
        image.isNull() ? QSize(mapview::kPicturePlaceholder, mapview::kPicturePlaceholder) : image.size();
    // Picture pixels at the export's scale, as the map window takes the zoom.
    const float pw = float(size.width() / XStrtch), ph = float(size.height() / YStrtch);
    X = float(vb::nearestInt(X));
    Y = float(vb::nearestInt(Y));
    mapview::nBoxBreite = vb::nearestInt(pw);
    mapview::nBoxHoehe = vb::nearestInt(ph);
    // The reference line leaves the picture's own box, which the picture
    // then covers, as in the map window and on paper: a box laid from the
    // picture's centre showed as a white framed box beside it.
    if (W > 0) {
        const float keptX = X, keptY = Y;
        mapview::nLineCount = 1;
        referenceLine(X, Y);
        X = keptX;
        Y = keptY;
    }
    s_.setCurrentX(X);
    s_.setCurrentY(Y);
    if (image.isNull())
        mapview::drawPicturePlaceholder(s_, vb::nearestInt(X), vb::nearestInt(Y), vb::nearestInt(pw), vb::nearestInt(ph), 1);
    else
        s_.PaintPicture(image, X, Y, pw, ph);
    if (entries::bRahmen) {
        const double fx = printing::dPrtLineWidthX, fy = printing::dPrtLineWidthY;
        s_.setFillStyle(gdi::FillStyle::Transparent);
        s_.setDrawMode(gdi::DrawMode::CopyPen);
        s_.setForeColor(palette(entries::nRA));
        s_.Line(X - fx, Y - fx, X - fx + pw + fy, Y - fx + ph + fy, {}, gdi::LineBox::B);
    }
}

// ---------------------------------------------------------------- lines and areas

struct LineEndCode {
    bool present = false;
    QChar shape;
    bool filled = false, atStart = false, atEnd = false, everySegment = false;
    double lengthMm = 1, widthMm = 1;
};

double leadingNumber(const QString& text)
{
    const double v = vb::Val(text);
    return v < 1 ? 1 : v;
}

// Reads the line-end code by position after the first "-" of the ID.
LineEndCode readLineEnd(const QString& id, QString& table)
{
    LineEndCode c;
    const qsizetype p = id.indexOf(u'-') + 1;  // 1-based, 0 when none
    if (p <= 1) {
        table = id;
        return c;
    }
    table = id.left(p - 1).trimmed();
    auto at = [&](qsizetype pos) { return pos - 1 < id.size() ? id[pos - 1] : QChar(); };
    c.present = true;
    c.shape = at(p + 2);
    c.filled = at(p + 3) == u'0';
    c.atStart = at(p + 4) == u'1';
    c.atEnd = at(p + 5) == u'1';
    c.everySegment = at(p + 6) == u'1';
    c.lengthMm = leadingNumber(id.mid(p + 7, 3));
    c.widthMm = leadingNumber(id.mid(p + 11, 3));
    return c;
}

void lineEnds(gdi::Surface& s, const LineEndCode& c)
{
    if (!c.present)
        return;
    // Outlined with the line's own pen, as the map window and the printed
    // page draw it: a hairline round the fill left the head shorter and
    // uncovered a row of pixels along its slanted edge.
    s.setFillStyle(c.filled ? gdi::FillStyle::Solid : gdi::FillStyle::Transparent);
    s.setFillColor(s.ForeColor());
    const auto& pts = entries::arrPunkte;
    const int n = entries::nPunkte;
    auto at = [&](int i, int neighbour) {
        printing::nPrtX1 = pts[size_t(i)].x();
        printing::nPrtY1 = pts[size_t(i)].y();
        printing::nPrtX2 = pts[size_t(neighbour)].x();
        printing::nPrtY2 = pts[size_t(neighbour)].y();
        printing::Draw_Linienende(s);
    };
    const bool round = c.shape == u'C' || c.shape == u'R';
    if (c.everySegment) {
        if (c.atStart)
            for (int i = 1; i <= n - 1; ++i)
                at(i, i + 1);
        if (c.atEnd)
            for (int i = 2; i <= n; ++i) {
                if (c.atStart && i < n && round)
                    return;
                at(i, i - 1);
            }
        return;
    }
    if (c.atStart && n >= 2)
        at(1, 2);
    if (c.atEnd && n >= 2)
        at(n, n - 1);
}

// The stored hatching of an area, converted as its vertices are.
void storedHatching(gdi::Surface& s, const std::vector<QPoint>& texture, int pattern)
{
    const gdi::VbColor hg = s.FillColor(), vg = s.ForeColor();
    for (size_t i = 0; i + 1 < texture.size(); i += 2) {
        vb::ignoreErrors([&] {
            const double x1 = vb::nearestInt(toX(texture[i].x())), y1 = vb::nearestInt(toY(texture[i].y()));
            const double x2 = vb::nearestInt(toX(texture[i + 1].x())), y2 = vb::nearestInt(toY(texture[i + 1].y()));
            if (pattern < 0)
                s.Line(x1, y1, x2, y2, hg);
            s.Line(x1, y1, x2, y2, vg);
        });
    }
}

// Computes the hatching anew on the picture. The map window's view (scroll
// origin, zoom, pen) is left as it stands.
void newHatching(const gdi::Region& region, int minX, int minY, int maxX, int maxY, int pattern)
{
    forms::Map& m = *::Map;
    gdi::Surface& map = m.surface();
    const float keptBzf = m.Bzf;
    const int keptWidth = map.DrawWidth(), keptMode = map.DrawMode();
    const gdi::VbColor keptFore = map.ForeColor(), keptFill = map.FillColor();
    m.Bzf = 1;
    auto restore = [&] {
        m.Bzf = keptBzf;
        map.setDrawWidth(keptWidth);
        map.setDrawMode(keptMode);
        map.setForeColor(keptFore);
        map.setFillColor(keptFill);
        printing::nTexturePass = 0;
    };
    try {
        int s = vb::nearestInt(std::int16_t((m.DrawBreite + printing::nTexturePass) * 4) / XStrtch);
        while (s < 4 && printing::nTexturePass < 1000) {
            ++printing::nTexturePass;
            s = vb::nearestInt(std::int16_t((m.DrawBreite + printing::nTexturePass) * 4) / XStrtch);
        }
        map.setDrawWidth(m.DrawBreite);
        entries::nRgbVG = palette(entries::nVG);
        mapview::Textur_Berechnen(region, minX, minY, maxX, maxY, pattern, QStringLiteral("Bild"));
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

}  // namespace

void beginExportWalk()
{
    walk() = WalkState{};
}

const QStringList& missingExportPictures()
{
    return walk().missingPictures;
}

void endExportWalk()
{
    WalkState state = std::move(walk());
    walk() = WalkState{};
    if (!state.missingPictures.isEmpty()) {
        QString text = QStringLiteral("Diese Bilder konnten nicht gelesen werden und sind als Platzhalter gezeichnet:");
        for (const QString& name : state.missingPictures)
            text += CR + name;
        vb::MsgBox(text, ui::vbInformation, vb::LoadResString(366));
    }
    for (const WalkState::MissingTable& t : state.missingTables) {
        const QString text = t.table + CR + t.eintrag + CR + t.description + QStringLiteral("\n\n") +
                             QStringLiteral("Die Eckpunkte dieses Polygons sind nicht vorhanden.") +
                             QStringLiteral("\n\n") + QStringLiteral("Soll dieses Polygon gelöscht werden?");
        const int answer = vb::MsgBox(text, ui::vbYesNo + ui::vbQuestion,
                                      QStringLiteral("Programmfehler 2092 beim Lesen der Tabelle."));
        if (answer != ui::vbYes)
            continue;
        vb::ignoreErrors([&] {
            if (::Tbl.loaded())
                ::Tbl->Data1->recordset().setBookmark(t.bookmark);
            rs().setBookmark(t.bookmark);
            ::Map->Lesezeichen = t.bookmark;
            entries::Delete_Eintrag();
        });
    }
}

void Draw_Eintrag_Bitmap(const ExportStep& step)
{
    gdi::Surface& s = picture();
    const Row row = Row::current();
    // The next entry finds the pen of the picture and of the map window as
    // this one found them.
    const gdi::KeptPen keptPicture(&s);
    const gdi::KeptPen keptMap(::Map.loaded() && &::Map->surface() != &s ? &::Map->surface() : nullptr);
    EntryStep(s, row, step).run();
}

void Draw_Linien_Bitmap(const QString& id)
{
    gdi::Surface& s = picture();
    const Row row = Row::current();
    const gdi::KeptPen keptPicture(&s);
    const gdi::KeptPen keptMap(::Map.loaded() && &::Map->surface() != &s ? &::Map->surface() : nullptr);
    int w = 1;
    // A failure other than a missing table: its message, then the next step.
    // The row is never written: a drawing pass leaves the table as it is.
    auto step = [&](const std::function<void()>& fn) {
        try {
            fn();
        } catch (const vb::VbError& e) {
            if (e.number() == kNoCurrentRecord)
                return;
            vb::MsgBox(vb::LoadResString(10) + e.description(), ui::vbExclamation,
                       QStringLiteral("Programmfehler 2093 beim Lesen der Tabelle."));
        }
    };
    step([&] {
        entries::Get_Farben();
        entries::nLinienStil = row.yline;
        w = std::max(1, int(vb::CInt(row.xline / ((XStrtch + YStrtch) / 2.0f))));
    });
    QString table;
    const LineEndCode code = readLineEnd(id, table);
    entries::strPunkttabelle = table;
    step([&] {
        if (!code.present)
            return;
        printing::nLineEndCode = std::int16_t(code.shape.unicode());
        const double perMm = 1440.0 / 25.4;
        printing::nPrtArrowA = vb::CInt(code.lengthMm * perMm / vb::TwipsPerPixelX() / (2 * XStrtch));
        printing::nPrtArrowB = vb::CInt(code.widthMm * perMm / vb::TwipsPerPixelY() / (2 * XStrtch));
    });
    std::shared_ptr<const entries::PointTableData> data;
    try {
        data = entries::readPointTable(table);
    } catch (const vb::VbError& e) {
        if (e.number() == kNoTable) {
            // The question waits for the end of the walk: a deletion now
            // would move the recordset under it.
            if (row.typ == 4)
                walk().missingTables.append({rs().Bookmark(), table, row.eintrag, e.description()});
            return;
        }
        if (e.number() == kNoCurrentRecord)
            return;  // an empty table draws nothing
        vb::MsgBox(vb::LoadResString(10) + e.description(), ui::vbExclamation,
                   QStringLiteral("Programmfehler 2093 beim Lesen der Tabelle."));
        return;
    }
    if (XStrtch <= 0)
        XStrtch = 1;
    if (YStrtch <= 0)
        YStrtch = 1;
    const std::vector<QPoint>& v = data->vertices;
    entries::arrPunkte.assign(v.size() + 2, QPoint());
    entries::nPunkte = 0;
    int minX = s.pixelSize().width(), minY = s.pixelSize().height(), maxX = 0, maxY = 0;
    for (const QPoint& p : v) {
        const QPoint b(vb::nearestInt(toX(p.x())), vb::nearestInt(toY(p.y())));
        entries::arrPunkte[size_t(++entries::nPunkte)] = b;
        maxX = std::max(maxX, b.x());
        maxY = std::max(maxY, b.y());
        minX = std::min(minX, b.x());
        minY = std::min(minY, b.y());
    }
    auto finish = [&] {
        s.setFillStyle(gdi::FillStyle::Transparent);
        s.setDrawMode(gdi::DrawMode::CopyPen);
        s.setDrawStyle(gdi::DrawStyle::Solid);
        ::Map->surface().setDrawStyle(gdi::DrawStyle::Solid);
    };
    if (!data->marked && (maxX < 1 || maxY < 1 || minX >= s.pixelSize().width() || minY >= s.pixelSize().height()))
        return finish();
    if (entries::nPunkte < 1)
        return finish();
    s.setDrawWidth(w);
    const std::span<const QPoint> poly(entries::arrPunkte.data() + 1, size_t(entries::nPunkte));
    const gdi::VbColor vg = palette(entries::nVG), hg = palette(entries::nHG), ra = palette(entries::nRA);
    const int p = entries::nLinienStil;
    if (table.contains(QLatin1String("Fl"))) {
        if (p == 0)
            return finish();
        // Smoothed corners: the curve through the vertices, as the map window
        // and the printed page draw it, serves fill, texture and outline.
        const bool smoothed = row.typ == 40;
        auto curve = [&] {
            s.BeginPath();
            s.PolyBezier(std::span<const QPoint>(entries::arrBezier).first(size_t(entries::nBezier)));
            s.EndPath();
        };
        auto body = [&] {
            if (!smoothed) {
                s.Polygon(poly);
                return;
            }
            curve();
            s.StrokeAndFillPath();
        };
        if (smoothed)
            step([&] { entries::Make_Bezierpunkte(); });
        step([&] {
            s.setDrawWidth(w);
            s.setForeColor(ra);
            s.setFillStyle(gdi::FillStyle::Transparent);
            s.setFillColor(vg);
            s.setDrawMode(gdi::DrawMode::CopyPen);
            bool textured = false;
            if (p == -1 || p == -8 || p < 0) {
                const gdi::VbColor c = p == -8 ? vg : hg;
                s.setForeColor(c);
                s.setFillColor(c);
                s.setFillStyle(gdi::FillStyle::Solid);
                s.setDrawMode(p == -8 && entries::nVG == 0 ? gdi::DrawMode::NotXorPen : gdi::DrawMode::MaskPen);
                body();
                if (p != -1 && p != -8) {
                    s.setDrawMode(gdi::DrawMode::NotXorPen);
                    textured = true;
                }
            } else {
                s.setFillStyle(gdi::FillStyle::Solid);
                s.setFillColor(p == 8 ? vg : hg);
                body();
                if (p != 1 && p != 8) {
                    s.setFillColor(vg);
                    textured = true;
                }
            }
            if (textured) {
                s.setForeColor(vg);
                s.setFillColor(hg);
                const int spacing = data->marked ? vb::nearestInt(data->spacing / XStrtch) : 0;
                bool computeAnew = false;
                if (nBildModus == 4) {
                    computeAnew = false;
                } else if (w < 2) {
                    ::Map->DrawBreite = 1;
                    computeAnew = true;
                } else {
                    computeAnew = !data->marked || spacing <= 4;
                }
                if (computeAnew) {
                    gdi::Region region;
                    if (smoothed) {
                        curve();
                        region = s.PathToRegion();
                    } else {
                        region = gdi::Region::polygon(poly);
                    }
                    newHatching(region, minX, minY, maxX, maxY, p);
                }
                else
                    storedHatching(s, data->texture, p);
            }
        });
        step([&] {
            s.setForeColor(ra);
            s.setDrawMode(gdi::DrawMode::CopyPen);
            s.setFillStyle(gdi::FillStyle::Transparent);
            if (smoothed) {
                curve();
                s.StrokePath();
            } else {
                s.Polygon(poly);
            }
            s.setForeColor(vg);
        });
    } else if (table.contains(QLatin1String("Li"))) {
        step([&] {
            entries::nRgbVG = vg;
            entries::nRgbHG = hg;
            s.setForeColor(vg);
            s.setDrawMode(p < 0 ? gdi::DrawMode::NotXorPen : gdi::DrawMode::CopyPen);
            int style = std::abs(p);
            if (style > 6 || style < 1)
                style = 1;
            s.setDrawStyle(style - 1);
            int styleCopy = s.DrawStyle();
            entries::LinePathRow lineRow;
            lineRow.typ = row.typ;
            lineRow.yline = row.yline;
            lineRow.eintrag = row.eintrag;
            // The walk's dots scaled to the picture as the line's width is:
            // a page's picture at the printer's resolution cuts a line as
            // the map window does at 100 %.
            lineRow.mapPixel = 2.0 / (XStrtch + YStrtch);
            entries::Draw_LinienPfad(s, styleCopy, lineRow);
        });
        step([&] { lineEnds(s, code); });
        s.setDrawMode(gdi::DrawMode::CopyPen);
        s.setForeColor(vg);
    }
    finish();
}

void Draw_Gitter_Bitmap()
{
    gdi::Surface& s = picture();
    const std::int32_t W = vb::CLng(s.ScaleWidth());
    const std::int32_t H = vb::CLng(s.ScaleHeight());
    const int th = vb::CInt(s.TextHeight(QStringLiteral("B")));
    // The picture's own mapping, as Print_Gitter drew its lines: the width
    // over the map's width (the picture is 5 pixels wider) put every label
    // of a stretched picture off its line.
    const float perMapPixelX = XStrtch > 0 ? 1 / XStrtch : 1.0f;
    const float perMapPixelY = YStrtch > 0 ? 1 / YStrtch : 1.0f;
    coordinates::Draw_Gitter_Export(th, th, W, H, perMapPixelX, perMapPixelY);
}

}  // namespace exchange
