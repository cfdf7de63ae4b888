// Figures and grid squares on the printer page (Fig_Print): the shape, the
// texture laid over some fills and the frame, each a pass over one box.
#include "printing/EntryKinds.h"
#include "printing/KindRules.h"

#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "gridsquares/GridLabels.h"
#include "mapview/Figures.h"
#include "mapview/Map.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Recordset.h"
#include "platform/gdi/KeptPen.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "printing/PageValues.h"
#include "printing/PrintWindows.h"
#include "printing/PixelRounding.h"
#include "printing/PrintPreview.h"
#include "printing/Printer.h"

#include <algorithm>
#include <cmath>

namespace printing {

namespace {

using namespace kinds;

// A failure stops the figure (ending only) when the user cancels.
struct FigureStopped {};

class FigPrint {
public:
    FigPrint(gdi::Surface& s, PrintedEntry& e) : s_(s), e_(e) {}
    void run();

private:
    template <typename F>
    void step(F&& body);
    void shapePass();
    void texturePass();
    void framePass();
    void ending();
    void penWidth();
    void setMapPixelsWide(int n);
    QVariant field(const char* name) { return doc::rsMapData.Fields(QString::fromUtf8(name)).Value(); }
    short int16(const char* name) { return short(field(name).toInt()); }
    void shape(gdi::VbColor outline);
    void cellBox(double left, double top, double right, double bottom);

    gdi::Surface& s_;
    PrintedEntry& e_;
    float X_ = 0, Y_ = 0, w_ = 0, h_ = 0;
    double f_ = 1;
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int v_ = 0;
    QString table_;
    bool drawn_ = false;  // the shape pass drew a rectangle, square, ellipse or circle
};

template <typename F>
void FigPrint::step(F&& body)
{
    try {
        body();
    } catch (const vb::VbError& e) {
        if (e.number() == dao::err::NoCurrentRecord)
            return;
        const QString message = vb::Str(static_cast<long long>(e.number())) + QChar(13) + e.description() +
                                QChar(13) + QStringLiteral("Module4 - Fig_Print");
        const int answer = printRunBox(message, ui::vbOKCancel + ui::vbInformation, QStringLiteral("Error"));
        if (answer == ui::vbCancel)
            throw FigureStopped{};
    }
}

void FigPrint::penWidth()
{
    // A grid square's lines are two map pixels wide, as the map window and
    // the export draw them; not the width the last line or area left.
    const int n = e_.basisTyp == 16 ? 2 : ::Map.loaded() ? ::Map->DrawBreite : 1;
    setMapPixelsWide(n);
}

// A pen n map pixels wide on the page, at least one printer pixel.
void FigPrint::setMapPixelsWide(int n)
{
    s_.setDrawWidth(mapPixelsWide(s_, n));
}

void FigPrint::run()
{
    const short typ = int16("Typ");
    step([&] {
        w_ = float(int16("Xline") * dPrintMmPerPixX);
        h_ = float(int16("Yline") * dPrintMmPerPixY);
        e_.w = w_;
        e_.h = h_;
    });
    X_ = e_.x;
    Y_ = e_.y;
    const bool gridSquare = typ == 16 || typ == 116 || typ == 216;
    step([&] {
        table_ = gridSquare ? field("Eintrag").toString()
                            : mapview::figureTableName(field("ID").toString(), true);
        entries::strPunkttabelle = table_;
    });
    if (X_ + w_ < 0 || Y_ + h_ < 0)
        return;
    f_ = dPrintMmPerPixX * s_.ScaleX(1, MM, PX);
    try {
        step([&] {
            entries::nFarbeVG = int16("VG");
            entries::nFarbeHG = int16("HG");
            entries::Decode_RA();
        });
        step([&] { penWidth(); });
        step([&] {
            s_.setForeColor(pal(entries::nFarbeHG));
            s_.setFillColor(s_.ForeColor());
        });
        const QString schrift = field("Schrift").toString();
        if (!schrift.startsWith(u'F')) {
            step([&] {
                if (e_.basisTyp == 16) {
                    s_.setDrawMode(gdi::DrawMode::CopyPen);
                    s_.setForeColor(gridsquares::nGridTextColor);
                }
                s_.setFillStyle(gdi::FillStyle::Transparent);
            });
            shapePass();
            if (e_.basisTyp <= 25)
                framePass();
        } else {
            v_ = nearest(vb::Val(schrift.mid(1)));
            entries::nLinienStil = v_;
            const int v = v_;
            const bool other = v != 0 && v != 1 && v != -1 && v != 8 && v != -8;
            step([&] {
                using namespace entries;
                s_.setFillStyle(gdi::FillStyle::Solid);
                if (v < 0) {
                    s_.setDrawMode(gdi::DrawMode::MaskPen);
                    s_.setForeColor(pal(v == -8 ? nFarbeVG : nFarbeHG));
                } else if (v > 0) {
                    s_.setDrawMode(gdi::DrawMode::CopyPen);
                    if (v == 8)
                        s_.setForeColor(pal(nFarbeVG));
                    else if (v == 1 || !bRahmen)
                        s_.setForeColor(pal(nFarbeHG));
                    if (other)
                        s_.setDrawWidth(1);
                }
                if (other && v > 0)
                    s_.setFillColor(pal(nFarbeHG));
                else
                    s_.setFillColor(s_.ForeColor());
            });
            if (v != 0) {
                shapePass();
                if (e_.basisTyp <= 25) {
                    if (other) {
                        step([&] {
                            if (v < 0)
                                s_.setDrawMode(gdi::DrawMode::NotXorPen);
                            else
                                penWidth();
                            s_.setForeColor(pal(entries::nFarbeVG));
                        });
                        texturePass();
                    }
                    framePass();
                }
            }
        }
    } catch (const FigureStopped&) {
    }
    ending();
}

void FigPrint::shape(gdi::VbColor outline)
{
    const int kind = e_.basisTyp;
    if (kind == 20 || kind == 21) {
        s_.Line(X_, Y_, X_ + w_, Y_ + h_, {}, gdi::LineBox::B);
    } else if (kind == 22) {
        const double r = h_ > w_ ? h_ / 2.0 : w_ / 2.0;
        s_.Circle(X_ + w_ / 2.0, Y_ + h_ / 2.0, r, outline, {}, {}, double(h_) / double(w_));
    } else if (kind == 23) {
        const double r = h_ / 2.0;
        s_.Circle(X_ + r, Y_ + r, r, outline);
    }
}

void FigPrint::shapePass()
{
    step([&] {
        X_ -= 0.1f;
        Y_ -= 0.1f;
        e_.x = X_;
        e_.y = Y_;
        w_ += 0.2f;
        h_ += 0.2f;
        x1_ = nearest(s_.ScaleX(X_, MM, PX));
        x2_ = nearest(s_.ScaleX(X_ + w_, MM, PX));
        y1_ = nearest(s_.ScaleY(Y_, MM, PX));
        y2_ = nearest(s_.ScaleY(Y_ + h_, MM, PX));
    });
    const int kind = e_.basisTyp;
    if (kind == 16) {
        step([&] {
            // Rounded in printer pixels, not whole millimetres: a millimetre
            // is several map pixels on paper, and neighbouring squares still
            // meet when their edges lie a few printer pixels apart. The
            // lines lie where the map window's two pixels wide pen lies: the
            // map pixel of the edge and the next one.
            const double px = s_.ScaleX(1, MM, PX), py = s_.ScaleY(1, MM, PX);
            const double x0 = X_ + 0.1 + dPrintMmPerPixX, y0 = Y_ + 0.1 + dPrintMmPerPixY;
            const double w = w_ - 0.2, h = h_ - 0.2;
            std::int16_t a = 0, b = 0, c = 0, d = 0;
            double left, right, top, bottom;
            if (Pixel_Runden(float(x0 * px), float(y0 * py), std::int16_t(std::lround(w * px)),
                             std::int16_t(std::lround(h * py)), a, b, c, d)) {
                left = a / px, right = b / px, top = c / py, bottom = d / py;
            } else {
                left = x0;
                top = y0;
                right = x0 + w;
                bottom = y0 + h;
            }
            cellBox(left, top, right, bottom);
        });
    } else if (kind >= 20 && kind <= 23) {
        step([&] { shape(s_.FillColor()); });
        drawn_ = true;
    }
}

// The map's right and lower edge on the page (mm).
double mapEndX()
{
    return doc::nMapWidth * dPrintMmPerPixX - dSeiteX + nRandLinks;
}

double mapEndY()
{
    return doc::nMapHeight * dPrintMmPerPixY - dSeiteY + nRandOben;
}

void FigPrint::cellBox(double left, double top, double right, double bottom)
{
    drawCellBox(s_, left, top, right, bottom, mapEndX(), mapEndY());
}

void FigPrint::texturePass()
{
    if (e_.basisTyp == 16) {
        // A grid square keeps no hatch of its own: laid as the map window
        // lays it, every 8 pixels of the map, its lines one map pixel wide.
        step([&] {
            setMapPixelsWide(1);
            const QRectF box(X_, Y_, std::min<double>(w_, mapEndX() - X_), std::min<double>(h_, mapEndY() - Y_));
            if (box.width() <= 0 || box.height() <= 0)
                return;
            mapview::drawCellHatch(s_, v_, box, 8 * dPrintMmPerPixX, s_.FillColor(),
                                   s_.ForeColor());
        });
        return;
    }
    if (!drawn_)
        return;
    const double p = s_.ScaleX(1, MM, PX);
    forms::Map* map = ::Map.loaded() ? &*::Map : nullptr;
    const int width = map ? map->DrawBreite : 1;
    if (nearest(width * 4 * f_) > p) {
        step([&] { mapview::Draw_Figur(table_, v_, 3); });
        return;
    }
    if (!map)
        return;
    // Finer than a millimetre on paper: laid anew at printer resolution,
    // drawn and never stored; the map window's view is put back after.
    const float keptBzf = map->Bzf;
    const int keptSX = map->SX, keptSY = map->SY;
    // The texture is laid with the map window's pen: its width goes back too.
    const gdi::KeptPen keptMapPen(&map->surface());
    step([&] {
        map->SX = 0;
        map->SY = 0;
        map->Bzf = 1;
        int m = 0;
        do {
            ++nTexturePass;
            m = nearest((width + nTexturePass) * 4 * f_);
        } while (m < p);
        s_.setScaleMode(PX);
        map->surface().setDrawWidth(width);
        const gdi::Region region = e_.basisTyp <= 21 ? gdi::CreateRectRgn(x1_, y1_, x2_, y2_)
                                                      : gdi::CreateEllipticRgn(x1_, y1_, x2_, y2_);
        entries::nVG = entries::nFarbeVG;
        entries::nHG = entries::nFarbeHG;
        int a = x1_, b = y1_, c = x2_, d = y2_;
        mapview::Textur_Berechnen(region, a, b, c, d, v_, QStringLiteral("Druck"));
    });
    s_.setScaleMode(MM);
    map->Bzf = keptBzf;
    map->SX = keptSX;
    map->SY = keptSY;
    nTexturePass = 0;
}

void FigPrint::framePass()
{
    step([&] {
        s_.setFillStyle(gdi::FillStyle::Transparent);
        s_.setDrawMode(gdi::DrawMode::CopyPen);
    });
    if (entries::bRahmen) {
        step([&] { s_.setForeColor(pal(entries::nFarbeRA)); });
    } else {
        const int st = std::abs(entries::nLinienStil);
        if (st == 1 || st == 8)
            return;
        step([&] { s_.setForeColor(s_.FillColor()); });
    }
    if (!drawn_)
        return;
    step([&] {
        if (e_.basisTyp <= 21)
            s_.Line(X_ - 0.1, Y_ - 0.1, X_ + w_, Y_ + h_, {}, gdi::LineBox::B);
        else
            shape(s_.ForeColor());
    });
}

void FigPrint::ending()
{
    vb::ignoreErrors([&] { s_.setDrawMode(gdi::DrawMode::CopyPen); });
    if (e_.basisTyp != 16 || !::Map.loaded())
        return;
    const int mode = ::Map->Planqadr;
    try {
        step([&] {
            if (mode == 2 || mode == 3) {
                // Unrounded: a whole millimetre moved a label several dots.
                gridsquares::Add_Raster_Beschriftung(table_, X_, Y_, int16("Xline"));
            } else if (mode == 4) {
                const double tw = s_.TextWidth(table_);
                const double th = s_.TextHeight(table_);
                s_.setCurrentX(X_ + w_ / 2.0 - tw / 2.0);
                s_.setCurrentY(Y_ + h_ / 2.0 - th / 2.0);
                gdi::Surface& window = ::Map->surface();
                s_.setForeColor(window.ForeColor());
                s_.setFillColor(window.FillColor());
                s_.Print(table_);
            }
        });
    } catch (const FigureStopped&) {
    }
}

}  // namespace

void Fig_Print(PrintedEntry& e, const QString&)
{
    FigPrint(Printer.surface(), e).run();
}

void drawCellBox(gdi::Surface& s, double left, double top, double right, double bottom, double endX, double endY)
{
    // Half the pen in the surface's units: an edge whose pen would reach
    // past the map's edge lies on it.
    const double halfPen = s.ScaleX(s.DrawWidth() / 2.0, gdi::ScaleMode::Pixels, s.scaleMode());
    const bool wholeX = right + halfPen <= endX, wholeY = bottom + halfPen <= endY;
    if (wholeX && wholeY) {
        s.Line(left, top, right, bottom, {}, gdi::LineBox::B);
        return;
    }
    if (left >= endX || top >= endY)
        return;
    const double r = std::min(right, endX), b = std::min(bottom, endY);
    if (s.FillStyle() != gdi::FillStyle::Transparent) {
        const int width = s.DrawWidth();
        s.setDrawWidth(1);
        s.Line(left, top, r, b, s.FillColor(), gdi::LineBox::BF);
        s.setDrawWidth(width);
    }
    const double rx = wholeX ? right : endX - halfPen;
    const double by = wholeY ? bottom : endY - halfPen;
    s.Line(left, top, rx, top);
    s.Line(left, top, left, by);
    if (wholeX)
        s.Line(right, top, right, by);
    if (wholeY)
        s.Line(left, bottom, rx, bottom);
}

}  // namespace printing
