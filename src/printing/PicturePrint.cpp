// Picture entries and the scale bar on the printer page.
#include "printing/EntryKinds.h"
#include "printing/EntryPrint.h"
#include "printing/KindRules.h"

#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "entries/EntryAttributes.h"
#include "entries/Palette.h"
#include "mapview/Map.h"
#include "mapview/PictureEntry.h"
#include "mapview/ScaleBar.h"
#include "platform/dao/Recordset.h"
#include "platform/gdi/PictureCache.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/VbError.h"
#include "printing/PageValues.h"
#include "printing/Printer.h"

#include <cmath>

namespace printing {

namespace {

using namespace kinds;

QVariant field(const char* name)
{
    return doc::rsMapData.Fields(QString::fromUtf8(name)).Value();
}

// The vertical bar's label turned by 90 degrees, reading upwards from the
// current position (the font's face and size as set). The turned-text print
// (RotText_Print) takes this over when it is there.
void printTurned(gdi::Surface& s, const QString& text)
{
    const int x = nearest(s.ScaleX(s.CurrentX(), MM, PX));
    const int y = nearest(s.ScaleY(s.CurrentY(), MM, PX));
    gdi::FontSpec font;
    font.name = s.FontName();
    font.height = -nearest(s.ScaleY(s.FontSize() * 25.4 / 72.0, MM, PX));
    font.escapement = 900;
    const gdi::FontSpec kept = s.SelectFont(font);
    s.SetBkMode(1);
    s.TextOut(x, y, text);
    s.SelectFont(kept);
    s.setScaleMode(MM);
}

}  // namespace

bool Picture_Print(PrintedEntry& e, const PassHooks& hooks)
{
    gdi::Surface& s = Printer.surface();
    if (e.x > dPageEndX || e.y > dPageEndY)
        return true;
    QImage picture;
    try {
        picture = gdi::cachedPicture(mapview::resolvePicturePath(e.text, doc::strMapPath));
    } catch (const vb::VbError& failure) {
        if (hooks.stopsAfter && hooks.stopsAfter(failure))
            return false;
    }
    // The size in map pixels, printed at the map's millimetres per pixel.
    const QSize size = picture.isNull() ? QSize(mapview::kPicturePlaceholder, mapview::kPicturePlaceholder)
                                        : picture.size();
    const double width = size.width() * dPrintMmPerPixX;
    const double height = size.height() * dPrintMmPerPixY;
    const int cornerX = nearest(e.x);
    const int cornerY = nearest(e.y);
    // The reference line leaves the picture's own printed box.
    if (e.w > 0 && hooks.referenceLine) {
        s.setForeColor(gdi::VbColor(entries::nRgbVG));
        hooks.referenceLine(float(cornerX), float(cornerY), width, height);
    }
    e.x = float(cornerX);
    e.y = float(cornerY);
    s.setScaleMode(MM);
    s.setCurrentX(e.x);
    s.setCurrentY(e.y);
    if (picture.isNull())
        mapview::drawPicturePlaceholder(s, e.x, e.y, width, height, s.ScaleX(1, PX, MM));
    else
        s.PaintPicture(picture, e.x, e.y, width, height);

    int r = field("RA").toInt();
    if (r >= 10000)
        r %= 10000;
    forms::Map* map = ::Map.loaded() ? &*::Map : nullptr;
    if (r >= 1000) {
        if (map)
            map->RfIcpt = nearest(r / 1000.0);
        r %= 1000;
    } else if (map) {
        map->RfIcpt = 7;
    }
    if (r < 0)
        return true;
    int pen = 1;
    if (r >= 100) {
        pen = std::max(1, nearest(r * double(dPrtRunFactor) / 100.0));
        r %= 100;
    }
    if (e.penWidth)
        *e.penWidth = pen;
    if (r > 15)
        return true;
    double fx = pen * e.kx;
    double fy = pen * e.ky;
    if (fx < 1)
        fx = fy = 1;
    s.setDrawWidth(nearest(fx));
    s.setForeColor(gdi::VbColor(entries::arrPalette(r)));
    s.setFillStyle(gdi::FillStyle::Transparent);
    // The frame lies one pen width outside the picture: the pen's printer
    // pixels in millimetres (not times the map's millimetres per pixel,
    // which put a wide frame centimetres away).
    fx = s.ScaleX(nearest(fx), PX, MM);
    fy = s.ScaleY(nearest(fy), PX, MM);
    s.Line(e.x - fx, e.y - fy, e.x + fx + width, e.y + fy + height, {}, gdi::LineBox::B);
    return true;
}

void ScaleBar_Print(PrintedEntry& e)
{
    gdi::Surface& s = Printer.surface();
    if (e.x > dPageEndX || e.y > dPageEndY)
        return;
    constexpr gdi::VbColor blue = gdi::vbRGB(0, 0, 255);
    s.setScaleMode(MM);
    s.setDrawMode(gdi::DrawMode::CopyPen);
    const double L = std::fabs(e.w - e.x);
    const double T = std::fabs(e.h - e.y);
    const bool vertical = field("HG").toInt() != 0;
    const double x2 = vertical ? e.x + T : e.x + L;
    const double y2 = vertical ? e.y + L : e.y + T;
    // Outline and end marks one map pixel wide and as long as the map window
    // draws them, scaled to the page: not lines of one printer dot.
    const int width = mapPixelsWide(s, 1);
    mapview::drawScaleBarBody(s, float(e.x), float(e.y), float(x2), float(y2), float(L), vertical, width);
    s.setForeColor(blue);
    s.setDrawWidth(width);
    mapview::drawScaleBarEndMarks(s, float(e.x), float(e.y), float(x2), float(y2), vertical,
                                  float(dPrintMmPerPixY));
    s.setFontName(QStringLiteral("Arial"));
    // As large as the map window writes it, scaled to the page, with the
    // font factor the texts print with: the paper as its preview shows it.
    s.setFontSize(mapview::scaleLabelPoints(s, s.ScaleX(dPrintMmPerPixX, MM, PX),
                                            printedFontFactor()));
    e.text = QString::number(field("Größe").toInt()) + u' ' + field("Eintrag").toString().trimmed();
    const double labelWidth = s.TextWidth(e.text);
    if (vertical) {
        s.setCurrentX(e.x + T + 2);
        s.setCurrentY(e.y + L / 2 + labelWidth / 2);
        const double paperWidth = PrinterObject::twipsToMm(Printer.PaperWidthTwips());
        if (paperWidth - s.CurrentX() < 30)
            s.setCurrentX(e.x - 15);
        entries::bRahmen = false;
        if (::Map.loaded())
            ::Map->SchriftTransparent = true;
        // The label in the bar's blue, as the map window writes it.
        s.setForeColor(blue);
        printTurned(s, e.text);
    } else {
        s.setCurrentX(e.x + L / 2 - labelWidth / 2);
        // 10 map pixels below the bar, as the map window puts it.
        s.setCurrentY(y2 + 10 * dPrintMmPerPixY);
        s.setForeColor(blue);
        s.Print(e.text, false);
    }
}

}  // namespace printing
